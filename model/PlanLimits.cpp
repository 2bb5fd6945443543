#include "model/PlanLimits.h"

#include "model/BestPlanSearch.h"
#include "model/PlanEvaluation.h"
#include "model/PlanReport.h"
#include "model/SearchLimits.h"
#include "model/StraightforwardSearch.h"
#include "model/internal/BoundedSearch.h"
#include "model/internal/EveryPlan.h"
#include "model/internal/LimitCuts.h"
#include "model/internal/LimitedRanking.h"
#include "model/internal/PlanSteps.h"
#include "model/internal/SearchProgress.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

using LD = long double;

// SearchBestPlanStraightforward with each plan that beats the best checked
// by MeetsLimits itself, which raises EOverflow where it does.
void SearchWithinStraightforward(const TStockProblem &Problem, const TPlanLimits &Limits,
                                 const TImprovementEvent &OnImprovement, TSearchControl &Control) {
  SearchBestPlanStraightforward(
      Problem, [&](const TOrderPlan &Plan) { return MeetsLimits(Problem, Limits, Plan); }, OnImprovement, &Control);
}

// The plans the searches within limits try (PlanLimits.h): with a least
// stock above the largest level m, the cube reaches to Reach, the largest
// least stock, and each title keeps to its own stocks by its stock limits.
struct TWidened {
  // Each title's stocks searched, in the cube of the stocks 0 to Reach,
  // SearchedMaxLevel.
  TPlanBox Box{};
  TPlanLimits Limits; // with MaxStock down to Box.Last
  // The problem with a level Reach of frequency 0 in every title, which
  // changes no plan's evaluation (each of its terms is +0) and makes the
  // searches' cube reach there; none when all the levels are taken by
  // demand.
  std::optional<TStockProblem> Problem;
};

// Whether the search within Limits reaches beyond the largest level, and
// how.
std::optional<TWidened> WidenedSearch(const TStockProblem &Problem, const TPlanLimits &Limits) {
  const int64_t m = MaxLevel(Problem);
  TWidened W;
  TPlanBox &Box = W.Box;
  Box.Reach = m;
  W.Limits = Limits;
  for (int t = 0; t < TitleCount; ++t) {
    const int64_t Least = Limits.MinStock[t];
    Box.First[t] = Least > m ? Least : 0;
    Box.Last[t] = std::max(m, Least);
    Box.Reach = std::max(Box.Reach, Box.Last[t]);
  }
  if (Box.Reach == m)
    return std::nullopt;
  for (int t = 0; t < TitleCount; ++t)
    W.Limits.MaxStock[t] = static_cast<int32_t>(std::min<int64_t>(Limits.MaxStock[t], Box.Last[t]));
  const int Used = UsedLevels(Problem);
  int Free = Used < MaxLevelCount ? Used : -1;
  for (int k = 0; k < Used && Free < 0; ++k)
    if (Problem.Frequency[0][k] == 0 && Problem.Frequency[1][k] == 0 && Problem.Frequency[2][k] == 0)
      Free = k;
  if (Free >= 0) {
    TStockProblem P = Problem;
    P.Level[Free] = static_cast<int32_t>(Box.Reach);
    for (int t = 0; t < TitleCount; ++t)
      P.Frequency[t][Free] = 0;
    P.LevelCount = std::max(Used, Free + 1);
    W.Problem = P;
  }
  return W;
}

// SearchBestPlanStraightforward over the widened search's plans.
void SearchWidenedStraightforward(const TStockProblem &Problem, const TWidened &W,
                                  const TImprovementEvent &OnImprovement, TSearchControl &Control) {
  double Best = 0;
  VisitEveryPlan(Problem, W.Box, &Control, [&](const TOrderPlan &Plan, const TPlanOutcome &Outcome) {
    if (Outcome.Total > Best && MeetsLimits(Problem, W.Limits, Plan)) {
      OnImprovement(Plan, Outcome);
      Best = Outcome.Total;
    }
  });
}

// Of equal totals the earlier plan in loop order first; a total that is
// not a number after every number (as SearchTopPlans ranks).
bool RanksBefore(const TRankedPlan &A, const TRankedPlan &B) {
  const double X = A.Outcome.Total, Y = B.Outcome.Total;
  if (std::isnan(X) || std::isnan(Y))
    return !std::isnan(X) && std::isnan(Y);
  return X > Y;
}

// The ranking over the widened search's plans, every plan evaluated.
std::vector<TRankedPlan> TopWidenedStraightforward(const TStockProblem &Problem, const TWidened &W, size_t Count,
                                                   TSearchControl *Control) {
  std::vector<TRankedPlan> Top;
  VisitEveryPlan(Problem, W.Box, Control, [&](const TOrderPlan &Plan, const TPlanOutcome &Outcome) {
    const TRankedPlan Ranked{Plan, Outcome};
    if (Top.size() == Count && !RanksBefore(Ranked, Top.back()))
      return;
    if (!MeetsLimits(Problem, W.Limits, Plan))
      return;
    // After every plan it does not rank before: those are earlier in loop
    // order.
    Top.insert(std::upper_bound(Top.begin(), Top.end(), Ranked, RanksBefore), Ranked);
    if (Top.size() > Count)
      Top.pop_back();
  });
  return Top;
}

} // namespace

