// The best few plans, by the bounded search's method (BoundedSearch.h):
// the same tables, trees of ranges, box bounds and estimates, with the
// Count-th best total so far as the threshold instead of the best.
//
// Plans rank by total, then by loop order, so that the Count best are one
// well-defined set. Within a stretch of plans taken in loop order a plan
// can only enter when its total beats the Count-th best of that stretch
// (a plan equal to it comes later and ranks after all of them). Large
// rankings split the Stock[0] range into chunks of slices, which worker
// threads take in any order: each keeps the best of its chunk, merges them
// into the best of the whole ranking when done, and publishes that list's
// Count-th total as a floor. A plan of another chunk equal to the floor may
// come earlier in loop order and still rank before it, so against the
// floor the test is ">=".
//
// Before the ranking, a few hundred plans around a local best (SeedPlans)
// give the floor its first value, so that from the first box on only the
// plans near the best pass; the search for the best plan, which starts
// from 0, has no such head start.
//
// A problem whose values are so large that some plan could overflow, or
// whose largest level is beyond BoundedSearchMaxLevel, takes the
// straightforward way (every plan evaluated), so that its EOverflow comes
// from EvaluatePlan.

#include "model/TopPlans.h"

#include "model/PlanEvaluation.h"
#include "model/SearchLimits.h"
#include "model/internal/EveryPlan.h"
#include "model/internal/LimitCuts.h"
#include "model/internal/LimitedRanking.h"
#include "model/internal/PlanBounds.h"
#include "model/internal/PlanTables.h"
#include "model/internal/SearchCube.h"
#include "model/internal/SearchProgress.h"
#include "model/internal/SearchThreads.h"
#include "model/internal/WorkerPool.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <mutex>
#include <stop_token>
#include <thread>
#include <utility>

