// Tests of the number rule of event texts.
#include "game/search/SearchEvents.h"

#include <gtest/gtest.h>

namespace {

TEST(SearchEvents, NumbersFollowTheCRule) {
  struct Row {
    const char16_t* text;
    int value;
  };
  // Blanks and a sign may lead, reading stops at the first character that is no digit, text
  // without a leading number gives 0, and numbers beyond int stop at its limits.
  const Row rows[] = {
      {u"12", 12},       {u"  -7", -7},   {u"+3", 3},  {u"7x", 7},
      {u"x7", 0},        {u"", 0},        {u"-", 0},   {u"0012", 12},
      {u"99999999999", 2147483647},       {u"-99999999999", -2147483647 - 1},
      {u"\t 5", 5},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(r.value, searchevents::WideToInt(r.text)) << wstr::ToUtf8(r.text);
  }
}

}  // namespace
