#include "model/internal/SharedSearches.h"

void TSharedSearches::Run(TJob &Job) {
  {
    std::lock_guard Lock(Mutex);
    Job.Left = Job.Count;
    Open.push_back(&Job);
  }
  Wake.notify_all();
  Take(Job);
  std::unique_lock Lock(Mutex);
  std::erase(Open, &Job);
  Done.wait(Lock, [&] { return Job.Left == 0 && Job.Users == 0; });
  if (Job.Failure)
    std::rethrow_exception(Job.Failure);
}

void TSharedSearches::Help() {
  std::unique_lock Lock(Mutex);
  for (;;) {
    Wake.wait(Lock, [&] { return Closed || !Open.empty(); });
    if (Open.empty())
      return;
    TJob *Job = Open.front();
    ++Job->Users;
    Lock.unlock();
    Take(*Job);
    Lock.lock();
    --Job->Users;
    // Every chunk is taken: the next helper looks at the next job.
    if (Job->Next.load(std::memory_order_relaxed) >= Job->Count)
      std::erase(Open, Job);
    Done.notify_all();
  }
}

void TSharedSearches::Close() {
  {
    std::lock_guard Lock(Mutex);
    Closed = true;
  }
  Wake.notify_all();
}

void TSharedSearches::Take(TJob &Job) {
  for (int i; (i = Job.Next.fetch_add(1, std::memory_order_relaxed)) < Job.Count;) {
    std::exception_ptr Failure;
    try {
      Job.Chunk(i);
    } catch (...) {
      Failure = std::current_exception();
    }
    std::lock_guard Lock(Mutex);
    if (Failure && !Job.Failure)
      Job.Failure = Failure;
    if (--Job.Left == 0)
      Done.notify_all();
  }
}
