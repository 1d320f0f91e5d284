// The makers of a search scene's objects from its layout elements: plain and animated items, non-clickable animations and scenery props, and the registry of special item classes.
#ifndef GAME_SEARCH_SEARCHITEMFACTORY_H
#define GAME_SEARCH_SEARCHITEMFACTORY_H

#include "framework/core/Debug.h"
#include "framework/core/WString.h"

class ConfigFile;
class CSearchScreen;
class CSearchScreenItem;
class SearchScreenServices;

// A factory lives for one element: it is made, asked to Create, and deleted.
// The screen and the files are borrowed for that time. What Create makes
// belongs to the screen's own cast. Main thread only.
class CSearchItemFactory : public Debug {
 public:
  CSearchItemFactory(CSearchScreen* screen, const WString& element, ConfigFile* names,
                     ConfigFile* layout, ConfigFile* items);
  ~CSearchItemFactory() override;
  virtual void Create() = 0;

 protected:
  CSearchScreen* screen_;
  WString element_;
  ConfigFile* names_;
  ConfigFile* layout_;
  ConfigFile* items_;
};

// A non-clickable animation: picture key "img" of the item (default the
// layout's), position "pos" of the item (default the layout's) plus the
// search offset; no clue name.
class CAnimationFactory : public CSearchItemFactory {
 public:
  using CSearchItemFactory::CSearchItemFactory;
  void Create() override;
};

// A findable item: animated (the item's "animation", over its "img" key,
// as the "special" class when there is one) or over the layout's picture
// loaded at once; then its clue name.
class CSimpleItemFactory : public CSearchItemFactory {
 public:
  using CSearchItemFactory::CSearchItemFactory;
  void Create() override;
};

// Scenery: CSearchScreen::CreateProp.
class CPropFactory : public CSearchItemFactory {
 public:
  CPropFactory(CSearchScreen* screen, const WString& element, ConfigFile* names,
               ConfigFile* layout);
  void Create() override;
};

// The special item classes an item's "special" names. Each class registers
// a maker under its name at start-up; a name with no maker makes no item.
// The maker returns a new item in the screen's own cast (owned by it), or
// null. Registration happens before any screen is built; main thread only.
namespace searchspecials {

using Maker = CSearchScreenItem* (*)(SearchScreenServices* screen, const WString& key, int x,
                                     int y, int priority, const WString& section,
                                     ConfigFile* cfg);
// Null forgets the name.
void Register(const WString& className, Maker maker);
// Null when the name has no maker.
Maker Find(const WString& className);

}  // namespace searchspecials

#endif  // GAME_SEARCH_SEARCHITEMFACTORY_H
