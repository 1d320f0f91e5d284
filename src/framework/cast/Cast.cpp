// The scene list of one screen: members kept by priority, their ownership, deferred removal and the animation pass.
#include "framework/cast/Cast.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <iterator>

#include "framework/cast/AnimationManager.h"
#include "framework/cast/AppScriptServices.h"
#include "framework/cast/CastManager.h"
#include "framework/cast/CastMemberText.h"
#include "framework/cast/FlashRender.h"
#include "framework/cast/FrameworkServices.h"
#include "framework/cast/ScreenTransition.h"
#include "framework/core/ConfigFileGame.h"
#include "framework/core/Format.h"
#include "framework/core/SDL_VideoWrapper.h"
#include "framework/core/TickSource.h"
#include "framework/media/Canvas.h"
#include "framework/media/Image.h"
#include "framework/media/ImageResources.h"

Cast::Cast(CastManager* manager, Canvas* fadeCanvas)
    : Debug(u"Cast"), _manager(manager), _fadeCanvas(fadeCanvas) {
  // The fade values follow the manager's master alpha.
  if (_manager) _fadeAlpha = _manager->GetMasterAlpha();
  if (_fadeAlpha > 255) _fadeAlpha = 255;
  _fadeLayerOn = _fadeAlpha < 255;
}

Cast::~Cast() {
  EndAnimationCycle();
  _fadeCanvas = nullptr;
  DestroyCastMembers(nullptr);
  ClearDirtyRects(true);
  ReleaseZoomedBackground();
  // A background the cast made from the image cache is its own; one given
  // as an image stays its giver's.
  if (!_backgroundKey.empty()) ImageResources::Unlock(_backgroundKey);
  _background = nullptr;
  _ownBackground.reset();
  if (_fullScreenMovie) flashrender::StopFullScreenMovie();
}

bool Cast::Contains(CastMember* member) const {
  if (!member) return false;
  return std::find(_order.begin(), _order.end(), member) != _order.end();
}

bool Cast::RemovedMembersContains(CastMember* member) const {
  if (!member) return false;
  return std::find(_removedMembers.begin(), _removedMembers.end(), member) !=
         _removedMembers.end();
}

void Cast::Add(CastMember* member) {
  if (!member || Contains(member)) return;
  if (member->GetClassMemberType() == kMemberCursor) {
    SetCursor(member);
    return;
  }
  // Before the first member whose priority is at least as high: a later
  // member stands before earlier ones of the same priority.
  const int priority = member->GetPriority();
  auto it = std::find_if(_order.begin(), _order.end(),
                         [priority](CastMember* m) { return m->GetPriority() >= priority; });
  const auto place = std::next(_members.begin(), it - _order.begin());
  _order.insert(it, member);
  _members.insert(place, member);
  member->Repaint();
}

void Cast::Remove(CastMember* member, bool quiet) {
  // The cursor is never listed: leaving the cast only drops the pointer to it.
  if (member && member == _cursor) {
    _cursor = nullptr;
    return;
  }
  auto it = std::find(_order.begin(), _order.end(), member);
  if (!member || it == _order.end()) return;
  _members.erase(std::next(_members.begin(), it - _order.begin()));
  _order.erase(it);
  ++_removals;
  if (_hoverMember == member) _hoverMember = nullptr;
  if (quiet) return;
  AddDirtyRect(member->GetTotalScreenRect(), false);
  if (!RemovedMembersContains(member)) _removedMembers.push_back(member);
}

void Cast::RemoveAll() {
  // Each member leaves through its own SetCast, as by Remove.
  const std::list<CastMember*> snapshot = _members;
  for (CastMember* m : snapshot) {
    if (m->GetCast() == this) {
      m->SetCast(nullptr);
    } else {
      Remove(m, false);
    }
  }
  _fpsText = nullptr;
  _hoverMember = nullptr;
}

void Cast::SafeDelete(CastMember* member) {
  if (!member) return;
  if (Contains(member)) {
    member->DeleteOnRemovedFromCast(true);
    if (member->GetCast() == this) {
      member->SetCast(nullptr);
    } else {
      Remove(member, false);
    }
    if (_trackMember == member) {
      member->CancelTracking();
      _trackMember = nullptr;
    }
    if (_dragMember == member) {
      member->CancelDragging();
      _dragMember = nullptr;
    }
    ForgetInputPointer(member);
    return;
  }
  if (!RemovedMembersContains(member)) {
    ForgetInputPointer(member);
    delete member;
  }
  // A queued member is left to its own delete-on-removal setting.
}

void Cast::ForgetInputPointer(CastMember* member) {
  // The member is about to be deleted: no pointer of the cast may keep it.
  if (_mouseOverMember == member) _mouseOverMember = nullptr;
  if (_padOverMember == member) _padOverMember = nullptr;
  if (_hoverMember == member) _hoverMember = nullptr;
  if (_pressedDialog == member) _pressedDialog = nullptr;
  if (_topDialog == member) _topDialog = nullptr;
  if (_modalDialog == member) _modalDialog = nullptr;
  if (_cursor == member) _cursor = nullptr;
  if (_fpsText == member) _fpsText = nullptr;
}

void Cast::Release(CastMember* member, ReleaseTime when, std::initializer_list<Cast*> others) {
  if (member == nullptr) return;
  auto holds = [member](Cast* cast) {
    return cast != nullptr && (cast->Contains(member) || cast->RemovedMembersContains(member));
  };
  Cast* holder = holds(member->GetCast()) ? member->GetCast() : nullptr;
  for (Cast* cast : others) {
    if (holder == nullptr && holds(cast)) holder = cast;
  }
  if (holder == nullptr) {
    delete member;
    return;
  }
  member->DeleteOnRemovedFromCast(true);
  holder->SafeDelete(member);
  if (when == ReleaseTime::kNow) holder->EndAnimationCycle();
}

