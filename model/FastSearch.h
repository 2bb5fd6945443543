#pragma once

// The fast path behind SearchBestPlan. Not part of the model's interface:
// the tests use it to make sure that it is taken.

#include "model/StockModel.h"

// The largest MaxLevel the fast search takes; its tables grow with it.
inline constexpr int32_t FastSearchMaxLevel = 65535;

// The CPUs this process may run on (its affinity mask, as set by taskset
// or a container), at least 1: the threads a large search chooses.
unsigned UsableCpus();

// Runs the search of SearchBestPlan, reporting exactly the improvements of
// SearchBestPlanStraightforward, and returns true. Returns false, having
// reported nothing (though it may have started Control), for a problem it
// does not take: levels above FastSearchMaxLevel, or values so large that
// some plan could overflow. ThreadCount 0 chooses the number of threads by
// itself.
bool SearchBestPlanFast(const TStockProblem &Problem, const TImprovementEvent &OnImprovement,
                        TSearchControl *Control, unsigned ThreadCount);
