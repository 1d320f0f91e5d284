// Tests of the dialog look: defaults, image ownership of both forms, and what a dialog takes from it.
#include "framework/dialogs/DialogAttributes.h"

#include <string>

#include "DialogTestEnv.h"
#include "support/PngWriter.h"
#include "support/TestEnv.h"

namespace {

// A w x h PNG of one colour in the private home; returns its name.
WString WritePng(const std::string& name, int w, int h, uint8_t r, uint8_t g, uint8_t b) {
  std::vector<uint8_t> rgba;
  for (int i = 0; i < w * h; ++i) rgba.insert(rgba.end(), {r, g, b, 255});
  const std::string path = (TestHome() / name).string();
  EXPECT_TRUE(testpng::Write(path, w, h, rgba, false));
  return wstr::FromUtf8(path);
}

}  // namespace

TEST_F(DialogTest, AttributesStartWithTheirDefaults) {
  DialogAttributes look(font.get(), nullptr, nullptr);
  EXPECT_EQ(font.get(), look.GetTextFont());
  EXPECT_EQ("255,255,255", Rgb(look.GetColor(1)));
  EXPECT_EQ("0,0,0", Rgb(look.GetColor(2)));
  EXPECT_EQ("255,255,255", Rgb(look.GetColor(3)));
  EXPECT_EQ("0,0,0", Rgb(look.GetColor(4)));
  EXPECT_EQ(1, look.GetBorderWidth());
  EXPECT_EQ(0, look.GetTextShadowDepth());
  EXPECT_EQ(nullptr, look.GetBackImage());
  EXPECT_EQ(nullptr, look.NewImage(u""));
}

TEST_F(DialogTest, PointerImagesStayTheCallersThroughDestroyAndDestruction) {
  Image* back = Solid(8, 8, Color(1, 2, 3));
  Image* ok = Solid(40, 10, Color(4, 5, 6));
  {
    DialogAttributes look(font.get(), font.get(), nullptr);
    look.InitImages(back, ok, nullptr, nullptr, nullptr, nullptr);
    EXPECT_FALSE(look.OwnsImages());
    look.DestroyImages();
    EXPECT_EQ(nullptr, look.GetOKImage());
    look.InitImages(back, ok, nullptr, nullptr, nullptr, nullptr);
    look.InitBackImage(back);
  }
  // Still the fixture's: reading them after the attributes are gone is safe.
  EXPECT_EQ(8, back->GetW());
  EXPECT_EQ(40, ok->GetW());
}

TEST_F(DialogTest, NamedImagesAreLoadedOwnedAndFreedOnce) {
  const WString back = WritePng("back.png", 16, 12, 10, 20, 30);
  const WString ok = WritePng("ok.png", 40, 10, 200, 0, 0);
  const WString other = WritePng("back2.png", 5, 7, 0, 200, 0);
  {
    DialogAttributes look(font.get(), font.get(), nullptr);
    look.InitImages(back, ok, ok, u"", ok, u"");
    EXPECT_TRUE(look.OwnsImages());
    ASSERT_NE(nullptr, look.GetBackImage());
    EXPECT_EQ(16, look.GetBackImage()->GetW());
    EXPECT_EQ(nullptr, look.GetRadioImage());
    // The named back image is replaced: the old one goes, the new one is owned.
    look.InitBackImage(other);
    EXPECT_TRUE(look.OwnsBackImage());
    EXPECT_EQ(5, look.GetBackImage()->GetW());
    // Pointer images after named ones: the named ones go first.
    Image* mine = Solid(3, 3, Color(9, 9, 9));
    look.InitBackImage(mine);
    EXPECT_FALSE(look.OwnsBackImage());
    look.InitImages(back, ok, ok, ok, ok, ok);
  }
  // Leaks and double frees are the sanitizers' to report.
}

TEST_F(DialogTest, ADialogTakesColoursFontsBorderAndImagesFromTheAttributes) {
  DialogAttributes look(font.get(), nullptr, nullptr);
  look.InitColors(Color(10, 11, 12), Color(20, 21, 22), Color(30, 31, 32), Color(40, 41, 42),
                  Color(50, 51, 52));
  look.InitOtherAttributes(25, 2);
  Image* back = Solid(8, 8, Color(7, 7, 7));
  Image* check = Strip(4, 1, 12, 12, {Color(0, 0, 255)});
  look.InitImages(back, nullptr, nullptr, nullptr, check, nullptr);
  auto* dialog = new CastMemberDialog(cast, 5, &look, nullptr);
  EXPECT_EQ("10,11,12", Rgb(dialog->GetForeColor()));
  EXPECT_EQ("20,21,22", Rgb(dialog->GetTextShadowColor()));
  EXPECT_EQ("30,31,32", Rgb(dialog->GetOuterBorderColor()));
  EXPECT_EQ("40,41,42", Rgb(dialog->GetInnerBorderColor()));
  EXPECT_EQ(10, dialog->GetBorderWidth());  // clamped
  EXPECT_EQ(2, dialog->GetShadowDepth());
  EXPECT_EQ(font.get(), dialog->GetTextFont());
  EXPECT_EQ(back, dialog->GetBackImage());
  EXPECT_EQ(check, dialog->GetCheckBoxImage());
  // The check-box strip was made transparent on its key colour.
  EXPECT_TRUE(check->GetCanvas()->HasColorKey());
  EXPECT_EQ(&look, dialog->GetAttributes());
  dialog->SetAttributes(nullptr);
  EXPECT_EQ(&look, dialog->GetAttributes());
  cast->Remove(dialog, true);
  delete dialog;
}
