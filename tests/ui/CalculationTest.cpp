// The "=" command: reading the tables, the search on its worker thread, the
// result table and its columns, errors and what the status bar says of them,
// cancelling and closing during a search.

#include "tests/support/GuiTestSupport.h"

#include "core/Float.h"
#include "widgets/Grids.h"
#include "core/NumberText.h"
#include "document/TableReader.h"
#include "model/BestPlanSearch.h"
#include "ui/main/CaseDocument.h"
#include "ui/main/SearchJob.h"
#include "ui/help/CalculationHelp.h"
#include "ui/main/Unit1.h"

#include <QLineEdit>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QToolButton>
#include <QTest>
#include <QTextDocumentFragment>

#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace {

// The seven result cells in the order they are written, (4, 1) last: it is
// never written.
constexpr std::array<std::array<int, 2>, 8> ResultCells{
    {{1, 1}, {2, 1}, {3, 1}, {1, 2}, {2, 2}, {3, 2}, {4, 2}, {4, 1}}};

using Results = std::array<std::string, 8>;

// A change a test row makes to the window before "=".
using Edit = std::function<void(TForm1 &)>;

// Writes Text into cell (Col, Row) of a table.
Edit write(Table Which, int Col, int Row, const char *Text) {
  return [=](TForm1 &Form) { TableOf(Form, Which)->Cells[Col][Row] = Text; };
}

} // namespace

Q_DECLARE_METATYPE(Edit)

class CalculationTest : public QObject {
  Q_OBJECT

  std::unique_ptr<TForm1> form_;

  Results results() const {
    Results r;
    for (size_t i = 0; i < ResultCells.size(); ++i)
      r[i] = form_->resultlist->Cells[ResultCells[i][0]][ResultCells[i][1]];
    return r;
  }

  // Clicks "=" and waits for the search to end.
  void calculate() {
    form_->Button2->Click();
    QTRY_VERIFY_WITH_TIMEOUT(!form_->Search->Running(), 20000);
  }

  // A search of about 10^28 plans: it runs until it is cancelled.
  void makeHuge() { form_->demandlist->Cells[6][0] = "2147483647"; }

private slots:
  void init() {
    form_ = std::make_unique<TForm1>();
    form_->DoCreate();
  }
  void cleanup() {
    form_.reset();
    ResetNumericLocale();
  }

