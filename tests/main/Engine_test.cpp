// The programs of the game folder: a second copy for the same user ends at once, silently, with status 0; without a video system (or with a display that names no server) the game says why and stops at once; SIGTERM ends it whatever its settings; the game reaches the demo's main menu, whose buttons react; the demo's standard dialogs open from their files. The in-process starts each begin from a first start, in any order.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "framework/app/Framework.h"
#include "framework/appscript/AnimatedAppScript.h"
#include "framework/appscript/ConfigFilePlayers.h"
#include "framework/appscript/RulesDialog.h"
#include "framework/appscript/TellAFriendDialog.h"
#include "framework/appscript/PlayAsDialog.h"
#include "framework/cast/AnimationManager.h"
#include "framework/cast/CastMemberButton.h"
#include "framework/cast/CastMemberText.h"
#include "framework/core/Application.h"
#include "framework/core/ConfigFile.h"
#include "framework/core/File.h"
#include "framework/core/Thread.h"
#include "framework/dialogs/DialogItem.h"
#include "framework/media/ImageResource.h"
#include "framework/media/ImageResources.h"
#include "framework/core/TickSource.h"
#include "framework/dialogs/DialogItem.h"
#include "game/flow/TheGame.h"
#include "game/flow/TheScript.h"
#include "game/screens/CCutsceneScreen.h"
#include "game/screens/CMapScreen.h"
#include "game/state/CDQGameStateData.h"
#include "game/state/CPetsInfo.h"
#include "game/flow/TheHighScores.h"
#include "platform/NamedMutex.h"
#include "platform/Process.h"
#include "support/GameRun.h"
#include "support/RealWork.h"
#include "support/TestEnv.h"
#include "support/TestMouse.h"

namespace {

// The screen as a BMP file in the folder FW_SHOT_DIR names, when it is set
// (to look at the dialogs by hand).
void Shot(const char* name) {
  const char* dir = std::getenv("FW_SHOT_DIR");
  if (dir == nullptr || SDL_GetVideoSurface() == nullptr) return;
  SDL_SaveBMP(SDL_GetVideoSurface(), (std::string(dir) + "/" + name + ".bmp").c_str());
}

// The in-process tests below share the test's home: each starts as a first
// start, without the players, saved games or settings an earlier test's game
// wrote. The folders stay (the file layer made them once and keeps their
// names); what is in them goes.
void ForgetEarlierStarts() {
  namespace fs = std::filesystem;
  for (const fs::path& root : {TestHome() / "data", TestHome() / "config"}) {
    std::error_code ec;
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
      if (!it->is_directory(ec)) fs::remove(it->path(), ec);
    }
  }
}

// Frames until the menu is built and fading in, then a returning player
// "Tester", as the play-as dialog of an earlier start would have chosen him,
// so no dialog comes up over the menu.
::testing::AssertionResult ChooseTesterWhileTheMenuBuilds(AppScript* script,
                                                         const std::function<void()>& frame) {
  auto building = [&] {
    return script->GetState() == AppStateBuildMenu && script->GetMenuButton(1) != nullptr;
  };
  // The menu loads on a thread: the wait is bounded by real time.
  if (!realwork::StepUntil(building, frame))
    return ::testing::AssertionFailure() << "state " << script->GetState();
  ConfigFilePlayers* players = script->GetPlayers();
  if (players == nullptr) return ::testing::AssertionFailure() << "no players list";
  players->AddPlayer(u"Tester");
  script->PlayAsDialogClosed(true, u"Tester");
  return ::testing::AssertionSuccess();
}

