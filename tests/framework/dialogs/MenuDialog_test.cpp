// Tests of the menu dialog's layout: a centred column from the button top with the spacing between controls, a row standing on the bottom margin, configured positions overridden, labels by their text height, a radio set by all its buttons.
#include "framework/dialogs/MenuDialog.h"

#include "DialogTestEnv.h"
#include "framework/core/Format.h"
#include "framework/dialogs/DialogItem.h"

namespace {

// Checks where MenuDialog places its controls and how large it makes itself. Each test fills an
// in-memory config: the "dialog" section names "list", whose numbered keys name the sections of
// the background and the controls. Build then runs Init, and the test reads positions from the
// finished items. All keys have to be written before Build, because the layout is done by the time
// Init returns. Buttons are 100 by 30 and the margin is 20, which the expected coordinates are
// worked out from.
class MenuDialogTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    app.firstFont = font.get();
    file = MemoryConfig();
    // One-pixel tiles and no header: no rounding of the size.
    Keys(u"bg", {{u"type", u"background"},
                 {u"img", SheetFile("menutile.png", 1, 1, 1, 1, {Color(40, 40, 90)})},
                 {u"tilecols", u"1"},
                 {u"tilerows", u"1"},
                 {u"headerheight", u"0"}});
    Keys(u"dialog", {{u"controls", u"list"}, {u"text", u"0"}, {u"margin", u"20"}});
  }
  void TearDown() override {
    file.reset();
    DialogTest::TearDown();
  }
  // A later write to the same key replaces the value, so tests can add to or change the "dialog"
  // section that SetUp began.
  void Keys(const WString& section, const std::vector<std::pair<WString, WString>>& keys) {
    for (const auto& kv : keys) file->Write(section, kv.first, kv.second);
  }
  // The sheet has four frames of 100 by 30, and one frame is the button's size in the layout.
  // Without a pos no such key is written.
  void Button(const WString& section, int id, const WString& pos = u"") {
    Keys(section, {{u"type", u"button"},
                   {u"img", SheetFile("menubutton.png", 4, 1, 100, 30,
                                      {Color(0, 120, 0), Color(0, 80, 0)})},
                   {u"id", Format(u"%d", id)}});
    if (!pos.empty()) Keys(section, {{u"pos", pos}});
  }
  // A new dialog of the file; its cast owns it.
  MenuDialog* Build() {
    auto* dialog = new MenuDialog(nullptr, cast, 40, nullptr);
    EXPECT_TRUE(dialog->Init(file.get(), u"dialog"));
    return dialog;
  }
  // Gives "none" for a missing item, so a comparison fails with a readable message instead of a
  // crash.
  static std::string At(DialogItem* item) {
    if (item == nullptr) return "none";
    return std::to_string(item->GetX()) + "," + std::to_string(item->GetY());
  }

  std::unique_ptr<ConfigFile> file;
};

TEST_F(MenuDialogTest, AColumnRunsDownFromTheButtonTopCentredOnTheInnerWidth) {
  Keys(u"list", {{u"0", u"bg"}, {u"1", u"a"}, {u"2", u"b"}, {u"3", u"c"}});
  Button(u"a", 1);
  Button(u"b", 2);
  Button(u"c", 3, u"10,10");  // moved by the layout all the same
  Keys(u"dialog", {{u"orientation", u"1"}, {u"buttonspacebetween", u"8"}, {u"margintop", u"40"}});
  struct Case {
    const char16_t* xoffset;
    // The inner width equals the button width, so a centred button starts at the margin of 20, and
    // the offset is added to that: 20 - 6 = 14.
    int x;
  } const cases[] = {{u"0", 20}, {u"10", 30}, {u"-6", 14}};
  for (const Case& c : cases) {
    Keys(u"dialog", {{u"xoffset", c.xoffset}});
    MenuDialog* dialog = Build();
    // 20 + 100 + 20, the same for each offset: shifting the column doesn't widen the dialog.
    EXPECT_EQ(140, dialog->GetW()) << "the widest button and the side margins";
    const std::string x = std::to_string(c.x);
    EXPECT_EQ(x + ",40", At(dialog->GetItemByID(1))) << c.xoffset;
    // The column starts at the top margin of 40, and each step is a height of 30 plus the spacing
    // of 8: 40, 78, 116.
    EXPECT_EQ(x + ",78", At(dialog->GetItemByID(2))) << c.xoffset;
    EXPECT_EQ(x + ",116", At(dialog->GetItemByID(3))) << c.xoffset;
  }
}

