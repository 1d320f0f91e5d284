// The match-the-flyer mini-game screen.
#include "game/minigames/CMatchFlyerScreen.h"

#include <algorithm>

#include "framework/app/Framework.h"
#include "framework/cast/Cast.h"
#include "framework/cast/StateRequest.h"
#include "framework/dialogs/CastMemberDialogResizable.h"
#include "framework/media/CueListener.h"
#include "game/minigames/CCage.h"
#include "game/minigames/CFlyer.h"
#include "game/minigames/CMtfConfigFile.h"
#include "game/minigames/MiniGameDialogs.h"
#include "game/minigames/MiniGameServices.h"
#include "game/state/CDQGameStateData.h"
#include "game/state/CPetsInfo.h"
#include "game/state/DeveloperSettings.h"

namespace {

const CMiniGameScreen::Kind kMatchTheFlyer = {
    u"MatchFlyerScreen",
    CMatchFlyerScreen::kImageGroup,
    u"img_gameback",
    {u"cfg/dmini2comp.cfg", kResultMatchWon},
    {u"cfg/dmini2fail.cfg", kResultMatchLost},
    {/*id=*/110, /*textX=*/30, /*textVAlign=*/2},
    {developer::kQuibMatchTheFlyer, &GameStateServices::ShowMatchTheFlyer}};

// How long a flyer that comes up takes from the closed pile to the open one.
constexpr uint32_t kOpenGlideMs = 250;

// Puts a flyer at once where it belongs; a glide still under way ends there.
void PlaceFlyer(CFlyer* flyer, int x, int y) {
  if (flyer->IsMoving()) flyer->MoveTo(x, y, 0, false, 10.0f);
  flyer->Move(x, y, true);
}

}  // namespace

CMatchFlyerScreen::CMatchFlyerScreen(GameScreenServices* owner)
    : CMiniGameScreen(owner, kMatchTheFlyer) {}

CMatchFlyerScreen::~CMatchFlyerScreen() { DestroyObjects(); }

CPetsInfo* CMatchFlyerScreen::GetPets() {
  return GetScript() != nullptr ? GetScript()->GetPetsInfo() : nullptr;
}

MTF_GameStateData* CMatchFlyerScreen::Record() {
  CDQGameStateData* state = GameState();
  return state != nullptr ? state->GetMatchData() : nullptr;
}

// --- building and teardown ------------------------------------------------------------------

void CMatchFlyerScreen::BuildBoard() {
  config_ = ReadSettings<CMtfConfigFile>(u"cfg/matchtheflyer.cfg");
  flyerAnim_ = std::make_unique<ConfigFile>(u"cfg/animations/FlyerMatch/flyer.cfg");
  cageAnim_ = std::make_unique<ConfigFile>(u"cfg/animations/FlyerMatch/cage.cfg");
  animalAnim_ = std::make_unique<ConfigFile>(u"cfg/animations/FlyerMatch/animal.cfg");
  resultAnim_ = std::make_unique<ConfigFile>(u"cfg/animations/FlyerMatch/matching_result.cfg");
  for (int i = 0; i < 2; ++i) {
    pins_[i] =
        new CastMemberImage(u"cfg/animations/FlyerMatch/pins.cfg", nullptr, nullptr, nullptr);
    pins_[i]->SetCast(GetScreenCast());
    pins_[i]->StartAnimation(2 + i, false);
  }
}

void CMatchFlyerScreen::ReleaseBoard() {
  for (CastMemberImage*& pin : pins_) {
    ReleaseMember(pin, nullptr);
    pin = nullptr;
  }
  ShowMatchingResult(kNoPickResult);
  ReleaseFlyersAndCages();
  selectedCage_ = -1;
  currentFlyer_ = 0;
  config_ = nullptr;
  flyerAnim_.reset();
  cageAnim_.reset();
  animalAnim_.reset();
  resultAnim_.reset();
}

void CMatchFlyerScreen::ReleaseFlyersAndCages() {
  while (!flyers_.empty()) {
    flyers_.back()->Release();
    flyers_.pop_back();
  }
  while (!cages_.empty()) {
    cages_.back()->Release();
    cages_.pop_back();
  }
}

// --- a new game and the match record ------------------------------------------------------

