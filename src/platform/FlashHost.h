// The Flash player host library: the entry points the framework binds by name and calls.
#ifndef PLATFORM_FLASHHOST_H
#define PLATFORM_FLASHHOST_H

#include <cstddef>
#include <cstdint>

namespace platform {

// One loadable host library. The binding asks Load, then whether each entry
// point is exported (Resolve), and calls only entry points that resolved.
// No Flash player exists on this system: the shipped back end reports the
// library as missing. Tests install a scripted fake. Main thread only.
class FlashHost {
 public:
  virtual ~FlashHost() = default;
  // Loads the library; false when it is not there.
  virtual bool Load() = 0;
  // Releases the library (harmless when not loaded).
  virtual void Unload() = 0;
  // Whether the loaded library exports the named entry point.
  virtual bool Resolve(const char* name) = 0;

  // The entry points (nonzero / true = success, as the library reports).
  virtual int RegisterFlashWindowClassEx(const void* playerImage, size_t size) = 0;
  virtual int FPCIsFlashInstalled() = 0;
  virtual int RegisterFlashWindowClass() = 0;
  virtual uint32_t GetUsingFlashVersion() = 0;
  virtual void UnregisterFlashWindowClass() = 0;
  virtual void FPC_PutAudioVolume(int64_t volume) = 0;
  virtual int64_t FPC_GetAudioVolume() = 0;
};

// The host in use: the installed one, else the shipped back end.
FlashHost& Flash();
// Installs a host (not owned); null restores the shipped back end.
void SetFlashHost(FlashHost* host);

}  // namespace platform

#endif  // PLATFORM_FLASHHOST_H
