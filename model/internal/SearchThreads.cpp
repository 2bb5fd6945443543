#include "model/internal/SearchThreads.h"

#include <sched.h>

#include <algorithm>
#include <thread>

unsigned UsableCpus() {
  cpu_set_t Set;
  CPU_ZERO(&Set);
  if (sched_getaffinity(0, sizeof Set, &Set) == 0)
    return static_cast<unsigned>(std::max(1, CPU_COUNT(&Set)));
  return std::max(1u, std::thread::hardware_concurrency());
}

unsigned SearchThreads(unsigned Requested, uint64_t Plans) {
  const unsigned Threads = Requested != 0 ? Requested : Plans < ParallelPlans ? 1 : UsableCpus();
  return std::min(Threads, MaxSearchThreads);
}
