// The rules dialog and its reader: the game's instructions as pages of a picture, a title and a rule text, leafed through with Next and Previous.
#include "framework/appscript/RulesDialog.h"

#include <algorithm>

#include "framework/appscript/DialogLayoutValues.h"
#include "framework/core/Format.h"
#include "framework/dialogs/DialogItem.h"
#include "framework/dialogs/ImageControls.h"
#include "framework/media/ConfigResources.h"
#include "framework/media/Image.h"
#include "framework/media/Sound.h"

namespace {

// The fallback colour for the title and the rule text when the layout gives none.
const Color kBlack(0, 0, 0, 255);

int Truncated(ConfigFile& file, const WString& section, const WString& key, int def) {
  return file.Value(section, key, def).ToInt();
}

using dialoglayout::Required;

// The button is loaded here but belongs to no dialog yet; AddItems puts it into each dialog as
// that dialog is made.
std::unique_ptr<ControlButton> LoadButton(ConfigFile* file, const WString& section) {
  auto button = std::make_unique<ControlButton>();
  button->Load(file, section);
  return button;
}

}  // namespace

// --- the reader -------------------------------------------------------------------------------

ConfigFileRulesDialog::ConfigFileRulesDialog(const WString& fileName, ConfigFile* parent,
                                             bool threaded)
    : ConfigFile(fileName, parent, Options().Yield(threaded)) {
  SetName(u"ConfigFileRulesDialog");
  // A page count below 1 would leave the dialog without a page to show.
  pages = std::max(1, Required(*this, u"background", u"pages"));
  // The limit has to be applied before the picture and the page texts are read, since both go by
  // the count. With pages=250 one error line is written, still naming 250, and pages 1 to 100 are
  // used.
  if (pages > kMaxPages) {
    DebugVar2(LogError, u"%s: [background] pages=%d is more than a rules book holds - %d used",
              fileName, pages, kMaxPages);
    pages = kMaxPages;
  }
  // Read ahead of the picture because the flag is handed to its loading.
  perPixel = Truncated(*this, u"background", u"rulesperpixel", 0) != 0;
  pageImage.reset(configresources::SmartNewImage(*this, u"background", u"rulesimgname",
                                                 u"rulesimgs", perPixel, 1, 1));
  pagePosition = ValueAsPoint(u"background", u"rulesimgspos", FrPoint(0, 0));
  doneButton = LoadButton(this, u"donebutton");
  nextButton = LoadButton(this, u"nextbutton");
  prevButton = LoadButton(this, u"prevbutton");

  titleFont.reset(configresources::GetFont(*this, u"title"));
  titleColor = ValueAsColor(u"title", u"col", kBlack);
  titlePosition = ValueAsPoint(u"title", u"pos", FrPoint(0, 0));
  // The width goes through Required and has no default here, unlike the justification and the
  // shadow depth after it.
  titleWidth = Required(*this, u"title", u"width");
  titleJustify = Truncated(*this, u"title", u"justify", 0);
  titleShadowDepth = Truncated(*this, u"title", u"textshadowdepth", 1);

  textFont.reset(configresources::GetFont(*this, u"text"));
  textColor = ValueAsColor(u"text", u"col", kBlack);
  textPosition = ValueAsPoint(u"text", u"pos", FrPoint(0, 0));
  textSize = ValueAsDimension(u"text", u"dim", Dimension(0, 0));
  textJustify = Truncated(*this, u"text", u"justify", 0);
  textShadowDepth = Truncated(*this, u"text", u"textshadowdepth", 1);

  // Sections are counted from 1 and the lists from 0, so "page3" lands at index 2. Each pass adds
  // one title and one rule, which keeps both lists exactly as long as the page count.
  for (int n = 1; n <= pages; ++n) {
    const WString section = Format(u"page%d", n);
    titles.push_back(Value(section, u"title", kNoDefault).GetText());
    rules.push_back(Value(section, u"rule", kNoDefault).GetText());
  }
}

// Defined here, where Image and ControlButton are complete types; the header only declares them,
// and the unique_ptr members need the full types to delete what they hold.
ConfigFileRulesDialog::~ConfigFileRulesDialog() = default;

// With three titles, page 3 gives titles[2], while pages 0 and 4 give an empty text instead of
// reading outside the list.
WString ConfigFileRulesDialog::Title(int page) const {
  return page >= 1 && page <= static_cast<int>(titles.size()) ? titles[page - 1] : WString();
}

WString ConfigFileRulesDialog::Rule(int page) const {
  return page >= 1 && page <= static_cast<int>(rules.size()) ? rules[page - 1] : WString();
}

// --- the dialog -------------------------------------------------------------------------------

