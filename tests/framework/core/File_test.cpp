// Tests of the file layer: placement, folders, names, the scrambler and the atomic replace.
#include "framework/core/File.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "framework/core/ConfigFile.h"
#include "framework/core/Debug.h"
#include "framework/core/OutputFile.h"
#include "framework/core/TextFileUnicode.h"
#include "support/FileFixture.h"
#include "support/TestEnv.h"

namespace fsys = std::filesystem;

using FileTest = FileFixture;

// The app name alone gives no folder; the company name completes the path, which ends in "/" and
// is created on disk by the call that asks for it. The names are static state, so the test resets
// them at both ends to keep them out of other tests.
TEST(FileStatic, AppDataFolderWaitsForTheCompanyFolder) {
  File::ResetForTesting();
  File::SetAppNameForTesting(u"late");
  // This empty answer must not be remembered, or the same call after SetVendor could not find the
  // folder.
  EXPECT_EQ(File::GetAppDataFolder(), u"");
  File::SetVendor(u"Tarvel");
  WString folder = File::GetAppDataFolder();
  EXPECT_EQ(folder, wstr::FromUtf8((TestHome() / "data" / "Tarvel" / "late").string() + "/"));
  EXPECT_TRUE(fsys::is_directory(wstr::ToUtf8(folder)));
  File::ResetForTesting();
}

// A per-user folder that others may write lets them change or replace the
// player's files: said once, when the folder is found, and used all the
// same (for the company folder as for the program's own).
TEST(FileStatic, APerUserFolderOthersMayWriteIsSaidOnce) {
  for (const char* open : {"Tarvel", "Tarvel/shared"}) {
    SCOPED_TRACE(open);
    File::ResetForTesting();
    File::SetAppNameForTesting(u"shared");
    File::SetVendor(u"Tarvel");
    const fsys::path folder = TestHome() / "data" / open;
    fsys::create_directories(TestHome() / "data" / "Tarvel" / "shared");
    // Opened before the first GetAppDataFolder call, because that call is the one that looks at
    // the mode. In the first round the parent is open to others, in the second the program's own
    // folder.
    fsys::permissions(folder, fsys::perms::all);
    std::vector<std::string> errors;
    Debug::SetErrorSink([&errors](const std::string& line) { errors.push_back(line); });
    const WString first = File::GetAppDataFolder();
    // A second lookup in the same state must add no message; the single error expected below
    // covers both calls.
    File::GetAppDataFolder();
    // The sink holds a reference to the local vector, so it is removed before the vector goes out
    // of scope.
    Debug::SetErrorSink(nullptr);
    // Back to write access for the owner alone. The next round and the silent case at the end use
    // the same folders and would otherwise report this one too.
    fsys::permissions(folder, fsys::perms::owner_all | fsys::perms::group_read |
                                  fsys::perms::group_exec | fsys::perms::others_read |
                                  fsys::perms::others_exec);
    EXPECT_EQ(wstr::FromUtf8((TestHome() / "data" / "Tarvel" / "shared").string() + "/"), first);
    ASSERT_EQ(1u, errors.size());
    // The message has to name the folder that is open, which in the first round is the parent and
    // not the folder returned.
    EXPECT_NE(std::string::npos, errors[0].find(folder.string() + ", where the game keeps"))
        << errors[0];
  }
  // The user's own folder: nothing said.
  File::ResetForTesting();
  File::SetAppNameForTesting(u"shared");
  File::SetVendor(u"Tarvel");
  std::vector<std::string> errors;
  Debug::SetErrorSink([&errors](const std::string& line) { errors.push_back(line); });
  File::GetAppDataFolder();
  Debug::SetErrorSink(nullptr);
  EXPECT_EQ(std::vector<std::string>{}, errors);
  File::ResetForTesting();
}

