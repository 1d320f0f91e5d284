// Tests of the main menu on a fake clock with real frames and clicks: the members built from "cfg/menu.cfg", the buttons' reactions, the player line, the web reply from a loopback server, the update and promotion dialogs with a fake process service, the news lines on each visit and the saved game named on the command line.
#include "framework/appscript/AppScript.h"

#include <SDL_ttf.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "framework/appscript/AnimatedAppScript.h"
#include "framework/appscript/AppScriptTestEnv.h"
#include "framework/appscript/ConfigFilePlayers.h"
#include "framework/appscript/RulesDialog.h"
#include "framework/cast/CastMemberButton.h"
#include "framework/cast/CastMemberImage.h"
#include "framework/cast/CastMemberText.h"
#include "framework/core/Application.h"
#include "framework/core/ConfigFileVendor.h"
#include "framework/core/WebUpdater.h"
#include "framework/dialogs/CastMemberDialogResizable.h"
#include "framework/dialogs/ConfigFileMenu.h"
#include "framework/dialogs/DialogItem.h"
#include "framework/media/ConfigResources.h"
#include "framework/media/Image.h"
#include "support/FakeProcessService.h"
#include "support/LoopbackHttpServer.h"
#include "support/RealWork.h"

namespace {

// The application as the menu sees it: the fake application of the script
// tests on a screen of its own size, with a theme, the distributor's
// settings, the player texts, a saved game to launch and a web updater.
class MenuApp : public ScreenApp {
 public:
  // The theme file is read on the first call and kept. MenuTest::SetUp writes cfg/skin.cfg before
  // it makes the application, so the file exists by then. The application owns the result and
  // hands out a plain pointer.
  ConfigFile* GetThemeConfig() override {
    if (!theme)
      theme = std::make_unique<ConfigFile>(u"cfg/skin.cfg", ConfigFile::Options().Plain());
    return theme.get();
  }
  ConfigFileVendor* GetVendorConfig() override {
    if (!vendor) {
      vendor = std::make_unique<ConfigFileVendor>(u"cfg/vendor.cfg");
      // The logos are loaded once, together with the settings. The callback makes each image
      // through configresources, and MenuTest::SetUp sets ConfigFileVendor::ImageDeleter to a
      // plain delete to match.
      vendor->LoadLogos([](ConfigFileVendor& cfg, const WString& section, const WString& key,
                           bool perPixel, int columns, int rows) {
        return configresources::NewImage(cfg, section, key, perPixel, columns, rows);
      });
    }
    return vendor.get();
  }
  // Stores the three texts unchanged so that a test can compare them. For the player Anna the menu
  // passes "Anna.plr", " Anna" with a leading space, and "Anna".
  void SetPlayerNames(const WString& file, const WString& name, const WString& only) override {
    playerFile = file;
    playerName = name;
    playerOnly = only;
  }
  void SetPlayerLocation(const WString& location) override { playerLocation = location; }
  WString GetSaveGameToLaunch() override { return saveGame; }
  void SetSaveGameToLaunch(const WString& path) override { saveGame = path; }
  // Null unless CheckVersionWith has put a finished updater here. The application keeps ownership
  // until DeleteWebUpdater frees it, so a test can tell from a null updater that the menu has
  // taken the reply.
  Thread* GetWebUpdater() override { return updater.get(); }
  void DeleteWebUpdater() override { updater.reset(); }
  // Notes the mode and starts no thread, so updater changes only through CheckVersionWith and
  // DeleteWebUpdater.
  void CreateNewWebUpdater(int mode, const WString&, const WString&) override {
    updatersAsked.push_back(mode);
  }