void CMatchFlyerScreen::SetupGame() {
  // The board of an earlier game went at its end: a new game builds it.
  CreateObjects();
  CDQGameStateData* state = GameState();
  MTF_GameStateData* record = Record();
  if (state == nullptr || record == nullptr) return;
  const int level = state->GetLevel();
  const int n = level < 8 ? 8 : level < 15 ? 9 : 10;
  std::vector<WString> chosen;
  for (int i = 0; i < state->GetFoundPetCount() && static_cast<int>(chosen.size()) < n; ++i)
    chosen.push_back(state->GetFoundPet(i));
  if (static_cast<int>(chosen.size()) < n) {
    std::vector<WString> candidates;
    if (CPetsInfo* pets = GetPets()) {
      for (int i = 0; i < pets->GetPetCount(); ++i) {
        const CPetInfoRecord* pet = pets->GetPetByIndex(i);
        if (pet == nullptr || pet->storyPet) continue;
        if (std::find(chosen.begin(), chosen.end(), pet->id) != chosen.end()) continue;
        candidates.push_back(pet->id);
      }
    }
    const size_t missing = static_cast<size_t>(n) - chosen.size();
    while (candidates.size() > missing) {
      const int r = Framework::RandInt(0, static_cast<int>(candidates.size()) - 1);
      candidates.erase(candidates.begin() + r);
    }
    // A catalogue short of pets deals fewer flyers.
    chosen.insert(chosen.end(), candidates.rbegin(), candidates.rend());
  }
  record->flyers.clear();
  record->cages.clear();
  for (const WString& id : chosen) record->flyers.emplace_back(id, false);
  std::vector<WString> left = chosen;
  while (!left.empty()) {
    const int r = Framework::RandInt(0, static_cast<int>(left.size()) - 1);
    record->cages.emplace_back(left[static_cast<size_t>(r)], false);
    left.erase(left.begin() + r);
  }
  record->secondsLeft = RoundSeconds();
  // Without a single pet there is no game: MatchStateEntry lets the story go on.
  skipGame_ = chosen.empty();
  record->state = skipGame_ ? 0 : 1;
  if (skipGame_) ReleaseFlyersAndCages();
  if (donations_ != nullptr) donations_->SetPending(0);
  CloseResultDialog();
  BuildFromGameState();
}

void CMatchFlyerScreen::BuildFromGameState() {
  MTF_GameStateData* record = Record();
  if (record == nullptr || record->state == 0 || record->state == 3 || config_ == nullptr) return;
  ReleaseFlyersAndCages();
  // A new game's board is built twice (by the set-up, then by MatchStateEntry): the
  // first board's members and their frame copies go before the second is
  // made, not with it at the end of the cycle.
  DeleteRemovedMembers();
  selectedCage_ = -1;
  currentFlyer_ = 0;
  for (const auto& flyer : record->flyers) {
    auto* member = new CFlyer(this, flyer.first);
    if (flyer.second) {
      member->OpenDetails(true);
    } else {
      member->CloseDetails(true);
    }
    flyers_.push_back(member);
  }
  const unsigned m = static_cast<unsigned>(record->cages.size());
  const unsigned perRow = m > 0 ? (m - 1) / static_cast<unsigned>(config_->rows) + 1 : 1;
  for (unsigned i = 0; i < m; ++i) {
    const int column = static_cast<int>(i % perRow), row = static_cast<int>(i / perRow);
    const FrPoint position(config_->cagesPos.x + column * config_->cagesOffset.x,
                           config_->cagesPos.y + row * config_->cagesOffset.y);
    auto* cage = new CCage(this, position, record->cages[i].first);
    if (record->cages[i].second) {
      cage->Open(true);
    } else {
      cage->Close(true);
    }
    cage->SetName(u"cage");
    cage->AllowClicks(true);
    cage->SetID(kFirstCageId + static_cast<int>(i));
    cage->SetButtonListener(this);
    cages_.push_back(cage);
  }
  ArrangeFlyers();
  if (record->state == 1) {
    ShowIntro(u"img_match_flyer_bubble", config_->bubblePos);
  } else {
    HoldClock(record->secondsLeft);
    const bool someOpen =
        std::any_of(flyers_.begin(), flyers_.end(), [](CFlyer* f) { return f->DetailsShown(); });
    ChangeState(someOpen ? MatchStateWaitPick : MatchStateNextFlyer);
  }
  record->state = 2;
}

