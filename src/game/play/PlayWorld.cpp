// The game as the scripted player sees it: naming the state and finding the targets on the menu, the screens and their dialogs.
#include "game/play/PlayWorld.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "framework/app/LoadingThread.h"
#include "framework/appscript/AppScript.h"
#include "framework/appscript/PlayAsDialog.h"
#include "framework/cast/AnimationManager.h"
#include "framework/cast/Cast.h"
#include "framework/cast/CastMemberButton.h"
#include "framework/core/Application.h"
#include "framework/dialogs/CastMemberDialog.h"
#include "framework/dialogs/DialogItem.h"
#include "game/flow/LeftPanel.h"
#include "game/flow/TheGame.h"
#include "game/flow/TheScript.h"
#include "game/minigames/CCage.h"
#include "game/minigames/CFlyer.h"
#include "game/minigames/CFlyerStrip.h"
#include "game/minigames/CMatchFlyerScreen.h"
#include "game/minigames/CMtfConfigFile.h"
#include "game/minigames/CUnshredFlyerScreen.h"
#include "game/play/LayoutCheck.h"
#include "game/screens/CCutsceneScreen.h"
#include "game/screens/CJournalScreen.h"
#include "game/screens/CMapScreen.h"
#include "game/screens/EndMatchDialog.h"
#include "game/search/CSearchScreen.h"
#include "game/search/CSearchScreenItem.h"
#include "game/search/SceneryLoadPool.h"
#include "game/state/CDQGameStateData.h"