void Cast::EndAnimationCycle() {
  if (_manager) _manager->EndTransitionAnimationCycle();
  // Members removed while the notices run wait for the next cycle.
  std::vector<CastMember*> taken;
  taken.swap(_removedMembers);
  for (auto it = taken.rbegin(); it != taken.rend(); ++it) {
    CastMember* member = *it;
    if (member->GetDeleteOnRemovedFromCast()) {
      ForgetInputPointer(member);
      if (_dragMember == member) _dragMember = nullptr;
      if (_trackMember == member) _trackMember = nullptr;
    }
    // The member catches what its remove listener throws and deletes itself
    // (if flagged) with a destructor that cannot throw: nothing reaches here.
    member->RemovedFromCast();
  }
}

void Cast::DestroyCastMembers(AppScriptServices* script) {
  _receivers.clear();
  _restrictedReceivers.clear();
  _dragMember = _trackMember = _mouseOverMember = _hoverMember = _padOverMember = nullptr;
  // Take the list first: a member's destructor may not reach back into it.
  std::list<CastMember*> members;
  members.swap(_members);
  _order.clear();
  ++_removals;
  for (auto it = members.rbegin(); it != members.rend(); ++it) {
    CastMember* member = *it;
    if (script) script->OptionsRulesCheck(member);
    // A member waiting for its removal notice must not be told after this.
    _removedMembers.erase(std::remove(_removedMembers.begin(), _removedMembers.end(), member),
                          _removedMembers.end());
    delete member;
  }
  ClearDirtyRects(true);
  _topDialog = _modalDialog = _pressedDialog = nullptr;
  _attachTime = _arrivalTime = 0;
  _pressesHeld = false;
  _fpsText = nullptr;
}

void Cast::SetCursor(CastMember* cursor) {
  if (_manager && _manager->IsEmbeddedInHost()) return;
  _cursor = cursor;
}

void Cast::Start() {
  _mouseOverMember = nullptr;
  _padOverMember = nullptr;
  _fpsShown = false;
  _fpsWindowStart = 0;
  _framesCounted = 0;
}

void Cast::Stop() {
  if (_hoverMember) {
    CastMember* hover = _hoverMember;
    _hoverMember = nullptr;
    hover->OnMouseHoverEnded();
  }
}

void Cast::HideVisible(int ms) {
  const std::list<CastMember*> snapshot = _members;
  for (CastMember* m : snapshot) {
    if (!m->IsVisible() || m->IsHiddenByCast()) continue;
    m->SetHiddenByCast(true);
    if (ms != 0) {
      m->SetSavedAlpha(m->GetAlpha());
      // Fade to alpha 0 and hide at the end of the fade.
      m->FadeHide(static_cast<uint32_t>(ms), nullptr);
    } else {
      m->Hide();
    }
  }
}

void Cast::RestoreHidden(int ms) {
  const std::list<CastMember*> snapshot = _members;
  for (CastMember* m : snapshot) {
    if (m->IsVisible() || !m->IsHiddenByCast()) continue;
    m->SetHiddenByCast(false);
    if (ms != 0) {
      m->SetAlpha(0);
      m->Show();
      m->FadeIn(m->GetSavedAlpha(), static_cast<uint32_t>(ms), nullptr);
    } else {
      m->Show();
    }
  }
}

bool Cast::IsMoving() const {
  for (CastMember* m : _members) {
    if (m->IsMoving()) return true;
  }
  return false;
}

int Cast::Animate(uint32_t now, bool paused, int averageFps) {
  const uint32_t dt = now - _lastAnimateTime;
  _lastAnimateTime = now;
  _velocityClock += _ticksPerMs * dt;
  _velocityTicksThisFrame = static_cast<int>(static_cast<long long>(_velocityClock + 0.5) -
                                             static_cast<long long>(_prevVelocityClock + 0.5));
  _prevVelocityClock = _velocityClock;
  AnimateMembers(now, paused);
  const int result = CountFrameRate(averageFps);
  if (_fullScreenMovie) AnimateFullScreenMovie();
  // While the low-detail fade draws, the cursor is neither painted nor animated.
  if (_cursor && !_specialFadeActive) {
    _cursor->SetDirty();
    _cursor->Animate(now);
  }
  return result;
}

void Cast::AnimateMembers(uint32_t now, bool paused) {
  // A snapshot, last (farthest) member first; members removed meanwhile are skipped.
  // Its storage is kept from frame to frame (a pass that runs inside this one
  // takes storage of its own).
  std::vector<CastMember*> snapshot;
  snapshot.swap(_animateSnapshot);
  snapshot.assign(_order.rbegin(), _order.rend());
  const uint64_t removalsBefore = _removals;
  // "usecastanimatetrycatch" (default on): a C++ exception thrown by a
  // member's animation step is caught and logged, and the pass goes on with
  // the next member; off, it reaches the caller. (A use of freed memory
  // throws nothing: no catch can stand in for the removal bookkeeping.)
  FrameworkServices* fw = Framework();
  const ConfigFileGame* game = fw ? fw->GetGameConfig() : nullptr;
  const bool guarded = game == nullptr || game->usecastanimatetrycatch != 0;
  for (CastMember* m : snapshot) {
    // Removed during the pass (and so perhaps deleted): skipped. The list is
    // searched only once something has left it.
    if (_removals != removalsBefore && !Contains(m)) continue;
    if (!m->GetCast()) continue;
    if (paused && m->Pauseable()) continue;
    // What a member on the resting beat lists in its step changed on the
    // beat (read first: a member may leave, and go, in its own step).
    const bool onBeat = m->GetTimeSteps() == AnimationManager::kRestingBeatsPerSecond;
    const uint64_t offersBefore = _dirtyOffers;
    if (!guarded) {
      m->Animate(m->StepTime(now));
    } else {
      try {
        m->Animate(m->StepTime(now));
      } catch (...) {
        DebugVar2(LogCaught,
                  u"A member failed while it animated: its step (0x%x) threw a C++ exception; "
                  u"the others animate all the same",
                  reinterpret_cast<uintptr_t>(m));
        Debug::DebugFlush();
      }
    }
    if (onBeat) _onBeatOffers += _dirtyOffers - offersBefore;
  }
  snapshot.clear();
  if (snapshot.capacity() > _animateSnapshot.capacity()) snapshot.swap(_animateSnapshot);
}

