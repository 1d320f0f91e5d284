// Tests of the game screen base on a real application object: activation in and out of the script's cast with its own manager, painting while active, the group operations, removing the screen's members and the screen's own deletion.
#include "game/screens/CMDorsaScreen.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "framework/app/Framework.h"
#include "framework/cast/AnimationManager.h"
#include "framework/cast/Cast.h"
#include "framework/media/Image.h"
#include "game/screens/GameScreenServices.h"
#include "support/GameFixture.h"
#include "support/ScreenOwner.h"

namespace {

// A member that counts its deletion.
class Counted : public CastMemberImage {
 public:
  Counted(Cast* cast, const WString& picture, int x, int y, int* deleted)
      : CastMemberImage(cast, std::make_unique<Image>(picture, nullptr), x, y, 10),
        deleted_(deleted) {}
  ~Counted() override { ++*deleted_; }

 private:
  int* deleted_;
};

// A screen that counts its activations and its deletion.
class Screen : public CMDorsaScreen {
 public:
  Screen(GameScreenServices* owner, int* deleted) : CMDorsaScreen(owner), deleted_(deleted) {}
  ~Screen() override { ++*deleted_; }
  void OnActivate(bool active) override {
    CMDorsaScreen::OnActivate(active);
    activations.push_back(active);
  }
  std::vector<bool> activations;

 private:
  int* deleted_;
};

class ScreenTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    WritePicture("images/red.png", 20, 20, 255, 0, 0);
    fw = std::make_unique<Framework>();
    ASSERT_TRUE(fw->OnInit(0, nullptr));
    owner = std::make_unique<ScreenOwner>(fw.get());
    manager = fw->GetMainManager();
  }
  void TearDown() override {
    owner.reset();
    fw->OnExit();
    fw.reset();
    GameFixture::TearDown();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      clock.Advance(10);
      fw->DoIt();
    }
  }
  // The screen's manager is registered with the application (the only
  // secondary manager of these tests).
  bool Registered(CMDorsaScreen* screen) {
    return screen->IsStarted() && fw->GetSecondaryManagers().size() == 1;
  }
  Cast* MainCast() { return manager->GetCast(); }

  std::unique_ptr<Framework> fw;
  std::unique_ptr<ScreenOwner> owner;
  AnimationManager* manager = nullptr;
  // Outlive the application, which deletes what a failed test left.
  int deleted = 0, membersDeleted = 0;
};

TEST_F(ScreenTest, AScreenIsAnEmptySceneThatRunsOnlyWhileActive) {
  WritePicture("images/blue.png", 800, 600, 0, 0, 255);
  auto blue = std::make_unique<Image>(u"images/blue.png", nullptr);
  MainCast()->SetBackground(blue.get());
  auto* screen = new Screen(owner.get(), &deleted);
  EXPECT_EQ(owner.get(), screen->GetScript());
  EXPECT_TRUE(MainCast()->Contains(screen)) << "made in the owner's cast";
  EXPECT_EQ(800, screen->GetW());
  EXPECT_EQ(600, screen->GetH());
  EXPECT_EQ(1000, screen->GetPriority());
  EXPECT_FALSE(screen->IsActive());
  ASSERT_NE(nullptr, screen->GetScreenCast());
  EXPECT_EQ(nullptr, screen->GetScreenCast()->GetBackground()) << "no background of its own";
  EXPECT_EQ(nullptr, screen->GetSceneImage());
  EXPECT_FALSE(Registered(screen));
  EXPECT_TRUE(fw->GetSecondaryManagers().empty());
  screen->SetCast(nullptr);

  auto* red = new Counted(screen->GetScreenCast(), u"images/red.png", 30, 40, &membersDeleted);
  red->Show();
  screen->SetActive(true);
  EXPECT_TRUE(screen->IsActive());
  EXPECT_TRUE(Registered(screen)) << "its manager runs every frame";
  EXPECT_TRUE(MainCast()->Contains(screen));
  Frames(6);  // sub-scenes run from the main manager's fourth frame on
  EXPECT_EQ(255, manager->GetPixel(35, 45).GetR()) << "its members are painted";
  screen->SetActive(true);
  EXPECT_EQ((std::vector<bool>{true}), screen->activations) << "the same flag does nothing";

  screen->SetActive(false);
  EXPECT_TRUE(fw->GetSecondaryManagers().empty());
  EXPECT_EQ(nullptr, screen->GetCast()) << "a deactivated screen is in no cast";
  Frames(3);
  EXPECT_EQ(255, manager->GetPixel(35, 45).GetB()) << "nor painted: the background shows";
  screen->SetActive(false);
  EXPECT_EQ((std::vector<bool>{true, false}), screen->activations);
  EXPECT_TRUE(screen->GetScreenCast()->Contains(red)) << "its members stay";
  EXPECT_EQ(30, red->GetX());

  // The teardown: the members go at the end of the screen's cycle, the
  // screen at the end of the script cast's.
  screen->SetActive(true);
  screen->RemoveAllCastMembers();
  EXPECT_TRUE(screen->GetScreenCast()->GetCastMembers().empty());
  EXPECT_EQ(0, membersDeleted) << "deleted at the end of the cycle, not at once";
  Frames(1);
  EXPECT_EQ(1, membersDeleted);
  screen->RemoveAllCastMembers();  // an empty cast: nothing happens
  screen->GroupSafeDelete();
  EXPECT_FALSE(MainCast()->Contains(screen));
  EXPECT_EQ(0, deleted);
  Frames(1);
  EXPECT_EQ(1, deleted);
  MainCast()->SetBackground(static_cast<Image*>(nullptr));
}

TEST_F(ScreenTest, ScreensTakeNoPartInGroups) {
  auto* screen = new Screen(owner.get(), &deleted);
  screen->GroupShow(true);
  auto* member = new Counted(screen->GetScreenCast(), u"images/red.png", 0, 0, &membersDeleted);
  screen->AddToGroup(member);
  EXPECT_TRUE(screen->GetGroup().empty());
  member->AddToGroup(member);
  screen->RemoveFromGroup(member);
  EXPECT_EQ(1u, member->GetGroup().size()) << "RemoveFromGroup on a screen changes nothing";
  ASSERT_TRUE(screen->IsVisible());
  screen->GroupHide();
  EXPECT_TRUE(screen->IsVisible()) << "GroupHide does nothing";
  screen->GroupShow(false);
  EXPECT_FALSE(screen->IsVisible()) << "GroupShow(false) hides the screen";
  screen->GroupShow(true);
  EXPECT_TRUE(screen->IsVisible());
  screen->GroupSafeDelete();
  Frames(1);
  EXPECT_EQ(1, deleted);
  EXPECT_EQ(1, membersDeleted) << "its cast goes with it";
}

}  // namespace
