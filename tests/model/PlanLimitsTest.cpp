// Plans within limits: the rule of MeetsLimits by the header's examples,
// the search and the ranking within limits against every plan evaluated
// and filtered by MeetsLimits (random problems, every kind of limit alone
// and together, limits no plan meets, a budget met with equality, ties,
// on one thread and several), the limits at their defaults, the edges
// that TightLimits names and the faults that CheckLimits finds.

#include "tests/support/ExampleProblem.h"
#include "tests/support/ModelTestSupport.h"
#include "tests/support/ProblemMaker.h"
#include "tests/support/SearchRuns.h"

#include "model/PlanLimits.h"
#include "model/PlanReport.h"
#include "model/SearchLimits.h"
#include "core/Exceptions.h"
#include "core/Float.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace {

using TSize = TRandomProblems::TSize;
constexpr double Infinity = std::numeric_limits<double>::infinity();

// ---------------------------------------------------------------------------
// The header's examples: the built-in example's plan (31, 0, 30)

struct TMeetsCase {
  const char *Name;
  void (*Set)(TPlanLimits &);
  bool Meets;
};
void PrintTo(const TMeetsCase &C, std::ostream *Out) { *Out << C.Name; }

const TMeetsCase MeetsCases[] = {
    {"Defaults", [](TPlanLimits &) {}, true},
    {"BudgetMetWithEquality", [](TPlanLimits &L) { L.Budget = 45.5; }, true},
    {"BudgetShort", [](TPlanLimits &L) { L.Budget = 45.4; }, false},
    {"SpaceMetWithEquality", [](TPlanLimits &L) { L.Space = 61; }, true},
    {"SpaceShort", [](TPlanLimits &L) { L.Space = 60; }, false},
    {"FillRateMet", [](TPlanLimits &L) { L.MinFillRate[0] = 0.93; }, true},
    {"FillRateMissed", [](TPlanLimits &L) { L.MinFillRate[0] = 0.94; }, false},
    {"HandBackMet", [](TPlanLimits &L) { L.MaxHandBackShare[0] = 0.005; }, true},
    {"HandBackExceeded", [](TPlanLimits &L) { L.MaxHandBackShare[0] = 0.004; }, false},
    {"MinStockMetWithEquality", [](TPlanLimits &L) { L.MinStock[2] = 30; }, true},
    {"MinStockMissed", [](TPlanLimits &L) { L.MinStock[1] = 1; }, false},
    {"MaxStockMetWithEquality", [](TPlanLimits &L) { L.MaxStock[0] = 31; }, true},
    {"MaxStockExceeded", [](TPlanLimits &L) { L.MaxStock[0] = 30; }, false},
    {"BudgetNotANumber", [](TPlanLimits &L) { L.Budget = std::nan(""); }, false},
    {"ShareNotANumber", [](TPlanLimits &L) { L.MaxHandBackShare[2] = std::nan(""); }, false},
};

class MeetsLimitsExample : public testing::TestWithParam<TMeetsCase> {};

TEST_P(MeetsLimitsExample, AsTheHeaderSays) {
  TPlanLimits Limits;
  GetParam().Set(Limits);
  EXPECT_EQ(MeetsLimits(InitialExample(), Limits, {{31, 0, 30}}), GetParam().Meets);
}
INSTANTIATE_TEST_SUITE_P(Cases, MeetsLimitsExample, testing::ValuesIn(MeetsCases),
                         [](const auto &Info) { return std::string(Info.param.Name); });

// A title nobody asks for has no fill rate to keep: with demand only in
// title 0, any least fill rate of title 1 is met.
TEST(MeetsLimits, TitleWithoutDemandHasNoFillRateToKeep) {
  TStockProblem P = EmptyProblem({0, 10});
  P.Frequency[0][1] = 100;
  TPlanLimits Limits;
  Limits.MinFillRate[1] = 1;
  EXPECT_TRUE(MeetsLimits(P, Limits, {{10, 0, 0}}));
  Limits.MinFillRate[0] = 1;
  EXPECT_FALSE(MeetsLimits(P, Limits, {{9, 0, 0}}));
}

