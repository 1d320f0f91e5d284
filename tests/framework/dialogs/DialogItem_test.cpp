// Tests of dialog items: press actions, text cutting, text-box wrapping, paste, clipboard, slider, list box, hit tests, tooltips, pinning.
#include "framework/dialogs/DialogItem.h"

#include <cstdio>

#include "DialogTestEnv.h"
#include "framework/core/ConfigFile.h"
#include "framework/media/TextSurface.h"
#include "platform/Clipboard.h"
#include "support/TestEnv.h"

namespace {

// Adds to DialogTest a dialog with id 7 whose reports go into a recording listener, so a test can
// compare both what an item did and what it told the outside.
class ItemTest : public DialogTest {
 protected:
  // The base SetUp runs first because the dialog is built in the base fixture's cast and uses its
  // font.
  void SetUp() override {
    DialogTest::SetUp();
    dialog = new CastMemberDialog(cast, 7, nullptr, &listener);
    // The dialog is made without attributes, so it gets its font here. Calls such as AddText,
    // which name no font, depend on it.
    dialog->InitTextFont(font.get(), Color(255, 255, 255), 0, Color(0, 0, 0));
  }
  // Frames are 40 x 20. The hit tests and the pinning table below calculate with that size, so
  // changing it changes their expected numbers.
  DialogItem* Button(int x, int y, int id) {
    return dialog->AddButton(Strip(4, 1, 40, 20, {Color(1, 1, 1)}), x, y, id, 0);
  }
  // Each input has id 9 and stands at the same place, so a test that makes several removes one
  // before adding the next. The final 0 means no mask character; the clipboard test passes '*'
  // there instead.
  DialogItem* Input(int width, int maxChars, bool alnum) {
    return dialog->AddTextInput(u"", 10, 10, width, 24, 9, font.get(), Color(0, 0, 0),
                                Color(255, 255, 255), maxChars, alnum, 0);
  }
  RecordingListener listener;
  CastMemberDialog* dialog = nullptr;
};

}  // namespace

// --- press actions ---------------------------------------------------------------------

TEST_F(ItemTest, RadioPressSelectsWithoutCommittingAndPressingTheSelectedOneCommits) {
  Image* radio = Strip(4, 1, 12, 12, {Color(9, 9, 9)});
  // Both buttons carry the group id 3 and differ in their sub id, 1 and 2. The group's setting is
  // the sub id of the selected button.
  DialogItem* a = dialog->AddRadioButton(u"A", 10, 10, 3, 1, true, Color(), font.get(), false, radio);
  DialogItem* b = dialog->AddRadioButton(u"B", 10, 30, 3, 2, false, Color(), font.get(), false, radio);
  ASSERT_NE(nullptr, a);
  ASSERT_NE(nullptr, b);
  // Two flags are followed here: the state is what the dialog shows now, the saved state is what
  // was last committed. They start out equal.
  EXPECT_TRUE(a->GetState());
  EXPECT_TRUE(a->GetSavedState());
  EXPECT_FALSE(b->GetState());
  EXPECT_FALSE(b->GetSavedState());
  EXPECT_EQ(1, dialog->GetRadioSetting(3));

  // A press on the other one: selected, not committed (Cancel would bring A back).
  EXPECT_TRUE(b->Set(dialog->Items(), b->GetState(), 0, 0));
  EXPECT_TRUE(b->GetState());
  EXPECT_FALSE(b->GetSavedState());
  EXPECT_FALSE(a->GetState());
  EXPECT_TRUE(a->GetSavedState());
  // The group's setting follows the shown state, so it already answers 2 while the saved state
  // still belongs to A.
  EXPECT_EQ(2, dialog->GetRadioSetting(3));
  EXPECT_EQ(2, dialog->GetActiveRadioItemSubID(3));

  // A press on the selected one commits it.
  EXPECT_TRUE(b->Set(dialog->Items(), b->GetState(), 0, 0));
  // Committing works on the whole group: B's saved state goes on and A's goes off in the same
  // press.
  EXPECT_TRUE(b->GetSavedState());
  EXPECT_FALSE(a->GetSavedState());
  // Without immediate action nothing was reported.
  EXPECT_TRUE(listener.log.empty());
}

