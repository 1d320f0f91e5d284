// The base of everything a cast draws: geometry, visibility, priority, state and cast membership.
#ifndef FRAMEWORK_CAST_CASTMEMBER_H
#define FRAMEWORK_CAST_CASTMEMBER_H

#include <SDL.h>

#include <cstdint>
#include <list>
#include <utility>
#include <vector>

#include "framework/core/Debug.h"
#include "framework/core/Geometry.h"
#include "framework/core/WString.h"

class Canvas;
class Cast;
class CastManager;
class CastMemberTooltip;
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
// Ownership: the cast owns the members listed in it. A member owns its hot
// rectangle, tooltip configuration, transparent colour and scaled surface,
// never its cast, manager, listeners, receiver or group members. The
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

  // --- blinking (the blink steps arrive with the blink work) ----------------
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

  // --- input (the pointer work arrives with the input rules) ----------------
  // End a drag or a tracked press as a cancelled release.
  virtual void CancelDragging();
  virtual void CancelTracking();
  virtual void OnMouseHoverEnded(int /*x*/, int /*y*/) {}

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

  // --- motion (moves arrive with the motion work) ----------------------------
  virtual void HandleMove();
  virtual void OnMove(int /*x*/, int /*y*/, bool /*ended*/) {}
  virtual void HandleScaleAndRotate();
  virtual void HandleCycle() {}
  virtual bool CanMove() { return true; }
  virtual void SetPrevPri(int priority) { _prevPriority = priority; }
  virtual int GetPrevPri() { return _prevPriority; }
  // The hit test, with the skew's trapezoid.
  virtual bool Contains(int x, int y);
  virtual void SetPrevPosition(int x, int y) { _prevX = x; _prevY = y; }
  virtual int GetPrevX() { return _prevX; }
  virtual int GetPrevY() { return _prevY; }
  virtual void SetCueListener(CueListener* listener) { _cueListener = listener; }
  virtual bool IsMoving() { return _moving; }

  // --- the frame step ------------------------------------------------------------
  virtual void Animate(uint32_t frameTime);
  virtual void DoTimeCue();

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
  // State 0 runs at the first frame in a cast.
  virtual void ResetScript();
  virtual bool CheckInputOverride() { return false; }
  // The manager of the cast the member joined last (kept after leaving).
  virtual CastManager* GetAnimationManager() { return _animationManager; }
  virtual void UseTransparentBackground(Color color);
  virtual void UseTransparentBackground() { _transparentBackground = true; }

  // --- alpha and fades (timed fades arrive with the fade work) ---------------
  virtual void DoAlpha();
  virtual void OnAlpha(int /*alpha*/) {}
  // Ignored when negative; otherwise limited to 0..255.
  virtual void SetAlpha(int alpha);
  virtual int GetAlpha() { return _alpha; }
  virtual void FadeIn(int alpha, uint32_t ms, CueListener* listener);
  // When visible: fades to alpha 0 over ms and hides at the end.
  virtual void FadeHide(uint32_t ms, CueListener* listener);
  virtual bool Fading() { return _fadingIn || _fadingOut; }
  virtual bool FadingIn() { return _fadingIn; }
  virtual bool FadingOut() { return _fadingOut; }
  virtual int LimitAlpha(int alpha) { return alpha < 0 ? 0 : (alpha > 255 ? 255 : alpha); }
  virtual void SetDropShadow(int x, int y, Color color, int alpha);
  virtual FrPoint GetShadowPos() { return FrPoint(_shadowX, _shadowY); }
  // The pixel format of the manager's paint canvas, else SDL's video format; may be null.
  virtual SDL_PixelFormat* GetSWPixelFormat();
  // True without a hot rectangle; with one, whether the point lies in it.
  virtual bool OnPixel(int x, int y);

  // --- scale (scaled pictures arrive with the scaling work) -------------------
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
  virtual SDL_Surface* CreateScaledSurface(float /*rotation*/, float /*sx*/, float /*sy*/,
                                           bool /*smooth*/) {
    return nullptr;
  }
  virtual void RefactorDropShadow() {}
  virtual int GetSkew() { return _skew; }
  // Ignored outside [0, 100]; the percentage is truncated.
  virtual void SetSkew(double percent, bool towardTop);
  virtual bool SkewTowardTop() { return _skewTowardTop; }
  virtual bool IsBold() { return _bold; }
  virtual void SetBold(bool bold) { _bold = bold; }
  virtual void UsePerPixelAccuracy(bool on) { _perPixelAccuracy = on; }
  virtual bool IsADialog() { return false; }

  // --- removal -------------------------------------------------------------------
  // The end-of-frame completion of a removal: tells the remove listener and
  // deletes the member when flagged (do not touch the member afterwards then).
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
  const Color* GetTransparentColor() const { return _transparentColor; }
  Fr::Rectangle* GetHotRect() const { return _hotRect; }

 protected:
  // Sets the defaults of every field except position, size and priority.
  void Init();

  // Member kinds that can supply a scaled rectangle set this.
  bool _canScale = false;
  bool _moving = false;
  bool _cycling = false;
  bool _dragging = false;
  bool _tracking = false;
  bool _visible = false;
  float _scaleX = 1.0f;
  float _scaleY = 1.0f;
  float _rotation = 0.0f;
  bool _fadingIn = false;
  bool _fadingOut = false;
  bool _hideAfterFade = false;
  int _blinkDelay = 0;
  int _timeCueDelay = 0;
  int _timeCueData = 0;
  uint32_t _timeCueStart = 0;
  bool _tooltipFadingOut = false;
  CastMemberTooltip* _tooltip = nullptr;
  CueListener* _cueListener = nullptr;

 private:
  static int _systemGravity;

  bool _dirty = true;
  uint32_t _curTime = 0;
  int _id = 0;
  Cast* _cast = nullptr;
  CastManager* _animationManager = nullptr;
  Fr::Rectangle _rect;
  Fr::Rectangle* _hotRect = nullptr;
  Fr::Rectangle _fromRect, _scaledRect, _shadowRect, _totalScreenRect, _emptyRect;
  float _posX = 0.0f;
  float _posY = 0.0f;
  float _velX = 0.0f;
  float _velY = 0.0f;
  int _gravity = 600;
  int _friction = 0;
  bool _skewTowardTop = true;
  int _skew = 0;
  int _priority = 1;
  bool _allowNegativePriority = false;
  int _prevPriority = 1;
  int _prevX = 0;
  int _prevY = 0;
  uint32_t _blinkStateTime = 0;
  int _state = 0;
  int _nextState = 0;
  int _prevState = 0;
  int _stateDelay = 1;
  uint32_t _stateTime = 0;
  bool _stateLock = false;
  DraggingListener* _draggingListener = nullptr;
  uint32_t _fadeStartTime = 0;
  CueListener* _fadeListener = nullptr;
  int _fadeFrom = 255;
  int _fadeTo = 255;
  int _alpha = 255;
  uint32_t _fadeDuration = 0;
  bool _transparentBackground = false;
  int _shadowX = 0;
  int _shadowY = 0;
  Color _shadowColor{0, 0, 0, 255};
  int _shadowAlpha = 128;
  SDL_Surface* _scaledSurface = nullptr;
  bool _perPixelAccuracy = true;
  bool _deleteOnRemovedFromCast = false;
  RemoveListener* _removeListener = nullptr;
  Color* _transparentColor = nullptr;
  bool _dirtyCollected = false;
  bool _pauseable = true;
  bool _hideOnPause = false;
  bool _hiddenByPause = false;
  int _number = 0;
  bool _bold = false;
  bool _scaleOriginCentered = true;
  bool _hiddenByCast = false;
  int _savedAlpha = 255;
  std::list<CastMember*> _group;
};

#endif  // FRAMEWORK_CAST_CASTMEMBER_H
