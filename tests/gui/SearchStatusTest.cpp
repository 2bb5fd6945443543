// What the window says of its results and of a running search: the status
// bar and the results box caption, the progress of long searches, the cell
// an error is in, the keyboard during a search, and the search job's
// delivery to the GUI thread.

#include "GuiTestSupport.h"

#include "model/StockModel.h"
#include "platform/Grids.h"
#include "platform/NumberText.h"
#include "ui/SearchJob.h"
#include "ui/Unit1.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using FormStep = std::function<void(TForm1 &)>;

// A search of about 10^28 plans: it runs until it is stopped.
void makeHuge(TForm1 &f) { f.demandlist->Cells[6][0] = "2147483647"; }

// Waits by running the event loop, so the job's queued results can reach the form meanwhile. A
// timeout records a failure but returns from this helper alone; the calling test goes on with its
// next line.
void calculate(TForm1 &f) {
  f.Button2->Click();
  QTRY_VERIFY_WITH_TIMEOUT(!f.searchRunning(), 20000);
}

// Starts a search that cannot end by itself, and stops it once it has shown
// some plan.
void calculateAndStop(TForm1 &f) {
  // The level stays in the table afterwards, so a later calculation on the same form would be as
  // endless unless the cell is set back.
  makeHuge(f);
  f.Button2->Click();
  QVERIFY(f.searchRunning());
  // Needs prices at which some plan pays, or figures already standing in this cell from an earlier
  // calculation; otherwise the wait runs out.
  QTRY_VERIFY(!f.resultlist->GetCell(4, 2).empty());
  // Cancel asks the search to stop; its end is reported through the event loop, hence the wait
  // that follows.
  f.Search->Cancel();
  QTRY_VERIFY_WITH_TIMEOUT(!f.searchRunning(), 2000);
}

void noPlanMakesAProfit(TForm1 &f) {
  // Column 1 is the purchase price and row 0 the headings. The separator is the system's, so the
  // text parses under any locale.
  for (int row = 1; row <= 3; ++row)
    f.pricelist->Cells[1][row] = withSeparator("3,0", DecimalSeparator()); // above every sale price
}

// Counts the calls queued to any object that the event loop delivers.
class QueuedCallCounter : public QObject {
public:
  // A filter on the application object sees the events of every object in the GUI thread, so the
  // receiver need not be known.
  QueuedCallCounter() { qApp->installEventFilter(this); }
  ~QueuedCallCounter() override { qApp->removeEventFilter(this); }
  int calls = 0;

protected:
  // Qt delivers a queued signal or a queued invokeMethod call as a MetaCall event, while direct
  // calls post none and go uncounted.
  bool eventFilter(QObject *, QEvent *event) override {
    if (event->type() == QEvent::MetaCall)
      ++calls;
    // False passes the event on to its receiver: counting changes nothing in what is delivered.
    return false;
  }
};

} // namespace

// Lets FormStep travel through the data tables, where addColumn and QFETCH keep values as
// meta-types. It has to stand at global scope, hence below the unnamed namespace.
Q_DECLARE_METATYPE(FormStep)

class SearchStatusTest : public QObject {
  Q_OBJECT

  std::unique_ptr<TForm1> form_;

  // Keyboard focus exists only in an active window, so the tests that look at focusWidget() or
  // send keys to it call this first.
  void showForm() {
    form_->show();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
  }

private slots:
  // Runs before every test function and every data row, so no row sees the edits, results or
  // running search of another.
  void init() {
    form_ = std::make_unique<TForm1>();
    form_->DoCreate();
  }
  // The form may go while its search is still on: the "running" row returns without stopping the
  // endless search it started.
  void cleanup() { form_.reset(); }

