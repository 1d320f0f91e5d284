// The base of everything a cast draws: geometry, visibility, priority, state and cast membership.
#include "framework/cast/CastMember.h"

#include <cstdint>
#include <cmath>
#include <cstdlib>

#include "framework/cast/Cast.h"
#include "framework/cast/CastManager.h"
#include "framework/cast/Listeners.h"
#include "framework/core/Application.h"
#include "framework/core/ConfigFile.h"
#include "framework/media/Canvas.h"

int CastMember::_systemGravity = 600;
Cast* CastMember::_defaultCast = nullptr;
CastMember::DefaultCastSource CastMember::_defaultCastSource = nullptr;

CastMember::CastMember() : Debug(u"CastMember 1") {
  Init();
}

CastMember::CastMember(Cast* cast, int x, int y, int priority)
    : Debug(u"CastMember 2"),
      _rect(x, y, 0, 0),
      _posX(static_cast<float>(x)),
      _posY(static_cast<float>(y)),
      _priority(priority),
      _prevPriority(priority) {
  Init();
  SetCast(cast);
}

CastMember::~CastMember() {
  delete _tooltipCfg;
  delete _hotRect;
  delete _transparentColor;
  if (_scaledSurface) SDL_FreeSurface(_scaledSurface);
  _cast = nullptr;
  _group.clear();
}

void CastMember::Init() {
  _dirty = true;
  _visible = false;
  _curTime = 0;
  _id = 0;
  _cast = nullptr;
  _animationManager = nullptr;
  _velX = _velY = 0.0f;
  _gravity = _systemGravity;
  _friction = 0;
  _skewTowardTop = true;
  _skew = 0;
  _allowNegativePriority = false;
  _moving = _cycling = _dragging = _tracking = false;
  _receiver = nullptr;
  _moveMultiplier = _scaleMultiplier = _rotateMultiplier = 1.0;
  _moveCue = _blinkCue = false;
  _blinkDelay = 0;
  _blinkTimes = 1;
  _hideAfterBlink = false;
  _blinkShowTime = _blinkHideTime = 100;
  _stateLock = false;
  _cueListener = nullptr;
  _timeCueDelay = 0;
  _timeCueData = 0;
  _fadeListener = nullptr;
  _alpha = 255;
  _fadeDuration = 0;
  _hideAfterFade = _fadingIn = _fadingOut = false;
  _transparentBackground = false;
  _shadowX = _shadowY = 0;
  _shadowColor = Color(0, 0, 0, 255);
  _shadowAlpha = 128;
  _tooltip = nullptr;
  _tooltipFadingOut = false;
  _canScale = false;
  _rotation = 0.0f;
  _scaling = _rotating = false;
  _smoothing = true;
  _scaledSurfaceStale = false;
  _moveBackOnNoReceiver = false;
  _perPixelAccuracy = true;
  _deleteOnRemovedFromCast = false;
  _removeListener = nullptr;
  _pauseable = true;
  _hideOnPause = false;
  _hiddenByPause = false;
  _number = 0;
  _bold = false;
  _scaleOriginCentered = true;
  _hiddenByCast = false;
  SetUnscaled();
  ResetScript();
}

// --- cast membership -----------------------------------------------------------

void CastMember::SetCast(Cast* cast) {
  if (_cast) _cast->Remove(this, cast != nullptr);
  _cast = cast;
  if (!cast) return;
  _animationManager = cast->GetAnimationManager();
  if (_animationManager) _curTime = _animationManager->GetCurTime();
  cast->Add(this);
  Show();
  _visible = true;
}

void CastMember::RemovedFromCast() {
  if (_removeListener) {
    try {
      _removeListener->Remove(this, _deleteOnRemovedFromCast);
    } catch (...) {
      if (GetDebugFlag()) {
        DebugVar2(0, u"WARNING: Exception during RemovedFromCast - 0x%x, 0x%x",
                  reinterpret_cast<uintptr_t>(this), reinterpret_cast<uintptr_t>(_removeListener));
        Debug::DebugFlush();
      }
      _removeListener = nullptr;
    }
  }
  // The cast queues a member once, so this delete runs once per removal.
  if (_deleteOnRemovedFromCast) delete this;
}

// --- visibility and painting ---------------------------------------------------

void CastMember::Update(Canvas* canvas, Fr::Rectangle* clip) {
  if (_visible) Paint(canvas, clip);
}

void CastMember::Show() {
  if (!_visible && _rect.GetW() > 0 && _rect.GetH() > 0 && _cast) {
    _visible = true;
    Repaint();
  }
}

void CastMember::Show(bool on) {
  if (on) {
    Show();
  } else {
    Hide();
  }
}

