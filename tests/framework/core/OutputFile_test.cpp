// Tests of the encoded writer: marks, encodings, scrambling, write failures and atomic replacement.
#include "framework/core/OutputFile.h"

#include <gtest/gtest.h>

#include "framework/core/File.h"
#include "framework/core/InputFile.h"
#include "support/FileFixture.h"

using OutputFileTest = FileFixture;

TEST_F(OutputFileTest, MarksAndEncodings) {
  // The same line, U+20AC, goes through each encoding. The ANSI form keeps only the low byte 0xAC
  // and has no mark; the other two begin with their byte order mark.
  struct Case {
    const char* name;
    Encoding encoding;
    std::string bytes;
  } cases[] = {
      {"a.txt", kEncodingAnsi, "\xAC\r\n"},
      {"u.txt", kEncodingUtf8, "\xEF\xBB\xBF\xE2\x82\xAC\r\n"},
      {"w.txt", kEncodingUcs2, std::string("\xFF\xFE\xAC\x20\r\0\n\0", 8)},
  };
  for (const Case& c : cases) {
    OutputFile out(wstr::FromUtf8(c.name), kEncryptionNone, c.encoding);
    ASSERT_TRUE(out.OpenW()) << c.name;
    EXPECT_TRUE(out.WriteLine(WString(u"\u20AC"))) << c.name;
    // Close comes before the read, since the contents reach the final name only then.
    ASSERT_TRUE(out.Close()) << c.name;
    EXPECT_EQ(Get(user_ / c.name), c.bytes) << c.name;
  }
}

TEST_F(OutputFileTest, OneMarkEvenAfterFlush) {
  OutputFile out(u"one.txt", kEncryptionNone, kEncodingUtf8);
  ASSERT_TRUE(out.OpenW());
  // The result counts the one character and leaves out the three mark bytes that the file also
  // gets.
  EXPECT_EQ(out.Write(WString(u"a")), 1);
  EXPECT_TRUE(out.Flush());
  EXPECT_EQ(out.Write(WString(u"b")), 1);
  out.Close();
  // The literal is split because a hex escape would otherwise take in the "a" and "b" as further
  // digits.
  EXPECT_EQ(Get(user_ / "one.txt"), "\xEF\xBB\xBF" "ab");
  OutputFile more(u"one.txt", kEncryptionNone, kEncodingUtf8);
  ASSERT_TRUE(more.OpenA());
  EXPECT_EQ(more.Write(WString(u"c")), 1);
  more.Close();
  EXPECT_EQ(Get(user_ / "one.txt"), "\xEF\xBB\xBF" "abc") << "no mark in the middle of a file";
}

TEST_F(OutputFileTest, EmptyLineAndScrambledRoundTrip) {
  {
    // There is no Close call here: destroying the writer at the end of the block must finish the
    // file for the reader below.
    OutputFile out(u"cfg/x.cfge", kEncryptionScrambled, kEncodingUcs2);
    ASSERT_TRUE(out.OpenW());
    EXPECT_TRUE(out.WriteLine(WString(u"[sec]")));
    // The empty line must come back as a line of its own and not end the reading early, hence the
    // count of 3.
    EXPECT_TRUE(out.WriteLine(WString()));
    EXPECT_TRUE(out.WriteLine(WString(u"k=\u00E9\u20AC")));
  }
  InputFile in(u"cfg/x.cfge", kEncryptionScrambled);
  ASSERT_TRUE(in.Open());
  EXPECT_EQ(in.GetEncoding(), kEncodingUcs2);
  WString line;
  std::vector<WString> lines;
  while (in.ReadLine(line)) lines.push_back(line);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], u"[sec]");
  EXPECT_EQ(lines[1], u"");
  EXPECT_EQ(lines[2], u"k=\u00E9\u20AC");
}

TEST_F(OutputFileTest, OldFileSurvivesUntilClose) {
  Put(user_ / "settings.cfg", "old");
  OutputFile out(u"settings.cfg");
  ASSERT_TRUE(out.OpenW());
  EXPECT_GT(out.Write(std::string("new contents")), 0);
  // The write has succeeded, yet a reader still sees the old contents until Close puts the new
  // ones in place.
  EXPECT_EQ(Get(user_ / "settings.cfg"), "old");
  EXPECT_TRUE(out.Close());
  EXPECT_EQ(Get(user_ / "settings.cfg"), "new contents");
}

TEST_F(OutputFileTest, WritesWithoutAFileFail) {
  OutputFile out(u"x.txt");
  EXPECT_EQ(out.Write(WString(u"a")), 0);
  EXPECT_FALSE(out.WriteLine(WString(u"a")));
  EXPECT_FALSE(out.Close());
  // The per-user folder cannot hold the file: a folder is in the way.
  std::filesystem::create_directories(user_ / "x.txt");
  // Unlike the writes above, which had no open call before them, this one fails in the open itself
  // and leaves the state at kOpenFailed.
  EXPECT_FALSE(out.OpenW());
  EXPECT_EQ(out.GetState(), OutputFile::kOpenFailed);
  EXPECT_FALSE(out.WriteLine(WString(u"a")));
}

TEST(OutputFileStatic, EncodeUtf8) {
  // The cases take one, two and three bytes, with 0x7FF the last two-byte unit. A lone surrogate
  // is encoded like any other unit, so 0xD800 gives three bytes.
  struct {
    char16_t unit;
    std::string bytes;
  } cases[] = {{u'A', "A"}, {0x7FF, "\xDF\xBF"}, {0x20AC, "\xE2\x82\xAC"}, {0xD800, "\xED\xA0\x80"}};
  for (auto& c : cases) {
    // Three bytes are enough for any 16-bit unit. No terminator is relied on; the returned length
    // bounds the string.
    unsigned char b[3];
    int n = OutputFile::EncodeUTF8(c.unit, b);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(b), static_cast<size_t>(n)), c.bytes)
        << static_cast<int>(c.unit);
  }
}
