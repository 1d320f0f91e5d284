// The application script: the state chain from start-up through the splash, the menu and the game to quitting.
#ifndef FRAMEWORK_APPSCRIPT_APPSCRIPT_H
#define FRAMEWORK_APPSCRIPT_APPSCRIPT_H

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/cast/AppScriptServices.h"
#include "framework/cast/Cast.h"
#include "framework/cast/Listeners.h"
#include "framework/cast/Script.h"
#include "framework/cast/StateNames.h"
#include "framework/core/WString.h"
#include "framework/core/WebUpdater.h"
#include "framework/media/ConfigResources.h"
#include "framework/media/Image.h"

class AnimationManager;
class AppScriptFrameworkServices;
class CastMemberButton;
class CastMemberImage;
class CastMemberText;
class CastMemberTextImage;
class ConfigFile;
class ConfigFileGame;
class ConfigFileDeleteNameDialog;
class ConfigFileEnterNameDialog;
class ConfigFileHighDetailDialog;
class ConfigFileMenu;
class ConfigFilePlayAsDialog;
class ConfigFilePlayers;
class ConfigFileSplash;
class CastMemberDialogResizable;
class Control;
class PlayAsDialog;
class Font;
class GameTime;
class Image;
class Music;
class Sound;
class Thread;
struct MenuButtonInfo;

// The ids of the menu buttons (start buttons are 1 to 10).
enum MenuButtonId {
  kMenuButtonQuit = 11,
  kMenuButtonOptions = 12,
  kMenuButtonRules = 13,
  kMenuButtonHostLogo = 14,
  kMenuButtonPlayer = 15,
  kMenuButtonUpdate = 16,
  kMenuButtonDistLogo = 17,
};

// The ids of the dialogs the script opens itself.
enum AppDialogId {
  kDialogPlayAs = 1,
  kDialogEnterName = 2,
  kDialogDeleteName = 3,
  kDialogOptions = 4,
  kDialogRules = 5,
  kDialogHighDetail = 6,
  kDialogTellAFriend = 7,
  kDialogTellAFriendConfirmation = 8,
  kDialogUpdate = 60,
  kDialogPromotion = 61,
  kDialogConnecting = 62,
  kDialogConnectionProblem = 63,
};

// How long, in ms, a state that waits on a worker or a running fade waits
// before its work runs again (SameState's delay).
constexpr int kStateRetryMs = 50;

// The state numbers. 12 and every number above 27 do nothing here; the game
// script takes over at 100.
enum AppScriptState {
  AppStateInit = 0,
  AppStateSplashStart = 1,
  AppStateSplashLoad = 2,
  AppStateSplashAnimFrame = 3,
  AppStateSplashAnimEnd = 4,
  AppStateSplashAnimBack = 5,
  AppStateSplashNextPage = 6,
  AppStateConnect = 7,
  AppStateBuildMenu = 8,
  AppStateMenuReady = 9,
  AppStateWebReply = 10,
  AppStateMenuIdle = 11,
  AppStateStartGame = 13,
  AppStateMenuFadeOut = 14,
  AppStateGameCast = 15,
  AppStateEnterGame = 16,
  AppStateRestartGame = 17,
  AppStateLeaveGame = 18,
  AppStateMenuCast = 19,
  AppStateBackToMenu = 20,
  AppStateQuitRequested = 21,
  AppStateQuitFadeOut = 22,
  AppStateQuit = 23,
  AppStateSplashPageLoad = 24,
  AppStateSplashPageShow = 25,
  AppStateSplashPageHide = 26,
  AppStateSplashDone = 27,
  AppStateGameBegin = 100,
};

