// The timed changes of a cast member: moves at a speed or over a time, velocity moves, fades, scaling and rotation.
#include "framework/cast/CastMember.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "framework/cast/Cast.h"
#include "framework/cast/Listeners.h"

// --- easing, moves and velocity ---------------------------------------------------

namespace {

// Positions beyond this box end speed moves away from the target, timed
// moves (snapping to the target) and velocity moves.
constexpr float kBoxMin = -1000.0f;
constexpr float kBoxMax = 5000.0f;

// The tests are strict, so a position exactly on an edge still counts as inside. A NaN fails all
// four comparisons and also counts as inside.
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

// Holds a value one unit beyond the edge, not on it, so that the result still tests as outside:
// 9000 becomes 5001 and -4000 becomes -1001, while 300 passes unchanged.
double ClampToBoxEdge(double v) {
  return v < kBoxMin - 1.0f ? kBoxMin - 1.0f : (v > kBoxMax + 1.0f ? kBoxMax + 1.0f : v);
}

}  // namespace

double CastMember::GetTimeTransformValue(double t, TimeTransform kind, const double* table,
                                         double multiplier, int length) {
  return TimeTransformValue(t, kind, table, multiplier, length);
}

// Sets up a move that HandleMove then carries out step by step. The start is the member's present
// integer position, so any fraction left in _posX and _posY by an earlier move is dropped.
void CastMember::MoveTo(int x, int y, uint32_t ms, bool atSpeed, float speed) {
  _posX = static_cast<float>(GetX());
  _posY = static_cast<float>(GetY());
  _move.Begin(_posX, _posY, static_cast<float>(x), static_cast<float>(y), _curTime, ms,
              nullptr);
  _moveAtSpeed = atSpeed;
  _moveSpeed = atSpeed ? speed : 0.0f;
  _moveFrames = 0;
  _moveDone = false;
  StartMoving();
}

void CastMember::MoveTo(int x, int y, uint32_t ms, TimeTransform kind, float multiplier) {
  // The speed passed here has no effect: with atSpeed false the called overload stores 0.
  MoveTo(x, y, ms, false, 10.0f);
  _move.Ease(kind, multiplier);
}

void CastMember::MoveTo(int x, int y, uint32_t ms, const double* table, float multiplier,
                        int length) {
  MoveTo(x, y, ms, false, 10.0f);
  _move.Ease(table, multiplier, length);
}

// Returns a fraction, not a percentage, and does not cap it: with a start of 1000 and a duration
// of 500, time 1250 gives 0.5 and time 1600 gives 1.2. A duration of zero or less counts as
// finished.
double CastMember::GetMoveToPercentageDone() {
  if (_curTime < _move.start) {
    if (GetDebugFlag()) {
      DebugVar2(LogError,
                u"%s: the time %u lies before the move's start %u; the move is taken as just begun",
                GetName(), _curTime, _move.start);
      Debug::DebugFlush();
    }
    return 0.0;
  }
  if (_move.duration <= 0) return 1.0;
  return static_cast<double>(_curTime - _move.start) / static_cast<double>(_move.duration);
}

// The flag is cleared before the call, so one arming gives one cue, and a listener that arms it
// again during the call does not have that undone.
void CastMember::MoveEnded() {
  if (_cueListener && _moveCue) {
    _moveCue = false;
    _cueListener->Cue(this, kCueMoveEnded, 0);
  }
}

// Sets the stored position and the done flag only. The caller must still pass the position to Move
// and OnMove, and HandleMove reports the end on its next call.
void CastMember::ReachTarget() {
  _posX = _move.toX;
  _posY = _move.toY;
  _moveDone = true;
}

// Finishes a target move in one call, with the end notices that HandleMove would otherwise send a
// step later. A velocity move has no target to jump to and is left alone.
void CastMember::EndMoveNow() {
  if (!_move.active || HasVelocity()) return;
  ReachTarget();
  Move(PositionToInt(_posX), PositionToInt(_posY), false);
  OnMove(PositionToInt(_posX), PositionToInt(_posY), true);
  // Cleared before the notices, so that a move begun inside one of them is not switched off on
  // return.
  _move.active = false;
  MoveEnded();
  if (_receiver) _receiver->ReceiverMoveEnded(this);
}

