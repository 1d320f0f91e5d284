// The line cipher of enciphered configuration files.
#include "framework/core/ConfigCipher.h"

#include <array>
#include <cstdint>

namespace configcipher {

int Shift(int column, int lineNumber) {
  if (column < 0) column = 0;
  if (lineNumber < 0) lineNumber = 0;
  return column % kColumnPeriod + lineNumber % kLinePeriod + kBaseOffset;
}

namespace {

// Codes that may not stand in an enciphered line: they would end or break
// the line, or (the blank) be read as part of an escape.
bool MustEscape(int shifted) {
  return shifted == 0 || (shifted >= 8 && shifted <= 13) || shifted == 26 || shifted == 32 ||
         shifted >= 256;
}

}  // namespace

WString EncryptLine(const WString& line, int lineNumber) {
  WString out;
  out.reserve(line.size() + line.size() / 8 + 4);
  for (char16_t c : line) {
    int shifted = static_cast<int>(c) + Shift(static_cast<int>(out.size()), lineNumber);
    if (MustEscape(shifted)) {
      out.push_back(u' ');
      out.push_back(u' ');
      out.push_back(c);
    } else {
      out.push_back(static_cast<char16_t>(shifted));
    }
  }
  return out;
}

WString DecryptLine(const WString& line, int lineNumber) {
  WString out;
  DecryptLine(line, lineNumber, &out);
  return out;
}

namespace {

// A line without a blank holds no escape: each unit loses the shift of its
// column. In blocks of kBlock columns (a multiple of the column period), so
// that the shifts come from a table and the loop has no branch.
constexpr size_t kBlock = kColumnPeriod * 8;

constexpr std::array<uint16_t, kBlock> ColumnShifts() {
  std::array<uint16_t, kBlock> shifts{};
  for (size_t i = 0; i < kBlock; ++i) shifts[i] = static_cast<uint16_t>(i % kColumnPeriod);
  return shifts;
}
constexpr std::array<uint16_t, kBlock> kColumnShifts = ColumnShifts();

bool DecryptWithoutEscapes(const char16_t* from, size_t n, int lineShift, char16_t* to) {
  const uint16_t base = static_cast<uint16_t>(lineShift);
  // 16-bit flags throughout, so that the loop runs on 16-bit lanes.
  uint16_t bad = 0;
  for (size_t start = 0; start < n; start += kBlock) {
    const size_t count = n - start < kBlock ? n - start : kBlock;
    for (size_t i = 0; i < count; ++i) {
      const uint16_t code = from[start + i];
      const uint16_t shift = static_cast<uint16_t>(kColumnShifts[i] + base);
      // What MustEscape names (0 is below every shift; no blank is here),
      // and a code below its shift.
      bad |= static_cast<uint16_t>(code < shift) | static_cast<uint16_t>(code >= 256) |
             static_cast<uint16_t>(static_cast<uint16_t>(code - 8) <= 5) |
             static_cast<uint16_t>(code == 26);
      to[start + i] = static_cast<char16_t>(code - shift);
    }
  }
  return bad == 0;
}

}  // namespace

bool DecryptLine(const WString& line, int lineNumber, WString* out) {
  const size_t n = line.size();
  bool wellFormed = true;
  out->resize(n);
  char16_t* to = &(*out)[0];
  size_t length = 0;
  // The shift of column col is col % kColumnPeriod + a per-line part.
  const int lineShift = (lineNumber < 0 ? 0 : lineNumber % kLinePeriod) + kBaseOffset;
  uint16_t blanks = 0;
  for (char16_t c : line) blanks |= static_cast<uint16_t>(c == u' ');
  if (blanks == 0) return DecryptWithoutEscapes(line.data(), n, lineShift, to);
  int columnShift = 0;
  for (size_t col = 0; col < n; ++col) {
    if (line[col] == u' ' && col + 1 < n && line[col + 1] == u' ') {
      col += 2;  // the escape: the character behind it stays as it is
      if (col < n) {
        to[length++] = line[col];
      } else {
        wellFormed = false;
      }
      columnShift = static_cast<int>((col + 1) % kColumnPeriod);
      continue;
    }
    const int code = static_cast<int>(line[col]);
    const int shift = columnShift + lineShift;
    if (code < shift || MustEscape(code)) wellFormed = false;
    to[length++] = static_cast<char16_t>(code - shift);
    if (++columnShift == kColumnPeriod) columnShift = 0;
  }
  out->resize(length);
  return wellFormed;
}

}  // namespace configcipher
