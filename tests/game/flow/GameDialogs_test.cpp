// Tests of the game's dialogs: the in-game menu's items and the confirmations' outcomes on the demo game, clicked where they are drawn; the menu and confirmations on a running script; the quit dialog's buttons and Enter.
#include "game/flow/GameDialogs.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/app/Framework.h"
#include "framework/appscript/OptionsDialog.h"
#include "framework/appscript/RulesDialog.h"
#include "framework/cast/AnimationManager.h"
#include "framework/cast/Cast.h"
#include "framework/cast/CastMemberButton.h"
#include "framework/core/Application.h"
#include "framework/core/ConfigFile.h"
#include "framework/dialogs/DialogItem.h"
#include "game/flow/LeftPanel.h"
#include "game/flow/TheGame.h"
#include "game/flow/TheHighScores.h"
#include "game/flow/TheScript.h"
#include "game/screens/CCutsceneScreen.h"
#include "game/screens/CMDorsaScreen.h"
#include "support/DemoGameFixture.h"
#include "support/GameFixture.h"
#include "support/TestMouse.h"

namespace {

class GameDialogsTest : public GameFixture {
 protected:
  void TearDown() override {
    if (game) {
      game->OnExit();
      game.reset();
    }
    GameFixture::TearDown();
  }
  void Frame() {
    clock.Advance(10);
    game->DoIt();
  }
  std::unique_ptr<TheGame> game;
};

// The demo game on its assembled folder, its first player made through the
// first start's dialogs and its first level's map reached; its in-game menu
// opened by the menu button, its items and the confirmations' buttons
// clicked at the centre of where they are drawn.
class GameMenuTest : public DemoGameFixture {
 protected:
  void SetUp() override {
    DemoGameFixture::SetUp();
    ASSERT_TRUE(ToTheMenu("tester"));
    // One score, so that the high scores have something to clear (the game
    // adds none itself); the list is read when the game starts.
    ConfigFile scores(u"scores.cfg", ConfigFile::Options().TwinRequired().Quiet());
    scores.Write(u"games", u"sc1", 30);
    scores.Write(u"games", u"pl1", u"Ann");
    scores.Flush();
    ClickMember(Script()->GetMenuButton(1), 0, 0);
    ToTheMap();
  }
  int StoredScore() {
    ConfigFile scores(u"scores.cfg", ConfigFile::Options().TwinRequired().Quiet());
    return scores.Value(u"games", u"sc1", -1).ToInt();
  }
  // A click at the centre of where the member is drawn, its cast placed at
  // (dx, dy) of the window.
  void ClickMember(CastMember* member, int dx, int dy) {
    ASSERT_NE(nullptr, member);
    // A screen or a menu that has just come ignores presses for a moment.
    WithinFrames(100, [&] {
      return member->GetCast() == nullptr || member->GetCast()->TakesPresses();
    });
    const testmouse::Point drawn = testmouse::DrawnCentre(member);
    ClickAt(dx + drawn.x, dy + drawn.y);
  }
  // The case pages' continue button until the map shows.
  void ToTheMap() {
    ASSERT_TRUE(Until([&] {
      if (Script()->GetState() >= AppStateGameBegin && Script()->GetScreenType() == ScreenMap &&
          Script()->ResourcesLoaded() && DialogId() == 0) {
        return Script()->GetScreen(ScreenMap)->IsActive();
      }
      auto* page = dynamic_cast<CCutsceneScreen*>(Script()->GetScreen(ScreenCutscene));
      CastMemberButton* go = page != nullptr ? page->GetContinueButton() : nullptr;
      if (Script()->GetScreenType() == ScreenCutscene && page->IsActive() && go != nullptr &&
          go->IsVisible() && go->AllowClicks()) {
        ClickMember(go, page->GetX(), page->GetY());
      }
      return false;
    }));
    Frames(50);
  }
  // The in-game menu as its button opens it, and its item clicked.
  void ChooseFromTheMenu(int item) {
    CastMemberButton* menu = nullptr;
    for (CastMemberImage* member : Script()->GetLeftPanel()->GetMembers()) {
      auto* button = dynamic_cast<CastMemberButton*>(member);
      if (button != nullptr && button->GetID() == 100) menu = button;
    }
    ClickMember(menu, 0, 0);
    ASSERT_EQ(100, DialogId());
    ASSERT_TRUE(Paused());
    ASSERT_TRUE(ClickItem(Dialog(), item));
    Frames(30);
  }
  // Frames until no dialog is up, within a second of game time: longer
  // than any dialog's fade-out (the high scores' takes 400 ms), so the
  // check goes by the dialog's own timing, not by a count of frames.
  bool UntilNoDialog() {
    return WithinFrames(100, [&] { return DialogId() == 0; });
  }
};

TEST_F(GameMenuTest, MenuItemTable) {
  struct Row {
    int item;
    int opens;  // the dialog then on top; 0: none, the game resumed
    const char* kind;
    int closer;  // the item of that dialog that closes it
  } const rows[] = {
      {1, 103, "confirmation", 2}, {2, 4, "options", 1},         {3, 5, "rules", 1},
      {4, 9, "high scores", 201},  {5, 102, "confirmation", 2}, {6, 0, "", 0},
      {7, 101, "confirmation", 2},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE("item " + std::to_string(r.item));
    ChooseFromTheMenu(r.item);
    EXPECT_EQ(r.opens, DialogId());
    const std::string kind = dynamic_cast<CDQMessagePopup*>(Dialog())     ? "confirmation"
                             : dynamic_cast<OptionsDialog*>(Dialog())       ? "options"
                             : dynamic_cast<RulesDialog*>(Dialog())         ? "rules"
                             : dynamic_cast<TheHighScoresDialog*>(Dialog()) ? "high scores"
                                                                            : "";
    EXPECT_EQ(r.kind, kind);
    EXPECT_EQ(r.opens != 0, Paused()) << "the game waits while a dialog is up";
    if (r.closer != 0) {
      ASSERT_TRUE(ClickItem(Dialog(), r.closer));
    }
    EXPECT_TRUE(UntilNoDialog()) << "dialog " << DialogId() << " still up";
    EXPECT_FALSE(Paused()) << "closed, the game goes on";
    EXPECT_EQ(ScreenMap, Script()->GetScreenType());
  }
}

TEST_F(GameMenuTest, ConfirmationOutcomeTable) {
  struct Row {
    const char* name;
    int item;    // of the in-game menu
    int answer;  // 1 yes, 2 no
  } const rows[] = {
      {"main menu, no", 1, 2}, {"new game, no", 5, 2}, {"quit, no", 7, 2},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const int before = Script()->GetState();
    ChooseFromTheMenu(r.item);
    ASSERT_EQ(100 + (r.item == 1 ? 3 : r.item == 5 ? 2 : 1), DialogId());
    ASSERT_TRUE(ClickItem(Dialog(), r.answer));
    EXPECT_TRUE(UntilNoDialog()) << "dialog " << DialogId() << " still up";
    EXPECT_FALSE(Paused()) << "declined: the game goes on";
    EXPECT_EQ(before, Script()->GetState());
    EXPECT_EQ(ScreenMap, Script()->GetScreenType());
    EXPECT_FALSE(Application::quit);
  }
  // New game, yes: the game starts over from its first page.
  ChooseFromTheMenu(5);
  ASSERT_TRUE(ClickItem(Dialog(), 1));
  ASSERT_TRUE(Until([&] { return Script()->GetScreenType() == ScreenCutscene && DialogId() == 0; }));
  EXPECT_FALSE(Paused());
  // To its map again. The high scores' Clear asks over them; No leaves the
  // list as it was, Yes writes it cleared.
  ToTheMap();
  ChooseFromTheMenu(4);
  ASSERT_EQ(9, DialogId());
  for (int answer : {2, 1}) {
    SCOPED_TRACE(answer == 1 ? "clear, yes" : "clear, no");
    ASSERT_TRUE(ClickItem(Dialog(), TheHighScoresDialog::kClearItem));
    Frames(30);
    ASSERT_EQ(104, DialogId()) << "the question comes over the list";
    ASSERT_TRUE(ClickItem(Dialog(), answer));
    Frames(30);
    EXPECT_EQ(9, DialogId()) << "the list stays";
    EXPECT_EQ(answer == 1 ? 0 : 30, StoredScore());
    if (answer == 2) continue;
    // Nothing is left to clear.
    auto* list = dynamic_cast<TheHighScoresDialog*>(Dialog());
    ASSERT_NE(nullptr, list);
    EXPECT_TRUE(list->GetItemByID(TheHighScoresDialog::kClearItem)->GetInactive());
    EXPECT_TRUE(list->GetItemByID(TheHighScoresDialog::kEmptyItem)->GetVisible());
  }
  ASSERT_TRUE(ClickItem(Dialog(), TheHighScoresDialog::kCloseItem));
  EXPECT_TRUE(UntilNoDialog()) << "dialog " << DialogId() << " still up";
  EXPECT_FALSE(Paused());
  // Main menu, yes: back at the main menu.
  ChooseFromTheMenu(1);
  ASSERT_TRUE(ClickItem(Dialog(), 1));
  ASSERT_TRUE(Until([&] { return Script()->GetState() == AppStateMenuIdle && DialogId() == 0; }));
  // A new game to quit from: quit, yes, and the application asks to end.
  ClickMember(Script()->GetMenuButton(1), 0, 0);
  ToTheMap();
  ChooseFromTheMenu(7);
  ASSERT_TRUE(ClickItem(Dialog(), 1));
  EXPECT_TRUE(Until([] { return Application::quit; }));
}

TEST_F(GameDialogsTest, TheMenuAndAConfirmationShowOnTheScriptsCastOneOfEachKind) {
  WriteProgramFile("cfg/menudialog.cfg", "[dialog]\ntext=Menu\n");
  WriteProgramFile("cfg/popup.cfg", "[quitconfirmation]\ntext=Quit?\n");
  game = std::make_unique<TheGame>();
  ASSERT_TRUE(game->OnInit(0, nullptr));
  TheScript* script = game->GetGameScript();
  for (int i = 0; i < 500 && script->GetState() != AppStateMenuIdle; ++i) Frame();
  Cast* cast = script->GetCast();
  auto dialogs = [&] {
    int n = 0;
    for (CastMember* m : cast->GetCastMembers()) n += m->IsADialog() ? 1 : 0;
    return n;
  };
  script->DialogButtonClicked(100, 7, 0);  // no menu: the confirmation alone
  Frame();
  EXPECT_EQ(1, dialogs());
  script->DialogButtonClicked(100, 7, 0);
  Frame();
  EXPECT_EQ(1, dialogs()) << "the previous confirmation is released";
  script->DialogButtonClicked(101, 2, 0);
  Frame();
  EXPECT_FALSE(Application::IsQuitting());
}

class QuitDialogTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    WritePicture("images/tiles.png", 48, 48, 40, 60, 90);
    WriteProgramFile("cfg/dquit.cfg", "[dialog]\ncontrols=list\ntext=Quit?\nfont=" +
                                          TestFontPath() + "\nfontsize=14\n[list]\n01=box\n"
                                          "[box]\ntype=background\nimg=images/tiles.png\n"
                                          "tilecols=3\ntilerows=3\n");
    fw = std::make_unique<Framework>();
    ASSERT_TRUE(fw->OnInit(0, nullptr));
    cfg = std::make_unique<ConfigFile>(u"cfg/dquit.cfg");
  }
  void TearDown() override {
    Frames(2);
    cfg.reset();
    fw->OnExit();
    fw.reset();
    GameFixture::TearDown();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      clock.Advance(10);
      fw->DoIt();
    }
  }
  QuitDialog* Open() {
    auto* d = new QuitDialog(fw.get(), nullptr, cfg.get(), fw->GetMainManager()->GetCast(), 4,
                             nullptr, nullptr);
    d->Init(cfg.get(), u"dialog");
    d->Show(0, 0, -1, -1, false, 200);
    Frames(1);
    return d;
  }
  std::unique_ptr<Framework> fw;
  std::unique_ptr<ConfigFile> cfg;
};

