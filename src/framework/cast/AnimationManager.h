// The frame engine of one screen or sub-scene: time, cast switch, master fades, dirty areas, painting and showing.
#ifndef FRAMEWORK_CAST_ANIMATIONMANAGER_H
#define FRAMEWORK_CAST_ANIMATIONMANAGER_H

#include <SDL.h>

#include <cstdint>
#include <deque>
#include <list>
#include <memory>
#include <vector>

#include "framework/cast/CastManager.h"
#include "framework/cast/Tween.h"
#include "framework/core/Event.h"
#include "framework/core/FramePacer.h"
#include "framework/core/Geometry.h"
#include "framework/core/Timer.h"
#include "framework/media/Canvas.h"

class Cast;
class CueListener;
class MouseMoveListener;
class FrameworkServices;
class GameTime;
class Script;
class ScreenTransition;

// A manager is a Canvas over the surface it paints: the video surface for
// the main manager, a sub-scene surface for a secondary one (owned as any
// canvas surface; SDL never frees the video surface itself).
//
// Ownership: the manager owns its own cast, its GameTime, its dimension, its
// fade canvas, its screen buffer and its queued input events. It does not
// own the casts that scripts create and switch to, its script, the
// framework, attached timers or screen transitions.
//
// What a sub-scene member that hosts a secondary manager offers it: its own
// coordinate change and event filters. The host member implements this
// interface next to CastMember; without it a manager changes nothing.
class SceneHost {
 public:
  virtual ~SceneHost() = default;
  virtual void TransmogrifyCoordinates(int& /*x*/, int& /*y*/) {}
  // False drops the event undispatched.
  virtual bool MouseEventFilter(Event* /*event*/) { return true; }
  virtual bool JoystickEventFilter(Event* /*event*/) { return true; }
};

// Each pass of the event loop calls DoIt and then Render. Main thread only.
class AnimationManager : public Canvas, public CastManager, public TimerHost {
 public:
  // The framework may be null (every service then has its default). A
  // secondary manager is hosted by a sub-scene member (SetOwnerMember).
  // Paints on a surface another object owns and frees: the screen (SDL's or
  // the video wrapper's), a sub-scene's surface (its member's).
  AnimationManager(FrameworkServices* framework, SDL_Surface* screen, bool fullScreen, bool main);
  // Paints on a surface of its own, freed with the manager.
  AnimationManager(FrameworkServices* framework, SurfacePtr own, bool fullScreen, bool main);
  ~AnimationManager() override;
  AnimationManager(const AnimationManager&) = delete;
  AnimationManager& operator=(const AnimationManager&) = delete;

  // The frame: advance time, switch casts, tick the script, step the master
  // fade, dispatch input, animate the cast.
  virtual void DoIt();
  // Repaint the dirty areas, show them, end the animation cycle, deliver the
  // sound-end cues, carry out a pending screen-mode switch.
  virtual void Render();

  // False while the owner member's manager has run 3 frames or fewer.
  bool AllowedToRun();
  // The manager's current cast comes on (a cast switch, a sub-scene
  // started): the input queued before is dropped, and the cast ignores
  // presses for its guard time (Cast::GuardPresses). Stopping drops the
  // queue alone.
  void InputArrives();
  void InputLeaves() { DiscardQueuedEvents(); }
  void SetScript(Script* script) { script_ = script; }
  Script* GetScript() const { return script_; }
  // The cast becomes current at the next DoIt.
  void SetCast(Cast* cast) { pendingCast_ = cast; }
  // The cast is going away: when it is the current or the requested cast,
  // the manager's own cast takes its place at once (the owner of a cast
  // calls this before destroying it).
  void ReleaseCast(Cast* cast);
  Cast* GetCast() const { return currentCast_; }
  Cast* GetOwnCast() const { return ownCast_.get(); }
  Dimension* GetDimension() { return &dimension_; }
  void SetX(int x) { screenX_ = x; }
  void SetY(int y) { screenY_ = y; }
  int GetScreenX() const { return screenX_; }
  int GetScreenY() const { return screenY_; }
  bool GetDoubleBuffered();
  void SetDoubleBuffered(bool on) { doubleBuffered_ = on; }
  // The screen is double-buffered and painted through the screen buffer
  // (full screen): each area is painted in two frames, one for each page.
  bool PagesFlip();
  bool IsMain() const { return main_; }
  bool IsFullScreen() const { return fullScreen_; }
  int GetFrameCounter() const { return frameCounter_; }
  uint32_t GetFrameTime() const { return frameTime_; }
  FrameworkServices* GetFrameworkServices() const { return framework_; }
  GameTime* GetGameTime() { return gameTime_.get(); }

