#pragma once

// The problems the benchmarks search.

#include "model/StockModel.h"
#include "tests/support/ExampleProblem.h"

#include <cstdint>

// A fixed pseudo-random sequence: the same numbers on every machine.
class TBenchRandom {
public:
  explicit TBenchRandom(uint32_t Seed) : State(Seed) {}
  // A whole number from 0 to Count - 1.
  uint32_t Below(uint32_t Count) {
    State = State * 1103515245u + 12345u;
    return (State >> 16) % Count;
  }

private:
  uint32_t State;
};

// The example's prices with Count levels spread from 0 to Top, and
// frequencies from a fixed pseudo-random sequence.
inline TStockProblem Spread(int Count, int32_t Top) {
  TStockProblem P = InitialExample();
  P.LevelCount = Count;
  TBenchRandom Random(12345);
  for (int k = 0; k < Count; ++k) {
    P.Level[k] = static_cast<int32_t>(static_cast<int64_t>(Top) * k / (Count - 1));
    for (int t = 0; t < TitleCount; ++t)
      P.Frequency[t][k] = 1 + Random.Below(50);
  }
  NormaliseFrequencies(P);
  return P;
}

// Count levels spread from 0 to Top, with prices (in tenths), shares (in
// thousandths, up to MostShare of them) and frequencies all drawn from the
// sequence that Seed starts.
inline TStockProblem RandomSpread(int Count, int32_t Top, uint32_t Seed, uint32_t MostShare = 1000) {
  TStockProblem P{};
  P.LevelCount = Count;
  TBenchRandom Random(Seed);
  for (int k = 0; k < Count; ++k) {
    P.Level[k] = static_cast<int32_t>(static_cast<int64_t>(Top) * k / (Count - 1));
    for (int t = 0; t < TitleCount; ++t)
      P.Frequency[t][k] = Random.Below(41);
  }
  for (int t = 0; t < TitleCount; ++t) {
    P.PurchasePrice[t] = (1 + Random.Below(20)) * 0.1;
    P.SalePrice[t] = P.PurchasePrice[t] + (1 + Random.Below(20)) * 0.1;
    P.ReturnPrice[t] = P.PurchasePrice[t] * Random.Below(5) * 0.2;
    for (int u = 0; u < TitleCount; ++u)
      if (u != t)
        P.SwitchShare[t][u] = Random.Below(MostShare + 1) * 0.001;
  }
  NormaliseFrequencies(P);
  return P;
}
