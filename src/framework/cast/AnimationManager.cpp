// The frame engine of one screen or sub-scene: time, cast switch, master fades, dirty areas, painting and showing.
#include "framework/cast/AnimationManager.h"
#include "framework/cast/AnimationManagerSteps.h"
#include "framework/cast/CastMemberAnimationManager.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "framework/cast/Cast.h"
#include "framework/cast/CastMember.h"
#include "framework/cast/FrameworkServices.h"
#include "framework/cast/Listeners.h"
#include "framework/cast/ScreenTransition.h"
#include "framework/cast/Script.h"
#include "framework/core/ConfigFileGame.h"
#include "framework/core/Event.h"
#include "framework/core/GameTime.h"
#include "framework/core/SDL_VideoWrapper.h"
#include "framework/core/TickSource.h"
#include "framework/media/Channel.h"

namespace {

// Touching rectangles merge (a shared edge counts).
bool Touch(const Fr::Rectangle& a, const Fr::Rectangle& b) {
  return a.x <= b.x + b.w && a.y <= b.y + b.h && a.x + a.w >= b.x && a.y + a.h >= b.y;
}

// a becomes the union of a and b (Fr::Rectangle::Union); grew is set only
// when that changed a: a b inside an a with an area leaves a as it was, and
// a that did not grow can touch nothing it did not touch before.
void Absorb(Fr::Rectangle& a, const Fr::Rectangle& b, uint8_t& grew) {
  if (a.w > 0 && a.h > 0 && b.x >= a.x && b.y >= a.y && b.x + b.w <= a.x + a.w &&
      b.y + b.h <= a.y + a.h)
    return;
  a += b;
  grew = 1;
}

}  // namespace

AnimationManager::AnimationManager(FrameworkServices* framework, SDL_Surface* screen,
                                   bool fullScreen, bool main)
    : framework_(framework), main_(main), fullScreen_(fullScreen) {
  SetSurface(screen);
  Steps::Begin(*this);
}

AnimationManager::AnimationManager(FrameworkServices* framework, SurfacePtr own, bool fullScreen,
                                   bool main)
    : Canvas(own.release()), framework_(framework), main_(main), fullScreen_(fullScreen) {
  Steps::Begin(*this);
}

void AnimationManager::Steps::Begin(AnimationManager& self) {
  SDL_Surface* surface = self.GetSurface();
  self.SetName(u"AnimationManager");
  self.requestedFullScreen_ = self.fullScreen_;
  ConfigFileGame* game = self.framework_ ? self.framework_->GetGameConfig() : nullptr;
  self.gameTime_ = std::make_unique<GameTime>(game ? game->testslow : 0);
  self.doubleBuffered_ = !(self.framework_ && self.framework_->IsEmbeddedInZenkoHost());
  self.dimension_ = Dimension(surface ? surface->w : 0, surface ? surface->h : 0);
  // No fade layer yet: it is made with the first fade.
  self.ownCast_ = std::make_unique<Cast>(&self, nullptr);
  self.ownCast_->SetName(self.main_ ? u"GameCast" : u"SecondaryGameCast");
  self.currentCast_ = self.ownCast_.get();
  self.RepaintAll();
  self.frameTime_ = static_cast<uint32_t>(self.gameTime_->Time());
}

AnimationManager::~AnimationManager() {
  if (transition_) transition_->SetScheduled(false);
  transition_ = nullptr;
  DiscardQueuedEvents();
  // Timers that outlive the manager must not reach it.
  for (Timer* t : timers_) t->ForgetHost();
  timers_.clear();
  // A script's cast that outlives the manager must not call back into it.
  for (Cast* cast : {currentCast_, pendingCast_}) {
    if (cast && cast != ownCast_.get()) cast->DetachManager();
  }
  currentCast_ = pendingCast_ = nullptr;
  ownCast_.reset();
  screenBuffer_.reset();
  fadeCanvas_.reset();
  gameTime_.reset();
}

void AnimationManager::SetSceneSurface(SDL_Surface* surface) {
  SetSurface(surface);
  if (surface == nullptr) return;
  fullRepaintPending_ = false;
  RepaintAll();
}

void AnimationManager::ReleaseCast(Cast* cast) {
  if (cast == nullptr || cast == ownCast_.get()) return;
  if (pendingCast_ == cast) pendingCast_ = nullptr;
  if (currentCast_ == cast) {
    cast->Stop();
    cast->SetFadeCanvas(nullptr);
    currentCast_ = ownCast_.get();
    currentCast_->SetFadeCanvas(fadeCanvas_.get());
    currentCast_->Start();
    RepaintAll();
  }
}

void AnimationManager::DiscardQueuedEvents() {
  mouseEvents_.clear();
  for (auto& queue : padEvents_) queue.clear();
}

void AnimationManager::InputArrives() {
  DiscardQueuedEvents();
  if (currentCast_) currentCast_->GuardPresses();
}

void AnimationManager::SetOwnerMember(CastMember* member, AnimationManager* ownerManager) {
  ownerMember_ = member;
  ownerManager_ = ownerManager;
}

bool AnimationManager::AllowedToRun() {
  if (main_ || !ownerManager_) return true;
  return ownerManager_->GetFrameCounter() > 3;
}

bool AnimationManager::IsEmbeddedInHost() {
  return framework_ && framework_->IsEmbeddedInZenkoHost();
}

bool AnimationManager::GetDoubleBuffered() {
  // A wide-screen format forces page flipping.
  if (SDL_VideoWrapper::IsWideScreen()) doubleBuffered_ = true;
  return doubleBuffered_;
}

