// Tests of building a search scene: the selection of items, the path rule, element creation and priorities, the z-order relations, clue names, the forced location and the teardown of the scene.
#include "game/search/CSearchScreen.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "framework/core/ConfigFileGame.h"
#include "game/search/CSearchConfigFile.h"
#include "game/search/CSearchScreenAnimation.h"
#include "game/search/SearchScreenTestScene.h"
#include "game/state/DeveloperSettings.h"

namespace {

const char* kSearches =
    "[searches]\nsearches=8\n"
    "[search_1_required]\nitem_001\nitem_002\n"
    "[search_1_exclusions]\nitem_003\nitem_001\n"
    "[search_1_replay]\nitem_003\n"
    "[search_2_required]\nitem_004_1\nitem_004_2\n"
    "[search_3_required]\nitem_002\n"
    "[search_4_required]\nflowers:2\n"
    "[search_5_required]\nflowers:0\n"
    "[search_6_required]\nflowers:7\n"
    "[search_7_required]\nflowers:-3\n"
    "[search_8_required]\n  group  \n\n"
    "[group]\nitem_002\nflowers\n"
    "[flowers]\nf1\nf2\nf3\nf4\nf5\n"
    "[search_9_required]\nloop\n"
    "[loop]\nitem_001\nloop\n";

class BuildTest : public SearchScreenTest {
 protected:
  // The selection of one search over the three layout elements item_001..3.
  std::string Select(int number, bool replay) {
    NewScreen();
    screen->SetLocation(u"Garden", number, replay);
    WriteLocation("Garden", "searches.cfg", kSearches);
    ConfigFile searches(u"cfg/animations/Search/Garden/searches.cfg",
                        ConfigFile::Options().KeepLinesWithoutEquals());
    CSearchScreen::ElementList elements{{u"item_001", 0}, {u"item_002", 1}, {u"item_003", 2}};
    screen->SelectSearchItems(elements, &searches, replay);
    std::string s = "required:";
    for (const WString& n : screen->GetRequiredNames()) s += " " + wstr::ToUtf8(n);
    s += " | elements:";
    for (const auto& e : elements) s += " " + wstr::ToUtf8(e.first) + "/" + std::to_string(e.second);
    return s;
  }
  // Elements 0 to 3 (the background, item_001, item_002, the tree) and
  // those of extraLayout; count elements in all.
  void WriteGarden(const std::string& extraLayout = "", const std::string& items = "",
                   const std::string& searches = "[search_1_required]\nitem_001\nitem_002\n",
                   int count = 4) {
    WriteLocation("Garden", "layout.cfg",
                  "[elements]\nelements=" + std::to_string(count) + "\n"
                  "[element_0]\nimg=back.png\n"
                  "[element_1]\nid=item_001\ntype=item\nimg=key.bmp\npos=100,50\n"
                  "[element_2]\nid=item_002\ntype=item\nimg=cup.bmp\npos=200,60\n"
                  "[element_3]\nid=tree\ntype=scenery\nimg=tree.png\npos=300,70\n" + extraLayout);
    WriteLocation("Garden", "items.cfg", items);
    WriteLocation("Garden", "names.cfg", "[names]\nitem_001=Key\nitem_001_2=Old key\n");
    WriteLocation("Garden", "searches.cfg", searches);
  }
  // A location of the demo and the search configuration as the game folder
  // ships them (enciphered; a layout's element count made when the folder
  // was assembled), read with the cipher on as the game reads them.
  void CopyDemoLocation(const char* location) {
    namespace fs = std::filesystem;
    const fs::path game = FW_GAME_DIR;
    const auto overwrite = fs::copy_options::overwrite_existing;
    fs::create_directories(program_ / "cfg/animations/Search");
    fs::copy(game / "cfg/searchscreen.cfge", program_ / "cfg/searchscreen.cfge", overwrite);
    fs::copy(game / "cfg/animations/Search" / location, program_ / "cfg/animations/Search" / location,
             overwrite | fs::copy_options::recursive);
    ConfigFile::TurnEncryption(true);
  }
};

TEST_F(BuildTest, SelectionTable) {
  struct Case {
    int number;
    bool replay;
    const char* expected;
  } cases[] = {
      // Walked last to first; an excluded name that is also required stays.
      {1, false, "required: item_002 item_001 | elements: item_001/0 item_002/1"},
      // The replay section replaces the required one when it exists.
      // The exclusions still apply: item_001 is not required in the replay.
      {1, true, "required: item_003 | elements: item_002/1 item_003/2"},
      // Variants share one name: required twice, built once.
      {2, false, "required: item_004 item_004 | elements: item_001/0 item_002/1 item_003/2 "
                 "item_004/-1"},
      // No replay section for search 3: its required section.
      {3, true, "required: item_002 | elements: item_001/0 item_002/1 item_003/2"},
      {5, false, "required: | elements: item_001/0 item_002/1 item_003/2"},
      // A count below 0 keeps nothing, as 0 does.
      {7, false, "required: | elements: item_001/0 item_002/1 item_003/2"},
      // A section key (trimmed, empty keys dropped) recurses; keys go in
      // the file's sorted order ("flowers" before "item_002").
      {8, false, "required: item_002 f5 f4 f3 f2 f1 | elements: item_001/0 item_002/1 "
                 "item_003/2 f5/-1 f4/-1 f3/-1 f2/-1 f1/-1"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.expected, Select(c.number, c.replay)) << "search " << c.number << " replay "
                                                      << c.replay;
  }
}

TEST_F(BuildTest, RandomPicksKeepKKeysOfTheSection) {
  Select(6, false);
  EXPECT_EQ(5u, screen->GetRequiredNames().size()) << "flowers:7 keeps all five";
  std::set<std::string> seen;
  for (int round = 0; round < 20; ++round) {
    Select(4, false);
    const std::list<WString>& names = screen->GetRequiredNames();
    ASSERT_EQ(2u, names.size()) << "flowers:2";
    EXPECT_NE(names.front(), names.back());
    for (const WString& n : names) seen.insert(wstr::ToUtf8(n));
  }
  EXPECT_GT(seen.size(), 2u) << "the two are chosen at random";
}

TEST_F(BuildTest, ASectionNamingItselfStopsAtTheDepthLimit) {
  Select(9, false);
  // The search's own section is depth 0; "loop" runs at depths 1 to 15.
  EXPECT_EQ(static_cast<size_t>(CSearchScreen::kMaxSectionDepth - 1),
            screen->GetRequiredNames().size());
}

TEST_F(BuildTest, TheDiagnosticsRunKeepsExcludedItems) {
  fw->GetGameConfig()->Write(u"game", u"quib_hack", developer::kQuibDiagnostics);
  EXPECT_EQ("required: item_002 item_001 | elements: item_001/0 item_002/1 item_003/2",
            Select(1, false));
}

TEST_F(BuildTest, PathTable) {
  NewScreen();
  screen->SetLocation(u"Garden", 1, false);
  struct Case {
    const char16_t* name;
    bool script;
    const char* expected;
  } cases[] = {
      {u"pic.png", false, "j2k://images/Search/Garden/pic.jp2"},
      {u"pic.bmp", false, "images/Search/Garden/pic.bmp"},
      // Only the file name's own ending, in any case, names the JPEG 2000
      // picture; a folder named "x.png" keeps its name.
      {u"a.png.png", false, "j2k://images/Search/Garden/a.png.jp2"},
      {u"pic.PNG", false, "j2k://images/Search/Garden/pic.jp2"},
      {u"x.png/pic.bmp", false, "images/Search/Garden/x.png/pic.bmp"},
      {u"x.png/pic.png", false, "j2k://images/Search/Garden/x.png/pic.jp2"},
      {u"x.png\\pic.bmp", false, "images/Search/Garden/x.png\\pic.bmp"},
      {u"pic.png.bmp", false, "images/Search/Garden/pic.png.bmp"},
      {u"x.png/.png", false, "images/Search/Garden/x.png/.png"},
      {u"pic.png?cfg=a.png", false, "j2k://images/Search/Garden/pic.jp2?cfg=a.png"},
      {u"pic.bmp?cfg=a.png", false, "images/Search/Garden/pic.bmp?cfg=a.png"},
      {u"layout.cfg", true, "cfg/animations/Search/Garden/layout.cfg"},
      {u"pic.png", true, "cfg/animations/Search/Garden/pic.png"},
      {u"", false, "images/Search/Garden/"},
      // Data stays inside the game folder: ".." may step back, never out.
      {u"../Park/pic.png", false, "j2k://images/Search/Garden/../Park/pic.jp2"},
      {u"../../../../etc/passwd", false, ""},
      {u"..\\..\\..\\..\\..\\x.cfg", true, ""},
      {u"../../../layout.cfg", true, "cfg/animations/Search/Garden/../../../layout.cfg"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.expected, wstr::ToUtf8(screen->BuildDataPath(c.name, c.script)))
        << wstr::ToUtf8(c.name) << " script " << c.script;
  }
  // A location named like a picture keeps its name too.
  screen->SetLocation(u"Yard.png", 1, false);
  EXPECT_EQ("images/Search/Yard.png/pic.bmp",
            wstr::ToUtf8(screen->BuildDataPath(u"pic.bmp", false)));
  EXPECT_EQ("j2k://images/Search/Yard.png/pic.jp2",
            wstr::ToUtf8(screen->BuildDataPath(u"pic.png", false)));
  // A location that climbs out is refused the same way, with an error line.
  std::vector<std::string> errors;
  Debug::SetErrorSink([&errors](const std::string& line) { errors.push_back(line); });
  screen->SetLocation(u"../../../..", 1, false);
  EXPECT_EQ("", wstr::ToUtf8(screen->BuildDataPath(u"layout.cfg", true)));
  EXPECT_EQ("", wstr::ToUtf8(screen->BuildDataPath(u"pic.png", false)));
  Debug::SetErrorSink(nullptr);
  ASSERT_EQ(2u, errors.size());
  EXPECT_NE(std::string::npos, errors[0].find("leaves the game folder: cfg/animations/Search/"
                                              "../../../../layout.cfg"))
      << errors[0];
}

TEST_F(BuildTest, ElementsBecomeItemsPropsAndAnimationsWithFallingPriorities) {
  WriteSearchConfig("[SearchScreen]\nsearchoffset=5,7\n");
  WriteGarden("[element_4]\nid=item_003\ntype=item\nimg=hat.bmp\n"
              "[element_5]\nid=item_005\ntype=item\nimg=x.bmp\npos=1,2\n"
              "[element_6]\ntype=item\nimg=none.bmp\n",
              "[item_005]\nbehavior=animation\nimg=garden_key\n"
              "[item_004]\nid=item_004\npos=40,30\nimg=garden_key\nanimation=a.cfg\n"
              "[item_006]\nimg=garden_key\nanimation=a.cfg\n",
              "[search_1_required]\nitem_001\nitem_002\nitem_005\nitem_004\nitem_006\n", 7);
  Build("Garden", 1);
  // Items in creation order: layout elements first, then names of items.cfg alone.
  EXPECT_EQ("item_001 item_002 item_004", ItemIds());
  const auto& props = screen->GetProps();
  ASSERT_EQ(3u, props.size()) << "element_0, the tree and the unrequired item_003";
  EXPECT_EQ(10000, props[0]->GetPriority());
  EXPECT_EQ("j2k://images/Search/Garden/back.jp2", wstr::ToUtf8(props[0]->GetPath()));
  EXPECT_EQ(9970, props[1]->GetPriority()) << "the tree, element 3";
  EXPECT_EQ(305, props[1]->GetX());
  EXPECT_EQ(77, props[1]->GetY());
  EXPECT_EQ(9960, props[2]->GetPriority()) << "item_003 is not required: scenery";
  EXPECT_EQ(9970, screen->GetRegisteredPriority(u"tree"));
  EXPECT_EQ(0, screen->GetRegisteredPriority(u"nothing"));

  CSearchScreenItem* key = screen->GetItems()[0];
  EXPECT_EQ(9990, key->GetPriority());
  EXPECT_EQ(105, key->GetX());
  EXPECT_EQ(57, key->GetY());
  CSearchScreenItem* only = screen->GetItems()[2];
  EXPECT_EQ(45, only->GetX()) << "an items-only name takes the item's pos";
  EXPECT_EQ(37, only->GetY());
  EXPECT_EQ(9940, only->GetPriority()) << "after element_5's animation at 9950";

  ASSERT_EQ(1u, screen->GetAnimations().size());
  CSearchScreenAnimation* anim = screen->GetAnimations()[0];
  EXPECT_EQ(9950, anim->GetPriority());
  EXPECT_EQ("item_005", wstr::ToUtf8(anim->GetSceneId()));
  EXPECT_EQ(6, anim->GetX()) << "the layout's pos without a pos of its own";
  // Everything is a member of the screen's own cast; item_006 has no id and
  // element_6 none either: nothing made for them.
  EXPECT_EQ(7u, screen->GetScreenCast()->GetCastMembers().size());
}

TEST_F(BuildTest, ThousandAndOneElementsEndAtPriorityZero) {
  std::string layout = "[elements]\nelements=1001\n";
  WriteLocation("Garden", "layout.cfg", layout);
  Build("Garden", 1);
  ASSERT_EQ(1001u, screen->GetProps().size());
  EXPECT_EQ(10000, screen->GetProps().front()->GetPriority());
  EXPECT_EQ(9990, screen->GetProps()[1]->GetPriority());
  EXPECT_EQ(0, screen->GetProps().back()->GetPriority());
}

// A layout that claims more elements than a scene holds builds the most it
// holds, with an error line (a million took seconds to walk).
TEST_F(BuildTest, AnElementCountBeyondAScenesIsBoundedAndReported) {
  WriteLocation("Garden", "layout.cfg", "[elements]\nelements=1000000\n");
  std::vector<std::string> errors;
  Debug::SetErrorSink([&errors](const std::string& line) { errors.push_back(line); });
  Build("Garden", 1);
  Debug::SetErrorSink(nullptr);
  EXPECT_EQ(static_cast<size_t>(CSearchScreen::kMaxElements), screen->GetProps().size());
  EXPECT_EQ(0, screen->GetProps().back()->GetPriority()) << "the last still drawn in order";
  const bool reported = std::any_of(errors.begin(), errors.end(), [](const std::string& line) {
    return line.find("Garden/layout.cfg: [elements] elements=1000000 is more than a scene holds - "
                     "1001 used") != std::string::npos;
  });
  EXPECT_TRUE(reported) << (errors.empty() ? std::string("no error line") : errors.front());
}

TEST_F(BuildTest, RelationsSettleWithinFourPassesAndAreDroppedAfter) {
  WriteGarden("", "[item_001]\nabove=item_002\n[item_002]\nabove=item_001\n[tree]\n");
  Build("Garden", 1);
  CSearchScreenItem* a = screen->GetItems()[0];
  CSearchScreenItem* b = screen->GetItems()[1];
  // 9990 and 9980 registered; each pass moves both just above the other.
  EXPECT_EQ(9973, a->GetPriority());
  EXPECT_EQ(9972, b->GetPriority());
  EXPECT_EQ(9972, screen->GetRegisteredPriority(u"item_002"));
  screen->ApplyZOrder();
  EXPECT_EQ(9973, a->GetPriority()) << "the relations were applied once";
}

TEST_F(BuildTest, RelationsToPropsAndUnknownIds) {
  WriteGarden("", "[item_001]\nbelow=tree\n[item_002]\nabove=nobody\n");
  Build("Garden", 1);
  EXPECT_EQ(9971, screen->GetItems()[0]->GetPriority()) << "just below the tree at 9970";
  EXPECT_EQ(9980, screen->GetItems()[1]->GetPriority()) << "an unregistered id: no effect";
}

TEST_F(BuildTest, ClueNamesByNumberThenIdThenTheIdItself) {
  WriteGarden("[element_4]\nid=item_003\ntype=item\nimg=hat.bmp\n", "",
              "[search_1_required]\nitem_001\nitem_002\n[search_2_required]\nitem_001\n"
              "item_003\n", 5);
  Build("Garden", 1);
  ASSERT_EQ("item_001 item_002", ItemIds());
  EXPECT_EQ("Key", wstr::ToUtf8(screen->GetItems()[0]->GetShownName()));
  EXPECT_EQ("item_002", wstr::ToUtf8(screen->GetItems()[1]->GetShownName()));
  Build("Garden", 2);
  ASSERT_EQ("item_001 item_003", ItemIds());
  EXPECT_EQ("Old key", wstr::ToUtf8(screen->GetItems()[0]->GetShownName()));
}

TEST_F(BuildTest, PetsOfTheSearchAndNonCluesStayOffTheList) {
  WriteGarden("", "[item_001]\npet_id=cat\n[item_002]\nclue=0\n");
  Build("Garden", 1);
  EXPECT_EQ(std::vector<WString>{u"cat"}, screen->GetPets());
  ASSERT_EQ(1u, screen->GetClueLines().size());
  EXPECT_EQ("Key", wstr::ToUtf8(screen->GetClueLines()[0].first));
  EXPECT_EQ(1, screen->CountRemainingClues());
}

TEST_F(BuildTest, MissingDataFilesBuildNothing) {
  Build("Nowhere", 1);
  EXPECT_TRUE(screen->GetItems().empty());
  EXPECT_TRUE(screen->GetProps().empty());
  EXPECT_TRUE(screen->GetScreenCast()->GetCastMembers().empty());
}

TEST_F(BuildTest, TheForcedSearchReplacesTheGivenOne) {
  owner->forcedLocation = u"Garden";
  owner->forcedNumber = 2;
  NewScreen();
  screen->SetLocation(u"Beach", 1, true);
  EXPECT_EQ("Garden", wstr::ToUtf8(screen->GetLocation()));
  EXPECT_EQ(2, screen->GetSearchNumber());
  EXPECT_TRUE(screen->IsReplay());
  EXPECT_EQ("Beach", wstr::ToUtf8(screen->GetName())) << "named after the given location";
}

TEST_F(BuildTest, TeardownEmptiesTheSceneAndPurgesTheLocationsGroup) {
  struct Case {
    const char* defines;
    const char16_t* loadedKey;
    bool cachedAfterTeardown;
  } cases[] = {
      {"", u"garden_key", false},
      // The define names the group loaded; the teardown purges the location's.
      {"[Defines]\nGarden=GardenPics\n", u"pics_key", true},
  };
  for (const Case& c : cases) {
    WriteSearchConfig(c.defines);
    WriteGarden("", "[item_001]\nabove=tree\n[item_002]\npet_id=dog\n");
    Build("Garden", 1);
    ImageResources* cache = ImageResources::_self;
    ASSERT_NE(nullptr, cache->GetAsset(c.loadedKey)) << c.defines;
    ASSERT_EQ(4u, screen->GetScreenCast()->GetCastMembers().size());
    ASSERT_EQ(2u, screen->GetClueLines().size());
    const size_t scriptMembers = ScriptCast()->GetCastMembers().size();
    screen->ClearScene();
    EXPECT_EQ(c.cachedAfterTeardown, cache->GetAsset(c.loadedKey) != nullptr) << c.defines;
    EXPECT_TRUE(screen->GetItems().empty() && screen->GetProps().empty());
    EXPECT_TRUE(screen->GetScreenCast()->GetCastMembers().empty());
    EXPECT_TRUE(screen->GetPriorityRegistry().empty());
    EXPECT_TRUE(screen->GetRequiredNames().empty());
    EXPECT_TRUE(screen->GetPets().empty());
    EXPECT_TRUE(screen->GetClueLines().empty());
    EXPECT_EQ(scriptMembers - 2, ScriptCast()->GetCastMembers().size()) << "the clue lines left";
    EXPECT_EQ(10000, screen->NextPriority());
    Frames(1);
    ImageResources::Purge(u"GardenPics");
  }
}

// The demo's park, from the game folder's data files.
TEST_F(BuildTest, TheDemoParkBuildsItsTwoSearches) {
  CopyDemoLocation("Park");
  Build("Park", 1);
  EXPECT_EQ("item_001 item_002 item_005 item_006", ItemIds());
  ASSERT_EQ(5u, screen->GetProps().size())
      << "background, bench, hedge, shrub and the unasked cup";
  EXPECT_EQ("j2k://images/Search/Park/back.jp2", wstr::ToUtf8(screen->GetProps()[0]->GetPath()));
  std::string lines;
  for (const auto& line : screen->GetClueLines()) lines += wstr::ToUtf8(line.second->GetText()) + ";";
  EXPECT_EQ("Key;Ball (x2);Collar;", lines);
  EXPECT_EQ(std::vector<WString>{u"biscuit"}, screen->GetPets());
  EXPECT_EQ(screen->GetRegisteredPriority(u"bench") + 1, screen->GetItems()[0]->GetPriority())
      << "the key lies below the bench";
  EXPECT_EQ(screen->GetRegisteredPriority(u"hedge") - 1, screen->GetItems()[3]->GetPriority());
  EXPECT_EQ(screen->GetRegisteredPriority(u"shrub") + 1, screen->GetItems()[2]->GetPriority())
      << "the second ball lies behind the shrub";
  Build("Park", 2);
  const std::list<WString>& required = screen->GetRequiredNames();
  EXPECT_EQ(5u, required.size()) << "the star, the cup, the seed pouch and two park things";
  EXPECT_NE(nullptr, screen->FindClueLine(u"Lucky star")) << "the name of search 2";
  EXPECT_NE(nullptr, screen->FindClueLine(u"Seed pouch"));
  const std::vector<WString> pets = screen->GetPets();
  EXPECT_NE(pets.end(), std::find(pets.begin(), pets.end(), u"nugget")) << "Nugget hides here";
}

// The demo's harbour and market, from the game folder's data files: what
// each search asks for, its clue lines (the market's cloth is no clue) and
// its pet.
TEST_F(BuildTest, TheDemoHarbourAndMarketBuildTheirSearches) {
  struct Case {
    const char* location;
    const char* items;
    const char* lines;
    const char16_t* pet;
    size_t props;
  } cases[] = {
      {"Harbour", "item_001 item_002 item_003 item_004 item_005", "Anchor;Rope;Shell;Pet tag;",
       u"whiskers", 3},
      {"Market", "item_001 item_002 item_003 item_004 item_005 item_006",
       "Apple;Coin;Scarf;Bell;Leash;", u"pepper", 3},
  };
  for (const Case& k : cases) {
    CopyDemoLocation(k.location);
    Build(k.location, 1);
    EXPECT_EQ(k.items, ItemIds()) << k.location;
    EXPECT_EQ(k.props, screen->GetProps().size())
        << k.location << ": the back and its scenery (the harbour's boat and crates; the "
                         "market's stall and baskets)";
    std::string lines;
    for (const auto& line : screen->GetClueLines())
      lines += wstr::ToUtf8(line.second->GetText()) + ";";
    EXPECT_EQ(k.lines, lines) << k.location;
    EXPECT_EQ(std::vector<WString>{k.pet}, screen->GetPets()) << k.location;
  }
}

}  // namespace
