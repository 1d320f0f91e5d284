// Tests of the dialog member: standard buttons and size at Show, the size cap, centring, attaching, canvas, drop shadow.
#include "framework/dialogs/CastMemberDialog.h"

#include "DialogTestDialogs.h"
#include "framework/core/Application.h"
#include "framework/dialogs/DialogAttributes.h"
#include "support/PngWriter.h"

namespace {

// The fixture gives each test one unshown dialog over the cast, with a look holding a font and
// four-frame OK and cancel strips of 60 by 20. The strips differ in colour and pointer, so a test
// can tell which picture a button got. The raw dialog pointer is not deleted here; the cast does
// that at the end.
class ShowTest : public DialogTest {
 protected:
  // The font and the cast come from the base fixture, so its SetUp has to run before the look and
  // the dialog are built from them.
  void SetUp() override {
    DialogTest::SetUp();
    look = std::make_unique<DialogAttributes>(font.get(), font.get(), nullptr);
    ok = Strip(4, 1, 60, 20, {Color(0, 200, 0)});
    cancel = Strip(4, 1, 60, 20, {Color(200, 0, 0)});
    look->InitImages(nullptr, ok, cancel, nullptr, nullptr, nullptr);
    dialog = new CastMemberDialog(cast, 3, look.get(), nullptr);
  }
  // The centring offset and the wide-screen values are static and would outlive the test. Reset
  // here, they cannot shift the positions the next test expects, even when an assertion ended the
  // test early.
  void TearDown() override {
    CastMemberDialog::SetCenterOffset(0, 0);
    SDL_VideoWrapper::_isWideScreenFormat = false;
    SDL_VideoWrapper::_wideScreenXOffset = SDL_VideoWrapper::_wideScreenYOffset = 0;
    DialogTest::TearDown();
  }
  std::unique_ptr<DialogAttributes> look;
  Image* ok = nullptr;
  Image* cancel = nullptr;
  CastMemberDialog* dialog = nullptr;
};

}  // namespace

// With button code 1 both buttons sit on the canvas's bottom edge. Cancel starts 75 pixels from
// the right edge, its own 60 plus a margin of 15. OK starts 67 further left, its own 60 plus a gap
// of 7.
TEST_F(ShowTest, OneMeansCancelAtTheRightAndOKLeftOfItInAReservedRow) {
  ASSERT_NE(nullptr, dialog->AddText(u"Hello", 10, 10));
  const Dimension text = font->TextDim(u"Hello");
  dialog->Show(1, 0);
  DialogItem* c = dialog->GetCancelButton();
  DialogItem* o = dialog->GetOKButton();
  ASSERT_NE(nullptr, c);
  ASSERT_NE(nullptr, o);
  EXPECT_EQ(2, c->GetID());
  EXPECT_EQ(2, c->GetExit());
  EXPECT_EQ(1, o->GetID());
  EXPECT_EQ(1, o->GetExit());
  // Width: the widest extent plus 20, at least room for two buttons.
  const int W = std::max(std::max(10 + text.GetW(), 59) + 20, 2 * 60 + 21);
  // Height: the text, then the button row (frame height + 17).
  const int H = 10 + text.GetH() + 20 + 17;
  EXPECT_EQ(W, dialog->GetCanvas()->GetW());
  EXPECT_EQ(H, dialog->GetCanvas()->GetH());
  EXPECT_EQ(W - 60 - 15, c->GetX());
  // The buttons are 20 high, so they touch the bottom edge. The height is the text's bottom plus
  // 37, which leaves 17 pixels between text and buttons.
  EXPECT_EQ(H - 20, c->GetY());
  EXPECT_EQ(W - 60 - 15 - 60 - 7, o->GetX());
  EXPECT_EQ(H - 20, o->GetY());
  // Attached to the cast's main slot, centred and shown.
  EXPECT_EQ(dialog, cast->GetModalDialog());
  EXPECT_TRUE(dialog->IsShown());
  EXPECT_TRUE(dialog->IsVisible());
  // No position was passed to Show, so it centres the dialog by its final canvas size. The size
  // therefore has to be settled before the position.
  EXPECT_EQ((kW - W) / 2, dialog->GetX());
  EXPECT_EQ((kH - H) / 2, dialog->GetY());
  EXPECT_EQ(255, dialog->GetAlpha());
}

