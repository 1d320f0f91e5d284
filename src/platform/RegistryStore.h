// The per-user key/value store that stands in for the system registry.
#ifndef PLATFORM_REGISTRYSTORE_H
#define PLATFORM_REGISTRYSTORE_H

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// The predefined roots the store knows.
enum class RegistryRoot { ClassesRoot, CurrentUser, LocalMachine, Users };

// One stored value: its registry type code and its raw bytes.
struct RegistryValue {
  uint32_t type = 0;
  std::string data;
  bool operator==(const RegistryValue& o) const { return type == o.type && data == o.data; }
};

using RegistryValues = std::map<std::string, RegistryValue>;

// A key path is the list of its components (8-bit names, compared without
// regard to ASCII case). Components that are empty, "." or "..", or hold "/"
// or control characters are refused: every operation with such a path fails.
// Implementations are used from the main thread only.
class RegistryStore {
 public:
  virtual ~RegistryStore() = default;

  // Creates the key and every missing key above it; true when it exists after.
  virtual bool CreateKey(RegistryRoot root, const std::vector<std::string>& path) = 0;
  virtual bool KeyExists(RegistryRoot root, const std::vector<std::string>& path) = 0;
  // Removes a key without subkeys (and its values). True when removed; false
  // when it is missing, has subkeys or cannot be removed.
  virtual bool DeleteKey(RegistryRoot root, const std::vector<std::string>& path) = 0;
  // Number of subkeys; -1 when the key is missing.
  virtual int SubKeyCount(RegistryRoot root, const std::vector<std::string>& path) = 0;
  // All values of an existing key; false when the key is missing or unreadable.
  virtual bool ReadValues(RegistryRoot root, const std::vector<std::string>& path,
                          RegistryValues* out) = 0;
  // Replaces all values of an existing key at once (a crash leaves the old set
  // or the new one); false when the key is missing or the write failed.
  virtual bool WriteValues(RegistryRoot root, const std::vector<std::string>& path,
                           const RegistryValues& values) = 0;
  // What the last ReadValues found wrong with the stored values, in one
  // sentence that names the file, the damage, where its bytes were kept and
  // what is used instead; handed over once (then empty), so a caller logs
  // it once. Empty when nothing was wrong. A store that cannot be damaged
  // has nothing to say.
  virtual std::string TakeDamageReport() { return std::string(); }
};

// True when every component of the path may name a key.
bool RegistryPathIsSafe(const std::vector<std::string>& path);

// The file store: one folder per key below folder, named after the key
// components in lower case, each with a "values" file of its values, written
// through a temporary file and a rename (fs::ReplaceFile). A values file
// that does not read whole (empty, cut short, a damaged line) gives the
// values that read; its bytes are kept beside it as "values.damaged" before
// anything writes over it (never written when they cannot be), said once
// through TakeDamageReport. The first read of a key removes the temporary
// files that a killed write left in its folder. Caller owns the result.
std::unique_ptr<RegistryStore> NewFileRegistryStore(const std::string& folder);

// The folder of the per-user file store: the per-user configuration folder +
// "/Tarvel/registry".
std::string DefaultRegistryFolder();

// The store every Registry uses: a file store in DefaultRegistryFolder(),
// made on first use, unless SetRegistryStore replaced it. Main thread.
RegistryStore& CurrentRegistryStore();

// Replaces the current store (null restores the file store). The caller keeps
// ownership and restores the default before the store dies. Main thread.
void SetRegistryStore(RegistryStore* store);

}  // namespace platform

#endif  // PLATFORM_REGISTRYSTORE_H
