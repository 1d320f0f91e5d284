// The framework's application object: start-up and shutdown, the frame driver, input routing, services and the window hook.
#ifndef FRAMEWORK_APP_FRAMEWORK_H
#define FRAMEWORK_APP_FRAMEWORK_H

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/core/EventHandler.h"
#include "framework/core/Geometry.h"
#include "framework/app/PlayerTexts.h"
#include "framework/app/RichSavedGame.h"
#include "framework/core/WString.h"
#include "framework/appscript/AppScriptFrameworkServices.h"
#include "framework/media/ImageLoadHooks.h"
#include "platform/OsVersion.h"

class AnimationManager;
class AnimationManagerApi;
class Cast;
class CastMember;
class ConfigFile;
class ConfigFileGame;
class ConfigFileSplash;
class ConfigFileVendor;
class Font;
class ImageResources;
class MersenneTwister;
class Registry;
class Script;
class Thread;

enum OS_VERSION : int {
  OS_VERSION_UNDEFINED = platform::kOsVersionUndefined,
  OS_VERSION_VISTA = platform::kOsVersionVista,
  OS_VERSION_7 = platform::kOsVersion7,
};

// The application object. One per process, constructed by the entry routine
// (through the game's subclass) and deleted by it after Application::Execute.
// It owns the configurations, the main animation manager, the fonts, the
// cursor member, the image cache, the registry wrapper and the web updater;
// the secondary managers belong to the members that host them. Main thread
// only unless noted.
class Framework : public EventHandler, public AppScriptFrameworkServices, public ImageURILoader {
 public:
  static constexpr int kMaxArgs = 10;
  static constexpr int kFontCount = 9;
  static constexpr int kFpsSamples = 20;
  static constexpr int kRichHeaderSize = RichSavedGame::kHeaderSize;

  // Makes the main animation manager on the screen surface (not owned by
  // the manager: SDL's); returns null when it cannot. Installed by the
  // layer that builds animation managers.
  using ManagerFactory = AnimationManagerApi* (*)(FrameworkServices* app, SDL_Surface* screen,
                                                  bool fullScreen);
  // Makes the web request thread (owned by the framework, started by its
  // constructor). The default makes the framework's WebUpdater.
  using WebUpdaterFactory = Thread* (*)(Framework* app, int mode, const WString& first,
                                        const WString& second);
  static void SetManagerFactory(ManagerFactory factory);
  // Where the window hook takes SDL's events from (SDL_PollEvent's shape);
  // null restores the video wrapper's queue. Tests script it.
  static void SetWindowEventSource(Application::EventSource source);
  static void SetWebUpdaterFactory(WebUpdaterFactory factory);

  Framework();
  ~Framework() override;
  Framework(const Framework&) = delete;
  Framework& operator=(const Framework&) = delete;

  // --- start-up and shutdown ---
  bool OnInit(int argc, char** argv) override;
  void OnIdle(unsigned) override {}
  void OnExit() override;
  bool WasLaunchedFromSaveGame();

