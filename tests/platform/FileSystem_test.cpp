// Tests of the POSIX file-system services: case lookup, regular files, renames and the atomic replace.
#include "platform/FileSystem.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "support/TestEnv.h"

namespace fsys = std::filesystem;
using namespace platform::fs;

namespace {

// Empties what an earlier run left, so tests that count the folder's entries count only their own.
// Each test needs its own name, or it would delete another's files.
fsys::path Fresh(const char* name) {
  fsys::path p = TestHome() / name;
  fsys::remove_all(p);
  fsys::create_directories(p);
  return p;
}

// Makes missing parent folders and overwrites an existing file. The stream is a temporary, closed
// at the end of the statement, so the bytes can be read back at once.
void Put(const fsys::path& p, const std::string& s) {
  fsys::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << s;
}

// A file that cannot be opened reads as an empty string, so this alone does not tell a missing
// file from an empty one.
std::string Get(const fsys::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

TEST(FileSystem, ResolveCaseMatchesEachComponent) {
  fsys::path root = Fresh("case");
  Put(root / "Cfg" / "Sub" / "Game.CFG", "x");
  std::string r = root.string();
  EXPECT_EQ(ResolveCase(r + "/Cfg/Sub/Game.CFG"), r + "/Cfg/Sub/Game.CFG");
  EXPECT_EQ(ResolveCase(r + "/cfg/SUB/game.cfg"), r + "/Cfg/Sub/Game.CFG");
  // One component without a match empties the whole result; no partly resolved path comes back.
  EXPECT_EQ(ResolveCase(r + "/cfg/nothere/game.cfg"), "");
  // The doubled slash collapses to one, while the "." component is kept as it stands.
  EXPECT_EQ(ResolveCase(r + "/cfg//sub/./game.cfg"), r + "/Cfg/Sub/./Game.CFG");
}

TEST(FileSystem, OnlyRegularFilesCount) {
  fsys::path root = Fresh("regular");
  Put(root / "f", "abc");
  EXPECT_TRUE(IsRegularFile((root / "f").string()));
  EXPECT_FALSE(IsRegularFile(root.string()));
  // The device exists and can be opened, but it is not a regular file.
  EXPECT_FALSE(IsRegularFile("/dev/null"));
  EXPECT_EQ(FileSize((root / "f").string()), 3);
  // A folder gives -1, which cannot be mistaken for the size 0 of an empty file.
  EXPECT_EQ(FileSize(root.string()), -1);
  EXPECT_FALSE(RemoveFile(root.string()));
}

TEST(FileSystem, MakeFoldersAndRenameNoReplace) {
  fsys::path root = Fresh("folders");
  EXPECT_TRUE(MakeFolders((root / "a/b/c").string()));
  EXPECT_TRUE(IsFolder((root / "a/b/c").string()));
  // A folder that is already there counts as success, but a file in the middle of the path, as
  // below, does not.
  EXPECT_TRUE(MakeFolders((root / "a/b/c").string()));
  Put(root / "file", "1");
  EXPECT_FALSE(MakeFolders((root / "file/sub").string()));

  Put(root / "x", "x");
  Put(root / "y", "y");
  EXPECT_FALSE(RenameNoReplace((root / "x").string(), (root / "y").string()));
  EXPECT_EQ(Get(root / "y"), "y");
  EXPECT_TRUE(RenameNoReplace((root / "x").string(), (root / "z").string()));
  EXPECT_FALSE(fsys::exists(root / "x"));
  EXPECT_EQ(Get(root / "z"), "x");
}

TEST(FileSystem, AtomicFileKeepsOldFileUntilCommit) {
  fsys::path root = Fresh("atomic");
  fsys::path target = root / "save.dat";
  Put(target, "old contents");

  {
    AtomicFile f;
    ASSERT_TRUE(f.Open(target.string()));
    EXPECT_TRUE(f.Write("new", 3));
    EXPECT_EQ(Get(target), "old contents") << "the target must stay whole while writing";
    // Dropped without Commit (a crash or an error): the old file stays.
  }
  EXPECT_EQ(Get(target), "old contents");

  {
    AtomicFile f;
    ASSERT_TRUE(f.Open(target.string()));
    EXPECT_TRUE(f.Write("half", 4));
    // Both the open and the write succeeded, so it is the mark alone that makes Commit refuse and
    // leave the target as it was.
    f.MarkFailed();
    EXPECT_FALSE(f.Commit());
  }
  EXPECT_EQ(Get(target), "old contents");

  EXPECT_TRUE(ReplaceFile(target.string(), "new", 3));
  EXPECT_EQ(Get(target), "new");
  // No temporary file is left behind.
  int count = 0;
  // Every entry is counted, whatever its name: 1 means that only save.dat is left after the
  // dropped, the failed and the finished write.
  for (auto& e : fsys::directory_iterator(root)) {
    (void)e;
    ++count;
  }
  EXPECT_EQ(count, 1);
  EXPECT_FALSE(ReplaceFile((root / "missing/x").string(), "n", 1));
}

// A link counts as itself, not as what it points to: "dangling" exists although its target does
// not, and "to-folder" is no folder although it leads to one.
TEST(FileSystem, ExistsNotFolderSeesLinksWithoutFollowingThem) {
  fsys::path root = Fresh("exists");
  Put(root / "file", "x");
  fsys::create_directories(root / "folder");
  fsys::create_symlink(root / "nowhere", root / "dangling");
  fsys::create_symlink(root / "folder", root / "to-folder");
  struct Case {
    const char* name;
    bool exists;
  };
  for (const Case& c : {Case{"file", true}, Case{"folder", false}, Case{"dangling", true},
                        Case{"to-folder", true}, Case{"missing", false}}) {
    EXPECT_EQ(c.exists, ExistsNotFolder((root / c.name).string())) << c.name;
  }
  EXPECT_TRUE(ExistsNotFolder("/dev/null"));
  EXPECT_FALSE(ExistsNotFolder(""));
}

TEST(FileSystem, CopyFileReplacesTheTargetNeverThroughALink) {
  fsys::path root = Fresh("copy");
  // More than one read's worth, every byte value.
  std::string big;
  // 7 shares no factor with 256, so every run of 256 steps gives each byte value once; for
  // example, i = 37 gives 259, which is cut to 3. Zero bytes are among them, so a copy that
  // stopped at one would be caught.
  for (int i = 0; i < 200000; ++i) big += static_cast<char>((i * 7) & 0xFF);
  Put(root / "source", big);
  Put(root / "victim", "VICTIM");

  struct Case {
    const char* name;
    void (*prepare)(const fsys::path& target, const fsys::path& victim);
  };
  const Case cases[] = {
      {"new", [](const fsys::path&, const fsys::path&) {}},
      {"old", [](const fsys::path& t, const fsys::path&) { Put(t, "old"); }},
      {"link", [](const fsys::path& t, const fsys::path& v) { fsys::create_symlink(v, t); }},
  };
  for (const Case& c : cases) {
    fsys::path target = root / (std::string("target-") + c.name);
    c.prepare(target, root / "victim");
    EXPECT_TRUE(CopyFile((root / "source").string(), target.string())) << c.name;
    // symlink_status looks at the name itself. The plain status would follow a link left in place
    // and wrongly find a regular file.
    EXPECT_TRUE(fsys::is_regular_file(fsys::symlink_status(target))) << c.name;
    // Compared inside EXPECT_TRUE so that a failure does not print 200000 bytes.
    EXPECT_TRUE(Get(target) == big) << c.name;
  }
  EXPECT_EQ("VICTIM", Get(root / "victim"));
  // No temporary file (".target.tmpXXXXXX") is left behind.
  int count = 0;
  // Adds one for each name that starts with a dot; none of the files this test makes itself does.
  for (auto& e : fsys::directory_iterator(root)) count += e.path().filename().string()[0] == '.';
  EXPECT_EQ(0, count);
}

TEST(FileSystem, CopyFileLeavesTheTargetWhenItCannotCopy) {
  fsys::path root = Fresh("copy-fail");
  Put(root / "secret", "SECRET");
  fsys::create_symlink(root / "secret", root / "link-source");
  fsys::create_directories(root / "folder");
  Put(root / "target", "KEEP");
  // The link leads to a readable file and is still refused, so a source is not followed through a
  // link either.
  for (const char* from : {"link-source", "folder", "missing"}) {
    EXPECT_FALSE(CopyFile((root / from).string(), (root / "target").string())) << from;
    EXPECT_EQ("KEEP", Get(root / "target")) << from;
  }
  EXPECT_FALSE(CopyFile((root / "secret").string(), (root / "no-folder" / "target").string()));
}

// The accepted form is a leading dot, a name, ".tmp-", a number made of digits, "-" and six
// letters or digits. The name may itself end in ".tmp"; five last characters, an empty number or
// "1x" as the number are refused.
TEST(FileSystem, TemporaryNamesAreRecognisable) {
  struct {
    const char* name;
    bool ours;
  } cases[] = {{".save.dat.tmp-123-aB9xYz", true}, {".a.tmp-1-abcdef", true},
               {".a.tmp.tmp-77-ZZZZZZ", true},     {".save.dat.tmpaB9xYz", false},
               {".a.tmp-12-abcde", false},         {".a.tmp--abcdef", false},
               {"a.tmp-1-abcdef", false},          {".a.tmp-1x-abcdef", false}};
  for (auto& c : cases) EXPECT_EQ(IsTemporaryName(c.name), c.ours) << c.name;
}

// Writers killed between creating their temporary file and renaming it
// leave it behind; the next write into the folder removes those (so each
// killed writer here cleared the one before), but not the temporary files
// of writers still at work.
TEST(FileSystem, TemporaryFilesOfKilledWritersGoOnTheNextWrite) {
  fsys::path root = Fresh("stale");
  fsys::path target = root / "save.dat";
  Put(target, "old");
  for (int i = 0; i < 3; ++i) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      AtomicFile f;
      if (f.Open(target.string())) {
        f.Write("complete new contents", 21);
        // Empties the stream's buffer into the file, so the one left behind holds the full 21
        // bytes and not just a name.
        std::fflush(f.Stream());
      }
      // SIGKILL cannot be caught and runs no destructors, so the AtomicFile gets no chance to
      // clean up. The _exit after it keeps the child from ever running on into the parent's tests.
      raise(SIGKILL);
      _exit(1);
    }
    int status = 0;
    // Until it is waited for, a killed child keeps its process id and could still pass for a
    // running writer.
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
  }
  auto temps = [&] {
    int n = 0;
    for (auto& e : fsys::directory_iterator(root)) n += IsTemporaryName(e.path().filename().string());
    return n;
  };
  ASSERT_EQ(temps(), 1) << "the last killed writer's file is left, the earlier ones are gone";
  EXPECT_EQ(Get(target), "old");
  // Process 1 always runs: its file is a write under way. Other names are
  // never touched.
  Put(root / ".save.dat.tmp-1-abcdef", "live");
  // Without the "-" after "tmp" this name is not a recognised one, so temps() leaves it out of its
  // counts.
  Put(root / ".save.dat.tmpABCDEF", "not ours");
  AtomicFile busy;
  ASSERT_TRUE(busy.Open((root / "other.dat").string()));

  EXPECT_TRUE(ReplaceFile(target.string(), "new", 3));
  EXPECT_EQ(Get(target), "new");
  // The two left are process 1's file and the one that busy holds open. Its Commit below renames
  // the latter away, which brings the count to 1.
  EXPECT_EQ(temps(), 2) << "the killed writer's file is gone";
  EXPECT_TRUE(fsys::exists(root / ".save.dat.tmp-1-abcdef"));
  EXPECT_TRUE(fsys::exists(root / ".save.dat.tmpABCDEF"));
  EXPECT_TRUE(busy.Write("x", 1));
  EXPECT_TRUE(busy.Commit()) << "a write of this process under way is left alone";
  EXPECT_EQ(Get(root / "other.dat"), "x");
  EXPECT_EQ(temps(), 1);
}
