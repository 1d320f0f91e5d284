// Start-up, frames and shutdown of the demo game on the assembled game folder; its scene and the input it takes.
#include "demo/DemoGame.h"

#include <gtest/gtest.h>

#include <vector>

#include "framework/media/ConfigResources.h"
#include "framework/cast/AnimationManager.h"
#include "framework/cast/AnimationManagerBinding.h"
#include "framework/cast/Cast.h"
#include "framework/cast/CastMemberCursor.h"
#include "framework/cast/CastMemberAnimationManager.h"
#include "framework/cast/CastMemberButton.h"
#include "framework/cast/CastMemberImage.h"
#include "framework/cast/CastMemberText.h"
#include "framework/cast/CastMemberTextImage.h"
#include "framework/cast/CastMemberTooltip.h"
#include "framework/core/ConfigFile.h"
#include "framework/core/ConfigFileVendor.h"
#include "framework/core/File.h"
#include "framework/core/TickSource.h"
#include "framework/media/Font.h"
#include "framework/media/Sound.h"

namespace {

int passes = 0;
int quitAfter = 0;
// Empty passes, then the window's close (SDL's quit event).
int CloseAfterPasses(SDL_Event* event) {
  static bool gave = false;
  if (gave) {
    gave = false;
    return 0;
  }
  if (++passes < quitAfter) return 0;
  SDL_memset(event, 0, sizeof *event);
  event->type = SDL_QUIT;
  gave = true;
  return 1;
}

bool HasPicture(CastMember* m) {
  auto* image = dynamic_cast<CastMemberImage*>(m);
  return image != nullptr && image->GetImage() != nullptr;
}

class DemoGameRun : public DemoGame {
 public:
  bool backgroundSet = false;
  bool defaultCastIsMain = false;
  size_t imageMembers = 0;
  size_t textMembers = 0;
  Uint32 centre = 0;
  void DoIt() override {
    DemoGame::DoIt();
    auto* binding = dynamic_cast<AnimationManagerBinding*>(GetMainAnimationManager());
    if (binding == nullptr) return;
    Cast* cast = binding->GetManager()->GetCast();
    backgroundSet = cast != nullptr && cast->GetBackground() != nullptr;
    defaultCastIsMain = cast != nullptr && Framework::MainCast() == cast;
    imageMembers = textMembers = 0;
    if (cast != nullptr) {
      for (CastMember* m : cast->GetCastMembers()) {
        // The scripts were read: each sprite shows its "Image" picture.
        if (m->GetClassMemberType() == kMemberImage && HasPicture(m)) ++imageMembers;
        if (m->GetClassMemberType() == kMemberText) ++textMembers;
      }
    }
    SDL_Surface* screen = SDL_GetVideoSurface();
    if (screen != nullptr && screen->format->BytesPerPixel == 4) {
      SDL_LockSurface(screen);
      centre = static_cast<Uint32*>(screen->pixels)[(screen->h / 2) * (screen->pitch / 4) +
                                                    screen->w / 2];
      SDL_UnlockSurface(screen);
    }
  }
};

// After a run: the main cast is gone, the exit checks find nothing, and the
// event sources and program folder are back to normal for the next test.
void ExpectCleanShutdown() {
  EXPECT_EQ(nullptr, Framework::MainCast());
  Framework::SetWindowEventSource(nullptr);
  Application::SetEventSource(nullptr);
  testing::internal::CaptureStderr();
  Framework::ExitChecks();
  EXPECT_EQ("", testing::internal::GetCapturedStderr());
  File::SetProgramFolder(u"");
}

TEST(DemoGame, StartsOnTheGameFolderRunsFramesAndClosesWithZero) {
  ScopedFakeTicks ticks;
  File::SetProgramFolder(wstr::FromUtf8(FW_GAME_DIR));
  ConfigFile::TurnEncryption(true);
  passes = 0;
  quitAfter = 6;
  Framework::SetWindowEventSource(&CloseAfterPasses);
  {
    DemoGameRun app;
    EXPECT_EQ(u"Demo Distributor", app.GetVendorConfig()->name);
    EXPECT_EQ(0, Application::Execute(0, nullptr));
    EXPECT_EQ(5u, app.GetFrames());
    ASSERT_NE(nullptr, app.GetMainAnimationManager());
    EXPECT_EQ(u"fonts/DejaVuSans.ttf", app.GetDefaultFontName());
    EXPECT_EQ(12, app.GetDefaultSmallFontSize());
    for (int i = 1; i <= Framework::kFontCount; ++i) {
      ASSERT_NE(nullptr, app.GetFrameworkFont(i));
      EXPECT_NE(nullptr, app.GetFrameworkFont(i)->GetFont()) << i;
    }
    EXPECT_NE(nullptr, configresources::GetRegisteredFont(u"titlefont"));
    EXPECT_TRUE(app.backgroundSet);
    EXPECT_TRUE(app.defaultCastIsMain) << "members put into no cast join the main cast";
    EXPECT_EQ(2u, app.textMembers) << "the title and the button's label";
    EXPECT_EQ(4u, app.imageMembers) << "the scripted sparkle and three twinkles";
    // The sky of the generated background at the centre of the screen.
    EXPECT_NE(0u, app.centre & 0xFFFFFFu) << "the background reached the screen";
    EXPECT_FALSE(app.IsFlashAvailable());
  }
  ExpectCleanShutdown();
}

// --- the scene and its input ----------------------------------------------------------

// Scripted window events: each entry is delivered in its pass (a pass ends
// when the source reports no more events).
struct ScriptedEvent {
  int pass;
  SDL_Event event;
};
std::vector<ScriptedEvent> script;
size_t nextEvent = 0;
int scriptPass = 0;
int ScriptedEvents(SDL_Event* event) {
  if (nextEvent < script.size() && script[nextEvent].pass <= scriptPass) {
    *event = script[nextEvent++].event;
    return 1;
  }
  ++scriptPass;
  return 0;
}
SDL_Event Mouse(Uint8 type, int x, int y) {
  SDL_Event e;
  SDL_memset(&e, 0, sizeof e);
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = static_cast<Uint16>(x);
    e.motion.y = static_cast<Uint16>(y);
  } else {
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = static_cast<Uint16>(x);
    e.button.y = static_cast<Uint16>(y);
  }
  return e;
}
void ClickAt(int pass, int x, int y) {
  script.push_back({pass, Mouse(SDL_MOUSEMOTION, x, y)});
  script.push_back({pass, Mouse(SDL_MOUSEBUTTONDOWN, x, y)});
  script.push_back({pass, Mouse(SDL_MOUSEBUTTONUP, x, y)});
}

