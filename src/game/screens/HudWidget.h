// The base of the heads-up number widgets (the donation box and the clocks): their place in "cfg/commonobjects.cfg", their glyph row, the change animation, the effect picture and the detach.
#ifndef GAME_SCREENS_HUDWIDGET_H
#define GAME_SCREENS_HUDWIDGET_H

#include <cstdint>
#include <memory>

#include "framework/cast/CastMember.h"
#include "framework/core/ConfigFile.h"
#include "framework/core/WString.h"
#include "game/screens/HudGlyphRow.h"
#include "game/state/GameCounters.h"

class CastMemberImage;
class CMDorsaScreen;

// A widget's section of "cfg/commonobjects.cfg": "Pos" (default 0,0) and
// "AnimationTime" (ms, default 1000), read at construction.
class HudWidgetConfigFile : public ConfigFile {
 public:
  // name: the configuration's name in the log.
  HudWidgetConfigFile(const char16_t* section, const char16_t* name);
  FrPoint pos;
  int animationTime = 1000;
};

// A number of the heads-up display, shown as glyphs of its sheet centred on
// the widget (they follow it, show and hide with it). A change runs over
// "AnimationTime" from the value shown before it to the kind's target
// value; a kind may add an effect picture to a change.
//
// Ownership: a member of the owner's script cast (priority 5), which
// deletes it; owns its layout and its effect animation; the glyphs and the
// effect picture belong to the cast. The owner screen is borrowed and
// outlives the widget. Main thread only.
class HudWidget : public CastMember {
 public:
  // What a kind shows and where it reads its place.
  struct Look {
    const char16_t* layoutSection;    // its section of "cfg/commonobjects.cfg"
    const char16_t* layoutName;       // the layout's name in the log
    const char16_t* glyphSheet;       // the image key of the glyphs
    WString (*text)(int value);       // the value as text
    HudGlyphRow::FrameOf frameOf;     // a character's glyph frame
    bool glyphsInGroup;               // the glyphs join the widget's group
    const char16_t* effectAnimation;  // the effect picture's animation file; null: none
  };

  ~HudWidget() override;

  void OnResume() override { rebase_ = true; }
  void Show() override;
  void Hide() override;
  using CastMember::Show;
  void OnMove(int x, int y, bool ended) override;

  // A change starts: the shown value runs over "AnimationTime" from the
  // target as it is now to the target as it goes on; nothing once detached.
  virtual void StartChangeAnimation();
  // The glyphs and the effect are removed and the layout is let go: the
  // widget shows nothing afterwards. A kind lets go of what it counts first.
  virtual void Detach();

  // The next frame takes its time as the reference without counting the gap.
  void SetRebase() { rebase_ = true; }
  int GetChangeRemaining() const { return changeRemaining_; }
  int GetChangeShown() const { return changeShown_; }
  const HudGlyphRow& GetGlyphs() const { return glyphs_; }
  // The effect picture of the last change; null when there is none.
  CastMemberImage* GetEffect() const { return effect_; }
  // Null once detached.
  HudWidgetConfigFile* GetLayout() const { return layout_.get(); }

 protected:
  // Joins the owner's script cast (none without an owner or a script) and
  // reads the layout; the kind then moves the widget to the layout's place.
  HudWidget(CMDorsaScreen* owner, const char16_t* name, const Look& look);

  // The value the glyphs show while no change runs, and the one a change runs to.
  virtual int TargetValue() const = 0;
  // The glyphs laid out anew for the value shown now; nothing once detached.
  void Redraw();
  // A rebase that was asked for takes t as the reference.
  void TakeRebase(uint32_t t);
  // Milliseconds from the reference to t on the frame clock (negative when
  // the clock went back).
  long long SinceLast(uint32_t t) const {
    return static_cast<long long>(t) - static_cast<long long>(lastTime_);
  }
  // One frame of a running change: the shown value moves toward the target
  // by the share of the remaining time that passed since the reference.
  void StepChange(uint32_t t);
  // The effect picture of key, centred on the widget, replaces the one before.
  void StartEffect(const char16_t* key);
  CMDorsaScreen* GetOwnerScreen() const { return owner_; }

  bool detached_ = false;
  bool rebase_ = false;
  uint32_t lastTime_ = 0;
  int changeRemaining_ = 0;
  int changeShown_ = 0;

 private:
  CMDorsaScreen* owner_;
  Look look_;
  std::unique_ptr<HudWidgetConfigFile> layout_;
  std::unique_ptr<ConfigFile> effectAnimation_;
  CastMemberImage* effect_ = nullptr;
  HudGlyphRow glyphs_;
};

// A widget that is a view of a counter of the game state: attached at
// construction (a null counter leaves it detached); Detach before the
// counter goes, or the counter's end clears the link. The destructor
// leaves the counter still attached.
class HudCounterWidget : public HudWidget, public GameCounterView {
 public:
  ~HudCounterWidget() override;

 protected:
  HudCounterWidget(CMDorsaScreen* owner, const char16_t* name, const Look& look,
                   GameCounter* counter);
};

#endif  // GAME_SCREENS_HUDWIDGET_H
