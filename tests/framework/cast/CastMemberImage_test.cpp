// Tests of the image member: frame sequences, loops, cycles, mirroring, hit tests, clicks, drops and pictures.
#include "framework/cast/CastMemberImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "framework/cast/Cast.h"
#include "framework/cast/CastDoubles.h"
#include "framework/cast/Listeners.h"
#include "framework/core/SDL_VideoWrapper.h"
#include "framework/media/Canvas.h"
#include "framework/media/Image.h"
#include "framework/core/ConfigFile.h"
#include "framework/media/ImageResource.h"
#include "framework/media/ImageResources.h"
#include "support/TestEnv.h"

namespace {

// A sheet of columns 2 x 2 frames; the blue byte of frame c holds c + 1, the
// green byte the column inside the frame.
ImageResource* MakeSheet(int columns, SDL_PixelFormat* format = nullptr) {
  ImageResource* sheet = new ImageResource(columns, 1, 2, 2, format, true);
  SDL_Surface* s = sheet->GetSurface();
  for (int c = 0; c < columns; ++c)
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 2; ++x) {
        Color v(0, static_cast<Uint8>(x), static_cast<Uint8>(c + 1), 255);
        Canvas::SetPixel(s, c * 2 + x, y, v);
      }
  sheet->InitResource(columns, 1);
  return sheet;
}

class LoopCounter : public CastMemberImage {
 public:
  using CastMemberImage::CastMemberImage;
  void OnLooped() override { ++loops; }
  int loops = 0;
};

class Recorder : public CueListener, public ButtonListener {
 public:
  void Cue(CastMember*, int type, int data) override { cues.push_back({type, data}); }
  void ButtonClicked(int id, int button) override { clicks.push_back({id, button}); }
  std::vector<std::pair<int, int>> cues, clicks;
};

class CastMemberImageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0);
    Fr::Rectangle::SetScreenWH(800, 600);
  }
  void TearDown() override {
    cast.reset();
    for (ImageResource* s : sheets) delete s;
    SDL_VideoWrapper::SDL_Quit();
  }
  ImageResource* Sheet(int columns, SDL_PixelFormat* format = nullptr) {
    sheets.push_back(MakeSheet(columns, format));
    return sheets.back();
  }
  // Frames shown at each frame time in (from, to] stepped by step.
  static std::vector<int> Frames(CastMemberImage* m, uint32_t from, uint32_t to, uint32_t step) {
    std::vector<int> shown;
    for (uint32_t t = from + step; t <= to; t += step) {
      m->Animate(t);
      if (shown.empty() || shown.back() != m->GetFrame()) shown.push_back(m->GetFrame());
    }
    return shown;
  }
  FakeCastManager manager;
  std::unique_ptr<Cast> cast{new Cast(&manager, nullptr)};
  std::vector<ImageResource*> sheets;
  Recorder rec;
};

TEST_F(CastMemberImageTest, FrameSequencesParseAndPrint) {
  auto* m = new CastMemberImage(cast.get(), 0, 0, 1, Sheet(6), 0, 0);
  m->NewFrameSequence(u"0,1,3-2,5");
  EXPECT_EQ(u"0,1,2,2,2,5", m->GetFrameSequenceString());
  m->NewFrameSequence(u" 4, x ,0-3,-2");  // no digits read as 0; a count below 1 adds nothing
  EXPECT_EQ(u"4,0", m->GetFrameSequenceString());
  m->NewFrameSequence(nullptr, 0, true);
  EXPECT_EQ(u"None", m->GetFrameSequenceString());
  // Data cannot ask for an unbounded sequence.
  m->NewFrameSequence(u"2000000000-1,99999999999999999999-2");
  EXPECT_EQ(CastMemberImage::kMaxFrameSequence, m->GetFrameSequenceLength());
  int frames[] = {5, 4};
  m->NewFrameSequence(frames, 2, true);
  frames[0] = 0;
  EXPECT_EQ(u"5,4", m->GetFrameSequenceString());
}