// The header's examples of IsLimitSet: a limit is set where it differs
// from its default, a NaN included.
struct TSetCase {
  const char *Name;
  void (*Set)(TPlanLimits &);
  TLimitRef Limit;
  bool IsSet;
};
void PrintTo(const TSetCase &C, std::ostream *Out) { *Out << C.Name; }
const TSetCase SetCases[] = {
    {"DefaultBudget", [](TPlanLimits &) {}, {TLimitKind::Budget, -1}, false},
    {"DefaultMaxStock", [](TPlanLimits &) {}, {TLimitKind::MaxStock, 2}, false},
    {"LargeBudget", [](TPlanLimits &L) { L.Budget = 1e308; }, {TLimitKind::Budget, -1}, true},
    {"BudgetNotANumber", [](TPlanLimits &L) { L.Budget = std::nan(""); }, {TLimitKind::Budget, -1}, true},
    {"MinStockOfTitle1", [](TPlanLimits &L) { L.MinStock[1] = 5; }, {TLimitKind::MinStock, 1}, true},
    {"MinStockOfAnotherTitle", [](TPlanLimits &L) { L.MinStock[1] = 5; }, {TLimitKind::MinStock, 0}, false},
    {"LargestSpace", [](TPlanLimits &L) { L.Space = MaxSpaceLimit; }, {TLimitKind::Space, -1}, true},
    {"FillRate", [](TPlanLimits &L) { L.MinFillRate[2] = 0.5; }, {TLimitKind::MinFillRate, 2}, true},
    {"WholeHandBack", [](TPlanLimits &L) { L.MaxHandBackShare[0] = 1; }, {TLimitKind::MaxHandBackShare, 0}, false},
};
class IsLimitSetExample : public testing::TestWithParam<TSetCase> {};
TEST_P(IsLimitSetExample, AsTheHeaderSays) {
  TPlanLimits Limits;
  GetParam().Set(Limits);
  EXPECT_EQ(IsLimitSet(Limits, GetParam().Limit), GetParam().IsSet);
  EXPECT_EQ(HasLimits(Limits), GetParam().IsSet || std::string(GetParam().Name) == "MinStockOfAnotherTitle");
}
INSTANTIATE_TEST_SUITE_P(Cases, IsLimitSetExample, testing::ValuesIn(SetCases),
                         [](const auto &Info) { return std::string(Info.param.Name); });

// ---------------------------------------------------------------------------
// What the search must report: every plan evaluated, those that meet the
// limits and beat every earlier one that does (and 0).

// Each title's stocks from 0 to the largest level, or to its least stock
// where that is larger; the stocks below a least stock, which no plan
// within the limits has, are left out (the straightforward search would
// only filter them out).
struct TStockRange {
  int32_t First[TitleCount], Last[TitleCount];
};
TStockRange Widened(const TStockProblem &P, const TPlanLimits &Limits) {
  TStockRange R;
  const int32_t m = MaxLevel(P);
  for (int t = 0; t < TitleCount; ++t) {
    R.First[t] = Limits.MinStock[t] > m ? Limits.MinStock[t] : 0;
    R.Last[t] = std::max(m, Limits.MinStock[t]);
  }
  return R;
}

TRun LimitedReference(const TStockProblem &P, const TPlanLimits &Limits) {
  TRun Run;
  try {
    const TStockRange R = Widened(P, Limits);
    double Best = 0;
    for (int32_t a = R.First[0]; a <= R.Last[0]; ++a)
      for (int32_t b = R.First[1]; b <= R.Last[1]; ++b)
        for (int32_t c = R.First[2]; c <= R.Last[2]; ++c) {
          const TOrderPlan Plan{{a, b, c}};
          const TPlanOutcome Outcome = EvaluatePlan(P, Plan);
          if (Outcome.Total > Best && MeetsLimits(P, Limits, Plan)) {
            Run.Found.push_back({Plan, Outcome});
            Best = Outcome.Total;
          }
        }
  } catch (const EOverflow &) {
    Run.Overflow = true;
  }
  return Run;
}