namespace {

constexpr int kMatchWaitingForCage = MatchStateWaitPick;

// The centre of where a member that takes clicks now is drawn (scaled with
// it), in its cast's coordinates.
bool Centre(CastMember* member, int* x, int* y) {
  if (member == nullptr || !member->IsVisible() || !member->GetEnabled()) return false;
  const Fr::Rectangle& drawn = member->GetScaledRect();
  *x = drawn.GetX() + drawn.GetW() / 2;
  *y = drawn.GetY() + drawn.GetH() / 2;
  return true;
}

// A point of a screen's member, on the whole window.
bool OnScreen(CMDorsaScreen* screen, CastMember* member, int* x, int* y) {
  if (screen == nullptr || member == nullptr) return false;
  Cast* cast = screen->GetScreenCast();
  if (cast != nullptr && !cast->TakesPresses()) return false;
  if (!GamePlayWorld::ClickPoint(member, screen->GetScreenCast(), x, y)) return false;
  *x += screen->GetX();
  *y += screen->GetY();
  return true;
}

// The screen shown now (the current search for a search), when active.
CMDorsaScreen* ActiveScreen(TheScript* script) {
  const int type = script->GetScreenType();
  CMDorsaScreen* screen =
      type == ScreenSearch ? script->GetCurrentSearchScreen() : script->GetScreen(type);
  return screen != nullptr && screen->IsActive() ? screen : nullptr;
}

std::string ScreenName(TheScript* script, int type) {
  CMDorsaScreen* screen = ActiveScreen(script);
  if (screen == nullptr) return "loading";
  switch (type) {
    case ScreenJournal: return "journal";
    case ScreenMap: return "map";
    case ScreenSearch: return "search";
    case ScreenCutscene: {
      auto* cutscene = dynamic_cast<CCutsceneScreen*>(screen);
      CastMemberButton* go = cutscene != nullptr ? cutscene->GetContinueButton() : nullptr;
      if (go == nullptr || !go->IsVisible() || !go->AllowClicks()) return "cutscene";
      return "case";
    }
    case ScreenMatchTheFlyer: return "match";
    case ScreenUnshredTheFlyer: return "unshred";
    default: return "loading";
  }
}

DialogItem* Item(CastMember* dialog, int id) {
  auto* d = dynamic_cast<CastMemberDialog*>(dialog);
  return d != nullptr ? d->GetItemByID(id) : nullptr;
}

// The centre of where a dialog's control is drawn, in its dialog's cast's
// coordinates (the rectangle its clicks go by too), while it takes a press:
// shown, active, on a dialog at full size that is not fading.
bool ItemCentre(DialogItem* item, int* x, int* y) {
  if (item == nullptr || !item->GetVisible() || item->GetInactive()) return false;
  CastMemberDialog* dialog = item->GetDialog();
  if (dialog == nullptr || dialog->IsHiddenControl(item) || !dialog->ScaleIsFullSize() ||
      dialog->Fading() || !dialog->AllowInput())
    return false;
  const Fr::Rectangle drawn = item->GetScreenRect();
  if (drawn.GetW() <= 0 || drawn.GetH() <= 0) return false;
  *x = drawn.GetX() + drawn.GetW() / 2;
  *y = drawn.GetY() + drawn.GetH() / 2;
  return true;
}

// The dialog on top: the script cast's, else the active screen's own (with
// the screen's place on the window); null when none is up.
CastMember* TopDialog(TheScript* script, int* offsetX = nullptr, int* offsetY = nullptr) {
  if (offsetX != nullptr) *offsetX = *offsetY = 0;
  Cast* cast = script->GetCast();
  if (CastMember* dialog = cast != nullptr ? cast->GetDialog() : nullptr) return dialog;
  if (script->GetState() < AppStateGameBegin) return nullptr;
  CMDorsaScreen* screen = ActiveScreen(script);
  Cast* own = screen != nullptr ? screen->GetScreenCast() : nullptr;
  CastMember* dialog = own != nullptr ? own->GetDialog() : nullptr;
  if (dialog != nullptr && offsetX != nullptr) {
    *offsetX = screen->GetX();
    *offsetY = screen->GetY();
  }
  return dialog;
}

// The first member of the cast before `until` (null: of the whole cast) that
// would take a click at the point: the cast offers a click to its members
// in list order. Null when none would.
CastMember* FirstTaker(Cast* cast, int x, int y, CastMember* until) {
  if (cast == nullptr) return nullptr;
  for (CastMember* other : cast->GetCastMembers()) {
    if (other == until) break;
    if (other->IsVisible() && other->AllowInput() && other->Contains(x, y) && other->OnPixel(x, y))
      return other;
  }
  return nullptr;
}

// The flyer a player reads: the one drawn on top at the middle of the open
// pile (the cast paints its list from the back, so the first flyer met
// there is the front one). Null while that flyer is closed, is leaving the
// game, or the pile is empty.
CFlyer* OpenPileTop(CMatchFlyerScreen* match) {
  CMtfConfigFile* config = match->GetConfig();
  Cast* cast = match->GetScreenCast();
  if (config == nullptr || cast == nullptr || match->GetFlyers().empty()) return nullptr;
  CFlyer* any = match->GetFlyers().front();
  const int x = config->rightStackPos.x + any->GetW() / 2;
  const int y = config->rightStackPos.y + any->GetH() / 2;
  for (CastMember* member : cast->GetCastMembers()) {
    auto* flyer = dynamic_cast<CFlyer*>(member);
    if (flyer == nullptr || !flyer->IsVisible() || !flyer->Contains(x, y)) continue;
    const auto& listed = match->GetFlyers();
    const bool inGame = std::find(listed.begin(), listed.end(), flyer) != listed.end();
    return inGame && flyer->DetailsShown() ? flyer : nullptr;
  }
  return nullptr;
}

}  // namespace

bool GamePlayWorld::ClickPoint(CastMember* member, Cast* cast, int* x, int* y) {
  if (member == nullptr || !member->IsVisible()) return false;
  // Where the member is drawn (scaled with it).
  const Fr::Rectangle& drawn = member->GetScaledRect();
  const int left = drawn.GetX(), top = drawn.GetY();
  const int w = drawn.GetW(), h = drawn.GetH();
  if (w <= 0 || h <= 0) return false;
  // From the centre outwards, ring by ring, on a coarse grid.
  const int cx = left + w / 2, cy = top + h / 2;
  const int step = 3;
  const int rings = (w > h ? w : h) / (2 * step) + 1;
  for (int r = 0; r <= rings; ++r) {
    for (int dy = -r; dy <= r; ++dy) {
      for (int dx = -r; dx <= r; ++dx) {
        if (dx != -r && dx != r && dy != -r && dy != r) continue;
        const int px = cx + dx * step, py = cy + dy * step;
        if (px < left || py < top || px >= left + w || py >= top + h) continue;
        if (!member->Contains(px, py) || !member->OnPixel(px, py)) continue;
        if (FirstTaker(cast, px, py, member) != nullptr) continue;
        *x = px;
        *y = py;
        return true;
      }
    }
  }
  return false;
}

