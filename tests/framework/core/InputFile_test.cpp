// Tests of the whole-file reader: marks, carriage returns, lines and cut data.
#include "framework/core/InputFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/core/File.h"
#include "framework/core/TextFileUnicode.h"
#include "support/FileFixture.h"

using InputFileTest = FileFixture;

TEST_F(InputFileTest, EncodingsWithAndWithoutMarks) {
  // textSize counts bytes once the mark and the carriage returns are gone: the two-byte file has
  // 12, less 2 for the mark and 2 for one return, leaving 8. Its character U+010D has the low byte
  // 0x0D and must survive, so returns are removed by whole units. A lone 0xFF is only half a mark
  // and stays text. UTF-8 without a mark is read byte by byte as ANSI. Strings with zero bytes
  // need an explicit length, or they would end at the first zero.
  struct Case {
    const char* name;
    std::string bytes;
    Encoding encoding;
    int textSize;
    WString firstLine;
  } cases[] = {
      {"ansi", "ab\xE9\r\nz", kEncodingAnsi, 5, u"ab\u00E9"},
      {"one", "\xFF", kEncodingAnsi, 1, u"\u00FF"},
      {"utf8", "\xEF\xBB\xBF" "a\xE2\x82\xAC\r\nb", kEncodingUtf8, 6, u"a\u20AC"},
      {"utf8nomark", "a\xC3\xA9\n", kEncodingAnsi, 4, u"a\u00C3\u00A9"},
      {"ucs2", std::string("\xFF\xFE" "a\0\x0D\x01\r\0\n\0b\0", 12), kEncodingUcs2, 8, u"a\u010D"},
  };
  for (const Case& c : cases) {
    Put(prog_ / c.name, c.bytes);
    InputFile in(wstr::FromUtf8(c.name));
    ASSERT_TRUE(in.Open()) << c.name;
    EXPECT_EQ(in.GetEncoding(), c.encoding) << c.name;
    EXPECT_EQ(in.GetDataSize(), c.textSize) << c.name;
    WString line;
    EXPECT_TRUE(in.ReadLine(line)) << c.name;
    EXPECT_EQ(line, c.firstLine) << c.name;
  }
}

// Whether the stored text ends in a line feed is told before the carriage
// returns go: a file cut between a CR and its LF does not.
TEST_F(InputFileTest, TellsWhetherTheStoredTextEndsInALineFeed) {
  // In "ucs2 cut" the file stops after the low byte of the line feed. That byte alone is 0x0A, but
  // half a unit is not a line feed, so the answer is false.
  struct Case {
    const char* name;
    std::string bytes;
    bool ends;
  } cases[] = {
      {"lf", "a\n", true},
      {"crlf", "a\r\n", true},
      {"cr", "a\r\nb\r", false},
      {"none", "a\r\nb", false},
      {"empty", "", false},
      {"mark only", "\xEF\xBB\xBF", false},
      {"utf8", "\xEF\xBB\xBF" "a\r\n", true},
      {"ucs2", std::string("\xFF\xFE" "a\0\r\0\n\0", 8), true},
      {"ucs2 cut", std::string("\xFF\xFE" "a\0\r\0\n", 7), false},
      {"ucs2 cr", std::string("\xFF\xFE" "a\0\r\0", 6), false},
  };
  for (const Case& c : cases) {
    // Every case overwrites the same file; c.name only labels the failures.
    Put(prog_ / "e", c.bytes);
    InputFile in(u"e");
    ASSERT_TRUE(in.Open()) << c.name;
    EXPECT_EQ(c.ends, in.EndsInLineFeed()) << c.name;
  }
}

TEST_F(InputFileTest, MarkOnlyFileHasNoText) {
  Put(prog_ / "m", "\xFF\xFE");
  InputFile in(u"m");
  ASSERT_TRUE(in.Open());
  // The mark alone settles the encoding, though no text follows it. The data pointer is then null,
  // so callers must look at the size before using it.
  EXPECT_EQ(in.GetEncoding(), kEncodingUcs2);
  EXPECT_EQ(in.GetDataSize(), 0);
  EXPECT_EQ(in.GetData(), nullptr);
  WString line;
  EXPECT_FALSE(in.ReadLine(line));
}

TEST_F(InputFileTest, BinaryModeKeepsCarriageReturns) {
  Put(prog_ / "b", "x\r\ny\r\n");
  InputFile text(u"b");
  ASSERT_TRUE(text.Open());
  // The size is the one after the returns were removed: 6 bytes stored, 4 left.
  EXPECT_EQ(text.GetFileSize(), 4);
  InputFile bin(u"b", kEncryptionNone, kModeBinary);
  ASSERT_TRUE(bin.Open());
  std::string line;
  ASSERT_TRUE(bin.ReadLine(line));
  EXPECT_EQ(line, "x\r");
  ASSERT_TRUE(bin.ReadLine(line));
  EXPECT_EQ(line, "y\r");
  // A line feed ends a line and does not open another, so the final one brings no empty third
  // line.
  EXPECT_FALSE(bin.ReadLine(line));
}

TEST_F(InputFileTest, CutUtf8SequenceEndsWithFalse) {
  // 0xE2 opens a three-byte sequence that the file does not finish. The whole last line is
  // refused, "ab" included, and asking again gives false once more instead of looping.
  Put(prog_ / "cut", "\xEF\xBB\xBF" "ok\nab\xE2");
  InputFile in(u"cut");
  ASSERT_TRUE(in.Open());
  WString line;
  EXPECT_TRUE(in.ReadLine(line));
  EXPECT_EQ(line, u"ok");
  EXPECT_FALSE(in.ReadLine(line));
  EXPECT_FALSE(in.ReadLine(line));
}

