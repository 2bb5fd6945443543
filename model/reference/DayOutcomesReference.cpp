#include "model/reference/DayOutcomesReference.h"

#include "model/PlanEvaluation.h"
#include "model/internal/DaySteps.h"

#include <map>

TDayOutcomes DayOutcomesStraightforward(const TStockProblem &Problem, const TOrderPlan &Plan) {
  using LD = long double;
  const DaySteps::TDays Days(Problem, Plan);
  TStockProblem Day = Problem;
  std::map<uint64_t, LD> Merged;
  for (const DaySteps::TDay &D0 : Days.Title[0]) {
    DaySteps::SetDayRow(Day, 0, D0.Column);
    std::map<uint64_t, LD> Block;
    for (const DaySteps::TDay &D1 : Days.Title[1]) {
      DaySteps::SetDayRow(Day, 1, D1.Column);
      for (const DaySteps::TDay &D2 : Days.Title[2]) {
        DaySteps::SetDayRow(Day, 2, D2.Column);
        const LD W = D0.Probability * D1.Probability * D2.Probability;
        const auto [At, New] = Block.try_emplace(DaySteps::OrderKey(EvaluatePlan(Day, Plan).Total), W);
        if (!New)
          At->second += W;
      }
    }
    for (const auto &[Key, Sum] : Block) {
      const auto [At, New] = Merged.try_emplace(Key, Sum);
      if (!New)
        At->second += Sum;
    }
  }
  TDayOutcomes Out;
  std::vector<LD> Sums;
  for (const auto &[Key, Sum] : Merged) {
    Out.Total.push_back(DaySteps::KeyTotal(Key));
    Sums.push_back(Sum);
  }
  DaySteps::Summarise(Days, Sums, Out);
  return Out;
}