void CastMember::Hide() {
  if (!_visible) return;
  Repaint();  // the area it still covers
  _visible = false;
}

void CastMember::Repaint() {
  if (_visible) SetDirtyRect();
}

void CastMember::SetDirtyRect() {
  if (!_visible || !_cast) return;
  auto* rect = new Fr::Rectangle(GetTotalScreenRect());
  if (!_cast->AddDirtyRect(rect, false)) delete rect;
}

Fr::Rectangle& CastMember::GetDirtyRect() {
  if (_dirty) return GetTotalScreenRect();
  _emptyRect.Set(0, 0, 0, 0);
  return _emptyRect;
}

bool CastMember::UpdateIfNeeded(Canvas* canvas, Fr::Rectangle* clip, bool force) {
  if (force) {
    Update(canvas, clip);
    return false;
  }
  if (_dirty && clip && GetTotalScreenRect().QuickIntersects(*clip)) {
    Update(canvas, clip);
    return false;
  }
  if (CheckHostsForOffscreenDirtyRectsEnabled()) return false;
  if (!_rect.OnScreen()) {
    _dirty = false;
    return true;
  }
  return false;
}

bool CastMember::CheckHostsForOffscreenDirtyRectsEnabled() {
  // Bounded walk up the chain of hosting sub-scene members, so that a
  // mistaken cycle cannot recurse without end.
  CastManager* manager = _animationManager;
  for (int depth = 0; manager && depth < 64; ++depth) {
    if (manager->OffscreenDirtyRectsEnabled()) return true;
    CastMember* host = manager->GetHostMember();
    if (!host) return false;
    manager = host->GetAnimationManager();
  }
  return false;
}

SDL_PixelFormat* CastMember::GetSWPixelFormat() {
  if (_animationManager) return _animationManager->GetPaintPixelFormat();
  const SDL_VideoInfo* info = SDL_GetVideoInfo();
  return info ? info->vfmt : nullptr;
}

void CastMember::UseTransparentBackground(Color color) {
  _transparentBackground = true;
  delete _transparentColor;
  _transparentColor = new Color(color);
}

// --- geometry --------------------------------------------------------------------

Fr::Rectangle& CastMember::GetFromRect() {
  _fromRect.Set(0, 0, _rect.GetW(), _rect.GetH());
  return _fromRect;
}

Fr::Rectangle& CastMember::GetScaledRect() {
  if ((_scaleX == 1.0f && _scaleY == 1.0f && _rotation == 0.0f) || !_canScale) return _rect;
  _scaledRect.Set(GetScaledX(), GetScaledY(), GetScaledWidth(), GetScaledHeight());
  return _scaledRect;
}

Fr::Rectangle& CastMember::GetShadowRect() {
  const Fr::Rectangle& r = GetScaledRect();
  _shadowRect.Set(r.GetX() + _shadowX, r.GetY() + _shadowY, r.GetW(), r.GetH());
  return _shadowRect;
}

void CastMember::SetTotalScreenRect() {
  const Fr::Rectangle r = GetScaledRect();
  const int sx = static_cast<int>(_scaleX * static_cast<float>(_shadowX));
  const int sy = static_cast<int>(_scaleY * static_cast<float>(_shadowY));
  const int x = _shadowX < 0 ? r.GetX() + sx : r.GetX();
  const int y = _shadowY < 0 ? r.GetY() + sy : r.GetY();
  _totalScreenRect.Set(x, y, r.GetW() + std::abs(sx), r.GetH() + std::abs(sy));
}

Fr::Rectangle& CastMember::GetTotalScreenRect() {
  SetTotalScreenRect();
  return _totalScreenRect;
}

void CastMember::Move(int x, int y, bool notify) {
  SetDirtyRect();
  _rect.SetPoint(x, y);
  Repaint();
  if (notify) OnMove(x, y, false);
  if (_draggingListener && _cast && _cast->GetDragMember()) _draggingListener->OnDrag(this);
}

void CastMember::MoveRel(int dx, int dy) { Move(GetX() + dx, GetY() + dy, true); }

void CastMember::CenterAt(int x, int y, bool notify) {
  Move(x - _rect.GetW() / 2, y - _rect.GetH() / 2, notify);
}

void CastMember::SetDimensions(int w, int h) {
  SetDirtyRect();
  _rect.SetDim(w, h);
  SetDirtyRect();
}

