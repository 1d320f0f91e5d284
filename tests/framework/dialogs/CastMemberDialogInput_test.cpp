// Tests of dialog input and reports: the report order of each way to close, Enter and Esc, typing, Tab and the clipboard, clicks outside and the blink, the auto-close timer, hover, tooltips, the caret and drags.
#include <functional>

#include "DialogTestDialogs.h"
#include "framework/core/ConfigFile.h"
#include "framework/core/Format.h"
#include "framework/media/Sound.h"
#include "support/AudioReset.h"
#include "platform/Clipboard.h"

namespace {

// Fixture for dialog input. Tests drive the dialog through mouse, key and frame helpers, then
// compare the shared log, where "own" lines come from the dialog's own handlers and "ext" lines
// from its external listener.
class InputTest : public ReportTest {
 protected:
  // A dialog shown with OK and Cancel, past the press guard of its attach.
  OwnDialog* Shown(OwnDialog* d, int buttons = 1, int autoClose = 0) {
    d->Show(buttons, autoClose);
    EXPECT_TRUE(d->IsAttached());
    Frames(400);
    return d;
  }
  // Returns whether the key was taken. Key and character are passed apart because a dialog may go
  // by either: Ctrl+C arrives as SDLK_c with character 3.
  bool Key(SDLKey key, unsigned short unicode, int mod = KMOD_NONE) {
    return manager->KeyDown(key, static_cast<SDLMod>(mod), unicode);
  }
  // The first time (ms from now, in steps of 10) a log line starting with
  // what appears, or -1 within limit.
  int FirstTimeOf(const std::string& what, uint32_t limit) {
    // Advances the clock as it searches, so a result of -1 also means that limit ms have gone by.
    // The whole log is searched each time: clear an older matching line first, or the answer is 10
    // at once.
    for (uint32_t t = 10; t <= limit; t += 10) {
      Frame(10);
      for (const std::string& line : log) {
        // rfind with position 0 can match only at the start of the line, which makes it a prefix
        // test.
        if (line.rfind(what, 0) == 0) return static_cast<int>(t);
      }
    }
    return -1;
  }
};

// An in-process clipboard that can refuse to be taken.
class FakeClipboard : public platform::Clipboard {
 public:
  // A refusal leaves the earlier text in place, so a test can tell a failed copy from one that
  // stored something.
  bool SetText(const std::string& utf8) override {
    if (!works) return false;
    text = utf8;
    return true;
  }
  bool GetText(std::string* utf8) override {
    *utf8 = text;
    // An empty clipboard counts as having nothing to give.
    return !text.empty();
  }
  std::string text;
  bool works = true;
};

}  // namespace

// --- the report order of each way to close ------------------------------------------------

TEST_F(InputTest, OkReportsTheItemsWithTrimmedTextThenDetachesThenTellsBothOfTheClick) {
  // The log fixes the order of an accepted close: item values, detach, then the click, with the
  // dialog told before the external listener at each step.
  OwnDialog* d = Make();
  DialogItem* music = d->AddCheckBox(u"Music", 10, 10, 5, false, 8, false, nullptr);
  DialogItem* name = AddInput(d, 40, 6, 20, false);
  ASSERT_NE(nullptr, music);
  ASSERT_NE(nullptr, name);
  name->SetText(u"  abc ");
  Shown(d);
  ClickItem(music);
  EXPECT_TRUE(music->GetState()) << "a press toggles a check box at once";
  EXPECT_TRUE(log.empty()) << "nothing is reported before OK";
  ClickItem(d->GetOKButton());
  EXPECT_EQ((Log{"own set 7,5,0,on", "ext set 7,5,0,on", "own text 7,6,0,abc",
                 "ext text 7,6,0,abc", "own detached 7", "ext detached 7", "own clicked 7,1,0",
                 "ext clicked 7,1,0"}),
            log);
  // Accepting turns the current state into the saved one, which a later Cancel would go back to.
  EXPECT_TRUE(music->GetSavedState());
  EXPECT_EQ(nullptr, cast->GetModalDialog());
  // Without a fade-out it stays drawn in its cast, input off, until its owner removes it.
  EXPECT_EQ(cast, d->GetCast());
  EXPECT_TRUE(d->IsVisible());
  EXPECT_FALSE(d->AllowInput());
  // The external listener is forgotten with the detach.
  log.clear();
  // No SetListener call comes before this second Show, so only "own" lines may appear in the log.
  d->Show(1, 0);
  Frames(400);
  ClickItem(d->GetCancelButton());
  EXPECT_EQ((Log{"own detached 7", "own clicked 7,2,0"}), log);
}

// The box starts ticked and the click unticks it. Cancel must bring the tick back without any
// "set" line, since for the listeners nothing has changed.
TEST_F(InputTest, CancelRestoresTheSavedStatesAndReportsNoItem) {
  OwnDialog* d = Make();
  DialogItem* music = d->AddCheckBox(u"Music", 10, 10, 5, true, 8, false, nullptr);
  Shown(d);
  ClickItem(music);
  ASSERT_FALSE(music->GetState());
  ClickItem(d->GetCancelButton());
  EXPECT_EQ((Log{"own detached 7", "ext detached 7", "own clicked 7,2,0", "ext clicked 7,2,0"}),
            log);
  EXPECT_TRUE(music->GetState());
}

