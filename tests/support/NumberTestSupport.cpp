/*
 * Writes numbers as text and compares them more strictly than == does, so that tests can catch
 * differences in the last bit or in the sign of zero.
 */
#include "tests/support/NumberTestSupport.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

template <class T> std::string ShortestText(T Value) {
  char Buffer[64];
  // to_chars writes no terminating zero, so the end pointer sets the length.
  const auto End = std::to_chars(Buffer, Buffer + sizeof Buffer, Value).ptr;
  return std::string(Buffer, End);
}

} // namespace

std::string Shortest(double Value) { return ShortestText(Value); }
std::string Shortest(long double Value) { return ShortestText(Value); }

std::string Digits15(double Value) {
  char Buffer[64];
  std::snprintf(Buffer, sizeof Buffer, "%.15g", Value);
  return Buffer;
}

bool SameBits(double A, double B) { return std::memcmp(&A, &B, sizeof A) == 0; }

bool SameValue(long double A, long double B) { return A == B && std::signbit(A) == std::signbit(B); }

long double UnitOfFifteenthDigit(double Value) {
  char Buffer[64];
  // Thirty decimals keep a value just under a power of ten from rounding up to it.
  const auto Result =
      std::to_chars(Buffer, Buffer + sizeof Buffer, std::fabs(Value), std::chars_format::scientific, 30);
  const char *E = static_cast<const char *>(std::memchr(Buffer, 'e', static_cast<size_t>(Result.ptr - Buffer)));
  int Exponent = 0;
  // from_chars rejects a plus sign, so it is skipped; a minus is kept. For 123 the exponent is 2
  // and the unit 10^-12.
  std::from_chars(E + (E[1] == '+' ? 2 : 1), Result.ptr, Exponent);
  return std::pow(10.0L, static_cast<long double>(Exponent - 14));
}