int Cast::CountFrameRate(int averageFps) {
  int result = 0;
  const uint32_t tick = ticks::Now();
  if (_fpsWindowStart == 0) _fpsWindowStart = tick;
  ++_framesCounted;
  if (tick - _fpsWindowStart > 500) {
    _fpsWindowStart = tick;
    _fpsValue = _framesCounted * 2;
    _framesCounted = 0;
    result = _fpsValue;
  }
  if (_fpsShown && result > 0 && _fpsText && _fpsText->IsVisible()) {
    if (auto* text = dynamic_cast<CastMemberText*>(_fpsText)) {
      text->SetText(Format(u"FPS: %d, Ave: %d", _fpsValue, averageFps));
    }
  }
  return result;
}

void Cast::AnimateFullScreenMovie() {
  if (flashrender::IsFullScreenMoviePlaying()) {
    flashrender::StepFullScreenMovie();
  } else {
    Image* frame = flashrender::GetFlashFrameImage();
    if (flashrender::FullScreenMovieKeepsLastFrame() && frame && _background &&
        _background->GetCanvas()) {
      frame->Blit(_background->GetCanvas(), 0, 0);
    }
    flashrender::StopFullScreenMovie();
    _fullScreenMovie = false;
  }
  AskFullRepaint();
}

void Cast::ShowFPS(bool on, Font* font) {
  if (!font) return;
  _fpsShown = on;
  if (on) {
    if (!_fpsText) {
      const Color grey(192, 192, 192, 255);
      auto* text = new CastMemberText(this, u"FPS: ", font, grey, grey, Color(0, 0, 0, 255), 0,
                                      250, 20, 10);
      text->SetName(u"fps");
      _fpsText = text;
    }
    _fpsText->Show();
  } else if (_fpsText) {
    _fpsText->Hide();
  }
}

void Cast::OnPause() {
  for (CastMember* m : _members) {
    if (m->Pauseable() && m->GetHideOnPause() && m->IsVisible()) {
      m->SetHiddenByPause(true);
      m->Hide();
    }
  }
  const std::list<CastMember*> snapshot = _members;
  for (CastMember* m : snapshot) m->OnPause();
}

void Cast::OnResume() {
  for (CastMember* m : _members) {
    if (m->IsHiddenByPause()) {
      m->SetHiddenByPause(false);
      m->Show();
    }
  }
  const std::list<CastMember*> snapshot = _members;
  for (CastMember* m : snapshot) m->OnResume();
}

void Cast::AdjustPauseTimes(uint32_t ms) {
  for (CastMember* m : _members) m->AdjustPauseTimes(ms);
}

void Cast::BroadcastToMembers(CastMember* sender, const WString& text, const BroadcastArgs& args) {
  // Members added during the pass do not hear it; members removed during it
  // still do, unless they were deleted meanwhile (a member deleted outright
  // is no longer listed nor queued).
  const std::vector<CastMember*> snapshot(_members.begin(), _members.end());
  const uint64_t removalsBefore = _removals;
  for (CastMember* m : snapshot) {
    if (!m) continue;
    if (_removals != removalsBefore && !Contains(m) && !RemovedMembersContains(m)) continue;
    m->OnBroadcast(sender, text, args);
  }
}

void Cast::Dump() {
  DebugVar2(LogAlways, u"START Cast::Dump, Cast Name: %s, Cast Size: %d", GetName(),
            static_cast<int>(_members.size()));
  for (CastMember* m : _members) {
    DebugVar2(LogAlways, u"CastMember Name: %s, visible: %d", m->GetName(), m->IsVisible() ? 1 : 0);
  }
  DebugVar2(LogAlways, u"END Cast::Dump");
  Debug::DebugFlush();
}

// --- dirty rectangles ----------------------------------------------------------

void Cast::PushDirty(const Fr::Rectangle& rect) {
  if (_dirtyRects.size() == _dirtyRects.capacity()) {
    std::vector<Fr::Rectangle> grown;
    grown.reserve(std::max<size_t>(32, _dirtyRects.capacity() * 2));
    for (const Fr::Rectangle& r : _dirtyRects) {
      grown.push_back(r);
      grown.back().SetRepaintCount(r.GetRepaintCount());
    }
    _dirtyRects.swap(grown);
  }
  _dirtyRects.push_back(rect);
  _dirtyRects.back().SetRepaintCount(2);
  ++_dirtyOffers;
}

bool Cast::AddDirtyRect(const Fr::Rectangle& rect, bool force) {
  const bool offscreen = _manager && _manager->OffscreenDirtyRectsEnabled();
  if (!force && !offscreen && !rect.OnScreen()) return false;
  PushDirty(rect);
  return true;
}

bool Cast::AddDirtyRect(int16_t x, int16_t y, int16_t w, int16_t h, bool force) {
  return AddDirtyRect(Fr::Rectangle(x, y, w, h), force);
}

