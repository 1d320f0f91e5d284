// Tests of the findable item: its keys and name, the click in play with its events, click gating, collection with the click-and-go-away script and the sparkle.
#include "game/search/CSearchScreenItem.h"

#include "framework/media/Canvas.h"
#include "framework/media/Image.h"
#include "game/search/CFoundSparkle.h"
#include "game/search/SearchTestScene.h"

namespace {

// Plays clicks on findable items against a test screen whose state and count of removed items the
// tests set directly. A counted click sends its events at once. An item without a script is then
// collected on the next frame, while one with a script waits until it tells itself that it is
// ready. Collection moves the item from the screen's cast to the host cast, adds a sparkle and
// starts the click-and-go-away script, whose end cues the screen. Tests therefore look at which
// cast holds the item and at the recorded events and log.
class ItemTest : public SearchSceneTest {
 protected:
  // An item over the "item" picture at (100, 100): 20 x 20, hit from x 105 on.
  CSearchScreenItem* Make(const WString& section, ConfigFile* cfg) {
    return new CSearchScreenItem(&screen, u"item", 100, 100, 400, section, cfg);
  }
  void ClickItem() { Click(110, 110); }
  // Gives the first sparkle in the cast, or null when there is none.
  static CFoundSparkle* SparkleIn(Cast* cast) {
    for (CastMember* m : cast->GetCastMembers()) {
      if (auto* p = dynamic_cast<CFoundSparkle*>(m)) return p;
    }
    return nullptr;
  }
};

TEST_F(ItemTest, KeysDefaultsAndName) {
  ConfigFile* cfg = Items("[s1]\nid=key\npet_id=cat\nclue=0\n[s2]\n");
  CSearchScreenItem* a = Make(u"s1", cfg);
  CSearchScreenItem* b = Make(u"s2", cfg);
  // The name uses the section s1 although the id is "key". The id appears in the name after
  // collection.
  EXPECT_EQ("Search.Item:{id:s1}", wstr::ToUtf8(a->GetName())) << "the section, until collected";
  EXPECT_EQ("cat", wstr::ToUtf8(a->GetPetId()));
  EXPECT_FALSE(a->IsClue());
  EXPECT_EQ("", wstr::ToUtf8(b->GetPetId()));
  EXPECT_TRUE(b->IsClue());
  EXPECT_TRUE(b->IsEnabled());
  EXPECT_FALSE(b->IsHinted());
  EXPECT_EQ("", wstr::ToUtf8(b->GetShownName()));
  EXPECT_EQ(nullptr, b->GetAnimationScript());
  EXPECT_TRUE(b->AllowInput() && b->AllowClicks());
}

TEST_F(ItemTest, AClickInPlaySendsItsEventsAndAnItemWithoutScriptIsCollected) {
  ConfigFile* cfg = Items("[s1]\nid=key\n");
  CSearchScreenItem* item = Make(u"s1", cfg);
  // The clue number in the click event is one more than the items already removed: 2 gives
  // event:clue_3_clicked.
  screen.removed = 2;
  Run(20);
  ClickItem();
  EXPECT_EQ("event:clue_3_clicked | event:key_click_1 | event:key_clicked", Heard());
  EXPECT_EQ(1, screen.penalizerResets);
  EXPECT_EQ(1, item->GetClickCount());
  ASSERT_TRUE(screenCast->Contains(item)) << "collected on the next frame";

  Run(10);
  EXPECT_FALSE(screenCast->Contains(item));
  ASSERT_TRUE(hostCast->Contains(item)) << "it moves to the cast holding the screen";
  EXPECT_EQ("Search.Item:key", wstr::ToUtf8(item->GetName()));
  EXPECT_EQ(500, item->GetPriority());
  EXPECT_FALSE(item->AllowInput() || item->AllowClicks());
  EXPECT_EQ(SearchStateCollected, screen.state);
  CFoundSparkle* sparkle = SparkleIn(hostCast.get());
  ASSERT_NE(nullptr, sparkle);
  EXPECT_EQ(550, sparkle->GetPriority());
  // The item spans 100 to 120, so its centre is 110, and the sparkle of 8 px starts 4 px before
  // it.
  EXPECT_EQ(106, sparkle->GetX()) << "centred on the item: 110 - 8 / 2";
  EXPECT_EQ(106, sparkle->GetY());
  EXPECT_GE(sparkle->GetFadeTime(), 1000);
  EXPECT_LE(sparkle->GetFadeTime(), 1500);
  EXPECT_EQ("screen Collected", Log());

  // The click-and-go-away script fades it out over 300 ms, then its end
  // cues the screen.
  Run(280);
  EXPECT_EQ("", Log());
  Run(60);
  EXPECT_EQ("cue 13 0 from Search.Item:key", Log());
  EXPECT_EQ(0, item->GetAlpha());
}

TEST_F(ItemTest, ClicksCountOnlyWhileEnabledAndInPlay) {
  ConfigFile* cfg = Items("[s1]\nid=key\n");
  CSearchScreenItem* item = Make(u"s1", cfg);
  Run(20);
  for (int state : {SearchStateWaitScenery, SearchStatePlayStarts, SearchStateCollected,
                    SearchStateHint, SearchStateLost, SearchStateWon}) {
    screen.state = state;
    ClickItem();
    // Collection comes a frame after the click, so without this run a wrongly accepted click would
    // go unnoticed.
    Run(20);
    const std::string name = statenames::Name(kSearchScreenStateNames, state);
    EXPECT_EQ("", Heard()) << "screen state " << name;
    EXPECT_EQ(0, screen.penalizerResets) << "screen state " << name;
    EXPECT_TRUE(screenCast->Contains(item)) << "screen state " << name;
  }
  screen.state = SearchStatePlay;
  item->BroadcastToSiblings(item, u"event:not_enable", BroadcastArgs());
  EXPECT_FALSE(item->IsEnabled());
  EXPECT_FALSE(item->OnPixel(110, 110)) << "a disabled item is not hit";
  ClickItem();
  Run(20);
  // The listener hears the command that the item sent itself, and nothing from the click.
  EXPECT_EQ("event:not_enable", Heard());
  EXPECT_EQ(0, screen.penalizerResets);
  item->OnBroadcast(listener, u"event:enable", BroadcastArgs());
  EXPECT_FALSE(item->IsEnabled()) << "only the item itself enables it";
  item->BroadcastToSiblings(item, u"event:enable", BroadcastArgs());
  // Drops the enable command from the record, leaving just the events of the next click.
  Heard();
  ClickItem();
  // The number in key_click_1 shows that the earlier clicks, refused by state or while disabled,
  // were not counted.
  EXPECT_EQ("event:clue_1_clicked | event:key_click_1 | event:key_clicked", Heard());
}

TEST_F(ItemTest, AnItemWithAScriptWaitsUntilItIsReadyForCollection) {
  // The second click runs state 3, whose broadcast tells the item it is ready.
  WriteProgramFile("cfg/animations/Search/box.cfg",
                   "[State0]\nMove=100,100\n[State3]\nBroadcast=event:ready_for_collection\n");
  ConfigFile* cfg = Items(
      "[box]\nanimation=cfg/animations/Search/box.cfg\nevents=ev\n"
      "[ev]\nevent:box_click_2=state:3\n");
  CSearchScreenItem* item = Make(u"box", cfg);
  ASSERT_NE(nullptr, item->GetAnimationScript());
  Run(20);
  ClickItem();
  Run(50);
  EXPECT_TRUE(screenCast->Contains(item)) << "not collected by the click itself";
  EXPECT_EQ("event:clue_1_clicked | event:box_click_1 | event:box_clicked", Heard());
  ClickItem();
  // The click count rises to 2, which matches the bound event and starts state 3. The clue number
  // stays 1 because nothing has been removed.
  EXPECT_EQ("event:clue_1_clicked | event:box_click_2 | event:box_clicked", Heard());
  Run(20);
  // State 3 broadcasts in the item's own name, so the item accepts the text as its own word and is
  // collected.
  EXPECT_EQ("event:ready_for_collection", Heard());
  EXPECT_TRUE(hostCast->Contains(item));
  EXPECT_EQ("screen Collected", Log());
}

TEST_F(ItemTest, AMovingItemTakesClicksAndItsCollectionStopsTheMove) {
  ConfigFile* cfg = Items("[s1]\nid=dove\n");
  CSearchScreenItem* item = Make(u"s1", cfg);
  Run(20);
  // The move is set to take 10 s, so the item is still on its way when it is clicked after 100 ms.
  item->MoveTo(700, 100, 10000, false, 10.0f);
  Run(100);
  ASSERT_TRUE(item->IsMoving());
  // The click is aimed from the current position: 10 px in is past the transparent left edge of 5
  // px.
  const int x = item->GetX();
  Click(x + 10, 110);
  EXPECT_EQ("event:clue_1_clicked | event:dove_click_1 | event:dove_clicked", Heard());
  Run(10);
  ASSERT_TRUE(hostCast->Contains(item));
  // Read after the collection, as the item could still move during the frame between the click and
  // the collection.
  const int caught = item->GetX();
  EXPECT_FALSE(item->IsMoving());
  Run(200);
  EXPECT_EQ(caught, item->GetX());
}

TEST_F(ItemTest, WithoutTheClickAndGoAwayScriptACollectedItemIsNeverRemoved) {
  // Removed before the item is clicked, so that its collection finds no script to run.
  std::filesystem::remove(program_ / "cfg/animations/Search/ClickAndGoAway.cfg");
  ConfigFile* cfg = Items("[s1]\nid=key\n");
  CSearchScreenItem* item = Make(u"s1", cfg);
  Run(20);
  ClickItem();
  // Far longer than the fade of 300 ms, so a cue that was merely late would have arrived.
  Run(2000);
  EXPECT_TRUE(hostCast->Contains(item));
  EXPECT_EQ("screen Collected", Log()) << "no end cue";
  EXPECT_FALSE(CSearchScreenItem::ClickAndGoAway()->HasContent());
}

TEST_F(ItemTest, AnItemOverItsOwnPictureOwnsItAndIsCollectedDirectly) {
  auto canvas = std::make_unique<Canvas>(16, 16, Canvas::PerPixelFormat());
  // An opaque fill makes the whole 16 x 16 picture take hits, including the click at 5 px from its
  // corner.
  canvas->Clear(Color{10, 20, 30, 255});
  auto* picture = new Image(std::move(canvas));
  // The picture is passed as a raw pointer and the test does not delete it, since the item becomes
  // its owner.
  auto* item = new CSearchScreenItem(&screen, picture, 300, 300, 400, u"own", Items("[own]\n"));
  EXPECT_EQ(16, item->GetW());
  Run(20);
  Click(305, 305);
  Run(20);
  EXPECT_TRUE(hostCast->Contains(item));
  EXPECT_EQ("Search.Item:own", wstr::ToUtf8(item->GetName()));
}

}  // namespace
