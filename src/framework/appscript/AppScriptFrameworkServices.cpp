// What the application script reads and asks of the application object.
#include "framework/appscript/AppScriptFrameworkServices.h"

AppScriptFrameworkServices* AppScriptFrameworkServices::App() {
  return dynamic_cast<AppScriptFrameworkServices*>(FrameworkServices::App());
}
