// The journal screen and its layout file.
#include "game/screens/CJournalScreen.h"

#include "framework/cast/Cast.h"
#include "framework/cast/CastMemberButton.h"
#include "framework/cast/CastMemberImage.h"
#include "framework/cast/CastMemberTextImage.h"
#include "framework/media/ConfigResources.h"
#include "framework/media/Font.h"
#include "framework/media/Sound.h"
#include "game/state/CDQGameStateData.h"

namespace {

// Builds the journal as an open book from a layout file and the game state's records, and leafs
// through it. CreateObjects reads the layout first, because the members take their fonts and
// places from it, and makes the texts empty; ShowSpread later fills them. Both the entry state and
// the paging buttons go through ShowSpread, which keeps the index of the left page's record in
// first_. Leaving runs through the state machine: the close button only changes the state, and
// DoState then asks the script for the map.
void PlaySound(const char16_t* name) { Sound::Play(name, nullptr, -1, 1); }

}  // namespace

// --- the layout -----------------------------------------------------------------------------

CJournalConfigFile::CJournalConfigFile(const WString& fileName) : ConfigFile(fileName) {
  SetKindLabel(u"CJournalConfigFile");
  SetName(u"CJournalConfigFile");
  recordsWidth = Value(u"Main", u"RecordsWidth", 250).ToInt();
  leftCaptionPos = ValueAsPoint(u"Main", u"LeftCaptionPos", FrPoint(0, 0));
  leftCaptionJustify = Value(u"Main", u"LeftCaptionJustify", kJustifyRight).ToInt();
  // CreateObjects derives the caption's shift from this value, so only 1 to 3 may pass; a 7 in the
  // file, for example, is logged and becomes 3.
  if (leftCaptionJustify < kJustifyLeft || leftCaptionJustify > kJustifyRight) {
    DebugVar2(LogError, u"%s: LeftCaptionJustify %d is none of 1, 2, 3; 3 is used", GetFileName(),
              leftCaptionJustify);
    leftCaptionJustify = kJustifyRight;
  }
  rightCaptionPos = ValueAsPoint(u"Main", u"RightCaptionPos", FrPoint(0, 0));
  leftRecordPos = ValueAsPoint(u"Main", u"LeftRecordPos", FrPoint(0, 0));
  rightRecordPos = ValueAsPoint(u"Main", u"RightRecordPos", FrPoint(0, 0));
  leftNumberPos = ValueAsPoint(u"Main", u"LeftRecordNumberPos", FrPoint(0, 0));
  rightNumberPos = ValueAsPoint(u"Main", u"RightRecordNumberPos", FrPoint(0, 0));
  textColor = ValueAsColor(u"Main", u"TextColor", Color(0, 0, 0, 255));
  textFont = configresources::GetFont(*this, u"TextFont");
  captionFont = configresources::GetFont(*this, u"CaptionFont");
  numbersFont = configresources::GetFont(*this, u"RecordNumbersFont");
}

CJournalConfigFile::~CJournalConfigFile() {
  // The reference wrappers let the loop reach the three fields themselves; a plain list of
  // pointers would null only copies.
  for (Font*& font : {std::ref(textFont), std::ref(captionFont), std::ref(numbersFont)}) {
    configresources::SafeFontDelete(font);
    font = nullptr;
  }
}

// --- the screen -----------------------------------------------------------------------------

CJournalScreen::CJournalScreen(GameScreenServices* owner, const WString& layoutFile)
    : CMDorsaScreen(owner), layoutFile_(layoutFile) {
  SetName(u"CJournalScreen");
}

CJournalScreen::~CJournalScreen() = default;

