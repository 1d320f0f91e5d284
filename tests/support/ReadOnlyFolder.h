// Runs a program with a folder that it cannot write: a read-only bind mount in a private namespace where the system allows one, else folders without write permission.
#ifndef TESTS_SUPPORT_READONLYFOLDER_H
#define TESTS_SUPPORT_READONLYFOLDER_H

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Process.h"

namespace readonly {

// How the folder is kept from being written.
enum class Guard {
  kMount,        // a read-only bind mount (unshare: a user and a mount namespace)
  kPermissions,  // its folders lose their write permission (not for root)
  kNone,         // root without namespaces: nothing stops a write
};

inline const char* GuardName(Guard guard) {
  switch (guard) {
    case Guard::kMount:
      return "a read-only bind mount";
    case Guard::kPermissions:
      return "folders without write permission";
    case Guard::kNone:
      return "nothing (root without user namespaces): only the listing is compared";
  }
  return "";
}

inline const char* kUnshare = "/usr/bin/unshare";

// The command that mounts $1 read-only over itself and runs the rest.
inline std::vector<std::string> MountedRun(const std::filesystem::path& folder,
                                           const std::string& program,
                                           const std::vector<std::string>& args) {
  std::vector<std::string> words = {"--user", "--map-root-user", "--mount", "/bin/sh", "-c",
                                    "mount --bind -o ro \"$1\" \"$1\" && shift && exec \"$@\"",
                                    "sh", folder.string(), program};
  words.insert(words.end(), args.begin(), args.end());
  return words;
}

// Whether this system lets an unprivileged process mount a folder
// read-only in namespaces of its own (asked once).
inline bool CanMount(const std::filesystem::path& probe) {
  static const bool can = [&] {
    std::filesystem::create_directories(probe);
    platform::RunOptions quiet;
    quiet.outputFile = "/dev/null";
    quiet.errorFile = "/dev/null";
    quiet.timeoutMs = 20000;
    const platform::RunResult r = platform::RunAndWait(
        kUnshare, MountedRun(probe, "/bin/sh", {"-c", "! touch \"$0\"/x 2>/dev/null", probe.string()}),
        quiet);
    return r.started && r.exitCode == 0;
  }();
  return can;
}

inline void SetWritable(const std::filesystem::path& folder, bool writable) {
  namespace fs = std::filesystem;
  const fs::perms bits = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
  const auto how = writable ? fs::perm_options::add : fs::perm_options::remove;
  fs::permissions(folder, writable ? fs::perms::owner_write : bits, how);
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_directory() && !entry.is_symlink())
      fs::permissions(entry.path(), writable ? fs::perms::owner_write : bits, how);
  }
}

// Whether this process writes where permissions forbid it (root, or a
// process with the capability to override them).
inline bool IgnoresPermissions(const std::filesystem::path& probe) {
  namespace fs = std::filesystem;
  fs::create_directories(probe);
  fs::permissions(probe, fs::perms::owner_read | fs::perms::owner_exec, fs::perm_options::replace);
  std::error_code ec;
  const bool wrote = std::ofstream(probe / "x").good();
  fs::permissions(probe, fs::perms::owner_all, fs::perm_options::replace);
  fs::remove_all(probe, ec);
  return wrote;
}

// Runs program (args, options as platform::RunAndWait) with folder kept
// from being written as well as the system allows; *guard says how.
// Folders made read-only by permission are made writable again afterwards.
inline platform::RunResult Run(const std::filesystem::path& folder, const std::string& program,
                               const std::vector<std::string>& args,
                               const platform::RunOptions& options, Guard* guard) {
  if (CanMount(folder.parent_path() / ".mount-probe")) {
    *guard = Guard::kMount;
    return platform::RunAndWait(kUnshare, MountedRun(folder, program, args), options);
  }
  if (IgnoresPermissions(folder.parent_path() / ".permission-probe")) {
    *guard = Guard::kNone;
    return platform::RunAndWait(program, args, options);
  }
  *guard = Guard::kPermissions;
  SetWritable(folder, false);
  const platform::RunResult r = platform::RunAndWait(program, args, options);
  SetWritable(folder, true);
  return r;
}

}  // namespace readonly

#endif  // TESTS_SUPPORT_READONLYFOLDER_H
