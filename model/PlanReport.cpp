#include "model/PlanReport.h"

#include "model/PlanEvaluation.h"
#include "model/internal/PlanSteps.h"
#include "core/Float.h"

#include <algorithm>
#include <cmath>

namespace {

using LD = long double;
using PlanSteps::FirstOther;
using PlanSteps::SecondOther;

using PlanSteps::Copies;

} // namespace

TPlanReport ReportPlan(const TStockProblem &Problem, const TOrderPlan &Plan) {
  const TPlanOutcome Outcome = EvaluatePlan(Problem, Plan);
  TPlanReport Report{};
  for (int t = 0; t < TitleCount; ++t) {
    TTitleReport &R = Report.Title[t];
    const double WeightedDemand = PlanSteps::WeightedDemand(Problem, t);
    const PlanSteps::TOwnDemand Own = PlanSteps::OwnDemand(Problem, t, Plan.Stock[t]);
    R.Demand = Copies(WeightedDemand);
    R.Sold = Copies(Outcome.Sold[t]);
    R.Unmet = Copies(Own.Shortage);
    R.SwitchingAway = Copies(Outcome.Shortage[t]);
    R.Extra = Copies(Outcome.Extra[t]);
    R.HandedBack = Copies(Outcome.Leftover[t]);
    R.FillRate = PlanSteps::FillRate(Outcome.Sold[t], WeightedDemand);
    R.Revenue = StoreDouble((static_cast<LD>(Outcome.Sold[t]) + Outcome.Extra[t]) * Problem.SalePrice[t] * 0.01L);
    R.Cost = PlanSteps::StockCost(Problem, t, Plan.Stock[t]);
    R.HandBackMoney = StoreDouble(static_cast<LD>(Outcome.Leftover[t]) * Problem.ReturnPrice[t] * 0.01L);
    R.Profit = Outcome.Profit[t];
  }
  Report.Total = Outcome.Total;
  return Report;
}

std::vector<TInputWarning> CheckProblem(const TStockProblem &Problem) {
  std::vector<TInputWarning> Out;
  const int Count = UsedLevels(Problem);
  using K = TWarningKind;
  using F = TWarningField;
  for (int t = 0; t < TitleCount; ++t)
    if (static_cast<LD>(Problem.SwitchShare[t][FirstOther[t]]) + Problem.SwitchShare[t][SecondOther[t]] > 1)
      Out.push_back({K::SharesAboveOne, t, -1, F::SwitchShare, FirstOther[t]});
  for (int t = 0; t < TitleCount; ++t)
    if (!(Problem.SalePrice[t] > Problem.PurchasePrice[t]))
      Out.push_back({K::SaleNotAbovePurchase, t, -1, F::SalePrice});
  for (int t = 0; t < TitleCount; ++t)
    if (Problem.ReturnPrice[t] >= Problem.PurchasePrice[t])
      Out.push_back({K::HandBackNotBelowPurchase, t, -1, F::ReturnPrice});
  for (int t = 0; t < TitleCount; ++t)
    if (std::all_of(Problem.Frequency[t], Problem.Frequency[t] + Count, [](double f) { return f == 0; }))
      Out.push_back({K::NoDemand, t, -1, F::Frequency});
  for (int t = 0; t < TitleCount; ++t) {
    if (Problem.PurchasePrice[t] < 0)
      Out.push_back({K::NegativeValue, t, -1, F::PurchasePrice});
    if (Problem.SalePrice[t] < 0)
      Out.push_back({K::NegativeValue, t, -1, F::SalePrice});
    if (Problem.ReturnPrice[t] < 0)
      Out.push_back({K::NegativeValue, t, -1, F::ReturnPrice});
    for (const int u : {FirstOther[t], SecondOther[t]})
      if (Problem.SwitchShare[t][u] < 0)
        Out.push_back({K::NegativeValue, t, -1, F::SwitchShare, u});
  }
  for (int k = 0; k < Count; ++k)
    if (Problem.Level[k] < 0)
      Out.push_back({K::NegativeValue, -1, k, F::Level});
  for (int t = 0; t < TitleCount; ++t)
    for (int k = 0; k < Count; ++k)
      if (Problem.Frequency[t][k] < 0)
        Out.push_back({K::NegativeValue, t, k, F::Frequency});
  for (int k = 1; k < Count; ++k)
    if (Problem.Level[k] <= Problem.Level[k - 1])
      Out.push_back({K::LevelsNotIncreasing, -1, k, F::Level});
  int Largest = -1;
  for (int k = 0; k < Count; ++k)
    if (Largest < 0 || Problem.Level[k] >= Problem.Level[Largest])
      Largest = k;
  if (Largest >= 0 && Problem.Level[Largest] > SlowSearchLevel)
    Out.push_back({K::SlowSearch, -1, Largest, F::Level});
  return Out;
}

