// Tests of the result dialog: its outcome table, a dialog built from a configuration, placed on its file's centre and clicked, and an owner that is not the current screen.
#include "game/screens/EndMatchDialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "framework/app/Framework.h"
#include "framework/cast/AnimationManager.h"
#include "framework/cast/Cast.h"
#include "framework/core/ConfigFile.h"
#include "framework/dialogs/DialogItem.h"
#include "game/screens/CMDorsaScreen.h"
#include "game/screens/GameScreenServices.h"
#include "support/ErrorLines.h"
#include "support/GameFixture.h"
#include "support/ScreenOwner.h"
#include "support/TestFonts.h"
#include "support/TestMouse.h"

namespace {

// These constants also serve as button ids: a result file gives its buttons id=1, 2 and 3, and
// GetItemByID is called with the same constants, so renumbering them means changing the
// configurations written below.
constexpr int kOk = EndMatchDialog::kOkItem;
constexpr int kCancel = EndMatchDialog::kCancelItem;
constexpr int kNext = EndMatchDialog::kNextItem;

// A screen owner whose type a test can switch at any moment. The dialog compares this type with
// its own kind when a button is clicked, so one owner can stand for the search, match, unshred or
// map screen.
class Owner : public ScreenOwner {
 public:
  using ScreenOwner::ScreenOwner;
  int GetScreenType() override { return type; }
  // Starts as the search screen, which the test of a won search relies on without setting it.
  int type = ScreenSearch;
};

// Calls the static decision function directly, with no framework, cast or dialog, so a failure
// here points at the table and not at input or layout.
TEST(EndMatchDialogTable, EachKindItemAndScreenType) {
  struct Case {
    int kind, item, type;
    // The expected return value. Rows with false expect state and delay to be 0.
    bool moves;
    int state, delay;
  } cases[] = {
      {kResultSearchWon, kOk, ScreenSearch, true, ResultStateSearchWinOk, 1},
      {kResultSearchLost, kOk, ScreenSearch, true, ResultStateSearchLossOk, 500},
      {kResultSearchLost, kCancel, ScreenSearch, true, ResultStateSearchLossCancel, 500},
      {kResultMatchWon, kOk, ScreenMatchTheFlyer, true, ResultStateMatchWonOk, 500},
      {kResultMatchLost, kOk, ScreenMatchTheFlyer, true, ResultStateMatchLostOk, 500},
      {kResultUnshredWon, kOk, ScreenUnshredTheFlyer, true, ResultStateUnshredWonOk, 500},
      {kResultUnshredLost, kOk, ScreenUnshredTheFlyer, true, ResultStateUnshredLostOk, 500},
      {kResultUnshredLost, kNext, ScreenUnshredTheFlyer, true, ResultStateUnshredLostNext, 500},
      {kResultSearchWon, kCancel, ScreenSearch, false, 0, 0},  // no Cancel on a win
      {kResultSearchWon, kOk, ScreenMap, false, 0, 0},         // not the search screen
      {kResultMatchWon, kOk, ScreenSearch, false, 0, 0},
      {kResultUnshredLost, kNext, ScreenMatchTheFlyer, false, 0, 0},
      {kResultUnshredLost + 1, kOk, ScreenSearch, false, 0, 0},  // no such kind
  };
  for (const Case& c : cases) {
    // Reset for every row, so a value left by the row before cannot satisfy the next one, and a
    // refused click must leave both at 0.
    int state = 0, delay = 0;
    EXPECT_EQ(c.moves, EndMatchDialog::NextState(c.kind, c.item, c.type, &state, &delay))
        << "kind " << c.kind << " item " << c.item << " screen " << c.type;
    EXPECT_EQ(c.state, state) << "kind " << c.kind << " item " << c.item;
    EXPECT_EQ(c.delay, delay) << "kind " << c.kind << " item " << c.item;
  }
}

// Builds a real application object, an owner and the screen whose state the dialogs change. Each
// of the last two holds a pointer to the one created before it, so creation order matters and
// TearDown runs it backwards.
class EndMatchDialogTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    fw = std::make_unique<Framework>();
    ASSERT_TRUE(fw->OnInit(0, nullptr));
    owner = std::make_unique<Owner>(fw.get());
    screen = std::make_unique<CMDorsaScreen>(owner.get());
    screen->SetCast(nullptr);
    Frames(1);
  }
  // One last frame runs while everything still exists; then the screen goes before its owner, the
  // owner before the framework, and OnExit comes before the framework object is destroyed.
  void TearDown() override {
    Frames(1);
    screen.reset();
    owner.reset();
    fw->OnExit();
    fw.reset();
    GameFixture::TearDown();
  }
  // The test clock only moves here, and it moves before the frame is run, so Frames(60) lets the
  // application see 600 ms pass.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      clock.Advance(10);
      fw->DoIt();
    }
  }
  // Presses and releases as the cast hands them on, a frame after the press.
  testmouse::Mouse CastMouse(Cast* cast) {
    // The callback captures the fixture, so the returned mouse must be used within the test that
    // made it.
    return testmouse::Mouse(testmouse::Calls(cast), [this] { Frames(1); });
  }
  std::unique_ptr<Framework> fw;
  std::unique_ptr<Owner> owner;
  std::unique_ptr<CMDorsaScreen> screen;
};

