// The bounded pool of workers that decode scenery pictures, fed by one first-in first-out queue.
#ifndef GAME_SEARCH_SCENERYLOADPOOL_H
#define GAME_SEARCH_SCENERYLOADPOOL_H

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

// One piece of work for the pool. Run is called on a worker, at most once,
// and never for a job cancelled before a worker took it.
class SceneryLoadJob {
 public:
  virtual ~SceneryLoadJob() = default;
  virtual void Run() = 0;
};

// Workers are made on demand, the first with the first job, up to the
// limit (the processors the process may use, unless set); each takes the
// oldest queued job the moment it is free, and an idle worker sleeps on a
// condition (no polling). Between two pictures a worker looks at nothing
// but the queue: a cancelled job is no longer in it. The shared pool lives
// as long as the process (every load waits for its own picture before it
// goes); a pool of one's own ends its workers when it goes (a picture under
// way is finished first, queued jobs are dropped).
//
// The pool never owns a job: whoever submits one keeps it alive until it is
// cancelled or Wait says it is over. Every operation may be called from any
// thread; jobs are normally submitted and cancelled by the main thread.
class SceneryLoadPool {
 public:
  static SceneryLoadPool& Shared();

  SceneryLoadPool() = default;
  ~SceneryLoadPool();
  SceneryLoadPool(const SceneryLoadPool&) = delete;
  SceneryLoadPool& operator=(const SceneryLoadPool&) = delete;

  // Appends the job to the queue (a job already queued or running is left
  // as it is).
  void Submit(SceneryLoadJob* job);
  // Takes the job out of the queue: true when it was waiting there (it will
  // never run); false when a worker has taken it, or it was not submitted.
  bool Cancel(SceneryLoadJob* job);
  // Waits at most timeoutMs (real time) until the job is neither queued nor
  // running: true then.
  bool Wait(SceneryLoadJob* job, uint32_t timeoutMs);

  // At most this many jobs run at once (at least 1); 0 goes back to the
  // processors the process may use. Benchmarks and tests set it.
  void SetWorkerLimit(int limit);
  int GetWorkerLimit();
  // While held, no worker takes a new job (tests line work up with it).
  void Hold(bool held);
  // Jobs queued and running now.
  int Queued();
  int Running();

 private:
  void Work();
  bool Pending(SceneryLoadJob* job) const;
  int Limit() const;

  std::mutex lock_;
  std::condition_variable wake_;   // a job was queued, the hold ended, or the pool goes
  std::condition_variable ended_;  // a job left the pool
  std::deque<SceneryLoadJob*> queue_;
  std::vector<SceneryLoadJob*> running_;
  std::vector<std::thread> workers_;
  int idle_ = 0;
  int limit_ = 0;
  bool held_ = false;
  bool stop_ = false;
};

#endif  // GAME_SEARCH_SCENERYLOADPOOL_H
