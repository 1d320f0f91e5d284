// A thread that loads a resource set while the main loop animates.
#include "framework/app/LoadingThread.h"

#include <exception>

#include "framework/app/Framework.h"
#include "framework/appscript/AppScriptFrameworkServices.h"
#include "framework/media/ImageResources.h"

// Runs one resource load away from the main loop. The constructor fills the fields before it calls
// Start, because the new thread reads them at once. That thread sleeps on a condition variable
// until StartLoading or a stop wakes it, then makes the call its load type selects. The result is
// stored before Stop, so a poller that sees the thread ended reads the finished value.
LoadingThread::LoadingThread(Framework* application, int type, bool startNow,
                             const WString& assetSection, const WString& imageFile)
    : Thread(application), application_(application), type_(type), assetSection_(assetSection) {
  SetName(u"LoadingThread");
  if (type == kLoadAssets) imageFile_ = imageFile;
  startLoading_ = startNow;
  Start();
}

LoadingThread::~LoadingThread() {
  // A thread still waiting for StartLoading gives up when running turns off.
  Stop();
  WaitForEnd();
}

void LoadingThread::StartLoading() {
  {
    std::lock_guard<std::mutex> hold(wakeLock_);
    startLoading_ = true;
  }
  wake_.notify_all();
}

// The empty lock scope closes a gap: a thread that has tested its wait condition but is not yet
// asleep holds the lock, so the notice cannot fall between the two and be lost.
void LoadingThread::OnStop() {
  { std::lock_guard<std::mutex> hold(wakeLock_); }
  wake_.notify_all();
}

int LoadingThread::OnExecute() {
  {
    std::unique_lock<std::mutex> hold(wakeLock_);
    // The condition is tested before the first sleep, so a startNow thread goes straight on.
    wake_.wait(hold, [this] { return startLoading_.load() || !IsRunning(); });
  }
  // Stopped (or being deleted) before the start.
  if (!startLoading_) return 0;
  int result = 0;
  if (application_ != nullptr) {
    switch (type_) {
      case kLoadMenu:
        result = application_->LoadMenuResources(true);
        break;
      case kLoadGame:
        result = application_->LoadGameResources(true);
        break;
      case kLoadAssets:
        try {
          if (ImageResources::_self != nullptr) {
            ImageResources::_self->LoadAssets(assetSection_);
            if (!imageFile_.empty()) ImageResources::Load(imageFile_);
          }
          result = 1;
        } catch (const std::exception&) {
          result = 0;
        }
        break;
      default:
        if (type_ >= kLoadOther) result = application_->LoadOtherResources(type_, true);
        break;
    }
  }
  result_ = result;
  Stop();
  return result;
}

int LoadingThread::GetReturnValue() const {
  const int base = Thread::GetReturnValue();
  return base == -1 ? -1 : result_.load();
}
