// A thread that loads a resource set (menu, game, an image section or the application's own) while the main loop animates.
#ifndef FRAMEWORK_APP_LOADINGTHREAD_H
#define FRAMEWORK_APP_LOADINGTHREAD_H

#include <atomic>
#include <condition_variable>
#include <mutex>

#include "framework/core/Thread.h"
#include "framework/core/WString.h"

class Framework;

// Started by its constructor; waits (asleep, not polling) until StartLoading,
// then does the work of its load type (LoadingThreadType) on the
// application object:
//   kLoadMenu LoadMenuResources(true), kLoadGame LoadGameResources(true),
//   kLoadAssets the image cache's LoadAssets(asset section), then
//     Load(image file) when that is not empty: 1, or 0 when the loading throws,
//   kLoadOther and above LoadOtherResources(type, true), any other type 0.
// The main thread calls StartLoading and polls IsRunning and
// GetReturnValue. Deleting it never hangs: a thread still waiting for its
// start is told to give up without loading, and a loading one is waited for.
class LoadingThread : public Thread {
 public:
  LoadingThread(Framework* application, int type, bool startNow, const WString& assetSection,
                const WString& imageFile);
  ~LoadingThread() override;

  virtual void StartLoading();
  virtual bool WasStarted() const { return startLoading_; }
  int GetLoadType() const { return type_; }
  // The load's result, stored before running turns false (so a poll that
  // sees IsRunning false reads the final value); -1 after Kill.
  int GetReturnValue() const override;

 protected:
  int OnExecute() override;
  // Wakes a thread waiting for its start, which then gives up.
  void OnStop() override;

 private:
  Framework* application_;
  std::atomic<bool> startLoading_{false};
  // The wait for the start (or the stop).
  std::mutex wakeLock_;
  std::condition_variable wake_;
  int type_;
  WString assetSection_;
  WString imageFile_;
  std::atomic<int> result_{0};
};

#endif  // FRAMEWORK_APP_LOADINGTHREAD_H
