#pragma once

// The window's three tables: which cell holds which figure, the captions,
// the built-in example the window opens with, and the texts of the cells as
// one value (TCaseTables), which case files hold, an opened file replaces
// and "=" reads (document/TableReader.h). Whatever names a cell, a caption
// or a text of the example asks this header.
//
// Cells are (column, row) from 0, the caption column 0 and the caption row
// 0 counted, as TStringGrid counts them. The built-in example, as
// BuiltInTables('.') and CaptionText give it:
//
//   TTable::Prices, "Цены на газету": 7 × 4, captions in row 0 and column 0
//                Закупка  Продажа  Сдача  -> Известия  -> Правда  -> SPID-инфо
//     Известия   0.5      1.0      0.2                 0.4        0.0
//     Правда     0.7      1.2      0.3    0.6                     0.1
//     SPID-инфо  1.0      2.0      0.4    0.3          0.5
//   PriceCell(t, p)   = (1 + p, 1 + t): title t's purchase, sale, hand-back price
//   ShareCell(t, o)   = (4 + o, 1 + t): the share of t's customers who take o;
//                       the diagonal (4 + t, 1 + t) stays empty, never read
//
//   TTable::Demand, "Спрос на газету": 3 to 100 columns (7 at the start) × 4,
//   captions in column 0
//     Спрос      0   10  20  30  40  50
//     Известия   3   17  37  29  12  2
//     Правда     4   24  33  20  12  7
//     SPID-инфо  6   12  43  27  10  2
//   LevelCell(k)         = (1 + k, 0):     level k
//   FrequencyCell(t, k)  = (1 + k, 1 + t): how often title t's demand is level k
//
//   TTable::Results, "Итоги": 5 × 3, captions in row 0 and column 0, empty
//              Известия  Правда  SPID-инфо  Итого
//     Запас
//     Прибыль
//   StockCell(t) = (1 + t, 1), ProfitCell(t) = (1 + t, 2), TotalCell() = (4, 2);
//   (4, 1) holds nothing
//
// The captions that name a title show its name as the window holds it
// (document/TitleNames.h), "-> " before it over the price table's shares.
// Where the decimal separator is a comma, the example's prices read "0,5",
// "1,0" and so on.

#include "document/RangeText.h"
#include "document/TitleNames.h"
#include "model/PlanLimits.h"
#include "model/WeekDemand.h"

#include <QString>

#include <array>

enum class TTable { Prices, Demand, Results };

struct TTableCell {
  TTable Table = TTable::Prices;
  int Col = 0, Row = 0;
  bool operator==(const TTableCell &) const = default;
};

// A table's columns and rows as the window opens, and its caption column
// and row (0 or 1 each).
struct TTableShape {
  int Cols, Rows, FixedCols, FixedRows;
};

namespace TableLayout {

// The demand table's column count, its caption column included.
inline constexpr int MinDemandColumns = 3;
inline constexpr int MaxDemandColumns = 100;
inline constexpr int InitialDemandColumns = 7;

TTableShape Shape(TTable Table);

// The figures' cells (see above). Price: 0 purchase, 1 sale, 2 hand-back.
enum TPrice { Purchase = 0, Sale = 1, HandBack = 2 };
constexpr TTableCell PriceCell(int Title, int Price) { return {TTable::Prices, 1 + Price, 1 + Title}; }
constexpr TTableCell ShareCell(int Title, int Other) { return {TTable::Prices, 4 + Other, 1 + Title}; }
constexpr TTableCell LevelCell(int K) { return {TTable::Demand, 1 + K, 0}; }
constexpr TTableCell FrequencyCell(int Title, int K) { return {TTable::Demand, 1 + K, 1 + Title}; }
constexpr TTableCell StockCell(int Title) { return {TTable::Results, 1 + Title, 1}; }
constexpr TTableCell ProfitCell(int Title) { return {TTable::Results, 1 + Title, 2}; }
constexpr TTableCell TotalCell() { return {TTable::Results, 4, 2}; }

// The caption of a table's box, which names the table: "Цены на газету",
// "Спрос на газету", "Итоги".
QString TableCaption(TTable Table);

// The title a caption names: rows 1..3 of the price and demand tables'
// caption column, the price table's share columns 4..6 and the result
// table's columns 1..3 of the caption row; -1 for any other cell.
int TitleOfCaption(TTable Table, int Col, int Row);
// The title of a cell's row (prices, frequencies) or column (results); -1
// for a level, the total or a caption that names none.
int TitleOfCell(TTable Table, int Col, int Row);
// What a caption says: "Закупка", "Спрос", "Итого", a title's name from
// Names ("-> Правда" over a share column); empty for a cell that is no
// caption.
QString CaptionText(TTable Table, int Col, int Row, const TTitleNames &Names);
// Whether (Col, Row) is in a table's caption column or row.
bool IsCaption(TTable Table, int Col, int Row);

// What a cell that takes text but is never read says of itself; empty for
// every other cell. The diagonal of the shares, (4 + t, 1 + t) of the price
// table: "Не читается: газета не заменяет сама себя".
QString UnreadCellNote(TTable Table, int Col, int Row);

// A cell in words, for the status bar and the details window:
//   PriceCell(1, Sale)   -> «Цены на газету», строка «Правда», столбец «Продажа»
//   LevelCell(2)         -> «Спрос на газету», строка «Спрос», столбец 3
//   FrequencyCell(0, 0)  -> «Спрос на газету», строка «Известия», столбец 1
//   StockCell(2)         -> «Итоги», строка «Запас», столбец «SPID-инфо»
QString CellDescription(const TTableCell &Cell, const TTitleNames &Names);
// A cell of the price or demand table in a few words, before what is wrong
// with its text:
//   ShareCell(0, 1)      -> Цены, «Известия», «-> Правда»
//   LevelCell(3)         -> Уровень спроса, столбец 4
//   FrequencyCell(1, 1)  -> Частота спроса «Правда», столбец 2
QString ShortCellName(const TTableCell &Cell, const TTitleNames &Names);

} // namespace TableLayout

