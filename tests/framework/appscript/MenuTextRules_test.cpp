// Tests of the menu's text rules: the fields of the web reply's payloads (with the replies that lack fields), the player and tag of a saved game's path, and the player-name line.
#include "framework/appscript/MenuTextRules.h"

#include <gtest/gtest.h>

namespace {

// Feeds tables of payloads, saved-game paths and greetings to the menu's text functions and
// compares the returned values. No fixture or shared state is involved, so the tests can run in
// any order. Malformed input is expected to come back as empty fields or a cleared valid flag.
// This helper turns the wide text into UTF-8 so that a failing row can be named in the message.
std::string U8(const WString& s) { return wstr::ToUtf8(s); }

TEST(MenuTextRules, TheNewsFieldRunsToTheNextStarOrTheEnd) {
  struct Case {
    const char16_t* payload;
    const char16_t* news;
  } const cases[] = {
      {u"news*Hello*", u"Hello"},
      {u"news*Hello", u"Hello"},            // no closing "*": to the end
      {u"news*Hello*extra*", u"Hello"},
      {u"x*y*news*Hello*", u"Hello"},        // stars before the marker do not count
      {u"news*", u""},
      {u"news**", u""},
      {u"nothing here", u""},
      {u"", u""},
  };
  for (const Case& c : cases) EXPECT_EQ(c.news, menutext::NewsText(c.payload)) << U8(c.payload);
}

TEST(MenuTextRules, OfferFieldsAreTakenFromTheMarkerAndMissingOnesAreEmpty) {
  struct Case {
    const char16_t* payload;
    bool update, required;
    const char16_t* link;
    const char16_t* text;
  } const cases[] = {
      {u"ood*L*T*", true, false, u"L", u"T"},
      {u"ood*L*", true, false, u"L", u""},       // no third "*": no text
      {u"ood*L", true, false, u"", u""},         // never the rest of the payload
      {u"ood*", true, false, u"", u""},
      {u"oof*http://u/*Update now*", true, true, u"http://u/", u"Update now"},
      {u"junk*oof*L*T*", true, true, u"L", u"T"},  // counted from the marker
      {u"promo*Sale*https://s/*", false, false, u"https://s/", u"Sale"},
      {u"promo*Sale*", false, false, u"", u"Sale"},
      {u"0", false, false, u"", u""},            // the stored default promotion
      {u"", false, false, u"", u""},
      {u"a*b*c*", false, false, u"c", u"b"},     // no marker: from the first "*"
  };
  for (const Case& c : cases) {
    // The marker decides both flags and field order. After "ood" or "oof" the link comes first, so
    // "ood*L*T*" gives link L and text T; "promo" has the text first and the link second, as does
    // a payload with no marker. A field counts only when a star closes it, which is why "ood*L"
    // has no link, whereas news text may run to the end.
    const menutext::Offer offer = menutext::ParseOffer(c.payload);
    EXPECT_EQ(c.update, offer.update) << U8(c.payload);
    EXPECT_EQ(c.required, offer.required) << U8(c.payload);
    EXPECT_EQ(c.link, offer.link) << U8(c.payload);
    EXPECT_EQ(c.text, offer.text) << U8(c.payload);
  }
}

TEST(MenuTextRules, ASavedGamePathNamesItsPlayerAndTagFromTheFileNameOnly) {
  struct Case {
    const char16_t* path;
    bool valid;
    const char16_t* name;
    const char16_t* tag;
  } const cases[] = {
      {u"C:\\Games\\v1.2\\saves.old\\Anna (Park).sav", true, u"Anna", u"Park"},
      {u"C:\\Games\\v1.2\\saves.old\\Anna.sav", true, u"Anna", u""},
      {u"C:\\Program Files (x86)\\Game\\Anna.sav", true, u"Anna", u""},
      {u"C:\\Program Files (x86)\\Game\\Anna (Park).sav", true, u"Anna", u"Park"},
      {u"/home/anna/.local/share/saves/Anna (Harbour 2).sav", true, u"Anna", u"Harbour 2"},
      {u"/home/a.b/Anna.sav", true, u"Anna", u""},
      {u"saves/Bob(Map).sav", true, u"Bob", u"Map"},
      {u"Anna", true, u"Anna", u""},
      {u"", false, u"", u""},
      {u"/saves/.sav", false, u"", u""},
      {u"/saves/(Park).sav", false, u"", u""},
      {u"/saves/Anna )Park(.sav", false, u"", u""},  // ")" before "("
      {u"/saves/Anna Park).sav", false, u"", u""},
      {u"/saves/Anna (Park.sav", false, u"", u""},
      {u"/saves/", false, u"", u""},
  };
  for (const Case& c : cases) {
    // Dots and brackets in folder names must not count: "Program Files (x86)" gives no tag. In
    // "Anna (Park).sav" the blank before the bracket is dropped from the name, while the one
    // inside "Harbour 2" stays. A missing extension is accepted, but an empty name or unpaired
    // brackets make the result invalid, with name and tag both empty.
    const menutext::SavedGameName got = menutext::ParseSavedGamePath(c.path);
    EXPECT_EQ(c.valid, got.valid) << U8(c.path);
    EXPECT_EQ(c.name, got.name) << U8(c.path);
    EXPECT_EQ(c.tag, got.tag) << U8(c.path);
  }
}

TEST(MenuTextRules, ThePlayerLineByPlacement) {
  EXPECT_EQ(u"Welcome Anna", menutext::PlayerLine(u"Welcome", u"Anna", 1));
  EXPECT_EQ(u"Anna Welcome", menutext::PlayerLine(u"Welcome", u"Anna", 0));
  // Placement -1 gives the same order as 1; of the values tried, only 0 puts the name first.
  EXPECT_EQ(u"Welcome Anna", menutext::PlayerLine(u"Welcome", u"Anna", -1));
  // Without a name the joining blank goes too, whichever the placement.
  EXPECT_EQ(u"Welcome", menutext::PlayerLine(u"Welcome", u"", 1));
  EXPECT_EQ(u"Welcome", menutext::PlayerLine(u"Welcome", u"", 0));
}

}  // namespace
