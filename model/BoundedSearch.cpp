// The bounded search: branch and bound over boxes of plans, in loop order.
//
// Steps 1 and 2 of a plan's evaluation depend on one title's own stock
// only, so they are tabled once per title and stock (PlanTables.h), along
// with an estimate of each profit, Base + e x Margin, where e, the
// estimated extra sales, is min(offered demand, leftover). Over a range of
// a title's stocks, a tree of ranges keeps the largest Base, the largest
// Base + Leftover x Margin (all of the leftover sold to switchers) and the
// range of the switching demand. That bounds every estimated total of a
// box of plans (a range of stocks for each title) at once: each title at
// its own best, offered the most (or, where switchers cost, the least) the
// other two can pass on. Built with the very operations of the estimate,
// whose roundings are monotone, the bound is at least every estimate in the
// box; a plan's exact total is within the tables' Error of its estimate.
//
// The boxes are taken in loop order and always hold a stretch of
// consecutive plans: ranges of Stock[0] with the other stocks free; within
// one Stock[0] (a slice), ranges of Stock[1] together with the ranges of
// Stock[2] where a plan of the box around them may still beat the best,
// halved while wider than the range of Stock[1], so that the bounds stay
// close; within one row, those ranges down to blocks of 8 plans. A box
// whose bound plus twice the Error cannot beat the best total so far is
// skipped whole; a block that is left is estimated plan by plan, and a plan
// whose estimate plus Error beats the best is evaluated exactly, from the
// tables with EvaluatePlan's code, and reported if its exact total does.
// Each improvement is found at its place in loop order, and the work grows
// about linearly with the largest level.
//
// Large searches split the Stock[0] range into chunks that worker threads
// take in loop order, as the fast search does. A worker starts its chunk
// from the exact total of a plan before the chunk (found by a quick local
// search, or by the workers of earlier chunks so far), or from the best
// already reported if larger: every improvement of the whole search beats
// them all. It keeps the plans that beat every earlier plan of the chunk
// and that start; the caller's thread reports, in loop order, each kept
// plan that beats the best so far, while the worker goes on (so that the
// examined count keeps moving), and publishes that best to the workers.

#include "model/BoundedSearch.h"

#include "model/PlanTables.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>
#include <vector>

namespace {

// Blocks of Stock[2] estimated plan by plan: 2^LeafLevel plans.
constexpr int LeafLevel = 3;
constexpr int LeafSize = 1 << LeafLevel;
// The most plans a worker keeps for one chunk: beyond, it leaves the rest
// of the chunk to the caller's thread.
constexpr size_t KeptCap = size_t{1} << 17;
// They are kept in blocks of this many, allocated as they are needed.
constexpr size_t KeptBlock = 4096;
// Below this many plans the search runs on the caller's thread alone,
// unless told otherwise.
constexpr uint64_t ParallelPlans = uint64_t{1} << 21;
constexpr unsigned MaxThreads = 64;
// Chunks per thread, at least: enough to keep every thread busy to the end.
constexpr int64_t ChunksPerThread = 4;
// Slices in a chunk, at most: more hold more plans than a worker keeps.
constexpr int64_t MaxSlicesPerChunk = 256;
// Tables of fewer stocks are filled on the caller's thread alone.
constexpr int64_t ParallelFill = 512;
// Rounds of the local search for a chunk's starting total.
constexpr int StartRounds = 4;
// Stocks looked at along a line before the ternary search.
constexpr int64_t PeakSamples = 32;

inline double Min(double A, double B) { return A < B ? A : B; }
inline double Max(double A, double B) { return A > B ? A : B; }

// How many times a box's bound is refined by halving before the box is
// searched.
constexpr int SliceDepth = 6;

// A range of stocks in a tree: Index at Level.
struct TRange {
  int Level;
  int64_t Index;
};

// What a range of one title's stocks can give, for the bounds.
struct TNode {
  double HighBase, HighSoldOut, LowSwitching, HighSwitching;
};

inline TNode Join(const TNode &L, const TNode &R) {
  return {Max(L.HighBase, R.HighBase), Max(L.HighSoldOut, R.HighSoldOut), Min(L.LowSwitching, R.LowSwitching),
          Max(L.HighSwitching, R.HighSwitching)};
}

// The ranges of one title's stocks: Levels[l][i] covers the stocks
// i x 2^l to (i + 1) x 2^l - 1, cut at the last stock. The top level has
// one range, all the stocks.
struct TTree {
  std::vector<TNode> Nodes;
  std::vector<size_t> Offset; // of each level in Nodes
  std::vector<int64_t> Size;  // of each level
  int Top() const { return static_cast<int>(Offset.size()) - 1; }
  std::vector<const TNode *> Starts; // of each level
  const TNode &At(int Level, int64_t Index) const {
    return Starts[static_cast<size_t>(Level)][static_cast<size_t>(Index)];
  }
  int64_t Count(int Level) const { return Size[static_cast<size_t>(Level)]; }
};

TTree BuildTree(const TPlanTables &T, int t) {
  TTree Tree;
  size_t Total = 0;
  for (int64_t n = T.Side;; n = (n + 1) / 2) {
    Tree.Offset.push_back(Total);
    Tree.Size.push_back(n);
    Total += static_cast<size_t>(n);
    if (n == 1)
      break;
  }
  Tree.Nodes.resize(Total);
  for (size_t q = 0; q < static_cast<size_t>(T.Side); ++q) {
    const double Base = T.Base[t][q], Switching = T.Switching[t][q];
    Tree.Nodes[q] = {Base, Base + T.Leftover[t][q] * T.Margin[t], Switching, Switching};
  }
  for (size_t l = 1; l < Tree.Offset.size(); ++l) {
    const TNode *Below = Tree.Nodes.data() + Tree.Offset[l - 1];
    TNode *Level = Tree.Nodes.data() + Tree.Offset[l];
    const size_t BelowSize = static_cast<size_t>(Tree.Size[l - 1]);
    for (size_t i = 0; i < static_cast<size_t>(Tree.Size[l]); ++i)
      Level[i] = 2 * i + 1 < BelowSize ? Join(Below[2 * i], Below[2 * i + 1]) : Below[2 * i];
  }
  for (const size_t Offset : Tree.Offset)
    Tree.Starts.push_back(Tree.Nodes.data() + Offset);
  return Tree;
}

inline bool MayPassNothing(const TNode &N) { return N.LowSwitching <= 0 && N.HighSwitching >= 0; }

// The largest estimated profit of a title over its range Own, offered
// between LowOffer and HighOffer (each the rounded sum of two switching
// demands, as in the estimate). With Margin >= 0 the estimate Base +
// min(offer, Leftover) x Margin is at most both Base + offer x Margin and
// Base + Leftover x Margin; with Margin < 0 it is the larger of the two.
// Where neither other title may pass demand on, it is Base.
inline double TitleBound(const TNode &Own, double Margin, double LowOffer, double HighOffer, bool PassesNothing) {
  const double Passing = Margin >= 0 ? Min(Own.HighBase + HighOffer * Margin, Own.HighSoldOut)
                                     : Max(Own.HighBase + LowOffer * Margin, Own.HighSoldOut);
  return PassesNothing ? Max(Passing, Own.HighBase) : Passing;
}

struct TShared {
  const TStockProblem &Problem;
  const TPlanTables &T;
  TTree Trees[TitleCount];
  int64_t Side;
  uint64_t SliceSize; // plans with one Stock[0]

