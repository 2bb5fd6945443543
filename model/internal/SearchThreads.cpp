#include "model/internal/SearchThreads.h"

#include <algorithm>

unsigned SearchThreads(unsigned Requested, uint64_t Plans) {
  const unsigned Threads = Requested != 0 ? Requested : Plans < ParallelPlans ? 1 : UsableCpus();
  return std::min(Threads, MaxSearchThreads);
}
