#include "batch/CaseSolution.h"

#include "model/CalculationAnswer.h"

std::optional<TRankedPlan> BestPlanOf(const TStockProblem &Problem, const TPlanLimits &Limits, unsigned Threads,
                                      uint64_t *Examined, uint64_t *Improvements) {
  const TCalculationAnswer Answer = AnswerCalculation(Problem, Limits, Threads);
  if (Examined)
    *Examined = Answer.Examined;
  if (Improvements)
    *Improvements = Answer.Improvements;
  return Answer.Best;
}

std::string LimitName(const TLimitRef &Limit) {
  const std::string Name = LimitKindName(Limit.Kind);
  return Limit.Title < 0 ? Name : Name + "[" + std::to_string(Limit.Title) + "]";
}

TCaseSolution SolveCase(const TStockProblem &Problem, const TPlanLimits &Limits, const TSolveOptions &Options) {
  TCaseSolution S;
  const std::optional<TRankedPlan> Best = BestPlanOf(Problem, Limits, Options.Threads, &S.Examined, &S.Improvements);
  if (!Best) {
    S.NoPlanMeetsLimits = true;
    return S;
  }
  S.Best = *Best;
  for (const TInputWarning &W : CheckProblem(Problem))
    S.Warnings.push_back({W, IsSeriousWarning(Problem, W)});
  if (Options.Top > 0) {
    TSearchControl Control;
    Control.SetThreadCount(Options.Threads);
    S.Top = SearchTopPlans(Problem, Limits, Options.Top, &Control);
  }
  if (Options.Compare)
    S.WithoutSwitching = BestPlanOf(WithoutSwitching(Problem), Limits, Options.Threads);
  if (Options.Breakdown)
    S.Breakdown = ReportPlan(Problem, S.Best.Plan);
  if (HasLimits(Limits)) {
    S.Unlimited = BestPlanOf(Problem, Options.Threads);
    S.Tight = TightLimits(Problem, Limits, S.Best.Plan);
  }
  return S;
}
