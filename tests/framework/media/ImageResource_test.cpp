// Tests of sprite-sheet grids: the bounds on columns, rows and frames of a declaration or a constructor.
#include "framework/media/ImageResource.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/Debug.h"
#include "framework/core/SDL_VideoWrapper.h"
#include "framework/media/Canvas.h"
#include "framework/media/Image.h"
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

namespace {

// A 2 x 2 view over a plain canvas of one colour; the view owns its canvas.
std::unique_ptr<Image> Patch(const Color& colour) {
  auto canvas = std::make_unique<Canvas>(2, 2, nullptr);
  canvas->Clear(colour);
  return std::make_unique<Image>(std::move(canvas));
}

std::string Rgb(Canvas* c, int x, int y) {
  const Color p = c->GetPixel(x, y);
  return std::to_string(p.GetR()) + "," + std::to_string(p.GetG()) + "," + std::to_string(p.GetB());
}

}  // namespace

// Compositing into a sheet: a picture into one frame of the grid (the sheet
// itself, or the pre-cut frame), only when it lies inside the grid and fits
// the frame at its offset; a picture into the whole sheet, reported when it
// does not fit but drawn anyway.
TEST_F(ImageResourceTest, CopyIntoGridAndBlitIntoComposeTheSheet) {
  std::unique_ptr<Image> red = Patch(Color(200, 0, 0, 255));
  for (bool precut : {false, true}) {
    ImageResource::SetUseNewSetFrame(precut);
    ImageResource sheet(3, 2, 4, 4, nullptr, true);
    sheet.Clear(Color(0, 0, 0, 255));
    int column = 2, row = 1;
    Canvas* target = precut ? sheet.GetThisFrame(column, row) : &sheet;
    ASSERT_NE(nullptr, target);
    const int ox = precut ? 0 : 8, oy = precut ? 0 : 4;  // where frame (2, 1) starts
    if (precut) target->Clear(Color(0, 0, 0, 255));
    sheet.CopyIntoGrid(2, 1, red.get(), 1, 1);
    EXPECT_EQ("200,0,0", Rgb(target, ox + 1, oy + 1)) << (precut ? "pre-cut" : "sheet");
    EXPECT_EQ("200,0,0", Rgb(target, ox + 2, oy + 2));
    EXPECT_EQ("0,0,0", Rgb(target, ox, oy));
    EXPECT_EQ("0,0,0", Rgb(target, ox + 3, oy + 3));
    sheet.CopyIntoGrid(2, 1, red.get(), 3, 0);  // would pass the frame's right edge
    sheet.CopyIntoGrid(3, 0, red.get(), 0, 0);  // no such column
    sheet.CopyIntoGrid(0, 2, red.get(), 0, 0);  // no such row
    EXPECT_EQ("0,0,0", Rgb(target, ox + 3, oy)) << "nothing drawn";
    if (!precut) {
      EXPECT_EQ("0,0,0", Rgb(&sheet, 0, 0));
      EXPECT_EQ("0,0,0", Rgb(&sheet, 0, 8 - 1));
    }
  }
  ImageResource::SetUseNewSetFrame(false);

  ImageResource sheet(2, 1, 4, 4, nullptr, true);
  sheet.Clear(Color(0, 0, 0, 255));
  sheet.BlitInto(red.get(), 3, 1);
  sheet.BlitInto(red.get(), 7, 3);  // passes the sheet's edges
  EXPECT_EQ("200,0,0", Rgb(&sheet, 3, 1)) << "across the two frames";
  EXPECT_EQ("200,0,0", Rgb(&sheet, 4, 2));
  EXPECT_EQ("0,0,0", Rgb(&sheet, 5, 1));
  EXPECT_EQ("200,0,0", Rgb(&sheet, 7, 3)) << "drawn as far as it goes";
}

// A view cuts its sheet again into a new grid; pre-cut frames take a key
// colour all at once.
TEST_F(ImageResourceTest, SetFramesRecutsAndSetAllTransparencyKeysEveryFrame) {
  // Four 2 x 2 frames, frame f of blue 50 (f + 1).
  auto* sheet = new ImageResource(4, 1, 2, 2, nullptr, true);
  for (int f = 0; f < 4; ++f)
    sheet->FillRect(Fr::Rectangle(f * 2, 0, 2, 2), Color(0, 0, static_cast<Uint8>(50 * (f + 1)), 255));
  Image view(std::unique_ptr<ImageResource>(sheet), 0, 0);
  EXPECT_EQ(4, view.GetNumFrames());
  view.SetFrames(2, 1);
  EXPECT_EQ(2, view.GetNumFrames());
  EXPECT_EQ(4, sheet->GetMyW()) << "frames twice as wide";
  ASSERT_TRUE(view.SetFrame(1, 0));
  EXPECT_EQ(4, view.GetW());
  ASSERT_NE(nullptr, view.GetCanvas());
  EXPECT_EQ(150, view.GetCanvas()->GetPixel(view.SrcRect().GetX(), 0).GetB())
      << "the new frame 1 begins with the old frame 2";
  EXPECT_EQ(200, view.GetCanvas()->GetPixel(view.SrcRect().GetX() + 3, 1).GetB());

  ImageResource::SetUseNewSetFrame(true);
  ImageResource cut(3, 1, 2, 2, nullptr, true);
  ASSERT_TRUE(cut.IsPrecut());
  Color magenta(255, 0, 255, 255);
  cut.SetAllTransparency(magenta, false);
  for (int c = 0; c < 3; ++c) {
    int column = c, row = 0;
    Canvas* frame = cut.GetThisFrame(column, row);
    ASSERT_NE(nullptr, frame);
    EXPECT_TRUE(frame->HasColorKey()) << "frame " << c;
    EXPECT_EQ(magenta.GetR(), frame->GetColorKey().GetR()) << "frame " << c;
    EXPECT_EQ(magenta.GetG(), frame->GetColorKey().GetG()) << "frame " << c;
  }
  cut.SetAllTransparency(false, false);
  for (int c = 0; c < 3; ++c) {
    int column = c, row = 0;
    EXPECT_FALSE(cut.GetThisFrame(column, row)->HasColorKey()) << "frame " << c;
  }
}
