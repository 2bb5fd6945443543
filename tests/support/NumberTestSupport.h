#pragma once

// Helpers for the tests of numbers: texts that show a value exactly, and
// comparisons to the bit. No Qt, no model.

#include <string>

// The shortest text that reads back as the same value, e.g. 0.1 -> "0.1".
std::string Shortest(double Value);
std::string Shortest(long double Value);
// Fifteen significant digits, the way the window shows results.
std::string Digits15(double Value);

// The same bits: tells -0 from 0 and one NaN from another.
bool SameBits(double A, double B);
// Equal, and of the same sign also for zeros.
bool SameValue(long double A, long double B);

// The unit of the 15th significant digit of a nonzero finite value.
long double UnitOfFifteenthDigit(double Value);