// A refusal by validation still reports the click, here with mouse button 3, while an accepted
// click on OK is reported with 0. The image dialog's accept button differs: refused, it reports
// nothing.
TEST_F(InputTest, ARefusedCloseReportsTheClickWithTheMouseButtonAndTheDialogStays) {
  OwnDialog* d = Make();
  d->allowClose = false;
  DialogItem* music = d->AddCheckBox(u"Music", 10, 10, 5, false, 8, false, nullptr);
  Shown(d);
  DialogItem* okButton = d->GetOKButton();
  ClickItem(okButton, 3);
  EXPECT_EQ((Log{"own clicked 7,1,3", "ext clicked 7,1,3"}), log);
  EXPECT_EQ(std::vector<int>{1}, d->validated);
  EXPECT_TRUE(d->IsAttached());
  EXPECT_TRUE(d->AllowInput());
  EXPECT_FALSE(okButton->GetState()) << "the button shows its normal look again";
  EXPECT_FALSE(music->GetSavedState());
}

// A fade-out turns the order round: the click is reported at once and the detach only when the
// fade is over. Code that waits for "detached" must expect it after "clicked" here.
TEST_F(InputTest, WithAFadeOutDetachedComesWhenTheFadeHasEnded) {
  OwnDialog* d = Make();
  d->SetFadeOutTime(300);
  Shown(d);
  ClickItem(d->GetOKButton());
  EXPECT_EQ((Log{"own clicked 7,1,0", "ext clicked 7,1,0"}), log);
  EXPECT_EQ(d, cast->GetModalDialog()) << "the slot holds it while it fades";
  const int detachedAt = FirstTimeOf("own detached", 1000);
  // The fade takes 300 ms; the window of 30 ms either side leaves room for the 10 ms steps in
  // which time advances.
  EXPECT_GE(detachedAt, 270);
  EXPECT_LE(detachedAt, 330);
  EXPECT_EQ((Log{"own clicked 7,1,0", "ext clicked 7,1,0", "own detached 7", "ext detached 7"}),
            log);
  EXPECT_EQ(nullptr, cast->GetModalDialog());
  EXPECT_EQ(nullptr, d->GetCast()) << "it left its cast at the end of the fade";
  EXPECT_FALSE(d->IsShown());
  // Shown again, it fades out again by the time it was given.
  log.clear();
  // The detach dropped the external listener, so it is set again before the dialog is reused.
  d->SetListener(&external);
  Shown(d);
  EXPECT_EQ(300, d->GetFadeOutTime());
  ClickItem(d->GetCancelButton());
  EXPECT_GE(FirstTimeOf("own detached", 1000), 270);
  // Out of every cast now: its owner releases it.
  d->Release();
}

// The last number of a "clicked" line differs by receiver when a key is used: the dialog itself
// gets 0 and the external listener 1.
TEST_F(InputTest, EnterActsOnTheEnterItemAndEscOnTheEscItem) {
  OwnDialog* d = Make();
  Image* strip = Strip(3, 1, 40, 20, {Color(1, 2, 3)});
  DialogItem* apply = d->AddCustomButton(strip, 10, 10, 9, 3, 0);
  d->SetEnterKeyItem(apply);
  Shown(d, 0);
  // Exit code 0: reported with 0 to the dialog and 1 outside, not taken, stays.
  EXPECT_FALSE(Key(SDLK_RETURN, 13));
  EXPECT_FALSE(Key(SDLK_ESCAPE, 27)) << "no Esc item";
  EXPECT_EQ((Log{"own clicked 7,9,0", "ext clicked 7,9,1"}), log);
  EXPECT_TRUE(d->IsAttached());
  // A custom button as the Esc item closes the dialog.
  log.clear();
  // The same button now serves both keys. With Enter its exit code 0 kept the dialog open; as the
  // Esc item it closes it, and no item values are reported.
  d->SetEscKeyItem(apply);
  EXPECT_TRUE(Key(SDLK_ESCAPE, 27));
  EXPECT_EQ((Log{"own detached 7", "ext detached 7", "own clicked 7,9,0", "ext clicked 7,9,1"}),
            log);

  // Keypad Enter on an OK button gathers the values and closes.
  log.clear();
  OwnDialog* e = Make(8);
  DialogItem* name = AddInput(e, 10, 6, 10, false);
  name->SetText(u"Ann");
  Shown(e);
  e->SetEnterKeyItem(e->GetOKButton());
  // Pressing the OK button by key gathers the input's text just as a click does, so "Ann" is
  // reported before the detach.
  EXPECT_TRUE(Key(SDLK_KP_ENTER, 13));
  EXPECT_EQ((Log{"own text 8,6,0,Ann", "ext text 8,6,0,Ann", "own detached 8", "ext detached 8",
                 "own clicked 8,1,0", "ext clicked 8,1,1"}),
            log);
  // A rotated dialog takes neither.
  log.clear();
  OwnDialog* f = Make(9);
  Shown(f);
  f->SetEnterKeyItem(f->GetOKButton());
  // The OK button is still the Enter item, so the rotation alone is what makes the key go untaken.
  f->SetRotation(10.0f);
  EXPECT_FALSE(Key(SDLK_RETURN, 13));
  EXPECT_TRUE(log.empty());
}

