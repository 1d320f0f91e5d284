// The file layer: placement between the program folder and the per-user data folder, whole-file helpers, the scrambler.
#include "framework/core/File.h"

#include <SDL.h>

#include <cerrno>
#include <cstring>
#include <mutex>

#include "framework/core/Debug.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"

namespace {

struct FileStatics {
  std::mutex lock;
  WString vendorName;
  bool vendorSet = false;
  WString appDataFolder;
  std::string appDataFolderUtf8;  // the same in UTF-8, as names are joined to it
  bool initialized = false;
  // Why the per-user folder is not there to write in (UserFolderProblem);
  // empty when it is, or before it was looked for.
  std::string userFolderProblem;
  WString programFolder;
  std::string programFolderUtf8;
  WString appNameOverride;
};

FileStatics& Statics() {
  static FileStatics s;
  return s;
}

// The scrambler's key: it starts at kKeyStart and, after each byte, steps up
// while outside [kWindowLow, kWindowHigh] and returns to the start inside it.
constexpr signed char kKeyStart = 0x3D;
constexpr signed char kWindowLow = 0x20;
constexpr signed char kWindowHigh = 0x5F;

// The names this thread has placed (File::PlacementsOnThisThread).
thread_local unsigned long t_placements = 0;

std::string Utf8(const WString& text) { return wstr::ToUtf8(File::Normalize(text)); }

std::string JoinOs(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  if (folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

// The path as written when it exists, else its case-insensitive match, else
// the path as written.
std::string Locate(const std::string& path) {
  if (path.empty()) return path;
  std::string found = platform::fs::ResolveCase(path);
  return found.empty() ? path : found;
}

bool IsFile(const std::string& path) { return platform::fs::IsRegularFile(path); }

// The one check of names given to the file layer for writing, copying,
// renaming or removing: a relative name that climbs out of its folder is
// refused, and so is an absolute one where only a relative one may go
// (allowAbsolute false). Refusals are logged with the operation's name.
bool NameAllowed(const WString& name, const char16_t* operation, bool allowAbsolute) {
  const bool absolute = File::IsAbsolute(name);
  if (absolute ? allowAbsolute : File::StaysInside(name)) return true;
  Debug log(u"File");
  log.DebugVar2(LogError, u"File::%s refused %s: %s", WString(operation), name,
                WString(absolute ? u"absolute name" : u"the name climbs out of its folder"));
  return false;
}

bool ReadAt(const std::string& path, std::vector<uint8_t>& out) {
  out.clear();
  if (!IsFile(path)) return false;
  std::FILE* f = platform::fs::OpenFile(path, "rb");
  if (!f) return false;
  bool ok = true;
  uint8_t chunk[65536];
  for (;;) {
    size_t n = std::fread(chunk, 1, sizeof chunk, f);
    out.insert(out.end(), chunk, chunk + n);
    if (n < sizeof chunk) {
      ok = !std::ferror(f);
      break;
    }
  }
  std::fclose(f);
  if (!ok) out.clear();
  return ok;
}

}  // namespace

// --- company folder and folders ------------------------------------------------

void File::SetVendor(const WString& name) {
  FileStatics& s = Statics();
  std::lock_guard<std::mutex> g(s.lock);
  s.vendorName = name;
  s.vendorSet = true;
}

bool File::IsVendorSet() {
  FileStatics& s = Statics();
  std::lock_guard<std::mutex> g(s.lock);
  return s.vendorSet;
}

WString File::GetVendor() {
  FileStatics& s = Statics();
  std::lock_guard<std::mutex> g(s.lock);
  return s.vendorName;
}

WString File::AppNameFromFileName(const WString& fileName) {
  WString n = Normalize(fileName);
  size_t slash = n.rfind(u'/');
  if (slash != WString::npos) n = n.substr(slash + 1);
  size_t dot = n.find(u'.');
  if (dot != WString::npos) n.resize(dot);
  return n;
}

WString File::GetAppName() {
  {
    FileStatics& s = Statics();
    std::lock_guard<std::mutex> g(s.lock);
    if (!s.appNameOverride.empty()) return s.appNameOverride;
  }
  return AppNameFromFileName(wstr::FromUtf8(platform::ProgramBaseName()));
}

namespace {

// Why a folder that MakeFolders could not make is not there: the first
// part of its path that is there but is no folder, else the system's
// reason (errno as MakeFolders left it).
std::string WhyNoFolder(const std::string& folder, int error) {
  for (size_t at = 1; at <= folder.size(); ++at) {
    if (at < folder.size() && folder[at] != '/') continue;
    const std::string part = folder.substr(0, at);
    if (platform::fs::ExistsNotFolder(part) && !platform::fs::IsFolder(part))
      return part + (platform::fs::IsRegularFile(part) ? " is a file" : " is there") +
             ", not a folder";
  }
  return std::strerror(error != 0 ? error : EIO);
}

// Why the per-user folder (made) is no place for the player's files: empty
// when this user may make files in it.
std::string WhyNotWritable(const std::string& folder) {
  if (platform::fs::CanMakeFilesIn(folder)) return std::string();
  return "the folder " + folder + " cannot be written (" + std::strerror(errno) + ")";
}

// Finds the per-user folder on the first call after the company folder is
// set (the lock held), and why it is no place for the player's files when
// it is not (s.userFolderProblem). Returns the first folder of its chain
// that is not the user's alone, to be said outside the lock; empty when
// every one is, or when the folder was looked for before.
std::string FindUserFolder(FileStatics& s) {
  std::string shared;
  if (s.initialized || !s.vendorSet) return shared;
  s.initialized = true;
  // The company folder name and the program name each become one path
  // component; a name that could climb out is refused.
  WString app = s.appNameOverride.empty()
                    ? File::AppNameFromFileName(wstr::FromUtf8(platform::ProgramBaseName()))
                    : s.appNameOverride;
  std::string root = platform::UserDataRoot();
  if (root.empty()) {
    s.userFolderProblem =
        "there is no home folder to keep them in ($HOME and the user's entry name none, and "
        "XDG_DATA_HOME is not set)";
    return shared;
  }
  if (!File::IsSafeComponent(s.vendorName) || !File::IsSafeComponent(app)) {
    s.userFolderProblem = "the company or program name cannot name a folder";
    return shared;
  }
  std::string vendorDir = JoinOs(root, wstr::ToUtf8(s.vendorName));
  std::string appDir = JoinOs(vendorDir, wstr::ToUtf8(app));
  errno = 0;
  if (!platform::fs::MakeFolders(appDir)) {
    s.userFolderProblem =
        "the folder " + appDir + " cannot be made: " + WhyNoFolder(appDir, errno);
    return shared;
  }
  s.userFolderProblem = WhyNotWritable(appDir);
  s.appDataFolder = wstr::FromUtf8(appDir + "/");
  s.appDataFolderUtf8 = wstr::ToUtf8(s.appDataFolder);
  for (const std::string& f : {vendorDir, appDir}) {
    if (shared.empty() && !platform::IsPrivateFolder(f)) shared = f;
  }
  return shared;
}

// Said once, when the folder is found (outside the lock: logging may ask for
// the folder).
void SayShared(const std::string& shared) {
  if (shared.empty()) return;
  Debug log(u"File");
  log.DebugVar2(LogError,
                u"The folder %S, where the game keeps the player's files, is not yours "
                u"alone: other users may change or replace them. Make it yours only "
                u"(chmod go-w).",
                shared);
}

// The two folders names are placed in, in UTF-8, taken together.
struct Folders {
  std::string user;     // the per-user data folder with its final '/'; empty while there is none
  std::string program;  // empty for the working folder
  // The company folder is set, yet there is no per-user folder: it could
  // not be made, and nothing may be written by a relative name (never into
  // the program folder in its place).
  bool userFolderMissing = false;
};

Folders CurrentFolders() {
  FileStatics& s = Statics();
  Folders folders;
  std::string shared;
  {
    std::lock_guard<std::mutex> g(s.lock);
    shared = FindUserFolder(s);
    folders.user = s.appDataFolderUtf8;
    folders.program = s.programFolderUtf8;
    folders.userFolderMissing = s.vendorSet && folders.user.empty();
  }
  SayShared(shared);
  return folders;
}

// A name already in UTF-8 with '/' separators, against the program folder
// (absolute: as written), the case-insensitive fallback applied.
std::string InProgramFolder(const Folders& folders, const std::string& name, bool absolute) {
  return Locate(absolute ? name : JoinOs(folders.program, name));
}

// The same against the per-user folder (the program folder while there is none).
std::string InUserFolder(const Folders& folders, const std::string& name, bool absolute) {
  if (absolute || folders.user.empty()) return InProgramFolder(folders, name, absolute);
  return Locate(JoinOs(folders.user, name));
}

// Makes, in order, each folder of a name with '/' separators below the
// folder current that is missing, each component first matched to one there
// without regard to case; the last component too when withLast (else it is
// the file's name). False when a folder cannot be made.
bool MakeFolderParts(std::string current, const WString& n, bool withLast) {
  size_t pos = 0;
  while (pos <= n.size()) {
    size_t next = n.find(u'/', pos);
    if (next == WString::npos) {
      if (!withLast) break;
      next = n.size();
    }
    WString part = n.substr(pos, next - pos);
    pos = next + 1;
    if (part.empty()) continue;
    std::string p = Locate(JoinOs(current, wstr::ToUtf8(part)));
    if (!platform::fs::IsFolder(p) && !platform::fs::MakeFolder(p)) return false;
    current = p;
  }
  return true;
}

// Copies the program folder's file of a relative name that stays inside to
// the same place in the per-user folder (which exists), creating the folder
// parts below it, never overwriting a copy there.
bool CopyIntoUserFolder(const Folders& folders, const WString& name) {
  const WString n = File::Normalize(name);
  if (!MakeFolderParts(folders.user.substr(0, folders.user.size() - 1), n, false)) return false;
  const std::string utf8 = wstr::ToUtf8(n);
  std::string target = InUserFolder(folders, utf8, false);
  if (IsFile(target)) return false;
  std::vector<uint8_t> data;
  if (!ReadAt(InProgramFolder(folders, utf8, false), data)) return false;
  return File::ReplaceFileAt(target, data.data(), data.size());
}

}  // namespace

WString File::GetAppDataFolder() {
  FileStatics& s = Statics();
  std::string shared;
  WString folder;
  {
    std::lock_guard<std::mutex> g(s.lock);
    shared = FindUserFolder(s);
    folder = s.appDataFolder;
  }
  SayShared(shared);
  return folder;
}

std::string File::GetAppDataFolderAsString() { return CurrentFolders().user; }

std::string File::UserFolderProblem() {
  FileStatics& s = Statics();
  std::string shared;
  std::string problem;
  {
    std::lock_guard<std::mutex> g(s.lock);
    shared = FindUserFolder(s);
    problem = s.vendorSet ? s.userFolderProblem : std::string("no company folder is set");
  }
  SayShared(shared);
  return problem;
}

void File::SetProgramFolder(const WString& folder) {
  FileStatics& s = Statics();
  std::lock_guard<std::mutex> g(s.lock);
  s.programFolder = Normalize(folder);
  s.programFolderUtf8 = wstr::ToUtf8(s.programFolder);
}

WString File::GetProgramFolder() {
  FileStatics& s = Statics();
  std::lock_guard<std::mutex> g(s.lock);
  return s.programFolder;
}

void File::ResetForTesting() {
  FileStatics& s = Statics();
  std::lock_guard<std::mutex> g(s.lock);
  s.vendorName.clear();
  s.vendorSet = false;
  s.appDataFolder.clear();
  s.appDataFolderUtf8.clear();
  s.userFolderProblem.clear();
  s.initialized = false;
  s.programFolder.clear();
  s.programFolderUtf8.clear();
  s.appNameOverride.clear();
}

void File::SetAppNameForTesting(const WString& name) {
  FileStatics& s = Statics();
  std::lock_guard<std::mutex> g(s.lock);
  s.appNameOverride = name;
}

// --- names ---------------------------------------------------------------------

WString File::Normalize(const WString& name) {
  WString n = name;
  for (char16_t& c : n) {
    if (c == u'\\') c = u'/';
  }
  return n;
}

bool File::IsAbsolute(const WString& name) {
  // Only a real '/' starts at the root: a leading '\\' from Windows data is
  // read relative to the folder the name belongs to.
  return !name.empty() && name[0] == u'/';
}

bool File::IsSafeComponent(const WString& name) {
  if (name.empty() || name == u"." || name == u"..") return false;
  for (char16_t c : name) {
    if (c == u'/' || c == u'\\' || c < 0x20 || c == 0x7F) return false;
  }
  return true;
}

bool File::StaysInside(const WString& name) {
  if (IsAbsolute(name)) return false;
  const WString n = Normalize(name);
  int depth = 0;
  size_t pos = 0;
  while (pos <= n.size()) {
    size_t next = n.find(u'/', pos);
    if (next == WString::npos) next = n.size();
    const WString part = n.substr(pos, next - pos);
    pos = next + 1;
    if (part.empty() || part == u".") continue;
    if (part == u"..") {
      if (--depth < 0) return false;
    } else {
      ++depth;
    }
  }
  return true;
}

FileLocation File::Place(const WString& name, Placing how) {
  ++t_placements;
  FileLocation at;
  at.name = name;
  const Folders folders = CurrentFolders();
  const bool perUser = !folders.user.empty();
  const bool absolute = IsAbsolute(name);
  const std::string n = Utf8(name);
  const FileLocation::Folder programFolder =
      absolute ? FileLocation::kAsGiven : FileLocation::kProgramFolder;
  const FileLocation::Folder userFolder = absolute  ? FileLocation::kAsGiven
                                          : perUser ? FileLocation::kUserFolder
                                                    : FileLocation::kProgramFolder;
  switch (how) {
    case kForReading:
      if (!absolute && perUser) {
        at.path = InUserFolder(folders, n, false);
        if (IsFile(at.path)) {
          at.folder = FileLocation::kUserFolder;
          at.exists = true;
          return at;
        }
        at.userCopyNotAFile = platform::fs::WhyNotAFile(at.path);
      }
      at.path = InProgramFolder(folders, n, absolute);
      at.folder = programFolder;
      break;
    case kForWriting: {
      if (!NameAllowed(name, u"WritePath", !perUser)) {
        at.refused = true;
        return at;
      }
      if (folders.userFolderMissing && !absolute) return at;
      at.path = InUserFolder(folders, n, absolute);
      at.folder = userFolder;
      const size_t slash = at.path.rfind('/');
      if (slash != std::string::npos && slash > 0 &&
          !platform::fs::MakeFolders(at.path.substr(0, slash))) {
        at.path.clear();
        at.folder = FileLocation::kNowhere;
        return at;
      }
      break;
    }
    case kForAppending:
      if (!NameAllowed(name, u"AppendPath", !perUser)) {
        at.refused = true;
        return at;
      }
      if (folders.userFolderMissing && !absolute) return at;
      at.path = InUserFolder(folders, n, absolute);
      at.folder = userFolder;
      if (!absolute && perUser && !IsFile(at.path) && IsFile(InProgramFolder(folders, n, false))) {
        CopyIntoUserFolder(folders, name);
        at.path = InUserFolder(folders, n, false);
      }
      break;
    case kInProgramFolder:
      at.path = InProgramFolder(folders, n, absolute);
      at.folder = programFolder;
      break;
    case kInPerUserFolder:
      at.path = InUserFolder(folders, n, absolute);
      at.folder = userFolder;
      break;
    case kShippedFile:
      at.folder = programFolder;
      at.path = InProgramFolder(folders, n + "e", absolute);
      if (IsFile(at.path)) {
        at.twin = true;
        at.exists = true;
        return at;
      }
      at.path = InProgramFolder(folders, n, absolute);
      break;
  }
  at.exists = IsFile(at.path);
  return at;
}

unsigned long File::PlacementsOnThisThread() { return t_placements; }

std::string File::ProgramPath(const WString& name) { return Place(name, kInProgramFolder).path; }
std::string File::UserPath(const WString& name) { return Place(name, kInPerUserFolder).path; }
std::string File::ReadPath(const WString& name) { return Place(name, kForReading).path; }
std::string File::WritePath(const WString& name) { return Place(name, kForWriting).path; }
std::string File::AppendPath(const WString& name) { return Place(name, kForAppending).path; }

// --- whole-file helpers ----------------------------------------------------------

bool File::Exists(const WString& path) { return Place(path, kInProgramFolder).exists; }

int64_t File::FileSize(const WString& path) {
  int64_t n = platform::fs::FileSize(Place(path, kInProgramFolder).path);
  return n < 0 ? 0 : n;
}

bool File::ReadWholeFile(const WString& name, std::vector<uint8_t>& out) {
  return ReadWholeFile(Place(name, kForReading), out);
}

bool File::ReadWholeFile(const FileLocation& location, std::vector<uint8_t>& out) {
  return ReadAt(location.path, out);
}

bool File::Copy(const WString& source, const WString& target) {
  if (!NameAllowed(source, u"Copy", true)) return false;
  std::vector<uint8_t> data;
  if (!ReadWholeFile(source, data)) return false;
  // The copy is written like every other file: into the per-user folder.
  const std::string path = WritePath(target);
  return !path.empty() && ReplaceFileAt(path, data.data(), data.size());
}

bool File::Delete(const WString& name) {
  if (GetAppDataFolder().empty() || !NameAllowed(name, u"Delete", false)) return false;
  const FileLocation at = Place(name, kInPerUserFolder);
  return at.exists && platform::fs::RemoveFile(at.path);
}

bool File::Rename(const WString& oldName, const WString& newName) {
  // Only the game's own files move, within the per-user folder (the program
  // folder's files stay where they are, as Delete leaves them).
  const bool perUser = !GetAppDataFolder().empty();
  if (!NameAllowed(oldName, u"Rename", !perUser)) return false;
  const std::string from = UserPath(oldName);
  const std::string to = WritePath(newName);
  return !to.empty() && platform::fs::RenameNoReplace(from, to);
}

bool File::CreateFolder(const WString& path) {
  if (!NameAllowed(path, u"CreateFolder", true)) return false;
  return platform::fs::MakeFolder(ProgramPath(path));
}

bool File::CreateFolderChain(const WString& path) {
  if (path.empty() || !NameAllowed(path, u"CreateFolderChain", true)) return false;
  WString n = Normalize(path);
  if (IsAbsolute(path)) return platform::fs::MakeFolders(wstr::ToUtf8(n));
  // Each component is matched case-insensitively before a new one is made.
  return MakeFolderParts(CurrentFolders().program, n, true);
}

WString File::SplitPath(const WString& path) {
  size_t a = path.rfind(u'\\');
  size_t b = path.rfind(u'/');
  size_t last = WString::npos;
  if (a != WString::npos) last = a;
  if (b != WString::npos && (last == WString::npos || b > last)) last = b;
  if (last == WString::npos || last == 0) return WString();
  return path.substr(0, last + 1);
}

bool File::CopyToAppData(const WString& name) {
  const Folders folders = CurrentFolders();
  if (folders.user.empty() || !NameAllowed(name, u"CopyToAppData", false)) return false;
  return CopyIntoUserFolder(folders, name);
}

bool File::ReplaceFile(const WString& name, const void* data, size_t size) {
  errno = 0;
  std::string path = WritePath(name);
  if (path.empty()) return false;
  return ReplaceFileAt(path, data, size);
}

bool File::ReplaceFileAt(const std::string& path, const void* data, size_t size) {
  if (platform::fs::IsFolder(path)) {
    errno = EISDIR;
    return false;
  }
  return platform::fs::ReplaceFile(path, data, size);
}

// --- scrambler -------------------------------------------------------------------

void File::DecryptData(uint8_t* data, size_t length) {
  if (!data) return;
  signed char key = kKeyStart;
  for (size_t i = 0; i < length; ++i) {
    data[i] ^= static_cast<uint8_t>(key);
    if (key < kWindowLow || key > kWindowHigh) {
      key = static_cast<signed char>(key + 1);
    } else {
      key = kKeyStart;
    }
  }
}

bool File::LoadEncryptedFile(const WString& name, std::vector<uint8_t>& out) {
  return LoadEncryptedFile(Place(name, kShippedFile), out);
}

bool File::LoadEncryptedFile(const FileLocation& location, std::vector<uint8_t>& out) {
  out.clear();
  // A plain file is read as it is. No scrambled twin is made: the program
  // folder is never written (it may be read-only), and a copy in the
  // per-user folder would only hide a newer picture of an update.
  if (!location.exists || !ReadAt(location.path, out)) {
    out.clear();
    return false;
  }
  if (location.twin) DecryptData(out.data(), out.size());
  return true;
}

// --- one file over an SDL stream -------------------------------------------------

File::File(const WString& fileName) : fileName_(fileName) {}

File::~File() { Close(); }

bool File::Open(const char* mode) {
  if (!mode) return false;
  Close();
  Placing how = kForReading;
  const char* sdlMode = nullptr;
  if (std::strcmp(mode, "r") == 0) {
    how = kForReading;
    sdlMode = "rb";
  } else if (std::strcmp(mode, "w") == 0) {
    how = kForWriting;
    sdlMode = "wb";
  } else if (std::strcmp(mode, "a") == 0) {
    how = kForAppending;
    sdlMode = "ab";
  } else if (std::strcmp(mode, "rw") == 0) {
    how = kForAppending;
  } else {
    state_ = kOpenFailed;
    return false;
  }
  const FileLocation at = Place(fileName_, how);
  // "rw" is no stdio mode: update an existing file, else create it.
  if (!sdlMode) sdlMode = at.exists ? "r+b" : "w+b";
  if (!at.path.empty() && !platform::fs::IsFolder(at.path))
    stream_ = SDL_RWFromFile(at.path.c_str(), sdlMode);
  state_ = stream_ ? kOpen : kOpenFailed;
  return stream_ != nullptr;
}

int File::Read(void* buffer, size_t n) {
  if (!stream_ || !buffer) return 0;
  if (n == 0) return 1;
  return SDL_RWread(stream_, buffer, static_cast<int>(n), 1) == 1 ? 1 : 0;
}

int File::Write(const WString& text, int count) {
  if (!stream_ || text.empty()) return 0;
  size_t n = (count <= 0 || static_cast<size_t>(count) >= text.size()) ? text.size()
                                                                      : static_cast<size_t>(count);
  std::string bytes = wstr::Narrow(text.substr(0, n));
  return Write(bytes.data(), bytes.size());
}

int File::Write(const void* data, size_t n) {
  if (!stream_ || !data) return 0;
  if (n == 0) return 1;
  return SDL_RWwrite(stream_, data, static_cast<int>(n), 1) == 1 ? 1 : 0;
}

long File::Seek(long offset, int origin) {
  if (!stream_) return -1;
  if (SDL_RWtell(stream_) < 0) return -2;
  return SDL_RWseek(stream_, static_cast<int>(offset), origin);
}

long File::Tell() {
  if (!stream_) return -1;
  return SDL_RWtell(stream_);
}

void File::Flush() {
  Close();
  OpenA();
}

void File::Close() {
  if (stream_) {
    SDL_RWclose(stream_);
    stream_ = nullptr;
    state_ = kClosed;
  }
}

bool File::LoadData(std::vector<uint8_t>& out) {
  out.clear();
  if (!OpenR()) return false;
  long end = SDL_RWseek(stream_, 0, RW_SEEK_END);
  if (end < 0) {
    Close();
    return false;
  }
  SDL_RWseek(stream_, 0, RW_SEEK_SET);
  out.resize(static_cast<size_t>(end));
  bool ok = Read(out.data(), out.size()) == 1;
  Close();
  if (!ok) out.clear();
  return ok;
}

bool File::LoadData(WString& out) {
  out.clear();
  std::vector<uint8_t> bytes;
  if (!LoadData(bytes)) return false;
  out = wstr::WidenSigned(std::string(bytes.begin(), bytes.end()));
  return true;
}

bool File::SaveData(const void* data, size_t n) {
  if (!data && n > 0) return false;
  Close();
  bool ok = ReplaceFile(fileName_, data, n);
  state_ = ok ? kClosed : kOpenFailed;
  return ok;
}

bool File::SaveData(const WString& text) {
  std::string bytes = wstr::Narrow(text);
  bytes.push_back('\0');
  return SaveData(bytes.data(), bytes.size());
}

const char* File::MyW2C(const WString& text) {
  narrow_ = wstr::Narrow(text);
  return narrow_.c_str();
}
