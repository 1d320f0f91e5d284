// Tests of item painting: the frame columns of buttons, check boxes and radios, and a dialog of every kind rendered to the screen.
#include <cstdio>
#include <filesystem>

#include "DialogTestEnv.h"
#include "framework/core/Application.h"
#include "framework/dialogs/DialogAttributes.h"
#include "support/PngWriter.h"

namespace {

// One colour per frame column.
const std::vector<Color> kColumns = {Color(200, 0, 0), Color(0, 200, 0), Color(0, 0, 200),
                                     Color(200, 200, 0), Color(0, 200, 200)};

int ColumnOf(const Color& c) {
  for (size_t i = 0; i < kColumns.size(); ++i) {
    if (c.Equals(kColumns[i])) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace

TEST_F(DialogTest, FrameColumnsFollowStateHighlightActivityAndInactivity) {
  auto* dialog = new CastMemberDialog(cast, 1, nullptr, nullptr);
  dialog->InitTextFont(font.get(), Color(255, 255, 255), 0, Color(0, 0, 0));
  dialog->CreateCanvas(200, 100);
  struct Case {
    const char* name;
    int kind;
    int columns;
    bool state, highlighted, inactive, active;
    int column;
  };
  const std::vector<Case> cases = {
      {"button", kItemButton, 4, false, false, false, true, 0},
      {"button pressed", kItemButton, 4, true, false, false, true, 1},
      {"button highlighted", kItemButton, 4, false, true, false, true, 2},
      {"button pressed and highlighted", kItemButton, 4, true, true, false, true, 2},
      {"button of an inactive dialog", kItemButton, 4, true, true, false, false, 0},
      {"inactive button", kItemButton, 4, true, true, true, true, 3},
      {"inactive button of an inactive dialog", kItemButton, 4, false, false, true, false, 3},
      {"custom button", kItemCustomButton, 5, false, false, false, true, 0},
      {"custom button pressed", kItemCustomButton, 5, true, false, false, true, 1},
      {"custom button highlighted", kItemCustomButton, 5, false, true, false, true, 2},
      {"inactive custom button takes its last column", kItemCustomButton, 5, false, false, true,
       true, 4},
      {"three-frame custom button inactive", kItemCustomButton, 3, true, false, true, true, 2},
      {"two-frame custom button keeps its frame", kItemCustomButton, 2, true, true, false, true, 0},
      {"check box off", kItemCheckBox, 4, false, false, false, true, 0},
      {"check box on", kItemCheckBox, 4, true, false, false, true, 1},
      {"inactive check box off", kItemCheckBox, 4, false, false, true, true, 1},
      {"inactive check box on", kItemCheckBox, 4, true, false, true, true, 3},
      {"check box of an inactive dialog", kItemCheckBox, 4, true, false, false, false, 1},
      {"radio off", kItemRadio, 4, false, false, false, true, 0},
      {"radio on", kItemRadio, 4, true, false, false, true, 1},
      {"inactive radio off", kItemRadio, 4, false, false, true, true, 1},
      {"inactive radio on", kItemRadio, 4, true, false, true, true, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Image* strip = Strip(c.columns, 1, 20, 20, kColumns);
    DialogItem* item;
    if (c.kind == kItemCheckBox) {
      item = dialog->AddCheckBox(u"C", 10, 10, 1, c.state, 8, Color(), font.get(), false, strip, 0);
    } else if (c.kind == kItemRadio) {
      item = dialog->AddRadioButton(u"R", 10, 10, 1, 1, false, Color(), font.get(), false, strip);
      item->SetState(c.state);
    } else if (c.kind == kItemButton) {
      item = dialog->AddButton(strip, 10, 10, 1, 0);
      item->SetState(c.state);
    } else {
      item = dialog->AddCustomButton(strip, 10, 10, 1, c.columns, 0);
      item->SetState(c.state);
    }
    ASSERT_NE(nullptr, item);
    item->SwapImages(c.highlighted, true);
    item->SetInactive(c.inactive);
    dialog->RedrawBackground(dialog->GetCanvas(), Fr::Rectangle(0, 0, 200, 100));
    ASSERT_TRUE(item->Paint(dialog->GetCanvas(), 0, 0, c.active));
    EXPECT_EQ(c.column, ColumnOf(dialog->GetCanvas()->GetPixel(20, 20)))
        << "drawn " << Rgb(dialog->GetCanvas()->GetPixel(20, 20));
    // Check boxes and radios make their strips transparent: the background
    // shows round the frame. Buttons draw their pictures as they are.
    const bool keyed = c.kind == kItemCheckBox || c.kind == kItemRadio;
    EXPECT_EQ(keyed ? "0,0,0" : "254,0,254", Rgb(dialog->GetCanvas()->GetPixel(10, 10)));
    EXPECT_FALSE(item->IsDirty());
    EXPECT_FALSE(item->Paint(dialog->GetCanvas(), 0, 0, c.active));  // clean: nothing drawn
    dialog->RemoveElementFromItems(item);
  }
}

// A dialog holding an item of every kind, shown in its cast over a grey
// background and rendered by the animation manager. Writes the picture to
// "dialog_all_kinds.png" in the working folder.
TEST_F(DialogTest, ADialogOfEveryKindRendersItsLayout) {
  Application::AllowDropShadows(true);
  Application::AllowDialogDropShadows(true);
  Image* scene = Solid(kW, kH, Color(200, 200, 200));
  cast->SetBackground(scene);

  const Color back(40, 60, 90), white(255, 255, 255), black(0, 0, 0);
  const Color trackOn(220, 120, 0), trackOff(60, 60, 60), thumbColor(240, 240, 240);
  DialogAttributes look(font.get(), font.get(), nullptr);
  Image* ok = Strip(4, 1, 70, 24, {Color(0, 160, 0), Color(0, 100, 0), Color(0, 220, 0),
                                   Color(90, 90, 90)});
  Image* cancel = Strip(4, 1, 70, 24, {Color(160, 0, 0), Color(100, 0, 0), Color(220, 0, 0),
                                       Color(90, 90, 90)});
  Image* check = Strip(4, 1, 14, 14, kColumns);
  Image* radio = Strip(4, 1, 14, 14, kColumns);
  Image* icons = Strip(3, 1, 24, 24, kColumns);
  look.InitImages(Solid(16, 16, back), ok, cancel, radio, check, icons);
  look.InitColors(white, black, white, black, black);
  look.InitOtherAttributes(2, 1);

  auto* dialog = new CastMemberDialog(cast, 42, &look, nullptr);
  dialog->SetDropShadow(8, 8, black, 128);
  DialogItem* title = dialog->AddText(u"Every kind", 40, 12);
  DialogItem* line = dialog->AddLine(20, 40, 400, 2, Color(255, 255, 0), 0);
  DialogItem* plain = dialog->AddCustomButton(Strip(4, 1, 40, 20, kColumns), 20, 50, 10, 4, 0);
  DialogItem* pressed = dialog->AddCustomButton(Strip(4, 1, 40, 20, kColumns), 70, 50, 11, 4, 0);
  pressed->SetState(true);
  DialogItem* lit = dialog->AddCustomButton(Strip(4, 1, 40, 20, kColumns), 120, 50, 12, 4, 0);
  // Held highlighted: the dialog's hover work leaves items in special mode alone.
  lit->SetSpecialMode(true);
  lit->SwapImages(true, true);
  DialogItem* grey = dialog->AddCustomButton(Strip(4, 1, 40, 20, kColumns), 170, 50, 13, 4, 0);
  grey->SetInactive(true);
  DialogItem* custom = dialog->AddCustomButton(Strip(3, 1, 30, 20, kColumns), 220, 50, 14, 3, 0);
  custom->SetInactive(true);
  DialogItem* box = dialog->AddCheckBox(u"Sound", 20, 85, 20, true, 8, false, nullptr);
  DialogItem* choiceA = dialog->AddRadioButton(u"Easy", 150, 85, 21, 1, true, false);
  DialogItem* choiceB = dialog->AddRadioButton(u"Hard", 250, 85, 21, 2, false, false);
  DialogItem* picture = dialog->AddImage(Strip(2, 1, 30, 30, kColumns), 300, 110, 2, 1, true, 30, 1, 0);
  DialogItem* icon = dialog->AddIcon(2);
  DialogItem* input = dialog->AddTextInput(u"abc", 20, 120, 150, 26, 31, font.get(), black, white,
                                           12, true, 0);
  input->SetCaret(true);
  DialogItem* list = dialog->AddListBox({u"one", u"two", u"three"}, 1, 20, 160, 160, 80, 32,
                                        font.get(), white, Color(20, 20, 20),
                                        Color(120, 0, 120), 16);
  DialogItem* slider = dialog->AddSlider(Solid(200, 12, trackOn), Solid(200, 12, trackOff),
                                         Solid(10, 16, thumbColor), 50, true, 0, 200, 160, 33);
  slider->SetIndent(-2);
  DialogItem* link = dialog->AddClickableText(u"Read more", 200, 190, Color(255, 255, 0), font.get(), 34);
  DialogItem* wrapped = dialog->AddTextBox(u"A text box wraps its words@and starts paragraphs",
                                           200, 215, white, font.get(), 0, Dimension(180, 60), 0, 35);
  for (DialogItem* item : {title, line, plain, pressed, lit, grey, custom, box, choiceA, choiceB,
                           picture, icon, input, list, slider, link, wrapped}) {
    ASSERT_NE(nullptr, item);
  }
  dialog->Show(1, 0);
  ASSERT_TRUE(dialog->IsShown());
  // The focused input's caret blinks: off in the first frame, on again
  // after half a second.
  Frame();
  Frame(520);

  const int dx = dialog->GetX();
  const int dy = dialog->GetY();
  const int W = dialog->GetW();
  const int H = dialog->GetH();
  auto at = [&](int x, int y) { return Rgb(Screen(dx + x, dy + y)); };
  // Borders: two outer rows, then the inner one; the back tiles inside.
  EXPECT_EQ("255,255,255", at(0, 0));
  EXPECT_EQ("255,255,255", at(1, H / 2));
  EXPECT_EQ("0,0,0", at(2, H / 2));
  EXPECT_EQ("255,255,255", at(W - 1, H - 1));
  EXPECT_EQ("40,60,90", at(W - 5, 30));
  // Button frames by state (the standard buttons are the only ones laid
  // out in the button row, so these are custom buttons of four frames).
  EXPECT_EQ(0, ColumnOf(Screen(dx + 40, dy + 60)));
  EXPECT_EQ(1, ColumnOf(Screen(dx + 90, dy + 60)));
  EXPECT_EQ(2, ColumnOf(Screen(dx + 140, dy + 60)));
  EXPECT_EQ(3, ColumnOf(Screen(dx + 190, dy + 60)));
  EXPECT_EQ(2, ColumnOf(Screen(dx + 235, dy + 60)));  // inactive custom: last of 3
  // Check box and radios, the picture's frame 1 and icon 2.
  EXPECT_EQ(1, ColumnOf(Screen(dx + 27, dy + 92)));
  EXPECT_EQ(1, ColumnOf(Screen(dx + 157, dy + 92)));
  EXPECT_EQ(0, ColumnOf(Screen(dx + 257, dy + 92)));
  EXPECT_EQ(1, ColumnOf(Screen(dx + 315, dy + 125)));
  EXPECT_EQ(1, ColumnOf(Screen(dx + 22, dy + 22)));
  // The line, the input box with its caret after the text.
  EXPECT_EQ("255,255,0", at(100, 40));
  EXPECT_EQ("255,255,255", at(160, 123));
  EXPECT_EQ("0,0,0", at(20 + 7 + TextW(u"abc") + 1, 133));
  // The standard buttons: Cancel at the right of the row, OK left of it.
  DialogItem* c = dialog->GetCancelButton();
  DialogItem* o = dialog->GetOKButton();
  EXPECT_EQ("160,0,0", at(c->GetX() + 35, c->GetY() + 12));
  EXPECT_EQ("0,160,0", at(o->GetX() + 35, o->GetY() + 12));
  EXPECT_LT(o->GetX(), c->GetX());
  // The slider splits at half its free length: 190 * 50 / 100 + 5 = 100.
  EXPECT_EQ(Rgb(trackOn), at(200 + 50, 163));
  EXPECT_EQ(Rgb(trackOn), at(200 + 90, 163));
  EXPECT_EQ(Rgb(trackOff), at(200 + 110, 163));
  EXPECT_EQ(Rgb(thumbColor), at(200 + 100, 168));
  // The list box: its highlighted second line and its frame in the text colour.
  const int lh = font->TextDim(u"L").GetH();
  EXPECT_EQ("120,0,120", at(22, 160 + lh + 3));
  EXPECT_EQ("255,255,255", at(20, 200));
  EXPECT_EQ("255,255,255", at(20 + 160 - 16, 200));
  // The title's text lies right of x 40 in the text colour; its row left of it is background.
  int lit_pixels = 0;
  for (int x = 40; x < 40 + TextW(u"Every kind"); ++x) {
    for (int y = 13; y < 13 + font->GetH(); ++y) lit_pixels += at(x, y) == "255,255,255";
  }
  EXPECT_GT(lit_pixels, 20);
  for (int y = 13; y < 13 + font->GetH(); ++y) EXPECT_EQ("40,60,90", at(39, y));
  // The text box drew two lines or more, starting at its corner.
  EXPECT_GE(wrapped->GetLineCount(), 2);
  // The drop shadow: darker right of and below the dialog by 8 pixels, not beyond.
  const Color shadow = Screen(dx + W + 4, dy + H / 2);
  EXPECT_LT(shadow.GetR(), 150) << Rgb(shadow);
  EXPECT_EQ("200,200,200", Rgb(Screen(dx + W + 9, dy + H / 2)));
  EXPECT_EQ("200,200,200", Rgb(Screen(dx + 4, dy + H + 4)));  // the shadow starts 8 in

  // The picture for people: the dialog and its shadow.
  std::vector<uint8_t> rgba;
  const int pw = W + 24, ph = H + 24;
  for (int y = 0; y < ph; ++y) {
    for (int x = 0; x < pw; ++x) {
      const Color p = Screen(dx - 8 + x, dy - 8 + y);
      rgba.insert(rgba.end(), {p.GetR(), p.GetG(), p.GetB(), 255});
    }
  }
  const std::string path = (std::filesystem::current_path() / "dialog_all_kinds.png").string();
  ASSERT_TRUE(testpng::Write(path, pw, ph, rgba, false));
  std::printf("dialog picture: %s\n", path.c_str());
  cast->SetBackground(nullptr);
}
