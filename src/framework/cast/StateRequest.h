// The one rule for state requests that events make (a cue, a timer, a sound's end, a worker's completion, a fade's end): they never replace a request that must win.
#ifndef FRAMEWORK_CAST_STATEREQUEST_H
#define FRAMEWORK_CAST_STATEREQUEST_H

#include <initializer_list>

#include "framework/cast/CastMember.h"
#include "framework/cast/Script.h"

// A request makes its state current at once, and a later request replaces
// a pending one (a delay of 0 or less cancels it). So an event that asks for
// a state can overwrite what was asked in the same frame: the player's move,
// a result, a loss, an exit. An event's request therefore names the state
// it belongs to, and is made only while the machine is still there. These
// helpers work on a Script and on a CastMember alike. Main thread only.
namespace staterequest {

// Whether the machine's last request is still to run (its work has not begun).
inline bool Pending(Script& machine) { return machine.GetDelay() > 0; }
inline bool Pending(CastMember& machine) { return machine.GetStateDelay() > 0; }

// Whether the machine is in `state` with that state's work done. What the
// work of a state started (a fade, an animation, a load, a sound) reports
// back to that state only: once another request was made, it is stale.
template <class Machine>
bool Settled(Machine& machine, int state) {
  return machine.GetState() == state && !Pending(machine);
}

// Whether the current state is one of `states`, its work done or not.
template <class Machine>
bool In(Machine& machine, std::initializer_list<int> states) {
  const int current = machine.GetState();
  for (int s : states) {
    if (s == current) return true;
  }
  return false;
}

// A delay taken from data or configuration: 0 or less would cancel the
// request and stop the machine for good, so it counts as the shortest
// delay, the next frame.
inline int DataDelay(int ms) { return ms < 1 ? 1 : ms; }

// The request of an event that belongs to the state `from`: made only while
// the machine is settled there (see Settled). Returns whether it was made.
template <class Machine>
bool FromSettled(Machine& machine, int from, int state, int delayMs = 1) {
  if (!Settled(machine, from)) return false;
  machine.ChangeState(state, DataDelay(delayMs));
  return true;
}

// The request of an event that must win over a request still pending in
// one of `from` (a loss when the time runs out wins over the pick of the
// same frame): made while the current state is one of them, whether its
// work has run or not. Returns whether it was made.
template <class Machine>
bool FromAny(Machine& machine, std::initializer_list<int> from, int state, int delayMs = 1) {
  if (!In(machine, from)) return false;
  machine.ChangeState(state, DataDelay(delayMs));
  return true;
}

}  // namespace staterequest

#endif  // FRAMEWORK_CAST_STATEREQUEST_H
