// The base of everything a cast draws: geometry, visibility, priority, state and cast membership.
#ifndef FRAMEWORK_CAST_CASTMEMBER_H
#define FRAMEWORK_CAST_CASTMEMBER_H

#include <SDL.h>

#include <cstdint>
#include <list>
#include <memory>
#include <utility>
#include <vector>

#include "framework/core/Debug.h"
#include "framework/core/Geometry.h"
#include "framework/core/WString.h"
#include "framework/cast/TimeTransform.h"
#include "framework/cast/Tween.h"
#include "framework/core/SurfacePtr.h"

class Canvas;
class Cast;
class CastManager;
class ConfigFile;
class CueListener;
class DraggingListener;
class Receiver;
class RemoveListener;

// The kinds of member, the value of CastMember::GetClassMemberType. The cast
// skips kind 5 when it looks for the member under the pointer. 4, 8, 10 and
// 13 are not used.
enum ClassMemberType {
  kMemberPlain = 0,
  kMemberImage = 1,
  kMemberButton = 2,
  kMemberText = 3,
  kMemberCursor = 5,
  kMemberDialog = 6,
  kMemberDialogImage = 7,
  kMemberDialogResizable = 9,
  kMemberTextImage = 11,
  kMemberAnimationManager = 12,
  kMemberTooltip = 14,
  kMemberFlash = 15,
};

// The states of a member's blink, a machine of its own beside the member's
// states.
enum BlinkState {
  BlinkStateIdle = 0,   // no blink runs
  BlinkStateStart = 1,  // the count starts
  BlinkStateOff = 2,    // the hidden phase (a button: its pressed look)
  BlinkStateOn = 3,     // the shown phase (a button: its normal look); one blink counted
};

// One typed argument of a text broadcast (integer, floating-point, text or an
// opaque pointer that the receiver must know the meaning of).
struct BroadcastArg {
  enum Kind { kInt, kDouble, kText, kPointer };
  BroadcastArg(int v) : kind(kInt), i(v) {}
  BroadcastArg(long v) : kind(kInt), i(v) {}
  BroadcastArg(unsigned v) : kind(kInt), i(v) {}
  BroadcastArg(unsigned long v) : kind(kInt), i(static_cast<long long>(v)) {}
  BroadcastArg(long long v) : kind(kInt), i(v) {}
  BroadcastArg(double v) : kind(kDouble), d(v) {}
  BroadcastArg(const WString& v) : kind(kText), text(v) {}
  BroadcastArg(const char16_t* v) : kind(kText), text(v ? v : u"") {}
  BroadcastArg(void* v) : kind(kPointer), ptr(v) {}
  Kind kind;
  long long i = 0;
  double d = 0.0;
  WString text;
  void* ptr = nullptr;
};
using BroadcastArgs = std::vector<BroadcastArg>;

// A member has a rectangle on its cast's surface, a priority (lower is
// nearer the viewer: painted last, offered input first), visibility, an
// alpha and a numbered state machine of its own, run on the frame time its
// cast passes to Animate.
//
// Ownership: the cast owns the members listed in it. A member owns what it
// holds in its unique pointers (hot rectangle, tooltip configuration,
// transparent colour, scaled surface), never its cast, manager, listeners,
// receiver, tooltip member or group members. The
// destructor does not take the member out of its cast: a listed member must
// be removed first (SetCast(nullptr)) or handed to Cast::SafeDelete.
// Main thread only.
class CastMember : public Debug {
 public:
  CastMember();
  // Joins the cast (when not null) at once; the priority is kept unchanged.
  CastMember(Cast* cast, int x, int y, int priority);
  ~CastMember() override;
  CastMember(const CastMember&) = delete;
  CastMember& operator=(const CastMember&) = delete;

  // Class-wide gravity in pixels per second squared (600 at start).
  static void SetSystemGravity(int gravity) { _systemGravity = gravity; }
  static int GetSystemGravity() { return _systemGravity; }

  // --- blinking -----------------------------------------------------------------
  // The blink state machine (BlinkState).
  virtual void DoBlinkState(int state);
  virtual void ChangeBlinkState(int state, int delayMs);
  virtual void ChangeBlinkState(int state) { ChangeBlinkState(state, 1); }
  // Runs the pending blink step once its delay has passed.
  virtual void DoBlinkScript();

