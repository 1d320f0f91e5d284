// The demo game's application object.
#include "game/DemoGame.h"

#include "framework/cast/AnimationManager.h"
#include "framework/cast/AnimationManagerBinding.h"
#include "framework/cast/Cast.h"
#include "framework/cast/CastMemberImage.h"
#include "framework/cast/CastMemberText.h"
#include "framework/core/Geometry.h"
#include "framework/core/ConfigFile.h"

// Starts the framework, then dresses the main cast with a background, a title text and four
// animated sprites. The base OnInit comes first and a failure there ends the start-up, before the
// title is read or the animation manager is asked for. AddScene runs only when a cast is found;
// afterwards DoIt just counts each frame and hands it to the framework.
DemoGame::DemoGame() : Framework() { SetName(u"DemoGame"); }

bool DemoGame::OnInit(int argc, char** argv) {
  if (!Framework::OnInit(argc, argv)) return false;
  const WString title = ConfigFile::GetString(u"title");
  SetTitle(title.empty() ? WString(u"Demo") : title, u"images/icon.png");
  auto* binding = dynamic_cast<AnimationManagerBinding*>(GetMainAnimationManager());
  if (binding != nullptr) {
    AnimationManager* manager = binding->GetManager();
    // GetOwnCast is the fallback when GetCast gives null; with neither, no scene is built.
    Cast* cast = manager->GetCast() != nullptr ? manager->GetCast() : manager->GetOwnCast();
    if (cast != nullptr) {
      cast->SetBackground(WString(u"background"));
      AddScene(cast, title.empty() ? WString(u"Demo") : title);
    }
    manager->RepaintAll();
  }
  return true;
}

void DemoGame::AddScene(Cast* cast, const WString& title) {
  // The cast owns what is listed in it.
  if (Font* font = GetFrameworkFont(1)) {
    new CastMemberText(cast, title, font, Color(255, 255, 255, 255), Color(255, 230, 120, 255),
                       Color(0, 0, 0, 160), 0, 40, 30, 20);
  }
  // Scripted sprites; they join the main cast when their animation starts.
  auto* sparkle = new CastMemberImage(u"cfg/animations/Demo/sparkle.cfg", nullptr, nullptr, nullptr);
  sparkle->StartAnimation(0, false);
  // Three sprites share one file and differ only in the number given to StartAnimation: 0, 1 and
  // 2.
  for (int variant = 0; variant < 3; ++variant) {
    auto* twinkle =
        new CastMemberImage(u"cfg/animations/Demo/twinkle.cfg", nullptr, nullptr, nullptr);
    twinkle->StartAnimation(variant, false);
  }
}

void DemoGame::DoIt() {
  ++frames_;
  Framework::DoIt();
}
