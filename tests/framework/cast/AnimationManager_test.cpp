// Tests of the animation manager's frame: merging, painting order, full repaints, master fades, cast switches.
#include "framework/cast/AnimationManager.h"

#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>

#include "framework/cast/Cast.h"
#include "framework/cast/CastMemberCursor.h"
#include "framework/cast/CastMemberImage.h"
#include "framework/cast/CastMemberText.h"
#include "framework/cast/FrameDoubles.h"
#include "framework/cast/ScreenTransition.h"
#include "framework/cast/Script.h"
#include "framework/core/ConfigFile.h"
#include "framework/core/Event.h"
#include "framework/core/SDL_VideoWrapper.h"
#include "framework/core/TickSource.h"
#include "framework/media/Font.h"
#include "framework/media/Image.h"
#include "framework/media/ImageResource.h"
#include "framework/media/ImageResources.h"
#include "support/FlashFakeHost.h"
#include "support/PacedFrames.h"
#include "support/PngWriter.h"
#include "support/TestEnv.h"
#include "support/TestFonts.h"

namespace {

// Opens the queue to the test.
class TestManager : public AnimationManager {
 public:
  using AnimationManager::AnimationManager;
  void Queue(Event* e) { mouseEvents_.emplace_back(e); }
  size_t Queued() const { return mouseEvents_.size(); }
};

class RecordingScript : public Script {
 public:
  RecordingScript() : Script(nullptr) {}
  void DoScript(uint32_t now) override { times.push_back(now); }
  std::vector<uint32_t> times;
};

class RecordingCast : public Cast {
 public:
  using Cast::Cast;
};

class ManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0);
    Fr::Rectangle::SetScreenWH(kW, kH);
  }
  void TearDown() override { SDL_VideoWrapper::SDL_Quit(); }
  std::unique_ptr<TestManager> Make(bool fullScreen = false) {
    return std::make_unique<TestManager>(&fw, SurfacePtr(MakeSurface(kW, kH)), fullScreen, true);
  }
  void Frame(AnimationManager& m, uint32_t ms = 16) {
    clock.Advance(ms);
    m.DoIt();
    m.Render();
  }
  Color Pixel(AnimationManager& m, int x, int y) { return m.GetPixel(x, y); }

  static constexpr int kW = 160;
  static constexpr int kH = 120;
  ScopedFakeTicks clock;
  FakeFramework fw;
};

TEST(MergeDirtyRectsTest, KnownLayoutsGiveTheirCounts) {
  struct Case {
    const char* name;
    std::vector<Fr::Rectangle> in;
    size_t expected;
  };
  const std::vector<Case> cases = {
      {"overlapping", {{0, 0, 20, 20}, {10, 10, 20, 20}}, 1},
      {"one pixel apart", {{0, 0, 10, 10}, {11, 0, 10, 10}}, 2},
      {"shared edge", {{0, 0, 10, 10}, {10, 0, 10, 10}}, 1},
      {"shared corner", {{0, 0, 10, 10}, {10, 10, 10, 10}}, 1},
      // The bounding box of the first two reaches the third.
      {"grown box reaches a third", {{0, 0, 10, 10}, {10, 10, 10, 10}, {19, 0, 3, 3}}, 1},
      {"chain in any order",
       {{40, 0, 10, 10}, {20, 0, 10, 10}, {30, 0, 10, 10}, {0, 0, 10, 10}, {10, 0, 10, 10}},
       1},
      {"gap in a row", {{40, 0, 10, 10}, {20, 0, 10, 10}, {30, 0, 10, 10}, {0, 0, 10, 10}}, 2},
      {"two groups", {{0, 0, 5, 5}, {4, 4, 5, 5}, {100, 100, 5, 5}, {103, 90, 5, 12}}, 2},
      {"single", {{0, 0, 5, 5}}, 1},
  };
  for (const Case& c : cases) {
    std::vector<Fr::Rectangle> rects = c.in;
    AnimationManager::MergeDirtyRects(rects);
    EXPECT_EQ(c.expected, rects.size()) << c.name;
  }
}

// The merge of the list: no two results touch, each result is the bounding
// box of the inputs inside it, and every input lies inside a result.
void ExpectMerged(std::vector<Fr::Rectangle> rects, const char* layout) {
  SCOPED_TRACE(layout);
  const std::vector<Fr::Rectangle> in = rects;
  AnimationManager::MergeDirtyRects(rects);
  const std::vector<Fr::Rectangle>& v = rects;
  for (size_t i = 0; i < v.size(); ++i) {
    for (size_t j = i + 1; j < v.size(); ++j) {
      const Fr::Rectangle& a = v[i];
      const Fr::Rectangle& b = v[j];
      const bool touch = a.x <= b.x + b.w && a.y <= b.y + b.h && a.x + a.w >= b.x && a.y + a.h >= b.y;
      ASSERT_FALSE(touch) << i << " and " << j << " still touch";
    }
  }
  // Every input lies inside one output, and each output is the bounding box
  // of the inputs inside it.
  for (const Fr::Rectangle& out : v) {
    Fr::Rectangle box;
    bool any = false;
    for (const Fr::Rectangle& r : in) {
      if (r.x < out.x || r.y < out.y || r.x + r.w > out.x + out.w || r.y + r.h > out.y + out.h) continue;
      box = any ? Fr::Rectangle::UnionOf(box, r) : r;
      any = true;
    }
    ASSERT_TRUE(any);
    EXPECT_EQ(out, box) << out.x << "," << out.y << " " << out.w << "x" << out.h;
  }
  for (const Fr::Rectangle& r : in) {
    bool inside = false;
    for (const Fr::Rectangle& out : v) {
      inside = inside || (r.x >= out.x && r.y >= out.y && r.x + r.w <= out.x + out.w &&
                          r.y + r.h <= out.y + out.h);
    }
    EXPECT_TRUE(inside) << r.x << "," << r.y << " " << r.w << "x" << r.h << " is lost";
  }
}

TEST(MergeDirtyRectsTest, MergedAreaIsTheBoundingBoxAndNoPairTouchesAfterwards) {
  std::mt19937 gen(7);
  std::uniform_int_distribution<int> pos(0, 780), size(1, 20);
  std::vector<Fr::Rectangle> rects;
  for (int i = 0; i < 300; ++i) rects.emplace_back(pos(gen), pos(gen) % 580, size(gen), size(gen));
  ExpectMerged(rects, "scattered sizes");
  // A double-buffered frame lists this frame's areas and the last frame's:
  // many lie on or inside another (a merge that leaves its rectangle as it
  // was), and large ones swallow and reach further.
  rects.clear();
  std::uniform_int_distribution<int> cell(0, 30), big(0, 9);
  for (int i = 0; i < 400; ++i) {
    const int x = cell(gen) * 8, y = cell(gen) * 8;
    rects.emplace_back(x, y, 4, 4);
    if (i % 3 == 0) rects.emplace_back(x + 1, y + 1, 2, 2);
    if (big(gen) == 0) rects.emplace_back(x - 6, y - 6, 16, 16);
  }
  ExpectMerged(rects, "repeated and nested areas");
  // Dense: most areas merge, and the boxes reach further areas in later
  // passes.
  rects.clear();
  std::uniform_int_distribution<int> near(0, 200), small(1, 12);
  for (int i = 0; i < 400; ++i) rects.emplace_back(near(gen), near(gen), small(gen), small(gen));
  ExpectMerged(rects, "dense");

  rects = {{0, 0, 10, 10}, {5, 30, 10, 10}, {8, 9, 2, 25}};
  AnimationManager::MergeDirtyRects(rects);
  ASSERT_EQ(1u, rects.size());
  EXPECT_EQ(Fr::Rectangle(0, 0, 15, 40), rects.front());
}

