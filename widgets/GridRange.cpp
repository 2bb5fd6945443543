#include "widgets/GridRange.h"

#include "widgets/Grids.h"

#include <QItemSelectionModel>

#include <algorithm>

std::optional<TGridRect> SelectedRange(const TStringGrid &Grid) {
  const QModelIndexList Selected = Grid.selectionModel()->selectedIndexes();
  if (Selected.isEmpty()) {
    if (Grid.Col() < 0)
      return std::nullopt;
    return TGridRect{Grid.Col(), Grid.Row(), Grid.Col(), Grid.Row()};
  }
  TGridRect Range{Selected.front().column(), Selected.front().row(), Selected.front().column(), Selected.front().row()};
  for (const QModelIndex &I : Selected) {
    Range.Left = std::min(Range.Left, I.column());
    Range.Right = std::max(Range.Right, I.column());
    Range.Top = std::min(Range.Top, I.row());
    Range.Bottom = std::max(Range.Bottom, I.row());
  }
  Range.Left += Grid.FixedCols();
  Range.Right += Grid.FixedCols();
  Range.Top += Grid.FixedRows();
  Range.Bottom += Grid.FixedRows();
  return Range;
}

int SelectedCellCount(const TStringGrid &Grid) {
  return static_cast<int>(Grid.selectionModel()->selectedIndexes().size());
}

TGridRect EditableArea(const TStringGrid &Grid) {
  return {Grid.FixedCols(), Grid.FixedRows(), Grid.ColCount() - 1, Grid.RowCount() - 1};
}

std::vector<std::vector<QString>> RangeTexts(const TStringGrid &Grid, const TGridRect &Range) {
  std::vector<std::vector<QString>> Block;
  for (int Row = Range.Top; Row <= Range.Bottom; ++Row) {
    std::vector<QString> Texts;
    for (int Col = Range.Left; Col <= Range.Right; ++Col)
      Texts.push_back(QString::fromStdString(Grid.GetCell(Col, Row)));
    Block.push_back(std::move(Texts));
  }
  return Block;
}

void SelectRange(TStringGrid &Grid, const TGridRect &Range, TCurrentCell Current) {
  const TGridRect Area = EditableArea(Grid);
  const TGridRect Clipped{std::max(Range.Left, Area.Left), std::max(Range.Top, Area.Top),
                          std::min(Range.Right, Area.Right), std::min(Range.Bottom, Area.Bottom)};
  if (Clipped.Count() == 0)
    return;
  if (Current == TCurrentCell::TopLeft || !Clipped.Contains(Grid.Col(), Grid.Row()))
    Grid.SetCurrent(Clipped.Left, Clipped.Top);
  const QItemSelection Selection(Grid.CellIndex(Clipped.Left, Clipped.Top),
                                 Grid.CellIndex(Clipped.Right, Clipped.Bottom));
  Grid.selectionModel()->select(Selection, QItemSelectionModel::ClearAndSelect);
}
