// The system's 16-bit text type and the conversions at its borders.
#ifndef FRAMEWORK_CORE_WSTRING_H
#define FRAMEWORK_CORE_WSTRING_H

#include <string>

// All text inside the framework and the game is 16-bit (UTF-16 code units).
using WString = std::u16string;
using WChar = char16_t;

namespace wstr {

// Low byte of each unit: the system's own rule for its 8-bit files, sockets
// and number parsing.
std::string Narrow(const WString& text);

// Each byte sign-extended to 16 bits (0xE9 becomes 0xFFE9), so that Narrow
// gives the same bytes back.
WString WidenSigned(const std::string& bytes);

// Each byte zero-extended (how lines of ANSI files are widened).
WString WidenZero(const std::string& bytes);

// Proper UTF-16 <-> UTF-8 conversion for operating-system boundaries (file
// names, argv, environment, window caption, terminal). Invalid sequences
// become U+FFFD.
std::string ToUtf8(const WString& text);
WString FromUtf8(const std::string& text);

// Literal helper for tests and code that starts from ASCII.
inline WString FromAscii(const char* text) { return WidenZero(text ? text : ""); }

}  // namespace wstr

#endif  // FRAMEWORK_CORE_WSTRING_H
