// Shared set-up of the member tests: SDL video, the font system and one DejaVu font.
#ifndef TESTS_FRAMEWORK_CAST_MEMBERTESTENV_H
#define TESTS_FRAMEWORK_CAST_MEMBERTESTENV_H

#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <memory>

#include "framework/cast/Cast.h"
#include "framework/cast/CastDoubles.h"
#include "framework/core/SDL_VideoWrapper.h"
#include "framework/media/Font.h"
#include "support/TestFonts.h"

// Gives each test a running SDL video and font library, an 800 by 600 screen, a cast over a fake
// manager and a font at size 16 for measuring text.
class MemberTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0);
    ASSERT_EQ(TTF_Init(), 0);
    Fr::Rectangle::SetScreenWH(800, 600);
    font.reset(new Font(TestFontPathW(), 16));
    ASSERT_TRUE(font->IsValid());
  }
  void TearDown() override {
    // The cast and the font are released while the libraries still run; the font library and SDL
    // shut down last.
    cast.reset();
    font.reset();
    TTF_Quit();
    SDL_VideoWrapper::SDL_Quit();
  }
  int W(const WString& s) { return font->TextDim(s).GetW(); }
  FakeCastManager manager;
  std::unique_ptr<Cast> cast{new Cast(&manager, nullptr)};
  std::unique_ptr<Font> font;
};

#endif  // TESTS_FRAMEWORK_CAST_MEMBERTESTENV_H
