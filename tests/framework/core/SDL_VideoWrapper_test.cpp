// Tests of the video wrapper: the letterbox decision, shifted blits, borders and host mode.
#include "framework/core/SDL_VideoWrapper.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Scripted screen sizes: the desktop before the change, then the screen after it.
std::vector<std::pair<int, int>> g_sizes;
// Index of the next scripted size; a test sets it to 0 together with a new g_sizes.
size_t g_next = 0;
// Stands in for the real screen query. Each call takes the next size, and the last one repeats
// when the script runs out, so g_sizes must hold at least one entry.
void ScriptedSize(int* w, int* h) {
  std::pair<int, int> s = g_next < g_sizes.size() ? g_sizes[g_next] : g_sizes.back();
  ++g_next;
  *w = s.first;
  *h = s.second;
}

// Reads one pixel of a 32-bit surface. Rows are stepped by pitch, in bytes, because a row may be
// padded beyond w * 4.
Uint32 PixelAt(SDL_Surface* s, int x, int y) {
  return *reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4);
}

class VideoWrapperTest : public ::testing::Test {
 protected:
  // The wrapper keeps its settings in static state, so stretch, double buffering and the size
  // source are set afresh before each test.
  void SetUp() override {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_VideoWrapper::ForceStretch(0);
    SDL_VideoWrapper::SetDoubleBuffered(false);
    SDL_VideoWrapper::SetScreenSizeSource(ScriptedSize);
    g_next = 0;
  }
  // Takes the scripted source, host mode and event sender out again, so that later tests do not
  // inherit them.
  void TearDown() override {
    SDL_VideoWrapper::SetScreenSizeSource(nullptr);
    SDL_VideoWrapper::SetHostMode(false);
    SDL_VideoWrapper::SetHostEventSender(nullptr);
    SDL_VideoWrapper::SDL_Quit();
  }
};

}  // namespace

// A window presents through the software path; full screen removes the
// settings (the library's defaults hold); a setting the user changed stays
// the user's in every mode after.
TEST(VideoWrapperPresentation, AWindowPresentsThroughSoftwareAndFullScreenKeepsTheDefaults) {
  // The order matches the three entries of Case::expected.
  const char* names[] = {"SDL12COMPAT_OPENGL_SCALING", "SDL_RENDER_DRIVER", "SDL_FRAMEBUFFER_ACCELERATION"};
  ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
  SDL_VideoWrapper::SetScreenSizeSource(ScriptedSize);
  SDL_VideoWrapper::ForceStretch(1);
  // The rows form one sequence and cannot be reordered: "opengl" is set once, in the third, and
  // the fourth and fifth check that the wrapper neither removes nor replaces it.
  struct Case {
    bool fullScreen;
    const char* userRenderer;  // set by the user before this mode (null: nothing)
    const char* expected[3];   // null: not set
  } cases[] = {
      {false, nullptr, {"0", "software", "0"}},
      {true, nullptr, {nullptr, nullptr, nullptr}},
      {false, "opengl", {"0", "opengl", "0"}},
      {true, nullptr, {nullptr, "opengl", nullptr}},
      {false, nullptr, {"0", "opengl", "0"}},
  };
  int step = 0;
  for (const Case& c : cases) {
    ++step;
    if (c.userRenderer != nullptr) setenv("SDL_RENDER_DRIVER", c.userRenderer, 1);
    g_sizes = {{800, 600}, {800, 600}};
    g_next = 0;
    ASSERT_NE(SDL_VideoWrapper::SDL_SetVideoModeWrapper(c.fullScreen, 800, 600, 32,
                                                        c.fullScreen ? SDL_FULLSCREEN : 0),
              nullptr)
        << SDL_GetError();
    for (int i = 0; i < 3; ++i) {
      const char* actual = std::getenv(names[i]);
      const std::string what = "mode " + std::to_string(step) + ", " + names[i] +
                               (c.fullScreen ? " in full screen" : " in a window");
      if (c.expected[i] == nullptr) {
        // The message is built only when the check fails, and then actual is not null.
        EXPECT_EQ(actual, nullptr) << what << ": " << actual;
      } else {
        ASSERT_NE(actual, nullptr) << what << ": expected " << c.expected[i];
        EXPECT_STREQ(actual, c.expected[i]) << what;
      }
    }
  }
  SDL_VideoWrapper::ForceStretch(0);
  SDL_VideoWrapper::SetScreenSizeSource(nullptr);
  SDL_VideoWrapper::SDL_Quit();
  // The environment belongs to the whole process, so the settings are removed before other tests
  // open a screen.
  for (const char* name : names) unsetenv(name);
}