  static Framework* GetApp() { return _theApp; }
  // The current cast of the main animation manager (null without one): the
  // cast that members put into no cast join. Main thread.
  static Cast* MainCast();
  // The process's argument vector (UTF-8), kept before the object is made;
  // at most kMaxArgs texts are stored.
  static void SetCommandLine(int argc, char** argv);
  // False when another copy runs for this user (quit code untouched), or when
  // the instance lock has no private folder to live in: then the message
  // kNoInstanceLockText is shown and the quit code becomes
  // kNoInstanceLockCode, which the entry routine exits with.
  static bool OkToRun(int minimumOS, const WString& text, bool instanceTest);
  static constexpr int kNoInstanceLockCode = 1;
  static const char16_t* const kNoInstanceLockText;
  // Whether the per-user data folder can hold the player's files (the
  // company folder set to the default first when none is): made when
  // missing and writable. When not, one message names the folder and why
  // (kNoUserFolderText + File::UserFolderProblem()), the quit code becomes
  // kNoUserFolderCode, and false says the entry routine must end before
  // anything is written (the game never writes into its own folder in
  // its place). Main thread, before the object is made.
  static bool UserFolderReady();
  static constexpr int kNoUserFolderCode = 1;
  static const char16_t* const kNoUserFolderText;
  // The company folder of the per-user files when the game sets none.
  static const char16_t* const kDefaultVendor;
  // The scopes of an exclusion name (the name of the single-instance lock).
  enum ExclusionScope {
    kExclusionGlobal = 0,   // the base name alone
    kExclusionDesktop = 1,  // one per desktop (the X display here)
    kExclusionSession = 2,  // one per logon session (none here: the base name)
    kExclusionUser = 3,     // one per user and domain
  };
  // The base name with the scope's part; any other scope gives the base name.
  static WString createExclusionName(const WString& base, int scope);
  static void ErrorMessage(const WString& text);
  // The exit message of a negative quit code (empty for codes without one).
  static WString ExitMessageFor(int code);
  static void ExitChecks();
  static bool WasAKeyPressed();
  static void AKeyWasPressed(bool pressed);
  static bool IsExiting();
  static bool IsMediaCenterLaunch();

  // --- frame driver and routing ---
  void DoIt() override;
  bool FilterEvent(SDL_Event* event) override;
  void OnInputFocus() override;
  void OnInputBlur() override;
  void OnMouseFocus() override;
  void OnMouseBlur() override;
  void ResetScreenMode() override;
  void OnMinimize() override;
  void OnRestore() override;
  void OnKeyDown(SDLKey sym, SDLMod mod, unsigned short unicode) override;
  void OnKeyUp(SDLKey sym, SDLMod mod, unsigned short unicode) override;
  void OnMouseMove(unsigned short x, unsigned short y, short xrel, short yrel, bool left,
                   bool right, bool middle, bool fromPad) override;
  void OnLButtonDown(unsigned short x, unsigned short y) override;
  void OnLButtonUp(unsigned short x, unsigned short y) override;
  void OnRButtonDown(unsigned short x, unsigned short y) override;
  void OnRButtonUp(unsigned short x, unsigned short y) override;
  void OnMButtonDown(unsigned short x, unsigned short y) override;
  void OnMButtonUp(unsigned short x, unsigned short y) override;
  void OnJoystickMove(unsigned char pad, unsigned char type, unsigned char stick, short x,
                      short y) override;
  void OnJoystickButtonDown(unsigned char pad, unsigned char button) override;
  void OnJoystickButtonUp(unsigned char pad, unsigned char button) override;
  void OnJoystickTrigger(unsigned char pad, unsigned char trigger, short value1,
                         short value2) override;
  void OnExpose() override;

