// The details window's "Графики" tab: the profit curves and the demand
// distributions, the values under the pointer, the axes' ticks, and the
// charts drawn as pictures and into the report.

#include "ui/details/DetailsWindow.h"

#include <QCoreApplication>

#include "ui/common/ChartScale.h"
#include "ui/details/DetailsParts.h"
#include "ui/details/ReportText.h"

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QCursor>
#include <QFile>
#include <QFontMetricsF>
#include <QGraphicsEllipseItem>
#include <QGraphicsScene>
#include <QImage>
#include <QLabel>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QScatterSeries>
#include <QSplitter>
#include <QPushButton>
#include <QVBoxLayout>
#include <QSvgGenerator>
#include <QTimer>
#include <QToolTip>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace DetailsParts;

namespace {

// The size, in pixels, that saved pictures have.
constexpr int PictureWidth = 900;
constexpr int PictureHeight = 520;
// The width a chart is laid out at for the report's page: its pixel-sized
// texts then print at about 9 points on a page 180 mm wide.
constexpr int PrintWidth = 680;

// The item types of what a chart carries besides its series.
constexpr int StemsType = QGraphicsItem::UserType + 1;
constexpr int HoverMarkType = QGraphicsItem::UserType + 2;

// What the pointer is nearest to: a title's point.
struct TNearest {
  int Title = -1;
  QPointF Value;
  QPointF Place; // where it is drawn, in the chart's coordinates
};

double distanceToSegment(const QPointF &p, const QPointF &a, const QPointF &b) {
  const QPointF ab = b - a;
  const double length = QPointF::dotProduct(ab, ab);
  const double along = length > 0 ? std::clamp(QPointF::dotProduct(p - a, ab) / length, 0.0, 1.0) : 0.0;
  const QPointF foot = a + along * ab;
  return std::hypot(p.x() - foot.x(), p.y() - foot.y());
}

// The demand distributions as stems: a line from the axis up to each
// level's share, with a dot at its head, the titles side by side at a level.
// The series of the chart (empty scatter series) give the legend and the
// colours.
class StemsItem : public QGraphicsItem {
public:
  struct TStem {
    int Title;
    QPointF Value; // level, share
  };

  StemsItem(QChart *chart, std::vector<TStem> stems, std::vector<QAbstractSeries *> series)
      : QGraphicsItem(chart), chart_(chart), stems_(std::move(stems)), series_(std::move(series)) {
    setZValue(10);
    following_ = QObject::connect(chart, &QChart::plotAreaChanged, chart, [this](const QRectF &) {
      prepareGeometryChange();
      update();
    });
  }
  // The chart deletes its items before it stops sending signals.
  ~StemsItem() override { QObject::disconnect(following_); }

  int type() const override { return StemsType; }
  QRectF boundingRect() const override { return chart_->plotArea().adjusted(-8, -8, 8, 8); }
  const std::vector<TStem> &stems() const { return stems_; }

  // The line of a stem, in the chart's coordinates.
  std::pair<QPointF, QPointF> line(const TStem &stem) const {
    QAbstractSeries *series = series_[size_t(stem.Title)];
    const QPointF foot = chart_->mapToPosition(QPointF(stem.Value.x(), 0), series);
    const QPointF head = chart_->mapToPosition(stem.Value, series);
    const QPointF shift((stem.Title - (static_cast<double>(series_.size()) - 1) / 2) * gap(), 0);
    return {foot + shift, head + shift};
  }

  TNearest nearest(const QPointF &place) const {
    TNearest best;
    double distance = std::numeric_limits<double>::infinity();
    for (const TStem &stem : stems_) {
      const auto [foot, head] = line(stem);
      const double d = distanceToSegment(place, foot, head);
      if (d < distance) {
        distance = d;
        best = TNearest{stem.Title, stem.Value, head};
      }
    }
    return best;
  }

