// Tests of Thread: start, return value, flags, hooks, the failed start and Kill without killing.
#include "framework/core/Thread.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <atomic>

#include "support/RealWork.h"

namespace {

class Worker : public Thread {
 public:
  std::atomic<bool> release{false};
  std::atomic<int> starts{0}, stops{0}, pauses{0}, resumes{0};
  int result = 7;
  bool failCreate = false;

  ~Worker() override {
    release = true;
    WaitForEnd();
  }

 protected:
  void OnStart() override { ++starts; }
  void OnStop() override { ++stops; }
  void OnPause() override { ++pauses; }
  void OnResume() override { ++resumes; }
  int OnExecute() override {
    // Bounded: at most 5 s even when a test forgets to release it.
    for (int i = 0; i < 500 && !release && IsRunning(); ++i) SDL_Delay(10);
    return result;
  }
  SDL_Thread* CreateSdlThread() override {
    return failCreate ? nullptr : Thread::CreateSdlThread();
  }
};

TEST(Thread, RunsOnceAndKeepsTheReturnValue) {
  Worker w;
  EXPECT_FALSE(w.IsRunning());
  EXPECT_TRUE(w.IsFinished());
  ASSERT_TRUE(w.Start());
  EXPECT_TRUE(w.IsRunning());
  EXPECT_NE(w.GetThread(), nullptr);
  EXPECT_EQ(w.starts, 1);
  // A second start while running changes nothing.
  EXPECT_TRUE(w.Start());
  EXPECT_EQ(w.starts, 1);
  w.release = true;
  ASSERT_TRUE(w.WaitFinished(realwork::kLimitMs));
  EXPECT_NE(w.GetThreadID(), 0u);
  EXPECT_FALSE(w.IsRunning());
  EXPECT_EQ(w.GetReturnValue(), 7);
  // The thread routine stopped it once (OnStop on the worker).
  EXPECT_EQ(w.stops, 1);
}

TEST(Thread, CanRunAgainAfterItsWorkEnded) {
  Worker w;
  w.release = true;
  ASSERT_TRUE(w.Start());
  ASSERT_TRUE(w.WaitFinished(realwork::kLimitMs));
  w.result = 9;
  ASSERT_TRUE(w.Start());
  ASSERT_TRUE(w.WaitFinished(realwork::kLimitMs));
  EXPECT_EQ(w.GetReturnValue(), 9);
  EXPECT_EQ(w.starts, 2);
}

TEST(Thread, StartRefusedWhileThePreviousRunIsStillWorking) {
  Worker w;
  ASSERT_TRUE(w.Start());
  w.Stop();  // asks OnExecute to end, but it may still be inside
  // Either the previous run is over (start works) or it is refused without
  // claiming to run; it is never marked running beside a live old thread.
  bool started = w.Start();
  if (!started) {
    EXPECT_FALSE(w.IsRunning());
  }
  w.release = true;
}

TEST(Thread, FailedCreationIsNotMarkedRunning) {
  Worker w;
  w.failCreate = true;
  EXPECT_FALSE(w.Start());
  EXPECT_FALSE(w.IsRunning());
  EXPECT_EQ(w.GetThread(), nullptr);
  EXPECT_TRUE(w.IsFinished());
}

TEST(Thread, PauseAndResumeOnlySetTheFlagAndCallTheHooks) {
  Worker w;
  w.Pause();
  EXPECT_TRUE(w.IsPaused());
  w.Resume();
  EXPECT_FALSE(w.IsPaused());
  EXPECT_EQ(w.pauses, 1);
  EXPECT_EQ(w.resumes, 1);
  EXPECT_FALSE(w.IsRunning());
}

TEST(Thread, KillOnANeverStartedThreadOnlyStops) {
  Worker w;
  w.Kill();
  EXPECT_EQ(w.stops, 1);
  EXPECT_EQ(w.GetReturnValue(), 0);
}

TEST(Thread, KillAsksTheWorkToEndAndReportsMinusOne) {
  Worker w;
  w.result = 5;
  ASSERT_TRUE(w.Start());
  w.Kill();
  EXPECT_FALSE(w.IsRunning());
  // The work notices the cleared flag and returns; the result stays -1.
  ASSERT_TRUE(w.WaitFinished(realwork::kLimitMs));
  EXPECT_EQ(w.GetReturnValue(), -1);
}

TEST(Thread, WaitFinishedIsBounded) {
  Worker w;
  ASSERT_TRUE(w.Start());
  EXPECT_FALSE(w.WaitFinished(30));
  EXPECT_TRUE(w.IsRunning());
  w.release = true;
  EXPECT_TRUE(w.WaitFinished(realwork::kLimitMs));
}

TEST(Thread, DeletingARunningThreadWaitsForIt) {
  auto* w = new Worker();
  ASSERT_TRUE(w->Start());
  delete w;  // releases, then waits; ASan reports any use after free
  SUCCEED();
}

}  // namespace
