// The details window's "День за днём" tab: what the plan earns on single
// days (model/DayOutcomes.h), computed on the analysis's worker: how often
// a day loses money, the worst and the best day, the quantiles, each
// title's chance of selling out, the mean day beside the model's figure,
// and the chart of the day's total.

#include "ui/details/DetailsWindow.h"

#include "core/Float.h"
#include "model/PlanEvaluation.h"
#include "ui/common/ChartScale.h"
#include "ui/details/DetailsAnalysis.h"
#include "ui/details/DetailsParts.h"
#include "ui/details/ReportText.h"

#include <QAreaSeries>
#include <QChart>
#include <QChartView>
#include <QCursor>
#include <QLabel>
#include <QLineSeries>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QToolTip>
#include <QValueAxis>
#include <QVBoxLayout>

#include <cmath>
#include <memory>
#include <vector>

using namespace DetailsParts;

namespace {

// The bars of the chart: ranges of the total Step wide, anchored at 0 so
// that no range holds both losses and profits.
struct TBar {
  double From, To, Share; // Share in percent of the days
};

std::vector<TBar> bars(const TDayOutcomes &days) {
  std::vector<TBar> out;
  if (days.Total.empty())
    return out;
  const double low = days.Total.front(), high = days.Total.back();
  const double step = high > low ? ChartScale::AxisStep(low, high, 30, false) : 1;
  long double share = 0;
  double from = 0;
  bool open = false;
  for (size_t r = 0; r < days.Total.size(); ++r) {
    const double start = std::floor(days.Total[r] / step) * step;
    if (open && start != from) {
      out.push_back({from, from + step, static_cast<double>(share * 100)});
      share = 0;
    }
    from = start;
    open = true;
    share += days.Probability[r];
  }
  out.push_back({from, from + step, static_cast<double>(share * 100)});
  return out;
}

} // namespace

void AnalyseDays(const TStockProblem &problem, TAnalysis &analysis, TSearchControl &control) {
  if (!analysis.CurvePlan)
    return;
  try {
    analysis.ModelTotal = EvaluatePlan(problem, *analysis.CurvePlan).Total;
    TDayOutcomes days = DayOutcomes(problem, *analysis.CurvePlan, &control);
    analysis.DaysStopped = control.Stopped();
    if (!analysis.DaysStopped)
      analysis.Days = std::move(days);
    for (const TRankedPlan &ranked : analysis.Top) {
      if (control.StopRequested())
        break;
      const TDayOutcomes plan = DayOutcomes(problem, ranked.Plan, &control);
      if (control.Stopped())
        break;
      analysis.TopRisk.push_back({plan.LossChance, DayQuantile(plan, 0.05)});
    }
  } catch (const std::exception &e) {
    analysis.DaysError = e.what();
  }
}

void DetailsWindow::buildDaysTab() {
  QVBoxLayout *box = addPage(tr("День за днём"), daysNote_);
  auto *splitter = new QSplitter(Qt::Vertical, this);
  box->addWidget(splitter, 1);
  daysTable_ = new CopyTable(0, 1, splitter);
  daysTable_->setObjectName(QStringLiteral("daysTable"));
  splitter->addWidget(daysTable_);
  auto *holder = new QWidget(splitter);
  auto *chartBox = new QVBoxLayout(holder);
  chartBox->setContentsMargins(0, 0, 0, 0);
  daysView_ = makeChartView(holder, [this](QChart *chart, const QPointF &place) { hoverDays(chart, place); });
  daysView_->setRenderHint(QPainter::Antialiasing);
  daysView_->setMinimumSize(240, 150);
  daysView_->setObjectName(QStringLiteral("daysChart"));
  chartBox->addWidget(daysView_, 1);
  auto *save = new QPushButton(holder);
  chartSaveButtons_.push_back(save);
  connect(save, &QPushButton::clicked, this, [this] { askSaveChart(ChartKind::Days); });
  chartBox->addWidget(save, 0, Qt::AlignLeft);
  splitter->addWidget(holder);
  splitter->setStretchFactor(1, 1);
}

QString DetailsWindow::lossWords(double chance, char separator) {
  const QString share = ReportText::percent(chance, separator);
  if (chance <= 0)
    return tr("убыточных дней не будет");
  if (chance >= 0.5)
    return tr("убыточным будет больше половины дней: %1").arg(share);
  return tr("убыточным будет примерно каждый %1-й день: %2").arg(std::lround(1 / chance)).arg(share);
}

