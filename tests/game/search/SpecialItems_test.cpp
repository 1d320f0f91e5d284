// Tests of the scene-specific item classes: the factory by name, one table per class driven through real clicks and texts, and the dove's flight against single-precision values.
#include "game/search/SpecialItems.h"

#include <cmath>
#include <functional>

#include "framework/media/Image.h"
#include "game/search/SearchItemFactory.h"
#include "game/search/SearchEvents.h"
#include "game/search/SearchTestScene.h"

namespace {

// Every state the classes ask for announces itself as "ran:<state>"; the cat's
// state names are defined except the blue curtain's last state.
const char* kScript =
    "[Defines]\n"
    "StateRedCurtain1stShowing=11\nStateRedCurtain2ndClick=12\nStateRedCurtainIsLast=13\n"
    "StateBlueCurtain1stShowing=21\nStateBlueCurtain2ndClick=22\n"
    "[State0]\nMove=100,100\n"
    "[State1]\nBroadcast=ran:1\n[State11]\nBroadcast=ran:11\n[State12]\nBroadcast=ran:12\n"
    "[State13]\nBroadcast=ran:13\n[State20]\nBroadcast=ran:20\n[State21]\nBroadcast=ran:21\n"
    "[State22]\nBroadcast=ran:22\n[State30]\nBroadcast=ran:30\n[State40]\nBroadcast=ran:40\n"
    "[State100]\nBroadcast=ran:100\n[State200]\nBroadcast=ran:200\n"
    "[State300]\nBroadcast=ran:300\n[State400]\nBroadcast=ran:400\n"
    "[State5]\nBroadcast=ran:5\n[State6]\nBroadcast=ran:6\n";

class SpecialItemTest : public SearchSceneTest {
 protected:
  void SetUp() override {
    SearchSceneTest::SetUp();
    WriteProgramFile("cfg/animations/Search/special.cfg", kScript);
    // "dove": two rows, one a flight direction each; the image cache reads the list anew.
    WritePicture("images/dove.png", 20, 40, [](int, int) { return 255; });
    // The file is replaced as a whole, so the base fixture's item and found_sparkle are repeated
    // beside the new dove; without them the items over those pictures would lose their images.
    const std::string images =
        "[images]\nitem=images/item.png,1,1,perpixel\ndove=images/dove.png,1,2,perpixel\n"
        "found_sparkle=images/sparkle.png,4,1,perpixel\n";
    // Read plain: the enciphered twin of the first list would win.
    ConfigFile::TurnEncryption(false);
    WriteProgramFile("cfg/images.cfg", images);
    // The application object made by the base SetUp goes before its successor is made, so that two
    // never exist at once, and the new one starts after the new image list is on disk.
    app.reset();
    ASSERT_EQ(0, SDL_Init(SDL_INIT_VIDEO));
    app.reset(new Framework());
    ConfigFile::LoadGlobals();
  }
  // An item of the class over the "item" picture at (100, 100), its id the section.
  CSearchScreenItem* Make(const char16_t* special, const std::string& id,
                          const std::string& extra = "", const char16_t* key = u"item") {
    // The extra text lands inside the item's own section until it opens another one, which is how
    // a test adds "events=ev" and the [ev] section in a single string. The result is null for a
    // class name the factory does not know.
    ConfigFile* cfg = Items("[" + id + "]\nanimation=cfg/animations/Search/special.cfg\n" + extra);
    return NewSpecialItem(special, &screen, key, 100, 100, 400, wstr::FromUtf8(id), cfg);
  }
  // The item picture covers 100 to 119 both ways and its left 5 columns are clear, so x 110 hits
  // an opaque column whether the picture is mirrored or not.
  void ClickItem() { Click(110, 110); }
  // Any sender: the listener member.
  void FromOther(const char16_t* text) { screen.Broadcast(listener, text); }
  // The "ran:" texts heard, joined by " ".
  std::string Ran() {
    std::string s;
    for (const std::string& t : listener->heard) {
      if (t.rfind("ran:", 0) == 0) s += (s.empty() ? "" : " ") + t.substr(4);
    }
    // Everything heard is dropped, also the texts without "ran:", so a call reports what ran since
    // the previous call. Tests call it once before their actions for this effect alone.
    listener->heard.clear();
    listener->senders.clear();
    return s;
  }
  // A collected item leaves the screen's cast for the host cast, so membership there is the sign
  // of collection.
  bool Collected(CSearchScreenItem* item) { return hostCast->Contains(item); }
  // Out of the cast, deleted at the end of the next frame.
  void Release(CSearchScreenItem* item) {
    // The flag has to be set before the item leaves its cast, and the one frame afterwards carries
    // out the deletion. The caller's pointer is dead once this returns.
    item->DeleteOnRemovedFromCast(true);
    item->SetCast(nullptr);
    Run(10);
  }
};

// Checks both ways to a special item, NewSpecialItem directly and the makers put in place by
// RegisterSpecialItems, against one table. The dynamic_cast in a row gives null for an object of
// an unrelated class, which turns into false.
TEST_F(SpecialItemTest, TheFactoryMakesExactlyTheNamedClass) {
  struct Case {
    const char16_t* name;
    std::function<bool(CSearchScreenItem*)> is;
  } cases[] = {
      {u"CFrenchRestaurant_PigPeekaboo",
       [](CSearchScreenItem* i) { return dynamic_cast<CFrenchRestaurant_PigPeekaboo*>(i); }},
      {u"CMagicShop_BlinkingCat",
       [](CSearchScreenItem* i) { return dynamic_cast<CMagicShop_BlinkingCat*>(i); }},
      {u"CMagicShop_FlyingDove",
       [](CSearchScreenItem* i) { return dynamic_cast<CMagicShop_FlyingDove*>(i); }},
      {u"CMagicShop_Falcon",
       [](CSearchScreenItem* i) { return dynamic_cast<CMagicShop_Falcon*>(i); }},
      {u"CMagicShop_Poodle",
       [](CSearchScreenItem* i) { return dynamic_cast<CMagicShop_Poodle*>(i); }},
      {u"CMagicShop_Mutt", [](CSearchScreenItem* i) { return dynamic_cast<CMagicShop_Mutt*>(i); }},
      {u"COffsiteStorage_ScarabBehavior",
       [](CSearchScreenItem* i) { return dynamic_cast<COffsiteStorage_ScarabBehavior*>(i); }},
      {u"COldForestDay_RocketAndFireBehavior",
       [](CSearchScreenItem* i) { return dynamic_cast<COldForestDay_RocketAndFireBehavior*>(i); }},
      {u"CWaterTreatment_OllieBehavior",
       [](CSearchScreenItem* i) { return dynamic_cast<CWaterTreatment_OllieBehavior*>(i); }},
      {u"CWaterTreatmentNight_DaisyBehavior",
       [](CSearchScreenItem* i) { return dynamic_cast<CWaterTreatmentNight_DaisyBehavior*>(i); }},
  };
  for (const Case& c : cases) {
    CSearchScreenItem* item = Make(c.name, "thing");
    ASSERT_NE(nullptr, item) << wstr::ToUtf8(c.name);
    EXPECT_TRUE(c.is(item)) << wstr::ToUtf8(c.name);
    EXPECT_NE(nullptr, item->GetAnimationScript()) << "it loads its script like any item";
    EXPECT_TRUE(screenCast->Contains(item));
  }
  // The same classes through the search scenes' makers once registered.
  RegisterSpecialItems();
  for (const Case& c : cases) {
    searchspecials::Maker maker = searchspecials::Find(c.name);
    ASSERT_NE(nullptr, maker) << wstr::ToUtf8(c.name);
    ConfigFile* cfg = Items("[thing]\nanimation=cfg/animations/Search/special.cfg\n");
    // The maker is called with the arguments Make passes to the factory, apart from the class
    // name, which was already used up in finding the maker.
    EXPECT_TRUE(c.is(maker(&screen, u"item", 100, 100, 400, u"thing", cfg)))
        << wstr::ToUtf8(c.name);
  }
  EXPECT_EQ(nullptr, searchspecials::Find(u"CMagicShop_falcon"));
  // Counted after the good items were made, so that an object wrongly created and left in the cast
  // by a bad name would show up as a difference below.
  const size_t members = screenCast->GetCastMembers().size();
  // The names are empty, wrong in the case of one letter, followed by a blank, and a mere part of
  // a real name: matching is exact.
  for (const char16_t* wrong : {u"", u"CMagicShop_falcon", u"CMagicShop_Falcon ", u"Pig"}) {
    EXPECT_EQ(nullptr, Make(wrong, "thing")) << "\"" << wstr::ToUtf8(wrong) << "\"";
  }
  EXPECT_EQ(members, screenCast->GetCastMembers().size()) << "a wrong name makes nothing";
}

TEST_F(SpecialItemTest, PigPassesEverythingOnToItsEvents) {
  CSearchScreenItem* pig =
      Make(u"CFrenchRestaurant_PigPeekaboo", "pig", "events=ev\n[ev]\nevent:anything=state:5\n");
  // Two frames let the item get through its opening State0 before the text arrives.
  Run(20);
  FromOther(u"event:anything");
  Run(20);
  // The text has no meaning built into the class; state 5 is reached through the [ev] section,
  // which shows that the class hands the text on.
  EXPECT_EQ("5", Ran());
  EXPECT_EQ(5, pig->GetState());
}

TEST_F(SpecialItemTest, FalconTakesThreeClicks) {
  CSearchScreenItem* falcon = Make(u"CMagicShop_Falcon", "item_079");
  Run(20);
  const struct {
    int click;
    const char* ran;
    bool collected;
  } steps[] = {{1, "200", false}, {2, "200", false}, {3, "", true}};
  // The first two clicks both run state 200, and the third runs no announcing state but moves the
  // falcon to the host cast.
  for (const auto& s : steps) {
    ClickItem();
    Run(20);
    EXPECT_EQ(s.ran, Ran()) << "click " << s.click;
    EXPECT_EQ(s.collected, Collected(falcon)) << "click " << s.click;
  }
  // Another sender's text with the falcon's id does nothing.
  CSearchScreenItem* other = Make(u"CMagicShop_Falcon", "item_079");
  Run(20);
  FromOther(u"event:item_079_clicked");
  Run(20);
  EXPECT_EQ("", Ran());
  EXPECT_EQ(0, other->GetState());
}

TEST_F(SpecialItemTest, MuttFollowsItsOwnClickCount) {
  // c: a click on the mutt; p: its own "event:mutt_poofed"; o: a poof from another member.
  const struct {
    const char* actions;
    const char* ran;
  } cases[] = {
      {"p", "300"},         {"cp", "30 20"},           {"ccp", "30 40 300"},
      {"ccc", "30 40 400"}, {"cccc", "30 40 400 400"}, {"co", "30"},
  };
  // Clicks one, two and three run 30, 40 and 400, and further clicks repeat 400. A poof runs 20
  // after exactly one click but 300 after none or two, so "cp" gives "30 20" and "ccp" gives "30
  // 40 300". A poof from another member adds nothing.
  for (const auto& c : cases) {
    CSearchScreenItem* mutt = Make(u"CMagicShop_Mutt", "item_007");
    Run(20);
    Ran();
    for (const char* a = c.actions; *a; ++a) {
      if (*a == 'c') ClickItem();
      if (*a == 'p') screen.Broadcast(mutt, u"event:mutt_poofed");
      if (*a == 'o') FromOther(u"event:mutt_poofed");
      // Frames pass after each action, so a state has announced itself before the next action can
      // replace it.
      Run(20);
    }
    EXPECT_EQ(c.ran, Ran()) << c.actions;
    // The next case puts its mutt at the same place with the same id; an old one left behind could
    // take its clicks or answer its texts.
    Release(mutt);
  }
}

TEST_F(SpecialItemTest, PoodleHearsTheFalconFromAnySender) {
  const struct {
    std::vector<const char16_t*> texts;
    const char* ran;
    int gone;
  } cases[] = {
      {{u"event:FalconGone"}, "100", 1},
      {{u"event:FalconGone", u"event:FalconGone", u"event:FalconGone"}, "100 200 200", 3},
      {{u"event:item_079_removed"}, "300", 0},
      {{u"event:item_078_clicked"}, "1", 0},
      {{u"event:item_078_clicked", u"event:FalconGone"}, "1 100", 1},
  };
  // The first FalconGone runs 100 and later ones run 200. The item_078 click runs 1 without
  // touching the count, so a FalconGone after it is still the first and gives "1 100".
  for (const auto& c : cases) {
    // The downcast is unchecked and relies on the factory returning the named class, which the
    // factory test establishes.
    auto* poodle = static_cast<CMagicShop_Poodle*>(Make(u"CMagicShop_Poodle", "poodle"));
    Run(20);
    for (size_t i = 0; i < c.texts.size(); ++i) {
      // Alternate senders: the poodle itself and another member.
      if (i % 2) {
        // Odd positions come from the poodle, so in the case of three texts the second is its own;
        // the count must reach 3 regardless of sender.
        screen.Broadcast(poodle, c.texts[i]);
      } else {
        FromOther(c.texts[i]);
      }
      Run(20);
    }
    EXPECT_EQ(c.ran, Ran()) << "first " << wstr::ToUtf8(c.texts[0]);
    EXPECT_EQ(c.gone, poodle->GetFalconGoneCount());
    Release(poodle);
  }
}

TEST_F(SpecialItemTest, CatBehindTheCurtains) {
  // r, b: a click on the red or blue curtain (another member's text);
  // e: the cat enables itself; k: a click on the cat. A name the script
  // lacks asks for the undefined state.
  const int undefined = searchevents::kUndefinedState;
  const struct {
    const char* actions;
    const char* ran;
    bool enabled;
    int last;
    int state;
    bool collected;
  } cases[] = {
      {"r", "11", true, 0, 11, false},
      {"b", "21", true, 0, 21, false},
      {"rr", "11 12", false, 13, 12, false},
      {"rb", "11 22", false, undefined, 22, false},
      {"br", "21 12", false, 13, 12, false},
      {"rbr", "11 22 12", false, 13, 12, false},
      {"k", "", true, 0, 0, false},  // before any second click: state 0
      {"rrek", "11 12 13", true, 13, 13, false},
      {"rbek", "11 22", true, undefined, undefined, false},  // a name the script lacks
      {"rrekk", "11 12 13", true, 13, -1, true},  // collected: its state is the exit script's
  };
  // The first curtain click shows the cat and leaves it enabled. Any later one runs that curtain's
  // second-click state, disables the cat and stores the state for its next click. For "rrek" that
  // is 11, 12, stored 13, enabled again, then 13 on the click; one more click collects it.
  for (const auto& c : cases) {
    auto* cat = static_cast<CMagicShop_BlinkingCat*>(Make(u"CMagicShop_BlinkingCat", "item_124"));
    Run(20);
    Ran();
    for (const char* a = c.actions; *a; ++a) {
      if (*a == 'r') FromOther(u"event:item_121_clicked");
      if (*a == 'b') FromOther(u"event:item_117_clicked");
      // The cat is the sender here, unlike the curtain clicks, which come from the listener.
      if (*a == 'e') screen.Broadcast(cat, u"event:enable");
      if (*a == 'k') ClickItem();
      Run(20);
    }
    EXPECT_EQ(c.ran, Ran()) << c.actions;
    EXPECT_EQ(c.enabled, cat->IsEnabled()) << c.actions;
    EXPECT_EQ(c.last, cat->GetLastState()) << c.actions;
    // In this table -1 means that the state is not compared.
    if (c.state != -1) {
      EXPECT_EQ(c.state, cat->GetState()) << c.actions;
    }
    EXPECT_EQ(c.collected, Collected(cat)) << c.actions;
    // The curtains count as closed until one of them is clicked, and "k" is the single case
    // without a curtain click.
    EXPECT_EQ(std::string(c.actions) == "k", cat->CurtainsClosed()) << c.actions;
    // A collected cat is already out of the screen's cast and cannot get the next case's clicks or
    // texts, so it stays with the host cast.
    if (!Collected(cat)) Release(cat);
  }
}

TEST_F(SpecialItemTest, MirroringItemsFlipOnTheirTextFromAnySender) {
  auto* scarab = static_cast<CMirroringItem*>(Make(u"COffsiteStorage_ScarabBehavior", "scarab"));
  auto* ollie = static_cast<CMirroringItem*>(Make(u"CWaterTreatment_OllieBehavior", "ollie"));
  auto* daisy = static_cast<CMirroringItem*>(Make(u"CWaterTreatmentNight_DaisyBehavior", "daisy"));
  Run(20);
  // The picture's left 5 columns are clear: mirrored, its right 5 are.
  auto shape = [](CMirroringItem* item) {
    // Column 2 of the picture is clear, so a miss means unmirrored, "L". Mirrored, the same point
    // shows the original column 17, which is opaque, and the hit gives "R".
    return std::string(item->OnPixel(102, 110) ? "R" : "L");
  };
  const struct {
    const char16_t* text;
    bool fromSelf;
    const char* expected;  // scarab, ollie, daisy
  } steps[] = {
      {u"event:flip_skateboard", false, "LRR"}, {u"event:flip_scarab", true, "RRR"},
      {u"event:flip_skateboard", true, "RLL"},  {u"event:flip_scarab", false, "LLL"},
      {u"event:flip_other", false, "LLL"},
  };
  EXPECT_EQ("LLL", shape(scarab) + shape(ollie) + shape(daisy));
  // The skateboard text turns ollie and daisy together and the scarab text turns the scarab alone,
  // from "LLL" to "LRR" to "RRR" and back. The steps build on each other, so their order matters.
  for (const auto& s : steps) {
    if (s.fromSelf) {
      // The scarab is the sender for both texts, so for the skateboard text it is just another
      // member to ollie and daisy.
      screen.Broadcast(scarab, s.text);
    } else {
      FromOther(s.text);
    }
    Run(10);
    EXPECT_EQ(s.expected, shape(scarab) + shape(ollie) + shape(daisy)) << wstr::ToUtf8(s.text);
  }
  // Each of the two texts was sent twice, so every flip has been undone.
  EXPECT_FALSE(scarab->IsMirrored() || ollie->IsMirrored() || daisy->IsMirrored());
}

TEST_F(SpecialItemTest, RocketAndFireTakeNoClickAndSwallowTheirClickTexts) {
  // Both click texts are wired to state 5 in the events section on purpose: if the class passed
  // them on, "5" would be heard.
  CSearchScreenItem* rocket =
      Make(u"COldForestDay_RocketAndFireBehavior", "rocket",
           "events=ev\n[ev]\nevent:rocket_clicked=state:5\nevent:fire_clicked=state:5\n"
           "event:other=state:6\n");
  Run(20);
  EXPECT_FALSE(rocket->AllowInput() || rocket->AllowClicks());
  ClickItem();
  Run(20);
  EXPECT_EQ(0, rocket->GetClickCount());
  screen.Broadcast(rocket, u"event:rocket_clicked");
  FromOther(u"event:fire_clicked");
  Run(20);
  EXPECT_EQ("", Ran());
  // A text outside the two swallowed ones still reaches the events section, which shows that the
  // silence before was not due to a section that failed to load.
  FromOther(u"event:other");
  Run(20);
  EXPECT_EQ("6", Ran());
}

// The dove's flight computed here step by step, each rounding to single
// precision written out.
dovepath::Step Reference(int x, int baseY, uint32_t elapsed, int y) {
  // Storing into a volatile float forces the rounding to single precision at this point; without
  // it the compiler could carry a value on with more digits. The product itself is taken in double
  // and rounded once.
  volatile float t = static_cast<float>(elapsed / 10000.0 * static_cast<double>(6.28f));
  volatile float inner = static_cast<float>(1.25 * t);
  volatile float a = static_cast<float>(std::sin(static_cast<double>(inner)));
  // The target swings around 379 by up to 445 either way, so it lies between -66 and 824 and can
  // leave the 800 wide screen on both sides.
  volatile float tx = static_cast<float>(a * 445.0 + 400.0 - 21.0);
  volatile float d = static_cast<float>(x - static_cast<double>(tx));
  // A quarter of the distance remains after a step, so the dove covers three quarters of the way
  // to its target in one frame. The cast cuts toward zero, which makes 312.37 into 312.
  const int nx = static_cast<int>(tx + d * 0.25 + 0.5);
  // With no change of x the old y is kept too and the sines for the height are not used.
  if (nx == x) return {x, y, false};
  volatile float bi = static_cast<float>(static_cast<double>(0.123f) * t);
  volatile float b = static_cast<float>(std::sin(static_cast<double>(bi)));
  volatile float ci = static_cast<float>(4.0 * t);
  volatile float c = static_cast<float>(std::sin(static_cast<double>(ci)));
  // The two sines sum to between -2 and 2, so the dove stays within 32 of baseY. At 10 ms the sum
  // is about 0.0259, giving 100 - 0.41 and, cut, a y of 99.
  return {nx, static_cast<int>((static_cast<double>(c) + b) * -16.0 + baseY), true};
}

TEST_F(SpecialItemTest, DoveFliesInSinglePrecisionUntilItsClick) {
  auto* dove =
      static_cast<CMagicShop_FlyingDove*>(Make(u"CMagicShop_FlyingDove", "item_125", "", u"dove"));
  // The steps below expect heights around 100, where the dove was made, and not around this 200,
  // so moving it does not shift the base of its flight.
  dove->Move(100, 200, true);
  Run(50);
  EXPECT_EQ(100, dove->GetX()) << "no flight before its start";
  // Another member's start text does not start it.
  FromOther(u"event:StartFlying");
  Run(50);
  EXPECT_FALSE(dove->IsFlying());
  EXPECT_EQ(100, dove->GetX());

  screen.Broadcast(dove, u"event:StartFlying");
  // The text takes effect during the broadcast, before any frame, so the flight time counts from
  // the current value of now.
  EXPECT_TRUE(dove->IsFlying());
  const uint32_t start = now;
  // First step by hand: t 0.00628, target 382.49; 382.49 + (100 - 382.49) / 4 + 0.5 -> 312.
  Run(10);
  const dovepath::Step first = Reference(100, 100, 10, 200);
  EXPECT_EQ(312, first.x);
  EXPECT_EQ(first.x, dove->GetX());
  EXPECT_EQ(first.y, dove->GetY());
  EXPECT_EQ(0, dove->GetRow()) << "moving right";
  bool turned = false;
  // These are 4 seconds in steps of 10 ms. The target is furthest right when 1.25 t reaches a
  // quarter turn, at about 2001 ms, so the dove turns left about halfway through.
  for (int frame = 0; frame < 400; ++frame) {
    // The values are read before the frame because a step starts from the current x, and both y
    // and row stay as they were when x does not change.
    const int x = dove->GetX(), y = dove->GetY(), row = dove->GetRow();
    Run(10);
    const dovepath::Step expected = Reference(x, 100, now - start, y);
    ASSERT_EQ(expected.x, dove->GetX()) << "at " << now - start << " ms";
    ASSERT_EQ(expected.y, dove->GetY()) << "at " << now - start << " ms";
    // Row 1 is for a step to the left and row 0 for one to the right; a frame without movement
    // must not turn the dove.
    ASSERT_EQ(expected.moved ? (expected.x < x ? 1 : 0) : row, dove->GetRow())
        << "at " << now - start << " ms";
    turned = turned || dove->GetRow() == 1;
  }
  EXPECT_TRUE(turned) << "it flies back left within 4 s";

  // Its click stops it where it is and collects it.
  const int x = dove->GetX();
  screen.state = SearchStatePlay;
  // The click text is sent in the dove's own name, since after the flight it is no longer under
  // the fixed point that ClickItem uses.
  screen.Broadcast(dove, u"event:item_125_clicked");
  EXPECT_FALSE(dove->IsFlying());
  // Stopping is immediate, but collection is checked after a frame. That frame would also move a
  // dove still in flight, which the unchanged x rules out.
  Run(10);
  EXPECT_TRUE(Collected(dove));
  EXPECT_EQ(x, dove->GetX());
}

TEST(DovePath, EasedXThatRoundsToXLeavesTheDoveAlone) {
  // At 0 ms the target is 379: from 379 the eased x is 379.5, truncated 379.
  const dovepath::Step still = dovepath::Next(379, 100, 0, 123);
  EXPECT_FALSE(still.moved);
  EXPECT_EQ(379, still.x);
  EXPECT_EQ(123, still.y) << "y is left as it is";
  const dovepath::Step moved = dovepath::Next(375, 100, 0, 123);
  EXPECT_TRUE(moved.moved);
  EXPECT_EQ(378, moved.x) << "379 + (375 - 379) / 4 + 0.5";
  // Both height sines are 0 at 0 ms, so a step that moves lands exactly on baseY, 100, and the old
  // 123 is discarded.
  EXPECT_EQ(100, moved.y);
}

TEST(DovePath, LongFlightsRoundInSinglePrecision) {
  // Far into a flight the single-precision steps give other positions than
  // double precision would (in brackets).
  const struct {
    uint32_t elapsed;
    int x, nx, ny;
  } cases[] = {
      {100999937u, -99, 77, 113},    // (78, 113)
      {600999622u, -100, 16, 105},   // (13, 107)
      {900999433u, -100, -17, 105},  // (-29, 107)
  };
  // At the first time, some 28 hours, t is about 63428, where neighbouring floats are 1/256 apart,
  // and 4 t is rounded to steps of 1/64. Such errors pass straight into the sines and shift the
  // result by whole pixels.
  for (const auto& c : cases) {
    const dovepath::Step step = dovepath::Next(c.x, 100, c.elapsed, 0);
    EXPECT_EQ(c.nx, step.x) << c.elapsed << " ms";
    EXPECT_EQ(c.ny, step.y) << c.elapsed << " ms";
  }
}

}  // namespace
