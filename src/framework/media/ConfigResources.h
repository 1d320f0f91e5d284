// What a configuration builds from its values: its sounds, images and sheets, fonts, and the font registry.
#ifndef FRAMEWORK_MEDIA_CONFIGRESOURCES_H
#define FRAMEWORK_MEDIA_CONFIGRESOURCES_H

#include <memory>

#include "framework/core/WString.h"
#include "framework/media/Sound.h"

class ConfigFile;
class Font;
class Image;
class ImageResource;

// Section "sounds", one line per sound, the key being its name:
//   name = file [, volume]            loaded at once
//   DELAY_name = file [, volume]      loaded when first played
//   GROUP_name = prefix [, volume]    prefix1.ogg .. prefix20.ogg, those that
//                                     exist, delayed, named name1 .. name20
// Without a volume a sound gets "soundvolume" of section "base" (128).
// The sounds belong to the configuration: they are registered as one group
// when it is read and unregistered and deleted when it is destroyed.
// PrepareSounds and ReleaseSounds run on the thread that builds or destroys
// the configuration; the table behind them is locked.
namespace configresources {

void PrepareSounds(ConfigFile& config, bool yield);
void ReleaseSounds(ConfigFile& config);
// The sounds this configuration prepared (a copy; empty when none).
Sound::Group PreparedSounds(const ConfigFile& config);
// Installs the two as the configuration layer's sound hooks, and this
// layer's image maker as the distributor configuration's logo loader (done
// at start-up whenever the sound layer is linked in).
void InstallHooks();

// --- resources built from values ------------------------------------------------
// Each returns a new object owned by the caller, or null for an empty or
// missing value. An image with more than one column is a view on a new sheet
// that the view frees. With the configuration's yield switch on (a loading
// thread builds it) each waits 1 ms first. Any thread that may load images.
Image* NewImage(ConfigFile& config, const WString& section, const WString& key,
                bool perPixelAlpha = false, int columns = 1, int rows = 1);
// From the file key when it gives an image, else from the image cache's asset
// named by the key's value; "transparent" in the section turns transparency on.
Image* SmartNewImage(ConfigFile& config, const WString& section, const WString& key,
                     const WString& fileKey, bool perPixelAlpha = false, int columns = 1,
                     int rows = 1);
// The sheet declared by the raw value: file [, columns [, rows]] and any of
// "perpixel", "opaque", "rle"; null for "DoesNotExist".
std::unique_ptr<ImageResource> NewImageResource(ConfigFile& config, const WString& section,
                                                const WString& key);
// The registered font the section names ("RegisteredFont"; not owned by the
// caller), else a new font from "font", "fontsize" (16), "fontstyle" (0).
Font* GetFont(ConfigFile& config, const WString& section);
Font* NewFont(ConfigFile& config, const WString& section, const WString& fontKey,
              const WString& sizeKey, const WString& styleKey);
Font* RegisteredFont(ConfigFile& config, const WString& section);

// --- the font registry (owns its fonts; locked, main thread in practice) -----------
// Stores the font under the name, replacing (not deleting) an earlier one.
void RegisterFont(Font* font, const WString& name);
Font* GetRegisteredFont(const WString& name);
// Forgets the name; the font is not deleted.
void RemoveRegisteredFont(const WString& name);
// False (and nothing deleted) for a registered font; otherwise deletes it
// (null is accepted).
bool SafeFontDelete(Font* font);
// A font as GetFont or NewFont gave it, let go of through SafeFontDelete:
// deleted with its holder unless the font registry holds it.
struct FontReleaser {
  void operator()(Font* font) const { SafeFontDelete(font); }
};
using FontPtr = std::unique_ptr<Font, FontReleaser>;
// Deletes every registered font (a font stored under two names once) and the
// registry.
void DestroyRegisteredFonts();

}  // namespace configresources

#endif  // FRAMEWORK_MEDIA_CONFIGRESOURCES_H