bool CastMember::ForceOnScreen(bool doIt) {
  if (!doIt || !_animationManager) return false;
  const int W = _animationManager->GetManagerWidth();
  const int H = _animationManager->GetManagerHeight();
  const Fr::Rectangle r = GetScaledRect();  // taken once, at the start
  const int w = _rect.GetW();
  const int h = _rect.GetH();
  const int d = (w - r.GetW()) / 2;
  const int e = (h - r.GetH()) / 2;
  const int oldX = _rect.GetX();
  const int oldY = _rect.GetY();
  bool corrected = false;
  auto setX = [&](int x) {
    _rect.SetX(x);
    SetPrevPosition(_rect.GetX(), _rect.GetY());
    corrected = true;
  };
  auto setY = [&](int y) {
    _rect.SetY(y);
    SetPrevPosition(_rect.GetX(), _rect.GetY());
    corrected = true;
  };
  if (r.GetX() < 0) setX(-d);
  if (r.GetY() < 0) setY(-e);
  if (r.GetX() + r.GetW() >= W) setX(W + d - w);
  if (r.GetY() + r.GetH() >= H) setY(H + e - h);
  // A member that already ends exactly at the edge is "corrected" in place:
  // only a real change of position counts as a move.
  const bool moved = corrected && (_rect.GetX() != oldX || _rect.GetY() != oldY);
  if (moved) Repaint();
  return moved;
}

int CastMember::GetPrevDistance() {
  const int dx = std::abs(GetX() - _prevX);
  const int dy = std::abs(GetY() - _prevY);
  return dx > dy ? dx : dy;
}

void CastMember::SetHotRect(int x, int y, int w, int h) {
  delete _hotRect;
  _hotRect = new Fr::Rectangle(x, y, w, h);
}

void CastMember::ClearHotRect() {
  delete _hotRect;
  _hotRect = nullptr;
}

bool CastMember::OnPixel(int x, int y) {
  if (!_hotRect) return true;
  // 16-bit arithmetic, as the rectangle fields are.
  const int16_t dx = static_cast<int16_t>(x - _rect.GetX() - _hotRect->GetX());
  const int16_t dy = static_cast<int16_t>(y - _rect.GetY() - _hotRect->GetY());
  return dx >= 0 && dx < _hotRect->GetW() && dy >= 0 && dy < _hotRect->GetH();
}

bool CastMember::Contains(int x, int y) {
  int left, top, width, height;
  if (ScaleIsFullSize()) {
    left = _rect.GetX();
    top = _rect.GetY();
    width = _rect.GetW();
    height = _rect.GetH();
  } else {
    left = GetScaledX();
    top = GetScaledY();
    width = GetScaledWidth();
    height = GetScaledHeight();
  }
  if (x < left || x >= left + width || y < top || y >= top + height) return false;
  if (_skew <= 0) return true;
  // The skewed member is a trapezoid narrowing by _skew percent towards one
  // edge. A member one row high has no slope: its single row is the wide one
  // (dividing by height - 1 would divide by zero).
  if (height <= 1) return true;
  const int row = _skewTowardTop ? (top + height - 1 - y) : (y - top);
  const int rowWidth = static_cast<int>(
      width - static_cast<double>(_skew) / (height - 1) * row * width / 100.0);
  const int rowLeft = left + (width - rowWidth) / 2;
  return x >= rowLeft && x < rowLeft + rowWidth;
}

void CastMember::SetSkew(double percent, bool towardTop) {
  if (!(percent >= 0.0 && percent <= 100.0)) return;
  _skew = static_cast<int>(percent);
  _skewTowardTop = towardTop;
  SetScale(_scaleX, _scaleY);
}

// --- priority -------------------------------------------------------------------

void CastMember::SetPriority(int priority, bool force) {
  SetPrevPri(_priority);
  _priority = (priority < 1 && !_allowNegativePriority && !force) ? 1 : priority;
  if (_cast) {
    Cast* cast = _cast;
    cast->Remove(this, true);
    cast->Add(this);
  }
}

// --- state machine ---------------------------------------------------------------

void CastMember::ChangeState(int state, int delayMs) {
  if (_stateLock) return;
  _prevState = _state;
  _state = _nextState = state;
  _stateDelay = delayMs;
  _stateTime = _curTime;
}

void CastMember::ResetScript() {
  _state = _nextState = _prevState = 0;
  _stateDelay = 1;
}

void CastMember::DoScript() {
  if (!_cast || _stateDelay <= 0) return;
  if (static_cast<uint32_t>(_curTime - _stateTime) < static_cast<uint32_t>(_stateDelay)) return;
  _stateLock = false;
  _stateDelay = 0;
  _state = _nextState;
  _nextState = -1;
  DoState(_state);
}

// --- alpha ----------------------------------------------------------------------

void CastMember::SetAlpha(int alpha) {
  if (alpha < 0) return;
  _alpha = LimitAlpha(alpha);
  OnAlpha(alpha);
}

