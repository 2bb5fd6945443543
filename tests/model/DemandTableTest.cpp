// The three estimates put together into the demand table: the union of
// levels, the merging rule's examples and edges, the merge against the rule
// transcribed step by step, what each merge keeps, and the problem filled.

#include "tests/support/NumberTestSupport.h"
#include "tests/support/ProblemMaker.h"

#include "model/DemandTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <ostream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using LD = long double;
using TEstimates = std::array<TDemandEstimate, TitleCount>;

// An estimate of the given levels and probabilities (the other fields do
// not matter to the table).
TDemandEstimate Estimate(std::vector<std::pair<int32_t, double>> Points) {
  // The points are copied in the order given and nothing sorts them, so callers list levels in
  // ascending order, as the cases below do. The probabilities are not normalised either.
  TDemandEstimate E{{}, {}, 0, 0, 0};
  for (const auto &[Level, P] : Points) {
    E.Level.push_back(Level);
    E.Probability.push_back(P);
  }
  return E;
}

// One row holds the input, the limit and the table expected from them. Probability is a fraction
// of 1 while Frequency is in percent, so 0.5 at a level becomes 50. MovedProbability stays a
// fraction.
struct TableCase {
  const char *Name;
  TEstimates Estimates;
  int MaxLevels;
  std::vector<int32_t> Level;
  std::array<std::vector<double>, TitleCount> Frequency;
  int MergedLevels;
  int64_t LargestShift;
  std::array<double, TitleCount> MovedProbability;
};
// GoogleTest finds this overload by argument lookup and prints the case's name instead of dumping
// the bytes of the struct.
void PrintTo(const TableCase &C, std::ostream *Out) { *Out << C.Name; }

class TableExamples : public testing::TestWithParam<TableCase> {};

TEST_P(TableExamples, MergeAsTheRuleSays) {
  const TableCase &C = GetParam();
  const TDemandTable T = MakeDemandTable(C.Estimates, C.MaxLevels);
  EXPECT_EQ(T.Level, C.Level);
  for (int t = 0; t < TitleCount; ++t) {
    // An ASSERT, because the loop after it indexes both rows and would read past the shorter one
    // if the sizes differed.
    ASSERT_EQ(T.Frequency[t].size(), C.Frequency[t].size()) << "title " << t;
    for (std::size_t k = 0; k < C.Frequency[t].size(); ++k)
      EXPECT_NEAR(T.Frequency[t][k], C.Frequency[t][k], 1e-12) << "title " << t << " level " << C.Level[k];
    EXPECT_NEAR(T.MovedProbability[t], C.MovedProbability[t], 1e-15) << "title " << t;
  }
  EXPECT_EQ(T.MergedLevels, C.MergedLevels);
  // The union's size is not listed in the cases: each merge removes exactly one level, so it is
  // the levels kept plus the levels merged.
  EXPECT_EQ(T.UnionLevels, static_cast<int>(C.Level.size()) + C.MergedLevels);
  EXPECT_EQ(T.LargestShift, C.LargestShift);
}

const TDemandEstimate NoDays = Estimate({});
// Level 10 stands far from the rest, so the order in which the inner levels go can be worked out
// by hand.
const TDemandEstimate Quarters = Estimate({{0, 0.25}, {1, 0.25}, {2, 0.25}, {10, 0.25}});

