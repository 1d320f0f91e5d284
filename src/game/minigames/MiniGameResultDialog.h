// The result dialog of a mini-game: won or lost, from a dialog configuration file, whose buttons move the mini-game screen on.
#ifndef GAME_MINIGAMES_MINIGAMERESULTDIALOG_H
#define GAME_MINIGAMES_MINIGAMERESULTDIALOG_H

#include "framework/dialogs/CastMemberDialogResizable.h"

class CMDorsaScreen;

// Kinds: 3 match the flyer won, 4 match the flyer lost, 5 unshred the
// flyer won, 6 unshred the flyer lost. Built with Init (the configuration,
// section "dialog": its control list gives the OK button, item 1, and for
// kind 6 the next button, item 3), then Show. A button of its own dialog id
// stops every sound, plays "AU_DIALOG_SELECT" and, while the game script's
// current screen type is the kind's game, moves the owner screen after
// 500 ms: kind 3 OK to state 9, kind 4 OK to 10, kind 5 OK to 10, kind 6 OK
// to 9 and next to 11; nothing else moves it.
//
// Ownership: the owner screen is borrowed and must outlive the dialog (the
// screen disposes of its dialog when it goes); the configuration is the
// screen's. Main thread only.
class MiniGameResultDialog : public CastMemberDialogResizable {
 public:
  MiniGameResultDialog(int kind, CMDorsaScreen* owner, Cast* cast, int id);

  // The image dialog's Show with a 200 ms fade, then centred on (475, 300).
  void Show(int buttons, int autoClose, int x = -1, int y = -1, bool top = false) override;
  using CastMemberDialogResizable::Show;
  void DialogButtonClicked(int dialog, int item, int value) override;

  int GetKind() const { return kind_; }
  // The owner screen is forgotten (it is going away).
  void ForgetOwner() { owner_ = nullptr; }
  // Takes the dialog out of its slot and its cast; the cast deletes it at
  // the end of the frame, or it is deleted at once when it is in no cast.
  static void Dispose(CastMemberDialog* dialog);

 private:
  int kind_;
  CMDorsaScreen* owner_;
};

#endif  // GAME_MINIGAMES_MINIGAMERESULTDIALOG_H
