// One SDL thread wrapped in an object: start, stop, pause, resume and a return value.
#ifndef FRAMEWORK_CORE_THREAD_H
#define FRAMEWORK_CORE_THREAD_H

#include <atomic>
#include <cstdint>

#include "framework/core/MessageHandler.h"

struct SDL_Thread;
struct SDL_mutex;
struct SDL_cond;

// A subclass puts its work in OnExecute, which runs on the thread. The flags
// (running, paused) are atomic: the worker and the main thread both read
// them. A thread is never killed: Stop and Kill only ask OnExecute to return.
// The object outlives its thread: the destructor waits for it, so every
// OnExecute must end in bounded time once IsRunning turns false. A subclass
// whose OnExecute uses its own members calls WaitForEnd in its destructor,
// before those members go. Start, Stop, Pause, Resume, Kill and deletion
// belong to the thread that owns the object (normally the main thread).
class Thread : public MessageHandler {
 public:
  Thread();
  explicit Thread(MessageHandler* parent);
  ~Thread() override;

  // A copy would share the SDL thread handle and wait for it twice.
  Thread(const Thread&) = delete;
  Thread& operator=(const Thread&) = delete;

  virtual SDL_Thread* GetThread() const;
  virtual uint32_t GetThreadID() const;
  // When running: nothing, true. Otherwise running, return value 0, OnStart,
  // then the SDL thread. False (and not running) when the thread could not be
  // created, or when the previous run's OnExecute has not returned yet.
  virtual bool Start();
  // Running false, then OnStop. Does not end the thread.
  virtual void Stop();
  virtual void Pause();
  virtual void Resume();
  virtual bool IsPaused() const;
  virtual bool IsRunning() const;
  // Never kills: when a thread was started, its return value becomes -1 (and
  // stays so); then Stop in any case.
  virtual void Kill();
  virtual int GetReturnValue() const;

  // Waits at most timeoutMs (real time) for OnExecute to return; true when it
  // has (or no thread was started). Does not reap the thread.
  bool WaitFinished(uint32_t timeoutMs);
  // True once a started OnExecute has returned, or when none was started.
  bool IsFinished() const;

 protected:
  virtual void OnStart() {}
  virtual void OnStop() {}
  virtual void OnPause() {}
  virtual void OnResume() {}
  virtual int OnExecute() { return 0; }
  // Creates the SDL thread on ThreadFunction; null on failure. Tests replace it.
  virtual SDL_Thread* CreateSdlThread();
  // Waits for the thread to end and reaps it. Logs once a while it takes
  // long, but keeps waiting: freeing the object under a running thread would
  // corrupt memory.
  void WaitForEnd();
  // The running flag itself, for waits that should end when it turns false.
  const std::atomic<bool>& RunningFlag() const { return running_; }

  static int ThreadFunction(void* object);

 private:
  SDL_Thread* thread_ = nullptr;
  std::atomic<uint32_t> threadId_{0};
  std::atomic<bool> paused_{false};
  std::atomic<bool> running_{false};
  std::atomic<bool> killed_{false};
  std::atomic<bool> finished_{true};
  std::atomic<int> returnValue_{0};
  SDL_mutex* lock_ = nullptr;
  SDL_cond* done_ = nullptr;
};

#endif  // FRAMEWORK_CORE_THREAD_H
