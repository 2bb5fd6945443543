#pragma once

// Per-title tables for the searches that skip plans: the exact doubles of
// steps 1 and 2 of a plan's evaluation for every stock, a double-precision
// estimate of each profit, and a rigorous bound on the estimate's error
// (derived in PlanTables.cpp). How the searches use them is set out in
// BoundedSearch.h.

#include "model/SearchControl.h"
#include "model/StockProblem.h"

#include <cstdint>
#include <vector>

struct TPlanTables {
  int64_t Side = 0; // m + 1, the stocks each title tries
  // What EvaluatePlan stores after steps 1 and 2, per title and stock.
  std::vector<double> Sold[TitleCount], Leftover[TitleCount], Switching[TitleCount];
  // Estimates: Base ~ -Stock x PurchasePrice + (Sold x SalePrice + Leftover
  // x ReturnPrice) x 0.01, and Margin ~ (SalePrice - ReturnPrice) x 0.01,
  // what a copy of the leftover earns more when a switcher takes it.
  std::vector<double> Base[TitleCount];
  double Margin[TitleCount] = {};
  // |estimated total - exact total| <= Error for every plan, where the
  // estimated total is
  //   ((Base0 + e0 x Margin0) + (Base1 + e1 x Margin1)) + (Base2 + e2 x Margin2)
  // in double precision, e_t = min(fl(A + B), Leftover_t) with A and B the
  // switching demands of the two other titles, or 0 where both are 0.
  double Error = 0;
};

enum class TTablesBuild { Ready, Declined, Stopped };

// Sizes the tables for the largest level m.
void SizePlanTables(int64_t m, TPlanTables &Tables);

// Fills Sold, Leftover, Switching and Base of every title for the stocks
// Begin <= q < End. Returns Declined when a stock overflows (every plan
// with it does), Stopped when Control asks for a stop on the way. Several
// threads may fill disjoint ranges at once.
TTablesBuild FillPlanTables(const TStockProblem &Problem, int64_t Begin, int64_t End, const TSearchControl *Control,
                            TPlanTables &Tables);

// The same for all the stocks, on up to Threads threads (large tables
// only); Declined before Stopped when some range is of each.
TTablesBuild FillPlanTablesOnThreads(const TStockProblem &Problem, const TSearchControl *Control, unsigned Threads,
                                     TPlanTables &Tables);

// Sets Margin and Error once the tables are filled. Returns false when
// the bounds do not hold: values that are not finite, or so large that
// some plan could overflow.
bool FinishPlanTables(const TStockProblem &Problem, TPlanTables &Tables);

// The exact outcome of a plan: EvaluatePlan's, from the tables.
TPlanOutcome EvaluateFromTables(const TStockProblem &Problem, const TPlanTables &Tables, const TOrderPlan &Plan);
