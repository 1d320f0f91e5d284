// A one-line text member: normal, highlighted and shadow renderings of a text, justified in its width.
#include "framework/cast/CastMemberText.h"

#include <cstdlib>

#include "framework/cast/Listeners.h"
#include "framework/core/Format.h"
#include "framework/core/SDL_VideoWrapper.h"
#include "framework/core/StringUtils.h"
#include "framework/media/Canvas.h"
#include "framework/media/Font.h"
#include "framework/media/TextSurface.h"

// Renders a line of text into separate surfaces when its text, font or colours change, so that
// painting only has to copy them. Setting up the member or changing its font leads to SetText,
// which measures the text, sizes the rectangle and rebuilds all three renderings; a colour setter
// rebuilds just those that use its colour. The mouse handlers render nothing: they point _current
// at the normal or the highlighted surface. _current owns nothing, so it has to be reset whenever
// one of those two is replaced. Paint draws from back to front: drop shadow, shadow copy, then the
// current rendering.
CastMemberText::CastMemberText() { SetName(u"CastMemberText"); }

CastMemberText::CastMemberText(Cast* cast, const WString& text, Font* font, const Color& colour,
                               const Color& secondColour, const Color& shadowColour, int width,
                               int x, int y, int priority)
    : CastMember(cast, x, y, priority) {
  SetName(u"CastMemberText");
  // Called during construction, so this class's versions of the virtual methods run, even for an
  // object of a derived class.
  Init(text, font, colour, secondColour, shadowColour, width);
}

CastMemberText::~CastMemberText() { _current = nullptr; }

void CastMemberText::Init(const WString& text, Font* font, const Color& colour,
                          const Color& secondColour, const Color& shadowColour, int width) {
  _justification = 1;
  _shadowDist = 1;
  _listener = nullptr;
  _extraShadow = _noShadow = false;
  _current = nullptr;
  _normal.reset();
  _highlighted.reset();
  _shadow.reset();
  _text = text;
  _width = width < 1 ? 1 : width;
  _colour = colour;
  _colour2 = secondColour;
  _shadowColour = shadowColour;
  // Must follow the assignments above: it measures and renders at once from the text, width and
  // colours. The surfaces are built here.
  SetFont(font);
  if (_colour != _colour2) {
    AllowInput(true);
    AllowClicks(true);
  }
}

void CastMemberText::UpdateRect() {
  // The shadow distance may be negative, so its size counts: a width of 200, a text height of 20
  // and a distance of -2 give 202 by 22.
  const int d = std::abs(_shadowDist);
  SetDimensions(_width + d, _textSize.GetH() + d);
}

void CastMemberText::SetFont(Font* font) {
  Repaint();
  _font = font;
  SetText(_text);
  UpdateRect();
  Repaint();
}

void CastMemberText::SetText(const WString& text) {
  // Requested before the size changes, so the old area is redrawn as well; the call at the end
  // covers the new one.
  Repaint();
  _text = text;
  // Without a font the text measures 0 by 0 and the refresh methods leave their surfaces empty.
  _textSize = _font ? _font->TextDim(_text) : Dimension(0, 0);
  UpdateRect();
  RefreshSurface2();
  RefreshSurface1();
  RefreshSurface1Hi();
  Repaint();
}

void CastMemberText::SetTextNumber(int n, bool formatted) {
  SetText(formatted ? StringUtils::FormatNum(n) : Format(u"%d", n));
}

int CastMemberText::GetActualWidth() { return _normal ? _normal->GetW() : 0; }

void CastMemberText::SetColor(const Color& colour) {
  _colour = colour;
  RefreshSurface1();
  Repaint();
}

void CastMemberText::SetColor2(const Color& colour) {
  _colour2 = colour;
  RefreshSurface1Hi();
  AllowInput(true);
  AllowClicks(true);
  Repaint();
}

// Unlike SetColor2, this leaves input and clicks as they are.
void CastMemberText::SetColorBoth(const Color& colour) {
  _colour = colour;
  _colour2 = colour;
  RefreshSurface1();
  RefreshSurface1Hi();
  Repaint();
}

void CastMemberText::SetShadowColor(const Color& colour) {
  _shadowColour = colour;
  RefreshSurface2();
  Repaint();
}

void CastMemberText::RefreshSurface1() {
  // Cleared before the old surface is destroyed, so that the pointer does not refer to a deleted
  // one.
  _current = nullptr;
  _normal.reset(_font ? new TextSurface(_text, _font, _colour, 255, 0) : nullptr);
  _current = _normal.get();
}

