// The application script: construction and shutdown, the state chain, the fade cues and the loading threads.
#include "framework/appscript/AppScript.h"

#include "framework/appscript/AppScriptFrameworkServices.h"
#include "framework/appscript/ConfigFilePlayers.h"
#include "framework/appscript/ConfigFileSplash.h"
#include "framework/appscript/CpuSpeedCheck.h"
#include "framework/cast/AnimationManager.h"
#include "framework/cast/StateRequest.h"
#include "framework/cast/CastMemberTextImage.h"
#include "framework/core/Application.h"
#include "framework/core/ConfigFileGame.h"
#include "framework/core/Thread.h"
#include "framework/core/TickSource.h"
#include "framework/dialogs/Control.h"
#include "framework/media/Image.h"
#include "framework/media/Music.h"
#include "framework/media/Sound.h"

// Runs the program as a chain of states, from the splash and its pages through the menu into the
// game and back. DoState does the work of one state, which either requests the next state itself
// or starts a fade whose end reaches Cue, and Cue makes the request. The menu cast and the game
// cast take turns as the current cast, and both the manager and currentCast_ are told of each
// switch. Loading threads may fetch resources meanwhile: DoScript drops the finished ones, and the
// menu is not built before the flag set by LoadMenuResources. Shutdown depends on its order:
// threads first, then members, then the pictures, configurations and music they borrow.
int AppScript::multilineSplit_ = 0;
WString AppScript::multilineEnd_;

namespace {

// How long WaitOnThreads waits for one thread before it gives up waiting.
constexpr uint32_t kThreadWaitMs = 30000;

// AppStateQuit: the program ends with status 0 after this frame.
void DoStateQuit() {
  Application::quitCode = 0;
  Application::quit = true;
}

// Free functions taking the framework, because the constructor's initializer list needs both
// results to build menuCast_. Without a framework the answer is null, which the callers test for.
AnimationManager* ManagerOf(AppScriptFrameworkServices* framework) {
  return framework != nullptr ? framework->GetMainManager() : nullptr;
}

Canvas* FadeCanvasOf(AppScriptFrameworkServices* framework) {
  AnimationManager* manager = ManagerOf(framework);
  return manager != nullptr ? manager->GetFadeCanvas() : nullptr;
}

}  // namespace

// The usage tracker's view of the script and the application.
class AppScript::TrackerLink : public Tracker::Services {
 public:
  explicit TrackerLink(AppScript* script) : script_(script) {}
  int GetSessionId() override {
    // The framework may be missing, in which case the session is reported as 0.
    return script_->framework_ ? script_->framework_->GetSessionId() : 0;
  }
  int GetGameVariantId() override { return script_->GetGameVariant(); }
  void CreateNewWebUpdater(int mode, const WString& first, const WString& second) override {
    if (script_->framework_) script_->framework_->CreateNewWebUpdater(mode, first, second);
  }

 private:
  AppScript* script_;
};

// Told when a loading text leaves its cast: one its own script takes away
// and the cast deletes is forgotten, so it is never deleted a second time.
class AppScript::LoadingTextWatch : public RemoveListener {
 public:
  explicit LoadingTextWatch(AppScript* script) : script_(script) {}
  void Remove(CastMember* member, bool deleteAfter) override {
    // A text that leaves its cast without being deleted stays recorded, so DeleteLoadingTexts can
    // still free it.
    if (deleteAfter) script_->ForgetLoadingText(member);
  }

 private:
  AppScript* script_;
};

// --- construction and shutdown ------------------------------------------------------------

AppScript::AppScript(AppScriptFrameworkServices* framework, GameTime* gameTime)
    : Script(gameTime),
      framework_(framework),
      menuCast_(ManagerOf(framework), FadeCanvasOf(framework)),
      trackerLink_(std::make_unique<TrackerLink>(this)),
      loadingTextWatch_(std::make_unique<LoadingTextWatch>(this)) {
  SetName(u"AppScript");
  menuCast_.SetName(u"MenuCast");
  AnimationManager* manager = Manager();
  // Read before SetCast below: from then on the manager's cast is the menu cast, and asking it
  // would no longer give the game cast.
  gameCast_ = manager != nullptr ? manager->GetCast() : nullptr;
  currentCast_ = &menuCast_;
  // The splash, its pages and the menu are shown on the menu cast; the
  // game cast comes in state 15.
  if (manager != nullptr) manager->SetCast(&menuCast_);
}

