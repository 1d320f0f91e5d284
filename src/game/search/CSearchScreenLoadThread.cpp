// The scenery loading worker.
#include "game/search/CSearchScreenLoadThread.h"

#include <SDL.h>

#include "framework/media/Canvas.h"
#include "framework/media/Image.h"

CSearchScreenLoadThread::CSearchScreenLoadThread(MessageHandler* parent, CSearchScreenProp* prop,
                                                 const TLoadDesc& desc, bool startAtOnce)
    : Thread(parent), desc_(desc), prop_(prop) {
  SetName(u"CSearchScreenLoadThread");
  if (startAtOnce) started_.store(true);
  Start();
}

CSearchScreenLoadThread::~CSearchScreenLoadThread() {
  // The worker ends its wait for the start once the running flag drops; a
  // decode under way finishes first.
  Stop();
  WaitForEnd();
}

void CSearchScreenLoadThread::StartLoading() { started_.store(true); }

bool CSearchScreenLoadThread::WasStarted() const { return started_.load(); }

int CSearchScreenLoadThread::GetState() const { return state_.load(std::memory_order_acquire); }

Image* CSearchScreenLoadThread::TakeImage() {
  if (GetState() != kDone) return nullptr;
  return image_.release();
}

int CSearchScreenLoadThread::OnExecute() {
  while (!started_.load()) {
    if (!IsRunning()) return 0;
    SDL_Delay(20);
  }
  switch (desc_.type) {
    case 1:
    case 2:
      state_.store(kDone, std::memory_order_release);
      return 1;
    case 3: {
      state_.store(kLoading, std::memory_order_release);
      // The background is made opaque in the screen's format for fast
      // blitting; the other elements keep the file's own format and alpha.
      SDL_PixelFormat* format =
          desc_.elementName == u"element_0" ? nullptr : Canvas::PerPixelFormat();
      auto image = std::make_unique<Image>(new Canvas(desc_.path, format));
      image->UseTransparency(false, false);
      image->ForceCanvasDelete();
      image_ = std::move(image);
      state_.store(kDone, std::memory_order_release);
      return 1;
    }
    default:
      return 0;
  }
}
