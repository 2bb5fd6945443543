#pragma once

// Ranges of a grid's cells: the selected range, its texts, and selecting by
// program. Cells are addressed (column, row) from 0, as in Cells.

#include <QString>

#include <optional>
#include <vector>

class TStringGrid;

// A rectangle of cells, both corners included.
struct TGridRect {
  int Left = 0, Top = 0, Right = -1, Bottom = -1;
  int Width() const { return Right - Left + 1; }
  int Height() const { return Bottom - Top + 1; }
  int Count() const { return Width() > 0 && Height() > 0 ? Width() * Height() : 0; }
  bool Contains(int Col, int Row) const { return Col >= Left && Col <= Right && Row >= Top && Row <= Bottom; }
  bool operator==(const TGridRect &) const = default;
};

// The smallest rectangle around the selected cells; the current cell when
// nothing is selected; nothing when the grid has no current cell.
std::optional<TGridRect> SelectedRange(const TStringGrid &Grid);
// The number of selected cells.
int SelectedCellCount(const TStringGrid &Grid);
// Every cell that is not fixed, within the column and row counts.
TGridRect EditableArea(const TStringGrid &Grid);

// The texts of Range, row by row.
std::vector<std::vector<QString>> RangeTexts(const TStringGrid &Grid, const TGridRect &Range);
// Where selecting a range leaves the current cell.
enum class TCurrentCell {
  TopLeft, // at the range's top-left corner (a pasted block, say)
  Kept,    // where it is, when that is inside the range (select all)
};

// Selects Range (clipped to the editable area).
void SelectRange(TStringGrid &Grid, const TGridRect &Range, TCurrentCell Current = TCurrentCell::TopLeft);
