// The heads-up widgets' base: layout, glyphs, change animation, effect picture and detach.
#include "game/screens/HudWidget.h"

#include "framework/cast/CastMemberImage.h"
#include "game/screens/CMDorsaScreen.h"
#include "game/screens/GameScreenServices.h"

namespace {

// Gives null when there is no owner or the owner has no script. The constructor calls this to
// build its base class, before owner_ is set, so the owner comes in as an argument.
Cast* ScriptCast(CMDorsaScreen* owner) {
  GameScreenServices* script = owner != nullptr ? owner->GetScript() : nullptr;
  return script != nullptr ? script->GetCast() : nullptr;
}

}  // namespace

HudWidgetConfigFile::HudWidgetConfigFile(const char16_t* section, const char16_t* name)
    : ConfigFile(u"cfg/commonobjects.cfg") {
  SetName(name);
  pos = ValueAsPoint(section, u"Pos", FrPoint(0, 0));
  animationTime = Value(section, u"AnimationTime", 1000).ToInt();
}

// --- the widget ---------------------------------------------------------------------------

HudWidget::HudWidget(CMDorsaScreen* owner, const char16_t* name, const Look& look)
    : CastMember(ScriptCast(owner), 0, 0, 5), owner_(owner), look_(look) {
  SetName(name);
  layout_ = std::make_unique<HudWidgetConfigFile>(look.layoutSection, look.layoutName);
  if (look.effectAnimation != nullptr)
    effectAnimation_ = std::make_unique<ConfigFile>(look.effectAnimation);
}

HudWidget::~HudWidget() = default;

void HudWidget::Show() {
  CastMember::Show();
  _visible = true;
  Redraw();
}

void HudWidget::Hide() {
  CastMember::Hide();
  Redraw();
}

// Glyphs are placed from the widget's own x and y at layout time, so each move has to lay them out
// again.
void HudWidget::OnMove(int, int, bool) { Redraw(); }

void HudWidget::StartChangeAnimation() {
  if (detached_) return;
  // With nothing remaining, Redraw shows TargetValue() instead of the half-run value of an earlier
  // change. The new change then starts from that same value, so the display does not jump when it
  // begins.
  changeRemaining_ = 0;
  Redraw();
  changeRemaining_ = layout_->animationTime;
  changeShown_ = TargetValue();
}

// Setting detached_ is what keeps Redraw and StartChangeAnimation from working on after layout_ is
// gone; StartChangeAnimation would otherwise read animationTime through a null pointer.
void HudWidget::Detach() {
  glyphs_.Clear(this);
  hud::RemoveForGood(this, effect_);
  effect_ = nullptr;
  detached_ = true;
  effectAnimation_.reset();
  layout_.reset();
}

void HudWidget::Redraw() {
  if (detached_) return;
  // While time remains the moving value is shown. At 0 the target is read live, so a Redraw after
  // the change needs no stored value.
  const int shown = changeRemaining_ >= 1 ? changeShown_ : TargetValue();
  glyphs_.Layout(GetCast(), look_.glyphSheet, look_.text(shown), look_.frameOf, GetX(), GetY(),
                 IsVisible(), look_.glyphsInGroup ? this : nullptr);
}

void HudWidget::TakeRebase(uint32_t t) {
  if (!rebase_) return;
  rebase_ = false;
  lastTime_ = t;
}

// Call this only while changeRemaining_ is above 0, which ChangeStep requires, and after
// TakeRebase, so that a gap is not counted. It leaves lastTime_ alone: the caller has to advance
// it, or the same time is counted again on the next frame.
void HudWidget::StepChange(uint32_t t) {
  // With 1000 ms remaining and 16 ms passed, left is 984 and the value moves by 16/1000 of its
  // distance. With 30 remaining and 50 passed, left is -20 and becomes 0, which ends the change.
  const long long left = changeRemaining_ - SinceLast(t);
  const int c = left < 0 ? 0 : static_cast<int>(left);
  changeShown_ = hud::ChangeStep(changeShown_, TargetValue(), changeRemaining_, c);
  changeRemaining_ = c;
}

void HudWidget::StartEffect(const char16_t* key) {
  // The old picture goes before effect_ is overwritten; otherwise it would stay in the cast with
  // no pointer left for Detach to remove it by.
  hud::RemoveForGood(this, effect_);
  effect_ = hud::StartEffect(GetCast(), key, effectAnimation_.get(), GetX(), GetY());
}

// --- a view of a counter --------------------------------------------------------------------

HudCounterWidget::HudCounterWidget(CMDorsaScreen* owner, const char16_t* name, const Look& look,
                                   GameCounter* counter)
    : HudWidget(owner, name, look) {
  JoinCounter(counter);
}

HudCounterWidget::~HudCounterWidget() { LeaveCounter(); }
