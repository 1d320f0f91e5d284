// Every dialog of the demo game, opened as a player opens it on the assembled game folder, with each of its controls clicked by the scripted player at the centre of where it is drawn, and what each click does; a dialog whose controls are drawn away from their places; the left panel's buttons in the mini-game after a search.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "framework/appscript/AppScript.h"
#include "framework/appscript/ConfigFilePlayers.h"
#include "framework/appscript/NameDialogs.h"
#include "framework/appscript/PlayAsDialog.h"
#include "framework/appscript/RulesDialog.h"
#include "framework/appscript/TellAFriendDialog.h"
#include "framework/cast/CastMemberButton.h"
#include "framework/core/ConfigFileGame.h"
#include "framework/dialogs/CastMemberDialogImage.h"
#include "framework/dialogs/CastMemberDialogResizable.h"
#include "framework/media/Canvas.h"
#include "framework/media/Font.h"
#include "framework/media/Image.h"
#include "game/flow/LeftPanel.h"
#include "game/minigames/CFlyer.h"
#include "game/minigames/CMatchFlyerScreen.h"
#include "game/play/PlayScript.h"
#include "game/play/PlayWorld.h"
#include "game/screens/CMapScreen.h"
#include "game/screens/EndMatchDialog.h"
#include "game/screens/GameTimers.h"
#include "game/search/CSearchScreen.h"
#include "game/state/CDQGameStateData.h"
#include "support/DemoGameFixture.h"
#include "support/FakeProcessService.h"
#include "support/RealWork.h"
#include "support/RecordingListener.h"
#include "support/TestFonts.h"

namespace {

namespace fs = std::filesystem;

// The game as the scripted player sees it, with what goes wrong noted
// instead of ending the program.
class TestWorld : public GamePlayWorld {
 public:
  using GamePlayWorld::GamePlayWorld;
  void Fail(const std::string& message) override { failures.push_back(message); }
  void Quit() override { ++quits; }
  std::vector<std::string> failures;
  int quits = 0;
};

class DemoDialogsTest : public DemoGameFixture {
 protected:
  void SetUp() override {
    DemoGameFixture::SetUp();
    world = std::make_unique<TestWorld>(game.get());
  }
  void TearDown() override {
    world.reset();
    DemoGameFixture::TearDown();
  }

  // Plays the lines with the scripted player, a frame at a time; false
  // (with the reason) when a line failed or the lines did not end in time
  // (real time: the game loads on threads meanwhile).
  ::testing::AssertionResult Play(const std::string& lines) {
    std::string error;
    std::unique_ptr<PlayScript> script = PlayScript::FromText(lines, world.get(), &error);
    if (!script) return ::testing::AssertionFailure() << error;
    world->failures.clear();
    realwork::StepUntil([&] { return script->Finished() || script->Failed(); }, [&] {
      script->Frame();
      Frame();
    });
    if (script->Failed()) {
      return ::testing::AssertionFailure()
             << (world->failures.empty() ? "failed" : world->failures.back()) << " in state "
             << world->State();
    }
    if (!script->Finished()) return ::testing::AssertionFailure() << "not done in " << world->State();
    return ::testing::AssertionSuccess();
  }
  // The names the play-as dialog on top lists.
  std::vector<std::string> Names() {
    auto* playAs = dynamic_cast<PlayAsDialog*>(Dialog());
    std::vector<std::string> names;
    if (playAs == nullptr) return {"no play-as dialog"};
    for (const WString& name : playAs->GetNameList()) names.push_back(wstr::ToUtf8(name));
    return names;
  }
  int GameValue(const char16_t* key) {
    return game->GetGameConfig()->Value(u"game", key, -1).ToInt();
  }
  // A first start up to the menu with the player "tester".
  void ToTheMenu() {
    ASSERT_TRUE(Play("wait menu/entername\ntype tester\nclick @dialog.1\nwait menu/playas\n"
                     "clickwhile menu/playas @playas.ok\nexpect menu\n"));
  }
  // The saved game of the player in the per-user folder, written as the
  // game writes it.
  void WriteSavedGame(const std::string& player,
                      const std::vector<std::vector<std::string>>& entries) {
    ConfigFile save(wstr::FromUtf8(player + ".cfg"), ConfigFile::Options().Quiet());
    for (const std::vector<std::string>& e : entries)
      save.Write(wstr::FromUtf8(e[0]), wstr::FromUtf8(e[1]), wstr::FromUtf8(e[2]));
    save.Flush();
  }
  // The left panel's button, or null.
  CastMemberButton* HudButton(int id) {
    LeftPanel* panel = Script()->GetLeftPanel();
    if (panel == nullptr) return nullptr;
    for (CastMemberImage* member : panel->GetMembers()) {
      auto* button = dynamic_cast<CastMemberButton*>(member);
      if (button != nullptr && button->GetID() == id) return button;
    }
    return nullptr;
  }
  // The game started, up to the first level's map.
  void ToTheMap() {
    ToTheMenu();
    ASSERT_TRUE(Play("click @menu.play\nclickuntil map/1 @case.continue\nwait map/1\n"));
  }

