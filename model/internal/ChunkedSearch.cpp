// The bounded search on several threads and the hand-over of its plans
// (ChunkedSearch.h; BoundedSearch.h sets out the method): the chunks, the
// blocks of kept plans, the caller's thread reporting them in loop order.

#include "model/internal/ChunkedSearch.h"

#include "model/internal/BestRule.h"
#include "model/internal/PlanBounds.h"
#include "model/internal/SearchProgress.h"
#include "model/internal/SearchThreads.h"
#include "model/internal/WorkerPool.h"

#include "core/Float.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>
#include <utility>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <emmintrin.h>
#endif

namespace {

using namespace PlanBounds;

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

TGuess Ascend(const TPlanCube &Cube, int64_t First, int64_t Last, TGuess G) {
  G.Stock[0] = std::clamp(G.Stock[0], First, Last - 1);
  double Seen = -HUGE_VAL;
  for (int Round = 0; Round < StartRounds; ++Round) {
    if (Last - First > 1)
      G.Stock[0] = Peak(
          First, Last, [&](int64_t q) { return Cube.Total(q, G.Stock[1], G.Stock[2]); }, Seen);
    G.Stock[1] = Peak(
        0, Cube.Side, [&](int64_t q) { return Cube.Total(G.Stock[0], q, G.Stock[2]); }, Seen);
    G.Stock[2] = Peak(
        0, Cube.Side, [&](int64_t q) { return Cube.Total(G.Stock[0], G.Stock[1], q); }, Seen);
  }
  G.Total = Cube.Total(G.Stock[0], G.Stock[1], G.Stock[2]);
  G.Seen = Seen;
  return G;
}

// The ascent from From and from From with one stock at 0 (a title that
// is best left to the switchers is a ridge the ascent does not cross).
TGuess LocalSearch(const TPlanCube &Cube, int64_t First, int64_t Last, TGuess From) {
  TGuess Best = Ascend(Cube, First, Last, From);
  for (int t = 0; t < TitleCount; ++t) {
    TGuess Start = From;
    Start.Stock[t] = 0;
    const TGuess G = Ascend(Cube, First, Last, Start);
    const double Seen = Max(Best.Seen, G.Seen);
    if (G.Total > Best.Total)
      Best = G;
    Best.Seen = Seen;
  }
  return Best;
}

// A plan kept by a worker, with the part of its exact outcome that depends
// on the other titles: Sold and Shortage are the tables' own for its
// stocks, and Leftover is the tables' less Extra (FinishPlan in
// PlanSteps.h: where the offer passes the leftover, Extra is the leftover
// and Leftover 0, which the difference gives as well; where nothing is
// offered, Extra is 0). Half the size of the whole outcome: the caller's
// thread reads every kept plan once, from another core, and that costs
// about as much as the rest of its report.
struct TKeptPlan {
  double Extra[TitleCount], Profit[TitleCount], Total;
  int32_t Stock[TitleCount];