  std::unique_ptr<ConfigFile> theme;
  std::unique_ptr<ConfigFileVendor> vendor;
  // The location starts with a text no menu would set, so that a test can tell a menu that cleared
  // it from one that never called SetPlayerLocation.
  WString playerFile, playerName, playerOnly, playerLocation = u"somewhere";
  WString saveGame;
  std::unique_ptr<Thread> updater;
  std::vector<int> updatersAsked;
};

// The animated script (no animation file: its splash leaves at once).
using MenuScript = Recorded<AnimatedAppScript>;

// A script whose start buttons open the play-as dialog, which it notes.
class ChoosingScript : public MenuScript {
 public:
  using MenuScript::MenuScript;
  bool PlayAsDialogAvailable() override { return true; }
  // Opens nothing. The test plays the dialog's part itself by calling PlayAsDialogClosed with the
  // chosen name.
  void ShowPlayAsDialog(int variant) override { playAsShown.push_back(variant); }
  std::vector<int> playAsShown;
};

// The fixture for the menu tests. Configuration files, player lists, a saved game and the version
// check have to be in place before StartMenu, because the script has already read them when
// StartMenu returns. A test that needs another set-up drops the script, rewrites its files and
// starts the menu again.
class MenuTest : public AppScriptTest {
 protected:
  void SetUp() override {
    AppScriptTest::SetUp();
    Debug::SetProductVersion(u"2.1");
    // The endpoints belong to the WebUpdater class and outlive a test, so TearDown puts these back
    // after PointUpdaterAt has changed them.
    saved_ = WebUpdater::GetEndpoints();
    WriteGame("");
    WriteSplash("");
    WriteProgramFile("cfg/skin.cfg", "[theme]\nbackground=img\nmusic=music\n");
    WriteProgramFile("cfg/dplayas.cfg", "[text]\nwelcome=Welcome\n");
    // relpos names the key under which the menu file gives a logo its place. WriteMenu has hostpos
    // in [hostlink] but no distpos, so button 14 is built and button 17 is not until a test adds
    // that key.
    WriteProgramFile("cfg/vendor.cfg",
                     "[vendor]\nname=Shop\n[hostlink]\nurl=https://host.example/\nrelpos=hostpos\n"
                     "img=images/logo.png\n[distlink]\nurl=\nrelpos=distpos\nimg=images/logo.png\n");
    WritePicture("images/menubg.png", 160, 120, 20, 30, 90);
    // 30 by 10 is the size of one look, not of the whole strip: the finished button reports a
    // width of 30.
    WriteStrip("images/button.png", 30, 10, 0, 160, 0);
    WriteStrip("images/logo.png", 10, 8, 160, 0, 160);
    WritePicture("images/anim.png", 16, 8, 250, 250, 0);
    WritePicture("images/tile.png", 1, 1, 90, 90, 120);
    WritePicture("images/yes.png", 80, 10, 0, 200, 0);
    WritePicture("images/no.png", 80, 10, 200, 0, 0);
    WriteMenu("");
    ConfigFileVendor::ImageDeleter = [](Image* image) { delete image; };
    app = std::make_unique<MenuApp>();
    // The assignment above destroys whatever app held before, so the services have to be pointed
    // at the new application before anything asks them for it.
    FrameworkServices::SetApp(app.get());
  }
  void TearDown() override {
    // The script was built with a pointer to the application, so it has to go before the base
    // fixture takes its surroundings down.
    script.reset();
    WebUpdater::SetEndpoints(saved_);
    AppScriptTest::TearDown();
  }
  // The cast holds because SetUp puts a MenuApp in app.
  MenuApp& Menu() { return static_cast<MenuApp&>(App()); }

  // The test menu on the 160 x 120 screen; extra lines go to its end (a
  // later key of a section replaces an earlier one).
  void WriteMenu(const std::string& extra, int startButtons = 2) {
    const std::string font = "font=" + TestFontPath() + "\nfontsize=9\n";
    std::string starts;
    // Twelve sections are written whatever startButtons says, so a missing button comes from the
    // count and not from a missing section. Button 6, for instance, gets x = 4 + 5 % 4 * 2 = 6 and
    // y = 4 + 12 = 16. Buttons 1 and 2 are moved to 4,4 and 4,20 further down, where they do not
    // overlap.
    for (int i = 1; i <= 12; ++i) {
      starts += "[startbutton" + std::to_string(i) + "]\nimg=images/button.png\npos=" +
                std::to_string(4 + (i - 1) % 4 * 2) + "," + std::to_string(4 + i * 2) + "\n";
    }
    // The optional and the required update dialog both take their controls from [dlg], so item 1
    // is yes and item 2 is no in either of them. ClickDialogItem depends on these ids.
    WriteProgramFile(
        "cfg/menu.cfg",
        "[background]\nimg=images/menubg.png\nfadetime=50\nvolumesound=0\nnumstartbuttons=" +
            std::to_string(startButtons) + "\n" + starts +
            "[startbutton1]\npos=4,4\n[startbutton2]\npos=4,20\n"
            "[rulesbutton]\nimg=images/button.png\npos=50,4\npri=2\nalpha=255\n"
            "[optionsbutton]\nimg=images/button.png\npos=50,20\npri=2\nalpha=255\n"
            "[quitbutton]\nimg=images/button.png\npos=50,36\npri=2\nalpha=255\n"
            "[playerbutton]\nimg=images/button.png\npos=50,52\npri=2\nalpha=255\n"
            "[update]\nimg=images/button.png\npos=100,4\n" + font + "textcolor=255,255,255,255\n"
            "[welcome]\n" + font + "pos=0,100\nwidth=160\njustify=2\npri=3\n"
            "col=255,255,255,255\nplacement=1\n"
            "[news]\n" + font + "pos=0,70\nwidth=160\njustify=2\npri=3\nlinelength=70\n"
            "col=255,255,0,255\n"
            "[animations]\nnum=1\nanim1config=0\nanim1frames=2\nanim1img=images/anim.png\n"
            "anim1pos=120,40\nanim1pri=4\nanim1loops=0\nanim1speed=50\nanim1begindelay=0\n"
            "anim1loopdelay=0\nanim1transparency=0\nanim1alpha=255\n"
            "[hostlink]\nhostpos=4,110\n"
            "[dialog]\ncontrols=dlg\ntext=0\nmargin=4\nminsize=100,40\n"
            "[updatedialog]\ncontrols=dlg\n[updaterequireddialog]\ncontrols=dlg\n"
            "[dlg]\n0=dlgbg\n1=yes\n2=no\n"
            "[dlgbg]\ntype=background\nimg=images/tile.png\ntilecols=1\ntilerows=1\n"
            "headerheight=0\n"
            "[yes]\ntype=button\nimg=images/yes.png\nid=1\nexitcode=1\npin=9\n"
            "[no]\ntype=button\nimg=images/no.png\nid=2\nexitcode=2\npin=10\n" +
            extra);
  }
  template <class S = MenuScript>
  S& StartMenu() {
    // The fixture owns the new script through its script member, and the returned reference is
    // valid until script.reset() or the next StartMenu. The manager gets a plain pointer. The wait
    // runs through the splash and the web reply, so an offer in a waiting reply is already on show
    // when this returns.
    auto* made = new S(&App(), App().manager->GetGameTime());
    script.reset(made);
    App().manager->SetScript(made);
    EXPECT_TRUE(RunUntil([&] { return made->Reached(AppStateMenuIdle); }));
    return *made;
  }
  MenuScript& Script() { return *script; }