  std::unique_ptr<TestWorld> world;
};

TEST_F(DemoDialogsTest, TheFirstStartsNameDialogsTakeEachClickWhereTheControlIsDrawn) {
  ASSERT_TRUE(Play("wait menu/entername\n"));
  ASSERT_EQ(2, DialogId()) << "the enter-name dialog comes up on its own";
  // Cancel: back to the play-as dialog, which lists nobody.
  ASSERT_TRUE(Play("click @dialog.2\nwait menu/playas\n"));
  EXPECT_EQ(std::vector<std::string>{}, Names());
  // Add: a name typed into its input, then OK; with one name there is
  // nothing to delete.
  const std::string add = "click @dialog.51\nwait menu/entername\nclick @dialog.6\ntype ";
  ASSERT_TRUE(Play(add + "zed\nclick @dialog.1\nwait menu/playas\nframes 30\n"));
  EXPECT_EQ(std::vector<std::string>{"zed"}, Names());
  int x = 0, y = 0;
  const void* who = nullptr;
  EXPECT_FALSE(world->Locate("dialog.100", &x, &y, &who)) << "no Delete for the only name";
  ASSERT_TRUE(Play(add + "amy\nclick @dialog.1\nwait menu/playas\nframes 30\n"));
  EXPECT_EQ((std::vector<std::string>{"zed", "amy"}), Names());
  // A click on the first line selects it (where its line is drawn in the list box).
  DialogItem* list = Dialog()->GetItemByID(PlayAsDialog::kItemList);
  ASSERT_NE(nullptr, list);
  const Fr::Rectangle box = list->GetScreenRect();
  const std::string firstLine = std::to_string(box.GetX() + 40) + " " +
                                std::to_string(box.GetY() + list->GetListLineHeight() / 2 + 2);
  ASSERT_TRUE(Play("click " + firstLine + "\nframes 30\n"));
  EXPECT_EQ(0, list->GetListBoxIndex());
  // Delete asks; No keeps the name, Yes takes it.
  ASSERT_TRUE(Play("click @dialog.100\nwaitfor @dialog.2\nclick @dialog.2\nframes 30\n"));
  EXPECT_EQ(1, DialogId()) << "the question closed, the play-as dialog stays";
  EXPECT_EQ((std::vector<std::string>{"zed", "amy"}), Names());
  ASSERT_TRUE(Play("click @dialog.100\nwaitfor @dialog.1\nclick @dialog.1\nframes 30\n"));
  EXPECT_EQ(std::vector<std::string>{"amy"}, Names());
  // Its own Cancel closes it; the player button opens it again, and OK
  // chooses the selected player.
  ASSERT_TRUE(Play("click @dialog.2\nwait menu\nframes 30\nexpect menu\n"));
  EXPECT_EQ(0, DialogId());
  ASSERT_TRUE(Play("click @menu.15\nwait menu/playas\nclick " + firstLine +
                   "\nclick @dialog.1\nwait menu\nframes 30\nexpect menu\n"));
  EXPECT_EQ(u"amy", Script()->GetPlayers()->currentPlayer);
}

TEST_F(DemoDialogsTest, TheNameDialogSaysItsRuleAndRefusesWhatBreaksIt) {
  ASSERT_TRUE(Play("wait menu/entername\nwaitfor @dialog.1\n"));
  auto* dialog = dynamic_cast<EnterNameDialog*>(Dialog());
  ASSERT_NE(nullptr, dialog);
  DialogItem* info = dialog->GetInfoItem();
  const WString rule = u"Up to 12 letters A-Z, digits, blanks or _";
  EXPECT_EQ(rule, info->GetText()) << "the rule shows from the start";
  // OK and Enter on an empty name both give the refusal.
  ASSERT_TRUE(Play("click @dialog.1\nframes 5\n"));
  EXPECT_EQ(u"Please type a name.", info->GetText()) << "OK";
  ASSERT_TRUE(Play("frames 220\n"));
  EXPECT_EQ(rule, info->GetText()) << "two seconds later";
  Key(SDLK_RETURN, 13);
  EXPECT_EQ(u"Please type a name.", info->GetText()) << "Enter";
  // A letter outside A-Z is refused with a word, not dropped unseen.
  ASSERT_TRUE(Play("frames 220\ntype Jo\n"));
  Key(SDLK_WORLD_73, 0xE9);  // é
  EXPECT_EQ(u"Only A-Z, 0-9, blanks and _ can be used.", info->GetText());
  EXPECT_EQ(u"Jo", dialog->GetNameInput()->GetText());
  ASSERT_TRUE(Play("key return\nwait menu/playas\n"));
  EXPECT_EQ(std::vector<std::string>{"Jo"}, Names());
}

// A result dialog's text (lines of a resizable dialog) that ends a
// paragraph on a lone word is found by the layout check: the flyer-whole
// text as it once was ("... Its pet can go / home."), not as the demo has it.
TEST_F(DemoDialogsTest, TheLayoutCheckFindsAResultTextEndingOnALoneWord) {
  ToTheMenu();
  const struct {
    const char16_t* text;  // null: the file's own
    const char* lone;      // the word left alone, "" none
  } rows[] = {
      {u"The flyer is whole again! Its pet can go home.@The time left on the clock was "
       u"turned@into donations.",
       "\"home.\" alone"},
      {nullptr, ""},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.lone);
    ConfigFile file(u"cfg/dmini1comp.cfg");
    file.AllowFlushes(false);
    if (r.text != nullptr) file.Write(u"dialog", u"text", r.text);
    auto* dialog = new CastMemberDialogResizable(nullptr, Script()->GetCast(), 99, nullptr, nullptr);
    ASSERT_TRUE(dialog->Init(&file, u"dialog"));
    dialog->Show(0, 0);
    ASSERT_TRUE(Play("frames 40\n"));
    const std::string faults = world->LayoutFaults();
    if (*r.lone == '\0') {
      EXPECT_EQ(std::string::npos, faults.find("alone")) << faults;
    } else {
      EXPECT_NE(std::string::npos, faults.find(r.lone)) << faults;
    }
    dialog->Release();
    ASSERT_TRUE(Play("frames 5\n"));
  }
}

