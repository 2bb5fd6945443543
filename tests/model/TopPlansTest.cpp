// The best few plans against a straightforward ranking: every plan
// evaluated, a stable sort by total, the first Count taken.

#include "tests/support/ModelTestSupport.h"
#include "tests/support/ProblemMaker.h"

#include "model/BoundedSearch.h"
#include "model/PlanReport.h"
#include "core/Exceptions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

namespace {

struct TRanking {
  std::vector<TRankedPlan> Plans;
  bool Overflow = false;
};

// Every plan in loop order, stably sorted by total, greatest first.
// (The sort takes totals and plans; the outcomes of the first Count are
// evaluated again.)
TRanking Reference(const TStockProblem &P, int Count) {
  struct TEntry {
    double Total;
    TOrderPlan Plan;
  };
  std::vector<TEntry> All;
  TRanking Out;
  const int32_t m = MaxLevel(P);
  try {
    for (int32_t a = 0; a <= m; ++a)
      for (int32_t b = 0; b <= m; ++b)
        for (int32_t c = 0; c <= m; ++c) {
          const TOrderPlan Plan{{a, b, c}};
          All.push_back({EvaluatePlan(P, Plan).Total, Plan});
        }
  } catch (const EOverflow &) {
    Out.Overflow = true;
    return Out;
  }
  std::stable_sort(All.begin(), All.end(), [](const TEntry &A, const TEntry &B) { return A.Total > B.Total; });
  All.resize(std::min(All.size(), static_cast<size_t>(std::max(Count, 0))));
  for (const TEntry &E : All)
    Out.Plans.push_back({E.Plan, EvaluatePlan(P, E.Plan)});
  return Out;
}

TRanking Ranked(const TStockProblem &P, int Count, TSearchControl *Control) {
  TRanking Out;
  try {
    Out.Plans = SearchTopPlans(P, Count, Control);
  } catch (const EOverflow &) {
    Out.Overflow = true;
  }
  return Out;
}

std::string PlanText(const TRankedPlan &R) {
  return std::to_string(R.Plan.Stock[0]) + "," + std::to_string(R.Plan.Stock[1]) + "," +
         std::to_string(R.Plan.Stock[2]) + " total " + Shortest(R.Outcome.Total);
}

testing::AssertionResult SameRanking(const TRanking &Expected, const TRanking &Actual) {
  if (Expected.Overflow != Actual.Overflow)
    return testing::AssertionFailure() << (Expected.Overflow ? "overflow expected" : "unexpected overflow");
  const size_t n = std::min(Expected.Plans.size(), Actual.Plans.size());
  for (size_t i = 0; i < n; ++i) {
    const TRankedPlan &E = Expected.Plans[i], &A = Actual.Plans[i];
    const bool SamePlan = std::equal(E.Plan.Stock, E.Plan.Stock + TitleCount, A.Plan.Stock);
    if (!SamePlan || !SameOutcome(E.Outcome, A.Outcome))
      return testing::AssertionFailure() << "place " << i << ": expected " << PlanText(E) << ", got "
                                         << PlanText(A);
  }
  if (Expected.Plans.size() != Actual.Plans.size())
    return testing::AssertionFailure() << Expected.Plans.size() << " plans expected, got " << Actual.Plans.size();
  return testing::AssertionSuccess();
}

// 1, 2, 10, 50, or more than there are plans.
int SomeCount(TRandomProblems &Maker) {
  const int Counts[] = {1, 2, 10, 10, 50, 3000};
  return Counts[Maker.Pick(0, 5)];
}

TEST(TopPlans, MatchTheStraightforwardRanking) {
  const uint64_t S = TestSeed();
  SCOPED_TRACE("ZAPAS_SEED=" + std::to_string(S));
  TRandomProblems Maker(S + 7);
  int Overflows = 0, Ties = 0;
  const int Count = 2500;
  for (int i = 0; i < Count; ++i) {
    const TStockProblem P = Maker.Make(i % 250 == 249);
    const int K = SomeCount(Maker);
    const TRanking Expected = Reference(P, K);
    TSearchControl Control;
    Control.SetThreadCount(1);
    ASSERT_TRUE(SameRanking(Expected, Ranked(P, K, &Control))) << "problem " << i << ", count " << K;
    if (!Expected.Overflow) {
      EXPECT_EQ(Control.Examined(), Control.Total()) << "problem " << i;
      EXPECT_FALSE(Control.Stopped()) << "problem " << i;
    }
    Overflows += Expected.Overflow;
    for (size_t j = 1; j < Expected.Plans.size(); ++j)
      if (Expected.Plans[j].Outcome.Total == Expected.Plans[j - 1].Outcome.Total) {
        ++Ties;
        break;
      }
  }
  // The problems hold both overflows and rankings with ties.
  EXPECT_GT(Overflows, Count / 200);
  EXPECT_GT(Ties, Count / 10);
}

// Threads share the floor of the merged chunks: a plan equal to it may come
// earlier in loop order and must still be taken.
class TopPlansThreads : public testing::TestWithParam<unsigned> {};

TEST_P(TopPlansThreads, MatchTheStraightforwardRanking) {
  const uint64_t S = TestSeed();
  SCOPED_TRACE("ZAPAS_SEED=" + std::to_string(S));
  TRandomProblems Maker(S + 11);
  for (int i = 0; i < 150; ++i) {
    const TStockProblem P = Maker.Make(i % 50 == 49);
    const int K = SomeCount(Maker);
    TSearchControl Control;
    Control.SetThreadCount(GetParam());
    ASSERT_TRUE(SameRanking(Reference(P, K), Ranked(P, K, &Control))) << "problem " << i << ", count " << K;
  }
}

// Every plan has the same total: the first Count in loop order. Regression:
// a worker that skipped plans equal to the floor of later chunks.
TEST_P(TopPlansThreads, EqualTotalsRankInLoopOrder) {
  TStockProblem P = EmptyProblem({0, 20});
  P.Frequency[0][1] = 100;
  TSearchControl Control;
  Control.SetThreadCount(GetParam());
  const TRanking Got = Ranked(P, 10, &Control);
  ASSERT_EQ(Got.Plans.size(), 10u);
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(Got.Plans[static_cast<size_t>(i)].Plan.Stock[2], i);
    EXPECT_EQ(Got.Plans[static_cast<size_t>(i)].Outcome.Total, 0.0);
  }
  EXPECT_TRUE(SameRanking(Reference(P, 10), Got));
}