// A per-user folder that cannot be made (a file in its place) is said,
// with the folder and the reason; until there is one, nothing is written by
// a relative name, never into the program folder in its place.
TEST(FileStatic, WithoutAPerUserFolderNothingIsWritten) {
  const SavedEnv keep({"XDG_DATA_HOME"});
  const fsys::path dir = TestHome() / "no-user-folder";
  fsys::create_directories(dir / "program");
  const fsys::path root = dir / "data-file";
  // A regular file as the data root makes folder creation below it fail whatever rights the user
  // has, which removing write permission would not do for root.
  std::ofstream(root) << "a file\n";
  setenv("XDG_DATA_HOME", root.c_str(), 1);
  File::ResetForTesting();
  File::SetAppNameForTesting(u"nofolder");
  File::SetProgramFolder(wstr::FromUtf8((dir / "program").string()));
  File::SetVendor(u"Tarvel");
  // The text gives the full folder that was wanted first, then the part of the path that stands in
  // the way.
  EXPECT_EQ("the folder " + (root / "Tarvel" / "nofolder").string() + " cannot be made: " +
                root.string() + " is a file, not a folder",
            File::UserFolderProblem());
  EXPECT_EQ(FileLocation::kNowhere, File::Place(u"game.cfg", File::kForWriting).folder);
  EXPECT_EQ(FileLocation::kNowhere, File::Place(u"game.cfg", File::kForAppending).folder);
  EXPECT_FALSE(File::ReplaceFile(u"game.cfg", "x", 1));
  // An empty program folder shows that none of the three attempts above fell back to it.
  EXPECT_TRUE(fsys::is_empty(dir / "program"));
  File::ResetForTesting();
}

// With ".." the folder would land above the data root, so the answer is the same empty string as
// with no company folder at all.
TEST(FileStatic, CompanyFolderThatClimbsOutIsRefused) {
  File::ResetForTesting();
  File::SetAppNameForTesting(u"x");
  File::SetVendor(u"..");
  EXPECT_EQ(File::GetAppDataFolder(), u"");
  File::ResetForTesting();
}

// The app name is the last path part cut at its first dot, so "game.full.exe" gives "game" and not
// "game.full". SplitPath takes both separators and keeps the last one, so folder plus file name
// gives the path again.
TEST(FileStatic, NamesAndPaths) {
  EXPECT_EQ(File::AppNameFromFileName(u"game.full.exe"), u"game");
  EXPECT_EQ(File::AppNameFromFileName(u"/opt/x/engine"), u"engine");
  struct {
    const char16_t* in;
    const char16_t* folder;
  } split[] = {{u"a\\b/c.txt", u"a\\b/"}, {u"c.txt", u""}, {u"\\c.txt", u""}, {u"a/b\\c", u"a/b\\"}};
  // In "\c.txt" the only separator is the leading one, and that counts as no folder.
  for (auto& c : split) EXPECT_EQ(File::SplitPath(c.in), c.folder) << wstr::ToUtf8(c.in);
  struct {
    const char16_t* name;
    bool safe;
    const char* what;
  } safe[] = {{u"Player 1", true, "blank"}, {u"", false, "empty"},   {u".", false, "dot"},
              {u"..", false, "dot dot"},    {u"a/b", false, "slash"}, {u"a\\b", false, "backslash"},
              {u"a\nb", false, "line feed"}, {u"..x", true, "dots and more"},
              // The control characters' edges: 0x01 and 0x1F refused, 0x20 taken;
              // 0x7F refused between 0x7E and 0x80, which are taken.
              {u"a\x01" u"b", false, "0x01"}, {u"a\x1F" u"b", false, "0x1F"},
              {u"\x20", true, "0x20 alone"},   {u"a\x7E" u"b", true, "0x7E"},
              {u"a\x7F" u"b", false, "0x7F"},  {u"a\x80" u"b", true, "0x80"}};
  // A component is a single path part, so either separator makes it unsafe. Dots are refused only
  // as the whole name: ".." fails, "..x" passes.
  for (auto& c : safe) EXPECT_EQ(c.safe, File::IsSafeComponent(c.name)) << c.what;
  // The length is passed explicitly because a string built from the bare literal would end at the
  // zero and test just "a".
  EXPECT_FALSE(File::IsSafeComponent(WString(u"a\0b", 3))) << "0x00 inside a name";
}