TEST_F(CastMemberImageTest, LoopTimingWithPauseAndCount) {
  auto* m = new LoopCounter(cast.get(), 0, 0, 1, Sheet(4), 0, 0);
  m->Loop(100, 2, 0, 500);
  std::vector<int> shown;
  std::vector<uint32_t> when;
  for (uint32_t t = 10; t <= 2000; t += 10) {
    const int before = m->GetFrame();
    m->Animate(t);
    if (m->GetFrame() != before) {
      shown.push_back(m->GetFrame());
      when.push_back(t);
    }
  }
  EXPECT_EQ((std::vector<int>{1, 2, 3, 0, 1, 2, 3, 0}), shown);
  EXPECT_EQ((std::vector<uint32_t>{100, 200, 300, 400, 1000, 1100, 1200, 1300}), when);
  EXPECT_FALSE(m->GetLooping());
  EXPECT_EQ(2, m->loops);

  m->NewFrameSequence(u"3,1");
  m->Loop(50);
  EXPECT_EQ((std::vector<int>{1, 3, 1, 3}), Frames(m, 2000, 2200, 50));
  EXPECT_TRUE(m->GetLooping());
  EXPECT_EQ(-1, m->GetLoopTimes());
}

TEST_F(CastMemberImageTest, LoopNeedsMoreThanOneFrame) {
  auto* m = new CastMemberImage(cast.get(), 0, 0, 1, Sheet(1), 0, 0);
  m->Loop(10);
  EXPECT_FALSE(m->GetLooping());
}

TEST_F(CastMemberImageTest, TimedCycleForwardToTheLastFrame) {
  auto* m = new CastMemberImage(cast.get(), 0, 0, 1, Sheet(10), 0, 0);
  m->SetCueListener(&rec);
  m->SetCycleCue();
  m->Cycle(1000, 1, CycleForward, CycleStopAtLast, 0);
  m->Animate(500);
  EXPECT_EQ(4, m->GetFrame());  // trunc(9 x 0.5)
  m->Animate(1000);
  EXPECT_EQ(9, m->GetFrame());
  EXPECT_TRUE(rec.cues.empty());
  m->Animate(1016);
  ASSERT_EQ(1u, rec.cues.size());
  EXPECT_EQ(kCueCycleEnded, rec.cues[0].first);
  m->Animate(1032);
  EXPECT_EQ(1u, rec.cues.size());
}

TEST_F(CastMemberImageTest, BackwardCyclesStayInsideTheSheet) {
  auto* m = new CastMemberImage(cast.get(), 0, 0, 1, Sheet(4), 0, 0);
  m->Cycle(1000, 2, CycleBackward, CycleStopAtFirst, 0);  // 4 steps backward
  const std::vector<int> shown = Frames(m, 0, 990, 10);
  EXPECT_EQ((std::vector<int>{0, 3, 2, 1}), shown);
  for (int f : shown) EXPECT_LT(f, 4);

  // A loop count below 1 gives a negative step count: frames stay in range.
  m->Cycle(1000, -3, CycleForward, CycleStopAtFrame, 99);
  for (int f : Frames(m, 1000, 2000, 10)) {
    EXPECT_GE(f, 0);
    EXPECT_LT(f, 4);
  }
}

TEST_F(CastMemberImageTest, SteppedCycleEndsAfterItsSteps) {
  auto* m = new CastMemberImage(cast.get(), 0, 0, 1, Sheet(4), 0, 0);
  m->SetCueListener(&rec);
  m->SetCycleCue();
  m->Cycle2(100, 3, CycleBackward);
  EXPECT_EQ((std::vector<int>{0, 3, 2, 1}), Frames(m, 0, 600, 50));
  EXPECT_EQ(1u, rec.cues.size());
  m->Cycle2(100, 0, CycleForward);  // for ever
  Frames(m, 600, 5000, 50);
  m->Animate(5000);
  EXPECT_EQ(1u, rec.cues.size());
}

