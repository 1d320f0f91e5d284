// Tests of the listener interfaces' defaults and the split between the text and number cue forms.
#include "framework/cast/Listeners.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Overrides only the number form of Cue.
class NumberCues : public CueListener {
 public:
  using CueListener::Cue;
  void Cue(CastMember*, int type, int data) override { seen.push_back({type, data}); }
  std::vector<std::pair<int, int>> seen;
};

TEST(ListenersTest, DefaultsDoNothingAndRefuse) {
  CueListener cue;
  cue.Cue(nullptr, kCueMoveEnded, 0);
  cue.Cue(nullptr, kCueSoundFinished, WString(u"AU_CLICK"));
  cue.CuePoint(nullptr, kCueAnimationDone, 3);
  cue.ChangeStateSound(4, 10);

  Receiver receiver;
  EXPECT_FALSE(receiver.ReceiverContains(0, 0));
  EXPECT_FALSE(receiver.ReceiverAccepts(nullptr, true));
  InputCatcher catcher;
  EXPECT_FALSE(catcher.KeyDown(SDLK_RETURN, KMOD_NONE, 13, false));
  EXPECT_FALSE(catcher.KeyUp(SDLK_RETURN, KMOD_NONE, 13, false));
  MouseMoveListener moves;
  EXPECT_FALSE(moves.MouseMoved(1, 2));
  EXPECT_FALSE(moves.MouseDragged(1, 2));
}

TEST(ListenersTest, SoundFinishedTravelsOnlyThroughTheTextForm) {
  NumberCues listener;
  CueListener& asBase = listener;
  asBase.Cue(nullptr, kCueSoundFinished, WString(u"AU_DIALOG_SELECT"));
  asBase.Cue(nullptr, kCueMusicFinished, WString());
  EXPECT_TRUE(listener.seen.empty());
  asBase.Cue(nullptr, kCueTimeCue, 77);
  EXPECT_EQ((std::vector<std::pair<int, int>>{{2, 77}}), listener.seen);
}

}  // namespace
