// Tests of the display and video driver read from the environment.
#include "platform/Display.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

TEST(Display, NamedDisplaysAndChosenDrivers) {
  const char* names[] = {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"};
  std::string saved[3];
  bool set[3];
  for (int i = 0; i < 3; ++i) {
    const char* v = std::getenv(names[i]);
    set[i] = v != nullptr;
    saved[i] = v ? v : "";
    unsetenv(names[i]);
  }
  EXPECT_FALSE(platform::DisplayNamed());
  EXPECT_EQ("", platform::ChosenVideoDriver());
  setenv("DISPLAY", "", 1);
  EXPECT_FALSE(platform::DisplayNamed()) << "an empty name names nothing";
  setenv("DISPLAY", ":0", 1);
  EXPECT_TRUE(platform::DisplayNamed());
  unsetenv("DISPLAY");
  setenv("WAYLAND_DISPLAY", "wayland-0", 1);
  EXPECT_TRUE(platform::DisplayNamed());
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  EXPECT_EQ("dummy", platform::ChosenVideoDriver());
  for (int i = 0; i < 3; ++i) {
    unsetenv(names[i]);
    if (set[i]) setenv(names[i], saved[i].c_str(), 1);
  }
}

TEST(Display, DesktopDriversAreThoseThatShowWindows) {
  for (const char* name : {"x11", "wayland", "dga"}) EXPECT_TRUE(platform::IsDesktopVideoDriver(name)) << name;
  for (const char* name : {"aalib", "caca", "fbcon", "dummy", "offscreen", "svgalib", ""})
    EXPECT_FALSE(platform::IsDesktopVideoDriver(name)) << name;
}

}  // namespace