  void Keep(const TOrderPlan &Plan, const TPlanOutcome &Outcome) {
    for (int t = 0; t < TitleCount; ++t) {
      Extra[t] = Outcome.Extra[t];
      Profit[t] = Outcome.Profit[t];
      Stock[t] = Plan.Stock[t];
    }
    Total = Outcome.Total;
  }
  // The outcome EvaluateFromTables gives the plan, to the bit.
  TPlanOutcome Outcome(const TPlanTables &Tables) const {
    TPlanOutcome Out;
    for (int t = 0; t < TitleCount; ++t) {
      const size_t q = static_cast<size_t>(Stock[t]);
      Out.Sold[t] = Tables.Sold[t][q];
      Out.Leftover[t] = StoreDouble(static_cast<long double>(Tables.Leftover[t][q]) - Extra[t]);
      Out.Shortage[t] = Tables.Switching[t][q];
      Out.Extra[t] = Extra[t];
      Out.Profit[t] = Profit[t];
    }
    Out.Total = Total;
    return Out;
  }
};

// The plans a worker keeps are written into blocks, which the caller's
// thread reads in the same order and hands back once it has passed them.
// A chunk's blocks form a list.
constexpr size_t BlockPlans = 1024;
struct alignas(64) TBlock {
  TKeptPlan Kept[BlockPlans];
  TBlock *Next = nullptr; // the chunk's next block, set before a plan is kept in it
};

// Drops the first Bytes of Block from every cache, once the caller's
// thread has read them. A worker writes the block again later on: a line
// still in the cache of the caller's core would have to be taken from it
// first, and the worker would wait at every line (docs/performance.md,
// "What the search's threads shared"), where a line from memory comes as
// it asks for it ahead (SearchChunk's Keep).
void Forget(const TBlock *Block, size_t Bytes) {
#if defined(__x86_64__) || defined(__i386__)
  const char *Start = reinterpret_cast<const char *>(Block);
  for (size_t Line = 0; Line < Bytes; Line += 64)
    _mm_clflush(Start + Line);
#else
  (void)Block;
  (void)Bytes;
#endif
}

// Pieces of slice 0 and chunks of slices in flight, each per thread and
// in all at most: each holds two blocks of its own, so that the caller's
// thread can read one while the worker writes the other.
constexpr unsigned ChunksInFlight = 8;
constexpr unsigned MaxChunksInFlight = 128;
// Per thread, the chunks next to be reported that may take more blocks
// while they are scarce, and the blocks a search may hold; in all, the
// blocks it may hold at most. The blocks beyond the chunks' own are shared.
constexpr unsigned BlockTakers = 4;
constexpr size_t BlocksPerThread = 256;
constexpr size_t MaxBlocksHeld = 1024;

// The pieces of slice 0 in flight on Threads threads, and as many chunks
// of slices.
constexpr unsigned WindowOf(unsigned Threads) {
  return std::min(ChunksInFlight * Threads, std::max(MaxChunksInFlight, BlockTakers * Threads));
}
// The blocks a search on Threads threads needs at least: two of its own
// for each piece and each chunk of slices in flight, and two shared ones
// per thread. It grows with the threads; at the most a search takes, it
// is still within MaxBlocksHeld, so that MaxBlocksHeld bounds every search.
constexpr size_t LeastBlocksOf(unsigned Threads) { return 4 * size_t{WindowOf(Threads)} + 2 * size_t{Threads}; }
static_assert(LeastBlocksOf(MaxSearchThreads) <= MaxBlocksHeld, "a search holds at most MaxBlocksHeld blocks");

// Blocks kept from one search to the next: a page of memory the process
// has not used before costs more than the plans it holds take to find.
// At most MaxCachedBlocks are kept, for as long as the process lives (a
// search may still run while it ends).
class TBlockCache {
public:
  TBlock *Take() {
    {
      std::lock_guard Lock(Mutex);
      if (!Free.empty()) {
        TBlock *Block = Free.back().release();
        Free.pop_back();
        return Block;
      }
    }
    return new TBlock; // the plans are left as they are: their pages are touched when used
  }
  void Give(TBlock *Block) {
    std::unique_ptr<TBlock> Owned(Block);
    std::lock_guard Lock(Mutex);
    if (Free.size() < MaxCachedBlocks)
      Free.push_back(std::move(Owned));
  }

private:
  static constexpr size_t MaxCachedBlocks = MaxBlocksHeld;
  std::mutex Mutex;
  std::vector<std::unique_ptr<TBlock>> Free;
};

TBlockCache &Blocks() {
  static TBlockCache *const Cache = new TBlockCache;
  return *Cache;
}

// How often the caller's thread looks for a stop while it reports the
// plans a worker kept.
constexpr size_t MergeCheckInterval = 64;
// Plans ahead of the one it reports or keeps that the caller's thread or a
// worker asks the memory for.
constexpr size_t PrefetchAhead = 8;
// How often, in reports, the caller's thread raises the workers' floor.
constexpr uint64_t FloorInterval = 256;
// How long the caller's thread waits for a chunk's worker to keep more
// plans before it publishes the worker's progress.
constexpr auto MergeWait = std::chrono::milliseconds(1);
// The threads from which on the caller's thread hands pieces of slice 0
// over: a plan kept and then reported costs more than a plan reported at
// once, more than a second thread makes up for where the pieces hold many
// improvements.
constexpr unsigned MinHandingThreads = 3;
// Wakes the workers and the caller's thread when the control is asked to
// stop.
struct THaltOnStop {
  std::stop_source *Halt;
  void operator()() const noexcept { Halt->request_stop(); }
};

int64_t CeilDiv(int64_t A, int64_t B) { return (A + B - 1) / B; }

// A chunk of the search: the rows First <= r < Last in loop order, row r
// being Stock[0] = r / Side, Stock[1] = r % Side. A chunk is either whole
// slices or rows of one slice.
struct TChunk {
  int64_t First, Last;
};

// The largest exact total of the plans of rows Begin <= b < End of slice
// a (all of it when End is 0) that beats Floor, or Floor; Halted cuts it
// short.
double MaxOfRows(const TPlanCube &Cube, int64_t a, int64_t Begin, int64_t End, double Floor,
                 const std::stop_token &Halted) {
  const auto Any = [](const TOrderPlan &, const TPlanOutcome &) { return true; };
  const auto Stop = [&Halted](uint64_t) { return Halted.stop_requested(); };
  TBeatBest Rule{Floor, nullptr, Any};
  TBoxSearch Search(Cube, Rule, Stop);
  if (End == 0)
    Search.Slices(a, a + 1);
  else
    Search.Rows(a, Begin, End);
  return Rule.Best;
}

class TChunkedSearch {
public:
  // MaxSlices: the slices in a chunk of slices, at most. Threads is at
  // most MaxSearchThreads (SearchThreads.h).
  TChunkedSearch(const TPlanCube &Cube, TSearchControl *Control, unsigned Threads, int64_t MaxSlices, TGuess Hint,
                 TStart Start)
      : Cube(Cube), Control(Control), Threads(Threads), MaxSlices(MaxSlices), EndRow(Cube.Side * Cube.Side),
        Window(WindowOf(Threads)), Takers(BlockTakers * Threads), Slots(2 * Window), Chunks(2 * Window), Hint(Hint),
        PieceRows(PieceRowsOf(Cube.Side)), PieceCount(CeilDiv(Cube.Side, PieceRows)), Start(Start),
        Reach(static_cast<size_t>(PieceCount) + 2 * Window), NextPiece(std::min(PieceCount, Start.Row / PieceRows)),
        NextSlice(PieceCount), NextRow(std::max(Cube.Side, Start.Row)), Merged(NextPiece),
        MaxBlocks(std::max(LeastBlocksOf(Threads), std::min(BlocksPerThread * Threads, MaxBlocksHeld))),
        Shared(MaxBlocks - Slots.size() * 2), ChunkPlans(static_cast<double>(Shared * BlockPlans) / (2.0 * Threads)) {
    // Two blocks for each chunk in flight at least: while the caller's
    // thread reads one, the worker writes the other.
    Taken.reserve(MaxBlocks);
    for (TSlot &Slot : Slots) {
      Slot.First = TakeBlock();
      Slot.Spare = TakeBlock();
    }
    for (TReach &R : Reach)
      R.Total.store(Start.Best, std::memory_order_relaxed);
    Floor.store(Start.Best, std::memory_order_relaxed);
  }

