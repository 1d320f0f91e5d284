// A fixture for the heads-up widgets: a real application object, a game screen that records its cues, glyph sheets whose frames differ in colour, and the layout of "cfg/commonobjects.cfg".
#ifndef TESTS_GAME_SCREENS_HUDFIXTURE_H
#define TESTS_GAME_SCREENS_HUDFIXTURE_H

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/app/Framework.h"
#include "framework/cast/AnimationManager.h"
#include "framework/cast/Cast.h"
#include "framework/cast/CastMemberImage.h"
#include "game/screens/CMDorsaScreen.h"
#include "game/screens/GameScreenServices.h"
#include "support/GameFixture.h"
#include "support/ScreenOwner.h"

namespace hudtest {

// A screen that records the cues its widgets send.
class Screen : public CMDorsaScreen {
 public:
  explicit Screen(GameScreenServices* owner) : CMDorsaScreen(owner) {}
  void Cue(CastMember* member, int type, int data) override {
    cues.push_back({member, type * 1000 + data});
  }
  std::vector<std::pair<CastMember*, int>> cues;  // member, type * 1000 + data
};

// A sheet of frames side by side, frame i in red i * 20 + 20.
inline std::vector<uint8_t> FramedSheet(int frames, int w, int h) {
  std::vector<uint8_t> rgba;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < frames * w; ++x)
      rgba.insert(rgba.end(), {static_cast<uint8_t>((x / w) * 20 + 20), 0, 0, 255});
  return rgba;
}

class HudFixture : public GameFixture {
 protected:
  // Timer glyphs 10 x 20 (11 frames), donation glyphs 8 x 14 (12 frames).
  void SetUp() override {
    GameFixture::SetUp();
    WriteSheet("images/timer_font.png", 11, 10, 20);
    WriteSheet("images/donation_font.png", 12, 8, 14);
    WritePicture("images/sfx.png", 30, 30, 0, 200, 0);
    WriteProgramFile("cfg/images.cfg",
                     "[images]\n"
                     "img_timer_font=images/timer_font.png,11,1\n"
                     "img_donation_font=images/donation_font.png,12,1\n"
                     "img_timer_sfx=images/sfx.png\n"
                     "img_donations_sfx_inc=images/sfx.png\n");
    WriteProgramFile("cfg/commonobjects.cfg",
                     "[GameTimer]\nPos=400,300\nAnimationTime=1000\n"
                     "[DonationBox]\nPos=200,100\nAnimationTime=800\n");
    WriteProgramFile("cfg/animations/Common/timer_sfx.cfg",
                     "[Init]\nName=TimerEffect\n[State0]\nFadeTo=0\nFadeToTime=300\n");
    WriteProgramFile("cfg/animations/Common/donationbox_sfx.cfg",
                     "[Init]\nName=DonationEffect\n[State0]\nFadeTo=0\nFadeToTime=300\n");
    fw = std::make_unique<Framework>();
    ASSERT_TRUE(fw->OnInit(0, nullptr));
    owner = std::make_unique<ScreenOwner>(fw.get());
    screen = new Screen(owner.get());
    screen->SetCast(nullptr);
  }
  void TearDown() override {
    screen->SetCast(MainCast());
    screen->GroupSafeDelete();
    Frames(1);
    owner.reset();
    fw->OnExit();
    fw.reset();
    GameFixture::TearDown();
  }
  void WriteSheet(const std::string& rel, int frames, int w, int h) {
    std::filesystem::create_directories((program_ / rel).parent_path());
    ASSERT_TRUE(testpng::Write((program_ / rel).string(), frames * w, h, FramedSheet(frames, w, h),
                               true));
  }
  // Frames of ms each.
  void Frames(int n, uint32_t ms = 10) {
    for (int i = 0; i < n; ++i) {
      clock.Advance(ms);
      fw->DoIt();
    }
  }
  Cast* MainCast() { return fw->GetMainManager()->GetCast(); }
  int Red(int x, int y) { return fw->GetMainManager()->GetPixel(x, y).GetR(); }
  // The frames of a glyph row, as digits and letters for the messages.
  static std::vector<int> FramesOf(const std::vector<CastMemberImage*>& glyphs) {
    std::vector<int> out;
    for (CastMemberImage* g : glyphs) out.push_back(g->GetFrame());
    return out;
  }

  std::unique_ptr<Framework> fw;
  std::unique_ptr<ScreenOwner> owner;
  Screen* screen = nullptr;
};

}  // namespace hudtest

#endif  // TESTS_GAME_SCREENS_HUDFIXTURE_H
