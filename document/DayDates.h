#pragma once

// The dates of a sales record's day column: which texts are dates, and
// what a record of them says of each day: its weekday and its age (days
// before the record's newest date). Qt Core only.
//
// A day text is a date in one of these forms (blanks around and doubled
// blanks inside do not matter, nor letter case):
//   "2026-03-01"                        ISO: year, month, day
//   "01.03.2026", "1.3.2026"            day, month, year (as Calc writes under
//   "01.03.26"                          a Russian locale); a year of two
//                                       digits is 2000 + it
//   "1 марта 2026", "1 марта 2026 г."   day, the month's name in the genitive,
//                                       year; "г." or "г" may follow
//   "1 March 2026", "1 Mar 2026"        day, the English month (or its first
//                                       three letters, a point after them
//                                       allowed), year
//   "March 1, 2026", "Mar 1 2026"       the English month first (as Calc
//                                       writes a long date under an English
//                                       locale)
//   "03/01/26", "3/1/2026"              month/day/year, as Calc writes a date
//                                       under an English (US) locale; in a
//                                       column where some text's first number
//                                       is above 12 every slash text is
//                                       day/month/year ("14/03/2026")
// A text of another form, or a day that is no day of its month ("30.02.2026",
// "2026-13-01"), is no date. Years from 1 to 9999.
//
// A record's dates (ReadDayDates): the day column holds dates when every
// row's text is one; else the record has no dates, and the reason says
// which row's text is not a date (or that there is no day column). Two rows
// of one date are a fault, named by both lines, and the record then has no
// dates either. Rows need not be in order of their dates; when they are
// neither oldest first nor newest first, a note says where the order
// breaks. E.g., rows on the lines 2, 3 and 4:
//   "01.03.2026", "2 марта 2026", "March 3, 2026"
//       -> weekdays 6, 0, 1 (Sunday, Monday, Tuesday), ages 2, 1, 0
//   "2026-03-03", "2026-03-01", "2026-03-02"
//       -> ages 0, 2, 1, and the note "даты идут не по порядку: строка 4
//          (2026-03-02) после строки 3 (2026-03-01)" (the first two
//          dates go back, the third forward)
//   "01.03.2026", "пн", ""  -> no dates: "строка 3: день «пн» — не дата"
//   "01.03.2026", "1 марта 2026" -> a fault: "строки 2 и 3: один и тот же
//          день дважды (01.03.2026 и 1 марта 2026)"
// Without dates a row's age is its distance from the last row (the last
// row the newest), and it has no weekday.

#include <QDate>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>
#include <vector>

// Day text -> date; SlashDayFirst reads "a/b/c" as day/month/year.
std::optional<QDate> DayTextDate(QStringView Text, bool SlashDayFirst = false);

struct TDayDates {
  bool HasDates = false;
  // Per row: 0 (Monday) .. 6 (Sunday), or -1 without dates.
  std::vector<int8_t> Weekday;
  // Per row: days before the newest date, or rows before the last without
  // dates.
  std::vector<int32_t> Age;
  // Without dates: why, in words (Russian, translated under
  // "SalesRecordCsv"); Fault when the reason is two rows of one date.
  QString Reason;
  bool Fault = false;
  // With dates not in order: where the order breaks, in words; else empty.
  QString OrderNote;
};

// Texts: each row's day text (none for a record without a day column);
// Lines: each row's line in the record, from 1, for the words.
TDayDates ReadDayDates(const std::vector<QStringView> &Texts, const std::vector<int> &Lines, int32_t Rows,
                       bool HasDayColumn);
