#include "model/internal/PlanTables.h"

#include "model/internal/PlanSteps.h"
#include "model/internal/WorkerPool.h"
#include "core/Exceptions.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using LD = long double;
using PlanSteps::FirstOther;
using PlanSteps::SecondOther;

// How often the filling looks for a stop request, in stocks.
constexpr int64_t CheckInterval = 1024;
// Tables of fewer stocks are filled on the caller's thread alone.
constexpr int64_t ParallelFill = 512;

double MaxAbs(const std::vector<double> &Values) {
  double Result = 0;
  for (const double V : Values)
    Result = std::max(Result, std::fabs(V));
  return Result;
}

} // namespace

void SizePlanTables(int64_t m, TPlanTables &Tables) {
  Tables.Side = m + 1;
  const size_t Side = static_cast<size_t>(Tables.Side);
  for (int t = 0; t < TitleCount; ++t) {
    Tables.Sold[t].resize(Side);
    Tables.Leftover[t].resize(Side);
    Tables.Switching[t].resize(Side);
    Tables.Base[t].resize(Side);
  }
}

TTablesBuild FillPlanTables(const TStockProblem &Problem, int64_t Begin, int64_t End, const TSearchControl *Control,
                            TPlanTables &Tables) {
  try {
    for (int t = 0; t < TitleCount; ++t) {
      const double Purchase = Problem.PurchasePrice[t], Sale = Problem.SalePrice[t], Return = Problem.ReturnPrice[t];
      for (int64_t q = Begin; q < End; ++q) {
        if (Control && (q - Begin) % CheckInterval == 0 && Control->StopRequested())
          return TTablesBuild::Stopped;
        const PlanSteps::TOwnDemand Own = PlanSteps::OwnDemand(Problem, t, static_cast<int32_t>(q));
        const size_t i = static_cast<size_t>(q);
        Tables.Sold[t][i] = Own.Sold;
        Tables.Leftover[t][i] = Own.Leftover;
        Tables.Switching[t][i] = PlanSteps::SwitchingDemand(Problem, t, Own.Shortage);
        // Not stored by the evaluation: an estimate, whatever its size.
        const LD Cost = static_cast<LD>(-q) * Purchase;
        Tables.Base[t][i] = static_cast<double>(Cost + static_cast<LD>(Own.Sold) * Sale * 0.01L +
                                                static_cast<LD>(Own.Leftover) * Return * 0.01L);
      }
    }
  } catch (const EOverflow &) {
    // Every plan with that stock overflows; the straightforward search
    // finds the first of them in loop order.
    return TTablesBuild::Declined;
  }
  return TTablesBuild::Ready;
}

TTablesBuild FillPlanTablesOnThreads(const TStockProblem &Problem, const TSearchControl *Control, unsigned Threads,
                                     TPlanTables &Tables) {
  const int64_t Side = Tables.Side;
  if (Threads <= 1 || Side < ParallelFill)
    return FillPlanTables(Problem, 0, Side, Control, Tables);
  std::vector<TTablesBuild> Results(Threads, TTablesBuild::Ready);
  const int64_t Step = (Side + Threads - 1) / Threads;
  const auto Fill = [&](unsigned i) {
    const int64_t Begin = std::min(Side, Step * i), End = std::min(Side, Begin + Step);
    Results[i] = FillPlanTables(Problem, Begin, End, Control, Tables);
  };
  // The caller's thread fills the first range, the pool's the others.
  TWorkerGroup Fillers(Threads - 1, [&](unsigned i) { Fill(i + 1); });
  Fill(0);
  Fillers.Wait();
  if (std::find(Results.begin(), Results.end(), TTablesBuild::Declined) != Results.end())
    return TTablesBuild::Declined;
  if (std::find(Results.begin(), Results.end(), TTablesBuild::Stopped) != Results.end())
    return TTablesBuild::Stopped;
  return TTablesBuild::Ready;
}