  // At least the estimated total of every plan in the box A x B x C.
  double Bound(const TNode &A, const TNode &B, const TNode &C) const {
    const double *D = T.Margin;
    const double U0 = TitleBound(A, D[0], B.LowSwitching + C.LowSwitching, B.HighSwitching + C.HighSwitching,
                                 MayPassNothing(B) && MayPassNothing(C));
    const double U1 = TitleBound(B, D[1], A.LowSwitching + C.LowSwitching, A.HighSwitching + C.HighSwitching,
                                 MayPassNothing(A) && MayPassNothing(C));
    const double U2 = TitleBound(C, D[2], A.LowSwitching + B.LowSwitching, A.HighSwitching + B.HighSwitching,
                                 MayPassNothing(A) && MayPassNothing(B));
    return (U0 + U1) + U2;
  }

  // Bound for boxes A x B x C with A and B fixed: the same operations,
  // those that do not depend on C done once.
  struct TFixedPair {
    const TNode &A, &B;
    const double *D;
    const double LowAB, HighAB;
    const bool PassesA, PassesB, PassesAB;
    TFixedPair(const TNode &A, const TNode &B, const double *D)
        : A(A), B(B), D(D), LowAB(A.LowSwitching + B.LowSwitching), HighAB(A.HighSwitching + B.HighSwitching),
          PassesA(MayPassNothing(A)), PassesB(MayPassNothing(B)), PassesAB(PassesA && PassesB) {}
    double Of(const TNode &C) const {
      const bool PassesC = MayPassNothing(C);
      const double U0 = TitleBound(A, D[0], B.LowSwitching + C.LowSwitching, B.HighSwitching + C.HighSwitching,
                                   PassesB && PassesC);
      const double U1 = TitleBound(B, D[1], A.LowSwitching + C.LowSwitching, A.HighSwitching + C.HighSwitching,
                                   PassesA && PassesC);
      const double U2 = TitleBound(C, D[2], LowAB, HighAB, PassesAB);
      return (U0 + U1) + U2;
    }
  };

