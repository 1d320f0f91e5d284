// The named mutex service: one holder of a name per user, held for the life of the process.
#ifndef PLATFORM_NAMEDMUTEX_H
#define PLATFORM_NAMEDMUTEX_H

#include <string>

namespace platform {

// Result of asking for a named mutex.
enum class MutexResult {
  kCreated,        // this process now holds the name
  kAlreadyExists,  // another holder has the name
  kUnavailable,    // the service could not be asked (no folder, I/O error)
};

// A back end of the service. The posix one locks a file named after the
// mutex (flock, LOCK_EX | LOCK_NB, opened with O_NOFOLLOW) in
// $XDG_RUNTIME_DIR, else in the per-user data root, each only when it is a
// private folder (IsPrivateFolder); without one it answers kUnavailable.
// Tests install a fake.
class NamedMutexService {
 public:
  virtual ~NamedMutexService() = default;
  // Creates the named mutex and keeps it until Release or the end of the
  // process. Main thread.
  virtual MutexResult Create(const std::string& name) = 0;
  // Lets go of every name this service holds (tests; normal runs keep them).
  virtual void ReleaseAll() = 0;
};

// The service in use: the installed one, else the platform's own.
NamedMutexService& NamedMutex();
// Installs a service (not owned); null restores the platform's own.
void SetNamedMutexService(NamedMutexService* service);

// The lock-file name made of a mutex name: every character outside
// [A-Za-z0-9._-] becomes '_', so the name never leaves its folder.
std::string LockFileNameFor(const std::string& mutexName);

}  // namespace platform

#endif  // PLATFORM_NAMEDMUTEX_H
