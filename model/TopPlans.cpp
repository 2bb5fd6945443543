// The best few plans, on the fast search's machinery.
//
// As in the fast search, steps 1 and 2 of a plan's evaluation are done once
// per title and stock, into tables that hold the very doubles EvaluatePlan
// stores; a row (same Stock[0] and Stock[1]) is taken in blocks of
// consecutive Stock[2], each block with a rigorous bound of its totals, and
// the plans of a block that passes with estimates whose error is bounded
// too. Only the plans whose estimate plus that error passes the threshold
// are evaluated exactly, from the tables and with EvaluatePlan's code.
//
// The threshold is the Count-th best total so far instead of the best.
// Plans rank by total, then by loop order, so that the Count best are one
// well-defined set. Within a stretch of plans taken in loop order a plan
// can only enter when its total beats the Count-th best of that stretch
// (a plan equal to it comes later and ranks after all of them). Large
// searches split the rows into chunks, which worker threads take in any
// order: each keeps the best of its chunk, merges them into the best of the
// whole search when done, and publishes that list's Count-th total as a
// floor. A plan of another chunk equal to the floor may come earlier in loop
// order and still rank before it, so against the floor the test is ">=".
//
// Before the scan, a few hundred plans around a local best (SeedPlans)
// give the floor its first value, so that from the first row on only the
// plans near the best are evaluated; the search for the best plan, which
// starts from 0, has no such head start, and the ranking is often the
// faster of the two.
//
// A problem whose values are so large that some plan could overflow, or
// whose largest level is beyond the tables, takes the straightforward way
// (every plan evaluated), so that its EOverflow comes from EvaluatePlan.

#include "model/PlanReport.h"

#include "model/FastSearch.h"
#include "model/PlanSteps.h"
#include "platform/Exceptions.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>

