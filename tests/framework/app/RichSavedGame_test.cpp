// Tests of the rich saved-game file: header bytes, game ids, long names and refused names.
#include "framework/app/RichSavedGame.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "support/TestEnv.h"

namespace {

uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
  // Little-endian read; the top byte is cast first because shifting a promoted int of 0x80 or more
  // by 24 would reach the sign bit.
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

TEST(RichSavedGame, HeaderBytes) {
  const auto b = RichSavedGame::Header(
      0x123456789LL, 77, u"{01234567-89AB-CDEF-0123-456789ABCDEF}", u"Game", u"/p/s.sav");
  // 40 bytes of small fields, then four fields of 2048 bytes at 40, 2088, 4136 and 6184: 40 + 4 *
  // 2048 = 8232.
  ASSERT_EQ(8232u, b.size());
  EXPECT_EQ(0, std::memcmp(b.data(), "RGMH", 4));
  EXPECT_EQ(1u, U32(b, 4));
  EXPECT_EQ(8232u, U32(b, 8));
  // The 64-bit value is stored as two halves, the low one first: 0x23456789 here, then 1 at 16.
  EXPECT_EQ(0x23456789u, U32(b, 12));
  EXPECT_EQ(0x1u, U32(b, 16));
  EXPECT_EQ(77u, U32(b, 20));
  // The first three groups are stored little-endian, the last eight bytes in the order written.
  const uint8_t guid[16] = {0x67, 0x45, 0x23, 0x01, 0xAB, 0x89, 0xEF, 0xCD,
                            0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};
  EXPECT_EQ(0, std::memcmp(b.data() + 24, guid, 16));
  EXPECT_EQ('G', b[40]);
  EXPECT_EQ(0, b[41]);
  EXPECT_EQ('e', b[46]);
  EXPECT_EQ(0, b[48]);
  EXPECT_EQ('/', b[2088]);
  EXPECT_EQ('v', b[2088 + 14]);
  EXPECT_EQ(0, b[4136]);
  EXPECT_EQ(0, b[6184]);
}

TEST(RichSavedGame, GameIdsThatDoNotMatchAreAllZero) {
  const uint8_t zero[16] = {};
  for (const char16_t* text : {u"01234567-89AB-CDEF-0123-456789ABCDEF", u"{0123}", u"",
                               u"{01234567-89AB-CDEF-0123-456789ABCDEF", u"{x}"}) {
    uint8_t out[16];
    // Filled with a non-zero pattern so that the check proves ParseGameId writes the zeros itself.
    std::memset(out, 0xEE, sizeof out);
    RichSavedGame::ParseGameId(text, out);
    EXPECT_EQ(0, std::memcmp(out, zero, 16)) << wstr::ToUtf8(text);
  }
}

TEST(RichSavedGame, LongNamesStayInsideTheirFields) {
  const WString longName(5000, u'x');
  const auto b = RichSavedGame::Header(0, 0, u"", longName, longName);
  // A field holds 1024 two-byte units, so 1023 of the 5000 characters fit and the last unit is the
  // terminator.
  EXPECT_EQ('x', b[40 + 2 * 1022]);
  EXPECT_EQ(0, b[40 + 2 * 1023]);  // terminated
  EXPECT_EQ('x', b[2088]);
  EXPECT_EQ(0, b[4136]);
}

TEST(RichSavedGame, UnsafeNamesOrNoFolderReportFailure) {
  // Each of these three calls spoils one argument and keeps the others plain: the name, the
  // folder, then the extension.
  EXPECT_FALSE(RichSavedGame::Write(u"../x", u"sav", u"Demo", 0, u"", u"", u"Game", nullptr));
  EXPECT_FALSE(RichSavedGame::Write(u"x", u"sav", u"..", 0, u"", u"", u"Game", nullptr));
  EXPECT_FALSE(RichSavedGame::Write(u"x", u"s/v", u"Demo", 0, u"", u"", u"Game", nullptr));
  WString folder;
  EXPECT_FALSE(RichSavedGame::SavedGamesPath(&folder, u"a/b"));
  // A file where the folder must go.
  std::filesystem::create_directories(TestHome() / "Saved Games" / "Tarvel");
  { std::ofstream(TestHome() / "Saved Games" / "Tarvel" / "Blocked") << "x"; }
  EXPECT_FALSE(RichSavedGame::Write(u"x", u"sav", u"Blocked", 0, u"", u"", u"Game", nullptr));
}

}  // namespace
