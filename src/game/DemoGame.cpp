// The demo game's application object.
#include "game/DemoGame.h"

#include "framework/cast/AnimationManager.h"
#include "framework/cast/AnimationManagerBinding.h"
#include "framework/cast/Cast.h"
#include "framework/core/ConfigFile.h"

DemoGame::DemoGame() : Framework() { SetName(u"DemoGame"); }

bool DemoGame::OnInit(int argc, char** argv) {
  if (!Framework::OnInit(argc, argv)) return false;
  const WString title = ConfigFile::GetString(u"title");
  SetTitle(title.empty() ? WString(u"Demo") : title, u"images/icon.png");
  auto* binding = dynamic_cast<AnimationManagerBinding*>(GetMainAnimationManager());
  if (binding != nullptr) {
    AnimationManager* manager = binding->GetManager();
    Cast* cast = manager->GetCast() != nullptr ? manager->GetCast() : manager->GetOwnCast();
    if (cast != nullptr) cast->SetBackground(WString(u"background"));
    manager->RepaintAll();
  }
  return true;
}

void DemoGame::DoIt() {
  ++frames_;
  Framework::DoIt();
}
