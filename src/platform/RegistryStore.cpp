// Choice of the registry store in use and the key-path rule shared by every back end.
#include "platform/RegistryStore.h"

#include "platform/Paths.h"

namespace platform {

namespace {

RegistryStore* g_override = nullptr;

}  // namespace

bool RegistryPathIsSafe(const std::vector<std::string>& path) {
  for (const std::string& part : path) {
    if (part.empty() || part == "." || part == "..") return false;
    for (unsigned char c : part) {
      if (c < 32 || c == 127 || c == '/') return false;
    }
  }
  return true;
}

std::string DefaultRegistryFolder() {
  // Without a per-user configuration root there is no store folder (never "/Tarvel").
  const std::string root = UserConfigRoot();
  return root.empty() ? std::string() : root + "/Tarvel/registry";
}

RegistryStore& CurrentRegistryStore() {
  if (g_override) return *g_override;
  static std::unique_ptr<RegistryStore> fileStore = NewFileRegistryStore(DefaultRegistryFolder());
  return *fileStore;
}

void SetRegistryStore(RegistryStore* store) { g_override = store; }

}  // namespace platform
