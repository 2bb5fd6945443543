// The details window's "Без переключения" tab: the best plan when nobody
// switches, beside the plan shown, and what switching customers are worth.

#include "ui/details/DetailsWindow.h"

#include "core/Exceptions.h"
#include "core/Float.h"
#include "ui/details/DetailsParts.h"
#include "ui/details/ReportText.h"

#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace DetailsParts;

void DetailsWindow::buildNoSwitchTab() {
  QVBoxLayout *noSwitchBox = addPage(QString(), noSwitchNote_);
  noSwitchTable_ = new CopyTable(2 * TitleCount + 1, 3, this);
  noSwitchTable_->setObjectName(QStringLiteral("noSwitchTable"));
  noSwitchBox->addWidget(noSwitchTable_, 1);
}

void DetailsWindow::fillNoSwitch() {
  const char sep = shown_ ? shown_->Separator : '.';
  labelComparison(noSwitchTable_, tr("С\nпереключением"), tr("Без\nпереключения"));

  if (!shown_) {
    setNote(noSwitchNote_, tr("Нет расчёта."));
    noSwitchTable_->setRowCount(0);
    return;
  }
  if (!analysisReady_ || !analysis_.NoSwitchDone) {
    setNote(noSwitchNote_, analysisReady_ ? tr("Сравнение не получено: поиск остановлен ошибкой.")
                                          : tr("Идёт поиск лучшего плана без переключения…"));
    noSwitchTable_->setRowCount(0);
    return;
  }

  const std::optional<TRankedPlan> &without = analysis_.NoSwitch;
  const double worth = fillComparison(noSwitchTable_, without, TDifference::ShownLessOther);

  QString note = tr("Лучший план, если бы никто из не получивших газету не брал другую (все доли "
                    "переключения 0), и его итог. ");
  if (analysis_.NoSwitchKind == TAnswerKind::NoPlan)
    note += tr("Без переключения ни один план не укладывается в ограничения; его итог считается равным 0. ");
  else if (analysis_.NoSwitchKind == TAnswerKind::AtALoss)
    note += tr("Без переключения ни один план в пределах ограничений не приносит прибыли; показан лучший из них. ");
  else if (!without)
    note += tr("Без переключения ни один план не приносит прибыли; его итог считается равным 0. ");
  note += tr("Переключение покупателей стоит при этих таблицах %1 в день: на столько итог с ним больше.")
              .arg(ReportText::kopecks(worth, sep));
  if (shown_->Cancelled || analysis_.NoSwitchStopped)
    note += tr(" Расчёт был прерван, поэтому планы — лучшие из проверенных.");
  setNote(noSwitchNote_, note);
}

void DetailsWindow::labelComparison(QTableWidget *table, const QString &shown, const QString &other) {
  table->clearContents();
  table->setHorizontalHeaderLabels({shown, other, tr("Разница")});
  QStringList rows;
  for (int t = 0; t < TitleCount; ++t)
    rows << tr("Запас: %1").arg(titleName(t));
  for (int t = 0; t < TitleCount; ++t)
    rows << tr("Прибыль: %1").arg(titleName(t));
  rows << tr("Итого");
  table->setRowCount(static_cast<int>(rows.size()));
  table->setVerticalHeaderLabels(rows);
}

double DetailsWindow::fillComparison(QTableWidget *table, const std::optional<TRankedPlan> &other,
                                     TDifference difference) {
  const char sep = shown_ ? shown_->Separator : '.';
  std::optional<TPlanOutcome> with;
  if (shown_->Plan) {
    try {
      with = EvaluatePlan(shown_->Problem, *shown_->Plan);
    } catch (const Exception &) {
    }
  }
  const QString none = QStringLiteral("—");
  for (int t = 0; t < TitleCount; ++t) {
    table->setItem(t, 0, item(with ? ReportText::number(shown_->Plan->Stock[t], sep) : none));
    table->setItem(t, 1, item(other ? ReportText::number(other->Plan.Stock[t], sep) : none));
  }
  auto money = [&](int row, double a, double b, bool haveA, bool haveB) {
    table->setItem(row, 0, haveA ? moneyItem(a, sep) : item(none));
    table->setItem(row, 1, haveB ? moneyItem(b, sep) : item(none));
    const long double shownMoney = haveA ? a : 0.0, otherMoney = haveB ? b : 0.0;
    const double d =
        StoreDouble(difference == TDifference::ShownLessOther ? shownMoney - otherMoney : otherMoney - shownMoney);
    table->setItem(row, 2, moneyItem(d, sep));
    return d;
  };
  for (int t = 0; t < TitleCount; ++t)
    money(TitleCount + t, with ? with->Profit[t] : 0, other ? other->Outcome.Profit[t] : 0, with.has_value(),
          other.has_value());
  return money(2 * TitleCount, with ? with->Total : 0, other ? other->Outcome.Total : 0, with.has_value(),
               other.has_value());
}

QString DetailsWindow::noSwitchNote() const { return noSwitchNote_->text(); }
