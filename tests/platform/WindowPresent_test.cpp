// Tests of showing the screen's areas one by one: on sdl12-compat the areas reach SDL 2's window surface and nothing else does; classic SDL 1.2 leaves them to SDL_UpdateRects.
#include "platform/WindowPresent.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>

#include "platform/Display.h"
#include "platform/DynamicLibrary.h"

namespace {

// The start of SDL 2's surface as its binary interface lays it out.
struct Surface2 {
  uint32_t flags;
  void* format;
  int w, h;
  int pitch;
  void* pixels;
};

bool OnCompat() {
  const SDL_version* v = SDL_Linked_Version();
  return v != nullptr && v->patch >= 50;
}

class WindowPresentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The window presentation the game asks sdl12-compat for.
    platform::SetVideoEnvironment("SDL12COMPAT_OPENGL_SCALING", "0");
    platform::SetVideoEnvironment("SDL_RENDER_DRIVER", "software");
    ASSERT_EQ(0, SDL_Init(SDL_INIT_VIDEO));
    screen = SDL_SetVideoMode(160, 120, 32, SDL_SWSURFACE);
    ASSERT_NE(nullptr, screen);
    platform::ForgetWindow();
  }
  void TearDown() override {
    platform::ForgetWindow();
    SDL_Quit();
    platform::SetVideoEnvironment("SDL12COMPAT_OPENGL_SCALING", "");
    platform::SetVideoEnvironment("SDL_RENDER_DRIVER", "");
  }
  SDL_Surface* screen = nullptr;
};

TEST_F(WindowPresentTest, AreasReachTheWindowAloneOnSdl12CompatAndAreLeftToSdlOnClassic) {
  SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 10, 20, 30));
  SDL_UpdateRect(screen, 0, 0, 0, 0);  // the library shows the whole screen first
  SDL_Rect area{40, 30, 20, 10};
  SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 200, 100, 50));
  const SDL_Rect rects[] = {area, {150, 110, 40, 40}};  // the second reaches past the screen
  const bool shown = platform::ShowAreas(screen, 2, rects);
  if (!OnCompat()) {
    EXPECT_FALSE(shown) << "classic SDL 1.2 sends a window's areas alone already";
    return;
  }
  ASSERT_TRUE(shown);
  platform::DynamicLibrary sdl2;
  ASSERT_TRUE(sdl2.OpenLoaded("libSDL2-2.0.so.0"));
  auto fromId = reinterpret_cast<void* (*)(uint32_t)>(sdl2.Symbol("SDL_GetWindowFromID"));
  auto surfaceOf = reinterpret_cast<Surface2* (*)(void*)>(sdl2.Symbol("SDL_GetWindowSurface"));
  ASSERT_TRUE(fromId != nullptr && surfaceOf != nullptr);
  Surface2* window = nullptr;
  for (uint32_t id = 1; id < 64 && window == nullptr; ++id) {
    if (void* w = fromId(id)) window = surfaceOf(w);
  }
  ASSERT_NE(nullptr, window);
  ASSERT_EQ(160, window->w);
  auto pixel = [&](int x, int y) {
    return static_cast<const uint32_t*>(window->pixels)[y * window->pitch / 4 + x] & 0xFFFFFFu;
  };
  const uint32_t fresh = 0xC86432u, old = 0x0A141Eu;
  struct Point {
    int x, y;
    uint32_t rgb;
  };
  for (const Point p : {Point{40, 30, fresh}, Point{59, 39, fresh}, Point{155, 115, fresh},
                        Point{39, 30, old}, Point{60, 39, old}, Point{40, 40, old}, Point{0, 0, old}}) {
    EXPECT_EQ(p.rgb, pixel(p.x, p.y)) << "at " << p.x << "," << p.y;
  }
}

}  // namespace