// With code 2 the single button is kept as the cancel button, although it has OK's picture, ID 1
// and exit 1. Code that looks for it through GetOKButton gets null.
TEST_F(ShowTest, TwoMeansOneOKButtonThatEscPressesAndZeroMeansNone) {
  dialog->AddText(u"Hello", 10, 10);
  dialog->Show(2, 0);
  ASSERT_NE(nullptr, dialog->GetCancelButton());
  EXPECT_EQ(nullptr, dialog->GetOKButton());
  EXPECT_EQ(1, dialog->GetCancelButton()->GetID());
  EXPECT_EQ(1, dialog->GetCancelButton()->GetExit());
  EXPECT_EQ(ok, dialog->GetCancelButton()->GetImage());
  // Holding the button in the cancel place goes with making it the Esc item, so Esc gives the same
  // exit 1 as a click.
  EXPECT_EQ(dialog->GetCancelButton(), dialog->GetEscKeyItem());
  EXPECT_EQ(1u, dialog->GetButtons().size());

  auto* plain = new CastMemberDialog(cast, 4, look.get(), nullptr);
  plain->AddText(u"Hello", 10, 10);
  // Attaching null takes the first dialog out of its slot. Without this the modal dialog would
  // still hold the main slot and the Show below would be refused.
  cast->AttachDialog(nullptr, false, false);
  plain->Show(0, 0, 30, 40);
  EXPECT_TRUE(plain->GetButtons().empty());
  const Dimension text = font->TextDim(u"Hello");
  // Without buttons neither the two-button minimum width nor the button row applies: the width is
  // the text's right edge plus 20, and the height ends at the text's bottom.
  EXPECT_EQ(10 + text.GetW() + 20, plain->GetCanvas()->GetW());
  EXPECT_EQ(10 + text.GetH(), plain->GetCanvas()->GetH());
  // A position passed to Show is used as it is, with no centring.
  EXPECT_EQ(30, plain->GetX());
  EXPECT_EQ(40, plain->GetY());
}

TEST_F(ShowTest, ItemsBeyondTheCapGiveAn820By600Dialog) {
  // The picture reaches to 700 + 300 = 1000 across and 550 + 200 = 750 down, beyond the cap in
  // both directions.
  ASSERT_NE(nullptr, dialog->AddImage(Solid(300, 200, Color(1, 2, 3)), 700, 550, 1, 0, false, 0, 1, 0));
  dialog->Show(0, 0);
  EXPECT_EQ(820, dialog->GetCanvas()->GetW());
  EXPECT_EQ(600, dialog->GetCanvas()->GetH());
}

// Standard buttons are made once for a dialog's life. Showing it again after it left its slot must
// find two buttons, not four.
TEST_F(ShowTest, ShowingAgainKeepsItsStandardButtonsAndATopDialogComesFirst) {
  dialog->AddText(u"Main", 10, 10);
  dialog->Show(1, 0);
  dialog->Show(1, 0);  // already shown: nothing
  // This empties the main slot, so the next Show is a real second showing and not the ignored call
  // above.
  cast->AttachDialog(nullptr, false, false);
  dialog->Show(1, 0);
  EXPECT_EQ(2u, dialog->GetButtons().size());
  EXPECT_EQ(dialog, cast->GetModalDialog());

  auto* top = new CastMemberDialog(cast, 8, look.get(), nullptr);
  top->AddText(u"Top", 10, 10);
  // The last argument asks for the top slot. It is granted here because a main dialog is attached
  // and no other top dialog is up.
  top->Show(0, 0, -1, -1, true);
  EXPECT_EQ(top, cast->GetTopDialog());
  EXPECT_EQ(-1, top->GetPriority());
  EXPECT_TRUE(top->IsActiveDialog());
  // The main dialog keeps its slot beneath the top one but is no longer the active dialog.
  EXPECT_FALSE(dialog->IsActiveDialog());
  // A second main dialog is refused while a modal one is attached.
  auto* second = new CastMemberDialog(cast, 9, look.get(), nullptr);
  second->AddText(u"Second", 10, 10);
  second->Show(0, 0);
  EXPECT_FALSE(second->IsAttached());
}

