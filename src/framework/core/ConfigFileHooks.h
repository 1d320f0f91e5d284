// The hooks by which the sound layer prepares and frees the sounds a configuration declares.
#ifndef FRAMEWORK_CORE_CONFIGFILEHOOKS_H
#define FRAMEWORK_CORE_CONFIGFILEHOOKS_H

class ConfigFile;

// The configuration layer sits below the sound layer, so the sound layer
// installs these when its code is linked in (before main). Without them a
// configuration prepares no sounds. The hooks run on the thread that builds
// or destroys the configuration.
namespace configfilehooks {

struct SoundHooks {
  // Prepares and registers the sounds of section "sounds".
  void (*prepare)(ConfigFile& config, bool yield) = nullptr;
  // Unregisters and deletes what prepare made for this configuration.
  void (*release)(ConfigFile& config) = nullptr;
};

void SetSoundHooks(const SoundHooks& hooks);
void PrepareSounds(ConfigFile& config, bool yield);
void ReleaseSounds(ConfigFile& config);

}  // namespace configfilehooks

#endif  // FRAMEWORK_CORE_CONFIGFILEHOOKS_H