AppScript::~AppScript() {
  // The tracker works through trackerLink_, which reads this script and the framework, so it ends
  // while all three are still usable.
  tracker_.reset();
  // The loading threads reach this object through the application: they
  // end before anything they may touch goes.
  WaitOnThreads();
  // Members first, then what they borrow from: every dialog and loading
  // text goes through the cast that lists it and is deleted now, while the
  // configurations, pictures and fonts it uses still exist.
  // The child dialogs first: they report to the play-as and options dialogs.
  for (CastMember*& dialog : childDialogs_) DeleteMember(dialog);
  for (CastMember*& dialog : dialogs_) DeleteMember(dialog);
  DeleteMenuParts();
  DeleteLoadingTexts();
  if (gameCast_ != nullptr) gameCast_->EndAnimationCycle();
  AnimationManager* manager = Manager();
  // The cursor and the main manager must not keep the menu cast, which goes
  // with this object.
  if (framework_ != nullptr) {
    CastMember* cursor = framework_->GetCursorMember();
    if (cursor != nullptr && cursor->GetCast() == &menuCast_) cursor->SetCast(nullptr);
  }
  if (manager != nullptr) {
    // FadeIn and FadeOut register this script as the fade's listener. A fade still running would
    // otherwise report its end to a destroyed object.
    manager->ForgetFadeListener(this);
    manager->ReleaseCast(&menuCast_);
    // Cleared only when it is this script: one that another owner has set in the meantime stays.
    if (manager->GetScript() == this) manager->SetScript(nullptr);
  }
  if (framework_ != nullptr) framework_->SetScript(nullptr);
  menuCast_.EndAnimationCycle();
  menuCast_.DestroyCastMembers(this);
  // The extra controls own what the extra buttons were made from.
  extraControls_.clear();
  // A virtual call made in a destructor runs this class's own version, even if the object was an
  // AnimatedAppScript. A derived class must therefore release what its override looks after in its
  // own destructor.
  DeleteSplashPageImage();
  loadingConfig_.reset();
  splash_.reset();
  menuConfig_.reset();
  players_.reset();
  for (std::unique_ptr<ConfigFile>& config : dialogConfigs_) config.reset();
  // Playback stops before the two tracks below are freed, so that nothing is still being played
  // from them.
  if (Music::IsPlaying()) Music::Stop();
  splashMusic_.reset();
  menuMusic_.reset();
  menuClickSound_.reset();
}

// --- small helpers ----------------------------------------------------------------------

AnimationManager* AppScript::Manager() const { return ManagerOf(framework_); }

ConfigFileGame* AppScript::GameConfig() const {
  return framework_ != nullptr ? framework_->GetGameConfig() : nullptr;
}

// Before DoStateInit has read the splash configuration the fade time is 0 and NoMenu answers
// false, so neither result means anything earlier than that.
int AppScript::SplashFadeTime() const { return splash_ ? splash_->fadeTime : 0; }
bool AppScript::NoMenu() const { return splash_ && splash_->noMenu; }

bool AppScript::GameFullScreen() const {
  ConfigFileGame* game = GameConfig();
  return game != nullptr && game->fullscreen;
}


Cast* AppScript::GetCast() {
  AnimationManager* manager = Manager();
  return manager != nullptr ? manager->GetCast() : nullptr;
}

// A negative time counts as 0. Passing this script as the listener is what brings the fade's end
// to Cue. Without a manager no fade starts and no cue comes, so a state that relies on one does
// not move on by itself.
void AppScript::FadeIn(int ms) {
  if (AnimationManager* manager = Manager()) manager->FadeIn(ms > 0 ? ms : 0, this, false);
}

void AppScript::FadeOut(int ms, bool forced) {
  if (AnimationManager* manager = Manager()) manager->FadeOut(ms > 0 ? ms : 0, this, forced);
}

void AppScript::SetFullScreen(bool on) {
  if (AnimationManager* manager = Manager()) manager->SetScreenMode(on);
}

// An empty name gives null, which callers hand on as "no background". Any other name gives an
// Image object, so a result that is not null does not prove that the file could be read.
std::unique_ptr<Image> AppScript::LoadImage(const WString& name) {
  return name.empty() ? nullptr : std::make_unique<Image>(name, nullptr);
}

// Either cast may be showing the picture through a plain pointer, so that pointer is cleared
// before the picture is freed. The comparison leaves a background that is some other picture, such
// as the menu's, in place.
void AppScript::DeleteSplashPageImage() {
  if (splashPageImage_ == nullptr) return;
  for (Cast* cast : {static_cast<Cast*>(&menuCast_), gameCast_}) {
    if (cast != nullptr && cast->GetBackground() == splashPageImage_.get())
      cast->SetBackground(nullptr);
  }
  splashPageImage_.reset();
}

void AppScript::DeleteClosedDialogs() {
  // A dialog counts as closed when it has no cast and neither cast still lists it among its
  // removed members. The second test matters because a dialog that has just left its cast may
  // still be on such a list.
  auto closed = [this](CastMember* dialog) {
    return dialog != nullptr && dialog->GetCast() == nullptr &&
           !menuCast_.RemovedMembersContains(dialog) &&
           (gameCast_ == nullptr || !gameCast_->RemovedMembersContains(dialog));
  };
  for (CastMember*& dialog : childDialogs_)
    if (closed(dialog)) DeleteMember(dialog);
  for (CastMember*& dialog : dialogs_)
    if (closed(dialog)) DeleteMember(dialog);
}

