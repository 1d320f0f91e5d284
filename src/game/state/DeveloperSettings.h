// The game's developer settings of "game.cfg" that switch whole parts of its flow.
#ifndef GAME_STATE_DEVELOPERSETTINGS_H
#define GAME_STATE_DEVELOPERSETTINGS_H

class ConfigFileGame;

namespace developer {

// The values of "quib_hack" with a meaning of their own: 0 the story, 666
// the search diagnostics, 777 match the flyer at once, 888 unshred the flyer
// at once. Any other number starts the debug search runner's hacked order
// when a game is entered, and every value but 0 sends the heads-up map
// button to the runner.
enum QuibHack {
  kQuibNone = 0,
  kQuibDiagnostics = 666,
  kQuibMatchTheFlyer = 777,
  kQuibUnshredTheFlyer = 888,
};

// "quib_hack" of section "game" (default 0), any whole number (saturated at
// the int limits). A value that is no number is read as 0, with an error
// line (once for each such text in a row). Null settings: 0. Main thread.
int QuibHack(ConfigFileGame* settings);

}  // namespace developer

#endif  // GAME_STATE_DEVELOPERSETTINGS_H
