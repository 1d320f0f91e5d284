// The framework's services: video start, fonts, cursor, theme, pause, volumes, players, random numbers, frame rates, operating-system services and rich saved games.
#include <SDL_image.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "framework/media/ConfigResources.h"
#include "framework/appscript/ConfigFileSplash.h"
#include "framework/cast/CastMember.h"
#include "framework/cast/CastMemberCursor.h"
#include "framework/cast/Script.h"
#include "framework/cast/AnimationManagerApi.h"
#include "framework/core/ConfigFile.h"
#include "framework/core/ConfigFileGame.h"
#include "framework/core/File.h"
#include "framework/core/FlashPlayerControl.h"
#include "framework/core/Format.h"
#include "framework/app/Framework.h"
#include "framework/core/GameTime.h"
#include "framework/core/MersenneTwister.h"
#include "framework/core/Rand15.h"
#include "framework/core/SDL_VideoWrapper.h"
#include "framework/core/Thread.h"
#include "framework/core/WebUpdater.h"
#include "framework/media/Audio.h"
#include "framework/media/Canvas.h"
#include "framework/media/Font.h"
#include "framework/media/Image.h"
#include "framework/media/ImageResource.h"
#include "framework/media/Mixer.h"
#include "framework/media/Music.h"
#include "framework/media/Sound.h"
#include "platform/FileSystem.h"
#include "platform/System.h"

// Returns 0 both when there is no main manager and when it has no clock, so a caller can't tell
// either case from a clock standing at 0. The clock's value is narrowed to 32 bits.
uint32_t Framework::GetMainManagerTime() {
  GameTime* clock = mainManager_ ? mainManager_->GetGameTime() : nullptr;
  return clock ? static_cast<uint32_t>(clock->Time()) : 0;
}

// --- theme and fonts ---------------------------------------------------------------

ConfigFile* Framework::GetThemeConfig() {
  // The theme settings are read on the first call and kept, so later calls return the same object.
  // The framework owns it, and callers must not delete it.
  if (themeCfg_ == nullptr)
    themeCfg_ = std::make_unique<ConfigFile>(u"cfg/skin.cfg", ConfigFile::Options().Plain());
  return themeCfg_.get();
}

// The slots stay in place but become null, so GetFrameworkFont returns null for each number until
// CreateFrameworkFonts fills them again.
void Framework::CloseFrameworkFonts() {
  for (std::unique_ptr<Font>& font : fonts_) {
    font.reset();
  }
}

// Fills nine slots: 0 to 3 hold the default size in the four styles, 4 to 7 the small size in the
// same style order, and 8 the dialog size in style 1. GetFrameworkFont counts from 1, so its
// number 6 is slot 5, the small font of style 1.
void Framework::CreateFrameworkFonts() {
  static const int kStyles[4] = {0, 1, 2, 4};
  for (int i = 0; i < 4; ++i) {
    fonts_[i] = std::make_unique<Font>(defaultFontName_, defaultFontSize_, kStyles[i]);
    fonts_[4 + i] = std::make_unique<Font>(defaultFontName_, smallFontSize_, kStyles[i]);
  }
  fonts_[8] = std::make_unique<Font>(defaultFontName_, dialogFontSize_, 1);
}

// Rebuilds the fonts from the current name and sizes. Font pointers obtained earlier from
// GetFrameworkFont dangle afterwards and must be fetched again.
void Framework::CreateFonts() {
  CloseFrameworkFonts();
  CreateFrameworkFonts();
}

// Numbers run from 1 to kFontCount; anything outside gives null, as does a slot whose font has not
// been created.
Font* Framework::GetFrameworkFont(int number) const {
  return number >= 1 && number <= kFontCount ? fonts_[number - 1].get() : nullptr;
}

void Framework::CreateRegisteredFonts(ConfigFile* file) {
  if (file == nullptr) return;
  // The value of each key, not the key itself, names the section that describes the font, and the
  // font is registered under that section name. Two keys with the same value therefore register
  // twice, the second replacing the first.
  for (const WString& key : file->GetKeysInSection(u"registeredfonts")) {
    const WString section = file->Value(u"registeredfonts", key, u"").GetText();
    if (section.empty()) continue;
    // A section that lacks these entries still yields a font, with an empty name, size 16 and
    // style 0.
    Font* font = new Font(file->Value(section, u"font", u"").GetText(),
                          file->Value(section, u"fontsize", 16).ToInt(),
                          file->Value(section, u"fontstyle", 0).ToInt());
    Font* old = configresources::GetRegisteredFont(section);
    if (old != nullptr) {
      // The replaced font is freed unless it is registered under another name.
      configresources::RemoveRegisteredFont(section);
      // This must follow the removal above: while this name's own entry still existed, the old
      // font would count as registered and would be kept.
      configresources::SafeFontDelete(old);
    }
    configresources::RegisterFont(font, section);
  }
}

