#pragma once

// What the details window computes on a worker thread (a TWorkerJob) for a
// calculation it shows: the ten best plans, the best plan when nobody
// switches, and the profit curves around the plan, all from the model
// (model/PlanReport.h). A stop ends the searches with the best of the plans
// examined. Then the price ranges of the plan (model/PriceRanges.h), and
// what it earns day by day (model/DayOutcomes.h).

#include "model/CalculationAnswer.h"
#include "model/DayOutcomes.h"
#include "model/CurveLimits.h"
#include "model/PlanLimits.h"
#include "model/PlanReport.h"
#include "model/PriceRanges.h"
#include "model/StockModel.h"
#include "ui/common/WorkerJob.h"

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct TAnalysis {
  std::vector<TRankedPlan> Top;
  bool TopStopped = false;
  // The answer without switching (model/CalculationAnswer.h): its plan,
  // none where that is no copies or no plan meets the limits.
  std::optional<TRankedPlan> NoSwitch;
  TAnswerKind NoSwitchKind = TAnswerKind::Unfinished;
  bool NoSwitchDone = false;
  bool NoSwitchStopped = false;
  // With limits: the best plan without them, searched to the end or not.
  std::optional<TRankedPlan> Unlimited;
  bool UnlimitedDone = false;
  bool UnlimitedStopped = false;
  std::optional<TOrderPlan> CurvePlan; // the plan the curves run around
  std::vector<TCurvePoint> Curve[TitleCount];
  // With limits: the stretches of each curve whose plans break them.
  std::vector<TStockStretch> CurveBreaks[TitleCount];
  std::vector<TPriceRange> Ranges; // of CurvePlan: none when it is not a best plan
  bool RangesDone = false;
  bool RangesStopped = false;
  std::exception_ptr Error; // what ended it early, with what it had by then
  // Day by day (model/DayOutcomes.h): CurvePlan's days, none when stopped;
  // the model's figure for it; each of Top's loss chance and 5 % quantile,
  // in order, as far as they came.
  std::optional<TDayOutcomes> Days;
  bool DaysStopped = false;
  double ModelTotal = 0;
  struct TDayRisk {
    double LossChance, Low;
  };
  std::vector<TDayRisk> TopRisk;
  std::string DaysError; // what the model raised, if it did
};

// The analysis's last step, in DetailsDaysTab.cpp: the days of the plan
// and of the best plans.
void AnalyseDays(const TStockProblem &Problem, TAnalysis &Analysis, TSearchControl &Control);

class TAnalysisJob : public TWorkerJob {
  Q_OBJECT

public:
  using TWorkerJob::TWorkerJob;
  ~TAnalysisJob() override;

  static constexpr int TopCount = 10;

  // Starts the analysis of the normalised Problem and its Plan (none when no
  // plan makes a profit: the curves then run around the best of the top
  // plans). Does nothing while one runs.
  // With Limits, the best plans and the plan without switching are those
  // within them, and the best plan without them comes too.
  void Start(const TStockProblem &Problem, const std::optional<TOrderPlan> &Plan,
             const TPlanLimits &Limits = TPlanLimits{});

signals:
  // The analysis has ended, on the GUI thread.
  void Finished(const TAnalysis &Result);

private:
  void TaskReturned(std::exception_ptr Error) override;

  std::shared_ptr<TAnalysis> Result; // of the running analysis, or the last one
};
