// The registry stores: key folders, value files, unsafe paths and damaged files.
#include "platform/RegistryStore.h"
#include "support/MemoryRegistryStore.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <filesystem>
#include <fstream>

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
  // Writing leaves no temporary file behind.
  ASSERT_TRUE(s->WriteValues(RegistryRoot::LocalMachine, {"K"}, v));
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(folder / "HKEY_LOCAL_MACHINE/k")) {
    (void)e;
    ++files;
  }
  EXPECT_EQ(1, files);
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