size_t CountOf(Cast* cast, int type, bool withPicture = false) {
  size_t n = 0;
  if (cast == nullptr) return n;
  for (CastMember* m : cast->GetCastMembers()) {
    if (m->GetClassMemberType() == type && (!withPicture || HasPicture(m))) ++n;
  }
  return n;
}

// What the player sees after each frame.
struct Snapshot {
  size_t sparkles = 0;
  size_t tooltips = 0;
  WString buttonLabel;
  WString panelLabel;
  int cursorKind = 0;
  int buttonFrame = -1;
  bool buttonOver = false;
  Uint32 panelFrame = 0, panelInside = 0;  // screen pixels of the panel
};

Uint32 ScreenPixel(int x, int y) {
  SDL_Surface* screen = SDL_GetVideoSurface();
  if (screen == nullptr || screen->format->BytesPerPixel != 4) return 0;
  SDL_LockSurface(screen);
  const Uint32 v = static_cast<Uint32*>(screen->pixels)[y * (screen->pitch / 4) + x];
  SDL_UnlockSurface(screen);
  Uint8 r, g, b;
  SDL_GetRGB(v, screen->format, &r, &g, &b);
  return (static_cast<Uint32>(r) << 16) | (static_cast<Uint32>(g) << 8) | b;
}

class DemoSceneRun : public DemoGame {
 public:
  explicit DemoSceneRun(ScopedFakeTicks* ticks) : ticks_(ticks) {}
  std::vector<Snapshot> frames;
  size_t hoverFrame = 0;
  void DoIt() override {
    DemoGame::DoIt();
    Cast* cast = Framework::MainCast();
    Snapshot s;
    s.sparkles = CountOf(cast, kMemberImage, true);
    s.tooltips = CountOf(cast, kMemberTooltip);
    if (GetButtonLabel() != nullptr) s.buttonLabel = GetButtonLabel()->GetText();
    if (GetPanelLabel() != nullptr) s.panelLabel = GetPanelLabel()->GetText();
    if (auto* cursor = dynamic_cast<CastMemberCursor*>(GetCursorMember()))
      s.cursorKind = cursor->GetCursor();
    if (GetSparklesButton() != nullptr) {
      s.buttonFrame = GetSparklesButton()->GetFrame();
      s.buttonOver = GetSparklesButton()->GetMouseOver();
    }
    s.panelFrame = ScreenPixel(541, 421);
    s.panelInside = ScreenPixel(600, 450);
    frames.push_back(s);
    // The pointer rests on the button long enough for its tooltip.
    ticks_->Advance(frames.size() == hoverFrame ? 1100 : 20);
  }

