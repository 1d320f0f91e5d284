// The line cipher of enciphered configuration files: constants and the two directions.
#ifndef FRAMEWORK_CORE_CONFIGCIPHER_H
#define FRAMEWORK_CORE_CONFIGCIPHER_H

#include "framework/core/WString.h"

namespace configcipher {

// The shift of a character is (column % kColumnPeriod) + (line % kLinePeriod)
// + kBaseOffset. The largest shift is 10 + 6 + 5 = 21: it must stay at or
// below 22, or a tab (9) could encipher to a blank and be misread as an escape.
// Files written by one build are read back only with the same constants.
constexpr int kColumnPeriod = 11;
constexpr int kLinePeriod = 7;
constexpr int kBaseOffset = 5;

static_assert(kColumnPeriod - 1 + kLinePeriod - 1 + kBaseOffset <= 22,
              "the largest shift must stay at or below 22");
static_assert(kBaseOffset >= 1, "every shift must be at least 1");

// The shift at a column of a line (both counted from 0).
int Shift(int column, int lineNumber);

// Enciphers one line (without its line end). A character whose shifted code
// would be 0, 8 to 13, 26, a blank or 256 and above stays unchanged behind an
// escape of two blanks. Pure function; any thread.
WString EncryptLine(const WString& line, int lineNumber);

// The reverse of EncryptLine: two blanks form an escape and the character
// behind them is kept; every other character loses its shift. Any thread.
WString DecryptLine(const WString& line, int lineNumber);
// The same into out (replaced; its storage is reused), for a reader that
// deciphers line after line. False when the line holds what EncryptLine
// never writes (a damaged file): a code below its shift, an unescaped 0, 8
// to 13, 26, blank or code of 256 and above, or an escape with nothing
// behind it; out then holds the line deciphered as far as it goes.
bool DecryptLine(const WString& line, int lineNumber, WString* out);

}  // namespace configcipher

#endif  // FRAMEWORK_CORE_CONFIGCIPHER_H
