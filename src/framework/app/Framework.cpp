// The framework's application object: start-up, shutdown, exit checks and the command line.
#include "framework/media/ConfigResources.h"
#include "framework/app/Framework.h"

#include "framework/app/FrameworkHooks.h"
#include "framework/app/LoadingThread.h"
#include "framework/appscript/AppScript.h"
#include "framework/cast/AnimationManagerBinding.h"

#include <SDL_ttf.h>

#include <memory>

#include "framework/cast/CastMember.h"
#include "framework/cast/Script.h"
#include "framework/cast/AppScriptServices.h"
#include "framework/cast/AnimationManagerApi.h"
#include "framework/core/ConfigFile.h"
#include "framework/core/ConfigFileGame.h"
#include "framework/core/ConfigFileVendor.h"
#include "framework/core/File.h"
#include "framework/cast/FlashRender.h"
#include "framework/core/FlashPlayerControl.h"
#include "framework/core/Format.h"
#include "framework/core/MersenneTwister.h"
#include "framework/core/Registry.h"
#include "framework/core/SDL_VideoWrapper.h"
#include "framework/core/StringUtils.h"
#include "framework/core/Thread.h"
#include "framework/core/TickSource.h"
#include "framework/core/WebUpdater.h"
#include "framework/media/Audio.h"
#include "framework/media/Canvas.h"
#include "framework/media/Channel.h"
#include "framework/media/Font.h"
#include "framework/media/ImageResource.h"
#include "framework/media/ImageResources.h"
#include "framework/media/Mixer.h"
#include "framework/media/Music.h"
#include "framework/media/Sound.h"
#include "platform/NamedMutex.h"
#include "platform/Paths.h"
#include "platform/System.h"

// Runs the life of the game's application object around the Application loop. The static calls
// come first: the stored command line, the user folder and the single-instance lock decide whether
// an object is made at all. The constructor then loads the configurations that OnInit reads to
// build the window hook, main manager and fonts, while the audio device waits until later. Closing
// the window passes through PumpEvents or FilterEvent to WindowClose, which sets the quit flag and
// quit code that Application keeps for the whole process. The destructor takes the parts down in a
// fixed order, and ExitChecks then works on static state alone.
Framework* Framework::_theApp = nullptr;
int Framework::_cmdLineNumArgs = 0;
// Slot 0 holds the program's own name, so the option loops below start at 1. Slots from
// _cmdLineNumArgs up are empty.
WString Framework::_cmdLineArgList[Framework::kMaxArgs];
WString Framework::_saveGameToLaunch;
WString Framework::ApplicationName;
WString Framework::MutexName;
// Undefined doubles as "not asked yet" for GetOSVersion.
OS_VERSION Framework::_OSVersionNum = OS_VERSION_UNDEFINED;
WString Framework::_OSVersionName = u"Version Undefined";

namespace {

// Set by WindowClose and OnExit and cleared by the constructor. While it is set, a second close
// does nothing and FilterEvent leaves focus changes alone.
bool exiting = false;
bool mediaCenter = false;
bool anyKey = false;

constexpr uint32_t kWebUpdaterWaitMs = 5000;

}  // namespace

Framework::ManagerFactory Framework::managerFactory_ = nullptr;
Framework::WebUpdaterFactory Framework::webUpdaterFactory_ = nullptr;
// Owned here, though MersenneTwister also points at it as its instance. That pointer has to be
// cleared before the generator is deleted.
MersenneTwister* Framework::generator_ = nullptr;
Application::EventSource Framework::windowEventSource_ = nullptr;

void Framework::SetWindowEventSource(Application::EventSource source) {
  windowEventSource_ = source;
}

void Framework::SetManagerFactory(ManagerFactory factory) { managerFactory_ = factory; }
void Framework::SetWebUpdaterFactory(WebUpdaterFactory factory) { webUpdaterFactory_ = factory; }

bool Framework::WasAKeyPressed() { return anyKey; }
void Framework::AKeyWasPressed(bool pressed) { anyKey = pressed; }
bool Framework::IsExiting() { return exiting; }
bool Framework::IsMediaCenterLaunch() { return mediaCenter; }

// --- command line -------------------------------------------------------------