TEST_F(CastMemberImageTest, CyclesOverAPlainCanvasHaveNoFrames) {
  Canvas canvas(4, 4, nullptr);
  Image view(&canvas);
  auto* m = new CastMemberImage(cast.get(), &view, 0, 0, 1);
  EXPECT_EQ(0, m->GetNumFrames());
  m->Cycle(100, 1, CycleForward, CycleStopAtLast, 0);
  m->Animate(50);  // no division by the zero frame count
  m->Cycle2(10, 2, CycleForward);
  m->Animate(100);
  m->Animate(200);
  EXPECT_EQ(0, m->GetFrame());
  cast.reset();  // the member borrows the canvas: it goes first
}

TEST_F(CastMemberImageTest, PauseShiftsLoopsAndCycles) {
  auto* m = new CastMemberImage(cast.get(), 0, 0, 1, Sheet(4), 0, 0);
  m->Loop(100);
  m->Animate(50);
  m->AdjustPauseTimes(1000);
  m->Animate(1099);
  EXPECT_EQ(0, m->GetFrame());
  m->Animate(1100);
  EXPECT_EQ(1, m->GetFrame());
}

TEST_F(CastMemberImageTest, MirroringFlipsTheFrame) {
  auto* m = new CastMemberImage(cast.get(), 0, 0, 1, Sheet(2), 1, 0);
  Canvas* canvas = m->GetImage()->GetCanvas();
  EXPECT_EQ(0, canvas->GetPixel(0, 0).GetG());
  m->MirrorHorizontal(true);
  canvas = m->GetImage()->GetCanvas();
  EXPECT_EQ(1, canvas->GetPixel(0, 0).GetG());
  EXPECT_EQ(2, canvas->GetPixel(0, 0).GetB()) << "still frame 1";
  m->MirrorHorizontal(false);
  EXPECT_EQ(0, m->GetImage()->GetCanvas()->GetPixel(0, 0).GetG());
}

TEST_F(CastMemberImageTest, PerPixelHitTest) {
  // A 4 x 4 per-pixel image whose left half is transparent.
  Canvas canvas(4, 4, Canvas::PerPixelFormat());
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      Color c(255, 0, 0, x < 2 ? 0 : 255);
      canvas.SetPixel(x, y, c);
    }
  Image view(&canvas);
  auto* m = new CastMemberImage(cast.get(), &view, 10, 20, 1);
  EXPECT_FALSE(m->OnPixel(10, 20));
  EXPECT_TRUE(m->OnPixel(12, 20));
  EXPECT_TRUE(m->OnPixel(13, 23));
  EXPECT_FALSE(m->OnPixel(14, 20)) << "outside";
  EXPECT_EQ(0, m->GetOnPixelAlpha(11, 21));
  EXPECT_EQ(255, m->GetOnPixelAlpha(12, 21));
  m->UsePerPixelAccuracy(false);
  EXPECT_TRUE(m->OnPixel(10, 20));
  EXPECT_EQ(1, m->GetOnPixelAlpha(10, 20));
  m->UsePerPixelAccuracy(true);
  m->SetHotRect(0, 0, 1, 1);
  EXPECT_TRUE(m->OnPixel(10, 20));
  EXPECT_FALSE(m->OnPixel(12, 20));
  cast.reset();
}

TEST_F(CastMemberImageTest, ColourKeyedHitTest) {
  Canvas canvas(2, 1, nullptr);
  Color key(255, 0, 255), ink(0, 0, 0);
  canvas.SetPixel(0, 0, key);
  canvas.SetPixel(1, 0, ink);
  canvas.SetColorKey(key);
  Image view(&canvas);
  auto* m = new CastMemberImage(cast.get(), &view, 0, 0, 1);
  EXPECT_FALSE(m->OnPixel(0, 0));
  EXPECT_TRUE(m->OnPixel(1, 0));
  cast.reset();
}

