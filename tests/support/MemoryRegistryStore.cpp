// A registry store held in memory, for tests.
#include "support/MemoryRegistryStore.h"

#include <cctype>

namespace platform {

namespace {

// Keeps registry keys in one flat sorted map instead of a tree. Each operation turns root and path
// into a lower-cased name joined with slashes, so lookups ignore case and the keys below a key
// sort together. Creating a key adds its parents and deleting refuses a key that has children, so
// a stored key always has its parents. Reads and writes need an existing key.
class MemoryRegistryStore : public RegistryStore {
 public:
  bool CreateKey(RegistryRoot root, const std::vector<std::string>& path) override {
    if (!RegistryPathIsSafe(path)) return false;
    std::vector<std::string> p;
    for (const std::string& part : path) {
      p.push_back(part);
      // emplace() leaves an existing key and its values alone. For root 1, the path A, B adds
      // "1/a" and then "1/a/b".
      keys_.emplace(Name(root, p), RegistryValues());
    }
    return true;
  }

  bool KeyExists(RegistryRoot root, const std::vector<std::string>& path) override {
    // The empty path is the root itself, which exists without an entry in the map.
    return RegistryPathIsSafe(path) && (path.empty() || keys_.count(Name(root, path)) != 0);
  }

  bool DeleteKey(RegistryRoot root, const std::vector<std::string>& path) override {
    if (path.empty() || !KeyExists(root, path) || SubKeyCount(root, path) != 0) return false;
    keys_.erase(Name(root, path));
    return true;
  }

  int SubKeyCount(RegistryRoot root, const std::vector<std::string>& path) override {
    if (!KeyExists(root, path)) return -1;
    // The closing slash keeps "1/ab" from counting as a child of "1/a". A further slash after the
    // prefix marks a deeper key: "1/a/b" counts, "1/a/b/c" does not.
    const std::string prefix = Name(root, path) + "/";
    int n = 0;
    for (auto it = keys_.lower_bound(prefix); it != keys_.end(); ++it) {
      if (it->first.compare(0, prefix.size(), prefix) != 0) break;
      if (it->first.find('/', prefix.size()) == std::string::npos) ++n;
    }
    return n;
  }

  bool ReadValues(RegistryRoot root, const std::vector<std::string>& path,
                  RegistryValues* out) override {
    if (!KeyExists(root, path)) return false;
    // A root that was not written to has no entry and reads as empty values.
    auto it = keys_.find(Name(root, path));
    *out = it == keys_.end() ? RegistryValues() : it->second;
    return true;
  }

  bool WriteValues(RegistryRoot root, const std::vector<std::string>& path,
                   const RegistryValues& values) override {
    if (!KeyExists(root, path)) return false;
    // Replaces the whole set of values; nothing is merged.
    keys_[Name(root, path)] = values;
    return true;
  }

 private:
  static std::string Name(RegistryRoot root, const std::vector<std::string>& path) {
    std::string name = std::to_string(static_cast<int>(root));
    for (const std::string& part : path) {
      name += '/';
      // The unsigned char matters, as tolower() is undefined for negative values.
      for (unsigned char c : part) name += static_cast<char>(std::tolower(c));
    }
    return name;
  }

  std::map<std::string, RegistryValues> keys_;
};

}  // namespace

std::unique_ptr<RegistryStore> NewMemoryRegistryStore() {
  return std::make_unique<MemoryRegistryStore>();
}

}  // namespace platform
