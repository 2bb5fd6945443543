// The fast search, which the bounded search (BoundedSearch.h) replaced in
// SearchBestPlan; kept as a second search to test and time the bounded
// one against. It shares the bounded search's tables and estimates
// (PlanTables.h) but not its boxes: it takes the plans row by row (a row
// is all the plans with the same Stock[0] and Stock[1]), in blocks of
// consecutive Stock[2]. A block whose bound, each title at its own best,
// cannot beat the best total so far is skipped; the others are estimated
// plan by plan, and a plan whose estimate plus the tables' Error beats the
// best total so far is evaluated exactly, from the tables and with the
// same code as EvaluatePlan, and reported if its exact total beats the
// best. So the reports are those of the straightforward search, bit for
// bit, and the work grows with the cube of the largest level.
//
// Large searches split the plans into chunks of consecutive rows, which
// worker threads take in loop order. Each worker keeps the prefix maxima of
// its chunk: the plans whose total beats every earlier plan of the chunk,
// 0, and the best total already reported (which only comes from earlier
// chunks). Every improvement of the whole search is such a prefix maximum.
// The caller's thread merges the chunks in loop order, reports each kept
// plan that beats the best so far, and publishes that best to the workers.
// What it publishes as examined is the merged prefix only, so that a stop
// leaves Examined() counting exactly the plans whose improvements have been
// reported; a chunk a worker gave up for a stop counts up to where it
// stopped.

#include "model/reference/FastSearch.h"

#include "model/internal/PlanTables.h"
#include "model/internal/SearchProgress.h"
#include "model/internal/SearchThreads.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <exception>
#include <limits>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>
#include <vector>

