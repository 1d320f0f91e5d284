// The scene-specific item classes and the factory that picks one by its "special" name. Built without fused multiply-add or fast-math: the dove's path depends on where it rounds.
#include "game/search/SpecialItems.h"

#include <cmath>

#include "game/search/SearchItemFactory.h"

namespace {

// Makes the scene items that a "special" name picks, and gives each its reactions to broadcast
// texts. One table pairs each name with an instantiation of Make, and both the registration and
// the direct factory read it. A made item is then driven through OnBroadcast, which compares the
// text, and for an item's own events the sender too, changes state or a flag, and in most cases
// hands the text on to the base item. The dove also moves in Animate, from the flag and start time
// that its OnBroadcast sets.
template <typename T>
CSearchScreenItem* Make(SearchScreenServices* screen, const WString& key, int x, int y,
                        int priority, const WString& section, ConfigFile* cfg) {
  return new T(screen, key, x, y, priority, section, cfg);
}

using Factory = CSearchScreenItem* (*)(SearchScreenServices*, const WString&, int, int, int,
                                       const WString&, ConfigFile*);

struct Named {
  const char16_t* name;
  // A plain function pointer, so a listed class needs a constructor with exactly these seven
  // arguments. CMirroringItem takes a trigger as well and can only be listed through its
  // subclasses.
  Factory make;
};

// A new class needs a row here and nothing else in this table's two readers. The name must match
// the scene data's "special" letter for letter.
const Named kClasses[] = {
    {u"CFrenchRestaurant_PigPeekaboo", &Make<CFrenchRestaurant_PigPeekaboo>},
    {u"CMagicShop_BlinkingCat", &Make<CMagicShop_BlinkingCat>},
    {u"CMagicShop_FlyingDove", &Make<CMagicShop_FlyingDove>},
    {u"CMagicShop_Falcon", &Make<CMagicShop_Falcon>},
    {u"CMagicShop_Poodle", &Make<CMagicShop_Poodle>},
    {u"CMagicShop_Mutt", &Make<CMagicShop_Mutt>},
    {u"COffsiteStorage_ScarabBehavior", &Make<COffsiteStorage_ScarabBehavior>},
    {u"COldForestDay_RocketAndFireBehavior", &Make<COldForestDay_RocketAndFireBehavior>},
    {u"CWaterTreatment_OllieBehavior", &Make<CWaterTreatment_OllieBehavior>},
    {u"CWaterTreatmentNight_DaisyBehavior", &Make<CWaterTreatmentNight_DaisyBehavior>},
};

}  // namespace

void RegisterSpecialItems() {
  for (const Named& named : kClasses) searchspecials::Register(named.name, named.make);
}

CSearchScreenItem* NewSpecialItem(const WString& special, SearchScreenServices* screen,
                                  const WString& key, int x, int y, int priority,
                                  const WString& section, ConfigFile* cfg) {
  for (const Named& named : kClasses) {
    if (special == named.name) return named.make(screen, key, x, y, priority, section, cfg);
  }
  return nullptr;
}

// --- the pig ------------------------------------------------------------------------------

void CFrenchRestaurant_PigPeekaboo::OnBroadcast(CastMember* sender, const WString& text,
                                                const BroadcastArgs& args) {
  CSearchScreenItem::OnBroadcast(sender, text, args);
}

// --- the cat behind the curtains ----------------------------------------------------------

void CMagicShop_BlinkingCat::CurtainClicked(const char16_t* first, const char16_t* second,
                                            const char16_t* last) {
  // Both curtains share this one flag. Red then blue, for example: the red click plays
  // StateRedCurtain1stShowing, and the blue one already counts as a later click and plays
  // StateBlueCurtain2ndClick.
  if (curtainsClosed_) {
    curtainsClosed_ = false;
    ChangeState(StateByName(first));
    return;
  }
  SetEnabled(false);
  ChangeState(StateByName(second));
  // Overwritten by each later curtain click, so the curtain clicked last decides what the cat's
  // own first click plays.
  lastState_ = StateByName(last);
}

