// The unshred-the-flyer mini-game screen.
#include "game/minigames/CUnshredFlyerScreen.h"

#include <algorithm>

#include "framework/app/Framework.h"
#include "framework/cast/Cast.h"
#include "framework/cast/StateRequest.h"
#include "framework/dialogs/CastMemberDialogResizable.h"
#include "framework/media/CueListener.h"
#include "game/minigames/CFlyerStrip.h"
#include "game/minigames/CUtfConfigFile.h"
#include "game/minigames/MiniGameDialogs.h"
#include "game/minigames/MiniGameServices.h"
#include "game/state/CDQGameStateData.h"
#include "game/state/CPetsInfo.h"
#include "game/state/DeveloperSettings.h"

namespace {

// Deals a flyer cut into shuffled strips and lets the player swap them until the row reads in
// order. DealStrips gives each strip a group of its own, StripClicked swaps the contents of two
// groups, and CheckJoinsAndSolved merges neighbours that continue each other until one group is
// left. DoState carries the round from Entry through Play to Won or Lost, and the clock's cue is
// what loses it. The flag solved_ blocks clicks as soon as the row is whole, before the Won state
// arrives. This Kind hands the base the game's pictures, dialogs and message box.
const CMiniGameScreen::Kind kUnshredTheFlyer = {
    u"UnshredFlyerScreen",
    CUnshredFlyerScreen::kImageGroup,
    u"unshredflyer_bg",
    {u"cfg/dmini1comp.cfg", kResultUnshredWon},
    {u"cfg/dmini1fail.cfg", kResultUnshredLost},
    {/*id=*/115, /*textX=*/20, /*textVAlign=*/4},
    {developer::kQuibUnshredTheFlyer, &GameStateServices::ShowUnshredTheFlyer}};

}  // namespace

CUnshredFlyerScreen::CUnshredFlyerScreen(GameScreenServices* owner)
    : CMiniGameScreen(owner, kUnshredTheFlyer) {}

CUnshredFlyerScreen::~CUnshredFlyerScreen() {
  DestroyObjects();
  groups_.clear();
}

// Hands out borrowed pointers in row order, left to right. A join or a release destroys groups, so
// the list must not be kept across either.
std::vector<CFlyerStripsGroup*> CUnshredFlyerScreen::GetGroups() const {
  std::vector<CFlyerStripsGroup*> groups;
  for (const std::unique_ptr<CFlyerStripsGroup>& group : groups_) groups.push_back(group.get());
  return groups;
}

int CUnshredFlyerScreen::GetStripWidth() const {
  if (stripCount_ < 1 || !config_) return 0;
  // The result is a whole number: a flyer 400 wide in 12 strips gives 33, and the remainder is
  // dropped. The guard above keeps an undealt row from dividing by zero.
  return config_->flyerWidth / stripCount_;
}

// --- building and teardown ------------------------------------------------------------------

void CUnshredFlyerScreen::BuildBoard() {
  config_ = ReadSettings<CUtfConfigFile>(u"cfg/unshredflyer.cfg");
  const int x = config_->wholeFlyerPos.x;
  // The header and the footer wait hidden at y -70 and 600; on a win LayoutStrips shows them and
  // glides them to 9 and 486.
  header_ = new CastMemberImage(GetScreenCast(), u"flyer_image_found", x, -70, 5);
  header_->Hide();
  footer_ = new CastMemberImage(GetScreenCast(), u"flyer_image_footer", x, 600, 5);
  footer_->Hide();
}

void CUnshredFlyerScreen::ReleaseBoard() {
  ReleaseMember(header_, nullptr);
  header_ = nullptr;
  ReleaseMember(footer_, nullptr);
  footer_ = nullptr;
  ReleaseGroups();
  stripCount_ = 0;
  dealt_ = false;
  // The base frees the settings after this hook, so the borrowed pointer is dropped here;
  // LayoutStrips and GetStripWidth do nothing without it.
  config_ = nullptr;
}

void CUnshredFlyerScreen::ReleaseGroups() {
  while (!groups_.empty()) {
    groups_.back()->ReleaseStrips();
    groups_.pop_back();
  }
}

void CUnshredFlyerScreen::ResetGame() {
  // retryPet_ and losses_ are left alone, so a flyer set aside for another try is still there for
  // ChoosePet after the rebuild.
  chosenPet_.clear();
  // This has to come before DestroyObjects, which sets donations_ to null.
  if (donations_ != nullptr) donations_->SetPending(0);
  DestroyObjects();
  CreateObjects();
}

// --- dealing and the row --------------------------------------------------------------------

