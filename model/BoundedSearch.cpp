// The bounded search: branch and bound over boxes of plans, in loop order.
//
// Steps 1 and 2 of a plan's evaluation depend on one title's own stock
// only, so they are tabled once per title and stock (PlanTables.h), along
// with an estimate of each profit, Base + e x Margin, where e, the
// estimated extra sales, is min(offered demand, leftover). Over a range of
// a title's stocks, a tree of ranges keeps the largest Base, the largest
// Base + Leftover x Margin (all of the leftover sold to switchers) and the
// range of the switching demand. That bounds every estimated total of a
// box of plans (a range of stocks for each title) at once: each title at
// its own best, offered the most (or, where switchers cost, the least) the
// other two can pass on. Built with the very operations of the estimate,
// whose roundings are monotone, the bound is at least every estimate in the
// box; a plan's exact total is within the tables' Error of its estimate.
//
// The boxes are taken in loop order and always hold a stretch of
// consecutive plans: ranges of Stock[0] with the other stocks free; within
// a range of four slices (one Stock[0] each), ranges of Stock[1] together
// with the ranges of Stock[2] where a plan of the box around them may
// still beat the best, halved while wider than the range of Stock[1], so
// that the bounds stay close, down to boxes of four rows, found once for
// the four slices; within one slice, those boxes down to single rows, and
// within one row, their ranges down to blocks of 8 plans. A box whose
// bound plus twice the Error cannot beat the best total so far is skipped
// whole; a block that is left is estimated plan by plan, and a plan whose
// estimate plus Error beats the best is evaluated exactly, from the tables
// with EvaluatePlan's code, and reported if its exact total does. Each
// improvement is found at its place in loop order, and the work grows
// about linearly with the largest level.
//
// Large searches run on several threads, kept in a pool between searches
// (WorkerPool.h). The caller's thread searches slice 0, where the best rises
// from 0 row by row and nearly every row holds improvements, reporting them
// at once, and then mostly waits for the workers, one per thread, that take
// the other slices in chunks, in loop order. A worker starts its chunk from
// the exact best of the slice before it (searched from a quick local
// search's total), or from the best found by the workers of earlier chunks
// so far, or reported, if larger: every improvement of the whole search
// beats them all. It keeps the plans that beat every earlier plan of the
// chunk and that start, with their outcomes, in a ring; the caller's thread
// reports, in loop order, each kept plan that beats the best so far, while
// the worker goes on (so that the examined count keeps moving), and
// publishes that best to the workers. A worker whose ring is full waits for
// the caller's thread.

#include "model/BoundedSearch.h"

#include "model/FastSearch.h"
#include "model/PlanBounds.h"
#include "model/PlanTables.h"
#include "model/WorkerPool.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>
#include <vector>