TEST_F(CastMemberImageTest, ClicksGoToTheButtonListenerAndDropsStay) {
  auto* m = new CastMemberImage(cast.get(), 0, 0, 1, Sheet(1), 0, 0);
  m->SetID(42);
  m->SetButtonListener(&rec);
  EXPECT_TRUE(m->AllowInput());
  EXPECT_TRUE(m->AllowClicks());
  Receiver receiver;
  EXPECT_FALSE(m->Clicked(&receiver, 3));
  ASSERT_EQ(1u, rec.clicks.size());
  EXPECT_EQ(42, rec.clicks[0].first);
  EXPECT_EQ(3, rec.clicks[0].second);
  EXPECT_EQ(nullptr, m->GetReceiver()) << "clicks record no receiver";

  m->Move(799, 300, false);  // partly beyond the right edge
  EXPECT_TRUE(m->Dragged(nullptr));
  EXPECT_EQ(798, m->GetX()) << "pushed back inside";
  m->MoveBackOnNoReceiver(true);
  EXPECT_FALSE(m->Dragged(nullptr));
  EXPECT_TRUE(m->Dragged(&receiver));
  EXPECT_EQ(&receiver, m->GetReceiver());
}

TEST_F(CastMemberImageTest, PicturesAreOwnedViewsAndNullHides) {
  ImageResource* sheet = Sheet(3);
  auto* given = new Image(sheet, 2, 0);
  auto* m = new CastMemberImage(cast.get(), given, 5, 5, 1);
  delete given;  // the member made its own view of the same sheet
  ASSERT_NE(nullptr, m->GetImage());
  EXPECT_EQ(sheet, m->GetImage()->GetImageResource());
  EXPECT_EQ(2, m->GetFrame());
  EXPECT_EQ(2, m->GetW());
  EXPECT_TRUE(m->IsVisible());
  EXPECT_EQ(kMemberImage, m->GetClassMemberType());
  m->SetFrame(1, 0);
  EXPECT_EQ(2, m->GetImage()->GetCanvas()->GetPixel(0, 0).GetB());
  Image* own = m->GetImage();
  m->SetImage(own);  // its own view given back is kept, not freed
  EXPECT_EQ(own, m->GetImage());
  EXPECT_EQ(1, m->GetFrame());
  m->SetImage(nullptr);
  EXPECT_FALSE(m->IsVisible());
  EXPECT_EQ(0, m->GetNumFrames());
  m->SetFrame(1, 0);  // nothing without a picture
  EXPECT_FALSE(m->OnPixel(5, 5));
}

TEST_F(CastMemberImageTest, ScaledAndRotatedPictures) {
  auto* m = new CastMemberImage(cast.get(), 100, 100, 1, Sheet(2), 0, 0);
  m->SetScale(2.0f, 0.0f);
  EXPECT_EQ(4, m->GetScaledWidth());
  EXPECT_EQ(99, m->GetScaledX()) << "scaling keeps the centre";
  EXPECT_EQ(4, m->GetScaledRect().GetW());
  EXPECT_TRUE(m->Contains(99, 99));
  m->ScaleTo(1.0f, 100, &rec, 0.0f);
  m->Animate(100);
  EXPECT_TRUE(m->ScaleIsFullSize());
  EXPECT_EQ(2, m->GetScaledWidth());
  m->RotateTo(90.0f, 0, &rec);
  m->Animate(200);
  EXPECT_FLOAT_EQ(-90.0f, m->GetRotation());
  EXPECT_EQ((std::vector<std::pair<int, int>>{{kCueScaleEnded, 0}, {kCueRotateEnded, 0}}),
            rec.cues);
  m->SetFrame(1, 0);  // a new frame rebuilds the rotated picture next frame
  m->Animate(216);
  EXPECT_GT(m->GetScaledWidth(), 0);

  cast.reset();
}

