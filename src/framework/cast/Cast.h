// The scene list of one screen: members kept by priority, their ownership, deferred removal and the animation pass.
#ifndef FRAMEWORK_CAST_CAST_H
#define FRAMEWORK_CAST_CAST_H

#include <cstdint>
#include <initializer_list>
#include <list>
#include <vector>

#include "framework/cast/CastMember.h"
#include "framework/core/Debug.h"
#include "framework/core/Geometry.h"
#include "framework/core/WString.h"
#include "framework/core/SurfacePtr.h"

class AppScriptServices;
class Canvas;
class CastManager;
class Font;
class FrameworkServices;
class Image;
class DialogAttachListener;
class InputCatcher;
class Receiver;

// A cast keeps its members sorted by priority, lowest value first (nearest
// the viewer: painted last, offered input first); among equal values the
// member added later stands first.
//
// Ownership: the cast owns every member in its list and deletes them when it
// is destroyed. A removed member leaves the list at once and is told
// (RemovedFromCast) at the end of the frame. The cast owns its dirty
// rectangles; it does not own its manager, fade canvas, cursor member,
// receivers or listeners. Main thread only.
class Cast : public Debug {
 public:
  // The manager is not owned and may be null (a cast without a screen).
  Cast(CastManager* manager, Canvas* fadeCanvas);
  ~Cast() override;
  Cast(const Cast&) = delete;
  Cast& operator=(const Cast&) = delete;

  CastManager* GetAnimationManager() const { return _manager; }
  // The manager is going away: the cast works on without one.
  void DetachManager() { _manager = nullptr; }
  const std::list<CastMember*>& GetCastMembers() const { return _members; }
  // The same members in the same order, as one array (for the passes of
  // every frame).
  const std::vector<CastMember*>& GetMemberOrder() const { return _order; }
  // False for null.
  bool Contains(CastMember* member) const;
  bool RemovedMembersContains(CastMember* member) const;

  // Lists the member by priority and repaints it; null and listed members
  // are ignored; a cursor member (kind 5) becomes the cursor instead.
  void Add(CastMember* member);
  // Takes the member out at once. Unless quiet, repaints its area and queues
  // it (once) for its end-of-frame removal notice.
  void Remove(CastMember* member, bool quiet = false);
  void RemoveAll();
  // Deletes a member safely: a listed one is removed now and deleted at the
  // end of the frame; one neither listed nor queued is deleted at once; a
  // queued one is left to its own delete-on-removal setting.
  void SafeDelete(CastMember* member);
  // When a member let go of for good is deleted.
  enum class ReleaseTime {
    // At the end of the cast's animation cycle: right for anything a frame
    // may still be in (a member whose own press, cue or notice is running, a
    // loop over the cast's members, a screen whose members are mid-call),
    // and the usual choice while the game runs.
    kAtCycleEnd,
    // At once, the cast's cycle ended here: right only where no frame may
    // come to end it (a teardown, a script going away) or where what the
    // member borrows goes next (the configuration its dialog reads), and
    // never from a call of the member itself or of its cast's pass.
    kNow,
  };
  // A member leaves for good: through the cast that lists or queues it (its
  // own, else the first of others that does), which deletes it as when says;
  // a member no cast holds is deleted at once. Nothing for null. Main thread
  // only.
  static void Release(CastMember* member, ReleaseTime when,
                      std::initializer_list<Cast*> others = {});
  // The end of the frame: removal notices, newest removal first.
  void EndAnimationCycle();
  // Deletes every listed member (last first), telling the script first when
  // one is given, and clears the input pointers, dialog slots and dirty areas.
  void DestroyCastMembers(AppScriptServices* script);
  // Sets the software cursor (a CastMemberCursor); ignored when the
  // application runs embedded in a host.
  void SetCursor(CastMember* cursor);
  CastMember* GetCursorMember() const { return _cursor; }

