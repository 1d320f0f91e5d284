// A findable item of a search scene: its click in play, the events it sends, and its collection with the click-and-go-away animation and a sparkle.
#ifndef GAME_SEARCH_CSEARCHSCREENITEM_H
#define GAME_SEARCH_CSEARCHSCREENITEM_H

#include "framework/cast/StateNames.h"
#include "game/search/CSearchCastMemberBase.h"

// The item's own state; the states below 1000 are its animation script's.
enum SearchItemState {
  // The collection: the found sound, the click-and-go-away script, the
  // sparkle and the screen's pause after a collection. Once asked for,
  // nothing replaces it.
  ItemStateCollect = 1001,
};

inline constexpr statenames::Entry kSearchItemStateNames[] = {
    {ItemStateCollect, "Collect"},
};

// Besides the common keys its section gives "pet_id" (default "") and
// "clue" (number, default 1; not 0 makes it a clue of the list). An item made
// from an image-cache key runs the animation script its "animation" names
// (from state 0); an item over a picture of its own has none.
//
// A click counts only while the item is enabled and the screen plays
// (SearchStatePlay); one in the screen's pause after a collection or a hint
// is kept by the screen and counts when play resumes. A click that counts
// resets the screen's penalizer and sends "event:clue_%d_clicked", "event:%s_click_%d" and "event:%s_clicked";
// the pointer coming over it then sends "event:%s_pointed".
// An item without a script is then collected at once; one with a script
// waits until it is told "event:ready_for_collection" (or its script asks for
// ItemStateCollect). The collection plays "AU_ITEM_FOUND", moves the item into the
// cast holding the screen with the click-and-go-away script (whose end cues
// the screen, which removes the item), starts a "found_sparkle" sparkle and
// puts the screen into its collected state.
//
// Object name "Search.Item:{id:<section>}" until collected, then
// "Search.Item:<id>". Main thread only.
class CSearchScreenItem : public CSearchCastMemberBase {
 public:
  // The drawing priority of the found sparkle, for every item.
  static int foundSparklePriority;

  CSearchScreenItem(SearchScreenServices* screen, Image* image, int x, int y, int priority,
                    const WString& section, ConfigFile* cfg);
  CSearchScreenItem(SearchScreenServices* screen, const WString& key, int x, int y, int priority,
                    const WString& section, ConfigFile* cfg);
  ~CSearchScreenItem() override;

  // Refused while hidden, while input is off or overridden; a moving item
  // still takes it.
  bool PreventInput() override;
  // The base click's answer, always.
  bool Clicked(Receiver* receiver, int button) override;
  // The click's work in play (the penalizer, the events, the collection of
  // an item without a script).
  void TakeClick();
  // Enabled, shown and taking input: a click kept for it still counts.
  bool TakesClick();
  // The pointer coming over an enabled item in play sends
  // "event:%s_pointed" with its id, once each time it comes.
  bool MouseMove(int x, int y, bool entering) override;
  // ItemStateCollect collects; other states run the animation script.
  void DoState(int state) override;
  // Once its collection (ItemStateCollect) is asked for, nothing replaces it: an event
  // that asks another state of the item in the same frame (an action of its
  // events, a line of its script, a special item's rule) is refused, so the
  // item is always collected and the search can always be won.
  using CSearchCastMemberBase::ChangeState;
  void ChangeState(int state, int delayMs) override;
  // False while disabled, else the picture's hit test.
  bool OnPixel(int x, int y) override;
  // "event:ready_for_collection", "event:not_enable" and "event:enable" sent
  // by the item itself; everything else as the base.
  void OnBroadcast(CastMember* sender, const WString& text, const BroadcastArgs& args) override;
  virtual void Collect();

  const WString& GetShownName() const { return shownName_; }
  void SetShownName(const WString& name) { shownName_ = name; }
  const WString& GetPetId() const { return petId_; }
  bool IsEnabled() const { return enabled_; }
  void SetEnabled(bool on) { enabled_ = on; }
  int GetClueFlag() const { return clue_; }
  bool IsClue() const { return clue_ != 0; }
  bool IsHinted() const { return hinted_; }
  void SetHinted(bool on) { hinted_ = on; }

  // The click-and-go-away script, "cfg/animations/" + the "searchscreen"
  // define of "game.cfg" (with its fallbacks) + "/ClickAndGoAway.cfg": read on
  // first use and kept; a missing file is an empty script, whose items are
  // never removed. ForgetClickAndGoAway deletes it (the next use reads it
  // again); only while no item runs it.
  static ConfigFile* ClickAndGoAway();
  static void ForgetClickAndGoAway();

 private:
  void Construct(const WString& section, ConfigFile* cfg, bool fromCache);

  WString shownName_;
  WString petId_;
  bool enabled_ = true;
  int clue_ = 1;
  bool hinted_ = false;
};

#endif  // GAME_SEARCH_CSEARCHSCREENITEM_H
