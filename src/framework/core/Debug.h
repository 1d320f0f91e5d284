// The object base of the framework: identifying texts, the process-wide object registry and logging.
#ifndef FRAMEWORK_CORE_DEBUG_H
#define FRAMEWORK_CORE_DEBUG_H

#include <cstddef>
#include <functional>
#include <string>

#include "framework/core/Format.h"
#include "framework/core/WString.h"

class LogFile;

// The level of a log line (Debug::DebugVar2). The two error levels put the
// line in the log framed and on the error sink; LogAlways lines are written
// whenever the object logs; the optional levels only when below the object's
// log level (Debug::SetLogLevel) or for a forced object.
enum LogLevel : int {
  LogCaught = -2,  // an exception caught and survived (framed twice over)
  LogError = -1,   // a failure or a fault of the data, and what is done instead
  LogAlways = 0,   // the run's set-up, dumps and reports, failures for the log alone
  LogInfo = 1,     // optional: a step left out or done another way, an object's life
  LogDetail = 2,   // optional: the steps of an operation
  LogTrace = 3,    // optional: the finest steps, inside a frame's work
};

// A captured argument list handed from DebugVar2 to its worker.
struct DebugArgs {
  const FormatArg* args;
  size_t count;
};

// Base of every object that logs. Each object has a name, position, size, id
// and short-name text, a number in the process-wide registry of
// Debug::kRegistrySize entries, a debug flag, a log level, a forced flag and a
// verbose flag. The static part owns the one log file of the process.
//
// Threads: any thread may log. One recursive SDL mutex (the log lock) guards
// the log file, the registry writes of construction, and the level and flag
// accessors. SetName and the destructor write only the object's own entry.
// Logging never fails towards the caller: without a log file every call
// returns silently.
class Debug {
 public:
  static constexpr int kRegistrySize = 100000;

  Debug();
  explicit Debug(const WString& name);
  // A copy shares the original's object number and takes no registry entry;
  // whichever of the two is destroyed first clears the shared entry.
  Debug(const Debug& other);
  Debug& operator=(const Debug& other);
  virtual ~Debug();

  // --- identity -------------------------------------------------------------
  // Sets the name and writes it ("noname" when empty) into the registry entry.
  void SetName(const WString& name);
  WString GetName() const { return name_; }
  void SetPos(const WString& pos) { pos_ = pos; }
  void SetSize(const WString& size) { size_ = size; }
  void SetId(const WString& id) { id_ = id; }
  WString GetId() const { return id_; }
  void SetShortName(const WString& shortName) { shortName_ = shortName; }
  WString GetShortName() const { return shortName_; }
  // The log prefix: "(short)" when the short name is set, otherwise
  // "(name:pos:size:id)".
  WString GetFullName() const;
  int GetObjectNumber() const { return objectNumber_; }

  // --- flags (under the log lock) -------------------------------------------
  // Optional lines are written when their level is below this one: LogAlways,
  // the level after construction, writes none of them; LogTrace writes
  // LogInfo and LogDetail lines.
  void SetLogLevel(LogLevel level);
  LogLevel GetLogLevel() const;
  void SetDebugFlag(bool on);
  bool GetDebugFlag() const;
  // Set / clear the debug flag; with alsoSwitch also the process-wide switch.
  void DebugOn(bool alsoSwitch = false);
  void DebugOff(bool alsoSwitch = false);
  bool IsForced() const { return forced_; }
  // Copied from the process-wide verbose switch at construction; call sites
  // test it before writing optional detail lines.
  bool GetVerbose() const { return verbose_; }
  void SetVerbose(bool on) { verbose_ = on; }

  // --- logging --------------------------------------------------------------
  // The main call: a 16-bit printf-style format ("%s" 16-bit text, "%S" 8-bit).
  // LogError and LogCaught (a caught exception) are errors, LogAlways lines
  // are always written, an optional level only when below the object's log
  // level.
  // Error lines also go to the error sink (standard error) whatever the log
  // settings, with or without a log file: a player who has no log still
  // learns of a missing font, picture or configuration.
  template <typename... A>
  void DebugVar2(LogLevel level, const WString& fmt, const A&... a) {
    const FormatArg list[] = {FormatArg(a)..., FormatArg()};
    DebugVar2(level, fmt, DebugArgs{list, sizeof...(A)});
  }
  // The worker: carries out one formatted log line.
  void DebugVar2(LogLevel level, const WString& fmt, const DebugArgs& args);

