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
#include "model/WeekDemand.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A JSON line as the writer builds it, before it is text: the one place
// that names the line's members and their types, for the line's text
// (JsonText) and for the Python module's dicts alike. An object's members
// are written in the order they were added.
//   Whole(-1) -> -1                 Counted(226981) -> 226981
//   Number(45.0) -> 45              Number(-0.0) -> -0.0 (ShortestText)
//   String("a\"b") -> "a\"b"        Truth(false) -> false
//   List() with Number(1), Number(0.5) added -> [1,0.5]
//   Members() with "plan": List() of Whole(31) -> {"plan":[31]}
struct TLineValue {
  enum class TKind { Whole, Counted, Number, String, Truth, List, Members };
  TKind Kind = TKind::Members;
  int64_t WholeValue = 0;
  uint64_t CountedValue = 0;
  double NumberValue = 0;
  bool TruthValue = false;
  std::string StringValue;        // UTF-8
  std::vector<std::string> Names; // a Members' names, one per item
  std::vector<TLineValue> Items;  // a List's items, or a Members' values

  static TLineValue Whole(int64_t Value);
  static TLineValue Counted(uint64_t Value);
  static TLineValue Number(double Value);
  static TLineValue String(std::string Utf8);
  static TLineValue Truth(bool Value);
  static TLineValue List();
  static TLineValue Members();
  // A List's next item; a Members' next member.
  TLineValue &Add(TLineValue Item);
  TLineValue &Add(std::string Name, TLineValue Value);
  // A Members' value of that name, or none.
  const TLineValue *Member(std::string_view Name) const;
};

// The value as one line of JSON, without a line break.
std::string JsonText(const TLineValue &Value);

struct TCaseLabel {
  std::optional<std::string> Name; // UTF-8: the case's name or its file
  int64_t Line = 0;                // without a name
  // A case grouped by the kind of day (a "group"): the kind's code
  // ("Mon-Fri", "Sat", ...; DayKindCode, model/WeekDemand.h), written as
  // "group" after "case", then KindMembers' members (KindValue below),
  // in every line of the kind, an error's too; in a CSV row the case
  // column is then "<case>:<kind>" ("kiosk-1:Sat", "7:Mon-Fri").
  std::string Kind;
  TLineValue KindMembers = TLineValue::Members();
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

// The parts of a line, each as it is written:
//   PlanValue       {"plan":[31,0,30],"profit":[15.384,0,29.9152],"total":45.2992}
//   BreakdownValue  [{"demand":...,"sold":...,...,"profit":...}, {...}, {...}] (ReportFields)
//   DaysValue       {"mean":...,"loss_chance":...,"quantiles":{"5":...,...,"95":...},"worst":...,
//                    "best":...,"sell_out":[...]} (Outcomes with totals)
//   LogRankValue    {"chi_square":0.6153846153846154,"degrees":1,"p":0.43...}
//   KindValue       {"week_days":5,"record_days":[260,260,260],"too_short":[false,false,false],
//                    "log_rank":[LogRankValue per title]}: the kind's days in a week, its days of
//                    the record per title, whether each is too short and takes all days' estimate,
//                    and per title the test of whether the kinds differ
//   SolutionFields  the line's members after "case" (and a kind's members): plan, profit, total,
//                   examined, improvements, stopped, warnings, limits, top, without_switching,
//                   breakdown, days, each only when the line above has it
TLineValue PlanValue(const TRankedPlan &Plan);
TLineValue BreakdownValue(const TPlanReport &Report);
TLineValue DaysValue(const TDayOutcomes &Outcomes);
TLineValue LogRankValue(const TLogRank &Test);
TLineValue KindValue(const TWeekDemand &Week, int Kind);
TLineValue SolutionFields(const TCaseSolution &Solution);

// The whole line: "case", the kind's "group" and members, then
// SolutionFields; an error's, "case", the kind's, then "error".
TLineValue SolutionValue(const TCaseLabel &Label, const TCaseSolution &Solution);
TLineValue ErrorValue(const TCaseLabel &Label, const std::string &Message);

// JsonText of the above, without the final line break.
std::string SolutionLine(const TCaseLabel &Label, const TCaseSolution &Solution);
std::string ErrorLine(const TCaseLabel &Label, const std::string &Message);

std::string CsvHeader(const TSolveOptions &Options);
std::string CsvRow(const TCaseLabel &Label, const TCaseSolution &Solution, const TSolveOptions &Options);
std::string CsvErrorRow(const TCaseLabel &Label, const std::string &Message, const TSolveOptions &Options);