void Framework::SetCommandLine(int argc, char** argv) {
  // Clearing first keeps texts of an earlier, longer command line from showing through.
  for (WString& text : _cmdLineArgList) text.clear();
  _cmdLineNumArgs = 0;
  // Stops at the first null argument or at kMaxArgs: with 12 arguments, the program name and the
  // next 9 are kept.
  for (int i = 0; i < argc && i < kMaxArgs && argv != nullptr && argv[i] != nullptr; ++i) {
    _cmdLineArgList[i] = wstr::FromUtf8(argv[i]);
    ++_cmdLineNumArgs;
  }
}

// Takes the first argument that is neither "-mcl" nor "-op" with its value as the saved game's
// path. For "-op x my.sav" the loop meets "-op" at 1, steps over 2 and stores argument 3.
bool Framework::WasLaunchedFromSaveGame() {
  for (int i = 1; i < _cmdLineNumArgs; ++i) {
    // Only this copy is lowered for the comparison; the path is stored from the list with its case
    // intact, since file names can be case-sensitive.
    WString arg = _cmdLineArgList[i];
    StringUtils::ToLower(arg);
    if (arg == u"-mcl") continue;
    if (arg == u"-op") {
      ++i;
      continue;
    }
    // The working folder becomes the program's folder: the one its data
    // is read from.
    platform::EnterDataFolder();
    _saveGameToLaunch = _cmdLineArgList[i];
    return true;
  }
  return false;
}

void Framework::ParseCommandLineForInit() {
  mediaCenter = false;
  for (int i = 1; i < _cmdLineNumArgs; ++i) {
    WString arg = _cmdLineArgList[i];
    StringUtils::ToLower(arg);
    if (arg == u"-mcl") {
      mediaCenter = true;
    } else if (arg == u"-op") {
      // ParseOPParams gets the index of the word after "-op", not its text. When "-op" comes last
      // that index equals _cmdLineNumArgs, so an override must compare the two before it reads the
      // list.
      ++i;
      ParseOPParams(i);
    }
  }
}

// --- single instance and exit checks -------------------------------------------

WString Framework::createExclusionName(const WString& base, int scope) {
  switch (scope) {
    case kExclusionDesktop:
      // One desktop per X display here; the display name stands for it.
      return base + u"-" + wstr::FromUtf8(SDL_getenv("DISPLAY") ? SDL_getenv("DISPLAY") : "Win9x");
    case kExclusionSession:
      return base;
    // Base "demo", domain "HOME" and user "ann" give "demo-HOME-ann". Without a user name the base
    // stands alone.
    case kExclusionUser: {
      std::string user = platform::UserName();
      if (user.empty()) return base;
      std::string domain = platform::UserDomain();
      // The limit counts bytes of UTF-8, not characters. Two users whose names agree in the first
      // 64 bytes share one exclusion name within a domain.
      if (user.size() > 64) user.resize(64);
      if (domain.size() > 64) domain.resize(64);
      return base + Format(u"-%S-%S", domain, user);
    }
    default:
      return base;
  }
}

bool Framework::OkToRun(int minimumOS, const WString&, bool instanceTest) {
  if (instanceTest) {
    const WString fileName = wstr::FromUtf8(platform::ProgramBaseName());
    MutexName = createExclusionName(fileName, kExclusionUser);
    // Cut at the first dot: "my.game.bin" gives "my". A name without a dot is kept whole, because
    // find then returns npos.
    ApplicationName = fileName.substr(0, fileName.find(u'.'));
    const platform::MutexResult lock = platform::NamedMutex().Create(wstr::ToUtf8(MutexName));
    if (lock == platform::MutexResult::kAlreadyExists) return false;
    if (lock == platform::MutexResult::kUnavailable) {
      // Without a lock of its own a second copy could run beside this one.
      ErrorMessage(kNoInstanceLockText);
      Application::quitCode = kNoInstanceLockCode;
      return false;
    }
  }
  // Asked even when no minimum is set, so the version and its name are filled in for later
  // callers. A minimumOS below 1, such as the demo's -1, skips the test that follows.
  _OSVersionNum = DetermineOSVersion();
  if (minimumOS >= 1 && _OSVersionNum != OS_VERSION_VISTA) {
    // The version test cannot be asked on this system: not Vista or later.
    return false;
  }
  return true;
}

bool Framework::UserFolderReady() {
  // The company folder is part of the per-user path, so it has to be set before the folder is
  // examined.
  if (!File::IsVendorSet()) File::SetVendor(kDefaultVendor);
  const std::string problem = File::UserFolderProblem();
  if (problem.empty()) return true;
  ErrorMessage(kNoUserFolderText + wstr::FromUtf8(problem) + u".");
  Application::quitCode = kNoUserFolderCode;
  return false;
}

