// What the result dialog and the screens that show it agree on: the kinds of result and the states its buttons ask for.
#ifndef GAME_SCREENS_RESULTOUTCOMES_H
#define GAME_SCREENS_RESULTOUTCOMES_H

// The kinds of result, each of its screen.
enum EndMatchKind {
  kResultSearchWon = 1,
  kResultSearchLost = 2,  // with OK and Cancel
  kResultMatchWon = 3,
  kResultMatchLost = 4,
  kResultUnshredWon = 5,
  kResultUnshredLost = 6,  // with Next
};

// The states a result's buttons ask of the screen that showed it
// (EndMatchDialog's outcome table). The search and mini-game screens live
// above this layer; their own state enums take these numbers
// (SearchStateWinOk is ResultStateSearchWinOk, and so on).
enum ResultButtonState {
  ResultStateSearchLossOk = 11,
  ResultStateSearchWinOk = 12,
  ResultStateSearchLossCancel = 15,
  ResultStateMatchWonOk = 9,
  ResultStateMatchLostOk = 10,
  ResultStateUnshredLostOk = 9,
  ResultStateUnshredWonOk = 10,
  ResultStateUnshredLostNext = 11,
};

#endif  // GAME_SCREENS_RESULTOUTCOMES_H
