// Tests of the demo's search scenes on the assembled game folder: the market's swinging bell and the cloth that uncovers the leash, built from the shipped (enciphered) files and played with real clicks; the penalty's tag, the hints and the result dialogs' place.
#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "framework/app/Framework.h"
#include "framework/cast/AnimationManager.h"
#include "framework/cast/Cast.h"
#include "framework/core/TickSource.h"
#include "framework/media/Canvas.h"
#include "framework/media/Image.h"
#include "framework/media/ImageLoadHooks.h"
#include "framework/media/ImageResources.h"
#include "game/flow/J2KImageLoader.h"
#include "game/screens/GameScreenServices.h"
#include "game/screens/GameTimers.h"
#include "game/search/CMClueText.h"
#include "game/search/CSearchScreen.h"
#include "game/search/CSearchScreenItem.h"
#include "game/search/CSearchScreenLoadThread.h"
#include "game/search/CSearchScreenProp.h"
#include "game/search/SearchScriptServices.h"
#include "game/screens/CGameHintsAgent.h"
#include "game/screens/EndMatchDialog.h"
#include "game/state/CDQGameStateData.h"
#include "game/search/SearchScreenTestScene.h"
#include "support/ConfigFixture.h"
#include "support/PngNotes.h"
#include "support/RealWork.h"
#include "support/ScreenOwner.h"
#include "support/TestMouse.h"

namespace {

// The game script as the search screen asks it: a game state with its
// clock, the heads-up buttons and the found pets.
class DemoOwner : public ScreenOwner, public SearchScriptServices {
 public:
  using ScreenOwner::ScreenOwner;
  CDQGameStateData* GetGameState() override { return state.get(); }
  int GetScreenType() override { return ScreenSearch; }
  bool HasHudButton(int) override { return true; }
  void AddFoundPet(const WString& id) override { foundPets.push_back(wstr::ToUtf8(id)); }
  std::unique_ptr<CDQGameStateData> state;
  std::vector<std::string> foundPets;
};

// The result dialogs are not shown, unless a test asks for them.
class DemoScreen : public CSearchScreen {
 public:
  using CSearchScreen::CSearchScreen;
  void ShowResultDialog(int kind) override {
    if (showResults) CSearchScreen::ShowResultDialog(kind);
  }
  bool showResults = false;
};

// The screen as a BMP file in the folder FW_SHOT_DIR names, when it is set
// (to look at the scene by hand).
void Shot(const char* name) {
  const char* dir = std::getenv("FW_SHOT_DIR");
  if (dir == nullptr || SDL_GetVideoSurface() == nullptr) return;
  SDL_SaveBMP(SDL_GetVideoSurface(), (std::string(dir) + "/" + name + ".bmp").c_str());
}

// The application object on the assembled game folder (its enciphered
// configuration files, generated pictures and sounds), the game's picture
// loader, and a search screen in the main cast on the fake clock.
class DemoSearchTest : public ConfigFixture {
 protected:
  void SetUp() override {
    ConfigFixture::SetUp();
    File::SetProgramFolder(wstr::FromUtf8(FW_GAME_DIR));
    ConfigFile::TurnEncryption(true);
    fw = std::make_unique<Framework>();
    ASSERT_TRUE(fw->OnInit(0, nullptr));
    imagehooks::SetURILoader(&j2k);
    owner = std::make_unique<DemoOwner>(fw.get());
    owner->state = std::make_unique<CDQGameStateData>(owner.get(), u"");
  }
  void TearDown() override {
    TearDownSearchScreen(screen, [this] { Frames(1); });
    CMClueText::ForgetClueTextAnimations();
    CSearchScreenItem::ForgetClickAndGoAway();
    owner.reset();
    imagehooks::SetURILoader(nullptr);
    fw->OnExit();
    fw.reset();
    ConfigFixture::TearDown();
  }

