// Tests of the main manager as the application object makes it: the settings it is handed at start.
#include "framework/cast/AnimationManagerBinding.h"

#include <gtest/gtest.h>

#include <memory>

#include "framework/cast/AnimationManager.h"
#include "framework/cast/FrameDoubles.h"
#include "framework/core/SDL_VideoWrapper.h"
#include "framework/core/TickSource.h"

namespace {

// "videomemthreshold" reaches the main manager: full screen is page-flipped
// only when the video memory the driver reports is not below it.
TEST(AnimationManagerBinding, TheVideoMemorySettingDecidesPageFlippingInFullScreen) {
  ScopedFakeTicks clock;
  ASSERT_EQ(0, SDL_Init(SDL_INIT_VIDEO)) << SDL_GetError();
  const struct {
    int threshold;
    bool doubleBuffered;
  } cases[] = {{0, true}, {2000000000, false}};
  for (const auto& c : cases) {
    FakeFramework fw;
    fw.game->videomemthreshold = c.threshold;
    // The mode is the asked size: no wide-screen format forces page flipping.
    SDL_VideoWrapper::ForceStretch(1);
    SDL_Surface* screen = SDL_VideoWrapper::SDL_SetVideoModeWrapper(false, 800, 600, 32, 0);
    ASSERT_NE(nullptr, screen) << SDL_GetError();
    std::unique_ptr<AnimationManagerApi> main(AnimationManagerBinding::MakeMain(&fw, screen, false));
    ASSERT_NE(nullptr, main);
    AnimationManager* manager = static_cast<AnimationManagerBinding*>(main.get())->GetManager();
    manager->SetScreenMode(true);
    manager->DoIt();
    manager->Render();
    ASSERT_TRUE(manager->IsFullScreen());
    EXPECT_EQ(c.doubleBuffered, manager->GetDoubleBuffered()) << "threshold " << c.threshold;
    EXPECT_EQ(c.doubleBuffered, SDL_VideoWrapper::IsDoubleBuffered()) << "threshold " << c.threshold;
  }
  SDL_VideoWrapper::SetDoubleBuffered(false);
  SDL_VideoWrapper::ForceStretch(0);
  SDL_VideoWrapper::SDL_Quit();
}

}  // namespace
