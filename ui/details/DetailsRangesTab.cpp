// The details window's "Устойчивость плана" tab: for each of the nine
// prices, how far it may move, the others unchanged, with the plan staying
// the best, which plan takes over beyond each end and by how much it is
// better a kopeck further (model/PriceRanges.h), and the chart of the
// total against one price, for the plan and the plans beyond its ends.

#include "ui/details/DetailsWindow.h"

#include "ui/common/ChartScale.h"
#include "ui/details/DetailsParts.h"
#include "ui/details/ReportText.h"
#include "ui/common/NamePicker.h"

#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QCursor>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineSeries>
#include <QLocale>
#include <QPushButton>
#include <QScatterSeries>
#include <QScrollArea>
#include <QTableWidget>
#include <QToolTip>
#include <QValueAxis>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <cmath>

using namespace DetailsParts;

namespace {

// The smallest size of the chart, at which its labels and titles read
// whole.
constexpr int RangesChartWidth = 420;
constexpr int RangesChartHeight = 300;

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

// The properties of a plan's line in the chart: its total at the
// problem's price, its slope and its plan, for the pointer's read-out.
const char *const LineTotalProperty = "lineTotal";
const char *const LineSlopeProperty = "lineSlope";
const char *const LinePlanProperty = "linePlan";

// What the chart shows of the prices and the totals.
struct TRangesFrame {
  double Left, Right, Low, High;
};

QString tickLabel(const QChart *chart, double value, int decimals) {
  if (value == 0)
    value = 0; // no "-0"
  return chart->locale().toString(value, 'f', decimals);
}

// Round ticks on both axes, as many as the plot area has room for without
// their labels crowding or being cut: the prices' labels two letters
// apart, the totals' three lines of text apart.
void layOutRangesTicks(QChart *chart, const TRangesFrame &frame, QSizeF plot) {
  const TTickLayout layout(chart);
  if (layout.Again() || !layout.X || !layout.Y)
    return;
  QValueAxis *x = layout.X, *y = layout.Y;
  const QFontMetricsF xMetrics(x->labelsFont()), yMetrics(y->labelsFont());

  double xStep = ChartScale::AxisStep(frame.Left, frame.Right, 2, false);
  for (int ticks = 12; ticks > 2; --ticks) {
    const double step = ChartScale::AxisStep(frame.Left, frame.Right, ticks, false);
    const int decimals = ChartScale::StepDecimals(step);
    const double from = ChartScale::RoundDown(frame.Left, step), to = ChartScale::RoundUp(frame.Right, step);
    const double widest = std::max(xMetrics.horizontalAdvance(tickLabel(chart, from, decimals)),
                                   xMetrics.horizontalAdvance(tickLabel(chart, to, decimals))) +
                          2 * xMetrics.averageCharWidth();
    if (ChartScale::TickCount(from, to, step) * widest <= plot.width()) {
      xStep = step;
      break;
    }
  }
  const int yTicks = std::max(2, static_cast<int>(plot.height() / (yMetrics.height() * 3.0)) + 1);
  const double yStep = ChartScale::AxisStep(frame.Low, frame.High, yTicks, false);
  auto scale = [](QValueAxis *axis, double from, double to, double step) {
    axis->setRange(ChartScale::RoundDown(from, step), ChartScale::RoundUp(to, step));
    axis->setTickType(QValueAxis::TicksDynamic);
    axis->setTickAnchor(0);
    axis->setTickInterval(step);
    axis->setLabelFormat(QStringLiteral("%.") + QString::number(ChartScale::StepDecimals(step)) + QStringLiteral("f"));
  };
  scale(x, frame.Left, frame.Right, xStep);
  scale(y, frame.Low, frame.High, yStep);
}

} // namespace