// --- the video start ----------------------------------------------------------------

AnimationManagerApi* Framework::CreateAnimationManager(bool fullScreen) {
  // The hardware details are only logged; no decision below depends on them, and a null result
  // just skips the lines.
  if (const SDL_VideoInfo* info = SDL_VideoWrapper::SDL_GetVideoInfo()) {
    DebugVar2(LogAlways, u"Hardware Surfaces available: %d", static_cast<int>(info->hw_available));
    DebugVar2(LogAlways, u"Video memory available: %d", static_cast<int>(info->video_mem));
    DebugVar2(LogAlways, u"Best supported Display Mode: BitsPP: %d",
              info->vfmt ? static_cast<int>(info->vfmt->BitsPerPixel) : 0);
  }
  DebugVar2(LogAlways, u"Session ID %d", sessionId_);
  const unsigned flags = fullScreen ? SDL_FULLSCREEN : 0;
  SDL_Surface* screen = SDL_VideoWrapper::SDL_SetVideoModeWrapper(fullScreen, GetAppWidth(),
                                                                  GetAppHeight(), 32, flags);
  // The default canvas format comes from the 32-bit mode. It is set before the possible switch to
  // 16 bits and is not set again after it.
  if (screen != nullptr) Canvas::SetDefaultPixelFormat(screen->format);
  if (screen != nullptr && GetAppBytesPerPixel() == 16) {
    SDL_VideoWrapper::SDL_FreeSurface(SDL_VideoWrapper::SDL_GetVideoSurface());
    screen = SDL_VideoWrapper::SDL_SetVideoModeWrapper(fullScreen, GetAppWidth(), GetAppHeight(),
                                                       16, flags);
  }
  // Covers both attempts: the 32-bit mode failing, and the 16-bit mode failing after the first
  // surface was given up.
  if (screen == nullptr) {
    DebugVar2(LogAlways, u"The video mode %d x %d could not be set (%S); no window is opened",
              GetAppWidth(), GetAppHeight(), SDL_GetError());
    Debug::DebugFlush();
    return nullptr;
  }
  // Rectangles test "on screen" against the mode's size (the game's picture).
  Fr::Rectangle::SetScreenWH(GetAppWidth(), GetAppHeight());
  const SDL_PixelFormat* f = screen->format;
  DebugVar2(LogAlways, u"fullScreen set: %d", (screen->flags & SDL_FULLSCREEN) ? 1 : 0);
  DebugVar2(LogAlways, u"doublebuf set: %d", (screen->flags & SDL_DOUBLEBUF) ? 1 : 0);
  DebugVar2(LogAlways, u"hwsurface set: %d", (screen->flags & SDL_HWSURFACE) ? 1 : 0);
  DebugVar2(LogAlways, u"Display format: BitsPerPixel: %d", static_cast<int>(f->BitsPerPixel));
  DebugVar2(LogAlways, u"Display format: Rmask: %u Gmask: %u Bmask: %u Amask: %u", f->Rmask,
            f->Gmask, f->Bmask, f->Amask);
  Debug::DebugFlush();
  // The factory is null until InstallFrameworkHooks sets it and again after RemoveFrameworkHooks.
  // In that state the screen is already open, but the caller still gets null.
  ManagerFactory factory = managerFactory_;
  if (factory == nullptr) {
    DebugVar2(LogAlways, u"No animation manager can be made.");
    return nullptr;
  }
  // Full screen is reported from the surface's own flags, not from the request, because SDL may
  // grant a different mode than the one asked for.
  return factory(this, screen, (screen->flags & SDL_FULLSCREEN) != 0);
}

SDL_PixelFormat* Framework::GetSWPixelFormat() {
  return mainManager_ != nullptr ? mainManager_->GetPaintPixelFormat() : nullptr;
}

void Framework::SetTitle(const WString& caption, const WString& iconFile) {
  // Without a video system (no display, or SDL did not start) there is no
  // window to name: classic SDL 1.2 would crash on the icon.
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
  const std::string text = wstr::ToUtf8(caption);
  SDL_WM_SetCaption(text.c_str(), text.c_str());
  // An empty icon name sets the caption alone and leaves the window's icon untouched.
  if (iconFile.empty()) return;
  SDL_Surface* icon = IMG_Load(File::ReadPath(iconFile).c_str());
  if (icon == nullptr) {
    DebugVar2(LogAlways, u"%s: the window icon could not be loaded (%S); the window has none",
              iconFile, IMG_GetError());
    return;
  }
  SDL_WM_SetIcon(icon, nullptr);
  SDL_FreeSurface(icon);
}

void Framework::IconifyWindow() { SDL_WM_IconifyWindow(); }

// --- cursor, shadows, pause and volumes -------------------------------------------------