void AppScript::DeleteMember(CastMember*& member) {
  if (member == nullptr) return;
  // The caller's slot is emptied before the release, hence the copy. Whatever the release calls
  // back into, such as OptionsRulesCheck, then finds no pointer to the dying member. A second call
  // on the same slot does nothing.
  CastMember* gone = member;
  member = nullptr;
  // Deleted now, not at the end of a frame that may never come.
  Cast::Release(gone, Cast::ReleaseTime::kNow, {&menuCast_, gameCast_});
}

// Clears every slot that holds this member and deletes nothing itself. Without it DeleteMember
// would later release a member that is already gone.
void AppScript::OptionsRulesCheck(CastMember* member) {
  if (member == nullptr) return;
  // The rules and options dialogs, and every other member the script keeps.
  for (CastMember*& dialog : dialogs_) {
    if (dialog == member) dialog = nullptr;
  }
  for (CastMember*& dialog : childDialogs_) {
    if (dialog == member) dialog = nullptr;
  }
  ForgetLoadingText(member);
}

// Made at the first request and owned by the script. The setting is tested on every call, so
// switching it off hides a tracker that already exists without deleting it.
Tracker* AppScript::GetTracker() {
  ConfigFileGame* game = GameConfig();
  if (game == nullptr || !game->betatracker) return nullptr;
  if (!tracker_) tracker_ = std::make_unique<Tracker>(trackerLink_.get());
  return tracker_.get();
}

void AppScript::StartMenuMusic() {
  // There is no music object when the menu names none or when DoStateBuildMenu dropped one that
  // was not valid.
  if (menuMusic_) Music::FadeIn(menuMusic_.get(), 500, -1, 0.0);
}

void AppScript::ButtonClickSound() { Sound::Play(u"AU_DIALOG_SELECT", nullptr, -1, 1); }

// --- loading threads ----------------------------------------------------------------------

void AppScript::StartMenuLoadingThread() {
  // A thread that is still held blocks a second one, and the loaded flag below blocks a new one
  // after the first has done its work. Repeated calls are therefore harmless.
  if (framework_ == nullptr || !framework_->AllowLoadingThread() || menuThread_) return;
  if (MenuResourcesLoaded()) return;
  menuThread_.reset(framework_->NewLoadingThread(kLoadMenu));
}

int AppScript::LoadMenuResources(bool threaded) {
  // The caller's wish for threaded loading is overruled when the framework does not allow threads.
  // DoStateBuildMenu passes false to load on the spot.
  if (framework_ == nullptr || !framework_->AllowLoadingThread()) threaded = false;
  // With no menu there is nothing to read, but the flag below is still set so that nothing waits
  // for it.
  if (!NoMenu()) CreateMenuConfigurations(threaded);
  // The last step: everything the flag guards is written before it.
  menuResourcesLoaded_.store(true, std::memory_order_release);
  return 1;
}

void AppScript::DoScript(uint32_t now) {
  // The threads are polled after the script's own tick, so that tick still finds menuThread_ and
  // gameThread_ as they were.
  Script::DoScript(now);
  PollThread(menuThread_, u"MENU Screen failed to load some resources: %d",
             u"MENU Screen loaded resources: %d");
  PollThread(gameThread_, u"GAME failed to load some resources: %d",
             u"GAME loaded resources: %d");
}

void AppScript::PollThread(std::unique_ptr<Thread>& thread, const char16_t* failed,
                           const char16_t* loaded) {
  // Logs how a finished thread ended and then drops it. A result of -2 is logged with the failure
  // text, 3 with the success text, and 0 with neither. The pointer is emptied in all three cases,
  // which allows a new thread to be started.
  if (!thread || thread->IsRunning()) return;
  const int result = thread->GetReturnValue();
  if (result < 0) DebugVar2(LogInfo, failed, result);
  if (result >= 1) DebugVar2(LogInfo, loaded, result);
  thread.reset();
}

void AppScript::WaitOnThreads() {
  for (std::unique_ptr<Thread>* thread : {&menuThread_, &gameThread_}) {
    if (!*thread) continue;
    // Each thread gets its own start time. Two threads that do not end therefore hold up the
    // shutdown for about 60 seconds in total, not 30, with a check every 20 ms.
    const uint32_t start = ticks::Now();
    while ((*thread)->IsRunning() && ticks::Now() - start < kThreadWaitMs) ticks::Delay(20);
    thread->reset();
  }
}

// --- the states -------------------------------------------------------------------------

// The work of the states that do more than one thing, one step each.
struct AppScript::Steps {
  // Being nested in AppScript, these functions may use its private members. Each takes the script
  // as self, so a new step is declared here and not in the class.
  static void DoStateInit(AppScript& self);
  static void DoStateSplashStart(AppScript& self);
  static void DoStateSplashNextPage(AppScript& self);
  static void DoStateSplashPageLoad(AppScript& self);
  static void DoStateSplashPageShow(AppScript& self);
  static void DoStateSplashDone(AppScript& self);
  static void DoStateConnect(AppScript& self);
  static void DoStateBuildMenu(AppScript& self);
  static void DoStateMenuReady(AppScript& self);
  static void DoStateWebReply(AppScript& self);
  static void DoStateMenuFadeOut(AppScript& self);
  static void DoStateGameCast(AppScript& self);
  static void DoStateEnterGame(AppScript& self);
  static void DoStateRestartGame(AppScript& self);
  static void DoStateLeaveGame(AppScript& self);
  static void DoStateMenuCast(AppScript& self);
  static void DoStateBackToMenu(AppScript& self);
  // The settings' "splashbypass": the splash pages are skipped.
  static bool SplashBypassed(const AppScript& self);
};

