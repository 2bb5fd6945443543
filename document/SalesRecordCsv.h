#pragma once

// The sales record as a table of text: a CSV file (as LibreOffice Calc or
// another spreadsheet saves one) or the same text pasted from a spreadsheet
// (tab-separated lines). A header row names the columns, then comes a row
// per day. Qt Core only, so that the reader can be fuzzed without a window.
//
// The columns, found by their header names in any order; names are trimmed,
// runs of blanks count as one, and letter case does not matter:
//   "День", "Дата", "Day" or "Date"   the day: any text, optional
//   "<title>: завезено"               the copies of the title delivered that day
//   "<title>: продано"                the copies of it sold that day
// with "получено" or "delivered" for "завезено", "sold" for "продано", and
// a blank instead of the colon ("Известия завезено", "Title 2 sold"). A
// title is named by its name in the window (the names passed in, as
// document/TitleNames.h has them: "Известия", "Правда", "SPID-инфо" until
// the seller renames one) or by its number:
// "Газета 1", "Газета 2", "Газета 3" or "Title 1", "Title 2", "Title 3". A
// name that is both (a title renamed "Газета 2", say) is the title whose
// name it is; of two titles with one name, the first. A title may have no
// columns (it has no days then), but one that has either has both. A column
// with an empty name is left out, whatever it holds.
//
// The separator between fields is a tab, a semicolon or a comma: the first
// of these under which every name of the header row is a column above. A
// field that starts with a quote is quoted: it ends at the next lone quote,
// a doubled quote inside stands for one, and it may hold separators and line
// breaks. A separator under which the header row cannot be split at all
// (a closing quote followed by what is no separator under it, as
// "\"День\";\"Известия: завезено\"" is under the tab) is passed over for
// the next, so that every text cell quoted, as LibreOffice Calc writes by
// default, reads under each separator; when none splits it, the tab's
// fault is told. Lines end in "\n", "\r\n" or a lone "\r"; a UTF-8 byte
// order mark may start a file.
//
// A file is read as UTF-16 when a UTF-16 byte order mark starts it; else as
// UTF-8 when it is valid UTF-8, or when it is not but starts with the UTF-8
// mark or holds more well-formed sequences of two to four bytes than bytes
// that are not UTF-8 (a UTF-8 file with a few bad bytes: then the first
// bad byte is named by its line and its byte in the line, and nothing is
// read); else as Windows-1251 (the Cyrillic code page of Windows,
// LibreOffice's default there: its letters are almost never well-formed
// UTF-8). E.g.
//   "Day;Title 1 sold;Title 1 delivered\n\xC4\xE5\xED\xFC;1;1\n"
//     -> Windows-1251, the day "День" (no well-formed sequence)
//   "День;...\nпн;5;4\nвт\xFF;5;5\n"
//     -> "строка 3, байт 5: байт FF не из кодировки UTF-8, хотя остальной
//        текст файла в ней (неверных байтов в файле: 1); ..."
//   UTF-16 with half a surrogate pair on line 2, or an odd byte left at
//   the end after "...\n5;4\n"
//     -> "строка 2: половина пары UTF-16 ...", "строка 3: в конце файла
//        лишний байт: ..." (the line where the byte stands)
//
// The figures are whole numbers of copies: digits, perhaps grouped by
// three with blanks (space, no-break space U+00A0, thin space U+2009,
// narrow no-break space U+202F), or with points or commas where these
// cannot part the decimals (two groups or more, or the other mark after
// them); perhaps with the decimal point or comma and zeros after it; blanks
// around. One group after a point or a comma and nothing more ("1,200",
// "1.000") may be thousands or decimals: refused, with both readings
// named, unless both are 0. A character that has no place in a number is
// named by its code. E.g.
//   "1 200", "1\u2009200", "1,200,000", "1.200,00", "1,200.0", "12,0",
//   "0,000"                        -> 1200, 1200, 1200000, 1200, 1200, 12, 0
//   "1,200"  -> "«1,200» — то ли 1200 (знак между разрядами), то ли 1,2
//               (знак перед дробной частью); ..."
//   "1.000"  -> "... то ли 1000 (...), то ли 1 (...)"
//   "1.200,5" -> a fraction;  "1\u2007200" -> "... (в нём знак U+2007)"
// The day column's texts may be dates (document/DayDates.h sets out the
// forms, as Calc writes them too): then each row has its weekday and its
// age; two rows of one date, or a text that is no date, leave the record
// without dates (Dates says why), and it reads as before.
//
// A row whose fields are all empty is left out (spreadsheets write those
// for empty rows), and so is a title on a row where both of its fields are
// empty: no record of it that day. Empty fields past the header's columns
// are left out too.
//
// Examples, with the built-in titles (day rows counted from 0):
//   "День;Известия: завезено;Известия: продано\n1 марта;40;32\n2 марта;40;40\n"
//     -> Известия: (40, 32), (40, 40); the day texts "1 марта", "2 марта";
//        Правда and SPID-инфо: no columns
//   "Title 2 sold,Title 2 delivered\r\n12.0,15\r\n"
//     -> Правда: (15, 12) (comma-separated, columns in any order, "12.0" is 12)
//   "\xEF\xBB\xBFдата\tгазета 3: ЗАВЕЗЕНО\tгазета 3: продано\n\"пн, 1\"\t\"1 200\"\t1200\n"
//     -> SPID-инфо: (1200, 1200); day "пн, 1" (a BOM, tabs, quotes)
//   "Известия: завезено;Известия: продано;Правда: завезено;Правда: продано\n10;8;;\n10;9;5;5\n;;;\n"
//     -> Известия: (10, 8), (10, 9); Правда: (5, 5) on row 1 only; the
//        empty last row left out
//   "День,Известия: завезено,Известия: продано\n\"1 \"\"а\"\"\",\"12,0\",7\n"
//     -> Известия: (12, 7); the day text 1 "а" (doubled quotes, "12,0"
//        quoted since it holds the separator)
//
// What is wrong is named by line and column (both from 1, lines of the
// text, columns as the spreadsheet's), with the column's name; nothing is
// read then. E.g.:
//   "" or "\n;;\n"               -> "запись пуста: в ней нет ни строки"
//   "12;10\n"                   -> line 1, column 1: no header row
//                                  ("строка 1 — не заголовок: ...")
//   "День;Цена\n"               -> line 1, column 2: an unknown column
//   "Известия: завезено;Известия: продано;Известия: продано\n"
//                               -> line 1, column 3: a column twice
//   "Известия: завезено\n"      -> line 1, column 1: no "Известия: продано"
//   "День\n"                    -> line 1: no title's columns
//   "...\n10;abc\n"             -> line 2, column 2: not a number
//   "...\n10;7,5\n"             -> line 2, column 2: a fraction
//   "...\n10;-1\n"              -> line 2, column 2: a negative figure
//   "...\n10;12\n"              -> line 2, column 2: sold above delivered
//   "...\n10\n"                 -> line 2, column 2: a field missing
//   "...\n10;\n"                -> line 2, column 2: one of a title's two
//                                  fields empty
//   "...\n\"10;8\n"             -> line 2, column 1: a quote not closed
//   more than MaxFileSize bytes, or MaxRows day rows -> refused, saying so
//   (fewer rows, and lines of at most some length, when a reader's bounds,
//   TSalesRecordBounds, say so: e.g. bounds {3, 64} refuse a fourth day
//   row, "строка 5: в записи больше 3 дней", before reading further, and a
//   header of 117 characters, "строка 1: в ней 117 знаков, а строка
//   записи — не больше 64", before reading any)
// The messages are Russian phrases without a final period: the window shows
// them as they are.