int32_t SearchedMaxLevel(const TStockProblem &Problem, const TPlanLimits &Limits) {
  const std::optional<TWidened> W = WidenedSearch(Problem, Limits);
  return W ? static_cast<int32_t>(W->Box.Reach) : MaxLevel(Problem);
}

bool MeetsLimits(const TStockProblem &Problem, const TPlanLimits &Limits, const TOrderPlan &Plan) {
  const TPlanReport Report = ReportPlan(Problem, Plan);
  const TLimitCuts Cuts(Limits);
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
    if (Cuts.ChecksHandBack(t) &&
        !(static_cast<LD>(R.HandedBack) <= static_cast<LD>(Limits.MaxHandBackShare[t]) * Stock))
      return false;
    Cost[t] = R.Cost;
  }
  return Cuts.SpaceWithin(int64_t{Plan.Stock[0]} + Plan.Stock[1] + Plan.Stock[2]) &&
         Cuts.CostWithin(Cost[0], Cost[1], Cost[2]);
}

void SearchBestPlan(const TStockProblem &Problem, const TPlanLimits &Limits, const TImprovementEvent &OnImprovement,
                    TSearchControl &Control) {
  const TLimitCuts Cuts(Limits);
  if (!Cuts.ChecksAnything()) {
    SearchBestPlan(Problem, OnImprovement, Control);
    return;
  }
  const std::optional<TWidened> W = WidenedSearch(Problem, Limits);
  if (!W) {
    if (!SearchBestPlanBounded(Problem, OnImprovement, &Control, Control.ThreadCount(), Cuts))
      SearchWithinStraightforward(Problem, Limits, OnImprovement, Control);
    return;
  }
  // Beyond the largest level: the bounded search on the problem with the
  // level of the reach, or every plan of the widened search evaluated.
  if (!W->Problem || W->Box.Reach > BoundedSearchMaxLevel ||
      !SearchBestPlanBounded(*W->Problem, OnImprovement, &Control, Control.ThreadCount(), TLimitCuts(W->Limits)))
    SearchWidenedStraightforward(Problem, *W, OnImprovement, Control);
}

std::vector<TRankedPlan> SearchTopPlans(const TStockProblem &Problem, const TPlanLimits &Limits, int Count,
                                        TSearchControl *Control) {
  const TLimitCuts Cuts(Limits);
  if (!Cuts.ChecksAnything())
    return SearchTopPlans(Problem, Count, Control);
  const std::optional<TWidened> W = WidenedSearch(Problem, Limits);
  if (!W)
    return SearchTopPlansWithin(Problem, Count, Control, &Cuts);
  if (W->Problem && W->Box.Reach <= BoundedSearchMaxLevel) {
    const TLimitCuts WideCuts(W->Limits);
    return SearchTopPlansWithin(*W->Problem, Count, Control, &WideCuts);
  }
  if (Count <= 0) {
    if (Control) {
      TSearchProgress::Start(*Control, static_cast<int32_t>(W->Box.Reach));
      TSearchProgress::Finish(*Control, TSearchControl::PlanCount(static_cast<int32_t>(W->Box.Reach)));
    }
    return {};
  }
  return TopWidenedStraightforward(Problem, *W, static_cast<size_t>(Count), Control);
}

std::vector<TLimitRef> TightLimits(const TStockProblem &Problem, const TPlanLimits &Limits, const TOrderPlan &Plan) {
  std::vector<TLimitRef> Out;
  if (!MeetsLimits(Problem, Limits, Plan))
    return Out;
  // The plan with one copy more (Step 1) or fewer (Step -1) of title t;
  // false when there is no such plan.
  const auto Moved = [&](int t, int Step, TOrderPlan &To) {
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
  if (IsLimitSet(Limits, {TLimitKind::Budget, -1})) {
    TPlanLimits Only;
    Only.Budget = Limits.Budget;
    bool AllBreak = true;
    for (int t = 0; t < TitleCount; ++t) {
      TOrderPlan To;
      if (Moved(t, 1, To) && MeetsLimits(Problem, Only, To))
        AllBreak = false;
    }
    if (AllBreak)
      Out.push_back({TLimitKind::Budget, -1});
  }
  if (IsLimitSet(Limits, {TLimitKind::Space, -1})) {
    TPlanLimits Only;
    Only.Space = Limits.Space;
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
      switch (Each.Kind) {
      case TLimitKind::MinStock:
        if (!IsLimitSet(Limits, {TLimitKind::MinStock, t}) || Limits.MinStock[t] <= 0)
          continue;
        Only.MinStock[t] = Limits.MinStock[t];
        break;
      case TLimitKind::MaxStock:
        if (!IsLimitSet(Limits, {TLimitKind::MaxStock, t}))
          continue;
        Only.MaxStock[t] = Limits.MaxStock[t];
        break;
      case TLimitKind::MinFillRate:
        if (!IsLimitSet(Limits, {TLimitKind::MinFillRate, t}))
          continue;
        Only.MinFillRate[t] = Limits.MinFillRate[t];
        break;
      case TLimitKind::MaxHandBackShare:
        if (!IsLimitSet(Limits, {TLimitKind::MaxHandBackShare, t}))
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
