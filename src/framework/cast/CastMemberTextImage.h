// A text rendered into an image member: one line (optionally trimmed with "...") or word-wrapped, justified.
#ifndef FRAMEWORK_CAST_CASTMEMBERTEXTIMAGE_H
#define FRAMEWORK_CAST_CASTMEMBERTEXTIMAGE_H

#include <vector>

#include "framework/cast/CastMemberImage.h"
#include "framework/core/Geometry.h"
#include "framework/core/WString.h"

class Font;
class ImageResource;

// Every change of text, font, colour, spacing or justification (with
// redraw) lays the text out again into a fresh 32-bit sheet with per-pixel
// alpha that becomes the member's picture; the wrap, trim, at-sign and
// auto-size switches act at the next layout. Everything an image member does
// (moves, fades, scaling, drop shadow, input) works on the result.
//
// Ownership: the font is the caller's; the sheet belongs to the member's
// picture and is deleted when the next layout replaces it. Without a font
// nothing is laid out. Main thread only.
class CastMemberTextImage : public CastMemberImage {
 public:
  CastMemberTextImage();
  // Width 0 turns auto size on (the member takes the sheet's size).
  CastMemberTextImage(Cast* cast, const WString& text, Font* font, const Color& colour, int x,
                      int y, int priority, int width, int spacing);
  // The animated member (see CastMemberImage): no font and no picture until
  // its animation starts; a script without "Image" supplies the text, font,
  // colour, width, spacing, shadow and justification.
  CastMemberTextImage(const WString& animationFile, ConfigFile* cfg, CueListener* cueListener,
                      RemoveListener* removeListener);

  int GetClassMemberType() override { return kMemberTextImage; }
  void SetDropShadow(int x, int y, Color color, int alpha) override {
    CastMember::SetDropShadow(x, y, color, alpha);
  }

  void Init(const WString& text, Font* font, const Color& colour, int width, int spacing) override;
  // Nothing when unchanged; otherwise stores and, with redraw, lays out.
  void Justify(int justification, bool redraw) override;
  using CastMemberImage::Justify;
  // The state keys of an animation script, read from the current state's
  // section: "Text" (a non-empty text replaces the text) and "FontCol" (a
  // colour differing in red, green or blue lays the text out again);
  // "Spacing". Nothing while the animation names an image of its own.
  void TrySetText() override;
  void TrySetSpacing() override;

  // The layout; nothing without a font.
  virtual void CreateImage();
  virtual Color GetColor() { return _colour; }
  virtual Font* GetFont() { return _font; }
  // The text as laid out (a trimmed text ends in "...").
  virtual WString GetText() { return _text; }
  virtual void SetAutoSize(bool on) { _autoSize = on; }
  virtual void SetColor(const Color& colour, bool redraw);
  virtual void SetFont(Font* font);
  // With resetSize the member's size is cleared first; an empty text is one blank.
  virtual void SetText(const WString& text, bool resetSize);
  virtual void SetTextNumber(int n, bool formatted);
  virtual int GetTextW() { return _textSize.GetW(); }
  int GetTextH() const { return _textSize.GetH(); }
  virtual void SetSpacing(int spacing, bool redraw);
  virtual void SetUseAtAsLineBreak(bool on) { _atLineBreak = on; }
  virtual void SetWrap(bool on) { _wrap = on; }
  virtual void SetTrimEllipsis(bool on) { _trim = on; }
  // Centred: (member width - text width) / 2; otherwise 0.
  virtual int JustifyXOffset();

  int GetJustification() const { return _justification; }
  int GetSpacing() const { return _spacing; }
  bool GetAutoSize() const { return _autoSize; }
  int GetLayoutWidth() const { return _width; }
  // The lines of the last wrapped layout (one entry for a single line).
  const std::vector<WString>& GetLines() const { return _lines; }
  ImageResource* GetSheet() const { return _sheet; }

 private:
  int LineOffset(int textWidth, int memberWidth) const;
  void CreateSingleLine();
  void CreateWrapped();
  // Steps C to E: the sheet becomes the picture (the member's view takes
  // it), sizes and alpha follow.
  void TakeSheet(std::unique_ptr<ImageResource> sheet);

  int _ascent = 0;
  bool _autoSize = true;
  Color _colour{0, 0, 0, 255};
  Font* _font = nullptr;
  int _justification = 2;
  // The sheet of the picture (not owned: the member's view holds it).
  ImageResource* _sheet = nullptr;
  WString _text;
  Dimension _textSize;
  int _width = 0;
  int _spacing = 0;
  bool _atLineBreak = false;
  bool _wrap = false;
  bool _trim = false;
  std::vector<WString> _lines;
};

#endif  // FRAMEWORK_CAST_CASTMEMBERTEXTIMAGE_H