namespace {

using namespace PlanBounds;

// The rule of the search for the best plan: a plan must beat the best
// total so far and *Floor (when given); Found(Plan, Outcome) takes it, or
// returns false when it can take no more. Earlier, when set, gives exact
// totals of plans before the search's first slice (as they are found
// elsewhere), taken at each slice.
template <class TFound> struct TBeatBest {
  double Best;
  const std::atomic<double> *Floor;
  TFound &Found;
  std::function<double()> Earlier = {};

  TStrictLimit Limit() const { return {Floor ? Max(Best, Floor->load(std::memory_order_relaxed)) : Best}; }
  bool Take(const TOrderPlan &Plan, const TPlanOutcome &Outcome) {
    if (!Found(Plan, Outcome))
      return false;
    Best = Outcome.Total;
    return true;
  }
  void AtSlice() {
    if (Earlier)
      Best = Max(Best, Earlier());
  }
};

// Below this many plans the search runs on the caller's thread alone,
// unless told otherwise.
constexpr uint64_t ParallelPlans = uint64_t{1} << 21;
constexpr unsigned MaxThreads = 64;
// Chunks per thread, at least: enough to keep every thread busy to the end.
constexpr int64_t ChunksPerThread = 4;
// Slices in a chunk, at most: more keep more plans waiting for the
// caller's thread.
constexpr int64_t MaxSlicesPerChunk = 256;
// Rounds of the local search for a chunk's starting total.
constexpr int StartRounds = 4;
// Stocks looked at along a line before the ternary search.
constexpr int64_t PeakSamples = 32;


// The stock, among Low <= q < High, with the largest value of F, as far as
// a look at evenly spread stocks and a ternary search around the best of
// them find it; Seen is raised to every value looked at.
template <class TF> int64_t Peak(int64_t Low, int64_t High, TF &&F, double &Seen) {
  const auto Look = [&](int64_t q) {
    const double V = F(q);
    Seen = Max(Seen, V);
    return V;
  };
  const int64_t Step = std::max<int64_t>(1, (High - Low) / PeakSamples);
  int64_t Best = Low;
  double BestValue = Look(Low);
  for (int64_t q = Low + Step; q < High; q += Step) {
    const double V = Look(q);
    if (V > BestValue) {
      BestValue = V;
      Best = q;
    }
  }
  int64_t Lo = std::max(Low, Best - Step), Hi = std::min(High - 1, Best + Step);
  while (Hi - Lo > 2) {
    const int64_t M1 = Lo + (Hi - Lo) / 3, M2 = Hi - (Hi - Lo) / 3;
    if (Look(M1) < Look(M2))
      Lo = M1 + 1;
    else
      Hi = M2;
  }
  for (int64_t q = Lo; q <= Hi; ++q) {
    const double V = Look(q);
    if (V > BestValue) {
      BestValue = V;
      Best = q;
    }
  }
  return Best;
}

// A good plan, by a local search over one coordinate at a time: its stocks
// and the largest exact total seen on the way, all of plans with Stock[0]
// in First <= a < Last.
struct TGuess {
  int64_t Stock[TitleCount];
  double Total; // of the plan Stock
  double Seen;  // the largest total seen, at least Total
};

TGuess Ascend(const TShared &S, int64_t First, int64_t Last, TGuess G) {
  G.Stock[0] = std::clamp(G.Stock[0], First, Last - 1);
  double Seen = -HUGE_VAL;
  for (int Round = 0; Round < StartRounds; ++Round) {
    if (Last - First > 1)
      G.Stock[0] = Peak(First, Last, [&](int64_t q) { return S.Total(q, G.Stock[1], G.Stock[2]); }, Seen);
    G.Stock[1] = Peak(0, S.Side, [&](int64_t q) { return S.Total(G.Stock[0], q, G.Stock[2]); }, Seen);
    G.Stock[2] = Peak(0, S.Side, [&](int64_t q) { return S.Total(G.Stock[0], G.Stock[1], q); }, Seen);
  }
  G.Total = S.Total(G.Stock[0], G.Stock[1], G.Stock[2]);
  G.Seen = Seen;
  return G;
}

// The ascent from From and from From with one stock at 0 (a title that
// is best left to the switchers is a ridge the ascent does not cross).
TGuess LocalSearch(const TShared &S, int64_t First, int64_t Last, TGuess From) {
  TGuess Best = Ascend(S, First, Last, From);
  for (int t = 0; t < TitleCount; ++t) {
    TGuess Start = From;
    Start.Stock[t] = 0;
    const TGuess G = Ascend(S, First, Last, Start);
    const double Seen = Max(Best.Seen, G.Seen);
    if (G.Total > Best.Total)
      Best = G;
    Best.Seen = Seen;
  }
  return Best;
}

struct TNeverFull {
  const TImprovementEvent &OnImprovement;
  bool operator()(const TOrderPlan &Plan, const TPlanOutcome &Outcome) const {
    OnImprovement(Plan, Outcome);
    return true;
  }
};

// The caller's thread alone, reporting at once.
void SearchOnCallerThread(const TShared &S, const TImprovementEvent &OnImprovement, TSearchControl *Control) {
  TNeverFull Found{OnImprovement};
  if (!Control) {
    const auto Never = [](uint64_t) { return false; };
    TBeatBest Rule{0.0, nullptr, Found};
    TBoxSearch Search(S, Rule, Never);
    Search.Slices(0, S.Side);
    return;
  }
  const std::stop_token Token = Control->StopToken();
  // Every improvement among the first Done plans has been reported.
  const auto Stop = [&](uint64_t Done) {
    Control->SetExamined(Done);
    return Token.stop_requested();
  };
  TBeatBest Rule{0.0, nullptr, Found};
  TBoxSearch Search(S, Rule, Stop);
  const TEnd End = Search.Slices(0, S.Side);
  Control->Finish(End == TEnd::Stopped ? Search.Examined() : TSearchControl::PlanCount(static_cast<int32_t>(S.Side - 1)));
}

// A plan kept by a worker, with its exact outcome: the caller's thread
// reports it as it is.
struct TKept {
  TPlanOutcome Outcome;
  int32_t Stock[TitleCount];
};

// The plans a worker keeps before the caller's thread reports them, at
// most, for each chunk in flight.
constexpr size_t KeptRing = 8192;

// Rings of kept plans, kept from one search to the next: a page of memory
// the process has not used before costs more than the plans it holds take
// to find. At most MaxCachedRings are kept, for as long as the process
// lives (a search may still run while it ends).
class TRingCache {
public:
  std::unique_ptr<TKept[]> Take() {
    {
      std::lock_guard Lock(Mutex);
      if (!Free.empty()) {
        std::unique_ptr<TKept[]> Ring = std::move(Free.back());
        Free.pop_back();
        return Ring;
      }
    }
    return std::make_unique_for_overwrite<TKept[]>(KeptRing);
  }
  void Give(std::unique_ptr<TKept[]> Ring) {
    std::lock_guard Lock(Mutex);
    if (Ring && Free.size() < MaxCachedRings)
      Free.push_back(std::move(Ring));
  }

private:
  static constexpr size_t MaxCachedRings = 64;
  std::mutex Mutex;
  std::vector<std::unique_ptr<TKept[]>> Free;
};

TRingCache &Rings() {
  static TRingCache *const Cache = new TRingCache;
  return *Cache;
}

// How often the caller's thread looks for a stop while it reports the
// plans a worker kept.
constexpr size_t MergeCheckInterval = 64;
// How often, in reports, the caller's thread raises the workers' floor.
constexpr uint64_t FloorInterval = 256;
// How long the caller's thread waits for a chunk before it reports what
// the chunk's worker has kept so far.
constexpr auto MergeWait = std::chrono::milliseconds(1);

// Wakes the workers and the caller's thread when the control is asked to
// stop.
struct THaltOnStop {
  std::stop_source *Halt;
  void operator()() const noexcept { Halt->request_stop(); }
};

// A chunk of the search: the slices First <= a < Last.
struct TChunk {
  int64_t First, Last;
};

// The largest exact total of the plans of slice a that beats Floor, or
// Floor; Halted cuts it short.
double MaxOfSlice(const TShared &S, int64_t a, double Floor, const std::stop_token &Halted) {
  const auto Any = [](const TOrderPlan &, const TPlanOutcome &) { return true; };
  const auto Stop = [&Halted](uint64_t) { return Halted.stop_requested(); };
  TBeatBest Rule{Floor, nullptr, Any};
  TBoxSearch Search(S, Rule, Stop);
  Search.Slices(a, a + 1);
  return Rule.Best;
}

class TParallelSearch {
public:
  TParallelSearch(const TShared &S, TSearchControl *Control, unsigned Threads, std::vector<TChunk> Chunks, TGuess Hint)
      : S(S), Control(Control), Threads(Threads), Chunks(std::move(Chunks)),
        ChunkCount(static_cast<int64_t>(this->Chunks.size())), Window(4 * Threads), Slots(Window), Hint(Hint),
        Reach(this->Chunks.size()) {
    for (TSlot &Slot : Slots)
      Slot.Ring = Rings().Take();
  }