  // The sub-scene member hosting a secondary manager, and its manager (not owned).
  void SetOwnerMember(CastMember* member, AnimationManager* ownerManager);
  AnimationManager* GetOwnerManager() const { return ownerManager_; }

  // Replaces the surface a secondary manager paints, which its sub-scene
  // member owns (it drops its surface while it is not shown and makes a new
  // one): with a surface, the next frame repaints it whole.
  void SetSceneSurface(SDL_Surface* surface);

  // The canvas painted into: the screen buffer for a full-screen,
  // double-buffered main manager, otherwise the manager itself.
  Canvas* GetPaintCanvas();
  Canvas* GetScreenBuffer() const { return screenBuffer_.get(); }

  // Refused (false) while a full repaint is pending; otherwise the result of
  // the paint canvas's AddDirtyRect (true: listed). The pointer form deletes
  // a listed rectangle, as Canvas's does.
  bool AddDirtyRect(const Fr::Rectangle& r, bool force = false) override;
  using Canvas::AddDirtyRect;
  // Clears the paint canvas's dirty list.
  void ClearDirtyRects() override;
  // Queues one whole-surface rectangle for this frame (and, in full screen,
  // two more whole frames).
  void RepaintAll() override;
  void RepaintAll(bool /*unused*/) { RepaintAll(); }
  bool IsFullRepaintPending() const { return fullRepaintPending_; }
  int GetExtraFullRepaints() const { return extraFullRepaints_; }
  // Moves the dirty areas of the cast and its members into the paint canvas
  // and merges touching ones. Notes whether every area only repeats what the
  // last frame painted (the second frame of a double-buffered area, no
  // member dirty, no full repaint, no new areas noted).
  void ProcessDirtyRects(bool offscreenBuffer);
  // What ProcessDirtyRects last noted.
  bool RepeatsOnly() const { return repeatsOnly_; }
  // Areas given to the paint canvas from outside the cast (a sub-scene's
  // repaint) hold new pixels: the next frame is more than a repeat.
  void NoteNewAreas() { newAreas_ = true; }
  // The merge of touching rectangles, in place: touching ones become their
  // bounding box until no two touch; the kept ones stay in list order. No
  // allocation once the thread's working storage has grown to the list.
  static void MergeDirtyRects(std::vector<Fr::Rectangle>& rects);

  // What this manager's frames painted and showed since it was made: the
  // merged areas repainted (with any a member listed while painting), and
  // the areas handed to the screen (for a
  // sub-scene, to the scene it lies in; a page flip shows the whole
  // screen). A frame that paints or shows nothing adds only to frames. Main
  // thread; the benchmarks read the main manager's (the scripted player's
  // report, FW_FRAME_COUNTS).
  struct FrameCounts {
    uint64_t frames = 0;
    uint64_t paintedFrames = 0;
    uint64_t paintedRects = 0;
    uint64_t paintedPixels = 0;
    uint64_t shownFrames = 0;
    uint64_t shownRects = 0;
    uint64_t shownPixels = 0;
  };
  const FrameCounts& GetFrameCounts() const { return counts_; }
  // One frame's list: its rectangles and their pixels.
  struct AreaTally {
    uint64_t rects = 0;
    uint64_t pixels = 0;
  };

