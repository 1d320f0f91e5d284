// Tests of the file layer: placement, folders, names, the scrambler and the atomic replace.
#include "framework/core/File.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/FileFixture.h"

namespace fsys = std::filesystem;

using FileTest = FileFixture;

TEST(FileStatic, AppDataFolderWaitsForTheCompanyFolder) {
  File::ResetForTesting();
  File::SetAppNameForTesting(u"late");
  EXPECT_EQ(File::GetAppDataFolder(), u"");
  File::SetVendor(u"Tarvel");
  WString folder = File::GetAppDataFolder();
  EXPECT_EQ(folder, wstr::FromUtf8((TestHome() / "data" / "Tarvel" / "late").string() + "/"));
  EXPECT_TRUE(fsys::is_directory(wstr::ToUtf8(folder)));
  File::ResetForTesting();
}

TEST(FileStatic, CompanyFolderThatClimbsOutIsRefused) {
  File::ResetForTesting();
  File::SetAppNameForTesting(u"x");
  File::SetVendor(u"..");
  EXPECT_EQ(File::GetAppDataFolder(), u"");
  File::ResetForTesting();
}

TEST(FileStatic, NamesAndPaths) {
  EXPECT_EQ(File::AppNameFromFileName(u"game.full.exe"), u"game");
  EXPECT_EQ(File::AppNameFromFileName(u"/opt/x/engine"), u"engine");
  struct {
    const char16_t* in;
    const char16_t* folder;
  } split[] = {{u"a\\b/c.txt", u"a\\b/"}, {u"c.txt", u""}, {u"\\c.txt", u""}, {u"a/b\\c", u"a/b\\"}};
  for (auto& c : split) EXPECT_EQ(File::SplitPath(c.in), c.folder) << wstr::ToUtf8(c.in);
  struct {
    const char16_t* name;
    bool safe;
  } safe[] = {{u"Player 1", true}, {u"", false},     {u".", false},    {u"..", false},
              {u"a/b", false},     {u"a\\b", false}, {u"a\nb", false}, {u"..x", true}};
  for (auto& c : safe) EXPECT_EQ(File::IsSafeComponent(c.name), c.safe) << wstr::ToUtf8(c.name);
}

TEST_F(FileTest, ReadsPreferThePerUserCopyAndDeleteRemovesOnlyIt) {
  Put(prog_ / "cfg" / "x.cfg", "program");
  EXPECT_EQ(File::ReadPath(u"cfg\\x.cfg"), (prog_ / "cfg" / "x.cfg").string());
  Put(user_ / "cfg" / "x.cfg", "user");
  EXPECT_EQ(File::ReadPath(u"cfg/x.cfg"), (user_ / "cfg" / "x.cfg").string());
  EXPECT_TRUE(File::Delete(u"cfg/x.cfg"));
  EXPECT_TRUE(fsys::exists(prog_ / "cfg" / "x.cfg"));
  EXPECT_EQ(File::ReadPath(u"cfg/x.cfg"), (prog_ / "cfg" / "x.cfg").string());
  EXPECT_FALSE(File::Delete(u"cfg/x.cfg")) << "the program folder's file is never removed";
  EXPECT_TRUE(fsys::exists(prog_ / "cfg" / "x.cfg"));
}

TEST_F(FileTest, WritesGoToThePerUserFolderCreatingFolders) {
  Put(prog_ / "save.dat", "program");
  ASSERT_TRUE(File::ReplaceFile(u"saves\\p1\\save.dat", "abc", 3));
  EXPECT_EQ(Get(user_ / "saves" / "p1" / "save.dat"), "abc");
  EXPECT_FALSE(fsys::exists(prog_ / "saves"));
  ASSERT_TRUE(File::ReplaceFile(u"save.dat", "new", 3));
  EXPECT_EQ(Get(prog_ / "save.dat"), "program");
  EXPECT_EQ(Get(user_ / "save.dat"), "new");
}

TEST_F(FileTest, AppendCopiesTheProgramFileFirst) {
  Put(prog_ / "cfg" / "sub" / "x.cfg", "base");
  fsys::create_directories(user_ / "cfg");
  std::string path = File::AppendPath(u"cfg\\sub\\x.cfg");
  EXPECT_EQ(path, (user_ / "cfg" / "sub" / "x.cfg").string());
  EXPECT_EQ(Get(user_ / "cfg" / "sub" / "x.cfg"), "base");

  // Appending to a file that exists nowhere creates no folder.
  File f(u"nowhere/y.txt");
  EXPECT_FALSE(f.OpenA());
  EXPECT_FALSE(fsys::exists(user_ / "nowhere"));
  File g(u"cfg/y.txt");
  EXPECT_TRUE(g.OpenA());
  EXPECT_EQ(g.Write(WString(u"hi")), 1);
  g.Close();
  EXPECT_EQ(Get(user_ / "cfg" / "y.txt"), "hi");
}