bool IsSeriousWarning(const TStockProblem &Problem, const TInputWarning &Warning) {
  switch (Warning.Kind) {
  case TWarningKind::SharesAboveOne: return true;
  case TWarningKind::SaleNotAbovePurchase:
    return Warning.Title >= 0 && Warning.Title < TitleCount &&
           Problem.SalePrice[Warning.Title] < Problem.PurchasePrice[Warning.Title];
  case TWarningKind::NegativeValue:
    return Warning.Field == TWarningField::SwitchShare || Warning.Field == TWarningField::Level ||
           Warning.Field == TWarningField::Frequency;
  case TWarningKind::HandBackNotBelowPurchase:
  case TWarningKind::NoDemand:
  case TWarningKind::LevelsNotIncreasing:
  case TWarningKind::SlowSearch:
  case TWarningKind::LargeTail: break;
  }
  return false;
}

std::vector<TCurvePoint> ProfitCurve(const TStockProblem &Problem, const TOrderPlan &Plan, int Title, int MaxPoints) {
  std::vector<TCurvePoint> Points;
  if (Title < 0 || Title >= TitleCount)
    return Points;
  const int64_t m = MaxLevel(Problem);
  std::vector<int32_t> Stocks;
  if (m < ProfitCurveMaxStocks) {
    Stocks.resize(static_cast<size_t>(m + 1));
    for (int64_t q = 0; q <= m; ++q)
      Stocks[static_cast<size_t>(q)] = static_cast<int32_t>(q);
  } else {
    const int64_t Steps = ProfitCurveMaxStocks - 1;
    for (int64_t i = 0; i <= Steps; ++i)
      Stocks.push_back(static_cast<int32_t>(m * i / Steps));
    const int Count = UsedLevels(Problem);
    for (int k = 0; k < Count; ++k)
      for (int64_t d = -1; d <= 1; ++d) {
        const int64_t q = static_cast<int64_t>(Problem.Level[k]) + d;
        if (q >= 0 && q <= m)
          Stocks.push_back(static_cast<int32_t>(q));
      }
    if (Plan.Stock[Title] >= 0 && Plan.Stock[Title] <= m)
      Stocks.push_back(Plan.Stock[Title]);
    std::sort(Stocks.begin(), Stocks.end());
    Stocks.erase(std::unique(Stocks.begin(), Stocks.end()), Stocks.end());
  }
  // Steps 1 and 2 of the other two titles stay the same along the curve.
  TPlanOutcome Fixed{};
  for (int t = 0; t < TitleCount; ++t) {
    if (t == Title)
      continue;
    const PlanSteps::TOwnDemand Own = PlanSteps::OwnDemand(Problem, t, Plan.Stock[t]);
    Fixed.Sold[t] = Own.Sold;
    Fixed.Leftover[t] = Own.Leftover;
    Fixed.Shortage[t] = PlanSteps::SwitchingDemand(Problem, t, Own.Shortage);
  }
  Points.reserve(Stocks.size());
  TOrderPlan Varied = Plan;
  for (const int32_t q : Stocks) {
    Varied.Stock[Title] = q;
    TPlanOutcome Out = Fixed;
    const PlanSteps::TOwnDemand Own = PlanSteps::OwnDemand(Problem, Title, q);
    Out.Sold[Title] = Own.Sold;
    Out.Leftover[Title] = Own.Leftover;
    Out.Shortage[Title] = PlanSteps::SwitchingDemand(Problem, Title, Own.Shortage);
    PlanSteps::FinishPlan(Problem, Varied, Out);
    Points.push_back({q, Out.Total});
  }
  return ThinCurve(Points, MaxPoints);
}

std::vector<TCurvePoint> ThinCurve(const std::vector<TCurvePoint> &Points, int MaxPoints) {
  const size_t Max = static_cast<size_t>(std::max(MaxPoints, 4));
  if (Points.size() <= Max)
    return Points;
  const size_t Interior = Points.size() - 2;
  const size_t Stretches = (Max - 2) / 2;
  std::vector<TCurvePoint> Out;
  Out.reserve(Max);
  Out.push_back(Points.front());
  for (size_t s = 0; s < Stretches; ++s) {
    const size_t Begin = 1 + Interior * s / Stretches, End = 1 + Interior * (s + 1) / Stretches;
    size_t Low = Begin, High = Begin;
    for (size_t i = Begin + 1; i < End; ++i) {
      if (Points[i].Total < Points[Low].Total)
        Low = i;
      if (Points[i].Total > Points[High].Total)
        High = i;
    }
    Out.push_back(Points[std::min(Low, High)]);
    if (Low != High)
      Out.push_back(Points[std::max(Low, High)]);
  }
  Out.push_back(Points.back());
  return Out;
}

TStockProblem WithoutSwitching(const TStockProblem &Problem) {
  TStockProblem Out = Problem;
  for (int t = 0; t < TitleCount; ++t)
    for (int u = 0; u < TitleCount; ++u)
      if (u != t)
        Out.SwitchShare[t][u] = 0;
  return Out;
}
