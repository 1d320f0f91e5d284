// The game script as the screens' tests stand it in: a screen owner on a real application object, whose cast is the main manager's; the tests' owners add what their screens ask for.
#ifndef TESTS_SUPPORT_SCREENOWNER_H
#define TESTS_SUPPORT_SCREENOWNER_H

#include "framework/app/Framework.h"
#include "framework/cast/AnimationManager.h"
#include "framework/cast/Cast.h"
#include "game/screens/GameScreenServices.h"

// The application object is the test's (not owned); the main thread's.
class ScreenOwner : public GameScreenServices {
 public:
  explicit ScreenOwner(Framework* fw) : fw(fw) {}
  Framework* GetFramework() override { return fw; }
  Cast* GetCast() override { return fw->GetMainManager()->GetCast(); }
  Framework* fw;
};

#endif  // TESTS_SUPPORT_SCREENOWNER_H