void Framework::ShowCursor() {
  // The wish is recorded even when no cursor member exists yet. OnMouseBlur hides the member
  // without clearing this flag, so the two can differ.
  cursorVisible_ = true;
  if (cursor_ == nullptr) return;
  // The cursor has to belong to the cast the main manager is using now, so it is moved there
  // before it is shown.
  if (mainManager_ != nullptr && cursor_->GetCast() != mainManager_->GetCast())
    cursor_->SetCast(mainManager_->GetCast());
  cursor_->Show();
}

void Framework::HideCursor() {
  cursorVisible_ = false;
  if (cursor_ != nullptr) cursor_->Hide();
}

void Framework::CreateCursors(ConfigFileSplash* splash, Cast* cast) {
  if (splash == nullptr || cast == nullptr) {
    DebugVar2(LogAlways, u"CreateCursors: no splash settings or no cast - no cursor made");
    return;
  }
  // One setting steers both the sheets' pixel format and the drop shadow: only cursors without
  // per-pixel alpha get a shadow below.
  const bool perPixel = splash->cursorsUsePerPixelAlpha;
  // Each kind is a one-row strip of its frames, owned by the view on frame
  // 0; the member owns the three views.
  auto picture = [perPixel](const ConfigFileSplash::Cursor& kind) {
    auto sheet = std::make_unique<ImageResource>(
        kind.img, kind.frames, 1, perPixel ? Canvas::PerPixelFormat() : nullptr, !perPixel, false);
    return std::make_unique<Image>(std::move(sheet), 0, 0);
  };
  std::unique_ptr<Image> arrow = picture(splash->arrow);
  std::unique_ptr<Image> hand = picture(splash->hand);
  std::unique_ptr<Image> wait = picture(splash->wait);
  auto* cursor =
      new CastMemberCursor(cast, std::move(arrow), splash->arrow.hotSpot, std::move(hand),
                           splash->hand.hotSpot, std::move(wait), splash->wait.hotSpot,
                           splash->arrow.loopDelay, splash->hand.loopDelay, splash->wait.loopDelay,
                           splash->arrow.loopSpeed, splash->hand.loopSpeed, splash->wait.loopSpeed);
  cursor->UseTransparentBackground();
  cursor->SetName(u"cursor");
  if (!perPixel) {
    cursor->SetDropShadow(splash->cursorShadow.x, splash->cursorShadow.y, Color(0, 0, 0, 255), 48);
  }
  // The loop starts with the arrow's delay; the hand and wait delays were handed over in the
  // constructor.
  cursor->Loop(32, -1, 0, splash->arrow.loopDelay);
  SetCursorMember(cursor);
}

// Returns the setting as it was before the call in both paths. Repainting happens only on a real
// change, secondary managers first and then the main one.
bool Framework::ToggleDropShadows(bool on) {
  if (on == Application::allowDropShadows) return Application::allowDropShadows;
  const bool before = Application::allowDropShadows;
  Application::allowDropShadows = !before;
  SecondaryAnimsRepaintAll();
  if (mainManager_ != nullptr) mainManager_->RepaintAll(false);
  return before;
}

void Framework::PauseGame(bool audio, bool byPauseButton) {
  // Walks a copy, since a manager's reaction may register or unregister others. Only secondary
  // managers in the current cast with an active host are reached, while the main manager is paused
  // regardless.
  for (AnimationManagerApi* m : std::vector<AnimationManagerApi*>(secondary_))
    if (AnimAllowedToRun(m)) m->PauseMode(true, byPauseButton);
  if (mainManager_ != nullptr) mainManager_->PauseMode(true, byPauseButton);
  if (audio) AudioFocus(false);
}

void Framework::UnPauseGame(bool audio) {
  // The same test is made afresh here, so the managers reached are those allowed to run now, not
  // necessarily those that PauseGame paused.
  for (AnimationManagerApi* m : std::vector<AnimationManagerApi*>(secondary_))
    if (AnimAllowedToRun(m)) m->PauseMode(false, false);
  if (mainManager_ != nullptr) mainManager_->PauseMode(false, false);
  if (audio) AudioFocus(true);
}

int Framework::SetVolumeSounds(int volume) {
  Sound::SetSystemVolume(volume);
  // The Flash player takes its volume on a wider scale: 50 becomes 32767.5, and the cast drops the
  // fraction to give 32767.
  if (flashbinding::IsBound())
    flashbinding::PutAudioVolume(static_cast<int64_t>(static_cast<float>(volume) * 655.35f));
  return mixer::Volume(-1, volume);
}

int Framework::SetVolumeMusic(int volume) {
  // While the device waits to open the music layer keeps the volume.
  if (Audio::WaitingToOpen()) {
    // The old volume is read before it is overwritten, because it is the return value.
    const int before = Music::GetVolume();
    Music::SetVolume(volume);
    return before;
  }
  return mixer::VolumeMusic(volume);
}

