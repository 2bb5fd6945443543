#include "model/SearchControl.h"

#include <sched.h>

#include <algorithm>
#include <limits>
#include <thread>

unsigned UsableCpus() {
  cpu_set_t Set;
  CPU_ZERO(&Set);
  if (sched_getaffinity(0, sizeof Set, &Set) == 0)
    return static_cast<unsigned>(std::max(1, CPU_COUNT(&Set)));
  return std::max(1u, std::thread::hardware_concurrency());
}

void TSearchControl::Reset() {
  Source = std::stop_source();
  StoppedFlag.store(false, std::memory_order_relaxed);
  ExaminedCount.store(0, std::memory_order_relaxed);
  TotalCount.store(0, std::memory_order_relaxed);
}

uint64_t TSearchControl::PlanCount(int32_t MaxLevel) noexcept {
  const uint64_t Side = static_cast<uint64_t>(std::max<int32_t>(MaxLevel, 0)) + 1; // at most 2^31
  const uint64_t Square = Side * Side;                                             // at most 2^62
  constexpr uint64_t Max = std::numeric_limits<uint64_t>::max();
  return Square > Max / Side ? Max : Square * Side;
}

void TSearchControl::Start(int32_t MaxLevel) noexcept {
  StoppedFlag.store(false, std::memory_order_relaxed);
  ExaminedCount.store(0, std::memory_order_relaxed);
  TotalCount.store(PlanCount(MaxLevel), std::memory_order_relaxed);
}

void TSearchControl::Finish(uint64_t Count) noexcept {
  ExaminedCount.store(Count, std::memory_order_relaxed);
  StoppedFlag.store(Count < Total(), std::memory_order_release);
}