// While a dialog is still growing or is turned, Enter and Esc do nothing;
// at full size and upright the same key closes it.
TEST_F(InputTest, EnterAndEscWaitForTheDialogAtFullSizeAndUpright) {
  // Each case changes one thing only, scale or rotation, so a failure shows which of the two
  // conditions was missed.
  struct Case {
    const char* what;
    float scale, rotation;
  } const cases[] = {{"growing", 0.5f, 0.0f}, {"turned", 1.0f, 10.0f}};
  int id = 20;
  for (const Case& c : cases) {
    for (SDLKey key : {SDLK_RETURN, SDLK_ESCAPE}) {
      SCOPED_TRACE(std::string(c.what) + (key == SDLK_RETURN ? ", Enter" : ", Esc"));
      const unsigned short ch = key == SDLK_RETURN ? 13 : 27;
      // A new id for each round ties the "own detached" line checked at the end to this round's
      // dialog.
      OwnDialog* d = Make(++id);
      Shown(d);
      d->SetEnterKeyItem(d->GetOKButton());
      d->SetEscKeyItem(d->GetCancelButton());
      log.clear();
      d->SetScale(c.scale, 0.0f);
      d->SetRotation(c.rotation);
      EXPECT_FALSE(Key(key, ch));
      EXPECT_TRUE(log.empty());
      EXPECT_TRUE(d->IsAttached());
      // With both values back to normal the same key must work, which shows that it was held back
      // and not lost for good.
      d->SetRotation(0.0f);
      d->SetScale(1.0f, 1.0f);
      EXPECT_TRUE(Key(key, ch));
      // front() on an empty vector is undefined, so an empty log is compared as "nothing" and
      // fails with a readable message.
      EXPECT_EQ("own detached " + std::to_string(id), log.empty() ? "nothing" : log.front());
      Frames(400);
    }
  }
}

// --- typing ---------------------------------------------------------------------------------

