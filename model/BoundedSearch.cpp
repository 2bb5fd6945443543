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
// one Stock[0] (a slice), ranges of Stock[1] together with the ranges of
// Stock[2] where a plan of the box around them may still beat the best,
// halved while wider than the range of Stock[1], so that the bounds stay
// close; within one row, those ranges down to blocks of 8 plans. A box
// whose bound plus twice the Error cannot beat the best total so far is
// skipped whole; a block that is left is estimated plan by plan, and a plan
// whose estimate plus Error beats the best is evaluated exactly, from the
// tables with EvaluatePlan's code, and reported if its exact total does.
// Each improvement is found at its place in loop order, and the work grows
// about linearly with the largest level.
//
// Large searches split the Stock[0] range into chunks that worker threads
// take in loop order, as the fast search does. A worker starts its chunk
// from the exact total of a plan before the chunk (found by a quick local
// search, or by the workers of earlier chunks so far), or from the best
// already reported if larger: every improvement of the whole search beats
// them all. It keeps the plans that beat every earlier plan of the chunk
// and that start; the caller's thread reports, in loop order, each kept
// plan that beats the best so far, while the worker goes on (so that the
// examined count keeps moving), and publishes that best to the workers.

#include "model/BoundedSearch.h"

#include "model/FastSearch.h"
#include "model/PlanBounds.h"
#include "model/PlanTables.h"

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

// The most plans a worker keeps for one chunk: beyond, it leaves the rest
// of the chunk to the caller's thread.
constexpr size_t KeptCap = size_t{1} << 17;
// They are kept in blocks of this many, allocated as they are needed.
constexpr size_t KeptBlock = 4096;
// Below this many plans the search runs on the caller's thread alone,
// unless told otherwise.
constexpr uint64_t ParallelPlans = uint64_t{1} << 21;
constexpr unsigned MaxThreads = 64;
// Chunks per thread, at least: enough to keep every thread busy to the end.
constexpr int64_t ChunksPerThread = 4;
// Slices in a chunk, at most: more hold more plans than a worker keeps.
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

// A plan kept by a worker.
struct TKept {
  double Total;
  int32_t Stock[TitleCount];
};

// How often the caller's thread looks for a stop while it reports the
// plans a worker kept.
constexpr size_t MergeCheckInterval = 64;
// How long the caller's thread waits for a chunk before it reports what
// the chunk's worker has kept so far.
constexpr auto MergeWait = std::chrono::milliseconds(1);

// Wakes the workers and the caller's thread when the control is asked to
// stop.
struct THaltOnStop {
  std::stop_source *Halt;
  void operator()() const noexcept { Halt->request_stop(); }
};

class TParallelSearch {
public:
  TParallelSearch(const TShared &S, TSearchControl *Control, unsigned Threads, int64_t SlicesPerChunk, TGuess Hint)
      : S(S), Control(Control), Threads(Threads), SlicesPerChunk(SlicesPerChunk),
        ChunkCount((S.Side + SlicesPerChunk - 1) / SlicesPerChunk), Window(2 * Threads), Slots(Window), Hint(Hint),
        Reach(static_cast<size_t>(ChunkCount)) {
    for (TSlot &Slot : Slots)
      Slot.Blocks.resize(KeptCap / KeptBlock);
  }

  ~TParallelSearch() { Shutdown(); }