  void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override {
    painter->save();
    painter->setClipRect(chart_->plotArea().adjusted(-6, -6, 6, 6));
    painter->setRenderHint(QPainter::Antialiasing);
    const double width = std::clamp(gap() * 0.8, 1.5, 4.0);
    for (const TStem &stem : stems_) {
      const QColor colour = static_cast<QXYSeries *>(series_[size_t(stem.Title)])->color();
      const auto [foot, head] = line(stem);
      painter->setPen(QPen(colour, width, Qt::SolidLine, Qt::FlatCap));
      painter->drawLine(foot, head);
      painter->setPen(Qt::NoPen);
      painter->setBrush(colour);
      const double radius = std::max(2.5, width);
      painter->drawEllipse(head, radius, radius);
    }
    painter->restore();
  }

private:
  // The distance between the titles' stems at one level: a third of the
  // narrowest space between two levels, at most 5 pixels.
  double gap() const {
    double narrowest = std::numeric_limits<double>::infinity();
    double last = std::numeric_limits<double>::quiet_NaN();
    QAbstractSeries *series = series_.front();
    for (const TStem &stem : stems_) {
      if (stem.Title != 0)
        continue;
      const double x = chart_->mapToPosition(QPointF(stem.Value.x(), 0), series).x();
      if (!std::isnan(last) && x > last)
        narrowest = std::min(narrowest, x - last);
      last = x;
    }
    return std::min(5.0, std::isfinite(narrowest) ? narrowest / 3.0 : 5.0);
  }

  QChart *chart_;
  QMetaObject::Connection following_;
  std::vector<TStem> stems_;
  std::vector<QAbstractSeries *> series_;
};

// The point nearest to Place of the chart's profit curves.
TNearest nearestPoint(QChart *chart, const QPointF &place) {
  TNearest best;
  double distance = std::numeric_limits<double>::infinity();
  const QList<QAbstractSeries *> all = chart->series();
  for (int t = 0; t < all.size(); ++t) {
    auto *series = qobject_cast<QXYSeries *>(all[t]);
    if (!series || series->property(MarkSeriesProperty).toBool())
      continue;
    const QList<QPointF> points = series->points();
    for (const QPointF &point : points) {
      const QPointF at = chart->mapToPosition(point, series);
      const double d = std::hypot(place.x() - at.x(), place.y() - at.y());
      if (d < distance) {
        distance = d;
        best = TNearest{t, point, at};
      }
    }
  }
  return best;
}

StemsItem *stemsOf(QChart *chart) {
  for (QGraphicsItem *child : chart->childItems())
    if (child->type() == StemsType)
      return static_cast<StemsItem *>(child);
  return nullptr;
}

QGraphicsEllipseItem *hoverMarkOf(QChart *chart) {
  for (QGraphicsItem *child : chart->childItems())
    if (child->type() == HoverMarkType)
      return static_cast<QGraphicsEllipseItem *>(child);
  return nullptr;
}

class HoverMark : public QGraphicsEllipseItem {
public:
  explicit HoverMark(QChart *chart) : QGraphicsEllipseItem(-6, -6, 12, 12, chart) {
    setPen(QPen(Qt::black, 1.5));
    setBrush(Qt::NoBrush);
    setZValue(20);
    hide();
  }
  int type() const override { return HoverMarkType; }
};

// A chart's view that follows the pointer anywhere over the chart, not only
// on a curve's line.
class HoverChartView : public QChartView {
public:
  HoverChartView(QWidget *parent, std::function<void(QChart *, const QPointF &)> hover)
      : QChartView(parent), hover_(std::move(hover)) {
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
  }

protected:
  void mouseMoveEvent(QMouseEvent *event) override {
    if (chart() && hover_)
      hover_(chart(), chart()->mapFromScene(mapToScene(event->position().toPoint())));
    QChartView::mouseMoveEvent(event);
  }
  void leaveEvent(QEvent *event) override {
    if (chart() && hover_)
      hover_(chart(), QPointF());
    QChartView::leaveEvent(event);
  }

private:
  std::function<void(QChart *, const QPointF &)> hover_;
};

} // namespace

