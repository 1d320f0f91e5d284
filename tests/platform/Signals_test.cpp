// Tests of termination signals and quit requests turning into SDL quit events.
#include "platform/Signals.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <signal.h>

namespace {

// Waits (bounded, 5 s) for a quit event in SDL's queue.
bool QuitArrives() {
  for (int i = 0; i < 500; ++i) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (e.type == SDL_QUIT) return true;
    }
    SDL_Delay(10);
  }
  return false;
}

// SIGHUP comes with a closed terminal or a logout; a quit request (from a
// library's callback) takes the same way.
TEST(Signals, TermIntHupAndAQuitRequestBecomeQuitEvents) {
  ASSERT_EQ(0, SDL_Init(SDL_INIT_VIDEO));
  ASSERT_NE(nullptr, SDL_SetVideoMode(64, 64, 32, SDL_SWSURFACE));
  ASSERT_TRUE(platform::InstallQuitSignals());
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    raise(signal);
    EXPECT_TRUE(QuitArrives()) << "signal " << signal;
  }
  platform::RequestQuit();
  EXPECT_TRUE(QuitArrives()) << "a quit request";
  EXPECT_EQ(4, platform::QuitSignalCount());
  platform::RemoveQuitSignals();
  // Without the handlers the request is pushed at once.
  platform::RequestQuit();
  EXPECT_TRUE(QuitArrives()) << "a quit request without the handlers";
  SDL_Quit();
}

TEST(Signals, ASignalBeforeSdlStartsIsDeliveredLater) {
  ASSERT_TRUE(platform::InstallQuitSignals());
  raise(SIGTERM);
  ASSERT_EQ(0, SDL_Init(SDL_INIT_VIDEO));
  ASSERT_NE(nullptr, SDL_SetVideoMode(64, 64, 32, SDL_SWSURFACE));
  EXPECT_TRUE(QuitArrives());
  platform::RemoveQuitSignals();
  SDL_Quit();
}

TEST(Signals, RemoveRestoresThePreviousHandler) {
  struct sigaction ignore{};
  ignore.sa_handler = SIG_IGN;
  struct sigaction old{};
  sigaction(SIGTERM, &ignore, &old);
  ASSERT_TRUE(platform::InstallQuitSignals());
  EXPECT_TRUE(platform::InstallQuitSignals());  // a second call changes nothing
  platform::RemoveQuitSignals();
  platform::RemoveQuitSignals();  // harmless
  struct sigaction now{};
  sigaction(SIGTERM, nullptr, &now);
  EXPECT_EQ(SIG_IGN, now.sa_handler);
  sigaction(SIGTERM, &old, nullptr);
}

}  // namespace
