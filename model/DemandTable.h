#pragma once

// The three titles' demand estimates (model/DemandHistory.h) put together
// into the demand table: one row of levels that the titles share, at most
// MaxLevelCount of them, and each title's frequencies in percent.
//
// The union: the level row is the union of the titles' levels, ascending,
// and a title's frequency at a level is its probability x 100 (the double
// nearest to the extended product), 0 where it has none. A title with no
// days has a row of zeros. E.g.
//   Известия {3: 0.5, 5: 0.5}, Правда {5: 0.25, 8: 0.75}, SPID-инфо no days
//   -> Level {3, 5, 8}; Frequency {50, 50, 0}, {0, 25, 75}, {0, 0, 0}
//   no title with days -> no levels
//
// Merging: while the union holds more levels than allowed, one inner level
// (never the smallest or the largest) goes, and every title's probability
// there is split between the two neighbouring levels left, a and b, so that
// its mean stays: the share (m - a) / (b - a) of it goes up to b, the rest
// down to a. That keeps, for each title, the total probability, the mean
// demand (exactly, up to the extended roundings), the smallest and the
// largest level and with them the tail; it spreads the distribution a
// little (title t's variance grows by p_t(m) (m - a) (b - m)). The level
// that goes is the one whose split moves the least probability x distance,
// summed over the titles:
//   cost(m) = (p_0(m) + p_1(m) + p_2(m)) x 2 (m - a) (b - m) / (b - a),
// the probabilities being those of the table so far (with what earlier
// merges moved there); of equal costs the smaller level goes. Then the
// costs of its neighbours are those of their new neighbours, and so on.
// The result is fixed by the estimates alone.
// E.g. one title with 0.25 at each of 0, 1, 2, 10, at most 3 levels:
//   cost(1) = 0.25 x 2 x 1 x 1 / 2 = 0.25, cost(2) = 0.25 x 2 x 1 x 8 / 9 = 0.44
//   -> 1 goes, half of its 0.25 to 0 and half to 2:
//      Level {0, 2, 10}, Frequency {37.5, 37.5, 25} (mean 3.25 as before),
//      MergedLevels 1, LargestShift 1, MovedProbability 0.25
// and with at most 2 levels, then 2 goes too, 8/10 of its 0.375 to 0 and
// 2/10 to 10:
//      Level {0, 10}, Frequency {67.5, 32.5} (mean 3.25),
//      MergedLevels 2, LargestShift 9 (part of the probability first at
//      1 went to 2 and from there to 10), MovedProbability 0.5
//
// What the window says of a merge: MergedLevels levels merged into their
// neighbours, no probability moved further than LargestShift copies, and
// per title the share of its probability that moved.

#include "model/DemandHistory.h"
#include "model/StockProblem.h"

#include <array>
#include <cstdint>
#include <vector>

struct TDemandTable {
  std::vector<int32_t> Level; // ascending, distinct, at most the limit
  // Frequency[t][k]: title t's percent at Level[k]; each row sums to 100 up
  // to rounding, or is all 0 for a title with no days.
  std::array<std::vector<double>, TitleCount> Frequency;
  int UnionLevels = 0;  // levels of the union, before merging
  int MergedLevels = 0; // UnionLevels - Level.size(): the levels that went
  // The largest distance, in copies, between a level where some title's
  // estimate put probability and a level of the table that holds part of
  // it now; 0 without a merge.
  int64_t LargestShift = 0;
  // Per title, the probability (0..1) estimated at the levels that went.
  std::array<double, TitleCount> MovedProbability{};
  // Per title, its probability at each level exactly (0 where it has
  // none), when its estimate has exact fractions and no level went; else
  // empty. WholeDemand rounds from these where a row has them.
  std::array<std::vector<TFraction>, TitleCount> Exact;
};

// The table of the three estimates with at most MaxLevels levels (taken as
// 2 when smaller: the smallest and largest levels always stay).
TDemandTable MakeDemandTable(const std::array<TDemandEstimate, TitleCount> &Estimates, int MaxLevels = MaxLevelCount);

// The table in whole numbers, as the demand table's cells hold it ("="
// reads its frequencies as whole numbers and turns each row into
// percentages): a title's frequency at a level is its probability x Total,
// rounded so that the row of a title with days sums to Total exactly:
// each is first rounded down, and the units left over go to the largest
// remainders (of equal remainders, the lower level's first). The
// remainders are exact where the row has its exact fractions (Exact):
// then equal remainders are equal, not told apart by the roundings of the
// doubles; else they are those of the percentages x Total / 100 in
// extended precision. A title with no days keeps a row of zeros. A table
// of fewer than MinLevels levels gets more, 1 copy apart above its largest
// (below its smallest when that is the largest number there is), with
// frequency 0 for every title; a table of no levels stays empty. E.g. with
// Total 10000, MinLevels 2:
//   1/6, 1/6, 1/3, 1/3 at Level {3, 5, 7, 8} (the six days of
//   DemandHistory.h) -> Frequency {1667, 1667, 3333, 3333} (the floors
//   1666, 1666, 3333, 3333 leave 2 units for the remainders 2/3, 2/3, 1/3,
//   1/3)
//   1/6, 5/12, 5/12 (12 days: 2 at 1, 5 at 2, 5 at 3)
//     -> Frequency {1667, 4167, 4166} (three remainders of 2/3, two units
//        left: the lower levels first)
//   1/3 each at Level {0, 1, 2} -> Frequency {3334, 3333, 3333}
//   1/7 each at 7 levels -> Frequency {1429, 1429, 1429, 1429, 1428, 1428,
//     1428} (remainders 4/7, four units left)
//   Level {12}, Frequency {100}, a title without days {0}
//     -> Level {12, 13}, Frequency {10000, 0} and {0, 0}
//   Frequency {16.67, 16.67, 33.33, 33.33} with no exact fractions (a table
//   typed, or merged) -> {1667, 1667, 3333, 3333}, from the doubles'
//   remainders
inline constexpr int32_t WholeDemandTotal = 10000;

struct TWholeDemand {
  std::vector<int32_t> Level;
  std::array<std::vector<int32_t>, TitleCount> Frequency;
  bool operator==(const TWholeDemand &) const = default;
};

TWholeDemand WholeDemand(const TDemandTable &Table, int32_t Total = WholeDemandTotal, int MinLevels = 2);

// Puts the table into Problem: LevelCount, Level and Frequency; the levels
// and frequencies beyond the table's become 0. The table must hold at most
// MaxLevelCount levels (MakeDemandTable's default).
void FillDemand(const TDemandTable &Table, TStockProblem &Problem);
