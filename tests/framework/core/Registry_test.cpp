// The registry wrapper: roots, keys, typed values and their limits, over a memory store and the file store.
#include "framework/core/Registry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/Debug.h"

#include "platform/RegistryStore.h"
#include "support/ErrorLines.h"
#include "support/MemoryRegistryStore.h"
#include "support/TestEnv.h"

namespace {

// Gives each test an empty memory store. The registry layer gets a raw pointer while store_ keeps
// ownership, so the store has to outlive its installation.
class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    store_ = platform::NewMemoryRegistryStore();
    platform::SetRegistryStore(store_.get());
  }
  // Uninstalls the store before the fixture's members are destroyed, so no pointer to a dead store
  // is left behind.
  void TearDown() override { platform::SetRegistryStore(nullptr); }
  std::unique_ptr<platform::RegistryStore> store_;
};

TEST_F(RegistryTest, RootsAndKeys) {
  Registry r;
  EXPECT_EQ(HKEY_LOCAL_MACHINE, r.GetRootKey());
  EXPECT_FALSE(r.PathIsValid());
  // A root that is refused must leave the earlier one in force, as the next check shows.
  EXPECT_FALSE(r.SetRootKey(HKEY_CURRENT_CONFIG));
  EXPECT_EQ(HKEY_LOCAL_MACHINE, r.GetRootKey());
  EXPECT_TRUE(r.SetRootKey(HKEY_CURRENT_USER));
  EXPECT_EQ(HKEY_CURRENT_USER, r.GetRootKey());
  // ClearKey also puts the root back to HKEY_LOCAL_MACHINE, so the current user root chosen above
  // does not carry over.
  EXPECT_TRUE(r.ClearKey());
  EXPECT_EQ(HKEY_LOCAL_MACHINE, r.GetRootKey());

  // The second argument says whether a missing key may be created. With false the call fails and
  // the reason is kept for GetLastError.
  EXPECT_FALSE(r.SetKey(u"SOFTWARE\\Tarvel\\DQSL", false));
  EXPECT_EQ(kRegistryNotFound, r.GetLastError());
  EXPECT_FALSE(r.KeyExists(u"SOFTWARE\\Tarvel\\DQSL"));
  EXPECT_TRUE(r.SetKey(u"SOFTWARE\\Tarvel\\DQSL", true));
  EXPECT_EQ(WString(u"SOFTWARE\\Tarvel\\DQSL"), r.GetCurrentPath());
  // Only the deeper path was created, so this also shows that its parent keys came into being with
  // it.
  EXPECT_TRUE(r.KeyExists(u"software\\tarvel"));  // names compare without case
  EXPECT_FALSE(r.KeyExists(u"SOFTWARE\\Tarvel", HKEY_USERS));
  // An empty path is accepted, but it leaves the object without a valid current path.
  EXPECT_TRUE(r.SetKey(u"", false));
  EXPECT_FALSE(r.PathIsValid());

  EXPECT_TRUE(r.SetKey(u"SOFTWARE\\Tarvel", false));
  // The count is for the current key, SOFTWARE\Tarvel, whose one subkey is DQSL. It drops to 0
  // below once that subkey is deleted by its full path.
  EXPECT_EQ(1, r.GetSubKeyCount());
  EXPECT_FALSE(r.DeleteKey(u"SOFTWARE\\Tarvel")) << "a key with subkeys is refused";
  EXPECT_TRUE(r.DeleteKey(u"SOFTWARE\\Tarvel\\DQSL"));
  EXPECT_TRUE(r.DeleteKey(u"SOFTWARE\\Tarvel\\DQSL")) << "a missing key counts as deleted";
  EXPECT_EQ(0, r.GetSubKeyCount());
  // A ".." part is refused rather than resolved to the parent.
  EXPECT_FALSE(r.CreateKey(u"SOFTWARE\\..\\x"));
}