void CUnshredFlyerScreen::ReleaseStrips() {
  if (!dealt_) return;
  ReleaseGroups();
  if (header_ != nullptr) header_->Hide();
  if (footer_ != nullptr) footer_->Hide();
  dealt_ = false;
}

void CUnshredFlyerScreen::DealStrips() {
  if (dealt_ || !IsBuilt()) return;
  solved_ = false;
  ChoosePet();
  CPetsInfo* pets = GetScript() != nullptr ? GetScript()->GetPetsInfo() : nullptr;
  const WString image =
      pets != nullptr && !chosenPet_.empty() ? pets->GetPetFullImageById(chosenPet_) : WString();
  // Made with index -1 just to learn how many frames the picture has; it then becomes the first
  // strip dealt.
  auto* first = new CFlyerStrip(this, image, -1);
  stripCount_ = first->GetNumFrames();
  if (stripCount_ < 1) {
    // No flyer to cut: nothing is dealt and the flyer counts as solved.
    ReleaseMember(first, nullptr);
    stripCount_ = 0;
    solved_ = true;
    skipGame_ = true;
    return;
  }
  std::vector<int> left;
  for (int i = 0; i < stripCount_; ++i) left.push_back(i);
  for (int i = 0; i < stripCount_; ++i) {
    // Indices are drawn without putting them back, so each is dealt exactly once. With left = {0,
    // 1, 2, 3} and r = 2 the strip gets index 2 and left becomes {0, 1, 3}; a second r = 2 then
    // gives 3.
    const int r = Framework::RandInt(0, static_cast<int>(left.size()) - 1);
    const int index = left[static_cast<size_t>(r)];
    CFlyerStrip* strip = first;
    if (i == 0) {
      first->SetStripIndex(index);
    } else {
      strip = new CFlyerStrip(this, image, index);
    }
    auto group = std::make_unique<CFlyerStripsGroup>(this);
    group->strips.push_back(strip);
    groups_.push_back(std::move(group));
    left.erase(left.begin() + r);
  }
  LayoutStrips(true);
  dealt_ = true;
}

void CUnshredFlyerScreen::ChoosePet() {
  CDQGameStateData* state = GameState();
  CPetsInfo* pets = GetScript() != nullptr ? GetScript()->GetPetsInfo() : nullptr;
  const WString again = retryPet_;
  // Cleared at once, so a retry counts for one deal even if the pet is no longer among the found
  // ones.
  retryPet_.clear();
  if (!again.empty() && state != nullptr && state->FindFoundPet(again) >= 0) {
    chosenPet_ = again;
  } else if (state != nullptr && state->GetFoundPetCount() > 0) {
    chosenPet_ = state->GetFoundPet(Framework::RandInt(0, state->GetFoundPetCount() - 1));
  } else if (pets != nullptr && pets->GetPetCount() > 0) {
    // All four draws are made and the last one that is not a story pet wins; if none qualifies,
    // chosenPet_ stays as it was.
    for (int draw = 0; draw < 4; ++draw) {
      const CPetInfoRecord* pet =
          pets->GetPetByIndex(Framework::RandInt(0, pets->GetPetCount() - 1));
      if (pet != nullptr && !pet->storyPet) chosenPet_ = pet->id;
    }
  }
}

void CUnshredFlyerScreen::LayoutStrips(bool immediate) {
  if (!config_) return;
  const int w = GetStripWidth();
  const int moveTime = config_->moveTime;
  // In the Won state immediate is ignored: the groups glide together without gaps, and the header
  // and footer close in around them.
  if (GetState() == UnshredStateWon) {
    const int x = config_->wholeFlyerPos.x;
    for (size_t i = 0; i < groups_.size(); ++i)
      groups_[i]->MoveAllTo(x + static_cast<int>(i) * w, 79, moveTime);
    // A moveTime of 0 or less becomes 1, because a negative number cast to unsigned would turn
    // into a huge duration.
    const uint32_t ms = moveTime > 0 ? static_cast<uint32_t>(moveTime) : 1;
    if (header_ != nullptr) {
      header_->Show();
      header_->MoveTo(x, 9, ms, false, 10.0f);
    }
    if (footer_ != nullptr) {
      footer_->Show();
      footer_->MoveTo(x, 486, ms, false, 10.0f);
    }
    return;
  }
  int before = 0;
  for (size_t i = 0; i < groups_.size(); ++i) {
    CFlyerStripsGroup* group = groups_[i].get();
    // Each group leaves room for the strips to its left plus one offset per group. With pos.x 100,
    // offset 10, w 40 and 3 strips in group 0, group 1 stands at 100 + 10 + 3 * 40 = 230.
    const int x = config_->pos.x + static_cast<int>(i) * config_->offset + before * w;
    const int y = group->IsSelected() ? config_->pos.y - 30 : config_->pos.y;
    // The selected group jumps to its raised place, 30 above the row, even when the others glide.
    if (immediate || group->IsSelected()) {
      group->PlaceAt(x, y);
    } else {
      group->MoveAllTo(x, y, moveTime);
    }
    before += static_cast<int>(group->strips.size());
  }
}