void DetailsWindow::buildRangesTab() {
  QVBoxLayout *box = addPage(tr("Устойчивость плана"), rangesNote_);
  // The table as large as its rows and columns, the chart below it at a
  // readable size, and the two scrolled as one where the window is small.
  auto *scroll = new QScrollArea(this);
  scroll->setObjectName(QStringLiteral("rangesScroll"));
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  box->addWidget(scroll, 1);
  auto *page = new QWidget(scroll);
  auto *pageBox = new QVBoxLayout(page);
  pageBox->setContentsMargins(0, 0, 0, 0);
  rangesTable_ = new CopyTable(3 * TitleCount, 7, page);
  rangesTable_->setObjectName(QStringLiteral("rangesTable"));
  rangesTable_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  rangesTable_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  rangesTable_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  pageBox->addWidget(rangesTable_, 0, Qt::AlignLeft);

  auto *choiceRow = new QHBoxLayout;
  auto *choiceLabel = new QLabel(page);
  rangeChoiceLabel_ = choiceLabel;
  rangeChoice_ = new QComboBox(page);
  rangeChoice_->setObjectName(QStringLiteral("rangeChoice"));
  choiceLabel->setBuddy(rangeChoice_);
  choiceRow->addWidget(choiceLabel);
  choiceRow->addWidget(rangeChoice_);
  choiceRow->addStretch(1);
  pageBox->addLayout(choiceRow);
  rangesView_ = makeChartView(page, [this](QChart *chart, const QPointF &place) { hoverRanges(chart, place); });
  rangesView_->setRenderHint(QPainter::Antialiasing);
  rangesView_->setMinimumSize(RangesChartWidth, RangesChartHeight);
  rangesView_->setObjectName(QStringLiteral("rangesChart"));
  pageBox->addWidget(rangesView_, 1);
  auto *save = new QPushButton(page);
  chartSaveButtons_.push_back(save);
  connect(save, &QPushButton::clicked, this, [this] { askSaveChart(ChartKind::Ranges); });
  pageBox->addWidget(save, 0, Qt::AlignLeft);
  scroll->setWidget(page);

  connect(rangeChoice_, &QComboBox::currentIndexChanged, this, &DetailsWindow::showRangeChart);
  // A row of the table chooses its price for the chart.
  connect(rangesTable_, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
    if (row >= 0 && row < rangeChoice_->count())
      rangeChoice_->setCurrentIndex(row);
  });
}

void DetailsWindow::fitRangesTable() {
  QHeaderView *columns = rangesTable_->horizontalHeader(), *rows = rangesTable_->verticalHeader();
  columns->resizeSections(QHeaderView::ResizeToContents);
  rows->resizeSections(QHeaderView::ResizeToContents);
  const int frame = 2 * rangesTable_->frameWidth();
  rangesTable_->setFixedSize(rows->sizeHint().width() + columns->length() + frame,
                             columns->sizeHint().height() + rows->length() + frame);
}

