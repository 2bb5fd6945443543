// Demand by the kind of day: the weighted estimate, the recency weights, the
// kinds of day and the log-rank test that says whether they differ, each
// against the header's examples, against a straightforward transcription of
// its rule on random records, and the weighted estimate against the
// unweighted one.

#include "model/DemandHistory.h"
#include "model/WeekDemand.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Days = std::vector<TSalesDay>;
using LD = long double;

// A record of Count days: deliveries around Around, sales below or at them,
// a sold-out day now and then.
Days randomDays(std::mt19937_64 &Random, int Count, int Around) {
  std::uniform_int_distribution<int> Delivered(0, 2 * Around), Coin(0, 3);
  Days Record;
  for (int i = 0; i < Count; ++i) {
    const int d = Delivered(Random);
    const int s = Coin(Random) == 0 ? d : std::uniform_int_distribution<int>(0, d)(Random);
    Record.push_back({d, s});
  }
  return Record;
}

void expectSameEstimate(const TDemandEstimate &A, const TDemandEstimate &B) {
  EXPECT_EQ(A.Level, B.Level);
  ASSERT_EQ(A.Probability.size(), B.Probability.size());
  for (std::size_t i = 0; i < A.Probability.size(); ++i)
    EXPECT_EQ(A.Probability[i], B.Probability[i]) << "level " << A.Level[i]; // to the bit
  EXPECT_EQ(A.TailMass, B.TailMass);
  EXPECT_EQ(A.Days, B.Days);
  EXPECT_EQ(A.SoldOutDays, B.SoldOutDays);
}

// The weighted product-limit estimate as its rule reads, every sum taken
// afresh over the days: n(v) the weights of the days with Sold >= v, d(v)
// those of the days that observed v.
struct TReference {
  std::vector<int32_t> Level;
  std::vector<LD> Probability;
  LD Tail = 0;
};
TReference weightedReference(const Days &Record, const std::vector<double> &Weights) {
  std::vector<int32_t> Sales;
  for (std::size_t i = 0; i < Record.size(); ++i)
    if (Weights[i] > 0)
      Sales.push_back(Record[i].Sold);
  std::sort(Sales.begin(), Sales.end());
  Sales.erase(std::unique(Sales.begin(), Sales.end()), Sales.end());
  TReference R;
  LD S = 1;
  for (std::size_t k = 0; k < Sales.size(); ++k) {
    const int32_t v = Sales[k];
    LD n = 0, d = 0, c = 0;
    for (std::size_t i = 0; i < Record.size(); ++i) {
      if (Weights[i] <= 0 || Record[i].Sold < v)
        continue;
      n += Weights[i];
      if (Record[i].Sold == v)
        (Record[i].Sold == Record[i].Delivered ? c : d) += Weights[i];
    }
    if (k + 1 == Sales.size()) {
      R.Level.push_back(v);
      R.Probability.push_back(S);
      R.Tail = c > 0 ? S * c / n : 0;
      break;
    }
    if (d > 0) {
      R.Level.push_back(v);
      R.Probability.push_back(S * d / n);
      S *= 1 - d / n;
    }
  }
  return R;
}