// How a row of the differential tests draws its limits for a problem: from
// the unlimited best plan (Best, or 0 when nothing makes a profit) and the
// random stream, so that the limits bind where it matters.
struct TLimitMaker {
  const char *Name;
  TPlanLimits (*Make)(const TStockProblem &, const TOrderPlan &Best, std::mt19937_64 &);
};

int Draw(std::mt19937_64 &Random, int Low, int High) { return std::uniform_int_distribution<int>(Low, High)(Random); }
double Fraction(std::mt19937_64 &Random) { return Draw(Random, 0, 20) * 0.05; }
int32_t Around(std::mt19937_64 &Random, int32_t Stock) { return std::max(0, Stock + Draw(Random, -3, 2)); }

// The exact cost of a plan as the budget check adds it, rounded to a
// double: a plan costing exactly that meets it with equality. 1 where the
// plan's report overflows.
double CostOf(const TStockProblem &P, const TOrderPlan &Plan) {
  try {
    const TPlanReport R = ReportPlan(P, Plan);
    return static_cast<double>((static_cast<long double>(R.Title[0].Cost) + R.Title[1].Cost) + R.Title[2].Cost);
  } catch (const EOverflow &) {
    return 1;
  }
}

TPlanLimits BudgetLimit(const TStockProblem &P, const TOrderPlan &Best, std::mt19937_64 &Random) {
  TPlanLimits L;
  TOrderPlan Less = Best;
  for (int32_t &Stock : Less.Stock)
    Stock = Around(Random, Stock);
  L.Budget = CostOf(P, Less) * (Draw(Random, 0, 3) == 0 ? 0.5 : 1);
  return L;
}
TPlanLimits SpaceLimit(const TStockProblem &, const TOrderPlan &Best, std::mt19937_64 &Random) {
  TPlanLimits L;
  L.Space = std::max<int64_t>(0, int64_t{Best.Stock[0]} + Best.Stock[1] + Best.Stock[2] + Draw(Random, -6, 1));
  return L;
}
TPlanLimits StockBounds(const TStockProblem &, const TOrderPlan &Best, std::mt19937_64 &Random) {
  TPlanLimits L;
  for (int t = 0; t < TitleCount; ++t) {
    if (Draw(Random, 0, 1))
      L.MinStock[t] = Around(Random, Best.Stock[t]) + Draw(Random, 0, 3);
    if (Draw(Random, 0, 1))
      L.MaxStock[t] = std::max(L.MinStock[t], Around(Random, Best.Stock[t]));
  }
  return L;
}
TPlanLimits FillRates(const TStockProblem &, const TOrderPlan &, std::mt19937_64 &Random) {
  TPlanLimits L;
  for (int t = 0; t < TitleCount; ++t)
    if (Draw(Random, 0, 2))
      L.MinFillRate[t] = 0.5 + Fraction(Random) / 2;
  return L;
}
TPlanLimits HandBackShares(const TStockProblem &, const TOrderPlan &, std::mt19937_64 &Random) {
  TPlanLimits L;
  for (int t = 0; t < TitleCount; ++t)
    if (Draw(Random, 0, 2))
      L.MaxHandBackShare[t] = Fraction(Random) / 2;
  return L;
}
TPlanLimits Together(const TStockProblem &P, const TOrderPlan &Best, std::mt19937_64 &Random) {
  TPlanLimits L = BudgetLimit(P, Best, Random);
  L.Budget = Draw(Random, 0, 1) ? L.Budget * 1.2 : Infinity;
  L.Space = SpaceLimit(P, Best, Random).Space + 2;
  const TPlanLimits Fill = FillRates(P, Best, Random), Share = HandBackShares(P, Best, Random);
  for (int t = 0; t < TitleCount; ++t) {
    L.MinFillRate[t] = Fill.MinFillRate[t] / 2;
    L.MaxHandBackShare[t] = std::min(1.0, Share.MaxHandBackShare[t] * 2);
    L.MaxStock[t] = Draw(Random, 0, 2) ? INT32_MAX : Best.Stock[t] + 1;
  }
  return L;
}
// Limits that no plan meets, of every kind.
TPlanLimits NoPlan(const TStockProblem &P, const TOrderPlan &, std::mt19937_64 &Random) {
  TPlanLimits L;
  switch (Draw(Random, 0, 3)) {
  case 0: // a least stock above the levels, and no room for it
    L.MinStock[Draw(Random, 0, 2)] = MaxLevel(P) + 1;
    L.Space = MaxLevel(P);
    break;
  case 1: L.Space = -1; break;
  case 2: L.MinStock[1] = 3, L.MaxStock[1] = 2; break;
  default: L.Budget = -1 - Infinity; break;
  }
  return L;
}

