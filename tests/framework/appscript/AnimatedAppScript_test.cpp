// Tests of the keyframed splash animation: the frame clock's limits, duplicate keys, the command table, the guards on bad data, the background cross-fade and the scene pictures made ahead.
#include "framework/appscript/AnimatedAppScript.h"

#include <SDL_image.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <mutex>

#include "framework/appscript/AppScriptTestEnv.h"
#include "framework/core/File.h"
#include "framework/core/TickSource.h"
#include "framework/cast/CastMemberImage.h"
#include "framework/cast/CastMemberText.h"
#include "framework/cast/ScreenTransition.h"
#include "framework/media/Image.h"
#include "framework/media/ImageLoadHooks.h"
#include "SoundGen.h"

namespace {

using Script = Recorded<AnimatedAppScript>;

// Loads "counted://FILE" from the program folder and notes each load: the
// thread that made it and the test's frame number at the time.
class CountedLoader : public ImageURILoader {
 public:
  struct Load {
    Uint32 thread;
    int frame;
  };
  explicit CountedLoader(const std::atomic<int>* frame) : frame_(frame) {
    imagehooks::SetURILoader(this);
  }
  ~CountedLoader() override { imagehooks::SetURILoader(nullptr); }
  bool IsValidForLoadURI(const WString& name) override { return name.rfind(kPrefix, 0) == 0; }
  SDL_Surface* LoadURIAsSDLSurface(const WString& name) override {
    {
      std::lock_guard<std::mutex> hold(lock_);
      loads_.push_back({SDL_ThreadID(), frame_->load()});
    }
    const WString file = name.substr(std::char_traits<char16_t>::length(kPrefix));
    return IMG_Load(File::ProgramPath(file).c_str());
  }
  std::vector<Load> TakeLoads() {
    std::lock_guard<std::mutex> hold(lock_);
    std::vector<Load> loads;
    loads.swap(loads_);
    return loads;
  }

 private:
  static constexpr const char16_t* kPrefix = u"counted://";
  const std::atomic<int>* frame_;
  std::mutex lock_;
  std::vector<Load> loads_;
};

class SplashAnimation : public AppScriptTest {
 protected:
  void SetUp() override {
    AppScriptTest::SetUp();
    WriteGame("");
    WriteSplash("");
    WritePicture("images/bg.png", 16, 16, 10, 20, 30);
    WritePicture("images/other.png", 16, 16, 200, 100, 50);
    // Four frames of 8 x 8, each its own colour.
    std::vector<uint8_t> rgba;
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 32; ++x) rgba.insert(rgba.end(), {static_cast<uint8_t>(x / 8 * 60), 0, 0, 255});
    std::filesystem::create_directories(program_ / "images");
    ASSERT_TRUE(testpng::Write((program_ / "images/sheet.png").string(), 32, 8, rgba, true));
  }
  // An animation file: [main] with the given keys, one sprite of the 4-frame
  // sheet at 20,20, and the extra sections.
  void WriteAnimation(const std::string& main, const std::string& extra,
                      const std::string& sprites = "") {
    WriteProgramFile("cfg/splashanim.cfg",
                     "[main]\nbackground=images/bg.png\n" + main +
                         "\n[animations]\n" +
                         (sprites.empty() ? "num=1\nanim0img=images/sheet.png\nanim0frames=4\n"
                                            "anim0pos=20,20\nanim0transparency=2\n"
                                          : sprites) +
                         extra);
  }
  std::unique_ptr<Script> Start() {
    auto script = std::make_unique<Script>(&App(), App().manager->GetGameTime());
    App().manager->SetScript(script.get());
    return script;
  }
  // The script in its splash: the animation built and the splash faded in.
  std::unique_ptr<Script> Built() {
    auto script = Start();
    EXPECT_TRUE(RunUntil([&] { return script->Reached(AppStateSplashLoad); }));
    for (int i = 0; i < 3; ++i) Frame(10);
    return script;
  }
  // The colour near the top-left corner, within the rounding of the blits.
  bool Shows(uint8_t r, uint8_t g, uint8_t b) {
    const Color c = Pixel(2, 2);
    auto near = [](int a, int e) { return a >= e - 3 && a <= e + 3; };
    return near(c.GetR(), r) && near(c.GetG(), g) && near(c.GetB(), b);
  }
  CastMemberImage* Sprite(Script& s, size_t i = 0) {
    return i < s.GetSprites().size() ? s.GetSprites()[i] : nullptr;
  }
  // Every pixel of the screen.
  std::vector<uint32_t> Screen() {
    SDL_Surface* screen = App().manager->GetSurface();
    std::vector<uint32_t> pixels(static_cast<size_t>(screen->w) * screen->h);
    for (int y = 0; y < screen->h; ++y)
      std::memcpy(&pixels[static_cast<size_t>(y) * screen->w],
                  static_cast<uint8_t*>(screen->pixels) + y * screen->pitch, screen->w * 4u);
    return pixels;
  }
};