TEST_F(ManagerTest, MovingMembersGiveMergedAreasOnlyWhereTheyTouch) {
  auto m = Make();
  Frame(*m);  // the start-up full repaint
  Cast* cast = m->GetCast();
  struct Layout {
    int secondX;
    size_t rects;
  };
  for (const Layout l : {Layout{15, 1}, Layout{21, 2}, Layout{20, 1}}) {
    auto* a = new ColorMember(cast, 0, 0, 10, 10, 5, Color(255, 0, 0));
    auto* b = new ColorMember(cast, l.secondX + 10, 0, 10, 10, 6, Color(0, 255, 0));
    Frame(*m);
    Frame(*m);  // the retained copies of the double-buffered screen
    a->Move(10, 0, false);
    b->Move(l.secondX, 0, false);
    m->ProcessDirtyRects(false);
    EXPECT_EQ(l.rects, m->GetDirtyRects().size()) << "second member at " << l.secondX;
    m->Canvas::ClearDirtyRects();
    cast->SafeDelete(a);
    cast->SafeDelete(b);
    Frame(*m);
    Frame(*m);
  }
}

TEST_F(ManagerTest, PaintsBackgroundThenMembersFarthestFirstWithTheFadeLayerAtItsPriority) {
  auto m = Make();
  std::vector<int> order;
  Cast* cast = m->GetCast();
  Canvas bg(MakeSurface(kW, kH, 200, 0, 0));
  Image bgImage(&bg);
  cast->SetBackground(&bgImage);
  new ColorMember(cast, 0, 0, 20, 20, 5, Color(0, 200, 0), &order, 5);
  new ColorMember(cast, 30, 0, 20, 20, -2, Color(0, 0, 200), &order, -2);
  new ColorMember(cast, 60, 0, 20, 20, -3, Color(200, 200, 200), &order, -3);
  Frame(*m);
  EXPECT_EQ((std::vector<int>{5, -2, -3}), order);
  EXPECT_EQ("200,0,0", Rgb(Pixel(*m, 100, 100)));
  EXPECT_EQ("0,200,0", Rgb(Pixel(*m, 5, 5)));

  m->SetMasterAlpha(0);  // fully faded: the fade layer is opaque black
  Frame(*m);
  EXPECT_EQ("0,0,0", Rgb(Pixel(*m, 100, 100))) << "background under the fade";
  EXPECT_EQ("0,0,0", Rgb(Pixel(*m, 5, 5))) << "priority 5 fades";
  EXPECT_EQ("0,0,0", Rgb(Pixel(*m, 35, 5))) << "priority -2 fades with the scene";
  EXPECT_EQ("200,200,200", Rgb(Pixel(*m, 65, 5))) << "priority -3 stays in front";

  m->SetFadePriority(-4);  // now every member is behind the fade
  Frame(*m);
  EXPECT_EQ("0,0,0", Rgb(Pixel(*m, 65, 5)));
  cast->SetBackground(static_cast<Image*>(nullptr));
}

TEST_F(ManagerTest, AMovedImageMemberIsPaintedAtItsNewPlaceAndItsOldAreaRepaired) {
  auto m = Make();
  Canvas bg(MakeSurface(kW, kH, 200, 0, 0));
  Image bgImage(&bg);
  m->GetCast()->SetBackground(&bgImage);
  Canvas picture(MakeSurface(10, 10, 0, 0, 220));
  auto* member = new CastMemberImage(m->GetCast(), std::make_unique<Image>(&picture), 0, 0, 5);
  member->Show();
  Frame(*m);
  EXPECT_EQ("0,0,220", Rgb(Pixel(*m, 5, 5)));
  member->Move(50, 40, false);
  Frame(*m);
  EXPECT_EQ("200,0,0", Rgb(Pixel(*m, 5, 5))) << "the old area shows the background again";
  EXPECT_EQ("0,0,220", Rgb(Pixel(*m, 55, 45)));
  m->GetCast()->DestroyCastMembers(nullptr);
  m->GetCast()->SetBackground(static_cast<Image*>(nullptr));
}

// A picture whose every pixel differs from its neighbours: (x, y, x + y).
SDL_Surface* Gradient(int w, int h) {
  SDL_Surface* s = MakeSurface(w, h);
  SDL_LockSurface(s);
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < w; ++x) row[x] = SDL_MapRGB(s->format, x & 255, y & 255, (x + y) & 255);
  }
  SDL_UnlockSurface(s);
  return s;
}

TEST_F(ManagerTest, ScatteredAreasRepaintTheBackgroundAndTheMembersUnderEachAndNothingElse) {
  auto m = Make();
  Cast* cast = m->GetCast();
  Canvas bg(Gradient(kW, kH));
  Image bgImage(&bg);
  cast->SetBackground(&bgImage);
  // Two members overlap (priority 5 in front of 9); a third lies apart.
  struct Placed {
    Fr::Rectangle area;
    int priority;
    Color color;
  };
  const std::vector<Placed> members = {{{40, 40, 30, 30}, 9, Color(0, 0, 250)},
                                       {{60, 50, 30, 30}, 5, Color(250, 250, 0)},
                                       {{120, 10, 20, 20}, 7, Color(0, 250, 0)}};
  for (const Placed& p : members)
    new ColorMember(cast, p.area.x, p.area.y, p.area.w, p.area.h, p.priority, p.color);
  for (int i = 0; i < 4; ++i) Frame(*m);  // start-up repaints done
  // A stale screen: what the frame repaints shows again, the rest stays magenta.
  const Color stale(255, 0, 255);
  m->FillRect(Fr::Rectangle(0, 0, kW, kH), stale);
  // Areas apart from one another (none merge): over the background alone,
  // off the screen's corner, over one member, over both overlapping ones,
  // over a member's edge, over the third one's edge; the members under the
  // later areas are found as well as those under the first.
  const std::vector<Fr::Rectangle> areas = {{2, 2, 4, 4},   {150, 110, 20, 20}, {44, 44, 5, 5},
                                            {64, 62, 6, 6}, {86, 75, 6, 6},     {118, 20, 5, 5},
                                            {10, 100, 3, 3}};
  for (const Fr::Rectangle& a : areas) cast->AddDirtyRect(a, false);
  Frame(*m);
  int wrong = 0;
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      bool inArea = false;
      for (const Fr::Rectangle& a : areas) inArea = inArea || a.Contains(x, y);
      std::string expected = Rgb(stale);
      if (inArea) {
        expected = Rgb(bg.GetPixel(x, y));
        int nearest = INT_MAX;
        for (const Placed& p : members) {
          if (p.area.Contains(x, y) && p.priority < nearest) {
            nearest = p.priority;
            expected = Rgb(p.color);
          }
        }
      }
      const std::string actual = Rgb(Pixel(*m, x, y));
      if (actual != expected && ++wrong <= 5) {
        ADD_FAILURE() << "at " << x << "," << y << ": expected " << expected << ", painted " << actual;
      }
    }
  }
  EXPECT_EQ(0, wrong) << "pixels painted wrong";
  cast->DestroyCastMembers(nullptr);
  cast->SetBackground(static_cast<Image*>(nullptr));
}