  // "status" is the beginning of the status bar text, "caption" the whole title of the results
  // box, and "changed" what tablesChangedSinceCalculation() must answer.
  void resultsSayWhatTheyAre_data() {
    QTest::addColumn<FormStep>("steps");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("changed");
    // The value is wrapped explicitly because the type put into a row must be exactly the type its
    // column was declared with.
    QTest::newRow("complete") << FormStep(calculate) << "Расчёт окончен: в итогах лучший план для этих таблиц"
                              << "Итоги" << false;
    QTest::newRow("no plan makes a profit")
        << FormStep([](TForm1 &f) {
             noPlanMakesAProfit(f);
             calculate(f);
           })
        << "Ни один план не приносит прибыли с этими таблицами: в итогах прежние цифры"
        << "Итоги: ни один план не приносит прибыли" << false;
    QTest::newRow("cancelled") << FormStep(calculateAndStop) << "Поиск прерван: в итогах лучший из "
                               << QString::fromUtf8(TForm1::CancelledCaption) << false;
    // calculateAndStop does not fit here: it waits for figures, and with these prices none appear.
    // The search is therefore cancelled right after the click.
    QTest::newRow("cancelled before any plan made a profit")
        << FormStep([](TForm1 &f) {
             noPlanMakesAProfit(f);
             makeHuge(f);
             f.Button2->Click();
             f.Search->Cancel();
             QTRY_VERIFY_WITH_TIMEOUT(!f.searchRunning(), 2000);
           })
        << "Поиск прерван: ни один из " << "Итоги: поиск прерван, прибыльных планов не найдено" << false;
    QTest::newRow("price changed after") << FormStep([](TForm1 &f) {
      calculate(f);
      f.pricelist->Cells[2][1] = "2";
    }) << "Таблицы изменены после расчёта: итоги относятся к прежним таблицам"
                                         << "Итоги прежних таблиц" << true;
    QTest::newRow("level changed after") << FormStep([](TForm1 &f) {
      calculate(f);
      f.demandlist->Cells[3][0] = "25";
    }) << "Таблицы изменены после расчёта: итоги относятся к прежним таблицам"
                                         << "Итоги прежних таблиц" << true;
    // Adding a column counts as a change by itself, before anything is typed into it.
    QTest::newRow("column added after") << FormStep([](TForm1 &f) {
      calculate(f);
      f.SpeedButton1->Click();
    }) << "Таблицы изменены после расчёта: итоги относятся к прежним таблицам"
                                        << "Итоги прежних таблиц" << true;
    // The results grid is no input of the calculation, so typing over a result leaves the results
    // valid for the tables.
    QTest::newRow("result typed over after") << FormStep([](TForm1 &f) {
      calculate(f);
      f.resultlist->Cells[1][1] = "7";
    }) << "Расчёт окончен: в итогах лучший план для этих таблиц"
                                             << "Итоги" << false;
    // The search goes on with the tables as they were at the click. Though it is then cancelled,
    // the message about changed tables takes precedence over the one about the cancelling.
    QTest::newRow("edited during the search") << FormStep([](TForm1 &f) {
      makeHuge(f);
      f.Button2->Click();
      f.pricelist->Cells[2][1] = "2";
      f.Search->Cancel();
      QTRY_VERIFY_WITH_TIMEOUT(!f.searchRunning(), 2000);
    }) << "Таблицы изменены во время поиска: итоги относятся к прежним таблицам"
                                              << "Итоги прежних таблиц" << true;
    QTest::newRow("running") << FormStep([](TForm1 &f) {
      makeHuge(f);
      f.Button2->Click();
    }) << "Идёт поиск: в итогах лучший из планов, проверенных до сих пор"
                             << "Итоги: идёт поиск, лучший из проверенных планов" << false;
    // A new calculation clears the changed state that the edit had set, and the plain caption
    // returns.
    QTest::newRow("the next complete one after a change")
        << FormStep([](TForm1 &f) {
             calculate(f);
             f.pricelist->Cells[2][1] = withSeparator("1,0", DecimalSeparator());
             calculate(f);
           })
        << "Расчёт окончен: в итогах лучший план для этих таблиц" << "Итоги" << false;
  }

  void resultsSayWhatTheyAre() {
    QFETCH(FormStep, steps);
    QFETCH(QString, status);
    showForm();
    steps(*form_);
    // Compared as a beginning because some rows stop in mid-sentence, before the part that depends
    // on how far the search got.
    QVERIFY2(form_->statusText().startsWith(status), qPrintable(form_->statusText()));
    QTEST(form_->GroupBox3->title(), "caption");
    QTEST(form_->tablesChangedSinceCalculation(), "changed");
  }

