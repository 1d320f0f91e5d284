// The distributor's settings of "cfg/vendor.cfg".
#include "framework/core/ConfigFileVendor.h"

#include "framework/core/Format.h"

// Reads the distributor's name, a connection switch and two logo links at construction, then loads
// the logos through LogoLoader. The static hooks start as null, so LogoLoader has to be set before
// the object is built for the constructor to load a logo.
void (*ConfigFileVendor::ImageDeleter)(Image* image) = nullptr;
ConfigFileVendor::ImageLoader ConfigFileVendor::LogoLoader = nullptr;

ConfigFileVendor::ConfigFileVendor(const WString& fileName) : ConfigFile(fileName) {
  SetKindLabel(u"ConfigFileVendor");
  name = Value(u"vendor", u"name", WString()).GetText();
  if (name.empty()) ReportMissingName();
  canConnect = Value(u"vendor", u"canConnect", 1).ToBool();
  ReadLink(u"hostlink", &hostLink);
  ReadLink(u"distlink", &distLink);
  // Has to follow both ReadLink calls, which fill in the image file and colour key switch it uses.
  LoadLogos(LogoLoader);
}

ConfigFileVendor::~ConfigFileVendor() {
  for (Link* link : {&hostLink, &distLink}) {
    if (link->image && ImageDeleter) ImageDeleter(link->image);
    link->image = nullptr;
  }
}

void ConfigFileVendor::ReportMissingName() {
  // The game does not start without the name (the per-user folder and the
  // saved games are the distributor's): say which file and which line.
  WString why;
  // Damage is tested first, since the damaged line may be the one that held the name; the later
  // reasons would then mislead.
  if (FirstDamagedLine() > 0) {
    why = Format(u"its line %d is damaged", FirstDamagedLine());
  } else if (!HasContent()) {
    why = u"it could not be read";
  } else if (ValueExists(u"vendor", u"name")) {
    why = u"the name is empty";
  } else {
    why = u"it has no such line";
  }
  DebugVar2(LogError, u"%s gives no distributor name ([vendor] name): %s", GetFileName(), why);
}

void ConfigFileVendor::ReadLink(const WString& section, Link* link) {
  link->url = Value(section, u"url", WString()).GetText();
  link->relpos = Value(section, u"relpos", kNoDefault).GetText();
  link->shadow = ValueAsPoint(section, u"shadow", FrPoint(0, 0));
  link->useColorKey = Value(section, u"imgusecolorkey", 1).ToBool();
  link->imageFile = Value(section, u"img", WString()).GetText();
  link->perPixel = Value(section, u"imgperpixel", 0).ToBool();
  link->perPixelAccuracy = Value(section, u"imgperpixelaccuracy", 1).ToBool();
}

void ConfigFileVendor::LoadLogos(ImageLoader loader) {
  if (!loader) return;
  for (auto entry : {std::make_pair(WString(u"hostlink"), &hostLink),
                     std::make_pair(WString(u"distlink"), &distLink)}) {
    Link* link = entry.second;
    // A link that already has an image is skipped, so a second call does not overwrite an owned
    // pointer.
    if (link->image || link->imageFile.empty()) continue;
    // Per-pixel alpha is the opposite of the colour key: "imgusecolorkey" 0 passes true.
    link->image = loader(*this, entry.first, u"img", !link->useColorKey, 4, 1);
  }
}
