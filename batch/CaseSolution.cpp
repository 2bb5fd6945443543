#include "batch/CaseSolution.h"

#include "model/PlanEvaluation.h"

TRankedPlan BestPlanOf(const TStockProblem &Problem, unsigned Threads, uint64_t *Examined,
                       uint64_t *Improvements) {
  std::optional<TRankedPlan> Best;
  uint64_t Count = 0;
  TSearchControl Control;
  Control.SetThreadCount(Threads);
  SearchBestPlan(
      Problem,
      [&](const TOrderPlan &Plan, const TPlanOutcome &Outcome) {
        Best = TRankedPlan{Plan, Outcome};
        ++Count;
      },
      Control);
  if (Examined)
    *Examined = Control.Examined();
  if (Improvements)
    *Improvements = Count;
  if (Best)
    return *Best;
  const TOrderPlan Nothing{};
  return {Nothing, EvaluatePlan(Problem, Nothing)};
}

TCaseSolution SolveCase(const TStockProblem &Problem, const TSolveOptions &Options) {
  TCaseSolution S;
  S.Best = BestPlanOf(Problem, Options.Threads, &S.Examined, &S.Improvements);
  for (const TInputWarning &W : CheckProblem(Problem))
    S.Warnings.push_back({W, IsSeriousWarning(Problem, W)});
  if (Options.Top > 0) {
    TSearchControl Control;
    Control.SetThreadCount(Options.Threads);
    S.Top = SearchTopPlans(Problem, Options.Top, &Control);
  }
  if (Options.Compare)
    S.WithoutSwitching = BestPlanOf(WithoutSwitching(Problem), Options.Threads);
  if (Options.Breakdown)
    S.Breakdown = ReportPlan(Problem, S.Best.Plan);
  return S;
}
