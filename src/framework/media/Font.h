// TrueType fonts at a size and style, with their metrics and the measuring of 16-bit text.
#ifndef FRAMEWORK_MEDIA_FONT_H
#define FRAMEWORK_MEDIA_FONT_H

#include <SDL_ttf.h>

#include <string>
#include <vector>

#include "framework/core/Debug.h"
#include "framework/core/Geometry.h"
#include "framework/core/WString.h"

// The justifications of a text in its width, as text members, text images
// and dialog items take them; any other value is left too.
enum TextJustification {
  kJustifyLeft = 1,
  kJustifyCenter = 2,
  kJustifyRight = 3,
};

// One font file opened through SDL_ttf (null when no font is open). Fonts of
// the same file, size and style share one handle, counted, closed with the
// last of them (each configuration opens its own fonts, most of them alike,
// and a handle holds the face's tables and its glyph cache); a style set
// later moves the font to the handle of its new style. Style bits: 1 bold,
// 2 italic, 4 underline. SDL_ttf must be
// started (TTF_Init) before fonts open. Every SDL_ttf call takes the SDL_ttf
// lock, so a loading thread may open fonts while the main thread draws; one
// Font object itself is used by one thread at a time. Without a handle the
// metrics are 0 and measures are 0 by 0.
class Font : public Debug {
 public:
  Font();
  Font(const WString& file, int size);
  Font(const WString& file, int size, int style);
  ~Font() override;
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // Closes any open font, opens the file at the size and applies the style
  // unchanged. Logs "Cannot create ... font" and keeps no handle on failure.
  bool Init(const WString& file, int size, int style);
  void Close();
  bool IsValid() const { return font_ != nullptr; }
  TTF_Font* GetFont() const { return font_; }

  int Ascent() const;
  int Descent() const;
  int GetH() const;
  int LineSkip() const;
  bool Monospaced() const;
  // Values above 7 (negative ones too) become 0.
  void SetStyle(int style);
  int GetStyle() const;

  // Width of the widest line by the sum of the line heights; lines split at
  // line feeds (a trailing one gives a last empty line). No character spacing.
  Dimension TextDim(const WString& text) const;
  // Appends the lines to the vector (not emptied first); size: the widest
  // line by the last line's height + line skip * (entries - 1).
  void ParseStr(const WString& text, std::vector<WString>& lines) const;
  void ParseStr(const WString& text, std::vector<WString>& lines, Dimension& size) const;

  // Width and height of one line as TTF_SizeUNICODE reports it (0 by 0 on failure).
  Dimension LineDim(const WString& line) const;

 private:
  // Takes the shared handle of (path, size, style), opening it when there
  // is none; null when the file does not open. Under the SDL_ttf lock.
  static TTF_Font* Acquire(const std::string& path, int size, int style);

  TTF_Font* font_ = nullptr;
  std::string path_;
  int size_ = 0;
};

#endif  // FRAMEWORK_MEDIA_FONT_H
