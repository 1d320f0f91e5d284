// The search screen in play: its heads-up objects, its states, collections, clicks beside the items, hints, the win and the loss.
#include <algorithm>
#include <cmath>
#include <functional>

#include "framework/app/Framework.h"
#include "framework/cast/Cast.h"
#include "framework/cast/StateRequest.h"
#include "framework/cast/CastMemberImage.h"
#include "framework/cast/CastMemberText.h"
#include "framework/core/ConfigFile.h"
#include "framework/core/Format.h"
#include "framework/media/Sound.h"
#include "game/screens/CCommonDonationBox.h"
#include "game/screens/CGameHintsAgent.h"
#include "game/screens/EndMatchDialog.h"
#include "game/screens/GameTimers.h"
#include "game/search/CPenalizer.h"
#include "game/search/CSearchConfigFile.h"
#include "game/search/CSearchScreen.h"
#include "game/search/CSearchScreenItem.h"
#include "game/search/SearchDiagnostics.h"
#include "game/search/SearchScriptServices.h"
#include "game/state/CDQGameStateData.h"
#include "game/state/DeveloperSettings.h"
#include "game/state/GameSettings.h"
#include "game/state/GameScriptState.h"

namespace {

// Lost to LossCancel: the search is lost or won; only the result dialogs
// move on.
bool Finished(int state) { return state >= SearchStateLost && state <= SearchStateLossCancel; }

// Null without a script. The script may also return null, so callers test the result before they
// use it.
CDQGameStateData* GameState(GameScreenServices* script) {
  return script != nullptr ? script->GetGameState() : nullptr;
}

}  // namespace

// The cast gives null both when there is no script and when the script does not offer the search
// services, so one test at the caller covers both cases.
SearchScriptServices* CSearchScreen::ScriptServices() {
  return dynamic_cast<SearchScriptServices*>(GetScript());
}

// The play configuration exists from the first CreateObjects on and survives DestroyObjects.
// Before that the building configuration answers, so the value can change once objects are created
// and should not be cached across that call.
CSearchConfigFile* CSearchScreen::GetPlayConfig() const {
  return playConfig_ ? playConfig_.get() : config_.get();
}

void CSearchScreen::ResetPenalizer() {
  if (penalizer_ != nullptr) penalizer_->Reset();
}

// Also true for a scene that holds no clues at all. For this reason the play state asks for at
// least one removed item as well before it calls the search won.
bool CSearchScreen::AllCluesFound() { return CountRemainingClues() == 0; }

// Sets the button both ways: without an agent or with no hints left it is switched off, so callers
// can use this as a plain refresh.
void CSearchScreen::EnableHintButton() {
  if (SearchScriptServices* script = ScriptServices()) {
    script->EnableHudButton(kHudHintButton,
                            hintsAgent_ != nullptr && hintsAgent_->GetHintsLeft() > 0);
  }
}

// The text goes into the script's cast, not the screen's own, and starts visible only if the
// screen is active; OnActivate switches it later. The caller stores the pointer, and
// DestroyObjects releases it.
CastMemberText* CSearchScreen::NewHudText(const WString& text, Font* font, const Color& colour,
                                          FrPoint pos) {
  auto* member = new CastMemberText(GetScript() ? GetScript()->GetCast() : nullptr, text, font,
                                    colour, colour, Color(0, 0, 0, 255), 150, pos.x, pos.y, 10);
  member->Show(IsActive());
  return member;
}

// --- the heads-up objects --------------------------------------------------------------

