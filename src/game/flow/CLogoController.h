// The animated logo of the main menu: four logo pictures from section "logo" of "cfg/menu.cfg" and the controller that darkens the logo, runs the flashlight over it, brightens it again and waits a random time before the next round.
#ifndef GAME_FLOW_CLOGOCONTROLLER_H
#define GAME_FLOW_CLOGOCONTROLLER_H

#include <memory>

#include "framework/cast/CastMember.h"
#include "framework/cast/StateNames.h"
#include "framework/core/ConfigFile.h"
#include "framework/media/CueListener.h"

class Cast;
class CastMemberImage;

// The states of the menu logo's rounds (the script asks for LogoStateDarken
// after the menu is shown and LogoStateStopped when a game starts).
enum LogoControllerState {
  // The bright logo fades out over "fade_delay" over the dark one.
  LogoStateDarken = 1,
  // The flashlight runs "cfg/logoanim.cfg".
  LogoStateFlashlight = 2,
  // The flashlight's sweep runs: its cue moves the round on.
  LogoStateWaitFlashlight = 3,
  // The bright logo fades in again over "fade_delay".
  LogoStateBrighten = 4,
  // The dark logo hides; the next round waits "restart_lo" to
  // "restart_hi" ms (Framework::RandInt).
  LogoStateRest = 5,
  // The bright logo alone, and no more rounds.
  LogoStateStopped = 6,
};
inline constexpr statenames::Entry kLogoStateNames[] = {
    {LogoStateDarken, "Darken"},
    {LogoStateFlashlight, "Flashlight"},
    {LogoStateWaitFlashlight, "WaitFlashlight"},
    {LogoStateBrighten, "Brighten"},
    {LogoStateRest, "Rest"},
    {LogoStateStopped, "Stopped"},
};

// Ownership: the controller and the four pictures are members of cast,
// which owns and deletes them; the controller owns the animation file. The
// menu configuration is only read at construction. Main thread only.
class CLogoController : public CastMember, public CueListener {
 public:
  // Makes the pictures in cast ("pos" and "restorepos" of section "logo"
  // of menu, defaults 225,6 and 208,0) and reads the times (default 1000
  // ms each); a null menu gives the defaults.
  CLogoController(Cast* cast, ConfigFile* menu);
  ~CLogoController() override;

  void DoState(int state) override;
  // A cue of the flashlight moves a waiting controller on to brighten.
  void Cue(CastMember* member, int type, int data) override;
  void Cue(CastMember* member, int type, WString text) override;

  CastMemberImage* GetDark() const { return dark_; }
  CastMemberImage* GetBright() const { return bright_; }
  CastMemberImage* GetFlashlight() const { return flashlight_; }
  CastMemberImage* GetRestore() const { return restore_; }
  int GetFadeDelay() const { return fadeDelay_; }
  int GetRestartLow() const { return restartLow_; }
  int GetRestartHigh() const { return restartHigh_; }

 private:
  std::unique_ptr<ConfigFile> animation_;
  CastMemberImage* dark_ = nullptr;
  CastMemberImage* bright_ = nullptr;
  CastMemberImage* flashlight_ = nullptr;
  CastMemberImage* restore_ = nullptr;
  int fadeDelay_ = 1000;
  int restartLow_ = 1000;
  int restartHigh_ = 1000;
};

#endif  // GAME_FLOW_CLOGOCONTROLLER_H