TEST_F(InputTest, TypingAppendsPrintableCharactersUpToTheLimitWithTheTypingSound) {
  // The sound is a local object and the table is given its address, so the tables have to be reset
  // before the test returns.
  Sound click(u"no-such-typeclick.ogg", true);
  Sound::RegisterSounds({{u"AU_TYPECLICK", &click}});
  OwnDialog* d = Make();
  DialogItem* free = AddInput(d, 10, 6, 5, false);
  Shown(d);
  // "taken" is the result of KeyDown and "sound" whether the typing sound started. They differ: a
  // character past the limit is taken but silent.
  struct Case {
    const char* name;
    SDLKey key;
    int mod;
    unsigned short unicode;
    const char16_t* text;
    bool taken;
    bool sound;
  };
  // The rows build on each other, so their order matters. The limit is 5: "a !bc" fills it, and
  // the "d" that follows changes nothing.
  const Case cases[] = {
      {"a letter", SDLK_a, KMOD_NONE, 'a', u"a", true, true},
      {"a key beyond 7 bits (DEL)", SDLK_e, KMOD_NONE, 0xE9, u"a", true, false},
      {"a control code", SDLK_a, KMOD_LCTRL, 1, u"a", true, false},
      {"Tab with one input", SDLK_TAB, KMOD_NONE, 9, u"a", true, false},
      {"space", SDLK_SPACE, KMOD_NONE, ' ', u"a ", true, true},
      {"punctuation", SDLK_1, KMOD_LSHIFT, '!', u"a !", true, true},
      {"keypad 7 with Num Lock", SDLK_KP7, KMOD_NUM, '7', u"a !7", true, true},
      {"Backspace", SDLK_BACKSPACE, KMOD_NONE, 8, u"a !", true, false},
      {"b", SDLK_b, KMOD_NONE, 'b', u"a !b", true, true},
      {"c reaches the limit", SDLK_c, KMOD_NONE, 'c', u"a !bc", true, true},
      {"past the limit", SDLK_d, KMOD_NONE, 'd', u"a !bc", true, false},
      {"Delete is no typing", SDLK_DELETE, KMOD_NONE, 127, u"a !bc", false, false},
      {"an arrow", SDLK_LEFT, KMOD_NONE, 0, u"a !bc", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clock.Advance(20);  // past the sound's double-start guard
    EXPECT_EQ(c.taken, Key(c.key, c.unicode, c.mod));
    EXPECT_EQ(WString(c.text), free->GetText());
    // CheckSoundRecords gives false when the sound has just been started, hence the negation.
    EXPECT_EQ(c.sound, !Sound::CheckSoundRecords(u"AU_TYPECLICK"));
  }

  // An alphanumeric-only, upper-case-only input.
  d->DetachDialog();
  // A second dialog with a limit of 8 and an input that accepts letters and digits only.
  OwnDialog* e = Make(8);
  DialogItem* code = AddInput(e, 10, 6, 8, true);
  code->SetUppercaseOnly(true);
  Shown(e, 0);
  // Most keypad rows pass 0 as the character, so the digit has to come from the key itself, and
  // only with Num Lock on. A character of the wrong kind is not taken, unlike one past the limit.
  const Case strict[] = {
      {"Backspace on nothing", SDLK_BACKSPACE, KMOD_NONE, 8, u"", true, false},
      {"q upper-cased", SDLK_q, KMOD_NONE, 'q', u"Q", true, true},
      {"! refused", SDLK_1, KMOD_LSHIFT, '!', u"Q", false, false},
      {"keypad 3 with Num Lock", SDLK_KP3, KMOD_NUM, 0, u"Q3", true, true},
      {"keypad 3 without it", SDLK_KP3, KMOD_NONE, 0, u"Q3", false, false},
      // The ends of each range.
      {"a, the first letter, upper-cased", SDLK_a, KMOD_NONE, 'a', u"Q3A", true, true},
      {"z, the last letter, upper-cased", SDLK_z, KMOD_NONE, 'z', u"Q3AZ", true, true},
      {"keypad 0 with Num Lock", SDLK_KP0, KMOD_NUM, 0, u"Q3AZ0", true, true},
      {"keypad 9 with Num Lock", SDLK_KP9, KMOD_NUM, 0, u"Q3AZ09", true, true},
      {"keypad 9 without it", SDLK_KP9, KMOD_NONE, 0, u"Q3AZ09", false, false},
  };
  for (const Case& c : strict) {
    SCOPED_TRACE(c.name);
    clock.Advance(20);
    EXPECT_EQ(c.taken, Key(c.key, c.unicode, c.mod));
    EXPECT_EQ(WString(c.text), code->GetText());
    EXPECT_EQ(c.sound, !Sound::CheckSoundRecords(u"AU_TYPECLICK"));
  }
  // Drops the table's pointer to the local sound while that object still exists.
  ResetAudioTables();
}

// Focus starts on the first input added and follows the order of adding. Copy and paste act on
// whichever input has the focus, so each Tab below decides what the next key works on.
TEST_F(InputTest, TabMovesBetweenInputsAndCopyAndPasteUseTheClipboard) {
  FakeClipboard board;
  platform::SetClipboard(&board);
  OwnDialog* d = Make();
  DialogItem* first = AddInput(d, 10, 6, 8, false);
  DialogItem* second = AddInput(d, 40, 7, 8, false);
  DialogItem* secret = AddInput(d, 70, 8, 8, false, u'*');
  first->SetText(u"abc");
  secret->SetText(u"pw");
  Shown(d);
  EXPECT_TRUE(Key(SDLK_c, 3, KMOD_LCTRL));
  EXPECT_EQ("abc", board.text);
  EXPECT_TRUE(Key(SDLK_TAB, 9));
  EXPECT_EQ(second, d->GetFocusedInput());
  EXPECT_TRUE(second->GetCaret());
  EXPECT_FALSE(first->GetCaret());
  // Ctrl+V and Shift+Insert each paste "abc", which makes 6 of the 8 characters allowed. A third
  // paste would need 9 and is refused as a whole rather than cut to fit.
  EXPECT_TRUE(Key(SDLK_v, 22, KMOD_RCTRL));
  EXPECT_TRUE(Key(SDLK_INSERT, 0, KMOD_LSHIFT));
  EXPECT_EQ(u"abcabc", second->GetText());
  EXPECT_FALSE(Key(SDLK_v, 22, KMOD_LCTRL)) << "a paste past the limit is refused whole";
  EXPECT_EQ(u"abcabc", second->GetText());
  board.works = false;
  // Ctrl+Insert is the other copy key. The key goes untaken because the clipboard refuses the
  // text, though the input has some to copy.
  EXPECT_FALSE(Key(SDLK_INSERT, 0, KMOD_LCTRL)) << "a copy that fails";
  board.works = true;
  EXPECT_TRUE(Key(SDLK_TAB, 9));
  EXPECT_FALSE(Key(SDLK_c, 3, KMOD_LCTRL)) << "a masked input never copies";
  // The board still holds the first copy: neither the failed copy nor the masked input has
  // replaced it.
  EXPECT_EQ("abc", board.text);
  EXPECT_TRUE(Key(SDLK_TAB, 9));
  EXPECT_EQ(first, d->GetFocusedInput()) << "Tab wraps to the first input";
  // A press in an input focuses it.
  Click(secret->GetScreenX() + 5, secret->GetScreenY() + 5);
  EXPECT_EQ(secret, d->GetFocusedInput());
  EXPECT_TRUE(secret->GetCaret());
  // The clipboard set at the start is a local object, so it must be taken out again before the
  // test ends.
  platform::SetClipboard(nullptr);
}

// The top dialog has no input of its own, yet the key is not passed on to the main dialog below
// it. Detaching the top one is enough to give the keys back.
TEST_F(InputTest, KeysReachAMainDialogOnlyWhileNoTopDialogIsAttached) {
  OwnDialog* main = Make();
  DialogItem* name = AddInput(main, 10, 6, 8, false);
  Shown(main);
  EXPECT_TRUE(Key(SDLK_x, 'x'));
  auto* top = new OwnDialog(cast, 8, look.get(), nullptr, &log, nullptr);
  ASSERT_NE(nullptr, top->AddText(u"On top", 10, 10));
  // The final true shows it as the top dialog, beside the main one rather than in its place.
  top->Show(0, 0, -1, -1, true);
  ASSERT_EQ(top, cast->GetTopDialog());
  EXPECT_FALSE(Key(SDLK_y, 'y'));
  EXPECT_EQ(u"x", name->GetText());
  top->DetachDialog();
  EXPECT_TRUE(Key(SDLK_z, 'z'));
  EXPECT_EQ(u"xz", name->GetText());
}

// --- clicks that close, the blink ------------------------------------------------------------

TEST_F(InputTest, ExitOnAnyClickAndDisposeOnOutsideClickCloseLikeEsc) {
  struct Case {
    const char* name;
    bool exitOnAnyClick;
    bool dispose;
    bool inside;
    bool closes;
  };
  const Case cases[] = {
      {"any click, inside on no item", true, false, true, true},
      {"any click, outside", true, false, false, true},
      {"dispose, outside", false, true, false, true},
      {"dispose, inside on no item", false, true, true, false},
      {"plain, inside on no item", false, false, true, false},
  };
  int id = 20;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.clear();
    OwnDialog* d = Make(++id);
    d->AddText(u"Any click", 10, 10);
    d->SetExitOnAnyClick(c.exitOnAnyClick);
    if (c.dispose) d->DisposeOnMouseDownOutside();
    Shown(d, 2);
    // Three pixels in from the corner is inside the dialog but clear of the text at 10,10; the
    // point 5,5 lies outside the dialog.
    const int x = c.inside ? d->GetX() + 3 : 5;
    const int y = c.inside ? d->GetY() + 3 : 5;
    Click(x, y);
    const std::string n = std::to_string(id);
    if (c.closes) {
      // The click names button 1 although no button was pressed: it stands for the button that Esc
      // would use.
      EXPECT_EQ((Log{"own detached " + n, "ext detached " + n, "own clicked " + n + ",1,0",
                     "ext clicked " + n + ",1,1"}),
                log);
    } else {
      EXPECT_TRUE(log.empty());
      EXPECT_TRUE(d->IsAttached());
      d->DetachDialog();
    }
  }
}

