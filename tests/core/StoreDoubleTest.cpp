/*
 * Checks the narrowing of a long double to double at the edges of the double range. Each table row
 * gives a value and either the exact double that StoreDouble must return or nullopt, which means
 * the call must throw EOverflow. The rows sit on the rounding ties and one long double step to
 * either side.
 */
#include "core/Float.h"
#include "tests/support/NumberTestSupport.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace {

struct StoreCase {
  // Becomes the end of the test's name, so it must be unique in the table and hold only letters,
  // digits or underscores.
  const char *Name;
  long double Value;
  std::optional<double> Expected; // nullopt: overflow
};
void PrintTo(const StoreCase &C, std::ostream *Out) { *Out << C.Name << " " << Shortest(C.Value); }

class StoreDoubleTable : public testing::TestWithParam<StoreCase> {};

TEST_P(StoreDoubleTable, RoundsOrOverflows) {
  const auto &C = GetParam();
  if (C.Expected) {
    const double Stored = StoreDouble(C.Value);
    // 0.0 == -0.0 is true, so the sign bit is compared as well; otherwise NegativeHalfDenormal
    // would pass with +0.0.
    EXPECT_TRUE(Stored == *C.Expected && std::signbit(Stored) == std::signbit(*C.Expected)) << Shortest(Stored);
  } else {
    try {
      StoreDouble(C.Value);
      // Reached only when nothing was thrown; without it a returned value would pass unnoticed.
      ADD_FAILURE() << "no overflow";
    } catch (const EOverflow &E) {
      EXPECT_EQ(E.Message, "Floating point overflow");
    }
  }
}

// Halfway between DBL_MAX and 2^1024 lies the tie that rounds to the even
// neighbour, 2^1024, and so overflows; half the smallest denormal is the tie
// that rounds to 0.
const long double Midpoint = static_cast<long double>(DBL_MAX) + std::ldexp(1.0L, 970);
// The 1.0L keeps this in long double, since 2^-1075 as a double would already be 0.
const long double HalfDenormal = std::ldexp(1.0L, -1075);

INSTANTIATE_TEST_SUITE_P(Boundaries, StoreDoubleTable,
                         testing::ValuesIn(std::vector<StoreCase>{
                             {"Max", DBL_MAX, DBL_MAX},
                             {"BelowMidpoint", std::nextafterl(Midpoint, 0.0L), DBL_MAX},
                             {"Midpoint", Midpoint, std::nullopt},
                             {"AboveMidpoint", std::nextafterl(Midpoint, HUGE_VALL), std::nullopt},
                             {"NegativeBelowMidpoint", -std::nextafterl(Midpoint, 0.0L), -DBL_MAX},
                             {"NegativeMidpoint", -Midpoint, std::nullopt},
                             {"ExtendedMax", LDBL_MAX, std::nullopt},
                             {"Infinity", HUGE_VALL, std::nullopt},
                             {"BelowHalfDenormal", std::nextafterl(HalfDenormal, 0.0L), 0.0},
                             {"HalfDenormal", HalfDenormal, 0.0},
                             {"AboveHalfDenormal", std::nextafterl(HalfDenormal, 1.0L), 0x1p-1074},
                             {"NegativeHalfDenormal", -HalfDenormal, -0.0},
                             {"RoundsToNearest", 0.1L, 0.1},
                         }),
                         [](const auto &Info) { return std::string(Info.param.Name); });

} // namespace