bool AnimationManager::PagesFlip() {
  return GetDoubleBuffered() && GetPaintCanvas() != this;
}

SDL_PixelFormat* AnimationManager::GetPaintPixelFormat() {
  Canvas* paint = GetPaintCanvas();
  return paint && paint->GetSurface() ? paint->GetSurface()->format : nullptr;
}

bool AnimationManager::LastFadeWasFull() {
  const int from = static_cast<int>(fade_.fromX);
  const int target = static_cast<int>(fade_.toX);
  return (from == 255 && target == 0) || (from == 0 && target == 255);
}

void AnimationManager::EndTransitionAnimationCycle() {
  if (IsTransitionRunning()) transition_->EndAnimationCycle();
}

int AnimationManager::Steps::WindowsDelay(const AnimationManager& self) {
  ConfigFileGame* game = self.framework_ ? self.framework_->GetGameConfig() : nullptr;
  return game ? game->windowsdelay : 1;
}

int AnimationManager::Steps::FrameRate(const AnimationManager& self) {
  ConfigFileGame* game = self.framework_ ? self.framework_->GetGameConfig() : nullptr;
  return game ? game->framerate : ConfigFileGame::kDefaultFrameRate;
}

namespace {
bool paceWithoutDisplay = false;
}  // namespace

void AnimationManager::PaceWithoutDisplay(bool on) { paceWithoutDisplay = on; }

bool AnimationManager::ChangedBetweenBeats(const Cast* cast) const {
  if (cast != offersCast_ || fullRepaintPending_ || directOffers_ != directOffersPainted_)
    return true;
  return cast->GetDirtyOffers() - offersPainted_ > cast->GetOnBeatOffers() - onBeatOffersPainted_;
}

void AnimationManager::Steps::NoteOffersPainted(AnimationManager& self, const Cast* cast) {
  self.offersCast_ = cast;
  self.offersPainted_ = cast->GetDirtyOffers();
  self.onBeatOffersPainted_ = cast->GetOnBeatOffers();
  self.directOffersPainted_ = self.directOffers_;
}

void AnimationManager::Steps::EndShownFrame(AnimationManager& self, int leastSleepMs, bool showed) {
  // A frame that shows only what changed on the beat is a frame of a scene
  // at rest.
  const bool between = self.changedBetweenBeats_;
  self.changedBetweenBeats_ = true;
  if (!showed || (!between && !self.inputSeen_)) {
    self.shownInRow_ = 0;
    self.resting_ = true;
  } else {
    if (self.shownInRow_ < 2) ++self.shownInRow_;
    if (self.shownInRow_ >= 2 || self.inputSeen_) self.resting_ = false;
  }
  self.inputSeen_ = false;
  if (paceWithoutDisplay || SDL_VideoWrapper::ShowsOnDisplay()) {
    const int rate = FrameRate(self);
    if (self.resting_ && rate > kRestingBeatsPerSecond) {
      // The frame clock now: this frame's time and what has passed since.
      const uint32_t now = self.frameTime_ + (ticks::Now() - self.frameTicks_);
      self.pacer_.EndRestingFrame(now, kRestingBeatsPerSecond, leastSleepMs);
    } else {
      self.pacer_.EndFrame(rate, leastSleepMs);
    }
  } else if (leastSleepMs > 0) {
    // Nothing looks at these frames and nobody asked for them to be paced:
    // only the least sleep, so that in-process tests run at full speed.
    ticks::Delay(static_cast<uint32_t>(leastSleepMs));
  }
}

bool AnimationManager::Steps::PaintAllSetting(const AnimationManager& self) {
  ConfigFileGame* game = self.framework_ ? self.framework_->GetGameConfig() : nullptr;
  return game && game->paintall != 0;
}

// --- paint canvas and dirty lists ---------------------------------------------------

Canvas* AnimationManager::GetPaintCanvas() {
  if (fullScreen_ && main_ && GetDoubleBuffered() && GetSurface()) {
    if (!screenBuffer_) {
      SDL_PixelFormat* f = GetSurface()->format;
      const int w = SDL_VideoWrapper::_desiredScreenX > 0 ? SDL_VideoWrapper::_desiredScreenX : GetW();
      const int h = SDL_VideoWrapper::_desiredScreenY > 0 ? SDL_VideoWrapper::_desiredScreenY : GetH();
      SDL_Surface* s = SDL_VideoWrapper::SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, f->BitsPerPixel,
                                                              f->Rmask, f->Gmask, f->Bmask, f->Amask);
      if (!s) {
        DebugVar2(LogError,
                  u"AnimationManager: the %d x %d screen buffer could not be made (%S); frames are "
                  u"drawn on the screen itself",
                  w, h, SDL_GetError());
        return this;
      }
      screenBuffer_ = std::make_unique<Canvas>(s);
      screenBuffer_->SetName(u"_screenBuffer");
    }
    return screenBuffer_.get();
  }
  screenBuffer_.reset();
  return this;
}

bool AnimationManager::AddDirtyRect(const Fr::Rectangle& r, bool force) {
  offeredSinceRender_ = true;
  if (fullRepaintPending_) return false;
  ++directOffers_;
  Canvas* paint = GetPaintCanvas();
  if (paint == this) return Canvas::AddDirtyRect(r, force);
  return paint->AddDirtyRect(r, force);
}

