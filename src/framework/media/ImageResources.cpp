// The image cache: sprite sheets by key from the image list "cfg/images.cfg", loaded and purged by section.
#include "framework/media/ImageResources.h"

#include <vector>

#include "framework/core/ConfigFile.h"
#include "framework/core/SDL_VideoWrapper.h"
#include "framework/media/ImageResource.h"

// Caches assets by key: a request finds the key in a map or makes the asset from its declaration
// in a configuration list, and the map goes on owning what it hands out. AssetManager does the
// storing, lock counting and purging, while ImageResources supplies the loading step and static
// calls that reach the current manager through _self, so one must exist before they have any
// effect. mutex_ guards the map and the counts, and ListLock guards the list; pictures are decoded
// under neither. A purge spares assets with a lock count above 0.
ImageResources* ImageResources::_self = nullptr;

namespace {
// The asset list is a configuration file, which is not meant for two threads
// at once; its reads are serialised here.
SDL_mutex* ListLock() {
  // Made on first use and shared by every manager; C++ runs this initialisation once even if two
  // threads arrive together.
  static SDL_mutex* mutex = SDL_CreateMutex();
  return mutex;
}
struct ListGuard {
  ListGuard() { SDL_mutexP(ListLock()); }
  ~ListGuard() { SDL_mutexV(ListLock()); }
};
}  // namespace

// The base knows the data only as a bare pointer and cannot free it, so it clears the pointer and
// logs an error. A type that owns its data overrides this, as ImageResourceAsset does.
void Asset::Delete() {
  Debug log(u"Asset");
  log.DebugVar2(LogError, u"Asset::Delete() virtual function call");
  Debug::DebugFlush();
  data = nullptr;
}

// The base is initialised before the member, so data gets the pointer before the sheet is moved
// away. A null sheet gives an asset with null data.
ImageResourceAsset::ImageResourceAsset(std::unique_ptr<ImageResource> sheet)
    : Asset(sheet.get()), sheet_(std::move(sheet)) {}

ImageResourceAsset::~ImageResourceAsset() { ImageResourceAsset::Delete(); }

// May run twice, as PurgeAssets calls it and the destructor calls it again; the second time there
// is nothing left to free.
void ImageResourceAsset::Delete() {
  sheet_.reset();
  data = nullptr;
}

// --- AssetManager ------------------------------------------------------------------

AssetManager::AssetManager(const WString& listFile, const WString& defaultSection, bool quiet)
    : Debug(u"AssetManager"), mutex_(SDL_CreateMutex()), defaultSection_(defaultSection) {
  ListGuard guard;
  list_ = std::make_unique<ConfigFile>(listFile, ConfigFile::Options().Quiet(quiet));
}

AssetManager::~AssetManager() {
  // Must come before the mutex is destroyed, because DeleteAll locks it.
  DeleteAll();
  {
    ListGuard guard;
    list_.reset();
  }
  if (mutex_) SDL_DestroyMutex(mutex_);
}

// Lock counts are not consulted: every asset goes, and pointers handed out earlier are dead
// afterwards.
void AssetManager::DeleteAll() {
  std::map<WString, std::unique_ptr<Asset>> taken;
  {
    Guard g(mutex_);
    taken.swap(assets_);
  }
  // Freed outside the lock, in key order.
  for (auto& entry : taken) entry.second.reset();
}

// Looks only in the cache and never loads. The pointer stays owned by the map, so a caller that
// keeps it across a purge has to lock the key.
Asset* AssetManager::GetAsset(const WString& key) {
  Guard g(mutex_);
  auto it = assets_.find(key);
  return it == assets_.end() ? nullptr : it->second.get();
}

int AssetManager::CachedCount() {
  Guard g(mutex_);
  return static_cast<int>(assets_.size());
}

std::vector<WString> AssetManager::CachedKeys() {
  Guard g(mutex_);
  std::vector<WString> keys;
  keys.reserve(assets_.size());
  for (const auto& entry : assets_) keys.push_back(entry.first);
  return keys;
}

