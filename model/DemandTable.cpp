#include "model/DemandTable.h"

#include "core/Float.h"
#include "model/internal/Fractions.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <queue>
#include <stdexcept>

namespace {

using LD = long double;

constexpr std::size_t Titles = TitleCount;

// An inner level that may go, with the cost of its split when it was
// computed; Version tells a stale entry from the level's current one.
struct TCandidate {
  LD Cost;
  int32_t Level;
  int Index;
  uint32_t Version;
};

// The cheapest first; of equal costs the smaller level.
struct TCostlier {
  bool operator()(const TCandidate &A, const TCandidate &B) const {
    return A.Cost != B.Cost ? A.Cost > B.Cost : A.Level > B.Level;
  }
};

class TMerger {
public:
  TMerger(const std::vector<int32_t> &Levels, std::array<std::vector<LD>, TitleCount> &Masses)
      : U(Levels), Mass(Masses), Count(static_cast<int>(Levels.size())) {
    const auto L = Levels.size();
    Prev.resize(L);
    Next.resize(L);
    Version.assign(L, 0);
    Alive.assign(L, 1);
    for (int i = 0; i < Count; ++i) {
      Prev[static_cast<std::size_t>(i)] = i - 1;
      Next[static_cast<std::size_t>(i)] = i + 1 < Count ? i + 1 : -1;
    }
    for (std::size_t t = 0; t < Titles; ++t) {
      Lo[t].assign(Levels.begin(), Levels.end());
      Hi[t].assign(Levels.begin(), Levels.end());
    }
    for (int i = 1; i + 1 < Count; ++i)
      Push(i);
  }

  // Merges until at most Most levels are left; the indices of those gone
  // go to Gone.
  void MergeTo(int Most, std::vector<int> &Gone) {
    while (Count > Most) {
      const TCandidate C = Queue.top();
      Queue.pop();
      const auto i = static_cast<std::size_t>(C.Index);
      if (!Alive[i] || C.Version != Version[i])
        continue;
      Remove(C.Index);
      Gone.push_back(C.Index);
    }
  }

  // The largest distance between a level left and a level whose
  // probability it holds part of.
  int64_t LargestShift() const {
    int64_t Largest = 0;
    for (std::size_t i = 0; i < U.size(); ++i)
      if (Alive[i])
        for (std::size_t t = 0; t < Titles; ++t)
          Largest = std::max({Largest, static_cast<int64_t>(U[i]) - Lo[t][i], Hi[t][i] - static_cast<int64_t>(U[i])});
    return Largest;
  }

private:
  LD Cost(int i) const {
    const auto k = static_cast<std::size_t>(i);
    const auto a = static_cast<std::size_t>(Prev[k]), b = static_cast<std::size_t>(Next[k]);
    LD Weight = 0;
    for (std::size_t t = 0; t < Titles; ++t)
      Weight += Mass[t][k];
    const LD Down = static_cast<LD>(static_cast<int64_t>(U[k]) - U[a]);
    const LD Up = static_cast<LD>(static_cast<int64_t>(U[b]) - U[k]);
    const LD Width = static_cast<LD>(static_cast<int64_t>(U[b]) - U[a]);
    return Weight * (2 * Down * Up / Width);
  }

  void Push(int i) {
    const auto k = static_cast<std::size_t>(i);
    Queue.push({Cost(i), U[k], i, Version[k]});
  }

  void Remove(int i) {
    const auto k = static_cast<std::size_t>(i);
    const int A = Prev[k], B = Next[k];
    const auto a = static_cast<std::size_t>(A), b = static_cast<std::size_t>(B);
    const LD Share =
        static_cast<LD>(static_cast<int64_t>(U[k]) - U[a]) / static_cast<LD>(static_cast<int64_t>(U[b]) - U[a]);
    for (std::size_t t = 0; t < Titles; ++t) {
      const LD P = Mass[t][k];
      if (P == 0)
        continue;
      const LD ToB = P * Share;
      Mass[t][a] += P - ToB;
      Mass[t][b] += ToB;
      Mass[t][k] = 0;
      for (const std::size_t j : {a, b}) {
        Lo[t][j] = std::min(Lo[t][j], Lo[t][k]);
        Hi[t][j] = std::max(Hi[t][j], Hi[t][k]);
      }
    }
    Alive[k] = 0;
    --Count;
    Next[a] = B;
    Prev[b] = A;
    ++Version[a];
    ++Version[b];
    if (Prev[a] >= 0)
      Push(A);
    if (Next[b] >= 0)
      Push(B);
  }