void CSearchScreen::CreateObjects() {
  // The entry state calls this each time it runs. While the objects exist a repeated entry keeps
  // them, and created_ falls back to false only in DestroyObjects.
  if (created_) return;
  // The building configuration stays: the clue lines use its font.
  playConfig_ = std::make_unique<CSearchConfigFile>();
  CSearchConfigFile& cfg = *playConfig_;
  Cast* scriptCast = GetScript() ? GetScript()->GetCast() : nullptr;
  const Color white(255, 255, 255, 255);
  hintText_ = new CastMemberText(scriptCast, WString(), cfg.hintTextFont, white, white,
                                 Color(0, 0, 0, 255), 115, cfg.hintTextPos.x, cfg.hintTextPos.y, 10);
  hintText_->Show(IsActive());
  headerText_ = NewHudText(cfg.clickCluesText, cfg.headerFont, cfg.headerTextColor, cfg.clickCluesPos);
  remainingLabel_ =
      NewHudText(cfg.cluesRemainingText, cfg.headerFont, cfg.headerTextColor, cfg.cluesRemainingPos);
  remainingNumber_ = NewHudText(Format(u"%d", CountRemainingClues()), cfg.headerFont,
                                cfg.headerTextColor, cfg.cluesRemainingNumPos);
  for (CastMemberText* text : {headerText_, remainingLabel_, remainingNumber_}) {
    text->Justify(2, true);
    text->SetNoShadow(true);
  }
  CDQGameStateData* state = GameState(GetScript());
  clockView_ = new CCommonGameTimer(this, state ? state->GetClock() : nullptr);
  // A view with time on it is stopped again at once, and StartPlay starts it because it finds it
  // stopped. A view that shows zero is left running, and StartPlay then leaves it alone.
  clockView_->Start();
  // Time left: it counts from the start of play on.
  if (clockView_->GetDisplayedTime() > 0) clockView_->Stop();
  // Stays hidden until the entry state or OnActivate shows it.
  clockView_->Hide();
  penalizer_ = new CPenalizer(this);
  donationBox_ = new CCommonDonationBox(this, state ? state->GetDonations() : nullptr);
  donationBox_->Hide();
  // The button and the counter below both read the agent, so it has to exist before they are
  // refreshed. Unlike the members above it is owned by a smart pointer and not released through
  // ReleaseMember.
  hintsAgent_ = std::make_unique<CGameHintsAgent>(this, state ? state->GetHints() : nullptr);
  if (IsActive()) EnableHintButton();
  UpdateHintCounter();
  created_ = true;
}

// Works at any stage: the clue list, the dialog, the scene and the props are cleared even if
// CreateObjects never ran, while the heads-up objects go only if it did.
void CSearchScreen::DestroyObjects() {
  ClearClueList();
  if (resultDialog_ != nullptr) {
    resultDialog_->Release();
    resultDialog_ = nullptr;
  }
  if (!created_) {
    ClearScene();
    UnloadProps();
    return;
  }
  // The view was made on the game state's clock, so it is detached before its release. The
  // donation box is treated the same way.
  if (clockView_ != nullptr) clockView_->Detach();
  ReleaseMember(clockView_);
  if (donationBox_ != nullptr) donationBox_->Detach();
  ReleaseMember(donationBox_);
  hintsAgent_.reset();
  ReleaseMember(penalizer_);
  ClearScene();
  // The references make the loop variable stand for the member pointers themselves. A plain list
  // of pointers, as in OnActivate, would hand ReleaseMember mere copies.
  for (CastMemberText*& text : {std::ref(hintText_), std::ref(headerText_),
                                std::ref(remainingLabel_), std::ref(remainingNumber_)}) {
    ReleaseMember(text);
  }
  // The hints agent is already gone here, so the button refresh inside this call switches the hint
  // button off instead of offering it again.
  RemoveHintSparkles();
  UnloadProps();
  created_ = false;
}