// The per-user copy hides the program's file of the same name. Deleting the copy uncovers the
// program's file again, which is how a player's change is undone.
TEST_F(FileTest, ReadsPreferThePerUserCopyAndDeleteRemovesOnlyIt) {
  Put(prog_ / "cfg" / "x.cfg", "program");
  EXPECT_EQ(File::ReadPath(u"cfg\\x.cfg"), (prog_ / "cfg" / "x.cfg").string());
  Put(user_ / "cfg" / "x.cfg", "user");
  // The same file asked for with "/" instead of "\"; both spellings must lead to one place.
  EXPECT_EQ(File::ReadPath(u"cfg/x.cfg"), (user_ / "cfg" / "x.cfg").string());
  EXPECT_TRUE(File::Delete(u"cfg/x.cfg"));
  EXPECT_TRUE(fsys::exists(prog_ / "cfg" / "x.cfg"));
  EXPECT_EQ(File::ReadPath(u"cfg/x.cfg"), (prog_ / "cfg" / "x.cfg").string());
  // No per-user copy is left now, so Delete has nothing it may remove and reports failure although
  // the name can still be read.
  EXPECT_FALSE(File::Delete(u"cfg/x.cfg")) << "the program folder's file is never removed";
  EXPECT_TRUE(fsys::exists(prog_ / "cfg" / "x.cfg"));
}

// ReplaceFile makes the missing folders "saves" and "p1" itself. A program file of the same name
// is left alone and merely hidden by the new per-user one.
TEST_F(FileTest, WritesGoToThePerUserFolderCreatingFolders) {
  Put(prog_ / "save.dat", "program");
  ASSERT_TRUE(File::ReplaceFile(u"saves\\p1\\save.dat", "abc", 3));
  EXPECT_EQ(Get(user_ / "saves" / "p1" / "save.dat"), "abc");
  EXPECT_FALSE(fsys::exists(prog_ / "saves"));
  ASSERT_TRUE(File::ReplaceFile(u"save.dat", "new", 3));
  EXPECT_EQ(Get(prog_ / "save.dat"), "program");
  EXPECT_EQ(Get(user_ / "save.dat"), "new");
}

// Reads prefer the per-user file, so one that held just the appended text would hide the shipped
// content. Copying the program's file first keeps old and new text together.
TEST_F(FileTest, AppendCopiesTheProgramFileFirst) {
  Put(prog_ / "cfg" / "sub" / "x.cfg", "base");
  // Only "cfg" is made here; "sub" has to be created by AppendPath for the copy to succeed.
  fsys::create_directories(user_ / "cfg");
  std::string path = File::AppendPath(u"cfg\\sub\\x.cfg");
  EXPECT_EQ(path, (user_ / "cfg" / "sub" / "x.cfg").string());
  EXPECT_EQ(Get(user_ / "cfg" / "sub" / "x.cfg"), "base");

  // Appending to a file that exists nowhere creates no folder.
  File f(u"nowhere/y.txt");
  EXPECT_FALSE(f.OpenA());
  EXPECT_FALSE(fsys::exists(user_ / "nowhere"));
  File g(u"cfg/y.txt");
  // The folder "cfg" exists by now, so append mode can create the new file in it.
  EXPECT_TRUE(g.OpenA());
  // Write answers 1 for a text of two characters, so the result is not a character count. The file
  // check below shows one byte per character.
  EXPECT_EQ(g.Write(WString(u"hi")), 1);
  g.Close();
  EXPECT_EQ(Get(user_ / "cfg" / "y.txt"), "hi");
}

// Names in game data need not match the case on disk, so folders and file name are all matched
// without regard to case, also where the file system tells cases apart.
TEST_F(FileTest, CaseInsensitiveLookupForRelativeNames) {
  Put(prog_ / "Data" / "Images" / "Logo.PNG", "png");
  EXPECT_TRUE(File::Exists(u"data\\images\\logo.png"));
  EXPECT_EQ(File::FileSize(u"DATA/IMAGES/LOGO.PNG"), 3);
  // The path returned has the spelling found on disk, not the one asked for, so it can be opened
  // directly.
  EXPECT_EQ(File::ReadPath(u"data/images/logo.png"), (prog_ / "Data" / "Images" / "Logo.PNG").string());
  Put(user_ / "DATA" / "images" / "logo.png", "user");
  EXPECT_EQ(File::ReadPath(u"Data/Images/Logo.PNG"), (user_ / "DATA" / "images" / "logo.png").string());
  // Writing an existing per-user file under another case replaces it.
  ASSERT_TRUE(File::ReplaceFile(u"data/IMAGES/LOGO.png", "x", 1));
  // Without the lookup on writing, a second tree "data/IMAGES" would appear beside "DATA/images",
  // and reads would have two candidates for one name.
  EXPECT_EQ(Get(user_ / "DATA" / "images" / "logo.png"), "x");
  EXPECT_FALSE(File::Exists(u"data/images"));  // a folder is no file
}

