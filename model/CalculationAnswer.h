#pragma once

// The answer of a calculation: the plan the program gives for a problem
// within its plan limits, and how it was reached. The window's search, the
// details window, the help page and the command-line solver all take their
// plan from here.

#include "model/PlanLimits.h"
#include "model/SearchControl.h"
#include "model/StockProblem.h"
#include "model/TopPlans.h"

#include <cstdint>
#include <optional>

// How the answer was reached.
enum class TAnswerKind {
  Improvement, // the last improvement the search reported: the best plan
  NoCopies,    // no plan beats ordering nothing, which the limits allow:
               // no copies, priced by EvaluatePlan
  AtALoss,     // no plan within the limits beats ordering nothing, which
               // breaks them: the best plan that meets them (the
               // ranking's first), which loses money
  NoPlan,      // no plan meets the limits
  Unfinished,  // stopped before a plan was found
};

struct TCalculationAnswer {
  TAnswerKind Kind = TAnswerKind::Unfinished;
  // With Improvement, NoCopies and AtALoss.
  std::optional<TRankedPlan> Best;
  // A search stopped before its end: Best is the best of the plans examined.
  bool Stopped = false;
  // Of the search for improvements (not of the ranking that may follow).
  uint64_t Examined = 0;
  uint64_t Improvements = 0;
};

// Runs SearchBestPlan within Limits (PlanLimits.h), each improvement to
// OnImprovement (when given) as the search reports it; when it reports
// none and was not stopped, the plan of no copies if it meets the limits,
// else the ranking within them (SearchTopPlans, Count 1) on the same
// control. E.g. for the built-in example (ExampleProblem in the tests):
//   no limits                          -> Improvement (31, 0, 30), 45.30
//   MinStock[0] 51 (above the levels)  -> Improvement (51, 0, 30), 40.00
// and with purchase prices 1.5, 1.5 and 2.5 instead (every copy loses):
//   without switching, MinStock[0] 5   -> AtALoss (5, 0, 0), -2.62
//   without switching, no limits       -> NoCopies (0, 0, 0), 0
//   MinStock[0] 5 and a Budget of 1    -> NoPlan
//   a stop requested before the start  -> Unfinished, Stopped
// Raises EOverflow as the searches do.
TCalculationAnswer AnswerCalculation(const TStockProblem &Problem, const TPlanLimits &Limits, TSearchControl &Control,
                                     const TImprovementEvent &OnImprovement = {});
TCalculationAnswer AnswerCalculation(const TStockProblem &Problem, const TPlanLimits &Limits = TPlanLimits{},
                                     unsigned ThreadCount = 0);
