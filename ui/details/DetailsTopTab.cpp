// The details window's "Лучшие планы" tab: the ten best plans, found on
// the analysis's worker thread, and its progress meanwhile.

#include "ui/details/DetailsWindow.h"

#include "core/Float.h"
#include "ui/details/DetailsAnalysis.h"
#include "ui/details/DetailsParts.h"
#include "ui/details/ReportText.h"

#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace DetailsParts;

void DetailsWindow::buildTopTab() {
  QVBoxLayout *topBox = addPage(QString(), topNote_);
  topTable_ = new CopyTable(0, 2 * TitleCount + 2, this);
  topTable_->setObjectName(QStringLiteral("topTable"));
  topBox->addWidget(topTable_, 2);
  // The same plans day by day (the tab "День за днём"), row for row.
  topDaysTable_ = new CopyTable(0, 3, this);
  topDaysTable_->setObjectName(QStringLiteral("topDaysTable"));
  topBox->addWidget(topDaysTable_, 1);
  stopButton_ = new QPushButton(this);
  stopButton_->hide();
  connect(stopButton_, &QPushButton::clicked, this, &DetailsWindow::stopAnalysis);
  topBox->addWidget(stopButton_, 0, Qt::AlignLeft);
}

void DetailsWindow::fillTop() {
  const char sep = shown_ ? shown_->Separator : '.';
  QStringList columns;
  for (int t = 0; t < TitleCount; ++t)
    columns << tr("Запас:\n%1").arg(titleName(t));
  for (int t = 0; t < TitleCount; ++t)
    columns << tr("Прибыль:\n%1").arg(titleName(t));
  // Captions over two lines, so that the columns are as narrow as their
  // figures and the table fits the window.
  columns << tr("Итого") << tr("Меньше\nлучшего на");
  topTable_->clearContents();
  topTable_->setColumnCount(static_cast<int>(columns.size()));
  topTable_->setHorizontalHeaderLabels(columns);
  topTable_->setRowCount(0);
  topDaysTable_->clearContents();
  topDaysTable_->setRowCount(0);
  topDaysTable_->setHorizontalHeaderLabels({tr("Итого"), tr("Убыточных\nдней"), tr("5 % дней\nне больше")});

  if (!shown_) {
    setNote(topNote_, tr("Нет расчёта."));
  } else if (!analysisReady_) {
    setNote(topNote_, tr("Идёт поиск лучших планов…"));
  } else if (analysis_.Error && analysis_.Top.empty()) {
    QString message = tr("ошибка");
    try {
      std::rethrow_exception(analysis_.Error);
    } catch (const std::exception &e) {
      message = QString::fromUtf8(e.what());
    } catch (...) {
    }
    setNote(topNote_, tr("Поиск остановлен ошибкой: %1.").arg(message));
  } else {
    const std::vector<TRankedPlan> &top = analysis_.Top;
    topTable_->setRowCount(static_cast<int>(top.size()));
    for (int r = 0; r < static_cast<int>(top.size()); ++r) {
      const TRankedPlan &ranked = top[size_t(r)];
      for (int t = 0; t < TitleCount; ++t) {
        topTable_->setItem(r, t, item(ReportText::number(ranked.Plan.Stock[t], sep)));
        topTable_->setItem(r, TitleCount + t, moneyItem(ranked.Outcome.Profit[t], sep));
      }
      topTable_->setItem(r, 2 * TitleCount, moneyItem(ranked.Outcome.Total, sep));
      const double behind = StoreDouble(static_cast<long double>(top.front().Outcome.Total) -
                                        static_cast<long double>(ranked.Outcome.Total));
      topTable_->setItem(r, 2 * TitleCount + 1, moneyItem(behind, sep));
      // Day by day: how often the plan loses money, and how bad one day in 20 is.
      if (size_t(r) < analysis_.TopRisk.size()) {
        const TAnalysis::TDayRisk &risk = analysis_.TopRisk[size_t(r)];
        topDaysTable_->setRowCount(r + 1);
        topDaysTable_->setItem(r, 0, moneyItem(ranked.Outcome.Total, sep));
        topDaysTable_->setItem(r, 1, item(ReportText::percent(risk.LossChance, sep)));
        topDaysTable_->setItem(r, 2, moneyItem(risk.Low, sep));
      }
    }
    setNote(topNote_,
            (analysis_.TopStopped ? tr("Поиск прерван: лучшие из проверенных планов. ")
                                  : tr("Лучшие планы из всех, что перебирает «=». ")) +
                tr("Прибыль, итог и отставание от лучшего — до копейки. Ниже — те же планы по отдельным дням: "
                   "доля убыточных дней и итог, которого не превышают 5 % худших дней (вкладка «День за днём»)."),
            tr("Подсказки денег дают их точное значение, как в таблице «Итоги», и копируется тоже оно."));
  }
}

void DetailsWindow::showAnalysisProgress() {
  if (!analysisJob_->Running())
    return;
  const QLocale locale;
  const uint64_t total = analysisJob_->Total();
  const QString totalText = total == UINT64_MAX ? tr("более 1,8·10¹⁹") : locale.toString(total);
  setNote(
      topNote_,
      tr("Идёт поиск лучших планов: проверено %1 из %2.").arg(locale.toString(analysisJob_->Examined()), totalText));
}
