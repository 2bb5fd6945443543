// The rules of the problem's data: the levels in use, the normalised
// frequencies, the largest level.

#include "tests/support/ModelTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Name also becomes the last part of the test's name, so it must be unique within the table and
// hold only letters, digits or underscores.
struct UsedLevelsCase {
  const char *Name;
  int32_t LevelCount;
  int Expected;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the struct's namespace.
// Without it a failure would show the parameter as raw bytes.
void PrintTo(const UsedLevelsCase &C, std::ostream *Out) { *Out << C.Name; }

class UsedLevelsOf : public testing::TestWithParam<UsedLevelsCase> {};

// All but LevelCount is zero, so the result can depend on the count alone: 150 is cut to
// MaxLevelCount and -3 is raised to 0.
TEST_P(UsedLevelsOf, IsLevelCountClampedToTheArray) {
  TStockProblem P{};
  P.LevelCount = GetParam().LevelCount;
  EXPECT_EQ(UsedLevels(P), GetParam().Expected);
}

// The examples of StockProblem.h, and the ends.
INSTANTIATE_TEST_SUITE_P(Counts, UsedLevelsOf,
                         testing::ValuesIn(std::vector<UsedLevelsCase>{
                             {"Six", 6, 6},
                             {"Negative", -3, 0},
                             {"AboveTheArray", 150, MaxLevelCount},
                             {"Zero", 0, 0},
                             {"AllOfTheArray", MaxLevelCount, MaxLevelCount},
                             {"Lowest", INT32_MIN, 0},
                             {"Highest", INT32_MAX, MaxLevelCount},
                         }),
                         [](const auto &Info) { return std::string(Info.param.Name); });

// Expected needs at least as many entries as Row, since the test indexes both with Row's size. Row
// itself must be shorter than MaxLevelCount, as the test also writes the entry just after it.
struct NormaliseCase {
  const char *Name;
  std::vector<double> Row;
  std::vector<double> Expected;
};
void PrintTo(const NormaliseCase &C, std::ostream *Out) { *Out << C.Name; }

class Normalise : public testing::TestWithParam<NormaliseCase> {};

TEST_P(Normalise, TurnsRowIntoPercentages) {
  const auto &C = GetParam();
  // Only the number of levels matters here, one for each entry of the row, so their values are all
  // 0.
  std::vector<int32_t> Levels(C.Row.size(), 0);
  TStockProblem P = EmptyProblem(Levels);
  for (size_t k = 0; k < C.Row.size(); ++k)
    for (int t = 0; t < TitleCount; ++t)
      P.Frequency[t][k] = C.Row[k];
  // Entries past LevelCount are not part of the row and must stay as they are.
  P.Frequency[1][C.Row.size()] = 7;
  NormaliseFrequencies(P);
  // Each title got the same row and must give the same result. The comparison is by bits, so a
  // difference in the last place fails.
  for (int t = 0; t < TitleCount; ++t)
    for (size_t k = 0; k < C.Row.size(); ++k)
      EXPECT_TRUE(SameBits(P.Frequency[t][k], C.Expected[k]))
          << "title " << t << " level " << k << ": " << Shortest(P.Frequency[t][k]);
  // Had the 7 been counted in, the row {1, 1, 2} would total 11 instead of 4, and title 1 would
  // miss its 25, 25, 50 as well.
  EXPECT_EQ(P.Frequency[1][C.Row.size()], 7);
}

// The factor is 100 divided by the row's total, and each entry is multiplied by it. {-1, -3}
// totals -4, so the factor is -25 and the entries become 25 and 75. {5, -5} totals 0, which allows
// no division, so the row stays.
INSTANTIATE_TEST_SUITE_P(Rows, Normalise,
                         testing::ValuesIn(std::vector<NormaliseCase>{
                             {"Quarters", {1, 1, 2}, {25, 25, 50}},
                             {"AlreadyPercent", {3, 17, 37, 29, 12, 2}, {3, 17, 37, 29, 12, 2}},
                             {"AllZeroStaysZero", {0, 0, 0}, {0, 0, 0}},
                             {"ZeroTotalLeftUnchanged", {5, -5}, {5, -5}},
                             {"NegativeTotalReversesSigns", {-1, -3}, {25, 75}},
                             {"MixedSignsPositiveTotal", {-1, 3}, {-50, 150}},
                             // The quotient 100/6 stays extended before the multiplication; a
                             // double quotient would give 83.333333333333343 for the entry 5.
                             {"QuotientKeptExtended", {1, 5}, {16.666666666666668, 83.333333333333329}},
                         }),
                         [](const auto &Info) { return std::string(Info.param.Name); });

struct MaxLevelCase {
  const char *Name;
  std::vector<int32_t> Levels;
  int32_t Expected;
};
void PrintTo(const MaxLevelCase &C, std::ostream *Out) { *Out << C.Name; }

class MaxLevelOf : public testing::TestWithParam<MaxLevelCase> {};

// The floor of 0 means that a loop over stocks from 0 to the largest level still visits 0 when
// every level is negative.
TEST_P(MaxLevelOf, IsLargestLevelButAtLeastZero) {
  EXPECT_EQ(MaxLevel(EmptyProblem(GetParam().Levels)), GetParam().Expected);
}

// "Unsorted" has its largest level in the middle, so taking the first or last level would fail.
INSTANTIATE_TEST_SUITE_P(Levels, MaxLevelOf,
                         testing::ValuesIn(std::vector<MaxLevelCase>{
                             {"Example", {0, 10, 20, 30, 40, 50}, 50},
                             {"Unsorted", {30, 10, 50, 20}, 50},
                             {"AllNegative", {-10, -20}, 0},
                             {"AllZero", {0, 0}, 0},
                             {"Equal", {7, 7, 7}, 7},
                             {"Extreme", {INT32_MIN, INT32_MAX}, INT32_MAX},
                         }),
                         [](const auto &Info) { return std::string(Info.param.Name); });

} // namespace
