// Tests of the 16-bit text helpers: splitting, wrapping, case, trimming, URL escapes and number grouping.
#include "framework/core/StringUtils.h"

#include <gtest/gtest.h>

#include <climits>
#include <locale>

#include "framework/core/Geometry.h"

namespace {

using Lines = std::vector<WString>;

// Runs table-driven checks of the StringUtils text helpers, looping over rows of input and
// expected output. Tokenize, SplitString and WordWrap append to a list owned by the caller, so
// some tests seed that list to prove earlier entries survive. Wrapping gets its widths from a
// measure function or a font object; Measure10 and FakeFont both count 10 pixels per 16-bit unit,
// so the breaks can be worked out by hand. U8 and Show turn results into UTF-8 to make a failed
// row readable.
std::string U8(const WString& s) { return wstr::ToUtf8(s); }

std::string Show(const Lines& lines) {
  std::string out = "[";
  // The bar goes before every entry but the first. An empty list and a list of one empty string
  // both print as [], so the tests compare the vectors and use this text only in messages.
  for (size_t i = 0; i < lines.size(); ++i) out += (i ? "|" : "") + U8(lines[i]);
  return out + "]";
}

// Every unit 10 pixels wide.
int Measure10(const WString& t) { return static_cast<int>(t.size()) * 10; }

// A font stand-in: TextDim gives a Dimension, 10 pixels per unit.
struct FakeFont {
  // Counts the measurements, so a test can tell that the wrapper really asked the font.
  int calls = 0;
  Dimension TextDim(const WString& t) {
    ++calls;
    return Dimension(Measure10(t), 12);
  }
};

}  // namespace

TEST(StringUtilsTest, Tokenize) {
  // With keep set, a whole run of delimiters between two tokens becomes one entry, as "::" does in
  // ":a::b:", while runs at either end are dropped. With " -" as delimiters, the mixed run "- " in
  // "well- known" also stays in one piece.
  struct Case { WString text, delims; bool keep; Lines want; } cases[] = {
      {u"  a  b ", u" ", false, {u"a", u"b"}},
      {u"  a  b ", u" ", true, {u"a", u"  ", u"b"}},
      {u"", u" ", true, {}},
      {u"   ", u" ", true, {}},
      {u"abc", u" ", true, {u"abc"}},
      {u":a::b:", u":", true, {u"a", u"::", u"b"}},
      {u"well- known", u" -", true, {u"well", u"- ", u"known"}},
      {u"x,y;z", u",;", false, {u"x", u"y", u"z"}},
  };
  for (const auto& c : cases) {
    Lines got;
    StringUtils::Tokenize(c.text, got, c.delims, c.keep);
    EXPECT_EQ(c.want, got) << "'" << U8(c.text) << "' keep " << c.keep << " got " << Show(got);
  }
  Lines kept{u"old"};
  StringUtils::Tokenize(u"n", kept, u" ", false);
  EXPECT_EQ((Lines{u"old", u"n"}), kept) << "the list is appended to";
}

TEST(StringUtilsTest, SplitString) {
  // Unlike Tokenize, SplitString keeps empty pieces, so ",a" gives an empty piece and "a", yet
  // empty text gives no piece at all. With keep set, the separator starts the piece after it:
  // "a,b" becomes "a" and ",b".
  struct Case { WString text, sep; bool keep; int count; Lines want; } cases[] = {
      {u"a,,b", u",", false, 3, {u"a", u"", u"b"}},
      {u",a", u",", false, 2, {u"", u"a"}},
      {u"a,", u",", false, 2, {u"a", u""}},
      {u"ab", u",", false, 1, {u"ab"}},
      {u"", u",", false, 0, {}},
      {u"a,b", u",", true, 2, {u"a", u",b"}},
      {u"one two  three", u" ", true, 4, {u"one", u" two", u" ", u" three"}},
      {u"a::b:::c", u"::", false, 3, {u"a", u"b", u":c"}},  // no overlapping matches
      {u"abc", u"", false, 1, {u"abc"}},                    // empty separator
  };
  for (const auto& c : cases) {
    // The seeded entry shows that pieces are appended and that the returned count covers only the
    // new ones.
    Lines got{u"keep"};
    EXPECT_EQ(c.count, StringUtils::SplitString(c.text, c.sep, got, c.keep)) << U8(c.text);
    Lines want{u"keep"};
    want.insert(want.end(), c.want.begin(), c.want.end());
    EXPECT_EQ(want, got) << "'" << U8(c.text) << "' at '" << U8(c.sep) << "' got " << Show(got);
  }
}

