// The bridge between one section of a dialog configuration and the dialog item that shows it.
#include "framework/dialogs/Control.h"

#include "framework/core/Debug.h"
#include "framework/dialogs/CastMemberDialog.h"
#include "framework/dialogs/DialogItem.h"

Control* Control::CreateControlFromConfig(ConfigFile* /*file*/, const WString& /*section*/) {
  // No control kind is known yet: every section is skipped.
  return nullptr;
}

void Control::AddTo(CastMemberDialog* /*dialog*/) {
  Debug log(u"Control");
  log.DebugVar2(-1, u"Control::AddTo virtual function called");
}

bool Control::Load(ConfigFile* /*file*/, const WString& /*section*/) { return true; }

void Control::Move(int x, int y) {
  if (!item) return;
  item->Move(x, y);
  if (CastMemberDialog* dialog = item->GetDialog()) dialog->RepaintAll(nullptr);
}
