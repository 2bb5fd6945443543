// The stretches of a profit curve whose plans break the limits: the
// header's examples on the built-in example's curves, and a curve or a
// title the limits cannot apply to.

#include "tests/support/ExampleProblem.h"

#include "model/CurveLimits.h"
#include "model/PlanLimits.h"
#include "model/PlanReport.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr TOrderPlan ExamplePlan{{31, 0, 30}};

struct TBreaksCase {
  const char *Name;
  void (*Set)(TPlanLimits &);
  int Title;
  int Every; // the curve's stocks kept: every one, or every tenth
  std::vector<TStockStretch> Breaks;
};
void PrintTo(const TBreaksCase &C, std::ostream *Out) { *Out << C.Name; }

const TBreaksCase BreaksCases[] = {
    {"NoLimits", [](TPlanLimits &) {}, 0, 1, {}},
    {"BudgetOnTheCheapTitle", [](TPlanLimits &L) { L.Budget = 40; }, 0, 1, {{21, 50}}},
    {"BudgetOnTheDearTitle", [](TPlanLimits &L) { L.Budget = 40; }, 2, 1, {{25, 50}}},
    {"Space", [](TPlanLimits &L) { L.Space = 61; }, 0, 1, {{32, 50}}},
    {"StocksOnBothSides",
     [](TPlanLimits &L) {
       L.MinStock[0] = 5;
       L.MaxStock[0] = 40;
     },
     0,
     1,
     {{0, 4}, {41, 50}}},
    {"AnotherTitlesLimitBreaksTheWholeCurve", [](TPlanLimits &L) { L.MinStock[1] = 5; }, 0, 1, {{0, 50}}},
    {"EveryPlanWithinTheBudget", [](TPlanLimits &L) { L.Budget = 100; }, 0, 1, {}},
    {"ThinnedCurveCountsItsOwnPoints", [](TPlanLimits &L) { L.Budget = 40; }, 0, 10, {{30, 50}}},
};

class CurveBreaksExamples : public testing::TestWithParam<TBreaksCase> {};

TEST_P(CurveBreaksExamples, AsTheHeaderSays) {
  const TBreaksCase &C = GetParam();
  const TStockProblem P = InitialExample();
  TPlanLimits Limits;
  C.Set(Limits);
  std::vector<TCurvePoint> Curve;
  for (const TCurvePoint &Point : ProfitCurve(P, ExamplePlan, C.Title, 1000))
    if (Point.Stock % C.Every == 0)
      Curve.push_back(Point);
  ASSERT_EQ(Curve.back().Stock, 50);
  const std::vector<TStockStretch> Breaks = CurveBreaks(P, Limits, ExamplePlan, C.Title, Curve);
  ASSERT_EQ(Breaks.size(), C.Breaks.size());
  for (size_t i = 0; i < Breaks.size(); ++i) {
    EXPECT_EQ(Breaks[i].First, C.Breaks[i].First) << i;
    EXPECT_EQ(Breaks[i].Last, C.Breaks[i].Last) << i;
  }
}

INSTANTIATE_TEST_SUITE_P(CurveBreaks, CurveBreaksExamples, testing::ValuesIn(BreaksCases),
                         [](const testing::TestParamInfo<TBreaksCase> &Info) { return std::string(Info.param.Name); });

// Limits no curve point can be measured against: nothing, and no plan is
// evaluated (a title out of range would index past the plan).
TEST(CurveBreaks, NoneForAnEmptyCurveOrATitleOutOfRange) {
  const TStockProblem P = InitialExample();
  TPlanLimits Limits;
  Limits.Budget = 1;
  const std::vector<TCurvePoint> Curve = ProfitCurve(P, ExamplePlan, 0, 1000);
  EXPECT_TRUE(CurveBreaks(P, Limits, ExamplePlan, 0, {}).empty());
  EXPECT_TRUE(CurveBreaks(P, Limits, ExamplePlan, -1, Curve).empty());
  EXPECT_TRUE(CurveBreaks(P, Limits, ExamplePlan, TitleCount, Curve).empty());
  EXPECT_EQ(CurveBreaks(P, Limits, ExamplePlan, 0, Curve).size(), 1u);
}

} // namespace