TEST_F(SplashAnimation, TheFrameLimitOfFrameTimeAndSeconds) {
  struct Row {
    int millis, seconds, limit;
    bool on;
  };
  const Row rows[] = {{500, 60, 120, true}, {30, 60, 1980, true}, {1500, 60, 0, true},
                      {0, 60, 0, false},    {-20, 60, 0, false},
                      // Saturated at the ends of int, never an overflow.
                      {1, 2147483647, 2147483647, true}, {1, -2147483647, -2147483647 - 1, true}};
  for (const Row& r : rows) {
    WriteAnimation("seconds=" + std::to_string(r.seconds) +
                       "\nframemillis=" + std::to_string(r.millis),
                   "[frame00001-00000]\n5=1\n");
    AnimatedAppScript script(&App(), App().manager->GetGameTime());
    script.BeginAnimation(u"cfg/splashanim.cfg", false);
    EXPECT_EQ(r.limit, script.FrameLimit()) << r.millis;
    EXPECT_EQ(r.on, script.AnimationOn()) << r.millis;
    EXPECT_EQ(r.on, !script.GetKeyframes().empty()) << r.millis << ": off means no commands";
    script.CleanUpAnimation(0);
  }
}

TEST_F(SplashAnimation, TheClockRunsFramesOneToBelowTheLimit) {
  // 250 ms frames for 2 s: frames 1 to 7 run; 0 and 8 never do.
  WriteAnimation("seconds=2\nframemillis=250",
                 "[frame00000-00000]\n10=1\n[frame00001-00000]\n11=1\n"
                 "[frame00007-00000]\n77=1\n[frame00008-00000]\n88=1\n");
  auto script = Start();
  ASSERT_TRUE(RunUntil([&] { return script->Reached(AppStateSplashNextPage); }));
  EXPECT_EQ(77, Sprite(*script)->GetAlpha()) << "frame 7 ran, frame 8 did not";
  EXPECT_EQ(8, std::count(script->states.begin(), script->states.end(), AppStateSplashAnimFrame));
  EXPECT_EQ(8, script->GetCurrentFrame());
  // The end: 500 ms after the step that found the limit.
  const uint32_t end = script->TimeOf(AppStateSplashAnimEnd) - script->TimeOf(AppStateSplashAnimFrame);
  EXPECT_GE(end, 500u);
  EXPECT_LE(end, 510u);
  // Frame 1 came on the first step, 250 ms frames after it.
  EXPECT_FALSE(AnimatedAppScript::SplashAnimationPending());
}

