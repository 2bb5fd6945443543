#pragma once

// One case solved as the command-line solver and the Python module solve
// it: the best plan by SearchBestPlan with its counts, the checks of the
// data, and on request the best few plans (SearchTopPlans), the best plan
// when nobody switches and the best plan's breakdown (ReportPlan). Every
// figure is the model's; this only gathers them.

#include "model/PlanReport.h"
#include "model/StockModel.h"
#include "model/TopPlans.h"

#include <cstdint>
#include <optional>
#include <vector>

struct TSolveOptions {
  int Top = 0;             // the best Top plans too, when above 0
  bool Compare = false;    // the best plan without switching too
  bool Breakdown = false;  // the best plan's breakdown too
  unsigned Threads = 0;    // threads per search, 0 to let the model choose
};

struct TCaseWarning {
  TInputWarning Warning;
  bool Serious; // IsSeriousWarning
};

struct TCaseSolution {
  // The last improvement the search reported; with none (no plan makes a
  // profit) the plan of no copies, priced by EvaluatePlan.
  TRankedPlan Best;
  uint64_t Examined = 0;
  uint64_t Improvements = 0;
  std::vector<TCaseWarning> Warnings;
  std::vector<TRankedPlan> Top;                 // with Options.Top
  std::optional<TRankedPlan> WithoutSwitching;  // with Options.Compare, priced without switching
  std::optional<TPlanReport> Breakdown;         // with Options.Breakdown
};

// Solves the normalised Problem. Raises EOverflow as the searches do.
TCaseSolution SolveCase(const TStockProblem &Problem, const TSolveOptions &Options);

// The best plan of Problem as SolveCase takes it, with the search's counts.
TRankedPlan BestPlanOf(const TStockProblem &Problem, unsigned Threads, uint64_t *Examined = nullptr,
                       uint64_t *Improvements = nullptr);