void Cast::ClearDirtyRects(bool all) {
  if (all) {
    _dirtyRects.clear();
    return;
  }
  // Compacted in place; an assignment keeps the count of its target, so
  // each kept count is set again.
  size_t kept = 0;
  for (size_t i = 0; i < _dirtyRects.size(); ++i) {
    const int count = _dirtyRects[i].DecRepaintCount();
    if (count <= 0) continue;
    if (kept != i) _dirtyRects[kept] = _dirtyRects[i];
    _dirtyRects[kept].SetRepaintCount(count);
    ++kept;
  }
  _dirtyRects.erase(_dirtyRects.begin() + static_cast<std::ptrdiff_t>(kept), _dirtyRects.end());
}

int Cast::MarkMoreDirty(Fr::Rectangle* rect) {
  if (!rect) return 0;
  return MarkMoreDirty(rect, 1);
}

int Cast::MarkMoreDirty(const std::vector<Fr::Rectangle>& rects) {
  return MarkMoreDirty(rects.data(), rects.size());
}

namespace {

// The span of one axis that holds every coordinate an overlap test of
// Fr::Rectangle can find in common with another span: its first and last
// coordinate, whichever way round a size of 0 or less puts them.
struct Hull {
  int lo, hi;
};
Hull HullOf(int start, int length) {
  const int last = start + length - 1;
  return last < start ? Hull{last, start} : Hull{start, last};
}

}  // namespace

int Cast::MarkMoreDirty(const Fr::Rectangle* rects, size_t count) {
  if (count == 0 || _order.empty()) return 0;
  // What no rectangle can meet is passed over at the cost of one test: the
  // hull of all the rectangles, within which both spans of any overlap lie.
  Hull hx = HullOf(rects[0].x, rects[0].w), hy = HullOf(rects[0].y, rects[0].h);
  for (size_t i = 1; i < count; ++i) {
    const Hull x = HullOf(rects[i].x, rects[i].w), y = HullOf(rects[i].y, rects[i].h);
    hx = Hull{std::min(hx.lo, x.lo), std::max(hx.hi, x.hi)};
    hy = Hull{std::min(hy.lo, y.lo), std::max(hy.hi, y.hi)};
  }
  int marked = 0;
  for (CastMember* m : _order) {
    if (!m->IsVisible() || m->IsDirty()) continue;
    const Fr::Rectangle& area = m->GetTotalScreenRect();
    const Hull x = HullOf(area.x, area.w), y = HullOf(area.y, area.h);
    if (x.hi < hx.lo || x.lo > hx.hi || y.hi < hy.lo || y.lo > hy.hi) continue;
    for (size_t i = 0; i < count; ++i) {
      if (!area.Intersects(rects[i])) continue;
      m->SetDirty();
      ++marked;
      break;
    }
  }
  return marked;
}

// --- background ----------------------------------------------------------------------

void Cast::AskFullRepaint() {
  if (_manager) _manager->RepaintAll();
}

FrameworkServices* Cast::Framework() const { return _manager ? _manager->GetFramework() : nullptr; }

bool Cast::HighDetail() const {
  FrameworkServices* fw = Framework();
  return fw ? fw->GetHighDetail() : true;
}

void Cast::ReleaseZoomedBackground() {
  _zoomedBackground.reset();
}

void Cast::SetBackground(Image* image) {
  if (_background) AskFullRepaint();
  // A zoomed copy shows the picture it was made of: a new picture drops it.
  if (image != _background && _zoomedBackground) {
    ReleaseZoomedBackground();
    _zoomSourceX = _zoomSourceY = 0;
  }
  // The previous image is not deleted, unless the cast made it itself (by
  // key): then it is released with its cache lock.
  std::unique_ptr<Image> previous = std::move(_ownBackground);
  if (previous && previous.get() == image) {
    // The cast's own picture given back to it stays its own.
    _ownBackground = std::move(previous);
  } else if (previous) {
    previous.reset();
    if (!_backgroundKey.empty()) ImageResources::Unlock(_backgroundKey);
    _backgroundKey.clear();
  }
  _background = image;
  if (image) AskFullRepaint();
}

void Cast::SetBackground(const WString& key) {
  if (_background) {
    AskFullRepaint();
    // Only a background the cast made is deleted; one given as an image
    // stays its giver's.
    _background = nullptr;
    _ownBackground.reset();
  }
  if (!_backgroundKey.empty()) ImageResources::Unlock(_backgroundKey);
  _backgroundKey = key;
  ImageResource* sheet = ImageResources::Get(key);
  if (!sheet) {
    DebugVar2(LogError,
              u"Cast::SetBackground: no picture is loaded for %s; the cast has no background", key);
    _backgroundKey.clear();
    return;
  }
  ImageResources::Lock(key);
  _ownBackground = std::make_unique<Image>(sheet, 0, 0);
  _background = _ownBackground.get();
  AskFullRepaint();
}

void Cast::SetBackground(const WString& movie, int frame) {
  FrameworkServices* fw = Framework();
  if (!fw || !fw->IsFlashAvailable()) {
    if (GetVerbose())
      DebugVar2(LogInfo, u"Cast::SetBackground - no Flash player for %s frame %d", movie, frame);
    return;
  }
  if (flashrender::RenderBackground(movie, frame, fw->GetAppWidth(), fw->GetAppHeight())) {
    Image* rendered = flashrender::GetBackgroundImage();
    if (rendered && _background && _background->GetCanvas()) {
      rendered->Blit(_background->GetCanvas(), 0, 0);
    }
  }
  flashrender::CloseBackground();
  AskFullRepaint();
}