TEST_F(ShowTest, ADialogWithoutCastIsNeverShown) {
  // This dialog lives on the stack because it has no cast to own and delete it.
  CastMemberDialog loose(nullptr, 1, look.get(), nullptr);
  loose.AddText(u"Alone", 10, 10);
  loose.Show(1, 0);
  EXPECT_FALSE(loose.IsShown());
  // Show gives up before it builds a canvas, so a refused dialog has no size to ask its canvas
  // for.
  EXPECT_EQ(nullptr, loose.GetCanvas());
}

// The picture is 800 by 600. A dialog of 200 by 100 centres at (800 - 200) / 2 = 300 and (600 -
// 100) / 2 = 250; the offset is added and the result is then held inside the picture. An offset of
// -400 gives -100, held at 0, and one of 500 gives 800, held at 800 - 200 = 600.
TEST_F(ShowTest, CenterClampsToThePictureAndTakesOffsets) {
  struct Case {
    const char* name;
    int w, h;
    int offX, offY;
    bool wide;
    int x, y;
  };
  // For a dialog wider than the picture the right-edge limit wins over the left one: 800 - 900 =
  // -100, not 0 and not the centred -50. The wide-screen row shows 300 - 80 = 220 and 250 - 10 =
  // 240.
  const std::vector<Case> cases = {
      {"centred", 200, 100, 0, 0, false, 300, 250},
      {"with the centring offset", 200, 100, 50, -30, false, 350, 220},
      {"not left of the picture", 200, 100, -400, 0, false, 0, 250},
      {"not beyond the right edge", 200, 100, 500, 0, false, 600, 250},
      {"as tall as the screen", 200, 600, 0, 0, false, 300, 0},
      {"wider than the screen", 900, 100, 0, 0, false, -100, 250},
      {"wide-screen offsets are subtracted", 200, 100, 0, 0, true, 220, 240},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One dialog serves all the cases, so each sets every static value anew, zeros included, and
    // nothing carries over from the case before.
    CastMemberDialog::SetCenterOffset(c.offX, c.offY);
    SDL_VideoWrapper::_isWideScreenFormat = c.wide;
    SDL_VideoWrapper::_wideScreenXOffset = c.wide ? 80 : 0;
    SDL_VideoWrapper::_wideScreenYOffset = c.wide ? 10 : 0;
    // Center works from the dialog's size, so the canvas has to be made first.
    dialog->CreateCanvas(c.w, c.h);
    dialog->Center();
    EXPECT_EQ(c.x, dialog->GetX());
    EXPECT_EQ(c.y, dialog->GetY());
  }
}

