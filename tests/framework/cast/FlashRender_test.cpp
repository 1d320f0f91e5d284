// Tests of Flash-rendered images, the full-screen movie and Flash backgrounds against the scripted host.
#include "framework/cast/FlashRender.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "framework/cast/Cast.h"
#include "framework/cast/CastDoubles.h"
#include "support/FlashFakeHost.h"
#include "framework/cast/FrameDoubles.h"
#include "framework/cast/FlashPlayer.h"
#include "framework/core/SDL_VideoWrapper.h"
#include "framework/media/Canvas.h"
#include "framework/media/Image.h"
#include "framework/media/ImageLoadHooks.h"
#include "support/TestEnv.h"

namespace {

// Answers the total-frames query with a set count for every new window.
class CountingHost : public FlashFakeHost {
 public:
  // Tests set this before rendering, because the count is copied into a window only at the moment
  // it is created; changing it later leaves open windows as they were.
  int frames = 1;
  platform::FlashWindow CreatePlayerWindow(int x, int y, int w, int h,
                                           platform::FlashWindow parent) override {
    // A zero id means no window was made. It is handed back as it is, so neither the window table
    // nor `last` changes for a failed creation.
    const auto id = FlashFakeHost::CreatePlayerWindow(x, y, w, h, parent);
    if (id != 0) {
      windows[id].totalFrames = frames;
      last = id;
      FillPattern(id);
    }
    return id;
  }
  // Keeps the id after the window has closed, which lets a test ask the host whether that window
  // is still open.
  platform::FlashWindow last = 0;
};

class FlashRenderTest : public ::testing::Test {
 protected:
  // The working directory moves into a scratch folder because the tests name files by relative
  // path, such as cfg/renderswf.cfg.
  void SetUp() override {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0);
    saved = std::filesystem::current_path();
    folder = TestHome() / "swfgame";
    std::filesystem::create_directories(folder / "cfg");
    std::filesystem::current_path(folder);
    host.Install();
  }
  // The movie and background are global state in flashrender, so they are closed here while the
  // host member still exists. The old working directory comes back before the folder is deleted,
  // since some platforms refuse to remove the current directory.
  void TearDown() override {
    flashrender::StopFullScreenMovie();
    flashrender::CloseBackground();
    std::filesystem::current_path(saved);
    std::filesystem::remove_all(folder);
    SDL_VideoWrapper::SDL_Quit();
  }
  // The caller owns the surface and releases it with SDL_FreeSurface; a refused render gives null.
  SDL_Surface* Render(const WString& name) { return flashrender::SWFHelperLoadAsSDLSurface(name); }
  CountingHost host;
  std::filesystem::path saved, folder;
};

TEST_F(FlashRenderTest, QueriesAreSearched) {
  bool found = false;
  EXPECT_EQ(u"b", flashrender::QueryText(u"x=1&a=b&c=d", u"a=", &found));
  EXPECT_TRUE(found);
  flashrender::QueryText(u"x=1", u"a=", &found);
  EXPECT_FALSE(found);
  // Digits are read up to the first other character, so "100x" gives 100; a missing key gives the
  // fallback, here 80.
  EXPECT_EQ(100, flashrender::QueryNumber(u"width=100x&", u"width=", 80));
  EXPECT_EQ(80, flashrender::QueryNumber(u"height=5", u"width=", 80));
}

// The larger of the queried and the movie's own frame count wins: 4 against 1 gives 4 x 100 = 400
// wide, 3 against 12 gives 1200. With 200 frames the strip turns into a column, 200 x 50 = 10000
// high. A count of 0 still yields one frame, at the default 80 by 60.
TEST_F(FlashRenderTest, StripLayoutRowsAndColumns) {
  struct Case {
    WString name;
    int movieFrames, w, h;
  } cases[] = {
      {u"renderswf://m.swf?width=100&height=50&frames=4", 1, 400, 50},
      {u"renderswf://m.swf?width=100&height=50&frames=3", 12, 1200, 50},
      {u"renderswf://m.swf?width=100&height=50&frames=200", 1, 100, 10000},
      {u"renderswf://m.swf?frames=0", 1, 80, 60},
  };
  for (const Case& c : cases) {
    host.frames = c.movieFrames;
    SDL_Surface* s = Render(c.name);
    ASSERT_NE(nullptr, s);
    EXPECT_EQ(c.w, s->w) << std::string(c.name.begin(), c.name.end());
    EXPECT_EQ(c.h, s->h);
    EXPECT_EQ(32, s->format->BitsPerPixel);
    SDL_FreeSurface(s);
    EXPECT_FALSE(host.Open(host.last)) << "the window lives only inside the call";
  }
  // A strip that would not fit 16-bit sizes is refused.
  host.frames = 1;
  // 1000 frames would need 100000 pixels across or 50000 down, both above 32767, so neither layout
  // works.
  EXPECT_EQ(nullptr, Render(u"renderswf://m.swf?width=100&height=50&frames=1000"));
}

