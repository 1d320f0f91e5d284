// Tests of the scenery props on a real screen: the workers' hand-over on the main thread, the start of play after the last picture, deactivation and re-activation, loads cancelled by a deactivation and those under way that outlive it, deletion while loading and a scene with nothing to load.
#include "game/search/CSearchScreenProp.h"

#include <algorithm>

#include "framework/media/Canvas.h"
#include "framework/media/Image.h"
#include "game/search/SceneryLoadPool.h"
#include "game/search/SearchScreenTestScene.h"

namespace {

class PropTest : public SearchScreenTest {
 protected:
  void SetUp() override {
    SearchScreenTest::SetUp();
    WriteJp2("images/Search/Garden/back.jp2", 40, 30, 0, 0, 200);
    WriteJp2("images/Search/Garden/tree.jp2", 12, 16, 0, 160, 0, 100);
    WriteLocation("Garden", "layout.cfg",
                  "[elements]\nelements=4\n[element_0]\nimg=back.png\n"
                  "[element_1]\nimg=tree.png\npos=5,6\n[element_2]\nimg=tree.png\n"
                  "[element_3]\nimg=missing.png\n");
    Build("Garden", 1);
  }
  // How often play started (SearchStatePlayStarts ran).
  int CountPlayStarts() {
    return static_cast<int>(
        std::count(screen->states.begin(), screen->states.end(), SearchStatePlayStarts));
  }
  CSearchScreenProp* Prop(int i) { return screen->GetProps()[static_cast<size_t>(i)]; }
  // Activated as after the screen's entry: waiting for its scenery.
  void Activate() {
    screen->SetCast(ScriptCast());
    screen->ChangeState(SearchStateWaitScenery);
    screen->SetActive(true);
  }
  template <class Condition>
  bool FramesUntil(Condition done, int limit = 200) {
    for (int i = 0; i < limit && !done(); ++i) Frames(1);
    return done();
  }
  // The colour of the shown picture at (x, y) of the prop.
  Color Pixel(int i, int x, int y) {
    return Canvas::GetPixel(Prop(i)->GetImage()->GetCanvas()->GetSurface(), x, y);
  }
};

TEST_F(PropTest, PicturesArriveOnTheMainThreadAndPlayStartsAfterTheLast) {
  EXPECT_EQ(4, Prop(0)->GetImage()->GetW()) << "the placeholder before activation";
  Activate();
  EXPECT_EQ(4u, screen->GetPendingLoads().size());
  WaitForWorkers();
  EXPECT_FALSE(Prop(1)->IsLoaded()) << "nothing changes before a frame polls the worker";
  Frames(6);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(Prop(i)->IsLoaded()) << i;
  EXPECT_FALSE(Prop(0)->IsLoading());
  EXPECT_TRUE(screen->GetPendingLoads().empty());
  EXPECT_EQ(40, Prop(0)->GetImage()->GetW());
  EXPECT_EQ(200, Pixel(0, 3, 3).GetB());
  EXPECT_EQ(100, Pixel(1, 3, 3).GetA()) << "a scenery element keeps its alpha";
  // Two props of one picture load it twice.
  EXPECT_NE(Prop(1)->GetImage()->GetCanvas(), Prop(2)->GetImage()->GetCanvas());
  EXPECT_EQ(nullptr, Prop(3)->GetImage()->GetCanvas()->GetSurface()) << "a missing picture";
  EXPECT_EQ(0, CountPlayStarts()) << "100 ms after the last";
  Frames(12);
  EXPECT_EQ(1, CountPlayStarts());
  // Drawn on the screen: the background alone, and the tree blended over it.
  AnimationManager* main = fw->GetMainManager();
  EXPECT_EQ(200, main->GetPixel(30, 25).GetB());
  EXPECT_EQ(0, main->GetPixel(30, 25).GetG());
  const Color blend = main->GetPixel(15, 20);
  EXPECT_NEAR(63, blend.GetG(), 4) << "the tree at 100 of 255 over the background";
  EXPECT_NEAR(121, blend.GetB(), 4);
}

TEST_F(PropTest, DeactivationReleasesThePicturesAndReactivationLoadsThemAgain) {
  Activate();
  WaitForWorkers();
  Frames(15);
  ASSERT_EQ(1, CountPlayStarts());
  screen->SetActive(false);
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(Prop(i)->IsLoaded()) << i;
  EXPECT_EQ(4, Prop(0)->GetImage()->GetW()) << "the placeholder again";
  Activate();
  EXPECT_EQ(4u, screen->GetPendingLoads().size());
  WaitForWorkers();
  Frames(15);
  EXPECT_TRUE(Prop(0)->IsLoaded());
  EXPECT_EQ(40, Prop(0)->GetImage()->GetW());
  EXPECT_EQ(2, CountPlayStarts());
}

TEST_F(PropTest, LeavingCancelsTheLoadsNotBegunAndKeepsThePictureUnderWayForTheNextVisit) {
  // One worker, held at the background's decode.
  SceneryLoadPool::Shared().SetWorkerLimit(1);
  j2k.Close();
  Activate();
  ASSERT_TRUE(j2k.WaitBegun(1));
  screen->SetActive(false);
  EXPECT_TRUE(Prop(0)->IsLoading()) << "the picture under way is not unloaded";
  for (int i = 1; i < 4; ++i) EXPECT_FALSE(Prop(i)->IsLoading()) << "cancelled: " << i;
  EXPECT_EQ(1u, screen->GetPendingLoads().size()) << "only the picture under way is pending";
  EXPECT_EQ(0, SceneryLoadPool::Shared().Queued());
  CSearchScreenLoadThread* first = Prop(0)->GetLoadThread();
  j2k.Open();
  WaitForWorkers();
  Frames(15);
  EXPECT_EQ(1, j2k.Begun()) << "nothing more decoded for a screen that was left";
  EXPECT_EQ(0, CountPlayStarts()) << "no play for a screen that is not shown";
  // The next visit takes the picture that arrived and loads the others again.
  Activate();
  EXPECT_EQ(first, Prop(0)->GetLoadThread()) << "no second load";
  EXPECT_EQ(4u, screen->GetPendingLoads().size()) << "one pending entry each";
  WaitForWorkers();
  Frames(15);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(Prop(i)->IsLoaded()) << i;
  EXPECT_EQ(40, Prop(0)->GetImage()->GetW());
  EXPECT_EQ(1, CountPlayStarts());
  EXPECT_EQ(4, j2k.Begun());
  screen->SetActive(false);
  EXPECT_FALSE(Prop(0)->IsLoaded()) << "released at the next deactivation";
}

// Deactivated in the frame in which a prop has shown its picture, with its
// report to the screen still to come: like a load still running, it is not
// unloaded, its report comes once the screen runs again, and the next
// activation waits for each load once and starts play.
TEST_F(PropTest, ADeactivationBeforeAPropReportsKeepsTheReport) {
  Activate();
  WaitForWorkers();
  CSearchScreenProp* prop = Prop(1);
  ASSERT_TRUE(FramesUntil(
      [&] { return prop->GetState() == PropStateReport && prop->GetStateDelay() > 0; }));
  ASSERT_TRUE(prop->IsLoaded());
  screen->SetActive(false);
  EXPECT_TRUE(prop->IsLoaded()) << "not unloaded before its report";
  Frames(3);
  Activate();
  EXPECT_EQ(4u, screen->GetPendingLoads().size()) << "each load once";
  WaitForWorkers();
  Frames(15);
  EXPECT_TRUE(screen->GetPendingLoads().empty());
  EXPECT_TRUE(prop->IsLoaded());
  EXPECT_EQ(1, CountPlayStarts()) << "play starts after the second activation's loads";
}

TEST_F(PropTest, PropsDeletedWhileLoadingJoinTheirWorkers) {
  screen->SetActive(true);
  screen->ClearScene();
  Frames(1);
  EXPECT_TRUE(screen->GetScreenCast()->GetCastMembers().empty());
  EXPECT_TRUE(screen->GetPendingLoads().empty());
  Frames(15);
  EXPECT_EQ(0, CountPlayStarts());
  // And a whole screen deleted at once.
  Build("Garden", 1);
  screen->SetActive(true);
  DropScreen();
}

// Activated as after its entry (waiting for the scenery, a state still to run):
// with nothing to load, play starts once that wait has begun.
TEST_F(PropTest, ASceneWithNothingToLoadStartsPlayAtOnce) {
  Build("Nowhere", 1);
  Activate();
  Frames(3);
  EXPECT_EQ(1, CountPlayStarts());
  ASSERT_LE(2u, screen->states.size()) << screen->Trace();
  EXPECT_EQ(SearchStatePlayStarts, screen->states[1])
      << "right after the wait began: " << screen->Trace();
}

TEST_F(PropTest, AReportOfAPropNotPendingChangesNothing) {
  screen->PropLoaded(Prop(0));
  Frames(15);
  EXPECT_EQ(0, CountPlayStarts());
}

}  // namespace
