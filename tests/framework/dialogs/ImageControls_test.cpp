// Tests of the picture and shape control kinds: animation steps and sounds, background fades, fill colour and tiles, buttons, sliders, lines and the list box.
#include "framework/dialogs/ImageControls.h"

#include "DialogTestEnv.h"
#include "framework/media/ImageLoadHooks.h"
#include "framework/media/Sound.h"
#include "support/AudioReset.h"

namespace {

// Drives the picture and shape controls through the steps the application uses: keys go into an
// in-memory configuration, Load reads one section of it, and AddTo puts the result on a dialog
// whose items are then inspected. The configuration and the dialog are made afresh for each test,
// but within a test cfg keeps what was written, so table-driven tests give each case its own
// section name. Tests of dialog-wide settings make a further dialog per case, so that nothing
// carries over from the case before.
class ImageControlTest : public DialogTest {
 protected:
  // The base goes first because it makes the manager and the cast that the dialog is constructed
  // with.
  void SetUp() override {
    DialogTest::SetUp();
    cfg = MemoryConfig();
    dialog = new CastMemberDialog(cast, 4, nullptr, nullptr);
  }
  void TearDown() override {
    // The dialogs are members of the cast, which deletes them.
    cfg.reset();
    // Must come last: it destroys the manager and the cast with it, after which the dialog pointer
    // is no longer valid.
    DialogTest::TearDown();
  }
  // Adds keys to a section without clearing it, so a second call on the same section merges. The
  // tests rely on this to write the common keys first and the optional ones of a case afterwards.
  void Section(const WString& section, const std::vector<std::pair<WString, WString>>& keys) {
    for (const auto& kv : keys) cfg->Write(section, kv.first, kv.second);
  }
  // Four 10 x 10 frames side by side in a 40 x 10 file. Each call writes the same file name again,
  // so the sections that use it share one picture.
  WString Strip4() {
    return SheetFile("anim-strip.png", 4, 1, 10, 10,
                     {Color(10, 0, 0), Color(20, 0, 0), Color(30, 0, 0), Color(40, 0, 0)});
  }