  double Total(int64_t a, int64_t b, int64_t c) const {
    const TOrderPlan Plan{{static_cast<int32_t>(a), static_cast<int32_t>(b), static_cast<int32_t>(c)}};
    return EvaluateFromTables(Problem, T, Plan).Total;
  }
};

// How a search stands when it returns.
enum class TEnd { Done, Stopped, Full };

// Searches boxes of plans in loop order. Found(Plan, Outcome) is called for
// each plan whose exact total beats Best and *Floor (when given); it
// returns false when it can take no more, which ends the search. Best is
// raised to each total found. Done is the number of plans, in loop order,
// before the first one not yet examined.
template <class TFound, class TStop> class TBoxSearch {
public:
  TBoxSearch(const TShared &S, double Best, const std::atomic<double> *Floor, TFound &Found, TStop &Stop)
      : S(S), E(S.T.Error), Side(S.Side), Best(Best), Floor(Floor), Found(Found), Stop(Stop) {}

  // The slices Begin <= a < End.
  TEnd Slices(int64_t Begin, int64_t End) {
    Done = static_cast<uint64_t>(Begin) * S.SliceSize;
    const int Top = S.Trees[0].Top();
    int64_t a = Begin;
    while (a < End) {
      int Level = 0;
      while (Level < Top && a % (int64_t{2} << Level) == 0 && a + (int64_t{2} << Level) <= End)
        ++Level;
      const TEnd Result = SliceNode(Level, a >> Level);
      if (Result != TEnd::Done)
        return Result;
      a += int64_t{1} << Level;
    }
    return TEnd::Done;
  }

  double BestTotal() const { return Best; }
  // A source of exact totals of plans before the search's first slice (as
  // they are found elsewhere), which the search takes at each slice.
  void TakeEarlier(std::function<double()> Source) { Earlier = std::move(Source); }
  uint64_t Examined() const { return Done; }
  // The slice being searched when the search ended.
  int64_t Slice() const { return CurrentSlice; }

private:
  double Threshold() const { return Floor ? Max(Best, Floor->load(std::memory_order_relaxed)) : Best; }
  bool Beats(double Bound) const { return Bound + 2 * E > Threshold(); }
  int64_t End(int Level, int64_t Index) const { return std::min(Side, (Index + 1) << Level); }

  // Whether some plan of the box may beat the best: its bound does, and
  // so do those of some of its parts, halving it up to Depth times, the
  // widest range of Stock[2], Stock[1] (and Stock[0] when SplitA) first.
  bool MayBeat(TRange A, TRange B, TRange C, int Depth, bool SplitA) const {
    const double Limit = Threshold();
    const TRange Box[TitleCount] = {A, B, C};
    return BoundOf(Box) + 2 * E > Limit && Refine(Box, Limit, Depth, SplitA);
  }

  // Whether, the box's bound beating Limit, so does that of some part.
  bool Refine(const TRange (&Box)[TitleCount], double Limit, int Depth, bool SplitA) const {
    if (Depth == 0)
      return true;
    int Which = 2, Level = Box[2].Level;
    if (Box[1].Level > Level) {
      Which = 1;
      Level = Box[1].Level;
    }
    if (SplitA && Box[0].Level > Level) {
      Which = 0;
      Level = Box[0].Level;
    }
    if (Level == 0)
      return true;
    TRange First[TitleCount] = {Box[0], Box[1], Box[2]};
    const int64_t Index = First[Which].Index;
    First[Which] = {Level - 1, 2 * Index};
    double FirstBound = BoundOf(First);
    if (2 * Index + 1 >= S.Trees[Which].Count(Level - 1))
      return FirstBound + 2 * E > Limit && Refine(First, Limit, Depth - 1, SplitA);
    TRange Second[TitleCount] = {Box[0], Box[1], Box[2]};
    Second[Which] = {Level - 1, 2 * Index + 1};
    double SecondBound = BoundOf(Second);
    // The more promising half first: where some plan beats the best, it
    // is found sooner.
    if (SecondBound > FirstBound) {
      std::swap(First, Second);
      std::swap(FirstBound, SecondBound);
    }
    return (FirstBound + 2 * E > Limit && Refine(First, Limit, Depth - 1, SplitA)) ||
           (SecondBound + 2 * E > Limit && Refine(Second, Limit, Depth - 1, SplitA));
  }

  double BoundOf(const TRange (&Box)[TitleCount]) const {
    return S.Bound(S.Trees[0].At(Box[0].Level, Box[0].Index), S.Trees[1].At(Box[1].Level, Box[1].Index),
                   S.Trees[2].At(Box[2].Level, Box[2].Index));
  }

  TEnd SliceNode(int Level, int64_t Index) {
    if (Level == 0)
      return SearchSlice(Index);
    const TTree &Tree = S.Trees[0];
    if (!MayBeat({Level, Index}, {S.Trees[1].Top(), 0}, {S.Trees[2].Top(), 0}, SliceDepth, true)) {
      Done = static_cast<uint64_t>(End(Level, Index)) * S.SliceSize;
      return TEnd::Done;
    }
    const TEnd Result = SliceNode(Level - 1, 2 * Index);
    if (Result != TEnd::Done || 2 * Index + 1 >= Tree.Count(Level - 1))
      return Result;
    return SliceNode(Level - 1, 2 * Index + 1);
  }

  // The plans with Stock[0] = a.
  TEnd SearchSlice(int64_t a) {
    CurrentSlice = a;
    if (Stop(Done))
      return TEnd::Stopped;
    if (Earlier)
      Best = Max(Best, Earlier());
    Pieces.assign(1, {S.Trees[2].Top(), 0});
    return RowsIn(a, {S.Trees[1].Top(), 0}, 0, 1);
  }

  // The rows of B in slice a, in order, given the ranges of Stock[2]
  // Pieces[First] to Pieces[Last - 1] (in order, at most as wide as B)
  // outside which no plan of a box around this one may beat the best. They
  // are narrowed to those where a plan of B may beat it, halving them while
  // they are wider than B (or than a block), so that the box's bounds stay
  // close.
  TEnd RowsIn(int64_t a, TRange B, size_t First, size_t Last) {
    if (Stop(Done))
      return TEnd::Stopped;
    const size_t Begin = Pieces.size();
    const int Finest = std::max(B.Level, LeafLevel);
    const double Limit = Threshold();
    const TShared::TFixedPair Pair(S.Trees[0].At(0, a), S.Trees[1].At(B.Level, B.Index), S.T.Margin);
    for (size_t i = First; i < Last; ++i)
      Narrow(Pair, Pieces[i], Finest, Limit);
    const size_t Count = Pieces.size();
    TEnd Result = TEnd::Done;
    if (Count > Begin) {
      if (B.Level == 0) {
        Result = Row(a, B.Index, Begin, Count);
      } else {
        Result = RowsIn(a, {B.Level - 1, 2 * B.Index}, Begin, Count);
        if (Result == TEnd::Done && 2 * B.Index + 1 < S.Trees[1].Count(B.Level - 1))
          Result = RowsIn(a, {B.Level - 1, 2 * B.Index + 1}, Begin, Count);
      }
    }
    Pieces.resize(Begin);
    if (Result == TEnd::Done)
      Done = static_cast<uint64_t>(a) * S.SliceSize + static_cast<uint64_t>(End(B.Level, B.Index) * Side);
    return Result;
  }

  // Adds to Pieces, in order, the parts of C no wider than Finest where
  // some plan of the box of Pair and C may beat Limit.
  void Narrow(const TShared::TFixedPair &Pair, TRange C, int Finest, double Limit) {
    if (!(Pair.Of(S.Trees[2].At(C.Level, C.Index)) + 2 * E > Limit))
      return;
    if (C.Level <= Finest) {
      Pieces.push_back(C);
      return;
    }
    Narrow(Pair, {C.Level - 1, 2 * C.Index}, Finest, Limit);
    if (2 * C.Index + 1 < S.Trees[2].Count(C.Level - 1))
      Narrow(Pair, {C.Level - 1, 2 * C.Index + 1}, Finest, Limit);
  }

  // Row (a, b), where only the plans of Pieces[First] to Pieces[Last - 1]
  // may beat the best.
  TEnd Row(int64_t a, int64_t b, size_t First, size_t Last) {
    const TPlanTables &T = S.T;
    const size_t ia = static_cast<size_t>(a), ib = static_cast<size_t>(b);
    RowA = a;
    RowB = b;
    RowStart = static_cast<uint64_t>(a) * S.SliceSize + static_cast<uint64_t>(b * Side);
    // Title 0: stock a, offered Switching[1][b] + Switching[2][c].
    A0 = T.Switching[1][ib], L0 = T.Leftover[0][ia], K0 = T.Base[0][ia];
    // Title 1: stock b, offered Switching[0][a] + Switching[2][c].
    A1 = T.Switching[0][ia], L1 = T.Leftover[1][ib], K1 = T.Base[1][ib];
    // Title 2: stock c, offered the same all along the row.
    O2 = A1 + A0;
    W2 = (A1 != 0 || A0 != 0) ? 1.0 : 0.0;
    NodeA = &S.Trees[0].At(0, a);
    NodeB = &S.Trees[1].At(0, b);
    for (size_t i = First; i < Last; ++i) {
      const TEnd Result = CellNode(Pieces[i].Level, Pieces[i].Index);
      if (Result != TEnd::Done)
        return Result;
    }
    return TEnd::Done;
  }

  TEnd CellNode(int Level, int64_t Index) {
    const TTree &Tree = S.Trees[2];
    const int64_t Begin = Index << Level, Last = End(Level, Index);
    if (!Beats(S.Bound(*NodeA, *NodeB, Tree.At(Level, Index)))) {
      Done = RowStart + static_cast<uint64_t>(Last);
      return TEnd::Done;
    }
    if (Level <= LeafLevel) {
      if (Stop(Done))
        return TEnd::Stopped;
      if (!Block(Begin, Last))
        return TEnd::Full;
      Done = RowStart + static_cast<uint64_t>(Last);
      return TEnd::Done;
    }
    const TEnd Result = CellNode(Level - 1, 2 * Index);
    if (Result != TEnd::Done || 2 * Index + 1 >= Tree.Count(Level - 1))
      return Result;
    return CellNode(Level - 1, 2 * Index + 1);
  }

  // The plans c0 <= c < c1 of the row, estimated and, where they may beat
  // the best, evaluated.
  bool Block(int64_t c0, int64_t c1) {
    const TPlanTables &T = S.T;
    const double D0 = T.Margin[0], D1 = T.Margin[1], D2 = T.Margin[2];
    const size_t First = static_cast<size_t>(c0);
    const double *H2 = T.Switching[2].data() + First, *Left2 = T.Leftover[2].data() + First,
                 *Base2 = T.Base[2].data() + First;
    const int n = static_cast<int>(c1 - c0);
    alignas(32) double Estimate[LeafSize];
    const double Pass0 = A0 != 0 ? 1.0 : 0.0, Pass1 = A1 != 0 ? 1.0 : 0.0;
    for (int i = 0; i < n; ++i) {
      const double Passes2 = H2[i] != 0 ? 1.0 : 0.0;
      const double e0 = Min(A0 + H2[i], L0) * Max(Pass0, Passes2);
      const double e1 = Min(A1 + H2[i], L1) * Max(Pass1, Passes2);
      const double e2 = Min(O2, Left2[i]) * W2;
      Estimate[i] = ((K0 + e0 * D0) + (K1 + e1 * D1)) + (Base2[i] + e2 * D2);
    }
    double M0 = -HUGE_VAL, M1 = -HUGE_VAL, M2 = -HUGE_VAL, M3 = -HUGE_VAL;
    int i = 0;
    for (; i + 4 <= n; i += 4) {
      M0 = Max(M0, Estimate[i]);
      M1 = Max(M1, Estimate[i + 1]);
      M2 = Max(M2, Estimate[i + 2]);
      M3 = Max(M3, Estimate[i + 3]);
    }
    for (; i < n; ++i)
      M0 = Max(M0, Estimate[i]);
    double Limit = Threshold();
    // A plan's exact total is at most its estimate plus E; when it beats
    // the threshold (a double), so does the rounded sum.
    if (!(Max(Max(M0, M1), Max(M2, M3)) + E > Limit))
      return true;
    for (i = 0; i < n; ++i) {
      if (!(Estimate[i] + E > Limit))
        continue;
      const TOrderPlan Plan{{static_cast<int32_t>(RowA), static_cast<int32_t>(RowB), static_cast<int32_t>(c0 + i)}};
      const TPlanOutcome Outcome = EvaluateFromTables(S.Problem, T, Plan);
      if (Outcome.Total > Limit) {
        if (!Found(Plan, Outcome))
          return false;
        Best = Limit = Outcome.Total;
      }
    }
    return true;
  }

  const TShared &S;
  const double E;
  const int64_t Side;
  double Best;
  const std::atomic<double> *const Floor;
  std::function<double()> Earlier;
  TFound &Found;
  TStop &Stop;
  uint64_t Done = 0;
  int64_t CurrentSlice = 0;
  // The row being searched.
  int64_t RowA = 0, RowB = 0;
  uint64_t RowStart = 0;
  double A0 = 0, L0 = 0, K0 = 0, A1 = 0, L1 = 0, K1 = 0, O2 = 0, W2 = 0;
  const TNode *NodeA = nullptr, *NodeB = nullptr;
  // Ranges of Stock[2] where plans of the current slice may beat the best:
  // for each box of rows being searched, those of the box around it first.
  std::vector<TRange> Pieces;
};

// The stock, among Low <= q < High, with the largest value of F, as far as
// a look at evenly spread stocks and a ternary search around the best of
// them find it; Seen is raised to every value looked at.
template <class TF> int64_t Peak(int64_t Low, int64_t High, TF &&F, double &Seen) {
  const auto Look = [&](int64_t q) {
    const double V = F(q);
    Seen = Max(Seen, V);
    return V;
  };
  const int64_t Step = std::max<int64_t>(1, (High - Low) / PeakSamples);
  int64_t Best = Low;
  double BestValue = Look(Low);
  for (int64_t q = Low + Step; q < High; q += Step) {
    const double V = Look(q);
    if (V > BestValue) {
      BestValue = V;
      Best = q;
    }
  }
  int64_t Lo = std::max(Low, Best - Step), Hi = std::min(High - 1, Best + Step);
  while (Hi - Lo > 2) {
    const int64_t M1 = Lo + (Hi - Lo) / 3, M2 = Hi - (Hi - Lo) / 3;
    if (Look(M1) < Look(M2))
      Lo = M1 + 1;
    else
      Hi = M2;
  }
  for (int64_t q = Lo; q <= Hi; ++q) {
    const double V = Look(q);
    if (V > BestValue) {
      BestValue = V;
      Best = q;
    }
  }
  return Best;
}

// A good plan, by a local search over one coordinate at a time: its stocks
// and the largest exact total seen on the way, all of plans with Stock[0]
// in First <= a < Last.
struct TGuess {
  int64_t Stock[TitleCount];
  double Total; // of the plan Stock
  double Seen;  // the largest total seen, at least Total
};

TGuess Ascend(const TShared &S, int64_t First, int64_t Last, TGuess G) {
  G.Stock[0] = std::clamp(G.Stock[0], First, Last - 1);
  double Seen = -HUGE_VAL;
  for (int Round = 0; Round < StartRounds; ++Round) {
    if (Last - First > 1)
      G.Stock[0] = Peak(First, Last, [&](int64_t q) { return S.Total(q, G.Stock[1], G.Stock[2]); }, Seen);
    G.Stock[1] = Peak(0, S.Side, [&](int64_t q) { return S.Total(G.Stock[0], q, G.Stock[2]); }, Seen);
    G.Stock[2] = Peak(0, S.Side, [&](int64_t q) { return S.Total(G.Stock[0], G.Stock[1], q); }, Seen);
  }
  G.Total = S.Total(G.Stock[0], G.Stock[1], G.Stock[2]);
  G.Seen = Seen;
  return G;
}

// The ascent from From and from From with one stock at 0 (a title that
// is best left to the switchers is a ridge the ascent does not cross).
TGuess LocalSearch(const TShared &S, int64_t First, int64_t Last, TGuess From) {
  TGuess Best = Ascend(S, First, Last, From);
  for (int t = 0; t < TitleCount; ++t) {
    TGuess Start = From;
    Start.Stock[t] = 0;
    const TGuess G = Ascend(S, First, Last, Start);
    const double Seen = Max(Best.Seen, G.Seen);
    if (G.Total > Best.Total)
      Best = G;
    Best.Seen = Seen;
  }
  return Best;
}

struct TNeverFull {
  const TImprovementEvent &OnImprovement;
  bool operator()(const TOrderPlan &Plan, const TPlanOutcome &Outcome) const {
    OnImprovement(Plan, Outcome);
    return true;
  }
};

// The caller's thread alone, reporting at once.
void SearchOnCallerThread(const TShared &S, const TImprovementEvent &OnImprovement, TSearchControl *Control) {
  TNeverFull Found{OnImprovement};
  if (!Control) {
    const auto Never = [](uint64_t) { return false; };
    TBoxSearch Search(S, 0.0, nullptr, Found, Never);
    Search.Slices(0, S.Side);
    return;
  }
  const std::stop_token Token = Control->StopToken();
  // Every improvement among the first Done plans has been reported.
  const auto Stop = [&](uint64_t Done) {
    Control->SetExamined(Done);
    return Token.stop_requested();
  };
  TBoxSearch Search(S, 0.0, nullptr, Found, Stop);
  const TEnd End = Search.Slices(0, S.Side);
  Control->Finish(End == TEnd::Stopped ? Search.Examined() : TSearchControl::PlanCount(static_cast<int32_t>(S.Side - 1)));
}

// A plan kept by a worker.
struct TKept {
  double Total;
  int32_t Stock[TitleCount];
};

// How often the caller's thread looks for a stop while it reports the
// plans a worker kept.
constexpr size_t MergeCheckInterval = 64;
// How long the caller's thread waits for a chunk before it reports what
// the chunk's worker has kept so far.
constexpr auto MergeWait = std::chrono::milliseconds(1);

// Wakes the workers and the caller's thread when the control is asked to
// stop.
struct THaltOnStop {
  std::stop_source *Halt;
  void operator()() const noexcept { Halt->request_stop(); }
};

class TParallelSearch {
public:
  TParallelSearch(const TShared &S, TSearchControl *Control, unsigned Threads, int64_t SlicesPerChunk, TGuess Hint)
      : S(S), Control(Control), Threads(Threads), SlicesPerChunk(SlicesPerChunk),
        ChunkCount((S.Side + SlicesPerChunk - 1) / SlicesPerChunk), Window(2 * Threads), Slots(Window), Hint(Hint),
        Reach(static_cast<size_t>(ChunkCount)) {
    for (TSlot &Slot : Slots)
      Slot.Blocks.resize(KeptCap / KeptBlock);
  }

