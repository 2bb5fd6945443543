#pragma once

// The parts of one day's evaluation (DayOutcomes.h) shared by the
// distribution of the day's total and by the straightforward enumeration
// it is tested against: each title's days, the combination's total from
// them, the order of totals, and the summary of the merged totals.

#include "model/internal/PlanSteps.h"

#include <bit>
#include <cstdint>
#include <vector>

namespace DaySteps {

using LD = long double;

// One day of a title: the column drawn (-1 for a title without demand),
// its probability, and the title's own figures that day.
struct TDay {
  int Column = -1;
  LD Probability = 1;
  PlanSteps::TOwnDemand Own;
  double Switching = 0; // the switching demand the shortage makes
};

// Title t's row in the one-day problem of Column: 100 there, 0 elsewhere
// (all 0 for Column -1).
inline void SetDayRow(TStockProblem &Day, int t, int Column) {
  for (double &F : Day.Frequency[t])
    F = 0;
  if (Column >= 0)
    Day.Frequency[t][Column] = 100;
}

// Every title's days, in column order, with their own demand computed by
// the very steps EvaluatePlan takes on the one-day problem.
struct TDays {
  const TStockProblem &Problem;
  const TOrderPlan &Plan;
  std::vector<TDay> Title[TitleCount];

  TDays(const TStockProblem &P, const TOrderPlan &Pl) : Problem(P), Plan(Pl) {
    TStockProblem Day = P;
    const int Count = UsedLevels(P);
    for (int t = 0; t < TitleCount; ++t) {
      for (int k = 0; k < Count; ++k)
        if (P.Frequency[t][k] != 0)
          Title[t].push_back({k, static_cast<LD>(P.Frequency[t][k]) / 100.0L, {}, 0});
      if (Title[t].empty())
        Title[t].push_back({});
      for (TDay &D : Title[t]) {
        SetDayRow(Day, t, D.Column);
        D.Own = PlanSteps::OwnDemand(Day, t, Pl.Stock[t]);
        D.Switching = PlanSteps::SwitchingDemand(P, t, D.Own.Shortage);
      }
    }
  }
};

// The total of title 0's day I, title 1's day J (SetSecond) and title 2's
// day K: EvaluatePlan's last steps on the days' own figures.
class TCombination {
public:
  TCombination(const TDays &D, size_t I) : Days(D), First(D.Title[0][I]) {}
  void SetSecond(size_t J) { Second = &Days.Title[1][J]; }
  double Total(size_t K) const {
    const TDay &Third = Days.Title[2][K];
    const TDay *Day[TitleCount] = {&First, Second, &Third};
    TPlanOutcome Out{};
    for (int t = 0; t < TitleCount; ++t) {
      Out.Sold[t] = Day[t]->Own.Sold;
      Out.Leftover[t] = Day[t]->Own.Leftover;
      Out.Shortage[t] = Day[t]->Switching;
    }
    PlanSteps::FinishPlan(Days.Problem, Days.Plan, Out);
    return Out.Total;
  }

private:
  const TDays &Days;
  const TDay &First;
  const TDay *Second = nullptr;
};

// A total's bits as a key whose unsigned order is the totals' order, -0
// before +0; and back.
inline uint64_t OrderKey(double Total) {
  const uint64_t Bits = std::bit_cast<uint64_t>(Total);
  return Bits >> 63 ? ~Bits : Bits | (uint64_t{1} << 63);
}
inline double KeyTotal(uint64_t Key) { return std::bit_cast<double>(Key >> 63 ? Key & ~(uint64_t{1} << 63) : ~Key); }

// A distinct total of one block and the sum of its probabilities there.
struct TBlockSum {
  uint64_t Key;
  LD Sum;
};

// Rounds the merged sums into Out.Probability (Out.Total already holds
// the totals, ascending) and adds the summary figures; Out is a
// TDayOutcomes (DayOutcomes.h).
template <typename TOutcomes> void Summarise(const TDays &Days, const std::vector<LD> &Sums, TOutcomes &Out) {
  Out.Probability.resize(Sums.size());
  for (size_t r = 0; r < Sums.size(); ++r)
    Out.Probability[r] = StoreDouble(Sums[r]);
  LD Mean = 0, Loss = 0;
  for (size_t r = 0; r < Sums.size(); ++r) {
    Mean += static_cast<LD>(Out.Probability[r]) * Out.Total[r];
    if (Out.Total[r] < 0)
      Loss += Out.Probability[r];
  }
  Out.Mean = StoreDouble(Mean);
  Out.LossChance = StoreDouble(Loss);
  for (int t = 0; t < TitleCount; ++t) {
    LD SellOut = 0;
    for (const TDay &D : Days.Title[t])
      if (D.Column >= 0 && Days.Problem.Level[D.Column] >= Days.Plan.Stock[t])
        SellOut += D.Probability;
    Out.SellOutChance[t] = StoreDouble(SellOut);
  }
}

} // namespace DaySteps
