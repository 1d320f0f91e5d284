// The control kinds that show text: label, check box, radio button, radio set, text input and text box.
#include "framework/dialogs/LabelControls.h"

#include <algorithm>

#include "framework/core/ConfigFile.h"
#include "framework/core/Format.h"
#include "framework/dialogs/CastMemberDialog.h"
#include "framework/dialogs/DialogFrameworkServices.h"
#include "framework/dialogs/DialogItem.h"
#include "framework/media/ConfigResources.h"
#include "framework/media/Font.h"
#include "framework/media/Image.h"
#include "framework/media/ImageLoadHooks.h"
#include "framework/media/ImageResource.h"
#include "framework/media/TextSurface.h"

namespace {

// The label's placeholder text, which a section without "str" leaves.
const WString kBlank = u" ";

}  // namespace

// --- label -----------------------------------------------------------------------------

bool ControlLabel::Load(ConfigFile* file, const WString& section) {
  // Settings are layered: each lookup passes the field's present value as its default, so a key
  // missing from the theme leaves the built-in value and a key missing from the section leaves the
  // theme's. With a shadow depth of 2 built in, 3 in the theme and none in the section, the label
  // ends with 3.
  DialogFrameworkServices* app = DialogFrameworkServices::App();
  if (ConfigFile* theme = app ? app->GetThemeConfig() : nullptr) {
    justify = Number(theme, u"controllabel", u"justify", justify);
    // Unlike the section's font further down, the theme's lookup replaces the held font even when
    // it gives null.
    font.reset(configresources::GetFont(*theme, u"controllabel"));
    color = theme->ValueAsColor(u"controllabel", u"col", color);
    shadowDepth = Number(theme, u"controllabel", u"shadowdepth", shadowDepth);
    shadowColor = theme->ValueAsColor(u"controllabel", u"shadowcol", shadowColor);
  }
  Control::Load(file, section);
  if (file) {
    text = file->Value(section, u"str", text).GetText();
    size = file->ValueAsDimension(section, u"dim", size);
    justify = Number(file, section, u"justify", justify);
    if (Font* own = configresources::GetFont(*file, section)) {
      // Resetting the owner to the pointer it already holds would run the deleter on the font
      // still in use, so a section that yields the theme's font changes nothing.
      if (own != font.get()) font.reset(own);
    }
    color = file->ValueAsColor(section, u"col", color);
    shadowDepth = Number(file, section, u"shadowdepth", shadowDepth);
    shadowColor = file->ValueAsColor(section, u"shadowcol", shadowColor);
    // The default is false, not the present value, so loading again without the key clears the
    // flag.
    combine = Flag(file, section, u"combine", false);
  }
  // An empty "str" differs from the blank and therefore still counts as loaded.
  return text != kBlank;
}

void ControlLabel::AddTo(CastMemberDialog* dialog) {
  if (!dialog) return;
  // The item starts with the blank and gets its real text only after its shadow colour and depth
  // are set.
  SetItem(
      dialog->AddText(kBlank, position.x, position.y, id, color, font.get(), justify, size.GetW()));
  if (!item) return;
  item->SetColor2(shadowColor);
  item->SetShadowDepth(shadowDepth);
  item->SetText(text);
}

WString ControlLabel::CurrentText() const { return item ? item->GetText() : text; }

Dimension ControlLabel::Measure(const WString& s) const {
  return font ? font->TextDim(s) : Dimension(0, 0);
}

int ControlLabel::GetW() { return Measure(CurrentText()).GetW(); }

// Uses the configured text, so a text changed later on the item alters the width but not this
// height.
int ControlLabel::GetH() { return Measure(text).GetH(); }

// --- check box -------------------------------------------------------------------------

