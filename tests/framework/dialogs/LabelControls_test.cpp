// Tests of the text control kinds: label defaults and the theme, check boxes and their four looks, radio sets, inputs and text boxes.
#include "framework/dialogs/LabelControls.h"

#include "DialogTestEnv.h"
#include "framework/media/TextSurface.h"

namespace {

// Checks what the text controls read from an in-memory config and what they hand over to a dialog.
// Each test writes keys to a section, and most put defaults in a theme first, then calls Load on a
// control and AddTo on a dialog, and compares the control's fields with the DialogItem that came
// out. Load has to come before AddTo, and GetItem yields an item only after AddTo, and only if the
// dialog accepted the control. The config, theme and dialog are shared within a test, so cases
// keep apart by section name or by removing their items.
class LabelTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    cfg = MemoryConfig();
    dialog = new CastMemberDialog(cast, 4, nullptr, nullptr);
  }
  void TearDown() override {
    // The dialogs are members of the cast, which deletes them.
    cfg.reset();
    theme.reset();
    DialogTest::TearDown();
  }
  // A theme whose "controllabel" section holds the keys.
  void Theme(const std::vector<std::pair<WString, WString>>& keys) {
    theme = MemoryConfig();
    for (const auto& kv : keys) theme->Write(u"controllabel", kv.first, kv.second);
    app.theme = theme.get();
  }
  // Adds to the one shared config and clears nothing: keys written earlier to the same section
  // stay, so a case that must not see them needs a section name of its own.
  void Section(const WString& section, const std::vector<std::pair<WString, WString>>& keys) {
    for (const auto& kv : keys) cfg->Write(section, kv.first, kv.second);
  }
  // The four looks of a check box strip: off, on, -, on and inactive.
  WString BoxStrip() {
    return SheetFile("box-strip.png", 4, 1, 16, 16,
                     {Color(10, 10, 10), Color(200, 200, 0), Color(0, 0, 200), Color(90, 90, 90)});
  }
  int FontH(int size) { return Font(kFontFile, size).GetH(); }

  std::unique_ptr<ConfigFile> cfg;
  std::unique_ptr<ConfigFile> theme;
  CastMemberDialog* dialog = nullptr;
};

TEST_F(LabelTest, ALabelWithoutStrShowsABlankAndWithoutAFontGetsNoItem) {
  Section(u"l", {{u"type", u"label"}});
  ControlLabel label;
  // Load reports false because there is no "str", yet it still fills in the blank text and the
  // defaults checked below. False therefore doesn't mean that the control is untouched.
  EXPECT_FALSE(label.Load(cfg.get(), u"l"));
  EXPECT_EQ(u" ", label.text);
  EXPECT_EQ(40, label.size.GetW());
  EXPECT_EQ(15, label.size.GetH());
  EXPECT_EQ(2, label.justify);
  EXPECT_EQ(2, label.shadowDepth);
  EXPECT_EQ(nullptr, label.font) << "no theme and no font keys";
  label.AddTo(dialog);
  EXPECT_EQ(nullptr, label.GetItem()) << "the dialog refuses text without a font";
  EXPECT_TRUE(dialog->GetItems().empty());
  EXPECT_EQ(0, label.GetW());
}

