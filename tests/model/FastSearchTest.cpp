// The fast search against the straightforward one: the same improvements,
// bit for bit, for problems of every kind; and its control.

#include "tests/support/ModelTestSupport.h"
#include "tests/support/ProblemMaker.h"
#include "tests/support/SearchRuns.h"

#include "model/BoundedSearch.h"
#include "model/FastSearch.h"
#include "core/Exceptions.h"

#include <gtest/gtest.h>

#include <sched.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>

namespace {

// Empty when the fast search declined the problem.
std::optional<TRun> Fast(const TStockProblem &P, unsigned Threads) {
  bool Taken = true;
  TRun Run = Record([&](const TImprovementEvent &On) { Taken = SearchBestPlanFast(P, On, nullptr, Threads); });
  if (!Taken) {
    EXPECT_TRUE(Run.Found.empty() && !Run.Overflow) << "declined after reporting";
    return std::nullopt;
  }
  return Run;
}

using TProblemMaker = TRandomProblems;
uint64_t Seed() { return TestSeed(); }

// Compares Count random problems, large or small, searched on Threads
// threads, with the straightforward search; returns how many took the fast
// path.
int Differential(TProblemMaker &Maker, unsigned Threads, int Count, bool Large) {
  int Taken = 0;
  for (int i = 0; i < Count; ++i) {
    const TStockProblem P = Maker.Make(Large);
    const TRun Expected = Reference(P);
    const auto Got = Fast(P, Threads);
    if (Got) {
      ++Taken;
      EXPECT_TRUE(SameRun(Expected, *Got)) << (Large ? "large problem " : "problem ") << i;
    }
    if (!Large && Threads == 1) {
      EXPECT_TRUE(SameRun(Expected, Record([&](const TImprovementEvent &On) { SearchBestPlan(P, On); })))
          << "problem " << i;
    }
    if (testing::Test::HasFailure())
      break;
  }
  return Taken;
}

TEST(FastSearch, ReportsWhatTheStraightforwardSearchReports) {
  const uint64_t S = Seed();
  SCOPED_TRACE("ZAPAS_SEED=" + std::to_string(S));
  TProblemMaker Maker(S);
  // Nearly every problem without huge values takes the fast path.
  EXPECT_GT(Differential(Maker, 1, 3000, false), 3000 * 8 / 10);
  EXPECT_GT(Differential(Maker, 1, 20, true), 20 * 7 / 10);
}

// Larger tables: the initial example with changes, m up to 60.
TEST(FastSearch, MatchesOnLargerExamples) {
  const uint64_t S = Seed();
  SCOPED_TRACE("ZAPAS_SEED=" + std::to_string(S));
  std::mt19937_64 Random(S);
  for (int i = 0; i < 6; ++i) {
    TStockProblem P = InitialExample();
    for (int t = 0; t < TitleCount; ++t) {
      P.PurchasePrice[t] *= std::uniform_real_distribution<double>(0.5, 1.5)(Random);
      for (int u = 0; u < TitleCount; ++u)
        P.SwitchShare[t][u] = std::uniform_real_distribution<double>(0, 1)(Random);
    }
    P.Level[5] = 50 + i * 2;
    const auto Got = Fast(P, 1);
    ASSERT_TRUE(Got.has_value());
    ASSERT_TRUE(SameRun(Reference(P), *Got)) << "problem " << i;
  }
}

// A title that passes no demand on, facing a title whose leftover is
// negative (negative frequencies): that title sells no extra copies and
// keeps its leftover. Regression: an estimate taking min(offer, leftover)
// with an offer of 0 sold the negative leftover and skipped improvements.
TEST(FastSearch, NoSwitchersLeaveANegativeLeftoverAlone) {
  TStockProblem P = EmptyProblem({0, 4, 8});
  for (int t = 0; t < TitleCount; ++t) {
    P.PurchasePrice[t] = -1;
    P.SalePrice[t] = 2;
    P.ReturnPrice[t] = -3;
    for (int k = 0; k < 3; ++k)
      P.Frequency[t][k] = t == 0 ? -10 : 10;
  }
  const auto Got = Fast(P, 1);
  ASSERT_TRUE(Got.has_value());
  EXPECT_TRUE(SameRun(Reference(P), *Got));
  EXPECT_FALSE(Got->Found.empty());
}

class FastSearchOverflow : public testing::TestWithParam<TOverflowCase> {};

// Problems where some plans overflow: the same improvements before the
// first of them in loop order, then EOverflow.
TEST_P(FastSearchOverflow, ReportsTheSameImprovementsThenOverflows) {
  TStockProblem P = InitialExample();
  GetParam().Change(P);
  const TRun Expected = Reference(P);
  ASSERT_TRUE(Expected.Overflow);
  EXPECT_FALSE(Fast(P, 1).has_value());
  TSearchControl Control;
  EXPECT_TRUE(SameRun(Expected, Record([&](const TImprovementEvent &On) { SearchBestPlan(P, On, Control); })));
  EXPECT_FALSE(Control.Stopped());
}

INSTANTIATE_TEST_SUITE_P(Values, FastSearchOverflow, testing::ValuesIn(OverflowCases()),
                         [](const auto &Info) { return std::string(Info.param.Name); });

// Numbers that are not finite are beyond the estimates' bounds: they go
// the straightforward way.
TEST(FastSearch, DeclinesNumbersThatAreNotFinite) {
  for (double Odd : {std::nan(""), HUGE_VAL}) {
    for (int Field = 0; Field < 3; ++Field) {
      TStockProblem P = InitialExample();
      (Field == 0 ? P.SalePrice[1] : Field == 1 ? P.SwitchShare[2][0] : P.Frequency[0][2]) = Odd;
      EXPECT_FALSE(Fast(P, 1).has_value()) << Odd << " in field " << Field;
    }
  }
}

// Levels beyond the fast search's tables go the straightforward way.
TEST(FastSearch, DeclinesLevelsBeyondItsTables) {
  TStockProblem P = InitialExample();
  P.Level[5] = FastSearchMaxLevel + 1;
  int Calls = 0;
  EXPECT_FALSE(SearchBestPlanFast(P, [&](const TOrderPlan &, const TPlanOutcome &) { ++Calls; }, nullptr, 1));
  EXPECT_EQ(Calls, 0);
}

// m = 300: 27 million plans. Long enough to be stopped on the way, short
// enough to be searched to the end.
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

// Each reported plan beats the ones before, in loop order, with
// EvaluatePlan's outcome; and there is at least one.
testing::AssertionResult TrueImprovements(const TStockProblem &P, const std::vector<TImprovement> &Found) {
  if (Found.empty())
    return testing::AssertionFailure() << "nothing reported";
  for (size_t i = 0; i < Found.size(); ++i) {
    if (!SameOutcome(Found[i].Outcome, EvaluatePlan(P, Found[i].Plan)))
      return testing::AssertionFailure() << "improvement " << i << " has another outcome than EvaluatePlan's";
    if (i > 0 && !(AsArray(Found[i - 1].Plan) < AsArray(Found[i].Plan)))
      return testing::AssertionFailure() << "improvement " << i << " out of loop order";
    if (i > 0 && !(Found[i].Outcome.Total > Found[i - 1].Outcome.Total))
      return testing::AssertionFailure() << "improvement " << i << " does not beat the one before";
  }
  return testing::AssertionSuccess();
}

class FastSearchThreads : public testing::TestWithParam<unsigned> {};

TEST_P(FastSearchThreads, ReportsWhatTheStraightforwardSearchReports) {
  const uint64_t S = Seed() + 1;
  SCOPED_TRACE("ZAPAS_SEED=" + std::to_string(S - 1));
  TProblemMaker Maker(S);
  EXPECT_GT(Differential(Maker, GetParam(), 80, false), 80 * 8 / 10);
  EXPECT_GT(Differential(Maker, GetParam(), 6, true), 6 * 6 / 10);
}

TEST_P(FastSearchThreads, CountsEveryPlanAndMatchesOneThread) {
  const TStockProblem P = ThreeHundred();
  TSearchControl Control;
  Control.SetThreadCount(GetParam());
  const TRun Got = Record([&](const TImprovementEvent &On) { SearchBestPlan(P, On, Control); });
  EXPECT_FALSE(Control.Stopped());
  EXPECT_EQ(Control.Examined(), 301u * 301u * 301u);
  EXPECT_EQ(Control.Total(), 301u * 301u * 301u);
  const auto One = Fast(P, 1);
  ASSERT_TRUE(One.has_value());
  EXPECT_TRUE(SameRun(*One, Got));
  EXPECT_TRUE(TrueImprovements(P, Got.Found));
}

// A stop requested by the first improvement's handler: what was reported
// is the start of the whole search's improvements.
TEST_P(FastSearchThreads, StopFromTheHandlerLeavesAPrefix) {
  const TStockProblem P = ThreeHundred();
  const auto All = Fast(P, 1);
  ASSERT_TRUE(All.has_value());
  TSearchControl Control;
  Control.SetThreadCount(GetParam());
  TRun Got = Record([&](const TImprovementEvent &On) {
    SearchBestPlan(
        P,
        [&](const TOrderPlan &Plan, const TPlanOutcome &Outcome) {
          On(Plan, Outcome);
          Control.RequestStop();
        },
        Control);
  });
  EXPECT_TRUE(Control.Stopped());
  EXPECT_LT(Control.Examined(), Control.Total());
  ASSERT_FALSE(Got.Found.empty());
  ASSERT_LT(Got.Found.size(), All->Found.size());
  TRun Prefix = *All;
  Prefix.Found.resize(Got.Found.size());
  EXPECT_TRUE(SameRun(Prefix, Got));
}

// The place of Plan in loop order, as PlanAt counts it.
uint64_t IndexOf(const TOrderPlan &Plan, uint64_t Side) {
  return (static_cast<uint64_t>(Plan.Stock[0]) * Side + static_cast<uint64_t>(Plan.Stock[1])) * Side +
         static_cast<uint64_t>(Plan.Stock[2]);
}

// After a stop, Examined() counts exactly the plans whose improvements have
// all been reported, and Stopped() says whether that is fewer than all.
// Regression: with several threads it also counted chunks the workers had
// finished but whose improvements were never reported, up to Total() with
// Stopped() true.
TEST_P(FastSearchThreads, StopLeavesTheExaminedPlansReported) {
  const int32_t m = 60;
  const TStockProblem P = EveryPlanImproves(m);
  const uint64_t Total = 61u * 61u * 61u;
  for (const uint64_t StopAt : {uint64_t{1}, uint64_t{300}, uint64_t{5000}, uint64_t{100000}, Total - 2, Total - 1}) {
    SCOPED_TRACE("stop at improvement " + std::to_string(StopAt));
    TSearchControl Control;
    Control.SetThreadCount(GetParam());
    std::vector<Plan3> Seen;
    SearchBestPlan(
        P,
        [&](const TOrderPlan &Plan, const TPlanOutcome &) {
          Seen.push_back(AsArray(Plan));
          if (Seen.size() == StopAt)
            Control.RequestStop();
        },
        Control);
    EXPECT_TRUE(HonestPrefix(Control, Seen, m));
    EXPECT_LE(Seen.size(), StopAt + 256) << "the stop was seen late";
    if (StopAt <= 100000) {
      EXPECT_TRUE(Control.Stopped());
    }
    if (StopAt == Total - 1) { // at the last plan: the search is complete
      EXPECT_FALSE(Control.Stopped());
    }
  }
}

// At the tables' limit the first row alone holds 65535 improvements; a stop
// requested at the first of them is seen within a block of plans.
// Regression: the row was finished first, which took some 20 ms.
TEST_P(FastSearchThreads, StopIsSeenWithinTheLongestRow) {
  const TStockProblem P = EveryPlanImproves(FastSearchMaxLevel);
  for (const uint64_t StopAt : {uint64_t{1}, uint64_t{1000}}) {
    SCOPED_TRACE("stop at improvement " + std::to_string(StopAt));
    TSearchControl Control;
    Control.SetThreadCount(GetParam());
    std::vector<Plan3> Seen;
    SearchBestPlan(
        P,
        [&](const TOrderPlan &Plan, const TPlanOutcome &) {
          Seen.push_back(AsArray(Plan));
          if (Seen.size() == StopAt)
            Control.RequestStop();
        },
        Control);
    EXPECT_TRUE(Control.Stopped());
    EXPECT_TRUE(HonestPrefix(Control, Seen, FastSearchMaxLevel));
    EXPECT_LE(Seen.size(), StopAt + 256) << "the stop was seen late";
  }
}

// Another thread watches the progress of searches that cannot end for
// minutes, and stops them.
TEST_P(FastSearchThreads, StopsOnRequestFromAnotherThread) {
  // Large enough that the search cannot end before the stop even on a
  // loaded machine: the bounded search's largest level.
  TStockProblem FewImprovements = InitialExample();
  FewImprovements.Level[5] = BoundedSearchMaxLevel;
  const struct {
    const char *Name;
    TStockProblem Problem;
    bool EveryPlan; // EveryPlanImproves
  } Cases[] = {{"every plan improves", EveryPlanImproves(20000), true},
               {"few improvements", FewImprovements, false}};
  for (const auto &C : Cases) {
    SCOPED_TRACE(C.Name);
    const TStockProblem &P = C.Problem;
    const int32_t m = MaxLevel(P);
    TSearchControl Control;
    Control.SetThreadCount(GetParam());
    std::vector<TImprovement> Found;
    std::atomic<bool> Done{false};
    std::thread Worker([&] {
      SearchBestPlan(
          P, [&](const TOrderPlan &Plan, const TPlanOutcome &Outcome) { Found.push_back({Plan, Outcome}); }, Control);
      Done = true;
    });
    uint64_t Seen = 0;
    // A search that ends by itself must not leave this loop waiting for
    // progress for ever.
    for (int Steps = 0; Steps < 3 && !Done;) {
      const uint64_t Now = Control.Examined();
      EXPECT_GE(Now, Seen) << "progress went back";
      if (Now > Seen)
        ++Steps;
      Seen = Now;
      std::this_thread::yield();
    }
    Control.RequestStop();
    Worker.join();
    EXPECT_TRUE(Control.Stopped());
    EXPECT_EQ(Control.Total(), TSearchControl::PlanCount(m));
    EXPECT_GE(Control.Examined(), Seen);
    EXPECT_LT(Control.Examined(), Control.Total());
    EXPECT_TRUE(TrueImprovements(P, Found));
    const uint64_t Side = static_cast<uint64_t>(m) + 1;
    for (const TImprovement &F : Found)
      ASSERT_LT(IndexOf(F.Plan, Side), Control.Examined()) << "reported beyond the plans examined";
    if (C.EveryPlan) {
      std::vector<Plan3> Plans;
      for (const TImprovement &F : Found)
        Plans.push_back(AsArray(F.Plan));
      EXPECT_TRUE(HonestPrefix(Control, Plans, m));
    }
  }
}

// The threads a search of ThreeHundred() starts, with the calling thread's
// affinity mask set to Mask, which the search and its threads inherit.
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
  std::optional<long> Started;
  SearchBestPlan(
      ThreeHundred(),
      [&](const TOrderPlan &, const TPlanOutcome &) {
        if (!Started)
          Started = Tasks() - Before;
        Control.RequestStop();
      },
      Control);
  sched_setaffinity(0, sizeof Old, &Old);
  return Started.value_or(-1);
}

