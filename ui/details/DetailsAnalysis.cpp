#include "ui/details/DetailsAnalysis.h"

#include "model/CalculationAnswer.h"

#include <limits>

namespace {

// The plan a comparison shows of an answer: none where no copies is the
// answer (its total counts as 0) or there is no plan.
std::optional<TRankedPlan> ShownPlanOf(const TCalculationAnswer &Answer) {
  if (Answer.Kind == TAnswerKind::Improvement || Answer.Kind == TAnswerKind::AtALoss)
    return Answer.Best;
  return std::nullopt;
}

} // namespace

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

      const TCalculationAnswer Alone = AnswerCalculation(WithoutSwitching(Problem), Limits, Control);
      A.NoSwitch = ShownPlanOf(Alone);
      A.NoSwitchKind = Alone.Kind;
      A.NoSwitchStopped = Alone.Stopped;
      A.NoSwitchDone = true;

      if (HasLimits(Limits)) {
        const TCalculationAnswer Free = AnswerCalculation(Problem, TPlanLimits{}, Control);
        A.Unlimited = ShownPlanOf(Free);
        A.UnlimitedStopped = Free.Stopped;
        A.UnlimitedDone = true;
      }

      A.CurvePlan = Plan;
      if (!A.CurvePlan && !A.Top.empty())
        A.CurvePlan = A.Top.front().Plan;
      // Every point the model gives; the chart thins them to its width.
      if (A.CurvePlan)
        for (int t = 0; t < TitleCount; ++t)
          A.Curve[t] = ProfitCurve(Problem, *A.CurvePlan, t, std::numeric_limits<int>::max());
      if (A.CurvePlan)
        for (int t = 0; t < TitleCount; ++t)
          A.CurveBreaks[t] = CurveBreaks(Problem, Limits, *A.CurvePlan, t, A.Curve[t]);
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
