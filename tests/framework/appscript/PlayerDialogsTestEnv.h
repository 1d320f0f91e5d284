// Shared set-up of the player and options dialog tests: the script's menu on the fake application with small layouts for the play-as, enter-name, delete-name, options and high-detail dialogs.
#ifndef TESTS_FRAMEWORK_APPSCRIPT_PLAYERDIALOGSTESTENV_H
#define TESTS_FRAMEWORK_APPSCRIPT_PLAYERDIALOGSTESTENV_H

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "framework/appscript/AnimatedAppScript.h"
#include "framework/appscript/AppScriptTestEnv.h"
#include "framework/appscript/ConfigFilePlayers.h"
#include "framework/appscript/NameDialogs.h"
#include "framework/appscript/OptionsDialog.h"
#include "framework/appscript/PlayAsDialog.h"
#include "framework/cast/CastMemberButton.h"
#include "framework/cast/CastMemberText.h"
#include "framework/dialogs/DialogItem.h"
#include "framework/media/Canvas.h"

// The application with a theme (its label defaults name the test font) and
// the player texts it is given.
class PlayerDialogsApp : public ScreenApp {
 public:
  // Reads the file at the first call and keeps it, so "cfg/skin.cfg" has to be written before
  // anything asks for the theme. The caller gets a plain pointer; the application stays the owner.
  ConfigFile* GetThemeConfig() override {
    if (!theme)
      theme = std::make_unique<ConfigFile>(u"cfg/skin.cfg", ConfigFile::Options().Plain());
    return theme.get();
  }
  // Only notes the values for the tests to read. A later call replaces them.
  void SetPlayerNames(const WString& file, const WString& name, const WString& only) override {
    playerFile = file;
    playerName = name;
    playerOnly = only;
  }
  // The web requests asked for (mode, first and second text), none sent.
  void CreateNewWebUpdater(int mode, const WString& first, const WString& second) override {
    webRequests.push_back({mode, first, second});
  }
  // Filled from a braced list in CreateNewWebUpdater, so the order mode, first, second has to
  // stay.
  struct WebRequest {
    int mode;
    WString first, second;
  };
  std::unique_ptr<ConfigFile> theme;
  // The start value "unset" lets a test tell a name that was never set from one that was set to
  // nothing.
  WString playerFile, playerName = u"unset", playerOnly;
  std::vector<WebRequest> webRequests;
};

// A script that notes the start buttons it hears and the players it is told were deleted.
class PlayerScript : public Recorded<AnimatedAppScript> {
 public:
  using Recorded<AnimatedAppScript>::Recorded;
  // Replaces the base version without calling it, so a deletion is only listed here, in the order
  // it was reported.
  void DeletedPlayer(const WString& name) override { deleted.push_back(name); }
  std::vector<WString> deleted;
};

