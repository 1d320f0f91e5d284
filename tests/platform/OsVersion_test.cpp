// Tests of the Windows version table and of what this system reports.
#include "platform/OsVersion.h"

#include <gtest/gtest.h>

namespace {

// Feeds platform id, major, minor and csd text to the table lookup, checks the number it returns
// and the name it writes through the pointer, then expects the running system to come out as the
// undefined version.
TEST(OsVersion, Table) {
  struct Row {
    int platformId, major, minor;
    const char16_t* csd;
    int value;
    const char16_t* name;
  };
  // A version absent from the table is not rounded to a neighbour: 2, 6, 2 gives 0, although 2, 6,
  // 1 gives 12.
  const Row rows[] = {{2, 6, 0, u"", 11, u"Microsoft Windows Vista"},
                      {2, 6, 1, u"", 12, u"Microsoft Windows 7"},
                      {2, 6, 2, u"", 0, u"Version Undefined"},
                      {2, 10, 0, u"", 0, u"Version Undefined"},
                      {2, 5, 1, u"", 9, u"Microsoft Windows XP"},
                      {1, 4, 0, u" C", 3, u"Microsoft Windows 95 OSR2"},
                      {1, 4, 10, u" A", 5, u"Microsoft Windows 98 SE"},
                      {0, 3, 1, u"", 1, u"Microsoft Win32s"}};
  for (const Row& r : rows) {
    std::u16string name;
    EXPECT_EQ(r.value, platform::OsVersionFor(r.platformId, r.major, r.minor, r.csd, &name));
    EXPECT_EQ(std::u16string(r.name), name);
  }
  std::u16string here;
  EXPECT_EQ(platform::kOsVersionUndefined, platform::DetermineOsVersion(&here));
  EXPECT_EQ(u"Version Undefined", here);
}

}  // namespace