  ~TChunkedSearch() {
    Shutdown();
    for (TBlock *Block : Taken)
      Blocks().Give(Block);
  }

  void Run(const TImprovementEvent &OnImprovement) {
    // One stop mechanism: Halt ends every wait and every search, whether
    // the control asks for a stop, a worker fails or the search is left.
    std::optional<std::stop_callback<THaltOnStop>> OnStop;
    if (Control)
      OnStop.emplace(Control->StopToken(), THaltOnStop{&Halt});

    // As many workers as threads take the chunks of slices, and the pieces
    // of slice 0 that the caller's thread hands over.
    Workers.emplace(Threads, [this](unsigned) { Work(); });

    TReporter Reporter{*this, OnImprovement, Start.Best, RowStart(Start.Row)};
    const bool Complete = ReportInOrder(Reporter);
    Shutdown();
    if (Failure)
      std::rethrow_exception(Failure);
    if (Control)
      TSearchProgress::Finish(*Control, Complete ? TSearchControl::PlanCount(static_cast<int32_t>(Cube.Side - 1))
                                                 : Reporter.Examined);
  }

private:
  struct alignas(64) TSlot {
    // The plans the worker keeps, Count so far, in the list of blocks that
    // starts at First (BlockPlans in each); every improvement of the chunk
    // before Progress (a place in loop order) is among them.
    std::atomic<size_t> Count{0};
    std::atomic<uint64_t> Progress{0};
    TBlock *First = nullptr;          // set by the caller while the slot is free
    TBlock *Spare = nullptr;          // a block for the worker's next; guarded by Mutex
    bool Waiting = false;             // the worker waits for a block; guarded by Mutex
    bool Done = false;                // searched, waiting for the caller; guarded by Mutex
    bool Aborted = false;             // left unfinished for a stop
    std::condition_variable_any Room; // a block for the waiting worker
  };

  // The caller's thread as it reports: the best total reported so far, and
  // the plans examined (every improvement among the first Examined plans
  // has been reported).
  struct TReporter {
    TChunkedSearch &Search;
    const TImprovementEvent &OnImprovement;
    double Best;
    uint64_t Examined;
    uint64_t Reports = 0;

    // Reports a plan. The workers read Floor all the time: it is raised
    // now and then, and after each chunk, not at every report.
    bool operator()(const TOrderPlan &Plan, const TPlanOutcome &Outcome) {
      OnImprovement(Plan, Outcome);
      if (++Reports % FloorInterval == 0)
        Search.Floor.store(Outcome.Total, std::memory_order_relaxed);
      return true;
    }
    void Publish(uint64_t Count) {
      Examined = std::max(Examined, Count);
      if (Search.Control)
        TSearchProgress::SetExamined(*Search.Control, Examined);
    }
  };

