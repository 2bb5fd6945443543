#pragma once

// Demand estimated from a title's sales record. The seller never sees
// demand, only what was delivered and what he sold: on a day the title sold
// out, demand was at least the copies sold, and how far above is unknown
// (demand censored from the right). Counting those days' sales as demand
// understates it exactly where the plan needs it.
//
// The rule, for one title's days (Delivered, Sold):
//  - A day with Sold < Delivered observed its demand: Sold. A day with
//    Sold == Delivered sold out: its demand was at least Sold.
//  - The estimate is the product-limit (Kaplan-Meier) estimator on the
//    whole numbers. For each distinct sale v, ascending: the days at risk
//    n(v) are the days with Sold >= v, sold-out days at v included (their
//    demand is at least v); the events d(v) are the days with Sold == v that
//    did not sell out. S(v) = S(before v) x (1 - d(v) / n(v)), starting from
//    1, and v gets the probability S(before v) - S(v).
//  - The tail rule: the probability left above the largest sale,
//    S(largest), goes to the largest sale and is also reported as TailMass
//    (so it is above 0 exactly when some day sold out at the largest sale).
//  - Level holds the sales with a probability above 0: the sales of the
//    days that did not sell out, and the largest sale.
//  - Equivalently, each day starts with the weight 1/Days; a sold-out day
//    hands its weight on, in equal parts, to the days whose sales are above
//    its own (a sold-out day at the largest sale keeps it: the tail). A day
//    with nothing delivered (0, 0) is a sold-out day at 0 and says nothing
//    of demand: its weight goes to the days above 0.
//  - With no sold-out day the estimate is exactly the days' frequencies:
//    days with each sale / Days. So are the probabilities of the sales
//    below the smallest sold-out day.
//
// Worked example, six days (Delivered, Sold), "*" a sold-out day:
//   (10, 3) (5, 5)* (10, 5) (10, 7) (6, 6)* (8, 8)*
//     v = 3: n 6, d 1   S = 5/6                  P(3) = 1/6
//     v = 5: n 5, d 1   S = 5/6 x 4/5 = 2/3      P(5) = 1/6
//     v = 6: n 3, d 0   S = 2/3                  P(6) = 0, no level
//     v = 7: n 2, d 1   S = 2/3 x 1/2 = 1/3      P(7) = 1/3
//     v = 8: n 1, d 0   S = 1/3                  the tail: P(8) = 1/3
//   -> Level {3, 5, 7, 8}, Probability {1/6, 1/6, 1/3, 1/3}, TailMass 1/3,
//      Days 6, SoldOutDays 3 (mean 6.33; the sales taken as demand give
//      3: 1/6, 5: 1/3, 6, 7 and 8: 1/6 each, mean 5.67).
// More examples, one line each:
//   (10, 4) (10, 6) (10, 6) (10, 9)  -> Level {4, 6, 9}, Probability
//                                       {0.25, 0.5, 0.25}, TailMass 0
//   (10, 5) (5, 5)* (10, 7)          -> Level {5, 7}, Probability {1/3, 2/3},
//                                       TailMass 0 (at 5 the event counts
//                                       first; the sold-out day's weight
//                                       goes to 7)
//   (4, 4)* (6, 6)*                  -> Level {6}, Probability {1},
//                                       TailMass 1 (every day sold out)
//   (0, 0)* (5, 2) (5, 4)            -> Level {2, 4}, Probability {0.5, 0.5}
//   (5, 4) (5, 5)*                   -> Level {4, 5}, Probability {0.5, 0.5},
//                                       TailMass 0.5
//   no days                          -> empty Level and Probability,
//                                       TailMass 0, Days 0, SoldOutDays 0
//   (3, 4)                           -> throws ESalesDayError "день 0 (считая
//                                       с 0): продано 4, больше, чем
//                                       завезено (3)"
//   (3, 1) (-1, 0)                   -> throws ESalesDayError "день 1 (считая
//                                       с 0): завезено -1, а число
//                                       экземпляров не бывает отрицательным"
//
// Precision: the weights are kept in extended precision as two products of
// whole numbers, (n - d) and (n - d - c) over the sold-out sales passed
// (c(v) the sold-out days at v); they are exact while they fit 64 bits, and
// each probability is one quotient of them, rounded to a double. Where no
// sold-out day lies below a sale (always, with none), its probability is
// the double nearest to d(v) / Days, one correctly rounded division: an
// extended quotient rounded again to a double could miss it by a unit in
// the last place. A probability is within a few units in the last place of
// the exact one for any record of fewer than some thousand sold-out sales;
// each one more adds at most about 2^-63 relative.
//
// Messages are in the language in effect (core/Texts.h), Russian in the
// examples: the window shows them to the user as they are.

