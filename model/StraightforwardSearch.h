#pragma once

// The straightforward search for the best plan: one EvaluatePlan per plan
// and nothing else. SearchBestPlan falls back on it for the problems the
// bounded search declines, and every faster search must match it
// improvement for improvement.

#include "model/SearchControl.h"
#include "model/StockProblem.h"

#include <functional>

// Tries every plan with each stock from 0 to MaxLevel, Stock[0] outermost,
// and reports each plan whose total beats every earlier plan (and 0) to
// OnImprovement, at once and on the caller's thread. An EOverflow from the
// evaluation ends the search; the improvements already reported stand.
// The control, when given, works as SearchControl.h sets out; the search
// runs on the caller's thread alone.
void SearchBestPlanStraightforward(const TStockProblem &Problem, const TImprovementEvent &OnImprovement,
                                   TSearchControl *Control = nullptr);

// The same among the plans Admits lets through: reports each plan whose
// total beats every earlier plan it let through (and 0), asking Admits
// only of the plans whose total does. An exception from Admits ends the
// search as an EOverflow does.
void SearchBestPlanStraightforward(const TStockProblem &Problem, const std::function<bool(const TOrderPlan &)> &Admits,
                                   const TImprovementEvent &OnImprovement, TSearchControl *Control = nullptr);
