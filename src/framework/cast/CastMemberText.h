// A one-line text member: normal, highlighted and shadow renderings of a text, justified in its width.
#ifndef FRAMEWORK_CAST_CASTMEMBERTEXT_H
#define FRAMEWORK_CAST_CASTMEMBERTEXT_H

#include <memory>

#include "framework/cast/CastMember.h"
#include "framework/core/Geometry.h"
#include "framework/core/WString.h"

class ButtonListener;
class Canvas;
class Font;
class TextSurface;

// The text is drawn in its colour, over a copy in the shadow colour offset by
// the shadow distance; the second colour is shown while the pointer is over
// the member or pressed on it. The rectangle is (x, y, width + |shadow
// distance|, text height + |shadow distance|). A text whose colours differ
// takes input and reports clicks to its ButtonListener (a text button).
//
// Ownership: the member owns its three text surfaces; the font and the
// listener are the caller's and must outlive the member. Not copyable. Main
// thread only.
class CastMemberText : public CastMember {
 public:
  // An empty member without font (every setter that renders needs one).
  CastMemberText();
  CastMemberText(Cast* cast, const WString& text, Font* font, const Color& colour,
                 const Color& secondColour, const Color& shadowColour, int width, int x, int y,
                 int priority);
  ~CastMemberText() override;

  int GetClassMemberType() override { return kMemberText; }
  void OnMouseEnter(int x, int y) override;
  void OnMouseExit(int x, int y) override;
  void OnMouseDown(int x, int y, int button) override;
  void OnMouseUp(int x, int y, int button) override;
  void OnMouseOver(int x, int y, bool over) override;
  bool Clicked(Receiver* r, int n) override;
  void Paint(Canvas* canvas, Fr::Rectangle* clip) override;
  void OnAlpha(int alpha) override;

  // Resets justification (left), shadow distance (1), listener, flags and
  // surfaces; a width below 1 becomes 1; different colours make the member
  // clickable at once.
  virtual void Init(const WString& text, Font* font, const Color& colour, const Color& secondColour,
                    const Color& shadowColour, int width);
  // Stored only: they act at the next text, font or colour change and paint.
  virtual void SetExtraShadow(bool on) { _extraShadow = on; }
  virtual void SetNoShadow(bool on) { _noShadow = on; }
  virtual void SetShadowDist(int d) { _shadowDist = d; }
  virtual void SetColor(const Color& colour);
  // Also turns input and clicks on.
  virtual void SetColor2(const Color& colour);
  virtual void SetColorBoth(const Color& colour);
  virtual void SetShadowColor(const Color& colour);
  // A TextJustification (the flag has no effect).
  virtual void Justify(int justification, bool unused = false) {
    (void)unused;
    _justification = justification;
  }
  int GetJustification() const { return _justification; }
  // The text's horizontal offset inside the member.
  virtual int JustifyOffset();
  virtual void SetFont(Font* font);
  virtual void SetText(const WString& text);
  // Grouped by the default locale when formatted, else plain "%d".
  virtual void SetTextNumber(int n, bool formatted);
  virtual WString GetText() { return _text; }
  virtual Font* GetFont() { return _font; }
  virtual void RefreshSurface1();
  virtual void RefreshSurface1Hi();
  virtual void RefreshSurface2();
  virtual void SetButtonListener(ButtonListener* listener) { _listener = listener; }
  virtual void CheckDropShadow();
  // The width of the normal rendering.
  virtual int GetActualWidth();
  // The measured text width.
  virtual int GetTextW() { return _textSize.GetW(); }
  int GetShadowDist() const { return _shadowDist; }
  // Which rendering is shown: true for the highlighted one.
  bool IsHighlighted() const { return _current != nullptr && _current == _highlighted.get(); }
  TextSurface* GetShadowSurface() const { return _shadow.get(); }

 private:
  // Shows the highlighted (true) or normal rendering; true when it changed.
  bool ShowHighlighted(bool on);
  void UpdateRect();

  WString _text;
  Dimension _textSize;
  int _justification = 1;
  int _shadowDist = 1;
  Font* _font = nullptr;
  int _width = 1;
  Color _colour{0, 0, 0, 255};
  Color _colour2{0, 0, 0, 255};
  Color _shadowColour{0, 0, 0, 255};
  ButtonListener* _listener = nullptr;
  bool _extraShadow = false;
  bool _noShadow = false;
  std::unique_ptr<TextSurface> _normal;
  std::unique_ptr<TextSurface> _highlighted;
  std::unique_ptr<TextSurface> _shadow;
  TextSurface* _current = nullptr;
};

#endif  // FRAMEWORK_CAST_CASTMEMBERTEXT_H