void AnimationManager::ClearDirtyRects() {
  Canvas* paint = GetPaintCanvas();
  if (paint == this) {
    Canvas::ClearDirtyRects();
  } else {
    paint->ClearDirtyRects();
  }
}

void AnimationManager::RepaintAll() {
  offeredSinceRender_ = true;
  if (fullScreen_) extraFullRepaints_ = 2;
  if (!fullRepaintPending_) {
    ClearDirtyRects();
    AddDirtyRect(Fr::Rectangle(0, 0, GetW(), GetH()), false);
    fullRepaintPending_ = true;
  }
  // The bars around a wide-screen picture belong on the screen surface only:
  // the screen buffer holds the picture alone.
  if (GetDoubleBuffered() || GetPaintCanvas() == this) SDL_VideoWrapper::RenderBorders(GetSurface());
}

namespace {

// The working storage of the merge, kept per thread so that a frame merges
// without allocating once it has grown to the list.
struct MergeScratch {
  // A rectangle's edges in full width (x, y, x + w, y + h), read as one run
  // of memory: two touch exactly when their rectangles do.
  struct Box {
    int32_t x0, y0, x1, y1;
  };
  // A bucket's entry: a rectangle that stays (its index), and the bucket's
  // next entry (-1: none).
  struct Link {
    uint32_t index;
    int32_t next;
  };
  std::vector<Box> boxes;
  // Per rectangle: the first and last bucket column and row it covers.
  std::vector<uint16_t> cells;
  // Per bucket: its first entry (-1: none).
  std::vector<int32_t> head;
  std::vector<Link> links;
  // Per rectangle: merged away, grown in this pass, asking in this pass.
  std::vector<uint8_t> gone, grew, query;
};

MergeScratch::Box BoxOf(const Fr::Rectangle& r) {
  return MergeScratch::Box{r.x, r.y, r.x + r.w, r.y + r.h};
}

MergeScratch& Scratch() {
  static thread_local MergeScratch scratch;
  return scratch;
}

// Up to this many asking rectangles, a later pass tests them against every
// other rectangle instead of building the buckets again.
constexpr size_t kFewAsking = 4;

// The steps of one pass of the merge below. Each marks in gone the
// rectangles taken over by another, and in grew those that grew; true when
// any was taken over. (The working arrays are reached through local
// pointers: a store through a byte array may otherwise alias every other
// array and field.)

// A later pass with few asking rectangles: each is tested against every
// other rectangle that stays.
bool MergeAskingWithAll(Fr::Rectangle* const rects, size_t n, const uint8_t* const query,
                        uint8_t* const gone, uint8_t* const grew) {
  bool merged = false;
  for (size_t i = 0; i < n; ++i) {
    if (!query[i] || gone[i]) continue;
    Fr::Rectangle& a = rects[i];
    for (size_t j = 0; j < n; ++j) {
      if (j == i || gone[j] || !Touch(a, rects[j])) continue;
      Absorb(a, rects[j], grew[i]);
      gone[j] = 1;
      merged = true;
    }
  }
  return merged;
}

// The grid of buckets over the rectangles' extent: its origin, the side of
// a bucket (1 << shift) and the buckets in a row.
struct BucketGrid {
  int minX, minY;
  int shift;
  int gw;
};

// Lays the grid over the rectangles: their boxes and the buckets each covers
// (m.boxes, m.cells), every bucket empty (m.head) and room for every entry
// (m.links).
BucketGrid LayBuckets(MergeScratch& m, const Fr::Rectangle* const rects, size_t n) {
  m.boxes.resize(n);
  MergeScratch::Box* const boxes = m.boxes.data();
  int minX = INT_MAX, minY = INT_MAX, maxX = INT_MIN, maxY = INT_MIN;
  for (size_t i = 0; i < n; ++i) {
    const MergeScratch::Box b = BoxOf(rects[i]);
    boxes[i] = b;
    // (A negative size spans backwards.)
    minX = std::min({minX, b.x0, b.x1});
    minY = std::min({minY, b.y0, b.y1});
    maxX = std::max({maxX, b.x0, b.x1});
    maxY = std::max({maxY, b.y0, b.y1});
  }
  // About four buckets per rectangle (so that most hold none or one, and
  // a walk of a bucket seldom follows a link), a power of two of at least
  // 8 pixels, at most 256 buckets a side.
  const long long extentW = maxX - minX + 1, extentH = maxY - minY + 1;
  const double area = static_cast<double>(extentW * extentH) / static_cast<double>(4 * n);
  const long long wanted = std::max<long long>(
      {static_cast<long long>(std::sqrt(area)) + 1, extentW / 256 + 1, extentH / 256 + 1});
  int shift = 3;
  while ((1LL << shift) < wanted) ++shift;
  const int gw = static_cast<int>(extentW >> shift) + 1;
  const int gh = static_cast<int>(extentH >> shift) + 1;
  // Each box lies within the extent: its buckets need no clamp. The
  // entries are counted first, so that the links are one array.
  m.cells.resize(n * 4);
  uint16_t* const cells = m.cells.data();
  size_t entries = 0;
  for (size_t i = 0; i < n; ++i) {
    const MergeScratch::Box& b = boxes[i];
    uint16_t* c = &cells[i * 4];
    c[0] = static_cast<uint16_t>((std::min(b.x0, b.x1) - minX) >> shift);
    c[1] = static_cast<uint16_t>((std::max(b.x0, b.x1) - minX) >> shift);
    c[2] = static_cast<uint16_t>((std::min(b.y0, b.y1) - minY) >> shift);
    c[3] = static_cast<uint16_t>((std::max(b.y0, b.y1) - minY) >> shift);
    entries += static_cast<size_t>(c[1] - c[0] + 1) * (c[3] - c[2] + 1);
  }
  m.head.assign(static_cast<size_t>(gw) * gh, -1);
  m.links.resize(entries);
  return BucketGrid{minX, minY, shift, gw};
}

// One sweep over the buckets: each rectangle is tested against the
// rectangles before it that stay, in the buckets it covers, and is either
// taken over by the first it touches or entered in those buckets itself.
bool MergeThroughBuckets(MergeScratch& m, const BucketGrid& grid, Fr::Rectangle* const rects,
                         size_t n, uint8_t* const gone, uint8_t* const grew) {
  MergeScratch::Box* const boxes = m.boxes.data();
  const uint16_t* const cells = m.cells.data();
  int32_t* const head = m.head.data();
  MergeScratch::Link* const links = m.links.data();
  const int gw = grid.gw;
  bool merged = false;
  int32_t used = 0;
  // The first rectangle before i that stays, touches a and is entered in
  // the bucket; -1 when none.
  auto touching = [&](const MergeScratch::Box& a, size_t bucket) {
    for (int32_t k = head[bucket]; k >= 0; k = links[k].next) {
      const MergeScratch::Box& b = boxes[links[k].index];
      if (a.x0 <= b.x1 && a.y0 <= b.y1 && a.x1 >= b.x0 && a.y1 >= b.y0)
        return static_cast<int32_t>(links[k].index);
    }
    return int32_t{-1};
  };
  auto enter = [&](uint32_t owner, size_t bucket) {
    links[used] = MergeScratch::Link{owner, head[bucket]};
    head[bucket] = used++;
  };
  for (size_t i = 0; i < n; ++i) {
    const MergeScratch::Box a = boxes[i];
    const uint16_t* c = &cells[i * 4];
    // Most areas lie in one bucket.
    const bool one = c[0] == c[1] && c[2] == c[3];
    const size_t only = static_cast<size_t>(c[2]) * gw + c[0];
    // Two rectangles that touch share a point, and so a bucket.
    int32_t into = -1;
    if (one) {
      into = touching(a, only);
    } else {
      for (int cy = c[2]; cy <= c[3] && into < 0; ++cy)
        for (int cx = c[0]; cx <= c[1] && into < 0; ++cx)
          into = touching(a, static_cast<size_t>(cy) * gw + cx);
    }
    uint32_t owner = static_cast<uint32_t>(i);
    if (into >= 0) {
      uint8_t grown = 0;
      Absorb(rects[into], rects[i], grown);
      gone[i] = 1;
      merged = true;
      // Inside the one that took it over: its buckets learn nothing new.
      if (!grown) continue;
      grew[into] = 1;
      boxes[into] = BoxOf(rects[into]);
      owner = static_cast<uint32_t>(into);
    }
    // What touches this area later finds the rectangle that now holds it.
    if (one) {
      enter(owner, only);
    } else {
      for (int cy = c[2]; cy <= c[3]; ++cy)
        for (int cx = c[0]; cx <= c[1]; ++cx) enter(owner, static_cast<size_t>(cy) * gw + cx);
    }
  }
  return merged;
}

// The rectangles that stay, compacted in place and in order; those that
// grew ask in the next pass.
void KeepUnmerged(std::vector<Fr::Rectangle>& v, uint8_t* const query, const uint8_t* const gone,
                  const uint8_t* const grew) {
  Fr::Rectangle* const rects = v.data();
  const size_t n = v.size();
  size_t kept = 0;
  for (size_t i = 0; i < n; ++i) {
    if (gone[i]) continue;
    if (kept != i) rects[kept] = rects[i];
    query[kept] = grew[i];
    ++kept;
  }
  v.erase(v.begin() + static_cast<std::ptrdiff_t>(kept), v.end());
}

}  // namespace

