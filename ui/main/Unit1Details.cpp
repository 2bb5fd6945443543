// The main window's commands that explain its answer: the details window,
// the report, the help page on how the answer is computed, and the count of
// the data's warnings in the status bar.

#include "ui/main/Unit1.h"

#include "model/PlanReport.h"
#include "widgets/Grids.h"
#include "ui/help/CalculationHelp.h"
#include "ui/details/DetailsWindow.h"
#include "ui/details/ReportText.h"
#include "ui/main/Titles.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>

void TForm1::buildDetails() {
  detailsAction = new QAction(this);
  detailsAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
  connect(detailsAction, &QAction::triggered, this, [this] { showDetails(); });
  calcMenu->addSeparator();
  calcMenu->addAction(detailsAction);

  saveReportAction = new QAction(this);
  saveReportAction->setShortcut(DetailsWindow::saveReportKey());
  saveReportAction->setEnabled(false);
  connect(saveReportAction, &QAction::triggered, this, [this] { showDetails()->askSaveReport(); });
  fileMenu->insertAction(exitAction, saveReportAction);
  fileMenu->insertSeparator(exitAction);

  calculationHelpAction = new QAction(this);
  calculationHelpAction->setShortcuts(QKeySequence::keyBindings(QKeySequence::HelpContents));
  connect(calculationHelpAction, &QAction::triggered, this, [this] { showCalculationHelp(); });
  helpMenu->insertAction(languageMenu->menuAction(), calculationHelpAction);
  helpMenu->insertSeparator(languageMenu->menuAction());

  // A fault of the data is not to be missed: the standard warning icon
  // before the count.
  warningIcon = new QLabel(statusBar());
  const int iconSize = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
  warningIcon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning, nullptr, this).pixmap(iconSize, iconSize));
  statusBar()->addPermanentWidget(warningIcon);
  warningIcon->hide();
  warningCount = new QLabel(statusBar());
  warningCount->setTextFormat(Qt::RichText);
  warningCount->setFocusPolicy(Qt::NoFocus);
  connect(warningCount, &QLabel::linkActivated, this, [this] { showDetails(4); });
  statusBar()->addPermanentWidget(warningCount);
  warningCount->hide();

  connect(this, &TForm1::calculationFinished, this, &TForm1::updateDetails);
  connect(this, &TForm1::tablesChanged, this, [this] {
    if (details_)
      details_->setTablesChanged(tablesChangedSinceCalculation());
  });
}

void TForm1::retranslateDetails() {
  detailsAction->setText(tr("Подро&бности…"));
  detailsAction->setToolTip(tr("Разбор плана, лучшие планы, графики и проверка данных"));
  saveReportAction->setText(tr("Сохранить &отчёт…"));
  calculationHelpAction->setText(tr("&Как считается"));
  warningIcon->setAccessibleName(tr("Ошибка в данных"));
  if (warningCount->isHidden())
    warningCount->setToolTip(tr("Замечания к данным последнего расчёта: %1").arg(tr("«Расчёт» → «Подробности…»")));
  else
    updateWarnings(true);
}

void TForm1::updateWarnings(bool Shown) {
  const std::optional<TCalculation> &calculation = lastCalculation();
  faultCount_ = 0;
  if (!Shown || !calculation) {
    warningCount->hide();
    warningIcon->hide();
    fitResultsCaption();
    return;
  }
  const std::vector<TInputWarning> warnings = CheckProblem(calculation->Problem);
  QStringList faults;
  for (const TInputWarning &warning : warnings)
    if (IsSeriousWarning(calculation->Problem, warning))
      faults << ReportText::warningText(warning, Titles->Names());
  const QString where = tr("«Расчёт» → «Подробности…»");
  if (faults.isEmpty()) {
    warningCount->setText(warnings.empty()
                              ? tr("Замечаний к данным нет")
                              : tr("<a href=\"#warnings\">Замечаний к данным: %1</a>").arg(warnings.size()));
    warningCount->setToolTip(tr("Замечания к данным последнего расчёта: %1").arg(where));
  } else {
    warningCount->setText(tr("<a href=\"#warnings\"><b>Ошибок в данных: %1</b></a>").arg(faults.size()));
    warningCount->setToolTip(tr("Похоже на ошибку в данных:\n%1\nВсе замечания (%2): %3")
                                 .arg(faults.join(QLatin1Char('\n')), QString::number(warnings.size()), where));
  }
  warningIcon->setToolTip(warningCount->toolTip());
  warningIcon->setVisible(!faults.isEmpty());
  warningCount->show();
  // The caption names the faults while the tables are those of the results.
  faultCount_ = tablesChanged_ ? 0 : static_cast<int>(faults.size());
  fitResultsCaption();
}

void TForm1::updateDetails() {
  const std::optional<TCalculation> &calculation = lastCalculation();
  saveReportAction->setEnabled(calculation.has_value());
  updateWarnings(calculation.has_value());
  // A closed details window catches up when it is opened again, so that no
  // search runs for a window nobody sees.
  if (!details_ || !details_->isVisible())
    return;
  if (calculation)
    details_->showCalculation(
        calculation->Problem,
        calculation->HasPlan || calculation->AtALoss ? std::optional<TOrderPlan>(calculation->Plan) : std::nullopt,
        calculation->Cancelled, calculation->Limits);
  else
    details_->clearCalculation();
  details_->setResultsFromFile(calculation && calculation->FromFile);
  details_->setTablesChanged(tablesChangedSinceCalculation());
}

DetailsWindow *TForm1::showDetails(int tab) {
  if (!details_) {
    details_ = new DetailsWindow(this);
    details_->setTables(pricelist, demandlist, resultlist);
    details_->setTitles(Titles);
    details_->setRecord(SalesRecord);
    connect(details_, &DetailsWindow::helpRequested, this, [this] { showCalculationHelp(); });
    connect(details_, &DetailsWindow::cellActivated, this, [this](TStringGrid *grid, int col, int row) {
      if (!grid)
        return;
      raise();
      activateWindow();
      goToCell(grid, col, row);
    });
  }
  if (tab >= 0)
    details_->tabs()->setCurrentIndex(tab);
  const bool opening = !details_->isVisible();
  details_->show();
  if (opening)
    updateDetails();
  details_->raise();
  details_->activateWindow();
  return details_;
}

CalculationHelpWindow *TForm1::showCalculationHelp() {
  if (!help_)
    help_ = new CalculationHelpWindow(this);
  help_->showPage();
  help_->show();
  help_->raise();
  help_->activateWindow();
  return help_;
}
