// The game settings of "game.cfg": defaults, clamps and the setters that write them back.
#include "framework/core/ConfigFileGame.h"

#include "framework/core/File.h"
#include "framework/core/SDL_VideoWrapper.h"
#include "framework/core/TextEncoding.h"
#include "platform/Paths.h"

namespace {

// Turns the text settings of section "game" into range-checked fields at construction and lets
// setters change some of them later. Reads go through NumberValue, which replaces text that
// IsNumber rejects, and for many keys then through a range check that falls back to the default or
// the nearer end. Both kinds of error are remembered in told_, so a value read repeatedly does not
// fill the log. The game folder's copy has to be attached before the first read, because the
// constructor fills the fields just once.
bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// The digits from i on; how many.
size_t SkipDigits(const WString& text, size_t* i) {
  const size_t from = *i;
  while (*i < text.size() && IsDigit(text[*i])) ++*i;
  return *i - from;
}

// The section of every setting.
constexpr char16_t kSection[] = u"game";

}  // namespace

// Digits before and after the point are added up, so "5." and ".5" pass, while "." and "+" leave a
// count of 0 and fail. Once an "e" is seen, digits must follow it: "1e" fails, "1e-3" passes.
bool ConfigFileGame::IsNumber(const WString& text) {
  size_t i = 0, end = text.size();
  while (i < end && IsBlank(text[i])) ++i;
  while (end > i && IsBlank(text[end - 1])) --end;
  const WString number = text.substr(i, end - i);
  i = 0;
  if (i < number.size() && (number[i] == u'+' || number[i] == u'-')) ++i;
  size_t digits = SkipDigits(number, &i);
  if (i < number.size() && number[i] == u'.') {
    ++i;
    digits += SkipDigits(number, &i);
  }
  if (digits == 0) return false;
  if (i < number.size() && (number[i] == u'e' || number[i] == u'E')) {
    ++i;
    if (i < number.size() && (number[i] == u'+' || number[i] == u'-')) ++i;
    if (SkipDigits(number, &i) == 0) return false;
  }
  // Leftover text, such as the "x10" of "0x10", leaves i short of the end.
  return i == number.size();
}

int ConfigFileGame::ClampVolume(int volume) {
  return volume < 0 ? 0 : (volume > kMaxVolume ? kMaxVolume : volume);
}

int ConfigFileGame::ClampAudioBufferSize(int samples) {
  if (samples < kMinAudioBuffer) samples = kMinAudioBuffer;
  if (samples > kMaxAudioBuffer) samples = kMaxAudioBuffer;
  // Both limits are multiples of 4, so rounding down after the clamp cannot leave the range: 1023
  // gives 1020 and 257 gives 256.
  return samples & ~3;
}

