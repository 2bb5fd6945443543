#include "widgets/GridHeader.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>

TGridHeader::TGridHeader(Qt::Orientation orientation, QWidget *parent) : QHeaderView(orientation, parent) {
  setSectionsClickable(false);
  setHighlightSections(false);
  setSectionResizeMode(QHeaderView::Fixed);
  setMinimumSectionSize(0);
  setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  setTextElideMode(Qt::ElideNone);
}

void TGridHeader::setThickness(int thickness) {
  thickness_ = thickness;
  updateGeometry();
}

QSize TGridHeader::sizeHint() const {
  const QSize base = QHeaderView::sizeHint();
  return orientation() == Qt::Horizontal ? QSize(base.width(), thickness_) : QSize(thickness_, base.height());
}

void TGridHeader::paintEvent(QPaintEvent *event) {
  QHeaderView::paintEvent(event);
  paintPastTheLastSection();
}

bool TGridHeader::viewportEvent(QEvent *event) {
  if (event->type() != QEvent::ToolTip)
    return QHeaderView::viewportEvent(event);
  showCaptionToolTip(static_cast<QHelpEvent *>(event));
  return true;
}

void TGridHeader::paintPastTheLastSection() {
  const int n = count();
  const int end = n > 0 ? sectionViewportPosition(n - 1) + sectionSize(n - 1) : 0;
  QRect rest = viewport()->rect();
  if (orientation() == Qt::Horizontal)
    rest.setLeft(std::max(end, 0));
  else
    rest.setTop(std::max(end, 0));
  if (rest.isEmpty())
    return;
  QPainter painter(viewport());
  painter.fillRect(rest, palette().color(QPalette::Base));
}

void TGridHeader::showCaptionToolTip(QHelpEvent *event) {
  const int section = logicalIndexAt(event->pos());
  const QString text =
      section < 0 || !model() ? QString() : model()->headerData(section, orientation(), Qt::DisplayRole).toString();
  const int room = orientation() == Qt::Horizontal ? sectionSize(section) : width();
  const int margin = style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, this);
  if (text.isEmpty() || fontMetrics().horizontalAdvance(text) + 2 * margin <= room) {
    QToolTip::hideText();
    return;
  }
  QToolTip::showText(event->globalPos(), text, viewport());
}
