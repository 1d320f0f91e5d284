// The high-score list: ten entries of "scores.cfg", the look of "cfg/dhighscores.cfg", and the dialog that shows and clears them.
#include "game/flow/TheHighScores.h"

#include <cmath>

#include "framework/core/Format.h"
#include "framework/core/StringUtils.h"
#include "framework/dialogs/DialogAttributes.h"
#include "framework/dialogs/DialogItem.h"
#include "framework/media/Canvas.h"
#include "framework/media/ConfigResources.h"
#include "framework/media/Font.h"
#include "framework/media/Image.h"

namespace {

// Keeps the high scores and shows them. The configuration object reads the ten stored entries and
// builds the fonts, pictures and attributes from the look file; the dialog borrows all of these
// and makes its text items from them in its constructor. Clearing starts in the dialog, which
// drops its rows and items, then has the configuration write zeros and read them back. The item
// ids given to the rows in the constructor are the ones that clearing later searches for, so the
// two must change together.
constexpr int kRowHeight = 22;
constexpr int kTitleWidth = 460;
constexpr int kFadeMs = 400;
const Color kHighlight(0, 255, 0, 255);

// Truncated and held within the int range.
int Number(ConfigFile& file, const WString& key, int def) {
  return file.Value(u"highscores", key, def).ToInt();
}

int Required(ConfigFile& file, const WString& key) {
  return file.Value(u"highscores", key, ConfigFile::kNoDefault).ToInt();
}

}  // namespace

// --- the list -----------------------------------------------------------------------------------

TheHighScoresConfigFile::TheHighScoresConfigFile(SDL_PixelFormat* format, const WString& fileName,
                                                 const WString& lookFile)
    // The scores are kept enciphered only, and a first game has none yet.
    : ConfigFile(fileName, Options().TwinRequired().Quiet().PlayersOwn()) {
  SetName(u"TheHighScoresConfigFile");
  // Clearing the list writes it again: a damaged one is kept first.
  if ((IsDamaged() || (ReadFromUserFolder() && !HasContent())) &&
      !KeepDamagedCopy(u"does not read back as the high scores",
                       u"the scores it still holds are shown"))
    AllowFlushes(false);
  {
    // This reader lives only for the block: what the dialog needs is copied into members or built
    // as fonts and pictures before it closes.
    ConfigFile look(lookFile);
    const WString s = u"highscores";
    titlePosition = look.ValueAsPoint(s, u"titlepos", FrPoint(0, 0));
    titleFont.reset(configresources::NewFont(look, s, u"highscorestitle", u"highscorestitlesize",
                                             u"highscorestitlestyle"));
    scoreFont.reset(
        configresources::NewFont(look, s, u"highscores", u"highscoressize", u"highscoresstyle"));
    // The pictures keep their alpha: the dialog's canvas takes the back
    // picture's as its own, and the buttons' strips have soft edges.
    backImage.reset(configresources::NewImage(look, s, u"backimg", true));
    clearImage.reset(configresources::NewImage(look, s, u"clearimg", true));
    closeImage.reset(configresources::NewImage(look, s, u"closeimg", true));
    clearPosition = look.ValueAsPoint(s, u"clearpos", FrPoint(0, 0));
    closePosition = look.ValueAsPoint(s, u"closepos", FrPoint(0, 0));
    // The rank and name offsets have no fallback value, unlike the score offset and the widths and
    // margins.
    rankOffset = Required(look, u"rankoffset");
    nameOffset = Required(look, u"nameoffset");
    scoreOffset = Number(look, u"scoreoffset", 250);
    scoreColor = look.ValueAsColor(s, u"scorecolor", Color(0, 0, 0, 255));
    rankWidth = Number(look, u"rankwidth", 20);
    nameWidth = Number(look, u"namewidth", 20);
    scoreWidth = Number(look, u"scorewidth", 20);
    leftMargin = Number(look, u"leftmargin", 20);
    topMargin = Number(look, u"topmargin", 20);
    emptyText = look.Value(s, u"emptytext", u"").GetText();
  }
  // Comes after the fonts and pictures are made, because it is handed their plain pointers.
  attributes_ = std::make_unique<DialogAttributes>(
      scoreFont.get(), titleFont.get(),
      format != nullptr ? format : Canvas::GetDefaultPixelFormat());
  attributes_->InitImages(backImage.get(), clearImage.get(), closeImage.get(), nullptr, nullptr,
                          nullptr);
  // All ten records exist before the first ReadScores, which refills them in place and indexes
  // them without a check.
  for (int n = 0; n < kEntries; ++n) entries_.push_back(std::make_unique<Entry>());
  ReadScores();
}