// Quarters traced: cost(1) = 0.25 x 2 x 1 x 1 / 2 = 0.25 and cost(2) = 0.25 x 2 x 1 x 8 / 9 =
// 0.44, so 1 goes, half to 0 and half to 2, giving 37.5, 37.5, 25. With a limit of 2, level 2 goes
// next: a fifth of its 37.5 up to 10, the rest to 0, giving 67.5 and 32.5. The shift is then 9,
// since part of level 1 reached 10 by way of 2, and the moved probability is 0.5, each original
// quarter counted once.
INSTANTIATE_TEST_SUITE_P(
    Tables, TableExamples,
    testing::ValuesIn(std::vector<TableCase>{
        // The examples of DemandTable.h.
        {"Union",
         {Estimate({{3, 0.5}, {5, 0.5}}), Estimate({{5, 0.25}, {8, 0.75}}), NoDays},
         MaxLevelCount,
         {3, 5, 8},
         {{{50, 50, 0}, {0, 25, 75}, {0, 0, 0}}},
         0,
         0,
         {0, 0, 0}},
        {"NoTitleWithDays", {NoDays, NoDays, NoDays}, MaxLevelCount, {}, {{{}, {}, {}}}, 0, 0, {0, 0, 0}},
        {"OneLevelGoes",
         {Quarters, NoDays, NoDays},
         3,
         {0, 2, 10},
         {{{37.5, 37.5, 25}, {0, 0, 0}, {0, 0, 0}}},
         1,
         1,
         {0.25, 0, 0}},
        {"TwoLevelsGo", {Quarters, NoDays, NoDays}, 2, {0, 10}, {{{67.5, 32.5}, {0, 0}, {0, 0}}}, 2, 9, {0.5, 0, 0}},
        // Edges of the rule.
        {"LimitBelowTwoIsTwo",
         {Quarters, NoDays, NoDays},
         0,
         {0, 10},
         {{{67.5, 32.5}, {0, 0}, {0, 0}}},
         2,
         9,
         {0.5, 0, 0}},
        // cost(1) = cost(2) = 0.25: the smaller goes.
        {"OfEqualCostsTheSmallerGoes",
         {Estimate({{0, 0.25}, {1, 0.25}, {2, 0.25}, {3, 0.25}}), NoDays, NoDays},
         3,
         {0, 2, 3},
         {{{37.5, 37.5, 25}, {0, 0, 0}, {0, 0, 0}}},
         1,
         1,
         {0.25, 0, 0}},
        // cost(1) = (0.4 + 0.1) x 4/3, cost(3) = (0.2 + 0.05) x 4/3: 3 goes,
        // though title 1 alone would rather lose 1, where it has nothing;
        // 2/3 of each title's probability at 3 up to 4, 1/3 down to 1.
        {"TheCostSumsTheTitles",
         {Estimate({{0, 0.3}, {1, 0.4}, {4, 0.3}}), Estimate({{0, 0.5}, {3, 0.2}, {4, 0.3}}),
          Estimate({{1, 0.1}, {3, 0.05}, {4, 0.85}})},
         3,
         {0, 1, 4},
         {{{30, 40, 30}, {50, 20.0 / 3, 130.0 / 3}, {0, 35.0 / 3, 265.0 / 3}}},
         1,
         2,
         {0, 0.2, 0.05}},
        // A title alone at a level that goes: only its probability moves.
        {"OnlyOneTitleThere",
         {Estimate({{0, 0.5}, {10, 0.5}}), Estimate({{0, 0.5}, {5, 0.01}, {10, 0.49}}), NoDays},
         2,
         {0, 10},
         {{{50, 50}, {50.5, 49.5}, {0, 0}}},
         1,
         5,
         {0, 0.01, 0}},
        {"OneLevel", {Estimate({{7, 1}}), Estimate({{7, 1}}), NoDays}, 2, {7}, {{{100}, {100}, {0}}}, 0, 0, {0, 0, 0}},
    }),
    [](const auto &Info) { return std::string(Info.param.Name); });

// Estimates whose union holds Count levels 0, 1, ..., Count - 1: title 0
// the lower half, title 1 the upper, title 2 every third level.
TEstimates SpreadOver(int Count) {
  TEstimates E{NoDays, NoDays, NoDays};
  for (int32_t v = 0; v < Count; ++v) {
    // Titles 0 and 1 split the range without overlap, so together they supply each level once;
    // title 2 repeats some of them and adds none to the union.
    E[v < Count / 2 ? 0 : 1].Level.push_back(v);
    if (v % 3 == 0)
      E[2].Level.push_back(v);
  }
  // Equal shares that sum to 1 up to rounding. Each title needs a level for that, which a Count of
  // 2 or more gives.
  for (TDemandEstimate &T : E)
    T.Probability.assign(T.Level.size(), 1.0 / static_cast<double>(T.Level.size()));
  return E;
}

TEST(DemandTable, AtTheLimitNothingMerges) {
  const TEstimates E = SpreadOver(MaxLevelCount);
  // Called without a limit, so this also pins the default: a union of exactly MaxLevelCount levels
  // must pass through whole.
  const TDemandTable T = MakeDemandTable(E);
  ASSERT_EQ(T.Level.size(), static_cast<std::size_t>(MaxLevelCount));
  EXPECT_EQ(T.MergedLevels, 0);
  EXPECT_EQ(T.LargestShift, 0);
  // Each frequency is the probability x 100, rounded once.
  for (int t = 0; t < TitleCount; ++t)
    for (std::size_t k = 0; k < E[t].Level.size(); ++k) {
      // The title's index k is not the table's index, since the table runs over the union. With
      // nothing merged the level is present, so the search does not end at end().
      const auto At = std::find(T.Level.begin(), T.Level.end(), E[t].Level[k]) - T.Level.begin();
      EXPECT_TRUE(
          SameBits(T.Frequency[t][static_cast<std::size_t>(At)], static_cast<double>(100.0L * E[t].Probability[k])));
    }
}

