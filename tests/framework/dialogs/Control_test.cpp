// Tests of the control base: the factory's type words, the common keys, handing them to the item, moving, images, and a refused item.
#include "framework/dialogs/Control.h"

#include <filesystem>
#include <iterator>
#include <typeinfo>

#include "DialogTestEnv.h"
#include "framework/core/ConfigFile.h"
#include "framework/media/Sound.h"
#include "support/AudioReset.h"
#include "support/PngWriter.h"
#include "support/TestEnv.h"

namespace {

// A configuration held in memory: no file is read or written.
std::unique_ptr<ConfigFile> Sections() {
  auto cfg =
      std::make_unique<ConfigFile>(u"no-such-controls.cfg", ConfigFile::Options().Plain().Quiet());
  // Flushes are turned off before the sections reach a test, so the many Write calls that follow
  // change only the object in memory and never create the named file.
  cfg->AllowFlushes(false);
  return cfg;
}

// The base with its image helper open to the tests.
class PlainControl : public Control {
 public:
  // The base constructor needs a type. The tests read the label type back as the default, so
  // changing it here breaks the check in the ControlKeys test.
  PlainControl() : Control(kControlLabel) {}
  using Control::NewImage;
};

// Adds nothing to DialogTest. It gives the tests that need a cast, a clock and images a suite name
// of their own, while the factory and key tests run as plain TESTs without that setup.
class ControlTest : public DialogTest {};

}  // namespace

TEST(ControlFactory, TheTwelveWordsMakeTheirKindsAndEverythingElseNone) {
  struct Case {
    const char16_t* word;
    int type;
  };
  // The last five rows expect 0. They show that the match is exact and case-sensitive: "Button"
  // and "buttons" both fail although "button" is a word, and the empty word makes nothing either.
  const Case cases[] = {
      {u"animation", kControlAnimation}, {u"background", kControlBackground},
      {u"button", kControlButton},       {u"checkbox", kControlCheckBox},
      {u"input", kControlInput},         {u"label", kControlLabel},
      {u"radio", kControlRadio},         {u"radioset", kControlRadioSet},
      {u"slider", kControlSlider},       {u"textbox", kControlTextBox},
      {u"line", kControlLine},           {u"listbox", kControlListBox},
      {u"0", 0},                         {u"NoDefault", 0},
      {u"Button", 0},                    {u"buttons", 0},
      {u"", 0},
  };
  auto cfg = Sections();
  for (const Case& c : cases) {
    SCOPED_TRACE(wstr::ToUtf8(c.word));
    EXPECT_EQ(c.type, Control::TypeFromWord(c.word));
    // Section "c" is written over in each pass, so the factory sees only the word of the current
    // row.
    cfg->Write(u"c", u"type", WString(c.word));
    // Each word makes its kind; every other word nothing.
    std::unique_ptr<Control> made(Control::CreateControlFromConfig(cfg.get(), u"c"));
    if (c.type == 0) {
      EXPECT_EQ(nullptr, made);
    } else {
      // An assertion, not an expectation, because the next line reads through the pointer.
      ASSERT_NE(nullptr, made);
      EXPECT_EQ(c.type, made->type);
    }
  }
  // A section that does not exist and a null configuration both end in a null control, so a caller
  // has to test the result before using it.
  EXPECT_EQ(nullptr, Control::CreateControlFromConfig(cfg.get(), u"missing"));
  EXPECT_EQ(nullptr, Control::CreateControlFromConfig(nullptr, u"c"));
}

TEST(ControlFactory, EachKindsRowMakesItsKindAndCarriesItsPlacement) {
  // Which kinds the two dialog layouts place: the menu dialog stacks
  // buttons, check boxes, inputs, labels, radio buttons and radio sets; the
  // button area counts the same without inputs and labels.
  struct Traits {
    int type;
    bool menuPlaced;
    bool buttonArea;
  };
  const Traits expected[] = {
      {kControlAnimation, false, false}, {kControlBackground, false, false},
      {kControlButton, true, true},      {kControlCheckBox, true, true},
      {kControlInput, true, false},      {kControlLabel, true, false},
      {kControlRadio, true, true},       {kControlRadioSet, true, true},
      {kControlSlider, false, false},    {kControlTextBox, false, false},
      {kControlLine, false, false},      {kControlListBox, false, false},
  };
  // Ties the table to the number of kinds: when a kind is added, this stops the test until the
  // table has a row for it.
  ASSERT_EQ(static_cast<std::size_t>(kControlTypeCount), std::size(expected));
  auto cfg = Sections();
  for (const Traits& t : expected) {
    const ControlKind* kind = Control::KindOf(t.type);
    ASSERT_NE(nullptr, kind) << "type " << t.type;
    const std::string word = wstr::ToUtf8(kind->word);
    SCOPED_TRACE(word);
    EXPECT_EQ(t.type, kind->type);
    EXPECT_EQ(t.type, Control::TypeFromWord(kind->word));
    EXPECT_EQ(t.menuPlaced, kind->menuPlaced);
    EXPECT_EQ(t.buttonArea, kind->buttonArea);
    // The row's maker and the factory reading its word make the same class.
    std::unique_ptr<Control> direct = kind->make();
    cfg->Write(u"c", u"type", WString(kind->word));
    std::unique_ptr<Control> read = Control::CreateControlFromConfig(cfg.get(), u"c");
    ASSERT_NE(nullptr, direct);
    ASSERT_NE(nullptr, read);
    EXPECT_EQ(t.type, direct->type);
    // typeid on the dereferenced pointers names the class of the object itself, so two makers that
    // set the same type number but build different classes would still be told apart.
    EXPECT_EQ(typeid(*direct).name(), typeid(*read).name());
  }
  // Kinds are numbered from 1 to kControlTypeCount. The two lookups probe just outside that range,
  // and both must give null rather than a neighbouring row.
  EXPECT_EQ(nullptr, Control::KindOf(0));
  EXPECT_EQ(nullptr, Control::KindOf(kControlTypeCount + 1));
}

