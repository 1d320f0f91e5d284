// What the cast engine and the framework core call in dialogs and their items.
#include "framework/cast/DialogServices.h"

#include "framework/cast/CastMember.h"

DialogServices* DialogServicesOf(CastMember* member) {
  if (!member || !member->IsADialog()) return nullptr;
  // The dialog kinds derive from both CastMember and DialogServices.
  return dynamic_cast<DialogServices*>(member);
}
