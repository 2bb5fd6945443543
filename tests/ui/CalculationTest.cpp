// The "=" command: reading the tables, the search on its worker thread, the
// result table and its columns, errors and what the status bar says of them,
// cancelling and closing during a search.

#include "tests/support/GuiTestSupport.h"

#include "core/Float.h"
#include "platform/Grids.h"
#include "core/NumberText.h"
#include "document/TableReader.h"
#include "ui/SearchJob.h"
#include "ui/Unit1.h"

#include <QLineEdit>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QToolButton>
#include <QTest>

#include <array>
#include <functional>
#include <memory>
#include <string>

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
Q_DECLARE_METATYPE(TCellKind)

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

    const Results expected{"31", "0", "30", withSeparator("15,384", separator), "0",
                           withSeparator("29,9152", separator), withSeparator("45,2992", separator), ""};
    calculate();
    QCOMPARE(results(), expected);
    QCOMPARE(form_->GroupBox3->title(), QStringLiteral("Итоги"));
    // Unchanged tables, the same texts again.
    form_->resultlist->Cells[1][1] = "";
    calculate();
    QCOMPARE(results(), expected);
  }

  // Each bad cell ends the command before anything is written. The box's
  // message is the English one; the status bar says in Russian what to type.
  void unreadableCell_data() {
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("status");
    QTest::newRow("new empty level") << Edit([](TForm1 &f) { f.SpeedButton1->Click(); })
                                     << "'' is not a valid integer value."
                                     << "Уровень спроса, столбец 7 — ячейка пуста: введите целое число, например 15";
    QTest::newRow("point in a comma setting")
        << write(Table::Prices, 5, 1, "0.4") << "'0.4' is not a valid floating point value."
        << "Цены, «Известия», «-> Правда» — дробную часть отделяйте запятой: 0,55";
    QTest::newRow("decimal level") << write(Table::Demand, 3, 0, "1,5") << "'1,5' is not a valid integer value."
                                   << "Уровень спроса, столбец 3 — уровень спроса должен быть целым числом, например 15";
    QTest::newRow("level with a trailing blank") << write(Table::Demand, 3, 0, "20 ")
                                                 << "'20 ' is not a valid integer value."
                                                 << "Уровень спроса, столбец 3 — уберите пробел после числа";
    QTest::newRow("decimal frequency") << write(Table::Demand, 2, 2, "1,5") << "'1,5' is not a valid integer value."
                                       << "Частота спроса «Правда», столбец 2 — частота должна быть целым числом, "
                                          "например 12";
    QTest::newRow("share too large for a double")
        << write(Table::Prices, 4, 2, "1E400") << "Floating point overflow."
        << "Цены, «Правда», «-> Известия» — число слишком велико: введите не больше 1E308";
  }

  void unreadableCell() {
    QFETCH(Edit, edit);
    QFETCH(QString, status);
    if (!UseNumericLocale("ru_RU.UTF-8", ','))
      QSKIP("no comma locale can be made here (localedef and the locale sources)");
    init();
    form_->resultlist->Cells[2][2] = "typed";
    edit(*form_);

    BoxWatcher watcher;
    form_->Button2->Click();
    QVERIFY(!form_->Search->Running());
    QCOMPARE(watcher.boxes.size(), size_t(1));
    QTEST(watcher.boxes[0].text, "message");
    QCOMPARE(results(), (Results{"", "", "", "", "typed", "", "", ""}));
    QCOMPARE(form_->statusText(), status);
  }

  // With two bad cells only the first read is reported: shares, then
  // prices, then levels, then frequencies, each in its own order, whatever
  // comes first on the screen.
  void onlyTheFirstBadCellReadIsReported_data() {
    QTest::addColumn<Edit>("first");
    QTest::addColumn<Edit>("second");
    QTest::addColumn<QString>("message");
    const QString floating = QStringLiteral("'%1' is not a valid floating point value.");
    const QString integer = QStringLiteral("'%1' is not a valid integer value.");
    QTest::newRow("share before the price left of it")
        << write(Table::Prices, 5, 1, "s") << write(Table::Prices, 1, 1, "p") << floating.arg("s");
    QTest::newRow("price before a level") << write(Table::Prices, 3, 3, "p") << write(Table::Demand, 1, 0, "l")
                                          << floating.arg("p");
    QTest::newRow("level before the frequency left of it")
        << write(Table::Demand, 6, 0, "l") << write(Table::Demand, 1, 1, "f") << integer.arg("l");
    QTest::newRow("share before a frequency") << write(Table::Prices, 5, 3, "s") << write(Table::Demand, 1, 1, "f")
                                              << floating.arg("s");
    QTest::newRow("shares in their order") << write(Table::Prices, 6, 1, "s1") << write(Table::Prices, 4, 2, "s2")
                                           << floating.arg("s1");
    QTest::newRow("prices row by row") << write(Table::Prices, 3, 1, "p1") << write(Table::Prices, 1, 2, "p2")
                                       << floating.arg("p1");
    QTest::newRow("levels left to right") << write(Table::Demand, 2, 0, "l1") << write(Table::Demand, 5, 0, "l2")
                                          << integer.arg("l1");
    QTest::newRow("frequencies row by row") << write(Table::Demand, 6, 2, "f2") << write(Table::Demand, 1, 3, "f3")
                                            << integer.arg("f2");
    QTest::newRow("overflowing share before a bad price")
        << write(Table::Prices, 5, 1, "1E400") << write(Table::Prices, 1, 1, "p") << "Floating point overflow.";
  }

  void onlyTheFirstBadCellReadIsReported() {
    QFETCH(Edit, first);
    QFETCH(Edit, second);
    if (!UseNumericLocale("ru_RU.UTF-8", ','))
      QSKIP("no comma locale can be made here (localedef and the locale sources)");
    init();
    form_->resultlist->Cells[2][2] = "typed";
    second(*form_);
    first(*form_);

    BoxWatcher watcher;
    form_->Button2->Click();
    QVERIFY(!form_->Search->Running());
    QCOMPARE(watcher.boxes.size(), size_t(1));
    QTEST(watcher.boxes[0].text, "message");
    QCOMPARE(results(), (Results{"", "", "", "", "typed", "", "", ""}));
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
    QCOMPARE(form_->GroupBox3->title().left(39), QStringLiteral("Итоги: ни один план не приносит прибыли"));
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

  void typedTextIsUsedWithoutLeavingTheCell() {
    // The editor's text is the cell's text: "=" uses what is being typed.
    form_->show();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    form_->demandlist->SetCurrent(6, 0);
    QLineEdit *editor = form_->demandlist->InplaceEditor();
    editor->selectAll();
    QTest::keyClicks(editor, "5x");
    BoxWatcher watcher;
    form_->Button2->Click();
    QCOMPARE(watcher.boxes.size(), size_t(1));
    QCOMPARE(watcher.boxes[0].text, QStringLiteral("'5x' is not a valid integer value."));
    QCOMPARE(editor->text(), QStringLiteral("5x"));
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
    QCOMPARE(form_->GroupBox3->title(), QStringLiteral("Итоги"));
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
    QTRY_VERIFY(!form_->Search->Running());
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
    QTRY_VERIFY_WITH_TIMEOUT(form_->progressBar->isVisible(), 5000);
    QTRY_VERIFY(form_->progressLabel->text().contains(QStringLiteral("2147483648³")));
    QVERIFY(form_->progressLabel->text().startsWith(QStringLiteral("Проверено планов: ")));
    QVERIFY(form_->stopButton->isVisible());
    if (escape) {
      QTest::keyClick(form_->demandlist->InplaceEditor(), Qt::Key_Escape);
    } else {
      QCOMPARE(form_->stopButton->text(), QStringLiteral("Прервать"));
      form_->stopButton->click();
    }
    QTRY_VERIFY_WITH_TIMEOUT(!form_->Search->Running(), 2000);
    QVERIFY(!form_->progressBar->isVisible());
    QCOMPARE(form_->GroupBox3->title(), QStringLiteral("Итоги: поиск прерван, лучший из проверенных планов"));
    // Some plan is shown, all seven cells of it.
    const Results r = results();
    for (size_t i = 0; i < 7; ++i)
      QVERIFY2(!r[i].empty(), std::to_string(i).c_str());
    QCOMPARE(r[7], std::string());
    // The next complete calculation drops the mark.
    form_->demandlist->Cells[6][0] = "50";
    calculate();
    QCOMPARE(form_->GroupBox3->title(), QStringLiteral("Итоги"));
    QCOMPARE(results()[6], std::string(withSeparator("45,2992", DecimalSeparator())));
  }

  void closingDuringASearchCancelsIt() {
    form_->show();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    makeHuge();
    form_->Button2->Click();
    QVERIFY(form_->Search->Running());
    QTest::qWait(50);
    QVERIFY(form_->close());
    QVERIFY(!form_->Search->Running());
    form_.reset(); // and the window goes away with nothing left behind
  }

  void destroyingDuringASearchIsSafe() {
    makeHuge();
    QPointer<TSearchJob> job = form_->Search;
    int improvements = 0;
    QObject watcher;
    connect(form_->Search, &TSearchJob::Improved, &watcher, [&] { ++improvements; });
    form_->Button2->Click();
    QVERIFY(form_->Search->Running());
    QTRY_VERIFY(improvements > 0); // deliveries are on their way
    form_.reset();
    // The job went with the window, having stopped its worker; what the
    // worker had queued arrives for nobody.
    QVERIFY(!job);
    const int before = improvements;
    int queuedCalls = 0;
    struct Counter : QObject {
      int &calls;
      explicit Counter(int &c) : calls(c) { qApp->installEventFilter(this); }
      bool eventFilter(QObject *, QEvent *e) override {
        calls += e->type() == QEvent::MetaCall;
        return false;
      }
    } counter(queuedCalls);
    QTest::qWait(30);
    QCOMPARE(improvements, before);
    QCOMPARE(queuedCalls, 0);
  }
};

ZAPAS_GUI_TEST_MAIN(CalculationTest)
#include "CalculationTest.moc"
