// A scenery element of a search scene: a placeholder until its picture, decoded by the scenery pool, arrives on the main thread.
#ifndef GAME_SEARCH_CSEARCHSCREENPROP_H
#define GAME_SEARCH_CSEARCHSCREENPROP_H

#include <memory>

#include "framework/cast/CastMemberImage.h"
#include "framework/cast/StateNames.h"
#include "framework/core/WString.h"

class ConfigFile;
class CSearchScreen;
class CSearchScreenLoadThread;
class Image;

// The prop's own states: its load's hand-over on the main thread.
enum SearchPropState {
  // The picture was taken from the worker: the worker goes, the picture is
  // shown, and the report follows.
  PropStateShowPicture = 1004,
  // The screen is told (CSearchScreen::PropLoaded).
  PropStateReport = 1005,
  // The placeholder is back (nothing runs).
  PropStateUnloaded = 1006,
};

inline constexpr statenames::Entry kSearchPropStateNames[] = {
    {PropStateShowPicture, "ShowPicture"},
    {PropStateReport, "Report"},
    {PropStateUnloaded, "Unloaded"},
};

// Made in the screen's own cast at its layout position with the image-cache
// picture "unloaded_visual" as placeholder. StartLoading queues its load
// on the scenery pool; the prop's animation step polls it each frame and,
// once the picture is done, takes it and requests PropStateShowPicture,
// which shows it (OnLoaded) and requests PropStateReport, which tells the
// screen (CSearchScreen::PropLoaded). Unload brings the placeholder back,
// frees the picture and requests PropStateUnloaded; CancelLoading drops a
// load that no worker has begun.
//
// Ownership: the cast owns the prop; the prop owns its load and the picture
// it shows. The screen is borrowed and outlives the prop. A prop deleted
// while its picture decodes waits for it and discards the picture; a load
// still queued is simply dropped. Main thread only.
class CSearchScreenProp : public CastMemberImage {
 public:
  CSearchScreenProp(CSearchScreen* screen, const WString& path, int x, int y, int priority,
                    const WString& elementName, ConfigFile* layout);
  ~CSearchScreenProp() override;

  // Polls the worker after the frame's own step.
  void Animate(uint32_t frameTime) override;
  // The base's step, then the prop's own states (SearchPropState).
  void DoState(int n) override;

  // Nothing while loaded; otherwise puts the prop in the screen's pending
  // loads and starts a worker, unless one is still running (then neither).
  virtual void Unload();
  virtual void StartLoading();
  virtual void OnLoaded();
  // A load still queued is taken off the queue and forgotten, and so is the
  // prop's pending entry in the screen: true. A load under way goes on (its
  // picture is shown when it arrives): false, as without a load.
  virtual bool CancelLoading();

  bool IsLoaded() const { return loaded_; }
  bool IsLoading() const { return thread_ != nullptr; }
  const WString& GetPath() const { return path_; }
  const WString& GetElementName() const { return elementName_; }
  CSearchScreenLoadThread* GetLoadThread() const { return thread_.get(); }

 private:
  CSearchScreen* screen_;
  WString path_;
  WString elementName_;
  std::unique_ptr<CSearchScreenLoadThread> thread_;
  // The picture taken from the worker (waiting for PropStateShowPicture) or
  // shown.
  std::unique_ptr<Image> loadedImage_;
  bool handedOver_ = false;
  bool loaded_ = false;
};

#endif  // GAME_SEARCH_CSEARCHSCREENPROP_H
