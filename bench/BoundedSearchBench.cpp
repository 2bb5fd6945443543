// The bounded search that SearchBestPlan takes, side by side with the fast
// search it replaced, on the same problems: Count levels spread from 0 to
// the largest level, 99 and 30 of them.
//
//   taskset -c 0-14 build/release/bench/model_bench --benchmark_filter='Bounded|FastReference|ManyImprovements'
//
// Arguments: levels, largest level, threads (0: every core). "improvements"
// counts the reports; "fast_full_s" is the fast search's whole time, in
// proportion to the part it searched in its time limit.

#include "bench/BenchProblems.h"
#include "model/BestPlanSearch.h"
#include "model/PlanEvaluation.h"
#include "model/PlanLimits.h"
#include "model/PlanReport.h"
#include "model/internal/BoundedSearch.h"
#include "model/reference/FastSearch.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <thread>

namespace {

struct TOutcome {
  double Best = 0;
  uint64_t Improvements = 0;
};

TOutcome Bounded(const TStockProblem &P, unsigned Threads) {
  TOutcome Out;
  TSearchControl Control;
  SearchBestPlanBounded(
      P,
      [&](const TOrderPlan &, const TPlanOutcome &O) {
        Out.Best = O.Total;
        ++Out.Improvements;
      },
      &Control, Threads);
  return Out;
}

TStockProblem Problem(const benchmark::State &State) {
  return Spread(static_cast<int>(State.range(0)), static_cast<int32_t>(State.range(1)));
}

void BM_Bounded(benchmark::State &State) {
  const TStockProblem P = Problem(State);
  TOutcome Out;
  for (auto _ : State) {
    Out = Bounded(P, static_cast<unsigned>(State.range(2)));
    benchmark::DoNotOptimize(Out.Best);
  }
  State.counters["improvements"] = static_cast<double>(Out.Improvements);
  State.counters["best"] = Out.Best;
}

// The fast search, stopped after at most TimeLimit seconds; its whole time
// is then stated in proportion to the plans it examined.
void BM_FastReference(benchmark::State &State) {
  const TStockProblem P = Problem(State);
  constexpr double TimeLimit = 5;
  double Seconds = 0, Best = 0;
  uint64_t Examined = 0, Total = 1;
  for (auto _ : State) {
    TSearchControl Control;
    const auto Start = std::chrono::steady_clock::now();
    std::jthread Watcher([&](std::stop_token Stop) {
      while (!Stop.stop_requested() &&
             std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count() < TimeLimit)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      Control.RequestStop();
    });
    SearchBestPlanFast(
        P, [&](const TOrderPlan &, const TPlanOutcome &O) { Best = O.Total; }, &Control,
        static_cast<unsigned>(State.range(2)));
    Seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
    Examined += Control.Examined();
    Total = Control.Total();
    benchmark::DoNotOptimize(Best);
  }
  State.counters["fast_full_s"] = Seconds / static_cast<double>(Examined) * static_cast<double>(Total);
}

// 10^9 plans, 10^12, 2.8 x 10^14 (the fast search's largest tables).
void SideBySide(benchmark::internal::Benchmark *B) {
  for (const int64_t Levels : {99, 30})
    for (const int64_t Top : {1000, 10000, 65535})
      for (const int64_t Threads : {1, 2, 0})
        B->Args({Levels, Top, Threads});
}
BENCHMARK(BM_Bounded)->Apply(SideBySide)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FastReference)->Apply(SideBySide)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// Problems whose best rises by millions of improvements, most of them
// outside slice 0 (seeds 205 and 8) or nearly all in it (seed 28): 60 levels
// up to 20,000 with random prices, shares and frequencies. Arguments: the
// seed of RandomSpread, threads (0: every core).
void BM_ManyImprovements(benchmark::State &State) {
  const TStockProblem P = RandomSpread(60, 20000, static_cast<uint32_t>(State.range(0)));
  TOutcome Out;
  for (auto _ : State) {
    Out = Bounded(P, static_cast<unsigned>(State.range(1)));
    benchmark::DoNotOptimize(Out.Best);
  }
  State.counters["improvements"] = static_cast<double>(Out.Improvements);
  State.counters["best"] = Out.Best;
}
BENCHMARK(BM_ManyImprovements)->ArgsProduct({{205, 8, 28}, {1, 2, 0}})->Unit(benchmark::kMillisecond)->UseRealTime();