  // Where the caller's thread reads the plans a worker keeps: the block,
  // the plans of the chunk read and those of the block.
  struct TCursor {
    TBlock *Head;
    size_t Reported = 0, InHead = 0;
  };

  // Reports the chunks in loop order from the first not reported: the
  // pieces of slice 0 that no worker has taken, searched here, and the
  // plans the workers keep in the others. True when the search is
  // complete; false when it ends first (halted, a worker failed, or a
  // chunk was left unfinished).
  bool ReportInOrder(TReporter &Reporter) {
    const std::stop_token Halted = Halt.get_token();
    // The pieces of slice 0 that no worker has taken, here, reporting at
    // once: the best rises from 0 there, in nearly every plan of the first
    // row. Once a worker has nothing else to do, the workers may take the
    // pieces too.
    const auto Stop = [&](uint64_t Count) {
      Reporter.Publish(Count);
      return Halted.stop_requested();
    };
    TBeatBest PieceRule{0.0, nullptr, Reporter};
    TBoxSearch PieceSearch(Cube, PieceRule, Stop);
    for (int64_t k = Merged;; ++k) {
      bool Complete = false;
      const bool Mine = TakePiece(k, Complete);
      if (Complete)
        return true;
      if (Halted.stop_requested())
        return false;
      if (!(Mine ? SearchPiece(k, Reporter, PieceRule, PieceSearch) : ReportChunk(k, Reporter, Halted)))
        return false;
    }
  }

  // Whether chunk k is a piece of slice 0 for the caller's thread to
  // search, which it then takes, handing the pieces left over to the
  // workers the first time one has nothing to do; Complete when every
  // chunk has been reported.
  bool TakePiece(int64_t k, bool &Complete) {
    bool Mine = false, Wake = false;
    {
      std::lock_guard Lock(Mutex);
      Complete = k == NextSlice && NextRow == EndRow;
      if (k == NextPiece && k < PieceCount) {
        Mine = true;
        ++NextPiece;
        Wake = !Handed && Idle > 0 && Threads >= MinHandingThreads;
        Handed = Handed || Wake;
      }
    }
    if (Wake)
      SlotFree.notify_all();
    return Mine;
  }

  // Searches piece k of slice 0 on the caller's thread, reporting at once;
  // false when it stopped.
  template <class TRule, class TSearch>
  bool SearchPiece(int64_t k, TReporter &Reporter, TRule &PieceRule, TSearch &PieceSearch) {
    const TChunk Piece = PieceOf(k);
    PieceRule.Best = Reporter.Best;
    const bool Stopped =
        (Piece.First == 0 && Piece.Last == Cube.Side ? PieceSearch.Slices(0, 1)
                                                     : PieceSearch.Rows(0, Piece.First, Piece.Last)) != TEnd::Done;
    const double Best = Reporter.Best = PieceRule.Best;
    ReachOf(k).store(Best, std::memory_order_relaxed);
    Floor.store(Best, std::memory_order_relaxed);
    if (Stopped) {
      Reporter.Publish(PieceSearch.Examined());
      return false;
    }
    bool Others;
    {
      std::lock_guard Lock(Mutex);
      Merged = k + 1;
      ServeWaiting();
      // Workers may take the next pieces, or stop waiting for them.
      Others = Idle > 0 && (Handed || NextPiece == PieceCount);
    }
    if (Others)
      SlotFree.notify_all();
    Reporter.Publish(RowStart(Piece.Last));
    return true;
  }

  // Reports the plans the worker of chunk k keeps, while it goes on, and
  // hands the chunk's slot on once it is reported whole; false when the
  // search ends there (a worker failed, a stop cut it short, or the chunk
  // was left unfinished).
  bool ReportChunk(int64_t k, TReporter &Reporter, const std::stop_token &Halted) {
    TSlot &Slot = SlotOf(k);
    TCursor Cursor{Slot.First};
    if (!ReportKept(Slot, Cursor, Reporter, Halted) || Slot.Aborted)
      return false;
    Forget(Cursor.Head, Cursor.InHead * sizeof(TKeptPlan));
    ReleaseSlot(k, Slot, Cursor.Head, Reporter);
    return true;
  }