  // --- identity and cast membership ------------------------------------------
  virtual int GetClassMemberType() { return kMemberPlain; }
  virtual void SetID(int id) { _id = id; }
  virtual int GetID() { return _id; }
  virtual Cast* GetCast() { return _cast; }
  // Leaves the current cast (a full removal when cast is null: the area is
  // repainted and the removal notice queued for the end of the frame), then
  // joins cast, visible even at size 0 x 0.
  virtual void SetCast(Cast* cast);
  virtual void OnPause() {}
  virtual void OnResume() {}
  // The cast a member joins when it is put into none: the main animation
  // manager's current cast. Null when there is none. A cast set with SetDefaultCast wins; otherwise the source (the
  // application object's "current cast of the main manager") is asked.
  // Main thread.
  virtual Cast* GetDefaultCast() { return _defaultCast ? _defaultCast : (_defaultCastSource ? _defaultCastSource() : nullptr); }
  static void SetDefaultCast(Cast* cast) { _defaultCast = cast; }
  // The manager of the default cast: the application's main animation
  // manager (not owned); null without a default cast.
  virtual CastManager* GetDefaultAnimationManager();
  using DefaultCastSource = Cast* (*)();
  static void SetDefaultCastSource(DefaultCastSource source) { _defaultCastSource = source; }

  // --- input: presses, drags, clicks, hover, pads and keys -------------------
  // The click rule: a release within GetClickDistance pixels of the press on
  // each axis and within GetClickTime ms of it is a click. A release at
  // x = kCancelledX is a cancelled one: it never reports a click or a drop.
  static constexpr int kCancelledX = 10000;
  virtual int GetClickDistance() { return 10; }
  virtual uint32_t GetClickTime() { return 1000; }
  // A drop that ends within this many pixels of its start snaps back at once.
  virtual int GetSnapDistance() { return 30; }

  // End a drag or a tracked press as a cancelled release (MouseUp at x 10000).
  virtual void CancelDragging();
  virtual void CancelTracking();
  // Hidden, input off, moving, or an input override: the member takes nothing.
  virtual bool PreventInput();
  // The cast calls these (Cast's dispatch rules); true = the member took it.
  virtual bool MouseDown(int x, int y, int button);
  virtual bool MouseUp(int x, int y, int button);
  virtual bool MouseDrag(int x, int y);
  // The pointer entered (entering) or left the member.
  virtual bool MouseMove(int x, int y, bool entering);
  // The pointer rested on the member: the tooltip, when configured, shows.
  virtual void OnMouseHover(int x, int y);
  // The hover ended: the tooltip fades out (and is hidden at alpha 0).
  virtual void OnMouseHoverEnded();
  // Hooks; nothing here.
  virtual void OnMouseEnter(int /*x*/, int /*y*/) {}
  virtual void OnMouseExit(int /*x*/, int /*y*/) {}
  virtual void OnMouseDown(int /*x*/, int /*y*/, int /*button*/) {}
  virtual void OnMouseUp(int /*x*/, int /*y*/, int /*button*/) {}
  virtual void OnMouseDrag(int /*x*/, int /*y*/) {}
  virtual void OnMouseOver(int /*x*/, int /*y*/, bool /*entering*/) {}
  virtual void StartDragging() {}
  // Game pad: false when input is prevented, else the hook's answer.
  virtual bool JoystickButtonDown(int x, int y, int button);
  virtual bool JoystickButtonUp(int x, int y, int button);
  virtual bool JoystickTriggerMove(int value, int button);
  // False when entering (a base member never becomes the pad-hover member).
  virtual bool JoystickMove(int a, int b, int c, int button, bool entering);
  virtual bool OnJoystickButtonDown(int /*x*/, int /*y*/, int /*button*/) { return false; }
  virtual bool OnJoystickButtonUp(int /*x*/, int /*y*/, int /*button*/) { return false; }
  virtual bool OnJoystickTriggerMove(int /*value*/, int /*button*/) { return false; }
  virtual bool OnJoystickMove(int /*a*/, int /*b*/, int /*c*/, int /*button*/) { return false; }
  // Keys offered by the cast to members that allow keystrokes; false here.
  virtual bool KeyDown(SDLKey /*key*/, SDLMod /*mod*/, unsigned short /*ch*/, bool /*alnum*/) {
    return false;
  }
  virtual bool KeyUp(SDLKey /*key*/, SDLMod /*mod*/, unsigned short /*ch*/, bool /*alnum*/) {
    return false;
  }

  // Input settings.
  virtual bool AllowDragging() { return _allowDragging; }
  virtual void AllowDragging(bool on) { _allowDragging = on; }
  virtual bool AllowTracking() { return _allowTracking; }
  virtual void AllowTracking(bool on) { _allowTracking = on; }
  virtual bool AllowKeystrokes() { return _allowKeystrokes; }
  virtual void AllowKeystrokes(bool on) { _allowKeystrokes = on; }
  virtual bool AllowMouseMoves() { return _allowMouseMoves; }
  virtual void AllowMouseMoves(bool on) { _allowMouseMoves = on; }
  virtual void SetHighestPriorityOnDrag(bool on) { _highestPriorityOnDrag = on; }
  // The offset a pressed member moves by until release.
  virtual void SetMouseDownAdjustment(int dx, int dy) { _mouseDownAdjustX = dx; _mouseDownAdjustY = dy; }
  virtual int GetMouseDownAdjustmentX() { return _mouseDownAdjustX; }
  virtual int GetMouseDownAdjustmentY() { return _mouseDownAdjustY; }
  // In a cast: remembers the priority, raises the member to p when it rises
  // on drag, and marks it dragging.
  virtual void SetDragPriority(int p);
  // Back to the place before the press when within the snap distance;
  // returns the distance.
  virtual int MoveToPrev();
  virtual void HandleMoveToForMoveToPrev() { Move(_prevX, _prevY, true); }
  // A refused drop: true when it snapped back, false when it glides back
  // over 300 ms.
  virtual bool HandleMouseCanceled();
  bool IsTracking() const { return _tracking; }
  uint32_t GetMouseDownTime() const { return _mouseDownTime; }

