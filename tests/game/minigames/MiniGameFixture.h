// A fixture for the mini-game tests: a real application object on the dummy video driver, a game script stand-in with a game state and a pets catalogue, the mini-games' data files and SDL mouse input.
#ifndef TESTS_GAME_MINIGAMES_MINIGAMEFIXTURE_H
#define TESTS_GAME_MINIGAMES_MINIGAMEFIXTURE_H

#include <SDL.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/app/Framework.h"
#include "framework/cast/AnimationManager.h"
#include "framework/cast/Cast.h"
#include "framework/dialogs/CastMemberDialog.h"
#include "framework/dialogs/DialogItem.h"
#include "game/minigames/CMatchFlyerScreen.h"
#include "game/minigames/CMiniGameScreen.h"
#include "game/minigames/CUnshredFlyerScreen.h"
#include "game/minigames/MiniGameServices.h"
#include "game/minigames/MiniGameWidgets.h"
#include "game/screens/CMDorsaScreen.h"
#include "game/screens/GameScreenServices.h"
#include "game/state/CDQGameStateData.h"
#include "game/state/CPetsInfo.h"
#include "support/GameFixture.h"
#include "support/ScreenOwner.h"
#include "support/TestMouse.h"

// A countdown that logs the remaining time each time it is reset.
class LoggingClock : public MiniGameCountdown {
 public:
  explicit LoggingClock(CMDorsaScreen* owner) : MiniGameCountdown(owner) {}
  void Reset() override {
    resets.push_back(GetRemaining());
    MiniGameCountdown::Reset();
  }
  std::vector<int> resets;
};

// A countdown shaped as the game's heads-up clock: the clock object the
// screen holds is not the member that counts and cues (that is a widget of
// its own in the script's cast), so the screen must ask the clock whether a
// cue is its own.
class WidgetClock : public MiniGameClock {
 public:
  explicit WidgetClock(CMDorsaScreen* owner) : widget(new MiniGameCountdown(owner)) {}
  void SetSeconds(int seconds) override { widget->SetSeconds(seconds); }
  void Reset() override { widget->Reset(); }
  void StartChangeAnimation() override {}
  void Detach() override { widget->Detach(); }
  int GetRemaining() override { return widget->GetRemaining(); }
  bool IsStopped() override { return widget->IsStopped(); }
  void SetStopped(bool stopped) override { widget->SetStopped(stopped); }
  bool IsCountingEnabled() override { return widget->IsCountingEnabled(); }
  void SetCountingEnabled(bool on) override { widget->SetCountingEnabled(on); }
  void Rebase() override { widget->Rebase(); }
  void ShowWidget(bool on) override { widget->ShowWidget(on); }
  bool SendsCuesAs(const CastMember* member) override { return member == widget; }
  void Release() override {
    widget->Release();
    delete this;
  }
  MiniGameCountdown* widget;
};

// The game script as far as the mini-games use it. Its mini-game switches
// do what the real script's do: prepare the screen, its entry state, active.
class MiniGameScript : public ScreenOwner, public MiniGameServices {
 public:
  using ScreenOwner::ScreenOwner;
  CDQGameStateData* GetGameState() override { return state.get(); }
  CPetsInfo* GetPetsInfo() override { return pets.get(); }
  int GetScreenType() override { return screenType; }
  int GetGameVariant() override { return variant; }
  void ShowLoadingSplash(bool show) override { splashes.push_back(show); }
  void RefreshFoundPets() override { ++refreshes; }
  void ReturnToMenuAccepted() override { ++menuReturns; }
  void StopMusic() override { ++musicStops; }
  MiniGameClock* NewClock(CMDorsaScreen* screen) override {
    if (widgetClock) return new WidgetClock(screen);
    clock = new LoggingClock(screen);
    return clock;
  }
  void ShowMatchTheFlyer(bool newGame) override { Switch(ScreenMatchTheFlyer, newGame); }
  void ShowUnshredTheFlyer(bool newGame) override { Switch(ScreenUnshredTheFlyer, newGame); }
  void Switch(int type, bool newGame) {
    ++switches[type];
    if (screen == nullptr) return;
    screenType = type;
    screen->SetActive(false);
    if (newGame) {
      if (auto* entry = dynamic_cast<GameScreenEntry*>(screen)) entry->PrepareEntry();
    }
    if (type == ScreenMatchTheFlyer) {
      screen->ChangeState(MatchStateEntry);
    } else {
      screen->ChangeState(UnshredStateEntry);
    }
    screen->SetActive(true);
  }

  std::unique_ptr<CDQGameStateData> state;
  std::unique_ptr<CPetsInfo> pets;
  CMDorsaScreen* screen = nullptr;
  LoggingClock* clock = nullptr;
  // The clocks made are WidgetClocks (clock stays null).
  bool widgetClock = false;
  int screenType = ScreenNone;
  int variant = 0;
  int switches[kGameScreenTypeCount] = {};
  std::vector<bool> splashes;
  int refreshes = 0;
  int menuReturns = 0;
  int musicStops = 0;
};

