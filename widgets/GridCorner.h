#pragma once

// A part of the string grid (widgets/Grids.h), used by the grid alone.

#include <QString>
#include <QWidget>

// The corner cell, fixed both ways: a header section of its own, laid over
// the view's corner where the two headers meet. It takes no part in
// selecting or editing; clicks on it do nothing.
class TGridCorner : public QWidget {
public:
  explicit TGridCorner(QWidget *parent) : QWidget(parent) {}

  void setText(const QString &text);

protected:
  void paintEvent(QPaintEvent *) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;
  void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
  QString text_;
};