  // The kept plans are reported while the worker goes on: those before
  // the worker's progress are all the improvements there. Returns once the
  // worker is done with the chunk and all are reported (true), or when a
  // worker failed or a stop cut the chunk short (false).
  bool ReportKept(TSlot &Slot, TCursor &Cursor, TReporter &Reporter, const std::stop_token &Halted) {
    bool Waiting = false;
    for (;;) {
      bool Done, Failed;
      {
        std::lock_guard Lock(Mutex);
        Done = Slot.Done;
        Failed = Failure != nullptr;
      }
      if (Failed)
        return false;
      const uint64_t Progress = Slot.Progress.load(std::memory_order_acquire);
      const size_t Count = Slot.Count.load(std::memory_order_acquire);
      const size_t Before = Cursor.Reported;
      if (!ReportBefore(Slot, Cursor, Count, Progress, Reporter, Halted))
        return false;
      Reporter.Publish(Progress);
      if (Done)
        return true;
      if (Cursor.Reported == Before && !AwaitKept(Slot, Count, Waiting, Halted))
        return false;
    }
  }

  // Reports the kept plans up to the Count-th that are before Progress
  // (a place in loop order) and beat the best, handing back each block the
  // worker has moved on from; false when a stop cut it short, the plans
  // before the one it stopped at published.
  bool ReportBefore(TSlot &Slot, TCursor &Cursor, size_t Count, uint64_t Progress, TReporter &Reporter,
                    const std::stop_token &Halted) {
    TCursor At = Cursor;
    double Best = Reporter.Best;
    bool Cut = false;
    for (; At.Reported < Count; ++At.Reported, ++At.InHead) {
      if (At.InHead == BlockPlans) {
        // The worker has moved on to the next block: this one is free.
        TBlock *Passed = At.Head;
        At.Head = At.Head->Next;
        At.InHead = 0;
        Forget(Passed, sizeof(TBlock));
        std::lock_guard Lock(Mutex);
        GiveBack(Slot, Passed);
      }
      const TKeptPlan &Kept = At.Head->Kept[At.InHead];
      // The worker wrote the plans on another core: ask for those
      // ahead while this one is reported.
      if (At.InHead + PrefetchAhead < BlockPlans)
        __builtin_prefetch(&At.Head->Kept[At.InHead + PrefetchAhead]);
      const uint64_t Place = PlaceOf(Kept.Stock);
      if (Place >= Progress) // the worker's next plans
        break;
      if (At.Reported % MergeCheckInterval == 0 && Halted.stop_requested()) {
        Reporter.Publish(Place);
        Cut = true;
        break;
      }
      if (Kept.Total > Best) {
        Best = Kept.Total;
        Reporter(TOrderPlan{{Kept.Stock[0], Kept.Stock[1], Kept.Stock[2]}}, Kept.Outcome(Cube.Tables));
      }
    }
    Cursor = At;
    Reporter.Best = Best;
    return !Cut;
  }

  // Nothing new in Slot since it held Count plans: waits for the worker to
  // keep more, to wait for a block (when it did not before, Waiting), or to
  // finish. False when a stop comes first.
  bool AwaitKept(TSlot &Slot, size_t Count, bool &Waiting, const std::stop_token &Halted) {
    std::unique_lock Lock(Mutex);
    ChunkDone.wait_for(Lock, Halted, MergeWait, [&] {
      return Slot.Done || Failure || (Slot.Waiting && !Waiting) || Slot.Count.load(std::memory_order_relaxed) != Count;
    });
    Waiting = Slot.Waiting;
    return !(Halted.stop_requested() && !Slot.Done);
  }

  // Chunk k is reported whole: its slot takes the piece or chunk of
  // slices Window later, from the block it ended in, Head.
  void ReleaseSlot(int64_t k, TSlot &Slot, TBlock *Head, TReporter &Reporter) {
    Floor.store(Reporter.Best, std::memory_order_relaxed);
    uint64_t End;
    {
      std::lock_guard Lock(Mutex);
      End = RowStart(k < PieceCount ? PieceOf(k).Last : ChunkOf(k).Last);
      Slot.First = Head;
      Head->Next = nullptr;
      Slot.Done = false;
      Slot.Count.store(0, std::memory_order_relaxed);
      Slot.Progress.store(0, std::memory_order_relaxed);
      Merged = k + 1;
      // One more chunk may take blocks.
      ServeWaiting();
    }
    SlotFree.notify_one();
    Reporter.Publish(End);
  }

  uint64_t PlaceOf(const int32_t (&Stock)[TitleCount]) const {
    return static_cast<uint64_t>(Stock[0]) * Cube.SliceSize +
           static_cast<uint64_t>(Stock[1]) * static_cast<uint64_t>(Cube.Side) + static_cast<uint64_t>(Stock[2]);
  }
  uint64_t RowStart(int64_t r) const { return static_cast<uint64_t>(r) * static_cast<uint64_t>(Cube.Side); }

