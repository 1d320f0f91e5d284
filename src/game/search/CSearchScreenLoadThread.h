// The worker that decodes one scenery picture of a search scene and hands it to the main thread through an atomic state.
#ifndef GAME_SEARCH_CSEARCHSCREENLOADTHREAD_H
#define GAME_SEARCH_CSEARCHSCREENLOADTHREAD_H

#include <atomic>
#include <memory>

#include "framework/core/Thread.h"
#include "framework/core/WString.h"

class CSearchScreenProp;
class Image;
class MessageHandler;

// One thread per picture. The worker only decodes: it builds the Image into
// this object and then publishes state 2 with a release store; the main
// thread polls GetState (an acquire load) and takes the picture with
// TakeImage. The worker never touches the prop, a cast or the screen.
//
// Ownership: the prop owns this object; the picture belongs to this object
// until TakeImage hands it over (a picture never taken is deleted with it).
// The destructor asks the worker to stop and waits for it. Construction,
// StartLoading, TakeImage and deletion belong to the main thread; GetState
// and WasStarted may be called from any thread.
class CSearchScreenLoadThread : public Thread {
 public:
  // What to load: type 3 a picture file; 1 or 2 nothing; any other type is
  // refused (the worker returns 0 and hands nothing over).
  struct TLoadDesc {
    int type = 4;
    WString path;
    int unused = 0;
    WString elementName;
  };
  enum EState { kNotRun = 0, kLoading = 1, kDone = 2 };

  // Copies the request and starts the thread at once. With startAtOnce the
  // started flag is set first, so the worker does not wait for StartLoading.
  // The prop is only remembered (never used by the worker).
  CSearchScreenLoadThread(MessageHandler* parent, CSearchScreenProp* prop, const TLoadDesc& desc,
                          bool startAtOnce);
  ~CSearchScreenLoadThread() override;

  // Sets the started flag; the worker begins within 20 ms.
  virtual void StartLoading();
  virtual bool WasStarted() const;
  // EState; kDone is published only after the picture is complete.
  virtual int GetState() const;
  // The finished picture (caller owns it), once; null before kDone, after
  // it was taken, or for a request without a picture.
  Image* TakeImage();

  const TLoadDesc& GetDesc() const { return desc_; }
  CSearchScreenProp* GetProp() const { return prop_; }

 protected:
  int OnExecute() override;

 private:
  TLoadDesc desc_;
  CSearchScreenProp* prop_;
  std::atomic<bool> started_{false};
  std::atomic<int> state_{kNotRun};
  // Written by the worker before state_ becomes kDone, read by the main
  // thread after it saw kDone.
  std::unique_ptr<Image> image_;
};

#endif  // GAME_SEARCH_CSEARCHSCREENLOADTHREAD_H