// Sparkles of one cached per-pixel picture fading and flying together (one
// of them a few frames behind): members that share the picture's finished
// frames paint, frame by frame, what members cutting their own copies paint,
// and the fade makes one or two frames, not one a member.
TEST_F(ManagerTest, MembersFadingTogetherShareFinishedFramesAndPaintAsOwnCopies) {
  ConfigFile::TurnEncryption(false);
  const auto dir = TestHome() / "sharedfade";
  std::filesystem::create_directories(dir);
  const std::string pic = (dir / "spark.png").string();
  std::vector<uint8_t> rgba;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 10; ++x)
      rgba.insert(rgba.end(), {static_cast<uint8_t>(25 * x), static_cast<uint8_t>(30 * y), 200,
                               static_cast<uint8_t>(255 - 3 * (x * 8 + y))});
  ASSERT_TRUE(testpng::Write(pic, 10, 8, rgba, true));
  std::ofstream(dir / "images.cfg") << "[images]\nspark=" << pic << ",1,1,perpixel\n";
  auto cache = std::make_unique<ImageResources>(wstr::FromUtf8((dir / "images.cfg").string()),
                                                u"images", true);
  ImageResource* sheet = ImageResources::Get(u"spark");
  ASSERT_NE(nullptr, sheet);
  ASSERT_NE(0u, sheet->GetSurface()->format->Amask);

  auto shared = Make();
  auto own = Make();
  Canvas bg(Gradient(kW, kH));
  Image bgImage(&bg);
  shared->GetCast()->SetBackground(&bgImage);
  own->GetCast()->SetBackground(&bgImage);
  std::vector<CastMember*> sharing, owning;
  for (int i = 0; i < 4; ++i) {
    sharing.push_back(new CastMemberImage(shared->GetCast(), u"spark", 70, 50, 5 + i));
    owning.push_back(new CastMemberImage(own->GetCast(), 70, 50, 5 + i, sheet, 0, 0));
  }
  auto burst = [](CastMember* m, int i) {
    m->MoveTo(70 + 30 * (i % 2 ? 1 : -1), 50 + 20 * (i < 2 ? 1 : -1), 400, false, 0.0f);
    m->FadeHide(400, nullptr);
  };
  int most = 0, wrong = 0;
  for (int frame = 0; frame < 32; ++frame) {
    for (int i = 0; i < 4; ++i) {
      // Three start at once, the last three frames later.
      if (frame == (i == 3 ? 5 : 2)) {
        burst(sharing[i], i);
        burst(owning[i], i);
      }
    }
    Frame(*shared);
    Frame(*own, 0);
    if (frame > 2 && frame < 26) most = std::max(most, sheet->SharedFrameCount());
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        if (Rgb(Pixel(*shared, x, y)) != Rgb(Pixel(*own, x, y)) && ++wrong <= 5)
          ADD_FAILURE() << "frame " << frame << " at " << x << "," << y << ": "
                        << Rgb(Pixel(*shared, x, y)) << " against " << Rgb(Pixel(*own, x, y));
  }
  EXPECT_EQ(0, wrong) << "pixels painted otherwise";
  EXPECT_GE(most, 1);
  EXPECT_LE(most, 2) << "frames made for four members at two alphas";
  EXPECT_FALSE(sharing[0]->IsVisible()) << "the fades ended";
  shared->GetCast()->DestroyCastMembers(nullptr);
  own->GetCast()->DestroyCastMembers(nullptr);
  EXPECT_EQ(0, sheet->SharedFrameCount());
  shared->GetCast()->SetBackground(static_cast<Image*>(nullptr));
  own->GetCast()->SetBackground(static_cast<Image*>(nullptr));
  cache.reset();
  ConfigFile::TurnEncryption(true);
}

// Pages that flip (full screen, double-buffered) need each area in two
// frames; a window's surface, double-buffered or not, keeps what was
// painted, and an area is repainted in the frame it changed alone.
TEST_F(ManagerTest, AnAreaIsRepaintedInTwoFramesWherePagesFlipAndInOneInAWindow) {
  struct Case {
    const char* what;
    bool fullScreen, doubleBuffered;
    std::vector<int> paints;
  };
  for (const Case& c : {Case{"full screen, double-buffered", true, true, {1, 1, 0}},
                        Case{"full screen, single-buffered", true, false, {1, 0, 0}},
                        Case{"window, double-buffered", false, true, {1, 0, 0}},
                        Case{"window, single-buffered", false, false, {1, 0, 0}}}) {
    auto m = Make(c.fullScreen);
    m->SetDoubleBuffered(c.doubleBuffered);
    auto* member = new ColorMember(m->GetCast(), 100, 100, 10, 10, 5, Color(1, 1, 1));
    for (int i = 0; i < 4; ++i) Frame(*m);  // start-up repaints done
    std::vector<int> paints;
    m->GetCast()->AddDirtyRect(102, 102, 4, 4, false);
    for (int i = 0; i < 3; ++i) {
      const int before = member->paints;
      Frame(*m);
      paints.push_back(member->paints - before);
    }
    EXPECT_EQ(c.paints, paints) << c.what;
    EXPECT_TRUE(m->GetCast()->GetDirtyRects().empty()) << c.what;
  }
}

// In a window an area is painted and shown in the frame it changed, once;
// a frame that changed nothing paints and shows nothing.
TEST_F(ManagerTest, AFrameIsShownOnlyWhereItsPaintChangedPixels) {
  auto m = Make();
  SDL_Surface* const before = SDL_VideoWrapper::_stored_LastVideoSurface;
  SDL_VideoWrapper::_stored_LastVideoSurface = m->GetSurface();  // its updates are counted
  auto* member = new ColorMember(m->GetCast(), 20, 20, 10, 10, 5, Color(10, 10, 10));
  auto* other = new ColorMember(m->GetCast(), 100, 80, 10, 10, 5, Color(0, 90, 0));
  for (int i = 0; i < 4; ++i) Frame(*m);  // start-up repaints done
  struct Step {
    const char* what;
    void (*act)(ColorMember* member, ColorMember* other);
    bool shown;
  };
  const Step steps[] = {
      {"a new colour", [](ColorMember* a, ColorMember*) { a->color = Color(200, 0, 0); a->SetDirty(); a->Repaint(); }, true},
      {"its second paint", [](ColorMember*, ColorMember*) {}, false},
      {"nothing to paint", [](ColorMember*, ColorMember*) {}, false},
      {"another colour", [](ColorMember* a, ColorMember*) { a->color = Color(0, 0, 200); a->SetDirty(); a->Repaint(); }, true},
      {"after it", [](ColorMember*, ColorMember*) {}, false},
      {"elsewhere", [](ColorMember*, ColorMember* b) { b->color = Color(0, 91, 0); b->SetDirty(); b->Repaint(); }, true},
      {"elsewhere, second paint", [](ColorMember*, ColorMember*) {}, false},
  };
  for (const Step& step : steps) {
    SDL_VideoWrapper::GetUpdateCount(true);
    step.act(member, other);
    Frame(*m);
    EXPECT_EQ(step.shown, SDL_VideoWrapper::GetUpdateCount(true) > 0) << step.what;
    EXPECT_EQ(Rgb(member->color), Rgb(Pixel(*m, 25, 25))) << step.what;
  }
  SDL_VideoWrapper::_stored_LastVideoSurface = before;
  m->GetCast()->DestroyCastMembers(nullptr);
}