bool Cast::StartFullScreenFlashMovie(const WString& movie, int level, bool keepLastFrame,
                                     int startFrame, int stopFrame) {
  if (_fullScreenMovie) StopFullScreenFlashMovie();
  FrameworkServices* fw = Framework();
  if (!fw || !fw->IsFlashAvailable()) return false;
  _fullScreenMovieLevel = level;
  _fullScreenMovie = flashrender::StartFullScreenMovie(movie, keepLastFrame, startFrame, stopFrame,
                                                       fw->GetAppWidth(), fw->GetAppHeight(),
                                                       fw->GetHighDetail());
  return _fullScreenMovie;
}

void Cast::StopFullScreenFlashMovie() {
  if (!_fullScreenMovie) return;
  flashrender::StopFullScreenMovie();
  _fullScreenMovie = false;
  AskFullRepaint();
}

bool Cast::IsFullScreenFlashMoviePlaying() {
  FrameworkServices* fw = Framework();
  return fw && fw->IsFlashAvailable() && flashrender::IsFullScreenMoviePlaying();
}

Image* Cast::GetFlashFrameImage() { return flashrender::GetFlashFrameImage(); }

void Cast::DeleteBackground() {
  if (!_backgroundKey.empty()) ImageResources::Unlock(_backgroundKey);
  _backgroundKey.clear();
  if (_background) {
    AskFullRepaint();
    _background = nullptr;
  }
  _ownBackground.reset();
}

void Cast::ForgetBackground() {
  if (!_backgroundKey.empty()) ImageResources::Unlock(_backgroundKey);
  _backgroundKey.clear();
  _background = nullptr;
  // The caller takes the picture over.
  (void)_ownBackground.release();
}

void Cast::SetBackgroundOffset(int rows, const Color& color) {
  _backgroundOffset = rows;
  _offsetColor = color;
}

void Cast::ZoomBackground(float zoom, int x, int y) {
  if (zoom == 1.0f) {
    ReleaseZoomedBackground();
    _zoomSourceX = _zoomSourceY = 0;
    AskFullRepaint();
    return;
  }
  // Without a background there is nothing to zoom.
  if (!_background || !_background->GetCanvas()) return;
  UseZoomedBackground(ZoomedCopy(_background, zoom), x, y);
}

void Cast::UseZoomedBackground(SDL_Surface* zoomed, int x, int y) {
  ReleaseZoomedBackground();
  _zoomedBackground.reset(zoomed);
  _zoomSourceX = x;
  _zoomSourceY = y;
  AskFullRepaint();
}

SDL_Surface* Cast::ZoomedCopy(Image* picture, float zoom) {
  Canvas* canvas = picture ? picture->GetCanvas() : nullptr;
  return canvas ? canvas->SuperZoomSurface(0.0f, zoom, zoom, true) : nullptr;
}

namespace {

// A background's part painted at place: copied in the caches where it is an
// opaque picture of the target's format and no wide-screen shift moves what
// is drawn, else blitted by SDL.
void CopyOrBlit(SDL_Surface* picture, SDL_Rect* part, SDL_Surface* target, SDL_Rect* place) {
  if (!SDL_VideoWrapper::_isWideScreenFormat &&
      Canvas::CopySameFormat(picture, *part, target, place->x, place->y))
    return;
  SDL_VideoWrapper::SDL_BlitSurfaceWrapper(picture, part, target, place);
}

// Whether two surfaces have the same size and depth (a whole copy between
// them fills one with the other).
bool SameShape(const SDL_Surface* a, const SDL_Surface* b) {
  return a && b && a->w == b->w && a->h == b->h &&
         a->format->BitsPerPixel == b->format->BitsPerPixel;
}

// The whole of one surface onto another of the same shape at its origin,
// with the clip of the destination's canvas (when it has one) lifted
// meanwhile: both ways of copying keep within the destination's clip only.
void CopyWhole(SDL_Surface* from, SDL_Surface* to, Canvas* destination) {
  SDL_Rect all{0, 0, static_cast<Uint16>(from->w), static_cast<Uint16>(from->h)};
  SDL_Rect place{0, 0, 0, 0};
  if (!destination) {
    CopyOrBlit(from, &all, to, &place);
    return;
  }
  const Fr::Rectangle saved = destination->GetClipRect();
  destination->SetClipRect(nullptr);
  CopyOrBlit(from, &all, to, &place);
  destination->SetClipRect(saved);
}

}  // namespace

void Cast::PaintBackground(Canvas* canvas, Fr::Rectangle* rect) {
  if (!rect) return;
  PaintBackground(canvas, rect, 1);
}

void Cast::PaintBackground(Canvas* canvas, const std::vector<Fr::Rectangle>& rects) {
  PaintBackground(canvas, rects.data(), rects.size());
}

