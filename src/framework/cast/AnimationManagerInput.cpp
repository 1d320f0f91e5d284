// The animation manager's input queues, key routing, attached timers, pause and window/full-screen switch.
#include <algorithm>

#include "framework/cast/AnimationManager.h"
#include "framework/cast/AnimationManagerSteps.h"
#include "framework/cast/AppScriptServices.h"
#include "framework/cast/Cast.h"
#include "framework/cast/CastMember.h"
#include "framework/cast/CastMemberCursor.h"
#include "framework/cast/FrameworkServices.h"
#include "framework/cast/Listeners.h"
#include "framework/cast/Script.h"
#include "framework/core/Event.h"
#include "framework/core/SDL_VideoWrapper.h"
#include "framework/core/TickSource.h"
#include "framework/core/WebUpdater.h"

namespace {
// Hover starts after this long without mouse events.
constexpr uint32_t kHoverDelayMs = 1000;
// Modifier bits that are states of the keyboard, not keys held.
constexpr int kLockBits = KMOD_NUM | KMOD_CAPS | KMOD_MODE;
}  // namespace

// --- queues ----------------------------------------------------------------------------

bool AnimationManager::MouseDown(int x, int y, int button) {
  // The event is only queued here, with its raw coordinates; ProcessMouseEvents hands it to the
  // cast later and DispatchMouseEvent translates it then. With masterInput_ off the event is
  // dropped, yet the caller still gets true.
  if (masterInput_) mouseEvents_.push_back(std::make_unique<Event>(Event::kMouseDown, x, y, button));
  return true;
}

bool AnimationManager::MouseUp(int x, int y, int button) {
  if (masterInput_) mouseEvents_.push_back(std::make_unique<Event>(Event::kMouseUp, x, y, button));
  return true;
}

bool AnimationManager::MouseMove(int x, int y) {
  if (masterInput_) mouseEvents_.push_back(std::make_unique<Event>(Event::kMouseMove, x, y, 0));
  return true;
}

bool AnimationManager::MouseDrag(int x, int y) {
  if (masterInput_) mouseEvents_.push_back(std::make_unique<Event>(Event::kMouseDrag, x, y, 0));
  return true;
}

// Each pad from 0 to 3 has a queue of its own, and any other number is dropped. The Event takes
// the arguments in another order than this method: x, y, joyData, then button.
bool AnimationManager::JoystickMove(int pad, int joyData, int button, int x, int y) {
  if (masterInput_ && pad >= 0 && pad < 4) {
    padEvents_[pad].push_back(std::make_unique<Event>(Event::kPadStick, x, y, joyData, button));
  }
  return true;
}

// A trigger has no joyData, so -1 stands in its place. DispatchPadEvent passes the event's x on as
// the trigger's value.
bool AnimationManager::JoystickTriggerMove(int pad, int button, int x, int y) {
  if (masterInput_ && pad >= 0 && pad < 4) {
    padEvents_[pad].push_back(std::make_unique<Event>(Event::kPadTrigger, x, y, -1, button));
  }
  return true;
}

// A button carries no position: with 0, 0 and no warp standing, DispatchPadEvent places the press
// exactly at the cursor.
bool AnimationManager::JoystickButtonDown(int pad, int button) {
  if (masterInput_ && pad >= 0 && pad < 4) {
    padEvents_[pad].push_back(std::make_unique<Event>(Event::kPadButtonDown, 0, 0, -1, button));
  }
  return true;
}

bool AnimationManager::JoystickButtonUp(int pad, int button) {
  if (masterInput_ && pad >= 0 && pad < 4) {
    padEvents_[pad].push_back(std::make_unique<Event>(Event::kPadButtonUp, 0, 0, -1, button));
  }
  return true;
}

// For the next two calls of CountWarpFrames the warp position stands in for the coordinates of
// queued events, so that events made before the warp do not pull the remembered position back.
void AnimationManager::MouseWarped(int x, int y) {
  lastMouseX_ = lastPadX_ = warpX_ = x;
  lastMouseY_ = lastPadY_ = warpY_ = y;
  warpFrames_ = 2;
}

void AnimationManager::CountWarpFrames() {
  if (warpFrames_ <= 0) return;
  // The value -1 means that no warp stands. After a warp the count goes 2, 1, 0, and the second
  // call clears both coordinates.
  if (--warpFrames_ == 0) warpX_ = warpY_ = -1;
}

// --- coordinates ------------------------------------------------------------------------------

