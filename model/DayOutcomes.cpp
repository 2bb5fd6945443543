#include "model/DayOutcomes.h"

#include "model/internal/DaySteps.h"
#include "model/internal/SearchProgress.h"
#include "model/internal/SearchThreads.h"
#include "model/internal/WorkerPool.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>

// How it goes: each title's days are set up once (its own demand and its
// switching demand, DaySteps.h), so that a combination costs only the
// last steps of the evaluation. Title 0's days are the blocks: each block's
// totals are sorted (a stable radix sort of their bits, so that equal
// totals stay in loop order) and summed into a list of distinct totals;
// the threads take blocks in turn. The lists are then merged, each range
// of totals on a thread of its own, adding a total's sums in block order.

namespace {

using LD = long double;
using DaySteps::TBlockSum;

// Combinations below this run on one thread unless asked for more.
constexpr uint64_t ParallelCombinations = 65536;

unsigned DayThreads(const TSearchControl *Control, uint64_t Combinations, size_t Blocks) {
  const unsigned Threads = ThreadsFor(Control ? Control->ThreadCount() : 0, Combinations, ParallelCombinations);
  return static_cast<unsigned>(std::clamp<size_t>(Threads, 1, Blocks));
}

// A stable LSD radix sort of (Key, Index) pairs by Key, skipping the
// bytes that every key shares.
struct TKeyed {
  uint64_t Key;
  uint32_t Index;
};

void RadixSort(std::vector<TKeyed> &Items, std::vector<TKeyed> &Scratch) {
  const size_t N = Items.size();
  if (N < 2)
    return;
  uint64_t Or = 0, And = ~uint64_t{0};
  for (const TKeyed &Item : Items) {
    Or |= Item.Key;
    And &= Item.Key;
  }
  const uint64_t Varying = Or ^ And;
  Scratch.resize(N);
  for (int Shift = 0; Shift < 64; Shift += 8) {
    if (((Varying >> Shift) & 0xFF) == 0)
      continue;
    std::array<uint32_t, 256> Count{};
    for (const TKeyed &Item : Items)
      ++Count[(Item.Key >> Shift) & 0xFF];
    uint32_t Sum = 0;
    for (uint32_t &C : Count) {
      const uint32_t Here = C;
      C = Sum;
      Sum += Here;
    }
    for (const TKeyed &Item : Items)
      Scratch[Count[(Item.Key >> Shift) & 0xFF]++] = Item;
    Items.swap(Scratch);
  }
}

// One block: title 0's day I with every day of titles 1 and 2, as the
// list of its distinct totals (ascending keys) with their sums.
void Block(const DaySteps::TDays &Days, size_t I, std::vector<TKeyed> &Keys, std::vector<TKeyed> &Scratch,
           std::vector<TBlockSum> &Out) {
  const size_t N1 = Days.Title[1].size(), N2 = Days.Title[2].size();
  Keys.resize(N1 * N2);
  DaySteps::TCombination C(Days, I);
  uint32_t Index = 0;
  for (size_t J = 0; J < N1; ++J) {
    C.SetSecond(J);
    for (size_t K = 0; K < N2; ++K, ++Index)
      Keys[Index] = {DaySteps::OrderKey(C.Total(K)), Index};
  }
  RadixSort(Keys, Scratch);
  Out.clear();
  const LD P0 = Days.Title[0][I].Probability;
  for (size_t r = 0; r < Keys.size();) {
    const uint64_t Key = Keys[r].Key;
    LD Sum = 0;
    bool First = true;
    for (; r < Keys.size() && Keys[r].Key == Key; ++r) {
      const size_t J = Keys[r].Index / N2, K = Keys[r].Index % N2;
      const LD W = P0 * Days.Title[1][J].Probability * Days.Title[2][K].Probability;
      Sum = First ? W : Sum + W;
      First = false;
    }
    Out.push_back({Key, Sum});
  }
}

// Merges the blocks' lists over the keys in [Low, High) (to the end when
// ToEnd), adding each key's sums in block order in a table of the range's
// distinct keys; appends the totals, ascending, and their sums.
void MergeRange(const std::vector<std::vector<TBlockSum>> &Lists, uint64_t Low, uint64_t High, bool ToEnd,
                std::vector<double> &Totals, std::vector<LD> &Sums) {
  const auto KeyLess = [](const TBlockSum &S, uint64_t Key) { return S.Key < Key; };
  std::vector<std::pair<const TBlockSum *, const TBlockSum *>> Parts;
  size_t Largest = 0;
  for (const auto &L : Lists) {
    // Places as offsets: a bound past every key is the list's end, which may
    // not be dereferenced.
    const TBlockSum *Begin = L.data() + (std::lower_bound(L.begin(), L.end(), Low, KeyLess) - L.begin());
    const TBlockSum *End =
        ToEnd ? L.data() + L.size() : L.data() + (std::lower_bound(L.begin(), L.end(), High, KeyLess) - L.begin());
    Parts.emplace_back(Begin, End);
    Largest = std::max(Largest, static_cast<size_t>(End - Begin));
  }
  int Bits = 4;
  while ((size_t{1} << Bits) < 2 * Largest)
    ++Bits;
  std::vector<TBlockSum> Slot(size_t{1} << Bits);
  std::vector<uint8_t> Used(Slot.size());
  size_t Distinct = 0;
  const auto Place = [&](uint64_t Key) {
    const size_t Mask = Slot.size() - 1;
    size_t h = static_cast<size_t>((Key * 0x9E3779B97F4A7C15u) >> (64 - Bits));
    while (Used[h] && Slot[h].Key != Key)
      h = (h + 1) & Mask;
    return h;
  };
  for (const auto &[Begin, End] : Parts)
    for (const TBlockSum *S = Begin; S != End; ++S) {
      size_t h = Place(S->Key);
      if (Used[h]) {
        Slot[h].Sum += S->Sum;
        continue;
      }
      if (2 * (Distinct + 1) > Slot.size()) { // grow, keeping every key's sum
        std::vector<TBlockSum> Old;
        for (size_t i = 0; i < Slot.size(); ++i)
          if (Used[i])
            Old.push_back(Slot[i]);
        ++Bits;
        Slot.assign(size_t{1} << Bits, {});
        Used.assign(Slot.size(), 0);
        for (const TBlockSum &O : Old) {
          const size_t g = Place(O.Key);
          Used[g] = 1;
          Slot[g] = O;
        }
        h = Place(S->Key);
      }
      Used[h] = 1;
      Slot[h] = *S;
      ++Distinct;
    }
  std::vector<TKeyed> Order, Scratch;
  Order.reserve(Distinct);
  for (size_t i = 0; i < Slot.size(); ++i)
    if (Used[i])
      Order.push_back({Slot[i].Key, static_cast<uint32_t>(i)});
  RadixSort(Order, Scratch);
  for (const TKeyed &O : Order) {
    Totals.push_back(DaySteps::KeyTotal(O.Key));
    Sums.push_back(Slot[O.Index].Sum);
  }
}

// Keys that split the lists into Count ranges of about equal size.
std::vector<uint64_t> Splitters(const std::vector<std::vector<TBlockSum>> &Lists, unsigned Count) {
  std::vector<uint64_t> Sample;
  for (const auto &L : Lists)
    for (unsigned s = 1; s < Count && !L.empty(); ++s)
      Sample.push_back(L[L.size() * s / Count].Key);
  std::sort(Sample.begin(), Sample.end());
  std::vector<uint64_t> Result;
  for (unsigned s = 1; s < Count && !Sample.empty(); ++s) {
    const uint64_t Key = Sample[Sample.size() * s / Count];
    if (Result.empty() || Key > Result.back())
      Result.push_back(Key);
  }
  return Result;
}

} // namespace