TEST_F(SplashAnimation, AFrameTimeAboveOneSecondEndsTheClockAtItsFirstStep) {
  WriteAnimation("seconds=60\nframemillis=1500", "[frame00001-00000]\n11=1\n");
  auto script = Start();
  ASSERT_TRUE(RunUntil([&] { return script->Reached(AppStateSplashAnimEnd); }));
  EXPECT_EQ(1, std::count(script->states.begin(), script->states.end(), AppStateSplashAnimFrame));
  EXPECT_EQ(0, script->GetCurrentFrame());
  EXPECT_EQ(255, Sprite(*script)->GetAlpha());
}

TEST_F(SplashAnimation, ADuplicateCodeKeepsTheLastKeyAndTheFileIsNeverWrittenBack) {
  WriteAnimation("seconds=5\nframemillis=100",
                 "[frame00002-00000]\nfadein,100=0\nfadeout,100=0\n40=1\n");
  auto script = Built();
  const auto& changes = script->GetKeyframes().at(2);
  // Keys in map order: "40", "fadein,100", "fadeout,100".
  ASSERT_EQ(2u, changes.size());
  EXPECT_EQ(u"40", changes[0]->argument);
  EXPECT_EQ(u"fadeout,100", changes[1]->argument) << "the later key of the code stays";
  EXPECT_FALSE(script->GetAnimationConfig()->ValueExists(u"frame00002-00000", u"fadein,100"));
  script->DeleteSplashObjects();
  EXPECT_FALSE(UserFileExists("cfg/splashanim.cfg")) << "not written back without the key";
  ConfigFile file(u"cfg/splashanim.cfg");
  EXPECT_TRUE(file.ValueExists(u"frame00002-00000", u"fadein,100"));
}

TEST_F(SplashAnimation, TheSpriteCommands) {
  WriteAnimation("seconds=5\nframemillis=100", "");
  struct Row {
    const char* name;
    int code;
    const char* argument;
    std::function<void(CastMemberImage*)> before;
    std::function<bool(CastMemberImage*)> holds;
  };
  auto none = [](CastMemberImage*) {};
  auto sequence = [](CastMemberImage* s) {
    std::vector<int> v(s->GetFrameSequence(), s->GetFrameSequence() + s->GetFrameSequenceLength());
    return v;
  };
  const std::vector<Row> rows = {
      {"show", kSplashShowHide, "show", [](CastMemberImage* s) { s->Hide(); },
       [](CastMemberImage* s) { return s->IsVisible(); }},
      {"hide", kSplashShowHide, "hide", none, [](CastMemberImage* s) { return !s->IsVisible(); }},
      {"fade in from 0", kSplashShowHide, "fadein,100",
       [](CastMemberImage* s) {
         s->SetAlpha(90);
         s->Hide();
       },
       [](CastMemberImage* s) { return s->IsVisible() && s->GetAlpha() == 255; }},
      {"fade in to a target", kSplashShowHide, "fadein,100,128",
       [](CastMemberImage* s) { s->SetAlpha(90); },
       [](CastMemberImage* s) { return s->GetAlpha() == 128; }},
      {"fade out", kSplashShowHide, "fadeout,100", [](CastMemberImage* s) { s->SetAlpha(90); },
       [](CastMemberImage* s) { return s->GetAlpha() == 0; }},
      {"alpha", kSplashAlpha, "77", none, [](CastMemberImage* s) { return s->GetAlpha() == 77; }},
      {"priority", kSplashPriority, "9", none,
       [](CastMemberImage* s) { return s->GetPriority() == 9; }},
      {"move", kSplashMoveTo, "30,40,100", none,
       [](CastMemberImage* s) { return s->GetX() == 30 && s->GetY() == 40; }},
      {"move with missing fields", kSplashMoveTo, "50", none,
       [](CastMemberImage* s) { return s->GetX() == 50 && s->GetY() == 0; }},
      {"scale", kSplashScaleTo, "2.0,100", none,
       [](CastMemberImage* s) { return s->GetScaleX() == 2.0f; }},
      // A turn to an angle leaves the member at minus that angle (its sign convention).
      {"turn", kSplashRotateTo, "90,100", none,
       [](CastMemberImage* s) { return s->GetRotation() == -90.0f; }},
      {"turn with no fields", kSplashRotateTo, "",
       [](CastMemberImage* s) { s->RotateTo(45, 0, nullptr); },
       [](CastMemberImage* s) { return s->GetRotation() == 0.0f; }},
      {"loop", kSplashLoop, "50,3", none, [](CastMemberImage* s) { return s->GetLooping(); }},
      {"sequence clamped", kSplashFrameSequence, "0,1,2,9", none,
       [&](CastMemberImage* s) {
         return s->GetLooping() && sequence(s) == std::vector<int>{0, 1, 2, 3};
       }},
      {"negative frames", kSplashFrameSequence, "-4,1", none,
       [&](CastMemberImage* s) {
         return sequence(s) == std::vector<int>{0, 1};
       }},
      {"no sequence", kSplashFrameSequence, "", [](CastMemberImage* s) { s->Loop(50, -1, 0, 0); },
       [](CastMemberImage* s) { return !s->GetLooping(); }},
      {"mirror", kSplashMirror, "h", none,
       [](CastMemberImage* s) { return s->GetImage()->IsMirroredHorizontal(); }},
      {"mirror off", kSplashMirror, "off", [](CastMemberImage* s) { s->MirrorVertical(true); },
       [](CastMemberImage* s) { return !s->GetImage()->IsMirroredVertical(); }},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    auto script = Built();
    CastMemberImage* sprite = Sprite(*script);
    ASSERT_NE(nullptr, sprite) << r.name;
    r.before(sprite);
    script->ProcessSpriteCommand(sprite, r.code, wstr::FromUtf8(r.argument));
    for (int i = 0; i < 20; ++i) Frame(10);
    EXPECT_TRUE(r.holds(sprite)) << r.name;
    script.reset();
    app.reset();
  }
}

