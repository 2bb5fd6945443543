#pragma once

// What explains an answer: the breakdown of one plan, checks of the data
// that point at what is legal but probably not meant, and profit curves;
// the best few plans (TopPlans.h) come with it.

#include "model/SearchLimits.h"
#include "model/StockProblem.h"
#include "model/TopPlans.h"

#include <cstdint>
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

// Breaks Plan down per title. Raises EOverflow as EvaluatePlan does, and
// also when a figure of the breakdown alone (a revenue whose cost cancels
// it in the profit, say) is beyond the double range.
//
// Demand is the sum of Level[k] x Frequency[t][k] over the levels in use,
// divided by 100; the other quantities are EvaluatePlan's divided by 100:
// Sold its Sold, Unmet the shortage of step 1 (before the shares), and
// SwitchingAway the switching demand of step 2 (its Shortage), HandedBack
// its final Leftover. Money: Revenue = (Sold + Extra) x SalePrice, Cost =
// Stock x PurchasePrice, HandBackMoney = HandedBack x ReturnPrice, each
// rounded once from the extended product. They hold, for every plan,
//   |Revenue - Cost + HandBackMoney - Profit|
//       <= 2^-50 x (|Revenue| + |Cost| + |HandBackMoney|)
// and, where levels and frequencies are not negative,
//   |Sold + Unmet - Demand| <= 2^-44 x Demand.
// E.g. the built-in example's best plan (31, 0, 30), title 0: Demand 23.6,
// Sold 22.14, Unmet 1.46, SwitchingAway 0.292, Extra 8.715 (the 8.155 that
// title 1, which stocks nothing, sends, and title 2's 0.56), HandedBack
// 0.145, FillRate 0.938, Revenue 30.855,
// Cost 15.5, HandBackMoney 0.029, Profit 15.384; Total 45.2992.
TPlanReport ReportPlan(const TStockProblem &Problem, const TOrderPlan &Plan);

enum class TWarningKind {
  SharesAboveOne,           // a title's two shares add up to more than 1
  SaleNotAbovePurchase,     // a sale price not above the purchase price
  HandBackNotBelowPurchase, // a hand-back price at or above the purchase price
  NoDemand,                 // a title whose frequencies are all 0
  NegativeValue,            // a negative price, share, level or frequency
  LevelsNotIncreasing,      // a level not above the one before it
  SlowSearch,               // the largest level makes the search take years
  // A title's demand made of its sales record with a large tail
  // (HasLargeTail, model/DemandHistory.h): never CheckProblem's, which sees
  // only the tables; the batch gives it for a case made of a record.
  LargeTail,
};

// The field of the tables a warning points at.
enum class TWarningField {
  None,          // no particular cell (no kind uses it yet)
  PurchasePrice, // PurchasePrice[Title]
  SalePrice,     // SalePrice[Title]
  ReturnPrice,   // ReturnPrice[Title]
  SwitchShare,   // SwitchShare[Title][Other]
  Level,         // Level[Level]
  Frequency,     // Frequency[Title][Level]
};

// Title and Level (the index k of the level) are -1 where they do not apply;
// Other is the title a share leads to, -1 for every other field. Field names
// the cell, so that the window can make it current:
//   SharesAboveOne           Title t, Field SwitchShare, Other the first
//                            other title (the row of t's shares)
//   SaleNotAbovePurchase     Title t, Field SalePrice
//   HandBackNotBelowPurchase Title t, Field ReturnPrice
//   NoDemand                 Title t, Field Frequency, Level -1 (the row)
//   NegativeValue            the negative field itself, e.g.
//                            {NegativeValue, 1, -1, SwitchShare, 2} for
//                            SwitchShare[1][2] < 0, {NegativeValue, -1, 4,
//                            Level} for Level[4] < 0, {NegativeValue, 0, 3,
//                            Frequency} for Frequency[0][3] < 0
//   LevelsNotIncreasing      Level k (Level[k] <= Level[k - 1]), Field Level
//   SlowSearch               Level k of the largest level (the last of equal
//                            ones, as MaxLevel takes it), Field Level
//   LargeTail                Title t, Level -1, Field None
struct TInputWarning {
  TWarningKind Kind;
  int Title;
  int Level;
  TWarningField Field = TWarningField::None;
  int Other = -1;
};

