// Tests of the stand-in application object: its window and its run.
#include "game/DemoApp.h"

#include <gtest/gtest.h>

#include "framework/core/TickSource.h"

namespace {

int g_passes = 0;

// Empty passes, then a quit event on the fourth.
int QuitOnFourthPass(SDL_Event* event) {
  static bool gave = false;
  if (gave) {
    gave = false;
    return 0;
  }
  if (++g_passes < 4) return 0;
  SDL_memset(event, 0, sizeof(*event));
  event->type = SDL_QUIT;
  gave = true;
  return 1;
}

TEST(DemoApp, OpensTheWindowAndEndsWithCodeZeroOnQuit) {
  ScopedFakeTicks ticks;
  Application::SetEventSource(QuitOnFourthPass);
  {
    DemoApp app;
    EXPECT_EQ(0, Application::Execute(0, nullptr));
    ASSERT_NE(nullptr, app.GetScreen());
    EXPECT_EQ(DemoApp::kWidth, app.GetScreen()->w);
    EXPECT_EQ(DemoApp::kHeight, app.GetScreen()->h);
    EXPECT_EQ(3u, app.GetFrames());
    // Each frame rests through the tick source.
    EXPECT_EQ(1000u + 3 * DemoApp::kFrameDelay, ticks.clock().Now());
  }
  Application::SetEventSource(nullptr);
}

}  // namespace
