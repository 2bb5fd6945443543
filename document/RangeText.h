#pragma once

// Ranges of cells as text, the way spreadsheets put them on the clipboard:
// one line per row, the cells separated by tabs.
//
//   ParseRangeText("1\t2\r\n3\t4\r\n")  ->  {{"1", "2"}, {"3", "4"}}
//   RangeText({{"1", "2"}, {"3"}})      ->  "1\t2\n3\n"
//
// Every "\r" is dropped, and so is one final line break; lines may differ in
// length. Quotes have no meaning: a cell text never holds a tab or a line
// break.
//
// A paste reads only what lands (ReadRangeText): the first Rows lines and
// the first Cols cells of each, each cell as the cell rule takes it
// (document/CellText.h); the cells beyond are counted, never copied, and
// a cell stops being read at the first character past the rule's limit.
//
//   ReadRangeText("1\t2\t3\n4\n5\n", 2, 2)    ->  {{"1", "2"}, {"4"}}, dropped 2 ("3", "5")
//   ReadRangeText("a\x01\tb\r\n", 4, 99)      ->  {{"a", "b"}}, cleaned 1
//   ReadRangeText(300 × "9" + "\t1", 4, 99)   ->  {{256 × "9", "1"}}, cut 1
//   ReadRangeText("\t\n", 4, 99)              ->  {{"", ""}}
//   ReadRangeText("\n", 4, 99)                ->  {{""}}
//   ReadRangeText("", 4, 99)                  ->  {}
//
// It gives what ReadRangeTextStraightforward gives, which splits the whole
// text first and then takes what lands: the reference it is tested and
// measured against (that costs 30 to 95 times the text's size in memory).

#include <QString>
#include <QStringView>

#include <vector>

using TTextBlock = std::vector<std::vector<QString>>;

// What a paste of a range reads.
struct TRangeRead {
  // At most Rows rows of at most Cols cells, as lines and cells come.
  TTextBlock Cells;
  qsizetype Dropped = 0; // cells beyond the rows and columns
  int Cut = 0;           // cells longer than a cell takes, cut
  int Cleaned = 0;       // cells whose tabs, line breaks or controls went
  bool operator==(const TRangeRead &) const = default;
};

TRangeRead ReadRangeText(QStringView Text, int Rows, int Cols);
TRangeRead ReadRangeTextStraightforward(const QString &Text, int Rows, int Cols);

// Every cell of Text, as it is.
TTextBlock ParseRangeText(const QString &Text);
// True when Text, without its "\r" and a final line break, still holds a tab
// or a line break: a range rather than one cell's text.
//
//   IsRangeText("1\t2")  -> true      IsRangeText("25\r\n")  -> false
//   IsRangeText("1\n2")  -> true      IsRangeText("\n")      -> false
bool IsRangeText(QStringView Text);
// Tab-separated lines, each ending in "\n".
QString RangeText(const TTextBlock &Block);
// The same cells as an HTML table, for word processors.
QString RangeHtml(const TTextBlock &Block);
