// The composition root of the framework: the hooks the lower layers declare, installed in one place.
#include "framework/app/FrameworkHooks.h"

#include "framework/app/Framework.h"
#include "framework/cast/AnimationManagerBinding.h"
#include "framework/cast/CastMember.h"
#include "framework/cast/CastMemberFlashEx.h"
#include "framework/cast/FlashRender.h"
#include "framework/cast/FrameworkServices.h"
#include "framework/media/ConfigResources.h"
#include "framework/media/ImageLoadHooks.h"

void InstallFrameworkHooks(Framework* app) {
  // The sound hooks and the distributor logos' loader and deleter.
  configresources::InstallHooks();
  flashrender::Install();
  CastMemberFlashEx::Init();
  Framework::SetManagerFactory(&AnimationManagerBinding::MakeMain);
  if (app == nullptr) return;
  FrameworkServices::SetApp(app);
  imagehooks::SetURILoader(app);
  CastMember::SetDefaultCastSource(&Framework::MainCast);
}

void RemoveFrameworkHooks(Framework* app) {
  flashrender::Uninstall();
  Framework::SetManagerFactory(nullptr);
  if (app == nullptr || FrameworkServices::App() != app) return;
  imagehooks::SetURILoader(nullptr);
  CastMember::SetDefaultCastSource(nullptr);
  FrameworkServices::SetApp(nullptr);
}