  // The pieces in flight and the chunks of slices in flight have Window
  // slots each; the chunks of slices and their reach are kept for those in
  // flight and the Threads before them, 2 x Window of each.
  size_t SliceIndex(int64_t k) const { return static_cast<size_t>(k - PieceCount) % (2 * size_t{Window}); }
  TChunk &ChunkOf(int64_t k) { return Chunks[SliceIndex(k)]; }
  std::atomic<double> &ReachOf(int64_t k) {
    return Reach[k < PieceCount ? static_cast<size_t>(k) : static_cast<size_t>(PieceCount) + SliceIndex(k)].Total;
  }
  TSlot &SlotOf(int64_t k) {
    return Slots[k < PieceCount ? static_cast<size_t>(k) % Window
                                : Window + static_cast<size_t>(k - PieceCount) % Window];
  }
  // The first chunk of slices whose slot may still be in use.
  int64_t SlicesMerged() const { return std::max(Merged, PieceCount); }

  void Shutdown() {
    Halt.request_stop();
    Workers.reset(); // waits for them
  }

  // A block for this search; under Mutex once the workers run.
  TBlock *TakeBlock() {
    TBlock *Block = Blocks().Take();
    Block->Next = nullptr;
    Taken.push_back(Block);
    return Block;
  }

  // Piece i of slice 0: its rows.
  TChunk PieceOf(int64_t i) const { return {i * PieceRows, std::min(Cube.Side, (i + 1) * PieceRows)}; }

  // The next chunk of slices, under Mutex: from NextRow on, as many slices
  // as keep about ChunkPlans plans at the largest density of the chunk of
  // slices last done and of the last Threads chunks cut; a single slice
  // until one is done.
  TChunk CutChunk() {
    const int64_t Side = Cube.Side, First = NextRow;
    int64_t Slices = 1;
    if (Density >= 0) {
      double Most = Density;
      for (int64_t j = std::max(SlicesMerged(), NextSlice - static_cast<int64_t>(Threads)); j < NextSlice; ++j) {
        const TSlot &Slot = SlotOf(j);
        const uint64_t Start = RowStart(ChunkOf(j).First), Progress = Slot.Progress.load(std::memory_order_relaxed);
        if (Progress >= Start)
          Most = Max(Most, static_cast<double>(Slot.Count.load(std::memory_order_relaxed)) /
                               static_cast<double>((Progress - Start) / static_cast<uint64_t>(Side) + 1));
      }
      const double Fit = Most > 0 ? ChunkPlans / (Most * static_cast<double>(Side)) : HUGE_VAL;
      Slices = Fit < static_cast<double>(MaxSlices) ? std::max<int64_t>(1, static_cast<int64_t>(Fit)) : MaxSlices;
    }
    NextRow = std::min(EndRow, First + Slices * Side);
    return {First, NextRow};
  }

  // Hands a block the caller's thread has passed, of chunk Merged in Slot,
  // to that worker for its next if it has none, so that the chunk the
  // caller's thread reports can always go on; else to the workers that wait
  // for one. Under Mutex.
  void GiveBack(TSlot &Slot, TBlock *Block) {
    if (!Slot.Spare) {
      Slot.Spare = Block;
      if (Slot.Waiting)
        Slot.Room.notify_one();
      return;
    }
    Free.push_back(Block);
    ServeWaiting();
  }

  // Gives the free blocks, and new ones while the search holds fewer than
  // MaxBlocks, to the workers that wait for one, in loop order, as far as
  // they may take them: the earlier a chunk, the sooner the caller's thread
  // reports its plans. Under Mutex.
  void ServeWaiting() {
    unsigned Left = BlockWaiters;
    const auto Serve = [&](int64_t j) {
      TSlot &Later = SlotOf(j);
      if (!Later.Waiting || Later.Spare)
        return true;
      --Left;
      TBlock *Block = MayTake(j) ? FreeBlock() : nullptr;
      if (!Block)
        return false;
      Later.Spare = Block;
      Later.Room.notify_one();
      return true;
    };
    for (int64_t j = Merged; j < std::min(NextPiece, PieceCount) && Left > 0; ++j)
      if (!Serve(j))
        return;
    for (int64_t j = SlicesMerged(); j < NextSlice && Left > 0; ++j)
      if (!Serve(j))
        return;
  }

  // Whether chunk k may take a free or new block: the first Takers chunks
  // after those reported may, later ones only while more than half of the
  // shared blocks are left for them. Under Mutex.
  bool MayTake(int64_t k) const {
    return k < Merged + static_cast<int64_t>(Takers) || 2 * (Free.size() + MaxBlocks - Taken.size()) > Shared;
  }

  // A free block, or a new one while the search holds fewer than
  // MaxBlocks; null if neither. Under Mutex.
  TBlock *FreeBlock() {
    if (!Free.empty()) {
      TBlock *Block = Free.back();
      Free.pop_back();
      return Block;
    }
    return Taken.size() < MaxBlocks ? TakeBlock() : nullptr;
  }

