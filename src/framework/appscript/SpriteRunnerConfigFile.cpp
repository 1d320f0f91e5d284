// The keyframed splash animation's file "cfg/splashanim.cfg".
#include "framework/appscript/SpriteRunnerConfigFile.h"

#include "framework/core/Format.h"
#include "framework/media/Font.h"

// Loads the whole splash configuration in the constructor, so that users of the object read plain
// fields instead of looking up keys. The scene settings come first, then the subtitle block, then
// one ReadEntry call for each animation number, which appends to the shared list. Keys read with
// kNoDefault have no fallback value here; the others fall back to the value given in the call.
// Flushing is switched off before the first key is read, so the object serves as a loaded copy
// that its users may trim.
SpriteRunnerConfigFile::SpriteRunnerConfigFile(const WString& fileName) : ConfigFile(fileName) {
  SetKindLabel(u"SpriteRunnerConfigFile");
  SetName(u"SpriteRunnerConfigFile");
  // What the animation code removes from the loaded copy must never reach
  // the per-user folder, where it would shadow the shipped file.
  AllowFlushes(false);
  const WString main = u"main";
  background = Value(main, u"background", kNoDefault).GetText();
  seconds = Value(main, u"seconds", 60).ToInt();
  frameMillis = Value(main, u"framemillis", 500).ToInt();
  backgroundOffset = Value(main, u"bgoffset", 0).ToInt();
  backgroundColor = ValueAsColor(main, u"bgcolor", Color(0, 0, 0, 255));
  const WString sub = u"subtitle";
  fontSize = Value(sub, u"fontsize", 0).ToInt();
  // With size 0 the subtitle fields keep their initial values from the class and font_ stays null.
  if (fontSize != 0) {
    subtitlePosition = ValueAsPoint(sub, u"pos", FrPoint(0, 0));
    subtitleShadow = ValueAsPoint(sub, u"shadow", FrPoint(0, 0));
    subtitleColor = ValueAsColor(sub, u"col", Color(0, 0, 0, 255));
    subtitleShadowColor = ValueAsColor(sub, u"shadowcol", Color(0, 0, 0, 255));
    justify = Value(sub, u"justify", kNoDefault).ToInt();
    width = Value(sub, u"width", kNoDefault).ToInt();
    fontFile = Value(sub, u"font", kNoDefault).GetText();
    fontStyle = Value(sub, u"fontstyle", kNoDefault).ToInt();
    // Built last, because the font needs the file, size and style read above.
    font_ = std::make_unique<Font>(fontFile, fontSize, fontStyle);
  }
  count = Value(u"animations", u"num", 0).ToInt();
  // Key numbers run from 0 to count - 1. With num 3 and an empty "anim1img", entries holds anim0
  // at index 0 and anim2 at index 1 while count stays 3, so loops over the sprites must use
  // entries.size().
  for (int i = 0; i < count; ++i) ReadEntry(i);
}

SpriteRunnerConfigFile::~SpriteRunnerConfigFile() {
  // Font is only forward-declared in the header, so the destructor has to stay here, where the
  // full type is known.
  entries.clear();
  font_.reset();
}

void SpriteRunnerConfigFile::ReadEntry(int i) {
  const WString s = u"animations";
  // Builds the numbered key: i = 2 with "img" gives "anim2img".
  auto key = [i](const char16_t* name) { return Format(u"anim%d%s", i, WString(name)); };
  auto data = std::make_unique<AnimData>();
  data->image = Value(s, key(u"img"), kNoDefault).GetText();
  if (data->image.empty()) return;  // dropped: the later entries move up
  data->frames = Value(s, key(u"frames"), 1).ToInt();
  data->position = ValueAsPoint(s, key(u"pos"), FrPoint(0, 0));
  data->shadow = ValueAsPoint(s, key(u"shadow"), FrPoint(0, 0));
  data->priority = Value(s, key(u"pri"), 5).ToInt();
  data->loops = Value(s, key(u"loops"), 0).ToInt();
  data->speed = Value(s, key(u"speed"), 0).ToInt();
  data->beginDelay = Value(s, key(u"begindelay"), 0).ToInt();
  data->loopDelay = Value(s, key(u"loopdelay"), 0).ToInt();
  data->transparency = Value(s, key(u"transparency"), 1).ToInt();
  data->alpha = Value(s, key(u"alpha"), 255).ToInt();
  // A non-zero number means true, for this switch and for "smooth".
  data->visible = Value(s, key(u"visible"), 1).ToInt() != 0;
  data->smooth = Value(s, key(u"smooth"), 1).ToInt() != 0;
  data->scale = static_cast<float>(Value(s, key(u"scale"), 1.0).ToDouble());
  data->rotation = static_cast<float>(Value(s, key(u"rotation"), 0.0).ToDouble());
  data->rotationTime = Value(s, key(u"rotmillis"), 0).ToInt();
  data->sequence = Value(s, key(u"sequence"), WString()).GetText();
  data->mirror = Value(s, key(u"mirror"), WString()).GetText();
  // Each entry has its own heap block, so a pointer to an AnimData stays good while the vector
  // grows.
  entries.push_back(std::move(data));
}
