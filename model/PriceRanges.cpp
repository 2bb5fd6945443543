// The ranges of a best plan's prices (PriceRanges.h sets out the rule).
//
// For one price and the end above (below is the mirror): High is the
// least crossing r(Q) of Plan's line with a steeper plan's. Newton's step
// from a price p >= High: the plans best at p, handed by the box search
// that starts from the best of a few plans at p (Plan, the plans of the
// step before, a local best reached from them); the least of their
// crossings is the next p, and High is reached when no plan crosses before
// p (by more than the rounding width). Every plan that may be on top at p,
// by its line, is handed: the box search's threshold is the best total at
// p so far less Slack, which covers the evaluation's roundings at p and at
// Value (the tables' Error of each) and the lines' spread over the
// rounding width. So the plans beyond the end, whose lines pass within
// that width of the crossing, are all seen at the last step. Any plan
// handed that crosses Plan's line is a plan of the problem, so its
// crossing is never nearer than the end: handing more never moves it.
//
// The prices run side by side on up to nine threads, each with its own
// copy of the tables. A box search is cut into chunks of slices that the
// threads without a price (more than nine, or done with theirs) take as
// well, each chunk from the best the chunks have found so far: the plans
// that reach the final best less Slack are handed whatever the order, and
// a few more may be, so the ends do not depend on the thread count.

#include "model/PriceRanges.h"

#include "model/PlanEvaluation.h"
#include "model/SearchLimits.h"
#include "model/internal/PlanBounds.h"
#include "model/internal/PlanSteps.h"
#include "model/internal/PlanTables.h"
#include "model/internal/SearchProgress.h"
#include "model/internal/SearchCube.h"
#include "model/internal/SearchThreads.h"
#include "model/internal/SharedSearches.h"
#include "model/internal/WorkerPool.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <functional>
#include <exception>
#include <condition_variable>
#include <optional>
#include <utility>
#include <vector>

namespace {

using LD = long double;
using namespace PlanBounds;

// Crossings closer than this, relative to the larger of the crossing and
// Value, count as one.
constexpr LD Width = 0x1p-44L;
// A total's rounding, relative to it, as a crossing's is bounded (a few of
// the evaluation's roundings).
constexpr LD Rounded = 0x1p-50L;
// An end above Value by more than this many times the larger of 1 and
// |Value| counts as none.
constexpr LD ReachFactor = 0x1p40L;
// Newton's steps are few (each passes at least one segment of the
// envelope, and they converge fast); this bounds them whatever the data.
constexpr int MaxSteps = 10000;
// Memory the copies of the tables may take when the prices run side by
// side, in bytes (each copy about 700 bytes per stock, its trees most of it).
constexpr double CopyMemory = 256.0 * 1024 * 1024;
constexpr int RangeCount = 3 * TitleCount;
constexpr TPriceKind Kinds[3] = {TPriceKind::Purchase, TPriceKind::Sale, TPriceKind::HandBack};

// The problem cannot be searched at some price.
struct TDeclined {};
// A stop was asked for.
struct TStoppedRanges {};

double &PriceField(TStockProblem &Problem, TPriceKind Kind, int t) {
  switch (Kind) {
  case TPriceKind::Purchase: return Problem.PurchasePrice[t];
  case TPriceKind::Sale: return Problem.SalePrice[t];
  case TPriceKind::HandBack: break;
  }
  return Problem.ReturnPrice[t];
}

LD SlopeOf(const TPlanOutcome &Outcome, const TOrderPlan &Plan, TPriceKind Kind, int t) {
  switch (Kind) {
  case TPriceKind::Purchase: return -static_cast<LD>(Plan.Stock[t]);
  case TPriceKind::Sale: return (static_cast<LD>(Outcome.Sold[t]) + Outcome.Extra[t]) * 0.01L;
  case TPriceKind::HandBack: break;
  }
  return static_cast<LD>(Outcome.Leftover[t]) * 0.01L;
}

bool Earlier(const TOrderPlan &A, const TOrderPlan &B) {
  return std::array{A.Stock[0], A.Stock[1], A.Stock[2]} < std::array{B.Stock[0], B.Stock[1], B.Stock[2]};
}

// A plan's line: its total at Value and its slope.
struct TLine {
  TOrderPlan Plan;
  double Total;
  LD Slope;
};

// One end being found: Plan's line, the direction (+1 the end above, -1
// below), and the plans that cross Plan's line nearest to Plan, within the
// rounding width of the nearest crossing.
struct TEnd {
  const TLine &Own;
  int Direction;
  LD Value;
  struct TCrossing {
    TLine Line;
    LD At;
  };
  std::vector<TCrossing> Nearest;