  // The location's search built as the game script builds it, entered and
  // run (bounded) until play.
  void Enter(const WString& location, int number) {
    owner->state->GetClock()->SetValue(600000);
    owner->state->GetMapData()->locations = {{location, number}};
    screen = std::make_unique<DemoScreen>(owner.get());
    screen->SetCast(nullptr);
    Frames(1);
    screen->SetLocation(location, number, false);
    screen->LoadImageGroup();
    screen->LoadSearch(location, number, false);
    screen->SetCast(owner->GetCast());
    screen->ChangeState(SearchStateEntry);
    screen->SetActive(true);
    for (int i = 0; i < 300 && !screen->InPlay(); ++i) {
      for (CSearchScreenProp* prop : screen->GetProps()) {
        if (CSearchScreenLoadThread* t = prop->GetLoadThread()) {
          ASSERT_TRUE(t->WaitFinished(realwork::kLimitMs));
        }
      }
      Frames(1);
    }
    ASSERT_TRUE(screen->InPlay()) << "state "
                                  << statenames::Name(kSearchScreenStateNames, screen->GetState());
    // A screen that has just come ignores presses for a moment.
    ASSERT_TRUE(testmouse::UntilItTakesPresses(screen->GetScreenCast(), [&] { Frames(1); }));
  }
  void Frames(int n, uint32_t step = 10) {
    for (int i = 0; i < n; ++i) {
      clock.Advance(step);
      fw->DoIt();
    }
  }
  // A press and a quick release of the left button at (x, y), as the
  // application object hands them to the screens, with a frame after each.
  void MouseClick(int x, int y) { AppMouse().Click(x, y); }
  // The application object's handlers, a frame each step.
  testmouse::Mouse AppMouse() {
    return testmouse::Mouse(testmouse::AppCalls(fw.get()), [this] { Frames(1); });
  }
  // The item of the id among the screen's findable items; null when it is
  // gone (collected) or was never made.
  CSearchScreenItem* Item(const char16_t* id) {
    for (CSearchScreenItem* item : screen->GetItems())
      if (item->GetSceneId() == id) return item;
    return nullptr;
  }
  // The colour on the screen at (x, y) as 0xRRGGBB.
  static uint32_t ScreenPixel(int x, int y) {
    SDL_Surface* s = SDL_GetVideoSurface();
    if (s == nullptr || x < 0 || y < 0 || x >= s->w || y >= s->h) return 0;
    SDL_LockSurface(s);
    const uint8_t* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
    uint32_t raw = 0;
    switch (s->format->BytesPerPixel) {
      case 4:
        raw = reinterpret_cast<const uint32_t*>(row)[x];
        break;
      case 2:
        raw = reinterpret_cast<const uint16_t*>(row)[x];
        break;
      default:
        break;
    }
    SDL_UnlockSurface(s);
    uint8_t r = 0, g = 0, b = 0;
    SDL_GetRGB(raw, s->format, &r, &g, &b);
    return (uint32_t(r) << 16) | (uint32_t(g) << 8) | b;
  }
  // A fingerprint of the screen's pixels in the rectangle.
  static uint64_t ScreenArea(int x0, int y0, int w, int h) {
    uint64_t sum = 1469598103934665603ull;
    for (int y = y0; y < y0 + h; ++y)
      for (int x = x0; x < x0 + w; ++x) sum = (sum ^ ScreenPixel(x, y)) * 1099511628211ull;
    return sum;
  }
  // Whether the colour lies within a few steps of the wanted one, per channel.
  static bool Near(uint32_t got, uint32_t want, int slack = 24) {
    for (int shift : {16, 8, 0}) {
      const int a = (got >> shift) & 0xFF, b = (want >> shift) & 0xFF;
      if (std::abs(a - b) > slack) return false;
    }
    return true;
  }

