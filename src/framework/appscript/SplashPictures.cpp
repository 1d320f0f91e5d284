// The splash animation's scene pictures and zoomed backgrounds, made ahead of their frames on a thread.
#include "framework/appscript/SplashPictures.h"

#include "framework/cast/Cast.h"
#include "framework/core/Thread.h"
#include "framework/media/Image.h"

// The thread: runs the owner's MakeAll once.
class SplashPictures::Worker : public Thread {
 public:
  // Making the worker does not run it; SplashPictures::Start does that separately, so a failed
  // start can be noticed.
  explicit Worker(SplashPictures* owner) : owner_(owner) { SetName(u"Splash pictures"); }
  // MakeAll uses the owner's entries: the thread ends before they go.
  ~Worker() override {
    // MakeAll looks for the stop only between entries, so the wait can last as long as one picture
    // and all its zooms.
    Stop();
    WaitForEnd();
  }

 protected:
  int OnExecute() override {
    owner_->MakeAll(*this);
    return 1;
  }

 private:
  SplashPictures* owner_;
};

SplashPictures::SplashPictures(Loader loader) : loader_(loader) {}

SplashPictures::~SplashPictures() {
  // The thread first: it may still be filling an entry.
  worker_.reset();
}

SplashPictures::Entry* SplashPictures::Find(const WString& name) const {
  for (const std::unique_ptr<Entry>& entry : entries_) {
    if (entry->name == name) return entry.get();
  }
  return nullptr;
}

void SplashPictures::AddPicture(const WString& name) {
  // Once the worker exists the list is frozen, because the thread walks it without a lock and a
  // growing vector may move its storage.
  if (worker_ || name.empty() || Find(name) != nullptr) return;
  // An entry holds an atomic and cannot be moved, so the list keeps pointers to entries.
  entries_.push_back(std::make_unique<Entry>());
  entries_.back()->name = name;
}

void SplashPictures::AddZoom(const WString& name, float zoom) {
  Entry* entry = worker_ ? nullptr : Find(name);
  // A factor of 1 gets no copy, so TakeZoom gives null for it. Factors are compared exactly, here
  // and when taking.
  if (entry == nullptr || zoom == 1.0f) return;
  for (const Zoom& z : entry->zooms) {
    if (z.factor == zoom) return;
  }
  entry->zooms.push_back(Zoom{zoom, nullptr});
}

bool SplashPictures::Start() {
  if (worker_ || entries_.empty() || loader_ == nullptr) return false;
  worker_ = std::make_unique<Worker>(this);
  if (worker_->Start()) return true;
  // Dropping the worker opens the list to Add* again and lets a later Start try once more.
  worker_.reset();
  return false;
}

bool SplashPictures::AllMade() const { return !worker_ || worker_->IsFinished(); }

void SplashPictures::MakeAll(const Worker& worker) {
  for (const std::unique_ptr<Entry>& entry : entries_) {
    if (!worker.IsRunning()) return;
    entry->picture.reset(loader_(entry->name));
    // The copies are made while the entry still owns the picture, before it is published and can
    // be taken.
    for (Zoom& zoom : entry->zooms)
      zoom.copy.reset(Cast::ZoomedCopy(entry->picture.get(), zoom.factor));
    // The thread's last touch of this entry; from here on the main thread may empty it without a
    // lock.
    entry->ready.store(true, std::memory_order_release);
  }
}

Image* SplashPictures::TakePicture(const WString& name) {
  Entry* entry = Find(name);
  if (entry == nullptr || !entry->ready.load(std::memory_order_acquire)) return nullptr;
  // Leaves null behind, so a second take gives null, while the entry's zooms can still be taken.
  return entry->picture.release();
}

SDL_Surface* SplashPictures::TakeZoom(const WString& name, float zoom) {
  Zoom* ready = ReadyZoom(name, zoom);
  return ready != nullptr ? ready->copy.release() : nullptr;
}

const SDL_Surface* SplashPictures::PeekZoom(const WString& name, float zoom) const {
  const Zoom* ready = ReadyZoom(name, zoom);
  return ready != nullptr ? ready->copy.get() : nullptr;
}

SplashPictures::Zoom* SplashPictures::ReadyZoom(const WString& name, float zoom) const {
  Entry* entry = Find(name);
  if (entry == nullptr || !entry->ready.load(std::memory_order_acquire)) return nullptr;
  for (Zoom& z : entry->zooms) {
    if (z.factor == zoom && z.copy) return &z;
  }
  return nullptr;
}
