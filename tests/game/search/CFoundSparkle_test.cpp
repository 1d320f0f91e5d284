// Tests of the found sparkle: centred, cycling, gliding at its angle, fading, and gone when the fade ends.
#include "game/search/CFoundSparkle.h"

#include "game/search/SearchTestScene.h"

namespace {

TEST_F(SearchSceneTest, ASparkleGlidesAtItsAngleFadesAndRemovesItself) {
  struct Row {
    float angle;
    int dx, dy;  // where it ends, from its start, for a distance of 40
  };
  const Row rows[] = {{0.0f, 40, 0}, {90.0f, 0, 40}, {180.0f, -40, 0}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.angle);
    auto* p =
        new CFoundSparkle(hostCast.get(), u"found_sparkle", 100, 80, r.angle, 1000, 40, 500, 550);
    EXPECT_EQ(96, p->GetX()) << "centred: the frame is 8 x 8";
    EXPECT_EQ(76, p->GetY());
    EXPECT_EQ(550, p->GetPriority());
    ASSERT_TRUE(hostCast->Contains(p));
    const int frame = p->GetFrame();
    Run(250);
    EXPECT_NE(frame, p->GetFrame()) << "its frames cycle";
    EXPECT_LT(p->GetAlpha(), 200);
    EXPECT_GT(p->GetAlpha(), 50);
    Run(200);
    // Halfway through its fade time, nearly halfway along: linear.
    EXPECT_NEAR(96 + r.dx * 0.45, p->GetX(), 2.0);
    EXPECT_NEAR(76 + r.dy * 0.45, p->GetY(), 2.0);
    Run(100);
    EXPECT_FALSE(hostCast->Contains(p)) << "its fade ended: it left the cast and was deleted";
  }
}

}  // namespace
