// Tests of the application script's state course on a fake clock with real master fades: the splash pages, the bypass, full-screen delays, leaving and restarting the game, "nomenu", the loading threads and text, the detail check and the exit order.
#include "framework/appscript/AppScript.h"

#include <SDL_thread.h>

#include <algorithm>
#include <thread>

#include "framework/appscript/AnimatedAppScript.h"
#include "framework/appscript/ConfigFilePlayers.h"
#include "framework/appscript/ConfigFileSplash.h"
#include "framework/appscript/AppScriptTestEnv.h"
#include "framework/cast/CastMemberTextImage.h"
#include "framework/cast/StateNames.h"
#include "framework/core/Application.h"
#include "framework/media/Image.h"
#include "support/FakeCpuCounters.h"
#include "support/RealWork.h"

namespace {

// A course of states by name ("Init SplashStart ...").
std::string StateCourse(const std::vector<int>& states) {
  // A space goes in only once there is text, so the result has no leading or trailing blank and
  // can be compared with a literal; an empty list gives "".
  std::string s;
  for (int state : states)
    s += (s.empty() ? "" : " ") + statenames::Name(kAppScriptStateNames, state);
  return s;
}

// The script under test: the animated script (without an animation file
// its splash leaves AppStateSplashStart at once), with its menu-resource
// hook noted.
class MenuScript : public Recorded<AnimatedAppScript> {
 public:
  using Recorded<AnimatedAppScript>::Recorded;
  // The base method is not called, so no menu dialogs are built and the tests see only when and
  // where the load ran. With loading threads on, this runs on the loading thread and writes both
  // vectors there, so a test reads them only after that load has ended.
  void CreateMenuConfigurations(bool threaded) override {
    loads.push_back(threaded);
    loadThreads.push_back(SDL_ThreadID());
  }
  std::vector<bool> loads;
  std::vector<Uint32> loadThreads;
};

// Each test writes its files first and touches App() or Start() afterwards: the first App() call
// builds the application from "game.cfg", and a file written later would not reach it.
class AppScriptCourse : public AppScriptTest {
 protected:
  // Two pages (2 and 3; page 1 is never read), red then green.
  void WritePages(int fade = 100, int display = 300) {
    // Blue, unlike the other two pages: if the script did read page 1, the first pixel check would
    // find 0,0,255 instead of 255,0,0.
    WritePicture("images/p1.png", 16, 16, 0, 0, 255);
    WritePicture("images/p2.png", 16, 16, 255, 0, 0);
    WritePicture("images/p3.png", 16, 16, 0, 255, 0);
    const std::string f = std::to_string(fade), d = std::to_string(display);
    WriteSplash("[splashpages]\nsplash1img=images/p1.png\n"
                "splash2img=images/p2.png\nsplash2fadetime=" + f + "\nsplash2displaytime=" + d +
                "\nsplash3img=images/p3.png\nsplash3fadetime=" + f + "\nsplash3displaytime=" + d +
                "\n");
  }
  // The caller owns the script, while the manager gets a bare pointer. The script also keeps using
  // the application, so it has to go before app is reset; as a local of the test it does, since
  // TearDown runs later.
  std::unique_ptr<MenuScript> Start() {
    auto script = std::make_unique<MenuScript>(&App(), App().manager->GetGameTime());
    App().manager->SetScript(script.get());
    return script;
  }
  static int Count(const std::vector<int>& states, int state) {
    return static_cast<int>(std::count(states.begin(), states.end(), state));
  }
};

TEST_F(AppScriptCourse, UsualCourseShowsEachPageForItsTimeAndReachesTheMenu) {
  WriteGame("");
  WritePages(100, 300);
  auto script = Start();
  // The condition is tested between frames, so the run stops right after the frame in which the
  // page's hide state first worked, with that page still on the screen.
  ASSERT_TRUE(RunUntil([&] { return script->Reached(AppStateSplashPageHide); }));
  EXPECT_EQ(script->GetMenuCast(), script->GetCast()) << "the splash runs on the menu cast";
  EXPECT_EQ("255,0,0", Rgb(Pixel(5, 5))) << "the first page read is page 2";
  // The second hide belongs to page 3; waiting for Reached() again would return at once, as the
  // state is already in the list.
  ASSERT_TRUE(RunUntil([&] { return Count(script->states, AppStateSplashPageHide) == 2; }));
  EXPECT_EQ("0,255,0", Rgb(Pixel(5, 5)));
  ASSERT_TRUE(RunUntil([&] { return script->Reached(AppStateMenuIdle); }));
  EXPECT_EQ(
      "Init SplashStart SplashLoad SplashAnimEnd SplashNextPage SplashPageLoad SplashPageShow "
      "SplashPageHide SplashNextPage SplashPageLoad SplashPageShow SplashPageHide SplashNextPage "
      "SplashPageLoad SplashDone BuildMenu MenuReady WebReply MenuIdle",
      StateCourse(script->states));
  // A page's display time counts from the end of its fade-in.
  const uint32_t shown =
      script->TimeOf(AppStateSplashPageHide) - script->TimeOf(AppStateSplashPageShow);
  // TimeOf gives the last run of a state, so this measures page 3: 100 ms of fade-in plus 300 ms
  // of display. The upper bound of 430 leaves three frames of 10 ms for the state changes.
  EXPECT_GE(shown, 100u + 300u);
  EXPECT_LE(shown, 100u + 300u + 30u);
  EXPECT_EQ(4, script->GetSplashPage()) << "pages 2 and 3, then the empty page 4 ends them";
  EXPECT_TRUE(script->MenuResourcesLoaded());
  // Comparing the whole vector checks two things at once: that there was exactly one load, and
  // that it was not a threaded one.
  EXPECT_EQ((std::vector<bool>{false}), script->loads) << "no thread: loaded on the main thread";
  ASSERT_NE(nullptr, script->GetPlayers()) << "the player list comes with the menu";
  EXPECT_EQ(255, App().manager->GetMasterAlpha()) << "the menu faded in";
  // The start-up settings went to the application.
  EXPECT_EQ(script.get(), App().script);
  EXPECT_EQ(script->GetMenuCast(), App().cursorCast);
  EXPECT_EQ(wstr::FromUtf8(TestFontPath()), App().defaultFont);
  // The fake starts with -1, so any other value shows that the script set the music volume.
  EXPECT_EQ(64, App().musicVolume);
}

TEST_F(AppScriptCourse, SplashBypassSkipsTheFadeTheMusicAndThePages) {
  WriteGame("splashbypass=1\nallowloadingthread=1\n");
  WritePages();
  // The fake answers AllowLoadingThread() from this flag, which is false by default, so the line
  // in "game.cfg" is not enough to get a thread. It is set before Start() so that the first states
  // already see it.
  App().threads = true;
  auto script = Start();
  ASSERT_TRUE(RunUntil([&] { return script->Reached(AppStateSplashDone); }));
  // The run stopped at the first SplashDone, before the menu's own fade-in, so a master alpha of 0
  // here means that nothing has faded in so far.
  EXPECT_EQ(0, App().manager->GetMasterAlpha()) << "no splash fade-in";
  EXPECT_EQ(1, App().threadsMade[0]) << "AppStateSplashStart starts the menu loading thread";
  ASSERT_TRUE(RunUntil([&] { return script->Reached(AppStateMenuIdle); }));
  // AppStateBuildMenu repeats while the thread still loads: once is enough here.
  std::vector<int> course = script->states;
  // std::unique drops only neighbouring repeats. "BuildMenu BuildMenu MenuReady" becomes
  // "BuildMenu MenuReady", while a state entered again later in the course would still show up and
  // fail the comparison.
  course.erase(std::unique(course.begin(), course.end()), course.end());
  EXPECT_EQ("Init SplashStart SplashNextPage SplashDone BuildMenu MenuReady WebReply MenuIdle",
            StateCourse(course));
  // The page number still moved on to 2, the first page, but the course went straight to
  // SplashDone without SplashPageLoad.
  EXPECT_EQ(2, script->GetSplashPage());
  EXPECT_EQ(nullptr, script->GetSplashPageImage()) << "no page was loaded";
}

TEST_F(AppScriptCourse, FullScreenDelaysTheSplashAndTheMenu) {
  struct Row {
    bool fullScreen;
    // The shortest waits expected, in milliseconds: from Init to SplashStart, and from the end of
    // the splash fade-out to BuildMenu.
    uint32_t first, menu;
  };
  for (const Row& r : {Row{false, 1, 1}, Row{true, 2000, 1500}}) {
    // WriteGame has already put "fullscreen=0" in the section, so the row's line comes second and
    // has to win for the full-screen row to wait at all.
    WriteGame(std::string("fullscreen=") + (r.fullScreen ? "1" : "0") + "\n");
    WriteSplash("");
    {
      auto script = Start();
      ASSERT_TRUE(RunUntil([&] { return script->Reached(AppStateBuildMenu); }));
      const uint32_t first = script->TimeOf(AppStateSplashStart) - script->TimeOf(AppStateInit);
      // In full screen SplashStart has to run 2000 to 2010 ms after Init, in a window 1 to 11 ms
      // after it: one frame of slack.
      EXPECT_GE(first, r.first) << r.fullScreen;
      EXPECT_LE(first, r.first + 10) << r.fullScreen;
      // From AppStateSplashDone: its fade-out (100 ms), then the delay.
      const uint32_t menu = script->TimeOf(AppStateBuildMenu) - script->TimeOf(AppStateSplashDone);
      // In full screen that is 100 + 1500 = 1600 ms at the least and 1630 at the most. The 100 is
      // the "fadetime" that WriteSplash puts in the file.
      EXPECT_GE(menu, 100 + r.menu) << r.fullScreen;
      EXPECT_LE(menu, 100 + r.menu + 30) << r.fullScreen;
    }
    // Without this App() would hand the next row the old application with the old settings. The
    // inner block has already ended the script, which points into it.
    app.reset();
  }
}

// A splash time of nothing in the data (a fade time of 0 or none, a page
// shown for 0 ms or less) is the shortest wait: start-up still reaches the
// menu, with every page shown.
TEST_F(AppScriptCourse, SplashTimesOfNothingStillReachTheMenu) {
  struct Row {
    const char* fade;     // the splash's "fadetime" line
    const char* display;  // the pages' display time
  };
  // The fade time is zero, missing and negative in turn with a normal display time, then the
  // display time is zero and negative with a normal fade, and last both are zero.
  const Row rows[] = {{"fadetime=0\n", "300"}, {"", "300"},        {"fadetime=-40\n", "300"},
                      {"fadetime=100\n", "0"}, {"fadetime=100\n", "-5"}, {"fadetime=0\n", "0"}};
  WritePicture("images/p2.png", 16, 16, 255, 0, 0);
  for (const Row& r : rows) {
    WriteGame("");
    const std::string d = r.display;
    // The file is written directly because WriteSplash always puts "fadetime=100" in it, which
    // would spoil the rows with another fade time or none.
    WriteProgramFile("cfg/splash.cfg", std::string("[background]\nimg=images/bg.png\n") + r.fade +
                                           "defaultfont=" + TestFontPath() +
                                           "\n[splashpages]\nsplash2img=images/p2.png\n"
                                           "splash2fadetime=50\nsplash2displaytime=" + d + "\n");
    {
      auto script = Start();
      // EXPECT instead of ASSERT lets the remaining rows run after one gets stuck, and the message
      // names the state where it stopped. The limit of 20000 ms is fake time, so a stuck row fails
      // quickly.
      EXPECT_TRUE(RunUntil([&] { return script->Reached(AppStateMenuIdle); }, 20000))
          << r.fade << " display " << d << ": stopped in "
          << statenames::Name(kAppScriptStateNames, script->GetState()) << " after "
          << StateCourse(script->states);
      // There is one page, so exactly one hide: 0 would mean that a short time skipped the page, 2
      // that it was shown again.
      EXPECT_EQ(1, Count(script->states, AppStateSplashPageHide)) << r.fade << " display " << d;
    }
    app.reset();
  }
}

TEST_F(AppScriptCourse, LeavingReturnsToTheMenuAndRestartingKeepsTheVariant) {
  WriteGame("allowloadingthread=1\n");
  WriteSplash("");
  App().threads = true;
  auto script = Start();
  ASSERT_TRUE(RunUntil([&] { return script->Reached(AppStateMenuIdle); }));
  EXPECT_EQ(1, App().threadsMade[1]) << "AppStateMenuReady starts the game loading thread";

  script->SetGameVariant(3);
  // Emptied so that the comparison below covers only the way back, not the start-up course.
  script->states.clear();
  script->ChangeState(AppStateLeaveGame);
  ASSERT_TRUE(RunUntil([&] { return script->Reached(AppStateMenuIdle); }));
  // BuildMenu appears just once here because the resources are already loaded; during start-up it
  // may repeat while the thread works.
  EXPECT_EQ("LeaveGame MenuCast BackToMenu BuildMenu MenuReady WebReply MenuIdle",
            StateCourse(script->states));
  EXPECT_EQ(-1, script->GetGameVariant()) << "leaving clears the variant";
  EXPECT_EQ(script->GetMenuCast(), script->GetCast());
  // The single entry is from the start-up thread; the second pass through BuildMenu added none.
  EXPECT_EQ((std::vector<bool>{true}), script->loads) << "the menu resources load once";

  script->SetGameVariant(4);
  script->states.clear();
  script->ChangeState(AppStateRestartGame);
  ASSERT_TRUE(RunUntil([&] { return script->Reached(AppStateGameBegin); }));
  // A restart takes the same way out as leaving, but BackToMenu then turns to StartGame instead of
  // BuildMenu. That is why the variant, which leaving resets to -1, has to be carried across.
  EXPECT_EQ("RestartGame LeaveGame MenuCast BackToMenu StartGame GameCast EnterGame GameBegin",
            StateCourse(script->states));
  EXPECT_EQ(4, script->GetGameVariant()) << "a restart keeps the variant";
  EXPECT_FALSE(script->RestartRequested());
  EXPECT_EQ(script->GetGameCast(), script->GetCast());
  // The game is shown on the manager's own cast, while the splash and the menu run on a separate
  // one.
  EXPECT_EQ(App().manager->GetOwnCast(), script->GetGameCast());
}

TEST_F(AppScriptCourse, NoMenuGoesFromTheSplashToTheGameAndLeavingQuits) {
  WriteGame("");
  WriteSplash("nomenu=1\n");
  auto script = Start();
  ASSERT_TRUE(RunUntil([&] { return script->Reached(AppStateGameBegin); }));
  EXPECT_EQ(
      "Init SplashStart SplashLoad SplashAnimEnd SplashNextPage SplashPageLoad SplashDone GameCast "
      "EnterGame GameBegin",
      StateCourse(script->states));
  // The player list comes with the menu states, which this course never enters.
  EXPECT_EQ(nullptr, script->GetPlayers());
  EXPECT_EQ((std::vector<bool>{false}), App().gameLoadThreaded)
      << "without threads AppStateEnterGame loads the game resources";
  script->states.clear();
  script->ChangeState(AppStateLeaveGame);
  // Application::quit is static, so the condition captures nothing. AppScriptTest clears it in
  // SetUp and TearDown, otherwise a quit in one test would end this wait at once in the next.
  ASSERT_TRUE(RunUntil([] { return Application::quit; }, 5000));
  EXPECT_EQ("LeaveGame MenuCast BackToMenu QuitRequested QuitFadeOut Quit",
            StateCourse(script->states))
      << "no waiting in AppStateBuildMenu for ever";
  EXPECT_EQ(0, Application::quitCode);
}

TEST_F(AppScriptCourse, QuittingFadesThePictureAndEndsTheLoop) {
  WriteGame("");
  WriteSplash("");
  auto script = Start();
  ASSERT_TRUE(RunUntil([&] { return script->Reached(AppStateMenuIdle); }));
  script->states.clear();
  script->ChangeState(AppStateQuitRequested);
  ASSERT_TRUE(RunUntil([] { return Application::quit; }, 5000));
  EXPECT_EQ("QuitRequested QuitFadeOut Quit", StateCourse(script->states));
  EXPECT_EQ(0, App().manager->GetMasterAlpha());
}

TEST_F(AppScriptCourse, FinishedLoadingThreadsAreDeletedAndAFailedOneFallsBackToTheMainThread) {
  for (bool fail : {false, true}) {
    WriteGame("allowloadingthread=1\n");
    WriteSplash("");
    App().threads = true;
    App().failMenuThread = fail;
    // Held before the script starts, so the thread cannot end, and be deleted by the script,
    // before the test has seen its pointer.
    App().holdThreads = true;
    auto script = Start();
    ASSERT_TRUE(RunUntil([&] { return script->GetMenuLoadingThread() != nullptr; })) << fail;
    EXPECT_TRUE(script->Reached(AppStateSplashLoad)) << "AppStateSplashLoad starts it";
    App().holdThreads = false;
    // This waits in real time without running frames, so the script cannot delete the thread
    // meanwhile. The single frame after it is the one that polls.
    ASSERT_TRUE(script->GetMenuLoadingThread()->WaitFinished(realwork::kLimitMs));
    Frame();
    EXPECT_EQ(nullptr, script->GetMenuLoadingThread()) << "polled and deleted once it ended";
    // A failing thread returns -1 without calling the application's load, so nothing is loaded yet
    // and the script has to do it itself before the menu can come.
    EXPECT_EQ(!fail, script->MenuResourcesLoaded()) << fail;
    ASSERT_TRUE(RunUntil([&] { return script->Reached(AppStateMenuIdle); })) << fail;
    EXPECT_TRUE(script->MenuResourcesLoaded());
    ASSERT_EQ(1u, script->loads.size()) << fail;
    EXPECT_EQ(!fail, script->loads[0]) << "threaded on the thread, not on the fallback";
    EXPECT_EQ(fail, script->loadThreads[0] == SDL_ThreadID()) << "the fallback runs on the main thread";
    // The game loading thread holds a pointer to the application and counts down its
    // runningThreads, so it should be finished before both objects are reset below.
    ASSERT_TRUE(RunUntil([&] { return script->GetGameLoadingThread() == nullptr; }));
    script.reset();
    app.reset();
  }
}

TEST_F(AppScriptCourse, TheLoadingTextShowsOnceWhileTheMenuLoadsAndIsDeletedOnce) {
  WriteGame("allowloadingthread=1\n");
  WriteSplash("");
  WriteProgramFile("cfg/loading.cfg",
                   "[Init]\nText=Loading\nFont=" + TestFontPath() +
                       "\nFontSize=12\nFontCol=255,255,255,255\nMove=10,10\nDeleteOnDone=1\n"
                       "[State0]\nChangeNextState=40\n[State1]\nChangeState=0,40\n"
                       "[State100]\nChangeState=999,60\n");
  App().threads = true;
  // While the menu thread is held, BuildMenu repeats every time it works, which gives the script
  // several chances to make the text a second time.
  App().holdThreads = true;
  auto script = Start();
  ASSERT_TRUE(RunUntil([&] { return Count(script->states, AppStateBuildMenu) >= 5; }));
  CastMemberTextImage* text = script->GetMenuLoadingText();
  ASSERT_NE(nullptr, text);
  int listed = 0;
  for (CastMember* m : script->GetMenuCast()->GetCastMembers()) listed += m == text ? 1 : 0;
  EXPECT_EQ(1, listed) << "made once while AppStateBuildMenu repeats";
  EXPECT_EQ(u"Loading", text->GetText());
  App().holdThreads = false;
  ASSERT_TRUE(RunUntil([&] { return script->Reached(AppStateMenuReady); }));
  // LoadingTextStateEnd of the file ends the text; its cast deletes it, and the script
  // forgets it rather than deleting it again at its end.
  ASSERT_TRUE(RunUntil([&] { return script->GetMenuLoadingText() == nullptr; }, 2000));
  // The member is already deleted, so its old address is only compared and never followed.
  for (CastMember* m : script->GetMenuCast()->GetCastMembers()) EXPECT_NE(text, m);
  // Ended here explicitly, so that a second deletion of the text would happen inside this test's
  // body.
  script.reset();
}

// A script that goes while its menu load still runs waits for the load
// before it tears anything down: the load still finds the script.
TEST_F(AppScriptCourse, AScriptGoingWhileItsMenuLoadRunsWaitsForItFirst) {
  WriteGame("allowloadingthread=1\n");
  WriteSplash("");
  App().threads = true;
  App().holdThreads = true;
  auto script = Start();
  ASSERT_TRUE(RunUntil([&] { return Count(script->states, AppStateBuildMenu) >= 2; }));
  // The held thread waits before it calls LoadMenuResources, so its load is not counted yet; the
  // count must rise by one after the release.
  const int loads = App().menuLoads;
  // A second thread is needed because the main thread blocks in the script's destructor and could
  // not release the hold itself. The 100 ms let the destructor start waiting first. App() only
  // returns the existing application here, so calling it from this thread creates nothing.
  std::thread release([&] {
    SDL_Delay(100);
    App().holdThreads = false;
  });
  script.reset();
  release.join();
  EXPECT_EQ(loads + 1, App().menuLoads) << "the held load ran";
  // The fake notes during the load whether its script pointer was set. Had the destructor cleared
  // that pointer before waiting, the load would have found null and done nothing.
  EXPECT_TRUE(App().menuLoadSawScript) << "before the script let go of the application";
}

// No "cfg/loading.cfg" is written here. The script has to note that and go on without a text, and
// the menu still has to come once the thread is released.
TEST_F(AppScriptCourse, AMissingLoadingFileTurnsTheLoadingTextOff) {
  WriteGame("allowloadingthread=1\n");
  WriteSplash("");
  App().threads = true;
  App().holdThreads = true;
  auto script = Start();
  ASSERT_TRUE(RunUntil([&] { return Count(script->states, AppStateBuildMenu) >= 2; }));
  EXPECT_TRUE(script->LoadingTextUnavailable());
  EXPECT_EQ(nullptr, script->GetMenuLoadingText());
  App().holdThreads = false;
  ASSERT_TRUE(RunUntil([&] { return script->Reached(AppStateMenuIdle); }));
}

TEST_F(AppScriptCourse, TheProcessorCheckChoosesTheDetailOnce) {
  struct Row {
    int64_t mhz;  // the estimate is one below on these counters
    bool checkcpu;
    bool high;
    bool doubleBuffered;
  };
  // The fake application's threshold is 800 and detail is high only above it. Double buffering has
  // its own limit from the file: an estimate of 800 is not below 500 and keeps it, 399 loses it.
  const Row rows[] = {
      {802, true, true, true},    // 801 > 800
      {801, true, false, true},   // 800: equal is low detail
      {400, true, false, false},  // 399 < "cpusbthreshold" 500
      {802, false, false, true},  // no check: "highdetail" of the file (0) stays
  };
  for (const Row& r : rows) {
    WriteGame(std::string("checkcpu=") + (r.checkcpu ? "1" : "0") +
              "\nhighdetail=0\ncpusbthreshold=500\nallowdoublebuffered=1\n");
    WriteSplash("");
    FakeCpuCounters counters(r.mhz, 1000);
    ScopedCpuCounters installed(&counters);
    {
      auto script = Start();
      ASSERT_TRUE(RunUntil([&] { return script->Reached(AppStateSplashStart); }));
      // The fake starts with high detail on and the file says 0, so both outcomes differ from one
      // of the starting values and neither can pass by chance.
      EXPECT_EQ(r.high, App().highDetail) << r.mhz << " " << r.checkcpu;
      EXPECT_EQ(r.high, App().game->highdetail) << r.mhz;
      EXPECT_EQ(r.doubleBuffered, App().game->allowdoublebuffered) << r.mhz;
      EXPECT_FALSE(App().game->checkcpu) << "once chosen, the check is not repeated";
      EXPECT_EQ(r.checkcpu, counters.counterReads > 0) << r.mhz;
    }
    const std::string written = ReadUserFile("game.cfg");
    EXPECT_EQ(!r.doubleBuffered, written.find("allowdoublebuffered=0") != std::string::npos)
        << "switching double buffering off is written at once";
    app.reset();
    // The copy saved in the user folder would otherwise carry this row's choice, such as double
    // buffering off, into the next row.
    std::filesystem::remove(std::filesystem::path(user_) / "game.cfg");
  }
}

// A member that reads its configuration when it is deleted, as a dialog
// reads the reader it borrows from.
class BorrowingMember : public CastMember {
 public:
  BorrowingMember(Cast* cast, ConfigFile* config, std::vector<std::string>* log)
      : CastMember(cast, 0, 0, 5), config_(config), log_(log) {}
  ~BorrowingMember() override {
    // Reading through the borrowed pointer makes the order visible: while the reader lives, the
    // line ends in "menu", the value of b in section a.
    log_->push_back("member reads " + wstr::ToUtf8(config_->Value(u"a", u"b", u"").GetText()));
  }