int AnimationManager::TranslateX(int x) {
  if (main_ || !ownerMember_) return x;
  const float scale = ownerMember_->GetScaleX();
  // Undoes the host member's place and scale: with the host at 100 and scale 2, x = 300 becomes
  // (300 - 100) / 2 = 100. A scale of 0 counts as 1, which avoids a division by zero, and the cast
  // to int cuts toward zero.
  int result = static_cast<int>((x - ownerMember_->GetScaledX()) / (scale != 0.0f ? scale : 1.0f));
  // The owner adds the shift of its own origin, and its owners theirs in turn. An owner at 50 with
  // scale 1 adds -50; the main manager adds 0.
  if (ownerManager_) result += ownerManager_->TranslateX(0);
  return result;
}

int AnimationManager::TranslateY(int y) {
  if (main_ || !ownerMember_) return y;
  const float scale = ownerMember_->GetScaleY();
  int result = static_cast<int>((y - ownerMember_->GetScaledY()) / (scale != 0.0f ? scale : 1.0f));
  if (ownerManager_) result += ownerManager_->TranslateY(0);
  return result;
}

void AnimationManager::TransmogrifyCoordinates(int& x, int& y) {
  // The cast gives null for a missing host or one that is no SceneHost, and the coordinates then
  // stay as they are.
  if (SceneHost* host = dynamic_cast<SceneHost*>(ownerMember_)) host->TransmogrifyCoordinates(x, y);
}

bool AnimationManager::MouseEventFilter(Event* event) {
  SceneHost* host = dynamic_cast<SceneHost*>(ownerMember_);
  // Without a scene host there is nobody to object, so the event passes.
  return host ? host->MouseEventFilter(event) : true;
}

bool AnimationManager::JoystickEventFilter(Event* event) {
  SceneHost* host = dynamic_cast<SceneHost*>(ownerMember_);
  return host ? host->JoystickEventFilter(event) : true;
}

// --- dispatch ----------------------------------------------------------------------------------

void AnimationManager::ProcessMouseEvents() {
  // Read before the drain, which takes events out of the queue; afterwards an empty queue would
  // not tell whether there had been any.
  const bool taken = !mouseEvents_.empty();
  const bool focus = framework_ == nullptr || framework_->HasInputFocus();
  const Drain drained = DrainEvents(
      mouseEvents_, [&](Cast* cast) { return !cast || !focus || inputBlocked_; },
      [this](Event* event) { return MouseEventFilter(event); },
      [this](Cast* cast, Event& event) { DispatchMouseEvent(cast, event); });
  if (drained == Drain::kRefused) {
    // The block lasts only while the focus is away and the main manager's fade is incomplete
    // (alpha below 255). Once either changes, this line lifts it and a later call can deliver
    // events again.
    inputBlocked_ = !focus && Steps::MainMasterAlpha(*this) < 255;
    return;
  }
  // Hover is for idle frames: a frame that began with events does not start it.
  if (taken) return;
  const bool appFocus = (SDL_GetAppState() & SDL_APPINPUTFOCUS) != 0;
  inputBlocked_ = !appFocus && Steps::MainMasterAlpha(*this) < 255;
  const uint32_t now = ticks::Now();
  // Zero means that no activity has been noted yet. The clock then starts now, so the first idle
  // frame does not count the whole running time as idle.
  if (lastMouseActivity_ == 0) lastMouseActivity_ = now;
  // With the last activity at 5000, hover starts at 6000 and not at 5999. The unsigned difference
  // stays right when the tick counter wraps, and hoverActive_ keeps the notice from being repeated
  // every frame.
  if (!hoverActive_ && currentCast_ && now - lastMouseActivity_ >= kHoverDelayMs) {
    hoverActive_ = true;
    currentCast_->MouseHover(lastMouseX_, lastMouseY_);
  }
}

