// Start-up, frames and shutdown of the demo game on the assembled game folder; its scene and the input it takes.
#include "demo/DemoGame.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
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
#include "framework/dialogs/CastMemberDialog.h"
#include "framework/dialogs/CastMemberDialogResizable.h"
#include "framework/dialogs/DialogItem.h"
#include "framework/media/Canvas.h"
#include "framework/media/Font.h"
#include "framework/media/Image.h"
#include "framework/media/Sound.h"
#include "support/TestMouse.h"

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
    EXPECT_EQ(4u, app.textMembers) << "the title, the two buttons' labels and the greeting";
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
// A click with no frame in it: a move, a press and a release of the left
// button, one after the other.
constexpr testmouse::Clicking kAtOnce =
    testmouse::Clicking().MovingFirst().HeldFor(0).ThenFrames(0);
// The mouse whose events are delivered in the pass.
testmouse::Mouse InPass(int pass) {
  const auto deliver = [pass](const SDL_Event& e) { script.push_back({pass, e}); };
  return testmouse::Mouse(testmouse::SdlEvents(deliver));
}
void ClickAt(int pass, int x, int y) { InPass(pass).Click(x, y, kAtOnce); }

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
  InPass(7).MoveTo(buttonX + 2, buttonY);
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
    EXPECT_EQ(2u, CountOf(cast, kMemberButton)) << "the sparkles and the sign-in buttons";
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

// --- the sign-in dialog, played through SDL's own event queue ------------------------------

void PushClick(testmouse::Point at) { testmouse::Mouse(testmouse::SdlQueue()).Click(at, kAtOnce); }
void PushKey(SDLKey key, unsigned short unicode, int mod = KMOD_NONE) {
  for (Uint8 type : {SDL_KEYDOWN, SDL_KEYUP}) {
    SDL_Event e;
    SDL_memset(&e, 0, sizeof e);
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    e.key.keysym.mod = static_cast<SDLMod>(mod);
    e.key.keysym.unicode = type == SDL_KEYDOWN ? unicode : 0;
    ASSERT_EQ(0, SDL_PushEvent(&e));
  }
}
void PushText(const std::string& text) {
  for (char c : text) {
    const bool upper = c >= 'A' && c <= 'Z';
    const SDLKey key = static_cast<SDLKey>(upper ? c - 'A' + 'a' : c);
    PushKey(key, static_cast<unsigned short>(c), upper ? KMOD_LSHIFT : KMOD_NONE);
  }
}
void PushClickOn(CastMember* member) {
  if (member != nullptr) PushClick(testmouse::Centre(*member));
}
// At the centre of where the item is drawn.
void PushClickOn(DialogItem* item) {
  if (item != nullptr) PushClick(testmouse::ItemCentre(item));
}

// What the player sees of the dialog after each frame.
struct SignInFrame {
  bool up = false;
  WString typed;
  WString greeting;
  size_t dialogs = 0;
};

class SignInRun : public DemoGame {
 public:
  explicit SignInRun(ScopedFakeTicks* ticks) : ticks_(ticks) {}
  // Actions of the player, each run after the frame of its number.
  std::vector<std::pair<size_t, std::function<void()>>> plan;
  std::vector<SignInFrame> frames;
  void DoIt() override {
    DemoGame::DoIt();
    SignInFrame f;
    // Up: in its slot and not closing (a closing dialog fades out in its slot).
    f.up = GetSignInDialog() != nullptr && GetSignInDialog()->IsAttached() &&
           !GetSignInDialog()->IsDetaching();
    if (GetNameInput() != nullptr) f.typed = GetNameInput()->GetText();
    if (GetGreeting() != nullptr) f.greeting = GetGreeting()->GetText();
    f.dialogs = CountOf(Framework::MainCast(), kMemberDialog);
    frames.push_back(f);
    for (auto& step : plan) {
      if (step.first == frames.size()) step.second();
    }
    ticks_->Advance(20);
  }
  DialogItem* Item(int id) {
    return GetSignInDialog() != nullptr ? GetSignInDialog()->GetItemByID(id) : nullptr;
  }

 private:
  ScopedFakeTicks* ticks_;
};

