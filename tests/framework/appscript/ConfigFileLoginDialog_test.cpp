// Tests of the login dialog's reader: every key read with its defaults, and the application script making it only in a multiplayer game.
#include "framework/appscript/ConfigFileLoginDialog.h"

#include <memory>
#include <string>

#include "framework/appscript/AppScript.h"
#include "framework/appscript/AppScriptTestEnv.h"
#include "framework/appscript/RulesDialog.h"
#include "framework/appscript/TellAFriendDialog.h"
#include "framework/media/Font.h"
#include "framework/media/Image.h"

namespace {

// Reads a login dialog's settings from a config file the test writes and compares the reader's
// fields with it, then runs the script's menu setup with and without multiplayer to see when that
// reader is made. The application double answers the multiplayer question from a plain flag, and
// the script subclass opens the reader slots by index. The fixture installs that double before a
// test body runs, which the second test relies on when it casts the application back to set the
// flag.
class LoginApp : public FakeAppFramework {
 public:
  bool MultiplayerGame() override { return multiplayer; }
  bool multiplayer = false;
};

// The script with its dialog readers in view.
class ReaderScript : public AppScript {
 public:
  using AppScript::AppScript;
  // The pointer is borrowed: the script keeps ownership, so it is good only while the script
  // lives. An unfilled slot gives null, and the index is not checked.
  ConfigFile* Reader(int n) const { return dialogConfigs_[n].get(); }
};

class ConfigFileLoginDialogTest : public AppScriptTest {
 protected:
  // The base setup comes first because it would otherwise run after the replacement application is
  // registered. The picture must exist before a reader loads the [okbutton] section that names it.
  void SetUp() override {
    AppScriptTest::SetUp();
    app = std::make_unique<LoginApp>();
    FrameworkServices::SetApp(app.get());
    WritePicture("images/ok.png", 40, 10, 0, 200, 0);
  }
};

TEST_F(ConfigFileLoginDialogTest, EveryKeyIsReadWithItsDefaults) {
  const std::string font = "font=" + TestFontPath() + "\nfontsize=9\n";
  WriteProgramFile(
      "cfg/dlogin.cfg",
      "[bodytext]\npos=1,2\ndim=3,4\njustify=2.7\n" + font +
          "col=10,20,30,255\nshadowdepth=2\nshadowcol=300,1,1\n"
          "[okbutton]\nimg=images/ok.png\npos=5,6\n"
          "[cancelbutton]\npos=7,8\n"
          "[textinput]\npos=9,10\ndim=11,12\nlimit=16\n" + font + "backcol=200,200,200,255\n"
          "[textinput2]\nlimit=12\n"
          "[info]\npos=13,14\nwidth=50\n" + font + "[info2]\nwidth=60\n[info3]\n"
          "[text]\ntitle=Log in\nnotvalid=Wrong\nusername=Name\n");
  ConfigFileLoginDialog login(u"cfg/dlogin.cfg", nullptr);
  EXPECT_EQ(u"ConfigFileLoginDialog", login.GetName());
  EXPECT_EQ(FrPoint(1, 2), login.bodyPosition);
  EXPECT_EQ(3, login.bodySize.GetW());
  EXPECT_EQ(2, login.bodyJustify) << "truncated";
  ASSERT_NE(nullptr, login.bodyFont);
  EXPECT_EQ("10,20,30", Rgb(login.bodyColor));
  EXPECT_EQ(2, login.bodyShadowDepth);
  EXPECT_EQ(0, login.bodyShadowColor.GetA()) << "a colour out of range is clear";
  ASSERT_NE(nullptr, login.okButton.image);
  EXPECT_EQ(40, login.okButton.image->GetW());
  EXPECT_EQ(FrPoint(5, 6), login.okButton.position);
  EXPECT_EQ(nullptr, login.cancelButton.image) << "no picture named";
  EXPECT_EQ(FrPoint(7, 8), login.cancelButton.position);
  EXPECT_EQ(16, login.userName.limit);
  EXPECT_EQ(11, login.userName.size.GetW());
  EXPECT_EQ("200,200,200", Rgb(login.userName.boxColor));
  EXPECT_EQ(12, login.password.limit);
  // [textinput2] holds only a limit, so there is no font to load; the shared font lines go to
  // [bodytext], [textinput] and [info].
  EXPECT_EQ(nullptr, login.password.font);
  EXPECT_EQ("0,0,0", Rgb(login.password.color)) << "colours default to opaque black";
  EXPECT_EQ(255, login.password.color.GetA());
  EXPECT_EQ(50, login.info.width);
  EXPECT_EQ(60, login.info2.width);
  EXPECT_EQ(0, login.info3.width) << "a required key reads 0 when missing";
  EXPECT_EQ(FrPoint(0, 0), login.info3.position);
  EXPECT_EQ(u"Log in", login.title);
  EXPECT_EQ(u"Wrong", login.notValid);
  EXPECT_EQ(u"Name", login.userNameText);
  EXPECT_EQ(u"0", login.passwordText) << "a required text reads 0 when missing";
}

TEST_F(ConfigFileLoginDialogTest, TheScriptMakesTheLoginReaderOnlyInAMultiplayerGame) {
  WriteProgramFile("cfg/dlogin.cfg", "[text]\ntitle=Log in\n");
  for (bool multiplayer : {false, true}) {
    static_cast<LoginApp&>(App()).multiplayer = multiplayer;
    // A fresh script per round keeps a login reader from one round out of the next.
    ReaderScript script(&App(), App().manager->GetGameTime());
    script.CreateMenuConfigurations(false);
    // Slots 2 and 6 are filled in both rounds, so an empty slot 7 comes from the multiplayer
    // answer and not from a setup that made nothing.
    EXPECT_NE(nullptr, dynamic_cast<ConfigFileRulesDialog*>(script.Reader(2)));
    EXPECT_NE(nullptr, dynamic_cast<ConfigFileTellAFriendDialog*>(script.Reader(6)));
    auto* login = dynamic_cast<ConfigFileLoginDialog*>(script.Reader(7));
    EXPECT_EQ(multiplayer, login != nullptr) << multiplayer;
    if (login != nullptr) {
      EXPECT_EQ(u"Log in", login->title);
    }
  }
}

}  // namespace