TEST(VideoWrapperChoice, LetterboxDecisionForDesktopSizes) {
  struct Case {
    int dw, dh, best;
    int w, h;
    bool wide;
  } cases[] = {
      {1024, 768, 0, 800, 600, false},    // 4:3 switches to the asked size
      {1600, 1200, 0, 800, 600, false},   // 4:3
      {1920, 1080, 0, 1920, 1080, true},  // 16:9 keeps the desktop
      {1280, 1024, 0, 1280, 1024, true},  // 5:4 keeps the desktop
      {1680, 1050, 1, 1152, 720, true},   // 16:10 with the best-mode rule
      {1920, 1080, 1, 1280, 720, true},   // 16:9 with the best-mode rule
      {1280, 1024, 1, 800, 600, false},   // other ratio with the best-mode rule
      {0, 0, 0, 800, 600, false},         // unknown desktop (dummy driver)
  };
  for (const Case& c : cases) {
    // The choice depends on its arguments alone, so no video start is needed. 1024x768 counts as
    // 4:3 because 1024 * 3 = 768 * 4; 1280x1024 does not, as 3840 differs from 4096.
    SDL_VideoWrapper::ModeChoice m = SDL_VideoWrapper::ChooseFullScreenMode(c.dw, c.dh, 800, 600, c.best);
    EXPECT_EQ(m.width, c.w) << c.dw << "x" << c.dh << " best " << c.best;
    EXPECT_EQ(m.height, c.h) << c.dw << "x" << c.dh << " best " << c.best;
    EXPECT_EQ(m.wideScreen, c.wide) << c.dw << "x" << c.dh << " best " << c.best;
  }
}

TEST_F(VideoWrapperTest, FullScreenModesAndOffsets) {
  struct Case {
    // The size is asked twice: before the mode change to choose a mode, and after it to see what
    // the screen became. The offsets follow the second answer.
    std::pair<int, int> desktop, after;
    bool fullScreen;
    int stretch;
    // An offset is half of what the screen has beyond the picture: (1024 - 800) / 2 = 112 and (768
    // - 600) / 2 = 84. With a height of 576 the difference is negative and the offset stays 0.
    int w, h, xo, yo;
    bool wide;
  } cases[] = {
      {{1024, 768}, {800, 600}, true, 0, 800, 600, 0, 0, false},
      {{1024, 768}, {1024, 768}, true, 0, 1024, 768, 112, 84, true},  // switch did not take
      {{1920, 1080}, {1920, 1080}, true, 0, 1920, 1080, 560, 240, true},
      {{1920, 1080}, {1920, 1080}, true, 1, 800, 600, 0, 0, false},  // stretchwidescreen
      {{1920, 1080}, {1920, 1080}, false, 0, 800, 600, 0, 0, false},  // windowed
      {{0, 0}, {0, 0}, true, 0, 800, 600, 0, 0, false},               // unknown desktop
      {{1024, 576}, {1024, 576}, true, 0, 1024, 576, 112, 0, true},   // smaller than the picture
  };
  // The modes follow each other without a restart, so each must overwrite the last one's state:
  // the stretched row expects 0 right after offsets of 560 and 240.
  for (const Case& c : cases) {
    g_sizes = {c.desktop, c.after};
    g_next = 0;
    SDL_VideoWrapper::ForceStretch(c.stretch);
    SDL_Surface* s = SDL_VideoWrapper::SDL_SetVideoModeWrapper(c.fullScreen, 800, 600, 32,
                                                               c.fullScreen ? SDL_FULLSCREEN : 0);
    ASSERT_NE(s, nullptr) << SDL_GetError();
    std::string what = std::to_string(c.desktop.first) + "x" + std::to_string(c.desktop.second);
    EXPECT_EQ(s->w, c.w) << what;
    EXPECT_EQ(s->h, c.h) << what;
    EXPECT_EQ(SDL_VideoWrapper::GetOffsetX(), c.xo) << what;
    EXPECT_EQ(SDL_VideoWrapper::GetOffsetY(), c.yo) << what;
    EXPECT_EQ(SDL_VideoWrapper::IsWideScreen(), c.wide) << what;
  }
  // Closing the video leaves no offsets behind for the next screen.
  SDL_VideoWrapper::SDL_Quit();
  // The last row left the wide flag set and an offset of 112, so these checks need a real reset by
  // SDL_Quit.
  EXPECT_FALSE(SDL_VideoWrapper::IsWideScreen());
  EXPECT_EQ(0, SDL_VideoWrapper::GetOffsetX());
  EXPECT_EQ(0, SDL_VideoWrapper::GetOffsetY());
  // Starts the video again so that TearDown finds it running, as it does after the other tests.
  ASSERT_EQ(0, SDL_Init(SDL_INIT_VIDEO));
}

