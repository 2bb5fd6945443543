#include "tests/support/ModelTestSupport.h"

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
    Result.push_back({Plan, Outcome});
  });
  return Result;
}

TStockProblem ThreeHundred() {
  TStockProblem P = InitialExample();
  P.LevelCount = 12;
  for (int k = 0; k < 12; ++k) {
    P.Level[k] = (k * 300) / 11;
    for (int t = 0; t < TitleCount; ++t)
      P.Frequency[t][k] = 1 + (k * 7 + t * 5) % 11;
  }
  NormaliseFrequencies(P);
  return P;
}

bool SameOutcome(const TPlanOutcome &A, const TPlanOutcome &B) { return std::memcmp(&A, &B, sizeof A) == 0; }