void AnimationManager::MergeDirtyRects(std::vector<Fr::Rectangle>& v) {
  if (v.size() < 2) return;
  // The result is that of merging touching pairs until no pair touches (for
  // areas with a size, the only ones a dirty list holds, the groups that end
  // up merged, and so their boxes, do not depend on the order of the merges;
  // the order of the list may). A grid of buckets finds the candidates of each rectangle,
  // so a scattered list costs about linear time per pass instead of every
  // pair (MergeThroughBuckets). A pair that did not touch cannot touch in a
  // later pass unless one of the two grew, so a pass follows only when a
  // rectangle grew, and with few of those it tests them alone against every
  // other rectangle (MergeAskingWithAll).
  MergeScratch& m = Scratch();
  m.query.assign(v.size(), 1);
  bool first = true;
  while (v.size() > 1) {
    const size_t n = v.size();
    Fr::Rectangle* const rects = v.data();
    uint8_t* const query = m.query.data();
    size_t asking = 0;
    for (size_t i = 0; i < n; ++i) asking += query[i];
    if (asking == 0) break;
    m.gone.assign(n, 0);
    m.grew.assign(n, 0);
    uint8_t* const gone = m.gone.data();
    uint8_t* const grew = m.grew.data();
    bool merged;
    if (!first && asking <= kFewAsking) {
      merged = MergeAskingWithAll(rects, n, query, gone, grew);
    } else {
      const BucketGrid grid = LayBuckets(m, rects, n);
      merged = MergeThroughBuckets(m, grid, rects, n, gone, grew);
    }
    first = false;
    if (!merged) break;
    KeepUnmerged(v, query, gone, grew);
  }
}