// A refused add returns null and leaves nothing behind in the item or button lists. Callers can
// test the result and go on.
TEST_F(ShowTest, AddOperationsRefuseWithoutFontImageOrText) {
  // With a null look there is no default font to fall back on, so an add that passes no font of
  // its own has none.
  auto* bare = new CastMemberDialog(cast, 5, nullptr, nullptr);  // no font, no images
  Image* strip = Strip(4, 1, 12, 12, {Color(5, 5, 5)});
  EXPECT_EQ(nullptr, bare->AddText(u"No font", 10, 10));
  EXPECT_EQ(nullptr, bare->AddCheckBox(u"", 10, 10, 1, false, 8, false, strip));
  EXPECT_EQ(nullptr, bare->AddCheckBox(u"Box", 10, 10, 1, false, 8, Color(), font.get(), false,
                                       nullptr, 0));
  EXPECT_EQ(nullptr, bare->AddRadioButton(u"Radio", 10, 10, 1, 1, true, Color(), font.get(),
                                          false, nullptr));
  // The cast selects the overload taking an Image pointer; the call after it takes the one with a
  // file name, which fails because the file does not exist.
  EXPECT_EQ(nullptr, bare->AddButton(static_cast<Image*>(nullptr), 0, 0, 1, 0));
  EXPECT_EQ(nullptr, bare->AddButton(u"no-such-button.png", 0, 0, 1, 0));
  EXPECT_EQ(nullptr, bare->AddCustomButton(static_cast<Image*>(nullptr), 0, 0, 1, 3, 0));
  EXPECT_EQ(nullptr, bare->AddImage(static_cast<Image*>(nullptr), 0, 0, 1, 0, false, 0, 1, 0));
  EXPECT_EQ(nullptr, bare->AddTextInput(u"", 0, 0, 100, 20, 1, nullptr, Color(), Color(), 5,
                                        true, 0));
  EXPECT_EQ(nullptr, bare->AddListBox({u"a"}, 0, 0, 0, 100, 50, 1, nullptr, Color(), Color(),
                                      Color(), 16));
  EXPECT_EQ(nullptr, bare->AddIcon(1));  // no icon strip
  // Here a font is given and the text is empty. A text box is refused for that, whereas a static
  // text is kept with a blank.
  EXPECT_EQ(nullptr, bare->AddTextBox(u"", 0, 0, Color(), font.get(), 0, Dimension(50, 0), 0, 1));
  EXPECT_TRUE(bare->GetItems().empty());
  EXPECT_TRUE(bare->GetButtons().empty());
  // With a font, an empty static text becomes one blank and is kept.
  DialogItem* blank = bare->AddText(u"", 10, 10, 0, Color(), font.get());
  ASSERT_NE(nullptr, blank);
  EXPECT_EQ(u" ", blank->GetText());
  // The first text input added takes the focus.
  DialogItem* first = bare->AddTextInput(u"", 0, 0, 100, 20, 1, font.get(), Color(), Color(), 5,
                                         true, 0);
  bare->AddTextInput(u"", 0, 30, 100, 20, 2, font.get(), Color(), Color(), 5, true, 0);
  // Adding a second input does not move the focus, so the order of the adds decides where typing
  // goes first.
  EXPECT_EQ(first, bare->GetFocusedInput());
  EXPECT_EQ(2u, bare->GetTextInputs().size());
  // Having the focus does not yet switch the caret on when the input is added.
  EXPECT_FALSE(first->GetCaret());
}

// An item keeps the pictures it loaded from files while it lives and frees
// them once; a picture it is only shown stays its giver's (the fixture's
// strip outlives the dialog, which the cast deletes at the end).
TEST_F(ShowTest, ItemsFreeThePicturesTheyLoadedAndNeverOneTheyWereShown) {
  const std::filesystem::path png = TestHome() / "item-picture.png";
  // The buffer holds width times height times four channels, 16 * 4 * 4 = 256 bytes.
  std::vector<uint8_t> rgba(16 * 4 * 4, 200);
  ASSERT_TRUE(testpng::Write(png.string(), 16, 4, rgba, true));
  const WString file = wstr::FromUtf8(png.string());
  auto* d = new CastMemberDialog(cast, 7, look.get(), nullptr);
  DialogItem* button = d->AddButton(file, 0, 0, 1, 0);
  ASSERT_NE(nullptr, button);
  // The file is 16 pixels wide and cut into four frames, 16 / 4 = 4.
  EXPECT_EQ(4, button->GetFrameWidth()) << "four looks of the loaded strip";
  // This strip is shown by two items at once. If either freed it, the other and the fixture would
  // be left with a dead pointer; such an error would appear when the dialog is deleted, not in an
  // expectation here.
  Image* strip = Strip(4, 1, 12, 12, {Color(5, 5, 5)});
  // The button now shows the strip but still has to free the picture it loaded, so the shown
  // picture and the owned one must be tracked apart.
  button->SetImage(strip);
  EXPECT_EQ(12, button->GetFrameWidth());
  DialogItem* picture = d->AddImage(file, 0, 20, 1, 0, false, 2, 1, 0);
  ASSERT_NE(nullptr, picture);
  picture->SetImage(strip);
  DialogItem* slider = d->AddSlider(file, file, file, 50, true, 0, 0, 40, 3);
  ASSERT_NE(nullptr, slider);
  ASSERT_NE(nullptr, slider->GetThumb());
  // The thumb uses the whole 16-pixel picture; unlike the button's, it is not cut into four looks.
  EXPECT_EQ(16, slider->GetThumb()->GetW());
  EXPECT_EQ(nullptr, d->AddCustomButton(u"no-such-button.png", 0, 60, 4, 3, 0));
}

