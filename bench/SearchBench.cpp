// The straightforward search and the fast search of model/reference/ side
// by side; the bounded search that SearchBestPlan takes is in
// BoundedSearchBench.cpp, in the same program.
//
//   build/release/bench/model_bench
//
// Arguments of the fast search's benchmarks are thread counts; 0 is every
// core.

#include "bench/BenchProblems.h"
#include "model/StockModel.h"
#include "model/reference/FastSearch.h"
#include "tests/support/ExampleProblem.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <thread>

namespace {

// 99 levels from 0 to 99: 10^6 plans, the largest table the window holds
// with levels below 100.
TStockProblem Levels99() { return Spread(99, 99); }
// 30 levels up to 1000: about 10^9 plans.
TStockProblem Levels1000() { return Spread(30, 1000); }

// The fast search, kept as the reference of the bounded one that
// SearchBestPlan takes (bench/BoundedSearchBench.cpp).
double Search(const TStockProblem &P, unsigned Threads) {
  double Best = 0;
  TSearchControl Control;
  SearchBestPlanFast(
      P, [&](const TOrderPlan &, const TPlanOutcome &O) { Best = O.Total; }, &Control, Threads);
  return Best;
}

void BM_StraightforwardExample(benchmark::State &State) {
  const TStockProblem P = InitialExample();
  for (auto _ : State) {
    double Best = 0;
    SearchBestPlanStraightforward(P, [&](const TOrderPlan &, const TPlanOutcome &O) { Best = O.Total; });
    benchmark::DoNotOptimize(Best);
  }
}
BENCHMARK(BM_StraightforwardExample)->Unit(benchmark::kMillisecond);

void BM_FastExample(benchmark::State &State) {
  const TStockProblem P = InitialExample();
  for (auto _ : State)
    benchmark::DoNotOptimize(Search(P, static_cast<unsigned>(State.range(0))));
}
BENCHMARK(BM_FastExample)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_Straightforward99(benchmark::State &State) {
  const TStockProblem P = Levels99();
  for (auto _ : State) {
    double Best = 0;
    SearchBestPlanStraightforward(P, [&](const TOrderPlan &, const TPlanOutcome &O) { Best = O.Total; });
    benchmark::DoNotOptimize(Best);
  }
}
BENCHMARK(BM_Straightforward99)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Fast99(benchmark::State &State) {
  const TStockProblem P = Levels99();
  for (auto _ : State)
    benchmark::DoNotOptimize(Search(P, static_cast<unsigned>(State.range(0))));
}
BENCHMARK(BM_Fast99)->Arg(1)->Arg(2)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// The straightforward search of 10^9 plans would take many minutes: this
// times its first 2 x 10^7 plans and states the whole search's time as
// "full_s", in proportion.
void BM_Straightforward1000Sampled(benchmark::State &State) {
  const TStockProblem P = Levels1000();
  constexpr uint64_t Sample = 20'000'000;
  double Seconds = 0;
  uint64_t Examined = 0, Total = 1;
  for (auto _ : State) {
    TSearchControl Control;
    const auto Start = std::chrono::steady_clock::now();
    std::jthread Watcher([&](std::stop_token Stop) {
      while (!Stop.stop_requested() && Control.Examined() < Sample)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
      Control.RequestStop();
    });
    double Best = 0;
    SearchBestPlanStraightforward(
        P, [&](const TOrderPlan &, const TPlanOutcome &O) { Best = O.Total; }, &Control);
    Seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
    Examined += Control.Examined();
    Total = Control.Total();
    benchmark::DoNotOptimize(Best);
  }
  State.counters["full_s"] = Seconds / static_cast<double>(Examined) * static_cast<double>(Total);
}
BENCHMARK(BM_Straightforward1000Sampled)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_Fast1000(benchmark::State &State) {
  const TStockProblem P = Levels1000();
  for (auto _ : State)
    benchmark::DoNotOptimize(Search(P, static_cast<unsigned>(State.range(0))));
}
BENCHMARK(BM_Fast1000)->Arg(1)->Arg(2)->Arg(8)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// A search with the largest level Arg, started on another thread with
// every core, stopped once it shows progress: "stop_ms" is the time from
// the stop request to its return, "peak_MB" the process's peak resident
// size afterwards (the whole benchmark program's).
void BM_StoppedSearch(benchmark::State &State) {
  TStockProblem P = Levels1000();
  P.Level[P.LevelCount - 1] = static_cast<int32_t>(State.range(0));
  double StopSeconds = 0;
  for (auto _ : State) {
    TSearchControl Control;
    std::jthread Worker([&] {
      SearchBestPlan(
          P, [](const TOrderPlan &, const TPlanOutcome &) {}, Control);
    });
    while (Control.Examined() == 0)
      std::this_thread::yield();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const auto Start = std::chrono::steady_clock::now();
    Control.RequestStop();
    Worker.join();
    StopSeconds =
        std::max(StopSeconds, std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count());
  }
  rusage Usage{};
  getrusage(RUSAGE_SELF, &Usage);
  State.counters["stop_ms"] = StopSeconds * 1000;
  State.counters["peak_MB"] = static_cast<double>(Usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_StoppedSearch)
    ->Arg(5000)
    ->Arg(65535)
    ->Arg(INT32_MAX)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->UseRealTime();

void BM_EvaluatePlan(benchmark::State &State) {
  const TStockProblem P = InitialExample();
  TOrderPlan Plan{{31, 0, 30}};
  for (auto _ : State)
    benchmark::DoNotOptimize(EvaluatePlan(P, Plan));
}
BENCHMARK(BM_EvaluatePlan);

} // namespace

BENCHMARK_MAIN();
