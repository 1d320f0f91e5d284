// The image cache: sprite sheets by key from the image list "cfg/images.cfg", loaded and purged by section.
#ifndef FRAMEWORK_MEDIA_IMAGERESOURCES_H
#define FRAMEWORK_MEDIA_IMAGERESOURCES_H

#include <SDL.h>

#include <map>
#include <memory>
#include <vector>

#include "framework/core/Debug.h"
#include "framework/core/WString.h"

class ConfigFile;
class ImageResource;

// One cached object with its purge switch and lock count. The holder of an
// actual kind owns its object (deleted in Delete and with the holder); data
// is the cache's view of it, not owned.
class Asset {
 public:
  explicit Asset(void* data) : data(data) {}
  virtual ~Asset() = default;
  // The base holder cannot know the kind of its data: it logs the error and
  // forgets the pointer without freeing it (a leak rather than undefined
  // behaviour).
  virtual void Delete();

  void* data = nullptr;
  bool purgeable = true;
  int lockCount = 0;
};

// The holder of one sprite sheet (null: the declared picture is missing).
class ImageResourceAsset : public Asset {
 public:
  explicit ImageResourceAsset(std::unique_ptr<ImageResource> sheet);
  ~ImageResourceAsset() override;
  void Delete() override;
  ImageResource* Sheet() const { return sheet_.get(); }

 private:
  std::unique_ptr<ImageResource> sheet_;
};

// A map from key to owned holder over an asset list (a configuration file
// whose sections group the keys). Every map operation holds the manager's
// lock, so sections may load on the loading thread while the main thread
// looks keys up; a lookup's result stays valid until its section is purged
// (keep it locked while in use).
class AssetManager : public Debug {
 public:
  AssetManager(const WString& listFile, const WString& defaultSection, bool quiet);
  ~AssetManager() override;
  AssetManager(const AssetManager&) = delete;
  AssetManager& operator=(const AssetManager&) = delete;

  virtual void DeleteAll();
  // The holder's data; a key that is not cached is loaded first from the
  // default section.
  virtual void* GetData(const WString& key);
  virtual void LoadAssets(const WString& section);
  virtual void LoadAssets(ConfigFile* list, const WString& section);
  // The holder, or null when the key is not cached.
  virtual Asset* GetAsset(const WString& key);
  // Makes the holder for key from the list (the base makes none).
  virtual Asset* LoadAsset(ConfigFile* list, const WString& section, const WString& key);
  // Keeps that one asset of its section and frees the rest; the holder
  // returned is never one the purge freed (the empty key included).
  virtual Asset* LoadOneAsset(const WString& section, const WString& key);

  void LockAsset(const WString& key);
  // Never below 0: a purge cannot free an asset still locked by someone else.
  void UnlockAsset(const WString& key);
  int ReferenceCountAsset(const WString& key);
  void PurgeAssets(const WString& section);
  void DebugDumpAssets();
  int CachedCount();
  // The keys cached now, in key order, whichever list they were loaded from
  // (a snapshot: a later purge may free them).
  std::vector<WString> CachedKeys();
  ConfigFile* GetAssetList() { return list_.get(); }

 protected:
  // Stores a new holder under key unless one exists (then the new one is
  // deleted); returns the holder kept.
  Asset* StoreAsset(const WString& key, std::unique_ptr<Asset> asset);

 private:
  // Adds step to the lock count of the holder stored under key when it is
  // that asset; false otherwise.
  bool PinAsset(const WString& key, Asset* asset, int step);

  struct Guard {
    explicit Guard(SDL_mutex* m) : m(m) { SDL_mutexP(m); }
    ~Guard() { SDL_mutexV(m); }
    SDL_mutex* m;
  };

  SDL_mutex* mutex_;
  std::map<WString, std::unique_ptr<Asset>> assets_;
  std::unique_ptr<ConfigFile> list_;
  WString defaultSection_;
};

// The one sheet cache of the application ("cfg/images.cfg", default section
// "images"); the static operations reach the instance last constructed.
class ImageResources : public AssetManager {
 public:
  ImageResources(const WString& listFile = u"cfg/images.cfg",
                 const WString& defaultSection = u"images", bool quiet = true);
  ~ImageResources() override;

  // A cached key gives its holder; otherwise a holder of the declared sheet
  // (null data for "DoesNotExist" or a missing key; a picture that cannot
  // be loaded is the missing-file picture in each frame) is stored and
  // returned.
  Asset* LoadAsset(ConfigFile* list, const WString& section, const WString& key) override;

  static ImageResource* Get(const WString& key);
  static void Load(const WString& section);
  static ImageResource* LoadOne(const WString& section, const WString& key);
  // That one key of the section, loaded when not cached (the rest of the
  // section is left as it is); its sheet, null for none. Any thread.
  static ImageResource* LoadKey(const WString& section, const WString& key);
  static void Lock(const WString& key);
  static void Unlock(const WString& key);
  static void Purge(const WString& section);
  static int ReferenceCount(const WString& key);
  static void DebugDump();

  static ImageResources* _self;
};

#endif  // FRAMEWORK_MEDIA_IMAGERESOURCES_H