void CastMember::SetDropShadow(int x, int y, Color color, int alpha) {
  SetDirtyRect();  // the old area, shadow included
  _shadowX = x;
  _shadowY = y;
  _shadowColor = color;
  _shadowAlpha = alpha;
  if (!ScaleIsFullSize()) SetScale(_scaleX, _scaleY);
  Repaint();
}

bool CastMember::ShowDropShadow() {
  return (_shadowX != 0 || _shadowY != 0) && Application::DropShadowsAllowed();
}

// --- pausing and the frame step ------------------------------------------------

void CastMember::AdjustPauseTimes(uint32_t ms) {
  if (!_pauseable) return;
  if (_cueListener && _timeCueDelay > 0) _timeCueDelay += static_cast<int>(ms);
  if (_blinkDelay > 0) _blinkStateTime += ms;
  if (_cast && _stateDelay > 0) _stateTime += ms;
  if (_fadingIn || _fadingOut) _fadeStartTime += ms;
  if (_rotating) _rotateTime += ms;
  if (_scaling) _scaleStartTime += ms;
  if (_moving) _moveToStartTime += ms;
}

void CastMember::Animate(uint32_t frameTime) {
  _curTime = frameTime;
  _dirtyCollected = false;
  if (_moving) HandleMove();
  if (_cycling) HandleCycle();
  if (_timeCueDelay > 0 && _cueListener) DoTimeCue();
  if (_blinkDelay > 0) DoBlinkScript();
  if (_fadingIn || _fadingOut) DoAlpha();
  // A tooltip fading out is hidden once it is transparent.
  if (_tooltipFadingOut && _tooltip && _tooltip->GetAlpha() <= 0) {
    _tooltip->Hide();
    _tooltipFadingOut = false;
  }
  DoScript();
  HandleScaleAndRotate();
}

void CastMember::BroadcastToSiblings(CastMember* sender, const WString& text,
                                     const BroadcastArgs& args) {
  if (_cast) _cast->BroadcastToMembers(sender, text, args);
}

// --- easing, moves and velocity ---------------------------------------------------

namespace {

// Positions beyond this box end speed moves away from the target, timed
// moves (snapping to the target) and velocity moves.
constexpr float kBoxMin = -1000.0f;
constexpr float kBoxMax = 5000.0f;

bool OutsideBox(double x, double y) {
  return x < kBoxMin || x > kBoxMax || y < kBoxMin || y > kBoxMax;
}

// A position as an int: truncated toward zero and held inside the int
// range, so a far target from a data file converts without overflow (NaN
// reads as 0).
int PositionToInt(double v) {
  if (!(v == v)) return 0;
  if (v >= 2147483647.0) return 2147483647;
  if (v <= -2147483648.0) return -2147483647 - 1;
  return static_cast<int>(v);
}

double ClampToBoxEdge(double v) {
  return v < kBoxMin - 1.0f ? kBoxMin - 1.0f : (v > kBoxMax + 1.0f ? kBoxMax + 1.0f : v);
}

}  // namespace

double CastMember::GetTimeTransformValue(double t, TimeTransform kind, const double* table,
                                         double multiplier, int length) {
  return TimeTransformValue(t, kind, table, multiplier, length);
}

void CastMember::MoveTo(int x, int y, uint32_t ms, bool atSpeed, float speed) {
  _moveToStartX = GetX();
  _moveToStartY = GetY();
  _posX = static_cast<float>(_moveToStartX);
  _posY = static_cast<float>(_moveToStartY);
  _moveToX = x;
  _moveToY = y;
  _moveToStartTime = _curTime;
  _moveToDuration = ms;
  _moveTransform = TimeTransformLinear;
  _moveAtSpeed = atSpeed;
  _moveSpeed = atSpeed ? speed : 0.0f;
  _moveFrames = 0;
  _moveDone = false;
  _moving = true;
  StartMoving();
}

void CastMember::MoveTo(int x, int y, uint32_t ms, TimeTransform kind, float multiplier) {
  MoveTo(x, y, ms, false, 10.0f);
  _moveMultiplier = multiplier;
  _moveTransform = kind;
  _moveTableLength = 100;
  _moveTable = TimeTransformTable(kind, &_moveTableLength);
}

void CastMember::MoveTo(int x, int y, uint32_t ms, const double* table, float multiplier,
                        int length) {
  MoveTo(x, y, ms, TimeTransformCustom, multiplier);
  _moveTable = table;
  _moveTableLength = length;
}

