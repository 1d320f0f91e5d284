// Tests of the Flash player binding over a scripted host.
#include "framework/core/FlashPlayerControl.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "platform/FlashHost.h"
#include "support/FlashFakeHost.h"
#include "support/TestEnv.h"

namespace {

// Each test gets a fake host and an empty current folder of its own, because the binding looks for
// private player files in the current folder. A stray player file there would change which player
// is registered.
class FlashBinding : public testing::Test {
 protected:
  void SetUp() override {
    platform::SetFlashHost(&host);
    saved = std::filesystem::current_path();
    folder = TestHome() / "flashgame";
    std::filesystem::create_directories(folder);
    std::filesystem::current_path(folder);
  }
  void TearDown() override {
    // Freed while the fake host is still set, so that the library is released through the host
    // that loaded it.
    flashbinding::FreeFlashPlayer();
    platform::SetFlashHost(nullptr);
    // The process leaves the folder before it is removed.
    std::filesystem::current_path(saved);
    std::filesystem::remove_all(folder);
  }
  FlashFakeHost host;
  std::filesystem::path saved, folder;
};

// Loading succeeds with both entries gone, so being bound does not mean that each entry is there;
// HasEntry(12) shows the gap.
TEST_F(FlashBinding, TheTwoSetReturnValueEntriesAreOptional) {
  host.exports.erase("FPCSetReturnValueA");
  host.exports.erase("FPCSetReturnValueW");
  EXPECT_TRUE(flashbinding::LoadFlashPlayerControl());
  EXPECT_TRUE(flashbinding::IsBound());
  EXPECT_FALSE(flashbinding::HasEntry(12));
  flashbinding::UnloadFlashPlayerControl();
  EXPECT_FALSE(flashbinding::IsBound());
  EXPECT_EQ(1, host.unloads);
}

TEST_F(FlashBinding, AMissingRequiredEntryReleasesTheLibrary) {
  host.exports.erase("FPC_GetAudioVolume");
  EXPECT_FALSE(flashbinding::LoadFlashPlayerControl());
  EXPECT_FALSE(flashbinding::IsBound());
  EXPECT_EQ(1, host.unloads);
  // Entry 0 was exported, yet it must read as absent: a failed load leaves no half-filled table.
  EXPECT_FALSE(flashbinding::HasEntry(0));
}

// The host receives the file's content as the image, so the text shows which file was chosen. With
// both present "flash9b.ocx" wins; once it is removed, the next InitFlashPlayer searches again and
// takes "flash8.ocx".
TEST_F(FlashBinding, PrivatePlayerFilesComeFirstNewestFirst) {
  std::ofstream("flash9b.ocx") << "NINE";
  std::ofstream("flash8.ocx") << "EIGHT";
  EXPECT_TRUE(flashbinding::InitFlashPlayer());
  EXPECT_EQ("NINE", host.registeredImage);
  flashbinding::FreeFlashPlayer();
  EXPECT_EQ(1, host.unregisters);
  std::filesystem::remove("flash9b.ocx");
  EXPECT_TRUE(flashbinding::InitFlashPlayer());
  EXPECT_EQ("EIGHT", host.registeredImage);
}

TEST_F(FlashBinding, InstalledPlayerOrNothing) {
  EXPECT_TRUE(flashbinding::InitFlashPlayer());
  // An empty image means no private file was used and the installed player was accepted.
  EXPECT_TRUE(host.registeredImage.empty());
  flashbinding::FreeFlashPlayer();
  host.installed = 0;
  EXPECT_FALSE(flashbinding::InitFlashPlayer());
  // A failed registration leaves the library bound.
  EXPECT_TRUE(flashbinding::IsBound());
  // Needed even after the failed InitFlashPlayer, since that left the library bound.
  flashbinding::FreeFlashPlayer();
  host.installed = 1;
  host.registerResult = 0;
  EXPECT_FALSE(flashbinding::InitFlashPlayer());
}

TEST_F(FlashBinding, VersionLineAndVolume) {
  // One byte per part, highest first: 0x09, 0x00, 0x7C, 0x00 reads 9.0.124.0.
  EXPECT_EQ(u"Initialized flash version: 9.0.124.0", flashbinding::VersionLine(0x09007C00));
  flashbinding::PutAudioVolume(5);
  EXPECT_EQ(-1, host.volume);  // not bound: nothing sent
  ASSERT_TRUE(flashbinding::LoadFlashPlayerControl());
  flashbinding::PutAudioVolume(41942);
  EXPECT_EQ(41942, host.volume);
}

// Does nothing; the test compares its address only.
void Heard(platform::FlashWindow, void*, const platform::FlashNotifyHeader*) {}

// A window's listener is set through the library while it is bound, with the
// library's answer; unbound, nothing is set and the answer is 0.
TEST_F(FlashBinding, SetFlashWindowListenerGoesThroughTheBoundLibrary) {
  const platform::FlashWindow window = host.CreatePlayerWindow(0, 0, 8, 8, 0);
  ASSERT_NE(0u, window);
  int parameter = 0;
  EXPECT_EQ(0, flashbinding::SetFlashWindowListener(window, &Heard, &parameter));
  EXPECT_EQ(nullptr, host.windows[window].listener);
  ASSERT_TRUE(flashbinding::LoadFlashPlayerControl());
  EXPECT_EQ(1, flashbinding::SetFlashWindowListener(window, &Heard, &parameter));
  EXPECT_EQ(&Heard, host.windows[window].listener);
  EXPECT_EQ(&parameter, host.windows[window].parameter);
  // The answer is 0 here as well, so a caller cannot tell an unknown window from an unbound
  // library by it.
  EXPECT_EQ(0, flashbinding::SetFlashWindowListener(window + 99, &Heard, nullptr))
      << "the library's answer for a window it does not know";
}

// Runs without the fixture, so no fake host is set and both ways of loading have to fail cleanly.
TEST(FlashShipped, TheShippedHostReportsTheLibraryMissing) {
  EXPECT_FALSE(flashbinding::LoadFlashPlayerControl());
  EXPECT_FALSE(flashbinding::InitFlashPlayer());
  EXPECT_FALSE(flashbinding::IsBound());
}

}  // namespace
