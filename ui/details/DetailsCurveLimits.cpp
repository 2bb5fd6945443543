// The details window's profit curves within limits: the stretches of each
// curve that run through plans breaking them (model/CurveLimits.h, found
// on the analysis's worker thread) marked by a broad band over the curve,
// said in the charts' note and in the pointer's read-out.

#include "ui/details/DetailsWindow.h"

#include "model/PlanLimits.h"
#include "ui/details/DetailsParts.h"

#include <QChart>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPen>
#include <QValueAxis>

#include <algorithm>

using namespace DetailsParts;

namespace {

// The band's colour: red, light enough for the curve to show through.
const QColor BandColour(220, 30, 30, 90);
constexpr double BandWidth = 9;

} // namespace

void DetailsWindow::markLimitBreaks(QChart *chart, QValueAxis *x, QValueAxis *y, int pixels) const {
  if (!shown_ || !HasLimits(shown_->Limits))
    return;
  for (int t = 0; t < TitleCount; ++t) {
    const std::vector<TCurvePoint> &curve = analysis_.Curve[t];
    if (curve.empty())
      continue;
    const double span = std::max(1, curve.back().Stock - curve.front().Stock);
    for (const TStockStretch &stretch : analysis_.CurveBreaks[t]) {
      // The curve's own points of the stretch, thinned as the curve is.
      std::vector<TCurvePoint> points;
      for (const TCurvePoint &point : curve)
        if (point.Stock >= stretch.First && point.Stock <= stretch.Last)
          points.push_back(point);
      const int room = std::max(4, static_cast<int>(pixels * (stretch.Last - stretch.First) / span) + 2);
      auto *band = new QLineSeries(chart);
      band->setProperty(MarkSeriesProperty, true);
      for (const TCurvePoint &point : ThinCurve(points, room))
        band->append(point.Stock, point.Total);
      // Flat ends: the line is drawn a segment at a time, and round ends
      // would darken where two meet.
      QPen pen(BandColour, BandWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
      band->setPen(pen);
      if (band->count() == 1) {
        // A single plan: a dot of the band's breadth.
        band->setPointsVisible(true);
        band->setMarkerSize(BandWidth);
        band->setColor(BandColour);
      }
      chart->addSeries(band);
      band->attachAxis(x);
      band->attachAxis(y);
      // No entry in the legend, where a fourth would cut the titles' names
      // short: the charts' note says what the band means.
      for (QLegendMarker *marker : chart->legend()->markers(band))
        marker->setVisible(false);
    }
  }
}

bool DetailsWindow::breaksLimits(int title, double stock) const {
  if (!shown_ || title < 0 || title >= TitleCount)
    return false;
  const std::vector<TStockStretch> &breaks = analysis_.CurveBreaks[title];
  return std::any_of(breaks.begin(), breaks.end(),
                     [stock](const TStockStretch &stretch) { return stock >= stretch.First && stock <= stretch.Last; });
}

QString DetailsWindow::limitMarksNote() const {
  if (!shown_ || !HasLimits(shown_->Limits) || !analysis_.CurvePlan)
    return QString();
  const bool any = std::any_of(std::begin(analysis_.CurveBreaks), std::end(analysis_.CurveBreaks),
                               [](const std::vector<TStockStretch> &breaks) { return !breaks.empty(); });
  return QLatin1Char(' ') + (any ? tr("Красной полосой отмечены запасы, при которых план нарушает ограничения "
                                      "(«Расчёт» → «Ограничения…»).")
                                 : tr("Все планы на кривых укладываются в ограничения."));
}