  // The width within which crossings count as one.
  LD WidthAt(LD p) const { return Width * std::max(std::fabs(p), std::fabs(Value)); }
  // How far Q's crossing may lie from where the exact totals would put it:
  // the roundings of the two totals over the difference of the slopes.
  LD Rounding(const TLine &Q) const {
    return Rounded * (std::fabs(static_cast<LD>(Own.Total)) + std::fabs(static_cast<LD>(Q.Total))) /
           std::fabs(Q.Slope - Own.Slope);
  }
  // Whether the crossing C lies so near the crossing N that either may be
  // the first: within the width of N, or of their roundings.
  bool Together(const TCrossing &N, const TCrossing &C) const {
    return !Nearer(N.At + Direction * (WidthAt(N.At) + Rounding(N.Line) + Rounding(C.Line)), C.At);
  }
  bool Eligible(const TLine &Q) const { return Direction > 0 ? Q.Slope > Own.Slope : Q.Slope < Own.Slope; }
  LD Crossing(const TLine &Q) const { return Value + (static_cast<LD>(Own.Total) - Q.Total) / (Q.Slope - Own.Slope); }
  // Nearer to Plan: lower for the end above.
  bool Nearer(LD A, LD B) const { return Direction > 0 ? A < B : A > B; }
  std::optional<LD> Best() const {
    if (Nearest.empty())
      return std::nullopt;
    LD Out = Nearest.front().At;
    for (const TCrossing &C : Nearest)
      if (Nearer(C.At, Out))
        Out = C.At;
    return Out;
  }
  const TCrossing *NearestCrossing() const {
    const TCrossing *Out = nullptr;
    for (const TCrossing &C : Nearest)
      if (!Out || Nearer(C.At, Out->At))
        Out = &C;
    return Out;
  }
  void Offer(const TLine &Q) {
    if (!Eligible(Q))
      return;
    const LD At = Crossing(Q);
    const std::optional<LD> Current = Best();
    const TCrossing Offered{Q, At};
    if (const TCrossing *N = NearestCrossing(); N && !Together(*N, Offered))
      return; // beyond the width of the nearest and their roundings
    for (TCrossing &C : Nearest)
      if (C.Line.Total == Q.Total && C.Line.Slope == Q.Slope) {
        // The same line: the plan earlier in loop order stands for it.
        if (Earlier(Q.Plan, C.Line.Plan))
          C.Line.Plan = Q.Plan;
        return;
      }
    Nearest.push_back(Offered);
    if (Current && Nearer(At, *Current))
      std::erase_if(Nearest, [&](const TCrossing &C) { return !Together(Offered, C); });
  }
  // The plan best just beyond the crossings that lie together with the
  // nearest: the one that earns most there, the steepest (the flattest
  // below), the earliest in loop order of equal slopes.
  TOrderPlan Beyond() const {
    const TCrossing *N = NearestCrossing();
    const TCrossing *Out = nullptr;
    for (const TCrossing &C : Nearest) {
      if (!Together(*N, C))
        continue;
      const LD Steep = Direction * C.Line.Slope;
      if (!Out || Steep > Direction * Out->Line.Slope ||
          (Steep == Direction * Out->Line.Slope && Earlier(C.Line.Plan, Out->Line.Plan)))
        Out = &C;
    }
    return Out->Line.Plan;
  }
};

// The tables of a problem priced anew, and the box search over them: one
// per thread, for one price at a time.
class TPricer {
public:
  // Shared, when given, takes the box searches' chunks to idle threads.
  TPricer(const TStockProblem &Problem, const TPlanTables &Filled, const TSearchControl *Control,
          TSharedSearches *Shared = nullptr)
      : Original(Problem), Tables(Filled), Control(Control), Shared(Shared) {
    Reprice(Original, {true, true, true});
    OriginalError = Tables.Error;
    for (int t = 0; t < TitleCount; ++t) {
      MaxSold[t] = MaxAbs(Tables.Sold[t]);
      MaxLeft[t] = MaxAbs(Tables.Leftover[t]);
      MaxSwitching[t] = MaxAbs(Tables.Switching[t]);
    }
  }

  const TStockProblem &OriginalProblem() const { return Original; }

  // Plan's line and another plan's, from the tables.
  TLine LineOf(const TOrderPlan &Plan, TPriceKind Kind, int t) const {
    const TPlanOutcome Outcome = EvaluateFromTables(Original, Tables, Plan);
    return {Plan, Outcome.Total, SlopeOf(Outcome, Plan, Kind, t)};
  }

