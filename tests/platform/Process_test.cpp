// Tests of starting programs: name rule, argument splitting, argument vector without a shell, waiting, the safety check, link rules.
#include "platform/Process.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/RealWork.h"
#include "support/TestEnv.h"

namespace {

// Runs real child processes, mostly small shell scripts written under the test home, and judges
// them by exit status and by the files they leave. The string rules for program names, argument
// splitting and web links are checked without starting anything. Arguments carry shell syntax
// throughout, so a launch that went through a shell would show up as changed output or a stray
// file. The safety check is tried alone and then joined to the start, and at the end the process
// service is swapped for a recording one and put back.
TEST(Process, ProgramFileDropsExeAndUsesTheFolder) {
  EXPECT_EQ(platform::ProgramFile("/g", "WebUpdater.exe"), "/g/WebUpdater");
  EXPECT_EQ(platform::ProgramFile("/g/", "engine.EXE"), "/g/engine");
  EXPECT_EQ(platform::ProgramFile("/g", "tool"), "/g/tool");
}

TEST(Process, SplitsLikeACommandLine) {
  using V = std::vector<std::string>;
  EXPECT_EQ(platform::SplitArguments(""), V{});
  EXPECT_EQ(platform::SplitArguments("  a  b\tc "), (V{"a", "b", "c"}));
  EXPECT_EQ(platform::SplitArguments("-u \"two words\" x"), (V{"-u", "two words", "x"}));
  // A pair of quotes makes one empty argument, whereas an empty line makes none.
  EXPECT_EQ(platform::SplitArguments("\"\""), V{""});
  // The text passed in is say \"hi\" with its backslashes: an escaped quote becomes part of the
  // argument and opens no quoted stretch.
  EXPECT_EQ(platform::SplitArguments("say \\\"hi\\\""), (V{"say", "\"hi\""}));
  // Nothing but blanks and quotes has a meaning.
  EXPECT_EQ(platform::SplitArguments("$(rm -rf x);|`y`"), (V{"$(rm", "-rf", "x);|`y`"}));
}

TEST(Process, StartsAProgramWithItsArgumentsUnchanged) {
  namespace fs = std::filesystem;
  fs::path dir = TestHome() / "spawn";
  fs::create_directories(dir);
  fs::path out = dir / "args.txt";
  fs::path script = dir / "Echo";
  {
    std::ofstream s(script);
    // The script writes to a .tmp name and renames it at the end, so once the awaited file exists
    // it is complete. Writing it directly would let the wait end on a half-written file.
    s << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << out.string()
      << ".tmp'\nmv '" << out.string() << ".tmp' '" << out.string() << "'\n";
  }
  fs::permissions(script, fs::perms::owner_all);
  std::vector<std::string> args = {"$(touch pwned)", "a b", "; echo x"};
  ASSERT_TRUE(platform::StartProgram(platform::ProgramFile(dir.string(), "Echo.exe"), args));
  // Bounded wait for the child to write its file.
  realwork::StepUntil([&] { return fs::exists(out); }, [] { SDL_Delay(10); });
  std::ifstream in(out);
  std::stringstream got;
  got << in.rdbuf();
  EXPECT_EQ(got.str(), "$(touch pwned)\na b\n; echo x\n");
  EXPECT_FALSE(fs::exists(dir / "pwned"));
}

TEST(Process, MissingOrNonExecutableProgramsAreNotStarted) {
  namespace fs = std::filesystem;
  fs::path dir = TestHome() / "spawn2";
  fs::create_directories(dir);
  std::ofstream(dir / "plain") << "data";
  // The folder itself has execute bits, which for a folder mean search, so looking at permission
  // bits alone would not be enough to refuse it.
  for (const fs::path& p : {dir / "WebUpdater", dir / "plain", dir}) {
    EXPECT_FALSE(platform::StartProgram(p.string(), {})) << p;
    platform::RunResult r = platform::RunAndWait(p.string(), {});
    EXPECT_FALSE(r.started) << p;
    // A status of -1 lies outside the 0 to 255 a program can exit with, so it cannot be mistaken
    // for a real result.
    EXPECT_EQ(-1, r.exitCode) << p;
  }
}

// A script in dir that runs body; returns its path.
std::string Script(const std::filesystem::path& dir, const char* name, const std::string& body) {
  namespace fs = std::filesystem;
  fs::create_directories(dir);
  fs::path script = dir / name;
  // The unnamed stream closes at the end of this statement. That matters because Linux refuses to
  // execute a file that is still open for writing.
  std::ofstream(script) << "#!/bin/sh\n" << body;
  fs::permissions(script, fs::perms::owner_all);
  return script.string();
}

// A file that cannot be opened reads as an empty string, so missing output appears as a failed
// comparison in the caller.
std::string Read(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(Process, RunAndWaitRunsInTheFolderAndGivesTheExitStatus) {
  namespace fs = std::filesystem;
  fs::path dir = TestHome() / "wait";
  // Blank, command substitution and quotes in the folder name would each break a launch that
  // pasted the folder into a shell command.
  fs::path folder = dir / "a b $(x) \"q\"";
  fs::create_directories(folder);
  const std::string program = Script(
      dir, "report", "pwd -P; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; echo oops >&2; exit 3\n");
  platform::RunOptions options;
  options.folder = folder.string();
  options.outputFile = (dir / "out").string();
  options.errorFile = (dir / "err").string();
  // Also from a path relative to our own folder: it is not taken from the child's.
  for (const std::string& path : {program, fs::relative(program, fs::current_path()).string()}) {
    platform::RunResult r = platform::RunAndWait(path, {"one two", "$(touch x)"}, options);
    EXPECT_TRUE(r.started) << path;
    EXPECT_FALSE(r.timedOut) << path;
    EXPECT_EQ(3, r.exitCode) << path;
    // The script prints its folder with pwd -P, which resolves links, hence canonical here. The
    // second pass uses the same output file and expects the same text, so each run must replace
    // the old content and not append to it.
    EXPECT_EQ(fs::canonical(folder).string() + "\none two\n$(touch x)\n", Read(options.outputFile));
    EXPECT_EQ("oops\n", Read(options.errorFile));
  }
  EXPECT_FALSE(fs::exists(folder / "x"));
}

TEST(Process, RunAndWaitReportsSignalsAndStopsAtItsLimit) {
  namespace fs = std::filesystem;
  fs::path dir = TestHome() / "wait-limit";
  platform::RunResult killed = platform::RunAndWait(Script(dir, "term", "kill -TERM $$\n"), {});
  EXPECT_TRUE(killed.started);
  // Death by a signal is reported as 128 plus its number, as shells do: SIGTERM is 15, giving 143,
  // and the SIGKILL at the limit below is 9, giving 137.
  EXPECT_EQ(128 + 15, killed.exitCode);

  platform::RunOptions options;
  options.timeoutMs = 50;
  // With exec the sleep takes over the shell's process, so the kill hits the sleep itself and
  // leaves no child behind for 30 seconds.
  platform::RunResult stuck = platform::RunAndWait(Script(dir, "stuck", "exec sleep 30\n"), {}, options);
  EXPECT_TRUE(stuck.started);
  EXPECT_TRUE(stuck.timedOut);
  EXPECT_EQ(128 + 9, stuck.exitCode);
}

// The environment entries of the options reach the program, in place of the
// caller's value of the same name; the rest of the caller's environment is
// kept. Once the stop question answers true the program gets SIGTERM: one
// that ends on it gives its own status, one that ignores it is still killed
// at the limit.
TEST(Process, RunAndWaitSetsTheEnvironmentAndStopsWhenAsked) {
  namespace fs = std::filesystem;
  fs::path dir = TestHome() / "wait-env";
  setenv("FW_PROCESS_TEST_KEPT", "kept", 1);
  setenv("FW_PROCESS_TEST_SET", "caller", 1);
  platform::RunOptions options;
  options.outputFile = (dir / "env-out").string();
  // Only the first equals sign separates name from value, so the second entry sets the value a=b.
  options.environment = {"FW_PROCESS_TEST_SET=child", "FW_PROCESS_TEST_NEW=a=b"};
  fs::create_directories(dir);
  // The grep counts the entries of the replaced name. Had the caller's entry been kept beside the
  // new one, it would print 2. Its match also makes the script end with status 0.
  platform::RunResult r = platform::RunAndWait(
      Script(dir, "env",
             "echo \"$FW_PROCESS_TEST_KEPT $FW_PROCESS_TEST_SET $FW_PROCESS_TEST_NEW\"; "
             "env | grep -c '^FW_PROCESS_TEST_SET='\n"),
      {}, options);
  EXPECT_TRUE(r.started);
  EXPECT_EQ(0, r.exitCode);
  EXPECT_FALSE(r.stopped);
  EXPECT_EQ("kept child a=b\n1\n", Read(options.outputFile));
  unsetenv("FW_PROCESS_TEST_KEPT");
  unsetenv("FW_PROCESS_TEST_SET");

  // Stopped once a file shows up: the trap ends the script with status 7.
  const fs::path flag = dir / "ready";
  platform::RunOptions stop;
  // Only a backstop: the stop question should end the script long before 20 seconds, and timedOut
  // must stay false.
  stop.timeoutMs = 20000;
  int asked = 0;
  stop.stopWhen = [&] {
    ++asked;
    return fs::exists(flag);
  };
  // The trap is set before the flag file is created. In the other order SIGTERM could arrive while
  // its default action still applied, and the status would be 143 instead of 7.
  platform::RunResult ended = platform::RunAndWait(
      Script(dir, "trap", "trap 'exit 7' TERM; touch '" + flag.string() +
                              "'; while :; do sleep 0.01; done\n"),
      {}, stop);
  EXPECT_TRUE(ended.started);
  EXPECT_TRUE(ended.stopped);
  EXPECT_FALSE(ended.timedOut);
  EXPECT_EQ(7, ended.exitCode);
  EXPECT_GE(asked, 1);

  // A flag of its own, since the one from the script above still exists and would answer true
  // before this script had set its trap.
  const fs::path deafFlag = dir / "deaf-ready";
  platform::RunOptions deaf;
  deaf.timeoutMs = 1000;
  deaf.stopWhen = [&] { return fs::exists(deafFlag); };
  // An empty trap makes the shell ignore SIGTERM, and the sleeps it starts inherit that. The run
  // therefore lasts until the one-second limit, and both stopped and timedOut are set.
  platform::RunResult killed = platform::RunAndWait(
      Script(dir, "deaf", "trap '' TERM; touch '" + deafFlag.string() +
                              "'; while :; do sleep 0.01; done\n"),
      {}, deaf);
  EXPECT_TRUE(killed.stopped);
  EXPECT_TRUE(killed.timedOut);
  EXPECT_EQ(128 + 9, killed.exitCode);
}

TEST(Process, OnlyFilesNoOneElseCanChangeAreSafeToRun) {
  namespace fs = std::filesystem;
  fs::path dir = TestHome() / "safe";
  fs::create_directories(dir / "folder");
  const std::string good = Script(dir, "good", "exit 0\n");
  // Others may read and execute the good file, so the cases below show that only write permission
  // counts against it.
  fs::permissions(good, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                            fs::perms::others_read | fs::perms::others_exec);
  // The write bit is added to the mode Script gave, so this file differs from an acceptable one in
  // that bit alone.
  fs::permissions(Script(dir, "group", "exit 0\n"), fs::perms::group_write, fs::perm_options::add);
  fs::permissions(Script(dir, "others", "exit 0\n"), fs::perms::others_write,
                  fs::perm_options::add);
  // It points at the file that passes, so the refusal is about the link and not about its target.
  fs::create_symlink(good, dir / "link");
  struct Case {
    const char* name;
    const char* reason;  // null: safe
  };
  const Case cases[] = {
      {"good", nullptr},
      {"group", "it is writable by its group or by others"},
      {"others", "it is writable by its group or by others"},
      {"link", "it is a link"},
      {"folder", "it is not a regular file"},
      {"missing", "it does not exist"},
  };
  for (const Case& c : cases) {
    std::string reason;
    EXPECT_EQ(c.reason == nullptr, platform::IsSafeToRun((dir / c.name).string(), &reason))
        << c.name;
    EXPECT_EQ(c.reason ? c.reason : "", reason) << c.name;
  }
  // The folder counts too: another user who may write it could put any
  // file there under the name.
  const fs::path open = dir / "open";
  const std::string inOpen = Script(open, "prog", "exit 0\n");
  fs::permissions(open, fs::perms::others_write, fs::perm_options::add);
  std::string why;
  EXPECT_FALSE(platform::IsSafeToRun(inOpen, &why));
  EXPECT_EQ("its folder is writable by its group or by others", why);
  // Taking the bit off the folder, with the file untouched, must turn the answer round, which
  // shows the folder was the only objection.
  fs::permissions(open, fs::perms::others_write, fs::perm_options::remove);
  EXPECT_TRUE(platform::IsSafeToRun(inOpen, &why)) << why;
  // A file of another user; only root can make one.
  const std::string foreign = Script(dir, "foreign", "exit 0\n");
  // The exit status doubles as the test for privilege: without it chown fails with a nonzero
  // status and the case is skipped.
  if (platform::RunAndWait("/bin/chown", {"4242", foreign}).exitCode == 0) {
    std::string reason;
    EXPECT_FALSE(platform::IsSafeToRun(foreign, &reason));
    EXPECT_EQ("it is owned by another user", reason);
  }
}

// What starts is what was checked: a file renamed over the checked one
// afterwards is not run, and nothing starts without a passed check.
TEST(Process, ACheckedProgramStartsTheFileThatWasChecked) {
  namespace fs = std::filesystem;
  const fs::path dir = TestHome() / "checked";
  const std::string game = Script(dir, "game", "echo checked > out\n");
  platform::CheckedProgram checked;
  std::string why;
  ASSERT_TRUE(checked.Check(game, &why)) << why;
  // The rename points the name at a new file but leaves the checked file's content as it was.
  // Opening the path again at the start would run the new script and write "swapped".
  fs::rename(Script(dir, "swapped", "echo swapped > out\n"), game);
  platform::RunOptions options;
  // Both scripts write to the relative name "out", so the run's folder decides where the result
  // lands.
  options.folder = dir.string();
  const platform::RunResult r = checked.RunAndWait({}, options);
  EXPECT_TRUE(r.started);
  EXPECT_EQ(0, r.exitCode);
  EXPECT_EQ("checked\n", Read((dir / "out").string())) << "the swapped file ran";

  // An ELF program, its arguments and exit code through the descriptor.
  platform::CheckedProgram env;
  ASSERT_TRUE(env.Check("/usr/bin/env", &why)) << why;
  // After sh -c and its command, "x" becomes $0, which leaves "a b" and "c" as the two counted by
  // $#. If "a b" were split on the way, the status would be 3.
  EXPECT_EQ(2, env.RunAndWait({"sh", "-c", "exit $#", "x", "a b", "c"}).exitCode);

  platform::CheckedProgram refused;
  EXPECT_FALSE(refused.Check((dir / "missing").string(), &why));
  EXPECT_EQ("it does not exist", why);
  EXPECT_FALSE(refused.RunAndWait({}).started);
  EXPECT_FALSE(refused.Start({}));
}

TEST(Process, OnlyWebLinksAreOpened) {
  // The scheme is matched in any case, and quotes in the query are accepted.
  for (const char* url : {"http://x", "https://example.org/a?b=c&d='e'", "HTTPS://Example.org/"})
    EXPECT_TRUE(platform::IsWebLink(url)) << url;
  // Refused before anything is started.
  for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "-help", "http://",
                          "https://", "https://x\n--y", "http://x\x7f", "ftp://host/", ""}) {
    // Refused here are other schemes, a scheme with nothing after it, text that a program would
    // read as an option, and otherwise good links that contain a control character such as a
    // newline or 0x7f.
    EXPECT_FALSE(platform::IsWebLink(url)) << url;
    EXPECT_FALSE(platform::OpenLink(url)) << url;
  }
  // A sane length: 2048 bytes at most.
  const std::string base = "https://example.org/";
  // The base is 20 bytes long, so 2028 letters reach the limit exactly and the 2029 of the next
  // check go one past it.
  EXPECT_TRUE(platform::IsWebLink(base + std::string(platform::kMaxWebLinkLength - base.size(), 'a')));
  EXPECT_FALSE(platform::IsWebLink(base + std::string(platform::kMaxWebLinkLength - base.size() + 1, 'a')));
}

}  // namespace

