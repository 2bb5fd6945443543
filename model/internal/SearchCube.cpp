#include "model/internal/SearchCube.h"

#include "model/internal/PlanSteps.h"
#include "model/internal/WorkerPool.h"

#include <cmath>
#include <cstdint>
#include <vector>

TTablesBuild TSearchCube::SetUp(const TSearchControl *Control, unsigned Threads, const TLimitCuts *Limits) {
  SizePlanTables(MaxLevel(Problem), Filled);
  const TTablesBuild Build = FillPlanTablesOnThreads(Problem, Control, Threads, Filled);
  if (Build != TTablesBuild::Ready)
    return Build;
  if (!FinishPlanTables(Problem, Filled))
    return TTablesBuild::Declined;
  PoolThreads = Threads;
  Limited = Limits != nullptr;
  if (Limited) {
    Cuts = *Limits;
    PrepareLimitCuts(Problem, Filled, Cuts);
  }
  return TTablesBuild::Ready;
}

PlanBounds::TPlanCube TSearchCube::Cube() const {
  using PlanBounds::BuildTree;
  PlanBounds::TPlanCube Cube{Problem,
                             Filled,
                             {BuildTree(Filled, 0), BuildTree(Filled, 1), BuildTree(Filled, 2)},
                             Filled.Side,
                             static_cast<uint64_t>(Filled.Side) * static_cast<uint64_t>(Filled.Side),
                             Limited ? &Cuts : nullptr};
  if (Limited)
    PriceBudget(Cube);
  return Cube;
}

// Each(t) for each title, on threads of the pool too where the search
// has them and the tables are large.
template <class TEach> void TSearchCube::ForEachTitle(TEach &&Each) const {
  if (PoolThreads < 2 || Filled.Side < ParallelTitles) {
    for (int t = 0; t < TitleCount; ++t)
      Each(t);
    return;
  }
  TWorkerGroup Others(TitleCount - 1, [&](unsigned i) { Each(static_cast<int>(i) + 1); });
  Each(0);
  Others.Wait();
}

// A budget that binds priced into the bounds (BoundedSearch.h): where
// every purchase price is at least 0, so that each cost rises with the
// stock, and the budget is finite and at least 0.
void TSearchCube::PriceBudget(PlanBounds::TPlanCube &Cube) const {
  const double Budget = Cuts.Budget();
  if (!Cuts.ChecksBudget() || !(Budget >= 0) || !std::isfinite(Budget))
    return;
  const std::vector<double>(&Cost)[TitleCount] = Cuts.Costs;
  double Costliest = 0;
  for (int t = 0; t < TitleCount; ++t) {
    if (!(Problem.PurchasePrice[t] >= 0) || !std::isfinite(Problem.PurchasePrice[t]))
      return;
    Costliest += Cost[t].back();
  }
  PlanBounds::TTitleHulls Hulls[TitleCount];
  ForEachTitle([&](int t) { PlanBounds::BuildTitleHulls(Cube.Trees[t], Cost[t], Hulls[t]); });
  const double Price = PlanBounds::BudgetPrice(Hulls, Budget);
  if (!(Price > 0) || !std::isfinite(Price * (Budget + Costliest)))
    return;
  // A plan admitted costs at most the budget up to the two roundings of
  // the sum of its costs in extended precision (LimitCuts.h): Within, the
  // budget widened by far more than that, bounds its exact cost.
  const double Within = Budget + 0x1p-50 * (Budget + Costliest);
  double Largest[TitleCount];
  ForEachTitle([&](int t) { Largest[t] = PlanBounds::AddPricedTree(Cube.Trees[t], Cost[t], Price); });
  const double Shares = (Largest[0] + Largest[1]) + Largest[2];
  // Each priced share (a share less a rounded charge, rounded), their sum
  // and the charge of the budget are within a few units of the last place
  // of the magnitudes summed here, the tables' Error covering the shares'
  // own roundings and the estimate's as in the split bound: 32 units.
  const double Magnitude = Shares + 2 * Price * Costliest + Price * Within;
  Cube.Price = Price;
  Cube.PricedAdded = Price * Within + 2 * Filled.Error + 32 * 0x1p-53 * Magnitude + 0x1p-1000;
}
