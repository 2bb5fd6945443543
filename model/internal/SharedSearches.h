#pragma once

// Jobs of chunks that the threads of a group share: the thread that runs a
// job takes its chunks in turn with every idle thread that helps, so that
// the threads left without work of their own speed up the others'. The
// price ranges (PriceRanges.cpp) cut their box searches into such jobs.

#include <atomic>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <vector>

// The jobs running, shared with the threads that have none of their own
// (left, or ever): a job is cut into chunks (for the price ranges, of a box
// search's slices), which its own thread and every idle one take in turn.
class TSharedSearches {
public:
  struct TJob {
    int Count = 0; // chunks, 0 .. Count - 1
    std::function<void(int)> Chunk;
    std::atomic<int> Next{0};
    int Left = 0;  // chunks not finished, guarded by Mutex
    int Users = 0; // helpers that hold it, guarded by Mutex
    std::exception_ptr Failure;
  };

  // Helpers: the threads that may help besides the one that runs a job.
  explicit TSharedSearches(unsigned Helpers) : Helpers(Helpers) {}
  unsigned HelperCount() const { return Helpers; }

  // Runs Job's chunks on this thread and on the idle ones; returns once
  // all are done, rethrowing the first exception a chunk let out.
  void Run(TJob &Job);

  // On a thread with no work of its own left: takes chunks of the jobs
  // running until Close().
  void Help();

  // No job comes any more: the helpers return.
  void Close();

private:
  void Take(TJob &Job);

  const unsigned Helpers;
  std::mutex Mutex;
  std::condition_variable Wake, Done;
  std::vector<TJob *> Open; // guarded by Mutex
  bool Closed = false;      // guarded by Mutex
};