// The first click selects a group, a second on another group swaps the two, and a second on the
// same group puts it back. Ids outside the dealt strips are ignored, which covers every id while
// stripCount_ is 0.
void CUnshredFlyerScreen::StripClicked(int id, int /*button*/) {
  if (id < CFlyerStrip::kFirstId || id >= CFlyerStrip::kFirstId + stripCount_) return;
  // Only while the round is played: once the flyer is whole, the time is up
  // or the round is over, the row is only shown.
  if (solved_ || !staterequest::In(*this, {UnshredStatePlay, UnshredStateSwapped})) return;
  const int index = id - CFlyerStrip::kFirstId;
  CFlyerStripsGroup* clicked = nullptr;
  CFlyerStripsGroup* selected = nullptr;
  for (const std::unique_ptr<CFlyerStripsGroup>& group : groups_) {
    if (group->ContainsStrip(index)) clicked = group.get();
    if (group->IsSelected()) selected = group.get();
  }
  if (clicked == nullptr) return;
  if (selected != nullptr) {
    selected->SetSelected(false);
    LayoutStrips(true);
    if (selected != clicked) {
      // The groups keep their places and trade their strips: with the row [2] [1] [0], selecting
      // the first and clicking the last gives [0] [1] [2], which then joins into one group.
      std::swap(selected->strips, clicked->strips);
      joinsPending_ = true;
      ChangeState(UnshredStateSwapped);
    }
    // Also reached when the selected group is clicked again, so putting a group back still joins
    // neighbours that continue each other.
    joinsPending_ = true;
    CheckJoinsAndSolved();
    return;
  }
  clicked->SetSelected(true);
  LayoutStrips(true);
}

void CUnshredFlyerScreen::CheckJoinsAndSolved() {
  if (joinsPending_) {
    // Until no neighbours continue each other: a single sweep that moves on
    // after a join would leave a whole row in two groups.
    bool joined = true;
    while (joined) {
      // The scan starts over after each join, because TryJoin erases a group and shifts the
      // indices behind it. Every join leaves one group fewer, so the loop ends.
      joined = false;
      for (int i = 1; i < static_cast<int>(groups_.size()) && !joined; ++i)
        joined = TryJoin(i, i - 1);
    }
    joinsPending_ = false;
  }
  LayoutStrips(false);
  // Each index was dealt once and a join only appends the next index, so a single group holds 0 to
  // stripCount_ - 1 in order.
  if (groups_.size() == 1) {
    LayoutStrips(false);
    // Set now and not in the Won state, so that clicks are refused during the delay.
    solved_ = true;
    // The change waits for twice moveTime, 600 for a moveTime of 300, while the glide started
    // above takes moveTime, so the row settles first.
    ChangeState(UnshredStateWon, staterequest::DataDelay(config_ ? 2 * config_->moveTime : 0));
  }
}

// Appends the right group to the left one when its first index follows the left one's last: [3, 4]
// and [5] become [3, 4, 5], while [5] and [3, 4] stay apart. The caller passes neighbours;
// adjacency is not checked here.
bool CUnshredFlyerScreen::TryJoin(int right, int left) {
  const int count = static_cast<int>(groups_.size());
  if (right < 0 || left < 0 || right >= count || left >= count || right == left) return false;
  CFlyerStripsGroup* r = groups_[static_cast<size_t>(right)].get();
  CFlyerStripsGroup* l = groups_[static_cast<size_t>(left)].get();
  if (r->strips.empty() || l->strips.empty()) return false;
  if (r->strips.front()->GetStripIndex() != l->strips.back()->GetStripIndex() + 1) return false;
  l->strips.insert(l->strips.end(), r->strips.begin(), r->strips.end());
  r->strips.clear();
  // This destroys the right group, and r dangles from here on; its strips already belong to the
  // left group.
  groups_.erase(groups_.begin() + right);
  return true;
}

// --- messages and results -----------------------------------------------------------------

void CUnshredFlyerScreen::PlaceMessageBox(CastMemberDialogResizable* box) {
  if (config_) box->Move(config_->messagePos.x, config_->messagePos.y, true);
}

// --- states and events --------------------------------------------------------------------