TEST_F(SplashAnimation, RotationRunsUntilSpeedAndTimeAreZero) {
  WriteAnimation("seconds=5\nframemillis=100", "");
  auto script = Built();
  CastMemberImage* sprite = Sprite(*script);
  script->ProcessSpriteCommand(sprite, kSplashSpin, u"10,20");
  for (int i = 0; i < 5; ++i) Frame(20);
  EXPECT_NE(0.0f, sprite->GetRotation()) << "a running rotation";
  script->ProcessSpriteCommand(sprite, kSplashSpin, u"0,0");
  Frame(20);
  const float stopped = sprite->GetRotation();
  for (int i = 0; i < 5; ++i) Frame(20);
  EXPECT_EQ(stopped, sprite->GetRotation()) << "speed and time 0 stop it";
}

TEST_F(SplashAnimation, SceneCommands) {
  WriteAnimation("seconds=5\nframemillis=100",
                 "[subtitle]\nfontsize=12\npos=5,50\ncol=255,255,0,255\nwidth=100\njustify=2\n"
                 "font=" + TestFontPath() + "\nfontstyle=0\n");
  auto script = Built();
  Cast* cast = script->GetCast();
  // 95: the background at once; an empty name is the [main] background.
  script->ProcessSpriteCommand(nullptr, kSplashBackground, u"images/other.png");
  Frame();
  EXPECT_TRUE(Shows(200, 100, 50)) << Rgb(Pixel(2, 2));
  EXPECT_EQ(script->GetSplashPageImage(), cast->GetBackground());
  script->ProcessSpriteCommand(nullptr, kSplashBackground, u"");
  Frame();
  EXPECT_TRUE(Shows(10, 20, 30)) << Rgb(Pixel(2, 2));
  // 97: a zoomed copy of the background.
  script->ProcessSpriteCommand(nullptr, kSplashZoomBackground, u"2.0,0,0");
  EXPECT_NE(nullptr, cast->GetZoomedBackground());
  EXPECT_EQ(32, cast->GetZoomedBackground()->w);
  script->ProcessSpriteCommand(nullptr, kSplashZoomBackground, u"1.0");
  EXPECT_EQ(nullptr, cast->GetZoomedBackground()) << "missing fields count as 0";
  // A zoomed background does not outlive its picture: the next page shows.
  script->ProcessSpriteCommand(nullptr, kSplashZoomBackground, u"3.0,0,0");
  script->ProcessSpriteCommand(nullptr, kSplashBackground, u"images/other.png");
  EXPECT_EQ(nullptr, cast->GetZoomedBackground());
  Frame();
  EXPECT_TRUE(Shows(200, 100, 50)) << Rgb(Pixel(2, 2));
  // 96: the subtitle, made once, then its text changes.
  script->ProcessSpriteCommand(nullptr, kSplashSubtitle, u"Hello");
  CastMemberText* subtitle = script->GetSubtitle();
  ASSERT_NE(nullptr, subtitle);
  EXPECT_EQ(u"Hello", subtitle->GetText());
  EXPECT_TRUE(cast->Contains(subtitle));
  script->ProcessSpriteCommand(nullptr, kSplashSubtitle, u"Again");
  EXPECT_EQ(subtitle, script->GetSubtitle());
  EXPECT_EQ(u"Again", subtitle->GetText());
  // Sprite commands without a sprite do nothing.
  for (int code = kSplashShowHide; code <= kSplashSmoothing; ++code)
    script->ProcessSpriteCommand(nullptr, code, u"1,2,3");
  script->DeleteSplashObjects();
  EXPECT_EQ(nullptr, script->GetSubtitle());
  Frame();
  for (CastMember* m : cast->GetCastMembers()) EXPECT_NE(m->GetName(), u"Subtitle");
}

