// Tests of the game's play-as dialog on the menu with real frames and keys: Enter does not close it, the Delete key needs two players, and when the Delete button shows.
#include "game/flow/CDQPlayAsDialog.h"

#include <gtest/gtest.h>

#include "framework/appscript/PlayerDialogsTestEnv.h"

namespace {

// The menu's script with the game's play-as dialog.
class GameRulesScript : public PlayerScript {
 public:
  using PlayerScript::PlayerScript;
  // The factory through which the script gets its play-as dialog. Overriding it makes the menu's
  // own player button open the game's dialog, with nothing else replaced.
  PlayAsDialog* NewPlayAsDialog(ConfigFilePlayAsDialog* config, Cast* cast) override {
    return new CDQPlayAsDialog(GetPlayers(), config, this, cast, kDialogPlayAs, nullptr,
                               Framework());
  }
};

class GamePlayAsTest : public PlayerDialogsTest {
 protected:
  // Writes the player list, starts a new script, waits until the menu is idle and opens the dialog
  // by clicking the player button. The reference returned is good only until the script is reset.
  CDQPlayAsDialog& Open(const std::vector<std::string>& names) {
    WritePlayers("", names);
    auto* made = new GameRulesScript(&App(), App().manager->GetGameTime());
    script.reset(made);
    App().manager->SetScript(made);
    EXPECT_TRUE(RunUntil([&] { return made->Reached(AppStateMenuIdle); }));
    ClickMember(Script().GetMenuButton(kMenuButtonPlayer));
    auto* dialog = dynamic_cast<CDQPlayAsDialog*>(PlayAs());
    EXPECT_NE(nullptr, dialog);
    Settle();
    return *dialog;
  }
};

TEST_F(GamePlayAsTest, EnterKeepsTheDialogOpenAndTheDeleteKeyNeedsTwoPlayers) {
  struct Case {
    std::vector<std::string> names;
    bool asks;
  } const cases[] = {{{"Ann"}, false}, {{"Ann", "Bob"}, true}};
  for (const Case& c : cases) {
    // Removes the list saved by the previous case, so that each one starts with just its own
    // names.
    std::filesystem::remove(std::filesystem::path(user_) / "players.cfg");
    CDQPlayAsDialog& dialog = Open(c.names);
    Key(SDLK_RETURN, 13);
    Settle();
    EXPECT_EQ(&dialog, ActiveDialog()) << "Enter chooses nobody";
    // The greeting still names no player, so Enter did not pick the selected one either.
    EXPECT_EQ(u"Welcome", Script().GetPlayerNameLine()->GetText());
    Key(SDLK_DELETE);
    EXPECT_EQ(c.asks, DeleteName() != nullptr) << c.names.size() << " players";
    // Ends this menu before the next case opens another, which leaves the dialog reference
    // dangling.
    script.reset();
  }
}

TEST_F(GamePlayAsTest, TheDeleteButtonHidesWithoutPlayersAndAfterReportsButTheArrows) {
  CDQPlayAsDialog& empty = Open({});
  EXPECT_FALSE(empty.GetDeleteItem()->GetVisible()) << "nobody to delete";
  // The first dialog goes with its script, so empty must not be used below.
  script.reset();
  CDQPlayAsDialog& dialog = Open({"Ann", "Bob"});
  EXPECT_TRUE(dialog.GetDeleteItem()->GetVisible());
  ClickItem(dialog.GetAddItem());
  EXPECT_FALSE(dialog.GetDeleteItem()->GetVisible()) << "hidden after Add";
  // Add opened the enter-name dialog, which the Escape below then cancels.
  ASSERT_NE(nullptr, EnterName());
  Settle();
  Key(SDLK_ESCAPE);  // the enter-name dialog's Cancel
  Settle();
  EXPECT_TRUE(dialog.GetDeleteItem()->GetVisible()) << "two players: back after the answer";
  ClickItem(dialog.GetItemByID(PlayAsDialog::kItemDown));
  EXPECT_TRUE(dialog.GetDeleteItem()->GetVisible()) << "the arrows keep it";
}

}  // namespace