TEST(DemandTable, OneAboveTheLimitOneGoes) {
  const TDemandTable T = MakeDemandTable(SpreadOver(MaxLevelCount + 1));
  EXPECT_EQ(T.Level.size(), static_cast<std::size_t>(MaxLevelCount));
  EXPECT_EQ(T.UnionLevels, MaxLevelCount + 1);
  EXPECT_EQ(T.MergedLevels, 1);
  // The union is made of consecutive integers, so whichever inner level goes, its neighbours are
  // one copy away.
  EXPECT_EQ(T.LargestShift, 1);
}

// The rule transcribed step by step: every inner level's cost computed
// afresh at every step, the cheapest (the smaller of equal ones) split.
// The same arithmetic as the rule's, so the same table to the bit.
TDemandTable MergeStraightforward(const TEstimates &Estimates, int MaxLevels) {
  std::vector<int32_t> U;
  for (const TDemandEstimate &E : Estimates)
    U.insert(U.end(), E.Level.begin(), E.Level.end());
  std::sort(U.begin(), U.end());
  U.erase(std::unique(U.begin(), U.end()), U.end());
  // One row per title over the whole union, zero where the title lacks the level, so that one
  // index means the same level in U and in each row. Long double is kept until the end, and the
  // only rounding to double is in the result.
  std::array<std::vector<LD>, TitleCount> Mass;
  for (int t = 0; t < TitleCount; ++t) {
    Mass[t].assign(U.size(), 0);
    for (std::size_t k = 0; k < Estimates[t].Level.size(); ++k)
      Mass[t][static_cast<std::size_t>(std::find(U.begin(), U.end(), Estimates[t].Level[k]) - U.begin())] =
          Estimates[t].Probability[k];
  }
  TDemandTable T;
  T.UnionLevels = static_cast<int>(U.size());
  // The two end levels are never candidates, so a limit below 2 counts as 2. Inside the loop there
  // are at least three levels, which guarantees that an inner one is found.
  while (static_cast<int>(U.size()) > std::max(MaxLevels, 2)) {
    // Index 0 is an end level and can never be chosen, so 0 serves as "none found yet".
    std::size_t Best = 0;
    LD BestCost = 0;
    for (std::size_t i = 1; i + 1 < U.size(); ++i) {
      LD W = 0;
      for (int t = 0; t < TitleCount; ++t)
        W += Mass[t][i];
      // The gaps are taken in 64 bits, so no pair of int32 levels can overflow the subtraction.
      const LD Down = static_cast<LD>(static_cast<int64_t>(U[i]) - U[i - 1]);
      const LD Up = static_cast<LD>(static_cast<int64_t>(U[i + 1]) - U[i]);
      const LD Width = static_cast<LD>(static_cast<int64_t>(U[i + 1]) - U[i - 1]);
      // The cost is probability times mean distance moved: Up / Width of it goes down by Down and
      // Down / Width goes up by Up. For 0.25 at level 2 between 0 and 10 that is 0.25 x (2 x 2 x 8
      // / 10) = 0.8. The order of the operations matters, since the results are compared bit for
      // bit.
      const LD Cost = W * (2 * Down * Up / Width);
      // The comparison is strict and the scan ascends, so of equal costs the smaller level stays
      // chosen.
      if (Best == 0 || Cost < BestCost) {
        Best = i;
        BestCost = Cost;
      }
    }
    // The part that goes up, chosen to keep the mean: level 2 between 0 and 10 sends 0.2 up, and
    // 0.8 x 0 + 0.2 x 10 = 2 again.
    const LD Share = static_cast<LD>(static_cast<int64_t>(U[Best]) - U[Best - 1]) /
                     static_cast<LD>(static_cast<int64_t>(U[Best + 1]) - U[Best - 1]);
    for (int t = 0; t < TitleCount; ++t) {
      const LD P = Mass[t][Best];
      if (P == 0)
        continue;
      // The lower neighbour gets P - ToB, not a second product, so the two parts make up P.
      // Another form could round differently and break the comparison to the bit.
      const LD ToB = P * Share;
      Mass[t][Best - 1] += P - ToB;
      Mass[t][Best + 1] += ToB;
    }
    // Erased only after the neighbours have taken their parts, and from U and each row alike;
    // otherwise the indices would no longer name the same level.
    U.erase(U.begin() + static_cast<std::ptrdiff_t>(Best));
    for (auto &M : Mass)
      M.erase(M.begin() + static_cast<std::ptrdiff_t>(Best));
    ++T.MergedLevels;
  }
  T.Level = U;
  for (int t = 0; t < TitleCount; ++t)
    for (const LD M : Mass[t])
      T.Frequency[t].push_back(static_cast<double>(100 * M));
  // LargestShift and MovedProbability are not worked out here, so a caller may compare only the
  // levels, the counts and the frequencies.
  return T;
}