TEST(ControlKeys, LoadReadsTheCommonKeysAndASecondLoadKeepsOnlyThePlacement) {
  auto cfg = Sections();
  PlainControl control;
  // These are the values before any Load. The first section below then changes the position and
  // the visibility, so a key that was not read would show up as its default.
  EXPECT_EQ(-1, control.position.x);
  EXPECT_EQ(-1, control.position.y);
  EXPECT_EQ(1, control.visible);
  EXPECT_TRUE(control.enabled);
  EXPECT_EQ(kControlLabel, control.type);

  cfg->Write(u"first", u"pos", u"12,34");
  // The fractions tell truncation from the other roundings: 7.9 must become 7, not 8, and the
  // pin's -2.5 must become -2, where rounding down would give -3.
  cfg->Write(u"first", u"id", u"7.9");
  cfg->Write(u"first", u"pin", u"-2.5");
  cfg->Write(u"first", u"nomargins", u"1");
  cfg->Write(u"first", u"visible", u"0");
  cfg->Write(u"first", u"tooltip", u"cfg/tips/ok.cfg");
  cfg->Write(u"first", u"MouseClickSound", u"click");
  cfg->Write(u"first", u"MouseOverSound", u"over");
  cfg->Write(u"first", u"MouseDownSound", u"down");
  cfg->Write(u"first", u"MouseUpSound", u"up");
  EXPECT_TRUE(control.Load(cfg.get(), u"first"));
  EXPECT_EQ(12, control.position.x);
  EXPECT_EQ(34, control.position.y);
  EXPECT_EQ(7, control.id) << "truncated toward zero";
  EXPECT_EQ(-2, control.pin);
  EXPECT_TRUE(control.noMargins);
  EXPECT_EQ(0, control.visible);
  EXPECT_EQ(u"cfg/tips/ok.cfg", control.tooltip);
  EXPECT_EQ(u"click", control.mouseClickSound);
  EXPECT_EQ(u"over", control.mouseOverSound);
  EXPECT_EQ(u"down", control.mouseDownSound);
  EXPECT_EQ(u"up", control.mouseUpSound);

  // Only "nomargins" = 1 sets the flag; a section without the placement
  // keys keeps them, while the texts go back to empty.
  cfg->Write(u"second", u"nomargins", u"2");
  EXPECT_TRUE(control.Load(cfg.get(), u"second"));
  // The first load had set the flag, so a false here shows that each load writes it anew instead
  // of keeping it as it keeps position, id, pin and visibility.
  EXPECT_FALSE(control.noMargins);
  EXPECT_EQ(12, control.position.x);
  EXPECT_EQ(7, control.id);
  EXPECT_EQ(-2, control.pin);
  EXPECT_EQ(0, control.visible);
  EXPECT_EQ(u"", control.tooltip);
  EXPECT_EQ(u"", control.mouseClickSound);
  EXPECT_EQ(u"", control.mouseUpSound);
}

