/*
 * Tells whether an order plan keeps within limits on money, space, stocks, fill rates and returns,
 * and searches for the best plans that do. The limits are turned into TLimitCuts, which the plan
 * check and the searches share, so both apply the same tests. When those cuts check nothing, the
 * calls go on to the searches without limits. The limits that hold a plan in place are found by
 * running the plan check again on its neighbours, with one limit set at a time.
 */
#include "model/PlanLimits.h"

#include "model/BestPlanSearch.h"
#include "model/PlanEvaluation.h"
#include "model/PlanReport.h"
#include "model/SearchLimits.h"
#include "model/StraightforwardSearch.h"
#include "model/internal/BoundedSearch.h"
#include "model/internal/LimitCuts.h"
#include "model/internal/LimitedRanking.h"
#include "model/internal/PlanSteps.h"

#include <cmath>

namespace {

using LD = long double;

// The bounded search and SearchTopPlansWithin see the limits only through these cuts, so a new
// limit has to be copied here as well.
TLimitCuts CutsOf(const TPlanLimits &Limits) {
  TLimitCuts Cuts;
  Cuts.Budget = Limits.Budget;
  Cuts.Space = Limits.Space;
  for (int t = 0; t < TitleCount; ++t) {
    Cuts.MinStock[t] = Limits.MinStock[t];
    Cuts.MaxStock[t] = Limits.MaxStock[t];
    Cuts.MinFillRate[t] = Limits.MinFillRate[t];
    Cuts.MaxHandBackShare[t] = Limits.MaxHandBackShare[t];
  }
  return Cuts;
}

// SearchBestPlanStraightforward with each plan that beats the best checked
// by MeetsLimits itself, which raises EOverflow where it does.
void SearchWithinStraightforward(const TStockProblem &Problem, const TPlanLimits &Limits,
                                 const TImprovementEvent &OnImprovement, TSearchControl &Control) {
  SearchBestPlanStraightforward(
      Problem, [&](const TOrderPlan &Plan) { return MeetsLimits(Problem, Limits, Plan); }, OnImprovement, &Control);
}

} // namespace

bool MeetsLimits(const TStockProblem &Problem, const TPlanLimits &Limits, const TOrderPlan &Plan) {
  const TPlanReport Report = ReportPlan(Problem, Plan);
  const TLimitCuts Cuts = CutsOf(Limits);
  double Cost[TitleCount];
  for (int t = 0; t < TitleCount; ++t) {
    const TTitleReport &R = Report.Title[t];
    const int32_t Stock = Plan.Stock[t];
    if (Stock < Limits.MinStock[t] || Stock > Limits.MaxStock[t])
      return false;
    // A title with demand: one whose fill rate ReportPlan does not set to 0
    // for want of it.
    if (Cuts.ChecksFillRate(t) && PlanSteps::WeightedDemand(Problem, t) != 0 && !(R.FillRate >= Limits.MinFillRate[t]))
      return false;
    // Multiplied out rather than divided, so a stock of 0 needs no case of its own: it passes only
    // with nothing handed back. With a share of 0.25 and a stock of 10 the bound is 2.5, so 2
    // copies back pass and 3 fail.
    if (Cuts.ChecksHandBack(t) &&
        !(static_cast<LD>(R.HandedBack) <= static_cast<LD>(Limits.MaxHandBackShare[t]) * Stock))
      return false;
    Cost[t] = R.Cost;
  }
  // The first stock is widened so that the whole sum is done in 64 bits; three stocks near
  // INT32_MAX would overflow 32.
  return Cuts.SpaceWithin(int64_t{Plan.Stock[0]} + Plan.Stock[1] + Plan.Stock[2]) &&
         Cuts.CostWithin(Cost[0], Cost[1], Cost[2]);
}

bool HasLimits(const TPlanLimits &Limits) { return !(Limits == TPlanLimits{}); }

void SearchBestPlan(const TStockProblem &Problem, const TPlanLimits &Limits, const TImprovementEvent &OnImprovement,
                    TSearchControl &Control) {
  const TLimitCuts Cuts = CutsOf(Limits);
  if (!Cuts.ChecksAnything()) {
    SearchBestPlan(Problem, OnImprovement, Control);
    return;
  }
  // The fallback starts again from the first plan, so the bounded search must not have reported
  // any improvement when it returns false.
  if (!SearchBestPlanBounded(Problem, OnImprovement, &Control, Control.ThreadCount(), Cuts))
    SearchWithinStraightforward(Problem, Limits, OnImprovement, Control);
}

std::vector<TRankedPlan> SearchTopPlans(const TStockProblem &Problem, const TPlanLimits &Limits, int Count,
                                        TSearchControl *Control) {
  const TLimitCuts Cuts = CutsOf(Limits);
  if (!Cuts.ChecksAnything())
    return SearchTopPlans(Problem, Count, Control);
  return SearchTopPlansWithin(Problem, Count, Control, &Cuts);
}

