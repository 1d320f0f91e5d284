// Tests of the clipboard service: the in-process back end, the choice headless, and the X11 back end on a display when one is given.
#include "platform/Clipboard.h"

#include <gtest/gtest.h>

#include <cstdlib>

TEST(ClipboardTest, InProcessClipboardRoundTripsUtf8) {
  platform::Clipboard* clip = platform::MemoryClipboard();
  const std::vector<std::string> texts = {"plain", "", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80",
                                          std::string(100000, 'x')};
  for (const std::string& text : texts) {
    ASSERT_TRUE(clip->SetText(text));
    std::string out = "stale";
    ASSERT_TRUE(clip->GetText(&out));
    EXPECT_EQ(text, out);
  }
}

TEST(ClipboardTest, HeadlessTheSystemClipboardIsTheInProcessOne) {
  // The tests run on SDL's dummy video driver: no X11 window.
  EXPECT_EQ("", platform::SdlX11DisplayName());
  EXPECT_EQ(platform::MemoryClipboard(), platform::SystemClipboard());
}

namespace {
class FixedClipboard : public platform::Clipboard {
 public:
  bool SetText(const std::string&) override { return false; }
  bool GetText(std::string* utf8) override {
    *utf8 = "fixed";
    return true;
  }
};
}  // namespace

TEST(ClipboardTest, AnInstalledClipboardReplacesTheChoiceUntilRemoved) {
  FixedClipboard fixed;
  platform::SetClipboard(&fixed);
  EXPECT_EQ(&fixed, platform::SystemClipboard());
  EXPECT_FALSE(platform::SystemClipboard()->SetText("x"));
  platform::SetClipboard(nullptr);
  EXPECT_EQ(platform::MemoryClipboard(), platform::SystemClipboard());
}

// Runs only where FW_TEST_X11_DISPLAY names an X server (for example an Xvfb
// started by hand): a copy is read back through the server.
TEST(ClipboardTest, X11ClipboardRoundTripsThroughTheServer) {
  const char* display = std::getenv("FW_TEST_X11_DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "FW_TEST_X11_DISPLAY is not set";
  platform::Clipboard* clip = platform::X11Clipboard(display);
  ASSERT_NE(nullptr, clip);
  ASSERT_TRUE(clip->SetText("caf\xc3\xa9 x11"));
  std::string out;
  ASSERT_TRUE(clip->GetText(&out));
  EXPECT_EQ("caf\xc3\xa9 x11", out);
}