void CJournalScreen::CreateObjects() {
  // A second call while built must do nothing, or the new members would overwrite the pointers to
  // the old ones and DestroyObjects could no longer release those.
  if (built_) return;
  Cast* cast = GetScreenCast();
  background_ = new CastMemberImage(cast, u"journalscreen_bg", 0, 0, 100000);
  background_->SetName(u"JournalBackground");
  layout_ = std::make_unique<CJournalConfigFile>(layoutFile_);
  CJournalConfigFile& layout = *layout_;

  struct ButtonSpec {
    CastMemberButton** button;
    const char16_t* picture;
    int id;
    const char16_t* posKey;
  };
  // Each entry carries the address of the field to fill, so one loop makes, places and stores all
  // three buttons. Their clicks arrive in ButtonClicked with the id given here; a position missing
  // from the layout gives (0, 0).
  for (const ButtonSpec& spec : {ButtonSpec{&prev_, u"journal_prev", kPrevId, u"PrevBtnPos"},
                                 ButtonSpec{&next_, u"journal_next", kNextId, u"NextBtnPos"},
                                 ButtonSpec{&close_, u"journal_close", kCloseId, u"CloseBtnPos"}}) {
    const FrPoint pos = layout.ValueAsPoint(u"Main", spec.posKey, FrPoint(0, 0));
    auto* button = new CastMemberButton(cast, spec.picture, spec.id, pos.GetX(), pos.GetY(), 10);
    button->AllowClicks(true);
    button->SetButtonListener(this);
    *spec.button = button;
  }

  // The left caption's box is 400 wide: its text ends on its point, starts
  // there or is centred on it.
  constexpr int kCaptionW = 400;
  leftCaption_ = new CastMemberTextImage(cast, WString(), layout.captionFont, layout.textColor, 0,
                                         0, 10, kCaptionW, 0);
  const int justify = layout.leftCaptionJustify;
  // The shift moves the box's left edge so that the text meets the point: with the point at x =
  // 500, right-justified text gets a box from 100 to 500, centred text one from 300 to 700, and
  // left-justified text one starting at 500.
  const int shift = justify == kJustifyRight    ? kCaptionW
                    : justify == kJustifyCenter ? kCaptionW / 2
                                                : 0;
  leftCaption_->Move(layout.leftCaptionPos.GetX() - shift, layout.leftCaptionPos.GetY(), false);
  leftCaption_->Justify(justify, true);
  rightCaption_ = new CastMemberTextImage(cast, WString(), layout.captionFont, layout.textColor,
                                          layout.rightCaptionPos.GetX(),
                                          layout.rightCaptionPos.GetY(), 10, 0, 0);
  leftText_ = new CastMemberTextImage(cast, WString(), layout.textFont, layout.textColor,
                                      layout.leftRecordPos.GetX(), layout.leftRecordPos.GetY(), 20,
                                      layout.recordsWidth, 0);
  rightText_ = new CastMemberTextImage(cast, WString(), layout.textFont, layout.textColor,
                                       layout.rightRecordPos.GetX(), layout.rightRecordPos.GetY(),
                                       20, layout.recordsWidth, 0);
  leftText_->SetWrap(true);
  rightText_->SetWrap(true);
  // The numbers start at (0, 0) because their place depends on the width of their text; ShowSpread
  // moves them each time it sets them.
  leftNumber_ = new CastMemberTextImage(cast, WString(), layout.numbersFont, layout.textColor, 0, 0,
                                        10, 0, 0);
  rightNumber_ = new CastMemberTextImage(cast, WString(), layout.numbersFont, layout.textColor, 0,
                                         0, 10, 0, 0);
  built_ = true;
}

void CJournalScreen::DestroyObjects() {
  // Before CreateObjects, or on a second call, there is nothing to release. Clearing built_ at the
  // end lets CreateObjects build the screen again.
  if (!built_) return;
  ReleaseMember(background_);
  ReleaseMember(prev_);
  ReleaseMember(next_);
  ReleaseMember(close_);
  ReleaseMember(leftCaption_);
  ReleaseMember(rightCaption_);
  ReleaseMember(leftText_);
  ReleaseMember(rightText_);
  ReleaseMember(leftNumber_);
  ReleaseMember(rightNumber_);
  layout_.reset();
  built_ = false;
}

// A missing script, game state or journal counts as an empty journal, so callers need no checks of
// their own.
int CJournalScreen::RecordCount() {
  CDQGameStateData* state = GetScript() != nullptr ? GetScript()->GetGameState() : nullptr;
  Journal_GameStateData* journal = state != nullptr ? state->GetJournalData() : nullptr;
  return journal != nullptr ? static_cast<int>(journal->records.size()) : 0;
}