// --- random numbers ------------------------------------------------------------------

void Framework::SetSeed(unsigned seed) { rand15::Seed(seed); }

// Both ends are included and the arguments may come in either order. For RandInt(6, 1), low is 1
// and the span is 6: a draw of 16384 gives 1 + 98304 / 32768 = 4, and 32767 gives 1 + 5 = 6.
int Framework::RandInt(int a, int b) {
  const int64_t low = a < b ? a : b;
  const int64_t high = a < b ? b : a;
  const int64_t r = rand15::Next();
  // 64-bit: a range above 65536 would overflow the product in 32 bits.
  return static_cast<int>(low + r * (high - low + 1) / 32768);
}

unsigned Framework::RandInt32(unsigned a, unsigned b) {
  const uint64_t low = a < b ? a : b;
  const uint64_t high = a < b ? b : a;
  // The process-wide generator (the application object's); before one
  // exists, a generator of the reference seed.
  static MersenneTwister fallback;
  // Looked up on every call, so the application's generator takes over from the fallback as soon
  // as it exists.
  MersenneTwister* instance = MersenneTwister::Instance();
  MersenneTwister& source = instance != nullptr ? *instance : fallback;
  const uint64_t r = source.NextUInt32();
  // Even the full range fits: the span is then 2^32, and its product with the largest 32-bit draw
  // stays below 2^64.
  return static_cast<unsigned>(low + r * (high - low + 1) / 4294967296ull);
}

float Framework::RandFloat(float a, float b) {
  const float low = a < b ? a : b;
  const float high = a < b ? b : a;
  const float r = static_cast<float>(rand15::Next());
  // Dividing by 32767, not 32768 as in RandInt, lets the fraction reach 1 at the largest draw. A
  // draw of 0 gives the lower bound exactly.
  return low + (r / 32767.0f) * (high - low + 0.000001f);
}

// --- frame rates ------------------------------------------------------------------------

void Framework::SetFPS(int rate) {
  ++fpsSamples_;
  lastFps_ = rate;
  int sum = 0;
  // Shifts the samples down one place, dropping the oldest, and sums those kept. With three slots
  // holding 50, 60, 70 and a new rate of 80, the sum is 130 and the average (130 + 80) / 3 = 70.
  for (int i = 0; i + 1 < kFpsSamples; ++i) {
    fpsRing_[i] = fpsRing_[i + 1];
    sum += fpsRing_[i];
  }
  fpsRing_[kFpsSamples - 1] = rate;
  movingAverageFps_ = (sum + rate) / kFpsSamples;
}

int Framework::GetMovingAverageFPS() {
  // Until the ring has been filled once, the average would include slots that never received a
  // rate, so 0 is returned instead.
  return fpsSamples_ >= kFpsSamples ? movingAverageFps_ : 0;
}

// --- settings and resources ------------------------------------------------------------

bool Framework::AllowDoubleBufferMode() { return gameCfg_->allowdoublebuffered; }
// Like its neighbours, this reads gameCfg_ without a null test, so the game settings must be in
// place before the first call.
bool Framework::AllowLoadingThread() { return gameCfg_->allowloadingthread; }
int Framework::GetAppWidth() { return gameCfg_->appwidth; }
int Framework::GetAppHeight() { return gameCfg_->appheight; }
// The value is used as a bit depth: CreateAnimationManager compares it with 16 and then requests a
// 16-bit mode.
int Framework::GetAppBytesPerPixel() { return gameCfg_->appbytesperpixel; }
int Framework::GetAudioBufferSize() { return gameCfg_->audiobuffersize; }
int Framework::GetCPUThreshold() { return gameCfg_->cputhreshold; }

int Framework::LoadMenuResources(bool threaded) {
  // The settings can only withdraw threading, never force it on a caller that asked for none.
  threaded = threaded && AllowLoadingThread();
  return script_ != nullptr ? script_->LoadMenuResources(threaded) : 0;
}

void Framework::CreateNewWebUpdater(int mode, const WString& first, const WString& second) {
  // The old updater is destroyed before the new one is built, so the two never exist together;
  // assigning directly would build the new one first.
  webUpdater_.reset();
  if (webUpdaterFactory_ != nullptr) {
    // The factory hands over ownership: webUpdater_ deletes the object it returns.
    webUpdater_.reset(webUpdaterFactory_(this, mode, first, second));
  } else {
    webUpdater_ = std::make_unique<WebUpdater>(this, mode, first, second);
  }
}

bool Framework::IsFlashAvailable() { return flashbinding::IsBound(); }

// The loading road's own rule: any name with "://".
bool Framework::IsValidForLoadURI(const WString& name) {
  return ImageURILoader::IsValidForLoadURI(name);
}