// SetUp writes a complete set of files and a test may write some of them again before it calls
// StartMenu, which loads the menu and waits until it is idle. The helpers after that act on the
// running script through real mouse, key and frame steps, and the dialog getters look up its slots
// anew at each call.
class PlayerDialogsTest : public AppScriptTest {
 protected:
  // The base set-up comes first because the writing helpers build on it. All files are in place
  // before the application is made, so nothing can load a half-written set.
  void SetUp() override {
    AppScriptTest::SetUp();
    // An earlier test of the program may leave the pixel format of a screen
    // it has closed as the default: these tests load with none.
    Canvas::SetDefaultPixelFormat(nullptr);
    // The version label of the options dialog shows this text after its own, as "ver 3.4".
    Debug::SetProductVersion(u"3.4");
    // The start values the options tests count on: 64 shows as 50 on the sounds slider, 127 as 100
    // on the music slider.
    WriteGame("soundsvol=64\nmusicvol=127\nhighdetail=1\n");
    WriteSplash("");
    const std::string font = "font=" + TestFontPath() + "\nfontsize=9\n";
    // Labels such as the version line name no font of their own and take it from this section.
    WriteProgramFile("cfg/skin.cfg", "[theme]\nbackground=img\nmusic=music\n[controllabel]\n" +
                                         font + "col=255,255,255,255\nshadowdepth=0\n");
    WritePicture("images/menubg.png", 160, 120, 20, 30, 90);
    WritePicture("images/tile.png", 1, 1, 90, 90, 120);
    WriteStrip("images/button.png", 10, 8, 0, 160, 0);
    WriteStrip("images/ok.png", 20, 10, 0, 200, 0);
    WriteStrip("images/cancel.png", 20, 10, 200, 0, 0);
    WriteStrip("images/add.png", 20, 10, 0, 0, 200);
    WriteStrip("images/delete.png", 20, 10, 200, 200, 0);
    WriteStrip("images/arrow.png", 10, 10, 200, 0, 200);
    WriteStrip("images/check.png", 10, 10, 250, 250, 250);
    // The widths belong together: a track of 100 and a knob of 10 leave the 90 pixels of travel
    // that the options tests use to place their presses.
    WritePicture("images/track.png", 100, 10, 0, 90, 0);
    WritePicture("images/rest.png", 100, 10, 90, 0, 0);
    WritePicture("images/knob.png", 10, 10, 255, 255, 255);
    WritePicture("images/vtrack.png", 10, 60, 0, 90, 0);
    WriteMenu("0");
    WriteLayouts("", "");
    app = std::make_unique<PlayerDialogsApp>();
    // The services are given a plain pointer to the new application, so this must follow whenever
    // app is replaced.
    FrameworkServices::SetApp(app.get());
  }
  // The menu; click names its click sound ("0": none), music its music.
  void WriteMenu(const std::string& click, const std::string& music = "0") {
    const std::string font = "font=" + TestFontPath() + "\nfontsize=9\n";
    // The buttons are 8 pixels high and stand 12 apart, at 2, 14, 26 and 38, so a click on one
    // cannot land on the next. Calling the helper again writes the whole file anew, with nothing
    // kept from the call before.
    WriteProgramFile(
        "cfg/menu.cfg",
        "[background]\nimg=images/menubg.png\nfadetime=50\nvolumesound=" + click +
        "\nmusic=" + music + "\nnumstartbuttons=1\n"
        "[startbutton1]\nimg=images/button.png\npos=2,2\n"
        "[optionsbutton]\nimg=images/button.png\npos=2,14\npri=2\nalpha=255\n"
        "[quitbutton]\nimg=images/button.png\npos=2,26\npri=2\nalpha=255\n"
        "[playerbutton]\nimg=images/button.png\npos=2,38\npri=2\nalpha=255\n"
        "[welcome]\n" + font + "pos=0,108\nwidth=160\njustify=2\npri=3\ncol=255,255,255,255\n");
  }
  void TearDown() override {
    // The script was built with a pointer to the application, so it has to go before the base
    // class clears up.
    script.reset();
    AppScriptTest::TearDown();
  }
  // The cast holds because SetUp installs a PlayerDialogsApp; a test that puts another application
  // in its place must not call this.
  PlayerDialogsApp& Players() { return static_cast<PlayerDialogsApp&>(App()); }