// Random estimates: up to a few hundred levels per title, in ranges that
// overlap or not, near zero or near the int32 limit; now and then a title
// with no days or with one level.
TEstimates RandomEstimates(std::mt19937_64 &Random) {
  // Both bounds are inclusive. The generator is captured by reference, so each draw advances it,
  // and adding or reordering draws changes all the estimates that follow for a given seed.
  auto pick = [&](int64_t Low, int64_t High) { return std::uniform_int_distribution<int64_t>(Low, High)(Random); };
  TEstimates E{NoDays, NoDays, NoDays};
  for (TDemandEstimate &T : E) {
    // One title in eight on average has no days, and one in eight a single level.
    const int Kind = static_cast<int>(pick(0, 7));
    if (Kind == 0)
      continue;
    const int Count = Kind == 1 ? 1 : static_cast<int>(pick(2, 300));
    // The highest start leaves room for the widest span: 2147483647 - 1000000 + 1000000 is still
    // an int32.
    const int64_t Low = pick(0, 1) ? 0 : pick(0, 2147483647 - 1000000);
    // The narrow span holds 401 values for up to 300 draws, so repeats and closely packed levels
    // are common.
    const int64_t Span = pick(0, 2) == 0 ? 400 : 1000000;
    std::vector<int32_t> Levels;
    for (int k = 0; k < Count; ++k)
      Levels.push_back(static_cast<int32_t>(Low + pick(0, Span)));
    std::sort(Levels.begin(), Levels.end());
    // Levels within an estimate must be strictly ascending, so repeated draws are dropped and
    // Count is only an upper bound.
    Levels.erase(std::unique(Levels.begin(), Levels.end()), Levels.end());
    std::vector<long double> Weights;
    long double Sum = 0;
    for (std::size_t k = 0; k < Levels.size(); ++k) {
      // The upper bound is drawn anew for each level, mixing small and large weights. The least
      // weight is 1, so the sum is positive and no level has probability 0.
      Weights.push_back(static_cast<long double>(pick(1, pick(0, 1) ? 10 : 1000000)));
      Sum += Weights.back();
    }
    T.Level = Levels;
    for (const long double W : Weights)
      T.Probability.push_back(static_cast<double>(W / Sum));
  }
  return E;
}

TEST(DemandTable, MergesAsTheRuleTranscribedDoes) {
  const uint64_t S = TestSeed();
  SCOPED_TRACE("ZAPAS_SEED=" + std::to_string(S));
  std::mt19937_64 Random(S);
  for (int i = 0; i < 300 && !testing::Test::HasFailure(); ++i) {
    const TEstimates E = RandomEstimates(Random);
    // A third of the rounds take limits 0 to 11, which forces long chains of merges and includes
    // the limits below 2.
    const int Limit = i % 3 == 0 ? static_cast<int>(Random() % 12) : MaxLevelCount;
    const TDemandTable Got = MakeDemandTable(E, Limit);
    const TDemandTable Expected = MergeStraightforward(E, Limit);
    // An ASSERT, since the bitwise comparison below indexes both tables by the same k.
    ASSERT_EQ(Got.Level, Expected.Level) << "estimates " << i;
    EXPECT_EQ(Got.UnionLevels, Expected.UnionLevels);
    EXPECT_EQ(Got.MergedLevels, Expected.MergedLevels);
    for (int t = 0; t < TitleCount; ++t)
      for (std::size_t k = 0; k < Got.Level.size(); ++k)
        EXPECT_TRUE(SameBits(Got.Frequency[t][k], Expected.Frequency[t][k]))
            << "estimates " << i << " title " << t << " level " << Got.Level[k];
  }
}