void CUnshredFlyerScreen::DoState(int state) {
  CMiniGameScreen::DoState(state);
  GameScreenServices* script = GetScript();
  CDQGameStateData* game = GameState();
  switch (state) {
    case UnshredStateEntry: {
      GroupShow(true);
      ReleaseStrips();
      DealStrips();
      if (skipGame_) {
        // Reset before leaving, or the next entry would end the round even with a flyer dealt.
        skipGame_ = false;
        if (script != nullptr) script->ShowLoadingSplash(false);
        ChangeState(UnshredStatePetHome);
        break;
      }
      ChangeState(UnshredStatePlay);
      if (config_) HoldClock(RoundSeconds());
      ShowIntro(u"img_unshred_flyer_bubble", FrPoint(150, 50));
      if (script != nullptr) script->ShowLoadingSplash(false);
      break;
    }
    case UnshredStatePlay:
      if (config_) {
        // Every group is first put on the deck, so that the LayoutStrips call below makes the
        // strips glide from there into the row.
        for (const std::unique_ptr<CFlyerStripsGroup>& group : groups_)
          group->PlaceAt(config_->deckPos.x, config_->deckPos.y);
      }
      LayoutStrips(false);
      break;
    case UnshredStateSwapped:
      PlayEffect(u"AU_SHUFFLING");
      break;
    case UnshredStateLost:
      LoseRound();
      break;
    case UnshredStateWon:
      // A developer replay leaves before the payout and the dialog.
      if (PlayAgainForDeveloper()) break;
      solved_ = true;
      MiniGameServicesOf(this)->StopMusic();
      PlayEffect(u"AU_WIN");
      PayTimeLeft();
      LayoutStrips(true);
      ShowResultDialog(true);
      break;
    case UnshredStateLostOk:
      ++losses_;
      // The loss just counted is included: if kTries were 3, the first two losses would replay the
      // flyer and the third would send the pet home.
      if (losses_ < kTries) {
        // The round is played again with the same flyer.
        retryPet_ = chosenPet_;
        if (donations_ != nullptr) donations_->CommitPending();
        if (game != nullptr) game->RestoreStory();
      } else {
        ChangeState(UnshredStatePetHome);
        // The count starts over, so the next flyer gets its full number of tries.
        losses_ = 0;
      }
      break;
    case UnshredStatePetHome:
      // Sends the pet home after a solved flyer, after the last try, or when no flyer could be
      // dealt; the steps of End then follow in the same call.
      if (game != nullptr) game->RemoveFoundPet(chosenPet_);
      if (script != nullptr) script->RefreshFoundPets();
      [[fallthrough]];
    case UnshredStateEnd:
      // The donations are committed before EndGame, which gives the donation box back and leaves
      // donations_ null.
      if (donations_ != nullptr) donations_->CommitPending();
      EndGame();
      break;
    default:
      break;
  }
}

void CUnshredFlyerScreen::LoseRound() {
  if (PlayAgainForDeveloper()) return;
  MiniGameServicesOf(this)->StopMusic();
  PlayEffect(u"AU_LOSE");
  if (clock_ != nullptr) clock_->Reset();
  // The dialog says what the donations fall by: the cost, or what was left
  // of them.
  const int lost = DeductLoss(kLossCost);
  // losses_ goes up only in LostOk, so this loss is added here: with kTries at 3 and two losses
  // counted, 2 + 1 >= 3 picks the last-try text.
  ShowResultDialog(false, {lost}, losses_ + 1 >= kTries ? kLastTrySection : u"dialog");
}

void CUnshredFlyerScreen::Cue(CastMember* member, int type, int /*data*/) {
  if (type != kCueTimeCue || !IsOwnClock(member)) return;
  // Time is up: the round is lost, also while the win of a flyer made whole
  // waits for the final glide; a win whose work has run, or a round over,
  // stays so.
  if (staterequest::In(*this, {UnshredStatePlay, UnshredStateSwapped}) ||
      (GetState() == UnshredStateWon && staterequest::Pending(*this)))
    ChangeState(UnshredStateLost);
}

void CUnshredFlyerScreen::DialogButtonClicked(int dialog, int item, int /*value*/) {
  if (!IsMessageBoxOk(dialog, item)) return;
  // The same OK means different things by state: it takes the result after a loss or a win, and in
  // any other state it ends the intro and starts the clock.
  const int state = GetState();
  if (state == UnshredStateLost) {
    ChangeState(UnshredStateLostOk);
  } else if (state == UnshredStateWon) {
    ChangeState(UnshredStatePetHome);
  } else {
    ReleaseBubble();
    RunClock();
  }
}
