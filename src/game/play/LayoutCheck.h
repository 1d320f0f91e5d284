// The scripted player's check of what a screen shows: no text under a picture drawn over it, every text inside the window, its dialog and its own width, no paragraph that leaves one word alone on its last line, and text pictures that stand out from what lies round them.
#ifndef GAME_PLAY_LAYOUTCHECK_H
#define GAME_PLAY_LAYOUTCHECK_H

#include <SDL.h>

#include <string>
#include <vector>

#include "framework/core/Geometry.h"

class Cast;
class CastMember;

namespace layoutcheck {

// The faults of the cast as it is painted now, one line each ("" none):
// - a shown text (a text member, or a text of a shown dialog) whose
//   letters a picture painted after it covers (a member of its cast with a
//   lower priority, one of a cast above, or an item of its own dialog);
//   dialogs themselves, the pointer (`cursor`, may be null) and members
//   without a picture cover nothing;
// - a text that reaches out of the window (0, 0, width, height), out of the
//   dialog it belongs to, or out of its own box (a line cut at the member's
//   width, a text box whose lines do not fit).
// - a paragraph of a dialog's text (a text box's, or the text lines of a
//   resizable dialog; the text up to an "@" or the end) whose last line
//   holds one word while the line before holds several;
// - with the painted window (may be null: not tested), a text picture (a
//   text image member) whose colour stands out from what lies round its
//   letters by less than kMinContrast (the two colours' relative
//   luminances, (lighter + 0.05) / (darker + 0.05)); what lies round them
//   is the window's mean in a ring 3 to 5 pixels outside the letters' box,
//   clear of their shadow.
// A member gliding now (and the members of its group, which follow it) is
// on its way: its texts are not checked and its pictures cover nothing.
// Walks the members of a game screen (a scene member with a cast of its
// own) and the items of dialogs. Reads only; main thread.
constexpr double kMinContrast = 4.5;
std::vector<std::string> Faults(Cast* cast, int width, int height, const CastMember* cursor,
                                SDL_Surface* painted = nullptr);

// The contrast of two colours as above (1 to 21).
double Contrast(const Color& a, const Color& b);

}  // namespace layoutcheck

#endif  // GAME_PLAY_LAYOUTCHECK_H
