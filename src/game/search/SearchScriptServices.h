// What a search screen in play asks of the game script beyond the screens' common services: the heads-up buttons, the screen music, the found pets in the heads-up display and the way back to the menu.
#ifndef GAME_SEARCH_SEARCHSCRIPTSERVICES_H
#define GAME_SEARCH_SEARCHSCRIPTSERVICES_H

#include "framework/core/WString.h"

class ButtonListener;

// The heads-up buttons a search screen drives (the left panel's ids).
enum SearchHudButton {
  kHudJournalButton = 101,
  kHudHintButton = 102,
  kHudMapButton = 103,
};

// The game script implements this next to GameScreenServices; the search
// screen finds it on its owner and does without it (nothing happens) when
// the owner has none. Every operation has the default of a script without a
// heads-up display. Main thread only.
class SearchScriptServices {
 public:
  virtual ~SearchScriptServices() = default;
  // True when the heads-up display has the button.
  virtual bool HasHudButton(int /*id*/) { return false; }
  virtual void EnableHudButton(int /*id*/, bool /*on*/) {}
  // The hint and map buttons report to the listener (borrowed; it must
  // call again with null before it goes); null: to the script again.
  virtual void RouteHudButtons(ButtonListener* /*listener*/) {}
  // A screen music key of the music configuration ("location:number");
  // nothing without one.
  virtual void PlayScreenMusic(const WString& /*key*/) {}
  virtual void StopScreenMusic() {}
  // A pet found in the running search, shown in the left panel at once.
  virtual void AddFoundPet(const WString& /*id*/) {}
  // A heads-up button the screen passes on (the map button).
  virtual void HudButtonClicked(int /*id*/, int /*value*/) {}
  // The script's own state (GameScriptState), after delayMs
  // (AppStateGameToMenu: back to the menu).
  virtual void ChangeScriptState(int /*state*/, int /*delayMs*/) {}
};

#endif  // GAME_SEARCH_SEARCHSCRIPTSERVICES_H
