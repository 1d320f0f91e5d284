// The base of every game screen: an 800 x 600 sub-scene with its own cast that the game script builds, activates, deactivates and tears down.
#ifndef GAME_SCREENS_CMDORSASCREEN_H
#define GAME_SCREENS_CMDORSASCREEN_H

#include "framework/cast/CastMemberAnimationManager.h"
#include "framework/cast/Listeners.h"

class Cast;
class GameScreenServices;

// A member of a screen (or of the heads-up display) leaves for good: out
// of its group owner's group first when one is given, then its cast deletes
// it at the end of the frame, or it is deleted at once when it is in no
// cast. Nothing for null. Main thread only.
void ReleaseMember(CastMember* member, CastMember* groupOwner);
// The same for a member the caller keeps a pointer to, which is cleared.
template <typename T>
void ReleaseMember(T*& member) {
  T* gone = member;
  member = nullptr;
  ReleaseMember(gone, nullptr);
}

// The state every screen starts in: the script asks for it when it switches
// to the screen (each screen's own states name it too, as their first).
enum GameScreenState {
  ScreenStateEntry = 1,
};

// A screen is created once (in the script's cast, then taken out until
// activated), builds its members in CreateObjects, is activated and
// deactivated any number of times (SetActive: in the script's cast and
// animated only while active) and is torn down by DestroyObjects and
// RemoveAllCastMembers, then released through the script's cast
// (Cast::Release).
//
// Ownership: the screen's own cast owns its members; the script's cast owns
// the screen while it is in it, the script otherwise. The owner is borrowed
// and outlives the screen. Screens take no part in member groups: the group
// operations act on the screen alone or not at all. Main thread only.
class CMDorsaScreen : public CastMemberAnimationManager, public ButtonListener {
 public:
  explicit CMDorsaScreen(GameScreenServices* owner);
  ~CMDorsaScreen() override;

  // A screen never groups its members: they are released by the screen's
  // own teardown (DestroyObjects, RemoveAllCastMembers) in their casts'
  // time, while the script releases the screen itself (Cast::Release), so a
  // group would reach members already gone (or delete them a second time).
  void AddToGroup(CastMember* /*member*/) override {}
  void RemoveFromGroup(CastMember* /*member*/) override {}
  void GroupSafeDelete() override { CastMember::GroupSafeDelete(); }
  void GroupHide() override {}
  void GroupShow(bool on) override { Show(on); }

  // Every member of the screen's own cast leaves it, last first, to be
  // deleted at the end of the cast's animation cycle.
  virtual void RemoveAllCastMembers();
  // The cast of the screen's own manager; null without one.
  virtual Cast* GetScreenCast();
  // The members that left the screen's own cast are deleted now rather than
  // at the end of its next animation cycle, which a screen that is not
  // active does not run (what they hold, their pictures' locks with it, is
  // let go). Never from a call of one of those members.
  void DeleteRemovedMembers();
  // The screen's members are built here and torn down here (nothing in the base).
  virtual void CreateObjects() {}
  virtual void DestroyObjects() {}
  virtual bool IsActive() { return active_; }
  // A changed flag is stored and handed to OnActivate; the same flag does nothing.
  virtual void SetActive(bool active);
  // true: the manager runs every frame and the screen joins the owner's
  // cast; false: the manager stops and the screen leaves every cast.
  // Screens override it for their heads-up members and call it first.
  virtual void OnActivate(bool active);

  GameScreenServices* GetScript() const { return owner_; }

 private:
  GameScreenServices* owner_;
  bool active_ = false;
};

#endif  // GAME_SCREENS_CMDORSASCREEN_H