void DetailsWindow::fillDays() {
  const char sep = shown_ ? shown_->Separator : '.';
  daysTable_->clearContents();
  daysTable_->setRowCount(0);
  daysTable_->setHorizontalHeaderLabels({tr("За день")});
  const std::optional<TDayOutcomes> &days = analysis_.Days;
  if (!shown_) {
    setNote(daysNote_, tr("Нет расчёта."));
  } else if (!analysisReady_) {
    setNote(daysNote_, tr("Идёт расчёт итогов по дням…"));
  } else if (!analysis_.DaysError.empty()) {
    setNote(daysNote_, tr("Итоги по дням не посчитаны: %1.").arg(QString::fromStdString(analysis_.DaysError)));
  } else if (!days) {
    setNote(daysNote_, analysis_.CurvePlan ? tr("Расчёт итогов по дням прерван.") : tr("Нет плана."));
  } else {
    // Money to the kopeck, its exact figure in the tooltip and the copy
    // (moneyItem); shares of days in percent.
    QStringList captions;
    std::vector<QTableWidgetItem *> cells;
    auto add = [&](const QString &caption, QTableWidgetItem *cell) {
      captions << caption;
      cells.push_back(cell);
    };
    auto money = [sep](double value) { return moneyItem(value, sep); };
    auto share = [sep](double value) { return item(ReportText::percent(value, sep)); };
    add(tr("Убыточных дней"), share(days->LossChance));
    add(tr("Худший день"), money(days->Total.front()));
    for (const int percent : DayQuantilePercents)
      add(tr("%1 % дней приносят не больше").arg(ReportText::money(percent, sep, 0)),
          money(DayQuantile(*days, percent / 100.0)));
    add(tr("Лучший день"), money(days->Total.back()));
    for (int t = 0; t < TitleCount; ++t)
      add(tr("Весь запас продан: %1").arg(titleName(t)), share(days->SellOutChance[t]));
    add(tr("Средний день"), money(days->Mean));
    add(tr("Итог модели (как в «Итогах»)"), money(analysis_.ModelTotal));
    const double gap = StoreDouble(static_cast<long double>(analysis_.ModelTotal) - days->Mean);
    add(tr("Итог модели минус средний день"), money(gap));
    daysTable_->setRowCount(static_cast<int>(cells.size()));
    daysTable_->setVerticalHeaderLabels(captions);
    for (size_t r = 0; r < cells.size(); ++r)
      daysTable_->setItem(static_cast<int>(r), 0, cells[r]);

    const QString loss = lossWords(days->LossChance, sep);
    QString text = tr("Спрос на каждую газету в любой день — один из уровней таблицы спроса, с её частотами, "
                      "независимо от других газет; итог дня считается, как в «Итогах», но для одного дня. "
                      "По плану %1 %2. Средний день приносит %3, модель — %4.")
                       .arg(QStringLiteral("%1; %2; %3")
                                .arg(analysis_.CurvePlan->Stock[0])
                                .arg(analysis_.CurvePlan->Stock[1])
                                .arg(analysis_.CurvePlan->Stock[2]),
                            loss, ReportText::kopecks(days->Mean, sep), ReportText::kopecks(analysis_.ModelTotal, sep));
    text += QLatin1Char(' ') +
            tr("Разница в том, что в настоящий день переключившиеся покупатели находят газеты, только если они "
               "остались, а модель предлагает средний дефицит каждой газеты среднему остатку других; "
               "это усреднение и добавляет %1.")
                .arg(ReportText::kopecks(gap, sep));
    setNote(daysNote_, text, tr("Наведите указатель на столбец, чтобы увидеть его долю дней."));
  }
  QChart *old = daysView_->chart();
  daysView_->setChart(makeDaysChart(false));
  delete old;
}

QChart *DetailsWindow::makeDaysChart(bool print) const {
  const char sep = shown_ ? shown_->Separator : '.';
  QValueAxis *x = nullptr, *y = nullptr;
  QChart *chart = makeValueChart(sep, x, y);
  chart->setTitle(tr("Итог одного дня"));
  x->setTitleText(tr("Итого за день"));
  y->setTitleText(tr("Доля дней, %"));
  if (print)
    usePixelFonts(chart);
  if (!shown_ || !analysis_.Days)
    return chart;
  const std::vector<TBar> all = bars(*analysis_.Days);
  double top = 0;
  auto area = [&](bool lossSide, const QString &name, const QColor &color) {
    auto *upper = new QLineSeries(chart);
    for (const TBar &bar : all)
      if ((bar.To <= 0) == lossSide) {
        upper->append(bar.From, 0);
        upper->append(bar.From, bar.Share);
        upper->append(bar.To, bar.Share);
        upper->append(bar.To, 0);
        top = std::max(top, bar.Share);
      }
    auto *series = new QAreaSeries(upper);
    upper->setParent(series);
    series->setName(name);
    series->setColor(color);
    series->setBorderColor(color.darker(130));
    chart->addSeries(series);
    series->attachAxis(x);
    series->attachAxis(y);
  };
  area(true, tr("Убыточные дни"), QColor(0xd0, 0x40, 0x40));
  area(false, tr("Прибыльные дни"), QColor(0x40, 0x80, 0xc0));
  auto scale = [](QValueAxis *axis, double from, double to) {
    const double step = ChartScale::AxisStep(from, to, 6, false);
    axis->setRange(ChartScale::RoundDown(from, step), ChartScale::RoundUp(to, step));
    axis->setTickType(QValueAxis::TicksDynamic);
    axis->setTickAnchor(0);
    axis->setTickInterval(step);
    axis->setLabelFormat(QStringLiteral("%.") + QString::number(ChartScale::StepDecimals(step)) + QStringLiteral("f"));
  };
  scale(x, all.front().From, all.back().To);
  scale(y, 0, top > 0 ? top * 1.05 : 1);
  return chart;
}

QStringList DetailsWindow::daysChartWords() const {
  const std::unique_ptr<QChart> chart(makeDaysChart(false));
  return chartTexts(chart.get());
}

void DetailsWindow::hoverDays(QChart *chart, const QPointF &place) {
  if (place.isNull() || !shown_ || !analysis_.Days || chart->series().isEmpty() || !chart->plotArea().contains(place)) {
    QToolTip::hideText();
    return;
  }
  const double total = chart->mapToValue(place, chart->series().front()).x();
  for (const TBar &bar : bars(*analysis_.Days))
    if (total >= bar.From && total < bar.To) {
      const char sep = shown_->Separator;
      hoverText_ = tr("итог от %1 до %2: %3 % дней")
                       .arg(ReportText::number(bar.From, sep), ReportText::number(bar.To, sep),
                            ReportText::money(bar.Share, sep, 1));
      QToolTip::showText(QCursor::pos(), hoverText_);
      return;
    }
  QToolTip::hideText();
}