  ScopedFakeTicks clock;
  std::unique_ptr<Framework> fw;
  std::unique_ptr<DemoOwner> owner;
  std::unique_ptr<DemoScreen> screen;
  J2kUriLoader j2k;
};

// The bell swings through the eight frames of its picture, and the screen
// shows each swing differently; its click rings it (the frames run faster)
// and the ringing collects it: the item leaves the scene with its clue line.
TEST_F(DemoSearchTest, TheMarketBellSwingsAndItsClickRingsItIntoTheCollection) {
  Enter(u"Market", 1);
  CSearchScreenItem* bell = Item(u"item_004");
  ASSERT_NE(nullptr, bell);
  ASSERT_NE(nullptr, bell->GetAnimationScript()) << "the bell is an animated item";
  EXPECT_EQ(8, bell->GetNumFrames());
  const int x = bell->GetX(), y = bell->GetY(), w = bell->GetW(), h = bell->GetH();
  EXPECT_EQ(470, x);
  EXPECT_EQ(96, y);

  // Two full swings, sampled every 50 ms: seven steps of 150 ms each.
  std::set<int> frames;
  std::set<uint64_t> looks;
  for (int i = 0; i < 48; ++i) {
    Frames(5);
    frames.insert(bell->GetFrame());
    looks.insert(ScreenArea(x, y, w, h));
  }
  EXPECT_EQ(8u, frames.size()) << "every frame of the swing shows";
  EXPECT_GE(looks.size(), 5u)
      << "the screen shows the five angles of a swing (it passes each side angle twice)";
  EXPECT_EQ(x, bell->GetX()) << "the bell swings on its hook, in place";
  Shot("market_bell_swinging");

  // The click: the ring runs through the frames four times in 600 ms, a
  // step every 20 to 25 ms, where the swing takes 150 ms.
  MouseClick(x + w / 2, y + h / 2);
  ASSERT_EQ(bell, Item(u"item_004")) << "a ringing bell is not collected yet";
  int changes = 0, last = bell->GetFrame();
  for (int i = 0; i < 30; ++i) {
    Frames(1);
    if (Item(u"item_004") == nullptr) break;
    if (bell->GetFrame() != last) ++changes;
    last = bell->GetFrame();
  }
  EXPECT_GE(changes, 10) << "the ring steps through the frames in 300 ms";
  ASSERT_NE(nullptr, screen->FindClueLine(u"Bell"));
  Frames(100);
  EXPECT_EQ(nullptr, Item(u"item_004")) << "the ring ended in the collection";
  EXPECT_EQ(nullptr, screen->FindClueLine(u"Bell"));
  EXPECT_EQ(1, screen->GetFoundClueCount());
}

// The cloth lies over the leash: a click there pulls the cloth aside (and
// out of play, though it is no clue) and the leash hops out; the next click
// on the same spot collects the leash and finds its pet.
TEST_F(DemoSearchTest, TheMarketClothIsPulledAsideAndUncoversTheLeash) {
  Enter(u"Market", 1);
  CSearchScreenItem* cloth = Item(u"item_006");
  CSearchScreenItem* leash = Item(u"item_005");
  ASSERT_NE(nullptr, cloth);
  ASSERT_NE(nullptr, leash);
  EXPECT_FALSE(cloth->IsClue());
  EXPECT_EQ(nullptr, screen->FindClueLine(u"Cloth"));
  EXPECT_LT(cloth->GetPriority(), leash->GetPriority()) << "the cloth is drawn over the leash";
  const int cx = leash->GetX() + leash->GetW() / 2, cy = leash->GetY() + leash->GetH() / 2;
  const int clothX = cloth->GetX(), leashY = leash->GetY();
  // What each picture shows at that point of the screen.
  const auto pictureColour = [](CSearchScreenItem* item, int x, int y) {
    const Color c = item->GetImage()->GetCanvas()->GetPixel(x - item->GetX(), y - item->GetY());
    EXPECT_EQ(255, c.GetA()) << "the picture is opaque at " << x << "," << y;
    return (uint32_t(c.GetR()) << 16) | (uint32_t(c.GetG()) << 8) | c.GetB();
  };
  const uint32_t clothColour = pictureColour(cloth, cx, cy), leashColour = pictureColour(leash, cx, cy);
  ASSERT_FALSE(Near(clothColour, leashColour)) << std::hex << "0x" << clothColour;
  EXPECT_TRUE(Near(ScreenPixel(cx, cy), clothColour))
      << std::hex << "the cloth hides the leash: 0x" << ScreenPixel(cx, cy);
  Shot("market_cloth_closed");

  MouseClick(cx, cy);
  Frames(8);
  EXPECT_LT(leash->GetY(), leashY - 4) << "the leash hops";
  Frames(60);
  EXPECT_EQ(clothX + 96, cloth->GetX()) << "the cloth slid aside";
  EXPECT_EQ(leashY, leash->GetY()) << "the leash landed where it lay";
  EXPECT_FALSE(cloth->IsEnabled()) << "the cloth is out of play";
  EXPECT_EQ(cloth, Item(u"item_006")) << "and never collected";
  EXPECT_EQ(leash, Item(u"item_005")) << "the click on the cloth does not collect the leash";
  EXPECT_TRUE(Near(ScreenPixel(cx, cy), pictureColour(leash, cx, cy)))
      << std::hex << "the leash shows: 0x" << ScreenPixel(cx, cy);
  Shot("market_cloth_open");

  MouseClick(cx, cy);
  Frames(80);
  EXPECT_EQ(nullptr, Item(u"item_005")) << "the leash was collected";
  EXPECT_EQ(std::vector<std::string>{"pepper"}, owner->foundPets);
  EXPECT_EQ(cloth, Item(u"item_006"));
}

// A listed thing that lies wholly under another item (the harbour's shell
// under the net, the market's leash under the cloth) is cued: its cover
// stirs when the pointer comes over it, and its first click lifts it out of
// the way and out of play, after which the thing shows and is collected.
TEST_F(DemoSearchTest, EveryListedThingWhollyUnderACoverIsCuedAndUncovered) {
  struct Scene {
    const char16_t* location;
    int number;
  } const scenes[] = {{u"Park", 1}, {u"Park", 2}, {u"Harbour", 1}, {u"Market", 1}};
  int covered = 0;
  for (const Scene& scene : scenes) {
    SCOPED_TRACE(wstr::ToUtf8(scene.location) + " " + std::to_string(scene.number));
    TearDownSearchScreen(screen, [this] { Frames(1); });
    Enter(scene.location, scene.number);
    const auto inside = [](CastMember* a, CastMember* b) {  // a's box within b's
      return a->GetX() >= b->GetX() && a->GetY() >= b->GetY() &&
             a->GetX() + a->GetW() <= b->GetX() + b->GetW() &&
             a->GetY() + a->GetH() <= b->GetY() + b->GetH();
    };
    // The covered things and their covers, by id: a collected item goes.
    std::vector<std::pair<WString, WString>> pairs;
    for (CSearchScreenItem* thing : screen->GetItems()) {
      if (!thing->IsClue()) continue;
      for (CSearchScreenItem* other : screen->GetItems()) {
        if (other != thing && other->IsVisible() && other->GetPriority() < thing->GetPriority() &&
            inside(thing, other))
          pairs.emplace_back(thing->GetSceneId(), other->GetSceneId());
      }
    }
    for (const auto& [thingId, coverId] : pairs) {
      CSearchScreenItem* thing = Item(thingId.c_str());
      CSearchScreenItem* cover = Item(coverId.c_str());
      ASSERT_TRUE(thing != nullptr && cover != nullptr);
      ++covered;
      const std::string what = wstr::ToUtf8(thing->GetSceneId()) + " under " +
                               wstr::ToUtf8(cover->GetSceneId());
      // A point of the thing where the cover takes the pointer.
      int px = -1, py = -1;
      for (int y = thing->GetY(); y < thing->GetY() + thing->GetH() && px < 0; ++y)
        for (int x = thing->GetX(); x < thing->GetX() + thing->GetW() && px < 0; ++x)
          if (cover->OnPixel(x, y)) px = x, py = y;
      ASSERT_GE(px, 0) << what << ": the cover shows nowhere over it";
      // The pointer comes from a spot away from both, then over the cover.
      AppMouse().MoveTo(780, 20);
      Frames(3);
      const int x0 = cover->GetX(), y0 = cover->GetY();
      AppMouse().MoveTo(px, py);
      bool stirred = false;
      for (int i = 0; i < 20 && !stirred; ++i) {
        Frames(1);
        stirred = cover->GetRotation() != 0.0f || cover->GetX() != x0 || cover->GetY() != y0;
      }
      EXPECT_TRUE(stirred) << what << ": the cover does not stir under the pointer";
      Frames(50);
      EXPECT_EQ(0.0f, cover->GetRotation()) << what << ": it settles as it was";
      EXPECT_EQ(x0, cover->GetX()) << what;
      EXPECT_EQ(y0, cover->GetY()) << what;
      // The click lifts the cover; the thing shows and its click collects it.
      MouseClick(px, py);
      Frames(80);
      EXPECT_FALSE(cover->IsEnabled()) << what << ": the cover is out of play";
      EXPECT_FALSE(inside(thing, cover)) << what << ": the cover still lies over it";
      ASSERT_NE(nullptr, Item(thingId.c_str())) << what << ": collected with the cover";
      const int cx = thing->GetX() + thing->GetW() / 2, cy = thing->GetY() + thing->GetH() / 2;
      MouseClick(cx, cy);
      Frames(80);
      EXPECT_EQ(nullptr, Item(thingId.c_str())) << what << ": not collected once uncovered";
    }
  }
  EXPECT_EQ(2, covered) << "the shell under the net and the leash under the cloth";
}

// Five quick clicks beside every item of the park cost 30 seconds, and the
// penalty shows: a tag the player cannot miss flashes beside the clock (not
// over its digits, which show the new time) for about a second and is gone
// after two.
TEST_F(DemoSearchTest, AWrongClickPenaltyFlashesBesideTheClock) {
  // The heads-up pictures, as the game loads them with its resources.
  ImageResources::Load(u"leftpanel");
  Enter(u"Park", 1);
  // The game's script takes input once its menu is up; clicks beside the
  // items reach the screen itself only then.
  fw->GetMainManager()->SetMasterInput(true);
  fw->GetMainManager()->SetMasterAlpha(255);
  Frames(20);
  CCommonGameTimer* clock = screen->GetClockView();
  ASSERT_NE(nullptr, clock);
  clock->SetCountingEnabled(false);
  // The digits' box, and a spot of the scene that no item takes.
  int left = 800, top = 600, right = 0, bottom = 0;
  for (CastMemberImage* glyph : clock->GetGlyphs().Glyphs()) {
    left = std::min(left, glyph->GetX());
    top = std::min(top, glyph->GetY());
    right = std::max(right, glyph->GetX() + glyph->GetW());
    bottom = std::max(bottom, glyph->GetY() + glyph->GetH());
  }
  ASSERT_LT(left, right);
  int spotX = -1, spotY = -1;
  for (int y = 150; y < 580 && spotX < 0; y += 20) {
    for (int x = 400; x < 780 && spotX < 0; x += 20) {
      bool free = true;
      for (CSearchScreenItem* item : screen->GetItems())
        if (item->Contains(x, y)) free = false;
      if (free) spotX = x, spotY = y;
    }
  }
  ASSERT_GE(spotX, 0) << "a spot without items";
  for (int i = 0; i < 4; ++i) MouseClick(spotX, spotY);
  ASSERT_EQ(1, screen->GetWrongClickCountdown()) << "four wrong clicks counted";
  Frames(5);
  // Beside the clock: the panel's height of the clock and the scene next
  // to it, the digits left out.
  auto changed = [&](const std::vector<uint32_t>& before) {
    int n = 0, i = 0;
    for (int y = 0; y < 120; ++y)
      for (int x = 0; x < 400; ++x, ++i) {
        const bool digits = x >= left && x < right && y >= top && y < bottom;
        if (!digits && !Near(ScreenPixel(x, y), before[static_cast<size_t>(i)], 40)) ++n;
      }
    return n;
  };
  std::vector<uint32_t> before;
  for (int y = 0; y < 120; ++y)
    for (int x = 0; x < 400; ++x) before.push_back(ScreenPixel(x, y));
  const int start = clock->GetDisplayedTime();
  MouseClick(spotX, spotY);
  EXPECT_EQ(start - 30000, clock->GetDisplayedTime()) << "the fifth costs 30 s";
  int shown = 0;
  for (int i = 0; i < 20; ++i) {
    Frames(5);
    if (changed(before) >= 2000) ++shown;
  }
  Shot("park_penalty");
  EXPECT_GE(shown, 12) << "frames of the first second (of 20) with the penalty's tag clearly shown";
  Frames(100);
  EXPECT_LT(changed(before), 50) << "the tag is gone after two seconds";
}

// A search's result, won or lost, stands over the middle of the scene: the
// part of the window between the heads-up left panel and the clue list's
// panel (drawn in the scene's background), not over either of them.
TEST_F(DemoSearchTest, TheResultDialogsStandOverTheMiddleOfTheScene) {
  ConfigFile panel(u"cfg/leftpanel.cfg");
  ConfigFile images(u"cfg/images.cfg");
  const std::string bg = wstr::ToUtf8(images.Value(u"leftpanel", u"searchui_bg", u""));
  const std::string panelPicture = std::string(FW_GAME_DIR) + "/" + bg.substr(0, bg.find(','));
  const int sceneLeft = panel.ValueAsPoint(u"UIElements", u"bgpos", FrPoint(0, 0)).x +
                        testpng::ReadNotes(panelPicture).w;
  ASSERT_GE(sceneLeft, 100) << bg;
  // The clue list's panel starts a little left of its texts.
  ConfigFile search(u"cfg/searchscreen.cfg");
  const int sceneRight = search.ValueAsPoint(u"ClueList", u"ClickCluesPos", FrPoint(0, 0)).x - 6;
  ASSERT_GT(sceneRight, sceneLeft + 300);
  Enter(u"Park", 1);
  screen->showResults = true;
  for (int kind : {kResultSearchWon, kResultSearchLost}) {
    SCOPED_TRACE(kind == kResultSearchWon ? "won" : "lost");
    screen->ShowResultDialog(kind);
    EndMatchDialog* dialog = screen->GetResultDialog();
    ASSERT_NE(nullptr, dialog);
    Frames(40);
    ASSERT_TRUE(dialog->ScaleIsFullSize());
    const int left = dialog->GetX(), right = dialog->GetX() + dialog->GetW();
    EXPECT_NEAR((sceneLeft + sceneRight) / 2, (left + right) / 2, 3)
        << "the dialog spans x " << left << " to " << right << ", the scene " << sceneLeft
        << " to " << sceneRight;
    EXPECT_GE(left, sceneLeft) << "clear of the left panel";
    EXPECT_LE(right, sceneRight) << "clear of the clue list";
    EXPECT_NEAR(300, dialog->GetY() + dialog->GetH() / 2, 3) << "in the middle of the height";
  }
}

// A hint shows clearly where its thing is: its ring of gold sparkles stands
// out around the hinted item for the first two seconds.
TEST_F(DemoSearchTest, AHintShowsAroundItsThingForTwoSeconds) {
  Enter(u"Park", 1);
  owner->state->GetHints()->SetValue(3);
  Frames(20);
  std::vector<uint32_t> before;
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) before.push_back(ScreenPixel(x, y));
  screen->ButtonClicked(kHudHintButton, 0);
  CSearchScreenItem* target = nullptr;
  for (CSearchScreenItem* item : screen->GetItems())
    if (item->IsHinted()) target = item;
  ASSERT_NE(nullptr, target) << "a hint was given";
  const int cx = target->GetX() + target->GetW() / 2, cy = target->GetY() + target->GetH() / 2;
  // Changed pixels within 120 px of the item's centre.
  auto around = [&] {
    int n = 0;
    for (int y = std::max(0, cy - 120); y < std::min(600, cy + 120); ++y)
      for (int x = std::max(0, cx - 120); x < std::min(800, cx + 120); ++x)
        if (!Near(ScreenPixel(x, y), before[static_cast<size_t>(y * 800 + x)], 40)) ++n;
    return n;
  };
  int shown = 0;
  for (int i = 0; i < 20; ++i) {
    Frames(10);
    if (around() >= 400) ++shown;
    if (i == 5) Shot("park_hint");
  }
  EXPECT_GE(shown, 18) << "tenths of the first two seconds with the sparkles clearly shown";
}


