#pragma once

// One case solved as the command-line solver and the Python module solve
// it: the best plan by SearchBestPlan with its counts, the checks of the
// data, and on request the best few plans (SearchTopPlans), the best plan
// when nobody switches, the best plan's breakdown (ReportPlan) and the
// distribution of its day's outcome (DayOutcomes), all
// within the plan limits when there are any (model/PlanLimits.h): then
// also the best plan without them and the limits that hold the best plan
// at their edge (TightLimits). Every figure is the model's; this only
// gathers them.

#include "model/DayOutcomes.h"
#include "core/Texts.h"
#include "model/PlanLimits.h"
#include "model/PlanReport.h"
#include "model/StockModel.h"
#include "model/TopPlans.h"

#include <cstdint>
#include <optional>
#include <stop_token>
#include <vector>

struct TSolveOptions {
  int Top = 0;            // the best Top plans too, when above 0
  bool Compare = false;   // the best plan without switching too
  bool Breakdown = false; // the best plan's breakdown too
  bool Days = false;      // the distribution of the best plan's day too
  unsigned Threads = 0;   // threads per search, 0 to let the model choose
  // A bound on the case's time in seconds, 0 for none: when it runs out
  // the searches stop and the case is Stopped, with the best plan found so
  // far. A bound shorter than the clock's tick (1 ns) has run out before
  // the first search starts. The CSV rows then have a "stopped" column.
  double CaseSeconds = 0;
};

struct TCaseWarning {
  TInputWarning Warning;
  bool Serious; // IsSeriousWarning
};

// The errors of a case that has no plan to give, as sources: shown in the
// language in effect through TranslatedText("CaseSolution", ...)
// (core/Texts.h), as CaseAnswerError below gives them.
inline constexpr char NoPlanMeetsLimitsText[] =
    ZAPAS_MODEL_TEXT("CaseSolution", "ни один план не укладывается в ограничения (limits)");
inline constexpr char StoppedBeforeAPlanText[] = ZAPAS_MODEL_TEXT(
    "CaseSolution", "поиск остановлен раньше, чем нашёлся план, который укладывается в ограничения (limits)");

struct TCaseSolution {
  // The answer of the calculation (AnswerCalculation,
  // model/CalculationAnswer.h): the last improvement the search reported;
  // with none the plan of no copies, or, when that one breaks the limits,
  // the best plan that meets them. With limits no plan meets,
  // NoPlanMeetsLimits and nothing else is filled in.
  TRankedPlan Best;
  bool NoPlanMeetsLimits = false; // then the case's error is NoPlanMeetsLimitsText
  uint64_t Examined = 0;
  uint64_t Improvements = 0;
  std::vector<TCaseWarning> Warnings;
  std::vector<TRankedPlan> Top;                // with Options.Top
  std::optional<TRankedPlan> WithoutSwitching; // with Options.Compare, priced without switching
  std::optional<TPlanReport> Breakdown;        // with Options.Breakdown
  std::optional<TDayOutcomes> Days;            // with Options.Days: DayOutcomes of Best
  // With limits (HasLimits): the best plan without them, and the limits at
  // whose edge Best lies. WithoutSwitching is then within the limits too,
  // and absent when no plan meets them without switching.
  std::optional<TRankedPlan> Unlimited;
  std::vector<TLimitRef> Tight;
  // The searches were stopped (Options.CaseSeconds ran out, or the caller
  // asked): Best is the best plan among those examined, not proven the
  // best; the figures of the searches that did not finish (Top,
  // WithoutSwitching, Unlimited, Days) are left out. With no plan found yet that
  // meets the limits, StoppedBeforeAPlan, and nothing else is filled in;
  // then the case's error is StoppedBeforeAPlanText.
  bool Stopped = false;
  bool StoppedBeforeAPlan = false;
};

// Solves the normalised Problem within Limits. A stop requested through
// Stop, at any moment from any thread, stops the searches within a few
// milliseconds, as does the end of Options.CaseSeconds. Raises EOverflow
// as the searches do.
TCaseSolution SolveCase(const TStockProblem &Problem, const TPlanLimits &Limits, const TSolveOptions &Options,
                        std::stop_token Stop = {});
inline TCaseSolution SolveCase(const TStockProblem &Problem, const TSolveOptions &Options) {
  return SolveCase(Problem, TPlanLimits{}, Options);
}

// The distribution of one day's outcome of Plan (DayOutcomes) on the
// normalised Problem, on Options.Threads threads, within
// Options.CaseSeconds as SolveCase's searches are (the other options
// unused): none when it was stopped, at the end of that time or through
// Stop. Raises EOverflow as DayOutcomes does.
std::optional<TDayOutcomes> PlanDays(const TStockProblem &Problem, const TOrderPlan &Plan, const TSolveOptions &Options,
                                     std::stop_token Stop = {});
// Adds warnings that the data check of the tables cannot give (a record's
// LargeTail, cases/NumericCase.h) after Solution's own, as the kinds' order
// has them; none to a case that has no plan.
void AddWarnings(TCaseSolution &Solution, const std::vector<TInputWarning> &Warnings);

// The answer's plan of Problem within Limits (AnswerCalculation), with the
// search's counts; none when no plan meets the limits. With Stopped, a
// stop through Stop ends it early and sets *Stopped: the plan is then the
// best found so far (none when none that meets the limits was found).
std::optional<TRankedPlan> BestPlanOf(const TStockProblem &Problem, const TPlanLimits &Limits, unsigned Threads,
                                      uint64_t *Examined = nullptr, uint64_t *Improvements = nullptr,
                                      std::stop_token Stop = {}, bool *Stopped = nullptr);
inline TRankedPlan BestPlanOf(const TStockProblem &Problem, unsigned Threads, uint64_t *Examined = nullptr,
                              uint64_t *Improvements = nullptr) {
  return *BestPlanOf(Problem, TPlanLimits{}, Threads, Examined, Improvements);
}

// The limit as the output names it: the model's name, with the title (from
// 0) for a title's limit: "Budget", "MinStock[1]".
std::string LimitName(const TLimitRef &Limit);
