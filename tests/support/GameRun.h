// Runs of the built game program: a private home with its per-user folders, a copy of the game folder, whole files read back.
#ifndef TESTS_SUPPORT_GAMERUN_H
#define TESTS_SUPPORT_GAMERUN_H

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace gamerun {

// The whole file; empty when it cannot be read.
inline std::string Read(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The game's per-user folder ("engine" of the vendor "Tarvel") in a home
// made as below.
inline std::filesystem::path PerUserFolder(const std::filesystem::path& home) {
  return home / "data" / "Tarvel" / "engine";
}

// A home of its own for one run below root: "data" (XDG_DATA_HOME, with the
// game's per-user folder "data/Tarvel/engine" made), "config" and "run"
// (the lock's folder, the user's alone).
struct PrivateHome {
  explicit PrivateHome(const std::filesystem::path& root) : root(root) {
    namespace fs = std::filesystem;
    fs::create_directories(PerUser());
    fs::create_directories(root / "config");
    fs::create_directories(root / "run");
    fs::permissions(root / "run", fs::perms::owner_all, fs::perm_options::replace);
  }
  // The game's per-user folder.
  std::filesystem::path PerUser() const { return PerUserFolder(root); }
  // The environment entries of a program run in this home.
  std::vector<std::string> Environment() const {
    return {"HOME=" + root.string(), "XDG_DATA_HOME=" + (root / "data").string(),
            "XDG_CONFIG_HOME=" + (root / "config").string(),
            "XDG_RUNTIME_DIR=" + (root / "run").string()};
  }
  std::filesystem::path root;
};

// A copy of the game folder from to: the programs hard-linked (they are
// large and the game never writes them), everything else copied. Temporary
// files that other runs write into the folder meanwhile are left out.
inline void CopyGameFolder(const std::filesystem::path& from, const std::filesystem::path& to) {
  namespace fs = std::filesystem;
  for (const auto& entry : fs::recursive_directory_iterator(from)) {
    const fs::path target = to / entry.path().lexically_relative(from);
    std::error_code ec;
    if (entry.is_directory(ec)) {
      fs::create_directories(target);
      continue;
    }
    if (!entry.is_regular_file(ec)) continue;
    const std::string name = entry.path().filename().string();
    if (name.size() > 1 && name[0] == '.' && name.find(".tmp-") != std::string::npos) continue;
    fs::create_directories(target.parent_path());
    const bool program = name == "engine" || name == "fwdemo" || name == "launcher";
    if (program) fs::create_hard_link(entry.path(), target, ec);
    if (!program || ec) fs::copy_file(entry.path(), target, ec);
  }
}

}  // namespace gamerun

#endif  // TESTS_SUPPORT_GAMERUN_H
