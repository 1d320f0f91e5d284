// The base of the objects of a search scene.
#include "game/search/CSearchCastMemberBase.h"

#include <vector>

#include "framework/core/StringUtils.h"
#include "framework/media/Image.h"
#include "game/search/SearchEvents.h"
#include "game/search/SearchScreenServices.h"

namespace {

// Used while the base class is being built, before screen_ is set, hence the argument. A null
// screen gives a null cast.
Cast* ScreenCast(SearchScreenServices* screen) {
  return screen ? screen->GetScreenCast() : nullptr;
}

// An absent key and a null file both come back as an empty text, which the callers treat as "not
// set".
WString Text(ConfigFile* cfg, const WString& section, const WString& key) {
  return cfg ? cfg->Value(section, key, u"").GetText() : WString();
}

}  // namespace

CSearchCastMemberBase::CSearchCastMemberBase(SearchScreenServices* screen, Image* image, int x,
                                             int y, int priority, const WString& section,
                                             ConfigFile* cfg)
    : CastMemberImage(ScreenCast(screen), std::unique_ptr<Image>(image), x, y, priority),
      screen_(screen) {
  ReadCommonKeys(section, cfg);
}

CSearchCastMemberBase::CSearchCastMemberBase(SearchScreenServices* screen, const WString& key,
                                             int x, int y, int priority, const WString& section,
                                             ConfigFile* cfg)
    : CastMemberImage(ScreenCast(screen), key, x, y, priority), screen_(screen) {
  ReadCommonKeys(section, cfg);
}

CSearchCastMemberBase::~CSearchCastMemberBase() = default;

// Both constructors call this last, because it relies on their work: the hit rectangle is measured
// from the picture, and LoadZOrder uses screen_. Within it, id_ must be set before LoadZOrder,
// which registers the priority under that id.
void CSearchCastMemberBase::ReadCommonKeys(const WString& section, ConfigFile* cfg) {
  if (cfg && cfg->Value(section, u"UseHitRectangle", 0).ToInt() != 0) {
    SetHotRect(0, 0, GetW(), GetH());
  }
  id_ = cfg ? cfg->Value(section, u"id", section).GetText() : section;
  LoadZOrder(section, cfg);
  // The value names another section, whose keys are event texts and whose values are actions. If
  // "events" is Door and section Door holds open = "state:12", then the text "open" requests state
  // 12 on this object.
  const WString events = Text(cfg, section, u"events");
  if (events.empty()) return;
  for (const WString& key : cfg->GetKeysInSection(events)) {
    events_[key] = BehaviorEventAction(key, events, cfg);
  }
}

void CSearchCastMemberBase::SetImage(Image* image) {
  // The name is saved and set again so that it is the same after the change of picture, whatever
  // the base call does to it.
  const WString name = GetName();
  CastMemberImage::SetImage(image);
  SetName(name);
}

void CSearchCastMemberBase::TakeImage(std::unique_ptr<Image> image) {
  const WString name = GetName();
  CastMemberImage::TakeImage(std::move(image));
  SetName(name);
}

void CSearchCastMemberBase::EnableInput(bool on) {
  AllowInput(on);
  AllowClicks(on);
}

int CSearchCastMemberBase::StateByName(const WString& name) {
  return ReadInt(u"Defines", name, searchevents::kUndefinedState);
}

// The text must match a key exactly, and one without a binding is ignored. The sender plays no
// part, so a binding answers the same text from any object.
void CSearchCastMemberBase::RunEventAction(CastMember* /*sender*/, const WString& text) {
  auto it = events_.find(text);
  if (it != events_.end()) it->second.Run(this);
}

// Goes straight to the bindings; unlike a broadcast from this object, the text is not tried as a
// self command first.
void CSearchCastMemberBase::RunOwnEvent(const WString& text) { RunEventAction(this, text); }

void CSearchCastMemberBase::LoadAnimationConfig(const WString& section, ConfigFile* cfg) {
  const WString path = Text(cfg, section, u"animation");
  // Without a path the current script stays as it is; with one, the new file replaces it.
  if (!path.empty()) animationScript_ = std::make_unique<ConfigFile>(path);
}

void CSearchCastMemberBase::LoadZOrder(const WString& section, ConfigFile* cfg) {
  if (!screen_) return;
  const WString above = Text(cfg, section, u"above");
  if (!above.empty()) screen_->AddAboveRelation(this, above);
  const WString below = Text(cfg, section, u"below");
  if (!below.empty()) screen_->AddBelowRelation(this, below);
  // The priority is registered even for an object that has neither relation.
  screen_->RegisterPriority(id_, GetPriority());
}

void CSearchCastMemberBase::OnBroadcast(CastMember* sender, const WString& text,
                                        const BroadcastArgs& /*args*/) {
  // Commands work only when an object sends them to itself. One that was carried out is not looked
  // up in events_ as well; a text that was not recognised, or that comes from another sender, is.
  if (sender == this && RunSelfCommand(text)) return;
  RunEventAction(sender, text);
}

bool CSearchCastMemberBase::RunSelfCommand(const WString& text) {
  using namespace searchevents;
  // Tested before the text is cut up, because a single word would be turned away by the size check
  // below.
  if (text == kLooped) {
    // Counted before the broadcast, so listeners get 1 for the first loop.
    ++loopedCount_;
    if (screen_) screen_->Broadcast(this, kObjectLooped, id_, loopedCount_);
    return true;
  }
  std::vector<WString> words;
  StringUtils::Tokenize(text, words, kSeparator);
  // Each of the remaining commands needs at least one argument, so words[1] can be read below
  // without a further check.
  if (words.size() < 2) return false;
  const WString& command = words[0];
  if (command == kPriority) {
    // Pairs of a keyword and an id; a keyword without an id is ignored.
    for (size_t i = 1; i + 1 < words.size(); i += 2) {
      if (!screen_) break;
      if (words[i] == kAbove) {
        screen_->AddAboveRelation(this, words[i + 1]);
      } else if (words[i] == kBelow) {
        screen_->AddBelowRelation(this, words[i + 1]);
      }
    }
    // Applied once, after all pairs are recorded, so that the new order takes the whole command
    // into account. Without a screen the command still counts as handled.
    if (screen_) screen_->ApplyZOrder();
    return true;
  }
  if (command == kMirrorHorizontal) {
    MirrorHorizontal(WideToInt(words[1]) != 0);
    return true;
  }
  if (command == kMirrorVertical) {
    MirrorVertical(WideToInt(words[1]) != 0);
    return true;
  }
  if (command == kShow && screen_) {
    // The first pair whose id names an object of the scene.
    for (size_t i = 1; i + 1 < words.size(); i += 2) {
      // Ids that are not found are skipped, and the pairs after the first match are not read. When
      // none matches, the result is false, and OnBroadcast goes on to look for a binding of the
      // whole text.
      if (CSearchCastMemberBase* target = screen_->FindSceneObject(words[i])) {
        target->Show(WideToInt(words[i + 1]) != 0);
        return true;
      }
    }
  }
  return false;
}