TDayOutcomes DayOutcomes(const TStockProblem &Problem, const TOrderPlan &Plan, TSearchControl *Control) {
  TDayOutcomes Out;
  if (Control)
    TSearchProgress::Start(*Control, 0);
  const auto Stopped = [&] { return Control && Control->StopRequested(); };
  const auto Finish = [&](bool Done) {
    if (Control)
      TSearchProgress::Finish(*Control, Done ? 1 : 0);
  };
  if (Stopped()) {
    Finish(false);
    return Out;
  }

  const DaySteps::TDays Days(Problem, Plan);
  const size_t Blocks = Days.Title[0].size();
  const uint64_t Combinations = uint64_t{Blocks} * Days.Title[1].size() * Days.Title[2].size();
  const unsigned Threads = DayThreads(Control, Combinations, Blocks);

  std::vector<std::vector<TBlockSum>> Lists(Blocks);
  std::atomic<size_t> Next{0};
  std::atomic<bool> Abandoned{false};
  const auto Work = [&](unsigned) {
    std::vector<TKeyed> Keys, Scratch;
    for (size_t I; (I = Next.fetch_add(1, std::memory_order_relaxed)) < Blocks;) {
      if (Abandoned.load(std::memory_order_relaxed) || Stopped()) {
        Abandoned.store(true, std::memory_order_relaxed);
        return;
      }
      Block(Days, I, Keys, Scratch, Lists[I]);
    }
  };
  if (Threads == 1)
    Work(0);
  else {
    TWorkerGroup Group(Threads, Work);
    Group.Wait();
  }
  if (Abandoned.load() || Stopped()) {
    Finish(false);
    return Out;
  }

  // The merge, a range of keys for each thread.
  std::vector<LD> Sums;
  if (Threads == 1)
    MergeRange(Lists, 0, 0, true, Out.Total, Sums);
  else {
    const std::vector<uint64_t> Split = Splitters(Lists, Threads);
    const size_t Ranges = Split.size() + 1;
    std::vector<std::vector<double>> RangeTotals(Ranges);
    std::vector<std::vector<LD>> RangeSums(Ranges);
    {
      TWorkerGroup Group(static_cast<unsigned>(Ranges), [&](unsigned r) {
        MergeRange(Lists, r == 0 ? 0 : Split[r - 1], r + 1 < Ranges ? Split[r] : 0, r + 1 == Ranges, RangeTotals[r],
                   RangeSums[r]);
      });
      Group.Wait();
    }
    for (size_t r = 0; r < Ranges; ++r) {
      Out.Total.insert(Out.Total.end(), RangeTotals[r].begin(), RangeTotals[r].end());
      Sums.insert(Sums.end(), RangeSums[r].begin(), RangeSums[r].end());
    }
  }
  Lists = {};

  DaySteps::Summarise(Days, Sums, Out);
  Finish(true);
  return Out;
}

double DayQuantile(const TDayOutcomes &Outcomes, double P) {
  const size_t N = std::min(Outcomes.Total.size(), Outcomes.Probability.size());
  if (N == 0)
    return std::numeric_limits<double>::quiet_NaN();
  LD Cumulative = 0;
  for (size_t r = 0; r < N; ++r) {
    Cumulative += Outcomes.Probability[r];
    if (Cumulative >= P)
      return Outcomes.Total[r];
  }
  return Outcomes.Total[N - 1];
}
