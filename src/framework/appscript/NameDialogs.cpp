// The enter-name and delete-name dialogs and their layout readers.
#include "framework/appscript/NameDialogs.h"

#include <algorithm>

#include "framework/appscript/ConfigFilePlayers.h"
#include "framework/appscript/DialogLayoutValues.h"
#include "framework/core/Application.h"
#include "framework/core/Format.h"
#include "framework/core/ImeHandler.h"
#include "framework/core/StringUtils.h"
#include "framework/dialogs/DialogItem.h"
#include "framework/dialogs/ImageControls.h"
#include "framework/dialogs/LabelControls.h"
#include "framework/media/ConfigResources.h"
#include "framework/media/Font.h"
#include "framework/media/Sound.h"

namespace {

// Reads the layouts of two name dialogs and runs the dialogs built from them. A reader owns the
// fonts, texts or controls, and its dialogs work with borrowed pointers, so it has to outlive
// them. The enter-name dialog checks typed characters in KeyDown and the whole name in
// ValidateCloseDialog; both report through Refuse, which overwrites the info line and schedules
// the state in which DoState restores it. Its type must be set before SetupDialog, which builds
// the location part for type 2. The delete-name dialog adds the reader's controls and writes the
// name into the question.
const Color kBlack(0, 0, 0, 255);

// A number read as a floating-point value and truncated.
int Number(ConfigFile& file, const WString& section, const WString& key, int def) {
  return static_cast<int>(file.Value(section, key, def).ToDouble());
}
using dialoglayout::Required;
// A missing key gives the text "0" rather than an empty one, so a gap in the layout shows up on
// screen as a 0.
WString RequiredText(ConfigFile& file, const WString& section, const WString& key) {
  return file.Value(section, key, ConfigFile::kNoDefault).GetText();
}

// Letters A to Z counted as a to z; nothing else is folded.
bool SameName(const WString& a, const WString& b) {
  // Equal length is settled first because the loop uses the positions of a to index b. "ANNA"
  // matches "anna", while "É" and "é" stay different.
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? c + (u'a' - u'A') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// The control loaded from its section, or null (with a log line) when it does not load.
template <class Kind>
std::unique_ptr<Kind> LoadControl(ConfigFile* file, const WString& section) {
  auto control = std::make_unique<Kind>();
  if (!control->Load(file, section)) {
    file->DebugVar2(LogInfo, u"The delete-name layout has no usable [%s]", section);
  }
  return control;
}

}  // namespace

// --- the enter-name reader ----------------------------------------------------------------------

ConfigFileEnterNameDialog::ConfigFileEnterNameDialog(const WString& fileName, ConfigFile* parent,
                                                     bool threaded)
    : ConfigFile(fileName, parent, Options().Yield(threaded)) {
  body.str = RequiredText(*this, u"bodytext", u"str");
  body.pos = ValueAsPoint(u"bodytext", u"pos", FrPoint(0, 0));
  body.dim = ValueAsDimension(u"bodytext", u"dim", Dimension(0, 0));
  // A missing justification reads 0 here, whereas the location text and the info line fall back on
  // 1.
  body.justify = Required(*this, u"bodytext", u"justify");
  // The reader's pointer takes over the font. SetupDialog later passes on the bare pointer from
  // get(), which ends with the reader.
  body.font.reset(configresources::GetFont(*this, u"bodytext"));
  body.color = ValueAsColor(u"bodytext", u"col", kBlack);
  body.shadowDepth = Required(*this, u"bodytext", u"shadowdepth");

  bodyLocation.str = Value(u"bodytextlocation", u"str", u"").GetText();
  bodyLocation.pos = ValueAsPoint(u"bodytextlocation", u"pos", FrPoint(0, 0));
  bodyLocation.dim = ValueAsDimension(u"bodytextlocation", u"dim", Dimension(0, 0));
  bodyLocation.font.reset(configresources::GetFont(*this, u"bodytextlocation"));
  bodyLocation.color = ValueAsColor(u"bodytextlocation", u"col", kBlack);
  bodyLocation.justify = Number(*this, u"bodytextlocation", u"justify", 1);
  bodyLocation.shadowDepth = Number(*this, u"bodytextlocation", u"shadowdepth", 0);

  input.pos = ValueAsPoint(u"textinput", u"pos", FrPoint(0, 0));
  input.dim = ValueAsDimension(u"textinput", u"dim", Dimension(0, 0));
  // A missing limit reads 0 and becomes 1; a limit of 20 becomes 12. The info line is built from
  // this clamped number, so the rule shown matches the limit given to the input box.
  input.limit = std::clamp(Required(*this, u"textinput", u"limit"), 1, kMaxLimit);
  input.font.reset(configresources::GetFont(*this, u"textinput"));
  input.color = ValueAsColor(u"textinput", u"col", kBlack);
  input.backColor = ValueAsColor(u"textinput", u"backcol", kBlack);

  inputLocation.pos = ValueAsPoint(u"textinputlocation", u"pos", FrPoint(0, 0));
  inputLocation.dim = ValueAsDimension(u"textinputlocation", u"dim", Dimension(0, 0));
  inputLocation.font.reset(configresources::GetFont(*this, u"textinputlocation"));
  inputLocation.color = ValueAsColor(u"textinputlocation", u"col", kBlack);
  inputLocation.backColor = ValueAsColor(u"textinputlocation", u"backcol", kBlack);
  inputLocation.limit = Number(*this, u"textinputlocation", u"limit", 14);

  infoPos = ValueAsPoint(u"info", u"pos", FrPoint(0, 0));
  infoWidth = Required(*this, u"info", u"width");
  infoFont.reset(configresources::GetFont(*this, u"info"));
  infoColor = ValueAsColor(u"info", u"col", kBlack);
  infoShadowColor = ValueAsColor(u"info", u"shadowcol", kBlack);
  infoJustify = Number(*this, u"info", u"justify", 1);

  enter1 = RequiredText(*this, u"text", u"enter1");
  enter2 = RequiredText(*this, u"text", u"enter2");
  cannotBeEmpty = RequiredText(*this, u"text", u"cannotbeempty");
  alreadyInUse = RequiredText(*this, u"text", u"alreadyinuse");
  // The default is empty, not "0", because KeyDown tests for an empty text to decide whether to
  // show the usual rule instead.
  notAllowed = Value(u"text", u"notallowed", u"").GetText();
  // The number is truncated before the test: 1 or -1 turns the click on, 0.5 becomes 0 and leaves
  // it off.
  playClick = Number(*this, u"sound", u"playclick", 0) != 0;
}

ConfigFileEnterNameDialog::~ConfigFileEnterNameDialog() = default;

// --- the enter-name dialog ----------------------------------------------------------------------

EnterNameDialog::EnterNameDialog(ConfigFileEnterNameDialog* configuration, Cast* cast, int id,
                                 const WString& name, const std::vector<WString>& names,
                                 DialogListener* listener)
    : CastMemberDialogResizable(configuration, cast, id, nullptr, listener), names_(names) {
  // Must come before SetupDialog, which reads the type. Called from a constructor, SetupDialog
  // runs in this class's version even when a derived class overrides it.
  type_ = 0;
  // The info line shows the rule from the start.
  SetupDialog(configuration, name);
}

EnterNameDialog::EnterNameDialog(ConfigFileEnterNameDialog* configuration, Cast* cast, int id,
                                 const WString& name, const std::vector<WString>& names,
                                 const WString& /*location*/, DialogListener* listener)
    : CastMemberDialogResizable(configuration, cast, id, nullptr, listener), names_(names) {
  // Type 2 has to be in place before SetupDialog, or the location text and input would not be
  // built.
  type_ = 2;
  SetupDialog(configuration, name);
  // This form starts with an empty info line. Only the item is cleared: infoText_ keeps the rule,
  // which KeyDown can still show as a refusal.
  if (infoItem_ != nullptr) infoItem_->SetText(WString());
}

EnterNameDialog::~EnterNameDialog() {
  // The input method must not keep an item that goes with the dialog.
  for (DialogItem* input : {nameInput_, locationInput_}) {
    if (input != nullptr) input->ReleaseIme();
  }
}

void EnterNameDialog::SetupDialog(ConfigFileEnterNameDialog* configuration, const WString& name) {
  SetName(u"EnterNameDialog");
  configuration_ = configuration;
  initialName_ = name;
  // Without a reader no item is made and the item pointers stay null, which is why the other
  // methods test them before use.
  if (configuration == nullptr) return;
  ConfigFileEnterNameDialog& cfg = *configuration;
  ImeHandler* ime = Application::GetIme();

  const auto& in = cfg.input;
  nameInput_ = AddTextInput(name, in.pos.x, in.pos.y, in.dim.GetW(), in.dim.GetH(), 6,
                            in.font.get(), in.color, in.backColor, in.limit, true, 0);
  // The input is tied to the input method only when the application has one. ValidateCloseDialog
  // and the destructor release that tie.
  if (nameInput_ != nullptr && ime != nullptr) nameInput_->GetIme(ime);

  const auto& body = cfg.body;
  bodyText_ = AddText(u"", body.pos.x, body.pos.y, 0, body.color, body.font.get(), body.justify,
                      body.dim.GetW());
  if (bodyText_ != nullptr) {
    bodyText_->SetShadowDepth(body.shadowDepth);
    bodyText_->SetText(body.str);
  }

  // With "Up to", a limit of 12 and "letters" this gives "Up to 12 letters". The text is kept in a
  // member because a refusal overwrites the item, and DoState needs the original to put back.
  infoText_ = Format(u"%s %d %s", cfg.enter1, cfg.input.limit, cfg.enter2);
  infoItem_ = AddText(u"", cfg.infoPos.x, cfg.infoPos.y, 0, cfg.infoColor, cfg.infoFont.get(),
                      cfg.infoJustify, cfg.infoWidth);
  if (infoItem_ != nullptr) {
    // Of the shadow colour only the alpha counts here: 0 gives no shadow, anything else depth 1.
    // The reader's default is opaque black, so a layout without "shadowcol" gets the shadow.
    infoItem_->SetShadowDepth(cfg.infoShadowColor.GetA() != 0 ? 1 : 0);
    infoItem_->SetText(infoText_);
  }

  // For other types locationInput_ stays null, and GetLocationInputString then returns an empty
  // text.
  if (type_ == 2) {
    const auto& where = cfg.bodyLocation;
    locationBodyText_ = AddText(u"", where.pos.x, where.pos.y, 0, where.color, where.font.get(),
                                where.justify, where.dim.GetW());
    if (locationBodyText_ != nullptr) {
      locationBodyText_->SetShadowDepth(where.shadowDepth);
      locationBodyText_->SetText(where.str);
    }
    const auto& at = cfg.inputLocation;
    locationInput_ = AddTextInput(u"", at.pos.x, at.pos.y, at.dim.GetW(), at.dim.GetH(), 6,
                                  at.font.get(), at.color, at.backColor, at.limit, true, 0);
    if (locationInput_ != nullptr && ime != nullptr) locationInput_->GetIme(ime);
  }
}

// Trimming here lets ValidateCloseDialog treat a name of blanks as empty and compare " Anna " with
// the taken names as "Anna".
WString EnterNameDialog::GetTextInputString() {
  return nameInput_ != nullptr ? StringUtils::Trim(nameInput_->GetText()) : WString();
}

void EnterNameDialog::SetTextInputString(const WString& text) {
  if (nameInput_ != nullptr) nameInput_->SetText(text);
}

WString EnterNameDialog::GetLocationInputString() {
  return locationInput_ != nullptr ? StringUtils::Trim(locationInput_->GetText()) : WString();
}

// Puts back the text exactly as SetupDialog received it, without trimming or checking it.
void EnterNameDialog::ResetName() { SetTextInputString(initialName_); }

void EnterNameDialog::SetUppercaseOnly(bool on) {
  if (nameInput_ != nullptr) nameInput_->SetUppercaseOnly(on);
}

// The click sounds for each key that arrives, before any check. A refused character is still
// handed to the base class, so the refusal changes only the info line and not the path of the key.
bool EnterNameDialog::KeyDown(SDLKey key, SDLMod mod, unsigned short ch, bool alphanumeric) {
  if (configuration_ != nullptr && configuration_->playClick)
    Sound::Play(u"AU_KEY_CLICK", nullptr, -1, 1);
  // A printable character the name may not hold (the input drops it); one
  // beyond 7 bits arrives as 127, as the Delete key does.
  const bool printable =
      (ch >= 32 && ch < 127) || (ch == 127 && key != SDLK_DELETE && key != SDLK_KP_PERIOD);
  // The focus test keeps the name rule off the location box, whose characters are not checked
  // here. Control keys such as Backspace (8) and Enter (13) lie below 32, so they are not
  // printable and cause no refusal.
  if (printable && IsActiveDialog() && nameInput_ != nullptr &&
      GetFocusedInput() == nameInput_ && !ConfigFilePlayers::IsTypedNameCharacter(ch) &&
      configuration_ != nullptr) {
    // A layout without "notallowed" shows the length rule again, so the player still gets an
    // answer.
    Refuse(configuration_->notAllowed.empty() ? infoText_ : configuration_->notAllowed);
  }
  return CastMemberDialogResizable::KeyDown(key, mod, ch, alphanumeric);
}

// Shows the reason in the info font and colour, then asks for EnterNameStateRestoreInfo after
// kRefusalMs. The state change is requested even without an info item; DoState tests for the item
// again and still moves on to the countdown.
void EnterNameDialog::Refuse(const WString& reason) {
  if (infoItem_ != nullptr && configuration_ != nullptr)
    infoItem_->SetTextProperties(reason, configuration_->infoFont.get(), configuration_->infoColor,
                                 1);
  ChangeState(EnterNameStateRestoreInfo, kRefusalMs);
}

// The checks run in a fixed order and stop at the first refusal, so the info line shows one reason
// at a time: empty name, name taken, then empty location for type 2. The pressed item plays no
// part in the result.
bool EnterNameDialog::ValidateCloseDialog(int /*item*/) {
  const WString name = GetTextInputString();
  // Without a reader there are no refusal texts to show, so the name alone decides and the taken
  // names are not compared.
  if (configuration_ == nullptr) return !name.empty();
  if (name.empty()) {
    Refuse(configuration_->cannotBeEmpty);
    return false;
  }
  // SetType can give the dialog another type, and the comparison with the taken names is then left
  // out.
  if (type_ == 0 || type_ == 2) {
    // names_ is a copy made at construction, so a player added to the caller's list while the
    // dialog is open is not noticed here.
    for (const WString& taken : names_) {
      if (SameName(taken, name)) {
        Refuse(configuration_->alreadyInUse);
        return false;
      }
    }
  }
  if (nameInput_ != nullptr) nameInput_->ReleaseIme();
  if (type_ == 2) {
    if (locationInput_ == nullptr || locationInput_->GetText().empty()) {
      // This reason comes from the shared strings, not from the dialog's layout as the other two
      // do.
      Refuse(ConfigFile::GetString(u"CannotBeEmpty2"));
      return false;
    }
    locationInput_->ReleaseIme();
  }
  return true;
}

// Handles the one state this dialog adds and leaves the rest to the base class. A new state of its
// own needs a branch before that hand-over.
void EnterNameDialog::DoState(int state) {
  if (state != EnterNameStateRestoreInfo) {
    CastMemberDialogResizable::DoState(state);
    return;
  }
  if (infoItem_ != nullptr && configuration_ != nullptr) {
    infoItem_->SetTextProperties(infoText_, configuration_->infoFont.get(),
                                 configuration_->infoColor, 1);
    // The name-and-location form had no rule on show before the refusal, so its line goes back to
    // a blank instead of infoText_.
    if (type_ == 2) infoItem_->SetText(u" ");
  }
  // Refuse took the dialog into a state the base class does not get to see, so control has to be
  // handed back to one of the base class's states here.
  ChangeState(DialogStateCountdown);
}

// --- the delete-name reader and dialog ----------------------------------------------------------

ConfigFileDeleteNameDialog::ConfigFileDeleteNameDialog(const WString& fileName, ConfigFile* parent,
                                                       bool threaded)
    : ConfigFile(fileName, parent, Options().Yield(threaded)) {
  bodyText = LoadControl<ControlTextBox>(this, u"bodytext");
  bodyText->combine = true;
  deleteText = LoadControl<ControlLabel>(this, u"deletetext");
  deleteText->combine = true;
  yesButton = LoadControl<ControlButton>(this, u"yesbutton");
  noButton = LoadControl<ControlButton>(this, u"nobutton");
  // The blank after "Delete" belongs to the text, because the dialog joins the parts without
  // adding any: "Delete " + "Anna" + "?" gives "Delete Anna?". A layout with its own "beforename"
  // must bring its own blank.
  beforeName = Value(u"deletetext2", u"beforename", u"Delete ").GetText();
  afterName = Value(u"deletetext2", u"aftername", u"?").GetText();
}

// Defined here and not in the header, where the control classes are only declared: unique_ptr
// needs the complete types to delete them.
ConfigFileDeleteNameDialog::~ConfigFileDeleteNameDialog() = default;

DeleteNameDialog::DeleteNameDialog(ConfigFileDeleteNameDialog* configuration, Cast* cast, int id,
                                   DialogAttributes* attributes, const WString& name,
                                   DialogListener* listener)
    : CastMemberDialogResizable(configuration, cast, id, attributes, listener),
      configuration_(configuration) {
  SetName(u"DeleteNameDialog");
  // Without a reader the dialog keeps its name but gets no text and no buttons from here.
  if (configuration == nullptr) return;
  // The controls stay the reader's: each dialog only borrows them, and
  // the next dialog adds them again.
  ConfigFileDeleteNameDialog& cfg = *configuration;
  // Each control is announced as shared before AddTo puts it into this dialog. The raw pointer
  // from get() leaves ownership with the reader, which the next dialog depends on.
  AddSharedControl(cfg.bodyText.get());
  cfg.bodyText->AddTo(this);
  cfg.bodyText->combine = true;
  AddSharedControl(cfg.yesButton.get());
  // Yes answers with 1 and No with 2, the numbers the listener tells them apart by.
  cfg.yesButton->AddTo(this, 1, 1);
  AddSharedControl(cfg.noButton.get());
  cfg.noButton->AddTo(this, 2, 2);
  AddSharedControl(cfg.deleteText.get());
  cfg.deleteText->AddTo(this);
  // The item is asked for after AddTo has added the label to this dialog. Writing the question
  // each time replaces whatever the shared label held, so the name of an earlier dialog does not
  // carry over.
  if (DialogItem* question = cfg.deleteText->GetItem())
    question->SetText(cfg.beforeName + name + cfg.afterName);
  cfg.deleteText->combine = true;
}

// Deletes nothing of the reader's: configuration_ is a plain pointer, and the controls stay with
// the reader for the next dialog.
DeleteNameDialog::~DeleteNameDialog() = default;