  // Frame pacing of the main manager: after each shown frame it sleeps until
  // the frame's deadline at the "framerate" setting (60 by default), at least
  // "windowsdelay" in a window. Frames that reach no display (SDL's dummy
  // driver, host mode) only sleep "windowsdelay", so that in-process tests
  // run their frames at full speed, unless PaceWithoutDisplay(true): the
  // game program paces them as a window's (tests of the pacing too).
  static void PaceWithoutDisplay(bool on);
  // A scene at rest is looked at on a slower beat: once a frame showed
  // nothing, each frame ends at the next beat of kRestingBeatsPerSecond on
  // the frame clock, the beat on which members stepped at that many steps
  // a second (CastMember::SetTimeSteps) change, so that their changes come
  // in the frame of their beat; a frame that shows only their changes rests
  // too. What moves fast goes back to "framerate": a second frame in a row
  // that shows a change made between beats (by anything else), or a frame
  // with the player's input (a key, a press, a move of the pointer). Only
  // while "framerate" is above the beat.
  static constexpr int kRestingBeatsPerSecond = 30;

  // Master fades. Refused (false) without force while a transition is
  // scheduled or running. The listener (not owned) gets cue 7 (in), 8 (out)
  // or 9 (to another value) at the end, or at once when nothing is to fade.
  bool FadeIn(uint32_t ms, CueListener* listener, bool force = false);
  bool FadeOut(uint32_t ms, CueListener* listener, bool force = false);
  // The target is limited to 0..255.
  bool FadeTo(int alpha, uint32_t ms, CueListener* listener, bool force = false);
  bool PreventFades() const { return transition_ != nullptr; }
  // The listener is going away: a running master fade ends without telling it.
  void ForgetFadeListener(CueListener* listener) {
    if (listener != nullptr && fade_.listener == listener) fade_.listener = nullptr;
  }
  float GetFadePercentage() const;
  bool FadingIn() const { return fade_.active && fadeUp_; }
  bool FadingOut() const { return fade_.active && !fadeUp_; }
  int GetMasterAlpha() override { return masterAlpha_; }
  void SetMasterAlpha(int alpha);
  // Sets the value alone (a transition's end); the next fade step lets the
  // cast follow it.
  void SetMasterAlphaValue(int alpha) { masterAlpha_ = alpha < 0 ? 0 : (alpha > 255 ? 255 : alpha); }
  void SetFadePriority(int priority);
  // The fade colour of the fade layer, now and whenever it is made again.
  void SetFadeColor(const Color& color);
  // The fade layer (a canvas of the manager's size in the fade colour) is
  // made only while it is needed: while the master alpha is below 255 or a
  // transition is scheduled or running; it is released when the scene is
  // fully shown again. CreateFadeCanvas makes it at once (its surface alpha
  // 255 - alpha); null while there is none.
  void CreateFadeCanvas(int alpha);
  Canvas* GetFadeCanvas() const { return fadeCanvas_.get(); }
  void RemoveFadeCanvas();
  // Added to the fade start at the next fade step (the pause work sets it).
  void SetPauseShift(int ms) { pauseShift_ = ms; }

  // The transition (not owned) becomes the scheduled one.
  void ScheduleScreenTransition(ScreenTransition* transition);
  ScreenTransition* GetScreenTransition() override { return transition_; }
  bool IsTransitionPending() const { return transitionPending_; }
  bool IsTransitionRunning() override { return transition_ && !transitionPending_; }

