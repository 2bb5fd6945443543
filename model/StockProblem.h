#pragma once

// The newspaper seller's stock problem: the data of one calculation, an
// order plan and its outcome, and the rules of the data that every part of
// the model keeps to.
//
// Every number is computed in the x87 80-bit extended format and rounded to
// a double where it is stored into a field, so the results are the same to
// the bit on every run and every machine.

#include <algorithm>
#include <cstdint>

constexpr int TitleCount = 3;
constexpr int MaxLevelCount = 99;

// The input of one calculation. Title 0 is "Известия", 1 "Правда",
// 2 "SPID-инфо". Nothing is validated: any finite values are computed with
// as they are. LevelCount is taken as 0 when negative and as MaxLevelCount
// when larger (UsedLevels).
struct TStockProblem {
  double PurchasePrice[TitleCount];
  double SalePrice[TitleCount];
  double ReturnPrice[TitleCount];
  // SwitchShare[i][j], i != j: share of title i's disappointed customers who
  // take title j instead. The diagonal is never read.
  double SwitchShare[TitleCount][TitleCount];
  int32_t LevelCount;
  int32_t Level[MaxLevelCount];
  // Frequency[t][k]: how often title t's demand equals Level[k]; whole
  // numbers until NormaliseFrequencies turns each row into percentages.
  double Frequency[TitleCount][MaxLevelCount];
};

struct TOrderPlan {
  int32_t Stock[TitleCount];
};

// Quantities are percent-weighted (100 x copies); profits are money.
struct TPlanOutcome {
  double Sold[TitleCount], Leftover[TitleCount], Shortage[TitleCount], Extra[TitleCount], Profit[TitleCount];
  double Total;
};

// The levels in use, Level[0] to Level[UsedLevels - 1]:
//   LevelCount 6 -> 6,  -3 -> 0,  150 -> 99 (MaxLevelCount)
inline int UsedLevels(const TStockProblem &Problem) {
  return std::clamp<int32_t>(Problem.LevelCount, 0, MaxLevelCount);
}

// Turns each frequency row whose total is not zero into percentages, in place.
void NormaliseFrequencies(TStockProblem &Problem);

// The largest demand level, never less than 0.
int32_t MaxLevel(const TStockProblem &Problem);
