// The game's application script: the game states from 100 on, the game screens and their switching, the search-screen cache, the game resources, the heads-up buttons, the player's saved game and the game's teardown.
#ifndef GAME_FLOW_THESCRIPT_H
#define GAME_FLOW_THESCRIPT_H

#include <atomic>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "framework/appscript/AnimatedAppScript.h"
#include "framework/cast/Listeners.h"
#include "framework/cast/StateNames.h"
#include "framework/core/WString.h"
#include "game/minigames/MiniGameServices.h"
#include "game/screens/GameScreenServices.h"
#include "game/search/SearchScriptServices.h"
#include "game/state/GameScriptState.h"
#include "game/state/SearchLocationKey.h"

class CastMemberImage;
class CDQGameStateData;
class CMDorsaScreen;
class ConfigFile;
class CPetsInfo;
class Framework;
class LoadingThread;
class TheConfigFile;
// The screens' music, the menu logo and the heads-up left panel.
class CLogoController;
class LeftPanel;
class ScreenMusic;

// The game script's states by name, from the one where it takes over.
inline constexpr statenames::Entry kGameScriptStateNames[] = {
    {AppStateGameBegin, "GameBegin"},   {AppStateGameClearScreen, "GameClearScreen"},
    {AppStateGameFadeIn, "GameFadeIn"}, {AppStateGameFadedIn, "GameFadedIn"},
    {AppStateGameResume, "GameResume"}, {AppStateGameRestart, "GameRestart"},
    {AppStateGameToMenu, "GameToMenu"}, {AppStateGameEnterSearch, "GameEnterSearch"},
};

// The ids of the dialogs the game script opens itself, beside the
// application script's (AppDialogId). The quit dialog has the options
// dialog's id: the close of either lets the game go on.
enum GameDialogId {
  kDialogQuit = kDialogOptions,
  kDialogHighScores = 9,
  kDialogInGameMenu = 100,
  kDialogQuitConfirmation = 101,
  kDialogNewGameConfirmation = 102,
  kDialogMainMenuConfirmation = 103,
  kDialogClearHighScoresConfirmation = 104,
};

// The items of the in-game menu ("cfg/menudialog.cfg").
enum InGameMenuItem {
  kMenuItemMainMenu = 1,
  kMenuItemOptions = 2,
  kMenuItemRules = 3,
  kMenuItemHighScores = 4,
  kMenuItemNewGame = 5,
  kMenuItemResume = 6,
  kMenuItemQuit = 7,
};

