// What the window says of its results and of a running search: the status
// bar and the results box caption, results that came from a file, faults of
// the data, the progress of long searches, the cell an error is in and what
// to type there, the keyboard during a search, and the search job's delivery
// to the GUI thread, which stays idle during an endless search.

#include "tests/support/GuiTestSupport.h"

#include "model/StockModel.h"
#include "widgets/Grids.h"
#include "core/NumberText.h"
#include "ui/main/CaseDocument.h"
#include "ui/details/DetailsWindow.h"
#include "ui/main/SearchJob.h"
#include "ui/common/WorkerJob.h"
#include "ui/main/Unit1.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QUndoStack>

#include <sys/resource.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using FormStep = std::function<void(TForm1 &)>;

// A search of about 10^28 plans: it runs until it is stopped.
void makeHuge(TForm1 &f) { f.demandlist->Cells[6][0] = "2147483647"; }

void calculate(TForm1 &f) {
  f.Button2->Click();
  QTRY_VERIFY_WITH_TIMEOUT(!f.searchRunning(), 20000);
}

// Starts a search that cannot end by itself, and stops it once it has shown
// some plan that makes a profit (until then the table shows ordering
// nothing).
void calculateAndStop(TForm1 &f) {
  makeHuge(f);
  f.Button2->Click();
  QVERIFY(f.searchRunning());
  QTRY_VERIFY_WITH_TIMEOUT(f.resultlist->GetCell(4, 2) != "0", 60000);
  f.Search->Cancel();
  QTRY_VERIFY_WITH_TIMEOUT(!f.searchRunning(), 60000);
}

// Hardly anybody buys: on a thousand days in a thousand and one nobody
// asks for any title. Sound data (no fault) that no plan makes a profit with.
void noPlanMakesAProfit(TForm1 &f) {
  for (int row = 1; row <= 3; ++row)
    f.demandlist->Cells[1][row] = "100000";
}

// A purchase price above every sale price: no plan makes a profit, and
// that is a fault of the data.
void saleBelowPurchase(TForm1 &f) {
  for (int row = 1; row <= 3; ++row)
    f.pricelist->Cells[1][row] = withSeparator("3,0", DecimalSeparator());
}

// Shares of "SPID-инфо" that add up to 1.1: a fault of the data.
void sharesAboveOne(TForm1 &f) { f.pricelist->Cells[4][3] = withSeparator("0,6", DecimalSeparator()); }

// Case files for the test rows, in a folder that lasts the whole run.
QString casePath(const char *name) {
  static QTemporaryDir folder;
  return folder.filePath(QString::fromUtf8(name));
}

// The built-in example calculated and saved as a.zapas; the sale price of
// "Известия" then 2, calculated and saved as b.zapas; then a.zapas opened.
void openEarlierFile(TForm1 &f) {
  calculate(f);
  QVERIFY(f.Document->SaveTo(casePath("a.zapas")));
  f.pricelist->Cells[2][1] = "2";
  calculate(f);
  QVERIFY(f.Document->SaveTo(casePath("b.zapas")));
  QVERIFY(f.OpenFile(casePath("a.zapas")));
}

