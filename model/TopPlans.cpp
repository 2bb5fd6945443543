// The best few plans.

#include "model/PlanReport.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace {

// How often the straightforward ranking publishes its progress and looks
// for a stop request.
constexpr uint64_t CheckInterval = 256;

std::array<int32_t, TitleCount> Key(const TOrderPlan &Plan) { return {Plan.Stock[0], Plan.Stock[1], Plan.Stock[2]}; }

// True when A ranks before B: a greater total, or an equal one and earlier
// in loop order.
bool RanksBefore(const TRankedPlan &A, const TRankedPlan &B) {
  if (A.Outcome.Total != B.Outcome.Total)
    return A.Outcome.Total > B.Outcome.Total;
  return Key(A.Plan) < Key(B.Plan);
}

// The Count best plans seen, the worst of them on top of a heap.
class TTopList {
public:
  explicit TTopList(size_t Count) : Count(Count) {}
  bool Full() const { return Plans.size() >= Count; }
  const TRankedPlan &Worst() const { return Plans.front(); }
  void Add(const TRankedPlan &Plan) {
    if (Count == 0)
      return;
    if (!Full()) {
      Plans.push_back(Plan);
      std::push_heap(Plans.begin(), Plans.end(), RanksBefore);
    } else if (RanksBefore(Plan, Plans.front())) {
      std::pop_heap(Plans.begin(), Plans.end(), RanksBefore);
      Plans.back() = Plan;
      std::push_heap(Plans.begin(), Plans.end(), RanksBefore);
    }
  }
  std::vector<TRankedPlan> Sorted() && {
    std::sort(Plans.begin(), Plans.end(), RanksBefore);
    return std::move(Plans);
  }

private:
  size_t Count;
  std::vector<TRankedPlan> Plans;
};

std::vector<TRankedPlan> TopPlansStraightforward(const TStockProblem &Problem, size_t Count,
                                                 TSearchControl *Control) {
  const int64_t m = MaxLevel(Problem);
  TTopList Top(Count);
  uint64_t Examined = 0;
  TOrderPlan Plan{};
  for (int64_t a = 0; a <= m; ++a) {
    Plan.Stock[0] = static_cast<int32_t>(a);
    for (int64_t b = 0; b <= m; ++b) {
      Plan.Stock[1] = static_cast<int32_t>(b);
      for (int64_t c = 0; c <= m; ++c) {
        Plan.Stock[2] = static_cast<int32_t>(c);
        Top.Add({Plan, EvaluatePlan(Problem, Plan)});
        if (Control && ++Examined % CheckInterval == 0) {
          Control->SetExamined(Examined);
          if (Control->StopRequested()) {
            Control->MarkStopped();
            return std::move(Top).Sorted();
          }
        }
      }
    }
  }
  if (Control)
    Control->SetExamined(TSearchControl::PlanCount(static_cast<int32_t>(m)));
  return std::move(Top).Sorted();
}

} // namespace

std::vector<TRankedPlan> SearchTopPlans(const TStockProblem &Problem, int Count, TSearchControl *Control) {
  if (Control)
    Control->Start(MaxLevel(Problem));
  if (Count <= 0)
    return {};
  return TopPlansStraightforward(Problem, static_cast<size_t>(Count), Control);
}
