// The bounded search against the straightforward one (small and middling
// levels, problems of every kind) and against the fast search (levels in
// the thousands): the same improvements, bit for bit; and its control.

#include "tests/support/ModelTestSupport.h"
#include "tests/support/ProblemMaker.h"
#include "tests/support/SearchRuns.h"

#include "model/BoundedSearch.h"
#include "model/FastSearch.h"
#include "core/Exceptions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <mutex>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

// Empty when the bounded search declined the problem.
std::optional<TRun> Bounded(const TStockProblem &P, unsigned Threads) {
  bool Taken = true;
  TRun Run = Record([&](const TImprovementEvent &On) { Taken = SearchBestPlanBounded(P, On, nullptr, Threads); });
  if (!Taken) {
    EXPECT_TRUE(Run.Found.empty() && !Run.Overflow) << "declined after reporting";
    return std::nullopt;
  }
  return Run;
}

constexpr bool Sanitized = SanitizedBuild;
using TProblemMaker = TRandomProblems;
using TSize = TRandomProblems::TSize;
uint64_t Seed() { return TestSeed(); }

// Compares Count random problems of the given size, searched on Threads
// threads, with the straightforward search; returns how many the bounded
// search took.
int Differential(TProblemMaker &Maker, unsigned Threads, int Count, TSize Size) {
  int Taken = 0;
  for (int i = 0; i < Count && !testing::Test::HasFailure(); ++i) {
    const TStockProblem P = Maker.Make(Size);
    const TRun Expected = Reference(P);
    if (const auto Got = Bounded(P, Threads)) {
      ++Taken;
      EXPECT_TRUE(SameRun(Expected, *Got)) << "problem " << i;
    }
    if (Threads == 1 && Size == TSize::Small) {
      EXPECT_TRUE(SameRun(Expected, Record([&](const TImprovementEvent &On) { SearchBestPlan(P, On); })))
          << "problem " << i << " through SearchBestPlan";
    }
  }
  return Taken;
}

TEST(BoundedSearch, ReportsWhatTheStraightforwardSearchReports) {
  const uint64_t S = Seed();
  SCOPED_TRACE("ZAPAS_SEED=" + std::to_string(S));
  TProblemMaker Maker(S);
  // Nearly every problem without huge values takes the bounded path.
  EXPECT_GT(Differential(Maker, 1, 2000, TSize::Small), 2000 * 8 / 10);
  EXPECT_GT(Differential(Maker, 1, Sanitized ? 20 : 60, TSize::Middling), (Sanitized ? 20 : 60) * 7 / 10);
}

// The largest level in the thousands, beyond the straightforward search:
// the fast search, proven against it, is the reference.
TEST(BoundedSearch, ReportsWhatTheFastSearchReportsOnLargerLevels) {
  const uint64_t S = Seed() + 2;
  SCOPED_TRACE("ZAPAS_SEED=" + std::to_string(S - 2));
  TProblemMaker Maker(S);
  int Taken = 0;
  for (int i = 0, Compared = 0; Compared < 4 && i < 12 && !HasFailure(); ++i) {
    const TStockProblem P = Maker.Make(TSize::Thousands);
    SCOPED_TRACE("largest level " + std::to_string(MaxLevel(P)));
    bool FastTook = true;
    const auto Expected =
        Record([&](const TImprovementEvent &On) { FastTook = SearchBestPlanFast(P, On, nullptr, 1); });
    const auto Got = Bounded(P, 1);
    if (!FastTook) {
      // Values so large that some plan could overflow: the bounds cannot
      // vouch for them either.
      EXPECT_FALSE(Got.has_value()) << "problem " << i << " declined by the fast search only";
      continue;
    }
    ++Compared;
    if (Got) {
      ++Taken;
      EXPECT_TRUE(SameRun(Expected, *Got)) << "problem " << i;
    }
  }
  EXPECT_GT(Taken, 0);
}

// Problems built to reach the corners of the bounds: one stock for each
// title; a side that is no power of two; switchers that cost money (return
// price above the sale price); shares that make the switching demand grow
// with the stock; titles that pass nothing on; exact ties.
struct TCornerCase {
  const char *Name;
  void (*Change)(TStockProblem &);
};

class BoundedSearchCorners : public testing::TestWithParam<TCornerCase> {};

