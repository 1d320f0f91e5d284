// Paths of the program and the per-user folders from /proc and the XDG variables.
#include "platform/Paths.h"

#include <limits.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace platform {

namespace {

// The link's text, however long: the buffer grows until it holds all of it.
std::string ExePath() {
  // No length limit: the buffer grows until the whole link fits.
  std::string buf(256, '\0');
  for (;;) {
    ssize_t n = readlink("/proc/self/exe", &buf[0], buf.size());
    if (n <= 0) return std::string();
    if (static_cast<size_t>(n) < buf.size()) {
      buf.resize(static_cast<size_t>(n));
      return buf;
    }
    buf.resize(buf.size() * 2);
  }
}

std::string EnvFolder(const char* name) {
  const char* v = std::getenv(name);
  if (!v || !*v || v[0] != '/') return std::string();
  std::string s(v);
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

// The home folder of this user's entry in the password database.
std::string PasswordHome() {
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  if (size <= 0) size = 16384;
  std::vector<char> buffer(static_cast<size_t>(size));
  struct passwd entry;
  struct passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found ||
      !found->pw_dir || found->pw_dir[0] != '/') {
    return std::string();
  }
  std::string home(found->pw_dir);
  while (home.size() > 1 && home.back() == '/') home.pop_back();
  return home;
}

}  // namespace

std::string HomeFolder() {
  std::string h = EnvFolder("HOME");
  return h.empty() ? PasswordHome() : h;
}

bool IsPrivateFolder(const std::string& folder) {
  struct stat st;
  if (folder.empty() || lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  return st.st_uid == getuid() && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

std::string ProgramFolder() {
  std::string exe = ExePath();
  size_t slash = exe.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return exe.substr(0, slash);
}

const char* const kDataFolderVariable = "DORSAQUELL_DATA_DIR";

namespace {

// The data folder of an installed program, relative to its program folder
// (set by the build for the install layout it was configured with).
#ifdef FW_INSTALLED_DATA_FOLDER
const char* const kInstalledDataFolder = FW_INSTALLED_DATA_FOLDER;
#else
const char* const kInstalledDataFolder = "";
#endif

// The folder path names, absolute and without links; empty when path is no
// folder.
std::string RealFolder(const std::string& path) {
  char* real = realpath(path.c_str(), nullptr);
  if (!real) return std::string();
  std::string folder(real);
  std::free(real);
  struct stat st;
  return stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? folder : std::string();
}

std::string Join(const std::string& folder, const std::string& name) {
  if (name.empty() || name[0] == '/' || folder.empty()) return name;
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

}  // namespace

std::string ChooseDataFolder(const char* variable, const std::string& current,
                             const std::string& programFolder, const std::string& installed,
                             std::string* problem) {
  if (problem) problem->clear();
  if (variable && *variable) {
    const std::string named = RealFolder(Join(current, variable));
    if (!named.empty()) return named;
    if (problem)
      *problem = std::string(kDataFolderVariable) + "=" + variable + " names no folder";
  }
  if (!installed.empty()) {
    const std::string data = RealFolder(Join(programFolder, installed));
    if (!data.empty()) return data;
  }
  const std::string own = RealFolder(programFolder);
  return own.empty() ? programFolder : own;
}

std::string DataFolder(std::string* problem) {
  struct Choice {
    std::string folder;
    std::string problem;
  };
  // Chosen once (thread-safe): later calls see the same folder even after
  // the working folder has changed.
  static const Choice choice = [] {
    Choice c;
    c.folder = ChooseDataFolder(std::getenv(kDataFolderVariable), CurrentFolder(),
                                ProgramFolder(), kInstalledDataFolder, &c.problem);
    return c;
  }();
  if (problem) *problem = choice.problem;
  return choice.folder;
}

bool EnterDataFolder(std::string* problem) { return chdir(DataFolder(problem).c_str()) == 0; }

std::string UserDataRoot() {
  std::string d = EnvFolder("XDG_DATA_HOME");
  if (!d.empty()) return d;
  const std::string home = HomeFolder();
  return home.empty() ? std::string() : home + "/.local/share";
}

std::string UserConfigRoot() {
  std::string d = EnvFolder("XDG_CONFIG_HOME");
  if (!d.empty()) return d;
  const std::string home = HomeFolder();
  return home.empty() ? std::string() : home + "/.config";
}

std::string UserCacheRoot() {
  std::string d = EnvFolder("XDG_CACHE_HOME");
  if (!d.empty()) return d;
  const std::string home = HomeFolder();
  return home.empty() ? std::string() : home + "/.cache";
}

std::string RuntimeFolder() {
  std::string d = EnvFolder("XDG_RUNTIME_DIR");
  struct stat st;
  if (d.empty() || stat(d.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return std::string();
  return d;
}

std::string ProgramBaseName() {
  std::string exe = ExePath();
  size_t slash = exe.rfind('/');
  std::string base = slash == std::string::npos ? exe : exe.substr(slash + 1);
  size_t dot = base.rfind('.');
  if (dot != std::string::npos && dot > 0) base.resize(dot);
  return base;
}

std::string CurrentFolder() {
  // getcwd allocates a buffer of the needed size itself.
  char* buf = getcwd(nullptr, 0);
  if (!buf) return std::string();
  std::string folder(buf);
  std::free(buf);
  return folder;
}

}  // namespace platform