// Least stocks above the largest level, which were answered with no plan:
// for one title or more, a few copies above it, or (now and then) beyond
// the bounded search's reach; with other limits now and then.
TPlanLimits LeastStocksAbove(const TStockProblem &P, const TOrderPlan &Best, std::mt19937_64 &Random) {
  TPlanLimits L = Draw(Random, 0, 2) == 0 ? Together(P, Best, Random) : TPlanLimits{};
  const int32_t m = MaxLevel(P);
  const int Above = Draw(Random, 0, 2);
  for (int t = 0; t < TitleCount; ++t)
    if (t == Above || Draw(Random, 0, 3) == 0) {
      L.MinStock[t] = m + (Draw(Random, 0, 9) == 0 ? BoundedSearchMaxLevel : 0) + Draw(Random, 1, 12);
      L.MaxStock[t] = Draw(Random, 0, 2) == 0 ? L.MinStock[t] + Draw(Random, 0, 3) : INT32_MAX;
    }
  L.Space = std::max<int64_t>(L.Space, int64_t{L.MinStock[0]} + L.MinStock[1] + L.MinStock[2]);
  if (Draw(Random, 0, 1))
    L.Space = std::numeric_limits<int64_t>::max();
  return L;
}

const TLimitMaker LimitMakers[] = {
    {"Budget", BudgetLimit},
    {"Space", SpaceLimit},
    {"StockBounds", StockBounds},
    {"FillRates", FillRates},
    {"HandBackShares", HandBackShares},
    {"Together", Together},
    {"NoPlan", NoPlan},
    {"LeastStocksAbove", LeastStocksAbove},
};

struct TLimitedRun {
  TLimitMaker Maker;
  unsigned Threads;
};
void PrintTo(const TLimitedRun &R, std::ostream *Out) { *Out << R.Maker.Name << " on " << R.Threads << " threads"; }
std::string LimitedRunName(const testing::TestParamInfo<TLimitedRun> &Info) {
  return std::string(Info.param.Maker.Name) + "_" + std::to_string(Info.param.Threads);
}

TOrderPlan UnlimitedBest(const TStockProblem &P) {
  const TRun Run = Reference(P);
  return Run.Found.empty() || Run.Overflow ? TOrderPlan{{0, 0, 0}} : Run.Found.back().Plan;
}

TRun Limited(const TStockProblem &P, const TPlanLimits &Limits, unsigned Threads, TSearchControl &Control) {
  Control.SetThreadCount(Threads);
  return Record([&](const TImprovementEvent &On) { SearchBestPlan(P, Limits, On, Control); });
}