  // Clicks item id of the update dialog once the dialog takes presses.
  void ClickDialogItem(int id) {
    auto* dialog = dynamic_cast<CastMemberDialog*>(Script().GetUpdateDialog());
    // A fatal assertion leaves this helper only, and the calling test goes on after it. That is
    // enough to keep the null pointer from being used here.
    ASSERT_NE(nullptr, dialog);
    ClickItem(dialog->GetItemByID(id));
  }
  // Counts the members of the cast whose names begin with prefix; rfind from position 0 can match
  // only at the start. Asking the cast rather than the script's own list also finds members that
  // the script has forgotten but not removed.
  int CountNamed(const WString& prefix) {
    int n = 0;
    for (CastMember* m : Script().GetMenuCast()->GetCastMembers())
      n += m->GetName().rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
  }
  // Fields not set here keep the defaults of WebEndpoints. The timeouts of two and three seconds
  // keep a failed connection from holding up the test.
  void PointUpdaterAt(int port) {
    WebEndpoints e;
    e.updateHost = u"127.0.0.1";
    e.updatePort = port;
    e.connectTimeoutMs = 2000;
    e.sendTimeoutMs = 2000;
    e.receiveTimeoutMs = 3000;
    WebUpdater::SetEndpoints(e);
  }
  // Runs the version check against the loopback server and waits for it,
  // as the framework's start-up starts it.
  void CheckVersionWith(TestServer& server) {
    ASSERT_TRUE(server.Ok());
    PointUpdaterAt(server.Port());
    // The updater is handed to the application at once and waited for here, so the reply is
    // complete before the script looks for it. This has to run before StartMenu, and the server
    // has to outlive the wait.
    auto* updater = new WebUpdater(nullptr, WebUpdater::kModeVersionCheck, u"", u"");
    Menu().updater.reset(updater);
    ASSERT_TRUE(updater->WaitFinished(realwork::kLimitMs));
  }

