// The values of the game's developer setting "quib_hack", which switch whole parts of its flow.
#ifndef GAME_STATE_DEVELOPERSETTINGS_H
#define GAME_STATE_DEVELOPERSETTINGS_H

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

// The setting is read by GameSettings::QuibHack.

}  // namespace developer

#endif  // GAME_STATE_DEVELOPERSETTINGS_H