// The log-rank statistic as its rule reads: every n_g(v) counted afresh,
// V inverted by Gauss-Jordan elimination.
TLogRank logRankReference(const std::vector<Days> &Groups) {
  std::vector<const Days *> Used;
  for (const Days &G : Groups)
    if (!G.empty())
      Used.push_back(&G);
  const std::size_t k = Used.size();
  if (k < 2)
    return {0, k == 0 ? 0 : int(k) - 1, 1};
  std::vector<int32_t> Sales;
  for (const Days *G : Used)
    for (const TSalesDay &Day : *G)
      if (Day.Sold < Day.Delivered)
        Sales.push_back(Day.Sold);
  std::sort(Sales.begin(), Sales.end());
  Sales.erase(std::unique(Sales.begin(), Sales.end()), Sales.end());
  const std::size_t m = k - 1;
  std::vector<LD> O(m), E(m);
  std::vector<std::vector<LD>> V(m, std::vector<LD>(m));
  for (const int32_t v : Sales) {
    std::vector<LD> n(k), d(k);
    LD N = 0, D = 0;
    for (std::size_t g = 0; g < k; ++g) {
      for (const TSalesDay &Day : *Used[g]) {
        n[g] += Day.Sold >= v ? 1 : 0;
        d[g] += Day.Sold == v && Day.Sold < Day.Delivered ? 1 : 0;
      }
      N += n[g];
      D += d[g];
    }
    for (std::size_t g = 0; g < m; ++g) {
      O[g] += d[g];
      E[g] += D * n[g] / N;
      if (N > 1)
        for (std::size_t h = 0; h < m; ++h)
          V[g][h] += D * (N - D) / (N - 1) * (n[g] / N) * ((g == h ? 1 : 0) - n[h] / N);
    }
  }
  // Gauss-Jordan on [V | I].
  std::vector<std::vector<LD>> A(m, std::vector<LD>(2 * m));
  for (std::size_t r = 0; r < m; ++r) {
    for (std::size_t c = 0; c < m; ++c)
      A[r][c] = V[r][c];
    A[r][m + r] = 1;
  }
  for (std::size_t c = 0; c < m; ++c) {
    std::size_t p = c;
    for (std::size_t r = c; r < m; ++r)
      if (std::fabs(A[r][c]) > std::fabs(A[p][c]))
        p = r;
    if (std::fabs(A[p][c]) < 1e-12L)
      return {0, int(m), 1};
    std::swap(A[c], A[p]);
    const LD Pivot = A[c][c];
    for (LD &x : A[c])
      x /= Pivot;
    for (std::size_t r = 0; r < m; ++r)
      if (r != c) {
        const LD f = A[r][c];
        for (std::size_t j = 0; j < 2 * m; ++j)
          A[r][j] -= f * A[c][j];
      }
  }
  LD Chi = 0;
  for (std::size_t g = 0; g < m; ++g)
    for (std::size_t h = 0; h < m; ++h)
      Chi += (O[g] - E[g]) * A[g][m + h] * (O[h] - E[h]);
  return {double(Chi), int(m), ChiSquareUpperTail(double(Chi), int(m))};
}

} // namespace

// ---------------------------------------------------------------------------
// The weighted estimate

TEST(WeightedEstimate, EqualWeightsGiveTheUnweightedEstimateToTheBit) {
  std::mt19937_64 Random(20260301);
  for (int Trial = 0; Trial < 300; ++Trial) {
    const Days Record = randomDays(Random, 1 + Trial % 60, 1 + Trial % 40);
    for (const double Weight : {1.0, 0.37, 1e-300, 7.5e200}) {
      SCOPED_TRACE("trial " + std::to_string(Trial) + ", weight " + std::to_string(Weight));
      expectSameEstimate(EstimateDemand(Record, std::vector<double>(Record.size(), Weight)), EstimateDemand(Record));
    }
  }
}

TEST(WeightedEstimate, ADayOfWeightZeroSaysNothing) {
  const Days Record{{10, 3}, {10, 6}, {5, 5}, {10, 2}};
  expectSameEstimate(EstimateDemand(Record, {0, 1, 1, 0}), EstimateDemand(Days{{10, 6}, {5, 5}}));
  expectSameEstimate(EstimateDemand(Record, {0, 0, 0, 0}), EstimateDemand(Days{}));
  const TDemandEstimate One = EstimateDemand(Days{{10, 3}, {10, 6}}, {0, 1});
  EXPECT_EQ(One.Level, (std::vector<int32_t>{6}));
  EXPECT_EQ(One.Probability, (std::vector<double>{1}));
  EXPECT_EQ(One.Days, 1);
}

// The header's worked example.
TEST(WeightedEstimate, WorkedExample) {
  const TDemandEstimate E = EstimateDemand(Days{{10, 3}, {5, 5}, {10, 5}, {10, 7}}, {2, 1, 1, 1});
  EXPECT_EQ(E.Level, (std::vector<int32_t>{3, 5, 7}));
  ASSERT_EQ(E.Probability.size(), 3u);
  EXPECT_DOUBLE_EQ(E.Probability[0], 0.4);
  EXPECT_DOUBLE_EQ(E.Probability[1], 0.2);
  EXPECT_DOUBLE_EQ(E.Probability[2], 0.4);
  EXPECT_EQ(E.TailMass, 0);
  EXPECT_EQ(E.Days, 4);
  EXPECT_EQ(E.SoldOutDays, 1);
}

TEST(WeightedEstimate, AgreesWithTheRuleOnRandomRecords) {
  std::mt19937_64 Random(77);
  std::uniform_real_distribution<double> Weight(0, 3);
  for (int Trial = 0; Trial < 300; ++Trial) {
    SCOPED_TRACE("trial " + std::to_string(Trial));
    const Days Record = randomDays(Random, 1 + Trial % 50, 1 + Trial % 30);
    std::vector<double> Weights;
    for (std::size_t i = 0; i < Record.size(); ++i)
      Weights.push_back(i % 7 == 3 ? 0 : Weight(Random));
    const TDemandEstimate Got = EstimateDemand(Record, Weights);
    const TReference Want = weightedReference(Record, Weights);
    ASSERT_EQ(Got.Level, Want.Level);
    double Sum = 0;
    for (std::size_t i = 0; i < Got.Probability.size(); ++i) {
      EXPECT_NEAR(Got.Probability[i], double(Want.Probability[i]), 1e-13) << "level " << Got.Level[i];
      Sum += Got.Probability[i];
    }
    EXPECT_NEAR(Got.TailMass, double(Want.Tail), 1e-13);
    EXPECT_NEAR(Sum, 1, 1e-12);
  }
}