// What a merge keeps, for each title: its total, its mean, the smallest
// and the largest level; the levels kept are levels of the union; a title
// without days keeps a row of zeros; a probability moves no further than
// the union's span, and only titles with probability at a level that went
// have some moved.
TEST(DemandTable, KeepsEachTitlesTotalAndMean) {
  const uint64_t S = TestSeed();
  SCOPED_TRACE("ZAPAS_SEED=" + std::to_string(S + 1));
  std::mt19937_64 Random(S + 1);
  for (int i = 0; i < 300 && !testing::Test::HasFailure(); ++i) {
    const TEstimates E = RandomEstimates(Random);
    // At least 2, unlike the test above: the size expected below is min(union, limit), which would
    // not hold for limits 0 and 1.
    const int Limit = i % 2 == 0 ? 2 + static_cast<int>(Random() % 10) : MaxLevelCount;
    const TDemandTable T = MakeDemandTable(E, Limit);
    SCOPED_TRACE("estimates " + std::to_string(i));
    std::vector<int32_t> Union;
    for (const TDemandEstimate &Title : E)
      Union.insert(Union.end(), Title.Level.begin(), Title.Level.end());
    std::sort(Union.begin(), Union.end());
    Union.erase(std::unique(Union.begin(), Union.end()), Union.end());
    EXPECT_EQ(T.UnionLevels, static_cast<int>(Union.size()));
    EXPECT_EQ(T.MergedLevels, T.UnionLevels - static_cast<int>(T.Level.size()));
    EXPECT_EQ(static_cast<int>(T.Level.size()), std::min(T.UnionLevels, Limit));
    // With no title having days there are no end levels, and front() and back() on an empty vector
    // are undefined.
    if (Union.empty())
      continue;
    EXPECT_EQ(T.Level.front(), Union.front());
    EXPECT_EQ(T.Level.back(), Union.back());
    EXPECT_TRUE(std::includes(Union.begin(), Union.end(), T.Level.begin(), T.Level.end()));
    EXPECT_LE(T.LargestShift, static_cast<int64_t>(Union.back()) - Union.front());
    // Levels are distinct integers and each drawn one carries probability, so any merge moves
    // something by at least 1.
    EXPECT_EQ(T.LargestShift == 0, T.MergedLevels == 0);
    for (int t = 0; t < TitleCount; ++t) {
      LD Total = 0, Mean = 0, Before = 0, BeforeTotal = 0;
      for (std::size_t k = 0; k < T.Level.size(); ++k) {
        EXPECT_GE(T.Frequency[t][k], 0);
        Total += T.Frequency[t][k];
        Mean += static_cast<LD>(T.Frequency[t][k]) * T.Level[k];
      }
      for (std::size_t k = 0; k < E[t].Level.size(); ++k) {
        BeforeTotal += 100.0L * E[t].Probability[k];
        Before += 100.0L * E[t].Probability[k] * E[t].Level[k];
      }
      EXPECT_NEAR(static_cast<double>(Total), static_cast<double>(BeforeTotal), 1e-11) << "title " << t;
      // Mean is the sum of percent x level, not divided by 100, so near the int32 limit it reaches
      // about 2 x 10^11. Hence a relative tolerance, with a small absolute one for a mean of 0.
      EXPECT_NEAR(static_cast<double>(Mean), static_cast<double>(Before), 1e-13 * static_cast<double>(Before) + 1e-11)
          << "title " << t;
      EXPECT_GE(T.MovedProbability[t], 0);
      // The slack is for rounding: the bound is a sum of probabilities, each already rounded to
      // double.
      EXPECT_LE(T.MovedProbability[t], 1 + 1e-12);
      if (E[t].Level.empty()) {
        // Compared exactly: a title without days has nothing to split, so its row must hold true
        // zeros.
        EXPECT_EQ(Total, 0);
      }
    }
  }
}

TEST(DemandTable, FillsTheProblem) {
  TStockProblem P{};
  // Every slot is filled with non-zero leftovers first, so that a fill which wrote only the three
  // new levels would be caught below.
  for (int k = 0; k < MaxLevelCount; ++k) {
    P.Level[k] = 1000 + k;
    for (int t = 0; t < TitleCount; ++t)
      P.Frequency[t][k] = 1;
  }
  P.LevelCount = MaxLevelCount;
  P.SalePrice[1] = 1.5;
  const TDemandTable T = MakeDemandTable({Estimate({{3, 0.5}, {5, 0.5}}), Estimate({{5, 0.25}, {8, 0.75}}), NoDays});
  FillDemand(T, P);
  EXPECT_EQ(P.LevelCount, 3);
  // A field outside the demand table must come through the fill unchanged.
  EXPECT_EQ(P.SalePrice[1], 1.5);
  const int32_t Levels[] = {3, 5, 8};
  const double Frequencies[3][3] = {{50, 50, 0}, {0, 25, 75}, {0, 0, 0}};
  for (int k = 0; k < MaxLevelCount; ++k) {
    EXPECT_EQ(P.Level[k], k < 3 ? Levels[k] : 0) << "level " << k;
    for (int t = 0; t < TitleCount; ++t)
      EXPECT_EQ(P.Frequency[t][k], k < 3 ? Frequencies[t][k] : 0) << "title " << t << " level " << k;
  }
}