// Two sparkles looping at the same speed, started a frame apart (within one
// beat), at 60 frames a second: on a common beat of 30 steps a second they
// change in the same frames (one update shows both); on each frame's own
// time they change in frames of their own.
TEST_F(ManagerTest, MembersOnOneBeatChangeInTheSameFrames) {
  for (const int steps : {0, 30}) {
    auto m = Make();
    SDL_Surface* const before = SDL_VideoWrapper::_stored_LastVideoSurface;
    SDL_VideoWrapper::_stored_LastVideoSurface = m->GetSurface();
    ImageResource sheet(4, 1, 4, 4, nullptr, true);
    for (int c = 0; c < 4; ++c)
      sheet.FillRect(Fr::Rectangle(c * 4, 0, 4, 4), Color(static_cast<Uint8>(60 * c), 0, 200, 255));
    sheet.InitResource(4, 1);
    CastMemberImage* sparkles[2];
    int changed[2] = {0, 0}, alone = 0, shown = 0;
    int last[2] = {0, 0};
    for (int frame = 0; frame < 120; ++frame) {
      if (frame == 0) {
        for (int i = 0; i < 2; ++i) {
          sparkles[i] = new CastMemberImage(m->GetCast(), 20 + 40 * i, 20, 5, &sheet, 0, 0);
          sparkles[i]->UseTransparency(false);
          sparkles[i]->SetTimeSteps(steps);
        }
      }
      if (frame == 2 || frame == 3) sparkles[frame - 2]->Loop(90, -1, 0, 0);
      SDL_VideoWrapper::GetUpdateCount(true);
      Frame(*m, frame % 3 == 2 ? 16 : 17);  // 60 a second
      if (SDL_VideoWrapper::GetUpdateCount(true) > 0) ++shown;
      bool now[2] = {false, false};
      for (int i = 0; i < 2; ++i) {
        now[i] = sparkles[i]->GetFrame() != last[i];
        changed[i] += now[i];
        last[i] = sparkles[i]->GetFrame();
        EXPECT_EQ(static_cast<Uint8>(60 * last[i]), Pixel(*m, 21 + 40 * i, 21).GetR())
            << "steps " << steps << ", frame " << frame;
      }
      alone += now[0] != now[1];
    }
    EXPECT_GE(changed[0], 18) << "steps " << steps << ": about ten a second";
    EXPECT_EQ(changed[0], changed[1]) << "steps " << steps;
    if (steps > 0) {
      EXPECT_EQ(0, alone) << "a change of one sparkle without the other";
    } else {
      EXPECT_GT(alone, changed[0]) << "each frame's own time: apart";
    }
    // The first frame shows them arriving.
    EXPECT_EQ((steps > 0 ? 1 : 2) * changed[0] + 1, shown) << "frames shown, steps " << steps;
    SDL_VideoWrapper::_stored_LastVideoSurface = before;
    m->GetCast()->DestroyCastMembers(nullptr);
  }
}

// The frame's own counts over a second of frames at 60 a second, in a
// window: a sparkle whose frames change every 250 ms repaints and shows its
// own 4 x 4 area in the frames where its picture changes, and no others;
// once it stops, a frame paints and shows nothing.
TEST_F(ManagerTest, ASlowLoopRepaintsItsAreaAtItsOwnRateAndAnIdleFrameShowsNothing) {
  auto m = Make();
  ImageResource sheet(4, 1, 4, 4, nullptr, true);
  for (int c = 0; c < 4; ++c)
    sheet.FillRect(Fr::Rectangle(c * 4, 0, 4, 4), Color(static_cast<Uint8>(60 * c), 0, 200, 255));
  sheet.InitResource(4, 1);
  new ColorMember(m->GetCast(), 80, 60, 20, 20, 6, Color(0, 90, 0));
  auto* sparkle = new CastMemberImage(m->GetCast(), 20, 20, 5, &sheet, 0, 0);
  sparkle->UseTransparency(false);
  for (int i = 0; i < 4; ++i) Frame(*m);  // start-up repaints done
  sparkle->Loop(250, -1, 0, 0);
  struct Span {
    const char* what;
    int frames;
  };
  for (const Span span : {Span{"looping", 60}, Span{"stopped", 60}}) {
    if (std::string(span.what) == "stopped") {
      sparkle->StopLooping(sparkle->GetFrame());
      Frame(*m);  // the stop repaints the frame it keeps
    }
    const AnimationManager::FrameCounts before = m->GetFrameCounts();
    int changes = 0;
    for (int frame = 0, last = sparkle->GetFrame(); frame < span.frames; ++frame) {
      Frame(*m, frame % 3 == 2 ? 16 : 17);
      changes += sparkle->GetFrame() != last;
      last = sparkle->GetFrame();
      EXPECT_EQ(static_cast<Uint8>(60 * last), Pixel(*m, 21, 21).GetR()) << span.what << ", frame " << frame;
    }
    const AnimationManager::FrameCounts& after = m->GetFrameCounts();
    const uint64_t painted = after.paintedFrames - before.paintedFrames;
    const uint64_t shown = after.shownFrames - before.shownFrames;
    EXPECT_EQ(static_cast<uint64_t>(span.frames), after.frames - before.frames) << span.what;
    EXPECT_EQ(static_cast<uint64_t>(changes), painted) << span.what << ": frames that painted";
    EXPECT_EQ(16u * changes, after.paintedPixels - before.paintedPixels) << span.what;
    EXPECT_EQ(static_cast<uint64_t>(changes), shown) << span.what << ": frames that showed";
    EXPECT_EQ(16u * changes, after.shownPixels - before.shownPixels) << span.what;
    if (std::string(span.what) == "looping") {
      EXPECT_GE(changes, 3) << "a change every 250 ms";
    } else {
      EXPECT_EQ(0, changes);
    }
  }
  m->GetCast()->DestroyCastMembers(nullptr);
}

TEST_F(ManagerTest, FullRepaintFramesWindowedFullScreenAndPaintAll) {
  struct Case {
    const char* name;
    bool fullScreen;
    int paintall;
    std::vector<bool> full;  // per frame after the first, whether it repainted fully
  };
  const std::vector<Case> cases = {
      {"windowed", false, 0, {true, false, false, false}},
      {"full screen: two extra frames, then they stop", true, 0, {true, true, true, false, false, false}},
      {"paintall", false, 1, {true, true, true, true}},
  };
  for (const Case& c : cases) {
    fw.game->paintall = c.paintall;
    auto m = Make(c.fullScreen);
    Frame(*m);
    Frame(*m);
    Frame(*m);
    Frame(*m);  // the start-up repaints are over
    m->RepaintAll();
    for (size_t i = 0; i < c.full.size(); ++i) {
      EXPECT_EQ(c.full[i], m->IsFullRepaintPending()) << c.name << ", frame " << i;
      Frame(*m);
    }
  }
  fw.game->paintall = 0;
}

TEST_F(ManagerTest, FullScreenDoubleBufferedPaintsIntoTheScreenBufferAndCopiesIt) {
  auto m = Make(true);
  ASSERT_NE(nullptr, m->GetScreenBuffer());
  EXPECT_EQ(m->GetScreenBuffer(), m->GetPaintCanvas());
  EXPECT_STREQ("_screenBuffer", wstr::ToUtf8(m->GetScreenBuffer()->GetName()).c_str());
  new ColorMember(m->GetCast(), 10, 10, 10, 10, 3, Color(0, 0, 250));
  Frame(*m);
  EXPECT_EQ("0,0,250", Rgb(Pixel(*m, 12, 12))) << "copied to the screen";
  for (int i = 0; i < 4; ++i) Frame(*m);  // the extra full frames are over
  EXPECT_EQ(0, m->GetScreenBuffer()->DirtyRectCount()) << "shown areas are cleared";
  auto windowed = Make(false);
  EXPECT_EQ(windowed.get(), windowed->GetPaintCanvas());
}

TEST_F(ManagerTest, AddDirtyRectIsRefusedWhileAFullRepaintIsPending) {
  auto m = Make();
  EXPECT_TRUE(m->IsFullRepaintPending());
  const Fr::Rectangle r(1, 1, 2, 2);
  EXPECT_FALSE(m->AddDirtyRect(r, false));
  EXPECT_EQ(1, m->DirtyRectCount());
  Frame(*m);
  Frame(*m);
  EXPECT_FALSE(m->IsFullRepaintPending());
  EXPECT_TRUE(m->AddDirtyRect(r, false));
  EXPECT_EQ(1, m->DirtyRectCount());
}