// The file holds only a background, so clicks are handed straight to DialogButtonClicked instead
// of going through the mouse.
TEST_F(EndMatchDialogTest, OkOfAWonSearchMovesItsScreenAndIsCentred) {
  WritePicture("images/tiles.png", 48, 48, 40, 60, 90);
  WriteProgramFile("cfg/dsscomp.cfg", "[dialog]\ncontrols=list\ntext=Won\n[list]\n01=box\n"
                                      "[box]\ntype=background\nimg=images/tiles.png\n"
                                      "tilecols=3\ntilerows=3\n");
  ConfigFile cfg(u"cfg/dsscomp.cfg");
  // The 4 is the dialog's id. DialogButtonClicked compares its first argument with it, which is
  // why the call with 5 below changes nothing.
  auto* dialog = new EndMatchDialog(kResultSearchWon, screen.get(), &cfg, owner->GetCast(), 4,
                                    nullptr, nullptr);
  dialog->Init(&cfg, u"dialog");
  // The position passed is 0,0, yet the centre is expected at 475,300: the dialog's own centre
  // decides, not these arguments.
  dialog->Show(0, 0, -1, -1, false);
  EXPECT_TRUE(dialog->IsAttached());
  EXPECT_EQ(475, dialog->GetX() + dialog->GetW() / 2);
  EXPECT_EQ(300, dialog->GetY() + dialog->GetH() / 2);
  EXPECT_EQ("EndMatchDialog", wstr::ToUtf8(dialog->GetName()));
  // 6 is an arbitrary starting state that differs from the results expected, so any move shows up.
  screen->ChangeState(6);
  dialog->DialogButtonClicked(5, 1, 0);
  EXPECT_EQ(6, screen->GetState()) << "another dialog's id";
  dialog->DialogButtonClicked(4, kOk, 0);
  // Read without running a frame: the new state is visible at once, even though the table gives
  // this case a delay of 1.
  EXPECT_EQ(ResultStateSearchWinOk, screen->GetState());
  // Changing the type after the dialog was built shows that it is looked up at the click. A won
  // search on the map screen is a refused pair in the table, so the state stays 6.
  owner->type = ScreenMap;
  screen->ChangeState(6);
  dialog->DialogButtonClicked(4, 1, 0);
  EXPECT_EQ(6, screen->GetState()) << "the owner is not the current screen";
  dialog->Release();
}

