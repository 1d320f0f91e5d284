// The hints agent: hints used on a search screen, counted at once in the hints left and committed when the search ends.
#include "game/screens/CGameHintsAgent.h"

CGameHintsAgent::CGameHintsAgent(CSearchScreen* screen, CGameHints* counter) : screen_(screen) {
  JoinCounter(counter);
}

CGameHintsAgent::~CGameHintsAgent() { LeaveCounter(); }

void CGameHintsAgent::UseHint() {
  used_ = GameCounter::ToIntRange(static_cast<long long>(used_) + 1);
}

int CGameHintsAgent::GetHintsLeft() const { return GetCounterDisplayedValue(); }

void CGameHintsAgent::CommitUsedHints() {
  if (GameCounter* counter = GetCounter())
    counter->SetValueClamped(
        GameCounter::ToIntRange(static_cast<long long>(counter->GetValue()) - used_));
  used_ = 0;
}