  const std::vector<int32_t> &U;
  std::array<std::vector<LD>, TitleCount> &Mass;
  int Count;
  std::vector<int> Prev, Next;
  std::vector<uint32_t> Version;
  std::vector<char> Alive;
  // Per title and level, the smallest and largest level whose probability
  // it holds part of (itself at first).
  std::array<std::vector<int64_t>, TitleCount> Lo, Hi;
  std::priority_queue<TCandidate, std::vector<TCandidate>, TCostlier> Queue;
};

} // namespace

TDemandTable MakeDemandTable(const std::array<TDemandEstimate, TitleCount> &Estimates, int MaxLevels) {
  MaxLevels = std::max(MaxLevels, 2);
  std::vector<int32_t> Levels;
  for (const TDemandEstimate &E : Estimates)
    Levels.insert(Levels.end(), E.Level.begin(), E.Level.end());
  std::sort(Levels.begin(), Levels.end());
  Levels.erase(std::unique(Levels.begin(), Levels.end()), Levels.end());

  std::array<std::vector<LD>, TitleCount> Mass;
  for (std::size_t t = 0; t < Titles; ++t) {
    Mass[t].assign(Levels.size(), 0);
    const TDemandEstimate &E = Estimates[static_cast<std::size_t>(t)];
    for (std::size_t k = 0; k < E.Level.size(); ++k) {
      const auto At = std::lower_bound(Levels.begin(), Levels.end(), E.Level[k]) - Levels.begin();
      Mass[t][static_cast<std::size_t>(At)] = E.Probability[k];
    }
  }

  TDemandTable Table;
  Table.UnionLevels = static_cast<int>(Levels.size());
  std::vector<char> Kept(Levels.size(), 1);
  if (Table.UnionLevels > MaxLevels) {
    TMerger Merger(Levels, Mass);
    std::vector<int> Gone;
    Merger.MergeTo(MaxLevels, Gone);
    std::array<LD, TitleCount> Moved{};
    for (const int i : Gone) {
      Kept[static_cast<std::size_t>(i)] = 0;
      for (std::size_t t = 0; t < Titles; ++t) {
        const TDemandEstimate &E = Estimates[static_cast<std::size_t>(t)];
        const auto At = std::lower_bound(E.Level.begin(), E.Level.end(), Levels[static_cast<std::size_t>(i)]);
        if (At != E.Level.end() && *At == Levels[static_cast<std::size_t>(i)])
          Moved[t] += E.Probability[static_cast<std::size_t>(At - E.Level.begin())];
      }
    }
    Table.MergedLevels = static_cast<int>(Gone.size());
    Table.LargestShift = Merger.LargestShift();
    for (std::size_t t = 0; t < Titles; ++t)
      Table.MovedProbability[t] = StoreDouble(Moved[t]);
  }

  // The exact fractions of each title, where it has them and no level went.
  for (std::size_t t = 0; t < Titles; ++t) {
    const TDemandEstimate &E = Estimates[t];
    if (Table.MergedLevels > 0 || E.Level.empty() || E.Exact.size() != E.Level.size())
      continue;
    Table.Exact[t].assign(Levels.size(), TFraction{});
    for (std::size_t k = 0; k < E.Level.size(); ++k)
      Table.Exact[t][static_cast<std::size_t>(std::lower_bound(Levels.begin(), Levels.end(), E.Level[k]) -
                                              Levels.begin())] = E.Exact[k];
  }

  for (std::size_t k = 0; k < Levels.size(); ++k) {
    if (!Kept[k])
      continue;
    Table.Level.push_back(Levels[k]);
    for (std::size_t t = 0; t < Titles; ++t)
      Table.Frequency[t].push_back(StoreDouble(100.0L * Mass[t][k]));
  }
  return Table;
}