// Covers the path the table test skips: configuration, layout, hit test and click, ending in the
// same state change.
TEST_F(EndMatchDialogTest, EachKindsButtonsClickedWhereTheyAreDrawnMoveItsScreen) {
  WritePicture("images/tiles.png", 48, 48, 40, 60, 90);
  WritePicture("images/ok.png", 240, 30, 0, 160, 0);
  WritePicture("images/cancel.png", 240, 30, 160, 0, 0);
  WritePicture("images/next.png", 240, 30, 0, 0, 160);
  // One file with all three buttons serves every kind. Images 30 high at y 20, 60 and 100 leave
  // gaps of 10, and the last ends at 130, inside the minimum height of 150, so a click on one
  // centre cannot hit another button.
  WriteProgramFile("cfg/result.cfg",
                   "[dialog]\ncontrols=list\ntext=0\nminsize=300,150\n[list]\n01=box\n"
                   "02=okbutton\n03=cancelbutton\n04=nextbutton\n"
                   "[box]\ntype=background\nimg=images/tiles.png\ntilecols=3\ntilerows=3\n"
                   "[okbutton]\ntype=button\nimg=images/ok.png\nid=1\nexitcode=1\npos=20,20\n"
                   "[cancelbutton]\ntype=button\nimg=images/cancel.png\nid=2\nexitcode=2\n"
                   "pos=20,60\n"
                   "[nextbutton]\ntype=button\nimg=images/next.png\nid=3\nexitcode=3\n"
                   "pos=20,100\n");
  ConfigFile cfg(u"cfg/result.cfg");
  struct Case {
    int kind, item, type;
    int state;  // the owner screen's state afterwards; 6: unmoved
  } const cases[] = {
      {kResultSearchWon, kOk, ScreenSearch, ResultStateSearchWinOk},
      {kResultSearchWon, kCancel, ScreenSearch, 6},
      {kResultSearchLost, kOk, ScreenSearch, ResultStateSearchLossOk},
      {kResultSearchLost, kCancel, ScreenSearch, ResultStateSearchLossCancel},
      {kResultMatchWon, kOk, ScreenMatchTheFlyer, ResultStateMatchWonOk},
      {kResultMatchLost, kOk, ScreenMatchTheFlyer, ResultStateMatchLostOk},
      {kResultUnshredWon, kOk, ScreenUnshredTheFlyer, ResultStateUnshredWonOk},
      {kResultUnshredLost, kOk, ScreenUnshredTheFlyer, ResultStateUnshredLostOk},
      {kResultUnshredLost, kNext, ScreenUnshredTheFlyer, ResultStateUnshredLostNext},
      {kResultUnshredLost, kNext, ScreenMatchTheFlyer, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("kind " + std::to_string(c.kind) + ", item " + std::to_string(c.item));
    owner->type = c.type;
    // Every case starts from 6 again; otherwise the state set by the case before could hide a
    // click that did nothing.
    screen->ChangeState(6);
    Frames(1);
    auto* dialog =
        new EndMatchDialog(c.kind, screen.get(), &cfg, owner->GetCast(), 4, nullptr, nullptr);
    ASSERT_TRUE(dialog->Init(&cfg, u"dialog"));
    dialog->Show(0, 0, -1, -1, false);
    Frames(60);  // past the press guard and the fade-in
    DialogItem* item = dialog->GetItemByID(c.item);
    // Must stop the test here, because the click below needs the item to work out its centre.
    ASSERT_NE(nullptr, item);
    // The target comes from the item itself, so the test follows the layout instead of repeating
    // its coordinates.
    CastMouse(owner->GetCast())
        .Click(testmouse::ItemCentre(item), testmouse::Clicking().MovingFirst().ThenFrames(60));
    EXPECT_EQ(c.state, screen->GetState());
    // The dialog is released and a frame run before the next case puts another one with the same
    // id in the same cast.
    dialog->Release();
    Frames(1);
  }
}

// The file's "center" places the dialog; one outside the bounds is an
// error line naming the file, and the usual centre stands.
TEST_F(EndMatchDialogTest, TheFilesCentrePlacesTheDialog) {
  WritePicture("images/tiles.png", 48, 48, 40, 60, 90);
  const struct Case {
    const char* line;
    int x, y;
    bool error;
  } cases[] = {{"", 475, 300, false},
               {"center=372,280\n", 372, 280, false},
               {"center=9000,300\n", 475, 300, true},
               {"center=-5,300\n", 475, 300, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // The extra line is spliced in between text and [list], so it still belongs to [dialog]. It
    // must bring its own newline, or [list] would not start a line.
    WriteProgramFile("cfg/dsscomp.cfg", std::string("[dialog]\ncontrols=list\ntext=Won\n") +
                                            c.line + "[list]\n01=box\n[box]\ntype=background\n"
                                            "img=images/tiles.png\ntilecols=3\ntilerows=3\n");
    // Catching starts before the file is opened, and the lines are taken right after Init, so only
    // errors from loading and building the dialog are counted.
    ErrorLines caught;
    ConfigFile cfg(u"cfg/dsscomp.cfg");
    auto* dialog = new EndMatchDialog(kResultSearchWon, screen.get(), &cfg, owner->GetCast(), 4,
                                      nullptr, nullptr);
    dialog->Init(&cfg, u"dialog");
    const std::vector<std::string> errors = caught.Take();
    dialog->Show(0, 0, -1, -1, false);
    EXPECT_EQ(c.x, dialog->GetX() + dialog->GetW() / 2);
    EXPECT_EQ(c.y, dialog->GetY() + dialog->GetH() / 2);
    // (The file has no OK button: that has a line of its own.)
    const auto centreLines = std::count_if(errors.begin(), errors.end(), [](const std::string& l) {
      // Filters out unrelated errors by asking for both the file name and the word "centre". The
      // key in the file is spelt "center", the message is not.
      return l.find("cfg/dsscomp.cfg") != std::string::npos &&
             l.find("centre") != std::string::npos;
    });
    EXPECT_EQ(c.error ? 1 : 0, centreLines);
    dialog->Release();
    Frames(2);
  }
}

// A result file without an OK button still lets the player go on: the
// dialog gets a default OK, drawn and pressed where it is drawn, and says so.
TEST_F(EndMatchDialogTest, AFileWithoutItsOkButtonGetsADefaultOne) {
  WritePicture("images/tiles.png", 48, 48, 40, 60, 90);
  WriteProgramFile("cfg/dmini2comp.cfg", "[dialog]\ncontrols=list\ntext=Won\nfont=" +
                                             TestFontPath() + "\nfontsize=14\nminsize=240,140\n"
                                             "[list]\n01=box\n[box]\ntype=background\n"
                                             "img=images/tiles.png\ntilecols=3\ntilerows=3\n");
  std::vector<std::string> errors;
  // The sink writes into a local vector by reference, so it has to be removed again before the
  // vector goes out of scope.
  Debug::SetErrorSink([&errors](const std::string& line) { errors.push_back(line); });
  ConfigFile cfg(u"cfg/dmini2comp.cfg");
  owner->type = ScreenMatchTheFlyer;
  screen->ChangeState(7);
  auto* dialog = new EndMatchDialog(kResultMatchWon, screen.get(), &cfg, owner->GetCast(), 4,
                                    nullptr, nullptr);
  dialog->Init(&cfg, u"dialog");
  Debug::SetErrorSink(nullptr);
  dialog->Show(0, 0, -1, -1, false);
  Frames(60);
  DialogItem* ok = dialog->GetItemByID(EndMatchDialog::kOkItem);
  ASSERT_NE(nullptr, ok) << "a way on";
  EXPECT_EQ(kItemButton, ok->GetType());
  // Exactly one line is expected, and the assertion also guards the access to errors[0] that
  // follows.
  ASSERT_EQ(1u, errors.size());
  EXPECT_NE(std::string::npos, errors[0].find("cfg/dmini2comp.cfg")) << errors[0];
  const int x = ok->GetScreenX() + ok->GetFrameWidth() / 2;
  const int y = ok->GetScreenY() + ok->GetFrameHeight() / 2;
  EXPECT_GT(x, dialog->GetX());
  EXPECT_LT(x, dialog->GetX() + dialog->GetW());
  EXPECT_LT(y, dialog->GetY() + dialog->GetH());
  // Subtracting half the width again gives a point 4 pixels inside the button's left edge at mid
  // height, away from its centre.
  const Color drawn = fw->GetMainManager()->GetPixel(x - ok->GetFrameWidth() / 2 + 4, y);
  EXPECT_GT(drawn.GetG(), 100) << "the default button's box is on the screen";
  // A press and release where the button is drawn, as the cast hands them on.
  Cast* cast = dialog->GetCast();
  ASSERT_NE(nullptr, cast);
  CastMouse(cast).Click(x, y, testmouse::Clicking().MovingFirst().ThenFrames(80));
  // Detached is not deleted: the object stays valid until the Release at the end, so it can still
  // be asked here.
  EXPECT_FALSE(dialog->IsAttached()) << "OK closes it";
  EXPECT_EQ(ResultStateMatchWonOk, screen->GetState()) << "and the game goes on";
  dialog->Release();
}

}  // namespace