Asset* AssetManager::StoreAsset(const WString& key, std::unique_ptr<Asset> asset) {
  // Declared before the guard so that it is destroyed after it: a refused duplicate is freed once
  // the map is unlocked again.
  std::unique_ptr<Asset> refused;
  Guard g(mutex_);
  auto it = assets_.find(key);
  if (it != assets_.end()) {
    // Another thread stored the key meanwhile: keep the first.
    refused = std::move(asset);
    return it->second.get();
  }
  Asset* kept = asset.get();
  assets_[key] = std::move(asset);
  return kept;
}

// Loads a missing key from the default section. An asset that is cached with null data counts as
// found, so a failed declaration is not tried at each call.
void* AssetManager::GetData(const WString& key) {
  Asset* asset = GetAsset(key);
  if (!asset) asset = LoadAsset(list_.get(), defaultSection_, key);
  return asset ? asset->data : nullptr;
}

// The base has no kind of asset to make; a derived manager overrides this and stores the result.
Asset* AssetManager::LoadAsset(ConfigFile*, const WString&, const WString&) { return nullptr; }

void AssetManager::LoadAssets(const WString& section) { LoadAssets(list_.get(), section); }

void AssetManager::LoadAssets(ConfigFile* list, const WString& section) {
  if (!list) return;
  std::list<WString> keys;
  {
    // The keys are copied and the list released before loading starts, since LoadAsset takes the
    // list lock itself.
    ListGuard guard;
    keys = list->GetKeysInSection(section);
  }
  for (const WString& key : keys) {
    if (GetAsset(key)) continue;
    LoadAsset(list, section, key);
    // A short pause after each load gives other threads a turn during a long section.
    SDL_VideoWrapper::SDL_Delay(1);
  }
}

// Leaves one asset of a section in the cache: with a, b and c loaded, asking for b purges a and c
// unless they are locked. The pin lifts the count of b above 0 for the purge and is then taken
// back.
Asset* AssetManager::LoadOneAsset(const WString& section, const WString& key) {
  Asset* asset = LoadAsset(list_.get(), section, key);
  // The holder handed back is pinned through the purge, also under the
  // empty key, which LockAsset ignores.
  const bool pinned = PinAsset(key, asset, 1);
  if (!pinned) LockAsset(key);
  PurgeAssets(section);
  if (pinned) PinAsset(key, asset, -1);
  return asset;
}

bool AssetManager::PinAsset(const WString& key, Asset* asset, int step) {
  if (!asset) return false;
  Guard g(mutex_);
  auto it = assets_.find(key);
  // The pointer is compared as well as the key, so the count never changes on a different asset
  // stored under the same key.
  if (it == assets_.end() || it->second.get() != asset) return false;
  asset->lockCount += step;
  return true;
}

// Locks are counted, so each needs its own UnlockAsset. The key must already be cached; otherwise
// only a message is logged, after the map is released.
void AssetManager::LockAsset(const WString& key) {
  if (key.empty()) return;
  {
    Guard g(mutex_);
    auto it = assets_.find(key);
    if (it != assets_.end()) {
      it->second->lockCount++;
      return;
    }
  }
  DebugVar2(LogAlways, u"%s: not loaded, so it is not locked", key);
}

void AssetManager::UnlockAsset(const WString& key) {
  if (key.empty()) return;
  Guard g(mutex_);
  auto it = assets_.find(key);
  // The count stops at 0, so a surplus unlock cannot cancel a later lock.
  if (it != assets_.end() && it->second->lockCount > 0) it->second->lockCount--;
}

// Gives 0 both for an unlocked asset and for a key that is not cached.
int AssetManager::ReferenceCountAsset(const WString& key) {
  Guard g(mutex_);
  auto it = assets_.find(key);
  return it == assets_.end() ? 0 : it->second->lockCount;
}

