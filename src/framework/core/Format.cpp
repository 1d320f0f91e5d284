// The 16-bit printf-style formatter.
#include "framework/core/Format.h"

#include <cstdio>
#include <cstring>

const char16_t kFormatPlaceholder[] = u"(?)";

namespace {

struct Spec {
  bool left = false, plus = false, space = false, alt = false, zero = false;
  int width = -1;
  int precision = -1;
  int size = 0;  // -2 hh, -1 h, 0 none, 1 l, 2 ll/I64
};

void Pad(WString& out, size_t len, const Spec& s, const WString& body) {
  size_t w = s.width > 0 ? static_cast<size_t>(s.width) : 0;
  if (s.left) {
    out += body;
    if (w > len) out.append(w - len, u' ');
  } else {
    if (w > len) out.append(w - len, u' ');
    out += body;
  }
}

void AppendText(WString& out, const Spec& s, const char16_t* w, const char* n) {
  WString body;
  if (w) {
    size_t len = 0;
    while (w[len] && (s.precision < 0 || len < static_cast<size_t>(s.precision))) ++len;
    body.assign(w, len);
  } else if (n) {
    size_t len = 0;
    while (n[len] && (s.precision < 0 || len < static_cast<size_t>(s.precision))) ++len;
    body = wstr::WidenSigned(std::string(n, len));
  } else {
    body = u"(null)";
    if (s.precision >= 0 && body.size() > static_cast<size_t>(s.precision)) body.resize(s.precision);
  }
  Pad(out, body.size(), s, body);
}

// Builds the C format for one numeric conversion and runs snprintf on it.
template <typename T>
void AppendNumber(WString& out, const Spec& s, const char* length, char conv, T value) {
  char fmt[32];
  char* p = fmt;
  *p++ = '%';
  if (s.left) *p++ = '-';
  if (s.plus) *p++ = '+';
  if (s.space) *p++ = ' ';
  if (s.alt) *p++ = '#';
  if (s.zero) *p++ = '0';
  *p++ = '*';
  *p++ = '.';
  *p++ = '*';
  for (const char* l = length; *l; ++l) *p++ = *l;
  *p++ = conv;
  *p = 0;
  int width = s.width > 0 ? s.width : 0;
  if (width > 4096) width = 4096;
  int precision = s.precision > 4096 ? 4096 : s.precision;
  char small[128];
  int n = std::snprintf(small, sizeof small, fmt, width, precision, value);
  if (n < 0) return;
  if (static_cast<size_t>(n) < sizeof small) {
    out += wstr::WidenZero(std::string(small, n));
    return;
  }
  std::string big(static_cast<size_t>(n) + 1, '\0');
  std::snprintf(&big[0], big.size(), fmt, width, precision, value);
  big.resize(n);
  out += wstr::WidenZero(big);
}

bool IsNumber(FormatArg::Kind k) { return k == FormatArg::Kind::Int || k == FormatArg::Kind::UInt; }

// The arguments of one call, taken in order; null once they have run out.
class ArgList {
 public:
  ArgList(const FormatArg* args, size_t count) : args_(args), count_(count) {}
  const FormatArg* Take() { return next_ < count_ ? &args_[next_++] : nullptr; }

