// The makers of a search scene's objects.
#include "game/search/SearchItemFactory.h"

#include <map>

#include "framework/core/ConfigFile.h"
#include "framework/media/Canvas.h"
#include "framework/media/Image.h"
#include "game/search/CSearchConfigFile.h"
#include "game/search/CSearchScreen.h"
#include "game/search/CSearchScreenAnimation.h"
#include "game/search/CSearchScreenItem.h"

namespace {

// Turns one layout element of a search scene into an object and hands it to the screen. The
// element's "id" in the layout names the section of the items file that holds the object's own
// settings, and positions are shifted by the search offset. Special item classes come from a
// registry of makers, which has to be filled before an element that names one is created.
WString Text(ConfigFile* cfg, const WString& section, const WString& key, const WString& def) {
  return cfg ? cfg->Value(section, key, def).GetText() : def;
}

FrPoint Point(ConfigFile* cfg, const WString& section, const WString& key, const FrPoint& def) {
  return cfg ? cfg->ValueAsPoint(section, key, def) : def;
}

// Without a search configuration the objects stay at their unshifted positions.
FrPoint Offset(CSearchScreen* screen) {
  CSearchConfigFile* cfg = screen->GetSearchConfig();
  return cfg ? cfg->searchOffset : FrPoint(0, 0);
}

std::map<WString, searchspecials::Maker>& Specials() {
  // Built on first use, so a maker can be registered during static initialisation whatever the
  // order of the source files.
  static std::map<WString, searchspecials::Maker> makers;
  return makers;
}

}  // namespace

void searchspecials::Register(const WString& className, Maker maker) {
  if (maker) {
    // Registering a name again replaces its earlier maker.
    Specials()[className] = maker;
  } else {
    Specials().erase(className);
  }
}

searchspecials::Maker searchspecials::Find(const WString& className) {
  auto it = Specials().find(className);
  return it == Specials().end() ? nullptr : it->second;
}

CSearchItemFactory::CSearchItemFactory(CSearchScreen* screen, const WString& element,
                                       ConfigFile* names, ConfigFile* layout, ConfigFile* items)
    : Debug(u"CSearchItemFactory"),
      screen_(screen),
      element_(element),
      names_(names),
      layout_(layout),
      items_(items) {}

CSearchItemFactory::~CSearchItemFactory() = default;

void CAnimationFactory::Create() {
  const WString id = Text(layout_, element_, u"id", u"");
  // The item's own picture key wins; the layout's is used when the item has none or there is no
  // items file.
  const WString key = Text(items_, id, u"img", Text(layout_, element_, u"img", u""));
  const FrPoint layoutPos = Point(layout_, element_, u"pos", FrPoint(0, 0));
  // With layout position (100, 50), no item position and offset (10, 0), the animation lands at
  // (110, 50).
  const FrPoint pos = Point(items_, id, u"pos", layoutPos);
  const FrPoint offset = Offset(screen_);
  auto* animation = new CSearchScreenAnimation(screen_, key, pos.x + offset.x, pos.y + offset.y,
                                               screen_->NextPriority(), id, items_);
  screen_->AddAnimation(animation);
}

void CSimpleItemFactory::Create() {
  const WString id = Text(layout_, element_, u"id", u"");
  // Only the layout gives an item's position; a "pos" in the items file is not consulted here,
  // unlike for animations.
  const FrPoint pos = Point(layout_, element_, u"pos", FrPoint(0, 0));
  const FrPoint offset = Offset(screen_);
  const int x = pos.x + offset.x, y = pos.y + offset.y;
  CSearchScreenItem* item = nullptr;
  // Without an items file Text returns the empty default, so the picture branch is taken and
  // items_ is non-null wherever the animated branch uses it directly.
  if (!Text(items_, id, u"animation", u"").empty()) {
    const WString key = Text(items_, id, u"img", u"");
    const WString special = Text(items_, id, u"special", u"");
    if (special.empty()) {
      item = new CSearchScreenItem(screen_, key, x, y, screen_->NextPriority(), id, items_);
    } else if (searchspecials::Maker maker = searchspecials::Find(special)) {
      item = maker(screen_, key, x, y, screen_->NextPriority(), id, items_);
    } else {
      DebugVar2(LogAlways, u"%s: [%s] special=%s names no item class; the item is left out",
                items_->GetFileName(), id, special);
    }
  } else {
    const WString path = screen_->BuildDataPath(Text(layout_, element_, u"img", u""), false);
    auto* image = new Image(std::make_unique<Canvas>(path, Canvas::PerPixelFormat()));
    item = new CSearchScreenItem(screen_, image, x, y, screen_->NextPriority(), id, items_);
  }
  // The item is null when its special class has no maker or the maker returned null; no clue name
  // is registered then.
  if (item) screen_->RegisterItemNames(item, names_);
}

// The base class gets no items file, since a prop is built from the names and layout files alone.
CPropFactory::CPropFactory(CSearchScreen* screen, const WString& element, ConfigFile* names,
                           ConfigFile* layout)
    : CSearchItemFactory(screen, element, names, layout, nullptr) {}

void CPropFactory::Create() { screen_->CreateProp(element_, names_, layout_); }
