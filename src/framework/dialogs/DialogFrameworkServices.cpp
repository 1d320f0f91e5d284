// What dialogs and their items read of the application object.
#include "framework/dialogs/DialogFrameworkServices.h"

DialogFrameworkServices* DialogFrameworkServices::App() {
  return dynamic_cast<DialogFrameworkServices*>(FrameworkServices::App());
}
