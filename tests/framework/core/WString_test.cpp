// Conversions between 16-bit text and 8-bit or UTF-8 text.
#include "framework/core/WString.h"

#include <gtest/gtest.h>

namespace {

// Checks the wstr conversions: signed and zero widening of bytes, narrowing back, and UTF-8 both
// ways, including malformed input.
TEST(WString, NarrowAndWidenRoundTrip) {
  const std::string bytes = "A\xE9\x80\xFF";
  // Signed widening turns E9 into FFE9; narrowing keeps the low byte, so the round trip still
  // holds.
  WString w = wstr::WidenSigned(bytes);
  EXPECT_EQ(0x41, w[0]);
  EXPECT_EQ(0xFFE9, w[1]);
  EXPECT_EQ(0xFF80, w[2]);
  EXPECT_EQ(bytes, wstr::Narrow(w));
  EXPECT_EQ(0xE9, wstr::WidenZero(bytes)[1]);
}

TEST(WString, Utf8Table) {
  struct Case {
    WString wide;
    std::string utf8;
  } cases[] = {
      {u"", ""},
      {u"plain", "plain"},
      {u"caf\u00e9", "caf\xC3\xA9"},
      {u"\u20AC", "\xE2\x82\xAC"},
      {u"\U0001F600", "\xF0\x9F\x98\x80"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.utf8, wstr::ToUtf8(c.wide));
    EXPECT_EQ(c.wide, wstr::FromUtf8(c.utf8));
  }
  EXPECT_EQ(u"\uFFFDx", wstr::FromUtf8("\xC3x"));
  EXPECT_EQ(u"\uFFFD", wstr::FromUtf8("\x80"));
  // A lone surrogate has no UTF-8 form and becomes U+FFFD.
  EXPECT_EQ("\xEF\xBF\xBD", wstr::ToUtf8(WString(1, char16_t(0xD800))));
}

}  // namespace
