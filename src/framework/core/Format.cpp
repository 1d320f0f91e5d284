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

}  // namespace

WString FormatArgs(const WString& fmt, const FormatArg* args, size_t count) {
  return FormatArgs(fmt.c_str(), args, count);
}

WString FormatArgs(const char16_t* fmt, const FormatArg* args, size_t count) {
  WString out;
  if (!fmt) return out;
  size_t next = 0;
  auto take = [&]() -> const FormatArg* { return next < count ? &args[next++] : nullptr; };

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
    for (;; ++f) {
      if (*f == u'-') s.left = true;
      else if (*f == u'+') s.plus = true;
      else if (*f == u' ') s.space = true;
      else if (*f == u'#') s.alt = true;
      else if (*f == u'0') s.zero = true;
      else break;
    }
    if (*f == u'*') {
      const FormatArg* a = take();
      if (a && IsNumber(a->kind())) {
        long long w = a->AsInt();
        if (w < 0) {
          s.left = true;
          w = -w;
        }
        s.width = static_cast<int>(w > 4096 ? 4096 : w);
      }
      ++f;
    } else {
      while (*f >= u'0' && *f <= u'9') {
        s.width = (s.width < 0 ? 0 : s.width) * 10 + (*f - u'0');
        if (s.width > 4096) s.width = 4096;
        ++f;
      }
    }
    if (*f == u'.') {
      ++f;
      s.precision = 0;
      if (*f == u'*') {
        const FormatArg* a = take();
        long long p = a && IsNumber(a->kind()) ? a->AsInt() : -1;
        s.precision = p < 0 ? -1 : static_cast<int>(p > 4096 ? 4096 : p);
        ++f;
      } else {
        while (*f >= u'0' && *f <= u'9') {
          s.precision = s.precision * 10 + (*f - u'0');
          if (s.precision > 4096) s.precision = 4096;
          ++f;
        }
      }
    }
    // Size letters.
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
    const char16_t conv = *f;
    if (!conv) {
      // A format that ends inside a conversion prints what it had.
      out.append(start);
      break;
    }
    switch (conv) {
      case u's':
      case u'S': {
        const FormatArg* a = take();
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
        break;
      }
      case u'c':
      case u'C': {
        const FormatArg* a = take();
        if (!a || !IsNumber(a->kind())) {
          out += kFormatPlaceholder;
        } else {
          WString body(1, static_cast<char16_t>(a->AsUInt() & 0xFFFF));
          Pad(out, 1, s, body);
        }
        break;
      }
      case u'd':
      case u'i':
      case u'u':
      case u'x':
      case u'X':
      case u'o': {
        const FormatArg* a = take();
        if (!a || !IsNumber(a->kind())) {
          out += kFormatPlaceholder;
          break;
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
        break;
      }
      case u'f':
      case u'F':
      case u'g':
      case u'G':
      case u'e':
      case u'E':
      case u'a':
      case u'A': {
        const FormatArg* a = take();
        if (!a || a->kind() != FormatArg::Kind::Double) {
          out += kFormatPlaceholder;
          break;
        }
        AppendNumber(out, s, "", static_cast<char>(conv), a->AsDouble());
        break;
      }
      case u'p': {
        const FormatArg* a = take();
        if (!a || a->kind() != FormatArg::Kind::Pointer) {
          out += kFormatPlaceholder;
          break;
        }
        Spec ps = s;
        ps.zero = false;
        ps.alt = false;
        ps.precision = static_cast<int>(sizeof(void*) * 2);
        AppendNumber(out, ps, "ll", 'X',
                     static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(a->AsPointer())));
        break;
      }
      case u'n': {
        take();  // never writes through a pointer
        break;
      }
      default:
        // Unknown conversion: printed as written.
        out.append(start, f + 1);
        break;
    }
  }
  return out;
}