TheHighScoresConfigFile::~TheHighScoresConfigFile() {
  // The attributes borrow the pictures and the fonts: they go first.
  attributes_.reset();
}

void TheHighScoresConfigFile::ReadScores() {
  for (int n = 1; n <= kEntries; ++n) {
    // Keys count from 1 and the vector from 0: "sc1" goes to entries_[0], "sc10" to entries_[9].
    Entry& entry = *entries_[n - 1];
    const MultiType stored = Value(u"games", Format(u"sc%d", n), u"0");
    const double score = stored.ToDouble();
    // Tested while still a double, because converting NaN or a value beyond int's range to int is
    // undefined. 12.9 becomes 12; negative scores within the limit are kept, though the dialog
    // gives them no row.
    if (std::isfinite(score) && std::fabs(score) <= kMaxScore) {
      entry.score = static_cast<int>(score);
    } else {
      DebugVar2(LogError, u"High scores: sc%d \"%s\" is not a score from -%d to %d; 0 is used", n,
                stored.GetText(), kMaxScore, kMaxScore);
      entry.score = 0;
    }
    // Read whatever became of the score, so an entry reset to 0 keeps its name.
    entry.name = Value(u"games", Format(u"pl%d", n), u"").GetText();
  }
}

void TheHighScoresConfigFile::ClearScores() {
  // Write changes the configuration's values, not entries_, so the old names are still at hand
  // here for the "sc_" keys. They are lost only when ReadScores runs at the end.
  for (int n = 1; n <= kEntries; ++n) {
    Write(u"games", Format(u"sc%d", n), 0);
    Write(u"games", Format(u"pl%d", n), u"");
    // A name that would not read back as a key ("=", "#", "[", a line
    // break) must not become one: it would write a different key.
    const WString& name = entries_[n - 1]->name;
    const WString key = u"sc_" + name;
    // An empty name passes the character test, which leaves the bare key "sc_" for CannotCarry to
    // judge.
    if (name.find_first_of(u"=[#\r\n") != WString::npos ||
        CannotCarry(u"games", key, u"0") != nullptr) {
      DebugVar2(LogInfo,
                u"High scores: entry %d's name cannot be a key; its sc_ key is not written", n);
      continue;
    }
    Write(u"games", key, 0);
  }
  // If the constructor found a damaged file and could not keep a copy, it switched flushes off to
  // protect that file.
  Flush();
  ReadScores();
}

// --- the dialog ---------------------------------------------------------------------------------

