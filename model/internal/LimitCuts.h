#pragma once

// The plan limits (Limits.h) as the searches take them: the one check
// of a plan against them, from its outcome, and what they cut from the
// search's tables and boxes before any plan is evaluated.
//
// A title's stock bounds and its least fill rate depend on its own stock
// alone: a stock that breaks them is given an estimate of -infinity in the
// tables (PrepareLimitCuts), so that every box holding only such stocks
// of some title has a bound of -infinity and is skipped like any box that
// cannot beat the best. The budget and the space tie the titles together:
// a box whose cheapest plan costs more than the budget, or whose smallest
// plan takes more room than there is, is skipped (CutsBox), and a row
// (Stock[0], Stock[1]) is searched only over the stocks of title 2 that
// keep within both (RowRange). The hand-back share needs the whole plan:
// it is checked with the rest on each plan that would be taken.

#include "model/Limits.h"
#include "model/StockProblem.h"
#include "model/internal/PlanSteps.h"
#include "model/internal/PlanTables.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

class TLimitCuts {
public:
  // The cuts of Limits; the default ones check nothing.
  explicit TLimitCuts(const TPlanLimits &Limits = {}) : Limits(Limits) {
    CheckBudget = IsLimitSet(Limits, {TLimitKind::Budget, -1});
    CheckSpace = IsLimitSet(Limits, {TLimitKind::Space, -1});
    CheckAnything = CheckBudget || CheckSpace;
    for (int t = 0; t < TitleCount; ++t) {
      CheckFillRate[t] = IsLimitSet(Limits, {TLimitKind::MinFillRate, t});
      CheckHandBack[t] = IsLimitSet(Limits, {TLimitKind::MaxHandBackShare, t});
      // A least stock below 0 lets every stock through: it cuts nothing.
      CheckAnything = CheckAnything || Limits.MinStock[t] > 0 || IsLimitSet(Limits, {TLimitKind::MaxStock, t}) ||
                      CheckFillRate[t] || CheckHandBack[t];
    }
  }

  // Of the problem, set by PrepareLimitCuts: each title's demand
  // (PlanSteps::WeightedDemand), and the stocks Low[t]..High[t] within
  // which every stock of title t that keeps to its own limits lies (Low
  // above High when there is none).
  double Demand[TitleCount] = {0, 0, 0};
  int64_t Low[TitleCount] = {0, 0, 0}, High[TitleCount] = {0, 0, 0};
  // With tables and a budget, each title's cost of each stock of the
  // tables (PlanSteps::StockCost); else empty.
  std::vector<double> Costs[TitleCount];

  // Title t's cost at Stock, from Costs where it holds it.
  double Cost(const TStockProblem &Problem, int t, int64_t Stock) const {
    const std::vector<double> &Of = Costs[t];
    return static_cast<size_t>(Stock) < Of.size() ? Of[static_cast<size_t>(Stock)]
                                                  : PlanSteps::StockCost(Problem, t, static_cast<int32_t>(Stock));
  }

  // Which limits are checked: those that are set (IsLimitSet); one at its
  // default value lets every plan through and is not checked at all.
  bool ChecksBudget() const { return CheckBudget; }
  bool ChecksSpace() const { return CheckSpace; }
  bool ChecksFillRate(int t) const { return CheckFillRate[t]; }
  bool ChecksHandBack(int t) const { return CheckHandBack[t]; }
  // The budget or the space: limits that tie the titles together.
  bool Couples() const { return CheckBudget || CheckSpace; }
  // Whether any limit is checked at all.
  bool ChecksAnything() const { return CheckAnything; }
  int64_t Space() const { return Limits.Space; }
  double Budget() const { return Limits.Budget; }

  // Title t's own limits at Stock, Sold being what it sells to its own
  // customers there.
  bool OwnAdmits(int t, int32_t Stock, double Sold) const {
    if (Stock < Limits.MinStock[t] || Stock > Limits.MaxStock[t])
      return false;
    return !ChecksFillRate(t) || Demand[t] == 0 || PlanSteps::FillRate(Sold, Demand[t]) >= Limits.MinFillRate[t];
  }
  // The three costs, added in title order in extended precision, within
  // the budget.
  bool CostWithin(double Cost0, double Cost1, double Cost2) const {
    return !ChecksBudget() || (static_cast<long double>(Cost0) + Cost1) + Cost2 <= Limits.Budget;
  }
  bool SpaceWithin(int64_t Copies) const { return !ChecksSpace() || Copies <= Limits.Space; }

  // The whole check of a plan with its exact outcome.
  bool Admits(const TStockProblem &Problem, const TOrderPlan &Plan, const TPlanOutcome &Outcome) const {
    for (int t = 0; t < TitleCount; ++t)
      if (!OwnAdmits(t, Plan.Stock[t], Outcome.Sold[t]))
        return false;
    if (!SpaceWithin(int64_t{Plan.Stock[0]} + Plan.Stock[1] + Plan.Stock[2]))
      return false;
    if (ChecksBudget() &&
        !CostWithin(PlanSteps::StockCost(Problem, 0, Plan.Stock[0]), PlanSteps::StockCost(Problem, 1, Plan.Stock[1]),
                    PlanSteps::StockCost(Problem, 2, Plan.Stock[2])))
      return false;
    for (int t = 0; t < TitleCount; ++t)
      if (ChecksHandBack(t) && !(static_cast<long double>(PlanSteps::Copies(Outcome.Leftover[t])) <=
                                 static_cast<long double>(Limits.MaxHandBackShare[t]) * Plan.Stock[t]))
        return false;
    return true;
  }

private:
  TPlanLimits Limits;
  bool CheckBudget, CheckSpace, CheckFillRate[TitleCount], CheckHandBack[TitleCount], CheckAnything;
};

