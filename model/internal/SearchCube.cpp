#include "model/internal/SearchCube.h"

#include <cstdint>

TTablesBuild TSearchCube::SetUp(const TSearchControl *Control, unsigned Threads, const TLimitCuts *Limits) {
  SizePlanTables(MaxLevel(Problem), Filled);
  const TTablesBuild Build = FillPlanTablesOnThreads(Problem, Control, Threads, Filled);
  if (Build != TTablesBuild::Ready)
    return Build;
  if (!FinishPlanTables(Problem, Filled))
    return TTablesBuild::Declined;
  Limited = Limits != nullptr;
  if (Limited) {
    Cuts = *Limits;
    PrepareLimitCuts(Problem, Filled, Cuts);
  }
  return TTablesBuild::Ready;
}

PlanBounds::TPlanCube TSearchCube::Cube() const {
  using PlanBounds::BuildTree;
  return {Problem,
          Filled,
          {BuildTree(Filled, 0), BuildTree(Filled, 1), BuildTree(Filled, 2)},
          Filled.Side,
          static_cast<uint64_t>(Filled.Side) * static_cast<uint64_t>(Filled.Side),
          Limited ? &Cuts : nullptr};
}