  // --- hooks and services ---
  ConfigFile* GetThemeConfig() override;
  virtual void CloseFrameworkFonts();
  virtual void CreateFrameworkFonts();
  virtual WString GetGameName() { return u"None"; }
  virtual AnimationManagerApi* CreateAnimationManager(bool fullScreen);
  virtual void CreateFonts();
  virtual void SetDialogAttributes() {}
  virtual void ParseOPParams(int) {}
  // The window caption and icon; nothing while the video system is not up.
  virtual void SetTitle(const WString& caption, const WString& iconFile);
  WString GetDefaultFontName() override { return defaultFontName_; }
  virtual void AudioFocus(bool on);
  SDL_PixelFormat* GetSWPixelFormat() override;
  void ShowCursor() override;
  virtual void HideCursor();
  virtual bool CursorVisible() { return cursorVisible_; }
  // Makes the arrow, hand and wait cursors of the splash settings into one
  // cursor member of the given cast, named "cursor", which becomes the
  // framework's cursor member (an earlier one is deleted). A null
  // configuration or cast makes nothing. A picture that does not load gives
  // an empty kind (nothing drawn for it). Games may make their own cursor.
  void CreateCursors(ConfigFileSplash* splash, Cast* cast) override;
  virtual bool ToggleDropShadows(bool on);
  virtual void PauseGame(bool audio, bool byPauseButton);
  virtual void UnPauseGame(bool audio);
  int SetVolumeSounds(int volume) override;
  int SetVolumeMusic(int volume) override;
  void SetHighDetail(bool on) override { highDetail_ = on; }
  bool GetHighDetail() override { return highDetail_; }
  virtual WString GetPlayerFileName() { return player_.FileName(); }
  virtual WString GetPlayerName() { return player_.Name(); }
  virtual WString GetPlayerNameOnly() { return player_.NameOnly(); }
  virtual WString GetPlayerLocation() { return player_.Location(); }
  void SetPlayerLocation(const WString& location) override { player_.SetLocation(location); }
  void SetPlayerRating(int rating) override { player_.SetRating(rating); }
  bool HasInputFocus() override { return inputFocus_; }
  void ShowFPS(bool on) override { showFps_ = on; }
  bool ShowFPS() override { return showFps_; }
  void SetFPS(int rate) override;
  virtual int GetFPS() { return lastFps_; }
  int GetMovingAverageFPS() override;
  virtual void ForceMousePosition(int x, int y);
  void IconifyWindow() override;
  int LoadMenuResources(bool threaded) override;
  int LoadGameResources(bool) override { return 0; }
  virtual int LoadOtherResources(int, bool) { return 0; }
  void SetScript(Script* script) override { script_ = script; }
  virtual Script* GetScript() { return script_; }
  bool AllowDoubleBufferMode() override;
  bool AllowLoadingThread() override;
  int GetAppWidth() override;
  int GetAppHeight() override;
  int GetAppBytesPerPixel() override;
  virtual int GetAudioBufferSize();
  int GetCPUThreshold() override;
  void CreateNewWebUpdater(int mode, const WString& first, const WString& second) override;
  int GetSessionId() override { return sessionId_; }
  void RegisterSecondaryAnimationManager(AnimationManagerApi* manager, bool add) override;
  virtual void SecondaryAnimsMouseDown(unsigned short x, unsigned short y, int button);
  virtual void SecondaryAnimsMouseUp(unsigned short x, unsigned short y, int button);
  virtual void SecondaryAnimsRepaintAll();
  // The secondary managers' pointer leaves all their members (a move to
  // Cast::kFarAway): while a modal dialog of the main cast is up, the
  // screens under it show no hover.
  virtual void SecondaryAnimsPointerAway();
  virtual void SecondaryAnimsGameTime(bool run);
  virtual void SetPauseOnTitleBarClick(bool on) { pauseOnTitleBarClick_ = on; }
  virtual bool GetPauseOnTitleBarClick() { return pauseOnTitleBarClick_; }
  virtual bool AnimAllowedToRun(AnimationManagerApi* manager);
  bool IsFlashAvailable() override;
  virtual int GetNumAudioChannels() { return 16; }
  // The frame at whose end the audio device opens: the start state's and the
  // splash's first frames are shown before the sound library is loaded.
  static constexpr int kFramesBeforeAudio = 2;
  // The application's data of a rich saved game: the hook appends its bytes
  // to the buffer (a std::vector<uint8_t>*) between header and thumbnail.
  virtual void WriteRichSavedGameAppData(void*) {}
  SDL_Surface* LoadURIAsSDLSurface(const WString&) override { return nullptr; }
  bool IsValidForLoadURI(const WString& name) override;
  bool MultiplayerGame() override { return false; }
  virtual void SetTitleBarOnly(const WString& text);
  bool AllowFadesWhenPaused() override { return false; }
  bool IsEmbeddedInZenkoHost() override { return false; }
  virtual void SendZenkoHostEvent(int, void*, void*) {}

