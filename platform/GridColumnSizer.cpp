#include "platform/GridColumnSizer.h"

#include "platform/Grids.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>

#include <algorithm>
#include <cstdlib>

TGridColumnSizer::TGridColumnSizer(TStringGrid *grid) : QObject(grid), grid_(grid) {}

bool TGridColumnSizer::eventFilter(QObject *watched, QEvent *event) {
  auto *w = qobject_cast<QWidget *>(watched);
  if (!w)
    return false;
  switch (event->type()) {
  case QEvent::MouseMove: {
    auto *e = static_cast<QMouseEvent *>(event);
    const QPoint p = w->mapTo(grid_, e->position().toPoint());
    if (dragging_ >= 0) {
      grid_->SetColWidth(dragging_, std::max(startWidth_ + p.x() - startX_, 0));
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
      grid_->SetColWidth(col, grid_->FitColWidth(col));
      return true;
    }
    dragging_ = col;
    startX_ = p.x();
    startWidth_ = grid_->GetColWidth(col);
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
  default:
    return false;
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
  if (grid_->FixedCols() > 0 && rows->isVisible()) {
    const int edge = rows->geometry().right() + 1;
    if (std::abs(p.x() - edge) <= Reach && p.y() >= rows->geometry().top() && p.y() <= rows->geometry().bottom())
      return 0;
  }
  if (grid_->FixedRows() > 0 || !area.contains(p))
    return -1;
  const QHeaderView *cols = grid_->horizontalHeader();
  for (int s = 0; s < cols->count(); ++s) {
    const int edge = area.left() + cols->sectionViewportPosition(s) + cols->sectionSize(s);
    if (std::abs(p.x() - edge) <= Reach)
      return s + grid_->FixedCols();
  }
  return -1;
}