ConfigFileGame::ConfigFileGame(const WString& fileName)
    : ConfigFile(fileName, Options().Plain().Quiet().PlayersOwn()) {
  SetKindLabel(u"ConfigFileGame");
  SetEncoding(kEncodingAnsi);
  if (ReadFromUserFolder()) AttachGameFolderCopy(fileName);

  musicvol = ClampedValue(u"musicvol", 64, 0, kMaxVolume);
  soundsvol = ClampedValue(u"soundsvol", 64, 0, kMaxVolume);
  voicevol = ClampedValue(u"voicevol", 64, 0, kMaxVolume);
  highdetail = SwitchValue(u"highdetail", 1);
  fullscreen = SwitchValue(u"fullscreen", 1);
  betatracker = SwitchValue(u"betatracker", 0);
  fps = SwitchValue(u"fps", 0);
  checkcpu = SwitchValue(u"checkcpu", 1);
  cputhreshold = ClampedValue(u"cputhreshold", 400, 0, kMaxCpuMhz);
  appbytesperpixel = IntValue(u"appbytesperpixel", 32);
  if (appbytesperpixel != 16 && appbytesperpixel != 32) {
    DebugVar2(LogError, u"game.cfg: [game]appbytesperpixel=%d is neither 16 nor 32 - 32 used",
              appbytesperpixel);
    appbytesperpixel = 32;
  }
  appwidth = RangedValue(u"appwidth", 800, kMinAppWidth, kMaxAppWidth);
  appheight = RangedValue(u"appheight", 600, kMinAppHeight, kMaxAppHeight);
  testslow = ClampedValue(u"testslow", 0, 0, kMaxTestSlow);
  audiochannels = ClampedValue(u"audiochannels", 0, 0, kMaxAudioChannels);
  cpusbthreshold = ClampedValue(u"cpusbthreshold", 800, 0, kMaxCpuMhz);
  videomemthreshold = ClampedValue(u"videomemthreshold", 4096, 0, kMaxVideoMemoryKb);
  allowloadingthread = SwitchValue(u"allowloadingthread", 1);
  allowdoublebuffered = SwitchValue(u"allowdoublebuffered", 1);
  allowwebupdater = SwitchValue(u"allowwebupdater", 0);
  // The inner call logs a value outside the range; the rounding to a multiple of 4 is silent.
  audiobuffersize = ClampAudioBufferSize(
      ClampedValue(u"audiobuffersize", 1024, kMinAudioBuffer, kMaxAudioBuffer));
  usecastanimatetrycatch = IntValue(u"usecastanimatetrycatch", 1);
  windowsdelay = ClampedValue(u"windowsdelay", 1, 0, kMaxWindowsDelay);
  // 0 turns the pacing off; any other rate outside the range is read as the
  // nearer end (a broken value never turns the pacing off).
  framerate = IntValue(u"framerate", kDefaultFrameRate);
  if (framerate != 0 && (framerate < kMinFrameRate || framerate > kMaxFrameRate)) {
    framerate = OutOfRange(u"framerate", framerate, kMinFrameRate, kMaxFrameRate,
                           framerate < kMinFrameRate ? kMinFrameRate : kMaxFrameRate);
  }
  scrollbackground = IntValue(u"scrollbackground", 0);
  paintall = IntValue(u"paintall", 0);
  usenewsetframe = IntValue(u"usenewsetframe", 0);
  stretchwidescreen = IntValue(u"stretchwidescreen", 1);

  // Changes the field only; the "paintall" key is not written.
  if (scrollbackground == 1) paintall = 1;
  SDL_VideoWrapper::ForceStretch(stretchwidescreen);

  usedebugvar = IntValue(u"usedebugvar", 0);
  // Compared as a double, so 0.5 stays off while 1 or 2 turns it on.
  splashbypass = NumberValue(u"splashbypass", 0).ToDouble() >= 1.0;
  Debug::UseDebugVar(usedebugvar == 1);
}

void ConfigFileGame::AttachGameFolderCopy(const WString& fileName) {
  // By its full path: a relative name would find the per-user copy again.
  std::string own = File::ProgramPath(fileName);
  if (own.empty() || own[0] != '/') own = platform::CurrentFolder() + "/" + own;
  gameFolderCopy_ =
      std::make_unique<ConfigFile>(wstr::FromUtf8(own), ConfigFile::Options().Plain().Quiet());
  // The parent is passed as a raw pointer, so gameFolderCopy_ has to keep the object alive for the
  // lookups.
  SetParent(gameFolderCopy_.get());
  const bool settings = !GetKeysInSection(kSection).empty();
  // KeepDamagedCopy runs only when the copy is damaged or has no settings, and flushing is
  // switched off only when that call fails. A copy that is both is reported as holding no
  // settings.
  if ((IsDamaged() || !settings) &&
      !KeepDamagedCopy(settings ? u"is damaged" : u"holds no settings",
                       u"the settings it lacks are the game folder's"))
    AllowFlushes(false);
}