  // Fonts and player data.
  void SetDefaultFontName(const WString& name) override { defaultFontName_ = name; }
  int GetDefaultFontSize() const override { return defaultFontSize_; }
  int GetDefaultSmallFontSize() const override { return smallFontSize_; }
  int GetDefaultDialogSize() const override { return dialogFontSize_; }
  // Framework font 1..9 (null when not made or out of range).
  Font* GetFrameworkFont(int number) const override;
  // The player's texts and the rating titles (see PlayerTexts).
  int GetPlayerRating() const { return player_.Rating(); }
  void SetPlayerNames(const WString& fileName, const WString& name,
                      const WString& nameOnly) override {
    player_.SetNames(fileName, name, nameOnly);
  }
  int GetTitleIndexWithRating(int rating, int offset) override {
    return player_.TitleIndex(rating, offset);
  }
  WString GetPlayerTitle(int rating, int offset) override { return player_.Title(rating, offset); }
  void SetPlayerTitle(int rating, const WString& text) { player_.SetTitle(rating, text); }
  FrPoint GetPlayerTitleRange(int rating, int offset) override {
    return player_.TitleRange(rating, offset);
  }
  void SetPlayerTitleRange(int index, FrPoint range) { player_.SetTitleRange(index, range); }
  // Appends a title with its range.
  void AddPlayerTitle(const WString& title, FrPoint range) { player_.AddTitle(title, range); }
  // The menu configuration's titles in place of the lists.
  void SetRatingTitles(const std::vector<WString>& titles,
                       const std::vector<FrPoint>& ranges) override {
    player_.SetTitles(titles, ranges);
  }
  PlayerTexts& GetPlayerTexts() { return player_; }

  // The cursor member (owned once set; the application script creates it).
  void SetCursorMember(CastMember* cursor);
  CastMember* GetCursorMember() override { return cursor_.get(); }
  int JoystickXToMouseX(int value);
  int JoystickYToMouseY(int value);

  AnimationManagerApi* GetMainAnimationManager() { return mainManager_.get(); }
  uint32_t GetMainManagerTime() override;
  // Takes ownership of a main manager (start-up and tests).
  void SetMainAnimationManager(AnimationManagerApi* manager);
  const std::vector<AnimationManagerApi*>& GetSecondaryManagers() const { return secondary_; }
  ConfigFileGame* GetGameConfig() override { return gameCfg_.get(); }
  Font* GetFPSFont() override { return fonts_[5].get(); }
  Thread* GetWebUpdater() override { return webUpdater_.get(); }
  // Waits (bounded) for the web request thread to end and deletes it.
  void DeleteWebUpdater() override;
  // The main manager itself (null without one).
  AnimationManager* GetMainManager() override;
  // A loading thread of the type (LoadingThread), started at once.
  Thread* NewLoadingThread(int type) override;
  // The application script's multi-line text settings.
  int GetMultilineSplit() override;
  WString GetMultilineEnd() override;
  ConfigFileVendor* GetVendorConfig() override { return vendorCfg_.get(); }
  WString GetSaveGameToLaunch() override { return _saveGameToLaunch; }
  void SetSaveGameToLaunch(const WString& path) override { _saveGameToLaunch = path; }
  Registry* GetRegistry() { return registry_.get(); }
  ImageResources* GetImageCache() { return imageCache_.get(); }

  // Random numbers (static).
  static void SetSeed(unsigned seed);
  static int RandInt(int a, int b);
  static unsigned RandInt32(unsigned a, unsigned b);
  static float RandFloat(float a, float b);