TEST(DemoGame, TheSignInDialogOpensTakesTypingAndClosesWithEnterEscAndItsButtons) {
  ScopedFakeTicks ticks;
  File::SetProgramFolder(wstr::FromUtf8(FW_GAME_DIR));
  ConfigFile::TurnEncryption(true);
  Framework::SetWindowEventSource(nullptr);  // SDL's queue on the dummy driver
  {
    SignInRun app(&ticks);
    auto& plan = app.plan;
    // Frame 5: the Sign in button; the press guard of the attach lasts 350 ms.
    plan.push_back({5, [&] { PushClickOn(app.GetSignInButton()); }});
    plan.push_back({30, [&] { PushText("Ann"); }});
    plan.push_back({31, [&] { PushKey(SDLK_RETURN, 13); }});
    // Frame 50: F2 opens it again with the name; the box is unticked and Esc cancels.
    plan.push_back({50, [&] { PushKey(SDLK_F2, 0); }});
    plan.push_back({75, [&] {
                      PushKey(SDLK_BACKSPACE, 8);
                      PushText("Bo");
                      PushClickOn(app.Item(DemoGame::kSoundsBox));
                    }});
    plan.push_back({77, [&] { PushKey(SDLK_ESCAPE, 27); }});
    // Frame 100: once more, closed by the mouse on OK.
    plan.push_back({100, [&] { PushClickOn(app.GetSignInButton()); }});
    plan.push_back({125, [&] {
                      PushKey(SDLK_BACKSPACE, 8);
                      PushKey(SDLK_BACKSPACE, 8);
                      PushKey(SDLK_BACKSPACE, 8);
                      PushText("Cy");
                      PushClickOn(app.Item(DemoGame::kSoundsBox));
                    }});
    plan.push_back({127, [&] {
                      if (app.GetSignInDialog()) PushClickOn(app.GetSignInDialog()->GetOKButton());
                    }});
    plan.push_back({150, [] {
                      SDL_Event quit;
                      SDL_memset(&quit, 0, sizeof quit);
                      quit.type = SDL_QUIT;
                      SDL_PushEvent(&quit);
                    }});
    ASSERT_EQ(0, Application::Execute(0, nullptr));
    ASSERT_GE(app.frames.size(), 150u);

    const WString nobody = u"Nobody has signed in. Press F2 or Sign in.";
    struct Want {
      size_t frame;
      bool up;
      const char16_t* typed;  // null: no input to read
      const char16_t* greeting;
      size_t dialogs;
    } const wants[] = {
        {5, false, nullptr, nobody.c_str(), 0},
        {7, true, u"", nobody.c_str(), 1},
        {31, true, u"Ann", nobody.c_str(), 1},
        {32, false, u"Ann", u"Hello, Ann!", 1},  // fading out
        {45, false, nullptr, u"Hello, Ann!", 0},  // released
        {52, true, u"Ann", u"Hello, Ann!", 1},
        {76, true, u"AnBo", u"Hello, Ann!", 1},
        {78, false, u"AnBo", u"Hello, Ann!", 1},
        {95, false, nullptr, u"Hello, Ann!", 0},
        {126, true, u"Cy", u"Hello, Ann!", 1},
        {128, false, u"Cy", u"Hello, Cy! The sounds are off.", 1},
        {145, false, nullptr, u"Hello, Cy! The sounds are off.", 0},
    };
    for (const Want& w : wants) {
      const SignInFrame& f = app.frames[w.frame - 1];
      EXPECT_EQ(w.up, f.up) << "frame " << w.frame;
      if (w.typed != nullptr) {
        EXPECT_EQ(WString(w.typed), f.typed) << "frame " << w.frame;
      }
      EXPECT_EQ(WString(w.greeting), f.greeting) << "frame " << w.frame;
      EXPECT_EQ(w.dialogs, f.dialogs) << "frame " << w.frame;
    }
    EXPECT_EQ(u"Cy", app.GetPlayerName());
    EXPECT_FALSE(app.GetSoundsWanted());
    EXPECT_EQ(nullptr, app.GetSignInDialog());
  }
  ExpectCleanShutdown();
}