TEST(DemandTable, FillRefusesMoreLevelsThanTheTableHolds) {
  TStockProblem P{};
  // The explicit limit lets a table one level too long through without a merge, which the default
  // limit would have prevented.
  const TDemandTable T = MakeDemandTable(SpreadOver(MaxLevelCount + 1), MaxLevelCount + 1);
  EXPECT_THROW(FillDemand(T, P), std::length_error);
  // The count still being 0 shows that the refusal did not leave the problem with a new level
  // count.
  EXPECT_EQ(P.LevelCount, 0);
}

// The table in whole numbers: the header's examples, and edges of the
// padding and of the rounding.
struct WholeCase {
  const char *Name;
  std::vector<int32_t> Level;
  std::array<std::vector<double>, TitleCount> Percent;
  int MinLevels;
  TWholeDemand Expected;
};
void PrintTo(const WholeCase &C, std::ostream *Out) { *Out << C.Name; }

class WholeExamples : public testing::TestWithParam<WholeCase> {};

TEST_P(WholeExamples, RoundAsTheRuleSays) {
  const WholeCase &C = GetParam();
  // Only the levels and percentages are set, as the whole table is expected to follow from these
  // two.
  TDemandTable T;
  T.Level = C.Level;
  T.Frequency = C.Percent;
  EXPECT_EQ(WholeDemand(T, WholeDemandTotal, C.MinLevels), C.Expected);
}

constexpr int32_t Largest = std::numeric_limits<int32_t>::max();
// Fractions with no exact decimal or binary form, so the parts cannot be whole and the rounding
// has units to hand out.
const double Sixth = 100.0 / 6, Third = 100.0 / 3;

// Sixths and thirds of 10000 are 1666.67, 1666.67, 3333.33 and 3333.33. Rounded down they sum to
// 9998, and the two units left go to the largest remainders, the sixths, giving 1667 each. In the
// last case 0.1, 4999.95 and 5000.05 round down to 9999 in all, and the unit left goes to the
// middle one.
INSTANTIATE_TEST_SUITE_P(
    Tables, WholeExamples,
    testing::Values(
        WholeCase{"SixthsAndThirds",
                  {3, 5, 7, 8},
                  {{{Sixth, Sixth, Third, Third}, {0, 0, 0, 100}, {0, 0, 0, 0}}},
                  2,
                  {{3, 5, 7, 8}, {{{1667, 1667, 3333, 3333}, {0, 0, 0, 10000}, {0, 0, 0, 0}}}}},
        // Of equal remainders the lower level takes the unit.
        WholeCase{"ThreeThirds",
                  {0, 1, 2},
                  {{{Third, Third, Third}, {Third, Third, Third}, {Third, Third, Third}}},
                  2,
                  {{0, 1, 2}, {{{3334, 3333, 3333}, {3334, 3333, 3333}, {3334, 3333, 3333}}}}},
        WholeCase{
            "OneLevelGetsASecondAbove", {12}, {{{100}, {0}, {100}}}, 2, {{12, 13}, {{{10000, 0}, {0, 0}, {10000, 0}}}}},
        WholeCase{"AtTheLargestNumberTheSecondGoesBelow",
                  {Largest},
                  {{{100}, {100}, {100}}},
                  2,
                  {{Largest - 1, Largest}, {{{0, 10000}, {0, 10000}, {0, 10000}}}}},
        WholeCase{
            "PaddedToThree", {4}, {{{100}, {100}, {0}}}, 3, {{4, 5, 6}, {{{10000, 0, 0}, {10000, 0, 0}, {0, 0, 0}}}}},
        WholeCase{"NoLevelsStayNone", {}, {}, 2, {}},
        // A probability below half a unit still rounds down to 0; the
        // others take what is left.
        WholeCase{"TinyShareRoundsToNothing",
                  {0, 1, 2},
                  {{{0.001, 49.9995, 50.0005}, {0, 0, 0}, {0, 0, 0}}},
                  2,
                  {{0, 1, 2}, {{{0, 5000, 5000}, {0, 0, 0}, {0, 0, 0}}}}}),
    [](const testing::TestParamInfo<WholeCase> &Info) { return std::string(Info.param.Name); });