void AnimationManager::ProcessDirtyRects(bool offscreenBuffer) {
  (void)offscreenBuffer;  // the rules below read the buffering mode directly
  Cast* cast = currentCast_;
  if (!cast) return;
  Canvas* paint = GetPaintCanvas();
  auto addToPaint = [this, paint](const Fr::Rectangle& r, bool force) {
    if (paint == this) {
      Canvas::AddDirtyRect(r, force);
    } else {
      paint->AddDirtyRect(r, force);
    }
  };

  // 1. The page-flipping mode of the screen: only a screen whose pages flip
  // (full screen, painted through the screen buffer) needs each area in two
  // frames. A window's surface keeps what was painted, so an area is
  // repainted once, in the frame it changed.
  AnimationManager* root = this;
  for (int guard = 0; root->ownerManager_ && guard < 64; ++guard) root = root->ownerManager_;
  const bool d = root->PagesFlip();

  // 2. The cast's own rectangles. One still at its first of two paints is
  // new: the frame is more than a repeat.
  repeatsOnly_ = !fullRepaintPending_ && !newAreas_;
  newAreas_ = false;
  if (!fullRepaintPending_) {
    const std::vector<Fr::Rectangle>& listed = cast->GetDirtyRects();
    for (const Fr::Rectangle& r : listed) {
      if (r.GetRepaintCount() < 2) continue;
      repeatsOnly_ = false;
      break;
    }
    if (main_) {
      // The main screen takes those on the screen, in one pass.
      paint->AddOnScreenDirtyRects(listed);
    } else {
      const bool offscreenAreas = OffscreenDirtyRectsEnabled();
      const int appW = framework_ ? framework_->GetAppWidth() : 800;
      const int appH = framework_ ? framework_->GetAppHeight() : 600;
      for (const Fr::Rectangle& r : listed) {
        if (offscreenAreas) {
          addToPaint(r, true);
          continue;
        }
        const int x = r.x, y = r.y, w = r.w, h = r.h;
        const bool inside = x < dimension_.GetW() && y < dimension_.GetH() && x + screenX_ < appW &&
                            y + screenY_ < appH && x + w > 0 && y + h > 0 && x + w + screenX_ > 0 &&
                            y + h + screenY_ > 0 && w > 0 && h > 0;
        if (inside) addToPaint(r, true);
      }
    }
  }

  // 3. The areas of dirty members, once per animation step.
  collecting_.assign(cast->GetMemberOrder().begin(), cast->GetMemberOrder().end());
  for (CastMember* m : collecting_) {
    if (!m->IsDirty() || m->IsDirtyCollected()) continue;
    m->SetDirtyCollected(true);
    repeatsOnly_ = false;
    const Fr::Rectangle copy = m->GetDirtyRect();
    if (!OffscreenDirtyRectsEnabled()) {
      const bool inside = copy.x < Fr::Rectangle::GetScreenW() && copy.y < Fr::Rectangle::GetScreenH() &&
                          copy.x + copy.w > 0 && copy.y + copy.h > 0 && copy.w > 0 && copy.h > 0;
      if (!inside) continue;
    }
    if (d) cast->AddDirtyRect(copy, OffscreenDirtyRectsEnabled());
    if (!fullRepaintPending_) addToPaint(copy, false);
  }
  collecting_.clear();

  // 4. The cast's list counts down (single-buffered: cleared).
  cast->ClearDirtyRects(!d);

  // 5. Merge.
  MergeDirtyRects(paint->GetDirtyRects());
}

// --- showing only what changed ---------------------------------------------------------

namespace {

// The rows of r inside s: calls row(offset in the pixels, bytes) for each;
// false when r lies outside s.
template <class Row>
bool ForEachRow(const SDL_Surface* s, const Fr::Rectangle& r, Row row) {
  const int x0 = std::max(0, static_cast<int>(r.x)), y0 = std::max(0, static_cast<int>(r.y));
  const int x1 = std::min(s->w, r.x + r.w), y1 = std::min(s->h, r.y + r.h);
  if (x1 <= x0 || y1 <= y0) return false;
  const size_t bpp = s->format->BytesPerPixel;
  const size_t bytes = static_cast<size_t>(x1 - x0) * bpp;
  for (int y = y0; y < y1; ++y)
    row(static_cast<size_t>(y) * s->pitch + static_cast<size_t>(x0) * bpp, bytes);
  return true;
}

}  // namespace

void AnimationManager::NoteShownPixels() {
  shownPixels_.clear();
  SDL_Surface* s = GetSurface();
  if (!s) return;
  const bool locked = Lock();
  const auto* pixels = static_cast<const Uint8*>(s->pixels);
  for (const Fr::Rectangle& r : GetDirtyRects()) {
    ForEachRow(s, r, [&](size_t at, size_t bytes) {
      shownPixels_.insert(shownPixels_.end(), pixels + at, pixels + at + bytes);
    });
  }
  if (locked) Unlock();
}

void AnimationManager::DropUnchangedAreas() {
  SDL_Surface* s = GetSurface();
  if (!s) return;
  const bool locked = Lock();
  const auto* pixels = static_cast<const Uint8*>(s->pixels);
  std::vector<Fr::Rectangle>& rects = GetDirtyRects();
  size_t read = 0, kept = 0;
  for (size_t i = 0; i < rects.size(); ++i) {
    bool changed = false;
    ForEachRow(s, rects[i], [&](size_t at, size_t bytes) {
      if (read + bytes <= shownPixels_.size() &&
          std::memcmp(shownPixels_.data() + read, pixels + at, bytes) != 0)
        changed = true;
      read += bytes;
    });
    if (changed) {
      if (kept != i) rects[kept] = rects[i];
      ++kept;
    }
  }
  rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(kept), rects.end());
  if (locked) Unlock();
}

