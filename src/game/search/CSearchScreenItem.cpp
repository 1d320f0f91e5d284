// A findable item of a search scene.
#include "game/search/CSearchScreenItem.h"

#include <memory>

#include "framework/app/Framework.h"
#include "framework/cast/Cast.h"
#include "framework/cast/StateRequest.h"
#include "framework/core/ConfigFile.h"
#include "framework/core/Format.h"
#include "framework/media/Sound.h"
#include "game/search/CFoundSparkle.h"
#include "game/search/SearchEvents.h"
#include "game/search/SearchScreenServices.h"
#include "game/state/GameSettings.h"

// Takes a findable item from click to collection. A click in play goes through TakeClick, which
// sends the events and, for an item without a script, asks for ItemStateCollect; a scripted item
// asks later, for instance through its own ready broadcast. DoState turns that state into Collect,
// which starts the shared click-and-go-away script and moves the screen to its collected state.
// The enabled_ flag gates hit tests, clicks and pointer events alike.
int CSearchScreenItem::foundSparklePriority = 550;

namespace {

// Made on first use; kept for the process unless forgotten.
std::unique_ptr<ConfigFile> clickAndGoAway;

}  // namespace

ConfigFile* CSearchScreenItem::ClickAndGoAway() {
  // The folder is read only when no script is held, so a changed setting takes effect only after
  // ForgetClickAndGoAway.
  if (!clickAndGoAway) {
    const WString folder = GameSettings::Current().SearchScreenFolder();
    clickAndGoAway =
        std::make_unique<ConfigFile>(u"cfg/animations/" + folder + u"/ClickAndGoAway.cfg");
  }
  return clickAndGoAway.get();
}

void CSearchScreenItem::ForgetClickAndGoAway() { clickAndGoAway.reset(); }

CSearchScreenItem::CSearchScreenItem(SearchScreenServices* screen, Image* image, int x, int y,
                                     int priority, const WString& section, ConfigFile* cfg)
    : CSearchCastMemberBase(screen, image, x, y, priority, section, cfg) {
  Construct(section, cfg, false);
}

CSearchScreenItem::CSearchScreenItem(SearchScreenServices* screen, const WString& key, int x,
                                     int y, int priority, const WString& section, ConfigFile* cfg)
    : CSearchCastMemberBase(screen, key, x, y, priority, section, cfg) {
  Construct(section, cfg, true);
}

CSearchScreenItem::~CSearchScreenItem() = default;

// Shared by both constructors. A null cfg leaves the pet id empty and the clue flag at 1, so such
// an item still counts as a clue.
void CSearchScreenItem::Construct(const WString& section, ConfigFile* cfg, bool fromCache) {
  SetName(Format(u"Search.Item:{id:%s}", section));
  if (cfg) {
    petId_ = cfg->Value(section, u"pet_id", u"").GetText();
    clue_ = cfg->Value(section, u"clue", 1).ToInt();
  }
  if (fromCache) {
    LoadAnimationConfig(section, cfg);
    ContinueAnimation(GetAnimationScript(), nullptr, 0, 1);
  }
  EnableInput(true);
  SetHighestPriorityOnDrag(false);
}

bool CSearchScreenItem::PreventInput() {
  return !IsVisible() || !AllowInput() || CheckInputOverride();
}

bool CSearchScreenItem::OnPixel(int x, int y) {
  return enabled_ && CastMemberImage::OnPixel(x, y);
}

bool CSearchScreenItem::Clicked(Receiver* receiver, int button) {
  // The base handles the click first and its answer is returned on every path, whether or not the
  // click counts for the search.
  const bool result = CastMemberImage::Clicked(receiver, button);
  SearchScreenServices* screen = GetScreen();
  if (!enabled_ || !screen) return result;
  if (screen->GetScreenState() == SearchStatePlay) {
    TakeClick();
  } else {
    screen->KeepClickForPlay(this);
  }
  return result;
}

bool CSearchScreenItem::TakesClick() { return enabled_ && !PreventInput(); }

// Checks neither enabled_ nor the screen's state, so a caller replaying a kept click has to ask
// TakesClick first.
void CSearchScreenItem::TakeClick() {
  SearchScreenServices* screen = GetScreen();
  if (!screen) return;
  screen->ResetPenalizer();
  // Numbered from 1 by items already removed: with two gone, this click is sent as clue 3.
  screen->Broadcast(this, searchevents::kClueClicked, screen->GetRemovedCount() + 1);
  const int clicks = CountClick();
  screen->Broadcast(this, searchevents::kItemClickCount, GetSceneId(), clicks);
  screen->Broadcast(this, searchevents::kItemClicked, GetSceneId());
  // With a script, the script (or an action) says when to collect.
  if (!GetAnimationScript()) ChangeState(ItemStateCollect);
}

bool CSearchScreenItem::MouseMove(int x, int y, bool entering) {
  const bool taken = CastMemberImage::MouseMove(x, y, entering);
  SearchScreenServices* screen = GetScreen();
  if (taken && entering && enabled_ && screen != nullptr &&
      screen->GetScreenState() == SearchStatePlay)
    screen->Broadcast(this, searchevents::kItemPointed, GetSceneId());
  return taken;
}

void CSearchScreenItem::ChangeState(int state, int delayMs) {
  // Only a collection still pending blocks other states; asking for ItemStateCollect again passes
  // through.
  if (state != ItemStateCollect && GetState() == ItemStateCollect && staterequest::Pending(*this))
    return;
  CSearchCastMemberBase::ChangeState(state, delayMs);
}

void CSearchScreenItem::DoState(int state) {
  if (state == ItemStateCollect) {
    Collect();
    return;
  }
  CSearchCastMemberBase::DoState(state);
}

void CSearchScreenItem::OnBroadcast(CastMember* sender, const WString& text,
                                    const BroadcastArgs& args) {
  // Broadcasts from other senders skip these cases, so one item can't enable, disable or collect
  // another.
  if (sender == this) {
    if (text == searchevents::kReadyForCollection) {
      ChangeState(ItemStateCollect);
      return;
    }
    if (text == searchevents::kNotEnable) {
      enabled_ = false;
      return;
    }
    if (text == searchevents::kEnable) {
      enabled_ = true;
      return;
    }
  }
  CSearchCastMemberBase::OnBroadcast(sender, text, args);
}

void CSearchScreenItem::Collect() {
  SearchScreenServices* screen = GetScreen();
  Sound::Play(u"AU_ITEM_FOUND", nullptr, -1, 1);
  SetName(u"Search.Item:" + GetSceneId());
  SetScaleOriginCentered(true);
  UseSmoothing(false);
  EnableInput(false);
  ResetVelocity();  // a move in progress stops where it is
  SetPriority(50);
  ContinueAnimation(ClickAndGoAway(), screen ? screen->GetScreenCueListener() : nullptr, 0, 1);
  if (Cast* host = screen ? screen->GetScreenHostCast() : nullptr) SetCast(host);
  SetPriority(500);

  const int time = Framework::RandInt(1000, 1500);
  const float angle = Framework::RandFloat(0.0f, 360.0f);
  // The cast owns the sparkle, which removes itself when its fade ends.
  if (Cast* cast = GetCast()) {
    // Centred on the item: at x 100 with width 40 it starts at 120. A drawn time of 1200 passes
    // 1300 and 1200.
    new CFoundSparkle(cast, u"found_sparkle", GetX() + GetW() / 2, GetY() + GetH() / 2, angle,
                      time + 100, 0, time, foundSparklePriority);
  }
  if (screen) screen->ChangeScreenState(SearchStateCollected);
  EnableInput(false);
  AllowInput(false);
}
