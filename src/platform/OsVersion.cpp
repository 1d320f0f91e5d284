// The Windows version table and the version this system reports.
#include "platform/OsVersion.h"

namespace platform {

// Sorts a platform id, version pair and service-pack text into a row number, which serves both as
// the index into the name table and as the value returned. A combination that no branch matches
// keeps row 0.
OsVersion OsVersionFor(int platformId, int major, int minor, const std::u16string& csd,
                       std::u16string* name) {
  // The order matters: a position here is the number returned, so Vista must stay at 11 and
  // Windows 7 at 12 to agree with the enum.
  static const char16_t* const kNames[] = {u"Version Undefined",
                                           u"Microsoft Win32s",
                                           u"Microsoft Windows 95",
                                           u"Microsoft Windows 95 OSR2",
                                           u"Microsoft Windows 98",
                                           u"Microsoft Windows 98 SE",
                                           u"Microsoft Windows Millennium Edition",
                                           u"Microsoft Windows NT",
                                           u"Microsoft Windows 2000",
                                           u"Microsoft Windows XP",
                                           u"Microsoft Windows Server 2003",
                                           u"Microsoft Windows Vista",
                                           u"Microsoft Windows 7"};
  // A text shorter than two characters gives 0, which matches no letter: 4.0 with " B" is row 3,
  // with "B" alone row 2.
  const char16_t second = csd.size() > 1 ? csd[1] : 0;
  int v = 0;
  if (platformId == 0) {
    v = 1;
  } else if (platformId == 1) {
    if (major == 4 && minor == 0) v = (second == u'C' || second == u'B') ? 3 : 2;
    else if (major == 4 && minor == 10) v = second == u'A' ? 5 : 4;
    else if (major == 4 && minor == 90) v = 6;
  } else if (platformId == 2) {
    // Any major up to 4 lands here whatever its minor, while 6.2 matches nothing and stays
    // undefined.
    if (major <= 4) v = 7;
    else if (major == 5 && minor == 0) v = 8;
    else if (major == 5 && minor == 1) v = 9;
    else if (major == 5 && minor == 2) v = 10;
    else if (major == 6 && minor == 0) v = 11;
    else if (major == 6 && minor == 1) v = 12;
  }
  if (name != nullptr) *name = kNames[v];
  return static_cast<OsVersion>(v);
}

OsVersion DetermineOsVersion(std::u16string* name) {
  if (name != nullptr) *name = u"Version Undefined";
  return kOsVersionUndefined;
}

}  // namespace platform