void Cast::PaintBackground(Canvas* canvas, const Fr::Rectangle* rects, size_t count) {
  if (!canvas || count == 0 || !canvas->GetSurface()) return;
  // What the background is and where it comes from is settled once for all
  // the rectangles; each is then painted under a clip of its own, and the
  // canvas's clip is put back once.
  const Fr::Rectangle saved = canvas->GetClipRect();
  FrameworkServices* fw = Framework();
  const ConfigFileGame* game = fw ? fw->GetGameConfig() : nullptr;
  const int scroll = game ? game->scrollbackground : 0;
  Image* movieFrame = _fullScreenMovie ? flashrender::GetFlashFrameImage() : nullptr;
  SDL_Surface* target = canvas->GetSurface();
  // The plain background: its picture and the part of it that is shown, at
  // (0, offset) (as Image::Blit draws it).
  SDL_Surface* plain = nullptr;
  SDL_Rect plainSrc{0, 0, 0, 0};
  const int offset = std::clamp(_backgroundOffset, -32768, 32767);
  if (!movieFrame && !_zoomedBackground && _background && scroll <= 0 && _background->GetCanvas()) {
    plain = _background->GetCanvas()->GetSurface();
    plainSrc = *_background->SrcRect().SdlRect();
  }
  // Where no wide-screen shift moves what is drawn, each area takes only its
  // own part of the plain background, with no clip of its own: the part is
  // the area met with the picture's place, and the canvas's clip (its whole
  // surface meanwhile) cuts it as the area's clip would have.
  const bool direct = plain && !SDL_VideoWrapper::_isWideScreenFormat && plainSrc.x + plainSrc.w <= 32767 &&
                      plainSrc.y + plainSrc.h <= 32767 && offset + plainSrc.h <= 32767;
  if (direct) {
    canvas->SetClipRect(nullptr);
    for (size_t i = 0; i < count; ++i) {
      const Fr::Rectangle& area = rects[i];
      if (_backgroundOffset >= 1) canvas->FillRect(area, _offsetColor);
      const int x0 = std::max<int>(area.x, 0), y0 = std::max<int>(area.y, offset);
      const int x1 = std::min<int>(area.x + area.w, plainSrc.w);
      const int y1 = std::min<int>(area.y + area.h, offset + plainSrc.h);
      if (x1 <= x0 || y1 <= y0) continue;
      SDL_Rect src{static_cast<Sint16>(plainSrc.x + x0), static_cast<Sint16>(plainSrc.y + y0 - offset),
                   static_cast<Uint16>(x1 - x0), static_cast<Uint16>(y1 - y0)};
      SDL_Rect dst{static_cast<Sint16>(x0), static_cast<Sint16>(y0), 0, 0};
      CopyOrBlit(plain, &src, target, &dst);
    }
    canvas->SetClipRect(saved);
    return;
  }
  for (size_t i = 0; i < count; ++i) {
    // A copy: the list may be the canvas's own.
    Fr::Rectangle area = rects[i];
    canvas->SetClipRect(area);
    if (movieFrame) {
      if (_backgroundOffset >= 1) canvas->FillRect(area, _offsetColor);
      movieFrame->Blit(canvas, 0, _backgroundOffset);
    } else if (_zoomedBackground) {
      SDL_Rect src{static_cast<Sint16>(_zoomSourceX), static_cast<Sint16>(_zoomSourceY),
                   static_cast<Uint16>(_zoomedBackground->w), static_cast<Uint16>(_zoomedBackground->h)};
      SDL_Rect dst{0, 0, static_cast<Uint16>(canvas->GetW()), static_cast<Uint16>(canvas->GetH())};
      CopyOrBlit(_zoomedBackground.get(), &src, target, &dst);
    } else if (_background && scroll > 0 && _background->GetCanvas()) {
      // One row every scroll ms, wrapping: rows 0..599-y go to y..599 and rows
      // 600-y..599 to 0..y-1. (A negative setting draws the plain background.)
      Canvas* source = _background->GetCanvas();
      const long long period = static_cast<long long>(scroll) * 600;
      const int y = static_cast<int>((ticks::Now() % period) * 600 / period);
      const int sx = _background->SrcRect().GetX();
      const int sy = _background->SrcRect().GetY();
      Fr::Rectangle lowerSrc(sx, sy, 800, 600 - y), lowerDst(0, y, 800, 600 - y);
      canvas->Blit(lowerDst, *source, lowerSrc);
      if (y > 0) {
        Fr::Rectangle upperSrc(sx, sy + 600 - y, 800, y), upperDst(0, 0, 800, y);
        canvas->Blit(upperDst, *source, upperSrc);
      }
    } else if (_background) {
      if (_backgroundOffset >= 1) canvas->FillRect(area, _offsetColor);
      if (plain) {
        SDL_Rect src = plainSrc;
        SDL_Rect dst{0, static_cast<Sint16>(offset), plainSrc.w, plainSrc.h};
        SDL_VideoWrapper::SDL_BlitSurfaceWrapper(plain, &src, target, &dst);
      }
    }
  }
  canvas->SetClipRect(saved);
}

// --- painting -------------------------------------------------------------------------

void Cast::Paint(Canvas* canvas, bool forceAll, int lowest, int highest) {
  if (!canvas) return;
  _specialFadeActive = FadeSpecial(canvas);
  std::vector<Fr::Rectangle>& rects = canvas->GetDirtyRects();
  const uint64_t removalsBefore = _removals;
  // By index: a rectangle added while painting is painted too, and no
  // reference into the list is held across a member's paint.
  auto fadeLayer = [&] {
    if (_underFadePass == UnderFadePass::kKeep && _removals == removalsBefore) KeepUnderFade(canvas);
    for (size_t i = 0; i < rects.size(); ++i) {
      Fr::Rectangle r = rects[i];
      BlitFadeCanvas(canvas, &r);
    }
  };
  bool fadeDrawn = false;
  // The snapshot's storage is kept from frame to frame, as in Animate.
  std::vector<CastMember*> snapshot;
  snapshot.swap(_paintSnapshot);
  snapshot.assign(_order.rbegin(), _order.rend());
  // A clean member paints nothing unless all are forced: only the dirty ones
  // (those moved or changed and those MarkMoreDirty found under a repainted
  // area) are offered the rectangles.
  auto paintMember = [&](CastMember* m) {
    if (!forceAll && !m->IsDirty()) return;
    for (size_t i = 0; i < rects.size(); ++i) {
      Fr::Rectangle r = rects[i];
      if (m->UpdateIfNeeded(canvas, &r, forceAll)) break;
    }
    m->ResetDirty();
  };
  const bool everyPriority = lowest == INT_MIN && highest == INT_MAX;
  for (CastMember* m : snapshot) {
    if (_removals != removalsBefore && !Contains(m)) continue;
    // With no fade layer, no low-detail fade and every priority asked for, a
    // member's priority changes nothing: it is not asked.
    if (everyPriority && !_specialFadeActive && !(_fadeLayerOn && _fadeCanvas)) {
      paintMember(m);
      continue;
    }
    const int priority = m->GetPriority();
    if (_specialFadeActive && priority >= _fadePriority) continue;
    if (!fadeDrawn && _fadeLayerOn && _fadeCanvas && priority < _fadePriority) {
      fadeLayer();
      fadeDrawn = true;
    }
    if (!fadeDrawn && _underFadePass == UnderFadePass::kReused) {
      // In the kept picture already.
      m->ResetDirty();
      continue;
    }
    if (lowest <= priority && priority <= highest) paintMember(m);
  }
  snapshot.clear();
  if (snapshot.capacity() > _paintSnapshot.capacity()) snapshot.swap(_paintSnapshot);
  // With no member nearer than the fade priority, the layer (or the running
  // transition in its place) goes over the pass. A transition left out here
  // would leave each area to the new background alone, drawn at the fade's
  // alpha over what the area showed before: a member moving behind the fade
  // would leave a trail of itself.
  if (!fadeDrawn && _fadeLayerOn && _fadeCanvas) fadeLayer();
  _underFadePass = UnderFadePass::kPaint;
}

