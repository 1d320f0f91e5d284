// What the scene objects of a search ask of the screen they belong to: its casts, its state, its drawing order and its broadcasts.
#ifndef GAME_SEARCH_SEARCHSCREENSERVICES_H
#define GAME_SEARCH_SEARCHSCREENSERVICES_H

#include "framework/core/Format.h"
#include "framework/core/WString.h"

class Cast;
class CastMember;
class CSearchCastMemberBase;
class CueListener;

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
  // The screen's state (searchevents::kScreenPlayState is play), and a
  // request for another state after 1 ms.
  virtual int GetScreenState() = 0;
  virtual void ChangeScreenState(int state) = 0;
  // Items removed from the scene so far.
  virtual int GetRemovedCount() = 0;
  // A hit on an item ends a run of wrong clicks.
  virtual void ResetPenalizer() = 0;
  // Told cue 13 when a collected item's last animation ends; null: none.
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