// Three finds 0.8 s apart (the key, the collar, then one of the two balls,
// while a hint sparkles on the other) never take "Ball" off the list: in
// every frame the list holds the line with the count of the balls left, and
// the screen shows it but for its blink when its count drops (two short
// dark phases of a tenth of a second).
TEST_F(DemoSearchTest, QuickFindsOfOtherNamesKeepTheLineOfANameLeftToFind) {
  Enter(u"Park", 1);
  owner->state->GetHints()->SetValue(3);
  Frames(20);
  // The hint goes to the ball left in the scene: the other clues had theirs.
  for (const char16_t* id : {u"item_001", u"item_006", u"item_005"}) Item(id)->SetHinted(true);
  screen->ButtonClicked(kHudHintButton, 0);
  ASSERT_TRUE(Item(u"item_002")->IsHinted());
  Frames(60);
  const auto centre = [&](const char16_t* id) {
    CSearchScreenItem* item = Item(id);
    return std::make_pair(item->GetX() + item->GetW() / 2, item->GetY() + item->GetH() / 2);
  };
  const std::pair<int, int> finds[] = {centre(u"item_001"), centre(u"item_006"),
                                       centre(u"item_005")};
  int t = 0, dark = 0, longestDark = 0, allDark = 0;
  // One frame: the line's text, and whether its letters are on the screen.
  const auto look = [&](const char* when) {
    CMClueText* line = screen->FindClueLine(u"Ball");
    ASSERT_NE(nullptr, line) << when << ", " << t << " ms after the first find";
    const std::string text = wstr::ToUtf8(line->GetText());
    const std::string want = Item(u"item_005") != nullptr ? "Ball (x2)" : "Ball";
    EXPECT_EQ(want, text) << when << ", " << t << " ms";
    int letters = 0;
    for (int y = line->GetY(); y < line->GetY() + line->GetH(); ++y)
      for (int x = line->GetX(); x < line->GetX() + line->GetW(); ++x)
        if (Near(ScreenPixel(x, y), 0xFAF0C8, 30)) ++letters;
    dark = letters == 0 ? dark + 10 : 0;
    if (letters == 0) allDark += 10;
    longestDark = std::max(longestDark, dark);
  };
  for (const auto& [x, y] : finds) {
    MouseClick(x, y);
    t += 20;
    for (; t % 800 != 0; t += 10) {
      Frames(1);
      look("between the finds");
      if (HasFailure()) return;
    }
  }
  for (int i = 0; i < 250; ++i, t += 10) {
    Frames(1);
    look("after the finds");
    if (HasFailure()) return;
  }
  EXPECT_EQ(nullptr, Item(u"item_005")) << "the third find was collected";
  EXPECT_EQ(1, screen->CountRemainingClues());
  EXPECT_LE(longestDark, 110) << "ms in a row without the line on the screen";
  EXPECT_LE(allDark, 220) << "ms in all without the line on the screen";
  Shot("park_one_ball_left");
}

}  // namespace
