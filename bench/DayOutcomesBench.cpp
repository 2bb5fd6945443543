// One day's outcomes of a plan beside the straightforward enumeration that
// evaluates every combination with EvaluatePlan, in one run: the example's
// prices with 99 (or 30) levels spread from 0 to 1,000, the best plan, and
// the ten best plans one after the other.
//
//   taskset -c 0-14 build/release/bench/day_outcomes_bench
//   taskset -c 2 build/release/bench/day_outcomes_bench --benchmark_filter='/1$'
//
// Arguments: levels, threads (0: every usable core). "totals" counts the
// distinct totals, "combinations" the days combined.

#include "bench/BenchProblems.h"
#include "model/DayOutcomes.h"
#include "model/TopPlans.h"
#include "model/reference/DayOutcomesReference.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

TOrderPlan Best(const TStockProblem &P) {
  const std::vector<TRankedPlan> Top = SearchTopPlans(P, 1);
  return Top.front().Plan;
}

void Count(benchmark::State &State, const TDayOutcomes &D, int Levels) {
  State.counters["totals"] = static_cast<double>(D.Total.size());
  State.counters["combinations"] = static_cast<double>(Levels) * Levels * Levels;
  State.counters["mean"] = D.Mean;
}

void BM_DayOutcomes(benchmark::State &State) {
  const int Levels = static_cast<int>(State.range(0));
  const TStockProblem P = Spread(Levels, 1000);
  const TOrderPlan Plan = Best(P);
  TSearchControl Control;
  Control.SetThreadCount(static_cast<unsigned>(State.range(1)));
  TDayOutcomes D;
  for (auto _ : State) {
    Control.Reset();
    D = DayOutcomes(P, Plan, &Control);
    benchmark::DoNotOptimize(D.Mean);
  }
  Count(State, D, Levels);
}

void BM_DayOutcomesStraightforward(benchmark::State &State) {
  const int Levels = static_cast<int>(State.range(0));
  const TStockProblem P = Spread(Levels, 1000);
  const TOrderPlan Plan = Best(P);
  TDayOutcomes D;
  for (auto _ : State) {
    D = DayOutcomesStraightforward(P, Plan);
    benchmark::DoNotOptimize(D.Mean);
  }
  Count(State, D, Levels);
}

// The figures the best plans' tab shows: the ten best plans' outcomes.
void BM_TopTenDayOutcomes(benchmark::State &State) {
  const int Levels = static_cast<int>(State.range(0));
  const TStockProblem P = Spread(Levels, 1000);
  const std::vector<TRankedPlan> Top = SearchTopPlans(P, 10);
  TSearchControl Control;
  Control.SetThreadCount(static_cast<unsigned>(State.range(1)));
  double Loss = 0;
  for (auto _ : State)
    for (const TRankedPlan &R : Top) {
      Control.Reset();
      Loss += DayOutcomes(P, R.Plan, &Control).LossChance;
    }
  benchmark::DoNotOptimize(Loss);
}

BENCHMARK(BM_DayOutcomes)->Args({99, 0})->Args({99, 1})->Args({30, 0})->Args({30, 1})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DayOutcomesStraightforward)->Args({99, 1})->Args({30, 1})->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_TopTenDayOutcomes)->Args({99, 0})->Args({99, 1})->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
