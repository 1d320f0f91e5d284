// The launcher's steps over a system interface, and that interface over the platform services.
#include "launcher/Launcher.h"

#include <cxxabi.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <typeinfo>
#include <vector>

#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "platform/Process.h"

namespace launcher {

namespace {

// A shortcut file is a few lines; anything larger is not one.
const int64_t kMaxShortcutBytes = 64 * 1024;

// Moves both ends inwards, with b never passing e, so a blank line gives an empty text. The '\r'
// is dropped for files with Windows line ends, as ShortcutUrl splits at '\n' only.
std::string Trim(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t' || s[b] == '\r')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r')) --e;
  return s.substr(b, e - b);
}

bool SameIgnoringCase(const std::string& a, const char* b) {
  size_t i = 0;
  for (; i < a.size() && b[i]; ++i) {
    // The casts are needed because tolower is undefined for negative char values other than EOF.
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  // Equal only when both texts end together: "URLs" against "URL" stops at 3 with one letter left,
  // so it differs.
  return i == a.size() && !b[i];
}

std::string Demangled(const char* mangled) {
  if (!mangled) return "unknown exception";
  int status = 0;
  // __cxa_demangle returns a malloc'd buffer, hence the free deleter. When it fails, the mangled
  // name is returned as it is.
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                              std::free);
  return status == 0 && name ? std::string(name.get()) : std::string(mangled);
}

// Steps 1 to 6; an exception leaves at once.
void Steps(System& system) {
  // The programs lie in the launcher's folder, the files in the data folder.
  const std::string folder = system.ProgramFolder();
  const std::string data = system.DataFolder();

  // The splash picture is the one write into the data folder; a read-only
  // install keeps the game's own picture, and the game still starts.
  const std::string source = PathOf(data, Item::kSplashSource);
  const std::string splash = PathOf(data, Item::kSplash);
  // A failed copy is only logged, so the steps after it still run.
  if (system.Exists(source) && !system.CopyFile(source, splash))
    system.Log("not copying " + source + " over " + splash +
               ": it cannot be written (a read-only folder?); the game's own picture stays");

  const std::string twin = PathOf(data, Item::kSplashTwin);
  if (system.Exists(twin) && !system.RemoveFile(twin))
    system.Log("not deleting " + twin + ": it cannot be removed (a read-only folder?)");

  // Each program is checked and started in one step, through what was checked.
  std::string why;
  const std::string game = PathOf(folder, Item::kGame);
  // The data folder is passed as the folder to run in, since the program lies elsewhere. This call
  // waits for the game, so the follow-up and the link come after it ends. A false result without a
  // reason is not logged.
  if (system.Exists(game) && !system.RunAndWait(game, data, &why) && !why.empty())
    system.Log("not running " + game + ": " + why);

  // Cleared so that a reason left by the game is not logged against the follow-up.
  why.clear();
  const std::string followUp = PathOf(folder, Item::kFollowUp);
  if (system.Exists(followUp) && !system.Start(followUp, &why) && !why.empty())
    system.Log("not running " + followUp + ": " + why);

  const std::string shortcut = PathOf(data, Item::kShortcut);
  std::string text;
  if (system.Exists(shortcut) && system.ReadText(shortcut, &text)) {
    const std::string url = ShortcutUrl(text);
    // The address comes from a text file, so it is opened only when it passes as a web link;
    // otherwise the step ends with a log line.
    if (platform::IsWebLink(url)) {
      system.OpenLink(url);
    } else {
      system.Log("not opening " + shortcut + ": it holds no http or https link");
    }
  }
}

}  // namespace

const ItemName& NameOf(Item item) { return platform::NameOf(item); }