double CastMember::GetMoveToPercentageDone() {
  if (_curTime < _moveToStartTime) {
    if (GetDebugFlag()) {
      DebugVar2(-1, u"ERROR: _curTime is < _moveToStartTime - THIS SHOULD NEVER HAPPEN");
      Debug::DebugFlush();
    }
    return 0.0;
  }
  if (_moveToDuration == 0) return 1.0;
  return static_cast<double>(_curTime - _moveToStartTime) / _moveToDuration;
}

void CastMember::MoveEnded() {
  if (_cueListener && _moveCue) {
    _moveCue = false;
    _cueListener->Cue(this, kCueMoveEnded, 0);
  }
}

void CastMember::ReachTarget() {
  _posX = static_cast<float>(_moveToX);
  _posY = static_cast<float>(_moveToY);
  _moveDone = true;
}

void CastMember::HandleMove() {
  if (_moveDone) {
    ++_moveFrames;
    _moving = false;
    MoveEnded();
    if (_receiver) _receiver->ReceiverMoveEnded(this);
    return;
  }
  if (HasVelocity()) {
    HandleSpriteVelocityMove();
    return;
  }
  if (_moveAtSpeed) {
    ++_moveFrames;
    const double dx = static_cast<double>(_posX) - _moveToX;
    const double dy = static_cast<double>(_posY) - _moveToY;
    const double distance = std::sqrt(dx * dx + dy * dy);
    // At the target already: the step reaches it (no division by a zero distance).
    double k = distance > 0.0 ? _moveSpeed / distance : 1.0;
    bool ends = false;
    if (k >= 1.0) {
      ends = true;
      k = 1.0;
    }
    if (_moveFrames > 10000) ends = true;
    if (std::fabs(dx) < 1.0 && std::fabs(dy) < 1.0) ends = true;
    if (!ends) {
      const double nx = _posX - dx * k;
      const double ny = _posY - dy * k;
      if (k < 0.0 && OutsideBox(nx, ny)) {
        ends = true;
      } else {
        _posX = static_cast<float>(nx);
        _posY = static_cast<float>(ny);
      }
    }
    if (ends) ReachTarget();
    Move(PositionToInt(_posX), PositionToInt(_posY), false);
    OnMove(PositionToInt(_posX), PositionToInt(_posY), true);
    return;
  }
  // The timed move.
  double f;
  if (_curTime < _moveToStartTime) {
    if (GetDebugFlag()) {
      DebugVar2(-1, u"ERROR: _curTime is < _moveToStartTime - THIS SHOULD NEVER HAPPEN");
      Debug::DebugFlush();
    }
    f = 0.0;
  } else if (_moveToDuration == 0) {
    f = 1.0;
  } else {
    f = static_cast<double>(_curTime - _moveToStartTime) / _moveToDuration;
  }
  ++_moveFrames;
  if (f >= 1.0 || _moveFrames > 50000) {
    ReachTarget();
  } else {
    const double v =
        GetTimeTransformValue(f, _moveTransform, _moveTable, _moveMultiplier, _moveTableLength);
    const double nx = _moveToStartX + (static_cast<double>(_moveToX) - _moveToStartX) * v;
    const double ny = _moveToStartY + (static_cast<double>(_moveToY) - _moveToStartY) * v;
    _posX = static_cast<float>(nx);
    _posY = static_cast<float>(ny);
    // Nothing moved: no box test, no move and no notice.
    if (_posX == static_cast<float>(GetX()) && _posY == static_cast<float>(GetY())) return;
    if (OutsideBox(_posX, _posY)) ReachTarget();
  }
  Move(PositionToInt(_posX), PositionToInt(_posY), false);
  OnMove(PositionToInt(_posX), PositionToInt(_posY), true);
}

void CastMember::SetVelocity(float vx, float vy, bool /*unused*/, int gravity, int friction) {
  _posX = static_cast<float>(GetX());
  _posY = static_cast<float>(GetY());
  _gravity = gravity == -1 ? _systemGravity : gravity;
  _friction = friction == -1 ? _systemGravity : friction;
  _velX = vx;
  _velY = vy;
  _velocityStartTime = _velocityStepTime = _curTime;
  _moving = true;
  _moveDone = false;
  if (vx > 0.0f) _friction = -_friction;  // friction opposes the horizontal motion
}

void CastMember::ResetVelocity() {
  _velX = _velY = 0.0f;
  _friction = 0;
  _moveDone = true;
  _moving = false;
}

// The products below are taken in 64 bits or floating point: gravity x t^2
// leaves 32 bits after about two seconds.
float CastMember::GetCurVelX() {
  if (_friction == 0 || _velX == 0.0f) return _velX;
  const int64_t elapsed = static_cast<int32_t>(_curTime - _velocityStartTime);
  return _velX + static_cast<float>(static_cast<int64_t>(_friction) * elapsed / 1000);
}