 private:
  const FormatArg* args_;
  size_t count_;
  size_t next_ = 0;
};

// --- reading a conversion (flags, width, precision, size); each step returns what follows it -

const char16_t* ReadFlags(const char16_t* f, Spec& s) {
  for (;; ++f) {
    if (*f == u'-') s.left = true;
    else if (*f == u'+') s.plus = true;
    else if (*f == u' ') s.space = true;
    else if (*f == u'#') s.alt = true;
    else if (*f == u'0') s.zero = true;
    else return f;
  }
}

// Digits, or "*" for an argument (a negative one aligns left); at most 4096.
const char16_t* ReadWidth(const char16_t* f, ArgList& args, Spec& s) {
  if (*f == u'*') {
    const FormatArg* a = args.Take();
    if (a && IsNumber(a->kind())) {
      long long w = a->AsInt();
      if (w < 0) {
        s.left = true;
        w = -w;
      }
      s.width = static_cast<int>(w > 4096 ? 4096 : w);
    }
    return f + 1;
  }
  while (*f >= u'0' && *f <= u'9') {
    s.width = (s.width < 0 ? 0 : s.width) * 10 + (*f - u'0');
    if (s.width > 4096) s.width = 4096;
    ++f;
  }
  return f;
}

// "." and digits, or ".*" for an argument (a negative one is none); at most 4096.
const char16_t* ReadPrecision(const char16_t* f, ArgList& args, Spec& s) {
  if (*f != u'.') return f;
  ++f;
  s.precision = 0;
  if (*f == u'*') {
    const FormatArg* a = args.Take();
    long long p = a && IsNumber(a->kind()) ? a->AsInt() : -1;
    s.precision = p < 0 ? -1 : static_cast<int>(p > 4096 ? 4096 : p);
    return f + 1;
  }
  while (*f >= u'0' && *f <= u'9') {
    s.precision = s.precision * 10 + (*f - u'0');
    if (s.precision > 4096) s.precision = 4096;
    ++f;
  }
  return f;
}

// The size letters: h, hh, l, ll, I64, I32, and L, z, j, t.
const char16_t* ReadSize(const char16_t* f, Spec& s) {
  if (*f == u'h') {
    s.size = -1;
    ++f;
    if (*f == u'h') {
      s.size = -2;
      ++f;
    }
  } else if (*f == u'l') {
    s.size = 1;
    ++f;
    if (*f == u'l') {
      s.size = 2;
      ++f;
    }
  } else if (*f == u'I' && f[1] == u'6' && f[2] == u'4') {
    s.size = 2;
    f += 3;
  } else if (*f == u'I' && f[1] == u'3' && f[2] == u'2') {
    s.size = 0;
    f += 3;
  } else if (*f == u'L' || *f == u'z' || *f == u'j' || *f == u't') {
    s.size = *f == u'L' ? 0 : 2;
    ++f;
  }
  return f;
}

// --- the conversions; a missing or mismatched argument prints the placeholder ---------------

// %s and %S alike: the argument's own kind says 16-bit or 8-bit text.
void AppendString(WString& out, const Spec& s, const FormatArg* a) {
  if (!a) {
    out += kFormatPlaceholder;
  } else if (a->kind() == FormatArg::Kind::WText) {
    AppendText(out, s, a->AsWText(), nullptr);
  } else if (a->kind() == FormatArg::Kind::NText) {
    if (a->AsNText()) AppendText(out, s, nullptr, a->AsNText());
    else AppendText(out, s, nullptr, nullptr);
  } else if (a->kind() == FormatArg::Kind::Pointer && !a->AsPointer()) {
    AppendText(out, s, nullptr, nullptr);
  } else {
    out += kFormatPlaceholder;
  }
}

void AppendChar(WString& out, const Spec& s, const FormatArg* a) {
  if (!a || !IsNumber(a->kind())) {
    out += kFormatPlaceholder;
    return;
  }
  WString body(1, static_cast<char16_t>(a->AsUInt() & 0xFFFF));
  Pad(out, 1, s, body);
}

// d i u x X o: the value cut to the size letters' width (none: 32 bits).
void AppendInteger(WString& out, const Spec& s, char16_t conv, const FormatArg* a) {
  if (!a || !IsNumber(a->kind())) {
    out += kFormatPlaceholder;
    return;
  }
  const bool is_signed = conv == u'd' || conv == u'i';
  const char c = static_cast<char>(conv);
  if (s.size == 2) {
    if (is_signed) AppendNumber(out, s, "ll", c, a->AsInt());
    else AppendNumber(out, s, "ll", c, a->AsUInt());
  } else if (s.size == -1) {
    if (is_signed) AppendNumber(out, s, "", c, static_cast<int>(static_cast<short>(a->AsInt())));
    else AppendNumber(out, s, "", c, static_cast<unsigned>(static_cast<unsigned short>(a->AsUInt())));
  } else if (s.size == -2) {
    if (is_signed) AppendNumber(out, s, "", c, static_cast<int>(static_cast<signed char>(a->AsInt())));
    else AppendNumber(out, s, "", c, static_cast<unsigned>(static_cast<unsigned char>(a->AsUInt())));
  } else {
    if (is_signed) AppendNumber(out, s, "", c, static_cast<int>(static_cast<int32_t>(a->AsInt())));
    else AppendNumber(out, s, "", c, static_cast<unsigned>(static_cast<uint32_t>(a->AsUInt())));
  }
}

// f F g G e E a A: a floating-point argument only.
void AppendFloat(WString& out, const Spec& s, char16_t conv, const FormatArg* a) {
  if (!a || a->kind() != FormatArg::Kind::Double) {
    out += kFormatPlaceholder;
    return;
  }
  AppendNumber(out, s, "", static_cast<char>(conv), a->AsDouble());
}

// Upper-case hex digits, all of the pointer's.
void AppendPointer(WString& out, const Spec& s, const FormatArg* a) {
  if (!a || a->kind() != FormatArg::Kind::Pointer) {
    out += kFormatPlaceholder;
    return;
  }
  Spec ps = s;
  ps.zero = false;
  ps.alt = false;
  ps.precision = static_cast<int>(sizeof(void*) * 2);
  AppendNumber(out, ps, "ll", 'X',
               static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(a->AsPointer())));
}

// One conversion with its argument; false for a letter that is none.
bool AppendConversion(WString& out, const Spec& s, char16_t conv, ArgList& args) {
  switch (conv) {
    case u's':
    case u'S': AppendString(out, s, args.Take()); return true;
    case u'c':
    case u'C': AppendChar(out, s, args.Take()); return true;
    case u'd':
    case u'i':
    case u'u':
    case u'x':
    case u'X':
    case u'o': AppendInteger(out, s, conv, args.Take()); return true;
    case u'f':
    case u'F':
    case u'g':
    case u'G':
    case u'e':
    case u'E':
    case u'a':
    case u'A': AppendFloat(out, s, conv, args.Take()); return true;
    case u'p': AppendPointer(out, s, args.Take()); return true;
    case u'n': args.Take(); return true;  // never writes through a pointer
    default: return false;
  }
}

}  // namespace

WString FormatArgs(const WString& fmt, const FormatArg* args, size_t count) {
  return FormatArgs(fmt.c_str(), args, count);
}

WString FormatArgs(const char16_t* fmt, const FormatArg* args, size_t count) {
  WString out;
  if (!fmt) return out;
  ArgList list(args, count);
  for (const char16_t* f = fmt; *f; ++f) {
    if (*f != u'%') {
      out.push_back(*f);
      continue;
    }
    const char16_t* start = f;
    ++f;
    if (*f == u'%') {
      out.push_back(u'%');
      continue;
    }
    Spec s;
    f = ReadFlags(f, s);
    f = ReadWidth(f, list, s);
    f = ReadPrecision(f, list, s);
    f = ReadSize(f, s);
    if (!*f) {
      // A format that ends inside a conversion prints what it had.
      out.append(start);
      break;
    }
    // An unknown conversion is printed as written.
    if (!AppendConversion(out, s, *f, list)) out.append(start, f + 1);
  }
  return out;
}
