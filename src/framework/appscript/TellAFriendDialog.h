// The tell-a-friend dialog and its reader: the player's and a friend's e-mail addresses, checked and sent to the update server, and the confirmation shown afterwards.
#ifndef FRAMEWORK_APPSCRIPT_TELLAFRIENDDIALOG_H
#define FRAMEWORK_APPSCRIPT_TELLAFRIENDDIALOG_H

#include "framework/appscript/DialogLayoutValues.h"
#include "framework/core/ConfigFile.h"
#include "framework/core/Geometry.h"
#include "framework/core/WString.h"
#include "framework/dialogs/CastMemberDialogResizable.h"

class AppScriptFrameworkServices;
class DialogItem;
class Font;

// "cfg/dtellfriend.cfg": the body text, the two address inputs, their two
// labels, the texts and (section "confirmation") the dialog shown after a
// send; section "dialog" is the tell-a-friend box with its buttons (the
// send button is item 1). Every key is read in the constructor. The
// reader owns its fonts (released through the font registry's safe
// delete) and texts; dialogs only borrow them. Main thread, or a loading
// thread while nobody else uses it.
class ConfigFileTellAFriendDialog : public ConfigFile {
 public:
  ConfigFileTellAFriendDialog(const WString& fileName, ConfigFile* parent, bool threaded = false);
  ~ConfigFileTellAFriendDialog() override;

  using Input = dialoglayout::Input;
  struct Label {
    FrPoint position{0, 0};
    int width = 0;
    configresources::FontPtr font;
    Color color{0, 0, 0, 255};
  };

  FrPoint bodyPosition{0, 0};
  Dimension bodySize{0, 0};
  int bodyJustify = 0;
  configresources::FontPtr bodyFont;
  Color bodyColor{0, 0, 0, 255};
  int bodyShadowDepth = 0;
  Input from;  // [textinput]: the sender's address
  Input to;    // [textinput2]: the friend's address
  Label fromLabel;  // [info]
  Label toLabel;    // [info2]
  Color labelShadowColor{0, 0, 0, 255};
  WString title;
  WString notValid;
  WString toText;
  WString fromText;
};

// The tell-a-friend dialog (id 7), opened by the options dialog, which
// listens to it: the sender's input (item 10), the friend's input (item
// 11), the body text and the two labels. The inputs take characters 1 to
// 127 up to their limits, which are kept small enough that both addresses
// fit in the web request whatever they hold. It owns only its items.
// Main thread.
class TellAFriendDialog : public CastMemberDialogResizable {
 public:
  static constexpr int kDialogId = 7;
  static constexpr int kConfirmationId = 8;
  static constexpr int kSendItem = 1;
  static constexpr int kFromItem = 10;
  static constexpr int kToItem = 11;
  // The confirmation follows a send after this long (the opener's timer).
  static constexpr int kConfirmationDelayMs = 800;

  // The resizable dialog with no attributes, set up from the reader. The
  // opener then calls SetListener, Init(configuration, "dialog") and Show.
  TellAFriendDialog(ConfigFileTellAFriendDialog* configuration, Cast* cast, int id,
                    DialogListener* listener);

  // The dialog's own states, as the base runs them.
  void DoState(int state) override;

  // Adds the two inputs, the body text and the two labels.
  virtual void SetupDialog(ConfigFileTellAFriendDialog* configuration);
  // The friend's address is valid: not empty, an "@" at index 1 or later
  // and a "." anywhere. Otherwise the friend's label says "notvalid".
  virtual bool CheckEMail();
  // The inputs' texts, blanks and tabs trimmed at both ends; "" without
  // the input.
  virtual WString GetFrom();
  virtual WString GetTo();

  // What the send button (item 1) does once the opener has heard it: with
  // a valid friend's address, the framework's web updater is replaced by a
  // tell-a-friend request with both addresses and the dialog detaches;
  // true then. False (nothing sent, the dialog stays with the "notvalid"
  // label) for an invalid address. When the distributor's settings allow
  // no network ("canConnect" 0 of "cfg/vendor.cfg"), no request is made:
  // the dialog still detaches and answers true, and WasSent says so. The
  // addresses are never logged.
  virtual bool Send(AppScriptFrameworkServices* framework);
  // Whether the last accepted Send made its request.
  bool WasSent() const { return sent_; }
  // The section of the reader the confirmation of a send shows: the
  // thank-you ("confirmation"), or "notsent" when nothing could be sent
  // (the thank-you when the reader has no such section).
  static WString ConfirmationSection(ConfigFileTellAFriendDialog* configuration, bool sent);

  // The confirmation dialog (id 8) of the reader's section (the thank-you
  // "confirmation" unless named) on the cast, shown on top at its background control's position; the
  // caller owns it (null without a reader or cast). With an owner slot, the
  // confirmation empties the slot when it is deleted (by whoever deletes
  // it), so the owner never holds a deleted one (see ReleaseConfirmation).
  static CastMemberDialogResizable* ShowConfirmation(ConfigFileTellAFriendDialog* configuration,
                                                     Cast* cast, DialogListener* listener,
                                                     CastMemberDialog** ownerSlot = nullptr,
                                                     const WString& section = u"confirmation");
  // The owner lets go of the confirmation in its slot (null: nothing): it
  // hears nobody any more, leaves its cast and is deleted (by the cast when
  // it is in one, at once otherwise); the slot is emptied. Main thread.
  static void ReleaseConfirmation(CastMemberDialog** ownerSlot);
  // The largest input length for which two inputs of that length, each
  // character taking the most room once encoded, still fit in the web
  // request to the current update host.
  static int LargestFittingLimit();

  DialogItem* GetFromInput() const { return fromInput_; }
  DialogItem* GetToInput() const { return toInput_; }
  DialogItem* GetBodyItem() const { return bodyItem_; }
  DialogItem* GetFromLabel() const { return fromLabel_; }
  DialogItem* GetToLabel() const { return toLabel_; }

 private:
  bool sent_ = false;
  ConfigFileTellAFriendDialog* configuration_ = nullptr;  // not owned
  DialogItem* fromInput_ = nullptr;
  DialogItem* toInput_ = nullptr;
  DialogItem* bodyItem_ = nullptr;
  DialogItem* fromLabel_ = nullptr;
  DialogItem* toLabel_ = nullptr;
};

#endif  // FRAMEWORK_APPSCRIPT_TELLAFRIENDDIALOG_H
