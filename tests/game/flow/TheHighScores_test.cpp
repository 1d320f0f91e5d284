// Tests of the high scores: the list read from its enciphered file (and not from a plain file without its twin), the rows the dialog shows for each pattern of scores, the highlighted row, the back picture, Close and Clear, and clearing that writes the file back and skips names that cannot be keys.
#include "game/flow/TheHighScores.h"

#include <memory>
#include <string>
#include <vector>

#include "framework/appscript/AppScriptTestEnv.h"
#include "framework/dialogs/DialogAttributes.h"
#include "framework/dialogs/DialogItem.h"
#include "framework/media/Canvas.h"
#include "support/RecordingListener.h"

namespace {

// Each test writes a score file, opens the dialog over it, then reads rows, pixels or reported
// clicks. The list object in scores outlives a dialog: Open reuses it, so a test that rewrites the
// file must reset scores first or it goes on showing the old list.
class HighScoresTest : public AppScriptTest {
 protected:
  void SetUp() override {
    AppScriptTest::SetUp();
    app = std::make_unique<ScreenApp>();
    FrameworkServices::SetApp(app.get());
    // This switch belongs to the class, not to an object, so it would carry over into later tests;
    // TearDown turns it off again.
    ConfigFile::TurnEncryption(true);
    WritePicture("images/hsback.png", 160, 120, 30, 40, 90);
    WritePicture("images/clear.png", 80, 10, 200, 100, 0);
    WritePicture("images/close.png", 80, 10, 200, 0, 0);
    WriteProgramFile("cfg/dhighscores.cfg",
                     "[highscores]\nbackimg=images/hsback.png\nclearimg=images/clear.png\n"
                     "closeimg=images/close.png\ntitlepos=0,2\nhighscorestitle=" + TestFontPath() +
                         "\nhighscorestitlesize=9\nhighscores=" + TestFontPath() +
                         "\nhighscoressize=8\nscorecolor=250,250,250,255\nleftmargin=4\n"
                         "topmargin=4\nrankoffset=0\nnameoffset=20\nnamewidth=60\n"
                         "scoreoffset=90\nscorewidth=50\nclearpos=10,105\nclosepos=90,105\n"
                         "emptytext=Nothing yet\n");
  }
  void TearDown() override {
    // The dialog goes before the list, because it was built with plain pointers to the list and to
    // its attributes.
    Drop();
    scores.reset();
    ConfigFile::TurnEncryption(false);
    AppScriptTest::TearDown();
  }
  // "scores.cfg" as the game keeps it: enciphered in the per-user folder.
  void WriteScores(const std::vector<int>& values, const std::vector<std::string>& names = {}) {
    // Keys count from 1 and a missing name becomes "P" and the number: {30, 20} with {"Ann"} gives
    // sc1=30, pl1=Ann, sc2=20, pl2=P2. Entries past the end of values get no keys at all.
    std::string text = "[games]\n";
    for (size_t i = 0; i < values.size(); ++i) {
      text += "sc" + std::to_string(i + 1) + "=" + std::to_string(values[i]) + "\n";
      text += "pl" + std::to_string(i + 1) + "=" +
              (i < names.size() ? names[i] : "P" + std::to_string(i + 1)) + "\n";
    }
    // The source text has a name of its own, so that no plain "scores.cfg" comes to lie beside the
    // enciphered list.
    WriteProgramFile("plain-scores.cfg", text);
    ASSERT_TRUE(ConfigFile::Encrypt(wstr::FromUtf8((program_ / "plain-scores.cfg").string()),
                                    u"scores.cfge"));
  }
  // Returns a reference that holds only until the next Drop or Open. The highlighted row counts
  // from 1, so 2 means GetRows()[1].
  TheHighScoresDialog& Open(int highlighted = TheHighScoresDialog::kNoRow) {
    Drop();
    App().manager->SetMasterAlphaValue(255);
    if (!scores) scores = std::make_unique<TheHighScoresConfigFile>();
    // The 9 is the dialog's id, which the listener puts before the item's id: a click on Clear is
    // recorded as "9,200". The cast owns the dialog, so no smart pointer holds it here.
    dialog = new TheHighScoresDialog(scores.get(), App().manager->GetCast(), 9,
                                                   scores->GetAttributes(), &listener,
                                                   highlighted);
    dialog->Show(0, 0, 0, 0, false, 200);
    for (int i = 0; i < 60; ++i) Frame();
    return *dialog;
  }
  // Runs before every Open, at the end of several tests and again in TearDown, so it has to cope
  // with there being no dialog.
  void Drop() { ReleaseDialog(dialog); }
  // The rows as "rank name score" texts, joined.
  std::string Rows() {
    // Two rows give "1 P1 9 | 2 P2 8", and no rows give an empty string. The score part is the
    // displayed text, with its thousands comma.
    std::string text;
    for (const auto& row : dialog->GetRows()) {
      text += (text.empty() ? "" : " | ") + wstr::ToUtf8(row->rank->GetText()) + " " +
              wstr::ToUtf8(row->name->GetText()) + " " + wstr::ToUtf8(row->score->GetText());
    }
    return text;
  }
  void ClickItem(int id) {
    DialogItem* item = dialog->GetItemByID(id);
    // A failed assertion leaves only this helper, but it does so before the missing item's centre
    // is asked for.
    ASSERT_NE(nullptr, item) << id;
    // The frames after the click let its effect, such as the dialog closing, finish before the
    // test looks.
    DialogMouse(dialog).Click(testmouse::ItemCentre(item), testmouse::Clicking().ThenFrames(60));
  }

