// The base of the two mini-game screens.
#include "game/minigames/CMiniGameScreen.h"

#include <utility>

#include "framework/app/Framework.h"
#include "framework/cast/Cast.h"
#include "framework/core/ConfigFile.h"
#include "framework/dialogs/CastMemberDialogResizable.h"
#include "framework/media/ImageResources.h"
#include "framework/media/Sound.h"
#include "game/minigames/MiniGameDialogs.h"
#include "game/minigames/MiniGameServices.h"
#include "game/minigames/MiniGameSettings.h"
#include "game/screens/EndMatchDialog.h"
#include "game/state/CDQGameStateData.h"
#include "game/state/DeveloperSettings.h"
#include "game/state/GameSettings.h"

namespace {

// The id of the result dialogs of both games.
constexpr int kResultDialogId = 4;

}  // namespace

// Builds, drives and tears down what surrounds a mini-game's board, taking the differences between
// games from the Kind it copies. CreateObjects calls BuildBoard before it makes the widgets, and
// DestroyObjects calls ReleaseBoard once the widgets are given back; built_ keeps the two paired.
// The settings read during BuildBoard feed the round time, the payout and the message box.
// HoldClock and ShowIntro prepare a round, RunClock starts it, and PayTimeLeft or DeductLoss
// settles it for ShowResultDialog. EndGame comes last, because it takes the board down and moves
// the story on.
CMiniGameScreen::CMiniGameScreen(GameScreenServices* owner, const Kind& kind)
    : CMDorsaScreen(owner), kind_(kind) {
  SetName(kind_.name);
  // Both result configurations live as long as the screen, not the board, so they outlast the
  // settings that DestroyObjects drops.
  wonConfig_ = std::make_unique<ConfigFile>(kind_.won.dialog);
  lostConfig_ = std::make_unique<ConfigFile>(kind_.lost.dialog);
}

CMiniGameScreen::~CMiniGameScreen() {
  // The dialogs go in the body, while the settings and the result configurations they were given
  // still exist; the members are destroyed only after it.
  CloseMessageBox();
  CloseResultDialog();
}

CDQGameStateData* CMiniGameScreen::GameState() const {
  return GetScript() != nullptr ? GetScript()->GetGameState() : nullptr;
}

Cast* CMiniGameScreen::ScriptCast() const {
  return GetScript() != nullptr ? GetScript()->GetCast() : nullptr;
}

// --- building and teardown ------------------------------------------------------------------

void CMiniGameScreen::CreateObjects() {
  if (built_) return;
  // The board fills the window from its left edge, as a search scene does:
  // the heads-up panel lies over its left part, so no gap shows between the
  // panel and the board whatever the panel's width.
  background_ = new CastMemberImage(GetScreenCast(), kind_.background, 0, 0, 100000);
  BuildBoard();
  MiniGameServices* services = MiniGameServicesOf(this);
  clock_ = services->NewClock(this);
  CDQGameStateData* state = GameState();
  donations_ = services->NewDonationBox(this, state != nullptr ? state->GetDonations() : nullptr);
  built_ = true;
}

// The result dialog is not part of this teardown: it lives in the script's cast and stays until
// CloseResultDialog.
void CMiniGameScreen::DestroyObjects() {
  if (!built_) return;
  if (clock_ != nullptr) {
    clock_->Detach();
    clock_->Release();
    clock_ = nullptr;
  }
  if (donations_ != nullptr) {
    donations_->Detach();
    donations_->Release();
    donations_ = nullptr;
  }
  ReleaseBoard();
  ReleaseBubble();
  ReleaseMember(background_, nullptr);
  background_ = nullptr;
  // The message box borrows the settings' font.
  CloseMessageBox();
  settings_ = nullptr;
  settingsFile_.reset();
  built_ = false;
}

void CMiniGameScreen::RemoveAllCastMembers() {
  DestroyObjects();
  // DestroyObjects returns early when nothing is built, but ShowMessageBox does not need a built
  // board, so the box is closed here as well.
  CloseMessageBox();
  CMDorsaScreen::RemoveAllCastMembers();
}

void CMiniGameScreen::OnActivate(bool active) {
  CMDorsaScreen::OnActivate(active);
  ShowMiniGameWidgets(clock_, donations_, active);
  if (active) MiniGameServicesOf(this)->EnableJournalButton(false);
}

// --- the clock --------------------------------------------------------------------------------

int CMiniGameScreen::RoundSeconds() const {
  const MiniGameSettings* settings = Settings();
  const int seconds = settings != nullptr ? settings->timeRestriction : 0;
  // A configured time of 90 gives 180 seconds in variant 2 and 90 in every other variant or
  // without a script.
  return GetScript() != nullptr && GetScript()->GetGameVariant() == 2 ? seconds * 2 : seconds;
}

void CMiniGameScreen::HoldClock(int seconds) {
  if (clock_ == nullptr) return;
  clock_->SetSeconds(seconds);
  // With 0 seconds set there is nothing to hold, and the clock is not stopped.
  if (clock_->GetRemaining() > 0) clock_->SetStopped(true);
}

void CMiniGameScreen::RunClock() {
  if (clock_ == nullptr) return;
  clock_->SetStopped(false);
  clock_->Rebase();
}

