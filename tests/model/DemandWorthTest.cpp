// What the estimate is worth, shown on a synthetic seller: each title's
// true demand is a known discrete distribution, the seller's deliveries
// vary around its median, and 120 days are recorded. The plan from the
// estimated table, valued under the true distribution, earns more than the
// plan from the sales taken as demand, and nearly what the plan from the
// true table earns. The seed is fixed: the figures are those of docs/user-guide.md.

#include "tests/support/ExampleProblem.h"

#include "model/DemandHistory.h"
#include "model/DemandTable.h"
#include "model/StockModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

namespace {

using LD = long double;

constexpr int RecordDays = 120;
constexpr int TrueLevels = MaxLevelCount; // demand 0..98
// The titles' mean demands: Poisson distributions, cut at 98 (the mass
// beyond is below 10^-22) and normalised.
constexpr double MeanDemand[TitleCount] = {30, 20, 12};

// The seller's history. Uniform draws from the generator's raw output, so
// that the record is the same with every standard library.
class TSeller {
public:
  explicit TSeller(uint64_t Seed) : Random(Seed) {
    for (int t = 0; t < TitleCount; ++t) {
      LD P = std::exp(static_cast<LD>(-MeanDemand[t])), Sum = 0;
      for (int k = 0; k < TrueLevels; ++k) {
        Pmf[t][k] = P;
        Sum += P;
        P = P * MeanDemand[t] / (k + 1);
      }
      LD Cumulative = 0;
      Median[t] = -1;
      for (int k = 0; k < TrueLevels; ++k) {
        Pmf[t][k] /= Sum;
        Cumulative += Pmf[t][k];
        Cdf[t][k] = Cumulative;
        if (Median[t] < 0 && Cumulative >= 0.5L)
          Median[t] = k;
      }
    }
  }

  // The true problem: the built-in example's prices and shares, and the
  // true distributions over the levels 0..98.
  TStockProblem TrueProblem() const {
    TStockProblem P = InitialExample();
    P.LevelCount = TrueLevels;
    for (int k = 0; k < TrueLevels; ++k) {
      P.Level[k] = k;
      for (int t = 0; t < TitleCount; ++t)
        P.Frequency[t][k] = static_cast<double>(100 * Pmf[t][k]);
    }
    return P;
  }

  // One day of a title: demand drawn from the true distribution; the
  // delivery the median, up to 8 copies more or fewer.
  TSalesDay Day(int t) {
    const LD U = static_cast<LD>(Random() >> 11) * 0x1p-53L;
    int32_t Demand = TrueLevels - 1;
    for (int k = 0; k < TrueLevels; ++k)
      if (U < Cdf[t][k]) {
        Demand = k;
        break;
      }
    const auto Delivered = std::max<int32_t>(0, Median[t] + static_cast<int32_t>(Random() % 17) - 8);
    return {Delivered, std::min(Demand, Delivered)};
  }

private:
  std::mt19937_64 Random;
  LD Pmf[TitleCount][TrueLevels] = {}, Cdf[TitleCount][TrueLevels] = {};
  int32_t Median[TitleCount] = {};
};

TOrderPlan BestPlan(const TStockProblem &P) {
  TOrderPlan Best{{0, 0, 0}};
  SearchBestPlan(P, [&](const TOrderPlan &Plan, const TPlanOutcome &) { Best = Plan; });
  return Best;
}

TStockProblem WithTable(TStockProblem P, const std::array<TDemandEstimate, TitleCount> &Estimates) {
  FillDemand(MakeDemandTable(Estimates), P);
  return P;
}

TEST(DemandWorth, TheEstimatedTableEarnsNearlyWhatTheTrueOneDoes) {
  TSeller Seller(20240620);
  std::array<std::vector<TSalesDay>, TitleCount> Record;
  for (int Day = 0; Day < RecordDays; ++Day)
    for (int t = 0; t < TitleCount; ++t)
      Record[t].push_back(Seller.Day(t));

  std::array<TDemandEstimate, TitleCount> Estimated, Naive;
  int SoldOut = 0;
  for (int t = 0; t < TitleCount; ++t) {
    Estimated[t] = EstimateDemand(Record[t]);
    SoldOut += Estimated[t].SoldOutDays;
    // Sales taken as demand: the same days, none of them sold out.
    std::vector<TSalesDay> AsDemand;
    for (const TSalesDay &D : Record[t])
      AsDemand.push_back({D.Sold + 1, D.Sold});
    Naive[t] = EstimateDemand(AsDemand);
  }

  const TStockProblem Truth = Seller.TrueProblem();
  const TOrderPlan TruePlan = BestPlan(Truth);
  const TOrderPlan EstimatedPlan = BestPlan(WithTable(Truth, Estimated));
  const TOrderPlan NaivePlan = BestPlan(WithTable(Truth, Naive));
  const double TrueProfit = EvaluatePlan(Truth, TruePlan).Total;
  const double EstimatedProfit = EvaluatePlan(Truth, EstimatedPlan).Total;
  const double NaiveProfit = EvaluatePlan(Truth, NaivePlan).Total;

  auto text = [](const TOrderPlan &Plan, double Profit) {
    char Buffer[96];
    std::snprintf(Buffer, sizeof Buffer, "(%d, %d, %d) %.4f", Plan.Stock[0], Plan.Stock[1], Plan.Stock[2], Profit);
    return std::string(Buffer);
  };
  RecordProperty("SoldOutDays", SoldOut);
  RecordProperty("TruePlan", text(TruePlan, TrueProfit));
  RecordProperty("EstimatedPlan", text(EstimatedPlan, EstimatedProfit));
  RecordProperty("SalesAsDemandPlan", text(NaivePlan, NaiveProfit));
  std::printf("sold-out days %d of %d; expected profit under the true demand: true table %s, estimated %s, "
              "sales as demand %s\n",
              SoldOut, RecordDays * TitleCount, text(TruePlan, TrueProfit).c_str(),
              text(EstimatedPlan, EstimatedProfit).c_str(), text(NaivePlan, NaiveProfit).c_str());

  EXPECT_GT(EstimatedProfit, NaiveProfit);
  EXPECT_GE(EstimatedProfit, 0.97 * TrueProfit);
  EXPECT_LE(EstimatedProfit, TrueProfit); // the true plan is the best there is
}

} // namespace
