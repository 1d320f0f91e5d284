// The message window over SDL 1.2 video and SDL_ttf.
#include "platform/MessageWindow.h"

#include <SDL_ttf.h>

#include <string>
#include <vector>

#include "platform/Display.h"
#include "platform/Paths.h"
#include "platform/VideoStart.h"

namespace platform {

namespace {

// Null means WaitSdl. Run reads it once when the window opens, so a source set later serves the
// next window.
MessageEventSource eventSource = nullptr;

constexpr int kFontSize = 14;
constexpr int kMaxTextW = 440;
constexpr int kMinTextW = 200;

int WaitSdl(SDL_Event* event) { return SDL_WaitEvent(event); }

int TextWidth(TTF_Font* font, const std::string& text) {
  int w = 0, h = 0;
  // Text that cannot be measured counts as 0 wide, so it neither forces a line break nor widens
  // the window.
  if (text.empty() || TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return 0;
  return w;
}

// The text in lines of at most kMaxTextW pixels, broken at blanks and line ends.
std::vector<std::string> Wrap(TTF_Font* font, const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  // The bound includes the end of the text, so an empty text still gives one empty line, and "a\n"
  // gives "a" and an empty line.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string paragraph = text.substr(start, end - start);
    std::string line;
    size_t pos = 0;
    while (pos <= paragraph.size()) {
      size_t blank = paragraph.find(' ', pos);
      if (blank == std::string::npos) blank = paragraph.size();
      const std::string word = paragraph.substr(pos, blank - pos);
      const std::string longer = line.empty() ? word : line + " " + word;
      // A line is broken only when it already holds something. A single word wider than kMaxTextW
      // therefore stays whole on its own line, and Arrange widens the window for it.
      if (!line.empty() && TextWidth(font, longer) > kMaxTextW) {
        lines.push_back(line);
        line = word;
      } else {
        line = longer;
      }
      pos = blank + 1;
    }
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

// Tries the font in the data folder first, then the system's. Null when neither opens; otherwise
// the caller must close the font.
TTF_Font* OpenFont() {
  const std::string own = DataFolder() + "/fonts/DejaVuSans.ttf";
  if (TTF_Font* font = TTF_OpenFont(own.c_str(), kFontSize)) return font;
  return TTF_OpenFont(FW_SYSTEM_FONT_DIR "/DejaVuSans.ttf", kFontSize);
}

void Fill(SDL_Surface* s, int x, int y, int w, int h, Uint8 r, Uint8 g, Uint8 b) {
  SDL_Rect rect{static_cast<Sint16>(x), static_cast<Sint16>(y), static_cast<Uint16>(w),
                static_cast<Uint16>(h)};
  SDL_FillRect(s, &rect, SDL_MapRGB(s->format, r, g, b));
}

void Text(SDL_Surface* s, TTF_Font* font, const std::string& text, int x, int y) {
  if (text.empty()) return;
  const SDL_Color black{0, 0, 0, 0};
  // SDL_ttf returns a new surface for each call, which has to be freed here once it is copied to
  // the screen.
  SDL_Surface* line = TTF_RenderUTF8_Blended(font, text.c_str(), black);
  if (!line) return;
  SDL_Rect at{static_cast<Sint16>(x), static_cast<Sint16>(y), 0, 0};
  SDL_BlitSurface(line, nullptr, s, &at);
  SDL_FreeSurface(line);
}

struct Layout {
  int w = 0, h = 0;
  SDL_Rect button{0, 0, 0, 0};
};

Layout Arrange(TTF_Font* font, const std::vector<std::string>& lines) {
  // Starts from the least width, so a short message still gets a window of kMinTextW plus two
  // margins. A widest line of 300 pixels gives 300 plus two margins.
  int textW = kMinTextW;
  for (const std::string& line : lines) {
    const int w = TextWidth(font, line);
    if (w > textW) textW = w;
  }
  Layout l;
  l.w = textW + 2 * kMessageMargin;
  // From top to bottom: margin, text lines, margin, button, margin. The button's y below is
  // counted back from the bottom edge by the same figures, so the two must change together.
  l.h = kMessageMargin + static_cast<int>(lines.size()) * TTF_FontLineSkip(font) + kMessageMargin +
        kMessageButtonH + kMessageMargin;
  l.button = SDL_Rect{static_cast<Sint16>((l.w - kMessageButtonW) / 2),
                      static_cast<Sint16>(l.h - kMessageMargin - kMessageButtonH),
                      static_cast<Uint16>(kMessageButtonW), static_cast<Uint16>(kMessageButtonH)};
  return l;
}

void Draw(SDL_Surface* screen, TTF_Font* font, const std::vector<std::string>& lines,
          const Layout& l) {
  Fill(screen, 0, 0, l.w, l.h, 236, 236, 236);
  int y = kMessageMargin;
  for (const std::string& line : lines) {
    Text(screen, font, line, kMessageMargin, y);
    y += TTF_FontLineSkip(font);
  }
  const SDL_Rect& b = l.button;
  Fill(screen, b.x, b.y, b.w, b.h, 90, 90, 90);
  // The lighter area is inset by one pixel on each side, which leaves the darker one showing as a
  // border.
  Fill(screen, b.x + 1, b.y + 1, b.w - 2, b.h - 2, 250, 250, 250);
  Text(screen, font, "OK", b.x + (b.w - TextWidth(font, "OK")) / 2,
       b.y + (b.h - TTF_FontHeight(font)) / 2);
  // All zeros make SDL update the whole screen.
  SDL_UpdateRect(screen, 0, 0, 0, 0);
}

bool Inside(const SDL_Rect& r, int x, int y) {
  // The right and bottom edges lie outside: with x 10 and w 80, columns 10 to 89 count.
  return x >= r.x && y >= r.y && x < r.x + r.w && y < r.y + r.h;
}

// Runs the window until it is answered or closed.
void Run(SDL_Surface* screen, TTF_Font* font, const std::vector<std::string>& lines,
         const Layout& l) {
  Draw(screen, font, lines, l);
  MessageEventSource source = eventSource ? eventSource : &WaitSdl;
  bool pressed = false;
  SDL_Event event;
  // SDL_WaitEvent returns 0 on an error, so a failing source closes the window instead of looping.
  while (source(&event) == 1) {
    switch (event.type) {
      case SDL_QUIT:
        return;
      case SDL_KEYDOWN: {
        const SDLKey key = event.key.keysym.sym;
        if (key == SDLK_RETURN || key == SDLK_KP_ENTER || key == SDLK_SPACE || key == SDLK_ESCAPE)
          return;
        break;
      }
      case SDL_MOUSEBUTTONDOWN:
        // A click counts only if the left button goes down and comes up inside the button; a press
        // elsewhere clears the mark.
        if (event.button.button == SDL_BUTTON_LEFT)
          pressed = Inside(l.button, event.button.x, event.button.y);
        break;
      case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT && pressed &&
            Inside(l.button, event.button.x, event.button.y))
          return;
        pressed = false;
        break;
      case SDL_VIDEOEXPOSE:
        Draw(screen, font, lines, l);
        break;
      default:
        break;
    }
  }
}

}  // namespace

void SetMessageEventSource(MessageEventSource source) { eventSource = source; }

bool MessageWindowAvailable() {
  // SDL 1.2 has a single video surface, so a message window would replace the one already shown.
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_GetVideoSurface() != nullptr) return false;
  const std::string driver = ChosenVideoDriver();
  // A driver chosen by name decides alone; the display variables matter only without one.
  if (!driver.empty()) return IsDesktopVideoDriver(driver);
  return DisplayNamed();
}

bool ShowMessageWindow(const std::string& caption, const std::string& text) {
  // Video and SDL_ttf are shut down at the end only if they were started here, so a caller's own
  // session survives.
  const bool videoWasUp = SDL_WasInit(SDL_INIT_VIDEO) != 0;
  if (videoWasUp && SDL_GetVideoSurface() != nullptr) return false;
  if (!videoWasUp && !StartVideo(SDL_InitSubSystem, SDL_INIT_VIDEO)) return false;
  // A display that names no server leaves SDL a driver of its own choice
  // (text mode, off screen), where nobody sees the window or answers it: it
  // would wait for ever. Only a driver chosen by name or a desktop's serves.
  char name[32] = {0};
  const std::string driver = SDL_VideoDriverName(name, sizeof name) ? name : "";
  const bool seen = !ChosenVideoDriver().empty() || IsDesktopVideoDriver(driver);
  const bool ttfWasUp = TTF_WasInit() != 0;
  bool shown = false;
  if (seen && (ttfWasUp || TTF_Init() == 0)) {
    if (TTF_Font* font = OpenFont()) {
      const std::vector<std::string> lines = Wrap(font, text);
      const Layout layout = Arrange(font, lines);
      SDL_WM_SetCaption(caption.c_str(), caption.c_str());
      // The screen surface belongs to SDL and is not freed here.
      if (SDL_Surface* screen = SDL_SetVideoMode(layout.w, layout.h, 32, SDL_SWSURFACE)) {
        Run(screen, font, lines, layout);
        shown = true;
      }
      // The font has to be closed before TTF_Quit ends the library it came from.
      TTF_CloseFont(font);
    }
    if (!ttfWasUp) TTF_Quit();
  }
  if (!videoWasUp) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  // True means the window was shown and has ended, by whatever key, click or close request.
  return shown;
}

}  // namespace platform