// The GUI thread's processor time so far, in seconds (this thread's: the
// tests run on it).
double guiThreadSeconds() {
  rusage usage{};
  getrusage(RUSAGE_THREAD, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// An everyday problem for the search job alone: each larger plan earns more,
// so improvements stream in as fast as plans are examined.
TStockProblem everyPlanImproves(int32_t level) {
  TStockProblem p{};
  p.LevelCount = 1;
  p.Level[0] = level;
  for (int t = 0; t < TitleCount; ++t) {
    p.PurchasePrice[t] = 1;
    p.SalePrice[t] = 2;
    p.ReturnPrice[t] = 1;
    p.Frequency[t][0] = 100;
  }
  return p;
}

// What the status line says of the results (or how it begins), in the
// group's language.
namespace statusText {
QString done() {
  return Said("Расчёт окончен: в итогах лучший план для этих таблиц",
              "Calculation done: the results show the best plan for these tables");
}
QString noProfit() {
  return Said("Ни один план не приносит прибыли с этими таблицами: лучше ничего не заказывать",
              "No plan makes a profit with these tables: it is best to order nothing");
}
QString changedAfter() {
  return Said("Таблицы изменены после расчёта: итоги относятся к прежним таблицам",
              "The tables have changed since the calculation: the results are for the previous tables");
}
QString changedDuring() {
  return Said("Таблицы изменены во время поиска: итоги относятся к прежним таблицам",
              "The tables changed during the search: the results are for the previous tables");
}
QString opened() { return Said("Открыт файл ", "Opened the file "); }
QString fromFile() {
  return Said("Итоги взяты из файла и не пересчитаны", "The results come from a file and were not recalculated");
}
QString fromFileChanged() {
  return Said("Таблицы изменены: итоги из файла относятся к прежним таблицам",
              "The tables have changed: the results from the file are for the previous tables");
}
QString cancelled() {
  return Said("Поиск прерван: в итогах лучший из ", "Search stopped: the results show the best of the ");
}
QString cancelledWithoutProfit() { return Said("Поиск прерван: ни один из ", "Search stopped: none of the "); }
QString searching() {
  return Said("Идёт поиск: в итогах лучший из планов, проверенных до сих пор",
              "Searching: the results show the best of the plans examined so far");
}
} // namespace statusText

// The results box's captions, in the group's language.
namespace caption {
QString results() { return Said("Итоги", "Results"); }
QString withAFault() { return Said("Итоги: в данных ошибка", "Results: error in the data"); }
QString noProfit() { return Said("Итоги: ни один план не приносит прибыли", "Results: no plan makes a profit"); }
QString noProfitWithAFault() {
  return Said("Итоги: ни один план не приносит прибыли; в данных ошибка",
              "Results: no plan makes a profit; error in the data");
}
QString earlier() { return Said("Итоги прежних таблиц", "Results for the previous tables"); }
QString fromFile() { return Said("Итоги из файла, не пересчитаны", "Results from a file, not recalculated"); }
QString cancelled() {
  return Said("Итоги: поиск прерван, лучший из проверенных планов",
              "Results: search stopped, the best of the plans examined");
}
QString cancelledWithoutProfitWithAFault() {
  return Said("Итоги: поиск прерван, прибыльных планов не найдено; в данных ошибка",
              "Results: search stopped, no profitable plan found; error in the data");
}
QString searching() {
  return Said("Итоги: идёт поиск, лучший из проверенных планов", "Results: searching, the best plan so far");
}
} // namespace caption

// The status bar's link to the data checks: no remarks, or how many
// faults or remarks there are.
QString noRemarks() { return Said("Замечаний к данным нет", "Nothing to remark on in the data"); }
QString faults(int count) { return Said("Ошибок в данных: %1", "Errors in the data: %1").arg(count); }
QString remarks(int count) { return Said("Замечаний к данным: %1", "Remarks on the data: %1").arg(count); }

// A long search's status line: the time it has left, in one of its forms.
QRegularExpression longSearchStatus() {
  return QRegularExpression(
      Said("^Долгий поиск: осталось (больше года|меньше секунды|около \\d+ (с|мин|ч|сут\\.))$",
           "^Long search: (more than a year|less than a second|about \\d+ (s|min|h|days)) left$"));
}

// The ways a running search is ended from outside.
enum class Ending { CloseWindow, CloseButton, DestroyWindow, AbandonJob, DestroyJob, CloseDetails };

} // namespace

Q_DECLARE_METATYPE(FormStep)
Q_DECLARE_METATYPE(Ending)

class SearchStatusTest : public QObject {
  Q_OBJECT

  std::unique_ptr<TForm1> form_;

  void showForm() {
    form_->show();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
  }

private slots:
  void init() {
    form_ = std::make_unique<TForm1>();
    form_->DoCreate();
  }
  void cleanup() { form_.reset(); }

  void resultsSayWhatTheyAre_data() {
    QTest::addColumn<FormStep>("steps");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("changed");
    QTest::newRow("complete") << FormStep(calculate) << statusText::done() << caption::results() << false;
    QTest::newRow("no plan makes a profit") << FormStep([](TForm1 &f) {
      noPlanMakesAProfit(f);
      calculate(f);
    }) << statusText::noProfit() << caption::noProfit()
                                            << false;
    QTest::newRow("a fault in the data") << FormStep([](TForm1 &f) {
      sharesAboveOne(f);
      calculate(f);
    }) << statusText::done() << caption::withAFault()
                                         << false;
    QTest::newRow("no plan makes a profit at a fault") << FormStep([](TForm1 &f) {
      saleBelowPurchase(f);
      calculate(f);
    }) << statusText::noProfit() << caption::noProfitWithAFault()
                                                       << false;
    QTest::newRow("a fault, then the tables changed") << FormStep([](TForm1 &f) {
      sharesAboveOne(f);
      calculate(f);
      f.pricelist->Cells[4][3] = "0";
    }) << statusText::changedAfter() << caption::earlier()
                                                      << true;
    QTest::newRow("an earlier file opened")
        << FormStep(openEarlierFile) << statusText::opened() << caption::fromFile() << false;
    QTest::newRow("an earlier file opened, then edited") << FormStep([](TForm1 &f) {
      openEarlierFile(f);
      f.demandlist->Cells[2][1] = "18";
    }) << statusText::fromFileChanged() << caption::fromFile()
                                                         << true;
    QTest::newRow("an earlier file opened, then calculated") << FormStep([](TForm1 &f) {
      openEarlierFile(f);
      calculate(f);
    }) << statusText::done() << caption::results() << false;
    // Undone, the tables and results are again those of the last search.
    QTest::newRow("an earlier file opened and undone") << FormStep([](TForm1 &f) {
      openEarlierFile(f);
      f.Document->UndoStack()->undo();
    }) << statusText::done() << caption::results() << false;
    QTest::newRow("an earlier file opened, undone and redone") << FormStep([](TForm1 &f) {
      openEarlierFile(f);
      f.Document->UndoStack()->undo();
      f.Document->UndoStack()->redo();
    }) << statusText::fromFile() << caption::fromFile() << false;
    QTest::newRow("cancelled") << FormStep(calculateAndStop) << statusText::cancelled() << caption::cancelled()
                               << false;
    // Only prices above the sale prices make sure of it with so large a
    // level: customers switching from a title that stocks nothing are a
    // demand to be had for sure.
    QTest::newRow("cancelled before any plan made a profit") << FormStep([](TForm1 &f) {
      saleBelowPurchase(f);
      makeHuge(f);
      f.Button2->Click();
      f.Search->Cancel();
      QTRY_VERIFY_WITH_TIMEOUT(!f.searchRunning(), 60000);
    }) << statusText::cancelledWithoutProfit() << caption::cancelledWithoutProfitWithAFault()
                                                             << false;
    QTest::newRow("cancelled after plans none of which made a profit") << FormStep([](TForm1 &f) {
      saleBelowPurchase(f);
      makeHuge(f);
      f.Button2->Click();
      QTRY_VERIFY_WITH_TIMEOUT(f.Search->Examined() > 0, 60000);
      f.Search->Cancel();
      QTRY_VERIFY_WITH_TIMEOUT(!f.searchRunning(), 60000);
      QCOMPARE(f.resultlist->GetCell(4, 2), std::string("0"));
    }) << statusText::cancelledWithoutProfit() << caption::cancelledWithoutProfitWithAFault()
                                                                       << false;
    QTest::newRow("price changed after") << FormStep([](TForm1 &f) {
      calculate(f);
      f.pricelist->Cells[2][1] = "2";
    }) << statusText::changedAfter() << caption::earlier()
                                         << true;
    QTest::newRow("level changed after") << FormStep([](TForm1 &f) {
      calculate(f);
      f.demandlist->Cells[3][0] = "25";
    }) << statusText::changedAfter() << caption::earlier()
                                         << true;
    QTest::newRow("column added after") << FormStep([](TForm1 &f) {
      calculate(f);
      f.SpeedButton1->Click();
    }) << statusText::changedAfter() << caption::earlier()
                                        << true;
    QTest::newRow("result typed over after") << FormStep([](TForm1 &f) {
      calculate(f);
      f.resultlist->Cells[1][1] = "7";
    }) << statusText::done() << caption::results()
                                             << false;
    QTest::newRow("edited during the search") << FormStep([](TForm1 &f) {
      makeHuge(f);
      f.Button2->Click();
      f.pricelist->Cells[2][1] = "2";
      f.Search->Cancel();
      QTRY_VERIFY_WITH_TIMEOUT(!f.searchRunning(), 60000);
    }) << statusText::changedDuring() << caption::earlier()
                                              << true;
    QTest::newRow("running") << FormStep([](TForm1 &f) {
      makeHuge(f);
      f.Button2->Click();
    }) << statusText::searching()
                             << caption::searching() << false;
    QTest::newRow("the next complete one after a change") << FormStep([](TForm1 &f) {
      calculate(f);
      f.pricelist->Cells[2][1] = withSeparator("1,0", DecimalSeparator());
      calculate(f);
    }) << statusText::done() << caption::results() << false;
  }

  void resultsSayWhatTheyAre() {
    QFETCH(FormStep, steps);
    QFETCH(QString, status);
    showForm();
    steps(*form_);
    QVERIFY2(form_->statusText().startsWith(status), qPrintable(form_->statusText()));
    QTEST(form_->GroupBox3->title(), "caption");
    QTEST(form_->tablesChangedSinceCalculation(), "changed");
  }

  void lastCalculationIsWhatWasSearched() {
    QSignalSpy finished(form_.get(), &TForm1::calculationFinished);
    QVERIFY(!form_->lastCalculation());
    calculate(*form_);
    QCOMPARE(finished.size(), 1);
    QVERIFY(form_->lastCalculation());
    const TForm1::TCalculation &c = *form_->lastCalculation();
    QVERIFY(c.HasPlan);
    QVERIFY(!c.Cancelled);
    QCOMPARE(c.Problem.LevelCount, 6);
    QCOMPARE(c.Problem.Level[5], 50);
    QCOMPARE(c.Plan.Stock[0], 31);
    QCOMPARE(QString::fromStdString(FloatToStr(c.Outcome.Total, DecimalSeparator())),
             QString::fromStdString(withSeparator("45,2992", DecimalSeparator())));

    // With no plan that makes a profit, the answer is to order nothing,
    // and the result table says so: no earlier figures stay there.
    noPlanMakesAProfit(*form_);
    calculate(*form_);
    QCOMPARE(finished.size(), 2);
    QVERIFY(!form_->lastCalculation()->HasPlan);
    for (int t = 0; t < TitleCount; ++t)
      QCOMPARE(form_->lastCalculation()->Plan.Stock[t], 0);
    QCOMPARE(form_->lastCalculation()->Outcome.Total, 0.0);
    for (int col = 1; col <= 3; ++col) {
      QCOMPARE(form_->resultlist->Cells[col][1], std::string("0"));
      QCOMPARE(form_->resultlist->Cells[col][2], std::string("0"));
    }
    QCOMPARE(form_->resultlist->Cells[4][2], std::string("0"));

    calculateAndStop(*form_);
    QCOMPARE(finished.size(), 3);
    QVERIFY(form_->lastCalculation()->Cancelled);
    QCOMPARE(form_->lastCalculation()->Problem.Level[5], 2147483647);
  }

  void resultsCaptionOnlyWhereItFits() {
    showForm();
    calculateAndStop(*form_);
    QCOMPARE(form_->GroupBox3->title(), caption::cancelled());
    form_->resize(form_->minimumSizeHint().width(), form_->height());
    QTRY_COMPARE(form_->GroupBox3->title(), caption::results());
    QVERIFY(form_->statusText().startsWith(Said("Поиск прерван", "Search stopped")));
    form_->resize(form_->minimumSizeHint().width() + 400, form_->height());
    QTRY_COMPARE(form_->GroupBox3->title(), caption::cancelled());
  }

  void progressShowsInTheStatusBar() {
    showForm();
    QSignalSpy running(form_.get(), &TForm1::searchRunningChanged);
    makeHuge(*form_);
    form_->Button2->Click();
    QCOMPARE(running.size(), 1);
    QCOMPARE(running[0][0].toBool(), true);
    // Short searches show none of it.
    QVERIFY(!form_->progressBar->isVisible());
    // A search that would take more than a minute says so from its first
    // second.
    QTRY_VERIFY_WITH_TIMEOUT(form_->progressBar->isVisible(), 60000);
    QTRY_VERIFY2_WITH_TIMEOUT(longSearchStatus().match(form_->statusText()).hasMatch(), qPrintable(form_->statusText()),
                              60000);
    QVERIFY(form_->progressLabel->text().startsWith(Said("Проверено планов: ", "Plans examined: ")));
    QVERIFY(form_->progressLabel->text().endsWith(Said(" из 2147483648³", " of 2147483648³")));
    // The results shown are the best so far, and the caption says so.
    QCOMPARE(form_->GroupBox3->title(), caption::searching());
    QVERIFY(form_->stopButton->isVisible());
    // Nothing of it takes the keyboard, and nothing is modal.
    QCOMPARE(QApplication::focusWidget(), form_->demandlist->InplaceEditor());
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QCOMPARE(form_->stopButton->focusPolicy(), Qt::NoFocus);
    form_->stopButton->click();
    QTRY_VERIFY_WITH_TIMEOUT(!form_->searchRunning(), 60000);
    QVERIFY(!form_->progressBar->isVisible());
    QVERIFY(!form_->stopButton->isVisible());
    QCOMPARE(running.size(), 2);
    QCOMPARE(running[1][0].toBool(), false);
  }

  void shortSearchSaysNothingOfTime() {
    showForm();
    calculate(*form_);
    QVERIFY(!form_->statusText().contains(Said("Долгий", "Long")));
    QVERIFY(!form_->progressBar->isVisible());
  }

  void keysTypedDuringASearchAllReachTheCell() {
    showForm();
    makeHuge(*form_);
    form_->goToCell(form_->pricelist, 2, 1);
    form_->Button2->Click();
    QTRY_VERIFY_WITH_TIMEOUT(form_->progressBar->isVisible(), 60000);
    QLineEdit *editor = form_->pricelist->InplaceEditor();
    const QString typed = QStringLiteral("12345 67890 =+-");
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
    QTest::keyClick(editor, Qt::Key_Escape);
    QTRY_VERIFY_WITH_TIMEOUT(!form_->searchRunning(), 60000);
    QCOMPARE(editor->text(), typed);
  }

  // The first calculation of a window that cannot read its tables has
  // nothing to show.
  void unreadableTablesBeforeAnyCalculation() {
    form_->pricelist->Cells[2][2] = "x";
    BoxWatcher watcher;
    form_->Button2->Click();
    QCOMPARE(watcher.boxes.size(), size_t(1));
    QVERIFY(!form_->lastCalculation());
    QVERIFY(!form_->warningCount->isVisible());
  }

  // A fault of the data shows in the status bar with the warning icon and
  // in the results box caption; other warnings only as their count.
  void faultsOfTheDataAreNotMissed_data() {
    QTest::addColumn<FormStep>("change");
    QTest::addColumn<QString>("link");
    QTest::addColumn<bool>("fault");
    QTest::newRow("sound data") << FormStep([](TForm1 &) {}) << noRemarks() << false;
    QTest::newRow("shares above 1") << FormStep(sharesAboveOne) << faults(1) << true;
    QTest::newRow("a sale price below the purchase price")
        << FormStep([](TForm1 &f) { f.pricelist->Cells[2][1] = withSeparator("0,4", DecimalSeparator()); }) << faults(1)
        << true;
    QTest::newRow("a negative frequency")
        << FormStep([](TForm1 &f) { f.demandlist->Cells[3][2] = "-1"; }) << faults(1) << true;
    QTest::newRow("two faults") << FormStep([](TForm1 &f) {
      sharesAboveOne(f);
      f.demandlist->Cells[3][2] = "-1";
    }) << faults(2) << true;
    QTest::newRow("a sale price equal to the purchase price")
        << FormStep([](TForm1 &f) { f.pricelist->Cells[2][2] = withSeparator("0,7", DecimalSeparator()); })
        << remarks(1) << false;
    QTest::newRow("a fee for handing back")
        << FormStep([](TForm1 &f) { f.pricelist->Cells[3][1] = withSeparator("-0,1", DecimalSeparator()); })
        << remarks(1) << false;
  }

  void faultsOfTheDataAreNotMissed() {
    QFETCH(FormStep, change);
    QFETCH(QString, link);
    QFETCH(bool, fault);
    showForm();
    change(*form_);
    calculate(*form_);
    QVERIFY(form_->warningCount->isVisible());
    QVERIFY2(form_->warningCount->text().contains(link), qPrintable(form_->warningCount->text()));
    QCOMPARE(form_->warningIcon->isVisible(), fault);
    QCOMPARE(form_->GroupBox3->title(), fault ? caption::withAFault() : caption::results());
    if (fault)
      QVERIFY(!form_->warningIcon->pixmap().isNull());
    // The calculation goes on regardless: a plan is shown.
    QVERIFY(!form_->resultlist->GetCell(4, 2).empty());
    // At the narrowest the caption says the fault before anything else.
    if (fault) {
      calculateAndStop(*form_);
      QCOMPARE(form_->GroupBox3->title(), caption::cancelled() + Said("; в данных ошибка", "; error in the data"));
      form_->resize(form_->minimumSizeHint().width(), form_->height());
      QTRY_COMPARE(form_->GroupBox3->title(), caption::withAFault());
    }
  }

  // Results that come with the tables from a file are marked until "=",
  // and the details window explains the plan they hold.
  void resultsFromAFileAreOfferedInTheDetails() {
    showForm();
    openEarlierFile(*form_);
    QVERIFY(form_->lastCalculation());
    const TForm1::TCalculation &loaded = *form_->lastCalculation();
    QVERIFY(loaded.FromFile);
    QVERIFY(loaded.HasPlan);
    QCOMPARE(loaded.Plan.Stock[0], 31);
    QCOMPARE(loaded.Plan.Stock[1], 0);
    QCOMPARE(loaded.Plan.Stock[2], 30);
    QCOMPARE(loaded.Problem.SalePrice[0], 1.0); // the file's tables
    QVERIFY(form_->warningCount->isVisible());
    DetailsWindow *details = form_->showDetails();
    QVERIFY(details->hasCalculation());
    QVERIFY2(details->stateText().contains(Said("из файла", "from a file")), qPrintable(details->stateText()));
    QCOMPARE(details->planTable()->item(0, 0)->text(), QStringLiteral("31"));
    form_->Button2->Click();
    QTRY_VERIFY_WITH_TIMEOUT(!form_->searchRunning(), 20000);
    QVERIFY(!form_->lastCalculation()->FromFile);
    QVERIFY(!details->stateText().contains(Said("из файла", "from a file")));
    QCOMPARE(form_->GroupBox3->title(), caption::results());
  }

  // A file with no results (saved before any "="), or with results that are
  // no plan, brings nothing to explain.
  void filesWithoutAPlanBringNoCalculation_data() {
    QTest::addColumn<QString>("stock");
    QTest::addColumn<QString>("caption");
    QTest::newRow("no results") << "" << caption::results();
    QTest::newRow("a stock that is no number") << "много" << caption::fromFile();
    QTest::newRow("a stock beyond the largest level") << "51" << caption::fromFile();
  }

  void filesWithoutAPlanBringNoCalculation() {
    QFETCH(QString, stock);
    calculate(*form_);
    for (int row = 1; row <= 2; ++row)
      for (int col = 1; col <= 4; ++col)
        form_->resultlist->Cells[col][row] = "";
    if (!stock.isEmpty()) {
      form_->resultlist->Cells[1][1] = stock.toStdString();
      form_->resultlist->Cells[2][1] = "0";
      form_->resultlist->Cells[3][1] = "0";
    }
    QVERIFY(form_->Document->SaveTo(casePath("c.zapas")));
    calculate(*form_);
    QVERIFY(form_->Document->SaveTo(casePath("d.zapas"))); // nothing to ask about
    QVERIFY(form_->OpenFile(casePath("c.zapas")));
    QVERIFY(!form_->lastCalculation());
    QTEST(form_->GroupBox3->title(), "caption");
    QVERIFY(!form_->warningCount->isVisible());
    QVERIFY(!form_->saveReportAction->isEnabled());
  }

  // During a long search the status line says so whole at the window's
  // default size, before the plan count, which gives way first.
  void longSearchStatusReadsWholeAtTheDefaultSize() {
    showForm();
    calculate(*form_); // the data checks' link takes its room
    QVERIFY(form_->warningCount->isVisible());
    makeHuge(*form_);
    form_->Button2->Click();
    QVERIFY(!form_->warningCount->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(form_->statusText().startsWith(Said("Долгий поиск: ", "Long search: ")), 60000);
    QTRY_VERIFY2(showsWhole(form_->statusLabel()), qPrintable(form_->statusText()));
    QVERIFY(form_->progressLabel->isVisible());
    QVERIFY(form_->statusLabel()->geometry().right() < form_->progressLabel->geometry().left());
    QVERIFY(form_->progressLabel->width() > 0);
    form_->Search->Cancel();
    QTRY_VERIFY_WITH_TIMEOUT(!form_->searchRunning(), 60000);
    QVERIFY(form_->warningCount->isVisible());
  }

  // While a search that cannot finish runs, the GUI thread waits for events:
  // improvements arrive ten times a second, the progress five times.
  void guiThreadIdlesDuringAnEndlessSearch() {
    showForm();
    makeHuge(*form_);
    form_->Button2->Click();
    QTRY_VERIFY_WITH_TIMEOUT(form_->progressBar->isVisible(), 60000);
    const double before = guiThreadSeconds();
    QElapsedTimer clock;
    clock.start();
    QEventLoop loop; // the window's own loop, as the program runs it
    QTimer::singleShot(1000, &loop, &QEventLoop::quit);
    loop.exec();
    const double used = guiThreadSeconds() - before;
    const double wall = static_cast<double>(clock.elapsed()) / 1000;
    QVERIFY(form_->searchRunning());
    // It used a whole core before: every improvement was delivered and
    // painted as the worker found it.
    QVERIFY2(used < 0.2 * wall, qPrintable(QStringLiteral("%1 s of %2 s").arg(used).arg(wall)));
  }

  // The job hands over the first improvement at once, then at most one per
  // interval, and always the last.
  void improvementsArriveAtMostTenTimesASecond() {
    TSearchJob job;
    int improved = 0;
    QElapsedTimer clock;
    qint64 first = -1;
    connect(&job, &TSearchJob::Improved, this, [&](const TOrderPlan &, const TPlanOutcome &) {
      if (improved++ == 0)
        first = clock.elapsed();
    });
    clock.start();
    job.Start(everyPlanImproves(2147483647));
    QTRY_VERIFY_WITH_TIMEOUT(improved > 0, 60000);
    const int atFirst = improved;
    QEventLoop loop;
    QTimer::singleShot(1000, &loop, &QEventLoop::quit);
    loop.exec();
    // At least one more, however busy the machine.
    QTRY_VERIFY_WITH_TIMEOUT(improved > atFirst, 60000);
    const double seconds = static_cast<double>(clock.elapsed() - first) / 1000;
    const int more = improved - atFirst;
    // At most ten a second: one per 100 ms.
    QVERIFY2(more <= seconds * 10 + 1, qPrintable(QString::number(more)));
    job.Abandon();

    // A whole search: its very last improvement arrives, before Finished.
    const TStockProblem small = everyPlanImproves(300);
    TOrderPlan last{};
    bool finished = false, lastBeforeFinished = false;
    connect(&job, &TSearchJob::Improved, this, [&](const TOrderPlan &plan, const TPlanOutcome &) { last = plan; });
    connect(&job, &TSearchJob::Finished, this, [&](bool, std::exception_ptr) {
      finished = true;
      lastBeforeFinished = last.Stock[0] == 300 && last.Stock[1] == 300 && last.Stock[2] == 300;
    });
    job.Start(small);
    QTRY_VERIFY_WITH_TIMEOUT(finished, 20000);
    QVERIFY(lastBeforeFinished);
  }

  // A search, or the details window's analysis, ended from outside while
  // it runs and its calls are on their way: it stops, and nothing it had
  // queued reaches anybody afterwards, neither an improvement nor its end.
  void endingARunningSearchDeliversNothing_data() {
    QTest::addColumn<Ending>("ending");
    QTest::newRow("the window closed") << Ending::CloseWindow;
    QTest::newRow("the window's close button") << Ending::CloseButton;
    QTest::newRow("the window destroyed") << Ending::DestroyWindow;
    QTest::newRow("the job abandoned") << Ending::AbandonJob;
    QTest::newRow("the job destroyed") << Ending::DestroyJob;
    QTest::newRow("the details window closed") << Ending::CloseDetails;
  }

  void endingARunningSearchDeliversNothing() {
    QFETCH(Ending, ending);
    showForm();
    int improved = 0, finished = 0;
    QPointer<TWorkerJob> job;
    std::unique_ptr<TSearchJob> alone;
    std::unique_ptr<DetailsWindow> details;
    switch (ending) {
    case Ending::CloseWindow:
    case Ending::CloseButton:
    case Ending::DestroyWindow:
      job = form_->Search;
      connect(form_->Search, &TSearchJob::Improved, this, [&] { ++improved; });
      connect(form_->Search, &TSearchJob::Finished, this, [&] { ++finished; });
      makeHuge(*form_);
      form_->Button2->Click();
      QVERIFY(form_->searchRunning());
      // The window's progress shows: its calls and the job's are on their way.
      QTRY_VERIFY_WITH_TIMEOUT(form_->progressBar->isVisible(), 60000);
      break;
    case Ending::AbandonJob:
    case Ending::DestroyJob:
      alone = std::make_unique<TSearchJob>();
      job = alone.get();
      connect(alone.get(), &TSearchJob::Improved, this, [&] { ++improved; });
      connect(alone.get(), &TSearchJob::Finished, this, [&] { ++finished; });
      alone->Start(everyPlanImproves(2147483647));
      break;
    case Ending::CloseDetails: {
      details = std::make_unique<DetailsWindow>();
      details->show();
      QVERIFY(QTest::qWaitForWindowExposed(details.get()));
      connect(details.get(), &DetailsWindow::analysisFinished, this, [&] { ++finished; });
      TStockProblem huge = everyPlanImproves(2147483647);
      details->showCalculation(huge, std::nullopt, false);
      QVERIFY(details->analysisRunning());
      job = details->findChild<TWorkerJob *>();
      QVERIFY(job);
      connect(job, &TWorkerJob::Progressed, this, [&] { ++improved; });
      break;
    }
    }
    // Improvements, or the analysis's progress, are on their way.
    QTRY_VERIFY_WITH_TIMEOUT(improved > 0, 60000);

    switch (ending) {
    case Ending::CloseWindow: QVERIFY(form_->close()); break;
    case Ending::CloseButton: {
      // As the window system sends it.
      QCloseEvent close;
      QApplication::sendEvent(form_->windowHandle(), &close);
      QVERIFY(close.isAccepted());
      QVERIFY(!form_->isVisible());
      break;
    }
    case Ending::DestroyWindow: form_.reset(); break;
    case Ending::AbandonJob: alone->Abandon(); break;
    case Ending::DestroyJob: alone.reset(); break;
    case Ending::CloseDetails:
      QVERIFY(details->close());
      QVERIFY(!details->analysisRunning());
      break;
    }
    // The worker is joined before any of these returns: whatever it queued
    // is in the queue now, or was dropped with its receiver.
    if (job)
      QVERIFY(!job->Running());
    const int before = improved;
    QueuedCallCounter counter;
    deliverQueuedCalls();
    QCOMPARE(counter.calls, 0);
    QCOMPARE(improved, before);
    QCOMPARE(finished, 0);
    // The job goes with its window or by itself, and only then.
    QCOMPARE(job.isNull(), ending == Ending::DestroyWindow || ending == Ending::DestroyJob);
    if (form_)
      QVERIFY(!form_->searchRunning());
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

    const TStockProblem endless = everyPlanImproves(2147483647);
    job.Start(endless);
    QTRY_VERIFY_WITH_TIMEOUT(!totals.empty(), 60000);
    job.Abandon();
    QVERIFY(!job.Running());
    QCOMPARE(finished, 0);

    TStockProblem small = endless;
    for (int t = 0; t < TitleCount; ++t)
      small.SalePrice[t] = 0.5; // every plan loses: no improvement at all
    small.Level[0] = 3;
    totals.clear();
    job.Start(small);
    QTRY_COMPARE(finished, 1);
    // The second search's worker is joined: all it and the first queued has
    // come by now.
    deliverQueuedCalls();
    QCOMPARE(finished, 1);
    QVERIFY2(totals.empty(), "an improvement of the abandoned search arrived");
  }
};

ZAPAS_GUI_TEST_MAIN(SearchStatusTest)
#include "SearchStatusTest.moc"
