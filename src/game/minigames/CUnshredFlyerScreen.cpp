// The unshred-the-flyer mini-game screen.
#include "game/minigames/CUnshredFlyerScreen.h"

#include <algorithm>

#include "framework/app/Framework.h"
#include "framework/cast/Cast.h"
#include "framework/cast/StateRequest.h"
#include "framework/core/ConfigFileGame.h"
#include "framework/dialogs/CastMemberDialogResizable.h"
#include "framework/media/ImageResources.h"
#include "framework/media/Sound.h"
#include "game/minigames/CFlyer.h"
#include "game/minigames/CFlyerStrip.h"
#include "game/minigames/CUtfConfigFile.h"
#include "game/minigames/MiniGameDialogs.h"
#include "game/screens/EndMatchDialog.h"
#include "game/minigames/MiniGameServices.h"
#include "game/state/CDQGameStateData.h"
#include "game/state/CPetsInfo.h"
#include "game/state/DeveloperSettings.h"

namespace {

constexpr int kMessageBoxId = 115;
constexpr int kResultDialogId = 4;
constexpr int kFirstStripId = 600;

void PlaySound(const char16_t* name) { Sound::Play(name, nullptr, -1, 1); }

}  // namespace

CUnshredFlyerScreen::CUnshredFlyerScreen(GameScreenServices* owner) : CMDorsaScreen(owner) {
  SetName(u"UnshredFlyerScreen");
  wonConfig_ = std::make_unique<ConfigFile>(u"cfg/dmini1comp.cfg");
  lostConfig_ = std::make_unique<ConfigFile>(u"cfg/dmini1fail.cfg");
}

CUnshredFlyerScreen::~CUnshredFlyerScreen() {
  DestroyObjects();
  CloseMessageBox();
  DisposeMiniGameDialog(resultDialog_);
  resultDialog_ = nullptr;
  for (CFlyerStripsGroup* group : groups_) delete group;
  groups_.clear();
}

Cast* CUnshredFlyerScreen::ScriptCast() {
  return GetScript() != nullptr ? GetScript()->GetCast() : nullptr;
}

bool CUnshredFlyerScreen::QuibHack() {
  Framework* app = GetScript() != nullptr ? GetScript()->GetFramework() : nullptr;
  ConfigFileGame* game = app != nullptr ? app->GetGameConfig() : nullptr;
  return developer::QuibHack(game) == developer::kQuibUnshredTheFlyer;
}

int CUnshredFlyerScreen::GetStripWidth() const {
  if (stripCount_ < 1 || !config_) return 0;
  return config_->flyerWidth / stripCount_;
}

// --- building and teardown ------------------------------------------------------------------

void CUnshredFlyerScreen::CreateObjects() {
  if (created_) return;
  config_ = std::make_unique<CUtfConfigFile>(u"cfg/unshredflyer.cfg");
  background_ = new CastMemberImage(GetScreenCast(), u"unshredflyer_bg", 0, 0, 100000);
  MiniGameServices* services = MiniGameServicesOf(this);
  clock_ = services->NewClock(this);
  CDQGameStateData* state = GetScript() != nullptr ? GetScript()->GetGameState() : nullptr;
  donations_ = services->NewDonationBox(this, state != nullptr ? state->GetDonations() : nullptr);
  const int x = config_->wholeFlyerPos.x;
  header_ = new CastMemberImage(GetScreenCast(), u"flyer_image_found", x, -70, 5);
  header_->Hide();
  footer_ = new CastMemberImage(GetScreenCast(), u"flyer_image_footer", x, 600, 5);
  footer_->Hide();
  created_ = true;
}

void CUnshredFlyerScreen::DestroyObjects() {
  if (!created_) return;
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
  ReleaseMember(header_, nullptr);
  header_ = nullptr;
  ReleaseMember(footer_, nullptr);
  footer_ = nullptr;
  ReleaseGroups();
  ReleaseBubble();
  ReleaseMember(background_, nullptr);
  background_ = nullptr;
  // The message box borrows the configuration's font.
  CloseMessageBox();
  config_.reset();
  stripCount_ = 0;
  created_ = false;
  dealt_ = false;
}

void CUnshredFlyerScreen::ReleaseGroups() {
  while (!groups_.empty()) {
    groups_.back()->ReleaseStrips();
    delete groups_.back();
    groups_.pop_back();
  }
}

void CUnshredFlyerScreen::ReleaseBubble() {
  ReleaseMember(bubble_, nullptr);
  bubble_ = nullptr;
}

void CUnshredFlyerScreen::RemoveAllCastMembers() {
  DestroyObjects();
  CloseMessageBox();
  CMDorsaScreen::RemoveAllCastMembers();
}

void CUnshredFlyerScreen::OnActivate(bool active) {
  CMDorsaScreen::OnActivate(active);
  ShowMiniGameWidgets(clock_, donations_, active);
  if (active) MiniGameServicesOf(this)->EnableJournalButton(false);
}