// Can run before the objects are created or after they are destroyed, hence the null test on each
// of them. Props are loaded only for an active screen and unloaded when it is left.
void CSearchScreen::OnActivate(bool active) {
  ShowClueList();
  for (CastMemberText* text : {hintText_, headerText_, remainingLabel_, remainingNumber_}) {
    if (text != nullptr) text->Show(active);
  }
  if (clockView_ != nullptr) {
    clockView_->Show(active);
    // The rebase comes before counting is enabled, in the same order as StartPlay, which rebases
    // before it starts the view.
    if (active) clockView_->SetRebase();
    clockView_->SetCountingEnabled(active);
  }
  if (donationBox_ != nullptr) {
    donationBox_->Show(active);
    if (active) donationBox_->UpdateText();
  }
  if (penalizer_ != nullptr) penalizer_->SetEnabled(active);
  SearchScriptServices* script = ScriptServices();
  if (active) {
    if (script != nullptr) {
      script->EnableHudButton(kHudMapButton, true);
      script->EnableHudButton(kHudJournalButton, false);
      EnableHintButton();
      // From here on the heads-up buttons report to this screen's ButtonClicked. Leaving the
      // screen sets the route back to null.
      script->RouteHudButtons(this);
    }
    UpdateHintCounter();
    StartPropLoading();
  } else {
    if (script != nullptr) {
      script->RouteHudButtons(nullptr);
      // No other screen gives hints: the button is not offered there.
      script->EnableHudButton(kHudHintButton, false);
    }
    UnloadProps();
  }
  CMDorsaScreen::OnActivate(active);
}

// --- states ------------------------------------------------------------------------------

void CSearchScreen::DoState(int state) {
  // The base's step comes first, then the screen's own. Entry leads to the wait for the scenery,
  // StartPlay to play; collections and hints are short pauses that return to play, and a loss or
  // win ends in a dialog whose answer picks the last states.
  CMDorsaScreen::DoState(state);
  // Both flags describe the state whose step ran last. Between a change to play and this step
  // GetState can already say play while pausing_ is still true, a gap that KeepClickForPlay relies
  // on.
  playing_ = state == SearchStatePlay;
  pausing_ = state == SearchStateCollected || state == SearchStateHint;
  // A click kept in a pause counts only when play resumes from it.
  if (!pausing_ && !playing_) keptClicks_.clear();
  CSearchConfigFile* cfg = GetPlayConfig();
  switch (state) {
    case SearchStateEntry: {
      // A new entry forgives the wrong clicks counted so far.
      wrongClickCountdown_ = CPenalizerCfgFile::kEveryNthWrongClick;
      CreateObjects();
      GroupShow(true);
      if (clockView_ != nullptr) clockView_->Show(true);
      if (donationBox_ != nullptr) donationBox_->Show(true);
      if (SearchScriptServices* script = ScriptServices())
        script->PlayScreenMusic(Format(u"%s:%d", GetLocation(), GetSearchNumber()));
      if (QuibHack() != developer::kQuibNone || GameSettings::Current().ShowNameAndSet()) {
        if (Framework* app = Framework::GetApp())
          app->SetTitle(Format(u"%s set %d", GetLocation(), GetSearchNumber()),
                        u"images/gameicon.gif");
      }
      ChangeState(SearchStateWaitScenery);
      break;
    }
    case SearchStatePlay:
      // Every clue went while the search was not in play (its last one
      // removed as it was entered again): it is won now.
      if (!won_ && removedCount_ > 0 && AllCluesFound()) {
        // won_ keeps a search from being won twice, and the removed count keeps a scene without
        // clues from being won the moment play starts. The break skips the kept clicks, which have
        // no use after a win.
        ChangeState(SearchStateWon);
        break;
      }
      // The developer's diagnostics run: this search's items are recorded and
      // the next search of the order starts.
      if (QuibHack() == developer::kQuibDiagnostics) {
        RecordSearchDiagnostics(*this);
        if (GetScript() != nullptr) GetScript()->RunDebugSearchOrder();
      }
      // One click at most is taken for each return to play; the others stay in the list for the
      // next return.
      TakeKeptClick();
      break;
    case SearchStateWaitScenery:
      StartPlayWhenLoaded(1);
      break;
    case SearchStatePlayStarts:
      StartPlay();
      break;
    case SearchStateCollected:
      // Play resumes by itself after the configured delay. RemoveItem may ask for play, or for the
      // win, from this state too.
      ChangeState(SearchStatePlay, cfg->delayBeforeCollectionCanResume);
      break;
    case SearchStateHint:
      Sound::Play(u"AU_HINT", nullptr, -1, 1);
      ChangeState(SearchStatePlay, cfg->delayBeforeCollectionCanResume);
      break;
    case SearchStateLost:
      Lose();
      break;
    case SearchStateWon:
      Win();
      break;
    case SearchStateLossOk:
      if (CDQGameStateData* game = GameState(GetScript())) game->ResumeLevel();
      break;
    case SearchStateWinOk:
      // The answer to the dialog and the departure are separate states, so the sound and the
      // story's advance wait for the delay.
      ChangeState(SearchStateWinLeave, 500);
      break;
    case SearchStateWinLeave:
      Sound::Play(u"AU_GOTO", nullptr, -1, 1);
      if (CDQGameStateData* game = GameState(GetScript())) game->AdvanceStory();
      break;
    case SearchStateLossCancel:
      Sound::Play(u"AU_GOTO", nullptr, -1, 1);
      if (SearchScriptServices* script = ScriptServices())
        script->ChangeScriptState(AppStateGameToMenu, 500);
      break;
    default:
      break;
  }
}