  // --- input ---------------------------------------------------------------------
  // Mouse and pad events are queued (when master input is on) and handled
  // in the next DoIt; the queues own their events. Always true.
  bool MouseDown(int x, int y, int button);
  bool MouseUp(int x, int y, int button);
  bool MouseMove(int x, int y);
  bool MouseDrag(int x, int y);
  bool JoystickMove(int pad, int joyData, int button, int x, int y);
  bool JoystickTriggerMove(int pad, int button, int x, int y);
  bool JoystickButtonDown(int pad, int button);
  bool JoystickButtonUp(int pad, int button);
  // Screen to scene coordinates (a sub-scene undoes its host's place and scale).
  int TranslateX(int x);
  int TranslateY(int y);
  virtual void TransmogrifyCoordinates(int& x, int& y);
  // False drops the event undispatched.
  virtual bool MouseEventFilter(Event* event);
  virtual bool JoystickEventFilter(Event* event);
  // The pointer was put at (x, y): presses, releases and drags of the next
  // two frames use that place.
  void MouseWarped(int x, int y);
  int GetLastMouseX() const { return lastMouseX_; }
  int GetLastMouseY() const { return lastMouseY_; }
  int GetLastJoystickX() const { return lastPadX_; }
  int GetLastJoystickY() const { return lastPadY_; }
  uint32_t GetLastMouseActivity() const { return lastMouseActivity_; }
  bool IsHoverActive() const { return hoverActive_; }
  bool IsInputBlocked() const { return inputBlocked_; }
  size_t QueuedMouseEvents() const { return mouseEvents_.size(); }
  // Not owned; offered every move and drag first.
  void SetMouseMoveListener(MouseMoveListener* listener) { mouseMoveListener_ = listener; }
  void SetMasterInput(bool on) { masterInput_ = on; }
  bool MasterInput() const { return masterInput_; }
  void DefaultDialogDragging(bool on) { defaultDialogDragging_ = on; }
  bool DefaultDialogDragging() const { return defaultDialogDragging_; }
  // Keys go at once to the current cast (with master input on), then to the
  // script; true when taken. Escape with a modifier held (lock keys aside)
  // is not taken.
  bool KeyDown(SDLKey key, SDLMod modifiers, unsigned short unicode);
  bool KeyUp(SDLKey key, SDLMod modifiers, unsigned short unicode);
  // 127 for a character beyond seven bits, else the character.
  static unsigned short TranslateKey(SDLKey key, SDLMod modifiers, unsigned short unicode);
  // Space, underscore, letters; digits unless typed with Shift alone (lock
  // keys do not count as modifiers).
  static bool AlphaNumeric(SDLKey key, SDLMod modifiers, unsigned short unicode);

  // --- timers (TimerHost; timers are not owned) ------------------------------------
  void AttachTimer(Timer* timer) override;
  void DetachTimer(Timer* timer) override;
  const std::list<Timer*>& GetTimers() const { return timers_; }

  // --- pause --------------------------------------------------------------------------
  // Pausing tells the cast; resuming shifts the script's request, the master
  // fade and the timers of pauseable members by the pause's length.
  void PauseMode(bool pause, bool byButton);
  bool PauseMode() const { return paused_; }
  void SetPaused(bool on) { paused_ = on; }
  bool PauseButtonPressed() const { return pausedByButton_; }
  uint32_t GetElapsedTimePaused() const;

  // --- screen mode --------------------------------------------------------------------
  // Asks for a window/full-screen switch at the end of the next Render;
  // asking for the current mode does nothing.
  void SetScreenMode(bool fullScreen);
  // Main manager in full screen: full screen is set again.
  void ResetScreenMode();
  // The window was deactivated while in full screen.
  void SetDeactivatedWhileFullScreen(bool on) { deactivated_ = on; }
  bool IsDeactivatedWhileFullScreen() const { return deactivated_; }
  // A window/full-screen switch waits for the end of Render.
  bool AboutToSetNewScreenMode() const { return switchPending_; }
  bool RequestedFullScreen() const { return requestedFullScreen_; }
  // Carries out the switch (main manager only).
  virtual void SetScreenModeNow();
  void SetVideoMemoryThreshold(unsigned kb) { videoMemoryThreshold_ = kb; }