// --- the form dialog of "cfg/ddemo.cfg" ---------------------------------------------------

// The screen's colour at a point, as "r,g,b".
std::string ScreenRgb(int x, int y) {
  SDL_Surface* screen = SDL_GetVideoSurface();
  if (screen == nullptr || x < 0 || y < 0 || x >= screen->w || y >= screen->h) return "off";
  SDL_LockSurface(screen);
  Uint32 pixel = 0;
  const Uint8* row = static_cast<const Uint8*>(screen->pixels) + y * screen->pitch;
  SDL_memcpy(&pixel, row + x * screen->format->BytesPerPixel, screen->format->BytesPerPixel);
  SDL_UnlockSurface(screen);
  Uint8 r, g, b;
  SDL_GetRGB(pixel, screen->format, &r, &g, &b);
  return std::to_string(r) + "," + std::to_string(g) + "," + std::to_string(b);
}
std::string Rgb(const Color& c) {
  return std::to_string(c.GetR()) + "," + std::to_string(c.GetG()) + "," + std::to_string(c.GetB());
}
// Within 2 of each other in every channel: an opaque pixel blended by
// SDL's alpha blit may come out one step off.
bool Near(const Color& want, const std::string& got) {
  int r = 0, g = 0, b = 0;
  if (std::sscanf(got.c_str(), "%d,%d,%d", &r, &g, &b) != 3) return false;
  return std::abs(r - want.GetR()) <= 2 && std::abs(g - want.GetG()) <= 2 &&
         std::abs(b - want.GetB()) <= 2;
}
// How many pixels of the screen rectangle have the colour.
int CountOnScreen(int x0, int y0, int w, int h, const std::string& rgb) {
  int n = 0;
  for (int y = y0; y < y0 + h; ++y) {
    for (int x = x0; x < x0 + w; ++x) n += ScreenRgb(x, y) == rgb;
  }
  return n;
}

class FormRun : public DemoGame {
 public:
  explicit FormRun(ScopedFakeTicks* ticks) : ticks_(ticks) {}
  // Run after the frame of their number, with the screen of that frame.
  std::vector<std::pair<size_t, std::function<void()>>> plan;
  size_t frame = 0;
  void DoIt() override {
    DemoGame::DoIt();
    ++frame;
    for (auto& step : plan) {
      if (step.first == frame) step.second();
    }
    ticks_->Advance(20);
  }

 private:
  ScopedFakeTicks* ticks_;
};