TEST_F(FlashRenderTest, FramesAreCopiedIntoTheirCellsTopFirst) {
  host.frames = 2;
  SDL_Surface* s = Render(u"renderswf://m.swf?width=4&height=3&play=true&call=Ready");
  ASSERT_NE(nullptr, s);
  ASSERT_EQ(8, s->w);
  // The pitch is in bytes and a pixel takes four, so it is divided by 4 to step whole rows.
  auto at = [&](int x, int y) { return static_cast<uint32_t*>(s->pixels)[y * (s->pitch / 4) + x]; };
  EXPECT_EQ(FlashFakeHost::Pattern(1, 0), at(1, 0));
  // Cells are 4 wide, so x = 7 is column 3 of the second cell (4 + 3).
  EXPECT_EQ(FlashFakeHost::Pattern(3, 2), at(7, 2)) << "second frame in the second cell";
  EXPECT_EQ(u"<invoke name=\"Ready\" returntype=\"xml\"></invoke>", host.lastRequest);
  EXPECT_EQ(2, host.deletedBitmaps);
  SDL_FreeSurface(s);
}

TEST_F(FlashRenderTest, ConfigurationSectionsReplaceTheQuery) {
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // first render reads it.
  std::ofstream("cfg/renderswf.cfg") << "[variables]\nwidth=30\nname=a b\n[other]\nwidth=10\nheight=20\n";
  SDL_Surface* s = Render(u"renderswf://m.swf");
  ASSERT_NE(nullptr, s);
  // Without a query the [variables] section of this file applies. It sets only the width, so the
  // height stays at its default of 60.
  EXPECT_EQ(30, s->w);
  EXPECT_EQ(60, s->h);
  SDL_FreeSurface(s);
  s = Render(u"renderswf://m.swf?cfg=cfg/renderswf.cfg&section=other&width=99");
  ASSERT_NE(nullptr, s);
  EXPECT_EQ(10, s->w) << "keys beside cfg= are discarded";
  EXPECT_EQ(20, s->h);
  SDL_FreeSurface(s);
}

TEST_F(FlashRenderTest, TheImageRoadRefusesOtherThreads) {
  flashrender::Install();
  // Starts as a non-null marker, so the null seen later must have been written by the thread.
  SDL_Surface* result = reinterpret_cast<SDL_Surface*>(1);
  SDL_Thread* t = SDL_CreateThread(
      [](void* out) -> int {
        *static_cast<SDL_Surface**>(out) =
            imagehooks::SWFHelperLoadAsSDLSurface(u"renderswf://m.swf?width=2&height=2");
        return 0;
      },
      &result);
  // Joining first guarantees that the thread's write to `result` is finished before it is read.
  SDL_WaitThread(t, nullptr);
  EXPECT_EQ(nullptr, result);
  SDL_Surface* s = imagehooks::SWFHelperLoadAsSDLSurface(u"renderswf://m.swf?width=2&height=2");
  EXPECT_NE(nullptr, s);
  SDL_FreeSurface(s);
  flashrender::Uninstall();
  // The main thread setting outlives this test, so it is put back to 0 separately from the hooks.
  flashplayer::SetMainThread(0);
}

TEST_F(FlashRenderTest, FullScreenMovieStopFrameAndCopyPeriod) {
  ASSERT_TRUE(flashrender::StartFullScreenMovie(u"intro.swf", true, 5, 40, 16, 12, false));
  const auto win = host.last;
  EXPECT_EQ(5, host.windows[win].frame);
  EXPECT_TRUE(flashrender::IsFullScreenMoviePlaying());
  ASSERT_NE(nullptr, flashrender::GetFlashFrameImage());
  // Low detail copies the picture on every sixth step beginning with the first, so 13 steps make
  // three copies.
  for (int step = 0; step < 13; ++step) flashrender::StepFullScreenMovie();
  EXPECT_EQ(3, host.windows[win].paints) << "low detail: steps 1, 7 and 13";
  // The host's pattern carries the x coordinate in blue, so column 3 reads back as 3.
  Color c = Canvas::GetPixel(flashrender::GetFlashFrameImage()->GetCanvas()->GetSurface(), 3, 2);
  EXPECT_EQ(3, c.GetB());
  // Frame 41 lies past the stop frame 40; the next step moves the movie back to 40 and ends play,
  // but the window stays open until the stop call.
  host.windows[win].frame = 41;
  flashrender::StepFullScreenMovie();
  EXPECT_EQ(40, host.windows[win].frame);
  EXPECT_FALSE(flashrender::IsFullScreenMoviePlaying());
  EXPECT_TRUE(flashrender::FullScreenMovieKeepsLastFrame());
  flashrender::StopFullScreenMovie();
  EXPECT_FALSE(host.Open(win));
  EXPECT_EQ(nullptr, flashrender::GetFlashFrameImage());
  ASSERT_TRUE(flashrender::StartFullScreenMovie(u"intro.swf", false, 0, 0, 16, 12, true));
  // High detail halves the period to three steps, so 7 steps give the same three copies.
  for (int step = 0; step < 7; ++step) flashrender::StepFullScreenMovie();
  EXPECT_EQ(3, host.windows[host.last].paints) << "high detail: steps 1, 4 and 7";
}

