// The operating-system version rows the application object reports, and what this system answers.
#ifndef PLATFORM_OSVERSION_H
#define PLATFORM_OSVERSION_H

#include <string>

namespace platform {

// The version numbers of the Windows releases the game knows (0 undefined).
enum OsVersion : int {
  kOsVersionUndefined = 0,
  kOsVersionVista = 11,
  kOsVersion7 = 12,
};

// The version row for a Windows platform id (0 Win32s, 1 9x, 2 NT),
// major.minor and service-pack text (its second character tells the
// releases of 95 and 98 apart); 0 and "Version Undefined" for anything else.
// name, when given, receives the row's text. Any thread.
OsVersion OsVersionFor(int platformId, int major, int minor, const std::u16string& csd,
                       std::u16string* name);

// What this system is: there is no Windows version to ask for, so always
// undefined, with the text "Version Undefined". Any thread.
OsVersion DetermineOsVersion(std::u16string* name);

}  // namespace platform

#endif  // PLATFORM_OSVERSION_H