std::string GamePlayWorld::DialogName(CastMember* dialog) {
  TheScript* script = game_->GetGameScript();
  if (dynamic_cast<PlayAsDialog*>(dialog) != nullptr) return "playas";
  if (script != nullptr && dialog == script->GetChildDialog(AppScript::kChildEnterName))
    return "entername";
  if (auto* result = dynamic_cast<EndMatchDialog*>(dialog))
    return "result:" + std::to_string(result->GetKind());
  return "dialog";
}

std::string GamePlayWorld::State() {
  TheScript* script = game_->GetGameScript();
  if (script == nullptr) return "none";
  const int state = script->GetState();
  CastMember* dialog = TopDialog(script);
  const std::string withDialog = dialog != nullptr ? "/" + DialogName(dialog) : "";
  if (state < AppStateMenuIdle || (state >= AppStateSplashPageLoad && state <= AppStateSplashDone))
    return "start";
  if (state == AppStateMenuIdle) return "menu" + withDialog;
  if (state < AppStateGameBegin) return "switching";
  CDQGameStateData* game = script->GetGameState();
  const std::string level = std::to_string(game != nullptr ? game->GetLevel() : 0);
  return ScreenName(script, script->GetScreenType()) + "/" + level + withDialog;
}

namespace {

// What the steps of Locate read of the game, and where they answer: the
// point (x, y) and the member behind it (identity).
struct Where {
  TheScript* script;
  Cast* cast;            // the script's own
  CastMember* dialog;    // the dialog on top, or null
  int dialogX, dialogY;  // the place on the window of the screen the dialog is on
  int state;
  int* x;
  int* y;
  const void** identity;
};

// The screen of the type while it is the one shown, and active; null
// otherwise.
template <typename Screen>
Screen* ShownScreen(TheScript* script, int type) {
  return script->GetScreenType() == type ? dynamic_cast<Screen*>(ActiveScreen(script)) : nullptr;
}

// The member as the target: its identity, and a point where it takes a
// click (false when none).
bool Target(CMDorsaScreen* screen, CastMember* member, const Where& w) {
  *w.identity = member;
  return OnScreen(screen, member, w.x, w.y);
}

// "menu.play" is the first start button, "menu.quit" the quit button; a
// number names any button of the menu by its id.
bool LocateMenuButton(const std::string& name, const Where& w) {
  if (w.state != AppStateMenuIdle || w.dialog != nullptr) return false;
  const int id = name == "play" ? 1 : name == "quit" ? kMenuButtonQuit : std::atoi(name.c_str());
  CastMember* button = id > 0 ? w.script->GetMenuButton(id) : nullptr;
  *w.identity = button;
  return Centre(button, w.x, w.y);
}

bool LocatePlayAsOk(const std::string&, const Where& w) {
  if (dynamic_cast<PlayAsDialog*>(w.dialog) == nullptr) return false;
  *w.identity = w.dialog;
  return ItemCentre(Item(w.dialog, PlayAsDialog::kItemOk), w.x, w.y);
}

// "dialog.<item id>": a control of the dialog on top, while its cast takes presses.
bool LocateDialogItem(const std::string& id, const Where& w) {
  *w.identity = w.dialog;
  Cast* home = w.dialog != nullptr ? w.dialog->GetCast() : nullptr;
  if (home == nullptr || !home->TakesPresses() ||
      !ItemCentre(Item(w.dialog, std::atoi(id.c_str())), w.x, w.y))
    return false;
  *w.x += w.dialogX;
  *w.y += w.dialogY;
  return true;
}

bool LocateCaseContinue(const std::string&, const Where& w) {
  auto* cutscene = ShownScreen<CCutsceneScreen>(w.script, ScreenCutscene);
  if (cutscene == nullptr) return false;
  CastMemberButton* go = cutscene->GetContinueButton();
  if (go == nullptr || !go->AllowClicks()) return false;
  return Target(cutscene, go, w);
}

bool LocateJournalClose(const std::string&, const Where& w) {
  auto* journal = ShownScreen<CJournalScreen>(w.script, ScreenJournal);
  if (journal == nullptr || w.dialog != nullptr) return false;
  CastMemberButton* close = journal->GetCloseButton();
  if (close == nullptr || !close->GetEnabled()) return false;
  return Target(journal, close, w);
}

// The first open search's button on the page shown, or the tab of its page.
bool LocateMapNext(const std::string&, const Where& w) {
  auto* map = ShownScreen<CMapScreen>(w.script, ScreenMap);
  if (map == nullptr || w.dialog != nullptr) return false;
  for (CMapLocationButton* button : map->GetButtons()) {
    if (!button->HasOpenSearch() || !button->GetEnabled()) continue;
    if (button->GetPage() == map->GetShownPage()) return Target(map, button, w);
    if (button->GetPage() < static_cast<int>(map->GetTabs().size()))
      return Target(map, map->GetTabs()[button->GetPage()], w);
  }
  return false;
}

// A scripted item, once clicked, plays its script and collects itself: it
// is not clicked again. An item that something else covers whole is
// uncovered first, by a click on what lies over its centre.
bool LocateSearchItem(const std::string&, const Where& w) {
  auto* search = ShownScreen<CSearchScreen>(w.script, ScreenSearch);
  if (search == nullptr || !search->InPlay() || w.dialog != nullptr) return false;
  std::vector<CSearchScreenItem*> covered;
  for (const auto& line : search->GetClueLines()) {
    for (CSearchScreenItem* item : search->GetClueEntry(line.first)) {
      if (!item->IsVisible() || !item->AllowInput() || !item->IsEnabled()) continue;
      if (item->GetAnimationScript() != nullptr && item->GetClickCount() > 0) continue;
      if (OnScreen(search, item, w.x, w.y)) {
        *w.identity = item;
        return true;
      }
      covered.push_back(item);
    }
  }
  for (CSearchScreenItem* item : covered) {
    const int cx = item->GetX() + item->GetW() / 2, cy = item->GetY() + item->GetH() / 2;
    auto* cover =
        dynamic_cast<CSearchScreenItem*>(FirstTaker(search->GetScreenCast(), cx, cy, item));
    if (cover == nullptr || !cover->IsEnabled() || cover->GetClickCount() > 0) continue;
    return Target(search, cover, w);
  }
  return false;
}

// As the player sees it: the closed cage of the pet on the flyer drawn on
// top of the open pile.
bool LocateMatchCage(const std::string&, const Where& w) {
  auto* match = ShownScreen<CMatchFlyerScreen>(w.script, ScreenMatchTheFlyer);
  if (match == nullptr || match->GetState() != kMatchWaitingForCage || w.dialog != nullptr)
    return false;
  CFlyer* open = OpenPileTop(match);
  if (open == nullptr) return false;
  const WString& pet = open->GetPetId();
  for (CCage* cage : match->GetCages()) {
    if (cage->GetPetId() != pet || cage->IsOpen()) continue;
    return Target(match, cage, w);
  }
  return false;
}

// The row in order: position p holds the group that starts with the strip
// after those of the groups before it. The first position that does not is
// swapped with the group that does.
bool LocateUnshredStrip(const std::string&, const Where& w) {
  auto* unshred = ShownScreen<CUnshredFlyerScreen>(w.script, ScreenUnshredTheFlyer);
  if (unshred == nullptr || !unshred->IsDealt() || unshred->IsSolved() || w.dialog != nullptr)
    return false;
  const std::vector<CFlyerStripsGroup*>& groups = unshred->GetGroups();
  int expected = 0;
  for (CFlyerStripsGroup* here : groups) {
    if (here->strips.empty()) return false;
    if (here->strips.front()->GetStripIndex() == expected) {
      expected += static_cast<int>(here->strips.size());
      continue;
    }
    CFlyerStripsGroup* wanted = nullptr;
    CFlyerStripsGroup* selected = nullptr;
    for (CFlyerStripsGroup* group : groups) {
      if (group->ContainsStrip(expected)) wanted = group;
      if (group->IsSelected()) selected = group;
    }
    if (wanted == nullptr) return false;
    CFlyerStripsGroup* next = selected == wanted ? here : wanted;
    if (selected != nullptr && selected != wanted) next = selected;  // unselect first
    return Target(unshred, next->strips.front(), w);
  }
  return false;
}

// "hud.<button id>": a heads-up button, on the script's cast.
bool LocateHudButton(const std::string& id, const Where& w) {
  LeftPanel* panel = w.script->GetLeftPanel();
  if (panel == nullptr || w.dialog != nullptr) return false;
  const int wanted = std::atoi(id.c_str());
  for (CastMemberImage* member : panel->GetMembers()) {
    auto* button = dynamic_cast<CastMemberButton*>(member);
    if (button == nullptr || button->GetID() != wanted) continue;
    *w.identity = button;
    return GamePlayWorld::ClickPoint(button, w.cast, w.x, w.y) && button->GetEnabled();
  }
  return false;
}

// The targets: a name, or a prefix (ending in ".") that the rest of the
// target completes; the step is given that rest.
struct TargetStep {
  const char* name;
  bool inGame;  // only once a game has begun
  bool (*locate)(const std::string& rest, const Where& w);
};
constexpr TargetStep kTargetSteps[] = {
    {"menu.", false, LocateMenuButton},
    {"playas.ok", false, LocatePlayAsOk},
    {"dialog.", false, LocateDialogItem},
    {"case.continue", true, LocateCaseContinue},
    {"journal.close", true, LocateJournalClose},
    {"map.next", true, LocateMapNext},
    {"search.item", true, LocateSearchItem},
    {"match.cage", true, LocateMatchCage},
    {"unshred.strip", true, LocateUnshredStrip},
    {"hud.", true, LocateHudButton},
};

// The step of a target, and the rest of the target after its prefix; null
// for an unknown target.
const TargetStep* StepOf(const std::string& target, std::string* rest) {
  for (const TargetStep& step : kTargetSteps) {
    const std::string name = step.name;
    if (name.back() == '.' ? target.compare(0, name.size(), name) != 0 : target != name) continue;
    *rest = target.substr(name.size());
    return &step;
  }
  return nullptr;
}

}  // namespace