  ~TParallelSearch() {
    Shutdown();
    for (TSlot &Slot : Slots)
      Rings().Give(std::move(Slot.Ring));
  }

  void Run(const TImprovementEvent &OnImprovement) {
    // One stop mechanism: Halt ends every wait and every search, whether
    // the control asks for a stop, a worker fails or the search is left.
    std::optional<std::stop_callback<THaltOnStop>> OnStop;
    if (Control)
      OnStop.emplace(Control->StopToken(), THaltOnStop{&Halt});
    const std::stop_token Halted = Halt.get_token();

    // As many workers as threads: the caller's thread searches slice 0
    // and then mostly waits, reporting now and then.
    Workers.emplace(Threads, [this](unsigned) { Work(); });

    double Best = 0;
    // Every improvement among the first Examined plans has been reported.
    uint64_t Examined = 0;
    bool Complete = false;
    // The workers read Floor all the time: it is raised now and then, and
    // after each chunk, not at every report.
    uint64_t Reports = 0;
    const auto Report = [&](const TOrderPlan &Plan, const TPlanOutcome &Outcome) {
      OnImprovement(Plan, Outcome);
      if (++Reports % FloorInterval == 0)
        Floor.store(Outcome.Total, std::memory_order_relaxed);
      return true;
    };
    const auto Publish = [&](uint64_t Count) {
      Examined = std::max(Examined, Count);
      if (Control)
        Control->SetExamined(Examined);
    };
    // Chunk 0, slice 0, here: its best rises from 0 row by row, so that
    // nearly every row holds improvements, which are reported at once.
    const auto Stop = [&](uint64_t Count) {
      Publish(Count);
      return Halted.stop_requested();
    };
    TBeatBest FirstRule{0.0, nullptr, Report};
    TBoxSearch FirstSearch(S, FirstRule, Stop);
    const TEnd FirstResult = FirstSearch.Slices(0, ChunkOf(0).Last);
    Best = FirstRule.Best;
    Publish(FirstSearch.Examined());
    Floor.store(Best, std::memory_order_relaxed);
    {
      std::lock_guard Lock(Mutex);
      Merged = 1;
    }
    SlotFree.notify_all();
    for (int64_t k = 1; FirstResult == TEnd::Done; ++k) {
      if (k == ChunkCount) {
        Complete = true;
        break;
      }
      if (Halted.stop_requested())
        break;
      TSlot &Slot = SlotOf(k);
      // The kept plans are reported while the worker goes on: those before
      // the worker's progress are all the improvements there.
      size_t Reported = 0;
      bool Done = false, Cut = false;
      while (!Done && !Cut) {
        {
          std::unique_lock Lock(Mutex);
          Done = ChunkDone.wait_for(Lock, Halted, MergeWait, [&] { return Slot.Done || Failure || Slot.Full(); }) &&
                 Slot.Done && !Failure;
          if (Failure)
            break;
        }
        const uint64_t Progress = Slot.Progress.load(std::memory_order_acquire);
        const size_t Count = Slot.Count.load(std::memory_order_acquire);
        for (; Reported < Count; ++Reported) {
          const TKept &Kept = Slot.Ring[Reported % KeptRing];
          const uint64_t Place = PlaceOf(Kept);
          if (Place >= Progress) // the worker's next plans
            break;
          if (Reported % MergeCheckInterval == 0 && Halted.stop_requested()) {
            Publish(Place);
            Cut = true;
            break;
          }
          if (Kept.Outcome.Total > Best) {
            Report(TOrderPlan{{Kept.Stock[0], Kept.Stock[1], Kept.Stock[2]}}, Kept.Outcome);
            Best = Kept.Outcome.Total;
          }
        }
        // Their entries may take new plans: wake the worker if it waits
        // for room.
        Slot.Drained.store(Reported, std::memory_order_release);
        bool Waiting;
        {
          std::lock_guard Lock(Mutex);
          Waiting = Slot.Waiting;
        }
        if (Waiting)
          RoomFree.notify_all();
        if (!Cut)
          Publish(Progress);
        if (!Done && Halted.stop_requested())
          Cut = true;
      }
      if (Failure || Cut || Slot.Aborted)
        break;
      const TChunk &Chunk = ChunkOf(k);
      {
        Floor.store(Best, std::memory_order_relaxed);
        std::lock_guard Lock(Mutex);
        Slot.Done = false;
        Slot.Count.store(0, std::memory_order_relaxed);
        Slot.Drained.store(0, std::memory_order_relaxed);
        Slot.Progress.store(0, std::memory_order_relaxed);
        Merged = k + 1;
      }
      SlotFree.notify_one();
      Publish(SliceStart(Chunk.Last));
    }
    Shutdown();
    if (Failure)
      std::rethrow_exception(Failure);
    if (Control)
      Control->Finish(Complete ? TSearchControl::PlanCount(static_cast<int32_t>(S.Side - 1)) : Examined);
  }

private:
  struct alignas(64) TSlot {
    // The plans the worker keeps, Count so far, plan i in Ring[i %
    // KeptRing]; every improvement of the chunk before Progress (a place
    // in loop order) is among them. The caller has reported or passed
    // over the first Drained: their entries may be used again. When the
    // ring is full the worker waits.
    std::unique_ptr<TKept[]> Ring;
    std::atomic<size_t> Count{0}, Drained{0};
    std::atomic<uint64_t> Progress{0};
    bool Waiting = false; // the worker waits for room; guarded by Mutex
    bool Done = false;    // searched, waiting for the caller; guarded by Mutex
    bool Aborted = false; // left unfinished for a stop
    // The worker waits for room, and the caller may report the whole ring.
    bool Full() const {
      return Waiting &&
             Count.load(std::memory_order_relaxed) - Drained.load(std::memory_order_relaxed) == KeptRing;
    }
  };