// Takes over from the application script at state 100 and runs the game
// until it hands back through 17 (a new game), 18 (the menu) or 21 (quit):
// 100 waits for the game resources and loads the player's saved game, 101
// to 103 clear the screen and fade in, 104 resumes the story, 105 and 106
// leave, 107 enters a search. The screens, the game state and the story
// switch screens through the Show operations, which leave the current
// screen, store its progress and activate the next (made on first use).
// A screen type that has no screen yet is logged and the story advances at
// the next frame instead.
//
// Ownership: the script owns the game state, the pets catalogue, its
// configurations and the asset loading thread; the screens belong to the
// game cast while they are in it and to the script otherwise, and are
// deleted through the cast. Main thread only, except LoadGameResources and
// LoadMenuResources, which the loading threads run (they touch only the
// configurations, the image cache and the catalogue, and set their flags
// last).
class TheScript : public AnimatedAppScript,
                  public DialogAttachListener,
                  public GameScreenServices,
                  public SearchScriptServices,
                  public MiniGameServices {
 public:
  // The players whose file names collide with the game's own files.
  static bool IsReservedSaveName(const WString& name);

  TheScript(::Framework* framework, GameTime* gameTime);
  ~TheScript() override;

  // --- the application script's slots -------------------------------------------
  void DoState(int state) override;
  // The script's tick, then a story advance asked for by a missing screen.
  void DoScript(uint32_t now) override;
  int LoadMenuResources(bool threaded) override;
  int LoadGameResources(bool threaded) override;
  void InitGame() override;
  void DestroyGame() override;
  void SetPlayAsNames() override;
  // Only while the high-score configuration exists (during a game).
  void ShowHighScoresDialog() override;
  void ShowOptions() override;
  void ShowRules() override;
  // Also forgets the high-score dialog when it is the member.
  void OptionsRulesCheck(CastMember* member) override;
  // The play-as dialog closed: a chosen player becomes the current one and
  // the previous player's game is saved (or, for a player just deleted,
  // replaced by the new player's). False for an empty name.
  bool PlayAsDialogClosed(bool chosen, const WString& name) override;
  // The player's saved games (both variants) are deleted and the player
  // leaves the list; the name is remembered as the last deleted player.
  // Names that break the typed-name rule are refused (nothing deleted).
  void DeletedPlayer(const WString& name) override;
  int GetGameVariant() override { return AppScript::GetGameVariant(); }
  Cast* GetCast() override { return AppScript::GetCast(); }

  // --- interface parts ---------------------------------------------------------------
  void ButtonClicked(int id, int value) override;
  void Cue(CastMember* member, int type, int data) override;
  void Cue(CastMember* member, int type, WString text) override;
  void ChangeStateSound(int state, int delayMs) override;
  void DialogButtonClicked(int dialog, int item, int value) override;
  void DialogDetached(CastMember* dialog, int id, bool top) override;
  using DialogListener::DialogDetached;

  // --- the script's own operations ------------------------------------------------
  virtual void DestroyGameObjects(bool full);
  // kill: the asset thread is told to stop and deleted after the wait.
  virtual void WaitOnLoadingThread(bool kill);
  virtual void LeaveCurrentScreen();
  virtual void StoreScreenState();
  void ShowMap(bool refresh) override;
  void ShowJournal(bool refresh) override;
  void ShowCutscene(bool start) override;
  void SetCutscenePlayList(const WString& list) override;
  void ShowMatchTheFlyer(bool newGame) override;
  void ShowUnshredTheFlyer(bool newGame) override;
  void StartSearch(const WString& location, int number, bool replay) override;
  // The cached search screen, made and loaded when missing; null when no
  // search screen can be made.
  virtual CMDorsaScreen* GetSearchScreen(const WString& location, int number, bool replay);
  void ReleaseSearchScreens() override;
  bool PrepareSearchScreen(const SearchLocationKey& key) override;
  void ReleaseUnpreparedSearchScreens() override;
  // Shows or hides the picture between two screens; while it shows, the
  // game cast and the arriving screen hold their presses (hiding it lets
  // them go after the guard time of an arrival).
  void ShowLoadingSplash(bool show) override;
  bool CheatMode() override;
  virtual void ResumeAfterDialog(bool resumeMusic);
  // The search screen's heads-up buttons (the left panel's) and its way back.
  bool HasHudButton(int id) override;
  void EnableHudButton(int id, bool on) override;
  void RouteHudButtons(ButtonListener* listener) override;
  void HudButtonClicked(int id, int value) override { ButtonClicked(id, value); }
  void ChangeScriptState(int state, int delayMs) override { ChangeState(state, delayMs); }
  void AddFoundPet(const WString& id) override;
  void RefreshFoundPets() override;
  void PlayScreenMusic(const WString& key) override;
  void StopMusic() override;
  // The pop-up configuration, lent to the mini-games' message boxes.
  ConfigFile* GetPopupConfig() override { return popupConfig_.get(); }
  // The mini-games' countdown and donations on the heads-up widgets.
  MiniGameClock* NewClock(CMDorsaScreen* screen) override;
  MiniGameDonations* NewDonationBox(CMDorsaScreen* screen, CGameDonations* counter) override;
  void StopScreenMusic() override;
  // "<player>.cfg", or "<player>_ext.cfg" in game variant 2, the player's
  // first blank dropped; empty when the name breaks the typed-name rule or
  // is one of the game's own file names (nothing is then saved).
  virtual WString GetSaveFileName();
  virtual void CountGamePlayed();
  void RunDebugSearchOrder() override;
  // Creates the map screen when missing, the game state when missing, and
  // loads the player's saved game into it (every game entry).
  virtual void CreateGameState();
  // The loading picture, the game state and the found pets of the heads-up panel.
  virtual void CreateLeftPanel();
  // The music, the menu logo and the left panel.
  virtual void PlayMusic(const WString& track, int loops);
  virtual void PlayNextTrack();
  void ShowLeftPanel(bool show) override;
  virtual void DeleteVehicleNodes();
  virtual void RefillPetSlots();
  // The menu logo, then the application script's menu.
  void CreateMenuObjects() override;
  ScreenMusic* GetScreenMusic() const { return music_.get(); }
  LeftPanel* GetLeftPanel() const { return leftPanel_.get(); }
  CLogoController* GetLogo() const { return logo_; }

  // --- GameStateServices and GameScreenServices ------------------------------------
  bool MapDebugging() override { return mapDebugging_; }
  WString GetForcedSearchLocation() override { return forcedLocation_; }
  int GetForcedSearchNumber() override { return forcedNumber_; }
  void ReturnToMenuAccepted() override;
  bool LoadSearchScreen(const SearchLocationKey& key) override;
  int CountRemainingClues(const SearchLocationKey& key) override;
  std::vector<WString> GetSearchPets(const SearchLocationKey& key) override;
  MapLocations* GetMapLocations() override;
  ::Framework* GetFramework() override { return app_; }
  CDQGameStateData* GetGameState() override { return gameState_.get(); }
  CPetsInfo* GetPetsInfo() override { return pets_.get(); }
  int GetScreenType() override { return screenType_; }
  bool ClueDebugging() override { return clueDebugging_; }
  // The heads-up journal button of the game cast, when there is one.
  void EnableJournalButton(bool on) override;
  // "demo_player" of the game settings, once the menu is ready (once a run):
  // that player (added when missing) becomes the current one and the first
  // start button is pressed. A name that breaks the typed-name rule does nothing.
  virtual void StartDemoGame(const WString& name);

  // --- what tests and the screens read --------------------------------------------
  bool ResourcesLoaded() const { return resourcesLoaded_.load(std::memory_order_acquire); }
  int GetPreviousScreenType() const { return previousScreenType_; }
  // The screen of a type (1, 2, 4, 5, 6); null while it has not been made.
  CMDorsaScreen* GetScreen(int type) const;
  CMDorsaScreen* GetCurrentSearchScreen() const { return currentSearch_; }
  const std::map<SearchLocationKey, CMDorsaScreen*>& GetSearchCache() const { return searchCache_; }
  CastMemberImage* GetLoadingPicture() const { return loadingPicture_; }
  TheConfigFile* GetGameConfigFile() const { return gameConfig_.get(); }
  ConfigFile* GetHighScoreConfig() const { return highScoreConfig_.get(); }
  CastMember* GetHighScoresDialog() const { return highScoresDialog_; }
  LoadingThread* GetAssetThread() const { return assetThread_.get(); }
  const std::vector<WString>& GetFoundPetList() const { return foundPetList_; }
  const WString& GetLastDeletedPlayer() const { return lastDeletedPlayer_; }
  int GetGamesPlayed() const { return gamesPlayed_; }
  bool IsStopping() const { return stopping_; }
  bool IsLeavingGame() const { return leavingGame_; }
  const WString& GetMusicKey() const { return musicKey_; }

 protected:
  // The screens of later parts of the game are made here: null while a
  // type has none (the switch then logs and the story goes on).
  virtual CMDorsaScreen* NewScreen(int type);
  // A search screen, not yet built; null while there is none.
  virtual CMDorsaScreen* NewSearchScreen();
  // The game's dialogs (the in-game menu, the quit dialog, the
  // confirmations, the high-score dialog, the play-as dialog).
  virtual void ShowMenuDialog(const WString& section, int id);
  // The quit confirmation of the menu's quit button; false while the game
  // has none (the quit then goes on at once, as in the application script).
  virtual bool ShowQuitDialog();
  virtual void OpenHighScoresDialog();
  virtual void ShowMessagePopup(const WString& section, int id);
  // A confirmation of "cfg/popup.cfg" (the previous one released); x -1
  // keeps the configured place.
  virtual void ShowMessagePopup(const WString& section, int id, DialogListener* listener, int x,
                                int y, bool topmost);
  // An item of the in-game menu (InGameMenuItem).
  virtual void OnMenuDialogItem(int item);
  // Every dialog of the script's cast is disposed.
  virtual void CloseDialogs();
  // The configuration of the rules dialog.
  virtual std::unique_ptr<ConfigFile> NewRulesConfiguration();
  // The game's play-as dialog.
  PlayAsDialog* NewPlayAsDialog(ConfigFilePlayAsDialog* config, Cast* cast) override;

 private:
  // What the game adds to the application script's states 8 and 9: the
  // asset thread made (not started), then the demo player, the play-as
  // dialog, the seed and the logo's darkening.
  void AddToBuildMenu();
  void AddToMenuReady();
  // The game's states, one step each (DoState runs them unpaused).
  // GameBegin waits on the game resources (again every 50 ms), then builds
  // the left panel and the game state and clears the screen.
  void DoStateGameBegin();
  void DoStateGameClearScreen();
  void DoStateGameFadeIn();
  // The story resumes, or the quib_hack's mini-game or debug search runs.
  void DoStateGameResume();
  void DoStateGameRestart();
  void DoStateGameToMenu();
  // The common course of the screen switches (the type's row of the screen
  // table says what goes, what is stored and what music plays); a type
  // without a screen moves the story on.
  void SwitchScreen(int type, bool prepare);
  // LeaveCurrentScreen; with keepCutscene the cut-scene screen stays shown
  // and active and the loading picture hidden (its next page follows in
  // the frame).
  void LeaveScreen(bool keepCutscene);
  // Makes a screen of the type, builds it and takes it out of the cast.
  CMDorsaScreen* CreateScreen(int type);
  // The image group of a screen type made on first use, loaded (what is
  // cached already is kept).
  void LoadScreenPictures(int type);
  // The screen of the type just left goes when the type is one whose screen
  // is made anew on each entry and another type was entered.
  void ReleaseLeftScreen();
  // The pictures of the other screen types' groups and the pets' pictures
  // that no member holds are freed (a later entry or lookup loads them
  // again).
  void ReleaseUnheldPictures();
  void EnterSearchScreen();
  // A screen entered while the picture between screens shows holds its
  // presses until it takes the picture away.
  void HoldArrivingScreen(CMDorsaScreen* screen);
  // Deactivates the screen and deletes it through the game cast; with
  // membersNow its members are deleted at once (not from a call of one of
  // them), the screen still at the end of the cast's cycle.
  void ReleaseScreen(CMDorsaScreen*& screen, bool ownTeardown, bool membersNow = false);
  void RequestStoryAdvance();
  // Waits (real time) for the game-resource loading thread to end: what it
  // fills (the configurations, the catalogue) is not deleted under it.
  void WaitOnGameResources();
  bool Paused();
  // The save path of the game state is the last deleted player's.
  bool IsDeletedPlayersSave(const WString& path);
  // What the game saves when its display is lost (platform::SetDisplayLostSave):
  // the game state of the newest script written to its file as the
  // teardown writes it, nothing else (the display is gone, and no thread is
  // waited for). The script registers it while it lives.
  static void SaveForLostDisplay();
  static TheScript* displayLostSaver_;
  void ClearDialog(CastMember*& dialog);

  ::Framework* app_;
  int gamesPlayed_ = 0;
  bool gameCounted_ = false;
  bool countingEnabled_ = false;
  bool stopping_ = false;
  bool leavingGame_ = false;
  bool fullTeardown_ = false;
  std::atomic<bool> resourcesLoaded_{false};
  bool clueDebugging_ = false;
  bool mapDebugging_ = false;
  WString forcedLocation_;
  int forcedNumber_ = 1;
  std::unique_ptr<TheConfigFile> gameConfig_;
  std::unique_ptr<ConfigFile> menuDialogConfig_;
  std::unique_ptr<ConfigFile> popupConfig_;
  std::unique_ptr<ConfigFile> quitConfig_;
  std::unique_ptr<ConfigFile> musicConfig_;
  std::unique_ptr<ConfigFile> leftPanelConfig_;
  std::unique_ptr<ConfigFile> petSlotAnimConfig_;
  std::unique_ptr<ConfigFile> highScoreConfig_;
  // The in-game menu, the confirmation and the quit dialog on show, each
  // released when the next of its kind opens.
  CastMember* menuDialog_ = nullptr;
  CastMember* popup_ = nullptr;
  CastMember* quitDialog_ = nullptr;
  CastMemberImage* loadingPicture_ = nullptr;
  std::unique_ptr<LoadingThread> assetThread_;
  int gameVariant_ = -1;
  int highlightedScoreRow_ = 11;
  CastMember* highScoresDialog_ = nullptr;  // the cast's while shown; deleted through it
  WString lastDeletedPlayer_;
  // The search StartSearch asked for and the state to return to.
  SearchLocationKey pendingSearch_;
  int pendingSearchState_ = 0;
  bool storyAdvancePending_ = false;
  // A screen was entered: the next frame frees what the screens left.
  bool releasePending_ = false;
  bool demoStarted_ = false;
  WString musicKey_;
  std::vector<WString> foundPetList_;
  // The screens by type (index 1 journal, 2 map, 4 cut-scene, 5 match the
  // flyer, 6 unshred the flyer); null until made.
  CMDorsaScreen* screens_[kGameScreenTypeCount] = {};
  std::map<SearchLocationKey, CMDorsaScreen*> searchCache_;
  // The cached screens built ahead of their level's start and not entered since.
  std::set<SearchLocationKey> preparedSearches_;
  CMDorsaScreen* currentSearch_ = nullptr;
  int screenType_ = ScreenNone;
  int previousScreenType_ = ScreenNone;
  std::unique_ptr<CDQGameStateData> gameState_;
  std::unique_ptr<CPetsInfo> pets_;
  // The music, the left panel and the menu logo (a member of its cast).
  std::unique_ptr<ScreenMusic> music_;
  std::unique_ptr<LeftPanel> leftPanel_;
  CLogoController* logo_ = nullptr;
};

#endif  // GAME_FLOW_THESCRIPT_H
