// Tests of the cursor member: priority, kinds, clamping at 0 and at the cursor rectangle, scaled origin.
#include "framework/cast/CastMemberCursor.h"

#include <climits>
#include <vector>

#include "MemberTestEnv.h"
#include "framework/media/Canvas.h"
#include "framework/media/Image.h"
#include "framework/media/ImageResource.h"

namespace {
std::unique_ptr<Image> Pic(int w) {
  return std::make_unique<Image>(std::make_unique<Canvas>(w, 8, nullptr));
}
}  // namespace

TEST_F(MemberTest, CursorKindsPriorityAndClamping) {
  auto* c = new CastMemberCursor(cast.get(), Pic(8), FrPoint(3, 2), Pic(9), FrPoint(1, 1), Pic(10),
                                 FrPoint(0, 0), 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(c, cast->GetCursorMember());
  EXPECT_EQ(-99, c->GetPriority());
  c->SetPriority(5, false);
  EXPECT_EQ(-99, c->GetPriority());
  EXPECT_FALSE(c->AllowInput());
  struct Case { int kind, expectKind, width; };
  for (const Case& k : {Case{2, 2, 9}, Case{3, 3, 10}, Case{4, 1, 8}, Case{7, 1, 8}}) {
    c->SetCursor(k.kind);
    EXPECT_EQ(k.expectKind, c->GetCursor()) << "asked " << k.kind;
    EXPECT_EQ(k.width, c->GetW()) << "asked " << k.kind;
  }
  c->Move(0, 0, false);
  EXPECT_EQ(0, c->GetX());
  EXPECT_EQ(0, c->GetY());
  SDL_Rect r{0, 0, 800, 600};
  c->SetCursorRect(&r);
  c->Move(5000, 5000, false);
  EXPECT_EQ(800 - 3 - 3, c->GetX());
  EXPECT_EQ(600 - 2 - 2, c->GetY());
  c->SetScale(2.0f, 2.0f);
  c->Animate(16);
  EXPECT_EQ(6, c->GetOrigin().x);
  EXPECT_EQ(4, c->GetOrigin().y);
  cast->SetCursor(nullptr);
  delete c;
}

namespace {
// A strip of frames 4 x 4 pixels; frame f is filled with the blue value 10 * (f + 1).
std::unique_ptr<Image> Strip(int frames) {
  auto sheet = std::make_unique<ImageResource>(frames, 1, 4, 4, nullptr, false);
  for (int f = 0; f < frames; ++f)
    sheet->FillRect(Fr::Rectangle(f * 4, 0, 4, 4), Color(0, 0, static_cast<Uint8>(10 * (f + 1)), 255));
  return std::make_unique<Image>(std::move(sheet), 0, 0);
}
}  // namespace

// Each kind loops through its frames at its own speed, with its pause after
// every pass; a speed of 0 keeps the first frame. The cast animates the
// cursor every frame and paints the shown frame.
TEST_F(MemberTest, CursorKindsLoopThroughTheirFramesAsTheCastAnimates) {
  auto* c = new CastMemberCursor(cast.get(), Strip(2), FrPoint(0, 0), Strip(3), FrPoint(0, 0),
                                 Strip(4), FrPoint(0, 0), 0, 0, 100, 0, 0, 20);
  c->Move(10, 10, false);
  // The wait kind: 20 ms a frame, then 100 ms of pause after each pass.
  uint32_t now = 1000;
  Canvas target(40, 40, nullptr);
  cast->Paint(&target, true, INT_MIN, INT_MAX);  // the cast was painted once: no special fade
  cast->Animate(now, false, 0);
  c->SetCursor(CastMemberCursor::kWait);
  // The frame shown every 10 ms over 240 ms.
  std::vector<int> shown;
  for (int i = 0; i < 24; ++i) {
    now += 10;
    cast->Animate(now, false, 0);
    shown.push_back(c->GetFrame());
  }
  const std::vector<int> expected = {0, 1, 1, 2, 2, 3, 3, 0, 0, 0, 0, 0,
                                     0, 0, 0, 0, 0, 0, 0, 1, 1, 2, 2, 3};
  EXPECT_EQ(expected, shown) << "20 ms a frame, then 100 ms more on frame 0";
  // As a frame does: the changed cursor lists its area, then is painted.
  cast->AddCursorDirty();
  cast->PaintCursor(&target);
  EXPECT_EQ(10 * (c->GetFrame() + 1), target.GetPixel(11, 11).GetB()) << "the shown frame is painted";

  // The hand kind's speed is 0: it stays on its first frame.
  c->SetCursor(CastMemberCursor::kHand);
  for (int i = 0; i < 10; ++i) cast->Animate(now += 50, false, 0);
  EXPECT_EQ(0, c->GetFrame());
  cast->SetCursor(nullptr);
  delete c;
}
