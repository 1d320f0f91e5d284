// The menu dialog's column and row layout.
#include "framework/dialogs/MenuDialog.h"

#include "framework/dialogs/Control.h"

MenuDialog::MenuDialog(ConfigFile* config, Cast* cast, int id, DialogListener* listener)
    : CastMemberDialogResizable(config, cast, id, nullptr, listener) {
  SetName(u"MenuDialog");
}

MenuDialog::~MenuDialog() = default;

// In a column the returned y includes the spacing after the last control.
int MenuDialog::RepositionControls(int firstY, int width) {
  int y = firstY + vRound_ / 2;
  int x = hRound_ / 2 + width - marginLeft_;
  for (const auto& owned : controls_) {
    Control* control = owned.get();
    const ControlKind* kind = control ? Control::KindOf(control->type) : nullptr;
    // Skipped controls take up no space.
    if (kind == nullptr || !kind->menuPlaced) continue;
    if (orientation_ == 1) {
      // With width 400, both margins 20, no offset and a control 100 wide, x is 180 + 20 - 50 =
      // 150.
      x = (width - marginRight_ - marginLeft_) / 2 + marginLeft_ + xOffset_ - control->GetW() / 2;
    } else {
      // x carries over between controls, so the first in the list stands rightmost.
      x = x - (control->GetW() + buttonSpacing_);
      y = GetH() - marginBottom_ - control->GetH();
    }
    control->Move(x, y);
    y = y + control->GetH() + buttonSpacing_;
  }
  return y;
}