TheHighScoresDialog::TheHighScoresDialog(TheHighScoresConfigFile* configuration, Cast* cast,
                                         int id, DialogAttributes* attributes,
                                         DialogListener* listener, int highlighted)
    : CastMemberDialogImage(cast, id, attributes, listener),
      configuration_(configuration),
      highlighted_(highlighted) {
  SetName(u"TheHighScoresDialog");
  // Without a configuration the dialog gets no title, rows or buttons, so the methods below check
  // their pointers before use.
  if (configuration == nullptr) return;
  TheHighScoresConfigFile& cfg = *configuration;
  title_ = AddText(u"High Scores", cfg.titlePosition.x, cfg.titlePosition.y, kTitleItem,
                   cfg.scoreColor, cfg.titleFont.get(), 2, kTitleWidth);

  const auto& entries = cfg.GetEntries();
  int leading = 0;
  while (leading < static_cast<int>(entries.size()) && entries[leading]->score >= 1) ++leading;
  // Counts only the unbroken run of scores from the top. Five scores, a 0 and four more give a run
  // of 5 and so five rows; six in a row raise the limit to ten.
  const int limit = leading <= 5 ? 5 : 10;
  int i = 0;
  for (const auto& entry : entries) {
    // Skipped before the counter moves, so ranks have no gaps: with scores 50, 0, 30 the 30 is
    // shown as rank 2.
    if (entry->score < 1) continue;
    if (i >= limit) break;
    ++i;
    auto row = std::make_unique<Row>();
    // With a top margin of 20, row 1 stands at 20 and row 3 at 20 + 22 * 2 = 64.
    row->position = FrPoint(cfg.leftMargin, cfg.topMargin + kRowHeight * (i - 1));
    const Color color = i == highlighted_ ? kHighlight : cfg.scoreColor;
    const int x = row->position.x;
    const int y = row->position.y;
    // The ids run in three blocks of ten: ranks 500 to 509, names 510 to 519, scores 520 to 529.
    // Row 1 gets 500, 510 and 520. ClearHighScores removes exactly this range.
    row->rank = AddText(StringUtils::FormatNum(i), x + cfg.rankOffset, y, 499 + i, color,
                        cfg.scoreFont.get(), 3, cfg.rankWidth);
    row->name = AddText(entry->name, x + cfg.nameOffset, y, 509 + i, color, cfg.scoreFont.get(), 1,
                        cfg.nameWidth);
    row->score = AddText(StringUtils::FormatNum(entry->score), x + cfg.scoreOffset, y, 519 + i,
                         color, cfg.scoreFont.get(), 3, cfg.scoreWidth);
    for (DialogItem* item : {row->rank, row->name, row->score})
      if (item != nullptr) item->SetVisible(true);
    rows_.push_back(std::move(row));
  }

  clear_ = AddButton(cfg.clearImage.get(), cfg.clearPosition.x, cfg.clearPosition.y, kClearItem, 0);
  if (!cfg.emptyText.empty()) {
    // Centred under the title, where the first rows would stand.
    empty_ = AddText(cfg.emptyText, cfg.titlePosition.x, cfg.topMargin + kRowHeight, kEmptyItem,
                     cfg.scoreColor, cfg.scoreFont.get(), 2, kTitleWidth);
  }
  // Needs the rows, the Clear button and the empty line to be in place, as it sets the last two by
  // the first.
  ShowWhetherEmpty();
  if (DialogItem* close = AddButton(cfg.closeImage.get(), cfg.closePosition.x, cfg.closePosition.y,
                                    kCloseItem, 1)) {
    SetEscKeyItem(close);
    SetEnterKeyItem(close);
  }
  InitFade(kFadeMs, kFadeMs, 255);
  AllowDragging(true);
}

// In a destructor this call runs this class's ClearRows, even when a derived class overrides it.
TheHighScoresDialog::~TheHighScoresDialog() { ClearRows(); }

void TheHighScoresDialog::UpdateBackground() {
  if (backImage_ == nullptr || canvas_ == nullptr) return;
  canvas_->Lock();
  // A canvas with an alpha channel takes the picture's own alpha: a
  // blended blit leaves the new canvas's alpha at 0, and the dialog would
  // not be seen.
  SDL_Surface* surface = canvas_->GetSurface();
  if (surface != nullptr && surface->format->Amask != 0) {
    backImage_->RawBlit(canvas_.get(), 0, 0);
  } else {
    AlphaBackgroundBlitDispatcher(backImage_, canvas_.get(), 0, 0);
  }
  // The whole canvas is marked as changed, since the picture may cover all of it.
  canvas_->AddDirtyRect(static_cast<short>(0), 0, static_cast<short>(canvas_->GetW()),
                        static_cast<short>(canvas_->GetH()));
  canvas_->UpdateRects();
  canvas_->Unlock();
}

void TheHighScoresDialog::ClearRows() { rows_.clear(); }

void TheHighScoresDialog::ClearHighScores() {
  // The row records point to the items deleted next, so they go first.
  ClearRows();
  // Covers all ten possible rows; ids of rows that were not made are not found and are passed
  // over.
  for (int id = 500; id <= 529; ++id) {
    if (DialogItem* item = GetItemByID(id)) RemoveElementFromItems(item);
  }
  if (configuration_ != nullptr) configuration_->ClearScores();
  // Judges by the rows, which are gone by now, so Clear turns inactive and the empty line appears
  // before the repaint.
  ShowWhetherEmpty();
  RepaintAll();
}

void TheHighScoresDialog::ShowWhetherEmpty() {
  const bool empty = rows_.empty();
  if (clear_ != nullptr) clear_->SetInactive(empty);
  if (empty_ != nullptr) empty_->SetVisible(empty);
}
