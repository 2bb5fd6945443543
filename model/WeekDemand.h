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

#include "model/CalculationAnswer.h"
#include "model/DemandHistory.h"
#include "model/DemandTable.h"
#include "model/PlanLimits.h"
#include "model/SearchControl.h"
#include "model/StockProblem.h"

#include <array>
#include <cstdint>
#include <optional>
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

// A week's demand: a title's days split into kinds of day, each kind
// estimated on its own with recency weights, as the demand table the
// sales-record window fills. The rules:
//  - A day carries its weekday (0 Monday .. 6 Sunday) and its age in days
//    (0 the newest day of the record). Without dates a day has no weekday
//    (-1) and its age is its row's distance from the last row; then only
//    AllDays can be asked for.
//  - Every day is weighted by RecencyWeights(age, HalfLifeDays) (an
//    infinite half-life: every day 1, the unweighted estimate to the bit).
//  - A kind's estimate of a title is EstimateDemand over the title's days
//    of that kind, with their weights. A title with days, but fewer than
//    MinKindDays of a kind, is too short there: the kind takes the title's
//    estimate of all days (TooShort says so). AllDays has one kind, all
//    days, and is never too short.
//  - A kind's table is MakeDemandTable of its three estimates and its
//    whole table WholeDemand(Table, WholeDemandTotal, 2): what the window's
//    "Заполнить таблицу спроса" writes, and what the solver reads.
//  - Per title, the log-rank test (LogRankTest above) over its days split
//    by kind, unweighted: the recency weighs the estimate, not the test.
// E.g. Известия on 7 dated days, Monday to Sunday, sales 10 on weekdays and
// 20 on Saturday and Sunday, nothing sold out, no half-life:
//   WeekdaysSaturdaySunday -> kinds Mon-Fri, Sat, Sun with 5, 1 and 1 days;
//     Mon-Fri {10: 1}; Sat and Sun too short: all days' {10: 5/7, 20: 2/7}
//   EachWeekday             -> every kind too short: all days' estimate
//   AllDays                 -> one kind, {10: 5/7, 20: 2/7}, the test
//                              {0, 0, 1}
// and with half-life 1 day and all days the Sunday (age 0) weighs 1, the
// Saturday 1/2, Friday 1/4 ... Monday 1/64: {10: 31/64 / (31/64 + 1.5),
// 20: the rest} = {10: 31/127, 20: 96/127}.
// A day with a fault raises ESalesDayError naming its index among the
// title's days; a weekday outside -1..6, a negative age, or a day without a
// weekday under another grouping than AllDays, std::invalid_argument.

// One title's day and when it was.
struct TDatedDay {
  TSalesDay Figures;
  int Weekday = -1; // 0 (Monday) .. 6 (Sunday), -1 when the record has no dates
  int32_t Age = 0;  // days before the record's newest day
};
using TDatedRecord = std::array<std::vector<TDatedDay>, TitleCount>;

// A kind with fewer of a title's days is too short to estimate from.
inline constexpr int MinKindDays = 5;

struct TKindDemand {
  std::array<int, TitleCount> Days{};      // the title's days of this kind
  std::array<bool, TitleCount> TooShort{}; // so the estimate is the title's of all days
  std::array<TDemandEstimate, TitleCount> Estimate{};
  TDemandTable Table;
  TWholeDemand Whole;
  bool HasDays = false; // some title has days: the table has levels
};

struct TWeekDemand {
  TDayGrouping Grouping = TDayGrouping::AllDays;
  double HalfLifeDays = 0;
  std::vector<TKindDemand> Kinds; // DayGroupCount(Grouping), in weekday order
  TKindDemand All;                // every day, weighted
  std::array<TLogRank, TitleCount> Test{};
  int NewestWeekday = -1; // the weekday of the day of age 0; -1 without dates
};

TWeekDemand EstimateWeek(const TDatedRecord &Record, TDayGrouping Grouping, double HalfLifeDays);

// How many days of a week are of the kind: AllDays 7; Mon-Fri 5, Saturday
// and Sunday 1; each weekday 1.
int DaysInWeek(TDayGrouping Grouping, int Kind);
// The kind's name as the solver writes it: "all"; "Mon-Fri", "Sat", "Sun";
// "Mon" .. "Sun".
const char *DayKindCode(TDayGrouping Grouping, int Kind);
// The kind in words (the window translates these under the context
// "WeekDemand"): "все дни"; "будни", "суббота", "воскресенье";
// "понедельник" .. "воскресенье".
const char *DayKindText(TDayGrouping Grouping, int Kind);
// The kind of the day after a day of NewestWeekday (the day a seller
// orders for): Sunday 6 -> Monday's kind; -1 (no dates) -> 0.
int KindOfNextDay(TDayGrouping Grouping, int NewestWeekday);
// The grouping by its code: "all", "weekdays", "each"; none for another.
std::optional<TDayGrouping> DayGroupingOfCode(const std::string &Code);
const char *DayGroupingCode(TDayGrouping Grouping);

// A week's plans: per kind, the answer of the calculation (AnswerCalculation)
// for Problem (its prices and shares) with the kind's demand table read as
// "=" reads the cells the fill writes, within Limits.
//  - ProfitPerDay is the answer's plan's expected profit (Outcome.Total).
//  - WeekProfit = sum over the kinds of DaysInWeek x ProfitPerDay, in
//    extended precision, rounded once; empty unless every kind has a plan
//    and no search was stopped.
// E.g. kinds Mon-Fri, Sat, Sun with best plans earning 40, 55 and 30 a day
//   -> WeekProfit 5 x 40 + 55 + 30 = 285
// The searches run one after another on Control; a stop request leaves the
// kinds not yet searched Unfinished. Week.All.HasDays must hold, else
// std::invalid_argument. Raises EOverflow as the searches do.
struct TKindPlan {
  TCalculationAnswer Answer;
  int DaysInWeek = 0;
  double ProfitPerDay = 0; // 0 without a plan
};
struct TWeekPlans {
  std::vector<TKindPlan> Kinds;
  std::optional<double> WeekProfit;
};

// Problem with its demand replaced by the whole table's levels and
// frequencies, normalised, as "=" reads the cells that hold it.
TStockProblem ProblemWithDemand(const TStockProblem &Problem, const TWholeDemand &Whole);

TWeekPlans PlanWeek(const TStockProblem &Problem, const TPlanLimits &Limits, const TWeekDemand &Week,
                    TSearchControl &Control);