// Three flashes are six phases of 130 ms, lit and normal in turn. Each phase adds two marks, the
// highlight flag and the colour on screen, so a flag that changes without a redraw shows up.
TEST_F(InputTest, APressOutsideFlashesTheEnterButtonThreeTimes) {
  OwnDialog* d = Make();
  Shown(d);
  DialogItem* okButton = d->GetOKButton();
  d->SetEnterKeyItem(okButton);
  Click(5, 5);
  // Sampled in the middle of each 130 ms phase, starting with the press.
  std::string phases;
  for (int phase = 0; phase < 6; ++phase) {
    // Starting at 60 ms and going on in steps of 130 keeps each sample near the middle of its
    // phase; the last one falls at 60 + 5 * 130 = 710 ms.
    Frames(phase == 0 ? 60 : 130);
    phases += okButton->GetHighlighted() ? '+' : '-';
    phases += ScreenAt(okButton) == Rgb(OkColor(2)) ? 'L' : 'n';
    // A second press outside during the blink changes nothing.
    if (phase == 1) Click(5, 5);
  }
  EXPECT_EQ("+L-n+L-n+L-n", phases);
  // The blink has handed the button back and the dialog is in its normal open state, not closing.
  EXPECT_FALSE(okButton->GetSpecialMode());
  EXPECT_EQ(DialogStateCountdown, d->GetState());
  EXPECT_TRUE(log.empty());
}

// With no button to flash, the whole dialog dims and comes back through its alpha value, and the
// running auto-close countdown starts afresh.
TEST_F(InputTest, WithoutAnEnterItemThePressOutsideDimsTheDialogAndRestartsTheCountdown) {
  OwnDialog* d = Make();
  d->AddText(u"No Enter", 10, 10);
  d->Show(0, 3000);
  Frames(2000);
  Click(5, 5);
  // "after" counts from the sample before, so the four samples lie 30, 70, 120 and 220 ms after
  // the click.
  struct Sample {
    uint32_t after;
    int low, high;
  };
  // Down to 255 - 64 over 100 ms, then back over 100 ms.
  const Sample samples[] = {{30, 192, 254}, {40, 191, 191}, {50, 192, 254}, {100, 255, 255}};
  for (const Sample& s : samples) {
    Frames(s.after);
    EXPECT_GE(d->GetAlpha(), s.low);
    EXPECT_LE(d->GetAlpha(), s.high);
  }
  // It would have closed at 3000 ms; the blink started the countdown again.
  EXPECT_EQ(-1, FirstTimeOf("own timesup", 1000));
  // About 2220 ms had passed before the first search, which therefore ran to about 3220, beyond
  // the original 3000. The second runs to about 4520, so the close comes less than 3000 ms after
  // the press.
  EXPECT_NE(-1, FirstTimeOf("own timesup", 1300));
}

// --- the auto-close timer -----------------------------------------------------------------

TEST_F(InputTest, TheAutoCloseValueSetsWhenTheDialogClosesOnItsOwn) {
  // A positive value below 1000 is raised to 1000, so 1 and 500 both close at one second while
  // 1001 is kept as given. Zero and negative values mean no timer.
  struct Case {
    int autoClose;
    int closesAt;  // -1: never
  };
  const Case cases[] = {{5000, 5000}, {500, 1000}, {1, 1000}, {1001, 1001}, {0, -1}, {-1, -1}};
  int id = 30;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.autoClose);
    log.clear();
    OwnDialog* d = Make(++id);
    d->AddText(u"Timed", 10, 10);
    d->Show(0, c.autoClose);
    // The limit of 6000 lies beyond the longest timer in the table, 5000, so -1 does mean that the
    // dialog stays open.
    const int at = FirstTimeOf("own timesup", 6000);
    const std::string n = std::to_string(id);
    if (c.closesAt < 0) {
      EXPECT_EQ(-1, at);
      d->DetachDialog();
      continue;
    }
    EXPECT_GE(at, c.closesAt);
    // Closing early is an error, closing up to 30 ms late is not: time moves in steps of 10 ms, so
    // 1001 can be seen at 1010 at the earliest.
    EXPECT_LE(at, c.closesAt + 30);
    // An auto-close reports "timesup" and then the detach, with no "clicked" line, since no button
    // is involved.
    EXPECT_EQ((Log{"own timesup " + n, "ext timesup " + n, "own detached " + n,
                   "ext detached " + n}),
              log);
  }
}

