// The search on the problems of noisy demand (NoisyProblems.h), a set of
// 30 at a time: each problem searched once through SearchBestPlan, its
// sequence of improvements checked against the digest kept with it, and
// the set's slowest, median and fastest time; beside them, in the same
// run, the fast search of model/reference/ on the set's slowest problem
// (stopped after TimeLimit seconds, its whole time stated in proportion to
// the plans it examined), and the same problems within the default limits
// and stopped early.
//
//   taskset -c 2 build/release/bench/model_bench --benchmark_filter='Noisy.*/./1/'
//   taskset -c 0-14 build/release/bench/model_bench --benchmark_filter='Noisy.*/./0/'
//
// Arguments: the set (0: 60 levels up to 20,000, 1: 30 up to 65,535),
// threads (0: every core, chosen by the search).

#include "bench/NoisyProblems.h"
#include "model/BestPlanSearch.h"
#include "model/PlanLimits.h"
#include "model/PlanReport.h"
#include "model/reference/FastSearch.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace {

using TClock = std::chrono::steady_clock;

double SecondsSince(TClock::time_point Start) { return std::chrono::duration<double>(TClock::now() - Start).count(); }

// The slowest, median and fastest of Times, and which is the slowest.
void SetCounters(benchmark::State &State, const std::vector<double> &Times, const std::string &Prefix) {
  std::vector<double> Sorted = Times;
  std::sort(Sorted.begin(), Sorted.end());
  State.counters[Prefix + "slowest_s"] = Sorted.back();
  State.counters[Prefix + "median_s"] = (Sorted[(Sorted.size() - 1) / 2] + Sorted[Sorted.size() / 2]) / 2;
  State.counters[Prefix + "fastest_s"] = Sorted.front();
}

// Searches problem Seed of Set, within Limits when given; false, with a
// message in State, when its improvements (without limits) are not those
// of its digest. Best is the best plan found.
bool Search(benchmark::State &State, int Set, uint32_t Seed, unsigned Threads, const TPlanLimits *Limits,
            double &Seconds, TOrderPlan *Best = nullptr) {
  const TStockProblem P = NoisyProblem(Set, Seed);
  TSearchDigest Digest;
  TSearchControl Control;
  Control.SetThreadCount(Threads);
  const auto On = [&](const TOrderPlan &Plan, const TPlanOutcome &Outcome) {
    Digest.Add(Plan, Outcome);
    if (Best)
      *Best = Plan;
  };
  const TClock::time_point Start = TClock::now();
  if (Limits)
    SearchBestPlan(P, *Limits, On, Control);
  else
    SearchBestPlan(P, On, Control);
  Seconds = SecondsSince(Start);
  if (Limits && HasLimits(*Limits))
    return true;
  const TNoisyDigest &Expected = NoisyDigests[Set][Seed - 1];
  if (Digest.Count != Expected.Count || Digest.Hash() != Expected.Hash) {
    State.SkipWithError(("problem " + std::to_string(Seed) + ": improvements unlike its digest").c_str());
    return false;
  }
  return true;
}

void BM_NoisySet(benchmark::State &State) {
  const int Set = static_cast<int>(State.range(0));
  const unsigned Threads = static_cast<unsigned>(State.range(1));
  std::vector<double> Times(NoisyProblemsPerSet);
  uint32_t Slowest = 1;
  for (auto _ : State) {
    for (uint32_t Seed = 1; Seed <= NoisyProblemsPerSet; ++Seed) {
      if (!Search(State, Set, Seed, Threads, nullptr, Times[Seed - 1]))
        return;
      if (Times[Seed - 1] > Times[Slowest - 1])
        Slowest = Seed;
    }
  }
  SetCounters(State, Times, "");
  State.counters["slowest_problem"] = Slowest;
  uint64_t Improvements = 0;
  for (const TNoisyDigest &D : NoisyDigests[Set])
    Improvements = std::max(Improvements, D.Count);
  State.counters["most_improvements"] = static_cast<double>(Improvements);

  // The fast search on the slowest problem.
  constexpr double TimeLimit = 5;
  const TStockProblem P = NoisyProblem(Set, Slowest);
  TSearchControl Control;
  const TClock::time_point Start = TClock::now();
  std::jthread Watcher([&](std::stop_token Stop) {
    while (!Stop.stop_requested() && SecondsSince(Start) < TimeLimit)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    Control.RequestStop();
  });
  SearchBestPlanFast(
      P, [](const TOrderPlan &, const TPlanOutcome &) {}, &Control, Threads);
  const double Seconds = SecondsSince(Start);
  Watcher.request_stop();
  State.counters["fast_slowest_s"] =
      Seconds / static_cast<double>(std::max<uint64_t>(1, Control.Examined())) * static_cast<double>(Control.Total());
}

