#include "core/ShortestText.h"

#include <charconv>
#include <cmath>

std::string ShortestText(double Value) {
  // "-0" would read as the whole number 0 in most JSON readers.
  if (Value == 0 && std::signbit(Value))
    return "-0.0";
  char Buffer[32];
  const auto Result = std::to_chars(Buffer, Buffer + sizeof Buffer, Value);
  return std::string(Buffer, Result.ptr);
}
