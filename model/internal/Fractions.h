#pragma once

// Exact fractions of the demand estimate: 128-bit products of 64-bit
// numerators and denominators, and their greatest common divisor.

// GCC and Clang's 128-bit integer; __extension__ says it is meant.
__extension__ typedef unsigned __int128 TWideUnsigned;

// The greatest common divisor; 1 for two zeros.
inline TWideUnsigned WideGcd(TWideUnsigned A, TWideUnsigned B) {
  while (B != 0) {
    const TWideUnsigned R = A % B;
    A = B;
    B = R;
  }
  return A == 0 ? 1 : A;
}