// The states' names for log lines and test traces.
inline constexpr statenames::Entry kAppScriptStateNames[] = {
    {AppStateInit, "Init"},
    {AppStateSplashStart, "SplashStart"},
    {AppStateSplashLoad, "SplashLoad"},
    {AppStateSplashAnimFrame, "SplashAnimFrame"},
    {AppStateSplashAnimEnd, "SplashAnimEnd"},
    {AppStateSplashAnimBack, "SplashAnimBack"},
    {AppStateSplashNextPage, "SplashNextPage"},
    {AppStateConnect, "Connect"},
    {AppStateBuildMenu, "BuildMenu"},
    {AppStateMenuReady, "MenuReady"},
    {AppStateWebReply, "WebReply"},
    {AppStateMenuIdle, "MenuIdle"},
    {AppStateStartGame, "StartGame"},
    {AppStateMenuFadeOut, "MenuFadeOut"},
    {AppStateGameCast, "GameCast"},
    {AppStateEnterGame, "EnterGame"},
    {AppStateRestartGame, "RestartGame"},
    {AppStateLeaveGame, "LeaveGame"},
    {AppStateMenuCast, "MenuCast"},
    {AppStateBackToMenu, "BackToMenu"},
    {AppStateQuitRequested, "QuitRequested"},
    {AppStateQuitFadeOut, "QuitFadeOut"},
    {AppStateQuit, "Quit"},
    {AppStateSplashPageLoad, "SplashPageLoad"},
    {AppStateSplashPageShow, "SplashPageShow"},
    {AppStateSplashPageHide, "SplashPageHide"},
    {AppStateSplashDone, "SplashDone"},
    {AppStateGameBegin, "GameBegin"},
};

// The state of the loading text's animation ("cfg/loading.cfg") that the
// script asks for; the file's other states are its own.
enum LoadingTextState {
  LoadingTextStateEnd = 100,  // fades the text out and ends its animation
};