TEST_F(LabelTest, TheThemeGivesTheDefaultsAndTheSectionOverridesThem) {
  Theme({{u"justify", u"1"},
         {u"font", kFontFile},
         {u"fontsize", u"14"},
         {u"col", u"10,20,30,255"},
         {u"shadowdepth", u"1"},
         {u"shadowcol", u"1,2,3,255"}});
  // Each row lists only the keys of the control's own section; the expected values mix these with
  // the theme. "own look" sets no justify, so it still expects the theme's 1.
  struct Case {
    const char* name;
    std::vector<std::pair<WString, WString>> keys;
    int justify;
    int fontH;
    Color color;
    int shadowDepth;
    Color shadowColor;
  } const cases[] = {
      {"theme only", {{u"str", u"Hello"}}, 1, FontH(14), Color(10, 20, 30), 1, Color(1, 2, 3)},
      {"own justify",
       {{u"str", u"Hello"}, {u"justify", u"3"}},
       3,
       FontH(14),
       Color(10, 20, 30),
       1,
       Color(1, 2, 3)},
      {"own look",
       {{u"str", u"Hello"},
        {u"font", kFontFile},
        {u"fontsize", u"22"},
        {u"col", u"200,0,0,255"},
        {u"shadowdepth", u"0"},
        {u"shadowcol", u"9,9,9,255"}},
       1,
       FontH(22),
       Color(200, 0, 0),
       0,
       Color(9, 9, 9)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The case name doubles as the section name, which keeps the keys of one case out of the next.
    const WString section = wstr::FromUtf8(c.name);
    Section(section, c.keys);
    ControlLabel label;
    EXPECT_TRUE(label.Load(cfg.get(), section));
    EXPECT_EQ(c.justify, label.justify);
    ASSERT_NE(nullptr, label.font);
    EXPECT_EQ(c.fontH, label.font->GetH());
    EXPECT_EQ(Rgb(c.color), Rgb(label.color));
    EXPECT_EQ(c.shadowDepth, label.shadowDepth);

    label.AddTo(dialog);
    DialogItem* item = label.GetItem();
    ASSERT_NE(nullptr, item);
    EXPECT_EQ(u"Hello", item->GetText());
    EXPECT_EQ(c.justify, item->GetJustify());
    // Two different widths are in play: the item gets the 40 of the default size, while the
    // label's GetW further down measures the text in its font.
    EXPECT_EQ(40, item->GetWidth()) << "the default size's width";
    EXPECT_EQ(Rgb(c.color), Rgb(item->GetTextColor()));
    EXPECT_EQ(Rgb(c.shadowColor), Rgb(item->GetShadowColor()));
    EXPECT_EQ(c.shadowDepth, item->GetShadowDepth());
    EXPECT_EQ(label.font->TextDim(u"Hello").GetW(), label.GetW());
    EXPECT_EQ(label.font->TextDim(u"Hello").GetH(), label.GetH());
    EXPECT_FALSE(label.combine);
    // Takes the item out again so that the shared dialog holds no labels of earlier cases. The
    // item isn't used after this.
    dialog->RemoveElementFromItems(item);
  }
  // The value 2 shows that the flag isn't limited to a literal 1.
  Section(u"combined", {{u"str", u"x"}, {u"combine", u"2"}});
  ControlLabel combined;
  combined.Load(cfg.get(), u"combined");
  EXPECT_TRUE(combined.combine);
}

TEST_F(LabelTest, ACheckBoxCutsItsPictureIntoFourLooksAndMeasuresBoxTextAndIndent) {
  Theme({{u"font", kFontFile}});
  Section(u"c", {{u"img", BoxStrip()},
                 {u"str", u"Sounds"},
                 {u"pos", u"10,20"},
                 {u"id", u"7"},
                 {u"state", u"1"},
                 {u"indent", u"5"}});
  ControlCheckBox box;
  ASSERT_TRUE(box.Load(cfg.get(), u"c"));
  ASSERT_NE(nullptr, box.image);
  EXPECT_EQ(64, box.image->GetW()) << "the view keeps the whole strip";
  EXPECT_EQ(16, box.image->GetFrameW()) << "a sheet of four looks";
  box.AddTo(dialog);
  DialogItem* item = box.GetItem();
  ASSERT_NE(nullptr, item);
  EXPECT_EQ(kItemCheckBox, item->GetType());
  EXPECT_EQ(16, item->GetFrameWidth());
  EXPECT_EQ(7, item->GetID());
  EXPECT_TRUE(item->GetState());
  // Picture, text and indent add up: a text 50 pixels wide would give 16 + 50 + 5 = 71. The height
  // is the larger of box and text, not their sum.
  EXPECT_EQ(16 + box.font->TextDim(u"Sounds").GetW() + 5, box.GetW());
  EXPECT_EQ(std::max(16, box.font->TextDim(u"Sounds").GetH()), box.GetH());
  // Ticked: the second look is drawn in the box.
  Canvas canvas(200, 60, nullptr);
  canvas.Clear(Color(0, 0, 0));
  ASSERT_TRUE(item->Paint(&canvas, 0, 0, true));
  // The item stands at 10,20 and its box is 16 pixels square, so 18,28 is 8 pixels in from both
  // edges, well away from the text. The colour is that of the strip's second cell.
  EXPECT_EQ("200,200,0", Rgb(canvas.GetPixel(18, 28)));

  // Without a picture the box has no size and the dialog makes no item.
  Section(u"none", {{u"str", u"Sounds"}});
  ControlCheckBox bare;
  // The text is there, but a check box also needs its picture: Load reports false and the width
  // stays 0 despite the text.
  EXPECT_FALSE(bare.Load(cfg.get(), u"none"));
  EXPECT_EQ(0, bare.GetW());
  bare.AddTo(dialog);
  EXPECT_EQ(nullptr, bare.GetItem());
}

TEST_F(LabelTest, ARadioSetEndsAtTheFirstGapStepsByTheFontAndSelectsSetSubId) {
  Theme({{u"font", kFontFile}, {u"fontsize", u"16"}});
  // AddTo places the second button one font height below the first, so the expected y is worked
  // out from a font of the theme's size.
  const int step = FontH(16);
  struct Case {
    const char* name;
    const char16_t* pos;
    const char16_t* setSubId;
    int selected;
    int secondY;
  } const cases[] = {
      {"first stays on", u"10,20", u"0", 5, 20 + step},
      {"setsubid picks", u"10,20", u"6", 6, 20 + step},
      {"no y", u"10,-1", u"6", 6, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const WString section = wstr::FromUtf8(c.name);
    Section(section, {{u"img", BoxStrip()},
                      {u"pos", c.pos},
                      {u"id", u"3"},
                      {u"subid", u"5"},
                      {u"setsubid", c.setSubId},
                      {u"text1", u"One"},
                      {u"text2", u"Three"},
                      {u"text4", u"Four"}});
    auto* set = new ControlRadioSet();
    // A new dialog for each case, since the active radio button is looked up by the id 3 that all
    // cases share; the cast owns the dialog.
    auto* own = new CastMemberDialog(cast, 5, nullptr, nullptr);
    // No "str": the label's blank, so the load reports false; the dialog
    // adds the set all the same.
    EXPECT_FALSE(set->Load(cfg.get(), section));
    ASSERT_EQ(2u, set->texts.size()) << "text3 is missing: text4 is not read";
    set->AddTo(own);
    ASSERT_EQ(2u, set->buttons.size());
    EXPECT_EQ(set->buttons[1], set->GetItem()) << "the control's item is the last button";
    EXPECT_EQ(5, set->buttons[0]->GetSubID());
    EXPECT_EQ(6, set->buttons[1]->GetSubID());
    EXPECT_EQ(u"Three", set->buttons[1]->GetText());
    EXPECT_EQ(c.secondY, set->buttons[1]->GetY());
    EXPECT_EQ(c.selected, own->GetActiveRadioItemSubID(3));
    // The row height comes from the set's own blank text, not from the button texts, and is at
    // least the 16 of the picture. Two rows and a gap of 10 make the height.
    const int one = std::max(set->font->TextDim(u" ").GetH(), 16);
    EXPECT_EQ(2 * one + 10, set->GetH());
    EXPECT_EQ(16 + 8 + set->font->TextDim(u"Three").GetW(), set->GetW());
    set->Move(30, 40);
    EXPECT_EQ(30, set->buttons[1]->GetX());
    // Move spaces the buttons by frame height plus 10, not by the font height AddTo used. With a
    // frame of 16 the second lands at 40 + 16 + 10 = 66. It also gives a proper y to the button
    // that had -1.
    EXPECT_EQ(40 + set->buttons[0]->GetFrameHeight() + 10, set->buttons[1]->GetY());
    // The test made the set and deletes it; handing it to AddTo didn't pass on ownership.
    delete set;
  }
}

TEST_F(LabelTest, AnInputHasId6StartsEmptyAndTakesTwelveLettersOrDigits) {
  Theme({{u"font", kFontFile}});
  Section(u"name", {{u"pos", u"10,10"}, {u"dim", u"200,30"}});
  Section(u"free", {{u"pos", u"10,50"},
                    {u"dim", u"200,30"},
                    {u"limit", u"3"},
                    {u"alphanumeric", u"0"},
                    {u"id", u"9"},
                    {u"backcol", u"250,250,240,255"}});
  ControlInput name;
  name.Load(cfg.get(), u"name");
  name.AddTo(dialog);
  DialogItem* input = name.GetItem();
  ASSERT_NE(nullptr, input);
  EXPECT_EQ(6, input->GetID());
  EXPECT_EQ(u"", input->GetText()) << "the label's blank is not typed text";
  EXPECT_EQ(200, name.GetW());
  EXPECT_EQ(30, name.GetH());
  // The text is refused as a whole. Had the "a" been kept, the twelve characters inserted next
  // would no longer fit.
  EXPECT_FALSE(input->InsertText(u"a!")) << "letters, digits, blank and _ only";
  EXPECT_TRUE(input->InsertText(u"abcdefghij12"));
  EXPECT_FALSE(input->InsertText(u"x")) << "twelve at most";
  EXPECT_EQ(u"abcdefghij12", input->GetText());

  ControlInput free;
  free.Load(cfg.get(), u"free");
  free.AddTo(dialog);
  ASSERT_NE(nullptr, free.GetItem());
  EXPECT_EQ(9, free.GetItem()->GetID());
  // With "alphanumeric" at 0 punctuation goes in, and these three characters use up the limit of
  // 3, so the next one is refused.
  EXPECT_TRUE(free.GetItem()->InsertText(u"a!?"));
  EXPECT_FALSE(free.GetItem()->InsertText(u"b"));
  Canvas canvas(220, 90, nullptr);
  free.GetItem()->Paint(&canvas, 0, 0, true);
  // The box covers x 10 to 209 and y 50 to 79, so 205,75 lies in its lower right corner, clear of
  // the short text.
  EXPECT_EQ("250,250,240", Rgb(canvas.GetPixel(205, 75))) << "the box in its colour";
}

TEST_F(LabelTest, ATextBoxMeasuresTheItemTheDialogMade) {
  Theme({{u"font", kFontFile}});
  Section(u"box", {{u"str", u"one two three four five six seven eight"}, {u"dim", u"120,0"}});
  ControlTextBox box;
  ASSERT_TRUE(box.Load(cfg.get(), u"box"));
  EXPECT_EQ(0, box.GetW()) << "no item yet";
  box.AddTo(dialog);
  DialogItem* item = box.GetItem();
  ASSERT_NE(nullptr, item);
  // At least two lines prove that the text was wrapped at 120, and make sure there is a first line
  // to measure below.
  ASSERT_GE(item->GetLineCount(), 2);
  EXPECT_EQ(120, box.GetW());
  // Three lines of 16 pixels, for example, would give a height of 48.
  EXPECT_EQ(item->GetLineCount() * item->GetLineSurface(0)->GetH(), box.GetH())
      << "no visible height: the height of its lines";

  Section(u"empty", {{u"str", u""}, {u"dim", u"120,40"}});
  ControlTextBox empty;
  empty.Load(cfg.get(), u"empty");
  empty.AddTo(dialog);
  EXPECT_EQ(nullptr, empty.GetItem());
  // The 40 from "dim" doesn't count here: the box measures its item, and without one the height is
  // 0.
  EXPECT_EQ(0, empty.GetH());
}

}  // namespace
