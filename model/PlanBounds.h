#pragma once

// The bounded search's machinery, shared by the searches that take boxes
// of plans in loop order (see BoundedSearch.cpp for how the bounds hold):
// per title a tree of ranges of its stocks, bounds on every estimated total
// of a box of plans, and the search over the boxes, which asks a rule for
// the threshold a plan must pass and hands it each plan that passes. Not
// part of the model's interface.

#include "model/PlanTables.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace PlanBounds {

// Blocks of Stock[2] estimated plan by plan: 2^LeafLevel plans.
constexpr int LeafLevel = 3;
constexpr int LeafSize = 1 << LeafLevel;

inline double Min(double A, double B) { return A < B ? A : B; }
inline double Max(double A, double B) { return A > B ? A : B; }

// How many times a box's bound is refined by halving before the box is
// searched.
constexpr int SliceDepth = 6;

// Ranges of up to 2^GroupLevel slices share the search's first steps, as
// long as they find at most MaxGroupPieces ranges of Stock[2].
constexpr size_t MaxGroupPieces = size_t{1} << 14;
constexpr int GroupLevel = 2;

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

inline TTree BuildTree(const TPlanTables &T, int t) {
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

// What a plan's exact total must pass to be taken: beat Value, or,
// Inclusive, at least reach it. Compared with bounds and estimates plus
// their error, the same test keeps every plan that may pass.
struct TLimit {
  double Value;
  bool Inclusive;
  bool PassedBy(double Total) const { return Inclusive ? Total >= Value : Total > Value; }
};

// A threshold that is always to be beaten.
struct TStrictLimit {
  double Value;
  bool PassedBy(double Total) const { return Total > Value; }
};

// Searches boxes of plans in loop order. The rule decides what a plan must
// pass: Rule.Limit() gives the threshold (a TLimit or a TStrictLimit),
// read again after each plan taken and at every box; Rule.Take(Plan,
// Outcome) is called for each plan whose exact total passes it and returns
// false when it can take no more, which ends the search; Rule.AtSlice() is
// called as each slice starts. The threshold may only rise. Stop(Done) is
// asked now and then whether to stop; Done is the number of plans, in loop
// order, before the first one not yet examined.
template <class TRule, class TStop> class TBoxSearch {
  using TRuleLimit = decltype(std::declval<const TRule &>().Limit());

public:
  TBoxSearch(const TShared &S, TRule &Rule, TStop &Stop) : S(S), E(S.T.Error), Side(S.Side), Rule(Rule), Stop(Stop) {}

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

  // The rows Begin <= b < End of slice a, Begin < End: each range of rows
  // that the tree of Stock[1] holds whole, from all the plans.
  TEnd Rows(int64_t a, int64_t Begin, int64_t End) {
    Done = static_cast<uint64_t>(a) * S.SliceSize + static_cast<uint64_t>(Begin * Side);
    CurrentSlice = a;
    if (Stop(Done))
      return TEnd::Stopped;
    Rule.AtSlice();
    const int Top = S.Trees[1].Top();
    int64_t b = Begin;
    while (b < End) {
      int Level = 0;
      while (Level < Top && b % (int64_t{2} << Level) == 0 && b + (int64_t{2} << Level) <= End)
        ++Level;
      Pieces.assign(1, {S.Trees[2].Top(), 0});
      const TEnd Result = RowsIn(a, {Level, b >> Level}, 0, 1);
      if (Result != TEnd::Done)
        return Result;
      b += int64_t{1} << Level;
    }
    return TEnd::Done;
  }

  uint64_t Examined() const { return Done; }
  // The slice being searched when the search ended.
  int64_t Slice() const { return CurrentSlice; }

private:
  bool Beats(double Bound) const { return Rule.Limit().PassedBy(Bound + 2 * E); }
  int64_t End(int Level, int64_t Index) const { return std::min(Side, (Index + 1) << Level); }

  // Whether some plan of the box may beat the best: its bound does, and
  // so do those of some of its parts, halving it up to Depth times, the
  // widest range of Stock[2], Stock[1] (and Stock[0] when SplitA) first.
  bool MayBeat(TRange A, TRange B, TRange C, int Depth, bool SplitA) const {
    const TRuleLimit Limit = Rule.Limit();
    const TRange Box[TitleCount] = {A, B, C};
    return Limit.PassedBy(BoundOf(Box) + 2 * E) && Refine(Box, Limit, Depth, SplitA);
  }

  // Whether, the box's bound beating Limit, so does that of some part.
  bool Refine(const TRange (&Box)[TitleCount], const TRuleLimit &Limit, int Depth, bool SplitA) const {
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
      return Limit.PassedBy(FirstBound + 2 * E) && Refine(First, Limit, Depth - 1, SplitA);
    TRange Second[TitleCount] = {Box[0], Box[1], Box[2]};
    Second[Which] = {Level - 1, 2 * Index + 1};
    double SecondBound = BoundOf(Second);
    // The more promising half first: where some plan beats the best, it
    // is found sooner.
    if (SecondBound > FirstBound) {
      std::swap(First, Second);
      std::swap(FirstBound, SecondBound);
    }
    return (Limit.PassedBy(FirstBound + 2 * E) && Refine(First, Limit, Depth - 1, SplitA)) ||
           (Limit.PassedBy(SecondBound + 2 * E) && Refine(Second, Limit, Depth - 1, SplitA));
  }

  double BoundOf(const TRange (&Box)[TitleCount]) const {
    return S.Bound(S.Trees[0].At(Box[0].Level, Box[0].Index), S.Trees[1].At(Box[1].Level, Box[1].Index),
                   S.Trees[2].At(Box[2].Level, Box[2].Index));
  }

  TEnd SliceNode(int Level, int64_t Index) {
    if (Level <= GroupLevel)
      return SearchGroup(Level, Index);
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

  // The slices of range Index at Level of Stock[0]'s tree, one by one.
  // The boxes of rows as wide as the range where a plan of some slice of
  // the range may beat the best are found once for all its slices (the
  // best only rises), and searched slice by slice.
  TEnd SearchGroup(int Level, int64_t Index) {
    Group.clear();
    GroupPieces.clear();
    Pieces.assign(1, {S.Trees[2].Top(), 0});
    if (Level == 0 || !GroupRows(S.Trees[0].At(Level, Index), Level, {S.Trees[1].Top(), 0}, 0, 1)) {
      // Each slice from all the plans: when the best is still far below
      // the range's, the boxes are narrowed better slice by slice.
      Group.assign(1, {{S.Trees[1].Top(), 0}, 0, 1});
      GroupPieces.assign(1, {S.Trees[2].Top(), 0});
    }
    const int64_t First = Index << Level, Last = End(Level, Index);
    for (int64_t a = First; a < Last; ++a) {
      CurrentSlice = a;
      if (Stop(Done))
        return TEnd::Stopped;
      Rule.AtSlice();
      Pieces = GroupPieces;
      for (const TGroupRows &Rows : Group) {
        const TEnd Result = RowsIn(a, Rows.B, Rows.First, Rows.Last);
        if (Result != TEnd::Done)
          return Result;
      }
      Done = static_cast<uint64_t>(a + 1) * S.SliceSize;
    }
    return TEnd::Done;
  }

  // Adds to Group, in order, the boxes of rows at Level within B, with the
  // ranges of Stock[2] where a plan of A and the box may beat the best,
  // given those of the box around B (Pieces[First] to Pieces[Last - 1]).
  // False when they would be more than MaxGroupPieces.
  bool GroupRows(const TNode &A, int Level, TRange B, size_t First, size_t Last) {
    const size_t Begin = Pieces.size();
    const int Finest = std::max(B.Level, LeafLevel);
    const TRuleLimit Limit = Rule.Limit();
    const TShared::TFixedPair Pair(A, S.Trees[1].At(B.Level, B.Index), S.T.Margin);
    for (size_t i = First; i < Last; ++i)
      Narrow(Pair, Pieces[i], Finest, Limit);
    const size_t Count = Pieces.size();
    bool Fits = true;
    if (Count > Begin) {
      if (B.Level <= Level) {
        Fits = GroupPieces.size() + (Count - Begin) <= MaxGroupPieces;
        if (Fits) {
          Group.push_back({B, GroupPieces.size(), GroupPieces.size() + (Count - Begin)});
          GroupPieces.insert(GroupPieces.end(), Pieces.begin() + static_cast<std::ptrdiff_t>(Begin), Pieces.end());
        }
      } else {
        Fits = GroupRows(A, Level, {B.Level - 1, 2 * B.Index}, Begin, Count) &&
               (2 * B.Index + 1 >= S.Trees[1].Count(B.Level - 1) ||
                GroupRows(A, Level, {B.Level - 1, 2 * B.Index + 1}, Begin, Count));
      }
    }
    Pieces.resize(Begin);
    return Fits;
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
    const TRuleLimit Limit = Rule.Limit();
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
  void Narrow(const TShared::TFixedPair &Pair, TRange C, int Finest, const TRuleLimit &Limit) {
    if (!Limit.PassedBy(Pair.Of(S.Trees[2].At(C.Level, C.Index)) + 2 * E))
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
    TRuleLimit Limit = Rule.Limit();
    // A plan's exact total is at most its estimate plus E; when it passes
    // the threshold (a double), so does the rounded sum.
    if (!Limit.PassedBy(Max(Max(M0, M1), Max(M2, M3)) + E))
      return true;
    for (i = 0; i < n; ++i) {
      if (!Limit.PassedBy(Estimate[i] + E))
        continue;
      const TOrderPlan Plan{{static_cast<int32_t>(RowA), static_cast<int32_t>(RowB), static_cast<int32_t>(c0 + i)}};
      const TPlanOutcome Outcome = EvaluateFromTables(S.Problem, T, Plan);
      if (Limit.PassedBy(Outcome.Total)) {
        if (!Rule.Take(Plan, Outcome))
          return false;
        Limit = Rule.Limit();
      }
    }
    return true;
  }

  const TShared &S;
  const double E;
  const int64_t Side;
  TRule &Rule;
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
  // For the range of slices being searched: boxes of rows, each with its
  // ranges of Stock[2] in GroupPieces[First] to GroupPieces[Last - 1].
  struct TGroupRows {
    TRange B;
    size_t First, Last;
  };
  std::vector<TGroupRows> Group;
  std::vector<TRange> GroupPieces;
};

} // namespace PlanBounds