RulesDialog::RulesDialog(ConfigFileRulesDialog* configuration, Cast* cast, int id,
                         DialogAttributes* attributes, DialogListener* listener)
    : CastMemberDialogResizable(configuration, cast, id, attributes, listener),
      configuration_(configuration) {
  SetName(u"RulesDialog");
  page_ = 1;
  // Called from the constructor, so this class's AddItems runs even if a derived class overrides
  // it. The page must be set by now, as AddItems reads it.
  AddItems();
}

void RulesDialog::AddItems() {
  ConfigFileRulesDialog* cfg = configuration_;
  // Without a reader the dialog gets no items, and the three item pointers stay null.
  if (cfg == nullptr) return;
  // The reader's buttons serve every rules dialog: each adds its item to
  // this one, which neither owns nor keeps them (so the dialog never
  // touches them again, even when it outlives its reader).
  cfg->doneButton->AddTo(this, kDoneItem, 1);
  // A single page has nowhere to turn to, so neither arrow is made and no arrow state needs
  // keeping.
  if (cfg->pages > 1) {
    cfg->nextButton->AddTo(this, kNextItem, 0);
    cfg->prevButton->AddTo(this, kPreviousItem, 0);
    // Nothing comes before page 1, so Previous starts inactive; the first Next wakes it.
    SetInactive(kPreviousItem, true);
    RepaintAll();
  }
  // The page count is passed as the number of picture columns, and the picture starts at column 0,
  // which is page 1. The dialog only borrows the picture.
  pictureItem_ = AddImage(cfg->pageImage.get(), cfg->pagePosition.x, cfg->pagePosition.y,
                          cfg->pages, 0, true, -1, 1, 0);
  // An empty title or rule still gets its item (a blank), so that the
  // later pages have somewhere to show theirs.
  const WString title = cfg->Title(page_);
  const WString rule = cfg->Rule(page_);
  titleItem_ =
      AddText(title.empty() ? WString(u" ") : title, cfg->titlePosition.x, cfg->titlePosition.y, 0,
              cfg->titleColor, cfg->titleFont.get(), cfg->titleJustify, cfg->titleWidth);
  ruleItem_ =
      AddTextBox(rule.empty() ? WString(u" ") : rule, cfg->textPosition.x, cfg->textPosition.y,
                 cfg->textColor, cfg->textFont.get(), cfg->textJustify, cfg->textSize, 2, 0);
  // The item is null when the dialog refused the text, for instance for want of a font, so it is
  // checked before use.
  if (titleItem_ != nullptr) {
    titleItem_->SetShadowDepth(cfg->titleShadowDepth);
    titleItem_->SetText(title.empty() ? WString(u" ") : title);
  }
  if (ruleItem_ != nullptr) {
    ruleItem_->SetShadowDepth(cfg->textShadowDepth);
    ruleItem_->SetText(rule.empty() ? WString(u" ") : rule);
  }
}

void RulesDialog::DialogButtonClicked(int /*dialog*/, int item, int /*n*/) {
  // Comes before the item is looked at, so every reported click sounds, including Done and clicks
  // that turn no page.
  Sound::Play(u"AU_DIALOG_SELECT");
  if (configuration_ == nullptr) return;
  const int pages = configuration_->pages;
  if (item == kNextItem) {
    // The page stays within 1 to pages whatever is clicked. In a book of three, Next on page 2
    // gives 3, the last page, so Next goes inactive and Previous is active.
    page_ = std::min(page_ + 1, pages);
    if (page_ == pages) {
      SetInactive(kNextItem, true);
      RepaintAll();
    }
    // Next exists only with two pages or more, so after it the page is at least 2 and there is
    // always one to go back to.
    SetInactive(kPreviousItem, false);
    RepaintAll();
  } else if (item == kPreviousItem) {
    page_ = std::max(page_ - 1, 1);
    if (page_ == 1) {
      SetInactive(kPreviousItem, true);
      RepaintAll();
    }
    // Stepping back leaves at least one page ahead, so Next is made active again even when it was
    // switched off on the last page.
    SetInactive(kNextItem, false);
    RepaintAll();
  } else {
    // Done and any other item leave the page as it is, so nothing needs showing again.
    return;
  }
  ShowPage();
}

// Uses configuration_ without a check: DialogButtonClicked, its caller, has already returned when
// it is null.
void RulesDialog::ShowPage() {
  // An item the dialog refused (no font) is passed over.
  const WString title = configuration_->Title(page_);
  const WString rule = configuration_->Rule(page_);
  if (titleItem_ != nullptr) titleItem_->SetText(title.empty() ? WString(u" ") : title);
  if (ruleItem_ != nullptr) ruleItem_->SetText(rule.empty() ? WString(u" ") : rule);
  if (pictureItem_ != nullptr) {
    // Columns count from 0 and pages from 1, so page 3 shows column 2.
    pictureItem_->SetFrame(page_ - 1, 0);
    pictureItem_->SetDirty();
  }
  RepaintAll();
}