namespace {

using namespace PlanBounds;

// How often the local search of the head start looks for a stop request,
// in plans.
constexpr int64_t SeedCheckInterval = 1024;
// Chunks of slices per thread, about: enough to keep every thread busy to
// the end.
constexpr int64_t ChunksPerThread = 8;

// Ends a search on the control: Examined plans examined, stopped when that
// is fewer than the whole cube.
void Finish(TSearchControl *Control, uint64_t Examined) {
  if (Control)
    TSearchProgress::Finish(*Control, Examined);
}

std::array<int32_t, TitleCount> Key(const TOrderPlan &Plan) { return {Plan.Stock[0], Plan.Stock[1], Plan.Stock[2]}; }

// True when A ranks before B: a greater total, or an equal one and earlier
// in loop order.
// A total that is not a number (from a price that is not) ranks after
// every number.
bool RanksBefore(const TRankedPlan &A, const TRankedPlan &B) {
  const double X = A.Outcome.Total, Y = B.Outcome.Total;
  const bool NoX = std::isnan(X), NoY = std::isnan(Y);
  if (NoX != NoY)
    return NoY;
  if (!NoX && X != Y)
    return X > Y;
  return Key(A.Plan) < Key(B.Plan);
}

bool SamePlan(const TRankedPlan &A, const TRankedPlan &B) { return Key(A.Plan) == Key(B.Plan); }

// The Count best plans given to it, the worst of them on top of a heap.
class TTopList {
public:
  explicit TTopList(size_t Count) : Count(Count) {}
  bool Full() const { return Plans.size() >= Count; }
  const TRankedPlan &Worst() const { return Plans.front(); }
  const std::vector<TRankedPlan> &All() const { return Plans; }
  void Clear() { Plans.clear(); }
  void Add(const TRankedPlan &Plan) {
    if (Count == 0)
      return;
    if (!Full()) {
      Plans.push_back(Plan);
      std::push_heap(Plans.begin(), Plans.end(), RanksBefore);
    } else if (RanksBefore(Plan, Plans.front())) {
      std::pop_heap(Plans.begin(), Plans.end(), RanksBefore);
      Plans.back() = Plan;
      std::push_heap(Plans.begin(), Plans.end(), RanksBefore);
    }
  }
  std::vector<TRankedPlan> Sorted() && {
    std::sort(Plans.begin(), Plans.end(), RanksBefore);
    return std::move(Plans);
  }

private:
  size_t Count;
  std::vector<TRankedPlan> Plans;
};

std::vector<TRankedPlan> TopPlansStraightforward(const TStockProblem &Problem, size_t Count, TSearchControl *Control,
                                                 const TLimitCuts *Limits) {
  TLimitCuts Cuts;
  if (Limits) {
    Cuts = *Limits;
    PrepareLimitCuts(Problem, MaxLevel(Problem), Cuts);
  }
  TTopList Top(Count);
  VisitEveryPlan(Problem, WholeCube(MaxLevel(Problem)), Control,
                 [&](const TOrderPlan &Plan, const TPlanOutcome &Outcome) {
                   if (!Limits || Cuts.Admits(Problem, Plan, Outcome))
                     Top.Add({Plan, Outcome});
                 });
  return std::move(Top).Sorted();
}

// A head start: the plans that combine each title's few best stocks on its
// own (Base, no switchers), and the plans around a local best, reached
// from the best of those by letting one title's stock run over all its
// stocks at a time. The Count-th best of their totals (when there are
// Count of them) is a floor of the ranking from the start; they count as
// examined, so that a stopped ranking still returns the best of the plans
// it has seen. Sorted by rank, each plan once.
std::vector<TRankedPlan> SeedPlans(const TStockProblem &Problem, const TPlanTables &Tables, size_t Count,
                                   const TSearchControl *Control) {
  std::vector<TRankedPlan> Seeds;
  size_t PerTitle = 1;
  while (PerTitle * PerTitle * PerTitle < Count)
    ++PerTitle;
  const size_t Side = static_cast<size_t>(Tables.Side);
  if (PerTitle > Side)
    return Seeds; // fewer plans than places
  PerTitle = std::min(PerTitle + 1, Side);
  std::vector<int32_t> Best[TitleCount];
  for (int t = 0; t < TitleCount; ++t) {
    std::vector<int32_t> &Stocks = Best[t];
    Stocks.resize(Side);
    for (size_t i = 0; i < Side; ++i)
      Stocks[i] = static_cast<int32_t>(i);
    const std::vector<double> &Base = Tables.Base[t];
    std::partial_sort(Stocks.begin(), Stocks.begin() + static_cast<std::ptrdiff_t>(PerTitle), Stocks.end(),
                      [&](int32_t A, int32_t B) {
                        const double X = Base[static_cast<size_t>(A)], Y = Base[static_cast<size_t>(B)];
                        return X != Y ? X > Y : A < B;
                      });
    Stocks.resize(PerTitle);
  }
  for (const int32_t a : Best[0])
    for (const int32_t b : Best[1])
      for (const int32_t c : Best[2]) {
        const TOrderPlan Plan{{a, b, c}};
        Seeds.push_back({Plan, EvaluateFromTables(Problem, Tables, Plan)});
      }

  // The local best: one title at a time over all of its stocks, a few
  // rounds, until nothing improves.
  TRankedPlan Local = *std::min_element(Seeds.begin(), Seeds.end(), RanksBefore);
  for (int Round = 0; Round < 4; ++Round) {
    bool Moved = false;
    for (int t = 0; t < TitleCount; ++t) {
      if (Control && Control->StopRequested())
        break;
      TOrderPlan Plan = Local.Plan;
      for (int64_t q = 0; q < Tables.Side; ++q) {
        // The largest levels make a line long enough to look for a stop on
        // the way.
        if (Control && q % SeedCheckInterval == 0 && Control->StopRequested())
          break;
        Plan.Stock[t] = static_cast<int32_t>(q);
        const TPlanOutcome Outcome = EvaluateFromTables(Problem, Tables, Plan);
        if (Outcome.Total > Local.Outcome.Total) {
          Local = {Plan, Outcome};
          Moved = true;
        }
      }
    }
    if (!Moved)
      break;
  }
  // The box around it, with room for twice Count plans where the cube has.
  int64_t Radius = 1;
  while ((2 * Radius + 1) * (2 * Radius + 1) * (2 * Radius + 1) < 2 * static_cast<int64_t>(Count) && Radius < 20)
    ++Radius;
  int64_t Low[TitleCount], High[TitleCount];
  for (int t = 0; t < TitleCount; ++t) {
    Low[t] = std::max<int64_t>(0, Local.Plan.Stock[t] - Radius);
    High[t] = std::min<int64_t>(Tables.Side - 1, Local.Plan.Stock[t] + Radius);
  }
  for (int64_t a = Low[0]; a <= High[0]; ++a)
    for (int64_t b = Low[1]; b <= High[1]; ++b)
      for (int64_t c = Low[2]; c <= High[2]; ++c) {
        const TOrderPlan Plan{{static_cast<int32_t>(a), static_cast<int32_t>(b), static_cast<int32_t>(c)}};
        Seeds.push_back({Plan, EvaluateFromTables(Problem, Tables, Plan)});
      }
  std::sort(Seeds.begin(), Seeds.end(), RanksBefore);
  Seeds.erase(std::unique(Seeds.begin(), Seeds.end(), SamePlan), Seeds.end());
  return Seeds;
}

// The Count best of two rankings that may share plans.
std::vector<TRankedPlan> Combine(std::vector<TRankedPlan> Ranked, const std::vector<TRankedPlan> &Seeds, size_t Count) {
  Ranked.insert(Ranked.end(), Seeds.begin(), Seeds.end());
  std::sort(Ranked.begin(), Ranked.end(), RanksBefore);
  Ranked.erase(std::unique(Ranked.begin(), Ranked.end(), SamePlan), Ranked.end());
  if (Ranked.size() > Count)
    Ranked.resize(Count);
  return Ranked;
}

// The rule of a stretch of plans taken in loop order: its own best
// (Local) and the floor of the merged chunks and the seeds (Floor, -inf
// until there are Count of them). A plan must beat Local's worst when
// Local is full, and reach the floor.
struct TRankRule {
  TTopList &Local;
  const std::atomic<double> &Floor;