  std::unique_ptr<MenuScript> script;
  WebEndpoints saved_;
};

TEST_F(MenuTest, TheMenuIsBuiltOnceFromItsConfiguration) {
  MenuScript& s = StartMenu();
  ASSERT_NE(nullptr, s.GetMenuConfig());
  // The comparison is of pointers: the cast shows the very image that the configuration owns, not
  // a copy.
  EXPECT_EQ(s.GetMenuConfig()->backgroundImage.get(), s.GetMenuCast()->GetBackground());
  struct Case {
    int id;
    const char16_t* name;
  } const cases[] = {{1, u"startButton 0"}, {2, u"startButton 1"}, {11, u"QuitButton"},
                     {12, u"OptionsButton"}, {13, u"RulesButton"}, {14, u"host button"},
                     {15, u"PlayerButton"}, {16, u"UpdateButton"}};
  for (const Case& c : cases) {
    CastMemberButton* button = s.GetMenuButton(c.id);
    ASSERT_NE(nullptr, button) << c.id;
    EXPECT_EQ(c.name, button->GetName()) << c.id;
    EXPECT_EQ(c.id, button->GetID());
    EXPECT_TRUE(s.GetMenuCast()->Contains(button)) << c.id;
  }
  EXPECT_EQ(nullptr, s.GetMenuButton(17)) << "the distributor's logo has no position";
  EXPECT_FALSE(s.GetMenuButton(16)->IsVisible()) << "the Update button waits for an offer";
  EXPECT_TRUE(s.GetMenuButton(1)->IsVisible());
  EXPECT_EQ(30, s.GetMenuButton(1)->GetW()) << "one look of the four";
  // The start button's drawn look: its green strip at its place.
  EXPECT_EQ("0,160,0", Rgb(Pixel(6, 6)));
  ASSERT_EQ(1u, s.GetMenuAnimations().size());
  EXPECT_EQ(u"anAnimation 0", s.GetMenuAnimations()[0]->GetName());
  // The menu file says anim1loops=0, which stands for looping without end and not for no run at
  // all.
  EXPECT_TRUE(s.GetMenuAnimations()[0]->GetLooping());
  ASSERT_NE(nullptr, s.GetPlayerNameLine());
  EXPECT_EQ(u"Welcome", s.GetPlayerNameLine()->GetText());
  EXPECT_EQ(u"", Menu().playerLocation) << "no player location in this game";
  // A second call builds nothing more.
  const size_t members = s.GetMenuCast()->GetCastMembers().size();
  s.CreateMenuObjects();
  EXPECT_EQ(members, s.GetMenuCast()->GetCastMembers().size());
}

TEST_F(MenuTest, StartButtonsFollowTheClampedCount) {
  // 0 is the lower edge and gives no start button. 12 is above the limit and is cut to 10,
  // although the file has sections for all twelve.
  for (int count : {0, 12}) {
    WriteMenu("", count);
    MenuScript& s = StartMenu();
    const int made = count > 10 ? 10 : count;
    for (int n = 1; n <= 10; ++n)
      EXPECT_EQ(n <= made, s.GetStartButton(n) != nullptr) << count << " " << n;
    script.reset();
  }
}

TEST_F(MenuTest, ALogoWithoutAddressIsShownDisabled) {
  // Writes the whole menu file again with the key that the distributor's relpos asks for. With a
  // position the logo gets its button, which leaves only the enabled state to tell the two logos
  // apart.
  WriteMenu("[distlink]\ndistpos=120,110\n");
  MenuScript& s = StartMenu();
  ASSERT_NE(nullptr, s.GetMenuButton(17));
  EXPECT_FALSE(s.GetMenuButton(17)->GetEnabled());
  EXPECT_TRUE(s.GetMenuButton(14)->GetEnabled());
}

TEST_F(MenuTest, TheButtonsReact) {
  // Takes the place of the real process service while it is in scope, so a clicked link ends up in
  // opened and no browser starts.
  FakeProcessService processes;
  MenuScript& s = StartMenu();
  ClickMember(s.GetMenuButton(14));
  EXPECT_EQ((std::vector<std::string>{"https://host.example/"}), processes.opened);
  // This menu's folder has no options, rules or play-as dialog file: those
  // three buttons open no dialog and the menu stays idle (their dialogs open
  // from their files in the tests of each dialog).
  for (int id : {12, 13, 15}) {
    ClickMember(s.GetMenuButton(id));
    EXPECT_EQ(nullptr, s.GetCast()->GetDialog()) << "button " << id;
  }
  EXPECT_EQ(AppStateMenuIdle, s.GetState());
  // A start button starts the game with its variant.
  ClickMember(s.GetMenuButton(2));
  ASSERT_TRUE(RunUntil([&] { return s.Reached(AppStateGameBegin); }, 5000));
  EXPECT_EQ(2, s.GetGameVariant());
  // Reached looks at the recorded states, and the first visit has already recorded the idle state.
  // Without clearing them the next wait would succeed at once.
  s.states.clear();
  s.ChangeState(AppStateLeaveGame);
  ASSERT_TRUE(RunUntil([&] { return s.Reached(AppStateMenuIdle); }, 5000));
  // The menu that has just come back ignores presses for a moment.
  ASSERT_TRUE(RunUntil([&] { return s.GetCast()->TakesPresses(); }, 5000));
  ClickMember(s.GetMenuButton(11));
  ASSERT_TRUE(RunUntil([] { return Application::quit; }, 5000)) << "Quit quits";
}

TEST_F(MenuTest, WithoutAPlayerAStartButtonOpensThePlayAsDialogWhenThereIsOne) {
  ChoosingScript& s = StartMenu<ChoosingScript>();
  EXPECT_FALSE(s.PlayerIsSelected(0)) << "the line shows the welcome text alone";
  ClickMember(s.GetMenuButton(2));
  // The click passes variant 2 to the dialog and the game does not start. Only the second click,
  // made with a player chosen, leads to AppStateStartGame.
  EXPECT_EQ((std::vector<int>{2}), s.playAsShown);
  EXPECT_EQ(AppStateMenuIdle, s.GetState());
  s.PlayAsDialogClosed(true, u"Anna");
  EXPECT_EQ(u"Welcome Anna", s.GetPlayerNameLine()->GetText());
  EXPECT_TRUE(s.PlayerIsSelected(0));
  ClickMember(s.GetMenuButton(2));
  ASSERT_TRUE(RunUntil([&] { return s.Reached(AppStateStartGame); }, 2000));
  EXPECT_EQ(u"Anna.plr", Menu().playerFile);
  // The leading space is the one that parts the name from "Welcome" in the player line. The save
  // file and the bare name do without it.
  EXPECT_EQ(u" Anna", Menu().playerName);
  EXPECT_EQ(u"Anna", Menu().playerOnly);
}

TEST_F(MenuTest, ThePlayerLineFollowsThePlacementAndTheSaveBelongsToTheListedPlayer) {
  struct Case {
    const char* placement;
    const char16_t* line;
  } const cases[] = {{"1", u"Hi Anna"}, {"0", u"Anna Hi"}, {"7", u"Hi Anna"}};
  // Placement 1 puts the welcome text before the name and 0 puts it after. 7 is neither and
  // behaves like 1. The file name and the names given to the application must not depend on this
  // order, so "Anna Hi" still has to lead to "Anna.plr".
  for (const Case& c : cases) {
    WriteProgramFile("cfg/dplayas.cfg", std::string("[text]\nwelcome=Hi\nplacement=") +
                                            c.placement + "\n");
    WritePlayers("Anna", {"Anna", "Jana"});
    MenuScript& s = StartMenu();
    EXPECT_EQ(c.line, s.GetPlayerNameLine()->GetText()) << c.placement;
    s.SetPlayAsNames();
    EXPECT_EQ(u"Anna.plr", Menu().playerFile) << c.placement;
    EXPECT_EQ(u" Anna", Menu().playerName) << c.placement;
    // Another player of the list gets his own save, whatever the placement.
    s.PlayAsDialogClosed(true, u"Jana");
    s.SetPlayAsNames();
    EXPECT_EQ(u"Jana.plr", Menu().playerFile) << c.placement;
    script.reset();
    // The player list is removed once the script is gone, so the next round knows only what
    // WritePlayers writes.
    std::filesystem::remove(std::filesystem::path(user_) / "players.cfg");
  }
}

TEST_F(MenuTest, AForgottenCurrentPlayerIsCleared) {
  // The current player, Gone, is not in the list of players, which holds only Anna.
  WritePlayers("Gone", {"Anna"});
  MenuScript& s = StartMenu();
  EXPECT_EQ(u"", s.GetPlayers()->currentPlayer);
  EXPECT_EQ(u"Welcome", s.GetPlayerNameLine()->GetText());
  // The name has to vanish from the file as well as from memory, or the next start would read it
  // again.
  EXPECT_EQ(std::string::npos, ReadUserFile("players.cfg").find("curplayer=Gone"));
}

TEST_F(MenuTest, ALoopbackVersionCheckBringsNewsLinesThatAreLaidOutAgainOnEachVisit) {
  // Stars part the fields of the reply's body: the mark DGU, the kind of message, then its
  // contents, closed by a last star.
  const std::string reply = "HTTP/1.1 200 OK\r\n\r\nDGU*news*Fresh puzzles are waiting for you "
                            "in the harbour*";
  TestServer server(reply);
  CheckVersionWith(server);
  MenuScript& s = StartMenu();
  EXPECT_EQ(nullptr, Menu().updater) << "taken and deleted in AppStateWebReply";
  EXPECT_EQ(u"Fresh puzzles are waiting for you in the harbour", s.GetMenuConfig()->newsText);
  const size_t lines = s.GetNewsLines().size();
  // linelength=70 is no count of characters: the text has only 48 and still takes at least two
  // lines.
  ASSERT_GE(lines, 2u) << "wrapped at the line length";
  EXPECT_EQ(u"newsCastMember 0", s.GetNewsLines()[0]->GetName());
  EXPECT_GT(s.GetNewsLines()[1]->GetY(), s.GetNewsLines()[0]->GetY());
  EXPECT_EQ(static_cast<int>(lines), CountNamed(u"newsCastMember"));
  // Back from the game: the kept reply is read again and the lines are
  // made anew, not added to the old ones.
  s.ChangeState(AppStateLeaveGame);
  // Drops the idle state recorded on the first visit, so that the wait below ends only when the
  // menu is really back.
  s.states.clear();
  ASSERT_TRUE(RunUntil([&] { return s.Reached(AppStateMenuIdle); }, 5000));
  EXPECT_EQ(static_cast<int>(lines), CountNamed(u"newsCastMember"));
  EXPECT_EQ(lines, s.GetNewsLines().size());
}

TEST_F(MenuTest, ALoopbackOptionalUpdateOfferIsShownAndDecliningShowsTheUpdateButton) {
  // After ood come the link and then the text to show. Such an offer may be declined, whereas oof
  // marks a required update.
  TestServer server("HTTP/1.1 200 OK\r\n\r\nDGU*ood*https://up.example/*Version 3 is out*");
  CheckVersionWith(server);
  MenuScript& s = StartMenu();
  auto* dialog = dynamic_cast<CastMemberDialogResizable*>(s.GetUpdateDialog());
  ASSERT_NE(nullptr, dialog);
  EXPECT_EQ(kDialogUpdate, dialog->GetID());
  EXPECT_EQ(u"updateDialog", dialog->GetName());
  EXPECT_TRUE(dialog->IsAttached());
  EXPECT_EQ(u"https://up.example/", s.GetUpdateLink());
  EXPECT_FALSE(s.UpdateRequired());
  bool textShown = false;
  // Looks through all items, so the test does not depend on which of them carries the text.
  for (const auto& item : dialog->GetItems()) textShown |= item->GetText() == u"Version 3 is out";
  EXPECT_TRUE(textShown);
  ClickDialogItem(2);
  EXPECT_FALSE(dialog->IsAttached());
  EXPECT_TRUE(s.GetMenuButton(16)->IsVisible()) << "declined: the Update button offers it again";
  EXPECT_FALSE(Application::quit);
  for (int i = 0; i < 40; ++i) Frame();
  ClickMember(s.GetMenuButton(16));
  auto* again = dynamic_cast<CastMemberDialog*>(s.GetUpdateDialog());
  ASSERT_NE(nullptr, again);
  EXPECT_TRUE(again->IsAttached()) << "the stored offer, shown again";
  EXPECT_EQ(kDialogUpdate, again->GetID());
}

TEST_F(MenuTest, DecliningARequiredUpdateQuits) {
  MenuScript& s = StartMenu();
  // ShowUpdaterDialog takes the message without the leading DGU field that a reply from the server
  // carries.
  s.ShowUpdaterDialog(u"oof*https://up.example/*Please update*");
  EXPECT_TRUE(s.UpdateRequired());
  ClickDialogItem(2);
  // Declining does not set the quit flag within the click: the script passes through
  // AppStateQuitRequested first, so frames have to run.
  ASSERT_TRUE(RunUntil([] { return Application::quit; }, 5000));
  EXPECT_TRUE(s.Reached(AppStateQuitRequested));
}

TEST_F(MenuTest, AcceptingAnUpdateStartsTheUpdaterOrOpensOnlyWebLinks) {
  struct Case {
    const char* name;
    bool updaterPresent;
    bool startSucceeds;
    // A null link stands for longLink, which cannot be written as a literal in the table.
    const char16_t* link;
    std::vector<std::string> started;
    std::vector<std::string> opened;
    bool quits;
  };
  // The program the menu is expected to start. The fake service notes a start as the path followed
  // by the arguments in brackets. The argument is the link with "updater21.ini" added, where 21 is
  // the product version 2.1 from SetUp without its dot.
  const std::string updater = wstr::ToUtf8(File::GetProgramFolder()) + "/WebUpdater";
  // With an updater present the game quits even if the start fails, because the page is opened
  // instead; the failed attempt still appears in started. Without an updater the page opens and
  // the game goes on. A link that is neither http nor https leads to nothing in both situations.
  const Case cases[] = {
      {"updater started", true, true, u"https://up.example/",
       {updater + " [https://up.example/updater21.ini]"}, {}, true},
      {"updater fails: the page instead", true, false, u"https://up.example/",
       {updater + " [https://up.example/updater21.ini]"}, {"https://up.example/"}, true},
      {"no updater: the page", false, true, u"http://up.example/", {}, {"http://up.example/"},
       false},
      {"no updater, a file link: nothing", false, true, u"file:///etc/passwd", {}, {}, false},
      {"no updater, a script link: nothing", false, true, u"javascript:alert(1)", {}, {}, false},
      // A link from the web reply reaches the updater only as an http or
      // https link of a sane length: an option, a file or a script link is
      // refused with a log line, nothing starts and the game goes on.
      {"an option for the updater: nothing", true, true, u"--config=x", {}, {}, false},
      {"a file link for the updater: nothing", true, true, u"file:///etc/passwd", {}, {}, false},
      {"a script link for the updater: nothing", true, true, u"javascript:alert(1)", {}, {},
       false},
      {"a link of 5000 characters: nothing", true, true, nullptr, {}, {}, false},
  };
  // 19 characters of address, 5000 letters and a closing slash make 5020. The scheme is a proper
  // one, so only the length can be the ground for refusing it.
  const WString longLink = u"https://up.example/" + WString(5000, u'a') + u"/";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path program = program_ / "WebUpdater";
    // The file may be left from the round before, and its mere presence decides which way the menu
    // goes.
    std::filesystem::remove(program);
    // The contents do not matter, as the fake service only notes the start.
    if (c.updaterPresent) WriteProgramFile("WebUpdater", "#!/bin/sh\n");
    FakeProcessService processes;
    processes.startSucceeds = c.startSucceeds;
    // The flag is static and stays set after a round that quits, which would spoil the next round.
    Application::quit = false;
    MenuScript& s = StartMenu();
    s.ShowUpdaterDialog(u"ood*" + (c.link != nullptr ? WString(c.link) : longLink) +
                        u"*An update*");
    std::vector<std::string> errors;
    // The sink is set for the click alone, so messages from building the menu do not count. It
    // refers to the local errors and has to be taken away before that vector goes out of scope.
    Debug::SetErrorSink([&errors](const std::string& line) { errors.push_back(line); });
    ClickDialogItem(1);
    Debug::SetErrorSink(nullptr);
    EXPECT_EQ(c.started, processes.started);
    // Only the refused links leave both lists empty, and each of them has to leave a log line.
    if (c.started.empty() && c.opened.empty()) {
      EXPECT_FALSE(errors.empty()) << "refused unlogged";
    }
    EXPECT_EQ(c.opened, processes.opened);
    EXPECT_EQ(c.quits, Application::quit);
    if (c.quits) {
      EXPECT_EQ(0, Application::quitCode);
    }
    // The script goes before the next round, so it does not outlive the fake service of its own
    // round.
    script.reset();
    Application::quit = false;
  }
}

