#include "model/PlanEvaluation.h"

#include "model/internal/PlanSteps.h"

TPlanOutcome EvaluatePlan(const TStockProblem &Problem, const TOrderPlan &Plan) {
  TPlanOutcome Out{};
  // Own demand: what each title sells to its own customers, what is left,
  // and what is asked for in vain.
  for (int t = 0; t < TitleCount; ++t) {
    const PlanSteps::TOwnDemand Own = PlanSteps::OwnDemand(Problem, t, Plan.Stock[t]);
    Out.Sold[t] = Own.Sold;
    Out.Leftover[t] = Own.Leftover;
    Out.Shortage[t] = Own.Shortage;
  }
  // Switching demand: the part of the shortage that goes looking for one of
  // the other titles, offered in full to each of them.
  for (int t = 0; t < TitleCount; ++t)
    Out.Shortage[t] = PlanSteps::SwitchingDemand(Problem, t, Out.Shortage[t]);
  // Extra sales to switchers, as far as the leftovers go; then the profits.
  PlanSteps::FinishPlan(Problem, Plan, Out);
  return Out;
}