  // Becoming (or ceasing to be) its manager's current cast.
  void Start();
  void Stop();
  // Hide every visible member (fading over ms) / show them again.
  void HideVisible(int ms);
  void RestoreHidden(int ms);
  bool IsMoving() const;

  // The per-frame pass: animates the members (last first; pauseable ones are
  // skipped while paused) and returns the measured frames per second once
  // per 500 ms window, else 0.
  int Animate(uint32_t now, bool paused, int averageFps);
  void SetTicksPerSecond(double ticks) { _ticksPerMs = ticks / 1000.0; }
  int GetVelocityTicks() const { return _velocityTicksThisFrame; }
  double GetVelocityClock() const { return _velocityClock; }
  void PauseVelocity() { _velocityPaused = true; }
  void UnpauseVelocity() { _velocityPaused = false; }
  bool IsVelocityPaused() const { return _velocityPaused; }
  int GetFPS() const { return _fpsValue; }

  void OnPause();
  void OnResume();
  void AdjustPauseTimes(uint32_t ms);

  // Tells every member of a snapshot of the list, sender included, the text.
  void BroadcastToMembers(CastMember* sender, const WString& text, const BroadcastArgs& args);
  template <typename... A>
  void BroadcastToMembers(CastMember* sender, const WString& text, const A&... a) {
    BroadcastToMembers(sender, text, BroadcastArgs{BroadcastArg(a)...});
  }
  // Writes the list to the log.
  void Dump();

  // --- dirty rectangles -------------------------------------------------------
  // The list holds values in one array whose storage is kept from frame to
  // frame. Lists a copy of the rectangle (repaint count 2) when force is
  // set, off-screen rectangles are enabled or it is on screen; returns
  // whether it was listed.
  bool AddDirtyRect(const Fr::Rectangle& rect, bool force);
  bool AddDirtyRect(int16_t x, int16_t y, int16_t w, int16_t h, bool force);
  // Counts every rectangle down once (to 0 with all) and drops spent ones;
  // unless all, rectangles still counting stay listed, in order.
  void ClearDirtyRects(bool all);
  // Areas listed so far, and those of them listed by the animation steps of
  // members that change only on the beat of a scene at rest (stepped at
  // AnimationManager::kRestingBeatsPerSecond): the manager tells by the two
  // whether anything changed between beats. Both only grow.
  uint64_t GetDirtyOffers() const { return _dirtyOffers; }
  uint64_t GetOnBeatOffers() const { return _onBeatOffers; }
  const std::vector<Fr::Rectangle>& GetDirtyRects() const { return _dirtyRects; }
  // Marks visible, clean members whose area meets the rectangle dirty;
  // returns how many.
  int MarkMoreDirty(Fr::Rectangle* rect);
  // The same for every rectangle of the list in one pass over the members
  // (each member's area is taken once, not once per rectangle).
  int MarkMoreDirty(const std::vector<Fr::Rectangle>& rects);
  void SetFadeCanvas(Canvas* canvas) { _fadeCanvas = canvas; }
  Canvas* GetFadeCanvas() const { return _fadeCanvas; }
  int GetFadePriority() const { return _fadePriority; }

  // --- background ----------------------------------------------------------------
  // The image (borrowed: it stays its giver's) becomes the background; the
  // previous one is deleted only when the cast made it (by key), and a
  // zoomed copy of it (ZoomBackground) is dropped. Repaints the screen.
  void SetBackground(Image* image);
  // A background over frame 0 of the cached sheet of key, which stays locked
  // in the image cache while it is the background. Deletes only a previous
  // background the cast made itself. An unknown key leaves no background.
  void SetBackground(const WString& key);
  // A frame of a Flash movie drawn into the current background image: only
  // while a Flash player is available (otherwise nothing happens).
  void SetBackground(const WString& movie, int frame);

