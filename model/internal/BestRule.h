#pragma once

// The rule of the bounded search for the best plan (BoundedSearch.h), as
// its box searches (TBoxSearch in PlanBounds.h) take it, on the caller's
// thread and on the workers alike.

#include "model/StockProblem.h"
#include "model/internal/PlanBounds.h"

#include <atomic>
#include <functional>

namespace PlanBounds {

// The rule of the search for the best plan: a plan must beat the best
// total so far and *Floor (when given); Found(Plan, Outcome) takes it, or
// returns false when it can take no more. Earlier, when set, gives exact
// totals of plans before the search's first slice (as they are found
// elsewhere), taken at each slice.
template <class TFound> struct TBeatBest {
  double Best;
  const std::atomic<double> *Floor;
  TFound &Found;
  std::function<double()> Earlier = {};

  TStrictLimit Limit() const { return {Floor ? Max(Best, Floor->load(std::memory_order_relaxed)) : Best}; }
  bool Take(const TOrderPlan &Plan, const TPlanOutcome &Outcome) {
    if (!Found(Plan, Outcome))
      return false;
    Best = Outcome.Total;
    return true;
  }
  void AtSlice() {
    if (Earlier)
      Best = Max(Best, Earlier());
  }
};
// Spelt out for the compilers that deduce no aggregate's arguments (clang
// before 17).
template <class TFound> TBeatBest(double, const std::atomic<double> *, TFound &) -> TBeatBest<TFound>;
template <class TFound, class TEarlier>
TBeatBest(double, const std::atomic<double> *, TFound &, TEarlier) -> TBeatBest<TFound>;

} // namespace PlanBounds
