// Tests of the Flash window registry: add, find, remove, relative mouse posts, the game-window procedure and the player hooks.
#include "framework/cast/CastMemberFlashEx.h"

#include <gtest/gtest.h>

#include "support/FlashFakeHost.h"
#include "framework/core/SDL_VideoWrapper.h"

namespace {

// Opens the statics to the test.
class Registry : public CastMemberFlashEx {
 public:
  using CastMemberFlashEx::RegistryWindow;
  using CastMemberFlashEx::UnregistryWindow;
};

// Builds a descriptor whose handle is just the integer id cast to the handle type, so a test can
// name its windows 7, 8 or 9 without opening any.
TFlashWndDesc W(uintptr_t id, int x, int y, int w, int h) {
  return TFlashWndDesc{reinterpret_cast<FlashWindowHandle>(id), x, y, w, h};
}
// Turns a handle back into its number. The tests read 0 from a lookup that found no window, so 0
// is not used as an id for W().
uintptr_t Id(const TFlashWndDesc& d) { return reinterpret_cast<uintptr_t>(d.window); }

std::vector<uint32_t> seen;
// Stands in for the game's own window procedure. The 42 shows that a result came through it. The
// list it fills is global, so a test that counts messages must clear it first.
intptr_t Previous(uint32_t message, uintptr_t, intptr_t) {
  seen.push_back(message);
  return 42;
}

class FlashRegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0);
    CastMemberFlashEx::Init();
    host.Install();
  }
  void TearDown() override {
    flashwindows::Clear();
    SDL_VideoWrapper::SDL_Quit();
  }
  FlashFakeHost host;
};

TEST_F(FlashRegistryTest, AddFindAndRemove) {
  EXPECT_FALSE(CastMemberFlashEx::HasFlashMembers());
  Registry::RegistryWindow(W(7, 0, 0, 100, 100));
  Registry::RegistryWindow(W(7, 0, 0, 100, 100));
  Registry::RegistryWindow(W(8, 50, 50, 100, 100));
  // Removal goes by the window alone: the rectangle here is all zeros and still matches. Window 7
  // was added twice, so a second entry would still answer at (10, 10) after this one removal.
  Registry::UnregistryWindow(W(7, 0, 0, 0, 0));
  EXPECT_EQ(0u, Id(CastMemberFlashEx::CheckCursorHit(10, 10))) << "one entry per window";
  Registry::RegistryWindow(W(7, 0, 0, 100, 100));
  Registry::UnregistryWindow(W(8, 0, 0, 0, 0));
  Registry::RegistryWindow(W(8, 50, 50, 100, 100));
  // Window 7 covers 0 to 100 and window 8 covers 50 to 150, with 7 now first in the list. At (60,
  // 60) both match and the earlier entry wins. The edges themselves miss: x 0 is not in window 7,
  // and 150 is not in window 8.
  struct { int x, y; platform::FlashWindow expected; } hits[] = {
      {60, 60, 7}, {120, 120, 8}, {150, 150, 0}, {200, 200, 0}, {0, 10, 0}};
  for (auto h : hits)
    EXPECT_EQ(h.expected, Id(CastMemberFlashEx::CheckCursorHit(h.x, h.y))) << h.x << "," << h.y;
  EXPECT_EQ(0, CastMemberFlashEx::CheckCursorHit(200, 200).w);
  Registry::UnregistryWindow(W(7, 0, 0, 0, 0));
  EXPECT_EQ(8u, Id(CastMemberFlashEx::CheckCursorHit(60, 60))) << "the next entry moved up";
}

TEST_F(FlashRegistryTest, MousePostsAreRelativeToTheWindow) {
  Registry::RegistryWindow(W(9, 50, 50, 100, 100));
  // The position packs y in the high 16 bits and x in the low ones, so this is (60, 70).
  CastMemberFlashEx::PostMouseMessageFlash(0x20A, 0, (70 << 16) | 60);
  EXPECT_TRUE(host.posted.empty()) << "0x20A is not a mouse message of the list";
  CastMemberFlashEx::PostMouseMessageFlash(platform::kWmLButtonDown, 1, (70 << 16) | 60);
  ASSERT_EQ(1u, host.posted.size());
  EXPECT_EQ(9u, host.posted[0].window);
  // The window's corner (50, 50) is taken off (60, 70), which leaves x 10 and y 20.
  EXPECT_EQ((20 << 16) | 10, host.posted[0].lParam);
  CastMemberFlashEx::PostMouseMessageFlash(platform::kWmLButtonDown, 1, (10 << 16) | 10);
  EXPECT_EQ(1u, host.posted.size()) << "no window there";
  // A message sent this way carries no position to look up, so it arrives although the last mouse
  // position was over no window.
  CastMemberFlashEx::PostMessageFlash(0x100, 5, 6);
  EXPECT_EQ(2u, host.posted.size());
}

TEST_F(FlashRegistryTest, MembersRegisterHookAndLeave) {
  seen.clear();
  // The game's procedure must be in place before the first member is built, because the member
  // puts GameWindowProc in its place and passes messages on to this one.
  CastMemberFlashEx::SetGameWindowProc(&Previous);
  {
    CastMemberFlashEx member(nullptr, 50, 50, 100, 100, 1, nullptr);
    ASSERT_NE(0u, member.GetFlashWindow());
    EXPECT_TRUE(CastMemberFlashEx::HasFlashMembers());
    EXPECT_EQ(member.GetFlashWindow(), Id(CastMemberFlashEx::CheckCursorHit(60, 60)));
    EXPECT_EQ((std::vector<std::string>{"WindowFromPoint", "SetCursor", "SetCursorPos", "SetCapture"}),
              host.hooked);
    EXPECT_EQ(&CastMemberFlashEx::GameWindowProc, CastMemberFlashEx::GetGameWindowProc());
    // Every message reaches the game's procedure; mouse ones go to Flash too.
    EXPECT_EQ(42, CastMemberFlashEx::DispatchGameWindowMessage(platform::kWmMouseMove, 0,
                                                                (70 << 16) | 60));
    ASSERT_EQ(1u, host.posted.size());
    EXPECT_EQ((20 << 16) | 10, host.posted[0].lParam);
    host.capture = 0;
    CastMemberFlashEx::DispatchGameWindowMessage(platform::kWmCaptureChanged, 0, 0);
    EXPECT_EQ(2u, seen.size());
    CastMemberFlashEx member2(nullptr, 0, 0, 10, 10, 1, nullptr);
    EXPECT_EQ(4u, host.hooked.size()) << "each function is hooked once";
  }
  // Both members ended with the block, and their destructors took their windows off the registry.
  EXPECT_FALSE(CastMemberFlashEx::HasFlashMembers());
  // The procedure is static state, so it is reset here to keep it from reaching the next test.
  CastMemberFlashEx::SetGameWindowProc(nullptr);
}

// Uses no fixture, so no fake host is installed. The member then gets no window and adds nothing
// to the registry.
TEST(FlashRegistryShipped, NoWindowNoEntry) {
  ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0);
  {
    CastMemberFlashEx member(nullptr, 0, 0, 100, 100, 1, nullptr);
    EXPECT_FALSE(CastMemberFlashEx::HasFlashMembers());
    EXPECT_EQ(0u, Id(CastMemberFlashEx::CheckCursorHit(50, 50)));
  }
  CastMemberFlashEx::SetGameWindowProc(nullptr);
  SDL_VideoWrapper::SDL_Quit();
}

}  // namespace
