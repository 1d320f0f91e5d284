// The value type of configuration values: conversions between its text and numbers.
#include "framework/core/MultiType.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <locale>
#include <sstream>
#include <string>

double MultiType::ToDouble() const {
  // atof in the C locale, without depending on the process locale: white
  // space, an optional sign, then the longest decimal or hexadecimal number,
  // "inf"/"infinity" or "nan".
  if (text_.empty()) return 0.0;
  // The low bytes, in a buffer on the stack unless the text is long.
  char local[128];
  std::string heap;
  const char* p = local;
  if (text_.size() <= sizeof local) {
    for (size_t i = 0; i < text_.size(); ++i) local[i] = static_cast<char>(text_[i] & 0xFF);
  } else {
    heap = wstr::Narrow(text_);
    p = heap.data();
  }
  const char* end = p + text_.size();
  while (p < end && (*p == ' ' || (*p >= '\t' && *p <= '\r'))) ++p;
  bool negative = false;
  if (p < end && (*p == '+' || *p == '-')) {
    negative = *p == '-';
    ++p;
  }
  double value = 0.0;
  if (end - p >= 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
    // "0x" followed by no hexadecimal digit reads as the 0 before the x.
    std::from_chars(p + 2, end, value, std::chars_format::hex);
  } else if (p < end && (*p == '-' || *p == '+')) {
    // A second sign is no number.
  } else {
    std::from_chars(p, end, value, std::chars_format::general);
  }
  return negative ? -value : value;
}

int MultiType::ToInt() const {
  const double d = ToDouble();
  if (std::isnan(d)) return 0;
  if (d >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (d <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(d);
}

WString MultiType::NumberText(double number) {
  std::ostringstream out;
  out.imbue(std::locale::classic());
  out << number;
  return wstr::WidenZero(out.str());
}