// The replies of a hostile server on the loopback: each offer is shown, and
// accepting it starts nothing and opens nothing (the link once reached the
// updater as its first argument, "--config=xupdater21.ini").
TEST_F(MenuTest, ALoopbackOfferWhoseLinkIsNoWebLinkStartsNothing) {
  // With an updater in place, the link alone decides whether something starts.
  WriteProgramFile("WebUpdater", "#!/bin/sh\n");
  for (const char* reply : {"DGU*ood*--config=x*Get it*", "DGU*ood*file:///etc/passwd*Get it*",
                            "DGU*oof*javascript:alert(1)*Get it*"}) {
    SCOPED_TRACE(reply);
    FakeProcessService processes;
    TestServer server(std::string("HTTP/1.1 200 OK\r\n\r\n") + reply);
    CheckVersionWith(server);
    MenuScript& s = StartMenu();
    ASSERT_NE(nullptr, s.GetUpdateDialog());
    ClickDialogItem(1);
    // Gives a delayed reaction, such as the quit that follows a declined required update, the
    // frames it would need to show itself.
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(std::vector<std::string>{}, processes.started);
    EXPECT_EQ(std::vector<std::string>{}, processes.opened);
    // This holds for the oof reply too: accepting a required update whose link is refused leaves
    // the game running.
    EXPECT_FALSE(Application::quit) << "a refused update does not end the game";
    script.reset();
    Application::quit = false;
  }
}

