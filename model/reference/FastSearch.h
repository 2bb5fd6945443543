#pragma once

// The fast search: the bounded search's predecessor, kept as a second
// search to test and time the bounded one against (FastSearch.cpp says
// how it differs). No product target links it: it is in target
// stockmodelreference, which only the tests and the benchmarks link.

#include "model/SearchControl.h"
#include "model/StockProblem.h"

#include <cstdint>

// The largest MaxLevel the fast search takes; its tables grow with it.
inline constexpr int32_t FastSearchMaxLevel = 65535;

// Runs the search of SearchBestPlan, reporting exactly the improvements of
// SearchBestPlanStraightforward, and returns true. Returns false, having
// reported nothing (though it may have started Control), for a problem it
// does not take: levels above FastSearchMaxLevel, or values so large that
// some plan could overflow, or that are not finite. ThreadCount 0 chooses
// the number of threads as the bounded search does.
bool SearchBestPlanFast(const TStockProblem &Problem, const TImprovementEvent &OnImprovement, TSearchControl *Control,
                        unsigned ThreadCount);
