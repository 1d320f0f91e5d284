// Fonts: opening, style, metrics and measuring under the SDL_ttf lock.
#include "framework/media/Font.h"

#include <algorithm>

#include "framework/media/MediaPath.h"
#include "framework/media/TtfLock.h"

namespace {

std::vector<WString> SplitLines(const WString& text) {
  std::vector<WString> lines;
  size_t start = 0;
  for (;;) {
    const size_t lf = text.find(u'\n', start);
    if (lf == WString::npos) {
      lines.push_back(text.substr(start));
      return lines;
    }
    lines.push_back(text.substr(start, lf - start));
    start = lf + 1;
  }
}

// The open handles by file, size and style, with the fonts that use each.
// Used under the SDL_ttf lock only.
struct SharedHandle {
  std::string path;
  int size;
  int style;
  TTF_Font* font;
  int users;
};

std::vector<SharedHandle>& Handles() {
  static std::vector<SharedHandle>* handles = new std::vector<SharedHandle>();
  return *handles;
}

// Lets go of one use of the handle; the last use closes it.
void Release(TTF_Font* font) {
  std::vector<SharedHandle>& handles = Handles();
  for (size_t i = 0; i < handles.size(); ++i) {
    if (handles[i].font != font) continue;
    if (--handles[i].users == 0) {
      TTF_CloseFont(font);
      handles.erase(handles.begin() + static_cast<std::ptrdiff_t>(i));
    }
    return;
  }
}

}  // namespace

TTF_Font* Font::Acquire(const std::string& path, int size, int style) {
  for (SharedHandle& h : Handles()) {
    if (h.size == size && h.style == style && h.path == path) {
      ++h.users;
      return h.font;
    }
  }
  TTF_Font* font = nullptr;
  if (SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb")) font = TTF_OpenFontRW(rw, 1, size);
  if (!font) return nullptr;
  TTF_SetFontStyle(font, style);
  Handles().push_back(SharedHandle{path, size, style, font, 1});
  return font;
}

Font::Font() : Debug(u"Font 0") {}

Font::Font(const WString& file, int size) : Debug(u"Font 1") { Init(file, size, 0); }

Font::Font(const WString& file, int size, int style) : Debug(u"Font 2") { Init(file, size, style); }

Font::~Font() { Close(); }

bool Font::Init(const WString& file, int size, int style) {
  ttf::Guard hold(ttf::Lock());
  Close();
  const std::string path = media::FileSystemName(file);
  // The file is opened here, not by SDL_ttf: for a file it cannot open,
  // SDL_ttf passes SDL's message, which holds the name, on as a format, so
  // a "%" in a name would be read as a conversion.
  if (!path.empty() && size > 0 && TTF_WasInit()) font_ = Acquire(path, size, style);
  if (!font_) {
    DebugVar2(LogError, u"%s: the font of size %d could not be made (%S); its texts are not drawn",
              file, size, TTF_WasInit() ? TTF_GetError() : "the font system is not started");
    return false;
  }
  path_ = path;
  size_ = size;
  return true;
}

void Font::Close() {
  ttf::Guard hold(ttf::Lock());
  if (font_) Release(font_);
  font_ = nullptr;
}

int Font::Ascent() const {
  ttf::Guard hold(ttf::Lock());
  return font_ ? TTF_FontAscent(font_) : 0;
}

int Font::Descent() const {
  ttf::Guard hold(ttf::Lock());
  return font_ ? TTF_FontDescent(font_) : 0;
}

int Font::GetH() const {
  ttf::Guard hold(ttf::Lock());
  return font_ ? TTF_FontHeight(font_) : 0;
}

int Font::LineSkip() const {
  ttf::Guard hold(ttf::Lock());
  return font_ ? TTF_FontLineSkip(font_) : 0;
}

bool Font::Monospaced() const {
  ttf::Guard hold(ttf::Lock());
  return font_ && TTF_FontFaceIsFixedWidth(font_) != 0;
}

void Font::SetStyle(int style) {
  if (static_cast<unsigned>(style) > 7u) style = 0;
  ttf::Guard hold(ttf::Lock());
  if (!font_ || TTF_GetFontStyle(font_) == style) return;
  std::vector<SharedHandle>& handles = Handles();
  SharedHandle* own = nullptr;
  bool styled = false;
  for (SharedHandle& h : handles) {
    if (h.font == font_) own = &h;
    styled = styled || (h.size == size_ && h.style == style && h.path == path_);
  }
  if (own && own->users == 1 && !styled) {
    // The font's handle alone: restyled in place.
    TTF_SetFontStyle(font_, style);
    own->style = style;
    return;
  }
  // The old style's handle stays with the other fonts of it; this font
  // takes the handle of its new one.
  if (TTF_Font* restyled = Acquire(path_, size_, style)) {
    Release(font_);
    font_ = restyled;
  }
}

int Font::GetStyle() const {
  ttf::Guard hold(ttf::Lock());
  return font_ ? TTF_GetFontStyle(font_) : 0;
}

Dimension Font::LineDim(const WString& line) const {
  ttf::Guard hold(ttf::Lock());
  if (!font_) return Dimension(0, 0);
  std::vector<Uint16> units(line.begin(), line.end());
  units.push_back(0);
  int w = 0, h = 0;
  if (TTF_SizeUNICODE(font_, units.data(), &w, &h) != 0) return Dimension(0, 0);
  return Dimension(w, h);
}

Dimension Font::TextDim(const WString& text) const {
  if (!font_) return Dimension(0, 0);
  int width = 0, height = 0;
  for (const WString& line : SplitLines(text)) {
    const Dimension d = LineDim(line);
    width = std::max(width, d.GetW());
    height += d.GetH();
  }
  return Dimension(width, height);
}

void Font::ParseStr(const WString& text, std::vector<WString>& lines) const {
  Dimension ignored;
  ParseStr(text, lines, ignored);
}

void Font::ParseStr(const WString& text, std::vector<WString>& lines, Dimension& size) const {
  int width = 0, lastH = 0;
  for (WString& line : SplitLines(text)) {
    const Dimension d = LineDim(line);
    width = std::max(width, d.GetW());
    lastH = d.GetH();
    lines.push_back(std::move(line));
  }
  const int entries = static_cast<int>(lines.size());
  size.Set(width, lastH + LineSkip() * (entries - 1));
}