TEST_F(SplashAnimation, WithoutASubtitleFontTheSubtitleCommandDoesNothing) {
  WriteAnimation("seconds=5\nframemillis=100", "");
  auto script = Built();
  EXPECT_EQ(nullptr, script->GetAnimationConfig()->GetSubtitleFont());
  script->ProcessSpriteCommand(nullptr, kSplashSubtitle, u"Hello");
  EXPECT_EQ(nullptr, script->GetSubtitle());
}

TEST_F(SplashAnimation, SoundsAndMusicPlayOnlyWhenTheyLoaded) {
  ASSERT_TRUE(audio);
  soundgen::ToneSpec spec;
  spec.durationMs = 300;
  ASSERT_TRUE(soundgen::WriteTone((program_ / "chime.ogg").string(), spec));
  ASSERT_TRUE(soundgen::WriteTone((program_ / "tune.ogg").string(), spec));
  WriteAnimation("seconds=5\nframemillis=100", "");
  auto script = Built();
  const WString chime = wstr::FromUtf8((program_ / "chime.ogg").string());
  script->ProcessSpriteCommand(nullptr, kSplashSound, chime);
  Sound* first = script->GetSounds().at(chime).get();
  EXPECT_FALSE(Channel::AllStopped()) << "the sound plays";
  script->ProcessSpriteCommand(nullptr, kSplashSound, chime);
  EXPECT_EQ(1u, script->GetSounds().size());
  EXPECT_EQ(first, script->GetSounds().at(chime).get()) << "loaded once";
  Channel::StopAll();
  script->ProcessSpriteCommand(nullptr, kSplashSound, u"no-such.ogg");
  EXPECT_TRUE(Channel::AllStopped()) << "a sound that did not load is not played";

  script->ProcessSpriteCommand(nullptr, kSplashMusic, u"no-such.ogg");
  EXPECT_EQ(nullptr, script->GetAnimationMusic());
  EXPECT_FALSE(Music::IsPlaying());
  script->ProcessSpriteCommand(nullptr, kSplashMusic,
                               wstr::FromUtf8((program_ / "tune.ogg").string()));
  ASSERT_NE(nullptr, script->GetAnimationMusic());
  EXPECT_TRUE(Music::IsPlaying()) << "no time: played at once";
  script->ProcessSpriteCommand(nullptr, kSplashMusic, u"fadeout");
  EXPECT_FALSE(Music::IsPlaying()) << "a fade-out over 0 ms";
}

