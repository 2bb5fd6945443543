#pragma once

// What the details window's files share: its tables, the texts of their
// cells and the demand distributions.

#include "model/StockModel.h"
#include "widgets/Grids.h"

#include <QString>
#include <QPointF>
#include <QTableWidget>

class QAction;
class QChart;
class QChartView;
class QValueAxis;
class QWidget;

#include <algorithm>
#include <functional>
#include <map>
#include <utility>
#include <vector>

// A table's selected rectangle (the whole table when nothing is selected)
// as tab-separated lines, with their captions; a single cell as its text.
// A cell rounded for reading (DetailsParts::moneyItem) copies as its exact
// figure.
QString tableText(const QTableWidget *table);

namespace DetailsParts {

// A read-only table whose cells copy as tab-separated text (tableText).
class CopyTable : public QTableWidget {
public:
  CopyTable(int rows, int cols, QWidget *parent);

protected:
  // A new language: the copy command's text in it.
  void changeEvent(QEvent *event) override;

private:
  void retranslate();
  QAction *copy_ = nullptr;
};

// A table cell: a number right-aligned, with a tooltip when Tip is given.
QTableWidgetItem *item(const QString &text, const QString &tip = QString(), bool number = true);

// The role of a cell's exact figure, where its text is rounded for reading.
inline constexpr int ExactRole = Qt::UserRole + 1;
// A cell of money for the seller: to the kopeck (ReportText::kopecks), its
// exact figure (ReportText::number) in its tooltip after Tip and in what a
// copy gives.
QTableWidgetItem *moneyItem(double value, char separator, const QString &tip = QString());
// A cell's text as a copy gives it: its exact figure, if it has one.
inline QString copiedText(const QTableWidget *table, int row, int col) {
  const QTableWidgetItem *cell = table->item(row, col);
  if (!cell)
    return QString();
  const QVariant exact = cell->data(ExactRole);
  return exact.isValid() ? exact.toString() : cell->text();
}

// A caption as a header shows it, over lines: "Запас:\nИзвестия".
inline QString headerText(const QTableWidget *table, Qt::Orientation orientation, int section) {
  const QTableWidgetItem *header =
      orientation == Qt::Horizontal ? table->horizontalHeaderItem(section) : table->verticalHeaderItem(section);
  return header ? header->text() : QString::number(section + 1);
}

inline QString cellText(const QTableWidget *table, int row, int col) {
  const QTableWidgetItem *cell = table->item(row, col);
  return cell ? cell->text() : QString();
}

// A text on one line: tabs and line breaks would break a copied table's
// shape, and the report wraps texts itself.
inline QString flat(QString text) {
  text.replace(QLatin1Char('\t'), QLatin1Char(' '));
  text.replace(QLatin1Char('\n'), QLatin1Char(' '));
  return text;
}

// A table's captions and cells, each on one line: the caption row first,
// and each row's caption in front.
inline std::vector<std::vector<QString>> widgetRows(const QTableWidget *table) {
  std::vector<std::vector<QString>> rows;
  std::vector<QString> head{QString()};
  for (int c = 0; c < table->columnCount(); ++c)
    head.push_back(flat(headerText(table, Qt::Horizontal, c)));
  rows.push_back(head);
  for (int r = 0; r < table->rowCount(); ++r) {
    std::vector<QString> row{flat(headerText(table, Qt::Vertical, r))};
    for (int c = 0; c < table->columnCount(); ++c)
      row.push_back(flat(cellText(table, r, c)));
    rows.push_back(row);
  }
  return rows;
}

inline std::vector<std::vector<QString>> gridRows(const TStringGrid *grid) {
  std::vector<std::vector<QString>> rows;
  for (int r = 0; r < grid->RowCount(); ++r) {
    std::vector<QString> row;
    for (int c = 0; c < grid->ColCount(); ++c)
      row.push_back(flat(QString::fromStdString(grid->GetCell(c, r))));
    rows.push_back(row);
  }
  return rows;
}

// The demand distribution of a title: the normalised frequencies by level,
// levels in order, equal levels together.
inline std::vector<std::pair<int32_t, double>> distribution(const TStockProblem &problem, int t) {
  std::map<int32_t, long double> byLevel;
  const int count = std::clamp<int32_t>(problem.LevelCount, 0, MaxLevelCount);
  for (int k = 0; k < count; ++k)
    byLevel[problem.Level[k]] += problem.Frequency[t][k];
  std::vector<std::pair<int32_t, double>> points;
  for (const auto &[level, frequency] : byLevel)
    points.emplace_back(level, static_cast<double>(frequency));
  return points;
}

// Texts of a size in pixels, for drawing a chart at any scale.
void usePixelFonts(QChart *chart);

// A chart as the details window draws them: the legend below, narrow
// margins, numbers with the decimal separator Separator, and a value axis
// below (X) and on the left (Y).
QChart *makeValueChart(char separator, QValueAxis *&x, QValueAxis *&y);

// A distribution on a chart of stems: its name in the legend and its
// shares, in per cent, by level, levels in order.
struct TStemSeries {
  QString Name;
  std::vector<std::pair<int32_t, double>> Points;
};

// A chart of demand distributions as the details window draws its demand
// chart: a stem from the axis up to each level's share, the distributions
// side by side at a level in the colours of their names in the legend
// below, numbers with the decimal separator Separator, round ticks for the
// plot area the chart gets (Pixels wide until it has one), the shares' axis
// from 0.
QChart *makeStemChart(char separator, const std::vector<TStemSeries> &distributions, const QString &xTitle,
                      const QString &yTitle, int pixels);

// A stem of such a chart: its distribution (-1 for none), its level and
// share, and where its head is drawn, in the chart's coordinates.
struct TStemPoint {
  int Series = -1;
  QPointF Value;
  QPointF Place;
};
std::vector<TStemPoint> chartStems(QChart *chart);
// The stem nearest to Place, the pointer's place in the chart's
// coordinates (none when it is off the plot area or null), ringed on the
// chart.
TStemPoint markNearestStem(QChart *chart, const QPointF &place);

// A chart's view that reports where the pointer is over its chart, in the
// chart's coordinates, and nothing (a null place) when it leaves.
QChartView *makeChartView(QWidget *parent, std::function<void(QChart *, const QPointF &)> hover);

// The ring that marks the point the pointer reads out: added to a chart
// hidden, then put at a place in the chart's coordinates, or hidden again
// with none.
void addHoverMark(QChart *chart);
void placeHoverMark(QChart *chart, const QPointF *place);

// The property of a chart's series that only marks a stretch of a curve
// (plans beyond the limits): the pointer's read-out passes over it.
inline constexpr const char *MarkSeriesProperty = "marksStretch";

// What a chart writes but its figures: its title, the axes' titles and the
// series' names, for reading a report back.
QStringList chartTexts(const QChart *chart);

// While it lives, Chart lays out its ticks; Again() when it already did: new
// ticks change the plot area, which asks for ticks again at once, and the
// first answer stands. X and Y are the chart's first value axes, or none.
class TTickLayout {
public:
  explicit TTickLayout(QChart *Chart);
  ~TTickLayout();
  TTickLayout(const TTickLayout &) = delete;
  TTickLayout &operator=(const TTickLayout &) = delete;
  bool Again() const { return again_; }
  QValueAxis *X = nullptr, *Y = nullptr;

private:
  QChart *chart_;
  bool again_;
};

} // namespace DetailsParts