// The demo's distributor allows no network: tell a friend sends nothing,
// and its confirmation says so instead of thanking for a message on its way.
TEST_F(DemoDialogsTest, TellAFriendInTheDemoSaysThatNothingWasSent) {
  ToTheMenu();
  ASSERT_TRUE(Play("click @menu.12\nwaitfor @dialog.55\nclick @dialog.55\nwaitfor @dialog.11\n"
                   "click @dialog.11\ntype pal@c.d\nclick @dialog.1\nframes 120\n"));
  ASSERT_EQ(TellAFriendDialog::kConfirmationId, DialogId());
  std::string said;
  for (const auto& item : Dialog()->GetItems()) {
    if (item != nullptr && item->GetVisible()) said += wstr::ToUtf8(item->GetText()) + "|";
  }
  EXPECT_NE(std::string::npos, said.find("nothing was sent")) << said;
  EXPECT_EQ(std::string::npos, said.find("on its way")) << said;
  EXPECT_EQ(nullptr, game->GetWebUpdater()) << "no request was made";
  ASSERT_TRUE(Play("click @dialog.1\nframes 30\n"));
  EXPECT_EQ(4, DialogId()) << "back to the options";
}

TEST_F(DemoDialogsTest, TheMainMenusDialogsTakeEachClickWhereTheControlIsDrawn) {
  ToTheMenu();
  // Options: each check box turns its setting over (twice: back as it was),
  // each slider takes the volume of the middle, More info and Tell a friend
  // open their dialogs over it, OK closes and keeps the volumes.
  const int highDetail = GameValue(u"highdetail");
  const int fullScreen = GameValue(u"fullscreen");
  ASSERT_TRUE(Play("click @menu.12\nwaitfor @dialog.1\n"));
  ASSERT_EQ(4, DialogId());
  ASSERT_TRUE(Play("click @dialog.52\n"));
  EXPECT_EQ(1 - highDetail, GameValue(u"highdetail"));
  ASSERT_TRUE(Play("click @dialog.52\n"));
  EXPECT_EQ(highDetail, GameValue(u"highdetail"));
  ASSERT_TRUE(Play("click @dialog.53\n"));
  EXPECT_EQ(1 - fullScreen, GameValue(u"fullscreen"));
  ASSERT_TRUE(Play("click @dialog.53\n"));
  EXPECT_EQ(fullScreen, GameValue(u"fullscreen"));
  for (const char16_t* volume : {u"soundsvol", u"musicvol"}) {
    SCOPED_TRACE(wstr::ToUtf8(volume));
    const int item = volume[0] == u's' ? 50 : 51;
    ASSERT_TRUE(Play("click @dialog." + std::to_string(item) + "\n"));
    // The middle of the track: about half of 128.
    EXPECT_GE(GameValue(volume), 50);
    EXPECT_LE(GameValue(volume), 78);
  }
  ASSERT_TRUE(Play("click @dialog.54\nframes 30\n"));
  EXPECT_EQ(6, DialogId()) << "the high-detail dialog";
  ASSERT_TRUE(Play("click @dialog.1\nframes 30\n"));
  EXPECT_EQ(4, DialogId());
  ASSERT_TRUE(Play("click @dialog.55\nframes 30\n"));
  EXPECT_EQ(7, DialogId()) << "the tell-a-friend dialog";
  ASSERT_TRUE(Play("click @dialog.1\nframes 30\n"));
  EXPECT_EQ(7, DialogId()) << "Send with nothing typed stays";
  // Its label says what is wrong and still names the field, within the
  // dialog and clear of the field.
  auto* tell = dynamic_cast<TellAFriendDialog*>(Dialog());
  ASSERT_NE(nullptr, tell);
  EXPECT_EQ(u"Friend (not valid):", tell->GetToLabel()->GetText());
  EXPECT_EQ("", world->LayoutFaults());
  ASSERT_TRUE(Play("click @dialog.2\nframes 30\n"));
  EXPECT_EQ(4, DialogId());
  const int sounds = GameValue(u"soundsvol");
  ASSERT_TRUE(Play("click @dialog.1\nframes 30\n"));
  EXPECT_EQ(0, DialogId());
  EXPECT_EQ(sounds, GameValue(u"soundsvol"));

  // Rules: Next to the last page (Previous greyed on the first, Next on the
  // last), Previous back, Done.
  ASSERT_TRUE(Play("click @menu.13\nwaitfor @dialog.3\n"));
  auto* rules = dynamic_cast<RulesDialog*>(Dialog());
  ASSERT_NE(nullptr, rules);
  int x = 0, y = 0;
  const void* who = nullptr;
  EXPECT_FALSE(world->Locate("dialog.4", &x, &y, &who)) << "Previous is greyed on the first page";
  ASSERT_TRUE(Play("click @dialog.3\nframes 10\n"));
  EXPECT_EQ(2, rules->GetPage());
  ASSERT_TRUE(Play("click @dialog.4\nframes 10\n"));
  EXPECT_EQ(1, rules->GetPage());
  ASSERT_TRUE(Play("click @dialog.1\nframes 30\n"));
  EXPECT_EQ(0, DialogId());

  // Quit: Cancel stays, OK quits.
  ASSERT_TRUE(Play("click @menu.quit\nwaitfor @dialog.2\nclick @dialog.2\nframes 30\n"));
  EXPECT_EQ(0, DialogId());
  EXPECT_FALSE(Application::quit);
  ASSERT_TRUE(Play("click @menu.quit\nwaitfor @dialog.1\nclick @dialog.1\nframes 30\n"));
  EXPECT_TRUE(Application::quit);
}