// The framework's application script. It runs on the main animation manager
// (its frame time drives the states) and is the listener of the master fades
// it starts, of the menu buttons and of the dialogs it opens itself.
//
// The usual course: 0, 1, 2 (the splash; a subclass runs states 3 to 5), 6,
// then 24, 25, 26, 6 for each splash page until a page has no image, 27, 8
// (every 50 ms until the menu resources are in), 9, 10, 11; a start button
// leads through 13, 14, 15, 16 to 100, where the game script takes over.
// The game returns through 18, 19, 20, 8, restarts through 17, 18, 19, 20,
// 13, 15, 16, 100 and quits through 21, 22, 23. With "nomenu" in the splash
// settings the course goes from 27 straight to 15, and leaving the game quits.
//
// The splash, the pages and the menu are shown on the menu cast (contained
// here; the constructor makes it the manager's next cast), the game on the
// game cast (the manager's own). The script owns its configurations, music,
// sounds, loading threads and the loading texts' bookkeeping; the members it
// makes belong to their casts. Main thread only, except LoadMenuResources,
// which the menu loading thread runs.
class AppScript : public Script,
                  public ButtonListener,
                  public CueListener,
                  public DialogListener,
                  public AppScriptServices {
 public:
  // framework: the application object (not owned; null: every service has
  // its default); gameTime goes to Script.
  AppScript(AppScriptFrameworkServices* framework, GameTime* gameTime);
  ~AppScript() override;
  AppScript(const AppScript&) = delete;
  AppScript& operator=(const AppScript&) = delete;

  // --- Script ---------------------------------------------------------------------
  void DoState(int state) override;
  // Fires a due state, then polls the loading threads: a thread that has
  // ended is logged by its result and deleted.
  void DoScript(uint32_t now) override;
  // The menu resources: unless "nomenu", the menu and dialog configurations
  // (CreateMenuConfigurations, with the theme as parent); then the loaded
  // flag is set (a release store, the last step). Always 1. The menu
  // loading thread runs it; so does the main thread when no thread loads.
  int LoadMenuResources(bool threaded) override;

  // The game's resources (the game script loads them; 0 here). The game
  // loading thread runs it, or state 16 when no thread loads.
  virtual int LoadGameResources(bool /*threaded*/) { return 0; }

  // --- the script's own operations -------------------------------------------------
  // Waits (in 20 ms steps) for each loading thread to end, then deletes it.
  void WaitOnThreads() override;
  virtual void InitGame() {}
  virtual void DestroyGame() {}
  // Asks the main manager for the screen mode (carried out at the next frame).
  virtual void SetFullScreen(bool on);
  virtual void SetOption(int bits) { options_ |= bits; }
  virtual bool HandleOptionalStartButtonBehavior() { return false; }
  virtual int DetermineModeToEnterOnSaveGame(const WString& /*tag*/) { return 1; }
  virtual void CreateSplashObjects() {}
  virtual void DeleteSplashObjects() {}
  // The main menu's members, made once on the current cast (a second call
  // returns at once): start buttons, Rules, Options, Quit, the two logos,
  // the hidden Update button, Player, the player-name line, the animations
  // (CreateMenuAnimations) and the [extras] controls.
  virtual void CreateMenuObjects();
  // One member per [animations] entry, named "anAnimation %d": a scripted
  // one started with the variant, or the entry's picture looping.
  virtual void CreateMenuAnimations(int variant);
  // Opens an http or https link (trimmed) in the browser; any other link is
  // refused with a log line.
  virtual void ShowURL(const WString& url);
  // The chosen player's texts for the application (see the source).
  void SetPlayAsNames() override;
  // The player a saved game's path names becomes the current one (true);
  // false for a path that names no listed player or has another form.
  virtual bool SetPlayAsNamesFromSave(const WString& path);
  virtual void ShowHighScoresDialog() {}
  // Acts only while ratings are in use and the rating line exists.
  virtual void UpdatePlayerRating(int rating);
  // The standard dialogs. The options and play-as dialogs replace the one
  // open before (and its child dialogs), on the current cast, centred;
  // nothing opens without their layout files.
  virtual void ShowOptions();
  virtual void ShowPlayAsDialog(int unused);
  virtual void ShowReplayAnyBoard() {}
  // The rules dialog of the rules reader, centred (replacing an open one);
  // nothing without the reader.
  virtual void ShowRules();
  // With ok, the line shows the name and the name becomes the current player.
  virtual bool PlayAsDialogClosed(bool ok, const WString& name);
  virtual void DeletedPlayer(const WString& /*name*/) {}
  // The main manager's current cast (null without a manager).
  virtual Cast* GetCast();
  virtual Cast* GetGameCast() { return gameCast_; }
  virtual Cast* GetMenuCast() { return &menuCast_; }
  int GetGameVariant() override { return gameVariant_; }
  virtual void SetGameVariant(int variant) { gameVariant_ = variant; }
  virtual void UnsetGameVariant() { gameVariant_ = -1; }
  // Null while "betatracker" is off; else the tracker, made on first use.
  Tracker* GetTracker() override;
  // Fades the menu music in over 500 ms, endless, from the start.
  virtual void StartMenuMusic();
  virtual void SetEarlyUpdate(bool on) { earlyUpdate_ = on; }
  // Forgets the options or rules dialog when it is the member.
  void OptionsRulesCheck(CastMember* member) override;
  // True without a player-name line; else when its text is neither empty
  // nor the welcome text alone.
  virtual bool PlayerIsSelected(int unused);
  // Dialog 60 (an update, required for "oof*") or 61 (a promotion) for the
  // payload, from the menu configuration's sections "updatedialog",
  // "updaterequireddialog" (or the same for both).
  virtual void ShowUpdaterDialog(const WString& payload);
  virtual bool HandleUpdate(bool /*required*/, const WString& /*link*/, const WString& /*text*/) {
    return false;
  }
  // The animated loading text of "cfg/loading.cfg" while the menu resources
  // load: made once per cast and started; a missing or broken file turns the
  // loading text off for the run.
  virtual void ShowLoadingText();
  // Sends the shown loading text to LoadingTextStateEnd, which takes it away.
  virtual void EndLoadingText();
  virtual void OnDialogOpen(CastMember* /*dialog*/) {}

  // --- hooks of the main menu ------------------------------------------------------
  // Makes the menu configuration and the dialog configurations that exist
  // so far (play-as, options), with the theme as parent (threaded: on the
  // menu loading thread). Nothing leaves the script from here: what the
  // process shares is published by state 8.
  virtual void CreateMenuConfigurations(bool threaded);
  // The readers of the play-as, enter-name, delete-name, options and
  // high-detail dialogs (each made once; the play-as reader's welcome text
  // and placement are copied for the player-name line).
  void CreatePlayerDialogConfigurations(ConfigFile* theme, bool threaded);
  // The menu's fade time (the menu configuration's; the splash fade time
  // while there is none), background picture (not owned; null: none), and
  // the names of its music and click sound (empty: none).
  virtual int GetMenuFadeTime();
  virtual Image* GetMenuBackground();
  virtual WString GetMenuMusicName();
  virtual WString GetMenuClickSoundName();
  // State 10 after the reply is taken: news, promotion and update offers.
  virtual void HandleWebReply();
  // State 11: the news lines and a saved game named on the command line.
  virtual void ShowMenuIdle();
  // The two dialogs of the multiplayer network check (state 7).
  virtual void ShowConnectingDialog();
  virtual void ShowConnectionProblemDialog();
  virtual void DeleteConnectDialogs();
  // Whether a start button with no player chosen opens the play-as dialog
  // (through the Player button): its layout file lays out a dialog. While
  // it does not, a start button starts the game.
  virtual bool PlayAsDialogAvailable();
  // States from 100 on: the game script's.
  virtual void DoGameState(int /*state*/) {}

  // --- the menu's player-name line, as the game script uses it ----------------------
  // The line's text (empty while the menu has no line); the line set to show
  // a player's name with the welcome text; the text kept before the
  // player's name (the prefix), which the game script empties.
  virtual WString GetPlayerLineText();
  virtual void SetPlayerLineText(const WString& name);
  virtual WString GetPlayerNamePrefix() { return playerNamePrefix_; }
  virtual void SetPlayerNamePrefix(const WString& text) { playerNamePrefix_ = text; }

  // --- the standard dialogs' layouts and child dialogs ------------------------------
  // The slots of the dialogs that the play-as and options dialogs open.
  enum ChildDialogSlot {
    kChildEnterName = 0,
    kChildDeleteName = 1,
    kChildHighDetail = 2,
    kChildTellAFriend = 3,
  };
  // The layout readers (owned here; null before the menu resources are in,
  // with "nomenu", or when the reader is of another kind).
  ConfigFilePlayAsDialog* GetPlayAsConfig() const;
  ConfigFileEnterNameDialog* GetEnterNameConfig() const;
  ConfigFileDeleteNameDialog* GetDeleteNameConfig() const;
  ConfigFileHighDetailDialog* GetHighDetailConfig() const;
  ConfigFile* GetOptionsConfig() const { return dialogConfigs_[1].get(); }
  ConfigFile* GetTellAFriendConfig() const { return dialogConfigs_[6].get(); }
  // A child dialog (null when the slot is empty or out of range). Setting a
  // slot deletes the dialog it held first (through its cast); the script
  // owns the new one and deletes it when it is replaced or the script ends.
  CastMember* GetChildDialog(int slot) const;
  void SetChildDialog(int slot, CastMember* dialog);
  // The open play-as and options dialogs (null: none).
  CastMember* GetPlayAsDialog() const { return dialogs_[0]; }
  CastMember* GetOptionsDialog() const { return dialogs_[2]; }
  bool LocationsInUse() const { return locationsInUse_; }
  bool RatingsInUse() const { return ratingsInUse_; }
  CastMemberText* GetRatingLine() const { return ratingLine_; }
  // The menu music and click sound (null while none is loaded).
  Music* GetMenuMusic() const { return menuMusic_.get(); }
  Sound* GetMenuClickSound() const { return menuClickSound_.get(); }

  // --- the interface parts -----------------------------------------------------------
  // The master-fade cues: kCueScreenFadeInDone and kCueScreenFadeOutDone.
  void Cue(CastMember* member, int type, int data) override;
  using CueListener::Cue;
  // The menu buttons (see the source for the table).
  void ButtonClicked(int id, int n) override;
  void ButtonClickSound() override;
  // The dialogs the script opened itself.
  void DialogButtonClicked(int dialog, int item, int n) override;
  void DialogButtonClickSound() override { ButtonClickSound(); }

  // --- what the dialog items and tests read ---------------------------------------
  static int GetMultilineSplit() { return multilineSplit_; }
  static WString GetMultilineEnd() { return multilineEnd_; }
  static void SetMultiline(int split, const WString& end) {
    multilineSplit_ = split;
    multilineEnd_ = end;
  }
  bool MenuResourcesLoaded() const { return menuResourcesLoaded_.load(std::memory_order_acquire); }
  Thread* GetMenuLoadingThread() const { return menuThread_.get(); }
  Thread* GetGameLoadingThread() const { return gameThread_.get(); }
  ConfigFileSplash* GetSplashConfig() const { return splash_.get(); }
  ConfigFilePlayers* GetPlayers() const { return players_.get(); }
  Image* GetSplashPageImage() const { return splashPageImage_.get(); }
  int GetSplashPage() const { return splashPage_; }
  int GetOptions() const { return options_; }
  bool RestartRequested() const { return restartRequested_; }
  bool ReturningFromGame() const { return returningFromGame_; }
  bool WebCheckSucceeded() const { return webCheckSucceeded_; }
  const WString& GetWebReply() const { return webReply_; }
  CastMemberTextImage* GetMenuLoadingText() const { return menuLoadingText_; }
  CastMemberTextImage* GetGameLoadingText() const { return gameLoadingText_; }
  bool LoadingTextUnavailable() const { return loadingTextUnavailable_; }
  // The menu configuration (null before it is loaded, or when the reader
  // is of another kind).
  ConfigFileMenu* GetMenuConfig() const;
  CastMemberButton* GetStartButton(int n) const {
    return n >= 1 && n <= kStartButtons ? startButtons_[n - 1] : nullptr;
  }
  CastMemberButton* GetMenuButton(int id) const;
  CastMemberText* GetPlayerNameLine() const { return playerNameLine_; }
  const std::vector<CastMemberText*>& GetNewsLines() const { return newsLines_; }
  const std::vector<CastMemberImage*>& GetMenuAnimations() const { return menuAnimations_; }
  const std::vector<CastMemberButton*>& GetExtraButtons() const { return extraButtons_; }
  size_t GetExtraControlCount() const { return extraControls_.size(); }
  CastMember* GetUpdateDialog() const { return dialogs_[3]; }
  const WString& GetUpdateLink() const { return updateLink_; }
  bool UpdateRequired() const { return updateRequired_; }
  const WString& GetWelcomeText() const { return welcomeText_; }

 protected:
  AppScriptFrameworkServices* Framework() const { return framework_; }
  AnimationManager* Manager() const;
  // "game.cfg" (null without the application's settings).
  ConfigFileGame* GameConfig() const;
  // The splash fade time ("fadetime"; 0 before state 0).
  int SplashFadeTime() const;
  bool NoMenu() const;
  bool GameFullScreen() const;
  // The master fades on the main manager with this script as listener.
  void FadeIn(int ms);
  void FadeOut(int ms, bool forced = false);
  // Deletes the splash page image, first taking it off every cast that shows it.
  virtual void DeleteSplashPageImage();
  // Replaces the splash page image; one still held is deleted (take it
  // first with TakeSplashPageImage to keep it).
  void SetSplashPageImage(std::unique_ptr<Image> image) { splashPageImage_ = std::move(image); }
  // The splash page image handed over to the caller; none is left.
  std::unique_ptr<Image> TakeSplashPageImage() { return std::move(splashPageImage_); }
  void StartMenuLoadingThread();
  // Deletes a member through the cast that lists it (or waits to delete it),
  // or at once when no cast knows it; the pointer becomes null.
  void DeleteMember(CastMember*& member);
  // The play-as dialog ShowPlayAsDialog opens (the game makes its own kind).
  virtual PlayAsDialog* NewPlayAsDialog(ConfigFilePlayAsDialog* config, Cast* cast);
  // A new image from a file name, or null when the name is empty.
  static std::unique_ptr<Image> LoadImage(const WString& name);
  // A menu button clicked while the menu fades in (state 8) is kept and
  // taken once the menu is idle (state 11), so that the states of the
  // menu's start run first: true when the click was kept.
  bool DeferMenuClick(int id, int n);

  std::unique_ptr<ConfigFileSplash> splash_;
  // Made by CreateMenuConfigurations.
  std::unique_ptr<ConfigFile> menuConfig_;
  // Play-as, options, rules, enter-name, delete-name, high-detail,
  // tell-a-friend, login.
  std::unique_ptr<ConfigFile> dialogConfigs_[8];
  CastMember* dialogs_[6] = {};                // play-as, rules, options, update, connecting,
                                               // connection problem
  CastMember* childDialogs_[4] = {};           // enter-name, delete-name, high-detail,
                                               // tell-a-friend

  // The menu members (their cast owns them).
  static constexpr int kStartButtons = 10;
  CastMemberButton* startButtons_[kStartButtons] = {};
  CastMemberButton* rulesButton_ = nullptr;
  CastMemberButton* optionsButton_ = nullptr;
  CastMemberButton* quitButton_ = nullptr;  // its existence marks the menu as built
  CastMemberButton* hostLogo_ = nullptr;
  CastMemberButton* distLogo_ = nullptr;
  CastMemberButton* updateButton_ = nullptr;
  CastMemberButton* playerButton_ = nullptr;
  CastMemberText* playerNameLine_ = nullptr;
  // Nothing in this program sets these: no location or rating line.
  bool locationsInUse_ = false;
  bool ratingsInUse_ = false;
  CastMemberText* ratingLine_ = nullptr;
  // [text] "welcome" and "placement" (1) of the play-as configuration.
  WString welcomeText_;
  WString playerNamePrefix_;
  int welcomePlacement_ = 1;
  std::vector<CastMemberImage*> menuAnimations_;
  bool menuAnimationsCreated_ = false;
  std::vector<CastMemberButton*> extraButtons_;
  std::vector<std::unique_ptr<Control>> extraControls_;
  std::vector<CastMemberText*> newsLines_;
  WString updateLink_;
  bool updateRequired_ = false;
  // The update offer's two fonts, released with its dialog.
  configresources::FontPtr updateFonts_[2];
  // The menu click kept during the fade-in (id 0: none) and its value.
  int deferredMenuButton_ = 0;
  int deferredMenuValue_ = 0;

 private:
  class LoadingTextWatch;
  class TrackerLink;

  // The named steps of the long operations, defined in the .cpp.
  struct Steps;

  void CheckProcessorDetail();
  void AfterSplashFadeOut();
  void PollThread(std::unique_ptr<Thread>& thread, const char16_t* failed, const char16_t* loaded);
  void TakeWebReply();
  // State 8, once the menu resources are in (main thread): what the loading
  // made for the whole process is handed on.
  void PublishMenuResources();
  // The menu-side parts of the destructor, before the cast goes.
  void DeleteMenuParts();
  // The menu's dialogs that are closed (in no cast) go, with their pictures:
  // each is made anew when it opens again. Children first.
  void DeleteClosedDialogs();
  // A button set up from a menu record on the current cast (null without
  // a record).
  CastMemberButton* NewMenuButton(const MenuButtonInfo* record, int id, const WString& name);
  void CreateLogo(bool host);
  void ShowNewsLines();
  void StartSavedGameFromCommandLine();
  CastMemberDialogResizable* NewMenuDialog(int id, const WString& section, const WString& name);
  void ForgetLoadingText(CastMember* member);
  void DeleteLoadingTexts();

  AppScriptFrameworkServices* framework_;
  std::unique_ptr<Image> splashPageImage_;
  WString splashPageImageName_;
  int pageDisplayTime_ = 2000;
  int pageFadeTime_ = 700;
  std::atomic<bool> menuResourcesLoaded_{false};
  std::unique_ptr<Thread> menuThread_;
  std::unique_ptr<Thread> gameThread_;
  bool webCheckSucceeded_ = false;
  std::unique_ptr<ConfigFilePlayers> players_;
  std::unique_ptr<Music> splashMusic_;
  std::unique_ptr<Music> menuMusic_;
  std::unique_ptr<Sound> menuClickSound_;
  bool returningFromGame_ = false;
  // Holds its presses while the menu, come back from the game, fades in
  // (a burst of clicks that left the game must not land on it).
  Cast menuCast_;
  Cast* gameCast_ = nullptr;
  Cast* currentCast_ = nullptr;
  WString webReply_;
  int splashPage_ = 1;
  int gameVariant_ = -1;
  bool restartRequested_ = false;
  bool earlyUpdate_ = false;
  int options_ = 1;
  std::unique_ptr<TrackerLink> trackerLink_;
  std::unique_ptr<Tracker> tracker_;
  // The loading text.
  std::unique_ptr<ConfigFile> loadingConfig_;
  bool loadingTextUnavailable_ = false;
  bool loadingTextShown_ = false;
  CastMemberTextImage* menuLoadingText_ = nullptr;
  CastMemberTextImage* gameLoadingText_ = nullptr;
  std::unique_ptr<LoadingTextWatch> loadingTextWatch_;

  bool menuPublished_ = false;

  static int multilineSplit_;
  static WString multilineEnd_;
};

#endif  // FRAMEWORK_APPSCRIPT_APPSCRIPT_H
