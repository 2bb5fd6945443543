// A week's demand and its plans: the header's examples of the kinds of day,
// the recency and the short kinds in one table; the faults; and a year's
// record with a weekday effect, whose test finds the effect where it is and
// whose week of plans earns at least what one plan for every day earns on
// the same week.

#include "model/PlanEvaluation.h"
#include "model/WeekDemand.h"
#include "tests/support/ExampleProblem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr double NoHalfLife = std::numeric_limits<double>::infinity();

// Известия on seven dated days, Monday (age 6) to Sunday (age 0): 10 copies
// sold of 30 on weekdays, 20 on Saturday and Sunday.
TDatedRecord sevenDays() {
  TDatedRecord Record;
  for (int w = 0; w < 7; ++w)
    Record[0].push_back({{30, w < 5 ? 10 : 20}, w, 6 - w});
  return Record;
}

struct TKindRow {
  std::vector<int32_t> Level;
  std::vector<double> Probability;
  int Days;
  bool TooShort;
};

struct TWeekCase {
  const char *Name;
  TDayGrouping Grouping;
  double HalfLife;
  std::vector<TKindRow> Kinds; // Известия's, per kind
  std::vector<std::string> Codes;
};

class WeekExamples : public testing::TestWithParam<TWeekCase> {};

TEST_P(WeekExamples, KindsOfTheSevenDays) {
  const TWeekCase &C = GetParam();
  const TWeekDemand Week = EstimateWeek(sevenDays(), C.Grouping, C.HalfLife);
  ASSERT_EQ(Week.Kinds.size(), C.Kinds.size());
  EXPECT_EQ(Week.NewestWeekday, 6);
  for (std::size_t g = 0; g < C.Kinds.size(); ++g) {
    SCOPED_TRACE(C.Codes[g]);
    const TKindDemand &Kind = Week.Kinds[g];
    EXPECT_STREQ(DayKindCode(C.Grouping, static_cast<int>(g)), C.Codes[g].c_str());
    EXPECT_EQ(Kind.Days[0], C.Kinds[g].Days);
    EXPECT_EQ(Kind.TooShort[0], C.Kinds[g].TooShort);
    EXPECT_FALSE(Kind.TooShort[1]) << "a title without days is never too short: it has no estimate at all";
    EXPECT_EQ(Kind.Estimate[0].Level, C.Kinds[g].Level);
    ASSERT_EQ(Kind.Estimate[0].Probability.size(), C.Kinds[g].Probability.size());
    for (std::size_t k = 0; k < C.Kinds[g].Probability.size(); ++k)
      EXPECT_NEAR(Kind.Estimate[0].Probability[k], C.Kinds[g].Probability[k], 1e-15);
    EXPECT_TRUE(Kind.HasDays);
    // The kind's whole table is the one the fill writes: Известия's row
    // sums to WholeDemandTotal, the titles without days are zeros.
    int64_t Sum = 0;
    for (int32_t F : Kind.Whole.Frequency[0])
      Sum += F;
    EXPECT_EQ(Sum, WholeDemandTotal);
    for (int32_t F : Kind.Whole.Frequency[2])
      EXPECT_EQ(F, 0);
  }
}

const TKindRow AllSeven{{10, 20}, {5.0 / 7, 2.0 / 7}, 7, false};
const TKindRow ShortOne{{10, 20}, {5.0 / 7, 2.0 / 7}, 1, true};