TEST_F(QuitDialogTest, EnterClosesItWithoutQuittingAndOkQuits) {
  QuitDialog* d = Open();
  EXPECT_EQ("QuitDialog", wstr::ToUtf8(d->GetName()));
  ASSERT_TRUE(d->IsAttached());
  EXPECT_TRUE(d->EnterKeyPressed());
  Frames(60);
  EXPECT_FALSE(d->IsAttached()) << "closed";
  EXPECT_FALSE(Application::IsQuitting());
  d->DialogButtonClicked(5, 1, 0);
  EXPECT_FALSE(Application::IsQuitting()) << "another dialog's item";
  d->DialogButtonClicked(4, 2, 0);
  EXPECT_FALSE(Application::IsQuitting()) << "Cancel";
  d->DialogButtonClicked(4, 1, 0);
  EXPECT_TRUE(Application::IsQuitting());
  d->Release();
}

// The fixture's file has no buttons at all: the dialog gets a default Quit
// (item 1) and Cancel (item 2, Esc), with an error line for each; Esc
// closes it without quitting, and a click where Quit is drawn quits.
TEST_F(QuitDialogTest, AFileWithoutItsButtonsGetsDefaultOnes) {
  WriteProgramFile("cfg/dquit.cfg", "[dialog]\ncontrols=list\ntext=Quit?\nfont=" + TestFontPath() +
                                        "\nfontsize=14\nminsize=340,160\n[list]\n01=box\n"
                                        "[box]\ntype=background\nimg=images/tiles.png\n"
                                        "perpixel=1\ntilecols=3\ntilerows=3\n");
  cfg = std::make_unique<ConfigFile>(u"cfg/dquit.cfg");
  std::vector<std::string> errors;
  Debug::SetErrorSink([&errors](const std::string& line) { errors.push_back(line); });
  QuitDialog* d = Open();
  Debug::SetErrorSink(nullptr);
  Frames(60);
  DialogItem* quit = d->GetItemByID(1);
  DialogItem* back = d->GetItemByID(2);
  ASSERT_NE(nullptr, quit);
  ASSERT_NE(nullptr, back);
  EXPECT_EQ(2u, errors.size());
  EXPECT_LT(quit->GetScreenX() + quit->GetFrameWidth(), back->GetScreenX()) << "side by side";
  for (DialogItem* item : {quit, back}) {
    EXPECT_GE(item->GetScreenX(), d->GetX());
    EXPECT_LE(item->GetScreenX() + item->GetFrameWidth(), d->GetX() + d->GetW());
    EXPECT_LE(item->GetScreenY() + item->GetFrameHeight(), d->GetY() + d->GetH());
  }
  d->EscKeyPressed();
  Frames(60);
  EXPECT_FALSE(d->IsAttached()) << "Esc closes it";
  EXPECT_FALSE(Application::IsQuitting());
  d->Release();
  Frames(2);

  QuitDialog* again = Open();
  Frames(60);
  quit = again->GetItemByID(1);
  ASSERT_NE(nullptr, quit);
  const int x = quit->GetScreenX() + quit->GetFrameWidth() / 2;
  const int y = quit->GetScreenY() + quit->GetFrameHeight() / 2;
  // A press and release where the button is drawn, as the cast hands them on.
  Cast* cast = again->GetCast();
  ASSERT_NE(nullptr, cast);
  testmouse::Mouse mouse(testmouse::Calls(cast), [&] { Frames(1); });
  mouse.Click(x, y, testmouse::Clicking().MovingFirst().ThenFrames(20));
  EXPECT_TRUE(Application::IsQuitting()) << "Quit quits";
  again->Release();
}

}  // namespace
