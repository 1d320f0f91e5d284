// The reader of the login dialog's layout and texts ("cfg/dlogin.cfg"), made only in a multiplayer game.
#ifndef FRAMEWORK_APPSCRIPT_CONFIGFILELOGINDIALOG_H
#define FRAMEWORK_APPSCRIPT_CONFIGFILELOGINDIALOG_H

#include <memory>

#include "framework/appscript/DialogLayoutValues.h"
#include "framework/core/ConfigFile.h"
#include "framework/core/Geometry.h"
#include "framework/core/WString.h"
#include "framework/media/ConfigResources.h"

class Font;
class Image;

// A login dialog's look: body text, OK and Cancel buttons, two inputs (user
// name, password), three labels and the texts. Every key is read in the
// constructor, in the order of the members below; "required" keys read "0"
// when missing. The reader owns the two button pictures, its fonts
// (FontPtr: released through the font registry's safe delete) and its texts. No
// dialog of this program uses the values. Main thread, or a loading thread
// while nobody else uses it.
class ConfigFileLoginDialog : public ConfigFile {
 public:
  ConfigFileLoginDialog(const WString& fileName, ConfigFile* parent, bool threaded = false);
  ~ConfigFileLoginDialog() override;

  struct Button {
    std::unique_ptr<Image> image;
    FrPoint position{0, 0};
  };
  using Input = dialoglayout::Input;
  struct Label {
    FrPoint position{0, 0};
    int width = 0;
    configresources::FontPtr font;
    Color color{0, 0, 0, 255};
    Color shadowColor{0, 0, 0, 255};
  };

  FrPoint bodyPosition{0, 0};
  Dimension bodySize{0, 0};
  int bodyJustify = 0;
  configresources::FontPtr bodyFont;
  Color bodyColor{0, 0, 0, 255};
  int bodyShadowDepth = 0;
  Color bodyShadowColor{0, 0, 0, 255};
  Button okButton;
  Button cancelButton;
  Input userName;  // [textinput]
  Input password;  // [textinput2]
  Label info;
  Label info2;
  Label info3;
  WString title;
  WString notValid;
  WString userNameText;
  WString passwordText;
};

#endif  // FRAMEWORK_APPSCRIPT_CONFIGFILELOGINDIALOG_H
