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

#include <QString>

#include <vector>

using TTextBlock = std::vector<std::vector<QString>>;

TTextBlock ParseRangeText(const QString &Text);
// True when Text, without its "\r" and a final line break, still holds a tab
// or a line break: a range rather than one cell's text.
bool IsRangeText(const QString &Text);
// Tab-separated lines, each ending in "\n".
QString RangeText(const TTextBlock &Block);
// The same cells as an HTML table, for word processors.
QString RangeHtml(const TTextBlock &Block);