// Ends in mid-sentence on purpose: UserFolderReady appends the problem's text and a full stop.
const char16_t* const Framework::kNoUserFolderText =
    u"The game cannot start: it keeps the players and their saved games in a folder of your "
    u"own ($XDG_DATA_HOME, else ~/.local/share), and ";

const char16_t* const Framework::kDefaultVendor = u"Tarvel";

void Framework::ErrorMessage(const WString& text) {
  platform::MessageBox("Application", wstr::ToUtf8(text));
}

const char16_t* const Framework::kNoInstanceLockText =
    u"The game cannot start: it keeps its single-instance lock in $XDG_RUNTIME_DIR or in the "
    u"data folder of your home, and neither is a folder of your own that others cannot write. "
    u"Start the game as a user with a home folder of its own.";

// OnInit sets -6 itself when the vendor name is empty. Codes without a case give an empty text.
WString Framework::ExitMessageFor(int code) {
  switch (code) {
    case -1: return u"SDL initialization failed.";
    case -2: return u"Only one copy of the game can run.";
    case -3:
    case -5:
    case -10: return u"Internal error.";
    case -4: return u"Initialization failed.";
    case -6: return u"Vendor.cfge could not be found.";
    default: return u"";
  }
}

OS_VERSION Framework::DetermineOSVersion() {
  std::u16string name;
  _OSVersionNum = static_cast<OS_VERSION>(platform::DetermineOsVersion(&name));
  _OSVersionName = name;
  return _OSVersionNum;
}

// The platform is asked once and the answer reused; an undefined result is asked for again at the
// next call.
OS_VERSION Framework::GetOSVersion() {
  return _OSVersionNum != OS_VERSION_UNDEFINED ? _OSVersionNum : DetermineOSVersion();
}

// The application's bytes are fetched through a callback, so RichSavedGame needs no knowledge of
// the Framework class. The hook receives the vector as a void pointer, and an override must cast
// it back to std::vector<uint8_t>*.
int Framework::WriteRichSavedGame(const WString& title, const WString& extension,
                                  const WString& folderName, int thumbnailOffset,
                                  const WString& gameId, const WString& thumbnailFile) {
  const bool written = RichSavedGame::Write(
      title, extension, folderName, thumbnailOffset, gameId, thumbnailFile, GetGameName(),
      [this](std::vector<uint8_t>* bytes) { WriteRichSavedGameAppData(bytes); });
  return written ? 1 : 0;
}

// Called after the application object is deleted, so it may use only static state. The message
// depends on a negative quit code; a normal close leaves 0 and shows none.
void Framework::ExitChecks() {
  Sound::DeleteGlobals();
  Channel::DeleteGlobals();
  Debug::CloseDebugFile();
  if (Application::quitCode < 0) ErrorMessage(ExitMessageFor(Application::quitCode));
  if (mediaCenter) platform::StartMediaCenterShell();
}

// --- construction and destruction ------------------------------------------------

Framework::Framework() : EventHandler() {
  SetName(u"Framework");
  _theApp = this;
  InstallFrameworkHooks(this);
  // The flag outlives the object, so one left set by an earlier Framework must not make this one
  // ignore its window's close.
  exiting = false;
  // No screen exists yet; OnInit puts the screen's format here once the main manager is made.
  Canvas::SetDefaultPixelFormat(nullptr);
  // Called for its effects, not its result: it records the saved game and may change the working
  // folder. It therefore comes before the configurations are opened by relative path, and
  // SetCommandLine must have run earlier.
  WasLaunchedFromSaveGame();
  if (!File::IsVendorSet()) File::SetVendor(kDefaultVendor);
  gameCfg_ = std::make_unique<ConfigFileGame>(u"game.cfg");
  SetVerbose(gameCfg_->usedebugvar != 0);
  // "usenewsetframe": sprite sheets made from now on cut each frame apart.
  ImageResource::SetUseNewSetFrame(gameCfg_->usenewsetframe != 0);
  vendorCfg_ = std::make_unique<ConfigFileVendor>(u"cfg/vendor.cfg");
  Debug::SetProductDistributor(vendorCfg_->name);
  // Where the web requests go: section "webupdater" of the distributor's file.
  WebUpdater::SetEndpoints(WebUpdater::ReadEndpoints(*vendorCfg_));
  imageCache_ = std::make_unique<ImageResources>(u"cfg/images.cfg", u"images", true);
  registry_ = std::make_unique<Registry>();
  registry_->SetRootKey(HKEY_LOCAL_MACHINE);
  // The process-wide generator, seeded with the tick count; the session id
  // is its first draw.
  if (MersenneTwister::Instance() == generator_) MersenneTwister::SetInstance(nullptr);
  // Null after a destructor has run, which delete accepts. The instance pointer was cleared just
  // before, so it never refers to a deleted generator.
  delete generator_;
  generator_ = new MersenneTwister(ticks::Now());
  MersenneTwister::SetInstance(generator_);
  sessionId_ = MersenneTwister::RandRange(0, 2147483647);
}

