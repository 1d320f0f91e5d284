// The printf-style formatter for 16-bit formats: "%s" takes 16-bit text, "%S" 8-bit text.
#ifndef FRAMEWORK_CORE_FORMAT_H
#define FRAMEWORK_CORE_FORMAT_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>

#include "framework/core/WString.h"

// One argument of a format call, captured with its kind so that a format from
// a data file can never read an argument as something it is not. Text
// arguments are borrowed: the FormatArg lives only for the call.
class FormatArg {
 public:
  enum class Kind { None, Int, UInt, Double, WText, NText, Pointer };

  FormatArg() = default;
  FormatArg(bool v) : kind_(Kind::Int), i_(v ? 1 : 0) {}
  FormatArg(char v) : kind_(Kind::Int), i_(static_cast<signed char>(v)) {}
  FormatArg(signed char v) : kind_(Kind::Int), i_(v) {}
  FormatArg(unsigned char v) : kind_(Kind::UInt), u_(v) {}
  FormatArg(char16_t v) : kind_(Kind::UInt), u_(v) {}
  FormatArg(short v) : kind_(Kind::Int), i_(v) {}
  FormatArg(unsigned short v) : kind_(Kind::UInt), u_(v) {}
  FormatArg(int v) : kind_(Kind::Int), i_(v) {}
  FormatArg(unsigned v) : kind_(Kind::UInt), u_(v) {}
  FormatArg(long v) : kind_(Kind::Int), i_(v) {}
  FormatArg(unsigned long v) : kind_(Kind::UInt), u_(v) {}
  FormatArg(long long v) : kind_(Kind::Int), i_(v) {}
  FormatArg(unsigned long long v) : kind_(Kind::UInt), u_(v) {}
  FormatArg(float v) : kind_(Kind::Double), d_(v) {}
  FormatArg(double v) : kind_(Kind::Double), d_(v) {}
  FormatArg(const char16_t* v) : kind_(Kind::WText), w_(v) {}
  FormatArg(char16_t* v) : kind_(Kind::WText), w_(v) {}
  FormatArg(const WString& v) : kind_(Kind::WText), w_(v.c_str()) {}
  FormatArg(const char* v) : kind_(Kind::NText), n_(v) {}
  FormatArg(char* v) : kind_(Kind::NText), n_(v) {}
  FormatArg(const std::string& v) : kind_(Kind::NText), n_(v.c_str()) {}
  FormatArg(std::nullptr_t) : kind_(Kind::Pointer), p_(nullptr) {}
  template <typename T, typename = std::enable_if_t<std::is_enum<T>::value>>
  FormatArg(T v) : kind_(Kind::Int), i_(static_cast<long long>(v)) {}
  template <typename T>
  FormatArg(T* v) : kind_(Kind::Pointer), p_(static_cast<const void*>(v)) {}

  Kind kind() const { return kind_; }
  long long AsInt() const { return kind_ == Kind::UInt ? static_cast<long long>(u_) : i_; }
  unsigned long long AsUInt() const {
    return kind_ == Kind::Int ? static_cast<unsigned long long>(i_) : u_;
  }
  double AsDouble() const { return d_; }
  const char16_t* AsWText() const { return w_; }
  const char* AsNText() const { return n_; }
  const void* AsPointer() const { return p_; }

 private:
  Kind kind_ = Kind::None;
  union {
    long long i_;
    unsigned long long u_;
    double d_;
    const char16_t* w_;
    const char* n_;
    const void* p_;
  };
};

// What a conversion prints when its argument is missing or of the wrong kind.
extern const char16_t kFormatPlaceholder[];

// Formats fmt with count arguments. Conversions: %s (16-bit text; 8-bit text
// is accepted too), %S (8-bit text; 16-bit accepted too), %d %i %u %x %X %o %c
// %f %F %g %G %e %E %p %%, flags "-+ #0", width and precision (also "*"),
// size letters h, l, ll, I64, I32. Int size follows the system's model: int
// and long are 32 bits unless ll or I64 is given. Never fails: a missing or
// mismatched argument prints kFormatPlaceholder. Any thread may call.
WString FormatArgs(const char16_t* fmt, const FormatArg* args, size_t count);
WString FormatArgs(const WString& fmt, const FormatArg* args, size_t count);

template <typename... A>
WString Format(const WString& fmt, const A&... a) {
  const FormatArg list[] = {FormatArg(a)..., FormatArg()};
  return FormatArgs(fmt, list, sizeof...(A));
}

template <typename... A>
WString Format(const char16_t* fmt, const A&... a) {
  const FormatArg list[] = {FormatArg(a)..., FormatArg()};
  return FormatArgs(fmt, list, sizeof...(A));
}

#endif  // FRAMEWORK_CORE_FORMAT_H
