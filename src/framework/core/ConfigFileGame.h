// The player's settings and tuning switches of "game.cfg", section "game".
#ifndef FRAMEWORK_CORE_CONFIGFILEGAME_H
#define FRAMEWORK_CORE_CONFIGFILEGAME_H

#include <map>
#include <memory>

#include "framework/core/ConfigFile.h"

// Read plain and quiet (a missing file gives every default and no error),
// always written back as 8-bit ANSI into the per-user data folder. The fields
// are public and read directly; only the constructor and the setters change
// them. The constructor hands "stretchwidescreen" to the video wrapper
// (SDL_VideoWrapper::ForceStretch). A number key whose value is not wholly a
// number (IsNumber), a window size outside its range and a colour depth other
// than 16 or 32 are logged as errors and read as their defaults; every other number that
// sizes or times something (volumes, thresholds, "testslow",
// "audiochannels", "audiobuffersize", "windowsdelay", "framerate") has a
// range (a "framerate" of 0 turns the pacing off), and a
// value outside it is logged as an error and read as the nearer end. The
// switches are read as 0 or not 0. A per-user copy is the player's: a key it
// lacks (or lost to damage) is read from the game folder's copy, key by key;
// a damaged copy, or one that holds no setting of section "game", is kept
// aside first (KeepDamagedCopy; when that fails, it is never written over).
// The framework owns the one instance. Main thread.
class ConfigFileGame : public ConfigFile {
 public:
  explicit ConfigFileGame(const WString& fileName = u"game.cfg");
  ~ConfigFileGame() override;

  // Volumes are clamped to 0..127, stored and written; flush writes at once.
  void SetMusicVolume(int volume, bool flush);
  void SetSoundsVolume(int volume, bool flush);
  void SetVoiceVolume(int volume, bool flush);
  // Also writes "checkcpu" 0: the detail has been chosen.
  void SetHighDetail(bool on, bool flush);
  void SetFullScreen(bool on, bool flush);
  void SetAllowDoubleBuffered(bool on, bool flush);

  int musicvol = 64;
  int soundsvol = 64;
  int voicevol = 64;
  bool highdetail = true;
  bool fullscreen = true;
  bool betatracker = false;
  bool fps = false;
  bool checkcpu = true;
  int cputhreshold = 400;
  int cpusbthreshold = 800;
  int videomemthreshold = 4096;
  int appbytesperpixel = 32;
  int appwidth = 800;
  int appheight = 600;
  int testslow = 0;
  int audiochannels = 0;
  bool allowloadingthread = true;
  bool allowdoublebuffered = true;
  int audiobuffersize = 1024;
  bool allowwebupdater = false;
  int scrollbackground = 0;
  int paintall = 0;
  int windowsdelay = 1;
  // Frames a second the screen is paced to (0: no pacing, only the
  // "windowsdelay" sleep of a window); 0 or 20 to 1000, any other value is
  // logged and read as the nearer end of that range.
  int framerate = kDefaultFrameRate;
  int usenewsetframe = 0;
  int usecastanimatetrycatch = 1;
  int stretchwidescreen = 1;
  bool splashbypass = false;

  // "usedebugvar" as written (1: the optional log lines too).
  int usedebugvar = 0;

  // The readers of every number key of section "game", for the framework
  // and the game alike (the game reads its own keys through GameSettings).
  // A value that is not wholly a number reads as the default, with one error
  // line naming the file, the key, the text and the default; one outside
  // low..high reads as the nearer end, with one error line. A key read again
  // with the same wrong text is not said again (until it was read right in
  // between). A missing key is its default.
  int IntValue(const char16_t* key, int def);
  // 0 or not 0.
  bool SwitchValue(const char16_t* key, int def);
  int ClampedValue(const char16_t* key, int def, int low, int high);
  // "useflashalpha" (1: Flash movies drawn with their alpha), def when missing.
  bool UseFlashAlpha(bool def);

  // The clamp of "audiobuffersize": 256..4096, then down to a multiple of 4.
  static int ClampAudioBufferSize(int samples);
  static int ClampVolume(int volume);
  // Whether a value's text, less the blanks around it, is wholly a number:
  // an optional sign, digits with an optional point (or a point and
  // digits), an optional exponent. "1j24", "3O", "" and "0x10" are none.
  static bool IsNumber(const WString& text);

  // The ranges of the numbers. The frame's sleep stays short enough that
  // the loop sees a quit request (a closed window, SIGTERM) at once, and so
  // does the slowed clock of "testslow" (factor x 10 - 9 ms a reading).
  static constexpr int kMaxVolume = 127;
  static constexpr int kMinAudioBuffer = 256, kMaxAudioBuffer = 4096;
  static constexpr int kMaxWindowsDelay = 100;
  static constexpr int kMaxTestSlow = 10;
  static constexpr int kMaxAudioChannels = 256;
  static constexpr int kMaxCpuMhz = 100000;
  static constexpr int kMaxVideoMemoryKb = 16 * 1024 * 1024;

  // The usable range of the window size; a value outside it (or one that is
  // no number) is logged and replaced by the default.
  static constexpr int kMinAppWidth = 320, kMaxAppWidth = 7680;
  static constexpr int kMinAppHeight = 200, kMaxAppHeight = 4320;
  static constexpr int kDefaultFrameRate = 60;
  static constexpr int kMinFrameRate = 20, kMaxFrameRate = 1000;

 private:
  // The per-user copy reads what it lacks from the game folder's; a damaged
  // one, or one without settings, is kept aside (or never written over).
  void AttachGameFolderCopy(const WString& fileName);
  // A setting of section "game" read with its default: a value that is not
  // wholly a number reads as the default, with an error line.
  MultiType NumberValue(const char16_t* key, int def);
  // A number outside low..high reads as the default (Ranged), with an error
  // line (OutOfRange, which returns used).
  int RangedValue(const char16_t* key, int def, int low, int high);
  int OutOfRange(const char16_t* key, int value, int low, int high, int used);
  // Whether the key's wrong text differs from the last one said for it
  // (and remembers it): a key read often is said once for each such text.
  bool FirstToldFor(const char16_t* key, const WString& text);

  // The game folder's copy under a per-user one: the fallback of its lookups.
  std::unique_ptr<ConfigFile> gameFolderCopy_;
  // The wrong text last said for each key.
  std::map<WString, WString> told_;
};

#endif  // FRAMEWORK_CORE_CONFIGFILEGAME_H