TEST(StringUtilsTest, WordWrap) {
  // A blank stays at the end of a line while it still fits. At width 55, "aa bb " would measure
  // 60, so its last blank is dropped; at width 40, "ab " measures 30 and keeps it. In "well-known
  // fact" at 100, "well-" and "known" together reach exactly 100, so "known " starts a new line.
  struct Case { WString text; int width; Lines want; } cases[] = {
      {u"aa bb cc", 55, {u"aa bb", u"cc"}},
      // A first word wider than the width: an empty line, then its pieces.
      {u"abcdefgh ij", 35, {u"", u"abc", u"def", u"gh ", u"ij"}},
      // A token exactly as wide as the width starts a new line.
      {u"ab cdef", 40, {u"ab ", u"cdef"}},
      {u"well-known fact", 100, {u"well-", u"known ", u"fact"}},
      {u"", 100, {}},
      {u"   ", 100, {}},
      {u"short", 1000, {u"short"}},
      // Narrower than one character: one character a line, and it ends.
      {u"abc de", 5, {u"", u"a", u"b", u"c", u"", u"d", u"e"}},
      {u"abc de", 0, {u"", u"a", u"b", u"c", u"", u"d", u"e"}},
      {u"ab", -20, {u"", u"a", u"b"}},
      // A surrogate pair is never split.
      {u"a\U0001F600b", 15, {u"", u"a", u"\U0001F600", u"b"}},
  };
  for (const auto& c : cases) {
    Lines got;
    StringUtils::WordWrap(c.text, got, c.width, Measure10);
    EXPECT_EQ(c.want, got) << "'" << U8(c.text) << "' width " << c.width << " got " << Show(got);
  }
}

TEST(StringUtilsTest, WordWrapKeepsALastLineThatMeasuresNothing) {
  // Zero-width characters (here U+200B and U+200D) measure 0 pixels.
  auto measure = [](const WString& t) {
    int w = 0;
    for (char16_t c : t) w += (c == 0x200B || c == 0x200D) ? 0 : 10;
    return w;
  };
  // In the second row "ab " measures 30, which already reaches the width, so the blank is dropped
  // and the joiner begins a new line. That line is 0 pixels wide but not empty, so a wrapper that
  // judged by width alone would lose it.
  struct Case { WString text; int width; Lines want; } cases[] = {
      {u"\u200B", 50, {u"\u200B"}},
      {u"ab \u200D", 30, {u"ab", u"\u200D"}},
      {u"ab \u200B\u200D", 100, {u"ab \u200B\u200D"}},
  };
  for (const auto& c : cases) {
    Lines got;
    StringUtils::WordWrap(c.text, got, c.width, measure);
    EXPECT_EQ(c.want, got) << "width " << c.width << " got " << Show(got);
  }
}

TEST(StringUtilsTest, WordWrapLongTextKeepsEveryCharacterAndWidth) {
  const WString text = u"The quick brown fox jumps over the extraordinarily-lazy dog again";
  // The widths 9, 10 and 11 sit just around the width of one character, where a line changes from
  // too narrow to wide enough.
  for (int width : {1, 9, 10, 11, 35, 60, 95, 200}) {
    Lines got;
    StringUtils::WordWrap(text, got, width, Measure10);
    WString joined;
    for (const WString& l : got) {
      joined += l;
      // Only a line of one character may be wider than the width.
      if (l.size() > 1) {
        EXPECT_LE(Measure10(l), width) << U8(l) << " width " << width;
      }
    }
    // Only lone blanks and hyphens at a break are dropped.
    WString expected;
    // Blanks and hyphens are removed from both sides, so the comparison covers the other
    // characters and their order.
    for (WChar ch : text) if (ch != u' ' && ch != u'-') expected += ch;
    WString joinedNoBlanks;
    for (WChar ch : joined) if (ch != u' ' && ch != u'-') joinedNoBlanks += ch;
    EXPECT_EQ(U8(expected), U8(joinedNoBlanks)) << "width " << width;
  }
}

TEST(StringUtilsTest, WordWrapWithFont) {
  FakeFont font;
  Lines got{u"first"};
  StringUtils::WordWrap(u"aa bb cc", got, 55, &font);
  EXPECT_EQ((Lines{u"first", u"aa bb", u"cc"}), got);
  EXPECT_GT(font.calls, 0);
  // The pointer needs its type, because a bare nullptr would not tell the template which font
  // class is meant. A null font adds no lines.
  FakeFont* none = nullptr;
  Lines empty;
  StringUtils::WordWrap(u"aa bb", empty, 55, none);
  EXPECT_TRUE(empty.empty());
}

