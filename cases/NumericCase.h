#pragma once

// A case given as numbers rather than as the tables' texts: what a JSON
// line's numeric form and the Python module's arguments hold. It makes the
// same problem as the tables holding those numbers would for "="
// (document/TableReader.h): prices and shares as they are, levels and
// frequencies whole numbers in the int32 range, LevelCount the number of
// levels, the frequencies normalised by the model. The levels are taken as
// the window takes them: 2 to 99 of them (a demand table of 3 to 100
// columns), in any order, equal and negative ones included. The diagonal
// of the shares is never read. The messages name the member, as the JSON
// line and the Python arguments call it, in the language in effect
// (core/Texts.h; Russian here):
//
//   purchase [0.5, 1.0]            -> "purchase: нужно 3 числа, а не 2"
//   shares [[0,0.4,0],[0.6,0]]     -> "shares: нужно 3 строки по 3 числа"
//   shares [[0,0.4,0],[0.6,0,0.1],[0.3,0.5]]
//                                  -> "shares[2]: нужно 3 числа, а не 2"
//   levels [10]                    -> "levels: нужно от 2 до 99 уровней спроса, а не 1"
//   levels [0, 2.5]                -> "levels[1]: 2.5 не целое число от -2147483648 до 2147483647"
//   levels [0, 3000000000]         -> "levels[1]: 3000000000 не целое число от -2147483648 до 2147483647"
//   frequencies of 2 rows          -> "frequencies: нужно 3 строки, по строке на газету, а не 2"
//   frequencies[1] of 5, 6 levels  -> "frequencies[1]: нужно 6 чисел, по числу уровней, а не 5"
//   frequencies[0][2] 1.5          -> "frequencies[0][2]: 1.5 не целое число от -2147483648 до 2147483647"
//   sale[1] inf                    -> "sale[1]: inf не конечное число"
//   levels [40, 10, 10, -5], shares[1][1] 7, frequencies [3, 0, 2, 1] ...
//                                  -> the problem, as the window reads it
//
// A shares row of 3 numbers is needed even though its diagonal is ignored.

#include "core/Texts.h"
#include "model/DemandHistory.h"
#include "model/PlanReport.h"
#include "model/StockProblem.h"
#include "model/WeekDemand.h"

#include <array>
#include <limits>
#include <optional>
#include <string>
#include <vector>

struct TNumericCase {
  std::vector<double> Purchase, Sale, HandBack; // a number per title
  std::vector<std::vector<double>> Shares;      // 3 rows of 3
  std::vector<double> Levels;                   // 2 to 99
  std::vector<std::vector<double>> Frequencies; // 3 rows, a number per level
};

struct TNumericRead {
  std::optional<TStockProblem> Problem; // normalised
  std::string Error;                    // when there is none
};

TNumericRead MakeProblem(const TNumericCase &Case);

// The numbers of a problem whose frequencies are still as typed (not
// normalised): MakeProblem of the result gives the problem normalised.
// The diagonal of the shares is 0.
TNumericCase NumericCaseOf(const TStockProblem &Typed);

// Each title's sales record, day by day, instead of levels and
// frequencies, each day's figures as numbers: whole numbers in the int32
// range, checked as the levels are. The demand table made of it as the
// demand window's "Заполнить таблицу спроса" makes it (EstimateDemand for
// each title, MakeDemandTable, WholeDemand in whole numbers summing to
// WholeDemandTotal, at least 2 levels), into Case.Levels and
// Case.Frequencies. The message, when there is one, names the member as
// "record" does:
//
//   title 0 (10, 3) (10, 5), titles 1 and 2 no days
//                           -> levels [3, 5], frequencies [[5000, 5000], [0, 0], [0, 0]]
//   no title with a day     -> "record: нет ни одного дня"
//   title 1's day 0 (3, 4)  -> "record[1]: день 0 (считая с 0): продано 4, больше, чем завезено (3)"
//   title 0's day 2 (5, 1.5) -> "record[0][2].Sold: 1.5 не целое число от -2147483648 до 2147483647"
struct TNumericDay {
  double Delivered, Sold;
};
using TNumericRecord = std::array<std::vector<TNumericDay>, TitleCount>;
//
// Warnings, when given, gets a LargeTail warning (model/PlanReport.h) for
// each title whose estimate the demand window warns of (HasLargeTail,
// model/DemandHistory.h), in the order of the titles:
//   title 0 (4, 4)* (6, 6)*, title 2 (10, 3) (10, 5)
//                           -> {LargeTail, Title 0, Level -1, Field None}
//   title 0 (10, 3) (5, 5)* (10, 7)   -> none (its tail is 0)
std::string DemandFromRecord(const TNumericRecord &Days, TNumericCase &Case,
                             std::vector<TInputWarning> *Warnings = nullptr);

