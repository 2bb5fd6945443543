#pragma once

// A search's whole output, recorded for the differential tests, and the
// comparison that names the first difference. For GoogleTest suites.

#include "model/StockModel.h"
#include "platform/Exceptions.h"
#include "tests/support/ModelTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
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