  // --- the full-screen Flash movie (painted in place of the background) ----------
  // Stops a running movie first; false without Flash, else whether it started.
  bool StartFullScreenFlashMovie(const WString& movie, int level, bool keepLastFrame,
                                 int startFrame, int stopFrame);
  void StopFullScreenFlashMovie();
  bool IsFullScreenFlashMoviePlaying();
  // The level the running movie was started with: at any level but 2 the
  // members are not painted over it, below 1 not the cursor either.
  int GetFullScreenFlashMovieLevel() const { return _fullScreenMovieLevel; }
  Image* GetFlashFrameImage();
  Image* GetBackground() const { return _background; }
  const WString& GetBackgroundKey() const { return _backgroundKey; }
  // Unlocks the key and lets go of the background: the cast's own (made by
  // key) is deleted, a given one is left to its giver.
  void DeleteBackground();
  // Forgets the background without deleting it (its caller takes over one
  // the cast made).
  void ForgetBackground();
  // The background is drawn rows lower over a fill of the colour.
  void SetBackgroundOffset(int rows, const Color& color);
  // A zoomed copy drawn instead of the background; a zoom of 1.0 ends it.
  void ZoomBackground(float zoom, int x, int y);
  // ZoomBackground with the copy made ahead (ZoomedCopy of the current
  // background at that zoom), which the cast takes over.
  void UseZoomedBackground(SDL_Surface* zoomed, int x, int y);
  // The copy ZoomBackground draws for the picture at the zoom (the caller's;
  // null without a picture). Any thread, while no other touches the picture.
  static SDL_Surface* ZoomedCopy(Image* picture, float zoom);
  SDL_Surface* GetZoomedBackground() const { return _zoomedBackground.get(); }
  // Paints the background into one rectangle of the canvas (under a clip).
  void PaintBackground(Canvas* canvas, Fr::Rectangle* rect);
  // The same into each rectangle of the list; the canvas's clip is the same
  // afterwards.
  void PaintBackground(Canvas* canvas, const std::vector<Fr::Rectangle>& rects);

  // --- painting ---------------------------------------------------------------------
  // Paints, from the farthest member to the nearest, the members whose
  // priority lies in [lowest, highest] into the canvas's dirty rectangles,
  // drawing the fade layer before the first member in front of the fade
  // priority (or after all of them).
  void Paint(Canvas* canvas, bool forceAll, int lowest, int highest);
  // The low-detail fade: squares of averaged, darkened colour; true when it drew.
  bool FadeSpecial(Canvas* canvas);
  bool IsSpecialFadeActive() const { return _specialFadeActive; }
  // The fade layer (or a running transition) over one rectangle.
  void BlitFadeCanvas(Canvas* canvas, Fr::Rectangle* rect);
  // Whether Paint draws a running transition over each of the canvas's
  // rectangles that covers all of it (ScreenTransition::CoversItsAreas): a
  // background painted there first would never be seen.
  bool TransitionCoversBackground() const;
  // The software cursor is repainted only when it changed (moved, another
  // picture or frame, its alpha or shadow, shown or hidden) or something
  // under it is repainted. AddCursorDirty, before the frame's areas are
  // collected, lists where it was and where it is when it changed;
  // CoverCursor, after they are merged, adds its area to rects when one of
  // them reaches under it (true: added, merge again). PaintCursor then paints
  // it when either happened.
  void AddCursorDirty();
  bool CoverCursor(std::vector<Fr::Rectangle>& rects);
  void PaintCursor(Canvas* canvas, bool unused = false);
  // Whether this frame paints the cursor (set by the two above).
  bool CursorDue() const { return _cursorDue; }
  // The picture under the fade layer. A step of a master fade changes only
  // the layer's alpha: the background and the members behind the layer (up
  // to the first member nearer than the fade priority) compose the same
  // picture as in the step before, so the cast keeps it from one step to
  // the next. NoteUnderFadeChanges, at the start of a frame's paint, before
  // the cursor's areas are listed: whether anything behind the layer
  // changed since the last paint (a member dirty, an area listed, the
  // members behind the layer, their order, priorities or visibility, the
  // background, its offset, zoom or movie, the fade priority); a change
  // forgets the kept picture. UseUnderFade, after the frame's areas are
  // marked; wholeFadeStep: the frame repaints the whole canvas (for a fade
  // step alone unless changedElsewhere); changedElsewhere: its manager saw
  // what the cast cannot (another full repaint asked, an area offered to
  // the manager straight, a transition, a movie), which forgets the
  // picture too. In a whole fade step with nothing changed and a picture
  // kept for the canvas it copies the picture into the canvas and returns
  // true: the pass then leaves the background and the members behind the
  // layer out. Otherwise such a step keeps the picture its pass composed
  // when the fade layer is drawn; a frame of areas alone leaves the kept
  // picture as it is. Without the fade layer
  // (or under the low-detail fade, a wide-screen shift, a scrolling
  // background) nothing is kept, and the picture goes with the layer. Main
  // thread.
  void NoteUnderFadeChanges();
  bool UseUnderFade(Canvas* canvas, bool wholeFadeStep, bool changedElsewhere);
  // Follows the manager's master alpha (above 255 counts as 255).
  void AdjustAlpha(int alpha);
  int GetFadeAlpha() const { return _fadeAlpha; }
  bool IsFadeLayerOn() const { return _fadeLayerOn; }
  // Clears the fade canvas to the colour.
  void SetFadeColor(const Color& color);
  void SetFadePriority(int priority);