void CastMemberText::RefreshSurface1Hi() {
  _current = nullptr;
  _highlighted.reset(_font ? new TextSurface(_text, _font, _colour2, 255, 0) : nullptr);
  // Goes back to the normal rendering even if the highlight was showing; a later mouse event
  // brings it back.
  _current = _normal.get();
}

void CastMemberText::RefreshSurface2() {
  // _current does not point at the shadow, so it needs no reset here.
  _shadow.reset(_font ? new TextSurface(_text, _font, _shadowColour, 255, 0) : nullptr);
}

// With a width of 200 and a shadow distance of 1 the rectangle is 201 wide; a text of 50 starts at
// 75 when centred and at 150 when right-justified. A text wider than the member gives a negative
// offset, and Paint clips what sticks out.
int CastMemberText::JustifyOffset() {
  const int w = GetRect().GetW();
  switch (_justification) {
    case kJustifyCenter:
      return (w - _textSize.GetW()) / 2;  // C++ division truncates toward zero
    case kJustifyRight:
      return w - _shadowDist - _textSize.GetW();
    default:
      return 0;
  }
}

bool CastMemberText::Clicked(Receiver* r, int n) {
  SetReceiver(r);
  if (_listener) _listener->ButtonClicked(GetID(), n);
  return false;
}

// Reports whether the rendering changed, so that callers can skip a needless repaint. Without a
// font both surfaces are null, and nothing changes.
bool CastMemberText::ShowHighlighted(bool on) {
  TextSurface* want = on ? _highlighted.get() : _normal.get();
  if (want == _current) return false;
  _current = want;
  return true;
}

void CastMemberText::OnMouseDown(int, int, int) {
  if (ShowHighlighted(true)) Repaint();
}
void CastMemberText::OnMouseEnter(int, int) {
  if (ShowHighlighted(true)) Repaint();
}
void CastMemberText::OnMouseUp(int, int, int) {
  if (ShowHighlighted(false)) Repaint();
}
void CastMemberText::OnMouseExit(int, int) {
  if (ShowHighlighted(false)) Repaint();
}
void CastMemberText::OnMouseOver(int, int, bool over) {
  ShowHighlighted(over);
  Repaint();
}

void CastMemberText::OnAlpha(int) {
  const int alpha = GetAlpha();
  for (TextSurface* s : {_normal.get(), _highlighted.get(), _shadow.get()}) {
    if (s && s->GetSurface()) s->SetAlpha(alpha);
  }
  Repaint();
}

void CastMemberText::CheckDropShadow() {
  // Created on demand at paint time and kept with the shadow surface, so later paints return here.
  if (!ShowDropShadow() || !_shadow || _shadow->GetDropShadow()) return;
  _shadow->CreateDropShadow(_shadowColor, _shadowAlpha);
  _shadow->SetAlpha(GetAlpha());
}

void CastMemberText::Paint(Canvas* canvas, Fr::Rectangle*) {
  if (!canvas || !canvas->GetSurface()) return;
  CheckDropShadow();
  const int offset = JustifyOffset();
  const int x = GetX();
  const int y = GetY();
  if (ShowDropShadow() && _shadow && _shadow->GetDropShadow()) {
    SDL_Surface* drop = _shadow->GetDropShadow();
    const int w = drop->w < GetW() ? drop->w : GetW();
    const int h = drop->h < GetH() ? drop->h : GetH();
    // Negative sizes become 0 before the conversion, since -1 as a Uint16 would read as 65535.
    SDL_Rect src{0, 0, static_cast<Uint16>(w < 0 ? 0 : w), static_cast<Uint16>(h < 0 ? 0 : h)};
    SDL_Rect dst{static_cast<Sint16>(x + static_cast<int>(_shadowX * GetScaleX()) + offset),
                 static_cast<Sint16>(y + static_cast<int>(_shadowY * GetScaleY())), 0, 0};
    // Drawn before the clip below is set, because its offset may place it partly outside the
    // member's rectangle.
    SDL_VideoWrapper::SDL_BlitSurfaceWrapper(drop, &src, canvas->GetSurface(), &dst);
  }
  // Clipped to the member, inside the area being repainted.
  ClipGuard clip(canvas, Fr::Rectangle::IntersectionOf(GetRect(), canvas->GetClipRect()));
  if (!_noShadow && _shadow) {
    _shadow->Blit(canvas, x + _shadowDist + offset, y + _shadowDist);
    if (_extraShadow) _shadow->Blit(canvas, x + _shadowDist + offset + 1, y + _shadowDist + 1);
  }
  // Drawn last, so that the text lies over its shadow copies.
  if (_current) _current->Blit(canvas, x + offset, y);
}