  TLimit Limit() const {
    const double F = Floor.load(std::memory_order_relaxed);
    if (Local.Full() && Local.Worst().Outcome.Total >= F)
      return {Local.Worst().Outcome.Total, false};
    return {F, true};
  }
  bool Take(const TOrderPlan &Plan, const TPlanOutcome &Outcome) {
    Local.Add({Plan, Outcome});
    return true;
  }
  void AtSlice() {}
};

std::vector<TRankedPlan> RankOnCallerThread(const TPlanCube &Cube, size_t Count, double SeedFloor,
                                            TSearchControl *Control) {
  TTopList Top(Count);
  const std::atomic<double> Floor{SeedFloor};
  TRankRule Rule{Top, Floor};
  if (!Control) {
    const auto Never = [](uint64_t) { return false; };
    TBoxSearch Search(Cube, Rule, Never);
    Search.Slices(0, Cube.Side);
    return std::move(Top).Sorted();
  }
  const std::stop_token Token = Control->StopToken();
  const auto Stop = [&](uint64_t Done) {
    TSearchProgress::SetExamined(*Control, Done);
    return Token.stop_requested();
  };
  TBoxSearch Search(Cube, Rule, Stop);
  const TEnd End = Search.Slices(0, Cube.Side);
  Finish(Control,
         End == TEnd::Stopped ? Search.Examined() : TSearchControl::PlanCount(static_cast<int32_t>(Cube.Side - 1)));
  return std::move(Top).Sorted();
}

class TParallelRanking {
public:
  TParallelRanking(const TPlanCube &Cube, size_t Count, double SeedFloor, TSearchControl *Control, unsigned Threads,
                   int64_t SlicesPerChunk)
      : Cube(Cube), Count(Count), Control(Control), Threads(Threads), SlicesPerChunk(SlicesPerChunk),
        ChunkCount((Cube.Side + SlicesPerChunk - 1) / SlicesPerChunk), Merged(Count), Floor(SeedFloor) {}

  std::vector<TRankedPlan> Run() {
    {
      // The pool's threads, kept between searches.
      TWorkerGroup Workers(Threads, [this](unsigned) { Work(); });
      std::unique_lock Lock(Mutex);
      while (Running > 0) {
        AllDone.wait_for(Lock, std::chrono::milliseconds(1));
        if (Control) {
          TSearchProgress::SetExamined(*Control, Examined.load(std::memory_order_relaxed));
          if (Control->StopRequested())
            Abort.store(true, std::memory_order_relaxed);
        }
      }
    } // waits for the workers
    if (Failure)
      std::rethrow_exception(Failure);
    Finish(Control, Incomplete ? Examined.load(std::memory_order_relaxed)
                               : TSearchControl::PlanCount(static_cast<int32_t>(Cube.Side - 1)));
    return std::move(Merged).Sorted();
  }

private:
  void Work() {
    try {
      TTopList Local(Count);
      TRankRule Rule{Local, Floor};
      const auto Stop = [this](uint64_t) { return Abort.load(std::memory_order_relaxed); };
      for (;;) {
        const int64_t k = Next.fetch_add(1, std::memory_order_relaxed);
        if (k >= ChunkCount)
          break;
        Local.Clear();
        const int64_t Begin = k * SlicesPerChunk, End = std::min(Cube.Side, Begin + SlicesPerChunk);
        TBoxSearch Search(Cube, Rule, Stop);
        const bool Aborted = Search.Slices(Begin, End) != TEnd::Done;
        const uint64_t First = static_cast<uint64_t>(Begin) * Cube.SliceSize;
        const uint64_t Last = Aborted ? Search.Examined() : static_cast<uint64_t>(End) * Cube.SliceSize;
        Examined.fetch_add(Last - First, std::memory_order_relaxed);
        // What a chunk given up for a stop holds are the best of the plans
        // it examined.
        Merge(Local, Aborted);
        if (Aborted)
          break;
      }
    } catch (...) {
      std::lock_guard Lock(Mutex);
      if (!Failure)
        Failure = std::current_exception();
      Abort.store(true, std::memory_order_relaxed);
    }
    std::lock_guard Lock(Mutex);
    if (--Running == 0)
      AllDone.notify_one();
  }