// Starts the clock only if it stands still, so a view that already runs keeps its base. The
// penalizer is reset before it is enabled, so play begins with no wrong clicks carried over.
void CSearchScreen::StartPlay() {
  if (clockView_ != nullptr && clockView_->IsStopped()) {
    clockView_->SetRebase();
    clockView_->Start();
  }
  if (penalizer_ != nullptr) {
    penalizer_->Reset();
    penalizer_->SetEnabled(true);
  }
  if (GetScript() != nullptr) GetScript()->ShowLoadingSplash(false);
  ChangeState(SearchStatePlay, QuibHack() == developer::kQuibDiagnostics ? 500 : 1);
}

// The order matters: the sound, the clock and the donations are settled first, because the dialog
// opened at the end shows the amount lost.
void CSearchScreen::Lose() {
  SearchScriptServices* script = ScriptServices();
  if (script != nullptr) {
    script->EnableHudButton(kHudHintButton, false);
    script->StopScreenMusic();
  }
  Sound::Play(u"AU_LOSE", nullptr, -1, 1);
  if (penalizer_ != nullptr) {
    penalizer_->Reset();
    penalizer_->SetEnabled(false);
  }
  CDQGameStateData* game = GameState(GetScript());
  if (game != nullptr && game->GetClock() != nullptr) game->GetClock()->SetValue(0);
  // Until OK restarts the level, a save (a quit, the way back to the menu)
  // holds the restart's clock.
  if (game != nullptr) game->LevelLost();
  if (clockView_ != nullptr) clockView_->Stop();
  // Without a donation box the dialog reports a loss of 0 and not the amount of an earlier one.
  lostDonations_ = 0;
  if (donationBox_ != nullptr) {
    // What the donations fall by: the cost, or what was left of them.
    const int before = donationBox_->GetDisplayedDonations();
    donationBox_->DeductDonations(kLossCost);
    donationBox_->CommitPending();
    lostDonations_ = before - donationBox_->GetDisplayedDonations();
  }
  if (hintsAgent_) hintsAgent_->CommitUsedHints();
  ShowResultDialog(kResultSearchLost);
}