void AppScript::DoState(int state) {
  // The presses the menu held as it came back from the game go with any
  // later state, after the cast's guard time.
  if (state != AppStateBuildMenu) menuCast_.HoldPresses(false);
  // Most cases end by requesting a state or by starting a fade. For those that start a fade the
  // successor is found in Cue, so the two switches have to be changed together.
  switch (state) {
    case AppStateInit: return Steps::DoStateInit(*this);
    case AppStateSplashStart: return Steps::DoStateSplashStart(*this);
    case AppStateSplashLoad: return StartMenuLoadingThread();
    case AppStateSplashNextPage: return Steps::DoStateSplashNextPage(*this);
    case AppStateSplashPageLoad: return Steps::DoStateSplashPageLoad(*this);
    case AppStateSplashPageShow: return Steps::DoStateSplashPageShow(*this);
    case AppStateSplashPageHide: return FadeOut(pageFadeTime_);
    case AppStateSplashDone: return Steps::DoStateSplashDone(*this);
    case AppStateConnect: return Steps::DoStateConnect(*this);
    case AppStateBuildMenu: return Steps::DoStateBuildMenu(*this);
    case AppStateMenuReady: return Steps::DoStateMenuReady(*this);
    case AppStateWebReply: return Steps::DoStateWebReply(*this);
    case AppStateMenuIdle: return ShowMenuIdle();
    case AppStateStartGame:
      // A restart comes from DoStateBackToMenu with the screen already faded out and no menu
      // showing, so it skips the menu's fade-out and goes straight to the game cast.
      return ChangeState(restartRequested_ ? AppStateGameCast : AppStateMenuFadeOut);
    case AppStateMenuFadeOut: return Steps::DoStateMenuFadeOut(*this);
    case AppStateGameCast: return Steps::DoStateGameCast(*this);
    case AppStateEnterGame: return Steps::DoStateEnterGame(*this);
    case AppStateRestartGame: return Steps::DoStateRestartGame(*this);
    case AppStateLeaveGame: return Steps::DoStateLeaveGame(*this);
    case AppStateMenuCast: return Steps::DoStateMenuCast(*this);
    case AppStateBackToMenu: return Steps::DoStateBackToMenu(*this);
    case AppStateQuitRequested: return ChangeState(AppStateQuitFadeOut);
    case AppStateQuitFadeOut: return FadeOut(GetMenuFadeTime());
    case AppStateQuit: return DoStateQuit();
    default:
      // States from AppStateGameBegin upwards belong to the game. A lower number without a case
      // above is ignored.
      if (state >= AppStateGameBegin) DoGameState(state);
      return;
  }
}

bool AppScript::Steps::SplashBypassed(const AppScript& self) {
  ConfigFileGame* game = self.GameConfig();
  return game != nullptr && game->splashbypass;
}

void AppScript::Steps::DoStateSplashStart(AppScript& self) {
  self.CreateSplashObjects();
  // The bypass jumps over AppStateSplashLoad, where the menu's loading thread otherwise starts, so
  // it is started here. There is also no fade-in and no splash music.
  if (SplashBypassed(self)) {
    self.StartMenuLoadingThread();
    self.ChangeState(AppStateSplashNextPage);
    return;
  }
  self.FadeIn(self.SplashFadeTime());
  if (self.framework_ != nullptr) self.framework_->ShowCursor();
  if (self.splashMusic_) Music::FadeIn(self.splashMusic_.get(), 500, -1, 0.0);
}

void AppScript::Steps::DoStateSplashNextPage(AppScript& self) {
  // The counter moves before the page is read, so DoStateSplashPageLoad sees the new page.
  // AppStateSplashPageHide leads back here, which makes this the head of the page loop.
  ++self.splashPage_;
  self.ChangeState(SplashBypassed(self) ? AppStateSplashDone : AppStateSplashPageLoad);
}

void AppScript::Steps::DoStateSplashPageLoad(AppScript& self) {
  const ConfigFileSplash::SplashPage page =
      self.splash_ ? self.splash_->Page(self.splashPage_) : ConfigFileSplash::SplashPage();
  // The page's values are kept in members because later states use them: the picture and fade time
  // in DoStateSplashPageShow, the display time in Cue, and the fade time again when the page is
  // hidden.
  self.splashPageImageName_ = page.img;
  self.pageDisplayTime_ = page.displayTime;
  self.pageFadeTime_ = page.fadeTime;
  // A page without a picture ends the loop, so an entry with an empty picture name also cuts off
  // the pages after it.
  if (self.splashPageImageName_.empty()) {
    self.ChangeState(AppStateSplashDone);
    return;
  }
  // From the second page on the screen has already been faded out by AppStateSplashPageHide. The
  // fade is still started, because its end is what makes Cue request AppStateSplashPageShow.
  self.FadeOut(self.SplashFadeTime());
  Music::FadeOut(self.SplashFadeTime());
}

