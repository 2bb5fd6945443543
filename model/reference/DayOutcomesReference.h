#pragma once

// The straightforward enumeration of one day's outcomes, kept to test and
// time DayOutcomes against: every combination of the titles' days is
// evaluated with EvaluatePlan on its one-day problem, and the totals are
// merged in ordered maps, by the rule of DayOutcomes.h.

#include "model/DayOutcomes.h"

TDayOutcomes DayOutcomesStraightforward(const TStockProblem &Problem, const TOrderPlan &Plan);