  // Mouse sounds (names of Sound's registry; empty: none).
  virtual void SetMouseClickSound(const WString& name) { _mouseClickSound = name; }
  virtual void SetMouseOverSound(const WString& name) { _mouseOverSound = name; }
  virtual void SetMouseDownSound(const WString& name) { _mouseDownSound = name; }
  virtual void SetMouseUpSound(const WString& name) { _mouseUpSound = name; }
  // Plays the named sound when the name is not empty and the member is enabled.
  void PlayMouseSound(const WString& name);

  // Tooltips: the configuration is owned; the tooltip member is listed in
  // the member's cast (not owned; the cast deletes it). A path that is empty
  // is ignored; a null configuration frees the tooltip.
  virtual void SetTooltipCfg(const WString& path);
  virtual void SetTooltipCfg(std::unique_ptr<ConfigFile> cfg);
  virtual ConfigFile* GetTooltipCfg() { return _tooltipCfg.get(); }
  // Deletes the configuration; with alsoMember the tooltip member goes to
  // Cast::SafeDelete and is forgotten.
  virtual void FreeTooltip(bool alsoMember);
  CastMember* GetTooltip() const { return _tooltip; }
  bool IsTooltipFadingOut() const { return _tooltipFadingOut; }

  // Groups: members controlled together (not owned; duplicates allowed).
  virtual void AddToGroup(CastMember* m) { if (m) _group.push_back(m); }
  virtual void RemoveFromGroup(CastMember* m);
  virtual void GroupHide();
  virtual void GroupShow(bool on);
  // In a cast: deletes every group member (and their groups) and then the
  // member itself through Cast::SafeDelete. Each member is deleted once,
  // even when groups hold one another or the member itself.
  virtual void GroupSafeDelete();
  const std::list<CastMember*>& GetGroup() const { return _group; }

  // --- visibility and painting ------------------------------------------------
  // Paints the member; nothing here.
  virtual void Paint(Canvas* /*canvas*/, Fr::Rectangle* /*clip*/) {}
  // Paints when visible.
  virtual void Update(Canvas* canvas, Fr::Rectangle* clip);
  // Shows a member with a positive size that is in a cast.
  virtual void Show();
  virtual void Show(bool on);
  virtual void Hide();
  // Marks the area dirty when visible.
  virtual void Repaint();
  virtual bool IsDirty() { return _dirty; }
  virtual bool IsVisible() { return _visible; }

  // --- geometry -----------------------------------------------------------------
  // The returned references stay valid until the next call of the same getter.
  virtual Fr::Rectangle& GetRect() { return _rect; }
  virtual Fr::Rectangle& GetScaledRect();
  virtual Fr::Rectangle& GetShadowRect();
  // The member with its drop shadow (the offsets count even when shadows are off).
  virtual Fr::Rectangle& GetTotalScreenRect();
  // What the member shows, so that a painter can tell whether it looks as it
  // did when it last painted it: the area it covers with its shadow, the
  // pictures it draws from, their frame, alpha and mirroring.
  struct Look {
    Fr::Rectangle area;
    const void* picture = nullptr;
    const void* shadow = nullptr;
    int column = 0, row = 0, alpha = 255, imageAlpha = 255;
    bool mirrorH = false, mirrorV = false, showsShadow = false;
    bool operator==(const Look& o) const {
      return area.x == o.area.x && area.y == o.area.y && area.w == o.area.w && area.h == o.area.h &&
             picture == o.picture && shadow == o.shadow && column == o.column && row == o.row &&
             alpha == o.alpha && imageAlpha == o.imageAlpha && mirrorH == o.mirrorH &&
             mirrorV == o.mirrorV && showsShadow == o.showsShadow;
    }
    bool operator!=(const Look& o) const { return !(*this == o); }
  };
  virtual Look GetLook();
  virtual void SetTotalScreenRect();
  virtual Fr::Rectangle& GetFromRect();
  virtual int GetX() { return _rect.GetX(); }
  virtual int GetY() { return _rect.GetY(); }
  virtual int GetW() { return _rect.GetW(); }
  virtual int GetH() { return _rect.GetH(); }
  virtual void CenterAt(int x, int y, bool notify);
  virtual void Move(int x, int y, bool notify);
  virtual void MoveRel(int dx, int dy);
  virtual void SetDimensions(int w, int h);
  // Offers a copy of the total screen rectangle to the cast's dirty list
  // (visible members in a cast only).
  virtual void SetDirtyRect();
  // The total screen rectangle when dirty, else an empty one.
  virtual Fr::Rectangle& GetDirtyRect();
  virtual void ResetDirty() { _dirty = false; }
  // Marks the member dirty (the cast does this when an area it covers repaints).
  void SetDirty() { _dirty = true; }

