// The searches that skip plans against the straightforward one: the
// bounded search that SearchBestPlan takes and the fast search of
// model/reference/ that it replaced, through one table of cases run over
// both (the same improvements, bit for bit, for problems of every kind;
// what each declines; the control's contract on every thread count).
// Then what only the bounded search does: levels in the thousands, with
// the fast search as the reference.

#include "tests/support/ModelTestSupport.h"
#include "tests/support/ProblemMaker.h"
#include "tests/support/SearchRuns.h"

#include "bench/NoisyProblems.h"
#include "model/internal/BoundedSearch.h"
#include "model/reference/FastSearch.h"
#include "core/Exceptions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <iterator>
#include <mutex>
#include <optional>
#include <ostream>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

namespace {

constexpr bool Sanitized = SanitizedBuild;
using TSize = TRandomProblems::TSize;
uint64_t Seed() { return TestSeed(); }

// A search that skips plans: it reports what the straightforward search
// reports, or declines the problem (returns false) having reported
// nothing.
struct TSkippingSearch {
  const char *Name;
  bool (*Search)(const TStockProblem &, const TImprovementEvent &, TSearchControl *, unsigned);
  int32_t MaxLevel; // the largest level it takes
};
void PrintTo(const TSkippingSearch &S, std::ostream *Out) { *Out << S.Name; }

const TSkippingSearch Searches[] = {
    {"Bounded", SearchBestPlanBounded, BoundedSearchMaxLevel},
    {"Fast", SearchBestPlanFast, FastSearchMaxLevel},
};

// A search on a given number of threads.
struct TSearchRun {
  TSkippingSearch Search;
  unsigned Threads;
  // Runs it, with Control when given.
  bool operator()(const TStockProblem &P, const TImprovementEvent &On, TSearchControl *Control = nullptr) const {
    return Search.Search(P, On, Control, Threads);
  }
};
void PrintTo(const TSearchRun &R, std::ostream *Out) {
  *Out << R.Search.Name << " on " << R.Threads << (R.Threads == 1 ? " thread" : " threads");
}

std::vector<TSearchRun> SearchRuns() {
  std::vector<TSearchRun> Runs;
  for (const TSkippingSearch &S : Searches)
    for (const unsigned Threads : {1u, 2u, 3u, 5u})
      Runs.push_back({S, Threads});
  return Runs;
}
std::string RunName(const testing::TestParamInfo<TSearchRun> &Info) {
  return std::string(Info.param.Search.Name) + "_" + std::to_string(Info.param.Threads);
}

// Empty when the search declined the problem.
std::optional<TRun> Skipping(const TSearchRun &Run, const TStockProblem &P) {
  bool Taken = true;
  TRun Got = Record([&](const TImprovementEvent &On) { Taken = Run(P, On); });
  if (!Taken) {
    EXPECT_TRUE(Got.Found.empty() && !Got.Overflow) << "declined after reporting";
    return std::nullopt;
  }
  return Got;
}

// Compares Count random problems of the given size with the straightforward
// search; returns how many the search took.
int Differential(TRandomProblems &Maker, const TSearchRun &Run, int Count, TSize Size) {
  int Taken = 0;
  for (int i = 0; i < Count && !testing::Test::HasFailure(); ++i) {
    const TStockProblem P = Maker.Make(Size);
    if (const auto Got = Skipping(Run, P)) {
      ++Taken;
      EXPECT_TRUE(SameRun(Reference(P), *Got)) << "problem " << i;
    }
  }
  return Taken;
}

// ---------------------------------------------------------------------------
// On the caller's thread

class SkippingSearch : public testing::TestWithParam<TSkippingSearch> {
protected:
  TSearchRun OneThread() const { return {GetParam(), 1}; }
};

TEST_P(SkippingSearch, ReportsWhatTheStraightforwardSearchReports) {
  const uint64_t S = Seed();
  SCOPED_TRACE("ZAPAS_SEED=" + std::to_string(S));
  TRandomProblems Maker(S);
  // Nearly every problem without huge values takes the search.
  EXPECT_GT(Differential(Maker, OneThread(), 3000, TSize::Small), 3000 * 8 / 10);
  EXPECT_GT(Differential(Maker, OneThread(), 20, TSize::Blocks), 20 * 7 / 10);
  const int Middling = Sanitized ? 20 : 60;
  EXPECT_GT(Differential(Maker, OneThread(), Middling, TSize::Middling), Middling * 7 / 10);
}

// The built-in example with other purchase prices and shares, m up to 60.
TEST_P(SkippingSearch, MatchesOnLargerExamples) {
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
    const auto Got = Skipping(OneThread(), P);
    ASSERT_TRUE(Got.has_value());
    ASSERT_TRUE(SameRun(Reference(P), *Got)) << "problem " << i;
  }
}

