// The keyframed splash animation's file "cfg/splashanim.cfg": the scene settings, the subtitle font, the sprite entries and the keyframe commands.
#ifndef FRAMEWORK_APPSCRIPT_SPRITERUNNERCONFIGFILE_H
#define FRAMEWORK_APPSCRIPT_SPRITERUNNERCONFIGFILE_H

#include <memory>
#include <vector>

#include "framework/core/ConfigFile.h"
#include "framework/core/Geometry.h"
#include "framework/core/WString.h"

class Font;

// The start settings of one sprite: keys "anim%d..." of section "animations".
struct AnimData {
  WString image;          // "anim%dimg", must exist (a missing key reads "0")
  int frames = 1;         // "anim%dframes": columns of the one-row sheet
  FrPoint position;       // "anim%dpos"
  FrPoint shadow;         // "anim%dshadow": kept, not used by any sprite operation
  int priority = 5;       // "anim%dpri"
  int loops = 0;          // "anim%dloops": 0 no looping, below 0 endless
  int speed = 0;          // "anim%dspeed"
  int beginDelay = 0;     // "anim%dbegindelay"
  int loopDelay = 0;      // "anim%dloopdelay"
  int transparency = 1;   // "anim%dtransparency": 1 colour key, 2 per-pixel alpha
  int alpha = 255;        // "anim%dalpha"
  bool visible = true;    // "anim%dvisible"
  bool smooth = true;     // "anim%dsmooth"
  float scale = 1.0f;     // "anim%dscale"
  float rotation = 0.0f;  // "anim%drotation"
  int rotationTime = 0;   // "anim%drotmillis"
  WString sequence;       // "anim%dsequence": frame list of command 8
  WString mirror;         // "anim%dmirror": "h" or "v"
};

// One command of a keyframe: the sprite it acts on, its code and argument.
struct KeyframeChange {
  int sprite = 0;
  int code = 0;
  WString argument;
};

// Opened with every switch off and no parent, read whole at construction.
// An entry whose "anim%dimg" is empty is dropped and the later entries move
// up, so sprite numbers count the kept entries. The subtitle keys are read
// only with a non-zero [subtitle] "fontsize"; the subtitle font then belongs
// to this object. This file is never written back: removing keys from it
// (duplicate keyframe commands) changes only the loaded copy. Main thread.
class SpriteRunnerConfigFile : public ConfigFile {
 public:
  explicit SpriteRunnerConfigFile(const WString& fileName = u"cfg/splashanim.cfg");
  ~SpriteRunnerConfigFile() override;

  // [main]
  WString background;            // "background", must exist: "0" turns the animation off
  int seconds = 60;              // "seconds"
  int frameMillis = 500;         // "framemillis": one frame of the frame clock
  int backgroundOffset = 0;      // "bgoffset"
  Color backgroundColor{0, 0, 0, 255};  // "bgcolor"
  // [subtitle]
  int fontSize = 0;              // "fontsize": 0, no subtitle
  FrPoint subtitlePosition;      // "pos"
  FrPoint subtitleShadow;        // "shadow"
  Color subtitleColor{0, 0, 0, 255};        // "col"
  Color subtitleShadowColor{0, 0, 0, 255};  // "shadowcol"
  int justify = 0;               // "justify", must exist
  int width = 0;                 // "width", must exist
  WString fontFile;              // "font", must exist
  int fontStyle = 0;             // "fontstyle", must exist
  // [animations]
  int count = 0;                 // "num": entries asked for (kept ones: entries.size())

  std::vector<std::unique_ptr<AnimData>> entries;

  // The subtitle font; null without a subtitle.
  Font* GetSubtitleFont() const { return font_.get(); }

 private:
  void ReadEntry(int index);

  std::unique_ptr<Font> font_;
};

#endif  // FRAMEWORK_APPSCRIPT_SPRITERUNNERCONFIGFILE_H