TEST(Programs, ASecondCopyExitsZeroWithoutAMessage) {
  // The game and the framework's demo program, each against a first copy
  // that this process stands for by holding its instance lock.
  for (const char* name : {"engine", "fwdemo"}) {
    const std::string lock = wstr::ToUtf8(Framework::createExclusionName(wstr::FromUtf8(name), 3));
    ASSERT_EQ(platform::MutexResult::kCreated, platform::NamedMutex().Create(lock)) << name;
    platform::RunOptions options;
    options.errorFile = (TestHome() / (std::string(name) + "-stderr.txt")).string();
    options.outputFile = "/dev/null";
    // Bounded: the copy must end by itself; after 2 minutes it is stopped
    // as hung (a busy machine slows its start under the sanitizers many
    // times over).
    options.timeoutMs = 120000;
    const platform::RunResult r =
        platform::RunAndWait(std::string(FW_GAME_DIR) + "/" + name, {}, options);
    ASSERT_TRUE(r.started) << name;
    EXPECT_FALSE(r.timedOut) << name << " kept running";
    EXPECT_EQ(0, r.exitCode) << name;
    std::ifstream in(options.errorFile);
    std::stringstream errors;
    errors << in.rdbuf();
    EXPECT_EQ("", errors.str()) << name;
    platform::NamedMutex().ReleaseAll();
  }
}

// An X display number with no server: no socket and no lock file of one.
std::string DisplayWithoutAServer() {
  for (int n = 97;; ++n) {
    const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
    const std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
    if (!std::filesystem::exists(socket) && !std::filesystem::exists(lock))
      return ":" + std::to_string(n);
  }
}

// Without a display, with a display that names no server, or with a video
// system that does not start, the game says why and stops at once with the
// start-up's failure status, on either SDL implementation (the suite's
// second pass preloads sdl12-compat, which the program inherits): no crash,
// no sanitizer report. SDL is offered only the desktop's drivers there: on
// a driver of its own (text art in the terminal, or off screen) the
// start-up's message window would wait for an answer for ever (and hold the
// single-instance lock, so that every later start ended as a second copy),
// and classic SDL's text-mode driver wrote its control sequences (the
// alternate screen, mouse reporting and their resets) into the terminal
// twice, around the line. So the output holds no escape byte, with a
// terminal type that such a driver draws on.
TEST(Programs, WithoutAVideoSystemTheGameSaysWhyAndStops) {
  struct Case {
    const char* what;
    const char* driver;   // SDL_VIDEODRIVER, or null for none
    std::string display;  // DISPLAY, or empty for none
    const char* message;
  } cases[] = {
      {"no display", nullptr, "", "No display: the game needs a graphical desktop"},
      {"a video driver that does not exist", "nosuchdriver", "", "SDL could not be started"},
      {"a display that names no server", nullptr, DisplayWithoutAServer(),
       "No display: SDL could open no desktop on the display named"},
      {"a display name that is none", nullptr, "nonsense",
       "No display: SDL could open no desktop on the display named"},
  };
  const SavedEnv kept({"SDL_VIDEODRIVER", "DISPLAY", "TERM", "WAYLAND_DISPLAY"});
  unsetenv("WAYLAND_DISPLAY");
  setenv("TERM", "xterm", 1);
  for (const Case& c : cases) {
    if (c.driver != nullptr) {
      setenv("SDL_VIDEODRIVER", c.driver, 1);
    } else {
      unsetenv("SDL_VIDEODRIVER");
    }
    if (c.display.empty()) {
      unsetenv("DISPLAY");
    } else {
      setenv("DISPLAY", c.display.c_str(), 1);
    }
    platform::RunOptions options;
    options.errorFile = (TestHome() / "novideo-stderr.txt").string();
    options.outputFile = (TestHome() / "novideo-stdout.txt").string();
    // A failed start takes seconds; one that waits is stopped here.
    options.timeoutMs = 120000;
    const platform::RunResult r =
        platform::RunAndWait(std::string(FW_GAME_DIR) + "/engine", {}, options);
    const std::string errors = gamerun::Read(options.errorFile);
    ASSERT_TRUE(r.started) << c.what;
    EXPECT_FALSE(r.timedOut) << c.what << " kept running";
    EXPECT_EQ(252, r.exitCode) << c.what << ": the start-up's failure (-4), not a signal\n"
                               << errors;
    EXPECT_NE(std::string::npos, errors.find(c.message)) << c.what << "\n" << errors;
    EXPECT_NE(std::string::npos, errors.find("Application: SDL initialization failed."))
        << c.what << "\n" << errors;
    const std::string output = gamerun::Read(options.outputFile) + errors;
    EXPECT_EQ(std::string::npos, output.find('\x1b'))
        << c.what << ": a terminal control sequence at byte " << output.find('\x1b') << " of\n"
        << output;
    for (const char* report : {"AddressSanitizer", "runtime error:", "LeakSanitizer"})
      EXPECT_EQ(std::string::npos, errors.find(report)) << c.what << "\n" << errors;
  }
}