TEST_F(ItemTest, CheckBoxPressTogglesAndReportsOnlyWithImmediateAction) {
  Image* box = Strip(4, 1, 12, 12, {Color(9, 9, 9)});
  DialogItem* quiet = dialog->AddCheckBox(u"Quiet", 10, 10, 4, false, 8, Color(), font.get(),
                                          false, box, 0);
  DialogItem* loud = dialog->AddCheckBox(u"Loud", 10, 40, 5, true, 8, Color(), font.get(), true,
                                         box, 0);
  ASSERT_NE(nullptr, quiet);
  ASSERT_NE(nullptr, loud);
  EXPECT_TRUE(quiet->Set(dialog->Items(), quiet->GetState(), 0, 0));
  EXPECT_TRUE(quiet->GetState());
  // The press changes the shown state only. The saved one keeps its value until something commits
  // it, as with the radio buttons.
  EXPECT_FALSE(quiet->GetSavedState());
  EXPECT_TRUE(listener.log.empty());
  EXPECT_TRUE(loud->Set(dialog->Items(), loud->GetState(), 0, 0));
  EXPECT_FALSE(loud->GetState());
  ASSERT_EQ(1u, listener.log.size());
  // The entry reads dialog id 7, item id 5 and new value 0: the box started checked and the press
  // switched it off.
  EXPECT_EQ("set 7,5,0,off", listener.log[0]);
  // The helpers run the same press action.
  dialog->SetCheckBox(4, false);
  EXPECT_FALSE(dialog->GetCheckBox(4));
  dialog->UpdateCheckbox(5, true);
  EXPECT_TRUE(dialog->GetCheckBox(5));
  EXPECT_TRUE(loud->GetSavedState());
}

// --- text ----------------------------------------------------------------------------------

TEST_F(ItemTest, InputsAndListBoxesCutTheirTextToTheBoxOtherKindsKeepIt) {
  const WString longText = u"WWWWWWWWWWWWWWWWWWWW";
  DialogItem* input = Input(100, 50, false);
  ASSERT_NE(nullptr, input);
  // SetText does the cutting itself, so what GetText returns is already the shortened text and the
  // rest is lost.
  input->SetText(longText);
  // Room: box width less the button column (16) and 10.
  const int room = 100 - 16 - 10;
  const WString cut = input->GetText();
  ASSERT_LT(cut.size(), longText.size());
  EXPECT_EQ(longText.substr(0, cut.size()), cut);
  EXPECT_LE(TextW(cut), room);
  // Together with the line before, this pins the cut exactly: the kept text fits into 74 pixels,
  // and one more character would not.
  EXPECT_GT(TextW(longText.substr(0, cut.size() + 1)), room);
  EXPECT_EQ(TextW(cut), input->GetTextSize().GetW());

  DialogItem* list = dialog->AddListBox({u"a"}, 0, 10, 60, 80, 60, 10, font.get(), Color(),
                                        Color(), Color(), 20);
  // The same rule with the list box's own column width: 80 - 20 - 10 leaves 50 pixels.
  list->SetText(longText);
  EXPECT_LE(TextW(list->GetText()), 80 - 20 - 10);

  DialogItem* text = dialog->AddText(longText, 10, 200);
  EXPECT_EQ(longText, text->GetText());
  EXPECT_EQ(TextW(longText), text->GetTextSize().GetW());
  EXPECT_GE(text->GetFrameHeight(), font->TextDim(longText).GetH());

  // A box too narrow for any character ends with an empty text.
  DialogItem* tiny = Input(20, 50, false);
  // The room here is 20 - 16 - 10 = -6, so not even one character fits. The cutting must stop at
  // the empty text instead of running on.
  tiny->SetText(u"abc");
  EXPECT_EQ(u"", tiny->GetText());
}

