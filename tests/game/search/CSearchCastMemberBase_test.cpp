// Tests of the scene-object base: the keys of its section, its events map, the commands it sends itself and its name.
#include "game/search/CSearchCastMemberBase.h"

#include "game/search/SearchTestScene.h"

namespace {

// Builds scene objects from sections of item configuration and sends them texts, either from
// themselves or from another member. Make gives each object a script whose one state moves it, so
// a position of x = 300 tells that a bound event ran. The recorded relations and heard broadcasts
// are read through Log and Heard, which start afresh after each reading. Much of the testing is
// about the sender: a command counts when the object sends it to itself, while the same text from
// the listener is an ordinary event.
class SceneObjectTest : public SearchSceneTest {
 protected:
  // An object over the "item" picture at (100, 100), with a script whose
  // state 5 moves it to (300, 300).
  CSearchCastMemberBase* Make(const WString& section, ConfigFile* cfg, int priority = 400) {
    auto* o = new CSearchCastMemberBase(&screen, u"item", 100, 100, priority, section, cfg);
    // State 0 is not in the script, so the object stays at (100, 100) until an event asks for
    // state 5.
    o->ContinueAnimation(Script(), nullptr, 0, 1);
    return o;
  }
  ConfigFile* Script() {
    // Created on first use and then shared by the objects of a test, which keep using it while
    // they animate.
    if (!script) {
      WriteProgramFile("cfg/animations/Search/obj.cfg", "[State5]\nMove=300,300\n");
      script.reset(new ConfigFile(u"cfg/animations/Search/obj.cfg"));
    }
    return script.get();
  }
  void TearDown() override {
    // The cast with the objects goes first, because they were given the script's pointer; the
    // script is released after them.
    screenCast.reset();
    script.reset();
    SearchSceneTest::TearDown();
  }
  // The object ran the bound state 5.
  static bool Acted(CSearchCastMemberBase* o) { return o->GetX() == 300; }
  // The object is both the sender and one of the receivers, which is how it commands itself.
  static void SendSelf(CSearchCastMemberBase* o, const char16_t* text) {
    o->BroadcastToSiblings(o, text, BroadcastArgs());
  }
  std::unique_ptr<ConfigFile> script;
};

TEST_F(SceneObjectTest, TheSectionGivesIdHitRectangleRelationsAndEvents) {
  ConfigFile* cfg = Items(
      "[plain]\n"
      "[full]\nid=vase\nUseHitRectangle=1\nabove=table\nbelow=lamp\nevents=vase_events\n"
      "[vase_events]\nevent:vase_clicked=state:5\nevent:clue_1_removed=state:9:300\n");
  CSearchCastMemberBase* plain = Make(u"plain", cfg, 410);
  CSearchCastMemberBase* full = Make(u"full", cfg, 420);
  EXPECT_EQ("plain", wstr::ToUtf8(plain->GetSceneId())) << "the id defaults to the section";
  EXPECT_EQ("vase", wstr::ToUtf8(full->GetSceneId()));
  EXPECT_EQ("vase above table | vase below lamp", Log()) << "relations, not applied yet";
  // Priorities are stored under the scene id: the section name for the first object, "vase" for
  // the one with an id key.
  EXPECT_EQ(410, screen.priorities[u"plain"]);
  EXPECT_EQ(420, screen.priorities[u"vase"]);
  ASSERT_EQ(2u, full->GetEvents().size());
  EXPECT_EQ(9, full->GetEvents().at(u"event:clue_1_removed").GetStateNumber());
  EXPECT_EQ(300, full->GetEvents().at(u"event:clue_1_removed").GetDelay());
  EXPECT_TRUE(plain->GetEvents().empty());
  // The picture's transparent left edge takes no hit, unless the whole
  // rectangle does.
  EXPECT_FALSE(plain->OnPixel(102, 110));
  EXPECT_TRUE(plain->OnPixel(110, 110));
  EXPECT_TRUE(full->OnPixel(102, 110));
  // The picture covers x 100 to 119, so 121 is outside even when the whole rectangle takes hits.
  EXPECT_FALSE(full->OnPixel(121, 110));
}

TEST_F(SceneObjectTest, BoundEventsRunFromAnySenderAndOtherTextsDoNothing) {
  ConfigFile* cfg =
      Items("[obj]\nevents=ev\n[ev]\nevent:key_clicked=state:5\nevent:other=nothing\n");
  CSearchCastMemberBase* o = Make(u"obj", cfg);
  Run(20);
  // This text is bound, but its value "nothing" is no state request. The next one has no binding
  // at all. Neither may move the object.
  screen.Broadcast(listener, u"event:other");
  screen.Broadcast(listener, u"event:unbound");
  Run(20);
  EXPECT_FALSE(Acted(o));
  // The text is formatted before it is looked up: with "key" it becomes event:key_clicked, which
  // is bound to state 5.
  screen.Broadcast(listener, u"event:%s_clicked", WString(u"key"));
  Run(20);
  EXPECT_TRUE(Acted(o)) << "bound text from another member";

  // A second object is needed because the first already stands at 300 and could not show another
  // run.
  CSearchCastMemberBase* self = Make(u"obj", cfg);
  Run(20);
  self->RunOwnEvent(u"event:key_clicked");
  Run(20);
  EXPECT_TRUE(Acted(self));
}

TEST_F(SceneObjectTest, LoopedCountsAndAnnouncesTheLoopOnlyFromItself) {
  ConfigFile* cfg = Items("[wave]\nid=flag\n");
  CSearchCastMemberBase* o = Make(u"wave", cfg);
  SendSelf(o, u"looped");
  SendSelf(o, u"looped");
  for (CastMember* sender : listener->senders) EXPECT_EQ(o, sender);
  // The object hears its "looped" first (it is nearer) and announces it at once.
  EXPECT_EQ("event:flag_looped_1 | looped | event:flag_looped_2 | looped", Heard());
  o->OnBroadcast(listener, u"looped", BroadcastArgs());
  EXPECT_EQ(2, o->GetLoopedCount()) << "another member's loop is not counted";
  EXPECT_EQ("", Heard());
}

TEST_F(SceneObjectTest, PriorityCommandsAddEveryPairAndApplyOnce) {
  ConfigFile* cfg = Items("[obj]\nid=me\n");
  CSearchCastMemberBase* o = Make(u"obj", cfg);
  // Empties the log of what the construction wrote, so that the first row compares its own entries
  // alone.
  Log();
  struct Row {
    const char16_t* text;
    const char* log;
  };
  const Row rows[] = {
      {u"priority:above:item_003:below:item_010", "me above item_003 | me below item_010 | apply"},
      {u"priority:sideways:a:above:b:below", "me above b | apply"},
      {u"priority:above", "apply"},  // a keyword without an id
  };
  for (const Row& r : rows) {
    // In the second row sideways:a is no relation, above:b is one, and the last "below" lacks an
    // id. One relation is added, and the apply still follows once.
    SendSelf(o, r.text);
    EXPECT_EQ(r.log, Log()) << wstr::ToUtf8(r.text);
  }
  o->OnBroadcast(listener, u"priority:above:x", BroadcastArgs());
  EXPECT_EQ("", Log()) << "from another member it is only an event";
}

TEST_F(SceneObjectTest, MirrorCommandsFlipThePicture) {
  // The bare word is bound to state 5, so a text that is passed on to the events map shows itself
  // as a move.
  ConfigFile* cfg = Items("[obj]\nevents=ev\n[ev]\nmirror_horizontal=state:5\n");
  CSearchCastMemberBase* o = Make(u"obj", cfg);
  Run(20);
  ASSERT_FALSE(o->OnPixel(102, 110));
  SendSelf(o, u"mirror_horizontal:1");
  // Mirroring swaps column 102 with column 117 (100 + 119 - 102), so the transparent edge and the
  // solid side trade places.
  EXPECT_TRUE(o->OnPixel(102, 110)) << "the transparent edge is on the right now";
  EXPECT_FALSE(o->OnPixel(117, 110));
  SendSelf(o, u"mirror_horizontal:0");
  EXPECT_FALSE(o->OnPixel(102, 110));
  o->OnBroadcast(listener, u"mirror_horizontal:1", BroadcastArgs());
  EXPECT_FALSE(o->OnPixel(102, 110)) << "only the object itself commands it";
  SendSelf(o, u"mirror_vertical:1");
  EXPECT_FALSE(o->OnPixel(102, 110)) << "upside down, the edge stays on the left";
  // One word alone is not the command: it goes to the events map.
  Run(20);
  EXPECT_FALSE(Acted(o));
  SendSelf(o, u"mirror_horizontal");
  Run(20);
  EXPECT_TRUE(Acted(o));
}

TEST_F(SceneObjectTest, ShowCommandsTheFirstPairThatNamesAnObject) {
  ConfigFile* cfg = Items("[a]\nevents=ev\n[ev]\nshow:ghost:1=state:5\n[b]\n[c]\n");
  CSearchCastMemberBase* a = Make(u"a", cfg);
  CSearchCastMemberBase* b = Make(u"b", cfg);
  CSearchCastMemberBase* c = Make(u"c", cfg);
  Run(20);
  // No object is called ghost, so that pair is passed over. b is the first match and is hidden,
  // and c's pair is no longer carried out.
  SendSelf(a, u"show:ghost:0:b:0:c:0");
  EXPECT_FALSE(b->IsVisible());
  EXPECT_TRUE(c->IsVisible()) << "only the first object named";
  SendSelf(a, u"show:b:1");
  EXPECT_TRUE(b->IsVisible());
  // With no object to command, the whole text is looked up as an event, and here it is bound to
  // state 5.
  SendSelf(a, u"show:ghost:1");
  Run(20);
  EXPECT_TRUE(Acted(a)) << "no object of that id: an event";
}

TEST_F(SceneObjectTest, ANewPictureKeepsTheObjectsName) {
  CSearchCastMemberBase* o = Make(u"obj", Items("[obj]\n"));
  o->SetName(u"Search.Item:obj");
  o->SetImageResource(u"found_sparkle");
  EXPECT_EQ("Search.Item:obj", wstr::ToUtf8(o->GetName()));
  // The width of 8 confirms that the picture was really exchanged and the name did not survive
  // merely because nothing happened.
  EXPECT_EQ(8, o->GetW());
}

TEST_F(SceneObjectTest, TheAnimationKeyNamesTheScriptAndInputTurnsOnAndOffTogether) {
  ConfigFile* cfg = Items("[anim]\nanimation=cfg/animations/Search/obj.cfg\n[none]\n");
  Script();
  CSearchCastMemberBase* o = Make(u"anim", cfg);
  o->LoadAnimationConfig(u"anim", cfg);
  ASSERT_NE(nullptr, o->GetAnimationScript());
  // Looks for a key of obj.cfg, since a script pointer alone would not show that the right file
  // was read.
  EXPECT_TRUE(o->GetAnimationScript()->ValueExists(u"State5", u"Move"));
  o->LoadAnimationConfig(u"none", cfg);
  EXPECT_NE(nullptr, o->GetAnimationScript()) << "an empty key keeps the script";
  o->EnableInput(true);
  EXPECT_TRUE(o->AllowInput() && o->AllowClicks());
  o->EnableInput(false);
  EXPECT_FALSE(o->AllowInput() || o->AllowClicks());
}

}  // namespace
