// The details window's "Ограничения" tab: the plan within the limits
// beside the best plan without them, what the limits cost a day, and which
// of them hold the plan at their edge.

#include "ui/details/DetailsWindow.h"

#include "core/Exceptions.h"
#include "core/Float.h"
#include "ui/details/DetailsParts.h"
#include "ui/limits/Limits.h"
#include "ui/details/ReportText.h"

#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace DetailsParts;

void DetailsWindow::buildLimitsTab() {
  QVBoxLayout *box = addPage(tr("Ограничения"), limitsNote_);
  limitsTable_ = new CopyTable(2 * TitleCount + 1, 3, this);
  limitsTable_->setObjectName(QStringLiteral("limitsTable"));
  box->addWidget(limitsTable_, 1);
  limitsTable_->setAccessibleName(tr("Ограничения"));
  tabs_->setTabVisible(tabs_->indexOf(limitsTable_->parentWidget()), false);
}

void DetailsWindow::fillLimits() {
  const char sep = shown_ ? shown_->Separator : '.';
  // The tab is there while the calculation shown has limits.
  tabs_->setTabVisible(tabs_->indexOf(limitsTable_->parentWidget()), shown_ && HasLimits(shown_->Limits));
  labelComparison(limitsTable_, tr("В пределах\nограничений"), tr("Без\nограничений"));

  if (!shown_) {
    setNote(limitsNote_, tr("Нет расчёта."));
    limitsTable_->setRowCount(0);
    return;
  }
  if (!HasLimits(shown_->Limits)) {
    setNote(limitsNote_, tr("Ограничения не заданы: план искался среди всех планов («Расчёт» → «Ограничения…»)."));
    limitsTable_->setRowCount(0);
    return;
  }
  const QStringList lines = LimitLines(shown_->Limits, titleNames(), sep);
  QString note = tr("Ограничения: %1.").arg(lines.join(QStringLiteral("; ")));
  if (!analysisReady_ || !analysis_.UnlimitedDone) {
    setNote(limitsNote_, note + QLatin1Char(' ') +
                             (analysisReady_ ? tr("Сравнение не получено: поиск остановлен ошибкой.")
                                             : tr("Идёт поиск лучшего плана без ограничений…")));
    limitsTable_->setRowCount(0);
    return;
  }

  const std::optional<TRankedPlan> &without = analysis_.Unlimited;
  // What the limits cost: the plan without them less the plan within them.
  const double cost = fillComparison(limitsTable_, without, TDifference::OtherLessShown);
  note += QLatin1Char(' ') + tr("Ограничения стоят %1 в день: на столько итог лучшего плана без них больше.")
                                 .arg(ReportText::kopecks(cost, sep));
  if (shown_->Plan) {
    QStringList tight;
    try {
      for (const TLimitRef &limit : TightLimits(shown_->Problem, shown_->Limits, *shown_->Plan))
        tight << LimitName(limit, titleNames());
    } catch (const Exception &) {
    }
    note += QLatin1Char(' ') + (tight.isEmpty()
                                    ? tr("Ни одно ограничение не держит план на своей границе.")
                                    : tr("План упирается в ограничения: %1.").arg(tight.join(QStringLiteral("; "))));
  } else {
    note += QLatin1Char(' ') + tr("Ни один план в пределах ограничений не приносит прибыли.");
  }
  if (shown_->Cancelled || analysis_.UnlimitedStopped)
    note += QLatin1Char(' ') + tr("Расчёт был прерван, поэтому планы — лучшие из проверенных.");
  setNote(limitsNote_, note);
}
