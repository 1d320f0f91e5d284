// Tests of the resizable dialog: sizes rounded to tiles, margins, text wrapping and cutting, the tiled box, pins, combining, formatted text and its animations.
#include "framework/dialogs/CastMemberDialogResizable.h"

#include <filesystem>
#include <fstream>

#include "DialogTestEnv.h"
#include "framework/core/Debug.h"
#include "framework/core/File.h"
#include "framework/dialogs/ImageControls.h"
#include "framework/dialogs/LabelControls.h"

namespace {

// The dialog with what it worked out open to the tests.
class Probe : public CastMemberDialogResizable {
 public:
  explicit Probe(Cast* cast) : CastMemberDialogResizable(nullptr, cast, 30, nullptr, nullptr) {}
  // The call is noted before the base class does the real layout, so firstYs shows both how often
  // the dialog asked for a layout and where the button area was to start, without changing the
  // result.
  int RepositionControls(int firstY, int width) override {
    firstYs.push_back(firstY);
    return CastMemberDialogResizable::RepositionControls(firstY, width);
  }
  std::vector<int> Margins() const {
    return {marginLeft_, marginRight_, marginTop_, marginBottom_};
  }
  std::vector<int> firstYs;
};

// The process log in a private folder while the object lives.
class LogCapture {
 public:
  // A new serial number gives each capture its own folder and app name, so a test never reads
  // lines from an earlier capture. The File settings are reset first and then set again, and user_
  // has to be spelled from the same vendor and app name, because Text() looks for debug.txt there.
  LogCapture() {
    folder_ = TestHome() / ("log-" + std::to_string(++serial_));
    std::filesystem::create_directories(folder_);
    File::ResetForTesting();
    File::SetProgramFolder(wstr::FromUtf8(folder_.string()));
    const std::string app = "resizable-" + std::to_string(serial_);
    File::SetAppNameForTesting(wstr::FromUtf8(app));
    File::SetVendor(u"Tarvel");
    user_ = TestHome() / "data" / "Tarvel" / app;
    Debug::AllowDebugDotText(true);
    Debug opener(u"opener");
  }
  // The debug file is closed while the File settings still point at the private folder; only then
  // are they reset for the next test.
  ~LogCapture() {
    Debug::CloseDebugFile();
    Debug::AllowDebugDotText(false);
    File::ResetForTesting();
  }
  // Flushes first, so lines still held in memory are found too. It returns the whole log since the
  // capture began, not just what is new since the last call; a file that cannot be opened gives an
  // empty string.
  std::string Text() {
    Debug::DebugFlush();
    std::ifstream in(user_ / "debug.txt", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

 private:
  static inline int serial_ = 0;
  std::filesystem::path folder_;
  std::filesystem::path user_;
};

// The nine tiles of the test sheet: tile (c, r) is red 40 * c + 20, green
// 40 * r + 20.
Color TileColor(int c, int r) {
  // Columns and rows 0 to 2 give 20, 60 and 100, so tile (2, 1) is (100, 60, 90). The nine colours
  // all differ from each other and from the fill colour in Box(), so a single pixel tells which
  // tile was drawn.
  return Color(static_cast<uint8_t>(40 * c + 20), static_cast<uint8_t>(40 * r + 20), 90);
}

class ResizableTest : public DialogTest {
 protected:
  // Leaves a minimal dialog in the file: one background with 16-pixel tiles, no header or footer,
  // and the text "0", which the dialog takes as no text. Tests write further keys over this before
  // they call Build().
  void SetUp() override {
    DialogTest::SetUp();
    app.firstFont = font.get();
    file = MemoryConfig();
    std::vector<Color> nine;
    // Rows are the outer loop, so tile (c, r) lands at index 3 * r + c, the order in which the
    // sheet's cells are given.
    for (int r = 0; r < 3; ++r) {
      for (int c = 0; c < 3; ++c) nine.push_back(TileColor(c, r));
    }
    tiles16 = SheetFile("tiles16.png", 3, 3, 16, 16, nine);
    Keys(u"dialog", {{u"controls", u"list"}, {u"text", u"0"}});
    Keys(u"list", {{u"0", u"bg"}});
    Box(16, 0, 0);
  }
  void TearDown() override {
    file.reset();
    DialogTest::TearDown();
  }
  // Writes key by key and clears nothing, so keys of the section that are not named keep their
  // value. Tests rely on this to change one setting at a time.
  void Keys(const WString& section, const std::vector<std::pair<WString, WString>>& keys) {
    for (const auto& kv : keys) file->Write(section, kv.first, kv.second);
  }
  // The background control "bg": tiles of the given size (16: the nine
  // coloured tiles; other sizes one plain tile) with a header and a footer.
  void Box(int tile, int header, int footer) {
    // The cell counts further down must fit the picture chosen here: 3 by 3 for the coloured
    // sheet, 1 by 1 for a plain tile. The plain file carries its size in its name, so sizes do not
    // overwrite each other.
    const WString picture = tile == 16 ? tiles16
                                       : SheetFile("tile" + std::to_string(tile) + ".png", 1, 1,
                                                   tile, tile, {Color(60, 60, 60)});
    const WString cells = tile == 16 ? u"3" : u"1";
    Keys(u"bg", {{u"type", u"background"},
                 {u"img", picture},
                 {u"tilecols", cells},
                 {u"tilerows", cells},
                 {u"headerheight", Format(u"%d", header)},
                 {u"footerheight", Format(u"%d", footer)},
                 {u"fillcolor", u"254,0,254,255"}});
  }
  // A failed Init is reported but the pointer is still returned, so tests that expect a refusal
  // make their own Probe instead. The dialog is not deleted here; a test that needs it gone before
  // its end calls Release() and runs a frame.
  Probe* Build(const WString& section = u"dialog") {
    auto* dialog = new Probe(cast);
    EXPECT_TRUE(dialog->Init(file.get(), section));
    return dialog;
  }
  // The box picture's pixel.
  static std::string BoxAt(Probe* dialog, int x, int y) {
    // Coordinates count from the box picture's own corner, not from the screen, so this works on a
    // dialog that was never shown.
    return Rgb(dialog->GetBoxImage()->GetCanvas()->GetPixel(x, y));
  }
  WString ButtonFile(int w, int h) {
    // Four cells in one row, each of size w by h. The size is part of the file name, so buttons of
    // different sizes can be used in one test.
    return SheetFile("button" + std::to_string(w) + "x" + std::to_string(h) + ".png", 4, 1, w, h,
                     {Color(0, 120, 0), Color(0, 80, 0), Color(0, 200, 0), Color(90, 90, 90)});
  }

  std::unique_ptr<ConfigFile> file;
  WString tiles16;
};

// The width is rounded up to whole tiles, the height only in the part under the header. With
// 16-pixel tiles and a header of 20, 150 becomes 160, and 70 leaves 50, which takes four tiles: 64
// + 20 = 84. With 12-pixel tiles and a header of 5, 6 leaves 1, one tile: 12 + 5 = 17. A size that
// already fits, 160 by 80, does not grow.
TEST_F(ResizableTest, TheSizeIsRoundedUpToWholeTilesBelowTheHeader) {
  struct Case {
    int tile, header;
    const char16_t* minSize;
    int W, H;
  } const cases[] = {
      {16, 0, u"150,70", 160, 80}, {16, 20, u"150,70", 160, 84}, {16, 0, u"160,80", 160, 80},
      {10, 1, u"100,40", 100, 41}, {12, 5, u"25,6", 36, 17},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.minSize);
    Box(c.tile, c.header, 0);
    Keys(u"dialog", {{u"margin", u"0"}, {u"minsize", c.minSize}});
    Probe* dialog = Build();
    EXPECT_EQ(c.W, dialog->GetW());
    EXPECT_EQ(c.H, dialog->GetH());
    ASSERT_NE(nullptr, dialog->GetBoxImage());
    EXPECT_EQ(c.W, dialog->GetBoxImage()->GetW());
    EXPECT_EQ(c.H, dialog->GetBoxImage()->GetH());
  }
}

// Each axis is decided separately: -1 centres it on the 800 by 600 screen, another value is used
// as it stands. A 160 by 80 dialog is centred at x = 320 and y = 260.
TEST_F(ResizableTest, PosCentresOnTheAxesThatAreMinusOne) {
  Keys(u"dialog", {{u"minsize", u"160,80"}, {u"margin", u"0"}});
  struct Case {
    const char16_t* pos;
    int x, y;
  } const cases[] = {
      {u"-1,-1", (800 - 160) / 2, (600 - 80) / 2},
      {u"-1,50", 320, 50},
      {u"30,-1", 30, 260},
      {u"30,40", 30, 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pos);
    // Only pos is set in this section; the minimum size and margin still come from "dialog", so
    // the size is the same in all four cases.
    Keys(u"own", {{u"controls", u"list"}, {u"text", u"0"}, {u"pos", c.pos}});
    Probe* dialog = Build(u"own");
    EXPECT_EQ(c.x, dialog->GetX());
    EXPECT_EQ(c.y, dialog->GetY());
  }
}

// The "dialog" section is read before the dialog's own. The general margin is settled by that
// first reading, 20 if it has none, while a key for one side counts from either section. In the
// last case 30 is the base, marginleft 5 comes from "dialog" and margintop 7 from "own", giving 5,
// 30, 7, 30.
TEST_F(ResizableTest, SideMarginsTakeTheFirstMarginReadAndTheSideKeysOverride) {
  struct Case {
    const char* name;
    std::vector<std::pair<WString, WString>> dialogKeys, ownKeys;
    std::vector<int> margins;  // left, right, top, bottom
  } const cases[] = {
      {"defaults", {}, {}, {20, 20, 20, 20}},
      {"dialog margin wins", {{u"margin", u"30"}}, {{u"margin", u"10"}}, {30, 30, 30, 30}},
      {"own margin comes too late", {}, {{u"margin", u"10"}}, {20, 20, 20, 20}},
      {"sides",
       {{u"margin", u"30"}, {u"marginleft", u"5"}},
       {{u"margintop", u"7"}},
       {5, 30, 7, 30}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new file for each case, as margin keys written for one case would otherwise still be there
    // in the next. The list and background have to be written again with it.
    file = MemoryConfig();
    Keys(u"list", {{u"0", u"bg"}});
    Box(16, 0, 0);
    Keys(u"dialog", {{u"controls", u"list"}, {u"text", u"0"}});
    Keys(u"dialog", c.dialogKeys);
    Keys(u"own", {{u"controls", u"list"}, {u"text", u"0"}});
    Keys(u"own", c.ownKeys);
    EXPECT_EQ(c.margins, Build(u"own")->Margins());
  }
  // A section named "dialog" is the only one read: its margin sets all sides.
  file = MemoryConfig();
  Keys(u"list", {{u"0", u"bg"}});
  Box(16, 0, 0);
  Keys(u"dialog", {{u"controls", u"list"}, {u"text", u"0"}, {u"margin", u"12"}});
  EXPECT_EQ((std::vector<int>{12, 12, 12, 12}), Build(u"dialog")->Margins());
}

TEST_F(ResizableTest, LinesBreakAfterTheWordThatPassesTheShortestFullLine) {
  const WString word = u"abcde";
  // The limit is measured with the test's font rather than given in pixels, so the breaks fall
  // after the same words whatever the glyph widths are.
  const int three = TextW(word + u" " + word + u" " + word);
  Keys(u"dialog", {{u"text", u"abcde abcde abcde abcde abcde abcde abcde abcde abcde abcde@x"},
                   {u"shortestfullline", Format(u"%d", three)},
                   {u"justify", u"1"}});
  Probe* dialog = Build();
  // Three words are not wider than the line, four are: a break after every
  // fourth word; "@" is a break of its own.
  EXPECT_EQ(u"abcde abcde abcde abcde\nabcde abcde abcde abcde\nabcde abcde\nx", dialog->GetText());
  ASSERT_EQ(4, dialog->GetTextItemCount());
  DialogItem* first = dialog->GetTextItem(0);
  DialogItem* second = dialog->GetTextItem(1);
  EXPECT_EQ(u"abcde abcde abcde abcde", first->GetText());
  EXPECT_EQ(first->GetY() + font->TextDim(first->GetText()).GetH(), second->GetY());
  // The slack is what rounding to tiles adds beyond the text and the two margins of 20, plus one.
  // For example, a text 150 wide in a dialog 192 wide gives 192 - 190 + 1 = 3, and the line starts
  // at 20 + 1 = 21.
  const int rounding = dialog->GetW() - (dialog->GetTextWidth() + 40) + 1;
  EXPECT_EQ(20 + rounding / 2, first->GetX()) << "left margin + half the horizontal rounding";
  std::string ends;
  for (int i = 0; i < 4; ++i) ends += dialog->EndsParagraph(dialog->GetTextItem(i)) ? "1" : "0";
  EXPECT_EQ("0011", ends) << "the lines that end a paragraph (at \"@\" or the text's end)";
  // Valid indexes run from 0 to the item count less one; one past the end and a negative index
  // both give null rather than a neighbouring item.
  EXPECT_EQ(nullptr, dialog->GetTextItem(4));
  EXPECT_EQ(nullptr, dialog->GetTextItem(-1));
  EXPECT_EQ(font->TextDim(dialog->GetText()).GetW(), dialog->GetTextWidth());
}

// A full line of 10 pixels is shorter than any of the words, so each of the 12 words gets its own
// line. The text is cut only after the break that passes the limit of 10, so 11 lines stay,
// "wordnumber10" is the last, and "wordnumber11" is dropped.
TEST_F(ResizableTest, ATextPastMaxlinesIsCutAfterTheBreakThatPassesItAndLogged) {
  WString text;
  for (int i = 0; i < 12; ++i) text += Format(u"%swordnumber%d", i ? u" " : u"", i);
  Keys(u"dialog", {{u"text", text}, {u"shortestfullline", u"10"}, {u"maxlines", u"10"}});
  LogCapture log;
  auto* quiet = new Probe(cast);
  // Logging is switched before Init because the text is cut, and the message written, during Init.
  // The quiet dialog has to come first: both write to one log, and the missing message could not
  // be checked after the loud one had run.
  quiet->DebugOff();
  ASSERT_TRUE(quiet->Init(file.get(), u"dialog"));
  EXPECT_EQ(11, quiet->GetTextItemCount()) << "maxlines + 1 lines stay";
  EXPECT_EQ(u"wordnumber10", quiet->GetTextItem(10)->GetText());
  EXPECT_EQ(std::string::npos, log.Text().find("exceeded space"));

  auto* loud = new Probe(cast);
  loud->SetLogLevel(LogDetail);
  ASSERT_TRUE(loud->Init(file.get(), u"dialog"));
  EXPECT_EQ(11, loud->GetTextItemCount());
  EXPECT_NE(std::string::npos,
            log.Text().find("Text in CastMemberDialogResizable exceeded space to provided"));
}

TEST_F(ResizableTest, TheButtonAreaStartsBelowTheTextOrAtTheTopMarginWithoutText) {
  Box(16, 6, 0);
  Keys(u"dialog", {{u"margintop", u"10"}});
  Probe* none = Build();
  EXPECT_EQ(0, none->GetTextItemCount()) << "text \"0\"";
  // Comparing the whole list also checks that Init lays out the controls exactly once. Here it is
  // 10 + 6 = 16.
  EXPECT_EQ((std::vector<int>{16}), none->firstYs) << "top margin + header";

  Keys(u"own", {{u"controls", u"list"}, {u"text", u"Hi"}, {u"buttonspacebetween", u"5"}});
  Probe* some = Build(u"own");
  ASSERT_EQ(1, some->GetTextItemCount());
  // With text, the start moves down by the button spacing of 5 and the height of the one line. The
  // top margin of 10 is still taken from "dialog".
  EXPECT_EQ((std::vector<int>{16 + 5 + font->TextDim(u"Hi").GetH()}), some->firstYs);
}

// In a row the widths add up and the tallest button sets the height: 20 + 30 + 40 + 20 = 110 by
// 60. In a column the widest button sets the width, 80, and the heights add up with a gap of 8: 20
// + 20 + 8 + 10 + 20 = 78. Orientation "2" is the row, "1" the column.
TEST_F(ResizableTest, ButtonAreaControlsSetTheSizeInARowOrAColumnAndPinsPlaceThem) {
  Box(1, 0, 0);  // one-pixel tiles: no rounding
  Keys(u"list", {{u"1", u"wide"}, {u"2", u"tall"}, {u"3", u"placed"}, {u"4", u"name"}});
  Keys(u"wide",
       {{u"type", u"button"}, {u"img", ButtonFile(30, 20)}, {u"id", u"1"}, {u"pin", u"10"}});
  Keys(u"tall", {{u"type", u"button"}, {u"img", ButtonFile(40, 10)}, {u"id", u"2"}});
  // A button with a position of its own and a label take no part.
  Keys(u"placed",
       {{u"type", u"button"}, {u"img", ButtonFile(40, 10)}, {u"id", u"3"}, {u"pos", u"0,0"}});
  Keys(u"name", {{u"type", u"label"}, {u"str", u"name"}, {u"font", kFontFile}});
  struct Case {
    const char16_t* orientation;
    int W, H;
  } const cases[] = {
      {u"2", 20 + 30 + 40 + 20, 20 + 20 + 20},
      {u"1", 20 + 40 + 20, 20 + 20 + 8 + 10 + 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(wstr::ToUtf8(c.orientation));
    // The smallest possible minimum size leaves the result to the buttons and margins alone.
    Keys(u"dialog", {{u"orientation", c.orientation}, {u"minsize", u"1,1"}});
    Probe* dialog = Build();
    EXPECT_EQ(c.W, dialog->GetW());
    EXPECT_EQ(c.H, dialog->GetH());
    // Pin 10: right and bottom, inside the margins.
    DialogItem* wide = dialog->GetItemByID(1);
    ASSERT_NE(nullptr, wide);
    // In the row this is 110 - 30 - 20 = 60 with y = 20; in the column it is 30 with y = 38. The
    // pin can be worked out only once the size of the dialog is known.
    EXPECT_EQ(c.W - 30 - 20, wide->GetX());
    EXPECT_EQ(c.H - 20 - 20, wide->GetY());
    EXPECT_EQ(-1, dialog->GetItemByID(2)->GetX()) << "left for a subclass to place";
  }
}

TEST_F(ResizableTest, TheBoxIsTiledWithCornersEdgesAndCentreAndLeavesHeaderAndFooterClear) {
  struct Case {
    int header, footer;
  } const cases[] = {{8, 0}, {8, 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.footer);
    Box(16, c.header, c.footer);
    Keys(u"dialog", {{u"margin", u"0"}, {u"minsize", u"64,56"}});
    Probe* dialog = Build();
    ASSERT_EQ(64, dialog->GetW());
    ASSERT_EQ(56, dialog->GetH());
    const int top = c.header;               // the top row of tiles
    // The bottom row is placed from the lower edge, not by counting down from the top. With a
    // footer of 6 it starts at 56 - 16 - 6 = 34, while the middle row covers 24 to 39, so the two
    // overlap. The spots below keep clear of that overlap.
    const int bottom = 56 - 16 - c.footer;  // the bottom row
    const std::string fill = "254,0,254";
    // x and y are pixels in the box, c and r the tile expected there. The box is four tiles wide,
    // so x = 20 and x = 40 lie in two different tiles that both use the sheet's middle column.
    struct Spot {
      int x, y, c, r;
    } const spots[] = {
        {1, top + 1, 0, 0},     {20, top + 1, 1, 0},     {62, top + 1, 2, 0},
        {1, top + 17, 0, 1},    {40, top + 17, 1, 1},    {62, top + 17, 2, 1},
        {1, bottom + 14, 0, 2}, {40, bottom + 14, 1, 2}, {62, bottom + 14, 2, 2},
    };
    for (const Spot& s : spots) {
      EXPECT_EQ(Rgb(TileColor(s.c, s.r)), BoxAt(dialog, s.x, s.y)) << s.x << "," << s.y;
    }
    EXPECT_EQ(fill, BoxAt(dialog, 30, c.header - 1)) << "the header band";
    for (int y = 56 - c.footer; y < 56; ++y) {
      EXPECT_EQ(fill, BoxAt(dialog, 30, y)) << "the footer band, row " << y;
    }
    // The band shows through: the dialog's colour key is the fill colour.
    ASSERT_NE(nullptr, dialog->GetTransparentColor());
    EXPECT_EQ(fill, Rgb(*dialog->GetTransparentColor()));
  }
}

TEST_F(ResizableTest, AShownDialogPutsItsBoxOnTheScreenWithTheHeaderBandSeeThrough) {
  Box(16, 8, 0);
  Keys(u"dialog", {{u"margin", u"0"}, {u"minsize", u"64,56"}, {u"pos", u"100,50"}});
  Probe* dialog = Build();
  dialog->Show(0, 0, -1, -1, false, 0);
  Frames(100);
  EXPECT_EQ(100, dialog->GetX()) << "the configured place is kept";
  // Screen points are the dialog's place plus a point in the box. This one is box pixel (1, 9),
  // just under the header of 8; the next, (40, 30), is in the middle row, and (30, 2) lies in the
  // header band.
  EXPECT_EQ(Rgb(TileColor(0, 0)), Rgb(Screen(101, 50 + 9)));
  EXPECT_EQ(Rgb(TileColor(1, 1)), Rgb(Screen(140, 50 + 30)));
  EXPECT_EQ("0,0,0", Rgb(Screen(130, 52))) << "the screen behind the header band";
}

TEST_F(ResizableTest, WithoutABackgroundPictureInitRefusesWithALogLine) {
  LogCapture log;
  Keys(u"list", {{u"0", u"nothing"}});
  Keys(u"nothing", {{u"type", u"background"}, {u"img", u"no-such-tiles.png"}});
  auto* broken = new Probe(cast);
  EXPECT_FALSE(broken->Init(file.get(), u"dialog"));
  EXPECT_EQ(nullptr, broken->GetBoxImage());
  EXPECT_NE(std::string::npos, log.Text().find("no background control with a tile picture"));
  // Showing a dialog whose Init failed must do no harm: it is simply not attached.
  broken->Show(0, 0, -1, -1, false, 0);
  EXPECT_FALSE(broken->IsAttached()) << "nothing to show";

  Keys(u"list", {{u"0", u"label"}});
  Keys(u"label", {{u"type", u"label"}, {u"str", u"x"}, {u"font", kFontFile}});
  auto* bare = new Probe(cast);
  EXPECT_FALSE(bare->Init(file.get(), u"dialog")) << "no background control at all";
}

TEST_F(ResizableTest, TextCombinePaintsTheLinesIntoTheBoxAndDropsThem) {
  Keys(u"dialog",
       {{u"text", u"Hello"}, {u"fontcolor", u"255,255,255,255"}, {u"shadowdepth", u"0"}});
  Probe* lines = Build();
  ASSERT_EQ(1, lines->GetTextItemCount());
  DialogItem* line = lines->GetTextItem(0);
  const int x0 = line->GetX() + line->GetOffsetX();
  const int y0 = line->GetY() + 1;
  const Dimension size = font->TextDim(u"Hello");
  // Counts the pure white pixels where the line stands; the tiles have none, so white can only
  // come from glyphs. The same rectangle serves both dialogs, because text, font, margins and
  // colours are the same for them.
  auto whitePixels = [&](Probe* dialog) {
    int white = 0;
    for (int y = y0; y < y0 + size.GetH(); ++y) {
      for (int x = x0; x < x0 + size.GetW(); ++x) white += BoxAt(dialog, x, y) == "255,255,255";
    }
    return white;
  };
  EXPECT_EQ(0, whitePixels(lines)) << "the lines are items over the box";

  Keys(u"own", {{u"controls", u"list"}, {u"text", u"Hello"}, {u"textcombine", u"1"}});
  Probe* combined = Build(u"own");
  EXPECT_EQ(0, combined->GetTextItemCount());
  EXPECT_EQ(nullptr, combined->GetTextItem(0));
  EXPECT_GT(whitePixels(combined), 20) << "the text is in the box at the line's place";
}

TEST_F(ResizableTest, CombinedLabelsArePaintedOnceAndASharedControlIsNeverDeletedByTheDialog) {
  Keys(u"list", {{u"1", u"title"}});
  Keys(u"title", {{u"type", u"label"},
                  {u"str", u"Title"},
                  {u"font", kFontFile},
                  {u"pos", u"20,20"},
                  {u"col", u"255,255,255,255"},
                  {u"justify", u"1"},
                  {u"combine", u"1"}});
  Probe* own = Build();
  // A combined label leaves no item behind. If it did, the text would be drawn a second time over
  // the box.
  for (const auto& item : own->GetItems()) EXPECT_NE(u"Title", item->GetText());
  EXPECT_NE(nullptr, own->GetBackgroundControl()) << "the other controls stay";
  int white = 0;
  for (int y = 20; y < 40; ++y) {
    for (int x = 20; x < 60; ++x) white += BoxAt(own, x, y) == "255,255,255";
  }
  EXPECT_GT(white, 10) << "the label is in the box";

  // A reader's label, added to one dialog after another.
  ControlLabel shared;
  shared.Load(file.get(), u"title");
  ControlLabel kept;
  kept.Load(file.get(), u"title");
  kept.combine = false;
  // Several rounds show that a label can be used again: AddTo must make a new item each time,
  // which works only if the label forgot the old one when it was painted or when the dialog went.
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    auto* dialog = new Probe(cast);
    // The labels make their items and are registered before Init, since Init is where combined
    // labels are painted into the box.
    shared.AddTo(dialog);
    kept.AddTo(dialog);
    ASSERT_NE(nullptr, shared.GetItem());
    dialog->AddSharedControl(&shared);
    dialog->AddSharedControl(&kept);
    ASSERT_TRUE(dialog->Init(file.get(), u"dialog"));
    EXPECT_EQ(nullptr, shared.GetItem()) << "its item went into the box";
    EXPECT_NE(nullptr, kept.GetItem());
    dialog->Release();
    Frame();
    // The label outlives its item, so its pointer has to be cleared when the dialog goes, or the
    // next round would start with a pointer to a deleted item.
    EXPECT_EQ(nullptr, kept.GetItem()) << "its item went with the dialog";
    EXPECT_EQ(u"Title", shared.text);
  }
}

TEST_F(ResizableTest, HtmlTextGivesAHeadingAndStyledBodyLinesAndALink) {
  Font heading(kFontFile, 24);
  Keys(u"dialog", {{u"margin", u"10"}, {u"minsize", u"300,200"}, {u"shadowdepth", u"1"}});
  Box(16, 4, 0);
  Probe* dialog = Build();
  // The number of items before the call marks where the new ones begin, as they are appended to
  // the list.
  const size_t before = dialog->GetItems().size();
  dialog->SetHTMLText(u"<H>Rules</H><BR>Find <B>all</B> pets", u"More", Color(1, 2, 3),
                      FrPoint(0, 0), font.get(), &heading);
  std::vector<DialogItem*> added;
  for (auto it = std::next(dialog->GetItems().begin(), static_cast<long>(before));
       it != dialog->GetItems().end(); ++it)
    added.push_back(it->get());
  ASSERT_EQ(3u, added.size());
  EXPECT_EQ(u"Rules", added[0]->GetText());
  EXPECT_EQ(&heading, added[0]->GetFont());
  EXPECT_EQ(20, added[0]->GetX()) << "left margin + 10";
  EXPECT_EQ(4 + 10, added[0]->GetY()) << "header + top margin";
  EXPECT_EQ(u"all", added[1]->GetText()) << "the bold part is the line";
  EXPECT_EQ(font.get(), added[1]->GetFont());
  // Each line starts one line skip less 2 below the one before, using the font of the line above:
  // here the heading at 14.
  EXPECT_EQ(14 + heading.LineSkip() - 2, added[1]->GetY());
  EXPECT_EQ(1, added[1]->GetShadowDepth());
  EXPECT_EQ(kItemClickableText, added[2]->GetType());
  EXPECT_EQ(5, added[2]->GetID());
  EXPECT_EQ(added[1]->GetY() + font->LineSkip() - 2, added[2]->GetY());
  // The fonts belong to the caller and are used elsewhere, so a style left on them would change
  // how later text is measured and drawn.
  EXPECT_EQ(TTF_STYLE_NORMAL, font->GetStyle()) << "the fonts go back to normal";
  EXPECT_EQ(TTF_STYLE_NORMAL, heading.GetStyle());
  EXPECT_EQ(-1, dialog->GetPriority());
}

TEST_F(ResizableTest, AnimationsRunWithTheDialogsFramesAndStartAgainOnAPressOutside) {
  Keys(u"list", {{u"1", u"spin"}});
  Keys(u"spin",
       {{u"type", u"animation"},
        {u"img", SheetFile("spin.png", 4, 1, 8, 8,
                           {Color(1, 0, 0), Color(2, 0, 0), Color(3, 0, 0), Color(4, 0, 0)})},
        {u"frames", u"4"},
        {u"speed", u"100"},
        {u"pos", u"30,30"},
        {u"id", u"9"}});
  Keys(u"dialog", {{u"pos", u"100,100"}});
  Probe* dialog = Build();
  dialog->Show(0, 0, -1, -1, false, 0);
  DialogItem* spin = dialog->GetItemByID(9);
  ASSERT_NE(nullptr, spin);
  Frames(150);
  EXPECT_EQ(2, spin->GetColumn()) << "two steps in 150 ms";
  Frames(500);
  EXPECT_EQ(0, spin->GetColumn()) << "one pass, then it stops";
  // This wait tells a stopped animation from one that happened to be at column 0: at 100 ms a
  // step, four looping columns would not be back at 0 after 300 ms.
  Frames(300);
  EXPECT_EQ(0, spin->GetColumn());
  Click(5, 5);  // outside: the dialog blinks and its animations start again
  Frames(150);
  EXPECT_NE(0, spin->GetColumn());
}

TEST_F(ResizableTest, SetInactiveGreysTheFirstButtonWithThatId) {
  Keys(u"list", {{u"1", u"ok"}});
  Keys(u"ok",
       {{u"type", u"button"}, {u"img", ButtonFile(30, 20)}, {u"id", u"1"}, {u"pos", u"5,5"}});
  Probe* dialog = Build();
  DialogItem* ok = dialog->GetItemByID(1);
  ASSERT_NE(nullptr, ok);
  // An id that no button has is ignored, and the existing button keeps its state.
  dialog->SetInactive(7, true);
  EXPECT_FALSE(ok->GetInactive());
  dialog->SetInactive(1, true);
  EXPECT_TRUE(ok->GetInactive());
  dialog->SetInactive(1, false);
  EXPECT_FALSE(ok->GetInactive());
  EXPECT_TRUE(dialog->UsesTiles()) << "three by three tiles";
}

}  // namespace

namespace {

// Numbers that would give an impossible layout are replaced by usable ones and each is named in
// the log. The largest integers are there because adding a margin or a tile to them would overflow
// if they were used before being limited.
TEST_F(ResizableTest, NumbersFromTheDataAreKeptWithinTheScreenAndLogged) {
  Keys(u"list", {{u"1", u"ok"}, {u"2", u"cancel"}});
  Keys(u"ok", {{u"type", u"button"}, {u"img", ButtonFile(30, 20)}, {u"id", u"1"}, {u"pin", u"9"}});
  Keys(u"cancel", {{u"type", u"button"}, {u"img", ButtonFile(30, 20)}, {u"id", u"2"}});
  struct Case {
    const char* name;
    std::vector<std::pair<WString, WString>> keys;
    const char* logged;
  } const cases[] = {
      {"a negative margin", {{u"margin", u"-300"}}, "marginleft -300 is out of range, 0 is used"},
      {"a negative margin without a minimum size",
       {{u"margin", u"-300"}, {u"minsize", u"0,0"}},
       "margintop -300"},
      {"a margin wider than the screen", {{u"marginright", u"5000"}}, "marginright 5000"},
      {"a minimum size of the largest number",
       {{u"minsize", u"2147483647,2147483647"}},
       "minsize width 2147483647"},
      {"a negative minimum size", {{u"minsize", u"-2147483647,-1"}}, "minsize height -1"},
      {"the largest spacing", {{u"buttonspacebetween", u"2147483647"}, {u"orientation", u"1"}},
       "buttonspacebetween 2147483647"},
      {"the largest text offset",
       {{u"text", u"Hello"}, {u"textoffset", u"2147483647,-2147483647"}},
       "textoffset x 2147483647"},
      {"the largest line limit", {{u"text", u"Hello@world"}, {u"maxlines", u"2147483647"}},
       "maxlines 2147483647"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    // These keys go back to ordinary values before the case writes its own, as the file is shared
    // by all cases and a value set by one would otherwise reach the next.
    Keys(u"dialog", {{u"text", u"0"}, {u"margin", u"20"}, {u"minsize", u"100,40"},
                     {u"buttonspacebetween", u"8"}, {u"textoffset", u"0,0"},
                     {u"maxlines", u"10"}, {u"orientation", u"2"}});
    Keys(u"dialog", c.keys);
    Probe* dialog = Build();
    dialog->Show(0, 0, -1, -1, false, 0);
    Frames(50);
    EXPECT_GE(dialog->GetW(), 1);
    EXPECT_LE(dialog->GetW(), kW);
    EXPECT_GE(dialog->GetH(), 1);
    EXPECT_LE(dialog->GetH(), kH);
    // The same upper limit, half the screen's width, is checked for all four sides, top and bottom
    // included.
    for (int margin : dialog->Margins()) {
      EXPECT_GE(margin, 0);
      EXPECT_LE(margin, kW / 2);
    }
    EXPECT_NE(std::string::npos, log.Text().find(c.logged)) << log.Text();
    dialog->Release();
    Frame();
  }
  // A header or footer taller than the screen.
  for (const char16_t* band : {u"headerheight", u"footerheight"}) {
    LogCapture log;
    Keys(u"dialog", {{u"margin", u"20"}, {u"minsize", u"100,40"}});
    // Sets both bands back to 0, so that only the band under test is too tall.
    Box(16, 0, 0);
    Keys(u"bg", {{band, u"2147483647"}});
    Probe* dialog = Build();
    dialog->Show(0, 0, -1, -1, false, 0);
    Frames(50);
    EXPECT_LE(dialog->GetH(), kH) << wstr::ToUtf8(band);
    EXPECT_NE(std::string::npos, log.Text().find(wstr::ToUtf8(band) + " 2147483647")) << log.Text();
    dialog->Release();
    Frame();
  }
}

}  // namespace

namespace {

TEST_F(ResizableTest, AKeyedTileSheetFillsWithItsKeyColourAndShowsThroughWhereItIsKeyed) {
  const Color key(250, 0, 250);
  // Nine tiles of 16 x 16, each with a hole of the key colour in its middle;
  // the sheet's first pixel is the key colour too.
  const WString keyed = PictureFile(
      "keyed-tiles.png", 48, 48,
      [&](int x, int y) {
        // Position inside the tile. The hole covers 6 to 9 on both axes, so sheet pixel (23, 23)
        // is (7, 7) in tile (1, 1) and falls into its hole.
        const int ix = x % 16, iy = y % 16;
        if ((x == 0 && y == 0) || (ix >= 6 && ix < 10 && iy >= 6 && iy < 10)) return key;
        return TileColor(x / 16, y / 16);
      },
      true);
  // The scene behind the dialog.
  const Color behind(5, 100, 5);
  cast->SetBackground(Solid(kW, kH, behind));
  // Both ways of drawing the background have to give the same pixels on the screen.
  for (bool alphaCanvas : {false, true}) {
    SCOPED_TRACE(alphaCanvas ? "alpha-blended backgrounds" : "keyed canvas");
    CastMemberDialog::EnableAlphaBlendedDialogBackgrounds(alphaCanvas);
    // The configured fill colour differs from the sheet's key on purpose, so the check below shows
    // that the key replaced it. The tile counts of 3 by 3 remain from SetUp.
    Keys(u"bg", {{u"img", keyed}, {u"fillcolor", u"10,20,30,255"}, {u"headerheight", u"0"},
                 {u"shadow", u"0,0"}});
    // 48 by 48 is exactly one sheet without a header, so box pixels and sheet pixels have the same
    // coordinates.
    Keys(u"dialog", {{u"margin", u"0"}, {u"minsize", u"48,48"}, {u"pos", u"100,50"}});
    Probe* dialog = Build();
    auto* box = dynamic_cast<ControlBackground*>(dialog->GetBackgroundControl());
    ASSERT_NE(nullptr, box);
    EXPECT_EQ(Rgb(key), Rgb(box->fillColor)) << "the fill colour is the key colour";
    dialog->Show(0, 0, -1, -1, false, 0);
    Frames(100);
    struct Spot {
      int x, y;
      std::string want;
    } const spots[] = {
        {2, 2, Rgb(TileColor(0, 0))},    {20, 3, Rgb(TileColor(1, 0))},
        {44, 44, Rgb(TileColor(2, 2))},  {28, 20, Rgb(TileColor(1, 1))},
        {7, 7, Rgb(behind)},             {23, 23, Rgb(behind)},
        {40, 8, Rgb(behind)},            {0, 0, Rgb(behind)},
    };
    for (const Spot& s : spots) {
      EXPECT_EQ(s.want, Rgb(Screen(100 + s.x, 50 + s.y))) << s.x << "," << s.y;
    }
    dialog->Release();
    Frame();
  }
  // The switch belongs to the class, not to one dialog, so it has to be turned off again or later
  // tests would run with it.
  CastMemberDialog::EnableAlphaBlendedDialogBackgrounds(false);
  cast->SetBackground(nullptr);
}

}  // namespace
