// A case of zapas-solve and the Python module in its parts, on one thread:
// the search as they run it (SolveCase), beside the bare SearchBestPlan on
// the same problem; the reading of a JSON line; and the writing of the
// result's line. bench/python-overhead.py runs the SolveCase rows beside the
// module's calls.
//
//   taskset -c 2 build/release/bench/batch_bench

#include "cases/CaseSolution.h"
#include "cases/SolutionText.h"
#include "cases/CaseInput.h"
#include "model/StockModel.h"
#include "tests/support/ExampleProblem.h"

#include <benchmark/benchmark.h>

namespace {

const char ExampleLine[] =
    R"({"name": "kiosk-1", "purchase": [0.5, 0.7, 1], "sale": [1, 1.2, 2], "handback": [0.2, 0.3, 0.4],)"
    R"( "shares": [[0, 0.4, 0], [0.6, 0, 0.1], [0.3, 0.5, 0]], "levels": [0, 10, 20, 30, 40, 50],)"
    R"( "frequencies": [[3, 17, 37, 29, 12, 2], [4, 24, 33, 20, 12, 7], [6, 12, 43, 27, 10, 2]]})";

// 0: two levels, 0 and 1 (8 plans), where the search costs next to
// nothing; 1: the built-in example.
TStockProblem Problem(int64_t Which) {
  TStockProblem P = InitialExample();
  if (Which == 0) {
    P.LevelCount = 2;
    P.Level[0] = 0;
    P.Level[1] = 1;
    NormaliseFrequencies(P);
  }
  return P;
}

void BM_SolveCase(benchmark::State &State) {
  const TStockProblem P = Problem(State.range(0));
  TSolveOptions Options;
  Options.Threads = 1;
  for (auto _ : State)
    benchmark::DoNotOptimize(SolveCase(P, Options));
}
BENCHMARK(BM_SolveCase)->Arg(0)->Arg(1);

void BM_BestPlan(benchmark::State &State) {
  const TStockProblem P = Problem(State.range(0));
  for (auto _ : State) {
    TSearchControl Control;
    Control.SetThreadCount(1);
    double Best = 0;
    SearchBestPlan(
        P, [&](const TOrderPlan &, const TPlanOutcome &O) { Best = O.Total; }, Control);
    benchmark::DoNotOptimize(Best);
  }
}
BENCHMARK(BM_BestPlan)->Arg(0)->Arg(1);

void BM_ReadCaseLine(benchmark::State &State) {
  const QByteArray Line(ExampleLine);
  for (auto _ : State)
    benchmark::DoNotOptimize(ReadCaseLine(Line, '.'));
}
BENCHMARK(BM_ReadCaseLine);

void BM_SolutionLine(benchmark::State &State) {
  TSolveOptions Options;
  Options.Threads = 1;
  const TCaseSolution S = SolveCase(InitialExample(), Options);
  TCaseLabel Label;
  Label.Name = "kiosk-1";
  for (auto _ : State)
    benchmark::DoNotOptimize(SolutionLine(Label, S));
}
BENCHMARK(BM_SolutionLine);

} // namespace

BENCHMARK_MAIN();
