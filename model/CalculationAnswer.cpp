#include "model/CalculationAnswer.h"

#include "model/PlanEvaluation.h"

#include <vector>

TCalculationAnswer AnswerCalculation(const TStockProblem &Problem, const TPlanLimits &Limits, TSearchControl &Control,
                                     const TImprovementEvent &OnImprovement) {
  TCalculationAnswer Answer;
  SearchBestPlan(
      Problem, Limits,
      [&](const TOrderPlan &Plan, const TPlanOutcome &Outcome) {
        Answer.Best = TRankedPlan{Plan, Outcome};
        ++Answer.Improvements;
        if (OnImprovement)
          OnImprovement(Plan, Outcome);
      },
      Control);
  Answer.Examined = Control.Examined();
  Answer.Stopped = Control.Stopped();
  if (Answer.Best) {
    Answer.Kind = TAnswerKind::Improvement;
    return Answer;
  }
  if (Answer.Stopped)
    return Answer; // Unfinished
  const TOrderPlan Nothing{};
  if (!HasLimits(Limits) || MeetsLimits(Problem, Limits, Nothing)) {
    Answer.Kind = TAnswerKind::NoCopies;
    Answer.Best = TRankedPlan{Nothing, EvaluatePlan(Problem, Nothing)};
    return Answer;
  }
  // Nothing within the limits beats ordering nothing, which breaks them:
  // the best plan that meets them, if any does, loses money.
  const std::vector<TRankedPlan> First = SearchTopPlans(Problem, Limits, 1, &Control);
  Answer.Stopped = Control.Stopped();
  if (!First.empty()) {
    Answer.Kind = TAnswerKind::AtALoss;
    Answer.Best = First.front();
  } else {
    Answer.Kind = Answer.Stopped ? TAnswerKind::Unfinished : TAnswerKind::NoPlan;
  }
  return Answer;
}

TCalculationAnswer AnswerCalculation(const TStockProblem &Problem, const TPlanLimits &Limits, unsigned ThreadCount) {
  TSearchControl Control;
  Control.SetThreadCount(ThreadCount);
  return AnswerCalculation(Problem, Limits, Control);
}