Framework::~Framework() {
  // An event source that this object did not install is left in place.
  if (hookedEvents_) Application::SetEventSource(nullptr);
  // A device still waiting to open is not opened for this object any more.
  if (Audio::WaitingToOpen()) Audio::Defer(nullptr);
  CloseFrameworkFonts();
  themeCfg_.reset();
  ConfigFile::DeleteGlobalConfigs();
  gameCfg_.reset();
  vendorCfg_.reset();
  DeleteWebUpdater();
  if (MersenneTwister::Instance() == generator_) MersenneTwister::SetInstance(nullptr);
  delete generator_;
  generator_ = nullptr;
  // The channels are given up while the device is still open.
  Channel::Allocate(0);
  Audio::Close();
  // Must come before the main manager goes. A cursor still listed in a cast would be deleted with
  // that cast, and cursor_ would then delete it a second time.
  SetCursorMember(nullptr);
  mainManager_.reset();
  // The registered fonts go before SDL_ttf shuts down, because a TTF font must not be closed after
  // TTF_Quit.
  configresources::DestroyRegisteredFonts();
  if (TTF_WasInit()) TTF_Quit();
  registry_.reset();
  // Only the list is emptied; the secondary managers belong to the members that host them.
  secondary_.clear();
  flashrender::StopFullScreenMovie();
  flashrender::CloseBackground();
  flashbinding::FreeFlashPlayer();
  RemoveFrameworkHooks(this);
  imageCache_.reset();
  // SDL itself is still up: the Application base quits it afterwards.
  if (blankCursor_ != nullptr) SDL_FreeCursor(blankCursor_);
  blankCursor_ = nullptr;
  // If a newer Framework has taken over the global pointer, it keeps it.
  if (_theApp == this) _theApp = nullptr;
  // SDL itself is shut down by the Application base, last.
}

// --- OnInit and OnExit --------------------------------------------------------------

