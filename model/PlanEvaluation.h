#pragma once

// The evaluation of one order plan: what each title sells, has left over
// and passes on to the other titles, and the profits.

#include "model/StockProblem.h"

// Prices one plan. Raises EOverflow when a result is beyond the double range.
TPlanOutcome EvaluatePlan(const TStockProblem &Problem, const TOrderPlan &Plan);
