// POSIX back end of the file-system services.
#include "platform/FileSystem.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <mutex>
#include <set>

namespace platform {
namespace fs {

namespace {

// Answers questions about paths, makes folders, renames, and replaces whole files over POSIX
// calls. Writing goes through AtomicFile: Open creates a temporary file beside the target, Write
// fills it, and Commit syncs it and renames it over the target, so the target holds either the old
// bytes or the new ones. ReplaceFile and CopyFile run that sequence and leave the reason for a
// failure in errno. Open also clears leftovers of dead writers from the folder, sparing the names
// in the locked set that OpenTemps returns.
bool SameIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

// Uses lstat, so a link whose target is gone still counts as existing and RenameNoReplace will not
// take its name.
bool Exists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Temporary files of the atomic replace are named "." + target name +
// ".tmp-" + the writer's process id + "-" + six characters of mkstemp. The
// ones this process has open are listed here, so that a write beside them
// never takes them for leftovers.
std::mutex& OpenTempsLock() {
  static std::mutex m;
  return m;
}
std::set<std::string>& OpenTemps() {
  static std::set<std::string> s;
  return s;
}

constexpr const char kTempMark[] = ".tmp-";
constexpr size_t kTempUnique = 6;

// The process id in a temporary file name of ours, or 0 when the name is
// not one.
long TempOwner(const std::string& name) {
  if (name.size() < 2 || name[0] != '.') return 0;
  // The last mark is taken, so a target whose own name holds ".tmp-" still parses. For example,
  // ".a.tmp-812-Qx3b9Z" gives 812.
  size_t mark = name.rfind(kTempMark);
  if (mark == std::string::npos || mark < 1) return 0;
  size_t pos = mark + sizeof kTempMark - 1;
  size_t dash = name.find('-', pos);
  if (dash == std::string::npos || dash == pos || name.size() - dash - 1 != kTempUnique) return 0;
  long pid = 0;
  for (size_t i = pos; i < dash; ++i) {
    // The bound is tested before multiplying, so the largest result is 1000000009, which fits a
    // 32-bit long and pid_t.
    if (name[i] < '0' || name[i] > '9' || pid > 100000000L) return 0;
    pid = pid * 10 + (name[i] - '0');
  }
  return pid;
}

// A temporary file of ours is stale when its writer is gone: another
// process that no longer runs, or this process without the file open (an
// earlier process with the same id).
bool IsStaleTemp(const std::string& folder, const std::string& name) {
  long pid = TempOwner(name);
  if (pid <= 0) return false;
  // Must be built just as AtomicFile::Open builds it, since the set is searched by text: in the
  // root folder both give "/.name", not "//.name".
  std::string path = (folder == "/" ? std::string() : folder) + "/" + name;
  if (pid == static_cast<long>(getpid())) {
    std::lock_guard<std::mutex> g(OpenTempsLock());
    return OpenTemps().count(path) == 0;
  }
  // Signal 0 only probes. EPERM means the process runs under another user, so only ESRCH marks the
  // file as stale.
  return kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

// Removes the temporary files that killed writers left in the folder.
void RemoveStaleTemps(const std::string& folder) {
  for (const std::string& name : ListFolder(folder)) {
    if (!IsStaleTemp(folder, name)) continue;
    std::string path = (folder == "/" ? std::string() : folder) + "/" + name;
    struct stat st;
    if (lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) unlink(path.c_str());
  }
}

// Call this only after the file has been renamed or unlinked: forgotten earlier, it would look
// stale to another thread's cleanup.
void ForgetTemp(const std::string& path) {
  std::lock_guard<std::mutex> g(OpenTempsLock());
  OpenTemps().erase(path);
}

}  // namespace

bool IsTemporaryName(const std::string& name) { return TempOwner(name) > 0; }

void RemoveStaleTemporaries(const std::string& folder) { RemoveStaleTemps(folder); }

bool IsRegularFile(const std::string& path) {
  struct stat st;
  return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool IsFolder(const std::string& path) {
  struct stat st;
  return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool ExistsNotFolder(const std::string& path) {
  struct stat st;
  return !path.empty() && lstat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

// Zero means either a regular file or nothing at the path at all. A link whose target is gone
// gives ENOENT, a folder EISDIR, and other kinds such as a socket EINVAL.
int WhyNotAFile(const std::string& path) {
  struct stat st;
  if (path.empty() || lstat(path.c_str(), &st) != 0) return 0;
  if (stat(path.c_str(), &st) != 0) return errno != 0 ? errno : ENOENT;
  if (S_ISREG(st.st_mode)) return 0;
  return S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
}

bool IsLink(const std::string& path) {
  struct stat st;
  return !path.empty() && lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// An empty file gives 0, so -1 is left to mean a missing path or something other than a regular
// file.
int64_t FileSize(const std::string& path) {
  struct stat st;
  if (path.empty() || stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  return static_cast<int64_t>(st.st_size);
}

bool MakeFolder(const std::string& path) {
  if (path.empty()) return false;
  if (mkdir(path.c_str(), 0755) == 0) return true;
  // The folder may have been there before or been made by another process just now; a link to a
  // folder is accepted too.
  return errno == EEXIST && IsFolder(path);
}

bool MakeFolders(const std::string& path) {
  if (path.empty()) return false;
  std::string part;
  size_t pos = 0;
  if (path[0] == '/') {
    part = "/";
    pos = 1;
  }
  while (pos <= path.size()) {
    size_t next = path.find('/', pos);
    if (next == std::string::npos) next = path.size();
    std::string name = path.substr(pos, next - pos);
    pos = next + 1;
    // Doubled and trailing slashes give empty names: "/a//b/" makes "/a" and then "/a/b".
    if (name.empty()) continue;
    if (!part.empty() && part.back() != '/') part += '/';
    part += name;
    // These cannot be created, only passed through, so the path up to here must already be a
    // folder.
    if (name == "." || name == "..") {
      if (!IsFolder(part)) return false;
      continue;
    }
    if (!MakeFolder(part)) return false;
  }
  return true;
}

bool CanMakeFilesIn(const std::string& folder) {
  if (!IsFolder(folder)) {
    errno = ENOTDIR;
    return false;
  }
  // Creating a file needs write permission on the folder and also search permission to reach names
  // inside it.
  return access(folder.c_str(), W_OK | X_OK) == 0;
}

// A link is removed itself, not what it points to, and folders are refused.
bool RemoveFile(const std::string& path) {
  struct stat st;
  if (path.empty() || lstat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
  return unlink(path.c_str()) == 0;
}

bool RenameNoReplace(const std::string& from, const std::string& to) {
  if (from.empty() || to.empty() || Exists(to) || !Exists(from)) return false;
  // link + unlink refuses an existing target without a window; folders and
  // file systems without hard links fall back to a checked rename.
  if (link(from.c_str(), to.c_str()) == 0) {
    if (unlink(from.c_str()) == 0) return true;
    // The source name could not be removed, so the new one is taken back and the file does not end
    // up under both.
    unlink(to.c_str());
    return false;
  }
  if (errno == EEXIST) return false;
  if (Exists(to)) return false;
  return rename(from.c_str(), to.c_str()) == 0;
}

bool RenameReplace(const std::string& from, const std::string& to) {
  if (from.empty() || to.empty()) return false;
  return rename(from.c_str(), to.c_str()) == 0;
}

// A folder that cannot be opened gives the same empty list as an empty one, and the order is
// whatever readdir returns.
std::vector<std::string> ListFolder(const std::string& path) {
  std::vector<std::string> names;
  DIR* dir = opendir(path.empty() ? "." : path.c_str());
  if (!dir) return names;
  while (struct dirent* e = readdir(dir)) {
    std::string n = e->d_name;
    if (n == "." || n == "..") continue;
    names.push_back(n);
  }
  closedir(dir);
  return names;
}

// Finds the path as spelled on disk, one component at a time, preferring an exact match. With
// "/data/map.dat" on disk, "/Data/MAP.dat" fails the whole-path test, then "Data" is matched to
// "data" in "/" and "MAP.dat" to "map.dat" in "/data". If two names differ only in case, the first
// one listed wins. The result is empty when a component has no match.
std::string ResolveCase(const std::string& path) {
  if (path.empty()) return std::string();
  if (Exists(path)) return path;
  std::string result;
  size_t pos = 0;
  if (path[0] == '/') {
    result = "/";
    pos = 1;
  }
  while (pos <= path.size()) {
    size_t next = path.find('/', pos);
    bool last = next == std::string::npos;
    if (last) next = path.size();
    std::string name = path.substr(pos, next - pos);
    pos = next + 1;
    std::string folder = result.empty() ? std::string(".") : result;
    std::string joined = result;
    if (!joined.empty() && joined.back() != '/') joined += '/';
    if (name.empty() || name == "." || name == "..") {
      result = joined + name;
      if (last) break;
      continue;
    }
    if (Exists(joined + name)) {
      result = joined + name;
    } else {
      std::string found;
      for (const std::string& n : ListFolder(folder)) {
        if (SameIgnoringCase(n, name)) {
          found = n;
          break;
        }
      }
      if (found.empty()) return std::string();
      result = joined + found;
    }
    if (last) break;
  }
  return result;
}

std::FILE* OpenFile(const std::string& path, const char* mode) {
  if (path.empty() || !mode) return nullptr;
  return std::fopen(path.c_str(), mode);
}

AtomicFile::~AtomicFile() { Abort(); }

// Keeps the first error, so later failures in the same write do not hide its cause. Call it before
// anything else can change errno.
void AtomicFile::Fail() {
  if (error_ == 0) error_ = errno != 0 ? errno : EIO;
  failed_ = true;
}

bool AtomicFile::Open(const std::string& target) {
  // An unfinished earlier write is dropped here, with its temporary file.
  Abort();
  error_ = 0;
  if (target.empty() || target.back() == '/') {
    error_ = EINVAL;
    return false;
  }
  target_ = target;
  size_t slash = target.rfind('/');
  std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  std::string folder = FolderOf(target);
  RemoveStaleTemps(folder);
  // The file sits in the target's own folder because rename cannot cross file systems. Process 812
  // writing "/x/a.cfg" uses "/x/.a.cfg.tmp-812-" and six characters, the form that TempOwner
  // reads.
  std::string templ = (folder == "/" ? std::string() : folder) + "/." + base + kTempMark +
                      std::to_string(static_cast<long>(getpid())) + "-XXXXXX";
  // mkstemp writes the chosen characters into its argument, so it needs a writable,
  // null-terminated copy.
  std::vector<char> buf(templ.begin(), templ.end());
  buf.push_back('\0');
  int fd;
  {
    // Listed before another thread's cleanup can see it.
    std::lock_guard<std::mutex> g(OpenTempsLock());
    fd = mkstemp(buf.data());
    if (fd < 0) {
      error_ = errno;
      return false;
    }
    OpenTemps().insert(buf.data());
  }
  // New files get ordinary permissions rather than mkstemp's 0600; an
  // existing file's permissions are kept.
  struct stat st;
  mode_t mode = 0644;
  if (stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode)) mode = st.st_mode & 07777;
  fchmod(fd, mode);
  temp_ = buf.data();
  stream_ = fdopen(fd, "wb");
  if (!stream_) {
    error_ = errno;
    close(fd);
    unlink(temp_.c_str());
    ForgetTemp(temp_);
    temp_.clear();
    return false;
  }
  failed_ = false;
  return true;
}

bool AtomicFile::Write(const void* data, size_t size) {
  if (!stream_) return false;
  if (size == 0) return true;
  if (!data || std::fwrite(data, 1, size, stream_) != size) {
    // The failure sticks: Commit will refuse to rename even if the caller ignored this result.
    Fail();
    return false;
  }
  return true;
}

bool AtomicFile::Commit() {
  if (!stream_) return false;
  bool ok = !failed_;
  // Records only the first failing step; a later success cannot turn the result back to true.
  auto step = [&](bool done) {
    if (!done && ok) Fail();
    ok = ok && done;
  };
  step(std::fflush(stream_) == 0);
  // The data must reach the disk before the rename, or a crash could leave the target's name on an
  // incomplete file.
  if (ok) step(fsync(fileno(stream_)) == 0);
  // Runs even after a failure, because the stream has to be released either way; clearing the
  // pointer keeps Abort from closing it twice.
  step(std::fclose(stream_) == 0);
  stream_ = nullptr;
  if (ok) step(rename(temp_.c_str(), target_.c_str()) == 0);
  if (!ok) {
    // unlink may change errno, so the value from the failed step is put back after it.
    const int error = errno;
    unlink(temp_.c_str());
    errno = error;
  }
  ForgetTemp(temp_);
  if (ok) {
    // Make the rename itself durable.
    int dfd = open(FolderOf(target_).c_str(), O_RDONLY | O_DIRECTORY);
    // Trouble opening or syncing the folder does not change the result, since the rename has
    // already taken place.
    if (dfd >= 0) {
      fsync(dfd);
      close(dfd);
    }
  }
  temp_.clear();
  return ok;
}

// Does nothing after a Commit or a second time, as both members are then cleared. The recorded
// error is left alone, so callers can still read it afterwards.
void AtomicFile::Abort() {
  if (stream_) {
    std::fclose(stream_);
    stream_ = nullptr;
  }
  if (!temp_.empty()) {
    unlink(temp_.c_str());
    ForgetTemp(temp_);
    temp_.clear();
  }
}

bool ReplaceFile(const std::string& path, const void* data, size_t size) {
  AtomicFile f;
  const bool ok = f.Open(path) && f.Write(data, size) && f.Commit();
  if (!ok) {
    f.Abort();
    // Set after Abort, whose own calls may overwrite errno.
    errno = f.Error() != 0 ? f.Error() : EIO;
  }
  return ok;
}

bool CopyFile(const std::string& from, const std::string& to) {
  if (from.empty() || to.empty()) {
    errno = EINVAL;
    return false;
  }
  // O_NOFOLLOW makes the open fail when the last component is a link, so only a file named
  // directly is copied.
  int fd = open(from.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  // The check is made on the open descriptor, so it describes the very file that will be read,
  // even if the path changes meanwhile.
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    errno = EINVAL;
    return false;
  }
  AtomicFile out;
  bool ok = out.Open(to);
  int error = ok ? 0 : out.Error();
  std::vector<char> chunk(ok ? 64 * 1024 : 0);
  while (ok) {
    ssize_t n = read(fd, chunk.data(), chunk.size());
    // A signal interrupted the read before any data came, so it is simply tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = errno;
      ok = false;
    }
    // Zero is the end of the file and leaves the result true, so an empty source still commits an
    // empty copy.
    if (n <= 0) break;
    ok = out.Write(chunk.data(), static_cast<size_t>(n));
    if (!ok) error = out.Error();
  }
  close(fd);
  if (ok) {
    ok = out.Commit();
    if (!ok) error = out.Error();
  }
  if (!ok) {
    out.Abort();
    errno = error != 0 ? error : EIO;
  }
  return ok;
}

}  // namespace fs
}  // namespace platform
