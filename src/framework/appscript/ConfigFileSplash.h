// The splash settings of "cfg/splash.cfg": fade time, music, menu switch, default font and the three mouse cursors.
#ifndef FRAMEWORK_APPSCRIPT_CONFIGFILESPLASH_H
#define FRAMEWORK_APPSCRIPT_CONFIGFILESPLASH_H

#include "framework/core/ConfigFile.h"
#include "framework/core/Geometry.h"
#include "framework/core/WString.h"

// Opened with every switch off (enciphered while the cipher is on, no
// parent); the values below are read once at construction and are public.
// A value marked "must exist" that is missing is reported by the
// configuration layer and reads as 0 (an image name of "0" then loads
// nothing). The section "splashpages" is read page by page, when the
// application script shows them (Page). Owned by the application script;
// main thread.
class ConfigFileSplash : public ConfigFile {
 public:
  // One mouse cursor: sections "arrowcursor", "handcursor", "waitcursor".
  struct Cursor {
    WString img;       // "img", must exist
    int frames = 0;    // "frames", must exist: columns of the one-row sheet
    FrPoint hotSpot;   // "hotspot", 0,0
    int loopDelay = 32;  // "loopdelay": pause between animation loops (ms)
    int loopSpeed = 32;  // "loopspeed": time per animation frame (ms)
  };

  // One splash page of section "splashpages": "splash%dimg" (empty: no
  // such page, the series ends), "splash%ddisplaytime" (ms, 2000) and
  // "splash%dfadetime" (ms, 700), %d the page number.
  struct SplashPage {
    WString img;
    int displayTime = 2000;
    int fadeTime = 700;
  };

  explicit ConfigFileSplash(const WString& fileName = u"cfg/splash.cfg");
  ~ConfigFileSplash() override;

  // Reads page n of section "splashpages".
  SplashPage Page(int n);

  // Section "background".
  WString backgroundImage;             // "img", must exist; not used by the script
  int fadeTime = 0;                    // "fadetime" (ms), must exist
  WString music;                       // "music", empty: no splash music
  bool noMenu = false;                 // "nomenu": straight from the splash to the game
  WString defaultFont;                 // "defaultfont", "fonts/arial.ttf"
  bool cursorsUsePerPixelAlpha = false;  // "cursorsuseperpixelalpha"
  FrPoint cursorShadow{4, 4};          // "cursorshadow": drop-shadow offset of the cursor

  Cursor arrow;
  Cursor hand;
  Cursor wait;

 private:
  void ReadCursor(const WString& section, Cursor* cursor);
};

#endif  // FRAMEWORK_APPSCRIPT_CONFIGFILESPLASH_H