#include "model/DemandHistory.h"
#include "model/StockModel.h"
#include "model/WeekDemand.h"
#include "document/DayDates.h"
#include "document/TitleNames.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

static_assert(TitleNameCount == TitleCount, "a name for each title of the model");

namespace SalesRecordCsv {
// Larger files are refused unread: 10^6 days of three titles, with dates,
// take about 30 MB.
inline constexpr qsizetype MaxFileSize = 64 * 1024 * 1024;
// More day rows are refused.
inline constexpr int32_t MaxRows = 10'000'000;
} // namespace SalesRecordCsv

struct TSalesRecord {
  // The day rows read (rows with every field empty left out).
  int32_t RowCount = 0;
  // Per title: whether the record has its columns; its days, in row order,
  // without the rows where both of its fields are empty; the row of each
  // (0..RowCount - 1). Every day passes CheckSalesDay.
  std::array<bool, TitleCount> HasColumns{};
  std::array<std::vector<TSalesDay>, TitleCount> Days;
  std::array<std::vector<int32_t>, TitleCount> Row;
  // The day column's texts, one per row, when the record has one.
  bool HasDayColumn = false;
  QString DayText(int32_t Row) const;

  // The texts one after another, and where each ends.
  QString DayTexts;
  std::vector<qsizetype> DayEnd;