  uint64_t PlaceOf(const TKept &Kept) const {
    return static_cast<uint64_t>(Kept.Stock[0]) * S.SliceSize +
           static_cast<uint64_t>(Kept.Stock[1]) * static_cast<uint64_t>(S.Side) + static_cast<uint64_t>(Kept.Stock[2]);
  }
  uint64_t SliceStart(int64_t a) const { return static_cast<uint64_t>(a) * S.SliceSize; }

  const TChunk &ChunkOf(int64_t k) const { return Chunks[static_cast<size_t>(k)]; }
  std::atomic<double> &ReachOf(int64_t k) { return Reach[static_cast<size_t>(k)].Total; }
  TSlot &SlotOf(int64_t k) { return Slots[static_cast<size_t>(k % static_cast<int64_t>(Window))]; }

  void Shutdown() {
    Halt.request_stop();
    Workers.reset(); // waits for them
  }

  // The exact total of a plan before slice a > 0, as large as a quick
  // search finds: the best of slice a - 1, of the hint, or Known (the
  // exact total of a plan before slice a, found elsewhere). Slice a - 1 is
  // searched only for plans above the best of those: past the best plan,
  // with Known the best so far, that costs next to nothing.
  double StartTotal(int64_t a, double Known, const std::stop_token &Halted) const {
    double Least = Max(Known, Hint.Stock[0] < a ? Max(Hint.Total, 0.0) : 0.0);
    Least = Max(Least, Ascend(S, a - 1, a, Hint).Seen);
    return MaxOfSlice(S, a - 1, Least, Halted);
  }