  // --- input ---------------------------------------------------------------------
  // Mouse, pad and key events from the manager. Members are offered an event
  // nearest first; the drag or track member keeps the mouse until release;
  // an attached dialog takes the mouse before any member. The input catcher
  // sees every event after it, with whether the cast took it.
  void MouseDown(int x, int y, int button);
  void MouseUp(int x, int y, int button);
  void MouseDrag(int x, int y);
  void MouseMove(int x, int y);
  // The pointer rested (the manager calls this after 1000 ms without mouse events).
  void MouseHover(int x, int y);
  // Returns whether the hover goes on.
  bool MouseHoverEnded(int x, int y, bool afterMove);
  void JoystickButtonDown(int x, int y, int button);
  void JoystickButtonUp(int x, int y, int button);
  void JoystickTriggerMove(int x, int y, int value, int button);
  void JoystickMove(int x, int y, int a, int b, int c, int button);
  // True when a member (or the catcher) took the key.
  bool KeyDown(SDLKey key, SDLMod modifiers, unsigned short ch, bool alphanumeric);
  bool KeyUp(SDLKey key, SDLMod modifiers, unsigned short ch, bool alphanumeric);

  // The handled flags: whether the cast or a member took the last event of each kind.
  enum HandledKind {
    kHandledMouseDown, kHandledMouseUp, kHandledMouseDrag, kHandledMouseMove,
    kHandledPadDown, kHandledPadUp, kHandledPadTrigger, kHandledPadMove, kHandledCount
  };
  // (A sub-scene member reads them to learn whether its own scene took an
  // event; the manager clears them before each event.)
  bool GetHandled(HandledKind kind) const {
    return kind >= 0 && kind < kHandledCount && _handled[kind];
  }
  bool Handled(HandledKind kind) const { return GetHandled(kind); }
  void SetHandled(HandledKind kind, bool on) {
    if (kind >= 0 && kind < kHandledCount) _handled[kind] = on;
  }