  ~TParallelSearch() { Shutdown(); }

  void Run(const TImprovementEvent &OnImprovement) {
    // One stop mechanism: Halt ends every wait and every search, whether
    // the control asks for a stop, a worker fails or the search is left.
    std::optional<std::stop_callback<THaltOnStop>> OnStop;
    if (Control)
      OnStop.emplace(Control->StopToken(), THaltOnStop{&Halt});
    const std::stop_token Halted = Halt.get_token();

    Workers.reserve(Threads);
    for (unsigned i = 0; i < Threads; ++i)
      Workers.emplace_back([this] { Work(); });

    double Best = 0;
    // Every improvement among the first Examined plans has been reported.
    uint64_t Examined = 0;
    bool Complete = false;
    const auto Report = [&](const TOrderPlan &Plan, const TPlanOutcome &Outcome) {
      OnImprovement(Plan, Outcome);
      Floor.store(Outcome.Total, std::memory_order_relaxed);
      return true;
    };
    const auto Publish = [&](uint64_t Count) {
      Examined = std::max(Examined, Count);
      if (Control)
        Control->SetExamined(Examined);
    };
    for (int64_t k = 0;; ++k) {
      if (k == ChunkCount) {
        Complete = true;
        break;
      }
      if (Halted.stop_requested())
        break;
      TSlot &Slot = SlotOf(k);
      // The kept plans are reported while the worker goes on: those before
      // the worker's progress are all the improvements there.
      size_t Reported = 0;
      bool Done = false, Cut = false;
      while (!Done && !Cut) {
        {
          std::unique_lock Lock(Mutex);
          Done = ChunkDone.wait_for(Lock, Halted, MergeWait, [&] { return Slot.Done || Failure; }) && !Failure;
          if (Failure)
            break;
        }
        const uint64_t Progress = Slot.Progress.load(std::memory_order_acquire);
        const size_t Count = Slot.Count.load(std::memory_order_acquire);
        for (; Reported < Count; ++Reported) {
          const TKept &Kept = Slot.At(Reported);
          const uint64_t Place = PlaceOf(Kept);
          if (Place >= Progress) // the worker's next plans; or, when full, the caller's
            break;
          if (Reported % MergeCheckInterval == 0 && Halted.stop_requested()) {
            Publish(Place);
            Cut = true;
            break;
          }
          if (Kept.Total > Best) {
            const TOrderPlan Plan{{Kept.Stock[0], Kept.Stock[1], Kept.Stock[2]}};
            Report(Plan, EvaluateFromTables(S.Problem, S.T, Plan));
            Best = Kept.Total;
          }
        }
        if (!Cut)
          Publish(Progress);
        if (!Done && Halted.stop_requested())
          Cut = true;
      }
      if (Failure || Cut || Slot.Aborted)
        break;
      const int64_t End = std::min(S.Side, (k + 1) * SlicesPerChunk);
      if (Slot.Resume < End) {
        // The slices the worker left, for keeping too many plans, are
        // searched here, reporting at once.
        const auto Stop = [&](uint64_t Count) {
          Publish(Count);
          return Halted.stop_requested();
        };
        TBoxSearch Search(S, Best, nullptr, Report, Stop);
        const TEnd Result = Search.Slices(Slot.Resume, End);
        Best = Search.BestTotal();
        Publish(Search.Examined());
        if (Result != TEnd::Done)
          break;
      }
      {
        std::lock_guard Lock(Mutex);
        Slot.Done = false;
        Slot.Count.store(0, std::memory_order_relaxed);
        Slot.Progress.store(0, std::memory_order_relaxed);
        Merged = k + 1;
      }
      SlotFree.notify_one();
      Publish(static_cast<uint64_t>(End) * S.SliceSize);
    }
    Shutdown();
    if (Failure)
      std::rethrow_exception(Failure);
    if (Control)
      Control->Finish(Complete ? TSearchControl::PlanCount(static_cast<int32_t>(S.Side - 1)) : Examined);
  }

private:
  struct TSlot {
    // The kept plans, filled by the worker up to Count, in blocks allocated
    // as they are needed; every improvement before Progress (a place in
    // loop order) is among them.
    std::vector<std::unique_ptr<TKept[]>> Blocks;
    TKept &At(size_t i) const { return Blocks[i / KeptBlock][i % KeptBlock]; }
    std::atomic<size_t> Count{0};
    std::atomic<uint64_t> Progress{0};
    int64_t Resume = 0;   // the first slice the worker left to the caller
    bool Done = false;    // searched, waiting for the caller; guarded by Mutex
    bool Aborted = false; // left unfinished for a stop
  };

