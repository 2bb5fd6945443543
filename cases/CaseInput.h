#pragma once

// The cases the command-line solver and the Python module read: a case
// file (.zapas) by its path, or one line of JSON holding either a case
// file's object (with its "format" member) or a case as numbers:
//
//   {"name": "kiosk-1", "purchase": [0.5, 0.7, 1], "sale": [1, 1.2, 2], "handback": [0.2, 0.3, 0.4],
//    "shares": [[0, 0.4, 0], [0.6, 0, 0.1], [0.3, 0.5, 0]], "levels": [0, 10, 20, 30, 40, 50],
//    "frequencies": [[3, 17, 37, 29, 12, 2], [4, 24, 33, 20, 12, 7], [6, 12, 43, 27, 10, 2]]}
//
// The numbers are read as cases/NumericCase.h sets out; "name" is
// optional. A case file's texts are read as "=" reads the tables
// (document/TableReader.h) with the decimal separator given, so that a file
// saved where the separator is a comma is read with ','. An optional
// "name" text names a case file's object too. Every fault refuses the
// case with a message in the language in effect (core/Texts.h, document/
// Translations.h; Russian here):
//
//   not JSON                          -> "строка не JSON: … (знак 12)"
//   [1, 2]                            -> "нужен объект JSON"
//   no "levels"                       -> "нет члена «levels»"
//   "levels": "10"                    -> "levels: нужен массив чисел"
//   "levels": [0, "10"]               -> "levels[1]: нужно число"
//   "shares": [1, 2, 3]               -> "shares: нужен массив массивов чисел"
//   "name": 7                         -> "name: нужен текст"
//   "prices": [...]                   -> "неизвестный член «prices»: ожидаются name, purchase, sale, handback, shares,
//   levels, frequencies, limits, record, group, half_life" "format": "zapas-case", "version": 9, ... (a case file's
//   fault)
//                                     -> the case file reader's message
//   a case file's level "1,5" read with ','
//                                     -> "Уровень спроса, столбец 2: '1,5' is not a valid integer value (уровень спроса
//                                     должен быть целым числом, например 15)"
//   "limits": {"Budget": -1}          -> "limits: бюджет Budget — не число от 0" (document/PlanLimitsJson.h's message)
//   "record" and "levels" both        -> "record заменяет levels и frequencies: нужно что-то одно"
//   "record": [[{"Delivered": 5, "Sold": 6}], [], []]
//                                     -> "record[0]: день 0 (считая с 0): продано 6, больше, чем завезено (5)"
//   "record": [[{"Delivered": 5}], [], []]
//                                     -> "record[0][0]: нужен объект {"Delivered": целое, "Sold": целое}"
//
// The plan limits, "limits", are an object as document/PlanLimitsJson.h
// sets out, on a line in either form, and a case file's own member
// (document/CaseFile.h). In the numeric form "record" may stand for
// "levels" and "frequencies": per title a list of days, each
// {"Delivered": d, "Sold": s} (TSalesDay), of which the demand table is
// made as the demand window makes it (DemandFromRecord,
// cases/NumericCase.h):
//
//   "record": [[{"Delivered": 10, "Sold": 3}, {"Delivered": 10, "Sold": 5}], [], []]
//                                     -> levels [3, 5], frequencies [[5000, 5000], [0, 0], [0, 0]]
//
// A day may carry its date, "Date": "2026-03-01" (ISO, every day or none;
// cases/NumericCase.h's DatedRecordOf sets out the rules), and the case may
// ask for kinds of day, "group": "all", "weekdays" (Mon-Fri, Sat, Sun) or
// "each" (Mon .. Sun), and for recency, "half_life": 28 (days; null or
// left out: every day alike), as model/WeekDemand.h estimates them. With
// "group" the case is solved once per kind, a line each (cases/CaseLine.h):
//   "group": "weekdays" without dates -> "group: дни без дат (Date) не разделить по дням недели"
//   "group": "monthly"                -> "group: нужен текст "all", "weekdays" или "each""
//   "half_life": 0                    -> "half_life: нужно число дней больше 0 (или null: все дни равны)"
//   "group" with "levels"             -> "group и half_life — о записи продаж: нужен record"
//   {"Delivered": 5, "Sold": 3, "Date": "1.3.2026"}
//                                     -> "record[0][0].Date: нужна дата ГГГГ-ММ-ДД, например "2026-03-01""
//
// A case file's "record" is the sales record the window keeps: the case
// is its demand table, as "=" reads it, whatever the record holds.

#include "cases/NumericCase.h"
#include "core/Texts.h"
#include "document/CaseFile.h"
#include "model/PlanLimits.h"
#include "model/PlanReport.h"
#include "model/StockProblem.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <string>
#include <vector>

// Lines longer than a case file may be are refused unread, with this
// message: "строка длиннее 4 МБ" (ByteSizeText, core/Texts.h, of the
// limit).
inline constexpr qsizetype MaxCaseLineSize = CaseFile::MaxFileSize;
std::string CaseLineTooLongText();
// The refusal of "record" beside "levels" or "frequencies", as a source
// (TranslatedText("CaseInput", ...) shows it).
inline constexpr char RecordWithLevelsText[] =
    ZAPAS_MODEL_TEXT("CaseInput", "record заменяет levels и frequencies: нужно что-то одно");

struct TCaseInput {
  std::optional<std::string> Name;      // UTF-8, the "name" member
  std::optional<TStockProblem> Problem; // normalised
  // A record with "group" or "half_life": its week (model/WeekDemand.h).
  // Problem's demand is then the table of all days, weighted; with
  // "group" (Grouped), each kind is a case of its own: Problem with the
  // kind's table (ProblemWithDemand).
  std::optional<TWeekDemand> Week;
  bool Grouped = false;
  TPlanLimits Limits; // the case's, the defaults when it has none
  std::string Error;  // UTF-8, when there is no problem
  // The warnings of a "record" (DemandFromRecord's LargeTail), which the
  // case's line adds to the data check's.
  std::vector<TInputWarning> RecordWarnings;
};

TCaseInput ReadCaseLine(const QByteArray &Line, char Separator);

// A day's "Date", an ISO date, into Day.Date (days since 1970-01-01) and
// Day.DateText; else the message, Name naming the member:
//   "2026-03-01"  -> 20513
//   "1.3.2026", "2026-02-30", "2026-3-1"
//                 -> "record[0][0].Date: нужна дата ГГГГ-ММ-ДД, например "2026-03-01""
std::string ReadRecordDate(const QString &Text, const std::string &Name, TRecordDay &Day);
// The error names the file, as the window's does.
TCaseInput ReadCaseFile(const QString &Path, char Separator);

// A case file's numbers as typed (frequencies not normalised), for the
// Python module's read_case; Error when it cannot be read.
struct TNumericCaseRead {
  std::optional<TNumericCase> Case;
  TPlanLimits Limits;
  std::string Error;
};
TNumericCaseRead ReadCaseFileNumbers(const QString &Path, char Separator);