  // --- dialog slots (dialogs are members with DialogServicesOf) -------------
  // Attaches the dialog to the modal slot, or above it to the top slot; a
  // null dialog detaches the top dialog, else the modal one. Returns whether
  // a dialog is attached afterwards. Presses within 350 ms of an attach are ignored.
  bool AttachDialog(CastMember* dialog, bool modeless, bool top);
  // Takes the dialog out of whichever slot holds it: the active dialog as by
  // AttachDialog(null); the modal dialog beneath a top dialog leaves its slot
  // alone, with Detach and the attach listener's DialogDetached (not top).
  // False when no slot holds it (or it is null).
  bool LeaveDialogSlot(CastMember* dialog);
  // Detaches every listed dialog (telling it DetachDialog first when
  // tellDetach); true when there was one.
  bool ForceDialogsDispose(bool tellDetach);
  // The top slot, else the modal slot.
  CastMember* GetDialog() const { return _topDialog ? _topDialog : _modalDialog; }
  bool IsModalDialogUp();
  bool TopDialogUp() const { return _topDialog != nullptr; }
  // The top slot is filled, or the modal slot holds a dialog that is not modeless.
  bool ModalDialogUp();
  CastMember* GetTopDialog() const { return _topDialog; }
  CastMember* GetModalDialog() const { return _modalDialog; }
  uint32_t GetAttachTime() const { return _attachTime; }
  // Presses this soon after a dialog was attached, or after the cast
  // arrived, are ignored.
  static constexpr uint32_t kAttachGuardMs = 350;
  // A point outside every member: a move or a release there ends what the
  // pointer was over or held.
  static constexpr int kFarAway = 10000;
  // Whether a press now reaches what it is dealt to: false while it would
  // fall within the guard time of an attach or of the cast's arrival, and
  // while presses are held, unless a modal dialog takes the press (a hold
  // keeps presses from the members only, see HoldPresses).
  bool TakesPresses() const;
  // The cast arrives (it becomes its manager's current cast, its screen is
  // shown): presses are ignored for the guard time from now, so that the
  // rest of a burst of clicks meant for what was shown before does not
  // land on it.
  void GuardPresses();
  // While held (the screen is leaving, or not ready yet) presses to the
  // members are ignored; letting go starts the guard time of an arrival. A
  // modal dialog over them (shown meanwhile, for instance a result raised
  // while the screen still loads) is there to be answered: it takes presses
  // once its attach guard is over, held or not.
  void HoldPresses(bool hold);
  bool PressesHeld() const { return _pressesHeld; }
  // Observers (not owned).
  void SetInputCatcher(InputCatcher* catcher) { _inputCatcher = catcher; }
  InputCatcher* GetInputCatcher() const { return _inputCatcher; }
  void SetDialogAttachListener(DialogAttachListener* l) { _dialogAttachListener = l; }

  // --- input pointers (not owned) -------------------------------------------------
  // The members call these when a press becomes a drag or a tracked press.
  void Dragging(CastMember* m) { _dragMember = m; }
  void Tracking(CastMember* m) { _trackMember = m; }
  // End the drag or tracked press as a cancelled release.
  void CancelDragging();
  void CancelTracking();
  CastMember* GetDragObj() const { return _dragMember; }
  CastMember* GetTrackObj() const { return _trackMember; }
  CastMember* GetDragMember() const { return _dragMember; }
  CastMember* GetTrackMember() const { return _trackMember; }
  CastMember* GetPressedDialog() const { return _pressedDialog; }
  CastMember* GetMouseOverMember() const { return _mouseOverMember; }
  void ResetMouseOverObj() { _mouseOverMember = nullptr; }
  CastMember* GetHoverMember() const { return _hoverMember; }
  CastMember* GetPadOverMember() const { return _padOverMember; }
  // Direct setters of the pointers (no member is told).
  void SetDragMember(CastMember* m) { _dragMember = m; }
  void SetTrackMember(CastMember* m) { _trackMember = m; }
  void SetMouseOverMember(CastMember* m) { _mouseOverMember = m; }
  void SetHoverMember(CastMember* m) { _hoverMember = m; }
  void SetPadOverMember(CastMember* m) { _padOverMember = m; }
  void SetTopDialog(CastMember* m) { _topDialog = m; }
  void SetModalDialog(CastMember* m) { _modalDialog = m; }