#include "core/Exceptions.h"
#include "core/Texts.h"

#include <cstdint>
#include <string>
#include <vector>

struct TSalesDay {
  int32_t Delivered;
  int32_t Sold;
}; // one title, one day

// A probability as a fraction in lowest terms.
struct TFraction {
  uint64_t Numerator = 0, Denominator = 1;
  bool operator==(const TFraction &) const = default;
};

struct TDemandEstimate {
  std::vector<int32_t> Level;      // ascending, distinct, each with a probability above 0
  std::vector<double> Probability; // same length; sums to 1 up to rounding
  double TailMass;                 // the probability put at the largest level because days that sold
                                   // out there cannot tell how far above it demand went; 0 otherwise
  int Days, SoldOutDays;
  // The probabilities exactly, as fractions that sum to 1, when each fits
  // 64 bits (always without a sold-out day below the largest sale; with
  // them, while the products of the rule's counts do); else empty.
  //   the six days below -> {1/6, 1/6, 1/3, 1/3}
  std::vector<TFraction> Exact = {};
};

// What is wrong with one day's figures; None for a day that can be
// estimated from.
enum class TDayFault { None, NegativeDelivered, NegativeSold, SoldAboveDelivered };

// A negative figure comes first, Delivered before Sold:
//   (5, 3) -> None      (5, 5) -> None     (0, 0) -> None
//   (-1, 3) -> NegativeDelivered           (-1, -1) -> NegativeDelivered
//   (5, -2) -> NegativeSold                (3, 4) -> SoldAboveDelivered
TDayFault CheckSalesDay(const TSalesDay &Day);

// The fault in words, without the day, for any caller that names the day
// its own way (the sales record's reader names a line and a column):
//   NegativeDelivered, (-1, 3) -> "завезено -1, а число экземпляров не бывает отрицательным"
//   NegativeSold, (5, -2)      -> "продано -2, а число экземпляров не бывает отрицательным"
//   SoldAboveDelivered, (3, 4) -> "продано 4, больше, чем завезено (3)"
//   None                       -> ""
std::string DayFaultText(TDayFault Fault, const TSalesDay &Day);
// The same as a pattern, which a window translates before it fills it in
// (the Qt layer's translations know these patterns under the context
// "DemandHistory"): %1 the figure at fault, %2 the copies delivered, where
// the pattern has it:
//   NegativeSold       -> "продано %1, а число экземпляров не бывает отрицательным"
//   SoldAboveDelivered -> "продано %1, больше, чем завезено (%2)"
//   None               -> ""
const char *DayFaultPattern(TDayFault Fault);

// A day that cannot be estimated from. Message: "день <Day> (считая с 0): "
// and DayFaultText, that is SalesDayErrorPattern with the day for %1 and
// DayFaultText for %2 (a window translates the pattern under the context
// "DemandHistory", as it does DayFaultPattern's).
extern const char *const SalesDayErrorPattern;
class ESalesDayError : public Exception {
public:
  ESalesDayError(int ADay, TDayFault AFault, const TSalesDay &Figures);
  ~ESalesDayError() override;

  int Day;         // the day's index in the record, from 0
  TDayFault Fault; // never None
};

// The estimate of the rule above. Checks every day first; on the first day
// with a fault (in order) it raises ESalesDayError and estimates nothing.
// Linear in the days: their sales are counted when the largest is below
// about four times their number, sorted by three radix passes otherwise.
TDemandEstimate EstimateDemand(const std::vector<TSalesDay> &Days);

