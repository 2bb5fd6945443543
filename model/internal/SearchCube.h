#pragma once

// The set-up of the cube of a bounded search (BoundedSearch.h sets out the
// method): the tables sized, filled and finished, the limits' cuts
// prepared on them, and the trees of ranges built over them. The search
// for the best plan (BoundedSearch.cpp) and the ranking of the best plans
// (TopPlans.cpp) ask it.

#include "model/SearchControl.h"
#include "model/StockProblem.h"
#include "model/internal/LimitCuts.h"
#include "model/internal/PlanBounds.h"
#include "model/internal/PlanTables.h"

// The tables and the cuts a cube refers to: it stays where it is while
// its cube is in use.
class TSearchCube {
public:
  explicit TSearchCube(const TStockProblem &Problem) : Problem(Problem) {}
  TSearchCube(const TSearchCube &) = delete;
  TSearchCube &operator=(const TSearchCube &) = delete;

  // Sizes and fills the tables for the problem's largest level (at most
  // BoundedSearchMaxLevel) on up to Threads threads and finishes them, then
  // prepares the cuts of Limits on them when it is given (PrepareLimitCuts).
  // Declined when the tables decline the problem (a stock overflows, or
  // FinishPlanTables finds that the bounds do not hold), Stopped when the
  // control asks for a stop while they are filled.
  TTablesBuild SetUp(const TSearchControl *Control, unsigned Threads, const TLimitCuts *Limits);

  const TPlanTables &Tables() const { return Filled; }

  // The cube over the tables with their trees, once SetUp is Ready.
  PlanBounds::TPlanCube Cube() const;

private:
  void PriceBudget(PlanBounds::TPlanCube &Cube) const;
  template <class TEach> void ForEachTitle(TEach &&Each) const;
  // Tables of at least this many stocks are priced on several threads.
  static constexpr int64_t ParallelTitles = 8192;

  const TStockProblem &Problem;
  TPlanTables Filled;
  TLimitCuts Cuts;
  bool Limited = false;
  unsigned PoolThreads = 1; // the threads SetUp was given
};
