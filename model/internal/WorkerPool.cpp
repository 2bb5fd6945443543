#include "model/internal/WorkerPool.h"

#include <deque>
#include <thread>
#include <utility>

#include <pthread.h>

namespace {

// The pool's jobs and the threads waiting for them. Never destroyed: its
// threads wait on it until the process ends.
struct TPoolState {
  std::condition_variable Wake;
  std::deque<std::function<void()>> Jobs;
  size_t Idle = 0;
};

// Guards the current state and everything in it.
std::mutex PoolMutex;
TPoolState *State = nullptr;

void Serve(TPoolState *Pool) {
  std::unique_lock Lock(PoolMutex);
  for (;;) {
    ++Pool->Idle;
    Pool->Wake.wait(Lock, [Pool] { return !Pool->Jobs.empty(); });
    --Pool->Idle;
    std::function<void()> Job = std::move(Pool->Jobs.front());
    Pool->Jobs.pop_front();
    Lock.unlock();
    Job(); // never throws: TWorkerGroup's jobs catch everything
    Job = nullptr;
    Lock.lock();
  }
}

// A child of fork() has none of the parent's threads: it leaves their
// state alone and starts a pool of its own when it needs one.
void LockBeforeFork() { PoolMutex.lock(); }
void UnlockInParent() { PoolMutex.unlock(); }
void ForgetInChild() {
  State = nullptr;
  PoolMutex.unlock();
}

void Submit(std::function<void()> Job) {
  static const int Registered = pthread_atfork(LockBeforeFork, UnlockInParent, ForgetInChild);
  (void)Registered;
  std::lock_guard Lock(PoolMutex);
  if (!State)
    State = new TPoolState;
  State->Jobs.push_back(std::move(Job));
  if (State->Jobs.size() <= State->Idle) {
    State->Wake.notify_one();
    return;
  }
  try {
    std::thread(Serve, State).detach();
  } catch (...) {
    State->Jobs.pop_back();
    throw;
  }
}

} // namespace

TWorkerGroup::TWorkerGroup(unsigned Count, std::function<void(unsigned)> Task) : Task(std::move(Task)), Running(Count) {
  for (unsigned i = 0; i < Count; ++i) {
    try {
      Submit([this, i] {
        std::exception_ptr Caught;
        try {
          this->Task(i);
        } catch (...) {
          Caught = std::current_exception();
        }
        Finished(Caught);
      });
    } catch (...) {
      // The tasks already started use this group: they end first.
      {
        std::lock_guard Lock(Mutex);
        Running -= Count - i;
      }
      WaitForAll();
      throw;
    }
  }
}

TWorkerGroup::~TWorkerGroup() { WaitForAll(); }

void TWorkerGroup::WaitForAll() {
  std::unique_lock Lock(Mutex);
  AllDone.wait(Lock, [this] { return Running == 0; });
}

void TWorkerGroup::Wait() {
  WaitForAll();
  std::lock_guard Lock(Mutex);
  if (Failure && !Rethrown) {
    Rethrown = true;
    std::rethrow_exception(Failure);
  }
}

void TWorkerGroup::Finished(std::exception_ptr Caught) {
  // Under the lock to the end: once Running is 0 the group may be gone.
  std::lock_guard Lock(Mutex);
  if (Caught && !Failure)
    Failure = std::move(Caught);
  if (--Running == 0)
    AllDone.notify_all();
}
