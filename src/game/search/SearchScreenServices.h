// What the scene objects of a search ask of the screen they belong to: its casts, its state, its drawing order and its broadcasts.
#ifndef GAME_SEARCH_SEARCHSCREENSERVICES_H
#define GAME_SEARCH_SEARCHSCREENSERVICES_H

#include "framework/cast/StateNames.h"
#include "framework/core/Format.h"
#include "framework/core/WString.h"
#include "game/screens/ResultOutcomes.h"

class Cast;
class CastMember;
class CSearchCastMemberBase;
class CueListener;

// The states of the search screen (CSearchScreen), declared here so that
// its scene objects can name the state they read or ask for. An entry runs
// Entry, WaitScenery, PlayStarts, then Play. The result dialog
// (EndMatchDialog) asks for the states of its buttons. Lost to LossCancel
// (9 to 15; 14 does nothing) are the finished search, where only the result
// dialogs move on.
enum SearchScreenState {
  // Before the first entry (and what GetScreenState reads while play is
  // asked for but has not begun).
  SearchStateNone = 0,
  // The entry: the heads-up objects, the screen music, then the wait.
  SearchStateEntry = 1,
  // Play: clicks on the items and the heads-up buttons count.
  SearchStatePlay = 6,
  // The pause after a collection, and the one after a hint, back to play.
  SearchStateCollected = 7,
  SearchStateHint = 8,
  // The clock ran out (the loss dialog) or the last clue was found (the
  // win dialog).
  SearchStateLost = 9,
  SearchStateWon = 10,
  // The loss dialog's OK: the level starts again, in replay, from the map.
  SearchStateLossOk = ResultStateSearchLossOk,
  // The win dialog's OK, and 500 ms later the story goes on.
  SearchStateWinOk = ResultStateSearchWinOk,
  SearchStateWinLeave = 13,
  // The loss dialog's Cancel: back to the menu.
  SearchStateLossCancel = ResultStateSearchLossCancel,
  // Waiting for the scenery pictures; play starts once they have arrived.
  SearchStateWaitScenery = 16,
  SearchStatePlayStarts = 17,
};

inline constexpr statenames::Entry kSearchScreenStateNames[] = {
    {SearchStateNone, "None"},
    {SearchStateEntry, "Entry"},
    {SearchStatePlay, "Play"},
    {SearchStateCollected, "Collected"},
    {SearchStateHint, "Hint"},
    {SearchStateLost, "Lost"},
    {SearchStateWon, "Won"},
    {SearchStateLossOk, "LossOk"},
    {SearchStateWinOk, "WinOk"},
    {SearchStateWinLeave, "WinLeave"},
    {SearchStateLossCancel, "LossCancel"},
    {SearchStateWaitScenery, "WaitScenery"},
    {SearchStatePlayStarts, "PlayStarts"},
};

// The search screen implements this; its scene objects (items, animations,
// props) hold it without owning it and must not outlive it. Main thread only.
class SearchScreenServices {
 public:
  virtual ~SearchScreenServices() = default;

  // The screen's own cast, which holds and owns the scene objects; null
  // while it has none.
  virtual Cast* GetScreenCast() = 0;
  // The cast that holds the screen itself: a collected item moves there for
  // its last animation. Null while the screen is in no cast.
  virtual Cast* GetScreenHostCast() = 0;
  // The screen's state (SearchScreenState), and a request for another state
  // after 1 ms.
  virtual int GetScreenState() = 0;
  virtual void ChangeScreenState(int state) = 0;
  // Items removed from the scene so far.
  virtual int GetRemovedCount() = 0;
  // A hit on an item ends a run of wrong clicks.
  virtual void ResetPenalizer() = 0;
  // A click on the item in the pause after a collection or a hint: true
  // when the screen keeps it and hands it back to the item
  // (CSearchScreenItem::TakeClick) once play resumes; false (and nothing
  // kept) in any other state. Here: false.
  virtual bool KeepClickForPlay(CSearchCastMemberBase* /*item*/) { return false; }
  // Told kCueAnimationDone when a collected item's last animation ends;
  // null: none.
  virtual CueListener* GetScreenCueListener() = 0;

  // The drawing order: the priority an object id has now, and requests to
  // draw a member just above or just below the object of an id, applied
  // (and dropped) by ApplyZOrder.
  virtual void RegisterPriority(const WString& id, int priority) = 0;
  virtual void AddAboveRelation(CSearchCastMemberBase* member, const WString& id) = 0;
  virtual void AddBelowRelation(CSearchCastMemberBase* member, const WString& id) = 0;
  virtual void ApplyZOrder() = 0;

  // Sends the text to every member of the screen's own cast, the sender
  // included (nothing without a cast).
  virtual void Broadcast(CastMember* sender, const WString& text);
  // The same with the text made from a format and its arguments.
  template <typename A0, typename... A>
  void Broadcast(CastMember* sender, const WString& format, const A0& a0, const A&... a) {
    Broadcast(sender, Format(format, a0, a...));
  }

  // The scene object that an id names, for the "show" command; null when
  // none does. Here: the first of the screen's own cast with that id.
  virtual CSearchCastMemberBase* FindSceneObject(const WString& id);
};

#endif  // GAME_SEARCH_SEARCHSCREENSERVICES_H