TEST_F(MenuDialogTest, ALabelInTheColumnTakesTheHeightOfItsText) {
  Keys(u"list", {{u"0", u"bg"}, {u"1", u"a"}, {u"2", u"note"}, {u"3", u"b"}});
  Button(u"a", 1);
  Keys(u"note", {{u"type", u"label"}, {u"str", u"Paused"}, {u"id", u"7"},
                 {u"font", kFontFile}, {u"fontsize", u"16"}});
  Button(u"b", 2);
  Keys(u"dialog", {{u"orientation", u"1"}, {u"buttonspacebetween", u"8"}});
  MenuDialog* dialog = Build();
  // Measured with the fixture's font although the label makes its own from the "note" keys, so
  // both fonts must give this text the same height.
  const int textH = font->TextDim(u"Paused").GetH();
  ASSERT_GT(textH, 0);
  EXPECT_EQ(20, dialog->GetItemByID(1)->GetY());
  ASSERT_NE(nullptr, dialog->GetItemByID(7));
  // No "margintop" here, so the column starts at the general margin: 20 + 30 + 8 = 58. A text 16
  // pixels high would put the next button at 58 + 16 + 8 = 82.
  EXPECT_EQ(58, dialog->GetItemByID(7)->GetY());
  EXPECT_EQ(58 + textH + 8, dialog->GetItemByID(2)->GetY());
}

TEST_F(MenuDialogTest, ARadioSetInTheColumnTakesTheRoomOfAllItsButtons) {
  Keys(u"list", {{u"0", u"bg"}, {u"1", u"a"}, {u"2", u"speed"}, {u"3", u"b"}});
  Button(u"a", 1);
  Keys(u"speed", {{u"type", u"radioset"},
                  {u"img", SheetFile("menuradio.png", 4, 1, 14, 14, {Color(200, 200, 0)})},
                  {u"text1", u"Slow"},
                  {u"text2", u"Fast"},
                  {u"id", u"5"},
                  {u"font", kFontFile},
                  {u"fontsize", u"16"}});
  Button(u"b", 2);
  Keys(u"dialog", {{u"orientation", u"1"}, {u"buttonspacebetween", u"8"}});
  MenuDialog* dialog = Build();
  std::vector<DialogItem*> radios;
  // Both radio buttons carry the set's id 5, so a lookup by id can't tell them apart; they are
  // collected in the order of the dialog's items, the upper one first.
  for (const auto& item : dialog->GetItems()) {
    if (item != nullptr && item->GetID() == 5) radios.push_back(item.get());
  }
  ASSERT_EQ(2u, radios.size());
  EXPECT_EQ(20, dialog->GetItemByID(1)->GetY());
  EXPECT_EQ(58, radios[0]->GetY()) << "below the first button, with the spacing";
  EXPECT_EQ(radios[0]->GetX(), radios[1]->GetX());
  EXPECT_GT(radios[1]->GetY(), radios[0]->GetY());
  EXPECT_LT(radios[0]->GetX(), dialog->GetItemByID(1)->GetX() + 100);
  // A lower bound rather than an exact value, since a text taller than the 14 pixel picture may
  // make the set higher than its frames.
  EXPECT_GE(dialog->GetItemByID(2)->GetY(), radios[1]->GetY() + radios[1]->GetFrameHeight() + 8)
      << "the last button below both radios";
}

TEST_F(MenuDialogTest, ARowRunsLeftwardFromTheRightEdgeOnTheBottomMargin) {
  Keys(u"list", {{u"0", u"bg"}, {u"1", u"a"}, {u"2", u"b"}});
  Button(u"a", 1);
  Button(u"b", 2);
  Keys(u"dialog", {{u"orientation", u"2"}, {u"buttonspacebetween", u"8"}});
  MenuDialog* dialog = Build();
  // Two buttons of 100 and two margins of 20 make 240; the spacing of 8 is not part of it. The
  // height is 20 + 30 + 20 = 70.
  ASSERT_EQ(240, dialog->GetW());
  ASSERT_EQ(70, dialog->GetH());
  // From W - left margin, each step one width and the spacing to the left.
  EXPECT_EQ("112,20", At(dialog->GetItemByID(1)));
  // From 240 - 20 = 220, each step goes 108 to the left: 112, then 4. The y is 70 - 20 - 30 = 20
  // for both.
  EXPECT_EQ("4,20", At(dialog->GetItemByID(2)));
}

}  // namespace
