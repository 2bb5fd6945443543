#pragma once

// The stock model's interface in one include: the problem and its rules
// (StockProblem.h), the evaluation of a plan (PlanEvaluation.h), what a
// search takes and gives besides the result (SearchControl.h), how far
// the searches skip plans (SearchLimits.h), the search for the best plan
// (BestPlanSearch.h) and its straightforward fallback
// (StraightforwardSearch.h). What explains an answer is in PlanReport.h
// (with TopPlans.h), the demand from a sales record in DemandHistory.h and
// DemandTable.h. The model's own units include only what they use; the
// headers under model/internal/ are no part of the interface.

#include "model/BestPlanSearch.h"
#include "model/PlanEvaluation.h"
#include "model/SearchControl.h"
#include "model/SearchLimits.h"
#include "model/StockProblem.h"
#include "model/StraightforwardSearch.h"