// SIGTERM ends the game in its frames whatever its settings: a frame's
// sleep and the slowed clock are bounded, so the loop reads the quit
// request at once (before, "windowsdelay" 99999999 slept 27.8 hours a
// frame and the game had to be killed).
TEST(Programs, SigtermEndsTheGameAtOnceWhateverItsSettings) {
  using Clock = std::chrono::steady_clock;
  struct Case {
    const char* what;
    std::vector<std::string> settings;
  } cases[] = {
      {"a frame sleep of 27.8 hours", {"windowsdelay=99999999"}},
      {"a clock slowed 99999999 times", {"testslow=99999999"}},
      {"every number at an extreme",
       {"windowsdelay=99999999", "testslow=2147483647", "audiobuffersize=99999999",
        "audiochannels=99999999", "musicvol=-99999999", "videomemthreshold=99999999",
        "cputhreshold=-99999999"}},
  };
  const std::string defaults = gamerun::Read(std::string(FW_GAME_DIR) + "/game.cfg");
  int n = 0;
  for (const Case& c : cases) {
    const gamerun::PrivateHome home(TestHome() / ("sigterm-" + std::to_string(n++)));
    std::string settings = defaults + "\nsplashbypass=1\n";
    for (const std::string& line : c.settings) settings += line + "\n";
    std::ofstream(home.PerUser() / "game.cfg") << settings;
    // The scripted player only reports the states: frames are running once
    // the first is printed.
    std::ofstream(home.root / "idle.play") << "frames 100000000\n";
    platform::RunOptions options;
    options.folder = FW_GAME_DIR;
    options.outputFile = (home.root / "stdout.txt").string();
    options.errorFile = (home.root / "stderr.txt").string();
    options.environment = home.Environment();
    options.environment.push_back("FW_PLAY_SCRIPT=" + (home.root / "idle.play").string());
    // The first frames come within seconds (minutes on a busy machine under
    // the sanitizers); a game that SIGTERM does not end is killed at this
    // bound.
    options.timeoutMs = 180000;
    Clock::time_point signalled{};
    options.stopWhen = [&] {
      if (gamerun::Read(options.outputFile).find("play: state ") == std::string::npos) return false;
      signalled = Clock::now();
      return true;
    };
    const platform::RunResult r =
        platform::RunAndWait(std::string(FW_GAME_DIR) + "/engine", {}, options);
    const auto afterSignal =
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - signalled).count();
    const std::string errors = gamerun::Read(options.errorFile);
    ASSERT_TRUE(r.started) << c.what;
    EXPECT_TRUE(r.stopped) << c.what << ": no frame ran\n" << errors;
    EXPECT_FALSE(r.timedOut) << c.what << ": SIGTERM did not end the game; it was killed";
    EXPECT_EQ(0, r.exitCode) << c.what << "\n" << errors;
    if (r.stopped && !r.timedOut) {
      // The loop ends within a frame; the rest is the shutdown (the settings
      // saved, the sanitizers' checks), which took up to 22 s on a machine
      // loaded forty deep; a frame sleep left unbounded would take hours.
      EXPECT_LT(afterSignal, 60000) << c.what;
      std::printf("%s: ended %lld ms after SIGTERM\n", c.what, static_cast<long long>(afterSignal));
    }
    for (const char* report : {"AddressSanitizer", "runtime error:", "LeakSanitizer"})
      EXPECT_EQ(std::string::npos, errors.find(report)) << c.what << "\n" << errors;
  }
}

