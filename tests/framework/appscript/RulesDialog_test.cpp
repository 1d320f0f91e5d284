// Tests of the rules dialog on real frames and clicks: paging through three pages with the picture strip's columns, one page only, page counts below 1, empty page texts and a missing font, and Done closing it.
#include "framework/appscript/RulesDialog.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "framework/appscript/AppScriptTestEnv.h"
#include "framework/dialogs/DialogItem.h"
#include "support/RecordingListener.h"

namespace {

class RulesDialogTest : public AppScriptTest {
 protected:
  void SetUp() override {
    AppScriptTest::SetUp();
    app = std::make_unique<ScreenApp>();
    FrameworkServices::SetApp(app.get());
    WritePicture("images/tile.png", 1, 1, 20, 20, 60);
    // The page strip: red, green and blue columns of 20 x 20.
    WriteColumns("images/pages.png", 20, 20, {{250, 0, 0}, {0, 250, 0}, {0, 0, 250}}, true);
    WriteColumns("images/done.png", 30, 10, {{200, 200, 0}, {200, 200, 0}, {200, 200, 0},
                                             {90, 90, 90}});
    WriteColumns("images/next.png", 30, 10, {{0, 200, 200}, {0, 200, 200}, {0, 200, 200},
                                             {90, 90, 90}});
    WriteColumns("images/prev.png", 30, 10, {{200, 0, 200}, {200, 0, 200}, {200, 0, 200},
                                             {90, 90, 90}});
  }
  void TearDown() override {
    Drop();
    config.reset();
    AppScriptTest::TearDown();
  }
  // Columns of w x h, one colour each; framed: each inside a one-pixel
  // border of the key colour (the top-left pixel), as picture strips are.
  void WriteColumns(const std::string& rel, int w, int h, const std::vector<Color>& colors,
                    bool framed = false) {
    std::vector<uint8_t> rgba;
    const int n = static_cast<int>(colors.size());
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w * n; ++x) {
        const bool border = framed && (x % w == 0 || y == 0);
        const Color c = border ? Color(254, 0, 254) : colors[x / w];
        rgba.insert(rgba.end(), {c.GetR(), c.GetG(), c.GetB(), 255});
      }
    std::filesystem::create_directories((program_ / rel).parent_path());
    ASSERT_TRUE(testpng::Write((program_ / rel).string(), w * n, h, rgba, true));
  }
  // The rules file: the pages line, then the page sections given.
  void WriteRules(const std::string& pagesLine, const std::string& pageSections,
                  const std::string& textFont = "font=" + TestFontPath() + "\nfontsize=8\n") {
    WriteProgramFile(
        "cfg/drules.cfg",
        "[background]\n" + pagesLine + "rulesimgs=images/pages.png\nrulesimgspos=4,20\n"
        "[donebutton]\ntype=button\nimg=images/done.png\npos=120,100\n"
        "[nextbutton]\ntype=button\nimg=images/next.png\npos=80,100\n"
        "[prevbutton]\ntype=button\nimg=images/prev.png\npos=40,100\n"
        "[title]\nfont=" + TestFontPath() + "\nfontsize=8\ncol=255,255,255,255\npos=0,2\n"
        "width=160\njustify=2\n"
        "[text]\n" + textFont + "col=255,255,255,255\npos=30,20\ndim=120,60\n" + pageSections +
        "[dialog]\ncontrols=list\ntext=0\nmargin=4\nminsize=160,120\n"
        "[list]\n1=box\n[box]\ntype=background\nimg=images/tile.png\nheaderheight=0\n");
  }
  static std::string Pages(int n) {
    std::string text;
    for (int i = 1; i <= n; ++i)
      text += "[page" + std::to_string(i) + "]\ntitle=Title " + std::to_string(i) +
              "\nrule=Rule " + std::to_string(i) + "\n";
    return text;
  }
  RulesDialog& Open() {
    Drop();
    App().manager->SetMasterAlphaValue(255);
    config = std::make_unique<ConfigFileRulesDialog>(u"cfg/drules.cfg", nullptr);
    dialog = new RulesDialog(config.get(), App().manager->GetCast(), 5, nullptr,
                                           &listener);
    EXPECT_TRUE(dialog->Init(config.get(), u"dialog"));
    dialog->CastMemberDialogImage::Show(0, 0, 0, 0, false, 0);
    EXPECT_TRUE(dialog->IsAttached());
    for (int i = 0; i < 10; ++i) Frame();
    return *dialog;
  }
  void Drop() { ReleaseDialog(dialog); }
  // A click on the item, as the cast hands presses and releases to the
  // dialog under the pointer.
  void ClickItem(int id) {
    DialogItem* item = dialog->GetItemByID(id);
    ASSERT_NE(nullptr, item) << id;
    DialogMouse(dialog).Click(testmouse::ItemCentre(item), testmouse::Clicking().ThenFrames(2));
  }
  static std::string Hue(const Color& c) {
    if (c.GetR() > 200 && c.GetG() < 50 && c.GetB() < 50) return "red";
    if (c.GetG() > 200 && c.GetR() < 50 && c.GetB() < 50) return "green";
    if (c.GetB() > 200 && c.GetR() < 50 && c.GetG() < 50) return "blue";
    return Rgb(c);
  }
  // What the dialog shows: page, title, rule, the picture's colour and
  // whether Previous and Next are inactive.
  std::string Shown() {
    RulesDialog& d = *dialog;
    std::string text = std::to_string(d.GetPage()) + " " +
                       wstr::ToUtf8(d.GetTitleItem()->GetText()) + " / " +
                       wstr::ToUtf8(d.GetRuleItem()->GetText()) + " " + Hue(Pixel(14, 30));
    for (int id : {RulesDialog::kPreviousItem, RulesDialog::kNextItem}) {
      DialogItem* item = d.GetItemByID(id);
      text += item == nullptr ? " none" : item->GetInactive() ? " off" : " on";
    }
    return text;
  }