  void Run(const TImprovementEvent &OnImprovement) {
    // One stop mechanism: Halt ends every wait and every search, whether
    // the control asks for a stop, a worker fails or the search is left.
    std::optional<std::stop_callback<THaltOnStop>> OnStop;
    if (Control)
      OnStop.emplace(Control->StopToken(), THaltOnStop{&Halt});
    const std::stop_token Halted = Halt.get_token();

    Workers.reserve(Threads);
    for (unsigned i = 0; i < Threads; ++i)
      Workers.emplace_back([this] { Work(); });

    double Best = 0;
    // Every improvement among the first Examined plans has been reported.
    uint64_t Examined = 0;
    bool Complete = false;
    const auto Report = [&](const TOrderPlan &Plan, const TPlanOutcome &Outcome) {
      OnImprovement(Plan, Outcome);
      Floor.store(Outcome.Total, std::memory_order_relaxed);
      return true;
    };
    const auto Publish = [&](uint64_t Count) {
      Examined = std::max(Examined, Count);
      if (Control)
        Control->SetExamined(Examined);
    };
    for (int64_t k = 0;; ++k) {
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
          Done = ChunkDone.wait_for(Lock, Halted, MergeWait, [&] { return Slot.Done || Failure; }) && !Failure;
          if (Failure)
            break;
        }
        const uint64_t Progress = Slot.Progress.load(std::memory_order_acquire);
        const size_t Count = Slot.Count.load(std::memory_order_acquire);
        for (; Reported < Count; ++Reported) {
          const TKept &Kept = Slot.At(Reported);
          const uint64_t Place = PlaceOf(Kept);
          if (Place >= Progress) // the worker's next plans; or, when full, the caller's
            break;
          if (Reported % MergeCheckInterval == 0 && Halted.stop_requested()) {
            Publish(Place);
            Cut = true;
            break;
          }
          if (Kept.Total > Best) {
            const TOrderPlan Plan{{Kept.Stock[0], Kept.Stock[1], Kept.Stock[2]}};
            Report(Plan, EvaluateFromTables(S.Problem, S.T, Plan));
            Best = Kept.Total;
          }
        }
        if (!Cut)
          Publish(Progress);
        if (!Done && Halted.stop_requested())
          Cut = true;
      }
      if (Failure || Cut || Slot.Aborted)
        break;
      const int64_t End = std::min(S.Side, (k + 1) * SlicesPerChunk);
      if (Slot.Resume < End) {
        // The slices the worker left, for keeping too many plans, are
        // searched here, reporting at once.
        const auto Stop = [&](uint64_t Count) {
          Publish(Count);
          return Halted.stop_requested();
        };
        TBeatBest Rule{Best, nullptr, Report};
        TBoxSearch Search(S, Rule, Stop);
        const TEnd Result = Search.Slices(Slot.Resume, End);
        Best = Rule.Best;
        Publish(Search.Examined());
        if (Result != TEnd::Done)
          break;
      }
      {
        std::lock_guard Lock(Mutex);
        Slot.Done = false;
        Slot.Count.store(0, std::memory_order_relaxed);
        Slot.Progress.store(0, std::memory_order_relaxed);
        Merged = k + 1;
      }
      SlotFree.notify_one();
      Publish(static_cast<uint64_t>(End) * S.SliceSize);
    }
    Shutdown();
    if (Failure)
      std::rethrow_exception(Failure);
    if (Control)
      Control->Finish(Complete ? TSearchControl::PlanCount(static_cast<int32_t>(S.Side - 1)) : Examined);
  }

