// Tests of the button member: frames through press, hover, release and disable; clicks; blink; sheet ownership.
#include "framework/cast/CastMemberButton.h"

#include <vector>

#include "MemberTestEnv.h"
#include "framework/cast/Listeners.h"
#include "framework/media/ImageResource.h"

namespace {
struct Rec : ButtonListener {
  void ButtonClicked(int id, int) override { clicks.push_back(id); }
  void OnButtonOver(int id, bool over) override { overs.push_back(over ? id : -id); }
  void OnMouseUp(int id) override { ups.push_back(id); }
  std::vector<int> clicks, overs, ups;
};
}  // namespace

TEST_F(MemberTest, ButtonFramesThroughPressHoverReleaseAndDisable) {
  auto* sheet = new ImageResource(4, 1, 4, 4, nullptr, true);
  auto* b = new CastMemberButton(cast.get(), 7, 0, 0, 1, sheet);
  Rec rec;
  b->SetButtonListener(&rec);
  std::vector<int> frames;
  b->OnMouseOver(1, 1, true); frames.push_back(b->GetFrame());
  b->OnMouseDown(1, 1, 1); frames.push_back(b->GetFrame());
  b->OnMouseExit(9, 9); frames.push_back(b->GetFrame());
  b->OnMouseEnter(1, 1); frames.push_back(b->GetFrame());
  b->OnMouseUp(1, 1, 1); frames.push_back(b->GetFrame());
  EXPECT_EQ((std::vector<int>{2, 1, 0, 1, 0}), frames);
  b->Clicked(nullptr, 1);
  EXPECT_EQ(std::vector<int>{7}, rec.clicks);
  EXPECT_EQ(std::vector<int>{7}, rec.ups);
  b->SetEnabled(false);
  EXPECT_EQ(3, b->GetFrame());
  b->OnMouseOver(1, 1, true);
  b->OnMouseDown(1, 1, 1);
  b->Clicked(nullptr, 1);
  EXPECT_EQ(3, b->GetFrame());
  EXPECT_EQ(1u, rec.overs.size());
  EXPECT_EQ(1u, rec.clicks.size());
  b->SetEnabled(true);
  EXPECT_EQ(0, b->GetFrame());
  // Deleting the button leaves the caller's sheet alive and not deletable by views.
  cast->Remove(b, true);
  delete b;
  EXPECT_FALSE(sheet->AllowImageDelete());
  EXPECT_EQ(4, sheet->GetNumFrames());
  delete sheet;
}

TEST_F(MemberTest, ButtonBlinkAlternatesPressedAndNormalUntilStopped) {
  auto* sheet = new ImageResource(4, 1, 4, 4, nullptr, true);
  auto* b = new CastMemberButton(cast.get(), 1, 0, 0, 1, sheet);
  b->Animate(0);
  b->Blink(-1);
  std::vector<int> frames;
  for (uint32_t t = 1; t < 402; ++t) {
    b->Animate(t);
    if (frames.empty() || frames.back() != b->GetFrame()) frames.push_back(b->GetFrame());
  }
  EXPECT_EQ((std::vector<int>{0, 1, 0, 1, 0}), frames);
  EXPECT_TRUE(b->IsVisible());
  cast->Remove(b, true);
  delete b;
  delete sheet;
}