// Compares Count problems of Size, each with limits of the row, and checks
// the control's counts at the end. Returns how many problems had a plan
// within the limits that beats 0.
int LimitedDifferential(const TLimitedRun &Row, int Count, TSize Size, uint64_t Seed) {
  TRandomProblems Maker(Seed);
  std::mt19937_64 Random(Seed);
  int WithPlan = 0;
  for (int i = 0; i < Count && !testing::Test::HasFailure(); ++i) {
    const TStockProblem P = Maker.Make(Size);
    const TPlanLimits Limits = Row.Maker.Make(P, UnlimitedBest(P), Random);
    const TRun Expected = LimitedReference(P, Limits);
    TSearchControl Control;
    const TRun Got = Limited(P, Limits, Row.Threads, Control);
    EXPECT_TRUE(SameRun(Expected, Got)) << "problem " << i;
    if (!Got.Overflow) {
      EXPECT_EQ(Control.Examined(), Control.Total()) << "problem " << i;
      EXPECT_FALSE(Control.Stopped()) << "problem " << i;
    }
    WithPlan += Expected.Found.empty() ? 0 : 1;
  }
  return WithPlan;
}

// One thread: many small problems and a few of rows and slices of several
// ranges of stocks.
class LimitedSearch : public testing::TestWithParam<TLimitedRun> {};

TEST_P(LimitedSearch, ReportsWhatEveryPlanFilteredByTheLimitsGives) {
  const uint64_t S = TestSeed();
  SCOPED_TRACE("ZAPAS_SEED=" + std::to_string(S));
  const int WithPlan = LimitedDifferential(GetParam(), 400, TSize::Small, S);
  LimitedDifferential(GetParam(), SanitizedBuild ? 4 : 12, TSize::Middling, S + 1);
  // The limits bind without leaving every problem planless (but those
  // meant to).
  if (std::string(GetParam().Maker.Name) == "NoPlan")
    EXPECT_EQ(WithPlan, 0);
  else
    EXPECT_GT(WithPlan, 40);
}

std::vector<TLimitedRun> Rows(std::initializer_list<unsigned> Threads) {
  std::vector<TLimitedRun> Out;
  for (const TLimitMaker &M : LimitMakers)
    for (const unsigned T : Threads)
      Out.push_back({M, T});
  return Out;
}
INSTANTIATE_TEST_SUITE_P(Rows, LimitedSearch, testing::ValuesIn(Rows({1})), LimitedRunName);

// Several threads, on problems large enough to be cut into chunks.
class LimitedSearchThreads : public testing::TestWithParam<TLimitedRun> {};

TEST_P(LimitedSearchThreads, ReportsWhatEveryPlanFilteredByTheLimitsGives) {
  const uint64_t S = TestSeed();
  SCOPED_TRACE("ZAPAS_SEED=" + std::to_string(S));
  LimitedDifferential(GetParam(), SanitizedBuild ? 3 : 10, TSize::Middling, S + 2);
  LimitedDifferential(GetParam(), SanitizedBuild ? 1 : 3, TSize::Blocks, S + 3);
}
INSTANTIATE_TEST_SUITE_P(Rows, LimitedSearchThreads, testing::ValuesIn(Rows({2, 5})), LimitedRunName);

// A budget that the best plan within it meets exactly, on a problem of
// exact ties (identical titles, tenths as prices): the equality counts
// and, of equal totals, the first plan in loop order is the one reported.
TEST(LimitedSearchThreads, BudgetMetWithEqualityAmongTies) {
  TStockProblem P = EmptyProblem({0, 10, 20, 30});
  for (int t = 0; t < TitleCount; ++t) {
    P.PurchasePrice[t] = 0.5;
    P.SalePrice[t] = 1.0;
    P.ReturnPrice[t] = 0.1;
    for (int u = 0; u < TitleCount; ++u)
      P.SwitchShare[t][u] = u == t ? 0 : 0.3;
    for (int k = 0; k < 4; ++k)
      P.Frequency[t][k] = 25;
  }
  TPlanLimits Limits;
  Limits.Budget = 15; // 30 copies in all
  const TRun Expected = LimitedReference(P, Limits);
  ASSERT_FALSE(Expected.Found.empty());
  const TOrderPlan Best = Expected.Found.back().Plan;
  EXPECT_EQ(CostOf(P, Best), 15);
  for (const unsigned Threads : {1u, 3u}) {
    TSearchControl Control;
    EXPECT_TRUE(SameRun(Expected, Limited(P, Limits, Threads, Control))) << Threads << " threads";
  }
}

