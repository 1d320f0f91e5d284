// Fuzz target of the string helpers (splitting, word wrapping, case, trimming, URL escapes, number grouping) and the formatter.
#include <cstdint>
#include <locale>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "framework/core/Format.h"
#include "framework/core/StringUtils.h"

namespace {

// Keeps the order of the remaining characters, so two results compare equal only if the texts
// differ in nothing but the listed characters.
WString Without(const WString& text, const WString& chars) {
  WString out;
  for (char16_t c : text) {
    if (chars.find(c) == WString::npos) out.push_back(c);
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::SetUp("strings");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  // The order of these reads decides which input bytes feed which value; moving one changes what a
  // saved input exercises.
  const WString delimiters = fuzz::ConsumeText(in, 4);
  const WString separator = fuzz::ConsumeText(in, 4);
  // The range reaches below 1 so that WordWrap also meets zero and negative widths.
  const int width = in.ConsumeIntegralInRange(-5, 200);
  const int charWidth = in.ConsumeIntegralInRange(0, 12);
  const int number = in.ConsumeIntegral<int>();
  const WString format = fuzz::ConsumeText(in, 64);
  const WString text = fuzz::ConsumeText(in, 512);

  std::vector<WString> tokens;
  StringUtils::Tokenize(text, tokens, delimiters.empty() ? WString(u" ") : delimiters, true);
  for (const WString& t : tokens) fuzz::Check(!t.empty(), "Tokenize gives no empty token");

  std::vector<WString> parts;
  const int n = StringUtils::SplitString(text, separator, parts);
  fuzz::Check(n == static_cast<int>(parts.size()), "SplitString counts its parts");
  if (!text.empty() && !separator.empty()) {
    WString joined;
    // Empty parts count here: "a,,b" split at "," must give "a", "" and "b", since dropping the
    // middle one would join to "a,b".
    for (size_t i = 0; i < parts.size(); ++i) joined += (i ? separator : WString()) + parts[i];
    fuzz::Check(joined == text, "the parts joined by the separator give the text");
  }
  std::vector<WString> kept;
  StringUtils::SplitString(text, separator, kept, true);
  WString whole;
  for (const WString& p : kept) whole += p;
  // Unlike the check above, this one has no guard, so it must hold for an empty text or separator
  // too.
  fuzz::Check(whole == text, "parts that keep their separator give the text");

  // Characters of width 0 (the digits) and of charWidth; a wrap only drops
  // the single blanks and hyphens it breaks at.
  std::vector<WString> lines;
  StringUtils::WordWrap(text, lines, width, [charWidth](const WString& t) {
    int w = 0;
    // With a charWidth of 7, "a1b" measures 14; with 0 every text measures 0, whatever its length.
    for (char16_t c : t) w += (c >= u'0' && c <= u'9') ? 0 : charWidth;
    return w;
  });
  WString wrapped;
  for (const WString& l : lines) wrapped += l;
  // Both sides lose their blanks and hyphens, as "ab cd" may come back as "ab" and "cd". Any other
  // lost, added or reordered character fails.
  fuzz::Check(Without(wrapped, u" -") == Without(text, u" -"),
              "WordWrap keeps every character but the blanks and hyphens it breaks at");

  WString upper = text, lower = text;
  StringUtils::ToUpper(upper);
  StringUtils::ToLower(lower);
  fuzz::Check(upper.size() == text.size() && lower.size() == text.size(), "case keeps the length");
  StringUtils::Trim(text);

  const WString encoded = StringUtils::URLEncode(text);
  bool narrow = true;
  // One unit above 0xFF rules out the round trip for the whole text, because it does not fit a
  // single byte.
  for (char16_t c : text) narrow = narrow && c <= 0xFF;
  if (narrow) {
    fuzz::Check(StringUtils::URLDecode(wstr::Narrow(encoded)) == wstr::Narrow(text),
                "URLDecode undoes URLEncode for 8-bit text");
  }
  StringUtils::URLDecode(wstr::Narrow(text));

  const WString grouped = StringUtils::FormatNum(number, std::locale::classic());
  // INT32_MIN is still formatted above; only the comparison leaves it out, being the one value
  // whose negation overflows an int.
  if (number != INT32_MIN) {
    fuzz::Check(wstr::ToUtf8(Without(grouped, u",")) == std::to_string(number),
                "FormatNum only adds separators");
  }

  // A format from a data file with arguments of every kind, too few ones
  // included.
  Format(format);
  Format(format, number);
  Format(format, text, number, 2.5, "narrow", static_cast<const void*>(data));
  // In fixed notation -1.0e300 has 301 digits before the point, which tries long output.
  Format(format, -1.0e300, static_cast<unsigned>(number), u'x', text.c_str());
  return 0;
}
