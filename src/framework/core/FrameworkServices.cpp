// The framework's services: video start, fonts, cursor, theme, pause, volumes, players, random numbers, frame rates, operating-system services and rich saved games.
#include <SDL_image.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "framework/appscript/ConfigFileSplash.h"
#include "framework/cast/CastMember.h"
#include "framework/cast/CastMemberCursor.h"
#include "framework/cast/Script.h"
#include "framework/core/AnimationManagerApi.h"
#include "framework/core/ConfigFile.h"
#include "framework/core/ConfigFileGame.h"
#include "framework/core/File.h"
#include "framework/core/FlashPlayerControl.h"
#include "framework/core/Format.h"
#include "framework/core/GameTime.h"
#include "framework/core/Framework.h"
#include "framework/core/MersenneTwister.h"
#include "framework/core/Rand15.h"
#include "framework/core/SDL_VideoWrapper.h"
#include "framework/core/Thread.h"
#include "framework/core/WebUpdater.h"
#include "framework/media/Canvas.h"
#include "framework/media/Font.h"
#include "framework/media/Image.h"
#include "framework/media/ImageResource.h"
#include "framework/media/Sound.h"
#include "platform/FileSystem.h"
#include "platform/System.h"

uint32_t Framework::GetMainManagerTime() {
  GameTime* clock = mainManager_ ? mainManager_->GetGameTime() : nullptr;
  return clock ? static_cast<uint32_t>(clock->Time()) : 0;
}

// --- theme and fonts ---------------------------------------------------------------

ConfigFile* Framework::GetThemeConfig() {
  if (themeCfg_ == nullptr) themeCfg_ = new ConfigFile(u"cfg/skin.cfg", false, true);
  return themeCfg_;
}

void Framework::CloseFrameworkFonts() {
  for (Font*& font : fonts_) {
    delete font;
    font = nullptr;
  }
}

void Framework::CreateFrameworkFonts() {
  static const int kStyles[4] = {0, 1, 2, 4};
  for (int i = 0; i < 4; ++i) {
    fonts_[i] = new Font(defaultFontName_, defaultFontSize_, kStyles[i]);
    fonts_[4 + i] = new Font(defaultFontName_, smallFontSize_, kStyles[i]);
  }
  fonts_[8] = new Font(defaultFontName_, dialogFontSize_, 1);
}

void Framework::CreateFonts() {
  CloseFrameworkFonts();
  CreateFrameworkFonts();
}

Font* Framework::GetFrameworkFont(int number) const {
  return number >= 1 && number <= kFontCount ? fonts_[number - 1] : nullptr;
}

void Framework::CreateRegisteredFonts(ConfigFile* file) {
  if (file == nullptr) return;
  for (const WString& key : file->GetKeysInSection(u"registeredfonts")) {
    const WString section = file->Value(u"registeredfonts", key, u"").GetText();
    if (section.empty()) continue;
    Font* font = new Font(file->Value(section, u"font", u"").GetText(),
                          file->Value(section, u"fontsize", 16).ToInt(),
                          file->Value(section, u"fontstyle", 0).ToInt());
    Font* old = ConfigFile::GetRegisteredFont(section);
    if (old != nullptr) {
      // The replaced font is freed unless it is registered under another name.
      ConfigFile::RemoveRegisteredFont(section);
      ConfigFile::SafeFontDelete(old);
    }
    ConfigFile::RegisterFont(font, section);
  }
}

// --- the video start ----------------------------------------------------------------

