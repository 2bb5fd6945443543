#include "ui/details/DetailsParts.h"

#include "ui/details/ReportText.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QEvent>
#include <QHeaderView>
#include <QKeySequence>
#include <QTableWidget>

#include <algorithm>

using namespace DetailsParts;

DetailsParts::CopyTable::CopyTable(int rows, int cols, QWidget *parent) : QTableWidget(rows, cols, parent) {
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::ContiguousSelection);
  setAlternatingRowColors(true);
  horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  setContextMenuPolicy(Qt::ActionsContextMenu);
  auto *copy = new QAction(this);
  copy_ = copy;
  retranslate();
  copy->setShortcut(QKeySequence::Copy);
  copy->setShortcutContext(Qt::WidgetShortcut);
  connect(copy, &QAction::triggered, this, [this] { QApplication::clipboard()->setText(tableText(this)); });
  addAction(copy);
}

void DetailsParts::CopyTable::retranslate() {
  copy_->setText(QCoreApplication::translate("DetailsParts", "Копировать"));
}

void DetailsParts::CopyTable::changeEvent(QEvent *event) {
  QTableWidget::changeEvent(event);
  if (event->type() == QEvent::LanguageChange)
    retranslate();
}

QTableWidgetItem *DetailsParts::item(const QString &text, const QString &tip, bool number) {
  auto *cell = new QTableWidgetItem(text);
  if (number)
    cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  if (!tip.isEmpty())
    cell->setToolTip(tip);
  return cell;
}

QTableWidgetItem *DetailsParts::moneyItem(double value, char separator, const QString &tip) {
  const QString exact = ReportText::number(value, separator);
  const QString exactTip = QCoreApplication::translate("DetailsParts", "Точно: %1").arg(exact);
  QTableWidgetItem *cell =
      item(ReportText::kopecks(value, separator), tip.isEmpty() ? exactTip : tip + QLatin1Char('\n') + exactTip);
  cell->setData(ExactRole, exact);
  return cell;
}

QString tableText(const QTableWidget *table) {
  // The selected rectangle, or the whole table when nothing is selected. A
  // single cell copies as its text; more cells come with their captions.
  int top = 0, left = 0, bottom = table->rowCount() - 1, right = table->columnCount() - 1;
  const QList<QTableWidgetSelectionRange> ranges = table->selectedRanges();
  if (!ranges.isEmpty()) {
    top = bottom = ranges.first().topRow();
    left = right = ranges.first().leftColumn();
    for (const QTableWidgetSelectionRange &range : ranges) {
      top = std::min(top, range.topRow());
      left = std::min(left, range.leftColumn());
      bottom = std::max(bottom, range.bottomRow());
      right = std::max(right, range.rightColumn());
    }
  }
  if (top == bottom && left == right && !ranges.isEmpty())
    return flat(copiedText(table, top, left));

  QStringList lines;
  QStringList head{QString()};
  for (int c = left; c <= right; ++c)
    head << flat(headerText(table, Qt::Horizontal, c));
  lines << head.join(QLatin1Char('\t'));
  for (int r = top; r <= bottom; ++r) {
    QStringList line{flat(headerText(table, Qt::Vertical, r))};
    for (int c = left; c <= right; ++c)
      line << flat(copiedText(table, r, c));
    lines << line.join(QLatin1Char('\t'));
  }
  return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}
