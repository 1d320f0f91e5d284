// The shared parts of the heads-up number widgets: the row of glyph images that shows their text, their texts and glyph frames, the change animation step and the effect picture.
#ifndef GAME_SCREENS_HUDGLYPHROW_H
#define GAME_SCREENS_HUDGLYPHROW_H

#include <vector>

#include "framework/core/WString.h"

class Cast;
class CastMember;
class CastMemberImage;
class ConfigFile;

namespace hud {

// The text of a clock: minutes (any number of digits, at least two) and
// seconds, "%02d:%02d" of ms / 60000 and ms / 1000 mod 60.
WString TimerText(int ms);
// The text of the donation box: "$" and the grouped number.
WString DonationText(int dollars);
// Frames of the glyph sheets: the clock font has the digits and ":" (10),
// anything else shows as 0; the donation font has the digits, "$" (10) and
// one frame (11) for everything else.
int TimerFrame(char16_t c);
int DonationFrame(char16_t c);

// The minutes and the seconds shown for a time differ.
bool ShownTimeDiffers(int ms, int otherMs);

// One step of a change animation: the shown value moves from shown toward
// target by the share of the remaining time that this frame took
// (remaining to nowRemaining, both in ms, remaining > 0).
int ChangeStep(int shown, int target, int remaining, int nowRemaining);

// A member leaves for good: out of the owner's group, deleted when the
// cast completes its removal at the end of the frame.
void RemoveForGood(CastMember* owner, CastMember* member);

// A new effect picture of key in cast, centred on x, y, priority 2, that
// runs animation from state 0 with no listener. Null without a cast.
CastMemberImage* StartEffect(Cast* cast, const WString& key, ConfigFile* animation, int x, int y);

}  // namespace hud

// The glyph images of a widget's text, one per character in text order,
// made in the widget's cast on demand. The glyphs belong to the cast; the
// row only lists them and removes them when there are too many or when the
// widget goes. Main thread only.
class HudGlyphRow {
 public:
  using FrameOf = int (*)(char16_t);

  // Lays text out as glyphs of the sheet key centred on x and on y: surplus
  // glyphs are removed, missing ones made at priority 10 (added to group
  // when it is not null), each set to its frame and moved, then all shown
  // or hidden. Nothing is made without a cast.
  void Layout(Cast* cast, const WString& key, const WString& text, FrameOf frameOf, int x,
              int y, bool visible, CastMember* group);
  // Every glyph leaves for good (out of group when it is not null).
  void Clear(CastMember* group);
  const std::vector<CastMemberImage*>& Glyphs() const { return glyphs_; }

 private:
  std::vector<CastMemberImage*> glyphs_;
};

#endif  // GAME_SCREENS_HUDGLYPHROW_H