// A largest level above this makes the search take years: beyond the
// bounded search's limit every plan is evaluated, and 262,144 copies a
// title make 1.8 x 10^16 plans. Up to the limit the time grows about
// linearly with the largest level and stays within seconds (docs/performance.md's
// table of bench/model_bench figures), so a level of 100,000 is no reason
// to warn. The cure is fewer copies per level: demand counted in hundreds
// of copies, say.
inline constexpr int32_t SlowSearchLevel = BoundedSearchMaxLevel;

// Facts about the data that are legal but probably not meant, one entry per
// title or level concerned. They never block the calculation. Only the
// LevelCount levels in use (clamped as the model clamps it) and their
// frequencies are looked at. The entries come kind by kind in the order of
// TWarningKind; within a kind by title, and then by level. Within
// NegativeValue: for each title its purchase, sale and hand-back price and
// its two shares (first other title first), then the levels by k, then the
// frequencies title by title, k by k. A title with no levels in use has no
// demand: NoDemand for each title when LevelCount is 0 or less.
std::vector<TInputWarning> CheckProblem(const TStockProblem &Problem);

// A warning that is a fault of the data rather than a surprise: the
// figures it gives cannot describe a real kiosk, so the window shows it
// prominently (still without blocking the calculation). Faults are
//   SharesAboveOne                 (more customers switch than there are)
//   SaleNotAbovePurchase with the sale price below the purchase price
//                                  (every copy sold loses money)
//   NegativeValue of a share, a level or a frequency (quantities that
//                                  cannot be negative)
// and nothing else: a sale price equal to the purchase price, a negative
// price (a fee for handing copies back, say), a hand-back price at or above
// the purchase price, a title nobody asks for, levels out of order and a
// slow search are legal choices.
bool IsSeriousWarning(const TStockProblem &Problem, const TInputWarning &Warning);

// One point of a profit curve: the plan's total with one title's stock set
// to Stock.
struct TCurvePoint {
  int32_t Stock;
  double Total;
};

// The total profit as Title's stock runs from 0 to MaxLevel(Problem), the
// other two titles keeping Plan's stocks, thinned by ThinCurve to at most
// MaxPoints points. Totals are EvaluatePlan's; an EOverflow propagates.
// Up to ProfitCurveMaxStocks stocks every stock is evaluated; above, the
// stocks evaluated are ProfitCurveMaxStocks evenly spaced ones from 0 to
// MaxLevel, every level in use with its two neighbours (where the curve
// bends) and Plan's own stock, so that even the largest levels cost no
// more than that many evaluations (bench/plan_report_bench times the
// largest). A Title outside 0..2 gives an empty curve.
inline constexpr int32_t ProfitCurveMaxStocks = 65536;
std::vector<TCurvePoint> ProfitCurve(const TStockProblem &Problem, const TOrderPlan &Plan, int Title, int MaxPoints);

// At most MaxPoints (at least 4) of Points, in order: the first, the last,
// and the lowest and the highest point of each stretch, so that no extreme
// is lost. The points between the first and the last make (MaxPoints - 2)
// / 2 stretches of nearly equal length; of equal totals the first counts,
// and a stretch whose lowest is its highest gives one point. Points that
// fit are returned as they are. E.g. totals 0 5 1 9 2 -3 4 4 8 1 at
// stocks 0..9, MaxPoints 6: stocks 0, 2, 3, 5, 8, 9.
std::vector<TCurvePoint> ThinCurve(const std::vector<TCurvePoint> &Points, int MaxPoints);

// The same problem with nobody switching: every share 0.
TStockProblem WithoutSwitching(const TStockProblem &Problem);
