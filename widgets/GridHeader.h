#pragma once

// A part of the string grid (widgets/Grids.h), used by the grid alone.

#include <QHeaderView>

// A header whose thickness is set, not measured from its texts: the fixed
// column's width, or the fixed row's height.
class TGridHeader : public QHeaderView {
public:
  TGridHeader(Qt::Orientation orientation, QWidget *parent);

  void setThickness(int thickness);
  int thickness() const { return thickness_; }

  QSize sizeHint() const override;

protected:
  void paintEvent(QPaintEvent *event) override;

  bool viewportEvent(QEvent *event) override;

private:
  // The captions end with the last row or column: beyond it the header
  // shows the grid's empty area, not an empty caption running on.
  void paintPastTheLastSection();

  // A caption cut by its section shows whole as a tooltip, as a cell does.
  void showCaptionToolTip(QHelpEvent *event);

  int thickness_ = 0;
};
