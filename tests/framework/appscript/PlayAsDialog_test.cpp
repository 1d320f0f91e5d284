// Tests of the play-as dialog on the menu with real frames, clicks and keys: the automatic enter-name dialog, the click-here line, double clicks, adding while a start button waits, deleting, the slider and the arrow keys.
#include "framework/appscript/PlayAsDialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/appscript/PlayerDialogsTestEnv.h"

namespace {

class PlayAsTest : public PlayerDialogsTest {
 protected:
  // Opens the dialog through the menu's Player button.
  PlayAsDialog& OpenPlayAs() {
    ClickMember(Script().GetMenuButton(kMenuButtonPlayer));
    PlayAsDialog* dialog = PlayAs();
    EXPECT_NE(nullptr, dialog);
    Settle();
    return *dialog;
  }
  // A click on list line n (counted from the first visible line).
  void ClickLine(PlayAsDialog& dialog, int n) {
    DialogItem* list = dialog.GetListboxItem();
    ASSERT_NE(nullptr, list);
    const int h = list->GetListLineHeight();
    Click(list->GetScreenX() + 10, list->GetScreenY() + n * h + h / 2);
  }
};

// Joins the names with commas, so a whole list and its order can be compared in one check: Ann and
// Bob give "Ann,Bob", an empty list gives "".
std::string Names(const std::vector<WString>& names) {
  std::string s;
  for (const WString& n : names) s += (s.empty() ? "" : ",") + wstr::ToUtf8(n);
  return s;
}

// The dialog opens the enter-name dialog by itself a single time. After a cancel the list is still
// empty, so only the flag behind AutomaticOkDone keeps it from opening again; from then on the add
// button is the way in.
TEST_F(PlayAsTest, WithNoPlayersTheFirstActiveFrameOpensTheEnterNameDialogOnce) {
  StartMenu();
  PlayAsDialog& dialog = OpenPlayAs();
  EXPECT_TRUE(dialog.HasAddButton());
  EXPECT_TRUE(dialog.GetListBoxEntries().empty());
  ASSERT_NE(nullptr, EnterName());
  EXPECT_EQ(EnterName(), ActiveDialog()) << "the enter-name dialog is on top";
  EXPECT_TRUE(dialog.AutomaticOkDone());
  EXPECT_TRUE(dialog.GetDeleteItem()->GetInactive());
  // Cancel: back to the play-as dialog, which does not open it again.
  ClickItem(EnterName()->GetItemByID(2));
  Settle();
  EXPECT_EQ(&dialog, ActiveDialog());
  // The slot still holds the cancelled dialog. Comparing this pointer after more frames shows that
  // no new one has taken its place.
  EnterNameDialog* first = EnterName();
  Settle();
  EXPECT_EQ(first, EnterName());
  EXPECT_EQ(&dialog, ActiveDialog());
  // Add replaces the old enter-name dialog with a new one, which adds.
  ClickItem(dialog.GetAddItem());
  ASSERT_NE(nullptr, EnterName());
  Settle();
  EXPECT_EQ(EnterName(), ActiveDialog());
  Type("Ann");
  // Return carries character 13 along with the key code, and the enter-name layout ties Enter to
  // its OK button.
  Key(SDLK_RETURN, 13);
  Settle();
  EXPECT_EQ(&dialog, ActiveDialog());
  EXPECT_EQ("Ann", Names(dialog.GetNameList()));
  EXPECT_EQ("Ann", Names(StoredPlayers()));
  EXPECT_FALSE(dialog.GetDeleteItem()->GetInactive());
  EXPECT_EQ(AppStateMenuIdle, Script().GetState()) << "no start button waits: nothing starts";
}

TEST_F(PlayAsTest, WithoutAnAddButtonTheClickHereLineAddsAndOnlyNamesEnableDelete) {
  // The later img key replaces the picture from the base layout. With no picture there is no add
  // button, and the list gets the "New player" line at index 0 instead, which moves each name down
  // by one.
  WriteLayouts("[addbutton]\nimg=\n", "");
  WritePlayers("", {"Ann", "Bob"});
  StartMenu();
  PlayAsDialog& dialog = OpenPlayAs();
  EXPECT_FALSE(dialog.HasAddButton());
  EXPECT_EQ(nullptr, dialog.GetAddItem());
  EXPECT_EQ("New player,Ann,Bob", Names(dialog.GetNameList()));
  EXPECT_EQ(nullptr, EnterName()) << "names are listed: nothing opens by itself";
  ClickLine(dialog, 2);
  EXPECT_FALSE(dialog.GetDeleteItem()->GetInactive()) << "a name enables Delete";
  EXPECT_EQ(u"Bob", dialog.SelectedName());
  ClickLine(dialog, 0);
  ASSERT_NE(nullptr, EnterName()) << "the click-here line opens the enter-name dialog";
  EXPECT_TRUE(dialog.GetDeleteItem()->GetInactive());
  Settle();
  // Its own text counts as a taken name.
  Type("New player");
  Key(SDLK_RETURN, 13);
  EXPECT_EQ(u"Taken!", EnterName()->GetInfoItem()->GetText());
}

// The limit is strict: 499 ms between the two presses still counts as a double click, 500 ms does
// not. The third case is well within the time but on another line, so time alone must not be
// enough.
TEST_F(PlayAsTest, TwoClicksOnOneNameWithin500MsChooseIt) {
  struct Case {
    int firstLine, secondLine;
    uint32_t gapMs;
    bool chosen;
  } const cases[] = {{0, 0, 499, true}, {0, 0, 500, false}, {0, 1, 100, false}};
  for (const Case& c : cases) {
    // Each case starts with no player chosen.
    std::filesystem::remove(std::filesystem::path(user_) / "players.cfg");
    WritePlayers("", {"Ann", "Bob"});
    StartMenu();
    PlayAsDialog& dialog = OpenPlayAs();
    ClickLine(dialog, c.firstLine);
    // The first press counted at its own time; the click took two frames.
    clock.Advance(c.gapMs - 20);
    ClickLine(dialog, c.secondLine);
    Settle();
    const bool closed = ActiveDialog() == nullptr;
    EXPECT_EQ(c.chosen, closed) << c.gapMs << " ms, lines " << c.firstLine << c.secondLine;
    EXPECT_EQ(c.chosen ? u"Welcome Ann" : u"Welcome", Script().GetPlayerNameLine()->GetText())
        << c.gapMs;
    // Drops this round's script and its dialogs before the next round rewrites the player file and
    // builds a new menu.
    script.reset();
  }
}

TEST_F(PlayAsTest, OkChoosesTheShownLineEvenWhenTheListChangedMeanwhile) {
  WritePlayers("", {"Ann", "Bob"});
  StartMenu();
  PlayAsDialog& dialog = OpenPlayAs();
  ClickLine(dialog, 1);
  // Someone lists an older player while the dialog is open: the sorted
  // list and the shown lines no longer agree.
  Script().GetPlayers()->Write(u"players", u"Cy", 0);
  ClickItem(dialog.GetItemByID(PlayAsDialog::kItemOk));
  Settle();
  EXPECT_EQ(nullptr, ActiveDialog());
  EXPECT_EQ(u"Welcome Bob", Script().GetPlayerNameLine()->GetText());
  EXPECT_EQ(u"Bob", Script().GetPlayers()->currentPlayer);
}

TEST_F(PlayAsTest, ItOpensOnTheCurrentPlayerSoThatOkKeepsIt) {
  std::vector<std::string> twelve;
  // Gives P10 to P21, two digits each, so that order by text and order by number agree and P21
  // sits at index 11.
  for (int i = 0; i < 12; ++i) twelve.push_back("P" + std::to_string(10 + i));
  struct Case {
    const char* layout;  // extra lines of the play-as layout
    std::string current;
    std::vector<std::string> names;
    int line;            // the line selected when it opens
  } const cases[] = {
      {"", "Bob", {"Ann", "Bob", "Cy"}, 1},
      {"", "P21", twelve, 11},                              // below the box: scrolled to it
      {"[addbutton]\nimg=\n", "Bob", {"Ann", "Bob"}, 2},  // after the click-here line
      {"", "Gone", {"Ann", "Bob"}, 0},                      // not listed: the first line
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.current);
    // Written anew for each case, so that the add button removed by the third case is back for the
    // fourth.
    WriteLayouts(c.layout, "");
    std::filesystem::remove(std::filesystem::path(user_) / "players.cfg");
    WritePlayers(c.current, c.names);
    StartMenu();
    PlayAsDialog& dialog = OpenPlayAs();
    DialogItem* list = dialog.GetListboxItem();
    ASSERT_NE(nullptr, list);
    EXPECT_EQ(c.line, list->GetListBoxIndex());
    const int first = list->GetListBoxScrollPos();
    // The shown lines run from first up to, but not including, first plus the number of visible
    // lines; the selected line has to lie among them.
    EXPECT_TRUE(c.line >= first && c.line < first + list->GetListBoxNumLines())
        << "line " << c.line << " is shown from line " << first;
    // Read before Return closes the dialog, and compared afterwards with the player the script
    // then holds.
    const WString chosen = dialog.SelectedName();
    Key(SDLK_RETURN, 13);
    Settle();
    EXPECT_EQ(nullptr, ActiveDialog());
    EXPECT_EQ(chosen, Script().GetPlayers()->currentPlayer);
    if (c.line > 0) {
      EXPECT_EQ(wstr::FromUtf8(c.current), chosen);
    }
    script.reset();
  }
}