  // The block for chunk k in Slot to keep the plan at Place in, once the
  // last is full: the slot's spare, else a free block if it may take one,
  // else the next block the caller's thread hands on. Null when halted
  // first.
  TBlock *NextBlock(int64_t k, TSlot &Slot, uint64_t Place) {
    std::unique_lock Lock(Mutex);
    TBlock *Block = std::exchange(Slot.Spare, nullptr);
    if (!Block && MayTake(k))
      Block = FreeBlock();
    if (!Block) {
      // Every plan kept is before Place: the caller may report them all
      // and hand their blocks on.
      Slot.Progress.store(Place, std::memory_order_release);
      Slot.Waiting = true;
      ++BlockWaiters;
      ChunkDone.notify_one();
      const bool Room = Slot.Room.wait(Lock, Halt.get_token(), [&] { return Slot.Spare != nullptr; });
      --BlockWaiters;
      Slot.Waiting = false;
      if (!Room)
        return nullptr;
      Block = std::exchange(Slot.Spare, nullptr);
    }
    Block->Next = nullptr;
    return Block;
  }

  // The exact total of a plan before the first plan of chunk k, as large
  // as a quick search finds: the best of the slice or row before, of the
  // hint, or Known (the exact total of a plan before the chunk, found
  // elsewhere). The slice or row before is searched only for plans above
  // the best of those: past the best plan, with Known the best so far,
  // that costs next to nothing.
  double StartTotal(const TChunk &Chunk, double Known, const std::stop_token &Halted) const {
    const int64_t a = Chunk.First / Cube.Side, b = Chunk.First % Cube.Side;
    const int32_t HintStock[TitleCount] = {static_cast<int32_t>(Hint.Stock[0]), static_cast<int32_t>(Hint.Stock[1]),
                                           static_cast<int32_t>(Hint.Stock[2])};
    double Least = Max(Known, PlaceOf(HintStock) < RowStart(Chunk.First) ? Max(Hint.Total, 0.0) : 0.0);
    if (b == 0) {
      Least = Max(Least, Ascend(Cube, a - 1, a, Hint).Seen);
      return MaxOfRows(Cube, a - 1, 0, 0, Least, Halted);
    }
    Peak(
        0, Cube.Side, [&](int64_t c) { return Cube.Total(a, b - 1, c); }, Least);
    return MaxOfRows(Cube, a, b - 1, b, Least, Halted);
  }

  // Searches chunk k in Slot; false when it was left unfinished for a stop.
  bool SearchChunk(int64_t k, const TChunk Chunk, TSlot &Slot) {
    const std::stop_token Halted = Halt.get_token();
    TBlock *Tail = Slot.First;
    size_t Count = 0;
    const auto Keep = [&](const TOrderPlan &Plan, const TPlanOutcome &Outcome) {
      if (Count % BlockPlans == 0 && Count > 0) {
        TBlock *Next = NextBlock(k, Slot, PlaceOf(Plan.Stock));
        if (!Next)
          return false;
        Tail->Next = Next;
        Tail = Next;
      }
      TKeptPlan &Kept = Tail->Kept[Count % BlockPlans];
      // The caller's thread last read the plans ahead, on another core:
      // ask for them to be written while this plan's are.
      if (Count % BlockPlans + PrefetchAhead < BlockPlans) {
        const char *Ahead = reinterpret_cast<const char *>(&Kept + PrefetchAhead);
        for (size_t Line = 0; Line < sizeof(TKeptPlan); Line += 64)
          __builtin_prefetch(Ahead + Line, 1);
      }
      Kept.Keep(Plan, Outcome);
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
      for (int64_t j = std::max<int64_t>(0, k - static_cast<int64_t>(Threads)); j < k; ++j)
        Result = Max(Result, ReachOf(j).load(std::memory_order_relaxed));
      return Result;
    };
    const double Start =
        Max(StartTotal(Chunk, Max(Earlier(), Floor.load(std::memory_order_relaxed)), Halted), Earlier());
    ReachOf(k).store(Start, std::memory_order_relaxed);
    TBeatBest Rule{Start, &Floor, Keep, Earlier};
    TBoxSearch Search(Cube, Rule, Stop);
    const int64_t a = Chunk.First / Cube.Side;
    const TEnd Result = Chunk.First % Cube.Side == 0 && Chunk.Last % Cube.Side == 0
                            ? Search.Slices(a, Chunk.Last / Cube.Side)
                            : Search.Rows(a, Chunk.First % Cube.Side, Chunk.Last - a * Cube.Side);
    const bool Finished = Result == TEnd::Done; // Full only when halted
    Slot.Aborted = !Finished;
    Slot.Progress.store(Search.Examined(), std::memory_order_release);
    std::lock_guard Lock(Mutex);
    if (Chunk.First >= Cube.Side)
      Density = static_cast<double>(Count) / static_cast<double>(Chunk.Last - Chunk.First);
    Slot.Done = true; // from here on the slot is the caller's
    return Finished;
  }

