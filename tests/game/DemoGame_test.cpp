// Start-up, frames and shutdown of the demo game on the assembled game folder.
#include "game/DemoGame.h"

#include <gtest/gtest.h>

#include "framework/cast/AnimationManager.h"
#include "framework/cast/AnimationManagerBinding.h"
#include "framework/cast/Cast.h"
#include "framework/core/ConfigFile.h"
#include "framework/core/ConfigFileVendor.h"
#include "framework/core/File.h"
#include "framework/core/TickSource.h"
#include "framework/media/Font.h"

namespace {

// Runs the demo game for a few frames on the assembled game folder and checks what it loaded, what
// it showed and how it closed. A scripted event source stands in for the window and ends the run,
// while fake ticks replace the real clock. DemoGameRun samples the cast and the screen after each
// frame, and the test reads the last sample once Execute has returned. The program folder, the
// encryption setting, the binding and the event source are static, so they are set before the
// application is built.
int passes = 0;
int quitAfter = 0;
// Empty passes, then the window's close (SDL's quit event).
int CloseAfterPasses(SDL_Event* event) {
  // Remembers that the quit was just handed out, so that the next call reports an empty queue and
  // the game's event loop for that pass can end.
  static bool gave = false;
  if (gave) {
    gave = false;
    return 0;
  }
  // With quitAfter at 6, the first five calls return nothing and the sixth gives the quit, which
  // is why the test expects five frames.
  if (++passes < quitAfter) return 0;
  SDL_memset(event, 0, sizeof *event);
  event->type = SDL_QUIT;
  gave = true;
  return 1;
}

class DemoGameRun : public DemoGame {
 public:
  bool backgroundSet = false;
  bool defaultCastIsMain = false;
  size_t imageMembers = 0;
  size_t textMembers = 0;
  Uint32 centre = 0;
  void DoIt() override {
    // The frame runs first, so the values below describe its result.
    DemoGame::DoIt();
    auto* binding = dynamic_cast<AnimationManagerBinding*>(GetMainAnimationManager());
    if (binding == nullptr) return;
    Cast* cast = binding->GetManager()->GetCast();
    backgroundSet = cast != nullptr && cast->GetBackground() != nullptr;
    defaultCastIsMain = cast != nullptr && Framework::MainCast() == cast;
    // Counted afresh each frame. Otherwise four pictures over five frames would add up to 20.
    imageMembers = textMembers = 0;
    if (cast != nullptr) {
      for (CastMember* m : cast->GetCastMembers()) {
        if (m->GetClassMemberType() == kMemberImage && m->IsVisible()) ++imageMembers;
        if (m->GetClassMemberType() == kMemberText) ++textMembers;
      }
    }
    SDL_Surface* screen = SDL_GetVideoSurface();
    // The centre pixel is read as a 32-bit value, which only fits a screen of four bytes per
    // pixel.
    if (screen != nullptr && screen->format->BytesPerPixel == 4) {
      SDL_LockSurface(screen);
      centre = static_cast<Uint32*>(screen->pixels)[(screen->h / 2) * (screen->pitch / 4) +
                                                    screen->w / 2];
      SDL_UnlockSurface(screen);
    }
  }
};

TEST(DemoGame, StartsOnTheGameFolderRunsFramesAndClosesWithZero) {
  ScopedFakeTicks ticks;
  File::SetProgramFolder(wstr::FromUtf8(FW_GAME_DIR));
  ConfigFile::TurnEncryption(true);
  AnimationManagerBinding::Install();
  passes = 0;
  quitAfter = 6;
  Framework::SetWindowEventSource(&CloseAfterPasses);
  {
    DemoGameRun app;
    // Already filled by the constructor, before Execute runs.
    EXPECT_EQ(u"Demo Distributor", app.GetVendorConfig()->name);
    EXPECT_EQ(0, Application::Execute(0, nullptr));
    EXPECT_EQ(5u, app.GetFrames());
    ASSERT_NE(nullptr, app.GetMainAnimationManager());
    EXPECT_EQ(u"fonts/DejaVuSans.ttf", app.GetDefaultFontName());
    EXPECT_EQ(12, app.GetDefaultSmallFontSize());
    // Framework fonts are numbered from 1, so the last index is kFontCount itself.
    for (int i = 1; i <= Framework::kFontCount; ++i) {
      ASSERT_NE(nullptr, app.GetFrameworkFont(i));
      EXPECT_NE(nullptr, app.GetFrameworkFont(i)->GetFont()) << i;
    }
    EXPECT_NE(nullptr, ConfigFile::GetRegisteredFont(u"titlefont"));
    EXPECT_TRUE(app.backgroundSet);
    EXPECT_TRUE(app.defaultCastIsMain) << "members put into no cast join the main cast";
    EXPECT_EQ(1u, app.textMembers) << "the title";
    EXPECT_EQ(4u, app.imageMembers) << "the scripted sparkle and three twinkles, shown";
    // The sky of the generated background at the centre of the screen.
    EXPECT_NE(0u, app.centre & 0xFFFFFFu) << "the background reached the screen";
    EXPECT_FALSE(app.IsFlashAvailable());
  }
  // The inner scope has destroyed the application by now, and the main cast must have gone with
  // it.
  EXPECT_EQ(nullptr, Framework::MainCast());
  Framework::SetWindowEventSource(nullptr);
  Application::SetEventSource(nullptr);
  testing::internal::CaptureStderr();
  Framework::ExitChecks();
  EXPECT_EQ("", testing::internal::GetCapturedStderr());
  File::SetProgramFolder(u"");
}

}  // namespace
