// The installed sound hooks of configurations.
#include "framework/core/ConfigFileHooks.h"

#include <atomic>

namespace configfilehooks {
namespace {

// Forwards sound preparation and release to whichever hooks SetSoundHooks stored, and does nothing
// while they are null.
std::atomic<void (*)(ConfigFile&, bool)> g_prepare{nullptr};
std::atomic<void (*)(ConfigFile&)> g_release{nullptr};

}  // namespace

void SetSoundHooks(const SoundHooks& hooks) {
  g_prepare.store(hooks.prepare);
  g_release.store(hooks.release);
}

void PrepareSounds(ConfigFile& config, bool yield) {
  // A single load serves both test and call, so a concurrent store cannot put null between them.
  if (auto prepare = g_prepare.load()) prepare(config, yield);
}

void ReleaseSounds(ConfigFile& config) {
  if (auto release = g_release.load()) release(config);
}

}  // namespace configfilehooks
