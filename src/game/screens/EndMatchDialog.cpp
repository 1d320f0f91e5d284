// The result dialog of searches and mini-games.
#include "game/screens/EndMatchDialog.h"

#include "framework/core/ConfigFile.h"
#include "framework/core/Format.h"
#include "framework/media/Mixer.h"
#include "framework/media/Sound.h"
#include "game/screens/CMDorsaScreen.h"
#include "game/screens/FallbackButton.h"
#include "game/screens/GameScreenServices.h"

namespace {

// Turns a press on a result dialog into the next state of the screen that opened it. A table keyed
// by result kind, pressed item and current screen type gives that state and a delay in
// milliseconds; a combination without a row changes nothing. Building fills the stored numbers
// into the text, reads the point to centre on and sees to an OK button. Showing places the dialog
// by that point, so the numbers come before Init and Init before Show.
struct Outcome {
  int kind;
  int item;
  // Must equal the script's screen type at the moment of the press, so a press that comes after a
  // switch to another screen finds no row.
  int screenType;
  int state;
  int delayMs;
};

// What each result leads to on its screen.
constexpr Outcome kOutcomes[] = {
    {kResultSearchWon, EndMatchDialog::kOkItem, ScreenSearch, ResultStateSearchWinOk, 1},
    {kResultSearchLost, EndMatchDialog::kOkItem, ScreenSearch, ResultStateSearchLossOk, 500},
    {kResultSearchLost, EndMatchDialog::kCancelItem, ScreenSearch, ResultStateSearchLossCancel,
     500},
    {kResultMatchWon, EndMatchDialog::kOkItem, ScreenMatchTheFlyer, ResultStateMatchWonOk, 500},
    {kResultMatchLost, EndMatchDialog::kOkItem, ScreenMatchTheFlyer, ResultStateMatchLostOk, 500},
    {kResultUnshredWon, EndMatchDialog::kOkItem, ScreenUnshredTheFlyer, ResultStateUnshredWonOk,
     500},
    {kResultUnshredLost, EndMatchDialog::kOkItem, ScreenUnshredTheFlyer, ResultStateUnshredLostOk,
     500},
    {kResultUnshredLost, EndMatchDialog::kNextItem, ScreenUnshredTheFlyer,
     ResultStateUnshredLostNext, 500},
};

}  // namespace

EndMatchDialog::EndMatchDialog(int kind, CMDorsaScreen* owner, ConfigFile* config, Cast* cast,
                               int id, DialogAttributes* attributes, DialogListener* listener)
    : CastMemberDialogResizable(config, cast, id, attributes, listener),
      kind_(kind),
      owner_(owner),
      config_(config) {
  SetName(u"EndMatchDialog");
}

EndMatchDialog::~EndMatchDialog() = default;

// The outputs are written only on a match. A lost search with Cancel on ScreenSearch gives
// ResultStateSearchLossCancel and 500; the same press on ScreenMap gives false and leaves both as
// they were.
bool EndMatchDialog::NextState(int kind, int item, int screenType, int* state, int* delayMs) {
  for (const Outcome& o : kOutcomes) {
    if (o.kind == kind && o.item == item && o.screenType == screenType) {
      *state = o.state;
      *delayMs = o.delayMs;
      return true;
    }
  }
  return false;
}

void EndMatchDialog::LoadConfigOptions(ConfigFile* file, const WString& section) {
  CastMemberDialogResizable::LoadConfigOptions(file, section);
  // Without numbers the text skips the formatter, so a percent sign in it stays as written.
  if (numbers_.empty() || text_.empty()) return;
  std::vector<FormatArg> args(numbers_.begin(), numbers_.end());
  text_ = FormatArgs(text_, args.data(), args.size());
  sourceText_ = text_;
}

bool EndMatchDialog::Init(ConfigFile* file, const WString& section) {
  // The base builds first, because the OK check below looks for item 1 among the items built. Its
  // result is returned even when a button is added.
  const bool built = CastMemberDialogResizable::Init(file, section);
  // Where the dialog stands: over the middle of what it speaks of, which a
  // screen with panels at its sides places away from the window's middle.
  if (file != nullptr) {
    const FrPoint fallback(kDefaultCentreX, kDefaultCentreY);
    centre_ = file->ValueAsPoint(section, u"center", fallback);
    // The limits themselves pass. One bad coordinate replaces the whole point: 100,-1 becomes
    // 475,300.
    if (centre_.x < 0 || centre_.x > 4096 || centre_.y < 0 || centre_.y > 4096) {
      DebugVar2(LogError, u"%s: the centre of [%s] lies outside 0..4096; 475,300 is used",
                file->GetFileName(), section);
      centre_ = fallback;
    }
  }
  // Without OK the result could never be closed, nor the game go on.
  if (DialogItem* ok = fallbackbutton::AddIfMissing(
          this, TextBlockFont(), kOkItem, 1, u"OK", 0, 1,
          file != nullptr ? file->GetFileName() : WString(u"a result dialog")))
    SetEnterKeyItem(ok);
  return built;
}

void EndMatchDialog::Show(int buttons, int autoClose, int x, int y, bool top) {
  CastMemberDialogResizable::Show(buttons, autoClose, x, y, top, 200);
  Center();
}

// Halves the current size, so a 300 by 200 dialog centred on 475,300 has its corner at 325,200. A
// later change of size needs another call.
void EndMatchDialog::Center() { Move(centre_.x - GetW() / 2, centre_.y - GetH() / 2, true); }

void EndMatchDialog::DialogButtonClicked(int dialog, int item, int value) {
  CastMemberDialogResizable::DialogButtonClicked(dialog, item, value);
  // Every channel falls silent (nothing happens while no audio is open).
  mixer::HaltChannel(-1);
  Sound::Play(u"AU_DIALOG_SELECT", nullptr, -1, 1);
  // The silence and the select sound come before this test, so they also happen for another
  // dialog's id or after ForgetOwner.
  if (dialog != GetID() || owner_ == nullptr) return;
  GameScreenServices* script = owner_->GetScript();
  // Without a script the type is ScreenNone, which no row of the table has, so the owner stays in
  // its state.
  const int type = script != nullptr ? script->GetScreenType() : ScreenNone;
  int state = 0, delay = 0;
  if (!NextState(kind_, item, type, &state, &delay)) return;
  // A won search already closing does not close again.
  if (kind_ == kResultSearchWon && owner_->GetState() == ResultStateSearchWinOk) return;
  owner_->ChangeState(state, delay);
}
