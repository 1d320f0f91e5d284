// What a configuration builds from its values: its sounds, images and sheets, fonts and the font registry.
#include "framework/media/ConfigResources.h"

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

#include "framework/core/ConfigFile.h"
#include "framework/core/ConfigFileHooks.h"
#include "framework/core/ConfigFileVendor.h"
#include "framework/core/Format.h"
#include "framework/core/TickSource.h"
#include "framework/media/Canvas.h"
#include "framework/media/Font.h"
#include "framework/media/Image.h"
#include "framework/media/ImageResource.h"
#include "framework/media/ImageResources.h"
#include "framework/media/MediaPath.h"

namespace configresources {
namespace {

// Turns the text values of a configuration into media objects and settles who frees them. Sounds
// are made in one batch per configuration, registered as a group, and kept in a locked table keyed
// by the configuration's address until they are released. Images and fonts are built one at a time
// from a section's keys and handed to the caller, except for fonts found in the registry, which
// stay the registry's. The sound and logo functions reach the configuration layer as hooks, so
// InstallHooks has to run before that layer can use them.
struct Prepared {
  Sound::Group sounds;
  // Holds every sound made, including one whose name was taken over in the map: "click" and
  // "DELAY_click" both give the name "click", and the one that lost it is still freed from here.
  std::vector<std::unique_ptr<Sound>> owned;
};

struct Table {
  std::mutex lock;
  // The key is a bare address, so an entry has to go before its configuration does; otherwise a
  // later object at the same address would find it.
  std::map<const ConfigFile*, Prepared> byConfig;
};

Table& Prepareds() {
  static Table* table = new Table();  // lives for the process
  return *table;
}

bool StartsWith(const WString& text, const WString& prefix) {
  return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

void PrepareSounds(ConfigFile& config, bool yield) {
  // A second preparation of the same configuration replaces the first.
  ReleaseSounds(config);

  const int defaultVolume = config.Value(u"base", u"soundvolume", 128).ToInt();
  Prepared prepared;
  // Takes ownership of the sound at once, so the loops below have nothing to free when they skip a
  // line.
  auto add = [&](const WString& name, Sound* sound) {
    prepared.sounds[name] = sound;  // a later declaration of the name wins
    prepared.owned.emplace_back(sound);
    if (config.GetVerbose()) config.DebugVar2(LogInfo, u"Prepared Sound: %s", name);
    if (yield && sound->IsValid()) ticks::Delay(1);
  };

  for (const WString& key : config.GetKeysInSection(u"sounds")) {
    const WString value = static_cast<WString>(config.Find(u"sounds", key));
    if (value == ConfigFile::kDoesNotExist) continue;
    const size_t comma = value.find(u',');
    const WString file = value.substr(0, comma);
    // "boom.ogg,90" gives the file "boom.ogg" and volume 90. Without a comma the default must be
    // chosen here, since npos + 1 wraps to 0 and the file name itself would be read as the volume.
    const int volume = comma == WString::npos ? defaultVolume : MultiType(value.substr(comma + 1)).ToInt();

    if (StartsWith(key, u"GROUP_")) {
      const WString name = key.substr(6);
      bool any = false;
      for (int n = 1; n <= Sound::kFamilySize; ++n) {
        const FileLocation member = media::PlaceMediaFile(Format(u"%s%d.ogg", file, n));
        // A gap does not end the family, and the numbers are kept: with only files 1 and 3
        // present, "GROUP_step" gives "step1" and "step3".
        if (!media::CanOpen(member)) continue;
        Sound* sound = Sound::LoadSound(member, true);
        sound->SetMyVolume(volume);
        add(Format(u"%s%d", name, n), sound);
        any = true;
      }
      if (!any)
        config.DebugVar2(
            LogError, u"%s: [sounds]%s: none of %s1.ogg to %s%d.ogg opens; the group has no sounds",
            config.GetFileName(), key, file, file, Sound::kFamilySize);
      continue;
    }
    const bool delayed = StartsWith(key, u"DELAY_");
    const WString name = delayed ? key.substr(6) : key;
    // Placed once: the file checked here is the one every load reads.
    const FileLocation at = media::PlaceMediaFile(file);
    if (!media::CanOpen(at)) {
      config.DebugVar2(LogError, u"%s: [sounds]%s: %s not found; the sound is not made",
                       config.GetFileName(), key, file);
      continue;
    }
    Sound* sound = Sound::LoadSound(at, delayed);
    if (delayed) {
      sound->SetMyVolume(volume);
    } else {
      sound->SetVolume(volume);
    }
    add(name, sound);
  }

  if (prepared.owned.empty()) return;
  // Registration comes before the move below, which takes the map away. Moving the owners does not
  // move the sounds, so the registered pointers stay good.
  Sound::RegisterSounds(prepared.sounds);
  Table& table = Prepareds();
  std::lock_guard<std::mutex> hold(table.lock);
  table.byConfig[&config] = std::move(prepared);
}

void ReleaseSounds(ConfigFile& config) {
  // Declared outside the locked block so that the sounds are deleted at the end of the function,
  // after they are unregistered and with the table unlocked.
  Prepared prepared;
  {
    Table& table = Prepareds();
    std::lock_guard<std::mutex> hold(table.lock);
    auto found = table.byConfig.find(&config);
    // Nothing prepared or already released: a repeated call does nothing.
    if (found == table.byConfig.end()) return;
    prepared = std::move(found->second);
    table.byConfig.erase(found);
  }
  Sound::UnRegisterSounds(prepared.sounds);
  // The channels may still hold a pending cue naming these sounds; the
  // sounds themselves go now (Prepared's destructor).
}

// The copied group holds plain pointers, which are good only until ReleaseSounds runs for this
// configuration.
Sound::Group PreparedSounds(const ConfigFile& config) {
  Table& table = Prepareds();
  std::lock_guard<std::mutex> hold(table.lock);
  auto found = table.byConfig.find(&config);
  return found == table.byConfig.end() ? Sound::Group() : found->second.sounds;
}

void InstallHooks() {
  configfilehooks::SoundHooks hooks;
  hooks.prepare = &PrepareSounds;
  hooks.release = &ReleaseSounds;
  configfilehooks::SetSoundHooks(hooks);
  // The distributor's logos: images of this layer, owned by their records.
  ConfigFileVendor::LogoLoader = [](ConfigFileVendor& cfg, const WString& section,
                                    const WString& key, bool perPixel, int columns,
                                    int rows) -> Image* {
    std::unique_ptr<Image> image(NewImage(cfg, section, key, perPixel, columns, rows));
    // A logo file that does not load gives no logo.
    if (image != nullptr && image->GetCanvas() == nullptr) return nullptr;
    return image.release();
  };
  ConfigFileVendor::ImageDeleter = [](Image* image) { delete image; };
}

}  // namespace configresources

namespace configresources {

// --- images ---------------------------------------------------------------------------

Image* NewImage(ConfigFile& config, const WString& section, const WString& key, bool perPixelAlpha,
                            int columns, int rows) {
  // An empty value is the only case that gives null. A file that does not load still gives an
  // Image, one without a canvas, so callers who care must test GetCanvas.
  const WString file = static_cast<WString>(config.Value(section, key, u""));
  if (file.empty()) return nullptr;
  if (config.GetYield()) ticks::Delay(1);
  SDL_PixelFormat* format = perPixelAlpha ? Canvas::PerPixelFormat() : nullptr;
  // The row count matters only on this path; with one column the whole picture is a single frame.
  if (columns > 1) {
    return new Image(std::make_unique<ImageResource>(file, columns, rows, format, true, false), 0,
                     0);
  }
  return new Image(file, format);
}

Image* SmartNewImage(ConfigFile& config, const WString& section, const WString& key, const WString& fileKey,
                                 bool perPixelAlpha, int columns, int rows) {
  Image* image = nullptr;
  if (!fileKey.empty()) image = NewImage(config, section, fileKey, perPixelAlpha, columns, rows);
  // The cache is tried only when the file key or its value is empty, because NewImage returns an
  // object even for a picture that failed to load.
  if (!image) {
    const WString asset = static_cast<WString>(config.Value(section, key, u""));
    if (!asset.empty() && ImageResources::_self) {
      if (ImageResource* sheet = static_cast<ImageResource*>(ImageResources::_self->GetData(asset))) {
        // The view borrows the cached sheet, which must outlive it.
        image = new Image(sheet, 0, 0);
        image->UseTransparency(sheet->HasTransparency(), false);
      }
    }
  }
  // The setting can only switch transparency on; 0 leaves what the sheet or file gave.
  if (image && config.Value(section, u"transparent", 0).ToInt() != 0) image->UseTransparency(true, false);
  return image;
}

std::unique_ptr<ImageResource> NewImageResource(ConfigFile& config, const WString& section,
                                                const WString& key) {
  return ImageResource::FromDeclaration(static_cast<WString>(config.Find(section, key)));
}

// --- fonts ------------------------------------------------------------------------------

namespace {

struct FontRegistry {
  std::recursive_mutex lock;
  std::map<WString, Font*>* fonts = nullptr;  // made on first use
};

FontRegistry& Registry() {
  static FontRegistry* registry = new FontRegistry();  // lives for the process
  return *registry;
}

// Call with r.lock held. Lookups and removals test the pointer themselves, so they do not create
// the map.
std::map<WString, Font*>& RegisteredFontsMap(FontRegistry& r) {
  if (!r.fonts) r.fonts = new std::map<WString, Font*>();
  return *r.fonts;
}

}  // namespace

// The result may be borrowed or new and nothing marks which, so it should be let go of through
// SafeFontDelete rather than a plain delete.
Font* GetFont(ConfigFile& config, const WString& section) {
  if (Font* registered = RegisteredFont(config, section)) return registered;
  return NewFont(config, section, u"font", u"fontsize", u"fontstyle");
}

Font* NewFont(ConfigFile& config, const WString& section, const WString& fontKey, const WString& sizeKey,
                          const WString& styleKey) {
  const WString name = static_cast<WString>(config.Value(section, fontKey, u""));
  const int size = config.Value(section, sizeKey, 16).ToInt();
  const int style = config.Value(section, styleKey, 0).ToInt();
  if (name.empty()) return nullptr;
  if (config.GetYield()) ticks::Delay(1);
  // The object is returned even when the font could not be opened; IsValid tells.
  return new Font(name, size, style);
}

Font* RegisteredFont(ConfigFile& config, const WString& section) {
  return GetRegisteredFont(static_cast<WString>(config.Value(section, u"RegisteredFont", u"")));
}

void RegisterFont(Font* font, const WString& name) {
  FontRegistry& r = Registry();
  std::lock_guard<std::recursive_mutex> hold(r.lock);
  // An earlier font under this name drops out of the registry unless another name still holds it,
  // and its deletion then falls to whoever has the pointer.
  RegisteredFontsMap(r)[name] = font;
}

Font* GetRegisteredFont(const WString& name) {
  FontRegistry& r = Registry();
  std::lock_guard<std::recursive_mutex> hold(r.lock);
  if (!r.fonts) return nullptr;
  auto found = r.fonts->find(name);
  return found == r.fonts->end() ? nullptr : found->second;
}

void RemoveRegisteredFont(const WString& name) {
  FontRegistry& r = Registry();
  std::lock_guard<std::recursive_mutex> hold(r.lock);
  if (r.fonts) r.fonts->erase(name);
}

bool SafeFontDelete(Font* font) {
  FontRegistry& r = Registry();
  {
    std::lock_guard<std::recursive_mutex> hold(r.lock);
    if (r.fonts && font) {
      // Searched by pointer, not name, so a font stays protected as long as at least one name
      // refers to it.
      for (const auto& entry : *r.fonts) {
        if (entry.second == font) return false;
      }
    }
  }
  // Deleted after the registry lock is dropped, since the font's destructor takes the SDL_ttf
  // lock.
  delete font;
  return true;
}

// Holders of registered fonts must let go first: afterwards SafeFontDelete no longer finds the
// pointer and would delete it again.
void DestroyRegisteredFonts() {
  FontRegistry& r = Registry();
  std::map<WString, Font*>* fonts = nullptr;
  {
    std::lock_guard<std::recursive_mutex> hold(r.lock);
    fonts = r.fonts;
    // The map is detached under the lock, so lookups find nothing while the fonts are deleted, and
    // a later RegisterFont starts a new map.
    r.fonts = nullptr;
  }
  if (!fonts) return;
  // A font registered under two names is deleted once.
  std::set<Font*> distinct;
  // With one font under "title" and "menu" and another under "small", three entries become two
  // deletions.
  for (const auto& entry : *fonts) distinct.insert(entry.second);
  for (Font* font : distinct) delete font;
  delete fonts;
}

}  // namespace configresources
