// Tests of the countdown timers on a frame-stepped clock.
#include "framework/core/Timer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Drives Timer with a clock that moves only when a test calls Frame. A started timer attaches
// itself to the host, each frame runs the attached timers, and Recorder notes every callback with
// the clock time at which it came. Tests can therefore compare whole event sequences exactly,
// without real waiting. A timer begins counting at its first frame, not at Start, which shifts the
// expected times.
class FakeHost : public TimerHost {
 public:
  uint32_t now = 0;
  std::vector<Timer*> attached;
  uint32_t GetCurTime() override { return now; }
  void AttachTimer(Timer* t) override {
    // A timer listed twice would run twice in one frame, so a repeated attach is ignored.
    if (std::find(attached.begin(), attached.end(), t) == attached.end()) attached.push_back(t);
  }
  void DetachTimer(Timer* t) override {
    attached.erase(std::remove(attached.begin(), attached.end(), t), attached.end());
  }
  // One frame of ms: the clock moves, then every attached timer runs and
  // those that may detach are dropped.
  void Frame(uint32_t ms) {
    now += ms;
    // The loop walks a copy, because DetachTimer erases from the attached list while the frame is
    // still going.
    for (Timer* t : std::vector<Timer*>(attached)) {
      t->DoIt();
      if (t->CanDetach()) {
        DetachTimer(t);
        t->Detached();
      }
    }
  }
};

class Recorder : public TimerListener {
 public:
  std::vector<std::string> calls;
  FakeHost* host = nullptr;
  void Note(const std::string& what) { calls.push_back(std::to_string(host->now) + " " + what); }
  void TimerStarted(int32_t, int32_t r) override { Note("started " + std::to_string(r)); }
  void TimerAdjusted(int32_t, int32_t r) override { Note("adjusted " + std::to_string(r)); }
  void TimerPause(int32_t, int32_t) override { Note("pause"); }
  void TimerUnpause(int32_t, int32_t) override { Note("unpause"); }
  void TimerStopped(int32_t, int32_t) override { Note("stopped"); }
  void TimerTicked(int32_t, int32_t, uint32_t ticks) override {
    Note("ticked " + std::to_string(ticks));
  }
  void TimerExpired(int32_t id) override { Note("expired " + std::to_string(id)); }
};

class Timers : public testing::Test {
 protected:
  void SetUp() override { listener.host = &host; }
  FakeHost host;
  Recorder listener;
};

TEST_F(Timers, TicksEveryIntervalThenStopsAndExpiresInOrder) {
  Timer timer(nullptr, 7, &host, &listener);
  timer.Start(3000, 1000);
  EXPECT_EQ(1u, host.attached.size());
  // The frame limit keeps a timer that never expires from hanging the test. Expiry comes at 3024,
  // the first frame at least 3000 ms after 16.
  for (int i = 0; i < 200 && !host.attached.empty(); ++i) host.Frame(16);
  // Counting starts at the first frame (16); a tick comes on the first frame
  // more than 1000 ms after the last one.
  const std::vector<std::string> expected = {"0 started 3000", "1024 ticked 1", "2032 ticked 1",
                                             "3024 stopped", "3024 expired 7"};
  EXPECT_EQ(expected, listener.calls);
  EXPECT_TRUE(host.attached.empty());
  EXPECT_FALSE(timer.Started());
}

TEST_F(Timers, PausingDelaysTheExpiry) {
  Timer timer(nullptr, 1, &host, &listener);
  timer.Start(1000, 5000);
  host.Frame(10);  // counting from 10
  host.Frame(490);
  timer.Pause();
  host.Frame(500);
  timer.Unpause();
  for (int i = 0; i < 100 && !host.attached.empty(); ++i) host.Frame(10);
  // By the pause at 500, 490 ms have counted. The pause lasts until 1000 and the remaining 510 ms
  // then end at 1510.
  EXPECT_EQ("1510 expired 1", listener.calls.back());
}

TEST_F(Timers, AddWithClampAndSubtract) {
  Timer timer(nullptr, 1, &host, &listener);
  timer.Start(3000, 1000);
  host.Frame(100);
  host.Frame(500);
  // The frame at 100 starts the count and the one at 600 makes it 500 ms.
  EXPECT_EQ(2500, timer.GetTimeRemaining());
  // Unclamped this would give 3500; the clamp holds it at the full 3000.
  timer.Add(1000, true);
  EXPECT_EQ(3000, timer.GetTimeRemaining());
  host.Frame(100);
  EXPECT_EQ(2900, timer.GetTimeRemaining()) << "the next frame continues from the new time";
  timer.Subtract(5000, true);
  EXPECT_EQ(0, timer.GetTimeRemaining());
  EXPECT_EQ(0u, timer.GetTicksRemaining());
}

TEST_F(Timers, RestartIsQuietAndQuietStopStaysAttached) {
  Timer timer(nullptr, 1, &host, &listener);
  timer.Start(500, 100);
  listener.calls.clear();
  timer.Restart();
  EXPECT_EQ(std::vector<std::string>({"0 started 500"}), listener.calls);
  timer.Stop(true);
  // A quiet stop leaves the timer in the host's list across frames, whereas the ordinary stop
  // below allows it to be dropped.
  EXPECT_FALSE(timer.CanDetach());
  host.Frame(10);
  EXPECT_EQ(1u, host.attached.size());
  timer.Start(500, 100);
  timer.Stop(false);
  EXPECT_TRUE(timer.CanDetach());
}

TEST_F(Timers, ZeroIntervalNeverDividesByZero) {
  Timer timer(nullptr, 1, &host, &listener);
  timer.Start(100, 0);
  // An interval of 0 counts as 1 ms, so 100 ms hold 100 ticks and the 10 ms between the two frames
  // report 10.
  EXPECT_EQ(100u, timer.GetTicksRemaining());
  host.Frame(10);
  host.Frame(10);
  EXPECT_EQ("20 ticked 10", listener.calls.back());
}

TEST_F(Timers, DeletingATimerDetachesItFromItsHost) {
  {
    Timer timer(nullptr, 1, &host, &listener);
    timer.Start(100, 10);
    EXPECT_EQ(1u, host.attached.size());
  }
  EXPECT_TRUE(host.attached.empty());
  EXPECT_EQ("0 stopped", listener.calls.back());
  // A host that went first: the timer no longer reaches it.
  Timer orphan(nullptr, 2, &host, nullptr);
  orphan.Start(100, 10);
  // This has to come before the host goes away, since a timer that is destroyed otherwise detaches
  // from its host.
  orphan.ForgetHost();
  host.attached.clear();
}

}  // namespace
