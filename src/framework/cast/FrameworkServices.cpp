// The process-wide application object as the lower layers reach it.
#include "framework/cast/FrameworkServices.h"

namespace {

FrameworkServices* g_app = nullptr;

}  // namespace

FrameworkServices* FrameworkServices::App() { return g_app; }
void FrameworkServices::SetApp(FrameworkServices* app) { g_app = app; }