  void lastCalculationIsWhatWasSearched() {
    // The spy must exist before the click, since it records just the signals emitted after it was
    // made.
    QSignalSpy finished(form_.get(), &TForm1::calculationFinished);
    QVERIFY(!form_->lastCalculation());
    calculate(*form_);
    QCOMPARE(finished.size(), 1);
    QVERIFY(form_->lastCalculation());
    const TForm1::TCalculation &c = *form_->lastCalculation();
    QVERIFY(c.HasPlan);
    QVERIFY(!c.Cancelled);
    // Column 1 of the demand table is index 0 here, so the six levels end at Level[5], which is
    // Cells[6][0], the cell makeHuge overwrites.
    QCOMPARE(c.Problem.LevelCount, 6);
    QCOMPARE(c.Problem.Level[5], 50);
    QCOMPARE(c.Plan.Stock[0], 31);
    // Compared as formatted text, so the last bits of the double do not matter, with the separator
    // the system uses.
    QCOMPARE(QString::fromStdString(FloatToStr(c.Outcome.Total, DecimalSeparator())),
             QString::fromStdString(withSeparator("45,2992", DecimalSeparator())));

    // A calculation in which nothing pays still ends with calculationFinished and replaces the
    // last one; HasPlan tells the difference.
    noPlanMakesAProfit(*form_);
    calculate(*form_);
    QCOMPARE(finished.size(), 2);
    QVERIFY(!form_->lastCalculation()->HasPlan);

    // A cancelled search also signals its end once, and the stored problem is the huge one that
    // was searched, not the previous 50.
    calculateAndStop(*form_);
    QCOMPARE(finished.size(), 3);
    QVERIFY(form_->lastCalculation()->Cancelled);
    QCOMPARE(form_->lastCalculation()->Problem.Level[5], 2147483647);
  }

  void resultsCaptionOnlyWhereItFits() {
    showForm();
    calculateAndStop(*form_);
    QCOMPARE(form_->GroupBox3->title(), QString::fromUtf8(TForm1::CancelledCaption));
    // At the smallest width the long caption has no room and gives way to the short one, while the
    // status bar keeps the full message. Widening by 400 must bring the long caption back without
    // a new calculation.
    form_->resize(form_->minimumSizeHint().width(), form_->height());
    QTRY_COMPARE(form_->GroupBox3->title(), QStringLiteral("Итоги"));
    QVERIFY(form_->statusText().startsWith(QStringLiteral("Поиск прерван")));
    form_->resize(form_->minimumSizeHint().width() + 400, form_->height());
    QTRY_COMPARE(form_->GroupBox3->title(), QString::fromUtf8(TForm1::CancelledCaption));
  }

  void progressShowsInTheStatusBar() {
    showForm();
    // The signal carries the new state: running[0][0] is the first argument of the first emission,
    // true at the start, and running[1][0] is false at the end.
    QSignalSpy running(form_.get(), &TForm1::searchRunningChanged);
    makeHuge(*form_);
    form_->Button2->Click();
    QCOMPARE(running.size(), 1);
    QCOMPARE(running[0][0].toBool(), true);
    // Short searches show none of it.
    QVERIFY(!form_->progressBar->isVisible());
    // A search that would take more than a minute says so from its first
    // second.
    QTRY_VERIFY_WITH_TIMEOUT(form_->progressBar->isVisible(), 1000);
    QTRY_VERIFY_WITH_TIMEOUT(form_->statusText().startsWith(QStringLiteral("Долгий поиск: осталось ")), 1000);
    QVERIFY(form_->progressLabel->text().startsWith(QStringLiteral("Проверено планов: ")));
    // Each of the three titles can have a stock from 0 to 2147483647 inclusive, which makes
    // 2147483648 choices per title and their cube in plans.
    QVERIFY(form_->progressLabel->text().endsWith(QStringLiteral(" из 2147483648³")));
    // The results shown are the best so far, and the caption says so.
    QCOMPARE(form_->GroupBox3->title(), QStringLiteral("Итоги: идёт поиск, лучший из проверенных планов"));
    QVERIFY(form_->stopButton->isVisible());
    // Nothing of it takes the keyboard, and nothing is modal.
    QCOMPARE(QApplication::focusWidget(), form_->demandlist->InplaceEditor());
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    // With NoFocus even a mouse click on the button leaves the focus in the cell being edited.
    QCOMPARE(form_->stopButton->focusPolicy(), Qt::NoFocus);
    form_->stopButton->click();
    QTRY_VERIFY_WITH_TIMEOUT(!form_->searchRunning(), 2000);
    QVERIFY(!form_->progressBar->isVisible());
    QVERIFY(!form_->stopButton->isVisible());
    QCOMPARE(running.size(), 2);
    QCOMPARE(running[1][0].toBool(), false);
  }