TEST_F(ControlTest, SetItemHandsTheSettingsToTheItemAndMoveMovesIt) {
  Sound::Group sounds;
  // The group stores bare pointers, so this vector has to keep the four sounds alive until the
  // last one has been played.
  std::vector<std::unique_ptr<Sound>> held;
  for (const char16_t* name : {u"c-click", u"c-over", u"c-down", u"c-up"}) {
    held.emplace_back(new Sound(u"no-such-sound.ogg", true));
    sounds[name] = held.back().get();
  }
  Sound::RegisterSounds(sounds);
  auto* dialog = new CastMemberDialog(cast, 3, nullptr, nullptr);
  DialogItem* item = dialog->AddButton(Strip(4, 1, 30, 20, {Color(1, 1, 1)}), 5, 5, 9, 0);
  ASSERT_NE(nullptr, item);
  PlainControl control;
  // The settings from here on differ from what a new control holds, so each check after SetItem
  // can pass only if the value was really handed over.
  control.pin = 0x11;
  control.noMargins = true;
  control.visible = 0;
  control.enabled = false;
  control.tooltip = u"no-such-tip.cfg";
  control.mouseClickSound = u"c-click";
  control.mouseOverSound = u"c-over";
  control.mouseDownSound = u"c-down";
  control.mouseUpSound = u"c-up";
  control.SetItem(item);
  EXPECT_EQ(item, control.GetItem());
  EXPECT_EQ(0x11, item->GetPin());
  EXPECT_FALSE(item->GetVisible());
  // The sense is turned round on the way: the control's enabled = false arrives at the item as
  // inactive = true.
  EXPECT_TRUE(item->GetInactive());
  ASSERT_NE(nullptr, item->GetTooltipCfg());
  EXPECT_EQ(u"no-such-tip.cfg", item->GetTooltipCfg()->GetFileName());
  // Each mouse sound name reached the item: playing it leaves a start record.
  item->PlayMouseClickSound();
  // CheckSoundRecords answers false once the name has a start record and true while it has none,
  // so EXPECT_FALSE means that the sound was started.
  EXPECT_FALSE(Sound::CheckSoundRecords(u"c-click"));
  item->PlayMouseDownSound();
  EXPECT_FALSE(Sound::CheckSoundRecords(u"c-down"));
  item->PlayMouseUpSound();
  EXPECT_FALSE(Sound::CheckSoundRecords(u"c-up"));
  // The rollover right after those sounds is silent; the next one plays.
  clock.Advance(20);
  item->SetInactive(false);
  item->SwapImages(true, false);
  EXPECT_TRUE(Sound::CheckSoundRecords(u"c-over"));
  // The highlight has to go off first: SwapImages acts on a change only, so a second call with
  // true would not count as a new rollover.
  item->SwapImages(false, false);
  item->SwapImages(true, false);
  EXPECT_FALSE(Sound::CheckSoundRecords(u"c-over"));
  // Visible and enabled controls leave the item so.
  PlainControl shown;
  // The item is still hidden by the first control, so the visible check sees a real change. It is
  // already active again from the rollover steps above.
  shown.SetItem(item);
  EXPECT_TRUE(item->GetVisible());
  EXPECT_FALSE(item->GetInactive());

  control.Move(40, 50);
  EXPECT_EQ(40, item->GetX());
  EXPECT_EQ(50, item->GetY());
  EXPECT_TRUE(dialog->IsBackgroundDirty());
  ResetAudioTables();
}

TEST_F(ControlTest, ARefusedItemLeavesNothingToSetAndNoSize) {
  PlainControl control;
  control.visible = 0;
  // With a null item the control's own settings have nowhere to go. SetItem, the two size getters
  // and Move must all cope with that, and the sizes read 0.
  control.SetItem(nullptr);
  EXPECT_EQ(nullptr, control.GetItem());
  EXPECT_EQ(0, control.GetW());
  EXPECT_EQ(0, control.GetH());
  control.Move(10, 10);
  // The base makes no item.
  auto* dialog = new CastMemberDialog(cast, 3, nullptr, nullptr);
  control.AddTo(dialog);
  EXPECT_EQ(nullptr, control.GetItem());
  EXPECT_TRUE(dialog->GetItems().empty());
}

TEST_F(ControlTest, NewImageReplacesTheOldImageOnlyWithOneThatLoaded) {
  const std::filesystem::path png = TestHome() / "control-picture.png";
  // Four bytes for each of the 8 x 6 pixels, 192 in all, each byte being 200.
  std::vector<uint8_t> rgba(8 * 6 * 4, 200);
  ASSERT_TRUE(testpng::Write(png.string(), 8, 6, rgba, true));
  auto cfg = Sections();
  cfg->Write(u"c", u"good", wstr::FromUtf8(png.string()));
  cfg->Write(u"c", u"bad", u"no-such-picture.png");
  PlainControl control;
  std::unique_ptr<Image> old = Release(Solid(3, 3, Color(1, 2, 3)));
  // Kept for comparing addresses only. After the successful load the test no longer holds this
  // image, so the pointer must not be read through.
  const Image* kept = old.get();
  // NewImage takes ownership of the old image and hands back the one to use. A missing key and, in
  // the next call, a file that cannot be loaded both return the old image itself, not a copy.
  old = control.NewImage(cfg.get(), std::move(old), u"c", u"missing", false, 1, 1);
  EXPECT_EQ(kept, old.get());
  old = control.NewImage(cfg.get(), std::move(old), u"c", u"bad", false, 1, 1);
  EXPECT_EQ(kept, old.get());
  std::unique_ptr<Image> fresh =
      control.NewImage(cfg.get(), std::move(old), u"c", u"good", false, 1, 1);
  ASSERT_NE(nullptr, fresh);
  EXPECT_NE(kept, fresh.get());
  EXPECT_EQ(8, fresh->GetW());
  // With no old image to fall back on, a missing key gives null.
  EXPECT_EQ(nullptr, control.NewImage(cfg.get(), nullptr, u"c", u"missing", false, 1, 1));
  std::filesystem::remove(png);
}
