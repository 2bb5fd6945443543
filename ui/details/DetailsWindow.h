#pragma once

// "Подробности расчёта": what explains the last calculation's answer. The
// breakdown of the plan, the best plans, the value of switching customers,
// profit curves and demand distributions, and the checks of the data; a PDF
// report of it all and the charts as pictures. The window keeps its size and
// place between sessions, fitted into the screen; its file dialogs open in
// the folder last used.
//
// The window is in a file for each of its jobs: DetailsWindow.cpp (the
// window, its state line and notes, and the analysis it starts),
// DetailsPlanTab.cpp, DetailsTopTab.cpp, DetailsNoSwitchTab.cpp,
// DetailsCharts.cpp, DetailsWarningsTab.cpp, DetailsDaysTab.cpp and
// DetailsRangesTab.cpp and DetailsWeekTab.cpp (one tab each),
// DetailsCurveLimits.cpp (the profit curves' stretches beyond the limits),
// DetailsReport.cpp (the report and the file dialogs); money reads to the
// kopeck everywhere (ReportText::kopecks, DetailsParts::moneyItem) with its
// exact figure in tooltips and copies; the analysis runs on a worker thread
// as a TAnalysisJob (ui/details/DetailsAnalysis.h).

#include "document/TableLayout.h"
#include "model/PlanReport.h"
#include "model/StockModel.h"
#include "ui/details/DetailsAnalysis.h"
#include "ui/details/ReportLayout.h"
#include "ui/record/WeekPanel.h"

#include <QRectF>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>
#include <vector>

class QAction;
class QChart;
class QChartView;
class QComboBox;
class QLabel;
class QPainter;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QValueAxis;
class QKeySequence;
class QVBoxLayout;
class QXYSeries;
class TStringGrid;
class TTitles;
class TCaseRecord;

class DetailsWindow : public QWidget {
  Q_OBJECT
public:
  explicit DetailsWindow(QWidget *parent = nullptr);
  // Stops the analysis that runs and waits for it.
  ~DetailsWindow() override;

  // The main window's tables: the report reprints them, and the warnings
  // point into them. Any may be null.
  void setTables(TStringGrid *prices, TStringGrid *demand, TStringGrid *results);
  // The titles' names the window uses everywhere (tables, tabs, charts,
  // report), followed as they change; without them, the built-in names.
  void setTitles(const TTitles *titles);
  QString titleName(int title) const;
  // The case's sales record and how it is shown: where the calculation's
  // demand table is that of a kind of day of the record split by weekday,
  // the tab "План на неделю" shows a plan for each kind (searched on a
  // worker, as the record's window does) and the week's profit.
  void setRecord(const TCaseRecord *record);
  TTitleNames titleNames() const;

  // No calculation yet.
  void clearCalculation();
  // A calculation of the normalised Problem: its plan (none when no plan
  // has a positive total), stopped before the end or not.
  // Limits: those it was searched within.
  void showCalculation(const TStockProblem &problem, const std::optional<TOrderPlan> &plan, bool cancelled,
                       const TPlanLimits &limits = TPlanLimits{});
  // The tables have (or have not) changed since the calculation shown.
  void setTablesChanged(bool changed);
  // The calculation shown is the plan of a result table that came from a
  // case file (or the kept tables), not a search's.
  void setResultsFromFile(bool fromFile);

  bool hasCalculation() const { return shown_.has_value(); }
  // The best plans, the plan without switching and the curves are computed
  // on a worker thread; true until they are shown.
  bool analysisRunning() const;
  // Stops the analysis; what it examined so far is shown.
  void stopAnalysis();

  // The state line at the top of the window.
  QString stateText() const;