// The start button leaves its variant waiting in the script and sends the player through two
// dialogs. One Return in the upper dialog has to add the name, choose it, close both dialogs and
// start the waiting game.
TEST_F(PlayAsTest, AddingAPlayerWhileAStartButtonWaitsStartsThatGame) {
  StartMenu();
  ClickMember(Script().GetStartButton(1));
  ASSERT_NE(nullptr, PlayAs()) << "no player: the start button opens the play-as dialog";
  EXPECT_EQ(1, Script().GetGameVariant());
  Settle();
  ASSERT_EQ(EnterName(), ActiveDialog());
  Type("Zed");
  Key(SDLK_RETURN, 13);
  // Only frames run here, with no input, for up to 3000 ms, so the start must follow from the
  // added name alone.
  ASSERT_TRUE(RunUntil([&] { return Script().Reached(AppStateStartGame); }, 3000))
      << "no further click";
  EXPECT_EQ(nullptr, ActiveDialog()) << "both dialogs closed";
  EXPECT_EQ("Zed", Names(StoredPlayers()));
  EXPECT_EQ(u"Zed", Script().GetPlayers()->currentPlayer);
  EXPECT_EQ(u"Zed.plr", Players().playerFile);
}

TEST_F(PlayAsTest, TwoDeletionsInARowAskForEachNameAndForgetTheCurrentPlayer) {
  WritePlayers("Ann", {"Ann", "Bob"});
  StartMenu();
  EXPECT_EQ(u"Welcome Ann", Script().GetPlayerNameLine()->GetText());
  PlayAsDialog& dialog = OpenPlayAs();
  for (const char16_t* name : {u"Ann", u"Bob"}) {
    ClickLine(dialog, 0);
    ASSERT_EQ(name, dialog.SelectedName());
    ClickItem(dialog.GetDeleteItem());
    ASSERT_NE(nullptr, DeleteName()) << wstr::ToUtf8(name);
    Settle();
    ASSERT_EQ(DeleteName(), ActiveDialog());
    Key(SDLK_RETURN, 13);  // Yes
    Settle();
    EXPECT_EQ(&dialog, ActiveDialog());
  }
  // The script is told of each deletion once and in order, apart from the change to the stored
  // list.
  EXPECT_EQ((std::vector<WString>{u"Ann", u"Bob"}), Script().deleted);
  EXPECT_EQ("", Names(StoredPlayers()));
  EXPECT_TRUE(dialog.GetDeleteItem()->GetInactive());
  EXPECT_EQ(u"Welcome", Script().GetPlayerNameLine()->GetText());
  EXPECT_EQ(u"", Script().GetPlayers()->currentPlayer) << "a deleted player is not chosen";
  // A temporary object reads the file again, so the current player is shown to be cleared on disk
  // as well as in memory.
  EXPECT_EQ(u"", ConfigFilePlayers().currentPlayer);
  // The list is empty now, and the enter-name dialog does not open by itself.
  Settle();
  EXPECT_EQ(&dialog, ActiveDialog());
}

