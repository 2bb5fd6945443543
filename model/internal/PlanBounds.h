#pragma once

// The bounded search's machinery, shared by the searches that take boxes
// of plans in loop order, the bounded search and the ranking of the best
// plans (BoundedSearch.h sets out the method and why the bounds hold): per
// title a tree of ranges of its stocks, bounds on every estimated total of
// a box of plans, and the search over the boxes, which asks a rule for the
// threshold a plan must pass and hands it each plan that passes.

#include "model/internal/LimitCuts.h"
#include "model/internal/PlanTables.h"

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
struct TStockRange {
  int Level;
  int64_t Index;
};

// The ways a bound may take each title's extra sales: bit t of a way set,
// at most what is offered to title t, else at most its leftover.
constexpr int WayCount = 1 << TitleCount;

// What a range of one title's stocks can give, for the bounds. Split[w]
// is the largest share of the range's titles in a bound of way w
// (BoundedSearch.h), +inf where that way does not bound.
struct TNode {
  double HighBase, HighSoldOut, LowSwitching, HighSwitching;
  double Split[WayCount];
};

inline TNode Join(const TNode &L, const TNode &R) {
  TNode N{Max(L.HighBase, R.HighBase),
          Max(L.HighSoldOut, R.HighSoldOut),
          Min(L.LowSwitching, R.LowSwitching),
          Max(L.HighSwitching, R.HighSwitching),
          {}};
  for (int w = 0; w < WayCount; ++w)
    N.Split[w] = Max(L.Split[w], R.Split[w]);
  return N;
}

// The share of title t at stock q in a bound of each way w: its Base, plus
// its leftover times its Margin where w bounds its extra sales by the
// leftover, plus its switching demand times the Margins of the titles
// whose extra sales w bounds by what they are offered (as each of them is
// offered title t's switching demand). Summed over the three titles, that
// is at least the estimated total of the plan, up to roundings that Error
// covers: with every Margin at least 0, each title's extra sales times its
// Margin is at most both its offer and its leftover times the Margin. The
// leftover bounds only where it is at least 0 at every stock (a title
// offered nothing sells no extra copies, not a negative leftover); the
// ways that take it elsewhere, and every way when some Margin is below 0,
// bound nothing (+inf).
struct TSplitWays {
  bool Bounds[WayCount];   // whether the way bounds at all
  bool Leftover[WayCount]; // whether it takes title t's leftover
  double Others[WayCount]; // the Margins that title t's switching demand earns
  TSplitWays(const TPlanTables &Tables, int t, const bool (&LeftoverBounds)[TitleCount], bool MarginsBound) {
    for (int w = 0; w < WayCount; ++w) {
      Bounds[w] = MarginsBound;
      Others[w] = 0;
      for (int u = 0; u < TitleCount; ++u) {
        if ((w >> u & 1) == 0)
          Bounds[w] = Bounds[w] && LeftoverBounds[u];
        else if (u != t)
          Others[w] += Tables.Margin[u];
      }
      Leftover[w] = (w >> t & 1) == 0;
    }
  }
  void Shares(const TPlanTables &Tables, int t, size_t q, double (&Split)[WayCount]) const {
    const double Base = Tables.Base[t][q], Own = Tables.Leftover[t][q] * Tables.Margin[t],
                 Switching = Tables.Switching[t][q];
    for (int w = 0; w < WayCount; ++w)
      Split[w] = Bounds[w] ? (Base + (Leftover[w] ? Own : 0.0)) + Switching * Others[w] : HUGE_VAL;
  }
};

// What a range of one title's stocks can give within a budget that binds,
// for the priced bound: per way, the largest share of the range's stocks
// less Price times their cost (BudgetPrice).
struct TPricedNode {
  double Split[WayCount];
};

// The ranges of one title's stocks: Levels[l][i] covers the stocks
// i x 2^l to (i + 1) x 2^l - 1, cut at the last stock. The top level has
// one range, all the stocks.
struct TTree {
  std::vector<TNode> Nodes;
  // Beside Nodes, range for range, when the cube prices the budget in
  // (TPlanCube::Price above 0); else empty.
  std::vector<TPricedNode> Priced;
  const TPricedNode &PricedOf(const TNode &N) const { return Priced[static_cast<size_t>(&N - Nodes.data())]; }
  std::vector<size_t> Offset; // of each level in Nodes
  std::vector<int64_t> Size;  // of each level
  int Top() const { return static_cast<int>(Offset.size()) - 1; }
  std::vector<const TNode *> Starts; // of each level
  const TNode &At(int Level, int64_t Index) const {
    return Starts[static_cast<size_t>(Level)][static_cast<size_t>(Index)];
  }
  int64_t Count(int Level) const { return Size[static_cast<size_t>(Level)]; }
};

