// What the application script reads and asks of the application object.
#ifndef FRAMEWORK_APPSCRIPT_APPSCRIPTFRAMEWORKSERVICES_H
#define FRAMEWORK_APPSCRIPT_APPSCRIPTFRAMEWORKSERVICES_H

#include "framework/core/WString.h"
#include "framework/dialogs/DialogFrameworkServices.h"

class AnimationManager;
class Cast;
class ConfigFileSplash;
class ConfigFileVendor;
class Script;
class Thread;

// The load types of a loading thread: what it loads.
enum LoadingThreadType {
  kLoadMenu = 1,     // the menu resources (LoadMenuResources)
  kLoadGame = 2,     // the game resources (LoadGameResources)
  kLoadAssets = 3,   // an asset section and an image file of the image cache
  kLoadOther = 100,  // this and above: the application's own (LoadOtherResources)
};

// The application object implements this interface next to the dialog and
// frame services; the application script keeps it (not owned). Every
// operation has the default of an application without screen, threads,
// network or settings, so a test overrides only what it drives. Nothing
// returned is owned by the caller unless said. Main thread only, except
// LoadMenuResources and LoadGameResources, which loading threads call.
class AppScriptFrameworkServices : public DialogFrameworkServices {
 public:
  using FrameworkServices::ShowFPS;

  // The application object when it offers these services, else null.
  static AppScriptFrameworkServices* App();

  // The main animation manager (its frames, fades, casts and screen mode);
  // null without one.
  virtual AnimationManager* GetMainManager() { return nullptr; }
  // The script the main loop drives (not owned; null: none).
  virtual void SetScript(Script* /*script*/) {}
  virtual void ShowFPS(bool /*on*/) {}
  virtual void SetHighDetail(bool /*on*/) {}
  // The mixer volumes (0..127); the previous volume is returned.
  virtual int SetVolumeMusic(int /*volume*/) { return 0; }
  virtual int SetVolumeSounds(int /*volume*/) { return 0; }
  virtual void SetDefaultFontName(const WString& /*name*/) {}
  // The mouse cursors of the splash settings, made on the cast.
  virtual void CreateCursors(ConfigFileSplash* /*splash*/, Cast* /*cast*/) {}
  // Whether resources are loaded on loading threads.
  virtual bool AllowLoadingThread() { return false; }
  // A new loading thread of load type kLoadMenu or kLoadGame, started at
  // once; owned by the caller, who polls it from the main loop. Null when
  // none can be made.
  virtual Thread* NewLoadingThread(int /*type*/) { return nullptr; }
  // The resource loads: the script's own menu load, and the game's load
  // (0 when the application has none). Loading threads call them with true.
  virtual int LoadMenuResources(bool /*threaded*/) { return 0; }
  virtual int LoadGameResources(bool /*threaded*/) { return 0; }
  virtual bool MultiplayerGame() { return false; }
  // The processor speed in MHz above which high detail is chosen.
  virtual int GetCPUThreshold() { return 400; }
  // The web request thread (the version check at start-up); null when none.
  // DeleteWebUpdater waits for it to end (bounded) and forgets it.
  virtual Thread* GetWebUpdater() { return nullptr; }
  virtual void DeleteWebUpdater() {}
  virtual void CreateNewWebUpdater(int /*mode*/, const WString& /*first*/,
                                   const WString& /*second*/) {}
  virtual int GetSessionId() { return 0; }
  // The distributor's settings with the two logo links (their pictures
  // loaded); null when none.
  virtual ConfigFileVendor* GetVendorConfig() { return nullptr; }
  // The chosen player's file name, name and bare name, location and rating.
  virtual void SetPlayerNames(const WString& /*fileName*/, const WString& /*name*/,
                              const WString& /*nameOnly*/) {}
  virtual void SetPlayerLocation(const WString& /*location*/) {}
  virtual void SetPlayerRating(int /*rating*/) {}
  // The saved game named on the command line (empty: none), and its
  // replacement once it is started.
  virtual WString GetSaveGameToLaunch() { return WString(); }
  virtual void SetSaveGameToLaunch(const WString& /*path*/) {}
};

#endif  // FRAMEWORK_APPSCRIPT_APPSCRIPTFRAMEWORKSERVICES_H
