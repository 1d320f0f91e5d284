// A small window of our own that shows a message with an OK button (SDL video and the DejaVu font).
#ifndef PLATFORM_MESSAGEWINDOW_H
#define PLATFORM_MESSAGEWINDOW_H

#include <SDL.h>

#include <string>

// The window of the message boxes when a display is there: the caption in
// the title bar, the text wrapped in the DejaVu font, an OK button below.
// Main thread only.
namespace platform {

// The look: margins around the text and the OK button's size (pixels).
constexpr int kMessageMargin = 16;
constexpr int kMessageButtonW = 80;
constexpr int kMessageButtonH = 28;

// True when a message window can be shown now: a display is named, or a
// video driver was chosen that shows windows on a desktop
// (IsDesktopVideoDriver), and SDL's video holds no window (a running
// game's window is never replaced).
bool MessageWindowAvailable();

// Shows the message (UTF-8) until OK is clicked, Enter, Space or Escape is
// pressed or the window is closed; starts and stops SDL's video and font
// system when they were not running. The font is "fonts/DejaVuSans.ttf" of
// the program folder, else the system's DejaVu Sans. False (nothing shown)
// when the window, the font or SDL cannot be had, and, without a driver
// chosen by name, when SDL starts on a driver that shows no window on a
// desktop (a display that names no server: SDL falls back to text mode or
// off screen, where nobody could answer the window).
bool ShowMessageWindow(const std::string& caption, const std::string& text);

// Where the window takes its events from (SDL_WaitEvent's shape: 1 with an
// event, 0 on failure, which closes the window); null restores SDL's. Tests.
using MessageEventSource = int (*)(SDL_Event* event);
void SetMessageEventSource(MessageEventSource source);

}  // namespace platform

#endif  // PLATFORM_MESSAGEWINDOW_H
