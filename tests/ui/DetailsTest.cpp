// The details window: the breakdown, the best plans, the comparison without
// switching, the charts, the warnings, copying, the report and the pictures.

#include "tests/support/GuiTestSupport.h"
#include "tests/support/OwnSettings.h"

#include "model/CalculationAnswer.h"
#include "model/DayOutcomes.h"
#include "model/CurveLimits.h"
#include "model/PlanLimits.h"
#include "model/PlanReport.h"
#include "widgets/Grids.h"
#include "tests/support/ExampleProblem.h"
#include "ui/help/CalculationHelp.h"
#include "ui/details/ReportText.h"
#include "core/Float.h"
#include "ui/details/DetailsParts.h"
#include "ui/details/DetailsWindow.h"
#include "ui/main/Unit1.h"
#include "ui/settings/UserSettings.h"
#include "ui/main/Titles.h"
#include "ui/main/CaseDocument.h"
#include "ui/record/CaseRecord.h"
#include "ui/record/DemandWindow.h"
#include "ui/record/WeekPanel.h"
#include "document/SalesRecordCsv.h"
#include "document/TableReader.h"

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>
#include <QLabel>
#include <QGraphicsTextItem>
#include <QHeaderView>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QScatterSeries>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QTextCursor>
#include <QImage>
#include <QLocale>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <limits>
#include <functional>
#include <memory>
#include <optional>

// Checks what the details window shows for a calculation, against figures of the built-in example
// written out by hand. Before each test a new main window is made, with a separate details window
// reading that window's grids. Most tests hand a problem and a plan straight to the details
// window, wait for its background analysis to end, and then read tables, charts, files or report
// texts. Later tests go through the main window instead, with its own details window, so they
// first run a real calculation. Charts can be measured or pointed at only once their tab is
// showing and laid out.
Q_DECLARE_METATYPE(std::function<void(TStockProblem &)>)
Q_DECLARE_METATYPE(DetailsWindow::ChartKind)

namespace {

// Stocks in the titles' order: 31 of the first, none of the second, 30 of the third. On the
// unchanged example this plan earns 15.384 + 0 + 29.9152 = 45.2992, the total that many tests
// below look for. On a changed problem it is merely a plan to show.
constexpr TOrderPlan BestExamplePlan{{31, 0, 30}};

// The built-in example's titles, named in the group's language.
QString titleName(int title) {
  // Both lists keep the order of the problem's arrays, so the index is the same title number as in
  // Stock or PurchasePrice. It must be 0 to 2; nothing checks it.
  const char *const russian[] = {"Известия", "Правда", "SPID-инфо"};
  const char *const english[] = {"Izvestia", "Pravda", "SPID-info"};
  return Said(russian[title], english[title]);
}

// A number text of the built-in example with the separator in force.
QString num(const char *text) { return QString::fromStdString(withSeparator(text, DecimalSeparator())); }

// The texts of row r, one for each column. A cell without an item gives an empty text, so
// positions stay aligned with the columns and mid(0, 3) picks the three titles. The row's caption
// is in the vertical header and is not part of the list.
QStringList row(const QTableWidget *table, int r) {
  QStringList cells;
  for (int c = 0; c < table->columnCount(); ++c)
    cells << (table->item(r, c) ? table->item(r, c)->text() : QString());
  return cells;
}

// Finds a row by its caption, so that tests need not know the order of the rows. The first match
// wins. With no match the result is -1, for which row() returns empty texts, and the comparison
// fails instead of reading a wrong row.
int rowNamed(const QTableWidget *table, const QString &caption) {
  for (int r = 0; r < table->rowCount(); ++r)
    if (table->verticalHeaderItem(r) && table->verticalHeaderItem(r)->text() == caption)
      return r;
  return -1;
}

// Keeps the order in which the chart holds its series, so in the profit chart the index is the
// title's number. Series of other kinds, such as the scatter series of the demand chart, are left
// out.
QList<QLineSeries *> lineSeries(QChartView *view) {
  QList<QLineSeries *> out;
  for (QAbstractSeries *series : view->chart()->series())
    if (auto *line = qobject_cast<QLineSeries *>(series))
      out << line;
  return out;
}

// Where the pointer goes to point at Value of Series, Off pixels beside it.
QPoint pointerAt(QChartView *view, QAbstractSeries *series, const QPointF &value, QPoint off = {}) {
  // The value goes from axis units to chart coordinates, then to the scene, then to pixels of the
  // viewport. That is why the mouse moves in the tests are sent to view->viewport() and not to the
  // view. The plot must be laid out first, or the position means nothing.
  const QPointF inChart = view->chart()->mapToPosition(value, series);
  return view->mapFromScene(view->chart()->mapToScene(inChart)) + off;
}

// The pages of a PDF, counted by their page objects.
int pdfPages(const QByteArray &pdf) {
  // The text searched for is 11 bytes long and also begins "/Type /Pages", the node that groups
  // pages. The byte at offset 11 tells them apart: an "s" there is the group and is not counted.
  int pages = 0;
  for (qsizetype at = pdf.indexOf("/Type /Page"); at >= 0; at = pdf.indexOf("/Type /Page", at + 1))
    if (pdf.mid(at + 11, 1) != "s")
      ++pages;
  return pages;
}

// What makes a chart hard to read once it is laid out: a text cut short
// ("…"), an axis with fewer than three labels, labels on top of each
// other, a plot too small to read a line in. Nothing when it reads well.
QString unreadable(QChartView *view) {
  QChart *chart = view->chart();
  const QRectF area = chart->mapRectToScene(chart->plotArea());
  if (area.width() < 200 || area.height() < 120)
    return QStringLiteral("plot of %1 × %2").arg(area.width()).arg(area.height());
  std::vector<QRectF> below, left;
  for (QGraphicsItem *item : view->scene()->items()) {
    auto *text = qgraphicsitem_cast<QGraphicsTextItem *>(item);
    if (!text || !text->isVisible() || !chart->isAncestorOf(text))
      continue;
    const QString label = text->toPlainText();
    if (label.contains(QChar(0x2026)))
      return QStringLiteral("cut: ") + label;
    const QRectF box = text->mapRectToScene(text->boundingRect());
    const bool figure =
        !label.isEmpty() && std::none_of(label.begin(), label.end(), [](QChar c) { return c.isLetter(); });
    if (figure && box.top() >= area.bottom() - 2)
      below.push_back(box);
    else if (figure && box.right() <= area.left() + 2)
      left.push_back(box);
  }
  if (below.size() < 3 || left.size() < 3)
    return QStringLiteral("labels: %1 below, %2 at the left").arg(below.size()).arg(left.size());
  std::sort(below.begin(), below.end(), [](const QRectF &a, const QRectF &b) { return a.left() < b.left(); });
  for (size_t i = 1; i < below.size(); ++i)
    if (below[i - 1].right() > below[i].left())
      return QStringLiteral("labels below overlap");
  std::sort(left.begin(), left.end(), [](const QRectF &a, const QRectF &b) { return a.top() < b.top(); });
  for (size_t i = 1; i < left.size(); ++i)
    if (left[i - 1].bottom() > left[i].top())
      return QStringLiteral("labels at the left overlap");
  for (const QAbstractAxis *axis : chart->axes()) {
    bool whole = false;
    for (QGraphicsItem *item : view->scene()->items())
      if (auto *text = qgraphicsitem_cast<QGraphicsTextItem *>(item))
        whole = whole || (text->isVisible() && text->toPlainText() == axis->titleText());
    if (!whole)
      return QStringLiteral("axis title not whole: ") + axis->titleText();
  }
  return QString();
}

// The money cells of the details window's tables, by table: a money
// figure for the seller reads to the kopeck in every one of them.
bool isMoneyText(const QString &text) {
  return QRegularExpression(QStringLiteral("^-?\\d+[.,]\\d\\d$")).match(text).hasMatch();
}

} // namespace

class DetailsTest : public QObject {
  Q_OBJECT

  std::unique_ptr<TForm1> form_;
  // Works on the grids of form_ through the pointers given to it in init, so it has to be
  // destroyed before form_. It is not the window that form_ opens itself; tests of the main
  // window's commands use form_->detailsWindow() or showDetails().
  std::unique_ptr<DetailsWindow> details_;

  // Shows a calculation and returns when its analysis has ended, so the tables can be read at
  // once. No plan stands for a search that found no profit, and the default limits mean none are
  // set. A failed check here leaves only this helper: the calling test goes on and fails at its
  // own comparisons.
  void show(const TStockProblem &problem, std::optional<TOrderPlan> plan, bool cancelled = false,
            const TPlanLimits &limits = TPlanLimits{}) {
    // The spy is attached before the calculation is handed over, so an analysis that ends quickly
    // is still counted.
    QSignalSpy done(details_.get(), &DetailsWindow::analysisFinished);
    details_->showCalculation(problem, plan, cancelled, limits);
    QVERIFY(done.wait(20000));
  }

  // Clicks "=" and waits for the search to end and, with details, for their
  // analysis too.
  void calculate(DetailsWindow *details) {
    // A spy needs an object to watch, so it exists only when a details window is given. It is
    // attached before the click and checked by its count below: wait() looks for a further signal,
    // and would time out if the analysis had already finished during the first wait.
    std::optional<QSignalSpy> analysed;
    if (details)
      analysed.emplace(details, &DetailsWindow::analysisFinished);
    QSignalSpy finished(form_.get(), &TForm1::calculationFinished);
    form_->Button2->Click();
    QVERIFY(finished.wait(20000));
    // The analysis may have ended while the calculation's end was awaited.
    if (details)
      QTRY_VERIFY_WITH_TIMEOUT(!analysed->isEmpty(), 20000);
  }

private slots:
  void initTestCase() {
    // Comes before the first init, which clears UserSettings(), so the settings are switched
    // before anything is erased from them.
    UseOwnSettings();
    // A signal spy keeps arguments as QVariant, so the grid pointer type is registered before
    // cellActivated is watched. warningActivatesItsCell reads the pointer back out of the spy.
    qRegisterMetaType<TStringGrid *>();
  }
  void init() {
    // Each test's window at the size it is given, not the last one's.
    UserSettings()->clear();
    // The main window is not shown here. The tests need its grids and actions, and the one that
    // presses F1 shows it first, because a key reaches a shortcut only in an active window.
    form_ = std::make_unique<TForm1>();
    form_->DoCreate();
    details_ = std::make_unique<DetailsWindow>();
    details_->setTables(form_->pricelist, form_->demandlist, form_->resultlist);
    // A known size, since the room for charts and columns depends on it. Tests about widths set
    // their own.
    details_->resize(800, 600);
    details_->show();
  }
  // The details window goes first because it points at grids that form_ owns. The numeric locale
  // is put back here, not at the end of a test, so that a failed or skipped test does not leave
  // its separator to the next one.
  void cleanup() {
    details_.reset();
    form_.reset();
    ResetNumericLocale();
  }

  // The state before any showCalculation: a sentence saying so, and tables without rows instead of
  // rows of zeros.
  void saysWhenThereIsNoCalculation() {
    QVERIFY(details_->stateText().contains(Said("ещё не было", "Nothing has been calculated yet")));
    QCOMPARE(details_->planTable()->rowCount(), 0);
    QCOMPARE(details_->topTable()->rowCount(), 0);
    QCOMPARE(details_->warningTable()->rowCount(), 0);
  }

