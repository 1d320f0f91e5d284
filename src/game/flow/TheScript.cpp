// The game script: its states, screen switching, search screens, resources, heads-up buttons, saved games and teardown.
#include "game/flow/TheScript.h"

#include <iterator>

#include "framework/app/Framework.h"
#include "framework/app/LoadingThread.h"
#include "framework/appscript/ConfigFilePlayers.h"
#include "framework/appscript/RulesDialog.h"
#include "framework/cast/AnimationManager.h"
#include "framework/cast/Cast.h"
#include "framework/cast/CastMemberButton.h"
#include "framework/cast/CastMemberImage.h"
#include "framework/cast/StateRequest.h"
#include "framework/core/Application.h"
#include "framework/core/File.h"
#include "framework/core/RowTable.h"
#include "framework/core/StringUtils.h"
#include "framework/core/TickSource.h"
#include "framework/media/Channel.h"
#include "framework/media/ImageResources.h"
#include "framework/media/Music.h"
#include "framework/media/Sound.h"
#include "framework/dialogs/ConfigFileMenu.h"
#include "game/flow/CLogoController.h"
#include "framework/cast/CastMemberButton.h"
#include "framework/dialogs/ImageControls.h"
#include "framework/dialogs/MenuDialog.h"
#include "game/flow/GameDialogs.h"
#include "game/flow/LeftPanel.h"
#include "game/flow/MiniGameWidgets.h"
#include "game/flow/ScreenMusic.h"
#include "game/flow/CDQPlayAsDialog.h"
#include "game/flow/TheConfigFile.h"
#include "game/search/SearchDiagnostics.h"
#include "game/flow/TheGame.h"
#include "game/screens/CCutsceneScreen.h"
#include "game/screens/CJournalScreen.h"
#include "game/flow/TheHighScores.h"
#include "game/minigames/CMatchFlyerScreen.h"
#include "game/minigames/CUnshredFlyerScreen.h"
#include "game/screens/CMDorsaScreen.h"
#include "game/screens/CMapScreen.h"
#include "game/search/CSearchScreen.h"
#include "game/search/SpecialItems.h"
#include "game/state/CDQGameStateData.h"
#include "game/state/CPetsInfo.h"
#include "game/state/DeveloperSettings.h"
#include "game/state/GameSettings.h"
#include "platform/System.h"
#include "platform/WindowErrors.h"

namespace {

// While the main manager is paused, a game state is asked again after this
// many ms.
constexpr int kPausedRetryMs = 10;

// The image groups held for the whole game (the heads-up parts, the map,
// which is built with the game), loaded with the game resources in this
// order.
const char16_t* const kGameImageGroups[] = {u"gameimages", u"searchscreen", u"leftpanel",
                                            u"mainmenuimages", u"mapscreen"};

// What goes when another screen type is entered.
enum class LeftRelease {
  // Nothing: the screen and what it removed stay for its next entry.
  kNothing,
  // The members the screen let go of are deleted; the screen stays (the
  // cut-scene screen keeps only its page buttons between its play lists).
  kRemovedMembers,
  // The screen goes whole and is made again on its next entry, which builds
  // it anew in any case (the journal shows its last spread, a mini-game
  // deals a new game).
  kWholeScreen,
};

// How a screen goes at the end of a game.
enum class EndRelease {
  // The type has no screen of the script's own (none, or the searches,
  // which have their cache).
  kNone,
  // Torn down by the script (DestroyObjects), then deleted through the game cast.
  kReleased,
  // The same, but the screen tears itself down when it says so (OwnTeardown).
  kOwnTeardown,
};

template <typename Screen>
CMDorsaScreen* MakeScreen(TheScript* script) {
  return new Screen(script);
}

// Every screen type, one row each in the order of GameScreenType: how its
// screen is made (null: the type has none of its own), its image group
// (null: none, or held for the whole game), loaded when a screen of the type
// is entered and released (what no member holds) when another type is; what
// goes when it is left; whether its progress is stored in the game state
// when it is left; how it goes at the game's end; the music its entry plays
// (null: none, the screen plays its own).
struct ScreenKind {
  GameScreenType type;
  CMDorsaScreen* (*make)(TheScript* script);
  const char16_t* group;
  LeftRelease whenLeft;
  bool storesProgress;
  EndRelease atGameEnd;
  const char16_t* music;
};
constexpr ScreenKind kScreenKinds[] = {
    {ScreenNone, nullptr, nullptr, LeftRelease::kNothing, false, EndRelease::kNone, nullptr},
    {ScreenJournal, &MakeScreen<CJournalScreen>, CJournalScreen::kImageGroup,
     LeftRelease::kWholeScreen, false, EndRelease::kReleased, u"journal"},
    // The map is made with the game state and its pictures are held for the game.
    {ScreenMap, &MakeScreen<CMapScreen>, nullptr, LeftRelease::kNothing, true,
     EndRelease::kReleased, u"map"},
    {ScreenSearch, nullptr, nullptr, LeftRelease::kNothing, false, EndRelease::kNone, nullptr},
    {ScreenCutscene, &MakeScreen<CCutsceneScreen>, CCutsceneScreen::kImageGroup,
     LeftRelease::kRemovedMembers, false, EndRelease::kOwnTeardown, nullptr},
    {ScreenMatchTheFlyer, &MakeScreen<CMatchFlyerScreen>, CMatchFlyerScreen::kImageGroup,
     LeftRelease::kWholeScreen, true, EndRelease::kReleased, u"match_the_flyer"},
    {ScreenUnshredTheFlyer, &MakeScreen<CUnshredFlyerScreen>, CUnshredFlyerScreen::kImageGroup,
     LeftRelease::kWholeScreen, false, EndRelease::kReleased, u"unshred_the_flyer"},
};
static_assert(std::size(kScreenKinds) == kGameScreenTypeCount,
              "every screen type has one row in kScreenKinds");

static_assert(rowtable::InOrder<&ScreenKind::type>(kScreenKinds),
              "kScreenKinds lists the types in their order");

// The row of a type; null for a number that is no screen type.
const ScreenKind* KindOf(int type) { return rowtable::RowOf(kScreenKinds, type); }

void PlaySelect() { Sound::Play(u"AU_DIALOG_SELECT", nullptr, -1, 1); }

GameScreenEntry* EntryOf(CMDorsaScreen* screen) { return dynamic_cast<GameScreenEntry*>(screen); }

SearchScreenEntry* SearchOf(CMDorsaScreen* screen) {
  return dynamic_cast<SearchScreenEntry*>(screen);
}

}  // namespace

