// One line of the clue list.
#include "game/search/CMClueText.h"

#include <memory>

#include "framework/app/Framework.h"
#include "framework/cast/Cast.h"
#include "framework/cast/StateRequest.h"
#include "framework/core/ConfigFile.h"
#include "game/search/CSearchConfigFile.h"
#include "game/search/CSearchScreen.h"
#include "game/state/GameSettings.h"

namespace {

// Made on first use; kept for the process unless forgotten.
std::unique_ptr<ConfigFile> lineAnimations;

}  // namespace

// The folder setting is read only when the file object is made, so a later change of it has no
// effect until ForgetClueTextAnimations. Callers borrow the pointer; lineAnimations keeps
// ownership.
ConfigFile* CMClueText::ClueTextAnimations() {
  if (!lineAnimations) {
    const WString folder = GameSettings::Current().SearchScreenFolder();
    lineAnimations =
        std::make_unique<ConfigFile>(u"cfg/animations/" + folder + u"/ClueTextAnimations.cfg");
  }
  return lineAnimations.get();
}

void CMClueText::ForgetClueTextAnimations() { lineAnimations.reset(); }

CMClueText::CMClueText(CSearchScreen* screen, Cast* cast, const WString& text, Font* font,
                       const Color& colour, int x, int y, int priority, int width, int height)
    : CastMemberTextImage(cast, text, font, colour, x, y, priority, width, height),
      screen_(screen) {}

void CMClueText::MoveUp(int delayMs) {
  // The running move is finished first so that DoState later adds the offset to the line's settled
  // y, not to a point halfway.
  EndMoveNow();
  CSearchConfigFile* cfg = screen_ ? screen_->GetSearchConfig() : nullptr;
  // Steps add up until the state runs: with a line spacing of 20, two calls before then leave -40,
  // and DoState covers both in one move. Without a configuration the step is 0.
  pendingOffset_ -= cfg ? cfg->lineSpacing : 0;
  ChangeState(ClueStateMoveUp, staterequest::DataDelay(delayMs));
}

void CMClueText::StartRemoval(int delayMs) {
  EndMoveNow();
  leaving_ = true;
  // The end of the script (state 999) takes the line out of its cast; it is
  // deleted at the end of that frame.
  DeleteOnRemovedFromCast(true);
  ContinueAnimation(ClueTextAnimations(), this, ClueStateLeave, delayMs);
}

void CMClueText::DoState(int n) {
  CastMemberTextImage::DoState(n);
  if (n != ClueStateMoveUp) return;
  CSearchConfigFile* cfg = screen_ ? screen_->GetSearchConfig() : nullptr;
  MoveTo(GetX(), GetY() + pendingOffset_, static_cast<uint32_t>(cfg ? cfg->moveUpTime : 0), false,
         0.0f);
  // Cleared once the move has taken it, so the next MoveUp starts from 0 and does not repeat these
  // steps.
  pendingOffset_ = 0;
}

void CMClueText::Cue(CastMember* member, int type, int data) {
  // Only a line marked by StartRemoval is released here; the end of an animation on a line that is
  // staying goes on to the base.
  if (member == this && type == kCueAnimationDone && leaving_) {
    if (screen_) screen_->ClueLineReleased(this);
    // The screen is told while the line still exists, and the pointer is then dropped so that a
    // repeated cue cannot report the same line twice.
    screen_ = nullptr;
    if (GetCast()) {
      DeleteOnRemovedFromCast(true);
      GetCast()->Remove(this, false);
    }
    return;
  }
  CastMemberImage::Cue(member, type, data);
}
