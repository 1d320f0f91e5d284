// The scene-specific item classes that an item's "special" names: items that react to other items' clicks, count their own clicks, fly along a path or mirror themselves on request.
#ifndef GAME_SEARCH_SPECIALITEMS_H
#define GAME_SEARCH_SPECIALITEMS_H

#include <cstdint>

#include "framework/cast/StateNames.h"
#include "game/search/CSearchScreenItem.h"

// Every class takes the arguments of CSearchScreenItem unchanged (so it reads
// its animation script, events and drawing-order requests like any item) and
// adds a reaction to the texts of its scene in OnBroadcast. "Own" texts below
// are those whose sender is the item itself. Unless a class says it swallows
// a text, the text then goes on to CSearchScreenItem::OnBroadcast. The ids in
// the texts are fixed; the scene data gives its items those ids. Ownership
// as CSearchScreenItem. Main thread only.

// Registers every class under its name with the search scenes' special
// item makers (searchspecials), so that an item whose "special" names one
// is made as that class. Once at start-up, before any search screen is
// built; calling it again changes nothing. Main thread only.
void RegisterSpecialItems();

// Makes the item of the class named exactly special over the image-cache
// picture key; null when special names none of the classes (nothing made).
// The cast of the screen owns what is made.
CSearchScreenItem* NewSpecialItem(const WString& special, SearchScreenServices* screen,
                                  const WString& key, int x, int y, int priority,
                                  const WString& section, ConfigFile* cfg);

// A pig that only runs its script: it adds nothing to the base item.
class CFrenchRestaurant_PigPeekaboo : public CSearchScreenItem {
 public:
  using CSearchScreenItem::CSearchScreenItem;
  void OnBroadcast(CastMember* sender, const WString& text, const BroadcastArgs& args) override;
};

// A cat behind a red curtain ("item_121") and a blue one ("item_117"). The
// first click on either curtain opens it (its "...1stShowing" state); every
// later curtain click disables the cat and plays that colour's "...2ndClick"
// state, remembering its "...IsLast" state. The cat's own first click
// ("item_124") plays the remembered state, its second collects it.
class CMagicShop_BlinkingCat : public CSearchScreenItem {
 public:
  using CSearchScreenItem::CSearchScreenItem;
  void OnBroadcast(CastMember* sender, const WString& text, const BroadcastArgs& args) override;
  bool CurtainsClosed() const { return curtainsClosed_; }
  int GetLastState() const { return lastState_; }

 private:
  void CurtainClicked(const char16_t* first, const char16_t* second, const char16_t* last);

  bool curtainsClosed_ = true;
  int lastState_ = 0;
};

// A dove that its own "event:StartFlying" sends swinging left and right
// around x 379 (445 px either side, once about every 5 s), easing toward its
// moving target and bobbing around its starting y; its own click
// ("item_125") stops the flight where it is and collects it. The flight's
// arithmetic rounds to single precision where the motion was tuned with it.
class CMagicShop_FlyingDove : public CSearchScreenItem {
 public:
  CMagicShop_FlyingDove(SearchScreenServices* screen, const WString& key, int x, int y,
                        int priority, const WString& section, ConfigFile* cfg);
  void Animate(uint32_t now) override;
  void OnBroadcast(CastMember* sender, const WString& text, const BroadcastArgs& args) override;
  bool IsFlying() const { return flying_; }

 private:
  int baseY_;
  bool flying_ = false;
  uint32_t flightStart_ = 0;
};

// A falcon ("item_079") that takes three clicks: the first two play
// FalconStateEarlyClick, the third and later collect it.
enum FalconState {
  FalconStateEarlyClick = 200,
};

inline constexpr statenames::Entry kFalconStateNames[] = {
    {FalconStateEarlyClick, "EarlyClick"},
};

class CMagicShop_Falcon : public CSearchScreenItem {
 public:
  using CSearchScreenItem::CSearchScreenItem;
  void OnBroadcast(CastMember* sender, const WString& text, const BroadcastArgs& args) override;
};

// A poodle that follows the falcon: "event:FalconGone" plays
// PoodleStateFalconGone the first time and PoodleStateFalconGoneAgain
// after; the falcon's removal plays PoodleStateFalconRemoved;
// "item_078"'s click plays PoodleStateItem078Clicked. Whoever sends them.
enum PoodleState {
  PoodleStateItem078Clicked = 1,
  PoodleStateFalconGone = 100,
  PoodleStateFalconGoneAgain = 200,
  PoodleStateFalconRemoved = 300,
};

