// Tests of the game's dialogs: the in-game menu's items, the confirmations' outcomes, the menu and confirmations on a running script, and the quit dialog's buttons and Enter.
#include "game/flow/GameDialogs.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/app/Framework.h"
#include "framework/cast/AnimationManager.h"
#include "framework/cast/Cast.h"
#include "framework/core/Application.h"
#include "framework/core/ConfigFile.h"
#include "framework/dialogs/DialogItem.h"
#include "game/flow/TheGame.h"
#include "game/flow/TheScript.h"
#include "support/GameFixture.h"

namespace {

// The script with its dialogs written down in place of shown.
class DialogScript : public TheScript {
 public:
  using TheScript::TheScript;
  using TheScript::OnMenuDialogItem;
  void ShowMessagePopup(const WString& section, int id, DialogListener*, int, int,
                        bool topmost) override {
    log.push_back("popup " + wstr::ToUtf8(section) + " " + std::to_string(id) +
                  (topmost ? " top" : ""));
  }
  void ShowOptions() override { log.push_back("options"); }
  void ShowRules() override { log.push_back("rules"); }
  void ShowHighScoresDialog() override { log.push_back("high scores"); }
  void ResumeAfterDialog(bool music) override {
    log.push_back(music ? "resume+music" : "resume");
    TheScript::ResumeAfterDialog(music);
  }
  void CloseDialogs() override {
    log.push_back("close");
    TheScript::CloseDialogs();
  }
  std::string Log() {
    std::string s;
    for (const std::string& e : log) s += (s.empty() ? "" : " | ") + e;
    log.clear();
    return s;
  }
  std::vector<std::string> log;
};

class DialogGame : public TheGame {
 protected:
  TheScript* NewScript(GameTime* gameTime) override { return new DialogScript(this, gameTime); }
};

class GameDialogsTest : public GameFixture {
 protected:
  void TearDown() override {
    if (game) {
      game->OnExit();
      game.reset();
    }
    GameFixture::TearDown();
  }
  DialogScript* Start() {
    game = std::make_unique<DialogGame>();
    EXPECT_TRUE(game->OnInit(0, nullptr));
    auto* script = static_cast<DialogScript*>(game->GetGameScript());
    for (int i = 0; i < 500 && script->GetState() != AppStateMenuIdle; ++i) Frame();
    script->log.clear();
    return script;
  }
  void Frame() {
    clock.Advance(10);
    game->DoIt();
  }
  std::unique_ptr<TheGame> game;
};

TEST_F(GameDialogsTest, MenuItemTable) {
  DialogScript* script = Start();
  const std::pair<int, const char*> rows[] = {
      {1, "close | popup mainmenuconfirmation 103"},
      {2, "close | options"},
      {3, "close | rules"},
      {4, "close | high scores"},
      {5, "close | popup newgameconfirmation 102"},
      {6, "resume+music"},
      {7, "close | popup quitconfirmation 101"},
      {8, ""},
  };
  for (const auto& row : rows) {
    script->DialogButtonClicked(100, row.first, 0);
    EXPECT_EQ(row.second, script->Log()) << "item " << row.first;
  }
}

TEST_F(GameDialogsTest, ConfirmationOutcomeTable) {
  struct Row {
    int dialog, item;
    const char* log;
    int state;  // the script's next state; 0: unchanged
  } rows[] = {
      {101, 2, "resume+music", 0},
      {101, 1, "resume", AppStateQuitRequested},
      {9, 200, "popup clearhighscoresconfirmation 104 top", 0},
      {9, 1, "", 0},
      {104, 1, "", 0},
      {103, 2, "resume+music", 0},
  };
  for (const Row& r : rows) {
    DialogScript* script = Start();
    const int before = script->GetState();
    script->DialogButtonClicked(r.dialog, r.item, 0);
    EXPECT_EQ(r.log, script->Log()) << "dialog " << r.dialog << " item " << r.item;
    EXPECT_EQ(r.state ? r.state : before, script->GetState())
        << "dialog " << r.dialog << " item " << r.item;
    game->OnExit();
    game.reset();
  }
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
  cast->MouseMove(x, y);
  cast->MouseDown(x, y, 1);
  Frames(1);
  cast->MouseUp(x, y, 1);
  Frames(20);
  EXPECT_TRUE(Application::IsQuitting()) << "Quit quits";
  again->Release();
}

}  // namespace