  void Work() {
    const std::stop_token Halted = Halt.get_token();
    try {
      for (;;) {
        int64_t k;
        TChunk Chunk;
        {
          std::unique_lock Lock(Mutex);
          // A piece handed over, else a chunk of slices while the chunks
          // in flight leave a slot; else, while the caller's thread may
          // hand pieces over, wait.
          const auto Piece = [&] {
            return Handed && NextPiece < PieceCount && NextPiece < Merged + static_cast<int64_t>(Window);
          };
          const auto Slices = [&] {
            return NextRow < EndRow && NextSlice < SlicesMerged() + static_cast<int64_t>(Window);
          };
          const auto Over = [&] { return NextRow == EndRow && NextPiece == PieceCount; };
          const auto Ready = [&] { return Piece() || Slices() || Over(); };
          if (!Ready()) {
            ++Idle;
            const bool Woken = SlotFree.wait(Lock, Halted, Ready);
            --Idle;
            if (!Woken)
              return;
          }
          if (!Piece() && !Slices())
            return;
          if (Piece()) {
            k = NextPiece++;
            Chunk = PieceOf(k);
          } else {
            k = NextSlice++;
            Chunk = ChunkOf(k) = CutChunk();
          }
        }
        // The piece or chunk of slices Window before, the slot's last, has
        // been reported: the slot is this worker's.
        TSlot &Slot = SlotOf(k);
        Slot.Progress.store(RowStart(Chunk.First), std::memory_order_release);
        const bool Finished = SearchChunk(k, Chunk, Slot);
        ChunkDone.notify_one();
        if (!Finished)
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

  const TPlanCube &Cube;
  TSearchControl *const Control;
  const unsigned Threads;
  const int64_t MaxSlices;
  const int64_t EndRow;  // the rows of the whole search
  const unsigned Window; // pieces in flight, and chunks of slices
  const unsigned Takers; // chunks after those reported that may take more blocks
  std::vector<TSlot> Slots;
  std::vector<TChunk> Chunks; // guarded by Mutex while the chunk is cut
  const TGuess Hint;

  std::mutex Mutex;
  std::condition_variable_any SlotFree, ChunkDone;
  // Chunks are numbered in loop order: the pieces of slice 0 first, then
  // the chunks of slices as they are cut.
  const int64_t PieceRows, PieceCount;
  const TStart Start;
  // Reach[k]: the exact total of a plan of chunk k or before it, raised as
  // the chunk's worker finds better ones; later chunks start from it. Each
  // on a cache line of its own, as its worker writes it often.
  struct alignas(64) TReach {
    std::atomic<double> Total{0};
  };
  std::vector<TReach> Reach;
  // Guarded by Mutex: the next piece to search, the next chunk of slices
  // to cut and its first row, and the chunks reported; whether the caller's
  // thread has handed the pieces left over, and how many workers wait for
  // something to do.
  int64_t NextPiece, NextSlice, NextRow, Merged;
  bool Handed = false;
  unsigned Idle = 0;
  // Plans kept per row in the chunk of slices last done, -1 before the
  // first; guarded by Mutex.
  double Density = -1;
  std::exception_ptr Failure; // guarded by Mutex, read after the workers end
  // The blocks this search holds, at most MaxBlocks, and those free for
  // any worker; guarded by Mutex once the workers run. Shared blocks are
  // those beyond the chunks' own two; a chunk of slices should keep about
  // ChunkPlans plans: when every thread's chunk keeps that many, half of
  // the shared blocks are left.
  const size_t MaxBlocks, Shared;
  const double ChunkPlans;
  std::vector<TBlock *> Taken, Free;
  unsigned BlockWaiters = 0; // guarded by Mutex
  std::stop_source Halt;
  // The best total reported so far; it only comes from merged chunks.
  // Read by every worker all the time, written rarely: on a cache line of
  // its own.
  alignas(64) std::atomic<double> Floor{0};
  std::optional<TWorkerGroup> Workers;
};

} // namespace

void SearchInChunks(const TPlanCube &Cube, const TImprovementEvent &OnImprovement, TSearchControl *Control,
                    unsigned Threads, int64_t MaxSlices, TStart Start) {
  const int64_t Middle = Cube.Side / 2;
  const TGuess Hint = LocalSearch(Cube, 0, Cube.Side, TGuess{{Middle, Middle, Middle}, 0, 0});
  TChunkedSearch Search(Cube, Control, Threads, MaxSlices, Hint, Start);
  Search.Run(OnImprovement);
}
