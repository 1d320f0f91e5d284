// The scenery picture load run by the scenery pool.
#include "game/search/CSearchScreenLoadThread.h"

#include "framework/core/Debug.h"
#include "framework/media/Canvas.h"
#include "framework/media/Image.h"

namespace {
// How long the destructor waits before it notes that a decode is slow.
constexpr uint32_t kSlowEndMs = 5000;
}  // namespace

CSearchScreenLoadThread::CSearchScreenLoadThread(CSearchScreenProp* prop, const TLoadDesc& desc,
                                                 bool startAtOnce)
    : desc_(desc), prop_(prop) {
  // A copy of the screen's format as it is now: the switch between window
  // and full screen frees the surface that the default format belongs to.
  // The screen is 16 or 32 bits, so no palette comes along.
  if (const SDL_PixelFormat* screen = Canvas::GetDefaultPixelFormat()) {
    format_ = *screen;
    format_.palette = nullptr;
    hasFormat_ = true;
  }
  if (startAtOnce) StartLoading();
}

CSearchScreenLoadThread::~CSearchScreenLoadThread() {
  if (!started_.load()) return;
  SceneryLoadPool& pool = SceneryLoadPool::Shared();
  pool.Cancel(this);
  if (!pool.Wait(this, kSlowEndMs)) {
    Debug log(u"CSearchScreenLoadThread");
    log.DebugVar2(LogAlways, u"A scenery decode of %s still runs after %d ms; waiting for it",
                  desc_.path, static_cast<int>(kSlowEndMs));
    while (!pool.Wait(this, kSlowEndMs)) {
    }
  }
}

void CSearchScreenLoadThread::StartLoading() {
  if (started_.exchange(true)) return;
  SceneryLoadPool::Shared().Submit(this);
}

bool CSearchScreenLoadThread::WasStarted() const { return started_.load(); }

int CSearchScreenLoadThread::GetState() const { return state_.load(std::memory_order_acquire); }

bool CSearchScreenLoadThread::Cancel() {
  if (!started_.load() || !SceneryLoadPool::Shared().Cancel(this)) return false;
  state_.store(LoadStateCancelled, std::memory_order_release);
  return true;
}

bool CSearchScreenLoadThread::WaitFinished(uint32_t timeoutMs) {
  return !started_.load() || SceneryLoadPool::Shared().Wait(this, timeoutMs);
}

int CSearchScreenLoadThread::GetReturnValue() const { return result_.load(); }

Image* CSearchScreenLoadThread::TakeImage() {
  if (GetState() != LoadStateDone) return nullptr;
  return image_.release();
}

void CSearchScreenLoadThread::Run() {
  switch (desc_.type) {
    case kLoadMenu:
    case kLoadGame:
      result_.store(1);
      state_.store(LoadStateDone, std::memory_order_release);
      return;
    case kPictureLoad: {
      state_.store(LoadStateLoading, std::memory_order_release);
      // The background is made opaque in the screen's format for fast
      // blitting; the other elements keep the file's own format and alpha.
      std::unique_ptr<Canvas> canvas;
      if (desc_.elementName != u"element_0") {
        canvas = std::make_unique<Canvas>(desc_.path, Canvas::PerPixelFormat());
      } else if (hasFormat_) {
        canvas = std::make_unique<Canvas>(desc_.path, &format_);
      } else {
        canvas = std::make_unique<Canvas>(Canvas::LoadImgToSurface(desc_.path));
      }
      auto image = std::make_unique<Image>(std::move(canvas));
      image->UseTransparency(false, false);
      image_ = std::move(image);
      result_.store(1);
      state_.store(LoadStateDone, std::memory_order_release);
      return;
    }
    default:
      return;
  }
}