  // --- priority -------------------------------------------------------------------
  virtual int GetPriority() { return _priority; }
  // Values below 1 become 1 unless negative priorities are allowed or force;
  // re-sorts the member in its cast without repainting.
  virtual void SetPriority(int priority, bool force);
  void SetPriority(int priority) { SetPriority(priority, false); }
  virtual bool AllowNegativePriority() { return _allowNegativePriority; }
  virtual void AllowNegativePriority(bool allow) { _allowNegativePriority = allow; }

  // --- input hooks used by drops and clicks ------------------------------------
  // The member takes mouse and game-pad input; a quick release is a click.
  virtual bool AllowInput() { return _allowInput; }
  virtual void AllowInput(bool on) { _allowInput = on; }
  virtual bool AllowClicks() { return _allowClicks; }
  virtual void AllowClicks(bool on) { _allowClicks = on; }
  // Hook called when a timed or velocity move starts.
  virtual void StartMoving() {}
  // A drop on r (null: none); the base member records r and never accepts.
  virtual bool Dragged(Receiver* r) { SetReceiver(r); return false; }
  // A click; the base member records the receiver and returns false.
  virtual bool Clicked(Receiver* r, int /*button*/) { SetReceiver(r); return false; }
  virtual Receiver* GetReceiver() { return _receiver; }
  virtual void SetReceiver(Receiver* r) { _receiver = r; }
  // A drop without a receiver returns the member to where it came from.
  virtual void MoveBackOnNoReceiver(bool on) { _moveBackOnNoReceiver = on; }

  // --- motion -----------------------------------------------------------------
  virtual bool HasVelocity() { return _velX != 0.0f || _velY != 0.0f; }
  // The exact position rounded to the nearest pixel.
  virtual FrPoint PredictNextLocation();
  virtual float GetVelX() { return _velX; }
  virtual float GetVelY() { return _velY; }
  // Set the stored start velocities; a running move is not restarted.
  virtual void SetVelX(float v) { _velX = v; }
  virtual void SetVelY(float v) { _velY = v; }
  // The velocities now, with friction and gravity applied since the start.
  virtual float GetCurVelX();
  virtual float GetCurVelY();
  virtual float GetVelocitySquared();
  virtual bool IsMovingDown() { return GetCurVelY() > 0.0f; }
  // Timed move from the current position to (x, y) over ms with the easing
  // kind (its table, when it has one, with the multiplier on the swing).
  virtual void MoveTo(int x, int y, uint32_t ms, TimeTransform kind, float multiplier);
  // Timed move eased by a caller's table of length entries (not owned: it
  // must outlive the move; never read past its length).
  virtual void MoveTo(int x, int y, uint32_t ms, const double* table, float multiplier,
                      int length);
  // Linear timed move over ms, or with atSpeed, speed pixels per frame.
  virtual void MoveTo(int x, int y, uint32_t ms, bool atSpeed, float speed);
  // Elapsed fraction of the timed move, not limited (0 before its start).
  virtual double GetMoveToPercentageDone();
  // Velocity move in pixels per second; gravity and friction in pixels per
  // second squared (-1: the system gravity). Friction opposes the horizontal motion.
  virtual void SetVelocity(float vx, float vy, bool unused, int gravity, int friction);
  // Stops a velocity move without MoveEnded.
  virtual void ResetVelocity();
  virtual void HandleSpriteVelocityMove();
  virtual void HandleMove();
  // Hook called after every move step (ended true for steps of timed, speed
  // and velocity moves).
  virtual void OnMove(int /*x*/, int /*y*/, bool /*ended*/) {}
  virtual void HandleScaleAndRotate();
  virtual void HandleCycle() {}
  // A velocity step to (x, y) is skipped when this answers false.
  virtual bool CanMove(int /*x*/, int /*y*/) { return true; }
  virtual void SetPrevPri(int priority) { _prevPriority = priority; }
  virtual int GetPrevPri() { return _prevPriority; }
  // The hit test, with the skew's trapezoid.
  virtual bool Contains(int x, int y);
  virtual void SetPrevPosition(int x, int y) { _prevX = x; _prevY = y; }
  virtual int GetPrevX() { return _prevX; }
  virtual int GetPrevY() { return _prevY; }
  // Sends cue 1 when a move cue was requested.
  virtual void MoveEnded();
  // Not owned: receives cues 1, 2, 3, 10 and 12.
  virtual void SetCueListener(CueListener* listener) { _cueListener = listener; }
  // One cue 1 at the end of the next move that ends.
  virtual void SetMoveCue() { _moveCue = true; }
  // Cue 2 with data after ms on the frame clock (needs a cue listener).
  virtual void SetTimeCue(int ms, int data);
  virtual void SetTimeCue(int ms);
  // One cue 3 at the end of the next blinking.
  virtual void SetBlinkCue() { _blinkCue = true; }
  virtual void CancelAllCues();
  virtual bool IsMoving() { return _move.active; }
  // A timed or speed move running now ends at once at its target, as its
  // last step would end it: the member there (OnMove told), the move's cue
  // (SetMoveCue) and its receiver told now. Nothing without a move, and
  // nothing for a velocity move, which has no target.
  void EndMoveNow();
  virtual bool IsDragging() { return _dragging; }
  virtual bool IsScaling() { return _scale.active; }
  virtual bool IsRotating() { return _rotate.active || _spinning; }

