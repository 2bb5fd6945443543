// The best few plans against a straightforward ranking: every plan
// evaluated, a stable sort by total, the first Count taken.

#include "tests/support/ModelTestSupport.h"
#include "tests/support/ProblemMaker.h"
#include "tests/support/SearchRuns.h"

#include "model/SearchLimits.h"
#include "model/TopPlans.h"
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
      return testing::AssertionFailure() << "place " << i << ": expected " << PlanText(E) << ", got " << PlanText(A);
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
  EXPECT_TRUE(
      std::equal(Found.back().Plan.Stock, Found.back().Plan.Stock + TitleCount, Expected.Plans.front().Plan.Stock));
  EXPECT_TRUE(SameOutcome(Found.back().Outcome, Expected.Plans.front().Outcome));
}

INSTANTIATE_TEST_SUITE_P(Counts, TopPlansThreads, testing::Values(2u, 5u),
                         [](const auto &Info) { return std::to_string(Info.param); });

// Stopped from another thread, on the caller's thread alone or on
// several: within moments, with ranked plans that are EvaluatePlan's.
// At the largest level that the ranking skips plans for, in a problem it
// cannot rank in any plausible time: title 0 earns a copy's price on each
// copy up to m / 2 and nothing beyond (its customers want m / 2 and the
// rest is handed back at cost), titles 1 and 2 sell every copy at cost.
// The first half of the slices falls short of the best and goes at once;
// from slice m / 2 on, 9 x 10^15 plans tie to the bit with the best, and
// no bound can rule a box of them out.
// Regression: levels up to 3000, ranked in milliseconds, were sometimes
// ranked in full before the stop came; so, later, was the example's
// problem at the largest level, once the ranking was fast enough.
TStockProblem TiedBeyondHalf(int32_t m) {
  TStockProblem P = EmptyProblem({m / 2, m});
  for (int t = 0; t < TitleCount; ++t) {
    P.PurchasePrice[t] = P.SalePrice[t] = P.ReturnPrice[t] = 1;
    P.Frequency[t][1] = 100;
  }
  P.SalePrice[0] = 2;
  P.Frequency[0][1] = 0;
  P.Frequency[0][0] = 100;
  return P;
}

class TopPlansStopThreads : public testing::TestWithParam<unsigned> {};

