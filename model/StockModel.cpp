#include "model/StockModel.h"

#include "model/BoundedSearch.h"
#include "model/PlanSteps.h"
#include "core/Float.h"

#include <algorithm>
#include <limits>

namespace {

using PlanSteps::UsedLevels;

// How often the straightforward search publishes its progress and looks
// for a stop request. A plan of 99 levels takes a few microseconds.
constexpr uint64_t CheckInterval = 256;

} // namespace

void NormaliseFrequencies(TStockProblem &Problem) {
  const int Count = UsedLevels(Problem);
  for (auto &Row : Problem.Frequency) {
    double RowTotal = 0;
    for (int k = 0; k < Count; ++k)
      RowTotal = StoreDouble(static_cast<long double>(RowTotal) + Row[k]);
    if (RowTotal == 0)
      continue;
    // The quotient stays in extended precision; only the products are stored.
    const long double Factor = 100.0L / RowTotal;
    for (int k = 0; k < Count; ++k)
      Row[k] = StoreDouble(Factor * Row[k]);
  }
}

int32_t MaxLevel(const TStockProblem &Problem) {
  int32_t Result = 0;
  const int Count = UsedLevels(Problem);
  for (int k = 0; k < Count; ++k)
    if (Problem.Level[k] >= Result)
      Result = Problem.Level[k];
  return Result;
}

TPlanOutcome EvaluatePlan(const TStockProblem &Problem, const TOrderPlan &Plan) {
  TPlanOutcome Out{};
  // Own demand: what each title sells to its own customers, what is left,
  // and what is asked for in vain.
  for (int t = 0; t < TitleCount; ++t) {
    const PlanSteps::TOwnDemand Own = PlanSteps::OwnDemand(Problem, t, Plan.Stock[t]);
    Out.Sold[t] = Own.Sold;
    Out.Leftover[t] = Own.Leftover;
    Out.Shortage[t] = Own.Shortage;
  }
  // Switching demand: the part of the shortage that goes looking for one of
  // the other titles, offered in full to each of them.
  for (int t = 0; t < TitleCount; ++t)
    Out.Shortage[t] = PlanSteps::SwitchingDemand(Problem, t, Out.Shortage[t]);
  // Extra sales to switchers, as far as the leftovers go; then the profits.
  PlanSteps::FinishPlan(Problem, Plan, Out);
  return Out;
}

void TSearchControl::Reset() {
  Source = std::stop_source();
  StoppedFlag.store(false, std::memory_order_relaxed);
  ExaminedCount.store(0, std::memory_order_relaxed);
  TotalCount.store(0, std::memory_order_relaxed);
}

uint64_t TSearchControl::PlanCount(int32_t MaxLevel) noexcept {
  const uint64_t Side = static_cast<uint64_t>(std::max<int32_t>(MaxLevel, 0)) + 1; // at most 2^31
  const uint64_t Square = Side * Side;                                             // at most 2^62
  constexpr uint64_t Max = std::numeric_limits<uint64_t>::max();
  return Square > Max / Side ? Max : Square * Side;
}

void TSearchControl::Start(int32_t MaxLevel) noexcept {
  StoppedFlag.store(false, std::memory_order_relaxed);
  ExaminedCount.store(0, std::memory_order_relaxed);
  TotalCount.store(PlanCount(MaxLevel), std::memory_order_relaxed);
}

void TSearchControl::Finish(uint64_t Count) noexcept {
  ExaminedCount.store(Count, std::memory_order_relaxed);
  StoppedFlag.store(Count < Total(), std::memory_order_release);
}

void SearchBestPlanStraightforward(const TStockProblem &Problem, const TImprovementEvent &OnImprovement,
                                   TSearchControl *Control) {
  // 64-bit counters: with m = INT32_MAX an inclusive 32-bit loop would wrap.
  const int64_t m = MaxLevel(Problem);
  if (Control) {
    Control->Start(static_cast<int32_t>(m));
    if (Control->StopRequested()) {
      Control->Finish(0);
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
        if (Outcome.Total > Best) {
          OnImprovement(Plan, Outcome);
          Best = Outcome.Total;
        }
        // Every improvement among the first Examined plans is reported.
        if (Control && ++Examined % CheckInterval == 0) {
          Control->SetExamined(Examined);
          if (Control->StopRequested()) {
            Control->Finish(Examined);
            return;
          }
        }
      }
    }
  }
  if (Control)
    Control->Finish(TSearchControl::PlanCount(static_cast<int32_t>(m)));
}

// The bounded search declines exactly what the fast search declines
// (values that could overflow, or are not finite) and takes larger levels,
// so the fast search is left as a reference.
void SearchBestPlan(const TStockProblem &Problem, const TImprovementEvent &OnImprovement) {
  if (!SearchBestPlanBounded(Problem, OnImprovement, nullptr, 0))
    SearchBestPlanStraightforward(Problem, OnImprovement, nullptr);
}

void SearchBestPlan(const TStockProblem &Problem, const TImprovementEvent &OnImprovement, TSearchControl &Control) {
  if (!SearchBestPlanBounded(Problem, OnImprovement, &Control, Control.ThreadCount()))
    SearchBestPlanStraightforward(Problem, OnImprovement, &Control);
}
