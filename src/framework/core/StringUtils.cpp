// Static helpers on 16-bit texts: splitting, word wrapping, case, trimming, URL escapes, number grouping.
#include "framework/core/StringUtils.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "framework/core/Debug.h"
#include "framework/core/Format.h"

namespace {

bool IsIn(WChar c, const WString& set) { return set.find(c) != WString::npos; }

bool IsHighSurrogate(WChar c) { return c >= 0xD800 && c <= 0xDBFF; }

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return 0;
}

}  // namespace

const WString& StringUtils::URLReserved() {
  static const WString reserved = u"\"<>%\\^[]`+$,@:;/!#?=&";
  return reserved;
}

void StringUtils::Tokenize(const WString& text, std::vector<WString>& tokens,
                           const WString& delimiters, bool keep) {
  size_t start = text.find_first_not_of(delimiters);
  while (start != WString::npos) {
    const size_t end = text.find_first_of(delimiters, start);
    if (end == WString::npos) {
      tokens.push_back(text.substr(start));
      return;
    }
    tokens.push_back(text.substr(start, end - start));
    start = text.find_first_not_of(delimiters, end);
    if (keep && start != WString::npos) tokens.push_back(text.substr(end, start - end));
  }
}

int StringUtils::SplitString(const WString& text, const WString& separator,
                             std::vector<WString>& parts, bool keepSeparator) {
  if (text.empty()) return 0;
  if (separator.empty()) {
    // Every position would match an empty separator; the text is one part.
    parts.push_back(text);
    return 1;
  }
  int count = 0;
  size_t partStart = 0;
  size_t found = text.find(separator);
  while (found != WString::npos) {
    parts.push_back(text.substr(partStart, found - partStart));
    ++count;
    partStart = keepSeparator ? found : found + separator.size();
    found = text.find(separator, found + separator.size());
  }
  parts.push_back(text.substr(partStart));
  return count + 1;
}

void StringUtils::WordWrap(const WString& text, std::vector<WString>& lines, int width,
                           const TextMeasure& measure) {
  if (!measure) {
    ReportNoFont();
    return;
  }
  std::vector<WString> tokens;
  Tokenize(text, tokens, u" -", true);

  WString line;
  int lineWidth = 0;
  size_t i = 0;
  WString token;
  bool haveRest = false;  // token holds the rest of a cut word
  while (haveRest || i < tokens.size()) {
    if (!haveRest) token = tokens[i++];
    haveRest = false;
    const int tokenWidth = measure(token);
    if (static_cast<long long>(lineWidth) + tokenWidth < width) {
      line += token;
      lineWidth += tokenWidth;
      continue;
    }
    lines.push_back(line);
    if (token == u" " || token == u"-") {
      line.clear();
      lineWidth = 0;
    } else if (tokenWidth > width) {
      // Longest beginning not wider than the width. At least one character
      // (a surrogate pair kept whole) goes on the line even when the width is
      // narrower than it, so the rest always shrinks and the wrap ends.
      size_t len = token.size();
      while (len > 1) {
        --len;
        if (IsHighSurrogate(token[len - 1]) && len > 1) --len;
        if (measure(token.substr(0, len)) <= width) break;
      }
      if (len == 1 && IsHighSurrogate(token[0]) && token.size() > 1) len = 2;
      line = token.substr(0, len);
      // The next token starts a new line; at least 1 so the piece counts as
      // a line at the end even for a width of 0 or below.
      lineWidth = std::max(width, 1);
      if (len < token.size()) {
        token = token.substr(len);
        haveRest = true;
      }
    } else {
      line = token;
      lineWidth = tokenWidth;
    }
  }
  // A last line of characters that measure 0 pixels is still a line.
  if (lineWidth > 0 || !line.empty()) lines.push_back(line);
}

void StringUtils::ToUpper(WString& text) {
  for (WChar& c : text) {
    if (c >= u'a' && c <= u'z') c = static_cast<WChar>(c - u'a' + u'A');
  }
}

void StringUtils::ToLower(WString& text) {
  for (WChar& c : text) {
    if (c >= u'A' && c <= u'Z') c = static_cast<WChar>(c - u'A' + u'a');
  }
}

WString StringUtils::Trim(const WString& text) { return WString(TrimView(text)); }

std::u16string_view StringUtils::TrimView(std::u16string_view text) {
  const size_t first = text.find_first_not_of(u" \t");
  if (first == std::u16string_view::npos) return std::u16string_view();
  const size_t last = text.find_last_not_of(u" \t");
  return text.substr(first, last - first + 1);
}

WString StringUtils::URLEncode(const WString& text) {
  if (text.empty()) return text;
  const WString& reserved = URLReserved();
  WString out;
  out.reserve(text.size());
  for (WChar c : text) {
    if (c < 33 || c > 122 || IsIn(c, reserved)) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "%%%02X", static_cast<unsigned>(c));
      out += wstr::WidenZero(buf);
    } else {
      out += c;
    }
  }
  return out;
}

std::string StringUtils::URLDecode(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  const size_t n = text.size();
  for (size_t i = 0; i < n; ++i) {
    const char c = text[i];
    if (c == '+') {
      out += ' ';
    } else if (c == '%') {
      // A digit missing at the end counts 0 and is not read.
      const int h1 = i + 1 < n ? HexValue(text[i + 1]) : 0;
      const int h2 = i + 2 < n ? HexValue(text[i + 2]) : 0;
      out += static_cast<char>(16 * h1 + h2);
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}

WString StringUtils::FormatNum(int number, const std::locale& locale) {
  if (number == 0) return u"0";
  // The separator comes from the locale's wide numeric punctuation; the
  // standard library has that facet only for the platform's wide character
  // type, whose one character is kept as a 16-bit unit.
  WChar sep = u',';
  if (std::has_facet<std::numpunct<wchar_t>>(locale)) {
    const auto wide = std::use_facet<std::numpunct<wchar_t>>(locale).thousands_sep();
    if (static_cast<uint32_t>(wide) <= 0xFFFF) sep = static_cast<WChar>(wide);
  }
  // 64-bit magnitude: the smallest 32-bit number has no 32-bit magnitude.
  unsigned long long magnitude =
      number < 0 ? static_cast<unsigned long long>(-static_cast<long long>(number))
                 : static_cast<unsigned long long>(number);
  std::vector<unsigned> groups;
  while (magnitude > 0) {
    groups.push_back(static_cast<unsigned>(magnitude % 1000));
    magnitude /= 1000;
  }
  WString out = number < 0 ? u"-" : u"";
  out += Format(u"%d", groups.back());
  for (size_t g = groups.size() - 1; g-- > 0;) {
    out += sep;
    out += Format(u"%03d", groups[g]);
  }
  return out;
}

void StringUtils::ReportNoFont() {
  Debug log(u"StringUtils");
  log.DebugVar2(LogError, u"WordWrap: no font to measure with - no lines");
}