// m = 300, 27 million plans: the threads rank as one thread does.
TStockProblem ThreeHundred() {
  TStockProblem P = InitialExample();
  P.LevelCount = 12;
  for (int k = 0; k < 12; ++k) {
    P.Level[k] = (k * 300) / 11;
    for (int t = 0; t < TitleCount; ++t)
      P.Frequency[t][k] = 1 + (k * 7 + t * 5) % 11;
  }
  NormaliseFrequencies(P);
  return P;
}

TEST_P(TopPlansThreads, LargeSearchMatchesOneThread) {
  const TStockProblem P = ThreeHundred();
  TSearchControl One;
  One.SetThreadCount(1);
  const TRanking Expected = Ranked(P, 25, &One);
  ASSERT_EQ(Expected.Plans.size(), 25u);
  TSearchControl Control;
  Control.SetThreadCount(GetParam());
  EXPECT_TRUE(SameRanking(Expected, Ranked(P, 25, &Control)));
  EXPECT_EQ(Control.Examined(), 301u * 301u * 301u);
  EXPECT_FALSE(Control.Stopped());
  // The best is the search's best.
  std::vector<TImprovement> Found = Improvements(P);
  ASSERT_FALSE(Found.empty());
  EXPECT_TRUE(std::equal(Found.back().Plan.Stock, Found.back().Plan.Stock + TitleCount,
                         Expected.Plans.front().Plan.Stock));
  EXPECT_TRUE(SameOutcome(Found.back().Outcome, Expected.Plans.front().Outcome));
}

INSTANTIATE_TEST_SUITE_P(Counts, TopPlansThreads, testing::Values(2u, 5u),
                         [](const auto &Info) { return std::to_string(Info.param); });

// Stopped from another thread, on the caller's thread alone or on
// several: within moments, with ranked plans that are EvaluatePlan's.
// The largest levels the fast ranking takes, which it needs seconds for.
// Regression: levels up to 3000, ranked in milliseconds, were sometimes
// ranked in full before the stop came.
class TopPlansStopThreads : public testing::TestWithParam<unsigned> {};

