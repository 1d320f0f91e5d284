// Tests of the application object: command line, exit messages, single instance, start-up checks, window hook.
#include "framework/app/Framework.h"

#include <gtest/gtest.h>

#include "framework/cast/AnimationManager.h"
#include "framework/cast/AnimationManagerBinding.h"
#include "framework/cast/CastMember.h"
#include "framework/cast/CastDoubles.h"
#include "framework/core/ConfigFileVendor.h"
#include "framework/core/Thread.h"
#include "framework/core/TickSource.h"
#include "platform/NamedMutex.h"
#include "framework/app/FrameworkDoubles.h"

namespace {

class OpRecorder : public Framework {
 public:
  std::vector<int> opIndexes;
  // Only notes the index of the text after "-op". OnInit makes the call, not the constructor.
  void ParseOPParams(int index) override { opIndexes.push_back(index); }
};

void SetArgs(std::vector<const char*> args) {
  // The pointer array dies with this call, so later reads rely on what SetCommandLine has taken
  // over by then.
  Framework::SetCommandLine(static_cast<int>(args.size()), const_cast<char**>(args.data()));
}

TEST(FrameworkCommandLine, TableOfArguments) {
  struct Case {
    std::vector<const char*> args;
    bool saved;
    WString savedGame;
    std::vector<int> opIndexes;
    bool mediaCenter;
  };
  // The index is one past "-op": position 1 gives 2. When "-op" is the last text the index equals
  // the count, so a hook must check it before reading. Options match in either case, and a last
  // text that is not an option is the saved game.
  const Case cases[] = {
      {{"/g/engine"}, false, u"", {}, false},
      {{"/g/engine", "-op", "x", "Save One.sav"}, true, u"Save One.sav", {2}, false},
      {{"/g/engine", "-MCL"}, false, u"", {}, true},
      {{"/g/engine", "-mcl", "-OP"}, false, u"", {3}, true},  // last: the count
      {{"/g/engine", "-op"}, false, u"", {2}, false},
  };
  for (const Case& c : cases) {
    SetArgs(c.args);
    // Static, so it is emptied before the constructor below looks for a saved game.
    Framework::_saveGameToLaunch.clear();
    OpRecorder app;
    EXPECT_EQ(c.saved, !Framework::_saveGameToLaunch.empty()) << c.args.size();
    EXPECT_EQ(c.savedGame, Framework::_saveGameToLaunch);
    app.SetVerbose(false);
    // OnInit reads the command line first; without a distributor it stops
    // with -6 right after the hook, which is all this table needs.
    EXPECT_FALSE(app.OnInit(0, nullptr));
    EXPECT_EQ(c.opIndexes, app.opIndexes) << c.args.size();
    // The row after a media center launch expects false again, so the flag must not stick from one
    // start to the next.
    EXPECT_EQ(c.mediaCenter, Framework::IsMediaCenterLaunch());
  }
  // Leaves a plain command line behind, because it is static and later tests build Framework
  // objects too.
  SetArgs({"/g/engine"});
}

TEST(FrameworkCommandLine, KeepsAtMostTenTexts) {
  std::vector<const char*> args = {"/g/engine"};
  for (int i = 0; i < 12; ++i) args.push_back("-op");
  args.push_back("saved");
  SetArgs(args);
  // The program, twelve options and the saved game make 14 texts, of which indexes 0 to 9 are
  // kept.
  EXPECT_EQ(10, Framework::_cmdLineNumArgs);
  EXPECT_EQ(u"-op", Framework::_cmdLineArgList[9]);
  Framework::_saveGameToLaunch.clear();
  Framework app;
  // The saved game was the 14th text: never seen.
  EXPECT_TRUE(Framework::_saveGameToLaunch.empty());
  SetArgs({"/g/engine"});
}

TEST(FrameworkExit, MessageTable) {
  const std::pair<int, const char16_t*> table[] = {
      {-1, u"SDL initialization failed."}, {-2, u"Only one copy of the game can run."},
      {-3, u"Internal error."},            {-4, u"Initialization failed."},
      {-5, u"Internal error."},            {-6, u"Vendor.cfge could not be found."},
      {-7, u""},                           {-8, u""},
      {-9, u""},                           {-10, u"Internal error."},
      {-11, u""},                          {0, u""}};
  // Codes with an empty text are listed too, so that giving one of them a message is noticed.
  for (const auto& row : table) EXPECT_EQ(WString(row.second), Framework::ExitMessageFor(row.first)) << row.first;
}

TEST(FrameworkExit, ChecksShowTheBoxOnlyForNegativeCodes) {
  const int saved = Application::quitCode;
  Application::quitCode = -6;
  testing::internal::CaptureStderr();
  Framework::ExitChecks();
  EXPECT_EQ("Application: Vendor.cfge could not be found.\n", testing::internal::GetCapturedStderr());
  Application::quitCode = -8;
  testing::internal::CaptureStderr();
  Framework::ExitChecks();
  // A negative code without a text still prints the line, with nothing after the prefix.
  EXPECT_EQ("Application: \n", testing::internal::GetCapturedStderr());
  Application::quitCode = 0;
  testing::internal::CaptureStderr();
  Framework::ExitChecks();
  // Zero is a normal end and prints nothing.
  EXPECT_EQ("", testing::internal::GetCapturedStderr());
  Application::quitCode = saved;
}

// Takes the place of the real lock service: it notes each name asked for and gives the answer the
// test has set, so no lock is taken.
class FakeMutex : public platform::NamedMutexService {
 public:
  std::vector<std::string> names;
  platform::MutexResult answer = platform::MutexResult::kCreated;
  platform::MutexResult Create(const std::string& name) override {
    names.push_back(name);
    return answer;
  }
  void ReleaseAll() override {}
};

TEST(FrameworkOkToRun, OneInstancePerUser) {
  FakeMutex mutex;
  // The service keeps a pointer to this local, so it is reset to null before the test ends.
  platform::SetNamedMutexService(&mutex);
  EXPECT_TRUE(Framework::OkToRun(-1, u"", true));
  ASSERT_EQ(1u, mutex.names.size());
  // The program's file name, its domain and its user.
  EXPECT_EQ(0u, mutex.names[0].find("app_tests-"));
  EXPECT_EQ(Framework::createExclusionName(u"app_tests", Framework::kExclusionUser),
            Framework::MutexName);
  // The name comes from the test program's own file name; renaming that program breaks these
  // checks.
  EXPECT_EQ(u"app_tests", Framework::ApplicationName);
  mutex.answer = platform::MutexResult::kAlreadyExists;
  // The same name is asked for again, and the changed answer alone turns the result to false.
  EXPECT_FALSE(Framework::OkToRun(-1, u"", true));
  // No instance test: no mutex asked for.
  EXPECT_TRUE(Framework::OkToRun(-1, u"", false));
  // Still 2 after three calls: the last one, without the instance test, did not reach the service.
  EXPECT_EQ(2u, mutex.names.size());
  // Without a private place for the lock the game does not start: it says
  // why and leaves the code the entry routine exits with.
  mutex.answer = platform::MutexResult::kUnavailable;
  const int saved = Application::quitCode;
  // Zeroed so that the code checked below must come from OkToRun.
  Application::quitCode = 0;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(Framework::OkToRun(-1, u"", true));
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(Framework::kNoInstanceLockCode, Application::quitCode);
  EXPECT_EQ("Application: " + wstr::ToUtf8(Framework::kNoInstanceLockText) + "\n", said);
  Application::quitCode = saved;
  platform::SetNamedMutexService(nullptr);
}

TEST(FrameworkOkToRun, ExclusionNames) {
  EXPECT_EQ(u"base", Framework::createExclusionName(u"base", Framework::kExclusionGlobal));
  EXPECT_EQ(u"base", Framework::createExclusionName(u"base", 7)) << "a scope without a name";
  const WString user = Framework::createExclusionName(u"base", Framework::kExclusionUser);
  EXPECT_EQ(0u, user.find(u"base-"));
  // "base-" has 5 characters, so a user part of at least two must follow.
  EXPECT_GT(user.size(), 6u);
}

TEST(FrameworkInit, WithoutDistributorEndsWithMinusSix) {
  Framework app;
  // The precondition: no distributor's file was found, so the name is empty. With one, OnInit
  // would get past the check tested here.
  ASSERT_TRUE(app.GetVendorConfig()->name.empty());
  EXPECT_FALSE(app.OnInit(0, nullptr));
  EXPECT_TRUE(Application::quit);
  EXPECT_EQ(-6, Application::quitCode);
  EXPECT_FALSE(app.IsFlashAvailable());
}

TEST(FrameworkInit, SdlFailureStopsEarlyAndKeepsItsCode) {
  Framework app;
  // Set after construction, as if SDL had failed in the constructor. OnInit must then stop before
  // the distributor check, which would replace the code with -6.
  Application::quitCode = -1;
  EXPECT_FALSE(app.OnInit(0, nullptr));
  EXPECT_EQ(-1, Application::quitCode);
  Application::quitCode = 0;
}

// A member's default manager and cast are the application's main manager and
// its current cast.
TEST(FrameworkHooks, TheDefaultManagerOfMembersIsTheMainManager) {
  Framework app;
  // The real manager is needed here instead of the recording one, because members hand out the
  // AnimationManager inside the binding. The cast below relies on the base class creating that
  // binding.
  AnimationManagerApi* main = app.CreateAnimationManager(false);
  ASSERT_NE(nullptr, main);
  app.SetMainAnimationManager(main);
  AnimationManager* manager = static_cast<AnimationManagerBinding*>(main)->GetManager();
  CastMember loose;
  EXPECT_EQ(manager, loose.GetDefaultAnimationManager());
  EXPECT_EQ(manager->GetCast(), loose.GetDefaultCast());
}

// --- shutdown ---------------------------------------------------------------------------

// An updater that reports itself running until told otherwise (no thread).
class StuckUpdater : public Thread {
 public:
  bool IsRunning() const override { return stuck; }
  bool stuck = true;
};
// Does not own the updater: the application object deletes it, so the pointer is good only while
// that object lives.
StuckUpdater* lastUpdater = nullptr;
Thread* MakeStuck(Framework*, int, const WString&, const WString&) {
  lastUpdater = new StuckUpdater();
  return lastUpdater;
}

// The application script's loading threads are waited for when the loop
// ends; at destruction a web updater still running is waited for at most
// 5000 ms, in 20 ms steps, and deleted anyway; one that has ended is not
// waited for.
TEST(FrameworkShutdown, OnExitWaitsForTheScriptAndTheUpdaterWaitIsBounded) {
  // Waits are measured on this clock, so the bounds below do not depend on the machine's load.
  ScopedFakeTicks clock;
  Framework::SetWebUpdaterFactory(&MakeStuck);
  for (bool stuck : {true, false}) {
    // Outside the inner block, so that it outlives the application object and its count can be
    // read.
    FakeAppScript script;
    uint32_t before = 0;
    {
      Framework app;
      app.SetScript(&script);
      app.OnExit();
      EXPECT_EQ(1, script.waits) << "the script's threads";
      EXPECT_TRUE(Framework::IsExiting());
      // Detaches the script, so the second OnExit finds none and the count stays at 1.
      app.SetScript(nullptr);
      app.OnExit();  // without a script nothing more is waited for
      EXPECT_EQ(1, script.waits);
      app.CreateNewWebUpdater(0, u"", u"");
      ASSERT_NE(nullptr, lastUpdater);
      lastUpdater->stuck = stuck;
      // Taken last in the block, so the difference covers only the application object's
      // destructor.
      before = ticks::Now();
    }
    const uint32_t waited = ticks::Now() - before;
    if (stuck) {
      // After 250 steps of 20 ms the wait is at 5000, not yet past it; step 251 brings 5020. The
      // upper bound leaves room for one more step.
      EXPECT_GT(waited, 5000u) << "gave up after 5000 ms";
      EXPECT_LE(waited, 5020u + 20u) << "in 20 ms steps";
    } else {
      EXPECT_EQ(0u, waited) << "an ended updater is deleted at once";
    }
  }
  Framework::SetWebUpdaterFactory(nullptr);
  lastUpdater = nullptr;
}

// --- the window hook ---------------------------------------------------------------

std::vector<std::string>* hookLog = nullptr;

// Logs the focus and restore calls and passes them on, so the real handling still runs. Frames are
// only logged.
class FocusRecorder : public Framework {
 public:
  void OnInputFocus() override {
    hookLog->push_back("focus");
    Framework::OnInputFocus();
  }
  void OnRestore() override {
    hookLog->push_back("restore");
    Framework::OnRestore();
  }
  void DoIt() override { hookLog->push_back("frame"); }
  bool OnInit(int, char**) override {
    // The hook without the rest of start-up.
    Application::SetEventSource(&Framework::PumpEvents);
    return true;
  }
  using Framework::PumpEvents;
};

int passes = 0;
// Returns 0 for an empty queue and 1 with an event. Calls 1 and 2 give nothing and the third gives
// SDL_QUIT. The call after that returns 0 without counting, which ends the pass.
int CloseOnThirdPass(SDL_Event* event) {
  static bool gave = false;
  if (gave) {
    gave = false;
    return 0;
  }
  if (++passes < 3) return 0;
  SDL_memset(event, 0, sizeof *event);
  event->type = SDL_QUIT;
  gave = true;
  return 1;
}

TEST(FrameworkWindowHook, CloseRunsFocusAndRestoreThenQuitsWithZero) {
  ScopedFakeTicks ticks;
  std::vector<std::string> log;
  // The recorder writes through this global, so it must be set before the loop and cleared before
  // the local log dies.
  hookLog = &log;
  passes = 0;
  Framework::SetWindowEventSource(&CloseOnThirdPass);
  {
    FocusRecorder app;
    EXPECT_EQ(0, Application::Execute(0, nullptr));
    EXPECT_TRUE(Framework::IsExiting());
  }
  Framework::SetWindowEventSource(nullptr);
  Application::SetEventSource(nullptr);
  // Two empty passes give two frames. The close arrives before the third frame, which never runs;
  // focus and restore come first, so a minimized game is active again when it quits.
  const std::vector<std::string> expected = {"frame", "frame", "focus", "restore"};
  EXPECT_EQ(expected, log);
  hookLog = nullptr;
}

TEST(FrameworkWindowHook, FullScreenDeactivationBlursAndMarksTheManager) {
  std::vector<std::string> log;
  Framework app;
  auto* main = new FakeManager("main", &log);
  main->fullScreen = true;
  app.SetMainAnimationManager(main);
  SDL_Event e;
  SDL_memset(&e, 0, sizeof e);
  e.type = SDL_ACTIVEEVENT;
  // Input focus with gain 0 means that the window lost the keyboard.
  e.active.state = SDL_APPINPUTFOCUS;
  e.active.gain = 0;
  EXPECT_FALSE(app.FilterEvent(&e));
  EXPECT_TRUE(main->deactivated);
  EXPECT_FALSE(app.HasInputFocus());
  EXPECT_TRUE(main->time.Stopped());
  // The same event with gain 1 undoes the blur: focus is back and the clock runs again.
  e.active.gain = 1;
  app.FilterEvent(&e);
  EXPECT_TRUE(app.HasInputFocus());
  EXPECT_FALSE(main->time.Stopped());
}

TEST(FrameworkOS, DeterminedVersionAndMinimumVersion) {
  EXPECT_EQ(OS_VERSION_UNDEFINED, Framework::DetermineOSVersion());
  EXPECT_EQ(u"Version Undefined", Framework::GetOSVersionName());
  WString name;
  // Works on the numbers passed in, not on the running system, so version 6.0 yields Vista on any
  // platform.
  EXPECT_EQ(OS_VERSION_VISTA, Framework::OSVersionFor(2, 6, 0, u"", &name));
  // A minimum version cannot be met here.
  EXPECT_FALSE(Framework::OkToRun(1, u"", false));
}

}  // namespace
