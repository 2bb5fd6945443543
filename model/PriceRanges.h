#pragma once

// How firm a best plan is: for each of the nine prices, the range in which
// the plan stays a best plan, the others unchanged, and the plans that
// take over beyond its ends.
//
// A plan's quantities (what it sells, sells to switchers, hands back) do
// not depend on the prices, so its total is a straight line in any one
// price p of title t:
//   total(p) = Total + Slope x (p - Value)
// where Total is EvaluatePlan's total in the problem and Slope, in copies,
//   Purchase  -Stock[t]
//   Sale      Sold[t] + Extra[t]   (own customers and switchers; ReportPlan's Sold + Extra)
//   HandBack  Leftover[t]          (handed back; ReportPlan's HandedBack)
// EvaluatePlan's quantities being 100 x copies. The plan stays best where
// its line lies on the upper envelope of every plan's line.
//
// The ends. Another plan Q's line crosses Plan's at
//   Value + (Total(Plan) - Total(Q)) / (Slope(Q) - Slope(Plan)),
// computed in the extended format from the doubles above. High is the
// least crossing of a steeper plan (infinity when no plan is steeper), Low
// the greatest crossing of a flatter one, but not below 0 (nor below
// Value, for a negative price: a fee for handing back, say); a range that
// reaches that floor ends there with BelowPlan = Plan. A plan tied with
// Plan at Value ends the range at Value. Where several lines cross Plan's
// at an end, the plan beyond it is the one that earns most just beyond
// them: the steepest of them (beyond Low: the flattest), the first in loop
// order among equal slopes. Crossings count as one where they differ by
// less than a relative 2^-44 (of the larger of the crossing and Value) or
// by less than their own roundings, 2^-50 x (|Total(Plan)| + |Total(Q)|) /
// |Slope(Q) - Slope(Plan)| for each of the two, so that roundings of the
// totals do not pick a plan that is best only over a sliver of a kopeck.
// E.g. where every copy of a title beyond what its customers buy earns
// the hand-back price less the purchase price, the plans with 6 to 20
// copies all cross Plan's (5, ...) where the two prices meet, apart by
// their totals' roundings alone: the plan beyond is the one of 20 copies,
// whichever crossing rounds first. The end is the nearest crossing. An end above Value by more
// than 2^40 x max(1, |Value|) counts as none (High infinity): only lines
// that differ from Plan's by roundings cross so far out. The ends are
// those crossings rounded to double: within a relative 2^-40 of the
// crossing.
//
// E.g. the built-in example's best plan (31, 0, 30), total 45.2992; the
// nine ranges (PriceRangesTest's table holds them all):
//   Purchase 0, 0.5: Plan's slope -31. (0, 24, 27), total 38.6464, slope 0,
//     crosses at 0.5 + (45.2992 - 38.6464) / 31 = 0.71460645..., the least
//     crossing of a steeper plan: High, AbovePlan (0, 24, 27). (40, 0, 30),
//     43.204, slope -40, crosses at 0.5 - (45.2992 - 43.204) / 9 = 0.2672,
//     the greatest of a flatter one: Low, BelowPlan (40, 0, 30).
//   Purchase 1, 0.7: Plan stocks none of title 1 (slope 0), so no plan is
//     steeper: High infinity, AbovePlan = Plan; Low 0.57182222...,
//     BelowPlan (24, 18, 22).
//   Sale 1, 1.2: Plan sells none of title 1 (slope 0), so no plan is
//     flatter: the range reaches 0, Low 0, BelowPlan = Plan; High
//     1.2 + (45.2992 - 42.992) / 18 = 1.32817777..., AbovePlan (24, 18, 22).
//   HandBack 2, 0.4: Plan hands back 0.053 copies; Low 0 (Plan), High
//     0.89602612..., AbovePlan (30, 1, 38), which hands back 7.401.
//
// The method: for each price and each direction, Newton's steps on the
// envelope (Dinkelbach's method for the least ratio). From a crossing known
// to lie beyond the end (that of a plan one copy from Plan; when none is
// steeper, that of the steepest plan, found by the same search on the
// problem whose only price is this one, where slopes that differ by their
// roundings alone count as equal), the bounded search's machinery
// (model/internal/PlanBounds.h) finds every plan that may be best at that
// price, starting from a local best there, so that it skips nearly every
// box at once; their crossings with Plan's line give the next price, until
// no plan crosses before it. The quantities of a plan are the same at
// every price, so the tables are filled once; each step reprices one
// title's. docs/performance.md gives the times beside SearchBestPlan's.

#include "model/SearchControl.h"
#include "model/StockProblem.h"

#include <vector>

enum class TPriceKind { Purchase, Sale, HandBack };

struct TPriceRange {
  TPriceKind Kind;
  int Title;
  double Value;                    // the price in the problem
  double Low, High;                // Plan is a best plan for every price in [Low, High], the rest unchanged
  TOrderPlan BelowPlan, AbovePlan; // a best plan just below Low and just above High; Plan itself at an end
                                   // that does not bound (Low 0, High infinity)
};

// The nine ranges of Plan, a best plan of Problem (no plan has a greater
// total, as the search's last improvement): Purchase of titles 0, 1, 2,
// then Sale, then HandBack. Empty when Plan is not a best plan (some plan
// has a greater total), when a stock of Plan is outside 0 .. MaxLevel, and
// for the problems the bounded search declines (levels above
// BoundedSearchMaxLevel, values so large that some plan could overflow or
// that are not finite, also at a price where an end lies).
//
// The control works as for SearchBestPlan: its thread count (the prices,
// and the searches within each, share up to that many threads, 0 lets it
// choose; the ranges are the same on any number), the progress
// (Examined() grows with the ends found, Total() as for the search) and a
// stop, after which the ranges found whole by then come back, in order,
// and Stopped() is true.
std::vector<TPriceRange> PriceRanges(const TStockProblem &Problem, const TOrderPlan &Plan,
                                     TSearchControl *Control = nullptr);

// The price of the problem that a range is about.
double PriceOf(const TStockProblem &Problem, TPriceKind Kind, int Title);

// A plan's line in one price: its total at the problem's price and its
// slope (the quantity above, in copies).
struct TPriceLine {
  double Total;
  double Slope;
};
// Raises EOverflow as EvaluatePlan does.
TPriceLine PlanPriceLine(const TStockProblem &Problem, const TOrderPlan &Plan, TPriceKind Kind, int Title);
// The line's total at Price, the problem's price being Value.
double LineTotal(const TPriceLine &Line, double Value, double Price);

// "A step further": what the plan beyond an end earns more than the plan at
// a kopeck beyond it.
inline constexpr double PriceStep = 0.01;
