// The ten best plans against the search for the best one, side by side on
// the same problems and thread counts; and the profit curve of the largest
// levels.
//
//   taskset -c 2-9 build/release/bench/plan_report_bench
//
// Arguments are thread counts; 0 lets each choose (every core for large
// searches, one for small ones).

#include "bench/BenchProblems.h"
#include "model/PlanReport.h"
#include "model/StockModel.h"
#include "tests/support/ExampleProblem.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <utility>

namespace {

TStockProblem Problem(int Which) {
  switch (Which) {
  case 0: return InitialExample();
  case 1: return Spread(99, 99);    // 10^6 plans
  default: return Spread(30, 1000); // about 10^9 plans
  }
}

void BM_BestPlan(benchmark::State &State) {
  const TStockProblem P = Problem(static_cast<int>(State.range(0)));
  for (auto _ : State) {
    TSearchControl Control;
    Control.SetThreadCount(static_cast<unsigned>(State.range(1)));
    double Best = 0;
    SearchBestPlan(
        P, [&](const TOrderPlan &, const TPlanOutcome &O) { Best = O.Total; }, Control);
    benchmark::DoNotOptimize(Best);
  }
}

void BM_TopPlans10(benchmark::State &State) {
  const TStockProblem P = Problem(static_cast<int>(State.range(0)));
  for (auto _ : State) {
    TSearchControl Control;
    Control.SetThreadCount(static_cast<unsigned>(State.range(1)));
    benchmark::DoNotOptimize(SearchTopPlans(P, 10, &Control));
  }
}

// Problem 0 the example, 1 99 levels 0..99, 2 30 levels up to 1000; then
// the thread count. Each pair runs one after the other, so that both see
// the same load of the machine.
const bool Registered = [] {
  for (const int Which : {0, 1, 2})
    for (const int Threads : {1, 0})
      for (const auto &[Name, Function] : {std::pair{"BM_BestPlan", &BM_BestPlan}, {"BM_TopPlans10", &BM_TopPlans10}})
        benchmark::RegisterBenchmark(Name, Function)
            ->ArgNames({"problem", "threads"})
            ->Args({Which, Threads})
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
  return true;
}();

// The search at the largest level CheckProblem still lets pass without a
// SlowSearch warning, 30 levels up to SlowSearchLevel.
void BM_BestPlanAtSlowSearchLevel(benchmark::State &State) {
  const TStockProblem P = Spread(30, SlowSearchLevel);
  for (auto _ : State) {
    TSearchControl Control;
    Control.SetThreadCount(static_cast<unsigned>(State.range(0)));
    double Best = 0;
    SearchBestPlan(
        P, [&](const TOrderPlan &, const TPlanOutcome &O) { Best = O.Total; }, Control);
    benchmark::DoNotOptimize(Best);
  }
}
BENCHMARK(BM_BestPlanAtSlowSearchLevel)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

void BM_ProfitCurveHugeLevel(benchmark::State &State) {
  TStockProblem P = InitialExample();
  P.Level[5] = INT32_MAX;
  for (auto _ : State)
    benchmark::DoNotOptimize(ProfitCurve(P, {{31, 0, 30}}, 0, 2000));
}
BENCHMARK(BM_ProfitCurveHugeLevel)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