  // Hands End every plan whose line may be on top at Price of (Kind, t).
  // Seeds (plans best at a price near it) and the local bests reached from
  // them give the search its start: far beyond the end, where the best
  // plans may lie far from Plan, a start near them keeps the box search
  // from climbing through every plan between (a problem priced far from
  // its own may be much harder to search than it).
  // Wide, for the first step from a guess, which may lie far beyond the
  // end, the local bests start from more plans. Without Boxes, only the
  // seeds and the local bests: a quick step towards the end, which proves
  // nothing.
  void Offer(TEnd &End, TPriceKind Kind, int t, LD Price, const std::vector<TOrderPlan> &Seeds, bool Boxes = true,
             bool Wide = false) {
    TStockProblem P = Original;
    PriceField(P, Kind, t) = static_cast<double>(Price);
    std::array<bool, TitleCount> Titles{};
    Titles[static_cast<size_t>(t)] = true;
    if (Changed >= 0 && Changed != t) {
      // The title priced last at its own prices again.
      std::array<bool, TitleCount> Back{};
      Back[static_cast<size_t>(Changed)] = true;
      Reprice(Original, Back);
    }
    Changed = t;
    Reprice(P, Titles);
    const LD Spread = 4 * SlopeBound(Kind, t) * End.WidthAt(Price);
    const LD Slack = 2 * (static_cast<LD>(Tables.Error) + OriginalError) + Spread;
    const auto Take = [&](const TOrderPlan &Plan, const TPlanOutcome &Outcome) {
      const double Total = EvaluateFromTables(Original, Tables, Plan).Total;
      End.Offer({Plan, Total, SlopeOf(Outcome, Plan, Kind, t)});
    };
    const double Own = EvaluateFromTables(P, Tables, End.Own.Plan).Total;
    // Every plan offered is a plan of the problem, so that its total at
    // Price is at most the best one's: the threshold stays below what
    // the plans on top must pass.
    TOrderPlan Start = End.Own.Plan;
    double Top = Own;
    for (const TOrderPlan &Seed : Seeds) {
      const TPlanOutcome Outcome = EvaluateFromTables(P, Tables, Seed);
      Take(Seed, Outcome);
      if (Outcome.Total > Top) {
        Top = Outcome.Total;
        Start = Seed;
      }
    }
    Start = LocalBests(P, Start, Top, Wide);
    Take(Start, EvaluateFromTables(P, Tables, Start));
    if (!Boxes)
      return;
    Search(P, Top, Slack, false, Take);
  }

  // A local best at the prices the tables hold (those of P) from Start,
  // whose total there is Top: one title's stock at a time over all its
  // stocks, a few rounds, by the tables' estimates (within their Error of
  // the exact totals, and a few operations a plan). Near the end it is
  // Plan, or a plan crossing it there; far from it, the best plans lie
  // well above Plan's line, and so does the threshold from the start.
  // Returns the plan reached when it beats Top exactly, and Top becomes
  // its exact total; else nothing.
  std::optional<TOrderPlan> LocalBest(const TStockProblem &P, const TOrderPlan &Start, double &Top) const {
    TOrderPlan Best = Start;
    double BestEstimate = -HUGE_VAL;
    for (int Round = 0; Round < 8; ++Round) {
      bool Moved = false;
      for (int u = 0; u < TitleCount; ++u) {
        const int o1 = PlanSteps::FirstOther[u], o2 = PlanSteps::SecondOther[u];
        const size_t q1 = static_cast<size_t>(Best.Stock[o1]), q2 = static_cast<size_t>(Best.Stock[o2]);
        const double B1 = Tables.Base[o1][q1], L1 = Tables.Leftover[o1][q1], S1 = Tables.Switching[o1][q1];
        const double B2 = Tables.Base[o2][q2], L2 = Tables.Leftover[o2][q2], S2 = Tables.Switching[o2][q2];
        const double M = Tables.Margin[u], M1 = Tables.Margin[o1], M2 = Tables.Margin[o2], Offered = S1 + S2;
        const double *Base = Tables.Base[u].data(), *Left = Tables.Leftover[u].data(),
                     *Passed = Tables.Switching[u].data();
        for (int64_t q = 0; q < Tables.Side; ++q) {
          const size_t i = static_cast<size_t>(q);
          const double E = (Base[i] + std::min(Offered, Left[i]) * M) + (B1 + std::min(Passed[i] + S2, L1) * M1) +
                           (B2 + std::min(Passed[i] + S1, L2) * M2);
          if (E > BestEstimate) {
            BestEstimate = E;
            Moved = Moved || Best.Stock[u] != static_cast<int32_t>(q);
            Best.Stock[u] = static_cast<int32_t>(q);
          }
        }
      }
      if (!Moved)
        break;
    }
    const double Total = EvaluateFromTables(P, Tables, Best).Total;
    if (!(Total > Top))
      return std::nullopt;
    Top = Total;
    return Best;
  }

  // The best of the local bests from Start and from Start with one
  // title's stock dropped, or, Wide, set to none, half or all of its
  // stocks: far from Start, the best plans may lie where a local best from
  // it does not reach. Start, whose total is Top, unless one of them beats it;
  // Top becomes the total of the plan returned.
  TOrderPlan LocalBests(const TStockProblem &P, const TOrderPlan &Start, double &Top, bool Wide) const {
    TOrderPlan Best = Start;
    if (const std::optional<TOrderPlan> Q = LocalBest(P, Start, Top))
      Best = *Q;
    const int Parts = Wide ? 2 : 0;
    for (int u = 0; u < TitleCount; ++u)
      for (int k = 0; k <= Parts; ++k) {
        TOrderPlan From = Start;
        From.Stock[u] = static_cast<int32_t>((Tables.Side - 1) * k / std::max(Parts, 1));
        if (const std::optional<TOrderPlan> Q = LocalBest(P, From, Top))
          Best = *Q;
      }
    return Best;
  }