// The game's frames come at its "framerate" on SDL's dummy driver too, as
// they do in a window: a hundred frames at 20 a second take at least five
// seconds (unpaced, they took well under one; a busy machine only makes the
// run longer).
TEST(Programs, FramesThatReachNoScreenComeAtTheFrameRate) {
  using Clock = std::chrono::steady_clock;
  const std::filesystem::path home = TestHome() / "paced";
  gamerun::WriteSettings(home, {"splashbypass=1", "framerate=20"});
  const Clock::time_point start = Clock::now();
  const gamerun::GameRun run = gamerun::Play("paced", "frames 100\nquit\n", home);
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
  ASSERT_EQ(0, run.exitCode) << run.output << run.errors;
  EXPECT_GE(ms, 99 * 1000 / 20) << "100 frames at 20 a second took " << ms << " ms";
}

// The game on the assembled folder, on a fake clock: through the splash to
// the main menu built from the demo's "cfg/menu.cfg"; a click on PLAY hands
// over to the game's states, and back in the menu a click on QUIT ends the
// main loop.
TEST(Programs, TheGameReachesTheDemoMenuAndItsButtonsReact) {
  ScopedFakeTicks ticks;
  ForgetEarlierStarts();
  File::SetProgramFolder(wstr::FromUtf8(FW_GAME_DIR));
  ConfigFile::TurnEncryption(true);
  Application::quit = false;
  {
    TheGame game;
    ASSERT_TRUE(game.OnInit(0, nullptr));
    TheScript* script = game.GetGameScript();
    ASSERT_NE(nullptr, script);
    AnimationManager* manager = game.GetMainManager();
    ASSERT_NE(nullptr, manager);
    // Frames of 40 ms until done() holds: the menu and the game load on
    // threads, so each wait is bounded by real time.
    auto runUntil = [&](const auto& done) {
      return realwork::StepUntil(done, [&] {
        ticks.Advance(40);
        game.DoIt();
      });
    };
    // Presses through a manager, a frame of 40 ms a step.
    auto mouse = [&](AnimationManager* on) {
      return testmouse::Mouse(testmouse::Calls(on), [&] {
        ticks.Advance(40);
        game.DoIt();
      });
    };
    const auto pressOnly = testmouse::Clicking().MovingFirst().ThenFrames(0);
    auto click = [&](CastMember* member) {
      ASSERT_NE(nullptr, member);
      mouse(manager).Click(testmouse::Centre(*member), testmouse::Clicking().MovingFirst());
    };
    auto inState = [&](int state) { return [&, state] { return script->GetState() == state; }; };
    ASSERT_TRUE(runUntil(inState(AppStateMenuIdle))) << script->GetState();
    for (int id : {1, 2, 11, 12, 13, 14, 15, 17}) {
      ASSERT_NE(nullptr, script->GetMenuButton(id)) << id;
      EXPECT_TRUE(script->GetMenuButton(id)->IsVisible()) << id;
    }
    ASSERT_NE(nullptr, script->GetMenuButton(16));
    EXPECT_FALSE(script->GetMenuButton(16)->IsVisible()) << "no update offered";
    ASSERT_NE(nullptr, script->GetPlayerNameLine());
    EXPECT_EQ(u"Welcome", script->GetPlayerNameLine()->GetText());
    EXPECT_EQ(3u, script->GetMenuAnimations().size());
    EXPECT_EQ(255, manager->GetMasterAlpha());

    // Without a player the menu asks for one at once: the play-as dialog
    // opens the enter-name dialog, which takes the typed name, and the
    // play-as dialog's OK chooses the new player.
    auto* playAs = dynamic_cast<PlayAsDialog*>(script->GetPlayAsDialog());
    ASSERT_NE(nullptr, playAs);
    // It opens the enter-name dialog once its own fade-in is over.
    CastMember* enterName = nullptr;
    ASSERT_TRUE(runUntil(
        [&] { return (enterName = script->GetChildDialog(AppScript::kChildEnterName)) != nullptr; }));
    ASSERT_TRUE(runUntil([&] { return script->GetCast()->GetDialog() == enterName; }));
    for (int i = 0; i < 10; ++i) {
      ticks.Advance(40);
      game.DoIt();
    }
    for (char c : std::string("Tester\r")) {
      const char lower = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
      manager->KeyDown(static_cast<SDLKey>(lower), KMOD_NONE, static_cast<unsigned short>(c));
      ticks.Advance(40);
      game.DoIt();
    }
    ASSERT_TRUE(runUntil([&] { return script->GetCast()->GetDialog() == playAs; }));
    // The play-as dialog takes presses again once its cast's 350 ms are over.
    for (int i = 0; i < 10; ++i) {
      ticks.Advance(40);
      game.DoIt();
    }
    EXPECT_EQ(u"Tester", playAs->SelectedName());
    DialogItem* ok = playAs->GetItemByID(PlayAsDialog::kItemOk);
    ASSERT_NE(nullptr, ok);
    mouse(manager).Click(testmouse::ItemCentre(ok), pressOnly);
    ASSERT_TRUE(runUntil([&] { return script->GetCast()->GetDialog() == nullptr; }));
    click(script->GetMenuButton(1));
    ASSERT_TRUE(runUntil(inState(AppStateGameBegin))) << "PLAY hands over to the game";
    EXPECT_EQ(1, script->GetGameVariant());
    EXPECT_EQ(u"Tester", game.GetPlayerName());
    EXPECT_EQ(u"Welcome Tester", script->GetPlayerNameLine()->GetText());
    // The demo's story: the game's intro on its case-file page, then the
    // first level's map with its searches to choose from.
    if (Thread* loading = script->GetGameLoadingThread()) loading->WaitFinished(realwork::kLimitMs);
    ASSERT_TRUE(runUntil([&] { return script->ResourcesLoaded(); }));
    CPetsInfo* pets = script->GetPetsInfo();
    ASSERT_NE(nullptr, pets);
    EXPECT_EQ(12, pets->GetPetCount());
    ImageResource* flyer = ImageResources::Get(pets->GetPetFullImageById(u"biscuit"));
    ASSERT_NE(nullptr, flyer) << "the pets' pictures are loaded with the game";
    EXPECT_EQ(8, flyer->GetNumFrames()) << "the flyer is a sheet of eight strips";
    ASSERT_TRUE(runUntil([&] { return script->GetGameState() != nullptr; }));
    CDQGameStateData* state = script->GetGameState();
    int casePages = 0;
    ASSERT_TRUE(runUntil([&] {
      // A case-file page waits for its continue button once its pins have
      // landed (the movies are skipped: there is no Flash player).
      auto* cutscene = dynamic_cast<CCutsceneScreen*>(script->GetScreen(ScreenCutscene));
      CastMemberButton* go = cutscene != nullptr ? cutscene->GetContinueButton() : nullptr;
      if (go != nullptr && cutscene->IsActive() && go->IsVisible() && go->AllowClicks()) {
        // The screen's own manager takes the click inside its scene.
        mouse(cutscene->GetSecondaryAnim()).Click(testmouse::Centre(*go), pressOnly);
        ++casePages;
      }
      CMDorsaScreen* map = script->GetScreen(ScreenMap);
      return script->GetScreenType() == ScreenMap && map != nullptr && map->IsActive();
    })) << statenames::Name(kGameScriptStateNames, script->GetState())
        << " on screen " << script->GetScreenType();
    EXPECT_GE(casePages, 1) << "the intro's case opened on its page";
    EXPECT_EQ(1, state->GetLevel());
    auto* map = dynamic_cast<CMapScreen*>(script->GetScreen(ScreenMap));
    ASSERT_NE(nullptr, map);
    EXPECT_EQ(2, map->GetPageCount());
    EXPECT_EQ(3u, map->GetButtons().size()) << "a button for every story location";
    game.OnExit();
  }
  Application::quit = false;
  File::SetProgramFolder(u"");
}

