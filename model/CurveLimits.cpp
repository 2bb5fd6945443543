#include "model/CurveLimits.h"

std::vector<TStockStretch> CurveBreaks(const TStockProblem &Problem, const TPlanLimits &Limits, const TOrderPlan &Plan,
                                       int Title, const std::vector<TCurvePoint> &Curve) {
  std::vector<TStockStretch> Breaks;
  if (!HasLimits(Limits) || Title < 0 || Title >= TitleCount)
    return Breaks;
  TOrderPlan Shown = Plan;
  bool InBreak = false;
  for (const TCurvePoint &Point : Curve) {
    Shown.Stock[Title] = Point.Stock;
    const bool Broken = !MeetsLimits(Problem, Limits, Shown);
    if (Broken && InBreak)
      Breaks.back().Last = Point.Stock;
    else if (Broken)
      Breaks.push_back({Point.Stock, Point.Stock});
    InBreak = Broken;
  }
  return Breaks;
}