TEST_F(FileTest, CaseInsensitiveLookupForRelativeNames) {
  Put(prog_ / "Data" / "Images" / "Logo.PNG", "png");
  EXPECT_TRUE(File::Exists(u"data\\images\\logo.png"));
  EXPECT_EQ(File::FileSize(u"DATA/IMAGES/LOGO.PNG"), 3);
  EXPECT_EQ(File::ReadPath(u"data/images/logo.png"), (prog_ / "Data" / "Images" / "Logo.PNG").string());
  Put(user_ / "DATA" / "images" / "logo.png", "user");
  EXPECT_EQ(File::ReadPath(u"Data/Images/Logo.PNG"), (user_ / "DATA" / "images" / "logo.png").string());
  // Writing an existing per-user file under another case replaces it.
  ASSERT_TRUE(File::ReplaceFile(u"data/IMAGES/LOGO.png", "x", 1));
  EXPECT_EQ(Get(user_ / "DATA" / "images" / "logo.png"), "x");
  EXPECT_FALSE(File::Exists(u"data/images"));  // a folder is no file
}

TEST_F(FileTest, CopyRenameAndFolderChain) {
  Put(prog_ / "empty", "");
  EXPECT_TRUE(File::Copy(u"empty", u"copy"));
  EXPECT_TRUE(fsys::exists(prog_ / "copy"));
  EXPECT_EQ(fsys::file_size(prog_ / "copy"), 0u);
  EXPECT_FALSE(File::Copy(u"missing", u"copy2"));

  Put(prog_ / "a", "a");
  EXPECT_FALSE(File::Rename(u"a", u"copy"));
  EXPECT_TRUE(File::Rename(u"a", u"b"));
  EXPECT_EQ(Get(prog_ / "b"), "a");

  EXPECT_TRUE(File::CreateFolderChain(u"\\one\\two/three"));
  EXPECT_TRUE(fsys::is_directory(prog_ / "one" / "two" / "three"));
  EXPECT_TRUE(File::CreateFolderChain(u"ONE/Two/four"));
  EXPECT_TRUE(fsys::is_directory(prog_ / "one" / "two" / "four"));
  EXPECT_FALSE(File::CreateFolderChain(u"b/sub"));  // b is a file
}

TEST_F(FileTest, ScramblerRoundTripAndPieces) {
  std::vector<uint8_t> data(300);
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 7);
  std::vector<uint8_t> whole = data;
  File::DecryptData(whole.data(), whole.size());
  EXPECT_NE(whole, data);
  std::vector<uint8_t> pieces = data;
  File::DecryptData(pieces.data(), 1);
  File::DecryptData(pieces.data() + 1, 100);
  File::DecryptData(pieces.data() + 101, 199);
  EXPECT_EQ(pieces, whole);
  File::DecryptData(whole.data(), whole.size());
  EXPECT_EQ(whole, data);
}

TEST_F(FileTest, LoadEncryptedFileWritesTheTwinOnce) {
  Put(prog_ / "img.png", "plain bytes");
  std::vector<uint8_t> out;
  ASSERT_TRUE(File::LoadEncryptedFile(u"img.png", out));
  EXPECT_EQ(std::string(out.begin(), out.end()), "plain bytes");
  ASSERT_TRUE(fsys::exists(prog_ / "img.pnge"));
  EXPECT_NE(Get(prog_ / "img.pnge"), "plain bytes");
  fsys::remove(prog_ / "img.png");
  ASSERT_TRUE(File::LoadEncryptedFile(u"img.png", out));
  EXPECT_EQ(std::string(out.begin(), out.end()), "plain bytes");
  EXPECT_FALSE(File::LoadEncryptedFile(u"none.png", out));
  EXPECT_TRUE(out.empty());
}

TEST_F(FileTest, InstanceOpenModesAndSaveData) {
  File f(u"d/data.bin");
  EXPECT_EQ(f.GetState(), File::kNeverOpened);
  EXPECT_TRUE(f.SaveData(WString(u"ab")));
  EXPECT_EQ(Get(user_ / "d" / "data.bin"), std::string("ab\0", 3));
  std::vector<uint8_t> bytes;
  EXPECT_TRUE(f.LoadData(bytes));
  EXPECT_EQ(bytes.size(), 3u);

  // "rw" is an update mode: reads and writes in place.
  ASSERT_TRUE(f.OpenRW());
  char c = 0;
  EXPECT_EQ(f.Read(&c, 1), 1);
  EXPECT_EQ(c, 'a');
  EXPECT_EQ(f.Seek(0, 0), 0);
  EXPECT_EQ(f.Write(WString(u"X")), 1);
  f.Close();
  EXPECT_EQ(f.GetState(), File::kClosed);
  EXPECT_EQ(Get(user_ / "d" / "data.bin"), std::string("Xb\0", 3));

  File missing(u"missing");
  EXPECT_FALSE(missing.OpenR());
  EXPECT_EQ(missing.GetState(), File::kOpenFailed);
  EXPECT_EQ(missing.Read(&c, 1), 0);
  EXPECT_EQ(missing.Seek(0, 0), -1);
}

TEST_F(FileTest, ReplaceFileRefusesAFolderTarget) {
  fsys::create_directories(user_ / "dir");
  EXPECT_FALSE(File::ReplaceFile(u"dir", "x", 1));
  EXPECT_TRUE(fsys::is_directory(user_ / "dir"));
}