// Sets Demand, and Low and High for the stocks of the tables (0 to
// Tables.Side - 1), and gives every stock that breaks its title's own
// limits an estimate (Base) of -infinity. Call it once the tables are
// finished (FinishPlanTables) and before their trees are built.
inline void PrepareLimitCuts(const TStockProblem &Problem, TPlanTables &Tables, TLimitCuts &Cuts) {
  for (int t = 0; t < TitleCount; ++t) {
    Cuts.Demand[t] = PlanSteps::WeightedDemand(Problem, t);
    Cuts.Low[t] = Tables.Side;
    Cuts.High[t] = -1;
    for (int64_t q = 0; q < Tables.Side; ++q) {
      const size_t i = static_cast<size_t>(q);
      if (Cuts.OwnAdmits(t, static_cast<int32_t>(q), Tables.Sold[t][i])) {
        Cuts.Low[t] = std::min(Cuts.Low[t], q);
        Cuts.High[t] = q;
      } else {
        Tables.Base[t][i] = -HUGE_VAL;
      }
    }
    Cuts.Costs[t].clear();
    if (Cuts.ChecksBudget()) {
      Cuts.Costs[t].resize(static_cast<size_t>(Tables.Side));
      for (int64_t q = 0; q < Tables.Side; ++q)
        Cuts.Costs[t][static_cast<size_t>(q)] = PlanSteps::StockCost(Problem, t, static_cast<int32_t>(q));
    }
  }
}

// Sets Demand alone, for a search without tables: Low and High then span
// every stock up to the largest level m.
inline void PrepareLimitCuts(const TStockProblem &Problem, int64_t m, TLimitCuts &Cuts) {
  for (int t = 0; t < TitleCount; ++t) {
    Cuts.Demand[t] = PlanSteps::WeightedDemand(Problem, t);
    Cuts.Low[t] = 0;
    Cuts.High[t] = m;
  }
}

// Whether the budget or the space leaves no plan of the box with the
// stocks First[t]..Last[t] (inclusive) meeting them, or a title has no
// stock there within its own limits. The cheapest plan of a box costs at
// least the sum of each title's cheapest stock there: a cost grows or
// falls with the stock, and the roundings of the costs and of their sum
// are monotone.
inline bool CutsBox(const TStockProblem &Problem, const TLimitCuts &Cuts, const int64_t (&First)[TitleCount],
                    const int64_t (&Last)[TitleCount]) {
  int64_t Low[TitleCount], High[TitleCount];
  for (int t = 0; t < TitleCount; ++t) {
    Low[t] = std::max(First[t], Cuts.Low[t]);
    High[t] = std::min(Last[t], Cuts.High[t]);
    if (Low[t] > High[t])
      return true;
  }
  if (!Cuts.SpaceWithin(Low[0] + Low[1] + Low[2]))
    return true;
  if (!Cuts.ChecksBudget())
    return false;
  double Least[TitleCount];
  for (int t = 0; t < TitleCount; ++t)
    Least[t] = std::min(Cuts.Cost(Problem, t, Low[t]), Cuts.Cost(Problem, t, High[t]));
  return !Cuts.CostWithin(Least[0], Least[1], Least[2]);
}

// The stocks of title 2, First..Last (inclusive), that keep the plans
// (a, b, c) within the space and the budget and c within Low[2]..High[2],
// of those From..To; First above Last when there are none. The checks are
// monotone in c, so the edges are found on the very checks of Admits:
// galloping from the end that may break the budget, then by bisection,
// so that an edge near that end (as where the search goes) costs a few
// checks.
inline void RowRange(const TStockProblem &Problem, const TLimitCuts &Cuts, int64_t a, int64_t b, int64_t From,
                     int64_t To, int64_t &First, int64_t &Last) {
  First = std::max(From, Cuts.Low[2]);
  Last = std::min(To, Cuts.High[2]);
  if (Cuts.ChecksSpace())
    Last = std::min(Last, std::max<int64_t>(Cuts.Space(), -1) - a - b);
  if (First > Last || !Cuts.ChecksBudget())
    return;
  const double Cost0 = Cuts.Cost(Problem, 0, a), Cost1 = Cuts.Cost(Problem, 1, b);
  const auto Within = [&](int64_t c) { return Cuts.CostWithin(Cost0, Cost1, Cuts.Cost(Problem, 2, c)); };
  const bool AtFirst = Within(First), AtLast = Within(Last);
  if (AtFirst && AtLast)
    return;
  if (!AtFirst && !AtLast) {
    Last = First - 1;
    return;
  }
  // One edge: the cost rises with c (AtFirst) or falls with it. Lo and Hi
  // bracket it, Within(Lo) == AtFirst and Within(Hi) == AtLast.
  int64_t Lo = First, Hi = Last;
  for (int64_t Step = 1; Hi - Lo > Step; Step *= 2) {
    const int64_t Probe = AtFirst ? Hi - Step : Lo + Step;
    const bool In = Within(Probe);
    (In == AtFirst ? Lo : Hi) = Probe;
    if (In == AtFirst ? AtFirst : !AtFirst)
      break;
  }
  while (Hi - Lo > 1) {
    const int64_t Mid = Lo + (Hi - Lo) / 2;
    if (Within(Mid) == AtFirst)
      Lo = Mid;
    else
      Hi = Mid;
  }
  if (AtFirst)
    Last = Lo;
  else
    First = Hi;
}
