// The older line reader and writer: both character modes, CR dropping and odd trailing bytes.
#include "framework/core/TextFileUnicode.h"

#include "support/FileFixture.h"

namespace {

using TextFileUnicodeTest = FileFixture;

// Exercises TextFileUnicode through real files: reading in mode 1 (one byte per character) and
// mode 2 (two bytes, after an FF FE mark), then writing and reading back. Input is placed in the
// program folder, while output must appear in the user folder.
TEST_F(TextFileUnicodeTest, ReadsBothModes) {
  struct Case {
    std::string bytes;
    int mode;
    std::vector<WString> lines;
  } cases[] = {
      {"one\r\ntwo\nthree", 1, {u"one", u"two", u"three"}},
      {"\xE9t\xE9\n", 1, {u"\u00e9t\u00e9"}},
      {std::string("\xFF\xFE" "a\0\r\0\n\0b\0c", 11), 2, {u"a", u"b"}},  // odd last byte ignored
      {"", 1, {}},
  };
  int n = 0;
  for (const Case& c : cases) {
    std::string name = "in" + std::to_string(n++) + ".txt";
    Put(prog_ / name, c.bytes);
    TextFileUnicode f(wstr::FromUtf8(name));
    ASSERT_TRUE(f.OpenIn());
    EXPECT_EQ(c.mode, f.Unicode());
    std::vector<WString> got;
    WString line;
    while (f.GetLine(line)) got.push_back(line);
    EXPECT_EQ(c.lines, got) << name;
    EXPECT_FALSE(f.OpenIn(true)) << "a second open must fail";
    EXPECT_TRUE(f.Close());
  }
  TextFileUnicode missing(u"missing.txt");
  EXPECT_FALSE(missing.OpenIn(true));
}

TEST_F(TextFileUnicodeTest, WritesToUserFolderAndRoundTrips) {
  for (int mode : {1, 2}) {
    WString name = mode == 1 ? u"out1.txt" : u"out2.txt";
    {
      TextFileUnicode f(name);
      ASSERT_TRUE(f.OpenOut(mode));
      EXPECT_FALSE(f.OpenOut(mode));
      EXPECT_TRUE(f.WriteLine(u"first"));
      EXPECT_TRUE(f.WriteLine(u"x\u00e9"));
      f.Close();
      EXPECT_FALSE(f.WriteFailed());
    }
    std::string raw = Get(user_ / wstr::ToUtf8(name));
    if (mode == 1) {
      EXPECT_EQ("first\r\nx\xE9\r\n", raw);
    } else {
      ASSERT_GE(raw.size(), 2u);
      EXPECT_EQ("\xFF\xFE", raw.substr(0, 2));
      // The mark takes 2 bytes; the 5 and 2 characters of text plus two line ends of 2 make 11
      // units, or 22 bytes, so 24 in total.
      EXPECT_EQ(2u + 2 * (5 + 2 + 2 + 2), raw.size());
    }
    TextFileUnicode back(name);
    ASSERT_TRUE(back.OpenIn());
    WString a, b;
    ASSERT_TRUE(back.GetLine(a));
    ASSERT_TRUE(back.GetLine(b));
    EXPECT_EQ(u"first", a);
    EXPECT_EQ(u"x\u00e9", b);
  }
  EXPECT_FALSE(std::filesystem::exists(prog_ / "out1.txt"));
}

}  // namespace