TheScript* TheScript::displayLostSaver_ = nullptr;

bool TheScript::IsReservedSaveName(const WString& name) {
  WString lower = name;
  StringUtils::ToLower(lower);
  return lower == u"players" || lower == u"scores" || lower == u"game";
}

// --- construction and shutdown ------------------------------------------------------------

TheScript::TheScript(::Framework* framework, GameTime* gameTime)
    : AnimatedAppScript(framework, gameTime), app_(framework) {
  SetName(u"TheScript");
  const GameSettings settings = GameSettings::Current();
  clueDebugging_ = settings.ClueDebugging();
  mapDebugging_ = settings.MapDebugging();
  const GameSettings::ForcedSearch forced = settings.ForcedSearchScreen();
  forcedLocation_ = forced.location;
  forcedNumber_ = forced.number;
  leftPanelConfig_ = std::make_unique<ConfigFile>(u"cfg/leftpanel.cfg");
  petSlotAnimConfig_ =
      std::make_unique<ConfigFile>(u"cfg/animations/CutsceneScreen/VehicleNodeAnimations.cfg");
  music_ = std::make_unique<ScreenMusic>();
  // The scene-specific item classes that the search data name.
  RegisterSpecialItems();
  InitGame();
  SetPlayerNamePrefix(WString());
  displayLostSaver_ = this;
  platform::SetDisplayLostSave(&TheScript::SaveForLostDisplay);
}

TheScript::~TheScript() {
  // The teardown below saves; from here on a lost display saves nothing.
  if (displayLostSaver_ == this) {
    platform::SetDisplayLostSave(nullptr);
    displayLostSaver_ = nullptr;
  }
  fullTeardown_ = true;
  CountGamePlayed();
  WaitOnLoadingThread(true);
  WaitOnGameResources();
  DestroyGame();
  // The cached search screens go too, and every screen is deleted now,
  // while what it borrows from the script is still here.
  ReleaseSearchScreens();
  music_.reset();
  if (Cast* cast = GetGameCast()) cast->EndAnimationCycle();
  leftPanel_.reset();
  for (CastMember** dialog : {&menuDialog_, &popup_, &quitDialog_}) DeleteMember(*dialog);
  menuDialogConfig_.reset();
  popupConfig_.reset();
  quitConfig_.reset();
  musicConfig_.reset();
  leftPanelConfig_.reset();
  petSlotAnimConfig_.reset();
  gameConfig_.reset();
}

void TheScript::InitGame() {
  gameCounted_ = false;
  countingEnabled_ = false;
  stopping_ = false;
  leavingGame_ = false;
  gameVariant_ = AppScript::GetGameVariant();
  DeleteMember(highScoresDialog_);
  highScoreConfig_.reset();
  highlightedScoreRow_ = 11;
}

bool TheScript::Paused() {
  AnimationManager* manager = Manager();
  return manager != nullptr && manager->PauseMode();
}

// --- the states -------------------------------------------------------------------------

void TheScript::DoState(int state) {
  AnimatedAppScript::DoState(state);
  if (stopping_) return;
  if (state < AppStateGameBegin) {
    // The application script's own states are not run twice: what the game
    // adds to building the menu and to the menu being ready runs once,
    // paused or not.
    if (state == AppStateBuildMenu) {
      AddToBuildMenu();
    } else if (state == AppStateMenuReady) {
      AddToMenuReady();
    }
    return;
  }
  if (Paused()) {
    SameState(kPausedRetryMs);
    return;
  }
  switch (state) {
    case AppStateGameBegin:
      DoStateGameBegin();
      break;
    case AppStateGameClearScreen:
      DoStateGameClearScreen();
      break;
    case AppStateGameFadeIn:
      DoStateGameFadeIn();
      break;
    case AppStateGameFadedIn:
      ChangeState(AppStateGameResume);
      break;
    case AppStateGameResume:
      DoStateGameResume();
      break;
    case AppStateGameRestart:
      DoStateGameRestart();
      break;
    case AppStateGameToMenu:
      DoStateGameToMenu();
      break;
    case AppStateGameEnterSearch:
      EnterSearchScreen();
      break;
    default:
      break;
  }
}

void TheScript::AddToBuildMenu() {
  // Made but not started; where the settings allow no loading threads
  // there is none (a waiting thread polls the clock every 20 ms).
  if (!assetThread_ && app_ != nullptr && app_->AllowLoadingThread())
    assetThread_ = std::make_unique<LoadingThread>(app_, 3, false, u"common_images", u"");
  SetPlayerNamePrefix(WString());
}

void TheScript::AddToMenuReady() {
  ConfigFilePlayers* players = GetPlayers();
  const WString demo = GameSettings::Current().DemoPlayer();
  if (!demo.empty() && !demoStarted_) {
    demoStarted_ = true;
    StartDemoGame(demo);
  } else if (players == nullptr || players->currentPlayer.empty()) {
    ShowPlayAsDialog(0);
  }
  if (app_ != nullptr) ::Framework::SetSeed(app_->GetSeed() + ticks::Now());
  if (logo_ != nullptr) logo_->ChangeState(LogoStateDarken, 1000);
}

void TheScript::DoStateGameBegin() {
  if (logo_ != nullptr) logo_->ChangeState(LogoStateStopped);
  if (!ResourcesLoaded()) {
    // No thread is loading (none was made, or it ended without
    // loading): load here rather than wait for ever.
    Thread* thread = GetGameLoadingThread();
    if (thread == nullptr || !thread->IsRunning()) LoadGameResources(false);
  }
  if (!ResourcesLoaded()) {
    ShowLoadingText();
    SameState(kStateRetryMs);
    return;
  }
  EndLoadingText();
  if (Cast* cast = GetCast()) cast->SetDialogAttachListener(this);
  if (ConfigFilePlayers* players = GetPlayers()) SetPlayerLineText(players->currentPlayer);
  CreateLeftPanel();
  gamesPlayed_ = GameSettings::Current().GamesPlayed();
  if (!highScoreConfig_)
    highScoreConfig_ = std::make_unique<TheHighScoresConfigFile>(
        app_ != nullptr ? app_->GetSWPixelFormat() : nullptr);
  ChangeState(AppStateGameClearScreen);
}

void TheScript::DoStateGameClearScreen() {
  LeaveCurrentScreen();
  ChangeState(AppStateGameFadeIn);
}

