// Tests of the built launcher program, copied into a temporary game folder with a fake game, follow-up program and xdg-open.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/Process.h"
#include "support/ReadOnlyFolder.h"
#include "support/RealWork.h"
#include "support/TestEnv.h"

namespace fs = std::filesystem;

namespace {

// The fake game records its folder, its arguments, what it finds of the
// splash picture and when it started and ended. It stays a fifth of a second,
// so that a launcher that did not wait for it would end first.
const char* const kGame =
    "pwd -P > \"$r/game.dir\"\n"
    "echo \"$#\" > \"$r/game.argc\"\n"
    "date +%s%N > \"$r/game.start\"\n"
    "if [ -f splash/vendorsplashscreen.jpg ]; then\n"
    "  cat splash/vendorsplashscreen.jpg > \"$r/game.splash\"\n"
    "fi\n"
    "if [ -e splash/vendorsplashscreen.jpge ]; then echo present > \"$r/game.twin\"; fi\n"
    "echo run >> \"$r/game.runs\"\n"
    "sleep 0.2\n"
    "date +%s%N > \"$r/game.end\"\n";

// The follow-up program and xdg-open are not waited for: each writes its
// record under another name and renames it when complete.
const char* const kFollowUp =
    "date +%s%N > \"$r/followup.tmp\"\n"
    "mv \"$r/followup.tmp\" \"$r/followup\"\n";
const char* const kXdgOpen =
    "printf '%s\\n' \"$#\" \"$@\" > \"$r/link.tmp\"\n"
    "date +%s%N >> \"$r/link.tmp\"\n"
    "mv \"$r/link.tmp\" \"$r/link\"\n";

class LauncherProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    static int serial = 0;
    base_ = TestHome() / ("launcher-" + std::to_string(serial++));
    records_ = base_ / "records";
    fs::create_directories(records_);
    fs::create_directories(base_ / "bin");
    Script(base_ / "bin" / "xdg-open", kXdgOpen);
    const char* path = std::getenv("PATH");
    oldPath_ = path ? path : "/usr/bin:/bin";
    setenv("PATH", ((base_ / "bin").string() + ":" + oldPath_).c_str(), 1);
  }
  void TearDown() override { setenv("PATH", oldPath_.c_str(), 1); }

  // A game folder below the test's folder with the launcher in it.
  fs::path Folder(const std::string& name) {
    fs::path dir = base_ / name;
    fs::create_directories(dir);
    fs::copy_file(LAUNCHER_PROGRAM, dir / "launcher");
    return dir;
  }

  // A shell script that finds the records folder in $r.
  void Script(const fs::path& file, const std::string& body,
              fs::perms perms = fs::perms::owner_all | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read |
                                fs::perms::others_exec) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "#!/bin/sh\nr='" << records_.string() << "'\n" << body;
    fs::permissions(file, perms);
  }

  static void Put(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
  }

  static std::string Get(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  // Runs the launcher of dir from another working folder, with its output
  // in out and err; it must end by itself with status 0. With guard, dir is
  // read-only for it (*guard says how).
  void RunLauncher(const fs::path& dir, readonly::Guard* guard = nullptr) {
    platform::RunOptions options;
    options.folder = base_.string();
    options.outputFile = (base_ / "out").string();
    options.errorFile = (base_ / "err").string();
    options.timeoutMs = 60000;
    const std::string launcher = (dir / "launcher").string();
    platform::RunResult r = guard != nullptr ? readonly::Run(dir, launcher, {}, options, guard)
                                             : platform::RunAndWait(launcher, {}, options);
    ASSERT_TRUE(r.started);
    ASSERT_FALSE(r.timedOut);
    EXPECT_EQ(0, r.exitCode);
    out_ = Get(base_ / "out");
    err_ = Get(base_ / "err");
  }

  // Waits (bounded by real time) for a record of a program that is not
  // waited for.
  bool WaitFor(const char* record) {
    return realwork::StepUntil([&] { return fs::exists(records_ / record); },
                               [] { std::this_thread::sleep_for(std::chrono::milliseconds(10)); });
  }

  // The time stamp (ns) on the last line of a record.
  long long Stamp(const char* record) {
    std::string text = Get(records_ / record);
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return std::atoll(text.substr(text.rfind('\n') + 1).c_str());
  }

  bool Has(const char* record) { return fs::exists(records_ / record); }

  // The arguments xdg-open was given (its record without the time stamp).
  std::vector<std::string> LinkArguments() {
    std::vector<std::string> lines;
    std::string text = Get(records_ / "link");
    for (size_t pos = 0, end; (end = text.find('\n', pos)) != std::string::npos; pos = end + 1)
      lines.push_back(text.substr(pos, end - pos));
    if (!lines.empty()) lines.pop_back();
    return lines;
  }

  fs::path base_;
  fs::path records_;
  std::string oldPath_;
  std::string out_;
  std::string err_;
};