// A title that passes no demand on, facing a title whose leftover is
// negative (negative frequencies): that title sells no extra copies and
// keeps its leftover. Regression: an estimate taking min(offer, leftover)
// with an offer of 0 sold the negative leftover and skipped improvements.
TEST_P(SkippingSearch, NoSwitchersLeaveANegativeLeftoverAlone) {
  TStockProblem P = EmptyProblem({0, 4, 8});
  for (int t = 0; t < TitleCount; ++t) {
    P.PurchasePrice[t] = -1;
    P.SalePrice[t] = 2;
    P.ReturnPrice[t] = -3;
    for (int k = 0; k < 3; ++k)
      P.Frequency[t][k] = t == 0 ? -10 : 10;
  }
  const auto Got = Skipping(OneThread(), P);
  ASSERT_TRUE(Got.has_value());
  EXPECT_TRUE(SameRun(Reference(P), *Got));
  EXPECT_FALSE(Got->Found.empty());
}

// Numbers that are not finite are beyond the estimates' bounds: they go
// the straightforward way.
TEST_P(SkippingSearch, DeclinesNumbersThatAreNotFinite) {
  for (double Odd : {std::nan(""), HUGE_VAL}) {
    for (int Field = 0; Field < 3; ++Field) {
      TStockProblem P = InitialExample();
      (Field == 0 ? P.SalePrice[1] : Field == 1 ? P.SwitchShare[2][0] : P.Frequency[0][2]) = Odd;
      EXPECT_FALSE(Skipping(OneThread(), P).has_value()) << Odd << " in field " << Field;
    }
  }
}

// Up to its largest level the search takes a problem, beyond it declines
// it. (A stop requested before the start: taken, nothing is searched.)
TEST_P(SkippingSearch, DeclinesLevelsBeyondItsLimit) {
  TStockProblem P = InitialExample();
  int Calls = 0;
  const auto Count = [&](const TOrderPlan &, const TPlanOutcome &) { ++Calls; };
  P.Level[5] = GetParam().MaxLevel + 1;
  EXPECT_FALSE(OneThread()(P, Count));
  P.Level[5] = GetParam().MaxLevel;
  TSearchControl Control;
  Control.RequestStop();
  EXPECT_TRUE(OneThread()(P, Count, &Control));
  EXPECT_EQ(Calls, 0);
}

INSTANTIATE_TEST_SUITE_P(Searches, SkippingSearch, testing::ValuesIn(Searches),
                         [](const auto &Info) { return std::string(Info.param.Name); });

// Problems built to reach the corners of the bounds: one stock for each
// title; a side that is no power of two; switchers that cost money (return
// price above the sale price); shares that make the switching demand grow
// with the stock; titles that pass nothing on; exact ties.
struct TCornerCase {
  const char *Name;
  void (*Change)(TStockProblem &);
};
void PrintTo(const TCornerCase &C, std::ostream *Out) { *Out << C.Name; }

const TCornerCase CornerCases[] = {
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
};

