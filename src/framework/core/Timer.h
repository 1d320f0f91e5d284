// Countdown timers on an animation manager's frame clock, reporting to a listener.
#ifndef FRAMEWORK_CORE_TIMER_H
#define FRAMEWORK_CORE_TIMER_H

#include <cstdint>

#include "framework/core/Debug.h"

class GameTime;
class Timer;

// Receives a timer's reports. Every call is empty here. Main thread.
class TimerListener {
 public:
  virtual ~TimerListener() = default;
  virtual void TimerStarted(int32_t id, int32_t remaining);
  virtual void TimerAdjusted(int32_t id, int32_t remaining);
  virtual void TimerPause(int32_t id, int32_t remaining);
  virtual void TimerUnpause(int32_t id, int32_t remaining);
  virtual void TimerStopped(int32_t id, int32_t remaining);
  virtual void TimerTicked(int32_t id, int32_t remaining, uint32_t ticks);
  virtual void TimerExpired(int32_t id);
};

// What a timer needs of the animation manager that drives it: the frame
// time and the list of attached timers (the manager calls DoIt of each
// attached timer once per frame and detaches those that CanDetach).
class TimerHost {
 public:
  virtual ~TimerHost() = default;
  virtual uint32_t GetCurTime() = 0;
  virtual void AttachTimer(Timer* timer) = 0;
  // Removes the timer from the list (no call back into the timer).
  virtual void DetachTimer(Timer* timer) = 0;
};

// A countdown in ms. Neither the listener nor the host is owned; a timer
// detaches itself from its host when deleted. Main thread only.
class Timer : public Debug {
 public:
  Timer(GameTime* gameTime, int32_t id, TimerHost* host, TimerListener* listener);
  ~Timer() override;
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  // Ignored while started. An interval of 0 is taken as 1 ms.
  virtual void Start(int32_t duration, uint32_t interval);
  virtual void Restart();
  virtual void Add(int32_t ms, bool clamp);
  virtual void Subtract(int32_t ms, bool clamp);
  virtual void Stop(bool quiet);
  virtual void Pause();
  virtual void Unpause();
  virtual int32_t GetID() const { return id_; }
  virtual void DoIt();
  virtual bool CanDetach() const { return mayDetach_; }
  virtual void Detached() { mayDetach_ = false; }
  virtual int32_t GetTimeRemaining() const { return remaining_; }
  virtual uint32_t GetTicksRemaining() const;
  virtual bool Paused() const { return paused_; }
  virtual bool Started() const { return started_; }
  virtual bool Running() const { return started_ && !paused_; }

  // The host forgets a timer it no longer drives (it calls this when it is
  // destroyed first), so the timer's destructor does not reach it.
  void ForgetHost() { host_ = nullptr; }

 private:
  uint32_t FrameTime() const;

  GameTime* gameTime_;
  int32_t id_;
  bool started_ = false;
  bool paused_ = true;
  int32_t remaining_ = 0;
  int32_t duration_ = 60;
  uint32_t interval_ = 1000;
  TimerListener* listener_;
  TimerHost* host_;
  uint32_t startTime_ = 0;
  bool counting_ = false;  // start time taken (a frame time of 0 is a valid start)
  uint32_t lastTick_ = 0;
  bool mayDetach_ = false;
  uint32_t pauseStart_ = 0;
  uint32_t pausedTotal_ = 0;
};

#endif  // FRAMEWORK_CORE_TIMER_H
