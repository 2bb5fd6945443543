#pragma once

// The branch-and-bound path behind SearchBestPlan. Not part of the model's
// interface: the tests and benchmarks use it to make sure that it is taken.

#include "model/StockModel.h"

// The largest MaxLevel the bounded search takes: its tables and bounds
// take about 300 bytes per stock, 75 MB here, and the plans its workers
// keep at most 100 MB more.
inline constexpr int32_t BoundedSearchMaxLevel = (int32_t{1} << 18) - 1;

// Runs the search of SearchBestPlan, reporting exactly the improvements of
// SearchBestPlanStraightforward, and returns true. Returns false, having
// reported nothing (though it may have started Control), for a problem it
// does not take: levels above BoundedSearchMaxLevel, or values so large
// that some plan could overflow, or that are not finite. ThreadCount 0
// chooses the number of threads by itself.
bool SearchBestPlanBounded(const TStockProblem &Problem, const TImprovementEvent &OnImprovement,
                           TSearchControl *Control, unsigned ThreadCount);
