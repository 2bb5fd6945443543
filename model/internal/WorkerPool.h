#pragma once

// Threads kept for the searches. Starting a thread costs as much as a
// whole small search (docs/performance.md has the figure), so the threads a search
// has used wait for the next one instead of ending. The pool grows to the
// most tasks that ever run at once (several searches may run side by side)
// and lives as long as the process; a child made by fork() starts with an
// empty pool.

#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>

// A group of tasks started together on the pool's threads:
//
//   TWorkerGroup Group(4, [&](unsigned i) { Fill(i); });  // Fill(0) .. Fill(3), at once
//   Merge();                                               // meanwhile, on this thread
//   Group.Wait();                                          // all four have returned
//
// Each task runs on a thread of its own, so tasks may wait for each other.
// Wait() rethrows the first exception a task let out; the destructor waits
// too, and drops it.
class TWorkerGroup {
public:
  TWorkerGroup(unsigned Count, std::function<void(unsigned)> Task);
  ~TWorkerGroup();
  TWorkerGroup(const TWorkerGroup &) = delete;
  TWorkerGroup &operator=(const TWorkerGroup &) = delete;

  void Wait();

private:
  void WaitForAll();
  void Finished(std::exception_ptr Failure);

  const std::function<void(unsigned)> Task;
  std::mutex Mutex;
  std::condition_variable AllDone;
  unsigned Running;           // guarded by Mutex
  std::exception_ptr Failure; // the first; guarded by Mutex
  bool Rethrown = false;
};
