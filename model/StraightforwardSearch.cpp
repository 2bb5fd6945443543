#include "model/StraightforwardSearch.h"

#include "model/PlanEvaluation.h"
#include "model/internal/SearchProgress.h"

namespace {

// How often the search publishes its progress and looks for a stop
// request, in plans.
constexpr uint64_t CheckInterval = 256;

} // namespace

void SearchBestPlanStraightforward(const TStockProblem &Problem, const TImprovementEvent &OnImprovement,
                                   TSearchControl *Control) {
  SearchBestPlanStraightforward(Problem, nullptr, OnImprovement, Control);
}

void SearchBestPlanStraightforward(const TStockProblem &Problem, const std::function<bool(const TOrderPlan &)> &Admits,
                                   const TImprovementEvent &OnImprovement, TSearchControl *Control) {
  // 64-bit counters: with m = INT32_MAX an inclusive 32-bit loop would wrap.
  const int64_t m = MaxLevel(Problem);
  if (Control) {
    TSearchProgress::Start(*Control, static_cast<int32_t>(m));
    if (Control->StopRequested()) {
      TSearchProgress::Finish(*Control, 0);
      return;
    }
  }
  double Best = 0;
  uint64_t Examined = 0;
  TOrderPlan Plan{};
  for (int64_t a = 0; a <= m; ++a) {
    Plan.Stock[0] = static_cast<int32_t>(a);
    for (int64_t b = 0; b <= m; ++b) {
      Plan.Stock[1] = static_cast<int32_t>(b);
      for (int64_t c = 0; c <= m; ++c) {
        Plan.Stock[2] = static_cast<int32_t>(c);
        const TPlanOutcome Outcome = EvaluatePlan(Problem, Plan);
        if (Outcome.Total > Best && (!Admits || Admits(Plan))) {
          OnImprovement(Plan, Outcome);
          Best = Outcome.Total;
        }
        // Every improvement among the first Examined plans is reported.
        if (Control && ++Examined % CheckInterval == 0) {
          TSearchProgress::SetExamined(*Control, Examined);
          if (Control->StopRequested()) {
            TSearchProgress::Finish(*Control, Examined);
            return;
          }
        }
      }
    }
  }
  if (Control)
    TSearchProgress::Finish(*Control, TSearchControl::PlanCount(static_cast<int32_t>(m)));
}