// The pixels a member paints: scaled over its scaled rectangle, plainly over
// its own, the drop shadow at its offset under the picture, and a skew that
// narrows the rows toward the top.
TEST_F(CastMemberImageTest, ScaledShadowedAndSkewedPainting) {
  // A 4 x 4 sheet of one frame in blue 200, keyed by the magenta of its
  // top-left pixel.
  ImageResource* sheet = new ImageResource(1, 1, 4, 4, nullptr, false);
  sheets.push_back(sheet);
  sheet->FillRect(Fr::Rectangle(0, 0, 4, 4), Color(0, 0, 200, 255));
  sheet->FillRect(Fr::Rectangle(0, 0, 1, 1), Color(255, 0, 255, 255));
  auto* m = new CastMemberImage(cast.get(), 20, 20, 1, sheet, 0, 0);
  m->SetScaleOriginCentered(false);
  auto paint = [&](const char* what) {
    Canvas target(80, 80, nullptr);
    target.Clear(Color(250, 250, 250, 255));
    Fr::Rectangle clip(0, 0, 80, 80);
    m->Paint(&target, &clip);
    std::vector<std::string> rows;
    for (int y = 0; y < 80; ++y) {
      std::string row;
      for (int x = 0; x < 80; ++x) {
        const Color p = target.GetPixel(x, y);
        row += p.GetB() == 200 && p.GetR() < 100 ? 'B' : (p.GetR() < 250 ? 's' : '.');
      }
      rows.push_back(row);
    }
    (void)what;
    return rows;
  };
  auto count = [](const std::string& row, char c) {
    return static_cast<int>(std::count(row.begin(), row.end(), c));
  };

  // Plain: the 4 x 4 picture at (20, 20), its key colour not drawn.
  auto plain = paint("plain");
  EXPECT_EQ(3, count(plain[20], 'B'));
  EXPECT_EQ('.', plain[20][20]) << "the key colour";
  EXPECT_EQ(4, count(plain[21], 'B'));
  EXPECT_EQ('B', plain[21][20]);
  EXPECT_EQ('.', plain[21][24]);
  EXPECT_EQ(0, count(plain[24], 'B'));

  // Scaled 3 x 2: 12 x 8 pixels from the member's corner.
  m->SetScale(3.0f, 2.0f);
  auto scaled = paint("scaled");
  EXPECT_EQ(12, count(scaled[23], 'B'));
  EXPECT_EQ(12, count(scaled[27], 'B'));
  EXPECT_EQ(0, count(scaled[28], 'B'));
  EXPECT_EQ('B', scaled[27][31]);
  m->SetScale(1.0f, 1.0f);

  // A drop shadow 2 right and 3 down: shade under and beside the picture,
  // the picture itself on top.
  m->SetDropShadow(2, 3, Color(0, 0, 0, 255), 128);
  auto shadowed = paint("shadow");
  EXPECT_EQ('B', shadowed[21][20]);
  EXPECT_EQ('s', shadowed[23 + 3][20 + 2]) << "the shadow's corner";
  EXPECT_EQ('s', shadowed[23][25]) << "right of the picture";
  EXPECT_EQ('.', shadowed[23][26]);
  EXPECT_EQ('.', shadowed[19 + 3][19]);
  m->SetDropShadow(0, 0, Color(0, 0, 0, 255), 128);

  // A skew of 50 toward the top on the 12 x 12 picture: row i keeps
  // 12 - 12 x (11 - i) x 50 / 11 / 100 pixels, centred; the bottom row whole.
  m->SetScale(3.0f, 3.0f);
  m->SetSkew(50.0, true);
  auto skewed = paint("skew");
  EXPECT_EQ(12, count(skewed[31], 'B')) << "the bottom row";
  EXPECT_EQ(8, count(skewed[25], 'B')) << "row 5";
  EXPECT_EQ('B', skewed[25][22]);
  EXPECT_EQ('.', skewed[25][21]);
  EXPECT_EQ('.', skewed[25][30]);
  cast.reset();
}