AnimationManagerApi* Framework::CreateAnimationManager(bool fullScreen) {
  if (const SDL_VideoInfo* info = SDL_VideoWrapper::SDL_GetVideoInfo()) {
    DebugVar2(0, u"Hardware Surfaces available: %d", static_cast<int>(info->hw_available));
    DebugVar2(0, u"Video memory available: %d", static_cast<int>(info->video_mem));
    DebugVar2(0, u"Best supported Display Mode: BitsPP: %d",
              info->vfmt ? static_cast<int>(info->vfmt->BitsPerPixel) : 0);
  }
  DebugVar2(0, u"Session ID %d", sessionId_);
  const unsigned flags = fullScreen ? SDL_FULLSCREEN : 0;
  SDL_Surface* screen = SDL_VideoWrapper::SDL_SetVideoModeWrapper(fullScreen, GetAppWidth(),
                                                                  GetAppHeight(), 32, flags);
  if (screen != nullptr) Canvas::SetDefaultPixelFormat(screen->format);
  if (screen != nullptr && GetAppBytesPerPixel() == 16) {
    SDL_VideoWrapper::SDL_FreeSurface(SDL_VideoWrapper::SDL_GetVideoSurface());
    screen = SDL_VideoWrapper::SDL_SetVideoModeWrapper(fullScreen, GetAppWidth(), GetAppHeight(),
                                                       16, flags);
  }
  if (screen == nullptr) {
    DebugVar2(0, u"Could not create primary Video Surface.");
    Debug::DebugFlush();
    return nullptr;
  }
  // Rectangles test "on screen" against the mode's size (the game's picture).
  Fr::Rectangle::SetScreenWH(GetAppWidth(), GetAppHeight());
  const SDL_PixelFormat* f = screen->format;
  DebugVar2(0, u"fullScreen set: %d", (screen->flags & SDL_FULLSCREEN) ? 1 : 0);
  DebugVar2(0, u"doublebuf set: %d", (screen->flags & SDL_DOUBLEBUF) ? 1 : 0);
  DebugVar2(0, u"hwsurface set: %d", (screen->flags & SDL_HWSURFACE) ? 1 : 0);
  DebugVar2(0, u"Display format: BitsPerPixel: %d", static_cast<int>(f->BitsPerPixel));
  DebugVar2(0, u"Display format: Rmask: %u Gmask: %u Bmask: %u Amask: %u", f->Rmask, f->Gmask,
            f->Bmask, f->Amask);
  Debug::DebugFlush();
  ManagerFactory factory = managerFactory_;
  if (factory == nullptr) {
    DebugVar2(0, u"No animation manager can be made.");
    return nullptr;
  }
  return factory(this, screen, (screen->flags & SDL_FULLSCREEN) != 0);
}

SDL_PixelFormat* Framework::GetSWPixelFormat() {
  return mainManager_ != nullptr ? mainManager_->GetPaintPixelFormat() : nullptr;
}

void Framework::SetTitle(const WString& caption, const WString& iconFile) {
  const std::string text = wstr::ToUtf8(caption);
  SDL_WM_SetCaption(text.c_str(), text.c_str());
  if (iconFile.empty()) return;
  SDL_Surface* icon = IMG_Load(File::ReadPath(iconFile).c_str());
  if (icon == nullptr) {
    DebugVar2(0, u"Could not load the window icon %s", iconFile);
    return;
  }
  SDL_WM_SetIcon(icon, nullptr);
  SDL_FreeSurface(icon);
}

void Framework::IconifyWindow() { SDL_WM_IconifyWindow(); }

// --- cursor, shadows, pause and volumes -------------------------------------------------

void Framework::ShowCursor() {
  cursorVisible_ = true;
  if (cursor_ == nullptr) return;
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
    DebugVar2(0, u"CreateCursors: no splash settings or no cast - no cursor made");
    return;
  }
  const bool perPixel = splash->cursorsUsePerPixelAlpha;
  // Each kind is a one-row strip of its frames; the view on frame 0 may
  // delete its strip, and the member owns the three views.
  auto picture = [perPixel](const ConfigFileSplash::Cursor& kind) {
    auto* sheet = new ImageResource(kind.img, kind.frames, 1,
                                    perPixel ? Canvas::PerPixelFormat() : nullptr, !perPixel, false);
    sheet->AllowImageDelete(true);
    return new Image(sheet, 0, 0);
  };
  Image* arrow = picture(splash->arrow);
  Image* hand = picture(splash->hand);
  Image* wait = picture(splash->wait);
  auto* cursor = new CastMemberCursor(
      cast, arrow, splash->arrow.hotSpot, hand, splash->hand.hotSpot, wait, splash->wait.hotSpot,
      splash->arrow.loopDelay, splash->hand.loopDelay, splash->wait.loopDelay,
      splash->arrow.loopSpeed, splash->hand.loopSpeed, splash->wait.loopSpeed);
  cursor->UseTransparentBackground();
  cursor->SetName(u"cursor");
  if (!perPixel) {
    cursor->SetDropShadow(splash->cursorShadow.x, splash->cursorShadow.y, Color(0, 0, 0, 255), 48);
  }
  cursor->Loop(32, -1, 0, splash->arrow.loopDelay);
  SetCursorMember(cursor);
}