  // --- the frame step ------------------------------------------------------------
  virtual void Animate(uint32_t frameTime);
  // The member sees the frame time in steps of 1000 / perSecond ms (its
  // moves, fades, loops, blinks and script alike), so that members on the
  // same steps change in the same frames and one screen update shows them
  // all. 0 (the default): each frame's own time.
  void SetTimeSteps(int perSecond) { _timeSteps = perSecond > 0 ? perSecond : 0; }
  int GetTimeSteps() const { return _timeSteps; }
  // The time the cast animates the member with at frame time now.
  uint32_t StepTime(uint32_t now) const;
  virtual void DoTimeCue();

  // --- blinking and flashing ------------------------------------------------------
  virtual void SetBlinkRate(int showMs, int hideMs) { _blinkShowTime = showMs; _blinkHideTime = hideMs; }
  virtual void SetBlinkRate(int ms) { SetBlinkRate(ms, ms); }
  virtual void HideAfterBlink(bool on) { _hideAfterBlink = on; }
  // The blink's wanted count (-1: endless), its count so far and its on-time.
  int GetBlinkTimes() const { return _blinkTimes; }
  int GetBlinkCount() const { return _blinkCount; }
  void SetBlinkCount(int count) { _blinkCount = count; }
  int GetBlinkShowTime() const { return _blinkShowTime; }
  virtual void Flash(int times, int showMs) { Blink(times, showMs); }
  virtual void Flash(int times) { Blink(times); }
  virtual void Flash() { Blink(); }
  virtual void StopFlashing() { StopBlinking(); }
  // Hide, then show, times times (the hidden and shown phases of the blink rate).
  virtual void Blink(int times, int showMs);
  virtual void Blink(int times);
  virtual void Blink() { Blink(1); }
  // The blinking ends at its next visible phase.
  virtual void StopBlinking(int state);
  virtual void StopBlinking();

  // --- the member's own state machine ---------------------------------------
  // Same rules as Script: a request is current at once and its DoState runs
  // on the first frame at least delayMs later; later requests replace it.
  virtual void DoScript();
  virtual void DoState(int /*state*/) {}
  virtual void SameState(int delayMs) { ChangeState(_state, delayMs); }
  virtual void SameState() { ChangeState(_state, 1); }
  virtual void ChangeState(int state, int delayMs);
  virtual void ChangeState(int state) { ChangeState(state, 1); }
  virtual void ChangeState() { ChangeState(_state + 1, 1); }
  virtual void ChangeStateLock(bool lock) { _stateLock = lock; }
  virtual void SetState(int state) { _state = state; }
  virtual int GetState() { return _state; }
  virtual int GetPrevState() { return _prevState; }
  virtual int GetNextState() { return _nextState; }
  // Milliseconds the pending request waits; 0 or less when none is pending.
  int GetStateDelay() const { return _stateDelay; }
  // State 0 runs at the first frame in a cast.
  virtual void ResetScript();
  virtual bool CheckInputOverride() { return false; }
  // The manager of the cast the member joined last (kept after leaving).
  virtual CastManager* GetAnimationManager() { return _animationManager; }
  virtual void UseTransparentBackground(Color color);
  virtual void UseTransparentBackground() { _transparentBackground = true; }