void AppScript::Steps::DoStateSplashPageShow(AppScript& self) {
  // This runs between the fade-out and the fade-in, so the swap is not seen. The old picture is
  // taken off the casts and freed before the new one is loaded.
  self.DeleteSplashPageImage();
  self.splashPageImage_ = LoadImage(self.splashPageImageName_);
  if (Cast* cast = self.GetCast()) cast->SetBackground(self.splashPageImage_.get());
  self.FadeIn(self.pageFadeTime_);
}

void AppScript::Steps::DoStateSplashDone(AppScript& self) {
  // A multiplayer game first needs the result of the web check. DoStateConnect then starts the
  // same fades, and Cue treats their end in both states alike.
  if (self.framework_ != nullptr && self.framework_->MultiplayerGame()) {
    self.ChangeState(AppStateConnect);
    return;
  }
  self.FadeOut(self.SplashFadeTime());
  Music::FadeOut(self.SplashFadeTime());
}

void AppScript::Steps::DoStateMenuReady(AppScript& self) {
  // This state comes again after each return from the game. A thread still held is kept, but once
  // DoScript has dropped a finished one, another is requested.
  if (self.framework_ != nullptr && self.framework_->AllowLoadingThread() && !self.gameThread_)
    self.gameThread_.reset(self.framework_->NewLoadingThread(kLoadGame));
  if (AnimationManager* manager = self.Manager()) manager->SetMasterInput(true);
  self.ChangeState(AppStateWebReply, 100);
}

void AppScript::Steps::DoStateWebReply(AppScript& self) {
  // If the web updater is still running, nothing is taken and HandleWebReply works with the values
  // already there. The menu does not wait for the reply.
  self.TakeWebReply();
  self.HandleWebReply();
  self.ChangeState(AppStateMenuIdle);
}

void AppScript::Steps::DoStateMenuFadeOut(AppScript& self) {
  // Input stays off through the fade and the change of cast, so a click cannot reach the fading
  // menu. DoStateEnterGame turns it on again.
  if (AnimationManager* manager = self.Manager()) manager->SetMasterInput(false);
  if (self.menuConfig_ != nullptr) {
    self.FadeOut(self.GetMenuFadeTime());
    Music::FadeOut(self.GetMenuFadeTime());
  } else {
    // Without a menu there is no fade to wait for.
    self.ChangeState(AppStateGameCast);
  }
}

void AppScript::Steps::DoStateGameCast(AppScript& self) {
  // The restart is used up here, after AppStateStartGame has read the flag. Left set, it would
  // make the next leaving of the game start the game again instead of showing the menu.
  self.restartRequested_ = false;
  if (AnimationManager* manager = self.Manager()) manager->SetCast(self.gameCast_);
  self.currentCast_ = self.gameCast_;
  self.ChangeState(AppStateEnterGame);
}

void AppScript::Steps::DoStateEnterGame(AppScript& self) {
  AnimationManager* manager = self.Manager();
  if (manager != nullptr) {
    manager->SetMasterAlpha(0);
    manager->SetFadePriority(-2);
  }
  if (self.framework_ != nullptr) self.framework_->ShowCursor();
  if (manager != nullptr) manager->SetMasterInput(true);
  self.InitGame();
  // The game shows none of the menu's dialogs.
  self.DeleteClosedDialogs();
  // The splash objects otherwise go in DoStateBuildMenu, a state that a program without a menu
  // does not pass through on its way to the game.
  if (self.NoMenu()) self.DeleteSplashObjects();
  // Without loading threads the game's resources are loaded here, and the script stands still
  // until they are in. AppStateGameBegin is requested only afterwards.
  if (self.framework_ != nullptr && !self.framework_->AllowLoadingThread())
    self.framework_->LoadGameResources(false);
  self.ChangeState(AppStateGameBegin);
}

void AppScript::Steps::DoStateRestartGame(AppScript& self) {
  // The flag steers the whole round trip: LeaveGame keeps the variant and fades out, MenuCast
  // switches casts, BackToMenu destroys the game and requests StartGame, and that goes directly to
  // GameCast and EnterGame, where InitGame builds the game anew.
  self.restartRequested_ = true;
  self.ChangeState(AppStateLeaveGame);
}

void AppScript::Steps::DoStateLeaveGame(AppScript& self) {
  // The chosen variant is forgotten on a real exit but kept for a restart, which has to bring up
  // the same game.
  if (!self.restartRequested_) self.gameVariant_ = -1;
  if (AnimationManager* manager = self.Manager()) {
    manager->SetMasterInput(false);
    manager->SetFadePriority(-2);
  }
  self.FadeOut(self.GetMenuFadeTime(), true);
}