// Tries plans one copy away and lists the limits that such a step would break, shared ones with
// title -1. A plan outside the limits gives an empty list; past that check every limit holds at
// Plan, so a failure next to it comes from the step.
std::vector<TLimitRef> TightLimits(const TStockProblem &Problem, const TPlanLimits &Limits, const TOrderPlan &Plan) {
  std::vector<TLimitRef> Out;
  if (!MeetsLimits(Problem, Limits, Plan))
    return Out;
  const TLimitCuts Cuts = CutsOf(Limits);
  // The plan with one copy more (Step 1) or fewer (Step -1) of title t;
  // false when there is no such plan.
  const auto Moved = [&](int t, int Step, TOrderPlan &To) {
    // In 64 bits, one copy more than INT32_MAX is seen as no plan instead of overflowing.
    const int64_t q = int64_t{Plan.Stock[t]} + Step;
    if (q < 0 || q > INT32_MAX)
      return false;
    To = Plan;
    To.Stock[t] = static_cast<int32_t>(q);
    return true;
  };
  const auto Breaks = [&](TPlanLimits Only, int t, int Step) {
    TOrderPlan To;
    return Moved(t, Step, To) && !MeetsLimits(Problem, Only, To);
  };
  if (Cuts.ChecksBudget()) {
    TPlanLimits Only;
    Only.Budget = Limits.Budget;
    // The budget is tight only when no title has room for another copy. With 10 left and copies at
    // 12, 15 and 9, the third still fits, so it is not listed.
    bool AllBreak = true;
    for (int t = 0; t < TitleCount; ++t) {
      TOrderPlan To;
      if (Moved(t, 1, To) && MeetsLimits(Problem, Only, To))
        AllBreak = false;
    }
    if (AllBreak)
      Out.push_back({TLimitKind::Budget, -1});
  }
  if (Cuts.ChecksSpace()) {
    TPlanLimits Only;
    Only.Space = Limits.Space;
    // Space counts the copies of all titles together, so one more of title 0 stands for one more
    // of any.
    if (Breaks(Only, 0, 1))
      Out.push_back({TLimitKind::Space, -1});
  }
  const struct {
    TLimitKind Kind;
    int Step;
  } PerTitle[] = {{TLimitKind::MinStock, -1},
                  {TLimitKind::MaxStock, 1},
                  {TLimitKind::MinFillRate, -1},
                  {TLimitKind::MaxHandBackShare, 1}};
  for (const auto &Each : PerTitle)
    for (int t = 0; t < TitleCount; ++t) {
      TPlanLimits Only;
      // In the cases below, continue moves on to the next title, while break only leaves the
      // switch and lets the step be tried.
      switch (Each.Kind) {
      case TLimitKind::MinStock:
        if (Limits.MinStock[t] <= 0)
          continue;
        Only.MinStock[t] = Limits.MinStock[t];
        break;
      case TLimitKind::MaxStock:
        if (Limits.MaxStock[t] == INT32_MAX)
          continue;
        Only.MaxStock[t] = Limits.MaxStock[t];
        break;
      case TLimitKind::MinFillRate:
        if (!Cuts.ChecksFillRate(t))
          continue;
        Only.MinFillRate[t] = Limits.MinFillRate[t];
        break;
      case TLimitKind::MaxHandBackShare:
        if (!Cuts.ChecksHandBack(t))
          continue;
        Only.MaxHandBackShare[t] = Limits.MaxHandBackShare[t];
        break;
      default: continue;
      }
      if (Breaks(Only, t, Each.Step))
        Out.push_back({Each.Kind, t});
    }
  return Out;
}

// Returns the first fault found, the shared limits before those of each title. The negated
// comparisons also catch NaN, which would slip through a plain test for less than 0.
TLimitsCheck CheckLimits(const TPlanLimits &Limits) {
  if (!(Limits.Budget >= 0))
    return {TLimitsFault::NegativeBudget, -1};
  if (Limits.Space < 0)
    return {TLimitsFault::NegativeSpace, -1};
  for (int t = 0; t < TitleCount; ++t) {
    if (Limits.MinStock[t] < 0 || Limits.MaxStock[t] < 0)
      return {TLimitsFault::NegativeStock, t};
    if (Limits.MinStock[t] > Limits.MaxStock[t])
      return {TLimitsFault::MinAboveMax, t};
    if (!(Limits.MinFillRate[t] >= 0 && Limits.MinFillRate[t] <= 1))
      return {TLimitsFault::FillRateOutside, t};
    if (!(Limits.MaxHandBackShare[t] >= 0 && Limits.MaxHandBackShare[t] <= 1))
      return {TLimitsFault::HandBackOutside, t};
  }
  return {};
}