  // --- alpha and fades ----------------------------------------------------------
  // One fade step on the frame clock; cue 6 to the fade listener at the end.
  virtual void DoAlpha();
  virtual void OnAlpha(int /*alpha*/) {}
  // Ignored when negative; otherwise limited to 0..255.
  virtual void SetAlpha(int alpha);
  virtual int GetAlpha() { return _alpha; }
  // Fades a visible member up to alpha over ms (listener not owned; cue 6).
  virtual void FadeIn(int alpha, uint32_t ms, CueListener* listener);
  // Fades a visible member down to alpha over ms.
  virtual void FadeOut(int alpha, uint32_t ms, CueListener* listener);
  // Shows a hidden member at alpha 0, then fades it in.
  virtual void FadeShow(int alpha, uint32_t ms, CueListener* listener);
  // Stops the fade where it is, without a cue.
  virtual void FadeStop() { _fade.active = false; }
  // When visible: fades to alpha 0 over ms and hides at the end.
  virtual void FadeHide(uint32_t ms, CueListener* listener);
  virtual bool Fading() { return _fade.active; }
  virtual bool FadingIn() { return _fade.active && _fadeUp; }
  virtual bool FadingOut() { return _fade.active && !_fadeUp; }
  virtual int LimitAlpha(int alpha) { return alpha < 0 ? 0 : (alpha > 255 ? 255 : alpha); }
  // The farthest a drop shadow lies from its member either way: scaled
  // (factors up to 10) its offset and the member's area still fit the
  // 16-bit rectangles the screen's areas are made of.
  static constexpr int kMaxShadowDistance = 3000;
  // An offset beyond kMaxShadowDistance either way is brought to it.
  virtual void SetDropShadow(int x, int y, Color color, int alpha);
  virtual FrPoint GetShadowPos() { return FrPoint(_shadowX, _shadowY); }
  // An offset is set and drop shadows are allowed application-wide.
  virtual bool ShowDropShadow();
  // The pixel format of the manager's paint canvas, else SDL's video format; may be null.
  virtual SDL_PixelFormat* GetSWPixelFormat();
  // True without a hot rectangle; with one, whether the point lies in it.
  virtual bool OnPixel(int x, int y);

  // --- scale and rotation ---------------------------------------------------------
  // The eased fraction of the way (see TimeTransformValue).
  static double GetTimeTransformValue(double t, TimeTransform kind, const double* table,
                                      double multiplier, int length);
  // Factors limited to [0.1, 10] (sy 0: the horizontal factor); rebuilds the
  // scaled picture when not at full size.
  virtual void SetScale(float sx, float sy);
  virtual float GetScale() { return _scaleX; }
  virtual float GetScaleX() { return _scaleX; }
  virtual float GetScaleY() { return _scaleY; }
  virtual void SetUnscaled() { _scaleX = _scaleY = 1.0f; }
  virtual int GetScaledX() { return 0; }
  virtual int GetScaledY() { return 0; }
  virtual int GetScaledWidth() { return 0; }
  virtual int GetScaledHeight() { return 0; }
  virtual bool ScaleIsFullSize() { return _scaleX == 1.0f && _scaleY == 1.0f && _rotation == 0.0f; }
  virtual float GetRotation() { return _rotation; }
  virtual int GetRotatingMills() { return _rotateMs; }
  virtual float GetRotatingIncrement() { return _rotateStep; }
  // Timed scaling to (s, sy) over ms (sy 0: s); cue 4 to the listener at the end.
  virtual void ScaleTo(float s, int ms, CueListener* listener, TimeTransform kind,
                       float multiplier, float sy);
  virtual void ScaleTo(float s, int ms, CueListener* listener, const double* table,
                       float multiplier, int length, float sy);
  virtual void ScaleTo(float s, int ms, CueListener* listener, float sy);
  // Hook called at the end of every SetScale.
  virtual void OnScale() {}
  // Timed rotation to -angle degrees over ms; cue 5 to the listener at the end.
  virtual void RotateTo(float angle, int ms, CueListener* listener, TimeTransform kind,
                        float multiplier);
  virtual void RotateTo(float angle, int ms, CueListener* listener, const double* table,
                        float multiplier, int length);
  virtual void RotateTo(float angle, int ms, CueListener* listener);
  // Stores the angle and rebuilds the picture.
  virtual void SetRotation(float angle);
  virtual void UseSmoothing(bool on) { _smoothing = on; }
  // Continuous rotation: step degrees (limited to [-360, 360]) every ms.
  virtual void Rotate(float step, int ms);
  // At once, or with atZero once the angle next comes round to 0.
  virtual void StopRotating(bool atZero);
  virtual SDL_Surface* CreateScaledSurface(float /*rotation*/, float /*sx*/, float /*sy*/,
                                           bool /*smooth*/) {
    return nullptr;
  }
  virtual void RefactorDropShadow() {}
  virtual int GetSkew() { return _skew; }
  // Ignored outside [0, 100]; the percentage is truncated; rebuilds the picture.
  virtual void SetSkew(double percent, bool towardTop);
  virtual bool SkewTowardTop() { return _skewTowardTop; }
  virtual bool IsBold() { return _bold; }
  virtual void SetBold(bool bold) { _bold = bold; }
  virtual void UsePerPixelAccuracy(bool on) { _perPixelAccuracy = on; }
  virtual bool IsADialog() { return false; }

