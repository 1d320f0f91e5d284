// The shipped Flash host back end: there is no Flash player on this system.
#include "platform/FlashHost.h"

namespace platform {

namespace {

class MissingFlashHost : public FlashHost {
 public:
  bool Load() override { return false; }
  void Unload() override {}
  bool Resolve(const char*) override { return false; }
  int RegisterFlashWindowClassEx(const void*, size_t) override { return 0; }
  int FPCIsFlashInstalled() override { return 0; }
  int RegisterFlashWindowClass() override { return 0; }
  uint32_t GetUsingFlashVersion() override { return 0; }
  void UnregisterFlashWindowClass() override {}
  void FPC_PutAudioVolume(int64_t) override {}
  int64_t FPC_GetAudioVolume() override { return 0; }
};

FlashHost* installed = nullptr;

}  // namespace

FlashHost& Flash() {
  static MissingFlashHost missing;
  return installed ? *installed : missing;
}

void SetFlashHost(FlashHost* host) { installed = host; }

}  // namespace platform