  void shortSearchSaysNothingOfTime() {
    showForm();
    calculate(*form_);
    // The built-in example ends too soon for a forecast, so the words about a long search must not
    // be left in the status bar.
    QVERIFY(!form_->statusText().contains(QStringLiteral("Долгий")));
    QVERIFY(!form_->progressBar->isVisible());
  }

  void keysTypedDuringASearchAllReachTheCell() {
    showForm();
    makeHuge(*form_);
    form_->goToCell(form_->pricelist, 2, 1);
    form_->Button2->Click();
    // The keys must arrive while the progress is being shown and updated, which is when it could
    // take the focus.
    QTRY_VERIFY_WITH_TIMEOUT(form_->progressBar->isVisible(), 2000);
    QLineEdit *editor = form_->pricelist->InplaceEditor();
    const QString typed = QStringLiteral("12345 67890 =+-");
    // Each key goes to whatever has the focus at that moment, not to the editor directly. Had the
    // progress display taken it, characters would be lacking in the text compared below.
    for (QChar c : typed) {
      QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
      QTest::qWait(10); // the progress updates in between
    }
    // Space and Enter are the cell's: they neither stop the search nor go
    // anywhere else.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(form_->searchRunning());
    QCOMPARE(QApplication::focusWidget(), editor);
    QCOMPARE(editor->text(), typed);
    QCOMPARE(QString::fromStdString(form_->pricelist->Cells[2][1]), typed);
    // Escape is the key that does stop the search, and it must not undo what was typed into the
    // cell.
    QTest::keyClick(editor, Qt::Key_Escape);
    QTRY_VERIFY_WITH_TIMEOUT(!form_->searchRunning(), 2000);
    QCOMPARE(editor->text(), typed);
  }

  // The bad cell becomes current, with its text selected and named in the
  // status bar, before the box; the focus is there after it. The box's text
  // stays as it is.
  void errorsPointAtTheCell_data() {
    // Cells is indexed by column first: Cells[6][2] is col 6, row 2, and "words" names that place
    // by its row and column headings.
    QTest::addColumn<FormStep>("spoil");
    QTest::addColumn<Table>("table");
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("words");
    QTest::newRow("a share") << FormStep([](TForm1 &f) { f.pricelist->Cells[6][2] = "x"; }) << Table::Prices << 6 << 2
                             << "'x' is not a valid floating point value."
                             << "«Цены на газету», строка «Правда», столбец «-> SPID-инфо»";
    QTest::newRow("a price") << FormStep([](TForm1 &f) { f.pricelist->Cells[2][2] = "1.2.3"; }) << Table::Prices << 2
                             << 2 << "'1.2.3' is not a valid floating point value."
                             << "«Цены на газету», строка «Правда», столбец «Продажа»";
    // 1E400 is well-formed but beyond the largest double, about 1.8E308, so the message differs
    // from that for unreadable text.
    QTest::newRow("a price too large") << FormStep([](TForm1 &f) { f.pricelist->Cells[3][3] = "1E400"; })
                                       << Table::Prices << 3 << 3 << "Floating point overflow."
                                       << "«Цены на газету», строка «SPID-инфо», столбец «Сдача»";
    // The trailing space alone makes the level invalid; the text is not trimmed before it is read.
    QTest::newRow("a level") << FormStep([](TForm1 &f) { f.demandlist->Cells[4][0] = "30 "; }) << Table::Demand << 4
                             << 0 << "'30 ' is not a valid integer value."
                             << "«Спрос на газету», строка «Спрос», столбец 4";
    // The added seventh column starts with an empty level, so the text in the message and the
    // selection are both empty.
    QTest::newRow("a new empty level") << FormStep([](TForm1 &f) { f.SpeedButton1->Click(); }) << Table::Demand << 7
                                       << 0 << "'' is not a valid integer value."
                                       << "«Спрос на газету», строка «Спрос», столбец 7";
    QTest::newRow("a frequency") << FormStep([](TForm1 &f) { f.demandlist->Cells[5][3] = "1,5"; }) << Table::Demand
                                 << 5 << 3 << "'1,5' is not a valid integer value."
                                 << "«Спрос на газету», строка «SPID-инфо», столбец 5";
    // The demand cell is spoilt first, yet the price is the one reported: the order of reading
    // decides, and prices are read before demand.
    QTest::newRow("two bad cells: the first read") << FormStep([](TForm1 &f) {
      f.demandlist->Cells[2][1] = "a";
      f.pricelist->Cells[1][3] = "b";
    }) << Table::Prices << 1 << 3 << "'b' is not a valid floating point value."
                                                   << "«Цены на газету», строка «SPID-инфо», столбец «Закупка»";
  }