void CMatchFlyerScreen::StoreGameState() {
  MTF_GameStateData* record = Record();
  if (record == nullptr) return;
  if (!IsBuilt()) {
    record->state = 0;
    return;
  }
  const int state = GetState();
  if (state == MatchStateWon || state == MatchStateLost) {
    record->state = 3;
    return;
  }
  record->state = 2;
  record->flyers.clear();
  for (CFlyer* flyer : flyers_)
    record->flyers.emplace_back(flyer->GetPetId(), flyer->DetailsShown());
  record->cages.clear();
  const bool picking =
      staterequest::In(*this, {MatchStateCageOpens, MatchStateRightPick, MatchStateWrongPick});
  for (size_t i = 0; i < cages_.size(); ++i) {
    const bool selected = picking && static_cast<int>(i) == selectedCage_;
    record->cages.emplace_back(cages_[i]->GetPetId(), cages_[i]->IsOpen() && !selected);
  }
  record->secondsLeft = clock_ != nullptr ? clock_->GetRemaining() / 1000 : 0;
}

// --- the flyers ---------------------------------------------------------------------------

void CMatchFlyerScreen::ArrangeFlyers() {
  if (config_ == nullptr) return;
  currentFlyer_ = -1;
  int a = 50, closed = 0, open = 0;
  for (size_t i = 0; i < flyers_.size(); ++i) {
    CFlyer* flyer = flyers_[i];
    flyer->SetScale(1, 1);
    if (!flyer->DetailsShown()) {
      const int k = std::min(closed, 3);
      PlaceFlyer(flyer, config_->leftStackPos.x - config_->flyersOffset.x * k,
                 config_->leftStackPos.y - config_->flyersOffset.y * k);
      flyer->SetPriority(a, false);
      ++closed;
      --a;
    } else {
      if (currentFlyer_ < 0) currentFlyer_ = static_cast<int>(i);
      const int k = std::min(open, 3);
      PlaceFlyer(flyer, config_->rightStackPos.x - config_->flyersOffset.x * k,
                 config_->rightStackPos.y - config_->flyersOffset.y * k);
      flyer->SetPriority(60 + open, false);
      flyer->Show();
      ++open;
    }
  }
}

void CMatchFlyerScreen::NextFlyer() {
  int next = -1;
  for (int i = static_cast<int>(flyers_.size()) - 1; i >= 0; --i) {
    if (!flyers_[static_cast<size_t>(i)]->DetailsShown()) {
      next = i;
      break;
    }
  }
  if (next < 0 && !flyers_.empty()) {
    for (int i = static_cast<int>(flyers_.size()) - 1; i >= 0; --i)
      flyers_[static_cast<size_t>(i)]->CloseDetails(false);
    ArrangeFlyers();
    next = 0;
  }
  int state = MatchStateWon;
  if (next >= 0) {
    CFlyer* flyer = flyers_[static_cast<size_t>(next)];
    flyer->OpenDetails(false);
    currentFlyer_ = next;
    flyer->SetPriority(10, false);
    // The flyer to match lies on top of the open pile, over the flyers opened
    // before it: the one the player sees open is the one the cages answer.
    if (config_ != nullptr)
      flyer->MoveTo(config_->rightStackPos.x, config_->rightStackPos.y, kOpenGlideMs, false, 10.0f);
    state = MatchStateWaitPick;
  } else if (clock_ != nullptr) {
    clock_->SetStopped(true);
  }
  ChangeState(state);
  // The pins come with each flyer that comes up; with none left they go
  // (they stayed on the board with nothing to pin).
  for (int i = 0; i < 2; ++i) {
    if (pins_[i] == nullptr) continue;
    if (next >= 0) {
      pins_[i]->StartAnimation(i, false);
    } else {
      pins_[i]->Hide();
    }
  }
}

bool CMatchFlyerScreen::IsMatch() {
  CFlyer* flyer = CurrentFlyer();
  CCage* cage = SelectedCage();
  return flyer != nullptr && cage != nullptr && flyer->GetPetId() == cage->GetPetId();
}

CFlyer* CMatchFlyerScreen::CurrentFlyer() const {
  if (currentFlyer_ < 0 || currentFlyer_ >= static_cast<int>(flyers_.size())) return nullptr;
  return flyers_[static_cast<size_t>(currentFlyer_)];
}

CCage* CMatchFlyerScreen::SelectedCage() const {
  if (selectedCage_ < 0 || selectedCage_ >= static_cast<int>(cages_.size())) return nullptr;
  return cages_[static_cast<size_t>(selectedCage_)];
}