TEST_F(ItemTest, TextBoxesWrapAtBlanksAndParagraphMarks) {
  struct Case {
    const char* name;
    WString text;
    int width;  // in pixels
    std::vector<WString> lines;
    // "01" stands for two lines of one paragraph, the first one wrapped. "111" stands for three
    // lines that each close a paragraph.
    std::string ends;  // per line: 1 when it ends its paragraph
  };
  // Widths are measured with the font instead of written as numbers. "one two" therefore fits to
  // the pixel whatever the font's metrics are, and the third word has to move down.
  const int twoWords = TextW(u"one two");
  // A width of 1000 rules out wrapping, so only the @ marks split that text. An empty paragraph is
  // kept as a line holding one blank, not dropped. A word that is too wide stays whole and runs
  // over the 30 pixels.
  const std::vector<Case> cases = {
      {"fits on one line", u"one two", 1000, {u"one two"}, "1"},
      {"breaks after the words that fit", u"one two three", twoWords, {u"one two", u"three"}, "01"},
      {"the blank before a moved word is dropped", u"one two three four", TextW(u"three four"),
       {u"one two", u"three four"}, "01"},
      {"paragraph marks and an empty paragraph", u"one@@two", 1000, {u"one", u" ", u"two"}, "111"},
      {"a word wider than the box keeps every character", u"Supercalifragilistic tiny", 30,
       {u"Supercalifragilistic", u"tiny"}, "01"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DialogItem* box = dialog->AddTextBox(c.text, 10, 10, Color(), font.get(), 0,
                                         Dimension(c.width, 0), 0, 1);
    ASSERT_NE(nullptr, box);
    // The line counts must agree before the loop, which uses the box's count to index the expected
    // lines.
    ASSERT_EQ(static_cast<int>(c.lines.size()), box->GetLineCount());
    std::string ends;
    for (int i = 0; i < box->GetLineCount(); ++i) {
      EXPECT_EQ(TextW(c.lines[i]), box->GetLineSurface(i)->GetW()) << "line " << i;
      EXPECT_EQ(c.lines[i], box->GetLineText(i)) << "line " << i;
      ends += box->EndsParagraph(i) ? "1" : "0";
    }
    EXPECT_EQ(c.ends, ends);
    dialog->RemoveElementFromItems(box);
  }
  // Empty text makes no text box; no font keeps none.
  EXPECT_EQ(nullptr, dialog->AddTextBox(u"", 0, 0, Color(), font.get(), 0, Dimension(50, 0), 0, 1));
  // The second refusal: there is text, but without a font it could not be measured or wrapped.
  EXPECT_EQ(nullptr, dialog->AddTextBox(u"x", 0, 0, Color(), nullptr, 0, Dimension(50, 0), 0, 1));
}

TEST_F(ItemTest, MultilineSplitCutsCharactersAndKeepsEndMarksOnTheirLine) {
  // Set before the box is added, because AddTextBox wraps the text at once and later changes here
  // would come too late for it. With the split on, a line may break between any two characters,
  // not just at blanks.
  app.split = 1;
  app.end = u".,";
  DialogItem* box = dialog->AddTextBox(u"abcdef.", 10, 10, Color(), font.get(), 0,
                                       Dimension(TextW(u"abc"), 0), 0, 1);
  ASSERT_NE(nullptr, box);
  ASSERT_EQ(2, box->GetLineCount());
  EXPECT_EQ(TextW(u"abc"), box->GetLineSurface(0)->GetW());
  // "." overflows the width but stays with the characters before it.
  EXPECT_EQ(TextW(u"def."), box->GetLineSurface(1)->GetW());
}

// --- paste and clipboard ----------------------------------------------------------------------

TEST_F(ItemTest, PasteRefusesWholeTextsThatBreakARuleAndUpperCasesWhenAsked) {
  struct Case {
    const char* name;
    bool alnum;
    bool upper;
    WString paste;
    bool ok;
    WString result;
  };
  // Each row pastes into an input that holds "ab" and takes at most 5 characters. "cde" gives
  // exactly 5 and goes in; "cdef" would give 6 and is refused as a whole, not shortened to what
  // fits.
  const std::vector<Case> cases = {
      {"empty text", true, false, u"", true, u"ab"},
      {"letters and digits", true, false, u"c1", true, u"abc1"},
      {"blank and underscore are alphanumeric", true, false, u" _", true, u"ab _"},
      {"punctuation in an alphanumeric input", true, false, u"c-d", false, u"ab"},
      {"punctuation in a free input", false, false, u"c-d", true, u"abc-d"},
      {"character above 127", false, false, u"c\u00e9", false, u"ab"},
      {"character 0", false, false, WString(1, u'\0'), false, u"ab"},
      {"longer than max chars", true, false, u"cdef", false, u"ab"},
      {"exactly max chars", true, false, u"cde", true, u"abcde"},
      {"upper case", true, true, u"cd", true, u"abCD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DialogItem* input = Input(300, 5, c.alnum);
    input->SetUppercaseOnly(c.upper);
    // Comes after SetUppercaseOnly and still keeps its small letters. Only pasted text is
    // converted, hence the expected "abCD".
    input->SetText(u"ab");
    // The answer tells whether the paste was allowed, not whether the text changed: an empty paste
    // returns true and leaves "ab".
    EXPECT_EQ(c.ok, input->InsertText(c.paste));
    EXPECT_EQ(c.result, input->GetText());
    dialog->RemoveElementFromItems(input);
  }
}

TEST_F(ItemTest, ClipboardRoundTripsTextAndAMaskedInputNeverCopies) {
  DialogItem* plain = Input(300, 20, false);
  ASSERT_TRUE(plain->SetClipboardText(u"first \u00e9\u20ac"));
  EXPECT_EQ(u"first \u00e9\u20ac", plain->GetClipboardText());
  std::string utf8;
  ASSERT_TRUE(platform::SystemClipboard()->GetText(&utf8));
  EXPECT_EQ("first \xc3\xa9\xe2\x82\xac", utf8);

  DialogItem* secret = dialog->AddTextInput(u"pw", 10, 50, 300, 24, 10, font.get(), Color(),
                                            Color(), 20, false, u'*');
  // Refused although the text is passed in by the caller: the mask on the input decides, not where
  // the text came from.
  EXPECT_FALSE(secret->SetClipboardText(secret->GetText()));
  // The clipboard keeps what it had, and a paste into the masked input works.
  EXPECT_EQ(u"first \u00e9\u20ac", secret->GetClipboardText());
  EXPECT_TRUE(secret->InsertText(u"12"));
  EXPECT_EQ(u"pw12", secret->GetText());
}

// --- slider ---------------------------------------------------------------------------------------

TEST_F(ItemTest, SliderValueIsThePercentageOfTheTrackAndADegenerateTrackKeepsIt) {
  struct Case {
    const char* name;
    bool horizontal;
    int track;  // length along the axis
    // The margin shortens the range. The value is 100 * p / (track - margin - thumb), cut to a
    // whole number and held within 0 to 100; with the 10-pixel thumb, 60 - 20 - 10 = 30 and p = 10
    // give 33.
    int margin;
    int p;  // pointer offset from the item's corner plus half the thumb
    int expected;
  };
  // A vertical slider counts upwards, so p = 25 of 100 gives 75. In the last two rows the range is
  // 30 - 20 - 10 = 0 and 8 - 10 = -2; neither can be divided by sensibly, so the old value stays.
  const std::vector<Case> cases = {
      {"half way", true, 110, 0, 50, 50},
      {"before the start", true, 110, 0, -30, 0},
      {"past the end", true, 110, 0, 500, 100},
      {"a third of a short range", true, 60, 20, 10, 33},
      {"vertical counts from the bottom", false, 110, 0, 25, 75},
      {"vertical top", false, 110, 0, 0, 100},
      {"no room for the thumb keeps the value", true, 30, 20, 10, 42},
      {"a thumb longer than the track keeps the value", false, 8, 0, 3, 42},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The listener is shared by all rows, so its log is emptied to let each row count its own
    // reports.
    listener.log.clear();
    Image* track = c.horizontal ? Solid(c.track, 12, Color(1, 1, 1)) : Solid(12, c.track, Color(1, 1, 1));
    Image* thumb = Solid(10, 10, Color(2, 2, 2));
    DialogItem* slider = dialog->AddSlider(track, track, thumb, 42, c.horizontal, c.margin, 20, 30, 11);
    // The slider stands at 20,30 in the dialog. The extra 5 is half the thumb, because the pointer
    // holds the thumb by its middle and p is meant for the thumb's leading edge.
    const int px = dialog->GetX() + 20 + 5 + (c.horizontal ? c.p : 0);
    const int py = dialog->GetY() + 30 + 5 + (c.horizontal ? 0 : c.p);
    EXPECT_EQ(c.expected, slider->SetSlider(px, py));
    EXPECT_EQ(c.expected, slider->GetSliderValue());
    // 42 is the value each slider starts with, so it marks the rows where nothing may change, and
    // then nothing may be reported either.
    if (c.expected != 42) {
      ASSERT_EQ(1u, listener.log.size());
      EXPECT_EQ("set 7,11," + std::to_string(c.expected) + ",off", listener.log[0]);
    } else {
      EXPECT_TRUE(listener.log.empty());
    }
    dialog->RemoveElementFromItems(slider);
  }
}

// --- list box -----------------------------------------------------------------------------------

TEST_F(ItemTest, ListBoxPressesSelectExistingLinesOnly) {
  DialogItem* list = dialog->AddListBox({u"zero", u"one", u"two"}, 0, 10, 20, 120, 200, 12,
                                        font.get(), Color(), Color(), Color(), 16);
  ASSERT_NE(nullptr, list);
  const int lh = font->TextDim(u"L").GetH();
  ASSERT_GT(lh, 0);
  // Whole lines only: a rest of the 200 pixels too small for a full line is not counted.
  EXPECT_EQ(200 / lh, list->GetListBoxNumLines());
  // Set takes the pointer in screen coordinates, so the dialog's own position is added to the
  // item's y of 20.
  const int top = dialog->GetY() + 20;
  // Line 0 answers true even when it was selected already.
  EXPECT_TRUE(list->Set(dialog->Items(), false, 0, top + 1));
  EXPECT_TRUE(list->Set(dialog->Items(), false, 0, top + lh + 1));
  EXPECT_EQ(1, list->GetListBoxIndex());
  EXPECT_EQ(u"one", list->GetListBoxSelectedText());
  // The same line again: no change.
  EXPECT_FALSE(list->Set(dialog->Items(), false, 0, top + lh + 1));
  // Below the last entry: nothing.
  EXPECT_FALSE(list->Set(dialog->Items(), false, 0, top + 5 * lh));
  EXPECT_EQ(1, list->GetListBoxIndex());
  // Each selection was reported at once.
  EXPECT_EQ(3u, listener.log.size());

  // An index past the three entries is ignored rather than moved to the nearest valid one.
  list->SetListBoxIndex(7);
  EXPECT_EQ(1, list->GetListBoxIndex());
  // New entries put the selection back to 0. The old index 1 would lie beyond the single entry.
  list->SetListBoxEntries({u"only"});
  EXPECT_EQ(0, list->GetListBoxIndex());
  // An item that is no list box answers -1, which cannot be mistaken for a valid line.
  EXPECT_EQ(-1, dialog->AddText(u"t", 0, 0)->GetListBoxIndex());
}

// Scrolled down as far as it goes, a list shows its last entry on its
// bottom line; scrolled up, its first on the top line.
TEST_F(ItemTest, AListBoxScrollsNoFurtherThanItsLastEntryOnTheBottomLine) {
  const int lh = font->TextDim(u"L").GetH();
  ASSERT_GT(lh, 0);
  DialogItem* list = dialog->AddListBox({u"zero", u"one", u"two", u"three", u"four"}, 0, 10, 20,
                                        120, 2 * lh, 12, font.get(), Color(), Color(), Color(), 16);
  ASSERT_NE(nullptr, list);
  ASSERT_EQ(2, list->GetListBoxNumLines());
  const int top = dialog->GetY() + 20;
  // Five steps are more than there is room for. The limit is entries less visible lines, 5 - 2 =
  // 3.
  for (int i = 0; i < 5; ++i) list->ListBoxScrollDown();
  EXPECT_EQ(3, list->GetListBoxScrollPos());
  // The pointer is on the second visible line, so the selected entry is the scroll position 3 plus
  // 1, index 4.
  EXPECT_TRUE(list->Set(dialog->Items(), false, 0, top + lh + 1));
  EXPECT_EQ(u"four", list->GetListBoxSelectedText()) << "the bottom line";
  for (int i = 0; i < 5; ++i) list->ListBoxScrollUp();
  EXPECT_EQ(0, list->GetListBoxScrollPos());
  EXPECT_TRUE(list->Set(dialog->Items(), false, 0, top + 1));
  EXPECT_EQ(u"zero", list->GetListBoxSelectedText()) << "the top line";
}

TEST_F(ItemTest, AListBoxWithoutLineHeightNeverDividesByIt) {
  // Made without a font: its line height stays 0.
  DialogItem list(dialog, kItemListBox, 0, 0, 1, 1, 100, 50, Color(), 0, false);
  // The entries belong to the dialog, not to the item, so a list box built by hand still finds
  // them there.
  dialog->GetListBoxEntries() = {u"a", u"b"};
  EXPECT_EQ(0, list.GetListBoxNumLines());
  // With a height of 0 no line can be worked out from the pointer, so the press selects nothing.
  EXPECT_FALSE(list.Set(dialog->Items(), false, 0, dialog->GetY() + 10));
  list.ListBoxScrollDown();
  list.SetListBoxScrollPos(5);
  // No visible lines means that nothing is taken off the limit: 2 entries - 0 lines = 2, and the
  // requested 5 is brought down to that.
  EXPECT_EQ(2, list.GetListBoxScrollPos());
}

// --- hit tests ----------------------------------------------------------------------------------

TEST_F(ItemTest, ContainsUsesEachKindsAreaWithInclusiveBounds) {
  // Contains expects screen coordinates, so the dialog's corner is added to each item position in
  // the table.
  const int X = dialog->GetX();
  const int Y = dialog->GetY();
  DialogItem* button = Button(10, 10, 1);
  DialogItem* text = dialog->AddText(u"Label", 10, 100);
  DialogItem* list = dialog->AddListBox({u"a"}, 0, 200, 10, 100, 50, 3, font.get(), Color(),
                                        Color(), Color(), 16);
  DialogItem* check = dialog->AddCheckBox(u"Tick", 10, 150, 4, false, 8, Color(), font.get(),
                                          false, Strip(4, 1, 12, 12, {Color(3, 3, 3)}), 0);
  struct Case {
    const char* name;
    DialogItem* item;
    int x, y;
    bool hit;
  };
  // A check box can be clicked on its label too: the 12-pixel box, the gap of 8 and the measured
  // text make up its width. For the list box the 16-pixel button column is left out, so 100 - 16 =
  // 84 is the last hit.
  const int checkW = 12 + TextW(u"Tick") + 8;
  const std::vector<Case> cases = {
      {"button corner", button, X + 10, Y + 10, true},
      {"button far corner", button, X + 50, Y + 30, true},
      {"right of the button", button, X + 51, Y + 10, false},
      {"static text", text, X + 12, Y + 102, false},
      {"list box left part", list, X + 200 + 84, Y + 20, true},
      {"list box button column", list, X + 200 + 85, Y + 20, false},
      {"check box label end", check, X + 10 + checkW, Y + 155, true},
      {"past the check box label", check, X + 11 + checkW, Y + 155, false},
  };
  for (const Case& c : cases) EXPECT_EQ(c.hit, c.item->Contains(c.x, c.y)) << c.name;
  // The hot rectangle is counted from the item's corner and replaces the frame as the hit area.
  // Its far edge is exclusive, unlike the frame's: with the button at 10, a width of 5 covers 10
  // to 14, and 15 misses.
  button->SetHotRect(0, 0, 5, 5);
  EXPECT_TRUE(button->Contains(X + 14, Y + 14));
  EXPECT_FALSE(button->Contains(X + 15, Y + 10));
  button->ClearHotRect();
  EXPECT_TRUE(button->Contains(X + 15, Y + 10));
}

TEST_F(ItemTest, EachItemIsDrawnWhereItsScreenRectangleIsAndTakesClicksThereAtAnyScale) {
  const Color back(40, 60, 90), green(0, 160, 0), blue(0, 0, 200), white(255, 255, 255);
  const Color track(220, 120, 0), thumb(240, 240, 240), line(255, 255, 0);
  dialog->SetBackImage(Solid(16, 16, back));
  DialogItem* button = dialog->AddButton(Strip(4, 1, 60, 20, {green}), 20, 20, 1, 0);
  DialogItem* custom = dialog->AddCustomButton(Strip(3, 1, 40, 20, {blue}), 100, 20, 2, 3, 0);
  // The input and the list box are left empty so that no text covers the background colour at
  // their centres, where the pixel is read.
  DialogItem* input = dialog->AddTextInput(u"", 20, 60, 120, 24, 3, font.get(), Color(0, 0, 0),
                                           white, 8, true, 0);
  DialogItem* list = dialog->AddListBox({}, 0, 160, 60, 100, 60, 4, font.get(), white,
                                        Color(20, 20, 20), Color(120, 0, 120), 16);
  // At value 50 the thumb lies over the middle of the track: (120 - 12) * 50 / 100 + 6 = 60, half
  // of 120. That is why the table expects the thumb's colour at the centre.
  DialogItem* slider = dialog->AddSlider(Solid(120, 12, track), Solid(120, 12, track),
                                         Solid(12, 12, thumb), 50, true, 0, 20, 140, 5);
  DialogItem* rule = dialog->AddLine(20, 170, 200, 6, line, 0);
  for (DialogItem* item : {button, custom, input, list, slider, rule}) ASSERT_NE(nullptr, item);
  struct Case {
    const char* name;
    DialogItem* item;
    Color drawn;  // at the centre of its screen rectangle
  };
  const Case cases[] = {
      {"a button", button, green},       {"a custom button", custom, blue},
      {"an input box", input, white},    {"a list box", list, Color(20, 20, 20)},
      {"a slider's thumb", slider, thumb}, {"a line", rule, line},
  };
  slider->SetIndent(0);
  dialog->Show(0, 0, 100, 80);
  // At full size the rectangle is the dialog's place plus the item's.
  EXPECT_EQ(100 + 100, custom->GetScreenRect().GetX());
  EXPECT_EQ(80 + 20, custom->GetScreenRect().GetY());
  for (float scale : {1.0f, 0.5f}) {
    // The order matters: the new scale needs a repaint and a rendered frame before Screen shows
    // it. Otherwise the pixels would still be those of the previous scale.
    dialog->SetScale(scale, 0.0f);
    dialog->Repaint();
    Frame();
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " at scale " + std::to_string(scale));
      const Fr::Rectangle r = c.item->GetScreenRect();
      // Sizes are cut to whole pixels after scaling; the 60-pixel button is 30 wide at half size.
      EXPECT_EQ(static_cast<int>(c.item->GetRect().GetW() * scale), r.GetW());
      const int cx = r.GetX() + r.GetW() / 2, cy = r.GetY() + r.GetH() / 2;
      EXPECT_EQ(Rgb(c.drawn), Rgb(Screen(cx, cy)));
      if (c.item == rule) continue;  // lines take no clicks
      EXPECT_TRUE(c.item->Contains(cx, cy));
      // The misses are taken two pixels outside, clear of the inclusive edges checked in the
      // previous test.
      EXPECT_FALSE(c.item->Contains(r.GetX() - 2, cy));
      EXPECT_FALSE(c.item->Contains(cx, r.GetBottom() + 2));
    }
  }
}