bool Framework::ToggleDropShadows(bool on) {
  if (on == Application::allowDropShadows) return Application::allowDropShadows;
  const bool before = Application::allowDropShadows;
  Application::allowDropShadows = !before;
  SecondaryAnimsRepaintAll();
  if (mainManager_ != nullptr) mainManager_->RepaintAll(false);
  return before;
}

void Framework::PauseGame(bool audio, bool byPauseButton) {
  for (AnimationManagerApi* m : std::vector<AnimationManagerApi*>(secondary_))
    if (AnimAllowedToRun(m)) m->PauseMode(true, byPauseButton);
  if (mainManager_ != nullptr) mainManager_->PauseMode(true, byPauseButton);
  if (audio) AudioFocus(false);
}

void Framework::UnPauseGame(bool audio) {
  for (AnimationManagerApi* m : std::vector<AnimationManagerApi*>(secondary_))
    if (AnimAllowedToRun(m)) m->PauseMode(false, false);
  if (mainManager_ != nullptr) mainManager_->PauseMode(false, false);
  if (audio) AudioFocus(true);
}

int Framework::SetVolumeSounds(int volume) {
  Sound::SetSystemVolume(volume);
  if (flashbinding::IsBound())
    flashbinding::PutAudioVolume(static_cast<int64_t>(static_cast<float>(volume) * 655.35f));
  return Mix_Volume(-1, volume);
}

int Framework::SetVolumeMusic(int volume) { return Mix_VolumeMusic(volume); }

// --- players and rating titles ------------------------------------------------------

void Framework::SetPlayerNames(const WString& fileName, const WString& name,
                               const WString& nameOnly) {
  playerFileName_ = fileName;
  playerName_ = name;
  playerNameOnly_ = nameOnly;
}

void Framework::AddPlayerTitle(const WString& title, FrPoint range) {
  titles_.push_back(title);
  titleRanges_.push_back(range);
}

int Framework::GetTitleIndexWithRating(int rating, int offset) {
  int found = -1;
  for (size_t i = 0; i < titleRanges_.size(); ++i) {
    if (rating >= titleRanges_[i].x && rating < titleRanges_[i].y) {
      found = static_cast<int>(i);
      break;
    }
  }
  return found + offset;
}

WString Framework::GetPlayerTitle(int rating, int offset) {
  const int index = GetTitleIndexWithRating(rating, offset);
  if (index < 0 || index >= static_cast<int>(titles_.size())) return u"";
  return titles_[index];
}

void Framework::SetPlayerTitle(int rating, const WString& text) {
  const int index = GetTitleIndexWithRating(rating, 0);
  if (index >= 0 && index < static_cast<int>(titles_.size())) titles_[index] = text;
}

FrPoint Framework::GetPlayerTitleRange(int rating, int offset) {
  const int index = GetTitleIndexWithRating(rating, offset);
  if (index < 0 || index >= static_cast<int>(titleRanges_.size())) return FrPoint(-1, -1);
  return titleRanges_[index];
}

void Framework::SetPlayerTitleRange(int index, FrPoint range) {
  if (index >= 0 && index < static_cast<int>(titleRanges_.size())) titleRanges_[index] = range;
}

// --- random numbers ------------------------------------------------------------------

void Framework::SetSeed(unsigned seed) { rand15::Seed(seed); }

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
  static MersenneTwister fallback;  // before any application object exists
  MersenneTwister& source = generator_ != nullptr ? *generator_ : fallback;
  const uint64_t r = source.NextUInt32();
  return static_cast<unsigned>(low + r * (high - low + 1) / 4294967296ull);
}

float Framework::RandFloat(float a, float b) {
  const float low = a < b ? a : b;
  const float high = a < b ? b : a;
  const float r = static_cast<float>(rand15::Next());
  return low + (r / 32767.0f) * (high - low + 0.000001f);
}

// --- frame rates ------------------------------------------------------------------------

void Framework::SetFPS(int rate) {
  ++fpsSamples_;
  lastFps_ = rate;
  int sum = 0;
  for (int i = 0; i + 1 < kFpsSamples; ++i) {
    fpsRing_[i] = fpsRing_[i + 1];
    sum += fpsRing_[i];
  }
  fpsRing_[kFpsSamples - 1] = rate;
  movingAverageFps_ = (sum + rate) / kFpsSamples;
}