  // What the day column's dates say of each row (document/DayDates.h):
  // its weekday and age, or why the record has no dates.
  TDayDates Dates;
};

// The days of each title with their weekday and age, for EstimateWeek
// (model/WeekDemand.h): without dates each has no weekday and its row's
// age.
TDatedRecord DatedRecordOf(const TSalesRecord &Record);

struct TSalesRecordRead {
  std::optional<TSalesRecord> Record;
  // Empty with a record; else what is wrong, in Russian.
  QString Error;
  // Where: the line (from 1) and the column (from 1) of the fault, 0 when
  // it is not at one (an empty or a too large file).
  int Line = 0, Column = 0;
};

// What a reader of the record takes at most (the window takes fewer days
// than a file may hold, and shorter lines): more day rows are refused at
// the first row beyond, before the rest is read; a line longer than
// MaxLineLength characters (0: any length) is refused before any is read.
struct TSalesRecordBounds {
  int32_t MaxRows = SalesRecordCsv::MaxRows; // at most SalesRecordCsv::MaxRows
  qsizetype MaxLineLength = 0;
};

// A file's bytes.
TSalesRecordRead ParseSalesRecord(const QByteArray &Data, const TTitleNames &Names,
                                  const TSalesRecordBounds &Bounds = {});
// A text as the clipboard gives it.
TSalesRecordRead ParseSalesRecordText(QStringView Text, const TTitleNames &Names,
                                      const TSalesRecordBounds &Bounds = {});

// Whether a row of cells is a record's header row as the reader takes it:
// each cell that is not empty names a column ("День", "<title>: завезено",
// ...) and one names a title's. A range pasted with its header row is told
// by it, wherever it lands:
//   {"", "Известия: завезено", "Известия: продано"} -> true
//   {"День", "Газета 2 sold"}                       -> true
//   {"1", "10", "8"}, {"День"}, {"День", "Цена"}    -> false
bool IsSalesRecordHeader(const std::vector<QString> &Cells, const TTitleNames &Names);

// A column's name once a title is renamed from the names Before to After:
// a name that names a title's column by the title's old name takes the new
// one, the rest of it as written; a name that still names the same column
// under After stays as it is. E.g., Известия renamed "Аргументы и факты":
//   "Известия: завезено" -> "Аргументы и факты: завезено"
//   "известия  продано"  -> "Аргументы и факты  продано"
//   "Газета 1: продано", "Правда: продано", "День", "Цена" -> as they are
// and Известия renamed "Газета 2" (the number of Правда):
//   "Газета 2: завезено" -> "Правда: завезено"
QString RenamedColumnName(const QString &Name, const TTitleNames &Before, const TTitleNames &After);