INSTANTIATE_TEST_SUITE_P(
    WeekDemand, WeekExamples,
    testing::Values(
        TWeekCase{"AllDaysOneKind", TDayGrouping::AllDays, NoHalfLife, {AllSeven}, {"all"}},
        TWeekCase{"SaturdayAndSundayTooShortTakeAllDays",
                  TDayGrouping::WeekdaysSaturdaySunday,
                  NoHalfLife,
                  {{{10}, {1}, 5, false}, ShortOne, ShortOne},
                  {"Mon-Fri", "Sat", "Sun"}},
        TWeekCase{"EachWeekdayTooShort",
                  TDayGrouping::EachWeekday,
                  NoHalfLife,
                  {ShortOne, ShortOne, ShortOne, ShortOne, ShortOne, ShortOne, ShortOne},
                  {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"}},
        // Sunday 1, Saturday 1/2, Friday 1/4 ... Monday 1/64: weekdays
        // 31/64 of 127/64.
        TWeekCase{
            "HalfLifeOfOneDay", TDayGrouping::AllDays, 1.0, {{{10, 20}, {31.0 / 127, 96.0 / 127}, 7, false}}, {"all"}}),
    [](const testing::TestParamInfo<TWeekCase> &Info) { return std::string(Info.param.Name); });

TEST(WeekDemand, EqualWeightsGiveTheEstimateOfTheDaysToTheBit) {
  // No half-life, and a half-life so long that every weight is 1 anyway.
  const TDatedRecord Record = sevenDays();
  std::vector<TSalesDay> Days;
  for (const TDatedDay &D : Record[0])
    Days.push_back(D.Figures);
  const TDemandEstimate Plain = EstimateDemand(Days);
  for (const double HalfLife : {NoHalfLife, 1e300}) {
    const TWeekDemand Week = EstimateWeek(Record, TDayGrouping::AllDays, HalfLife);
    EXPECT_EQ(Week.All.Estimate[0].Probability, Plain.Probability);
    EXPECT_EQ(Week.Kinds[0].Estimate[0].Probability, Plain.Probability);
  }
}

TEST(WeekDemand, KindOfTheNextDay) {
  EXPECT_EQ(KindOfNextDay(TDayGrouping::EachWeekday, 6), 0);             // Sunday -> Monday
  EXPECT_EQ(KindOfNextDay(TDayGrouping::WeekdaysSaturdaySunday, 4), 1);  // Friday -> Saturday
  EXPECT_EQ(KindOfNextDay(TDayGrouping::WeekdaysSaturdaySunday, 5), 2);  // Saturday -> Sunday
  EXPECT_EQ(KindOfNextDay(TDayGrouping::WeekdaysSaturdaySunday, -1), 0); // no dates
  EXPECT_EQ(DaysInWeek(TDayGrouping::WeekdaysSaturdaySunday, 0), 5);
  EXPECT_EQ(DaysInWeek(TDayGrouping::AllDays, 0), 7);
  EXPECT_EQ(DayGroupingOfCode("weekdays"), TDayGrouping::WeekdaysSaturdaySunday);
  EXPECT_EQ(DayGroupingOfCode("each"), TDayGrouping::EachWeekday);
  EXPECT_EQ(DayGroupingOfCode("all"), TDayGrouping::AllDays);
  EXPECT_EQ(DayGroupingOfCode("Weekdays"), std::nullopt);
}

TEST(WeekDemand, NewestWeekdayFromAnyDatedDay) {
  // The newest row has no day of Известия: its weekday still follows from
  // an older day's weekday and age (a Wednesday 3 days old: a Saturday).
  TDatedRecord Record;
  Record[0].push_back({{10, 3}, 2, 3});
  Record[1].push_back({{10, 4}, 5, 0});
  EXPECT_EQ(EstimateWeek(Record, TDayGrouping::EachWeekday, NoHalfLife).NewestWeekday, 5);
}

TEST(WeekDemand, Faults) {
  TDatedRecord Undated;
  Undated[0].push_back({{10, 3}, -1, 0});
  EXPECT_NO_THROW(EstimateWeek(Undated, TDayGrouping::AllDays, NoHalfLife));
  EXPECT_THROW(EstimateWeek(Undated, TDayGrouping::WeekdaysSaturdaySunday, NoHalfLife), std::invalid_argument);

  TDatedRecord Bad = sevenDays();
  Bad[0][3].Figures = {3, 4};
  try {
    EstimateWeek(Bad, TDayGrouping::EachWeekday, NoHalfLife);
    FAIL() << "a day selling more than delivered was estimated from";
  } catch (const ESalesDayError &E) {
    EXPECT_EQ(E.Day, 3) << "the day's index among the title's days, not within its kind";
  }
  TDatedRecord Old = sevenDays();
  Old[0][0].Age = -1;
  EXPECT_THROW(EstimateWeek(Old, TDayGrouping::AllDays, 7), std::invalid_argument);
  TDatedRecord Weekday = sevenDays();
  Weekday[0][0].Weekday = 7;
  EXPECT_THROW(EstimateWeek(Weekday, TDayGrouping::EachWeekday, NoHalfLife), std::invalid_argument);

  TSearchControl Control;
  EXPECT_THROW(PlanWeek(InitialExample(), {}, EstimateWeek({}, TDayGrouping::AllDays, NoHalfLife), Control),
               std::invalid_argument);
}

// Regression: a kind whose days are all so old that their weights round to
// 0 would give its titles a row of zeros; it takes the estimate of all
// days instead, as a short kind does.
TEST(WeekDemand, AKindOfWeightlessDaysTakesAllDays) {
  TDatedRecord Record;
  for (int i = 0; i < 7; ++i)
    Record[0].push_back({{30, 12}, 0, 7 * (i + 300)}); // Mondays, 2100+ days old
  for (int i = 0; i < 6; ++i)
    Record[0].push_back({{30, 20}, 1 + i, 5 - i}); // the last week's other days
  const TWeekDemand Week = EstimateWeek(Record, TDayGrouping::EachWeekday, 1.0);
  EXPECT_EQ(Week.Kinds[0].Days[0], 7);
  EXPECT_TRUE(Week.Kinds[0].TooShort[0]);
  EXPECT_EQ(Week.Kinds[0].Estimate[0].Level, Week.All.Estimate[0].Level);
}

// A year of 364 days, from a Monday (age 363) to a Sunday (age 0), made
// with a fixed seed: Известия sells more on Saturdays and less on Sundays,
// Правда alike every day, SPID-инфо more at the weekend. Demand is the
// mean plus the sum of two draws from -10..10 (std::mt19937_64 is the same
// everywhere; the draws take its numbers modulo 21); deliveries 35 to 60,
// so some days sell out.
TDatedRecord yearWithAWeekdayEffect() {
  std::mt19937_64 Random(20260301);
  const int Mean[TitleCount][7] = {
      {30, 30, 30, 30, 30, 45, 22}, {28, 28, 28, 28, 28, 28, 28}, {18, 18, 18, 18, 18, 32, 32}};
  TDatedRecord Record;
  for (int Day = 0; Day < 364; ++Day) {
    const int Weekday = Day % 7;
    for (int t = 0; t < TitleCount; ++t) {
      const auto Draw = [&] { return static_cast<int>(Random() % 21) - 10; };
      const int Demand = std::max(0, Mean[t][Weekday] + Draw() + Draw());
      const int Delivered = 35 + static_cast<int>(Random() % 26);
      Record[static_cast<std::size_t>(t)].push_back({{Delivered, std::min(Demand, Delivered)}, Weekday, 363 - Day});
    }
  }
  return Record;
}

TEST(WeekDemand, AYearWithAWeekdayEffect) {
  const TDatedRecord Record = yearWithAWeekdayEffect();
  const TWeekDemand Week = EstimateWeek(Record, TDayGrouping::WeekdaysSaturdaySunday, NoHalfLife);
  EXPECT_LT(Week.Test[0].PValue, 1e-6) << "Известия differs by day";
  EXPECT_GT(Week.Test[1].PValue, 0.05) << "Правда does not";
  EXPECT_LT(Week.Test[2].PValue, 1e-6) << "SPID-инфо differs by day";
  EXPECT_EQ(Week.Test[0].DegreesOfFreedom, 2);
  EXPECT_EQ(Week.Kinds[0].Days[0], 260);
  EXPECT_EQ(Week.Kinds[1].Days[0], 52);
  EXPECT_EQ(Week.Kinds[2].Days[0], 52);
  EXPECT_EQ(Week.NewestWeekday, 6);
  EXPECT_EQ(KindOfNextDay(Week.Grouping, Week.NewestWeekday), 0);

  const TStockProblem Example = InitialExample();
  TSearchControl Control;
  const TWeekPlans Plans = PlanWeek(Example, {}, Week, Control);
  ASSERT_TRUE(Plans.WeekProfit.has_value());
  ASSERT_EQ(Plans.Kinds.size(), 3U);

  // One plan for every day, from one table of all days.
  const TWeekDemand All = EstimateWeek(Record, TDayGrouping::AllDays, NoHalfLife);
  const TWeekPlans OnePlan = PlanWeek(Example, {}, All, Control);
  ASSERT_TRUE(OnePlan.WeekProfit.has_value());
  const TOrderPlan Every = OnePlan.Kinds[0].Answer.Best->Plan;
  // That plan priced on each kind's own table: no kind's best plan earns
  // less on its kind, so the week of plans earns at least this. (Priced so
  // it earns less than 7 x its profit on the table of all days: the table
  // of all days takes the titles' demands as independent, and here the
  // weekend raises two titles' demand together, where switchers find the
  // other title sold out too. Without switching the two agree.)
  long double Same = 0;
  for (std::size_t g = 0; g < 3; ++g) {
    const TStockProblem Kind = ProblemWithDemand(Example, Week.Kinds[g].Whole);
    const double OnKind = EvaluatePlan(Kind, Every).Total;
    EXPECT_GE(Plans.Kinds[g].ProfitPerDay, OnKind) << DayKindCode(Week.Grouping, static_cast<int>(g));
    Same += Plans.Kinds[g].DaysInWeek * static_cast<long double>(OnKind);
  }
  EXPECT_GE(*Plans.WeekProfit, static_cast<double>(Same));
  // The figures docs/user-guide.md gives.
  const auto Stocks = [](const TKindPlan &P) {
    const TOrderPlan &Plan = P.Answer.Best->Plan;
    return std::to_string(Plan.Stock[0]) + "/" + std::to_string(Plan.Stock[1]) + "/" + std::to_string(Plan.Stock[2]);
  };
  EXPECT_NEAR(Week.Test[0].PValue, 4.33e-19, 0.01e-19);
  EXPECT_NEAR(Week.Test[1].PValue, 0.309, 0.001);
  EXPECT_NEAR(Week.Test[2].PValue, 6.16e-28, 0.01e-28);
  EXPECT_EQ(Stocks(Plans.Kinds[0]), "39/0/26");
  EXPECT_EQ(Stocks(Plans.Kinds[1]), "53/0/42");
  EXPECT_EQ(Stocks(Plans.Kinds[2]), "33/1/40");
  EXPECT_NEAR(Plans.Kinds[0].ProfitPerDay, 45.4054, 5e-5);
  EXPECT_NEAR(Plans.Kinds[1].ProfitPerDay, 68.4004, 5e-5);
  EXPECT_NEAR(Plans.Kinds[2].ProfitPerDay, 56.5567, 5e-5);
  EXPECT_NEAR(*Plans.WeekProfit, 351.9841, 5e-5);
  EXPECT_EQ(Stocks(OnePlan.Kinds[0]), "40/0/30");
  EXPECT_NEAR(*OnePlan.WeekProfit, 346.6029, 5e-5);
  EXPECT_NEAR(static_cast<double>(Same), 314.6238, 5e-5);
}

TEST(WeekDemand, AStopLeavesTheWeekUnfinished) {
  TSearchControl Control;
  Control.RequestStop();
  const TWeekPlans Plans = PlanWeek(
      InitialExample(), {}, EstimateWeek(sevenDays(), TDayGrouping::WeekdaysSaturdaySunday, NoHalfLife), Control);
  ASSERT_EQ(Plans.Kinds.size(), 3U);
  for (const TKindPlan &P : Plans.Kinds)
    EXPECT_EQ(P.Answer.Kind, TAnswerKind::Unfinished);
  EXPECT_FALSE(Plans.WeekProfit.has_value()) << "no week's profit of plans not found";
}

TEST(WeekDemand, TheWeeksProfitAddsTheKindsByTheirDays) {
  // Each kind's plan is its table's answer, and the week adds them 5, 1, 1.
  const TWeekDemand Week = EstimateWeek(yearWithAWeekdayEffect(), TDayGrouping::WeekdaysSaturdaySunday, 28);
  TSearchControl Control;
  const TWeekPlans Plans = PlanWeek(InitialExample(), {}, Week, Control);
  long double Sum = 0;
  for (std::size_t g = 0; g < 3; ++g) {
    const TCalculationAnswer Own = AnswerCalculation(ProblemWithDemand(InitialExample(), Week.Kinds[g].Whole));
    ASSERT_TRUE(Own.Best);
    EXPECT_EQ(Plans.Kinds[g].ProfitPerDay, Own.Best->Outcome.Total);
    Sum += (g == 0 ? 5 : 1) * static_cast<long double>(Own.Best->Outcome.Total);
  }
  EXPECT_EQ(*Plans.WeekProfit, static_cast<double>(Sum));
}

} // namespace