  // --- removal -------------------------------------------------------------------
  // The end-of-frame completion of a removal: tells the remove listener and
  // deletes the member when flagged (do not touch the member afterwards then).
  // Nothing escapes it: a C++ exception the listener throws is caught (and
  // logged with the debug flag) and the listener forgotten. The cast calls
  // it unguarded, so an override must let nothing escape either.
  virtual void RemovedFromCast();
  virtual void DeleteOnRemovedFromCast(bool on) { _deleteOnRemovedFromCast = on; }
  virtual void SetRemoveListener(RemoveListener* listener) { _removeListener = listener; }
  virtual void SetPauseable(bool on) { _pauseable = on; }
  virtual bool Pauseable() { return _pauseable; }
  virtual void HideOnPause(bool on) { _hideOnPause = on; }
  // A pause of ms has ended: pending timers of a pauseable member count from ms later.
  virtual void AdjustPauseTimes(uint32_t ms);
  virtual uint32_t GetCurTime() { return _curTime; }
  virtual int GetNumber() { return _number; }
  virtual void SetNumber(int number) { _number = number; }
  // Paints when needed; true when the member was skipped as off screen.
  virtual bool UpdateIfNeeded(Canvas* canvas, Fr::Rectangle* clip, bool force);
  // Moves the member back inside the manager's canvas; true when it moved.
  virtual bool ForceOnScreen(bool doIt);
  virtual void SetScaleOriginCentered(bool on) { _scaleOriginCentered = on; }
  virtual int GetPrevDistance();
  // Replaces the hit area (relative to the member's corner).
  virtual void SetHotRect(int x, int y, int w, int h);
  virtual void ClearHotRect();
  // Sends a text broadcast to every member of this member's cast, sender included.
  virtual void BroadcastToSiblings(CastMember* sender, const WString& text,
                                   const BroadcastArgs& args);
  template <typename... A>
  void BroadcastToSiblings(CastMember* sender, const WString& text, const A&... a) {
    BroadcastToSiblings(sender, text, BroadcastArgs{BroadcastArg(a)...});
  }
  // Receives text broadcasts; empty here.
  virtual void OnBroadcast(CastMember* /*sender*/, const WString& /*text*/,
                           const BroadcastArgs& /*args*/) {}
  // Whether off-screen dirty rectangles are enabled for this member's manager
  // or, recursively, a sub-scene member hosting it.
  virtual bool CheckHostsForOffscreenDirtyRectsEnabled();
  // Not owned; told OnDrag when the member moves while its cast has a drag member.
  virtual void SetDraggingListener(DraggingListener* listener) { _draggingListener = listener; }
  virtual bool GetEnabled() { return true; }

  // --- fields read by the cast ----------------------------------------------
  bool IsHiddenByCast() const { return _hiddenByCast; }
  void SetHiddenByCast(bool on) { _hiddenByCast = on; }
  int GetSavedAlpha() const { return _savedAlpha; }
  void SetSavedAlpha(int alpha) { _savedAlpha = alpha; }
  bool IsHiddenByPause() const { return _hiddenByPause; }
  void SetHiddenByPause(bool on) { _hiddenByPause = on; }
  bool GetHideOnPause() const { return _hideOnPause; }
  bool GetDeleteOnRemovedFromCast() const { return _deleteOnRemovedFromCast; }
  bool IsDirtyCollected() const { return _dirtyCollected; }
  void SetDirtyCollected(bool on) { _dirtyCollected = on; }
  bool HasTransparentBackground() const { return _transparentBackground; }
  const Color* GetTransparentColor() const { return _transparentColor.get(); }
  Fr::Rectangle* GetHotRect() const { return _hotRect.get(); }

 protected:
  // Sets the defaults of every field except position, size and priority.
  void Init();
  // The scaled rectangle takes the member's rectangle (a new picture).
  void ResetScaledRect() { _scaledRect = _rect; }

  // Whether a timed turn (RotateTo) runs, and the rotation it ends at (the
  // angle asked for, negated).
  bool TimedTurnRunning() const { return _rotate.active; }
  float TimedTurnEnd() const { return _rotate.toX; }