bool Framework::OnInit(int argc, char** argv) {
  // SDL did not start: stop here with its own quit code.
  if (Application::quitCode == -1) return false;
  platform::KeepLargeBlocksOffTheHeap();
  ParseCommandLineForInit();
  ConfigFile::LoadGlobals();
  if (!Application::OnInit(argc, argv)) return false;
  HideSystemCursor();
  if (!IsEmbeddedInZenkoHost()) {
    // The window hook: the window opens centred, and SDL's quit and
    // activation events stand for the window's close and activation messages.
    static char centred[] = "SDL_VIDEO_CENTERED=1";
    // The string is static because putenv may keep the pointer itself instead of a copy.
    SDL_putenv(centred);
    Application::SetEventSource(&Framework::PumpEvents);
    // Tells the destructor that there is a hook to remove.
    hookedEvents_ = true;
  }
  // The name was read by the constructor. Code -6 makes ExitChecks show the vendor message.
  if (vendorCfg_->name.empty()) {
    Application::quit = true;
    Application::quitCode = -6;
    return false;
  }
  // A missing Flash player is only noted; start-up goes on without it.
  if (flashbinding::InitFlashPlayer()) {
    flashbinding::DumpFlashVersion();
  } else {
    DebugOut(u"Note: Flash player wasn't initialized.");
  }
  const bool webUpdater = gameCfg_->allowwebupdater;
  // Where the version check goes: [webupdater] of "game.cfg" (the built-in
  // endpoints when it has none).
  WebUpdater::SetEndpoints(WebUpdater::ReadEndpoints(*gameCfg_));
  if (webUpdater && vendorCfg_->Value(u"vendor", u"canConnect", 1.0).ToDouble() != 0.0)
    CreateNewWebUpdater(0, u"", u"");
  // A multiplayer game or an allowed web updater starts in a window whatever "fullscreen" says:
  // with both fullscreen and allowwebupdater set to 1, false is passed.
  AnimationManagerApi* manager = (MultiplayerGame() || webUpdater)
                                     ? CreateAnimationManager(false)
                                     : CreateAnimationManager(gameCfg_->fullscreen);
  // No video mode: start-up cannot go on.
  if (manager == nullptr) return false;
  // Ownership passes to mainManager_ here; the local pointer stays usable because nothing below
  // replaces the manager.
  SetMainAnimationManager(manager);
  manager->SetMasterInput(false);
  // Needs the screen that the manager was made on, and must precede loading the logos.
  Canvas::SetDefaultPixelFormat(GetSWPixelFormat());
  // The menu's logo pictures, now that pictures take the screen's format.
  vendorCfg_->LoadLogos([](ConfigFileVendor& cfg, const WString& section, const WString& key,
                           bool perPixel, int columns, int rows) {
    return configresources::NewImage(cfg, section, key, perPixel, columns, rows);
  });
  // The audio device opens after the first frames (StartAudio), or at the
  // first sound played before them.
  framesBeforeAudio_ = 0;
  // The callback holds this object's pointer, which is why the destructor withdraws it while the
  // device is still waiting.
  Audio::Defer([this] { StartAudio(); });
  if (!TTF_WasInit() && TTF_Init() != 0) {
    if (GetVerbose())
      DebugVar2(LogError, u"The font system could not be started (%S); the game ends",
                TTF_GetError());
    return false;
  }
  {
    ConfigFile fonts(u"cfg/fonts.cfg", ConfigFile::Options().Plain());
    defaultFontName_ = fonts.Value(u"font", u"name", u"NoDefault").GetText();
    defaultFontSize_ = fonts.Value(u"font", u"size", u"NoDefault").ToInt();
    smallFontSize_ = fonts.Value(u"font", u"smallsize", u"NoDefault").ToInt();
    dialogFontSize_ = fonts.Value(u"font", u"dialogsize", u"NoDefault").ToInt();
    CreateRegisteredFonts(&fonts);
  }
  // Runs after the default name and sizes are read, so that an override can use them. The dialog
  // attributes follow once the fonts are there.
  CreateFonts();
  SetDialogAttributes();
  return true;
}

void Framework::StartAudio() {
  // A device that does not open is no start-up failure: music is switched off and the rest of the
  // function still runs.
  if (!Audio::Open(GetAudioBufferSize(), 22050, 0x8010, 2)) {
    if (GetVerbose())
      DebugVar2(LogError, u"The audio device could not be opened (%S); the game runs without sound",
                mixer::Loaded() ? Mix_GetError() : mixer::LoadError());
    Music::MusicOff();
  }
  // A configured count above 0 wins; 0 or less falls back to GetNumAudioChannels, which is 16
  // unless overridden.
  const int channels = gameCfg_->audiochannels > 0 ? gameCfg_->audiochannels : GetNumAudioChannels();
  if (Channel::Allocate(channels) < channels && GetVerbose())
    DebugVar2(LogError, u"%d of the %d sound channels asked for were made; the sounds share them",
              Channel::ChannelCount(), channels);
  // What was set and asked for while the device waited.
  mixer::Volume(-1, Sound::GetSystemVolume());
  // Comes after the volume is applied, so that waiting music does not start at the wrong level.
  Music::StartPending();
}

void Framework::HideSystemCursor() {
  // The system pointer is kept shown but blank. Hiding it (SDL_ShowCursor
  // (0)) makes sdl12-compat switch to relative mouse motion in full screen,
  // whose positions drift from the pointer's: the software cursor and the
  // clicks would be off.
  static Uint8 data[8] = {0};
  // One bit per pixel, so 8 bytes cover the 8 by 8 cursor. A zero in both data and mask makes a
  // pixel transparent.
  static Uint8 mask[8] = {0};
  // Made once and kept; a later call only sets it again.
  if (blankCursor_ == nullptr) blankCursor_ = SDL_CreateCursor(data, mask, 8, 8, 0, 0);
  if (blankCursor_ != nullptr) {
    SDL_SetCursor(blankCursor_);
  } else {
    // Reached only when SDL could not make the blank cursor.
    SDL_ShowCursor(0);
  }
}

void Framework::OnExit() {
  // Set before anything is taken down, so a close event arriving meanwhile is ignored by
  // WindowClose.
  exiting = true;
  Application::OnExit();
  if (AppScriptServices* services = AppScriptServicesOf(script_)) services->WaitOnThreads();
}