MultiType ConfigFileGame::NumberValue(const char16_t* key, int def) {
  const MultiType value = Value(kSection, key, def);
  if (IsNumber(value.GetText())) {
    // Read right: a wrong text after it is said again. (The same text may
    // have been said to lie outside its range.)
    const auto said = told_.find(key);
    // With "musicvol" at 200, OutOfRange stores "200"; the next read finds the same text here and
    // keeps it, so OutOfRange stays quiet. Erasing it regardless would log the line again at each
    // read.
    if (said != told_.end() && said->second != value.GetText()) told_.erase(said);
    return value;
  }
  if (FirstToldFor(key, value.GetText()))
    DebugVar2(LogError, u"game.cfg: [game]%s=%s is not a number - %d used", WString(key),
              value.GetText(), def);
  return MultiType(static_cast<double>(def));
}

// Only the last text is kept for a key, so "a", "b", "a" read in turn are reported three times.
bool ConfigFileGame::FirstToldFor(const char16_t* key, const WString& text) {
  const auto said = told_.find(key);
  if (said != told_.end() && said->second == text) return false;
  told_[key] = text;
  return true;
}

// Exactly 1 counts as on; 2 reads as off here, unlike in SwitchValue.
bool ConfigFileGame::UseFlashAlpha(bool def) { return IntValue(u"useflashalpha", def ? 1 : 0) == 1; }

int ConfigFileGame::IntValue(const char16_t* key, int def) { return NumberValue(key, def).ToInt(); }

bool ConfigFileGame::SwitchValue(const char16_t* key, int def) {
  return NumberValue(key, def).ToBool();
}

// An unusable size goes to the default and not to the nearer end: "appwidth" 100 gives 800, not
// 320.
int ConfigFileGame::RangedValue(const char16_t* key, int def, int low, int high) {
  const int value = IntValue(key, def);
  if (value >= low && value <= high) return value;
  return OutOfRange(key, value, low, high, def);
}

int ConfigFileGame::ClampedValue(const char16_t* key, int def, int low, int high) {
  const int value = IntValue(key, def);
  if (value >= low && value <= high) return value;
  // For a volume, 200 gives 127 and -5 gives 0.
  return OutOfRange(key, value, low, high, value < low ? low : high);
}

int ConfigFileGame::OutOfRange(const char16_t* key, int value, int low, int high, int used) {
  // The text is looked up again because told_ compares texts, not parsed numbers.
  if (FirstToldFor(key, Value(kSection, key, value).GetText()))
    DebugVar2(LogError, u"game.cfg: [game]%s=%d lies outside %d to %d - %d used", WString(key),
              value, low, high, used);
  return used;
}

ConfigFileGame::~ConfigFileGame() = default;

// The field is clamped first and then written, so the two agree: 200 is kept and written as 127.
// The other two volume setters work alike.
void ConfigFileGame::SetMusicVolume(int volume, bool flush) {
  musicvol = ClampVolume(volume);
  Write(u"game", u"musicvol", musicvol);
  if (flush) Flush();
}

void ConfigFileGame::SetSoundsVolume(int volume, bool flush) {
  soundsvol = ClampVolume(volume);
  Write(u"game", u"soundsvol", soundsvol);
  if (flush) Flush();
}

void ConfigFileGame::SetVoiceVolume(int volume, bool flush) {
  voicevol = ClampVolume(volume);
  Write(u"game", u"voicevol", voicevol);
  if (flush) Flush();
}

void ConfigFileGame::SetHighDetail(bool on, bool flush) {
  highdetail = on;
  // Field and key change together, so this run does not go on with a value that differs from the
  // written one.
  checkcpu = false;
  Write(u"game", u"highdetail", on ? 1 : 0);
  Write(u"game", u"checkcpu", 0);
  if (flush) Flush();
}

void ConfigFileGame::SetFullScreen(bool on, bool flush) {
  fullscreen = on;
  // Written as 1 or 0, the form SwitchValue reads back.
  Write(u"game", u"fullscreen", on ? 1 : 0);
  if (flush) Flush();
}

void ConfigFileGame::SetAllowDoubleBuffered(bool on, bool flush) {
  allowdoublebuffered = on;
  Write(u"game", u"allowdoublebuffered", on ? 1 : 0);
  if (flush) Flush();
}
