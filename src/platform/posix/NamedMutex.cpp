// Named mutex over flock on a per-user lock file.
#include "platform/NamedMutex.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <map>

#include "platform/FileSystem.h"
#include "platform/Paths.h"

namespace platform {

namespace {

class FlockMutexService : public NamedMutexService {
 public:
  MutexResult Create(const std::string& name) override {
    // The lock lives where no other user can take or remove it: the runtime
    // folder, else the user's own data root. Without such a place the
    // service is unavailable (a shared folder would let two copies run).
    std::string folder = RuntimeFolder();
    if (!IsPrivateFolder(folder)) {
      folder = UserDataRoot();
      if (!folder.empty()) fs::MakeFolders(folder);
      if (!IsPrivateFolder(folder)) return MutexResult::kUnavailable;
    }
    const std::string path = folder + "/" + LockFileNameFor(name);
    auto held = held_.find(path);
    if (held != held_.end()) return MutexResult::kAlreadyExists;
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return MutexResult::kUnavailable;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      const int err = errno;
      ::close(fd);
      return err == EWOULDBLOCK ? MutexResult::kAlreadyExists : MutexResult::kUnavailable;
    }
    held_[path] = fd;
    return MutexResult::kCreated;
  }

  void ReleaseAll() override {
    for (auto& entry : held_) ::close(entry.second);
    held_.clear();
  }

 private:
  std::map<std::string, int> held_;  // lock-file path -> descriptor
};

NamedMutexService* installed = nullptr;

}  // namespace

NamedMutexService& NamedMutex() {
  static FlockMutexService own;
  return installed ? *installed : own;
}

void SetNamedMutexService(NamedMutexService* service) { installed = service; }

std::string LockFileNameFor(const std::string& mutexName) {
  std::string out;
  for (char c : mutexName) {
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                    c == '.' || c == '-' || c == '_';
    out += ok ? c : '_';
  }
  if (out.empty() || out == "." || out == "..") out = "_" + out;
  return out + ".lock";
}

}  // namespace platform
