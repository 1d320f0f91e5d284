// The scripts of the demo game's play-through for the scripted player (a first start from a new player to the second level's map, a second start that resumes it to the game's end) and the states each passes through.
#ifndef TESTS_MAIN_PLAYTHROUGHSCRIPTS_H
#define TESTS_MAIN_PLAYTHROUGHSCRIPTS_H

#include <string>
#include <vector>

namespace playthrough {

// With `check`, settles the screen (its fades and arrivals done) and checks
// its texts: none covered by a picture, none out of the window or its
// dialog. Nothing without.
inline std::string Check(bool check) { return check ? "frames 40\nchecktexts\n" : ""; }

// Both searches of a level's map, each won and its result closed; with
// `check` the map, each search and each result checked.
inline std::string TwoSearches(int level, bool check = false) {
  const std::string l = std::to_string(level);
  std::string s;
  for (int i = 0; i < 2; ++i) {
    s += "wait map/" + l + "\n" + Check(check) +
         "click @map.next\n"
         "wait search/" + l + "\n"
         "waitfor @search.item\n" + Check(check) +
         "clickuntil search/" + l + "/result @search.item\n"
         "expect search/" + l + "/result:1\n" + Check(check) +
         "click @dialog.1\n";
  }
  return s;
}

// The case page that comes first (checked with `check`) before NEXT; NEXT
// then until the state starts with `until`.
inline std::string CasePages(const std::string& until, bool check) {
  return "waitfor @case.continue\n" + Check(check) + "click @case.continue\n" + "clickuntil " +
         until + " @case.continue\n";
}

// The play-through's first start: a new player, the game's intro, the first
// level with its match-the-flyer game, the second level's intro; the window
// is closed on the second level's map. The journal is looked at from the
// first map; with `check` every screen is checked on the way.
inline std::string FirstStart(bool check) {
  return "wait menu/entername\n" + Check(check) +
         "type Tester\n"
         "key return\n"
         "wait menu/playas\n" + Check(check) +
         "clickwhile menu/playas @playas.ok\n"
         "expect menu\n" + Check(check) +
         "click @menu.play\n" + CasePages("map/1", check) +
         "wait map/1\n"
         "click @hud.101\n"
         "wait journal/1\n"
         "waitfor @journal.close\n" + Check(check) +
         "click @journal.close\n" +
         TwoSearches(1, check) + CasePages("match/1", check) +
         "wait match/1/dialog\n" + Check(check) +
         "click @dialog.1\n"
         "waitfor @match.cage\n" + Check(check) +
         "clickuntil match/1/result @match.cage\n"
         "expect match/1/result:3\n" + Check(check) +
         "click @dialog.1\n" + CasePages("map/2", check) + Check(check) +
         "quit\n";
}

// The second start: the player is known, PLAY resumes on the second level's
// map; its searches, the unshred-the-flyer game and the game's final page,
// then the main menu, where the window is closed.
inline std::string SecondStart(bool check) {
  return "wait menu\n"
         "expect menu\n"
         "click @menu.play\n" +
         TwoSearches(2, check) + CasePages("unshred/2", check) +
         "wait unshred/2/dialog\n" + Check(check) +
         "click @dialog.1\n"
         "waitfor @unshred.strip\n" + Check(check) +
         "clickuntil unshred/2/result @unshred.strip\n"
         "expect unshred/2/result:5\n" + Check(check) +
         "click @dialog.1\n"
         "wait case/-1\n"
         "waitfor @case.continue\n" + Check(check) +
         "clickuntil menu @case.continue\n"
         "expect menu\n"
         "quit\n";
}

const std::vector<std::string> kFirstStates = {
    "menu/entername", "menu/playas", "menu",   "case/0",   "case/1", "map/1",
    "search/1",       "search/1/result:1",     "map/1",    "search/1", "search/1/result:1",
    "case/1",         "match/1", "match/1/result:3",       "case/2",   "map/2"};
const std::vector<std::string> kSecondStates = {
    "menu",     "map/2",   "search/2", "search/2/result:1", "map/2",
    "search/2", "search/2/result:1", "case/2", "unshred/2", "unshred/2/result:5",
    "case/-1",  "menu"};

}  // namespace playthrough

#endif  // TESTS_MAIN_PLAYTHROUGHSCRIPTS_H
