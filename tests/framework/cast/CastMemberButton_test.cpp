// Tests of the button member: frames through press, hover, release and disable; clicks; blink, endless and n times; the frame-0 hit test; constructors and sheet ownership.
#include "framework/cast/CastMemberButton.h"

#include <filesystem>
#include <fstream>
#include <vector>

#include "MemberTestEnv.h"
#include "framework/cast/Listeners.h"
#include "framework/core/ConfigFile.h"
#include "framework/media/Canvas.h"
#include "framework/media/ImageResource.h"
#include "support/PngWriter.h"
#include "support/TestEnv.h"

namespace {
struct Rec : ButtonListener {
  void ButtonClicked(int id, int) override { clicks.push_back(id); }
  void OnButtonOver(int id, bool over) override { overs.push_back(over ? id : -id); }
  void OnMouseUp(int id) override { ups.push_back(id); }
  std::vector<int> clicks, overs, ups;
};

// A blank sheet of four 4 x 4 frames that counts its deletion.
class CountedSheet : public ImageResource {
 public:
  explicit CountedSheet(int* deletions, SDL_PixelFormat* format = nullptr)
      : ImageResource(4, 1, 4, 4, format, true), deletions_(deletions) {}
  ~CountedSheet() override { ++*deletions_; }

 private:
  int* deletions_;
};
}  // namespace

TEST_F(MemberTest, ButtonFramesThroughPressHoverReleaseAndDisable) {
  auto sheet = std::make_unique<ImageResource>(4, 1, 4, 4, nullptr, true);
  auto* b = new CastMemberButton(cast.get(), 7, 0, 0, 1, std::move(sheet));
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
  cast->Remove(b, true);
  delete b;
}

// A sheet given to the button goes with it: deleting the button deletes the
// sheet once, however its frames were shown.
TEST_F(MemberTest, AButtonDeletesTheSheetItWasGiven) {
  int deletions = 0;
  auto* b =
      new CastMemberButton(cast.get(), 3, 0, 0, 1, std::make_unique<CountedSheet>(&deletions));
  b->SetEnabled(false);
  b->SetEnabled(true);
  EXPECT_EQ(0, deletions);
  cast->Remove(b, true);
  delete b;
  EXPECT_EQ(1, deletions);
}

TEST_F(MemberTest, ButtonBlinkAlternatesPressedAndNormalUntilStopped) {
  auto sheet = std::make_unique<ImageResource>(4, 1, 4, 4, nullptr, true);
  auto* b = new CastMemberButton(cast.get(), 1, 0, 0, 1, std::move(sheet));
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
}

// Blink(n) shows the pressed look n times, each for the on-time, and ends
// on the normal look.
TEST_F(MemberTest, AButtonBlinksTheTimesItIsTold) {
  for (int times : {1, 2, 3}) {
    SCOPED_TRACE(times);
    auto sheet = std::make_unique<ImageResource>(4, 1, 4, 4, nullptr, true);
    auto* b = new CastMemberButton(cast.get(), 1, 0, 0, 1, std::move(sheet));
    b->Animate(0);
    b->Blink(times, 50);
    int pressed = 0;
    int last = b->GetFrame();
    for (uint32_t t = 1; t < 1000; ++t) {
      b->Animate(t);
      if (b->GetFrame() != last && b->GetFrame() == 1) ++pressed;
      last = b->GetFrame();
    }
    EXPECT_EQ(times, pressed);
    EXPECT_EQ(0, b->GetFrame());
    cast->Remove(b, true);
    delete b;
  }
}

// The hit test of a button uses its normal frame: a press on a pixel that is
// transparent in the shown (pressed) frame but opaque in frame 0 still hits,
// where a plain image member over the same look misses.
TEST_F(MemberTest, AButtonTestsHitsOnItsNormalFrame) {
  int deletions = 0;
  auto owned = std::make_unique<CountedSheet>(&deletions, Canvas::PerPixelFormat());
  CountedSheet* sheet = owned.get();
  SDL_Surface* s = sheet->GetSurface();
  ASSERT_NE(nullptr, s);
  ASSERT_NE(0u, s->format->Amask);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 200, 200, 255));
  SDL_Rect hole{5, 1, 1, 1};  // (1, 1) of frame 1
  SDL_FillRect(s, &hole, SDL_MapRGBA(s->format, 0, 0, 0, 0));
  auto* plain = new CastMemberImage(cast.get(), 10, 0, 1, sheet, 1, 0);
  plain->AllowInput(true);
  auto* b = new CastMemberButton(cast.get(), 4, 0, 0, 1, std::move(owned));
  b->SetFrame(CastMemberButton::kFramePressed, 0);
  cast->MouseDown(1, 1, 1);
  EXPECT_TRUE(cast->Handled(Cast::kHandledMouseDown)) << "the button takes the press";
  EXPECT_EQ(CastMemberButton::kFramePressed, b->GetFrame());
  cast->MouseUp(1, 1, 1);
  EXPECT_EQ(1, plain->GetFrame());
  cast->MouseDown(11, 1, 1);
  EXPECT_FALSE(cast->Handled(Cast::kHandledMouseDown)) << "the image member tests its own frame";
  EXPECT_TRUE(plain->OnPixel(12, 2));
  cast->Remove(plain, true);
  delete plain;
  cast->Remove(b, true);
  delete b;
  EXPECT_EQ(1, deletions);
}

// The animated button: its animation file drives it (its picture and place),
// it has id 0, takes input and clicks and tests hits on frame 0. The default
// button joins the default cast with no picture.
TEST_F(MemberTest, AnimatedAndDefaultButtons) {
  const std::filesystem::path folder = TestHome() / "animbutton";
  std::filesystem::create_directories(folder / "images");
  std::vector<uint8_t> rgba(16 * 4 * 4, 255);
  ASSERT_TRUE(testpng::Write((folder / "images" / "b.png").string(), 16, 4, rgba, true));
  const std::string file = (folder / "button.cfg").string();
  std::ofstream(file) << "[Init]\nImageFile=" << (folder / "images" / "b.png").string()
                      << "\nImageFrames=4\nImageTransparency=0\nMove=30,40\nPriority=3\n";
  CastMember::SetDefaultCast(cast.get());
  auto* animated = new CastMemberButton(wstr::FromUtf8(file), nullptr, nullptr, nullptr);
  animated->StartAnimation(0, false);
  EXPECT_EQ(cast.get(), animated->GetCast());
  EXPECT_EQ(0, animated->GetID());
  EXPECT_EQ(kMemberButton, animated->GetClassMemberType());
  EXPECT_EQ(30, animated->GetX());
  EXPECT_EQ(40, animated->GetY());
  EXPECT_EQ(4, animated->GetW());
  Rec rec;
  animated->SetButtonListener(&rec);
  cast->MouseDown(31, 41, 1);
  EXPECT_EQ(CastMemberButton::kFramePressed, animated->GetFrame());
  cast->MouseUp(31, 41, 1);
  EXPECT_EQ((std::vector<int>{0}), rec.clicks);

  auto* blank = new CastMemberButton();
  EXPECT_EQ(cast.get(), blank->GetCast());
  EXPECT_EQ(0, blank->GetID());
  EXPECT_EQ(nullptr, blank->GetImage());
  EXPECT_EQ(0, blank->GetNumFrames());
  CastMember::SetDefaultCast(nullptr);
  cast->Remove(animated, true);
  delete animated;
  cast->Remove(blank, true);
  delete blank;
}