float CastMember::GetCurVelY() {
  const int64_t elapsed = static_cast<int32_t>(_curTime - _velocityStartTime);
  return _velY + static_cast<float>(static_cast<int64_t>(_gravity) * elapsed / 1000);
}

float CastMember::GetVelocitySquared() {
  const float x = GetCurVelX();
  const float y = GetCurVelY();
  return x * x + y * y;
}

FrPoint CastMember::PredictNextLocation() {
  return FrPoint(PositionToInt(_posX + 0.5), PositionToInt(_posY + 0.5));
}

void CastMember::HandleSpriteVelocityMove() {
  if (_cast && _cast->IsVelocityPaused()) return;
  const uint32_t gap = _curTime - _velocityStepTime;
  if (gap > 100) _velocityStartTime += gap - 50;  // a long gap counts as 50 ms
  _velocityStepTime = _curTime;
  const double t = static_cast<int32_t>(_curTime - _velocityStartTime);
  const double x1 = std::trunc(_posX + _velX * t / 1000.0);
  const double y1 = std::trunc(_posY + _velY * t / 1000.0);
  const double y = std::trunc(y1 + static_cast<double>(_gravity) * t * t / 2000000.0);
  double x = x1;
  bool stopReached = false;
  if (_friction != 0) {
    const double ts = std::trunc(-1000.0 * _velX / _friction);
    const double tf = t < ts ? t : ts;
    stopReached = tf == ts;
    x = std::trunc(x1 + static_cast<double>(_friction) * tf * tf / 2000000.0);
  }
  // Far positions are held just outside the box so that they fit an int.
  _velTargetX = static_cast<int>(ClampToBoxEdge(x));
  _velTargetY = static_cast<int>(ClampToBoxEdge(y));
  if (CanMove(_velTargetX, _velTargetY)) {
    if (!OutsideBox(x, y)) {
      Move(_velTargetX, _velTargetY, false);
      OnMove(_velTargetX, _velTargetY, true);
    } else {
      _moveDone = true;  // the next step ends the move where it is
    }
  }
  // Friction has brought the horizontal speed down: drift on without it. A
  // move that has just left the box stays ended.
  if (_friction != 0 && !_moveDone &&
      (stopReached || std::fabs(std::trunc(GetCurVelX())) < 100.0f)) {
    SetVelocity(std::trunc(GetCurVelX()), GetCurVelY(), false, -1, 0);
  }
}

// --- fades -------------------------------------------------------------------------

void CastMember::FadeIn(int alpha, uint32_t ms, CueListener* listener) {
  if (_visible) {
    _fadeFrom = _alpha;
    _fadeStartTime = _curTime;
    _fadeDuration = ms < 1 ? 1 : ms;
    _fadeTo = LimitAlpha(alpha);
    _fadeListener = listener;
    _fadingIn = true;
    _fadingOut = false;
  }
  _hideAfterFade = false;
}

void CastMember::FadeHide(uint32_t ms, CueListener* listener) {
  if (!_visible) return;
  FadeIn(0, ms, listener);
  _hideAfterFade = true;
  _fadingOut = true;
  _fadingIn = false;
}

void CastMember::FadeOut(int alpha, uint32_t ms, CueListener* listener) {
  if (!_visible) return;
  _fadeFrom = _alpha;
  _fadeStartTime = _curTime;
  _fadeDuration = ms < 1 ? 1 : ms;
  _fadeTo = LimitAlpha(alpha);
  _fadeListener = listener;
  _fadingOut = true;
  _fadingIn = false;
}

void CastMember::FadeShow(int alpha, uint32_t ms, CueListener* listener) {
  if (!_visible) {
    SetAlpha(0);
    Show();
  }
  FadeIn(alpha, ms, listener);
}

void CastMember::DoAlpha() {
  const uint32_t e =
      _curTime >= _fadeStartTime ? _curTime - _fadeStartTime : _fadeStartTime - _curTime;
  float f = static_cast<float>(e) / static_cast<float>(_fadeDuration < 1 ? 1 : _fadeDuration);
  if (f > 1.0f) f = 1.0f;
  const int span = std::abs(_fadeFrom - _fadeTo);
  const int step = static_cast<int>(f * static_cast<float>(span));
  const int alpha = LimitAlpha(_fadingIn ? _fadeFrom + step : _fadeFrom - step);
  if (alpha != _alpha) SetAlpha(alpha);
  if (_alpha != _fadeTo) return;
  _fadingIn = _fadingOut = false;
  if (_hideAfterFade) {
    _hideAfterFade = false;
    Hide();
  }
  if (_fadeListener) _fadeListener->Cue(this, kCueFadeEnded, 0);
}