// Everything that the save must hold comes before Save: the search taken off the map, the pets,
// the clock, the donations and the used hints. A change added after it would be missing from that
// save.
void CSearchScreen::Win() {
  // Stops the play state from asking for the win again.
  won_ = true;
  SearchScriptServices* script = ScriptServices();
  if (script != nullptr) {
    script->EnableHudButton(kHudHintButton, false);
    script->StopScreenMusic();
  }
  if (headerText_ != nullptr) headerText_->Hide();
  // The result dialog stops the last line found halfway out: it goes now.
  HideLeavingLines();
  if (penalizer_ != nullptr) {
    penalizer_->Reset();
    penalizer_->SetEnabled(false);
  }
  CDQGameStateData* game = GameState(GetScript());
  if (game != nullptr) {
    // The entry must match both the location and the search number. If it is not on the map,
    // nothing is erased and the win goes on.
    auto& locations = game->GetMapData()->locations;
    auto it = std::find(locations.begin(), locations.end(),
                        std::make_pair(GetLocation(), GetSearchNumber()));
    if (it != locations.end()) locations.erase(it);
    // Pets reach the game state only with a win. RemoveItem tells the script at once, but until
    // now the screen alone kept the list for the saved game.
    for (const WString& pet : foundPets_) game->AddFoundPet(pet);
  }
  foundPets_.clear();
  if (GetScript() != nullptr) GetScript()->RefreshFoundPets();
  CGameTime* clock = game != nullptr ? game->GetClock() : nullptr;
  // The time played is charged to the game's clock here, before the level's end is handled,
  // because the bonus below is paid on what is left.
  if (clock != nullptr && clockView_ != nullptr) clock->Subtract(clockView_->GetElapsed());
  if (game != nullptr && game->IsLevelComplete()) {
    if (clockView_ != nullptr) clockView_->StartChangeAnimation();
    Sound::Play(u"AU_WIN", nullptr, -1, 1);
    // Whole seconds count: 95999 on the clock gives 95, and at 10 donations per second that makes
    // 950. The product is formed in 64 bits and then brought into the int range, so a large rate
    // cannot overflow.
    const int seconds = clock != nullptr ? clock->GetValue() / 1000 : 0;
    if (donationBox_ != nullptr) {
      donationBox_->AddDonations(GameCounter::ToIntRange(
          static_cast<long long>(seconds) * GetPlayConfig()->donationsPerSecond));
    }
    // Emptied only after the seconds were read for the bonus.
    if (clock != nullptr) clock->SetValue(0);
  } else {
    Sound::Play(u"AU_WIN", nullptr, -1, 1);
  }
  if (clockView_ != nullptr) clockView_->Stop();
  if (donationBox_ != nullptr) donationBox_->CommitPending();
  if (hintsAgent_) hintsAgent_->CommitUsedHints();
  if (game != nullptr) game->Save();
  // If the script has already moved to another screen, the win is still recorded and saved, but no
  // dialog appears.
  if (GetScript() != nullptr && GetScript()->GetScreenType() == ScreenSearch)
    ShowResultDialog(kResultSearchWon);
}

// Holds one dialog at a time: an earlier one is released before the new one is made. Each kind
// other than the win uses the loss configuration.
void CSearchScreen::ShowResultDialog(int kind) {
  if (resultDialog_ != nullptr) {
    resultDialog_->Release();
    resultDialog_ = nullptr;
  }
  ConfigFile* cfg = kind == kResultSearchWon ? winConfig_.get() : lossConfig_.get();
  resultDialog_ = new EndMatchDialog(kind, this, cfg, GetCast(), 4, nullptr, nullptr);
  // The loss says what it cost.
  if (kind == kResultSearchLost) resultDialog_->SetTextNumbers({lostDonations_});
  resultDialog_->Init(cfg, u"dialog");
  resultDialog_->Show(0, 0, -1, -1, false);
}

// The dialog's table decides where OK or Cancel leads and after what delay. If it has no entry for
// the answer, the state stays as it is.
void CSearchScreen::ResultDialogClosed(int kind, bool ok) {
  int state = 0, delay = 0;
  if (EndMatchDialog::NextState(kind, ok ? EndMatchDialog::kOkItem : EndMatchDialog::kCancelItem,
                                ScreenSearch, &state, &delay))
    ChangeState(state, delay);
}

// --- collections, cues and buttons ----------------------------------------------------