// Whatever the estimates, a title's whole frequencies sum to the total and
// stay within one unit of its probability x the total.
TEST(DemandTable, WholeFrequenciesSumToTheTotalAndStayWithinAUnit) {
  // A fixed seed: the properties checked must hold for any record, so no particular draws matter.
  std::mt19937 Random(20);
  for (int Round = 0; Round < 300; ++Round) {
    TEstimates Estimates;
    for (int t = 0; t < TitleCount; ++t) {
      const int Days = std::uniform_int_distribution<int>(0, 400)(Random);
      std::vector<TSalesDay> Record;
      for (int d = 0; d < Days; ++d) {
        const int32_t Delivered = std::uniform_int_distribution<int32_t>(0, 150)(Random);
        // Sold is drawn up to Delivered, so no day sells more than it had; equal numbers, 0 and 0
        // among them, occur too.
        Record.push_back({Delivered, std::uniform_int_distribution<int32_t>(0, Delivered)(Random)});
      }
      Estimates[t] = EstimateDemand(Record);
    }
    const TDemandTable T = MakeDemandTable(Estimates);
    const TWholeDemand W = WholeDemand(T);
    // A single level is padded to two by default, while an empty table stays empty.
    ASSERT_EQ(W.Level.size(), T.Level.empty() ? 0 : std::max<std::size_t>(2, T.Level.size()));
    for (int t = 0; t < TitleCount; ++t) {
      const bool HasDays = Estimates[t].Days > 0;
      EXPECT_EQ(std::accumulate(W.Frequency[t].begin(), W.Frequency[t].end(), int64_t{0}),
                HasDays ? WholeDemandTotal : 0)
          << "round " << Round << " title " << t;
      // Only the table's own levels are compared. Sales here are at most 150, far from the largest
      // number, so a padded level comes after them and index k means the same level in both.
      for (std::size_t k = 0; k < T.Level.size(); ++k)
        EXPECT_LT(std::fabs(W.Frequency[t][k] - T.Frequency[t][k] * WholeDemandTotal / 100), 1.0)
            << "round " << Round << " title " << t << " level " << k;
    }
  }
}

// The rounding from the estimates' exact fractions: the header's examples.
// Where exact remainders tie, the doubles' roundings once broke the tie
// (1/6, 5/12, 5/12 gave 1666, 4167, 4167).
struct ExactCase {
  const char *Name;
  std::vector<TSalesDay> Days; // of the first title; the others have none
  std::vector<int32_t> Level;
  std::vector<int32_t> Frequency;
};
void PrintTo(const ExactCase &C, std::ostream *Out) { *Out << C.Name; }

class ExactWholeExamples : public testing::TestWithParam<ExactCase> {};

TEST_P(ExactWholeExamples, RoundFromExactRemainders) {
  const ExactCase &C = GetParam();
  const TDemandTable T = MakeDemandTable({EstimateDemand(C.Days), EstimateDemand({}), EstimateDemand({})});
  ASSERT_EQ(T.Exact[0].size(), T.Level.size());
  const TWholeDemand W = WholeDemand(T);
  EXPECT_EQ(W.Level, C.Level);
  EXPECT_EQ(W.Frequency[0], C.Frequency);
  EXPECT_EQ(W.Frequency[1], std::vector<int32_t>(C.Level.size(), 0));
}

std::vector<TSalesDay> Observed(std::vector<std::pair<int32_t, int>> SalesAndDays) {
  std::vector<TSalesDay> Days;
  for (const auto &[Sale, Count] : SalesAndDays)
    Days.insert(Days.end(), static_cast<std::size_t>(Count), TSalesDay{Sale + 1, Sale});
  return Days;
}

INSTANTIATE_TEST_SUITE_P(
    Records, ExactWholeExamples,
    testing::Values(ExactCase{"SixDaysThreeSoldOut",
                              {{10, 3}, {5, 5}, {10, 5}, {10, 7}, {6, 6}, {8, 8}},
                              {3, 5, 7, 8},
                              {1667, 1667, 3333, 3333}},
                    ExactCase{
                        "ASixthAndTwoFiveTwelfths", Observed({{1, 2}, {2, 5}, {3, 5}}), {1, 2, 3}, {1667, 4167, 4166}},
                    ExactCase{"ThreeThirds", Observed({{0, 1}, {1, 1}, {2, 1}}), {0, 1, 2}, {3334, 3333, 3333}},
                    ExactCase{"SevenSevenths",
                              Observed({{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}}),
                              {0, 1, 2, 3, 4, 5, 6},
                              {1429, 1429, 1429, 1429, 1428, 1428, 1428}},
                    ExactCase{"OneLevel", Observed({{12, 3}}), {12, 13}, {10000, 0}}),
    [](const testing::TestParamInfo<ExactCase> &Info) { return std::string(Info.param.Name); });

// Fractions for the reference below: small records keep them far from
// overflowing.
__extension__ typedef __int128 TWide;

struct TRatio {
  TWide N = 0, D = 1;
};
TWide Gcd(TWide A, TWide B) {
  while (B != 0) {
    const TWide R = A % B;
    A = B;
    B = R;
  }
  return A < 0 ? -A : A;
}
TRatio Reduced(TWide N, TWide D) {
  const TWide G = Gcd(N, D);
  return G == 0 ? TRatio{0, 1} : TRatio{N / G, D / G};
}
TRatio operator+(TRatio A, TRatio B) { return Reduced(A.N * B.D + B.N * A.D, A.D * B.D); }