TEST_F(VideoWrapperTest, BlitsAndFillsShiftOnlyOntoTheActualScreen) {
  g_sizes = {{1920, 1080}, {1920, 1080}};
  SDL_Surface* screen = SDL_VideoWrapper::SDL_SetVideoModeWrapper(true, 800, 600, 32, SDL_FULLSCREEN);
  ASSERT_NE(screen, nullptr);
  SDL_Surface* src = SDL_CreateRGBSurface(0, 4, 4, 32, 0xFF0000, 0xFF00, 0xFF, 0);
  SDL_FillRect(src, nullptr, 0x00FF00);

  SDL_Rect d{10, 20, 0, 0};
  // The wrapper shifts the caller's rectangle in place: 10 + 560 = 570 and 20 + 240 = 260. A
  // rectangle used twice would be shifted twice, hence a new one for each call here.
  SDL_VideoWrapper::SDL_BlitSurfaceWrapper(src, nullptr, screen, &d);
  EXPECT_EQ(d.x, 570);
  EXPECT_EQ(d.y, 260);
  // The mask leaves out the top byte, which carries no colour.
  EXPECT_EQ(PixelAt(screen, 570, 260) & 0xFFFFFF, 0x00FF00u);

  SDL_Surface* other = SDL_CreateRGBSurface(0, 100, 100, 32, 0xFF0000, 0xFF00, 0xFF, 0);
  SDL_Rect o{10, 20, 0, 0};
  SDL_VideoWrapper::SDL_BlitSurfaceWrapper(src, nullptr, other, &o);
  EXPECT_EQ(o.x, 10) << "a surface of another size is never shifted";

  SDL_VideoWrapper::SetDoubleBuffered(true);
  SDL_Rect f{1, 2, 3, 3};
  // The target is the same screen as before; only the double-buffer setting keeps the rectangle
  // where it is.
  SDL_VideoWrapper::SDL_FillRectWrapper(screen, &f, 0);
  EXPECT_EQ(f.x, 1) << "nothing is shifted while double-buffering";
  SDL_VideoWrapper::SetDoubleBuffered(false);
  SDL_Rect g{1, 2, 3, 3};
  SDL_VideoWrapper::SDL_FillRectWrapper(screen, &g, 0);
  // With the setting off again the shift is back: 1 + 560 = 561.
  EXPECT_EQ(g.x, 561);
  SDL_FreeSurface(other);
  SDL_FreeSurface(src);
}

TEST_F(VideoWrapperTest, RenderBordersPaintsFourBlackBarsAndKeepsTheClip) {
  // (1921 - 800) / 2 cuts to 560, and the picture ends at 560 + 800 = 1360. The right bar is then
  // 561 columns wide, so one as wide as the left bar would leave column 1920 white.
  g_sizes = {{1921, 1080}, {1921, 1080}};  // an odd difference: offset 560, right bar from 1360
  SDL_Surface* screen = SDL_VideoWrapper::SDL_SetVideoModeWrapper(true, 800, 600, 32, SDL_FULLSCREEN);
  ASSERT_NE(screen, nullptr);
  // PixelAt reads four bytes a pixel, so any other depth has to stop the test here.
  ASSERT_EQ(screen->format->BytesPerPixel, 4);
  // White everywhere first, so a black pixel later can only come from the bars.
  SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 255, 255, 255));
  // This small clip would keep nearly all of the bars from being drawn, so RenderBorders has to
  // lift it and put it back afterwards.
  SDL_Rect clip{5, 5, 10, 10};
  SDL_SetClipRect(screen, &clip);
  SDL_VideoWrapper::RenderBorders(screen);
  Uint32 white = SDL_MapRGB(screen->format, 255, 255, 255);
  Uint32 black = SDL_MapRGB(screen->format, 0, 0, 0);
  EXPECT_EQ(PixelAt(screen, 1000, 100), black) << "top bar";
  EXPECT_EQ(PixelAt(screen, 559, 500), black) << "left bar";
  EXPECT_EQ(PixelAt(screen, 1360, 500), black) << "right bar, first column after the picture";
  EXPECT_EQ(PixelAt(screen, 1920, 500), black) << "right bar";
  EXPECT_EQ(PixelAt(screen, 900, 840), black) << "bottom bar";
  EXPECT_EQ(PixelAt(screen, 560, 240), white) << "picture corner";
  // The last pixel of the picture: 560 + 800 - 1 = 1359 and 240 + 600 - 1 = 839.
  EXPECT_EQ(PixelAt(screen, 1359, 839), white) << "picture corner";
  SDL_Rect after;
  SDL_GetClipRect(screen, &after);
  EXPECT_EQ(after.x, 5);
  EXPECT_EQ(after.w, 10);
}

