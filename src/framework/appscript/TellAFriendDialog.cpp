// The tell-a-friend dialog and its reader: the player's and a friend's e-mail addresses, checked and sent to the update server, and the confirmation shown afterwards.
#include "framework/appscript/TellAFriendDialog.h"

#include <algorithm>

#include "framework/appscript/AppScriptFrameworkServices.h"
#include "framework/appscript/DialogLayoutValues.h"
#include "framework/cast/Cast.h"
#include "framework/core/ConfigFileVendor.h"
#include "framework/core/StringUtils.h"
#include "framework/core/Thread.h"
#include "framework/core/WebUpdater.h"
#include "framework/dialogs/Control.h"
#include "framework/dialogs/DialogItem.h"
#include "framework/media/ConfigResources.h"

namespace {

// Asks for two addresses and turns them into one web request, then supplies the dialog that
// reports the outcome. The reader loads layout, fonts and texts once; the dialog builds its items
// from it and keeps the pointer for the error text, so the reader must outlive the dialog. Send
// checks the friend's address, asks the distributor's settings, starts the request and records in
// sent_ whether it did so. The opener can pass that result to ConfirmationSection and the section
// to ShowConfirmation. The confirmation and its owner share a slot pointer, which either side
// empties when it lets go.
const Color kBlack(0, 0, 0, 255);

using dialoglayout::ReadInput;
using dialoglayout::Required;

// Shared by both label sections. The returned label owns its font, since GetFont's result goes
// straight into the label's font pointer.
ConfigFileTellAFriendDialog::Label ReadLabel(ConfigFile& file, const WString& section) {
  ConfigFileTellAFriendDialog::Label label;
  label.position = file.ValueAsPoint(section, u"pos", FrPoint(0, 0));
  label.width = Required(file, section, u"width");
  label.font.reset(configresources::GetFont(file, section));
  label.color = file.ValueAsColor(section, u"col", kBlack);
  return label;
}

}  // namespace

// --- the reader -------------------------------------------------------------------------------

ConfigFileTellAFriendDialog::ConfigFileTellAFriendDialog(const WString& fileName,
                                                         ConfigFile* parent, bool threaded)
    : ConfigFile(fileName, parent, Options().Yield(threaded)) {
  SetName(u"ConfigFileTellAFriendDialog");
  bodyPosition = ValueAsPoint(u"bodytext", u"pos", FrPoint(0, 0));
  bodySize = ValueAsDimension(u"bodytext", u"dim", Dimension(0, 0));
  bodyJustify = Required(*this, u"bodytext", u"justify");
  bodyFont.reset(configresources::GetFont(*this, u"bodytext"));
  bodyColor = ValueAsColor(u"bodytext", u"col", kBlack);
  bodyShadowDepth = Required(*this, u"bodytext", u"shadowdepth");
  from = ReadInput(*this, u"textinput");
  to = ReadInput(*this, u"textinput2");
  fromLabel = ReadLabel(*this, u"info");
  // Read from [info] alone and used for both labels.
  labelShadowColor = ValueAsColor(u"info", u"shadowcol", kBlack);
  toLabel = ReadLabel(*this, u"info2");
  title = Value(u"text", u"title", kNoDefault).GetText();
  notValid = Value(u"text", u"notvalid", kNoDefault).GetText();
  toText = Value(u"text", u"to", kNoDefault).GetText();
  fromText = Value(u"text", u"from", kNoDefault).GetText();
}

ConfigFileTellAFriendDialog::~ConfigFileTellAFriendDialog() = default;

// --- the dialog -------------------------------------------------------------------------------

TellAFriendDialog::TellAFriendDialog(ConfigFileTellAFriendDialog* configuration, Cast* cast,
                                     int id, DialogListener* listener)
    : CastMemberDialogResizable(configuration, cast, id, nullptr, listener) {
  // During construction a virtual call runs this class's SetupDialog, even if a derived class
  // overrides it.
  SetupDialog(configuration);
}

void TellAFriendDialog::DoState(int state) { CastMemberDialogResizable::DoState(state); }