void CMagicShop_BlinkingCat::OnBroadcast(CastMember* sender, const WString& text,
                                         const BroadcastArgs& args) {
  // The curtains are other items, so their texts are taken from any sender; the cat's own click
  // texts below must come from the cat itself.
  if (text == u"event:item_121_clicked") {
    CurtainClicked(u"StateRedCurtain1stShowing", u"StateRedCurtain2ndClick",
                   u"StateRedCurtainIsLast");
  } else if (text == u"event:item_117_clicked") {
    CurtainClicked(u"StateBlueCurtain1stShowing", u"StateBlueCurtain2ndClick",
                   u"StateBlueCurtainIsLast");
  } else if (sender == this && text == u"event:item_124_click_1") {
    ChangeState(lastState_);
  } else if (sender == this && text == u"event:item_124_click_2") {
    ChangeState(ItemStateCollect);
  }
  CSearchScreenItem::OnBroadcast(sender, text, args);
}

// --- the flying dove ----------------------------------------------------------------------

namespace dovepath {

// Works out a target x on a sine around 379 and moves x three quarters of the way to it. At
// elapsed 0 the target is 379, so from x 400 the result is 379 + 21 * 0.25 + 0.5 = 384.75, cut to
// 384.
Step Next(int x, int baseY, uint32_t elapsed, int currentY) {
  // t grows by 6.28 in 10 s. The sine of 1.25 * t therefore swings about once in 8 s, and the
  // casts to float are part of the path: dropping one can shift a pixel.
  const float t =
      static_cast<float>(static_cast<double>(elapsed) / 10000.0 * static_cast<double>(6.28f));
  const float a = static_cast<float>(std::sin(static_cast<double>(static_cast<float>(1.25 * t))));
  const float tx = static_cast<float>(static_cast<double>(a) * 445.0 + 400.0 - 21.0);
  const float toward = static_cast<float>(static_cast<double>(x) - tx);
  const int nx =
      static_cast<int>(static_cast<double>(tx) + static_cast<double>(toward) * 0.25 + 0.5);
  // Near the turning points x can stand still; the bobbing then pauses too, because the current y
  // is returned unchanged.
  if (nx == x) return {x, currentY, false};
  const float b = static_cast<float>(
      std::sin(static_cast<double>(static_cast<float>(static_cast<double>(0.123f) * t))));
  const float c = static_cast<float>(std::sin(static_cast<double>(static_cast<float>(4.0 * t))));
  // Two sines of up to 16 px each: a quick one of about 2.5 s and a slow one of about 81 s.
  // Together they keep y within 32 px of baseY.
  const int ny = static_cast<int>((static_cast<double>(c) + b) * -16.0 + baseY);
  return {nx, ny, true};
}

}  // namespace dovepath

CMagicShop_FlyingDove::CMagicShop_FlyingDove(SearchScreenServices* screen, const WString& key,
                                             int x, int y, int priority, const WString& section,
                                             ConfigFile* cfg)
    : CSearchScreenItem(screen, key, x, y, priority, section, cfg), baseY_(y) {}

void CMagicShop_FlyingDove::Animate(uint32_t now) {
  // Runs before the flying_ test, so the picture's own animation goes on while the dove is not in
  // flight.
  CastMemberImage::Animate(now);
  if (!flying_) return;
  const int x = GetX();
  // The unsigned difference stays right when the millisecond counter wraps, provided now and
  // flightStart_ come from the same clock. Passing the fixed baseY_ keeps the bobbing from
  // drifting.
  const dovepath::Step step = dovepath::Next(x, baseY_, now - flightStart_, GetY());
  if (!step.moved) return;
  Move(step.x, step.y, true);
  // 1 for a step to the left, 0 for one to the right. Steps that do not move have returned above,
  // so the dove keeps its last direction.
  SetFrame(GetFrame(), step.x < x ? 1 : 0);
}

void CMagicShop_FlyingDove::OnBroadcast(CastMember* sender, const WString& text,
                                        const BroadcastArgs& args) {
  // Both of the dove's own texts return early and never reach the base item. A second start during
  // a flight resets the time, and the target goes back to 379.
  if (sender == this && text == u"event:StartFlying") {
    flying_ = true;
    flightStart_ = GetCurTime();
    return;
  }
  if (sender == this && text == u"event:item_125_clicked") {
    // Cleared so that the next Animate no longer moves the dove while it is being collected.
    flying_ = false;
    ChangeState(ItemStateCollect);
    return;
  }
  CSearchScreenItem::OnBroadcast(sender, text, args);
}

// --- the falcon, the poodle and the mutt --------------------------------------------------

void CMagicShop_Falcon::OnBroadcast(CastMember* sender, const WString& text,
                                    const BroadcastArgs& args) {
  if (sender == this && text == u"event:item_079_clicked") {
    // Relies on the count already including the click being reported: 1 and 2 are early, 3
    // collects.
    if (GetClickCount() >= 3) {
      ChangeState(ItemStateCollect);
    } else {
      ChangeState(FalconStateEarlyClick);
    }
  }
  CSearchScreenItem::OnBroadcast(sender, text, args);
}

