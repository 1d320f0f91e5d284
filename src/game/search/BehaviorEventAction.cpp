// One binding of a text event to a script state of a scene object.
#include "game/search/BehaviorEventAction.h"

#include "framework/core/ConfigFile.h"
#include "framework/core/StringUtils.h"
#include "game/search/CSearchCastMemberBase.h"
#include "game/search/SearchEvents.h"

// Turns a configuration text into a stored state request and later issues it through ChangeState.
// The parsing constructor does the checking and settles kind_, so Run only has to branch on it; a
// rejected text leaves kNoAction, for which Run does nothing. A state name stays text until Run,
// because its number comes from the target it is run on.
BehaviorEventAction::BehaviorEventAction() : Debug(u"BehaviorEventAction") {}

BehaviorEventAction::BehaviorEventAction(const WString& key, const WString& section,
                                         ConfigFile* cfg)
    : Debug(u"BehaviorEventAction") {
  const WString text = cfg ? cfg->Value(section, key, u"").GetText() : WString();
  if (text.empty()) return;
  StringUtils::Tokenize(text, tokens_, searchevents::kSeparator);
  if (tokens_.size() < 2 || tokens_[0] != u"state") return;
  const WString& state = tokens_[1];
  // The first character alone decides: "12" is a number, while "-3" is taken as a name because of
  // its sign.
  if (state[0] >= u'0' && state[0] <= u'9') {
    kind_ = kStateNumber;
    state_ = searchevents::WideToInt(state);
  } else {
    kind_ = kStateName;
  }
  const int delay = tokens_.size() >= 3 ? searchevents::WideToInt(tokens_[2]) : 0;
  delay_ = delay > 0 ? delay : 1;
}

WString BehaviorEventAction::GetStateName() const {
  return kind_ == kStateName ? tokens_[1] : WString();
}

void BehaviorEventAction::Run(CSearchCastMemberBase* target) const {
  if (!target) return;
  if (kind_ == kStateNumber) {
    target->ChangeState(state_, delay_);
  } else if (kind_ == kStateName) {
    target->ChangeState(target->StateByName(tokens_[1]), delay_);
  }
}
