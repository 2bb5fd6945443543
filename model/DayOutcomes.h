#pragma once

// One day's outcome of a plan: the distribution of what the plan earns on
// a single day, exactly, from the demand table.
//
// A day: each title's demand is one of the table's levels, drawn
// independently of the other titles. Title t's days are its columns k
// (below UsedLevels) whose frequency is not 0, in column order, each with
// the probability Frequency[t][k] / 100; a title whose row is all zeros
// has one day, "no demand", with probability 1. Two columns of the same
// level are two days, as in the table. A combination takes one day of each
// title; its probability is (p0 x p1) x p2, in extended precision.
//
// Its total is EvaluatePlan's Total, to the bit, of the one-day problem:
// the problem with each title's row set to 100 at the drawn column and 0
// elsewhere (all 0 for a title without demand). The same five steps run
// with one day's copies in place of the mean's: on a given day the
// switchers find copies only where some are left.
//
// The distinct totals (bit patterns; -0 before +0) are kept ascending, and
// each total's probability is the sum of its combinations', added in
// extended precision, first over title 1's and 2's days in loop order
// for each day of title 0, then those sums over title 0's days in order,
// and rounded once. Mean is the sum of Probability x Total, LossChance the
// sum of the probabilities of the totals below 0, both ascending in
// extended precision; SellOutChance[t] the sum of title t's probabilities
// at the levels that reach its stock (Level >= Stock), 0 for a title
// without demand.
//
// The built-in example (levels 0, 10, ..., 50), plan (31, 0, 30): 216
// combinations, 106 distinct totals from -27.3 (no demand at all: 31 x 0.5
// + 30 x 1.0 paid, 31 x 0.2 + 30 x 0.4 back) to 45.5; Mean 36.10,
// LossChance 0.0164 (about every 61st day), the 5 % quantile 12.7, the
// median 40.7, the 75 % and 95 % quantiles 45.5; SellOutChance 0.14, 1,
// 0.39. The model's mean for the plan, EvaluatePlan's Total, is 45.30:
// offering the mean shortage of Правда to the mean leftovers of the others
// sells copies that, on the days themselves, are not there when the
// switchers come; that averaging adds 9.20.
//
// A stop requested through Control (before or during the run) ends it
// with no totals (Total empty, every figure 0); Control then says
// Stopped(). Control counts the plan as one: Total() 1, Examined() 1 when
// done. Its thread count works as for the searches: 0 lets it choose (one
// thread for fewer than 65,536 combinations, else one per usable CPU).
// Memory: the distinct totals of each of title 0's days. Raises EOverflow
// when a day's figures or a sum is beyond the double range.

#include "model/SearchControl.h"
#include "model/StockProblem.h"

#include <vector>

struct TDayOutcomes {
  std::vector<double> Total;       // distinct, ascending
  std::vector<double> Probability; // of each total
  double Mean = 0;
  double LossChance = 0;
  double SellOutChance[TitleCount] = {};
};

// The distribution of one day's total for Plan, on a normalised problem.
TDayOutcomes DayOutcomes(const TStockProblem &Problem, const TOrderPlan &Plan, TSearchControl *Control = nullptr);

// The smallest total whose cumulative probability (summed ascending, in
// extended precision) reaches P; the largest total when none does, NaN
// when there are none. With totals {-2, 1, 5}, probabilities {0.25, 0.5,
// 0.25}:
//   P 0.05 -> -2,  0.25 -> -2,  0.26 -> 1,  0.75 -> 1,  0.76 -> 5,
//   1 -> 5,  0 -> -2,  1.5 -> 5
double DayQuantile(const TDayOutcomes &Outcomes, double P);

// The quantiles a summary of the days gives (the details tab, the report,
// zapas-solve's "days" and the module's), in percent of the days: the 5 %
// of worst days bring at most DayQuantile(Outcomes, 0.05), and so on.
inline constexpr int DayQuantilePercents[] = {5, 25, 50, 75, 95};
