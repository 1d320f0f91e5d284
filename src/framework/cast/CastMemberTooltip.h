// The tooltip box: configured text lines on a bordered background beside the pointer, faded in and out.
#ifndef FRAMEWORK_CAST_CASTMEMBERTOOLTIP_H
#define FRAMEWORK_CAST_CASTMEMBERTOOLTIP_H

#include <vector>

#include "framework/cast/CastMemberImage.h"
#include "framework/core/Geometry.h"
#include "framework/core/WString.h"

class ConfigFile;
class Font;
class ImageResource;

// The box is an image member whose picture is built by CreateImage from the
// lines, font, colours, margins and spacings; its lower-left corner goes to
// the pointer plus the pointer offsets. The member that owns a tooltip
// configuration creates, shows and fades it (CastMember::OnMouseHover); it
// lives in that member's cast at priority 1.
//
// Ownership: the tooltip holds its font (configresources::FontPtr: released
// through configresources::SafeFontDelete, so a registered font stays
// alive), the one it read or was handed. The sheet belongs to the member's
// picture. Main thread only.
class CastMemberTooltip : public CastMemberImage {
 public:
  static constexpr const char16_t* kMissingText = u"!!! YOU FORGET TO ADD TOOLTIP TEXT !!!";

  CastMemberTooltip();
  // From the configuration file configName (opened, read and closed here)
  // or, with an empty name, from config (not owned).
  CastMemberTooltip(Cast* cast, const WString& configName, int x, int y, int priority,
                    ConfigFile* config);
  // One line in font and colour, with the fixed look.
  CastMemberTooltip(Cast* cast, const WString& text, configresources::FontPtr font,
                    const Color& fontColour, int x, int y, int priority, int spacing,
                    int spacingVert);
  ~CastMemberTooltip() override;

  int GetClassMemberType() override { return kMemberTooltip; }
  void SetDropShadow(int x, int y, Color color, int alpha) override {
    CastMember::SetDropShadow(x, y, color, alpha);
  }

  // Reads the look, font, margins, fades, alignment, offsets and the lines
  // of "bodytext"; null logs and changes nothing.
  void LoadFromConfig(ConfigFile* config);
  // Builds the box; nothing without lines.
  virtual void CreateImage();
  virtual Color GetColorBackground() { return _background; }
  virtual Color GetColorBorders() { return _border; }
  virtual Color GetColorFont() { return _fontColour; }
  virtual Font* GetFont() { return _font.get(); }
  // A copy of line index; empty outside the list.
  virtual WString GetTextLine(int index);
  virtual int GetTextLinesCount() { return static_cast<int>(_lines.size()); }
  virtual int GetTextW() { return _textSize.GetW(); }
  virtual int GetTextH() { return _textSize.GetH(); }
  virtual int GetSpacing() { return _spacing; }
  virtual int GetSpacingVert() { return _spacingVert; }
  virtual int GetFadeOutSpeed() { return _fadeOut; }
  virtual int GetFadeInSpeed() { return _fadeIn; }
  virtual int GetFadeAlphaMax() { return _fadeAlphaMax; }
  virtual void SetColorBackground(const Color& c, bool redraw);
  virtual void SetColorBorders(const Color& c, bool redraw);
  virtual void SetColorFont(const Color& c, bool redraw);
  // The font replaces the one held, which is released.
  virtual void SetFont(configresources::FontPtr font);
  virtual void SetSpacing(int spacing, bool redraw);
  virtual void SetSpacingVert(int spacing, bool redraw);
  virtual void SetFadeOutSpeed(int ms) { _fadeOut = ms; }
  virtual void SetFadeInSpeed(int ms) { _fadeIn = ms; }
  virtual void SetFadeAlphaMax(int alpha) { _fadeAlphaMax = alpha; }
  // The box's lower-left corner to (x, y) plus the pointer offsets.
  virtual void MoveWithOffsets(int x, int y);
  // Index outside the list: nothing. Neither lays out.
  virtual void SetTextLine(const WString& text, int index);
  virtual void SetTextLinesCount(int n);

  int GetAlignment() const { return _alignment; }
  void GetMargins(int& left, int& right, int& top, int& bottom) const {
    left = _marginLeft; right = _marginRight; top = _marginTop; bottom = _marginBottom;
  }
  FrPoint GetPointerOffset() const { return FrPoint(_offsetX, _offsetY); }
  int GetBoxW() const { return _boxW; }
  int GetBoxH() const { return _boxH; }

 private:
  void InitTooltip();
  void Place(Cast* cast, int x, int y, int priority);

  Color _background{255, 255, 225, 255};
  Color _border{0, 0, 0, 255};
  Color _fontColour{0, 0, 0, 255};
  configresources::FontPtr _font;
  // The sheet of the box (not owned: the member's view holds it).
  ImageResource* _sheet = nullptr;
  std::vector<WString> _lines;
  Dimension _textSize;
  int _boxW = 0;
  int _boxH = 0;
  int _spacing = 0;
  int _spacingVert = 0;
  int _fadeIn = 250;
  int _fadeOut = 250;
  int _fadeAlphaMax = 255;
  int _alignment = 2;
  // Every constructor sets the margins (5 each unless configured).
  int _marginLeft = 5;
  int _marginRight = 5;
  int _marginTop = 5;
  int _marginBottom = 5;
  int _offsetX = 5;
  int _offsetY = 5;
};

#endif  // FRAMEWORK_CAST_CASTMEMBERTOOLTIP_H
