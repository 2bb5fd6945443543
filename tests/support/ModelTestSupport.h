#pragma once

// Helpers for the model's tests. No Qt.

#include "model/StockModel.h"
#include "tests/support/ExampleProblem.h"
#include "tests/support/NumberTestSupport.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

// A problem with LevelCount levels and every other field zero.
TStockProblem EmptyProblem(std::vector<int32_t> Levels);

struct TImprovement {
  TOrderPlan Plan;
  TPlanOutcome Outcome;
};

// Every improvement a search reports, in order.
std::vector<TImprovement> Improvements(const TStockProblem &Problem);

// The built-in example's prices and shares with 12 levels up to 300: 27
// million plans, long enough to be stopped on the way and short enough to
// be searched to the end.
TStockProblem ThreeHundred();

// A plan's stocks, comparable in loop order.
using Plan3 = std::array<int32_t, 3>;
inline Plan3 AsArray(const TOrderPlan &P) { return {P.Stock[0], P.Stock[1], P.Stock[2]}; }

bool SameOutcome(const TPlanOutcome &A, const TPlanOutcome &B);

// Runs Probe with the process pinned to the first Count of the CPUs it may
// use, and puts the old mask back; false (Probe not run) when it may use
// fewer, or the mask cannot be set.
bool UnderCpuMask(int Count, const std::function<void()> &Probe);