TEST(StringUtilsTest, CaseAndTrim) {
  WString s = u"abcXYZ 09 \u00e9\u00c9";
  StringUtils::ToUpper(s);
  EXPECT_EQ(U8(u"ABCXYZ 09 \u00e9\u00c9"), U8(s)) << "C locale: only A-Z change";
  StringUtils::ToLower(s);
  EXPECT_EQ(U8(u"abcxyz 09 \u00e9\u00c9"), U8(s));

  struct Case { WString in, out; } trims[] = {
      {u" \tx y \t", u"x y"}, {u" \t \t", u""}, {u"", u""}, {u"x", u"x"},
      {u"\nx\n", u"\nx\n"},  // only blanks and tabs
  };
  for (const auto& c : trims) EXPECT_EQ(U8(c.out), U8(StringUtils::Trim(c.in))) << U8(c.in);
}

TEST(StringUtilsTest, URLEncode) {
  // U+0100 becomes "%100", with three digits, because a unit above 0xFF does not fit in two. A
  // decoder that reads two digits would take that as 0x10 followed by "0", so the round trip in
  // URLDecode stays with 8-bit text.
  struct Case { WString in, out; } cases[] = {
      {u"a~b", u"a%7Eb"}, {u"a b", u"a%20b"}, {u"z", u"z"}, {u"{", u"%7B"},
      {u"\n", u"%0A"}, {u"\u00e9", u"%E9"}, {u"\u0100", u"%100"}, {u"", u""},
      {u"AZaz09-_.'()*", u"AZaz09-_.'()*"},
      {u"\"<>%\\^[]`+$,@:;/!#?=&",
       u"%22%3C%3E%25%5C%5E%5B%5D%60%2B%24%2C%40%3A%3B%2F%21%23%3F%3D%26"},
  };
  for (const auto& c : cases) EXPECT_EQ(U8(c.out), U8(StringUtils::URLEncode(c.in))) << U8(c.in);
  EXPECT_EQ(21u, StringUtils::URLReserved().size());
}

TEST(StringUtilsTest, URLDecode) {
  using namespace std::string_literals;
  // An escape takes the two characters after the percent sign, whatever they are. In "%%41" these
  // are "%" and "4", giving 0 and 4, so the byte 0x04 comes out and "1" follows as plain text.
  // Results with a zero byte use the s suffix, since a plain literal would end there.
  struct Case { std::string in, out; } cases[] = {
      {"a+b%41%3d", "a bA="},
      {"plain", "plain"},
      {"%", "\0"s},            // a trailing "%" is the byte 0
      {"abc%", "abc\0"s},
      {"%4", "@"},             // a short escape: the missing digit counts 0
      {"x%4", "x@"},
      {"%zz", "\0"s},          // non-hexadecimal characters count 0
      {"%%41", "\x04" "1"},
      {"%fF%00", "\xff\0"s},
      {"", ""},
  };
  for (const auto& c : cases) {
    const std::string got = StringUtils::URLDecode(c.in);
    EXPECT_EQ(c.out, got) << "'" << c.in << "' size " << got.size();
  }
  // Round trip of the encoder over 8-bit text.
  const WString text = u"a b&c=d/e?f%g+h~";
  EXPECT_EQ(wstr::Narrow(text), StringUtils::URLDecode(wstr::Narrow(StringUtils::URLEncode(text))));
}

namespace {
// A locale whose thousands separator is a dot.
struct DotSeparator : std::numpunct<wchar_t> {
  // Only the separator is replaced. The standard facet's grouping is empty by default, so the
  // groups of three must come from FormatNum itself.
  wchar_t do_thousands_sep() const override { return L'.'; }
};
}  // namespace

TEST(StringUtilsTest, FormatNum) {
  // INT_MIN is the edge case: its magnitude does not fit in an int, so it cannot simply be negated
  // before formatting.
  struct Case { int n; WString out; } cases[] = {
      {100000, u"100,000"}, {-1005, u"-1,005"}, {999, u"999"}, {1000, u"1,000"},
      {0, u"0"}, {-5, u"-5"}, {1001, u"1,001"}, {1000000, u"1,000,000"},
      {INT_MAX, u"2,147,483,647"}, {INT_MIN, u"-2,147,483,648"},
  };
  const std::locale classic = std::locale::classic();
  for (const auto& c : cases) EXPECT_EQ(U8(c.out), U8(StringUtils::FormatNum(c.n, classic))) << c.n;
  EXPECT_EQ("1,234", U8(StringUtils::FormatNum(1234)));
  // The locale takes ownership of the facet and deletes it, so there is no matching delete here.
  const std::locale dots(classic, new DotSeparator);
  EXPECT_EQ("-12.345.678", U8(StringUtils::FormatNum(-12345678, dots)));
}