template <class TCase>
std::string CaseAndSearch(const testing::TestParamInfo<std::tuple<TCase, TSkippingSearch>> &Info) {
  return std::string(std::get<0>(Info.param).Name) + "_" + std::get<1>(Info.param).Name;
}

class SkippingSearchCorners : public testing::TestWithParam<std::tuple<TCornerCase, TSkippingSearch>> {};

TEST_P(SkippingSearchCorners, ReportsWhatTheStraightforwardSearchReports) {
  const auto &[Case, Search] = GetParam();
  TStockProblem P = InitialExample();
  Case.Change(P);
  const TRun Expected = Reference(P);
  for (const unsigned Threads : {1u, 3u}) {
    const auto Got = Skipping({Search, Threads}, P);
    ASSERT_TRUE(Got.has_value()) << Threads << " threads";
    EXPECT_TRUE(SameRun(Expected, *Got)) << Threads << " threads";
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, SkippingSearchCorners,
                         testing::Combine(testing::ValuesIn(CornerCases), testing::ValuesIn(Searches)),
                         CaseAndSearch<TCornerCase>);

// Problems where some plans overflow: beyond what the bounds can vouch
// for, so declined (SearchBestPlan then reports the straightforward
// search's improvements and its EOverflow: BestPlanSearchTest.cpp).
class SkippingSearchOverflow : public testing::TestWithParam<std::tuple<TOverflowCase, TSkippingSearch>> {};

TEST_P(SkippingSearchOverflow, Declined) {
  const auto &[Case, Search] = GetParam();
  TStockProblem P = InitialExample();
  Case.Change(P);
  ASSERT_TRUE(Reference(P).Overflow);
  EXPECT_FALSE(Skipping({Search, 1}, P).has_value());
  EXPECT_FALSE(Skipping({Search, 3}, P).has_value());
}

INSTANTIATE_TEST_SUITE_P(Cases, SkippingSearchOverflow,
                         testing::Combine(testing::ValuesIn(OverflowCases()), testing::ValuesIn(Searches)),
                         CaseAndSearch<TOverflowCase>);

// ---------------------------------------------------------------------------
// On every thread count

class SkippingSearchThreads : public testing::TestWithParam<TSearchRun> {};

TEST_P(SkippingSearchThreads, ReportsWhatTheStraightforwardSearchReports) {
  const uint64_t S = Seed() + 1;
  SCOPED_TRACE("ZAPAS_SEED=" + std::to_string(S - 1));
  TRandomProblems Maker(S);
  const int Small = Sanitized ? 60 : 200, Middling = Sanitized ? 6 : 20;
  EXPECT_GT(Differential(Maker, GetParam(), Small, TSize::Small), Small * 8 / 10);
  EXPECT_GT(Differential(Maker, GetParam(), 6, TSize::Blocks), 6 * 6 / 10);
  EXPECT_GT(Differential(Maker, GetParam(), Middling, TSize::Middling), Middling * 6 / 10);
}

// Problems with very many improvements:
//  - hundreds of thousands of them, more than the workers may keep at once,
//    so that they wait for the caller's thread to hand blocks back, in
//    chunks whose starting best is below the best so far, so that the
//    caller's thread passes over plans a worker kept;
//  - every plan of slice 0 and nothing later, so that the bounded search's
//    workers run out of chunks and take the pieces of slice 0 the caller's
//    thread has not searched yet.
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

TEST_P(SkippingSearchThreads, ManyImprovementsAreThoseOfTheStraightforwardSearch) {
  // The references, searched once for all the runs.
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
    EXPECT_TRUE(
        ReportsAsRun(Expected[i], [&](const TImprovementEvent &On) { ASSERT_TRUE(GetParam()(P, On, &Control)); }));
    EXPECT_EQ(Control.Examined(), Control.Total());
    EXPECT_FALSE(Control.Stopped());
  }
}

