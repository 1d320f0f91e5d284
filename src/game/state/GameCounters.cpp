// The heads-up counters and their views.
#include "game/state/GameCounters.h"

#include <algorithm>

// Keeps the link between a counter and its views the same on both sides: Attach, Detach and this
// destructor change the list and the view's back pointer together. The displayed value is summed
// from the attached views at each call, never stored.
GameCounter::~GameCounter() {
  for (GameCounterView* view : views_) view->counter_ = nullptr;
  views_.clear();
  value_ = 0;
}

bool GameCounter::Attach(GameCounterView* view) {
  // Refusing a view that has a counter keeps it in one list, once.
  if (view == nullptr || view->counter_ != nullptr) return false;
  view->counter_ = this;
  views_.push_back(view);
  return true;
}

bool GameCounter::Detach(GameCounterView* view) {
  auto it = std::find(views_.begin(), views_.end(), view);
  if (view == nullptr || it == views_.end()) return false;
  view->counter_ = nullptr;
  views_.erase(it);
  return true;
}

void GameCounterView::JoinCounter(GameCounter* counter) {
  if (counter != nullptr) counter->Attach(this);
}

void GameCounterView::LeaveCounter() {
  if (counter_ != nullptr) counter_->Detach(this);
}

int GameCounterView::GetCounterDisplayedValue() const {
  return counter_ != nullptr ? counter_->GetDisplayedValue() : 0;
}

long long GameCounter::GetUnclampedDisplayedValue() const {
  long long shown = value_;
  for (const GameCounterView* view : views_)
    shown += static_cast<long long>(sign_) * view->PendingAmount();
  return shown;
}

int GameCounter::GetDisplayedValue() const {
  // With value 1000, sign -1 and pending 300 and 900 the sum is -200, shown as 0.
  const long long shown = GetUnclampedDisplayedValue();
  return shown <= 0 ? 0 : ToIntRange(shown);
}