// --- highlight -----------------------------------------------------------------------------------

TEST_F(ItemTest, HighlightIsRefusedInSpecialModeUnlessForced) {
  DialogItem* button = Button(10, 10, 1);
  // The first argument is the wanted highlight, the second forces it. The result tells whether the
  // highlight changed, so repeating the call gives false.
  EXPECT_TRUE(button->SwapImages(true, false));
  EXPECT_FALSE(button->SwapImages(true, false));  // no change
  button->SetSpecialMode(true);
  EXPECT_FALSE(button->SwapImages(false, false));
  // The refused call must leave the highlight as it was, not merely answer false.
  EXPECT_TRUE(button->GetHighlighted());
  EXPECT_TRUE(button->SwapImages(false, true));
  EXPECT_FALSE(button->GetHighlighted());
}

// --- tooltips ----------------------------------------------------------------------------------

TEST_F(ItemTest, TooltipIsMadeOnFirstHoverInTheDialogsCastAndHiddenAndFreed) {
  const std::string path = (TestHome() / "itemtip.cfg").string();
  FILE* f = std::fopen(path.c_str(), "w");
  ASSERT_NE(nullptr, f);
  std::fputs("[font]\nfont=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf\nfontsize=12\n"
             "[bodytext]\na=Press me\n", f);
  // Closed before the button reads the file, since buffered text may not have reached it until
  // then.
  std::fclose(f);
  DialogItem* button = Button(10, 10, 1);
  button->ShowTooltip(50, 60);  // no configuration: nothing
  EXPECT_EQ(nullptr, button->GetTooltip());
  // Only the configuration is set here. The tooltip itself is not made until ShowTooltip runs with
  // a configuration present.
  button->SetTooltipCfg(wstr::FromUtf8(path));
  ASSERT_NE(nullptr, button->GetTooltipCfg());
  button->ShowTooltip(50, 60);
  CastMember* tip = button->GetTooltip();
  ASSERT_NE(nullptr, tip);
  EXPECT_TRUE(cast->Contains(tip));
  EXPECT_EQ(1, tip->GetPriority());
  button->HideTooltip();
  EXPECT_FALSE(tip->IsVisible());
  button->ShowTooltip(70, 80);
  // Hiding keeps the cast member, so the second hover shows the same object again instead of
  // building another one.
  EXPECT_EQ(tip, button->GetTooltip());
  EXPECT_TRUE(tip->IsVisible());
  button->FreeTooltip(true);
  EXPECT_EQ(nullptr, button->GetTooltipCfg());
  // tip serves here only as an address to look up. After FreeTooltip it must not be read through.
  EXPECT_FALSE(cast->Contains(tip));
  cast->EndAnimationCycle();
}