// --- blinking and the time cue -----------------------------------------------------

void CastMember::Blink(int times) {
  _blinkTimes = times;
  ChangeBlinkState(1);
}

void CastMember::Blink(int times, int showMs) {
  _blinkShowTime = showMs;
  Blink(times);
}

void CastMember::StopBlinking() { _blinkTimes = _blinkCount = 0; }

void CastMember::StopBlinking(int state) {
  StopBlinking();
  ChangeBlinkState(state);
}

void CastMember::ChangeBlinkState(int state, int delayMs) {
  _blinkState = _blinkNextState = state;
  _blinkDelay = delayMs;
  _blinkStateTime = _curTime;
}

void CastMember::DoBlinkScript() {
  if (_blinkDelay <= 0) return;
  if (static_cast<uint32_t>(_curTime - _blinkStateTime) < static_cast<uint32_t>(_blinkDelay)) {
    return;
  }
  _blinkState = _blinkNextState;
  _blinkNextState = -1;
  _blinkDelay = 0;
  DoBlinkState(_blinkState);
}

void CastMember::DoBlinkState(int state) {
  switch (state) {
    case 1:
      _blinkCount = 0;
      ChangeBlinkState(2, 1);
      break;
    case 2:
      Hide();
      ChangeBlinkState(3, _blinkHideTime);
      break;
    case 3:
      Show();
      ++_blinkCount;
      if (_blinkCount < _blinkTimes) {
        ChangeBlinkState(2, _blinkShowTime);
        break;
      }
      if (_hideAfterBlink) Hide();
      if (_cueListener && _blinkCue) {
        _blinkCue = false;
        _cueListener->Cue(this, kCueBlinkEnded, 0);
      }
      ChangeBlinkState(0, 1);
      break;
    default:
      break;
  }
}

void CastMember::SetTimeCue(int ms) {
  _timeCueStart = _curTime;
  _timeCueDelay = ms;
  _timeCueData = 0;
}

void CastMember::SetTimeCue(int ms, int data) {
  SetTimeCue(ms);
  _timeCueData = data;
}

void CastMember::DoTimeCue() {
  if (!_cueListener || _timeCueDelay <= 0) return;
  if (static_cast<uint32_t>(_curTime - _timeCueStart) < static_cast<uint32_t>(_timeCueDelay)) {
    return;
  }
  _timeCueDelay = 0;
  _cueListener->Cue(this, kCueTimeCue, _timeCueData);
}

void CastMember::CancelAllCues() {
  _moveCue = _blinkCue = false;
  _timeCueDelay = 0;
}

// --- scale and rotation -------------------------------------------------------------

namespace {

float LimitScale(float s) { return s < 0.1f ? 0.1f : (s > 10.0f ? 10.0f : s); }

// Elapsed fraction of a timed effect, at most 1 (1 for a duration of 0 or less).
double Fraction(uint32_t now, uint32_t start, int duration) {
  if (duration <= 0) return 1.0;
  const double f = static_cast<double>(static_cast<int32_t>(now - start)) / duration;
  return f < 0.0 ? 0.0 : (f > 1.0 ? 1.0 : f);
}

}  // namespace

void CastMember::SetScale(float sx, float sy) {
  _scaledSurfaceStale = false;
  SetDirtyRect();  // the old area
  _scaleX = LimitScale(sx);
  _scaleY = sy == 0.0f ? _scaleX : LimitScale(sy);
  if (_scaledSurface) {
    SDL_FreeSurface(_scaledSurface);
    _scaledSurface = nullptr;
    RefactorDropShadow();
  }
  if (!ScaleIsFullSize()) {
    _scaledSurface = CreateScaledSurface(_rotation, _scaleX, _scaleY, _smoothing);
  }
  _scaledRect.SetDim(GetScaledWidth(), GetScaledHeight());
  if (ShowDropShadow()) RefactorDropShadow();
  Repaint();
  OnScale();
}

void CastMember::ScaleTo(float s, int ms, CueListener* listener, float sy) {
  _scaleTransform = TimeTransformLinear;
  _scaleToX = s;
  _scaleToY = sy == 0.0f ? s : sy;
  _scaleDuration = ms;
  _scaleFromX = _scaleX;
  _scaleFromY = _scaleY;
  _scaleListener = listener;
  _scaleStartTime = _curTime;
  _scaling = true;
  Repaint();
}

