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
  const std::string s = wstr::Narrow(text_);
  const char* p = s.c_str();
  const char* end = p + s.size();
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
