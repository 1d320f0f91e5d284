// Letting go of the mini-games' dialogs: they leave their cast, which deletes them at the end of its frame.
#ifndef GAME_MINIGAMES_MINIGAMEDIALOGS_H
#define GAME_MINIGAMES_MINIGAMEDIALOGS_H

#include "game/screens/CMDorsaScreen.h"

class CastMemberDialog;

// Detaches the dialog when it is shown and takes it out of its cast, which
// deletes it at the end of the frame (at once when it is in no cast); a
// result dialog forgets its owner screen first, so a late press moves
// nothing. Null does nothing. Main thread only.
void DisposeMiniGameDialog(CastMemberDialog* dialog);

#endif  // GAME_MINIGAMES_MINIGAMEDIALOGS_H