TEST_F(RegistryTest, ValuesAndTheirLimits) {
  Registry r;
  ASSERT_TRUE(r.CreateKey(u"SOFTWARE\\Tarvel\\DQSL"));
  // A missing value is told apart by size -1 and type 0, while ReadInt hands back the caller's
  // default.
  EXPECT_EQ(-1, r.GetDataSize(u"RandomSeed"));
  EXPECT_EQ(0u, r.GetDataType(u"RandomSeed"));
  EXPECT_EQ(7, r.ReadInt(u"RandomSeed", 7));

  EXPECT_TRUE(r.WriteInt(u"RandomSeed", 32768));
  EXPECT_TRUE(r.ValueExists(u"RandomSeed"));
  // Integers are written as four raw bytes of type REG_BINARY and not as REG_DWORD; ReadInt takes
  // both.
  EXPECT_EQ(REG_BINARY, r.GetDataType(u"RandomSeed"));
  EXPECT_EQ(4, r.GetDataSize(u"RandomSeed"));
  EXPECT_EQ(32768, r.ReadInt(u"RandomSeed", 0));
  // The comma operator makes sure the write is done before the read.
  EXPECT_EQ(-5, (r.WriteInt(u"neg", -5), r.ReadInt(u"neg", 0)));

  // A DWORD reads as a number; an 8-byte value gives the default.
  platform::RegistryValues values;
  std::vector<std::string> path = {"SOFTWARE", "Tarvel", "DQSL"};
  // The present values are read first and written back with the additions, so "neg" is still there
  // for the deletion at the end.
  ASSERT_TRUE(store_->ReadValues(platform::RegistryRoot::LocalMachine, path, &values));
  // The bytes are little-endian, so 2A 00 00 00 is 42. The explicit length keeps the zero bytes in
  // the string.
  values["dword"] = {REG_DWORD, std::string("\x2A\0\0\0", 4)};
  values["qword"] = {REG_QWORD, std::string(8, '\1')};
  // 300 characters and the terminator are over the limit for reading, and the result is the
  // default, not a shortened text.
  values["long"] = {REG_SZ, std::string(300, 'x') + '\0'};
  ASSERT_TRUE(store_->WriteValues(platform::RegistryRoot::LocalMachine, path, values));
  EXPECT_EQ(42, r.ReadInt(u"dword", 0));
  EXPECT_EQ(9, r.ReadInt(u"qword", 9));
  EXPECT_EQ("dflt", r.ReadString(u"long", u"dflt"));
  EXPECT_EQ("dflt", r.ReadString(u"dword", u"dflt")) << "not a text type";

  EXPECT_TRUE(r.WriteString(u"InstallDir", WString(254, u'a')));
  EXPECT_EQ(std::string(254, 'a'), r.ReadString(u"InstallDir", u""));
  // 254 characters is the longest text accepted. One more is refused as a whole, so the earlier
  // value stays.
  EXPECT_FALSE(r.WriteString(u"InstallDir", WString(255, u'b')));
  EXPECT_EQ(std::string(254, 'a'), r.ReadString(u"InstallDir", u"")) << "nothing written";
  // Units above 0xFF keep their low byte.
  EXPECT_TRUE(r.WriteString(u"\u0141x", u"\u0101\u00e9"));
  // Value names are narrowed too: U+0141 became 0x41, so the value is found under "Ax".
  EXPECT_EQ("\x01\xE9", r.ReadString(u"\x41x", u""));
  // The default goes through the same narrowing: U+01E9 comes back as the byte E9.
  EXPECT_EQ("\xE9", r.ReadString(u"none", u"\u01e9"));

  int count = r.GetValueCount();
  EXPECT_TRUE(r.DeleteValue(u"neg"));
  // The second deletion fails, unlike deleting a missing key, and the count must drop by one only.
  EXPECT_FALSE(r.DeleteValue(u"neg"));
  EXPECT_EQ(count - 1, r.GetValueCount());
}