TEST_F(ManagerTest, MasterFadesStepOnFrameTimeAndCue) {
  auto m = Make();
  CueRecorder cues;
  Frame(*m, 0);
  ASSERT_TRUE(m->FadeOut(500, &cues));
  EXPECT_TRUE(m->FadingOut());
  Frame(*m, 250);
  EXPECT_EQ(128, m->GetMasterAlpha());
  EXPECT_TRUE(m->GetCast()->IsFadeLayerOn());
  EXPECT_FLOAT_EQ(0.5f, m->GetFadePercentage());
  Frame(*m, 250);
  EXPECT_EQ(0, m->GetMasterAlpha());
  EXPECT_FALSE(m->FadingOut());
  EXPECT_EQ((std::vector<std::string>{"cue8"}), cues.events);

  cues.events.clear();
  m->FadeOut(500, &cues);  // already at 0
  EXPECT_EQ((std::vector<std::string>{"cue8"}), cues.events);

  cues.events.clear();
  m->FadeTo(128, 100, &cues);  // from 0: fades in, ends with 9
  EXPECT_TRUE(m->FadingIn());
  Frame(*m, 100);
  EXPECT_EQ(128, m->GetMasterAlpha());
  m->FadeTo(128, 100, &cues);  // at the target already
  EXPECT_EQ((std::vector<std::string>{"cue9", "cue9"}), cues.events);

  cues.events.clear();
  m->FadeIn(0, &cues);  // 0 ms counts as 1
  Frame(*m, 1);
  EXPECT_EQ(255, m->GetMasterAlpha());
  EXPECT_FALSE(m->GetCast()->IsFadeLayerOn());
  EXPECT_EQ((std::vector<std::string>{"cue7"}), cues.events);
}

// The screen's pixels, row by row.
std::vector<Uint32> Pixels(SDL_Surface* s) {
  std::vector<Uint32> out;
  for (int y = 0; y < s->h; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    out.insert(out.end(), row, row + s->w);
  }
  return out;
}

// A master fade's step in which only the alpha changed copies the picture
// under the fade layer from the step before instead of painting the
// background and the members behind the layer again; whatever changes under
// the layer between two steps shows in the next step, and in the one after.
TEST_F(ManagerTest, AFadeStepTakesThePictureUnderTheLayerFromTheStepBeforeUntilSomethingUnderItChanges) {
  // Behind the layer (fade priority -2): a green member at (0,0) and a blue
  // reference at (40,0); in front of it a white member at (80,0); the
  // background grey. Each change is judged against a point that shows what
  // the changed point must show, in the same step.
  struct Case {
    const char* change;
    std::function<void(AnimationManager&, Cast&, ColorMember&)> apply;
    int x, y, sameAsX, sameAsY;
  };
  const Case cases[] = {
      {"colour, its area listed", [](AnimationManager&, Cast&, ColorMember& a) { a.color = Color(0, 0, 200); a.Repaint(); },
       5, 5, 45, 5},
      {"colour, marked dirty", [](AnimationManager&, Cast&, ColorMember& a) { a.color = Color(0, 0, 200); a.SetDirty(); },
       5, 5, 45, 5},
      {"moved away", [](AnimationManager&, Cast&, ColorMember& a) { a.Move(0, 60, false); }, 5, 5, 100, 100},
      {"hidden", [](AnimationManager&, Cast&, ColorMember& a) { a.Hide(); }, 5, 5, 100, 100},
      {"a new member", [](AnimationManager&, Cast& c, ColorMember&) { new ColorMember(&c, 0, 60, 20, 20, 5, Color(0, 0, 200)); },
       5, 65, 45, 5},
      {"the background's offset", [](AnimationManager&, Cast& c, ColorMember&) { c.SetBackgroundOffset(30, Color(0, 0, 200)); },
       130, 10, 45, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    auto m = Make();
    Cast* cast = m->GetCast();
    Canvas bg(MakeSurface(kW, kH, 90, 90, 90));
    Image bgImage(&bg);
    cast->SetBackground(&bgImage);
    auto* a = new ColorMember(cast, 0, 0, 20, 20, 5, Color(0, 200, 0));
    new ColorMember(cast, 40, 0, 20, 20, 5, Color(0, 0, 200));
    new ColorMember(cast, 80, 0, 20, 20, -3, Color(255, 255, 255));
    Frame(*m, 0);
    ASSERT_TRUE(m->FadeOut(1000, nullptr));
    Frame(*m, 100);  // the layer comes on
    Frame(*m, 100);  // the picture under it is kept
    const int paints = a->paints;
    const std::vector<Uint32> before = Pixels(m->GetSurface());
    Frame(*m, 100);
    EXPECT_EQ(paints, a->paints) << "a step with only the alpha changed paints nothing behind the layer";
    const std::vector<Uint32> reused = Pixels(m->GetSurface());
    EXPECT_NE(before, reused) << "the step shows the new alpha";
    EXPECT_EQ("255,255,255", Rgb(Pixel(*m, 85, 5))) << "the member in front is painted over the copy";
    m->RepaintAll();  // the same alpha, everything painted
    Frame(*m, 0);
    EXPECT_TRUE(reused == Pixels(m->GetSurface())) << "the copied step shows what a whole paint shows";
    Frame(*m, 100);  // kept again after the whole paint

    c.apply(*m, *cast, *a);
    for (int step = 0; step < 3; ++step) {  // painted whole, kept, copied
      Frame(*m, 100);
      EXPECT_EQ(Rgb(Pixel(*m, c.sameAsX, c.sameAsY)), Rgb(Pixel(*m, c.x, c.y)))
          << "at " << c.x << "," << c.y << " in step " << step + 1 << " after the change";
    }
    cast->SetBackground(static_cast<Image*>(nullptr));
  }
}

TEST_F(ManagerTest, FadeToClampsItsTargetSoTheFadeEnds) {
  auto m = Make();
  CueRecorder cues;
  m->SetMasterAlpha(0);
  ASSERT_TRUE(m->FadeTo(400, 100, &cues));
  Frame(*m, 100);
  EXPECT_EQ(255, m->GetMasterAlpha());
  EXPECT_FALSE(m->FadingIn());
  ASSERT_TRUE(m->FadeTo(-50, 100, &cues));
  Frame(*m, 100);
  EXPECT_EQ(0, m->GetMasterAlpha());
  EXPECT_FALSE(m->FadingOut());
  EXPECT_EQ((std::vector<std::string>{"cue7", "cue8"}), cues.events);
}

TEST_F(ManagerTest, FadesWaitWhilePausedUnlessAllowed) {
  auto m = Make();
  Frame(*m, 0);
  m->FadeOut(100, nullptr);
  m->SetPaused(true);
  Frame(*m, 50);
  EXPECT_EQ(255, m->GetMasterAlpha());
  fw.fadesWhenPaused = true;
  Frame(*m, 0);
  EXPECT_EQ(128, m->GetMasterAlpha()) << "half of the fade after 50 ms";
  fw.fadesWhenPaused = false;
}

TEST_F(ManagerTest, UnforcedFadesAreRefusedWhileATransitionIsScheduled) {
  auto m = Make();
  ScreenTransition t(m.get(), nullptr, 100, nullptr);
  t.Start();
  EXPECT_TRUE(m->IsTransitionPending());
  EXPECT_FALSE(m->FadeIn(100, nullptr));
  EXPECT_FALSE(m->FadeOut(100, nullptr));
  EXPECT_FALSE(m->FadeTo(10, 100, nullptr));
  EXPECT_TRUE(m->FadeTo(10, 100, nullptr, true));
}

TEST_F(ManagerTest, CastSwitchHappensAtTheNextDoItAndDropsQueuedInput) {
  auto m = Make();
  Frame(*m);
  Frame(*m);
  auto other = std::make_unique<Cast>(m.get(), m->GetFadeCanvas());
  m->SetCast(other.get());
  EXPECT_EQ(m->GetOwnCast(), m->GetCast());
  m->Queue(new Event(Event::kMouseDown, 5, 5, 1));
  m->Queue(new Event(Event::kMouseUp, 5, 5, 1));
  clock.Advance(16);
  m->DoIt();
  EXPECT_EQ(other.get(), m->GetCast());
  EXPECT_EQ(0u, m->Queued());
  EXPECT_TRUE(m->IsFullRepaintPending());
  m->Render();
  // A script's cast that outlives its manager no longer reaches it.
  auto* lasting = new Cast(m.get(), m->GetFadeCanvas());
  m->SetCast(lasting);
  Frame(*m);
  other.reset();
  new ColorMember(lasting, 0, 0, 5, 5, 1, Color(1, 1, 1));
  m.reset();
  EXPECT_EQ(nullptr, lasting->GetAnimationManager());
  lasting->SetFadeCanvas(nullptr);
  delete lasting;
}

TEST_F(ManagerTest, DoItTicksTheScriptOnFrameTimeAndReportsTheFrameRate) {
  auto m = Make();
  RecordingScript script;
  m->SetScript(&script);
  for (int i = 0; i < 40; ++i) Frame(*m, 16);
  ASSERT_EQ(40u, script.times.size());
  EXPECT_EQ(16u, script.times[1] - script.times[0]);
  EXPECT_EQ(m->GetFrameTime(), script.times.back());
  ASSERT_FALSE(fw.reported.empty());
  EXPECT_GT(fw.reported.front(), 0);
}

// A manager paints on a screen it is given and leaves it to its owner; one
// made over a surface of its own frees it (the leak check at the end of the
// run finds it otherwise).
TEST_F(ManagerTest, AManagerLeavesTheScreenToItsOwnerAndFreesASurfaceOfItsOwn) {
  SDL_Surface* screen = MakeSurface(kW, kH);
  {
    TestManager m(&fw, screen, false, true);
    Frame(m);
    EXPECT_EQ(screen, m.GetSurface());
  }
  // A surface the manager freed would fail here under AddressSanitizer.
  ASSERT_EQ(0, SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 1, 2, 3)));
  EXPECT_EQ(SDL_MapRGB(screen->format, 1, 2, 3), *static_cast<Uint32*>(screen->pixels));
  SDL_FreeSurface(screen);

  TestManager own(&fw, SurfacePtr(MakeSurface(kW, kH)), false, true);
  Frame(own);
  EXPECT_NE(nullptr, own.GetSurface());
}