private:
  struct TSlot {
    // The kept plans, filled by the worker up to Count, in blocks allocated
    // as they are needed; every improvement before Progress (a place in
    // loop order) is among them.
    std::vector<std::unique_ptr<TKept[]>> Blocks;
    TKept &At(size_t i) const { return Blocks[i / KeptBlock][i % KeptBlock]; }
    std::atomic<size_t> Count{0};
    std::atomic<uint64_t> Progress{0};
    int64_t Resume = 0;   // the first slice the worker left to the caller
    bool Done = false;    // searched, waiting for the caller; guarded by Mutex
    bool Aborted = false; // left unfinished for a stop
  };

  uint64_t PlaceOf(const TKept &Kept) const {
    return static_cast<uint64_t>(Kept.Stock[0]) * S.SliceSize +
           static_cast<uint64_t>(Kept.Stock[1]) * static_cast<uint64_t>(S.Side) + static_cast<uint64_t>(Kept.Stock[2]);
  }

  std::atomic<double> &ReachOf(int64_t Chunk) { return Reach[static_cast<size_t>(Chunk)]; }
  TSlot &SlotOf(int64_t Chunk) { return Slots[static_cast<size_t>(Chunk % static_cast<int64_t>(Window))]; }

  void Shutdown() {
    Halt.request_stop();
    Workers.clear(); // joins
  }

  // The exact total of a plan before slice Begin, as large as a quick
  // search finds, or 0.
  double StartTotal(int64_t Begin) const {
    if (Begin == 0)
      return 0;
    const double Start = Hint.Stock[0] < Begin ? Hint.Total : 0;
    const TGuess G = Ascend(S, Begin - 1, Begin, Hint);
    return Max(Start, Max(G.Seen, 0.0));
  }

  void SearchChunk(int64_t k, TSlot &Slot) {
    const int64_t Begin = k * SlicesPerChunk, End = std::min(S.Side, Begin + SlicesPerChunk);
    const std::stop_token Halted = Halt.get_token();
    size_t Count = 0;
    const auto Keep = [&](const TOrderPlan &Plan, const TPlanOutcome &Outcome) {
      if (Count >= KeptCap)
        return false;
      std::unique_ptr<TKept[]> &Block = Slot.Blocks[Count / KeptBlock];
      if (!Block)
        Block = std::make_unique<TKept[]>(KeptBlock);
      Block[Count % KeptBlock] = {Outcome.Total, {Plan.Stock[0], Plan.Stock[1], Plan.Stock[2]}};
      Slot.Count.store(++Count, std::memory_order_release);
      ReachOf(k).store(Outcome.Total, std::memory_order_relaxed);
      return true;
    };
    const auto Stop = [&](uint64_t Done) {
      Slot.Progress.store(Done, std::memory_order_release);
      return Halted.stop_requested();
    };
    const auto Earlier = [this, k] {
      double Result = 0;
      for (int64_t j = std::max<int64_t>(0, k - static_cast<int64_t>(Window)); j < k; ++j)
        Result = Max(Result, ReachOf(j).load(std::memory_order_relaxed));
      return Result;
    };
    const double Start = Max(StartTotal(Begin), Earlier());
    ReachOf(k).store(Start, std::memory_order_relaxed);
    TBeatBest Rule{Start, &Floor, Keep, Earlier};
    TBoxSearch Search(S, Rule, Stop);
    const TEnd Result = Search.Slices(Begin, End);
    Slot.Aborted = Result == TEnd::Stopped;
    // Full: this slice and the rest go to the caller, who has the best
    // total of every plan before the worker's progress.
    Slot.Resume = Result == TEnd::Full ? Search.Slice() : End;
    Slot.Progress.store(Search.Examined(), std::memory_order_release);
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
        Slot.Progress.store(static_cast<uint64_t>(k * SlicesPerChunk) * S.SliceSize, std::memory_order_release);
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
  const int64_t SlicesPerChunk, ChunkCount;
  const unsigned Window; // chunks in flight, bounding the memory for kept plans
  std::vector<TSlot> Slots;
  const TGuess Hint;
  // Reach[k]: the exact total of a plan of chunk k or before it, raised as
  // the chunk's worker finds better ones; later chunks start from it.
  std::vector<std::atomic<double>> Reach;

  std::mutex Mutex;
  std::condition_variable_any SlotFree, ChunkDone;
  int64_t Next = 0, Merged = 0; // guarded by Mutex
  std::exception_ptr Failure;   // guarded by Mutex, read after the workers end
  std::stop_source Halt;
  // The best total reported so far; it only comes from merged chunks.
  // Read by every worker all the time, written rarely: on a cache line of
  // its own.
  alignas(64) std::atomic<double> Floor{0};
  std::vector<std::jthread> Workers;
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
  const int64_t Middle = Side / 2;
  const TGuess Hint = LocalSearch(S, 0, Side, TGuess{{Middle, Middle, Middle}, 0, 0});
  TParallelSearch Search(S, Control, Threads, SlicesPerChunk, Hint);
  Search.Run(OnImprovement);
  return true;
}
