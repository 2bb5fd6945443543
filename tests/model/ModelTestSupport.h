#pragma once

#include "model/StockModel.h"
#include "tests/support/ExampleProblem.h"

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

// The shortest text that reads back as the same double, e.g. 0.1 -> "0.1".
std::string Shortest(double Value);
// Fifteen significant digits, the way the window shows results.
std::string Digits15(double Value);

bool SameBits(double A, double B);
bool SameOutcome(const TPlanOutcome &A, const TPlanOutcome &B);