TEST_F(ManagerTest, SecondaryStartsAfterItsParentHasRunFourFrames) {
  auto parent = Make();
  AnimationManager child(&fw, SurfacePtr(MakeSurface(40, 30)), false, false);
  child.SetOwnerMember(nullptr, parent.get());
  for (int frame = 1; frame <= 5; ++frame) {
    clock.Advance(16);
    parent->DoIt();
    child.DoIt();
    parent->Render();
    child.Render();
    EXPECT_EQ(frame >= 4 ? frame - 3 : 0, child.GetFrameCounter()) << "parent frame " << frame;
  }
  EXPECT_EQ(parent->GetFrameTime(), child.GetFrameTime());
}

TEST_F(ManagerTest, WindowedMainRenderSleepsWindowsDelay) {
  fw.game->windowsdelay = 7;
  auto windowed = Make(false);
  uint32_t before = ticks::Now();
  windowed->Render();
  EXPECT_EQ(7u, ticks::Now() - before);
  auto full = Make(true);
  before = ticks::Now();
  full->Render();
  EXPECT_EQ(0u, ticks::Now() - before) << "no sleep when copying from the screen buffer";
  AnimationManager secondary(&fw, SurfacePtr(MakeSurface(20, 20)), false, false);
  before = ticks::Now();
  secondary.Render();
  EXPECT_EQ(0u, ticks::Now() - before) << "a secondary manager never sleeps";
  fw.game->windowsdelay = 0;
}

// Frames paced to "framerate": each shown frame ends at its deadline (1000 /
// rate ms after the previous one, on average over whole-millisecond sleeps,
// the first frame starting the count), never sooner than "windowsdelay" in a
// window, and a late frame is not made up for. Frames that reach no display
// (the dummy driver) sleep only "windowsdelay". A fade takes its time on the
// frame clock at any rate.
TEST_F(ManagerTest, PacedFramesEndAtTheirDeadlinesAndFadesKeepTheirTime) {
  struct Case {
    const char* what;
    int rate, least;
    uint32_t work;  // ms of work a frame
    bool fullScreen, paced;
    uint32_t ms60;  // the clock after 60 frames
  };
  const Case cases[] = {
      // 1 ms for the first frame, then 59 periods of 16.67 ms.
      {"60 Hz, idle", 60, 1, 0, false, true, 1 + 983},
      {"60 Hz, 10 ms of work", 60, 1, 10, false, true, 11 + 983},
      {"60 Hz, late frames: only the least sleep", 60, 1, 30, false, true, 60 * 31},
      {"60 Hz, a least sleep above the period", 60, 20, 0, false, true, 60 * 20},
      {"25 Hz", 25, 1, 0, false, true, 1 + 59 * 40},
      {"no pacing: windowsdelay alone", 0, 3, 0, false, true, 60 * 3},
      {"full screen: no least sleep", 60, 5, 0, true, true, 983},
      {"no display: windowsdelay alone", 60, 3, 0, false, false, 60 * 3},
  };
  for (const Case& c : cases) {
    fw.game->framerate = c.rate;
    fw.game->windowsdelay = c.least;
    PacedFrames pacing(c.paced);
    auto m = Make(c.fullScreen);
    // Something that changes every frame: the scene moves fast throughout.
    auto* mover = new ColorMember(m->GetCast(), 0, 0, 4, 4, 1, Color(0, 0, 0));
    CueRecorder cues;
    const uint32_t start = ticks::Now();
    uint32_t at60 = 0, fadeStart = 0, fadeEnd = 0;
    for (int i = 0; i < 2000 && (i < 60 || fadeEnd == 0); ++i) {
      if (i == 1) {
        m->FadeOut(500, &cues);
        fadeStart = m->GetFrameTime();
      }
      mover->color = Color(static_cast<Uint8>(i), 0, 0);
      mover->SetDirty();
      mover->Repaint();
      Frame(*m, c.work);
      if (i == 59) at60 = ticks::Now();
      if (fadeEnd == 0 && !cues.events.empty()) fadeEnd = m->GetFrameTime();
    }
    EXPECT_EQ(c.ms60, at60 - start) << c.what;
    // The fade ends in the first frame at least 500 ms after it started.
    const uint32_t frame = c.rate > 0 && c.paced ? std::max(1000u / c.rate + 1, c.work + c.least)
                                                 : c.work + c.least;
    EXPECT_GE(fadeEnd - fadeStart, 500u) << c.what;
    EXPECT_LE(fadeEnd - fadeStart, 500u + frame) << c.what;
  }
  fw.game->framerate = ConfigFileGame::kDefaultFrameRate;
  fw.game->windowsdelay = 0;
}