// A returning player's click on PLAY while the menu fades in is taken: the
// button is drawn, and the game starts once the menu is ready. (The fake
// clock is also moved by the loading threads' pauses, so the click comes in
// the first frame of the fade-in, press and release together.)
TEST(Programs, PlayTakesAClickWhileTheMenuFadesIn) {
  ScopedFakeTicks ticks;
  ForgetEarlierStarts();
  File::SetProgramFolder(wstr::FromUtf8(FW_GAME_DIR));
  ConfigFile::TurnEncryption(true);
  Application::quit = false;
  {
    TheGame game;
    ASSERT_TRUE(game.OnInit(0, nullptr));
    TheScript* script = game.GetGameScript();
    AnimationManager* manager = game.GetMainManager();
    ASSERT_NE(nullptr, script);
    ASSERT_NE(nullptr, manager);
    auto frame = [&] {
      ticks.Advance(20);
      game.DoIt();
    };
    auto fading = [&] {
      return script->GetState() == AppStateBuildMenu && script->GetMenuButton(1) != nullptr;
    };
    ASSERT_TRUE(ChooseTesterWhileTheMenuBuilds(script, frame));
    ASSERT_TRUE(fading());
    ASSERT_LT(manager->GetMasterAlpha(), 255) << "the menu fades in";
    CastMember* play = script->GetMenuButton(1);
    ASSERT_TRUE(play->IsVisible());
    if ((SDL_GetAppState() & SDL_APPINPUTFOCUS) == 0) {
      // A window without the input focus takes no input while it is faded
      // (sdl12-compat's dummy window never has the focus).
      game.OnExit();
      Application::quit = false;
      File::SetProgramFolder(u"");
      GTEST_SKIP() << "the window has no input focus";
    }
    testmouse::Mouse(testmouse::Calls(manager), frame)
        .Click(testmouse::Centre(*play), testmouse::Clicking().MovingFirst().HeldFor(0));
    realwork::StepUntil([&] { return script->GetState() >= AppStateGameBegin; }, frame);
    EXPECT_GE(script->GetState(), AppStateGameBegin) << "PLAY started the game";
    EXPECT_EQ(1, script->GetGameVariant());
    game.OnExit();
  }
  Application::quit = false;
  File::SetProgramFolder(u"");
}

