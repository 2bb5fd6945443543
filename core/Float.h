#pragma once

// Extended precision and the rounding of extended results into doubles.
//
// All of the program's arithmetic is done in the x87 80-bit format and
// rounded to a double wherever a value is stored. A stored value beyond the
// double range is an error, not an infinity.
//
//   StoreDouble(0.1L)           -> 0.1 (the double nearest to 0.1L)
//   StoreDouble(1e308L * 1.5L)  -> 1.5e308
//   StoreDouble(1e309L)         -> throws EOverflow "Floating point overflow"
//   StoreDouble(1e-320L)        -> 1e-320 (a denormal; underflow is silent)
//   StoreDouble(1e-400L)        -> 0

#include "core/Exceptions.h"

#include <cfloat>
#include <cmath>

static_assert(LDBL_MANT_DIG == 64, "long double must be the x87 80-bit extended format");
static_assert(LDBL_MAX_EXP == 16384, "long double must be the x87 80-bit extended format");

// Rounds Value to the nearest double. Raises EOverflow when the rounded
// value is beyond the double range (or Value already overflowed).
inline double StoreDouble(long double Value) {
  const double Result = static_cast<double>(Value);
  if (std::isinf(Result)) [[unlikely]]
    RaiseOverflow();
  return Result;
}
