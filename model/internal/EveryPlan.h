#pragma once

// The exhaustive loop: every plan of a box of stocks evaluated in loop
// order, with the control's progress and stop. The straightforward search,
// the straightforward ranking (TopPlans.cpp) and the searches within limits
// beyond the largest level (PlanLimits.cpp) ask it.

#include "model/PlanEvaluation.h"
#include "model/SearchControl.h"
#include "model/StockProblem.h"
#include "model/internal/SearchProgress.h"

#include <cstdint>

// The plans with Stock[t] from First[t] to Last[t] (inclusive) for each
// title, in the cube of the stocks 0 to Reach (Reach at least every Last),
// whose counts the control takes: a plan's place in loop order counts
// every plan of the cube before it, searched or not.
struct TPlanBox {
  int64_t First[TitleCount];
  int64_t Last[TitleCount];
  int64_t Reach;
};

// The whole cube of the stocks 0 to m.
inline TPlanBox WholeCube(int64_t m) { return {{0, 0, 0}, {m, m, m}, m}; }

// Hands each plan of Box, Stock[0] outermost, to Visit(Plan, Outcome) with
// EvaluatePlan's outcome. The control, when given, is started for the cube
// of side Reach + 1; every CheckInterval plans the place of the next plan
// is published as examined (every plan before it has been handed to Visit)
// and a stop request ends the loop, the control finished there; a stop
// requested before the start hands nothing. At the end the control is
// finished with the whole cube. An exception from the evaluation or from
// Visit ends the loop and propagates. Returns whether every plan of Box was
// handed.
template <class TVisit>
bool VisitEveryPlan(const TStockProblem &Problem, const TPlanBox &Box, TSearchControl *Control, TVisit &&Visit) {
  constexpr uint64_t CheckInterval = 256;
  const int32_t Reach = static_cast<int32_t>(Box.Reach);
  const uint64_t Side = static_cast<uint64_t>(Box.Reach) + 1; // at most 2^31
  // The place of (a, b, c), below UINT64_MAX where the cube's count
  // saturates: a search not at its end stays below Total().
  const auto Place = [Side](int64_t a, int64_t b, int64_t c) {
    const uint64_t Row = static_cast<uint64_t>(a) * Side + static_cast<uint64_t>(b); // below 2^62
    uint64_t At = 0;
    if (__builtin_mul_overflow(Row, Side, &At) || __builtin_add_overflow(At, static_cast<uint64_t>(c), &At) ||
        At >= UINT64_MAX - 1)
      return UINT64_MAX - 2;
    return At;
  };
  if (Control) {
    TSearchProgress::Start(*Control, Reach);
    if (Control->StopRequested()) {
      TSearchProgress::Finish(*Control, 0);
      return false;
    }
  }
  // 64-bit stocks: with a Last of INT32_MAX an inclusive 32-bit loop would
  // wrap.
  const int64_t First0 = Box.First[0], Last0 = Box.Last[0], First1 = Box.First[1], Last1 = Box.Last[1];
  const int64_t First2 = Box.First[2], Last2 = Box.Last[2];
  uint64_t Evaluated = 0;
  TOrderPlan Plan{};
  for (int64_t a = First0; a <= Last0; ++a) {
    Plan.Stock[0] = static_cast<int32_t>(a);
    for (int64_t b = First1; b <= Last1; ++b) {
      Plan.Stock[1] = static_cast<int32_t>(b);
      for (int64_t c = First2; c <= Last2; ++c) {
        Plan.Stock[2] = static_cast<int32_t>(c);
        Visit(static_cast<const TOrderPlan &>(Plan), EvaluatePlan(Problem, Plan));
        if (Control && ++Evaluated % CheckInterval == 0) {
          const uint64_t Next = c < Last2 ? Place(a, b, c + 1) : Place(a, b, c) + 1;
          TSearchProgress::SetExamined(*Control, Next);
          if (Control->StopRequested()) {
            TSearchProgress::Finish(*Control, Next);
            return false;
          }
        }
      }
    }
  }
  if (Control)
    TSearchProgress::Finish(*Control, TSearchControl::PlanCount(Reach));
  return true;
}