TEST(DemoGame, TheFormDialogIsBuiltFromItsFileOnATiledBoxAndClosesWithEsc) {
  ScopedFakeTicks ticks;
  File::SetProgramFolder(wstr::FromUtf8(FW_GAME_DIR));
  ConfigFile::TurnEncryption(true);
  Framework::SetWindowEventSource(nullptr);  // SDL's queue on the dummy driver
  {
    FormRun app(&ticks);
    bool checked = false;
    // Frame 25: faded in (200 ms) long ago.
    app.plan.push_back({25, [&] {
      CastMemberDialogResizable* form = app.GetFormDialog();
      ASSERT_NE(nullptr, form);
      EXPECT_TRUE(form->IsAttached());
      const int dx = form->GetX(), dy = form->GetY(), W = form->GetW(), H = form->GetH();
      // 480 x 400 at least, in whole 16-pixel tiles below the 28-pixel header; centred.
      EXPECT_EQ(480, W);
      EXPECT_EQ(412, H);
      EXPECT_EQ((800 - W) / 2, dx);
      EXPECT_EQ((600 - H) / 2, dy);
      Canvas sheet(u"images/dialog_tiles.png", Canvas::PerPixelFormat());
      ASSERT_NE(nullptr, sheet.GetSurface());
      const int header = 28;
      // Corners, edges and the centre come from their tiles of the sheet.
      struct Spot {
        int x, y;        // in the box, below the header
        int sx, sy;      // in the sheet
      } const spots[] = {
          {3, 8, 3, 8},                 // top-left corner: the outline
          {5 * 16 + 5, 1, 16 + 5, 1},   // top edge
          {W - 2, 16 * 5 + 7, 46, 23},  // right edge
          {W - 8, H - header - 3, 40, 45},  // bottom-right corner
          {200, 16 * 12 + 9, 24, 25},   // inside, between the controls
      };
      for (const Spot& s : spots) {
        EXPECT_TRUE(Near(sheet.GetPixel(s.sx, s.sy), ScreenRgb(dx + s.x, dy + header + s.y)))
            << s.x << "," << s.y << ": " << Rgb(sheet.GetPixel(s.sx, s.sy)) << " wanted, "
            << ScreenRgb(dx + s.x, dy + header + s.y) << " on the screen";
      }
      // The header band shows the scene; the title is painted into it.
      Image* scene = Framework::MainCast()->GetBackground();
      ASSERT_NE(nullptr, scene);
      EXPECT_EQ(Rgb(scene->GetCanvas()->GetPixel(dx + W - 30, dy + 12)),
                ScreenRgb(dx + W - 30, dy + 12));
      EXPECT_GT(CountOnScreen(dx + 12, dy + 2, 200, 26, "255,236,160"), 20);
      // The text block: two lines below the header, above the line control.
      ASSERT_EQ(2, form->GetTextItemCount());
      DialogItem* first = form->GetTextItem(0);
      EXPECT_GE(first->GetY(), header + 24);
      EXPECT_LE(form->GetTextItem(1)->GetY() + first->GetTextSize().GetH(), 104);
      EXPECT_GT(CountOnScreen(dx + first->GetX() + first->GetOffsetX(), dy + first->GetY() + 1,
                              first->GetTextSize().GetW(), first->GetTextSize().GetH(),
                              "240,240,255"),
                20);
      // OK and Cancel pinned to the bottom corners inside the 24-pixel margins.
      DialogItem* ok = form->GetItemByID(1);
      DialogItem* cancel = form->GetItemByID(2);
      ASSERT_NE(nullptr, ok);
      ASSERT_NE(nullptr, cancel);
      EXPECT_EQ(24, ok->GetX());
      EXPECT_EQ(H - 32 - 24, ok->GetY());
      EXPECT_EQ(W - 100 - 24, cancel->GetX());
      EXPECT_EQ(ok->GetY(), cancel->GetY());
      EXPECT_EQ(ok, form->GetEnterKeyItem());
      EXPECT_EQ(cancel, form->GetEscKeyItem());
      for (DialogItem* button : {ok, cancel}) {
        const Color want = button->GetImage()->GetCanvas()->GetPixel(8, 16);
        const std::string got = ScreenRgb(dx + button->GetX() + 8, dy + button->GetY() + 16);
        EXPECT_TRUE(Near(want, got)) << Rgb(want) << " wanted, " << got << " on the screen";
      }
      // One control of each kind the form needs.
      EXPECT_NE(nullptr, form->GetItemByID(20));  // check box
      EXPECT_NE(nullptr, form->GetActiveRadioItem(21));
      EXPECT_EQ(2, form->GetActiveRadioItemSubID(21));
      EXPECT_EQ(kItemSlider, form->GetItemByID(22)->GetType());
      EXPECT_EQ(kItemTextInput, form->GetItemByID(23)->GetType());
      ASSERT_NE(nullptr, form->GetListboxItem());
      EXPECT_EQ(u"Cat", form->GetListboxItem()->GetListBoxSelectedText());
      checked = true;
    }});
    app.plan.push_back({26, [] { PushKey(SDLK_ESCAPE, 27); }});
    app.plan.push_back({45, [&] {
      EXPECT_EQ(nullptr, app.GetFormDialog()) << "closed and released";
      EXPECT_EQ(0u, CountOf(Framework::MainCast(), kMemberDialogResizable));
      SDL_Event quit;
      SDL_memset(&quit, 0, sizeof quit);
      quit.type = SDL_QUIT;
      SDL_PushEvent(&quit);
    }});
    char program[] = "fwdemo";
    char form[] = "--dialogfile";
    char* argv[] = {program, form, nullptr};
    ASSERT_EQ(0, Application::Execute(2, argv));
    EXPECT_TRUE(checked);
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
  InPass(5).MoveTo(labelX, labelY);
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