  // Ranges: the chart of the tab "Устойчивость плана".
  // Days: the chart of the tab "День за днём".
  enum class ChartKind { Profit, Demand, Ranges, Days };
  QChartView *chartView(ChartKind kind) const;
  QTabWidget *tabs() const { return tabs_; }
  QTableWidget *planTable() const { return planTable_; }
  QTableWidget *topTable() const { return topTable_; }
  // The best plans day by day: total, loss chance, 5 % quantile, row for row.
  QTableWidget *topDaysTable() const { return topDaysTable_; }
  QTableWidget *noSwitchTable() const { return noSwitchTable_; }
  QString noSwitchNote() const;
  QTableWidget *warningTable() const { return warningTable_; }
  QLabel *warningNote() const { return warningNote_; }
  QTableWidget *limitsTable() const { return limitsTable_; }
  // "Устойчивость плана": the nine prices' ranges, and the chart of the
  // total against the price chosen in rangeChoice (or a row of the table).
  QTableWidget *rangesTable() const { return rangesTable_; }
  QComboBox *rangeChoice() const { return rangeChoice_; }
  QChartView *rangesChartView() const { return rangesView_; }
  // The tooltip text of the chart point last hovered: the point of the
  // chart nearest to the pointer.
  QString hoverText() const { return hoverText_; }
  // The chance of a loss day in words, with the decimal separator given:
  //   0.123 -> "убыточным будет примерно каждый 8-й день: 12,3 %"
  //   0.6 -> "убыточным будет больше половины дней: 60,0 %",  0 -> "убыточных дней не будет"
  static QString lossWords(double chance, char separator);
  // "День за днём": the plan's day figures and the chart of the day's total.
  QTableWidget *daysTable() const { return daysTable_; }
  // "План на неделю": the week's plans, their note and the week's profit;
  // the kind of day the calculation's demand is (-1: none), and whether
  // the plans are still searched.
  QTableWidget *weekTable() const { return weekTable_; }
  QLabel *weekNote() const { return weekNote_; }
  QLabel *weekProfit() const { return weekProfit_; }
  int weekKind() const { return weekKind_; }
  // When the calculation's demand is a table of the kept sales record (all
  // its days', or one kind's, named in *Kind, empty for all days): per
  // title the record's days, those that sold out and the estimate's tail,
  // the caption row first; empty otherwise.
  std::vector<std::vector<QString>> recordSummary(QString *Kind = nullptr) const;
  bool weekRunning() const;

  // The report: the main window's tables, the breakdown, the best plans,
  // the comparison without switching, the warnings, the charts and the date.
  Report::TDocument report() const;
  // Writes the report as a PDF. False, with a message in error, when the
  // file cannot be written.
  bool saveReport(const QString &path, QString *error = nullptr);
  // Writes a chart as a PNG picture or, for a name ending in ".svg", an SVG
  // drawing.
  bool saveChart(ChartKind kind, const QString &path, QString *error = nullptr);
  // Draws a chart into Target as vector graphics, its texts at the size of
  // the report's text when Target is as wide as the report's page.
  void paintChart(ChartKind kind, QPainter &painter, const QRectF &target) const;

  // Asks for a file name and writes the report there, telling of an error.
  void askSaveReport();
  // Asks for a file name and writes the chart there.
  void askSaveChart(ChartKind kind);
  // "Сохранить отчёт…" (Ctrl+P), the same command as in the main window.
  QAction *saveReportAction() const { return saveReportAction_; }
  // The report's key, the same in every window.
  static QKeySequence saveReportKey();

  // Activates the warning of the given row, as a double click does.
  void activateWarning(int row);

signals:
  // A warning was activated: the main window should make this cell current.
  void cellActivated(TStringGrid *grid, int col, int row);
  // The worker's results are shown.
  void analysisFinished();
  // F1: the page on how the answer is computed.
  void helpRequested();

protected:
  // Closing abandons the analysis; the main window starts it again on
  // opening.
  // The window's size and place are kept.
  void closeEvent(QCloseEvent *event) override;
  // Showing brings back the size and place kept, within the screen.
  void showEvent(QShowEvent *event) override;
  // A new language: every text of the window said again in it.
  void changeEvent(QEvent *event) override;

private:
  struct TShown {
    TStockProblem Problem;
    std::optional<TOrderPlan> Plan;
    bool Cancelled = false;
    char Separator = '.';
    std::vector<TInputWarning> Warnings;
    TPlanLimits Limits;
  };
  QVBoxLayout *addPage(const QString &title, QLabel *&note);
  void updateState();
  void setNote(QLabel *label, const QString &text, const QString &hint = QString());
  // A note as the report prints it: without its on-screen hint.
  static QString noteText(const QLabel *label);
  void keepPlace() const;
  // The texts that the tabs' builders leave empty: the window's caption,
  // the tabs', the buttons' and the actions' texts, the tables' names.
  void retranslate();

  // The analysis (DetailsWindow.cpp): started for each calculation shown,
  // abandoned when another comes or the window closes.
  void startAnalysis();
  void abandonAnalysis();
  void analysisDone(const TAnalysis &result);
  void fillAnalysis();