TEST_F(MenuTest, APromotionIsShownOnceAndOpensItsLinkOnYesOnly) {
  FakeProcessService processes;
  // In a promotion the text comes before the link, the other way round than in an update offer.
  TestServer server("HTTP/1.1 200 OK\r\n\r\nDGU*promo*New game!*https://shop.example/new*");
  CheckVersionWith(server);
  MenuScript& s = StartMenu();
  auto* first = dynamic_cast<CastMemberDialog*>(s.GetUpdateDialog());
  ASSERT_NE(nullptr, first);
  EXPECT_EQ(kDialogPromotion, first->GetID());
  ClickDialogItem(2);
  EXPECT_TRUE(processes.opened.empty());
  // Back from the game the same promotion is not offered again.
  s.ChangeState(AppStateLeaveGame);
  s.states.clear();
  ASSERT_TRUE(RunUntil([&] { return s.Reached(AppStateMenuIdle); }, 5000));
  // The same pointer, still detached: the second visit read the kept reply again but neither built
  // a new dialog nor showed the old one.
  EXPECT_EQ(first, s.GetUpdateDialog());
  EXPECT_FALSE(first->IsAttached());
  // Showing the promotion directly goes round the once-only rule, so that yes can be tried after
  // no in the same test.
  s.ShowUpdaterDialog(s.GetMenuConfig()->promoLink);
  ClickDialogItem(1);
  EXPECT_EQ((std::vector<std::string>{"https://shop.example/new"}), processes.opened);
  EXPECT_FALSE(Application::quit);
}