// A scene at rest is looked at on the beat of 30 a second: once a frame
// showed nothing, frames end on the beats of the frame clock (where members
// stepped at 30 a second change), a lone change on a beat keeps the rest,
// and two shown frames in a row or the player's input go back to 60 a
// second at once.
TEST_F(ManagerTest, AScreenAtRestEndsItsFramesOnTheBeatAndWhatMovesFastKeepsTheRate) {
  PacedFrames pacing;
  fw.game->windowsdelay = 1;
  auto m = Make();
  auto* dot = new ColorMember(m->GetCast(), 0, 0, 4, 4, 1, Color(0, 0, 0));
  for (int i = 0; i < 4; ++i) Frame(*m, 0);  // start-up repaints done: at rest
  auto change = [&] {
    dot->color = Color(static_cast<Uint8>(dot->color.GetR() + 1), 0, 0);
    dot->SetDirty();
    dot->Repaint();
  };
  // The clock at each frame's end, and whether it lies on a beat.
  auto onBeat = [](uint32_t t) { return t * 30u / 1000u != (t - 1) * 30u / 1000u; };
  struct Step {
    const char* what;
    bool change, press;
    bool beat;  // the frame ends on a beat (else 1000 / 60 ms on)
  };
  const Step steps[] = {
      {"still", false, false, true},
      {"still again", false, false, true},
      {"a lone change", true, false, true},
      {"still after it", false, false, true},
      {"a change", true, false, true},
      {"a second change in a row: full rate", true, false, false},
      {"still: at rest again", false, false, true},
      {"a press and its change: full rate", true, true, false},
      {"still", false, false, true},
  };
  for (const Step& step : steps) {
    if (step.change) change();
    if (step.press) m->MouseDown(50, 50, 1);
    const uint32_t begun = ticks::Now();
    Frame(*m, 0);
    const uint32_t slept = ticks::Now() - begun;
    if (step.beat) {
      EXPECT_TRUE(onBeat(m->GetFrameTime() + slept)) << step.what << ": ended at " << m->GetFrameTime() + slept;
      EXPECT_LE(slept, 34u) << step.what;
    } else {
      EXPECT_TRUE(slept == 16u || slept == 17u || slept == 1u) << step.what << ": slept " << slept;
    }
  }
  fw.game->windowsdelay = 0;
}

// A member stepped on the resting beat that changes on every beat (a loop
// of 1 ms) keeps the scene at rest: each frame ends on a beat and shows its
// change. The same loop on each frame's own time is what moves fast: after
// two shown frames the frames come at 60 a second and each shows a change.
TEST_F(ManagerTest, ChangesOnTheRestingBeatKeepTheRestAndChangesBetweenBeatsTheRate) {
  PacedFrames pacing;
  fw.game->windowsdelay = 1;
  auto onBeat = [](uint32_t t) { return t * 30u / 1000u != (t - 1) * 30u / 1000u; };
  for (const int steps : {AnimationManager::kRestingBeatsPerSecond, 0}) {
    auto m = Make();
    ImageResource sheet(4, 1, 4, 4, nullptr, true);
    for (int c = 0; c < 4; ++c)
      sheet.FillRect(Fr::Rectangle(c * 4, 0, 4, 4), Color(static_cast<Uint8>(60 * c), 0, 200, 255));
    sheet.InitResource(4, 1);
    auto* sparkle = new CastMemberImage(m->GetCast(), 20, 20, 5, &sheet, 0, 0);
    sparkle->UseTransparency(false);
    sparkle->SetTimeSteps(steps);
    for (int i = 0; i < 4; ++i) Frame(*m, 0);  // start-up repaints done: at rest
    sparkle->Loop(1, -1, 0, 0);
    int beats = 0, full = 0, shown = 0;
    for (int frame = 0; frame < 30; ++frame) {
      const uint64_t before = m->GetFrameCounts().shownFrames;
      const uint32_t begun = ticks::Now();
      Frame(*m, 0);
      const uint32_t slept = ticks::Now() - begun;
      shown += m->GetFrameCounts().shownFrames != before;
      if (slept == 16u || slept == 17u || slept == 1u) {  // a late frame: the least sleep
        ++full;
      } else {
        EXPECT_TRUE(onBeat(m->GetFrameTime() + slept))
            << "steps " << steps << ", frame " << frame << ": slept " << slept;
        ++beats;
      }
    }
    EXPECT_EQ(30, shown) << "steps " << steps << ": every frame shows the loop's change";
    if (steps > 0) {
      EXPECT_EQ(30, beats) << "on the beat: frames on the beat";
    } else {
      EXPECT_GE(full, 27) << "between beats: the full rate";
    }
    m->GetCast()->DestroyCastMembers(nullptr);
  }
  fw.game->windowsdelay = 0;
}

TEST_F(ManagerTest, WithoutAFrameworkEverySettingHasItsDefault) {
  AnimationManager m(nullptr, SurfacePtr(MakeSurface(20, 20)), false, true);
  new ColorMember(m.GetCast(), 0, 0, 5, 5, 1, Color(9, 9, 9));
  clock.Advance(16);
  m.DoIt();
  const uint32_t before = ticks::Now();
  m.Render();
  EXPECT_EQ(1u, ticks::Now() - before) << "windowsdelay 1";
  EXPECT_EQ("9,9,9", Rgb(m.GetPixel(1, 1)));
}

}  // namespace

namespace {

TEST_F(ManagerTest, AMovingCursorLeavesNoTrailWhateverItsHotSpot) {
  auto m = Make();
  Canvas bg(MakeSurface(kW, kH, 200, 0, 0));
  Image bgImage(&bg);
  m->GetCast()->SetBackground(&bgImage);
  auto arrow = [] {
    return std::make_unique<Image>(std::make_unique<Canvas>(MakeSurface(10, 10, 0, 0, 220)));
  };
  auto* cursor = new CastMemberCursor(m->GetCast(), arrow(), FrPoint(6, 4), arrow(), FrPoint(0, 0),
                                      arrow(), FrPoint(0, 0), 0, 0, 0, 0, 0, 0);
  cursor->Move(40, 40, false);
  for (int i = 0; i < 3; ++i) Frame(*m);
  EXPECT_EQ("0,0,220", Rgb(Pixel(*m, 34 + 9, 36 + 9))) << "drawn from the point minus the hot spot";
  cursor->Move(100, 80, false);
  for (int i = 0; i < 3; ++i) Frame(*m);
  for (int y = 30; y < 50; ++y)
    for (int x = 30; x < 50; ++x)
      ASSERT_EQ("200,0,0", Rgb(Pixel(*m, x, y))) << "left behind at " << x << "," << y;
  delete cursor;
  m->GetCast()->SetBackground(static_cast<Image*>(nullptr));
}

}  // namespace

