// The details window's "Проверка данных" tab: the checks of the data, each
// naming its cell, which a double click makes current in the main window.

#include "ui/details/DetailsWindow.h"

#include "document/TableLayout.h"
#include "model/PlanReport.h"
#include "ui/details/DetailsParts.h"
#include "ui/details/ReportText.h"

#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace DetailsParts;

void DetailsWindow::buildWarningsTab() {
  QVBoxLayout *warningBox = addPage(QString(), warningNote_);
  warningTable_ = new CopyTable(0, 2, this);
  warningTable_->setObjectName(QStringLiteral("warningTable"));
  warningTable_->setSelectionBehavior(QAbstractItemView::SelectRows);
  warningTable_->setHorizontalHeaderLabels({QString(), QString()});
  // The cell column as wide as its texts, the warnings in the rest of the
  // width, wrapped at their words where they are longer.
  warningTable_->setWordWrap(true);
  warningTable_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
  connect(warningTable_, &QTableWidget::itemActivated, this,
          [this](QTableWidgetItem *cell) { activateWarning(cell->row()); });
  warningBox->addWidget(warningTable_, 1);
}

void DetailsWindow::fillWarnings() {
  warningTable_->clearContents();
  if (!shown_) {
    warningTable_->setRowCount(0);
    setNote(warningNote_, tr("Нет расчёта."));
    return;
  }
  const std::vector<TInputWarning> &warnings = shown_->Warnings;
  // The same words as the main window's: a remark is any finding; a
  // serious one (IsSeriousWarning) is a fault in the data, shown with the
  // warning icon there and here.
  warningTable_->setRowCount(static_cast<int>(warnings.size()));
  int faults = 0;
  const QIcon faultIcon = style()->standardIcon(QStyle::SP_MessageBoxWarning);
  for (int r = 0; r < static_cast<int>(warnings.size()); ++r) {
    const TInputWarning &warning = warnings[size_t(r)];
    const std::optional<TTableCell> cell = ReportText::warningCell(shown_->Problem, warning);
    const QString where = cell ? TableLayout::CellDescription(*cell, titleNames()) : QString();
    const QString tip = tr("Двойной щелчок или Enter — перейти к этой ячейке в главном окне");
    QTableWidgetItem *text = item(ReportText::warningText(warning, titleNames()), tip, false);
    if (IsSeriousWarning(shown_->Problem, warning)) {
      ++faults;
      text->setIcon(faultIcon);
      text->setToolTip(tr("Ошибка в данных: так, скорее всего, не задумано") + QLatin1Char('\n') + tip);
    }
    warningTable_->setItem(r, 0, text);
    warningTable_->setItem(r, 1, item(where, tip, false));
  }
  if (warnings.empty())
    setNote(warningNote_, tr("В данных не замечено ничего необычного."));
  else if (faults == 0)
    setNote(warningNote_,
            tr("Замечаний: %1. Это допустимые данные, которые, возможно, введены не так, как задумано; "
               "расчёт берёт их как есть.")
                .arg(warnings.size()),
            tr("Двойной щелчок по замечанию переходит к его ячейке."));
  else
    setNote(warningNote_,
            tr("Замечаний: %1, из них ошибок в данных: %2 (со значком): такие данные, скорее всего, введены не так, "
               "как задумано. Остальные — допустимые данные. Расчёт берёт все данные как есть.")
                .arg(warnings.size())
                .arg(faults),
            tr("Двойной щелчок по замечанию переходит к его ячейке."));
}

TStringGrid *DetailsWindow::gridOf(TTable table) const {
  switch (table) {
  case TTable::Prices: return prices_;
  case TTable::Demand: return demand_;
  case TTable::Results: break;
  }
  return results_;
}

void DetailsWindow::activateWarning(int row) {
  if (!shown_ || row < 0 || row >= static_cast<int>(shown_->Warnings.size()))
    return;
  if (const std::optional<TTableCell> cell = ReportText::warningCell(shown_->Problem, shown_->Warnings[size_t(row)]))
    emit cellActivated(gridOf(cell->Table), cell->Col, cell->Row);
}
