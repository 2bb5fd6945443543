#include "tests/support/ModelTestSupport.h"

#include <sched.h>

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

bool UnderCpuMask(int Count, const std::function<void()> &Probe) {
  cpu_set_t Old;
  if (sched_getaffinity(0, sizeof Old, &Old) != 0 || CPU_COUNT(&Old) < Count)
    return false;
  cpu_set_t Mask;
  CPU_ZERO(&Mask);
  for (int Cpu = 0, Taken = 0; Cpu < CPU_SETSIZE && Taken < Count; ++Cpu)
    if (CPU_ISSET(Cpu, &Old)) {
      CPU_SET(Cpu, &Mask);
      ++Taken;
    }
  if (sched_setaffinity(0, sizeof Mask, &Mask) != 0)
    return false;
  Probe();
  sched_setaffinity(0, sizeof Old, &Old);
  return true;
}
