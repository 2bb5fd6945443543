// The details window's "Устойчивость плана" tab: for each of the nine
// prices, how far it may move, the others unchanged, with the plan staying
// the best, which plan takes over beyond each end and by how much it is
// better a kopeck further (model/PriceRanges.h), and the chart of the
// total against one price, for the plan and the plans beyond its ends.

#include "ui/details/DetailsWindow.h"

#include "ui/common/ChartScale.h"
#include "ui/details/DetailsParts.h"
#include "ui/details/ReportText.h"

#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineSeries>
#include <QLocale>
#include <QPushButton>
#include <QScatterSeries>
#include <QSplitter>
#include <QTableWidget>
#include <QValueAxis>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using namespace DetailsParts;

namespace {

constexpr TPriceKind Kinds[3] = {TPriceKind::Purchase, TPriceKind::Sale, TPriceKind::HandBack};

// The table's row of a price: the purchase prices, the sale prices, the
// hand-back prices, title by title, as PriceRanges gives them.
int rowOf(TPriceKind kind, int title) { return static_cast<int>(kind) * TitleCount + title; }

bool samePlan(const TOrderPlan &a, const TOrderPlan &b) { return std::equal(a.Stock, a.Stock + TitleCount, b.Stock); }

QString planText(const TOrderPlan &plan, char sep) {
  return QStringLiteral("%1; %2; %3")
      .arg(ReportText::number(plan.Stock[0], sep), ReportText::number(plan.Stock[1], sep),
           ReportText::number(plan.Stock[2], sep));
}

// What Other earns more than Plan at Price, by their lines.
double gainAt(const TStockProblem &problem, const TPriceRange &range, const TOrderPlan &plan, const TOrderPlan &other,
              double price) {
  const TPriceLine own = PlanPriceLine(problem, plan, range.Kind, range.Title);
  const TPriceLine theirs = PlanPriceLine(problem, other, range.Kind, range.Title);
  return static_cast<double>(static_cast<long double>(LineTotal(theirs, range.Value, price)) -
                             LineTotal(own, range.Value, price));
}

} // namespace

void DetailsWindow::buildRangesTab() {
  QVBoxLayout *box = addPage(tr("Устойчивость плана"), rangesNote_);
  auto *splitter = new QSplitter(Qt::Vertical, this);
  box->addWidget(splitter, 1);
  rangesTable_ = new CopyTable(3 * TitleCount, 7, splitter);
  rangesTable_->setObjectName(QStringLiteral("rangesTable"));
  splitter->addWidget(rangesTable_);

  auto *holder = new QWidget(splitter);
  auto *chartBox = new QVBoxLayout(holder);
  chartBox->setContentsMargins(0, 0, 0, 0);
  auto *choiceRow = new QHBoxLayout;
  auto *choiceLabel = new QLabel(holder);
  rangeChoiceLabel_ = choiceLabel;
  rangeChoice_ = new QComboBox(holder);
  rangeChoice_->setObjectName(QStringLiteral("rangeChoice"));
  choiceLabel->setBuddy(rangeChoice_);
  choiceRow->addWidget(choiceLabel);
  choiceRow->addWidget(rangeChoice_);
  choiceRow->addStretch(1);
  chartBox->addLayout(choiceRow);
  rangesView_ = makeChartView(holder, {});
  rangesView_->setRenderHint(QPainter::Antialiasing);
  rangesView_->setMinimumSize(240, 150);
  rangesView_->setObjectName(QStringLiteral("rangesChart"));
  chartBox->addWidget(rangesView_, 1);
  auto *save = new QPushButton(holder);
  chartSaveButtons_.push_back(save);
  connect(save, &QPushButton::clicked, this, [this] { askSaveChart(ChartKind::Ranges); });
  chartBox->addWidget(save, 0, Qt::AlignLeft);
  splitter->addWidget(holder);
  splitter->setStretchFactor(1, 1);

  connect(rangeChoice_, &QComboBox::currentIndexChanged, this, &DetailsWindow::showRangeChart);
  // A row of the table chooses its price for the chart.
  connect(rangesTable_, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
    if (row >= 0 && row < rangeChoice_->count())
      rangeChoice_->setCurrentIndex(row);
  });
}

void DetailsWindow::retranslateRanges() {
  rangesTable_->setAccessibleName(tr("Устойчивость плана"));
  rangeChoiceLabel_->setText(tr("График для цены:"));
  rangeChoice_->setToolTip(tr("Цена, от которой показан итог плана и планов, сменяющих его за границами"));
  rangesView_->setAccessibleName(tr("График устойчивости плана"));
}

const TPriceRange *DetailsWindow::chosenRange() const {
  const int row = rangeChoice_ ? rangeChoice_->currentIndex() : -1;
  for (const TPriceRange &range : analysis_.Ranges)
    if (rowOf(range.Kind, range.Title) == row)
      return &range;
  return nullptr;
}