  // --- drop targets (not owned) ------------------------------------------------------
  // Add ignores duplicates and null; remove takes out the first match.
  void AddReceiver(Receiver* r);
  void RemoveReceiver(Receiver* r);
  void RemoveAllReceivers() { _receivers.clear(); }
  bool ReceiversContains(Receiver* r) const;
  // Restricted receivers are skipped while listed.
  void SetRestrictionOn(Receiver* r);
  void LiftRestrictionOn(Receiver* r);
  void RemoveAllRestricted() { _restrictedReceivers.clear(); }
  bool RestrictedContains(Receiver* r) const;
  const std::list<Receiver*>& GetReceivers() const { return _receivers; }
  const std::list<Receiver*>& GetRestrictedReceivers() const { return _restrictedReceivers; }
  // The receiver that takes the dragged member (tested at its centre, then
  // at its four quarter points), or null.
  Receiver* DetermineReceiverOnDrag(CastMember* member);
  // The first receiver that accepts the clicked member, or null.
  Receiver* DetermineReceiverOnClick(CastMember* member);

  // The frame-rate text member, a listed member of this cast, or null.
  CastMember* GetFPSText() const { return _fpsText; }
  // The frame-rate text: without a font nothing happens. On creates the
  // text member (once, listed in this cast) and shows it; off hides it.
  void ShowFPS(bool on, Font* font);
  bool IsFPSShown() const { return _fpsShown; }

  void SetFPSText(CastMember* text) { _fpsText = text; }

 private:
  // Clears the mouse-over, pad-over, hover, pressed-dialog, dialog-slot,
  // cursor and frame-rate pointers that name a member about to be deleted.
  void ForgetInputPointer(CastMember* member);
  bool HasInputFocus() const;
  bool IsModeless(CastMember* dialog) const;
  // The dialog that takes the mouse before every member: the top dialog,
  // else the main dialog unless it is modeless; null when there is none.
  CastMember* MouseDialog() const;
  // The first member that is visible, takes input and contains the point.
  bool Offerable(CastMember* m, int x, int y);
  // Visible, takes input and keystrokes.
  static bool TakesKeys(CastMember* m);
  // Offers an event to the listed members in order, over a snapshot of the
  // list (members that left meanwhile are skipped): each member that accepts
  // is asked to take it; the first that takes it is returned, null when none.
  template <typename Accepts, typename Takes>
  CastMember* OfferToMembers(Accepts accepts, Takes takes) {
    const std::list<CastMember*> snapshot = _members;
    for (CastMember* m : snapshot) {
      if (!Contains(m) || !accepts(m)) continue;
      if (takes(m)) return m;
    }
    return nullptr;
  }

  CastManager* _manager = nullptr;
  std::list<CastMember*> _members;
  // _members as one array, kept in step by Add, Remove and
  // DestroyCastMembers (the only places that change the list).
  std::vector<CastMember*> _order;
  std::vector<CastMember*> _removedMembers;
  // Counts every departure from the list, so a pass over a snapshot knows
  // whether any of its members may be gone.
  uint64_t _removals = 0;
  uint64_t _dirtyOffers = 0;
  uint64_t _onBeatOffers = 0;
  CastMember* _cursor = nullptr;
  // How the cursor looked where it was last painted (valid: painted since
  // the cast's last paint without it).
  CastMember::Look _cursorPainted;
  bool _cursorPaintedValid = false;
  bool _cursorDue = false;
  CastMember* _fpsText = nullptr;
  bool _fpsShown = false;
  bool _fullScreenMovie = false;
  int _fullScreenMovieLevel = 0;
  uint32_t _fpsWindowStart = 0;
  int _fpsValue = 0;
  int _framesCounted = 0;
  double _velocityClock = 0.0;
  double _prevVelocityClock = 0.0;
  uint32_t _lastAnimateTime = 0;
  double _ticksPerMs = 0.1;
  bool _velocityPaused = false;
  int _velocityTicksThisFrame = 0;

