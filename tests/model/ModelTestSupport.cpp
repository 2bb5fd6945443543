/*
 * Builds bare problems, records what a search reports, and renders or compares doubles so that
 * tests can check results exactly.
 */
#include "tests/model/ModelTestSupport.h"

#include <charconv>
#include <cstdio>
#include <cstring>

TStockProblem EmptyProblem(std::vector<int32_t> Levels) {
  TStockProblem P{};
  P.LevelCount = static_cast<int32_t>(Levels.size());
  for (size_t k = 0; k < Levels.size(); ++k)
    P.Level[k] = Levels[k];
  return P;
}

std::vector<TImprovement> Improvements(const TStockProblem &Problem) {
  std::vector<TImprovement> Result;
  SearchBestPlan(Problem, [&](const TOrderPlan &Plan, const TPlanOutcome &Outcome) {
    // Copies both arguments, so the list stays valid after the search returns.
    Result.push_back({Plan, Outcome});
  });
  return Result;
}

std::string Shortest(double Value) {
  char Buffer[64];
  // to_chars writes no terminating zero, so End marks the length.
  const auto End = std::to_chars(Buffer, Buffer + sizeof Buffer, Value).ptr;
  return std::string(Buffer, End);
}

std::string Digits15(double Value) {
  char Buffer[64];
  std::snprintf(Buffer, sizeof Buffer, "%.15g", Value);
  return Buffer;
}

// Unlike ==, tells 0.0 from -0.0 and lets a NaN match its own bit pattern.
bool SameBits(double A, double B) { return std::memcmp(&A, &B, sizeof A) == 0; }

bool SameOutcome(const TPlanOutcome &A, const TPlanOutcome &B) { return std::memcmp(&A, &B, sizeof A) == 0; }