namespace {

// The cursor's drop shadow lies partly outside the cursor's picture: its area
// is repainted with the cursor every frame, so a resting cursor's shadow keeps
// its shade (it does not darken frame after frame) and a moved cursor leaves
// none of it behind.
TEST_F(ManagerTest, TheCursorsShadowKeepsItsShadeAndLeavesNothingBehind) {
  auto m = Make();
  Canvas bg(MakeSurface(kW, kH, 200, 200, 200));
  Image bgImage(&bg);
  m->GetCast()->SetBackground(&bgImage);
  // A blue picture on a magenta key colour (its top-left pixel), as the
  // cursor strips are drawn.
  auto arrow = [] {
    SDL_Surface* s = MakeSurface(10, 10, 0, 0, 220);
    SDL_Rect corner{0, 0, 1, 1};
    SDL_FillRect(s, &corner, SDL_MapRGB(s->format, 255, 0, 255));
    return std::make_unique<Image>(std::make_unique<Canvas>(s));
  };
  auto* cursor = new CastMemberCursor(m->GetCast(), arrow(), FrPoint(0, 0), arrow(), FrPoint(0, 0),
                                      arrow(), FrPoint(0, 0), 0, 0, 0, 0, 0, 0);
  cursor->UseTransparentBackground();
  cursor->SetDropShadow(3, 3, Color(0, 0, 0, 255), 128);
  cursor->Move(40, 40, false);
  for (int i = 0; i < 3; ++i) Frame(*m);
  // (45, 51) and (51, 45): the shadow below and right of the picture.
  const std::string below = Rgb(Pixel(*m, 45, 51));
  const std::string right = Rgb(Pixel(*m, 51, 45));
  ASSERT_NE("200,200,200", below) << "the shadow is drawn";
  for (int i = 0; i < 20; ++i) Frame(*m);
  EXPECT_EQ(below, Rgb(Pixel(*m, 45, 51))) << "a resting shadow keeps its shade";
  EXPECT_EQ(right, Rgb(Pixel(*m, 51, 45)));
  cursor->Move(100, 80, false);
  for (int i = 0; i < 3; ++i) Frame(*m);
  for (int y = 36; y < 56; ++y)
    for (int x = 36; x < 56; ++x)
      ASSERT_EQ("200,200,200", Rgb(Pixel(*m, x, y))) << "left behind at " << x << "," << y;
  delete cursor;
  m->GetCast()->SetBackground(static_cast<Image*>(nullptr));
}

// A resting cursor repaints nothing: neither its area nor what lies under
// it. It is painted again when it changes (another kind's picture, hidden)
// and when something under it is repainted, over that repaint, with its
// shadow of the same shade as before.
TEST_F(ManagerTest, ARestingCursorRepaintsNothingUntilItOrWhatLiesUnderItChanges) {
  auto m = Make();
  Canvas bg(MakeSurface(kW, kH, 200, 200, 200));
  Image bgImage(&bg);
  m->GetCast()->SetBackground(&bgImage);
  auto* under = new ColorMember(m->GetCast(), 30, 30, 24, 24, 5, Color(0, 160, 0));
  auto* aside = new ColorMember(m->GetCast(), 100, 10, 10, 10, 5, Color(0, 0, 90));
  auto picture = [](Uint8 blue) {
    SDL_Surface* s = MakeSurface(10, 10, 0, 0, blue);
    SDL_Rect corner{0, 0, 1, 1};
    SDL_FillRect(s, &corner, SDL_MapRGB(s->format, 255, 0, 255));
    return std::make_unique<Image>(std::make_unique<Canvas>(s));
  };
  auto* cursor = new CastMemberCursor(m->GetCast(), picture(220), FrPoint(0, 0), picture(120),
                                      FrPoint(0, 0), picture(60), FrPoint(0, 0), 0, 0, 0, 0, 0, 0);
  cursor->UseTransparentBackground();
  cursor->SetDropShadow(3, 3, Color(0, 0, 0, 255), 128);
  cursor->Move(40, 40, false);
  for (int i = 0; i < 3; ++i) Frame(*m);
  ASSERT_EQ("0,0,220", Rgb(Pixel(*m, 45, 45)));
  // (45, 51): the shadow below the picture, over the member.
  const std::string shadowOverGreen = Rgb(Pixel(*m, 45, 51));
  ASSERT_NE("0,160,0", shadowOverGreen);
  const int paints = under->paints;
  for (int i = 0; i < 10; ++i) Frame(*m);
  EXPECT_EQ(paints, under->paints) << "a resting cursor repaints what lies under it";
  EXPECT_EQ(shadowOverGreen, Rgb(Pixel(*m, 45, 51)));

  // Something elsewhere changes: the cursor stays untouched.
  aside->color = Color(0, 0, 91);
  aside->SetDirty();
  aside->Repaint();
  Frame(*m);
  EXPECT_EQ(paints, under->paints) << "a repaint away from the cursor";

  // What lies under it changes: repainted, the cursor over it, its shadow
  // of one shade however many frames follow.
  under->color = Color(160, 0, 0);
  under->SetDirty();
  under->Repaint();
  Frame(*m);
  EXPECT_EQ("0,0,220", Rgb(Pixel(*m, 45, 45))) << "the cursor over the repaint";
  const std::string shadowOverRed = Rgb(Pixel(*m, 45, 51));
  EXPECT_NE("160,0,0", shadowOverRed);
  EXPECT_EQ("160,0,0", Rgb(Pixel(*m, 32, 32)));
  for (int i = 0; i < 5; ++i) Frame(*m);
  EXPECT_EQ(shadowOverRed, Rgb(Pixel(*m, 45, 51)));

  // Another kind's picture in the same place, then hidden.
  cursor->SetCursor(CastMemberCursor::kHand);
  Frame(*m);
  EXPECT_EQ("0,0,120", Rgb(Pixel(*m, 45, 45)));
  EXPECT_EQ(shadowOverRed, Rgb(Pixel(*m, 45, 51)));
  cursor->Hide();
  Frame(*m);
  EXPECT_EQ("160,0,0", Rgb(Pixel(*m, 45, 45)));
  EXPECT_EQ("160,0,0", Rgb(Pixel(*m, 45, 51)));
  delete cursor;
  m->GetCast()->SetBackground(static_cast<Image*>(nullptr));
}

// A full-screen movie plays over the scene: at level 2 the members are
// painted over it, at any other level not; below level 1 not even the cursor.
TEST_F(ManagerTest, AFullScreenMovieCoversMembersAndCursorByItsLevel) {
  struct FlashFramework : FakeFramework {
    int GetAppWidth() override { return kW; }
    int GetAppHeight() override { return kH; }
    bool IsFlashAvailable() override { return true; }
  } flashFw;
  FlashFakeHost host;
  host.Install();
  class PointerMember : public ColorMember {
   public:
    using ColorMember::ColorMember;
    int GetClassMemberType() override { return kMemberCursor; }
  };
  const struct {
    int level;
    bool members, cursor;
  } cases[] = {{0, false, false}, {1, false, true}, {2, true, true}, {3, false, true}};
  for (const auto& c : cases) {
    TestManager m(&flashFw, SurfacePtr(MakeSurface(kW, kH)), false, true);
    Cast* cast = m.GetCast();
    new ColorMember(cast, 10, 10, 20, 20, 5, Color(255, 0, 0, 255));
    auto* pointer = new PointerMember(nullptr, 100, 50, 10, 10, -99, Color(0, 255, 0, 255));
    pointer->SetCast(cast);  // a cursor kind becomes the cast's cursor
    ASSERT_EQ(pointer, cast->GetCursorMember());
    Frame(m);  // the screen was shown before its movie starts
    ASSERT_TRUE(cast->StartFullScreenFlashMovie(u"movie.swf", c.level, false, 0, 0));
    Frame(m);
    Frame(m);
    ASSERT_TRUE(cast->IsFullScreenFlashMoviePlaying());
    EXPECT_EQ(c.members, Rgb(Pixel(m, 15, 15)) == "255,0,0") << "level " << c.level;
    EXPECT_EQ(c.cursor, Rgb(Pixel(m, 105, 55)) == "0,255,0") << "level " << c.level;
    cast->StopFullScreenFlashMovie();
    cast->SetCursor(nullptr);
    delete pointer;
  }
}

// The main screen shows the frame-rate text while the application asks for
// it, in the application's frame-rate font, and hides it when it no longer does.
TEST_F(ManagerTest, TheFrameRateTextFollowsTheApplicationsSwitch) {
  ASSERT_TRUE(TTF_WasInit() || TTF_Init() == 0);
  struct FpsFramework : FakeFramework {
    bool ShowFPS() override { return show; }
    Font* GetFPSFont() override { return font; }
    bool show = true;
    Font* font = nullptr;
  } fpsFw;
  Font font(TestFontPathW(), 12, 1);
  fpsFw.font = &font;
  TestManager m(&fpsFw, SurfacePtr(MakeSurface(kW * 3, kH)), false, true);
  Frame(m);
  CastMember* text = m.GetCast()->GetFPSText();
  ASSERT_NE(nullptr, text) << "the first frame makes the text";
  EXPECT_TRUE(text->IsVisible());
  for (int i = 0; i < 40; ++i) Frame(m, 20);
  auto* fps = dynamic_cast<CastMemberText*>(text);
  ASSERT_NE(nullptr, fps);
  EXPECT_EQ(0u, fps->GetText().find(u"FPS: ")) << wstr::ToUtf8(fps->GetText());
  EXPECT_NE(u"FPS: ", fps->GetText()) << "a measured rate is shown";
  fpsFw.show = false;
  Frame(m);
  EXPECT_FALSE(text->IsVisible());
  fpsFw.show = true;
  Frame(m);
  EXPECT_TRUE(text->IsVisible());
  EXPECT_EQ(text, m.GetCast()->GetFPSText()) << "one text member, made once";
}

}  // namespace