// Two things could go wrong with the timer: it fires after the dialog was closed by hand, or it
// stays dead when the same dialog is shown again.
TEST_F(InputTest, AClosedDialogNeverTimesOutAndAShowAfterAnAutoCloseCountsAgain) {
  OwnDialog* d = Make();
  d->AddText(u"Timed", 10, 10);
  d->Show(1, 2000);
  Frames(1000);
  ClickItem(d->GetOKButton());
  // The timer was due at 2000 ms and the click came at about 1000, so a search of 3000 ms runs
  // well past it.
  EXPECT_EQ(-1, FirstTimeOf("own timesup", 3000)) << "closed by its button first";
  d->SetListener(&external);
  d->Show(1, 1500);
  // The next check (125 ms) finds 1500: 500 ms more.
  const int first = FirstTimeOf("own timesup", 2000);
  // The check at 125 ms plus 500 ms makes 625, the middle of the accepted range.
  EXPECT_GE(first, 600);
  EXPECT_LE(first, 650);
  // Without this the search below would find the earlier "own timesup" line and succeed at once.
  log.clear();
  d->SetListener(&external);
  d->Show(1, 1500);
  // A second run again needs about 625 ms, so 700 is enough.
  EXPECT_NE(-1, FirstTimeOf("own timesup", 700)) << "and again after its own close";
}

// --- hover, tooltips, caret and drags -----------------------------------------------------

TEST_F(InputTest, HoverHighlightsButtonsAndShowsTheirTooltipsUnlessTheDialogIsClosing) {
  // The highlight and the tooltip follow the pointer at the next frame, so each move is followed
  // by a Frame before anything is checked.
  OwnDialog* d = Make();
  d->AddText(u"Hover", 10, 10);
  Shown(d);
  DialogItem* okButton = d->GetOKButton();
  auto tip =
      std::make_unique<ConfigFile>(u"no-such-tip.cfg", ConfigFile::Options().Plain().Quiet());
  // The tooltip's settings exist in memory only: the file name belongs to no real file, and
  // flushes are turned off so that the writes below do not create one.
  tip->AllowFlushes(false);
  tip->Write(u"font", u"font", WString(kFontFile));
  tip->Write(u"bodytext", u"1", u"Accepts");
  // The button takes over the configuration; "tip" is empty after this line and must not be used
  // again.
  okButton->SetTooltipCfg(std::move(tip));
  MoveTo(CentreX(okButton), CentreY(okButton));
  Frame();
  EXPECT_TRUE(okButton->GetHighlighted());
  EXPECT_EQ(Rgb(OkColor(2)), ScreenAt(okButton));
  ASSERT_NE(nullptr, okButton->GetTooltip());
  EXPECT_TRUE(okButton->GetTooltip()->IsVisible());
  EXPECT_EQ(kMemberTooltip, okButton->GetTooltip()->GetClassMemberType());
  MoveTo(5, 5);
  Frame();
  EXPECT_FALSE(okButton->GetHighlighted());
  EXPECT_EQ(Rgb(OkColor(0)), ScreenAt(okButton));
  EXPECT_FALSE(okButton->GetTooltip()->IsVisible());
  // Closing with a fade-out: no tooltip comes back.
  d->SetFadeOutTime(1000);
  // The fade of 1000 ms keeps the dialog on screen after the detach, so the pointer can still move
  // over its button while it closes.
  d->DetachDialog();
  MoveTo(CentreX(okButton), CentreY(okButton));
  Frame();
  EXPECT_FALSE(okButton->GetTooltip()->IsVisible());
}

// Flips are collected over 2000 ms and only the gaps between them are measured, because the moment
// of the first one depends on how long the dialog has already been open.
TEST_F(InputTest, TheFocusedInputsCaretChangesEveryHalfSecond) {
  OwnDialog* d = Make();
  DialogItem* name = AddInput(d, 10, 6, 8, false);
  Shown(d);
  std::vector<int> flips;
  bool caret = name->GetCaret();
  for (int t = 10; t <= 2000; t += 10) {
    Frame(10);
    if (name->GetCaret() != caret) {
      caret = name->GetCaret();
      flips.push_back(t);
    }
  }
  ASSERT_GE(flips.size(), 3u);
  for (size_t i = 1; i < flips.size(); ++i) {
    // The caret changes on the first frame more than 500 ms after the last change, which is 510 ms
    // with frames of 10.
    EXPECT_GT(flips[i] - flips[i - 1], 500);
    EXPECT_LE(flips[i] - flips[i - 1], 520);
  }
}

