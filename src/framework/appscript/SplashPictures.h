// The splash animation's scene pictures and zoomed backgrounds, made ahead of their frames on a thread.
#ifndef FRAMEWORK_APPSCRIPT_SPLASHPICTURES_H
#define FRAMEWORK_APPSCRIPT_SPLASHPICTURES_H

#include <SDL.h>

#include <atomic>
#include <memory>
#include <vector>

#include "framework/core/SurfacePtr.h"
#include "framework/core/WString.h"

class Image;

// The pictures that the splash animation's background commands will show
// and the zoomed copies that its zoom commands will draw, made on a thread
// of their own from the splash's second state on, so that the frame of such
// a command takes what is ready instead of decoding or zooming a whole
// picture. What is not ready by then is made by the command, as without
// this.
//
// Each picture is loaded as the script loads its pictures (the loader given)
// and each zoom is Cast::ZoomedCopy of that picture, made before anyone else
// sees it. A picture is published, with its zooms, by its own ready flag
// (release on the thread, acquire in Take*), so a slow later picture holds
// back no earlier one.
//
// Ownership: this object owns what it made until it is taken; a taken
// picture or zoomed copy is the taker's. The destructor stops the thread,
// waits for it and deletes what was never taken. Add*, Start, Take* and
// deletion belong to the owning thread (the main thread); the thread only
// fills the entries.
class SplashPictures {
 public:
  using Loader = Image* (*)(const WString& name);

  explicit SplashPictures(Loader loader);
  ~SplashPictures();
  SplashPictures(const SplashPictures&) = delete;
  SplashPictures& operator=(const SplashPictures&) = delete;

  // Before Start: a picture to make (a name given twice is made once), and
  // a zoomed copy of a picture added before, at the factor.
  void AddPicture(const WString& name);
  void AddZoom(const WString& name, float zoom);
  bool Empty() const { return entries_.empty(); }
  // Starts the thread; false when there is nothing to make or the thread
  // could not start (the commands then make everything, as without this).
  bool Start();
  // True once every picture and zoom is made (or the thread gave up), or
  // when no thread was started.
  bool AllMade() const;

  // The picture of the file, taken over by the caller; null when it is not
  // ready yet, was taken before or was never added.
  Image* TakePicture(const WString& name);
  // The zoomed copy of the file's picture at the factor, taken over by the
  // caller; null when there is none ready (not made yet, never added, or
  // taken before). It is the zoom of any picture loaded from that file, so
  // the caller may take it for a picture it loaded itself.
  SDL_Surface* TakeZoom(const WString& name, float zoom);
  // What TakeZoom would give, still owned here (for tests).
  const SDL_Surface* PeekZoom(const WString& name, float zoom) const;

 private:
  class Worker;
  struct Zoom {
    float factor;
    SurfacePtr copy;
  };
  struct Entry {
    WString name;
    std::unique_ptr<Image> picture;
    std::vector<Zoom> zooms;
    std::atomic<bool> ready{false};
  };

  Entry* Find(const WString& name) const;
  // The zoom of the file's picture at the factor once it is ready and not
  // taken; null otherwise.
  Zoom* ReadyZoom(const WString& name, float zoom) const;
  // The thread's work: each entry in turn until all are made or the thread
  // is stopped.
  void MakeAll(const Worker& worker);

  Loader loader_;
  std::vector<std::unique_ptr<Entry>> entries_;
  std::unique_ptr<Worker> worker_;
};

#endif  // FRAMEWORK_APPSCRIPT_SPLASHPICTURES_H