TEST_F(MenuTest, ASavedGameOnTheCommandLineChoosesItsPlayerAndStarts) {
  WritePlayers("", {"Anna", "Jana"});
  // The player and the tag have to come from the file name "Anna (Park).sav" alone. The folders
  // hold brackets in "(x86)" and a dot in "1.2" to show that neither is taken for a tag or an
  // extension, and the separators are backslashes.
  Menu().saveGame = u"C:\\Program Files (x86)\\Dorsa 1.2\\saves\\Anna (Park).sav";
  MenuScript& s = StartMenu();
  ASSERT_TRUE(RunUntil([&] { return s.Reached(AppStateStartGame); }, 2000));
  EXPECT_EQ(u"Anna", s.GetPlayers()->currentPlayer);
  EXPECT_EQ(u"Park", s.GetPlayers()->savedGameTag);
  EXPECT_EQ(u"Welcome Anna", s.GetPlayerNameLine()->GetText());
  EXPECT_EQ(1, s.GetGameVariant()) << "the mode of the saved game's start button";
  EXPECT_EQ(u"", Menu().saveGame) << "started once";

  script.reset();
  // The same with forward slashes and a dot in a folder name. Nobody is not among the listed
  // players, so no game may start.
  Menu().saveGame = u"/home/a.b/saves/Nobody.sav";
  MenuScript& other = StartMenu();
  // There is no state to wait for when nothing should happen, so a fixed number of frames gives a
  // wrong start the time to appear.
  for (int i = 0; i < 20; ++i) Frame();
  EXPECT_FALSE(other.Reached(AppStateStartGame));
  EXPECT_EQ(u"/home/a.b/saves/Nobody.sav", Menu().saveGame) << "an unknown player: kept";
}

