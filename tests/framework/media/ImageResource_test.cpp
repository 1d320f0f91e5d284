// Tests of sprite-sheet grids: the bounds on columns, rows and frames of a declaration or a constructor.
#include "framework/media/ImageResource.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "framework/core/Debug.h"
#include "framework/core/SDL_VideoWrapper.h"
#include "support/FileFixture.h"

namespace {

class ImageResourceTest : public FileFixture {
 protected:
  void SetUp() override {
    FileFixture::SetUp();
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0);
    SDL_Surface* s = SDL_CreateRGBSurface(0, 8, 4, 32, 0xFF0000, 0xFF00, 0xFF, 0);
    SDL_FillRect(s, nullptr, 0x336699);
    pic_ = (prog_ / "pic.bmp").string();
    ASSERT_EQ(SDL_SaveBMP(s, pic_.c_str()), 0);
    SDL_FreeSurface(s);
  }
  void TearDown() override {
    ImageResource::SetUseNewSetFrame(false);
    SDL_VideoWrapper::SDL_Quit();
    FileFixture::TearDown();
  }
  std::string pic_;
};

}  // namespace

// Counts up to 999999 are read; a grid whose columns, rows or frames pass the
// bounds is refused before anything is made, with pre-cut frames on or off
// (their product once overflowed an int and wrote past the frame list).
TEST_F(ImageResourceTest, DeclaredGridsAreBounded) {
  struct Case {
    const char* grid;
    bool made;
    int frames;  // of the sheet made
  } cases[] = {
      {"4,1", true, 4},        {"64,64", true, 4096},   {"4096,1", true, 4096},
      {"4097,1", false, 0},    {"1,4097", false, 0},    {"65,64", false, 0},
      {"65536,65536", false, 0}, {"999999,999999", false, 0},
      {"-2,-3", true, 0},      {"0,5", true, 0},
  };
  Debug::AllowDebugDotText(true);
  for (bool precut : {false, true}) {
    ImageResource::SetUseNewSetFrame(precut);
    for (const Case& c : cases) {
      const WString value = wstr::FromUtf8(pic_ + "," + c.grid);
      std::unique_ptr<ImageResource> sheet(ImageResource::FromDeclaration(value));
      EXPECT_EQ(sheet != nullptr, c.made) << c.grid << (precut ? " pre-cut" : "");
      if (!sheet) continue;
      EXPECT_EQ(sheet->GetFrameCount(), c.frames) << c.grid << (precut ? " pre-cut" : "");
      if (c.frames == 0) {
        EXPECT_FALSE(sheet->HoldsSurface()) << c.grid;
      }
    }
  }
  Debug::CloseDebugFile();
  Debug::AllowDebugDotText(false);
  const std::string log = Get(user_ / "debug.txt");
  EXPECT_NE(log.find("asks for 999999 x 999999 frames - refused"), std::string::npos) << log;
}

TEST_F(ImageResourceTest, ConstructedGridsAreBoundedToo) {
  ImageResource::SetUseNewSetFrame(true);
  ImageResource huge(wstr::FromUtf8(pic_), 70000, 70000, nullptr, true, false);
  EXPECT_EQ(huge.GetFrameCount(), 0);
  EXPECT_FALSE(huge.HoldsSurface());
  EXPECT_FALSE(huge.IsPrecut());
  int column = 5, row = 5;
  EXPECT_EQ(huge.GetThisFrame(column, row), nullptr);

  ImageResource fine(wstr::FromUtf8(pic_), 4, 2, nullptr, true, false);
  EXPECT_EQ(fine.GetFrameCount(), 8);
  EXPECT_TRUE(fine.IsPrecut());
  column = 3;
  row = 1;
  EXPECT_NE(fine.GetThisFrame(column, row), nullptr);
}