void CSearchScreen::RemoveItem(CSearchScreenItem* item) {
  auto it = std::find(items_.begin(), items_.end(), item);
  // An item counts once: a second call for it no longer finds it in the list and changes nothing.
  if (item == nullptr || it == items_.end()) return;
  ++removedCount_;
  // The number counts removed items of all kinds, not clues. If two other items went first, the
  // first clue is announced as clue_3_removed.
  Broadcast(this, u"event:clue_%d_removed", removedCount_);
  Broadcast(this, u"event:%s_removed", item->GetSceneId());
  if (item->IsClue()) {
    ++foundClueCount_;
    RemoveClueLine(item);
  }
  if (!item->GetPetId().empty()) {
    foundPets_.push_back(item->GetPetId());
    if (SearchScriptServices* script = ScriptServices()) script->AddFoundPet(item->GetPetId());
  }
  // Looked up afresh, because the iterator from the top would not survive a change to the list
  // during the broadcasts and calls in between.
  items_.erase(std::find(items_.begin(), items_.end(), item));
  // A click kept for this item has to go too, or TakeKeptClick would later use a released pointer.
  keptClicks_.erase(std::remove(keptClicks_.begin(), keptClicks_.end(), item), keptClicks_.end());
  // Deletion waits for the end of the cycle, since the item may itself be the sender of the cue
  // that led here and is then still running its own step.
  Cast::Release(item, Cast::ReleaseTime::kAtCycleEnd);
  const int remaining = CountRemainingClues();
  if (remainingNumber_ != nullptr) remainingNumber_->SetText(Format(u"%d", remaining));
  if (remaining == 0) {
    if (SearchScriptServices* script = ScriptServices())
      script->EnableHudButton(kHudHintButton, false);
  }
  // A search already lost or won only loses the item; one that is being
  // entered again wins, if this was its last clue, once play starts.
  staterequest::FromAny(*this, {SearchStatePlay, SearchStateCollected, SearchStateHint},
                        AllCluesFound() ? SearchStateWon : SearchStatePlay);
}

// True means that the screen has taken charge of the click, also when the same item was already
// kept. Outside a pause, or for a member that is not one of the current items, the answer is false
// and nothing is stored.
bool CSearchScreen::KeepClickForPlay(CSearchCastMemberBase* member) {
  const int state = GetState();
  // The last case covers the moment when the state already reads play but its step has not run, so
  // the kept clicks are not taken yet.
  const bool pause = state == SearchStateCollected || state == SearchStateHint ||
                     (state == SearchStatePlay && pausing_);
  auto* item = dynamic_cast<CSearchScreenItem*>(member);
  if (!pause || item == nullptr || std::find(items_.begin(), items_.end(), item) == items_.end())
    return false;
  if (std::find(keptClicks_.begin(), keptClicks_.end(), item) == keptClicks_.end())
    keptClicks_.push_back(item);
  return true;
}

// Goes through the clicks in the order they were made. Items that no longer take a click are
// dropped on the way, and the first that does ends the loop.
void CSearchScreen::TakeKeptClick() {
  while (!keptClicks_.empty()) {
    CSearchScreenItem* item = keptClicks_.front();
    // Removed before the click is taken, so whatever the click sets off finds the list without
    // this item.
    keptClicks_.erase(keptClicks_.begin());
    if (item->TakesClick()) {
      item->TakeClick();
      return;
    }
  }
}

// Requests from outside count only during play or its pauses; a search being entered, lost or won
// is not moved by them.
void CSearchScreen::ChangeScreenState(int state) {
  staterequest::FromAny(*this, {SearchStatePlay, SearchStateCollected, SearchStateHint}, state);
}