void CMatchFlyerScreen::ReturnMatchedPets() {
  CDQGameStateData* state = GameState();
  if (state != nullptr) {
    for (CCage* cage : cages_) {
      if (cage->IsOpen()) state->RemoveFoundPet(cage->GetPetId());
    }
  }
  if (GetScript() != nullptr) GetScript()->RefreshFoundPets();
}

int CMatchFlyerScreen::IndexOf(CastMember* flyer) const {
  for (size_t i = 0; i < flyers_.size(); ++i) {
    if (flyers_[i] == flyer) return static_cast<int>(i);
  }
  return -1;
}

// --- messages and results -----------------------------------------------------------------

void CMatchFlyerScreen::PlaceMessageBox(CastMemberDialogResizable* box) {
  const FrPoint centre = config_ != nullptr ? config_->messageCenter : FrPoint(475, 300);
  box->CenterAt(centre.x, centre.y, true);
}

void CMatchFlyerScreen::ShowMatchingResult(int n) {
  ReleaseMember(resultMember_, nullptr);
  resultMember_ = nullptr;
  if (n < 0 || !resultAnim_) return;
  resultMember_ = new CastMemberImage(u"", resultAnim_.get(), this, nullptr);
  resultMember_->SetCast(ScriptCast());
  resultMember_->StartAnimation(n, false);
  resultMember_->SetName(u"MatchingResult");
}

// --- states and events --------------------------------------------------------------------

void CMatchFlyerScreen::DoState(int state) {
  CMiniGameScreen::DoState(state);
  switch (state) {
    case MatchStateEntry: return DoStateEntry();
    case MatchStateNextFlyer: return NextFlyer();
    case MatchStateCageOpens: return DoStateCageOpens();
    case MatchStateRightPick: return DoStateRightPick();
    case MatchStateWrongPick: return DoStateWrongPick();
    case MatchStateWon: return DoStateWon();
    case MatchStateLost: return DoStateLost();
    case MatchStateWonOk: return ChangeState(MatchStateEnd);
    case MatchStateEnd: return DoStateEnd();
    default: return;
  }
}

void CMatchFlyerScreen::DoStateEntry() {
  GroupShow(true);
  BuildFromGameState();
  if (GetScript() != nullptr) GetScript()->ShowLoadingSplash(false);
  if (skipGame_) {
    skipGame_ = false;
    ChangeState(MatchStateEnd);
  }
}

void CMatchFlyerScreen::DoStateCageOpens() {
  if (clock_ != nullptr && clock_->GetRemaining() > 0) clock_->SetStopped(true);
  if (CCage* cage = SelectedCage()) cage->Open(false);
}

void CMatchFlyerScreen::DoStateRightPick() {
  RunClock();
  CFlyer* current = CurrentFlyer();
  if (current == nullptr) return;
  current->ContinueAnimation(flyerAnim_.get(), this, FlyerStateLeave, 500);
  for (int i = static_cast<int>(flyers_.size()) - 1; i >= 0; --i) {
    CFlyer* other = flyers_[static_cast<size_t>(i)];
    if (other == current || other->GetPetId() != current->GetPetId()) continue;
    other->Release();
    flyers_.erase(flyers_.begin() + i);
    if (i < currentFlyer_) --currentFlyer_;
  }
  // The card stays until its leaving animation ends.
  flyers_.erase(flyers_.begin() + currentFlyer_);
  if (donations_ != nullptr) donations_->AddDonations(500);
  if (CCage* cage = SelectedCage()) cage->PlayMatched();
  PlayEffect(u"AU_ITEM_FOUND");
  ShowMatchingResult(kRightPickResult);
}

void CMatchFlyerScreen::DoStateWrongPick() {
  RunClock();
  PlayEffect(u"AU_WRONG_ITEM");
  if (CCage* cage = SelectedCage()) {
    cage->Close(false);
    selectedCage_ = -1;
  }
  if (donations_ != nullptr) donations_->DeductDonations(kMissCost);
  ShowMatchingResult(kWrongPickResult);
}

void CMatchFlyerScreen::DoStateWon() {
  // Every flyer is matched: the pins have nothing left to pin.
  for (CastMemberImage* pin : pins_) {
    if (pin != nullptr) pin->Hide();
  }
  if (PlayAgainForDeveloper()) return;
  MiniGameServicesOf(this)->StopMusic();
  CloseResultDialog();
  PlayEffect(u"AU_WIN");
  PayTimeLeft();
  ShowResultDialog(true);
}