// How the record's window shows the sales record: its kinds of day and the
// half-life of its recency weights, in whole days (0: none, every day
// alike). Kept with the record, it makes no figure of the tables.
struct TRecordView {
  static constexpr int MaxHalfLifeDays = 9999;
  TDayGrouping Grouping = TDayGrouping::AllDays;
  int HalfLifeDays = 0; // 0, or 1..MaxHalfLifeDays
  bool operator==(const TRecordView &) const = default;
};

// The texts of the cells that are not captions, exactly as typed. A demand
// column beyond DemandColumns is hidden but keeps its texts, and so does a
// case file.
struct TCaseTables {
  static constexpr int PriceRows = 3;  // the titles, rows 1..3
  static constexpr int PriceCols = 6;  // columns 1..6
  static constexpr int DemandRows = 4; // the levels and the titles, rows 0..3
  static constexpr int MinDemandColumns = TableLayout::MinDemandColumns;
  static constexpr int MaxDemandColumns = TableLayout::MaxDemandColumns;
  static constexpr int DemandCols = MaxDemandColumns - 1; // columns 1..99
  static constexpr int ResultRows = 2;                    // rows 1..2
  static constexpr int ResultCols = 4;                    // columns 1..4

  // [row][column], both counted from the first cell that is not a caption.
  std::array<std::array<QString, PriceCols>, PriceRows> Prices;
  std::array<std::array<QString, DemandCols>, DemandRows> Demand;
  std::array<std::array<QString, ResultCols>, ResultRows> Results;
  // The demand table's column count, its caption column included.
  int DemandColumns = TableLayout::InitialDemandColumns;
  // The titles' names (CheckTitleNames holds for them), in the captions.
  TTitleNames Titles = BuiltInTitleNames();
  // The sales record the demand table was last filled from, as the
  // record's window holds it: rows of cell texts, its header row first;
  // empty for none (document/CaseFile.h).
  TTextBlock Record;
  // How its window showed it; the default without a record.
  TRecordView RecordView;
  // The limits "=" keeps the plan within (CheckLimits holds for them).
  TPlanLimits Limits;

  bool operator==(const TCaseTables &) const = default;
};

// Where a cell's text is in Tables; null for a caption or a cell beyond
// the texts.
const QString *TextAt(const TCaseTables &Tables, const TTableCell &Cell);
QString *TextAt(TCaseTables &Tables, const TTableCell &Cell);

// Visits every text of Tables with its cell, table by table, row by row:
// Visit(const TTableCell &Cell, Text), where Text is a QString & (a const
// one for const Tables). The demand table's 99 columns all come, hidden or
// not.
template <class Tables, class Visit> void ForEachTableText(Tables &T, Visit &&V) {
  for (int Row = 1; Row <= TCaseTables::PriceRows; ++Row)
    for (int Col = 1; Col <= TCaseTables::PriceCols; ++Col)
      V(TTableCell{TTable::Prices, Col, Row}, *TextAt(T, {TTable::Prices, Col, Row}));
  for (int Row = 0; Row < TCaseTables::DemandRows; ++Row)
    for (int Col = 1; Col <= TCaseTables::DemandCols; ++Col)
      V(TTableCell{TTable::Demand, Col, Row}, *TextAt(T, {TTable::Demand, Col, Row}));
  for (int Row = 1; Row <= TCaseTables::ResultRows; ++Row)
    for (int Col = 1; Col <= TCaseTables::ResultCols; ++Col)
      V(TTableCell{TTable::Results, Col, Row}, *TextAt(T, {TTable::Results, Col, Row}));
}

// The tables the window opens with: the example above, its number texts
// written with Separator, the built-in names, the results empty.
TCaseTables BuiltInTables(char Separator);
