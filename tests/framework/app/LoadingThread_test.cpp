// Tests of the loading thread: deferred start, load types, return value and bounded deletion.
#include "framework/app/LoadingThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include "framework/app/Framework.h"
#include "support/RealWork.h"

namespace {

class Loader : public Framework {
 public:
  std::atomic<int> menuCalls{0};
  std::atomic<int> otherType{0};
  int LoadMenuResources(bool threaded) override {
    ++menuCalls;
    return threaded ? 41 : -1;
  }
  int LoadGameResources(bool) override { return 42; }
  int LoadOtherResources(int type, bool) override {
    otherType = type;
    return 43;
  }
};

// Polls (real time, bounded) until the thread's work is over.
bool WaitDone(LoadingThread& t) {
  return realwork::StepUntil([&] { return !t.IsRunning(); }, [] { SDL_Delay(10); });
}

TEST(LoadingThread, WaitsForItsStartThenReportsTheLoadersResult) {
  Loader app;
  LoadingThread thread(&app, kLoadMenu, false, u"", u"");
  SDL_Delay(60);
  EXPECT_TRUE(thread.IsRunning());
  EXPECT_FALSE(thread.WasStarted());
  EXPECT_EQ(0, app.menuCalls.load());
  thread.StartLoading();
  ASSERT_TRUE(WaitDone(thread));
  EXPECT_EQ(41, thread.GetReturnValue());
  EXPECT_EQ(1, app.menuCalls.load());
}

TEST(LoadingThread, TypesTable) {
  Loader app;
  // Types without a load of their own (5, 0) give 0; every type from
  // kLoadOther on is the application's.
  const std::pair<int, int> table[] = {
      {kLoadGame, 42}, {5, 0}, {kLoadOther, 43}, {250, 43}, {0, 0}};
  for (const auto& row : table) {
    LoadingThread thread(&app, row.first, true, u"", u"");
    ASSERT_TRUE(WaitDone(thread)) << row.first;
    EXPECT_EQ(row.second, thread.GetReturnValue()) << "type " << row.first;
  }
  EXPECT_EQ(250, app.otherType.load());
}

TEST(LoadingThread, ImageSectionsLoadThroughTheCache) {
  Loader app;  // its image cache is the single instance
  LoadingThread thread(&app, kLoadAssets, true, u"nosuchsection", u"");
  ASSERT_TRUE(WaitDone(thread));
  EXPECT_EQ(1, thread.GetReturnValue());
}

TEST(LoadingThread, DeletingOneNeverStartedDoesNotHang) {
  Loader app;
  auto thread = std::make_unique<LoadingThread>(&app, kLoadMenu, false, u"", u"");
  SDL_Delay(30);
  const Uint32 before = SDL_GetTicks();
  thread.reset();
  EXPECT_LT(SDL_GetTicks() - before, 1000u);
  EXPECT_EQ(0, app.menuCalls.load());
}

}  // namespace
