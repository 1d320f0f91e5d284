// Tests of the wrong-click penalty's configuration and of the penalizer's run counting on the fake clock.
#include "game/search/CPenalizer.h"

#include "game/search/SearchScreenTestScene.h"

namespace {

// Checks the penalty settings as read from text, then feeds CPenalizer clicks and hand-made times
// through Animate. Time passes for the penalizer as Animate is given later values, so each pause
// between clicks is exact.
class PenalizerTest : public SearchScreenTest {};

TEST_F(PenalizerTest, ConfigurationTruncatesNumbersAndKeepsDefaults) {
  struct Case {
    const char* file;
    int period, count, penalty;
  } cases[] = {
      {nullptr, 2, 5, 60},
      {"[Main]\nAcceptableWrongClickPeriod=2.9\nAcceptableWrongClicksCount=3\n"
       "PenaltyTimeValue=-1.5\n", 2, 3, -1},
      {"[Main]\nPenaltyTimeValue=15\n", 2, 5, 15},
      // The period is counted in milliseconds: it stays within the hour
      // (9999999 seconds overflowed the milliseconds).
      {"[Main]\nAcceptableWrongClickPeriod=9999999\n", 3600, 5, 60},
      {"[Main]\nAcceptableWrongClickPeriod=-4\n", 0, 5, 60},
  };
  for (const Case& c : cases) {
    // The row without a file has to come first, since a written file stays in place for the rows
    // after it.
    if (c.file) WriteProgramFile("cfg/penalty.cfg", c.file);
    CPenalizerCfgFile cfg;
    EXPECT_EQ(c.period, cfg.period) << (c.file ? c.file : "no file");
    EXPECT_EQ(c.count, cfg.acceptableCount) << (c.file ? c.file : "no file");
    EXPECT_EQ(c.penalty, cfg.penaltyTime) << (c.file ? c.file : "no file");
  }
  // A penalizer on the bounded period counts its runs in milliseconds.
  WriteProgramFile("cfg/penalty.cfg", "[Main]\nAcceptableWrongClickPeriod=9999999\n");
  NewScreen();
  CPenalizer p(nullptr);
  EXPECT_EQ(3600 * 1000, p.GetPeriodMs());
  p.SetEnabled(true);
  uint32_t t = 1000;
  p.Animate(t);
  // This click opens the run and is not counted. The next one comes 3599 s later, inside the
  // period of 3600 s, and brings the count to 1.
  p.OnWrongClick();
  p.Animate(t += 3599 * 1000);
  p.OnWrongClick();
  EXPECT_EQ(1, p.GetCount()) << "a click 3599 s after the last is in its run";
}

TEST_F(PenalizerTest, ARunEndsAfterAPauseOfThePeriodAndCountsOnlyWhileEnabled) {
  NewScreen();
  CPenalizer p(nullptr);
  // The elapsed time starts at the full period of 2 s, so the first click begins a run instead of
  // continuing one.
  EXPECT_EQ(2000, p.GetElapsed());
  p.OnWrongClick();
  EXPECT_EQ(0, p.GetCount()) << "disabled";
  p.SetEnabled(true);
  p.OnWrongClick();
  EXPECT_EQ(0, p.GetCount()) << "the first click of a run is not counted";
  uint32_t t = 1000;
  p.Animate(t);
  p.Animate(t += 500);
  p.OnWrongClick();
  EXPECT_EQ(1, p.GetCount());
  // 30 steps of 100 ms make 3000 ms, longer than the period of 2000 ms.
  for (int i = 0; i < 30; ++i) p.Animate(t += 100);
  EXPECT_EQ(0, p.GetCount()) << "a pause of the period ends the run";
  p.OnWrongClick();
  EXPECT_EQ(0, p.GetCount());
  // The click before the loop opened the run. These six come 1000 ms apart, within the period, and
  // the sixth exceeds the 5 accepted clicks, which sets the count back to 0.
  for (int i = 1; i <= 6; ++i) {
    p.Animate(t += 1000);
    p.OnWrongClick();
  }
  EXPECT_EQ(0, p.GetCount()) << "six counted: penalised, a new run";
}

}  // namespace