  // Operating-system services.
  static OS_VERSION DetermineOSVersion();
  static OS_VERSION GetOSVersion();
  // The version row for a Windows platform id (see platform::OsVersionFor).
  static OS_VERSION OSVersionFor(int platformId, int major, int minor, const WString& csd,
                                 WString* name) {
    return static_cast<OS_VERSION>(platform::OsVersionFor(platformId, major, minor, csd, name));
  }
  static WString GetOSVersionName() { return _OSVersionName; }
  // The rich saved game (see RichSavedGame): the saved-games folder (1 on
  // success, 0 when the name is unsafe or the folder cannot be made), and the
  // file with the game's name and WriteRichSavedGameAppData's bytes (1 when
  // written, 0 when not).
  int GetSavedGamesPath(WString* path, const WString& folderName) {
    return RichSavedGame::SavedGamesPath(path, folderName) ? 1 : 0;
  }
  int WriteRichSavedGame(const WString& title, const WString& extension,
                         const WString& folderName, int thumbnailOffset, const WString& gameId,
                         const WString& thumbnailFile);
  static std::vector<uint8_t> RichSavedGameHeader(int64_t thumbnailOffset, uint32_t thumbnailSize,
                                                  const WString& gameId, const WString& gameName,
                                                  const WString& savePath) {
    return RichSavedGame::Header(thumbnailOffset, thumbnailSize, gameId, gameName, savePath);
  }
  static void ParseGameId(const WString& text, uint8_t out[16]) {
    RichSavedGame::ParseGameId(text, out);
  }

  // The process-wide globals.
  static Framework* _theApp;
  static int _cmdLineNumArgs;
  static WString _cmdLineArgList[kMaxArgs];
  static WString _saveGameToLaunch;
  static WString ApplicationName;
  static WString MutexName;
  static OS_VERSION _OSVersionNum;
  static WString _OSVersionName;

 protected:
  void CreateRegisteredFonts(ConfigFile* file);
  // The window hook: SDL's quit event is the close message.
  static int PumpEvents(SDL_Event* event);
  void WindowClose();

 private:
  bool InCurrentCast(AnimationManagerApi* manager);
  // Makes the system pointer invisible (the game draws its own cursor).
  void HideSystemCursor();
  void ParseCommandLineForInit();
  // Opens the audio device and allocates the mixer channels (the sound
  // library is loaded here); the volumes and a music asked for meanwhile
  // follow. OnInit defers it to the end of the kFramesBeforeAudio-th frame
  // (Audio::Defer): the first frames need no sound.
  void StartAudio();

  std::unique_ptr<CastMember> cursor_;
  bool cursorVisible_ = true;
  std::unique_ptr<AnimationManagerApi> mainManager_;
  std::unique_ptr<ConfigFileGame> gameCfg_;
  std::unique_ptr<ConfigFileVendor> vendorCfg_;
  std::unique_ptr<Font> fonts_[kFontCount];
  std::unique_ptr<Thread> webUpdater_;
  PlayerTexts player_;
  bool inputFocus_ = true;
  bool skipDeleteKey_ = false;
  bool highDetail_ = true;
  WString defaultFontName_;
  int defaultFontSize_ = 16, smallFontSize_ = 12, dialogFontSize_ = 16;
  int fpsSamples_ = 0, lastFps_ = 0;
  bool showFps_ = false;
  int movingAverageFps_ = 0;
  int fpsRing_[kFpsSamples] = {};
  std::unique_ptr<Registry> registry_;
  std::vector<AnimationManagerApi*> secondary_;
  bool listChanged_ = false;
  // The main cast had a modal dialog up at the last frame.
  bool modalDialogUp_ = false;
  Script* script_ = nullptr;
  std::unique_ptr<ConfigFile> themeCfg_;
  std::unique_ptr<ImageResources> imageCache_;
  int sessionId_ = 0;
  bool pauseOnTitleBarClick_ = true;
  bool hookedEvents_ = false;
  // Frames shown while the audio device waits to open.
  int framesBeforeAudio_ = 0;
  // The blank system pointer OnInit shows (SDL's; freed by the destructor).
  SDL_Cursor* blankCursor_ = nullptr;

  static ManagerFactory managerFactory_;
  static Application::EventSource windowEventSource_;
  static WebUpdaterFactory webUpdaterFactory_;
  // The framework's generator, seeded with the tick count at construction.
  static MersenneTwister* generator_;
};

#endif  // FRAMEWORK_APP_FRAMEWORK_H
