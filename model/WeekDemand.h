#pragma once

// Demand by the kind of day: a kiosk sells more on a Saturday than on a
// Tuesday, so the sales record can be split by weekday into kinds of day,
// each estimated on its own (EstimateDemand, DemandHistory.h), and a test
// says whether the kinds differ at all.
//
// The kinds of day, for a weekday 0 (Monday) .. 6 (Sunday):
//   AllDays                 1 kind:  every day 0
//   WeekdaysSaturdaySunday  3 kinds: Monday..Friday 0, Saturday 1, Sunday 2
//   EachWeekday             7 kinds: the weekday itself
//   DayGroupOf(WeekdaysSaturdaySunday, 4) -> 0 (a Friday)
//   DayGroupOf(WeekdaysSaturdaySunday, 5) -> 1 (a Saturday)
//   DayGroupOf(EachWeekday, 6)            -> 6 (a Sunday)
//
// Whether the kinds differ: the k-sample log-rank test, with the estimate's
// own convention for sold-out days (a day is at risk at every sale up to its
// own, a sold-out day at its own sale included; an event is a day that did
// not sell out). At each distinct sale v at which some day had an event:
// n_g(v) is group g's days with Sold >= v, d_g(v) its days with Sold = v
// that did not sell out, n and d the sums over the groups; then
//   O_g  = sum over v of d_g
//   E_g  = sum over v of d n_g / n
//   V_gh = sum over v of d (n - d) / (n - 1) (n_g / n) (delta_gh - n_h / n),
// a step with n = 1 adding nothing to V. With k the groups that have days,
// ChiSquare = (O - E)' V^-1 (O - E) over the first k - 1 of them,
// DegreesOfFreedom = k - 1, and PValue the chi-square distribution's upper
// tail at ChiSquare with those degrees. With fewer than two groups with
// days, or no information at all (V singular: no step with two days at
// risk), ChiSquare 0, PValue 1, and DegreesOfFreedom k - 1 (0 below two).
//
// Worked example, two groups, (Delivered, Sold), "*" a sold-out day:
//   A: (10, 2) (10, 4)    B: (10, 3) (5, 5)*
//     v = 2: n_A 2, n_B 2, d 1 (A)  E_A += 1/2   V_AA += 1 x 3/3 x 1/2 x 1/2 = 1/4
//     v = 3: n_A 1, n_B 2, d 1 (B)  E_A += 1/3   V_AA += 1 x 2/2 x 1/3 x 2/3 = 2/9
//     v = 4: n_A 1, n_B 1, d 1 (A)  E_A += 1/2   V_AA += 1 x 1/1 x 1/2 x 1/2 = 1/4
//     (v = 5 has no event)
//   O_A = 2, E_A = 4/3, V_AA = 13/18 -> ChiSquare = (2/3)^2 / (13/18) = 8/13,
//   DegreesOfFreedom 1, PValue = erfc(sqrt(4/13)) = 0.4328...
//
// The sums are kept in extended precision; the figures are rounded to
// doubles once. Faults of the days are those of EstimateDemand: the first
// day with a fault, in group order, raises ESalesDayError naming its index
// within its group.

#include "model/DemandHistory.h"

#include <vector>

enum class TDayGrouping { AllDays, WeekdaysSaturdaySunday, EachWeekday };

// 1, 3 or 7.
int DayGroupCount(TDayGrouping Grouping);
// The kind of a day of Weekday (0 Monday .. 6 Sunday), as above; a weekday
// outside 0..6 throws std::invalid_argument.
int DayGroupOf(TDayGrouping Grouping, int Weekday);

struct TLogRank {
  double ChiSquare;
  int DegreesOfFreedom;
  double PValue;
};

// The test above over the groups' days. Linear in the days (their sales are
// counted, not sorted, where they are not far apart) and in the distinct
// sales times the groups squared.
TLogRank LogRankTest(const std::vector<std::vector<TSalesDay>> &Groups);

// The chi-square distribution's upper tail: the probability that a
// chi-square variable of Degrees degrees of freedom exceeds X (1 for X at
// or below 0), the regularized upper incomplete gamma Q(Degrees / 2, X / 2).
//   (1, 3.841458820694124) -> 0.05    (2, 5.991464547107979) -> 0.05
//   (2, x) -> exp(-x / 2)             (1, x) -> erfc(sqrt(x / 2))
double ChiSquareUpperTail(double X, int Degrees);
