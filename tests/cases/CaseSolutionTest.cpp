// A case's time bound (cases/CaseSolution.h) for the searches and the
// distribution of a plan's day: a bound below the clock's tick, or a stop
// asked before the start, stops the work before it begins; otherwise the
// figures are the model's.

#include "cases/CaseSolution.h"
#include "tests/support/ExampleProblem.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <stop_token>

namespace {

struct BoundCase {
  const char *name;
  double seconds;
  bool stopFirst; // a stop asked through the token before the call
  bool finished;
};

void PrintTo(const BoundCase &Row, std::ostream *Out) { *Out << Row.name; }

class CaseBound : public ::testing::TestWithParam<BoundCase> {};

void ExpectSameDays(const TDayOutcomes &A, const TDayOutcomes &B) {
  ASSERT_EQ(A.Total.size(), B.Total.size());
  for (size_t r = 0; r < A.Total.size(); ++r) {
    EXPECT_EQ(std::bit_cast<uint64_t>(A.Total[r]), std::bit_cast<uint64_t>(B.Total[r])) << r;
    EXPECT_EQ(std::bit_cast<uint64_t>(A.Probability[r]), std::bit_cast<uint64_t>(B.Probability[r])) << r;
  }
  EXPECT_EQ(std::bit_cast<uint64_t>(A.Mean), std::bit_cast<uint64_t>(B.Mean));
  EXPECT_EQ(std::bit_cast<uint64_t>(A.LossChance), std::bit_cast<uint64_t>(B.LossChance));
  for (int t = 0; t < TitleCount; ++t)
    EXPECT_EQ(std::bit_cast<uint64_t>(A.SellOutChance[t]), std::bit_cast<uint64_t>(B.SellOutChance[t])) << t;
}

TEST_P(CaseBound, StopsTheWorkOrGivesTheModelsFigures) {
  const TStockProblem Problem = InitialExample();
  const TOrderPlan Plan{{31, 0, 30}};
  TSolveOptions Options;
  Options.Days = true;
  Options.CaseSeconds = GetParam().seconds;
  std::stop_source Stop;
  if (GetParam().stopFirst)
    Stop.request_stop();

  const std::optional<TDayOutcomes> Days = PlanDays(Problem, Plan, Options, Stop.get_token());
  ASSERT_EQ(Days.has_value(), GetParam().finished);
  if (Days)
    ExpectSameDays(*Days, DayOutcomes(Problem, Plan));

  const TCaseSolution S = SolveCase(Problem, TPlanLimits{}, Options, Stop.get_token());
  EXPECT_EQ(S.Stopped, !GetParam().finished);
  ASSERT_EQ(S.Days.has_value(), GetParam().finished);
  if (GetParam().finished) {
    EXPECT_EQ(S.Best.Plan.Stock[0], 31);
    EXPECT_EQ(S.Best.Plan.Stock[2], 30);
    ExpectSameDays(*S.Days, DayOutcomes(Problem, S.Best.Plan));
  } else {
    // Stopped before the first search: the plan of no copies, unexamined.
    EXPECT_EQ(S.Examined, 0u);
    EXPECT_EQ(S.Best.Plan.Stock[0] + S.Best.Plan.Stock[1] + S.Best.Plan.Stock[2], 0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Bounds, CaseBound,
    ::testing::Values(BoundCase{"NoBound", 0, false, true}, BoundCase{"AnHourForAFewMilliseconds", 3600, false, true},
                      // Beyond the clock's count in nanoseconds: it must not wrap round to a bound run out.
                      BoundCase{"BeyondTheClocksRange", 1e300, false, true},
                      BoundCase{"BelowTheClocksTick", 1e-10, false, false},
                      BoundCase{"StopAskedBefore", 0, true, false}),
    [](const auto &Info) { return std::string(Info.param.name); });

} // namespace