void DetailsWindow::fillRanges() {
  const char sep = shown_ ? shown_->Separator : '.';
  const TTitleNames names = titleNames();
  rangesTable_->clearContents();
  rangesTable_->setHorizontalHeaderLabels({tr("Цена\nсейчас"), tr("Нижняя\nграница"), tr("Верхняя\nграница"),
                                           tr("План\nниже"), tr("Лучше на\nкопейку ниже"), tr("План\nвыше"),
                                           tr("Лучше на\nкопейку выше")});
  QStringList rows;
  for (const TPriceKind kind : Kinds)
    for (int t = 0; t < TitleCount; ++t)
      rows << tr("%1: %2").arg(TableLayout::CaptionText(TTable::Prices, 1 + static_cast<int>(kind), 0, names),
                               titleName(t));
  rangesTable_->setVerticalHeaderLabels(rows);
  {
    // The choice keeps its place as the names change.
    const QSignalBlocker blocker(rangeChoice_);
    const int chosen = std::max(0, rangeChoice_->currentIndex());
    rangeChoice_->clear();
    rangeChoice_->addItems(rows);
    rangeChoice_->setCurrentIndex(chosen);
  }

  const std::vector<TPriceRange> &ranges = analysis_.Ranges;
  if (!shown_) {
    setNote(rangesNote_, tr("Нет расчёта."));
  } else if (!analysisReady_) {
    setNote(rangesNote_, tr("Идёт расчёт устойчивости плана…"));
  } else if (ranges.empty()) {
    setNote(rangesNote_, analysis_.RangesStopped || !analysis_.RangesDone ? tr("Расчёт устойчивости плана прерван.")
                         : HasLimits(shown_->Limits)
                             ? tr("Границы цен считаются только для лучшего плана без ограничений, а этот план — "
                                  "лучший в ограничениях; снимите их («Расчёт» → «Ограничения…») и нажмите «=».")
                             : tr("Границы цен считаются только для лучшего плана, а этот план не лучший при этих "
                                  "ценах (итоги из файла или прерванный поиск); нажмите «=», чтобы найти лучший."));
  } else {
    const TOrderPlan plan = *analysis_.CurvePlan;
    const TStockProblem &problem = shown_->Problem;
    const QString none = QStringLiteral("—");
    for (const TPriceRange &range : ranges) {
      const int r = rowOf(range.Kind, range.Title);
      rangesTable_->setItem(r, 0, item(ReportText::number(range.Value, sep)));
      const bool below = !samePlan(range.BelowPlan, plan), above = !samePlan(range.AbovePlan, plan);
      // The ends to four decimals, as exactly in their tooltips.
      rangesTable_->setItem(
          r, 1,
          item(ReportText::copies(range.Low, sep), below ? tr("Точно: %1").arg(ReportText::number(range.Low, sep))
                                                         : tr("План остаётся лучшим при любой цене ниже, вплоть до %1")
                                                               .arg(ReportText::number(range.Low, sep))));
      rangesTable_->setItem(r, 2,
                            std::isinf(range.High) ? item(tr("нет"), tr("План остаётся лучшим при любой цене выше"))
                                                   : item(ReportText::copies(range.High, sep),
                                                          tr("Точно: %1").arg(ReportText::number(range.High, sep))));
      try {
        rangesTable_->setItem(r, 3, item(below ? planText(range.BelowPlan, sep) : none));
        rangesTable_->setItem(
            r, 4,
            item(below ? ReportText::money(gainAt(problem, range, plan, range.BelowPlan, range.Low - PriceStep), sep)
                       : none));
        rangesTable_->setItem(r, 5, item(above ? planText(range.AbovePlan, sep) : none));
        rangesTable_->setItem(
            r, 6,
            item(above ? ReportText::money(gainAt(problem, range, plan, range.AbovePlan, range.High + PriceStep), sep)
                       : none));
      } catch (const std::exception &) {
        // A gain beyond the double range: the plans stand, the gains do not.
        for (int c = 4; c <= 6; c += 2)
          if (!rangesTable_->item(r, c))
            rangesTable_->setItem(r, c, item(none));
      }
    }
    QString text = tr("Каждая цена может меняться в своих границах (остальные — как в таблице цен), и план %1 "
                      "остаётся лучшим. За границей его сменяет другой план; «лучше на» — на сколько больше его "
                      "итог на копейку дальше границы.")
                       .arg(planText(plan, sep));
    if (analysis_.RangesStopped)
      text = tr("Расчёт прерван: показаны только цены, для которых он закончен.") + QLatin1Char(' ') + text;
    setNote(rangesNote_, text);
  }
  // The nine rows whole above the chart where the window is high enough;
  // in a low one, the table scrolls.
  if (auto *splitter = qobject_cast<QSplitter *>(rangesTable_->parentWidget())) {
    const int rows = rangesTable_->horizontalHeader()->sizeHint().height() + rangesTable_->verticalHeader()->length() +
                     2 * rangesTable_->frameWidth();
    splitter->setSizes({rows, std::max(rows, splitter->height() - rows)});
  }
  showRangeChart();
}