bool ControlCheckBox::Load(ConfigFile* file, const WString& section) {
  if (file) {
    const WString cached = file->Value(section, u"imgname", u"").GetText();
    if (!cached.empty()) {
      // An entry of the image cache, with the frames the cache gives it.
      if (Image* fresh =
              configresources::SmartNewImage(*file, section, u"imgname", u"", false, 1, 1)) {
        // Replaced only on success; a failed cache lookup keeps the image held before.
        image.reset(fresh);
      }
    } else {
      const bool perPixel = Flag(file, section, u"perpixel", false);
      // Kept only for comparison: when the same image comes back from NewImage, the cut into looks
      // below is skipped.
      const Image* old = image.get();
      {
        // Without its picture the box shows the missing-file picture in
        // each look.
        imagehooks::StandInScope standIn(kWidgetLooks, 1);
        image = NewImage(file, std::move(image), section, u"img", perPixel, 1, 1);
      }
      // The file is one picture of the four looks side by side; the view
      // keeps the whole strip and the item takes a quarter as its frame.
      if (image && image.get() != old && image->GetImageResource()) {
        image->GetImageResource()->InitResource(kWidgetLooks, 1);
      }
    }
    state = Flag(file, section, u"state", state);
    indent = Number(file, section, u"indent", indent);
    immediateAction = Flag(file, section, u"immediateaction", immediateAction);
    textYOffset = Number(file, section, u"ytextoffset", textYOffset);
  }
  // Called before the image is tested, so text, font and colours are read even when the picture is
  // missing.
  const bool loaded = ControlLabel::Load(file, section);
  return loaded && image;
}

void ControlCheckBox::AddTo(CastMemberDialog* dialog) { AddTo(dialog, id, state, immediateAction); }

// The three values are stored before the dialog is tested, so they change even when no item can be
// made.
void ControlCheckBox::AddTo(CastMemberDialog* dialog, int newId, bool newState, bool immediate) {
  id = newId;
  state = newState;
  immediateAction = immediate;
  if (!dialog) return;
  SetItem(dialog->AddCheckBox(text, position.x, position.y, id, state, indent, color, font.get(),
                              immediateAction, image.get(), textYOffset));
  if (!item) return;
  item->SetShadowDepth(shadowDepth);
  item->SetText(text);
}

int ControlCheckBox::GetW() {
  if (!image) return 0;
  // Only one look counts, not the strip: an 80 pixel strip gives a frame of 20, and with 60 of
  // text and an indent of 8 the width is 88.
  return image->GetFrameW() + Measure(CurrentText()).GetW() + indent;
}

int ControlCheckBox::GetH() {
  return std::max(Measure(CurrentText()).GetH(), image ? image->GetH() : 0);
}

// --- radio button ------------------------------------------------------------------------

bool ControlRadio::Load(ConfigFile* file, const WString& section) {
  if (file) subId = Number(file, section, u"subid", subId);
  return ControlCheckBox::Load(file, section);
}

void ControlRadio::AddTo(CastMemberDialog* dialog) { AddTo(dialog, id, subId, state, true); }

// The last argument is ignored; the item gets immediateFlag, so neither a caller's value nor
// "immediateaction" has an effect here.
void ControlRadio::AddTo(CastMemberDialog* dialog, int newId, int newSubId, bool newState,
                         bool /*immediate*/) {
  id = newId;
  subId = newSubId;
  state = newState;
  if (!dialog) return;
  SetItem(dialog->AddRadioButton(text, position.x, position.y, id, subId, state, color, font.get(),
                                 immediateFlag, image.get()));
  if (!item) return;
  item->SetShadowDepth(shadowDepth);
  item->SetText(text);
}

// --- radio set ----------------------------------------------------------------------------

bool ControlRadioSet::Load(ConfigFile* file, const WString& section) {
  if (file) {
    // Without this, a second load would append to the earlier texts.
    texts.clear();
    // "text1", "text2", ... up to the first key that is missing.
    for (int i = 1;; ++i) {
      // The sentinel default tells a missing key from an empty one: an empty text still makes a
      // button, while "text1" and "text3" without "text2" make just one.
      const WString value = file->Value(section, Format(u"text%d", i), u"_end_").GetText();
      if (value == u"_end_") break;
      texts.push_back(value);
    }
    setSubId = Number(file, section, u"setsubid", setSubId);
  }
  // The result depends on "str" and the image as for a check box; the number of texts plays no
  // part.
  return ControlRadio::Load(file, section);
}