void CMagicShop_Poodle::OnBroadcast(CastMember* sender, const WString& text,
                                    const BroadcastArgs& args) {
  if (text == u"event:FalconGone") {
    // Counts for the item's whole life; nothing here resets it, so the first-time state plays once
    // per poodle.
    ++falconGone_;
    ChangeState(falconGone_ == 1 ? PoodleStateFalconGone : PoodleStateFalconGoneAgain);
  } else if (text == u"event:item_079_removed") {
    ChangeState(PoodleStateFalconRemoved);
  } else if (text == u"event:item_078_clicked") {
    ChangeState(PoodleStateItem078Clicked);
  }
  CSearchScreenItem::OnBroadcast(sender, text, args);
}

void CMagicShop_Mutt::OnBroadcast(CastMember* sender, const WString& text,
                                  const BroadcastArgs& args) {
  if (sender == this && text == u"event:item_007_clicked") {
    const int clicks = GetClickCount();
    // Any count other than 1 or 2 takes the last branch.
    ChangeState(clicks == 1   ? MuttStateFirstClick
                : clicks == 2 ? MuttStateSecondClick
                              : MuttStateLaterClick);
  } else if (sender == this && text == u"event:mutt_poofed") {
    // The count is read when the poof arrives, so a second click made before it already selects
    // MuttStatePoofed.
    ChangeState(GetClickCount() == 1 ? MuttStatePoofAfterOneClick : MuttStatePoofed);
  }
  CSearchScreenItem::OnBroadcast(sender, text, args);
}

// --- the mirroring items ------------------------------------------------------------------

CMirroringItem::CMirroringItem(SearchScreenServices* screen, const WString& key, int x, int y,
                               int priority, const WString& section, ConfigFile* cfg,
                               const char16_t* trigger)
    : CSearchScreenItem(screen, key, x, y, priority, section, cfg), trigger_(trigger) {}

void CMirroringItem::OnBroadcast(CastMember* sender, const WString& text,
                                 const BroadcastArgs& args) {
  if (text == trigger_) {
    // The flag holds the wanted orientation, and MirrorHorizontal is given that rather than a
    // request to toggle: the first trigger passes true, the second false.
    mirrored_ = !mirrored_;
    MirrorHorizontal(mirrored_);
  }
  CSearchScreenItem::OnBroadcast(sender, text, args);
}

// The base keeps only the pointer to the trigger, so it must outlive the item; a string literal
// does.
COffsiteStorage_ScarabBehavior::COffsiteStorage_ScarabBehavior(SearchScreenServices* screen,
                                                               const WString& key, int x, int y,
                                                               int priority, const WString& section,
                                                               ConfigFile* cfg)
    : CMirroringItem(screen, key, x, y, priority, section, cfg, u"event:flip_scarab") {}

CWaterTreatment_OllieBehavior::CWaterTreatment_OllieBehavior(SearchScreenServices* screen,
                                                             const WString& key, int x, int y,
                                                             int priority, const WString& section,
                                                             ConfigFile* cfg)
    : CMirroringItem(screen, key, x, y, priority, section, cfg, u"event:flip_skateboard") {}

CWaterTreatmentNight_DaisyBehavior::CWaterTreatmentNight_DaisyBehavior(SearchScreenServices* screen,
                                                                       const WString& key, int x,
                                                                       int y, int priority,
                                                                       const WString& section,
                                                                       ConfigFile* cfg)
    : CMirroringItem(screen, key, x, y, priority, section, cfg, u"event:flip_skateboard") {}

// --- the rocket and its fire --------------------------------------------------------------

COldForestDay_RocketAndFireBehavior::COldForestDay_RocketAndFireBehavior(
    SearchScreenServices* screen, const WString& key, int x, int y, int priority,
    const WString& section, ConfigFile* cfg)
    : CSearchScreenItem(screen, key, x, y, priority, section, cfg) {
  // Comes after the base constructor has run, so it has the last word over any input setting made
  // there.
  EnableInput(false);
}

void COldForestDay_RocketAndFireBehavior::OnBroadcast(CastMember* sender, const WString& text,
                                                      const BroadcastArgs& args) {
  // Swallowed whoever sends them; other texts still reach the base item.
  if (text == u"event:rocket_clicked" || text == u"event:fire_clicked") return;
  CSearchScreenItem::OnBroadcast(sender, text, args);
}