void DetailsWindow::showRangeChart() {
  QChart *old = rangesView_->chart();
  rangesView_->setChart(makeRangesChart(false));
  delete old;
}

QStringList DetailsWindow::rangesChartWords() const {
  QStringList words;
  const QChart *chart = makeRangesChart(false);
  words << chart->title();
  for (const QAbstractAxis *axis : chart->axes())
    words << axis->titleText();
  for (const QAbstractSeries *series : chart->series())
    words << series->name();
  delete chart;
  return words;
}

QChart *DetailsWindow::makeRangesChart(bool print) const {
  const char sep = shown_ ? shown_->Separator : '.';
  QValueAxis *x = nullptr, *y = nullptr;
  QChart *chart = makeValueChart(sep, x, y);
  const QString price = rangeChoice_ ? rangeChoice_->currentText() : QString();
  chart->setTitle(tr("Итог плана и сменяющих его планов, если менять цену «%1»").arg(price));
  x->setTitleText(tr("Цена «%1»").arg(price));
  y->setTitleText(tr("Итого за день"));
  if (print)
    usePixelFonts(chart);
  const TPriceRange *range = chosenRange();
  if (!shown_ || !range || !analysis_.CurvePlan)
    return chart;

  // Around the range: its ends, or the price and as far again where an
  // end does not bound, with a margin, and no price below 0.
  const TOrderPlan plan = *analysis_.CurvePlan;
  const bool below = !samePlan(range->BelowPlan, plan), above = !samePlan(range->AbovePlan, plan);
  const double floor = std::min(0.0, range->Value);
  const double high = std::isinf(range->High) ? range->Value : range->High;
  double width = std::max({high - range->Low, 0.2 * std::fabs(range->Value), 4 * PriceStep});
  const double left = std::max(floor, range->Low - (below ? 0.5 : 0.25) * width);
  const double right = high + (std::isinf(range->High) ? width : 0.5 * width);

  double low = HUGE_VAL, top = -HUGE_VAL;
  auto line = [&](const TOrderPlan &shown, const QString &name, bool bold) {
    const TPriceLine l = PlanPriceLine(shown_->Problem, shown, range->Kind, range->Title);
    auto *series = new QLineSeries(chart);
    series->setName(name);
    const QPointF a(left, LineTotal(l, range->Value, left)), b(right, LineTotal(l, range->Value, right));
    series->append(a);
    series->append(b);
    low = std::min({low, a.y(), b.y()});
    top = std::max({top, a.y(), b.y()});
    if (bold) {
      QPen pen = series->pen();
      pen.setWidthF(3);
      series->setPen(pen);
    }
    chart->addSeries(series);
    series->attachAxis(x);
    series->attachAxis(y);
  };
  try {
    line(plan, tr("План %1").arg(planText(plan, sep)), true);
    if (below)
      line(range->BelowPlan, tr("Ниже: %1").arg(planText(range->BelowPlan, sep)), false);
    if (above)
      line(range->AbovePlan, tr("Выше: %1").arg(planText(range->AbovePlan, sep)), false);
    // The ends on the plan's line.
    auto *ends = new QScatterSeries(chart);
    ends->setName(tr("Границы"));
    ends->setMarkerSize(9);
    const TPriceLine own = PlanPriceLine(shown_->Problem, plan, range->Kind, range->Title);
    for (const double end : {range->Low, high})
      if (end > left || below)
        ends->append(end, LineTotal(own, range->Value, end));
    chart->addSeries(ends);
    ends->attachAxis(x);
    ends->attachAxis(y);
  } catch (const std::exception &) {
    return chart; // totals beyond the double range: no lines
  }
  if (!(top > low))
    top = low + 1;
  const double margin = (top - low) * 0.05;
  auto scale = [](QValueAxis *axis, double from, double to) {
    const double step = ChartScale::AxisStep(from, to, 6, false);
    axis->setRange(ChartScale::RoundDown(from, step), ChartScale::RoundUp(to, step));
    axis->setTickType(QValueAxis::TicksDynamic);
    axis->setTickAnchor(0);
    axis->setTickInterval(step);
    axis->setLabelFormat(QStringLiteral("%.") + QString::number(ChartScale::StepDecimals(step)) + QStringLiteral("f"));
  };
  scale(x, left, right);
  scale(y, low - margin, top + margin);
  return chart;
}
