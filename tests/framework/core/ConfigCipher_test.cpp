// The configuration line cipher: shifts, escapes and the round trip of random text.
#include "framework/core/ConfigCipher.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using configcipher::DecryptLine;
using configcipher::EncryptLine;

TEST(ConfigCipher, ShiftsFollowColumnAndLine) {
  EXPECT_EQ(configcipher::kBaseOffset, configcipher::Shift(0, 0));
  EXPECT_EQ(configcipher::Shift(0, 0), configcipher::Shift(configcipher::kColumnPeriod, configcipher::kLinePeriod));
  // "A" on line 0 at column 0 becomes 'A' + base offset.
  EXPECT_EQ(WString(1, static_cast<char16_t>(u'A' + configcipher::kBaseOffset)), EncryptLine(u"A", 0));
}

TEST(ConfigCipher, CharactersThatWouldBreakALineAreEscaped) {
  // A unit above 0xFF always stays unchanged behind two blanks, and the
  // following columns move on by two.
  WString enc = EncryptLine(u"\u0100A", 0);
  ASSERT_EQ(4u, enc.size()) << "escape of two blanks expected";
  EXPECT_EQ(u' ', enc[0]);
  EXPECT_EQ(u' ', enc[1]);
  EXPECT_EQ(u'\u0100', enc[2]);
  EXPECT_EQ(static_cast<char16_t>(u'A' + configcipher::Shift(3, 0)), enc[3]);
  EXPECT_EQ(u"\u0100A", DecryptLine(enc, 0));
}

TEST(ConfigCipher, RandomTextRoundTripsAndNeverHoldsLineBreaksOrStrayBlanks) {
  std::mt19937 gen(12345);
  // Printable ASCII, tabs, blanks, control codes, Latin-1 and wider units.
  std::uniform_int_distribution<int> kind(0, 5), ascii(32, 126), latin(0xA0, 0xFF),
      wide(0x100, 0xFFFF), control(1, 31), len(0, 80), line(0, 200);
  for (int round = 0; round < 3000; ++round) {
    WString text;
    int n = len(gen);
    for (int i = 0; i < n; ++i) {
      int c;
      switch (kind(gen)) {
        case 0: c = u'\t'; break;
        case 1: c = latin(gen); break;
        case 2: c = wide(gen); break;
        case 3:
          c = control(gen);
          if (c == 10 || c == 13) c = 9;
          break;
        default: c = ascii(gen); break;
      }
      text.push_back(static_cast<char16_t>(c));
    }
    // Every fourth line printable ASCII only, which the cipher writes
    // without an escape, of up to 200 columns.
    if (round % 4 == 0) {
      text.clear();
      for (int i = len(gen) + len(gen) + len(gen) / 2; i > 0; --i) text.push_back(static_cast<char16_t>(ascii(gen)));
    }
    int lineNumber = line(gen);
    WString enc = EncryptLine(text, lineNumber);
    ASSERT_EQ(text, DecryptLine(enc, lineNumber)) << "round " << round << " line " << lineNumber;
    WString out;
    ASSERT_TRUE(DecryptLine(enc, lineNumber, &out)) << "what the cipher writes is well formed, round " << round;
    ASSERT_EQ(text, out) << "round " << round;
    for (char16_t c : enc) {
      ASSERT_NE(u'\n', c) << "round " << round;
      ASSERT_NE(u'\r', c) << "round " << round;
      ASSERT_NE(u'\0', c) << "round " << round;
    }
  }
}

// What EncryptLine never writes marks a damaged line; the line is still
// deciphered as far as it goes.
TEST(ConfigCipher, LinesTheCipherNeverWritesAreTakenForDamaged) {
  const WString good = EncryptLine(u"key=value", 3);
  const WString longLine = EncryptLine(WString(200, u'x'), 3);
  ASSERT_EQ(200u, longLine.size());
  struct Case {
    const char* name;
    WString line;
  } cases[] = {
      {"a code below its shift", WString(u"\u0001") + good},
      {"an unescaped tab", good + u"\t"},
      {"an unescaped 26", WString(1, char16_t{26}) + good},
      {"a lone blank", good.substr(0, 2) + u" " + good.substr(2)},
      {"an escape with nothing behind it", good + u"  "},
      {"an unescaped code of 256", good + u"\u0100"},
      // Far into a long line without an escape.
      {"a code below its shift at column 150", longLine.substr(0, 150) + u"\u0001" + longLine.substr(150)},
      {"an unescaped line feed at column 199", longLine.substr(0, 199) + u"\n"},
      {"an unescaped 26 at column 100", longLine.substr(0, 100) + WString(1, char16_t{26})},
  };
  WString out;
  ASSERT_TRUE(DecryptLine(good, 3, &out));
  EXPECT_EQ(u"key=value", out);
  for (const Case& c : cases) {
    EXPECT_FALSE(DecryptLine(c.line, 3, &out)) << c.name;
  }
  EXPECT_FALSE(DecryptLine(good + u"  ", 3, &out));
  EXPECT_EQ(u"key=value", out) << "deciphered as far as it goes";
}

}  // namespace