// The default limits are no limits: the search is SearchBestPlan itself,
// even where the literal checks would fail (a negative level leaves more
// over than the stock, a negative frequency a negative fill rate).
TEST(LimitedSearch, DefaultLimitsAreTheSearchItself) {
  TRandomProblems Maker(TestSeed() + 7);
  for (int i = 0; i < 300 && !testing::Test::HasFailure(); ++i) {
    const TStockProblem P = Maker.Make(TSize::Small);
    TSearchControl Control;
    EXPECT_TRUE(SameRun(Reference(P), Limited(P, TPlanLimits{}, 1, Control))) << "problem " << i;
  }
}

// A stop asked for by the handler at its third report: the improvements
// reported are exactly those of the reference among the first Examined()
// plans in loop order, on one thread and several.
TEST(LimitedSearchThreads, StopKeepsTheControlContract) {
  TRandomProblems Maker(TestSeed() + 5);
  std::mt19937_64 Random(TestSeed() + 5);
  int Stopped = 0;
  for (int i = 0; i < (SanitizedBuild ? 6 : 20) && !testing::Test::HasFailure(); ++i) {
    const TStockProblem P = Maker.Make(TSize::Middling);
    const TPlanLimits Limits = BudgetLimit(P, UnlimitedBest(P), Random);
    const TRun Expected = LimitedReference(P, Limits);
    if (Expected.Overflow)
      continue;
    for (const unsigned Threads : {1u, 3u}) {
      TSearchControl Control;
      Control.SetThreadCount(Threads);
      TRun Got;
      SearchBestPlan(
          P, Limits,
          [&](const TOrderPlan &Plan, const TPlanOutcome &Outcome) {
            Got.Found.push_back({Plan, Outcome});
            if (Got.Found.size() == 3)
              Control.RequestStop();
          },
          Control);
      const uint64_t Side = static_cast<uint64_t>(MaxLevel(P)) + 1;
      TRun Prefix;
      for (const TImprovement &E : Expected.Found)
        if ((static_cast<uint64_t>(E.Plan.Stock[0]) * Side + static_cast<uint64_t>(E.Plan.Stock[1])) * Side +
                static_cast<uint64_t>(E.Plan.Stock[2]) <
            Control.Examined())
          Prefix.Found.push_back(E);
      EXPECT_TRUE(SameRun(Prefix, Got)) << "problem " << i << ", " << Threads << " threads";
      EXPECT_EQ(Control.Stopped(), Control.Examined() < Control.Total()) << "problem " << i;
      Stopped += Control.Stopped() ? 1 : 0;
    }
  }
  EXPECT_GT(Stopped, 0); // some searches had more than three improvements to stop at
}

// A stop requested before the start examines nothing.
TEST(LimitedSearch, StopBeforeTheStartExaminesNothing) {
  TPlanLimits Limits;
  Limits.Budget = 20;
  TSearchControl Control;
  Control.RequestStop();
  const TRun Got = Limited(InitialExample(), Limits, 1, Control);
  EXPECT_TRUE(Got.Found.empty());
  EXPECT_EQ(Control.Examined(), 0u);
  EXPECT_TRUE(Control.Stopped());
}

// ---------------------------------------------------------------------------
// The ranking within limits