// Texts of a size in pixels, so that a chart drawn at any scale keeps the
// proportions it was laid out with.
void DetailsParts::usePixelFonts(QChart *chart) {
  auto sized = [](int pixels, bool bold = false) {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
  };
  chart->setTitleFont(sized(14, true));
  chart->legend()->setFont(sized(12));
  for (QAbstractAxis *axis : chart->axes()) {
    axis->setLabelsFont(sized(12));
    axis->setTitleFont(sized(12, true));
  }
}

namespace {

// The texts of an axis's labels.
QString label(const QChart *chart, double value, int decimals) {
  if (value == 0)
    value = 0; // no "-0"
  return chart->localizeNumbers() ? chart->locale().toString(value, 'f', decimals)
                                  : QString::number(value, 'f', decimals);
}

// The data's ranges, kept on the chart for laying out its ticks again.
struct TRanges {
  double MinX = 0, MaxX = 1, MinY = 0, MaxY = 1;
  bool FromZero = false; // the value axis starts at 0
};

// Round ticks on both axes, as many as fit the plot area without their
// labels crowding; the value axis widened to whole steps.
void layOutTicks(QChart *chart, const TRanges &ranges, QSizeF plot) {
  const DetailsParts::TTickLayout layout(chart);
  if (layout.Again() || !layout.X || !layout.Y)
    return;
  QValueAxis *x = layout.X, *y = layout.Y;
  const QFontMetricsF xMetrics(x->labelsFont()), yMetrics(y->labelsFont());

  // The widest label of the copies' axis, and a space of two letters.
  const double widest = std::max(xMetrics.horizontalAdvance(label(chart, ranges.MinX, 0)),
                                 xMetrics.horizontalAdvance(label(chart, ranges.MaxX, 0))) +
                        2 * xMetrics.averageCharWidth();
  const int xTicks = std::max(2, static_cast<int>(plot.width() / widest) + 1);
  const double xStep = ChartScale::AxisStep(ranges.MinX, ranges.MaxX, xTicks, true);
  x->setRange(ranges.MinX, ranges.MaxX);
  x->setLabelFormat(QStringLiteral("%.0f"));
  x->setTickType(QValueAxis::TicksDynamic);
  x->setTickAnchor(0);
  x->setTickInterval(xStep);

  const int yTicks = std::max(2, static_cast<int>(plot.height() / (yMetrics.height() * 3.0)) + 1);
  const double low = ranges.FromZero ? std::min(0.0, ranges.MinY) : ranges.MinY;
  const double yStep = ChartScale::AxisStep(low, ranges.MaxY, yTicks, false);
  y->setRange(ChartScale::RoundDown(low, yStep), ChartScale::RoundUp(ranges.MaxY, yStep));
  y->setLabelFormat(QStringLiteral("%.") + QString::number(ChartScale::StepDecimals(yStep)) + QStringLiteral("f"));
  y->setTickType(QValueAxis::TicksDynamic);
  y->setTickAnchor(0);
  y->setTickInterval(yStep);
}

// Lays a chart out in a scene of its own at Size, for drawing it.
void layOutAlone(QGraphicsScene &scene, QChart *chart, const QSizeF &size) {
  scene.addItem(chart);
  chart->resize(size);
  // The chart lays out its parts when its layout requests are handled.
  for (int i = 0; i < 3; ++i)
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

} // namespace

void DetailsWindow::buildChartsTab() {
  QVBoxLayout *chartBox = addPage(QString(), chartNote_);
  auto *splitter = new QSplitter(Qt::Horizontal, this);
  chartBox->addWidget(splitter, 1);
  auto addChart = [this, splitter](ChartKind kind, QChartView *&view) {
    auto *holder = new QWidget(splitter);
    auto *box = new QVBoxLayout(holder);
    box->setContentsMargins(0, 0, 0, 0);
    view = makeChartView(holder, [this, kind](QChart *chart, const QPointF &place) { hoverAt(kind, chart, place); });
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumSize(240, 200);
    view->setObjectName(kind == ChartKind::Profit ? QStringLiteral("profitChart") : QStringLiteral("demandChart"));
    box->addWidget(view, 1);
    auto *save = new QPushButton(holder);
    chartSaveButtons_.push_back(save);
    connect(save, &QPushButton::clicked, this, [this, kind] { askSaveChart(kind); });
    box->addWidget(save, 0, Qt::AlignLeft);
    splitter->addWidget(holder);
  };
  addChart(ChartKind::Profit, profitView_);
  addChart(ChartKind::Demand, demandView_);
}

void DetailsParts::addHoverMark(QChart *chart) { new HoverMark(chart); }

void DetailsParts::placeHoverMark(QChart *chart, const QPointF *place) {
  QGraphicsEllipseItem *mark = hoverMarkOf(chart);
  if (!mark)
    return;
  if (place)
    mark->setPos(*place);
  mark->setVisible(place != nullptr);
}

QChartView *DetailsParts::makeChartView(QWidget *parent, std::function<void(QChart *, const QPointF &)> hover) {
  return new HoverChartView(parent, std::move(hover));
}

QChart *DetailsParts::makeValueChart(char separator, QValueAxis *&x, QValueAxis *&y) {
  auto *chart = new QChart;
  chart->legend()->setAlignment(Qt::AlignBottom);
  chart->setMargins(QMargins(4, 4, 4, 4));
  chart->setLocalizeNumbers(true);
  chart->setLocale(separator == ',' ? QLocale(QLocale::Russian) : QLocale::c());
  x = new QValueAxis(chart);
  y = new QValueAxis(chart);
  chart->addAxis(x, Qt::AlignBottom);
  chart->addAxis(y, Qt::AlignLeft);
  return chart;
}

QChart *DetailsWindow::makeChart(ChartKind kind, int pixels, bool print) const {
  if (kind == ChartKind::Ranges)
    return makeRangesChart(print);
  if (kind == ChartKind::Days)
    return makeDaysChart(print);
  const char sep = shown_ ? shown_->Separator : '.';
  QValueAxis *x = nullptr, *y = nullptr;
  QChart *chart = makeValueChart(sep, x, y);

  if (kind == ChartKind::Profit) {
    chart->setTitle(tr("Итог, если менять запас одной газеты (другие — как в плане)"));
    x->setTitleText(tr("Запас газеты, экз."));
    y->setTitleText(tr("Итого, прибыль за день"));
  } else {
    chart->setTitle(tr("Распределение спроса"));
    x->setTitleText(tr("Спрос, экз. в день"));
    y->setTitleText(tr("Доля дней, %"));
  }
  if (print)
    usePixelFonts(chart);
  if (!shown_)
    return chart;

  TRanges ranges;
  ranges.FromZero = kind == ChartKind::Demand;
  bool any = false;
  auto take = [&](const QPointF &p) {
    if (!any) {
      ranges.MinX = ranges.MaxX = p.x();
      ranges.MinY = ranges.MaxY = p.y();
      any = true;
    }
    ranges.MinX = std::min(ranges.MinX, p.x());
    ranges.MaxX = std::max(ranges.MaxX, p.x());
    ranges.MinY = std::min(ranges.MinY, p.y());
    ranges.MaxY = std::max(ranges.MaxY, p.y());
  };

  std::vector<StemsItem::TStem> stems;
  std::vector<QAbstractSeries *> titles;
  for (int t = 0; t < TitleCount; ++t) {
    if (kind == ChartKind::Profit) {
      auto *series = new QLineSeries(chart);
      series->setName(titleName(t));
      QList<QPointF> points;
      int marked = -1;
      const std::vector<TCurvePoint> curve = ThinCurve(analysis_.Curve[t], std::max(pixels, 4));
      const int32_t best = analysis_.CurvePlan ? analysis_.CurvePlan->Stock[t] : -1;
      for (const TCurvePoint &point : curve) {
        if (point.Stock == best)
          marked = static_cast<int>(points.size());
        points.append(QPointF(point.Stock, point.Total));
        take(points.back());
      }
      series->replace(points);
      if (marked >= 0)
        series->setPointConfiguration(
            marked, {{QXYSeries::PointConfiguration::Visibility, true}, {QXYSeries::PointConfiguration::Size, 8.0}});
      chart->addSeries(series);
      series->attachAxis(x);
      series->attachAxis(y);
    } else {
      // The series name the titles in the legend and give the stems their
      // colours; the stems themselves are drawn apart.
      auto *series = new QScatterSeries(chart);
      series->setName(titleName(t));
      series->setMarkerSize(8);
      chart->addSeries(series);
      series->attachAxis(x);
      series->attachAxis(y);
      titles.push_back(series);
      for (const auto &[level, frequency] : distribution(shown_->Problem, t)) {
        stems.push_back({t, QPointF(level, frequency)});
        take(stems.back().Value);
      }
    }
  }
  if (ranges.MinX == ranges.MaxX)
    ranges.MaxX = ranges.MinX + 1;
  if (ranges.MinY == ranges.MaxY)
    ranges.MaxY = ranges.MinY + 1;
  if (kind == ChartKind::Profit) {
    const double margin = (ranges.MaxY - ranges.MinY) * 0.05;
    ranges.MinY -= margin;
    ranges.MaxY += margin;
  }
  if (kind == ChartKind::Demand)
    new StemsItem(chart, std::move(stems), std::move(titles));
  else
    markLimitBreaks(chart, x, y, pixels);
  new HoverMark(chart);

  // The ticks for the size the chart is expected to have, and again for the
  // size it gets.
  layOutTicks(chart, ranges, QSizeF(pixels, pixels * 0.6));
  connect(chart, &QChart::plotAreaChanged, chart, [chart, ranges](const QRectF &area) {
    if (area.width() > 0 && area.height() > 0)
      layOutTicks(chart, ranges, area.size());
  });
  return chart;
}

void DetailsWindow::hoverAt(ChartKind kind, QChart *chart, const QPointF &place) {
  QGraphicsEllipseItem *mark = hoverMarkOf(chart);
  const bool over = !place.isNull() && chart->plotArea().adjusted(-10, -10, 10, 10).contains(place);
  TNearest nearest;
  if (over && shown_) {
    if (kind == ChartKind::Profit) {
      nearest = nearestPoint(chart, place);
    } else if (StemsItem *stems = stemsOf(chart)) {
      nearest = stems->nearest(place);
    }
  }
  if (nearest.Title < 0) {
    if (mark)
      mark->hide();
    QToolTip::hideText();
    return;
  }
  const char s = shown_->Separator;
  const QString x = ReportText::number(nearest.Value.x(), s), y = ReportText::number(nearest.Value.y(), s);
  if (kind == ChartKind::Profit) {
    const QString total = ReportText::kopecks(nearest.Value.y(), s);
    hoverText_ =
        breaksLimits(nearest.Title, nearest.Value.x())
            ? tr("%1: запас %2 экз., итого %3 — этот план нарушает ограничения").arg(titleName(nearest.Title), x, total)
            : tr("%1: запас %2 экз., итого %3").arg(titleName(nearest.Title), x, total);
  } else {
    hoverText_ = tr("%1: спрос %2 экз. в %3 % дней").arg(titleName(nearest.Title), x, y);
  }
  if (mark) {
    mark->setPos(nearest.Place);
    mark->show();
  }
  QToolTip::showText(QCursor::pos(), hoverText_);
}

QChartView *DetailsWindow::chartView(ChartKind kind) const {
  if (kind == ChartKind::Ranges)
    return rangesView_;
  if (kind == ChartKind::Days)
    return daysView_;
  return kind == ChartKind::Profit ? profitView_ : demandView_;
}

void DetailsWindow::fillCharts() {
  if (!shown_)
    setNote(chartNote_, tr("Нет расчёта."));
  else if (!analysisReady_)
    setNote(chartNote_, tr("Идёт расчёт кривых…"));
  else
    setNote(chartNote_, tr("Отмечен запас плана, вокруг которого построены кривые.") + limitMarksNote(),
            tr("Наведите указатель на график, чтобы увидеть значения ближайшей точки."));
  for (ChartKind kind : {ChartKind::Profit, ChartKind::Demand})
    rethin(kind);
}

void DetailsWindow::rethin(ChartKind kind) {
  QChartView *view = chartView(kind);
  int pixels = static_cast<int>(view->chart()->plotArea().width());
  if (pixels <= 0)
    pixels = std::max(view->width() - 80, 4);
  QChart *old = view->chart();
  QChart *chart = makeChart(kind, pixels);
  thinnedTo_[kind == ChartKind::Profit ? 0 : 1] = pixels;
  // The profit curves are thinned again when the plot area changes width.
  if (kind == ChartKind::Profit)
    connect(chart, &QChart::plotAreaChanged, this, [this](const QRectF &area) {
      const int width = static_cast<int>(area.width());
      const int longest =
          static_cast<int>(std::max({analysis_.Curve[0].size(), analysis_.Curve[1].size(), analysis_.Curve[2].size()}));
      if (width > 0 && width != thinnedTo_[0] && longest > std::min(width, thinnedTo_[0]))
        QTimer::singleShot(0, this, [this] { rethin(ChartKind::Profit); });
    });
  view->setChart(chart);
  delete old;
}

void DetailsWindow::paintChart(ChartKind kind, QPainter &painter, const QRectF &target) const {
  const QSizeF size(PrintWidth, PrintWidth * target.height() / std::max(1.0, target.width()));
  QGraphicsScene scene;
  QChart *chart = makeChart(kind, PrintWidth - 100, true);
  layOutAlone(scene, chart, size);
  scene.render(&painter, target, QRectF(QPointF(0, 0), size));
}

namespace {

QString fileError(const QFile &file) {
  return QCoreApplication::translate("DetailsCharts", "Не удалось записать файл «%1»: %2")
      .arg(file.fileName(), file.errorString());
}

} // namespace

bool DetailsWindow::saveChart(ChartKind kind, const QString &path, QString *error) {
  const bool svg = path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive);
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    if (error)
      *error = fileError(file);
    return false;
  }
  const QSize size(PictureWidth, PictureHeight);
  QGraphicsScene scene;
  QChart *chart = makeChart(kind, PictureWidth - 100, true);
  layOutAlone(scene, chart, size);
  bool ok = true;
  if (svg) {
    QSvgGenerator generator;
    generator.setOutputDevice(&file);
    generator.setSize(size);
    generator.setViewBox(QRect(QPoint(0, 0), size));
    generator.setTitle(chart->title());
    QPainter painter(&generator);
    painter.setRenderHint(QPainter::Antialiasing);
    scene.render(&painter, QRectF(QPointF(0, 0), size), QRectF(QPointF(0, 0), size));
  } else {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
      QPainter painter(&image);
      painter.setRenderHint(QPainter::Antialiasing);
      scene.render(&painter, QRectF(QPointF(0, 0), size), QRectF(QPointF(0, 0), size));
    }
    ok = image.save(&file, "PNG");
  }
  file.close();
  if (!ok || file.error() != QFileDevice::NoError) {
    if (error)
      *error = ok ? fileError(file) : tr("Не удалось записать рисунок в файл «%1».").arg(path);
    return false;
  }
  return true;
}