namespace {
unsigned g_hostCode = 0;
bool g_hostFull = false;
// Records the last notice for the test to check; the third argument is not used.
void HostSender(unsigned code, bool full, void*) {
  g_hostCode = code;
  g_hostFull = full;
}
}  // namespace

TEST_F(VideoWrapperTest, HostModeUsesItsOwnSurfaceAndQueue) {
  SDL_VideoWrapper::SetHostMode(true);
  SDL_VideoWrapper::SetHostEventSender(HostSender);
  SDL_Surface* a = SDL_VideoWrapper::SDL_SetVideoModeWrapper(true, 320, 200, 32, SDL_FULLSCREEN);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(g_hostCode, 0xABCD0001u);
  EXPECT_TRUE(g_hostFull);
  // Asking for the same size again returns the same surface, even though the flags differ.
  EXPECT_EQ(SDL_VideoWrapper::SDL_SetVideoModeWrapper(true, 320, 200, 32, 0), a);
  EXPECT_EQ(SDL_VideoWrapper::SDL_GetVideoSurface(), a);
  EXPECT_EQ(a->format->Rmask, 0xFF0000u);

  // Passing true reads the counter and sets it back to zero, so updates made before this point do
  // not count.
  SDL_VideoWrapper::GetUpdateCount(true);
  SDL_Rect rs[3] = {{0, 0, 1, 1}, {1, 1, 1, 1}, {2, 2, 1, 1}};
  SDL_VideoWrapper::SDL_UpdateRects(a, 3, rs);
  SDL_VideoWrapper::SDL_UpdateRect(a, 0, 0, 5, 5);
  SDL_VideoWrapper::SDL_Flip(a);
  // The three rectangles count one by one, and the single update and the flip add one each: 3 + 1
  // + 1 = 5.
  EXPECT_EQ(SDL_VideoWrapper::GetUpdateCount(true), 5u);
  EXPECT_EQ(SDL_VideoWrapper::GetUpdateCount(false), 0u);

  SDL_Event e;
  EXPECT_EQ(SDL_VideoWrapper::SDL_PollEvent(&e), 0) << "empty queue";
  for (int i = 1; i <= 3; ++i) {
    SDL_Event push{};
    push.type = SDL_USEREVENT;
    push.user.code = i;
    // In host mode the wrapper's own queue takes the events; three are pushed before the first
    // poll, so their order can be checked.
    EXPECT_EQ(SDL_VideoWrapper::SDL_PushEvent(&push), 1);
  }
  for (int i = 1; i <= 3; ++i) {
    ASSERT_EQ(SDL_VideoWrapper::SDL_PollEvent(&e), 1);
    EXPECT_EQ(e.user.code, i) << "events come back in order";
  }
  EXPECT_EQ(SDL_VideoWrapper::SDL_PollEvent(&e), 0);

  // Another size gives a new surface, and a is not used after this point.
  SDL_Surface* b = SDL_VideoWrapper::SDL_SetVideoModeWrapper(false, 640, 480, 32, 0);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->w, 640);
  SDL_VideoWrapper::SDL_FreeSurface(b);
  EXPECT_EQ(SDL_VideoWrapper::SDL_GetVideoSurface(), nullptr) << "the freed surface is forgotten";
}