  // The five layouts. playAsExtra goes to the end of the play-as file (a
  // later key replaces an earlier one), optionsExtra to the options file.
  void WriteLayouts(const std::string& playAsExtra, const std::string& optionsExtra) {
    const std::string font = "font=" + TestFontPath() + "\nfontsize=9\n";
    // The same frame serves each dialog. Its fade of 1 ms is over after a frame or so, which keeps
    // the waits in Settle short.
    const std::string box =
        "[box]\ntype=background\nimg=images/tile.png\ntilecols=1\ntilerows=1\nheaderheight=0\n"
        "fadetime=1\n";
    // The extra text lands after the [text] section, so it has to begin with its own section
    // header or its keys would be taken as texts.
    WriteProgramFile(
        "cfg/dplayas.cfg",
        "[dialog]\ncontrols=list\ntext=0\nmargin=2\nminsize=150,96\npos=4,4\n[list]\n1=box\n" + box +
            "[okbutton]\nimg=images/ok.png\npos=60,80\n"
            "[cancelbutton]\nimg=images/cancel.png\npos=90,80\n"
            "[deletebutton]\nimg=images/delete.png\npos=30,80\n"
            "[addbutton]\nimg=images/add.png\npos=2,80\n"
            "[upbutton]\nimg=images/arrow.png\npos=110,2\n"
            "[downbutton]\nimg=images/arrow.png\npos=110,50\n"
            "[playerlist]\npos=2,2\ndim=100,60\n" + font +
            "textcol=255,255,255,255\nhilightcol=0,0,255,255\nbackcol=0,0,0,255\n"
            "[text]\nwelcome=Welcome\nplacement=1\nclickhere=New player\n" + playAsExtra);
    // Enter is tied to OK (id 1) and Esc to Cancel (id 2), which the tests use by key and by id.
    // The limit of 12 letters leaves room for "New player", 10 letters long, which one test types
    // in full.
    WriteProgramFile(
        "cfg/dentername.cfg",
        "[dialog]\ncontrols=list\ntext=0\nmargin=2\nminsize=150,80\npos=4,20\n[list]\n1=box\n"
        "2=ok\n3=cancel\n" + box +
        "[ok]\ntype=button\nimg=images/ok.png\nid=1\nexitcode=1\npos=4,60\nenter=1\n"
        "[cancel]\ntype=button\nimg=images/cancel.png\nid=2\nexitcode=2\npos=40,60\nesc=1\n"
        "[bodytext]\nstr=Your name\npos=4,2\ndim=140,12\njustify=1\nshadowdepth=0\n" + font +
        "col=255,255,255,255\n"
        "[bodytextlocation]\nstr=Your town\npos=4,44\ndim=140,12\n" + font +
        "[textinput]\npos=4,16\ndim=140,14\nlimit=12\n" + font +
        "col=0,0,0,255\nbackcol=255,255,255,255\n"
        "[textinputlocation]\npos=4,50\ndim=140,10\n" + font +
        "[info]\npos=4,32\nwidth=140\n" + font + "col=255,255,0,255\nshadowcol=0,0,0,0\n"
        "[text]\nenter1=Up to\nenter2=letters\ncannotbeempty=Empty!\nalreadyinuse=Taken!\n");
    // Enter means Yes and Esc means No; the tests answer the question with these keys alone.
    WriteProgramFile(
        "cfg/ddelname.cfg",
        "[dialog]\ncontrols=list\ntext=0\nmargin=2\nminsize=150,60\npos=4,30\n[list]\n1=box\n" +
            box + "[bodytext]\ntype=textbox\nstr=Gone for good\npos=4,2\ndim=140,12\n" + font +
            "[deletetext]\ntype=label\nstr=Delete\npos=4,18\ndim=140,12\n" + font +
            "[yesbutton]\ntype=button\nimg=images/ok.png\npos=4,40\nenter=1\n"
            "[nobutton]\ntype=button\nimg=images/cancel.png\npos=40,40\nesc=1\n");
    // One text for both sliders, so that the press helper's pixel sums fit either of them.
    const std::string slider =
        "type=slider\nleftimage=images/track.png\nrightimage=images/rest.png\n"
        "knobimage=images/knob.png\norientation=1\n";
    // The extra text follows a [tellafriend] section with use=0, so the button is off unless a
    // test adds use=1. As in the play-as file, it needs a section header of its own.
    WriteProgramFile(
        "cfg/doptions.cfg",
        "[dialog]\ncontrols=list\ntext=0\nmargin=2\nminsize=150,100\npos=4,4\n[list]\n1=box\n"
        "2=version\n" + box +
        "[version]\ntype=label\nstr=ver\nid=20\npos=4,88\n"
        "[optionslabel]\ntype=label\nstr=Options\npos=4,2\n"
        "[fullscreen]\ntype=checkbox\nstr=Full\nimg=images/check.png\npos=4,14\n"
        "[highdetail]\nuse=1\ntype=checkbox\nstr=Detail\nimg=images/check.png\npos=60,14\n"
        "[moreinfo]\ntype=button\nimg=images/add.png\npos=110,14\n"
        "[soundsslider]\n" + slider + "pos=4,30\n"
        "[musicslider]\n" + slider + "pos=4,50\n"
        "[okbutton]\ntype=button\nimg=images/ok.png\npos=100,70\n"
        "[tellafriend]\nuse=0\n" + optionsExtra);
    // The OK button names neither enter nor esc, so Esc does nothing while this dialog is on top.
    WriteProgramFile(
        "cfg/dhighdetail.cfg",
        "[dialog]\ncontrols=list\ntext=0\nmargin=2\nminsize=120,50\npos=10,10\n[list]\n1=box\n" +
            box + "[bodytext]\ntype=textbox\nstr=More sparkle\npos=4,2\ndim=110,12\n" + font +
            "[okbutton]\ntype=button\nimg=images/ok.png\npos=4,30\n");
  }

