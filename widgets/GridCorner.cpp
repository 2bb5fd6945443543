#include "widgets/GridCorner.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionHeader>

void TGridCorner::setText(const QString &text) {
  if (text == text_)
    return;
  text_ = text;
  setAccessibleName(text);
  update();
}

void TGridCorner::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  QStyleOptionHeader option;
  option.initFrom(this);
  option.rect = rect();
  option.text = text_;
  option.textAlignment = Qt::AlignLeft | Qt::AlignVCenter;
  option.position = QStyleOptionHeader::OnlyOneSection;
  option.orientation = Qt::Horizontal;
  style()->drawControl(QStyle::CE_Header, &option, &painter, this);
}

void TGridCorner::mousePressEvent(QMouseEvent *event) { event->accept(); }
void TGridCorner::mouseReleaseEvent(QMouseEvent *event) { event->accept(); }
void TGridCorner::mouseDoubleClickEvent(QMouseEvent *event) { event->accept(); }