  uint64_t PlaceOf(const TKept &Kept) const {
    return static_cast<uint64_t>(Kept.Stock[0]) * S.SliceSize +
           static_cast<uint64_t>(Kept.Stock[1]) * static_cast<uint64_t>(S.Side) + static_cast<uint64_t>(Kept.Stock[2]);
  }

  std::atomic<double> &ReachOf(int64_t Chunk) { return Reach[static_cast<size_t>(Chunk)]; }
  TSlot &SlotOf(int64_t Chunk) { return Slots[static_cast<size_t>(Chunk % static_cast<int64_t>(Window))]; }

  void Shutdown() {
    Halt.request_stop();
    Workers.clear(); // joins
  }

  // The exact total of a plan before slice Begin, as large as a quick
  // search finds, or 0.
  double StartTotal(int64_t Begin) const {
    if (Begin == 0)
      return 0;
    const double Start = Hint.Stock[0] < Begin ? Hint.Total : 0;
    const TGuess G = Ascend(S, Begin - 1, Begin, Hint);
    return Max(Start, Max(G.Seen, 0.0));
  }

  void SearchChunk(int64_t k, TSlot &Slot) {
    const int64_t Begin = k * SlicesPerChunk, End = std::min(S.Side, Begin + SlicesPerChunk);
    const std::stop_token Halted = Halt.get_token();
    size_t Count = 0;
    const auto Keep = [&](const TOrderPlan &Plan, const TPlanOutcome &Outcome) {
      if (Count >= KeptCap)
        return false;
      std::unique_ptr<TKept[]> &Block = Slot.Blocks[Count / KeptBlock];
      if (!Block)
        Block = std::make_unique<TKept[]>(KeptBlock);
      Block[Count % KeptBlock] = {Outcome.Total, {Plan.Stock[0], Plan.Stock[1], Plan.Stock[2]}};
      Slot.Count.store(++Count, std::memory_order_release);
      ReachOf(k).store(Outcome.Total, std::memory_order_relaxed);
      return true;
    };
    const auto Stop = [&](uint64_t Done) {
      Slot.Progress.store(Done, std::memory_order_release);
      return Halted.stop_requested();
    };
    const auto Earlier = [this, k] {
      double Result = 0;
      for (int64_t j = std::max<int64_t>(0, k - static_cast<int64_t>(Window)); j < k; ++j)
        Result = Max(Result, ReachOf(j).load(std::memory_order_relaxed));
      return Result;
    };
    const double Start = Max(StartTotal(Begin), Earlier());
    ReachOf(k).store(Start, std::memory_order_relaxed);
    TBoxSearch Search(S, Start, &Floor, Keep, Stop);
    Search.TakeEarlier(Earlier);
    const TEnd Result = Search.Slices(Begin, End);
    Slot.Aborted = Result == TEnd::Stopped;
    // Full: this slice and the rest go to the caller, who has the best
    // total of every plan before the worker's progress.
    Slot.Resume = Result == TEnd::Full ? Search.Slice() : End;
    Slot.Progress.store(Search.Examined(), std::memory_order_release);
  }

