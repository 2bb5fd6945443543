// The answer of a calculation by the header's examples: how each kind is
// reached, its plan and total (rounded to the cent: the exact totals are
// EvaluatePlan's, checked too), and the counts of the search for
// improvements, on one thread and several.

#include "tests/support/ExampleProblem.h"
#include "tests/support/ModelTestSupport.h"

#include "model/CalculationAnswer.h"
#include "model/PlanEvaluation.h"
#include "model/PlanReport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

namespace {

// The built-in example with purchase prices 1.5, 1.5 and 2.5: every copy
// sold loses money.
TStockProblem Dear() {
  TStockProblem P = InitialExample();
  P.PurchasePrice[0] = 1.5;
  P.PurchasePrice[1] = 1.5;
  P.PurchasePrice[2] = 2.5;
  return P;
}

struct TAnswerCase {
  const char *Name;
  TStockProblem (*Problem)();
  void (*Set)(TPlanLimits &);
  bool StopFirst;
  TAnswerKind Kind;
  bool HasPlan;
  Plan3 Plan;
  double Total; // to the cent
};
void PrintTo(const TAnswerCase &C, std::ostream *Out) { *Out << C.Name; }

const TAnswerCase AnswerCases[] = {
    {"Profit", InitialExample, [](TPlanLimits &) {}, false, TAnswerKind::Improvement, true, {31, 0, 30}, 45.30},
    // The wrong worth of switching: the plan without switching was lost
    // where the limits rule out ordering nothing.
    {"WithoutSwitchingLeastStockAtALoss",
     [] { return WithoutSwitching(Dear()); },
     [](TPlanLimits &L) { L.MinStock[0] = 5; },
     false,
     TAnswerKind::AtALoss,
     true,
     {5, 0, 0},
     -2.62},
    {"WithoutSwitchingNoCopies",
     [] { return WithoutSwitching(Dear()); },
     [](TPlanLimits &) {},
     false,
     TAnswerKind::NoCopies,
     true,
     {0, 0, 0},
     0},
    {"NoPlanMeetsTheLimits",
     Dear,
     [](TPlanLimits &L) {
       L.MinStock[0] = 5;
       L.Budget = 1;
     },
     false,
     TAnswerKind::NoPlan,
     false,
     {},
     0},
    {"StoppedBeforeTheStart", InitialExample, [](TPlanLimits &) {}, true, TAnswerKind::Unfinished, false, {}, 0},
    // A least stock above the largest level was answered with no plan.
    {"LeastStockAboveTheLevels",
     InitialExample,
     [](TPlanLimits &L) { L.MinStock[0] = 51; },
     false,
     TAnswerKind::Improvement,
     true,
     {51, 0, 30},
     40.00},
};

class CalculationAnswerExample : public testing::TestWithParam<TAnswerCase> {};

TEST_P(CalculationAnswerExample, AsTheHeaderSays) {
  const TAnswerCase &Row = GetParam();
  const TStockProblem P = Row.Problem();
  TPlanLimits Limits;
  Row.Set(Limits);
  for (const unsigned Threads : {1u, 3u}) {
    TSearchControl Control;
    Control.SetThreadCount(Threads);
    if (Row.StopFirst)
      Control.RequestStop();
    uint64_t Reported = 0;
    const TCalculationAnswer A =
        AnswerCalculation(P, Limits, Control, [&](const TOrderPlan &, const TPlanOutcome &) { ++Reported; });
    EXPECT_EQ(A.Kind, Row.Kind) << Threads << " threads";
    EXPECT_EQ(A.Stopped, Row.StopFirst) << Threads << " threads";
    EXPECT_EQ(A.Improvements, Reported);
    EXPECT_EQ(A.Improvements > 0, Row.Kind == TAnswerKind::Improvement);
    ASSERT_EQ(A.Best.has_value(), Row.HasPlan) << Threads << " threads";
    if (!A.Best)
      continue;
    EXPECT_EQ(AsArray(A.Best->Plan), Row.Plan) << Threads << " threads";
    EXPECT_TRUE(SameOutcome(A.Best->Outcome, EvaluatePlan(P, A.Best->Plan)));
    EXPECT_EQ(std::round(A.Best->Outcome.Total * 100) / 100, Row.Total);
    EXPECT_TRUE(MeetsLimits(P, Limits, A.Best->Plan));
    // The counts are the search's, not the ranking's that may follow.
    EXPECT_EQ(A.Examined, TSearchControl::PlanCount(SearchedMaxLevel(P, Limits)));
  }
}
INSTANTIATE_TEST_SUITE_P(Cases, CalculationAnswerExample, testing::ValuesIn(AnswerCases),
                         [](const auto &Info) { return std::string(Info.param.Name); });

} // namespace