bool GamePlayWorld::Locate(const std::string& target, int* x, int* y, const void** identity) {
  TheScript* script = game_->GetGameScript();
  if (script == nullptr) return false;
  *identity = nullptr;
  Where where{script, script->GetCast(), nullptr, 0, 0, script->GetState(), x, y, identity};
  where.dialog = TopDialog(script, &where.dialogX, &where.dialogY);
  // A dialog just attached ignores presses for a while.
  if (where.cast != nullptr && !where.cast->TakesPresses()) return false;
  std::string rest;
  const TargetStep* step = StepOf(target, &rest);
  if (step == nullptr || (step->inGame && where.state < AppStateGameBegin)) return false;
  return step->locate(rest, where);
}

bool GamePlayWorld::Screenshot(const std::string& path) {
  SDL_Surface* screen = SDL_GetVideoSurface();
  return screen != nullptr && SDL_SaveBMP(screen, path.c_str()) == 0;
}

bool GamePlayWorld::WorkUnderWay() {
  SceneryLoadPool& pool = SceneryLoadPool::Shared();
  if (pool.Queued() + pool.Running() > 0) return true;
  TheScript* script = game_->GetGameScript();
  if (script == nullptr) return false;
  for (Thread* thread : {static_cast<Thread*>(script->GetMenuLoadingThread()),
                         static_cast<Thread*>(script->GetGameLoadingThread()),
                         static_cast<Thread*>(script->GetAssetThread())}) {
    auto* loading = dynamic_cast<LoadingThread*>(thread);
    if (loading != nullptr && loading->WasStarted() && loading->IsRunning()) return true;
  }
  return false;
}