void DetailsWindow::retranslateRanges() {
  rangesTable_->setAccessibleName(tr("Устойчивость плана"));
  rangeChoiceLabel_->setText(tr("График для цены:"));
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
  showNamesWhole(rangeChoice_, rangeChoiceLabel_->sizeHint().width());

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
      rangesTable_->setItem(r, 0, moneyItem(range.Value, sep));
      const bool below = !samePlan(range.BelowPlan, plan), above = !samePlan(range.AbovePlan, plan);
      // The ends to the kopeck, exactly in their tooltips.
      rangesTable_->setItem(r, 1,
                            moneyItem(range.Low, sep,
                                      below ? QString()
                                            : tr("План остаётся лучшим при любой цене ниже, вплоть до %1")
                                                  .arg(ReportText::kopecks(range.Low, sep))));
      rangesTable_->setItem(r, 2,
                            std::isinf(range.High) ? item(tr("нет"), tr("План остаётся лучшим при любой цене выше"))
                                                   : moneyItem(range.High, sep));
      try {
        rangesTable_->setItem(r, 3, item(below ? planText(range.BelowPlan, sep) : none));
        rangesTable_->setItem(
            r, 4,
            below ? moneyItem(gainAt(problem, range, plan, range.BelowPlan, range.Low - PriceStep), sep) : item(none));
        rangesTable_->setItem(r, 5, item(above ? planText(range.AbovePlan, sep) : none));
        rangesTable_->setItem(
            r, 6,
            above ? moneyItem(gainAt(problem, range, plan, range.AbovePlan, range.High + PriceStep), sep) : item(none));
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
  fitRangesTable();
  showRangeChart();
}

void DetailsWindow::showRangeChart() {
  // The price chosen, whole, in the picker's tooltip.
  rangeChoice_->setToolTip(
      tr("Цена, от которой показан итог плана и планов, сменяющих его за границами") +
      (rangeChoice_->currentText().isEmpty() ? QString() : QLatin1Char('\n') + rangeChoice_->currentText()));
  QChart *old = rangesView_->chart();
  rangesView_->setChart(makeRangesChart(false));
  delete old;
}

QStringList DetailsWindow::rangesChartWords() const {
  const std::unique_ptr<QChart> chart(makeRangesChart(false));
  return chartTexts(chart.get());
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
    // What the pointer's read-out needs of the line.
    series->setProperty(LineTotalProperty, l.Total);
    series->setProperty(LineSlopeProperty, l.Slope);
    series->setProperty(LinePlanProperty, planText(shown, sep));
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
  const TRangesFrame frame{left, right, low - margin, top + margin};
  // The ticks for a size the chart may have, and again for the size it
  // gets.
  layOutRangesTicks(chart, frame, QSizeF(RangesChartWidth, RangesChartHeight));
  connect(chart, &QChart::plotAreaChanged, chart, [chart, frame](const QRectF &area) {
    if (area.width() > 0 && area.height() > 0)
      layOutRangesTicks(chart, frame, area.size());
  });
  addHoverMark(chart);
  return chart;
}

void DetailsWindow::hoverRanges(QChart *chart, const QPointF &place) {
  QList<QLineSeries *> lines;
  QScatterSeries *ends = nullptr;
  for (QAbstractSeries *series : chart->series()) {
    if (auto *line = qobject_cast<QLineSeries *>(series); line && line->property(LineSlopeProperty).isValid())
      lines << line;
    else if (auto *scatter = qobject_cast<QScatterSeries *>(series))
      ends = scatter;
  }
  const TPriceRange *range = chosenRange();
  const bool over = !place.isNull() && chart->plotArea().adjusted(-10, -10, 10, 10).contains(place);
  if (!over || !shown_ || !range || lines.isEmpty() || chart->axes(Qt::Horizontal).isEmpty()) {
    placeHoverMark(chart, nullptr);
    QToolTip::hideText();
    return;
  }
  const char sep = shown_->Separator;
  // An end the pointer is at: the end, exactly.
  if (ends) {
    for (const QPointF &end : ends->points()) {
      const QPointF at = chart->mapToPosition(end, ends);
      if (std::hypot(at.x() - place.x(), at.y() - place.y()) <= 8) {
        hoverText_ = tr("Граница: цена %1 (точно %2), итого %3")
                         .arg(ReportText::kopecks(end.x(), sep), ReportText::number(end.x(), sep),
                              ReportText::kopecks(end.y(), sep));
        placeHoverMark(chart, &at);
        QToolTip::showText(QCursor::pos(), hoverText_);
        return;
      }
    }
  }
  // Elsewhere the price under the pointer, to the kopeck, on the line
  // nearest to the pointer there.
  const auto *axis = static_cast<const QValueAxis *>(chart->axes(Qt::Horizontal).first());
  double price = std::clamp(chart->mapToValue(place, lines.first()).x(), axis->min(), axis->max());
  price = std::round(price * 100) / 100;
  QLineSeries *nearest = nullptr;
  double total = 0, distance = HUGE_VAL;
  QPointF at;
  for (QLineSeries *line : lines) {
    const TPriceLine l{line->property(LineTotalProperty).toDouble(), line->property(LineSlopeProperty).toDouble()};
    const double y = LineTotal(l, range->Value, price);
    const QPointF onLine = chart->mapToPosition(QPointF(price, y), line);
    if (std::fabs(onLine.y() - place.y()) < distance) {
      distance = std::fabs(onLine.y() - place.y());
      nearest = line;
      total = y;
      at = onLine;
    }
  }
  hoverText_ = tr("Цена %1: итого %2 у плана %3")
                   .arg(ReportText::kopecks(price, sep), ReportText::kopecks(total, sep),
                        nearest->property(LinePlanProperty).toString());
  placeHoverMark(chart, &at);
  QToolTip::showText(QCursor::pos(), hoverText_);
}
