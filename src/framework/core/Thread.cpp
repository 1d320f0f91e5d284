// Thread: the SDL thread wrapper, its flags and its bounded waits.
#include "framework/core/Thread.h"

#include <SDL.h>
#include <SDL_thread.h>

namespace {
// How long the destructor waits before it notes that a thread is slow.
constexpr uint32_t kSlowEndMs = 5000;
}  // namespace

Thread::Thread() : Thread(nullptr) {}

Thread::Thread(MessageHandler* parent) : MessageHandler(parent) {
  SetName(u"Thread");
  lock_ = SDL_CreateMutex();
  done_ = SDL_CreateCond();
}

Thread::~Thread() {
  if (running_) running_ = false;  // the base's empty OnStop
  WaitForEnd();
  if (done_ != nullptr) SDL_DestroyCond(done_);
  if (lock_ != nullptr) SDL_DestroyMutex(lock_);
}

SDL_Thread* Thread::GetThread() const { return thread_; }

uint32_t Thread::GetThreadID() const { return threadId_; }

SDL_Thread* Thread::CreateSdlThread() { return SDL_CreateThread(&Thread::ThreadFunction, this); }

bool Thread::Start() {
  if (running_) return true;
  if (thread_ != nullptr) {
    // The previous run: reap it when its work is over, refuse otherwise.
    if (!finished_) {
      DebugVar2(LogAlways, u"Thread %s: previous run has not ended; not started", GetName());
      return false;
    }
    SDL_WaitThread(thread_, nullptr);
    thread_ = nullptr;
    threadId_ = 0;
  }
  running_ = true;
  killed_ = false;
  returnValue_ = 0;
  OnStart();
  finished_ = false;
  thread_ = CreateSdlThread();
  if (thread_ == nullptr) {
    finished_ = true;
    running_ = false;
    DebugVar2(LogAlways, u"Thread %s: could not create the thread - %S", GetName(), SDL_GetError());
    return false;
  }
  // Some SDL builds know the id only once the thread runs; it sets it then.
  uint32_t id = SDL_GetThreadID(thread_);
  if (id != 0) threadId_ = id;
  return true;
}

int Thread::ThreadFunction(void* object) {
  Thread* self = static_cast<Thread*>(object);
  self->threadId_ = SDL_ThreadID();
  int result = self->OnExecute();
  if (self->IsRunning()) self->Stop();
  if (!self->killed_) self->returnValue_ = result;
  // Tell waiters under the lock, so none misses the signal.
  if (self->lock_ != nullptr) SDL_mutexP(self->lock_);
  self->finished_ = true;
  if (self->done_ != nullptr) SDL_CondBroadcast(self->done_);
  if (self->lock_ != nullptr) SDL_mutexV(self->lock_);
  return result;
}

void Thread::Stop() {
  running_ = false;
  OnStop();
}

void Thread::Pause() {
  paused_ = true;
  OnPause();
}

void Thread::Resume() {
  paused_ = false;
  OnResume();
}

bool Thread::IsPaused() const { return paused_; }

bool Thread::IsRunning() const { return running_; }

void Thread::Kill() {
  if (thread_ != nullptr) {
    killed_ = true;
    returnValue_ = -1;
  }
  Stop();
}

int Thread::GetReturnValue() const { return returnValue_; }

bool Thread::IsFinished() const { return finished_; }

bool Thread::WaitFinished(uint32_t timeoutMs) {
  if (finished_) return true;
  if (lock_ == nullptr || done_ == nullptr) return finished_;
  // Real time: waiting on a thread is not a reading of the game clock.
  uint32_t start = SDL_GetTicks();
  SDL_mutexP(lock_);
  while (!finished_) {
    uint32_t spent = SDL_GetTicks() - start;
    if (spent >= timeoutMs) break;
    SDL_CondWaitTimeout(done_, lock_, timeoutMs - spent);
  }
  SDL_mutexV(lock_);
  return finished_;
}

void Thread::WaitForEnd() {
  if (thread_ == nullptr) return;
  if (!WaitFinished(kSlowEndMs)) {
    DebugVar2(LogAlways, u"Thread %s still running after %d ms; waiting for it to end", GetName(),
              static_cast<int>(kSlowEndMs));
  }
  SDL_WaitThread(thread_, nullptr);
  thread_ = nullptr;
  threadId_ = 0;
}