// The clean-up lets the splash's sounds and music fade before it deletes
// them, but waits (on the script's thread) only while something sounds: a
// silent splash's clean-up, as when the menu is built, takes no time.
TEST_F(SplashAnimation, TheCleanUpWaitsOnlyWhileASoundOrTheMusicStillPlays) {
  ASSERT_TRUE(audio);
  soundgen::ToneSpec spec;
  spec.durationMs = 20000;
  ASSERT_TRUE(soundgen::WriteTone((program_ / "long.ogg").string(), spec));
  const WString tone = wstr::FromUtf8((program_ / "long.ogg").string());
  WriteAnimation("seconds=5\nframemillis=100", "");
  struct Row {
    const char* name;
    int code;  // a sound, the music, or 0: no command
    uint32_t waitMs;
  };
  // The fake clock never lets the fades end: a sound waits its 500 ms
  // bound, the music 1000 ms.
  const Row rows[] = {
      {"silent", 0, 0}, {"a sound", kSplashSound, 500}, {"the music", kSplashMusic, 1000}};
  for (const Row& r : rows) {
    auto script = Built();
    if (r.code != 0) script->ProcessSpriteCommand(nullptr, r.code, tone);
    ASSERT_EQ(r.code == 0, Channel::AllStopped() && !Music::IsPlaying()) << r.name;
    const uint32_t before = ticks::Now();
    script->DeleteSplashObjects();
    EXPECT_EQ(r.waitMs, ticks::Now() - before) << r.name;
    Channel::StopAll();
    Music::Stop();
  }
}

TEST_F(SplashAnimation, BadKeyframesAreSkipped) {
  WriteAnimation("seconds=2\nframemillis=100",
                 "[frame00003]\n11=1\n[frame00002-00007]\n12=1\nimages/other.png=95\n"
                 "[frame00004-00000]\n44=1\n");
  auto script = Start();
  ASSERT_TRUE(RunUntil([&] { return script->Reached(AppStateSplashAnimEnd); }));
  EXPECT_EQ(0u, script->GetKeyframes().count(3)) << "a section name without '-'";
  EXPECT_EQ(44, Sprite(*script)->GetAlpha()) << "the commands after them still run";
  EXPECT_TRUE(Shows(200, 100, 50)) << "a scene command needs no sprite: " << Rgb(Pixel(2, 2));
}

TEST_F(SplashAnimation, EntriesWithoutAPictureAreDroppedAndASheetlessSpriteTakesNoSequence) {
  WriteAnimation("seconds=2\nframemillis=100", "",
                 "num=3\nanim0img=\nanim1img=images/missing.png\nanim1sequence=0,1\n"
                 "anim2img=images/sheet.png\nanim2frames=4\n");
  auto script = Built();
  ASSERT_EQ(2u, script->GetSprites().size()) << "the empty entry is dropped";
  EXPECT_EQ(100, Sprite(*script, 0)->GetID());
  EXPECT_EQ(u"images/missing.png", script->GetAnimationConfig()->entries[0]->image);
  EXPECT_EQ(0, Sprite(*script, 0)->GetFrameSequenceLength()) << "no frames: no sequence";
  EXPECT_EQ(4, Sprite(*script, 1)->GetNumFrames());
}

