// Tests of the player list "players.cfg": round trips, order with ties, lookups, deleting with the player files, and names that break the name rule.
#include "framework/appscript/ConfigFilePlayers.h"

#include <filesystem>

#include "support/ConfigFixture.h"

namespace {

class PlayersTest : public ConfigFixture {
 protected:
  std::vector<WString> Sorted(ConfigFilePlayers& p) { return p.GetSortedPlayers(); }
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

}  // namespace