TEST_P(BoundedSearchCorners, ReportsWhatTheStraightforwardSearchReports) {
  TStockProblem P = InitialExample();
  GetParam().Change(P);
  const TRun Expected = Reference(P);
  for (const unsigned Threads : {1u, 3u}) {
    const auto Got = Bounded(P, Threads);
    ASSERT_TRUE(Got.has_value()) << Threads << " threads";
    EXPECT_TRUE(SameRun(Expected, *Got)) << Threads << " threads";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BoundedSearchCorners,
    testing::ValuesIn(std::vector<TCornerCase>{
        {"OneStock", [](TStockProblem &P) { P.Level[5] = P.Level[4] = P.Level[3] = P.Level[2] = P.Level[1] = -3; }},
        {"SideOfSeventyOne", [](TStockProblem &P) { P.Level[5] = 70; }},
        {"SwitchersCostMoney",
         [](TStockProblem &P) {
           for (int t = 0; t < TitleCount; ++t)
             P.ReturnPrice[t] = P.SalePrice[t] + 0.25;
         }},
        {"NegativeShares",
         [](TStockProblem &P) {
           P.SwitchShare[0][1] = -0.8;
           P.SwitchShare[2][0] = -1.5;
           P.SwitchShare[1][2] = 2.5;
         }},
        {"NobodySwitches",
         [](TStockProblem &P) {
           for (auto &Row : P.SwitchShare)
             for (double &S : Row)
               S = 0;
         }},
        {"OneTitlePassesNothing", [](TStockProblem &P) { P.SwitchShare[1][0] = P.SwitchShare[1][2] = 0; }},
        {"IdenticalTitles",
         [](TStockProblem &P) {
           for (int t = 0; t < TitleCount; ++t) {
             P.PurchasePrice[t] = 0.5;
             P.SalePrice[t] = 1.0;
             P.ReturnPrice[t] = 0.2;
             for (int u = 0; u < TitleCount; ++u)
               P.SwitchShare[t][u] = 0.4;
             for (int k = 0; k < 6; ++k)
               P.Frequency[t][k] = P.Frequency[0][k];
           }
         }},
        {"NegativeFrequencies", [](TStockProblem &P) { P.Frequency[1][2] = -40; }},
    }),
    [](const auto &Info) { return std::string(Info.param.Name); });

class BoundedSearchOverflow : public testing::TestWithParam<TOverflowCase> {};

// Problems where some plans overflow: the bounded search declines them,
// and SearchBestPlan reports the same improvements before the first of
// them in loop order, then EOverflow.
TEST_P(BoundedSearchOverflow, DeclinedAndSearchedTheStraightforwardWay) {
  TStockProblem P = InitialExample();
  GetParam().Change(P);
  const TRun Expected = Reference(P);
  ASSERT_TRUE(Expected.Overflow);
  EXPECT_FALSE(Bounded(P, 1).has_value());
  EXPECT_FALSE(Bounded(P, 3).has_value());
  TSearchControl Control;
  EXPECT_TRUE(SameRun(Expected, Record([&](const TImprovementEvent &On) { SearchBestPlan(P, On, Control); })));
  EXPECT_FALSE(Control.Stopped());
}

INSTANTIATE_TEST_SUITE_P(Cases, BoundedSearchOverflow, testing::ValuesIn(OverflowCases()),
                         [](const auto &Info) { return std::string(Info.param.Name); });

TEST(BoundedSearch, DeclinesNumbersThatAreNotFinite) {
  for (double Odd : {std::nan(""), HUGE_VAL}) {
    for (int Field = 0; Field < 3; ++Field) {
      TStockProblem P = InitialExample();
      (Field == 0 ? P.SalePrice[1] : Field == 1 ? P.SwitchShare[2][0] : P.Frequency[0][2]) = Odd;
      EXPECT_FALSE(Bounded(P, 1).has_value()) << Odd << " in field " << Field;
    }
  }
}

TEST(BoundedSearch, DeclinesLevelsBeyondItsLimit) {
  TStockProblem P = InitialExample();
  P.Level[5] = BoundedSearchMaxLevel + 1;
  int Calls = 0;
  EXPECT_FALSE(SearchBestPlanBounded(P, [&](const TOrderPlan &, const TPlanOutcome &) { ++Calls; }, nullptr, 1));
  EXPECT_EQ(Calls, 0);
}

// A search of m = 400 with every plan an improvement: 160801 in each slice,
// many times what a worker's ring holds, so that the workers wait for the
// caller's thread; a stop from the handler leaves the honest prefix.
void StopAfter(uint64_t StopAt, unsigned Threads, int32_t m) {
  SCOPED_TRACE("stop at improvement " + std::to_string(StopAt));
  const TStockProblem P = EveryPlanImproves(m);
  TSearchControl Control;
  std::vector<Plan3> Seen;
  const bool Taken = SearchBestPlanBounded(
      P,
      [&](const TOrderPlan &Plan, const TPlanOutcome &) {
        Seen.push_back(AsArray(Plan));
        if (Seen.size() == StopAt)
          Control.RequestStop();
      },
      &Control, Threads);
  ASSERT_TRUE(Taken);
  EXPECT_TRUE(HonestPrefix(Control, Seen, m));
  EXPECT_TRUE(Control.Stopped());
  EXPECT_LE(Seen.size(), StopAt + 256) << "the stop was seen late";
}

class BoundedSearchThreads : public testing::TestWithParam<unsigned> {};

TEST_P(BoundedSearchThreads, ReportsWhatTheStraightforwardSearchReports) {
  const uint64_t S = Seed() + 1;
  SCOPED_TRACE("ZAPAS_SEED=" + std::to_string(S - 1));
  TProblemMaker Maker(S);
  Differential(Maker, GetParam(), Sanitized ? 60 : 200, TSize::Small);
  Differential(Maker, GetParam(), Sanitized ? 6 : 20, TSize::Middling);
}

// Problems with very many improvements, for every thread count:
//  - hundreds of thousands of them, more than the workers may keep at once,
//    so that they wait for the caller's thread to hand blocks back, in
//    chunks whose starting best is below the best so far, so that the
//    caller's thread passes over plans a worker kept;
//  - every plan of slice 0 and nothing later, so that the workers run out
//    of chunks and take the pieces of slice 0 the caller's thread has not
//    searched yet.
// The reports are the straightforward search's, bit for bit, and the
// control counts every plan.
struct TManyImprovementsCase {
  const char *Name;
  TStockProblem (*Make)();
};

const TManyImprovementsCase ManyImprovementsCases[] = {
    {"ImprovesWithDips", [] { return ImprovesWithDips(150, 10); }},
    {"SliceZeroImproves", [] { return SliceZeroImproves(200); }},
};

TEST_P(BoundedSearchThreads, ManyImprovementsAreThoseOfTheStraightforwardSearch) {
  // The references, searched once for all thread counts.
  static const std::vector<TRun> Expected = [] {
    std::vector<TRun> Runs;
    for (const TManyImprovementsCase &Case : ManyImprovementsCases)
      Runs.push_back(Reference(Case.Make()));
    return Runs;
  }();
  for (size_t i = 0; i < std::size(ManyImprovementsCases); ++i) {
    SCOPED_TRACE(ManyImprovementsCases[i].Name);
    const TStockProblem P = ManyImprovementsCases[i].Make();
    ASSERT_GT(Expected[i].Found.size(), 40000u);
    TSearchControl Control;
    EXPECT_TRUE(ReportsAsRun(Expected[i], [&](const TImprovementEvent &On) {
      ASSERT_TRUE(SearchBestPlanBounded(P, On, &Control, GetParam()));
    }));
    EXPECT_EQ(Control.Examined(), Control.Total());
    EXPECT_FALSE(Control.Stopped());
  }
}

TEST_P(BoundedSearchThreads, StopBeforeTheStartReportsNothing) {
  TStockProblem P = InitialExample();
  P.Level[5] = 5000;
  TSearchControl Control;
  Control.RequestStop();
  int Calls = 0;
  EXPECT_TRUE(SearchBestPlanBounded(P, [&](const TOrderPlan &, const TPlanOutcome &) { ++Calls; }, &Control,
                                    GetParam()));
  EXPECT_EQ(Calls, 0);
  EXPECT_EQ(Control.Examined(), 0u);
  EXPECT_TRUE(Control.Stopped());
}

TEST_P(BoundedSearchThreads, StopFromTheHandlerLeavesTheHonestPrefix) {
  for (const uint64_t StopAt : {uint64_t{1}, uint64_t{5000}, uint64_t{200000}})
    StopAfter(StopAt, GetParam(), 400);
}

// A complete search counts every plan, and is not stopped.
TEST_P(BoundedSearchThreads, CountsEveryPlanWhenComplete) {
  const int32_t m = 60;
  TSearchControl Control;
  std::vector<Plan3> Seen;
  ASSERT_TRUE(SearchBestPlanBounded(
      EveryPlanImproves(m), [&](const TOrderPlan &Plan, const TPlanOutcome &) { Seen.push_back(AsArray(Plan)); },
      &Control, GetParam()));
  EXPECT_EQ(Control.Total(), 61u * 61u * 61u);
  EXPECT_TRUE(HonestPrefix(Control, Seen, m));
  EXPECT_FALSE(Control.Stopped());
}

// Another thread watches a search of the largest levels the fast search
// takes: Examined moves, never runs ahead of the reports, and the stop
// leaves an honest prefix.
TEST_P(BoundedSearchThreads, ProgressNeverRunsAheadOfTheReports) {
  const int32_t m = Sanitized ? 3000 : 20000;
  const TStockProblem P = EveryPlanImproves(m);
  TSearchControl Control;
  std::mutex Lock;
  std::vector<Plan3> Seen;
  std::thread Worker([&] {
    SearchBestPlanBounded(
        P,
        [&](const TOrderPlan &Plan, const TPlanOutcome &) {
          std::lock_guard Guard(Lock);
          Seen.push_back(AsArray(Plan));
        },
        &Control, GetParam());
  });
  uint64_t Last = 0;
  int Moves = 0;
  for (int i = 0; i < 200 && Moves < 5; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    const uint64_t Now = Control.Examined();
    std::lock_guard Guard(Lock);
    // Every plan before Now has been reported: plans 1 to Now - 1.
    EXPECT_LE(Now, Seen.size() + 1) << "progress ahead of the reports";
    EXPECT_GE(Now, Last);
    Moves += Now > Last;
    Last = Now;
  }
  Control.RequestStop();
  Worker.join();
  EXPECT_GE(Moves, 2) << "no progress seen";
  EXPECT_TRUE(HonestPrefix(Control, Seen, m));
  EXPECT_TRUE(Control.Stopped());
}

// A search of the largest levels with few improvements, stopped from
// another thread once it shows progress: what it reported are true
// improvements in loop order, with EvaluatePlan's outcomes.
TEST_P(BoundedSearchThreads, StopsOnRequestFromAnotherThread) {
  TStockProblem P = InitialExample();
  P.Level[5] = FastSearchMaxLevel;
  TSearchControl Control;
  std::vector<TImprovement> Found;
  std::thread Worker([&] {
    SearchBestPlanBounded(
        P, [&](const TOrderPlan &Plan, const TPlanOutcome &Outcome) { Found.push_back({Plan, Outcome}); }, &Control,
        GetParam());
  });
  while (Control.Examined() == 0)
    std::this_thread::yield();
  Control.RequestStop();
  Worker.join();
  EXPECT_EQ(Control.Stopped(), Control.Examined() < Control.Total());
  ASSERT_FALSE(Found.empty());
  EXPECT_EQ(AsArray(Found.front().Plan), (Plan3{0, 0, 1}));
  for (size_t i = 0; i < Found.size(); ++i) {
    EXPECT_TRUE(SameOutcome(Found[i].Outcome, EvaluatePlan(P, Found[i].Plan))) << i;
    if (i > 0) {
      EXPECT_LT(AsArray(Found[i - 1].Plan), AsArray(Found[i].Plan)) << i;
      EXPECT_GT(Found[i].Outcome.Total, Found[i - 1].Outcome.Total) << i;
    }
  }
}

// An exception from the handler ends the search, workers and all.
TEST_P(BoundedSearchThreads, HandlerExceptionEndsTheSearch) {
  TSearchControl Control;
  int Calls = 0;
  EXPECT_THROW(SearchBestPlanBounded(
                   EveryPlanImproves(200),
                   [&](const TOrderPlan &, const TPlanOutcome &) {
                     if (++Calls == 3000)
                       throw std::runtime_error("enough");
                   },
                   &Control, GetParam()),
               std::runtime_error);
  EXPECT_EQ(Calls, 3000);
  EXPECT_FALSE(Control.Stopped());
}

INSTANTIATE_TEST_SUITE_P(Counts, BoundedSearchThreads, testing::Values(1u, 2u, 3u, 5u),
                         [](const auto &Info) { return std::to_string(Info.param); });

} // namespace
