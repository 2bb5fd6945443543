#pragma once

// zapas-solve's command line. Files named are case files; none, or "-",
// reads JSON lines from standard input (cases/CaseInput.h):
//
//   zapas-solve a.zapas b.zapas           -> the two files' cases, in that order
//   zapas-solve < cases.jsonl             -> a case per line
//   zapas-solve a.zapas - b.zapas         -> a.zapas, then the lines, then b.zapas
//   zapas-solve --top 5 --csv             -> CSV rows with the 5 best plans each
//   zapas-solve --jobs 4 --threads 2      -> 4 cases at once, 2 threads per search
//   zapas-solve --case-seconds 60         -> each case searched for at most a minute
//   zapas-solve --first-line 1001 < b     -> b's lines are cases 1001, 1002, ...
//
// The help and the refusals are in the language put into effect
// (document/Translations.h: Russian, English on an English desktop), each
// refusal followed by the hint at the help:
//
//   zapas-solve --top 0            -> "--top принимает целое число от 1 до 1000, а не «0»"
//                                     ("--top takes a whole number from 1 to 1000, not '0'")
//   zapas-solve --separator ';'    -> "--separator принимает «,» или «.», а не «;»"
//   zapas-solve --case-seconds 0   -> "--case-seconds принимает число секунд больше 0 и не больше 1000000,
//                                     а не «0»"
//   zapas-solve ""                 -> "пустое имя файла («-» читает стандартный ввод)"
//   zapas-solve --bogus            -> "Неизвестный параметр «bogus»." ("Unknown option 'bogus'.")
//   zapas-solve --top              -> "Нет значения после «--top»." ("Missing value after '--top'.")
//   zapas-solve --csv=1            -> "Лишнее значение после «--csv»." ("Unexpected value after '--csv'.")

#include "cases/CaseSolution.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

struct TSolveCommandLine {
  enum class TAction {
    Solve,
    ShowHelp,    // Text on standard output, exit 0
    ShowVersion, // Text on standard output, exit 0
    Reject,      // Text on standard error, exit 2
  };
  TAction Action = TAction::Solve;
  QString Text; // with a final line break
  TSolveOptions Options;
  bool Csv = false;
  unsigned Jobs = 0;         // cases at once; 0 for one per CPU the process may use
  bool ThreadsGiven = false; // else one thread per search when Jobs > 1
  char Separator = 0;        // 0 for the locale's
  int64_t FirstLine = 1;     // the number of standard input's first line
  QStringList Inputs;        // files and "-", in order; empty for standard input
};

TSolveCommandLine ParseSolveCommandLine(const QStringList &Arguments);
