// The value type of configuration values: 16-bit text that converts to and from a number on demand.
#ifndef FRAMEWORK_CORE_MULTITYPE_H
#define FRAMEWORK_CORE_MULTITYPE_H

#include <utility>

#include "framework/core/WString.h"

// One text; numbers are held in their text form. Copied by value, owns only
// its text; not shared between threads.
class MultiType {
 public:
  MultiType() = default;
  MultiType(const WString& text) : text_(text) {}
  MultiType(WString&& text) : text_(std::move(text)) {}
  // A null pointer gives the empty text.
  MultiType(const char16_t* text) : text_(text ? text : u"") {}
  // The text a stream writes for the number by default: six significant
  // digits, the shorter of fixed and exponent form (0.5 -> "0.5", 3.0 -> "3").
  MultiType(double number) : text_(NumberText(number)) {}
  MultiType(const MultiType&) = default;
  MultiType& operator=(const MultiType&) = default;
  MultiType& operator=(const WString& text) { text_ = text; return *this; }
  MultiType& operator=(const char16_t* text) { text_ = text ? text : u""; return *this; }
  MultiType& operator=(double number) { text_ = NumberText(number); return *this; }

  // A copy of the text. To assign to an existing WString use GetText():
  // "s = m" is ambiguous with the number conversion (WString has an
  // assignment from a single character).
  operator WString() const { return text_; }
  const WString& GetText() const { return text_; }

  // The text narrowed (low byte of each unit) and read as atof reads it in
  // the C locale: leading white space skipped, the longest leading number
  // read; 0 when there is none.
  operator double() const { return ToDouble(); }
  double ToDouble() const;
  // The number truncated toward zero, saturated at the int limits (NaN 0).
  // Prefer it to an implicit double-to-int conversion, which is undefined
  // for numbers out of the int range.
  int ToInt() const;
  // The number is not 0.
  bool ToBool() const { return ToDouble() != 0.0; }

  // The default stream form of a double as used by the number constructor.
  static WString NumberText(double number);

 private:
  WString text_;
};

#endif  // FRAMEWORK_CORE_MULTITYPE_H
