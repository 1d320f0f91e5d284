// Static helpers on 16-bit texts: splitting, word wrapping, case, trimming, URL escapes, number grouping.
#ifndef FRAMEWORK_CORE_STRINGUTILS_H
#define FRAMEWORK_CORE_STRINGUTILS_H

#include <functional>
#include <locale>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "framework/core/WString.h"

// No state; every operation is static, pure and may be called from any
// thread. Lists passed in are appended to, never cleared.
class StringUtils {
 public:
  // Width in pixels of one text (what a font's TextDim gives as width).
  using TextMeasure = std::function<int(const WString&)>;

  // Splits text at any of the delimiter characters; runs of delimiters count
  // as one and no empty token is produced. With keep, each run of delimiters
  // between two tokens is appended as a token of its own (runs at the
  // beginning and end are dropped).
  static void Tokenize(const WString& text, std::vector<WString>& tokens,
                       const WString& delimiters = u" ", bool keep = false);

  // Splits text at every (non-overlapping) occurrence of separator, empty
  // parts included; with keepSeparator every part after the first begins
  // with its separator. A text without the separator is one part; an empty
  // text gives none. An empty separator gives the whole text as one part.
  // Returns the number of parts appended.
  static int SplitString(const WString& text, const WString& separator,
                         std::vector<WString>& parts, bool keepSeparator = false);

  // Breaks text at blanks and hyphens into lines narrower than width pixels
  // (a word wider than the width is cut, at least one character a line), as
  // measured by measure. Always ends, for any width.
  static void WordWrap(const WString& text, std::vector<WString>& lines, int width,
                       const TextMeasure& measure);
  // The same, measured with a font's TextDim (any type whose TextDim(text)
  // returns a Dimension). A null font logs an error and appends nothing.
  template <typename FontT, typename = std::enable_if_t<std::is_class<FontT>::value>>
  static void WordWrap(const WString& text, std::vector<WString>& lines, int width,
                       FontT* font) {
    if (!font) {
      ReportNoFont();
      return;
    }
    WordWrap(text, lines, width, [font](const WString& t) { return font->TextDim(t).width; });
  }

  // Case mapping as in the C locale (A-Z / a-z only), in place.
  static void ToUpper(WString& text);
  static void ToLower(WString& text);
  // The text without leading and trailing blanks and tabs.
  static WString Trim(const WString& text);
  // The same as a view into the text.
  static std::u16string_view TrimView(std::u16string_view text);

  // Every character of the reserved set (" < > % \ ^ [ ] ` + $ , @ : ; / ! # ? = &)
  // or with a code below 33 or above 122 becomes "%" and at least two
  // upper-case hexadecimal digits.
  static WString URLEncode(const WString& text);
  // "+" becomes a blank, "%" and the next two characters one byte (a missing
  // or non-hexadecimal character counts 0; nothing past the end is read).
  static std::string URLDecode(const std::string& text);

  // The number in groups of three digits from the right, joined by the
  // locale's thousands separator (a comma in the classic locale).
  static WString FormatNum(int number, const std::locale& locale = std::locale());

  // The reserved set of URLEncode, in its order.
  static const WString& URLReserved();

 private:
  static void ReportNoFont();
};

#endif  // FRAMEWORK_CORE_STRINGUTILS_H