int Framework::GetMovingAverageFPS() {
  return fpsSamples_ >= kFpsSamples ? movingAverageFps_ : 0;
}

// --- settings and resources ------------------------------------------------------------

bool Framework::AllowDoubleBufferMode() { return gameCfg_->allowdoublebuffered; }
bool Framework::AllowLoadingThread() { return gameCfg_->allowloadingthread; }
int Framework::GetAppWidth() { return gameCfg_->appwidth; }
int Framework::GetAppHeight() { return gameCfg_->appheight; }
int Framework::GetAppBytesPerPixel() { return gameCfg_->appbytesperpixel; }
int Framework::GetAudioBufferSize() { return gameCfg_->audiobuffersize; }
int Framework::GetCPUThreshold() { return gameCfg_->cputhreshold; }

int Framework::LoadMenuResources(bool threaded) {
  threaded = threaded && AllowLoadingThread();
  return script_ != nullptr ? script_->LoadMenuResources(threaded) : 0;
}

void Framework::CreateNewWebUpdater(int mode, const WString& first, const WString& second) {
  webUpdater_.reset();
  if (webUpdaterFactory_ != nullptr) {
    webUpdater_.reset(webUpdaterFactory_(this, mode, first, second));
  } else {
    webUpdater_ = std::make_unique<WebUpdater>(this, mode, first, second);
  }
}

bool Framework::IsFlashAvailable() { return flashbinding::IsBound(); }

bool Framework::IsValidForLoadURI(const WString& name) {
  return name.find(u"://") != WString::npos;
}

// --- operating system ------------------------------------------------------------------

OS_VERSION Framework::OSVersionFor(int platformId, int major, int minor, const WString& csd,
                                   WString* name) {
  struct Row {
    int value;
    const char16_t* text;
  };
  static const Row kRows[] = {{0, u"Version Undefined"},
                              {1, u"Microsoft Win32s"},
                              {2, u"Microsoft Windows 95"},
                              {3, u"Microsoft Windows 95 OSR2"},
                              {4, u"Microsoft Windows 98"},
                              {5, u"Microsoft Windows 98 SE"},
                              {6, u"Microsoft Windows Millennium Edition"},
                              {7, u"Microsoft Windows NT"},
                              {8, u"Microsoft Windows 2000"},
                              {9, u"Microsoft Windows XP"},
                              {10, u"Microsoft Windows Server 2003"},
                              {11, u"Microsoft Windows Vista"},
                              {12, u"Microsoft Windows 7"}};
  const char16_t second = csd.size() > 1 ? csd[1] : 0;
  int v = 0;
  if (platformId == 0) {
    v = 1;
  } else if (platformId == 1) {
    if (major == 4 && minor == 0) v = (second == u'C' || second == u'B') ? 3 : 2;
    else if (major == 4 && minor == 10) v = second == u'A' ? 5 : 4;
    else if (major == 4 && minor == 90) v = 6;
  } else if (platformId == 2) {
    if (major <= 4) v = 7;
    else if (major == 5 && minor == 0) v = 8;
    else if (major == 5 && minor == 1) v = 9;
    else if (major == 5 && minor == 2) v = 10;
    else if (major == 6 && minor == 0) v = 11;
    else if (major == 6 && minor == 1) v = 12;
  }
  if (name != nullptr) *name = kRows[v].text;
  return static_cast<OS_VERSION>(v);
}

OS_VERSION Framework::DetermineOSVersion() {
  // There is no Windows version to ask for on this system.
  _OSVersionNum = OS_VERSION_UNDEFINED;
  _OSVersionName = u"Version Undefined";
  return _OSVersionNum;
}

OS_VERSION Framework::GetOSVersion() {
  return _OSVersionNum != OS_VERSION_UNDEFINED ? _OSVersionNum : DetermineOSVersion();
}

int Framework::GetSavedGamesPath(WString* path, const WString& folderName) {
  if (path == nullptr || !File::IsSafeComponent(folderName)) return 0;
  const std::string profile = platform::ProfileFolder();
  if (profile.empty()) return 0;
  const std::string folder = profile + "/Saved Games/Tarvel/" + wstr::ToUtf8(folderName);
  if (!platform::fs::MakeFolders(folder) && !platform::fs::IsFolder(folder)) return 0;
  *path = wstr::FromUtf8(folder);
  return 1;
}

