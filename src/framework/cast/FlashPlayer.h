// Shared helpers over the Flash host's player windows: creation, the message records, movie calls and picture copies.
#ifndef FRAMEWORK_CAST_FLASHPLAYER_H
#define FRAMEWORK_CAST_FLASHPLAYER_H

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "framework/core/WString.h"
#include "platform/FlashHost.h"

namespace Fr {
class Rectangle;
}

// Every call does nothing (or fails) while the Flash binding is not loaded.
// Main thread only: the players answer and notify on the thread that sends
// them their messages.
namespace flashplayer {

using platform::FlashWindow;

// Whether the Flash binding is loaded (the framework's IsFlashAvailable).
bool Available();
// The parent of every player window (recorded at start-up; 0 by default).
void SetGameWindow(FlashWindow window);
FlashWindow GameWindow();
// The thread allowed to talk to players (the one that started the framework).
void SetMainThread(uint32_t threadId);
bool OnMainThread();

// A hidden child player window of the game window; 0 without Flash or when
// the host cannot create one. The caller destroys it with DestroyWindow.
FlashWindow CreateWindow(int x, int y, int w, int h);
void DestroyWindow(FlashWindow window);

// Player messages with their records; false when the player reports failure
// (or there is no window).
bool SendPlain(FlashWindow window, uint32_t message);
bool SendInt(FlashWindow window, uint32_t message, int32_t value);
bool QueryInt(FlashWindow window, uint32_t message, int32_t* value);
bool SendFlag(FlashWindow window, uint32_t message, bool on);
// True only when the player answers and the flag is 0xFFFF.
bool QueryFlag(FlashWindow window, uint32_t message);
bool SendText(FlashWindow window, uint32_t message, const std::string& text);
bool SendWideText(FlashWindow window, uint32_t message, const WString& text);
// FPC_Play / FPC_Stop when the library offers them.
void Play(FlashWindow window);
void Stop(FlashWindow window);
// Makes the player paint at once (its painted notification comes before this returns).
void Paint(FlashWindow window);
// Sends a window message with a mouse or key parameter (no record).
void SendWindowMessage(FlashWindow window, uint32_t message, uintptr_t wParam, intptr_t lParam);

// Low byte of each unit (the system's narrowing).
std::string Narrow(const WString& text);
// Sign extension of each byte (the system's widening); empty for null.
WString Widen(const char* text);
// The full 8-bit path of a movie: the current folder, "/", the file (a "\"
// in the file is a "/").
std::string MoviePath(const WString& file);

// "&", "<", ">", double and single quotes as XML entities.
WString XmlEscape(const WString& text);
// The ExternalInterface request of a call of name with text arguments; the
// name and the arguments are XML-escaped.
WString InvokeRequest(const WString& name, const std::vector<WString>& arguments);
// Calls the movie; false on a player failure (reply then empty).
bool CallFunction(FlashWindow window, const WString& request, WString* reply);
// One "name=value&" pair of movie variables, both parts URL-encoded.
WString VariablePair(const WString& name, const WString& value);

// Copies rectangle (x, y, w, h) of a bottom-up buffer of 32-bit pixels,
// srcW x srcH, to the same place of surface, clipped to both; nothing when
// the surface has not 4 bytes per pixel, the buffer is null or the lock
// fails. Returns false when nothing could be copied for those reasons.
bool CopyBottomUp(SDL_Surface* surface, const void* bits, int srcW, int srcH, int x, int y, int w,
                  int h);
// Copies the top-left maxW x maxH part (at most the whole) of a bottom-up
// buffer (srcW x srcH) to (dx, dy) of surface, clipped to the surface; the
// same refusals as CopyBottomUp.
bool BlitBottomUp(SDL_Surface* surface, const void* bits, int srcW, int srcH, int dx, int dy,
                  int maxW = 1 << 30, int maxH = 1 << 30);

// A new 32-bit software surface with alpha (masks R 0xFF0000, G 0xFF00,
// B 0xFF, A 0xFF000000), owned by the caller; null on failure or for sizes
// that are not positive.
SDL_Surface* NewSurface32(int w, int h);

}  // namespace flashplayer

#endif  // FRAMEWORK_CAST_FLASHPLAYER_H