// Goes by the keys the list names in the section, whichever section an asset was loaded through.
void AssetManager::PurgeAssets(const WString& section) {
  if (GetVerbose()) DebugVar2(LogInfo, u"Number of assets before purge = %d", CachedCount());
  std::list<WString> keys;
  {
    ListGuard guard;
    if (list_) keys = list_->GetKeysInSection(section);
  }
  int failed = 0;
  for (const WString& key : keys) {
    std::unique_ptr<Asset> asset;
    {
      Guard g(mutex_);
      auto it = assets_.find(key);
      // Keys that were never loaded are counted as failed too, so the logged number is not only
      // locked assets.
      if (it == assets_.end() || !it->second->purgeable || it->second->lockCount > 0) {
        ++failed;
        continue;
      }
      // Taken out of the map under the lock and freed after it, so no lookup finds a half-deleted
      // asset or waits for the freeing.
      asset = std::move(it->second);
      assets_.erase(it);
    }
    asset->Delete();
    asset.reset();
    SDL_VideoWrapper::SDL_Delay(1);
  }
  if (GetVerbose()) {
    if (failed > 0) DebugVar2(LogInfo, u"Number of assets that failed to purge = %d", failed);
    DebugVar2(LogInfo, u"Number of assets after purge = %d", CachedCount());
  }
}

void AssetManager::DebugDumpAssets() {
  DebugVar2(LogAlways, u"List of loaded assets: ");
  if (GetVerbose()) {
    Guard g(mutex_);
    for (auto& entry : assets_) DebugVar2(LogAlways, u"--%s--", entry.first);
  }
  DebugVar2(LogAlways, u"End list of loaded assets.");
  Debug::DebugFlush();
}

// --- ImageResources --------------------------------------------------------------------

ImageResources::ImageResources(const WString& listFile, const WString& defaultSection, bool quiet)
    : AssetManager(listFile, defaultSection, quiet) {
  SetName(u"ImageResources");
  _self = this;
}

ImageResources::~ImageResources() {
  // A manager made later may have taken over _self, and must then stay reachable.
  if (_self == this) _self = nullptr;
}

// Two threads may both miss the cache and decode the same picture; StoreAsset keeps the first, and
// both get that one. The cache goes by key alone, so a key loaded from one section is also the
// answer for another.
Asset* ImageResources::LoadAsset(ConfigFile* list, const WString& section, const WString& key) {
  if (Asset* cached = GetAsset(key)) return cached;
  WString value = ConfigFile::kDoesNotExist;
  if (list) {
    ListGuard guard;
    value = static_cast<WString>(list->Find(section, key));
  }
  // Decoding happens outside the map lock, so lookups on the main thread do
  // not wait for a whole image. A declared picture that cannot be loaded is
  // the missing-file picture in each frame: a button or place made of it is
  // still seen and clicked.
  return StoreAsset(key, std::make_unique<ImageResourceAsset>(
                             ImageResource::FromDeclaration(value, true)));
}

ImageResource* ImageResources::Get(const WString& key) {
  // The cast back from the untyped pointer relies on each asset here being an ImageResourceAsset,
  // whose data is an ImageResource.
  return _self ? static_cast<ImageResource*>(_self->GetData(key)) : nullptr;
}
void ImageResources::Load(const WString& section) {
  if (_self) _self->LoadAssets(section);
}
// Also purges the rest of the section; LoadKey loads a key and leaves the others cached.
ImageResource* ImageResources::LoadOne(const WString& section, const WString& key) {
  if (!_self) return nullptr;
  Asset* asset = _self->LoadOneAsset(section, key);
  return asset ? static_cast<ImageResource*>(asset->data) : nullptr;
}
ImageResource* ImageResources::LoadKey(const WString& section, const WString& key) {
  if (!_self || key.empty()) return nullptr;
  Asset* asset = _self->LoadAsset(_self->GetAssetList(), section, key);
  return asset ? static_cast<ImageResource*>(asset->data) : nullptr;
}
void ImageResources::Lock(const WString& key) {
  if (_self) _self->LockAsset(key);
}
void ImageResources::Unlock(const WString& key) {
  if (_self) _self->UnlockAsset(key);
}
void ImageResources::Purge(const WString& section) {
  if (_self) _self->PurgeAssets(section);
}
int ImageResources::ReferenceCount(const WString& key) {
  return _self ? _self->ReferenceCountAsset(key) : 0;
}
void ImageResources::DebugDump() {
  if (_self) _self->DebugDumpAssets();
}