  void builtInExample_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<char>("separator");
    QTest::newRow("comma") << "ru_RU.UTF-8" << ',';
    QTest::newRow("point") << "C.UTF-8" << '.';
  }

  void builtInExample() {
    QFETCH(QString, locale);
    QFETCH(char, separator);
    if (!UseNumericLocale(locale.toStdString(), separator))
      QSKIP("no locale with that decimal separator can be made here (localedef and the locale sources)");
    init(); // the initial texts with this separator

    const Results expected{"31",
                           "0",
                           "30",
                           withSeparator("15,384", separator),
                           "0",
                           withSeparator("29,9152", separator),
                           withSeparator("45,2992", separator),
                           ""};
    calculate();
    QCOMPARE(results(), expected);
    QCOMPARE(form_->GroupBox3->title(), Said("Итоги", "Results"));
    // Unchanged tables, the same texts again.
    form_->resultlist->Cells[1][1] = "";
    calculate();
    QCOMPARE(results(), expected);
  }

  // Each bad cell ends the command before anything is written: the cell
  // becomes current, with its text selected, before the error box shows;
  // the status bar names it and says in the window's language what to type
  // instead, whole, while the box keeps its English message; afterwards the
  // focus is there, and no data check speaks of tables that could not be
  // read.
  // With two bad cells only the first read is reported: shares, then
  // prices, then levels, then frequencies, each in its own order, whatever
  // comes first on the screen.
  void badCellEndsTheCommandThere_data() {
    QTest::addColumn<Edit>("spoil");
    QTest::addColumn<Table>("table");
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("status");
    const QString floating = QStringLiteral("'%1' is not a valid floating point value.");
    const QString integer = QStringLiteral("'%1' is not a valid integer value.");
    const QString notANumber =
        Said(" — это не число: введите, например, 0,55", " — this is not a number: type, for example, 0,55");
    QTest::newRow("a new empty level")
        << Edit([](TForm1 &f) { f.SpeedButton1->Click(); }) << Table::Demand << 7 << 0 << integer.arg("")
        << Said("Уровень спроса, столбец 7 — ячейка пуста: введите целое число, например 15",
                "Demand level, column 7 — the cell is empty: type a whole number, for example 15");
    QTest::newRow("a point where the comma is")
        << write(Table::Prices, 5, 1, "0.4") << Table::Prices << 5 << 1 << floating.arg("0.4")
        << Said("Цены, «Известия», «-> Правда» — дробную часть отделяйте запятой: 0,55",
                "Prices, “Izvestia”, “-> Pravda” — use a comma as the decimal separator: 0,55");
    QTest::newRow("a price with a point")
        << write(Table::Prices, 1, 1, "0.55") << Table::Prices << 1 << 1 << floating.arg("0.55")
        << Said("Цены, «Известия», «Закупка» — дробную часть отделяйте запятой: 0,55",
                "Prices, “Izvestia”, “Purchase” — use a comma as the decimal separator: 0,55");
    QTest::newRow("a share that is no number")
        << write(Table::Prices, 6, 2, "x") << Table::Prices << 6 << 2 << floating.arg("x")
        << Said("Цены, «Правда», «-> SPID-инфо»", "Prices, “Pravda”, “-> SPID-info”") + notANumber;
    QTest::newRow("a price of two points")
        << write(Table::Prices, 2, 2, "1.2.3") << Table::Prices << 2 << 2 << floating.arg("1.2.3")
        << Said("Цены, «Правда», «Продажа»", "Prices, “Pravda”, “Sale”") + notANumber;
    QTest::newRow("a share too large for a double")
        << write(Table::Prices, 4, 2, "1E400") << Table::Prices << 4 << 2 << "Floating point overflow."
        << Said("Цены, «Правда», «-> Известия» — число слишком велико: введите не больше 1E308",
                "Prices, “Pravda”, “-> Izvestia” — the number is too large: type at most 1E308");
    QTest::newRow("a price too large for a double")
        << write(Table::Prices, 3, 3, "1E400") << Table::Prices << 3 << 3 << "Floating point overflow."
        << Said("Цены, «SPID-инфо», «Сдача» — число слишком велико: введите не больше 1E308",
                "Prices, “SPID-info”, “Return” — the number is too large: type at most 1E308");
    QTest::newRow("a level with a comma")
        << write(Table::Demand, 3, 0, "1,5") << Table::Demand << 3 << 0 << integer.arg("1,5")
        << Said("Уровень спроса, столбец 3 — уровень спроса должен быть целым числом, например 15",
                "Demand level, column 3 — a demand level must be a whole number, for example 15");
    QTest::newRow("a level with a point")
        << write(Table::Demand, 2, 0, "7.5") << Table::Demand << 2 << 0 << integer.arg("7.5")
        << Said("Уровень спроса, столбец 2 — уровень спроса должен быть целым числом, например 15",
                "Demand level, column 2 — a demand level must be a whole number, for example 15");
    QTest::newRow("a level with a trailing blank")
        << write(Table::Demand, 4, 0, "30 ") << Table::Demand << 4 << 0 << integer.arg("30 ")
        << Said("Уровень спроса, столбец 4 — уберите пробел после числа",
                "Demand level, column 4 — remove the space after the number");
    QTest::newRow("a level too large")
        << write(Table::Demand, 6, 0, "2147483648") << Table::Demand << 6 << 0 << integer.arg("2147483648")
        << Said("Уровень спроса, столбец 6 — число слишком велико: наибольшее 2147483647",
                "Demand level, column 6 — the number is too large: the largest is 2147483647");
    QTest::newRow("a frequency with a comma")
        << write(Table::Demand, 2, 2, "1,5") << Table::Demand << 2 << 2 << integer.arg("1,5")
        << Said("Частота спроса «Правда», столбец 2 — частота должна быть целым числом, например 12",
                "Demand frequency “Pravda”, column 2 — a frequency must be a whole number, for example 12");
    // The longest texts: the last of a hundred columns.
    QTest::newRow("the last frequency of a hundred columns")
        << Edit([](TForm1 &f) {
             while (f.demandlist->ColCount() < TableLayout::MaxDemandColumns)
               f.SpeedButton1->Click();
             for (int col = 7; col < TableLayout::MaxDemandColumns; ++col)
               for (int row = 0; row <= 3; ++row)
                 f.demandlist->Cells[col][row] = row == 0 ? std::to_string(col * 10) : "1";
             f.demandlist->Cells[99][3] = "2,5";
           })
        << Table::Demand << 99 << 3 << integer.arg("2,5")
        << Said("Частота спроса «SPID-инфо», столбец 99 — частота должна быть целым числом, например 12",
                "Demand frequency “SPID-info”, column 99 — a frequency must be a whole number, for example 12");
    // What is being typed is the cell's text: "=" reads it there.
    QTest::newRow("typed in the cell, not left")
        << Edit([](TForm1 &f) {
             f.goToCell(f.demandlist, 6, 0);
             QTest::keyClicks(f.demandlist->InplaceEditor(), "5x");
           })
        << Table::Demand << 6 << 0 << integer.arg("5x")
        << Said("Уровень спроса, столбец 6 — это не целое число: введите, например, 15",
                "Demand level, column 6 — this is not a whole number: type, for example, 15");
    // Two bad cells.
    auto two = [](Edit first, Edit second) {
      return Edit([first, second](TForm1 &f) {
        second(f);
        first(f);
      });
    };
    QTest::newRow("a share before the price left of it")
        << two(write(Table::Prices, 5, 1, "s"), write(Table::Prices, 1, 1, "p")) << Table::Prices << 5 << 1
        << floating.arg("s") << Said("Цены, «Известия», «-> Правда»", "Prices, “Izvestia”, “-> Pravda”") + notANumber;
    QTest::newRow("a price before a level")
        << two(write(Table::Prices, 3, 3, "p"), write(Table::Demand, 1, 0, "l")) << Table::Prices << 3 << 3
        << floating.arg("p") << Said("Цены, «SPID-инфо», «Сдача»", "Prices, “SPID-info”, “Return”") + notANumber;
    QTest::newRow("a price before a frequency left of it")
        << two(write(Table::Prices, 1, 3, "b"), write(Table::Demand, 2, 1, "a")) << Table::Prices << 1 << 3
        << floating.arg("b") << Said("Цены, «SPID-инфо», «Закупка»", "Prices, “SPID-info”, “Purchase”") + notANumber;
    QTest::newRow("a level before the frequency left of it")
        << two(write(Table::Demand, 6, 0, "l"), write(Table::Demand, 1, 1, "f")) << Table::Demand << 6 << 0
        << integer.arg("l")
        << Said("Уровень спроса, столбец 6 — это не целое число: введите, например, 15",
                "Demand level, column 6 — this is not a whole number: type, for example, 15");
    QTest::newRow("a share before a frequency")
        << two(write(Table::Prices, 5, 3, "s"), write(Table::Demand, 1, 1, "f")) << Table::Prices << 5 << 3
        << floating.arg("s") << Said("Цены, «SPID-инфо», «-> Правда»", "Prices, “SPID-info”, “-> Pravda”") + notANumber;
    QTest::newRow("shares in their order")
        << two(write(Table::Prices, 6, 1, "s1"), write(Table::Prices, 4, 2, "s2")) << Table::Prices << 6 << 1
        << floating.arg("s1")
        << Said("Цены, «Известия», «-> SPID-инфо»", "Prices, “Izvestia”, “-> SPID-info”") + notANumber;
    QTest::newRow("prices row by row") << two(write(Table::Prices, 3, 1, "p1"), write(Table::Prices, 1, 2, "p2"))
                                       << Table::Prices << 3 << 1 << floating.arg("p1")
                                       << Said("Цены, «Известия», «Сдача»", "Prices, “Izvestia”, “Return”") +
                                              notANumber;
    QTest::newRow("levels left to right")
        << two(write(Table::Demand, 2, 0, "l1"), write(Table::Demand, 5, 0, "l2")) << Table::Demand << 2 << 0
        << integer.arg("l1")
        << Said("Уровень спроса, столбец 2 — это не целое число: введите, например, 15",
                "Demand level, column 2 — this is not a whole number: type, for example, 15");
    QTest::newRow("frequencies row by row")
        << two(write(Table::Demand, 6, 2, "f2"), write(Table::Demand, 1, 3, "f3")) << Table::Demand << 6 << 2
        << integer.arg("f2")
        << Said("Частота спроса «Правда», столбец 6 — это не целое число: введите, например, 12",
                "Demand frequency “Pravda”, column 6 — this is not a whole number: type, for example, 12");
    QTest::newRow("an overflowing share before a bad price")
        << two(write(Table::Prices, 5, 1, "1E400"), write(Table::Prices, 1, 1, "p")) << Table::Prices << 5 << 1
        << "Floating point overflow."
        << Said("Цены, «Известия», «-> Правда» — число слишком велико: введите не больше 1E308",
                "Prices, “Izvestia”, “-> Pravda” — the number is too large: type at most 1E308");
  }

  void badCellEndsTheCommandThere() {
    QFETCH(Edit, spoil);
    QFETCH(Table, table);
    QFETCH(int, col);
    QFETCH(int, row);
    QFETCH(QString, status);
    if (!UseNumericLocale("ru_RU.UTF-8", ','))
      QSKIP("no comma locale can be made here (localedef and the locale sources)");
    init(); // the initial texts with the comma
    form_->show();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    // The data checks of the last calculation are in the status bar.
    calculate();
    QVERIFY(form_->warningCount->isVisible());
    form_->resultlist->Cells[2][2] = "typed";
    const Results before = results();
    form_->goToCell(form_->resultlist, 1, 1); // the focus is elsewhere
    spoil(*form_);
    TStringGrid *grid = TableOf(*form_, table);
    QLineEdit *editor = grid->InplaceEditor();

    // What the window looks like while the box is up.
    struct {
      int col = -1, row = -1;
      QString selected, status;
    } atBox;
    BoxWatcher watcher;
    watcher.OnBox = [&] {
      atBox.col = grid->Col();
      atBox.row = grid->Row();
      atBox.selected = editor->selectedText();
      atBox.status = form_->statusText();
    };
    form_->Button2->Click();
    QVERIFY(!form_->searchRunning());
    QCOMPARE(watcher.boxes.size(), size_t(1));
    QTEST(watcher.boxes[0].text, "message");
    QCOMPARE(atBox.col, col);
    QCOMPARE(atBox.row, row);
    QCOMPARE(atBox.selected, QString::fromStdString(grid->Cells[col][row]));
    QCOMPARE(atBox.status, status);
    // Nothing was written.
    QCOMPARE(results(), before);
    QVERIFY(!form_->lastCalculation()->Cancelled);
    // Afterwards the correction can be typed at once.
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(editor));
    QCOMPARE(grid->Col(), col);
    QCOMPARE(grid->Row(), row);
    // The message reads whole at the window's size, and no data check
    // speaks of tables that could not be read.
    QCOMPARE(form_->statusText(), status);
    QVERIFY(!form_->warningCount->isVisible());
    QVERIFY(!form_->warningIcon->isVisible());
    QTRY_VERIFY2(showsWhole(form_->statusLabel()), qPrintable(status));
  }

  void acceptedForms() {
    if (!UseNumericLocale("ru_RU.UTF-8", ','))
      QSKIP("no comma locale can be made here (localedef and the locale sources)");
    init();
    // A level of $10 is the level 16.
    form_->demandlist->Cells[6][0] = "16";
    calculate();
    const Results sixteen = results();
    form_->demandlist->Cells[6][0] = "$10";
    form_->resultlist->Cells[1][1] = "";
    calculate();
    QCOMPARE(results(), sixteen);
    // Blanks around a share are taken.
    form_->pricelist->Cells[5][1] = " 0,4 ";
    form_->demandlist->Cells[6][0] = "50";
    calculate();
    QCOMPARE(results()[6], std::string("45,2992"));
  }

  // Once the earlier, profitable plan stayed in the table under the notice
  // that no plan makes a profit. The answer then is to order nothing.
  void noPlanWritesOrderingNothing() {
    calculate();
    QCOMPARE(results()[0], std::string("31"));
    const char separator = DecimalSeparator();
    for (int row = 1; row <= 3; ++row)
      form_->pricelist->Cells[1][row] = withSeparator("3,0", separator); // above every sale price
    calculate();
    QCOMPARE(results(), (Results{"0", "0", "0", "0", "0", "0", "0", ""}));
    // A fault in the data may follow, as the box's width allows.
    const QString noProfit = Said("Итоги: ни один план не приносит прибыли", "Results: no plan makes a profit");
    QCOMPARE(form_->GroupBox3->title().left(noProfit.size()), noProfit);
  }

  // Regression: the help page said the results table does not change when
  // no plan makes a profit, while the window shows ordering nothing as the
  // answer. What the page says of it is what the window does.
  void helpPageSaysWhatTheWindowShowsWhenNoPlanPays() {
    const QString page = QTextDocumentFragment::fromHtml(calculationHelpHtml(DecimalSeparator())).toPlainText();
    const QString said = Said("если прибыли не даёт ни один план, ответ — ничего не заказывать, и таблица «Итоги» "
                              "показывает запас 0 и прибыль 0 у каждой газеты",
                              "if no plan makes a profit, the answer is to order nothing, and the “Results” table "
                              "shows a stock of 0 and a profit of 0 for every title");
    QVERIFY2(page.simplified().contains(said), qPrintable(page));
    QVERIFY(!page.contains(Said("не меняется", "does not change")));
    for (int row = 1; row <= 3; ++row)
      form_->pricelist->Cells[1][row] = withSeparator("3,0", DecimalSeparator());
    calculate();
    QCOMPARE(results(), (Results{"0", "0", "0", "0", "0", "0", "0", ""}));
  }

  // Profits of 15 digits were cut in their cells: after a calculation
  // every column is as wide as its texts.
  void resultColumnsFitTheirTexts() {
    form_->show();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    for (int row = 1; row <= 3; ++row)
      form_->pricelist->Cells[2][row] = "99999999999";
    calculate();
    for (size_t i = 0; i < 7; ++i) {
      const auto [col, row] = ResultCells[i];
      const std::string text = form_->resultlist->GetCell(col, row);
      QVERIFY2(text.size() >= (row == 2 ? 14u : 1u), text.c_str()); // the profits are long
      QVERIFY2(form_->resultlist->CellTextFits(col, row), text.c_str());
    }
    // Short texts again: the design's widths come back.
    form_->pricelist->Cells[2][1] = withSeparator("1,0", DecimalSeparator());
    form_->pricelist->Cells[2][2] = withSeparator("1,2", DecimalSeparator());
    form_->pricelist->Cells[2][3] = withSeparator("2,0", DecimalSeparator());
    calculate();
    for (int col = 1; col <= 4; ++col)
      QCOMPARE(form_->resultlist->GetColWidth(col), form_->Scaled(60));
  }

  void overflowKeepsTheEarlierImprovements() {
    // Plan 0, 0, 1 sells 0.94 copies at 1e308; plan 0, 0, 2 would earn
    // beyond the double range.
    form_->pricelist->Cells[2][3] = "1E308";
    BoxWatcher watcher;
    calculate();
    QTRY_COMPARE(watcher.boxes.size(), size_t(1));
    QCOMPARE(watcher.boxes[0].text, QStringLiteral("Floating point overflow."));
    const Results r = results();
    QCOMPARE(r[0], std::string("0"));
    QCOMPARE(r[1], std::string("0"));
    QCOMPARE(r[2], std::string("1"));
    QCOMPARE(form_->GroupBox3->title(), Said("Итоги", "Results"));
  }

  // Regression: the search's last improvement was dropped when it came
  // during the pause after a hand-over and the search ended before the
  // pause did: with a largest level of 250 000, "=" showed (0, 3190, 7218)
  // where the best plan is (8177, 3150, 7181). Here, once "=" is clicked,
  // the window's thread delivers only the calls the search posts and runs
  // no timer until the search has returned: every improvement after the
  // first hand-over comes during its pause, whatever the machine's speed,
  // and only the job's end can show it. The plan shown at the end is the
  // model's best plan of the window's problem.
  void theLastImprovementIsShownAtTheEnd() {
    form_->demandlist->Cells[6][0] = "250000";
    const TTablesRead read =
        ReadProblem(TablesOf({form_->pricelist, form_->demandlist, form_->resultlist}), DecimalSeparator());
    QVERIFY(read.Problem);
    std::optional<TOrderPlan> best;
    int improvements = 0;
    SearchBestPlan(*read.Problem, [&](const TOrderPlan &plan, const TPlanOutcome &) {
      best = plan;
      ++improvements;
    });
    QVERIFY(best);
    QVERIFY2(improvements > 1, "a search with one improvement has nothing to hand over late");

    int shown = 0;
    connect(form_->Search, &TSearchJob::Improved, this, [&shown] { ++shown; });
    form_->Button2->Click();
    QVERIFY(form_->Search->Running());
    while (form_->Search->Running()) {
      QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    QVERIFY(shown >= 1);
    const Results r = results();
    QCOMPARE(QString::fromStdString(r[0] + ", " + r[1] + ", " + r[2]),
             QStringLiteral("%1, %2, %3").arg(best->Stock[0]).arg(best->Stock[1]).arg(best->Stock[2]));
    QCOMPARE(form_->GroupBox3->title(), Said("Итоги", "Results"));
  }

  void secondClickWhileRunningStartsNothing() {
    makeHuge();
    form_->Button2->Click();
    QVERIFY(form_->Search->Running());
    form_->demandlist->Cells[1][0] = "x"; // would fail if it were read
    BoxWatcher watcher;
    form_->Button2->Click();
    QVERIFY(form_->Search->Running());
    QCOMPARE(watcher.boxes.size(), size_t(0));
    form_->Search->Cancel();
    QTRY_VERIFY_WITH_TIMEOUT(!form_->Search->Running(), 60000);
  }

  void cancellingShowsTheBestOfThePlansExamined_data() {
    QTest::addColumn<bool>("escape");
    QTest::newRow("button") << false;
    QTest::newRow("Esc") << true;
  }

  void cancellingShowsTheBestOfThePlansExamined() {
    QFETCH(bool, escape);
    form_->show();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    makeHuge();
    form_->Button2->Click();
    QVERIFY(form_->Search->Running());
    QVERIFY(!form_->progressBar->isVisible()); // not for short searches
    QTRY_VERIFY_WITH_TIMEOUT(form_->progressBar->isVisible(), 60000);
    QTRY_VERIFY_WITH_TIMEOUT(form_->progressLabel->text().contains(QStringLiteral("2147483648³")), 60000);
    QVERIFY(form_->progressLabel->text().startsWith(Said("Проверено планов: ", "Plans examined: ")));
    QVERIFY(form_->stopButton->isVisible());
    if (escape) {
      QTest::keyClick(form_->demandlist->InplaceEditor(), Qt::Key_Escape);
    } else {
      QCOMPARE(form_->stopButton->text(), Said("Прервать", "Stop"));
      form_->stopButton->click();
    }
    QTRY_VERIFY_WITH_TIMEOUT(!form_->Search->Running(), 60000);
    QVERIFY(!form_->progressBar->isVisible());
    QCOMPARE(form_->GroupBox3->title(), Said("Итоги: поиск прерван, лучший из проверенных планов",
                                             "Results: search stopped, the best of the plans examined"));
    // Some plan is shown, all seven cells of it.
    const Results r = results();
    for (size_t i = 0; i < 7; ++i)
      QVERIFY2(!r[i].empty(), std::to_string(i).c_str());
    QCOMPARE(r[7], std::string());
    // The next complete calculation drops the mark.
    form_->demandlist->Cells[6][0] = "50";
    calculate();
    QCOMPARE(form_->GroupBox3->title(), Said("Итоги", "Results"));
    QCOMPARE(results()[6], std::string(withSeparator("45,2992", DecimalSeparator())));
  }
};

ZAPAS_GUI_TEST_MAIN(CalculationTest)
#include "CalculationTest.moc"