void CSearchScreen::Cue(CastMember* member, int type, int /*data*/) {
  // The screen's own states move only as below: the image member's default
  // reaction to a cue (its state + 1) would turn a lost search into a won
  // one when a found item's last moments or a hint's sparkle end late.
  if (member == nullptr) return;
  if (type == kCueTimeCue) {
    // Running out of time loses the search, except in a diagnostics run or once a result stands. A
    // late cue therefore cannot turn a win into a loss.
    if (member == clockView_ && QuibHack() != developer::kQuibDiagnostics && !Finished(GetState()))
      ChangeState(SearchStateLost);
    return;
  }
  if (type == kCueFadeEnded && member->GetName() == u"HintSparkle") {
    // The sparkles go first, which also brings the hint button back if hints are left; the state
    // follows.
    RemoveHintSparkles();
    // The hint's pause ends; a collection's pause, a result or an entry
    // asked for meanwhile stays.
    staterequest::FromAny(*this, {SearchStatePlay, SearchStateHint}, SearchStatePlay);
    return;
  }
  if (type == kCueAnimationDone) {
    const WString& name = member->GetName();
    // The name is a first filter. "Search.A.Item:B" passes, while "Search.A.Item:B.Anim:C" is
    // turned away below, so the end of an item's inner animation does not remove the item.
    if (name.find(u"Search.") == WString::npos || name.find(u".Item:") == WString::npos) return;
    if (name.find(u".Anim:") != WString::npos) return;
    for (CSearchScreenItem* item : items_) {
      if (item == member) {
        // Removal changes items_, so the loop must be left at once.
        RemoveItem(item);
        return;
      }
    }
  }
}

void CSearchScreen::ButtonClicked(int id, int value) {
  if (!InPlay()) return;
  if (id == kHudHintButton) {
    // The hint is used up only if ShowHint really showed one; with no clue left to point at, the
    // player keeps it.
    if (hintsAgent_ && hintsAgent_->GetHintsLeft() > 0 && ShowHint()) {
      hintsAgent_->UseHint();
      if (hintsAgent_->GetHintsLeft() <= 0) {
        if (SearchScriptServices* script = ScriptServices())
          script->EnableHudButton(kHudHintButton, false);
      }
      UpdateHintCounter();
    }
  } else if (id == kHudMapButton) {
    if (SearchScriptServices* script = ScriptServices()) script->HudButtonClicked(id, value);
  }
}

// The base's result is returned in each case. A wrong click is one made in play, with no receiver,
// to the right of x 150.
bool CSearchScreen::Clicked(Receiver* receiver, int button) {
  const bool result = CastMemberImage::Clicked(receiver, button);
  if (!InPlay() || penalizer_ == nullptr || receiver != nullptr || _mouseDownX <= 150)
    return result;
  penalizer_->OnWrongClick();
  // With kEveryNthWrongClick at 3, two clicks bring the count to 1, and the third brings it to 0,
  // costs time and starts again from 3.
  if (--wrongClickCountdown_ <= 0) {
    if (clockView_ != nullptr) clockView_->DeductTime(CPenalizerCfgFile::kEveryNthWrongClickSeconds);
    wrongClickCountdown_ = CPenalizerCfgFile::kEveryNthWrongClick;
  }
  return result;
}

// --- hints -------------------------------------------------------------------------------

FrPoint CSearchScreen::HintSparkleTarget(int i, int k, int r, int x, int y) {
  // Without sparkles the centre is returned, which also avoids a division by zero below.
  if (k <= 0) return FrPoint(x, y);
  const int half = k / 2;
  const float sign = i < half ? 1.0f : -1.0f;
  // The first half of the sparkles covers one side of the circle, the second half the opposite
  // side through the sign. With k 8, r 100 and centre (400, 300), the step is 180 / 8 = 22; i 1
  // gives 22 / 90 * 3.14 = 0.77 radians and the point (469, 371), and i 5 gives (330, 228).
  const float a = static_cast<float>((180 / k) * (i < half ? i : i - half)) / 90.0f * 3.14f;
  return FrPoint(static_cast<int>(static_cast<float>(x) + sign * r * std::sin(a)),
                 static_cast<int>(static_cast<float>(y) + sign * r * std::cos(a)));
}

