#pragma once

// What a caller gives a search and gets from it besides the result: the
// observer that takes each improvement, and the control that sets the
// threads, shows the progress, stops the search and says how it ended.

#include "model/StockProblem.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <stop_token>

// The CPUs this process may run on (its affinity mask, as taskset or a
// container sets it), at least 1: what a search takes when it chooses its
// own thread count (SetThreadCount(0) below), and what a caller that runs
// several searches at once counts on.
unsigned UsableCpus();

// Takes each plan a search reports, with its outcome.
using TImprovementEvent = std::function<void(const TOrderPlan &, const TPlanOutcome &)>;

// Lets another thread watch a running search and stop it. One control
// serves one search at a time; the search resets the counts when it starts.
//
// Every search keeps this contract (N below is Examined()):
//  - RequestStop() may be called from any thread at any moment. The search
//    looks for it often enough to return within a few milliseconds, and at
//    least once in every 256 plans it evaluates, so that it reports at most
//    256 more improvements after the request.
//  - A stop requested before the search starts, and not cleared by Reset(),
//    stops it at once: no plan is examined, nothing is reported, N is 0.
//  - While the search runs, N never decreases, and every improvement among
//    the first N plans in loop order has already been reported.
//  - When the search returns, the improvements reported are exactly those
//    of SearchBestPlanStraightforward among the first N plans in loop
//    order, and nothing later. Stopped() is true exactly when N < Total():
//    a stop that comes after the last plan was examined leaves the search
//    complete, with N == Total() and Stopped() false.
//  - An exception (EOverflow, or one thrown by OnImprovement) ends the
//    search with Stopped() false; the improvements already reported stand.
class TSearchControl {
public:
  // Asks the search to stop, as set out above.
  void RequestStop() noexcept { Source.request_stop(); }
  bool StopRequested() const noexcept { return Source.stop_requested(); }
  // The stop request as a token, for waits that a stop must end and for
  // stop callbacks.
  std::stop_token StopToken() const noexcept { return Source.get_token(); }
  // Clears a stop request and the counts, so that the control can serve
  // another search. Only while no search runs and no other thread may ask
  // for a stop.
  void Reset();

  // Plans examined so far, updated at least every few milliseconds and
  // exactly at the end of the search.
  uint64_t Examined() const noexcept { return ExaminedCount.load(std::memory_order_relaxed); }
  // (m + 1)^3, the plans the whole search examines; UINT64_MAX when that
  // does not fit 64 bits (m above 2642244).
  uint64_t Total() const noexcept { return TotalCount.load(std::memory_order_relaxed); }
  // True once the search has returned after a stop request, before
  // examining every plan.
  bool Stopped() const noexcept { return StoppedFlag.load(std::memory_order_acquire); }

  // How many threads the search may use. 0, the default, lets it choose:
  // one for a small search, else one for each CPU the process may run on
  // (its affinity mask, as taskset or a container sets it), started only
  // once the search has gone on a few milliseconds on the caller's thread
  // alone. Either way the search takes no more than a fixed number of
  // threads. Set it before the search starts.
  void SetThreadCount(unsigned Count) noexcept { Threads = Count; }
  unsigned ThreadCount() const noexcept { return Threads; }

  // The number of plans of a search whose largest level is MaxLevel,
  // saturated at UINT64_MAX.
  static uint64_t PlanCount(int32_t MaxLevel) noexcept;

private:
  // The searches report their progress through it.
  friend class TSearchProgress;

  void Start(int32_t MaxLevel) noexcept;
  void SetExamined(uint64_t Count) noexcept { ExaminedCount.store(Count, std::memory_order_relaxed); }
  // Publishes N, the plans examined, at the end of the search, and marks
  // it stopped when N is below Total().
  void Finish(uint64_t Count) noexcept;

  std::stop_source Source;
  std::atomic<bool> StoppedFlag{false};
  std::atomic<uint64_t> ExaminedCount{0};
  std::atomic<uint64_t> TotalCount{0};
  unsigned Threads = 0;
};
