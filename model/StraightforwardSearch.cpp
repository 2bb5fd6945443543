#include "model/StraightforwardSearch.h"

#include "model/internal/EveryPlan.h"

void SearchBestPlanStraightforward(const TStockProblem &Problem, const TImprovementEvent &OnImprovement,
                                   TSearchControl *Control) {
  SearchBestPlanStraightforward(Problem, nullptr, OnImprovement, Control);
}

void SearchBestPlanStraightforward(const TStockProblem &Problem, const std::function<bool(const TOrderPlan &)> &Admits,
                                   const TImprovementEvent &OnImprovement, TSearchControl *Control) {
  double Best = 0;
  VisitEveryPlan(Problem, WholeCube(MaxLevel(Problem)), Control,
                 [&](const TOrderPlan &Plan, const TPlanOutcome &Outcome) {
                   if (Outcome.Total > Best && (!Admits || Admits(Plan))) {
                     OnImprovement(Plan, Outcome);
                     Best = Outcome.Total;
                   }
                 });
}