void TheScript::DoStateGameFadeIn() {
  if (Cast* cast = GetCast()) {
    cast->DeleteBackground();
    cast->SetBackground(static_cast<Image*>(nullptr));
  }
  if (AnimationManager* manager = Manager()) manager->SetFadePriority(3);
  FadeIn(400);
}

void TheScript::DoStateGameResume() {
  screenType_ = ScreenNone;
  const int quib = GameSettings::Current().QuibHack();
  if (quib == developer::kQuibNone) {
    if (gameState_) gameState_->RestoreStory();
  } else if (quib == developer::kQuibMatchTheFlyer) {
    ShowMatchTheFlyer(true);
  } else if (quib == developer::kQuibUnshredTheFlyer) {
    ShowUnshredTheFlyer(true);
  } else {
    RunDebugSearchOrder();
  }
}

void TheScript::DoStateGameRestart() {
  WaitOnLoadingThread(false);
  leavingGame_ = true;
  ChangeState(AppStateRestartGame, 50);
  ChangeStateLock(true);
}

void TheScript::DoStateGameToMenu() {
  if (logo_ != nullptr) logo_->ChangeState(LogoStateDarken, 1000);
  StoreScreenState();
  WaitOnLoadingThread(false);
  gameVariant_ = -1;
  UnsetGameVariant();
  leavingGame_ = true;
  ChangeState(AppStateLeaveGame, 50);
  ChangeStateLock(true);
  if (loadingPicture_ != nullptr) loadingPicture_->Hide();
}

void TheScript::DoScript(uint32_t now) {
  AnimatedAppScript::DoScript(now);
  if (releasePending_ && !stopping_) {
    // The frame after a switch: what the screens left let go of at the end
    // of that frame (or lies in the cast of a screen no longer running)
    // is deleted, and the pictures nothing holds any more are freed.
    releasePending_ = false;
    for (CMDorsaScreen* screen : screens_)
      if (screen != nullptr && !screen->IsActive()) screen->DeleteRemovedMembers();
    for (auto& cached : searchCache_)
      if (!cached.second->IsActive()) cached.second->DeleteRemovedMembers();
    ReleaseUnheldPictures();
  }
  if (!storyAdvancePending_ || stopping_ || Paused()) return;
  storyAdvancePending_ = false;
  if (gameState_) gameState_->AdvanceStory();
}

void TheScript::RequestStoryAdvance() { storyAdvancePending_ = true; }

// --- cues and buttons -------------------------------------------------------------------

void TheScript::Cue(CastMember* member, int type, int data) {
  AppScript::Cue(member, type, data);
  // The game's fade-in (state 102) leads on; a fade's end in any other state
  // of the game, or once another request was made, moves nothing.
  if (type == kCueScreenFadeInDone || type == kCueScreenFadeOutDone)
    staterequest::FromSettled(*this, AppStateGameFadeIn, AppStateGameFadedIn);
}

void TheScript::Cue(CastMember*, int type, WString) {
  // The music finished (type 14) goes to the music controller of the screens' playlists.
  if (type == kCueMusicFinished && music_) music_->OnMusicFinishedCue();
}

void TheScript::ChangeStateSound(int state, int delayMs) {
  // The delay comes with the sound: a value of nothing is the shortest wait.
  if (!leavingGame_) ChangeState(state, staterequest::DataDelay(delayMs));
}

void TheScript::ButtonClicked(int id, int value) {
  if (DeferMenuClick(id, value)) return;
  if (id == kMenuButtonQuit) {
    PlaySelect();
    if (!ShowQuitDialog()) {
      DebugVar2(LogInfo, u"There is no quit dialog: the game quits");
      ChangeState(AppStateQuitRequested);
    }
    return;
  }
  if (id >= 1 && id <= 10) {
    ConfigFilePlayers* players = GetPlayers();
    if (players == nullptr || players->currentPlayer.empty()) {
      ShowPlayAsDialog(0);
      return;
    }
  }
  AppScript::ButtonClicked(id, value);
  if (!ResourcesLoaded()) return;
  switch (id) {
    case kPanelMenuButton:
      if (loadingPicture_ != nullptr && loadingPicture_->IsVisible()) return;
      if (screenType_ == ScreenSearch &&
          (currentSearch_ == nullptr || currentSearch_->GetState() != SearchStatePlay))
        return;
      StoreScreenState();
      Music::Pause();
      PlaySelect();
      ShowMenuDialog(u"dialog", kDialogInGameMenu);
      break;
    case kPanelJournalButton:
      StoreScreenState();
      PlaySelect();
      ShowJournal(true);
      break;
    case kPanelMapButton: {
      PlaySelect();
      TheGame* game = TheGame::Instance();
      const bool quib = GameSettings::Current().QuibHack() != developer::kQuibNone;
      if ((game != nullptr && game->CheatMode() && game->LeftCtrlHeld()) || quib) {
        RunDebugSearchOrder();
      } else {
        ShowMap(true);
      }
      break;
    }
    default:
      break;
  }
}

void TheScript::DialogButtonClicked(int dialog, int item, int value) {
  AppScript::DialogButtonClicked(dialog, item, value);
  switch (dialog) {
    case kDialogInGameMenu:
      OnMenuDialogItem(item);
      break;
    case kDialogQuitConfirmation:
      PlaySelect();
      ResumeAfterDialog(item != CDQMessagePopup::kYesItem);
      if (item == CDQMessagePopup::kYesItem) ChangeState(AppStateQuitRequested);
      break;
    case kDialogNewGameConfirmation:
      PlaySelect();
      ResumeAfterDialog(true);
      if (item == CDQMessagePopup::kYesItem) {
        CountGamePlayed();
        // A new game: the progress goes back to the start and is saved, so
        // the restart's reload begins with the game's intro.
        if (gameState_) {
          gameState_->ResetToNewGame();
          gameState_->Save();
        }
        ChangeState(AppStateGameRestart);
        leavingGame_ = true;
        ChangeStateLock(true);
      }
      break;
    case kDialogMainMenuConfirmation:
      PlaySelect();
      if (item == CDQMessagePopup::kYesItem) {
        CountGamePlayed();
        ChangeState(AppStateGameToMenu);
        leavingGame_ = true;
        ChangeStateLock(true);
      }
      ResumeAfterDialog(item != CDQMessagePopup::kYesItem);
      break;
    case kDialogHighScores:
      PlaySelect();
      if (item == TheHighScoresDialog::kClearItem)
        ShowMessagePopup(u"clearhighscoresconfirmation", kDialogClearHighScoresConfirmation, this,
                         -1, -1, true);
      break;
    case kDialogClearHighScoresConfirmation:
      PlaySelect();
      if (item == CDQMessagePopup::kYesItem) {
        if (auto* scores = dynamic_cast<TheHighScoresDialog*>(highScoresDialog_))
          scores->ClearHighScores();
      }
      break;
    default:
      break;
  }
}

