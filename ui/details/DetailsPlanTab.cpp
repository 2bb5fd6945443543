// The details window's "План" tab: the breakdown of the plan in the result
// table, title by title (model/PlanReport.h's ReportPlan).

#include "ui/details/DetailsWindow.h"

#include "core/Exceptions.h"
#include "ui/details/DetailsParts.h"
#include "ui/details/ReportText.h"

#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace DetailsParts;

namespace {

// The plan's breakdown, row by row.
enum class TRowKind { Copies, Money, Rate, Profit };
struct TPlanRow {
  const char *Caption;
  const char *Tip;
  TRowKind Kind;
};
constexpr TPlanRow PlanRows[] = {
    {QT_TRANSLATE_NOOP("DetailsWindow", "Заказать, экз."),
     QT_TRANSLATE_NOOP("DetailsWindow", "Сколько экземпляров газеты заказать на день по этому плану."),
     TRowKind::Copies},
    {QT_TRANSLATE_NOOP("DetailsWindow", "Спрос своих покупателей, экз."),
     QT_TRANSLATE_NOOP("DetailsWindow", "Сколько экземпляров в среднем спрашивают покупатели, пришедшие именно за "
                                        "этой газетой (по частотам спроса)."),
     TRowKind::Copies},
    {QT_TRANSLATE_NOOP("DetailsWindow", "Продано своим покупателям, экз."),
     QT_TRANSLATE_NOOP("DetailsWindow",
                       "Сколько экземпляров в среднем покупают покупатели, пришедшие за этой газетой."),
     TRowKind::Copies},
    {QT_TRANSLATE_NOOP("DetailsWindow", "Не хватило своим покупателям, экз."),
     QT_TRANSLATE_NOOP("DetailsWindow",
                       "Сколько покупателей этой газеты в среднем уходят ни с чем, потому что газета распродана."),
     TRowKind::Copies},
    {QT_TRANSLATE_NOOP("DetailsWindow", "Уходят к другим газетам, экз."),
     QT_TRANSLATE_NOOP("DetailsWindow", "Спрос переключения: сколько из не получивших газету берут вместо неё "
                                        "другую (их число умножено на среднее двух "
                                        "долей переключения). Этот спрос предлагается целиком каждой из двух "
                                        "других газет, а не делится между ними."),
     TRowKind::Copies},
    {QT_TRANSLATE_NOOP("DetailsWindow", "Продано перешедшим покупателям, экз."),
     QT_TRANSLATE_NOOP("DetailsWindow", "Сколько оставшихся экземпляров в среднем покупают покупатели, не нашедшие "
                                        "другую газету: спрос переключения "
                                        "обеих других газет, но не больше остатка."),
     TRowKind::Copies},
    {QT_TRANSLATE_NOOP("DetailsWindow", "Сдано обратно, экз."),
     QT_TRANSLATE_NOOP("DetailsWindow", "Сколько непроданных экземпляров в среднем остаётся и сдаётся по цене сдачи."),
     TRowKind::Copies},
    {QT_TRANSLATE_NOOP("DetailsWindow", "Спрос удовлетворён"),
     QT_TRANSLATE_NOOP("DetailsWindow",
                       "Доля спроса своих покупателей, которую покрывает запас: продано своим / спрос."),
     TRowKind::Rate},
    {QT_TRANSLATE_NOOP("DetailsWindow", "Выручка от продаж"),
     QT_TRANSLATE_NOOP("DetailsWindow", "Проданные экземпляры (своим и перешедшим покупателям) по цене продажи."),
     TRowKind::Money},
    {QT_TRANSLATE_NOOP("DetailsWindow", "Затраты на закупку"),
     QT_TRANSLATE_NOOP("DetailsWindow",
                       "Все заказанные экземпляры по цене закупки: они оплачиваются, даже если не проданы."),
     TRowKind::Money},
    {QT_TRANSLATE_NOOP("DetailsWindow", "Выручка от сдачи"),
     QT_TRANSLATE_NOOP("DetailsWindow", "Сданные экземпляры по цене сдачи."), TRowKind::Money},
    {QT_TRANSLATE_NOOP("DetailsWindow", "Прибыль"),
     QT_TRANSLATE_NOOP("DetailsWindow", "Выручка от продаж − затраты на закупку + выручка от сдачи; те же числа, что в "
                                        "таблице «Итоги», здесь до копейки."),
     TRowKind::Profit},
};
constexpr int PlanRowCount = static_cast<int>(sizeof(PlanRows) / sizeof(PlanRows[0]));

double planValue(const TTitleReport &title, const TOrderPlan &plan, int t, int row) {
  switch (row) {
  case 0: return plan.Stock[t];
  case 1: return title.Demand;
  case 2: return title.Sold;
  case 3: return title.Unmet;
  case 4: return title.SwitchingAway;
  case 5: return title.Extra;
  case 6: return title.HandedBack;
  case 7: return title.FillRate;
  case 8: return title.Revenue;
  case 9: return title.Cost;
  case 10: return title.HandBackMoney;
  default: return title.Profit;
  }
}

} // namespace