std::vector<TRankedPlan> RankingReference(const TStockProblem &P, const TPlanLimits &Limits, size_t Count) {
  std::vector<TRankedPlan> All;
  const TStockRange R = Widened(P, Limits);
  for (int32_t a = R.First[0]; a <= R.Last[0]; ++a)
    for (int32_t b = R.First[1]; b <= R.Last[1]; ++b)
      for (int32_t c = R.First[2]; c <= R.Last[2]; ++c) {
        const TOrderPlan Plan{{a, b, c}};
        if (MeetsLimits(P, Limits, Plan))
          All.push_back({Plan, EvaluatePlan(P, Plan)});
      }
  // Stable: of equal totals the earlier plan in loop order first; a total
  // that is not a number after every number.
  std::stable_sort(All.begin(), All.end(), [](const TRankedPlan &A, const TRankedPlan &B) {
    if (std::isnan(A.Outcome.Total) || std::isnan(B.Outcome.Total))
      return !std::isnan(A.Outcome.Total) && std::isnan(B.Outcome.Total);
    return A.Outcome.Total > B.Outcome.Total;
  });
  if (All.size() > Count)
    All.resize(Count);
  return All;
}

class LimitedRankingThreads : public testing::TestWithParam<TLimitedRun> {};

TEST_P(LimitedRankingThreads, RanksThePlansWithinTheLimits) {
  const uint64_t S = TestSeed() + 11;
  SCOPED_TRACE("ZAPAS_SEED=" + std::to_string(S));
  TRandomProblems Maker(S);
  std::mt19937_64 Random(S);
  for (int i = 0; i < (SanitizedBuild ? 20 : 80) && !testing::Test::HasFailure(); ++i) {
    const TStockProblem P = Maker.Make(i % 8 == 0 ? TSize::Middling : TSize::Small);
    const TPlanLimits Limits = GetParam().Maker.Make(P, UnlimitedBest(P), Random);
    std::vector<TRankedPlan> Expected;
    try {
      Expected = RankingReference(P, Limits, 10);
    } catch (const EOverflow &) {
      continue; // the ranking's overflow is the unlimited ranking's (TopPlansTest)
    }
    TSearchControl Control;
    Control.SetThreadCount(GetParam().Threads);
    const std::vector<TRankedPlan> Got = SearchTopPlans(P, Limits, 10, &Control);
    ASSERT_EQ(Got.size(), Expected.size()) << "problem " << i;
    for (size_t k = 0; k < Got.size(); ++k) {
      EXPECT_EQ(AsArray(Got[k].Plan), AsArray(Expected[k].Plan)) << "problem " << i << ", place " << k;
      EXPECT_TRUE(SameOutcome(Got[k].Outcome, Expected[k].Outcome)) << "problem " << i << ", place " << k;
    }
  }
}
INSTANTIATE_TEST_SUITE_P(Rows, LimitedRankingThreads, testing::ValuesIn(Rows({1, 3})), LimitedRunName);

// ---------------------------------------------------------------------------
// The edges a plan stands at

struct TTightCase {
  const char *Name;
  void (*Set)(TPlanLimits &);
  std::vector<TLimitRef> Tight;
};
void PrintTo(const TTightCase &C, std::ostream *Out) { *Out << C.Name; }

const TTightCase TightCases[] = {
    {"BudgetAtItsEdge", [](TPlanLimits &L) { L.Budget = 45.5; }, {{TLimitKind::Budget, -1}}},
    {"BudgetWithRoomForTitle0", [](TPlanLimits &L) { L.Budget = 46; }, {}},
    {"SpaceFull", [](TPlanLimits &L) { L.Space = 61; }, {{TLimitKind::Space, -1}}},
    {"SpaceWithRoom", [](TPlanLimits &L) { L.Space = 62; }, {}},
    {"StocksAtTheirBounds",
     [](TPlanLimits &L) {
       L.MinStock[2] = 30;
       L.MaxStock[0] = 31;
       L.MaxStock[1] = 0;
     },
     {{TLimitKind::MinStock, 2}, {TLimitKind::MaxStock, 0}, {TLimitKind::MaxStock, 1}}},
    {"FillRateAtItsEdge",
     [](TPlanLimits &L) { L.MinFillRate[0] = 0.938; }, // (30, 0, 30) falls below it
     {{TLimitKind::MinFillRate, 0}}},
    {"FillRateWithRoom", [](TPlanLimits &L) { L.MinFillRate[0] = 0.5; }, {}},
    {"HandBackAtItsEdge", [](TPlanLimits &L) { L.MaxHandBackShare[0] = 0.00468; }, {{TLimitKind::MaxHandBackShare, 0}}},
};