// --- the frame ------------------------------------------------------------------------

namespace {

// The rectangles of a frame's list and their pixels.
AnimationManager::AreaTally TallyAreas(const std::vector<Fr::Rectangle>& rects) {
  AnimationManager::AreaTally t;
  t.rects = rects.size();
  for (const Fr::Rectangle& r : rects) {
    if (r.w > 0 && r.h > 0) t.pixels += static_cast<uint64_t>(r.w) * static_cast<uint64_t>(r.h);
  }
  return t;
}

// Adds a frame's tally to a count: one frame when it holds any rectangle.
void CountAreas(const AnimationManager::AreaTally& t, uint64_t& frames, uint64_t& count,
                uint64_t& pixels) {
  if (t.rects == 0) return;
  ++frames;
  count += t.rects;
  pixels += t.pixels;
}

}  // namespace

void AnimationManager::DoIt() {
  if (!AllowedToRun()) return;
  ++frameCounter_;
  if (main_ || !ownerManager_) {
    frameTime_ = static_cast<uint32_t>(gameTime_->Time());
    frameTicks_ = ticks::Now();
  } else {
    frameTime_ = ownerManager_->GetFrameTime();
  }
  GetPaintCanvas();

  if (pendingCast_ && pendingCast_ != currentCast_) {
    if (currentCast_) currentCast_->Stop();
    // A resting pointer hovers the new screen in its turn.
    hoverActive_ = false;
    // Only the current cast reaches the fade layer.
    if (currentCast_) currentCast_->SetFadeCanvas(nullptr);
    currentCast_ = pendingCast_;
    pendingCast_ = nullptr;
    currentCast_->SetFadeCanvas(fadeCanvas_.get());
    currentCast_->Start();
    // The new cast follows the master alpha at once, so a faded screen does
    // not show one unfaded frame.
    if (currentCast_->GetFadeAlpha() != masterAlpha_ ||
        (currentCast_->IsFadeLayerOn() && !fadeCanvas_))
      FollowMasterAlpha();
    RepaintAll();
    // What was queued for the cast before is not the new cast's.
    InputArrives();
  } else if (pendingCast_) {
    pendingCast_ = nullptr;
  }

  DoTimers(frameTime_);
  if (script_) script_->DoScript(frameTime_);
  if (!currentCast_) return;

  DoFades();
  // The player's presses and moves: what follows them moves at full rate.
  if (!mouseEvents_.empty()) inputSeen_ = true;
  for (const EventQueue& queue : padEvents_) inputSeen_ = inputSeen_ || !queue.empty();
  ProcessJoystickEvents();
  ProcessMouseEvents();
  CountWarpFrames();
  // The frame-rate text of the main screen follows the application's switch.
  if (main_ && framework_ && currentCast_) {
    currentCast_->ShowFPS(framework_->ShowFPS(), framework_->GetFPSFont());
  }

  const int average = framework_ ? framework_->GetMovingAverageFPS() : 0;
  const int fps = currentCast_->Animate(frameTime_, paused_, average);
  if (main_ && fps > 0 && framework_) framework_->SetFPS(fps);
}

void AnimationManager::Render() {
  if (!AllowedToRun()) return;
  ++counts_.frames;
  Canvas* paint = GetPaintCanvas();
  if (currentCast_) {
    Cast* cast = currentCast_;
    const bool offscreen = paint != this;
    // A frame that repaints the whole screen for a master fade's step alone
    // may take the picture under the fade layer from the step before.
    if (main_) cast->NoteUnderFadeChanges();
    // (A running transition is the cast's own test in UseUnderFade.)
    const bool offered = offeredSinceRender_;
    offeredSinceRender_ = false;
    changedBetweenBeats_ = ChangedBetweenBeats(cast);
    if (main_) cast->AddCursorDirty();
    ProcessDirtyRects(offscreen);
    std::vector<Fr::Rectangle>& rects = paint->GetDirtyRects();
    if (main_ && cast->CoverCursor(rects)) MergeDirtyRects(rects);
    const bool compare = main_ && !offscreen && repeatsOnly_ && !rects.empty();
    if (compare) NoteShownPixels();
    cast->MarkMoreDirty(rects);
    const bool movie = cast->IsFullScreenFlashMoviePlaying();
    // A cross-fade paints each area whole: the background under it is
    // never seen.
    const bool reused = main_ && cast->UseUnderFade(paint, fullRepaintPending_, offered || movie);
    if (!reused && (movie || !cast->TransitionCoversBackground())) cast->PaintBackground(paint, rects);
    PaintMembers(cast, paint, movie);
    // The list as painted (with what the members added to it meanwhile).
    const AreaTally painted = TallyAreas(rects);
    CountAreas(painted, counts_.paintedFrames, counts_.paintedRects, counts_.paintedPixels);
    if (offscreen) {
      ShowPaintCanvas(paint);
    } else if (main_) {
      ShowScreenAreas(compare, painted);
    } else {
      Steps::ReportToHostScene(*this, painted, movie);
    }
    Steps::NoteOffersPainted(*this, cast);
    cast->EndAnimationCycle();
  }
  fullRepaintPending_ = false;
  Steps::AskNextFrameRepaint(*this);
  if (main_) Channel::CheckSoundEndCues();
  if (switchPending_) SetScreenModeNow();
}