// Copies and renames are writes like any other: their targets go to the
// per-user folder, and the program folder is never changed (it may be
// read-only).
TEST_F(FileTest, CopyRenameAndFolderChain) {
  // An empty source checks that copying zero bytes counts as success and still creates the target.
  Put(prog_ / "empty", "");
  EXPECT_TRUE(File::Copy(u"empty", u"copy"));
  EXPECT_TRUE(fsys::exists(user_ / "copy"));
  EXPECT_EQ(fsys::file_size(user_ / "copy"), 0u);
  EXPECT_FALSE(fsys::exists(prog_ / "copy")) << "the program folder is not written";
  EXPECT_FALSE(File::Copy(u"missing", u"copy2"));
  // The source by the reading rule: a per-user copy wins.
  Put(user_ / "cfg" / "x.cfg", "user");
  // The same name now exists in both folders with different text, so the content of the copy tells
  // which one was read.
  Put(prog_ / "cfg" / "x.cfg", "program");
  EXPECT_TRUE(File::Copy(u"cfg/x.cfg", u"saves/x.bak"));
  EXPECT_EQ(Get(user_ / "saves" / "x.bak"), "user");
  EXPECT_FALSE(fsys::exists(prog_ / "saves"));

  Put(prog_ / "a", "a");
  EXPECT_FALSE(File::Rename(u"a", u"b")) << "a program folder's file never moves";
  EXPECT_EQ(Get(prog_ / "a"), "a");
  Put(user_ / "a", "mine");
  // "copy" is left in the per-user folder by the first step; Rename refuses to overwrite it.
  EXPECT_FALSE(File::Rename(u"a", u"copy")) << "the target exists";
  // The folder "old" does not exist yet, so Rename has to make it, under the per-user folder.
  EXPECT_TRUE(File::Rename(u"a", u"old/b"));
  EXPECT_EQ(Get(user_ / "old" / "b"), "mine");
  EXPECT_FALSE(fsys::exists(user_ / "a"));
  EXPECT_FALSE(fsys::exists(prog_ / "b"));
  EXPECT_FALSE(fsys::exists(prog_ / "old"));

  // The chain is created under the program folder; the leading separator is dropped, and both
  // kinds may be mixed in one name.
  EXPECT_TRUE(File::CreateFolderChain(u"\\one\\two/three"));
  EXPECT_TRUE(fsys::is_directory(prog_ / "one" / "two" / "three"));
  // "ONE/Two" is matched to the existing "one/two", so just "four" is new. Without that match a
  // second tree would appear beside the first.
  EXPECT_TRUE(File::CreateFolderChain(u"ONE/Two/four"));
  EXPECT_TRUE(fsys::is_directory(prog_ / "one" / "two" / "four"));
  Put(prog_ / "b", "a file");
  EXPECT_FALSE(File::CreateFolderChain(u"b/sub"));  // b is a file
}

// DecryptData works in place and is its own inverse, so one call both scrambles and unscrambles.
TEST_F(FileTest, ScramblerRoundTripAndPieces) {
  std::vector<uint8_t> data(300);
  // 7 is odd, so the first 256 values, taken modulo 256, run through every byte value once; at i =
  // 37 the product 259 wraps to 3.
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 7);
  std::vector<uint8_t> whole = data;
  File::DecryptData(whole.data(), whole.size());
  EXPECT_NE(whole, data);
  std::vector<uint8_t> pieces = data;
  // The same 300 bytes cut into 1, 100 and 199. Equal results mean a caller can feed data in
  // uneven pieces without passing an offset; a key tied to the position within a call would fail
  // here.
  File::DecryptData(pieces.data(), 1);
  File::DecryptData(pieces.data() + 1, 100);
  File::DecryptData(pieces.data() + 101, 199);
  EXPECT_EQ(pieces, whole);
  File::DecryptData(whole.data(), whole.size());
  EXPECT_EQ(whole, data);
}