// The search takes as many of the pool's threads as the CPUs it may run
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

// The largest levels the tables take: the search starts at once, shows
// progress and stops.
TEST_P(FastSearchThreads, LargestTableLevelStops) {
  TStockProblem P = InitialExample();
  P.Level[5] = FastSearchMaxLevel;
  TSearchControl Control;
  Control.SetThreadCount(GetParam());
  std::vector<Plan3> Seen;
  std::thread Worker([&] {
    SearchBestPlan(P, [&](const TOrderPlan &Plan, const TPlanOutcome &) { Seen.push_back(AsArray(Plan)); }, Control);
  });
  while (Control.Examined() == 0)
    std::this_thread::yield();
  Control.RequestStop();
  Worker.join();
  EXPECT_TRUE(Control.Stopped());
  ASSERT_FALSE(Seen.empty());
  EXPECT_EQ(Seen.front(), (Plan3{0, 0, 1}));
}

// Every plan beats the one before: far more kept plans per chunk than a
// worker's ring holds, so that the workers wait for the caller's thread.
TEST_P(FastSearchThreads, EveryPlanAnImprovement) {
  const TStockProblem P = EveryPlanImproves(60);
  const TRun Expected = Reference(P);
  ASSERT_EQ(Expected.Found.size(), 61u * 61u * 61u - 1);
  const auto Got = Fast(P, GetParam());
  ASSERT_TRUE(Got.has_value());
  EXPECT_TRUE(SameRun(Expected, *Got));
}

// An exception from the handler ends the search, workers and all.
TEST_P(FastSearchThreads, HandlerExceptionEndsTheSearch) {
  const TStockProblem P = ThreeHundred();
  TSearchControl Control;
  Control.SetThreadCount(GetParam());
  int Calls = 0;
  EXPECT_THROW(SearchBestPlan(
                   P,
                   [&](const TOrderPlan &, const TPlanOutcome &) {
                     if (++Calls == 3)
                       throw std::runtime_error("enough");
                   },
                   Control),
               std::runtime_error);
  EXPECT_EQ(Calls, 3);
}

INSTANTIATE_TEST_SUITE_P(Counts, FastSearchThreads, testing::Values(1u, 2u, 5u),
                         [](const auto &Info) { return std::to_string(Info.param); });

} // namespace