void TheScript::DialogDetached(CastMember*, int id, bool) {
  if (id == kDialogQuit || id == kDialogOptions || id == kDialogRules || id == kDialogHighScores)
    ResumeAfterDialog(true);
}

void TheScript::ReturnToMenuAccepted() {
  DialogButtonClicked(kDialogMainMenuConfirmation, CDQMessagePopup::kYesItem, 0);
}

void TheScript::ResumeAfterDialog(bool resumeMusic) {
  if (app_ != nullptr) app_->UnPauseGame(resumeMusic);
  if (resumeMusic) Music::Resume();
  if (leavingGame_) return;
  if (AnimationManager* manager = Manager()) {
    const int ms = gameConfig_ ? gameConfig_->screenFadeTime : 500;
    manager->FadeTo(255, static_cast<uint32_t>(ms > 0 ? ms : 0), nullptr);
  }
}

// --- resources ----------------------------------------------------------------------------

int TheScript::LoadMenuResources(bool threaded) {
  ImageResources::Load(u"mainmenuimages");
  ConfigFile* theme = app_ != nullptr ? app_->GetThemeConfig() : nullptr;
  const ConfigFile::Options options = ConfigFile::Options().Yield(threaded);
  if (!popupConfig_) popupConfig_ = std::make_unique<ConfigFile>(u"cfg/popup.cfg", theme, options);
  if (!quitConfig_) quitConfig_ = std::make_unique<ConfigFile>(u"cfg/dquit.cfg", theme, options);
  SetPlayerNamePrefix(WString());
  return AnimatedAppScript::LoadMenuResources(threaded);
}

int TheScript::LoadGameResources(bool threaded) {
  if (ResourcesLoaded()) return 0;
  ConfigFile* theme = app_ != nullptr ? app_->GetThemeConfig() : nullptr;
  const ConfigFile::Options options = ConfigFile::Options().Yield(threaded);
  if (!gameConfig_) gameConfig_ = std::make_unique<TheConfigFile>(u"cfg/thegame.cfg", threaded);
  if (!menuDialogConfig_)
    menuDialogConfig_ = std::make_unique<ConfigFile>(u"cfg/menudialog.cfg", theme, options);
  if (!musicConfig_) musicConfig_ = std::make_unique<ConfigFile>(u"cfg/music.cfg", theme, options);
  for (const char16_t* group : kGameImageGroups) ImageResources::Load(group);
  // The pets' pictures are decoded when they are shown.
  if (!pets_) {
    pets_ = std::make_unique<CPetsInfo>();
    pets_->Load(u"cfg/Pets.cfg");
  }
  resourcesLoaded_.store(true, std::memory_order_release);
  return 1;
}

void TheScript::LoadScreenPictures(int type) {
  const ScreenKind* kind = KindOf(type);
  if (kind != nullptr && kind->group != nullptr) ImageResources::Load(kind->group);
}

void TheScript::ReleaseLeftScreen() {
  if (previousScreenType_ == screenType_) return;
  const ScreenKind* kind = KindOf(previousScreenType_);
  if (kind == nullptr || screens_[kind->type] == nullptr) return;
  // What the screen let go of is deleted now, before the next screen loads
  // its pictures; a screen made anew on each entry goes whole (its members
  // now, the screen itself through the game cast).
  if (kind->whenLeft == LeftRelease::kWholeScreen) {
    ReleaseScreen(screens_[kind->type], false, true);
  } else if (kind->whenLeft == LeftRelease::kRemovedMembers) {
    screens_[kind->type]->DeleteRemovedMembers();
  }
}

void TheScript::ReleaseUnheldPictures() {
  for (const ScreenKind& kind : kScreenKinds)
    if (kind.group != nullptr && kind.type != screenType_) ImageResources::Purge(kind.group);
  if (pets_) pets_->ReleasePictures();
  // What the pictures and the screens left on the heaps of the threads
  // that made them goes back to the system.
  platform::ReturnFreeHeapMemory();
}

void TheScript::ShowOptions() {
  // The open options dialog borrows from the reader: it goes first.
  ClearDialog(dialogs_[2]);
  dialogConfigs_[1].reset();
  dialogConfigs_[1] = std::make_unique<ConfigFile>(
      u"cfg/doptions.cfg", app_ != nullptr ? app_->GetThemeConfig() : nullptr);
  AnimatedAppScript::ShowOptions();
}

void TheScript::ShowRules() {
  ClearDialog(dialogs_[1]);
  dialogConfigs_[2].reset();
  dialogConfigs_[2] = NewRulesConfiguration();
  AnimatedAppScript::ShowRules();
}

std::unique_ptr<ConfigFile> TheScript::NewRulesConfiguration() {
  return std::make_unique<ConfigFileRulesDialog>(
      u"cfg/drules.cfg", app_ != nullptr ? app_->GetThemeConfig() : nullptr);
}

void TheScript::ClearDialog(CastMember*& dialog) { DeleteMember(dialog); }

PlayAsDialog* TheScript::NewPlayAsDialog(ConfigFilePlayAsDialog* config, Cast* cast) {
  return new CDQPlayAsDialog(GetPlayers(), config, this, cast, kDialogPlayAs, nullptr, app_);
}

void TheScript::ShowHighScoresDialog() {
  if (!highScoreConfig_) {
    DebugVar2(LogInfo, u"No high scores outside a game: the high-score dialog is not opened");
    return;
  }
  OpenHighScoresDialog();
}

void TheScript::OptionsRulesCheck(CastMember* member) {
  AnimatedAppScript::OptionsRulesCheck(member);
  if (member != nullptr && member == highScoresDialog_) highScoresDialog_ = nullptr;
}

void TheScript::OpenHighScoresDialog() {
  DeleteMember(highScoresDialog_);
  auto* config = dynamic_cast<TheHighScoresConfigFile*>(highScoreConfig_.get());
  if (config == nullptr) return;
  auto* dialog = new TheHighScoresDialog(config, GetCast(), kDialogHighScores,
                                         config->GetAttributes(), this, highlightedScoreRow_);
  highScoresDialog_ = dialog;
  dialog->Show(0, 0, -1, -1, false, 200);
}

