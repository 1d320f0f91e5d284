// The scripted player's check of what a screen shows: no text under a picture drawn over it, and every text inside the window and inside its dialog.
#ifndef GAME_PLAY_LAYOUTCHECK_H
#define GAME_PLAY_LAYOUTCHECK_H

#include <string>
#include <vector>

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
// A member gliding now (and the members of its group, which follow it) is
// on its way: its texts are not checked and its pictures cover nothing.
// Walks the members of a game screen (a scene member with a cast of its
// own) and the items of dialogs. Reads only; main thread.
std::vector<std::string> Faults(Cast* cast, int width, int height, const CastMember* cursor);

}  // namespace layoutcheck

#endif  // GAME_PLAY_LAYOUTCHECK_H
