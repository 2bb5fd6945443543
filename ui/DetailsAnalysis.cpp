#include "ui/DetailsAnalysis.h"

#include <limits>

TAnalysisJob::~TAnalysisJob() { Abandon(); }

void TAnalysisJob::Start(const TStockProblem &Problem, const std::optional<TOrderPlan> &Plan,
                         const TPlanLimits &Limits) {
  if (Running())
    return;
  // The worker fills it; the GUI thread reads it once the worker is joined.
  auto R = std::make_shared<TAnalysis>();
  Result = R;
  StartTask([Problem, Plan, Limits, R](TSearchControl &Control, const TPost &) {
    TAnalysis &A = *R;
    try {
      A.Top = SearchTopPlans(Problem, Limits, TopCount, &Control);
      A.TopStopped = Control.Stopped();

      std::optional<TRankedPlan> Best;
      SearchBestPlan(
          WithoutSwitching(Problem), Limits,
          [&Best](const TOrderPlan &P, const TPlanOutcome &O) {
            Best = TRankedPlan{P, O};
          },
          Control);
      A.NoSwitch = Best;
      A.NoSwitchStopped = Control.Stopped();
      A.NoSwitchDone = true;

      if (HasLimits(Limits)) {
        std::optional<TRankedPlan> Free;
        SearchBestPlan(
            Problem,
            [&Free](const TOrderPlan &P, const TPlanOutcome &O) {
              Free = TRankedPlan{P, O};
            },
            Control);
        A.Unlimited = Free;
        A.UnlimitedStopped = Control.Stopped();
        A.UnlimitedDone = true;
      }

      A.CurvePlan = Plan;
      if (!A.CurvePlan && !A.Top.empty())
        A.CurvePlan = A.Top.front().Plan;
      // Every point the model gives; the chart thins them to its width.
      if (A.CurvePlan)
        for (int t = 0; t < TitleCount; ++t)
          A.Curve[t] = ProfitCurve(Problem, *A.CurvePlan, t, std::numeric_limits<int>::max());
      if (A.CurvePlan) {
        A.Ranges = PriceRanges(Problem, *A.CurvePlan, &Control);
        A.RangesStopped = Control.Stopped();
        A.RangesDone = true;
      }
      AnalyseDays(Problem, A, Control);
    } catch (...) {
      A.Error = std::current_exception();
    }
  });
}

void TAnalysisJob::TaskReturned(std::exception_ptr) { emit Finished(*Result); }
