// The scenery decoding pool: its queue, its workers and the waits on a job.
#include "game/search/SceneryLoadPool.h"

#include <algorithm>
#include <chrono>

#include "platform/System.h"

namespace {
// No more workers than this, whatever the machine says.
constexpr int kMostWorkers = 16;
}  // namespace

SceneryLoadPool& SceneryLoadPool::Shared() {
  // Never destroyed: a load deleted late in the program's exit still finds
  // its pool; idle workers simply end with the process.
  static SceneryLoadPool* pool = new SceneryLoadPool;
  return *pool;
}

SceneryLoadPool::~SceneryLoadPool() {
  {
    std::lock_guard<std::mutex> hold(lock_);
    stop_ = true;
    queue_.clear();
  }
  wake_.notify_all();
  for (std::thread& worker : workers_) worker.join();
}

int SceneryLoadPool::Limit() const {
  if (limit_ > 0) return limit_;
  return std::clamp(platform::UsableCores(), 1, kMostWorkers);
}

void SceneryLoadPool::Submit(SceneryLoadJob* job) {
  if (job == nullptr) return;
  {
    std::lock_guard<std::mutex> hold(lock_);
    if (stop_ || Pending(job)) return;
    queue_.push_back(job);
    // A worker more while the queue outgrows the idle ones.
    const int wanted = std::min(Limit(), static_cast<int>(running_.size() + queue_.size()));
    if (idle_ < static_cast<int>(queue_.size()) && static_cast<int>(workers_.size()) < wanted) {
      workers_.emplace_back(&SceneryLoadPool::Work, this);
    }
  }
  wake_.notify_one();
}

bool SceneryLoadPool::Cancel(SceneryLoadJob* job) {
  std::lock_guard<std::mutex> hold(lock_);
  auto it = std::find(queue_.begin(), queue_.end(), job);
  if (it == queue_.end()) return false;
  queue_.erase(it);
  ended_.notify_all();
  return true;
}

bool SceneryLoadPool::Wait(SceneryLoadJob* job, uint32_t timeoutMs) {
  std::unique_lock<std::mutex> hold(lock_);
  return ended_.wait_for(hold, std::chrono::milliseconds(timeoutMs),
                         [&] { return !Pending(job); });
}

bool SceneryLoadPool::Pending(SceneryLoadJob* job) const {
  return std::find(queue_.begin(), queue_.end(), job) != queue_.end() ||
         std::find(running_.begin(), running_.end(), job) != running_.end();
}

void SceneryLoadPool::SetWorkerLimit(int limit) {
  {
    std::lock_guard<std::mutex> hold(lock_);
    limit_ = std::clamp(limit, 0, kMostWorkers);
    // A higher limit than the workers there are: more for what is queued.
    const int wanted = std::min(Limit(), static_cast<int>(running_.size() + queue_.size()));
    while (!stop_ && static_cast<int>(workers_.size()) < wanted)
      workers_.emplace_back(&SceneryLoadPool::Work, this);
  }
  wake_.notify_all();
}

int SceneryLoadPool::GetWorkerLimit() {
  std::lock_guard<std::mutex> hold(lock_);
  return Limit();
}

void SceneryLoadPool::Hold(bool held) {
  {
    std::lock_guard<std::mutex> hold(lock_);
    held_ = held;
  }
  wake_.notify_all();
}

int SceneryLoadPool::Queued() {
  std::lock_guard<std::mutex> hold(lock_);
  return static_cast<int>(queue_.size());
}

int SceneryLoadPool::Running() {
  std::lock_guard<std::mutex> hold(lock_);
  return static_cast<int>(running_.size());
}

void SceneryLoadPool::Work() {
  std::unique_lock<std::mutex> hold(lock_);
  for (;;) {
    ++idle_;
    wake_.wait(hold, [&] {
      return stop_ ||
             (!held_ && !queue_.empty() && static_cast<int>(running_.size()) < Limit());
    });
    --idle_;
    if (stop_) return;
    SceneryLoadJob* job = queue_.front();
    queue_.pop_front();
    running_.push_back(job);
    hold.unlock();
    job->Run();
    hold.lock();
    running_.erase(std::find(running_.begin(), running_.end(), job));
    ended_.notify_all();
    // A place under the limit came free: the next job may go.
    if (!queue_.empty()) wake_.notify_one();
  }
}