// The error bound. With u = 2^-53 (and the extended format's 2^-64, which
// the factors 1.01 absorb), for title t with offered demand bound W (the
// largest switching demands of its two other titles, added), leftover bound
// L, sales bound S:
//  - the estimated offer fl(A + B) and the extended one differ by 2.02uW;
//    the exact Extra is min(offer, Leftover) up to its rounding (uW), and
//    the estimate is min(fl(A + B), Leftover): they differ by at most 3uW,
//    also where the two take different branches, since min is 1-Lipschitz.
//    Where neither other title passes demand on, both give Extra = 0.
//  - |Extra| <= X = 1.01W + L and |Leftover after step 3| <= Y = 1.01(L + X).
//  - Every term and partial sum of the profit, exact or estimated, is
//    bounded by Mag = 1.01 m |PurchasePrice| + (S + X) s + Y r, where s and
//    r bound |SalePrice| x 0.01 and |ReturnPrice| x 0.01. The exact profit
//    equals the real -qP + S s' + L r' + Extra (s' - r') (s', r' the exact
//    products) up to 2.03u Mag: its final rounding, the extended roundings,
//    and the rounding of Leftover - Extra. The estimate Base + e x Margin
//    differs from that real by at most 7.2u Mag: Base's rounding, Margin's,
//    e's error times (s + r) <= Mag / X, and the two roundings of the sum.
//  - So each profit is within 9.3u Mag, and the totals, with three more
//    roundings, within 12.4u x (Mag0 + Mag1 + Mag2). Error is 64u x that
//    sum, five times as much, plus 2^-1000 for the absolute errors of
//    results in the denormal range. The slack also covers the rounding of
//    a comparison "estimate + Error > threshold" and of the bounds that
//    the searches build from the same operations.
// The same bounds show that no stored field of steps 3 to 5 can overflow
// while X, Y and the sum of the Mags are below 1e300.
bool FinishPlanTables(const TStockProblem &Problem, TPlanTables &Tables) {
  const int64_t m = Tables.Side - 1;
  // The bounds are for finite numbers only.
  for (int t = 0; t < TitleCount; ++t)
    for (const double V : {Problem.PurchasePrice[t], Problem.SalePrice[t], Problem.ReturnPrice[t]})
      if (!std::isfinite(V))
        return false;
  for (int t = 0; t < TitleCount; ++t)
    for (size_t i = 0; i < static_cast<size_t>(Tables.Side); ++i)
      if (!std::isfinite(Tables.Sold[t][i]) || !std::isfinite(Tables.Leftover[t][i]) ||
          !std::isfinite(Tables.Switching[t][i]) || !std::isfinite(Tables.Base[t][i]))
        return false;
  double Switch[TitleCount], Left[TitleCount], Sold[TitleCount];
  for (int t = 0; t < TitleCount; ++t) {
    Switch[t] = MaxAbs(Tables.Switching[t]);
    Left[t] = MaxAbs(Tables.Leftover[t]);
    Sold[t] = MaxAbs(Tables.Sold[t]);
  }
  double Sum = 0, Largest = 0;
  for (int t = 0; t < TitleCount; ++t) {
    const double W = Switch[FirstOther[t]] + Switch[SecondOther[t]];
    const double X = 1.01 * W + Left[t];
    const double Y = 1.01 * (Left[t] + X);
    const double s = 0.0101 * std::fabs(Problem.SalePrice[t]);
    const double r = 0.0101 * std::fabs(Problem.ReturnPrice[t]);
    const double Mag =
        1.01 * (1.01 * static_cast<double>(m) * std::fabs(Problem.PurchasePrice[t]) + (Sold[t] + X) * s + Y * r);
    Sum += Mag;
    Largest = std::max({Largest, X, Y});
  }
  Sum *= 1.01;
  if (!(Largest < 1e300 && Sum < 1e300))
    return false;
  Tables.Error = Sum > 0 ? 64 * 0x1p-53 * Sum + 0x1p-1000 : 0;
  for (int t = 0; t < TitleCount; ++t)
    Tables.Margin[t] = static_cast<double>(static_cast<LD>(Problem.SalePrice[t]) * 0.01L -
                                           static_cast<LD>(Problem.ReturnPrice[t]) * 0.01L);
  return true;
}

TPlanOutcome EvaluateFromTables(const TStockProblem &Problem, const TPlanTables &Tables, const TOrderPlan &Plan) {
  TPlanOutcome Out{};
  for (int t = 0; t < TitleCount; ++t) {
    const size_t q = static_cast<size_t>(Plan.Stock[t]);
    Out.Sold[t] = Tables.Sold[t][q];
    Out.Leftover[t] = Tables.Leftover[t][q];
    Out.Shortage[t] = Tables.Switching[t][q];
  }
  PlanSteps::FinishPlan(Problem, Plan, Out);
  return Out;
}
