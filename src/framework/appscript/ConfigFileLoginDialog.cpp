// The reader of the login dialog's layout and texts ("cfg/dlogin.cfg"), made only in a multiplayer game.
#include "framework/appscript/ConfigFileLoginDialog.h"

#include "framework/appscript/DialogLayoutValues.h"
#include "framework/media/ConfigResources.h"
#include "framework/media/Image.h"

namespace {

// Copies the login dialog's layout and texts from the configuration file into public members, all
// within the constructor. Buttons and labels each have a helper here that takes the section name,
// so sections of the same shape are read by the same rules. Pictures and fonts go straight into
// owning pointers, so they live as long as the reader does.
const Color kBlack(0, 0, 0, 255);

using dialoglayout::ReadInput;
using dialoglayout::Required;

// The new picture is owned by the returned Button, which can be moved but not copied because of
// its unique_ptr.
ConfigFileLoginDialog::Button ReadButton(ConfigFile& file, const WString& section) {
  ConfigFileLoginDialog::Button button;
  button.image.reset(configresources::SmartNewImage(file, section, u"imgname", u"img"));
  button.position = file.ValueAsPoint(section, u"pos", FrPoint(0, 0));
  return button;
}

// Position and both colours have fallbacks, but the width is a required key. A section with only
// width = 120 gives a label at (0, 0), 120 wide, with black text and a black shadow.
ConfigFileLoginDialog::Label ReadLabel(ConfigFile& file, const WString& section) {
  ConfigFileLoginDialog::Label label;
  label.position = file.ValueAsPoint(section, u"pos", FrPoint(0, 0));
  label.width = Required(file, section, u"width");
  label.font.reset(configresources::GetFont(file, section));
  label.color = file.ValueAsColor(section, u"col", kBlack);
  label.shadowColor = file.ValueAsColor(section, u"shadowcol", kBlack);
  return label;
}

}  // namespace

ConfigFileLoginDialog::ConfigFileLoginDialog(const WString& fileName, ConfigFile* parent,
                                             bool threaded)
    : ConfigFile(fileName, parent, Options().Yield(threaded)) {
  SetName(u"ConfigFileLoginDialog");
  bodyPosition = ValueAsPoint(u"bodytext", u"pos", FrPoint(0, 0));
  bodySize = ValueAsDimension(u"bodytext", u"dim", Dimension(0, 0));
  bodyJustify = Required(*this, u"bodytext", u"justify");
  bodyFont.reset(configresources::GetFont(*this, u"bodytext"));
  bodyColor = ValueAsColor(u"bodytext", u"col", kBlack);
  bodyShadowDepth = Required(*this, u"bodytext", u"shadowdepth");
  bodyShadowColor = ValueAsColor(u"bodytext", u"shadowcol", kBlack);
  okButton = ReadButton(*this, u"okbutton");
  cancelButton = ReadButton(*this, u"cancelbutton");
  userName = ReadInput(*this, u"textinput");
  password = ReadInput(*this, u"textinput2");
  info = ReadLabel(*this, u"info");
  info2 = ReadLabel(*this, u"info2");
  info3 = ReadLabel(*this, u"info3");
  title = Value(u"text", u"title", kNoDefault).GetText();
  notValid = Value(u"text", u"notvalid", kNoDefault).GetText();
  userNameText = Value(u"text", u"username", kNoDefault).GetText();
  passwordText = Value(u"text", u"password", kNoDefault).GetText();
}

// Defined here because the header only forward-declares Image, and deleting the button pictures
// needs the full type.
ConfigFileLoginDialog::~ConfigFileLoginDialog() = default;
