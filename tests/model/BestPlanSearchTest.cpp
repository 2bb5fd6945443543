// The search for the best plan as the program runs it, SearchBestPlan,
// and its fallback, SearchBestPlanStraightforward: the improvements of
// the built-in example as the design works them out, the same
// improvements whichever way SearchBestPlan goes, and its control on
// every way. The searches it chooses between have their own tests
// (internal/BoundedSearchTest.cpp).

#include "tests/support/ModelTestSupport.h"
#include "tests/support/ProblemMaker.h"
#include "tests/support/SearchRuns.h"

#include "model/StockModel.h"
#include "core/Exceptions.h"

#include <gtest/gtest.h>

#include <sched.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iterator>
#include <thread>
#include <tuple>

namespace {

std::vector<TImprovement> StraightforwardImprovements(const TStockProblem &Problem) {
  std::vector<TImprovement> Result;
  SearchBestPlanStraightforward(Problem, [&](const TOrderPlan &Plan, const TPlanOutcome &Outcome) {
    Result.push_back({Plan, Outcome});
  });
  return Result;
}

using Triple15 = std::array<const char *, 3>;

struct SearchCase {
  const char *Name;
  std::function<void(TStockProblem &)> Change; // applied before normalising
  size_t Count;                                // improvements reported
  Plan3 Last;
  const char *LastTotal;     // the shortest text that reads back as the same double
  Triple15 LastProfits = {}; // 15 significant digits, as the window shows them; empty skips
};
void PrintTo(const SearchCase &C, std::ostream *Out) { *Out << C.Name; }

class Search : public testing::TestWithParam<SearchCase> {};

// SearchBestPlan and the straightforward search, each on its own.
TEST_P(Search, ReportsEveryStrictImprovementInLoopOrder) {
  const auto &C = GetParam();
  TStockProblem P = InitialExample();
  C.Change(P);
  NormaliseFrequencies(P);
  const std::pair<const char *, std::vector<TImprovement>> Runs[] = {
      {"SearchBestPlan", Improvements(P)}, {"SearchBestPlanStraightforward", StraightforwardImprovements(P)}};
  for (const auto &[Name, Found] : Runs) {
    SCOPED_TRACE(Name);
    ASSERT_EQ(Found.size(), C.Count);
    for (size_t i = 1; i < Found.size(); ++i) {
      EXPECT_LT(AsArray(Found[i - 1].Plan), AsArray(Found[i].Plan)) << "out of loop order at " << i;
      EXPECT_GT(Found[i].Outcome.Total, Found[i - 1].Outcome.Total) << "not a strict improvement at " << i;
    }
    for (const auto &F : Found)
      EXPECT_TRUE(SameOutcome(F.Outcome, EvaluatePlan(P, F.Plan)));
    if (C.Count == 0) // nothing beats doing nothing
      continue;
    EXPECT_GT(Found.front().Outcome.Total, 0);
    EXPECT_EQ(AsArray(Found.back().Plan), C.Last);
    EXPECT_EQ(Shortest(Found.back().Outcome.Total), C.LastTotal);
    for (int t = 0; t < 3; ++t)
      if (C.LastProfits[t]) {
        EXPECT_EQ(Digits15(Found.back().Outcome.Profit[t]), C.LastProfits[t]) << "title " << t;
      }
  }
}

INSTANTIATE_TEST_SUITE_P(
    InitialExample, Search,
    testing::ValuesIn(std::vector<SearchCase>{
        {"Unchanged", [](TStockProblem &) {}, 228, {31, 0, 30}, "45.2992", {"15.384", "0", "29.9152"}},
        {"FirstTwoLevels",
         [](TStockProblem &P) { P.LevelCount = 2; },
         61,
         {10, 0, 10},
         "14.466666666666669",
         {"5", "0", "9.46666666666667"}},
        {"NoSwitching",
         [](TStockProblem &P) {
           for (auto &Row : P.SwitchShare)
             for (double &S : Row)
               S = 0;
         },
         630,
         {30, 20, 30},
         "32.12",
         {"8.6", "7.12", "16.4"}},
        {"SecondTitleNeverAsked",
         [](TStockProblem &P) {
           for (double &F : P.Frequency[1])
             F = 0;
         },
         161,
         {20, 0, 20},
         "27.903999999999996"},
        {"PurchaseAboveSale",
         [](TStockProblem &P) {
           P.PurchasePrice[0] = 2.0;
           P.PurchasePrice[1] = 2.0;
           P.PurchasePrice[2] = 3.0;
         },
         0,
         {},
         ""},
        {"AllLevelsZero",
         [](TStockProblem &P) {
           for (int32_t &L : P.Level)
             L = 0;
         },
         0,
         {},
         ""},
        // m is 0; negative levels are negative sales and copies left over,
        // which pay when returning beats selling: 15 x (2 - 1) per title.
        {"AllLevelsNegative",
         [](TStockProblem &P) {
           P.LevelCount = 2;
           P.Level[0] = -10;
           P.Level[1] = -20;
           for (int t = 0; t < TitleCount; ++t) {
             P.Frequency[t][0] = P.Frequency[t][1] = 1;
             P.SalePrice[t] = 1;
             P.ReturnPrice[t] = 2;
           }
         },
         1,
         {0, 0, 0},
         "45",
         {"15", "15", "15"}},
    }),
    [](const auto &Info) { return std::string(Info.param.Name); });

// Three titles alike: the plans 22, 23, 23 and its two permutations reach
// the same greatest total, to the bit, and the first of them in loop order
// is the one reported.
TEST(Search, IdenticalTitlesTieGoesToTheFirstPlanInLoopOrder) {
  TStockProblem P = InitialExample();
  for (int t = 0; t < TitleCount; ++t) {
    P.PurchasePrice[t] = 0.5;
    P.SalePrice[t] = 1.0;
    P.ReturnPrice[t] = 0.2;
    for (int u = 0; u < TitleCount; ++u)
      P.SwitchShare[t][u] = 0.4;
    const double Row[] = {3, 17, 37, 29, 12, 2};
    for (int k = 0; k < 6; ++k)
      P.Frequency[t][k] = Row[k];
  }
  NormaliseFrequencies(P);
  const TOrderPlan Tied[] = {{{22, 23, 23}}, {{23, 22, 23}}, {{23, 23, 22}}};
  const double Total = EvaluatePlan(P, Tied[0]).Total;
  for (const TOrderPlan &Plan : Tied)
    ASSERT_TRUE(SameBits(EvaluatePlan(P, Plan).Total, Total)) << "no tie: " << Shortest(EvaluatePlan(P, Plan).Total);
  const auto Found = Improvements(P);
  ASSERT_FALSE(Found.empty());
  EXPECT_EQ(AsArray(Found.back().Plan), AsArray(Tied[0]));
  EXPECT_TRUE(SameBits(Found.back().Outcome.Total, Total));
  EXPECT_EQ(Shortest(Total), "33.760000000000005");
}

// Levels need not be sorted or distinct: shuffling the levels together with
// their frequencies, or splitting a level in two, leaves the same problem.
TEST(Search, UnsortedAndRepeatedLevelsDescribeTheSameDemand) {
  TStockProblem Shuffled = InitialExample();
  const int Order[] = {3, 5, 0, 2, 4, 1};
  const TStockProblem Base = InitialExample();
  for (int k = 0; k < 6; ++k) {
    Shuffled.Level[k] = Base.Level[Order[k]];
    for (int t = 0; t < TitleCount; ++t)
      Shuffled.Frequency[t][k] = Base.Frequency[t][Order[k]];
  }
  TStockProblem Split = Base;
  Split.LevelCount = 7;
  Split.Level[6] = 20;
  for (int t = 0; t < TitleCount; ++t) {
    Split.Frequency[t][6] = 10;
    Split.Frequency[t][2] -= 10;
  }
  for (const TStockProblem *P : {&Shuffled, &Split}) {
    const auto Found = Improvements(*P);
    ASSERT_FALSE(Found.empty());
    EXPECT_EQ(AsArray(Found.back().Plan), (Plan3{31, 0, 30}));
    EXPECT_EQ(Digits15(Found.back().Outcome.Total), "45.2992");
  }
}

TEST(Search, OverflowEndsTheSearchAndEarlierImprovementsStand) {
  // Plan 0, 0, 1 sells 0.94 copies at 1e308: a finite improvement. Plan
  // 0, 0, 2 would earn 1.88e308, beyond the double range.
  TStockProblem P = InitialExample();
  P.SalePrice[2] = 1e308;
  std::vector<Plan3> Seen;
  TSearchControl Control;
  EXPECT_THROW(SearchBestPlan(
                   P, [&](const TOrderPlan &Plan, const TPlanOutcome &) { Seen.push_back(AsArray(Plan)); }, Control),
               EOverflow);
  EXPECT_EQ(Seen, (std::vector<Plan3>{{0, 0, 1}}));
  EXPECT_FALSE(Control.Stopped());
}

TEST(Search, ControlCountsEveryPlan) {
  TSearchControl Control;
  size_t Count = 0;
  SearchBestPlan(
      InitialExample(), [&](const TOrderPlan &, const TPlanOutcome &) { ++Count; }, Control);
  EXPECT_EQ(Count, 228u);
  EXPECT_EQ(Control.Total(), 51u * 51u * 51u);
  EXPECT_EQ(Control.Examined(), 51u * 51u * 51u);
  EXPECT_FALSE(Control.Stopped());
}

// Whichever way it goes, SearchBestPlan reports what the straightforward
// search reports: random problems of every kind, some of them beyond what
// the bounded search takes (values that could overflow, or not finite).
TEST(BestPlanSearch, ReportsWhatTheStraightforwardSearchReports) {
  const uint64_t S = TestSeed() + 3;
  SCOPED_TRACE("ZAPAS_SEED=" + std::to_string(S - 3));
  TRandomProblems Maker(S);
  int Overflows = 0;
  for (int i = 0; i < 3000 && !HasFailure(); ++i) {
    const TStockProblem P = Maker.Make();
    const TRun Expected = Reference(P);
    Overflows += Expected.Overflow;
    EXPECT_TRUE(SameRun(Expected, Record([&](const TImprovementEvent &On) { SearchBestPlan(P, On); })))
        << "problem " << i;
  }
  EXPECT_GT(Overflows, 0);
}

class SearchOverflow : public testing::TestWithParam<TOverflowCase> {};

// Problems where some plans overflow, which the bounded search declines:
// the straightforward search's improvements before the first of them in
// loop order, then EOverflow; not stopped.
TEST_P(SearchOverflow, ReportsTheSameImprovementsThenOverflows) {
  TStockProblem P = InitialExample();
  GetParam().Change(P);
  const TRun Expected = Reference(P);
  ASSERT_TRUE(Expected.Overflow);
  TSearchControl Control;
  EXPECT_TRUE(SameRun(Expected, Record([&](const TImprovementEvent &On) { SearchBestPlan(P, On, Control); })));
  EXPECT_FALSE(Control.Stopped());
}

INSTANTIATE_TEST_SUITE_P(Cases, SearchOverflow, testing::ValuesIn(OverflowCases()),
                         [](const auto &Info) { return std::string(Info.param.Name); });

// A stop requested before the search starts stops it at once, on every
// path. Regression: levels above the tables of the search that skips
// plans went the straightforward way, which examined 256 plans and
// reported 255 of them first.
struct StopBeforeStartCase {
  const char *Name;
  int32_t Top; // the largest level
  unsigned Threads;
};
void PrintTo(const StopBeforeStartCase &C, std::ostream *Out) { *Out << C.Name; }

class StopBeforeStart : public testing::TestWithParam<StopBeforeStartCase> {};

TEST_P(StopBeforeStart, ExaminesAndReportsNothing) {
  const auto &C = GetParam();
  TStockProblem P = InitialExample();
  P.Level[5] = C.Top;
  TSearchControl Control;
  Control.SetThreadCount(C.Threads);
  Control.RequestStop();
  size_t Count = 0;
  SearchBestPlan(
      P, [&](const TOrderPlan &, const TPlanOutcome &) { ++Count; }, Control);
  EXPECT_EQ(Count, 0u);
  EXPECT_EQ(Control.Examined(), 0u);
  EXPECT_EQ(Control.Total(), TSearchControl::PlanCount(C.Top));
  EXPECT_TRUE(Control.Stopped());
  Control.Reset();
  EXPECT_FALSE(Control.StopRequested());
  EXPECT_FALSE(Control.Stopped());
}

INSTANTIATE_TEST_SUITE_P(Levels, StopBeforeStart,
                         testing::ValuesIn(std::vector<StopBeforeStartCase>{
                             {"Example", 50, 0},
                             {"SeveralThreads", 300, 4},
                             {"JustBeyondTheBoundedSearch", BoundedSearchMaxLevel + 1, 0},
                             {"LargestCell", INT32_MAX, 0},
                         }),
                         [](const auto &Info) { return std::string(Info.param.Name); });

// The largest level a 32-bit cell holds: an inclusive 32-bit loop counter
// would wrap and never end. The search must run, report progress and stop
// on request from another thread.
TEST(SearchControlThreads, HugeLevelSearchStopsOnRequest) {
  TStockProblem P = InitialExample();
  P.Level[5] = INT32_MAX;
  TSearchControl Control;
  std::vector<Plan3> Seen;
  std::thread Worker([&] {
    SearchBestPlan(
        P, [&](const TOrderPlan &Plan, const TPlanOutcome &) { Seen.push_back(AsArray(Plan)); }, Control);
  });
  while (Control.Examined() == 0)
    std::this_thread::yield();
  const uint64_t Early = Control.Examined();
  while (Control.Examined() == Early) // it goes on
    std::this_thread::yield();
  Control.RequestStop();
  Worker.join();
  EXPECT_TRUE(Control.Stopped());
  EXPECT_EQ(Control.Total(), UINT64_MAX);
  EXPECT_GT(Control.Examined(), Early);
  ASSERT_FALSE(Seen.empty());
  EXPECT_EQ(Seen.front(), (Plan3{0, 0, 1}));
  for (const Plan3 &S : Seen)
    EXPECT_EQ(S[0], 0); // nowhere near the second stock of title 0
}

// The threads a search of ThreeHundred() starts, with the calling thread's
// affinity mask set to Mask, which the search and its threads inherit,
// counted once it has returned (the pool keeps them): a search long enough
// to start them, every plan an improvement, stopped after 1.5 million.
long ThreadsStartedUnder(const cpu_set_t &Mask) {
  cpu_set_t Old;
  if (sched_getaffinity(0, sizeof Old, &Old) != 0 || sched_setaffinity(0, sizeof Mask, &Mask) != 0)
    return -1;
  const auto Tasks = [] {
    return std::distance(std::filesystem::directory_iterator("/proc/self/task"), std::filesystem::directory_iterator());
  };
  // A first thread, so that the threads a sanitizer's runtime starts with
  // it are there before the count.
  std::thread([] {}).join();
  const auto Before = Tasks();
  TSearchControl Control;
  long Reports = 0;
  SearchBestPlan(
      EveryPlanImproves(200),
      [&](const TOrderPlan &, const TPlanOutcome &) {
        if (++Reports == 1500000)
          Control.RequestStop();
      },
      Control);
  sched_setaffinity(0, sizeof Old, &Old);
  return Reports > 0 ? Tasks() - Before : -1;
}

// A long search takes as many of the pool's threads as the CPUs it may run
// on (the caller's thread mostly waits for them). In a child process,
// whose pool has no threads yet. Regression: it started one per core of the machine
// whatever the affinity mask (taskset -c 0,1 gave 15 workers).
TEST(SearchThreadsDeathTest, FollowTheAffinityMask) {
  cpu_set_t Old;
  ASSERT_EQ(sched_getaffinity(0, sizeof Old, &Old), 0);
  if (CPU_COUNT(&Old) < 3)
    GTEST_SKIP() << "needs three CPUs to tell two of them from all";
  cpu_set_t Two;
  CPU_ZERO(&Two);
  for (int Cpu = 0, Taken = 0; Cpu < CPU_SETSIZE && Taken < 2; ++Cpu)
    if (CPU_ISSET(Cpu, &Old)) {
      CPU_SET(Cpu, &Two);
      ++Taken;
    }
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The exit code tells the count: 10 + threads started.
  EXPECT_EXIT(std::exit(static_cast<int>(10 + ThreadsStartedUnder(Two))), testing::ExitedWithCode(12), "");
}

} // namespace