// Every plan beats the one before: every plan is reported, and counted.
TEST_P(SkippingSearchThreads, EveryPlanAnImprovement) {
  const int32_t m = 60;
  const TStockProblem P = EveryPlanImproves(m);
  const TRun Expected = Reference(P);
  ASSERT_EQ(Expected.Found.size(), 61u * 61u * 61u - 1);
  TSearchControl Control;
  std::vector<Plan3> Seen;
  const TRun Got = Record([&](const TImprovementEvent &On) {
    ASSERT_TRUE(GetParam()(
        P,
        [&](const TOrderPlan &Plan, const TPlanOutcome &Outcome) {
          Seen.push_back(AsArray(Plan));
          On(Plan, Outcome);
        },
        &Control));
  });
  EXPECT_TRUE(SameRun(Expected, Got));
  EXPECT_EQ(Control.Total(), 61u * 61u * 61u);
  EXPECT_TRUE(HonestPrefix(Control, Seen, m));
  EXPECT_FALSE(Control.Stopped());
}

// A search of ThreeHundred() counts every plan, is not stopped, and
// reports on several threads what it reports on one.
TEST_P(SkippingSearchThreads, CountsEveryPlanAndMatchesOneThread) {
  const TStockProblem P = ThreeHundred();
  TSearchControl Control;
  const TRun Got = Record([&](const TImprovementEvent &On) { ASSERT_TRUE(GetParam()(P, On, &Control)); });
  EXPECT_FALSE(Control.Stopped());
  EXPECT_EQ(Control.Examined(), 301u * 301u * 301u);
  EXPECT_EQ(Control.Total(), 301u * 301u * 301u);
  const auto One = Skipping({GetParam().Search, 1}, P);
  ASSERT_TRUE(One.has_value());
  EXPECT_TRUE(SameRun(*One, Got));
  EXPECT_TRUE(TrueImprovements(P, Got.Found));
}

TEST_P(SkippingSearchThreads, StopBeforeTheStartReportsNothing) {
  TStockProblem P = InitialExample();
  P.Level[5] = 5000;
  TSearchControl Control;
  Control.RequestStop();
  int Calls = 0;
  EXPECT_TRUE(GetParam()(
      P, [&](const TOrderPlan &, const TPlanOutcome &) { ++Calls; }, &Control));
  EXPECT_EQ(Calls, 0);
  EXPECT_EQ(Control.Examined(), 0u);
  EXPECT_TRUE(Control.Stopped());
}

// A stop requested by the handler at improvement StopAt of a search of
// EveryPlanImproves(m): what was reported is the honest prefix, and the
// stop is seen within 256 reports, so that the search is stopped unless
// it could have reached the last plan by then; at the last plan it is
// complete.
// Regression: with several threads Examined() also counted chunks the
// workers had finished but whose improvements were never reported, up to
// Total() with Stopped() true.
TEST_P(SkippingSearchThreads, StopFromTheHandlerLeavesTheHonestPrefix) {
  const uint64_t Sixty = 61u * 61u * 61u;
  const struct {
    int32_t m;
    uint64_t StopAt;
  } Stops[] = {{60, 1},         {60, 300}, {60, 5000},  {60, 100000}, {60, Sixty - 2},
               {60, Sixty - 1}, {400, 1},  {400, 5000}, {400, 200000}};
  for (const auto &S : Stops) {
    SCOPED_TRACE("largest level " + std::to_string(S.m) + ", stop at improvement " + std::to_string(S.StopAt));
    const TStockProblem P = EveryPlanImproves(S.m);
    TSearchControl Control;
    std::vector<Plan3> Seen;
    ASSERT_TRUE(GetParam()(
        P,
        [&](const TOrderPlan &Plan, const TPlanOutcome &) {
          Seen.push_back(AsArray(Plan));
          if (Seen.size() == S.StopAt)
            Control.RequestStop();
        },
        &Control));
    EXPECT_TRUE(HonestPrefix(Control, Seen, S.m));
    EXPECT_LE(Seen.size(), S.StopAt + 256) << "the stop was seen late";
    const uint64_t Total = TSearchControl::PlanCount(S.m);
    if (S.StopAt + 257 < Total) {
      EXPECT_TRUE(Control.Stopped());
    }
    if (S.StopAt + 1 == Total) {
      EXPECT_FALSE(Control.Stopped());
    }
  }
}