// --- the in-game menu, the confirmations and the quit dialog ---------------------------------

void TheScript::ShowMenuDialog(const WString& section, int id) {
  DeleteMember(menuDialog_);
  Cast* cast = GetCast();
  if (cast == nullptr) return;
  auto* menu = new MenuDialog(menuDialogConfig_.get(), cast, id, this);
  menuDialog_ = menu;
  menu->Init(menuDialogConfig_.get(), section);
  menu->DisposeOnMouseDownOutside();
  if (app_ != nullptr) app_->PauseGame(true, true);
  auto* box = dynamic_cast<ControlBackground*>(menu->GetBackgroundControl());
  if (AnimationManager* manager = Manager()) {
    const int ms = gameConfig_ ? gameConfig_->screenFadeTime : 500;
    manager->FadeTo(box != nullptr ? box->dimAlpha : 160, static_cast<uint32_t>(ms > 0 ? ms : 0),
                    nullptr);
  }
  menu->Show(0, 0, -1, -1, false, 200);
}

void TheScript::OnMenuDialogItem(int item) {
  PlaySelect();
  switch (item) {
    case kMenuItemMainMenu:
      CloseDialogs();
      ShowMessagePopup(u"mainmenuconfirmation", kDialogMainMenuConfirmation, this, -1, -1, false);
      break;
    case kMenuItemOptions:
    case kMenuItemRules: {
      CloseDialogs();
      // The time the dialog is up inside the call does not count against
      // the menu's fade.
      const uint32_t before = ticks::Now();
      if (item == kMenuItemOptions) {
        ShowOptions();
      } else {
        ShowRules();
      }
      if (AnimationManager* manager = Manager()) manager->SetPauseShift(static_cast<int>(ticks::Now() - before));
      break;
    }
    case kMenuItemHighScores:
      CloseDialogs();
      ShowHighScoresDialog();
      break;
    case kMenuItemNewGame:
      CloseDialogs();
      ShowMessagePopup(u"newgameconfirmation", kDialogNewGameConfirmation, this, -1, -1, false);
      break;
    case kMenuItemResume:
      ResumeAfterDialog(true);
      break;
    case kMenuItemQuit:
      CloseDialogs();
      ShowMessagePopup(u"quitconfirmation", kDialogQuitConfirmation, this, -1, -1, false);
      break;
    default:
      break;
  }
}

void TheScript::CloseDialogs() {
  if (Cast* cast = GetCast()) cast->ForceDialogsDispose(true);
}

bool TheScript::ShowQuitDialog() {
  DeleteMember(quitDialog_);
  Cast* cast = GetCast();
  if (cast == nullptr) return false;
  auto* dialog = new QuitDialog(app_, this, quitConfig_.get(), cast, kDialogQuit, nullptr, nullptr);
  quitDialog_ = dialog;
  dialog->Init(quitConfig_.get(), u"dialog");
  dialog->Show(0, 0, -1, -1, false, 200);
  return true;
}

void TheScript::ShowMessagePopup(const WString& section, int id) {
  ShowMessagePopup(section, id, this, -1, -1, false);
}

void TheScript::ShowMessagePopup(const WString& section, int id, DialogListener* listener, int x,
                                 int y, bool topmost) {
  DeleteMember(popup_);
  Cast* cast = GetCast();
  if (cast == nullptr) return;
  auto* popup = new CDQMessagePopup(popupConfig_.get(), cast, id, listener);
  popup_ = popup;
  popup->Init(popupConfig_.get(), section);
  popup->Show(topmost ? 1 : 0, 0, -1, -1, topmost, 200);
  if (x != -1) popup->Move(x, y, true);
}

void TheScript::WaitOnLoadingThread(bool kill) {
  if (!assetThread_) return;
  if (kill) assetThread_->Kill();
  if (assetThread_->IsRunning() && assetThread_->WasStarted()) {
    // Bounded like every wait: a thread that never ends is given up on.
    for (int i = 0; i < 30000 && assetThread_->IsRunning(); ++i) ticks::Delay(1);
  }
  if (kill) assetThread_.reset();
}

void TheScript::WaitOnGameResources() {
  Thread* thread = GetGameLoadingThread();
  if (thread == nullptr || thread->IsFinished()) return;
  // The load is finite; a thread cannot be killed, and what it writes must
  // outlive it, so the wait goes on, noted every few seconds.
  while (!thread->WaitFinished(5000))
    DebugVar2(LogInfo,
              u"The game resources are still loading: waiting for them before the teardown");
}

void TheScript::CountGamePlayed() {
  if (!countingEnabled_ || gameCounted_) return;
  // No settings object (0): nothing counted yet.
  if (GameSettings::Current().CountGamePlayed() > 0) gameCounted_ = true;
}

void TheScript::RunDebugSearchOrder() {
  const int quib = GameSettings::Current().QuibHack();
  ConfigFile order(u"cfg/SearchScreen.cfg");
  const DebugSearchStep step = SearchDiagnostics::Instance().NextSearch(quib, order);
  if (step.writeFinalReport) WriteDiagnosticsReport(u"final_diagnostics.txt", this);
  ReleaseSearchScreens();
  StartSearch(step.location, step.number, false);
}

// --- screens ------------------------------------------------------------------------------

// Each screen is made by its row of kScreenKinds; a type still without a
// screen gives null and the switch to it lets the story go on.
CMDorsaScreen* TheScript::NewScreen(int type) {
  const ScreenKind* kind = KindOf(type);
  return kind != nullptr && kind->make != nullptr ? kind->make(this) : nullptr;
}

void TheScript::StartDemoGame(const WString& name) {
  ConfigFilePlayers* players = GetPlayers();
  if (players == nullptr || !ConfigFilePlayers::IsTypedName(name)) {
    DebugVar2(LogInfo, u"demo_player \"%s\" is no player name: the menu waits", name);
    return;
  }
  WString found = players->ContainsPlayer(name);
  if (found.empty()) {
    players->AddPlayer(name);
    found = name;
  }
  PlayAsDialogClosed(true, found);
  ButtonClicked(1, 1);
}

MiniGameClock* TheScript::NewClock(CMDorsaScreen* screen) { return new HudMiniGameClock(screen); }

MiniGameDonations* TheScript::NewDonationBox(CMDorsaScreen* screen, CGameDonations* counter) {
  return new HudMiniGameDonations(screen, counter);
}

