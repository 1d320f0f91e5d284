// Binding of the Flash player host library over the platform's host interface.
#include "framework/core/FlashPlayerControl.h"

#include <fstream>
#include <iterator>
#include <vector>

#include "framework/core/Debug.h"
#include "framework/core/Format.h"
#include "platform/FlashHost.h"

namespace flashbinding {

// Brings the Flash host library into use and takes it down again, keeping one flag and one table
// of resolved entry points for the process. InitFlashPlayer goes through LoadFlashPlayerControl
// before it registers a window class, and FreeFlashPlayer undoes both steps. The order of the
// names below is fixed by use: the indices 8, 12 and 13 are written out as numbers further down.
const char* const kEntryNames[kEntryCount] = {
    "RegisterFlashWindowClassEx", "FPCIsFlashInstalled", "RegisterFlashWindowClass",
    "GetUsingFlashVersion",       "UnregisterFlashWindowClass", "FPCSetEventListener",
    "FPC_Play",                   "FPC_Stop",                   "FPC_PutAudioVolume",
    "FPC_GetAudioVolume",         "FPCCallFunctionW",           "FPCCallFunctionBSTR",
    "FPCSetReturnValueA",         "FPCSetReturnValueW",         "FPC_Internal_HookFunc"};

namespace {

bool bound = false;
bool table[kEntryCount] = {};

// Counted from 0, so these are FPCSetReturnValueA and FPCSetReturnValueW; moving a name in
// kEntryNames means changing them too.
bool Optional(int index) { return index == 12 || index == 13; }

void ClearTable() {
  for (bool& entry : table) entry = false;
}

Debug& Log() {
  static Debug log(u"FlashPlayerControl");
  return log;
}

// Reads the whole private player file; false when it does not open or read.
bool ReadPlayer(const char* name, std::vector<char>* bytes) {
  std::ifstream in(name, std::ios::binary);
  if (!in) return false;
  // assign replaces what an earlier attempt left, so the bytes of two players never mix; an empty
  // file still counts as read.
  bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

}  // namespace

bool LoadFlashPlayerControl() {
  if (bound) return true;
  platform::FlashHost& host = platform::Flash();
  if (!host.Load()) {
    ClearTable();
    return false;
  }
  bool complete = true;
  for (int i = 0; i < kEntryCount; ++i) {
    table[i] = host.Resolve(kEntryNames[i]);
    if (!table[i] && !Optional(i)) complete = false;
  }
  if (!complete) {
    host.Unload();
    ClearTable();
    return false;
  }
  // Set last, so a failed load leaves the flag false and a later call starts over with host.Load.
  bound = true;
  return true;
}

void UnloadFlashPlayerControl() {
  if (!bound) return;
  platform::Flash().Unload();
  ClearTable();
  bound = false;
}

bool IsBound() { return bound; }

bool HasEntry(int index) { return bound && index >= 0 && index < kEntryCount && table[index]; }

bool InitFlashPlayer() {
  if (!LoadFlashPlayerControl()) return false;
  platform::FlashHost& host = platform::Flash();
  std::vector<char> player;
  // The second name is tried only when the first cannot be read. Once either is read, the
  // installed player is no fallback, even if registering those bytes fails.
  if (!ReadPlayer("flash9b.ocx", &player) && !ReadPlayer("flash8.ocx", &player)) {
    if (!host.FPCIsFlashInstalled()) return false;
    if (host.RegisterFlashWindowClass()) return true;
    Log().DebugOut(u"Error : RegisterFlashWindowClass() failed.");
    return false;
  }
  if (host.RegisterFlashWindowClassEx(player.data(), player.size())) return true;
  Log().DebugOut(u"Error : RegisterFlashWindowClassEx() failed.");
  return false;
}

WString VersionLine(uint32_t v) {
  // One byte for each part, highest first: 0x09002F00 prints as 9.0.47.0.
  return Format(u"Initialized flash version: %d.%d.%d.%d", static_cast<int>((v >> 24) & 0xFF),
                static_cast<int>((v >> 16) & 0xFF), static_cast<int>((v >> 8) & 0xFF),
                static_cast<int>(v & 0xFF));
}

void DumpFlashVersion() {
  if (!bound) return;
  Log().DebugOut(VersionLine(platform::Flash().GetUsingFlashVersion()));
}

void FreeFlashPlayer() {
  if (!bound) return;
  // Goes before the unload because the call needs the library still loaded.
  platform::Flash().UnregisterFlashWindowClass();
  UnloadFlashPlayerControl();
}

void PutAudioVolume(int64_t volume) {
  if (HasEntry(8)) platform::Flash().FPC_PutAudioVolume(volume);
}

int SetFlashWindowListener(platform::FlashWindow window, platform::FlashListener listener,
                           void* parameter) {
  if (!bound) return 0;
  return platform::Flash().FPCSetEventListener(window, listener, parameter);
}

}  // namespace flashbinding
