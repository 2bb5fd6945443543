#pragma once

// A part of the string grid (platform/Grids.h), used by the grid alone.

#include <QObject>

class TStringGrid;
class QPoint;
class QWidget;

// Widening a column with the mouse: dragging the border at a column's right
// edge, in the caption column's header and, for a grid with no caption row,
// among the cells; a double click there fits the column to its texts. The
// caption row's own header does the same for its columns.
class TGridColumnSizer : public QObject {
public:
  explicit TGridColumnSizer(TStringGrid *grid);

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

  TStringGrid *grid_;
  QWidget *sizingOver_ = nullptr; // shows the split cursor
  int dragging_ = -1;
  int startX_ = 0;
  int startWidth_ = 0;
};