void AnimationManager::DispatchMouseEvent(Cast* cast, Event& event) {
  // The handled marks belong to one event; left over from the last one, they would make this event
  // look handled already.
  cast->SetHandled(Cast::kHandledMouseDown, false);
  cast->SetHandled(Cast::kHandledMouseUp, false);
  int ex = TranslateX(event.GetX());
  int ey = TranslateY(event.GetY());
  TransmogrifyCoordinates(ex, ey);
  // Two positions are kept apart from here on: ex, ey is where the event happened, while
  // lastMouseX_, lastMouseY_ follow the warp as long as one stands. Presses, releases and drags go
  // to the cast with the second pair, plain moves and the listener get the first.
  if (warpX_ == -1 && warpY_ == -1) {
    lastMouseX_ = ex;
    lastMouseY_ = ey;
  } else {
    // Each axis falls back on the event by itself. The warp position is in the same raw
    // coordinates as the event, so it goes through the same two translations.
    int wx = TranslateX(warpX_ != -1 ? warpX_ : event.GetX());
    int wy = TranslateY(warpY_ != -1 ? warpY_ : event.GetY());
    TransmogrifyCoordinates(wx, wy);
    lastMouseX_ = wx;
    lastMouseY_ = wy;
  }
  lastMouseActivity_ = ticks::Now();
  const int type = event.GetType();
  bool consumed = false;
  switch (type) {
    case Event::kMouseDown:
      cast->MouseDown(lastMouseX_, lastMouseY_, event.GetButtonNum());
      break;
    case Event::kMouseUp:
      cast->MouseUp(lastMouseX_, lastMouseY_, event.GetButtonNum());
      break;
    case Event::kMouseMove:
    case Event::kMouseDrag:
      // The listener comes before the cast. A drag is offered to it as a move first, and as a drag
      // only if the move was not taken.
      if (mouseMoveListener_) {
        consumed = mouseMoveListener_->MouseMoved(ex, ey);
        if (!consumed && type == Event::kMouseDrag) {
          consumed = mouseMoveListener_->MouseDragged(ex, ey);
        }
      }
      if (!consumed) {
        if (type == Event::kMouseMove) {
          cast->MouseMove(ex, ey);
        } else {
          cast->MouseDrag(lastMouseX_, lastMouseY_);
        }
      }
      break;
    default:
      break;
  }
  // A move the listener took goes no further.
  if (consumed) return;
  if (hoverActive_) {
    // The cast decides whether the hover goes on: if it returns true, hoverActive_ stays set and
    // no new hover starts in ProcessMouseEvents.
    hoverActive_ = cast->MouseHoverEnded(lastMouseX_, lastMouseY_, type == Event::kMouseMove);
  }
  if (script_) script_->UserActivity(lastMouseX_, lastMouseY_, lastMouseActivity_);
}

int AnimationManager::Steps::MainMasterAlpha(AnimationManager& self) {
  AnimationManager* m = &self;
  // The main manager is the end of the chain of hosts (bounded walk).
  for (int depth = 0; depth < 64 && !m->main_ && m->ownerManager_; ++depth) m = m->ownerManager_;
  return m->masterAlpha_;
}

void AnimationManager::ProcessJoystickEvents() {
  for (EventQueue& queue : padEvents_) {
    const Drain drained = DrainEvents(
        queue, [](Cast* cast) { return cast == nullptr; },
        [this](Event* event) { return JoystickEventFilter(event); },
        [this](Cast* cast, Event& event) { DispatchPadEvent(cast, event); });
    // Once the cast has been switched, the remaining pads are not drained; their events stay
    // queued for a later call.
    if (drained == Drain::kCastSwitched) return;
  }
}

void AnimationManager::DispatchPadEvent(Cast* cast, Event& event) {
  cast->SetHandled(Cast::kHandledPadDown, false);
  cast->SetHandled(Cast::kHandledPadUp, false);
  CastMember* cursor = framework_ ? framework_->GetCursorMember() : nullptr;
  const int cursorX = cursor ? cursor->GetX() : 0;
  const int cursorY = cursor ? cursor->GetY() : 0;
  // Stick values are thousandths added to the cursor's place: with the cursor at 400, 300 and an
  // event of 5000, 5000 the result is 405, 295, since y is subtracted. During a warp its
  // coordinates replace the stick's, and any below 1000 divides to 0.
  const int x = cursorX + (warpX_ != -1 ? warpX_ : event.GetX()) / 1000;
  const int y = cursorY - (warpY_ != -1 ? warpY_ : event.GetY()) / 1000;
  // The translated position is kept for the script's activity notice; the cast's pad methods below
  // get the untranslated x and y.
  lastPadX_ = TranslateX(x);
  lastPadY_ = TranslateY(y);
  lastPadActivity_ = ticks::Now();
  switch (event.GetType()) {
    case Event::kPadTrigger:
      cast->JoystickTriggerMove(x, y, event.GetX(), event.GetButtonNum());
      break;
    case Event::kPadButtonUp:
      cast->JoystickButtonUp(x, y, event.GetButtonNum());
      break;
    case Event::kPadButtonDown:
      cast->JoystickButtonDown(x, y, event.GetButtonNum());
      break;
    case Event::kPadStick:
      cast->JoystickMove(x, y, event.GetX(), event.GetY(), event.GetJoyData(),
                         event.GetButtonNum());
      break;
    default:
      break;
  }
  if (script_) script_->UserActivity(lastPadX_, lastPadY_, lastPadActivity_);
}

