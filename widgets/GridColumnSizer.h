#pragma once

// A part of the string grid (widgets/Grids.h), used by the grid alone.

#include <QObject>

class QPoint;
class QTableView;
class QWidget;

// What the sizer asks of the grid whose columns it widens. The grid
// implements it, so that the sizer does not depend on the grid's whole
// interface.
class TSizedColumns {
public:
  virtual int FixedCols() const = 0;
  virtual int FixedRows() const = 0;
  virtual int GetColWidth(int ACol) const = 0;
  virtual void SetColWidth(int ACol, int Width) = 0;
  // The width a column needs for its longest text.
  virtual int FitColWidth(int ACol) const = 0;

protected:
  ~TSizedColumns() = default;
};

// Widening a column with the mouse: dragging the border at a column's right
// edge, in the caption column's header and, for a grid with no caption row,
// among the cells; a double click there fits the column to its texts. The
// caption row's own header does the same for its columns.
class TGridColumnSizer : public QObject {
public:
  TGridColumnSizer(QTableView *view, TSizedColumns *columns);

  static constexpr int Reach = 3; // pixels either side of a border

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  // The split cursor over a border; elsewhere each widget's own (the
  // editor's is the text cursor).
  void showSizing(QWidget *w, bool sizing);

  // The column whose right border is within reach of p, in the grid's
  // coordinates; -1 for none.
  int borderAt(const QPoint &p) const;

  QTableView *grid_;
  TSizedColumns *columns_;
  QWidget *sizingOver_ = nullptr; // shows the split cursor
  int dragging_ = -1;
  int startX_ = 0;
  int startWidth_ = 0;
};