  // --- CastManager -------------------------------------------------------------
  // The time the cast's members are animated with: this manager's frame
  // time, or for a scene inside another manager the owner's, which this
  // one takes at its next frame (its own frame time may still be its start
  // or a frame long past). A move or state timed from it never starts ahead
  // of the cast's clock, nor behind it.
  uint32_t GetCurTime() override {
    return !main_ && ownerManager_ != nullptr ? ownerManager_->GetFrameTime() : frameTime_;
  }
  int GetManagerWidth() override { return dimension_.GetW(); }
  int GetManagerHeight() override { return dimension_.GetH(); }
  bool OffscreenDirtyRectsEnabled() const override { return Canvas::OffscreenDirtyRectsEnabled(); }
  CastMember* GetHostMember() override { return ownerMember_; }
  SDL_PixelFormat* GetPaintPixelFormat() override;
  void EndTransitionAnimationCycle() override;
  bool IsEmbeddedInHost() override;
  bool LastFadeWasFull() override;
  FrameworkServices* GetFramework() override { return framework_; }

 protected:
  // The places of the input, timer and pause work: queued events are
  // dispatched here; the base drops nothing and dispatches nothing.
  virtual void DoTimers(uint32_t time);
  virtual void ProcessJoystickEvents();
  virtual void ProcessMouseEvents();
  // Counts the warp frames down (end of DoIt).
  void CountWarpFrames();
  // Frees every queued mouse and pad event.
  void DiscardQueuedEvents();
  // Hands one queued event to the cast.
  void DispatchMouseEvent(Cast* cast, Event& event);
  void DispatchPadEvent(Cast* cast, Event& event);
  // The master fade step of DoIt.
  void DoFades();
  // Begins the scheduled transition (from Render).
  void StartScreenTransition();

  using EventQueue = std::deque<std::unique_ptr<Event>>;
  // How draining a queue ended.
  enum class Drain { kDone, kRefused, kCastSwitched };
  // Takes the queue's events in order: when refused(cast) holds for the
  // current cast the queue is emptied (kRefused); events accept rejects are
  // dropped; dispatch(cast, event) handles the others, and a dispatch that
  // switched the current cast ends the drain (kCastSwitched).
  template <typename Refused, typename Accept, typename Dispatch>
  Drain DrainEvents(EventQueue& queue, Refused refused, Accept accept, Dispatch dispatch) {
    while (!queue.empty()) {
      std::unique_ptr<Event> event = std::move(queue.front());
      queue.pop_front();
      Cast* cast = currentCast_;
      if (refused(cast)) {
        queue.clear();
        return Drain::kRefused;
      }
      if (!accept(event.get())) continue;
      dispatch(cast, *event);
      if (currentCast_ != cast) return Drain::kCastSwitched;
    }
    return Drain::kDone;
  }

  EventQueue mouseEvents_;
  EventQueue padEvents_[4];

 private:
  // The named steps of the long operations, defined in AnimationManagerSteps.h.
  struct Steps;
  // The current cast follows the master alpha, with the fade layer made
  // before and released after when unused.
  void FollowMasterAlpha();
  // Whether areas were listed since the last paint other than those of
  // members on the resting beat (see kRestingBeatsPerSecond): by the cast's
  // members, or straight to the manager (a sub-scene's areas);
  // Steps::NoteOffersPainted marks what the paint has taken.
  bool ChangedBetweenBeats(const Cast* cast) const;
  // A frame that only repeats last frame's areas is shown only where its
  // pixels changed: NoteShownPixels keeps the pixels of the paint list's
  // areas before the paint, DropUnchangedAreas then takes the areas whose
  // pixels are the same off the list (all of them: nothing is shown).
  void NoteShownPixels();
  void DropUnchangedAreas();
  // The steps of Render once its dirty areas are known: the members (and the
  // cursor) painted over the background, with a pending transition begun
  // between those in front of the fade and those behind it; then the areas
  // shown, by a blit of the paint canvas and a flip (a screen buffer), on
  // the screen (the main manager), or reported to the scene the sub-scene
  // lies in (Steps::ReportToHostScene); then the whole repaint that the
  // settings or a mode switch ask of the next frame (a step too).
  void PaintMembers(Cast* cast, Canvas* paint, bool movie);
  void ShowPaintCanvas(Canvas* paint);
  void ShowScreenAreas(bool compare, const AreaTally& painted);

