#pragma once

// A double as the shortest text that reads back to the same double
// (std::to_chars), for what the program writes for other programs to read:
// the command-line solver's lines and rows, the Python module's lines.
//   ShortestText(45.2992)   -> 45.2992
//   ShortestText(0.1 + 0.2) -> 0.30000000000000004
//   ShortestText(1e300)     -> 1e+300
//   ShortestText(-0.0)      -> -0.0 (JSON readers take "-0" for the whole number 0)
//   ShortestText(3)         -> 3

#include <string>

std::string ShortestText(double Value);