QChart *DetailsParts::makeStemChart(char separator, const std::vector<TStemSeries> &distributions,
                                    const QString &xTitle, const QString &yTitle, int pixels) {
  QValueAxis *x = nullptr, *y = nullptr;
  QChart *chart = makeValueChart(separator, x, y);
  x->setTitleText(xTitle);
  y->setTitleText(yTitle);
  TRanges ranges;
  ranges.FromZero = true;
  bool any = false;
  std::vector<StemsItem::TStem> stems;
  std::vector<QAbstractSeries *> named;
  for (std::size_t d = 0; d < distributions.size(); ++d) {
    auto *series = new QScatterSeries(chart);
    series->setName(distributions[d].Name);
    series->setMarkerSize(8);
    chart->addSeries(series);
    series->attachAxis(x);
    series->attachAxis(y);
    named.push_back(series);
    for (const auto &[level, share] : distributions[d].Points) {
      const QPointF p(level, share);
      stems.push_back({static_cast<int>(d), p});
      ranges.MinX = any ? std::min(ranges.MinX, p.x()) : p.x();
      ranges.MaxX = any ? std::max(ranges.MaxX, p.x()) : p.x();
      ranges.MinY = any ? std::min(ranges.MinY, p.y()) : p.y();
      ranges.MaxY = any ? std::max(ranges.MaxY, p.y()) : p.y();
      any = true;
    }
  }
  if (ranges.MinX == ranges.MaxX)
    ranges.MaxX = ranges.MinX + 1;
  if (ranges.MinY == ranges.MaxY)
    ranges.MaxY = ranges.MinY + 1;
  if (!named.empty())
    new StemsItem(chart, std::move(stems), std::move(named));
  new HoverMark(chart);
  layOutTicks(chart, ranges, QSizeF(pixels, pixels * 0.6));
  QObject::connect(chart, &QChart::plotAreaChanged, chart, [chart, ranges](const QRectF &area) {
    if (area.width() > 0 && area.height() > 0)
      layOutTicks(chart, ranges, area.size());
  });
  return chart;
}

