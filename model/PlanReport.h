#pragma once

// What explains an answer: the breakdown of one plan, the best few plans,
// and checks of the data that point at what is legal but probably not meant.

#include "model/StockModel.h"

#include <vector>

// One title of a plan, in copies (the model's percent-weighted quantities
// divided by 100) and money.
struct TTitleReport {
  double Demand;        // expected demand of the title's own customers
  double Sold;          // copies sold to its own customers
  double Unmet;         // its own customers not served
  double SwitchingAway; // switching demand its unmet customers take to the
                        // other titles (offered in full to each of them)
  double Extra;         // copies sold to customers switching in
  double HandedBack;    // copies handed back
  double FillRate;      // Sold / Demand, 0 when there is no demand
  double Revenue, Cost, HandBackMoney, Profit;
};

struct TPlanReport {
  TTitleReport Title[TitleCount];
  double Total; // EvaluatePlan's, bit for bit (as is each Profit)
};

// Breaks Plan down per title. Raises EOverflow as EvaluatePlan does.
TPlanReport ReportPlan(const TStockProblem &Problem, const TOrderPlan &Plan);

struct TRankedPlan {
  TOrderPlan Plan;
  TPlanOutcome Outcome;
};

// The Count plans with the greatest totals over the plan cube of
// SearchBestPlan (all of them when there are fewer), best first; of equal
// totals the plan earlier in loop order comes first. Totals of 0 or less
// count too. Outcomes are EvaluatePlan's, bit for bit; an EOverflow
// propagates. A stopped search returns the best of the plans examined.
std::vector<TRankedPlan> SearchTopPlans(const TStockProblem &Problem, int Count,
                                        TSearchControl *Control = nullptr);

enum class TWarningKind {
  SharesAboveOne,           // a title's two shares add up to more than 1
  SaleNotAbovePurchase,     // a sale price not above the purchase price
  HandBackNotBelowPurchase, // a hand-back price at or above the purchase price
  NoDemand,                 // a title whose frequencies are all 0
  NegativeValue,            // a negative price, share, level or frequency
  LevelsNotIncreasing,      // a level not above the one before it
  SlowSearch,               // the largest level makes the search take long
};

// Title and Level (the index k of the level) are -1 where they do not apply.
struct TInputWarning {
  TWarningKind Kind;
  int Title;
  int Level;
};

// Facts about the data that are legal but probably not meant, one entry per
// title or level concerned. They never block the calculation.
std::vector<TInputWarning> CheckProblem(const TStockProblem &Problem);

// One point of a profit curve: the plan's total with one title's stock set
// to Stock.
struct TCurvePoint {
  int32_t Stock;
  double Total;
};

// The total profit as Title's stock runs from 0 to MaxLevel(Problem), the
// other two titles keeping Plan's stocks, thinned by ThinCurve to at most
// MaxPoints points. Totals are EvaluatePlan's; an EOverflow propagates.
std::vector<TCurvePoint> ProfitCurve(const TStockProblem &Problem, const TOrderPlan &Plan, int Title,
                                     int MaxPoints);

// At most MaxPoints (at least 4) of Points, in order: the first, the last,
// and the lowest and the highest point of each stretch, so that no extreme
// is lost. Points that fit are returned as they are.
std::vector<TCurvePoint> ThinCurve(const std::vector<TCurvePoint> &Points, int MaxPoints);

// The same problem with nobody switching: every share 0.
TStockProblem WithoutSwitching(const TStockProblem &Problem);
