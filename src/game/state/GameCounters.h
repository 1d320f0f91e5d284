// The three counters of the heads-up display, the level clock, the donations and the hints: committed values with attached views whose pending amounts count in the displayed value.
#ifndef GAME_STATE_GAMECOUNTERS_H
#define GAME_STATE_GAMECOUNTERS_H

#include <climits>
#include <vector>

class GameCounter;

// A view of a counter: a screen's widget or agent that keeps what has
// changed on its screen and not yet been committed. The counter never owns
// its views; a view must be detached (or its counter gone) before it is
// deleted. Main thread only.
class GameCounterView {
 public:
  virtual ~GameCounterView() = default;
  // The amount the view holds back from the counter (time run, donations
  // won, hints used on its screen).
  virtual int PendingAmount() const = 0;
  // The counter the view is attached to; null when detached.
  GameCounter* GetCounter() const { return counter_; }

 protected:
  // Onto the counter; nothing for null or when attached already.
  void JoinCounter(GameCounter* counter);
  // Off the counter; nothing when detached.
  void LeaveCounter();
  // The counter's displayed value; 0 when detached.
  int GetCounterDisplayedValue() const;

 private:
  friend class GameCounter;
  GameCounter* counter_ = nullptr;
};

// The committed value (the one saved with the game) and the views in the
// order attached (no duplicates, no null). The displayed value is the value
// with every view's pending amount applied (added for donations, taken off
// for the clock and the hints), never below 0. Owned by the game state;
// main thread only.
class GameCounter {
 public:
  // sign: +1 when pending amounts add to the value, -1 when they take off.
  explicit GameCounter(int sign) : sign_(sign) {}
  // Every view still attached is told it has no counter; the value becomes 0.
  virtual ~GameCounter();
  GameCounter(const GameCounter&) = delete;
  GameCounter& operator=(const GameCounter&) = delete;

  // The int nearest to a wide result: sums and differences of counter
  // amounts are worked out in 64 bits and brought back into the int range.
  static int ToIntRange(long long v) {
    return v < INT_MIN ? INT_MIN : v > INT_MAX ? INT_MAX : static_cast<int>(v);
  }

  // value = v, unclamped (the clock may be set to any value).
  void SetValue(int v) { value_ = v; }
  // value = v, or 0 when v is negative.
  void SetValueClamped(int v) { value_ = v < 0 ? 0 : v; }
  // value + n, 0 when that is negative (never wraps round).
  void AddClamped(int n) { SetValueClamped(ToIntRange(static_cast<long long>(value_) + n)); }
  // value - n, unclamped below 0 but kept in the int range.
  void Subtract(int n) { value_ = ToIntRange(static_cast<long long>(value_) - n); }
  int GetValue() const { return value_; }

  // False for null or a view attached already (to this or another counter).
  bool Attach(GameCounterView* view);
  // False when the view is not attached here.
  bool Detach(GameCounterView* view);
  int GetDisplayedValue() const;
  // The value with every pending amount applied, before it is held at 0
  // (negative once the views' amounts pass the value).
  long long GetUnclampedDisplayedValue() const;
  const std::vector<GameCounterView*>& GetViews() const { return views_; }

 private:
  int sign_;
  int value_ = 0;
  std::vector<GameCounterView*> views_;
};

// Donations in dollars: the views' pending donations add to the value.
class CGameDonations : public GameCounter {
 public:
  CGameDonations() : GameCounter(+1) {}
};

// The level clock in milliseconds: the views' elapsed times take off.
class CGameTime : public GameCounter {
 public:
  CGameTime() : GameCounter(-1) {}
};

// The hints left: the views' used hints take off.
class CGameHints : public GameCounter {
 public:
  CGameHints() : GameCounter(-1) {}
};

#endif  // GAME_STATE_GAMECOUNTERS_H
