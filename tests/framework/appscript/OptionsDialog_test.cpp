// Tests of the options and high-detail dialogs on the menu with real frames and clicks: the volume scale, full screen and Esc, when "game.cfg" is written, the test sound and "soundcontrolsmusic", high detail and the version line.
#include "framework/appscript/OptionsDialog.h"

#include <gtest/gtest.h>

#include <string>

#include "SoundGen.h"
#include "framework/appscript/PlayerDialogsTestEnv.h"
#include "framework/appscript/TellAFriendDialog.h"
#include "framework/media/Channel.h"
#include "framework/media/Music.h"

namespace {

// Volumes run from 0 to 127 and slider positions from 0 to 100. The expected pairs fit a scaling
// by 100/127 that rounds to the nearest whole number: 64 gives 50.4 and so 50, while 99 gives
// 77.95 and so 78, where cutting off would give 77. Values outside the range, such as 128 and -5,
// end at the nearer limit.
TEST(OptionsVolume, TheSliderAndTheSettingsShareOneScale) {
  struct Case {
    int volume, percent;
  } const toSlider[] = {{0, 0}, {1, 1}, {64, 50}, {99, 78}, {127, 100}, {128, 100}, {-5, 0}};
  for (const Case& c : toSlider)
    EXPECT_EQ(c.percent, optionsvolume::VolumeToSlider(c.volume)) << c.volume;
  // The way back scales by 127/100 and rounds as well: 50 gives 63.5 and so 64, 78 gives 99.06 and
  // so 99. The round trip at the end can hold because one slider step is 1.27 volume steps, so
  // rounding to a whole volume shifts a position by less than half a step.
  struct Back {
    int percent, volume;
  } const toVolume[] = {{0, 0}, {1, 1}, {50, 64}, {78, 99}, {100, 127}, {120, 127}};
  for (const Back& c : toVolume)
    EXPECT_EQ(c.volume, optionsvolume::SliderToVolume(c.percent)) << c.percent;
  // Every slider position survives the settings (and so a restart).
  for (int p = 0; p <= 100; ++p)
    EXPECT_EQ(p, optionsvolume::VolumeToSlider(optionsvolume::SliderToVolume(p))) << p;
}

class OptionsTest : public PlayerDialogsTest {
 protected:
  // Goes through the menu button as a player would, so StartMenu must have run. The checks are
  // EXPECT because gtest's ASSERT macros return without a value and do not compile in a function
  // that returns a reference. The reference is good only until the options are opened again, which
  // deletes this dialog.
  OptionsDialog& OpenOptions() {
    ClickMember(Script().GetMenuButton(kMenuButtonOptions));
    OptionsDialog* dialog = Options();
    EXPECT_NE(nullptr, dialog);
    Settle();
    EXPECT_EQ(dialog, ActiveDialog());
    return *dialog;
  }
  // A press on the slider's track at fraction f of its travel (0 left, 1 right).
  void PressSlider(DialogItem* slider, double f) {
    // The button stays down when this helper ends, so a test can look at the dialog while the
    // slider is held. A failed ASSERT leaves only the helper, not the test that called it.
    ASSERT_NE(nullptr, slider);
    // The track picture is 100 pixels wide and the knob 10, so the knob's centre starts 5 pixels
    // from the left edge and travels 90: f = 0.5 presses at 5 + 45 = 50 and f = 1 at 95. Other
    // picture sizes in SetUp would need other numbers here.
    const int x = slider->GetScreenX() + 5 + static_cast<int>(f * 90);
    const int y = slider->GetScreenY() + 5;
    testmouse::Mouse mouse = ManagerMouse();
    mouse.MoveTo(x, y);
    mouse.Press(x, y);
    Frame();
  }
  // Lets go at the left end of the track, wherever the press was. Tests that pressed at 1.0 still
  // expect 100 afterwards, so they rely on a release not moving the knob.
  void Release(DialogItem* slider) {
    ManagerMouse().Release(slider->GetScreenX() + 5, slider->GetScreenY() + 5);
    Frame();
  }
  // Call it before StartMenu, so that the menu layout already names the sound when the script
  // loads it. It writes the whole menu file again, with the tone as its volumesound and no music.
  void WriteClickSound() {
    soundgen::ToneSpec spec;
    spec.durationMs = 300;
    ASSERT_TRUE(soundgen::WriteTone((program_ / "click.ogg").string(), spec));
    WriteMenu(wstr::ToUtf8(wstr::FromUtf8((program_ / "click.ogg").string())));
  }
};

// The sliders are pulled to opposite ends, sounds from 64 up to 127 and music from 127 down to 0,
// so each final value differs from its start. Each value is followed from the slider to the
// application and its settings, and after OK into the file.
TEST_F(OptionsTest, TheSlidersShowTheStoredVolumesAndChangeThemAtOnce) {
  StartMenu();
  OptionsDialog& dialog = OpenOptions();
  DialogItem* sounds = dialog.GetItemByID(OptionsDialog::kItemSounds);
  DialogItem* music = dialog.GetItemByID(OptionsDialog::kItemMusic);
  ASSERT_NE(nullptr, sounds);
  ASSERT_NE(nullptr, music);
  EXPECT_EQ(50, sounds->GetSliderValue()) << "soundsvol 64";
  EXPECT_EQ(100, music->GetSliderValue()) << "musicvol 127";
  // Taken before the sounds slider moves, so the later comparison shows whether that drag touched
  // the music.
  const int musicBefore = App().musicVolume;
  PressSlider(sounds, 1.0);
  Release(sounds);
  EXPECT_EQ(100, sounds->GetSliderValue());
  EXPECT_EQ(127, App().soundsVolume);
  EXPECT_EQ(127, App().game->soundsvol);
  EXPECT_EQ(musicBefore, App().musicVolume) << "the sounds slider leaves the music alone";
  PressSlider(music, 0.0);
  Release(music);
  EXPECT_EQ(0, App().musicVolume);
  EXPECT_EQ(0, App().game->musicvol);
  EXPECT_TRUE(dialog.IsChanged());
  EXPECT_FALSE(UserFileExists("game.cfg")) << "nothing is written before OK";
  ClickItem(dialog.GetItemByID(OptionsDialog::kItemOk));
  Settle();
  EXPECT_EQ(nullptr, ActiveDialog());
  // A fresh ConfigFileGame reads the file again, so these values show what was written and not
  // merely what the settings object holds in memory.
  ConfigFileGame reread(u"game.cfg");
  EXPECT_EQ(127, reread.soundsvol);
  EXPECT_EQ(0, reread.musicvol);
}

// The check of IsChanged adds to the one for the missing file: the settings are also written when
// their object ends, so a change left behind here would still reach the file later.
TEST_F(OptionsTest, OkWithNothingChangedWritesNothing) {
  StartMenu();
  OptionsDialog& dialog = OpenOptions();
  EXPECT_FALSE(dialog.IsChanged());
  ClickItem(dialog.GetItemByID(OptionsDialog::kItemOk));
  Settle();
  EXPECT_EQ(nullptr, ActiveDialog());
  EXPECT_FALSE(UserFileExists("game.cfg"));
  EXPECT_FALSE(App().game->IsChanged()) << "nothing waits to be written at the end either";
}

TEST_F(OptionsTest, EscPutsFullScreenAndTheVolumesBackInTheSettingsAndInWhatPlays) {
  // One click leaves the box different from its start, two bring it back. An Esc that simply
  // flipped the setting once more would pass with one click but leave full screen on after two, so
  // both counts are needed.
  for (int toggles : {1, 2}) {
    StartMenu();
    OptionsDialog& dialog = OpenOptions();
    DialogItem* box = dialog.GetItemByID(OptionsDialog::kItemFullScreen);
    ASSERT_NE(nullptr, box);
    EXPECT_FALSE(box->GetState()) << "the window is not full screen";
    for (int i = 0; i < toggles; ++i) ClickItem(box);
    // The setting follows the box at each click, before OK: true after one click, false again
    // after two.
    EXPECT_EQ(toggles % 2 == 1, App().game->fullscreen);
    // Both volumes too: they take effect while the dialog is open, and go
    // back with everything else.
    PressSlider(dialog.GetItemByID(OptionsDialog::kItemSounds), 1.0);
    Release(dialog.GetItemByID(OptionsDialog::kItemSounds));
    PressSlider(dialog.GetItemByID(OptionsDialog::kItemMusic), 0.0);
    Release(dialog.GetItemByID(OptionsDialog::kItemMusic));
    EXPECT_EQ(127, App().soundsVolume);
    EXPECT_EQ(0, App().musicVolume);
    Key(SDLK_ESCAPE);
    Settle();
    EXPECT_EQ(nullptr, ActiveDialog()) << "Esc closes the dialog";
    EXPECT_FALSE(App().game->fullscreen);
    EXPECT_EQ(64, App().game->soundsvol);
    EXPECT_EQ(127, App().game->musicvol);
    EXPECT_EQ(64, App().soundsVolume) << "what plays is what the settings say";
    EXPECT_EQ(127, App().musicVolume) << "what plays is what the settings say";
    // Opened again, the sliders show what plays.
    OptionsDialog& again = OpenOptions();
    EXPECT_EQ(50, again.GetItemByID(OptionsDialog::kItemSounds)->GetSliderValue());
    EXPECT_EQ(100, again.GetItemByID(OptionsDialog::kItemMusic)->GetSliderValue());
    Key(SDLK_ESCAPE);
    Settle();
    // The script goes first and takes its dialogs with it, so no dialog is left that could change
    // the settings when their object ends.
    script.reset();
    // The settings are written at the program's end: they hold nothing of the dialog.
    App().game.reset();
    ConfigFileGame reread(u"game.cfg");
    EXPECT_FALSE(reread.fullscreen) << toggles;
    EXPECT_EQ(64, reread.soundsvol) << toggles;
    EXPECT_EQ(127, reread.musicvol) << toggles;
    EXPECT_FALSE(reread.checkcpu) << toggles;
    // The next round's menu needs a settings object again; this one starts from what the round
    // left on disk.
    App().game = std::make_unique<ConfigFileGame>(u"game.cfg");
  }
}

// Three clicks from off go on, off, on. The stored state must therefore be the last one, which
// differs both from the start and from the click before it.
TEST_F(OptionsTest, OkAppliesTheLastFullScreenState) {
  StartMenu();
  OptionsDialog& dialog = OpenOptions();
  DialogItem* box = dialog.GetItemByID(OptionsDialog::kItemFullScreen);
  for (int i = 0; i < 3; ++i) ClickItem(box);
  ClickItem(dialog.GetItemByID(OptionsDialog::kItemOk));
  Settle();
  ConfigFileGame reread(u"game.cfg");
  EXPECT_TRUE(reread.fullscreen);
}

// SetUp stores highdetail=1, so the box starts ticked and one click turns the detail off in the
// application and the settings together. The information dialog opens above the options while that
// change is pending, and the last Esc must still find the old value to put back.
TEST_F(OptionsTest, HighDetailTakesEffectAtOnceAndMoreInfoExplainsIt) {
  StartMenu();
  OptionsDialog& dialog = OpenOptions();
  DialogItem* box = dialog.GetItemByID(OptionsDialog::kItemHighDetail);
  ASSERT_NE(nullptr, box);
  EXPECT_TRUE(box->GetState());
  ClickItem(box);
  EXPECT_FALSE(App().highDetail);
  EXPECT_FALSE(App().game->highdetail);
  ClickItem(dialog.GetItemByID(OptionsDialog::kItemMoreInfo));
  // The cast gives null when the slot is empty and also when it holds another kind of dialog, so
  // the ASSERT covers both.
  auto* info = dynamic_cast<HighDetailDialog*>(Script().GetChildDialog(AppScript::kChildHighDetail));
  ASSERT_NE(nullptr, info);
  Settle();
  EXPECT_EQ(info, ActiveDialog());
  EXPECT_EQ(kDialogHighDetail, info->GetID());
  ClickItem(info->GetItemByID(1));
  Settle();
  EXPECT_EQ(&dialog, ActiveDialog()) << "its OK leads back to the options";
  // A second one from the same reader has its button too.
  ClickItem(dialog.GetItemByID(OptionsDialog::kItemMoreInfo));
  auto* again = dynamic_cast<HighDetailDialog*>(Script().GetChildDialog(AppScript::kChildHighDetail));
  ASSERT_NE(nullptr, again);
  EXPECT_NE(nullptr, again->GetItemByID(1));
  Settle();
  Key(SDLK_ESCAPE);  // closes the information (its OK is not the Esc item: nothing)
  Settle();
  // This click needs the information dialog still open after the Esc above: its layout marks no
  // button with esc=1. Once it is closed, the next Esc goes to the options dialog and cancels the
  // change.
  ClickItem(again->GetItemByID(1));
  Settle();
  Key(SDLK_ESCAPE);
  Settle();
  EXPECT_TRUE(App().highDetail) << "Esc puts high detail back";
  EXPECT_TRUE(App().game->highdetail);
}

// The expected text joins two sources from the set-up: the label's own "ver" from the options
// layout and the product version "3.4" given to Debug.
TEST_F(OptionsTest, TheVersionLineNamesTheProgramsVersion) {
  StartMenu();
  OptionsDialog& dialog = OpenOptions();
  ASSERT_NE(nullptr, dialog.GetItemByID(OptionsDialog::kItemVersion));
  EXPECT_EQ(u"ver 3.4", dialog.GetItemByID(OptionsDialog::kItemVersion)->GetText());
}

// The click sound is written before the menu starts and checked before the dialog opens, so a
// missing test channel later points to the slider and not to a sound that failed to load.
TEST_F(OptionsTest, DraggingTheSoundsSliderPlaysTheTestSoundUntilTheDialogGoes) {
  ASSERT_TRUE(audio);
  WriteClickSound();
  StartMenu();
  ASSERT_NE(nullptr, Script().GetMenuClickSound());
  OptionsDialog& dialog = OpenOptions();
  DialogItem* sounds = dialog.GetItemByID(OptionsDialog::kItemSounds);
  PressSlider(sounds, 0.5);
  // The pointer is kept because the dialog gives up its own on release; whether the sound has
  // ended is then asked of the channel itself.
  Channel* channel = dialog.GetTestChannel();
  ASSERT_NE(nullptr, channel);
  EXPECT_TRUE(channel->IsPlaying());
  Release(sounds);
  EXPECT_EQ(nullptr, dialog.GetTestChannel());
  EXPECT_FALSE(channel->IsPlaying()) << "the release ends it";
  PressSlider(sounds, 0.7);
  channel = dialog.GetTestChannel();
  ASSERT_NE(nullptr, channel);
  ASSERT_TRUE(channel->IsPlaying());
  // The dialog goes while the slider is held: the sound goes with it.
  Script().ShowOptions();
  // No frame runs after ShowOptions, so the sound has to end within that call and not at some
  // later step.
  EXPECT_FALSE(channel->IsPlaying());
  // The old dialog's items are gone by now, so the mouse button is let go at a fixed point instead
  // of through Release(sounds).
  ManagerMouse().Release(0, 0);
}

TEST_F(OptionsTest, TheMusicSliderPlaysTheMenuMusicOnlyWhenNonePlays) {
  ASSERT_TRUE(audio);
  soundgen::ToneSpec spec;
  // Three seconds, so that the tune is still playing through the first half of the test.
  spec.durationMs = 3000;
  ASSERT_TRUE(soundgen::WriteTone((program_ / "tune.ogg").string(), spec));
  WriteMenu("0", (program_ / "tune.ogg").string());
  StartMenu();
  ASSERT_NE(nullptr, Script().GetMenuMusic());
  ASSERT_TRUE(Music::IsPlaying()) << "the menu music plays";
  OptionsDialog& dialog = OpenOptions();
  DialogItem* music = dialog.GetItemByID(OptionsDialog::kItemMusic);
  PressSlider(music, 0.5);
  EXPECT_FALSE(dialog.PreviewMusicPlaying()) << "the playing music is not started again";
  Release(music);
  EXPECT_TRUE(Music::IsPlaying());
  EXPECT_FALSE(Music::IsFadingOut()) << "nor faded out on release";
  // Silence is the condition for the second half: the same press that left the playing music alone
  // must now start it.
  Music::Stop();
  PressSlider(music, 0.5);
  EXPECT_TRUE(dialog.PreviewMusicPlaying());
  EXPECT_TRUE(Music::IsPlaying()) << "no music: dragging plays the menu music";
  Release(music);
  EXPECT_FALSE(dialog.PreviewMusicPlaying());
  // A fade-out that starts early in the 500 ms fade-in ends at the mixer's
  // next step, which its audio thread may already have taken.
  EXPECT_TRUE(Music::IsFadingOut() || !Music::IsPlaying()) << "and the release fades it out";
}

TEST_F(OptionsTest, WhenTheSoundsSliderControlsTheMusicItMovesBothAndPlaysNoTestSound) {
  ASSERT_TRUE(audio);
  // The menu has a click sound here too, so the missing test channel comes from the setting and
  // not from a menu without a sound.
  WriteClickSound();
  WriteLayouts("", "[soundsslider]\nsoundcontrolsmusic=1\n");
  StartMenu();
  OptionsDialog& dialog = OpenOptions();
  EXPECT_TRUE(dialog.SoundsSliderControlsMusic());
  DialogItem* sounds = dialog.GetItemByID(OptionsDialog::kItemSounds);
  PressSlider(sounds, 1.0);
  EXPECT_EQ(nullptr, dialog.GetTestChannel());
  // Asks about all channels, so a sound started outside the dialog's test channel would show up as
  // well.
  EXPECT_TRUE(Channel::AllStopped());
  Release(sounds);
  EXPECT_EQ(127, App().soundsVolume);
  EXPECT_EQ(127, App().musicVolume);
  EXPECT_EQ(127, App().game->musicvol);
}

// The tell-a-friend button opens the dialog; its send button sends only a
// valid friend's address, through the application's web request, and the
// confirmation follows 800 ms later.
TEST_F(OptionsTest, TellAFriendSendsAValidAddressAndConfirmsItLater) {
  // The options layout ends with use=0 in this section; the later use=1 replaces it and brings in
  // the button, which gets its picture and place from the second section.
  WriteLayouts("", "[tellafriend]\nuse=1\n[tellafriendbutton]\ntype=button\nimg=images/add.png\n"
                   "pos=60,70\n");
  const std::string font = "font=" + TestFontPath() + "\nfontsize=8\n";
  const std::string input = "dim=100,12\nlimit=40\n" + font +
                            "col=0,0,0,255\nbackcol=255,255,255,255\n";
  WriteProgramFile(
      "cfg/dtellfriend.cfg",
      "[bodytext]\npos=2,2\ndim=140,12\njustify=1\n" + font + "col=255,255,255,255\n"
      "shadowdepth=0\n[textinput]\npos=40,20\n" + input + "[textinput2]\npos=40,40\n" + input +
      "[info]\npos=2,20\nwidth=36\n" + font + "col=255,255,0,255\nshadowcol=0,0,0,0\n"
      "[info2]\npos=2,40\nwidth=36\n" + font + "col=255,255,0,255\n"
      "[text]\ntitle=Tell\nnotvalid=Bad\nto=Friend\nfrom=You\n"
      "[dialog]\ncontrols=list\ntext=0\nmargin=2\nminsize=150,80\npos=4,10\n[list]\n1=box\n"
      "2=send\n[box]\ntype=background\nimg=images/tile.png\nheaderheight=0\n"
      "[send]\ntype=button\nimg=images/ok.png\nid=1\nexitcode=0\npos=10,60\n"
      "[confirmation]\ncontrols=clist\ntext=Thanks\nminsize=80,40\n" + font +
      "[clist]\n1=cbox\n[cbox]\ntype=background\nimg=images/tile.png\nheaderheight=0\n"
      "fadetime=200\n"
      "pos=30,40\n");
  StartMenu();
  OptionsDialog& dialog = OpenOptions();
  ClickItem(dialog.GetItemByID(OptionsDialog::kItemTellAFriend));
  auto* tell =
      dynamic_cast<TellAFriendDialog*>(Script().GetChildDialog(AppScript::kChildTellAFriend));
  ASSERT_NE(nullptr, tell) << "the button opens the dialog into the script's slot";
  Settle();
  EXPECT_EQ(tell, ActiveDialog());
  auto confirmation = [&]() -> CastMember* { return dialog.GetConfirmation(); };

  // An address without "@": nothing is sent and the dialog stays.
  tell->GetToInput()->SetText(u"pal");
  ClickItem(tell->GetItemByID(TellAFriendDialog::kSendItem));
  // 100 frames of 10 ms are 1000 ms, longer than the 800 ms delay, so a confirmation wrongly set
  // going by the bad address would have appeared by now.
  for (int i = 0; i < 100; ++i) Frame();
  EXPECT_TRUE(Players().webRequests.empty());
  EXPECT_EQ(nullptr, confirmation());
  EXPECT_EQ(tell, ActiveDialog());

  tell->GetFromInput()->SetText(u" me@a.b ");
  tell->GetToInput()->SetText(u"pal@c.d");
  ClickItem(tell->GetItemByID(TellAFriendDialog::kSendItem));
  // An ASSERT, because the next lines index the first request.
  ASSERT_EQ(1u, Players().webRequests.size());
  EXPECT_EQ(1, Players().webRequests[0].mode);
  EXPECT_EQ(u"me@a.b", Players().webRequests[0].first) << "trimmed";
  EXPECT_EQ(u"pal@c.d", Players().webRequests[0].second);
  for (int i = 0; i < 76; ++i) Frame();  // 770 ms after the send
  EXPECT_EQ(nullptr, confirmation()) << "not before 800 ms";
  // Six more frames bring the time to about 830 ms, just past the delay.
  for (int i = 0; i < 6; ++i) Frame();
  CastMember* first = confirmation();
  ASSERT_NE(nullptr, first) << "the confirmation follows the send";
  EXPECT_EQ(TellAFriendDialog::kConfirmationId, first->GetID());

  // The player closes the confirmation and, while it fades out, the options
  // dialog, and opens the options again, which deletes the old dialog: the
  // confirmation goes with it and never reports its end to it.
  static_cast<CastMemberDialog*>(first)->DetachDialog();
  dialog.EscKeyPressed();
  // A single 10 ms frame leaves the confirmation inside its 200 ms fade-out, so it still exists
  // when the options are opened again. Waiting longer here would let it finish by itself and test
  // nothing.
  Frame();
  Script().ShowOptions();
  Settle();
  // Searches the cast itself, since the dialog that could have been asked for its confirmation no
  // longer exists.
  for (CastMember* member : MenuCast()->GetCastMembers()) {
    EXPECT_NE(TellAFriendDialog::kConfirmationId, member->GetID())
        << "a confirmation outlived the dialog it reports to";
  }
}

}  // namespace