namespace {

// Plans bounded, and estimated, in one go.
constexpr int BlockSize = 64;
// A chunk holds about this many plans (at least one row).
constexpr int64_t ChunkPlans = int64_t{1} << 20;
// The most plans a worker keeps for one chunk: beyond, it leaves the rest
// of the chunk to the caller's thread.
constexpr size_t KeptCap = 4096;

// The shared tables (PlanTables.h, where the error bound is derived),
// with what the row scan needs on top.
struct TTables : TPlanTables {
  // 1 where the title passes demand on (Switching != 0), else 0; and all 1.
  std::vector<double> Passes[TitleCount];
  std::vector<double> Ones;
  // For the bound of a whole row: the range of title 2's switching demand,
  // the largest Base of title 2, and the largest Base + Leftover x Margin
  // (all of its leftover sold to switchers).
  struct TBlockBounds {
    double LowSwitching2 = 0, HighSwitching2 = 0, HighBase2 = 0, HighSoldOut2 = 0;
  };
  TBlockBounds Row;                 // over all of title 2's stocks
  std::vector<TBlockBounds> Blocks; // over each block of BlockSize stocks
};

TTablesBuild BuildTables(const TStockProblem &Problem, int64_t m, const TSearchControl *Control, TTables &Tables) {
  SizePlanTables(m, Tables);
  const TTablesBuild Build = FillPlanTables(Problem, 0, Tables.Side, Control, Tables);
  if (Build != TTablesBuild::Ready)
    return Build;
  if (!FinishPlanTables(Problem, Tables))
    return TTablesBuild::Declined;

  const size_t Side = static_cast<size_t>(Tables.Side);
  for (int t = 0; t < TitleCount; ++t) {
    Tables.Passes[t].resize(Side);
    for (size_t i = 0; i < Side; ++i)
      Tables.Passes[t][i] = Tables.Switching[t][i] != 0 ? 1.0 : 0.0;
  }
  Tables.Ones.assign(Side, 1.0);
  const auto RangeOf = [&](size_t Begin, size_t End) {
    TTables::TBlockBounds R{HUGE_VAL, -HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
    for (size_t i = Begin; i < End; ++i) {
      R.LowSwitching2 = std::min(R.LowSwitching2, Tables.Switching[2][i]);
      R.HighSwitching2 = std::max(R.HighSwitching2, Tables.Switching[2][i]);
      R.HighBase2 = std::max(R.HighBase2, Tables.Base[2][i]);
      R.HighSoldOut2 = std::max(R.HighSoldOut2, Tables.Base[2][i] + Tables.Leftover[2][i] * Tables.Margin[2]);
    }
    return R;
  };
  Tables.Row = RangeOf(0, Side);
  for (size_t i = 0; i < Side; i += BlockSize)
    Tables.Blocks.push_back(RangeOf(i, std::min(Side, i + BlockSize)));
  return TTablesBuild::Ready;
}

inline double Min(double A, double B) { return A < B ? A : B; }

// The most that title 0 or 1 earns from switchers along a row, Extra x
// Margin: Extra = min(Other + Switching[2][c], Leftover) grows with title
// 2's switching demand, so its extremes are at the ends of that range; it
// is 0 where neither other title passes demand on.
inline double HighestExtraGain(const TTables::TBlockBounds &R, double Other, double Leftover, double Margin) {
  const double High = Min(Other + R.HighSwitching2, Leftover) * Margin;
  const double Low = Min(Other + R.LowSwitching2, Leftover) * Margin;
  const double Gain = std::max(High, Low);
  return Other == 0 ? std::max(Gain, 0.0) : Gain;
}

// Goes through the plans of row (a, b) in order and calls Found(Plan,
// Outcome) for each whose exact total beats both Best and *Floor (when
// given), then raising Best to that total. Before each block it
// estimates it asks Stop(), and gives up when that is true. Returns how
// many plans of the row it examined: the whole row, or the start of the
// block it gave up at.
template <class TStop, class TFound>
int64_t ScanRow(const TStockProblem &Problem, const TTables &Tables, int64_t a, int64_t b, double &Best,
                const std::atomic<double> *Floor, TStop &&Stop, TFound &&Found) {
  const size_t ia = static_cast<size_t>(a), ib = static_cast<size_t>(b);
  const int64_t Side = Tables.Side;
  const double Error = Tables.Error;

  // Title 0: stock a, offered Switching[1][b] + Switching[2][c].
  const double Switching1 = Tables.Switching[1][ib], Leftover0 = Tables.Leftover[0][ia], Base0 = Tables.Base[0][ia];
  const double Margin0 = Tables.Margin[0];
  const double *Weight0 = Switching1 != 0 ? Tables.Ones.data() : Tables.Passes[2].data();
  // Title 1: stock b, offered Switching[0][a] + Switching[2][c].
  const double Switching0 = Tables.Switching[0][ia], Leftover1 = Tables.Leftover[1][ib], Base1 = Tables.Base[1][ib];
  const double Margin1 = Tables.Margin[1];
  const double *Weight1 = Switching0 != 0 ? Tables.Ones.data() : Tables.Passes[2].data();
  // Title 2: stock c, offered the same all along the row.
  const double Offer2 = Switching0 + Switching1;
  const double Offered2 = (Switching0 != 0 || Switching1 != 0) ? 1.0 : 0.0;
  const double Margin2 = Tables.Margin[2];
  const double *Switching2Row = Tables.Switching[2].data(), *Leftover2Row = Tables.Leftover[2].data(),
               *Base2Row = Tables.Base[2].data();

  // A bound for the totals of a stretch of the row, each title at its own
  // best. Title 2's Base + min(Offer2, Leftover) x Margin is below both Base +
  // Offer2 x Margin and Base + Leftover x Margin when Margin >= 0, and is the
  // larger of the two otherwise. Against the exact totals it is off by the
  // estimate's error and its own rounding, together less than 2 x Error.
  const auto Bound = [&](const TTables::TBlockBounds &R) {
    const double Gain2 = Offered2 == 0  ? R.HighBase2
                         : Margin2 >= 0 ? std::min(R.HighBase2 + Offer2 * Margin2, R.HighSoldOut2)
                                        : std::max(R.HighBase2 + Offer2 * Margin2, R.HighSoldOut2);
    return ((Base0 + HighestExtraGain(R, Switching1, Leftover0, Margin0)) +
            (Base1 + HighestExtraGain(R, Switching0, Leftover1, Margin1))) +
           Gain2 + 2 * Error;
  };
  if (!(Bound(Tables.Row) > (Floor ? std::max(Best, Floor->load(std::memory_order_relaxed)) : Best)))
    return Side;

  alignas(32) double Estimate[BlockSize];
  for (int64_t c0 = 0; c0 < Side; c0 += BlockSize) {
    double Threshold = Floor ? std::max(Best, Floor->load(std::memory_order_relaxed)) : Best;
    if (!(Bound(Tables.Blocks[static_cast<size_t>(c0 / BlockSize)]) > Threshold))
      continue;
    // Only blocks that are estimated take time worth a look at the stop.
    if (Stop())
      return c0;
    const int n = static_cast<int>(std::min<int64_t>(BlockSize, Side - c0));
    const double *Switching2 = Switching2Row + c0, *Weights0 = Weight0 + c0, *Weights1 = Weight1 + c0,
                 *Left2 = Leftover2Row + c0, *Base2 = Base2Row + c0;
    for (int i = 0; i < n; ++i) {
      const double Extra0 = Min(Switching1 + Switching2[i], Leftover0) * Weights0[i];
      const double Extra1 = Min(Switching0 + Switching2[i], Leftover1) * Weights1[i];
      const double Extra2 = Min(Offer2, Left2[i]) * Offered2;
      Estimate[i] = ((Base0 + Extra0 * Margin0) + (Base1 + Extra1 * Margin1)) + (Base2[i] + Extra2 * Margin2);
    }
    double Top0 = -HUGE_VAL, Top1 = -HUGE_VAL, Top2 = -HUGE_VAL, Top3 = -HUGE_VAL;
    int i = 0;
    for (; i + 4 <= n; i += 4) {
      Top0 = std::max(Top0, Estimate[i]);
      Top1 = std::max(Top1, Estimate[i + 1]);
      Top2 = std::max(Top2, Estimate[i + 2]);
      Top3 = std::max(Top3, Estimate[i + 3]);
    }
    for (; i < n; ++i)
      Top0 = std::max(Top0, Estimate[i]);
    // A plan's exact total is at most its estimate plus Error; when it beats
    // the threshold (a double), so does the rounded sum.
    if (!(std::max(std::max(Top0, Top1), std::max(Top2, Top3)) + Error > Threshold))
      continue;
    for (i = 0; i < n; ++i) {
      if (!(Estimate[i] + Error > Threshold))
        continue;
      const TOrderPlan Plan{{static_cast<int32_t>(a), static_cast<int32_t>(b), static_cast<int32_t>(c0 + i)}};
      const TPlanOutcome Outcome = EvaluateFromTables(Problem, Tables, Plan);
      if (Outcome.Total > Threshold) {
        Found(Plan, Outcome);
        Best = Threshold = Outcome.Total;
      }
    }
  }
  return Side;
}

void SearchOnCallerThread(const TStockProblem &Problem, const TTables &Tables, const TImprovementEvent &OnImprovement,
                          TSearchControl *Control) {
  const int64_t Side = Tables.Side;
  double Best = 0;
  if (!Control) {
    for (int64_t a = 0; a < Side; ++a)
      for (int64_t b = 0; b < Side; ++b)
        ScanRow(
            Problem, Tables, a, b, Best, nullptr, [] { return false; }, OnImprovement);
    return;
  }
  const std::stop_token Stop = Control->StopToken();
  const auto StopAsked = [&] { return Stop.stop_requested(); };
  uint64_t Examined = 0;
  for (int64_t a = 0; a < Side; ++a)
    for (int64_t b = 0; b < Side; ++b) {
      const int64_t Done = ScanRow(Problem, Tables, a, b, Best, nullptr, StopAsked, OnImprovement);
      Examined += static_cast<uint64_t>(Done);
      if (Done < Side || (StopAsked() && (a < Side - 1 || b < Side - 1))) {
        TSearchProgress::Finish(*Control, Examined);
        return;
      }
      TSearchProgress::SetExamined(*Control, Examined);
    }
  TSearchProgress::Finish(*Control, TSearchControl::PlanCount(static_cast<int32_t>(Side - 1)));
}

// A prefix maximum of a chunk.
struct TPrefixMaximum {
  double Total;
  int32_t Stock[TitleCount];
};

// How often the caller's thread looks for a stop while it reports the
// plans a worker kept.
constexpr size_t MergeCheckInterval = 64;

class TParallelFastSearch {
public:
  TParallelFastSearch(const TStockProblem &Problem, const TTables &Tables, TSearchControl *Control, unsigned Threads,
                      int64_t RowsPerChunk)
      : Problem(Problem), Tables(Tables), Control(Control), Threads(Threads), RowsPerChunk(RowsPerChunk),
        RowCount(Tables.Side * Tables.Side), ChunkCount((RowCount + RowsPerChunk - 1) / RowsPerChunk),
        Window(2 * Threads), Slots(Window) {}

  ~TParallelFastSearch() { Shutdown(); }

  void Run(const TImprovementEvent &OnImprovement) {
    // One stop mechanism: Halt ends every scan and every wait, whether the
    // control asks for a stop, a worker fails or the search is left. The
    // control's stop reaches it through one callback for the whole search,
    // so that nothing writes Halt's state, which every worker reads before
    // each block, until the end.
    std::optional<std::stop_callback<THaltOnStop>> OnStop;
    if (Control)
      OnStop.emplace(Control->StopToken(), THaltOnStop{this});
    const std::stop_token Halted = Halt.get_token();
    const auto StopAsked = [&] { return Halted.stop_requested(); };

    Workers.reserve(Threads);
    for (unsigned i = 0; i < Threads; ++i)
      Workers.emplace_back([this] { Work(); });

    const int64_t Side = Tables.Side;
    double Best = 0;
    // Every improvement among the first Examined plans has been reported.
    int64_t Examined = 0;
    bool Complete = false;
    const auto Report = [&](const TOrderPlan &Plan, const TPlanOutcome &Outcome) {
      OnImprovement(Plan, Outcome);
      Floor.store(Outcome.Total, std::memory_order_relaxed);
    };
    for (int64_t k = 0;; ++k) {
      if (k == ChunkCount) {
        Complete = true;
        break;
      }
      if (StopAsked())
        break;
      TSlot &Slot = SlotOf(k);
      {
        std::unique_lock Lock(Mutex);
        ChunkDone.wait(Lock, [&] { return Slot.Done || Failure || StopAsked(); });
        if (Failure || !Slot.Done)
          break;
      }
      // The slot is the caller's until it is handed back. Its kept plans
      // are every improvement of the plans the worker examined.
      bool Cut = false;
      for (size_t i = 0; i < Slot.Kept.size(); ++i) {
        const TPrefixMaximum &Kept = Slot.Kept[i];
        if (i > 0 && i % MergeCheckInterval == 0 && StopAsked()) {
          Examined = (int64_t{Kept.Stock[0]} * Side + Kept.Stock[1]) * Side + Kept.Stock[2];
          Cut = true;
          break;
        }
        if (Kept.Total > Best) {
          const TOrderPlan Plan{{Kept.Stock[0], Kept.Stock[1], Kept.Stock[2]}};
          const TPlanOutcome Outcome = EvaluateFromTables(Problem, Tables, Plan);
          Report(Plan, Outcome);
          Best = Outcome.Total;
        }
      }
      if (Cut)
        break;
      Examined = Slot.End;
      if (Slot.Aborted)
        break;
      // The rows the worker left, for keeping too many plans, are searched
      // here, reporting at once.
      const int64_t EndRow = std::min(RowCount, (k + 1) * RowsPerChunk);
      for (int64_t Row = Slot.End / Side; Row < EndRow && !Cut; ++Row) {
        const int64_t Done = ScanRow(Problem, Tables, Row / Side, Row % Side, Best, nullptr, StopAsked, Report);
        Examined = Row * Side + Done;
        Cut = Done < Side;
        if (Control)
          TSearchProgress::SetExamined(*Control, static_cast<uint64_t>(Examined));
      }
      if (Cut)
        break;
      {
        std::lock_guard Lock(Mutex);
        Slot.Done = false;
        Merged = k + 1;
      }
      SlotFree.notify_one();
      if (Control)
        TSearchProgress::SetExamined(*Control, static_cast<uint64_t>(Examined));
    }
    Shutdown();
    if (Failure)
      std::rethrow_exception(Failure);
    if (Control)
      TSearchProgress::Finish(*Control, Complete ? TSearchControl::PlanCount(static_cast<int32_t>(Side - 1))
                                                 : static_cast<uint64_t>(Examined));
  }

private:
  // Each on cache lines of its own: a worker writes its slot all the time,
  // and no other thread's reads may share the line.
  struct alignas(64) TSlot {
    std::vector<TPrefixMaximum> Kept;
    // The first plan, in loop order, that the worker did not examine: a
    // row's first plan unless it stopped.
    int64_t End = 0;
    bool Done = false;    // filled, waiting for the caller
    bool Aborted = false; // left unfinished for a stop
  };

  TSlot &SlotOf(int64_t Chunk) { return Slots[static_cast<size_t>(Chunk % static_cast<int64_t>(Window))]; }

  // Sets Halt and ends every wait.
  void HaltAll() noexcept {
    Halt.request_stop();
    { std::lock_guard Lock(Mutex); } // every wait checks Halt under the lock
    SlotFree.notify_all();
    ChunkDone.notify_all();
  }

  struct THaltOnStop {
    TParallelFastSearch *Search;
    void operator()() const noexcept { Search->HaltAll(); }
  };

  void Shutdown() {
    HaltAll();
    Workers.clear(); // joins
  }

  void Work() {
    const std::stop_token Halted = Halt.get_token();
    const auto StopAsked = [&] { return Halted.stop_requested(); };
    const int64_t Side = Tables.Side;
    try {
      for (;;) {
        int64_t k;
        {
          std::unique_lock Lock(Mutex);
          SlotFree.wait(
              Lock, [&] { return StopAsked() || Next >= ChunkCount || Next < Merged + static_cast<int64_t>(Window); });
          if (StopAsked() || Next >= ChunkCount)
            return;
          k = Next++;
        }
        // Chunk k - Window, the slot's last, has been merged: the slot is ours.
        TSlot &Slot = SlotOf(k);
        Slot.Kept.clear();
        bool Aborted = false, Full = false;
        double Best = 0;
        const int64_t Begin = k * RowsPerChunk, End = std::min(RowCount, Begin + RowsPerChunk);
        int64_t Row = Begin, Done = 0;
        for (; Row < End; ++Row) {
          if (StopAsked()) {
            Aborted = true;
            Done = 0;
            break;
          }
          const size_t RowStart = Slot.Kept.size();
          // What is kept of a row given up for a stop still holds the
          // prefix maxima of the plans examined.
          // A row that fills the slot goes to the caller at once.
          Done = ScanRow(
              Problem, Tables, Row / Side, Row % Side, Best, &Floor, [&] { return Full || StopAsked(); },
              [&](const TOrderPlan &Plan, const TPlanOutcome &Outcome) {
                if (Slot.Kept.size() < KeptCap)
                  Slot.Kept.push_back({Outcome.Total, {Plan.Stock[0], Plan.Stock[1], Plan.Stock[2]}});
                else
                  Full = true;
              });
          if (Full) { // this row and the rest go to the caller
            Slot.Kept.resize(RowStart);
            Done = 0;
            break;
          }
          if (Done < Side) {
            Aborted = true;
            break;
          }
        }
        {
          std::lock_guard Lock(Mutex);
          Slot.Done = true;
          Slot.Aborted = Aborted;
          Slot.End = Row * Side + (Row < End ? Done : 0);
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
      HaltAll();
    }
  }

  const TStockProblem &Problem;
  const TTables &Tables;
  TSearchControl *const Control;
  const unsigned Threads;
  const int64_t RowsPerChunk, RowCount, ChunkCount;
  const unsigned Window; // chunks in flight, bounding the memory for kept plans
  std::vector<TSlot> Slots;

  std::mutex Mutex;
  std::condition_variable SlotFree, ChunkDone;
  int64_t Next = 0, Merged = 0; // guarded by Mutex
  std::exception_ptr Failure;   // guarded by Mutex, read after the workers end
  // Asked by every worker before each block, requested rarely.
  std::stop_source Halt;
  // The best total reported so far; it only comes from merged chunks.
  // Read by every worker all the time, written rarely: on a cache line of
  // its own.
  alignas(64) std::atomic<double> Floor{0};
  std::vector<std::jthread> Workers;
};

} // namespace

bool SearchBestPlanFast(const TStockProblem &Problem, const TImprovementEvent &OnImprovement, TSearchControl *Control,
                        unsigned ThreadCount) {
  const int32_t m = MaxLevel(Problem);
  if (m > FastSearchMaxLevel)
    return false;
  if (Control)
    TSearchProgress::Start(*Control, m); // the straightforward search starts it again if need be
  TTables Tables;
  const TTablesBuild Build = BuildTables(Problem, m, Control, Tables);
  if (Build == TTablesBuild::Declined)
    return false;
  if (Build == TTablesBuild::Stopped) {
    TSearchProgress::Finish(*Control, 0);
    return true;
  }

  const unsigned Threads = SearchThreads(ThreadCount, TSearchControl::PlanCount(m));
  const int64_t Rows = Tables.Side * Tables.Side;
  int64_t RowsPerChunk = std::max<int64_t>(1, ChunkPlans / Tables.Side);
  // Enough chunks to keep every thread busy to the end.
  RowsPerChunk = std::min(RowsPerChunk, std::max<int64_t>(1, Rows / (8 * static_cast<int64_t>(Threads))));
  if (Threads <= 1 || Rows <= RowsPerChunk) {
    SearchOnCallerThread(Problem, Tables, OnImprovement, Control);
    return true;
  }
  TParallelFastSearch Search(Problem, Tables, Control, Threads, RowsPerChunk);
  Search.Run(OnImprovement);
  return true;
}
