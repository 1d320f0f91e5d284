// The control kinds that show text: label, check box, radio button, radio set, text input and text box.
#ifndef FRAMEWORK_DIALOGS_LABELCONTROLS_H
#define FRAMEWORK_DIALOGS_LABELCONTROLS_H

#include <memory>
#include <vector>

#include "framework/core/Geometry.h"
#include "framework/core/WString.h"
#include "framework/dialogs/Control.h"
#include "framework/media/ConfigResources.h"
#include "framework/media/Image.h"

// A static text. Its settings come first from the theme configuration's
// section "controllabel" (justification, font, colour, shadow), then from
// its own section. The label owns its font (released through the font
// registry's safe delete, so a registered font is never freed).
class ControlLabel : public Control {
 public:
  ControlLabel() : ControlLabel(kControlLabel) {}
  ~ControlLabel() override = default;

  // The theme's defaults, the common keys, then "str", "dim", "justify",
  // the section's font, "col", "shadowdepth", "shadowcol" and "combine".
  // True unless the text is the placeholder " " (no "str").
  bool Load(ConfigFile* file, const WString& section) override;
  // A text item with the label's colour, font, justification and width,
  // its shadow colour and depth, and the text.
  void AddTo(CastMemberDialog* dialog) override;
  // The width of the item's current text (the label's own text before
  // AddTo) and the height of the label's text, in the label's font; 0
  // without a font.
  int GetW() override;
  int GetH() override;

  WString text = u" ";
  Dimension size{40, 15};
  int justify = 2;
  configresources::FontPtr font;
  Color color{0, 0, 0, 255};
  int shadowDepth = 2;
  Color shadowColor{0, 0, 0, 255};

 protected:
  explicit ControlLabel(int type) : Control(type) {}
  // The text the item shows now, or the control's own before it has one.
  WString CurrentText() const;
  // Width and height of a text in the label's font (0 without one).
  Dimension Measure(const WString& s) const;
};

// A check box: a four-look strip (off, on, -, on and inactive) with the
// label's text right of it. Owns its image.
class ControlCheckBox : public ControlLabel {
 public:
  ControlCheckBox() : ControlCheckBox(kControlCheckBox) {}
  ~ControlCheckBox() override = default;

  // "imgname" (an image-cache entry) or "img" (a file, cut into four
  // looks), "state", "indent", "immediateaction", "ytextoffset", then the
  // label's keys. True when the label loaded and there is an image.
  bool Load(ConfigFile* file, const WString& section) override;
  // AddTo(dialog, id, state, immediate action) with the control's values.
  void AddTo(CastMemberDialog* dialog) override;
  // Look width + text width + indent (0 without an image); the larger of
  // the text's and the image's heights.
  int GetW() override;
  int GetH() override;
  // Stores id, state and the immediate-action flag, then adds the item.
  virtual void AddTo(CastMemberDialog* dialog, int newId, bool newState, bool immediate);

  std::unique_ptr<Image> image;
  bool state = false;
  int indent = 8;
  bool immediateAction = false;
  int textYOffset = 0;

 protected:
  explicit ControlCheckBox(int type) : ControlLabel(type) {}
};

// A radio button of the group named by its id, worth its sub id. Radio
// buttons always act at once.
class ControlRadio : public ControlCheckBox {
 public:
  ControlRadio() : ControlRadio(kControlRadio) {}
  ~ControlRadio() override = default;

  // "subid", then the check box's keys.
  bool Load(ConfigFile* file, const WString& section) override;
  // AddTo(dialog, id, sub id, state, true) with the control's values.
  void AddTo(CastMemberDialog* dialog) override;
  using ControlCheckBox::AddTo;
  // Stores id, sub id and state, then adds the radio button.
  virtual void AddTo(CastMemberDialog* dialog, int newId, int newSubId, bool newState,
                     bool immediate);

  // Always true: radio buttons report their changes at once.
  bool immediateFlag = true;
  int subId = 0;

 protected:
  explicit ControlRadio(int type) : ControlCheckBox(type) {}
};

// A column of radio buttons of one group from "text1", "text2", ... (up to
// the first missing key), worth sub id, sub id + 1, ...; "setsubid" names
// the one selected after they are made. The items belong to the dialog.
class ControlRadioSet : public ControlRadio {
 public:
  ControlRadioSet() : ControlRadio(kControlRadioSet) {}
  ~ControlRadioSet() override = default;

  bool Load(ConfigFile* file, const WString& section) override;
  // One button per text, one font height apart (the stored y moves down
  // with them unless it is -1); the first is on, then "setsubid" is
  // selected. Every button gets the common settings; the control's item is
  // the last button. No texts: no button and no item.
  void AddTo(CastMemberDialog* dialog) override;
  using ControlRadio::AddTo;
  // Texts x the check box's height + the gaps between them; look width +
  // indent + the widest text (0 without an image).
  int GetW() override;
  int GetH() override;
  // The buttons one under the other from (x, y), the gap apart.
  void Move(int x, int y) override;

  std::vector<WString> texts;
  // The buttons made by AddTo (borrowed: the dialog owns them).
  std::vector<DialogItem*> buttons;
  int gap = 10;
  int setSubId = 0;
};

// A one-line text input. Its id defaults to 6.
class ControlInput : public ControlLabel {
 public:
  ControlInput() : ControlLabel(kControlInput) { id = 6; }
  ~ControlInput() override = default;

  // "backcol", "limit", "alphanumeric", then the label's keys.
  bool Load(ConfigFile* file, const WString& section) override;
  // AddTo(dialog, id).
  void AddTo(CastMemberDialog* dialog) override;
  // Stores the id and adds the input: box "dim" in "backcol", the label's
  // font and colour, "limit" characters. Without "str" the input starts
  // empty (the label's placeholder blank is not typed-in text).
  virtual void AddTo(CastMemberDialog* dialog, int newId);
  // The configured size.
  int GetW() override { return size.GetW(); }
  int GetH() override { return size.GetH(); }

  Color backColor{0, 0, 0, 255};
  int limit = 12;
  bool alphanumeric = true;
};

// A wrapped text box of the configured size.
class ControlTextBox : public ControlLabel {
 public:
  ControlTextBox() : ControlLabel(kControlTextBox) {}
  ~ControlTextBox() override = default;

  bool Load(ConfigFile* file, const WString& section) override;
  // A text box ("dim", top-aligned) with the label's settings; the dialog
  // refuses an empty text.
  void AddTo(CastMemberDialog* dialog) override;
  // The item's width and height (the height of its lines while its visible
  // height is not set yet); 0 without an item.
  int GetW() override;
  int GetH() override;
};

#endif  // FRAMEWORK_DIALOGS_LABELCONTROLS_H