void AppScript::Steps::DoStateMenuCast(AppScript& self) {
  // The game cast is taken off the manager before DoStateBackToMenu destroys the game, so it is
  // not the current cast while its contents go.
  if (AnimationManager* manager = self.Manager()) manager->SetCast(&self.menuCast_);
  self.currentCast_ = &self.menuCast_;
  self.ChangeState(AppStateBackToMenu);
}

void AppScript::Steps::DoStateBackToMenu(AppScript& self) {
  self.DestroyGame();
  // Tested before NoMenu, so that a restart also works in a program without a menu, where leaving
  // the game otherwise quits.
  if (self.restartRequested_) {
    self.ChangeState(AppStateStartGame);
  } else if (self.NoMenu()) {
    // There is no menu to return to: leaving the game quits.
    self.ChangeState(AppStateQuitRequested);
  } else {
    // Tells DoStateBuildMenu that the menu objects from the first visit still exist and must not
    // be made again.
    self.returningFromGame_ = true;
    self.ChangeState(AppStateBuildMenu);
  }
}

void AppScript::Steps::DoStateInit(AppScript& self) {
  if (self.framework_ != nullptr) self.framework_->SetScript(&self);
  // Read first, because the music, the cursors and the default font below all come from it.
  self.splash_ = std::make_unique<ConfigFileSplash>(u"cfg/splash.cfg");
  if (!self.splash_->music.empty()) {
    self.splashMusic_.reset(Music::LoadMusic(self.splash_->music));
    // Music that did not load is dropped, so that elsewhere a simple test of splashMusic_ is
    // enough before playing it.
    if (!self.splashMusic_->IsValid()) self.splashMusic_.reset();
  }
  ConfigFileGame* game = self.GameConfig();
  if (game != nullptr && game->checkcpu) self.CheckProcessorDetail();
  AnimationManager* manager = self.Manager();
  if (self.framework_ != nullptr) {
    self.framework_->ShowFPS(game != nullptr && game->fps);
    self.framework_->CreateCursors(self.splash_.get(), self.currentCast_);
  }
  Application::allowDialogDropShadows = true;
  if (self.framework_ != nullptr) {
    // Without a game configuration the detail is high, whatever was chosen before.
    self.framework_->SetHighDetail(game == nullptr || game->highdetail);
    if (manager != nullptr && game != nullptr)
      manager->SetVideoMemoryThreshold(static_cast<unsigned>(game->videomemthreshold));
    if (game != nullptr) {
      self.framework_->SetVolumeMusic(game->musicvol);
      self.framework_->SetVolumeSounds(game->soundsvol);
    }
    self.framework_->SetDefaultFontName(self.splash_->defaultFont);
  }
  if (manager != nullptr) {
    // The screen starts fully faded out, and the fade-in of DoStateSplashStart brings up the
    // splash.
    manager->SetMasterAlpha(0);
    manager->SetFadePriority(-2);
  }
  // Full screen gets a much longer delay before the splash starts, 2000 against 1.
  self.ChangeState(AppStateSplashStart, self.GameFullScreen() ? 2000 : 1);
}

void AppScript::CheckProcessorDetail() {
  ConfigFileGame* game = GameConfig();
  const int mhz = cpuspeed::EstimateMhz(1);
  if (GetVerbose()) DebugVar2(LogAlways, u"System MHz = %d", mhz);
  // 400 stands in for the threshold when there is no framework to ask.
  const int threshold = framework_ != nullptr ? framework_->GetCPUThreshold() : 400;
  const cpuspeed::DetailChoice choice =
      cpuspeed::ChooseDetail(mhz, threshold, game != nullptr ? game->cpusbthreshold : 0);
  if (framework_ != nullptr) framework_->SetHighDetail(choice.highDetail);
  if (game == nullptr) return;
  game->SetHighDetail(choice.highDetail, false);
  // The check can only turn double buffering off. When it does not ask for that, the user's
  // setting is left alone.
  if (choice.doubleBufferingOff) game->SetAllowDoubleBuffered(false, true);
}