// --- pinning -------------------------------------------------------------------------------------

TEST_F(ItemTest, PinAdjustCentresThenRoundsThenPins) {
  // Odd sizes on purpose for the centring: (203 - 40) / 2 gives 81 and (101 - 20) / 2 gives 40,
  // both cut to whole pixels.
  dialog->CreateCanvas(203, 101);
  struct Case {
    const char* name;
    // The pin is a set of bits. From the rows: 0x01 left, 0x02 right, 0x04 top, 0x08 bottom, 0x10
    // and 0x20 centring across and down, 0x40 rounding. 0x70 is therefore centring both ways plus
    // rounding.
    int pin;
    bool noMargins;
    int x, y;  // expected
  };
  // Margins: left 7, right 3, top 5, bottom 4, extra top 2, extra bottom 6; frame 40 x 20.
  const std::vector<Case> cases = {
      {"centred", 0x30, false, 81, 40},
      {"centred then rounded", 0x70, false, 80, 40},
      {"rounding alone", 0x40, false, 10, 10},
      {"left", 0x01, false, 7, 13},
      {"left without margins", 0x01, true, 0, 13},
      {"right", 0x02, false, 203 - 40 - 3, 13},
      {"right without margins", 0x02, true, 203 - 40, 13},
      {"top", 0x04, false, 12, 7},
      {"top without margins", 0x04, true, 12, 0},
      {"bottom", 0x08, false, 12, 101 - 20 - 10},
      {"bottom without margins", 0x08, true, 12, 101 - 20},
      {"pinning wins over centring", 0x11, false, 7, 13},
      {"rounding comes before pinning", 0x42, false, 203 - 40 - 3, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts at 12,13, so an axis that no bit touches must still show 12 or 13 afterwards.
    DialogItem* button = Button(12, 13, 1);
    button->SetPin(c.pin);
    // Drops the plain and the extra margins together: the top pin gives 5 + 2 = 7 with them and 0
    // without, the bottom pin keeps 4 + 6 = 10 free or nothing.
    button->SetNoMargins(c.noMargins);
    // Each step works on the result of the one before. With 0x70 x goes from 12 to 81 by centring
    // and then to 80 by rounding; a pin on the same axis replaces the centred value, so 0x11 ends
    // at the left margin 7.
    button->PinAdjust(7, 3, 5, 4, 2, 6);
    EXPECT_EQ(c.x, button->GetX());
    EXPECT_EQ(c.y, button->GetY());
    dialog->RemoveElementFromItems(button);
  }
}