void CUnshredFlyerScreen::ResetGame() {
  chosenPet_.clear();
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
  if (dealt_ || !created_) return;
  solved_ = false;
  CDQGameStateData* state = GetScript() != nullptr ? GetScript()->GetGameState() : nullptr;
  CPetsInfo* pets = GetScript() != nullptr ? GetScript()->GetPetsInfo() : nullptr;
  if (state != nullptr && state->GetFoundPetCount() > 0) {
    chosenPet_ = state->GetFoundPet(Framework::RandInt(0, state->GetFoundPetCount() - 1));
  } else if (pets != nullptr && pets->GetPetCount() > 0) {
    for (int draw = 0; draw < 4; ++draw) {
      const CPetInfoRecord* pet = pets->GetPetByIndex(Framework::RandInt(0, pets->GetPetCount() - 1));
      if (pet != nullptr && !pet->storyPet) chosenPet_ = pet->id;
    }
  }
  const WString image = pets != nullptr && !chosenPet_.empty() ? pets->GetPetFullImageById(chosenPet_)
                                                               : WString();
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
    const int r = Framework::RandInt(0, static_cast<int>(left.size()) - 1);
    const int index = left[static_cast<size_t>(r)];
    CFlyerStrip* strip = first;
    if (i == 0) {
      first->SetStripIndex(index);
    } else {
      strip = new CFlyerStrip(this, image, index);
    }
    auto* group = new CFlyerStripsGroup(this);
    group->strips.push_back(strip);
    groups_.push_back(group);
    left.erase(left.begin() + r);
  }
  LayoutStrips(true);
  dealt_ = true;
}

void CUnshredFlyerScreen::LayoutStrips(bool immediate) {
  if (!config_) return;
  const int w = GetStripWidth();
  const int moveTime = config_->moveTime;
  if (GetState() == 6) {
    const int x = config_->wholeFlyerPos.x;
    for (size_t i = 0; i < groups_.size(); ++i)
      groups_[i]->MoveAllTo(x + static_cast<int>(i) * w, 79, moveTime);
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
    CFlyerStripsGroup* group = groups_[i];
    const int x = config_->pos.x + static_cast<int>(i) * config_->offset + before * w;
    const int y = group->IsSelected() ? config_->pos.y - 30 : config_->pos.y;
    if (immediate || group->IsSelected()) {
      group->PlaceAt(x, y);
    } else {
      group->MoveAllTo(x, y, moveTime);
    }
    before += static_cast<int>(group->strips.size());
  }
}

void CUnshredFlyerScreen::StripClicked(int id, int /*button*/) {
  if (id < kFirstStripId || id >= kFirstStripId + stripCount_) return;
  // Only while the round is played: once the flyer is whole, the time is up
  // or the round is over, the row is only shown.
  if (solved_ || !staterequest::In(*this, {2, 4})) return;
  const int index = id - kFirstStripId;
  CFlyerStripsGroup* clicked = nullptr;
  CFlyerStripsGroup* selected = nullptr;
  for (CFlyerStripsGroup* group : groups_) {
    if (group->ContainsStrip(index)) clicked = group;
    if (group->IsSelected()) selected = group;
  }
  if (clicked == nullptr) return;
  if (selected != nullptr) {
    selected->SetSelected(false);
    LayoutStrips(true);
    if (selected != clicked) {
      std::swap(selected->strips, clicked->strips);
      joinsPending_ = true;
      ChangeState(4);
    }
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
      joined = false;
      for (int i = 1; i < static_cast<int>(groups_.size()) && !joined; ++i) joined = TryJoin(i, i - 1);
    }
    joinsPending_ = false;
  }
  LayoutStrips(false);
  if (groups_.size() == 1) {
    LayoutStrips(false);
    solved_ = true;
    ChangeState(6, staterequest::DataDelay(config_ ? 2 * config_->moveTime : 0));
  }
}

bool CUnshredFlyerScreen::TryJoin(int right, int left) {
  const int count = static_cast<int>(groups_.size());
  if (right < 0 || left < 0 || right >= count || left >= count || right == left) return false;
  CFlyerStripsGroup* r = groups_[static_cast<size_t>(right)];
  CFlyerStripsGroup* l = groups_[static_cast<size_t>(left)];
  if (r->strips.empty() || l->strips.empty()) return false;
  if (r->strips.front()->GetStripIndex() != l->strips.back()->GetStripIndex() + 1) return false;
  l->strips.insert(l->strips.end(), r->strips.begin(), r->strips.end());
  r->strips.clear();
  delete r;
  groups_.erase(groups_.begin() + right);
  return true;
}

// --- messages and results -----------------------------------------------------------------

void CUnshredFlyerScreen::CloseMessageBox() {
  // Out of the dialog slot first, then deleted with the screen's cast.
  DisposeMiniGameDialog(messageBox_);
  messageBox_ = nullptr;
}

