// Tests of the event actions: how a text becomes a state request, and the request run on a scene object through real frames.
#include "game/search/BehaviorEventAction.h"

#include "game/search/CSearchScreenAnimation.h"
#include "game/search/SearchEvents.h"
#include "game/search/SearchTestScene.h"

namespace {

TEST_F(SearchSceneTest, ActionTextsAsATable) {
  struct Row {
    const char* text;
    int kind;
    int state;
    const char* name;
    int delay;
  };
  const Row rows[] = {
      {"", 0, 0, "", 1},
      {"state", 0, 0, "", 1},               // no second word
      {"move:12", 0, 0, "", 1},             // not "state"
      {"State:12", 0, 0, "", 1},            // exactly "state"
      {"state:12", 1, 12, "", 1},
      {"state:12:500", 1, 12, "", 500},
      {"state:12:0", 1, 12, "", 1},
      {"state:12:-5", 1, 12, "", 1},
      {"state:12:x", 1, 12, "", 1},
      {"state::12:40", 1, 12, "", 40},      // a run of ":" counts as one
      {"state:7x", 1, 7, "", 1},            // the C rule: the leading digits
      {"state:Wave:250", 2, 0, "Wave", 250},
      {"state:-5", 2, 0, "-5", 1},          // no digit first: a name
  };
  std::string text = "[events]\n";
  for (size_t i = 0; i < sizeof rows / sizeof rows[0]; ++i) {
    text += "k" + std::to_string(i) + "=" + rows[i].text + "\n";
  }
  ConfigFile* cfg = Items(text);
  for (size_t i = 0; i < sizeof rows / sizeof rows[0]; ++i) {
    const Row& r = rows[i];
    const BehaviorEventAction a(wstr::FromUtf8("k" + std::to_string(i)), u"events", cfg);
    EXPECT_EQ(r.kind, a.GetKind()) << r.text;
    EXPECT_EQ(r.state, a.GetStateNumber()) << r.text;
    EXPECT_EQ(r.name, wstr::ToUtf8(a.GetStateName())) << r.text;
    EXPECT_EQ(r.delay, a.GetDelay()) << r.text;
  }
  EXPECT_EQ(0, BehaviorEventAction(u"missing", u"events", cfg).GetKind());
  EXPECT_EQ(0, BehaviorEventAction(u"k4", u"events", nullptr).GetKind());
}

TEST_F(SearchSceneTest, RunRequestsTheStateByNumberOrByTheScriptsName) {
  WriteProgramFile("cfg/animations/Search/door.cfg",
                   "[Defines]\nOpen=7\n[State7]\nMove=100,50\n[State12]\nMove=12,12\n");
  ConfigFile* cfg = Items(
      "[door]\nanimation=cfg/animations/Search/door.cfg\n"
      "[acts]\nbyName=state:Open\nlater=state:12:500\nunknown=state:Shut\n");
  auto* door = new CSearchScreenAnimation(&screen, u"item", 0, 0, 100, u"door", cfg);
  Run(20);
  EXPECT_EQ(7, door->StateByName(u"Open"));
  EXPECT_EQ(searchevents::kUndefinedState, door->StateByName(u"Shut"));

  BehaviorEventAction(u"byName", u"acts", cfg).Run(door);
  EXPECT_EQ(7, door->GetState()) << "requested at once";
  Run(10);
  EXPECT_EQ(100, door->GetX()) << "state 7 ran after 1 ms";
  EXPECT_EQ(50, door->GetY());

  BehaviorEventAction(u"later", u"acts", cfg).Run(door);
  Run(490);
  EXPECT_EQ(100, door->GetX()) << "not before 500 ms";
  Run(20);
  EXPECT_EQ(12, door->GetX());

  // A name the script does not define asks for a state it does not have.
  BehaviorEventAction(u"unknown", u"acts", cfg).Run(door);
  EXPECT_EQ(searchevents::kUndefinedState, door->GetState());
  Run(20);
  EXPECT_EQ(12, door->GetX());
  BehaviorEventAction(u"missing", u"acts", cfg).Run(door);
  EXPECT_EQ(searchevents::kUndefinedState, door->GetState()) << "no action requests nothing";
  BehaviorEventAction(u"later", u"acts", cfg).Run(nullptr);
}

}  // namespace
