#pragma once

// The pages of a report: a title, headings, paragraphs, tables and drawings
// laid out on the pages of a paged device (a PDF of A4 pages). Text wraps at
// word borders only, never inside a word, and a cell without letters (a
// number, "93,8 %") never wraps at all. A table wider than the page is split
// into parts as wide as the page, each with the row captions again; a table
// that fits on a page is printed whole on one (it starts a page rather than
// split where it would cross one, and its heading goes with it); a table
// longer than the page goes on over the next one with its caption row again;
// where even one column does not fit beside the captions, the table's font
// shrinks. Drawings are painted page-wide, as the device's own vector
// graphics. Every page carries its number at the foot.

#include <QRectF>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>
#include <vector>

class QPagedPaintDevice;
class QPainter;

namespace Report {

struct TTable {
  // The rows of cells: the first row holds the column captions when
  // HeaderRow, the first cell of every row its row caption when HeaderCol.
  // Rows may be of different lengths.
  std::vector<std::vector<QString>> Rows;
  bool HeaderRow = true;
  bool HeaderCol = true;
};

struct TDrawing {
  // Height over width.
  double Aspect = 0.6;
  // Paints into the rectangle given, in the painter's coordinates.
  std::function<void(QPainter &, const QRectF &)> Paint;
  // The words it writes (its titles and legend), for reading the report back.
  QStringList Texts;
};

struct TBlock {
  enum TKind { Heading, Paragraph, Table, Drawing };
  TKind Kind = Paragraph;
  QString Text; // a heading's or a paragraph's text
  TTable Grid;
  TDrawing Picture;
  bool NewPage = false; // the block starts a page
};

struct TDocument {
  QString Title;
  std::vector<TBlock> Blocks;

  TBlock &heading(const QString &text, bool newPage = false);
  TBlock &paragraph(const QString &text);
  TBlock &table(TTable table);
  TBlock &drawing(TDrawing drawing);
};

// Every text that Document prints (but the page numbers), each as a whole:
// the title, the headings and paragraphs, every cell and a drawing's words.
QStringList Texts(const TDocument &Document);

// How the columns of a table, Widths wide, go into parts of at most Page,
// each part beginning with the caption column Caption wide: the first column
// and the end of each part, packed from the left. A column too wide even
// alone beside the captions still makes a part of its own.
//   SplitColumns({30, 30, 30, 30}, 20, 100) -> {{0, 2}, {2, 4}}
//   SplitColumns({30, 30}, 20, 100)         -> {{0, 2}}
//   SplitColumns({90, 10}, 20, 100)         -> {{0, 1}, {1, 2}}
//   SplitColumns({}, 20, 100)               -> {{0, 0}}
std::vector<std::pair<int, int>> SplitColumns(const std::vector<double> &Widths, double Caption, double Page);

// Column widths between each column's Least (its longest word, or its whole
// text where it must not wrap) and its Most (its longest text on one line)
// that fill at most Page: every Most where they fit, otherwise each Least
// and a share of the room left in proportion to what the column lacks;
// Least where even those do not fit.
//   FitWidths({10, 10}, {20, 40}, 100) -> {20, 40}
//   FitWidths({10, 10}, {20, 40}, 60)  -> {20, 40}
//   FitWidths({10, 10}, {20, 40}, 40)  -> {15, 25}
//   FitWidths({10, 10}, {20, 40}, 15)  -> {10, 10}
std::vector<double> FitWidths(const std::vector<double> &Least, const std::vector<double> &Most, double Page);

// Prints Document on Device, from its first page on. The device's page
// layout gives the page size and the margins.
void Print(const TDocument &Document, QPagedPaintDevice &Device);

} // namespace Report
