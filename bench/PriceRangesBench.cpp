// The nine price ranges of the best plan beside one search for the best
// plan, pair by pair on the same problem and thread count: the example's
// prices with Count levels spread from 0 to the largest level.
//
//   taskset -c 0-14 build/release/bench/price_ranges_bench --benchmark_repetitions=5
//     --benchmark_report_aggregates_only=true   (one line)
//
// Arguments: levels, largest level, threads (0: every core), the seed of
// drawn prices (0: the example's). "bounded" counts the ends the ranges
// have (of 18).

#include "bench/BenchProblems.h"
#include "bench/NoisyProblems.h"
#include "model/PriceRanges.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>

namespace {

// Levels, largest level, threads; a fourth argument, when given, is the
// seed of RandomSpread (prices, shares and frequencies all drawn).
TStockProblem Problem(const benchmark::State &State) {
  if (State.range(3) != 0)
    return RandomSpread(static_cast<int>(State.range(0)), static_cast<int32_t>(State.range(1)),
                        static_cast<uint32_t>(State.range(3)));
  return Spread(static_cast<int>(State.range(0)), static_cast<int32_t>(State.range(1)));
}

TOrderPlan Best(const TStockProblem &P, unsigned Threads, double *Total = nullptr) {
  TOrderPlan Plan{};
  double Value = 0;
  TSearchControl Control;
  Control.SetThreadCount(Threads);
  SearchBestPlan(
      P,
      [&](const TOrderPlan &Q, const TPlanOutcome &O) {
        Plan = Q;
        Value = O.Total;
      },
      Control);
  if (Total)
    *Total = Value;
  return Plan;
}

void BM_BestPlan(benchmark::State &State) {
  const TStockProblem P = Problem(State);
  const unsigned Threads = static_cast<unsigned>(State.range(2));
  double Total = 0;
  for (auto _ : State) {
    Best(P, Threads, &Total);
    benchmark::DoNotOptimize(Total);
  }
  State.counters["best"] = Total;
}

void BM_PriceRanges(benchmark::State &State) {
  const TStockProblem P = Problem(State);
  const unsigned Threads = static_cast<unsigned>(State.range(2));
  const TOrderPlan Plan = Best(P, Threads);
  std::vector<TPriceRange> Ranges;
  for (auto _ : State) {
    TSearchControl Control;
    Control.SetThreadCount(Threads);
    Ranges = PriceRanges(P, Plan, &Control);
    benchmark::DoNotOptimize(Ranges.data());
  }
  int Bounded = 0;
  for (const TPriceRange &R : Ranges)
    Bounded += (R.Low > 0 ? 1 : 0) + (std::isinf(R.High) ? 0 : 1);
  State.counters["ranges"] = static_cast<double>(Ranges.size());
  State.counters["bounded"] = Bounded;
}

void Pairs(benchmark::internal::Benchmark *B) {
  for (const int64_t Top : {1000, 10000})
    for (const int64_t Levels : {99, 30})
      for (const int64_t Threads : {1, 0})
        B->Args({Levels, Top, Threads, 0});
  // Drawn prices: the ends lie elsewhere than the example's.
  for (const int64_t Top : {1000, 10000})
    for (const int64_t Seed : {3, 8, 205})
      B->Args({60, Top, 0, Seed}), B->Args({60, Top, 1, Seed});
}

// The problems of noisy demand (NoisyProblems.h), a set at a time: per
// problem one search for the best plan, then the nine ranges of its best
// plan, side by side on the same thread count. "most_searches" is the
// largest ratio of the ranges' time to the search's, "median_searches"
// the median; "slowest_s" the longest ranges. Arguments: the set, threads
// (0: every core).
//
//   taskset -c 2 build/release/bench/price_ranges_bench --benchmark_filter='Noisy.*/1$'
void BM_NoisyPriceRanges(benchmark::State &State) {
  using TClock = std::chrono::steady_clock;
  const int Set = static_cast<int>(State.range(0));
  const unsigned Threads = static_cast<unsigned>(State.range(1));
  std::vector<double> Ratios;
  double Slowest = 0;
  for (auto _ : State) {
    for (uint32_t Seed = 1; Seed <= NoisyProblemsPerSet; ++Seed) {
      const TStockProblem P = NoisyProblem(Set, Seed);
      TClock::time_point Start = TClock::now();
      const TOrderPlan Plan = Best(P, Threads);
      const double Search = std::chrono::duration<double>(TClock::now() - Start).count();
      Start = TClock::now();
      TSearchControl Control;
      Control.SetThreadCount(Threads);
      const std::vector<TPriceRange> Ranges = PriceRanges(P, Plan, &Control);
      benchmark::DoNotOptimize(Ranges.data());
      const double Seconds = std::chrono::duration<double>(TClock::now() - Start).count();
      Ratios.push_back(Seconds / Search);
      Slowest = std::max(Slowest, Seconds);
    }
  }
  std::sort(Ratios.begin(), Ratios.end());
  State.counters["most_searches"] = Ratios.back();
  State.counters["median_searches"] = Ratios[Ratios.size() / 2];
  State.counters["slowest_s"] = Slowest;
}

} // namespace

BENCHMARK(BM_NoisyPriceRanges)
    ->ArgsProduct({{0, 1}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK(BM_BestPlan)->Apply(Pairs)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PriceRanges)->Apply(Pairs)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
