#pragma once

// The demand estimate of model/DemandHistory.h transcribed from its formula
// as plainly as it reads, for the randomized comparison and the benchmark:
// for each distinct sale v, ascending, count n(v) and d(v) over all days,
// S(v) = S(before v) x (1 - d(v) / n(v)) in extended precision, and give v
// S(before v) - S(v), the largest sale the rest as well. No Qt.

#include "model/DemandHistory.h"
#include "core/Float.h"

#include <iterator>
#include <set>
#include <vector>

inline TDemandEstimate EstimateDemandStraightforward(const std::vector<TSalesDay> &Days) {
  using LD = long double;
  TDemandEstimate Estimate{{}, {}, 0, static_cast<int>(Days.size()), 0};
  std::set<int32_t> Sales;
  for (std::size_t i = 0; i < Days.size(); ++i) {
    if (const TDayFault Fault = CheckSalesDay(Days[i]); Fault != TDayFault::None)
      throw ESalesDayError(static_cast<int>(i), Fault, Days[i]);
    Sales.insert(Days[i].Sold);
    if (Days[i].Sold == Days[i].Delivered)
      ++Estimate.SoldOutDays;
  }
  LD S = 1;
  for (auto It = Sales.begin(); It != Sales.end(); ++It) {
    const int32_t v = *It;
    long long n = 0, d = 0;
    for (const TSalesDay &Day : Days) {
      n += Day.Sold >= v ? 1 : 0;
      d += Day.Sold == v && Day.Sold < Day.Delivered ? 1 : 0;
    }
    const LD Next = S * (1 - static_cast<LD>(d) / static_cast<LD>(n));
    LD P = S - Next;
    if (std::next(It) == Sales.end()) {
      P += Next;
      Estimate.TailMass = StoreDouble(Next);
    }
    if (P > 0) {
      Estimate.Level.push_back(v);
      Estimate.Probability.push_back(StoreDouble(P));
    }
    S = Next;
  }
  return Estimate;
}