// The same within limits, beside the search without them: the default
// limits (the limits' entry) with a third argument of 0, with 1 a budget
// that binds (70 % of the cost of the best plan without limits).
// "limited_over_bare" is the largest ratio of a problem's two times.
void BM_NoisyLimited(benchmark::State &State) {
  const int Set = static_cast<int>(State.range(0));
  const unsigned Threads = static_cast<unsigned>(State.range(1));
  std::vector<double> Bare(NoisyProblemsPerSet), Limited(NoisyProblemsPerSet);
  for (auto _ : State)
    for (uint32_t Seed = 1; Seed <= NoisyProblemsPerSet; ++Seed) {
      TOrderPlan Best{};
      if (!Search(State, Set, Seed, Threads, nullptr, Bare[Seed - 1], &Best))
        return;
      TPlanLimits Limits;
      if (State.range(2) == 1) {
        const TPlanReport R = ReportPlan(NoisyProblem(Set, Seed), Best);
        Limits.Budget = 0.7 * (R.Title[0].Cost + R.Title[1].Cost + R.Title[2].Cost);
      }
      if (!Search(State, Set, Seed, Threads, &Limits, Limited[Seed - 1]))
        return;
    }
  SetCounters(State, Bare, "bare_");
  SetCounters(State, Limited, "limited_");
  double Ratio = 0;
  for (uint32_t i = 0; i < NoisyProblemsPerSet; ++i)
    Ratio = std::max(Ratio, Limited[i] / Bare[i]);
  State.counters["limited_over_bare"] = Ratio;
}

// Each problem started on another thread and stopped After ms after it
// shows progress: "stop_ms" is the longest time from a stop request to
// the search's return, "stopped" how many of the searches were still
// running when asked.
void BM_NoisyStop(benchmark::State &State) {
  const int Set = static_cast<int>(State.range(0));
  const unsigned Threads = static_cast<unsigned>(State.range(1));
  const auto After = std::chrono::milliseconds(20);
  double Longest = 0;
  int Stopped = 0;
  for (auto _ : State) {
    for (uint32_t Seed = 1; Seed <= NoisyProblemsPerSet; ++Seed) {
      const TStockProblem P = NoisyProblem(Set, Seed);
      TSearchControl Control;
      Control.SetThreadCount(Threads);
      std::jthread Worker([&] {
        SearchBestPlan(
            P, [](const TOrderPlan &, const TPlanOutcome &) {}, Control);
      });
      while (Control.Examined() == 0)
        std::this_thread::yield();
      std::this_thread::sleep_for(After);
      const TClock::time_point Start = TClock::now();
      Control.RequestStop();
      Worker.join();
      if (Control.Stopped()) {
        ++Stopped;
        Longest = std::max(Longest, SecondsSince(Start));
      }
    }
  }
  State.counters["stop_ms"] = Longest * 1000;
  State.counters["stopped"] = Stopped;
}

void Sets(benchmark::internal::Benchmark *B) { B->ArgsProduct({{0, 1}, {1, 2, 0}}); }

} // namespace

BENCHMARK(BM_NoisySet)->Apply(Sets)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_NoisyLimited)
    ->ArgsProduct({{0, 1}, {1, 2, 0}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK(BM_NoisyStop)->Apply(Sets)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