namespace {

void PutU32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

void PutText(std::vector<uint8_t>& b, size_t at, const WString& text) {
  // 1024 units, the last one always the terminating zero.
  const size_t n = text.size() < 1023 ? text.size() : 1023;
  for (size_t i = 0; i < n; ++i) {
    b[at + 2 * i] = static_cast<uint8_t>(text[i] & 0xFF);
    b[at + 2 * i + 1] = static_cast<uint8_t>(text[i] >> 8);
  }
}

int HexDigit(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

// Reads up to maxDigits hexadecimal digits (at least one) at pos.
bool ReadHex(const WString& t, size_t* pos, int maxDigits, uint32_t* out) {
  uint32_t v = 0;
  int n = 0;
  while (n < maxDigits && *pos < t.size() && HexDigit(t[*pos]) >= 0) {
    v = v * 16 + static_cast<uint32_t>(HexDigit(t[*pos]));
    ++*pos;
    ++n;
  }
  *out = v;
  return n > 0;
}

bool Expect(const WString& t, size_t* pos, char16_t c) {
  if (*pos >= t.size() || t[*pos] != c) return false;
  ++*pos;
  return true;
}

}  // namespace

void Framework::ParseGameId(const WString& text, uint8_t out[16]) {
  uint8_t id[16] = {};
  size_t pos = 0;
  uint32_t v = 0;
  bool ok = Expect(text, &pos, u'{') && ReadHex(text, &pos, 8, &v);
  if (ok) for (int i = 0; i < 4; ++i) id[i] = static_cast<uint8_t>(v >> (8 * i));
  for (int field = 0; ok && field < 2; ++field) {
    ok = Expect(text, &pos, u'-') && ReadHex(text, &pos, 4, &v);
    if (ok) {
      id[4 + 2 * field] = static_cast<uint8_t>(v);
      id[5 + 2 * field] = static_cast<uint8_t>(v >> 8);
    }
  }
  for (int i = 0; ok && i < 8; ++i) {
    if (i == 0 || i == 2) ok = Expect(text, &pos, u'-');
    ok = ok && ReadHex(text, &pos, 2, &v);
    if (ok) id[8 + i] = static_cast<uint8_t>(v);
  }
  ok = ok && Expect(text, &pos, u'}');
  std::memcpy(out, id, 16);
  if (!ok) std::memset(out, 0, 16);
}

std::vector<uint8_t> Framework::RichSavedGameHeader(int64_t thumbnailOffset,
                                                    uint32_t thumbnailSize,
                                                    const WString& gameId,
                                                    const WString& gameName,
                                                    const WString& savePath) {
  std::vector<uint8_t> b(kRichHeaderSize, 0);
  std::memcpy(b.data(), "RGMH", 4);
  PutU32(b, 4, 1);
  PutU32(b, 8, kRichHeaderSize);
  const uint64_t offset = static_cast<uint64_t>(thumbnailOffset);
  PutU32(b, 12, static_cast<uint32_t>(offset));
  PutU32(b, 16, static_cast<uint32_t>(offset >> 32));
  PutU32(b, 20, thumbnailSize);
  ParseGameId(gameId, b.data() + 24);
  PutText(b, 40, gameName);
  PutText(b, 2088, savePath);
  return b;
}

int Framework::WriteRichSavedGame(const WString& title, const WString& extension,
                                  const WString& folderName, int thumbnailOffset,
                                  const WString& gameId, const WString& thumbnailFile) {
  WString folder;
  if (!GetSavedGamesPath(&folder, folderName)) return 0;
  if (!File::IsSafeComponent(title) || !File::IsSafeComponent(extension)) return 0;
  const WString path = folder + u"/" + title + u"." + extension;
  std::vector<uint8_t> thumbnail;
  if (!thumbnailFile.empty()) {
    std::ifstream in(File::ReadPath(thumbnailFile), std::ios::binary);
    if (in) {
      thumbnail.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
      if (in.bad()) thumbnail.clear();
    }
  }
  std::vector<uint8_t> bytes = RichSavedGameHeader(
      thumbnailOffset, static_cast<uint32_t>(thumbnail.size()), gameId, GetGameName(), path);
  WriteRichSavedGameAppData(&bytes);
  bytes.insert(bytes.end(), thumbnail.begin(), thumbnail.end());
  return platform::fs::ReplaceFile(wstr::ToUtf8(path), bytes.data(), bytes.size()) ? 1 : 0;
}
