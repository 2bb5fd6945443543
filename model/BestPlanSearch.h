#pragma once

// The search for the best plan, as the program runs it: the problem and
// the options in (the control's thread count), every improvement out to
// the observer, the progress and how the search ended in the control.

#include "model/SearchControl.h"
#include "model/StockProblem.h"

// Tries every plan with each stock from 0 to MaxLevel, Stock[0] outermost,
// and reports each plan whose total beats every earlier plan (and 0) to
// OnImprovement, at once and on the caller's thread: exactly what
// SearchBestPlanStraightforward reports, bit for bit. It evaluates only
// the plans that could beat the best so far, on several threads for large
// searches, up to BoundedSearchMaxLevel (SearchLimits.h); beyond it, and
// for values so large that some plan could overflow or that are not
// finite, it evaluates every plan. An EOverflow from the evaluation ends
// the search; the improvements already reported stand. The control works
// as SearchControl.h sets out.
void SearchBestPlan(const TStockProblem &Problem, const TImprovementEvent &OnImprovement);
void SearchBestPlan(const TStockProblem &Problem, const TImprovementEvent &OnImprovement, TSearchControl &Control);
