#pragma once

// A search's whole output, recorded for the differential tests, and the
// comparison that names the first difference. For GoogleTest suites.

#include "model/StockModel.h"
#include "core/Exceptions.h"
#include "tests/support/ModelTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <ostream>
#include <stop_token>
#include <vector>

// What a search reported, and whether it ended in an overflow.
struct TRun {
  std::vector<TImprovement> Found;
  bool Overflow = false;
};

// Runs Search, given the handler to report to, and records what it reports.
template <class TSearch> TRun Record(TSearch &&Search) {
  TRun Run;
  try {
    Search([&](const TOrderPlan &Plan, const TPlanOutcome &Outcome) { Run.Found.push_back({Plan, Outcome}); });
  } catch (const EOverflow &) {
    Run.Overflow = true;
  }
  return Run;
}

inline TRun Reference(const TStockProblem &P) {
  return Record([&](const TImprovementEvent &On) { SearchBestPlanStraightforward(P, On); });
}

// Whether improvement i, A, is the expected E; the difference if not.
inline testing::AssertionResult SameImprovement(size_t i, const TImprovement &E, const TOrderPlan &Plan,
                                                const TPlanOutcome &Outcome) {
  if (AsArray(E.Plan) == AsArray(Plan) && SameOutcome(E.Outcome, Outcome))
    return testing::AssertionSuccess();
  return testing::AssertionFailure() << "improvement " << i << " differs: expected plan " << E.Plan.Stock[0] << ","
                                     << E.Plan.Stock[1] << "," << E.Plan.Stock[2] << " total "
                                     << Shortest(E.Outcome.Total) << ", got " << Plan.Stock[0] << "," << Plan.Stock[1]
                                     << "," << Plan.Stock[2] << " total " << Shortest(Outcome.Total);
}

inline testing::AssertionResult SameEnd(size_t ExpectedCount, bool ExpectedOverflow, size_t Count, bool Overflow) {
  if (ExpectedCount != Count)
    return testing::AssertionFailure() << ExpectedCount << " improvements expected, got " << Count;
  if (ExpectedOverflow != Overflow)
    return testing::AssertionFailure() << (ExpectedOverflow ? "overflow expected" : "unexpected overflow");
  return testing::AssertionSuccess();
}

// Compares two runs, reporting the first difference.
inline testing::AssertionResult SameRun(const TRun &Expected, const TRun &Actual) {
  const size_t n = std::min(Expected.Found.size(), Actual.Found.size());
  for (size_t i = 0; i < n; ++i)
    if (auto Same = SameImprovement(i, Expected.Found[i], Actual.Found[i].Plan, Actual.Found[i].Outcome); !Same)
      return Same;
  return SameEnd(Expected.Found.size(), Expected.Overflow, Actual.Found.size(), Actual.Overflow);
}

// The same for a run too long to keep twice: runs Search, given the
// handler to report to, and compares each report with Expected as it
// comes, keeping only the first difference.
template <class TSearch> testing::AssertionResult ReportsAsRun(const TRun &Expected, TSearch &&Search) {
  size_t Count = 0;
  bool Overflow = false;
  testing::AssertionResult First = testing::AssertionSuccess();
  try {
    Search([&](const TOrderPlan &Plan, const TPlanOutcome &Outcome) {
      if (First && Count < Expected.Found.size())
        First = SameImprovement(Count, Expected.Found[Count], Plan, Outcome);
      ++Count;
    });
  } catch (const EOverflow &) {
    Overflow = true;
  }
  if (!First)
    return First;
  return SameEnd(Expected.Found.size(), Expected.Overflow, Count, Overflow);
}

