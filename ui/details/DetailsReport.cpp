// The details window's report, a PDF of all it shows with the main window's
// tables, and the file dialogs that save it and the charts.

#include "ui/details/DetailsWindow.h"
#include "ui/settings/Language.h"

#include <QCoreApplication>

#include "ui/details/DetailsParts.h"
#include "ui/details/ReportText.h"
#include "ui/settings/UserSettings.h"

#include <QDateTime>
#include <QFile>
#include <QFileDialog>
#include <QKeySequence>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

using namespace DetailsParts;

namespace {

// The report's charts are as wide as the page and this much as high.
constexpr double ChartAspect = 0.62;

QString fileError(const QFile &file) {
  return QCoreApplication::translate("DetailsReport", "Не удалось записать файл «%1»: %2")
      .arg(file.fileName(), file.errorString());
}

// What a chart writes but its figures: its title, the axes' titles and the
// legend.
QStringList chartWords(DetailsWindow::ChartKind kind, const TTitleNames &names) {
  QStringList words;
  if (kind == DetailsWindow::ChartKind::Profit)
    words << QCoreApplication::translate("DetailsReport", "Итог, если менять запас одной газеты (другие — как в плане)")
          << QCoreApplication::translate("DetailsReport", "Запас газеты, экз.")
          << QCoreApplication::translate("DetailsReport", "Итого, прибыль за день");
  else
    words << QCoreApplication::translate("DetailsReport", "Распределение спроса")
          << QCoreApplication::translate("DetailsReport", "Спрос, экз. в день")
          << QCoreApplication::translate("DetailsReport", "Доля дней, %");
  for (const QString &name : names)
    words << name;
  return words;
}

// Asks for the name of a file to save, in the folder last used, with the
// dialog where it was last; remembers both.
QString askFileName(QWidget *parent, const QString &caption, const QString &name, const QStringList &filters,
                    const QString &suffix, const QString &placeKey) {
  QFileDialog dialog(parent, caption);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setNameFilters(filters);
  dialog.setDefaultSuffix(suffix);
  dialog.setDirectory(LastFolder());
  dialog.selectFile(name);
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString &filter) {
    dialog.setDefaultSuffix(filter.contains(QStringLiteral("*.svg")) ? QStringLiteral("svg") : QStringLiteral("png"));
  });
  RestoreWindowPlace(&dialog, placeKey);
  const bool accepted = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
  KeepWindowPlace(&dialog, placeKey);
  if (!accepted)
    return QString();
  const QString path = dialog.selectedFiles().first();
  RememberFolder(path);
  return path;
}

} // namespace

QKeySequence DetailsWindow::saveReportKey() { return QKeySequence(Qt::CTRL | Qt::Key_P); }