void FillDemand(const TDemandTable &Table, TStockProblem &Problem) {
  const std::size_t Count = Table.Level.size();
  if (Count > static_cast<std::size_t>(MaxLevelCount))
    throw std::length_error("FillDemand: more levels than the demand table holds");
  Problem.LevelCount = static_cast<int32_t>(Count);
  for (std::size_t k = 0; k < static_cast<std::size_t>(MaxLevelCount); ++k) {
    Problem.Level[k] = k < Count ? Table.Level[k] : 0;
    for (std::size_t t = 0; t < TitleCount; ++t)
      Problem.Frequency[t][k] = k < Count ? Table.Frequency[t][k] : 0;
  }
}

namespace {

// A row of exact fractions that sum to 1, as whole numbers that sum to
// Total: the floors of p x Total, and a unit more for the largest exact
// remainders, of equal ones the lower level's first.
void roundExactly(const std::vector<TFraction> &Exact, int32_t Total, std::vector<int32_t> &Row) {
  const std::size_t Count = Exact.size();
  std::vector<TWideUnsigned> Remainder(Count);
  int64_t Given = 0;
  for (std::size_t k = 0; k < Count; ++k) {
    const TWideUnsigned Scaled = static_cast<TWideUnsigned>(Exact[k].Numerator) * static_cast<TWideUnsigned>(Total);
    Row[k] = static_cast<int32_t>(Scaled / Exact[k].Denominator);
    Remainder[k] = Scaled % Exact[k].Denominator;
    Given += Row[k];
  }
  std::vector<std::size_t> Order(Count);
  for (std::size_t k = 0; k < Count; ++k)
    Order[k] = k;
  // r_a / d_a > r_b / d_b, both sides below 2^128.
  std::stable_sort(Order.begin(), Order.end(), [&](std::size_t A, std::size_t B) {
    return Remainder[A] * Exact[B].Denominator > Remainder[B] * Exact[A].Denominator;
  });
  for (int64_t Left = Total - Given, i = 0; Left > 0 && i < static_cast<int64_t>(Count); --Left, ++i)
    ++Row[Order[static_cast<std::size_t>(i)]];
}

} // namespace

TWholeDemand WholeDemand(const TDemandTable &Table, int32_t Total, int MinLevels) {
  TWholeDemand Whole;
  Whole.Level = Table.Level;
  const std::size_t Count = Table.Level.size();
  for (std::size_t t = 0; t < TitleCount; ++t) {
    std::vector<int32_t> &Row = Whole.Frequency[t];
    Row.assign(Count, 0);
    if (Table.Exact[t].size() == Count && Count > 0) {
      roundExactly(Table.Exact[t], Total, Row);
      continue;
    }
    const std::vector<double> &Percent = Table.Frequency[t];
    const long double Scale = static_cast<long double>(Total) / 100.0L;
    std::vector<long double> Remainder(Count);
    long double Sum = 0;
    int64_t Given = 0;
    for (std::size_t k = 0; k < Count; ++k) {
      const long double Exact = Percent[k] * Scale;
      const long double Floor = std::floor(Exact);
      Row[k] = static_cast<int32_t>(Floor);
      Remainder[k] = Exact - Floor;
      Sum += Exact;
      Given += Row[k];
    }
    // What the row should sum to: Total for a title with days (its
    // percentages sum to 100 up to rounding), 0 for one without.
    int64_t Left = std::llround(Sum) - Given;
    std::vector<std::size_t> Order(Count);
    for (std::size_t k = 0; k < Count; ++k)
      Order[k] = k;
    std::stable_sort(Order.begin(), Order.end(),
                     [&Remainder](std::size_t A, std::size_t B) { return Remainder[A] > Remainder[B]; });
    for (std::size_t i = 0; i < Count && Left > 0; ++i, --Left)
      ++Row[Order[i]];
  }
  while (!Whole.Level.empty() && static_cast<int>(Whole.Level.size()) < MinLevels) {
    // Levels are sales, never negative: there is always room below.
    const bool Above = Whole.Level.back() < std::numeric_limits<int32_t>::max();
    Whole.Level.insert(Above ? Whole.Level.end() : Whole.Level.begin(),
                       Above ? Whole.Level.back() + 1 : Whole.Level.front() - 1);
    for (auto &Row : Whole.Frequency)
      Row.insert(Above ? Row.end() : Row.begin(), 0);
  }
  return Whole;
}