// Slider value 100 stands for the top of the list and 0 for its last page. A list that fits the
// box stays at 0 whatever the value.
TEST_F(PlayAsTest, TheSliderScrollsFromTheFirstLinesToTheLastPage) {
  WriteLayouts(
      "[slider]\nknobimage=images/knob.png\nleftimage=images/vtrack.png\norientation=0\n"
      "pos=124,2\n",
      "");
  // How many lines fit depends on the font, so two positions are markers worked out below: -1
  // means the last page and -2 halfway to it.
  struct Case {
    int players, value, position;
  } const cases[] = {{12, 100, 0}, {12, 0, -1}, {12, 50, -2}, {3, 0, 0}, {3, 100, 0}};
  for (const Case& c : cases) {
    std::vector<std::string> names;
    for (int i = 0; i < c.players; ++i) names.push_back("P" + std::to_string(10 + i));
    WritePlayers("", names);
    StartMenu();
    PlayAsDialog& dialog = OpenPlayAs();
    ASSERT_NE(nullptr, dialog.GetSliderControlItem());
    DialogItem* list = dialog.GetListboxItem();
    const int visible = list->GetListBoxNumLines();
    ASSERT_GT(visible, 0);
    // Twelve players must be more than the box can show, or the cases that scroll would have
    // nothing to scroll.
    ASSERT_LT(visible, 12);
    int expected = c.position;
    if (expected == -1) expected = c.players - visible;
    // Whole-number division cuts off: with 5 visible lines, (12 - 5) * 50 / 100 is 3.
    if (expected == -2) expected = (c.players - visible) * 50 / 100;
    // Sets the value by a direct call, so the result does not depend on where the mouse would hit
    // the knob.
    dialog.SliderSet(PlayAsDialog::kItemSlider, c.value);
    Frame();
    EXPECT_EQ(expected, list->GetListBoxScrollPos()) << c.players << " players at " << c.value;
    script.reset();
  }
}

TEST_F(PlayAsTest, ArrowKeysMoveTheSelectionAndStopAtTheEnds) {
  WritePlayers("", {"Ann", "Bob", "Cy"});
  StartMenu();
  PlayAsDialog& dialog = OpenPlayAs();
  DialogItem* list = dialog.GetListboxItem();
  struct Step {
    SDLKey key;
    int index;
  } const steps[] = {{SDLK_DOWN, 1}, {SDLK_DOWN, 2}, {SDLK_DOWN, 2}, {SDLK_UP, 1},
                     {SDLK_UP, 0}, {SDLK_UP, 0}};
  for (const Step& s : steps) {
    Key(s.key);
    EXPECT_EQ(s.index, list->GetListBoxIndex()) << s.key;
  }
  // Delete asks for the selected name.
  Key(SDLK_DELETE);
  ASSERT_NE(nullptr, DeleteName());
  Settle();
  // The layout ties Esc to the No button, so the names must all still be stored.
  Key(SDLK_ESCAPE);  // No
  Settle();
  EXPECT_EQ("Ann,Bob,Cy", Names(StoredPlayers()));
}

}  // namespace