class TightLimitsExample : public testing::TestWithParam<TTightCase> {};

TEST_P(TightLimitsExample, NamesTheLimitsAtTheirEdge) {
  TPlanLimits Limits;
  GetParam().Set(Limits);
  const std::vector<TLimitRef> Got = TightLimits(InitialExample(), Limits, {{31, 0, 30}});
  ASSERT_EQ(Got.size(), GetParam().Tight.size());
  for (size_t i = 0; i < Got.size(); ++i) {
    EXPECT_EQ(static_cast<int>(Got[i].Kind), static_cast<int>(GetParam().Tight[i].Kind)) << i;
    EXPECT_EQ(Got[i].Title, GetParam().Tight[i].Title) << i;
  }
}
INSTANTIATE_TEST_SUITE_P(Cases, TightLimitsExample, testing::ValuesIn(TightCases),
                         [](const auto &Info) { return std::string(Info.param.Name); });

// ---------------------------------------------------------------------------
// The faults of the limits themselves

struct TFaultCase {
  const char *Name;
  void (*Set)(TPlanLimits &);
  TLimitsFault Fault;
  int Title;
};
void PrintTo(const TFaultCase &C, std::ostream *Out) { *Out << C.Name; }

const TFaultCase FaultCases[] = {
    {"Defaults", [](TPlanLimits &) {}, TLimitsFault::None, -1},
    {"NoPlanMeetsThemButTheyAreSound", [](TPlanLimits &L) { L.Budget = 0, L.MinStock[0] = 5; }, TLimitsFault::None, -1},
    {"NegativeBudget", [](TPlanLimits &L) { L.Budget = -0.01; }, TLimitsFault::NegativeBudget, -1},
    {"BudgetNotANumber", [](TPlanLimits &L) { L.Budget = std::nan(""); }, TLimitsFault::NegativeBudget, -1},
    {"NegativeSpace", [](TPlanLimits &L) { L.Space = -1; }, TLimitsFault::NegativeSpace, -1},
    {"NegativeMaxStock", [](TPlanLimits &L) { L.MaxStock[2] = -1; }, TLimitsFault::NegativeStock, 2},
    {"MinAboveMax", [](TPlanLimits &L) { L.MinStock[1] = 5, L.MaxStock[1] = 4; }, TLimitsFault::MinAboveMax, 1},
    {"FillRateAboveOne", [](TPlanLimits &L) { L.MinFillRate[0] = 1.01; }, TLimitsFault::FillRateOutside, 0},
    {"ShareAboveOne", [](TPlanLimits &L) { L.MaxHandBackShare[2] = 1.5; }, TLimitsFault::HandBackOutside, 2},
    {"ShareNotANumber", [](TPlanLimits &L) { L.MaxHandBackShare[0] = std::nan(""); }, TLimitsFault::HandBackOutside, 0},
    {"BudgetBeforeTitles", [](TPlanLimits &L) { L.Budget = -1, L.MinFillRate[0] = 2; }, TLimitsFault::NegativeBudget,
     -1},
};

class CheckLimitsCase : public testing::TestWithParam<TFaultCase> {};

TEST_P(CheckLimitsCase, FindsTheFirstFault) {
  TPlanLimits Limits;
  GetParam().Set(Limits);
  const TLimitsCheck Check = CheckLimits(Limits);
  EXPECT_EQ(static_cast<int>(Check.Fault), static_cast<int>(GetParam().Fault));
  EXPECT_EQ(Check.Title, GetParam().Title);
}
INSTANTIATE_TEST_SUITE_P(Cases, CheckLimitsCase, testing::ValuesIn(FaultCases),
                         [](const auto &Info) { return std::string(Info.param.Name); });

} // namespace
