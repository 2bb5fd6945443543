#pragma once

// The steps of a plan's evaluation, shared by EvaluatePlan, the report of
// a plan, its profit curves and the searches' tables (PlanTables.h), so
// that all of them store the very same doubles.

#include "model/StockProblem.h"
#include "core/Float.h"

#include <cstdint>

namespace PlanSteps {

// The two other titles of each title, in title order.
inline constexpr int FirstOther[TitleCount] = {1, 0, 0};
inline constexpr int SecondOther[TitleCount] = {2, 2, 1};

// What title t sells to its own customers with Stock copies, what is left,
// and the part of the shortage that goes looking for another title. These
// depend on the title's own stock only.
struct TOwnDemand {
  double Sold = 0, Leftover = 0, Shortage = 0;
};

inline TOwnDemand OwnDemand(const TStockProblem &Problem, int t, int32_t Stock) {
  using LD = long double;
  TOwnDemand Out;
  const int Count = UsedLevels(Problem);
  const int64_t q = Stock;
  const double *Freq = Problem.Frequency[t];
  for (int k = 0; k < Count; ++k) {
    const int64_t d = Problem.Level[k];
    const double f = Freq[k];
    if (d >= q) {
      Out.Sold = StoreDouble(static_cast<LD>(q) * f + Out.Sold);
      Out.Shortage = StoreDouble(static_cast<LD>(d - q) * f + Out.Shortage);
    } else {
      Out.Sold = StoreDouble(static_cast<LD>(d) * f + Out.Sold);
      Out.Leftover = StoreDouble(static_cast<LD>(q - d) * f + Out.Leftover);
    }
  }
  return Out;
}

// The switching demand that leaves a title with the given shortage.
inline double SwitchingDemand(const TStockProblem &Problem, int t, double Shortage) {
  using LD = long double;
  const LD Share1 = static_cast<LD>(Problem.SwitchShare[t][FirstOther[t]]) * 0.5L;
  const LD Share2 = static_cast<LD>(Problem.SwitchShare[t][SecondOther[t]]) * 0.5L;
  const LD Short = Shortage;
  return StoreDouble(Share1 * Short + Share2 * Short);
}

// Extra sales, profits and total, given Sold, Leftover and the switching
// demand (in Shortage) of every title.
inline void FinishPlan(const TStockProblem &Problem, const TOrderPlan &Plan, TPlanOutcome &Out) {
  using LD = long double;
  for (int t = 0; t < TitleCount; ++t) {
    const double A = Out.Shortage[FirstOther[t]];
    const double B = Out.Shortage[SecondOther[t]];
    LD Offered;
    if (A != 0 && B != 0)
      Offered = static_cast<LD>(A) + B;
    else if (B != 0)
      Offered = B;
    else if (A != 0)
      Offered = A;
    else
      continue;
    if (Offered > static_cast<LD>(Out.Leftover[t])) {
      Out.Extra[t] = Out.Leftover[t];
      Out.Leftover[t] = 0;
    } else {
      Out.Extra[t] = StoreDouble(Offered);
      Out.Leftover[t] = StoreDouble(static_cast<LD>(Out.Leftover[t]) - Out.Extra[t]);
    }
  }

  for (int t = 0; t < TitleCount; ++t) {
    const LD Cost = static_cast<LD>(-static_cast<int64_t>(Plan.Stock[t])) * Problem.PurchasePrice[t];
    Out.Profit[t] = StoreDouble(Cost + (static_cast<LD>(Out.Sold[t]) + Out.Extra[t]) * Problem.SalePrice[t] * 0.01L +
                                static_cast<LD>(Out.Leftover[t]) * Problem.ReturnPrice[t] * 0.01L);
  }
  Out.Total = StoreDouble((static_cast<LD>(Out.Profit[0]) + Out.Profit[1]) + Out.Profit[2]);
}

// The figures of a plan's report (PlanReport.h) that the plan limits
// (PlanLimits.h) are checked on, computed here for both.
//
// A percent-weighted quantity in copies: 1234 -> 12.34.
inline double Copies(double Weighted) { return StoreDouble(static_cast<long double>(Weighted) / 100.0L); }

// Title t's expected demand, percent-weighted: the sum of Level x
// Frequency over the levels in use, rounded once.
inline double WeightedDemand(const TStockProblem &Problem, int t) {
  long double Demand = 0;
  const int Count = UsedLevels(Problem);
  for (int k = 0; k < Count; ++k)
    Demand += static_cast<long double>(Problem.Level[k]) * Problem.Frequency[t][k];
  return StoreDouble(Demand);
}

// The share of a title's own customers served: Sold / WeightedDemand, 0
// when there is no demand.
inline double FillRate(double Sold, double Demand) {
  return Demand == 0 ? 0 : StoreDouble(static_cast<long double>(Sold) / Demand);
}

// What Stock copies of title t cost: Stock x PurchasePrice, rounded once.
inline double StockCost(const TStockProblem &Problem, int t, int32_t Stock) {
  return StoreDouble(static_cast<long double>(static_cast<int64_t>(Stock)) * Problem.PurchasePrice[t]);
}

} // namespace PlanSteps