TEST_P(TopPlansStopThreads, StopsOnRequestFromAnotherThread) {
  const int32_t m = BoundedSearchMaxLevel;
  const TStockProblem P = TiedBeyondHalf(m);
  // The ties, and the half that falls short.
  const double Best = m / 2;
  for (const TOrderPlan &Tied : {TOrderPlan{{m / 2, 0, 0}}, TOrderPlan{{m, m, m}}, TOrderPlan{{m / 2 + 1, 7, m - 3}}})
    ASSERT_EQ(EvaluatePlan(P, Tied).Total, Best) << Tied.Stock[0] << ", " << Tied.Stock[1] << ", " << Tied.Stock[2];
  ASSERT_EQ(EvaluatePlan(P, {{m / 2 - 1, m, m}}).Total, Best - 1);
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
  EXPECT_EQ(Got.front().Outcome.Total, Best);
  for (size_t i = 0; i < Got.size(); ++i) {
    EXPECT_TRUE(SameOutcome(Got[i].Outcome, EvaluatePlan(P, Got[i].Plan))) << i;
    if (i > 0) {
      const double Before = Got[i - 1].Outcome.Total, Now = Got[i].Outcome.Total;
      EXPECT_TRUE(Before > Now || (Before == Now && AsArray(Got[i - 1].Plan) < AsArray(Got[i].Plan)))
          << "out of order at " << i;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Counts, TopPlansStopThreads, testing::Values(1u, 2u, 5u),
                         [](const auto &Info) { return std::to_string(Info.param); });

// A stop asked for before the start, on the way that skips plans and on
// the way that evaluates every plan: nothing examined, nothing returned.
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
// thread: the best of the first Examined() plans in loop order, however
// many the search examined before the stop came.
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
  // The best ten of the plans in loop order, kept as they come: of equal
  // totals the earlier first.
  const uint64_t Side = uint64_t{BoundedSearchMaxLevel} + 2;
  std::vector<TRankedPlan> Expected;
  for (uint64_t i = 0; i < Examined; ++i) {
    const Plan3 Stock = PlanAt(i, Side);
    const TOrderPlan Plan{{Stock[0], Stock[1], Stock[2]}};
    const TPlanOutcome Outcome = EvaluatePlan(P, Plan);
    if (Expected.size() == 10 && !(Outcome.Total > Expected.back().Outcome.Total))
      continue;
    const auto At = std::upper_bound(Expected.begin(), Expected.end(), Outcome.Total,
                                     [](double Total, const TRankedPlan &R) { return Total > R.Outcome.Total; });
    Expected.insert(At, {Plan, Outcome});
    if (Expected.size() > 10)
      Expected.pop_back();
  }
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

// The best plans of the built-in example and of the example with three
// titles alike, against the ranking of every plan in loop order (a stable
// sort by total), the design's figures among them: the example's best is
// (31, 0, 30) with 45.2992, and its neighbours (32, 0, 30) 45.0664 and
// (31, 1, 30) 44.9928 rank before (30, 0, 30) 44.96 and (31, 0, 31)
// 44.8528; with the titles alike, (22, 23, 23), (23, 22, 23) and
// (23, 23, 22) tie at 33.760000000000005 and rank in loop order. Replaces
// a test that took only the first plan and falling totals, which passed
// with the ties in reverse order.
TEST(TopPlans, ExampleRanksAsEveryPlanRanked) {
  TStockProblem Alike = InitialExample();
  for (int t = 0; t < TitleCount; ++t) {
    Alike.PurchasePrice[t] = 0.5;
    Alike.SalePrice[t] = 1.0;
    Alike.ReturnPrice[t] = 0.2;
    for (int u = 0; u < TitleCount; ++u)
      Alike.SwitchShare[t][u] = 0.4;
    for (int k = 0; k < 6; ++k)
      Alike.Frequency[t][k] = Alike.Frequency[0][k];
  }
  const struct {
    const char *Name;
    TStockProblem Problem;
    std::vector<std::string> Expected; // the first of the ranking, as PlanText writes them
  } Cases[] = {
      {"example", InitialExample(), {"31,0,30 total 45.2992", "32,0,30 total 45.0664", "31,1,30 total 44.9928"}},
      {"titles alike",
       Alike,
       {"22,23,23 total 33.760000000000005", "23,22,23 total 33.760000000000005", "23,23,22 total 33.760000000000005"}},
  };
  for (const auto &C : Cases) {
    SCOPED_TRACE(C.Name);
    for (const unsigned Threads : {1u, 3u}) {
      TSearchControl Control;
      Control.SetThreadCount(Threads);
      const TRanking Got = Ranked(C.Problem, 20, &Control);
      EXPECT_TRUE(SameRanking(Reference(C.Problem, 20), Got)) << Threads << " threads";
      ASSERT_GE(Got.Plans.size(), C.Expected.size());
      for (size_t i = 0; i < C.Expected.size(); ++i)
        EXPECT_EQ(PlanText(Got.Plans[i]), C.Expected[i]) << "place " << i << ", " << Threads << " threads";
    }
  }
  // The design's other neighbours of the best, in the example's ranking.
  const TRanking Example = Ranked(InitialExample(), 20, nullptr);
  const auto Place = [&](const std::string &Text) {
    for (size_t i = 0; i < Example.Plans.size(); ++i)
      if (PlanText(Example.Plans[i]) == Text)
        return static_cast<int>(i);
    return -1;
  };
  const int Place30 = Place("30,0,30 total 44.96"), Place31 = Place("31,0,31 total 44.8528");
  EXPECT_GE(Place30, 3);
  EXPECT_GT(Place31, Place30);
}

} // namespace
