// Tests of the scene animation: its name, its script from state 0, its events and that it takes no clicks.
#include "game/search/CSearchScreenAnimation.h"

#include "game/search/SearchTestScene.h"

namespace {

// Follows one animation by its x position: state 0 of its script takes it to 200, and a bound
// event then takes it to 250 through state 4. In between, a click on it must have no effect.
TEST_F(SearchSceneTest, AnAnimationRunsItsScriptHearsEventsAndTakesNoClicks) {
  WriteProgramFile("cfg/animations/Search/bird.cfg",
                   "[State0]\nMove=200,100\n[State4]\nMove=250,100\n");
  ConfigFile* cfg = Items(
      "[bird_1]\nid=bird\nanimation=cfg/animations/Search/bird.cfg\nevents=ev\n"
      "[ev]\nevent:clue_1_removed=state:4\n");
  auto* bird = new CSearchScreenAnimation(&screen, u"item", 0, 0, 300, u"bird_1", cfg);
  EXPECT_EQ("Search.Anim:{id:bird_1}", wstr::ToUtf8(bird->GetName()));
  EXPECT_EQ("bird", wstr::ToUtf8(bird->GetSceneId()));
  Run(20);
  EXPECT_EQ(200, bird->GetX()) << "state 0 ran";
  // The point lies on the solid part of the picture at its new place, so the silence is not due to
  // a miss.
  Click(210, 110);
  Run(20);
  EXPECT_EQ("", Heard()) << "no click events";
  EXPECT_EQ(0, screen.penalizerResets);
  EXPECT_FALSE(bird->AllowInput() || bird->AllowClicks());
  // The number is formatted into the text first, giving event:clue_1_removed, the bound key.
  screen.Broadcast(listener, u"event:clue_%d_removed", 1);
  Run(20);
  EXPECT_EQ(250, bird->GetX());
}

}  // namespace