  void Work() {
    const std::stop_token Halted = Halt.get_token();
    try {
      for (;;) {
        int64_t k;
        {
          std::unique_lock Lock(Mutex);
          if (!SlotFree.wait(Lock, Halted, [&] { return Next >= ChunkCount || Next < Merged + static_cast<int64_t>(Window); }) ||
              Next >= ChunkCount)
            return;
          k = Next++;
        }
        // Chunk k - Window, the slot's last, has been merged: the slot is ours.
        TSlot &Slot = SlotOf(k);
        Slot.Count.store(0, std::memory_order_relaxed);
        Slot.Progress.store(static_cast<uint64_t>(k * SlicesPerChunk) * S.SliceSize, std::memory_order_release);
        SearchChunk(k, Slot);
        const bool Aborted = Slot.Aborted;
        {
          std::lock_guard Lock(Mutex);
          Slot.Done = true;
        }
        ChunkDone.notify_one();
        if (Aborted)
          return;
      }
    } catch (...) {
      {
        std::lock_guard Lock(Mutex);
        if (!Failure)
          Failure = std::current_exception();
      }
      Halt.request_stop();
      ChunkDone.notify_one();
    }
  }

  const TShared &S;
  TSearchControl *const Control;
  const unsigned Threads;
  const int64_t SlicesPerChunk, ChunkCount;
  const unsigned Window; // chunks in flight, bounding the memory for kept plans
  std::vector<TSlot> Slots;
  const TGuess Hint;
  // Reach[k]: the exact total of a plan of chunk k or before it, raised as
  // the chunk's worker finds better ones; later chunks start from it.
  std::vector<std::atomic<double>> Reach;