// The estimate by the rule's other form: each day weighs 1/Days; a
// sold-out day hands its weight, in equal parts, to the days whose sales
// are above its own (keeping it at the largest sale), the lowest sales
// first.
std::vector<std::pair<int32_t, TRatio>> HandedOn(const std::vector<TSalesDay> &Days) {
  std::vector<TSalesDay> Sorted = Days;
  std::stable_sort(Sorted.begin(), Sorted.end(),
                   [](const TSalesDay &A, const TSalesDay &B) { return A.Sold < B.Sold; });
  std::vector<TRatio> Weight(Sorted.size(), TRatio{1, static_cast<TWide>(Days.size())});
  for (std::size_t i = 0; i < Sorted.size(); ++i) {
    if (Sorted[i].Sold != Sorted[i].Delivered)
      continue;
    std::size_t Above = i;
    while (Above < Sorted.size() && Sorted[Above].Sold == Sorted[i].Sold)
      ++Above;
    if (Above == Sorted.size())
      continue;
    const TRatio Part = Reduced(Weight[i].N, Weight[i].D * static_cast<TWide>(Sorted.size() - Above));
    for (std::size_t j = Above; j < Sorted.size(); ++j)
      Weight[j] = Weight[j] + Part;
    Weight[i] = {0, 1};
  }
  std::vector<std::pair<int32_t, TRatio>> Levels;
  for (std::size_t i = 0; i < Sorted.size(); ++i) {
    if (Weight[i].N == 0)
      continue;
    if (Levels.empty() || Levels.back().first != Sorted[i].Sold)
      Levels.push_back({Sorted[i].Sold, {0, 1}});
    Levels.back().second = Levels.back().second + Weight[i];
  }
  return Levels;
}

// Random small records, many with ties of remainders: the estimate's exact
// fractions are the reference's, and the whole row is the rule's, worked
// out from the reference's fractions.
TEST(DemandTable, WholeFrequenciesFollowTheRuleOnExactRemainders) {
  std::mt19937 Random(30);
  int Ties = 0;
  for (int Round = 0; Round < 400; ++Round) {
    const int Days = std::uniform_int_distribution<int>(1, 12)(Random);
    std::vector<TSalesDay> Record;
    for (int d = 0; d < Days; ++d) {
      const int32_t Delivered = std::uniform_int_distribution<int32_t>(0, 6)(Random);
      Record.push_back({Delivered, std::uniform_int_distribution<int32_t>(0, Delivered)(Random)});
    }
    const std::vector<std::pair<int32_t, TRatio>> Reference = HandedOn(Record);
    const TDemandEstimate E = EstimateDemand(Record);
    ASSERT_EQ(E.Level.size(), Reference.size()) << "round " << Round;
    ASSERT_EQ(E.Exact.size(), Reference.size()) << "round " << Round;
    std::vector<int32_t> Expected;
    std::vector<TRatio> Remainder;
    int64_t Given = 0;
    for (std::size_t k = 0; k < Reference.size(); ++k) {
      const auto &[Level, P] = Reference[k];
      EXPECT_EQ(E.Level[k], Level) << "round " << Round;
      EXPECT_TRUE(static_cast<TWide>(E.Exact[k].Numerator) == P.N && static_cast<TWide>(E.Exact[k].Denominator) == P.D)
          << "round " << Round << " level " << Level;
      const TWide Scaled = P.N * WholeDemandTotal;
      Expected.push_back(static_cast<int32_t>(Scaled / P.D));
      Remainder.push_back({Scaled % P.D, P.D});
      Given += Expected.back();
    }
    std::vector<std::size_t> Order(Reference.size());
    std::iota(Order.begin(), Order.end(), std::size_t{0});
    std::stable_sort(Order.begin(), Order.end(), [&](std::size_t A, std::size_t B) {
      return Remainder[A].N * Remainder[B].D > Remainder[B].N * Remainder[A].D;
    });
    for (std::size_t i = 0; Given < WholeDemandTotal; ++i, ++Given) {
      ++Expected[Order[i]];
      const std::size_t Next = Order[i + 1];
      Ties += Remainder[Order[i]].N * Remainder[Next].D == Remainder[Next].N * Remainder[Order[i]].D ? 1 : 0;
    }
    const TWholeDemand W =
        WholeDemand(MakeDemandTable({E, EstimateDemand({}), EstimateDemand({})}), WholeDemandTotal, 1);
    EXPECT_EQ(W.Frequency[0], Expected) << "round " << Round;
  }
  // The records hold ties for the rule to break.
  EXPECT_GT(Ties, 50);
}

} // namespace
