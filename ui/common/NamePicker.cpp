#include "ui/common/NamePicker.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

void showNamesWhole(QComboBox *box, int beside) {
  box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  for (int i = 0; i < box->count(); ++i)
    box->setItemData(i, box->itemText(i), Qt::ToolTipRole);
  // The window's frame and margins besides the line's label.
  const QScreen *screen = box->screen() ? box->screen() : QGuiApplication::primaryScreen();
  const int margins = 8 * box->fontMetrics().averageCharWidth();
  const int room = screen ? std::max(120, screen->availableGeometry().width() - beside - margins) : QWIDGETSIZE_MAX;
  box->setMaximumWidth(room);
  // It may be narrower than its names, to a few letters, only when its
  // window is.
  box->setMinimumWidth(std::min(room, 12 * box->fontMetrics().averageCharWidth()));
  box->updateGeometry();
}