void ControlRadioSet::AddTo(CastMemberDialog* dialog) {
  if (!dialog) return;
  buttons.clear();
  const int step = font ? font->GetH() : 0;
  DialogItem* last = nullptr;
  for (size_t i = 0; i < texts.size(); ++i) {
    // With sub id 3, y 100, a font height of 14 and three texts, the buttons get sub ids 3, 4, 5
    // at y 100, 114, 128, and the stored y ends at 142.
    DialogItem* button =
        dialog->AddRadioButton(texts[i], position.x, position.y, id, subId + static_cast<int>(i),
                               i == 0, color, font.get(), immediateFlag, image.get());
    SetItem(button);
    // Moves on before the null test, so a button the dialog did not make still uses up its row. As
    // the stored position changes, another AddTo would continue below.
    if (position.y != -1) position.y += step;
    if (!button) continue;
    button->SetShadowDepth(shadowDepth);
    button->SetText(texts[i]);
    buttons.push_back(button);
    last = button;
  }
  // The loop may have ended on a null button, so the item is set again to the last one really
  // made.
  SetItem(last);
  // Selecting must wait until the buttons exist. The value is a sub id, not an index: with "subid"
  // 3, a "setsubid" of 4 means the second text.
  dialog->UpdateRadioButton(id, setSubId, true);
}

int ControlRadioSet::GetH() {
  if (texts.empty()) return 0;
  const int n = static_cast<int>(texts.size());
  const int one = std::max(Measure(text).GetH(), image ? image->GetH() : 0);
  // Matches the spacing of Move, not the gapless rows of AddTo: three texts 16 high with a gap of
  // 10 give 3 * 16 + 2 * 10 = 68.
  return n * one + (n - 1) * gap;
}

int ControlRadioSet::GetW() {
  if (!image) return 0;
  int widest = 0;
  for (const WString& each : texts) widest = std::max(widest, Measure(each).GetW());
  return image->GetFrameW() + indent + widest;
}

void ControlRadioSet::Move(int x, int y) {
  // Moves nothing before AddTo has filled the list, which holds no nulls. Each step uses that
  // button's own height: from y 40, with frames 16 high and a gap of 10, they land at 40, 66 and
  // 92. The stored position stays as it was.
  for (DialogItem* button : buttons) {
    button->Move(x, y);
    if (CastMemberDialog* dialog = button->GetDialog()) dialog->RepaintAll(nullptr);
    y += button->GetFrameHeight() + gap;
  }
}

// --- text input ---------------------------------------------------------------------------

bool ControlInput::Load(ConfigFile* file, const WString& section) {
  if (file) {
    backColor = file->ValueAsColor(section, u"backcol", backColor);
    limit = Number(file, section, u"limit", limit);
    alphanumeric = Flag(file, section, u"alphanumeric", alphanumeric);
  }
  return ControlLabel::Load(file, section);
}

void ControlInput::AddTo(CastMemberDialog* dialog) { AddTo(dialog, id); }

// The blank is recognised by value, so a configured single space also starts the input empty.
void ControlInput::AddTo(CastMemberDialog* dialog, int newId) {
  id = newId;
  if (!dialog) return;
  // The placeholder blank would count as a typed character against the limit.
  const WString start = text == kBlank ? WString() : text;
  SetItem(dialog->AddTextInput(start, position.x, position.y, size.GetW(), size.GetH(), id,
                               font.get(), color, backColor, limit, alphanumeric, 0));
}

// --- text box -------------------------------------------------------------------------------

bool ControlTextBox::Load(ConfigFile* file, const WString& section) {
  return ControlLabel::Load(file, section);
}

void ControlTextBox::AddTo(CastMemberDialog* dialog) {
  if (!dialog) return;
  SetItem(
      dialog->AddTextBox(text, position.x, position.y, color, font.get(), justify, size, 4, id));
  if (!item) return;
  item->SetShadowDepth(shadowDepth);
  item->SetText(text);
}

int ControlTextBox::GetW() { return item ? item->GetWidth() : 0; }

int ControlTextBox::GetH() {
  if (!item) return 0;
  // In the fallback below, the first line's height stands for all lines: five lines with a first
  // line of 14 give 70.
  int h = item->GetFrameHeight();
  // No visible height configured: the box takes the height of its lines.
  if (h < 1 && item->GetLineCount() > 0 && item->GetLineSurface(0)) {
    h = item->GetLineCount() * item->GetLineSurface(0)->GetH();
  }
  return h;
}
