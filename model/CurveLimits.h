#pragma once

// Where a profit curve (PlanReport.h's ProfitCurve) runs through plans that
// break the limits, so that a chart can mark those stretches: the model
// says which plans break them (MeetsLimits), the chart only shows it.

#include "model/PlanLimits.h"
#include "model/PlanReport.h"

#include <cstdint>
#include <vector>

// A stretch of a curve: its points from the stock First to the stock Last,
// both included.
struct TStockStretch {
  int32_t First;
  int32_t Last;
  bool operator==(const TStockStretch &) const = default;
};

// The stretches of Curve, Title's stocks with the other titles at Plan's,
// whose plans do not meet Limits: each point's plan is Plan with Title's
// stock set to the point's Stock, and consecutive points whose plans break
// the limits make one stretch, from the first of them to the last. Only
// the curve's own points count: a thinned curve gives the stretches of the
// points it kept. Without limits (HasLimits false), a Title outside 0..2
// or an empty curve: none, and nothing is evaluated. Raises EOverflow as
// MeetsLimits does. E.g. for the built-in example (prices 0.5, 0.7 and 1.0
// a copy), the plan (31, 0, 30) and its curves of the stocks 0..50:
//   no limits                          -> none
//   Budget 40, title 0                 -> 21..50 (0.5 x 21 + 30 > 40)
//   Budget 40, title 2                 -> 25..50 (15.5 + 25 > 40)
//   Space 61, title 0                  -> 32..50
//   MinStock[0] 5, MaxStock[0] 40      -> 0..4 and 41..50
//   MinStock[1] 5, title 0             -> 0..50 (title 1's 0 breaks it
//                                         whatever title 0's stock)
//   Budget 100, title 0                -> none (every plan within it)
//   Budget 40, title 0, the curve thinned to the stocks 0, 10, ..., 50
//                                      -> 30..50
std::vector<TStockStretch> CurveBreaks(const TStockProblem &Problem, const TPlanLimits &Limits, const TOrderPlan &Plan,
                                       int Title, const std::vector<TCurvePoint> &Curve);