// A scrambled twin the game folder ships is read unscrambled; a plain file
// alone is read as it is, and no twin is made anywhere (the program folder
// may be read-only; the search pictures made 12 new files there a search).
TEST_F(FileTest, LoadEncryptedFileReadsTheTwinOrThePlainFileAndWritesNothing) {
  Put(prog_ / "img.png", "plain bytes");
  std::vector<uint8_t> out;
  ASSERT_TRUE(File::LoadEncryptedFile(u"img.png", out));
  EXPECT_EQ(std::string(out.begin(), out.end()), "plain bytes");
  // The twin's name is the plain name with "e" added; neither folder may gain one from a read.
  EXPECT_FALSE(fsys::exists(prog_ / "img.pnge"));
  EXPECT_FALSE(fsys::exists(user_ / "img.pnge"));
  // Listing the whole program folder catches a new file of any name, not just the expected twin.
  EXPECT_EQ(std::vector<std::string>{"img.png"}, [&] {
    std::vector<std::string> names;
    for (const auto& e : fsys::directory_iterator(prog_)) names.push_back(e.path().filename());
    return names;
  }());

  std::string scrambled = "twin bytes";
  // Scrambles the text with the same call the loader can undo, as the transform is its own
  // inverse.
  File::DecryptData(reinterpret_cast<uint8_t*>(scrambled.data()), scrambled.size());
  Put(prog_ / "img.pnge", scrambled);
  ASSERT_TRUE(File::LoadEncryptedFile(u"img.png", out));
  EXPECT_EQ(std::string(out.begin(), out.end()), "twin bytes") << "the twin comes first";
  // With the plain file gone the twin alone is enough: the name asked for need not exist itself.
  fsys::remove(prog_ / "img.png");
  ASSERT_TRUE(File::LoadEncryptedFile(u"img.png", out));
  EXPECT_EQ(std::string(out.begin(), out.end()), "twin bytes");
  EXPECT_FALSE(File::LoadEncryptedFile(u"none.png", out));
  // The buffer still held the twin's bytes from the load before, so a failed load has to empty it
  // rather than leave stale data.
  EXPECT_TRUE(out.empty());
}

// SaveData and LoadData are called here with no open or close around them, while the other calls
// work between an open and Close. GetState tells never opened, closed and failed apart.
TEST_F(FileTest, InstanceOpenModesAndSaveData) {
  File f(u"d/data.bin");
  EXPECT_EQ(f.GetState(), File::kNeverOpened);
  EXPECT_TRUE(f.SaveData(WString(u"ab")));
  // Two characters are saved as three bytes, since the closing zero is written too. The explicit
  // length keeps that zero in the expected string.
  EXPECT_EQ(Get(user_ / "d" / "data.bin"), std::string("ab\0", 3));
  std::vector<uint8_t> bytes;
  EXPECT_TRUE(f.LoadData(bytes));
  EXPECT_EQ(bytes.size(), 3u);

  // "rw" is an update mode: reads and writes in place.
  ASSERT_TRUE(f.OpenRW());
  char c = 0;
  EXPECT_EQ(f.Read(&c, 1), 1);
  EXPECT_EQ(c, 'a');
  // Back to the start, so that the write lands on the "a" and not after the byte just read.
  EXPECT_EQ(f.Seek(0, 0), 0);
  EXPECT_EQ(f.Write(WString(u"X")), 1);
  f.Close();
  EXPECT_EQ(f.GetState(), File::kClosed);
  // One byte changed and the length is still 3, so opening for update did not truncate the file.
  EXPECT_EQ(Get(user_ / "d" / "data.bin"), std::string("Xb\0", 3));

  File missing(u"missing");
  EXPECT_FALSE(missing.OpenR());
  EXPECT_EQ(missing.GetState(), File::kOpenFailed);
  // After a failed open the object can still be called: Read reports 0 bytes and Seek reports -1.
  EXPECT_EQ(missing.Read(&c, 1), 0);
  EXPECT_EQ(missing.Seek(0, 0), -1);
}

// A folder in the target's place makes the replace fail and must survive it.
TEST_F(FileTest, ReplaceFileRefusesAFolderTarget) {
  fsys::create_directories(user_ / "dir");
  EXPECT_FALSE(File::ReplaceFile(u"dir", "x", 1));
  EXPECT_TRUE(fsys::is_directory(user_ / "dir"));
}

