#include "batch/CaseSolution.h"

#include "model/PlanEvaluation.h"

std::optional<TRankedPlan> BestPlanOf(const TStockProblem &Problem, const TPlanLimits &Limits, unsigned Threads,
                                      uint64_t *Examined, uint64_t *Improvements) {
  std::optional<TRankedPlan> Best;
  uint64_t Count = 0;
  TSearchControl Control;
  Control.SetThreadCount(Threads);
  SearchBestPlan(
      Problem, Limits,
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
    return Best;
  const TOrderPlan Nothing{};
  if (!HasLimits(Limits) || MeetsLimits(Problem, Limits, Nothing))
    return TRankedPlan{Nothing, EvaluatePlan(Problem, Nothing)};
  // No plan within the limits makes a profit, and no copies at all breaks
  // them: the best plan that meets them, if any does.
  TSearchControl Ranking;
  Ranking.SetThreadCount(Threads);
  const std::vector<TRankedPlan> First = SearchTopPlans(Problem, Limits, 1, &Ranking);
  if (First.empty())
    return std::nullopt;
  return First.front();
}

std::string LimitName(const TLimitRef &Limit) {
  const char *Name = "";
  switch (Limit.Kind) {
  case TLimitKind::Budget: Name = "Budget"; break;
  case TLimitKind::Space: Name = "Space"; break;
  case TLimitKind::MinStock: Name = "MinStock"; break;
  case TLimitKind::MaxStock: Name = "MaxStock"; break;
  case TLimitKind::MinFillRate: Name = "MinFillRate"; break;
  case TLimitKind::MaxHandBackShare: Name = "MaxHandBackShare"; break;
  }
  return Limit.Title < 0 ? std::string(Name) : std::string(Name) + "[" + std::to_string(Limit.Title) + "]";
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