  // Offer, or false when the tables cannot vouch for the totals at Price.
  bool TryOffer(TEnd &End, TPriceKind Kind, int t, LD Price, const std::vector<TOrderPlan> &Seeds, bool Boxes = true,
                bool Wide = false) {
    try {
      Offer(End, Kind, t, Price, Seeds, Boxes, Wide);
      return true;
    } catch (const TDeclined &) {
      return false;
    }
  }

  // A plan steeper than Plan by more than the roundings of a slope (for
  // Direction -1 flatter), the steepest found, or none.
  std::optional<TLine> Steepest(const TLine &Own, TPriceKind Kind, int t, int Direction) {
    // Every price 0 but this one, 1 or -1: a plan's total is its slope.
    TStockProblem P = Original;
    for (int u = 0; u < TitleCount; ++u)
      for (const TPriceKind K : Kinds)
        PriceField(P, K, u) = 0;
    PriceField(P, Kind, t) = Direction;
    Reprice(P, {true, true, true});
    // Above the bound's own slack, so that boxes of plans as steep as
    // Plan (of one stock of title t, say) are skipped whole.
    const LD Slack = 3 * static_cast<LD>(Tables.Error) + 0x1p-60L * SlopeBound(Kind, t);
    std::optional<TLine> Out;
    // A start from the local bests: only plans steeper still are handed.
    const double OwnTotal = EvaluateFromTables(P, Tables, Own.Plan).Total;
    double Top = OwnTotal;
    const TOrderPlan Start = LocalBests(P, Own.Plan, Top, true);
    if (static_cast<LD>(Top) > static_cast<LD>(OwnTotal) + Slack) {
      const TPlanOutcome O = EvaluateFromTables(P, Tables, Start);
      const LD Slope = SlopeOf(O, Start, Kind, t);
      if (Direction * Slope > Direction * Own.Slope)
        Out = TLine{Start, EvaluateFromTables(Original, Tables, Start).Total, Slope};
    }
    Search(P, Out ? Top : OwnTotal, Slack, true, [&](const TOrderPlan &Plan, const TPlanOutcome &O) {
      const LD Slope = SlopeOf(O, Plan, Kind, t);
      if (Direction * Slope > Direction * (Out ? Out->Slope : Own.Slope))
        Out = TLine{Plan, EvaluateFromTables(Original, Tables, Plan).Total, Slope};
    });
    // The totals at the problem's prices again.
    Reprice(Original, {true, true, true});
    Changed = -1;
    return Out;
  }

  const TPlanTables &Filled() const { return Tables; }

  // Whether some plan's total beats Own, Plan's.
  bool Beaten(double Own) {
    bool Out = false;
    Search(Original, Own, 0, false,
           [&](const TOrderPlan &, const TPlanOutcome &Outcome) { Out = Out || Outcome.Total > Own; });
    return Out;
  }

private:
  static double MaxAbs(const std::vector<double> &Values) {
    double Out = 0;
    for (const double V : Values)
      Out = std::max(Out, std::fabs(V));
    return Out;
  }

  // At least |Slope| of every plan for the price (Kind, t), from the
  // tables' largest quantities (the bounds of PlanTables.cpp).
  LD SlopeBound(TPriceKind Kind, int t) const {
    const LD Offered =
        1.01L * (static_cast<LD>(MaxSwitching[PlanSteps::FirstOther[t]]) + MaxSwitching[PlanSteps::SecondOther[t]]);
    const LD Extra = Offered + MaxLeft[t];
    switch (Kind) {
    case TPriceKind::Purchase: return static_cast<LD>(Tables.Side - 1);
    case TPriceKind::Sale: return 0.0101L * (MaxSold[t] + Extra);
    case TPriceKind::HandBack: break;
    }
    return 0.0101L * 1.01L * (MaxLeft[t] + Extra);
  }

