// What the input-method handler reads and writes in the dialog item it composes text for.
#ifndef FRAMEWORK_CORE_DIALOGITEMSERVICES_H
#define FRAMEWORK_CORE_DIALOGITEMSERVICES_H

#include "framework/core/WString.h"

class CastMember;

// Implemented by the dialogs layer's items; the input-method handler holds
// the item it composes for (not owned). Main thread only.
class DialogItemServices {
 public:
  virtual ~DialogItemServices() = default;
  // A copy of the item's current text.
  virtual WString GetText() = 0;
  // Stores, measures and redraws the item's text (text inputs shorten it to fit).
  virtual void SetText(const WString& text) = 0;
  // The dialog member that owns the item (not owned); null when none.
  virtual CastMember* GetDialogMember() = 0;
  // The item's offset within its dialog.
  virtual int GetItemOffsetX() = 0;
  virtual int GetItemOffsetY() = 0;
};

#endif  // FRAMEWORK_CORE_DIALOGITEMSERVICES_H