namespace {

using LD = long double;
using PlanSteps::FirstOther;
using PlanSteps::SecondOther;

// How often the straightforward ranking publishes its progress and looks
// for a stop request.
constexpr uint64_t CheckInterval = 256;
// Plans bounded, and estimated, in one go.
constexpr int BlockSize = 64;
// A chunk holds about this many plans (at least one row).
constexpr int64_t ChunkPlans = int64_t{1} << 20;
// Below this many plans the ranking runs on the caller's thread alone,
// unless told otherwise.
constexpr uint64_t ParallelPlans = uint64_t{1} << 21;
constexpr unsigned MaxThreads = 32;
// How often the table building looks for a stop request, in stocks.
constexpr int64_t BuildCheckInterval = 1024;

// Ends a search on the control: Examined plans examined, stopped when that
// is fewer than the whole cube.
void Finish(TSearchControl *Control, uint64_t Examined) {
  if (Control)
    Control->Finish(Examined);
}

std::array<int32_t, TitleCount> Key(const TOrderPlan &Plan) { return {Plan.Stock[0], Plan.Stock[1], Plan.Stock[2]}; }

// True when A ranks before B: a greater total, or an equal one and earlier
// in loop order.
// A total that is not a number (from a price that is not) ranks after
// every number.
bool RanksBefore(const TRankedPlan &A, const TRankedPlan &B) {
  const double X = A.Outcome.Total, Y = B.Outcome.Total;
  const bool NoX = std::isnan(X), NoY = std::isnan(Y);
  if (NoX != NoY)
    return NoY;
  if (!NoX && X != Y)
    return X > Y;
  return Key(A.Plan) < Key(B.Plan);
}

bool SamePlan(const TRankedPlan &A, const TRankedPlan &B) { return Key(A.Plan) == Key(B.Plan); }

// The Count best plans given to it, the worst of them on top of a heap.
class TTopList {
public:
  explicit TTopList(size_t Count) : Count(Count) {}
  bool Full() const { return Plans.size() >= Count; }
  const TRankedPlan &Worst() const { return Plans.front(); }
  const std::vector<TRankedPlan> &All() const { return Plans; }
  void Clear() { Plans.clear(); }
  void Add(const TRankedPlan &Plan) {
    if (Count == 0)
      return;
    if (!Full()) {
      Plans.push_back(Plan);
      std::push_heap(Plans.begin(), Plans.end(), RanksBefore);
    } else if (RanksBefore(Plan, Plans.front())) {
      std::pop_heap(Plans.begin(), Plans.end(), RanksBefore);
      Plans.back() = Plan;
      std::push_heap(Plans.begin(), Plans.end(), RanksBefore);
    }
  }
  std::vector<TRankedPlan> Sorted() && {
    std::sort(Plans.begin(), Plans.end(), RanksBefore);
    return std::move(Plans);
  }

private:
  size_t Count;
  std::vector<TRankedPlan> Plans;
};

std::vector<TRankedPlan> TopPlansStraightforward(const TStockProblem &Problem, size_t Count,
                                                 TSearchControl *Control) {
  const int64_t m = MaxLevel(Problem);
  if (Control) {
    Control->Start(static_cast<int32_t>(m));
    if (Control->StopRequested()) {
      Finish(Control, 0);
      return {};
    }
  }
  TTopList Top(Count);
  uint64_t Examined = 0;
  TOrderPlan Plan{};
  for (int64_t a = 0; a <= m; ++a) {
    Plan.Stock[0] = static_cast<int32_t>(a);
    for (int64_t b = 0; b <= m; ++b) {
      Plan.Stock[1] = static_cast<int32_t>(b);
      for (int64_t c = 0; c <= m; ++c) {
        Plan.Stock[2] = static_cast<int32_t>(c);
        Top.Add({Plan, EvaluatePlan(Problem, Plan)});
        if (Control && ++Examined % CheckInterval == 0) {
          Control->SetExamined(Examined);
          if (Control->StopRequested()) {
            Finish(Control, Examined);
            return std::move(Top).Sorted();
          }
        }
      }
    }
  }
  Finish(Control, TSearchControl::PlanCount(static_cast<int32_t>(m)));
  return std::move(Top).Sorted();
}

// The fast search's tables (see model/FastSearch.cpp, where each field and
// the error bound are derived).
struct TTables {
  int64_t Side = 0; // m + 1, the stocks each title tries
  // What EvaluatePlan stores after steps 1 and 2, per title and stock.
  std::vector<double> Sold[TitleCount], Leftover[TitleCount], Switching[TitleCount];
  // Base ~ -Stock x PurchasePrice + (Sold x SalePrice + Leftover x
  // ReturnPrice) x 0.01; Margin ~ (SalePrice - ReturnPrice) x 0.01.
  std::vector<double> Base[TitleCount];
  double Margin[TitleCount] = {};
  // 1 where the title passes demand on (Switching != 0), else 0; and all 1.
  std::vector<double> Passes[TitleCount];
  std::vector<double> Ones;
  // |estimated total - exact total| <= Error / 5 for every plan.
  double Error = 0;
  struct TRange {
    double LowSwitching2 = 0, HighSwitching2 = 0, HighBase2 = 0, HighSoldOut2 = 0;
  };
  TRange Row;                 // over all of title 2's stocks
  std::vector<TRange> Blocks; // over each block of BlockSize stocks
};

enum class TBuild { Ready, Declined, Stopped };

double MaxAbs(const std::vector<double> &Values) {
  double Result = 0;
  for (const double V : Values)
    Result = std::max(Result, std::fabs(V));
  return Result;
}

// The fast search's error bound, derived in model/FastSearch.cpp; false
// where it cannot vouch for the estimates or some plan could overflow.
bool SetErrorBound(const TStockProblem &Problem, int64_t m, TTables &T) {
  for (int t = 0; t < TitleCount; ++t)
    for (const double V : {Problem.PurchasePrice[t], Problem.SalePrice[t], Problem.ReturnPrice[t]})
      if (!std::isfinite(V))
        return false;
  for (int t = 0; t < TitleCount; ++t)
    for (size_t i = 0; i < static_cast<size_t>(T.Side); ++i)
      if (!std::isfinite(T.Sold[t][i]) || !std::isfinite(T.Leftover[t][i]) || !std::isfinite(T.Switching[t][i]))
        return false;
  double Switch[TitleCount], Left[TitleCount], Sold[TitleCount];
  for (int t = 0; t < TitleCount; ++t) {
    Switch[t] = MaxAbs(T.Switching[t]);
    Left[t] = MaxAbs(T.Leftover[t]);
    Sold[t] = MaxAbs(T.Sold[t]);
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
  T.Error = Sum > 0 ? 64 * 0x1p-53 * Sum + 0x1p-1000 : 0;
  return true;
}

TBuild BuildTables(const TStockProblem &Problem, int64_t m, const TSearchControl *Control, TTables &T) {
  T.Side = m + 1;
  const size_t Side = static_cast<size_t>(T.Side);
  try {
    for (int t = 0; t < TitleCount; ++t) {
      T.Sold[t].resize(Side);
      T.Leftover[t].resize(Side);
      T.Switching[t].resize(Side);
      for (int64_t q = 0; q <= m; ++q) {
        if (Control && q % BuildCheckInterval == 0 && Control->StopRequested())
          return TBuild::Stopped;
        const PlanSteps::TOwnDemand Own = PlanSteps::OwnDemand(Problem, t, static_cast<int32_t>(q));
        const size_t i = static_cast<size_t>(q);
        T.Sold[t][i] = Own.Sold;
        T.Leftover[t][i] = Own.Leftover;
        T.Switching[t][i] = PlanSteps::SwitchingDemand(Problem, t, Own.Shortage);
      }
    }
  } catch (const EOverflow &) {
    return TBuild::Declined;
  }
  if (!SetErrorBound(Problem, m, T))
    return TBuild::Declined;

  for (int t = 0; t < TitleCount; ++t) {
    const double Purchase = Problem.PurchasePrice[t], Sale = Problem.SalePrice[t], Return = Problem.ReturnPrice[t];
    T.Margin[t] = static_cast<double>(static_cast<LD>(Sale) * 0.01L - static_cast<LD>(Return) * 0.01L);
    T.Base[t].resize(Side);
    T.Passes[t].resize(Side);
    for (size_t i = 0; i < Side; ++i) {
      const LD Cost = static_cast<LD>(-static_cast<int64_t>(i)) * Purchase;
      T.Base[t][i] = static_cast<double>(Cost + static_cast<LD>(T.Sold[t][i]) * Sale * 0.01L +
                                         static_cast<LD>(T.Leftover[t][i]) * Return * 0.01L);
      T.Passes[t][i] = T.Switching[t][i] != 0 ? 1.0 : 0.0;
    }
  }
  T.Ones.assign(Side, 1.0);
  const auto RangeOf = [&](size_t Begin, size_t End) {
    TTables::TRange R{HUGE_VAL, -HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
    for (size_t i = Begin; i < End; ++i) {
      R.LowSwitching2 = std::min(R.LowSwitching2, T.Switching[2][i]);
      R.HighSwitching2 = std::max(R.HighSwitching2, T.Switching[2][i]);
      R.HighBase2 = std::max(R.HighBase2, T.Base[2][i]);
      R.HighSoldOut2 = std::max(R.HighSoldOut2, T.Base[2][i] + T.Leftover[2][i] * T.Margin[2]);
    }
    return R;
  };
  T.Row = RangeOf(0, Side);
  for (size_t i = 0; i < Side; i += BlockSize)
    T.Blocks.push_back(RangeOf(i, std::min(Side, i + BlockSize)));
  return TBuild::Ready;
}

// The exact outcome of a plan: EvaluatePlan's, from the tables.
TPlanOutcome Evaluate(const TStockProblem &Problem, const TTables &T, const TOrderPlan &Plan) {
  TPlanOutcome Out{};
  for (int t = 0; t < TitleCount; ++t) {
    const size_t q = static_cast<size_t>(Plan.Stock[t]);
    Out.Sold[t] = T.Sold[t][q];
    Out.Leftover[t] = T.Leftover[t][q];
    Out.Shortage[t] = T.Switching[t][q];
  }
  PlanSteps::FinishPlan(Problem, Plan, Out);
  return Out;
}

// A head start: the plans that combine each title's few best stocks on its
// own (Base, no switchers), and the plans around a local best, reached
// from the best of those by letting one title's stock run over all its
// stocks at a time. The Count-th best of their totals (when there are
// Count of them) is a floor of the ranking from the start; they count as
// examined, so that a stopped ranking still returns the best of the plans
// it has seen. Sorted by rank, each plan once.
std::vector<TRankedPlan> SeedPlans(const TStockProblem &Problem, const TTables &T, size_t Count,
                                   const TSearchControl *Control) {
  std::vector<TRankedPlan> Seeds;
  size_t PerTitle = 1;
  while (PerTitle * PerTitle * PerTitle < Count)
    ++PerTitle;
  const size_t Side = static_cast<size_t>(T.Side);
  if (PerTitle > Side)
    return Seeds; // fewer plans than places
  PerTitle = std::min(PerTitle + 1, Side);
  std::vector<int32_t> Best[TitleCount];
  for (int t = 0; t < TitleCount; ++t) {
    std::vector<int32_t> &Stocks = Best[t];
    Stocks.resize(Side);
    for (size_t i = 0; i < Side; ++i)
      Stocks[i] = static_cast<int32_t>(i);
    const std::vector<double> &Base = T.Base[t];
    std::partial_sort(Stocks.begin(), Stocks.begin() + static_cast<std::ptrdiff_t>(PerTitle), Stocks.end(),
                      [&](int32_t A, int32_t B) {
                        const double X = Base[static_cast<size_t>(A)], Y = Base[static_cast<size_t>(B)];
                        return X != Y ? X > Y : A < B;
                      });
    Stocks.resize(PerTitle);
  }
  for (const int32_t a : Best[0])
    for (const int32_t b : Best[1])
      for (const int32_t c : Best[2]) {
        const TOrderPlan Plan{{a, b, c}};
        Seeds.push_back({Plan, Evaluate(Problem, T, Plan)});
      }

  // The local best: one title at a time over all of its stocks, a few
  // rounds, until nothing improves.
  TRankedPlan Local = *std::min_element(Seeds.begin(), Seeds.end(), RanksBefore);
  for (int Round = 0; Round < 4; ++Round) {
    bool Moved = false;
    for (int t = 0; t < TitleCount; ++t) {
      if (Control && Control->StopRequested())
        break;
      TOrderPlan Plan = Local.Plan;
      for (int64_t q = 0; q < T.Side; ++q) {
        Plan.Stock[t] = static_cast<int32_t>(q);
        const TPlanOutcome Outcome = Evaluate(Problem, T, Plan);
        if (Outcome.Total > Local.Outcome.Total) {
          Local = {Plan, Outcome};
          Moved = true;
        }
      }
    }
    if (!Moved)
      break;
  }
  // The box around it, with room for twice Count plans where the cube has.
  int64_t Radius = 1;
  while ((2 * Radius + 1) * (2 * Radius + 1) * (2 * Radius + 1) < 2 * static_cast<int64_t>(Count) && Radius < 20)
    ++Radius;
  int64_t Low[TitleCount], High[TitleCount];
  for (int t = 0; t < TitleCount; ++t) {
    Low[t] = std::max<int64_t>(0, Local.Plan.Stock[t] - Radius);
    High[t] = std::min<int64_t>(T.Side - 1, Local.Plan.Stock[t] + Radius);
  }
  for (int64_t a = Low[0]; a <= High[0]; ++a)
    for (int64_t b = Low[1]; b <= High[1]; ++b)
      for (int64_t c = Low[2]; c <= High[2]; ++c) {
        const TOrderPlan Plan{{static_cast<int32_t>(a), static_cast<int32_t>(b), static_cast<int32_t>(c)}};
        Seeds.push_back({Plan, Evaluate(Problem, T, Plan)});
      }
  std::sort(Seeds.begin(), Seeds.end(), RanksBefore);
  Seeds.erase(std::unique(Seeds.begin(), Seeds.end(), SamePlan), Seeds.end());
  return Seeds;
}

// The Count best of two rankings that may share plans.
std::vector<TRankedPlan> Combine(std::vector<TRankedPlan> Ranked, const std::vector<TRankedPlan> &Seeds,
                                 size_t Count) {
  Ranked.insert(Ranked.end(), Seeds.begin(), Seeds.end());
  std::sort(Ranked.begin(), Ranked.end(), RanksBefore);
  Ranked.erase(std::unique(Ranked.begin(), Ranked.end(), SamePlan), Ranked.end());
  if (Ranked.size() > Count)
    Ranked.resize(Count);
  return Ranked;
}

inline double Min(double A, double B) { return A < B ? A : B; }

// The most that title 0 or 1 earns from switchers along a stretch of a row.
inline double HighestExtraGain(const TTables::TRange &R, double Other, double Leftover, double Margin) {
  const double High = Min(Other + R.HighSwitching2, Leftover) * Margin;
  const double Low = Min(Other + R.LowSwitching2, Leftover) * Margin;
  const double Gain = std::max(High, Low);
  return Other == 0 ? std::max(Gain, 0.0) : Gain;
}

// What a plan's total must reach to be ranked: beat Value, or, Inclusive,
// at least equal it.
struct TThreshold {
  double Value;
  bool Inclusive;
  bool Passes(double Total) const { return Inclusive ? Total >= Value : Total > Value; }
};

// Where a stretch of plans taken in loop order enters the ranking: its own
// best (Local) and the floor of the merged chunks (Floor, -inf until the
// merged list is full). A plan must beat Local's worst when Local is full,
// and reach the floor.
struct TRanking {
  TTopList &Local;
  const std::atomic<double> *Floor;

  TThreshold Threshold() const {
    const double F = Floor ? Floor->load(std::memory_order_relaxed) : -HUGE_VAL;
    if (Local.Full() && Local.Worst().Outcome.Total >= F)
      return {Local.Worst().Outcome.Total, false};
    return {F, true};
  }
};

// Goes through the plans of row (a, b) in order and adds to Ranking.Local
// each whose exact total passes the threshold. Returns false when it gave
// up on the way for *Abort (when given).
bool ScanRow(const TStockProblem &Problem, const TTables &T, int64_t a, int64_t b, const TRanking &Ranking,
             const std::atomic<bool> *Abort) {
  const size_t ia = static_cast<size_t>(a), ib = static_cast<size_t>(b);
  const int64_t Side = T.Side;
  const double E = T.Error;

  const double A0 = T.Switching[1][ib], L0 = T.Leftover[0][ia], K0 = T.Base[0][ia], D0 = T.Margin[0];
  const double *W0 = A0 != 0 ? T.Ones.data() : T.Passes[2].data();
  const double A1 = T.Switching[0][ia], L1 = T.Leftover[1][ib], K1 = T.Base[1][ib], D1 = T.Margin[1];
  const double *W1 = A1 != 0 ? T.Ones.data() : T.Passes[2].data();
  const double O2 = A1 + A0;
  const double W2 = (A1 != 0 || A0 != 0) ? 1.0 : 0.0;
  const double D2 = T.Margin[2];
  const double *H2 = T.Switching[2].data(), *L2 = T.Leftover[2].data(), *K2 = T.Base[2].data();

  // An upper bound of the exact totals of a stretch of the row, by more
  // than their rounding (see the fast search).
  const auto Bound = [&](const TTables::TRange &R) {
    const double Gain2 = W2 == 0 ? R.HighBase2
                         : D2 >= 0 ? std::min(R.HighBase2 + O2 * D2, R.HighSoldOut2)
                                   : std::max(R.HighBase2 + O2 * D2, R.HighSoldOut2);
    return ((K0 + HighestExtraGain(R, A0, L0, D0)) + (K1 + HighestExtraGain(R, A1, L1, D1))) + Gain2 + 2 * E;
  };
  if (!Ranking.Threshold().Passes(Bound(T.Row)))
    return true;

  alignas(32) double Estimate[BlockSize];
  for (int64_t c0 = 0; c0 < Side; c0 += BlockSize) {
    if (Abort && Abort->load(std::memory_order_relaxed))
      return false;
    TThreshold Threshold = Ranking.Threshold();
    if (!Threshold.Passes(Bound(T.Blocks[static_cast<size_t>(c0 / BlockSize)])))
      continue;
    const int n = static_cast<int>(std::min<int64_t>(BlockSize, Side - c0));
    const double *B = H2 + c0, *V0 = W0 + c0, *V1 = W1 + c0, *Left2 = L2 + c0, *Base2 = K2 + c0;
    for (int i = 0; i < n; ++i) {
      const double e0 = Min(A0 + B[i], L0) * V0[i];
      const double e1 = Min(A1 + B[i], L1) * V1[i];
      const double e2 = Min(O2, Left2[i]) * W2;
      Estimate[i] = ((K0 + e0 * D0) + (K1 + e1 * D1)) + (Base2[i] + e2 * D2);
    }
    double M0 = -HUGE_VAL, M1 = -HUGE_VAL, M2 = -HUGE_VAL, M3 = -HUGE_VAL;
    int i = 0;
    for (; i + 4 <= n; i += 4) {
      M0 = std::max(M0, Estimate[i]);
      M1 = std::max(M1, Estimate[i + 1]);
      M2 = std::max(M2, Estimate[i + 2]);
      M3 = std::max(M3, Estimate[i + 3]);
    }
    for (; i < n; ++i)
      M0 = std::max(M0, Estimate[i]);
    // A plan's exact total is at most its estimate plus E / 5: where it
    // reaches the threshold, the rounded estimate plus E does too, and beats
    // it where the total does.
    if (!Threshold.Passes(std::max(std::max(M0, M1), std::max(M2, M3)) + E))
      continue;
    for (i = 0; i < n; ++i) {
      if (!Threshold.Passes(Estimate[i] + E))
        continue;
      const TOrderPlan Plan{{static_cast<int32_t>(a), static_cast<int32_t>(b), static_cast<int32_t>(c0 + i)}};
      const TPlanOutcome Outcome = Evaluate(Problem, T, Plan);
      if (Threshold.Passes(Outcome.Total)) {
        Ranking.Local.Add({Plan, Outcome});
        Threshold = Ranking.Threshold();
      }
    }
  }
  return true;
}

std::vector<TRankedPlan> RankOnCallerThread(const TStockProblem &Problem, const TTables &T, size_t Count,
                                            double SeedFloor, TSearchControl *Control) {
  const int64_t Side = T.Side;
  TTopList Top(Count);
  const std::atomic<double> Floor{SeedFloor};
  const TRanking Ranking{Top, &Floor};
  uint64_t Examined = 0;
  for (int64_t a = 0; a < Side; ++a)
    for (int64_t b = 0; b < Side; ++b) {
      ScanRow(Problem, T, a, b, Ranking, nullptr);
      if (Control) {
        Examined += static_cast<uint64_t>(Side);
        Control->SetExamined(Examined);
        if (Control->StopRequested() && (a < Side - 1 || b < Side - 1)) {
          Finish(Control, Examined);
          return std::move(Top).Sorted();
        }
      }
    }
  Finish(Control, TSearchControl::PlanCount(static_cast<int32_t>(Side - 1)));
  return std::move(Top).Sorted();
}

class TParallelRanking {
public:
  TParallelRanking(const TStockProblem &Problem, const TTables &T, size_t Count, double SeedFloor,
                   TSearchControl *Control, unsigned Threads, int64_t RowsPerChunk)
      : Problem(Problem), T(T), Count(Count), Control(Control), Threads(Threads), RowsPerChunk(RowsPerChunk),
        RowCount(T.Side * T.Side), ChunkCount((RowCount + RowsPerChunk - 1) / RowsPerChunk), Merged(Count),
        Floor(SeedFloor) {}

  std::vector<TRankedPlan> Run() {
    {
      std::vector<std::jthread> Workers;
      Workers.reserve(Threads);
      for (unsigned i = 0; i < Threads; ++i)
        Workers.emplace_back([this] { Work(); });
      std::unique_lock Lock(Mutex);
      while (Running > 0) {
        AllDone.wait_for(Lock, std::chrono::milliseconds(1));
        if (Control) {
          Control->SetExamined(Examined.load(std::memory_order_relaxed));
          if (Control->StopRequested())
            Abort.store(true, std::memory_order_relaxed);
        }
      }
    } // joins
    if (Failure)
      std::rethrow_exception(Failure);
    Finish(Control, Incomplete ? Examined.load(std::memory_order_relaxed)
                               : TSearchControl::PlanCount(static_cast<int32_t>(T.Side - 1)));
    return std::move(Merged).Sorted();
  }

private:
  void Work() {
    try {
      TTopList Local(Count);
      const TRanking Ranking{Local, &Floor};
      for (;;) {
        const int64_t k = Next.fetch_add(1, std::memory_order_relaxed);
        if (k >= ChunkCount)
          break;
        Local.Clear();
        const int64_t Begin = k * RowsPerChunk, End = std::min(RowCount, Begin + RowsPerChunk);
        bool Aborted = false;
        int64_t Row = Begin;
        for (; Row < End; ++Row) {
          if (Abort.load(std::memory_order_relaxed) ||
              !ScanRow(Problem, T, Row / T.Side, Row % T.Side, Ranking, &Abort)) {
            Aborted = true;
            break;
          }
        }
        Examined.fetch_add(static_cast<uint64_t>((Row - Begin) * T.Side), std::memory_order_relaxed);
        // What a chunk given up for a stop holds are the best of the plans
        // it examined.
        Merge(Local, Aborted);
        if (Aborted)
          break;
      }
    } catch (...) {
      std::lock_guard Lock(Mutex);
      if (!Failure)
        Failure = std::current_exception();
      Abort.store(true, std::memory_order_relaxed);
    }
    std::lock_guard Lock(Mutex);
    if (--Running == 0)
      AllDone.notify_one();
  }

  void Merge(const TTopList &Local, bool Aborted) {
    std::lock_guard Lock(Mutex);
    Incomplete = Incomplete || Aborted;
    for (const TRankedPlan &Plan : Local.All())
      Merged.Add(Plan);
    if (Merged.Full() && Merged.Worst().Outcome.Total > Floor.load(std::memory_order_relaxed))
      Floor.store(Merged.Worst().Outcome.Total, std::memory_order_relaxed);
  }

  const TStockProblem &Problem;
  const TTables &T;
  const size_t Count;
  TSearchControl *const Control;
  const unsigned Threads;
  const int64_t RowsPerChunk, RowCount, ChunkCount;

  std::mutex Mutex;
  std::condition_variable AllDone;
  unsigned Running = Threads;  // guarded by Mutex
  TTopList Merged;             // guarded by Mutex
  bool Incomplete = false;     // guarded by Mutex
  std::exception_ptr Failure;  // guarded by Mutex
  alignas(64) std::atomic<int64_t> Next{0};
  alignas(64) std::atomic<bool> Abort{false};
  // The Count-th best total of the merged chunks or of the seeds; it only
  // grows.
  alignas(64) std::atomic<double> Floor;
  alignas(64) std::atomic<uint64_t> Examined{0};
};

} // namespace

std::vector<TRankedPlan> SearchTopPlans(const TStockProblem &Problem, int Count, TSearchControl *Control) {
  const int32_t m = MaxLevel(Problem);
  if (Count <= 0) {
    if (Control) {
      Control->Start(m);
      Finish(Control, TSearchControl::PlanCount(m));
    }
    return {};
  }
  const size_t Wanted = static_cast<size_t>(Count);
  if (m > FastSearchMaxLevel)
    return TopPlansStraightforward(Problem, Wanted, Control);
  if (Control)
    Control->Start(m);
  TTables T;
  const TBuild Build = BuildTables(Problem, m, Control, T);
  if (Build == TBuild::Declined)
    return TopPlansStraightforward(Problem, Wanted, Control);
  if (Build == TBuild::Stopped) {
    Finish(Control, 0);
    return {};
  }

  const uint64_t Plans = TSearchControl::PlanCount(m);
  unsigned Threads = Control ? Control->ThreadCount() : 0;
  if (Threads == 0)
    Threads = Plans < ParallelPlans ? 1 : UsableCpus();
  Threads = std::min(Threads, MaxThreads);
  const int64_t Rows = T.Side * T.Side;
  int64_t RowsPerChunk = std::max<int64_t>(1, ChunkPlans / T.Side);
  RowsPerChunk = std::min(RowsPerChunk, std::max<int64_t>(1, Rows / (8 * static_cast<int64_t>(Threads))));
  const std::vector<TRankedPlan> Seeds = SeedPlans(Problem, T, Wanted, Control);
  const double SeedFloor = Seeds.size() >= Wanted ? Seeds[Wanted - 1].Outcome.Total : -HUGE_VAL;
  if (Threads <= 1 || Rows <= RowsPerChunk)
    return Combine(RankOnCallerThread(Problem, T, Wanted, SeedFloor, Control), Seeds, Wanted);
  TParallelRanking Ranking(Problem, T, Wanted, SeedFloor, Control, Threads, RowsPerChunk);
  return Combine(Ranking.Run(), Seeds, Wanted);
}