class MiniGameFixture : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    WriteCommonData();
  }
  void TearDown() override {
    DropScreen();
    script.reset();
    if (fw) fw->OnExit();
    fw.reset();
    GameFixture::TearDown();
  }

  // The application, the script and the game state: level 1 of one, its
  // mini-game (kind) played next, with the found pets.
  void StartApp(const std::vector<std::string>& found, int kind) {
    WriteProgramFile("cfg/storyline.cfg",
                     "[Main]\nLevelsCount=1\n[Level1]\nMiniGame=" + std::to_string(kind) + "\n");
    fw = std::make_unique<Framework>();
    ASSERT_TRUE(fw->OnInit(0, nullptr));
    script = std::make_unique<MiniGameScript>(fw.get());
    script->pets = std::make_unique<CPetsInfo>();
    script->pets->Load(u"cfg/Pets.cfg");
    script->state = std::make_unique<CDQGameStateData>(script.get(), WString());
    script->state->SetLevel(1);
    script->state->SetLevelState(3);
    for (const std::string& pet : found) script->state->AddFoundPet(wstr::FromUtf8(pet));
  }

  // The application, the script and the screen go, as at the end of a test,
  // so that a test can start again.
  void StopApp() {
    DropScreen();
    script.reset();
    if (fw) fw->OnExit();
    fw.reset();
  }

  // Made, built and taken out of the cast as the script does, then started
  // as the story starts a mini-game.
  template <class Screen>
  Screen* Enter(int type) {
    auto* screen = new Screen(script.get());
    script->screen = screen;
    screen->CreateObjects();
    screen->GroupShow(true);
    screen->SetCast(nullptr);
    script->Switch(type, true);
    return screen;
  }
  void DropScreen() {
    if (script == nullptr || script->screen == nullptr) return;
    CMDorsaScreen* screen = script->screen;
    script->screen = nullptr;
    screen->SetActive(false);
    screen->DestroyObjects();
    DeleteThroughCast(screen);
  }
  // As the script lets a screen go: deleted by the cast at the end of its
  // frame (nothing torn down before unless the caller did).
  void DeleteThroughCast(CMDorsaScreen* screen) {
    screen->RemoveAllCastMembers();
    screen->DeleteOnRemovedFromCast(true);
    if (screen->GetCast() != script->GetCast()) screen->SetCast(script->GetCast());
    screen->GroupSafeDelete();
    Frames(1);
  }

  // One frame of 10 ms after the queued SDL events are handled.
  void Frames(int n, int ms = 10) {
    for (int i = 0; i < n; ++i) {
      SDL_Event e;
      while (SDL_PollEvent(&e) != 0) fw->OnEvent(&e);
      clock.Advance(ms);
      fw->DoIt();
    }
  }
  // Frames until the condition holds (at most limit frames); false when it never did.
  template <class Condition>
  bool FramesUntil(Condition done, int limit = 400) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      Frames(1);
    }
    return done();
  }
  // A click by SDL mouse events at the member's centre, and the frames
  // that carry it.
  void ClickMember(CastMember* member) {
    ASSERT_NE(nullptr, member);
    mouse.Click(testmouse::Centre(*member), kClick);
  }
  // Item id of a shown dialog, once it takes presses.
  void ClickDialogItem(CastMemberDialog* dialog, int id) {
    ASSERT_NE(nullptr, dialog);
    // A dialog takes presses once its fade-in has ended.
    Frames(30);
    ASSERT_TRUE(FramesUntil([&] { return dialog->IsAttached() && !dialog->Fading(); }));
    DialogItem* item = dialog->GetItemByID(id);
    ASSERT_NE(nullptr, item) << "the dialog has no item " << id;
    // The first press after the dialog came up may only wake the mouse
    // tracking of its scene: press again while the dialog is still there.
    const testmouse::Point centre = testmouse::ItemCentre(item);
    // SDL's button events do not reach a modal dialog of the script's own
    // cast while a screen's scene runs in it: its presses go to that cast.
    Cast* cast = dialog->GetCast();
    const bool scriptCast = cast == script->GetCast();
    testmouse::Mouse inCast(testmouse::Calls(cast), [&] { Frames(1); });
    for (int tries = 0; tries < 3 && dialog->IsAttached() && !dialog->IsDetaching(); ++tries) {
      if (scriptCast) {
        inCast.Click(centre, testmouse::Clicking().ThenFrames(0));
      } else {
        mouse.Click(centre, kClick);
      }
      Frames(3);
    }
  }
  // The intro's OK clicked, and the frames until its box is gone (until its
  // fade-out ends the box keeps the presses).
  void CloseIntro(CMiniGameScreen* screen) {
    ClickDialogItem(screen->GetMessageBox(), CMiniGameScreen::kMessageBoxOkItem);
    ASSERT_TRUE(FramesUntil([&] { return screen->GetScreenCast()->GetDialog() == nullptr; }));
  }
  // The pending donations of the screen's donation view.
  int Pending() {
    const auto& views = script->state->GetDonations()->GetViews();
    return views.empty() ? 0 : views.front()->PendingAmount();
  }

  // Pictures, the pets catalogue (pets p0 to p13; p12 and p13 story pets),
  // the pop-up and result dialogs.
  void WriteCommonData() {
    WritePicture("images/pet.png", 60, 60, 200, 120, 40);
    WritePicture("images/full8.png", 480, 200, 230, 230, 230);
    WritePicture("images/full1.png", 120, 200, 230, 230, 230);
    WritePicture("images/tiles.png", 48, 48, 40, 60, 100);
    WritePicture("images/ok.png", 320, 30, 60, 160, 80);
    WritePicture("images/plain.png", 40, 40, 90, 90, 90);
    std::string images =
        "[images]\nimg_flyer=images/flyer.png,1,1,opaque\nimg_cage=images/cage.png,2,1,perpixel\n"
        "img_gameback=images/plain.png,1,1,opaque\nimg_match_flyer_bubble=images/plain.png,1,1,opaque\n"
        "img_matching_result=images/plain.png,1,1,opaque\nimg_pin=images/plain.png,1,1,opaque\n"
        "unshredflyer_bg=images/plain.png,1,1,opaque\nflyer_image_found=images/plain.png,1,1,opaque\n"
        "flyer_image_footer=images/plain.png,1,1,opaque\nimg_unshred_flyer_bubble=images/plain.png,1,1,opaque\n";
    std::string pets = "[Pets]\nCount=16\n";
    for (int i = 0; i < 16; ++i) {
      const std::string id = "p" + std::to_string(i);
      // p14 has a one-strip flyer, p15 a flyer without a picture.
      const std::string full = i == 14 ? "images/full1.png,1,1,opaque" : "images/full8.png,8,1,opaque";
      if (i != 15) images += "[Pet_" + id + "]\n" + id + "_normal=images/pet.png,1,1,opaque\n" + id +
                            "_full=" + full + "\n";
      pets += "[Pet" + std::to_string(i) + "]\nId=" + id + "\nName=Pet " + id + "\nNormalImage=" +
              id + "_normal\nFullImage=" + id + "_full\nKind=Dog\nAge=" +
              (i % 2 ? "3" : "") + "\nDescription=Lost near the park\nStoryPet=" +
              (i >= 12 ? "1" : "0") + "\n";
    }
    WritePicture("images/flyer.png", 160, 220, 250, 250, 240);
    WritePicture("images/cage.png", 180, 90, 120, 120, 130);
    WriteProgramFile("cfg/images.cfg", images);
    WriteProgramFile("cfg/Pets.cfg", pets);
    const std::string font = "font=" + TestFontPath() + "\nfontsize=14\n";
    const std::string box =
        "[box]\ntype=background\nimg=images/tiles.png\nperpixel=1\ntilecols=3\ntilerows=3\n"
        "[okbutton]\ntype=button\nimg=images/ok.png\nperpixel=1\nid=1\nexitcode=1\npin=9\n"
        "[nextbutton]\ntype=button\nimg=images/ok.png\nperpixel=1\nid=3\nexitcode=3\npin=10\n";
    WriteProgramFile("cfg/popup.cfg", "[dialog]\n" + font + "[emptytext]\ncontrols=boxcontrols\n"
                                      "minsize=360,240\n[boxcontrols]\n01=box\n02=okbutton\n" +
                                          box);
    // The lost dialogs' texts say their numbers; the unshred one has its
    // last try's text of its own.
    const std::vector<std::pair<const char*, const char*>> results = {
        {"dmini1comp", "Result"},
        {"dmini2comp", "Result"},
        {"dmini2fail", "Left %d at $%d: $%d off, %d matched"}};
    for (const auto& [name, text] : results)
      WriteProgramFile(std::string("cfg/") + name + ".cfg",
                       "[dialog]\n" + font + "controls=c\ntext=" + text +
                           "\nminsize=300,200\n[c]\n01=box\n02=okbutton\n" + box);
    WriteProgramFile("cfg/dmini1fail.cfg", "[dialog]\n" + font +
                                               "controls=c\ntext=Lost $%d\nminsize=300,200\n"
                                               "[lasttry]\ncontrols=c\ntext=Last $%d\n[c]\n"
                                               "01=box\n02=okbutton\n03=nextbutton\n" + box);
  }

  std::unique_ptr<Framework> fw;
  std::unique_ptr<MiniGameScript> script;
  // SDL's mouse events: a move, a press and a release, a frame after each
  // and one more.
  static constexpr testmouse::Clicking kClick = testmouse::Clicking().MovingFirst(1).ThenFrames(2);
  testmouse::Mouse mouse{testmouse::SdlQueue(), [this] { Frames(1); }};
};

#endif  // TESTS_GAME_MINIGAMES_MINIGAMEFIXTURE_H