// What counts is whether the depth ever drops below the start. "a/../b" goes 1, 0, 1 and stays
// inside; "a/../../b" goes 1, 0, -1 and is out, though it ends on a name. A leading "\" is still
// relative, while a leading "/" is absolute.
TEST(FileStatic, NamesThatStayInside) {
  struct {
    const char16_t* name;
    bool inside;
  } cases[] = {{u"a/b.txt", true},     {u"a/../b", true},       {u"./a", true},
               {u"\\a\\b", true},      {u"..", false},          {u"../a", false},
               {u"a/../../b", false},  {u"a\\..\\..\\b", false}, {u"/etc/x", false},
               {u"..x/y", true}};
  for (auto& c : cases) EXPECT_EQ(File::StaysInside(c.name), c.inside) << wstr::ToUtf8(c.name);
}

// Every writer, and delete, copy, rename and folder creation, refuses a
// name that climbs out of its folder, and the per-user writers and delete an
// absolute one; nothing is written or removed outside.
TEST_F(FileTest, NamesThatLeaveTheFolderAreRefusedEverywhere) {
  // Named after this test's per-user folder, so that the folder outside is its own too.
  const fsys::path outside = TestHome() / ("outside-" + user_.filename().string());
  fsys::create_directories(outside);
  Put(outside / "victim.txt", "keep");
  // A climb depends on where it starts, so there is one for each folder: the first serves the
  // writers and Delete, the second Copy, Rename and CreateFolderChain.
  const fsys::path rel = fsys::relative(outside, user_);
  const fsys::path relProg = fsys::relative(outside, prog_);
  const WString climb = wstr::FromUtf8((rel / "new.txt").string());
  // Goes down into "x" first and mixes both separators, so a check that looked just for a leading
  // "../" would let it through.
  const WString climbBack = wstr::FromUtf8("x\\..\\" + (rel / "new.txt").string());
  const WString absolute = wstr::FromUtf8((outside / "new.txt").string());
  const WString victim = wstr::FromUtf8((rel / "victim.txt").string());
  Put(prog_ / "src.txt", "src");
  // Refusals are written to the debug text, which the end of the test reads back.
  Debug::AllowDebugDotText(true);

  using Op = std::function<bool(const WString&)>;
  // Each operation returns true when its write was let through, so every one must answer false.
  // Eight writers with three names each make 24 attempts.
  struct Case {
    const char* what;
    Op op;
  } cases[] = {
      {"ReplaceFile", [](const WString& n) { return File::ReplaceFile(n, "x", 1); }},
      {"WritePath", [](const WString& n) { return !File::WritePath(n).empty(); }},
      {"AppendPath", [](const WString& n) { return !File::AppendPath(n).empty(); }},
      {"File::OpenW", [](const WString& n) { File f(n); return f.OpenW(); }},
      {"File::SaveData", [](const WString& n) { File f(n); return f.SaveData(WString(u"x")); }},
      {"OutputFile", [](const WString& n) { OutputFile f(n); return f.OpenW(); }},
      {"TextFileUnicode", [](const WString& n) { TextFileUnicode f(n); return f.OpenOut(1); }},
      {"ConfigFile::Flush",
       [](const WString& n) {
         ConfigFile cfg(n, ConfigFile::Options().Plain().Quiet());
         cfg.Write(u"s", u"k", 1);
         // The answer is taken before flushes are turned off, so it is the result of a real
         // attempt to write.
         bool ok = cfg.Flush();
         cfg.AllowFlushes(false);
         return ok;
       }},
  };
  for (const Case& c : cases) {
    for (const WString& name : {climb, climbBack, absolute}) {
      EXPECT_FALSE(c.op(name)) << c.what << " " << wstr::ToUtf8(name);
      // Checked after each attempt, because a writer could report failure and still leave a file
      // behind.
      EXPECT_FALSE(fsys::exists(outside / "new.txt")) << c.what << " " << wstr::ToUtf8(name);
    }
  }
  EXPECT_FALSE(File::Delete(victim));
  // The same climbs written with "\", and one into the program folder.
  std::string back = (rel / "victim.txt").string();
  for (char& ch : back) if (ch == '/') ch = '\\';
  EXPECT_FALSE(File::Delete(wstr::FromUtf8(back))) << back;
  // This climb ends on a file that does exist in the program folder, so a false answer cannot come
  // from a missing file; its survival is checked further down.
  std::string toProgram = fsys::relative(prog_ / "src.txt", user_).string();
  for (char& ch : toProgram) if (ch == '/') ch = '\\';
  EXPECT_FALSE(File::Delete(wstr::FromUtf8(toProgram))) << toProgram;
  EXPECT_FALSE(File::Delete(wstr::FromUtf8(fsys::relative(prog_ / "src.txt", user_).string())));
  EXPECT_FALSE(File::Delete(wstr::FromUtf8((outside / "victim.txt").string())));
  Put(user_ / "mine.txt", "mine");
  EXPECT_FALSE(File::Delete(wstr::FromUtf8((user_ / "mine.txt").string())))
      << "an absolute name is refused even inside the per-user folder";
  // The system resolves "sub/.." through a real folder, so "sub" has to exist for the path to work
  // as written.
  fsys::create_directories(user_ / "sub");
  EXPECT_TRUE(File::Delete(u"sub/../mine.txt")) << "a name that comes back in stays allowed";
  const WString progClimb = wstr::FromUtf8((relProg / "new.txt").string());
  EXPECT_FALSE(File::Copy(u"src.txt", progClimb));
  EXPECT_FALSE(File::Rename(u"src.txt", progClimb));
  // Here the source climbs and the target is harmless; Rename has to check both names.
  EXPECT_FALSE(File::Rename(wstr::FromUtf8((relProg / "victim.txt").string()), u"got.txt"));
  EXPECT_FALSE(File::CreateFolderChain(wstr::FromUtf8((relProg / "dir").string())));
  EXPECT_FALSE(fsys::exists(outside / "new.txt"));
  EXPECT_FALSE(fsys::exists(outside / "dir"));
  EXPECT_EQ(Get(outside / "victim.txt"), "keep");
  EXPECT_TRUE(fsys::exists(prog_ / "src.txt"));

  // Closed before the file is read, so that the lines written so far are in it.
  Debug::CloseDebugFile();
  Debug::AllowDebugDotText(false);
  const std::string log = Get(user_ / "debug.txt");
  EXPECT_NE(log.find("File::WritePath refused " + wstr::ToUtf8(climb) +
                     ": the name climbs out of its folder"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("File::Delete refused " + (user_ / "mine.txt").string() + ": absolute name"),
            std::string::npos)
      << log;
}

TEST_F(FileTest, WithoutAPerUserFolderAbsoluteNamesAreUsedAsGiven) {
  // Tools run without a company folder and write where they are told.
  File::ResetForTesting();
  // The reset also drops the folders the fixture had set, so the program folder is given again; no
  // company folder follows, which leaves the per-user folder out.
  File::SetProgramFolder(wstr::FromUtf8(prog_.string()));
  const fsys::path target = prog_ / "tool" / "out.bin";
  EXPECT_TRUE(File::ReplaceFile(wstr::FromUtf8(target.string()), "ab", 2));
  EXPECT_EQ(Get(target), "ab");
  // Freedom for absolute names does not extend to relative ones: a climb is refused here too.
  EXPECT_FALSE(File::ReplaceFile(u"../climb.bin", "ab", 2));
  EXPECT_FALSE(fsys::exists(prog_.parent_path() / "climb.bin"));
}

// A placement says which folder the name went to, its path there and
// whether a file is there; a refused name, and a write whose folders cannot
// be made, go nowhere. The name stays as given.
TEST_F(FileTest, EachPlacingSaysWhereTheNameWentAndWhetherAFileIsThere) {
  Put(prog_ / "both.txt", "program");
  Put(user_ / "both.txt", "user");
  Put(prog_ / "prog.txt", "program");
  Put(prog_ / "cfg" / "app.txt", "program");
  // A plain file named "block" makes the folder needed for "block/x.txt" impossible. That write
  // goes nowhere with refused still false, which tells a failure on disk from a name that is not
  // allowed.
  Put(user_ / "block", "a file where a folder would go");
  Put(prog_ / "images" / "ship.pnge", "scrambled");
  Put(prog_ / "images" / "ship.png", "plain");
  Put(user_ / "images" / "ship.pnge", "a copy");
  Put(user_ / "images" / "theirs.png", "a copy");
  const WString absolute = wstr::FromUtf8((prog_ / "prog.txt").string());
  using L = FileLocation;
  // Each row gives a name, the way it is placed and the expected answer; twin defaults to false,
  // so only rows that find a scrambled file set it.
  struct {
    WString name;
    File::Placing how;
    L::Folder folder;
    fsys::path path;  // empty: no path
    bool exists;
    bool refused;
    bool twin = false;
  } cases[] = {
      {u"both.txt", File::kForReading, L::kUserFolder, user_ / "both.txt", true, false},
      {u"prog.txt", File::kForReading, L::kProgramFolder, prog_ / "prog.txt", true, false},
      {u"none.txt", File::kForReading, L::kProgramFolder, prog_ / "none.txt", false, false},
      {absolute, File::kForReading, L::kAsGiven, prog_ / "prog.txt", true, false},
      {u"BOTH.TXT", File::kInProgramFolder, L::kProgramFolder, prog_ / "both.txt", true, false},
      {u"prog.txt", File::kInPerUserFolder, L::kUserFolder, user_ / "prog.txt", false, false},
      {u"new\\sub\\n.txt", File::kForWriting, L::kUserFolder, user_ / "new/sub/n.txt", false,
       false},
      {u"both.txt", File::kForWriting, L::kUserFolder, user_ / "both.txt", true, false},
      {u"block/x.txt", File::kForWriting, L::kNowhere, "", false, false},
      {u"../out.txt", File::kForWriting, L::kNowhere, "", false, true},
      {absolute, File::kForWriting, L::kNowhere, "", false, true},
      {u"cfg/app.txt", File::kForAppending, L::kUserFolder, user_ / "cfg/app.txt", true, false},
      {u"a/../../x", File::kForAppending, L::kNowhere, "", false, true},
      // A file the game ships: the program folder's twin, else its plain
      // file; a per-user copy never counts.
      {u"images/ship.png", File::kShippedFile, L::kProgramFolder, prog_ / "images/ship.pnge", true,
       false, true},
      {u"IMAGES/Ship.PNG", File::kShippedFile, L::kProgramFolder, prog_ / "images/ship.pnge", true,
       false, true},
      {u"both.txt", File::kShippedFile, L::kProgramFolder, prog_ / "both.txt", true, false},
      {u"images/theirs.png", File::kShippedFile, L::kProgramFolder, prog_ / "images/theirs.png",
       false, false},
  };
  // The rows share one set of folders, and placing for writing or appending changes it: appending
  // to "cfg/app.txt" leaves a per-user copy. A new row must not rely on a name that an earlier one
  // has created.
  for (const auto& c : cases) {
    SCOPED_TRACE(wstr::ToUtf8(c.name) + " placing " + std::to_string(c.how));
    const FileLocation at = File::Place(c.name, c.how);
    EXPECT_EQ(c.name, at.name);
    EXPECT_EQ(c.folder, at.folder);
    EXPECT_EQ(c.path.empty() ? std::string() : c.path.string(), at.path);
    EXPECT_EQ(c.exists, at.exists);
    EXPECT_EQ(c.refused, at.refused);
    EXPECT_EQ(c.twin, at.twin);
  }
  EXPECT_TRUE(fsys::is_directory(user_ / "new" / "sub")) << "writing made the folders";
  EXPECT_FALSE(fsys::exists(user_ / "new" / "sub" / "n.txt")) << "but not the file";
  EXPECT_EQ("program", Get(user_ / "cfg" / "app.txt")) << "appending copied the program's file";

  // Without a per-user folder everything stays in the program folder, and
  // absolute names are written where they say.
  File::ResetForTesting();
  File::SetProgramFolder(wstr::FromUtf8(prog_.string()));
  // The same name and placing gave the per-user folder in the table above; now the program folder
  // stands in for it.
  const FileLocation mine = File::Place(u"prog.txt", File::kInPerUserFolder);
  EXPECT_EQ(FileLocation::kProgramFolder, mine.folder);
  EXPECT_EQ((prog_ / "prog.txt").string(), mine.path);
  // This absolute name was refused for writing in the table; the difference is that no per-user
  // folder is set.
  const FileLocation tool = File::Place(absolute, File::kForWriting);
  EXPECT_EQ(FileLocation::kAsGiven, tool.folder);
  EXPECT_FALSE(tool.refused);
}