// --- keys -----------------------------------------------------------------------------------------

unsigned short AnimationManager::TranslateKey(SDLKey, SDLMod, unsigned short unicode) {
  // Anything beyond 7-bit ASCII becomes the one code 127: 'A' (65) stays 65, while 233 becomes
  // 127.
  return (unicode & ~0x7F) ? 127 : static_cast<unsigned short>(unicode & 0x7F);
}

bool AnimationManager::AlphaNumeric(SDLKey, SDLMod modifiers, unsigned short unicode) {
  if (unicode == ' ' || unicode == '_') return true;
  if ((unicode >= 'A' && unicode <= 'Z') || (unicode >= 'a' && unicode <= 'z')) return true;
  if (unicode >= '0' && unicode <= '9') {
    // Num Lock, Caps Lock and the mode bit are masked out first. A digit with no key held counts,
    // one with Shift alone does not, and one with Shift and Ctrl together does.
    const int held = modifiers & ~kLockBits;
    const bool shiftOnly = held != 0 && (held & ~KMOD_SHIFT) == 0;
    return !shiftOnly;
  }
  return false;
}

bool AnimationManager::KeyDown(SDLKey key, SDLMod modifiers, unsigned short unicode) {
  // Set before any return, so even a key that nobody takes counts as input.
  inputSeen_ = true;
  // Escape with a modifier held reaches neither cast nor script. The lock bits are masked out, or
  // Escape would stop working while Caps Lock is on.
  if (key == SDLK_ESCAPE && (modifiers & ~kLockBits) != 0) return false;
  const unsigned short ch = TranslateKey(key, modifiers, unicode);
  // Judged on the raw character, not on ch, in which all characters beyond ASCII have become 127.
  const bool alnum = AlphaNumeric(key, modifiers, unicode);
  // The cast comes first, and the script gets what the cast declines. With masterInput_ off the
  // cast is passed over but the script still hears the key.
  if (masterInput_ && currentCast_ && currentCast_->KeyDown(key, modifiers, ch, alnum)) return true;
  return script_ ? script_->KeyDown(key, modifiers, ch, alnum) : false;
}

bool AnimationManager::KeyUp(SDLKey key, SDLMod modifiers, unsigned short unicode) {
  inputSeen_ = true;
  if (key == SDLK_ESCAPE && (modifiers & ~kLockBits) != 0) return false;
  const unsigned short ch = TranslateKey(key, modifiers, unicode);
  const bool alnum = AlphaNumeric(key, modifiers, unicode);
  // The same route as KeyDown: the cast first, then the script, whose answer is the result.
  if (masterInput_ && currentCast_ && currentCast_->KeyUp(key, modifiers, ch, alnum)) return true;
  return script_ ? script_->KeyUp(key, modifiers, ch, alnum) : false;
}

// --- timers ------------------------------------------------------------------------------------------

void AnimationManager::AttachTimer(Timer* timer) {
  // A null timer or one already listed is ignored, so no timer runs twice in a pass. The list
  // keeps the order of attachment, which is also the order in which DoTimers runs them.
  if (timer && std::find(timers_.begin(), timers_.end(), timer) == timers_.end()) {
    timers_.push_back(timer);
  }
}

void AnimationManager::DetachTimer(Timer* timer) {
  // The timer is only taken off the list, not deleted; one that is not listed changes nothing.
  auto it = std::find(timers_.begin(), timers_.end(), timer);
  if (it != timers_.end()) timers_.erase(it);
}

void AnimationManager::DoTimers(uint32_t /*time*/) {
  // At most one timer leaves per frame.
  auto it = std::find_if(timers_.begin(), timers_.end(), [](Timer* t) { return t->CanDetach(); });
  if (it != timers_.end()) {
    Timer* leaving = *it;
    // Erased before the notice, so that the list no longer holds the timer whatever Detached()
    // does, and the iterator is not used after the callback.
    timers_.erase(it);
    leaving->Detached();
  }
  // A snapshot: a timer's listener may attach or detach timers.
  const std::list<Timer*> snapshot = timers_;
  for (Timer* t : snapshot) {
    // A timer that an earlier one detached in this pass is skipped; the search compares pointers
    // only and does not touch the timer. Timers attached during the pass first run at the next
    // call.
    if (std::find(timers_.begin(), timers_.end(), t) != timers_.end()) t->DoIt();
  }
}