void AppScript::Steps::DoStateBuildMenu(AppScript& self) {
  // While the thread works, this state repeats itself every kStateRetryMs and shows the loading
  // text. Everything below the block therefore runs once per visit, with the menu's resources
  // complete.
  if (!self.MenuResourcesLoaded()) {
    if (self.menuThread_ && self.menuThread_->IsRunning()) {
      self.ShowLoadingText();
      self.SameState(kStateRetryMs);
      return;
    }
    // No thread is loading (none was started, or it ended without
    // finishing): load here rather than wait for ever.
    self.LoadMenuResources(false);
  }
  self.EndLoadingText();
  self.PublishMenuResources();
  // On a return from the game the splash objects are long gone, and the menu objects and
  // background are kept as they were.
  if (!self.returningFromGame_) self.DeleteSplashObjects();
  if (!self.NoMenu()) {
    if (!self.players_) {
      // The previous setting is remembered and put back, not simply switched on, so a caller that
      // had it off keeps it off.
      const bool before = Debug::ShowFastFailure(false);
      self.players_ = std::make_unique<ConfigFilePlayers>(u"players.cfg");
      Debug::ShowFastFailure(before);
    }
    if (!self.returningFromGame_) {
      self.CreateMenuObjects();
      if (Image* background = self.GetMenuBackground()) {
        if (self.currentCast_ != nullptr) self.currentCast_->SetBackground(background);
      }
    }
    // Loaded on the first visit and reused on later ones. Music that proved invalid was dropped,
    // so it is tried again at the next return to the menu.
    if (!self.menuMusic_) {
      const WString name = self.GetMenuMusicName();
      if (!name.empty()) {
        self.menuMusic_.reset(Music::LoadMusic(name));
        if (!self.menuMusic_->IsValid()) self.menuMusic_.reset();
      }
    }
    if (!self.menuClickSound_) {
      const WString name = self.GetMenuClickSoundName();
      if (!name.empty()) self.menuClickSound_.reset(Sound::LoadSound(name, false));
    }
    self.StartMenuMusic();
    self.FadeIn(self.GetMenuFadeTime());
    // The buttons take their clicks as soon as they are drawn; a click of
    // the fade-in is kept until the menu is idle (DeferMenuClick). Come back
    // from the game, the menu takes none until its fade-in is over and its
    // cast's guard time has passed: the clicks that left the game (a
    // double click on the last page's NEXT, where the menu's shop logo
    // lies) are not the menu's.
    if (self.returningFromGame_) self.menuCast_.HoldPresses(true);
    if (AnimationManager* manager = self.Manager()) manager->SetMasterInput(true);
  }
  if (self.framework_ != nullptr) self.framework_->ShowCursor();
  // Cleared last, because several tests above still depend on it.
  self.returningFromGame_ = false;
}

void AppScript::TakeWebReply() {
  Thread* thread = framework_ != nullptr ? framework_->GetWebUpdater() : nullptr;
  // A running updater is left alone, so the caller may ask again later. Past this line the
  // framework exists, since the thread came from it.
  if (thread == nullptr || thread->IsRunning()) return;
  // The framework hands out a plain Thread. If it is not a WebUpdater, the earlier reply and
  // result stay, but the thread is still deleted.
  if (auto* updater = dynamic_cast<WebUpdater*>(thread)) {
    webReply_ = updater->GetUpdaterResponse();
    webCheckSucceeded_ = updater->GetReplyReceived();
  }
  framework_->DeleteWebUpdater();
}

void AppScript::Steps::DoStateConnect(AppScript& self) {
  const bool multiplayer = self.framework_ != nullptr && self.framework_->MultiplayerGame();
  Thread* updater = self.framework_ != nullptr ? self.framework_->GetWebUpdater() : nullptr;
  // The state requests itself again with a delay of 100 until the updater has ended, and the
  // connecting dialog is shown meanwhile.
  if (multiplayer && updater != nullptr && updater->IsRunning()) {
    self.ShowConnectingDialog();
    if (self.framework_ != nullptr) self.framework_->ShowCursor();
    if (AnimationManager* manager = self.Manager()) manager->SetMasterInput(true);
    self.ChangeState(AppStateConnect, 100);
    return;
  }
  bool failed = false;
  if (updater != nullptr) {
    WString status;
    // The status must be copied out now: TakeWebReply deletes the updater, and the pointer may not
    // be used after that.
    if (auto* web = dynamic_cast<WebUpdater*>(updater)) status = web->GetStatus();
    self.TakeWebReply();
    if (self.earlyUpdate_ && self.webReply_.find(u"oof*") != WString::npos)
      self.ShowUpdaterDialog(self.webReply_);
    failed = !self.webCheckSucceeded_;
    if (multiplayer && failed) {
      if (self.GetVerbose())
        self.DebugVar2(LogAlways,
                       u"The web check failed (%s); the connection-problem dialog is shown",
                       status);
      // A failed check ends the chain here with neither a fade nor a request. The script stays in
      // this state until something else requests another, while the dialog is shown outside full
      // screen.
      self.SetFullScreen(false);
      if (Cast* cast = self.GetCast()) cast->ForceDialogsDispose(false);
      self.DeleteConnectDialogs();
      self.ShowConnectionProblemDialog();
      return;
    }
  }
  if (multiplayer) {
    if (Cast* cast = self.GetCast()) cast->ForceDialogsDispose(false);
    self.DeleteConnectDialogs();
    // The end of this fade arrives in Cue while the state is still AppStateConnect, and leads to
    // AfterSplashFadeOut just as it does from AppStateSplashDone.
    self.FadeOut(self.SplashFadeTime());
    Music::FadeOut(self.SplashFadeTime());
  }
}

// --- the fade cues ------------------------------------------------------------------------