// Binary search over the input length, with an empty BuildRequest result meaning too long. Lengths
// above high are ruled out, and low is 0 or a length that was seen to fit. If 5 were the true
// limit and high started at 8: 4 fits, 6 fails and sets high to 5, 5 fits, and the loop ends with
// 5.
int TellAFriendDialog::LargestFittingLimit() {
  const WebEndpoints endpoints = WebUpdater::GetEndpoints();
  // "@" is encoded as three bytes, as much as any character an input takes.
  int low = 0;
  int high = static_cast<int>(WebUpdater::kRequestLimit);
  while (low < high) {
    // Rounded up so that the range shrinks each time. With low 4 and high 5, rounding down would
    // try 4 again and again without end.
    const int n = (low + high + 1) / 2;
    const WString text(static_cast<size_t>(n), u'@');
    if (WebUpdater::BuildRequest(WebUpdater::kModeTellAFriend, text, text, endpoints).empty()) {
      high = n - 1;
    } else {
      low = n;
    }
  }
  return low;
}

void TellAFriendDialog::SetupDialog(ConfigFileTellAFriendDialog* configuration) {
  SetName(u"TellAFriendDialog");
  configuration_ = configuration;
  if (configuration == nullptr) return;
  const ConfigFileTellAFriendDialog& cfg = *configuration;
  // Whatever the file allows, both addresses must fit in the one request.
  const int fits = LargestFittingLimit();
  // If 60 characters fit, a configured 100 becomes 60, a configured 40 stays 40 and a negative
  // value becomes 0.
  auto limit = [fits](int configured) { return std::max(0, std::min(configured, fits)); };
  fromInput_ = AddTextInput(u"", cfg.from.position.x, cfg.from.position.y, cfg.from.size.GetW(),
                            cfg.from.size.GetH(), kFromItem, cfg.from.font.get(), cfg.from.color,
                            cfg.from.boxColor, limit(cfg.from.limit), false, 0);
  toInput_ = AddTextInput(u"", cfg.to.position.x, cfg.to.position.y, cfg.to.size.GetW(),
                          cfg.to.size.GetH(), kToItem, cfg.to.font.get(), cfg.to.color,
                          cfg.to.boxColor, limit(cfg.to.limit), false, 0);
  bodyItem_ = AddText(u"", cfg.bodyPosition.x, cfg.bodyPosition.y, 0, cfg.bodyColor,
                      cfg.bodyFont.get(), cfg.bodyJustify, cfg.bodySize.GetW());
  if (bodyItem_ != nullptr) {
    bodyItem_->SetShadowDepth(cfg.bodyShadowDepth);
    // The body item shows the text stored under the key "title".
    bodyItem_->SetText(cfg.title);
  }
  ConfigFile& file = *configuration;
  // The reader has no field for this value, so it is fetched here; [info] decides it for both
  // labels, and a fraction is cut off.
  const int justify = static_cast<int>(file.Value(u"info", u"justify", 1).ToDouble());
  fromLabel_ = AddText(u"", cfg.fromLabel.position.x, cfg.fromLabel.position.y, 0,
                       cfg.fromLabel.color, cfg.fromLabel.font.get(), justify, cfg.fromLabel.width);
  toLabel_ = AddText(u"", cfg.toLabel.position.x, cfg.toLabel.position.y, 0, cfg.toLabel.color,
                     cfg.toLabel.font.get(), justify, cfg.toLabel.width);
  // Only the alpha of the shadow colour matters here: 0 gives no shadow depth, anything else a
  // depth of 1.
  const int depth = cfg.labelShadowColor.GetA() != 0 ? 1 : 0;
  if (fromLabel_ != nullptr) {
    fromLabel_->SetShadowDepth(depth);
    fromLabel_->SetText(cfg.fromText);
  }
  if (toLabel_ != nullptr) {
    toLabel_->SetShadowDepth(depth);
    toLabel_->SetText(cfg.toText);
  }
}

WString TellAFriendDialog::GetFrom() {
  return fromInput_ != nullptr ? StringUtils::Trim(fromInput_->GetText()) : WString();
}

WString TellAFriendDialog::GetTo() {
  return toInput_ != nullptr ? StringUtils::Trim(toInput_->GetText()) : WString();
}

bool TellAFriendDialog::CheckEMail() {
  const WString address = GetTo();
  const size_t at = address.find(u'@', 1);
  if (!address.empty() && at != WString::npos && address.find(u'.') != WString::npos)
    return true;
  if (toLabel_ != nullptr && configuration_ != nullptr) {
    toLabel_->SetText(configuration_->notValid);
    RepaintAll();
  }
  return false;
}