// The demo's standard dialogs from their shipped files: RULES opens the
// three-page rules dialog and Next turns its page; the tell-a-friend dialog
// and its confirmation, and the high-score dialog with two scores, open
// from their readers with every item.
TEST(Programs, TheDemoStandardDialogsOpenFromTheirFiles) {
  ScopedFakeTicks ticks;
  ForgetEarlierStarts();
  File::SetProgramFolder(wstr::FromUtf8(FW_GAME_DIR));
  ConfigFile::TurnEncryption(true);
  Application::quit = false;
  {
    TheGame game;
    ASSERT_TRUE(game.OnInit(0, nullptr));
    AnimatedAppScript* script = game.GetGameScript();
    ASSERT_NE(nullptr, script);
    AnimationManager* manager = game.GetMainManager();
    auto frames = [&](int ms) {
      for (int t = 0; t < ms; t += 40) {
        ticks.Advance(40);
        game.DoIt();
      }
    };
    // A press, a frame of 40 ms, the release and 400 ms more.
    testmouse::Mouse mouse(testmouse::Calls(manager), [&] { frames(40); });
    auto click = [&](testmouse::Point at) {
      mouse.Click(at, testmouse::Clicking().MovingFirst().ThenFrames(10));
    };
    ASSERT_TRUE(ChooseTesterWhileTheMenuBuilds(script, [&] { frames(40); }));
    realwork::StepUntil([&] { return script->GetState() == AppStateMenuIdle; }, [&] { frames(40); });
    ASSERT_EQ(AppStateMenuIdle, script->GetState());
    CastMember* rulesButton = script->GetMenuButton(kMenuButtonRules);
    ASSERT_NE(nullptr, rulesButton);
    click(testmouse::Centre(*rulesButton));
    RulesDialog* rules = nullptr;
    for (CastMember* m : manager->GetCast()->GetCastMembers())
      if (auto* d = dynamic_cast<RulesDialog*>(m)) rules = d;
    ASSERT_NE(nullptr, rules) << "RULES opens the rules dialog";
    EXPECT_TRUE(rules->IsAttached());
    EXPECT_EQ(u"Finding Things", rules->GetTitleItem()->GetText());
    ASSERT_NE(nullptr, rules->GetPictureItem());
    EXPECT_EQ(3, rules->GetPictureItem()->GetColumns());
    DialogItem* next = rules->GetItemByID(RulesDialog::kNextItem);
    ASSERT_NE(nullptr, next);
    click(testmouse::ItemCentre(next));
    EXPECT_EQ(2, rules->GetPage());
    EXPECT_EQ(u"Hints and the Clock", rules->GetTitleItem()->GetText());
    Shot("rules");
    rules->DetachDialog();
    frames(400);

    ConfigFileTellAFriendDialog tell(u"cfg/dtellfriend.cfg", game.GetThemeConfig());
    auto* friendDialog = new TellAFriendDialog(&tell, manager->GetCast(), 7, nullptr);
    ASSERT_TRUE(friendDialog->Init(&tell, u"dialog"));
    friendDialog->CastMemberDialogImage::Show(0, 0, -1, -1, false, 0);
    frames(400);
    EXPECT_TRUE(friendDialog->IsAttached());
    ASSERT_NE(nullptr, friendDialog->GetToInput());
    ASSERT_NE(nullptr, friendDialog->GetItemByID(TellAFriendDialog::kSendItem));
    EXPECT_EQ(u"Tell a friend about the game!", friendDialog->GetBodyItem()->GetText());
    friendDialog->GetFromInput()->SetText(u"me@home.example");
    friendDialog->GetToInput()->SetText(u"pal");
    EXPECT_FALSE(friendDialog->CheckEMail());
    frames(200);
    Shot("tellafriend");
    CastMemberDialogResizable* thanks =
        TellAFriendDialog::ShowConfirmation(&tell, manager->GetCast(), nullptr);
    ASSERT_NE(nullptr, thanks);
    frames(600);
    EXPECT_TRUE(thanks->IsAttached());
    Shot("confirmation");
    thanks->Release();
    friendDialog->Release();
    frames(400);

    {
      std::ofstream plain(TestHome() / "scores-plain.cfg");
      plain << "[games]\nsc1=12500\npl1=Ann\nsc2=9800\npl2=Bo\n";
    }
    ASSERT_TRUE(ConfigFile::Encrypt(wstr::FromUtf8((TestHome() / "scores-plain.cfg").string()),
                                    u"scores.cfge"));
    {
      TheHighScoresConfigFile scores(game.GetSWPixelFormat());
      auto* board = new TheHighScoresDialog(&scores, manager->GetCast(), 9,
                                            scores.GetAttributes(), nullptr, 1);
      board->Show(0, 0, -1, -1, false, 200);
      frames(800);
      EXPECT_TRUE(board->IsAttached());
      ASSERT_EQ(2u, board->GetRows().size());
      EXPECT_EQ(u"12,500", board->GetRows()[0]->score->GetText());
      // The panel over the menu's buttons.
      const Color panel = manager->GetPixel(400, 450);
      EXPECT_LT(panel.GetR(), 60) << "the high-score panel is seen";
      EXPECT_GT(panel.GetB(), 80);
      Shot("highscores");
      board->Release();
      frames(400);
    }
    game.OnExit();
  }
  Application::quit = false;
  File::SetProgramFolder(u"");
}

}  // namespace
