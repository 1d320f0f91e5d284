// Tests of the player list "players.cfg": round trips, order with ties, lookups, deleting with the player files, and names that break the name rule.
#include "framework/appscript/ConfigFilePlayers.h"

#include <filesystem>
#include <string>
#include <vector>

#include "framework/core/MersenneTwister.h"
#include "support/ConfigFixture.h"

namespace {

class PlayersTest : public ConfigFixture {
 protected:
  void SetUp() override {
    ConfigFixture::SetUp();
    Debug::SetErrorSink([this](const std::string& line) { errors.push_back(line); });
  }
  void TearDown() override {
    Debug::SetErrorSink(nullptr);
    ConfigFixture::TearDown();
  }
  std::vector<WString> Sorted(ConfigFilePlayers& p) { return p.GetSortedPlayers(); }
  bool Logged(const std::string& part) const {
    for (const std::string& line : errors) {
      if (line.find(part) != std::string::npos) return true;
    }
    return false;
  }
  std::vector<std::string> errors;
};

TEST_F(PlayersTest, AddedPlayersComeBackInOrderFromTheWrittenFile) {
  {
    ConfigFilePlayers players;
    EXPECT_TRUE(players.GetSortedPlayers().empty()) << "a first run has no players";
    EXPECT_EQ(1, players.nextNumber);
    for (const char16_t* name : {u"Bob", u"Anna", u"Carl"}) players.AddPlayer(name);
    players.SetCurrentPlayer(u"Anna");
  }
  EXPECT_TRUE(UserFileExists("players.cfge")) << "written enciphered to the per-user folder";
  ConfigFilePlayers again;
  EXPECT_EQ((std::vector<WString>{u"Bob", u"Anna", u"Carl"}), Sorted(again));
  EXPECT_EQ(4, again.nextNumber);
  EXPECT_EQ(u"Anna", again.currentPlayer);
  const int id = again.Value(u"playerid", u"Anna", -1).ToInt();
  EXPECT_GE(id, 0);
  EXPECT_EQ(id, again.currentPlayerId);
  EXPECT_NE(again.Value(u"playerid", u"Bob", -1).ToInt(), -1);
}

TEST_F(PlayersTest, EqualNumbersPutTheNameLaterInKeyOrderFirst) {
  ConfigFile::TurnEncryption(false);
  WriteProgramFile("players.cfg",
                   "[info]\nn=9\n[players]\nZed=2\nAmy=5\nBen=2\nCid=1\nDot=2\n");
  ConfigFilePlayers players;
  // Keys in map order: Amy, Ben, Cid, Dot, Zed; among the 2s the later key leads.
  EXPECT_EQ((std::vector<WString>{u"Cid", u"Zed", u"Dot", u"Ben", u"Amy"}), Sorted(players));
  EXPECT_EQ(9, players.nextNumber);
}

TEST_F(PlayersTest, ContainsPlayerComparesLettersInUpperCase) {
  ConfigFilePlayers players;
  players.AddPlayer(u"Bob");
  players.AddPlayer(u"ann_2");
  struct Row {
    const char16_t* asked;
    const char16_t* found;
  };
  for (const Row& r : {Row{u"bob", u"Bob"}, Row{u"BOB", u"Bob"}, Row{u"Bob", u"Bob"},
                       Row{u"ANN_2", u"ann_2"}, Row{u"Bobby", u""}, Row{u"", u""}}) {
    EXPECT_EQ(WString(r.found), players.ContainsPlayer(r.asked)) << wstr::ToUtf8(r.asked);
  }
}

TEST_F(PlayersTest, DeletingRemovesTheListingAndThePlayersOwnFiles) {
  ConfigFilePlayers players;
  players.AddPlayer(u"Bob");
  players.AddPlayer(u"Anna");
  players.SetCurrentPlayer(u"Bob");
  for (const char* ending : {".plr", ".plre", ".plrb"}) {
    WriteUserFile(std::string("Bob") + ending, "saved");
    WriteProgramFile(std::string("Bob") + ending, "shipped");
  }
  WriteUserFile("Anna.plr", "saved");
  EXPECT_FALSE(players.DeletePlayer(u"Nobody"));
  ASSERT_TRUE(players.DeletePlayer(u"Bob"));
  for (const char* ending : {".plr", ".plre", ".plrb"}) {
    EXPECT_FALSE(UserFileExists(std::string("Bob") + ending)) << ending;
    // Only the per-user copy goes; the program folder is never touched.
    EXPECT_TRUE(std::filesystem::exists(program_ / (std::string("Bob") + ending))) << ending;
  }
  EXPECT_TRUE(UserFileExists("Anna.plr"));
  EXPECT_FALSE(players.DeletePlayer(u"Bob")) << "a second delete finds nothing";

  ConfigFilePlayers again;
  EXPECT_EQ((std::vector<WString>{u"Anna"}), Sorted(again));
  // Only the [players] entry goes: the id and the current player stay.
  EXPECT_TRUE(again.ValueExists(u"playerid", u"Bob"));
  EXPECT_EQ(u"Bob", again.currentPlayer);
  // Added again, the name gets a new number and moves to the end.
  again.AddPlayer(u"Bob");
  EXPECT_EQ((std::vector<WString>{u"Anna", u"Bob"}), Sorted(again));
  EXPECT_EQ(3, again.Value(u"players", u"Bob", 0).ToInt());
}

TEST_F(PlayersTest, NamesThatBreakTheNameRuleNeverReachAFilePath) {
  EXPECT_TRUE(ConfigFilePlayers::IsTypedName(u"Ann Lee_12"));
  EXPECT_TRUE(ConfigFilePlayers::IsTypedName(u"abcdefghijkl"));
  for (const char16_t* bad : {u"", u"abcdefghijklm", u"../x", u"a/b", u"a.b", u"tab\tx",
                              u"\u00e9mile"}) {
    EXPECT_FALSE(ConfigFilePlayers::IsTypedName(bad)) << wstr::ToUtf8(bad);
  }
  ConfigFile::TurnEncryption(false);
  WriteProgramFile("players.cfg", "[players]\n../../victim=1\nAnna=2\nabcdefghijklmnop=3\n");
  WriteUserFile("../../victim.plr", "must stay");
  ConfigFilePlayers players;
  EXPECT_EQ((std::vector<WString>{u"Anna"}), Sorted(players)) << "unsafe names are skipped";
  EXPECT_EQ(WString(), players.ContainsPlayer(u"../../VICTIM"));
  EXPECT_FALSE(players.DeletePlayer(u"../../victim"));
  EXPECT_TRUE(players.ValueExists(u"players", u"../../victim")) << "nothing changed";
  EXPECT_EQ("must stay", ReadAt(std::filesystem::path(user_) / "../../victim.plr"));
  players.AddPlayer(u"a/b");
  EXPECT_FALSE(players.ValueExists(u"players", u"a/b"));
  EXPECT_EQ(1, players.nextNumber);
}

// A damaged "n" or current player is refused with an error line: the next
// number follows the listed players', and no player is chosen.
TEST_F(PlayersTest, ADamagedNextNumberOrCurrentPlayerIsRefusedAndLogged) {
  ConfigFile::TurnEncryption(false);
  struct Row {
    const char* n;
    const char* current;
    int next;
    const char16_t* chosen;
    bool logged;
  };
  const Row rows[] = {
      {"7", "Amy", 7, u"Amy", false},
      {"", "Amy", 1, u"Amy", false},
      {"1000000000", "Amy", 1000000000, u"Amy", false},
      {"0", "Amy", 6, u"Amy", true},
      {"-3", "Amy", 6, u"Amy", true},
      {"2147483647", "Amy", 6, u"Amy", true},
      {"1e12", "Amy", 6, u"Amy", true},
      {"nan", "Amy", 6, u"Amy", true},
      {"7", "../../x/Tester", 7, u"", true},
      {"7", "a.b", 7, u"", true},
      {"7", "Thirteen char", 7, u"", true},
  };
  for (const Row& r : rows) {
    errors.clear();
    std::filesystem::remove(program_ / "players.cfg");
    const std::string n = *r.n != '\0' ? std::string("n=") + r.n + "\n" : "";
    WriteProgramFile("players.cfg", "[info]\n" + n + "curplayer=" + r.current +
                                        "\ncurplayerid=77\n[players]\nAmy=5\nBen=2\n"
                                        "Odd=2147483647\n[playerid]\nAmy=77\n");
    ConfigFilePlayers players;
    EXPECT_EQ(r.next, players.nextNumber) << r.n;
    EXPECT_EQ(WString(r.chosen), players.currentPlayer) << r.current;
    EXPECT_EQ(*r.chosen != 0 ? 77 : 0, players.currentPlayerId) << r.current;
    EXPECT_EQ(r.logged, !errors.empty()) << r.n << " " << r.current;
  }
  // At the highest number the next players keep it: no overflow.
  std::filesystem::remove(program_ / "players.cfg");
  WriteProgramFile("players.cfg", "[info]\nn=1000000000\n");
  ConfigFilePlayers full;
  full.AddPlayer(u"Cid");
  full.AddPlayer(u"Dot");
  EXPECT_EQ(1000000000, full.nextNumber);
  EXPECT_EQ(1000000000, full.Value(u"players", u"Dot", 0).ToInt());
}

// Player ids come from the framework's generator: a seeded run makes them again.
TEST_F(PlayersTest, PlayerIdsAreDrawnFromTheFrameworksGenerator) {
  MersenneTwister* before = MersenneTwister::Instance();
  MersenneTwister seeded(1234);
  MersenneTwister::SetInstance(&seeded);
  ConfigFilePlayers players;
  players.AddPlayer(u"Bob");
  players.AddPlayer(u"Anna");
  MersenneTwister reference(1234);
  MersenneTwister::SetInstance(&reference);
  const int bob = MersenneTwister::RandRange(0, 2147483647);
  const int anna = MersenneTwister::RandRange(0, 2147483647);
  MersenneTwister::SetInstance(before);
  EXPECT_EQ(bob, players.Value(u"playerid", u"Bob", -1).ToInt());
  EXPECT_EQ(anna, players.Value(u"playerid", u"Anna", -1).ToInt());
}

// A damaged list (a line the cipher never writes, a file cut short, an
// empty file) is kept beside itself before a change writes the list again,
// with one error line naming both files; the players it still names are
// listed, and the next change leaves the kept copy alone.
TEST_F(PlayersTest, ADamagedListIsKeptAsideBeforeItIsWrittenAgain) {
  {
    ConfigFilePlayers players;
    players.AddPlayer(u"Bob");
    players.AddPlayer(u"Anna");
  }
  const std::string sound = ReadUserFile("players.cfge");
  ASSERT_GT(sound.size(), 4u);
  // Its last line is "Bob=1" of [players] (the list's last key).
  std::string lastLineBroken = sound;
  lastLineBroken[sound.size() - 3] = '\x01';
  const struct {
    const char* name;
    std::string bytes;
    std::vector<WString> listed;
  } cases[] = {
      {"a line the cipher never writes", lastLineBroken, {u"Anna"}},
      {"cut short", sound.substr(0, sound.size() - 4), {u"Anna"}},
      {"empty", "", {}},
  };
  const std::string path = user_ + "players.cfge";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(path + ".damaged");
    WriteUserFile("players.cfge", c.bytes);
    errors.clear();
    {
      ConfigFilePlayers players;
      EXPECT_EQ(c.listed, Sorted(players));
      players.AddPlayer(u"Cara");
    }
    size_t lines = 0;
    for (const std::string& line : errors) {
      if (line.find(path + " does not read back as the list of players") != std::string::npos)
        ++lines;
    }
    EXPECT_EQ(1u, lines);
    if (c.bytes.empty()) {
      EXPECT_FALSE(UserFileExists("players.cfge.damaged")) << "nothing to keep";
    } else {
      EXPECT_TRUE(Logged("kept as " + path + ".damaged"));
      EXPECT_EQ(c.bytes, ReadUserFile("players.cfge.damaged"));
    }
    ConfigFilePlayers again;
    std::vector<WString> now = c.listed;
    now.push_back(u"Cara");
    EXPECT_EQ(now, Sorted(again)) << "the list written again";
  }
}

}  // namespace
