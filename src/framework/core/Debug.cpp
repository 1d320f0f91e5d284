// The object base: identifying texts, the object registry, the logging calls and the log file's life.
#include "framework/core/Debug.h"

#include <SDL.h>
#include <SDL_thread.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <ctime>
#include <unordered_map>
#include <vector>

#include "framework/core/File.h"
#include "framework/core/LogFile.h"
#include "framework/core/OutputFile.h"
#include "platform/FileSystem.h"

namespace {

// Keeps the logging state of the process in one lazily built struct and guards it with one
// recursive mutex. Constructing an object gives it a number, enters its name in the registry and
// may open the log file; destroying it erases the entry. A log call tests the atomic log pointer
// without the lock, then decides again and writes under it. Error lines go to the sink or standard
// error first, log or no log. CloseDebugFile lists the names still registered and deletes the log
// object, so it belongs after the other objects are gone.
struct DebugStatics {
  SDL_mutex* lock = nullptr;
  // Atomic because the log calls test it for null before they take the lock. The object behind it
  // is used here only with the lock held, since CloseDebugFile may delete it.
  std::atomic<LogFile*> logFile{nullptr};
  // The names of the numbers in use (a freed number has no entry): only
  // live objects take memory.
  std::unordered_map<int, WString> registry;
  int counter = 0;
  // Set once the numbers have started over, and not reset after that. CloseDebugFile then has to
  // search the whole number range.
  bool wrapped = false;
  bool loggingSwitch = true;
  bool verboseSwitch = false;
  bool forceSwitch = false;
  bool fastFailure = false;
  bool allowDebugDotText = false;
  bool extendFileName = false;
  WString productVersion = u"Unknown";
  WString productName = u"Unknown";
  WString productNameShort = u"Unknown";
  WString productDistributor = u"Tarvel";
  WString frameworkVersion = u"1.7.5.0";
  Debug::ErrorSink errorSink;

  DebugStatics() : lock(SDL_CreateMutex()) {}
};

// Created on first use (the first Debug constructor), never destroyed: objects
// with static storage may log while the process ends.
DebugStatics& S() {
  // The language runs this initializer once, even when several threads arrive together, so they
  // all get the same mutex.
  static DebugStatics* s = new DebugStatics();
  return *s;
}

// The log lock. SDL 1.2 mutexes are recursive: a thread that holds it may
// take it again.
class Lock {
 public:
  Lock() : m_(S().lock) {
    // When SDL could not create the mutex, the pointer is null and the guard does nothing.
    if (m_) SDL_mutexP(m_);
  }
  ~Lock() {
    if (m_) SDL_mutexV(m_);
  }
  // A copied guard would release the mutex a second time.
  Lock(const Lock&) = delete;
  Lock& operator=(const Lock&) = delete;

 private:
  SDL_mutex* m_;
};

WString LogFileName(bool extended) {
  if (!extended) return u"debug.txt";
  std::time_t now = std::time(nullptr);
  std::tm* t = std::localtime(&now);  // under the log lock
  if (!t) return u"debug.txt";
  // tm_mon counts from 0 and tm_year from 1900, so 2 gives 3 and 124 gives 24. Numbers are not
  // padded: hour 7 gives "_7".
  return Format(u"debug_%d_%d_%d_%d_%d_%d.txt", t->tm_mon + 1, t->tm_mday, t->tm_year % 100,
                t->tm_hour, t->tm_min, t->tm_sec);
}

}  // namespace

// --- construction and identity ---------------------------------------------------

Debug::Debug() { Init(WString()); }

Debug::Debug(const WString& name) { Init(name); }

Debug::Debug(const Debug& other) = default;

Debug& Debug::operator=(const Debug& other) = default;

Debug::~Debug() {
  Lock g;
  // Erasing a number that has no entry does nothing, which covers the second of two copies sharing
  // one.
  if (objectNumber_ >= 0 && objectNumber_ < kRegistrySize) S().registry.erase(objectNumber_);
}

