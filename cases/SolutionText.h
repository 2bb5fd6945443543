#pragma once

// The solved cases as text: a JSON line per case, or a CSV row per case
// under a header row. Doubles are written as the shortest text that reads
// back to the same double (std::to_chars), so a result read again is the
// result exactly (core/ShortestText.h). Titles, levels and plans' places count from 0, as the
// arrays of the input do.
//
//   JsonString("Киоск \"Центр\"\n")  -> "Киоск \"Центр\"\n" (quoted, the quote and the break escaped)
//   JsonString("a\x01")             -> "a\u0001"
//   CsvField("a,b")                 -> "a,b" (quoted), CsvField("x") -> x, CsvField("say \"hi\"") -> "say ""hi"""
//   CsvField("a\nb")                -> "a
//                                      b" (quoted, the break kept)
//   CsvField("=1+2")                -> '=1+2 (a text starting with =, +, -, @, a tab or a carriage return
//                                      gets an apostrophe before it, so that no spreadsheet takes it for a
//                                      formula), CsvField("=A1,B1") -> "'=A1,B1"
//
// A JSON line (written on one line; the fields after "warnings" only with
// their options):
//
//   {"case": "kiosk-1" | 17, "plan": [31,0,30], "profit": [15.384,0,29.9152],
//    "total": 45.2992, "examined": 226981, "improvements": 27, "stopped": true (only when stopped),
//    "warnings": [{"kind": "SaleNotAbovePurchase", "serious": false, "field": "SalePrice",
//                  "title": 1, "level": -1, "other": -1}],
//    "limits": {"unlimited_plan": [31,0,30], "unlimited_total": 45.2992, "tight": ["Budget", "MinStock[1]"]},
//    "top": [{"plan": [...], "profit": [...], "total": T}, ...],
//    "without_switching": {"plan": [...], "profit": [...], "total": T},
//    "breakdown": [{"demand": ..., "sold": ..., ...}, {...}, {...}]}
//
// "limits" only for a case with limits: the best plan without them and
// the limits at whose edge the plan lies (the model's names, a title's
// from 0). A case that could not be solved, or whose limits no plan
// meets, is {"case": ..., "error": "message"}.
// The case is its name, or the file it came from, or, with neither, the
// number of its line (from 1).
//
// CSV columns: case, stock_1..3, profit_1..3, total, examined,
// improvements, warnings (the kinds, separated by blanks), then with --top
// K top_1_stock_1 .. top_K_total (empty where there are fewer plans), with
// --compare without_switching_stock_1..3 and without_switching_total, with
// --breakdown demand_1 .. profit_3 (each field of the breakdown for the
// three titles), unlimited_total and tight (the limits separated by
// blanks; both empty for a case without limits), with a time bound
// (Options.CaseSeconds) stopped (true or false), and last error (empty when solved; the other columns are
// then empty). Titles count from 1 in the column names, as a sheet's
// reader counts them.

#include "cases/CaseSolution.h"
#include "core/ShortestText.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct TCaseLabel {
  std::optional<std::string> Name; // UTF-8: the case's name or its file
  int64_t Line = 0;                // without a name
  // A case grouped by the kind of day (a "group"): the kind's code
  // ("Mon-Fri", "Sat", ...; DayKindCode, model/WeekDemand.h), written as
  // "group" after "case", then KindMembers as they are (",\"days\":[...]..."),
  // in every line of the kind, an error's too; in a CSV row the case
  // column is then "<case>:<kind>" ("kiosk-1:Sat", "7:Mon-Fri").
  std::string Kind;
  std::string KindMembers;
};

std::string JsonString(std::string_view Utf8);
std::string CsvField(std::string_view Utf8);

// The model's names of a warning's kind and field: "SharesAboveOne",
// "SwitchShare", "None", ...
const char *WarningKindName(TWarningKind Kind);
const char *WarningFieldName(TWarningField Field);

// The fields of a title's breakdown, in the order written, with their
// names: demand, sold, unmet, switching_away, extra, handed_back,
// fill_rate, revenue, cost, hand_back_money, profit.
struct TReportField {
  const char *Name;
  double TTitleReport::*Member;
};
inline constexpr TReportField ReportFields[] = {
    {"demand", &TTitleReport::Demand},      {"sold", &TTitleReport::Sold},
    {"unmet", &TTitleReport::Unmet},        {"switching_away", &TTitleReport::SwitchingAway},
    {"extra", &TTitleReport::Extra},        {"handed_back", &TTitleReport::HandedBack},
    {"fill_rate", &TTitleReport::FillRate}, {"revenue", &TTitleReport::Revenue},
    {"cost", &TTitleReport::Cost},          {"hand_back_money", &TTitleReport::HandBackMoney},
    {"profit", &TTitleReport::Profit},
};

// Without the final line break.
std::string SolutionLine(const TCaseLabel &Label, const TCaseSolution &Solution);
std::string ErrorLine(const TCaseLabel &Label, const std::string &Message);

std::string CsvHeader(const TSolveOptions &Options);
std::string CsvRow(const TCaseLabel &Label, const TCaseSolution &Solution, const TSolveOptions &Options);
std::string CsvErrorRow(const TCaseLabel &Label, const std::string &Message, const TSolveOptions &Options);