// The button looks pressed only while the pointer is on it, but it stays the pressed item until
// the release. That is why coming back presses it again and letting go outside counts as no click.
TEST_F(InputTest, APressedButtonFollowsThePointerAndAReleaseOutsideReportsNothing) {
  OwnDialog* d = Make();
  Shown(d);
  DialogItem* okButton = d->GetOKButton();
  Press(CentreX(okButton), CentreY(okButton));
  EXPECT_TRUE(okButton->GetState());
  EXPECT_EQ(okButton, d->GetPressedItem());
  DragTo(5, 5);
  EXPECT_FALSE(okButton->GetState());
  DragTo(CentreX(okButton), CentreY(okButton));
  EXPECT_TRUE(okButton->GetState());
  DragTo(5, 5);
  ReleaseAt(5, 5);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(nullptr, d->GetPressedItem());
  EXPECT_TRUE(d->IsAttached());
}

// The grab point keeps its offset from the corner. Pressed at 103,103 on a dialog at 100,100 and
// dropped at 303,203, the dialog must end at 300,200.
TEST_F(InputTest, ADraggedDialogStaysWhereItWasDroppedAtItsOwnPriority) {
  OwnDialog* main = Make();
  Shown(main);
  auto* top = new OwnDialog(cast, 8, look.get(), nullptr, &log, nullptr);
  top->AddText(u"Drag me", 10, 10);
  top->Show(0, 0, 100, 100, true);
  Frames(400);
  Press(103, 103);
  DragTo(203, 153);
  DragTo(303, 203);
  ReleaseAt(303, 203);
  // Half a second more must neither move the dropped dialog nor leave it with a priority other
  // than its own -1.
  Frames(500);
  EXPECT_EQ(300, top->GetX());
  EXPECT_EQ(200, top->GetY());
  EXPECT_EQ(-1, top->GetPriority());
  // A short drag too.
  Press(303, 203);
  DragTo(313, 208);
  ReleaseAt(313, 208);
  Frames(500);
  // The pointer went 10 pixels to the right, from 303 to 313, so the left edge goes from 300 to
  // 310.
  EXPECT_EQ(310, top->GetX());
  EXPECT_EQ(-1, top->GetPriority());
}

// --- the ends of the ranges ------------------------------------------------------------------