void AppScript::Cue(CastMember*, int type, int) {
  // A fade's end belongs to the state whose work started the fade: once
  // another request was made (a button, a dialog, an exit), it is stale.
  const int state = GetState();
  // For example, if a quit is requested while the menu fades out, the end of that fade must not
  // replace the request with AppStateGameCast.
  if (staterequest::Pending(*this)) return;
  if (type == kCueScreenFadeInDone) {
    if (state == AppStateBuildMenu) ChangeState(AppStateMenuReady);
    // A page's display time of nothing in the data is the shortest wait.
    if (state == AppStateSplashPageShow)
      ChangeState(AppStateSplashPageHide, staterequest::DataDelay(pageDisplayTime_));
    return;
  }
  if (type != kCueScreenFadeOutDone) return;
  switch (state) {
    case AppStateSplashPageLoad:
      ChangeState(AppStateSplashPageShow);
      break;
    case AppStateSplashPageHide:
      ChangeState(AppStateSplashNextPage);
      break;
    case AppStateConnect:
    case AppStateSplashDone:
      AfterSplashFadeOut();
      break;
    case AppStateMenuFadeOut:
      ChangeState(AppStateGameCast);
      break;
    case AppStateLeaveGame:
      ChangeState(AppStateMenuCast);
      break;
    case AppStateQuitFadeOut:
      ChangeState(AppStateQuit);
      break;
    // Fades that end in other states, such as the fade-in of the splash or the game's own, cause
    // no change of state here.
    default:
      break;
  }
}

void AppScript::AfterSplashFadeOut() {
  const bool fullScreen = GameFullScreen();
  // The delay lets a change to full screen settle before the next state: 1500 in full screen, 1 in
  // a window.
  const int delay = fullScreen ? 1500 : 1;
  SetFullScreen(fullScreen);
  if (NoMenu()) {
    ChangeState(AppStateGameCast, delay);
    return;
  }
  // Without loading threads the menu is loaded now, while the screen is faded out. With them,
  // DoStateBuildMenu waits for the thread or loads the menu itself.
  if (framework_ != nullptr && !framework_->AllowLoadingThread())
    framework_->LoadMenuResources(false);
  ChangeState(AppStateBuildMenu, delay);
}

// --- the loading text ---------------------------------------------------------------------

void AppScript::ShowLoadingText() {
  // DoStateBuildMenu calls this at every retry. Remembering the failure keeps a missing or faulty
  // file from being read each time.
  if (loadingTextUnavailable_) return;
  if (!loadingConfig_) {
    loadingConfig_ =
        std::make_unique<ConfigFile>(u"cfg/loading.cfg", ConfigFile::Options().Quiet());
    if (loadingConfig_->NumErrors() > 0) {
      loadingConfig_.reset();
      loadingTextUnavailable_ = true;
      return;
    }
  }
  Cast* cast = GetCast();
  if (cast == nullptr) return;
  if (!loadingTextShown_) {
    // A reference to the slot of the current cast, so the assignment below records the new text in
    // the member that EndLoadingText and ForgetLoadingText look at.
    CastMemberTextImage*& text = cast == &menuCast_ ? menuLoadingText_ : gameLoadingText_;
    if (text == nullptr) {
      text = new CastMemberTextImage(WString(), loadingConfig_.get(), nullptr,
                                     loadingTextWatch_.get());
      text->SetName(cast == &menuCast_ ? u"MenuLoadingText" : u"GameLoadingText");
      // The text is placed here only if its construction has not already given it a cast.
      if (text->GetCast() == nullptr) text->SetCast(cast);
      text->StartAnimation(0, false);
    }
  }
  loadingTextShown_ = true;
}

void AppScript::EndLoadingText() {
  Cast* cast = GetCast();
  // The text is not deleted but told to end; LoadingTextWatch clears the pointer when the cast
  // deletes it. The test with Contains skips a text that has already left its cast.
  if (cast == &menuCast_ && menuLoadingText_ != nullptr && menuCast_.Contains(menuLoadingText_)) {
    menuLoadingText_->ChangeState(LoadingTextStateEnd);
  } else if (gameCast_ != nullptr && gameLoadingText_ != nullptr &&
             gameCast_->Contains(gameLoadingText_)) {
    gameLoadingText_->ChangeState(LoadingTextStateEnd);
  }
  loadingTextShown_ = false;
}

// Only compares and clears the pointers, so it may be called for any member, including one that is
// no loading text.
void AppScript::ForgetLoadingText(CastMember* member) {
  if (member == nullptr) return;
  if (member == menuLoadingText_) menuLoadingText_ = nullptr;
  if (member == gameLoadingText_) gameLoadingText_ = nullptr;
}

void AppScript::DeleteLoadingTexts() {
  for (CastMemberTextImage** text : {&menuLoadingText_, &gameLoadingText_}) {
    // The slot is emptied first, and the local copy is what DeleteMember releases and sets to
    // null.
    CastMember* member = *text;
    *text = nullptr;
    if (member == nullptr) continue;
    // It must not tell this script about its own deletion.
    member->SetRemoveListener(nullptr);
    DeleteMember(member);
  }
}
