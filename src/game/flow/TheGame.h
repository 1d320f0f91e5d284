// The game's application object: product texts, the game script, the registry values, the cheat chord, focus and audio rules, and its own image road.
#ifndef GAME_FLOW_THEGAME_H
#define GAME_FLOW_THEGAME_H

#include <SDL.h>

#include <memory>
#include <string>

#include "framework/app/Framework.h"
#include "framework/media/ImageLoadHooks.h"
#include "game/flow/J2KImageLoader.h"

class CastMemberText;
class GameTime;
class TheScript;

// What drives the game from outside once per frame, after the framework's
// frame: the scripted player, which lives in a layer above the game's flow.
// Owned by the game object; main thread.
class FrameDriver {
 public:
  virtual ~FrameDriver() = default;
  virtual void Frame() = 0;
};

// One per process, made by the entry routine and deleted by it after the
// main loop. It owns the game script (from the end of OnInit on). Main
// thread only, except LoadURIAsSDLSurface and LoadGameResources, which
// loading threads call too.
class TheGame : public Framework {
 public:
  // The one name of the game: the window caption, the product name and
  // GetGameName.
  static const char16_t* const kGameName;
  // The letter of the cheat chord (with left Ctrl, left Shift and left Alt).
  static constexpr SDLKey kCheatChordKey = SDLK_c;
  // The registry key of the install folder and the random seed.
  static const char16_t* const kRegistryKey;
  // Shown for a picture that cannot be decoded: a "j2k://" one, and one of
  // a button, a map place or a dialog's button (imagehooks::StandInScope;
  // the game object registers it for its lifetime).
  static const char16_t* const kMissingFilePicture;

  TheGame();
  ~TheGame() override;

  // The process's game object; null while none exists.
  static TheGame* Instance() { return instance_; }

  // Drop shadows on, the framework's start-up, then the game script on the
  // main manager and the registry values "InstallDir" and "RandomSeed"
  // (each written once, only when the key exists). False when the
  // framework's start-up failed (no script is made).
  bool OnInit(int argc, char** argv) override;
  void OnIdle(unsigned) override {}
  void OnExit() override;
  // The framework's frame, the frame count of the frame-rate line, then
  // the frame driver's step when one drives the game.
  void DoIt() override;
  // Makes the driver of a play script file for the game; null (with an
  // error logged) when the file cannot be read or understood. The program
  // that carries the scripted player sets it before the game starts.
  using DriverMaker = std::unique_ptr<FrameDriver> (*)(TheGame* game, const std::string& path);
  static void SetDriverMaker(DriverMaker maker) { driverMaker_ = maker; }
  // OnInit drives the game by the play script file that FW_PLAY_SCRIPT
  // names, through the driver maker; a file that cannot be read or
  // understood, or a program without a maker, ends the run with this code.
  static constexpr int kPlayScriptFailedCode = 3;
  // Replaces the driver (null: none). Main thread.
  void SetFrameDriver(std::unique_ptr<FrameDriver> driver) { driver_ = std::move(driver); }
  FrameDriver* GetFrameDriver() const { return driver_.get(); }
  // Regaining the focus resumes the game unless the player's pause button
  // holds it; losing it pauses the game unless it is paused already.
  void OnInputFocus() override;
  void OnInputBlur() override;
  // Resuming audio waits while the pause button holds the game.
  void AudioFocus(bool on) override;
  // The cheat chord: the chord letter with left Ctrl, left Shift and left
  // Alt plays "AU_CHEAT_SOUND" and turns cheat mode on for the run; in cheat
  // mode "1" to "4" with either Ctrl play the sound.
  void OnKeyDown(SDLKey sym, SDLMod mod, unsigned short unicode) override;
  void OnKeyUp(SDLKey sym, SDLMod mod, unsigned short unicode) override;
  // The game has no framework font set of its own.
  void CreateFrameworkFonts() override {}
  WString GetGameName() override { return kGameName; }
  // One cursor: the splash settings' arrow with its hot spot and the three
  // loop delays, named "cursor".
  void CreateCursors(ConfigFileSplash* splash, Cast* cast) override;
  // The game script's load; 0 while there is no script.
  int LoadGameResources(bool threaded) override;
  // "audiobuffersize" of "game.cfg" as written (absent or -1: 4096); a size
  // outside 256 to 4096 is the settings reader's clamp of it.
  int GetAudioBufferSize() override;
  int GetCPUThreshold() override { return 800; }
  // "j2k://" names: the JPEG 2000 picture, or the missing-file picture when
  // it cannot be decoded, with the picture's one error line (file, reason,
  // what is shown); other names with "://": the framework's answer. The
  // caller owns the surface. Any thread.
  SDL_Surface* LoadURIAsSDLSurface(const WString& name) override;

  TheScript* GetGameScript() const { return script_.get(); }
  bool CheatMode() const { return cheatMode_; }
  bool LeftCtrlHeld() const { return leftCtrlHeld_; }
  int GetRandomSeed() const { return randomSeed_; }
  int GetFrameCount() const { return frameCount_; }

 protected:
  // The game script on the main manager's clock.
  virtual std::unique_ptr<TheScript> NewScript(GameTime* gameTime);
  // The frame-rate text of the game script; null: none.
  virtual CastMemberText* FrameRateText() { return nullptr; }
  // Decodes a "j2k://" picture (LoadJ2KAsSDLSurface); null when it cannot,
  // with failure saying which file and why. Any thread.
  virtual SDL_Surface* LoadJ2kSurface(const J2KImageName& name,
                                      imagehooks::PictureFailure* failure);
  // After a failed decode: null when a file of the name as written is there
  // (the framework's file steps load it); else the missing-file picture, and
  // the failure's error line says so (or that nothing is shown, when that
  // picture itself cannot be loaded; it has its own line then).
  SDL_Surface* MissingFileSurface(const WString& name, const imagehooks::PictureFailure& failure);

 private:
  void KeepRegistryValues();

  std::unique_ptr<TheScript> script_;
  bool cheatMode_ = false;
  bool leftCtrlHeld_ = false;
  int randomSeed_ = 0;
  int frameCount_ = 0;
  std::unique_ptr<FrameDriver> driver_;
  int lastReportTime_ = 0;

  static TheGame* instance_;
  static DriverMaker driverMaker_;
};

#endif  // GAME_FLOW_THEGAME_H