void CMatchFlyerScreen::DoStateLost() {
  if (PlayAgainForDeveloper()) return;
  MiniGameServicesOf(this)->StopMusic();
  PlayEffect(u"AU_LOSE");
  // The dialog says how many flyers were left, what each costs, what the
  // donations fall by (that cost, or what was left of the donations) and
  // how many pets go home all the same (those of the open cages, as the
  // game's end counts them).
  const int left = static_cast<int>(flyers_.size());
  const int lost = DeductLoss(kMissCost * left);
  const int matched = static_cast<int>(
      std::count_if(cages_.begin(), cages_.end(), [](CCage* cage) { return cage->IsOpen(); }));
  CloseResultDialog();
  ShowResultDialog(false, {left, kMissCost, lost, matched});
  if (clock_ != nullptr) clock_->Reset();
}

void CMatchFlyerScreen::DoStateEnd() {
  if (donations_ != nullptr) donations_->CommitPending();
  ReturnMatchedPets();
  EndGame();
}

void CMatchFlyerScreen::Cue(CastMember* member, int type, int /*data*/) {
  if (type == kCueTimeCue) {
    // Time is up: the round is lost, and the loss wins over a pick asked for
    // in the same frame. A round won, or over, stays so.
    if (IsOwnClock(member) && !clock_->IsStopped())
      staterequest::FromAny(*this,
                            {MatchStateNextFlyer, MatchStateWaitPick, MatchStateCageOpens,
                             MatchStateRightPick, MatchStateWrongPick},
                            MatchStateLost);
    return;
  }
  if (type != kCueAnimationDone || member == nullptr) return;
  const WString& name = member->GetName();
  const int state = GetState();
  if (name == u"flyer") {
    if (IndexOf(member) < 0) {
      // A matched flyer has left: it goes whatever the state by now.
      if (auto* flyer = dynamic_cast<CFlyer*>(member)) flyer->Release();
      // Only the flyer of the match being shown moves the game on, once the
      // match's own work has run: while a newer pick's change to
      // MatchStateRightPick is still to run, or a loss was asked for, an
      // older flyer's leaving must not take its place.
      if (!staterequest::Settled(*this, MatchStateRightPick)) return;
      if (flyers_.empty()) {
        if (clock_ != nullptr) clock_->SetStopped(true);
        ChangeState(MatchStateWon);
      } else {
        ChangeState(MatchStateWaitPick);
      }
      return;
    }
    // A flyer still in the game has opened or closed. That moves nothing on:
    // the next flyer's coming up has already asked for its state, and a pick
    // made while the flyer was still opening (its change to
    // MatchStateCageOpens perhaps still to run in this very frame) must not
    // be undone, or the cage never opens and the picked cage blocks every
    // later pick.
  } else if (name == u"animal") {
    // The animal of the picked cage: it belongs to the opening of MatchStateCageOpens.
    staterequest::FromSettled(*this, MatchStateCageOpens,
                              IsMatch() ? MatchStateRightPick : MatchStateWrongPick);
  } else if (name == u"MatchingResult") {
    ShowMatchingResult(kNoPickResult);
    // The pick's result shown: the next flyer comes up, unless the game was
    // won or lost meanwhile (the matched flyer's leaving may have moved the
    // game on to the wait for a pick already).
    if (!staterequest::Settled(*this, MatchStateRightPick) &&
        !staterequest::Settled(*this, MatchStateWrongPick) &&
        !staterequest::Settled(*this, MatchStateWaitPick))
      return;
    // After a right pick (its cage still selected) the open pile closes up,
    // also when the matched card has already left.
    if (state == MatchStateRightPick || selectedCage_ >= 0) ArrangeFlyers();
    selectedCage_ = -1;
    ChangeState(MatchStateNextFlyer);
  }
}

void CMatchFlyerScreen::ButtonClicked(int id, int /*button*/) {
  if (GetState() != MatchStateWaitPick || selectedCage_ >= 0) return;
  const int index = id - kFirstCageId;
  if (index < 0 || index >= static_cast<int>(cages_.size())) return;
  if (cages_[static_cast<size_t>(index)]->IsOpen()) return;
  selectedCage_ = index;
  ChangeState(MatchStateCageOpens);
}

void CMatchFlyerScreen::DialogButtonClicked(int dialog, int item, int /*value*/) {
  if (!IsMessageBoxOk(dialog, item)) return;
  ReleaseBubble();
  if (clock_ != nullptr && clock_->IsStopped()) RunClock();
}