void TheScript::EnableJournalButton(bool on) {
  Cast* cast = GetCast();
  if (cast == nullptr) return;
  for (CastMember* member : cast->GetCastMembers()) {
    if (member->GetID() != kPanelJournalButton) continue;
    if (auto* button = dynamic_cast<CastMemberButton*>(member)) button->SetEnabled(on);
  }
}

CMDorsaScreen* TheScript::NewSearchScreen() { return new CSearchScreen(this); }

CMDorsaScreen* TheScript::GetScreen(int type) const {
  return type >= 0 && type < kGameScreenTypeCount ? screens_[type] : nullptr;
}

CMDorsaScreen* TheScript::CreateScreen(int type) {
  CMDorsaScreen* screen = NewScreen(type);
  if (screen == nullptr) return nullptr;
  screen->CreateObjects();
  screen->GroupShow(true);
  // A screen is in a cast only while it is active.
  screen->SetCast(nullptr);
  return screen;
}

void TheScript::LeaveCurrentScreen() { LeaveScreen(false); }

void TheScript::LeaveScreen(bool keepCutscene) {
  if (!keepCutscene) ShowLoadingSplash(true);
  StopScreenMusic();
  Channel::StopAll();
  // Each screen that wants a heads-up button enables it when it is entered
  // (the map its journal button, a search its map and hint buttons).
  for (int id : {kHudMapButton, kHudJournalButton, kHudHintButton}) EnableHudButton(id, false);
  for (CMDorsaScreen* screen : screens_) {
    // The cut-scene screen that shows the next page stays as it is, its
    // scene with it.
    if (screen == nullptr || (keepCutscene && screen == screens_[ScreenCutscene])) continue;
    screen->GroupShow(false);
    screen->SetActive(false);
  }
  for (auto& cached : searchCache_) {
    cached.second->GroupShow(false);
    cached.second->SetActive(false);
  }
}

void TheScript::StoreScreenState() {
  const ScreenKind* kind = KindOf(screenType_);
  if (kind == nullptr || !kind->storesProgress) return;
  if (GameScreenEntry* entry = EntryOf(screens_[screenType_])) entry->StoreProgress();
}

void TheScript::SwitchScreen(int type, bool prepare) {
  // One cut-scene after another: the page on show stays until the next
  // one, built in this frame, replaces it; no loading picture between them.
  LeaveScreen(type == ScreenCutscene && screenType_ == ScreenCutscene);
  StoreScreenState();
  previousScreenType_ = screenType_;
  screenType_ = type;
  // What the screen left held goes before the next screen's pictures come;
  // one cut-scene after another keeps what its next page may take.
  ReleaseLeftScreen();
  if (previousScreenType_ != type) ReleaseUnheldPictures();
  LoadScreenPictures(type);
  CMDorsaScreen*& screen = screens_[type];
  if (screen == nullptr) screen = CreateScreen(type);
  if (screen == nullptr) {
    DebugVar2(LogInfo, u"There is no screen of type %d: the story goes on", type);
    RequestStoryAdvance();
    return;
  }
  if (prepare) {
    if (GameScreenEntry* entry = EntryOf(screen)) entry->PrepareEntry();
  }
  screen->ChangeState(ScreenStateEntry);
  screen->SetActive(true);
  HoldArrivingScreen(screen);
  releasePending_ = true;
  const ScreenKind* kind = KindOf(type);
  if (kind != nullptr && kind->music != nullptr) PlayScreenMusic(kind->music);
}

void TheScript::ShowMap(bool refresh) { SwitchScreen(ScreenMap, refresh); }

void TheScript::ShowJournal(bool refresh) { SwitchScreen(ScreenJournal, refresh); }

void TheScript::ShowCutscene(bool start) { SwitchScreen(ScreenCutscene, start); }

void TheScript::SetCutscenePlayList(const WString& list) {
  if (GameScreenEntry* entry = EntryOf(screens_[ScreenCutscene])) entry->SetPlayList(list);
}

void TheScript::ShowMatchTheFlyer(bool newGame) { SwitchScreen(ScreenMatchTheFlyer, newGame); }

void TheScript::ShowUnshredTheFlyer(bool newGame) { SwitchScreen(ScreenUnshredTheFlyer, newGame); }

bool TheScript::CheatMode() {
  TheGame* game = TheGame::Instance();
  return game != nullptr && game->CheatMode();
}

void TheScript::ShowLoadingSplash(bool show) {
  // Between two screens presses wait: the game cast's (the heads-up
  // buttons) and the arriving screen's. The screen that takes the picture
  // away has arrived: both take presses after the guard time, so the rest
  // of a burst of clicks on the screen before never lands on it.
  if (Cast* cast = GetGameCast()) cast->HoldPresses(show);
  if (!show) {
    CMDorsaScreen* screen = screenType_ == ScreenSearch ? currentSearch_ : GetScreen(screenType_);
    if (Cast* own = screen != nullptr ? screen->GetScreenCast() : nullptr) {
      own->HoldPresses(false);
      own->GuardPresses();
    }
  }
  if (loadingPicture_ == nullptr) return;
  loadingPicture_->SetAlpha(255);
  loadingPicture_->Show(show);
}

void TheScript::HoldArrivingScreen(CMDorsaScreen* screen) {
  Cast* cast = GetGameCast();
  Cast* own = screen != nullptr ? screen->GetScreenCast() : nullptr;
  if (own != nullptr && cast != nullptr && cast->PressesHeld()) own->HoldPresses(true);
}

MapLocations* TheScript::GetMapLocations() {
  return dynamic_cast<MapLocations*>(screens_[ScreenMap]);
}

// --- search screens -----------------------------------------------------------------------

void TheScript::StartSearch(const WString& location, int number, bool replay) {
  LeaveCurrentScreen();
  pendingSearch_ = SearchLocationKey(location, number, replay);
  pendingSearchState_ = GetState();
  ChangeState(AppStateGameEnterSearch);
}

void TheScript::EnterSearchScreen() {
  SetState(pendingSearchState_);
  StoreScreenState();
  previousScreenType_ = screenType_;
  screenType_ = ScreenSearch;
  ReleaseLeftScreen();
  ReleaseUnheldPictures();
  preparedSearches_.erase(pendingSearch_);
  auto cached = searchCache_.find(pendingSearch_);
  CMDorsaScreen* screen =
      cached != searchCache_.end()
          ? cached->second
          : GetSearchScreen(pendingSearch_.location, pendingSearch_.number, pendingSearch_.replay);
  currentSearch_ = screen;
  if (screen == nullptr) {
    DebugVar2(LogInfo, u"There is no search screen for %s %d: the story goes on",
              pendingSearch_.location, pendingSearch_.number);
    RequestStoryAdvance();
    return;
  }
  screen->ChangeState(ScreenStateEntry);
  screen->SetActive(true);
  HoldArrivingScreen(screen);
  releasePending_ = true;
}

