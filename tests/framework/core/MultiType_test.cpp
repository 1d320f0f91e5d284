// Tests of the configuration value type: text to number and number to text.
#include "framework/core/MultiType.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace {
std::string U8(const WString& s) { return wstr::ToUtf8(s); }
}  // namespace

TEST(MultiTypeTest, TextToNumber) {
  struct Case { WString text; double want; } cases[] = {
      {u"  12.5abc", 12.5}, {u"abc", 0}, {u"", 0}, {u"-3", -3}, {u"+4.5e1x", 45},
      {u"\t\n7", 7}, {u"0x1A", 26}, {u"0x", 0}, {u"1e", 1}, {u"+-5", 0}, {u".5", 0.5},
      {u"-.25e-2", -0.0025}, {u"12,5", 12}, {u"1 2", 1},
      // Narrowed to the low byte: U+0131 becomes "1".
      {u"\u0131\u0132", 12},
      // Long texts: the number at the end of 128 and of 129 units, and
      // before a long tail.
      {WString(126, u' ') + u"42", 42}, {WString(127, u' ') + u"42", 42},
      {u"-2.5e1" + WString(200, u'x'), -25},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(c.want, static_cast<double>(MultiType(c.text))) << "'" << U8(c.text) << "'";
  }
  EXPECT_TRUE(std::isinf(MultiType(u"inf").ToDouble()));
  EXPECT_TRUE(std::isnan(MultiType(u"nan").ToDouble()));
}

TEST(MultiTypeTest, NumberToText) {
  struct Case { double n; WString text; } cases[] = {
      {0.5, u"0.5"}, {3.0, u"3"}, {-2.25, u"-2.25"}, {100000, u"100000"},
      {1234567, u"1.23457e+06"}, {0.0001, u"0.0001"}, {0.00001, u"1e-05"}, {0, u"0"},
      {128, u"128"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(U8(c.text), U8(MultiType(c.n))) << c.n;
    MultiType m;
    m = c.n;
    EXPECT_EQ(U8(c.text), U8(m.GetText())) << c.n;
    // Round trip through the text form, to six significant digits.
    EXPECT_NEAR(c.n, static_cast<double>(MultiType(c.n)), std::fabs(c.n) * 1e-5) << c.n;
  }
}

TEST(MultiTypeTest, ConstructionAssignmentAndIntegers) {
  const char16_t* none = nullptr;
  EXPECT_EQ(u"", MultiType(none).GetText());
  EXPECT_EQ(u"", MultiType().GetText());
  MultiType m(u"abc");
  MultiType copy(m);
  m = WString(u"7.9");
  EXPECT_EQ(u"abc", copy.GetText());
  WString text = m;
  EXPECT_EQ(u"7.9", text);
  EXPECT_EQ(7, m.ToInt());
  EXPECT_TRUE(m.ToBool());
  EXPECT_FALSE(MultiType(u"0.0").ToBool());
  EXPECT_EQ(-3, MultiType(u"-3.9").ToInt());
  EXPECT_EQ(INT_MAX, MultiType(u"1e20").ToInt());
  EXPECT_EQ(INT_MIN, MultiType(u"-1e20").ToInt());
  EXPECT_EQ(0, MultiType(u"nan").ToInt());
  copy = m;
  EXPECT_EQ(u"7.9", copy.GetText());
}
