#pragma once

// The ranking of the best plans within the plan limits, as the limits'
// unit (PlanLimits.h) asks it of the ranking's (TopPlans.cpp).

#include "model/SearchControl.h"
#include "model/StockProblem.h"

#include <vector>

class TLimitCuts;
struct TRankedPlan; // TopPlans.h

// SearchTopPlans over the plans that Limits admits (all of them when it
// is null): the Count best of those, ranked and controlled the same way.
std::vector<TRankedPlan> SearchTopPlansWithin(const TStockProblem &Problem, int Count, TSearchControl *Control,
                                              const TLimitCuts *Limits);