// Joins with a single slash: "/a" and "/a/" both give "/a/" plus the name. An empty folder gives
// the bare name, which is then relative to the current folder.
std::string PathOf(const std::string& folder, Item item) {
  const char* name = platform::NameOf(item).linuxName;
  if (folder.empty()) return name;
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

// Walks the text line by line, remembering whether the last section header was the wanted one, and
// returns the value of the first URL key found there. Without one the result is empty.
std::string ShortcutUrl(const std::string& text) {
  size_t pos = 0;
  // A byte-order mark before the first section.
  if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) pos = 3;
  bool inSection = false;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    // The last line may lack a newline; pos then passes the size and the loop ends.
    if (end == std::string::npos) end = text.size();
    const std::string line = Trim(text.substr(pos, end - pos));
    pos = end + 1;
    if (!line.empty() && line[0] == '[') {
      const size_t close = line.find(']');
      // Each header sets the flag afresh, so a later section turns it off, as does a header
      // without ']'. In "[A]" the bracket is at 2, which gives a name of length 1.
      inSection = close != std::string::npos &&
                  SameIgnoringCase(Trim(line.substr(1, close - 1)), "InternetShortcut");
      continue;
    }
    // Split at the first '=', so a value may hold more of them: "URL=x?a=1" gives "x?a=1".
    const size_t eq = line.find('=');
    if (inSection && eq != std::string::npos && SameIgnoringCase(Trim(line.substr(0, eq)), "URL"))
      return Trim(line.substr(eq + 1));
  }
  return std::string();
}

// Gives a name only while an exception is being handled, as in Run's last handler; otherwise the
// type is null and the fallback text is returned.
std::string CurrentExceptionName() {
  const std::type_info* type = abi::__cxa_current_exception_type();
  return Demangled(type ? type->name() : nullptr);
}

int Run(System& system) {
  try {
    Steps(system);
  } catch (const std::exception& e) {
    // The reference is to a polymorphic type, so typeid names the class actually thrown, not
    // std::exception.
    system.Report(Demangled(typeid(e).name()) + ": " + e.what());
    return 1;
  } catch (...) {
    system.Report(CurrentExceptionName() + ": no message");
    return 1;
  }
  return 0;
}

std::string PlatformSystem::ProgramFolder() { return platform::ProgramFolder(); }

std::string PlatformSystem::DataFolder() { return platform::DataFolder(); }

bool PlatformSystem::Exists(const std::string& path) { return platform::fs::ExistsNotFolder(path); }

bool PlatformSystem::CopyFile(const std::string& from, const std::string& to) {
  return platform::fs::CopyFile(from, to);
}

bool PlatformSystem::RemoveFile(const std::string& path) { return platform::fs::RemoveFile(path); }

bool PlatformSystem::RunAndWait(const std::string& program, const std::string& folder,
                                std::string* refusal) {
  platform::CheckedProgram checked;
  if (!checked.Check(program, refusal)) return false;
  platform::RunOptions options;
  options.folder = folder;
  // Only whether the program started is returned; its exit status plays no part in the launcher's
  // own result.
  return checked.RunAndWait({}, options).started;
}

bool PlatformSystem::Start(const std::string& program, std::string* refusal) {
  platform::CheckedProgram checked;
  // The check comes first, and the start goes through the same object, so a refused program is
  // never started.
  return checked.Check(program, refusal) && checked.Start({});
}

bool PlatformSystem::ReadText(const std::string& path, std::string* text) {
  const int64_t size = platform::fs::FileSize(path);
  // A negative size must be refused before the cast to size_t below.
  if (size < 0 || size > kMaxShortcutBytes) return false;
  std::FILE* f = platform::fs::OpenFile(path, "rb");
  if (!f) return false;
  // One byte more than the measured size, so growth shows: for a 100-byte file, reading 101 means
  // it grew and the text is refused. A shorter read is accepted with the bytes it got.
  std::vector<char> bytes(static_cast<size_t>(size) + 1);
  const size_t n = std::fread(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
  if (n > static_cast<size_t>(size)) return false;  // grew while being read
  text->assign(bytes.data(), n);
  return true;
}

bool PlatformSystem::OpenLink(const std::string& url) { return platform::OpenLink(url); }

void PlatformSystem::Log(const std::string& line) {
  std::fprintf(stderr, "launcher: %s\n", line.c_str());
}

void PlatformSystem::Report(const std::string& line) {
  std::fprintf(stdout, "%s\n", line.c_str());
  std::fflush(stdout);
}

}  // namespace launcher