  std::mutex Mutex;
  std::condition_variable_any SlotFree, ChunkDone;
  int64_t Next = 0, Merged = 0; // guarded by Mutex
  std::exception_ptr Failure;   // guarded by Mutex, read after the workers end
  std::stop_source Halt;
  // The best total reported so far; it only comes from merged chunks.
  // Read by every worker all the time, written rarely: on a cache line of
  // its own.
  alignas(64) std::atomic<double> Floor{0};
  std::vector<std::jthread> Workers;
};

TTablesBuild FillTables(const TStockProblem &Problem, const TSearchControl *Control, unsigned Threads,
                        TPlanTables &T) {
  const int64_t Side = T.Side;
  if (Threads <= 1 || Side < ParallelFill)
    return FillPlanTables(Problem, 0, Side, Control, T);
  std::vector<TTablesBuild> Results(Threads, TTablesBuild::Ready);
  {
    std::vector<std::jthread> Fillers;
    const int64_t Step = (Side + Threads - 1) / Threads;
    for (unsigned i = 0; i < Threads; ++i)
      Fillers.emplace_back([&, i] {
        const int64_t Begin = std::min(Side, Step * i), End = std::min(Side, Begin + Step);
        Results[i] = FillPlanTables(Problem, Begin, End, Control, T);
      });
  }
  if (std::find(Results.begin(), Results.end(), TTablesBuild::Declined) != Results.end())
    return TTablesBuild::Declined;
  if (std::find(Results.begin(), Results.end(), TTablesBuild::Stopped) != Results.end())
    return TTablesBuild::Stopped;
  return TTablesBuild::Ready;
}

// The CPUs this process may run on (its affinity mask, as set by taskset
// or a container), at least 1.
unsigned UsableCpus() {
  cpu_set_t Set;
  CPU_ZERO(&Set);
  if (sched_getaffinity(0, sizeof Set, &Set) == 0)
    return static_cast<unsigned>(std::max(1, CPU_COUNT(&Set)));
  return std::max(1u, std::thread::hardware_concurrency());
}

} // namespace

