// The software mouse cursor: arrow, hand, wait or a custom picture, each with its hot spot and frame loop.
#include "framework/cast/CastMemberCursor.h"

#include "framework/cast/Cast.h"
#include "framework/media/Image.h"

namespace {
constexpr int kCursorPriority = -99;
constexpr int kForever = 999999999;
}  // namespace

CastMemberCursor::CastMemberCursor(Cast* cast, std::unique_ptr<Image> arrow, FrPoint arrowHotSpot,
                                   std::unique_ptr<Image> hand, FrPoint handHotSpot,
                                   std::unique_ptr<Image> wait, FrPoint waitHotSpot,
                                   int arrowLoopDelay, int handLoopDelay, int waitLoopDelay,
                                   int arrowLoopSpeed, int handLoopSpeed, int waitLoopSpeed)
    : CastMemberImage(cast, arrow.get(), -100, -100, 1),
      _arrow(std::move(arrow)),
      _hand(std::move(hand)),
      _wait(std::move(wait)),
      _arrowHot(arrowHotSpot),
      _handHot(handHotSpot),
      _waitHot(waitHotSpot),
      _arrowDelay(arrowLoopDelay),
      _handDelay(handLoopDelay),
      _waitDelay(waitLoopDelay),
      _arrowSpeed(arrowLoopSpeed),
      _handSpeed(handLoopSpeed),
      _waitSpeed(waitLoopSpeed) {
  SetName(u"CastMemberCursor");
  _origin = _arrowHot;
  // Re-sorting now (the member is a cursor at last) makes it its cast's cursor.
  SetPriority(kCursorPriority, true);
  AllowInput(false);
  if (!IsVisible() && GetW() > 0 && GetH() > 0 && GetCast()) {
    Show();
    Repaint();
  }
}

CastMemberCursor::~CastMemberCursor() {
  // The shown copy is a view of one of the pictures: it goes first.
  DeleteImage();
  if (Cast* cast = GetCast()) {
    if (cast->GetCursorMember() == this) cast->SetCursor(nullptr);
  }
}

void CastMemberCursor::SetPriority(int, bool) {
  SetPrevPri(kCursorPriority);
  CastMember::SetPriority(kCursorPriority, true);
  Repaint();
}

void CastMemberCursor::ShowKind(int kind, Image* image, FrPoint hotSpot, int speed, int delay) {
  _kind = kind;
  _origin = hotSpot;
  SetImage(image);
  // The shown copy is cut afresh from its sheet, without the key of the
  // picture it copies: a keyed cursor keys each new copy too.
  if (HasTransparentBackground() && GetImage()) GetImage()->UseTransparency(true, false);
  if (speed > 0) {
    Loop(speed, kForever, 0, delay);
  } else {
    // No animation: the picture stays on its first frame.
    StopLooping(0);
  }
}

void CastMemberCursor::SetCursor(int kind) {
  switch (kind) {
    case kHand:
      ShowKind(kHand, _hand.get(), _handHot, _handSpeed, _handDelay);
      return;
    case kWait:
      ShowKind(kWait, _wait.get(), _waitHot, _waitSpeed, _waitDelay);
      return;
    case kCustom:
      if (_custom) {
        ShowKind(kCustom, _custom, _customHot, _customSpeed, _customDelay);
        return;
      }
      break;
    default:
      break;
  }
  ShowKind(kArrow, _arrow.get(), _arrowHot, _arrowSpeed, _arrowDelay);
}

void CastMemberCursor::InitCustomCursor(Image* image, FrPoint hotSpot, int) {
  _custom = image;
  _customHot = hotSpot;
  _customDelay = 0;
}

void CastMemberCursor::SetOriginToScale(FrPoint hotSpot) {
  _origin.Set(static_cast<int>(GetScaleX() * static_cast<float>(hotSpot.x)),
              static_cast<int>(GetScaleY() * static_cast<float>(hotSpot.y)));
}

void CastMemberCursor::SetCursorRect(SDL_Rect* r) {
  if (!r) {
    _hasRect = false;
    return;
  }
  _hasRect = true;
  _left = r->x;
  _top = r->y;
  _right = static_cast<int16_t>(r->w - _origin.x);
  _bottom = static_cast<int16_t>(r->h - _origin.y);
}

void CastMemberCursor::Move(int x, int y, bool) {
  if (_hasRect) {
    if (x < _left) x = _left;
    if (x > _right) x = _right;
    if (y < _top) y = _top;
    if (y > _bottom) y = _bottom;
  }
  if (x < _origin.x) x = _origin.x;
  if (y < _origin.y) y = _origin.y;
  CastMember::Move(x - _origin.x, y - _origin.y, false);
}

FrPoint CastMemberCursor::HotSpotOfKind() const {
  switch (_kind) {
    case kHand:
      return _handHot;
    case kWait:
      return _waitHot;
    case kCustom:
      return _custom ? _customHot : _arrowHot;
    default:
      return _arrowHot;
  }
}

void CastMemberCursor::Animate(uint32_t frameTime) {
  CastMemberImage::Animate(frameTime);
  SetOriginToScale(HotSpotOfKind());
  Repaint();
}

void CastMemberCursor::UseTransparentBackground() {
  CastMember::UseTransparentBackground();
  for (Image* image : {_custom, _arrow.get(), _hand.get(), _wait.get(), GetImage()}) {
    if (image) image->UseTransparency(true, false);
  }
}
