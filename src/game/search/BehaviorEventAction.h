// One binding of a text event to a script state of a scene object: "state:<number or name>[:<delay ms>]".
#ifndef GAME_SEARCH_BEHAVIOREVENTACTION_H
#define GAME_SEARCH_BEHAVIOREVENTACTION_H

#include <vector>

#include "framework/core/Debug.h"
#include "framework/core/WString.h"

class ConfigFile;
class CSearchCastMemberBase;

// Read from one key of an object's "events" section. The text is cut at
// ":" (runs count as one): "state:12" requests state 12 after 1 ms,
// "state:12:500" after 500 ms, "state:Wave:250" the state the object's
// script defines as Wave in "Defines" after 250 ms; a delay of 0 or less is
// 1 ms. Any other text, an empty one or "state" alone does nothing. A plain
// value, copied into the object's events map. Main thread only.
class BehaviorEventAction : public Debug {
 public:
  enum Kind { kNoAction = 0, kStateNumber = 1, kStateName = 2 };

  BehaviorEventAction();
  // The value of key in section of cfg (default ""); a null cfg gives no action.
  BehaviorEventAction(const WString& key, const WString& section, ConfigFile* cfg);
  BehaviorEventAction(const BehaviorEventAction& other) = default;
  BehaviorEventAction& operator=(const BehaviorEventAction& other) = default;

  // Requests the state on the target (not owned; null does nothing). A name
  // the target's script does not define requests
  // searchevents::kUndefinedState, which no script has.
  void Run(CSearchCastMemberBase* target) const;

  int GetKind() const { return kind_; }
  int GetStateNumber() const { return state_; }
  // The state name of kStateName (the second word).
  WString GetStateName() const;
  int GetDelay() const { return delay_; }
  const std::vector<WString>& GetTokens() const { return tokens_; }

 private:
  std::vector<WString> tokens_;
  int kind_ = kNoAction;
  int state_ = 0;
  int delay_ = 1;
};

#endif  // GAME_SEARCH_BEHAVIOREVENTACTION_H