void Framework::DeleteWebUpdater() {
  if (!webUpdater_) return;
  const uint32_t start = ticks::Now();
  while (webUpdater_->IsRunning()) {
    // The unsigned difference stays right when the tick count wraps: from 4294967290 to 10 it
    // gives 16. With 20 ms between looks, the wait is about 250 rounds at most.
    if (ticks::Now() - start > kWebUpdaterWaitMs) {
      if (GetVerbose())
        DebugVar2(LogAlways,
                  u"The web updater did not end within %d ms (a personal firewall may hold its "
                  u"connection); it is not waited for",
                  kWebUpdaterWaitMs);
      break;
    }
    ticks::Delay(20);
  }
  webUpdater_.reset();
}

AnimationManager* Framework::GetMainManager() {
  // The main manager may be some other AnimationManagerApi, as a test can install; the cast then
  // gives null and so does this method.
  auto* binding = dynamic_cast<AnimationManagerBinding*>(mainManager_.get());
  return binding != nullptr ? binding->GetManager() : nullptr;
}

Thread* Framework::NewLoadingThread(int type) {
  return new LoadingThread(this, type, true, WString(), WString());
}

int Framework::GetMultilineSplit() { return AppScript::GetMultilineSplit(); }
WString Framework::GetMultilineEnd() { return AppScript::GetMultilineEnd(); }

Cast* Framework::MainCast() {
  Framework* app = GetApp();
  AnimationManagerApi* manager = app ? app->GetMainAnimationManager() : nullptr;
  return manager ? manager->GetCast() : nullptr;
}

void Framework::SetMainAnimationManager(AnimationManagerApi* manager) {
  // Without this test, reset would delete the very manager being set and keep a pointer to it.
  if (mainManager_.get() == manager) return;
  mainManager_.reset(manager);
}

void Framework::SetCursorMember(CastMember* cursor) {
  // Setting the same member again must not delete it, as reset would.
  if (cursor_.get() == cursor) return;
  // A listed member leaves its cast before it is deleted (the cast owns
  // what it lists).
  if (cursor_ != nullptr && cursor_->GetCast() != nullptr) cursor_->SetCast(nullptr);
  cursor_.reset(cursor);
}

// --- the window hook -------------------------------------------------------------------

int Framework::PumpEvents(SDL_Event* event) {
  const int got = windowEventSource_ != nullptr ? windowEventSource_(event)
                                                : SDL_VideoWrapper::SDL_PollEvent(event);
  // The hook is static and finds the object through _theApp. The event is still returned to the
  // caller, so a quit may also reach FilterEvent; the exiting flag makes the second WindowClose do
  // nothing.
  if (got != 0 && event->type == SDL_QUIT && _theApp != nullptr) _theApp->WindowClose();
  return got;
}

void Framework::WindowClose() {
  if (exiting) return;
  exiting = true;
  // Focus and restore are run as if the player had come back, so a game closed while blurred or
  // minimized does not shut down in that state.
  OnInputFocus();
  OnRestore();
  Application::quit = true;
  Application::quitCode = 0;
}

bool Framework::FilterEvent(SDL_Event* event) {
  if (event->type == SDL_QUIT) {
    WindowClose();
    return true;
  }
  // Only changes of input focus count, and only in full screen; an event that carries just mouse
  // focus fails the bit test. The result stays false, so the event is handled further.
  if (event->type == SDL_ACTIVEEVENT && !exiting && mainManager_ != nullptr &&
      mainManager_->IsFullScreen() && (event->active.state & SDL_APPINPUTFOCUS)) {
    if (event->active.gain == 0) {
      OnInputBlur();
      mainManager_->SetDeactivatedWhileFullScreen(true);
    } else {
      OnInputFocus();
      OnRestore();
    }
  }
  return false;
}

void Framework::SetTitleBarOnly(const WString& text) {
  // The caption SDL shows is the only title bar there is.
  char* iconTitle = nullptr;
  // SDL sets caption and icon title in one call, so the current icon title is read and passed
  // back. It is copied because the pointer belongs to SDL and the next call may replace the text
  // behind it.
  SDL_WM_GetCaption(nullptr, &iconTitle);
  const std::string icon = iconTitle ? iconTitle : "";
  SDL_WM_SetCaption(wstr::ToUtf8(text).c_str(), icon.c_str());
}
