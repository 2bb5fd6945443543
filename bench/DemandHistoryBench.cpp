// The demand estimate of a sales record of 10^6 days, beside the formula
// transcribed (tests/support/DemandReference.h) on the same record; and
// the demand table of three large estimates merged down to 99 levels.

#include "model/DemandHistory.h"
#include "model/DemandTable.h"
#include "model/WeekDemand.h"
#include "tests/support/DemandReference.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <limits>
#include <random>
#include <vector>

namespace {

constexpr int Days = 1000000;

// A seller's days: deliveries around 50, demand around 45, so that over a
// third of the days sell out; sales 25..65 (counted). Wide: every figure
// anywhere in the int32 range, nearly every sale distinct (sorted).
std::vector<TSalesDay> Record(bool Wide) {
  std::mt19937_64 Random(20240620);
  std::vector<TSalesDay> Record;
  Record.reserve(Days);
  for (int i = 0; i < Days; ++i) {
    if (Wide) {
      const auto Delivered = static_cast<int32_t>(Random() % 2147483648U);
      const auto Sold = Random() % 3 == 0 ? Delivered : static_cast<int32_t>(Random() % (uint64_t(Delivered) + 1));
      Record.push_back({Delivered, Sold});
    } else {
      const auto Delivered = static_cast<int32_t>(30 + Random() % 41);
      const auto Demand = static_cast<int32_t>(25 + Random() % 41);
      Record.push_back({Delivered, std::min(Delivered, Demand)});
    }
  }
  return Record;
}

void BM_EstimateDemand(benchmark::State &State) {
  const std::vector<TSalesDay> R = Record(State.range(0) != 0);
  for (auto _ : State)
    benchmark::DoNotOptimize(EstimateDemand(R));
  State.SetItemsProcessed(State.iterations() * Days);
}
BENCHMARK(BM_EstimateDemand)->ArgName("wide")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The formula as it reads: every day counted again for every distinct sale
// (41 of them here), so only the narrow record.
void BM_EstimateDemandStraightforward(benchmark::State &State) {
  const std::vector<TSalesDay> R = Record(false);
  for (auto _ : State)
    benchmark::DoNotOptimize(EstimateDemandStraightforward(R));
  State.SetItemsProcessed(State.iterations() * Days);
}
BENCHMARK(BM_EstimateDemandStraightforward)->Unit(benchmark::kMillisecond);

// Three estimates of the wide kind, 10^5 days each, nearly every sale
// distinct: 66,597 levels in the union, merged to 99.
void BM_MergeDemandTable(benchmark::State &State) {
  std::array<TDemandEstimate, TitleCount> Estimates;
  for (int t = 0; t < TitleCount; ++t) {
    std::vector<TSalesDay> R = Record(true);
    R.resize(100000);
    for (TSalesDay &D : R)
      D = {D.Delivered / 4 * 3 + t, D.Sold == D.Delivered ? D.Delivered / 4 * 3 + t : D.Sold / 4 * 3};
    Estimates[t] = EstimateDemand(R);
  }
  for (auto _ : State)
    benchmark::DoNotOptimize(MakeDemandTable(Estimates));
  State.counters["union_levels"] = MakeDemandTable(Estimates).UnionLevels;
}
BENCHMARK(BM_MergeDemandTable)->Unit(benchmark::kMillisecond);

// A week's demand of 10^6 dated days of one title (the narrow record, a day
// a row from a Monday on, the newest last), in 7 kinds, each kind estimated
// and the kinds tested (EstimateWeek): without a half-life, and with one of
// 10^5 days (every weight distinct, so the weighted estimate runs).
TDatedRecord DatedRecord() {
  const std::vector<TSalesDay> R = Record(false);
  TDatedRecord Dated;
  Dated[0].reserve(R.size());
  for (std::size_t i = 0; i < R.size(); ++i)
    Dated[0].push_back({R[i], static_cast<int>(i % 7), static_cast<int32_t>(R.size() - 1 - i)});
  return Dated;
}

void BM_EstimateWeek(benchmark::State &State) {
  const TDatedRecord R = DatedRecord();
  const double HalfLife = State.range(0) == 0 ? std::numeric_limits<double>::infinity() : 1e5;
  for (auto _ : State)
    benchmark::DoNotOptimize(EstimateWeek(R, TDayGrouping::EachWeekday, HalfLife));
  State.SetItemsProcessed(State.iterations() * Days);
}
BENCHMARK(BM_EstimateWeek)->ArgName("halflife")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The straightforward estimate of the same days: all days, then each
// weekday's, by the formula as it reads (no test, no weights).
void BM_EstimateWeekStraightforward(benchmark::State &State) {
  const std::vector<TSalesDay> R = Record(false);
  std::vector<std::vector<TSalesDay>> Kinds(7);
  for (std::size_t i = 0; i < R.size(); ++i)
    Kinds[i % 7].push_back(R[i]);
  for (auto _ : State) {
    benchmark::DoNotOptimize(EstimateDemandStraightforward(R));
    for (const std::vector<TSalesDay> &K : Kinds)
      benchmark::DoNotOptimize(EstimateDemandStraightforward(K));
  }
  State.SetItemsProcessed(State.iterations() * Days);
}
BENCHMARK(BM_EstimateWeekStraightforward)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