void Debug::Init(const WString& name) {
  DebugStatics& s = S();
  bool created = false;
  bool opened = false;
  WString fileName;
  {
    Lock g;
    verbose_ = s.verboseSwitch;
    // The first object built with the text log allowed and the vendor set opens the file. Objects
    // built before that get numbers and entries but open nothing.
    if (!s.logFile.load() && s.allowDebugDotText && File::IsVendorSet()) {
      fileName = LogFileName(s.extendFileName);
      LogFile* lf = new LogFile(fileName);
      opened = lf->IsOpened();
      // Stored even when the file did not open, so that later constructors find a pointer and do
      // not try again.
      s.logFile.store(lf);
      created = true;
    }
    name_ = name;
    pos_.clear();
    size_.clear();
    shortName_.clear();
    sourceLine_ = 0;
    forced_ = s.forceSwitch;
    // The force switch serves one object: the next one constructed takes it and clears it.
    s.forceSwitch = false;
    // Number 99998 is the last one given. With the counter at 99999 the next object gets 999 and
    // the counter goes to 1000, so 0 to 998 are not given out again.
    objectNumber_ = s.counter > kRegistrySize - 2 ? 999 : s.counter;
    // Must come before the counter is overwritten below, as it tests the old value.
    if (s.counter > kRegistrySize - 2) s.wrapped = true;
    s.counter = objectNumber_ + 1;
    // After a wrap this replaces the entry of an older object that still has the number.
    s.registry[objectNumber_] = name.empty() ? WString(u"noname") : name;
    id_ = Format(u"%d", objectNumber_);
    logLevel_ = LogAlways;
    debugFlag_ = true;
  }
  // Logged only now because the line's prefix needs the name and id set above.
  if (created)
    DebugVar2(LogAlways, u"%S %sopened.", wstr::Narrow(fileName), opened ? u"" : u"not ");
}

void Debug::SetName(const WString& name) {
  name_ = name;
  Lock g;
  if (objectNumber_ >= 0 && objectNumber_ < kRegistrySize)
    S().registry[objectNumber_] = name.empty() ? WString(u"noname") : name;
}

WString Debug::GetFullName() const {
  if (!shortName_.empty()) return u"(" + shortName_ + u")";
  // A fresh object named "player" with number 12 gives "(player:::12)".
  return u"(" + name_ + u":" + pos_ + u":" + size_ + u":" + id_ + u")";
}

void Debug::SetLogLevel(LogLevel level) {
  Lock g;
  logLevel_ = level;
}

LogLevel Debug::GetLogLevel() const {
  Lock g;
  return logLevel_;
}

void Debug::SetDebugFlag(bool on) {
  Lock g;
  debugFlag_ = on;
}

bool Debug::GetDebugFlag() const {
  Lock g;
  return debugFlag_;
}

void Debug::DebugOn(bool alsoSwitch) {
  Lock g;
  debugFlag_ = true;
  if (alsoSwitch) S().loggingSwitch = true;
}

void Debug::DebugOff(bool alsoSwitch) {
  Lock g;
  debugFlag_ = false;
  if (alsoSwitch) S().loggingSwitch = false;
}

// --- logging ---------------------------------------------------------------------

bool Debug::OkToLog(LogLevel level) const {
  // Called under the log lock.
  DebugStatics& s = S();
  if (!s.logFile.load()) return false;
  if (forced_) return true;
  // With the object's level at LogDetail (2), a LogInfo line (1) passes and a LogDetail line is
  // refused. Errors and LogAlways lines skip this test.
  if (level > LogAlways && level >= logLevel_) return false;
  return s.loggingSwitch && debugFlag_;
}

void Debug::SetErrorSink(ErrorSink sink) {
  Lock g;
  // A sink runs under this same lock, so once this returns the old one is no longer running on
  // another thread.
  S().errorSink = std::move(sink);
}

void Debug::DebugVar2(LogLevel level, const WString& fmt, const DebugArgs& args) {
  DebugStatics& s = S();
  if (level < LogAlways) {
    // Errors reach standard error whatever the log settings.
    Lock g;
    const std::string line =
        wstr::ToUtf8(GetFullName() + u": " + FormatArgs(fmt, args.args, args.count));
    if (s.errorSink) {
      // The sink runs with the lock held and other threads' logging waits for it. It must not log
      // an error itself without a guard, since that would call it again on the same thread.
      s.errorSink(line);
    } else {
      std::fprintf(stderr, "%s\n", line.c_str());
    }
  }
  // Without a log file a call costs one test. The decision that counts is
  // taken again below, under the same lock as the write.
  if (!s.logFile.load()) return;
  Lock g;
  if (!OkToLog(level)) return;
  WString buffer;
  if (level < LogAlways && sourceLine_ != 0) {
    buffer = Format(u"\n\n----> Code: %d   File: %s   Line: %d\n\n***Error***      ",
                    static_cast<int>(level), sourceFile_, sourceLine_);
    sourceLine_ = 0;
  }
  buffer += FormatArgs(fmt, args.args, args.count);
  WriteLine(level, buffer);
  // Receives the text without the object's prefix but with the source header, if there was one.
  // Overrides run under the log lock.
  DebugFinal(buffer);
}