TEST_F(SplashAnimation, ACrossFadeKeepsItsPictureAndBackgroundsWaitForItsEnd) {
  WriteAnimation("seconds=5\nframemillis=100", "");
  auto script = Built();
  ASSERT_TRUE(RunUntil([&] { return script->Reached(AppStateSplashAnimFrame); }));
  script->ProcessSpriteCommand(nullptr, kSplashCrossFade, u"images/other.png");
  ASSERT_NE(nullptr, script->GetCrossFade());
  Frame();
  Frame();
  EXPECT_TRUE(App().manager->IsTransitionRunning());
  // A background and a second cross-fade wait; the page-image delete of a
  // cleanup keeps the picture the running cross-fade draws.
  script->ProcessSpriteCommand(nullptr, kSplashBackground, u"");
  script->ProcessSpriteCommand(nullptr, kSplashCrossFade, u"images/other.png");
  for (int i = 0; i < 30; ++i) Frame(20);
  EXPECT_TRUE(RunUntil([&] { return script->GetCrossFade() == nullptr; }, 5000));
  EXPECT_TRUE(Shows(200, 100, 50)) << "the waiting commands ran in order: " << Rgb(Pixel(2, 2));
  // A cleanup during a cross-fade.
  script->ProcessSpriteCommand(nullptr, kSplashCrossFade, u"");
  Frame();
  Frame();
  script->DeleteSplashObjects();
  for (int i = 0; i < 80; ++i) Frame(20);
  EXPECT_EQ(nullptr, script->GetCrossFade());
  EXPECT_EQ(nullptr, script->GetCast()->GetBackground());
}

TEST_F(SplashAnimation, ACrossFadeThatHasNotBegunIsCalledOffByANewPage) {
  WriteAnimation("seconds=5\nframemillis=100", "");
  auto script = Built();
  script->ProcessSpriteCommand(nullptr, kSplashCrossFade, u"images/other.png");
  ASSERT_TRUE(App().manager->IsTransitionPending());
  // The page state replaces the splash page image before the fade began.
  script->ResetGlobalAnimationDefaults();
  EXPECT_EQ(nullptr, App().manager->GetScreenTransition());
  for (int i = 0; i < 10; ++i) Frame(20);
  EXPECT_TRUE(Shows(10, 20, 30)) << Rgb(Pixel(2, 2));
}

