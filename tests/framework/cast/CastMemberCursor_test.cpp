// Tests of the cursor member: priority, kinds, clamping at 0 and at the cursor rectangle, scaled origin.
#include "framework/cast/CastMemberCursor.h"

#include "MemberTestEnv.h"
#include "framework/media/Canvas.h"
#include "framework/media/Image.h"

namespace {
Image* Pic(int w) {
  auto* canvas = new Canvas(w, 8, nullptr);
  auto* image = new Image(canvas);
  image->ForceCanvasDelete();
  return image;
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