void CastMember::HandleMove() {
  // The step that reaches the target sets _moveDone; this branch runs on the following call. The
  // arrival is therefore moved and announced through OnMove first, and the end is reported one
  // step later.
  if (_moveDone) {
    ++_moveFrames;
    _move.active = false;
    MoveEnded();
    if (_receiver) _receiver->ReceiverMoveEnded(this);
    return;
  }
  if (HasVelocity()) {
    HandleSpriteVelocityMove();
    return;
  }
  // The speed is a distance per call and does not depend on the elapsed time. From (0, 0) to (30,
  // 40) at speed 10 the distance is 50, k is 0.2 and the step leads to (6, 8).
  if (_moveAtSpeed) {
    ++_moveFrames;
    const double dx = static_cast<double>(_posX) - _move.toX;
    const double dy = static_cast<double>(_posY) - _move.toY;
    const double distance = std::sqrt(dx * dx + dy * dy);
    // At the target already: the step reaches it (no division by a zero distance).
    double k = distance > 0.0 ? _moveSpeed / distance : 1.0;
    bool ends = false;
    if (k >= 1.0) {
      ends = true;
      k = 1.0;
    }
    // A bound on the number of steps: a speed of 0 gives k = 0 and would otherwise never arrive.
    // Step 10001 jumps to the target.
    if (_moveFrames > 10000) ends = true;
    if (std::fabs(dx) < 1.0 && std::fabs(dy) < 1.0) ends = true;
    if (!ends) {
      const double nx = _posX - dx * k;
      const double ny = _posY - dy * k;
      // A negative speed makes k negative and leads away from the target, so the distance grows
      // and cannot end the move; leaving the box does.
      if (k < 0.0 && OutsideBox(nx, ny)) {
        ends = true;
      } else {
        // The fraction is kept here although Move gets whole numbers. At 0.25 a step, a position
        // rebuilt from the truncated integer would stand still.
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
  if (_curTime < _move.start && GetDebugFlag()) {
    DebugVar2(LogError,
              u"%s: the time %u lies before the move's start %u; the move is taken as just begun",
              GetName(), _curTime, _move.start);
    Debug::DebugFlush();
  }
  const double f = _move.Progress(_curTime);
  ++_moveFrames;
  // At full progress the target is taken as it is, whatever value the easing would give there. The
  // step limit ends the move even if the time does not get that far.
  if (f >= 1.0 || _moveFrames > 50000) {
    ReachTarget();
  } else {
    const double v = _move.Eased(f);
    _posX = static_cast<float>(_move.X(v));
    _posY = static_cast<float>(_move.Y(v));
    // Nothing moved: no box test, no move and no notice.
    if (_posX == static_cast<float>(GetX()) && _posY == static_cast<float>(GetY())) return;
    // An easing can carry the position past the target, and so out of the box, before the time is
    // up; the move then finishes at the target.
    if (OutsideBox(_posX, _posY)) ReachTarget();
  }
  Move(PositionToInt(_posX), PositionToInt(_posY), false);
  OnMove(PositionToInt(_posX), PositionToInt(_posY), true);
}

// Starts a velocity move from the present integer position. Later steps compute from this position
// and start time, so both must be set together with the velocity. For gravity, -1 selects
// _systemGravity.
void CastMember::SetVelocity(float vx, float vy, bool /*unused*/, int gravity, int friction) {
  _posX = static_cast<float>(GetX());
  _posY = static_cast<float>(GetY());
  _gravity = gravity == -1 ? _systemGravity : gravity;
  _friction = friction == -1 ? _systemGravity : friction;
  _velX = vx;
  _velY = vy;
  _velocityStartTime = _velocityStepTime = _curTime;
  _move.active = true;
  _moveDone = false;
  if (vx > 0.0f) _friction = -_friction;  // friction opposes the horizontal motion
}

// Stops the motion without a cue or a receiver notice; neither is sent from here.
void CastMember::ResetVelocity() {
  _velX = _velY = 0.0f;
  _friction = 0;
  _moveDone = true;
  _move.active = false;
}

// The products below are taken in 64 bits or floating point: gravity x t^2
// leaves 32 bits after about two seconds.
float CastMember::GetCurVelX() {
  // Friction changes an existing horizontal speed but does not set a resting member in motion.
  if (_friction == 0 || _velX == 0.0f) return _velX;
  // The unsigned difference is read as signed, so a start time slightly ahead of the clock gives a
  // small negative value, not a huge one.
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

// Computes the place from the start position and the whole elapsed time, not from the previous
// step, so rounding errors do not add up.
void CastMember::HandleSpriteVelocityMove() {
  if (_cast && _cast->IsVelocityPaused()) return;
  const uint32_t gap = _curTime - _velocityStepTime;
  // Moving the start time forward hides the rest of the gap: after 300 ms the start moves by 250,
  // and the motion advances by 50 ms. A velocity pause leaves _velocityStepTime alone, so a long
  // one is absorbed here too.
  if (gap > 100) _velocityStartTime += gap - 50;  // a long gap counts as 50 ms
  _velocityStepTime = _curTime;
  const double t = static_cast<int32_t>(_curTime - _velocityStartTime);
  const double x1 = std::trunc(_posX + _velX * t / 1000.0);
  const double y1 = std::trunc(_posY + _velY * t / 1000.0);
  // This is g * t * t / 2 with t in milliseconds, hence the divisor 2 * 1000 * 1000. A gravity of
  // 800 after 500 ms adds 100.
  const double y = std::trunc(y1 + static_cast<double>(_gravity) * t * t / 2000000.0);
  double x = x1;
  bool stopReached = false;
  if (_friction != 0) {
    // The time at which friction has used up the horizontal speed. A velocity of 300 with a stored
    // friction of -100 gives 3000 ms.
    const double ts = std::trunc(-1000.0 * _velX / _friction);
    // The friction term stops growing at that time; beyond it the square would go on pulling the
    // member backwards.
    const double tf = t < ts ? t : ts;
    stopReached = tf == ts;
    x = std::trunc(x1 + static_cast<double>(_friction) * tf * tf / 2000000.0);
  }
  // Far positions are held just outside the box so that they fit an int.
  _velTargetX = static_cast<int>(ClampToBoxEdge(x));
  _velTargetY = static_cast<int>(ClampToBoxEdge(y));
  // A refused place skips the move for this step, but the clock runs on, so the next call asks
  // about a later point of the path.
  if (CanMove(_velTargetX, _velTargetY)) {
    if (!OutsideBox(x, y)) {
      // _posX and _posY keep the start of the path. Updating them here would count the distance
      // travelled so far again on the next step.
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
    // Both current velocities are computed before the call resets the start time they depend on.
    // With 300 and -100, the speed after 2100 ms is 90, and the member goes on at 90 with zero
    // friction, which keeps this branch from running again.
    SetVelocity(std::trunc(GetCurVelX()), GetCurVelY(), false, -1, 0);
  }
}

// --- fades -------------------------------------------------------------------------

void CastMember::StartFade(int alpha, uint32_t ms, CueListener* listener, bool up) {
  // The alpha travels in the X values of the transition, and Y stays 0. The duration is at least 1
  // ms.
  _fade.Begin(static_cast<float>(_alpha), 0.0f, static_cast<float>(LimitAlpha(alpha)), 0.0f,
              _curTime, ms < 1 ? 1 : ms, listener);
  _fadeUp = up;
}

// On a hidden member no fade starts, but a pending hide is still cancelled.
void CastMember::FadeIn(int alpha, uint32_t ms, CueListener* listener) {
  if (_visible) StartFade(alpha, ms, listener, true);
  _hideAfterFade = false;
}

void CastMember::FadeHide(uint32_t ms, CueListener* listener) {
  if (!_visible) return;
  FadeIn(0, ms, listener);
  // Both flags must be set after FadeIn, which clears the hide request and marks the fade as
  // upward. Without the second one DoAlpha would add to the alpha instead of lowering it.
  _hideAfterFade = true;
  _fadeUp = false;
}

void CastMember::FadeOut(int alpha, uint32_t ms, CueListener* listener) {
  if (!_visible) return;
  StartFade(alpha, ms, listener, false);
}

void CastMember::FadeShow(int alpha, uint32_t ms, CueListener* listener) {
  if (!_visible) {
    // Made transparent before it is shown, so it does not appear at its old alpha first. A member
    // already visible fades from its present alpha.
    SetAlpha(0);
    Show();
  }
  FadeIn(alpha, ms, listener);
}

void CastMember::DoAlpha() {
  // The time is measured either way round: a fade begun "later" still runs.
  const uint32_t e = _curTime >= _fade.start ? _curTime - _fade.start : _fade.start - _curTime;
  const int64_t duration = _fade.duration < 1 ? 1 : _fade.duration;
  float f = static_cast<float>(e) / static_cast<float>(duration);
  if (f > 1.0f) f = 1.0f;
  const int from = static_cast<int>(_fade.fromX);
  const int to = static_cast<int>(_fade.toX);
  // The distance covered so far, truncated: from 255 down to 55 at half time the step is 100 and
  // the alpha 155.
  const int step = static_cast<int>(f * static_cast<float>(std::abs(from - to)));
  const int alpha = LimitAlpha(_fadeUp ? from + step : from - step);
  if (alpha != _alpha) SetAlpha(alpha);
  // The end is recognised by the alpha, not by the time, so a fade whose start and target are
  // equal ends at its first step.
  if (_alpha != to) return;
  // The fade is closed and the member hidden before the cue, so the listener sees the final state
  // and may start another fade.
  _fade.active = false;
  if (_hideAfterFade) {
    _hideAfterFade = false;
    Hide();
  }
  if (_fade.listener) _fade.listener->Cue(this, kCueFadeEnded, 0);
}

// --- scale and rotation -------------------------------------------------------------

namespace {

float LimitScale(float s) { return s < 0.1f ? 0.1f : (s > 10.0f ? 10.0f : s); }

}  // namespace

// Also the common way to rebuild the scaled surface: SetRotation and HandleScaleAndRotate call it
// with unchanged factors after the angle has changed.
void CastMember::SetScale(float sx, float sy) {
  _scaledSurfaceStale = false;
  SetDirtyRect();  // the old area
  _scaleX = LimitScale(sx);
  // A vertical factor of 0 means the same as the horizontal one: (2, 0) scales both by 2.
  _scaleY = sy == 0.0f ? _scaleX : LimitScale(sy);
  if (_scaledSurface) {
    _scaledSurface.reset();
    RefactorDropShadow();
  }
  if (!ScaleIsFullSize()) {
    _scaledSurface.reset(CreateScaledSurface(_rotation, _scaleX, _scaleY, _smoothing));
  }
  // The size is read after the factors and the surface are replaced, so the rectangle describes
  // the new state.
  _scaledRect.SetDim(GetScaledWidth(), GetScaledHeight());
  if (ShowDropShadow()) RefactorDropShadow();
  Repaint();
  OnScale();
}

// The target is not limited here; SetScale limits each step, so a scale moving towards 12 is held
// at 10.
void CastMember::ScaleTo(float s, int ms, CueListener* listener, float sy) {
  _scale.Begin(_scaleX, _scaleY, s, sy == 0.0f ? s : sy, _curTime, ms, listener);
  Repaint();
}

void CastMember::ScaleTo(float s, int ms, CueListener* listener, TimeTransform kind,
                         float multiplier, float sy) {
  ScaleTo(s, ms, listener, sy);
  _scale.Ease(kind, multiplier);
}

void CastMember::ScaleTo(float s, int ms, CueListener* listener, const double* table,
                         float multiplier, int length, float sy) {
  ScaleTo(s, ms, listener, sy);
  _scale.Ease(table, multiplier, length);
}

// The angle is stored negated: RotateTo(90) from 0 runs to a _rotation of -90, whereas Rotate and
// SetRotation use their values as given. A running spin is ended because HandleScaleAndRotate
// would serve it first.
void CastMember::RotateTo(float angle, int ms, CueListener* listener) {
  _spinning = false;
  _rotateMs = ms;
  _rotateStep = _rotation > -angle ? -1.0f : 1.0f;
  _rotate.Begin(_rotation, 0.0f, -angle, 0.0f, _curTime, ms, listener);
  Repaint();
}

void CastMember::RotateTo(float angle, int ms, CueListener* listener, TimeTransform kind,
                          float multiplier) {
  RotateTo(angle, ms, listener);
  _rotate.Ease(kind, multiplier);
}

void CastMember::RotateTo(float angle, int ms, CueListener* listener, const double* table,
                          float multiplier, int length) {
  RotateTo(angle, ms, listener);
  _rotate.Ease(table, multiplier, length);
}

void CastMember::Rotate(float step, int ms) {
  // With at most one full turn a step, a single correction by 360 is enough when the angle is
  // wrapped.
  _rotateStep = step < -360.0f ? -360.0f : (step > 360.0f ? 360.0f : step);
  _rotate.active = false;
  _spinning = true;
  _rotateMs = ms;
  _spinTime = _curTime;
  Repaint();
}

// With atZero the spin goes on until a step brings it near zero. Without it, both the spin and a
// timed rotation stop at the present angle, and an earlier request is withdrawn.
void CastMember::StopRotating(bool atZero) {
  _stopRotatingAtZero = atZero;
  if (!atZero) _rotate.active = _spinning = false;
}

void CastMember::SetRotation(float angle) {
  _rotation = angle;
  SetScale(_scaleX, _scaleY);
}

// Advances the rotation first and the scale second, so that one SetScale call can draw both
// changes. A hidden member takes no step and sends no cue.
void CastMember::HandleScaleAndRotate() {
  if (!_visible) return;
  bool angleChanged = false;
  bool scaled = false;
  if (_rotate.active || _spinning) {
    Repaint();
    if (_spinning) {
      const uint32_t wait = static_cast<uint32_t>(_rotateMs < 0 ? 0 : _rotateMs);
      if (_curTime - _spinTime >= wait) {
        // Set to the present time, so a late call makes one step and does not catch up on missed
        // ones.
        _spinTime = _curTime;
        float angle = _rotation + _rotateStep;
        // Wraps once: 350 + 15 gives 5, and 5 - 15 gives 350.
        if (angle < 0.0f) angle += 360.0f;
        if (angle > 360.0f) angle -= 360.0f;
        // Steps rarely land on zero exactly, so an angle within one step above it counts as zero:
        // with a step of 15, reaching 5 stops the spin at 0.
        if (_stopRotatingAtZero && angle <= std::fabs(_rotateStep)) {
          angle = 0.0f;
          _spinning = false;
          _stopRotatingAtZero = false;
        }
        _rotation = angle;
        angleChanged = true;
      }
    } else {
      const double f = _rotate.Progress(_curTime);
      float angle = static_cast<float>(_rotate.X(_rotate.Eased(f)));
      if (f >= 1.0) angle = _rotate.toX;
      if (angle != _rotation) angleChanged = true;
      _rotation = angle;
      if (f >= 1.0) {
        // Cleared before the cue, so a rotation started by the listener is not switched off
        // afterwards.
        _rotate.active = false;
        if (_rotate.listener) _rotate.listener->Cue(this, kCueRotateEnded, 0);
      }
    }
  }
  if (_scale.active) {
    const double f = _scale.Progress(_curTime);
    const double v = _scale.Eased(f);
    const float nx = static_cast<float>(_scale.X(v));
    const float ny = static_cast<float>(_scale.Y(v));
    if (nx != _scaleX || ny != _scaleY) {
      SetScale(nx, ny);
      scaled = true;
    }
    if (f >= 1.0) {
      // If the last step changed neither factor, SetScale still runs once with the target, so
      // OnScale is called at the end as well.
      if (!scaled) {
        SetScale(_scale.toX, _scale.toY);
        scaled = true;
      }
      _scale.active = false;
      if (_scale.listener) _scale.listener->Cue(this, kCueScaleEnded, 0);
    }
  }
  // Skipped when the scale step has already rebuilt the surface, since that call used the new
  // angle too.
  if (!scaled && (angleChanged || (_scaledSurfaceStale && _scaledSurface))) {
    SetScale(_scaleX, _scaleY);
  }
}