TEST_F(RegistryTest, FileStoreSurvivesARestart) {
  const std::string folder = (TestHome() / "registry-restart").string();
  {
    auto store = platform::NewFileRegistryStore(folder);
    platform::SetRegistryStore(store.get());
    Registry r;
    ASSERT_TRUE(r.CreateKey(u"SOFTWARE\\Tarvel\\DQSL"));
    EXPECT_TRUE(r.WriteString(u"InstallDir", u"/games/dq"));
    EXPECT_TRUE(r.WriteInt(u"RandomSeed", 1234));
    // A line break inside a name must not split the entry in the file; the count of 3 after the
    // restart would show it.
    EXPECT_TRUE(r.WriteString(u"odd name\nwith break", u"v"));
    // The store is local to this block, so it is uninstalled before it is destroyed.
    platform::SetRegistryStore(nullptr);
  }
  // A second store on the same folder stands for the next start: it shares no memory with the
  // first, so whatever it returns came from the files.
  auto store = platform::NewFileRegistryStore(folder);
  platform::SetRegistryStore(store.get());
  Registry r;
  ASSERT_TRUE(r.SetKey(u"SOFTWARE\\Tarvel\\DQSL", false));
  EXPECT_EQ("/games/dq", r.ReadString(u"InstallDir", u""));
  EXPECT_EQ(1234, r.ReadInt(u"RandomSeed", 0));
  EXPECT_EQ("v", r.ReadString(u"odd name\nwith break", u""));
  EXPECT_EQ(3, r.GetValueCount());
  // The fixture's store goes back in, because the local one is destroyed before TearDown runs.
  platform::SetRegistryStore(store_.get());
}

// A values file damaged between two starts: the game reads what is left,
// and one error line (not one a read) names the file and its kept copy.
TEST_F(RegistryTest, ADamagedValuesFileIsLoggedOnce) {
  const std::filesystem::path folder = TestHome() / "registry-damaged";
  {
    auto store = platform::NewFileRegistryStore(folder.string());
    platform::SetRegistryStore(store.get());
    Registry r;
    ASSERT_TRUE(r.CreateKey(u"SOFTWARE\\Tarvel\\DQSL"));
    EXPECT_TRUE(r.WriteString(u"InstallDir", u"/games/dq"));
    EXPECT_TRUE(r.WriteInt(u"RandomSeed", 1234));
    platform::SetRegistryStore(nullptr);
  }
  // On disk the root keeps its name, the key parts are in lower case, and the values of a key
  // share one file.
  const std::filesystem::path file = folder / "HKEY_LOCAL_MACHINE/software/tarvel/dqsl/values";
  std::ifstream in(file, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  // Without this check, subtracting 3 from a very short size would wrap around and cut nothing.
  ASSERT_GT(bytes.size(), 10u);
  // Cut within its last line.
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes.substr(0, bytes.size() - 3);
  auto store = platform::NewFileRegistryStore(folder.string());
  platform::SetRegistryStore(store.get());
  // Catching starts before the first access to the key, so an error line from loading the file is
  // not missed.
  ErrorLines caught;
  Registry r;
  ASSERT_TRUE(r.SetKey(u"SOFTWARE\\Tarvel\\DQSL", false));
  // The count and the two reads each need the damaged file's values, which gives a repeated error
  // line three chances to appear.
  const int count = r.GetValueCount();
  const std::string dir = r.ReadString(u"InstallDir", u"");
  const int seed = r.ReadInt(u"RandomSeed", 7);
  const std::vector<std::string> errors = caught.Take();
  EXPECT_EQ(1, count);
  // The lines go in the order of the names: the seed's, the last, was cut.
  EXPECT_EQ("/games/dq", dir);
  // The cut entry is dropped as a whole, so the seed is the default 7 and not a part of 1234.
  EXPECT_EQ(7, seed);
  // This has to stop the test on an empty list, since errors[0] is read next.
  ASSERT_EQ(1u, errors.size());
  EXPECT_NE(std::string::npos, errors[0].find(file.string() + " is damaged")) << errors[0];
  EXPECT_NE(std::string::npos, errors[0].find("kept as " + file.string() + ".damaged"))
      << errors[0];
  platform::SetRegistryStore(store_.get());
}

}  // namespace