// Icon numbers count from 1 and strip columns from 0, so icon 2 is column 1. Number 0 means no
// icon and gives null, and 7 on a strip of three is held at column 2.
TEST_F(ShowTest, IconsComeFromTheStripAndANumberPastItShowsTheLastIcon) {
  Image* icons = Strip(3, 1, 32, 32, {Color(1, 1, 1), Color(2, 2, 2), Color(3, 3, 3)});
  // The look's images are set again to add the icon strip; OK and cancel are passed once more so
  // that the look keeps them.
  look->InitImages(nullptr, ok, cancel, nullptr, nullptr, icons);
  auto* d = new CastMemberDialog(cast, 6, look.get(), nullptr);
  EXPECT_EQ(nullptr, d->AddIcon(0));
  DialogItem* second = d->AddIcon(2);
  ASSERT_NE(nullptr, second);
  EXPECT_EQ(10, second->GetX());
  EXPECT_EQ(10, second->GetY());
  EXPECT_EQ(-1, second->GetID());
  EXPECT_EQ(1, second->GetColumn());
  EXPECT_EQ(32, second->GetFrameWidth());
  DialogItem* past = d->AddIcon(7);
  ASSERT_NE(nullptr, past);
  EXPECT_EQ(2, past->GetColumn());
}

// The shadow's own alpha is scaled by the member's: 128 * 128 / 255 is 64.25, cut to 64. Full
// alpha has to leave the other value unchanged, as 64 * 255 / 255 = 64. Dividing by 256 would give
// 63, and 254 for the first case.
TEST_F(ShowTest, DropShadowAlphaKeeps255) {
  Application::AllowDropShadows(true);
  Application::AllowDialogDropShadows(true);
  struct Case {
    int shadowAlpha;
    int alpha;
    int expected;
  };
  const std::vector<Case> cases = {{255, 255, 255}, {64, 255, 64}, {128, 128, 64}};
  for (const Case& c : cases) {
    dialog->CreateCanvas(100, 50);
    dialog->SetDropShadow(6, 6, Color(0, 0, 0), c.shadowAlpha);
    dialog->SetAlpha(c.alpha);
    // The check reads both alphas as they stand, so it comes after they are set.
    dialog->CheckDropShadow();
    ASSERT_NE(nullptr, dialog->GetCanvas()->GetDropShadow());
    EXPECT_EQ(c.expected, dialog->GetCanvas()->GetDropShadowAlpha())
        << c.shadowAlpha << " at member alpha " << c.alpha;
  }
  // Without dialog shadows allowed none is made.
  Application::AllowDialogDropShadows(false);
  // The canvas of the last case already carries a shadow. A new one is made so that the null below
  // shows that none was added.
  dialog->CreateCanvas(100, 50);
  dialog->CheckDropShadow();
  EXPECT_EQ(nullptr, dialog->GetCanvas()->GetDropShadow());
  // The switch is static, so it is turned on again for the tests that follow.
  Application::AllowDialogDropShadows(true);
}

TEST_F(ShowTest, ATransparentBackgroundKeysTheCanvasAndLaysTheKeyUnderTheTiles) {
  Image* tile = Solid(10, 10, Color(30, 40, 50));
  // The tile and the key have to be known before InitCanvas, which lays them on the canvas
  // CreateCanvas has just made.
  dialog->InitBackground(tile, true);
  dialog->InitBorders(Color(255, 255, 255), Color(0, 0, 0), 0);
  dialog->CreateCanvas(35, 20);
  dialog->InitCanvas();
  Canvas* canvas = dialog->GetCanvas();
  ASSERT_TRUE(canvas->HasColorKey());
  EXPECT_EQ("254,0,254", Rgb(canvas->GetColorKey()));
  EXPECT_EQ("30,40,50", Rgb(canvas->GetPixel(5, 5)));
  // Ten-pixel tiles on a width of 35 start at 0, 10, 20 and 30. Column 33 is in the last one, of
  // which 5 pixels fit, and row 15 is in the second row of tiles.
  EXPECT_EQ("30,40,50", Rgb(canvas->GetPixel(33, 15)));  // the fourth tile, cut
  // A size of 0 takes the back image's size.
  dialog->CreateCanvas(0, 0);
  EXPECT_EQ(10, dialog->GetCanvas()->GetW());
  EXPECT_EQ(10, dialog->GetH());
}