// The same estimate with each day counted by its weight (recency, say):
// the days at risk n(v) and the events d(v) of the rule above are sums of
// the weights of those days instead of counts; the tail rule, the levels and
// the faults are as above. Days and SoldOutDays count the days of a weight
// above 0: a day of weight 0 says nothing. Weights has one entry a day; a
// weight that is negative or not finite is refused with
// ESalesWeightError, and a length other than the days' with
// std::invalid_argument. Equal weights give exactly EstimateDemand(Days),
// bit for bit (the rule does not change when every weight is scaled alike,
// and that case is computed as the unweighted one). Other weights are
// computed in extended precision, S(v) as a running product, each
// probability rounded to a double once. Worked example, weights in
// brackets:
//   (10, 3)[2] (5, 5)*[1] (10, 5)[1] (10, 7)[1]
//     v = 3: n 5, d 2   S = 3/5            P(3) = 2/5
//     v = 5: n 3, d 1   S = 3/5 x 2/3      P(5) = 1/5   (the sold-out day at
//                                                         risk at 5 too)
//     v = 7: n 1, d 1   the largest sale   P(7) = 2/5 x 1 = 2/5, TailMass 0
//   -> Level {3, 5, 7}, Probability {0.4, 0.2, 0.4}, Days 4, SoldOutDays 1
//   (10, 3)[0] (10, 6)[1]  -> Level {6}, Probability {1}, Days 1
//   (10, 3)[-1]            -> throws ESalesWeightError "день 0 (считая с 0):
//                             вес -1 — не число от 0"
TDemandEstimate EstimateDemand(const std::vector<TSalesDay> &Days, const std::vector<double> &Weights);

// Whether an estimate's tail is large enough to warn of: above LargeTail
// of its probability lies at the largest sale only because days sold out
// there, and how far above it demand went the record cannot tell. The
// demand window says so beside the title's figures, and a batch case made
// of a record (cases/NumericCase.h) has a LargeTail warning for the title.
//   TailMass 0 (no day sold out at the largest sale)     -> false
//   TailMass 0.1 (exactly LargeTail)                     -> false
//   TailMass 1/3 (the six days of the worked example)    -> true
//   TailMass 1 ((4, 4)* (6, 6)*: every day sold out)      -> true
//   no days (TailMass 0)                                 -> false
inline constexpr double LargeTail = 0.1;
bool HasLargeTail(const TDemandEstimate &Estimate);

// A day's weight that cannot be counted (negative, infinite or NaN).
// Message: SalesWeightErrorPattern with the day for %1 and the weight for %2.
extern const char *const SalesWeightErrorPattern;
class ESalesWeightError : public Exception {
public:
  ESalesWeightError(int ADay, double AWeight);
  ~ESalesWeightError() override;

  int Day; // from 0
  double Weight;
};

// The weight of each day by its age, for an estimate that counts recent
// days more: 2^(-Age / HalfLifeDays), the newest day (age 0) weighing 1 and
// a day HalfLifeDays old 1/2. An infinite half-life gives 1 to every day;
// a half-life that is not above 0 (or NaN), or a negative age, throws
// std::invalid_argument.
//   ages {0, 7, 14, 28}, half-life 14 -> {1, 0.7071..., 0.5, 0.25}
//   ages {0, 100}, half-life infinity -> {1, 1}
std::vector<double> RecencyWeights(const std::vector<int32_t> &AgeInDays, double HalfLifeDays);

// The sales taken as demand, as a seller counts without the rule above:
// every day's sale is its demand, sold out or not, and a sale's probability
// is the days with it / Days (the double nearest), TailMass 0; Days and
// SoldOutDays as EstimateDemand counts them. With no sold-out day it is
// exactly EstimateDemand's estimate. Faults as EstimateDemand's.
//   (10, 3) (5, 5)* (10, 5) (10, 7) (6, 6)* (8, 8)*
//     -> Level {3, 5, 6, 7, 8}, Probability {1/6, 1/3, 1/6, 1/6, 1/6},
//        TailMass 0, Days 6, SoldOutDays 3
TDemandEstimate SalesAsDemand(const std::vector<TSalesDay> &Days);

// The mean demand of an estimate, the sum of level x probability in
// extended precision, rounded to a double; 0 for an empty one.
//   the six days above: EstimateDemand -> 6.333..., SalesAsDemand -> 5.666...
double MeanDemand(const TDemandEstimate &Estimate);
