// Binding of the Flash player host library: loading, the entry-point table, the availability flag and the window-class registration.
#ifndef FRAMEWORK_CORE_FLASHPLAYERCONTROL_H
#define FRAMEWORK_CORE_FLASHPLAYERCONTROL_H

#include <cstdint>

#include "framework/core/WString.h"
#include "platform/FlashHost.h"

// Process-wide state over the host of platform/FlashHost.h. Main thread only.
namespace flashbinding {

// The 15 entry points in table order; the two "SetReturnValue" ones are optional.
constexpr int kEntryCount = 15;
extern const char* const kEntryNames[kEntryCount];

// Loads the library and resolves the entry points. The binding holds when
// the library loaded and the 13 required entry points resolved; otherwise
// the library is released and the table cleared. Returns the flag.
bool LoadFlashPlayerControl();
// When bound: releases the library, clears the table and the flag.
void UnloadFlashPlayerControl();
// True only while the library is bound.
bool IsBound();
// Whether entry point i of the table resolved (false while unbound).
bool HasEntry(int index);

// Binds the library and registers the player window class: with the private
// player "flash9b.ocx" (else "flash8.ocx") from the working folder when one
// opens, else with the installed player. False when nothing registered
// (a failed registration leaves the library bound, as the windows then
// simply fail to be created).
bool InitFlashPlayer();
// "Initialized flash version: %d.%d.%d.%d" when bound.
void DumpFlashVersion();
// The version line for a version word (highest byte first).
WString VersionLine(uint32_t version);
// When bound: unregisters the window class, then unloads.
void FreeFlashPlayer();
// The players' sound volume (when bound and exported).
void PutAudioVolume(int64_t volume);
// Makes listener (called with parameter, on the main thread, inside the
// messages that cause them) the receiver of the window's notifications.
// The library's answer when bound, else 0.
int SetFlashWindowListener(platform::FlashWindow window, platform::FlashListener listener,
                           void* parameter);

}  // namespace flashbinding

#endif  // FRAMEWORK_CORE_FLASHPLAYERCONTROL_H
