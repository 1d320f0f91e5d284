// Tests of the pop-up dialog: the limits of its opening, the scale through the grow, hold and settle steps on a fake clock, nothing drawn while small, an opening that ends on full size exactly, and the auto-close countdown.
#include "framework/dialogs/CastMemberPopupDialog.h"

#include "DialogTestEnv.h"
#include "framework/dialogs/CastMemberDialogImage.h"

namespace {

// The dialog over a plain picture (its cast owns it); scaleToError makes every timed scale
// aim that far off its target, as arithmetic that does not end exactly would.
class Popup : public CastMemberPopupDialog {
 public:
  explicit Popup(Cast* cast, DialogListener* listener = nullptr)
      : CastMemberPopupDialog(cast, 61, listener) {}
  void ScaleTo(float s, int ms, CueListener* listener, float sy) override {
    ++scaleTos;
    CastMemberPopupDialog::ScaleTo(s + scaleToError, ms, listener, sy);
  }
  using CastMemberPopupDialog::ScaleTo;
  int scaleTos = 0;
  float scaleToError = 0.0f;
};

class PopupTest : public DialogTest {
 protected:
  Popup* Make(DialogListener* listener = nullptr) {
    auto* popup = new Popup(cast, listener);
    popup->SetBackImage(Solid(200, 100, Color(200, 60, 60)));
    return popup;
  }
};

TEST_F(PopupTest, TheOpeningIsStoredWithinItsLimits) {
  Popup* popup = Make();
  EXPECT_EQ(200, popup->GetGrowTime());
  EXPECT_EQ(150, popup->GetSettleTime());
  EXPECT_FLOAT_EQ(0.1f, popup->GetStartScale());
  EXPECT_FLOAT_EQ(1.1f, popup->GetOvershootScale());
  struct Case {
    int grow, hold, settle, delay;
    int wantGrow, wantHold, wantSettle, wantDelay;
  } const cases[] = {
      {0, 5000, -3, 900, 1, 1000, 1, 500},
      {250, 300, 80, 0, 250, 300, 80, 1},
      {-1, -5, 1, 500, 1, -5, 1, 500},
  };
  for (const Case& c : cases) {
    popup->InitScaleToOnShow(0.5f, 1.2f, c.grow, c.hold, c.settle, c.delay);
    EXPECT_EQ(c.wantGrow, popup->GetGrowTime()) << c.grow;
    EXPECT_EQ(c.wantHold, popup->GetHoldTime()) << c.hold;
    EXPECT_EQ(c.wantSettle, popup->GetSettleTime()) << c.settle;
    EXPECT_EQ(c.wantDelay, popup->GetStartDelay()) << c.delay;
  }
  EXPECT_FLOAT_EQ(0.5f, popup->GetStartScale());
  EXPECT_FLOAT_EQ(1.2f, popup->GetOvershootScale());
}

TEST_F(PopupTest, ItGrowsPastFullSizeHoldsAndSettles) {
  Popup* popup = Make();
  popup->InitScaleToOnShow(0.1f, 1.1f, 200, 300, 150, 1);
  popup->Show(0, 0, 100, 100, false);
  EXPECT_FLOAT_EQ(0.1f, popup->GetScaleX()) << "shown small";
  Frame(10);  // the opening is requested, then waits its start delay
  Frame(10);
  Frames(100);
  EXPECT_GT(popup->GetScaleX(), 0.1f);
  EXPECT_LT(popup->GetScaleX(), 1.1f);
  Frames(150);
  EXPECT_FLOAT_EQ(1.1f, popup->GetScaleX()) << "grown to the overshoot";
  Frames(250);
  EXPECT_FLOAT_EQ(1.1f, popup->GetScaleX()) << "held for 300 ms";
  Frames(100);
  EXPECT_LT(popup->GetScaleX(), 1.1f) << "settling after the hold";
  Frames(200);
  EXPECT_TRUE(popup->ScaleIsFullSize());
  EXPECT_EQ(2, popup->scaleTos);
}

TEST_F(PopupTest, WithoutAHoldItSettlesRightAfterGrowing) {
  Popup* popup = Make();
  popup->Show(0, 0, 100, 100, false);
  Frames(300);
  EXPECT_LT(popup->GetScaleX(), 1.1f) << "no waiting at the overshoot";
  EXPECT_GT(popup->GetScaleX(), 1.0f);
  Frames(200);
  EXPECT_TRUE(popup->ScaleIsFullSize());
}

TEST_F(PopupTest, NothingIsDrawnUntilAThirdOfTheSize) {
  Popup* popup = Make();
  popup->InitScaleToOnShow(0.1f, 1.1f, 1000, 0, 150, 1);
  popup->Show(0, 0, 300, 200, false);
  // The dialog's centre is red once drawn; the screen is black before.
  auto centre = [&] { return Rgb(Screen(400, 250)); };
  Frames(100);
  ASSERT_LT(popup->GetScaleX(), 0.3f);
  EXPECT_EQ("0,0,0", centre());
  Frames(300);
  ASSERT_GT(popup->GetScaleX(), 0.3f);
  EXPECT_NE("0,0,0", centre());
}

TEST_F(PopupTest, ASettleThatEndsOffTargetStillEndsOnFullSizeAndStops) {
  Popup* popup = Make();
  popup->scaleToError = -0.0001f;
  popup->InitScaleToOnShow(0.1f, 1.1f, 100, 200, 100, 1);
  popup->Show(0, 0, 100, 100, false);
  Frames(1000);
  EXPECT_TRUE(popup->ScaleIsFullSize()) << popup->GetScaleX();
  EXPECT_EQ(2, popup->scaleTos) << "grow and settle, nothing re-armed";
  Frames(2000);
  EXPECT_EQ(2, popup->scaleTos);
}

// The auto-close countdown starts with the growing: a pop-up shown for
// 1.5 s closes on its own half a second after its opening starts (the first
// second of a dialog's countdown is the opening's); one shown with 0 stays.
TEST_F(PopupTest, APopupShownWithAnAutoCloseTimeClosesOnItsOwn) {
  struct Case {
    int autoClose;
    int closesAfter;  // ms, -1 never
  } const cases[] = {{1500, 500}, {2500, 1500}, {0, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.autoClose);
    RecordingListener heard;
    Popup* popup = Make(&heard);
    popup->Show(0, c.autoClose, 100, 100, false);
    int closed = -1;
    for (int t = 10; t <= 4000 && closed < 0; t += 10) {
      Frame(10);
      if (!heard.log.empty() && heard.log.front() == "timesup 61") closed = t;
    }
    if (c.closesAfter < 0) {
      EXPECT_EQ(-1, closed) << (heard.log.empty() ? "" : heard.log.front());
      EXPECT_TRUE(popup->IsAttached());
      popup->DetachDialog();
    } else {
      EXPECT_GE(closed, c.closesAfter);
      EXPECT_LE(closed, c.closesAfter + 100);
      Frames(500);
      EXPECT_EQ((std::vector<std::string>{"timesup 61", "detached 61"}), heard.log)
          << "faded out and detached";
    }
    popup->SetListener(nullptr);
    // Out of the cast once closed: its owner releases it.
    popup->Release();
    Frame();
  }
}

TEST_F(PopupTest, APressOutsideFlashesTheEnterItemAsOnEveryImageDialog) {
  const Color back(200, 60, 60);
  const Color plain(0, 160, 0);
  const Color lit(0, 230, 0);
  Image* button = Strip(4, 1, 60, 20, {plain, Color(0, 100, 0), lit, Color(90, 90, 90)});
  Image* custom = Strip(3, 1, 60, 20, {plain, Color(0, 100, 0), lit});
  // For each kind of dialog and of Enter item, the frames of the blink in
  // which the Enter item shows its flash (lit, or hidden) and its plain look.
  auto blink = [&](bool popup, bool customEnter) {
    CastMemberDialogImage* dialog =
        popup ? static_cast<CastMemberDialogImage*>(new Popup(cast))
              : new CastMemberDialogImage(cast, 62, nullptr, nullptr);
    dialog->SetBackImage(Solid(200, 100, back));
    DialogItem* enter = nullptr;
    if (customEnter) {
      enter = dialog->AddCustomButton(custom, 70, 40, 1, 3, 1);
    } else {
      dialog->InitButton(button, FrPoint(70, 40), 1, 1);
    }
    dialog->Show(0, 0, 300, 200, false, 0);
    if (!enter) enter = dialog->GetEnterKeyItem();
    dialog->SetEnterKeyItem(enter);
    Frames(1000);  // opened, past the press guard
    EXPECT_TRUE(dialog->ScaleIsFullSize());
    Click(5, 5);
    int flashed = 0, shown = 0;
    for (int t = 0; t < 1000; t += 10) {
      const std::string at = Rgb(Screen(300 + 100, 200 + 50));
      if (at == Rgb(customEnter ? back : lit)) ++flashed;
      if (at == Rgb(plain)) ++shown;
      Frame(10);
    }
    dialog->Release();
    Frame();
    return std::make_pair(flashed, shown);
  };
  for (bool customEnter : {false, true}) {
    SCOPED_TRACE(customEnter ? "a custom button, hidden in its flashes" : "a button, lit");
    const auto image = blink(false, customEnter);
    EXPECT_GE(image.first, 3 * 12) << "three flashes of 130 ms";
    EXPECT_EQ(image, blink(true, customEnter)) << "flashed and plain frames as the image dialog's";
  }
}

}  // namespace