  // The fixture owns the script and the manager gets a plain pointer. The new script is built
  // before reset deletes an old one, so tests that start the menu in a loop empty script
  // themselves first. The wait is an EXPECT because the function returns a reference.
  PlayerScript& StartMenu() {
    auto* made = new PlayerScript(&App(), App().manager->GetGameTime());
    script.reset(made);
    App().manager->SetScript(made);
    EXPECT_TRUE(RunUntil([&] { return made->Reached(AppStateMenuIdle); }));
    return *made;
  }
  // Valid only after StartMenu; before that, or after script.reset(), there is nothing to refer
  // to.
  PlayerScript& Script() { return *script; }

  // Sends the key press without a release and lets one frame act on it. Keys that type nothing
  // keep the character 0.
  void Key(SDLKey key, unsigned short ch = 0) {
    App().manager->KeyDown(key, KMOD_NONE, ch);
    Frame();
  }
  // Uses each character as its own key code, which suits plain ASCII text. It takes one frame a
  // letter, so "Ann" needs three.
  void Type(const std::string& text) {
    for (char c : text) Key(static_cast<SDLKey>(c), static_cast<unsigned short>(c));
  }
  void Settle() {
    // 40 frames are 400 ms at 10 ms a frame, enough for the dialogs' short fades and for what
    // opens or closes after them.
    for (int i = 0; i < 40; ++i) Frame();
  }

  // The cast turns an empty slot and a dialog of another kind alike into null, so tests compare
  // with nullptr before they use the result. The same goes for the getters below that cast.
  PlayAsDialog* PlayAs() { return dynamic_cast<PlayAsDialog*>(Script().GetPlayAsDialog()); }
  EnterNameDialog* EnterName() {
    return dynamic_cast<EnterNameDialog*>(Script().GetChildDialog(AppScript::kChildEnterName));
  }
  DeleteNameDialog* DeleteName() {
    return dynamic_cast<DeleteNameDialog*>(Script().GetChildDialog(AppScript::kChildDeleteName));
  }
  OptionsDialog* Options() { return dynamic_cast<OptionsDialog*>(Script().GetOptionsDialog()); }
  Cast* MenuCast() { return Script().GetMenuCast(); }
  // The dialog the menu cast shows on top (its top slot, else its modal slot).
  CastMember* ActiveDialog() { return MenuCast()->GetDialog(); }
  // The names of the player list as "players.cfg" holds them now.
  std::vector<WString> StoredPlayers() {
    // A new object reads the file at each call, so the result shows what has been saved and not
    // what the running script remembers.
    ConfigFilePlayers reread;
    return reread.GetSortedPlayers();
  }

  // Empty until StartMenu and emptied again in TearDown.
  std::unique_ptr<PlayerScript> script;
};

#endif  // TESTS_FRAMEWORK_APPSCRIPT_PLAYERDIALOGSTESTENV_H