CMDorsaScreen* TheScript::GetSearchScreen(const WString& location, int number, bool replay) {
  const SearchLocationKey key(location, number, replay);
  auto cached = searchCache_.find(key);
  if (cached != searchCache_.end()) return cached->second;
  CMDorsaScreen* screen = NewSearchScreen();
  if (screen == nullptr) return nullptr;
  screen->SetCast(nullptr);
  if (SearchScreenEntry* search = SearchOf(screen)) {
    search->SetLocation(location, number, replay);
    search->LoadImageGroup();
    search->LoadSearch(location, number, replay);
  }
  searchCache_[key] = screen;
  return screen;
}

void TheScript::ReleaseSearchScreens() {
  std::map<SearchLocationKey, CMDorsaScreen*> cache;
  cache.swap(searchCache_);
  preparedSearches_.clear();
  currentSearch_ = nullptr;
  for (auto& cached : cache) ReleaseScreen(cached.second, false);
}

bool TheScript::PrepareSearchScreen(const SearchLocationKey& key) {
  if (searchCache_.count(key) != 0) return true;
  if (GetSearchScreen(key.location, key.number, key.replay) == nullptr) return false;
  preparedSearches_.insert(key);
  return true;
}

void TheScript::ReleaseUnpreparedSearchScreens() {
  std::map<SearchLocationKey, CMDorsaScreen*> kept;
  for (const SearchLocationKey& key : preparedSearches_) {
    auto cached = searchCache_.find(key);
    if (cached == searchCache_.end()) continue;
    kept.insert(*cached);
    searchCache_.erase(cached);
  }
  ReleaseSearchScreens();
  searchCache_.swap(kept);
  for (const auto& cached : searchCache_) preparedSearches_.insert(cached.first);
}

void TheScript::ReleaseScreen(CMDorsaScreen*& screen, bool ownTeardown, bool membersNow) {
  if (screen == nullptr) return;
  CMDorsaScreen* gone = screen;
  screen = nullptr;
  gone->SetActive(false);
  GameScreenEntry* entry = EntryOf(gone);
  if (!(ownTeardown && entry != nullptr && entry->OwnTeardown())) gone->DestroyObjects();
  gone->RemoveAllCastMembers();
  if (membersNow) gone->DeleteRemovedMembers();
  // Through the game cast, which deletes it at the end of its cycle; a
  // screen that is in no cast joins it for that.
  Cast* cast = GetGameCast();
  if (cast != nullptr && gone->GetCast() != cast) gone->SetCast(cast);
  Cast::Release(gone, Cast::ReleaseTime::kAtCycleEnd);
}

bool TheScript::LoadSearchScreen(const SearchLocationKey& key) {
  return GetSearchScreen(key.location, key.number, key.replay) != nullptr;
}

int TheScript::CountRemainingClues(const SearchLocationKey& key) {
  auto cached = searchCache_.find(key);
  if (cached == searchCache_.end()) return 0;
  SearchScreenEntry* search = SearchOf(cached->second);
  return search != nullptr ? search->CountRemainingClues() : 0;
}

std::vector<WString> TheScript::GetSearchPets(const SearchLocationKey& key) {
  auto cached = searchCache_.find(key);
  if (cached == searchCache_.end()) return {};
  SearchScreenEntry* search = SearchOf(cached->second);
  return search != nullptr ? search->GetPets() : std::vector<WString>();
}

// --- the left panel and its found pets ----------------------------------------------------

void TheScript::CreateLeftPanel() {
  if (loadingPicture_ == nullptr && GetCast() != nullptr) {
    loadingPicture_ = new CastMemberImage(GetCast(), u"img_loading_splash", 0, 0, 1);
    loadingPicture_->SetName(u"LoadingSplash");
    loadingPicture_->Hide();
  }
  CreateGameState();
  if (!leftPanel_) leftPanel_ = std::make_unique<LeftPanel>(this, this);
  leftPanel_->CreateMembers();
  DeleteVehicleNodes();
  leftPanel_->CreateVehicleNodes();
  RefreshFoundPets();
}

void TheScript::AddFoundPet(const WString& id) {
  foundPetList_.push_back(id);
  RefillPetSlots();
}

void TheScript::RefreshFoundPets() {
  foundPetList_.clear();
  if (leftPanel_) leftPanel_->ClearSlots();
  for (auto& cached : searchCache_) {
    if (SearchScreenEntry* search = SearchOf(cached.second)) {
      for (const WString& pet : search->GetFoundPets()) AddFoundPet(pet);
    }
  }
  if (gameState_) {
    for (const WString& pet : gameState_->GetFoundPets()) AddFoundPet(pet);
  }
}

void TheScript::RefillPetSlots() {
  if (leftPanel_) leftPanel_->RefillPetSlots(foundPetList_);
}

void TheScript::DeleteVehicleNodes() {
  if (leftPanel_) leftPanel_->DeleteVehicleNodes();
}

void TheScript::ShowLeftPanel(bool show) {
  if (leftPanel_) leftPanel_->Show(show);
}

// --- music --------------------------------------------------------------------------------

// --- the search screen's heads-up buttons ---------------------------------------------------

namespace {

CastMemberButton* HudButton(LeftPanel* panel, int id) {
  if (panel == nullptr) return nullptr;
  for (CastMemberImage* member : panel->GetMembers()) {
    auto* button = dynamic_cast<CastMemberButton*>(member);
    if (button != nullptr && button->GetID() == id) return button;
  }
  return nullptr;
}

}  // namespace

bool TheScript::HasHudButton(int id) { return HudButton(leftPanel_.get(), id) != nullptr; }

void TheScript::EnableHudButton(int id, bool on) {
  if (CastMemberButton* button = HudButton(leftPanel_.get(), id)) button->SetEnabled(on);
}

void TheScript::RouteHudButtons(ButtonListener* listener) {
  for (int id : {kHudHintButton, kHudMapButton}) {
    if (CastMemberButton* button = HudButton(leftPanel_.get(), id))
      button->SetButtonListener(listener != nullptr ? listener : this);
  }
}

