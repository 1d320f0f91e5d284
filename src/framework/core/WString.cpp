// Conversions between the 16-bit text type and 8-bit text.
#include "framework/core/WString.h"

namespace wstr {

std::string Narrow(const WString& text) {
  std::string out;
  out.reserve(text.size());
  // Lossy above 0xFF: U+20AC becomes the byte 0xAC.
  for (char16_t c : text) out.push_back(static_cast<char>(c & 0xFF));
  return out;
}

WString WidenSigned(const std::string& bytes) {
  WString out;
  out.reserve(bytes.size());
  for (char c : bytes) {
    // The signed char step fixes the sign whatever the platform's plain char is: 0xE9 is -23,
    // which gives 0xFFE9.
    out.push_back(static_cast<char16_t>(static_cast<int16_t>(static_cast<signed char>(c))));
  }
  return out;
}

WString WidenZero(const std::string& bytes) {
  WString out;
  out.reserve(bytes.size());
  // Without the unsigned char step, a platform with signed char would turn 0xE9 into 0xFFE9
  // instead of 0x00E9.
  for (char c : bytes) out.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
  return out;
}

// Appends one code point as one to four bytes; U+20AC gives E2 82 AC. It checks nothing itself:
// ToUtf8 has already replaced lone surrogates, and a joined pair cannot exceed 0x10FFFF.
static void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

std::string ToUtf8(const WString& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      // Each half carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      // A surrogate without its partner, including a high one at the end of the text.
      c = 0xFFFD;
    }
    AppendUtf8(out, c);
  }
  return out;
}

WString FromUtf8(const std::string& text) {
  WString out;
  out.reserve(text.size());
  size_t i = 0;
  const size_t n = text.size();
  while (i < n) {
    unsigned char b = static_cast<unsigned char>(text[i]);
    char32_t cp = 0xFFFD;
    size_t len = 1;
    if (b < 0x80) {
      cp = b;
    } else if ((b & 0xE0) == 0xC0) {
      len = 2;
      cp = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
      len = 3;
      cp = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
      len = 4;
      cp = b & 0x07;
    } else {
      len = 0;  // stray continuation or invalid lead byte
    }
    if (len > 1) {
      // A sequence cut off by the end of the text fails here, before any byte past the end is
      // read.
      bool ok = i + len <= n;
      for (size_t k = 1; ok && k < len; ++k) {
        unsigned char cb = static_cast<unsigned char>(text[i + k]);
        if ((cb & 0xC0) != 0x80) ok = false;
        else cp = (cp << 6) | (cb & 0x3F);
      }
      // Smallest code point each length may encode, indexed by len. It rejects overlong forms: C0
      // 80 decodes to 0, below 0x80.
      static const char32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
      if (!ok || cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        cp = 0xFFFD;
        // Only the lead byte is consumed, so the bytes after it are decoded afresh: E2 41 gives
        // U+FFFD and then 'A'.
        len = 1;
      }
    } else if (len == 0) {
      len = 1;
    }
    i += len;
    if (cp >= 0x10000) {
      // The reverse of the join in ToUtf8: 0x1F600 leaves 0xF600, which splits into D83D and DE00.
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
  }
  return out;
}

}  // namespace wstr