TEST_F(InputTest, AnInactiveItemTakesNoPressWhereItIsDrawnAndAnActiveOneDoes) {
  // An image dialog: its buttons of exit code 0 report and stay.
  auto* d = new OwnImageDialog(cast, 7, look.get(), &external, &log, &deletions);
  d->SetBackImage(Solid(400, 260, Color(30, 30, 30)));
  DialogItem* apply = d->AddButton(ok, 10, 10, 21, 0);
  DialogItem* custom = d->AddCustomButton(Strip(3, 1, 40, 20, {Color(9, 9, 90)}), 80, 10, 22, 3, 0);
  DialogItem* music = d->AddCheckBox(u"Music", 10, 40, 23, false, 8, false, nullptr);
  // The first input added has the focus; a press gives it to the second.
  ASSERT_NE(nullptr, AddInput(d, 215, 28, 8, false));
  DialogItem* name = AddInput(d, 70, 24, 8, false);
  DialogItem* link = d->AddClickableText(u"More", 200, 40, white, font.get(), 25);
  DialogItem* volume = d->AddSlider(Solid(200, 12, Color(50, 50, 50)), Solid(200, 12, black),
                                    Solid(12, 12, white), 0, true, 0, 10, 110, 26);
  // The list starts on entry 0, so a press in its middle has to land on another line for the index
  // to change.
  DialogItem* list = d->AddListBox({u"zero", u"one", u"two"}, 0, 10, 140, 150, 60, 27, font.get(),
                                   black, white, Color(200, 200, 0), 16);
  for (DialogItem* item : {apply, custom, music, name, link, volume, list}) ASSERT_NE(nullptr, item);
  d->Show(0, 0, -1, -1, false, 0);
  Frames(400);
  // "effect" turns what the press changed into text, so items as different as a slider and a check
  // box can share one loop.
  struct Case {
    const char* name;
    DialogItem* item;
    // What a press at the centre changes, read after it.
    std::function<std::string()> effect;
  };
  // Items that only report are read from the last log line, the others from their own state. The
  // log is emptied after each case so that one item's report is not taken for the next one's.
  const std::vector<Case> cases = {
      {"a button", apply, [&] { return log.empty() ? "" : log.back(); }},
      {"a custom button", custom, [&] { return log.empty() ? "" : log.back(); }},
      {"a check box", music, [&] { return music->GetState() ? "ticked" : "off"; }},
      {"a text input", name, [&] { return d->GetFocusedInput() == name ? "focused" : "-"; }},
      {"a clickable text", link, [&] { return log.empty() ? "" : log.back(); }},
      {"a slider", volume, [&] { return std::to_string(volume->GetSliderValue()); }},
      {"a list box", list, [&] { return std::to_string(list->GetListBoxIndex()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One value serves as reference for both presses: the inactive item must still match it, and
    // the active one must no longer.
    const std::string before = c.effect();
    c.item->SetInactive(true);
    ClickItem(c.item);
    EXPECT_EQ(before, c.effect()) << "inactive: the press does nothing";
    Frames(500);  // a press on no item may drag the dialog a little
    c.item->SetInactive(false);
    ClickItem(c.item);
    EXPECT_NE(before, c.effect()) << "active: the press acts";
    log.clear();
  }
}

// The line hit is the scroll position plus the row under the pointer. With scroll 4 and row 2, the
// click must select index 6.
TEST_F(InputTest, AClickInAScrolledListSelectsTheLineDrawnThere) {
  OwnDialog* d = Make();
  const Color highlight(200, 200, 0);
  const int lh = font->TextDim(u"L").GetH();
  ASSERT_GT(lh, 0);
  std::vector<WString> lines;
  // Ten lines with three showing put the last scroll position at 7, so the loop covers the start,
  // the middle and the end, where row 2 is index 9.
  for (int i = 0; i < 10; ++i) lines.push_back(Format(u"line %d", i));
  // Three lines show at a time.
  DialogItem* list = d->AddListBox(lines, 0, 10, 20, 160, 3 * lh, 12, font.get(), black, white,
                                   highlight, 16);
  ASSERT_NE(nullptr, list);
  d->GetListBoxEntries() = lines;
  Shown(d, 0);
  ASSERT_EQ(3, list->GetListBoxNumLines());
  const Fr::Rectangle box = list->GetScreenRect();
  for (int scroll : {0, 4, 7}) {
    for (int row : {0, 2}) {
      SCOPED_TRACE("scrolled to " + std::to_string(scroll) + ", row " + std::to_string(row));
      list->SetListBoxScrollPos(scroll);
      ASSERT_EQ(scroll, list->GetListBoxScrollPos());
      Frame();
      // Half a line height below the top of the row is its middle, away from the edges shared with
      // the lines above and below.
      const int y = box.GetY() + row * lh + lh / 2;
      Click(box.GetX() + 20, y);
      EXPECT_EQ(scroll + row, list->GetListBoxIndex());
      EXPECT_EQ(wstr::ToUtf8(lines[static_cast<size_t>(scroll + row)]),
                wstr::ToUtf8(list->GetListBoxSelectedText()));
      EXPECT_EQ(Rgb(highlight), Rgb(Screen(box.GetX() + 2, y))) << "the line clicked is lit";
    }
  }
}

// The button decides whether values are kept or restored, and the key or the mouse only changes
// the last number for the external listener: 1 for Escape, 0 for a click. Esc on an OK button
// therefore accepts.
TEST_F(InputTest, EscapeClosesAsAClickOnItsEscButtonDoes) {
  struct Case {
    const char* name;
    int escId;        // 2: Cancel is the Esc item; 1: the OK button is
    bool byKey;
    Log want;
    bool tickedAfter;
  };
  const Case cases[] = {
      {"Escape on Cancel", 2, true,
       {"own detached 7", "ext detached 7", "own clicked 7,2,0", "ext clicked 7,2,1"}, false},
      {"a click on Cancel", 2, false,
       {"own detached 7", "ext detached 7", "own clicked 7,2,0", "ext clicked 7,2,0"}, false},
      {"Escape on OK", 1, true,
       {"own set 7,5,0,on", "ext set 7,5,0,on", "own detached 7", "ext detached 7",
        "own clicked 7,1,0", "ext clicked 7,1,1"},
       true},
      {"a click on OK", 1, false,
       {"own set 7,5,0,on", "ext set 7,5,0,on", "own detached 7", "ext detached 7",
        "own clicked 7,1,0", "ext clicked 7,1,0"},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OwnDialog* d = Make();
    DialogItem* music = d->AddCheckBox(u"Music", 10, 10, 5, false, 8, false, nullptr);
    Shown(d);
    DialogItem* button = c.escId == 2 ? d->GetCancelButton() : d->GetOKButton();
    d->SetEscKeyItem(button);
    // The box is ticked before the close, so there is a change for OK to report and for Cancel to
    // take back.
    ClickItem(music);
    ASSERT_TRUE(music->GetState());
    log.clear();
    if (c.byKey) {
      EXPECT_TRUE(Key(SDLK_ESCAPE, 27));
    } else {
      ClickItem(button);
    }
    EXPECT_EQ(c.want, log);
    EXPECT_EQ(c.tickedAfter, music->GetState()) << "Cancel takes the change back, OK keeps it";
    EXPECT_FALSE(d->IsAttached());
    // A dialog closed without a fade stays drawn in its cast, so each case releases its own before
    // the next one is made with the same id.
    d->Release();
    Frame();
    log.clear();
  }
}

// The scene is paused before the dialog exists, so its fade-in, the hover and the click all have
// to run under the pause.
TEST_F(InputTest, OnAPausedSceneADialogStillFadesInLightsUpAndTakesClicks) {
  manager->PauseMode(true, true);
  OwnDialog* d = Make();
  d->SetFadeInTime(200);
  Shown(d);
  // Shown lets 400 ms pass, twice the fade-in time, so the alpha must have reached its full value.
  EXPECT_EQ(255, d->GetAlpha()) << "the fade-in ran";
  DialogItem* okButton = d->GetOKButton();
  MoveTo(CentreX(okButton), CentreY(okButton));
  Frame();
  EXPECT_EQ(Rgb(OkColor(2)), ScreenAt(okButton)) << "the button under the pointer lights up";
  ClickItem(okButton);
  EXPECT_EQ((Log{"own detached 7", "ext detached 7", "own clicked 7,1,0", "ext clicked 7,1,0"}),
            log);
  manager->PauseMode(false, false);
}