  void Merge(const TTopList &Local, bool Aborted) {
    std::lock_guard Lock(Mutex);
    Incomplete = Incomplete || Aborted;
    for (const TRankedPlan &Plan : Local.All())
      Merged.Add(Plan);
    if (Merged.Full() && Merged.Worst().Outcome.Total > Floor.load(std::memory_order_relaxed))
      Floor.store(Merged.Worst().Outcome.Total, std::memory_order_relaxed);
  }

  const TPlanCube &Cube;
  const size_t Count;
  TSearchControl *const Control;
  const unsigned Threads;
  const int64_t SlicesPerChunk, ChunkCount;

  std::mutex Mutex;
  std::condition_variable AllDone;
  unsigned Running = Threads; // guarded by Mutex
  TTopList Merged;            // guarded by Mutex
  bool Incomplete = false;    // guarded by Mutex
  std::exception_ptr Failure; // guarded by Mutex
  alignas(64) std::atomic<int64_t> Next{0};
  alignas(64) std::atomic<bool> Abort{false};
  // The Count-th best total of the merged chunks or of the seeds; it only
  // grows.
  alignas(64) std::atomic<double> Floor;
  alignas(64) std::atomic<uint64_t> Examined{0};
};

} // namespace

std::vector<TRankedPlan> SearchTopPlans(const TStockProblem &Problem, int Count, TSearchControl *Control) {
  return SearchTopPlansWithin(Problem, Count, Control, nullptr);
}

std::vector<TRankedPlan> SearchTopPlansWithin(const TStockProblem &Problem, int Count, TSearchControl *Control,
                                              const TLimitCuts *Limits) {
  const int32_t m = MaxLevel(Problem);
  if (Count <= 0) {
    if (Control) {
      TSearchProgress::Start(*Control, m);
      Finish(Control, TSearchControl::PlanCount(m));
    }
    return {};
  }
  const size_t Wanted = static_cast<size_t>(Count);
  if (m > BoundedSearchMaxLevel)
    return TopPlansStraightforward(Problem, Wanted, Control, Limits);
  if (Control)
    TSearchProgress::Start(*Control, m);
  const unsigned Threads = SearchThreads(Control ? Control->ThreadCount() : 0, TSearchControl::PlanCount(m));
  TSearchCube Prepared(Problem);
  const TTablesBuild Build = Prepared.SetUp(Control, Threads, Limits);
  if (Build == TTablesBuild::Declined)
    return TopPlansStraightforward(Problem, Wanted, Control, Limits);
  if (Build == TTablesBuild::Stopped) {
    Finish(Control, 0);
    return {};
  }
  const TPlanTables &Tables = Prepared.Tables();
  const TPlanCube Cube = Prepared.Cube();
  const int64_t SlicesPerChunk = std::max<int64_t>(1, Tables.Side / (ChunksPerThread * static_cast<int64_t>(Threads)));
  std::vector<TRankedPlan> Seeds = SeedPlans(Problem, Tables, Wanted, Control);
  // Only the plans within the limits may set the floor.
  std::erase_if(Seeds, [&](const TRankedPlan &Seed) { return !Cube.Admits(Seed.Plan, Seed.Outcome); });
  const double SeedFloor = Seeds.size() >= Wanted ? Seeds[Wanted - 1].Outcome.Total : -HUGE_VAL;
  if (Threads <= 1 || SlicesPerChunk >= Tables.Side)
    return Combine(RankOnCallerThread(Cube, Wanted, SeedFloor, Control), Seeds, Wanted);
  TParallelRanking Ranking(Cube, Wanted, SeedFloor, Control, Threads, SlicesPerChunk);
  return Combine(Ranking.Run(), Seeds, Wanted);
}
