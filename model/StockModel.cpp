#include "model/StockModel.h"

#include "platform/Float.h"

#include <algorithm>
#include <limits>

namespace {

// The two other titles of each title, in title order.
constexpr int FirstOther[TitleCount] = {1, 0, 0};
constexpr int SecondOther[TitleCount] = {2, 2, 1};

int UsedLevels(const TStockProblem &Problem) { return std::clamp<int32_t>(Problem.LevelCount, 0, MaxLevelCount); }

// How often the straightforward search publishes its progress and looks
// for a stop request. A plan of 99 levels takes a few microseconds.
constexpr uint64_t CheckInterval = 256;

} // namespace

void NormaliseFrequencies(TStockProblem &Problem) {
  const int Count = UsedLevels(Problem);
  for (auto &Row : Problem.Frequency) {
    double RowTotal = 0;
    for (int k = 0; k < Count; ++k)
      RowTotal = StoreDouble(static_cast<long double>(RowTotal) + Row[k]);
    if (RowTotal == 0)
      continue;
    // The quotient stays in extended precision; only the products are stored.
    const long double Factor = 100.0L / RowTotal;
    for (int k = 0; k < Count; ++k)
      Row[k] = StoreDouble(Factor * Row[k]);
  }
}

int32_t MaxLevel(const TStockProblem &Problem) {
  int32_t Result = 0;
  const int Count = UsedLevels(Problem);
  for (int k = 0; k < Count; ++k)
    if (Problem.Level[k] >= Result)
      Result = Problem.Level[k];
  return Result;
}

TPlanOutcome EvaluatePlan(const TStockProblem &Problem, const TOrderPlan &Plan) {
  using LD = long double;
  TPlanOutcome Out{};
  const int Count = UsedLevels(Problem);

  // Own demand: what each title sells to its own customers, what is left,
  // and what is asked for in vain.
  for (int t = 0; t < TitleCount; ++t) {
    const int64_t q = Plan.Stock[t];
    const double *Freq = Problem.Frequency[t];
    for (int k = 0; k < Count; ++k) {
      const int64_t d = Problem.Level[k];
      const double f = Freq[k];
      if (d >= q) {
        Out.Sold[t] = StoreDouble(static_cast<LD>(q) * f + Out.Sold[t]);
        Out.Shortage[t] = StoreDouble(static_cast<LD>(d - q) * f + Out.Shortage[t]);
      } else {
        Out.Sold[t] = StoreDouble(static_cast<LD>(d) * f + Out.Sold[t]);
        Out.Leftover[t] = StoreDouble(static_cast<LD>(q - d) * f + Out.Leftover[t]);
      }
    }
  }

  // Switching demand: the part of the shortage that goes looking for one of
  // the other titles, offered in full to each of them.
  for (int t = 0; t < TitleCount; ++t) {
    const LD Share1 = static_cast<LD>(Problem.SwitchShare[t][FirstOther[t]]) * 0.5L;
    const LD Share2 = static_cast<LD>(Problem.SwitchShare[t][SecondOther[t]]) * 0.5L;
    const LD Short = Out.Shortage[t];
    Out.Shortage[t] = StoreDouble(Share1 * Short + Share2 * Short);
  }

  // Extra sales to switchers, as far as the leftovers go.
  for (int t = 0; t < TitleCount; ++t) {
    const double A = Out.Shortage[FirstOther[t]];
    const double B = Out.Shortage[SecondOther[t]];
    LD Offered;
    if (A != 0 && B != 0)
      Offered = static_cast<LD>(A) + B;
    else if (B != 0)
      Offered = B;
    else if (A != 0)
      Offered = A;
    else
      continue;
    if (Offered > static_cast<LD>(Out.Leftover[t])) {
      Out.Extra[t] = Out.Leftover[t];
      Out.Leftover[t] = 0;
    } else {
      Out.Extra[t] = StoreDouble(Offered);
      Out.Leftover[t] = StoreDouble(static_cast<LD>(Out.Leftover[t]) - Out.Extra[t]);
    }
  }

  for (int t = 0; t < TitleCount; ++t) {
    const LD Cost = static_cast<LD>(-static_cast<int64_t>(Plan.Stock[t])) * Problem.PurchasePrice[t];
    Out.Profit[t] = StoreDouble(Cost + (static_cast<LD>(Out.Sold[t]) + Out.Extra[t]) * Problem.SalePrice[t] * 0.01L +
                                static_cast<LD>(Out.Leftover[t]) * Problem.ReturnPrice[t] * 0.01L);
  }
  Out.Total = StoreDouble((static_cast<LD>(Out.Profit[0]) + Out.Profit[1]) + Out.Profit[2]);
  return Out;
}

void TSearchControl::Reset() noexcept {
  StopFlag.store(false, std::memory_order_relaxed);
  StoppedFlag.store(false, std::memory_order_relaxed);
  ExaminedCount.store(0, std::memory_order_relaxed);
  TotalCount.store(0, std::memory_order_relaxed);
}

uint64_t TSearchControl::PlanCount(int32_t MaxLevel) noexcept {
  const uint64_t Side = static_cast<uint64_t>(std::max<int32_t>(MaxLevel, 0)) + 1; // at most 2^31
  const uint64_t Square = Side * Side;                                             // at most 2^62
  constexpr uint64_t Max = std::numeric_limits<uint64_t>::max();
  return Square > Max / Side ? Max : Square * Side;
}

void TSearchControl::Start(int32_t MaxLevel) noexcept {
  StoppedFlag.store(false, std::memory_order_relaxed);
  ExaminedCount.store(0, std::memory_order_relaxed);
  TotalCount.store(PlanCount(MaxLevel), std::memory_order_relaxed);
}

void SearchBestPlanStraightforward(const TStockProblem &Problem, const TImprovementEvent &OnImprovement,
                                   TSearchControl *Control) {
  // 64-bit counters: with m = INT32_MAX an inclusive 32-bit loop would wrap.
  const int64_t m = MaxLevel(Problem);
  if (Control)
    Control->Start(static_cast<int32_t>(m));
  double Best = 0;
  uint64_t Examined = 0;
  TOrderPlan Plan{};
  for (int64_t a = 0; a <= m; ++a) {
    Plan.Stock[0] = static_cast<int32_t>(a);
    for (int64_t b = 0; b <= m; ++b) {
      Plan.Stock[1] = static_cast<int32_t>(b);
      for (int64_t c = 0; c <= m; ++c) {
        Plan.Stock[2] = static_cast<int32_t>(c);
        const TPlanOutcome Outcome = EvaluatePlan(Problem, Plan);
        if (Outcome.Total > Best) {
          OnImprovement(Plan, Outcome);
          Best = Outcome.Total;
        }
        if (Control && ++Examined % CheckInterval == 0) {
          Control->SetExamined(Examined);
          if (Control->StopRequested()) {
            Control->MarkStopped();
            return;
          }
        }
      }
    }
  }
  if (Control)
    Control->SetExamined(TSearchControl::PlanCount(static_cast<int32_t>(m)));
}

void SearchBestPlan(const TStockProblem &Problem, const TImprovementEvent &OnImprovement) {
  SearchBestPlanStraightforward(Problem, OnImprovement, nullptr);
}

void SearchBestPlan(const TStockProblem &Problem, const TImprovementEvent &OnImprovement, TSearchControl &Control) {
  SearchBestPlanStraightforward(Problem, OnImprovement, &Control);
}
