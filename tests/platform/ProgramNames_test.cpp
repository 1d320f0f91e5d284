// Tests of the name table the game and the launcher share.
#include "platform/ProgramNames.h"

#include <gtest/gtest.h>

namespace {

TEST(ProgramNames, WindowsNamesMapToTheirLinuxNames) {
  struct Case {
    const char* windowsName;
    const char* linuxName;
  } const cases[] = {
      {"WebUpdater.exe", "WebUpdater"},       // as the game names it
      {"\\webupdater.EXE", "WebUpdater"},     // the table's form, any case
      {"WebUpdateSvc.exe", "WebUpdateSvc"},
      {"\\engine.exe", "engine"},
      {"\\fscommand\\zumbo.exe", "fscommand/zumbo"},
      {"\\play.url", "play.url"},
      {"Other.exe", "Other"},                 // not in the table: the rule
      {"\\tools\\x.Exe", "tools/x"},
      {"readme.txt", "readme.txt"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.linuxName, platform::LinuxName(c.windowsName)) << c.windowsName;
}

TEST(ProgramNames, EveryItemHasItsEntry) {
  using platform::ProgramItem;
  for (ProgramItem item : {ProgramItem::kSplashSource, ProgramItem::kSplash,
                           ProgramItem::kSplashTwin, ProgramItem::kGame, ProgramItem::kFollowUp,
                           ProgramItem::kShortcut, ProgramItem::kWebUpdater,
                           ProgramItem::kWebUpdateService}) {
    const platform::ProgramName& name = platform::NameOf(item);
    EXPECT_EQ(item, name.item);
    EXPECT_EQ(name.linuxName, platform::LinuxName(name.windowsName));
  }
}

}  // namespace