// --- the picture under the fade layer ------------------------------------------------

bool Cast::UnderFadeLook::operator==(const UnderFadeLook& o) const {
  return background == o.background && picture == o.picture && source == o.source && offset == o.offset &&
         offsetColor == o.offsetColor && zoomed == o.zoomed && zoomX == o.zoomX && zoomY == o.zoomY &&
         movie == o.movie && fadePriority == o.fadePriority && members == o.members;
}

bool Cast::UnderFadeKeepable() const {
  if (!_fadeLayerOn || !_fadeCanvas || _fullScreenMovie || !HighDetail() ||
      SDL_VideoWrapper::_isWideScreenFormat)
    return false;
  FrameworkServices* fw = Framework();
  const ConfigFileGame* game = fw ? fw->GetGameConfig() : nullptr;
  return !(game && game->scrollbackground > 0 && _background);
}

void Cast::LookUnderFade(UnderFadeLook& look) const {
  look.background = _background;
  look.picture = _background ? _background->GetCanvas() : nullptr;
  look.source = _background ? _background->SrcRect() : Fr::Rectangle();
  look.offset = _backgroundOffset;
  look.offsetColor = _offsetColor;
  look.zoomed = _zoomedBackground.get();
  look.zoomX = _zoomSourceX;
  look.zoomY = _zoomSourceY;
  look.movie = _fullScreenMovie;
  look.fadePriority = _fadePriority;
  look.members.clear();
  // In paint order, up to the first member nearer than the fade priority
  // (where the layer is drawn).
  for (auto it = _order.rbegin(); it != _order.rend(); ++it) {
    CastMember* m = *it;
    const int priority = m->GetPriority();
    if (priority < _fadePriority) break;
    look.members.push_back(UnderFadeMember{m, priority, m->IsVisible()});
  }
}

void Cast::ForgetUnderFade() {
  _underFadeValid = false;
  _underFadeLook.members.clear();
}

void Cast::NoteUnderFadeChanges() {
  _underFadeClean = false;
  if (!UnderFadeKeepable()) {
    ForgetUnderFade();
    _underFade.reset();
    return;
  }
  LookUnderFade(_underFadeNow);
  bool changed = !_dirtyRects.empty();
  for (const UnderFadeMember& u : _underFadeNow.members) changed = changed || u.member->IsDirty();
  if (changed || !_underFadeValid || !(_underFadeNow == _underFadeLook)) ForgetUnderFade();
  _underFadeClean = !changed;
}

bool Cast::UseUnderFade(Canvas* canvas, bool wholeFadeStep, bool changedElsewhere) {
  _underFadePass = UnderFadePass::kPaint;
  SDL_Surface* target = canvas ? canvas->GetSurface() : nullptr;
  if (changedElsewhere || !_underFadeClean || !target || !UnderFadeKeepable() ||
      (_manager && _manager->GetScreenTransition() != nullptr)) {
    ForgetUnderFade();
    return false;
  }
  // A frame of areas alone (nearer members, the cursor) leaves the picture
  // under the layer as it was.
  if (!wholeFadeStep) return false;
  SDL_Surface* kept = _underFade ? _underFade->GetSurface() : nullptr;
  if (_underFadeValid && SameShape(kept, target)) {
    CopyWhole(kept, target, canvas);
    _underFadePass = UnderFadePass::kReused;
    return true;
  }
  _underFadePass = UnderFadePass::kKeep;
  return false;
}

void Cast::KeepUnderFade(Canvas* canvas) {
  SDL_Surface* source = canvas ? canvas->GetSurface() : nullptr;
  if (!source) return;
  SDL_Surface* kept = _underFade ? _underFade->GetSurface() : nullptr;
  if (!SameShape(kept, source)) {
    _underFade = std::make_unique<Canvas>(source->w, source->h, source->format);
    kept = _underFade->GetSurface();
    if (!kept) {
      // Without the memory the steps paint as before.
      _underFade.reset();
      return;
    }
  }
  // The kept surface is the layer's own, never clipped.
  CopyWhole(source, kept, nullptr);
  _underFadeLook = _underFadeNow;
  _underFadeValid = true;
}

