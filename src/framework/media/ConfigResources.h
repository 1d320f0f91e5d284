// The sounds a configuration prepares from its section "sounds", kept per configuration.
#ifndef FRAMEWORK_MEDIA_CONFIGRESOURCES_H
#define FRAMEWORK_MEDIA_CONFIGRESOURCES_H

#include "framework/media/Sound.h"

class ConfigFile;

// Section "sounds", one line per sound, the key being its name:
//   name = file [, volume]            loaded at once
//   DELAY_name = file [, volume]      loaded when first played
//   GROUP_name = prefix [, volume]    prefix1.ogg .. prefix20.ogg, those that
//                                     exist, delayed, named name1 .. name20
// Without a volume a sound gets "soundvolume" of section "base" (128).
// The sounds belong to the configuration: they are registered as one group
// when it is read and unregistered and deleted when it is destroyed.
// PrepareSounds and ReleaseSounds run on the thread that builds or destroys
// the configuration; the table behind them is locked.
namespace configresources {

void PrepareSounds(ConfigFile& config, bool yield);
void ReleaseSounds(ConfigFile& config);
// The sounds this configuration prepared (a copy; empty when none).
Sound::Group PreparedSounds(const ConfigFile& config);
// Installs the two as the configuration layer's sound hooks (done at start-up
// whenever the sound layer is linked in).
void InstallHooks();

}  // namespace configresources

#endif  // FRAMEWORK_MEDIA_CONFIGRESOURCES_H