// Does not round an odd index: spreads start at even records because ShowLastSpread passes an even
// one and the buttons move by two.
void CJournalScreen::ShowSpread(int first) {
  const int n = RecordCount();
  first_ = first;
  if (n == 0) {
    first_ = -1;
  } else if (first_ < 0 || first_ >= n) {
    first_ = 0;
  }
  // Without members only the position is kept, so the call is allowed before CreateObjects; the
  // entry state shows the spread again and fills the texts.
  if (!built_) return;
  CDQGameStateData* state = GetScript() != nullptr ? GetScript()->GetGameState() : nullptr;
  const std::vector<JournalRecord>* records = state != nullptr && state->GetJournalData() != nullptr
                                                  ? &state->GetJournalData()->records
                                                  : nullptr;
  // An index without a record blanks its page, which also clears what the previous spread left
  // there. With 5 records the last spread starts at 4, and index 5 leaves the right page empty.
  auto fill = [&](int index, CastMemberTextImage* caption, CastMemberTextImage* text) {
    const bool has = records != nullptr && index >= 0 && index < n;
    caption->SetText(has ? (*records)[index].first : WString(), false);
    text->SetText(has ? (*records)[index].second : WString(), false);
  };
  fill(first_, leftCaption_, leftText_);
  fill(first_ >= 0 ? first_ + 1 : -1, rightCaption_, rightText_);

  // Page numbers count from 1, and an empty journal (first_ is -1) still shows pages 1 and 2.
  const int p = first_ < 1 ? 0 : first_;
  CJournalConfigFile& layout = *layout_;
  leftNumber_->SetTextNumber(p + 1, false);
  rightNumber_->SetTextNumber(p + 2, false);
  // Centred on the layout's point, so this must follow SetTextNumber: a text 20 wide on x = 100
  // starts at 90.
  leftNumber_->Move(layout.leftNumberPos.GetX() - leftNumber_->GetTextW() / 2,
                    layout.leftNumberPos.GetY(), false);
  rightNumber_->Move(layout.rightNumberPos.GetX() - rightNumber_->GetTextW() / 2,
                     layout.rightNumberPos.GetY(), false);
  prev_->SetEnabled(first_ > 1);
  // With 5 records, spread 2 can go forward (4 < 5) and spread 4 cannot (6 < 5 fails).
  next_->SetEnabled(first_ + 2 < n);
}

// Picks the even index of the newest record's spread: 5 records give 4, 4 give 2. An empty journal
// gives -2, which ShowSpread turns into -1.
void CJournalScreen::ShowLastSpread() {
  const int n = RecordCount();
  ShowSpread(n % 2 == 1 ? n - 1 : n - 2);
}

// Unknown ids return before the sound. The record count is read afresh at the click, and the
// bounds are tested here as well as in the buttons' enabling, so a click at either end turns no
// page.
void CJournalScreen::ButtonClicked(int id, int /*data*/) {
  if (id != kPrevId && id != kNextId && id != kCloseId) return;
  PlaySound(u"AU_DIALOG_SELECT");
  const int n = RecordCount();
  if (id == kPrevId) {
    if (first_ > 0) ShowSpread(first_ - 2);
  } else if (id == kNextId) {
    if (first_ >= 0 && first_ + 2 < n) ShowSpread(first_ + 2);
  } else {
    ChangeState(JournalStateToMap);
  }
}

void CJournalScreen::DoState(int state) {
  CMDorsaScreen::DoState(state);
  GameScreenServices* script = GetScript();
  switch (state) {
    case JournalStateEntry:
      GroupShow(true);
      // The spread is filled before the loading picture is taken away.
      ShowLastSpread();
      ChangeState(JournalStateOpen);
      if (script != nullptr) script->ShowLoadingSplash(false);
      break;
    case JournalStateToMap:
      PlaySound(u"AU_GOTO");
      if (script != nullptr) script->ShowMap(true);
      break;
    default:
      break;
  }
}

// The left panel is shown exactly when the journal is not active.
void CJournalScreen::OnActivate(bool active) {
  CMDorsaScreen::OnActivate(active);
  if (GetScript() != nullptr) GetScript()->ShowLeftPanel(!active);
}