TEST_F(FlashRenderTest, BackgroundsRenderOneFrame) {
  ASSERT_TRUE(flashrender::RenderBackground(u"bg.swf", 9, 8, 6));
  const auto win = host.last;
  EXPECT_EQ(9, host.windows[win].frame);
  EXPECT_EQ(3, host.windows[win].quality);
  Color c = Canvas::GetPixel(flashrender::GetBackgroundImage()->GetCanvas()->GetSurface(), 2, 5);
  EXPECT_EQ(2, c.GetB());
  flashrender::CloseBackground();
  EXPECT_FALSE(host.Open(win));
  EXPECT_EQ(nullptr, flashrender::GetBackgroundImage());
}

// A cast plays the full-screen movie in place of its background, keeps its
// last frame when asked, and draws a rendered movie frame into its background.
TEST_F(FlashRenderTest, CastPlaysTheFullScreenMovieAndFlashBackgrounds) {
  // Reports the same 16 by 12 size as the backdrop, and its flag lets the test switch Flash off
  // midway.
  struct FlashFramework : FakeFramework {
    bool flash = true;
    int GetAppWidth() override { return 16; }
    int GetAppHeight() override { return 12; }
    bool IsFlashAvailable() override { return flash; }
  } fw;
  FakeCastManager manager;
  manager.framework = &fw;
  Canvas backdrop(SDL_CreateRGBSurface(SDL_SWSURFACE, 16, 12, 32, 0xFF0000, 0xFF00, 0xFF, 0));
  backdrop.FillRect(Fr::Rectangle(0, 0, 16, 12), Color(0, 0, 0, 255));
  // Declared outside the inner block so that the image and its canvas outlive the cast that uses
  // them.
  Image background(&backdrop);
  {
    Cast cast(&manager, nullptr);
    cast.SetBackground(&background);
    ASSERT_TRUE(cast.StartFullScreenFlashMovie(u"intro.swf", 0, true, 0, 3));
    const auto win = host.last;
    EXPECT_TRUE(cast.IsFullScreenFlashMoviePlaying());
    ASSERT_NE(nullptr, cast.GetFlashFrameImage());
    cast.Animate(16, false, 0);
    EXPECT_EQ(1, host.windows[win].paints) << "the first step copies the picture";
    host.windows[win].frame = 4;  // past the stop frame: the movie ends
    cast.Animate(32, false, 0);
    cast.Animate(48, false, 0);
    EXPECT_FALSE(host.Open(win)) << "a stopped movie closes its window";
    EXPECT_EQ(nullptr, cast.GetFlashFrameImage());
    EXPECT_NE(0u, Canvas::GetPixel(backdrop.GetSurface(), 3, 2).GetB())
        << "the last frame stays as the background";

    // Wiping to black matters because the kept movie frame has the same pattern; without it the
    // blue value 2 below could be left over from the movie.
    backdrop.FillRect(Fr::Rectangle(0, 0, 16, 12), Color(0, 0, 0, 255));
    cast.SetBackground(u"bg.swf", 9);
    EXPECT_EQ(nullptr, flashrender::GetBackgroundImage()) << "the Flash background is closed";
    EXPECT_EQ(2, Canvas::GetPixel(backdrop.GetSurface(), 2, 5).GetB());

    fw.flash = false;
    EXPECT_FALSE(cast.StartFullScreenFlashMovie(u"intro.swf", 0, false, 0, 0));
    cast.SetBackground(nullptr);
  }
}

// Uses no fixture, so this test installs no fake host. SDL video is started first, so the refusals
// cannot be put down to missing video.
TEST(FlashRenderShipped, EverythingIsOffWithoutTheLibrary) {
  ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0);
  EXPECT_EQ(nullptr, flashrender::SWFHelperLoadAsSDLSurface(u"renderswf://m.swf"));
  EXPECT_FALSE(flashrender::StartFullScreenMovie(u"m.swf", false, 0, 0, 8, 8, true));
  EXPECT_FALSE(flashrender::RenderBackground(u"m.swf", 0, 8, 8));
  SDL_VideoWrapper::SDL_Quit();
}

}  // namespace