TEST_F(MenuTest, TheRulesButtonOpensTheRulesDialogAtItsFirstPageEachTime) {
  // The rules button finds its dialog through this file, which the other tests do not have. Two
  // pages are the least that let the test leave the first one.
  WriteProgramFile("cfg/drules.cfg",
                   "[background]\npages=2\nrulesimgs=images/anim.png\n"
                   "[donebutton]\ntype=button\nimg=images/button.png\npos=4,80\n"
                   "[nextbutton]\ntype=button\nimg=images/button.png\npos=40,80\n"
                   "[prevbutton]\ntype=button\nimg=images/button.png\npos=80,80\n"
                   "[title]\nfont=" + TestFontPath() + "\nfontsize=8\nwidth=100\n"
                   "[text]\nfont=" + TestFontPath() + "\nfontsize=8\ndim=100,30\npos=0,30\n"
                   "[page1]\ntitle=One\nrule=First\n[page2]\ntitle=Two\nrule=Second\n"
                   "[dialog]\ncontrols=dlg\ntext=0\nminsize=120,100\n"
                   "[dlg]\n0=dlgbg\n[dlgbg]\ntype=background\nimg=images/tile.png\n"
                   "headerheight=0\n");
  MenuScript& s = StartMenu();
  // Searches the cast afresh on each call, so the result shows how many rules dialogs are there at
  // that moment.
  auto rules = [&] {
    std::vector<RulesDialog*> found;
    for (CastMember* m : s.GetMenuCast()->GetCastMembers())
      if (auto* d = dynamic_cast<RulesDialog*>(m)) found.push_back(d);
    return found;
  };
  ClickMember(s.GetMenuButton(kMenuButtonRules));
  ASSERT_EQ(1u, rules().size());
  // Good only until the button is clicked again, since that click replaces the dialog. After it
  // the test asks rules() anew.
  RulesDialog* first = rules()[0];
  EXPECT_EQ(kDialogRules, first->GetID());
  EXPECT_TRUE(first->IsAttached());
  EXPECT_EQ(u"One", first->GetTitleItem()->GetText());
  // Calls the handler directly in place of a click on the next button, to leave the dialog on page
  // 2 before it is closed. A dialog that was merely shown again would then open on that page.
  first->DialogButtonClicked(kDialogRules, RulesDialog::kNextItem, 1);
  EXPECT_EQ(2, first->GetPage());
  first->DetachDialog();
  for (int i = 0; i < 10; ++i) Frame();

  ClickMember(s.GetMenuButton(kMenuButtonRules));
  for (int i = 0; i < 10; ++i) Frame();
  ASSERT_EQ(1u, rules().size()) << "the earlier rules dialog is replaced";
  EXPECT_EQ(1, rules()[0]->GetPage());
  EXPECT_EQ(u"One", rules()[0]->GetTitleItem()->GetText());
}

}  // namespace