TEST_P(TopPlansStopThreads, StopsOnRequestFromAnotherThread) {
  TStockProblem P = ThreeHundred();
  for (int k = 0; k < 12; ++k)
    P.Level[k] = static_cast<int32_t>((int64_t{k} * BoundedSearchMaxLevel) / 11);
  TSearchControl Control;
  Control.SetThreadCount(GetParam());
  std::vector<TRankedPlan> Got;
  std::thread Worker([&] { Got = SearchTopPlans(P, 10, &Control); });
  while (Control.Examined() == 0)
    std::this_thread::yield();
  Control.RequestStop();
  Worker.join();
  EXPECT_TRUE(Control.Stopped());
  EXPECT_LT(Control.Examined(), Control.Total());
  ASSERT_FALSE(Got.empty());
  EXPECT_LE(Got.size(), 10u);
  for (size_t i = 0; i < Got.size(); ++i) {
    EXPECT_TRUE(SameOutcome(Got[i].Outcome, EvaluatePlan(P, Got[i].Plan))) << i;
    if (i > 0) {
      EXPECT_GE(Got[i - 1].Outcome.Total, Got[i].Outcome.Total) << i;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Counts, TopPlansStopThreads, testing::Values(1u, 2u, 5u),
                         [](const auto &Info) { return std::to_string(Info.param); });

// A stop asked for before the start, on the fast way and on the way that
// evaluates every plan: nothing examined, nothing returned.
TEST(TopPlans, StopBeforeTheStartExaminesNothing) {
  for (const int32_t Top : {50, BoundedSearchMaxLevel + 1}) {
    TStockProblem P = InitialExample();
    P.Level[5] = Top;
    TSearchControl Control;
    Control.RequestStop();
    EXPECT_TRUE(SearchTopPlans(P, 10, &Control).empty()) << Top;
    EXPECT_TRUE(Control.Stopped()) << Top;
    EXPECT_EQ(Control.Examined(), 0u) << Top;
  }
}

// Evaluating every plan (levels beyond the tables), stopped from another
// thread: the best of the first Examined() plans in loop order.
TEST(TopPlansStraightforwardThreads, StoppedRankingHasTheBestExamined) {
  TStockProblem P = InitialExample();
  P.Level[5] = BoundedSearchMaxLevel + 1;
  TSearchControl Control;
  std::vector<TRankedPlan> Got;
  std::thread Worker([&] { Got = SearchTopPlans(P, 10, &Control); });
  while (Control.Examined() < 2000)
    std::this_thread::yield();
  Control.RequestStop();
  Worker.join();
  EXPECT_TRUE(Control.Stopped());
  const uint64_t Examined = Control.Examined();
  ASSERT_GE(Examined, 2000u);
  ASSERT_LT(Examined, uint64_t{BoundedSearchMaxLevel} * 16); // within the first rows
  std::vector<TRankedPlan> Expected;
  for (uint64_t i = 0; i < Examined; ++i) {
    const TOrderPlan Plan{{0, static_cast<int32_t>(i / (BoundedSearchMaxLevel + 2)),
                           static_cast<int32_t>(i % (BoundedSearchMaxLevel + 2))}};
    Expected.push_back({Plan, EvaluatePlan(P, Plan)});
  }
  std::stable_sort(Expected.begin(), Expected.end(),
                   [](const TRankedPlan &A, const TRankedPlan &B) { return A.Outcome.Total > B.Outcome.Total; });
  Expected.resize(10);
  EXPECT_TRUE(SameRanking({Expected, false}, {Got, false}));
}

// A price that is not a number makes every total one: the plans rank in
// loop order. Regression: the ranking's order took two such totals for
// neither before the other and gave any order.
TEST(TopPlans, NotANumberTotalsRankInLoopOrder) {
  TStockProblem P = InitialExample();
  P.SalePrice[1] = std::nan("");
  const std::vector<TRankedPlan> Got = SearchTopPlans(P, 40);
  ASSERT_EQ(Got.size(), 40u);
  for (int i = 0; i < 40; ++i) {
    EXPECT_EQ(Got[static_cast<size_t>(i)].Plan.Stock[2], i);
    EXPECT_TRUE(std::isnan(Got[static_cast<size_t>(i)].Outcome.Total));
  }
}

// No plans asked for: none given, and the control shows the search done.
TEST(TopPlans, CountOfZeroOrLessGivesNone) {
  for (const int Count : {0, -1}) {
    TSearchControl Control;
    EXPECT_TRUE(SearchTopPlans(InitialExample(), Count, &Control).empty()) << Count;
    EXPECT_EQ(Control.Examined(), Control.Total()) << Count;
    EXPECT_FALSE(Control.Stopped()) << Count;
  }
}

// The example's best is the search's best, (31, 0, 30); totals fall.
TEST(TopPlans, ExampleBestFirst) {
  const std::vector<TRankedPlan> Got = SearchTopPlans(InitialExample(), 10);
  ASSERT_EQ(Got.size(), 10u);
  EXPECT_EQ(PlanText(Got[0]).substr(0, 8), "31,0,30 ");
  for (size_t i = 1; i < Got.size(); ++i)
    EXPECT_GE(Got[i - 1].Outcome.Total, Got[i].Outcome.Total);
}

} // namespace
