#include "model/StockProblem.h"

#include "core/Float.h"

void NormaliseFrequencies(TStockProblem &Problem) {
  const int Count = UsedLevels(Problem);
  for (auto &Row : Problem.Frequency) {
    double RowTotal = 0;
    for (int k = 0; k < Count; ++k)
      RowTotal = StoreDouble(static_cast<long double>(RowTotal) + Row[k]);
    if (RowTotal == 0)
      continue;
    // The quotient stays in extended precision; only the products are stored.
    const long double Factor = 100.0L / RowTotal;
    for (int k = 0; k < Count; ++k)
      Row[k] = StoreDouble(Factor * Row[k]);
  }
}

int32_t MaxLevel(const TStockProblem &Problem) {
  int32_t Result = 0;
  const int Count = UsedLevels(Problem);
  for (int k = 0; k < Count; ++k)
    if (Problem.Level[k] >= Result)
      Result = Problem.Level[k];
  return Result;
}
