// Tests of the Flash window list: registration, hit tests and the mouse hand-off.
#include "framework/core/FlashWindows.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// One message as the poster received it, kept so that tests can check target and position.
struct Posted {
  FlashWindowHandle window;
  unsigned message;
  unsigned long wParam, lParam;
};
// Global because the poster is a plain function and can carry no state of its own.
std::vector<Posted> posted;
void Record(FlashWindowHandle w, unsigned m, unsigned long wp, unsigned long lp) {
  posted.push_back({w, m, wp, lp});
}

// Only the addresses matter: they serve as two distinct handles that are not null.
int w1, w2;
FlashWindowHandle const kFirst = &w1;
FlashWindowHandle const kSecond = &w2;

// Two squares that overlap: the first spans 0 to 100 both ways, the second 50 to 150. The list and
// the poster are shared by all tests, so both ends of each test clear them.
class FlashWindowList : public testing::Test {
 protected:
  void SetUp() override {
    flashwindows::Clear();
    posted.clear();
    flashwindows::SetMessagePoster(&Record);
    flashwindows::RegistryWindow({kFirst, 0, 0, 100, 100});
    flashwindows::RegistryWindow({kSecond, 50, 50, 100, 100});
  }
  void TearDown() override {
    flashwindows::Clear();
    flashwindows::SetMessagePoster(nullptr);
  }
};

// At (60, 60) both windows match and the earlier entry wins. Registering the first again with a
// tiny rectangle changes nothing, or the second would be hit. Removal goes by handle, so the zero
// rectangle does not matter.
TEST_F(FlashWindowList, OneEntryPerWindowAndLaterOnesMoveUp) {
  flashwindows::RegistryWindow({kFirst, 9, 9, 9, 9});
  EXPECT_EQ(kFirst, flashwindows::CheckCursorHit(60, 60).window);
  flashwindows::UnregistryWindow({kFirst, 0, 0, 0, 0});
  EXPECT_EQ(kSecond, flashwindows::CheckCursorHit(60, 60).window);
  flashwindows::UnregistryWindow({kSecond, 0, 0, 0, 0});
  EXPECT_FALSE(flashwindows::HasFlashMembers());
}

// 150 is the second window's far edge, 50 + 100, and hits nothing; x = 0 is the first one's near
// edge.
TEST_F(FlashWindowList, HitTestsExcludeEdges) {
  const std::pair<int, FlashWindowHandle> cases[] = {
      {60, kFirst}, {120, kSecond}, {150, nullptr}, {200, nullptr}};
  for (const auto& c : cases) EXPECT_EQ(c.second, flashwindows::CheckCursorHit(c.first, c.first).window) << c.first;
  const TFlashWndDesc none = flashwindows::CheckCursorHit(0, 10);
  EXPECT_EQ(nullptr, none.window);
  EXPECT_EQ(0, none.x + none.y + none.w + none.h);
}

TEST_F(FlashWindowList, MouseMessagesGoToTheWindowUnderThePointerRelatively) {
  // This message is not passed on although a window lies under the point.
  flashwindows::PostMouseMessageFlash(0x20A, 0, flashwindows::PackPosition(60, 70));
  EXPECT_TRUE(posted.empty());
  flashwindows::RegistryWindow({kSecond, 0, 0, 0, 0});
  flashwindows::UnregistryWindow({kFirst, 0, 0, 0, 0});
  flashwindows::PostMouseMessageFlash(0x201, 1, flashwindows::PackPosition(60, 70));
  ASSERT_EQ(1u, posted.size());
  EXPECT_EQ(kSecond, posted[0].window);
  // Relative to the second window's corner at (50, 50): 60 - 50 = 10 and 70 - 50 = 20.
  EXPECT_EQ(flashwindows::PackPosition(10, 20), posted[0].lParam);
  EXPECT_EQ(1u, posted[0].wParam);
}

}  // namespace
