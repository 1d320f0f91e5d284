// The text rules of the main menu: the fields of the web reply's payloads, the player named by a saved game's path, and the player-name line.
#ifndef FRAMEWORK_APPSCRIPT_MENUTEXTRULES_H
#define FRAMEWORK_APPSCRIPT_MENUTEXTRULES_H

#include "framework/core/WString.h"

// Pure functions over untrusted text: nothing throws, and a field whose
// bounding "*" is missing is empty. Any thread.
namespace menutext {

// The news line of a payload holding "news*": the text after the marker up
// to the next "*", or to the end of the payload without one. Empty without
// the marker.
WString NewsText(const WString& payload);

// What ShowUpdaterDialog offers for a payload.
struct Offer {
  bool update = false;    // "ood*" or "oof*" (otherwise a promotion)
  bool required = false;  // "oof*"
  WString link;
  WString text;
};

// The payload's fields, counted from the "*" that ends its marker ("oof*",
// else "ood*", else "promo*"; the first "*" of a payload without a marker):
// an update is marker, link "*", text "*"; a promotion marker, text "*",
// link "*".
Offer ParseOffer(const WString& payload);

// The player and tag a saved game's path names.
struct SavedGameName {
  bool valid = false;
  WString name;  // the file name up to its first "." or up to " (" before the tag
  WString tag;   // between "(" and ")" of the file name; empty without
};

// Folders end at the last "\" or "/"; only the file name counts. A file name
// "Anna (Park).sav" names the player Anna with the tag Park, "Anna.sav" the
// player Anna. Not valid (nothing named) for an empty path, an empty name, a
// ")" without "(" before it or a "(" without ")" after it.
SavedGameName ParseSavedGamePath(const WString& path);

// The player-name line: the welcome text alone without a player; with one,
// the welcome text, a blank and the player when placement is not 0, else
// the player, a blank and the welcome text.
WString PlayerLine(const WString& welcome, const WString& player, int placement);

}  // namespace menutext

#endif  // FRAMEWORK_APPSCRIPT_MENUTEXTRULES_H
