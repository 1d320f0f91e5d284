// What the framework and the cast engine call in the application script.
#include "framework/cast/AppScriptServices.h"

#include "framework/cast/Script.h"

AppScriptServices* AppScriptServicesOf(Script* script) {
  // The application script derives from both Script and AppScriptServices.
  return dynamic_cast<AppScriptServices*>(script);
}