 private:
  ScopedFakeTicks* ticks_;
};

TEST(DemoGame, BuildsTheSceneAndItsButtonsAct) {
  ScopedFakeTicks ticks;
  File::SetProgramFolder(wstr::FromUtf8(FW_GAME_DIR));
  ConfigFile::TurnEncryption(true);
  // The layout of "cfg/scene.cfg": the button at (120, 500), 160 x 44; the
  // panel at (540, 420), its click counter 136 pixels down, centred.
  const int buttonX = 200, buttonY = 522, panelX = 660, panelY = 562;
  script.clear();
  nextEvent = 0;
  scriptPass = 0;
  ClickAt(5, panelX, panelY);    // frame 6: into the sub-scene
  ClickAt(6, buttonX, buttonY);  // frame 7: sparkles off
  script.push_back({7, Mouse(SDL_MOUSEMOTION, buttonX + 2, buttonY)});
  ClickAt(10, buttonX, buttonY);  // frame 11: sparkles on again
  SDL_Event quit;
  SDL_memset(&quit, 0, sizeof quit);
  quit.type = SDL_QUIT;
  script.push_back({12, quit});
  Framework::SetWindowEventSource(&ScriptedEvents);
  {
    DemoSceneRun app(&ticks);
    app.hoverFrame = 8;
    ASSERT_EQ(0, Application::Execute(0, nullptr));
    Cast* cast = Framework::MainCast();
    ASSERT_NE(nullptr, cast);

    // The title in the registered title font across the screen, centred.
    CastMemberText* title = app.GetTitle();
    ASSERT_NE(nullptr, title);
    EXPECT_EQ(configresources::GetRegisteredFont(u"titlefont"), title->GetFont());
    EXPECT_EQ(u"Framework Demo", title->GetText());
    EXPECT_EQ(802, title->GetW()) << "the screen's width and the shadow";
    EXPECT_GT(title->GetTextW(), 100) << "the whole title is drawn, not a mark";
    EXPECT_EQ(2, title->GetJustification());
    EXPECT_GT(title->JustifyOffset(), 0);

    // One of each kind in the main cast; the caption wraps at its width.
    EXPECT_EQ(1u, CountOf(cast, kMemberButton));
    EXPECT_EQ(2u, CountOf(cast, kMemberTextImage)) << "the caption and the scripted hint";
    EXPECT_EQ(1u, CountOf(cast, kMemberAnimationManager));
    ASSERT_NE(nullptr, app.GetCaption());
    EXPECT_EQ(460, app.GetCaption()->GetW());
    EXPECT_GE(app.GetCaption()->GetLines().size(), 2u);
    ASSERT_NE(nullptr, app.GetSparklesButton());
    EXPECT_TRUE(HasPicture(app.GetSparklesButton()));
    EXPECT_EQ(160, app.GetSparklesButton()->GetW()) << "one of the sheet's four looks";
    EXPECT_NE(nullptr, Sound::GetSound(u"click")) << "the button's click sound is registered";

    // The hint's script gave it a font and its first state's text, colour
    // and spacing (the second state comes after 1.5 s; the run takes 1.3 s).
    CastMemberTextImage* hint = app.GetHint();
    ASSERT_NE(nullptr, hint);
    EXPECT_EQ(cast, hint->GetCast());
    EXPECT_NE(nullptr, hint->GetFont());
    EXPECT_EQ(u"Try the button", hint->GetText());
    EXPECT_EQ(236, hint->GetColor().GetG());
    EXPECT_EQ(1, hint->GetSpacing());

    // The panel's own cast holds its scripted orb and its click counter.
    ASSERT_NE(nullptr, app.GetPanel());
    ASSERT_NE(nullptr, app.GetPanel()->GetSecondaryAnim());
    Cast* inner = app.GetPanel()->GetSecondaryAnim()->GetCast();
    EXPECT_EQ(1u, CountOf(inner, kMemberImage, true));
    EXPECT_EQ(1u, CountOf(inner, kMemberText));
    EXPECT_EQ(1, app.GetPanelClicks());

    // The cursors of "cfg/splash.cfg": a software cursor in the main cast.
    auto* cursor = dynamic_cast<CastMemberCursor*>(app.GetCursorMember());
    ASSERT_NE(nullptr, cursor);
    EXPECT_EQ(cursor, cast->GetCursorMember());
    EXPECT_EQ(32, cursor->GetW());
    EXPECT_EQ(buttonX, cursor->GetX() + cursor->GetOrigin().x)
        << "the hot spot followed the mouse to the last click";
    EXPECT_EQ(buttonY, cursor->GetY() + cursor->GetOrigin().y);

    // Frame by frame: the panel click, the sparkles off, the tooltip, the sparkles back.
    struct Want {
      size_t frame;
      size_t sparkles;
      size_t tooltips;
      const char16_t* buttonLabel;
      const char16_t* panelLabel;
      int cursorKind;  // the hand once the pointer rests on the button
    } const wants[] = {
        {5, 4, 0, u"Hide sparkles", u"Click me: 0", CastMemberCursor::kArrow},
        {6, 4, 0, u"Hide sparkles", u"Click me: 1", CastMemberCursor::kArrow},
        {7, 0, 0, u"Show sparkles", u"Click me: 1", CastMemberCursor::kHand},
        {9, 0, 1, u"Show sparkles", u"Click me: 1", CastMemberCursor::kHand},
        {11, 4, 1, u"Hide sparkles", u"Click me: 1", CastMemberCursor::kHand},
    };
    ASSERT_GE(app.frames.size(), 11u);
    for (const Want& w : wants) {
      const Snapshot& s = app.frames[w.frame - 1];
      EXPECT_EQ(w.sparkles, s.sparkles) << "frame " << w.frame;
      EXPECT_EQ(w.tooltips, s.tooltips) << "frame " << w.frame;
      EXPECT_EQ(WString(w.buttonLabel), s.buttonLabel) << "frame " << w.frame;
      EXPECT_EQ(WString(w.panelLabel), s.panelLabel) << "frame " << w.frame;
      EXPECT_EQ(w.cursorKind, s.cursorKind) << "frame " << w.frame;
    }
    // The tooltip's text came from its configuration file.
    for (CastMember* m : cast->GetCastMembers()) {
      if (auto* tip = dynamic_cast<CastMemberTooltip*>(m)) {
        EXPECT_EQ(2, tip->GetTextLinesCount());
        EXPECT_EQ(u"Hides or shows the drifting sparkles", tip->GetTextLine(0));
      }
    }
  }
  ExpectCleanShutdown();
}