// Picks a clue not hinted before, marks it and sends sparkles out from its centre. False means
// that nothing was shown and no state was changed.
bool CSearchScreen::ShowHint() {
  if (items_.empty()) return false;
  std::vector<CSearchScreenItem*> candidates;
  int clues = 0;
  for (CSearchScreenItem* item : items_) {
    if (!item->IsClue()) continue;
    // Counted apart from the candidates, to tell a scene whose clues were all hinted from one that
    // has no clues.
    ++clues;
    if (!item->IsHinted()) candidates.push_back(item);
  }
  if (candidates.empty()) {
    if (clues == 0) return false;
    for (CSearchScreenItem* item : items_) {
      if (!item->IsClue()) continue;
      // Each clue has had its hint, so the marks are cleared and a new round begins with all of
      // them.
      item->SetHinted(false);
      candidates.push_back(item);
    }
  }
  CSearchConfigFile* cfg = GetPlayConfig();
  // The candidates keep the order of items_, and the limit cuts the list from the front: of 10
  // candidates with 6 clue lines, the choice falls on index 0 to 5.
  int n = static_cast<int>(candidates.size());
  // Without a clue list length every candidate may be chosen.
  if (cfg->clueLines > 0) n = std::min(n, cfg->clueLines);
  CSearchScreenItem* target = candidates[Framework::RandInt(0, n - 1)];
  const int cx = target->GetX() + target->GetW() / 2;
  const int cy = target->GetY() + target->GetH() / 2;
  target->SetHinted(true);

  const int k = cfg->sparklesCount;
  const int r = cfg->radius;
  // A negative lifetime becomes 0, because the unsigned casts below would turn -1 into more than
  // four billion.
  const int life = cfg->lifetime > 0 ? cfg->lifetime : 0;
  Cast* cast = GetScreenCast();
  for (int i = 0; i < k; ++i) {
    auto* sparkle = new CastMemberImage(cast, u"img_sparkle", cx, cy, 30);
    sparkle->SetName(u"HintSparkle");
    const FrPoint target = HintSparkleTarget(i, k, r, cx, cy);
    sparkle->MoveTo(target.x, target.y, static_cast<uint32_t>(life), false, 0.0f);
    // Only the first sparkle reports the end of its fade, so the hint ends once and not once per
    // sparkle.
    sparkle->FadeHide(static_cast<uint32_t>(life), i == 0 ? this : nullptr);
    sparkles_.push_back(sparkle);
  }
  if (sparkles_.empty() || !sparkles_[0]->IsVisible()) {
    // No sparkle can show its fade: an unseen stand-in still ends the hint
    // after its lifetime, so the hint button comes back.
    auto* timer = new CastMember(cast, cx, cy, 30);
    // The same name as the sparkles makes Cue treat its fade as the end of the hint.
    timer->SetName(u"HintSparkle");
    timer->Show(true);
    timer->FadeHide(static_cast<uint32_t>(life), this);
    hintTimer_ = timer;
  }
  ChangeState(SearchStateHint);
  if (SearchScriptServices* script = ScriptServices())
    script->EnableHudButton(kHudHintButton, false);
  return true;
}

void CSearchScreen::RemoveHintSparkles() {
  for (CastMemberImage* sparkle : sparkles_) ReleaseMember(sparkle, nullptr);
  sparkles_.clear();
  ReleaseMember(hintTimer_);
  SearchScriptServices* script = ScriptServices();
  if (script != nullptr && script->HasHudButton(kHudHintButton)) EnableHintButton();
}

// Needs both the text and the agent, so a call before CreateObjects has made them does nothing. A
// count of 1 takes the singular word; 0 takes the plural, as 2 does.
void CSearchScreen::UpdateHintCounter() {
  if (hintText_ == nullptr || !hintsAgent_) return;
  const int left = hintsAgent_->GetHintsLeft();
  hintText_->SetText(
      Format(u"%d%s", left, ConfigFile::GetString(left == 1 ? u"Hint" : u"Hints")));
}
