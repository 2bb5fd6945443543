// The "=" command: reading the tables, the search on its worker thread, the
// result table, errors, cancelling and closing during a search.

#include "GuiTestSupport.h"

#include "platform/Grids.h"
#include "platform/NumberText.h"
#include "ui/SearchJob.h"
#include "ui/Unit1.h"

#include <QLineEdit>
#include <QLabel>
#include <QProgressBar>
#include <QToolButton>
#include <QTest>

#include <array>
#include <memory>
#include <string>

namespace {

// The seven result cells in the order they are written, (4, 1) last: it is
// never written.
constexpr std::array<std::array<int, 2>, 8> ResultCells{
    {{1, 1}, {2, 1}, {3, 1}, {1, 2}, {2, 2}, {3, 2}, {4, 2}, {4, 1}}};

using Results = std::array<std::string, 8>;

} // namespace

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

  // Each bad cell ends the command before anything is written.
  void unreadableCell_data() {
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("text"); // written to (col, row) of grid; empty: "+" instead
    QTest::addColumn<QString>("grid");
    QTest::addColumn<QString>("message");
    QTest::newRow("new empty level") << 0 << 0 << "" << "plus" << "'' is not a valid integer value.";
    QTest::newRow("point in a comma setting") << 5 << 1 << "0.4" << "price"
                                              << "'0.4' is not a valid floating point value.";
    QTest::newRow("decimal level") << 3 << 0 << "1,5" << "demand" << "'1,5' is not a valid integer value.";
    QTest::newRow("level with a trailing blank") << 3 << 0 << "20 " << "demand"
                                                 << "'20 ' is not a valid integer value.";
    QTest::newRow("decimal frequency") << 2 << 2 << "1,5" << "demand" << "'1,5' is not a valid integer value.";
    QTest::newRow("share too large for a double") << 4 << 2 << "1E400" << "price" << "Floating point overflow.";
  }

  void unreadableCell() {
    QFETCH(int, col);
    QFETCH(int, row);
    QFETCH(QString, text);
    QFETCH(QString, grid);
    if (!UseNumericLocale("ru_RU.UTF-8", ','))
      QSKIP("no comma locale can be made here (localedef and the locale sources)");
    init();
    form_->resultlist->Cells[2][2] = "typed";
    if (grid == "plus")
      form_->SpeedButton1->Click();
    else
      (grid == "price" ? form_->pricelist : form_->demandlist)->Cells[col][row] = text.toStdString();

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

  void noPlanKeepsWhatTheTableShowed() {
    form_->resultlist->Cells[1][1] = "by hand";
    const char separator = DecimalSeparator();
    for (int row = 1; row <= 3; ++row)
      form_->pricelist->Cells[1][row] = withSeparator("3,0", separator); // above every sale price
    calculate();
    QCOMPARE(results(), (Results{"by hand", "", "", "", "", "", "", ""}));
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
    QCOMPARE(form_->GroupBox3->title(), QString::fromUtf8(TForm1::CancelledCaption));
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
    form_->Button2->Click();
    QVERIFY(form_->Search->Running());
    form_.reset();
    QTest::qWait(20); // whatever the worker had queued arrives for nobody
  }
};

ZAPAS_GUI_TEST_MAIN(CalculationTest)
#include "CalculationTest.moc"
