#pragma once

// The newspaper seller's stock problem: the data of one calculation, the
// evaluation of one order plan, and the exhaustive search for the best plan.
//
// Every number is computed in the x87 80-bit extended format and rounded to
// a double where it is stored into a field, so the results are the same to
// the bit on every run and every machine.

#include <atomic>
#include <cstdint>
#include <functional>
#include <stop_token>

constexpr int TitleCount = 3;
constexpr int MaxLevelCount = 99;

// The input of one calculation. Title 0 is "Известия", 1 "Правда",
// 2 "SPID-инфо". Nothing is validated: any finite values are computed with
// as they are. LevelCount is taken as 0 when negative and as MaxLevelCount
// when larger.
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

using TImprovementEvent = std::function<void(const TOrderPlan &, const TPlanOutcome &)>;

// Turns each frequency row whose total is not zero into percentages, in place.
void NormaliseFrequencies(TStockProblem &Problem);

// The largest demand level, never less than 0.
int32_t MaxLevel(const TStockProblem &Problem);

// Prices one plan. Raises EOverflow when a result is beyond the double range.
TPlanOutcome EvaluatePlan(const TStockProblem &Problem, const TOrderPlan &Plan);

// Lets another thread watch a running search and stop it. One control
// serves one search at a time; the search resets the counts when it starts.
//
// Every search keeps this contract (N below is Examined()):
//  - RequestStop() may be called from any thread at any moment. The search
//    looks for it often enough to return within a few milliseconds, and at
//    least once in every 256 plans it evaluates, so that it reports at most
//    256 more improvements after the request.
//  - A stop requested before the search starts, and not cleared by Reset(),
//    stops it at once: no plan is examined, nothing is reported, N is 0.
//  - While the search runs, N never decreases, and every improvement among
//    the first N plans in loop order has already been reported.
//  - When the search returns, the improvements reported are exactly those
//    of SearchBestPlanStraightforward among the first N plans in loop
//    order, and nothing later. Stopped() is true exactly when N < Total():
//    a stop that comes after the last plan was examined leaves the search
//    complete, with N == Total() and Stopped() false.
//  - An exception (EOverflow, or one thrown by OnImprovement) ends the
//    search with Stopped() false; the improvements already reported stand.
class TSearchControl {
public:
  // Asks the search to stop, as set out above.
  void RequestStop() noexcept { Source.request_stop(); }
  bool StopRequested() const noexcept { return Source.stop_requested(); }
  // The stop request as a token, for waits that a stop must end and for
  // stop callbacks.
  std::stop_token StopToken() const noexcept { return Source.get_token(); }
  // Clears a stop request and the counts, so that the control can serve
  // another search. Only while no search runs and no other thread may ask
  // for a stop.
  void Reset();

  // Plans examined so far, updated at least every few milliseconds and
  // exactly at the end of the search.
  uint64_t Examined() const noexcept { return ExaminedCount.load(std::memory_order_relaxed); }
  // (m + 1)^3, the plans the whole search examines; UINT64_MAX when that
  // does not fit 64 bits (m above 2642244).
  uint64_t Total() const noexcept { return TotalCount.load(std::memory_order_relaxed); }
  // True once the search has returned after a stop request, before
  // examining every plan.
  bool Stopped() const noexcept { return StoppedFlag.load(std::memory_order_acquire); }

  // How many threads the search may use: 0, the default, lets it choose
  // (one for small searches, else as many as the CPUs the process may run
  // on). Set it before the search starts.
  void SetThreadCount(unsigned Count) noexcept { Threads = Count; }
  unsigned ThreadCount() const noexcept { return Threads; }

  // Used by the search itself.
  void Start(int32_t MaxLevel) noexcept;
  void SetExamined(uint64_t Count) noexcept { ExaminedCount.store(Count, std::memory_order_relaxed); }
  // Publishes N, the plans examined, at the end of the search, and marks
  // it stopped when N is below Total().
  void Finish(uint64_t Count) noexcept;

  // The number of plans of a search whose largest level is MaxLevel,
  // saturated at UINT64_MAX.
  static uint64_t PlanCount(int32_t MaxLevel) noexcept;

private:
  std::stop_source Source;
  std::atomic<bool> StoppedFlag{false};
  std::atomic<uint64_t> ExaminedCount{0};
  std::atomic<uint64_t> TotalCount{0};
  unsigned Threads = 0;
};

// Tries every plan with each stock from 0 to MaxLevel, Stock[0] outermost,
// and reports each plan whose total beats every earlier plan (and 0) to
// OnImprovement, at once and on the caller's thread. An EOverflow from the
// evaluation ends the search; the improvements already reported stand.
// It reports exactly what SearchBestPlanStraightforward reports, but
// evaluates only the plans that could beat the best so far, on several
// threads for large searches.
void SearchBestPlan(const TStockProblem &Problem, const TImprovementEvent &OnImprovement);
void SearchBestPlan(const TStockProblem &Problem, const TImprovementEvent &OnImprovement,
                    TSearchControl &Control);

// The same search, one EvaluatePlan per plan and nothing else: the reference
// that every faster search must match improvement for improvement.
void SearchBestPlanStraightforward(const TStockProblem &Problem, const TImprovementEvent &OnImprovement,
                                   TSearchControl *Control = nullptr);