  // The tables' estimates at the prices of P for the titles given, their
  // trees and Error.
  void Reprice(const TStockProblem &P, std::array<bool, TitleCount> Titles) {
    for (int t = 0; t < TitleCount; ++t) {
      if (!Titles[static_cast<size_t>(t)])
        continue;
      const double Purchase = P.PurchasePrice[t], Sale = P.SalePrice[t], Return = P.ReturnPrice[t];
      std::vector<double> &Base = Tables.Base[t];
      for (size_t q = 0; q < Base.size(); ++q) {
        // As FillPlanTables estimates it.
        const LD Cost = static_cast<LD>(-static_cast<int64_t>(q)) * Purchase;
        Base[q] = static_cast<double>(Cost + static_cast<LD>(Tables.Sold[t][q]) * Sale * 0.01L +
                                      static_cast<LD>(Tables.Leftover[t][q]) * Return * 0.01L);
      }
    }
    if (!FinishPlanTables(P, Tables))
      throw TDeclined{};
    // A title's tree holds the other titles' Margins too (PlanBounds.h):
    // a sale or hand-back price builds every tree again.
    bool Margins = false;
    for (int t = 0; t < TitleCount; ++t)
      Margins = Margins || TreeMargin[t] != Tables.Margin[t];
    for (int t = 0; t < TitleCount; ++t)
      if (Margins || Titles[static_cast<size_t>(t)] || Trees[t].Nodes.empty())
        Trees[t] = BuildTree(Tables, t);
    for (int t = 0; t < TitleCount; ++t)
      TreeMargin[t] = Tables.Margin[t];
  }

  // The rule of the box search: every plan whose exact total at the prices
  // searched reaches the best so far (at least Own) less Slack, or, Strict,
  // beats it by more than Slack. In a search cut into chunks, the best so
  // far is the chunks' together (SharedTop), and the plans are taken one
  // at a time (TakeMutex).
  template <class TTake> struct TRule {
    double Own, Top;
    LD Slack;
    bool Strict;
    TTake &Take;
    std::atomic<double> *SharedTop = nullptr;
    std::mutex *TakeMutex = nullptr;
    TLimit Limit() const {
      const double Best = SharedTop ? std::max(Top, SharedTop->load(std::memory_order_relaxed)) : Top;
      // Rounded outwards, so that the test keeps what it must.
      const LD Value = static_cast<LD>(std::max(Own, Best)) + (Strict ? Slack : -Slack);
      double Out = static_cast<double>(Value);
      if (!Strict && static_cast<LD>(Out) > Value)
        Out = std::nextafter(Out, -HUGE_VAL);
      return {Out, !Strict};
    }
    bool Taken(const TOrderPlan &Plan, const TPlanOutcome &Outcome) {
      Top = std::max(Top, Outcome.Total);
      if (SharedTop) {
        double Seen = SharedTop->load(std::memory_order_relaxed);
        while (Seen < Outcome.Total &&
               !SharedTop->compare_exchange_weak(Seen, Outcome.Total, std::memory_order_relaxed))
          ;
      }
      if (TakeMutex) {
        std::lock_guard Lock(*TakeMutex);
        Take(Plan, Outcome);
      } else {
        Take(Plan, Outcome);
      }
      return true;
    }
  };

  // The box search over the plans at the prices of P, which the tables
  // hold, by the rule above; on the idle threads too, in chunks of slices,
  // where there are any. Every plan that the rule keeps at the end is
  // taken, whichever chunk finds it; more may be, which Take must allow.
  template <class TTake> void Search(const TStockProblem &P, double Own, LD Slack, bool Strict, TTake Take) {
    // The cube borrows the trees and gives them back.
    TPlanCube Cube{P,
                   Tables,
                   {std::move(Trees[0]), std::move(Trees[1]), std::move(Trees[2])},
                   Tables.Side,
                   static_cast<uint64_t>(Tables.Side) * static_cast<uint64_t>(Tables.Side),
                   nullptr};
    const auto Stop = [this](uint64_t) { return Control && Control->StopRequested(); };
    std::atomic<bool> Stopped{false};
    std::atomic<double> SharedTop{-HUGE_VAL};
    std::mutex TakeMutex;
    const auto Slices = [&](int64_t Begin, int64_t End, bool Alone) {
      struct TAdapter {
        TRule<TTake> &R;
        TLimit Limit() const { return R.Limit(); }
        bool Take(const TOrderPlan &Plan, const TPlanOutcome &Outcome) { return R.Taken(Plan, Outcome); }
        void AtSlice() {}
      };
      TRule<TTake> Rule{
          Own, -HUGE_VAL, Slack, Strict, Take, Alone ? nullptr : &SharedTop, Alone ? nullptr : &TakeMutex};
      TAdapter Adapter{Rule};
      TBoxSearch Box(Cube, Adapter, Stop);
      if (Box.Slices(Begin, End) == PlanBounds::TEnd::Stopped)
        Stopped.store(true, std::memory_order_relaxed);
    };
    std::exception_ptr Failure;
    try {
      if (!Shared || Shared->HelperCount() == 0) {
        Slices(0, Cube.Side, true);
      } else {
        TSharedSearches::TJob Job;
        Job.Count = static_cast<int>(std::min<int64_t>(Cube.Side, 4 * (int64_t{Shared->HelperCount()} + 1)));
        Job.Chunk = [&](int k) { Slices(Cube.Side * k / Job.Count, Cube.Side * (k + 1) / Job.Count, false); };
        Shared->Run(Job);
      }
    } catch (...) {
      Failure = std::current_exception();
    }
    for (int t = 0; t < TitleCount; ++t)
      Trees[t] = std::move(Cube.Trees[t]);
    if (Failure)
      std::rethrow_exception(Failure);
    if (Stopped.load())
      throw TStoppedRanges{};
  }

