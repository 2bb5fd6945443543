#pragma once

// zapas-solve's run: reads the cases, solves up to Jobs of them at once
// and writes each one's line (or CSV row) in input order as soon as it and
// every case before it are done. A case that cannot be read or solved gets
// its error line and the others are still solved. Progress goes to
// standard error when that is a terminal.

#include "app/solve/SolveCommandLine.h"

#include <cstdio>

// The exit code: 0 when every case was solved, 1 when some were not (or
// the output could not be written).
int RunSolve(const TSolveCommandLine &Line, std::FILE *Input, std::FILE *Output, std::FILE *Errors);