namespace {

// Stands in for the system service: it keeps the last program or link it was given, drops the
// arguments, and reports success without starting anything.
class RecordingService : public platform::ProcessService {
 public:
  bool StartProgram(const std::string& program, const std::vector<std::string>&) override {
    started = program;
    return true;
  }
  bool OpenLink(const std::string& url) override {
    opened = url;
    return true;
  }
  std::string started, opened;
};

TEST(Process, TheServiceInUseCanBeReplacedAndRestored) {
  platform::ProcessService* system = platform::SystemProcesses();
  ASSERT_NE(nullptr, system);
  RecordingService fake;
  // The service is set by the address of a local object, so it has to be reset before this test
  // returns. The checks up to the reset are EXPECTs, which carry on after a failure; an ASSERT
  // there could return early and leave a dangling pointer.
  platform::SetProcessService(&fake);
  EXPECT_EQ(&fake, platform::SystemProcesses());
  EXPECT_TRUE(platform::SystemProcesses()->OpenLink("https://example.org/"));
  EXPECT_EQ("https://example.org/", fake.opened);
  platform::SetProcessService(nullptr);
  // Setting null brings back the very object that was in use at first, not a new one.
  EXPECT_EQ(system, platform::SystemProcesses());
  // The system one refuses what the free functions refuse.
  EXPECT_FALSE(system->OpenLink("file:///etc/passwd"));
  EXPECT_FALSE(system->StartProgram((TestHome() / "no-such-program").string(), {}));
}

}  // namespace