// A stop requested by the first improvement's handler: what was reported
// is the start of the whole search's improvements.
TEST_P(SkippingSearchThreads, StopFromTheHandlerLeavesAPrefix) {
  const TStockProblem P = ThreeHundred();
  const auto All = Skipping({GetParam().Search, 1}, P);
  ASSERT_TRUE(All.has_value());
  // More improvements than a stop may let through: the search cannot be
  // complete, whatever its speed.
  ASSERT_GT(All->Found.size(), 257u);
  TSearchControl Control;
  TRun Got = Record([&](const TImprovementEvent &On) {
    GetParam()(
        P,
        [&](const TOrderPlan &Plan, const TPlanOutcome &Outcome) {
          On(Plan, Outcome);
          Control.RequestStop();
        },
        &Control);
  });
  EXPECT_TRUE(Control.Stopped());
  EXPECT_LT(Control.Examined(), Control.Total());
  ASSERT_FALSE(Got.Found.empty());
  ASSERT_LT(Got.Found.size(), All->Found.size());
  TRun Prefix = *All;
  Prefix.Found.resize(Got.Found.size());
  EXPECT_TRUE(SameRun(Prefix, Got));
}

// At the search's largest level the first row alone holds as many
// improvements; a stop requested at the first of them is seen within a
// block of plans. Regression: the fast search finished the row first.
TEST_P(SkippingSearchThreads, StopIsSeenWithinTheLongestRow) {
  const int32_t m = GetParam().Search.MaxLevel;
  const TStockProblem P = EveryPlanImproves(m);
  for (const uint64_t StopAt : {uint64_t{1}, uint64_t{1000}}) {
    SCOPED_TRACE("stop at improvement " + std::to_string(StopAt));
    TSearchControl Control;
    std::vector<Plan3> Seen;
    ASSERT_TRUE(GetParam()(
        P,
        [&](const TOrderPlan &Plan, const TPlanOutcome &) {
          Seen.push_back(AsArray(Plan));
          if (Seen.size() == StopAt)
            Control.RequestStop();
        },
        &Control));
    EXPECT_TRUE(Control.Stopped());
    EXPECT_TRUE(HonestPrefix(Control, Seen, m));
    EXPECT_LE(Seen.size(), StopAt + 256) << "the stop was seen late";
  }
}

// Another thread watches a search that would take years: Examined()
// moves, never decreases and never runs ahead of the reports (checked at
// every report, and by the watcher), and the stop leaves the honest prefix.
TEST_P(SkippingSearchThreads, ProgressNeverRunsAheadOfTheReports) {
  const int32_t m = Sanitized ? 3000 : 20000;
  const TStockProblem P = EveryPlanImproves(m);
  TSearchControl Control;
  std::mutex Lock;
  std::vector<Plan3> Seen;
  uint64_t AheadAt = 0; // the first report with Examined() ahead, if any; guarded by Lock
  std::thread Worker([&] {
    GetParam()(
        P,
        [&](const TOrderPlan &Plan, const TPlanOutcome &) {
          std::lock_guard Guard(Lock);
          // The plans before this one are all that may count as examined.
          if (Control.Examined() > Seen.size() + 1 && AheadAt == 0)
            AheadAt = Seen.size() + 1;
          Seen.push_back(AsArray(Plan));
        },
        &Control);
  });
  // Five moves of the count; a search that never moves ends the wait at
  // the deadline and fails.
  const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  uint64_t Last = 0;
  int Moves = 0;
  while (Moves < 5 && std::chrono::steady_clock::now() < Deadline) {
    const uint64_t Now = Control.Examined();
    {
      std::lock_guard Guard(Lock);
      // Every plan before Now has been reported: plans 1 to Now - 1.
      EXPECT_LE(Now, Seen.size() + 1) << "progress ahead of the reports";
    }
    EXPECT_GE(Now, Last) << "progress went back";
    Moves += Now > Last;
    Last = std::max(Last, Now);
    std::this_thread::yield();
  }
  Control.RequestStop();
  Worker.join();
  EXPECT_EQ(Moves, 5) << "no progress seen";
  EXPECT_EQ(AheadAt, 0u) << "progress ahead of the reports at report " << AheadAt;
  EXPECT_TRUE(HonestPrefix(Control, Seen, m));
  EXPECT_TRUE(Control.Stopped());
}