TEST(WeightedEstimate, RefusesWeightsThatCannotCount) {
  const Days Record{{10, 3}, {10, 6}};
  const struct {
    double Weight;
    const char *Message;
  } Cases[] = {{-1, "день 1 (считая с 0): вес -1 — не число от 0"},
               {std::numeric_limits<double>::infinity(), "день 1 (считая с 0): вес INF — не число от 0"},
               {std::nan(""), "день 1 (считая с 0): вес NaN — не число от 0"}};
  for (const auto &C : Cases) {
    try {
      EstimateDemand(Record, {1, C.Weight});
      ADD_FAILURE() << "weight " << C.Weight << " taken";
    } catch (const ESalesWeightError &E) {
      EXPECT_EQ(E.Message, C.Message);
      EXPECT_EQ(E.Day, 1);
    }
  }
  // A day's fault comes first, as in the unweighted estimate.
  EXPECT_THROW(EstimateDemand(Days{{3, 4}}, {-1}), ESalesDayError);
  EXPECT_THROW(EstimateDemand(Record, {1}), std::invalid_argument);
}

TEST(RecencyWeights, HeaderExamples) {
  const std::vector<double> W = RecencyWeights({0, 7, 14, 28}, 14);
  ASSERT_EQ(W.size(), 4u);
  EXPECT_EQ(W[0], 1);
  EXPECT_DOUBLE_EQ(W[1], std::sqrt(0.5));
  EXPECT_EQ(W[2], 0.5);
  EXPECT_EQ(W[3], 0.25);
  EXPECT_EQ(RecencyWeights({0, 100}, std::numeric_limits<double>::infinity()), (std::vector<double>{1, 1}));
  EXPECT_THROW(RecencyWeights({0}, 0), std::invalid_argument);
  EXPECT_THROW(RecencyWeights({0}, std::nan("")), std::invalid_argument);
  EXPECT_THROW(RecencyWeights({-1}, 7), std::invalid_argument);
}

// ---------------------------------------------------------------------------
// The kinds of day

TEST(DayGroups, EachWeekdayHasItsKind) {
  const int Weekdays[3][7] = {{0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 1, 2}, {0, 1, 2, 3, 4, 5, 6}};
  const TDayGrouping Groupings[3] = {TDayGrouping::AllDays, TDayGrouping::WeekdaysSaturdaySunday,
                                     TDayGrouping::EachWeekday};
  const int Counts[3] = {1, 3, 7};
  for (int g = 0; g < 3; ++g) {
    EXPECT_EQ(DayGroupCount(Groupings[g]), Counts[g]);
    for (int d = 0; d < 7; ++d)
      EXPECT_EQ(DayGroupOf(Groupings[g], d), Weekdays[g][d]) << "grouping " << g << ", weekday " << d;
    EXPECT_THROW(DayGroupOf(Groupings[g], 7), std::invalid_argument);
    EXPECT_THROW(DayGroupOf(Groupings[g], -1), std::invalid_argument);
  }
}

// ---------------------------------------------------------------------------
// The log-rank test

TEST(ChiSquareTail, KnownValues) {
  const struct {
    double X;
    int Degrees;
    double Tail;
  } Cases[] = {{3.841458820694124, 1, 0.05},
               {5.991464547107979, 2, 0.05},
               {18.307038053275146, 10, 0.05},
               {43.77297182574219, 30, 0.05},
               {6.634896601021214, 1, 0.01},
               {0.454936423119572, 1, 0.5},
               {1e-9, 3, 1.0},
               {0, 4, 1.0},
               {400, 2, std::exp(-200.0)}};
  for (const auto &C : Cases)
    EXPECT_NEAR(ChiSquareUpperTail(C.X, C.Degrees) / C.Tail, 1, 1e-12) << C.X << ", " << C.Degrees;
  for (const double X : {0.01, 0.3, 1.0, 2.5, 7.0, 30.0}) {
    EXPECT_NEAR(ChiSquareUpperTail(X, 1), std::erfc(std::sqrt(X / 2)), 1e-15) << X;
    EXPECT_NEAR(ChiSquareUpperTail(X, 2), std::exp(-X / 2), 1e-15) << X;
  }
}