void CUnshredFlyerScreen::ShowMessageBox(const WString& text) {
  CloseMessageBox();
  ConfigFile* popup = MiniGameServicesOf(this)->GetPopupConfig();
  if (popup == nullptr) {
    if (!ownPopupConfig_) ownPopupConfig_ = std::make_unique<ConfigFile>(u"cfg/popup.cfg");
    popup = ownPopupConfig_.get();
  }
  auto* box = new CastMemberDialogResizable(nullptr, GetScreenCast(), kMessageBoxId, nullptr, this);
  messageBox_ = box;
  box->AddTextBox(text, 20, 20, Color(255, 255, 255, 255),
                  config_ ? config_->messageFont : nullptr, 2, Dimension(300, 170), 4, 0);
  box->Init(popup, u"emptytext");
  if (config_) box->Move(config_->messagePos.x, config_->messagePos.y, true);
  box->CastMemberDialogImage::Show(0, 0, -1, -1, false, 200);
}

void CUnshredFlyerScreen::ShowResultDialog(int kind, ConfigFile* config) {
  DisposeMiniGameDialog(resultDialog_);
  auto* dialog =
      new EndMatchDialog(kind, this, config, ScriptCast(), kResultDialogId, nullptr, nullptr);
  resultDialog_ = dialog;
  dialog->Init(config, u"dialog");
  dialog->Show(0, 0, -1, -1, false);
}

// --- states and events --------------------------------------------------------------------

void CUnshredFlyerScreen::DoState(int state) {
  CastMemberImage::DoState(state);
  GameScreenServices* script = GetScript();
  CDQGameStateData* game = script != nullptr ? script->GetGameState() : nullptr;
  switch (state) {
    case 1: {
      GroupShow(true);
      ReleaseStrips();
      DealStrips();
      if (skipGame_) {
        skipGame_ = false;
        if (script != nullptr) script->ShowLoadingSplash(false);
        ChangeState(10);
        break;
      }
      ChangeState(2);
      if (clock_ != nullptr && config_) {
        const int seconds = config_->timeRestriction;
        clock_->SetSeconds(script != nullptr && script->GetGameVariant() == 2 ? seconds * 2
                                                                              : seconds);
        if (clock_->GetRemaining() > 0) clock_->SetStopped(true);
      }
      ReleaseBubble();
      bubble_ = new CastMemberImage(GetScreenCast(), u"img_unshred_flyer_bubble", 150, 50, 7);
      ShowMessageBox(config_ ? config_->introText : WString());
      if (script != nullptr) script->ShowLoadingSplash(false);
      break;
    }
    case 2:
      if (config_) {
        for (CFlyerStripsGroup* group : groups_) group->PlaceAt(config_->deckPos.x, config_->deckPos.y);
      }
      LayoutStrips(false);
      break;
    case 4:
      PlaySound(u"AU_SHUFFLING");
      break;
    case 5:
      if (QuibHack()) {
        script->ShowUnshredTheFlyer(true);
        break;
      }
      MiniGameServicesOf(this)->StopMusic();
      PlaySound(u"AU_LOSE");
      if (clock_ != nullptr) clock_->Reset();
      if (donations_ != nullptr) donations_->DeductDonations(50);
      ShowResultDialog(6, lostConfig_.get());
      break;
    case 6:
      if (QuibHack()) {
        script->ShowUnshredTheFlyer(true);
        break;
      }
      solved_ = true;
      MiniGameServicesOf(this)->StopMusic();
      PlaySound(u"AU_WIN");
      if (clock_ != nullptr) {
        if (donations_ != nullptr && config_)
          donations_->AddDonations(clock_->GetRemaining() / 1000 * config_->donationsPerSecond);
        clock_->StartChangeAnimation();
        clock_->Reset();
      }
      LayoutStrips(true);
      ShowResultDialog(5, wonConfig_.get());
      break;
    case 9:
      ++losses_;
      if (losses_ < 2) {
        if (donations_ != nullptr) donations_->CommitPending();
        if (game != nullptr) game->RestoreStory();
      } else {
        ChangeState(10);
        losses_ = 0;
      }
      break;
    case 10:
      if (game != nullptr) game->RemoveFoundPet(chosenPet_);
      if (script != nullptr) script->RefreshFoundPets();
      [[fallthrough]];
    case 11:
      if (donations_ != nullptr) donations_->CommitPending();
      // The game is over: the board and the pictures nothing else holds go
      // before the story builds what comes next.
      DestroyObjects();
      DeleteRemovedMembers();
      ImageResources::Purge(kImageGroup);
      if (game != nullptr) game->AdvanceStory();
      break;
    default:
      break;
  }
}

void CUnshredFlyerScreen::Cue(CastMember* member, int type, int /*data*/) {
  if (type != 2 || clock_ == nullptr || !clock_->SendsCuesAs(member)) return;
  // Time is up: the round is lost, also while the win of a flyer made whole
  // waits for the final glide; a win whose work has run, or a round over,
  // stays so.
  if (staterequest::In(*this, {2, 4}) || (GetState() == 6 && staterequest::Pending(*this)))
    ChangeState(5);
}

void CUnshredFlyerScreen::DialogButtonClicked(int dialog, int item, int /*value*/) {
  if (dialog != kMessageBoxId || item != 1) return;
  const int state = GetState();
  if (state == 5) {
    ChangeState(9);
  } else if (state == 6) {
    ChangeState(10);
  } else {
    ReleaseBubble();
    if (clock_ != nullptr) {
      clock_->SetStopped(false);
      clock_->Rebase();
    }
  }
}