  // The tabs, each in its own file.
  void buildPlanTab();
  void fillPlan();
  void buildTopTab();
  void fillTop();
  void showAnalysisProgress();
  void buildNoSwitchTab();
  void fillNoSwitch();
  // A table of the plan shown beside Other: stocks, profits and total in two
  // columns, their difference in the third (the row of totals' is
  // returned); "—" where a plan is missing.
  enum class TDifference { ShownLessOther, OtherLessShown };
  double fillComparison(QTableWidget *table, const std::optional<TRankedPlan> &other, TDifference difference);
  // The comparison's captions: the two plans' columns, their difference,
  // and a row for each stock, each profit and the total.
  void labelComparison(QTableWidget *table, const QString &shown, const QString &other);
  void buildChartsTab();
  void fillCharts();
  void rethin(ChartKind kind);
  void buildWarningsTab();
  void fillWarnings();
  void buildLimitsTab();
  void fillLimits();
  void buildRangesTab();
  // The ranges tab's texts built in, in the language in effect.
  void retranslateRanges();
  void fillRanges();
  void showRangeChart();
  // The chart of the total against the chosen price, for the plan and the
  // plans beyond its ends; with Print, its texts in pixel sizes.
  QChart *makeRangesChart(bool print) const;
  // What that chart writes but its figures: its title, the axes' titles
  // and the legend.
  QStringList rangesChartWords() const;
  // The range shown in the chart, if the analysis found it.
  const TPriceRange *chosenRange() const;
  TStringGrid *gridOf(TTable table) const;
  // The tab "День за днём" (DetailsDaysTab.cpp).
  void buildDaysTab();
  void fillDays();
  QChart *makeDaysChart(bool print) const;
  QStringList daysChartWords() const;
  // The bar under the pointer: its range of totals and share of days.
  void hoverDays(QChart *chart, const QPointF &place);

  // The tab "План на неделю" (DetailsWeekTab.cpp): the week of the record
  // found for the calculation shown, its plans searched and shown.
  void buildWeekTab();
  void startWeek();
  void fillWeek();

  // A chart of the data shown, its curves thinned to Pixels points; with
  // Print, its texts in pixel sizes for drawing at any scale.
  QChart *makeChart(ChartKind kind, int pixels, bool print = false) const;
  // Follows the pointer over a chart: the nearest point's values.
  void hoverAt(ChartKind kind, QChart *chart, const QPointF &place);

  // With limits (DetailsCurveLimits.cpp): the profit curves' stretches
  // through plans that break them, marked on Chart with the curves thinned
  // to Pixels; whether a title's stock is in one; the sentence of the
  // charts' note on them.
  void markLimitBreaks(QChart *chart, QValueAxis *x, QValueAxis *y, int pixels) const;
  bool breaksLimits(int title, double stock) const;
  QString limitMarksNote() const;

  // The ranges chart (DetailsRangesTab.cpp): the read-out under the
  // pointer, and the table as large as its rows and columns, so that the
  // tab scrolls as a whole and the chart keeps a readable size.
  void hoverRanges(QChart *chart, const QPointF &place);
  void fitRangesTable();

  TStringGrid *prices_ = nullptr;
  TStringGrid *demand_ = nullptr;
  TStringGrid *results_ = nullptr;
  const TTitles *titles_ = nullptr;

  std::optional<TShown> shown_;
  bool tablesChanged_ = false;
  bool fromFile_ = false;
  TAnalysis analysis_;
  bool analysisReady_ = false;

  TAnalysisJob *analysisJob_ = nullptr; // the best plans and curves of the calculation shown

  QLabel *state_ = nullptr;
  QTabWidget *tabs_ = nullptr;
  QTableWidget *planTable_ = nullptr;
  QLabel *planNote_ = nullptr;
  QTableWidget *topTable_ = nullptr;
  QLabel *topNote_ = nullptr;
  QTableWidget *topDaysTable_ = nullptr;
  QPushButton *stopButton_ = nullptr;
  QTableWidget *noSwitchTable_ = nullptr;
  QLabel *noSwitchNote_ = nullptr;
  // "Ограничения": the plan beside the best plan without the limits.
  QTableWidget *limitsTable_ = nullptr;
  QLabel *limitsNote_ = nullptr;
  QChartView *profitView_ = nullptr;
  QChartView *demandView_ = nullptr;
  QLabel *chartNote_ = nullptr;
  QTableWidget *warningTable_ = nullptr;
  QLabel *warningNote_ = nullptr;
  QTableWidget *rangesTable_ = nullptr;
  QLabel *rangesNote_ = nullptr;
  QComboBox *rangeChoice_ = nullptr;
  QLabel *rangeChoiceLabel_ = nullptr;
  QChartView *rangesView_ = nullptr;
  QTableWidget *daysTable_ = nullptr;
  QLabel *daysNote_ = nullptr;
  QChartView *daysView_ = nullptr;
  const TCaseRecord *record_ = nullptr;
  std::optional<TWeekDemand> week_;
  int weekKind_ = -1;
  std::optional<TWeekPlans> weekPlans_;
  QString weekError_;
  TWeekPlansJob *weekJob_ = nullptr;
  QTableWidget *weekTable_ = nullptr;
  QLabel *weekNote_ = nullptr;
  QLabel *weekProfit_ = nullptr;
  QPushButton *reportButton_ = nullptr;
  QPushButton *closeButton_ = nullptr;
  std::vector<QPushButton *> chartSaveButtons_;
  QAction *closeAction_ = nullptr, *helpAction_ = nullptr;
  QAction *saveReportAction_ = nullptr;
  bool placed_ = false; // the kept place was brought back
  int thinnedTo_[2] = {0, 0};
  QString hoverText_;
};