  // The steps of Animate: every member's animation step (those of a
  // pause-able kind skipped while paused), the frame rate counted over half
  // a second (its new value, 0 while the window runs) and shown, and the
  // running full-screen movie stepped while it plays, or stopped once it
  // has ended (its last frame kept as the background when it says so).
  void AnimateMembers(uint32_t now, bool paused);
  int CountFrameRate(int averageFps);
  void AnimateFullScreenMovie();
  void AskFullRepaint();
  FrameworkServices* Framework() const;
  bool HighDetail() const;
  void ReleaseZoomedBackground();

  int MarkMoreDirty(const Fr::Rectangle* rects, size_t count);
  void PaintBackground(Canvas* canvas, const Fr::Rectangle* rects, size_t count);
  // The storage of the member snapshots of Animate and Paint, kept from
  // frame to frame.
  std::vector<CastMember*> _animateSnapshot, _paintSnapshot;

  // A copy of a rectangle starts its repaint count anew, so the list grows
  // through PushDirty, which carries the counts over.
  void PushDirty(const Fr::Rectangle& rect);
  std::vector<Fr::Rectangle> _dirtyRects;
  Canvas* _fadeCanvas = nullptr;
  int _fadePriority = -2;
  // What the picture under the fade layer was composed of: the background
  // as drawn and the members behind the layer in paint order.
  struct UnderFadeMember {
    CastMember* member;
    int priority;
    bool visible;
    bool operator==(const UnderFadeMember& o) const {
      return member == o.member && priority == o.priority && visible == o.visible;
    }
  };
  struct UnderFadeLook {
    Image* background = nullptr;
    Canvas* picture = nullptr;
    Fr::Rectangle source;
    int offset = 0;
    Color offsetColor;
    SDL_Surface* zoomed = nullptr;
    int zoomX = 0, zoomY = 0;
    bool movie = false;
    int fadePriority = 0;
    std::vector<UnderFadeMember> members;
    bool operator==(const UnderFadeLook& o) const;
  };
  enum class UnderFadePass { kPaint, kKeep, kReused };
  // Whether the kept picture can serve at all: the fade layer on at full
  // detail, on a screen without a wide-screen shift, no full-screen movie,
  // a background that does not scroll.
  bool UnderFadeKeepable() const;
  void LookUnderFade(UnderFadeLook& look) const;
  // The pass's picture in the canvas becomes the kept one.
  void KeepUnderFade(Canvas* canvas);
  void ForgetUnderFade();
  std::unique_ptr<Canvas> _underFade;
  bool _underFadeValid = false;
  // Nothing behind the layer changed since the last paint.
  bool _underFadeClean = false;
  UnderFadePass _underFadePass = UnderFadePass::kPaint;
  UnderFadeLook _underFadeLook, _underFadeNow;
  int _fadeAlpha = 255;
  bool _fadeLayerOn = false;
  bool _specialFadeActive = true;

  // The background shown: _ownBackground (made by key) or a given one.
  Image* _background = nullptr;
  std::unique_ptr<Image> _ownBackground;
  WString _backgroundKey;
  SurfacePtr _zoomedBackground;
  int _zoomSourceX = 0;
  int _zoomSourceY = 0;
  int _backgroundOffset = 0;
  Color _offsetColor;

  CastMember* _dragMember = nullptr;
  CastMember* _trackMember = nullptr;
  CastMember* _mouseOverMember = nullptr;
  CastMember* _hoverMember = nullptr;
  CastMember* _padOverMember = nullptr;
  CastMember* _topDialog = nullptr;
  CastMember* _modalDialog = nullptr;
  CastMember* _pressedDialog = nullptr;
  InputCatcher* _inputCatcher = nullptr;
  DialogAttachListener* _dialogAttachListener = nullptr;
  uint32_t _attachTime = 0;
  uint32_t _arrivalTime = 0;
  bool _pressesHeld = false;
  bool _handled[kHandledCount] = {};
  std::list<Receiver*> _receivers;
  std::list<Receiver*> _restrictedReceivers;
};

#endif  // FRAMEWORK_CAST_CAST_H