TEST_F(DemoDialogsTest, TheInGameMenuItemsEachOpenTheirDialogOverThePausedGame) {
  ToTheMap();
  struct Case {
    const char* name;
    int item;          // the menu's item clicked
    int opens;         // the dialog id then on top, 0 none
    std::string then;  // lines that close it again
  };
  const Case cases[] = {
      {"RESUME", 6, 0, ""},
      {"MAIN MENU, declined", 1, 103, "click @dialog.2\n"},
      {"OPTIONS", 2, 4, "click @dialog.1\n"},
      {"RULES", 3, 5, "click @dialog.1\n"},
      {"HIGH SCORES", 4, 9, "click @dialog.201\n"},
      {"NEW GAME, declined", 5, 102, "click @dialog.2\n"},
      {"QUIT, declined", 7, 101, "click @dialog.2\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(Play("click @hud.100\nwaitfor @dialog." + std::to_string(c.item) + "\n"));
    EXPECT_EQ(100, DialogId()) << "the menu is up";
    EXPECT_TRUE(Paused()) << "over a paused game";
    ASSERT_TRUE(Play("click @dialog." + std::to_string(c.item) + "\nframes 60\n"));
    EXPECT_EQ(c.opens, DialogId());
    if (!c.then.empty()) {
      ASSERT_TRUE(Play(c.then + "frames 60\n"));
    }
    EXPECT_EQ(0, DialogId()) << "closed";
    EXPECT_FALSE(Paused()) << "the game goes on";
    EXPECT_EQ("map/1", world->State());
    EXPECT_FALSE(Application::quit);
  }
}

// A search turns MAP on (and JOURNAL and HINT off); the screen after it
// starts with all three off: in match the flyer after the first level's
// last search, its result and its case pages, a click where each is drawn
// leaves the player in the mini-game.
TEST_F(DemoDialogsTest, TheButtonsASearchTurnsOnAreOffInTheMiniGameAfterIt) {
  ToTheMenu();
  WriteSavedGame("tester", {{"Main", "Donations", "0"},
                            {"Main", "Time", "900"},
                            {"Main", "Hints", "3"},
                            {"Main", "Level", "1"},
                            {"Main", "LevelState", "1"},
                            {"FoundPets", "Count", "1"},
                            {"FoundPets", "Pet0", "whiskers"},
                            {"SearchLocations", "Count", "1"},
                            {"SearchLocations", "Loc0", "Harbour,1"},
                            {"Journal", "Count", "2"},
                            {"Journal", "Record0", "level1_start"},
                            {"Journal", "Record1", "level1_harbour"}});
  ASSERT_TRUE(Play("click @menu.play\nwait map/1\nclick @map.next\nwait search/1\n"
                   "waitfor @hud.103\n"));
  ASSERT_TRUE(Play("clickuntil search/1/result @search.item\nexpect search/1/result:1\n"
                   "click @dialog.1\nclickuntil match/1 @case.continue\nwait match/1/dialog\n"
                   "click @dialog.1\nframes 60\nexpect match/1\n"));
  for (int id : {103, 101, 102}) {
    SCOPED_TRACE("button " + std::to_string(id));
    CastMemberButton* button = HudButton(id);
    ASSERT_NE(nullptr, button);
    int x = 0, y = 0;
    ASSERT_TRUE(GamePlayWorld::ClickPoint(button, Script()->GetCast(), &x, &y))
        << "drawn in the mini-game";
    EXPECT_FALSE(button->GetEnabled());
    ASSERT_TRUE(Play("click " + std::to_string(x) + " " + std::to_string(y) +
                     "\nframes 60\nexpect match/1\n"));
  }
}

// A saved game on the first level's map with no time left: the search
// entered from the map is lost at once, and its "Time is up" dialog comes
// over the loading picture, while the heads-up buttons and the scene still
// hold their presses. The dialog says what the loss cost, and the donations
// fall by just that: $50, or what was left of them. A click beside the
// dialog, on the heads-up menu button drawn there, opens nothing; a click
// where CANCEL or OK is drawn does what it does elsewhere: CANCEL to the
// menu, OK the level again on its map, saved with the level's own clock.
TEST_F(DemoDialogsTest, TheTimeIsUpDialogOverTheLoadingPictureTakesTheClickOnItsButtons) {
  ToTheMenu();
  struct Case {
    int item;
    int screenState;   // what the click asks of the search screen
    const char* then;  // the scripted player's wait for what follows
    int donations;     // before the loss
    int lost;          // what the loss takes
  } const cases[] = {
      {EndMatchDialog::kCancelItem, SearchStateLossCancel, "wait menu\n", 30, 30},
      {EndMatchDialog::kOkItem, SearchStateLossOk, "wait map/1\n", 80, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("item " + std::to_string(c.item));
    WriteSavedGame("tester", {{"Main", "Donations", std::to_string(c.donations)},
                              {"Main", "Time", "0"},
                              {"Main", "Hints", "3"},
                              {"Main", "Level", "1"},
                              {"Main", "LevelState", "1"},
                              {"FoundPets", "Count", "0"},
                              {"SearchLocations", "Count", "1"},
                              {"SearchLocations", "Loc0", "Harbour,1"},
                              {"Journal", "Count", "1"},
                              {"Journal", "Record0", "level1_start"}});
    ASSERT_TRUE(Play("click @menu.play\nwait map/1\nclick @map.next\nwait search/1/result:2\n"));
    auto* search = dynamic_cast<CSearchScreen*>(Script()->GetCurrentSearchScreen());
    ASSERT_NE(nullptr, search);
    ASSERT_TRUE(Script()->GetLoadingPicture()->IsVisible()) << "the scenery is still loading";
    CastMemberDialog* dialog = Dialog();
    auto* result = dynamic_cast<EndMatchDialog*>(dialog);
    ASSERT_NE(nullptr, result);
    std::string said = wstr::ToUtf8(result->GetText());
    for (char& ch : said) ch = ch == '@' || ch == '\n' ? ' ' : ch;
    EXPECT_NE(std::string::npos, said.find("with it $" + std::to_string(c.lost) + " of the donations"))
        << said;
    EXPECT_EQ(c.donations - c.lost, Script()->GetGameState()->GetDonations()->GetValue());
    Cast* cast = Script()->GetCast();
    // Its fade-in and the guard of its attach over, by the clock alone.
    const auto steady = [&] {
      return !dialog->Fading() &&
             clock.clock().Now() >= cast->GetAttachTime() + Cast::kAttachGuardMs;
    };
    ASSERT_TRUE(WithinFrames(100, steady));
    CastMemberButton* menu = HudButton(kPanelMenuButton);
    ASSERT_NE(nullptr, menu);
    const testmouse::Point beside = testmouse::DrawnCentre(menu);
    ASSERT_FALSE(dialog->Contains(beside.x, beside.y));
    ClickAt(beside.x, beside.y);
    Frames(100);
    EXPECT_EQ(dialog, Dialog()) << "no in-game menu over the result";
    EXPECT_EQ(SearchStateLost, search->GetState());

    ASSERT_TRUE(WithinFrames(100, steady));
    mouse.Click(testmouse::ItemCentre(dialog->GetItemByID(c.item)), kClick);
    ASSERT_EQ(c.screenState, search->GetState()) << "the click on the button was taken";
    ASSERT_TRUE(Play(c.then));
  }
  // OK started the level again and saved it with its own clock.
  ConfigFile saved(u"tester.cfg", ConfigFile::Options().Quiet());
  const int seconds = saved.Value(u"Main", u"Time", -1).ToInt();
  EXPECT_GT(seconds, 0) << "not the clock that ran out";
  EXPECT_EQ(Script()->GetGameState()->GetClock()->GetValue() / 1000, seconds);
  EXPECT_EQ(1, saved.Value(u"Main", u"Level", -1).ToInt());
}

// The map's tabs show which page is open: a tab is clearly brighter while
// its page is shown than while the other page is. Every page's texts (the
// numbers beside its places among them) stand out from what lies round them.
TEST_F(DemoDialogsTest, TheMapsTabsShowTheOpenPageAndEveryPageReads) {
  ToTheMap();
  ASSERT_TRUE(Play("waitfor @map.next\n"));
  auto* map = dynamic_cast<CMapScreen*>(Script()->GetScreen(ScreenMap));
  ASSERT_NE(nullptr, map);
  ASSERT_EQ(2u, map->GetTabs().size());
  // The mean relative brightness of the window over a tab.
  const auto brightness = [&](int tab) {
    CastMember* t = map->GetTabs()[static_cast<size_t>(tab)];
    SDL_Surface* window = SDL_GetVideoSurface();
    double sum = 0;
    int n = 0;
    for (int y = t->GetY(); y < t->GetY() + t->GetH(); ++y)
      for (int x = t->GetX(); x < t->GetX() + t->GetW(); ++x, ++n) {
        const Color c = Canvas::GetPixel(window, map->GetX() + x, map->GetY() + y);
        sum += 0.2126 * c.GetR() + 0.7152 * c.GetG() + 0.0722 * c.GetB();
      }
    return sum / n;
  };
  double shown[2] = {}, behind[2] = {};
  for (int page : {0, 1}) {
    SCOPED_TRACE(page);
    if (page != map->GetShownPage()) {
      CastMember* tab = map->GetTabs()[static_cast<size_t>(page)];
      ASSERT_TRUE(Play("click " + std::to_string(map->GetX() + tab->GetX() + tab->GetW() / 2) +
                       " " + std::to_string(map->GetY() + tab->GetY() + tab->GetH() / 2) +
                       "\nframes 60\n"));
    }
    ASSERT_EQ(page, map->GetShownPage());
    shown[page] = brightness(page);
    behind[1 - page] = brightness(1 - page);
    EXPECT_EQ("", world->LayoutFaults()) << "the texts of page " << page;
  }
  for (int tab : {0, 1})
    EXPECT_GT(shown[tab], behind[tab] * 1.4)
        << "tab " << tab << ": " << shown[tab] << " shown, " << behind[tab] << " behind";
}

// A quick burst of clicks on the map's place: the first starts the search,
// and the rest, made while the map leaves, while the search loads and in
// its first moments of play, are not delivered to the search (no wrong
// click, nothing collected, the clock as the map left it).
TEST_F(DemoDialogsTest, ABurstOfClicksOnTheMapsPlaceDoesNotSpillIntoTheSearch) {
  ToTheMap();
  auto* map = dynamic_cast<CMapScreen*>(Script()->GetScreen(ScreenMap));
  ASSERT_NE(nullptr, map);
  ASSERT_TRUE(Play("waitfor @map.next\n"));
  int x = 0, y = 0;
  const void* who = nullptr;
  ASSERT_TRUE(world->Locate("map.next", &x, &y, &who));
  // Three clicks a frame, as a quick hand's clicks come on a slow frame.
  const auto burst = [&] {
    for (int i = 0; i < 3; ++i) {
      mouse.Press(x, y);
      mouse.Release(x, y);
    }
    Frame();
  };
  // The search's scenery decodes on real workers: the bursts go on until it
  // plays, bounded by real time.
  CSearchScreen* search = nullptr;
  realwork::StepUntil(
      [&] {
        auto* current = dynamic_cast<CSearchScreen*>(Script()->GetCurrentSearchScreen());
        if (current != nullptr && current->IsActive() && current->InPlay()) search = current;
        return search != nullptr;
      },
      burst);
  ASSERT_NE(nullptr, search) << "the search came into play";
  const int shown = search->GetClockView()->GetDisplayedTime();
  const uint32_t arrived = clock.clock().Now();
  while (clock.clock().Now() < arrived + 300) burst();
  Frames(5);
  EXPECT_EQ(5, search->GetWrongClickCountdown()) << "no wrong click was counted";
  EXPECT_EQ(0, search->GetFoundClueCount()) << "nothing was collected";
  // The clock runs on (a few hundred milliseconds); a penalty takes 30 s.
  EXPECT_GT(search->GetClockView()->GetDisplayedTime(), shown - 5000) << "no time was taken";
}

// A modal dialog over the map keeps the map's buttons unlit under the
// pointer: the in-game menu, and its MAIN MENU question ("Leave this game
// for the main menu?"), whether the pointer comes over PARK while the
// dialog is up or rests there when it comes; once it is gone PARK lights
// again.
TEST_F(DemoDialogsTest, NoMapButtonLightsUnderAModalDialog) {
  ToTheMap();
  auto* map = dynamic_cast<CMapScreen*>(Script()->GetScreen(ScreenMap));
  ASSERT_NE(nullptr, map);
  CastMemberButton* park = nullptr;
  for (CMapLocationButton* button : map->GetButtons())
    if (button->IsVisible() && button->GetEnabled()) park = button;
  ASSERT_NE(nullptr, park) << "an open place on the map";
  const testmouse::Point on = testmouse::DrawnCentre(park);
  // Lit: its over look and flag, a few frames after the pointer came.
  const auto lit = [&](const testmouse::Point& to) {
    mouse.MoveTo(to.x, to.y);
    Frames(4);
    return park->GetMouseOver() || park->GetFrame() == CastMemberButton::kFrameOver;
  };
  const testmouse::Point away{on.x + 200, on.y + 150};
  ASSERT_TRUE(lit(on)) << "PARK lights without a dialog";
  ASSERT_FALSE(lit(away));

  ASSERT_TRUE(Play("click @hud.100\nwaitfor @dialog.1\n"));
  ASSERT_EQ(100, DialogId());
  EXPECT_FALSE(lit(on)) << "under the in-game menu";
  ASSERT_TRUE(Play("click @dialog.1\nwaitfor @dialog.2\nframes 30\n"));
  ASSERT_EQ(103, DialogId()) << "the MAIN MENU question";
  EXPECT_FALSE(lit(on)) << "under the question";
  EXPECT_FALSE(lit({on.x + 3, on.y + 2})) << "moving over it";
  ASSERT_TRUE(Play("click @dialog.2\nframes 60\n"));
  ASSERT_EQ(0, DialogId());
  EXPECT_TRUE(lit(on)) << "PARK lights again once the dialog is gone";

  // The pointer rests on the lit PARK when the menu comes up.
  Script()->ButtonClicked(kPanelMenuButton, 0);
  Frames(10);
  ASSERT_EQ(100, DialogId());
  EXPECT_FALSE(park->GetMouseOver() || park->GetFrame() == CastMemberButton::kFrameOver)
      << "the menu came over the resting pointer";
}

// Leaving the game for the menu (MENU, MAIN MENU, Yes; the story's end
// leaves the same way): clicks made as the menu arrives and while it fades
// in, where its SHOP logo lies (and the last case page's NEXT did), open
// nothing, not even once the menu is idle; one a moment later does.
TEST_F(DemoDialogsTest, AClickAsTheMenuArrivesDoesNotOpenItsShop) {
  FakeProcessService processes;
  ToTheMap();
  ASSERT_TRUE(Play("click @hud.100\nwaitfor @dialog.1\nclick @dialog.1\nwaitfor @dialog.1\n"));
  Cast* gameCast = Script()->GetCast();
  AnimationManager* manager = game->GetMainManager();
  CastMember* shop = Script()->GetMenuButton(kMenuButtonDistLogo);
  ASSERT_NE(nullptr, shop);
  const Fr::Rectangle& drawn = shop->GetScaledRect();
  const int sx = drawn.GetX() + drawn.GetW() / 2, sy = drawn.GetY() + drawn.GetH() / 2;
  ASSERT_TRUE(Play("click @dialog.1\n"));  // Yes: back to the menu
  ASSERT_TRUE(Until([&] { return manager->GetCast() != gameCast; }));
  int clicks = 0;
  // The menu's pictures load on their thread: the wait is bounded by real time.
  ASSERT_TRUE(realwork::StepUntil([&] { return Script()->GetState() == AppStateMenuIdle; },
                                  [&] {
                                    ClickAt(sx, sy);
                                    ++clicks;
                                  }))
      << "state " << Script()->GetState();
  EXPECT_GE(clicks, 5) << "clicks all through the menu's arrival";
  Frames(40);
  EXPECT_EQ(std::vector<std::string>{}, processes.opened) << "the clicks as the menu arrived";
  ClickAt(sx, sy);
  EXPECT_EQ(std::vector<std::string>{"https://example.org/"}, processes.opened)
      << "a click on the menu shown";
}

// The developer setting that starts match the flyer at once, so that its
// intro is reached without the searches before it.
class MatchIntroTest : public DemoDialogsTest {
 protected:
  void BeforeTheGame() override {
    WriteUserFile("game.cfg", ReadAt(fs::path(FW_GAME_DIR) / "game.cfg") + "quib_hack=777\n");
  }
};

// While match the flyer's intro is up, the flyer that is open already is
// not under its message box nor under the opaque part of its speech bubble.
TEST_F(MatchIntroTest, TheIntroLeavesTheOpenFlyerReadable) {
  ToTheMenu();
  ASSERT_TRUE(Play("click @menu.play\nwait match\nwaitfor @dialog.1\nframes 80\n"));
  auto* match = dynamic_cast<CMatchFlyerScreen*>(Script()->GetScreen(ScreenMatchTheFlyer));
  ASSERT_NE(nullptr, match);
  ASSERT_NE(nullptr, match->GetMessageBox()) << "the intro is up";
  const int current = match->GetCurrentFlyer();
  ASSERT_GE(current, 0) << "a flyer is open under the intro";
  CFlyer* open = match->GetFlyers()[static_cast<size_t>(current)];
  ASSERT_TRUE(open->IsVisible());
  CastMember* box = match->GetMessageBox();
  const bool meets = open->GetX() < box->GetX() + box->GetW() && box->GetX() < open->GetX() + open->GetW() &&
                     open->GetY() < box->GetY() + box->GetH() && box->GetY() < open->GetY() + open->GetH();
  EXPECT_FALSE(meets) << "the message box at " << box->GetX() << "," << box->GetY() << " "
                      << box->GetW() << "x" << box->GetH() << " covers the open flyer at "
                      << open->GetX() << "," << open->GetY() << " " << open->GetW() << "x"
                      << open->GetH();
  CastMemberImage* bubble = match->GetBubble();
  ASSERT_NE(nullptr, bubble);
  int covered = 0;
  for (int y = open->GetY(); y < open->GetY() + open->GetH(); ++y)
    for (int x = open->GetX(); x < open->GetX() + open->GetW(); ++x)
      if (bubble->GetOnPixelAlpha(x, y) >= 96) ++covered;
  EXPECT_EQ(0, covered) << "points of the open flyer under the speech bubble";
}

// Dialog targets go by where a control is drawn, not by its place in the
// dialog: a text set to the right of a wide column is drawn (and clicked)
// far right of its place, and a list box is clicked in its middle line.
TEST_F(DemoDialogsTest, TheScriptedPlayerClicksADialogsControlWhereItIsDrawn) {
  ToTheMenu();
  RecordingListener heard;
  Font font(TestFontPathW(), 16);
  ASSERT_TRUE(font.IsValid());
  auto back = std::make_unique<Canvas>(400, 200, nullptr);
  back->Clear(Color(30, 30, 60));
  Image backImage(std::move(back));
  auto* dialog = new CastMemberDialogImage(Script()->GetCast(), 77, nullptr, &heard);
  dialog->SetBackImage(&backImage);
  // The whole box takes presses, whatever alpha its plain back picture leaves.
  dialog->UsePerPixelAccuracy(false);
  DialogItem* link = dialog->AddClickableText(u"More", 10, 20, Color(255, 255, 255), &font, 3,
                                              220, 5);
  const int lh = font.TextDim(u"L").GetH();
  DialogItem* list = dialog->AddListBox({u"zero", u"one", u"two"}, 0, 20, 60, 200, 3 * lh, 12,
                                        &font, Color(0, 0, 0), Color(255, 255, 255),
                                        Color(200, 200, 0), 16);
  ASSERT_NE(nullptr, link);
  ASSERT_NE(nullptr, list);
  dialog->Show(0, 0, 200, 150, false, 0);
  ASSERT_TRUE(Play("waitfor @dialog.5\nclick @dialog.5\nframes 10\n"));
  EXPECT_EQ(std::vector<std::string>{"clicked 77,5,1"}, heard.log)
      << "the centred text took the click";
  ASSERT_TRUE(Play("click @dialog.12\nframes 10\n"));
  EXPECT_EQ(1, list->GetListBoxIndex()) << "the middle line of three";
  dialog->DetachDialog();
  Frames(10);
  dialog->Release();
  Frames(2);
}

}  // namespace
