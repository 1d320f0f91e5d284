// Tests of the resizable dialog.
#include "framework/dialogs/CastMemberDialogResizable.h"