inline TTree BuildTree(const TPlanTables &Tables, int t) {
  TTree Tree;
  size_t Total = 0;
  for (int64_t n = Tables.Side;; n = (n + 1) / 2) {
    Tree.Offset.push_back(Total);
    Tree.Size.push_back(n);
    Total += static_cast<size_t>(n);
    if (n == 1)
      break;
  }
  Tree.Nodes.resize(Total);
  bool LeftoverBounds[TitleCount];
  bool MarginsBound = true;
  for (int u = 0; u < TitleCount; ++u) {
    const std::vector<double> &Leftover = Tables.Leftover[u];
    LeftoverBounds[u] = std::all_of(Leftover.begin(), Leftover.end(), [](double L) { return L >= 0; });
    MarginsBound = MarginsBound && Tables.Margin[u] >= 0;
  }
  const TSplitWays Ways(Tables, t, LeftoverBounds, MarginsBound);
  for (size_t q = 0; q < static_cast<size_t>(Tables.Side); ++q) {
    const double Base = Tables.Base[t][q], Switching = Tables.Switching[t][q];
    TNode &Node = Tree.Nodes[q];
    Node = {Base, Base + Tables.Leftover[t][q] * Tables.Margin[t], Switching, Switching, {}};
    Ways.Shares(Tables, t, q, Node.Split);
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

// Gives Tree the priced ranges of title t (TPricedNode): each stock's
// shares less Price times its cost Cost[q], joined as the nodes are.
// Returns the largest magnitude of a finite share of any stock, for the
// priced bound's error.
inline double AddPricedTree(TTree &Tree, const std::vector<double> &Cost, double Price) {
  Tree.Priced.resize(Tree.Nodes.size());
  double Largest = 0;
  for (size_t q = 0; q < static_cast<size_t>(Tree.Size[0]); ++q) {
    const double Charge = Price * Cost[q];
    for (int w = 0; w < WayCount; ++w) {
      const double Share = Tree.Nodes[q].Split[w];
      if (std::isfinite(Share))
        Largest = Max(Largest, std::fabs(Share));
      Tree.Priced[q].Split[w] = Share - Charge;
    }
  }
  for (size_t l = 1; l < Tree.Offset.size(); ++l) {
    const TPricedNode *Below = Tree.Priced.data() + Tree.Offset[l - 1];
    TPricedNode *Level = Tree.Priced.data() + Tree.Offset[l];
    const size_t BelowSize = static_cast<size_t>(Tree.Size[l - 1]);
    for (size_t i = 0; i < static_cast<size_t>(Tree.Size[l]); ++i) {
      if (2 * i + 1 >= BelowSize) {
        Level[i] = Below[2 * i];
        continue;
      }
      for (int w = 0; w < WayCount; ++w)
        Level[i].Split[w] = Max(Below[2 * i].Split[w], Below[2 * i + 1].Split[w]);
    }
  }
  return Largest;
}

// The upper concave hull of one title's points (cost, share) in each way,
// for BudgetPrice, from the trees' shares of its stocks (of at most about
// HullPoints of them, evenly spread, and the last) and their costs Cost[q]
// (rising with the stock); Bounds[w] false where way w bounds nothing.
struct TPricePoint {
  double Cost, Share;
};
constexpr size_t HullPoints = 8192;
struct TTitleHulls {
  std::vector<TPricePoint> Hull[WayCount];
  bool Bounds[WayCount];
};
inline void BuildTitleHulls(const TTree &Tree, const std::vector<double> &Cost, TTitleHulls &Out) {
  for (int w = 0; w < WayCount; ++w) {
    Out.Bounds[w] = true;
    Out.Hull[w].clear();
  }
  // Every Stride-th stock and the last: the price need not be exact.
  const size_t Side = static_cast<size_t>(Tree.Size[0]), Stride = std::max<size_t>(1, Side / HullPoints);
  for (size_t q = 0; q < Side; q = (q + Stride < Side || q + 1 == Side) ? q + Stride : Side - 1) {
    const double X = Cost[q];
    for (int w = 0; w < WayCount; ++w) {
      const TPricePoint P{X, Tree.Nodes[q].Split[w]};
      if (P.Share == HUGE_VAL)
        Out.Bounds[w] = false;
      if (!Out.Bounds[w] || !(P.Share > -HUGE_VAL))
        continue;
      std::vector<TPricePoint> &Hull = Out.Hull[w];
      if (!Hull.empty() && Hull.back().Cost == P.Cost) {
        if (Hull.back().Share >= P.Share)
          continue;
        Hull.pop_back();
      }
      while (Hull.size() >= 2) {
        const TPricePoint &A = Hull[Hull.size() - 2], &B = Hull.back();
        if ((B.Cost - A.Cost) * (P.Share - A.Share) < (B.Share - A.Share) * (P.Cost - A.Cost))
          break;
        Hull.pop_back();
      }
      Hull.push_back(P);
    }
  }
}

// The price of the budget for the priced bound (BoundedSearch.h), from
// each title's hulls (BuildTitleHulls). For each way whose shares bound,
// the least over prices p >= 0 of its dual bound, the sum over the titles
// of the largest share less p times its cost, plus p times the budget:
// where the titles' hull segments, taken by falling slope from the
// cheapest stocks, first pass the budget. The price of the way whose
// least is smallest; 0 where it is a way the budget does not bind. Any
// price of at least 0 gives a bound that holds; this one makes it tight
// near the best plan within the budget, where that way is tight.
inline double BudgetPrice(TTitleHulls (&Titles)[TitleCount], double Budget) {
  struct TSegment {
    double Slope, Width;
  };
  double BestDual = HUGE_VAL, BestPrice = 0;
  std::vector<TSegment> Segments;
  for (int w = 0; w < WayCount; ++w) {
    if (!Titles[0].Bounds[w] || !Titles[1].Bounds[w] || !Titles[2].Bounds[w])
      continue;
    double Least = 0;
    Segments.clear();
    for (TTitleHulls &Title : Titles) {
      std::vector<TPricePoint> &Hull = Title.Hull[w];
      if (Hull.empty())
        return 0; // a title has no stock within its own limits
      // Past its largest share, a title gains nothing at any price.
      size_t Top = 0;
      for (size_t i = 1; i < Hull.size(); ++i)
        if (Hull[i].Share > Hull[Top].Share)
          Top = i;
      Hull.resize(Top + 1);
      Least += Hull[0].Cost;
      for (size_t i = 0; i + 1 < Hull.size(); ++i) {
        const double Width = Hull[i + 1].Cost - Hull[i].Cost;
        Segments.push_back({(Hull[i + 1].Share - Hull[i].Share) / Width, Width});
      }
    }
    if (Least > Budget)
      return 0; // no plan within the budget: the cuts take every box
    std::sort(Segments.begin(), Segments.end(), [](const TSegment &L, const TSegment &R) { return L.Slope > R.Slope; });
    double Price = 0, Spent = Least;
    for (const TSegment &S : Segments) {
      if (Spent + S.Width > Budget) {
        Price = S.Slope;
        break;
      }
      Spent += S.Width;
    }
    double Dual = Price * Budget;
    for (const TTitleHulls &Title : Titles) {
      double Largest = -HUGE_VAL;
      for (const TPricePoint &P : Title.Hull[w])
        Largest = Max(Largest, P.Share - Price * P.Cost);
      Dual += Largest;
    }
    if (Dual < BestDual) {
      BestDual = Dual;
      BestPrice = Price;
    }
  }
  return std::isfinite(BestPrice) && BestPrice > 0 ? BestPrice : 0;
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

struct TPlanCube {
  const TStockProblem &Problem;
  const TPlanTables &Tables;
  TTree Trees[TitleCount];
  int64_t Side;
  uint64_t SliceSize; // plans with one Stock[0]
  // The plan limits the search keeps to, or none (LimitCuts.h): only the
  // plans they admit are taken, and the tables were prepared for them.
  const TLimitCuts *Cuts;
  // The price of a budget that binds, 0 where the bounds take no budget
  // (BudgetPrice), and what the priced bound adds to the sum of the priced
  // shares: Price times the budget, a little widened, and its errors
  // (TSearchCube::Cube).
  double Price = 0, PricedAdded = 0;

  // The priced bound over the box A x B x C, given the sums of the priced
  // shares of A and B in each way: every plan of the box within the budget
  // costs at most the budget, so that its estimate is at most its shares
  // less Price times its cost, plus Price times the budget.
  double PricedBound(const double (&AB)[WayCount], const TNode &C) const {
    const TPricedNode &PC = Trees[2].PricedOf(C);
    double Least = HUGE_VAL;
    for (int w = 0; w < WayCount; ++w)
      Least = Min(Least, AB[w] + PC.Split[w]);
    return Least + PricedAdded;
  }
  void PricedSums(const TNode &A, const TNode &B, double (&AB)[WayCount]) const {
    const TPricedNode &PA = Trees[0].PricedOf(A), &PB = Trees[1].PricedOf(B);
    for (int w = 0; w < WayCount; ++w)
      AB[w] = PA.Split[w] + PB.Split[w];
  }

  // The least bound of the ways over the box A x B x C, given the sums of
  // the shares of A and B in each way.
  double SplitBound(const double (&AB)[WayCount], const TNode &C) const {
    double Least = HUGE_VAL;
    for (int w = 0; w < WayCount; ++w)
      Least = Min(Least, AB[w] + C.Split[w]);
    return Least + 2 * Tables.Error;
  }

  // At least the estimated total of every plan in the box A x B x C.
  double Bound(const TNode &A, const TNode &B, const TNode &C) const {
    const double *Margin = Tables.Margin;
    const double U0 = TitleBound(A, Margin[0], B.LowSwitching + C.LowSwitching, B.HighSwitching + C.HighSwitching,
                                 MayPassNothing(B) && MayPassNothing(C));
    const double U1 = TitleBound(B, Margin[1], A.LowSwitching + C.LowSwitching, A.HighSwitching + C.HighSwitching,
                                 MayPassNothing(A) && MayPassNothing(C));
    const double U2 = TitleBound(C, Margin[2], A.LowSwitching + B.LowSwitching, A.HighSwitching + B.HighSwitching,
                                 MayPassNothing(A) && MayPassNothing(B));
    double AB[WayCount];
    for (int w = 0; w < WayCount; ++w)
      AB[w] = A.Split[w] + B.Split[w];
    const double Plain = Min((U0 + U1) + U2, SplitBound(AB, C));
    if (Price == 0)
      return Plain;
    double PricedAB[WayCount];
    PricedSums(A, B, PricedAB);
    return Min(Plain, PricedBound(PricedAB, C));
  }

  // Bound for boxes A x B x C with A and B fixed: the same operations,
  // those that do not depend on C done once.
  struct TFixedPair {
    const TPlanCube &Cube;
    const TNode &A, &B;
    const double *Margin;
    const double LowAB, HighAB;
    const bool PassesA, PassesB, PassesAB;
    double AB[WayCount], PricedAB[WayCount];
    TFixedPair(const TPlanCube &Cube, const TNode &A, const TNode &B)
        : Cube(Cube), A(A), B(B), Margin(Cube.Tables.Margin), LowAB(A.LowSwitching + B.LowSwitching),
          HighAB(A.HighSwitching + B.HighSwitching), PassesA(MayPassNothing(A)), PassesB(MayPassNothing(B)),
          PassesAB(PassesA && PassesB) {
      for (int w = 0; w < WayCount; ++w)
        AB[w] = A.Split[w] + B.Split[w];
      if (Cube.Price != 0)
        Cube.PricedSums(A, B, PricedAB);
    }
    double Of(const TNode &C) const {
      const bool PassesC = MayPassNothing(C);
      const double U0 = TitleBound(A, Margin[0], B.LowSwitching + C.LowSwitching, B.HighSwitching + C.HighSwitching,
                                   PassesB && PassesC);
      const double U1 = TitleBound(B, Margin[1], A.LowSwitching + C.LowSwitching, A.HighSwitching + C.HighSwitching,
                                   PassesA && PassesC);
      const double U2 = TitleBound(C, Margin[2], LowAB, HighAB, PassesAB);
      const double Plain = Min((U0 + U1) + U2, Cube.SplitBound(AB, C));
      return Cube.Price == 0 ? Plain : Min(Plain, Cube.PricedBound(PricedAB, C));
    }
  };

  double Total(int64_t a, int64_t b, int64_t c) const {
    const TOrderPlan Plan{{static_cast<int32_t>(a), static_cast<int32_t>(b), static_cast<int32_t>(c)}};
    const TPlanOutcome Outcome = EvaluateFromTables(Problem, Tables, Plan);
    return Admits(Plan, Outcome) ? Outcome.Total : -HUGE_VAL;
  }

  // Whether the limits, if any, admit the plan.
  bool Admits(const TOrderPlan &Plan, const TPlanOutcome &Outcome) const {
    return !Cuts || Cuts->Admits(Problem, Plan, Outcome);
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
  TBoxSearch(const TPlanCube &Cube, TRule &Rule, TStop &Stop)
      : Cube(Cube), Error(Cube.Tables.Error), Side(Cube.Side), Rule(Rule), Stop(Stop),
        Coupled(Cube.Cuts && Cube.Cuts->Couples() ? Cube.Cuts : nullptr) {}

  // The slices Begin <= a < End.
  TEnd Slices(int64_t Begin, int64_t End) {
    Done = static_cast<uint64_t>(Begin) * Cube.SliceSize;
    const int Top = Cube.Trees[0].Top();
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
    Done = static_cast<uint64_t>(a) * Cube.SliceSize + static_cast<uint64_t>(Begin * Side);
    CurrentSlice = a;
    if (Stop(Done))
      return TEnd::Stopped;
    Rule.AtSlice();
    const int Top = Cube.Trees[1].Top();
    int64_t b = Begin;
    while (b < End) {
      int Level = 0;
      while (Level < Top && b % (int64_t{2} << Level) == 0 && b + (int64_t{2} << Level) <= End)
        ++Level;
      Pieces.assign(1, {Cube.Trees[2].Top(), 0});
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
  bool Beats(double Bound) const { return Rule.Limit().PassedBy(Bound + 2 * Error); }
  int64_t End(int Level, int64_t Index) const { return std::min(Side, (Index + 1) << Level); }

  // Whether the budget or the space leaves no plan of the box.
  bool CutOff(TStockRange A, TStockRange B, TStockRange C) const {
    if (!Coupled)
      return false;
    const int64_t First[TitleCount] = {A.Index << A.Level, B.Index << B.Level, C.Index << C.Level};
    const int64_t Last[TitleCount] = {End(A.Level, A.Index) - 1, End(B.Level, B.Index) - 1, End(C.Level, C.Index) - 1};
    return CutsBox(Cube.Problem, *Coupled, First, Last);
  }
  bool CutOff(const TStockRange (&Box)[TitleCount]) const { return CutOff(Box[0], Box[1], Box[2]); }

  // Whether some plan of the box breaks the budget or the space: its
  // plan of the least Stock[0] and Stock[1] and the largest Stock[2] does,
  // its costs rising with the stocks (LimitCuts.h).
  bool Crosses(TStockRange A, TStockRange B, TStockRange C) const {
    const int64_t a = A.Index << A.Level, b = B.Index << B.Level, c = End(C.Level, C.Index) - 1;
    const TStockProblem &Problem = Cube.Problem;
    return !Coupled->SpaceWithin(a + b + c) ||
           !Coupled->CostWithin(Coupled->Cost(Problem, 0, a), Coupled->Cost(Problem, 1, b),
                                Coupled->Cost(Problem, 2, c));
  }

  // Whether some plan of the box may beat the best: its bound does, and
  // so do those of some of its parts, halving it up to Depth times, the
  // widest range of Stock[2], Stock[1] (and Stock[0] when SplitA) first.
  bool MayBeat(TStockRange A, TStockRange B, TStockRange C, int Depth, bool SplitA) const {
    const TRuleLimit Limit = Rule.Limit();
    const TStockRange Box[TitleCount] = {A, B, C};
    return !CutOff(Box) && Limit.PassedBy(BoundOf(Box) + 2 * Error) && Refine(Box, Limit, Depth, SplitA);
  }

  // Whether, the box's bound beating Limit, so does that of some part.
  bool Refine(const TStockRange (&Box)[TitleCount], const TRuleLimit &Limit, int Depth, bool SplitA) const {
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
    TStockRange First[TitleCount] = {Box[0], Box[1], Box[2]};
    const int64_t Index = First[Which].Index;
    First[Which] = {Level - 1, 2 * Index};
    double FirstBound = CutOff(First) ? -HUGE_VAL : BoundOf(First);
    if (2 * Index + 1 >= Cube.Trees[Which].Count(Level - 1))
      return Limit.PassedBy(FirstBound + 2 * Error) && Refine(First, Limit, Depth - 1, SplitA);
    TStockRange Second[TitleCount] = {Box[0], Box[1], Box[2]};
    Second[Which] = {Level - 1, 2 * Index + 1};
    double SecondBound = CutOff(Second) ? -HUGE_VAL : BoundOf(Second);
    // The more promising half first: where some plan beats the best, it
    // is found sooner.
    if (SecondBound > FirstBound) {
      std::swap(First, Second);
      std::swap(FirstBound, SecondBound);
    }
    return (Limit.PassedBy(FirstBound + 2 * Error) && Refine(First, Limit, Depth - 1, SplitA)) ||
           (Limit.PassedBy(SecondBound + 2 * Error) && Refine(Second, Limit, Depth - 1, SplitA));
  }

  double BoundOf(const TStockRange (&Box)[TitleCount]) const {
    return Cube.Bound(Cube.Trees[0].At(Box[0].Level, Box[0].Index), Cube.Trees[1].At(Box[1].Level, Box[1].Index),
                      Cube.Trees[2].At(Box[2].Level, Box[2].Index));
  }

  TEnd SliceNode(int Level, int64_t Index) {
    if (Level <= GroupLevel)
      return SearchGroup(Level, Index);
    const TTree &Tree = Cube.Trees[0];
    if (!MayBeat({Level, Index}, {Cube.Trees[1].Top(), 0}, {Cube.Trees[2].Top(), 0}, SliceDepth, true)) {
      Done = static_cast<uint64_t>(End(Level, Index)) * Cube.SliceSize;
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
    Pieces.assign(1, {Cube.Trees[2].Top(), 0});
    GroupA = {Level, Index};
    if (Level == 0 || !GroupRows(Cube.Trees[0].At(Level, Index), Level, {Cube.Trees[1].Top(), 0}, 0, 1)) {
      // Each slice from all the plans: when the best is still far below
      // the range's, the boxes are narrowed better slice by slice.
      Group.assign(1, {{Cube.Trees[1].Top(), 0}, 0, 1});
      GroupPieces.assign(1, {Cube.Trees[2].Top(), 0});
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
      Done = static_cast<uint64_t>(a + 1) * Cube.SliceSize;
    }
    return TEnd::Done;
  }

  // Adds to Group, in order, the boxes of rows at Level within B, with the
  // ranges of Stock[2] where a plan of A and the box may beat the best,
  // given those of the box around B (Pieces[First] to Pieces[Last - 1]).
  // False when they would be more than MaxGroupPieces.
  bool GroupRows(const TNode &A, int Level, TStockRange B, size_t First, size_t Last) {
    const size_t Begin = Pieces.size();
    const int Finest = std::max(B.Level, LeafLevel);
    const TRuleLimit Limit = Rule.Limit();
    const TPlanCube::TFixedPair Pair(Cube, A, Cube.Trees[1].At(B.Level, B.Index));
    NarrowA = GroupA;
    NarrowB = B;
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
               (2 * B.Index + 1 >= Cube.Trees[1].Count(B.Level - 1) ||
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
  TEnd RowsIn(int64_t a, TStockRange B, size_t First, size_t Last) {
    if (Stop(Done))
      return TEnd::Stopped;
    // Within limits that tie the titles together, the rows of a box of two
    // go straight to RowWithin: along the plane nearly every row is left
    // after its box's narrowing, which would only repeat their bounds.
    if (B.Level <= 1 && Coupled) {
      const int64_t Low = B.Index << B.Level, High = std::min(End(B.Level, B.Index), Cube.Trees[1].Count(0));
      for (int64_t b = Low; b < High; ++b) {
        const TEnd Result = RowWithin(a, b, First, Last);
        if (Result != TEnd::Done)
          return Result;
        Done = static_cast<uint64_t>(a) * Cube.SliceSize + static_cast<uint64_t>((b + 1) * Side);
      }
      return TEnd::Done;
    }
    const size_t Begin = Pieces.size();
    const int Finest = std::max(B.Level, LeafLevel);
    const TRuleLimit Limit = Rule.Limit();
    const TPlanCube::TFixedPair Pair(Cube, Cube.Trees[0].At(0, a), Cube.Trees[1].At(B.Level, B.Index));
    NarrowA = {0, a};
    NarrowB = B;
    for (size_t i = First; i < Last; ++i)
      Narrow(Pair, Pieces[i], Finest, Limit);
    const size_t Count = Pieces.size();
    TEnd Result = TEnd::Done;
    if (Count > Begin) {
      if (B.Level == 0) {
        Result = Row(a, B.Index, Begin, Count);
      } else {
        Result = RowsIn(a, {B.Level - 1, 2 * B.Index}, Begin, Count);
        if (Result == TEnd::Done && 2 * B.Index + 1 < Cube.Trees[1].Count(B.Level - 1))
          Result = RowsIn(a, {B.Level - 1, 2 * B.Index + 1}, Begin, Count);
      }
    }
    Pieces.resize(Begin);
    if (Result == TEnd::Done)
      Done = static_cast<uint64_t>(a) * Cube.SliceSize + static_cast<uint64_t>(End(B.Level, B.Index) * Side);
    return Result;
  }

  // Adds to Pieces, in order, the parts of C no wider than Finest where
  // some plan of the box of Pair (the ranges NarrowA and NarrowB) and C may
  // beat Limit.
  // A box that crosses the budget's or the space's plane is not bounded
  // whole, as if its plans beyond it were in it, but in its halves.
  void Narrow(const TPlanCube::TFixedPair &Pair, TStockRange C, int Finest, const TRuleLimit &Limit) {
    if (Coupled) {
      if (CutOff(NarrowA, NarrowB, C))
        return;
      if (!(C.Level > Finest && Crosses(NarrowA, NarrowB, C)) &&
          !Limit.PassedBy(Pair.Of(Cube.Trees[2].At(C.Level, C.Index)) + 2 * Error))
        return;
    } else if (!Limit.PassedBy(Pair.Of(Cube.Trees[2].At(C.Level, C.Index)) + 2 * Error)) {
      return;
    }
    if (C.Level <= Finest) {
      Pieces.push_back(C);
      return;
    }
    Narrow(Pair, {C.Level - 1, 2 * C.Index}, Finest, Limit);
    if (2 * C.Index + 1 < Cube.Trees[2].Count(C.Level - 1))
      Narrow(Pair, {C.Level - 1, 2 * C.Index + 1}, Finest, Limit);
  }

  // Row (a, b), where only the plans of Pieces[First] to Pieces[Last - 1]
  // may beat the best.
  TEnd Row(int64_t a, int64_t b, size_t First, size_t Last) {
    StartRow(a, b);
    RowFirst = 0;
    RowEnd = Side;
    for (size_t i = First; i < Last; ++i) {
      const TEnd Result = CellNode(Pieces[i].Level, Pieces[i].Index);
      if (Result != TEnd::Done)
        return Result;
    }
    return TEnd::Done;
  }

  // The same within limits that tie the titles together. The row's stocks
  // of title 2 within them are found first, exactly (RowRange), and not
  // narrowed as the boxes of rows are: a range across the edge, whose
  // bound would take the plans beyond it, is estimated up to the edge
  // without a bound (its estimates are the tighter check, at about a
  // bound's cost), and a range within it is bounded once.
  TEnd RowWithin(int64_t a, int64_t b, size_t First, size_t Last) {
    const TLimitCuts &Cuts = *Coupled;
    if (a < Cuts.Low[0] || a > Cuts.High[0] || b < Cuts.Low[1] || b > Cuts.High[1])
      return TEnd::Done;
    StartRow(a, b);
    const TStockRange &Front = Pieces[First], &Back = Pieces[Last - 1];
    int64_t Final = 0;
    RowRange(Cube.Problem, Cuts, a, b, Front.Index << Front.Level, End(Back.Level, Back.Index) - 1, RowFirst, Final);
    RowEnd = std::max(RowFirst, Final + 1);
    const TTree &Tree = Cube.Trees[2];
    for (size_t i = First; i < Last; ++i) {
      const TStockRange C = Pieces[i];
      const int64_t Begin = C.Index << C.Level, Past = End(C.Level, C.Index);
      if (Begin >= RowEnd)
        break;
      if (C.Level > LeafLevel) {
        const TEnd Result = CellNode(C.Level, C.Index);
        if (Result != TEnd::Done)
          return Result;
        continue;
      }
      if (Past > RowFirst &&
          (Begin < RowFirst || Past > RowEnd || Beats(Cube.Bound(*NodeA, *NodeB, Tree.At(C.Level, C.Index))))) {
        if (Stop(Done))
          return TEnd::Stopped;
        if (!Block(std::max(Begin, RowFirst), std::min(Past, RowEnd)))
          return TEnd::Full;
      }
      Done = RowStart + static_cast<uint64_t>(Past);
    }
    return TEnd::Done;
  }

  // What the row (a, b) takes from the tables, for Block.
  void StartRow(int64_t a, int64_t b) {
    const TPlanTables &Tables = Cube.Tables;
    const size_t ia = static_cast<size_t>(a), ib = static_cast<size_t>(b);
    RowA = a;
    RowB = b;
    RowStart = static_cast<uint64_t>(a) * Cube.SliceSize + static_cast<uint64_t>(b * Side);
    // Title 0: stock a, offered Switching1 + Switching[2][c].
    Switching1 = Tables.Switching[1][ib], Leftover0 = Tables.Leftover[0][ia], Base0 = Tables.Base[0][ia];
    // Title 1: stock b, offered Switching0 + Switching[2][c].
    Switching0 = Tables.Switching[0][ia], Leftover1 = Tables.Leftover[1][ib], Base1 = Tables.Base[1][ib];
    // Title 2: stock c, offered the same all along the row.
    Offer2 = Switching0 + Switching1;
    Offered2 = (Switching0 != 0 || Switching1 != 0) ? 1.0 : 0.0;
    NodeA = &Cube.Trees[0].At(0, a);
    NodeB = &Cube.Trees[1].At(0, b);
  }

  TEnd CellNode(int Level, int64_t Index) {
    const TTree &Tree = Cube.Trees[2];
    const int64_t Begin = Index << Level, Last = End(Level, Index);
    // A range of the row partly beyond the limits is bounded in its halves.
    const bool Across = Level > LeafLevel && (Begin < RowFirst || Last > RowEnd);
    if (Begin >= RowEnd || Last <= RowFirst || (!Across && !Beats(Cube.Bound(*NodeA, *NodeB, Tree.At(Level, Index))))) {
      Done = RowStart + static_cast<uint64_t>(Last);
      return TEnd::Done;
    }
    if (Level <= LeafLevel) {
      if (Stop(Done))
        return TEnd::Stopped;
      if (!Block(std::max(Begin, RowFirst), std::min(Last, RowEnd)))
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
    const TPlanTables &Tables = Cube.Tables;
    const double Margin0 = Tables.Margin[0], Margin1 = Tables.Margin[1], Margin2 = Tables.Margin[2];
    const size_t First = static_cast<size_t>(c0);
    const double *Switching2 = Tables.Switching[2].data() + First, *Leftover2 = Tables.Leftover[2].data() + First,
                 *Base2 = Tables.Base[2].data() + First;
    const int n = static_cast<int>(c1 - c0);
    alignas(32) double Estimate[LeafSize];
    // 1 where a title passes demand on, else 0: a title offered nothing
    // sells no extra copies.
    const double Passes1 = Switching1 != 0 ? 1.0 : 0.0, Passes0 = Switching0 != 0 ? 1.0 : 0.0;
    for (int i = 0; i < n; ++i) {
      const double Passes2 = Switching2[i] != 0 ? 1.0 : 0.0;
      const double Extra0 = Min(Switching1 + Switching2[i], Leftover0) * Max(Passes1, Passes2);
      const double Extra1 = Min(Switching0 + Switching2[i], Leftover1) * Max(Passes0, Passes2);
      const double Extra2 = Min(Offer2, Leftover2[i]) * Offered2;
      Estimate[i] = ((Base0 + Extra0 * Margin0) + (Base1 + Extra1 * Margin1)) + (Base2[i] + Extra2 * Margin2);
    }
    // The largest estimate, in four running maxima that the compiler keeps
    // in registers side by side.
    double Top0 = -HUGE_VAL, Top1 = -HUGE_VAL, Top2 = -HUGE_VAL, Top3 = -HUGE_VAL;
    int i = 0;
    for (; i + 4 <= n; i += 4) {
      Top0 = Max(Top0, Estimate[i]);
      Top1 = Max(Top1, Estimate[i + 1]);
      Top2 = Max(Top2, Estimate[i + 2]);
      Top3 = Max(Top3, Estimate[i + 3]);
    }
    for (; i < n; ++i)
      Top0 = Max(Top0, Estimate[i]);
    TRuleLimit Limit = Rule.Limit();
    // A plan's exact total is at most its estimate plus Error; when it passes
    // the threshold (a double), so does the rounded sum.
    if (!Limit.PassedBy(Max(Max(Top0, Top1), Max(Top2, Top3)) + Error))
      return true;
    for (i = 0; i < n; ++i) {
      if (!Limit.PassedBy(Estimate[i] + Error))
        continue;
      const TOrderPlan Plan{{static_cast<int32_t>(RowA), static_cast<int32_t>(RowB), static_cast<int32_t>(c0 + i)}};
      const TPlanOutcome Outcome = EvaluateFromTables(Cube.Problem, Tables, Plan);
      if (Limit.PassedBy(Outcome.Total) && Cube.Admits(Plan, Outcome)) {
        if (!Rule.Take(Plan, Outcome))
          return false;
        Limit = Rule.Limit();
      }
    }
    return true;
  }

  const TPlanCube &Cube;
  const double Error; // the tables'
  const int64_t Side;
  TRule &Rule;
  TStop &Stop;
  uint64_t Done = 0;
  int64_t CurrentSlice = 0;
  // The row being searched.
  int64_t RowA = 0, RowB = 0;
  uint64_t RowStart = 0;
  // What the tables give titles 0 and 1 at their stocks of the row, and
  // the demand offered to title 2 all along it; Offered2 is 1 when title 0
  // or title 1 passes demand on, else 0.
  double Switching1 = 0, Leftover0 = 0, Base0 = 0, Switching0 = 0, Leftover1 = 0, Base1 = 0;
  double Offer2 = 0, Offered2 = 0;
  const TNode *NodeA = nullptr, *NodeB = nullptr;
  // The limits that tie the titles together, when the search has them.
  const TLimitCuts *const Coupled;
  // The stocks of title 2 that the row's plans may hold within them:
  // RowFirst <= c < RowEnd.
  int64_t RowFirst = 0, RowEnd = 0;
  // The range of Stock[0] whose slices share their boxes of rows, and the
  // ranges of Stock[0] and Stock[1] of the box being narrowed.
  TStockRange GroupA = {0, 0}, NarrowA = {0, 0}, NarrowB = {0, 0};
  // Ranges of Stock[2] where plans of the current slice may beat the best:
  // for each box of rows being searched, those of the box around it first.
  std::vector<TStockRange> Pieces;
  // For the range of slices being searched: boxes of rows, each with its
  // ranges of Stock[2] in GroupPieces[First] to GroupPieces[Last - 1].
  struct TGroupRows {
    TStockRange B;
    size_t First, Last;
  };
  std::vector<TGroupRows> Group;
  std::vector<TStockRange> GroupPieces;
};

} // namespace PlanBounds