  void showsTheExamplesFigures_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<char>("separator");
    QTest::newRow("comma") << "ru_RU.UTF-8" << ',';
    QTest::newRow("point") << "C.UTF-8" << '.';
  }
  void showsTheExamplesFigures() {
    QFETCH(QString, locale);
    QFETCH(char, separator);
    if (!UseNumericLocale(locale.toStdString(), separator))
      QSKIP("no locale with that decimal separator can be made here (localedef and the locale sources)");
    show(InitialExample(), BestExamplePlan);

    QTableWidget *plan = details_->planTable();
    QCOMPARE(plan->columnCount(), 4);
    QCOMPARE(row(plan, rowNamed(plan, Said("Заказать, экз.", "Order, copies"))), (QStringList{"31", "0", "30", "61"}));
    QCOMPARE(row(plan, rowNamed(plan, Said("Прибыль", "Profit"))),
             (QStringList{num("15,38"), num("0,00"), num("29,92"), num("45,30")}));
    QCOMPARE(row(plan, rowNamed(plan, Said("Спрос своих покупателей, экз.", "Own customers' demand, copies"))),
             (QStringList{num("23,6"), num("23,3"), num("22,9"), num("69,8")}));
    QCOMPARE(
        row(plan, rowNamed(plan, Said("Уходят к другим газетам, экз.", "Switching to other titles, copies"))).mid(0, 3),
        (QStringList{num("0,292"), num("8,155"), num("0,56")}));
    QCOMPARE(row(plan, rowNamed(plan, Said("Спрос удовлетворён", "Demand met"))).mid(0, 3),
             (QStringList{num("93,8 %"), num("0,0 %"), num("93,9 %")}));
    QCOMPARE(row(plan, rowNamed(plan, Said("Выручка от продаж", "Sales revenue"))).mid(0, 3),
             (QStringList{num("30,86"), num("0,00"), num("59,89")}));
    // Every row says what it is.
    for (int r = 0; r < plan->rowCount(); ++r)
      QVERIFY(!plan->verticalHeaderItem(r)->toolTip().isEmpty());

    QTableWidget *top = details_->topTable();
    QCOMPARE(top->rowCount(), 10);
    QCOMPARE(row(top, 0),
             (QStringList{"31", "0", "30", num("15,38"), num("0,00"), num("29,92"), num("45,30"), num("0,00")}));
    QCOMPARE(row(top, 1),
             (QStringList{"32", "0", "30", num("15,20"), num("0,00"), num("29,87"), num("45,07"), num("0,23")}));
    QCOMPARE(row(top, 9).mid(0, 3), (QStringList{"31", "2", "29"}));

    QTableWidget *noSwitch = details_->noSwitchTable();
    QCOMPARE(noSwitch->rowCount(), 7);
    QStringList withStocks, withoutStocks;
    for (int t = 0; t < TitleCount; ++t) {
      withStocks << noSwitch->item(t, 0)->text();
      withoutStocks << noSwitch->item(t, 1)->text();
    }
    QCOMPARE(withStocks, (QStringList{"31", "0", "30"}));
    QCOMPARE(withoutStocks, (QStringList{"30", "20", "30"}));
    QCOMPARE(row(noSwitch, 6), (QStringList{num("45,30"), num("32,12"), num("13,18")}));
  }

  // Within limits: the best plans are those within them, the limits' tab
  // sets the plan beside the best without them, says what the limits cost
  // a day and which hold the plan at their edge, and the report has it.
  void limitsTabComparesWithTheBestWithoutThem() {
    TPlanLimits limits;
    limits.Budget = 20;
    const TStockProblem problem = InitialExample();
    std::optional<TOrderPlan> within;
    TSearchControl control;
    SearchBestPlan(
        problem, limits, [&](const TOrderPlan &p, const TPlanOutcome &) { within = p; }, control);
    QVERIFY(within);
    show(problem, within, false, limits);
    const int tab = details_->tabs()->indexOf(details_->limitsTable()->parentWidget());
    QVERIFY(details_->tabs()->isTabVisible(tab));
    QTableWidget *table = details_->limitsTable();
    const double withTotal = EvaluatePlan(problem, *within).Total;
    const double cost = StoreDouble(static_cast<long double>(45.2992) - withTotal);
    QCOMPARE(row(table, 6), (QStringList{ReportText::kopecks(withTotal, DecimalSeparator()), num("45,30"),
                                         ReportText::kopecks(cost, DecimalSeparator())}));
    const QString note = details_->tabs()->widget(tab)->findChild<QLabel *>()->text();
    QVERIFY2(note.contains(Said("Ограничения стоят %1 в день", "The limits cost %1 per day")
                               .arg(ReportText::kopecks(cost, DecimalSeparator()))),
             qPrintable(note));
    QVERIFY2(
        note.contains(Said("План упирается в ограничения: бюджет", "The plan is at the edge of these limits: budget")),
        qPrintable(note));
    for (int r = 0; r < details_->topTable()->rowCount(); ++r) {
      const QStringList stocks = row(details_->topTable(), r).mid(0, 3);
      const TOrderPlan plan{{stocks[0].toInt(), stocks[1].toInt(), stocks[2].toInt()}};
      QVERIFY2(MeetsLimits(problem, limits, plan), qPrintable(stocks.join(QLatin1Char(','))));
    }
    const QString report = Report::Texts(details_->report()).join(QLatin1Char('\n'));
    QVERIFY(report.contains(Said("Ограничения стоят", "The limits cost")));

    // Without limits the tab goes.
    show(problem, BestExamplePlan);
    QVERIFY(!details_->tabs()->isTabVisible(tab));
  }

  // Where the limits rule out ordering nothing and every plan loses money,
  // the plan without switching is the best within the limits, not none: the
  // column showed "—" and switching was said to be worth -2.5 a day.
  void noSwitchTabTakesTheBestPlanWithinTheLimitsAtALoss() {
    TStockProblem problem = InitialExample();
    problem.PurchasePrice[0] = 1.5;
    problem.PurchasePrice[1] = 1.5;
    problem.PurchasePrice[2] = 2.5;
    TPlanLimits limits;
    limits.MinStock[0] = 5;
    const TCalculationAnswer answer = AnswerCalculation(problem, limits);
    QCOMPARE(int(answer.Kind), int(TAnswerKind::AtALoss));
    show(problem, answer.Best->Plan, false, limits);
    QTableWidget *noSwitch = details_->noSwitchTable();
    QStringList withoutStocks;
    for (int t = 0; t < TitleCount; ++t)
      withoutStocks << noSwitch->item(t, 1)->text();
    QCOMPARE(withoutStocks, (QStringList{"5", "0", "0"}));
    const double alone = EvaluatePlan(WithoutSwitching(problem), TOrderPlan{{5, 0, 0}}).Total;
    const double worth = StoreDouble(static_cast<long double>(answer.Best->Outcome.Total) - alone);
    QCOMPARE(row(noSwitch, 6), (QStringList{ReportText::kopecks(answer.Best->Outcome.Total, DecimalSeparator()),
                                            num("-2,62"), ReportText::kopecks(worth, DecimalSeparator())}));
    QCOMPARE(ReportText::kopecks(worth, DecimalSeparator()), num("0,12"));
    const QString note = details_->noSwitchNote();
    QVERIFY2(note.contains(Said("Переключение покупателей стоит при этих таблицах %1 в день",
                                "With these tables, switching customers are worth %1 per day")
                               .arg(num("0,12"))),
             qPrintable(note));
    QVERIFY2(note.contains(Said("Без переключения ни один план в пределах ограничений не приносит прибыли; показан "
                                "лучший из них.",
                                "Without switching no plan within the limits makes a profit; the best of them is "
                                "shown.")),
             qPrintable(note));
  }

  void followsANewCalculation() {
    show(InitialExample(), BestExamplePlan);
    QVERIFY(details_->stateText().contains(Said("последнего расчёта", "The details of the last calculation")));

    // All shares 0: the best plan is 30, 20, 30 with 32,12.
    const TStockProblem noSwitching = WithoutSwitching(InitialExample());
    show(noSwitching, TOrderPlan{{30, 20, 30}}, true);
    QTableWidget *plan = details_->planTable();
    QCOMPARE(row(plan, rowNamed(plan, Said("Заказать, экз.", "Order, copies"))), (QStringList{"30", "20", "30", "80"}));
    QCOMPARE(row(plan, rowNamed(plan, Said("Прибыль", "Profit"))).last(), num("32,12"));
    QCOMPARE(row(details_->topTable(), 0).mid(0, 3), (QStringList{"30", "20", "30"}));
    QCOMPARE(row(details_->noSwitchTable(), 6), (QStringList{num("32,12"), num("32,12"), num("0,00")}));
    QVERIFY(details_->stateText().contains(Said("прерван", "was stopped")));

    details_->setTablesChanged(true);
    QVERIFY(details_->stateText().contains(Said("Таблицы изменены", "The tables have changed")));
    details_->setTablesChanged(false);
    QVERIFY(!details_->stateText().contains(Said("Таблицы изменены", "The tables have changed")));

    // No plan with a profit: the breakdown says so, the best plans still come.
    TStockProblem loss = InitialExample();
    for (double &price : loss.PurchasePrice)
      price = 5;
    show(loss, std::nullopt);
    QCOMPARE(plan->rowCount(), 0);
    QCOMPARE(details_->topTable()->rowCount(), 10);
    QCOMPARE(row(details_->topTable(), 0).mid(0, 3), (QStringList{"0", "0", "0"}));

    details_->clearCalculation();
    QVERIFY(details_->stateText().contains(Said("ещё не было", "Nothing has been calculated yet")));
    QCOMPARE(details_->topTable()->rowCount(), 0);
  }

  void chartsHoldThreeCurvesOfEveryStock() {
    show(InitialExample(), BestExamplePlan);
    details_->tabs()->setCurrentIndex(3);
    // The chart is laid out once its tab shows.
    QTRY_VERIFY(details_->chartView(DetailsWindow::ChartKind::Profit)->chart()->plotArea().width() > 50);

    const QList<QLineSeries *> profit = lineSeries(details_->chartView(DetailsWindow::ChartKind::Profit));
    QCOMPARE(profit.size(), 3);
    for (int t = 0; t < TitleCount; ++t) {
      QCOMPARE(profit[t]->count(), 51);
      QCOMPARE(profit[t]->name(), titleName(t));
      // The best plan's stock is marked, and that point is the best total.
      const int best = BestExamplePlan.Stock[t];
      QCOMPARE(profit[t]->pointConfiguration(best).value(QXYSeries::PointConfiguration::Visibility).toBool(), true);
      QCOMPARE(profit[t]->at(best).y(), 45.299199999999999);
      QCOMPARE(profit[t]->pointsConfiguration().size(), 1);
    }
    // The demand distributions are no curves: their series only name the
    // titles, the stems are drawn apart.
    QChart *demand = details_->chartView(DetailsWindow::ChartKind::Demand)->chart();
    QCOMPARE(demand->series().size(), 3);
    for (int t = 0; t < TitleCount; ++t) {
      QVERIFY(qobject_cast<QScatterSeries *>(demand->series()[t]));
      QCOMPARE(demand->series()[t]->name(), profit[t]->name());
    }

    // Values of the point under the pointer, with the window's separator.
    QChartView *view = details_->chartView(DetailsWindow::ChartKind::Profit);
    QTest::mouseMove(view->viewport(), pointerAt(view, profit[0], QPointF(31, 45.2992), QPoint(3, -2)));
    QCOMPARE(details_->hoverText(),
             Said("Известия: запас 31 экз., итого ", "Izvestia: stock 31 copies, total ") + num("45,30"));
  }

  void longCurvesAreThinnedToThePlotWidth() {
    // The largest level 5000: 5001 stocks per curve, in a chart a few
    // hundred pixels wide. The analysis runs to its end: a stop at once
    // could come before any plan was ranked, and leave the best plans empty.
    TStockProblem problem = InitialExample();
    problem.Level[5] = 5000;
    // Done by hand instead of through show(), because 5001 stocks for a title may need more than
    // the 20 seconds allowed there.
    QSignalSpy done(details_.get(), &DetailsWindow::analysisFinished);
    details_->showCalculation(problem, BestExamplePlan, false);
    QVERIFY(done.wait(60000));
    details_->tabs()->setCurrentIndex(3);

    // Once the tab shows, the chart is laid out and its curves are thinned
    // to the plot area's width (a new chart each time).
    QChartView *view = details_->chartView(DetailsWindow::ChartKind::Profit);
    // The series are fetched anew on each try. A pointer kept from an earlier try could belong to
    // a chart that has been replaced since.
    QTRY_VERIFY(view->chart()->plotArea().width() > 50 && !lineSeries(view).isEmpty() &&
                lineSeries(view)[0]->count() <= static_cast<int>(view->chart()->plotArea().width()));
    const QList<QLineSeries *> profit = lineSeries(view);
    QCOMPARE(profit.size(), 3);
    const int width = static_cast<int>(view->chart()->plotArea().width());
    QVERIFY2(width > 50 && width < 1000, qPrintable(QString::number(width)));
    // The curve of the first title with a point limit far above 5001, so nothing is thinned. Its
    // highest and lowest totals are the measure for the drawn curve.
    const std::vector<TCurvePoint> full = ProfitCurve(problem, BestExamplePlan, 0, 1 << 30);
    QCOMPARE(full.size(), size_t(5001));
    double highest = full.front().Total, lowest = full.front().Total;
    for (const TCurvePoint &p : full) {
      highest = std::max(highest, p.Total);
      lowest = std::min(lowest, p.Total);
    }
    for (QLineSeries *series : profit) {
      // At most one point for each pixel of width, yet at least four, so a curve that collapsed to
      // almost nothing fails too.
      QVERIFY2(series->count() <= width && series->count() >= 4, qPrintable(QString::number(series->count())));
      // Thinning must keep the end of the curve, or the line would stop short of the largest
      // stock.
      QCOMPARE(series->at(series->count() - 1).x(), 5000.0);
    }
    double seenHigh = profit[0]->at(0).y(), seenLow = seenHigh;
    for (const QPointF &p : profit[0]->points()) {
      seenHigh = std::max(seenHigh, p.y());
      seenLow = std::min(seenLow, p.y());
    }
    // Picking stocks at even steps could miss the peak or the lowest point. The drawn curve must
    // still contain both, or the chart would show a wrong best total.
    QCOMPARE(seenHigh, highest);
    QCOMPARE(seenLow, lowest);
    QVERIFY(details_->topTable()->rowCount() > 0);
  }

  // Regression: the value showed only with the pointer right on a curve's
  // line, at about one pixel in eleven.
  void pointerShowsTheNearestPointAnywhere_data() {
    QTest::addColumn<DetailsWindow::ChartKind>("kind");
    QTest::newRow("profit") << DetailsWindow::ChartKind::Profit;
    QTest::newRow("demand") << DetailsWindow::ChartKind::Demand;
  }
  void pointerShowsTheNearestPointAnywhere() {
    QFETCH(DetailsWindow::ChartKind, kind);
    show(InitialExample(), BestExamplePlan);
    details_->tabs()->setCurrentIndex(3);
    QChartView *view = details_->chartView(kind);
    QTRY_VERIFY(view->chart()->plotArea().width() > 100);
    const QRectF area = view->chart()->plotArea();
    // Every pixel across the middle of the plot names a point.
    for (int x = static_cast<int>(area.left()) + 1; x < static_cast<int>(area.right()); ++x) {
      const QPointF inChart(x, area.center().y());
      const QPoint at = view->mapFromScene(view->chart()->mapToScene(inChart));
      details_->findChild<QTabWidget *>()->setFocus();
      QTest::mouseMove(view->viewport(), at);
      QVERIFY2(!details_->hoverText().isEmpty(), qPrintable(QString::number(x)));
    }
    // Beside each point, that point: a stock's total, or a level's share
    // (pointed at halfway up, on the middle title's stem).
    QAbstractSeries *series = view->chart()->series()[kind == DetailsWindow::ChartKind::Profit ? 0 : 1];
    if (kind == DetailsWindow::ChartKind::Profit) {
      const auto *line = static_cast<QXYSeries *>(series);
      for (int i = 0; i < line->count(); i += 5) {
        const QPointF p = line->at(i);
        QTest::mouseMove(view->viewport(), pointerAt(view, series, p, QPoint(2, 2)));
        QCOMPARE(details_->hoverText(), Said("Известия: запас %1 экз., итого %2", "Izvestia: stock %1 copies, total %2")
                                            .arg(p.x())
                                            .arg(ReportText::kopecks(p.y(), DecimalSeparator())));
      }
    } else {
      const double shares[] = {4, 24, 33, 20, 12, 7};
      for (int k = 0; k < 6; ++k) {
        QTest::mouseMove(view->viewport(), pointerAt(view, series, QPointF(10 * k, shares[k] / 2)));
        QCOMPARE(details_->hoverText(),
                 Said("Правда: спрос %1 экз. в %2 % дней", "Pravda: demand %1 copies on %2 % of days")
                     .arg(10 * k)
                     .arg(shares[k]));
      }
    }
  }

  // Regression: the demand distribution was a line through its points.
  void demandIsDrawnAsStems() {
    show(InitialExample(), BestExamplePlan);
    details_->tabs()->setCurrentIndex(3);
    QChartView *view = details_->chartView(DetailsWindow::ChartKind::Demand);
    QTRY_VERIFY(view->chart()->plotArea().width() > 100);
    QChart *chart = view->chart();
    QAbstractSeries *izvestia = chart->series()[0];
    // The scatter series draws no distribution itself, but it carries the title's colour, which
    // the stems share.
    const QColor colour = static_cast<QXYSeries *>(izvestia)->color();
    const QImage image = view->grab().toImage();
    auto pixel = [&](const QPointF &value, int dx) {
      const QPoint at = pointerAt(view, izvestia, value, QPoint(dx, 0));
      // The grabbed picture can have more pixels than the widget has units on a dense screen, so
      // the position is multiplied by the ratio before a pixel is read.
      return image.pixelColor(at * image.devicePixelRatio());
    };
    auto near = [](const QColor &a, const QColor &b) {
      // The differences of the three channels are added, and less than 60 counts as the same
      // colour. Smoothed edges blend with the background, so exact equality would miss the stem.
      return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) < 60;
    };
    // Halfway up the stem of 37 % at level 20, within a few pixels of it.
    bool stem = false;
    // The three titles' stems stand beside each other at a level, so the first title's lies a
    // little to the side of it. One pixel of its colour in the strip is enough.
    for (int dx = -8; dx <= 8; ++dx)
      stem = stem || near(pixel(QPointF(20, 18), dx), colour);
    QVERIFY(stem);
    // Between the levels 10 (17 %) and 20 (37 %), where a line would pass
    // at 27 %, nothing of the title's colour.
    for (double y = 1; y < 40; y += 0.5)
      QVERIFY2(!near(pixel(QPointF(15, y), 0), colour), qPrintable(QString::number(y)));
  }

  // Regression: at 100,000 copies the axis read "10… 20…".
  void axisLabelsAreWholeNumbersThatFit_data() {
    // Four largest levels at two window widths, eight rows in all. The labels grow longer as the
    // level grows, and the narrow window leaves them less room.
    QTest::addColumn<int>("largest");
    QTest::addColumn<int>("width");
    for (int largest : {50, 5000, 100000, 262143})
      for (int width : {980, 640})
        QTest::addRow("%d copies, %d px", largest, width) << largest << width;
  }
  void axisLabelsAreWholeNumbersThatFit() {
    QFETCH(int, largest);
    QFETCH(int, width);
    TStockProblem problem = InitialExample();
    problem.Level[5] = largest;
    details_->resize(width, 600);
    QSignalSpy done(details_.get(), &DetailsWindow::analysisFinished);
    details_->showCalculation(problem, BestExamplePlan, false);
    // The axes depend on the largest level and not on the ranked plans, so the long searches are
    // stopped at once. The stop still ends with analysisFinished, for which the test waits next.
    if (largest > 5000)
      details_->stopAnalysis();
    QVERIFY(done.wait(60000));
    details_->tabs()->setCurrentIndex(3);
    // What is wrong with a chart's axis labels; nothing once it is laid out
    // and its ticks placed.
    auto faults = [](QChartView *view) -> QString {
      if (view->chart()->plotArea().width() <= 50)
        return QStringLiteral("not laid out");
      // In scene coordinates, as the boxes of the text items below are, so that the two can be
      // compared.
      const QRectF area = view->chart()->mapRectToScene(view->chart()->plotArea());
      std::vector<QRectF> below;
      for (QGraphicsItem *item : view->scene()->items()) {
        auto *text = qgraphicsitem_cast<QGraphicsTextItem *>(item);
        if (!text || !text->isVisible())
          continue;
        const QString label = text->toPlainText();
        // U+2026 is the ellipsis put in place of a text that did not fit. This looks at each
        // visible text of the chart, not just at the stocks' axis.
        if (label.contains(QChar(0x2026)))
          return QStringLiteral("cut: ") + label;
        const QRectF box = text->mapRectToScene(text->boundingRect());
        // The stocks' axis: whole numbers, apart from each other.
        if (box.top() >= area.bottom() && !label.isEmpty() &&
            std::none_of(label.begin(), label.end(), [](QChar c) { return c.isLetter(); })) {
          QString digits = label;
          // Digits may be grouped by a blank, a no-break space or a narrow one, depending on the
          // language. Without them "100 000" becomes 100000 and passes, while "10.5" fails to
          // convert.
          digits.remove(QRegularExpression(QStringLiteral("[\\s\\x{00A0}\\x{202F}]")));
          bool whole = false;
          digits.toLongLong(&whole);
          if (!whole)
            return QStringLiteral("not whole: ") + label;
          below.push_back(box);
        }
      }
      // Too few labels would make the overlap check below pass with nothing to compare, and a
      // chart still placing its ticks looks just like that.
      if (below.size() < 3)
        return QStringLiteral("labels below: %1").arg(below.size());
      // The scene lists its items in no order useful here, so they are sorted from left to right.
      // After that only neighbours need comparing.
      std::sort(below.begin(), below.end(), [](const QRectF &a, const QRectF &b) { return a.left() < b.left(); });
      for (size_t i = 1; i < below.size(); ++i)
        if (below[i - 1].right() > below[i].left())
          return QStringLiteral("labels overlap");
      return QString();
    };
    for (DetailsWindow::ChartKind kind : {DetailsWindow::ChartKind::Profit, DetailsWindow::ChartKind::Demand})
      QTRY_VERIFY2(faults(details_->chartView(kind)).isEmpty(), qPrintable(faults(details_->chartView(kind))));
  }

  // Regression: "Меньше лучшего на" was cut even at 980 pixels.
  void columnsFitTheirTexts() {
    // Profits of 15 digits, and a long warning.
    TStockProblem problem = InitialExample();
    // One factor for the three kinds of price makes the amounts long without changing how they
    // stand to each other.
    for (int t = 0; t < TitleCount; ++t) {
      problem.PurchasePrice[t] *= 123456789.123;
      problem.SalePrice[t] *= 123456789.123;
      problem.ReturnPrice[t] *= 123456789.123;
    }
    // A hand-back price equal to the purchase price draws a warning. Without one the table of
    // warnings would have no rows, and the check for rows below would fail.
    problem.ReturnPrice[2] = problem.PurchasePrice[2];
    details_->resize(980, 640);
    show(problem, BestExamplePlan);
    for (int tab = 0; tab < details_->tabs()->count(); ++tab) {
      if (!details_->tabs()->isTabVisible(tab))
        continue; // a tab of what this calculation does not have (limits)
      details_->tabs()->setCurrentIndex(tab);
      for (QTableWidget *table : details_->tabs()->widget(tab)->findChildren<QTableWidget *>()) {
        // An empty table would pass the width checks without any text having been measured.
        QVERIFY(table->rowCount() > 0);
        QTRY_VERIFY(table->isVisible());
        QHeaderView *header = table->horizontalHeader();
        for (int c = 0; c < table->columnCount(); ++c) {
          // The hint is the width the column's caption needs, so this check is for the header; the
          // cells are measured separately below.
          QVERIFY2(header->sectionSize(c) >= header->sectionSizeHint(c), qPrintable(table->objectName()));
          // Each cell's text, on one line or wrapped at its words.
          for (int r = 0; r < table->rowCount(); ++r) {
            if (!table->item(r, c))
              continue;
            const QString text = table->item(r, c)->text();
            // The text is laid out in the column's width less 6 pixels of margin, wrapped at
            // words. It comes out wider if a single word does not fit, and higher than the row if
            // the lines do not.
            const QRect needs = table->fontMetrics().boundingRect(QRect(0, 0, header->sectionSize(c) - 6, 10000),
                                                                  Qt::TextWordWrap, text);
            QVERIFY2(needs.width() <= header->sectionSize(c) - 6 && needs.height() <= table->rowHeight(r),
                     qPrintable(text));
          }
        }
        // All of it in view: nothing to scroll to.
        QVERIFY2(table->horizontalScrollBar()->maximum() == 0, qPrintable(table->objectName()));
      }
    }
  }

  // Each row breaks one rule in one place. Prices: title t is grid row t + 1, purchase, sale and
  // hand-back are columns 1 to 3, and the share going to title u is column 4 + u, so
  // SwitchShare[2][1] is cell (5, 3). Demand: level k is column k + 1 of row 0, and the
  // frequencies stand below it, so Frequency[2][3] is cell (4, 3).
  void warningActivatesItsCell_data() {
    QTest::addColumn<std::function<void(TStockProblem &)>>("change");
    QTest::addColumn<bool>("prices");
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("text");
    using P = TStockProblem;
    // The lambdas are wrapped in std::function because the column is declared with that type, and
    // Qt Test accepts only values of exactly the declared type.
    QTest::newRow("shares above one") << std::function([](P &p) { p.SwitchShare[1][0] = 0.95; }) << true << 4 << 2
                                      << Said("в сумме больше 1", "add up to more than 1");
    // Regression: the English window quoted the title in «».
    QTest::newRow("sale not above purchase") << std::function([](P &p) { p.SalePrice[2] = 1.0; }) << true << 2 << 3
                                             << Said("Цена продажи «SPID-инфо» не выше цены закупки",
                                                     "The sale price of “SPID-info” is not above its purchase price");
    // Equal to the purchase price of 0.5, which already counts as not below it.
    QTest::newRow("hand-back not below purchase")
        << std::function([](P &p) { p.ReturnPrice[0] = 0.5; }) << true << 3 << 1
        << Said("не ниже цены закупки", "is not below its purchase price");
    // The warning is about a whole row of frequencies, so it points at the first cell of that row.
    QTest::newRow("no demand") << std::function([](P &p) {
      for (double &f : p.Frequency[1])
        f = 0;
    }) << false << 1 << 2 << Said("все частоты", "All demand frequencies");
    QTest::newRow("negative share") << std::function([](P &p) { p.SwitchShare[2][1] = -0.1; }) << true << 5 << 3
                                    << Said("Отрицательная доля", "Negative share");
    // With -5 in front of 10 the levels still ascend, so this gives one warning and not two.
    QTest::newRow("negative level") << std::function([](P &p) { p.Level[0] = -5; }) << false << 1 << 0
                                    << Said("Отрицательный уровень", "Negative demand level");
    QTest::newRow("negative frequency") << std::function([](P &p) { p.Frequency[2][3] = -1; }) << false << 4 << 3
                                        << Said("Отрицательная частота", "Negative demand frequency");
    // The level before it is 20 as well. Equal neighbours count as not ascending, and the cell
    // named is the second of the pair.
    QTest::newRow("levels not increasing") << std::function([](P &p) { p.Level[3] = 20; }) << false << 4 << 0
                                           << Said("не по возрастанию", "not ascending");
  }
  void warningActivatesItsCell() {
    QFETCH(std::function<void(TStockProblem &)>, change);
    QFETCH(bool, prices);
    QFETCH(int, col);
    QFETCH(int, row);
    QFETCH(QString, text);
    TStockProblem problem = InitialExample();
    change(problem);
    show(problem, BestExamplePlan);

    QTableWidget *warnings = details_->warningTable();
    // Exactly one, since the unchanged example has none: a change must not set off a second
    // warning elsewhere.
    QCOMPARE(warnings->rowCount(), 1);
    QVERIFY2(warnings->item(0, 0)->text().contains(text), qPrintable(warnings->item(0, 0)->text()));
    QVERIFY(!warnings->item(0, 1)->text().isEmpty());

    QSignalSpy activated(details_.get(), &DetailsWindow::cellActivated);
    details_->tabs()->setCurrentIndex(4);
    warnings->setCurrentCell(0, 0);
    warnings->setFocus();
    // Return on the current row stands for a user's choice. The window only emits the signal with
    // grid, column and row, in that order; moving to the cell is up to whoever listens.
    QTest::keyClick(warnings, Qt::Key_Return);
    QCOMPARE(activated.size(), 1);
    QCOMPARE(activated[0][0].value<TStringGrid *>(), prices ? form_->pricelist : form_->demandlist);
    QCOMPARE(activated[0][1].toInt(), col);
    QCOMPARE(activated[0][2].toInt(), row);
  }

  // Regression: the main window called a serious finding a fault in the
  // data while this tab called every finding valid data. Both use one
  // vocabulary: the serious ones are faults, marked with the warning icon.
  void faultsAreNamedAsTheMainWindowNamesThem_data() {
    QTest::addColumn<std::function<void(TStockProblem &)>>("change");
    QTest::addColumn<bool>("fault");
    using P = TStockProblem;
    QTest::newRow("a negative frequency is a fault") << std::function([](P &p) { p.Frequency[1][2] = -5; }) << true;
    QTest::newRow("levels not ascending are a remark") << std::function([](P &p) { p.Level[3] = 20; }) << false;
  }
  void faultsAreNamedAsTheMainWindowNamesThem() {
    QFETCH(std::function<void(TStockProblem &)>, change);
    QFETCH(bool, fault);
    TStockProblem problem = InitialExample();
    change(problem);
    show(problem, BestExamplePlan);
    QTableWidget *warnings = details_->warningTable();
    QCOMPARE(warnings->rowCount(), 1);
    QCOMPARE(!warnings->item(0, 0)->icon().isNull(), fault);
    const QString note = details_->warningNote()->text();
    if (fault) {
      QVERIFY2(note.contains(Said("из них ошибок в данных: 1", "errors in the data among them: 1")), qPrintable(note));
      QVERIFY2(!note.startsWith(Said("Замечаний: 1. Это допустимые", "Remarks: 1. These are valid")), qPrintable(note));
    } else {
      QVERIFY2(note.contains(Said("допустимые данные", "valid data")), qPrintable(note));
    }
  }

  // The starting point for the test above: there a count of 1 means the change alone caused the
  // warning.
  void theExampleHasNoWarnings() {
    show(InitialExample(), BestExamplePlan);
    QCOMPARE(details_->warningTable()->rowCount(), 0);
  }

  void tablesCopyAsTabSeparatedText() {
    show(InitialExample(), BestExamplePlan);
    QTableWidget *top = details_->topTable();
    // A key goes to the table only when it is visible and has the focus, so its tab is brought to
    // the front first.
    details_->tabs()->setCurrentIndex(1);
    top->setFocus();
    // Two rows, three columns: with their captions.
    top->setRangeSelected(QTableWidgetSelectionRange(0, 0, 1, 2), true);
    // The copied text has a line of captions that begins with a tab, leaving the corner above the
    // row captions empty. Each further line begins with the row's own caption, here 1 and 2.
    QTest::keyClick(top, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), Said("\tЗапас: Известия\tЗапас: Правда\tЗапас: SPID-инфо\n",
                                                     "\tStock: Izvestia\tStock: Pravda\tStock: SPID-info\n") +
                                                    QStringLiteral("1\t31\t0\t30\n2\t32\t0\t30\n"));

    // One cell: its text alone.
    top->clearSelection();
    // Column 6 is the total. A single cell is copied without captions or line break, so it can be
    // pasted as a plain number.
    top->setRangeSelected(QTableWidgetSelectionRange(0, 6, 0, 6), true);
    QTest::keyClick(top, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), num("45,2992"));

    // Nothing selected: the whole table, one line per row and the captions.
    QTableWidget *plan = details_->planTable();
    plan->clearSelection();
    // Called directly instead of through the clipboard. The text ends in a line break, and
    // skipping empty parts keeps that from counting as one more line.
    const QStringList lines = tableText(plan).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), plan->rowCount() + 1);
    // Four tabs part five fields: the row's caption, the three titles and the sum.
    for (const QString &line : lines)
      QCOMPARE(line.count(QLatin1Char('\t')), 4);
    QVERIFY(lines.last().startsWith(Said("Прибыль\t", "Profit\t")));
  }

  void rangesShowTheExamplesEndsAndPlans_data() {
    QTest::addColumn<QString>("price");
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<QStringList>("exact");
    const QString none = QStringLiteral("—");
    // Value, low, high (to the kopeck), the plan below and how much better it is a kopeck
    // below (the slopes' difference x 0.01), the same above; the value and the ends as a
    // copy gives them, to four decimals.
    QTest::newRow("purchase, both ends") << Said("Закупка: Известия", "Purchase: Izvestia")
                                         << QStringList{num("0,50"), num("0,27"),
                                                        num("0,71"), QStringLiteral("40; 0; 30"),
                                                        num("0,09"), QStringLiteral("0; 24; 27"),
                                                        num("0,31")}
                                         << QStringList{num("0,5"), num("0,2672"), num("0,7146")};
    QTest::newRow("no end above")
        << Said("Закупка: Правда", "Purchase: Pravda")
        << QStringList{num("0,70"), num("0,57"), Said("нет", "none"), QStringLiteral("24; 18; 22"), num("0,18"),
                       none,        none}
        << QStringList{num("0,7"), num("0,5718"), Said("нет", "none")};
    QTest::newRow("reaching 0") << Said("Продажа: Правда", "Sale: Pravda")
                                << QStringList{num("1,20"), num("0,00"), num("1,33"),
                                               none,        none,        QStringLiteral("24; 18; 22"),
                                               num("0,18")}
                                << QStringList{num("1,2"), QStringLiteral("0"), num("1,328177")};
    QTest::newRow("hand-back") << Said("Сдача: SPID-инфо", "Return: SPID-info")
                               << QStringList{num("0,40"), num("0,00"), num("0,90"),
                                              none,        none,        QStringLiteral("30; 1; 38"),
                                              num("0,07")}
                               << QStringList{num("0,4"), QStringLiteral("0"), num("0,896")};
  }
  void rangesShowTheExamplesEndsAndPlans() {
    QFETCH(QString, price);
    QFETCH(QStringList, cells);
    QFETCH(QStringList, exact);
    show(InitialExample(), BestExamplePlan);
    QTableWidget *ranges = details_->rangesTable();
    QCOMPARE(ranges->rowCount(), 9);
    const int r = rowNamed(ranges, price);
    QVERIFY2(r >= 0, qPrintable(price));
    QCOMPARE(row(ranges, r), cells);
    for (int c = 0; c < exact.size(); ++c)
      QVERIFY2(DetailsParts::copiedText(ranges, r, c).startsWith(exact[c]),
               qPrintable(DetailsParts::copiedText(ranges, r, c)));
    QCOMPARE(details_->tabs()->tabText(details_->tabs()->count() - 1), Said("Устойчивость плана", "Plan stability"));
  }

  // The chart follows the price chosen, in the box or by a row of the
  // table: the plan's line and those of the plans beyond its ends, meeting
  // it there.
  void rangesChartFollowsTheChosenPrice() {
    show(InitialExample(), BestExamplePlan);
    details_->tabs()->setCurrentIndex(details_->tabs()->count() - 1); // the ranges, last
    QTableWidget *ranges = details_->rangesTable();
    // Asked again after each choice, since the chart's series change with the price.
    auto lines = [this] { return lineSeries(details_->rangesChartView()); };
    // Making the row current is enough to change the choice in the box; the next lines then choose
    // through the box itself.
    ranges->setCurrentCell(rowNamed(ranges, Said("Закупка: Правда", "Purchase: Pravda")), 0);
    QCOMPARE(details_->rangeChoice()->currentText(), Said("Закупка: Правда", "Purchase: Pravda"));
    QCOMPARE(lines().size(), 2); // no plan above
    details_->rangeChoice()->setCurrentIndex(0);
    // The plan's own line first, then the plan below the low end, then the plan above the high
    // end.
    QCOMPARE(lines().size(), 3);
    QVERIFY(details_->rangesChartView()->chart()->title().contains(Said("Закупка: Известия", "Purchase: Izvestia")));
    // Each line is the plan's total at the price: the plan's passes through
    // the price of the table, 45.2992, and the others meet it at the ends.
    const QList<QLineSeries *> series = lines();
    auto at = [](const QLineSeries *line, double price) {
      // A line is straight, so its first two points give its total at any price.
      const QPointF a = line->at(0), b = line->at(1);
      return a.y() + (b.y() - a.y()) * (price - a.x()) / (b.x() - a.x());
    };
    QVERIFY(std::fabs(at(series[0], 0.5) - 45.2992) < 1e-9);
    QVERIFY(std::fabs(at(series[1], 0.2672) - at(series[0], 0.2672)) < 1e-9);
    // The plan above has none of this title, so its total stays at 38.6464, while the plan shown
    // loses 31 for each unit of price. They meet at 0.5 + 6.6528 / 31, about 0.714606. The table's
    // 0.7146 is rounded and would miss the tolerance of 1e-9.
    const double high = 0.5 + (45.2992 - 38.6464) / 31;
    QVERIFY(std::fabs(at(series[2], high) - at(series[0], high)) < 1e-9);
    QVERIFY(series[0]->at(0).x() >= 0); // no price below 0
  }

  void rangesCopyAsTabSeparatedText() {
    show(InitialExample(), BestExamplePlan);
    QTableWidget *ranges = details_->rangesTable();
    // A selection would limit the copied text to the selected cells; without one the whole table
    // is taken.
    ranges->clearSelection();
    const QStringList lines = tableText(ranges).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Nine prices and the line of captions.
    QCOMPARE(lines.size(), 10);
    for (const QString &line : lines)
      QCOMPARE(line.count(QLatin1Char('\t')), 7);
    QVERIFY(lines[1].startsWith(Said("Закупка: Известия\t", "Purchase: Izvestia\t") + num("0,5") + QLatin1Char('\t')));
  }

  // A plan that is not the best (results from a file, say) has no ranges,
  // and the tab says why.
  void rangesOfAPlanNotTheBestAreNotShown() {
    // One copy less of the first title than in the best plan, so the plan is not the best even at
    // the prices of the table.
    show(InitialExample(), TOrderPlan{{30, 0, 30}});
    // The rows may stay with their captions, but they must have no cells to the right of the
    // price: a range is meaningful only for a plan that is the best to begin with.
    QTableWidget *ranges = details_->rangesTable();
    for (int r = 0; r < ranges->rowCount(); ++r)
      QVERIFY(!ranges->item(r, 1));
    QVERIFY(details_->rangesChartView()->chart()->series().isEmpty());
    details_->tabs()->setCurrentIndex(details_->tabs()->count() - 1); // the ranges, last
    // The text may be in any label of the page, so the labels are searched in turn.
    const QList<QLabel *> labels = details_->tabs()->currentWidget()->findChildren<QLabel *>();
    bool said = false;
    for (const QLabel *label : labels)
      said = said || label->text().contains(Said("не лучший", "not the best"));
    QVERIFY(said);
  }

  // Regression: the best plans read "17,446484", the plan tab "30,0000"
  // beside "15" in one column. Money reads to the kopeck, its exact figure
  // in the tooltip and in a copy of the cell.
  void moneyReadsToTheKopeckAndCopiesExactly_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("rowCaption");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("exact");
    QTest::newRow("the plan's profit") << "planTable" << Said("Прибыль", "Profit") << -1 << 0 << num("15,38")
                                       << num("15,384");
    QTest::newRow("the plan's revenue") << "planTable" << Said("Выручка от продаж", "Sales revenue") << -1 << 2
                                        << num("59,89") << num("59,894");
    QTest::newRow("a best plan's total") << "topTable" << QString() << 1 << 6 << num("45,07") << num("45,0664");
    QTest::newRow("a best plan's gap") << "topTable" << QString() << 1 << 7 << num("0,23") << num("0,2327999");
    QTest::newRow("what switching is worth")
        << "noSwitchTable" << QString() << 6 << 2 << num("13,18") << num("13,1792");
    QTest::newRow("a price's end") << "rangesTable" << Said("Закупка: Правда", "Purchase: Pravda") << -1 << 1
                                   << num("0,57") << num("0,5718");
  }
  void moneyReadsToTheKopeckAndCopiesExactly() {
    QFETCH(QString, table);
    QFETCH(QString, rowCaption);
    QFETCH(int, row);
    QFETCH(int, col);
    QFETCH(QString, shown);
    QFETCH(QString, exact);
    show(InitialExample(), BestExamplePlan);
    auto *cells = details_->findChild<QTableWidget *>(table);
    QVERIFY(cells);
    if (row < 0)
      row = rowNamed(cells, rowCaption);
    QVERIFY2(row >= 0, qPrintable(rowCaption));
    QTableWidgetItem *cell = cells->item(row, col);
    QVERIFY(cell);
    QCOMPARE(cell->text(), shown);
    // The exact figure, as FloatToStr writes it (the gap to the best has
    // the last bits of a difference).
    const QString tip = cell->toolTip();
    QVERIFY2(tip.contains(Said("Точно: ", "Exactly: ") + exact), qPrintable(tip));
    for (int tab = 0; tab < details_->tabs()->count(); ++tab)
      if (details_->tabs()->widget(tab)->isAncestorOf(cells))
        details_->tabs()->setCurrentIndex(tab);
    cells->clearSelection();
    cells->setRangeSelected(QTableWidgetSelectionRange(row, col, row, col), true);
    QApplication::clipboard()->clear();
    cells->setFocus();
    QTest::keyClick(cells, Qt::Key_C, Qt::ControlModifier);
    QVERIFY2(QApplication::clipboard()->text().startsWith(exact), qPrintable(QApplication::clipboard()->text()));
    // The report prints what the window shows.
    QVERIFY(Report::Texts(details_->report()).join(QLatin1Char('\n')).contains(shown));
  }

  // One format for each kind of figure in a column: every money cell of
  // every table to the kopeck, stocks whole, on figures with many decimals
  // (prices a little above the example's).
  void everyMoneyCellReadsToTheKopeck() {
    TStockProblem problem = InitialExample();
    for (int t = 0; t < TitleCount; ++t) {
      problem.PurchasePrice[t] *= 1.037;
      problem.SalePrice[t] *= 1.011;
    }
    TPlanLimits limits;
    limits.Budget = 40.123;
    const TCalculationAnswer answer = AnswerCalculation(problem, limits);
    QVERIFY(answer.Best);
    show(problem, answer.Best->Plan, false, limits);
    auto check = [](const QTableWidget *table, int r, int c, bool money) {
      const QString text = DetailsParts::cellText(table, r, c);
      if (text == QStringLiteral("—") || text.isEmpty())
        return;
      QVERIFY2(money ? isMoneyText(text) : QRegularExpression(QStringLiteral("^\\d+$")).match(text).hasMatch(),
               qPrintable(QStringLiteral("%1 %2,%3: %4").arg(table->objectName()).arg(r).arg(c).arg(text)));
    };
    QTableWidget *plan = details_->planTable();
    for (const QString &caption :
         {Said("Выручка от продаж", "Sales revenue"), Said("Затраты на закупку", "Purchase cost"),
          Said("Выручка от сдачи", "Revenue from returns"), Said("Прибыль", "Profit")}) {
      const int r = rowNamed(plan, caption);
      QVERIFY2(r >= 0, qPrintable(caption));
      for (int c = 0; c < plan->columnCount(); ++c)
        check(plan, r, c, true);
    }
    QTableWidget *top = details_->topTable();
    QVERIFY(top->rowCount() > 0);
    for (int r = 0; r < top->rowCount(); ++r)
      for (int c = 0; c < top->columnCount(); ++c)
        check(top, r, c, c >= TitleCount);
    for (QTableWidget *table : {details_->noSwitchTable(), details_->limitsTable()}) {
      QCOMPARE(table->rowCount(), 2 * TitleCount + 1);
      for (int r = 0; r < table->rowCount(); ++r)
        for (int c = 0; c < table->columnCount(); ++c)
          check(table, r, c, r >= TitleCount);
    }
  }

  // Regression: after a rename to "Аргументы и факты" the price picker
  // read "Закупка: Аргументы". It is as wide as its longest name, whatever
  // the names become, each whole in its tooltip.
  void pricePickerShowsNamesWhole_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("a longer name") << QStringLiteral("Аргументы и факты");
    QTest::newRow("a much longer name") << QStringLiteral("Московский комсомолец — вечерний выпуск");
  }
  void pricePickerShowsNamesWhole() {
    QFETCH(QString, name);
    auto *titles = new TTitles(details_.get());
    details_->setTitles(titles);
    details_->resize(1000, 600);
    show(InitialExample(), BestExamplePlan);
    details_->tabs()->setCurrentIndex(details_->tabs()->count() - 1);
    QComboBox *picker = details_->rangeChoice();
    // Shown and laid out with the old names first.
    QTRY_VERIFY(picker->isVisible() && picker->width() >= picker->sizeHint().width());
    TTitleNames names = titles->Names();
    names[0] = name;
    titles->SetNames(names);
    QCOMPARE(titles->Name(0), name);
    const QString chosen = Said("Закупка: %1", "Purchase: %1").arg(name);
    QCOMPARE(picker->currentText(), chosen);
    // Room for the whole name: the text's own width inside the box, asked
    // for as the names change (a hint kept from the box's first showing
    // fitted the old names) and given once the window lays it out.
    QVERIFY2(picker->sizeHint().width() > picker->fontMetrics().horizontalAdvance(chosen),
             qPrintable(QString::number(picker->sizeHint().width())));
    QTRY_VERIFY2(picker->width() >= picker->sizeHint().width(), qPrintable(QString::number(picker->width())));
    QCOMPARE(picker->itemData(0, Qt::ToolTipRole).toString(), chosen);
    QVERIFY2(picker->toolTip().contains(chosen), qPrintable(picker->toolTip()));
  }

  // Regression: the price ranges' chart had no read-out under the pointer.
  // It names the price under the pointer to the kopeck, the total there of
  // the plan whose line is nearest, and at an end the end itself.
  void rangesChartReadsOutUnderThePointer_data() {
    QTest::addColumn<double>("price");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("text");
    QTest::newRow("the plan at the table's price")
        << 0.5 << 0
        << Said("Цена %1: итого %2 у плана 31; 0; 30", "Price %1: total %2 for the plan 31; 0; 30")
               .arg(num("0,50"), num("45,30"));
    // The others' lines at a price beyond the range's ends, where each
    // earns more than the plan.
    QTest::newRow("the plan below the range") << 0.1 << 1 << Said("Цена %1: итого", "Price %1: total").arg(num("0,10"));
    QTest::newRow("the plan above the range") << 0.9 << 2 << Said("Цена %1: итого", "Price %1: total").arg(num("0,90"));
  }
  void rangesChartReadsOutUnderThePointer() {
    QFETCH(double, price);
    QFETCH(int, line);
    QFETCH(QString, text);
    details_->resize(1000, 900);
    show(InitialExample(), BestExamplePlan);
    details_->tabs()->setCurrentIndex(details_->tabs()->count() - 1);
    details_->rangeChoice()->setCurrentIndex(0); // the purchase price of Izvestia
    QChartView *view = details_->rangesChartView();
    QTRY_VERIFY(view->isVisible() && view->chart()->plotArea().width() > 100);
    details_->findChild<QScrollArea *>(QStringLiteral("rangesScroll"))->ensureWidgetVisible(view, 0, 0);
    const QList<QLineSeries *> lines = lineSeries(view);
    QCOMPARE(lines.size(), 3);
    auto at = [](const QLineSeries *series, double x) {
      const QPointF a = series->at(0), b = series->at(1);
      return a.y() + (b.y() - a.y()) * (x - a.x()) / (b.x() - a.x());
    };
    const QString plans[] = {QStringLiteral("31; 0; 30"), QStringLiteral("40; 0; 30"), QStringLiteral("0; 24; 27")};
    QTest::mouseMove(view->viewport(),
                     pointerAt(view, lines[line], QPointF(price, at(lines[line], price)), QPoint(1, 1)));
    QCOMPARE(details_->hoverText(),
             Said("Цена %1: итого %2 у плана %3", "Price %1: total %2 for the plan %3")
                 .arg(ReportText::kopecks(price, DecimalSeparator()),
                      ReportText::kopecks(at(lines[line], price), DecimalSeparator()), plans[line]));
    QVERIFY2(details_->hoverText().startsWith(text), qPrintable(details_->hoverText()));

    // At the range's lower end, the end exactly.
    QScatterSeries *ends = nullptr;
    for (QAbstractSeries *series : view->chart()->series())
      if (auto *scatter = qobject_cast<QScatterSeries *>(series))
        ends = scatter;
    QVERIFY(ends && ends->count() == 2);
    const QPointF low = ends->at(0);
    QTest::mouseMove(view->viewport(), pointerAt(view, ends, low, QPoint(2, 0)));
    QCOMPARE(details_->hoverText(),
             Said("Граница: цена %1 (точно %2), итого %3", "End of the range: price %1 (exactly %2), total %3")
                 .arg(num("0,27"), ReportText::number(low.x(), DecimalSeparator()),
                      ReportText::kopecks(low.y(), DecimalSeparator())));
    QVERIFY(ReportText::number(low.x(), DecimalSeparator()).startsWith(num("0,2672")));
  }

  // Regression: at 1024 × 600 every label of the price ranges' chart read
  // "…" and its axis title "Ит…" until a splitter was dragged. The chart
  // keeps a readable size in a window fitted to the screen and at the
  // window's smallest size (the tab scrolls instead); gui.details.small
  // runs this on a screen of 1024 × 600.
  void rangesChartReadsWholeOnASmallScreen_data() {
    QTest::addColumn<bool>("smallest");
    QTest::newRow("fitted to the screen") << false;
    QTest::newRow("at the window's smallest size") << true;
  }
  void rangesChartReadsWholeOnASmallScreen() {
    QFETCH(bool, smallest);
    form_->show();
    DetailsWindow *details = form_->showDetails();
    QVERIFY(details);
    QTRY_VERIFY(details->isVisible());
    if (smallest)
      details->resize(details->minimumSizeHint());
    calculate(details);
    const QRect screen = details->screen()->availableGeometry();
    QVERIFY2(smallest || screen.contains(details->frameGeometry()),
             qPrintable(QStringLiteral("%1 × %2").arg(screen.width()).arg(screen.height())));
    details->tabs()->setCurrentIndex(details->tabs()->count() - 1);
    QChartView *view = details->rangesChartView();
    QTRY_VERIFY(view->isVisible());
    QTRY_VERIFY2(unreadable(view).isEmpty(),
                 qPrintable(unreadable(view) +
                            QStringLiteral(" in a window of %1 × %2").arg(details->width()).arg(details->height())));
    // The table whole: all nine prices without a scroll bar of its own.
    QTableWidget *ranges = details->rangesTable();
    QCOMPARE(ranges->verticalScrollBar()->maximum(), 0);
    QCOMPARE(ranges->horizontalScrollBar()->maximum(), 0);
  }

  // With limits, the profit curves mark the stretches through plans that
  // break them (the model's CurveBreaks), said in the read-out under the
  // pointer and in the note (the report's too).
  void profitCurvesMarkThePlansBeyondTheLimits_data() {
    QTest::addColumn<double>("budget");
    QTest::addColumn<bool>("marked");
    QTest::newRow("a budget the curves run beyond") << 40.0 << true;
    QTest::newRow("a budget every plan of the curves keeps to") << 1000.0 << false;
    QTest::newRow("no limits") << std::numeric_limits<double>::infinity() << false;
  }
  void profitCurvesMarkThePlansBeyondTheLimits() {
    QFETCH(double, budget);
    QFETCH(bool, marked);
    const TStockProblem problem = InitialExample();
    TPlanLimits limits;
    limits.Budget = budget;
    const TCalculationAnswer answer = AnswerCalculation(problem, limits);
    QVERIFY(answer.Best);
    const TOrderPlan plan = answer.Best->Plan;
    show(problem, plan, false, limits);
    details_->tabs()->setCurrentIndex(3);
    QChartView *view = details_->chartView(DetailsWindow::ChartKind::Profit);
    QTRY_VERIFY(view->chart()->plotArea().width() > 100);
    QChart *chart = view->chart();
    QList<QLineSeries *> bands;
    for (QLineSeries *line : lineSeries(view))
      if (line->property(DetailsParts::MarkSeriesProperty).toBool())
        bands << line;
    QCOMPARE(!bands.isEmpty(), marked);
    QCOMPARE(lineSeries(view).size() - bands.size(), 3);
    const QString note = details_->tabs()->currentWidget()->findChild<QLabel *>()->text();
    const QString marks = Said("Красной полосой отмечены запасы", "A red band marks the stocks");
    QVERIFY2(note.contains(marks) == marked, qPrintable(note));
    QVERIFY2(note.contains(Said("Все планы на кривых укладываются в ограничения",
                                "Every plan on the curves is within the limits")) == (!marked && HasLimits(limits)),
             qPrintable(note));
    if (!marked)
      return;
    // Each band runs along its curve over exactly the stocks whose plans
    // break the limits: those the model names.
    // No fourth entry in the legend to cut the titles' names short.
    for (QLineSeries *band : bands)
      for (QLegendMarker *marker : chart->legend()->markers(band))
        QVERIFY(!marker->isVisible());
    const QList<QLineSeries *> curves = lineSeries(view).mid(0, 3);
    int band = 0;
    for (int t = 0; t < TitleCount; ++t) {
      const std::vector<TCurvePoint> curve = ProfitCurve(problem, plan, t, 1 << 30);
      for (const TStockStretch &stretch : CurveBreaks(problem, limits, plan, t, curve)) {
        QVERIFY(band < bands.size());
        const QLineSeries *shown = bands[band++];
        QCOMPARE(shown->at(0).x(), double(stretch.First));
        QCOMPARE(shown->at(shown->count() - 1).x(), double(stretch.Last));
        for (const QPointF &p : shown->points())
          QCOMPARE(p.y(), curve[size_t(p.x())].Total);
      }
    }
    QCOMPARE(band, bands.size());
    // Under the pointer: a plan beyond the limits says so, one within not.
    const TOrderPlan broken = [&] {
      TOrderPlan p = plan;
      p.Stock[0] = 50;
      return p;
    }();
    QVERIFY(!MeetsLimits(problem, limits, broken));
    QTest::mouseMove(view->viewport(), pointerAt(view, curves[0], curves[0]->at(50), QPoint(1, 1)));
    QVERIFY2(details_->hoverText().contains(Said("нарушает ограничения", "breaks the limits")),
             qPrintable(details_->hoverText()));
    QTest::mouseMove(view->viewport(), pointerAt(view, curves[0], curves[0]->at(plan.Stock[0]), QPoint(1, 1)));
    QVERIFY2(!details_->hoverText().contains(Said("нарушает ограничения", "breaks the limits")),
             qPrintable(details_->hoverText()));
    // The report says what the band means.
    QVERIFY(Report::Texts(details_->report()).join(QLatin1Char('\n')).contains(marks));
  }

  void reportIsAPdfOfFivePages() {
    show(InitialExample(), BestExamplePlan);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("отчёт.pdf"));
    QString error;
    QVERIFY2(details_->saveReport(path, &error), qPrintable(error));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray pdf = file.readAll();
    QVERIFY(pdf.startsWith("%PDF-"));
    // The tables and the breakdown; the best plans, the comparison and the
    // warnings; the plan's price ranges and their chart; its days and their
    // chart; the charts.
    QCOMPARE(pdfPages(pdf), 5);
  }

  void reportHoldsEverySectionAndTheDate() {
    calculate(nullptr);
    show(form_->lastCalculation()->Problem, form_->lastCalculation()->Plan);
    // The date as the group's language writes it.
    auto today = [] {
      const QLocale locale = TestLanguage() == TLanguage::English ? QLocale(QLocale::English, QLocale::UnitedStates)
                                                                  : QLocale(QLocale::Russian, QLocale::Russia);
      return locale.toString(QDate::currentDate(), QStringLiteral("d MMMM yyyy"));
    };
    const QString before = today();
    const QString text = Report::Texts(details_->report()).join(QLatin1Char('\n'));
    QVERIFY(text.contains(before) || text.contains(today()));
    for (const QString &part :
         {Said("Цены на газету", "Newspaper prices"), Said("Спрос на газету", "Newspaper demand"),
          Said("Итоги", "Results"), Said("Разбор плана", "Plan breakdown"), Said("Лучшие планы", "Best plans"),
          Said("Без переключения", "Without switching"), Said("Проверка данных", "Data checks"),
          Said("Графики", "Charts"), num("45,2992"), num("13,18"), Said("Устойчивость плана", "Plan stability"),
          num("0,27"), titleName(2), Said("День за днём", "Day by day"), Said("каждый 61-й день", "one day in 61"),
          num("36,10")})
      QVERIFY2(text.contains(part), qPrintable(part));
    // The result table as the main window shows it, and the four charts
    // drawn (the price ranges' and the days' too).
    QVERIFY(text.contains(QString::fromStdString(form_->resultlist->Cells[3][2])));
    int drawings = 0;
    for (const Report::TBlock &block : details_->report().Blocks)
      drawings += block.Kind == Report::TBlock::Drawing && block.Picture.Paint;
    QCOMPARE(drawings, 4);
  }

  // The example's best plan day by day: the figures of the model's
  // distribution (money to the kopeck), the loss chance in words, and the
  // mean day beside the model's total with why they differ.
  void daysShowTheExamplesFigures() {
    show(InitialExample(), BestExamplePlan);
    QCOMPARE(details_->tabs()->tabText(details_->tabs()->count() - 2), Said("День за днём", "Day by day"));
    QTableWidget *days = details_->daysTable();
    const struct {
      QString Caption, Cell;
    } rows[] = {
        {Said("Убыточных дней", "Days at a loss"), num("1,6 %")},
        {Said("Худший день", "Worst day"), num("-27,30")},
        {Said("5 % дней приносят не больше", "5 % of days earn at most"), num("12,70")},
        {Said("50 % дней приносят не больше", "50 % of days earn at most"), num("40,70")},
        {Said("95 % дней приносят не больше", "95 % of days earn at most"), num("45,50")},
        {Said("Лучший день", "Best day"), num("45,50")},
        {Said("Весь запас продан: ", "Sold out: ") + titleName(0), num("14,0 %")},
        {Said("Весь запас продан: ", "Sold out: ") + titleName(1), num("100,0 %")},
        {Said("Весь запас продан: ", "Sold out: ") + titleName(2), num("39,0 %")},
        {Said("Средний день", "Mean day"), num("36,10")},
        {Said("Итог модели (как в «Итогах»)", "The model's total (as in “Results”)"), num("45,30")},
        {Said("Итог модели минус средний день", "The model's total minus the mean day"), num("9,20")},
    };
    for (const auto &[caption, cell] : rows) {
      const int r = rowNamed(days, caption);
      QVERIFY2(r >= 0, qPrintable(caption));
      QCOMPARE(days->item(r, 0)->text(), cell);
    }
    details_->tabs()->setCurrentIndex(details_->tabs()->count() - 2);
    QString notes;
    for (const QLabel *label : details_->tabs()->currentWidget()->findChildren<QLabel *>())
      notes += label->text();
    QVERIFY2(
        notes.contains(Said("убыточным будет примерно каждый 61-й день: ", "about one day in 61 will lose money: ") +
                       num("1,6 %")),
        qPrintable(notes));
    QVERIFY2(notes.contains(Said("переключившиеся покупатели находят газеты, только если они остались",
                                 "the switching customers find copies only where some are left")),
             qPrintable(notes));

    // The best plans' tab: the same figures for the best, row for row.
    QTableWidget *top = details_->topDaysTable();
    QCOMPARE(top->rowCount(), 10);
    QCOMPARE(row(top, 0), (QStringList{num("45,30"), num("1,6 %"), num("12,70")}));
    QCOMPARE(top->item(9, 0)->text(), details_->topTable()->item(9, 6)->text());

    // Copied as tab-separated text: a line for each row, and the captions.
    days->clearSelection();
    const QStringList lines = tableText(days).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), days->rowCount() + 1);
    QVERIFY(lines[1].startsWith(Said("Убыточных дней\t", "Days at a loss\t") + num("1,6 %")));
  }

  void lossChanceInWords_data() {
    QTest::addColumn<double>("chance");
    QTest::addColumn<QString>("words");
    QTest::newRow("every 8th") << 0.123
                               << Said("убыточным будет примерно каждый 8-й день: 12,3 %",
                                       "about one day in 8 will lose money: 12.3 %");
    QTest::newRow("none") << 0.0 << Said("убыточных дней не будет", "no day will lose money");
    QTest::newRow("half or more") << 0.6
                                  << Said("убыточным будет больше половины дней: 60,0 %",
                                          "more than half of the days will lose money: 60.0 %");
    QTest::newRow("rounded to the nearest")
        << 0.0164
        << Said("убыточным будет примерно каждый 61-й день: 1,6 %", "about one day in 61 will lose money: 1.6 %");
  }
  void lossChanceInWords() {
    QFETCH(double, chance);
    QFETCH(QString, words);
    const char sep = TestLanguage() == TLanguage::English ? '.' : ',';
    QCOMPARE(DetailsWindow::lossWords(chance, sep), words);
  }

  // The chart: bars of the losses and of the profits, and the pointer over
  // a bar reads its range and share.
  void daysChartMarksTheLossSide() {
    show(InitialExample(), BestExamplePlan);
    details_->tabs()->setCurrentIndex(details_->tabs()->count() - 2);
    QChartView *view = details_->chartView(DetailsWindow::ChartKind::Days);
    const QList<QAbstractSeries *> series = view->chart()->series();
    QCOMPARE(series.size(), 2);
    QCOMPARE(series[0]->name(), Said("Убыточные дни", "Days at a loss"));
    QTRY_VERIFY(view->chart()->plotArea().width() > 0);
    QTest::mouseMove(view->viewport(), pointerAt(view, series[1], QPointF(40.5, 1)));
    QTRY_VERIFY(details_->hoverText().startsWith(Said("итог от ", "total from ")));
    QVERIFY2(details_->hoverText().contains(Said("% дней", "% of days")), qPrintable(details_->hoverText()));
  }

  void reportToAnUnwritablePlaceSaysWhy() {
    show(InitialExample(), BestExamplePlan);
    QTemporaryDir dir;
    QString error;
    // The folders in the path do not exist, so the file cannot be created. The call must return
    // false and give a reason, not fail silently.
    QVERIFY(!details_->saveReport(dir.filePath(QStringLiteral("нет/такой/папки.pdf")), &error));
    QVERIFY2(error.contains(Said("Не удалось записать", "Could not write")), qPrintable(error));
    QVERIFY(!details_->saveChart(DetailsWindow::ChartKind::Profit, dir.filePath(QStringLiteral("нет/x.png")), &error));
  }

  void chartSavesAsPngOrSvg_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("start");
    QTest::newRow("png") << "chart.png" << QByteArray("\x89PNG");
    QTest::newRow("svg") << "chart.svg" << QByteArray("<?xml");
  }
  // The format follows from the suffix of the file name alone; saveChart gets no other sign of it.
  void chartSavesAsPngOrSvg() {
    QFETCH(QString, name);
    QFETCH(QByteArray, start);
    show(InitialExample(), BestExamplePlan);
    QTemporaryDir dir;
    QString error;
    QVERIFY2(details_->saveChart(DetailsWindow::ChartKind::Profit, dir.filePath(name), &error), qPrintable(error));
    QFile file(dir.filePath(name));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray data = file.readAll();
    QVERIFY(data.startsWith(start));
    // The title's name must be found in the SVG as text, not drawn as outlines.
    if (name.endsWith(QStringLiteral(".svg")))
      QVERIFY(data.contains("<svg") && data.contains(titleName(0).toUtf8()));
  }

  // The main window's commands.

  void detailsFollowTheMainWindowsCalculations() {
    QVERIFY(!form_->saveReportAction->isEnabled());
    form_->detailsAction->trigger();
    DetailsWindow *details = form_->detailsWindow();
    QVERIFY(details && details->isVisible());
    QCOMPARE(details->windowTitle(), Said("Подробности расчёта", "Calculation Details"));
    QVERIFY(!details->isModal());
    QVERIFY(details->stateText().contains(Said("ещё не было", "Nothing has been calculated yet")));

    calculate(details);
    QCOMPARE(row(details->topTable(), 0).mid(0, 3), (QStringList{"31", "0", "30"}));
    QVERIFY(form_->saveReportAction->isEnabled());
    QCOMPARE(form_->warningCount->text(), Said("Замечаний к данным нет", "Nothing to remark on in the data"));

    // A sale price not above the purchase price: a new plan and a warning.
    form_->pricelist->Cells[2][2] = withSeparator("0,7", DecimalSeparator());
    QVERIFY(details->stateText().contains(Said("Таблицы изменены", "The tables have changed")));
    calculate(details);
    QVERIFY(!details->stateText().contains(Said("Таблицы изменены", "The tables have changed")));
    QCOMPARE(details->warningTable()->rowCount(), 1);
    QVERIFY(form_->warningCount->text().contains(Said("Замечаний к данным: 1", "Remarks on the data: 1")));
    // The breakdown is of the plan in the result table.
    QStringList results;
    for (int t = 0; t < TitleCount; ++t)
      results << QString::fromStdString(form_->resultlist->Cells[t + 1][1]);
    QCOMPARE(row(details->planTable(), 0).mid(0, 3), results);

    // Activating the warning makes the cell current in the main window and
    // names it in the status bar.
    details->activateWarning(0);
    QCOMPARE(form_->pricelist->Col(), 2);
    QCOMPARE(form_->pricelist->Row(), 2);
    QCOMPARE(form_->statusText(), form_->cellDescription(form_->pricelist, 2, 2));
    QCOMPARE(details->warningTable()->item(0, 1)->text(), form_->cellDescription(form_->pricelist, 2, 2));
  }

  // Where "=" ran on the table of a kind of day of a record split by
  // weekday, the tab "План на неделю" and the report show a plan for each
  // kind as the model's PlanWeek finds them, the kind named; without the
  // split, neither shows one.
  void weekPlansOfAGroupedRecord_data() {
    QTest::addColumn<int>("grouping");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("kind");
    QTest::newRow("all days") << 0 << 0 << -1;
    QTest::newRow("weekdays, Saturday, Sunday") << 1 << 3 << 1;
    QTest::newRow("each weekday") << 2 << 7 << 5;
  }
  void weekPlansOfAGroupedRecord() {
    QFETCH(int, grouping);
    QFETCH(int, rows);
    QFETCH(int, kind);
    // Five weeks and five days from Monday 2 March 2026: the next day is a
    // Saturday. Known Известия sells more at the weekend.
    QString text = Said("День\tИзвестия: завезено\tИзвестия: продано\n", "Day\tIzvestia: delivered\tIzvestia: sold\n");
    for (int i = 0; i < 40; ++i) {
      const QDate day = QDate(2026, 3, 2).addDays(i);
      const int sold = day.dayOfWeek() >= 6 ? 24 + i % 3 : 10 + i % 4;
      text += QStringLiteral("%1\t40\t%2\n").arg(day.toString(Qt::ISODate)).arg(sold);
    }
    form_->demandAction->trigger();
    DemandWindow *window = form_->demandWindow();
    QVERIFY(window);
    QVERIFY(window->PasteRecord(text));
    window->Week()->GroupingBox()->setCurrentIndex(grouping);
    window->Refresh();
    QVERIFY(window->Fill());
    QTRY_VERIFY(!form_->demandWindow());

    DetailsWindow *details = form_->showDetails();
    calculate(details);
    QTRY_VERIFY_WITH_TIMEOUT(!details->weekRunning(), 20000);
    QCOMPARE(details->weekKind(), kind);
    QCOMPARE(details->weekTable()->rowCount(), rows);
    const QStringList texts = Report::Texts(details->report());
    // The record the demand came from, summed up per title in the report:
    // its days of the kind, those that sold out, the estimate's tail.
    QString summaryKind;
    const auto summary = details->recordSummary(&summaryKind);
    QCOMPARE(summary.size(), std::size_t(4));
    QCOMPARE(summary[1][1], QString::number(kind < 0 ? 40 : 5)); // 40 days, of them 5 Saturdays
    QVERIFY(texts.contains(Said("Спрос по записи продаж", "Demand from the sales record")));
    if (rows == 0) {
      QVERIFY(details->weekNote()->text().contains(Said("разделённой по дням недели", "split by the day of the week")));
      QVERIFY(!texts.contains(Said("План на неделю", "Week's plans")));
      return;
    }
    const TSalesRecordRead read = ParseSalesRecordText(text, form_->Titles->Names());
    const TRecordView view{static_cast<TDayGrouping>(grouping), 0};
    const TWeekDemand week = WeekOfRecord(*read.Record, view);
    const TTablesRead problem = ReadProblem(
        TablesOf({form_->pricelist, form_->demandlist, form_->resultlist, form_->Titles, form_->SalesRecord}),
        DecimalSeparator());
    QVERIFY(problem.Problem);
    TSearchControl control;
    const TWeekPlans expected = PlanWeek(*problem.Problem, TPlanLimits{}, week, control);
    const auto cells = WeekPlansRows(expected, view.Grouping, form_->Titles->Names(), DecimalSeparator());
    for (int r = 0; r < rows; ++r) {
      QCOMPARE(details->weekTable()->verticalHeaderItem(r)->text(), cells[std::size_t(r) + 1][0]);
      for (int c = 0; c < details->weekTable()->columnCount(); ++c)
        QCOMPARE(details->weekTable()->item(r, c)->text(), cells[std::size_t(r) + 1][std::size_t(c) + 1]);
    }
    QCOMPARE(details->weekProfit()->text(), WeekProfitText(expected, DecimalSeparator()));
    QVERIFY(details->weekNote()->text().contains(DayKindName(view.Grouping, kind)));
    // The report, in the language in effect: the heading, the table and the
    // week's profit.
    QVERIFY(texts.contains(Said("План на неделю", "Week's plans")));
    QVERIFY(texts.contains(WeekProfitText(expected, DecimalSeparator())));
    QVERIFY(texts.contains(cells[1][0]));
  }

  void closedDetailsCatchUpWhenOpenedAgain() {
    DetailsWindow *details = form_->showDetails();
    calculate(details);
    details->close();
    // All shares 0: 30, 20, 30 is the best plan now.
    for (auto [col, row] : {std::pair{5, 1}, {6, 1}, {4, 2}, {6, 2}, {4, 3}, {5, 3}})
      form_->pricelist->Cells[col][row] = "0";
    calculate(nullptr);
    QVERIFY(!details->analysisRunning());
    QSignalSpy analysed(details, &DetailsWindow::analysisFinished);
    form_->detailsAction->trigger();
    QVERIFY(details->isVisible());
    QVERIFY(analysed.wait(20000));
    QCOMPARE(row(details->planTable(), 0).mid(0, 3), (QStringList{"30", "20", "30"}));
    QVERIFY(!details->stateText().contains(Said("Таблицы изменены", "The tables have changed")));
  }

  void detailsOpenedLateShowTheLastCalculation() {
    calculate(nullptr);
    QSignalSpy done(form_.get(), &TForm1::calculationFinished);
    DetailsWindow *details = form_->showDetails();
    QVERIFY(details->hasCalculation());
    // The spy is attached after showDetails has started the analysis, so this relies on the signal
    // coming later through the event loop and not from within that call.
    QSignalSpy analysed(details, &DetailsWindow::analysisFinished);
    QVERIFY(analysed.wait(20000));
    QCOMPARE(row(details->planTable(), 0), (QStringList{"31", "0", "30", "61"}));
  }

  void reportFromTheFileMenuGoesThroughQtsOwnDialog() {
    calculate(nullptr);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("отчёт"));
    QString seenTitle;
    bool widgetDialog = false;
    // Answers the file dialog as a user would: a name without its suffix.
    QTimer::singleShot(0, this, [&] {
      QTRY_VERIFY(qobject_cast<QFileDialog *>(QApplication::activeModalWidget()));
      auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
      seenTitle = dialog->windowTitle();
      widgetDialog = dialog->findChild<QLineEdit *>() != nullptr;
      ChooseFile(*dialog, path);
    });
    form_->saveReportAction->trigger();
    QCOMPARE(seenTitle, Said("Сохранить отчёт", "Save Report"));
    QVERIFY(widgetDialog);
    QFile file(path + QStringLiteral(".pdf"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.read(5) == "%PDF-");
  }

  void helpPageOpensWithF1() {
    form_->show();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    QTest::keyClick(form_.get(), Qt::Key_F1);
    auto *help = form_->findChild<CalculationHelpWindow *>();
    QVERIFY(help && help->isVisible());
    QVERIFY(help->browser()->toPlainText().contains(Said("Как считается", "How It Is Calculated")));
  }

  void helpPageWorksTheExampleThrough_data() { showsTheExamplesFigures_data(); }
  // The page works the example through with the model's figures: the best
  // plan's breakdown, the best plan without switching and what switching
  // is worth, each written as the details window writes it.
  void helpPageWorksTheExampleThrough() {
    QFETCH(QString, locale);
    QFETCH(char, separator);
    if (!UseNumericLocale(locale.toStdString(), separator))
      QSKIP("no locale with that decimal separator can be made here (localedef and the locale sources)");
    CalculationHelpWindow help;
    QCOMPARE(help.windowTitle(), Said("Как считается", "How It Is Calculated"));
    const QString text = help.browser()->toPlainText();

    const TStockProblem problem = InitialExample();
    auto best = [](const TStockProblem &p) {
      TRankedPlan found{};
      SearchBestPlanStraightforward(p, [&found](const TOrderPlan &plan, const TPlanOutcome &outcome) {
        found = {plan, outcome};
      });
      return found;
    };
    const TRankedPlan plan = best(problem), alone = best(WithoutSwitching(problem));
    const TPlanReport report = ReportPlan(problem, plan.Plan);
    auto number = [separator](double value) { return ReportText::number(value, separator); };
    auto copies = [separator](double value) { return ReportText::copies(value, separator); };

    // The worked table, row by row (a cell may go on with how it is made).
    QTextTable *table = nullptr;
    for (QTextFrame *frame : help.browser()->document()->rootFrame()->childFrames())
      if (auto *found = qobject_cast<QTextTable *>(frame))
        table = found;
    QVERIFY(table);
    auto cell = [table](int row, int col) {
      QTextCursor cursor = table->cellAt(row, col).firstCursorPosition();
      cursor.setPosition(table->cellAt(row, col).lastCursorPosition().position(), QTextCursor::KeepAnchor);
      return cursor.selectedText();
    };
    const std::pair<QString, std::function<QString(int)>> rows[] = {
        {Said("Запас", "Stock"), [&](int t) { return QString::number(plan.Plan.Stock[t]); }},
        {Said("Свой спрос", "Own demand"), [&](int t) { return copies(report.Title[t].Demand); }},
        {Said("Продано своим", "Sold to own customers"), [&](int t) { return copies(report.Title[t].Sold); }},
        {Said("Не хватило своим", "Unmet own demand"), [&](int t) { return copies(report.Title[t].Unmet); }},
        {Said("Уходят к другим газетам", "Switching to other titles"),
         [&](int t) { return copies(report.Title[t].SwitchingAway); }},
        {Said("Продано перешедшим", "Sold to switching customers"),
         [&](int t) { return copies(report.Title[t].Extra); }},
        {Said("Сдано", "Returned"), [&](int t) { return copies(report.Title[t].HandedBack); }},
        {Said("Прибыль", "Profit"), [&](int t) { return number(report.Title[t].Profit); }},
    };
    QCOMPARE(table->rows(), int(std::size(rows)) + 1);
    for (int r = 0; r < int(std::size(rows)); ++r) {
      QCOMPARE(cell(r + 1, 0), rows[r].first);
      for (int t = 0; t < TitleCount; ++t) {
        const QString shown = cell(r + 1, t + 1), figure = rows[r].second(t);
        QVERIFY2(shown == figure || shown.startsWith(figure + QLatin1Char(' ')),
                 qPrintable(QStringLiteral("%1, %2: %3, not %4").arg(rows[r].first).arg(t).arg(shown, figure)));
      }
    }
    QVERIFY(text.contains(Said("Лучший — %1, %2 и %3 экземпляров", "The best is %1, %2 and %3 copies")
                              .arg(plan.Plan.Stock[0])
                              .arg(plan.Plan.Stock[1])
                              .arg(plan.Plan.Stock[2])));
    QVERIFY(text.contains(Said("Итого %1.", "Total %1.").arg(number(report.Total))));
    QVERIFY(text.contains(Said("план %1, %2, %3 с итогом %4", "the plan %1, %2, %3 with a total of %4")
                              .arg(alone.Plan.Stock[0])
                              .arg(alone.Plan.Stock[1])
                              .arg(alone.Plan.Stock[2])
                              .arg(number(alone.Outcome.Total))));
    const double worth = StoreDouble(static_cast<long double>(report.Total) - alone.Outcome.Total);
    QVERIFY(text.contains(
        Said("стоит здесь %1 в день", "are worth %1 per day here").arg(ReportText::money(worth, separator))));
    QVERIFY(text.contains(Said("51³ = 132 651 план", "51³ = 132 651 plans")));
    // One day's total: the model's distribution of the best plan's days.
    const TDayOutcomes days = DayOutcomes(problem, plan.Plan);
    const double gap = StoreDouble(static_cast<long double>(report.Total) - days.Mean);
    for (const QString &part :
         {Said("%1 разных итогов дня: от %2 (спроса нет ни на одну газету) до %3",
               "%1 different day totals, from %2 (no demand for any title) to %3")
              .arg(days.Total.size())
              .arg(number(days.Total.front()), number(days.Total.back())),
          Said("Средний день приносит %1", "The mean day earns %1").arg(ReportText::money(days.Mean, separator)),
          Said("это усреднение добавляет %1", "that averaging adds %1").arg(ReportText::money(gap, separator)),
          Said("Убыточных дней %1, примерно каждый 61-й", "Days at a loss: %1, about one day in 61")
              .arg(ReportText::percent(days.LossChance, separator)),
          Said("5 % дней приносят не больше %1, половина — не больше %2",
               "5 % of days earn at most %1, half of them at most %2")
              .arg(number(DayQuantile(days, 0.05)), number(DayQuantile(days, 0.5)))})
      QVERIFY2(text.contains(part), qPrintable(part));
    // The figures as a reader knows them from the result table.
    for (const char *figure : {"15,384", "29,9152", "45,2992", "32,12", "13,1792", "0,053"})
      QVERIFY2(text.contains(num(figure)), figure);
    QVERIFY(text.contains(num("0,4") + Said(" — четыре десятых", " is four tenths")));
    QVERIFY(text.contains(Said("31, 0 и 30", "31, 0 and 30")));
    // Every figure was filled in.
    QVERIFY(!text.contains(QLatin1Char('{')));
  }
};

// The class with Q_OBJECT is defined in this source file and not in a header, so moc's output has
// to be included after it for the test to link.
ZAPAS_GUI_TEST_MAIN(DetailsTest)
#include "DetailsTest.moc"
