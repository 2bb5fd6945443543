/*
 * Runs the bounded search first, which declines only before it reports a plan, so the
 * straightforward search can start over without repeating an improvement.
 */
#include "model/BestPlanSearch.h"

#include "model/StraightforwardSearch.h"
#include "model/internal/BoundedSearch.h"

// The bounded search, or, for what it declines, the straightforward one.
void SearchBestPlan(const TStockProblem &Problem, const TImprovementEvent &OnImprovement) {
  if (!SearchBestPlanBounded(Problem, OnImprovement, nullptr, 0))
    SearchBestPlanStraightforward(Problem, OnImprovement, nullptr);
}

void SearchBestPlan(const TStockProblem &Problem, const TImprovementEvent &OnImprovement, TSearchControl &Control) {
  // A stopped bounded search returns true as well, so a stop starts no fallback.
  if (!SearchBestPlanBounded(Problem, OnImprovement, &Control, Control.ThreadCount()))
    SearchBestPlanStraightforward(Problem, OnImprovement, &Control);
}