bool TellAFriendDialog::Send(AppScriptFrameworkServices* framework) {
  if (!CheckEMail()) return false;
  // The web updater percent-encodes every value it sends, once: the
  // addresses go to it as typed, trimmed.
  const WString from = GetFrom();
  const WString to = GetTo();
  // Cleared first, so that the result of an earlier send cannot show through when no request is
  // made this time.
  sent_ = false;
  if (framework != nullptr) {
    // The distributor decides whether the game may use the network at all;
    // the addresses do not leave the machine when it may not.
    ConfigFileVendor* vendor = framework->GetVendorConfig();
    // Without a vendor configuration the network counts as allowed.
    if (vendor != nullptr && !vendor->canConnect) {
      DebugVar2(LogAlways,
                u"Tell a friend: the distributor's settings allow no network; nothing was sent");
    } else {
      Thread* earlier = framework->GetWebUpdater();
      // A running request does not hold up the new one; it only leaves a note in the log, without
      // the addresses.
      if (earlier != nullptr && earlier->IsRunning())
        DebugVar2(LogAlways,
                  u"Tell a friend: an earlier web request was still running; the mail's request "
                  u"replaces it");
      framework->CreateNewWebUpdater(WebUpdater::kModeTellAFriend, from, to);
      sent_ = true;
    }
  }
  // Reached with or without a request. True therefore means that the address was accepted, and
  // WasSent tells whether a request went out.
  DetachDialog();
  return true;
}

WString TellAFriendDialog::ConfirmationSection(ConfigFileTellAFriendDialog* configuration,
                                               bool sent) {
  const WString notSent = u"notsent";
  // The section counts as present when it has at least one key.
  if (!sent && configuration != nullptr && !configuration->GetKeysInSection(notSent).empty()) return notSent;
  return u"confirmation";
}

namespace {

// The confirmation, which empties its owner's slot when it goes.
class TellAFriendConfirmation : public CastMemberDialogResizable {
 public:
  TellAFriendConfirmation(ConfigFileTellAFriendDialog* configuration, Cast* cast,
                          DialogListener* listener, CastMemberDialog** ownerSlot)
      : CastMemberDialogResizable(configuration, cast, TellAFriendDialog::kConfirmationId,
                                  nullptr, listener),
        ownerSlot_(ownerSlot) {}
  ~TellAFriendConfirmation() override {
    // The slot is emptied only while it still points to this dialog; if the owner has since stored
    // another one there, that pointer must survive.
    if (ownerSlot_ != nullptr && *ownerSlot_ == this) *ownerSlot_ = nullptr;
  }
  // Cuts both ties to the owner. The cast may delete the dialog later, when the slot variable and
  // the listener may already be gone.
  void Orphan() {
    ownerSlot_ = nullptr;
    SetListener(nullptr);
  }

 private:
  CastMemberDialog** ownerSlot_;
};

}  // namespace

CastMemberDialogResizable* TellAFriendDialog::ShowConfirmation(
    ConfigFileTellAFriendDialog* configuration, Cast* cast, DialogListener* listener,
    CastMemberDialog** ownerSlot, const WString& section) {
  if (configuration == nullptr || cast == nullptr) return nullptr;
  auto* dialog = new TellAFriendConfirmation(configuration, cast, listener, ownerSlot);
  dialog->SetName(u"TellAFriendConfirmation");
  dialog->Init(configuration, section);
  // (-1, -1) is what Show receives when the dialog has no background control.
  FrPoint at(-1, -1);
  if (Control* background = dialog->GetBackgroundControl()) at = background->position;
  // The qualified name calls the CastMemberDialogImage version directly, without virtual dispatch.
  dialog->CastMemberDialogImage::Show(0, 0, at.x, at.y, true, 200);
  // Overwrites whatever the slot held without releasing it, so an owner should call
  // ReleaseConfirmation before showing another confirmation.
  if (ownerSlot != nullptr) *ownerSlot = dialog;
  return dialog;
}

void TellAFriendDialog::ReleaseConfirmation(CastMemberDialog** ownerSlot) {
  if (ownerSlot == nullptr || *ownerSlot == nullptr) return;
  // The pointer is copied and the slot emptied before anything else is called, so code that runs
  // during the detach finds no dialog there, and a second release does nothing.
  CastMemberDialog* gone = *ownerSlot;
  *ownerSlot = nullptr;
  // Still there: a deleted confirmation has emptied the slot itself.
  if (auto* confirmation = dynamic_cast<TellAFriendConfirmation*>(gone)) confirmation->Orphan();
  // A dialog that is already leaving its cast is not told to detach again.
  if (gone->IsAttached() && !gone->IsDetaching()) gone->DetachDialog();
  // Through a cast that still lists or queues it, at the end of the cycle;
  // out of every cast (a cast tearing itself down took it out of its list),
  // at once.
  Cast::Release(gone, Cast::ReleaseTime::kAtCycleEnd);
}
