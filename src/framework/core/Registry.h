// Typed reads and writes of named values of one registry key below a root.
#ifndef FRAMEWORK_CORE_REGISTRY_H
#define FRAMEWORK_CORE_REGISTRY_H

#include <cstdint>
#include <string>

#include "framework/core/WString.h"

// Registry root handles and value types with the values the system's registry
// interface gives them. Only the four predefined roots below are usable.
struct RegistryRootHandle;
using HKEY = RegistryRootHandle*;

extern const HKEY HKEY_CLASSES_ROOT;
extern const HKEY HKEY_CURRENT_USER;
extern const HKEY HKEY_LOCAL_MACHINE;
extern const HKEY HKEY_USERS;
extern const HKEY HKEY_CURRENT_CONFIG;  // known but refused by SetRootKey

constexpr uint32_t REG_NONE = 0;
constexpr uint32_t REG_SZ = 1;
constexpr uint32_t REG_EXPAND_SZ = 2;
constexpr uint32_t REG_BINARY = 3;
constexpr uint32_t REG_DWORD = 4;
constexpr uint32_t REG_QWORD = 11;

// Result codes recorded as the last error.
constexpr int32_t kRegistrySuccess = 0;
constexpr int32_t kRegistryNotFound = 2;       // key or value missing
constexpr int32_t kRegistryAccessDenied = 5;   // unusable root or path
constexpr int32_t kRegistryMoreData = 234;     // data larger than the buffer

// A root, a current key path below it, and the values of that key. Every
// operation works on the store of platform::CurrentRegistryStore() (a
// per-user file store) and keeps nothing open between calls. Texts go to the
// store narrowed to their low bytes. Nothing throws: failures come back as
// false, -1, 0 or the caller's default. Main thread.
class Registry {
 public:
  Registry();
  Registry(const Registry&) = default;
  Registry& operator=(const Registry&) = default;
  ~Registry();

  // Accepts only HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE and
  // HKEY_USERS; anything else is refused (false) and the root stays.
  bool SetRootKey(HKEY root);
  // Creates or opens the key (components separated by "\" or "/"); on success
  // it becomes the current path.
  bool CreateKey(const WString& path);
  // Empty path: empties the current path (true). With create as CreateKey;
  // without, opens it (logs "Error SK %d" when that fails).
  bool SetKey(const WString& path, bool create);
  // True when the key opens below root (the current root when null); else
  // logs "Error KE %d".
  bool KeyExists(const WString& path, HKEY root = nullptr);
  // True when the key is gone afterwards; a key with subkeys is refused.
  bool DeleteKey(const WString& path);
  // Empty path, root HKEY_LOCAL_MACHINE, lazy writes on; true.
  bool ClearKey();

  bool ValueExists(const WString& name);
  bool DeleteValue(const WString& name);
  // Bytes of the value's data; -1 when the key or the value is missing.
  int GetDataSize(const WString& name);
  // The value's type; 0 on failure.
  uint32_t GetDataType(const WString& name);
  int GetSubKeyCount();
  int GetValueCount();

  // The text of a REG_SZ / REG_EXPAND_SZ value that fits 255 bytes with its
  // terminating zero; otherwise the narrowed default.
  std::string ReadString(const WString& name, const WString& def);
  // Exactly the first 4 bytes (little endian) of a value of any type whose
  // data fits 4 bytes; otherwise the default.
  int32_t ReadInt(const WString& name, int32_t def);
  // Refuses texts of 255 characters or more; stores REG_SZ with its zero.
  bool WriteString(const WString& name, const WString& text);
  // Stores the 4 bytes, little endian, as REG_BINARY.
  bool WriteInt(const WString& name, int32_t value);

  bool PathIsValid() const { return !path_.empty(); }
  WString GetCurrentPath() const { return path_; }
  HKEY GetRootKey() const { return root_; }
  int32_t GetLastError() const { return lastError_; }
  bool GetLazyWrites() const { return lazyWrites_; }

 private:
  int32_t lastError_ = 0;
  HKEY root_;
  bool lazyWrites_ = true;
  WString path_;
};

#endif  // FRAMEWORK_CORE_REGISTRY_H