TEST_F(LauncherProgram, RunsOnlyTheGameInItsFolderAndWaitsForIt) {
  fs::path dir = Folder("game-only");
  Script(dir / "engine", kGame);
  RunLauncher(dir);
  EXPECT_EQ("run\n", Get(records_ / "game.runs"));
  EXPECT_EQ(fs::canonical(dir).string() + "\n", Get(records_ / "game.dir"));
  EXPECT_EQ("0\n", Get(records_ / "game.argc"));
  EXPECT_TRUE(Has("game.end")) << "the launcher ended before the game";
  EXPECT_FALSE(Has("link"));
  EXPECT_FALSE(Has("followup"));
  EXPECT_EQ("", out_);
  EXPECT_EQ("", err_);
}

TEST_F(LauncherProgram, SplashReplacesTheGamesPictureAndTheTwinGoesBeforeTheGame) {
  enum Target { kNone, kOld, kLink };
  for (Target target : {kNone, kOld, kLink}) {
    SCOPED_TRACE(target);
    fs::path dir = Folder("splash-" + std::to_string(target));
    Script(dir / "engine", kGame);
    Put(dir / "fsdata" / "splash2.jpg", "NEW PICTURE");
    Put(dir / "splash" / "vendorsplashscreen.jpge", "TWIN");
    fs::path victim = base_ / ("victim-" + std::to_string(target));
    Put(victim, "VICTIM");
    if (target == kOld) Put(dir / "splash" / "vendorsplashscreen.jpg", "OLD");
    if (target == kLink) fs::create_symlink(victim, dir / "splash" / "vendorsplashscreen.jpg");
    fs::remove(records_ / "game.splash");
    fs::remove(records_ / "game.twin");

    RunLauncher(dir);
    EXPECT_EQ("NEW PICTURE", Get(records_ / "game.splash"));
    EXPECT_FALSE(Has("game.twin")) << "the game still found the twin";
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir / "splash" / "vendorsplashscreen.jpg")));
    EXPECT_EQ("NEW PICTURE", Get(dir / "splash" / "vendorsplashscreen.jpg"));
    EXPECT_EQ("VICTIM", Get(victim)) << "the copy wrote through a link";
    EXPECT_FALSE(fs::exists(dir / "splash" / "vendorsplashscreen.jpge"));
    EXPECT_EQ("NEW PICTURE", Get(dir / "fsdata" / "splash2.jpg"));
  }
}

TEST_F(LauncherProgram, TheTwinAloneIsDeletedToo) {
  fs::path dir = Folder("twin-alone");
  Script(dir / "engine", kGame);
  Put(dir / "splash" / "vendorsplashscreen.jpge", "TWIN");
  RunLauncher(dir);
  EXPECT_FALSE(fs::exists(dir / "splash" / "vendorsplashscreen.jpge"));
  EXPECT_FALSE(fs::exists(dir / "splash" / "vendorsplashscreen.jpg"));
  EXPECT_FALSE(Has("game.twin"));
  EXPECT_EQ("run\n", Get(records_ / "game.runs"));
}

TEST_F(LauncherProgram, WithoutAGameTheFollowUpAndTheLinkOpenAtOnce) {
  fs::path dir = Folder("no-game");
  Script(dir / "fscommand" / "zumbo", kFollowUp);
  Put(dir / "play.url", "[InternetShortcut]\r\nURL=https://example.org/play\r\n");
  RunLauncher(dir);
  ASSERT_TRUE(WaitFor("followup"));
  ASSERT_TRUE(WaitFor("link"));
  EXPECT_EQ((std::vector<std::string>{"1", "https://example.org/play"}), LinkArguments());
  EXPECT_FALSE(Has("game.runs"));
  EXPECT_EQ("", err_);
}

TEST_F(LauncherProgram, FollowUpAndLinkOpenAfterTheGameEnded) {
  fs::path dir = Folder("all");
  Script(dir / "engine", kGame);
  Script(dir / "fscommand" / "zumbo", kFollowUp);
  Put(dir / "play.url", "[InternetShortcut]\nURL=http://example.org/\n");
  RunLauncher(dir);
  ASSERT_TRUE(Has("game.end")) << "the launcher ended before the game";
  ASSERT_TRUE(WaitFor("followup"));
  ASSERT_TRUE(WaitFor("link"));
  const long long ended = Stamp("game.end");
  EXPECT_GT(Stamp("followup"), ended);
  EXPECT_GT(Stamp("link"), ended);
  EXPECT_EQ("run\n", Get(records_ / "game.runs"));
}

