// Tests of the launcher's steps on a recording system: order, skipped steps, refusals, the shortcut format, the largest shortcut read and the exception report.
#include "launcher/Launcher.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/TestEnv.h"

namespace {

using launcher::Item;
using Calls = std::vector<std::string>;

// Records every call as "verb path" (paths relative to the launcher's folder
// "/g"; "d:" + a path relative to a data folder "/d" set apart); files in
// `present` (so named) exist, programs in `unsafe` are refused, a call whose
// verb is `throwOn` throws.
class FakeSystem : public launcher::System {
 public:
  std::set<std::string> present;
  std::set<std::string> unsafe;
  // The folder cannot be written: copies and removals fail.
  bool readOnly = false;
  std::string shortcutText = "[InternetShortcut]\nURL=https://example.org/play\n";
  std::string throwOn;
  Calls calls;
  Calls log;
  Calls report;

  // The game folder's layout: the data beside the programs.
  std::string dataFolder = "/g";

  std::string ProgramFolder() override { return "/g"; }
  std::string DataFolder() override { return dataFolder; }
  bool Exists(const std::string& path) override { return present.count(Rel(path)) > 0; }
  bool CopyFile(const std::string& from, const std::string& to) override {
    return Note("copy " + Rel(from) + " " + Rel(to)) && !readOnly;
  }
  bool RemoveFile(const std::string& path) override {
    return Note("remove " + Rel(path)) && !readOnly;
  }
  // The check and the start are one call, as the real system makes them.
  bool RunAndWait(const std::string& program, const std::string& folder,
                  std::string* refusal) override {
    if (Refused(program, refusal)) return false;
    return Note("run-and-wait " + Rel(program) + " in " + folder);
  }
  bool Start(const std::string& program, std::string* refusal) override {
    if (Refused(program, refusal)) return false;
    return Note("start " + Rel(program));
  }
  bool ReadText(const std::string& path, std::string* text) override {
    *text = shortcutText;
    return Note("read " + Rel(path));
  }
  bool OpenLink(const std::string& url) override { return Note("open " + url); }
  void Log(const std::string& line) override { log.push_back(line); }
  void Report(const std::string& line) override { report.push_back(line); }