  // Member kinds that can supply a scaled rectangle set this.
  bool _canScale = false;
  // The timed move (also marks speed and velocity moves as running).
  Tween _move;
  bool _cycling = false;
  bool _dragging = false;
  bool _tracking = false;
  bool _visible = false;
  float _scaleX = 1.0f;
  float _scaleY = 1.0f;
  float _rotation = 0.0f;
  bool _hideAfterFade = false;
  int _blinkDelay = 0;
  int _timeCueDelay = 0;
  int _timeCueData = 0;
  uint32_t _timeCueStart = 0;
  bool _tooltipFadingOut = false;
  // The tooltip member (not owned; listed in the same cast).
  CastMember* _tooltip = nullptr;
  std::unique_ptr<ConfigFile> _tooltipCfg;
  CueListener* _cueListener = nullptr;
  uint32_t _curTime = 0;
  int _timeSteps = 0;
  int _alpha = 255;
  bool _skewTowardTop = true;
  int _skew = 0;
  int _shadowX = 0;
  int _shadowY = 0;
  Color _shadowColor{0, 0, 0, 255};
  int _shadowAlpha = 128;
  // Owned; the scaled and rotated picture (null at full size).
  SurfacePtr _scaledSurface;
  // The shown frame changed: rebuild the scaled picture.
  bool _scaledSurfaceStale = false;
  bool _smoothing = true;
  bool _perPixelAccuracy = true;
  bool _bold = false;
  bool _scaleOriginCentered = true;
  bool _moveBackOnNoReceiver = false;
  bool _allowInput = false;
  bool _allowClicks = false;
  bool _allowDragging = false;
  bool _allowTracking = true;
  bool _allowKeystrokes = false;
  bool _allowMouseMoves = true;
  bool _highestPriorityOnDrag = true;
  uint32_t _mouseDownTime = 0;
  int _mouseDownX = 0;
  int _mouseDownY = 0;
  int _trackInside = 1;
  int _grabX = 0;
  int _grabY = 0;
  int _mouseDownAdjustX = 0;
  int _mouseDownAdjustY = 0;
  WString _mouseClickSound;
  WString _mouseOverSound;
  WString _mouseDownSound;
  WString _mouseUpSound;

 private:
  // Ends a move step: moves to the exact position (or the target) and tells OnMove.
  void ReachTarget();
  // Starts the member fade from the current alpha to alpha, up or down.
  void StartFade(int alpha, uint32_t ms, CueListener* listener, bool up);
  // The group deletion, skipping members already handed over.
  void GroupSafeDelete(std::vector<CastMember*>& seen);

  // velocity moves
  float _velX = 0.0f;
  float _velY = 0.0f;
  int _velTargetX = 0;
  int _velTargetY = 0;
  int _gravity = 600;
  int _friction = 0;
  uint32_t _velocityStartTime = 0;
  uint32_t _velocityStepTime = 0;
  // speed moves (the target is the timed move's)
  bool _moveAtSpeed = false;
  float _moveSpeed = 0.0f;
  int _moveFrames = 0;
  bool _moveDone = false;
  // timed scaling (x and y factors) and timed turns (the angle in x)
  Tween _scale;
  Tween _rotate;
  // continuous rotation: _rotateStep degrees every _rotateMs (the step of a
  // timed turn is its direction, and _rotateMs its time)
  bool _spinning = false;
  float _rotateStep = 1.0f;
  int _rotateMs = 0;
  uint32_t _spinTime = 0;
  bool _stopRotatingAtZero = false;
  // blinking
  int _blinkState = BlinkStateIdle;
  int _blinkNextState = BlinkStateIdle;
  uint32_t _blinkStateTime = 0;
  int _blinkCount = 0;
  int _blinkTimes = 1;
  bool _hideAfterBlink = false;
  int _blinkShowTime = 100;
  int _blinkHideTime = 100;
  // cues
  bool _moveCue = false;
  bool _blinkCue = false;
  Receiver* _receiver = nullptr;

  static int _systemGravity;
  static Cast* _defaultCast;
  static DefaultCastSource _defaultCastSource;

  bool _dirty = true;
  int _id = 0;
  Cast* _cast = nullptr;
  CastManager* _animationManager = nullptr;
  Fr::Rectangle _rect;
  std::unique_ptr<Fr::Rectangle> _hotRect;
  Fr::Rectangle _fromRect, _scaledRect, _shadowRect, _totalScreenRect, _emptyRect;
  float _posX = 0.0f;
  float _posY = 0.0f;
  int _priority = 1;
  bool _allowNegativePriority = false;
  int _prevPriority = 1;
  int _prevX = 0;
  int _prevY = 0;
  int _state = 0;
  int _nextState = 0;
  int _prevState = 0;
  int _stateDelay = 1;
  uint32_t _stateTime = 0;
  bool _stateLock = false;
  DraggingListener* _draggingListener = nullptr;
  // the member fade (alpha in x); up when fading in
  Tween _fade;
  bool _fadeUp = true;
  bool _transparentBackground = false;
  bool _deleteOnRemovedFromCast = false;
  RemoveListener* _removeListener = nullptr;
  std::unique_ptr<Color> _transparentColor;
  bool _dirtyCollected = false;
  bool _pauseable = true;
  bool _hideOnPause = false;
  bool _hiddenByPause = false;
  int _number = 0;
  bool _hiddenByCast = false;
  int _savedAlpha = 255;
  std::list<CastMember*> _group;
};

#endif  // FRAMEWORK_CAST_CASTMEMBER_H