// An opaque picture painted at full alpha is a plain copy: the member
// leaves its surface without SDL_SRCALPHA (sdl12-compat blends such a
// surface many times slower than it copies it, for the same pixels); at half
// alpha it blends, and back at full alpha it copies again.
TEST_F(CastMemberImageTest, OpaquePicturesAtFullAlphaPaintAsAPlainCopy) {
  ImageResource* sheet = new ImageResource(1, 1, 4, 4, nullptr, false);
  sheets.push_back(sheet);
  // Keyed by the magenta of its top-left pixel, as sheets are.
  sheet->FillRect(Fr::Rectangle(0, 0, 4, 4), Color(200, 100, 50, 255));
  sheet->FillRect(Fr::Rectangle(0, 0, 1, 1), Color(255, 0, 255, 255));
  ASSERT_EQ(0u, sheet->GetSurface()->format->Amask) << "an opaque picture";
  auto* m = new CastMemberImage(cast.get(), 10, 10, 1, sheet, 0, 0);
  struct Step {
    int alpha;
    bool blends;
    int red;  // over black
  };
  for (const Step& step : {Step{255, false, 200}, Step{128, true, 100}, Step{255, false, 200}}) {
    m->SetAlpha(step.alpha);
    Canvas target(40, 40, nullptr);
    target.Clear(Color(0, 0, 0, 255));
    Fr::Rectangle clip(0, 0, 40, 40);
    m->Paint(&target, &clip);
    SDL_Surface* painted = m->GetImage()->GetCanvas()->GetSurface();
    ASSERT_NE(nullptr, painted);
    EXPECT_EQ(step.blends, (painted->flags & SDL_SRCALPHA) != 0) << "alpha " << step.alpha;
    EXPECT_NEAR(step.red, target.GetPixel(11, 11).GetR(), 2) << "alpha " << step.alpha;
    EXPECT_EQ(0, target.GetPixel(9, 9).GetR()) << "outside the picture, alpha " << step.alpha;
  }
  cast.reset();
}

TEST_F(CastMemberImageTest, AnyCueAdvancesTheState) {
  auto* m = new CastMemberImage(cast.get(), 0, 0, 1, Sheet(1), 0, 0);
  m->ChangeState(4);
  m->Cue(nullptr, kCueTimeCue, 0);
  EXPECT_EQ(5, m->GetState());
  m->Cue(nullptr, kCueSoundFinished, WString(u"snd"));
  EXPECT_EQ(6, m->GetState());
  m->Cue(nullptr, kCueMusicFinished, WString());
  EXPECT_EQ(6, m->GetState());
}

}  // namespace

// The key constructor with the place first: the member shows frame 0 of the
// cached sheet and keeps the key locked while it holds it; the two numbers
// after the key change nothing.
TEST_F(CastMemberImageTest, TheKeyConstructorAfterThePlaceShowsTheCachedSheet) {
  ConfigFile::TurnEncryption(false);
  const auto dir = TestHome() / "imagekey";
  std::filesystem::create_directories(dir);
  const std::string pic = (dir / "strip.bmp").string();
  SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, 6, 2, 32, 0xFF0000, 0xFF00, 0xFF, 0);
  SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 40, 50, 60));
  ASSERT_EQ(0, SDL_SaveBMP(s, pic.c_str()));
  SDL_FreeSurface(s);
  std::ofstream(dir / "images.cfg") << "[images]\nstrip=" << pic << ",3,1\n";
  auto cache = std::make_unique<ImageResources>(wstr::FromUtf8((dir / "images.cfg").string()),
                                                u"images", true);
  {
    auto* m = new CastMemberImage(cast.get(), 7, 8, 4, u"strip", 99, -5);
    EXPECT_EQ(u"strip", m->GetImageResourceKey());
    EXPECT_EQ(1, ImageResources::ReferenceCount(u"strip"));
    EXPECT_EQ(3, m->GetNumFrames());
    EXPECT_EQ(0, m->GetFrame());
    EXPECT_EQ(2, m->GetW());
    EXPECT_EQ(7, m->GetX());
    EXPECT_EQ(8, m->GetY());
    EXPECT_EQ(4, m->GetPriority());
    EXPECT_TRUE(m->IsVisible());
    EXPECT_EQ(40, m->GetImage()->GetCanvas()->GetPixel(1, 1).GetR());
    cast->Remove(m, true);
    delete m;
  }
  EXPECT_EQ(0, ImageResources::ReferenceCount(u"strip"));
  cache.reset();
  ConfigFile::TurnEncryption(true);
}
