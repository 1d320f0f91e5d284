// The system clipboard's plain text, passed as UTF-8.
#ifndef PLATFORM_CLIPBOARD_H
#define PLATFORM_CLIPBOARD_H

#include <string>

namespace platform {

// One clipboard back end. Text crosses this boundary as UTF-8. Main thread
// only (a back end may serve other programs from a thread of its own).
class Clipboard {
 public:
  virtual ~Clipboard() = default;
  // Replaces the clipboard's content with the text; false when the clipboard
  // could not be taken (the content is then unchanged).
  virtual bool SetText(const std::string& utf8) = 0;
  // The clipboard's plain text; false (and an empty text) when it holds none
  // or the owner did not answer within the back end's bounded wait.
  virtual bool GetText(std::string* utf8) = 0;
};

// The clipboard in use; never null. While the game's window is on an X11
// display (SDL's window-manager information says so) this is the X11
// CLIPBOARD selection; otherwise, and headless, an in-process clipboard.
// The choice is made again on each call until the X11 one could be opened.
Clipboard* SystemClipboard();

// Replaces the clipboard in use (tests); null restores the choice above. The
// caller keeps ownership and restores the default before the object dies.
void SetClipboard(Clipboard* clipboard);

// The in-process clipboard (one per process, never null).
Clipboard* MemoryClipboard();

// The X11 display name of SDL's window when the video runs on X11, else an
// empty text (SDL back end, sdl/ folder).
std::string SdlX11DisplayName();

// The X11 CLIPBOARD back end on that display (x11/ folder), opened once and
// kept for the life of the process; null when the display cannot be opened.
Clipboard* X11Clipboard(const std::string& displayName);

}  // namespace platform

#endif  // PLATFORM_CLIPBOARD_H