  const TStockProblem &Original;
  TPlanTables Tables;
  TTree Trees[TitleCount];
  double TreeMargin[TitleCount] = {}; // the Margins the trees were built with
  const TSearchControl *Control;
  TSharedSearches *Shared;
  int Changed = -1; // the title whose prices differ from the problem's
  double OriginalError = 0;
  double MaxSold[TitleCount] = {}, MaxLeft[TitleCount] = {}, MaxSwitching[TitleCount] = {};
};

// One end of the range of price (Kind, t): the crossing and the plan
// beyond it, or none when the range does not end (above) or reaches Floor
// (below).
struct TFound {
  double At;
  std::optional<TOrderPlan> Beyond;
};

// Where Newton's steps start for one end of the range of price (Kind, t)
// at Value: p, the nearest crossing with Plan's line of the plans one copy
// from it, else (above) of those tied with it at Value or of the steepest,
// within Floor (below) and Reach (above); Previous, the plans that cross
// there. The end itself when it is known without a step: none above.
std::optional<TFound> StartOfSteps(TPricer &Pricer, const TLine &Own, TPriceKind Kind, int t, int Direction,
                                   double Floor, LD Value, LD Reach, std::optional<LD> &p,
                                   std::vector<TEnd::TCrossing> &Previous) {
  const TPlanTables &Tables = Pricer.Filled();
  TEnd Start{Own, Direction, Value, {}};
  // The plans one copy from Plan: their crossings often lie at the end, or
  // close to it.
  for (int u = 0; u < TitleCount; ++u)
    for (const int Step : {-1, 1}) {
      TOrderPlan Q = Own.Plan;
      Q.Stock[u] += Step;
      if (Q.Stock[u] >= 0 && Q.Stock[u] < Tables.Side)
        Start.Offer(Pricer.LineOf(Q, Kind, t));
    }
  p = Start.Best();
  Previous = Start.Nearest;
  if (Direction > 0 && !p && Kind == TPriceKind::Purchase)
    return TFound{HUGE_VAL, std::nullopt}; // no stock below Plan's: no plan is steeper
  if (Direction > 0 && !p) {
    // The plans tied with Plan, or nearly, at Value; else the steepest.
    Pricer.Offer(Start, Kind, t, Value, {});
    p = Start.Best();
    Previous = Start.Nearest;
  }
  if (Direction > 0 && !p) {
    const std::optional<TLine> Steepest = Pricer.Steepest(Own, Kind, t, Direction);
    if (!Steepest)
      return TFound{HUGE_VAL, std::nullopt};
    Start.Offer(*Steepest);
    p = Start.Best();
    Previous = Start.Nearest;
  }
  if (Direction < 0 && (!p || *p <= Floor)) {
    p = Floor;
    Previous.clear();
  }
  if (Direction > 0 && *p > Reach) {
    p = Reach;
    Previous.clear();
  }
  return std::nullopt;
}

TFound FindEnd(TPricer &Pricer, const TLine &Own, TPriceKind Kind, int t, int Direction, double Floor) {
  const LD Value = PriceOf(Pricer.OriginalProblem(), Kind, t);
  // Beyond Reach an end counts as none: only lines that differ from Plan's
  // by roundings cross there.
  const LD Reach = ReachFactor * std::max<LD>(1, std::fabs(Value));
  std::optional<LD> p;
  std::vector<TEnd::TCrossing> Previous;
  if (const std::optional<TFound> Known =
          StartOfSteps(Pricer, Own, Kind, t, Direction, Floor, Value, Reach, p, Previous))
    return *Known;
  const auto SeedsOf = [](const std::vector<TEnd::TCrossing> &Crossings) {
    std::vector<TOrderPlan> Seeds;
    for (const TEnd::TCrossing &C : Crossings)
      Seeds.push_back(C.Line.Plan);
    return Seeds;
  };
  for (int Step = 0; Step < MaxSteps; ++Step) {
    // Quick steps first: a box search far beyond the end costs as much as
    // a whole search, one near it a few boxes. The local best at p, when
    // it crosses Plan's line nearer, is a step of Newton's all the same.
    for (int Quick = 0; Quick < MaxSteps; ++Quick) {
      TEnd Near{Own, Direction, Value, {}};
      if (!Pricer.TryOffer(Near, Kind, t, *p, SeedsOf(Previous), false))
        break;
      const std::optional<LD> Next = Near.Best();
      if (!Next || !Near.Nearer(*Next, *p - Direction * Near.WidthAt(*p)))
        break;
      p = Next;
      Previous = std::move(Near.Nearest);
    }
    TEnd End{Own, Direction, Value, {}};
    const std::vector<TOrderPlan> Seeds = SeedsOf(Previous);
    if (!Pricer.TryOffer(End, Kind, t, *p, Seeds, true, Step == 0)) {
      // A price so large that the plans' totals there are beyond what the
      // tables vouch for: nearer Value, where they do. When no plan
      // crosses before that, the end is out of reach and counts as none.
      if (Direction < 0)
        throw TDeclined{};
      bool Searched = false;
      for (int Half = 0; Half < 64 && !Searched; ++Half) {
        *p = Value + (*p - Value) / 2;
        End.Nearest.clear();
        Searched = Pricer.TryOffer(End, Kind, t, *p, Seeds);
      }
      const std::optional<LD> Next = End.Best();
      if (!Searched || !Next || !End.Nearer(*Next, *p - Direction * End.WidthAt(*p)))
        return {HUGE_VAL, std::nullopt};
    }
    const std::optional<LD> Next = End.Best();
    if (Next && End.Nearer(*Next, *p - Direction * End.WidthAt(*p))) {
      p = Next;
      Previous = std::move(End.Nearest);
      continue;
    }
    // No plan crosses before p: p is the end, or lies within the width of
    // the nearest crossing.
    for (const TEnd::TCrossing &C : Previous)
      End.Offer(C.Line);
    const std::optional<LD> At = End.Best();
    if (Direction > 0 && (!At || *At > Reach))
      return {HUGE_VAL, std::nullopt};
    if (Direction < 0 && (!At || *At <= Floor))
      return {Floor, std::nullopt};
    return {static_cast<double>(*At), End.Beyond()};
  }
  throw TDeclined{};
}

// The prices' ranges side by side, each of their threads with its own copy
// of the tables; the other threads, and those whose prices are done, help
// with the box searches of the prices left.
class TPricesSideBySide {
public:
  // Total: the plans of the problem, which the control's counts share
  // among the ends of the ranges.
  TPricesSideBySide(const TStockProblem &Problem, const TPlanTables &Tables, const TOrderPlan &Plan,
                    TSearchControl *Control, unsigned Threads, uint64_t Total)
      : Problem(Problem), Tables(Tables), Plan(Plan), Control(Control), Total(Total),
        Workers(WorkersOf(Threads, Tables.Side)), AllThreads(std::max(Threads, Workers)), Shared(AllThreads - 1),
        Pricing(Workers) {}

