// The image dialog: one picture as background, and buttons whose exit codes decide what a click does.
#ifndef FRAMEWORK_DIALOGS_CASTMEMBERDIALOGIMAGE_H
#define FRAMEWORK_DIALOGS_CASTMEMBERDIALOGIMAGE_H

#include "framework/dialogs/CastMemberDialog.h"

// A dialog drawn on its back image (no tiling, no borders) whose buttons
// come from the button list (InitButton) when it is first shown. A button's
// exit code says what its click does: 0 reports it and the dialog stays, 1
// accepts (gathers the values and closes), 2 cancels (restores the saved
// states and closes), any other value closes without gathering. Ownership
// and threads as for the base dialog.
class CastMemberDialogImage : public CastMemberDialog {
 public:
  CastMemberDialogImage(Cast* cast, int id, DialogAttributes* attributes, DialogListener* listener);

  int GetClassMemberType() override { return kMemberDialogImage; }
  // Shows the dialog on its back image: the rectangle takes the picture's
  // size up to 800 x 600, the canvas the whole picture. The first and last
  // values are not used. Refused (with a log line) without a back image;
  // nothing for a dialog without a cast, already shown or refused by its cast.
  virtual void Show(int unused, int autoClose, int x, int y, bool top, int unusedToo);
  using CastMemberDialog::Show;
  // By the item's exit code (see the class comment).
  bool ProcessDialogClosing(DialogItem* item, int button) override;
  // A click reports the mouse button to both listeners, closing the dialog
  // first when the exit code is not 0 and the closing values allow it.
  bool MouseUp(int x, int y, int button) override;
  // The back image at (0, 0), then the overlay.
  void UpdateBackground() override;
  void RedrawBackground(Canvas* canvas, const Fr::Rectangle& rect) override;
  // Also forgets which entries of the button list were made.
  void Clear() override;

 private:
  void DrawPicture(Canvas* canvas, const Fr::Rectangle* rect);
  // The entries of the button list already made into buttons.
  size_t buttonsMade_ = 0;
};

#endif  // FRAMEWORK_DIALOGS_CASTMEMBERDIALOGIMAGE_H
