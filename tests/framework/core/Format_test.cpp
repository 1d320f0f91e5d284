// The 16-bit formatter: the system's %s/%S meaning, flags, sizes and bad arguments.
#include "framework/core/Format.h"

#include <gtest/gtest.h>

namespace {

std::string U8(const WString& s) { return wstr::ToUtf8(s); }

TEST(Format, TableOfCases) {
  const std::string narrow = "abc";
  const WString wide = u"wide";
  struct Case {
    WString got;
    const char* want;
  };
  // Sizes cut the value to its low bits: %hd turns 70000 into 70000 - 65536 = 4464, %hhd turns 300
  // into 44, and %d of 1 << 33 leaves 0. A negative width from "*" aligns left, and a negative
  // precision counts as none. An argument of the wrong kind, or a missing one, prints "(?)" and is
  // never read as another type.
  const Case cases[] = {
      {Format(u"%s", wide), "wide"},
      {Format(u"%s", u"lit"), "lit"},
      {Format(u"%S", "bytes"), "bytes"},
      {Format(u"%S", narrow), "abc"},
      {Format(u"[%8s]", u"ab"), "[      ab]"},
      {Format(u"[%-6s]", u"ab"), "[ab    ]"},
      {Format(u"[%.2s]", u"abcdef"), "[ab]"},
      {Format(u"%10d: x", 42), "        42: x"},
      {Format(u"%d %i %u", -3, 7, 4000000000u), "-3 7 4000000000"},
      {Format(u"%05d|%-4d|%+d", 42, 7, 5), "00042|7   |+5"},
      {Format(u"%x %X %#x", 255, 255, 255), "ff FF 0xff"},
      {Format(u"%hd %hu", 70000, 70000), "4464 4464"},
      {Format(u"%ld %lld %I64d", 5L, 1LL << 40, 1LL << 33), "5 1099511627776 8589934592"},
      {Format(u"%d", 1LL << 33), "0"},
      {Format(u"%c%c", u'O', 'k'), "Ok"},
      {Format(u"%.2f %g %e", 3.14159, 0.5, 1500.0), "3.14 0.5 1.500000e+03"},
      {Format(u"%*d|%.*f", 5, 3, 1, 2.25), "    3|2.2"},
      {Format(u"[%*d]|[%.*s]", -4, 7, -1, u"all"), "[7   ]|[all]"},
      {Format(u"% d|%hhd|%I32d|%zu", 5, 300, 1LL << 33, 1LL << 33), " 5|44|0|8589934592"},
      {Format(u"100%%"), "100%"},
      {Format(u"%d and %d", 1), "1 and (?)"},
      {Format(u"%s", 12), "(?)"},
      {Format(u"%d", u"text"), "(?)"},
      {Format(u"%f", 3), "(?)"},
      {Format(u"%s", static_cast<const char16_t*>(nullptr)), "(null)"},
      {Format(u"%q"), "%q"},
      {Format(u"tail %"), "tail %"},
      {Format(u"%n%d", 5), "(?)"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.want, U8(c.got));
}

// As a signed byte 0xE9 is -23, which widens to 0xFFE9 and not 0x00E9. Narrow takes the low byte,
// so the original text comes back.
TEST(Format, EightBitTextIsSignExtended) {
  WString got = Format(u"%S", "\xE9");
  ASSERT_EQ(1u, got.size());
  EXPECT_EQ(0xFFE9, got[0]);
  EXPECT_EQ("\xE9", wstr::Narrow(got));
}

TEST(Format, PointerPrintsUpperHex) {
  int x = 0;
  WString got = Format(u"%p", &x);
  // Two digits for each byte of the pointer, 16 on a 64-bit system: leading zeros are kept and
  // there is no prefix.
  EXPECT_EQ(sizeof(void*) * 2, got.size()) << U8(got);
}

}  // namespace
