// One day's outcomes of a plan: the figures of the header's examples, a
// case worked by hand, the quantile rule, and the fast enumeration against
// the straightforward one (every combination evaluated with EvaluatePlan
// on its one-day problem) on random problems and thread counts.

#include "tests/support/ModelTestSupport.h"
#include "tests/support/ProblemMaker.h"

#include "model/DayOutcomes.h"
#include "model/reference/DayOutcomesReference.h"
#include "core/Exceptions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

namespace {

// The outcomes, or nothing when the enumeration raised EOverflow.
using TResult = std::optional<TDayOutcomes>;

template <typename F> TResult Guarded(F &&Enumerate) {
  try {
    return Enumerate();
  } catch (const EOverflow &) {
    return std::nullopt;
  }
}

testing::AssertionResult SameOutcomes(const TResult &Expected, const TResult &Actual) {
  if (Expected.has_value() != Actual.has_value())
    return testing::AssertionFailure() << (Expected ? "unexpected overflow" : "overflow expected");
  if (!Expected)
    return testing::AssertionSuccess();
  const TDayOutcomes &E = *Expected, &A = *Actual;
  if (E.Total.size() != A.Total.size() || A.Probability.size() != A.Total.size())
    return testing::AssertionFailure() << E.Total.size() << " totals expected, got " << A.Total.size() << " with "
                                       << A.Probability.size() << " probabilities";
  for (size_t r = 0; r < E.Total.size(); ++r)
    if (!SameBits(E.Total[r], A.Total[r]) || !SameBits(E.Probability[r], A.Probability[r]))
      return testing::AssertionFailure() << "total " << r << ": expected " << Shortest(E.Total[r]) << " at "
                                         << Shortest(E.Probability[r]) << ", got " << Shortest(A.Total[r]) << " at "
                                         << Shortest(A.Probability[r]);
  if (!SameBits(E.Mean, A.Mean) || !SameBits(E.LossChance, A.LossChance))
    return testing::AssertionFailure() << "mean " << Shortest(A.Mean) << " loss " << Shortest(A.LossChance)
                                       << ", expected " << Shortest(E.Mean) << " and " << Shortest(E.LossChance);
  for (int t = 0; t < TitleCount; ++t)
    if (!SameBits(E.SellOutChance[t], A.SellOutChance[t]))
      return testing::AssertionFailure() << "sell-out of title " << t;
  return testing::AssertionSuccess();
}

TDayOutcomes Threaded(const TStockProblem &P, const TOrderPlan &Plan, unsigned Threads) {
  TSearchControl Control;
  Control.SetThreadCount(Threads);
  return DayOutcomes(P, Plan, &Control);
}

// Two titles of levels 0 and 10, half and half; the third has no demand.
// Plan (5, 5, 0), buying at 1, selling at 2, returning at 0.5, a share of
// 0.5 of each title's disappointed customers for the other (the switching
// step takes half of it: a quarter of the shortage):
//   (0, 0)   both keep 5: 2 x (-5 + 5 x 0.5)                 = -5
//   (10, 0)  title 0 sells 5 and misses 5: 1.25 of them buy
//            title 1, which keeps 3.75:
//            5 + (-5 + 1.25 x 2 + 3.75 x 0.5)                = 4.375, and so (0, 10)
//   (10, 10) both sell 5: 2 x 5                              = 10
// Mean -5/4 + 4.375/2 + 10/4 = 3.4375. The model averages first: each title
// sells 2.5, keeps 2.5 and offers 0.625 to the other, all of which it
// sells: 2 x (-5 + 3.125 x 2 + 1.875 x 0.5) = 4.375.
TStockProblem TwoLevels() {
  TStockProblem P = EmptyProblem({0, 10});
  for (int t = 0; t < 2; ++t) {
    P.PurchasePrice[t] = 1;
    P.SalePrice[t] = 2;
    P.ReturnPrice[t] = 0.5;
    P.Frequency[t][0] = P.Frequency[t][1] = 1;
  }
  P.SwitchShare[0][1] = P.SwitchShare[1][0] = 0.5;
  NormaliseFrequencies(P);
  return P;
}

TEST(DayOutcomes, TwoLevelsByHand) {
  const TStockProblem P = TwoLevels();
  const TOrderPlan Plan{{5, 5, 0}};
  const TDayOutcomes D = DayOutcomes(P, Plan);
  EXPECT_EQ(D.Total, (std::vector<double>{-5, 4.375, 10}));
  EXPECT_EQ(D.Probability, (std::vector<double>{0.25, 0.5, 0.25}));
  EXPECT_EQ(D.Mean, 3.4375);
  EXPECT_EQ(D.LossChance, 0.25);
  EXPECT_EQ(D.SellOutChance[0], 0.5);
  EXPECT_EQ(D.SellOutChance[1], 0.5);
  EXPECT_EQ(D.SellOutChance[2], 0); // no demand
  EXPECT_EQ(EvaluatePlan(P, Plan).Total, 4.375);
  const double Quantiles[][2] = {{0.05, -5}, {0.25, -5}, {0.5, 4.375}, {0.75, 4.375}, {0.95, 10}};
  for (const auto &[Q, Expected] : Quantiles)
    EXPECT_EQ(DayQuantile(D, Q), Expected) << Q;
}

// The header's example, to the digits it gives.
TEST(DayOutcomes, BuiltInExample) {
  const TStockProblem P = InitialExample();
  const TOrderPlan Plan{{31, 0, 30}};
  const TDayOutcomes D = DayOutcomes(P, Plan);
  ASSERT_EQ(D.Total.size(), 106u);
  const struct {
    const char *Name;
    double Value, Expected, Within;
  } Rows[] = {
      {"worst", D.Total.front(), -27.3, 1e-12},
      {"best", D.Total.back(), 45.5, 1e-12},
      {"mean", D.Mean, 36.10, 0.005},
      {"loss chance", D.LossChance, 0.0164, 0.00005},
      {"5 %", DayQuantile(D, 0.05), 12.7, 1e-12},
      {"median", DayQuantile(D, 0.5), 40.7, 1e-12},
      {"75 %", DayQuantile(D, 0.75), 45.5, 0},
      {"95 %", DayQuantile(D, 0.95), 45.5, 0},
      {"sell-out 0", D.SellOutChance[0], 0.14, 1e-12},
      {"sell-out 1", D.SellOutChance[1], 1, 0},
      {"sell-out 2", D.SellOutChance[2], 0.39, 1e-12},
      {"model's mean", EvaluatePlan(P, Plan).Total, 45.30, 0.005},
  };
  for (const auto &Row : Rows)
    EXPECT_NEAR(Row.Value, Row.Expected, Row.Within) << Row.Name;
}

TEST(DayQuantile, Rule) {
  TDayOutcomes D;
  D.Total = {-2, 1, 5};
  D.Probability = {0.25, 0.5, 0.25};
  const double Rows[][2] = {{0.05, -2}, {0.25, -2}, {0.26, 1}, {0.75, 1}, {0.76, 5}, {1, 5}, {0, -2}, {1.5, 5}};
  for (const auto &[P, Expected] : Rows)
    EXPECT_EQ(DayQuantile(D, P), Expected) << "P " << P;
  EXPECT_TRUE(std::isnan(DayQuantile(TDayOutcomes{}, 0.5)));
}

// Probabilities that do not reach 1 (a row of the table rounded down):
// the last total answers.
TEST(DayQuantile, ShortOfOne) {
  TDayOutcomes D;
  D.Total = {3, 4};
  D.Probability = {0.5, 0.4999};
  EXPECT_EQ(DayQuantile(D, 0.9999999), 4);
}

TEST(DayOutcomes, StopBeforeStart) {
  TSearchControl Control;
  Control.RequestStop();
  const TDayOutcomes D = DayOutcomes(InitialExample(), {{31, 0, 30}}, &Control);
  EXPECT_TRUE(D.Total.empty());
  EXPECT_TRUE(D.Probability.empty());
  EXPECT_TRUE(Control.Stopped());
  EXPECT_EQ(Control.Examined(), 0u);

  TSearchControl Done;
  EXPECT_FALSE(DayOutcomes(InitialExample(), {{31, 0, 30}}, &Done).Total.empty());
  EXPECT_FALSE(Done.Stopped());
  EXPECT_EQ(Done.Examined(), 1u);
  EXPECT_EQ(Done.Total(), 1u);
}

// A day whose figures are beyond the double range raises, as EvaluatePlan
// does on that day, on one thread and on several.
TEST(DayOutcomes, OverflowOnOneDay) {
  TStockProblem P = TwoLevels();
  P.SalePrice[1] = 1e308;
  NormaliseFrequencies(P);
  for (unsigned Threads : {1u, 4u})
    EXPECT_THROW(Threaded(P, {{5, 5, 0}}, Threads), EOverflow) << Threads;
  EXPECT_THROW(DayOutcomesStraightforward(P, {{5, 5, 0}}), EOverflow);
}

// A plan's stocks around the levels of the problem, negative now and then.
TOrderPlan RandomPlan(TRandomProblems &Random, const TStockProblem &P) {
  const int32_t Top = MaxLevel(P) + 2;
  TOrderPlan Plan{};
  for (int t = 0; t < TitleCount; ++t)
    Plan.Stock[t] = Random.Pick(0, 9) == 0 ? Random.Pick(-3, 0) : Random.Pick(0, Top);
  return Plan;
}

uint64_t Combinations(const TStockProblem &P) {
  uint64_t Count = 1;
  for (int t = 0; t < TitleCount; ++t) {
    uint64_t Days = 0;
    for (int k = 0; k < UsedLevels(P); ++k)
      Days += P.Frequency[t][k] != 0;
    Count *= std::max<uint64_t>(Days, 1);
  }
  return Count;
}

// Random problems with equal and negative levels, rows of zeros, negative
// frequencies, zero and negative shares, extreme magnitudes: the same
// totals, probabilities and figures, bit for bit, on 1, 3 and the chosen
// number of threads.
TEST(DayOutcomes, MatchesStraightforwardOnRandomProblems) {
  TRandomProblems Random(TestSeed());
  const int Problems = 600;
  int Compared = 0, Overflows = 0;
  for (int n = 0; n < Problems; ++n) {
    TStockProblem P = Random.Make(n % 3 == 0 ? TRandomProblems::TSize::Middling : TRandomProblems::TSize::Small);
    try {
      NormaliseFrequencies(P);
    } catch (const EOverflow &) {
      continue;
    }
    if (Combinations(P) > (SanitizedBuild ? 20000u : 150000u))
      continue;
    for (int Trial = 0; Trial < 2; ++Trial) {
      const TOrderPlan Plan = RandomPlan(Random, P);
      const TResult Expected = Guarded([&] { return DayOutcomesStraightforward(P, Plan); });
      Overflows += !Expected;
      ++Compared;
      for (unsigned Threads : {1u, 3u, 0u})
        ASSERT_TRUE(SameOutcomes(Expected, Guarded([&] { return Threaded(P, Plan, Threads); })))
            << "problem " << n << " plan " << Plan.Stock[0] << "," << Plan.Stock[1] << "," << Plan.Stock[2]
            << " threads " << Threads << " seed " << TestSeed();
    }
  }
  EXPECT_GT(Compared, Problems);
  EXPECT_GT(Overflows, 0); // the extreme magnitudes were met
}

// 99 levels (nearly a million combinations) split into many blocks and
// ranges: every thread count gives the one-thread figures, and those are
// the straightforward enumeration's on a smaller table of the same kind.
TEST(DayOutcomes, ManyLevelsSameOnAllThreads) {
  TRandomProblems Random(TestSeed() + 1);
  TStockProblem P = EmptyProblem({});
  P.LevelCount = SanitizedBuild ? 40 : MaxLevelCount;
  for (int k = 0; k < P.LevelCount; ++k) {
    P.Level[k] = Random.Pick(-5, 400);
    for (int t = 0; t < TitleCount; ++t)
      P.Frequency[t][k] = Random.Pick(0, 30);
  }
  const TStockProblem Base = InitialExample();
  std::copy(&Base.PurchasePrice[0], &Base.PurchasePrice[0] + TitleCount, P.PurchasePrice);
  std::copy(&Base.SalePrice[0], &Base.SalePrice[0] + TitleCount, P.SalePrice);
  std::copy(&Base.ReturnPrice[0], &Base.ReturnPrice[0] + TitleCount, P.ReturnPrice);
  std::copy(&Base.SwitchShare[0][0], &Base.SwitchShare[0][0] + TitleCount * TitleCount, &P.SwitchShare[0][0]);
  NormaliseFrequencies(P);
  const TOrderPlan Plan{{200, 150, 180}};
  const TResult One = Threaded(P, Plan, 1);
  ASSERT_GT(One->Total.size(), 10000u);
  for (unsigned Threads : {2u, 7u, 16u, 0u})
    EXPECT_TRUE(SameOutcomes(One, Threaded(P, Plan, Threads))) << Threads;

  P.LevelCount = 30;
  NormaliseFrequencies(P);
  EXPECT_TRUE(SameOutcomes(DayOutcomesStraightforward(P, Plan), Threaded(P, Plan, 5)));
}

} // namespace
