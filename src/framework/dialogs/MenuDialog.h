// The menu dialog: a resizable dialog that lays its buttons and other controls out itself, as a centred column or as a row along the bottom.
#ifndef FRAMEWORK_DIALOGS_MENUDIALOG_H
#define FRAMEWORK_DIALOGS_MENUDIALOG_H

#include "framework/dialogs/CastMemberDialogResizable.h"

// Built like every resizable dialog (Init with the file and the dialog's
// section, then Show). The layout places every button, check box, input,
// label, radio button and radio set of the control list, in list order and
// whatever position the control was configured with: with "orientation" 1
// in a column from the button top down, centred on the box's inner width
// shifted by "xoffset"; otherwise in a row from near the right edge
// leftward, each control standing on the bottom margin. "buttonspacebetween"
// separates them. Ownership and threads as for the resizable dialog.
class MenuDialog : public CastMemberDialogResizable {
 public:
  // No dialog attributes; the configuration is not used here either.
  MenuDialog(ConfigFile* config, Cast* cast, int id, DialogListener* listener);
  ~MenuDialog() override;

 protected:
  // Places the controls (see the class comment) from firstY in a dialog W
  // wide; returns the y below the last one.
  int RepositionControls(int firstY, int width) override;
};

#endif  // FRAMEWORK_DIALOGS_MENUDIALOG_H
