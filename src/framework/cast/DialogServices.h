// What the cast engine and the framework core call in dialogs and their items.
#ifndef FRAMEWORK_CAST_DIALOGSERVICES_H
#define FRAMEWORK_CAST_DIALOGSERVICES_H

#include "framework/core/DialogItemServices.h"
#include "framework/core/WString.h"

class CastMember;

// The operations the cast engine needs of a dialog. Every dialog kind of the
// dialogs subsystem is a CastMember (class member type 6, 7 or 9, IsADialog
// true) that also implements this interface; the cast reaches it from a
// member with DialogServicesOf. Main thread only.
class DialogServices {
 public:
  virtual ~DialogServices() = default;
  // Attaches the dialog to its own cast's modal slot (top false) or top slot;
  // false without a cast or when the cast refuses.
  virtual bool AttachDialog(bool top) = 0;
  // Turns the dialog's input off and takes it out of its slot, at once or at
  // the end of its fade-out.
  virtual void DetachDialog() = 0;
  // Tells the dialog's DialogListener that it was detached and lets go of its
  // keyboard-item link.
  virtual void Detach() = 0;
  // True when the dialog does not hold the rest of its cast's input.
  virtual bool IsModeless() = 0;
  // A press fell outside the dialog while it is attached.
  virtual void MouseDownOutsideOfDialog() = 0;
  // Marks every item member of the dialog dirty.
  virtual void SetMembersDirty() = 0;
};

// The dialog interface of a member, or null when the member is no dialog (or null).
DialogServices* DialogServicesOf(CastMember* member);

#endif  // FRAMEWORK_CAST_DIALOGSERVICES_H