// A title's days with their dates, for a record grouped by the kind of day
// or weighted by recency (EstimateWeek, model/WeekDemand.h): each day's
// date as a day number, days since 1970-01-01 (a Thursday), or none. The
// days of the record all have dates or none do; without dates a day's age
// is its distance from its title's last day (the last the newest). With
// dates a day's age is its distance from the record's newest date, over
// the three titles, and the same date twice within a title is refused.
// The messages name the day as "record" does:
//   title 0: 2026-03-01 (20513), 2026-03-02 (20514)   -> weekdays 6, 0; ages 1, 0
//   title 0 with a date, title 1's day 0 without one
//       -> "record[1][0]: нет даты Date, а у других дней она есть"
//   title 2's days 1 and 4 both 2026-03-01
//       -> "record[2][4]: дата 2026-03-01 уже есть у record[2][1]"
// (the dates in the messages as the caller passes their texts); figures
// that are not whole numbers are named as DemandFromRecord names them.
struct TRecordDay {
  TNumericDay Figures;         // whole numbers, as DemandFromRecord checks them
  std::optional<int64_t> Date; // days since 1970-01-01
  std::string DateText;        // for the messages
};
using TRecordDays = std::array<std::vector<TRecordDay>, TitleCount>;
std::string DatedRecordOf(const TRecordDays &Days, TDatedRecord &Record);

// The week's demand of the record: the kinds' tables, or the message of
// the first day at fault ("record[1]: день 0 (считая с 0): ...", or
// "record: нет ни одного дня"); "group: дни без дат (Date) не разделить
// по дням недели" when the grouping needs dates the days do not have.
std::string WeekFromRecord(const TDatedRecord &Record, TDayGrouping Grouping, double HalfLifeDays, bool Dated,
                           TWeekDemand &Week);

// The kinds of day and the recency a case asks for, as a JSON line's
// "group" and "half_life" give them: the grouping by its code
// (DayGroupingOfCode, model/WeekDemand.h) and the half-life in days above
// 0, an infinite one (or none) every day alike. Only a record has them.
struct TWeekAsked {
  std::optional<TDayGrouping> Grouping; // with "group"
  double HalfLife = std::numeric_limits<double>::infinity();
};
// (The texts' sources; the messages are their translations, TranslatedText.)
inline constexpr char BadGroupText[] =
    ZAPAS_MODEL_TEXT("NumericCase", "group: нужен текст \"all\", \"weekdays\" или \"each\"");
inline constexpr char BadHalfLifeText[] =
    ZAPAS_MODEL_TEXT("NumericCase", "half_life: нужно число дней больше 0 (или null: все дни равны)");
inline constexpr char WeekWithoutRecordText[] =
    ZAPAS_MODEL_TEXT("NumericCase", "group и half_life — о записи продаж: нужен record");
// Asked from the code and the days given (none for a member left out),
// or the message: "monthly" -> BadGroupText, 0 or nan -> BadHalfLifeText,
// either without a record -> WeekWithoutRecordText.
std::string WeekAskedOf(const std::optional<std::string> &Group, std::optional<double> HalfLifeDays, bool HasRecord,
                        TWeekAsked &Asked);

// The demand of a record (read as "record" is) with what Asked asks for
// into Case's levels and frequencies: with neither a grouping nor a
// half-life, DemandFromRecord of the days' figures (their dates read but
// not used); else DatedRecordOf and WeekFromRecord, the levels and
// frequencies then the weighted table of all days and Week the week, its
// kinds each a case when Asked.Grouping is there. The message, when there
// is one, is theirs.
std::string DemandFromDatedRecord(const TRecordDays &Days, const TWeekAsked &Asked, TNumericCase &Case,
                                  std::optional<TWeekDemand> &Week, std::vector<TInputWarning> *Warnings = nullptr);

// A title's or a group's days as the model takes them, each figure a whole
// number (checked as DemandFromRecord checks them) and each day without a
// fault (CheckSalesDay), or the message naming the day from Name:
//   Name "groups[1]", day 0 (3, 4) -> "groups[1]: день 0 (считая с 0): продано 4, больше, чем завезено (3)"
//   day 2 (5, 1.5)                 -> "groups[1][2].Sold: 1.5 не целое число от -2147483648 до 2147483647"
std::string SalesDaysOf(const std::vector<TNumericDay> &Numbers, const std::string &Name, std::vector<TSalesDay> &Days);