  // Prefix and text, when the logging switch, the debug flag and a log file
  // are all there (no level or forced test).
  void DebugOut(const WString& text);
  void DebugOut(const WString& text, int value);  // "%s %d"
  void DebugOut(const WString& a, const WString& b);  // a, a blank, b
  // One time-stamped line without the prefix, whenever a log file exists.
  void DebugRaw(const WString& text);
  // With the verbose flag set, logs "label - x, y, w, h" at the given level.
  // Takes any rectangle with public x, y, w, h (Fr::Rectangle).
  template <typename Rect>
  void DebugRect(LogLevel level, const WString& label, const Rect& r) {
    if (!verbose_) return;
    DebugVar2(level, u"%s - %d, %d, %d, %d", label, static_cast<int>(r.x),
              static_cast<int>(r.y), static_cast<int>(r.w), static_cast<int>(r.h));
  }
  // Source file and line shown (and then forgotten) by the next error line.
  void DebugSet(const char* sourceFile, int line);
  // Writes the banner (five raw lines).
  void DebugInit();

  // Called after every formatted log line with the formatted text.
  virtual void DebugFinal(const WString& text);
  virtual WString GetCopyright() const;

  // --- text conversion --------------------------------------------------------
  // Sign-extends each byte into this object's conversion text; null for null.
  // The pointer stays valid until the next C2W on this object.
  const char16_t* C2W(const char* text);
  // Low byte of each unit into this object's conversion text; null for null.
  const char* W2C(const char16_t* text);
  const char* W2C(const WString& text) { return W2C(text.c_str()); }
  static std::string WS2S(const WString& text);
  static WString S2WS(const std::string& text);

  // --- statics ----------------------------------------------------------------
  // Logs the text at LogCaught through a temporary object.
  static void DebugCatch(const WString& text);
  // Closes and reopens the log file for appending (under the lock).
  static void DebugFlush();
  // Writes the report of objects not cleaned up and deletes the log file.
  static void CloseDebugFile();
  // Creates the file in the per-user data folder holding the line "1".
  static bool WriteSemaphoreFile(const WString& fileName);
  // True when the path, unchanged (no per-user redirection), opens for reading.
  static bool FileExists(const WString& path);
  static bool IsHeapValid() { return true; }
  void DumpProfile() {}

  static void SetProductVersion(const WString& v);
  static WString GetProductVersion();
  static void SetProductName(const WString& v);
  static WString GetProductName();
  static void SetProductNameShort(const WString& v);
  static WString GetProductNameShort();
  static void SetProductDistributor(const WString& v);
  static WString GetProductDistributor();
  static WString GetFrameworkVersion();

  // Where error lines go besides the log: one UTF-8 line without its line
  // end, under the log lock. Null restores the default, standard error.
  // Any thread.
  using ErrorSink = std::function<void(const std::string& line)>;
  static void SetErrorSink(ErrorSink sink);

  static void UseDebugVar(bool on);
  static bool GetUseDebugVar();
  static void ForceDebugOn();
  // Stores the new value and returns the old; every error line clears it.
  static bool ShowFastFailure(bool on);
  static void AllowDebugDotText(bool allow);
  static bool IsDebugDotTextAllowed();
  static void ExtendDebugFileName(bool extend);
  static bool GetLoggingSwitch();

  // The live log file or null (owned by Debug). For tests and the exit checks.
  static LogFile* GetLogFile();
  // The registry entry of an object number ("" when free or out of range).
  static WString GetRegistryEntry(int number);
  // The next object number to be given.
  static int GetObjectCounter();
  // Test hook: sets the next object number (clamped to 0..kRegistrySize-1).
  static void SetObjectCounterForTesting(int next);

 private:
  void Init(const WString& name);
  bool OkToLog(LogLevel level) const;
  void WriteLine(LogLevel level, const WString& text);

  std::string narrowText_;
  WString wideText_;
  WString name_;
  WString pos_;
  WString size_;
  WString id_;
  WString sourceFile_;
  WString shortName_;
  int sourceLine_ = 0;
  int objectNumber_ = 0;
  bool debugFlag_ = true;
  LogLevel logLevel_ = LogAlways;
  bool forced_ = false;
  bool verbose_ = false;
};

#endif  // FRAMEWORK_CORE_DEBUG_H
