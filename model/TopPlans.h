#pragma once

// The best few plans of a problem, ranked.

#include "model/SearchControl.h"
#include "model/StockProblem.h"

#include <vector>

struct TRankedPlan {
  TOrderPlan Plan;
  TPlanOutcome Outcome;
};

// The Count plans with the greatest totals over the plan cube of
// SearchBestPlan (all of them when there are fewer), best first; of equal
// totals the plan earlier in loop order comes first. Totals of 0 or less
// count too. Outcomes are EvaluatePlan's, bit for bit; an EOverflow
// propagates (any plan of the cube that overflows raises it, as in the
// search). Count 0 or less gives none. A total that is not a number (the
// data held one) ranks after every number.
//
// The control works as for SearchBestPlan: progress, stop, thread count
// (0 lets it choose, as for SearchBestPlan). A stop requested before the
// start examines nothing and returns none. A stopped search returns the
// best (up to Count) of the plans examined, ranked the same way:
// Examined() plans of the cube (the first ones in loop order, unless
// several threads ran), and the few hundred plans around a local best that
// the ranking starts from. Up to BoundedSearchMaxLevel (SearchLimits.h) it
// skips plans as SearchBestPlan does, with the Count-th best total so far
// as its threshold; above, it evaluates every plan. Its memory beyond the
// bounded search's tables and trees grows with Count and the threads: a
// plan and its outcome per place and thread.
std::vector<TRankedPlan> SearchTopPlans(const TStockProblem &Problem, int Count, TSearchControl *Control = nullptr);