// --- slots, closing and releasing -----------------------------------------------------------

namespace {

class SlotTest : public ReportTest {
 protected:
  // The text gives the dialog an extent, from which Show works out a canvas size when no buttons
  // are asked for.
  OwnDialog* Plain(int id, const char16_t* text = u"Dialog") {
    OwnDialog* d = Make(id);
    d->AddText(text, 10, 10);
    return d;
  }
  // Attaching null returns true while there was a dialog to take out, so the loop clears a top
  // dialog as well as the main one and stops when both slots are empty.
  void EmptySlots() {
    while (cast->AttachDialog(nullptr, false, false)) {
    }
  }
};

// Releases the dialog from one of its reports.
class ReleasingListener : public DialogListener {
 public:
  enum When { kOnDetached, kOnClicked };
  ReleasingListener(When when, bool throughCast) : when_(when), throughCast_(throughCast) {}
  void DialogDetached(int) override {
    if (when_ == kOnDetached) Let();
  }
  void DialogButtonClicked(int, int, int) override {
    if (when_ == kOnClicked) Let();
  }
  CastMemberDialog* dialog = nullptr;

 private:
  // The pointer is cleared before the dialog is let go, so a further report arriving during the
  // release finds null and cannot release it twice.
  void Let() {
    if (!dialog) return;
    CastMemberDialog* d = dialog;
    dialog = nullptr;
    // A dialog that has left its cast returns null from GetCast and cannot be deleted through it,
    // so it is released directly instead.
    if (throughCast_ && d->GetCast()) {
      d->GetCast()->SafeDelete(d);
    } else {
      d->Release();
    }
  }
  When when_;
  bool throughCast_;
};

}  // namespace

// A top dialog needs a main one beneath it and a free top slot. A main dialog is refused while a
// modal one is attached but takes the place of a modeless one.
TEST_F(SlotTest, TheSlotsTakeAMainOrATopDialogByTheRules) {
  struct Case {
    const char* name;
    int main;  // 0 none, 1 modal, 2 modeless
    bool top;  // a top dialog is up
    bool asksTop;
    bool accepted;
  };
  const Case cases[] = {
      {"empty, main", 0, false, false, true},   {"empty, top", 0, false, true, false},
      {"modal, main", 1, false, false, false},  {"modal, top", 1, false, true, true},
      {"modeless, main", 2, false, false, true}, {"modeless, top", 2, false, true, true},
      {"both, main", 1, true, false, false},    {"both, top", 1, true, true, false},
  };
  int id = 100;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The slots are emptied before the log is cleared, so reports caused by the cleanup do not
    // count against this case.
    EmptySlots();
    log.clear();
    OwnDialog* main = nullptr;
    if (c.main != 0) {
      main = Plain(++id);
      main->SetModeless(c.main == 2);
      ASSERT_TRUE(cast->AttachDialog(main, c.main == 2, false));
    }
    OwnDialog* top = nullptr;
    if (c.top) {
      top = Plain(++id);
      top->Show(0, 0, -1, -1, true);
      ASSERT_EQ(top, cast->GetTopDialog());
    }
    OwnDialog* asked = Plain(++id);
    asked->Show(0, 0, -1, -1, c.asksTop);
    EXPECT_EQ(c.accepted, asked->IsAttached());
    EXPECT_EQ(c.accepted, asked->IsShown());
    if (c.accepted) {
      EXPECT_EQ(asked, cast->GetDialog());
      EXPECT_EQ(c.asksTop ? -1 : 1, asked->GetPriority());
    } else {
      // GetDialog returns the top dialog when there is one and the main one otherwise; a refusal
      // leaves that answer unchanged.
      EXPECT_EQ(top ? top : main, cast->GetDialog());
    }
    if (main && c.main == 2 && !c.asksTop) {
      EXPECT_EQ(asked, cast->GetModalDialog()) << "the modeless one was replaced";
      EXPECT_TRUE(log.empty()) << "without a report to it";
    }
  }
}