void AnimationManager::PaintMembers(Cast* cast, Canvas* paint, bool movie) {
  // A full-screen movie covers the members unless it plays at level 2,
  // and the cursor too below level 1.
  const int movieLevel = cast->GetFullScreenFlashMovieLevel();
  if (movie && movieLevel != 2) {
    // Only the movie's frame (drawn as the background) shows.
  } else if (transitionPending_ && !fade_.active) {
    cast->Paint(paint, fullRepaintPending_, cast->GetFadePriority() + 1, INT_MAX);
    StartScreenTransition();
    cast->Paint(paint, fullRepaintPending_, INT_MIN, cast->GetFadePriority());
  } else {
    cast->Paint(paint, fullRepaintPending_, INT_MIN, INT_MAX);
  }
  if (main_ && !(movie && movieLevel < 1)) cast->PaintCursor(paint);
}

void AnimationManager::ShowPaintCanvas(Canvas* paint) {
  SDL_Surface* screen = GetSurface();
  for (Fr::Rectangle& r : paint->GetDirtyRects()) {
    SDL_Rect src = *r.SdlRect();
    SDL_Rect dst{static_cast<Sint16>(r.x + SDL_VideoWrapper::GetOffsetX()),
                 static_cast<Sint16>(r.y + SDL_VideoWrapper::GetOffsetY()), 0, 0};
    SDL_VideoWrapper::SDL_UpperBlit(paint->GetSurface(), &src, screen, &dst);
  }
  Flip();
  // A flip shows the whole screen.
  if (screen != nullptr) {
    ++counts_.shownFrames;
    ++counts_.shownRects;
    counts_.shownPixels += static_cast<uint64_t>(screen->w) * static_cast<uint64_t>(screen->h);
  }
  paint->ClearDirtyRects();
  if (main_) Steps::EndShownFrame(*this, 0, true);
}

void AnimationManager::ShowScreenAreas(bool compare, const AreaTally& painted) {
  // Without the comparison the areas shown are those painted.
  AreaTally shown = painted;
  if (compare) {
    DropUnchangedAreas();
    shown = TallyAreas(GetDirtyRects());
  }
  const bool shows = !GetDirtyRects().empty();
  CountAreas(shown, counts_.shownFrames, counts_.shownRects, counts_.shownPixels);
  UpdateRects();
  Steps::EndShownFrame(*this, Steps::WindowsDelay(*this), shows);
}

void AnimationManager::Steps::ReportToHostScene(AnimationManager& self, const AreaTally& painted,
                                                bool movie) {
  // Not while a full-screen movie plays in the sub-scene.
  auto* host = dynamic_cast<CastMemberAnimationManager*>(self.ownerMember_);
  if (host && !movie) {
    FrameCounts& counts = self.counts_;
    CountAreas(painted, counts.shownFrames, counts.shownRects, counts.shownPixels);
    host->SceneRendered();
  }
  self.Canvas::ClearDirtyRects();
}

void AnimationManager::Steps::AskNextFrameRepaint(AnimationManager& self) {
  if (PaintAllSetting(self)) {
    self.RepaintAll();
  } else if (self.extraFullRepaints_ > 0) {
    // The repaint sets the count back to 2 in full screen: keep the lowered
    // value, so that the extra frames end.
    const int left = self.extraFullRepaints_ - 1;
    self.RepaintAll();
    self.extraFullRepaints_ = left;
  }
}

// --- master fades ----------------------------------------------------------------------

bool AnimationManager::Steps::StartFade(AnimationManager& self, int target, uint32_t ms,
                                        CueListener* listener, bool force, int cueType) {
  if (!force && self.PreventFades()) return false;
  // A fade to the current alpha leaves the running state as it is and only cues.
  Tween& fade = self.fade_;
  const bool running = fade.active;
  fade.Begin(static_cast<float>(self.masterAlpha_), 0.0f, static_cast<float>(target), 0.0f,
             self.frameTime_, ms == 0 ? 1 : ms, listener);
  self.pauseShift_ = 0;
  if (target != self.masterAlpha_) {
    self.fadeUp_ = target > self.masterAlpha_;
  } else {
    fade.active = running;
    if (listener) listener->Cue(nullptr, cueType, 0);
  }
  return true;
}

bool AnimationManager::FadeIn(uint32_t ms, CueListener* listener, bool force) {
  return Steps::StartFade(*this, 255, ms, listener, force, 7);
}

bool AnimationManager::FadeOut(uint32_t ms, CueListener* listener, bool force) {
  return Steps::StartFade(*this, 0, ms, listener, force, 8);
}

bool AnimationManager::FadeTo(int alpha, uint32_t ms, CueListener* listener, bool force) {
  // An alpha outside 0..255 would never be reached by the step.
  return Steps::StartFade(*this, std::clamp(alpha, 0, 255), ms, listener, force, 9);
}

float AnimationManager::GetFadePercentage() const {
  if (!fade_.active) return 0.0f;
  const float f = static_cast<float>(static_cast<int32_t>(frameTime_ - fade_.start)) /
                  static_cast<float>(fade_.duration);
  return std::clamp(f, 0.0f, 1.0f);
}