std::vector<DetailsParts::TStemPoint> DetailsParts::chartStems(QChart *chart) {
  std::vector<TStemPoint> points;
  if (StemsItem *stems = stemsOf(chart))
    for (const StemsItem::TStem &stem : stems->stems())
      points.push_back({stem.Title, stem.Value, stems->line(stem).second});
  return points;
}

DetailsParts::TStemPoint DetailsParts::markNearestStem(QChart *chart, const QPointF &place) {
  TStemPoint nearest;
  StemsItem *stems = stemsOf(chart);
  if (stems && !place.isNull() && chart->plotArea().adjusted(-10, -10, 10, 10).contains(place)) {
    const TNearest found = stems->nearest(place);
    nearest = {found.Title, found.Value, found.Place};
  }
  if (QGraphicsEllipseItem *mark = hoverMarkOf(chart)) {
    mark->setVisible(nearest.Series >= 0);
    mark->setPos(nearest.Place);
  }
  return nearest;
}

QStringList DetailsParts::chartTexts(const QChart *chart) {
  QStringList words;
  words << chart->title();
  for (const QAbstractAxis *axis : chart->axes())
    words << axis->titleText();
  for (const QAbstractSeries *series : chart->series())
    words << series->name();
  return words;
}

namespace {
const char *const LayingOutTicks = "layingOutTicks";
} // namespace

DetailsParts::TTickLayout::TTickLayout(QChart *Chart)
    : chart_(Chart), again_(Chart->property(LayingOutTicks).toBool()) {
  if (again_)
    return;
  chart_->setProperty(LayingOutTicks, true);
  const QList<QAbstractAxis *> horizontal = chart_->axes(Qt::Horizontal), vertical = chart_->axes(Qt::Vertical);
  if (!horizontal.isEmpty() && !vertical.isEmpty()) {
    X = qobject_cast<QValueAxis *>(horizontal.first());
    Y = qobject_cast<QValueAxis *>(vertical.first());
  }
}

DetailsParts::TTickLayout::~TTickLayout() {
  if (!again_)
    chart_->setProperty(LayingOutTicks, false);
}
