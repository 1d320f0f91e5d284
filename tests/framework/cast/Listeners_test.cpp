// Tests of the listener interfaces' defaults and the split between the text and number cue forms.
#include "framework/cast/Listeners.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Overrides only the number form of Cue.
class NumberCues : public CueListener {
 public:
  using CueListener::Cue;
  void Cue(CastMember*, int type, int data) override { seen.push_back({type, data}); }
  std::vector<std::pair<int, int>> seen;
};

// Each default of CueListener does nothing: none of them passes its call on
// to another operation (a listener overriding one form hears only that one).
TEST(ListenersTest, DefaultsDoNothingAndRefuse) {
  // Records every operation except the one named by `skip`, which keeps its default.
  struct AllBut : CueListener {
    explicit AllBut(int s) : skip(s) {}
    void Cue(CastMember* m, int type, WString text) override {
      if (skip == 0) CueListener::Cue(m, type, text); else heard.push_back("text");
    }
    void Cue(CastMember* m, int type, int data) override {
      if (skip == 1) CueListener::Cue(m, type, data); else heard.push_back("number");
    }
    void CuePoint(CastMember* m, int type, int n) override {
      if (skip == 2) CueListener::CuePoint(m, type, n); else heard.push_back("point");
    }
    void ChangeStateSound(int state, int delay) override {
      if (skip == 3) CueListener::ChangeStateSound(state, delay); else heard.push_back("sound");
    }
    void ScreenTransitionBegun() override {
      if (skip == 4) CueListener::ScreenTransitionBegun(); else heard.push_back("begun");
    }
    void ScreenTransitionDoit(float f, int a, int b) override {
      if (skip == 5) CueListener::ScreenTransitionDoit(f, a, b); else heard.push_back("doit");
    }
    void ScreenTransitionEnded() override {
      if (skip == 6) CueListener::ScreenTransitionEnded(); else heard.push_back("ended");
    }
    int skip;
    std::vector<std::string> heard;
  };
  const char* names[] = {"text", "number", "point", "sound", "begun", "doit", "ended"};
  for (int skip = 0; skip < 7; ++skip) {
    AllBut cue(skip);
    cue.Cue(nullptr, kCueSoundFinished, WString(u"AU_CLICK"));
    cue.Cue(nullptr, kCueMoveEnded, 0);
    cue.CuePoint(nullptr, kCueAnimationDone, 3);
    cue.ChangeStateSound(4, 10);
    cue.ScreenTransitionBegun();
    cue.ScreenTransitionDoit(0.5f, 1, 2);
    cue.ScreenTransitionEnded();
    std::vector<std::string> expected;
    for (int i = 0; i < 7; ++i)
      if (i != skip) expected.push_back(names[i]);
    EXPECT_EQ(expected, cue.heard) << "the default of " << names[skip];
  }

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