// The pictures of the background commands and the zoomed copies that follow
// them are made ahead on a thread of their own from the splash's second state
// on: the cross-fade's frame finds its picture made (loaded once, on that
// thread, before the frame) and the zoom's frame its copy, and every frame of
// the animation shows what it shows when both are made at their command, as
// they are without loading threads.
TEST_F(SplashAnimation, SceneCommandsFindTheirPicturesMadeAheadAndTheFramesStayTheSame) {
  // A picture whose every pixel differs, so that a zoom of another picture,
  // factor or place shows.
  std::vector<uint8_t> rgba;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x)
      rgba.insert(rgba.end(), {static_cast<uint8_t>(x * 6), static_cast<uint8_t>(y * 6), 90, 255});
  ASSERT_TRUE(testpng::Write((program_ / "images/pattern.png").string(), 40, 40, rgba, true));
  // 100 ms frames: the cross-fade at frame 3 (200 ms, for 1 s), the zoom at
  // frame 5, while it runs; the clock ends at 900 ms, the animation at 1400 ms.
  WriteAnimation("seconds=1\nframemillis=100",
                 "[frame00003-00000]\ncounted://images/pattern.png=93\n"
                 "[frame00005-00000]\n2.0,6,4=97\n");
  std::atomic<int> frame{0};
  CountedLoader loader(&frame);
  const Uint32 mainThread = SDL_ThreadID();
  struct Run {
    std::vector<std::vector<uint32_t>> screens;
    std::vector<CountedLoader::Load> loads;
    int crossFadeFrame = -1;  // the frame that ran the animation's frame 3
    bool zoomWasReady = false;
    bool zoomMadeAheadShown = false;
  };
  auto play = [&](bool threads) {
    Run run;
    App().threads = threads;
    frame = 0;
    auto script = Start();
    EXPECT_TRUE(RunUntil([&] { return script->Reached(AppStateSplashLoad); }));
    const SplashPictures* made = script->GetScenePictures();
    EXPECT_NE(nullptr, made);
    if (made == nullptr) return run;
    EXPECT_TRUE(realwork::StepUntil([&] { return made->AllMade(); }, [] { SDL_Delay(1); }));
    const WString name = u"counted://images/pattern.png";
    while (!script->Reached(AppStateSplashNextPage) && frame < 400) {
      const int animationFrame = script->GetCurrentFrame();
      const SDL_Surface* ready = made->PeekZoom(name, 2.0f);
      ++frame;
      Frame(10);
      if (animationFrame < 3 && script->GetCurrentFrame() >= 3) run.crossFadeFrame = frame;
      if (animationFrame < 5 && script->GetCurrentFrame() >= 5) {
        run.zoomWasReady = ready != nullptr;
        run.zoomMadeAheadShown =
            ready != nullptr && script->GetCast()->GetZoomedBackground() == ready;
      }
      run.screens.push_back(Screen());
    }
    EXPECT_TRUE(script->Reached(AppStateSplashNextPage));
    run.loads = loader.TakeLoads();
    script.reset();
    app.reset();
    return run;
  };
  const Run ahead = play(true);
  const Run atCommand = play(false);

  ASSERT_EQ(1u, ahead.loads.size()) << "the picture is loaded once";
  EXPECT_NE(mainThread, ahead.loads[0].thread) << "made on a thread of its own";
  EXPECT_LT(ahead.loads[0].frame, ahead.crossFadeFrame)
      << "made before the cross-fade's frame " << ahead.crossFadeFrame;
  EXPECT_TRUE(ahead.zoomWasReady && ahead.zoomMadeAheadShown)
      << "the zoom's frame shows the copy made ahead";
  // Without loading threads the commands make both, as before.
  ASSERT_EQ(1u, atCommand.loads.size());
  EXPECT_EQ(mainThread, atCommand.loads[0].thread);
  EXPECT_EQ(atCommand.crossFadeFrame, atCommand.loads[0].frame) << "loaded in the command's frame";
  EXPECT_FALSE(atCommand.zoomWasReady);

  ASSERT_EQ(atCommand.screens.size(), ahead.screens.size()) << "the same course of frames";
  ASSERT_GT(ahead.screens.size(), 100u);
  // The frames that differ, and the pixels that differ in the first of them.
  size_t framesDiffering = 0, firstFrame = 0, pixelsDiffering = 0;
  for (size_t i = 0; i < ahead.screens.size(); ++i) {
    const std::vector<uint32_t>& a = ahead.screens[i];
    const std::vector<uint32_t>& b = atCommand.screens[i];
    size_t differ = 0;
    for (size_t p = 0; p < a.size(); ++p) differ += a[p] != b[p] ? 1 : 0;
    if (differ == 0) continue;
    if (framesDiffering++ == 0) {
      firstFrame = i + 1;
      pixelsDiffering = differ;
    }
  }
  EXPECT_EQ(0u, framesDiffering) << "from frame " << firstFrame << " (" << pixelsDiffering
                                 << " pixels in it)";
}

// A clean-up while the pictures are made stops their thread, waits for it
// and deletes what was made (the sanitizer build finds a leak).
TEST_F(SplashAnimation, ACleanUpBeforeTheCommandsDeletesWhatWasMadeAhead) {
  WriteAnimation("seconds=2\nframemillis=100",
                 "[frame00009-00000]\nimages/other.png=93\n[frame00011-00000]\n3.0,0,0=97\n");
  App().threads = true;
  auto script = Start();
  ASSERT_TRUE(RunUntil([&] { return script->Reached(AppStateSplashLoad); }));
  ASSERT_NE(nullptr, script->GetScenePictures());
  script->DeleteSplashObjects();
  EXPECT_EQ(nullptr, script->GetScenePictures());
  EXPECT_EQ(nullptr, script->GetCast()->GetZoomedBackground());
}

}  // namespace
