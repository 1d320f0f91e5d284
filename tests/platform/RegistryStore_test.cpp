// The registry stores: key folders, value files, unsafe paths, damaged files kept aside and leftover temporary files.
#include "platform/RegistryStore.h"
#include "support/MemoryRegistryStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/TestEnv.h"

namespace {

using platform::RegistryRoot;

TEST(RegistryStore, BothStoresAgreeOnKeysAndValues) {
  auto file = platform::NewFileRegistryStore((TestHome() / "store-agree").string());
  auto memory = platform::NewMemoryRegistryStore();
  for (platform::RegistryStore* s : {file.get(), memory.get()}) {
    const std::vector<std::string> key = {"SOFTWARE", "Co", "Game"};
    EXPECT_FALSE(s->KeyExists(RegistryRoot::CurrentUser, key));
    EXPECT_EQ(-1, s->SubKeyCount(RegistryRoot::CurrentUser, key));
    platform::RegistryValues v;
    EXPECT_FALSE(s->ReadValues(RegistryRoot::CurrentUser, key, &v));
    EXPECT_FALSE(s->WriteValues(RegistryRoot::CurrentUser, key, v));
    ASSERT_TRUE(s->CreateKey(RegistryRoot::CurrentUser, key));
    EXPECT_TRUE(s->KeyExists(RegistryRoot::CurrentUser, {"software", "CO"}));
    EXPECT_FALSE(s->KeyExists(RegistryRoot::Users, key));
    EXPECT_EQ(1, s->SubKeyCount(RegistryRoot::CurrentUser, {"SOFTWARE", "Co"}));
    v["a"] = {1, std::string("x\0y", 3)};
    v[""] = {3, ""};
    ASSERT_TRUE(s->WriteValues(RegistryRoot::CurrentUser, key, v));
    platform::RegistryValues back;
    ASSERT_TRUE(s->ReadValues(RegistryRoot::CurrentUser, key, &back));
    EXPECT_EQ(v, back);
    EXPECT_FALSE(s->DeleteKey(RegistryRoot::CurrentUser, {"SOFTWARE", "Co"}));
    EXPECT_TRUE(s->DeleteKey(RegistryRoot::CurrentUser, key));
    EXPECT_FALSE(s->KeyExists(RegistryRoot::CurrentUser, key));
    for (const auto& bad : std::vector<std::vector<std::string>>{
             {".."}, {"a", ".", "b"}, {"a/b"}, {"a\nb"}, {""}}) {
      EXPECT_FALSE(s->CreateKey(RegistryRoot::CurrentUser, bad)) << bad.size();
      EXPECT_FALSE(s->KeyExists(RegistryRoot::CurrentUser, bad));
    }
  }
}

TEST(RegistryStore, DamagedLinesAreSkippedAndTheRestKept) {
  const auto folder = TestHome() / "store-damaged";
  auto s = platform::NewFileRegistryStore(folder.string());
  ASSERT_TRUE(s->CreateKey(RegistryRoot::LocalMachine, {"K"}));
  std::ofstream(folder / "HKEY_LOCAL_MACHINE/k/values", std::ios::binary)
      << "registry-values 1\nzz 1 61\n62 1 63\n64 x 65\n66 1\n";
  platform::RegistryValues v;
  ASSERT_TRUE(s->ReadValues(RegistryRoot::LocalMachine, {"K"}, &v));
  ASSERT_EQ(1u, v.size());
  EXPECT_EQ("c", v["b"].data);
  // Writing leaves no temporary file behind: the values and the damaged
  // file's kept bytes.
  ASSERT_TRUE(s->WriteValues(RegistryRoot::LocalMachine, {"K"}, v));
  std::vector<std::string> files;
  for (const auto& e : std::filesystem::directory_iterator(folder / "HKEY_LOCAL_MACHINE/k"))
    files.push_back(e.path().filename().string());
  std::sort(files.begin(), files.end());
  EXPECT_EQ((std::vector<std::string>{"values", "values.damaged"}), files);
}

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A values file that does not read whole (emptied, cut short, bytes
// flipped) gives the values that read; its bytes are kept beside it before
// anything writes over it, and the report that names both files comes once.
TEST(RegistryStore, ADamagedValuesFileIsKeptAsideAndSaidOnce) {
  const std::string whole = "registry-values 1\n61 1 78\n62 3 0102\n63 4 2a000000\n";
  std::string flipped = whole;
  flipped[whole.find("62 3") + 1] ^= 0x40;  // "62" -> "6r"
  std::string bigType = whole;
  bigType.replace(whole.find(" 4 "), 3, " 4294967296 ");
  const struct {
    const char* name;
    std::string bytes;
    size_t values;       // how many read
    const char* damage;  // in the report
  } cases[] = {
      {"emptied", "", 0, "(it is empty); no stored values are used"},
      {"cut in a line", whole.substr(0, whole.size() - 4), 2,
       "(1 line from line 4 on do not read): kept as"},
      {"cut in its header", whole.substr(0, 9), 0, "its first line is not \"registry-values 1\""},
      {"a flipped byte", flipped, 2, "(1 line from line 3 on do not read)"},
      {"a type out of range", bigType, 2, "(1 line from line 4 on do not read)"},
      {"a name twice", whole + "61 1 79\n", 3, "(1 line from line 5 on do not read)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto folder = TestHome() / (std::string("store-kept-") + c.name);
    auto s = platform::NewFileRegistryStore(folder.string());
    ASSERT_TRUE(s->CreateKey(RegistryRoot::LocalMachine, {"K"}));
    const auto file = folder / "HKEY_LOCAL_MACHINE/k/values";
    std::ofstream(file, std::ios::binary) << c.bytes;
    platform::RegistryValues v;
    ASSERT_TRUE(s->ReadValues(RegistryRoot::LocalMachine, {"K"}, &v));
    EXPECT_EQ(c.values, v.size());
    const std::string report = s->TakeDamageReport();
    EXPECT_EQ(0u, report.find(file.string() + " is damaged ")) << report;
    EXPECT_NE(std::string::npos, report.find(c.damage)) << report;
    EXPECT_EQ("", s->TakeDamageReport()) << "taken once";
    if (c.bytes.empty()) {
      EXPECT_FALSE(std::filesystem::exists(file.string() + ".damaged"));
    } else {
      EXPECT_NE(std::string::npos, report.find("kept as " + file.string() + ".damaged"))
          << report;
      EXPECT_EQ(c.bytes, ReadAll(file.string() + ".damaged"));
    }
    // Read again, nothing more is said; written, the file reads whole.
    ASSERT_TRUE(s->ReadValues(RegistryRoot::LocalMachine, {"K"}, &v));
    EXPECT_EQ("", s->TakeDamageReport());
    ASSERT_TRUE(s->WriteValues(RegistryRoot::LocalMachine, {"K"}, v));
    auto again = platform::NewFileRegistryStore(folder.string());
    platform::RegistryValues back;
    ASSERT_TRUE(again->ReadValues(RegistryRoot::LocalMachine, {"K"}, &back));
    EXPECT_EQ(v, back);
    EXPECT_EQ("", again->TakeDamageReport());
    if (!c.bytes.empty()) {
      EXPECT_EQ(c.bytes, ReadAll(file.string() + ".damaged")) << "the kept bytes stay";
    }
  }
}

// A damaged file whose bytes cannot be kept (a folder where the copy goes)
// is never written over.
TEST(RegistryStore, ADamagedFileThatCannotBeKeptIsNotWrittenOver) {
  const auto folder = TestHome() / "store-unkept";
  auto s = platform::NewFileRegistryStore(folder.string());
  ASSERT_TRUE(s->CreateKey(RegistryRoot::LocalMachine, {"K"}));
  const auto file = folder / "HKEY_LOCAL_MACHINE/k/values";
  const std::string bytes = "registry-values 1\n61 1 7";
  std::ofstream(file, std::ios::binary) << bytes;
  std::filesystem::create_directory(file.string() + ".damaged");
  platform::RegistryValues v;
  ASSERT_TRUE(s->ReadValues(RegistryRoot::LocalMachine, {"K"}, &v));
  const std::string report = s->TakeDamageReport();
  EXPECT_NE(std::string::npos, report.find("could not be kept as " + file.string() + ".damaged"))
      << report;
  EXPECT_NE(std::string::npos, report.find("it is not written over")) << report;
  EXPECT_FALSE(s->WriteValues(RegistryRoot::LocalMachine, {"K"}, {{"a", {1, "b"}}}));
  EXPECT_EQ(bytes, ReadAll(file));
}

// The temporary files that a write killed before its rename left in a key's
// folder go with the first read: the shared pattern's and the store's
// earlier "values.tmpXXXXXX"; a file of another name stays.
TEST(RegistryStore, LeftoverTemporaryFilesGoAtTheFirstRead) {
  const auto folder = TestHome() / "store-leftovers";
  auto s = platform::NewFileRegistryStore(folder.string());
  ASSERT_TRUE(s->CreateKey(RegistryRoot::LocalMachine, {"K"}));
  const auto key = folder / "HKEY_LOCAL_MACHINE/k";
  std::ofstream(key / "values", std::ios::binary) << "registry-values 1\n61 1 78\n";
  // A process id no process has (above the kernel's largest).
  const std::vector<std::string> leftovers = {"values.tmpAb3dE9", ".values.tmp-99999999-Qx12Zz"};
  for (const std::string& name : leftovers) std::ofstream(key / name) << "half";
  std::ofstream(key / "values.tmp-note") << "not ours";
  platform::RegistryValues v;
  ASSERT_TRUE(s->ReadValues(RegistryRoot::LocalMachine, {"K"}, &v));
  EXPECT_EQ(1u, v.size());
  for (const std::string& name : leftovers)
    EXPECT_FALSE(std::filesystem::exists(key / name)) << name;
  EXPECT_TRUE(std::filesystem::exists(key / "values.tmp-note"));
  EXPECT_EQ("", s->TakeDamageReport());
}

// Without a per-user configuration root there is no store folder: nothing
// is stored anywhere (never at the file system's root).
TEST(RegistryStore, WithoutAFolderNothingIsStored) {
  auto s = platform::NewFileRegistryStore("");
  EXPECT_FALSE(s->CreateKey(RegistryRoot::CurrentUser, {"Game"}));
  EXPECT_FALSE(s->KeyExists(RegistryRoot::CurrentUser, {}));
  EXPECT_FALSE(s->WriteValues(RegistryRoot::CurrentUser, {}, {{"a", {1, "b"}}}));
  platform::RegistryValues v;
  EXPECT_FALSE(s->ReadValues(RegistryRoot::CurrentUser, {}, &v));
  EXPECT_FALSE(std::filesystem::exists("/HKEY_CURRENT_USER"));
  const char* config = std::getenv("XDG_CONFIG_HOME");
  EXPECT_EQ(std::string(config) + "/Tarvel/registry", platform::DefaultRegistryFolder());
}

}  // namespace