// The header's worked example, figured by hand there:
//   O_A = 2, E_A = 1/2 + 1/3 + 1/2 = 4/3, V_AA = 1/4 + 2/9 + 1/4 = 13/18,
//   ChiSquare = (2/3)^2 / (13/18) = 8/13, PValue = erfc(sqrt(4/13)).
TEST(LogRank, WorkedExample) {
  const TLogRank T = LogRankTest({{{10, 2}, {10, 4}}, {{10, 3}, {5, 5}}});
  EXPECT_DOUBLE_EQ(T.ChiSquare, 8.0 / 13);
  EXPECT_EQ(T.DegreesOfFreedom, 1);
  EXPECT_NEAR(T.PValue, std::erfc(std::sqrt(4.0 / 13)), 1e-15);
  // The groups' order does not matter.
  const TLogRank Swapped = LogRankTest({{{10, 3}, {5, 5}}, {{10, 2}, {10, 4}}});
  EXPECT_DOUBLE_EQ(Swapped.ChiSquare, T.ChiSquare);
}

TEST(LogRank, FewerThanTwoGroupsWithDaysSayNothing) {
  const struct {
    std::vector<Days> Groups;
    int Degrees;
  } Cases[] = {{{}, 0}, {{{}, {}}, 0}, {{{{10, 3}}}, 0}, {{{}, {{10, 3}, {10, 4}}, {}}, 0}};
  for (const auto &C : Cases) {
    const TLogRank T = LogRankTest(C.Groups);
    EXPECT_EQ(T.ChiSquare, 0);
    EXPECT_EQ(T.DegreesOfFreedom, C.Degrees);
    EXPECT_EQ(T.PValue, 1);
  }
  // Two groups, but every day sold out: no event, no information.
  const TLogRank None = LogRankTest({{{5, 5}}, {{6, 6}}});
  EXPECT_EQ(None.ChiSquare, 0);
  EXPECT_EQ(None.DegreesOfFreedom, 1);
  EXPECT_EQ(None.PValue, 1);
}

TEST(LogRank, AgreesWithTheFormulaOnRandomRecords) {
  std::mt19937_64 Random(4242);
  for (int Trial = 0; Trial < 200; ++Trial) {
    SCOPED_TRACE("trial " + std::to_string(Trial));
    const int GroupCount = 2 + Trial % 6;
    std::vector<Days> Groups;
    for (int g = 0; g < GroupCount; ++g)
      Groups.push_back(g == 1 && Trial % 5 == 0 ? Days{}
                                                : randomDays(Random, 3 + (Trial + g) % 25, 5 + g * (Trial % 3)));
    const TLogRank Got = LogRankTest(Groups), Want = logRankReference(Groups);
    EXPECT_EQ(Got.DegreesOfFreedom, Want.DegreesOfFreedom);
    EXPECT_NEAR(Got.ChiSquare, Want.ChiSquare, 1e-9 * std::max(1.0, Want.ChiSquare));
    EXPECT_NEAR(Got.PValue, Want.PValue, 1e-9);
  }
}

// Days drawn alike in every group: the p-value is spread evenly (about 5 %
// of such tests below 0.05); a shift of one group's demand is found.
TEST(LogRank, FindsADifferenceAndNotOneThatIsNotThere) {
  std::mt19937_64 Random(99);
  auto group = [&](int Count, double Mean) {
    std::poisson_distribution<int> Demand(Mean);
    Days G;
    for (int i = 0; i < Count; ++i) {
      const int d = Demand(Random);
      G.push_back({30, std::min(d, 30)});
    }
    return G;
  };
  int Below = 0;
  for (int Trial = 0; Trial < 400; ++Trial)
    Below += LogRankTest({group(40, 12), group(40, 12), group(40, 12)}).PValue < 0.05 ? 1 : 0;
  EXPECT_GT(Below, 5);
  EXPECT_LT(Below, 40);
  EXPECT_LT(LogRankTest({group(60, 12), group(60, 12), group(60, 17)}).PValue, 1e-4);
}

TEST(LogRank, ADayAtFaultIsNamed) {
  try {
    LogRankTest({{{10, 3}}, {{10, 4}, {3, 4}}});
    ADD_FAILURE() << "a fault taken";
  } catch (const ESalesDayError &E) {
    EXPECT_EQ(E.Day, 1);
    EXPECT_EQ(E.Fault, TDayFault::SoldAboveDelivered);
  }
}