// The button is lit under the whole of its face: its label lets the pointer
// through, so resting on the label lights the button and brings its own
// tooltip. The panel counts a click anywhere inside it, not only on its
// text, and shows its dark frame (the same picture on every SDL 1.2).
TEST(DemoGame, TheButtonLightsUnderItsLabelAndThePanelTakesClicksEverywhere) {
  ScopedFakeTicks ticks;
  File::SetProgramFolder(wstr::FromUtf8(FW_GAME_DIR));
  ConfigFile::TurnEncryption(true);
  // The middle of the button, where its label lies; a place of the panel
  // away from its counter and its orb's path.
  const int labelX = 200, labelY = 522, panelX = 560, panelY = 440;
  script.clear();
  nextEvent = 0;
  scriptPass = 0;
  script.push_back({5, Mouse(SDL_MOUSEMOTION, labelX, labelY)});
  ClickAt(9, panelX, panelY);
  ClickAt(10, panelX + 150, panelY + 20);
  SDL_Event quit;
  SDL_memset(&quit, 0, sizeof quit);
  quit.type = SDL_QUIT;
  script.push_back({12, quit});
  Framework::SetWindowEventSource(&ScriptedEvents);
  {
    DemoSceneRun app(&ticks);
    app.hoverFrame = 7;
    ASSERT_EQ(0, Application::Execute(0, nullptr));
    ASSERT_GE(app.frames.size(), 11u);
    const Snapshot& lit = app.frames[6];
    EXPECT_EQ(CastMemberButton::kFrameOver, lit.buttonFrame) << "lit under its label";
    EXPECT_TRUE(lit.buttonOver);
    const Snapshot& tip = app.frames[8];
    EXPECT_EQ(1u, tip.tooltips) << "the button's tooltip, brought by resting on the label";
    EXPECT_EQ(2, app.GetPanelClicks()) << "two clicks away from the counter's text";
    EXPECT_EQ(WString(u"Click me: 2"), app.frames.back().panelLabel);
    EXPECT_EQ(0u, app.frames.back().panelFrame) << "the panel's dark frame is shown";
    EXPECT_NE(0u, app.frames.back().panelInside);
    EXPECT_NE(app.frames.back().panelFrame, app.frames.back().panelInside);
    for (CastMember* m : Framework::MainCast()->GetCastMembers()) {
      if (auto* tooltip = dynamic_cast<CastMemberTooltip*>(m)) {
        EXPECT_EQ(u"Hides or shows the drifting sparkles", tooltip->GetTextLine(0));
      }
    }
  }
  ExpectCleanShutdown();
}

}  // namespace
