#pragma once

// One case in, its output line out: what zapas-solve writes for a JSON
// line or a case file, and what the Python module and the cluster scripts
// give for it, through one function each, so that no engine's line can
// differ from zapas-solve's. The case is read as cases/CaseInput.h
// reads it, solved by SolveCase (cases/CaseSolution.h) and written as
// cases/SolutionText.h writes it:
//
//   SolveCaseLine(R"({"name": "k", "purchase": [0.5, 0.7, 1], ...})", 1, {})
//       -> {"{\"case\":\"k\",\"plan\":[31,0,30],...}", Solved true}
//   SolveCaseLine("[1, 2]", 7, {})
//       -> {"{\"case\":7,\"error\":\"нужен объект JSON\"}", Solved false}
//   the same with Options.Csv
//       -> "7,,,,…,нужен объект JSON" (a row under CsvHeader(Options.Solve))
//
// A case whose largest level makes the search take years (the data
// check's SlowSearch, model/PlanReport.h) is refused at once with the
// data check's words (document/SlowSearchText.h), unless
// Options.Solve.CaseSeconds bounds its time: then it is searched for that
// long, and its line is the best plan found, marked "stopped" (as any
// case's whose time runs out). The text has no final line break.
//
// A case with a "group" (cases/CaseInput.h) is a case per kind of day:
// its text is a line per kind, in weekday order, joined by line breaks,
// each the answer for the kind's table with "group" and the kind's
// members after "case" (cases/SolutionText.h's TCaseLabel), e.g. for
// "group": "weekdays"
//   {"case":"k","group":"Mon-Fri","week_days":5,"record_days":[260,260,260],
//    "too_short":[false,false,false],"log_rank":[{"chi_square":84.1,"degrees":2,"p":4.3e-19},...],
//    "plan":[39,0,26],...}
//   {"case":"k","group":"Sat",...}
//   {"case":"k","group":"Sun",...}
// and in CSV a row per kind, its case "k:Mon-Fri", "k:Sat", "k:Sun".
// Solved is true when every kind is solved, Stopped when any was stopped.

#include "cases/CaseInput.h"
#include "cases/CaseSolution.h"
#include "cases/SolutionText.h"
#include "model/SearchControl.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <string>
#include <vector>

// The cases a case read stands for, as the line solves them: the case
// itself (Kind empty), or with "group" one per kind of day, in weekday
// order, each the case's problem with the kind's table
// (ProblemWithDemand, model/WeekDemand.h), the kind's code (DayKindCode)
// and its members (KindValue, cases/SolutionText.h). Input.Problem must
// be there; the limits are the case's for every kind.
//   "group": "weekdays" -> "Mon-Fri", "Sat", "Sun"
//   "half_life": 28 alone, or neither -> the case itself
struct TKindCase {
  std::string Kind;
  TLineValue Members;
  TStockProblem Problem;
};
std::vector<TKindCase> KindCases(const TCaseInput &Input);

struct TLineOptions {
  TSolveOptions Solve; // --top, --compare, --breakdown, --threads, --case-seconds
  bool Csv = false;    // a CSV row instead of a JSON line
  char Separator = 0;  // the case files' decimal separator; 0 for the locale's
};

struct TLineAnswer {
  std::string Text;     // UTF-8, without the final line break
  bool Solved = false;  // false for an error line (or row)
  bool Stopped = false; // solved, but the searches were stopped: the plan is not proven the best
};

// The line of input line number LineNo (from 1), which names the case
// when it has no "name". Control, when given, is used for its stop
// request alone: RequestStop(), from any thread, stops the searches
// within a few milliseconds, and the line is then that of a stopped case.
TLineAnswer SolveCaseLine(const QByteArray &Line, int64_t LineNo, const TLineOptions &Options,
                          TSearchControl *Control = nullptr);
// The error line of line LineNo when it is longer than MaxCaseLineSize
// (cases/CaseInput.h), for a reader that skipped it without keeping it:
// SolveCaseLine's for that line.
TLineAnswer CaseLineTooLong(int64_t LineNo, const TLineOptions &Options);

// A line of blanks, tabs and carriage returns only, which gets no output
// line though it counts: "", " \t", "\r" -> true; " x" -> false.
bool BlankCaseLine(const QByteArray &Line);
// A case whose search would take years (the data check's SlowSearch),
// refused at once unless its time is bounded.
bool HopelessCase(const TStockProblem &Problem);
// The same for a case file, named by its path when it has no "name".
TLineAnswer SolveCaseFile(const QString &Path, const TLineOptions &Options, TSearchControl *Control = nullptr);
