// Tests of the game folder's assembly (cmake/AssembleGame.cmake) with stand-in tools: a reader never sees a half folder while a build assembles a new one, the folder before stays for a reader still in it, and a failed assembly leaves the last folder in place.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/Process.h"
#include "support/TestEnv.h"

namespace fs = std::filesystem;

namespace {

class AssembleGameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = TestHome() / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(root);
    fs::create_directories(root / "tools");
    fs::create_directories(root / "fonts");
    // The programs are copied; the tools make their output file (the first
    // argument, the last for the cipher tool, the second for the converter)
    // empty, with the shell alone: the assembly starts a few hundred of them.
    for (const char* program : {"engine", "fwdemo", "launcher"}) Write(root / "tools" / program, "x");
    Tool("cfgcrypt", ": > \"$3\"");
    Tool("mkimage", ": > \"$1\"");
    Tool("mksound", ": > \"$1\"");
    Tool("pngtoj2k", ": > \"$2\"");
    for (const char* font : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans-Oblique.ttf",
                             "DejaVuSans-BoldOblique.ttf"})
      Write(root / "fonts" / font, "font");
    game = root / "build" / "game";
  }
  static void Write(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
  }
  void Tool(const std::string& name, const std::string& body) {
    Write(root / "tools" / name, "#!/bin/sh\n" + body + "\n");
    fs::permissions(root / "tools" / name, fs::perms::owner_all);
  }
  // One run of the assembly into the game folder; its exit status.
  int Assemble() {
    const fs::path t = root / "tools";
    std::vector<std::string> args = {
        "-DSRC=" FW_DEMO_DATA, "-DOUT=" + game.string(), "-DENGINE=" + (t / "engine").string(),
        "-DFWDEMO=" + (t / "fwdemo").string(), "-DLAUNCHER=" + (t / "launcher").string(),
        "-DCFGCRYPT=" + (t / "cfgcrypt").string(), "-DMKIMAGE=" + (t / "mkimage").string(),
        "-DMKSOUND=" + (t / "mksound").string(), "-DPNGTOJ2K=" + (t / "pngtoj2k").string(),
        "-DFONTS=" + (root / "fonts").string(), "-DEMOJI=" + (root / "fonts" / "emoji.ttf").string(),
        "-P", ASSEMBLE_SCRIPT};
    platform::RunOptions options;
    // The assembly is a build step: the SDL a test pass preloads (the
    // second implementation) is not for it, and loading that library into
    // each of its few hundred processes would make it five times slower.
    options.environment = {"LD_PRELOAD="};
    options.outputFile = (root / "assemble-out.txt").string();
    options.errorFile = (root / "assemble-err.txt").string();
    return platform::RunAndWait(CMAKE_PROGRAM, args, options).exitCode;
  }
  // The files below the game folder as a reader finds them now; -1 when the
  // folder cannot be read whole.
  long Files() {
    std::error_code ec;
    long n = 0;
    for (fs::recursive_directory_iterator it(game, ec), end; !ec && it != end; it.increment(ec)) {
      if (it->is_regular_file(ec)) ++n;
    }
    return ec ? -1 : n;
  }
  fs::path Target() {
    std::error_code ec;
    return fs::read_symlink(game, ec);
  }

  fs::path root;
  fs::path game;
};

TEST_F(AssembleGameTest, AReaderSeesTheLastFolderOrTheNewOneWholeNeverHalf) {
  ASSERT_EQ(0, Assemble());
  const long whole = Files();
  ASSERT_GT(whole, 100) << "a folder of the demo's files";
  EXPECT_TRUE(fs::exists(game / ".assembled")) << "written before the folder is put in place";
  const fs::path first = Target();
  EXPECT_FALSE(first.empty()) << "the game folder is a link to the assembled one";

  // A build assembles again while a reader keeps listing the folder.
  std::atomic<bool> done{false};
  int status = -1;
  std::thread build([&] {
    status = Assemble();
    done = true;
  });
  long looks = 0;
  std::vector<long> wrong;
  while (!done) {
    const long n = Files();
    ++looks;
    if (n != whole) wrong.push_back(n);
    // A reader that looks again at once would take a core from the build
    // it watches; a look every few milliseconds still sees each step.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  build.join();
  ASSERT_EQ(0, status);
  EXPECT_GT(looks, 10);
  EXPECT_TRUE(wrong.empty()) << wrong.size() << " of " << looks << " looks found "
                             << wrong.front() << " files, not " << whole;
  const fs::path second = Target();
  EXPECT_NE(first, second) << "a new folder";
  EXPECT_EQ(whole, Files());
  EXPECT_TRUE(fs::exists(game.parent_path() / first / "engine"))
      << "the folder before stays for a reader still in it";

  // The next assembly lets the oldest go.
  ASSERT_EQ(0, Assemble());
  EXPECT_FALSE(fs::exists(game.parent_path() / first));
  EXPECT_TRUE(fs::exists(game.parent_path() / second / "engine"));
}

TEST_F(AssembleGameTest, AFailedAssemblyLeavesTheLastFolderInPlace) {
  // A folder an older build assembled in place is taken over.
  fs::create_directories(game);
  Write(game / "old.txt", "old");
  ASSERT_EQ(0, Assemble());
  ASSERT_FALSE(Target().empty());
  EXPECT_FALSE(fs::exists(game / "old.txt"));
  const fs::path last = Target();
  const long whole = Files();

  // The first tool fails: the new folder is begun, never put in place.
  Tool("cfgcrypt", "exit 1");
  EXPECT_NE(0, Assemble());
  EXPECT_EQ(last, Target()) << "the link still names the last whole folder";
  EXPECT_EQ(whole, Files());
}

}  // namespace