  RecordingListener listener;
  std::unique_ptr<ConfigFileRulesDialog> config;
  RulesDialog* dialog = nullptr;  // the cast's
};

TEST_F(RulesDialogTest, NextAndPreviousLeafThroughThePagesAndTheirPictures) {
  WriteRules("pages=3\n", Pages(3));
  Open();
  EXPECT_EQ("1 Title 1 / Rule 1 red off on", Shown());
  ClickItem(RulesDialog::kNextItem);
  EXPECT_EQ("2 Title 2 / Rule 2 green on on", Shown());
  ClickItem(RulesDialog::kNextItem);
  EXPECT_EQ("3 Title 3 / Rule 3 blue on off", Shown()) << "the last column on the last page";
  ClickItem(RulesDialog::kPreviousItem);
  EXPECT_EQ("2 Title 2 / Rule 2 green on on", Shown());
  EXPECT_TRUE(dialog->IsAttached()) << "Next and Previous report without closing";
  EXPECT_EQ((std::vector<std::string>{"5,3", "5,3", "5,4"}), listener.clicks);
}

TEST_F(RulesDialogTest, DoneClosesTheDialog) {
  WriteRules("pages=3\n", Pages(3));
  Open();
  ClickItem(RulesDialog::kDoneItem);
  EXPECT_FALSE(dialog->IsAttached());
  EXPECT_EQ(std::vector<std::string>{"5,1"}, listener.clicks);
}

TEST_F(RulesDialogTest, OnePageOrACountBelowOneHasOnlyDone) {
  struct Case {
    const char* pagesLine;
  } const cases[] = {{"pages=1\n"}, {"pages=0\n"}, {"pages=-3\n"}, {""}, {"pages=1.9\n"}};
  for (const Case& c : cases) {
    WriteRules(c.pagesLine, Pages(2));
    RulesDialog& d = Open();
    EXPECT_EQ(1, config->pages) << c.pagesLine;
    EXPECT_EQ("1 Title 1 / Rule 1 red none none", Shown()) << c.pagesLine;
    ASSERT_NE(nullptr, d.GetPictureItem());
    EXPECT_EQ(1, d.GetPictureItem()->GetColumns()) << "the whole strip as one page";
    EXPECT_NE(nullptr, d.GetItemByID(RulesDialog::kDoneItem));
    Drop();
  }
}

TEST_F(RulesDialogTest, EmptyOrMissingPageTextsAndAMissingFontDoNotStopThePages) {
  // Page 1 has empty texts and page 2 none at all: page 3's still show.
  WriteRules("pages=3\n", "[page1]\ntitle=\nrule=\n[page3]\ntitle=Last\nrule=The end\n");
  Open();
  EXPECT_EQ("1   /   red off on", Shown());
  ClickItem(RulesDialog::kNextItem);
  EXPECT_EQ("2 0 / 0 green on on", Shown()) << "missing texts read 0";
  ClickItem(RulesDialog::kNextItem);
  EXPECT_EQ("3 Last / The end blue on off", Shown());
  Drop();

  // Without a rule font the dialog refuses the rule item; the pages turn.
  WriteRules("pages=2\n", Pages(2), "");
  RulesDialog& d = Open();
  EXPECT_EQ(nullptr, d.GetRuleItem());
  ClickItem(RulesDialog::kNextItem);
  EXPECT_EQ(2, d.GetPage());
  EXPECT_EQ(u"Title 2", d.GetTitleItem()->GetText());
}

}  // namespace

// A page count beyond a rules book is read as the most it holds, with an
// error line that names the file: a million pages made a million sections'
// lookups and a strip of a million columns before the dialog could open.
TEST_F(RulesDialogTest, APageCountBeyondABookIsBoundedAndReported) {
  struct Case {
    const char* pagesLine;
    int pages;
    bool reported;
  } const cases[] = {{"pages=1000000\n", ConfigFileRulesDialog::kMaxPages, true},
                     {"pages=2147483648\n", ConfigFileRulesDialog::kMaxPages, true},
                     {"pages=100\n", 100, false}};
  for (const Case& c : cases) {
    WriteRules(c.pagesLine, Pages(3));
    std::vector<std::string> errors;
    Debug::SetErrorSink([&errors](const std::string& line) { errors.push_back(line); });
    RulesDialog& d = Open();
    Debug::SetErrorSink(nullptr);
    EXPECT_EQ(c.pages, config->pages) << c.pagesLine;
    ASSERT_NE(nullptr, d.GetPictureItem());
    EXPECT_EQ(c.pages, d.GetPictureItem()->GetColumns()) << c.pagesLine;
    EXPECT_EQ("1 Title 1 / Rule 1 ", Shown().substr(0, 19)) << c.pagesLine;
    const bool reported = std::any_of(errors.begin(), errors.end(), [](const std::string& line) {
      return line.find("cfg/drules.cfg: [background] pages=") != std::string::npos;
    });
    EXPECT_EQ(c.reported, reported) << c.pagesLine;
    Drop();
  }
}