TEST_F(LauncherProgram, FolderNamesAndLinksAreNeverInterpreted) {
  fs::path dir = Folder("a b \"c\" 'd' $(touch pwned) `touch pwned` ;e");
  Script(dir / "engine", kGame);
  const std::string url = "https://example.org/?q=$(touch pwned)&x='y'\"z\";`touch pwned`";
  Put(dir / "play.url", "[InternetShortcut]\nURL=" + url + "\n");
  RunLauncher(dir);
  EXPECT_EQ(fs::canonical(dir).string() + "\n", Get(records_ / "game.dir"));
  EXPECT_EQ("0\n", Get(records_ / "game.argc"));
  ASSERT_TRUE(WaitFor("link"));
  EXPECT_EQ((std::vector<std::string>{"1", url}), LinkArguments());
  for (const fs::path& where : {dir, base_, records_, dir.parent_path()})
    EXPECT_FALSE(fs::exists(where / "pwned")) << where;
}

TEST_F(LauncherProgram, AFileLinkIsNotOpened) {
  fs::path dir = Folder("file-link");
  Script(dir / "engine", kGame);
  Put(dir / "play.url", "[InternetShortcut]\nURL=file:///etc/passwd\n");
  RunLauncher(dir);
  EXPECT_EQ("launcher: not opening " + (dir / "play.url").string() +
                ": it holds no http or https link\n",
            err_);
  EXPECT_FALSE(Has("link"));
  EXPECT_EQ("run\n", Get(records_ / "game.runs"));
}

TEST_F(LauncherProgram, AGameOthersCouldChangeIsNotRun) {
  struct Case {
    const char* name;
    fs::perms perms;
    bool otherOwner;
    const char* reason;
  };
  const fs::perms rwx = fs::perms::owner_all;
  const Case cases[] = {
      {"group-writable", rwx | fs::perms::group_all, false,
       "it is writable by its group or by others"},
      {"others-writable", rwx | fs::perms::others_write | fs::perms::others_exec, false,
       "it is writable by its group or by others"},
      {"owned-by-another", rwx, true, "it is owned by another user"},
      // A folder others may write: they could have put any file there.
      {"folder-writable", rwx, false, "its folder is writable by its group or by others"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::path dir = Folder(c.name);
    Script(dir / "engine", kGame, c.perms);
    Script(dir / "fscommand" / "zumbo", kFollowUp);
    if (c.otherOwner) {
      // Only root can give a file away.
      platform::RunResult r =
          platform::RunAndWait("/bin/chown", {"4242", (dir / "engine").string()});
      if (r.exitCode != 0) continue;
    }
    const bool openFolder = std::string(c.name) == "folder-writable";
    if (openFolder) {
      // The follow-up program lies in a folder of its own, which others
      // may not write.
      fs::permissions(dir, fs::perms::group_write | fs::perms::others_write,
                      fs::perm_options::add);
    }
    fs::remove(records_ / "followup");
    RunLauncher(dir);
    if (openFolder) fs::permissions(dir, fs::perms::group_write | fs::perms::others_write,
                                    fs::perm_options::remove);
    EXPECT_FALSE(Has("game.runs"));
    EXPECT_EQ("launcher: not running " + (dir / "engine").string() + ": " + c.reason + "\n", err_);
    // The later steps still run.
    EXPECT_TRUE(WaitFor("followup"));
  }
}

// A read-only install: the splash picture cannot be put in place, which is
// said on standard error, and the game still starts, with its own picture.
TEST_F(LauncherProgram, OnAReadOnlyFolderTheSplashIsSkippedAndTheGameStillStarts) {
  fs::path dir = Folder("read-only");
  Script(dir / "engine", kGame);
  Put(dir / "fsdata" / "splash2.jpg", "NEW PICTURE");
  Put(dir / "splash" / "vendorsplashscreen.jpg", "OLD");
  readonly::Guard guard = readonly::Guard::kNone;
  RunLauncher(dir, &guard);
  std::printf("the folder was kept read-only by %s\n", readonly::GuardName(guard));
  EXPECT_EQ("run\n", Get(records_ / "game.runs")) << "the game did not start";
  if (guard == readonly::Guard::kNone) GTEST_SKIP() << readonly::GuardName(guard);
  EXPECT_EQ("OLD", Get(records_ / "game.splash"));
  EXPECT_EQ("OLD", Get(dir / "splash" / "vendorsplashscreen.jpg"));
  EXPECT_NE(std::string::npos,
            err_.find("launcher: not copying " + (dir / "fsdata" / "splash2.jpg").string() +
                      " over " + (dir / "splash" / "vendorsplashscreen.jpg").string() +
                      ": it cannot be written (a read-only folder?)"))
      << err_;
}

}  // namespace