 private:
  bool Refused(const std::string& program, std::string* refusal) {
    if (unsafe.count(Rel(program)) == 0) return false;
    *refusal = "it is writable by its group or by others";
    return true;
  }
  static std::string Rel(const std::string& path) {
    if (path.rfind("/g/", 0) == 0) return path.substr(3);
    return path.rfind("/d/", 0) == 0 ? "d:" + path.substr(3) : "?" + path;
  }
  bool Note(const std::string& call) {
    calls.push_back(call);
    if (call.compare(0, throwOn.size(), throwOn) == 0 && !throwOn.empty())
      throw std::runtime_error("disk on fire");
    return true;
  }
};

const char* const kSource = "fsdata/splash2.jpg";
const char* const kTwin = "splash/vendorsplashscreen.jpge";
const char* const kGame = "engine";
const char* const kFollowUp = "fscommand/zumbo";
const char* const kShortcut = "play.url";

TEST(Launcher, StepsRunInOrderAndOnlyForFilesThatExist) {
  struct Case {
    const char* name;
    std::set<std::string> present;
    Calls expected;
  };
  const Case cases[] = {
      {"nothing", {}, {}},
      {"game only", {kGame}, {"run-and-wait engine in /g"}},
      {"splash and twin",
       {kSource, kTwin, kGame},
       {"copy fsdata/splash2.jpg splash/vendorsplashscreen.jpg",
        "remove splash/vendorsplashscreen.jpge", "run-and-wait engine in /g"}},
      {"twin alone", {kTwin}, {"remove splash/vendorsplashscreen.jpge"}},
      {"no game", {kFollowUp, kShortcut},
       {"start fscommand/zumbo", "read play.url", "open https://example.org/play"}},
      {"everything",
       {kSource, kTwin, kGame, kFollowUp, kShortcut},
       {"copy fsdata/splash2.jpg splash/vendorsplashscreen.jpg",
        "remove splash/vendorsplashscreen.jpge", "run-and-wait engine in /g",
        "start fscommand/zumbo", "read play.url", "open https://example.org/play"}},
  };
  for (const Case& c : cases) {
    FakeSystem sys;
    sys.present = c.present;
    EXPECT_EQ(0, launcher::Run(sys)) << c.name;
    EXPECT_EQ(c.expected, sys.calls) << c.name;
    EXPECT_TRUE(sys.log.empty()) << c.name;
    EXPECT_TRUE(sys.report.empty()) << c.name;
  }
}

// Installed, the programs lie in the launcher's folder and everything else
// in the data folder, where the game runs.
TEST(Launcher, InstalledTheProgramsAreBesideItAndTheFilesInTheDataFolder) {
  FakeSystem sys;
  sys.dataFolder = "/d";
  sys.present = {std::string("d:") + kSource, std::string("d:") + kTwin, kGame, kFollowUp,
                 std::string("d:") + kShortcut};
  EXPECT_EQ(0, launcher::Run(sys));
  EXPECT_EQ((Calls{"copy d:fsdata/splash2.jpg d:splash/vendorsplashscreen.jpg",
                   "remove d:splash/vendorsplashscreen.jpge", "run-and-wait engine in /d",
                   "start fscommand/zumbo", "read d:play.url", "open https://example.org/play"}),
            sys.calls);
  EXPECT_TRUE(sys.log.empty());
}

TEST(Launcher, UnsafeProgramsAreLoggedAndSkipped) {
  FakeSystem sys;
  sys.present = {kGame, kFollowUp, kShortcut};
  sys.unsafe = {kGame, kFollowUp};
  EXPECT_EQ(0, launcher::Run(sys));
  EXPECT_EQ((Calls{"read play.url", "open https://example.org/play"}), sys.calls);
  EXPECT_EQ((Calls{"not running /g/engine: it is writable by its group or by others",
                   "not running /g/fscommand/zumbo: it is writable by its group or by others"}),
            sys.log);
}

// On a read-only folder the splash picture cannot be put in place: that is
// logged, and the game still starts with its own picture.
TEST(Launcher, OnAReadOnlyFolderTheSplashIsSkippedWithALogLineAndTheGameStarts) {
  FakeSystem sys;
  sys.present = {kSource, kTwin, kGame};
  sys.readOnly = true;
  EXPECT_EQ(0, launcher::Run(sys));
  EXPECT_EQ((Calls{"copy fsdata/splash2.jpg splash/vendorsplashscreen.jpg",
                   "remove splash/vendorsplashscreen.jpge", "run-and-wait engine in /g"}),
            sys.calls);
  ASSERT_EQ(2u, sys.log.size());
  EXPECT_EQ("not copying /g/fsdata/splash2.jpg over /g/splash/vendorsplashscreen.jpg: it cannot "
            "be written (a read-only folder?); the game's own picture stays",
            sys.log[0]);
  EXPECT_EQ("not deleting /g/splash/vendorsplashscreen.jpge: it cannot be removed (a read-only "
            "folder?)",
            sys.log[1]);
}

TEST(Launcher, OnlyWebLinksOfTheShortcutAreOpened) {
  struct Case {
    const char* text;
    const char* opened;  // null: refused
  };
  const Case cases[] = {
      {"[InternetShortcut]\r\nURL=http://example.org/\r\n", "http://example.org/"},
      {"[InternetShortcut]\nURL=file:///etc/passwd\n", nullptr},
      {"[InternetShortcut]\nURL=javascript:alert(1)\n", nullptr},
      {"[InternetShortcut]\n", nullptr},
      {"", nullptr},
  };
  for (const Case& c : cases) {
    FakeSystem sys;
    sys.present = {kShortcut};
    sys.shortcutText = c.text;
    EXPECT_EQ(0, launcher::Run(sys)) << c.text;
    if (c.opened) {
      EXPECT_EQ((Calls{"read play.url", std::string("open ") + c.opened}), sys.calls) << c.text;
      EXPECT_TRUE(sys.log.empty()) << c.text;
    } else {
      EXPECT_EQ(Calls{"read play.url"}, sys.calls) << c.text;
      EXPECT_EQ(Calls{"not opening /g/play.url: it holds no http or https link"}, sys.log)
          << c.text;
    }
  }
}

TEST(Launcher, ShortcutUrlReadsTheInternetShortcutSection) {
  struct Case {
    const char* text;
    const char* url;
  };
  const Case cases[] = {
      {"[InternetShortcut]\nURL=https://a.example/x?y=1&z=2\n", "https://a.example/x?y=1&z=2"},
      // Windows line ends, names in any case, blanks around the value, a BOM.
      {"\xEF\xBB\xBF[internetshortcut]\r\n  url = http://b.example/ \r\n", "http://b.example/"},
      // Only the URL of the right section counts; other keys are skipped.
      {"[Other]\nURL=http://wrong.example/\n[InternetShortcut]\nIconIndex=0\nURL=http://c.example/\n",
       "http://c.example/"},
      {"[{000214A0-0000-0000-C000-000000000046}]\nProp3=19,2\n[InternetShortcut]\nURL=http://d/",
       "http://d/"},
      {"URL=http://outside.example/\n", ""},
      // Whole names only: a key or a section that only starts like one is another.
      {"[InternetShortcut]\nU=http://short.example/\nURLs=http://long.example/\n"
       "URL=http://e.example/\n",
       "http://e.example/"},
      {"[Internet]\nURL=http://wrong.example/\n", ""},
      {"[InternetShortcut]\nIDList=\n", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(c.url, launcher::ShortcutUrl(c.text)) << c.text;
}

TEST(Launcher, AnExceptionEndsTheStepsWithItsClassAndMessage) {
  FakeSystem sys;
  sys.present = {kSource, kTwin, kGame, kFollowUp, kShortcut};
  sys.throwOn = "remove";
  EXPECT_EQ(1, launcher::Run(sys));
  EXPECT_EQ((Calls{"copy fsdata/splash2.jpg splash/vendorsplashscreen.jpg",
                   "remove splash/vendorsplashscreen.jpge"}),
            sys.calls);
  EXPECT_EQ(Calls{"std::runtime_error: disk on fire"}, sys.report);
}

struct NotAStdException {};

TEST(Launcher, OtherExceptionsAreNamedToo) {
  class Throwing : public FakeSystem {
    std::string ProgramFolder() override { throw NotAStdException(); }
  } sys;
  EXPECT_EQ(1, launcher::Run(sys));
  EXPECT_EQ(Calls{"(anonymous namespace)::NotAStdException: no message"}, sys.report);
}

// A shortcut is a few lines: the real system reads one of up to 64 KiB, and
// nothing larger (nor a file that is not there).
TEST(Launcher, ThePlatformReadsAShortcutOfAtMost64KiB) {
  const std::filesystem::path folder = TestHome() / "shortcuts";
  std::filesystem::create_directories(folder);
  const std::string link = "[InternetShortcut]\nURL=http://example.org/\n";
  struct Case {
    const char* name;
    size_t bytes;  // 0: no file
    bool read;
  } const cases[] = {{"small.url", link.size(), true},
                     {"largest.url", 64 * 1024, true},
                     {"too-large.url", 64 * 1024 + 1, false},
                     {"missing.url", 0, false}};
  launcher::PlatformSystem system;
  for (const Case& c : cases) {
    const std::string path = (folder / c.name).string();
    const std::string text = c.bytes > 0 ? link + std::string(c.bytes - link.size(), ';') : "";
    if (c.bytes > 0) std::ofstream(path, std::ios::binary) << text;
    std::string read;
    EXPECT_EQ(c.read, system.ReadText(path, &read)) << c.name;
    if (c.read) {
      EXPECT_EQ(text, read) << c.name;
    }
  }
}

TEST(Launcher, PathsAreFormedFromTheFolder) {
  EXPECT_EQ("/opt/a b/engine", launcher::PathOf("/opt/a b", Item::kGame));
  EXPECT_EQ("/opt/fscommand/zumbo", launcher::PathOf("/opt/", Item::kFollowUp));
  EXPECT_EQ("/opt/splash/vendorsplashscreen.jpge", launcher::PathOf("/opt", Item::kSplashTwin));
}

}  // namespace