inline constexpr statenames::Entry kPoodleStateNames[] = {
    {PoodleStateItem078Clicked, "Item078Clicked"},
    {PoodleStateFalconGone, "FalconGone"},
    {PoodleStateFalconGoneAgain, "FalconGoneAgain"},
    {PoodleStateFalconRemoved, "FalconRemoved"},
};

class CMagicShop_Poodle : public CSearchScreenItem {
 public:
  using CSearchScreenItem::CSearchScreenItem;
  void OnBroadcast(CastMember* sender, const WString& text, const BroadcastArgs& args) override;
  int GetFalconGoneCount() const { return falconGone_; }

 private:
  int falconGone_ = 0;
};

// A mutt ("item_007") whose states follow its own click count: its clicks
// play MuttStateFirstClick, MuttStateSecondClick, then MuttStateLaterClick;
// its own "event:mutt_poofed" plays MuttStatePoofAfterOneClick after
// exactly one click, else MuttStatePoofed.
enum MuttState {
  MuttStatePoofAfterOneClick = 20,
  MuttStateFirstClick = 30,
  MuttStateSecondClick = 40,
  MuttStatePoofed = 300,
  MuttStateLaterClick = 400,
};

inline constexpr statenames::Entry kMuttStateNames[] = {
    {MuttStatePoofAfterOneClick, "PoofAfterOneClick"},
    {MuttStateFirstClick, "FirstClick"},
    {MuttStateSecondClick, "SecondClick"},
    {MuttStatePoofed, "Poofed"},
    {MuttStateLaterClick, "LaterClick"},
};

class CMagicShop_Mutt : public CSearchScreenItem {
 public:
  using CSearchScreenItem::CSearchScreenItem;
  void OnBroadcast(CastMember* sender, const WString& text, const BroadcastArgs& args) override;
};

// An item that mirrors itself horizontally on every trigger text, whoever
// sends it; the Ollie and Daisy classes share the skateboard's text.
class CMirroringItem : public CSearchScreenItem {
 public:
  CMirroringItem(SearchScreenServices* screen, const WString& key, int x, int y, int priority,
                 const WString& section, ConfigFile* cfg, const char16_t* trigger);
  void OnBroadcast(CastMember* sender, const WString& text, const BroadcastArgs& args) override;
  bool IsMirrored() const { return mirrored_; }

 private:
  const char16_t* trigger_;
  bool mirrored_ = false;
};

// A scarab that "event:flip_scarab" turns round.
class COffsiteStorage_ScarabBehavior : public CMirroringItem {
 public:
  COffsiteStorage_ScarabBehavior(SearchScreenServices* screen, const WString& key, int x, int y,
                                 int priority, const WString& section, ConfigFile* cfg);
};

// A rocket with its fire that take no input at all; their click texts
// ("event:rocket_clicked", "event:fire_clicked") are swallowed, so nothing
// bound to them runs.
class COldForestDay_RocketAndFireBehavior : public CSearchScreenItem {
 public:
  COldForestDay_RocketAndFireBehavior(SearchScreenServices* screen, const WString& key, int x,
                                      int y, int priority, const WString& section, ConfigFile* cfg);
  void OnBroadcast(CastMember* sender, const WString& text, const BroadcastArgs& args) override;
};

// Skateboarders that "event:flip_skateboard" turns round.
class CWaterTreatment_OllieBehavior : public CMirroringItem {
 public:
  CWaterTreatment_OllieBehavior(SearchScreenServices* screen, const WString& key, int x, int y,
                                int priority, const WString& section, ConfigFile* cfg);
};

class CWaterTreatmentNight_DaisyBehavior : public CMirroringItem {
 public:
  CWaterTreatmentNight_DaisyBehavior(SearchScreenServices* screen, const WString& key, int x, int y,
                                     int priority, const WString& section, ConfigFile* cfg);
};

namespace dovepath {

// One step of the dove's flight: from x at elapsed ms since the flight
// began (and the base y), the new x and y. A step whose eased x rounds to x
// leaves y alone (moved false).
struct Step {
  int x;
  int y;
  bool moved;
};
Step Next(int x, int baseY, uint32_t elapsed, int currentY);

}  // namespace dovepath

#endif  // GAME_SEARCH_SPECIALITEMS_H