// The place of Plan in loop order, as PlanAt counts it.
uint64_t IndexOf(const TOrderPlan &Plan, uint64_t Side) {
  return (static_cast<uint64_t>(Plan.Stock[0]) * Side + static_cast<uint64_t>(Plan.Stock[1])) * Side +
         static_cast<uint64_t>(Plan.Stock[2]);
}

// Another thread watches the progress of searches and stops them: every
// plan improving, and few improvements at the search's largest level (one
// per row of 262,144 plans, so that the stop must be seen between reports;
// its first rows start at once). Neither search can end before the stop:
// it waits at a report (TStopGate) until the stop is requested, and has
// billions of improvements left to report after it, more than the 256 a
// stop may let through. What they reported are true improvements before
// Examined() in loop order: the honest prefix.
TEST_P(SkippingSearchThreads, StopsOnRequestFromAnotherThread) {
  // The improvements of the problems, on a small scale.
  ASSERT_EQ(Reference(ImprovesOncePerRow(30)).Found.size(), 31u * 31u - 1);
  const int32_t Top = GetParam().Search.MaxLevel;
  const struct {
    const char *Name;
    TStockProblem Problem;
    bool EveryPlan;  // EveryPlanImproves, else ImprovesOncePerRow
    uint64_t HoldAt; // the report the search waits at for the stop
  } Cases[] = {{"every plan improves", EveryPlanImproves(20000), true, 100000},
               {"few improvements", ImprovesOncePerRow(Top), false, 100}};
  for (const auto &C : Cases) {
    SCOPED_TRACE(C.Name);
    const TStockProblem &P = C.Problem;
    const int32_t m = MaxLevel(P);
    TSearchControl Control;
    TStopGate Gate(Control, C.HoldAt);
    std::vector<TImprovement> Found;
    std::atomic<bool> Done{false};
    std::thread Worker([&] {
      GetParam()(
          P,
          [&](const TOrderPlan &Plan, const TPlanOutcome &Outcome) {
            Found.push_back({Plan, Outcome});
            Gate.Report();
          },
          &Control);
      Done = true;
    });
    // The progress, watched until the search waits at its report; a
    // search that ends by itself (a fault) must not leave this loop
    // waiting for ever.
    uint64_t Seen = 0;
    while (!Gate.Held() && !Done) {
      const uint64_t Now = Control.Examined();
      EXPECT_GE(Now, Seen) << "progress went back";
      Seen = std::max(Seen, Now);
      std::this_thread::yield();
    }
    Control.RequestStop();
    Worker.join();
    EXPECT_TRUE(Control.Stopped());
    EXPECT_EQ(Control.Total(), TSearchControl::PlanCount(m));
    EXPECT_GE(Control.Examined(), Seen);
    EXPECT_LT(Control.Examined(), Control.Total());
    EXPECT_TRUE(TrueImprovements(P, Found));
    ASSERT_FALSE(Found.empty());
    const uint64_t Side = static_cast<uint64_t>(m) + 1;
    for (const TImprovement &F : Found)
      ASSERT_LT(IndexOf(F.Plan, Side), Control.Examined()) << "reported beyond the plans examined";
    if (C.EveryPlan) {
      std::vector<Plan3> Plans;
      for (const TImprovement &F : Found)
        Plans.push_back(AsArray(F.Plan));
      EXPECT_TRUE(HonestPrefix(Control, Plans, m));
    } else {
      // The first plans of the rows begun among the Examined() plans, but
      // (0, 0, 0).
      const uint64_t Rows = (Control.Examined() + Side - 1) / Side;
      EXPECT_EQ(Found.size() + 1, Rows) << Control.Examined() << " plans examined";
      for (size_t i = 0; i < Found.size(); ++i)
        ASSERT_EQ(AsArray(Found[i].Plan), PlanAt((i + 1) * Side, Side)) << "improvement " << i;
    }
  }
}