  void errorsPointAtTheCell() {
    QFETCH(FormStep, spoil);
    QFETCH(Table, table);
    QFETCH(int, col);
    QFETCH(int, row);
    QFETCH(QString, words);
    showForm();
    spoil(*form_);
    form_->goToCell(form_->resultlist, 1, 1); // the focus is elsewhere
    TStringGrid *grid = TableOf(*form_, table);
    QLineEdit *editor = grid->InplaceEditor();

    // What the window looks like while the box is up.
    struct {
      // The starting values match no real cell, so a box that was never seen cannot pass for a
      // correct one.
      int boxes = 0;
      int col = -1, row = -1;
      QString text, selected, status;
    } atBox;
    // Button2->Click() does not return while the modal box is open. The timer, started before the
    // click, fires in the box's own event loop and looks at the window from there.
    QTimer peek;
    peek.setInterval(2);
    connect(&peek, &QTimer::timeout, this, [&] {
      auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
      // Ticks before the box is up find no modal widget, for which the cast gives null, and are
      // passed over.
      if (!box || !box->isVisible())
        return;
      ++atBox.boxes;
      atBox.text = box->text();
      atBox.col = grid->Col();
      atBox.row = grid->Row();
      atBox.selected = editor->selectedText();
      atBox.status = form_->statusText();
      // Closes the box, without which the click would never return. A second box would be counted
      // by a later tick and make boxes 2.
      box->button(QMessageBox::Ok)->click();
    });
    peek.start();
    form_->Button2->Click();
    QCOMPARE(atBox.boxes, 1);
    QTEST(atBox.text, "message");
    QCOMPARE(atBox.col, col);
    QCOMPARE(atBox.row, row);
    QCOMPARE(atBox.selected, QString::fromStdString(grid->Cells[col][row]));
    QVERIFY2(atBox.status.endsWith(words), qPrintable(atBox.status));
    // Afterwards the correction can be typed at once.
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(editor));
    QCOMPARE(grid->Col(), col);
    QCOMPARE(grid->Row(), row);
    QVERIFY(!form_->searchRunning());
    // A table that cannot be read starts no search and leaves no calculation behind.
    QVERIFY(!form_->lastCalculation());
  }

  void closingDuringASearchEndsIt() {
    showForm();
    // QPointer turns null if the job is destroyed, so the last check shows that closing ends the
    // search but keeps the job.
    QPointer<TSearchJob> job = form_->Search;
    makeHuge(*form_);
    form_->Button2->Click();
    QTRY_VERIFY_WITH_TIMEOUT(form_->progressBar->isVisible(), 2000);
    // The window's close button, as the window system sends it.
    QCloseEvent close;
    // sendEvent handles the close before it returns, so the checks below need no waiting: the
    // search must already be over.
    QApplication::sendEvent(form_->windowHandle(), &close);
    QVERIFY(close.isAccepted());
    QVERIFY(!form_->searchRunning());
    QVERIFY(!form_->isVisible());
    // Installed after the close, so it counts just what is delivered later. Any call the search
    // had left in the queue would arrive within the 50 ms.
    QueuedCallCounter counter;
    QTest::qWait(50);
    QCOMPARE(counter.calls, 0);
    QVERIFY(job);
  }

  // A search abandoned while its improvements are on their way delivers
  // none of them to the next search.
  void abandonedSearchDeliversNothingLater() {
    TSearchJob job;
    std::vector<double> totals;
    int finished = 0;
    connect(&job, &TSearchJob::Improved, this,
            [&](const TOrderPlan &, const TPlanOutcome &Outcome) { totals.push_back(Outcome.Total); });
    connect(&job, &TSearchJob::Finished, this, [&](bool, std::exception_ptr) { ++finished; });

    TStockProblem everyPlanImproves{};
    // Sales at a profit and no demand beyond the level: each larger plan
    // earns more, so improvements stream in as fast as plans are examined.
    everyPlanImproves.LevelCount = 1;
    everyPlanImproves.Level[0] = 2147483647;
    // A copy costs 1 and sells for 2, and an unsold one goes back at cost. The shares of switching
    // stay zero from the initialiser.
    for (int t = 0; t < TitleCount; ++t) {
      everyPlanImproves.PurchasePrice[t] = 1;
      everyPlanImproves.SalePrice[t] = 2;
      everyPlanImproves.ReturnPrice[t] = 1;
      everyPlanImproves.Frequency[t][0] = 100;
    }
    job.Start(everyPlanImproves);
    QTRY_VERIFY(!totals.empty());
    // Takes effect before it returns: the job is no longer running and, unlike a search that ends
    // by itself, has reported no Finished.
    job.Abandon();
    QVERIFY(!job.Running());
    QCOMPARE(finished, 0);

    // The same job is used again, with its connections in place, so a late delivery from the first
    // search would look like one from the second.
    TStockProblem small = everyPlanImproves;
    for (int t = 0; t < TitleCount; ++t)
      small.SalePrice[t] = 0.5; // every plan loses: no improvement at all
    // Stocks from 0 to 3 for three titles give 64 plans, so this search soon ends by itself.
    small.Level[0] = 3;
    totals.clear();
    job.Start(small);
    QTRY_COMPARE(finished, 1);
    // Finished may come before a stray delivery, so the event loop runs a little longer before the
    // counts are judged.
    QTest::qWait(20);
    QCOMPARE(finished, 1);
    QVERIFY2(totals.empty(), "an improvement of the abandoned search arrived");
  }

  void destroyingTheJobDropsWhatItQueued() {
    auto job = std::make_unique<TSearchJob>();
    int improved = 0, finished = 0;
    connect(job.get(), &TSearchJob::Improved, this, [&](const TOrderPlan &, const TPlanOutcome &) { ++improved; });
    connect(job.get(), &TSearchJob::Finished, this, [&](bool, std::exception_ptr) { ++finished; });
    TStockProblem p{};
    p.LevelCount = 1;
    p.Level[0] = 2147483647;
    for (int t = 0; t < TitleCount; ++t) {
      p.PurchasePrice[t] = 1;
      p.SalePrice[t] = 2;
      p.Frequency[t][0] = 100;
    }
    job->Start(p);
    // Once one improvement has arrived, the search is surely under way and more are being queued
    // when the job is destroyed.
    QTRY_VERIFY(improved > 0);
    job.reset();
    // Read after the destruction, so the comparison concerns what arrives later.
    const int before = improved;
    QueuedCallCounter counter;
    QTest::qWait(30);
    QCOMPARE(improved, before);
    QCOMPARE(finished, 0);
    // The connections went with the job, so the two counters above could not show a leftover call
    // by themselves; this one sees calls to any object.
    QCOMPARE(counter.calls, 0);
  }
};

ZAPAS_GUI_TEST_MAIN(SearchStatusTest)
#include "SearchStatusTest.moc"