  RecordingListener listener;
  std::unique_ptr<TheHighScoresConfigFile> scores;
  TheHighScoresDialog* dialog = nullptr;  // the cast's
};

TEST_F(HighScoresTest, TheListIsReadFromItsTwinOnly) {
  // Only two entries are stored, yet the list has ten: the other eight must read as score 0 with
  // an empty name.
  WriteScores({1200, 800});
  TheHighScoresConfigFile list;
  ASSERT_EQ(10u, list.GetEntries().size());
  EXPECT_EQ(1200, list.GetEntries()[0]->score);
  EXPECT_EQ(u"P2", list.GetEntries()[1]->name);
  EXPECT_EQ(0, list.GetEntries()[2]->score);
  EXPECT_EQ(u"", list.GetEntries()[2]->name);
  ASSERT_NE(nullptr, list.GetAttributes());
  // The pointers are compared, not the pictures: the attributes must hand out the very images that
  // the list holds.
  EXPECT_EQ(list.backImage.get(), list.GetAttributes()->GetBackImage());
  EXPECT_EQ(list.closeImage.get(), list.GetAttributes()->GetCancelImage());
  EXPECT_EQ(90, list.scoreOffset);
  EXPECT_EQ(20, list.rankWidth) << "its default";

  // A plain file without its enciphered twin is not read.
  WriteProgramFile("scores.cfg", "[games]\nsc1=999\npl1=Plain\n");
  // The plain file says 999 and the twin 1200, so the value read tells which of the two was used.
  TheHighScoresConfigFile other(nullptr, u"scores.cfg", u"cfg/dhighscores.cfg");
  EXPECT_EQ(1200, other.GetEntries()[0]->score) << "the twin holds the list";
  // With the twin gone only the plain file with 999 is left; zeros show that there is no falling
  // back to it.
  std::filesystem::remove(std::filesystem::path(user_) / "scores.cfge");
  TheHighScoresConfigFile missing;
  for (const auto& entry : missing.GetEntries()) {
    EXPECT_EQ(0, entry->score);
    EXPECT_EQ(u"", entry->name);
  }
}

// A stored score is bounded: one that is not a number in range reads as 0
// (no row) with an error line; the other entries still load.
TEST_F(HighScoresTest, AScoreOutOfRangeReadsAsZeroWithAnErrorLine) {
  struct Row {
    const char* stored;
    int score;
    bool logged;
  };
  // The accepted rows show that a negative score is kept and that a fraction is cut off, 12.9 to
  // 12. The last row is one more than the largest 32-bit int, 2147483647.
  const Row rows[] = {{"1200", 1200, false}, {"-7", -7, false},      {"12.9", 12, false},
                      {"999999999", 999999999, false}, {"1e12", 0, true}, {"-1e12", 0, true},
                      {"nan", 0, true},     {"inf", 0, true},        {"2147483648", 0, true}};
  std::vector<std::string> errors;
  Debug::SetErrorSink([&errors](const std::string& line) { errors.push_back(line); });
  for (const Row& r : rows) {
    // Emptied for each row, so that a logged line can only come from that row's file.
    errors.clear();
    WriteProgramFile("plain-scores.cfg", std::string("[games]\nsc1=") + r.stored +
                                             "\npl1=Ann\nsc2=300\npl2=Bob\n");
    ASSERT_TRUE(ConfigFile::Encrypt(wstr::FromUtf8((program_ / "plain-scores.cfg").string()),
                                    u"scores.cfge"));
    TheHighScoresConfigFile list;
    EXPECT_EQ(r.score, list.GetEntries()[0]->score) << r.stored;
    EXPECT_EQ(u"Ann", list.GetEntries()[0]->name) << r.stored;
    EXPECT_EQ(300, list.GetEntries()[1]->score) << r.stored;
    EXPECT_EQ(r.logged, !errors.empty()) << r.stored;
  }
  // The sink refers to the local errors, so it is taken out before that vector goes.
  Debug::SetErrorSink(nullptr);
}

TEST_F(HighScoresTest, RowsForEachPatternOfScores) {
  // Ranks count the rows shown, not the entries: with the fourth entry 0, P5 gets rank 4. In the
  // first and third cases a zero among the first six entries leaves the list at five rows,
  // although later entries have scores. In the second the zero is the seventh entry and is merely
  // skipped, which leaves nine rows. A negative score makes no row either.
  struct Case {
    std::vector<int> scores;
    std::string rows;
  } const cases[] = {
      {{9, 8, 7, 0, 5, 4, 3, 2, 1, 1}, "1 P1 9 | 2 P2 8 | 3 P3 7 | 4 P5 5 | 5 P6 4"},
      {{9, 8, 7, 6, 5, 4, 0, 2, 1, 1},
       "1 P1 9 | 2 P2 8 | 3 P3 7 | 4 P4 6 | 5 P5 5 | 6 P6 4 | 7 P8 2 | 8 P9 1 | 9 P10 1"},
      {{9, 8, 7, 6, 5, 0, 3, 2, 1, 1}, "1 P1 9 | 2 P2 8 | 3 P3 7 | 4 P4 6 | 5 P5 5"},
      {{0, -5, 12345, 0, 0, 0, 0, 0, 0, 0}, "1 P3 12,345"},
      {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, ""},
      {{10, 9, 8, 7, 6, 5, 4, 3, 2, 1},
       "1 P1 10 | 2 P2 9 | 3 P3 8 | 4 P4 7 | 5 P5 6 | 6 P6 5 | 7 P7 4 | 8 P8 3 | 9 P9 2 | "
       "10 P10 1"},
  };
  for (const Case& c : cases) {
    WriteScores(c.scores);
    // Without this Open would reuse the list read for the case before.
    scores.reset();
    TheHighScoresDialog& d = Open();
    EXPECT_EQ(c.rows, Rows());
    for (size_t i = 0; i < d.GetRows().size(); ++i) {
      const auto& row = *d.GetRows()[i];
      const int n = static_cast<int>(i) + 1;
      // Ten ranks, ten names and ten scores take the ids 500 to 509, 510 to 519 and 520 to 529, so
      // row 3 has 502, 512 and 522.
      EXPECT_EQ(row.rank, d.GetItemByID(499 + n));
      EXPECT_EQ(row.name, d.GetItemByID(509 + n));
      EXPECT_EQ(row.score, d.GetItemByID(519 + n));
      // The margins of 4 come from the settings and each row lies 22 lower than the last: row 3 is
      // at y 48. The score's x of 94 is the left margin plus the score offset of 90.
      EXPECT_EQ(FrPoint(4, 4 + 22 * (n - 1)), row.position);
      EXPECT_EQ(94, row.score->GetX());
    }
    ASSERT_NE(nullptr, d.GetItemByID(TheHighScoresDialog::kTitleItem));
    EXPECT_EQ(u"High Scores", d.GetItemByID(TheHighScoresDialog::kTitleItem)->GetText());
    Drop();
  }
}

TEST_F(HighScoresTest, TheHighlightedRowIsGreenAndTheBackPictureIsDrawn) {
  WriteScores({30, 20, 10});
  TheHighScoresDialog& d = Open(2);
  ASSERT_EQ(3u, d.GetRows().size());
  EXPECT_EQ("250,250,250", Rgb(d.GetRows()[0]->name->GetTextColor()));
  EXPECT_EQ("0,255,0", Rgb(d.GetRows()[1]->name->GetTextColor()));
  EXPECT_EQ("0,255,0", Rgb(d.GetRows()[1]->score->GetTextColor()));
  EXPECT_EQ("250,250,250", Rgb(d.GetRows()[2]->rank->GetTextColor()));
  // A bare spot of the panel: x 150 is right of the score column, which runs from 94 to 144, and y
  // 60 is above the buttons at 105.
  EXPECT_EQ("30,40,90", Rgb(Pixel(150, 60))) << "the back picture under the rows";
  Drop();
  // The list has ten entries, so 11 can match no row.
  Open(11);
  for (const auto& row : dialog->GetRows())
    EXPECT_EQ("250,250,250", Rgb(row->score->GetTextColor())) << "11 highlights nothing";
}

TEST_F(HighScoresTest, OnACanvasWithAnAlphaChannelThePanelIsOpaque) {
  // The game's canvases carry alpha: the back picture must bring its own.
  SDL_Surface* argb = SDL_CreateRGBSurface(SDL_SWSURFACE, 1, 1, 32, 0xFF0000, 0xFF00, 0xFF,
                                           0xFF000000);
  ASSERT_NE(nullptr, argb);
  SDL_PixelFormat* before = Canvas::GetDefaultPixelFormat();
  // Only the format of the 1 by 1 surface is wanted; it must be set before Open, so that the
  // dialog's canvas is made with it.
  Canvas::SetDefaultPixelFormat(argb->format);
  WriteScores({30});
  TheHighScoresDialog& d = Open();
  ASSERT_NE(nullptr, d.GetCanvas());
  EXPECT_EQ(255, d.GetCanvas()->GetPixel(150, 60).GetA());
  EXPECT_EQ("30,40,90", Rgb(Pixel(150, 60)));
  Drop();
  // The old format returns before the surface is freed, because argb->format belongs to that
  // surface. The dialog is dropped earlier still, while the format it was made with exists.
  Canvas::SetDefaultPixelFormat(before);
  SDL_FreeSurface(argb);
}

// A list without a scored entry says so where the rows would be, and its
// Clear is inactive (a click on it reports nothing) until there is
// something to clear; clearing a list brings both back.
TEST_F(HighScoresTest, AnEmptyListSaysSoAndOffersNoClear) {
  // The case without a file has to come first, since WriteScores leaves a file behind for the
  // cases after it.
  struct Case {
    std::vector<int> scores;  // none: no file at all
    bool empty;
  } const cases[] = {{{}, true}, {{0, 0, -3}, true}, {{30}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scores.size());
    if (!c.scores.empty()) WriteScores(c.scores);
    scores.reset();
    // The listener is shared by all the cases, so an earlier click would otherwise be counted
    // again.
    listener.clicks.clear();
    TheHighScoresDialog& d = Open();
    DialogItem* line = d.GetItemByID(TheHighScoresDialog::kEmptyItem);
    ASSERT_NE(nullptr, line);
    EXPECT_EQ(u"Nothing yet", line->GetText());
    // The line is an item of the dialog in either case and only its visibility differs, which is
    // how clearing can bring it up later.
    EXPECT_EQ(c.empty, line->GetVisible());
    EXPECT_EQ(c.empty, d.GetItemByID(TheHighScoresDialog::kClearItem)->GetInactive());
    ClickItem(TheHighScoresDialog::kClearItem);
    EXPECT_EQ(c.empty ? std::vector<std::string>{} : std::vector<std::string>{"9,200"},
              listener.clicks);
    if (!c.empty) {
      d.ClearHighScores();
      EXPECT_TRUE(line->GetVisible()) << "cleared: the list is empty now";
      EXPECT_TRUE(d.GetItemByID(TheHighScoresDialog::kClearItem)->GetInactive());
    }
    Drop();
  }
}

TEST_F(HighScoresTest, ClearReportsCloseClosesAndClearingEmptiesTheFile) {
  // Ann is the plain case. The other names hold characters with a meaning in a settings file: "="
  // divides key from value, "[" opens a section and "#" cuts the value short.
  WriteScores({30, 20, 10, 5}, {"Ann", "a=b", "[x", "Bo#b"});
  TheHighScoresDialog& d = Open();
  ClickItem(TheHighScoresDialog::kClearItem);
  EXPECT_TRUE(d.IsAttached()) << "Clear reports without closing";
  // The click only reported, so the test does the clearing itself, as a listener would.
  d.ClearHighScores();
  EXPECT_TRUE(d.GetRows().empty());
  for (int id = 500; id <= 529; ++id) EXPECT_EQ(nullptr, d.GetItemByID(id)) << id;
  EXPECT_NE(nullptr, d.GetItemByID(TheHighScoresDialog::kTitleItem));
  EXPECT_NE(nullptr, d.GetItemByID(TheHighScoresDialog::kClearItem));
  for (const auto& entry : scores->GetEntries()) EXPECT_EQ(0, entry->score);
  ClickItem(TheHighScoresDialog::kCloseItem);
  EXPECT_FALSE(d.IsAttached());
  EXPECT_EQ((std::vector<std::string>{"9,200", "9,201"}), listener.clicks);

  // Written back: zeros, empty names, and a zero under each old name that
  // can be a key.
  Drop();
  // Both the dialog and its list are gone before the file is read again, so what follows comes
  // from the file and not from memory.
  scores.reset();
  TheHighScoresConfigFile again;
  for (int n = 1; n <= 10; ++n) {
    EXPECT_EQ(0, again.GetEntries()[n - 1]->score) << n;
    EXPECT_EQ(u"", again.GetEntries()[n - 1]->name) << n;
  }
  EXPECT_TRUE(again.ValueExists(u"games", u"sc_Ann"));
  // The fallback of 7 differs from the expected 0, so a 0 here must have been stored.
  EXPECT_EQ(0, again.Value(u"games", u"sc_Ann", 7).ToInt());
  EXPECT_FALSE(again.ValueExists(u"games", u"sc_a")) << "\"a=b\" would have become sc_a";
  EXPECT_FALSE(again.ValueExists(u"games", u"sc_[x"));
  EXPECT_TRUE(again.ValueExists(u"games", u"sc_Bo")) << "a \"#\" ends the value read: Bo";
}

// A damaged list is kept beside itself before clearing writes it again,
// with one error line naming both files; the scores that read back show.
TEST_F(HighScoresTest, ADamagedListIsKeptAsideBeforeClearingWritesIt) {
  WriteScores({500, 300});
  const std::string path = user_ + "scores.cfge";
  std::string bytes = ReadAt(path);
  ASSERT_GT(bytes.size(), 4u);
  // Its last line, "pl2=P2", is one the cipher never writes.
  bytes[bytes.size() - 3] = '\x01';
  WriteAt(path, bytes);
  std::vector<std::string> errors;
  Debug::SetErrorSink([&errors](const std::string& line) { errors.push_back(line); });
  // Made after the sink is set, so that lines logged while loading are collected along with those
  // from clearing.
  scores = std::make_unique<TheHighScoresConfigFile>();
  EXPECT_EQ(500, scores->GetEntries()[0]->score);
  EXPECT_EQ(300, scores->GetEntries()[1]->score);
  EXPECT_EQ(u"", scores->GetEntries()[1]->name) << "its line is lost";
  scores->ClearScores();
  Debug::SetErrorSink(nullptr);
  // Other errors may be logged too; only those naming both files are counted, and loading and
  // clearing together must give exactly one.
  size_t lines = 0;
  for (const std::string& line : errors) {
    if (line.find(path + " does not read back as the high scores: kept as " + path + ".damaged") !=
        std::string::npos)
      ++lines;
  }
  EXPECT_EQ(1u, lines);
  // The copy equals the damaged bytes exactly, so it must have been taken before the list was
  // written.
  EXPECT_EQ(bytes, ReadAt(path + ".damaged"));
  EXPECT_NE(bytes, ReadAt(path)) << "cleared";
}

}  // namespace
