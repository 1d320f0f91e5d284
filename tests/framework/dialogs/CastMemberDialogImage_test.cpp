// Tests of the image dialog: closing by exit code, its buttons, the size cap and the picture background.
#include "framework/dialogs/CastMemberDialogImage.h"

#include "DialogTestDialogs.h"

namespace {

// Fixture for dialogs whose background is a picture. MakeImage gives a dialog a 300 by 200 picture
// in one flat colour, and its buttons come from InitButton, called by each test before ShowImage.
class ImageDialogTest : public ReportTest {
 protected:
  OwnImageDialog* MakeImage(int id = 7) {
    auto* d = new OwnImageDialog(cast, id, look.get(), &external, &log, &deletions);
    d->SetBackImage(Solid(300, 200, kBack));
    return d;
  }
  // Shows the dialog with 0 for the standard buttons, then lets 400 ms pass, so that a click made
  // by the test comes after the press guard of the attach.
  void ShowImage(CastMemberDialogImage* d, int autoClose = 0) {
    d->Show(0, autoClose, -1, -1, false, 0);
    Frames(400);
  }
  static constexpr int kButtonId = 40;
  // Differs from the border and overlay colours used below, so one pixel read from the screen
  // tells which layer was drawn there.
  const Color kBack{30, 70, 110};
};

}  // namespace

