// The enter-name dialog (a new player's name, optionally with a location) and the delete-name question, with their layout readers.
#ifndef FRAMEWORK_APPSCRIPT_NAMEDIALOGS_H
#define FRAMEWORK_APPSCRIPT_NAMEDIALOGS_H

#include <vector>

#include "framework/core/ConfigFile.h"
#include "framework/core/Geometry.h"
#include "framework/core/WString.h"
#include "framework/dialogs/CastMemberDialogResizable.h"
#include "framework/media/ConfigResources.h"

class ControlButton;
class ControlLabel;
class ControlTextBox;
class DialogItem;
class Font;

// The layout of the enter-name dialog ("cfg/dentername.cfg", with the theme
// as parent), read whole in the constructor. A required key that is missing
// reads "0". The reader owns its fonts (released through the font
// registry's safe delete) and texts; the dialogs made from it borrow them.
// The application script makes one and keeps it for the run. Main thread
// (or the menu loading thread while it is built).
class ConfigFileEnterNameDialog : public ConfigFile {
 public:
  // The longest name a player may type, whatever the file says.
  static constexpr int kMaxLimit = 12;

  ConfigFileEnterNameDialog(const WString& fileName, ConfigFile* parent, bool threaded = false);
  ~ConfigFileEnterNameDialog() override;

  // One text of the dialog: its place, line width, font, colour, justification, shadow.
  struct Text {
    WString str;
    FrPoint pos;
    Dimension dim;
    int justify = 1;
    configresources::FontPtr font;
    Color color{0, 0, 0, 255};
    int shadowDepth = 0;
  };
  // One input box: place, size, font, colours and the most characters.
  struct Input {
    FrPoint pos;
    Dimension dim;
    int limit = kMaxLimit;
    configresources::FontPtr font;
    Color color{0, 0, 0, 255};
    Color backColor{0, 0, 0, 255};
  };

  Text body;              // [bodytext]
  Text bodyLocation;      // [bodytextlocation]
  Input input;            // [textinput]; limit clamped to 1..12
  Input inputLocation;    // [textinputlocation]; limit 14, not clamped
  FrPoint infoPos;        // [info]
  int infoWidth = 0;
  configresources::FontPtr infoFont;
  Color infoColor{0, 0, 0, 255};
  Color infoShadowColor{0, 0, 0, 255};
  int infoJustify = 1;
  WString enter1, enter2;    // [text]: the info line is "enter1 limit enter2"
  WString cannotBeEmpty, alreadyInUse;
  // "notallowed": shown when a character outside the name rule is typed
  // (empty when missing: the info line's rule is shown again instead).
  WString notAllowed;
  bool playClick = false;    // [sound] "playclick"
};

// The enter-name dialog's own state, next to the dialog's (DialogState).
enum EnterNameDialogState {
  EnterNameStateRestoreInfo = 20,  // the refusal's time is over: the usual info text again
};

// Asks for a new player's name (type 0), or a name and a location (type 2),
// and refuses an empty name or one already taken (letters compared without
// case), showing the reason in the info line for 2000 ms (then
// EnterNameStateRestoreInfo puts the usual info text back). The name form
// shows its rule in the info line from the start; a typed character the
// rule leaves out (é, ß, "-") is refused the same way, so it never
// vanishes without a word. It changes no player list: its OK (1) and
// Cancel (2), from its "dialog" section, report to the listener as
// dialog id 2. The reader is borrowed and must outlive the dialog. Main
// thread only.
class EnterNameDialog : public CastMemberDialogResizable {
 public:
  static constexpr int kRefusalMs = 2000;

  // The name-only form.
  EnterNameDialog(ConfigFileEnterNameDialog* configuration, Cast* cast, int id,
                  const WString& name, const std::vector<WString>& names,
                  DialogListener* listener);
  // The name-and-location form (the location is not used).
  EnterNameDialog(ConfigFileEnterNameDialog* configuration, Cast* cast, int id,
                  const WString& name, const std::vector<WString>& names,
                  const WString& location, DialogListener* listener);
  ~EnterNameDialog() override;

  // Plays the key click when the file asks for it, refuses a character the
  // name rule leaves out, then the dialog's keys.
  bool KeyDown(SDLKey key, SDLMod mod, unsigned short ch, bool alphanumeric) override;
  // EnterNameStateRestoreInfo puts the info line back and returns to the
  // auto-close countdown (DialogStateCountdown).
  void DoState(int state) override;
  // True when the trimmed name is not empty, not taken, and (type 2) the
  // location is not empty; otherwise the reason shows in the info line.
  bool ValidateCloseDialog(int item) override;

  // Builds the inputs and texts from the reader.
  virtual void SetupDialog(ConfigFileEnterNameDialog* configuration, const WString& name);
  // The name and location inputs' texts, trimmed; empty without the input.
  virtual WString GetTextInputString();
  virtual void SetTextInputString(const WString& text);
  virtual WString GetLocationInputString();
  // The name input shows the name given at construction again.
  virtual void ResetName();
  // Upper case only for the name input (the location is not affected).
  virtual void SetUppercaseOnly(bool on);
  virtual void SetType(int type) { type_ = type; }
  virtual int GetType() { return type_; }

  DialogItem* GetNameInput() const { return nameInput_; }
  DialogItem* GetLocationInput() const { return locationInput_; }
  DialogItem* GetInfoItem() const { return infoItem_; }
  const WString& GetInfoText() const { return infoText_; }

 private:
  void Refuse(const WString& reason);

  ConfigFileEnterNameDialog* configuration_ = nullptr;
  DialogItem* nameInput_ = nullptr;
  DialogItem* bodyText_ = nullptr;
  WString infoText_;
  WString initialName_;
  std::vector<WString> names_;
  int type_ = 0;
  DialogItem* locationInput_ = nullptr;
  DialogItem* locationBodyText_ = nullptr;
  DialogItem* infoItem_ = nullptr;
};

// The layout of the delete-name question ("cfg/ddelname.cfg"): four
// controls loaded when the reader is built (a text box, the question label,
// Yes and No) and the texts around the name. The reader owns the controls;
// every delete-name dialog adds them anew and only borrows them, so one
// reader serves any number of dialogs in turn.
class ConfigFileDeleteNameDialog : public ConfigFile {
 public:
  ConfigFileDeleteNameDialog(const WString& fileName, ConfigFile* parent, bool threaded = false);
  ~ConfigFileDeleteNameDialog() override;

  std::unique_ptr<ControlTextBox> bodyText;    // [bodytext], combined
  std::unique_ptr<ControlLabel> deleteText;    // [deletetext], combined
  std::unique_ptr<ControlButton> yesButton;    // [yesbutton]
  std::unique_ptr<ControlButton> noButton;     // [nobutton]
  WString beforeName = u"Delete ";             // [deletetext2] "beforename"
  WString afterName = u"?";                    // [deletetext2] "aftername"
};

// "Delete <name>?" with Yes (1, accepts) and No (2, cancels), reported to
// the listener as dialog id 3. Borrows the reader's controls (see above).
class DeleteNameDialog : public CastMemberDialogResizable {
 public:
  DeleteNameDialog(ConfigFileDeleteNameDialog* configuration, Cast* cast, int id,
                   DialogAttributes* attributes, const WString& name, DialogListener* listener);
  ~DeleteNameDialog() override;

 private:
  ConfigFileDeleteNameDialog* configuration_ = nullptr;
};

#endif  // FRAMEWORK_APPSCRIPT_NAMEDIALOGS_H