// --- pause ------------------------------------------------------------------------------------------------

void AnimationManager::PauseMode(bool pause, bool byButton) {
  if (pause == paused_) {
    // A repeated pause changes only its cause: the notices are not sent again and pauseStart_
    // keeps the first start.
    if (pause) pausedByButton_ = byButton;
    return;
  }
  // Only the main manager reports to the tracker, and only when its script is an application
  // script that supplies one.
  AppScriptServices* app = main_ ? AppScriptServicesOf(script_) : nullptr;
  Tracker* tracker = app ? app->GetTracker() : nullptr;
  if (pause) {
    if (currentCast_) currentCast_->OnPause();
    pauseStart_ = frameTime_;
    SetPauseShift(0);
    pausedByButton_ = byButton;
    if (tracker) tracker->TrackerLevelPaused(true);
  } else {
    if (currentCast_) currentCast_->OnResume();
    // Paused at frame time 10000 and resumed at 14000, d is 4000. The script and the members get
    // this same length to shift their times by, so that the pause does not count as time passed
    // for them.
    const uint32_t d = frameTime_ - pauseStart_;
    SetPauseShift(static_cast<int>(d));
    if (script_) script_->AdjustPauseTime(d);
    if (tracker) tracker->TrackerLevelPaused(false);
    if (currentCast_) currentCast_->AdjustPauseTimes(d);
    pausedByButton_ = false;
  }
  // Changed last: while OnPause and OnResume run, the old state still holds, so
  // GetElapsedTimePaused gives 0 during the first and the full pause length during the second.
  paused_ = pause;
}

uint32_t AnimationManager::GetElapsedTimePaused() const {
  return paused_ ? frameTime_ - pauseStart_ : 0;
}

// --- screen mode --------------------------------------------------------------------------------------------

void AnimationManager::SetScreenMode(bool fullScreen) {
  // Compared with the mode in force. A real change is merely recorded here; SetScreenModeNow
  // carries it out.
  if (fullScreen == fullScreen_) return;
  if (!fullScreen && deactivated_ && framework_) framework_->IconifyWindow();
  requestedFullScreen_ = fullScreen;
  switchPending_ = true;
  if (fullScreen) Debug::ShowFastFailure(false);
}

void AnimationManager::ResetScreenMode() {
  // Asks for full screen although it is already on, which SetScreenMode would turn away as no
  // change. The deactivated_ mark makes a later switch to a window iconify it.
  if (!main_ || !fullScreen_) return;
  deactivated_ = true;
  requestedFullScreen_ = true;
  switchPending_ = true;
}

void AnimationManager::SetScreenModeNow() {
  if (!main_) {
    // A sub-scene's manager has no screen of its own to switch, so it just drops the request.
    switchPending_ = false;
    return;
  }
  if (GetVerbose()) DebugVar2(LogAlways, u"SET SCREEN MODE %d", requestedFullScreen_ ? 1 : 0);
  // Must come before the flags are built, which read GetDoubleBuffered(). It judges by
  // requestedFullScreen_, because fullScreen_ still holds the old mode here.
  const bool doubleBuffer = Steps::ChooseDoubleBuffering(*this);
  SetDoubleBuffered(doubleBuffer);
  SDL_VideoWrapper::SetDoubleBuffered(doubleBuffer);
  // Kept for NewScreenSurface, which returns to this mode when the new one cannot be set.
  const bool wasFullScreen = fullScreen_;
  fullScreen_ = requestedFullScreen_;

  unsigned flags = 0;
  if (fullScreen_) {
    if (GetDoubleBuffered()) {
      flags = SDL_HWSURFACE | SDL_DOUBLEBUF | SDL_FULLSCREEN;
    } else {
      flags = SDL_FULLSCREEN;
      if (GetVerbose()) DebugVar2(LogAlways, u"Not Using Double Buffering");
    }
  }
  if (script_) script_->PositionCursor();

  // The canvases stay locked while the screen surface is freed and replaced and the default pixel
  // format follows.
  Canvas::LockAll();
  // After this call fullScreen_ may be back at its old value, so the code below reads it afresh
  // instead of relying on the request.
  SetSurface(Steps::NewScreenSurface(*this, flags, wasFullScreen));
  screenBuffer_.reset();
  if (framework_ && framework_->GetSWPixelFormat()) {
    Canvas::SetDefaultPixelFormat(framework_->GetSWPixelFormat());
  }
  // On a wide-screen desktop the picture is centred: the cursor stays inside it.
  if (SDL_VideoWrapper::IsWideScreen() && framework_) {
    if (auto* cursor = dynamic_cast<CastMemberCursor*>(framework_->GetCursorMember())) {
      SDL_Rect bounds{0, 0, static_cast<Uint16>(SDL_VideoWrapper::_desiredScreenX),
                      static_cast<Uint16>(SDL_VideoWrapper::_desiredScreenY)};
      cursor->SetCursorRect(&bounds);
    }
  }
  Canvas::UnlockAll();

  if (script_) script_->PositionCursor();
  // Nothing painted on the old surface carries over to the new one.
  RepaintAll();
  switchPending_ = false;
  if (script_) script_->PositionCursor();
  if (framework_) {
    framework_->ShowCursor();
    if (fullScreen_) framework_->OnInputFocus();
  }
}