void Debug::WriteLine(LogLevel level, const WString& text) {
  // Called under the log lock with a log file present.
  DebugStatics& s = S();
  LogFile* lf = s.logFile.load();
  if (!lf) return;
  if (level < LogAlways) {
    // An error line ends the fast-failure setting for the whole process, not just for this object.
    s.fastFailure = false;
    lf->ErrLine(level, GetFullName() + u": " + text);
  } else {
    lf->OutLine(GetFullName() + u": " + text);
  }
}

void Debug::DebugOut(const WString& text) {
  DebugStatics& s = S();
  if (!s.logFile.load()) return;
  Lock g;
  // The file may have been closed between the test above and taking the lock.
  if (!s.logFile.load() || !s.loggingSwitch || !debugFlag_) return;
  WriteLine(LogAlways, text);
}

void Debug::DebugOut(const WString& text, int value) { DebugOut(Format(u"%s %d", text, value)); }

void Debug::DebugOut(const WString& a, const WString& b) { DebugOut(a + u" " + b); }

void Debug::DebugRaw(const WString& text) {
  DebugStatics& s = S();
  if (!s.logFile.load()) return;
  Lock g;
  if (LogFile* lf = s.logFile.load()) lf->OutLine(text);
}

void Debug::DebugSet(const char* sourceFile, int line) {
  Lock g;
  sourceFile_ = sourceFile ? wstr::WidenSigned(sourceFile) : WString();
  sourceLine_ = line;
}

// Each raw line takes the lock by itself, so lines of other threads can fall between those of the
// banner.
void Debug::DebugInit() {
  DebugRaw(WString(50, u'-'));
  DebugRaw(GetCopyright());
  DebugRaw(Format(u"Framework version: %s", GetFrameworkVersion()));
  DebugRaw(Format(u"%s Version: %s (%s)", GetProductName(), GetProductVersion(),
                  GetProductDistributor()));
  DebugRaw(WString(49, u'-'));
}

void Debug::DebugFinal(const WString&) {}

WString Debug::GetCopyright() const {
  return u"Game framework - object base, logging and resources. All rights reserved.";
}

// --- text conversion ---------------------------------------------------------------

const char16_t* Debug::C2W(const char* text) {
  if (!text) return nullptr;
  wideText_ = wstr::WidenSigned(text);
  return wideText_.c_str();
}

const char* Debug::W2C(const char16_t* text) {
  if (!text) return nullptr;
  // The result lives until the next W2C on this object. The wide text has its own buffer, so a
  // pointer from C2W can be passed straight in.
  narrowText_ = wstr::Narrow(WString(text));
  return narrowText_.c_str();
}

std::string Debug::WS2S(const WString& text) { return wstr::Narrow(text); }

WString Debug::S2WS(const std::string& text) { return wstr::WidenSigned(text); }

// --- statics -------------------------------------------------------------------------

void Debug::DebugCatch(const WString& text) {
  Debug d;
  // The text goes in as an argument, so percent signs in it are not read as formats.
  d.DebugVar2(LogCaught, u"%s", text);
}

void Debug::DebugFlush() {
  Lock g;
  if (LogFile* lf = S().logFile.load()) lf->Flush();
}