std::string GamePlayWorld::LayoutFaults() {
  AnimationManager* manager = game_->GetMainManager();
  SDL_Surface* screen = SDL_GetVideoSurface();
  if (manager == nullptr || screen == nullptr) return "";
  std::string out;
  for (const std::string& fault :
       layoutcheck::Faults(manager->GetCast(), screen->w, screen->h, game_->GetCursorMember(),
                           screen))
    out += (out.empty() ? "" : "\n") + fault;
  return out;
}

void GamePlayWorld::Fail(const std::string& /*message*/) {
  // What the screen itself was doing, for the one who reads the log.
  if (TheScript* script = game_->GetGameScript()) {
    if (CMDorsaScreen* screen = script->GetState() >= AppStateGameBegin ? ActiveScreen(script)
                                                                        : nullptr) {
      Debug log(u"PlayWorld");
      std::string detail;
      if (auto* match = dynamic_cast<CMatchFlyerScreen*>(screen)) {
        detail = ", selected cage " + std::to_string(match->GetSelectedCage()) + ", flyer " +
                 std::to_string(match->GetCurrentFlyer()) + " of " +
                 std::to_string(match->GetFlyers().size());
      }
      log.DebugVar2(LogError, u"The active screen is in state %d%S", screen->GetState(), detail);
    }
  }
  Application::Quit(kScriptFailedCode);
}