void TheScript::PlayScreenMusic(const WString& key) {
  musicKey_ = key;
  if (music_) music_->PlayScreenMusic(key, musicConfig_.get(), gameConfig_.get(), GetCast());
}

void TheScript::PlayMusic(const WString& track, int loops) {
  if (music_) music_->PlayMusic(track, loops);
}

void TheScript::PlayNextTrack() {
  if (music_) music_->PlayNextTrack();
}

void TheScript::StopMusic() {
  if (music_) music_->StopMusic();
}

void TheScript::StopScreenMusic() {
  musicKey_.clear();
  if (music_) music_->StopScreenMusic();
}

// --- the menu logo --------------------------------------------------------------------------

void TheScript::CreateMenuObjects() {
  if (logo_ == nullptr && GetCast() != nullptr) logo_ = new CLogoController(GetCast(), GetMenuConfig());
  AppScript::CreateMenuObjects();
}

// --- the saved game and the players -------------------------------------------------------

WString TheScript::GetSaveFileName() {
  WString name = app_ != nullptr ? app_->GetPlayerName() : WString();
  if (!name.empty() && name[0] == u' ') name.erase(0, 1);
  if (!ConfigFilePlayers::IsTypedName(name) || IsReservedSaveName(name)) {
    DebugVar2(LogInfo,
              u"The player name \"%s\" makes no saved-game file name: the game is not saved", name);
    return WString();
  }
  if (GetGameVariant() == 2) name += u"_ext";
  return name + u".cfg";
}

void TheScript::CreateGameState() {
  // The map is made here, not on its first switch, and builds its members
  // only once the saved game is loaded, from which it takes its locations.
  if (screens_[ScreenMap] == nullptr) {
    screens_[ScreenMap] = NewScreen(ScreenMap);
    if (screens_[ScreenMap] != nullptr) screens_[ScreenMap]->SetCast(nullptr);
  }
  const WString path = GetSaveFileName();
  if (!gameState_) gameState_ = std::make_unique<CDQGameStateData>(this, path);
  gameState_->Load(path);
  if (screens_[ScreenMap] != nullptr) screens_[ScreenMap]->CreateObjects();
}

void TheScript::SaveForLostDisplay() {
  TheScript* script = displayLostSaver_;
  if (script == nullptr || !script->gameState_) return;
  // A deleted player's game has no file any more: it is not written back.
  if (!script->gameState_->GetSavePath().empty()) script->gameState_->Save();
}

bool TheScript::IsDeletedPlayersSave(const WString& path) {
  // Both variants: deleting a player removes both files.
  return !lastDeletedPlayer_.empty() &&
         (path == lastDeletedPlayer_ + u".cfg" || path == lastDeletedPlayer_ + u"_ext.cfg");
}

void TheScript::DestroyGameObjects(bool full) {
  WaitOnLoadingThread(false);
  DeleteMember(highScoresDialog_);
  highScoreConfig_.reset();
  if (!full) return;
  WaitOnGameResources();
  // The screens that the script tears down first, then those that may tear
  // themselves down (the cut-scene screen's scene).
  for (EndRelease pass : {EndRelease::kReleased, EndRelease::kOwnTeardown}) {
    for (const ScreenKind& kind : kScreenKinds)
      if (kind.atGameEnd == pass)
        ReleaseScreen(screens_[kind.type], pass == EndRelease::kOwnTeardown);
  }
  // A deleted player's game has no file any more: it is not written back.
  if (gameState_ && !gameState_->GetSavePath().empty()) gameState_->Save();
  gameState_.reset();
  pets_.reset();
  StopMusic();
}

void TheScript::DestroyGame() {
  stopping_ = true;
  DestroyGameObjects(fullTeardown_);
  if (Cast* cast = GetGameCast()) {
    cast->DeleteBackground();
    cast->SetBackground(static_cast<Image*>(nullptr));
  }
  CastMember* picture = loadingPicture_;
  loadingPicture_ = nullptr;
  DeleteMember(picture);
}

void TheScript::SetPlayAsNames() {
  // The name is the chosen player's: the menu's line shows it together with
  // the welcome text, which is no part of the name.
  ConfigFilePlayers* players = GetPlayers();
  WString name = players != nullptr ? players->currentPlayer : WString();
  const WString prefix = GetPlayerNamePrefix();
  const size_t at = prefix.empty() ? WString::npos : name.find(prefix);
  if (at != WString::npos) name.erase(at, prefix.size());
  if (app_ == nullptr) return;
  WString file = name.empty() ? WString() : name + u".plr";
  StringUtils::ToLower(file);
  app_->SetPlayerNames(file, name, name);
}

bool TheScript::PlayAsDialogClosed(bool chosen, const WString& name) {
  if (name.empty()) {
    if (app_ != nullptr)
      app_->SetPlayerNames(app_->GetPlayerFileName(), WString(),
                                 app_->GetPlayerNameOnly());
    return false;
  }
  if (chosen) {
    SetPlayerLineText(name);
    if (ConfigFilePlayers* players = GetPlayers()) players->SetCurrentPlayer(name);
    if (app_ != nullptr)
      app_->SetPlayerNames(app_->GetPlayerFileName(), name,
                                 app_->GetPlayerNameOnly());
    if (gameState_) {
      if (!gameState_->GetSavePath().empty()) {
        gameState_->Save();
      } else {
        gameState_.reset();
        const WString path = GetSaveFileName();
        gameState_ = std::make_unique<CDQGameStateData>(this, path);
        gameState_->Load(path);
      }
    }
  }
  return true;
}

void TheScript::DeletedPlayer(const WString& name) {
  if (!ConfigFilePlayers::IsTypedName(name)) {
    DebugVar2(LogInfo, u"The player \"%s\" breaks the name rule: nothing is deleted", name);
    return;
  }
  lastDeletedPlayer_ = name;
  // A reserved name never had a saved game of its own: its file is the game's.
  // The plain names too: with the cipher off the saves are written plain.
  if (!IsReservedSaveName(name)) {
    for (const char16_t* end : {u".cfge", u"_ext.cfge", u".cfg", u"_ext.cfg"}) File::Delete(name + end);
  }
  // The game in memory is that player's: it is never written again, under
  // that name or any other (a player made again under the name, in any
  // letter case, starts a new game).
  if (gameState_ && IsDeletedPlayersSave(gameState_->GetSavePath())) gameState_->ForgetSavePath();
  if (ConfigFilePlayers* players = GetPlayers()) players->DeletePlayer(name);
}