void Debug::CloseDebugFile() {
  DebugStatics& s = S();
  int before;
  bool wrapped;
  {
    Lock g;
    // Read before the two objects below are built, because they take numbers themselves and may
    // cause the wrap.
    before = s.counter;
    wrapped = s.wrapped;
  }
  Debug first;
  Debug reporter;
  int total;
  {
    Lock g;
    // Without a wrap or other objects built meanwhile, a counter of 10 gives first 10 and reporter
    // 11 and leaves 12, so the total is 9 and the search covers 4 to 9.
    total = s.counter - 3;
    // After the numbers wrapped every entry may hold a live object.
    int last = wrapped ? kRegistrySize - 1 : before - 1;
    int left = 0;
    std::vector<int> numbers;
    for (const auto& entry : s.registry) {
      const int n = entry.first;
      // After a wrap the two helper objects can lie inside the searched range, so they are left
      // out by number.
      if (n >= 4 && n <= last && n != first.objectNumber_ && n != reporter.objectNumber_)
        numbers.push_back(n);
    }
    // The registry is unordered; sorting makes the report run by ascending number.
    std::sort(numbers.begin(), numbers.end());
    for (int n : numbers) {
      ++left;
      reporter.DebugVar2(LogAlways, u"Object %d-%s was not destroyed", n, s.registry[n]);
    }
    if (left > 0) {
      reporter.DebugVar2(LogAlways, u"%d of the %d objects used were not destroyed", left, total);
    } else {
      reporter.DebugVar2(LogAlways, u"Total objects used - %d", total);
    }
    // The pointer becomes null before the object is deleted. An object constructed later opens a
    // log again if it is still allowed.
    delete s.logFile.exchange(nullptr);
  }
}

bool Debug::WriteSemaphoreFile(const WString& fileName) {
  OutputFile out(fileName, kEncryptionNone, kEncodingAnsi, kModeText);
  if (!out.OpenW()) return false;
  bool ok = out.WriteLine(std::string("1"), false);
  // Close stands first so that it runs even when the write failed.
  return out.Close() && ok;
}

bool Debug::FileExists(const WString& path) {
  std::string p = wstr::ToUtf8(File::Normalize(path));
  // Opening a directory for reading succeeds on some systems, so the kind is tested first; the
  // open below then shows that the file is readable.
  if (!platform::fs::IsRegularFile(p)) return false;
  std::FILE* f = platform::fs::OpenFile(p, "rb");
  if (!f) return false;
  std::fclose(f);
  return true;
}

// The getters return a copy made under the lock, so a later setter call does not change a text
// already handed out.
#define FW_PRODUCT_TEXT(Setter, Getter, field) \
  void Debug::Setter(const WString& v) {       \
    Lock g;                                    \
    S().field = v;                             \
  }                                            \
  WString Debug::Getter() {                    \
    Lock g;                                    \
    return S().field;                          \
  }

FW_PRODUCT_TEXT(SetProductVersion, GetProductVersion, productVersion)
FW_PRODUCT_TEXT(SetProductName, GetProductName, productName)
FW_PRODUCT_TEXT(SetProductNameShort, GetProductNameShort, productNameShort)
FW_PRODUCT_TEXT(SetProductDistributor, GetProductDistributor, productDistributor)
#undef FW_PRODUCT_TEXT

WString Debug::GetFrameworkVersion() {
  Lock g;
  return S().frameworkVersion;
}

void Debug::UseDebugVar(bool on) {
  Lock g;
  S().verboseSwitch = on;
}

bool Debug::GetUseDebugVar() {
  Lock g;
  return S().verboseSwitch;
}

void Debug::ForceDebugOn() {
  Lock g;
  S().forceSwitch = true;
}

bool Debug::ShowFastFailure(bool on) {
  Lock g;
  bool old = S().fastFailure;
  S().fastFailure = on;
  return old;
}

void Debug::AllowDebugDotText(bool allow) {
  Lock g;
  S().allowDebugDotText = allow;
}

bool Debug::IsDebugDotTextAllowed() {
  Lock g;
  return S().allowDebugDotText;
}

void Debug::ExtendDebugFileName(bool extend) {
  Lock g;
  S().extendFileName = extend;
}

bool Debug::GetLoggingSwitch() {
  Lock g;
  return S().loggingSwitch;
}

// The pointer is handed out without the lock and dangles after CloseDebugFile, so callers must not
// keep it past that.
LogFile* Debug::GetLogFile() { return S().logFile.load(); }

WString Debug::GetRegistryEntry(int number) {
  if (number < 0 || number >= kRegistrySize) return WString();
  Lock g;
  // Uses find because indexing would add an empty entry for a free number.
  const auto it = S().registry.find(number);
  return it != S().registry.end() ? it->second : WString();
}

int Debug::GetObjectCounter() {
  Lock g;
  return S().counter;
}

void Debug::SetObjectCounterForTesting(int next) {
  Lock g;
  if (next < 0) next = 0;
  // At this upper limit, 99999, the next object constructed wraps to number 999.
  if (next > kRegistrySize - 1) next = kRegistrySize - 1;
  S().counter = next;
}