  std::unique_ptr<ConfigFile> cfg;
  // Not owned: the cast deletes it.
  CastMemberDialog* dialog = nullptr;
};

// Calls Animate with chosen times instead of running frames, so that both sides of a change can be
// checked to the millisecond, such as 399 and 400 around the end of the held last frame.
TEST_F(ImageControlTest, AnAnimationStepsItsFramesHoldsTheEndsAndStopsAfterItsLoops) {
  Section(u"a", {{u"img", Strip4()},
                 {u"frames", u"4"},
                 {u"loops", u"2"},
                 {u"speed", u"100"},
                 {u"repeatstart", u"3"},
                 {u"repeatend", u"2"}});
  ControlAnimation animation;
  ASSERT_TRUE(animation.Load(cfg.get(), u"a"));
  EXPECT_TRUE(animation.IsRunning());
  // The animation starts at the dialog's time.
  Frames(500);
  // Taken with no frame between it and AddTo, so it equals the start time the animation gets. The
  // table below counts from it.
  const uint32_t start = manager->GetCurTime();
  animation.AddTo(dialog);
  animation.Animate(start - 1);
  EXPECT_EQ(0, animation.GetItem()->GetColumn()) << "not before its start";
  ASSERT_NE(nullptr, animation.GetItem());
  EXPECT_EQ(10, animation.GetItem()->GetFrameWidth()) << "one of the four frames";
  // From frame 0 at time 0: frames 1, 2 and 0 last one frame time, frame 3
  // twice that, frame 0 three times.
  struct Step {
    uint32_t at;
    int frame;
    bool running;
  } const steps[] = {
      {0, 1, true},   {50, 1, true},  {100, 2, true},   {200, 3, true},
      {399, 3, true}, {400, 0, true}, {699, 0, true},   {700, 1, true},
      {800, 2, true}, {900, 3, true}, {1100, 0, false}, {5000, 0, false},
  };
  // The times must ascend, as one animation carries its state through the whole table. With 100 ms
  // a frame, frame 3 shows from 200 to 399 (2 x 100) and frame 0 from 400 to 699 (3 x 100). The
  // return to frame 0 at 1100 completes the second loop and stops it, so 5000 changes nothing.
  for (const Step& s : steps) {
    animation.Animate(start + s.at);
    EXPECT_EQ(s.frame, animation.GetItem()->GetColumn()) << "at " << s.at;
    EXPECT_EQ(s.running, animation.IsRunning()) << "at " << s.at;
  }
  // Reset runs it again from where it stands.
  animation.Reset(start + 6000);
  // The column is still 0 from the stop, and the first step is due at the reset time itself, so
  // this one call already shows frame 1.
  animation.Animate(start + 6000);
  EXPECT_EQ(1, animation.GetItem()->GetColumn());
}

// Going backwards, the very first step wraps from 0 to 3 and so already counts as one of the two
// loops. The next wrap, at 400 ms, is the second and last one, which leaves the animation on frame
// 3 instead of frame 0.
TEST_F(ImageControlTest, BackwardsTheFirstStepWrapsAndCountsALoopAndNoLoopsKeepsItStill) {
  Section(u"back",
          {{u"img", Strip4()}, {u"frames", u"4"}, {u"loops", u"2"}, {u"direction", u"-1"}});
  ControlAnimation back;
  back.Load(cfg.get(), u"back");
  const uint32_t start = manager->GetCurTime();
  back.AddTo(dialog);
  std::vector<int> shown;
  // Eleven samples, 100 ms apart. The section gives no "speed", so the expected list also fixes
  // the default of one step per 100 ms.
  for (uint32_t t = 0; t <= 1000; t += 100) {
    back.Animate(start + t);
    shown.push_back(back.GetItem()->GetColumn());
  }
  // 3 ends the first pass; 3 again ends the second, where it stops.
  EXPECT_EQ((std::vector<int>{3, 2, 1, 0, 3, 3, 3, 3, 3, 3, 3}), shown);

  Section(u"still", {{u"img", Strip4()}, {u"frames", u"4"}, {u"loops", u"0"}});
  ControlAnimation still;
  still.Load(cfg.get(), u"still");
  EXPECT_FALSE(still.IsRunning());
  still.AddTo(dialog);
  // With zero loops even Reset must not start it. The 500 ms that follow would be enough for
  // several steps if it did.
  still.Reset(start);
  still.Animate(start + 500);
  EXPECT_EQ(0, still.GetItem()->GetColumn());
  EXPECT_FALSE(still.IsRunning());

  // No picture: nothing to run and no combine.
  Section(u"none", {{u"frames", u"4"}, {u"combine", u"1"}});
  ControlAnimation none;
  EXPECT_FALSE(none.Load(cfg.get(), u"none"));
  EXPECT_FALSE(none.IsRunning());
  EXPECT_FALSE(none.combine);
  EXPECT_EQ(0, none.GetW());
}

TEST_F(ImageControlTest, TheSoundPlaysWhenTheStepLeavesFrameOneAndNoneOrEmptyPlayNothing) {
  Sound::Group sounds;
  std::vector<std::unique_ptr<Sound>> held;
  // "none" and the empty name are registered as well, so their silence must come from the
  // animation and not from a failed lookup.
  for (const char16_t* name : {u"tick", u"none", u""}) {
    held.emplace_back(new Sound(u"no-such-sound.ogg", true));
    sounds[name] = held.back().get();
  }
  Sound::RegisterSounds(sounds);
  struct Case {
    const char16_t* sound;
    bool plays;
  } const cases[] = {{u"tick", true}, {u"none", false}, {u"", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(wstr::ToUtf8(c.sound));
    const WString section = WString(u"s-") + c.sound;
    Section(section,
            {{u"img", Strip4()}, {u"frames", u"4"}, {u"loops", u"3"}, {u"sound", c.sound}});
    ControlAnimation animation;
    animation.Load(cfg.get(), section);
    const uint32_t start = manager->GetCurTime();
    animation.AddTo(dialog);
    animation.Animate(start);  // 0 -> 1
    EXPECT_TRUE(Sound::CheckSoundRecords(c.sound)) << "nothing yet";
    animation.Animate(start + 100);  // 1 -> 2: the sound
    // CheckSoundRecords gives true when no play is on record, hence the negation: the case that
    // plays expects false.
    EXPECT_EQ(!c.plays, Sound::CheckSoundRecords(c.sound));
    // Animate takes its time as an argument, so moving the clock skips no steps. Without the
    // advance, a wrong second start could be swallowed by the guard and go unnoticed.
    clock.Advance(1000);  // past the double-start guard
    animation.Animate(start + 200);
    animation.Animate(start + 300);
    // The two calls above stepped 2 to 3 and 3 to 0, which completes the pass without leaving
    // frame 1 again, so no new play may be on record.
    EXPECT_TRUE(Sound::CheckSoundRecords(c.sound)) << "once per pass";
  }
  // The registered sounds are owned by held, which is destroyed when the test body ends, so the
  // tables are reset before that.
  ResetAudioTables();
}

TEST_F(ImageControlTest, BackgroundFadeKeysGiveTheDialogItsFadeTimesAndShadow) {
  const WString tile = SheetFile("fade-tile.png", 1, 1, 8, 8, {Color(50, 60, 70)});
  // in and out are the expected times. "fadetime" sets both, and "fadeintime" or "fadeouttime"
  // replaces its own side only, so "fadeintime" alone leaves the fade-out at its default of 1.
  // Values below 1 are raised to 1, as the 0 and -5 of the last case show.
  struct Case {
    const char* name;
    std::vector<std::pair<WString, WString>> keys;
    int in, out;
  } const cases[] = {
      {"none", {}, 1, 1},
      {"both", {{u"fadetime", u"300"}}, 300, 300},
      {"own out", {{u"fadetime", u"300"}, {u"fadeouttime", u"500"}}, 300, 500},
      {"own in", {{u"fadeintime", u"250"}}, 250, 1},
      {"zero", {{u"fadetime", u"0"}, {u"fadeouttime", u"-5"}}, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const WString section = wstr::FromUtf8(c.name);
    Section(section, {{u"img", tile}, {u"shadow", u"4,5"}, {u"shadowcol", u"9,8,7,255"}});
    Section(section, c.keys);
    ControlBackground background;
    ASSERT_TRUE(background.Load(cfg.get(), section));
    EXPECT_EQ(c.in, background.fadeInTime);
    EXPECT_EQ(c.out, background.fadeOutTime);
    EXPECT_EQ(c.in, background.fadeTime) << "the fade time is the fade-in time";
    // A new dialog for each case, since AddTo writes the fade times and the shadow into the dialog
    // itself.
    auto* own = new CastMemberDialog(cast, 5, nullptr, nullptr);
    background.AddTo(own);
    EXPECT_EQ(nullptr, background.GetItem()) << "a background makes no item";
    EXPECT_EQ(c.in, own->GetFadeInTime());
    EXPECT_EQ(c.out, own->GetFadeOutTime());
    EXPECT_EQ(4, own->GetShadowPos().x);
    EXPECT_EQ(5, own->GetShadowPos().y);
  }
  // The section "none" was written by the first case above and holds only the picture and shadow
  // keys, so the values checked here are defaults.
  ControlBackground defaults;
  defaults.Load(cfg.get(), u"none");
  EXPECT_EQ(160, defaults.dimAlpha);
  EXPECT_EQ(1, defaults.headerHeight);
  EXPECT_EQ(0, defaults.footerHeight);
}

TEST_F(ImageControlTest, TheFillColourIsAKeyedPicturesFirstPixelElseFillcolor) {
  // The first pixel differs from all the others, so a fill colour of 33,44,55 can only have come
  // from that pixel. The keyed and plain files hold the same pixels and differ only in the
  // declared transparent colour.
  auto corner = [](int x, int y) {
    return x == 0 && y == 0 ? Color(33, 44, 55) : Color(1, 200, 1);
  };
  const WString keyed = PictureFile("fill-keyed.png", 6, 6, corner, true);
  const WString plain = PictureFile("fill-plain.png", 6, 6, corner, false);
  const WString tiny = PictureFile("fill-tiny.png", 2, 2, corner, true);
  struct Case {
    const char* name;
    WString img;
    const char16_t* tiles;
    const char16_t* fill;  // null: no "fillcolor"
    bool picture;
    Color want;
  } const cases[] = {
      {"keyed wins over fillcolor", keyed, u"1", u"100,100,100,255", true, Color(33, 44, 55)},
      {"plain takes fillcolor", plain, u"1", u"100,100,100,255", true, Color(100, 100, 100)},
      {"plain without fillcolor", plain, u"1", nullptr, true, Color(2, 5, 9)},
      // Three tiles across two pixels are empty: no picture, no first pixel.
      {"too small for its tiles", tiny, u"3", u"7,7,7,255", false, Color(7, 7, 7)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const WString section = wstr::FromUtf8(c.name);
    Section(section, {{u"img", c.img}, {u"tilecols", c.tiles}, {u"tilerows", c.tiles}});
    // A null fill leaves the key out altogether, which is how the built-in 2,5,9 comes to be
    // tested.
    if (c.fill) Section(section, {{u"fillcolor", c.fill}});
    ControlBackground background;
    // Load may report that there is no picture and still set the fill colour: the last case
    // expects false together with 7,7,7.
    EXPECT_EQ(c.picture, background.Load(cfg.get(), section));
    EXPECT_EQ(Rgb(c.want), Rgb(background.fillColor));
  }
}

// Frames of 12 x 10 are not square, so swapped width and height would show. Each tile has its own
// red value: column 2 of row 1 is number 5, giving 20 * 5 + 10 = 110.
TEST_F(ImageControlTest, ABackgroundSheetOfThreeByThreeHasNineTiles) {
  std::vector<Color> nine;
  for (int i = 0; i < 9; ++i) nine.push_back(Color(static_cast<uint8_t>(20 * i + 10), 0, 0));
  Section(u"bg", {{u"tileimage", SheetFile("nine.png", 3, 3, 12, 10, nine)},
                  {u"tilecols", u"3"},
                  {u"tilerows", u"3"}});
  ControlBackground background;
  ASSERT_TRUE(background.Load(cfg.get(), u"bg")) << "\"tileimage\" when \"img\" names nothing";
  Image* tiles = background.image.get();
  EXPECT_EQ(12, tiles->GetW());
  EXPECT_EQ(10, tiles->GetH());
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) {
      ASSERT_TRUE(tiles->SetFrame(c, r));
      EXPECT_EQ(20 * (r * 3 + c) + 10, tiles->GetCanvas()->GetPixel(5, 5).GetR()) << c << "," << r;
    }
  }
}

TEST_F(ImageControlTest, ButtonsBecomeTheEnterAndEscItemsAsTheirFlagsSay) {
  const WString strip = SheetFile("button.png", 4, 1, 30, 20, {Color(0, 150, 0)});
  struct Case {
    const char* name;
    const char16_t* enter;
    const char16_t* esc;
    bool isEnter, isEsc;
  } const cases[] = {
      {"plain", u"0", u"0", false, false},
      {"enter", u"1", u"0", true, false},
      {"esc", u"0", u"1", false, true},
      {"both", u"1", u"1", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A configuration of its own for each case, because the list and the button section keep the
    // same names throughout.
    auto file = MemoryConfig();
    file->Write(u"list", u"1", u"ok");
    file->Write(u"ok", u"type", u"button");
    file->Write(u"ok", u"img", strip);
    file->Write(u"ok", u"id", u"4");
    file->Write(u"ok", u"exitcode", u"2");
    file->Write(u"ok", u"enter", c.enter);
    file->Write(u"ok", u"esc", c.esc);
    auto* own = new CastMemberDialog(cast, 5, nullptr, nullptr);
    // The list section names the sections of the controls, here just "ok", and the return value is
    // the number of controls added.
    EXPECT_EQ(1, own->AddControlsFromConfig(file.get(), u"list"));
    DialogItem* button = own->GetItemByID(4);
    ASSERT_NE(nullptr, button);
    EXPECT_EQ(2, button->GetExit());
    EXPECT_EQ(c.isEnter, own->GetEnterKeyItem() == button);
    EXPECT_EQ(c.isEsc, own->GetEscKeyItem() == button);
  }
  // The size is the item's: nothing before it exists; "enabled" 0 greys it.
  Section(u"off", {{u"img", strip}, {u"enabled", u"0"}});
  ControlButton off;
  ASSERT_TRUE(off.Load(cfg.get(), u"off"));
  EXPECT_EQ(0, off.GetW());
  // The section gives neither an id nor an exit code, so the item takes the 8 and 0 passed here.
  off.AddTo(dialog, 8, 0);
  ASSERT_NE(nullptr, off.GetItem());
  EXPECT_EQ(8, off.GetItem()->GetID());
  EXPECT_EQ(0, off.GetItem()->GetExit());
  EXPECT_TRUE(off.GetItem()->GetInactive());
  EXPECT_EQ(30, off.GetW());
  EXPECT_EQ(20, off.GetH());
  Section(u"nothing", {{u"img", u"no-such-button.png"}});
  ControlButton nothing;
  EXPECT_FALSE(nothing.Load(cfg.get(), u"nothing"));
}

// A button, check box or radio whose picture cannot be loaded shows the
// application's missing-file picture in each of its looks, at its place,
// and its area (one look) takes clicks.
TEST_F(ImageControlTest, AControlWithoutItsPictureShowsTheMissingFilePictureInEachLook) {
  // This setting lives outside the fixture, so TearDown does not undo it; the last line of the
  // test does, to keep the cross out of later tests.
  imagehooks::SetMissingFilePicture(
      PictureFile("cross.png", 14, 24, [](int, int) { return Color(200, 0, 0); }));
  auto file = MemoryConfig();
  file->Write(u"list", u"1", u"ok");
  file->Write(u"list", u"2", u"box");
  file->Write(u"list", u"3", u"one");
  for (const char16_t* section : {u"ok", u"box", u"one"}) {
    file->Write(section, u"img", u"no-such-picture.png");
    file->Write(section, u"perpixel", u"1");
  }
  file->Write(u"ok", u"type", u"button");
  file->Write(u"ok", u"id", u"4");
  file->Write(u"ok", u"pos", u"20,30");
  file->Write(u"box", u"type", u"checkbox");
  file->Write(u"box", u"id", u"5");
  file->Write(u"box", u"pos", u"60,30");
  for (const char16_t* section : {u"box", u"one"}) {
    file->Write(section, u"str", u"Music");
    file->Write(section, u"font", kFontFile);
    file->Write(section, u"fontsize", u"12");
  }
  file->Write(u"one", u"type", u"radio");
  file->Write(u"one", u"id", u"6");
  file->Write(u"one", u"pos", u"100,30");
  auto* own = new CastMemberDialog(cast, 5, nullptr, nullptr);
  EXPECT_EQ(3, own->AddControlsFromConfig(file.get(), u"list"));
  for (int id : {4, 5, 6}) {
    SCOPED_TRACE(id);
    DialogItem* item = own->GetItemByID(id);
    ASSERT_NE(nullptr, item);
    // Cut into four looks like an ordinary button strip, the picture would give a frame width of
    // 14 / 4 = 3.
    EXPECT_EQ(14, item->GetFrameWidth()) << "one look, the whole missing-file picture";
    EXPECT_EQ(24, item->GetFrameHeight());
    // The look's middle, on the screen, takes the click.
    const Fr::Rectangle at = item->GetScreenRect();
    EXPECT_TRUE(item->Contains(at.GetX() + 7, at.GetY() + 4));
  }
  imagehooks::SetMissingFilePicture(u"");
}

TEST_F(ImageControlTest, AKnobWithItsOwnPerPixelFlagStillGetsTheSlidersColourKey) {
  auto picture = [](int x, int y) {
    return x == 0 && y == 0 ? Color(254, 0, 254) : Color(9, 9, 9);
  };
  const WString track = PictureFile("track.png", 100, 12, picture);
  const WString knob = PictureFile("knob.png", 12, 12, picture);
  // True when the surface has a colour key; a null image gives false.
  auto keyed = [](Image* image) {
    return image && (image->GetCanvas()->GetSurface()->flags & SDL_SRCCOLORKEY) != 0;
  };
  // True when the surface format has an alpha channel of its own, which does not rule out a colour
  // key as well.
  auto alpha = [](Image* image) {
    return image && image->GetCanvas()->GetSurface()->format->Amask != 0;
  };
  // The key follows "perpixel" for knob and track alike, while the knob's alpha follows
  // "perpixelknob" and falls back to "perpixel" when that is not given. In the second case the
  // knob therefore has both alpha and key.
  struct Case {
    const char* name;
    const char16_t* perPixel;
    const char16_t* perPixelKnob;  // null: not given
    bool knobAlpha, knobKeyed, trackKeyed;
  } const cases[] = {
      {"keyed", u"0", nullptr, false, true, true},
      {"own knob alpha", u"0", u"1", true, true, true},
      {"all alpha", u"1", nullptr, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const WString section = wstr::FromUtf8(c.name);
    Section(section, {{u"leftimage", track},
                      {u"rightimage", track},
                      {u"knobimage", knob},
                      {u"perpixel", c.perPixel},
                      {u"orientation", u"1"},
                      {u"knoboffset", u"-3"}});
    if (c.perPixelKnob) Section(section, {{u"perpixelknob", c.perPixelKnob}});
    ControlSlider slider;
    ASSERT_TRUE(slider.Load(cfg.get(), section));
    EXPECT_EQ(c.knobAlpha, alpha(slider.knobImage.get()));
    EXPECT_EQ(c.knobKeyed, keyed(slider.knobImage.get()));
    EXPECT_EQ(c.trackKeyed, keyed(slider.leftImage.get()));
    EXPECT_EQ(c.trackKeyed, keyed(slider.rightImage.get()));
    EXPECT_TRUE(slider.orientation);
    EXPECT_EQ(100, slider.GetW());
    EXPECT_EQ(12, slider.GetH());
  }
  ControlSlider slider;
  // Reuses the section of the first case. No start value is given there, so the 50 below is the
  // default.
  slider.Load(cfg.get(), u"keyed");
  slider.AddTo(dialog);
  ASSERT_NE(nullptr, slider.GetItem());
  EXPECT_EQ(50, slider.GetItem()->GetSliderValue());
  EXPECT_EQ(-3, slider.GetItem()->GetIndent()) << "the knob offset";
  Section(u"lost", {{u"leftimage", track}});
  ControlSlider lost;
  EXPECT_FALSE(lost.Load(cfg.get(), u"lost")) << "no knob";
  EXPECT_FALSE(lost.orientation) << "a missing orientation reads 0";
}

// Both corners belong to the line, so each extent is the difference plus one: 20 to 80 gives a
// height of 61, and 5,5 with 2,3 gives 4 x 3 at 2,3. Equal corners still give one pixel.
TEST_F(ImageControlTest, ALineCoversBothCornersWhicheverWayRoundTheyCome) {
  struct Case {
    const char16_t* upperLeft;
    const char16_t* lowerRight;
    int x, y, w, h;
  } const cases[] = {
      {u"10,20", u"10,80", 10, 20, 1, 61},
      {u"10,80", u"10,20", 10, 20, 1, 61},
      {u"5,5", u"2,3", 2, 3, 4, 3},
      {u"0,0", u"0,0", 0, 0, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(wstr::ToUtf8(c.upperLeft) + " " + wstr::ToUtf8(c.lowerRight));
    const WString section = WString(u"line ") + c.upperLeft + u" " + c.lowerRight;
    Section(section, {{u"upperleft", c.upperLeft},
                      {u"lowerright", c.lowerRight},
                      {u"col", u"0,0,255,255"},
                      {u"pos", u"99,99"}});
    ControlLine line;
    EXPECT_TRUE(line.Load(cfg.get(), section));
    EXPECT_EQ(c.w, line.GetW());
    EXPECT_EQ(c.h, line.GetH());
    line.AddTo(dialog);
    ASSERT_NE(nullptr, line.GetItem());
    Canvas canvas(120, 120, nullptr);
    canvas.Clear(Color(0, 0, 0));
    line.GetItem()->Paint(&canvas, 0, 0, true);
    EXPECT_EQ("0,0,255", Rgb(canvas.GetPixel(c.x, c.y))) << "\"pos\" does not place it";
    EXPECT_EQ("0,0,255", Rgb(canvas.GetPixel(c.x + c.w - 1, c.y + c.h - 1)));
    // The pixel diagonally beyond the lower right corner must keep the background, which catches
    // an extent that is one too large.
    EXPECT_EQ("0,0,0", Rgb(canvas.GetPixel(c.x + c.w, c.y + c.h)));
  }
}

TEST_F(ImageControlTest, AListBoxNeedsAFontAndStartsEmpty) {
  Section(u"nofont", {{u"dim", u"150,90"}, {u"textcol", u"1,1,1,255"}, {u"buttonwidth", u"30"}});
  ControlListBox bare;
  // A failed Load still reads the size, as the 150 below shows, but stops before the list's own
  // keys. AddTo may still be called afterwards and then makes no item.
  EXPECT_FALSE(bare.Load(cfg.get(), u"nofont"));
  EXPECT_EQ(16, bare.buttonWidth) << "not read without a font";
  EXPECT_EQ(150, bare.GetW());
  bare.AddTo(dialog);
  EXPECT_EQ(nullptr, bare.GetItem());

  Section(u"list", {{u"dim", u"150,90"},
                    {u"font", kFontFile},
                    {u"buttonwidth", u"30"},
                    {u"pos", u"5,6"},
                    {u"id", u"12"}});
  // The entries belong to the dialog and not to the control, so one is put there beforehand to
  // show that AddTo empties the list.
  dialog->GetListBoxEntries().push_back(u"left over");
  ControlListBox list;
  ASSERT_TRUE(list.Load(cfg.get(), u"list"));
  EXPECT_EQ(30, list.buttonWidth);
  list.AddTo(dialog);
  ASSERT_NE(nullptr, list.GetItem());
  EXPECT_EQ(list.GetItem(), dialog->GetListboxItem());
  EXPECT_TRUE(dialog->GetListBoxEntries().empty());
  EXPECT_EQ(30, list.GetItem()->GetListButtonWidth());
  EXPECT_EQ(150, list.GetItem()->GetBoxSize().GetW());
  EXPECT_EQ(90, list.GetH());
}

}  // namespace
