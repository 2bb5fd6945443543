#include "widgets/GridColumnSizer.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTableView>

#include <algorithm>
#include <cstdlib>

TGridColumnSizer::TGridColumnSizer(QTableView *view, TSizedColumns *columns)
    : QObject(view), grid_(view), columns_(columns) {}

bool TGridColumnSizer::eventFilter(QObject *watched, QEvent *event) {
  auto *w = qobject_cast<QWidget *>(watched);
  if (!w)
    return false;
  switch (event->type()) {
  case QEvent::MouseMove: {
    auto *e = static_cast<QMouseEvent *>(event);
    const QPoint p = w->mapTo(grid_, e->position().toPoint());
    if (dragging_ >= 0) {
      columns_->SetColWidth(dragging_, std::max(startWidth_ + p.x() - startX_, 0));
      return true;
    }
    showSizing(w, borderAt(p) >= 0);
    return false;
  }
  case QEvent::MouseButtonPress:
  case QEvent::MouseButtonDblClick: {
    auto *e = static_cast<QMouseEvent *>(event);
    if (e->button() != Qt::LeftButton)
      return false;
    const QPoint p = w->mapTo(grid_, e->position().toPoint());
    const int col = borderAt(p);
    if (col < 0)
      return false;
    if (event->type() == QEvent::MouseButtonDblClick) {
      columns_->SetColWidth(col, columns_->FitColWidth(col));
      return true;
    }
    dragging_ = col;
    startX_ = p.x();
    startWidth_ = columns_->GetColWidth(col);
    return true;
  }
  case QEvent::MouseButtonRelease:
    if (dragging_ < 0)
      return false;
    dragging_ = -1;
    return true;
  case QEvent::Leave:
    if (dragging_ < 0)
      showSizing(w, false);
    return false;
  default: return false;
  }
}

void TGridColumnSizer::showSizing(QWidget *w, bool sizing) {
  if (sizing == (w == sizingOver_))
    return;
  if (sizing) {
    if (sizingOver_)
      showSizing(sizingOver_, false);
    sizingOver_ = w;
    w->setCursor(Qt::SplitHCursor);
  } else {
    sizingOver_ = nullptr;
    if (qobject_cast<QLineEdit *>(w))
      w->setCursor(Qt::IBeamCursor);
    else
      w->unsetCursor();
  }
}

int TGridColumnSizer::borderAt(const QPoint &p) const {
  const QHeaderView *rows = grid_->verticalHeader();
  const QRect area = grid_->viewport()->geometry();
  if (columns_->FixedCols() > 0 && rows->isVisible()) {
    const int edge = rows->geometry().right() + 1;
    if (std::abs(p.x() - edge) <= Reach && p.y() >= rows->geometry().top() && p.y() <= rows->geometry().bottom())
      return 0;
  }
  if (columns_->FixedRows() > 0 || !area.contains(p))
    return -1;
  const QHeaderView *cols = grid_->horizontalHeader();
  for (int s = 0; s < cols->count(); ++s) {
    const int edge = area.left() + cols->sectionViewportPosition(s) + cols->sectionSize(s);
    if (std::abs(p.x() - edge) <= Reach)
      return s + columns_->FixedCols();
  }
  return -1;
}
