#pragma once

// The problems the benchmarks search.

#include "model/StockModel.h"
#include "tests/support/ExampleProblem.h"

#include <cstdint>

// The example's prices with Count levels spread from 0 to Top, and
// frequencies from a fixed pseudo-random sequence.
inline TStockProblem Spread(int Count, int32_t Top) {
  TStockProblem P = InitialExample();
  P.LevelCount = Count;
  uint32_t State = 12345;
  for (int k = 0; k < Count; ++k) {
    P.Level[k] = static_cast<int32_t>(static_cast<int64_t>(Top) * k / (Count - 1));
    for (int t = 0; t < TitleCount; ++t) {
      State = State * 1103515245u + 12345u;
      P.Frequency[t][k] = 1 + (State >> 16) % 50;
    }
  }
  NormaliseFrequencies(P);
  return P;
}