  void Run() {
    if (AllThreads <= 1) {
      Price();
      return;
    }
    TWorkerGroup Group(AllThreads, [this](unsigned i) { Work(i); });
    Group.Wait();
  }

  // Whether the problem could not be searched at some price, or a stop
  // was asked for.
  bool Declined() const { return DeclinedAny.load(); }
  bool Stopped() const { return StoppedAny.load(); }
  // The plans counted examined: a share of Total for each end found.
  uint64_t Examined() const { return EndShare() * static_cast<uint64_t>(EndsDone.load()); }
  // The ranges found, in the order of the prices.
  std::vector<TPriceRange> Found() const {
    std::vector<TPriceRange> Out;
    for (const std::optional<TPriceRange> &Range : Ranges)
      if (Range)
        Out.push_back(*Range);
    return Out;
  }

private:
  // The threads with prices of their own: no more than the prices, nor
  // than the copies of the tables for Side stocks that CopyMemory holds.
  static unsigned WorkersOf(unsigned Threads, int64_t Side) {
    const double CopySize = 700.0 * static_cast<double>(Side);
    return static_cast<unsigned>(std::clamp<double>(
        std::min<double>({static_cast<double>(Threads), RangeCount, std::floor(CopyMemory / CopySize)}), 1,
        RangeCount));
  }
  uint64_t EndShare() const { return Total / (2 * RangeCount); }

  // A thread of the group: its prices, if it has any, then help with the
  // others'.
  void Work(unsigned i) {
    if (i < Workers) {
      // The last thread with prices lets the helpers go, however it ends.
      struct TLast {
        std::atomic<unsigned> &Pricing;
        TSharedSearches &Shared;
        ~TLast() {
          if (Pricing.fetch_sub(1) == 1)
            Shared.Close();
        }
      } Last{Pricing, Shared};
      Price();
    }
    Shared.Help();
  }

  // Takes the prices left in turn, with a copy of the tables of its own.
  void Price() {
    try {
      TPricer Pricer(Problem, Tables, Control, AllThreads > 1 ? &Shared : nullptr);
      for (;;) {
        const int i = Next.fetch_add(1, std::memory_order_relaxed);
        if (i >= RangeCount || DeclinedAny.load(std::memory_order_relaxed))
          break;
        Ranges[static_cast<size_t>(i)] = RangeOf(Pricer, Kinds[i / TitleCount], i % TitleCount);
      }
    } catch (const TStoppedRanges &) {
      StoppedAny.store(true, std::memory_order_relaxed);
    } catch (const TDeclined &) {
      DeclinedAny.store(true, std::memory_order_relaxed);
    }
  }

