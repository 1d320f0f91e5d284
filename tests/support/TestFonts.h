// The fonts the tests draw with: DejaVu, from the folder found when the build was configured.
#ifndef TESTS_SUPPORT_TESTFONTS_H
#define TESTS_SUPPORT_TESTFONTS_H

#include <string>

#include "framework/core/WString.h"

// The path of a DejaVu font file (default: the plain sans face).
inline std::string TestFontPath(const char* file = "DejaVuSans.ttf") {
  return std::string(FW_FONT_DIR) + "/" + file;
}

inline WString TestFontPathW(const char* file = "DejaVuSans.ttf") {
  return wstr::FromUtf8(TestFontPath(file));
}

#endif  // TESTS_SUPPORT_TESTFONTS_H
