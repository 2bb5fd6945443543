// The search within a budget that binds, on problems of noisy demand:
// levels spread evenly, frequencies of 0 to 40 and shares of at most 0.5,
// drawn as bench/NoisyProblems.h draws them, small enough for the
// straightforward search to evaluate every plan. The best plan within the
// budget lies on the budget's plane, where the bounds price the budget in
// and a box across the plane is bounded in its parts (PlanBounds.h): the
// whole sequence of improvements must be the straightforward search's
// among the plans the limits admit, bit for bit, on one thread and three.

#include "tests/support/ModelTestSupport.h"
#include "tests/support/ProblemMaker.h"
#include "tests/support/SearchRuns.h"

#include "bench/BenchProblems.h"
#include "model/PlanLimits.h"
#include "model/PlanReport.h"
#include "model/StraightforwardSearch.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <random>
#include <string>

namespace {

// The cost of a plan as the budget check adds it, rounded to a double.
double CostOf(const TStockProblem &P, const TOrderPlan &Plan) {
  const TPlanReport R = ReportPlan(P, Plan);
  return static_cast<double>((static_cast<long double>(R.Title[0].Cost) + R.Title[1].Cost) + R.Title[2].Cost);
}

// A share of the unlimited best plan's cost, and of its copies for the
// space (0: no space).
struct TNoisyBudget {
  const char *Name;
  double Share, SpaceShare;
};
void PrintTo(const TNoisyBudget &B, std::ostream *Out) { *Out << B.Name; }
const TNoisyBudget NoisyBudgets[] = {
    {"Budget70", 0.7, 0},
    {"Budget40", 0.4, 0},
    {"Budget95", 0.95, 0},
    {"Budget70Space", 0.7, 0.75},
};
class NoisyBudget : public testing::TestWithParam<TNoisyBudget> {};

TEST_P(NoisyBudget, ReportsWhatTheStraightforwardSearchWithinTheLimitsGives) {
  const uint64_t S = TestSeed();
  SCOPED_TRACE("ZAPAS_SEED=" + std::to_string(S));
  std::mt19937_64 Random(S + 11);
  const auto Draw = [&](int Low, int High) { return std::uniform_int_distribution<int>(Low, High)(Random); };
  int Binding = 0;
  const int Count = SanitizedBuild ? 3 : 10;
  for (int i = 0; i < Count && !testing::Test::HasFailure(); ++i) {
    const TStockProblem P = RandomSpread(Draw(4, 12), Draw(40, 90), static_cast<uint32_t>(Random()), 500);
    const TRun Bare = Reference(P);
    ASSERT_FALSE(Bare.Overflow || Bare.Found.empty());
    const TOrderPlan Best = Bare.Found.back().Plan;
    TPlanLimits Limits;
    Limits.Budget = CostOf(P, Best) * GetParam().Share;
    if (GetParam().SpaceShare > 0)
      Limits.Space = static_cast<int64_t>(static_cast<double>(Best.Stock[0] + Best.Stock[1] + Best.Stock[2]) *
                                          GetParam().SpaceShare);
    const TRun Expected = Record([&](const TImprovementEvent &On) {
      SearchBestPlanStraightforward(
          P, [&](const TOrderPlan &Plan) { return MeetsLimits(P, Limits, Plan); }, On);
    });
    ASSERT_FALSE(Expected.Overflow || Expected.Found.empty());
    if (CostOf(P, Expected.Found.back().Plan) > 0.9 * Limits.Budget)
      ++Binding;
    for (const unsigned Threads : {1u, 3u}) {
      TSearchControl Control;
      Control.SetThreadCount(Threads);
      const TRun Got = Record([&](const TImprovementEvent &On) { SearchBestPlan(P, Limits, On, Control); });
      EXPECT_TRUE(SameRun(Expected, Got)) << "problem " << i << ", " << Threads << " threads";
      EXPECT_EQ(Control.Examined(), Control.Total()) << "problem " << i;
    }
  }
  // The budget binds: most best plans within it spend nearly all of it.
  if (GetParam().SpaceShare == 0) {
    EXPECT_GE(2 * Binding, Count);
  }
}
INSTANTIATE_TEST_SUITE_P(Rows, NoisyBudget, testing::ValuesIn(NoisyBudgets),
                         [](const auto &Info) { return std::string(Info.param.Name); });

} // namespace