// Code 0 reports the click and stays open. Code 1 reports the items before it detaches, code 2
// puts the saved states back, and 5, as a sample of other codes, closes with neither.
TEST_F(ImageDialogTest, AClickActsByTheButtonsExitCode) {
  struct Case {
    int exit;
    bool closes;
    bool restored;
    Log reports;
  };
  const Case cases[] = {
      {0, false, false, {"own clicked 7,40,3", "ext clicked 7,40,3"}},
      {1, true, false,
       {"own set 7,5,0,on", "ext set 7,5,0,on", "own text 7,6,0,x", "ext text 7,6,0,x",
        "own detached 7", "ext detached 7", "own clicked 7,40,3", "ext clicked 7,40,3"}},
      {2, true, true, {"own detached 7", "ext detached 7", "own clicked 7,40,3", "ext clicked 7,40,3"}},
      {5, true, false, {"own detached 7", "ext detached 7", "own clicked 7,40,3", "ext clicked 7,40,3"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.exit);
    log.clear();
    OwnImageDialog* d = MakeImage();
    DialogItem* music = d->AddCheckBox(u"Music", 10, 10, 5, false, 8, false, nullptr);
    DialogItem* name = AddInput(d, 40, 6, 10, false);
    // The report for code 1 must read "x": the spaces around the text are trimmed.
    name->SetText(u" x  ");
    d->InitButton(ok, FrPoint(100, 150), kButtonId, c.exit);
    ShowImage(d);
    DialogItem* button = d->GetItemByID(kButtonId);
    ASSERT_NE(nullptr, button);
    EXPECT_EQ(c.exit, button->GetExit());
    ClickItem(music);
    ClickItem(button, 3);
    EXPECT_EQ(c.reports, log);
    EXPECT_EQ(!c.closes, d->IsAttached());
    // The click has ticked the box, so it is still ticked unless closing restored the unticked
    // state.
    EXPECT_EQ(!c.restored, music->GetState());
    if (!c.closes) d->DetachDialog();
  }
}

// The refused click leaves no line in the log, not even "clicked", and validation is asked once,
// with the id of the button.
TEST_F(ImageDialogTest, AnAcceptThatValidationRefusesReportsNothingAndShowsTheButtonAgain) {
  OwnImageDialog* d = MakeImage();
  d->allowClose = false;
  d->AddCheckBox(u"Music", 10, 10, 5, false, 8, false, nullptr);
  d->InitButton(ok, FrPoint(100, 150), kButtonId, 1);
  ShowImage(d);
  DialogItem* button = d->GetItemByID(kButtonId);
  ClickItem(button);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(std::vector<int>{kButtonId}, d->validated);
  EXPECT_TRUE(d->IsAttached());
  EXPECT_FALSE(button->GetState());
  // Under the pointer the button would show its highlighted look, so the pointer leaves before the
  // normal colour is read.
  MoveTo(5, 5);
  EXPECT_EQ(Rgb(OkColor(0)), ScreenAt(button));
}

// The seventh argument of AddCheckBox makes the box report at once. Accept then finds no change
// left to report, so its log starts with the detach.
TEST_F(ImageDialogTest, AnImmediateCheckBoxReportsAtItsPressAndNotAgainAtAccept) {
  OwnImageDialog* d = MakeImage();
  DialogItem* sound = d->AddCheckBox(u"Sound", 10, 10, 5, false, 8, true, nullptr);
  d->InitButton(ok, FrPoint(100, 150), kButtonId, 1);
  ShowImage(d);
  ClickItem(sound);
  EXPECT_EQ((Log{"own set 7,5,0,on", "ext set 7,5,0,on"}), log);
  log.clear();
  ClickItem(d->GetItemByID(kButtonId));
  EXPECT_EQ((Log{"own detached 7", "ext detached 7", "own clicked 7,40,1", "ext clicked 7,40,1"}),
            log);
}

// The dialog's rectangle stops at 800 by 600 while its canvas keeps the picture's 1024 by 768.
// Exit code 1 makes a button the Enter item, 2 the Esc item.
TEST_F(ImageDialogTest, TheRectangleIsCappedAndTheButtonListGivesEnterAndEscOnce) {
  OwnImageDialog* d = MakeImage();
  d->SetBackImage(Solid(1024, 768, kBack));
  Image* strip = Strip(4, 1, 50, 20, {Color(9, 9, 9)});
  d->InitButton(strip, FrPoint(10, 500), 1, 1);
  d->InitButton(strip, FrPoint(70, 500), 3, 1);
  d->InitButton(strip, FrPoint(130, 500), 2, 2);
  // Four entries are given, but this one has no image, so three buttons are expected.
  d->InitButton(nullptr, FrPoint(190, 500), 4, 0);
  ShowImage(d);
  EXPECT_EQ(800, d->GetW());
  EXPECT_EQ(600, d->GetH());
  EXPECT_EQ(1024, d->GetCanvas()->GetW());
  EXPECT_EQ(768, d->GetCanvas()->GetH());
  EXPECT_EQ(kMemberDialogImage, d->GetClassMemberType());
  ASSERT_NE(nullptr, d->GetEnterKeyItem());
  EXPECT_EQ(3, d->GetEnterKeyItem()->GetID()) << "the later accept button";
  ASSERT_NE(nullptr, d->GetEscKeyItem());
  EXPECT_EQ(2, d->GetEscKeyItem()->GetID());
  EXPECT_EQ(3u, d->GetButtons().size()) << "an entry without an image makes no button";
  // Esc closes by the cancel button; shown again, the buttons are not made twice.
  EXPECT_TRUE(manager->KeyDown(SDLK_ESCAPE, KMOD_NONE, 27));
  EXPECT_FALSE(d->IsAttached());
  ShowImage(d);
  EXPECT_TRUE(d->IsAttached());
  EXPECT_EQ(3u, d->GetButtons().size());
}

TEST_F(ImageDialogTest, ThePictureIsTheWholeBackgroundAndAMissingPictureRefusesShow) {
  OwnImageDialog* d = MakeImage();
  d->InitBorders(Color(255, 0, 0), Color(0, 255, 0), 3);
  d->SetOverlayImage(Solid(20, 10, Color(200, 0, 200)), 40, 30);
  ShowImage(d);
  const int x = d->GetX();
  const int y = d->GetY();
  EXPECT_EQ(Rgb(kBack), Rgb(Screen(x, y))) << "no border";
  // The last pixel of the 300 by 200 picture; with the 3 pixel borders drawn, this corner would
  // not show the picture's colour.
  EXPECT_EQ(Rgb(kBack), Rgb(Screen(x + 299, y + 199)));
  // The overlay starts at 40,30 and is 20 by 10, so this point lies 5 pixels inside it both ways.
  EXPECT_EQ("200,0,200", Rgb(Screen(x + 45, y + 35))) << "the overlay";
  EXPECT_EQ(300, d->GetW());

  auto* bare = new OwnImageDialog(cast, 8, nullptr, &external, &log, nullptr);
  bare->InitButton(ok, FrPoint(10, 10), kButtonId, 1);
  // The first dialog is closed before the second Show, so the refusal can't come from another open
  // dialog.
  d->DetachDialog();
  bare->Show(0, 0, -1, -1, false, 0);
  EXPECT_FALSE(bare->IsShown());
  EXPECT_FALSE(bare->IsAttached());
  // Show gives up before it turns the InitButton entry into a button.
  EXPECT_TRUE(bare->GetButtons().empty());
}
