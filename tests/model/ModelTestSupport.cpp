#include "tests/model/ModelTestSupport.h"

#include <charconv>
#include <cstdio>
#include <cstring>

TStockProblem InitialExample() {
  TStockProblem P{};
  const double Purchase[] = {0.5, 0.7, 1.0}, Sale[] = {1.0, 1.2, 2.0}, Return[] = {0.2, 0.3, 0.4};
  for (int t = 0; t < TitleCount; ++t) {
    P.PurchasePrice[t] = Purchase[t];
    P.SalePrice[t] = Sale[t];
    P.ReturnPrice[t] = Return[t];
  }
  P.SwitchShare[0][1] = 0.4;
  P.SwitchShare[0][2] = 0.0;
  P.SwitchShare[1][0] = 0.6;
  P.SwitchShare[1][2] = 0.1;
  P.SwitchShare[2][0] = 0.3;
  P.SwitchShare[2][1] = 0.5;
  P.LevelCount = 6;
  const int32_t Levels[] = {0, 10, 20, 30, 40, 50};
  const double Freq[3][6] = {{3, 17, 37, 29, 12, 2}, {4, 24, 33, 20, 12, 7}, {6, 12, 43, 27, 10, 2}};
  for (int k = 0; k < 6; ++k) {
    P.Level[k] = Levels[k];
    for (int t = 0; t < TitleCount; ++t)
      P.Frequency[t][k] = Freq[t][k];
  }
  NormaliseFrequencies(P);
  return P;
}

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

std::string Shortest(double Value) {
  char Buffer[64];
  const auto End = std::to_chars(Buffer, Buffer + sizeof Buffer, Value).ptr;
  return std::string(Buffer, End);
}

std::string Digits15(double Value) {
  char Buffer[64];
  std::snprintf(Buffer, sizeof Buffer, "%.15g", Value);
  return Buffer;
}

bool SameBits(double A, double B) { return std::memcmp(&A, &B, sizeof A) == 0; }

bool SameOutcome(const TPlanOutcome &A, const TPlanOutcome &B) { return std::memcmp(&A, &B, sizeof A) == 0; }
