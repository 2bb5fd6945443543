// The evaluation of one plan: the built-in example's figures as the design
// works them out, the shares, the edge cases of the levels, and every
// store that can overflow.

#include "tests/support/ModelTestSupport.h"

#include "core/Exceptions.h"

#include <gtest/gtest.h>

#include <array>
#include <cfloat>
#include <functional>

namespace {

using Triple = std::array<const char *, 3>;

// Expected fields as shortest round-trip texts, so that every comparison is
// exact to the bit; nullptr skips a field.
struct PlanCase {
  const char *Name;
  TOrderPlan Plan;
  Triple Sold, Leftover, Shortage, Extra, Profit;
  const char *Total;
};
void PrintTo(const PlanCase &C, std::ostream *Out) { *Out << C.Name; }

class EvaluateExample : public testing::TestWithParam<PlanCase> {};

void ExpectTriple(const char *Field, const double (&Actual)[3], const Triple &Expected) {
  for (int t = 0; t < 3; ++t)
    if (Expected[t]) {
      EXPECT_EQ(Shortest(Actual[t]), Expected[t]) << Field << "[" << t << "]";
    }
}

TEST_P(EvaluateExample, GivesTheBuiltInExamplesFigures) {
  const auto &C = GetParam();
  const TPlanOutcome O = EvaluatePlan(InitialExample(), C.Plan);
  ExpectTriple("Sold", O.Sold, C.Sold);
  ExpectTriple("Leftover", O.Leftover, C.Leftover);
  ExpectTriple("Shortage", O.Shortage, C.Shortage);
  ExpectTriple("Extra", O.Extra, C.Extra);
  ExpectTriple("Profit", O.Profit, C.Profit);
  if (C.Total) {
    EXPECT_EQ(Shortest(O.Total), C.Total);
  }
}

INSTANTIATE_TEST_SUITE_P(
    InitialExample, EvaluateExample,
    testing::ValuesIn(std::vector<PlanCase>{
        {"Nothing",
         {{0, 0, 0}},
         {"0", "0", "0"},
         {"0", "0", "0"},
         {"472", "815.5", "916"},
         {"0", "0", "0"},
         {"0", "0", "0"},
         "0"},
        {"OneCopy", {{0, 0, 1}}, {"0", "0", "94"}, {"0", "0", "0"}, {}, {"0", "0", "6"}, {"0", "0", "1"}, "1"},
        {"Twenty",
         {{20, 20, 20}},
         {"1770", "1680", "1760"},
         {"0", "0", "0"},
         {},
         {"230", "320", "240"},
         {"10", "10", "20"},
         "40"},
        {"Best",
         {{31, 0, 30}},
         {"2214", "0", "2150"},
         {"14.5", "0", nullptr},
         {nullptr, "815.5", nullptr},
         {"871.5", "0", nullptr},
         {"15.384", "0", nullptr},
         "45.2992"},
        // Nothing sells out. These profits are where the extended arithmetic
        // shows: plain doubles give 3.8800000000000017, 0.97000000000000064
        // and 6.6400000000000041.
        {"Fifty",
         {{50, 50, 50}},
         {},
         {},
         {"0", "0", "0"},
         {"0", "0", "0"},
         {"3.8800000000000003", "0.9700000000000009", "6.640000000000001"},
         nullptr},
    }),
    [](const auto &Info) { return std::string(Info.param.Name); });

TEST(Evaluate, BuiltInExamplesBestPlanShowsItsFiguresWith15Digits) {
  const TPlanOutcome O = EvaluatePlan(InitialExample(), {{31, 0, 30}});
  EXPECT_EQ(Digits15(O.Shortage[0]), "29.2");
  EXPECT_EQ(Digits15(O.Shortage[2]), "56");
  EXPECT_EQ(Digits15(O.Extra[2]), "844.7");
  EXPECT_NEAR(O.Leftover[2], 5.3, 1e-9);
  EXPECT_EQ(Digits15(O.Profit[0]), "15.384");
  EXPECT_EQ(Digits15(O.Profit[2]), "29.9152");
  EXPECT_EQ(Digits15(EvaluatePlan(InitialExample(), {{50, 50, 50}}).Total), "11.49");
}

// Title 0 alone passes demand on (stock 0, shortage 2360); titles 1 and 2
// hold 50 copies each, so they have leftovers of 2670 and 2710 and no
// shortage of their own.
struct ShareCase {
  const char *Name;
  double ToFirst, ToSecond;
  const char *Offered;         // Shortage[0] after switching
  const char *Extra1, *Extra2; // what titles 1 and 2 sell to switchers
  const char *Left1, *Left2;   // what they have left afterwards
};
void PrintTo(const ShareCase &C, std::ostream *Out) { *Out << C.Name; }

class Shares : public testing::TestWithParam<ShareCase> {};

TEST_P(Shares, OfferEachOtherTitleTheMeanShare) {
  const auto &C = GetParam();
  TStockProblem P = InitialExample();
  for (auto &Row : P.SwitchShare)
    for (double &S : Row)
      S = 0;
  P.SwitchShare[0][1] = C.ToFirst;
  P.SwitchShare[0][2] = C.ToSecond;
  const TPlanOutcome O = EvaluatePlan(P, {{0, 50, 50}});
  EXPECT_EQ(Shortest(O.Shortage[0]), C.Offered);
  EXPECT_EQ(Shortest(O.Extra[0]), "0");
  EXPECT_EQ(Shortest(O.Extra[1]), C.Extra1);
  EXPECT_EQ(Shortest(O.Extra[2]), C.Extra2);
  EXPECT_EQ(Shortest(O.Leftover[1]), C.Left1);
  EXPECT_EQ(Shortest(O.Leftover[2]), C.Left2);
}

INSTANTIATE_TEST_SUITE_P(SwitchShares, Shares,
                         testing::ValuesIn(std::vector<ShareCase>{
                             {"BothZeroPassNothingOn", 0, 0, "0", "0", "0", "2670", "2710"},
                             {"ZeroShareTitleStillReceives", 0.4, 0, "472", "472", "472", "2198", "2238"},
                             {"OnlySumMatters", 0.1, 0.3, "472", "472", "472", "2198", "2238"},
                             {"AboveOneTakesAllLeftovers", 1.5, 1.5, "3540", "2670", "2710", "0", "0"},
                             {"NegativeGivesCopiesBack", -0.4, 0, "-472", "-472", "-472", "3142", "3182"},
                         }),
                         [](const auto &Info) { return std::string(Info.param.Name); });

TEST(Evaluate, LevelEqualToStockIsASellOutWithNoShortage) {
  TStockProblem P = EmptyProblem({10});
  P.Frequency[0][0] = 100;
  const TPlanOutcome O = EvaluatePlan(P, {{10, 0, 0}});
  EXPECT_EQ(O.Sold[0], 1000);
  EXPECT_EQ(O.Leftover[0], 0);
  EXPECT_EQ(O.Shortage[0], 0);
}

TEST(Evaluate, ExtremeLevelsDoNotWrap) {
  // INT32_MIN - INT32_MAX and INT32_MAX - 0 overflow 32-bit subtraction.
  TStockProblem P = EmptyProblem({INT32_MIN, INT32_MAX});
  P.Frequency[0][0] = 1;
  P.Frequency[0][1] = 1;
  const TPlanOutcome O = EvaluatePlan(P, {{INT32_MAX, 0, 0}});
  EXPECT_EQ(O.Leftover[0], 4294967295.0);
  EXPECT_EQ(O.Sold[0], static_cast<double>(INT32_MIN) + INT32_MAX);
  const TPlanOutcome Z = EvaluatePlan(P, {{0, 0, 0}});
  EXPECT_EQ(Z.Shortage[0], 0); // no shares: nothing passed on
  EXPECT_EQ(Z.Leftover[0], 2147483648.0);
}

TEST(Evaluate, ZeroFrequencyRowOnlyPaysForItsStock) {
  TStockProblem P = InitialExample();
  for (double &F : P.Frequency[1])
    F = 0;
  const TPlanOutcome O = EvaluatePlan(P, {{10, 20, 30}});
  EXPECT_EQ(O.Sold[1], 0);
  EXPECT_EQ(O.Leftover[1], 0);
  EXPECT_EQ(O.Shortage[1], 0);
  EXPECT_EQ(O.Extra[1], 0);
  EXPECT_EQ(O.Profit[1], -20 * 0.7);
}

// Each case overflows at one particular store; the evaluation must raise
// instead of carrying an infinity on.
struct OverflowCase {
  const char *Name;
  std::function<void(TStockProblem &)> Setup;
  TOrderPlan Plan;
};
void PrintTo(const OverflowCase &C, std::ostream *Out) { *Out << C.Name; }

class Overflow : public testing::TestWithParam<OverflowCase> {};

TEST_P(Overflow, RaisesEOverflow) {
  TStockProblem P = EmptyProblem({10});
  GetParam().Setup(P);
  try {
    EvaluatePlan(P, GetParam().Plan);
    FAIL() << "no overflow";
  } catch (const EOverflow &E) {
    EXPECT_EQ(E.Message, "Floating point overflow");
  }
}

INSTANTIATE_TEST_SUITE_P(Stores, Overflow,
                         testing::ValuesIn(std::vector<OverflowCase>{
                             {"Sold", [](TStockProblem &P) { P.Frequency[0][0] = 1e308; }, {{5, 0, 0}}},
                             // An infinite shortage would vanish in step 3 (Extra takes the
                             // finite leftover), so only the store itself can catch it.
                             {"ShortageOnly", [](TStockProblem &P) { P.Frequency[0][0] = 1e308; }, {{0, 0, 0}}},
                             {"Leftover",
                              [](TStockProblem &P) {
                                P.Level[0] = -10;
                                P.Frequency[0][0] = 1e308;
                              },
                              {{0, 0, 0}}},
                             {"Switching",
                              [](TStockProblem &P) {
                                P.Frequency[0][0] = 1e307;
                                P.SwitchShare[0][1] = 4;
                                P.SwitchShare[0][2] = 4;
                              },
                              {{0, 0, 0}}},
                             {"Profit", [](TStockProblem &P) { P.PurchasePrice[0] = 1e308; }, {{2, 0, 0}}},
                             {"Total",
                              [](TStockProblem &P) {
                                P.PurchasePrice[0] = -1e308;
                                P.PurchasePrice[1] = -1e308;
                              },
                              {{1, 1, 0}}},
                         }),
                         [](const auto &Info) { return std::string(Info.param.Name); });

TEST(Evaluate, RoundingToDblMaxIsNoOverflow) {
  // 0.5 x DBL_MAX x 2 is exactly DBL_MAX: the largest finite profit.
  TStockProblem P = EmptyProblem({0});
  P.PurchasePrice[0] = -DBL_MAX / 2;
  const TPlanOutcome O = EvaluatePlan(P, {{2, 0, 0}});
  EXPECT_EQ(O.Profit[0], DBL_MAX);
  EXPECT_EQ(O.Total, DBL_MAX);
}

} // namespace