// --- jitter -------------------------------------------------------------------------------

FrameClock::FrameClock(uint32_t start)
    : now_(start), frameStart_(start), main_(std::this_thread::get_id()) {}

void FrameClock::Delay(uint32_t ms) {
  SDL_Delay(ms);
  if (std::this_thread::get_id() == main_) now_ += ms;
}

void FrameClock::NextFrame(uint32_t ms) {
  const uint32_t next = frameStart_ + ms;
  if (static_cast<int32_t>(next - now_.load()) > 0) now_ = next;
  frameStart_ = now_.load();
}

GamePlayWorld::~GamePlayWorld() {
  if (clock_) ticks::SetSource(nullptr);
}

void GamePlayWorld::NextFrameTime(int ms) {
  if (!clock_) {
    // A jittered frame takes its drawn time on the game's clock: a pacing
    // sleep would lengthen it there (and make the run wait in real time).
    AnimationManager::PaceWithoutDisplay(false);
    clock_ = std::make_unique<FrameClock>(ticks::Now());
    ticks::SetSource(clock_.get());
  }
  clock_->NextFrame(static_cast<uint32_t>(ms > 0 ? ms : 1));
}

bool GamePlayWorld::ExtraClickPoint(uint32_t pick, int* x, int* y) {
  TheScript* script = game_->GetGameScript();
  if (script == nullptr || script->GetState() < AppStateGameBegin) return false;
  Cast* cast = script->GetCast();
  if (cast == nullptr || !cast->TakesPresses() || TopDialog(script) != nullptr) return false;
  CMDorsaScreen* screen = ActiveScreen(script);
  if (screen == nullptr) return false;
  Cast* own = screen->GetScreenCast();
  if (own == nullptr || !own->TakesPresses()) return false;
  // The candidates, on the whole window.
  std::vector<std::pair<int, int>> points;
  auto add = [&](CastMember* member) {
    int px = 0, py = 0;
    if (OnScreen(screen, member, &px, &py)) points.emplace_back(px, py);
  };
  // A point of the screen picked by the number, in window coordinates.
  const int anyX = screen->GetX() + static_cast<int>(pick % static_cast<uint32_t>(std::max(1, screen->GetW())));
  const int anyY = screen->GetY() + static_cast<int>((pick / 1024u) % static_cast<uint32_t>(std::max(1, screen->GetH())));
  switch (script->GetScreenType()) {
    case ScreenSearch: {
      for (CastMember* member : own->GetCastMembers()) {
        if (member->IsVisible() && member->AllowInput()) add(member);
      }
      points.emplace_back(anyX, anyY);
      if (LeftPanel* panel = script->GetLeftPanel()) {
        for (CastMemberImage* member : panel->GetMembers()) {
          auto* button = dynamic_cast<CastMemberButton*>(member);
          int px = 0, py = 0;
          if (button != nullptr && button->GetID() == kPanelHintButton && button->GetEnabled() &&
              ClickPoint(button, cast, &px, &py))
            points.emplace_back(px, py);
        }
      }
      break;
    }
    case ScreenMatchTheFlyer:
      if (auto* match = dynamic_cast<CMatchFlyerScreen*>(screen)) {
        for (CCage* cage : match->GetCages()) add(cage);
      }
      break;
    case ScreenUnshredTheFlyer:
      if (auto* unshred = dynamic_cast<CUnshredFlyerScreen*>(screen)) {
        for (CFlyerStripsGroup* group : unshred->GetGroups()) {
          for (CFlyerStrip* strip : group->strips) add(strip);
        }
      }
      break;
    case ScreenCutscene: {
      const int lx = anyX - screen->GetX(), ly = anyY - screen->GetY();
      CastMember* taker = FirstTaker(own, lx, ly, nullptr);
      if (dynamic_cast<CastMemberButton*>(taker) == nullptr &&
          dynamic_cast<CastMemberButton*>(FirstTaker(cast, anyX, anyY, nullptr)) == nullptr)
        points.emplace_back(anyX, anyY);
      break;
    }
    default:
      break;
  }
  // Only points where the click goes to the screen: not to a heads-up
  // button over it (the map or the menu would leave the play).
  points.erase(std::remove_if(points.begin(), points.end(),
                              [&](const std::pair<int, int>& p) {
                                CastMember* taker = FirstTaker(cast, p.first, p.second, nullptr);
                                return taker != nullptr && taker != screen &&
                                       !(dynamic_cast<CastMemberButton*>(taker) != nullptr &&
                                         taker->GetID() == kPanelHintButton);
                              }),
               points.end());
  if (points.empty()) return false;
  const std::pair<int, int>& chosen = points[(pick / 7u) % points.size()];
  *x = chosen.first;
  *y = chosen.second;
  return true;
}