Report::TDocument DetailsWindow::report() const {
  Report::TDocument document;
  document.Title = tr("Проблема запасов: подробности расчёта");
  document.paragraph(
      tr("Отчёт составлен %1.")
          .arg(LanguageLocale().toString(QDateTime::currentDateTime(), QStringLiteral("d MMMM yyyy, HH:mm"))));
  document.paragraph(stateText());

  auto table = [&document](std::vector<std::vector<QString>> rows, bool headerRow, bool headerCol) {
    Report::TTable grid;
    grid.Rows = std::move(rows);
    grid.HeaderRow = headerRow;
    grid.HeaderCol = headerCol;
    document.table(std::move(grid));
  };
  auto note = [&document](const QLabel *label) {
    const QString text = noteText(label);
    if (!text.isEmpty())
      document.paragraph(text);
  };

  if (prices_) {
    document.heading(TableLayout::TableCaption(TTable::Prices));
    table(gridRows(prices_), true, true);
  }
  if (demand_) {
    document.heading(TableLayout::TableCaption(TTable::Demand));
    table(gridRows(demand_), false, true);
  }
  if (results_) {
    document.heading(TableLayout::TableCaption(TTable::Results));
    table(gridRows(results_), true, true);
  }
  document.heading(tr("Разбор плана"));
  note(planNote_);
  if (planTable_->rowCount())
    table(widgetRows(planTable_), true, true);

  document.heading(tr("Лучшие планы"), true);
  note(topNote_);
  if (topTable_->rowCount())
    table(widgetRows(topTable_), true, true);
  if (topDaysTable_->rowCount())
    table(widgetRows(topDaysTable_), true, true);
  document.heading(tr("Без переключения"));
  note(noSwitchNote_);
  if (noSwitchTable_->rowCount())
    table(widgetRows(noSwitchTable_), true, true);

  if (shown_ && HasLimits(shown_->Limits)) {
    document.heading(tr("Ограничения"));
    note(limitsNote_);
    if (limitsTable_->rowCount())
      table(widgetRows(limitsTable_), true, true);
  }

  QString recordKind;
  if (const auto summary = recordSummary(&recordKind); !summary.empty()) {
    document.heading(tr("Спрос по записи продаж"));
    document.paragraph(
        recordKind.isEmpty()
            ? tr("Таблица спроса расчёта заполнена по записи продаж, по всем её дням.")
            : tr("Таблица спроса расчёта заполнена по записи продаж, по дням вида «%1».").arg(recordKind));
    table(summary, true, true);
  }

  if (weekTable_->rowCount()) {
    document.heading(tr("План на неделю"));
    note(weekNote_);
    table(widgetRows(weekTable_), true, true);
    note(weekProfit_);
  }

  document.heading(tr("Проверка данных"));
  note(warningNote_);
  if (warningTable_->rowCount()) {
    std::vector<std::vector<QString>> warnings{{tr("Что замечено"), tr("Ячейка")}};
    for (int r = 0; r < warningTable_->rowCount(); ++r)
      warnings.push_back({flat(cellText(warningTable_, r, 0)), flat(cellText(warningTable_, r, 1))});
    table(std::move(warnings), true, false);
  }

  document.heading(tr("Устойчивость плана"), true);
  note(rangesNote_);
  if (!analysis_.Ranges.empty()) {
    table(widgetRows(rangesTable_), true, true);
    Report::TDrawing chart;
    chart.Aspect = ChartAspect;
    chart.Paint = [this](QPainter &painter, const QRectF &target) { paintChart(ChartKind::Ranges, painter, target); };
    chart.Texts = rangesChartWords();
    document.drawing(std::move(chart));
  }

  document.heading(tr("День за днём"), true);
  note(daysNote_);
  if (analysis_.Days) {
    table(widgetRows(daysTable_), true, true);
    Report::TDrawing chart;
    chart.Aspect = ChartAspect;
    chart.Paint = [this](QPainter &painter, const QRectF &target) { paintChart(ChartKind::Days, painter, target); };
    chart.Texts = daysChartWords();
    document.drawing(std::move(chart));
  }

  document.heading(tr("Графики"), true);
  note(chartNote_);
  for (ChartKind kind : {ChartKind::Profit, ChartKind::Demand}) {
    Report::TDrawing chart;
    chart.Aspect = ChartAspect;
    chart.Paint = [this, kind](QPainter &painter, const QRectF &target) { paintChart(kind, painter, target); };
    chart.Texts = chartWords(kind, titleNames());
    document.drawing(std::move(chart));
  }
  return document;
}

bool DetailsWindow::saveReport(const QString &path, QString *error) {
  const Report::TDocument document = report();
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    if (error)
      *error = fileError(file);
    return false;
  }
  {
    QPdfWriter writer(&file);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15),
                                     QPageLayout::Millimeter));
    writer.setResolution(600);
    writer.setTitle(tr("Подробности расчёта"));
    writer.setCreator(QStringLiteral("zapas"));
    Report::Print(document, writer);
  }
  file.close();
  if (file.error() != QFileDevice::NoError) {
    if (error)
      *error = fileError(file);
    return false;
  }
  return true;
}

void DetailsWindow::askSaveReport() {
  if (!shown_)
    return;
  const QString date = QDate::currentDate().toString(Qt::ISODate);
  const QString path =
      askFileName(this, tr("Сохранить отчёт"), tr("Отчёт %1.pdf").arg(date), {tr("Документ PDF (*.pdf)")},
                  QStringLiteral("pdf"), QStringLiteral("saveReportDialog"));
  if (path.isEmpty())
    return;
  QString error;
  if (!saveReport(path, &error))
    QMessageBox::warning(this, windowTitle(), error);
}

void DetailsWindow::askSaveChart(ChartKind kind) {
  QString name = kind == ChartKind::Profit ? tr("Прибыль.png") : tr("Спрос.png");
  if (kind == ChartKind::Ranges)
    name = tr("Устойчивость.png");
  if (kind == ChartKind::Days)
    name = tr("По дням.png");
  const QString path =
      askFileName(this, tr("Сохранить график"), name, {tr("Рисунок PNG (*.png)"), tr("Рисунок SVG (*.svg)")},
                  QStringLiteral("png"), QStringLiteral("saveChartDialog"));
  if (path.isEmpty())
    return;
  QString error;
  if (!saveChart(kind, path, &error))
    QMessageBox::warning(this, windowTitle(), error);
}
