#include "model/internal/SearchThreads.h"

#include <algorithm>

unsigned ThreadsFor(unsigned Requested, uint64_t Work, uint64_t Parallel) {
  const unsigned Threads = Requested != 0 ? Requested : Work < Parallel ? 1 : UsableCpus();
  return std::min(Threads, MaxSearchThreads);
}

unsigned SearchThreads(unsigned Requested, uint64_t Plans) { return ThreadsFor(Requested, Plans, ParallelPlans); }
