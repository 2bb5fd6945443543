#pragma once

// A search's whole output, recorded for the differential tests, and the
// comparison that names the first difference. For GoogleTest suites.

#include "model/StockModel.h"
#include "core/Exceptions.h"
#include "tests/support/ModelTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <vector>

// What a search reported, and whether it ended in an overflow.
struct TRun {
  std::vector<TImprovement> Found;
  bool Overflow = false;
};

// Runs Search, given the handler to report to, and records what it reports.
template <class TSearch> TRun Record(TSearch &&Search) {
  TRun Run;
  try {
    Search([&](const TOrderPlan &Plan, const TPlanOutcome &Outcome) { Run.Found.push_back({Plan, Outcome}); });
  } catch (const EOverflow &) {
    Run.Overflow = true;
  }
  return Run;
}

inline TRun Reference(const TStockProblem &P) {
  return Record([&](const TImprovementEvent &On) { SearchBestPlanStraightforward(P, On); });
}

// Compares two runs, reporting the first difference.
inline testing::AssertionResult SameRun(const TRun &Expected, const TRun &Actual) {
  const size_t n = std::min(Expected.Found.size(), Actual.Found.size());
  for (size_t i = 0; i < n; ++i) {
    const auto &E = Expected.Found[i], &A = Actual.Found[i];
    if (AsArray(E.Plan) != AsArray(A.Plan) || !SameOutcome(E.Outcome, A.Outcome))
      return testing::AssertionFailure() << "improvement " << i << " differs: expected plan " << E.Plan.Stock[0]
                                         << "," << E.Plan.Stock[1] << "," << E.Plan.Stock[2] << " total "
                                         << Shortest(E.Outcome.Total) << ", got " << A.Plan.Stock[0] << ","
                                         << A.Plan.Stock[1] << "," << A.Plan.Stock[2] << " total "
                                         << Shortest(A.Outcome.Total);
  }
  if (Expected.Found.size() != Actual.Found.size())
    return testing::AssertionFailure() << Expected.Found.size() << " improvements expected, got "
                                       << Actual.Found.size();
  if (Expected.Overflow != Actual.Overflow)
    return testing::AssertionFailure() << (Expected.Overflow ? "overflow expected" : "unexpected overflow");
  return testing::AssertionSuccess();
}

// Problems where some plans overflow, made from the built-in example: a
// search that cannot vouch for them declines them.
struct TOverflowCase {
  const char *Name;
  void (*Change)(TStockProblem &);
};
inline void PrintTo(const TOverflowCase &C, std::ostream *Out) { *Out << C.Name; }

inline std::vector<TOverflowCase> OverflowCases() {
  return {
      {"SalePrice", [](TStockProblem &P) { P.SalePrice[2] = 1e308; }},
      {"PurchasePrice", [](TStockProblem &P) { P.PurchasePrice[1] = -1e307; }},
      // Title 0's leftover overflows from stock 36 on.
      {"Frequency", [](TStockProblem &P) { P.Frequency[0][0] = 5e306; }},
      {"Shares", [](TStockProblem &P) { P.SwitchShare[1][0] = P.SwitchShare[1][2] = 1e306; }},
      // Each profit fits a double, their sum does not.
      {"Total",
       [](TStockProblem &P) {
         for (int t = 0; t < TitleCount; ++t) {
           P.SalePrice[t] = 3e306;
           P.PurchasePrice[t] = 0;
           for (double &S : P.SwitchShare[t])
             S = 0;
         }
       }},
  };
}

// Every plan beats the one before in loop order (0, 0, 0 earns nothing):
// each title's stock sells whole, and a copy of title 0 earns more than any
// stocks of titles 1 and 2 together, a copy of title 1 more than any stock
// of title 2. Improvement i is plan i + 1.
inline TStockProblem EveryPlanImproves(int32_t m) {
  TStockProblem P = EmptyProblem({0, m});
  const double Side = static_cast<double>(m) + 1;
  const double Margin[] = {2 * Side * Side, 2 * Side, 1};
  for (int t = 0; t < TitleCount; ++t) {
    P.Frequency[t][1] = 100;
    P.PurchasePrice[t] = 0.5;
    P.SalePrice[t] = 0.5 + Margin[t];
  }
  return P;
}

// The plan at Index in loop order, with every stock from 0 to Side - 1.
inline Plan3 PlanAt(uint64_t Index, uint64_t Side) {
  return {static_cast<int32_t>(Index / (Side * Side)), static_cast<int32_t>(Index / Side % Side),
          static_cast<int32_t>(Index % Side)};
}

// After a search of EveryPlanImproves(m): it reported exactly the plans
// 1 to Examined - 1 (one plan fewer than it examined), and is stopped
// exactly when that is not all.
inline testing::AssertionResult HonestPrefix(const TSearchControl &Control, const std::vector<Plan3> &Seen,
                                             int32_t m) {
  const uint64_t Side = static_cast<uint64_t>(m) + 1;
  if (Control.Examined() != Seen.size() + 1)
    return testing::AssertionFailure() << "examined " << Control.Examined() << " plans, reported " << Seen.size();
  if (Control.Stopped() != (Control.Examined() < Control.Total()))
    return testing::AssertionFailure() << "Stopped() is " << Control.Stopped() << " with " << Control.Examined()
                                       << " of " << Control.Total() << " plans examined";
  for (size_t i = 0; i < Seen.size(); ++i)
    if (Seen[i] != PlanAt(i + 1, Side))
      return testing::AssertionFailure() << "improvement " << i << " is not plan " << i + 1;
  return testing::AssertionSuccess();
}
