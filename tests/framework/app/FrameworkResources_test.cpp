// Tests of the application object's services: frame rates, random numbers, shadows, pause, cursors, the rich saved game's hook.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>
#include <fstream>
#include <iterator>

#include "framework/appscript/ConfigFileSplash.h"
#include "framework/cast/Cast.h"
#include "framework/cast/CastDoubles.h"
#include "framework/cast/CastMemberCursor.h"
#include "framework/app/Framework.h"
#include "framework/core/SDL_VideoWrapper.h"
#include "framework/media/Canvas.h"
#include "framework/media/Image.h"
#include "support/ConfigFixture.h"
#include "support/PngWriter.h"
#include "framework/core/MersenneTwister.h"
#include "framework/core/Rand15.h"
#include "framework/core/TickSource.h"
#include "framework/app/FrameworkDoubles.h"
#include "support/TestEnv.h"

namespace {

TEST(FrameworkServices, MovingAverageNeedsTwentySamples) {
  Framework app;
  // Samples 10 to 190. Until the twentieth is in, the average reads 0 and is not a partial mean.
  for (int i = 1; i <= 19; ++i) {
    app.SetFPS(i * 10);
    EXPECT_EQ(0, app.GetMovingAverageFPS()) << i;
  }
  EXPECT_EQ(190, app.GetFPS());
  app.SetFPS(200);
  EXPECT_EQ(105, app.GetMovingAverageFPS());  // (10 + ... + 200) / 20
  app.SetFPS(1000);
  // The twenty-first sample pushes out the oldest, 10: 2100 - 10 + 1000 = 3090, and integer
  // division by 20 gives 154.
  EXPECT_EQ((2100 - 10 + 1000) / 20, app.GetMovingAverageFPS());
}

TEST(FrameworkServices, RandIntStaysInItsRange) {
  // A fixed seed repeats the same rand15 sequence in every run, so a failure can be reproduced.
  rand15::Seed(7);
  for (int i = 0; i < 500; ++i) {
    // The bounds are passed high first on purpose: either order must give 2 to 5, both ends
    // included.
    const int v = Framework::RandInt(5, 2);
    ASSERT_GE(v, 2);
    ASSERT_LE(v, 5);
    // With equal bounds the only possible result is that value.
    ASSERT_EQ(3, Framework::RandInt(3, 3));
  }
  // Ranges above 65536 neither overflow nor leave the range.
  int highest = 0;
  for (int i = 0; i < 2000; ++i) {
    const int v = Framework::RandInt(0, 1000000);
    ASSERT_GE(v, 0);
    ASSERT_LE(v, 1000000);
    highest = std::max(highest, v);
  }
  // Shows that the whole range is reached. A bare 15-bit draw would stop at 32767, while 2000 even
  // draws practically cannot all stay at or below 900000.
  EXPECT_GT(highest, 900000);
  for (int i = 0; i < 200; ++i) {
    // The upper bound does not fit a signed int, so the arithmetic has to stay unsigned or wider.
    const unsigned u = Framework::RandInt32(10, 4000000000u);
    ASSERT_GE(u, 10u);
    ASSERT_LE(u, 4000000000u);
    const float f = Framework::RandFloat(2.0f, 1.0f);
    ASSERT_GE(f, 1.0f);
    // The small excess over 2 allows for float rounding at the upper end.
    ASSERT_LE(f, 2.0001f);
  }
}

// The application object seeds the process-wide generator with the tick
// count of its construction: the session id is its first draw, and every
// later draw, RandRange's or RandInt32's, continues the same sequence.
TEST(FrameworkServices, TheGeneratorIsTheProcessWideOneSeededWithTheTickCount) {
  for (uint32_t seed : {1234u, 987654u}) {
    // The fake clock has to be in place before the Framework is built, because the constructor
    // takes its seed from the tick count.
    ScopedFakeTicks clock(seed);
    // A twin generator with the same seed. Each check below takes one draw from both, so an extra
    // draw on either side shifts every later comparison.
    MersenneTwister expected(seed);
    Framework app;
    EXPECT_EQ(MersenneTwister::RangeFromFraction(expected.NextFraction(), 0, 2147483647),
              app.GetSessionId())
        << seed;
    EXPECT_EQ(MersenneTwister::RangeFromFraction(expected.NextFraction(), 1, 6),
              MersenneTwister::RandRange(1, 6))
        << seed;
    const uint64_t r = expected.NextUInt32();
    // The range 10 to 1000 has 991 values, and r is scaled from 32 bits onto them: r = 2147483648
    // gives 495, so 505. The 64-bit r keeps the product from overflowing.
    EXPECT_EQ(static_cast<unsigned>(10 + r * 991 / 4294967296ull), Framework::RandInt32(10, 1000))
        << seed;
  }
  // The generator goes with the application object: nothing draws from it
  // afterwards.
  EXPECT_EQ(nullptr, MersenneTwister::Instance());
}

TEST(FrameworkServices, ToggleDropShadowsRepaintsOnlyOnAChange) {
  // Declared before the application object, so it is destroyed after it and the manager can still
  // log during shutdown.
  std::vector<std::string> log;
  Framework app;
  app.SetMainAnimationManager(new FakeManager("main", &log));
  // A process-wide flag: set to a known start here and put back to true at the end for later
  // tests.
  Application::allowDropShadows = true;
  // Asking for the current value also returns true, so the result does not tell whether anything
  // changed; only the log does.
  EXPECT_TRUE(app.ToggleDropShadows(true));
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(app.ToggleDropShadows(false));
  EXPECT_FALSE(Application::allowDropShadows);
  EXPECT_EQ(std::vector<std::string>({"main.Repaint"}), log);
  Application::allowDropShadows = true;
}

TEST(FrameworkServices, PauseReachesTheMainManager) {
  std::vector<std::string> log;
  Framework app;
  app.SetMainAnimationManager(new FakeManager("main", &log));
  app.PauseGame(false, true);
  app.UnPauseGame(false);
  EXPECT_EQ(std::vector<std::string>({"main.Pause", "main.Unpause"}), log);
}

TEST(FrameworkServices, HooksAndSettingsDefaults) {
  Framework app;
  EXPECT_EQ(u"None", app.GetGameName());
  EXPECT_EQ(16, app.GetNumAudioChannels());
  EXPECT_EQ(800, app.GetAppWidth());
  EXPECT_EQ(600, app.GetAppHeight());
  EXPECT_TRUE(app.IsValidForLoadURI(u"j2k://x"));
  EXPECT_FALSE(app.IsValidForLoadURI(u"images/x.png"));
  // The base object accepts the j2k scheme but produces no surface for it, so callers must cope
  // with null.
  EXPECT_EQ(nullptr, app.LoadURIAsSDLSurface(u"j2k://x"));
  EXPECT_EQ(0, app.LoadMenuResources(true));  // no script
  EXPECT_EQ(0, app.LoadGameResources(true));
  EXPECT_EQ(nullptr, app.GetSWPixelFormat());
  ConfigFile* theme = app.GetThemeConfig();
  EXPECT_NE(nullptr, theme);
  // The second call returns the same object, so the theme settings are made once and kept.
  EXPECT_EQ(theme, app.GetThemeConfig());
}

// --- cursors -------------------------------------------------------------------------

class FrameworkCursors : public ConfigFixture {
 protected:
  void SetUp() override {
    ConfigFixture::SetUp();
    ASSERT_EQ(0, SDL_Init(SDL_INIT_VIDEO));
    // Strips of 10x12 frames: arrow 2 frames, hand 1, wait 4.
    Strip("images/arrow.png", 2);
    Strip("images/hand.png", 1);
    Strip("images/wait.png", 4);
  }
  void TearDown() override {
    // SDL is shut down before the base fixture cleans up, the reverse of the order in SetUp.
    SDL_VideoWrapper::SDL_Quit();
    ConfigFixture::TearDown();
  }
  void Strip(const std::string& rel, int frames) {
    // Each byte is 200, so all frames look alike and only sizes and counts can be told apart. The
    // two-frame arrow is 20x12 pixels, 960 bytes.
    std::vector<uint8_t> rgba(static_cast<size_t>(frames) * 10 * 12 * 4, 200);
    std::filesystem::create_directories((program_ / rel).parent_path());
    // A fatal assertion in a helper leaves only the helper; SetUp would carry on with the next
    // strip.
    ASSERT_TRUE(testpng::Write((program_ / rel).string(), frames * 10, 12, rgba, true));
  }
  // The text lands directly before the next section header, so it must end with a line break.
  void Splash(const std::string& background) {
    WriteProgramFile("cfg/splash.cfg",
                     "[background]\n" + background +
                         "[arrowcursor]\nimg=images/arrow.png\nframes=2\nhotspot=3,4\n"
                         "loopdelay=250\nloopspeed=50\n"
                         "[handcursor]\nimg=images/hand.png\nframes=1\nhotspot=5,0\n"
                         "[waitcursor]\nimg=images/wait.png\nframes=4\n");
  }
  // A fixture member, so it outlives the Cast objects that the test bodies build on it.
  FakeCastManager manager;
};

TEST_F(FrameworkCursors, ArrowHandAndWaitBecomeTheCursorMember) {
  Splash("cursorshadow=2,3\n");
  ConfigFileSplash splash;
  Framework app;
  Cast cast(&manager, nullptr);
  app.CreateCursors(&splash, &cast);
  auto* cursor = dynamic_cast<CastMemberCursor*>(app.GetCursorMember());
  ASSERT_NE(nullptr, cursor);
  EXPECT_EQ(cursor, cast.GetCursorMember());
  EXPECT_EQ(u"cursor", cursor->GetName());
  EXPECT_EQ(-99, cursor->GetPriority());
  // The arrow is the kind shown at first: its strip has 2 frames, and 20 pixels over 2 frames give
  // the width of 10.
  EXPECT_EQ(2, cursor->GetNumFrames());
  EXPECT_EQ(10, cursor->GetW());
  // The origin is the arrow's hotspot=3,4 from the file.
  EXPECT_EQ(3, cursor->GetOrigin().x);
  EXPECT_EQ(4, cursor->GetOrigin().y);
  // The frames loop every 32 ms with the arrow's pause between loops.
  EXPECT_TRUE(cursor->GetLooping());
  // This value is not the file's: the arrow section says loopspeed=50.
  EXPECT_EQ(32, cursor->GetLoopSpeed());
  // Colour-keyed cursors get the shadow at the configured offset.
  EXPECT_EQ(2, cursor->GetShadowPos().x);
  EXPECT_EQ(3, cursor->GetShadowPos().y);
  // Changing the kind swaps the picture strip and the hotspot of the same member, so the pointer
  // held above stays valid.
  cursor->SetCursor(CastMemberCursor::kWait);
  EXPECT_EQ(4, cursor->GetNumFrames());
  cursor->SetCursor(CastMemberCursor::kHand);
  EXPECT_EQ(5, cursor->GetOrigin().x);
  // Every kind keeps the key colour through its frame loop.
  for (int kind : {CastMemberCursor::kHand, CastMemberCursor::kWait, CastMemberCursor::kArrow}) {
    cursor->SetCursor(kind);
    // Sixteen steps of 20 ms cover 300 ms, more than the 4 * 32 = 128 ms that the longest strip
    // needs for one loop.
    for (uint32_t t = 100; t <= 400; t += 20) cast.Animate(t, false, 60);
    SDL_Surface* shown = cursor->GetImage()->GetCanvas()->GetSurface();
    ASSERT_NE(nullptr, shown) << "kind " << kind;
    EXPECT_TRUE(shown->flags & SDL_SRCCOLORKEY) << "kind " << kind;
  }

  // A second call replaces the first cursor.
  app.CreateCursors(&splash, &cast);
  EXPECT_NE(nullptr, app.GetCursorMember());
  EXPECT_EQ(app.GetCursorMember(), cast.GetCursorMember());
  // Clears the cursor in the application and in the cast while both are alive. The cast is
  // declared later and is destroyed first.
  app.SetCursorMember(nullptr);
  EXPECT_EQ(nullptr, cast.GetCursorMember());
}

TEST_F(FrameworkCursors, PerPixelCursorsHaveNoShadow) {
  Splash("cursorsuseperpixelalpha=1\n");
  ConfigFileSplash splash;
  Framework app;
  Cast cast(&manager, nullptr);
  app.CreateCursors(&splash, &cast);
  ASSERT_NE(nullptr, app.GetCursorMember());
  EXPECT_EQ(0, app.GetCursorMember()->GetShadowPos().x);
  EXPECT_EQ(0, app.GetCursorMember()->GetShadowPos().y);
  app.SetCursorMember(nullptr);
}

TEST_F(FrameworkCursors, MissingPicturesOrArgumentsMakeNoCrash) {
  WriteProgramFile("cfg/splash.cfg", "[arrowcursor]\nimg=images/none.png\nframes=3\n");
  ConfigFileSplash splash;
  Framework app;
  Cast cast(&manager, nullptr);
  // With either argument null the call does nothing, and no cursor member appears.
  app.CreateCursors(nullptr, &cast);
  app.CreateCursors(&splash, nullptr);
  EXPECT_EQ(nullptr, app.GetCursorMember());
  app.CreateCursors(&splash, &cast);
  ASSERT_NE(nullptr, app.GetCursorMember());
  // A picture that cannot be loaded still yields a member, but one of width 0.
  EXPECT_EQ(0, app.GetCursorMember()->GetW());
  // Moving and animating the member without a picture has to work too, since a running game would
  // do both.
  app.GetCursorMember()->Move(40, 40, false);
  cast.Animate(100, false, 60);
  app.SetCursorMember(nullptr);
}

// --- rich saved games ---------------------------------------------------------------

uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
  // Reads four bytes, lowest first: 05 00 00 00 gives 5. The top byte is widened to unsigned
  // before the shift so that it cannot run into an int's sign bit.
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

class AppDataGame : public Framework {
 public:
  WString GetGameName() override { return u"Demo"; }
  void WriteRichSavedGameAppData(void* buffer) override {
    // The untyped buffer is a byte vector. An override has to append to it and must cast to
    // exactly this type.
    auto* bytes = static_cast<std::vector<uint8_t>*>(buffer);
    bytes->insert(bytes->end(), {'A', 'P', 'P'});
  }
};

TEST(FrameworkRichSavedGame, WritesHeaderAppDataAndThumbnail) {
  AppDataGame app;
  const std::filesystem::path thumb = TestHome() / "thumb.bin";
  { std::ofstream(thumb, std::ios::binary) << "THUMB"; }
  // The inner block above has closed its stream, so all five thumbnail bytes are on disk before
  // they are read here.
  ASSERT_EQ(1, app.WriteRichSavedGame(u"slot1", u"sav", u"Demo", 8235, u"",
                                      wstr::FromUtf8(thumb.string())));
  WString folder;
  ASSERT_EQ(1, app.GetSavedGamesPath(&folder, u"Demo"));
  EXPECT_EQ(wstr::FromUtf8((TestHome() / "Saved Games" / "Tarvel" / "Demo").string()), folder);
  std::ifstream in(wstr::ToUtf8(folder) + "/slot1.sav", std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A header of 8232 bytes, then 3 bytes "APP" from the hook and 5 bytes "THUMB": 8240 in all.
  ASSERT_EQ(8232u + 3 + 5, bytes.size());
  // Offset 20 holds the thumbnail's size, 5 for "THUMB".
  EXPECT_EQ(5u, U32(bytes, 20));
  EXPECT_EQ('D', bytes[40]);
  // The hook's data comes first and the thumbnail follows without padding.
  EXPECT_EQ("APPTHUMB", std::string(bytes.begin() + 8232, bytes.end()));
  // A missing thumbnail: size 0, still written.
  EXPECT_EQ(1, app.WriteRichSavedGame(u"slot2", u"sav", u"Demo", 0, u"", u"no/such/file"));
}

// A game whose video could not start (no display to reach) still sets its
// title and icon on the way to its error exit: nothing touches a window
// that was never made.
TEST(FrameworkServices, TheTitleAndIconWaitForAWindowThatNeverCame) {
  const char* old = getenv("SDL_VIDEODRIVER");
  // Copied at once, because the pointer from getenv may no longer be valid after setenv.
  const std::string saved = old ? old : "";
  // Must precede the Framework, since SDL reads the variable when video starts.
  setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
  const std::filesystem::path icon = TestHome() / "icon.png";
  ASSERT_TRUE(testpng::Write(icon.string(), 4, 4, std::vector<uint8_t>(4 * 4 * 4, 200), true));
  {
    Framework app;
    // Without this check the test would prove nothing on a run where video did start.
    ASSERT_EQ(0u, SDL_WasInit(SDL_INIT_VIDEO)) << "the video did not start";
    // The icon file is real, so the call cannot end early for lack of one. Returning normally is
    // the whole expectation.
    app.SetTitle(u"Game", wstr::FromUtf8(icon.string()));
  }
  setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
}

}  // namespace
