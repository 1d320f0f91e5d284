// The distributor's settings of "cfg/vendor.cfg": its name, the network switch and two logo links.
#ifndef FRAMEWORK_CORE_CONFIGFILEVENDOR_H
#define FRAMEWORK_CORE_CONFIGFILEVENDOR_H

#include "framework/core/ConfigFile.h"

class Image;

// Opened with every switch off (enciphered while the cipher is on; a missing
// file is logged and counted). Without a distributor name (the game does not
// start then) an error line names the file and the key, and the damaged line
// when one was left out. Never written back. The constructor loads the
// two logos through LogoLoader (the media layer's image maker, installed with
// its hooks); each link record owns its logo. The framework owns the one
// instance; the fields are public. Main thread.
class ConfigFileVendor : public ConfigFile {
 public:
  // One logo link of the main menu.
  struct Link {
    WString url;                   // empty: the logo button is disabled
    WString relpos;                // key of the logo position in the menu's section
    FrPoint position;              // filled in by the main menu
    FrPoint shadow;                // offset of the drop shadow
    bool useColorKey = true;       // off: the logo has per-pixel alpha
    Image* image = nullptr;        // the logo sheet (4 x 1); owned by the record
    bool perPixel = false;         // per-pixel alpha, so no drop shadow
    bool perPixelAccuracy = true;  // clicks are tested against the pixels
    WString imageFile;             // the "img" value the logo is loaded from
  };

  // Reads the file and, when LogoLoader is installed, loads both logos.
  explicit ConfigFileVendor(const WString& fileName = u"cfg/vendor.cfg");
  // Deletes both logo images (through ImageDeleter), then the configuration.
  ~ConfigFileVendor() override;

  // Loads both logo images with the given loader (the media layer's image
  // maker: file, per-pixel alpha, columns, rows; null on failure). An empty
  // "img" gives no image.
  using ImageLoader = Image* (*)(ConfigFileVendor& cfg, const WString& section,
                                 const WString& key, bool perPixel, int columns, int rows);
  void LoadLogos(ImageLoader loader);

  // The logo loader the constructor uses and how the owned logo images are
  // freed; both set by the media layer (configresources::InstallHooks).
  // Without a loader no logo is loaded.
  static ImageLoader LogoLoader;
  static void (*ImageDeleter)(Image* image);

  WString name;
  bool canConnect = true;
  Link hostLink;
  Link distLink;

 private:
  void ReadLink(const WString& section, Link* link);
  // The error line of a file without a distributor name: the file, the key
  // and why (a damaged line by its number, an unreadable file, no line).
  void ReportMissingName();
};

#endif  // FRAMEWORK_CORE_CONFIGFILEVENDOR_H
