// Tests of the lost X connection: the handler's save and its end with status 1, and a loss met first on another thread's connection left to the main thread.
#include "platform/WindowErrors.h"

#include <X11/Xlib.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "support/OwnXServer.h"
#include "support/RealWork.h"
#include "support/TestEnv.h"

namespace {

pthread_t g_mainThread;
std::string g_saveFile;

// The save: the thread it ran on, in a file.
void SaveNamingItsThread() {
  std::ofstream(g_saveFile) << (pthread_equal(pthread_self(), g_mainThread) ? "main" : "other");
}

// In a death test's child (a fork of this process): the handlers installed
// as the game installs them, two connections to the server (as SDL's and
// the clipboard's), the server killed, then a call on the main thread's
// connection until one meets the loss. With otherFirst a thread blocked on
// the second connection meets the loss first and is seen in the handler
// before the main thread makes its call.
void LoseTheDisplay(OwnXServer& x, bool otherFirst) {
  g_mainThread = pthread_self();
  platform::InstallWindowErrorHandler();
  platform::SetDisplayLostSave(&SaveNamingItsThread);
  Display* mine = XOpenDisplay(x.Name().c_str());
  Display* its = XOpenDisplay(x.Name().c_str());
  if (mine == nullptr || its == nullptr) _exit(3);
  if (otherFirst) {
    std::thread([its] {
      XEvent event;
      for (;;) XNextEvent(its, &event);
    }).detach();
  }
  x.Kill();
  if (otherFirst && !realwork::StepUntil([] { return platform::DisplayLost(); },
                                         [] { usleep(5000); }))
    _exit(4);
  // Round trips until one meets the loss (the server's end takes a moment).
  realwork::StepUntil([] { return false; }, [mine] {
    XSync(mine, False);
    usleep(5000);
  });
  _exit(5);
}

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(DisplayLostDeathTest, TheMainThreadSavesAndTheProcessEndsWithOne) {
  GTEST_FLAG_SET(death_test_style, "fast");
  for (const bool otherFirst : {false, true}) {
    OwnXServer x;
    if (x.Name().empty()) GTEST_SKIP() << "no Xvfb to connect to";
    g_saveFile = (TestHome() / (otherFirst ? "lost-other-first" : "lost-main")).string();
    EXPECT_EXIT(LoseTheDisplay(x, otherFirst), ::testing::ExitedWithCode(1),
                "The connection to the display " + x.Name() + " was lost")
        << (otherFirst ? "another thread first" : "the main thread alone");
    EXPECT_EQ("main", ReadAll(g_saveFile))
        << (otherFirst ? "another thread met the loss first: " : "")
        << "the save runs once, on the main thread";
  }
}

}  // namespace