// Between the fast search's tables and the bounded search's limit, and at
// that limit; "peak_MB" is the peak resident size of a child process that
// runs the search alone.
void BM_BoundedLarge(benchmark::State &State) {
  const TStockProblem P = Problem(State);
  const unsigned Threads = static_cast<unsigned>(State.range(2));
  // First, before this process holds the search's memory itself.
  const pid_t Child = fork();
  if (Child == 0) {
    Bounded(P, Threads);
    _exit(0);
  }
  int Status = 0;
  rusage Usage{};
  wait4(Child, &Status, 0, &Usage);
  TOutcome Out;
  for (auto _ : State) {
    Out = Bounded(P, Threads);
    benchmark::DoNotOptimize(Out.Best);
  }
  State.counters["improvements"] = static_cast<double>(Out.Improvements);
  State.counters["peak_MB"] = static_cast<double>(Usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_BoundedLarge)
    ->Args({99, 65535, 0})
    ->Args({30, 65535, 0})
    ->Args({30, 150000, 0})
    ->Args({99, BoundedSearchMaxLevel, 0})
    ->Args({30, BoundedSearchMaxLevel, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

} // namespace

// The search within plan limits beside the search without them, on the
// problems of BM_Bounded, in one run: Kind 0 is SearchBestPlan without
// limits, 1 the same through the limits' entry with the default limits,
// 2 with a budget that binds (Budget = 70 % of the unlimited best plan's
// cost), 3 with that budget, a least fill rate of 90 % for title 0 and a
// largest hand-back share of 5 % for title 2. Arguments: levels, largest
// level, threads (0: every core), kind. "cost_share" is the limited best
// plan's cost over the budget.
//
//   taskset -c 0-14 build/release/bench/model_bench --benchmark_filter='BM_Limits'
void BM_Limits(benchmark::State &State) {
  const TStockProblem P = Problem(State);
  const unsigned Threads = static_cast<unsigned>(State.range(2));
  const int64_t Kind = State.range(3);
  TPlanLimits Limits;
  if (Kind >= 2) {
    TOrderPlan Best{};
    TSearchControl Control;
    SearchBestPlan(
        P, [&](const TOrderPlan &Plan, const TPlanOutcome &) { Best = Plan; }, Control);
    const TPlanReport R = ReportPlan(P, Best);
    Limits.Budget = 0.7 * (R.Title[0].Cost + R.Title[1].Cost + R.Title[2].Cost);
    if (Kind == 3) {
      Limits.MinFillRate[0] = 0.9;
      Limits.MaxHandBackShare[2] = 0.05;
    }
  }
  TOutcome Out;
  TOrderPlan Found{};
  for (auto _ : State) {
    Out = {};
    TSearchControl Control;
    Control.SetThreadCount(Threads);
    const auto On = [&](const TOrderPlan &Plan, const TPlanOutcome &O) {
      Out.Best = O.Total;
      ++Out.Improvements;
      Found = Plan;
    };
    if (Kind == 0)
      SearchBestPlan(P, On, Control);
    else
      SearchBestPlan(P, Limits, On, Control);
    benchmark::DoNotOptimize(Out.Best);
  }
  State.counters["improvements"] = static_cast<double>(Out.Improvements);
  State.counters["best"] = EvaluatePlan(P, Found).Total;
  if (Kind >= 2) {
    const TPlanReport R = ReportPlan(P, Found);
    State.counters["cost_share"] = (R.Title[0].Cost + R.Title[1].Cost + R.Title[2].Cost) / Limits.Budget;
  }
}
void LimitsSideBySide(benchmark::internal::Benchmark *B) {
  for (const int64_t Top : {1000, 10000, 65535})
    for (const int64_t Threads : {1, 0})
      for (const int64_t Kind : {0, 1, 2, 3})
        B->Args({99, Top, Threads, Kind});
}
BENCHMARK(BM_Limits)->Apply(LimitsSideBySide)->Unit(benchmark::kMillisecond)->UseRealTime();