// The wait counts from the top dialog's closing: a click at 200 ms falls inside the 350 and is
// dropped, one at 400 ms gets through. This keeps a press meant for the closed dialog from
// reaching the one below.
TEST_F(SlotTest, AfterATopDialogClosesPressesOnTheMainDialogWaitFor350Ms) {
  OwnDialog* main = Make();
  main->Show(1, 0);
  Frames(400);
  OwnDialog* top = Plain(8, u"Top");
  top->Show(0, 0, 20, 20, true);
  Frames(400);
  top->DetachDialog();
  log.clear();
  EXPECT_EQ(main, cast->GetDialog());
  Frames(200);
  ClickItem(main->GetOKButton());
  EXPECT_TRUE(log.empty()) << "a press 200 ms after is ignored";
  Frames(200);
  ClickItem(main->GetOKButton());
  // The detached reports come before the clicked ones when there is no closing fade, and the
  // dialog's own handler hears each before the outside listener.
  EXPECT_EQ((Log{"own detached 7", "ext detached 7", "own clicked 7,1,0", "ext clicked 7,1,0"}),
            log);
}

// The 300 ms fade starts with the main dialog in its slot, and the top dialog arrives 100 ms
// later. When the fade ends the main dialog is no longer the active one, yet its slot must still
// be cleared, or the cast would keep a pointer to a dialog its owner may delete.
TEST_F(SlotTest, AtTheEndOfItsFadeADialogLeavesTheMainSlotBeneathATopDialog) {
  OwnDialog* main = Make();
  main->SetFadeOutTime(300);
  main->Show(1, 0);
  Frames(400);
  main->DetachDialog();
  Frames(100);
  OwnDialog* top = Plain(8, u"Came meanwhile");
  // A fading main dialog still holds its slot, which is why a top dialog is accepted over it.
  top->Show(0, 0, -1, -1, true);
  ASSERT_EQ(top, cast->GetTopDialog());
  Frames(400);
  EXPECT_EQ(nullptr, main->GetCast());
  EXPECT_EQ(nullptr, cast->GetModalDialog()) << "no slot keeps a dialog that left its cast";
  EXPECT_EQ(top, cast->GetTopDialog());
  EXPECT_EQ((Log{"own detached 7", "ext detached 7"}), log);
  top->DetachDialog();
  EXPECT_EQ(nullptr, cast->GetDialog());
  // A press after all that reaches no dialog.
  Frames(400);
  Click(400, 300);
  // The dialog has left the cast, so its owner has to release it. The count of one also shows that
  // closing did not delete it.
  main->Release();
  Frame();
  EXPECT_EQ(1, deletions);
}

TEST_F(SlotTest, ClosedAtOnceAMainDialogBeneathATopDialogLeavesItsSlotForTheNextOne) {
  OwnDialog* main = Make();
  main->Show(1, 0);
  Frames(400);
  OwnDialog* top = Plain(8, u"On top");
  top->Show(0, 0, 20, 20, true);
  Frames(400);
  log.clear();
  // Without a closing fade the dialog leaves within this call: slot and log are checked with no
  // frame run in between.
  main->DetachDialog();
  EXPECT_EQ(nullptr, cast->GetModalDialog()) << "the main slot lets it go";
  EXPECT_EQ(top, cast->GetTopDialog()) << "the top dialog stays";
  EXPECT_EQ((Log{"own detached 7", "ext detached 7"}), log);
  top->DetachDialog();
  EXPECT_EQ(nullptr, cast->GetDialog());
  // The next main dialog opens and takes a click.
  log.clear();
  OwnDialog* next = Make(9);
  next->Show(1, 0);
  ASSERT_TRUE(next->IsAttached());
  Frames(400);
  ClickItem(next->GetOKButton());
  EXPECT_EQ((Log{"own detached 9", "ext detached 9", "own clicked 9,1,0", "ext clicked 9,1,0"}),
            log);
}

