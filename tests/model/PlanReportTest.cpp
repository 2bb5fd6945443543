// The breakdown of a plan, the checks of the data, the profit curves.

#include "tests/support/ModelTestSupport.h"
#include "tests/support/ProblemMaker.h"

#include "model/PlanReport.h"
#include "core/Exceptions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <ostream>
#include <string>

namespace {

// ---------------------------------------------------------------------------
// The breakdown

struct BreakdownCase {
  const char *Name;
  TOrderPlan Plan;
  int Title;
  // Demand, Sold, Unmet, SwitchingAway, Extra, HandedBack, FillRate,
  // Revenue, Cost, HandBackMoney, Profit: worked out by hand in fractions.
  double Figures[11];
};
void PrintTo(const BreakdownCase &C, std::ostream *Out) { *Out << C.Name; }

class Breakdown : public testing::TestWithParam<BreakdownCase> {};

TEST_P(Breakdown, ExampleFigures) {
  const BreakdownCase &C = GetParam();
  const TStockProblem P = InitialExample();
  const TPlanReport Report = ReportPlan(P, C.Plan);
  const TTitleReport &R = Report.Title[C.Title];
  const double Got[] = {R.Demand,   R.Sold,    R.Unmet, R.SwitchingAway, R.Extra, R.HandedBack,
                        R.FillRate, R.Revenue, R.Cost,  R.HandBackMoney, R.Profit};
  const char *Names[] = {"Demand",   "Sold",    "Unmet", "SwitchingAway", "Extra", "HandedBack",
                         "FillRate", "Revenue", "Cost",  "HandBackMoney", "Profit"};
  for (int i = 0; i < 11; ++i)
    EXPECT_NEAR(Got[i], C.Figures[i], 1e-12 * std::max(1.0, std::fabs(C.Figures[i]))) << Names[i];
  const TPlanOutcome Outcome = EvaluatePlan(P, C.Plan);
  EXPECT_TRUE(SameBits(R.Profit, Outcome.Profit[C.Title]));
  EXPECT_TRUE(SameBits(Report.Total, Outcome.Total));
}

INSTANTIATE_TEST_SUITE_P(Example, Breakdown,
                         testing::ValuesIn(std::vector<BreakdownCase>{
                             // The best plan: Правда stocks nothing and passes 8.155 copies of
                             // switching demand on to each of the others, which sell most of
                             // their leftover to them.
                             {"Best_Title0",
                              {{31, 0, 30}},
                              0,
                              {23.6, 22.14, 1.46, 0.292, 8.715, 0.145, 22.14 / 23.6, 30.855, 15.5, 0.029, 15.384}},
                             {"Best_Title1", {{31, 0, 30}}, 1, {23.3, 0, 23.3, 8.155, 0, 0, 0, 0, 0, 0, 0}},
                             {"Best_Title2",
                              {{31, 0, 30}},
                              2,
                              {22.9, 21.5, 1.4, 0.56, 8.447, 0.053, 21.5 / 22.9, 59.894, 30, 0.0212, 29.9152}},
                             // Every demand met: nobody switches, the rest is handed back.
                             {"Fifty_Title0", {{50, 50, 50}}, 0, {23.6, 23.6, 0, 0, 0, 26.4, 1, 23.6, 25, 5.28, 3.88}},
                             {"Fifty_Title1", {{50, 50, 50}}, 1, {23.3, 23.3, 0, 0, 0, 26.7, 1, 27.96, 35, 8.01, 0.97}},
                             {"Fifty_Title2", {{50, 50, 50}}, 2, {22.9, 22.9, 0, 0, 0, 27.1, 1, 45.8, 50, 10.84, 6.64}},
                         }),
                         [](const auto &Info) { return std::string(Info.param.Name); });

// The built-in example's totals as worked out by hand, for the best plan,
// its neighbours and a few others: the report's Total gives them to 15
// digits, and so does the report's own money, Revenue - Cost +
// HandBackMoney summed over the titles, within the roundings of its sums.
struct TExampleTotal {
  TOrderPlan Plan;
  const char *Total; // 15 significant digits
};

TEST(Breakdown, ExampleTotalsAreThoseWorkedOutAndTheMoneyAddsUpToThem) {
  const TStockProblem P = InitialExample();
  const TExampleTotal Totals[] = {
      {{{0, 0, 0}}, "0"},         {{{0, 0, 1}}, "1"},        {{{20, 20, 20}}, "40"},     {{{31, 0, 30}}, "45.2992"},
      {{{32, 0, 30}}, "45.0664"}, {{{30, 0, 30}}, "44.96"},  {{{31, 1, 30}}, "44.9928"}, {{{31, 0, 31}}, "44.8528"},
      {{{31, 0, 29}}, "44.5"},    {{{50, 50, 50}}, "11.49"},
  };
  for (const TExampleTotal &E : Totals) {
    SCOPED_TRACE(std::to_string(E.Plan.Stock[0]) + ", " + std::to_string(E.Plan.Stock[1]) + ", " +
                 std::to_string(E.Plan.Stock[2]));
    const TPlanReport Report = ReportPlan(P, E.Plan);
    EXPECT_EQ(Digits15(Report.Total), E.Total);
    long double Money = 0, Scale = 0;
    for (const TTitleReport &R : Report.Title) {
      Money += static_cast<long double>(R.Revenue) - R.Cost + R.HandBackMoney;
      Scale += std::fabs(static_cast<long double>(R.Revenue)) + std::fabs(R.Cost) + std::fabs(R.HandBackMoney);
    }
    EXPECT_EQ(Digits15(static_cast<double>(Money)), E.Total);
    EXPECT_LE(std::fabs(Money - std::strtold(E.Total, nullptr)), 0x1p-48L * Scale);
  }
}

// The identities of the header, on random problems and plans; Profit and
// Total are EvaluatePlan's; an overflow of the evaluation is the report's.
TEST(Breakdown, IdentitiesHoldOnRandomProblems) {
  const uint64_t S = TestSeed();
  SCOPED_TRACE("ZAPAS_SEED=" + std::to_string(S));
  TRandomProblems Maker(S + 3);
  int Checked = 0, Sums = 0;
  for (int i = 0; i < 3000; ++i) {
    const TStockProblem P = Maker.Make();
    const int32_t m = MaxLevel(P);
    const TOrderPlan Plan{{Maker.Pick(0, m), Maker.Pick(0, m), Maker.Pick(0, m)}};
    TPlanOutcome Outcome;
    try {
      Outcome = EvaluatePlan(P, Plan);
    } catch (const EOverflow &) {
      EXPECT_THROW(ReportPlan(P, Plan), EOverflow) << "problem " << i;
      continue;
    }
    TPlanReport Report;
    try {
      Report = ReportPlan(P, Plan);
    } catch (const EOverflow &) {
      continue; // a figure of the breakdown alone beyond the range
    }
    ++Checked;
    EXPECT_TRUE(SameBits(Report.Total, Outcome.Total)) << "problem " << i;
    bool Plain = true;
    for (int k = 0; k < std::clamp(P.LevelCount, 0, MaxLevelCount); ++k)
      for (int t = 0; t < TitleCount; ++t)
        Plain = Plain && P.Level[k] >= 0 && P.Frequency[t][k] >= 0;
    Sums += Plain;
    for (int t = 0; t < TitleCount; ++t) {
      const TTitleReport &R = Report.Title[t];
      EXPECT_TRUE(SameBits(R.Profit, Outcome.Profit[t])) << "problem " << i << " title " << t;
      const long double Money = static_cast<long double>(R.Revenue) - R.Cost + R.HandBackMoney;
      const long double Scale =
          std::fabs(static_cast<long double>(R.Revenue)) + std::fabs(R.Cost) + std::fabs(R.HandBackMoney);
      EXPECT_LE(std::fabs(Money - R.Profit), 0x1p-50L * Scale) << "problem " << i << " title " << t;
      if (Plain) {
        EXPECT_LE(std::fabs(static_cast<long double>(R.Sold) + R.Unmet - R.Demand), 0x1p-44L * R.Demand)
            << "problem " << i << " title " << t;
      }
      if (R.Demand == 0) {
        EXPECT_EQ(R.FillRate, 0) << "problem " << i << " title " << t;
      }
    }
  }
  EXPECT_GT(Checked, 2000);
  EXPECT_GT(Sums, 1000);
}

// Revenue and cost beyond the double range, though they cancel in the
// profit: the report raises EOverflow rather than give an infinity.
TEST(Breakdown, FigureBeyondTheRangeRaisesOverflow) {
  TStockProblem P = InitialExample();
  P.PurchasePrice[0] = P.SalePrice[0] = 1.5e308;
  const TOrderPlan Plan{{10, 0, 0}};
  EXPECT_NO_THROW(EvaluatePlan(P, Plan));
  EXPECT_THROW(ReportPlan(P, Plan), EOverflow);
  P.SalePrice[2] = 1e308;
  EXPECT_THROW(ReportPlan(P, {{0, 0, 30}}), EOverflow);
}

// ---------------------------------------------------------------------------
// The checks of the data

using K = TWarningKind;
using F = TWarningField;

struct WarningCase {
  const char *Name;
  std::function<void(TStockProblem &)> Change;
  std::vector<TInputWarning> Expected;
};
void PrintTo(const WarningCase &C, std::ostream *Out) { *Out << C.Name; }

std::string Text(const TInputWarning &W) {
  return "{kind " + std::to_string(static_cast<int>(W.Kind)) + ", title " + std::to_string(W.Title) + ", level " +
         std::to_string(W.Level) + ", field " + std::to_string(static_cast<int>(W.Field)) + ", other " +
         std::to_string(W.Other) + "}";
}

class Warnings : public testing::TestWithParam<WarningCase> {};

TEST_P(Warnings, Found) {
  TStockProblem P = InitialExample();
  GetParam().Change(P);
  std::string Expected, Got;
  for (const TInputWarning &W : GetParam().Expected)
    Expected += Text(W) + " ";
  for (const TInputWarning &W : CheckProblem(P))
    Got += Text(W) + " ";
  EXPECT_EQ(Got, Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, Warnings,
    testing::ValuesIn(std::vector<WarningCase>{
        {"None", [](TStockProblem &) {}, {}},
        {"SharesAboveOne", [](TStockProblem &P) { P.SwitchShare[2][0] = 0.6; },
         {{K::SharesAboveOne, 2, -1, F::SwitchShare, 0}}},
        {"SharesOfExactlyOne", [](TStockProblem &P) { P.SwitchShare[2][0] = 0.5; }, {}},
        {"SaleEqualToPurchase", [](TStockProblem &P) { P.SalePrice[1] = 0.7; },
         {{K::SaleNotAbovePurchase, 1, -1, F::SalePrice}}},
        {"SaleBelowPurchase", [](TStockProblem &P) { P.SalePrice[2] = 0.9; },
         {{K::SaleNotAbovePurchase, 2, -1, F::SalePrice}}},
        {"HandBackEqualToPurchase", [](TStockProblem &P) { P.ReturnPrice[0] = 0.5; },
         {{K::HandBackNotBelowPurchase, 0, -1, F::ReturnPrice}}},
        {"HandBackAbovePurchase", [](TStockProblem &P) { P.ReturnPrice[2] = 1.5; },
         {{K::HandBackNotBelowPurchase, 2, -1, F::ReturnPrice}}},
        {"NoDemand",
         [](TStockProblem &P) {
           for (double &f : P.Frequency[1])
             f = 0;
         },
         {{K::NoDemand, 1, -1, F::Frequency}}},
        {"NoLevels", [](TStockProblem &P) { P.LevelCount = 0; },
         {{K::NoDemand, 0, -1, F::Frequency}, {K::NoDemand, 1, -1, F::Frequency}, {K::NoDemand, 2, -1, F::Frequency}}},
        {"NegativeReturnPrice", [](TStockProblem &P) { P.ReturnPrice[1] = -0.1; },
         {{K::NegativeValue, 1, -1, F::ReturnPrice}}},
        {"NegativeShare", [](TStockProblem &P) { P.SwitchShare[0][2] = -0.2; },
         {{K::NegativeValue, 0, -1, F::SwitchShare, 2}}},
        {"NegativeLevel", [](TStockProblem &P) { P.Level[0] = -10; }, {{K::NegativeValue, -1, 0, F::Level}}},
        {"NegativeFrequency", [](TStockProblem &P) { P.Frequency[2][3] = -1; },
         {{K::NegativeValue, 2, 3, F::Frequency}}},
        // One entry per negative value, prices and shares title by title,
        // then levels, then frequencies; a negative purchase price is also
        // below the hand-back price.
        {"NegativesInOrder",
         [](TStockProblem &P) {
           P.Frequency[0][4] = -2;
           P.Frequency[0][1] = -1;
           P.Level[0] = -5;
           P.SwitchShare[1][0] = -0.1;
           P.PurchasePrice[2] = -1;
           P.SalePrice[1] = -1;
         },
         {{K::SaleNotAbovePurchase, 1, -1, F::SalePrice},
          {K::HandBackNotBelowPurchase, 2, -1, F::ReturnPrice},
          {K::NegativeValue, 1, -1, F::SalePrice},
          {K::NegativeValue, 1, -1, F::SwitchShare, 0},
          {K::NegativeValue, 2, -1, F::PurchasePrice},
          {K::NegativeValue, -1, 0, F::Level},
          {K::NegativeValue, 0, 1, F::Frequency},
          {K::NegativeValue, 0, 4, F::Frequency}}},
        {"LevelRepeated", [](TStockProblem &P) { P.Level[3] = 20; }, {{K::LevelsNotIncreasing, -1, 3, F::Level}}},
        {"LevelsFalling",
         [](TStockProblem &P) {
           P.Level[2] = 5;
           P.Level[5] = 35;
         },
         {{K::LevelsNotIncreasing, -1, 2, F::Level}, {K::LevelsNotIncreasing, -1, 5, F::Level}}},
        {"SlowSearch", [](TStockProblem &P) { P.Level[5] = SlowSearchLevel + 1; },
         {{K::SlowSearch, -1, 5, F::Level}}},
        {"LargestLevelNotYetSlow", [](TStockProblem &P) { P.Level[5] = SlowSearchLevel; }, {}},
        // The limit is the bounded search's: beyond it the search takes
        // years; below it, seconds at most.
        {"SlowSearchAboveTheBoundedSearchsLimit", [](TStockProblem &P) { P.Level[5] = 262144; },
         {{K::SlowSearch, -1, 5, F::Level}}},
        // A quarter of a second on many cores: no warning (a fault once).
        {"HundredThousandIsNotSlow", [](TStockProblem &P) { P.Level[5] = 100000; }, {}},
        // The last of equal largest levels, as MaxLevel takes it.
        {"SlowSearchRepeatedLevel",
         [](TStockProblem &P) {
           P.Level[1] = INT32_MAX;
           P.Level[4] = INT32_MAX;
         },
         {{K::LevelsNotIncreasing, -1, 2, F::Level},
          {K::LevelsNotIncreasing, -1, 5, F::Level},
          {K::SlowSearch, -1, 4, F::Level}}},
        // Levels and frequencies beyond LevelCount are not in use.
        {"UnusedCellsIgnored",
         [](TStockProblem &P) {
           P.LevelCount = 3;
           P.Level[4] = -1;
           P.Level[5] = 99999;
           P.Frequency[1][3] = -1;
         },
         {}},
        {"EveryKind",
         [](TStockProblem &P) {
           P.SwitchShare[0][1] = 1.5;
           P.SalePrice[0] = 0.4;
           P.ReturnPrice[1] = 0.8;
           for (double &f : P.Frequency[2])
             f = 0;
           P.Frequency[1][2] = -3;
           P.Level[3] = 10;
           P.Level[5] = 300000;
         },
         {{K::SharesAboveOne, 0, -1, F::SwitchShare, 1},
          {K::SaleNotAbovePurchase, 0, -1, F::SalePrice},
          {K::HandBackNotBelowPurchase, 1, -1, F::ReturnPrice},
          {K::NoDemand, 2, -1, F::Frequency},
          {K::NegativeValue, 1, 2, F::Frequency},
          {K::LevelsNotIncreasing, -1, 3, F::Level},
          {K::SlowSearch, -1, 5, F::Level}}},
    }),
    [](const auto &Info) { return std::string(Info.param.Name); });

// Which warnings are faults of the data, in the order CheckProblem gives
// them.
struct SeriousCase {
  const char *Name;
  std::function<void(TStockProblem &)> Change;
  std::vector<bool> Serious;
};
void PrintTo(const SeriousCase &C, std::ostream *Out) { *Out << C.Name; }

class Seriousness : public testing::TestWithParam<SeriousCase> {};

TEST_P(Seriousness, OfEachWarning) {
  TStockProblem P = InitialExample();
  GetParam().Change(P);
  std::vector<bool> Got;
  for (const TInputWarning &W : CheckProblem(P))
    Got.push_back(IsSeriousWarning(P, W));
  EXPECT_EQ(Got, GetParam().Serious);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, Seriousness,
    testing::ValuesIn(std::vector<SeriousCase>{
        {"None", [](TStockProblem &) {}, {}},
        {"SharesAboveOne", [](TStockProblem &P) { P.SwitchShare[2][0] = 0.6; }, {true}},
        {"SaleEqualToPurchase", [](TStockProblem &P) { P.SalePrice[1] = 0.7; }, {false}},
        {"SaleBelowPurchase", [](TStockProblem &P) { P.SalePrice[2] = 0.9; }, {true}},
        {"HandBackAbovePurchase", [](TStockProblem &P) { P.ReturnPrice[2] = 1.5; }, {false}},
        {"NoDemand",
         [](TStockProblem &P) {
           for (double &f : P.Frequency[1])
             f = 0;
         },
         {false}},
        // A fee for handing copies back is a price of its own choosing.
        {"NegativeReturnPrice", [](TStockProblem &P) { P.ReturnPrice[1] = -0.1; }, {false}},
        // Below the hand-back price too; a sale price above it.
        {"NegativePurchasePrice", [](TStockProblem &P) { P.PurchasePrice[0] = -0.5; }, {false, false}},
        // A negative sale price is below the purchase price.
        {"NegativeSalePrice", [](TStockProblem &P) { P.SalePrice[0] = -1; }, {true, false}},
        {"NegativeShare", [](TStockProblem &P) { P.SwitchShare[0][2] = -0.2; }, {true}},
        {"NegativeLevel", [](TStockProblem &P) { P.Level[0] = -10; }, {true}},
        {"NegativeFrequency", [](TStockProblem &P) { P.Frequency[2][3] = -1; }, {true}},
        {"LevelsFalling", [](TStockProblem &P) { P.Level[2] = 5; }, {false}},
        {"SlowSearch", [](TStockProblem &P) { P.Level[5] = SlowSearchLevel + 1; }, {false}},
    }),
    [](const auto &Info) { return std::string(Info.param.Name); });

// ---------------------------------------------------------------------------
// Profit curves

// Every stock of the example, each total EvaluatePlan's; the best plan's
// stock is the top of its curve.
TEST(ProfitCurve, EveryStockOfTheExample) {
  const TStockProblem P = InitialExample();
  const TOrderPlan Best{{31, 0, 30}};
  const double BestTotal = EvaluatePlan(P, Best).Total;
  for (int t = 0; t < TitleCount; ++t) {
    const std::vector<TCurvePoint> Curve = ProfitCurve(P, Best, t, 1000);
    ASSERT_EQ(Curve.size(), 51u) << t;
    double Top = -HUGE_VAL;
    for (int32_t q = 0; q <= 50; ++q) {
      TOrderPlan Plan = Best;
      Plan.Stock[t] = q;
      EXPECT_EQ(Curve[static_cast<size_t>(q)].Stock, q);
      EXPECT_TRUE(SameBits(Curve[static_cast<size_t>(q)].Total, EvaluatePlan(P, Plan).Total)) << t << " " << q;
      Top = std::max(Top, Curve[static_cast<size_t>(q)].Total);
    }
    EXPECT_TRUE(SameBits(Top, BestTotal)) << t;
    EXPECT_TRUE(SameBits(Curve[static_cast<size_t>(Best.Stock[t])].Total, BestTotal)) << t;
  }
}

// Thinned to a few points: the ends and the extremes stay.
TEST(ProfitCurve, ThinnedKeepsTheEndsAndTheExtremes) {
  const TStockProblem P = InitialExample();
  const std::vector<TCurvePoint> Full = ProfitCurve(P, {{31, 0, 30}}, 2, 1000);
  const std::vector<TCurvePoint> Thin = ProfitCurve(P, {{31, 0, 30}}, 2, 8);
  ASSERT_LE(Thin.size(), 8u);
  EXPECT_EQ(Thin.front().Stock, 0);
  EXPECT_EQ(Thin.back().Stock, 50);
  const auto ByTotal = [](const TCurvePoint &A, const TCurvePoint &B) { return A.Total < B.Total; };
  EXPECT_EQ(std::max_element(Thin.begin(), Thin.end(), ByTotal)->Stock,
            std::max_element(Full.begin(), Full.end(), ByTotal)->Stock);
  EXPECT_EQ(std::min_element(Thin.begin(), Thin.end(), ByTotal)->Total,
            std::min_element(Full.begin(), Full.end(), ByTotal)->Total);
}

// The largest level there is: a bounded number of stocks evaluated, every
// level and the plan's stock among them. (Its time is a benchmark's:
// BM_ProfitCurveHugeLevel in bench/plan_report_bench.)
TEST(ProfitCurve, HugestLevelEvaluatesABoundedNumberOfStocks) {
  TStockProblem P = InitialExample();
  P.Level[5] = INT32_MAX;
  const TOrderPlan Plan{{31, 0, 30}};
  const std::vector<TCurvePoint> All = ProfitCurve(P, Plan, 0, INT_MAX);
  ASSERT_GE(All.size(), static_cast<size_t>(ProfitCurveMaxStocks));
  EXPECT_LE(All.size(), static_cast<size_t>(ProfitCurveMaxStocks) + 3 * 6 + 1);
  EXPECT_EQ(All.front().Stock, 0);
  EXPECT_EQ(All.back().Stock, INT32_MAX);
  for (size_t i = 1; i < All.size(); ++i)
    ASSERT_LT(All[i - 1].Stock, All[i].Stock) << i;
  for (const int32_t q : {9, 10, 11, 30, 31, 40, 41})
    EXPECT_TRUE(std::any_of(All.begin(), All.end(), [&](const TCurvePoint &C) { return C.Stock == q; })) << q;
  for (const size_t i : {size_t{0}, All.size() / 2, All.size() - 1}) {
    TOrderPlan Varied = Plan;
    Varied.Stock[0] = All[i].Stock;
    EXPECT_TRUE(SameBits(All[i].Total, EvaluatePlan(P, Varied).Total)) << All[i].Stock;
  }
  EXPECT_LE(ProfitCurve(P, Plan, 1, 500).size(), 500u);
}

TEST(ProfitCurve, OverflowPropagates) {
  TStockProblem P = InitialExample();
  P.SalePrice[1] = 1e308;
  EXPECT_THROW(ProfitCurve(P, {{31, 0, 30}}, 1, 100), EOverflow);
}

TEST(ProfitCurve, TitleOutOfRangeGivesNone) {
  EXPECT_TRUE(ProfitCurve(InitialExample(), {{31, 0, 30}}, -1, 100).empty());
  EXPECT_TRUE(ProfitCurve(InitialExample(), {{31, 0, 30}}, 3, 100).empty());
}

std::vector<TCurvePoint> Curve(const std::vector<double> &Totals) {
  std::vector<TCurvePoint> Out;
  for (size_t i = 0; i < Totals.size(); ++i)
    Out.push_back({static_cast<int32_t>(i), Totals[i]});
  return Out;
}

std::vector<int32_t> Stocks(const std::vector<TCurvePoint> &Points) {
  std::vector<int32_t> Out;
  for (const TCurvePoint &P : Points)
    Out.push_back(P.Stock);
  return Out;
}

struct ThinCase {
  const char *Name;
  std::vector<double> Totals;
  int MaxPoints;
  std::vector<int32_t> Expected;
};
void PrintTo(const ThinCase &C, std::ostream *Out) { *Out << C.Name; }

class ThinCurveCases : public testing::TestWithParam<ThinCase> {};

TEST_P(ThinCurveCases, Keeps) {
  const ThinCase &C = GetParam();
  EXPECT_EQ(Stocks(ThinCurve(Curve(C.Totals), C.MaxPoints)), C.Expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, ThinCurveCases,
                         testing::ValuesIn(std::vector<ThinCase>{
                             {"FitsAsItIs", {3, 1, 2}, 4, {0, 1, 2}},
                             {"EmptyStaysEmpty", {}, 4, {}},
                             // Two stretches of four: the lowest and the highest of each.
                             {"LowAndHighOfEachStretch", {0, 5, 1, 9, 2, -3, 4, 4, 8, 1}, 6, {0, 2, 3, 5, 8, 9}},
                             // Fewer than 4 counts as 4: one stretch between the ends.
                             {"AtLeastFour", {0, 5, 1, 9, 2, -3, 4, 4, 8, 1}, 1, {0, 3, 5, 9}},
                             // A flat stretch keeps its first point once.
                             {"FlatStretch", {1, 1, 1, 1, 1, 1, 1}, 4, {0, 1, 6}},
                             // A single spike survives any thinning.
                             {"Spike", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7, 0, 0, 0, 0, 0}, 4, {0, 1, 13, 18}},
                         }),
                         [](const auto &Info) { return std::string(Info.param.Name); });

// Random curves: at most MaxPoints, in order, ends first and last, the
// greatest and the least total kept.
TEST(ThinCurve, RandomCurvesKeepTheirExtremes) {
  TRandomProblems Maker(TestSeed());
  for (int i = 0; i < 300; ++i) {
    std::vector<double> Totals(static_cast<size_t>(Maker.Pick(1, 400)));
    for (double &T : Totals)
      T = Maker.Pick(-50, 50);
    const int Max = Maker.Pick(0, 60);
    const std::vector<TCurvePoint> Points = Curve(Totals);
    const std::vector<TCurvePoint> Thin = ThinCurve(Points, Max);
    ASSERT_LE(Thin.size(), static_cast<size_t>(std::max(Max, 4))) << i;
    EXPECT_EQ(Thin.front().Stock, 0) << i;
    EXPECT_EQ(Thin.back().Stock, Points.back().Stock) << i;
    for (size_t j = 1; j < Thin.size(); ++j)
      ASSERT_LT(Thin[j - 1].Stock, Thin[j].Stock) << i;
    for (const TCurvePoint &C : Thin)
      ASSERT_EQ(C.Total, Totals[static_cast<size_t>(C.Stock)]) << i;
    const auto ByTotal = [](const TCurvePoint &A, const TCurvePoint &B) { return A.Total < B.Total; };
    EXPECT_EQ(std::max_element(Thin.begin(), Thin.end(), ByTotal)->Total,
              *std::max_element(Totals.begin(), Totals.end()))
        << i;
    EXPECT_EQ(std::min_element(Thin.begin(), Thin.end(), ByTotal)->Total,
              *std::min_element(Totals.begin(), Totals.end()))
        << i;
  }
}

// ---------------------------------------------------------------------------
// Without switching

TEST(WithoutSwitching, ZeroesTheSixSharesOnly) {
  TStockProblem P = InitialExample();
  for (int t = 0; t < TitleCount; ++t)
    P.SwitchShare[t][t] = 7; // never read, kept as it is
  const TStockProblem Q = WithoutSwitching(P);
  for (int t = 0; t < TitleCount; ++t)
    for (int u = 0; u < TitleCount; ++u)
      EXPECT_EQ(Q.SwitchShare[t][u], t == u ? 7.0 : 0.0) << t << " " << u;
  TStockProblem Back = Q;
  std::memcpy(Back.SwitchShare, P.SwitchShare, sizeof P.SwitchShare);
  EXPECT_EQ(std::memcmp(&Back, &P, sizeof P), 0);
  // Nobody switches: no extra sales in any plan.
  const TPlanOutcome O = EvaluatePlan(Q, {{31, 0, 30}});
  for (int t = 0; t < TitleCount; ++t)
    EXPECT_EQ(O.Extra[t], 0) << t;
}

} // namespace