void CastMember::ScaleTo(float s, int ms, CueListener* listener, TimeTransform kind,
                         float multiplier, float sy) {
  ScaleTo(s, ms, listener, sy);
  _scaleMultiplier = multiplier;
  _scaleTransform = kind;
  _scaleTableLength = 100;
  _scaleTable = TimeTransformTable(kind, &_scaleTableLength);
}

void CastMember::ScaleTo(float s, int ms, CueListener* listener, const double* table,
                         float multiplier, int length, float sy) {
  ScaleTo(s, ms, listener, TimeTransformCustom, multiplier, sy);
  _scaleTable = table;
  _scaleTableLength = length;
}

void CastMember::RotateTo(float angle, int ms, CueListener* listener) {
  _rotateTransform = TimeTransformLinear;
  _rotateContinuous = false;
  _rotating = true;
  _rotateTo = -angle;
  _rotateStep = _rotation > _rotateTo ? -1.0f : 1.0f;
  _rotateFrom = _rotation;
  _rotateDuration = ms;
  _rotateListener = listener;
  _rotateTime = _curTime;
  Repaint();
}

void CastMember::RotateTo(float angle, int ms, CueListener* listener, TimeTransform kind,
                          float multiplier) {
  RotateTo(angle, ms, listener);
  _rotateMultiplier = multiplier;
  _rotateTransform = kind;
  _rotateTableLength = 100;
  _rotateTable = TimeTransformTable(kind, &_rotateTableLength);
}

void CastMember::RotateTo(float angle, int ms, CueListener* listener, const double* table,
                          float multiplier, int length) {
  RotateTo(angle, ms, listener, TimeTransformCustom, multiplier);
  _rotateTable = table;
  _rotateTableLength = length;
}

void CastMember::Rotate(float step, int ms) {
  _rotateStep = step < -360.0f ? -360.0f : (step > 360.0f ? 360.0f : step);
  _rotating = true;
  _rotateContinuous = true;
  _rotateDuration = ms;
  _rotateTime = _curTime;
  Repaint();
}

void CastMember::StopRotating(bool atZero) {
  _stopRotatingAtZero = atZero;
  if (!atZero) _rotating = false;
}

void CastMember::SetRotation(float angle) {
  _rotation = angle;
  SetScale(_scaleX, _scaleY);
}

void CastMember::HandleScaleAndRotate() {
  if (!_visible) return;
  bool angleChanged = false;
  bool scaled = false;
  if (_rotating) {
    Repaint();
    if (_rotateContinuous) {
      const uint32_t wait = static_cast<uint32_t>(_rotateDuration < 0 ? 0 : _rotateDuration);
      if (_curTime - _rotateTime >= wait) {
        _rotateTime = _curTime;
        float angle = _rotation + _rotateStep;
        if (angle < 0.0f) angle += 360.0f;
        if (angle > 360.0f) angle -= 360.0f;
        if (_stopRotatingAtZero && angle <= std::fabs(_rotateStep)) {
          angle = 0.0f;
          _rotating = false;
          _stopRotatingAtZero = false;
        }
        _rotation = angle;
        angleChanged = true;
      }
    } else {
      const double f = Fraction(_curTime, _rotateTime, _rotateDuration);
      const double v = GetTimeTransformValue(f, _rotateTransform, _rotateTable,
                                             _rotateMultiplier, _rotateTableLength);
      float angle = static_cast<float>(_rotateFrom + v * (_rotateTo - _rotateFrom));
      if (f >= 1.0) angle = _rotateTo;
      if (angle != _rotation) angleChanged = true;
      _rotation = angle;
      if (f >= 1.0) {
        _rotating = false;
        if (_rotateListener) _rotateListener->Cue(this, kCueRotateEnded, 0);
      }
    }
  }
  if (_scaling) {
    const double f = Fraction(_curTime, _scaleStartTime, _scaleDuration);
    const double v = GetTimeTransformValue(f, _scaleTransform, _scaleTable, _scaleMultiplier,
                                           _scaleTableLength);
    const float nx = static_cast<float>(_scaleFromX + v * (_scaleToX - _scaleFromX));
    const float ny = static_cast<float>(_scaleFromY + v * (_scaleToY - _scaleFromY));
    if (nx != _scaleX || ny != _scaleY) {
      SetScale(nx, ny);
      scaled = true;
    }
    if (f >= 1.0) {
      if (!scaled) {
        SetScale(_scaleToX, _scaleToY);
        scaled = true;
      }
      _scaling = false;
      if (_scaleListener) _scaleListener->Cue(this, kCueScaleEnded, 0);
    }
  }
  if (!scaled && (angleChanged || (_scaledSurfaceStale && _scaledSurface))) {
    SetScale(_scaleX, _scaleY);
  }
}