bool CMiniGameScreen::IsOwnClock(const CastMember* member) const {
  return clock_ != nullptr && clock_->SendsCuesAs(member);
}

void CMiniGameScreen::PayTimeLeft() {
  if (clock_ == nullptr) return;
  const MiniGameSettings* settings = Settings();
  // The division comes first, so only whole seconds pay: 12900 ms left at 5 per second gives 12 *
  // 5 = 60. The clock must be read before the Reset below.
  if (donations_ != nullptr && settings != nullptr)
    donations_->AddDonations(clock_->GetRemaining() / 1000 * settings->donationsPerSecond);
  clock_->StartChangeAnimation();
  clock_->Reset();
}

int CMiniGameScreen::DeductLoss(int cost) {
  if (donations_ == nullptr) return 0;
  // The fall is measured, not taken to be the cost: with 30 shown and a cost of 50, the result is
  // 30.
  const int before = donations_->GetDisplayedDonations();
  donations_->DeductDonations(cost);
  return before - donations_->GetDisplayedDonations();
}

// --- the intro and the result ---------------------------------------------------------------

void CMiniGameScreen::ShowIntro(const char16_t* bubbleImage, const FrPoint& pos) {
  ReleaseBubble();
  bubble_ = new CastMemberImage(GetScreenCast(), bubbleImage, pos.x, pos.y, 7);
  const MiniGameSettings* settings = Settings();
  ShowMessageBox(settings != nullptr ? settings->introText : WString());
}

void CMiniGameScreen::ReleaseBubble() {
  ReleaseMember(bubble_, nullptr);
  bubble_ = nullptr;
}

bool CMiniGameScreen::IsMessageBoxOk(int dialog, int item) const {
  return dialog == kind_.messageBox.id && item == kMessageBoxOkItem;
}

void CMiniGameScreen::CloseMessageBox() {
  // Out of the dialog slot first, then deleted with the screen's cast.
  DisposeMiniGameDialog(messageBox_);
  messageBox_ = nullptr;
}

void CMiniGameScreen::ShowMessageBox(const WString& text) {
  CloseMessageBox();
  ConfigFile* popup = MiniGameServicesOf(this)->GetPopupConfig();
  if (popup == nullptr) {
    // Loaded for the first box that needs it and kept for later ones, so the raw pointer in popup
    // stays valid.
    if (!ownPopupConfig_) ownPopupConfig_ = std::make_unique<ConfigFile>(u"cfg/popup.cfg");
    popup = ownPopupConfig_.get();
  }
  auto* box =
      new CastMemberDialogResizable(nullptr, GetScreenCast(), kind_.messageBox.id, nullptr, this);
  messageBox_ = box;
  const MiniGameSettings* settings = Settings();
  box->AddTextBox(text, kind_.messageBox.textX, 20, Color(255, 255, 255, 255),
                  settings != nullptr ? settings->messageFont : nullptr, 2, Dimension(300, 170),
                  kind_.messageBox.textVAlign, 0);
  box->Init(popup, u"emptytext");
  // Placement waits for Init, because the kind's hook works on a built box.
  PlaceMessageBox(box);
  // The qualified name calls the CastMemberDialogImage version of Show directly, bypassing any
  // override in the resizable dialog.
  box->CastMemberDialogImage::Show(0, 0, -1, -1, false, 200);
}

void CMiniGameScreen::ShowResultDialog(bool won, std::vector<int> numbers,
                                       const char16_t* section) {
  CloseResultDialog();
  ConfigFile* config = won ? wonConfig_.get() : lostConfig_.get();
  auto* dialog = new EndMatchDialog(won ? kind_.won.kind : kind_.lost.kind, this, config,
                                    ScriptCast(), kResultDialogId, nullptr, nullptr);
  resultDialog_ = dialog;
  dialog->SetTextNumbers(std::move(numbers));
  // A section that gives no text of its own: the file's "dialog" section,
  // as every other result.
  const bool own = config != nullptr && config->ValueExists(section, u"text");
  dialog->Init(config, own ? WString(section) : WString(u"dialog"));
  dialog->Show(0, 0, -1, -1, false);
}

void CMiniGameScreen::CloseResultDialog() {
  DisposeMiniGameDialog(resultDialog_);
  resultDialog_ = nullptr;
}

// --- the end ------------------------------------------------------------------------------------

bool CMiniGameScreen::PlayAgainForDeveloper() {
  // When the current setting matches the kind's, the pointer to member below calls the script's
  // switch for this game, and true asks for a new one. A caller has to test the result before it
  // pays or shows anything.
  if (GameSettings::Current().QuibHack() != kind_.replay.quibHack) return false;
  (GetScript()->*kind_.replay.show)(true);
  return true;
}

void CMiniGameScreen::EndGame() {
  DestroyObjects();
  // The members released above are deleted before the purge, since a picture that a member still
  // holds would not be let go.
  DeleteRemovedMembers();
  ImageResources::Purge(kind_.imageGroup);
  if (CDQGameStateData* game = GameState()) game->AdvanceStory();
}

void CMiniGameScreen::PlayEffect(const char16_t* sound) { Sound::Play(sound, nullptr, -1, 1); }