// An exception from the handler ends the search, workers and all, early
// (the third report) or late (the 3000th, with workers far ahead).
TEST_P(SkippingSearchThreads, HandlerExceptionEndsTheSearch) {
  const struct {
    TStockProblem Problem;
    int ThrowAt;
  } Cases[] = {{ThreeHundred(), 3}, {EveryPlanImproves(200), 3000}};
  for (const auto &C : Cases) {
    SCOPED_TRACE("throw at report " + std::to_string(C.ThrowAt));
    TSearchControl Control;
    int Calls = 0;
    EXPECT_THROW(GetParam()(
                     C.Problem,
                     [&](const TOrderPlan &, const TPlanOutcome &) {
                       if (++Calls == C.ThrowAt)
                         throw std::runtime_error("enough");
                     },
                     &Control),
                 std::runtime_error);
    EXPECT_EQ(Calls, C.ThrowAt);
    EXPECT_FALSE(Control.Stopped());
  }
}

INSTANTIATE_TEST_SUITE_P(Searches, SkippingSearchThreads, testing::ValuesIn(SearchRuns()), RunName);

// ---------------------------------------------------------------------------
// The bounded search alone

// The largest level in the thousands, beyond the straightforward search:
// the fast search, proven against it above, is the reference.
TEST(BoundedSearch, ReportsWhatTheFastSearchReportsOnLargerLevels) {
  const uint64_t S = Seed() + 2;
  SCOPED_TRACE("ZAPAS_SEED=" + std::to_string(S - 2));
  TRandomProblems Maker(S);
  int Taken = 0;
  for (int i = 0, Compared = 0; Compared < 4 && i < 12 && !HasFailure(); ++i) {
    const TStockProblem P = Maker.Make(TSize::Thousands);
    SCOPED_TRACE("largest level " + std::to_string(MaxLevel(P)));
    bool FastTook = true;
    const auto Expected =
        Record([&](const TImprovementEvent &On) { FastTook = SearchBestPlanFast(P, On, nullptr, 1); });
    const auto Got = Skipping({Searches[0], 1}, P);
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

// A search whose threads it chooses searches alone first and starts the
// others only after some work: wherever that is (after the first piece of
// Stock[0] = 0, within it, after a few slices, never), the improvements
// are those of one thread and every plan is counted. Regression guard for
// the hand-over: the best, the progress and the first chunk left to the
// others start where the caller's thread stopped.
struct TAloneCase {
  const char *Name;
  uint64_t Work;
};
void PrintTo(const TAloneCase &C, std::ostream *Out) { *Out << C.Name; }

const TAloneCase AloneCases[] = {
    {"AfterTheFirstPiece", 1},
    {"WithinTheFirstSlice", 40},
    {"AfterSomeSlices", 3000},
    {"NeverStarted", uint64_t{1} << 40},
};

class SearchAloneFirst : public testing::TestWithParam<TAloneCase> {};

TEST_P(SearchAloneFirst, ReportsWhatOneThreadReports) {
  const struct {
    const char *Name;
    TStockProblem Problem;
  } Problems[] = {{"three hundred", ThreeHundred()},
                  {"improves with dips", ImprovesWithDips(150, 10)},
                  {"slice zero improves", SliceZeroImproves(200)}};
  for (const auto &C : Problems) {
    SCOPED_TRACE(C.Name);
    const auto One = Skipping({Searches[0], 1}, C.Problem);
    ASSERT_TRUE(One.has_value());
    for (const unsigned Threads : {2u, 3u}) {
      SCOPED_TRACE(std::to_string(Threads) + " threads");
      TSearchControl Control;
      const TRun Got = Record([&](const TImprovementEvent &On) {
        ASSERT_TRUE(SearchBestPlanBoundedAfter(C.Problem, On, &Control, Threads, GetParam().Work));
      });
      EXPECT_TRUE(SameRun(*One, Got));
      EXPECT_EQ(Control.Examined(), Control.Total());
      EXPECT_FALSE(Control.Stopped());
    }
  }
  // A problem of the benchmarks with hundreds of thousands of improvements.
  const TStockProblem P = NoisyProblem(1, 7);
  TSearchDigest Digest;
  TSearchControl Control;
  ASSERT_TRUE(SearchBestPlanBoundedAfter(
      P, [&](const TOrderPlan &Plan, const TPlanOutcome &Outcome) { Digest.Add(Plan, Outcome); }, &Control, 3,
      GetParam().Work));
  EXPECT_EQ(Digest.Count, NoisyDigests[1][6].Count);
  EXPECT_EQ(Digest.Hash(), NoisyDigests[1][6].Hash);
  EXPECT_EQ(Control.Examined(), Control.Total());
}

INSTANTIATE_TEST_SUITE_P(Work, SearchAloneFirst, testing::ValuesIn(AloneCases),
                         [](const auto &Info) { return std::string(Info.param.Name); });

// Problems of the benchmarks' noisy sets (bench/NoisyProblems.h): their
// whole sequences of improvements, on one thread and on several, are
// those of the digests kept with the benchmark, which the search found
// before its bounds split the total by title. Rows: a few improvements,
// millions of them nearly all near Stock[0] = 0, millions spread over
// every slice (nearly all kept by the workers and read back, the outcome's
// part the tables give put back from them), and the larger set. On two
// threads the caller's thread searches all of slice 0 itself; with the
// threads chosen, it searches alone for at most a few milliseconds first.
struct TNoisyCase {
  const char *Name;
  int Set;
  uint32_t Seed;
  bool Long; // too long under the sanitizers
};
void PrintTo(const TNoisyCase &C, std::ostream *Out) { *Out << C.Name; }

const TNoisyCase NoisyCases[] = {
    {"FewImprovements", 0, 17, false}, {"MillionsNearTheStart", 0, 13, true}, {"MillionsEverywhere", 0, 6, true},
    {"LevelsTo65535", 1, 7, false},    {"LevelsTo65535Later", 1, 22, false},
};

class NoisyDigest : public testing::TestWithParam<TNoisyCase> {};

TEST_P(NoisyDigest, ImprovementsAreThoseOfTheDigest) {
  const TNoisyCase &C = GetParam();
  if (Sanitized && C.Long)
    GTEST_SKIP() << "millions of improvements take too long under the sanitizers";
  const TStockProblem P = NoisyProblem(C.Set, C.Seed);
  const TNoisyDigest &Expected = NoisyDigests[C.Set][C.Seed - 1];
  for (const unsigned Threads : {1u, 2u, 3u, 0u}) {
    SCOPED_TRACE(std::to_string(Threads) + " threads");
    TSearchDigest Digest;
    TSearchControl Control;
    ASSERT_TRUE(SearchBestPlanBounded(
        P, [&](const TOrderPlan &Plan, const TPlanOutcome &Outcome) { Digest.Add(Plan, Outcome); }, &Control, Threads));
    EXPECT_EQ(Digest.Count, Expected.Count);
    EXPECT_EQ(Digest.Hash(), Expected.Hash);
    EXPECT_EQ(Control.Examined(), Control.Total());
  }
}

INSTANTIATE_TEST_SUITE_P(Problems, NoisyDigest, testing::ValuesIn(NoisyCases),
                         [](const auto &Info) { return std::string(Info.param.Name); });

} // namespace