  void SearchChunk(int64_t k, TSlot &Slot) {
    const TChunk &Chunk = ChunkOf(k);
    const std::stop_token Halted = Halt.get_token();
    size_t Count = 0;
    const auto Keep = [&](const TOrderPlan &Plan, const TPlanOutcome &Outcome) {
      const TKept Kept{Outcome, {Plan.Stock[0], Plan.Stock[1], Plan.Stock[2]}};
      if (Count - Slot.Drained.load(std::memory_order_acquire) == KeptRing && !WaitForRoom(Slot, PlaceOf(Kept), Count))
        return false;
      Slot.Ring[Count % KeptRing] = Kept;
      Slot.Count.store(++Count, std::memory_order_release);
      ReachOf(k).store(Outcome.Total, std::memory_order_relaxed);
      return true;
    };
    const auto Stop = [&](uint64_t Done) {
      Slot.Progress.store(Done, std::memory_order_release);
      return Halted.stop_requested();
    };
    // The chunks that may still be searched: those before have been
    // reported, and their best is in Floor.
    const auto Earlier = [this, k] {
      double Result = 0;
      for (int64_t j = std::max<int64_t>(1, k - static_cast<int64_t>(Threads)); j < k; ++j)
        Result = Max(Result, ReachOf(j).load(std::memory_order_relaxed));
      return Result;
    };
    const double Start = Max(StartTotal(Chunk.First, Max(Earlier(), Floor.load(std::memory_order_relaxed)), Halted), Earlier());
    ReachOf(k).store(Start, std::memory_order_relaxed);
    TBeatBest Rule{Start, &Floor, Keep, Earlier};
    TBoxSearch Search(S, Rule, Stop);
    const TEnd Result = Search.Slices(Chunk.First, Chunk.Last);
    Slot.Aborted = Result != TEnd::Done; // Full only when halted
    Slot.Progress.store(Search.Examined(), std::memory_order_release);
  }

  // Waits until the caller has reported some of the plans of a full ring,
  // all before Place, the plan to keep next. False when halted first.
  bool WaitForRoom(TSlot &Slot, uint64_t Place, size_t Count) {
    Slot.Progress.store(Place, std::memory_order_release);
    std::unique_lock Lock(Mutex);
    Slot.Waiting = true;
    ChunkDone.notify_one();
    const bool Room = RoomFree.wait(Lock, Halt.get_token(), [&] {
      return Count - Slot.Drained.load(std::memory_order_acquire) < KeptRing;
    });
    Slot.Waiting = false;
    return Room;
  }