TEST_F(InputFileTest, OddTrailingByteInUcs2DoesNotHang) {
  // Two bytes of mark, three full units and one odd byte. The loop's limit of 10 turns an endless
  // read into a failed count, and the odd byte yields neither a line nor a character.
  Put(prog_ / "odd", std::string("\xFF\xFE" "a\0\n\0b\0c", 9));
  InputFile in(u"odd");
  ASSERT_TRUE(in.Open());
  WString line;
  int lines = 0;
  while (in.ReadLine(line) && lines < 10) ++lines;
  EXPECT_EQ(lines, 2);
  EXPECT_EQ(line, u"");
  EXPECT_EQ(in.GetWData(), WString(u"a\nb"));
}

TEST_F(InputFileTest, UcsTwoOddByteAfterTheLastLineIsNoLineInEitherReader) {
  // The lone byte after the last line feed must not count as a line, but an empty line between two
  // line feeds does, as the third case shows with "a" and "".
  struct Case {
    std::string bytes;
    std::vector<WString> lines;
  } cases[] = {
      {std::string("\xFF\xFE" "x", 3), {}},
      {std::string("\xFF\xFE" "a\0\n\0" "x", 7), {u"a"}},
      {std::string("\xFF\xFE" "a\0\n\0\n\0" "x", 9), {u"a", u""}},
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string name = "odd" + std::to_string(n++);
    Put(prog_ / name, c.bytes);
    InputFile in(wstr::FromUtf8(name));
    ASSERT_TRUE(in.Open());
    std::vector<WString> lines;
    WString line;
    while (in.ReadLine(line) && lines.size() < 10) lines.push_back(line);
    EXPECT_EQ(lines, c.lines) << name << ": InputFile read " << lines.size() << " lines";
    // The other reader opens the same bytes and must split them into the same lines.
    TextFileUnicode old(wstr::FromUtf8(name));
    ASSERT_TRUE(old.OpenIn(true));
    std::vector<WString> oldLines;
    while (old.GetLine(line) && oldLines.size() < 10) oldLines.push_back(line);
    EXPECT_EQ(oldLines, c.lines) << name << ": TextFileUnicode read " << oldLines.size() << " lines";
  }
}

TEST_F(InputFileTest, ScrambledFileAndByteReads) {
  std::string bytes = "hello\r\nworld";
  std::vector<uint8_t> s(bytes.begin(), bytes.end());
  // The plain bytes are scrambled with the decrypting call itself, so the test relies on the
  // reader's pass over them bringing the original back.
  File::DecryptData(s.data(), s.size());
  Put(user_ / "s.cfg", std::string(s.begin(), s.end()));
  InputFile in(u"s.cfg", kEncryptionScrambled);
  ASSERT_TRUE(in.Open());
  uint8_t buf[4];
  EXPECT_EQ(in.Read(buf, 4), 4);
  EXPECT_EQ(std::string(buf, buf + 4), "hell");
  std::vector<uint8_t> rest;
  // LoadData goes on from where Read stopped: four bytes are gone, so "o" comes first. The
  // carriage return was already removed when the file was opened.
  in.LoadData(rest);
  EXPECT_EQ(std::string(rest.begin(), rest.end()), "o\nworld");
  EXPECT_EQ(in.Read(buf, 4), 0);

  // After a failed Open the read calls simply report that there is nothing: false for a line, 0
  // for bytes.
  InputFile missing(u"missing");
  EXPECT_FALSE(missing.Open());
  EXPECT_FALSE(missing.IsOpened());
  std::string line;
  EXPECT_FALSE(missing.ReadLine(line));
  EXPECT_EQ(missing.Read(buf, 4), 0);
}

// A placed file is read where the placement found it, without its name being
// looked up again, even when a per-user copy appears in between; a reader
// made by name places it at each Open and so finds the copy.
TEST_F(InputFileTest, APlacedFileIsReadWhereItWasFound) {
  // The order matters. The file is placed while only the program folder has it; with the user copy
  // already there, the placement would have found that one.
  Put(prog_ / "p.cfg", "program");
  const FileLocation placed = File::Place(u"p.cfg", File::kForReading);
  ASSERT_EQ(FileLocation::kProgramFolder, placed.folder);
  Put(user_ / "p.cfg", "user copy");

  InputFile fromPlacement(placed);
  // The counter runs on for the whole thread, so only its change across Open tells whether a name
  // was looked up.
  const unsigned long before = File::PlacementsOnThisThread();
  ASSERT_TRUE(fromPlacement.Open());
  EXPECT_EQ(0u, File::PlacementsOnThisThread() - before) << "the name was placed again";
  std::string line;
  ASSERT_TRUE(fromPlacement.ReadLine(line));
  EXPECT_EQ("program", line);
  EXPECT_EQ(u"p.cfg", fromPlacement.GetFileName());
  EXPECT_EQ(placed.path, fromPlacement.GetLocation().path);

  InputFile byName(u"p.cfg");
  ASSERT_TRUE(byName.Open());
  ASSERT_TRUE(byName.ReadLine(line));
  EXPECT_EQ("user copy", line);
  EXPECT_EQ(FileLocation::kUserFolder, byName.GetLocation().folder);
  EXPECT_EQ((user_ / "p.cfg").string(), byName.GetLocation().path);
}
