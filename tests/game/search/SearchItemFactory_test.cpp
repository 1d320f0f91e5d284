// Tests of the element makers: special item classes by name, and an unknown class making nothing.
#include "game/search/SearchItemFactory.h"

#include "game/search/SearchScreenTestScene.h"

namespace {

// MakeCounted is a plain function with no object to keep a count in, so the count lives here and
// the test sets it to zero before building.
int made = 0;

// A special class: a plain item that counts itself.
CSearchScreenItem* MakeCounted(SearchScreenServices* screen, const WString& key, int x, int y,
                               int priority, const WString& section, ConfigFile* cfg) {
  ++made;
  return new CSearchScreenItem(screen, key, x, y, priority, section, cfg);
}

class FactoryTest : public SearchScreenTest {
 protected:
  void TearDown() override {
    // The registration is not held by the fixture, so it is overwritten with null here; otherwise
    // later tests in the same process could still find MakeCounted under this name.
    searchspecials::Register(u"CCounted", nullptr);
    SearchScreenTest::TearDown();
  }
};

TEST_F(FactoryTest, SpecialItemsAreMadeByTheirRegisteredClass) {
  searchspecials::Register(u"CCounted", MakeCounted);
  made = 0;
  WriteLocation("Garden", "layout.cfg",
                "[elements]\nelements=3\n[element_0]\nid=a\ntype=item\npos=10,20\n"
                "[element_1]\nid=b\ntype=item\n[element_2]\nid=c\ntype=item\n");
  WriteLocation("Garden", "items.cfg",
                "[a]\nanimation=x.cfg\nimg=garden_key\nspecial=CCounted\n"
                "[b]\nanimation=x.cfg\nimg=garden_key\nspecial=CUnknown\n"
                "[c]\nanimation=x.cfg\nimg=garden_key\n");
  WriteLocation("Garden", "searches.cfg", "[search_1_required]\na\nb\nc\n");
  Build("Garden", 1);
  // Three elements are built but one names CCounted: a goes through MakeCounted, b names a class
  // nobody registered and drops out of the list, and c has no special and becomes an item without
  // the maker.
  EXPECT_EQ(1, made);
  EXPECT_EQ("a c", ItemIds()) << "an unknown special makes no object";
  EXPECT_EQ(10000, screen->GetItems()[0]->GetPriority());
  EXPECT_EQ(10, screen->GetItems()[0]->GetX());
  EXPECT_EQ(nullptr, searchspecials::Find(u"CUnknown"));
}

}  // namespace