void Cast::BlitFadeCanvas(Canvas* canvas, Fr::Rectangle* rect) {
  if (!canvas || !rect) return;
  if (_manager && _manager->IsTransitionRunning()) {
    ScreenTransition* transition = _manager->GetScreenTransition();
    if (transition) transition->DoIt(canvas, rect);
    return;
  }
  if (!_fadeCanvas) return;
  ClipGuard clip(canvas, *rect);
  canvas->Blit(*rect, *_fadeCanvas, *rect);
}

bool Cast::TransitionCoversBackground() const {
  if (!_fadeLayerOn || !_fadeCanvas || !_manager || SDL_VideoWrapper::_isWideScreenFormat)
    return false;
  if (!_manager->IsTransitionRunning()) return false;
  const ScreenTransition* transition = _manager->GetScreenTransition();
  return transition != nullptr && transition->CoversItsAreas();
}

bool Cast::FadeSpecial(Canvas* canvas) {
  if (!canvas || HighDetail() || !_fadeLayerOn || !_fadeCanvas) return false;
  if (_manager && (_manager->IsTransitionRunning() || !_manager->LastFadeWasFull())) return false;
  if (!_manager) return false;
  int b = 256 - _fadeAlpha;
  if (b < 10) b = 10;
  if (b > 200) b = 200;
  const int width = _fadeCanvas->GetW();
  const int height = _fadeCanvas->GetH();
  const Fr::Rectangle saved = canvas->GetClipRect();
  for (int x = 0; x < width; x += b) {
    for (int y = 0; y < height; y += b) {
      const int x2 = std::min(x + b, width - 1);
      const int y2 = std::min(y + b, height - 1);
      const Color c[4] = {canvas->GetPixel(x, y), canvas->GetPixel(x2, y), canvas->GetPixel(x, y2),
                          canvas->GetPixel(x2, y2)};
      auto channel = [&](Uint8 (Color::*get)() const) {
        const int sum = (c[0].*get)() + (c[1].*get)() + (c[2].*get)() + (c[3].*get)();
        return static_cast<Uint8>(sum / 4 * (200 - b) / 200);
      };
      const Color fill(channel(&Color::GetR), channel(&Color::GetG), channel(&Color::GetB),
                       channel(&Color::GetA));
      const Fr::Rectangle square(x, y, b, b);
      canvas->SetClipRect(square);
      canvas->FillRect(square, fill);
    }
  }
  canvas->SetClipRect(saved);
  return true;
}

namespace {

// The cursor can be painted: it exists, is visible and has an area on screen.
bool CursorShowable(CastMember* cursor) {
  if (!cursor || !cursor->IsVisible()) return false;
  const Fr::Rectangle& r = cursor->GetScaledRect();
  return r.GetW() > 0 && r.GetH() > 0 && r.OnScreen();
}

bool Overlap(const Fr::Rectangle& a, const Fr::Rectangle& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

}  // namespace

void Cast::AddCursorDirty() {
  _cursorDue = false;
  if (_specialFadeActive) {
    // The low-detail fade paints over everything without the cursor.
    _cursorPaintedValid = false;
    return;
  }
  if (!CursorShowable(_cursor)) {
    // Gone or hidden: where it was painted last is repainted once.
    if (_cursorPaintedValid) AddDirtyRect(_cursorPainted.area, false);
    _cursorPaintedValid = false;
    return;
  }
  const CastMember::Look look = _cursor->GetLook();
  if (_cursorPaintedValid && look == _cursorPainted) return;
  // The area reaches over the cursor's drop shadow: the shadow is painted
  // on a repainted background, so it neither darkens where it rests nor
  // stays behind where the cursor was.
  if (_cursorPaintedValid) AddDirtyRect(_cursorPainted.area, false);
  AddDirtyRect(look.area, false);
  _cursorDue = true;
}

bool Cast::CoverCursor(std::vector<Fr::Rectangle>& rects) {
  if (_cursorDue || _specialFadeActive || !CursorShowable(_cursor)) return false;
  // The cursor is painted over the whole of its area, so a repaint of any
  // part under it repaints all of it.
  const Fr::Rectangle& area = _cursor->GetTotalScreenRect();
  for (const Fr::Rectangle& r : rects) {
    if (!Overlap(r, area)) continue;
    _cursorDue = true;
    rects.push_back(area);
    return true;
  }
  return false;
}

void Cast::PaintCursor(Canvas* canvas, bool /*unused*/) {
  if (!_cursorDue || _specialFadeActive || !canvas || !CursorShowable(_cursor)) return;
  _cursorDue = false;
  const Fr::Rectangle saved = canvas->GetClipRect();
  canvas->SetClipRect(nullptr);
  _cursor->Paint(canvas, nullptr);
  canvas->SetClipRect(saved);
  _cursorPainted = _cursor->GetLook();
  _cursorPaintedValid = true;
}

void Cast::AdjustAlpha(int alpha) {
  if (alpha > 255) alpha = 255;
  _fadeAlpha = alpha;
  if (!_fadeCanvas) return;
  if (alpha == 255) {
    if (_fadeLayerOn) {
      _fadeLayerOn = false;
      AskFullRepaint();
    }
    return;
  }
  const bool transitionRunning = _manager && _manager->IsTransitionRunning();
  if (!transitionRunning && HighDetail()) _fadeCanvas->SetAlpha(255 - alpha);
  if (!_fadeLayerOn) {
    _fadeLayerOn = true;
    AskFullRepaint();
  }
}

void Cast::SetFadeColor(const Color& color) {
  if (_fadeCanvas) _fadeCanvas->Clear(color);
  if (_fadeLayerOn) AskFullRepaint();
}

void Cast::SetFadePriority(int priority) {
  _fadePriority = priority;
  if (_fadeLayerOn) AskFullRepaint();
}