  // The range of price (Kind, t): its end above, then its end below, each
  // counted examined when found.
  TPriceRange RangeOf(TPricer &Pricer, TPriceKind Kind, int t) {
    const TLine Line = Pricer.LineOf(Plan, Kind, t);
    const double Value = PriceOf(Problem, Kind, t);
    const double Floor = std::min(0.0, Value);
    const TFound Above = FindEnd(Pricer, Line, Kind, t, 1, Floor);
    CountEnd();
    const TFound Below = FindEnd(Pricer, Line, Kind, t, -1, Floor);
    CountEnd();
    return {Kind, t, Value, Below.At, Above.At, Below.Beyond.value_or(Plan), Above.Beyond.value_or(Plan)};
  }
  void CountEnd() {
    const int Done = ++EndsDone;
    if (Control)
      TSearchProgress::SetExamined(*Control, EndShare() * static_cast<uint64_t>(Done));
  }

  const TStockProblem &Problem;
  const TPlanTables &Tables;
  const TOrderPlan Plan;
  TSearchControl *const Control;
  const uint64_t Total;
  const unsigned Workers, AllThreads;
  TSharedSearches Shared;
  std::array<std::optional<TPriceRange>, RangeCount> Ranges;
  std::atomic<int> Next{0}, EndsDone{0};
  std::atomic<unsigned> Pricing;
  std::atomic<bool> DeclinedAny{false}, StoppedAny{false};
};

// Whether Plan is a best plan: whether no plan's total beats it, or the
// search for one stopped or declined.
enum class TBestCheck { Best, Beaten, Stopped, Declined };
TBestCheck CheckBest(const TStockProblem &Problem, const TPlanTables &Tables, const TOrderPlan &Plan,
                     const TSearchControl *Control) {
  const double Own = EvaluateFromTables(Problem, Tables, Plan).Total;
  try {
    TPricer Check(Problem, Tables, Control);
    return Check.Beaten(Own) ? TBestCheck::Beaten : TBestCheck::Best;
  } catch (const TStoppedRanges &) {
    return TBestCheck::Stopped;
  } catch (const TDeclined &) {
    return TBestCheck::Declined;
  }
}

} // namespace

double PriceOf(const TStockProblem &Problem, TPriceKind Kind, int Title) {
  switch (Kind) {
  case TPriceKind::Purchase: return Problem.PurchasePrice[Title];
  case TPriceKind::Sale: return Problem.SalePrice[Title];
  case TPriceKind::HandBack: break;
  }
  return Problem.ReturnPrice[Title];
}

TPriceLine PlanPriceLine(const TStockProblem &Problem, const TOrderPlan &Plan, TPriceKind Kind, int Title) {
  const TPlanOutcome Outcome = EvaluatePlan(Problem, Plan);
  return {Outcome.Total, static_cast<double>(SlopeOf(Outcome, Plan, Kind, Title))};
}

double LineTotal(const TPriceLine &Line, double Value, double Price) {
  return static_cast<double>(Line.Total + static_cast<LD>(Line.Slope) * (static_cast<LD>(Price) - Value));
}

std::vector<TPriceRange> PriceRanges(const TStockProblem &Problem, const TOrderPlan &Plan, TSearchControl *Control) {
  const int32_t m = MaxLevel(Problem);
  if (Control)
    TSearchProgress::Start(*Control, m);
  const uint64_t Total = TSearchControl::PlanCount(m);
  const auto Finish = [&](uint64_t Examined) {
    if (Control)
      TSearchProgress::Finish(*Control, Examined);
  };
  if (Control && Control->StopRequested()) {
    Finish(0);
    return {};
  }
  for (int t = 0; t < TitleCount; ++t)
    if (Plan.Stock[t] < 0 || Plan.Stock[t] > m) {
      Finish(Total);
      return {};
    }
  if (m > BoundedSearchMaxLevel) {
    Finish(Total);
    return {};
  }
  const unsigned Threads = SearchThreads(Control ? Control->ThreadCount() : 0, Total);
  TSearchCube Prepared(Problem);
  const TTablesBuild Build = Prepared.SetUp(Control, Threads, nullptr);
  if (Build != TTablesBuild::Ready) {
    Finish(Build == TTablesBuild::Stopped ? 0 : Total);
    return {};
  }
  const TPlanTables &Tables = Prepared.Tables();
  const TBestCheck Best = CheckBest(Problem, Tables, Plan, Control);
  if (Best != TBestCheck::Best) {
    Finish(Best == TBestCheck::Stopped ? 0 : Total);
    return {};
  }

  TPricesSideBySide Prices(Problem, Tables, Plan, Control, Threads, Total);
  Prices.Run();
  if (Prices.Declined()) {
    Finish(Total);
    return {};
  }
  std::vector<TPriceRange> Out = Prices.Found();
  Finish(Prices.Stopped() && Out.size() < RangeCount ? std::min<uint64_t>(Total - 1, Prices.Examined()) : Total);
  return Out;
}