// Each reported plan beats the ones before, in loop order, with
// EvaluatePlan's outcome; and there is at least one.
inline testing::AssertionResult TrueImprovements(const TStockProblem &P, const std::vector<TImprovement> &Found) {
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

// Problems where some plans overflow, made from the built-in example: a
// search that cannot vouch for them declines them.
struct TOverflowCase {
  const char *Name;
  void (*Change)(TStockProblem &);
};
inline void PrintTo(const TOverflowCase &C, std::ostream *Out) { *Out << C.Name; }

inline std::vector<TOverflowCase> OverflowCases() {
  return {
      {"SalePrice", [](TStockProblem &P) { P.SalePrice[2] = 1e308; }},
      {"PurchasePrice", [](TStockProblem &P) { P.PurchasePrice[1] = -1e307; }},
      // Title 0's leftover overflows from stock 36 on.
      {"Frequency", [](TStockProblem &P) { P.Frequency[0][0] = 5e306; }},
      {"Shares", [](TStockProblem &P) { P.SwitchShare[1][0] = P.SwitchShare[1][2] = 1e306; }},
      // Each profit fits a double, their sum does not.
      {"Total",
       [](TStockProblem &P) {
         for (int t = 0; t < TitleCount; ++t) {
           P.SalePrice[t] = 3e306;
           P.PurchasePrice[t] = 0;
           for (double &S : P.SwitchShare[t])
             S = 0;
         }
       }},
  };
}

// Every plan beats the one before in loop order (0, 0, 0 earns nothing):
// each title's stock sells whole, and a copy of title 0 earns more than any
// stocks of titles 1 and 2 together, a copy of title 1 more than any stock
// of title 2. Improvement i is plan i + 1.
inline TStockProblem EveryPlanImproves(int32_t m) {
  TStockProblem P = EmptyProblem({0, m});
  const double Side = static_cast<double>(m) + 1;
  const double Margin[] = {2 * Side * Side, 2 * Side, 1};
  for (int t = 0; t < TitleCount; ++t) {
    P.Frequency[t][1] = 100;
    P.PurchasePrice[t] = 0.5;
    P.SalePrice[t] = 0.5 + Margin[t];
  }
  return P;
}

// Hundreds of thousands of improvements, in many slices but not all: as in
// EveryPlanImproves a copy of title 0 earns more than any stocks of titles
// 1 and 2 together, and a copy of title 1 more than any stock of title 2;
// but title 2 sells no more than m / 4 copies (a quarter of a row that
// improves does), and title 0's demand has, besides m, the levels m - Step,
// m - 2 x Step, ... with the frequencies -150, 150, ... in turn: its profit
// rises with its stock, falls half as fast for the next Step copies, rises
// again, and so on. Each rise starts below the top before it, so that a
// slice's best is not always above the slice before it.
inline TStockProblem ImprovesWithDips(int32_t m, int32_t Step) {
  std::vector<int32_t> Levels{m / 4};
  for (int32_t d = m; d >= 0 && Levels.size() < static_cast<size_t>(MaxLevelCount); d -= Step)
    Levels.push_back(d);
  TStockProblem P = EmptyProblem(Levels);
  const double Side = static_cast<double>(m) + 1;
  const double Margin[] = {2 * Side * Side, 2 * Side, 1};
  for (int t = 0; t < TitleCount; ++t) {
    P.PurchasePrice[t] = 0.5;
    P.SalePrice[t] = 0.5 + Margin[t];
  }
  P.Frequency[2][0] = 100;
  P.Frequency[0][1] = P.Frequency[1][1] = 100;
  for (int k = 2; k < P.LevelCount; ++k)
    P.Frequency[0][k] = k % 2 ? 150 : -150;
  return P;
}

// The first plan of every row, and no other, beats the ones before it in
// loop order: titles 0 and 1 as in EveryPlanImproves, while title 2 sells
// nothing (no demand) and loses its purchase price on every copy. The
// improvements are the plans (a, b, 0) but (0, 0, 0): (m + 1)^2 - 1 of
// them, one in every m + 1 plans; improvement i is the first plan of row
// i + 1.
inline TStockProblem ImprovesOncePerRow(int32_t m) {
  TStockProblem P = EveryPlanImproves(m);
  P.Frequency[2][1] = 0;
  P.Frequency[2][0] = 100;
  return P;
}

// Holds a search at its report number At, within the handler, until a stop
// has been requested of Control, so that a thread that watches the search
// and then stops it finds it still running, however fast the search and
// however late the watcher: a search of a problem with more than At + 256
// improvements is stopped for sure. The handler calls Report() at each
// report; the watcher waits for progress or Held(), whichever comes first
// (with one thread the held report also holds the progress).
class TStopGate {
public:
  TStopGate(const TSearchControl &Control, uint64_t At) : Token(Control.StopToken()), At(At) {}
  void Report() {
    if (++Reports != At)
      return;
    std::unique_lock Lock(Mutex);
    HeldFlag.store(true, std::memory_order_release);
    Open.wait(Lock, Token, [] { return false; }); // until the stop request
  }
  bool Held() const { return HeldFlag.load(std::memory_order_acquire); }

private:
  std::stop_token Token;
  const uint64_t At;
  uint64_t Reports = 0; // on the reporting thread only
  std::atomic<bool> HeldFlag{false};
  std::mutex Mutex;
  std::condition_variable_any Open;
};

// Every plan of slice 0 beats the one before in loop order, as in
// EveryPlanImproves, but a copy of title 0 costs more than it earns, so that
// no later plan improves: the search of slice 0 is nearly all the work.
inline TStockProblem SliceZeroImproves(int32_t m) {
  TStockProblem P = EmptyProblem({0, m});
  const double Side = static_cast<double>(m) + 1;
  const double Margin[] = {-0.25, 2 * Side, 1};
  for (int t = 0; t < TitleCount; ++t) {
    P.Frequency[t][1] = 100;
    P.PurchasePrice[t] = 0.5;
    P.SalePrice[t] = 0.5 + Margin[t];
  }
  return P;
}

// The plan at Index in loop order, with every stock from 0 to Side - 1.
inline Plan3 PlanAt(uint64_t Index, uint64_t Side) {
  return {static_cast<int32_t>(Index / (Side * Side)), static_cast<int32_t>(Index / Side % Side),
          static_cast<int32_t>(Index % Side)};
}

// After a search of EveryPlanImproves(m): it reported exactly the plans
// 1 to Examined - 1 (one plan fewer than it examined), and is stopped
// exactly when that is not all.
inline testing::AssertionResult HonestPrefix(const TSearchControl &Control, const std::vector<Plan3> &Seen, int32_t m) {
  const uint64_t Side = static_cast<uint64_t>(m) + 1;
  if (Control.Examined() != Seen.size() + 1)
    return testing::AssertionFailure() << "examined " << Control.Examined() << " plans, reported " << Seen.size();
  if (Control.Stopped() != (Control.Examined() < Control.Total()))
    return testing::AssertionFailure() << "Stopped() is " << Control.Stopped() << " with " << Control.Examined()
                                       << " of " << Control.Total() << " plans examined";
  for (size_t i = 0; i < Seen.size(); ++i)
    if (Seen[i] != PlanAt(i + 1, Side))
      return testing::AssertionFailure() << "improvement " << i << " is not plan " << i + 1;
  return testing::AssertionSuccess();
}