bool SearchBestPlanBounded(const TStockProblem &Problem, const TImprovementEvent &OnImprovement,
                           TSearchControl *Control, unsigned ThreadCount) {
  const int32_t m = MaxLevel(Problem);
  if (m > BoundedSearchMaxLevel)
    return false;
  if (Control) {
    Control->Start(m); // the straightforward search starts it again if need be
    if (Control->StopRequested()) {
      Control->Finish(0);
      return true;
    }
  }
  const uint64_t Plans = TSearchControl::PlanCount(m);
  unsigned Threads = ThreadCount;
  if (Threads == 0)
    Threads = Plans < ParallelPlans ? 1 : UsableCpus();
  Threads = std::min(Threads, MaxThreads);

  TPlanTables T;
  SizePlanTables(m, T);
  const TTablesBuild Build = FillTables(Problem, Control, Threads, T);
  if (Build == TTablesBuild::Declined)
    return false;
  if (Build == TTablesBuild::Stopped) {
    Control->Finish(0);
    return true;
  }
  if (!FinishPlanTables(Problem, T))
    return false;

  TShared S{Problem, T, {BuildTree(T, 0), BuildTree(T, 1), BuildTree(T, 2)}, T.Side,
            static_cast<uint64_t>(T.Side) * static_cast<uint64_t>(T.Side)};
  const int64_t Side = T.Side;
  int64_t SlicesPerChunk = 1;
  while (SlicesPerChunk < MaxSlicesPerChunk && SlicesPerChunk * 2 * ChunksPerThread * static_cast<int64_t>(Threads) <= Side)
    SlicesPerChunk *= 2;
  if (Threads <= 1 || SlicesPerChunk >= Side) {
    SearchOnCallerThread(S, OnImprovement, Control);
    return true;
  }
  const int64_t Middle = Side / 2;
  const TGuess Hint = LocalSearch(S, 0, Side, TGuess{{Middle, Middle, Middle}, 0, 0});
  TParallelSearch Search(S, Control, Threads, SlicesPerChunk, Hint);
  Search.Run(OnImprovement);
  return true;
}