void AnimationManager::DoFades() {
  if (paused_ && !(framework_ && framework_->AllowFadesWhenPaused())) return;
  if (!fade_.active) return;
  const int before = masterAlpha_;
  if (pauseShift_ != 0) {
    fade_.start += static_cast<uint32_t>(pauseShift_);
    pauseShift_ = 0;
  }
  float f = static_cast<float>(frameTime_ - fade_.start) / static_cast<float>(fade_.duration);
  if (f > 1.0f) f = 1.0f;
  const int from = static_cast<int>(fade_.fromX);
  const int target = static_cast<int>(fade_.toX);
  const int step = static_cast<int>(f * static_cast<float>(std::abs(target - from)));
  if (fadeUp_) {
    masterAlpha_ = from + step;
    if (masterAlpha_ >= target) {
      masterAlpha_ = target;
      fade_.active = false;
      if (fade_.listener) fade_.listener->Cue(nullptr, target == 255 ? 7 : 9, 0);
    }
  } else {
    masterAlpha_ = from - step;
    if (masterAlpha_ <= target) {
      masterAlpha_ = target;
      fade_.active = false;
      if (fade_.listener) fade_.listener->Cue(nullptr, target == 0 ? 8 : 9, 0);
      if (transition_) {
        ScreenTransition* ended = transition_;
        transition_ = nullptr;
        transitionPending_ = false;
        ended->SetScheduled(false);
        ended->TransitionEnded();
      }
    }
  }
  if (IsTransitionRunning()) transition_->StartAnimationCycle();
  if (masterAlpha_ != before) {
    // The step's own repaint changes nothing under the fade layer.
    const bool offered = offeredSinceRender_;
    RepaintAll();
    offeredSinceRender_ = offered;
    FollowMasterAlpha();
  }
}

void AnimationManager::SetMasterAlpha(int alpha) {
  masterAlpha_ = std::clamp(alpha, 0, 255);
  FollowMasterAlpha();
  RepaintAll();
}

void AnimationManager::Steps::EnsureFadeCanvas(AnimationManager& self) {
  if (!self.fadeCanvas_) self.CreateFadeCanvas(255);
}

void AnimationManager::FollowMasterAlpha() {
  if (masterAlpha_ < 255 || transition_) Steps::EnsureFadeCanvas(*this);
  if (currentCast_) currentCast_->AdjustAlpha(masterAlpha_);
  // Fully shown and no transition to come: the layer goes until the next fade.
  if (fadeCanvas_ && masterAlpha_ >= 255 && !transition_ &&
      !(currentCast_ && currentCast_->IsFadeLayerOn()))
    RemoveFadeCanvas();
}

void AnimationManager::SetFadePriority(int priority) {
  if (currentCast_) currentCast_->SetFadePriority(priority);
  RepaintAll();
}

void AnimationManager::SetFadeColor(const Color& color) {
  fadeColor_ = color;
  if (currentCast_) currentCast_->SetFadeColor(color);
  RepaintAll();
}

void AnimationManager::CreateFadeCanvas(int alpha) {
  SDL_Surface* own = GetSurface();
  const int w = dimension_.GetW(), h = dimension_.GetH();
  SDL_Surface* s = nullptr;
  if (own && w > 0 && h > 0) {
    SDL_PixelFormat* f = own->format;
    s = SDL_VideoWrapper::SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, f->BitsPerPixel, f->Rmask,
                                               f->Gmask, f->Bmask, f->Amask);
  }
  if (!s) {
    DebugVar2(LogError,
              u"AnimationManager: the %d x %d fade canvas could not be made (%S); the screen "
              u"changes without a fade",
              w, h, own && w > 0 && h > 0 ? SDL_GetError() : "no screen surface or size");
    fadeCanvas_.reset();
    if (ownCast_) ownCast_->SetFadeCanvas(nullptr);
    return;
  }
  fadeCanvas_ = std::make_unique<Canvas>(s);
  fadeCanvas_->SetName(u"fadeCanvas");
  fadeCanvas_->FillRect(Fr::Rectangle(0, 0, w, h), fadeColor_);
  fadeCanvas_->SetAlpha(255 - alpha);
  if (currentCast_) currentCast_->SetFadeCanvas(fadeCanvas_.get());
}

void AnimationManager::RemoveFadeCanvas() {
  fadeCanvas_.reset();
  if (currentCast_) currentCast_->SetFadeCanvas(nullptr);
  if (ownCast_) ownCast_->SetFadeCanvas(nullptr);
}

// --- screen transitions -------------------------------------------------------------

void AnimationManager::ScheduleScreenTransition(ScreenTransition* transition) {
  if (transition_ && transition_ != transition) transition_->SetScheduled(false);
  transition_ = transition;
  if (transition) transition->SetScheduled(true);
  transitionPending_ = transition != nullptr;
}

void AnimationManager::StartScreenTransition() {
  transitionPending_ = false;
  ScreenTransition* transition = transition_;
  if (!transition) return;
  // The transition draws through the fade layer (a cross-fade keeps the old
  // picture in it).
  Steps::EnsureFadeCanvas(*this);
  FadeOut(static_cast<uint32_t>(std::max(transition->GetTime(), 0)), transition->GetListener(), true);
  // Already at alpha 0 the forced fade-out ended at once and no fade step
  // would ever end the transition: end it here, so later fades are not
  // refused for good.
  if (!FadingOut() && masterAlpha_ == 0) {
    transition->TransitionBegin();
    if (transition_ == transition) {
      transition_ = nullptr;
      transition->SetScheduled(false);
      transition->TransitionEnded();
      if (masterAlpha_ != 0) {
        RepaintAll();
        FollowMasterAlpha();
      }
    }
    return;
  }
  transition->TransitionBegin();
}