  void Work() {
    const std::stop_token Halted = Halt.get_token();
    try {
      for (;;) {
        int64_t k;
        {
          std::unique_lock Lock(Mutex);
          if (!SlotFree.wait(Lock, Halted, [&] { return Next >= ChunkCount || Next < Merged + static_cast<int64_t>(Window); }) ||
              Next >= ChunkCount)
            return;
          k = Next++;
        }
        // Chunk k - Window, the slot's last, has been merged: the slot is ours.
        TSlot &Slot = SlotOf(k);
        Slot.Count.store(0, std::memory_order_relaxed);
        Slot.Progress.store(SliceStart(ChunkOf(k).First), std::memory_order_release);
        SearchChunk(k, Slot);
        const bool Aborted = Slot.Aborted;
        {
          std::lock_guard Lock(Mutex);
          Slot.Done = true;
        }
        ChunkDone.notify_one();
        if (Aborted)
          return;
      }
    } catch (...) {
      {
        std::lock_guard Lock(Mutex);
        if (!Failure)
          Failure = std::current_exception();
      }
      Halt.request_stop();
      ChunkDone.notify_one();
    }
  }

  const TShared &S;
  TSearchControl *const Control;
  const unsigned Threads;
  const std::vector<TChunk> Chunks;
  const int64_t ChunkCount;
  const unsigned Window; // chunks in flight, bounding the memory for kept plans
  std::vector<TSlot> Slots;
  const TGuess Hint;
  // Reach[k]: the exact total of a plan of chunk k or before it, raised as
  // the chunk's worker finds better ones; later chunks start from it. Each
  // on a cache line of its own, as its worker writes it often.
  struct alignas(64) TReach {
    std::atomic<double> Total{0};
  };
  std::vector<TReach> Reach;

  std::mutex Mutex;
  std::condition_variable_any SlotFree, ChunkDone, RoomFree;
  int64_t Next = 1, Merged = 0; // guarded by Mutex; chunk 0 is the caller's
  std::exception_ptr Failure;   // guarded by Mutex, read after the workers end
  std::stop_source Halt;
  // The best total reported so far; it only comes from merged chunks.
  // Read by every worker all the time, written rarely: on a cache line of
  // its own.
  alignas(64) std::atomic<double> Floor{0};
  std::optional<TWorkerGroup> Workers;
};

} // namespace

bool SearchBestPlanBounded(const TStockProblem &Problem, const TImprovementEvent &OnImprovement,
                           TSearchControl *Control, unsigned ThreadCount) {
  const int32_t m = MaxLevel(Problem);
  if (m > BoundedSearchMaxLevel)
    return false;
  if (Control) {
    Control->Start(m); // the straightforward search starts it again if need be
    if (Control->StopRequested()) {
      Control->Finish(0);
      return true;
    }
  }
  const uint64_t Plans = TSearchControl::PlanCount(m);
  unsigned Threads = ThreadCount;
  if (Threads == 0)
    Threads = Plans < ParallelPlans ? 1 : UsableCpus();
  Threads = std::min(Threads, MaxThreads);

  TPlanTables T;
  SizePlanTables(m, T);
  const TTablesBuild Build = FillPlanTablesOnThreads(Problem, Control, Threads, T);
  if (Build == TTablesBuild::Declined)
    return false;
  if (Build == TTablesBuild::Stopped) {
    Control->Finish(0);
    return true;
  }
  if (!FinishPlanTables(Problem, T))
    return false;

  TShared S{Problem, T, {BuildTree(T, 0), BuildTree(T, 1), BuildTree(T, 2)}, T.Side,
            static_cast<uint64_t>(T.Side) * static_cast<uint64_t>(T.Side)};
  const int64_t Side = T.Side;
  int64_t SlicesPerChunk = 1;
  while (SlicesPerChunk < MaxSlicesPerChunk && SlicesPerChunk * 2 * ChunksPerThread * static_cast<int64_t>(Threads) <= Side)
    SlicesPerChunk *= 2;
  if (Threads <= 1 || SlicesPerChunk >= Side) {
    SearchOnCallerThread(S, OnImprovement, Control);
    return true;
  }
  // Slice 0 alone, then the others in chunks.
  std::vector<TChunk> Chunks{{0, 1}};
  for (int64_t a = 1; a < Side; a += SlicesPerChunk)
    Chunks.push_back({a, std::min(Side, a + SlicesPerChunk)});
  const int64_t Middle = Side / 2;
  const TGuess Hint = LocalSearch(S, 0, Side, TGuess{{Middle, Middle, Middle}, 0, 0});
  TParallelSearch Search(S, Control, Threads, std::move(Chunks), Hint);
  Search.Run(OnImprovement);
  return true;
}