TEST_F(SlotTest, AListenerMayReleaseTheDialogFromItsReports) {
  struct Case {
    const char* name;
    int fadeOut;
    ReleasingListener::When when;
    bool throughCast;
  };
  // Without a fade the detached report comes first, so a release there happens while the click is
  // still being handled. With a fade the click is reported first and the detaching at its end. In
  // every case the dialog must not touch its own members after the report that released it.
  const Case cases[] = {
      {"detached, no fade", 0, ReleasingListener::kOnDetached, false},
      {"clicked, no fade", 0, ReleasingListener::kOnClicked, false},
      {"clicked, while it fades", 300, ReleasingListener::kOnClicked, false},
      {"detached, at the end of the fade", 300, ReleasingListener::kOnDetached, false},
      {"detached, the cast's deletion", 300, ReleasingListener::kOnDetached, true},
      {"clicked, the cast's deletion", 0, ReleasingListener::kOnClicked, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    deletions = 0;
    ReleasingListener owner(c.when, c.throughCast);
    // The listener is declared before the dialog and gets its pointer afterwards, so it outlives
    // the dialog it releases.
    auto* d = new OwnDialog(cast, 7, look.get(), &owner, &log, &deletions);
    owner.dialog = d;
    d->SetFadeOutTime(c.fadeOut);
    d->Show(1, 0);
    Frames(400);
    // The position is taken beforehand, because after the click the dialog and its button may
    // already be deleted.
    const int x = CentreX(d->GetOKButton());
    const int y = CentreY(d->GetOKButton());
    Click(x, y);
    // This runs past the 300 ms fade, so both the report at its end and the deletion are over
    // before the count is read.
    Frames(500);
    EXPECT_EQ(1, deletions);
    EXPECT_EQ(nullptr, cast->GetDialog());
    // The place it was is only the cast's background now.
    Click(x, y);
  }
}

// The opening fade counts from Show, not from construction. 200 ms into 400 the alpha is near 255
// / 2 = 127, inside the bounds of 100 and 160; had the 5000 ms before Show counted, it would be
// 255 at once.
TEST_F(SlotTest, FadesWaitForTheFirstShowAndGiveWayToTheClosingFade) {
  OwnDialog* d = Make();
  d->InitFade(400, 400, 255);
  Frames(5000);
  d->Show(1, 0);
  Frames(200);
  EXPECT_GT(d->GetAlpha(), 100) << "half way in, however long ago it was built";
  EXPECT_LT(d->GetAlpha(), 160);
  Frames(300);
  EXPECT_EQ(255, d->GetAlpha());

  // The member fades work on a shown dialog.
  d->FadeHide(100, nullptr);
  Frames(150);
  EXPECT_FALSE(d->IsVisible());
  EXPECT_TRUE(d->IsAttached());
  d->FadeShow(200, 100, nullptr);
  Frames(150);
  EXPECT_TRUE(d->IsVisible());
  EXPECT_EQ(200, d->GetAlpha());
  // The alpha is brought back to 255 so that the closing fade starts from full.
  d->FadeIn(255, 10, nullptr);
  Frames(50);

  // While the closing fade runs, every other fade is ignored.
  d->DetachDialog();
  Frames(100);
  const int closing = d->GetAlpha();
  EXPECT_LT(closing, 255);
  // Each of these would finish within 10 ms if it were accepted, giving full alpha or a hidden
  // dialog. The frame after them shows neither: the alpha has not risen, is above 0, and the
  // dialog is still visible.
  d->FadeIn(255, 10, nullptr);
  d->FadeShow(255, 10, nullptr);
  d->FadeOut(250, 10, nullptr);
  d->FadeHide(10, nullptr);
  Frame(10);
  EXPECT_LE(d->GetAlpha(), closing);
  EXPECT_GT(d->GetAlpha(), 0);
  EXPECT_TRUE(d->IsVisible());
  Frames(400);
  EXPECT_EQ((Log{"own detached 7", "ext detached 7"}), log);
  // After the closing fade the dialog is out of its cast and is its owner's to release.
  d->Release();
}
