// The base of everything a cast draws: geometry, visibility, priority, state and cast membership.
#include "framework/cast/CastMember.h"

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <cstdlib>

#include "framework/cast/Cast.h"
#include "framework/cast/CastManager.h"
#include "framework/cast/Listeners.h"
#include "framework/core/Application.h"
#include "framework/core/ConfigFile.h"
#include "framework/media/Canvas.h"

// Keeps a member's place, look and timers, and turns changes of them into repaint requests to its
// cast. A frame enters through Animate, which stores the frame time in _curTime and then steps
// motion, cues, blinking, fades, the state script and scaling, in that order. Anything that alters
// the covered area reports it through SetDirtyRect, which needs the member to be visible and in a
// cast. Painting comes back through UpdateIfNeeded, Update and the Paint hook. The script, blink
// and time cue each hold a start time and a delay, and a delay of 0 means nothing is pending.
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
  // Init must come before SetCast because it nulls _cast: run later, it would forget the cast just
  // joined. It leaves priority and position alone, so the values from the initializer list
  // survive. Virtual calls made from here reach this class's versions, not those of a derived
  // class.
  Init();
  SetCast(cast);
}

CastMember::~CastMember() {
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
  // The system gravity is copied, so a later SetSystemGravity does not alter the value stored in
  // an existing member.
  _gravity = _systemGravity;
  _friction = 0;
  _skewTowardTop = true;
  _skew = 0;
  _allowNegativePriority = false;
  _move.active = _cycling = _dragging = _tracking = false;
  _receiver = nullptr;
  _move.multiplier = _scale.multiplier = _rotate.multiplier = 1.0;
  _moveCue = _blinkCue = false;
  _blinkDelay = 0;
  _blinkTimes = 1;
  _hideAfterBlink = false;
  _blinkShowTime = _blinkHideTime = 100;
  _stateLock = false;
  _cueListener = nullptr;
  _timeCueDelay = 0;
  _timeCueData = 0;
  _fade.listener = nullptr;
  _alpha = 255;
  _fade.duration = 0;
  _hideAfterFade = _fade.active = false;
  _transparentBackground = false;
  _shadowX = _shadowY = 0;
  _shadowColor = Color(0, 0, 0, 255);
  _shadowAlpha = 128;
  _tooltip = nullptr;
  _tooltipFadingOut = false;
  _canScale = false;
  _rotation = 0.0f;
  _scale.active = _rotate.active = _spinning = false;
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

CastManager* CastMember::GetDefaultAnimationManager() {
  Cast* cast = GetDefaultCast();
  return cast ? cast->GetAnimationManager() : nullptr;
}

void CastMember::SetCast(Cast* cast) {
  // The old cast is left while _cast still points to it. The second argument is true when the
  // member only changes casts and false when it leaves for good.
  if (_cast) _cast->Remove(this, cast != nullptr);
  _cast = cast;
  if (!cast) return;
  _animationManager = cast->GetAnimationManager();
  // Takes the new manager's time at once, so that a timer started before the first Animate counts
  // from now and not from a stale or zero time.
  if (_animationManager) _curTime = _animationManager->GetCurTime();
  cast->Add(this);
  Show();
  // Show refuses a member without a size, so the flag is set here as well. A member joining at 0 x
  // 0 then has its area reported as soon as SetDimensions gives it one.
  _visible = true;
}

// The deletion flag is read again after the listener has run, so a listener may still change it
// through DeleteOnRemovedFromCast. For the same reason the listener must not delete the member
// itself.
void CastMember::RemovedFromCast() {
  if (_removeListener) {
    // A C++ exception the listener throws ends here, and the listener is
    // forgotten; the member's own removal goes on.
    try {
      _removeListener->Remove(this, _deleteOnRemovedFromCast);
    } catch (...) {
      if (GetDebugFlag()) {
        DebugVar2(LogAlways,
                  u"RemovedFromCast: the remove listener 0x%x of member 0x%x threw a C++ exception "
                  u"and is forgotten",
                  reinterpret_cast<uintptr_t>(_removeListener), reinterpret_cast<uintptr_t>(this));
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
    // Set before Repaint, which ignores a hidden member. Hide uses the opposite order for the same
    // reason.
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
  _cast->AddDirtyRect(GetTotalScreenRect(), false);
}

Fr::Rectangle& CastMember::GetDirtyRect() {
  if (_dirty) return GetTotalScreenRect();
  // Cleared on each call because callers get a writable reference and may have changed the
  // rectangle since.
  _emptyRect.Set(0, 0, 0, 0);
  return _emptyRect;
}

// A forced update skips the dirty and clip tests, but Update still paints only a visible member.
// Painting does not clear _dirty; that is left to ResetDirty.
bool CastMember::UpdateIfNeeded(Canvas* canvas, Fr::Rectangle* clip, bool force) {
  if (force) {
    Update(canvas, clip);
    return false;
  }
  if (_dirty && clip && GetTotalScreenRect().QuickIntersects(*clip)) {
    Update(canvas, clip);
    return false;
  }
  // Where off-screen areas are kept, the member must stay dirty even off screen. Otherwise an
  // off-screen member drops its flag below and is reported as skipped.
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
    // No host means the main manager has been reached, so nothing further up can enable off-screen
    // areas.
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
  _transparentColor = std::make_unique<Color>(color);
}

// --- geometry --------------------------------------------------------------------

Fr::Rectangle& CastMember::GetFromRect() {
  _fromRect.Set(0, 0, _rect.GetW(), _rect.GetH());
  return _fromRect;
}

// Returns _rect itself, not a copy, when there is no scale or rotation or the member kind cannot
// scale, so writing through the result would move the member. A kind that sets _canScale must
// override the GetScaled getters, since the base ones return 0.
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
  // Asked for every member in every frame: no copy, and without a shadow the
  // area is the scaled rectangle itself (whose fields are already in range).
  const Fr::Rectangle& r = GetScaledRect();
  if (_shadowX == 0 && _shadowY == 0) {
    _totalScreenRect.x = r.x;
    _totalScreenRect.y = r.y;
    _totalScreenRect.w = r.w;
    _totalScreenRect.h = r.h;
    return;
  }
  const int sx = static_cast<int>(_scaleX * static_cast<float>(_shadowX));
  const int sy = static_cast<int>(_scaleY * static_cast<float>(_shadowY));
  // A negative offset moves the left or top edge out, while a positive one only widens the area.
  // With scale 2, a shadow offset of -5 and a scaled rectangle at x 100, 40 wide, sx is -10 and
  // the area starts at 90 and is 50 wide.
  const int x = _shadowX < 0 ? r.GetX() + sx : r.GetX();
  const int y = _shadowY < 0 ? r.GetY() + sy : r.GetY();
  _totalScreenRect.Set(x, y, r.GetW() + std::abs(sx), r.GetH() + std::abs(sy));
}

Fr::Rectangle& CastMember::GetTotalScreenRect() {
  SetTotalScreenRect();
  return _totalScreenRect;
}

// Fills in only what the base knows; pictures, frame and mirroring keep their defaults.
CastMember::Look CastMember::GetLook() {
  Look look;
  look.area = GetTotalScreenRect();
  look.alpha = _alpha;
  look.showsShadow = ShowDropShadow();
  return look;
}

// Marks the area before and after the change, so the place left behind is repainted too. The
// dragging listener is told even when notify is false.
void CastMember::Move(int x, int y, bool notify) {
  SetDirtyRect();
  _rect.SetPoint(x, y);
  Repaint();
  if (notify) OnMove(x, y, false);
  if (_draggingListener && _cast && _cast->GetDragMember()) _draggingListener->OnDrag(this);
}

void CastMember::MoveRel(int dx, int dy) { Move(GetX() + dx, GetY() + dy, true); }

// Centres the unscaled size with integer division: a member 41 wide centred at x 100 gets its left
// edge at 80.
void CastMember::CenterAt(int x, int y, bool notify) {
  Move(x - _rect.GetW() / 2, y - _rect.GetH() / 2, notify);
}

// Both the old and the new area are marked; with the new one alone, a shrinking member would leave
// its former edge on the screen.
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
  // Half the difference between full and scaled size, which is how far a centred scaled picture
  // lies inside _rect. It is negative when the member is enlarged.
  const int d = (w - r.GetW()) / 2;
  const int e = (h - r.GetH()) / 2;
  const int oldX = _rect.GetX();
  const int oldY = _rect.GetY();
  bool corrected = false;
  auto setX = [&](int x) {
    _rect.SetX(x);
    // The remembered position follows the correction, so a later return to it does not take the
    // member off the screen again.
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
  // With a width of 100 scaled to 50, d is 25; on a canvas 800 wide x becomes 725, and the picture
  // spans 750 to 800. The tests use the rectangle taken at the start, so a member wider than the
  // canvas fails both and ends aligned to the right edge.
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
  // The larger of the two axis distances, not the diagonal: 12 across and 30 down gives 30.
  return dx > dy ? dx : dy;
}

void CastMember::SetHotRect(int x, int y, int w, int h) {
  _hotRect = std::make_unique<Fr::Rectangle>(x, y, w, h);
}

void CastMember::ClearHotRect() { _hotRect.reset(); }

bool CastMember::OnPixel(int x, int y) {
  if (!_hotRect) return true;
  // 16-bit arithmetic, as the rectangle fields are.
  const int16_t dx = static_cast<int16_t>(x - _rect.GetX() - _hotRect->GetX());
  const int16_t dy = static_cast<int16_t>(y - _rect.GetY() - _hotRect->GetY());
  // The far edges are excluded: with the member at x 100 and a hot rectangle at 10, 20 wide, x
  // from 110 to 129 hits.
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
  // Rows are counted from the wide edge, so row 0 has the full width whichever way the member
  // narrows.
  const int row = _skewTowardTop ? (top + height - 1 - y) : (y - top);
  // For width 100, height 11 and skew 50, row 5 is 75 wide and row 10 is 50 wide, each centred by
  // rowLeft. At skew 100 the last row has width 0 and takes no point.
  const int rowWidth = static_cast<int>(
      width - static_cast<double>(_skew) / (height - 1) * row * width / 100.0);
  const int rowLeft = left + (width - rowWidth) / 2;
  return x >= rowLeft && x < rowLeft + rowWidth;
}

void CastMember::SetSkew(double percent, bool towardTop) {
  // Written as a negated range test so that NaN, which fails every comparison, is refused too.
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
    // Taking the member out and adding it again lets the cast place it by its new priority. The
    // local pointer keeps the cast for Add whatever happens to _cast during Remove.
    cast->Remove(this, true);
    cast->Add(this);
  }
}

// --- state machine ---------------------------------------------------------------

void CastMember::ChangeState(int state, int delayMs) {
  // A locked member drops requests silently, which protects the one already pending; DoScript
  // lifts the lock when that one runs.
  if (_stateLock) return;
  _prevState = _state;
  _state = _nextState = state;
  // A delay of 0 or less records the state but leaves DoState uncalled, because DoScript takes it
  // as nothing pending.
  _stateDelay = delayMs;
  _stateTime = _curTime;
}

// Leaves _stateTime alone, so the 1 ms wait counts from the previous request and has usually
// passed by the next frame.
void CastMember::ResetScript() {
  _state = _nextState = _prevState = 0;
  _stateDelay = 1;
}

void CastMember::DoScript() {
  if (!_cast || _stateDelay <= 0) return;
  // Unsigned subtraction stays right when the millisecond clock wraps: a start of 4294967290 and a
  // current time of 10 give 16 ms.
  if (static_cast<uint32_t>(_curTime - _stateTime) < static_cast<uint32_t>(_stateDelay)) return;
  _stateLock = false;
  // The request is cleared before DoState runs, so that a ChangeState made inside it stands;
  // clearing afterwards would wipe out the follow-up state.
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
  // Scaled by the highest factor, 10, the limit of 3000 becomes 30000, which still fits a 16-bit
  // field.
  _shadowX = std::clamp(x, -kMaxShadowDistance, kMaxShadowDistance);
  _shadowY = std::clamp(y, -kMaxShadowDistance, kMaxShadowDistance);
  _shadowColor = color;
  _shadowAlpha = alpha;
  // A scaled picture has to be rebuilt for the new shadow; at full size there is none.
  if (!ScaleIsFullSize()) SetScale(_scaleX, _scaleY);
  Repaint();
}

bool CastMember::ShowDropShadow() {
  return (_shadowX != 0 || _shadowY != 0) && Application::DropShadowsAllowed();
}

// --- pausing and the frame step ------------------------------------------------

void CastMember::AdjustPauseTimes(uint32_t ms) {
  if (!_pauseable) return;
  // The cue is put off by lengthening its delay instead of moving its start: a 500 ms cue paused
  // for 2000 ms falls due 2500 ms after its old start.
  if (_cueListener && _timeCueDelay > 0) _timeCueDelay += static_cast<int>(ms);
  if (_blinkDelay > 0) _blinkStateTime += ms;
  if (_cast && _stateDelay > 0) _stateTime += ms;
  _fade.Shift(ms);
  _rotate.Shift(ms);
  if (_spinning) _spinTime += ms;
  _scale.Shift(ms);
  _move.Shift(ms);
}

uint32_t CastMember::StepTime(uint32_t now) const {
  if (_timeSteps <= 0) return now;
  // Rounds down to a grid counted from time 0, so members with the same rate step together
  // whenever they started. At 30 steps a second, time 1050 gives step 31 and returns 1033. The
  // product is 64-bit because time multiplied by rate can exceed 32 bits.
  const uint64_t steps = static_cast<uint64_t>(now) * static_cast<uint64_t>(_timeSteps) / 1000u;
  return static_cast<uint32_t>(steps * 1000u / static_cast<uint64_t>(_timeSteps));
}

void CastMember::Animate(uint32_t frameTime) {
  // Must come first, since the handlers below measure their delays against it. Each flag is tested
  // only when its turn comes, so a fade started by the move handler already takes a step in this
  // frame.
  _curTime = frameTime;
  _dirtyCollected = false;
  if (_move.active) HandleMove();
  if (_cycling) HandleCycle();
  if (_timeCueDelay > 0 && _cueListener) DoTimeCue();
  if (_blinkDelay > 0) DoBlinkScript();
  if (_fade.active) DoAlpha();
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

// --- blinking and the time cue -----------------------------------------------------

void CastMember::Blink(int times) {
  _blinkTimes = times;
  ChangeBlinkState(BlinkStateStart);
}

void CastMember::Blink(int times, int showMs) {
  _blinkShowTime = showMs;
  Blink(times);
}

// With both counters at 0, the next shown phase counts 1, finds it not below 0 and ends the
// blinking, so the member is not left in the hidden phase.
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
  // Cleared before the state runs, because DoBlinkState sets the delay of the next phase.
  _blinkDelay = 0;
  DoBlinkState(_blinkState);
}

// Blink(2) with both times at 100 hides the member, shows it 100 ms later with count 1, hides it
// after another 100 ms, shows it again with count 2 and ends.
void CastMember::DoBlinkState(int state) {
  switch (state) {
    case BlinkStateStart:
      _blinkCount = 0;
      ChangeBlinkState(BlinkStateOff, 1);
      break;
    case BlinkStateOff:
      Hide();
      ChangeBlinkState(BlinkStateOn, _blinkHideTime);
      break;
    case BlinkStateOn:
      Show();
      ++_blinkCount;
      if (_blinkCount < _blinkTimes) {
        ChangeBlinkState(BlinkStateOff, _blinkShowTime);
        break;
      }
      if (_hideAfterBlink) Hide();
      if (_cueListener && _blinkCue) {
        // Cleared before the call, so the listener can ask for another blink cue from inside Cue.
        _blinkCue = false;
        _cueListener->Cue(this, kCueBlinkEnded, 0);
      }
      // Idle has no case of its own: its step leaves the delay at 0, and Animate stops calling the
      // blink script.
      ChangeBlinkState(BlinkStateIdle, 1);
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
  // Called first because it resets the data to 0. There is one time cue per member, so a new one
  // replaces a pending one.
  SetTimeCue(ms);
  _timeCueData = data;
}

void CastMember::DoTimeCue() {
  if (!_cueListener || _timeCueDelay <= 0) return;
  if (static_cast<uint32_t>(_curTime - _timeCueStart) < static_cast<uint32_t>(_timeCueDelay)) {
    return;
  }
  // Cleared before the call, so a listener can set its next time cue from inside Cue.
  _timeCueDelay = 0;
  _cueListener->Cue(this, kCueTimeCue, _timeCueData);
}

// Only the notices are dropped; a running move or blink goes on, and the fade, scale and rotation
// listeners are not touched.
void CastMember::CancelAllCues() {
  _moveCue = _blinkCue = false;
  _timeCueDelay = 0;
}