void DetailsWindow::buildPlanTab() {
  QVBoxLayout *planBox = addPage(QString(), planNote_);
  planTable_ = new CopyTable(PlanRowCount, TitleCount + 1, this);
  planTable_->setObjectName(QStringLiteral("planTable"));
  planBox->addWidget(planTable_, 1);
}

void DetailsWindow::fillPlan() {
  QStringList columns;
  for (int t = 0; t < TitleCount; ++t)
    columns << titleName(t);
  columns << tr("Итого");
  planTable_->clearContents();
  planTable_->setColumnCount(TitleCount + 1);
  planTable_->setHorizontalHeaderLabels(columns);
  planTable_->setRowCount(PlanRowCount);
  for (int r = 0; r < PlanRowCount; ++r) {
    auto *header = new QTableWidgetItem(tr(PlanRows[r].Caption));
    header->setToolTip(tr(PlanRows[r].Tip));
    planTable_->setVerticalHeaderItem(r, header);
  }

  if (!shown_) {
    setNote(planNote_, tr("Нет расчёта."));
    planTable_->setRowCount(0);
    return;
  }
  if (!shown_->Plan) {
    setNote(planNote_, tr("Ни один план не приносит прибыли с этими таблицами, поэтому таблица «Итоги» "
                          "не изменилась. Лучшие из планов с прибылью 0 и меньше — на вкладке «Лучшие планы»."));
    planTable_->setRowCount(0);
    return;
  }

  const TOrderPlan &plan = *shown_->Plan;
  const char sep = shown_->Separator;
  TPlanReport report;
  try {
    report = ReportPlan(shown_->Problem, plan);
  } catch (const Exception &e) {
    setNote(planNote_, tr("План нельзя разобрать: %1.").arg(QString::fromStdString(e.Message)));
    planTable_->setRowCount(0);
    return;
  }
  setNote(planNote_,
          tr("План из таблицы «Итоги»: %1, %2 и %3 экз. Количества — средние за день по частотам спроса, "
             "не больше четырёх знаков после запятой; деньги — в тех же единицах, что цены, до копейки. Спрос, "
             "уходящий от распроданной газеты, предлагается целиком каждой из двух других газет.")
              .arg(plan.Stock[0])
              .arg(plan.Stock[1])
              .arg(plan.Stock[2]),
          tr("Подсказки строк объясняют каждую строку; подсказки денег дают их точное значение, и копируется "
             "тоже оно."));

  for (int r = 0; r < PlanRowCount; ++r) {
    const TRowKind kind = PlanRows[r].Kind;
    const QString tip = tr(PlanRows[r].Tip);
    // One format for each kind of row: copies as means, shares as
    // percentages, money to the kopeck with its exact figure kept.
    auto cell = [&](double value) {
      switch (kind) {
      case TRowKind::Copies: return item(ReportText::copies(value, sep), tip);
      case TRowKind::Rate: return item(ReportText::percent(value, sep), tip);
      case TRowKind::Money:
      case TRowKind::Profit: break;
      }
      return moneyItem(value, sep, tip);
    };
    long double sum = 0;
    for (int t = 0; t < TitleCount; ++t) {
      const double value = planValue(report.Title[t], plan, t, r);
      sum += value;
      planTable_->setItem(r, t, cell(value));
    }
    double total = 0;
    if (kind == TRowKind::Profit) {
      total = report.Total;
    } else if (kind == TRowKind::Rate) {
      long double demand = 0, sold = 0;
      for (const TTitleReport &title : report.Title) {
        demand += title.Demand;
        sold += title.Sold;
      }
      total = demand > 0 ? static_cast<double>(sold / demand) : 0.0;
    } else {
      total = static_cast<double>(sum);
    }
    planTable_->setItem(r, TitleCount, cell(total));
  }
}
