// The decode of one scenery picture of a search scene, run by the scenery pool, handed to the main thread through an atomic state.
#ifndef GAME_SEARCH_CSEARCHSCREENLOADTHREAD_H
#define GAME_SEARCH_CSEARCHSCREENLOADTHREAD_H

#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <memory>

#include "framework/appscript/AppScriptFrameworkServices.h"
#include "framework/cast/StateNames.h"
#include "framework/core/WString.h"
#include "game/search/SceneryLoadPool.h"

class CSearchScreenProp;
class Image;

// The states of a load, as the worker publishes them.
enum LoadThreadState {
  LoadStateNotRun = 0,
  LoadStateLoading = 1,
  // The picture is complete (or the request needed none).
  LoadStateDone = 2,
  // Taken off the queue before a worker began it.
  LoadStateCancelled = 3,
};

inline constexpr statenames::Entry kLoadThreadStateNames[] = {
    {LoadStateNotRun, "NotRun"},
    {LoadStateLoading, "Loading"},
    {LoadStateDone, "Done"},
    {LoadStateCancelled, "Cancelled"},
};

// One load per picture, run by a worker of the shared scenery pool
// (SceneryLoadPool). The worker only decodes: it builds the Image into this
// object and then publishes LoadStateDone with a release store; the main thread
// polls GetState (an acquire load) and takes the picture with TakeImage.
// The worker never touches the prop, a cast or the screen.
//
// The pixel format of the background is taken when the load is made (on
// the main thread): the worker never reads the framework's default format,
// which the full-screen switch replaces.
//
// Ownership: the prop owns this object; the picture belongs to this object
// until TakeImage hands it over (a picture never taken is deleted with it).
// The destructor takes a queued load off the queue and waits for one under
// way. Construction, StartLoading, Cancel, TakeImage and deletion belong to
// the main thread; GetState, WasStarted and WaitFinished may be called from
// any thread.
class CSearchScreenLoadThread : public SceneryLoadJob {
 public:
  // What to load, numbered as a loading thread's types (LoadingThreadType):
  // kPictureLoad a picture file; the menu's and the game's resources
  // (kLoadMenu, kLoadGame) nothing here; any other type, the default
  // kUnsetLoad among them, is refused (the worker returns 0 and hands
  // nothing over).
  static constexpr int kPictureLoad = kLoadAssets;
  static constexpr int kUnsetLoad = 4;
  struct TLoadDesc {
    int type = kUnsetLoad;
    WString path;
    int unused = 0;
    WString elementName;
  };

  // Copies the request and the current default pixel format. With
  // startAtOnce the load is queued at once; otherwise at StartLoading. The
  // prop is only remembered (never used by the worker).
  CSearchScreenLoadThread(CSearchScreenProp* prop, const TLoadDesc& desc, bool startAtOnce);
  ~CSearchScreenLoadThread() override;
  CSearchScreenLoadThread(const CSearchScreenLoadThread&) = delete;
  CSearchScreenLoadThread& operator=(const CSearchScreenLoadThread&) = delete;

  // Queues the load (once); a free worker begins it at once.
  virtual void StartLoading();
  virtual bool WasStarted() const;
  // LoadThreadState; LoadStateDone is published only after the picture is
  // complete.
  virtual int GetState() const;
  // Takes a load that no worker has begun off the queue: true, and the
  // state is LoadStateCancelled. False for a load under way or over (it goes on and
  // hands its picture over as usual), or one never started.
  bool Cancel();
  // Waits at most timeoutMs (real time) until the load is over, cancelled or
  // was never started: true then.
  bool WaitFinished(uint32_t timeoutMs);
  // 1 for a request the worker carried out, 0 for a refused one or before.
  int GetReturnValue() const;
  // The finished picture (caller owns it), once; null before LoadStateDone, after
  // it was taken, or for a request without a picture.
  Image* TakeImage();

  const TLoadDesc& GetDesc() const { return desc_; }
  CSearchScreenProp* GetProp() const { return prop_; }
  // The format the background is converted to; null: the file's own.
  const SDL_PixelFormat* GetScreenFormat() const { return hasFormat_ ? &format_ : nullptr; }

  // On the worker.
  void Run() override;

 private:
  TLoadDesc desc_;
  CSearchScreenProp* prop_;
  SDL_PixelFormat format_{};
  bool hasFormat_ = false;
  std::atomic<bool> started_{false};
  std::atomic<int> state_{LoadStateNotRun};
  std::atomic<int> result_{0};
  // Written by the worker before state_ becomes LoadStateDone, read by the
  // main thread after it saw it.
  std::unique_ptr<Image> image_;
};

#endif  // GAME_SEARCH_CSEARCHSCREENLOADTHREAD_H