  FrameworkServices* framework_ = nullptr;
  bool main_ = true;
  CastMember* ownerMember_ = nullptr;
  AnimationManager* ownerManager_ = nullptr;
  bool fullScreen_ = false;
  bool doubleBuffered_ = true;
  std::unique_ptr<Canvas> screenBuffer_;
  std::unique_ptr<Cast> ownCast_;
  Cast* currentCast_ = nullptr;
  Cast* pendingCast_ = nullptr;
  Script* script_ = nullptr;
  Dimension dimension_;
  std::unique_ptr<Canvas> fadeCanvas_;
  Color fadeColor_{0, 0, 0, 255};
  std::unique_ptr<GameTime> gameTime_;
  FramePacer pacer_;
  // The scene is at rest (see kRestingBeatsPerSecond); frames in a row
  // that showed anything (up to 2); the player's input came this frame.
  bool resting_ = false;
  int shownInRow_ = 0;
  bool inputSeen_ = false;
  // This frame's changes came between beats; the cast's counts of listed
  // areas when it was last painted (Cast::GetDirtyOffers).
  bool changedBetweenBeats_ = true;
  const Cast* offersCast_ = nullptr;
  uint64_t offersPainted_ = 0;
  uint64_t onBeatOffersPainted_ = 0;
  uint64_t directOffers_ = 0;
  uint64_t directOffersPainted_ = 0;
  // The tick count when this frame's time was read.
  uint32_t frameTicks_ = 0;
  uint32_t frameTime_ = 0;
  int frameCounter_ = 0;
  bool fullRepaintPending_ = false;
  // An area was offered or a full repaint asked since the last Render, other
  // than a master fade step's own repaint.
  bool offeredSinceRender_ = true;
  int extraFullRepaints_ = 0;
  int screenX_ = 0;
  int screenY_ = 0;
  int masterAlpha_ = 255;
  // The master fade (alpha in x); up when fading in.
  Tween fade_;
  bool fadeUp_ = true;
  int pauseShift_ = 0;
  ScreenTransition* transition_ = nullptr;
  bool transitionPending_ = false;
  bool paused_ = false;
  bool switchPending_ = false;

  bool masterInput_ = true;
  bool inputBlocked_ = false;
  MouseMoveListener* mouseMoveListener_ = nullptr;
  int lastMouseX_ = 0;
  int lastMouseY_ = 0;
  uint32_t lastMouseActivity_ = 0;
  bool hoverActive_ = false;
  int lastPadX_ = 0;
  int lastPadY_ = 0;
  uint32_t lastPadActivity_ = 0;
  int warpX_ = -1;
  int warpY_ = -1;
  int warpFrames_ = 0;
  std::list<Timer*> timers_;
  bool pausedByButton_ = false;
  uint32_t pauseStart_ = 0;
  bool requestedFullScreen_ = false;
  bool deactivated_ = false;
  // The members of the current cast while their areas are collected, kept
  // from frame to frame.
  std::vector<CastMember*> collecting_;
  bool repeatsOnly_ = false;
  bool newAreas_ = false;
  // The pixels of a repeating frame's areas before its paint, kept from
  // frame to frame.
  std::vector<Uint8> shownPixels_;
  FrameCounts counts_;
  unsigned videoMemoryThreshold_ = 4000;
  bool defaultDialogDragging_ = true;
};

#endif  // FRAMEWORK_CAST_ANIMATIONMANAGER_H
