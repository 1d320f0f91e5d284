// A button that a dialog built from data must have, drawn from its label when the data leave it out.
#ifndef GAME_SCREENS_FALLBACKBUTTON_H
#define GAME_SCREENS_FALLBACKBUTTON_H

#include "framework/core/WString.h"

class CastMemberDialogResizable;
class DialogItem;
class Font;

namespace fallbackbutton {

// When the built dialog has no item of the id, a button of that id and exit
// code is added: the label in the font (white on a plain green box), in
// place `slot` of `slots` side by side along the bottom of the dialog's
// box, with an error line that names `where` (the dialog's file). Returns
// the button made; null when the dialog has the item already, or when no
// font or picture could be had (logged too). The dialog owns the button
// and its picture. Main thread.
DialogItem* AddIfMissing(CastMemberDialogResizable* dialog, Font* font, int id, int exit,
                         const WString& label, int slot, int slots, const WString& where);

}  // namespace fallbackbutton

#endif  // GAME_SCREENS_FALLBACKBUTTON_H