 private:
  ConfigFile* config_;
  std::vector<std::string>* log_;
};

class LoggedConfig : public ConfigFile {
 public:
  LoggedConfig(std::vector<std::string>* log) : ConfigFile(u"cfg/menu.cfg"), log_(log) {}
  // This body runs before the ConfigFile part is destroyed, so the line marks the moment from
  // which no member may read any more.
  ~LoggedConfig() override { log_->push_back("config deleted"); }

 private:
  std::vector<std::string>* log_;
};

class OwningScript : public MenuScript {
 public:
  using MenuScript::MenuScript;
  // The reader becomes the script's property and replaces the one it had; the dialog and the child
  // are stored as plain pointers in the slots where the script keeps its own.
  void Own(ConfigFile* config, CastMember* dialog, CastMember* child) {
    menuConfig_.reset(config);
    dialogs_[0] = dialog;
    childDialogs_[2] = child;
  }
};

TEST_F(AppScriptCourse, AtTheEndMembersGoBeforeTheReadersTheyBorrowFrom) {
  WriteGame("");
  WriteSplash("");
  WriteProgramFile("cfg/menu.cfg", "[a]\nb=menu\n");
  // Declared outside the block, since the destructors that run at its closing brace still write to
  // it.
  std::vector<std::string> log;
  {
    OwningScript script(&App(), App().manager->GetGameTime());
    App().manager->SetScript(&script);
    ASSERT_TRUE(RunUntil([&] { return script.Reached(AppStateMenuIdle); }));
    auto* config = new LoggedConfig(&log);
    // A dialog in the menu cast, one in the game cast, and a loose member.
    auto* dialog = new BorrowingMember(script.GetMenuCast(), config, &log);
    // The game cast is the manager's own and lives on after the script, so this member's line in
    // the log shows that the script's end removes it too.
    auto* child = new BorrowingMember(script.GetGameCast(), config, &log);
    new BorrowingMember(script.GetMenuCast(), config, &log);
    script.Own(config, dialog, child);
  }
  // One line for each member and one for the reader: a member left behind would be missing from
  // the list, and the reader has to come last.
  EXPECT_EQ((std::vector<std::string>{"member reads menu", "member reads menu",
                                      "member reads menu", "config deleted"}),
            log);
  // The manager outlives the script: it shows its own cast again and runs on.
  EXPECT_EQ(App().manager->GetOwnCast(), App().manager->GetCast());
  EXPECT_EQ(nullptr, App().manager->GetScript());
  // Frames after the script's end would run into any member or script pointer that the manager's
  // cast still kept.
  Frame();
  Frame();
}

TEST_F(AppScriptCourse, DeletedMidSplashTheScriptLeavesTheManagerWorking) {
  WriteGame("allowloadingthread=1\n");
  WritePages(100, 300);
  App().threads = true;
  App().holdThreads = true;
  {
    auto script = Start();
    ASSERT_TRUE(RunUntil([&] { return script->Reached(AppStateSplashPageShow); }));
    // Released before the block ends, because the script's destructor waits for its menu load; a
    // held thread would keep it waiting until the real-time limit.
    App().holdThreads = false;
  }
  EXPECT_EQ(App().manager->GetOwnCast(), App().manager->GetCast());
  // The script went in the middle of a page, so these frames check that the manager can update and
  // draw without it.
  for (int i = 0; i < 5; ++i) Frame();
}

}  // namespace