bool AnimationManager::Steps::ChooseDoubleBuffering(AnimationManager& self) {
  const SDL_VideoInfo* info = SDL_VideoWrapper::SDL_GetVideoInfo();
  // Without video information the memory counts as 0, which is below any threshold but 0, so full
  // screen is then single-buffered.
  const unsigned videoMemory = info ? info->video_mem : 0;
  FrameworkServices* framework = self.framework_;
  if (framework && framework->IsEmbeddedInZenkoHost()) return false;
  // The memory test applies to full screen alone: with 4096 KB against a threshold of 8192 KB full
  // screen is refused double buffering, while a window goes on to the test below.
  if (self.requestedFullScreen_ && videoMemory < self.videoMemoryThreshold_) {
    if (self.GetVerbose()) {
      self.DebugVar2(LogAlways,
                     u"Video memory of %u KB is below videomemthreshold (%u KB): full screen is "
                     u"single-buffered",
                     videoMemory, self.videoMemoryThreshold_);
    }
    return false;
  }
  return framework == nullptr || (framework->AllowDoubleBufferMode() && framework->GetHighDetail());
}

SDL_Surface* AnimationManager::Steps::NewScreenSurface(AnimationManager& self, unsigned flags,
                                                       bool wasFullScreen) {
  FrameworkServices* framework = self.framework_;
  const int w = framework ? framework->GetAppWidth() : self.dimension_.GetW();
  const int h = framework ? framework->GetAppHeight() : self.dimension_.GetH();
  // Despite the method's name the value is used as bits per pixel: it is compared with 16 below,
  // and 32 is the default.
  const int bits = framework ? framework->GetAppBytesPerPixel() : 32;
  // Fetched before the manager lets go of its surface and freed after that, so the manager does
  // not hold a surface that is already gone.
  SDL_Surface* old = SDL_VideoWrapper::IsHostMode() ? SDL_VideoWrapper::_stored_LastVideoSurface
                                                    : SDL_VideoWrapper::SDL_GetVideoSurface();
  // A surface of the manager's own (not the screen) is freed here.
  self.SetSurface(nullptr);
  if (old) SDL_VideoWrapper::SDL_FreeSurface(old);
  SDL_Surface* screen =
      SDL_VideoWrapper::SDL_SetVideoModeWrapper(self.fullScreen_, w, h, 32, flags);
  // The mode is first set with 32 bits; when 16 are wanted, that surface is freed and the mode is
  // set again. A failure of either attempt ends in the fallback below.
  if (screen && bits == 16) {
    SDL_VideoWrapper::SDL_FreeSurface(screen);
    screen = SDL_VideoWrapper::SDL_SetVideoModeWrapper(self.fullScreen_, w, h, 16, flags);
  }
  if (!screen) {
    // The new mode failed: go back to the one that worked.
    self.DebugVar2(LogError,
                   u"The %s mode %d x %d could not be set (%S); the previous mode is kept",
                   self.fullScreen_ ? u"full-screen" : u"window", w, h, SDL_GetError());
    // Both flags go back, so that the manager's state matches the screen and the failed mode is no
    // longer requested. The fallback asks for plain full screen or a plain window, without the
    // double-buffer flags.
    self.fullScreen_ = wasFullScreen;
    self.requestedFullScreen_ = wasFullScreen;
    screen = SDL_VideoWrapper::SDL_SetVideoModeWrapper(self.fullScreen_, w, h, bits == 16 ? 16 : 32,
                                                       self.fullScreen_ ? SDL_FULLSCREEN : 0);
  }
  return screen;
}
