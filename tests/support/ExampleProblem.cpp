/*
 * Fills a stock problem with fixed prices, switch shares and sale frequencies at six levels, then
 * normalises the frequencies, so that tests start from known input.
 */
#include "tests/support/ExampleProblem.h"

TStockProblem InitialExample() {
  TStockProblem P{};
  const double Purchase[] = {0.5, 0.7, 1.0}, Sale[] = {1.0, 1.2, 2.0}, Return[] = {0.2, 0.3, 0.4};
  for (int t = 0; t < TitleCount; ++t) {
    P.PurchasePrice[t] = Purchase[t];
    P.SalePrice[t] = Sale[t];
    P.ReturnPrice[t] = Return[t];
  }
  // The diagonal is not listed; it keeps the zero from P{}.
  P.SwitchShare[0][1] = 0.4;
  P.SwitchShare[0][2] = 0.0;
  P.SwitchShare[1][0] = 0.6;
  P.SwitchShare[1][2] = 0.1;
  P.SwitchShare[2][0] = 0.3;
  P.SwitchShare[2][1] = 0.5;
  P.LevelCount = 6;
  // Entry k here belongs to column k of Freq.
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