std::unique_ptr<FrameDriver> ScriptedPlayer::FromFile(TheGame* game, const std::string& path) {
  std::unique_ptr<ScriptedPlayer> player(new ScriptedPlayer(game));
  player->script_ = PlayScript::FromFile(path, &player->world_);
  if (!player->script_) return nullptr;
  const char* jitter = std::getenv("FW_PLAY_JITTER");
  if (jitter != nullptr && *jitter != '\0') {
    char* end = nullptr;
    const unsigned long seed = std::strtoul(jitter, &end, 10);
    if (*end != '\0') {
      Debug log(u"PlayWorld");
      log.DebugVar2(LogError, u"FW_PLAY_JITTER \"%S\" is no seed (a whole number)",
                    std::string(jitter));
      return nullptr;
    }
    player->script_->SetJitter(static_cast<uint32_t>(seed));
  }
  const char* counts = std::getenv("FW_FRAME_COUNTS");
  if (counts != nullptr) player->countsFile_ = counts;
  return player;
}

void ScriptedPlayer::Frame() {
  script_->Frame();
  if (!countsFile_.empty()) WriteFrameCounts();
}

void ScriptedPlayer::WriteFrameCounts() {
  const auto now = std::chrono::steady_clock::now();
  if (countsWritten_ != std::chrono::steady_clock::time_point{} &&
      now - countsWritten_ < std::chrono::seconds(1))
    return;
  countsWritten_ = now;
  AnimationManager* manager = game_->GetMainManager();
  if (manager == nullptr) return;
  const AnimationManager::FrameCounts& c = manager->GetFrameCounts();
  const long long ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
  const std::string part = countsFile_ + ".part";
  bool written = false;
  if (std::FILE* f = std::fopen(part.c_str(), "w")) {
    written = std::fprintf(f, "%lld %llu %llu %llu %llu %llu %llu %llu\n", ms,
                           static_cast<unsigned long long>(c.frames),
                           static_cast<unsigned long long>(c.paintedFrames),
                           static_cast<unsigned long long>(c.paintedRects),
                           static_cast<unsigned long long>(c.paintedPixels),
                           static_cast<unsigned long long>(c.shownFrames),
                           static_cast<unsigned long long>(c.shownRects),
                           static_cast<unsigned long long>(c.shownPixels)) > 0;
    written = std::fclose(f) == 0 && written;
  }
  if (written && std::rename(part.c_str(), countsFile_.c_str()) == 0) return;
  Debug log(u"PlayWorld");
  log.DebugVar2(LogError, u"FW_FRAME_COUNTS: %S could not be written; no more frame counts",
                countsFile_);
  countsFile_.clear();
}

void GamePlayWorld::Quit() {
  SDL_Event event{};
  event.type = SDL_QUIT;
  event.quit.type = SDL_QUIT;
  SDL_PushEvent(&event);
}
