// A fixture for tests of the whole demo game in the test's process: the game object on the assembled game folder in a private home, fed SDL's events as the program's loop feeds them, on a fake clock.
#ifndef TESTS_SUPPORT_DEMOGAMEFIXTURE_H
#define TESTS_SUPPORT_DEMOGAMEFIXTURE_H

#include <SDL.h>

#include <functional>
#include <memory>
#include <string>

#include "framework/cast/AnimationManager.h"
#include "framework/cast/Cast.h"
#include "framework/core/Application.h"
#include "framework/core/TickSource.h"
#include "framework/dialogs/CastMemberDialog.h"
#include "framework/dialogs/DialogItem.h"
#include "game/flow/TheGame.h"
#include "game/flow/TheScript.h"
#include "platform/RegistryStore.h"
#include "support/ConfigFixture.h"
#include "support/MemoryRegistryStore.h"
#include "support/RealWork.h"
#include "support/TestMouse.h"

// The program's folder is the assembled demo (FW_GAME_DIR: its enciphered
// configuration, generated pictures and sounds); the per-user folders and
// the registry are the test's own.
class DemoGameFixture : public ConfigFixture {
 protected:
  void SetUp() override {
    ConfigFixture::SetUp();
    File::SetProgramFolder(wstr::FromUtf8(FW_GAME_DIR));
    ConfigFile::TurnEncryption(true);
    store_ = platform::NewMemoryRegistryStore();
    platform::SetRegistryStore(store_.get());
    Application::quit = false;
    BeforeTheGame();
    game = std::make_unique<TheGame>();
    ASSERT_TRUE(game->OnInit(0, nullptr));
  }
  // What a test puts in place before the game object is made (the per-user
  // settings it reads, for one).
  virtual void BeforeTheGame() {}
  void TearDown() override {
    if (game) {
      game->OnExit();
      game.reset();
    }
    Application::quit = false;
    platform::SetRegistryStore(nullptr);
    ConfigFixture::TearDown();
  }

  // One pass of the program's loop: SDL's queued events to the game (the
  // last pointer move after the others), then a frame of 10 ms.
  void Frame() {
    SDL_Event event;
    SDL_Event motion;
    bool moved = false;
    while (SDL_PollEvent(&event) != 0) {
      if (event.type == SDL_MOUSEMOTION) {
        motion = event;
        moved = true;
      } else {
        game->OnEvent(&event);
      }
    }
    if (moved) game->OnEvent(&motion);
    clock.Advance(10);
    game->DoIt();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  // Frames until the condition holds; false when it did not. The game's
  // loads run on threads and workers, so the wait is bounded by real time
  // (realwork::kLimit), never by a count of frames.
  bool Until(const std::function<bool()>& condition) {
    return realwork::StepUntil(condition, [&] { Frame(); });
  }
  // At most `frames` frames until the condition holds: for a course of the
  // fake clock alone, with no load on the way.
  bool WithinFrames(int frames, const std::function<bool()>& condition) {
    for (int i = 0; i < frames; ++i) {
      if (condition()) return true;
      Frame();
    }
    return condition();
  }

  // A move, a press and a release of the left button at (x, y) of the
  // window, each as an SDL event with a frame after it, as the player's,
  // then three frames more.
  void ClickAt(int x, int y) { mouse.Click(x, y, kClick); }
  // A click at the centre of where the item is drawn, once its dialog
  // takes presses (attached a while, not fading, at full size); false when
  // the dialog has no such item or never takes presses.
  ::testing::AssertionResult ClickItem(CastMemberDialog* dialog, int id) {
    if (dialog == nullptr) return ::testing::AssertionFailure() << "no dialog";
    DialogItem* item = dialog->GetItemByID(id);
    if (item == nullptr) return ::testing::AssertionFailure() << "no item " << id;
    Cast* cast = dialog->GetCast();
    if (!Until([&] {
          return cast != nullptr && cast->TakesPresses() && !dialog->Fading() &&
                 dialog->ScaleIsFullSize();
        }))
      return ::testing::AssertionFailure() << "the dialog never takes presses";
    mouse.Click(testmouse::ItemCentre(item), kClick);
    return ::testing::AssertionSuccess();
  }
  // The first start's dialogs to the idle menu: a new player named (lower
  // case letters), the play-as dialog's OK.
  ::testing::AssertionResult ToTheMenu(const std::string& player) {
    if (!Until([&] { return DialogId() == 2; }))
      return ::testing::AssertionFailure() << "no enter-name dialog";
    Type(player);
    ::testing::AssertionResult named = ClickItem(Dialog(), 1);
    if (!named) return named;
    if (!Until([&] { return DialogId() == 1; }))
      return ::testing::AssertionFailure() << "no play-as dialog";
    ::testing::AssertionResult chosen = ClickItem(Dialog(), 1);
    if (!chosen) return chosen;
    if (!Until([&] { return DialogId() == 0 && Script()->GetState() == AppStateMenuIdle; }))
      return ::testing::AssertionFailure() << "the menu never came idle";
    return ::testing::AssertionSuccess();
  }
  // A key press and release with its character, then a frame.
  void Key(SDLKey key, unsigned short unicode) {
    for (Uint8 type : {Uint8(SDL_KEYDOWN), Uint8(SDL_KEYUP)}) {
      SDL_Event event{};
      event.type = type;
      event.key.type = type;
      event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
      event.key.keysym.sym = key;
      event.key.keysym.unicode = type == SDL_KEYDOWN ? unicode : 0;
      SDL_PushEvent(&event);
    }
    Frame();
  }
  // Lower-case letters as keys.
  void Type(const std::string& letters) {
    for (char c : letters) Key(static_cast<SDLKey>(c), static_cast<unsigned short>(c));
  }

  TheScript* Script() { return game->GetGameScript(); }
  // The dialog on top of the script's cast, or null.
  CastMemberDialog* Dialog() {
    Cast* cast = Script() != nullptr ? Script()->GetCast() : nullptr;
    return cast != nullptr ? dynamic_cast<CastMemberDialog*>(cast->GetDialog()) : nullptr;
  }
  int DialogId() { return Dialog() != nullptr ? Dialog()->GetID() : 0; }
  bool Paused() { return game->GetMainManager()->PauseMode(); }

  // The player's clicks: SDL's events, the frames between them the loop's.
  static constexpr testmouse::Clicking kClick = testmouse::Clicking().MovingFirst(1).ThenFrames(4);
  testmouse::Mouse mouse{testmouse::SdlQueue(), [this] { Frame(); }};
  ScopedFakeTicks clock;
  std::unique_ptr<platform::RegistryStore> store_;
  std::unique_ptr<TheGame> game;
};

#endif  // TESTS_SUPPORT_DEMOGAMEFIXTURE_H
