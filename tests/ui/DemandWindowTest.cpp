// The demand window: a record pasted fills the demand table in one step
// that undo takes back whole, a line that cannot be read is named and fills
// nothing, "Отмена" changes nothing, the record stays with the case (the
// window shows it again, case files and the kept tables keep it), a CSV
// file is read into the grid, and a merge of levels is told.

#include "tests/support/GuiTestSupport.h"

#include "document/CaseFile.h"
#include "widgets/Grids.h"
#include "ui/main/CaseDocument.h"
#include "ui/record/CaseRecord.h"
#include "ui/record/DemandWindow.h"
#include "ui/details/DetailsParts.h"
#include "ui/main/Titles.h"
#include "ui/main/Unit1.h"
#include "ui/record/WeekPanel.h"
#include "document/SalesRecordCsv.h"
#include "document/TableReader.h"

#include <QAction>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QComboBox>
#include <QTableWidget>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QLegend>
#include <QLineSeries>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScatterSeries>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>
#include <QValueAxis>

#include <cmath>
#include <memory>

#include <sys/stat.h>

namespace {

TCaseTables tablesOf(TForm1 &form) {
  return TablesOf({form.pricelist, form.demandlist, form.resultlist, form.Titles, form.SalesRecord});
}

// Six days of Известия (the estimate's worked example) and five of Правда,
// the last of them sold out at the largest sale; SPID-инфо has no columns.
// The header names the titles as the window does, in its language.
QString recordText() {
  return Said("День\tИзвестия: завезено\tИзвестия: продано\tПравда: завезено\tПравда: продано\n",
              "Day\tIzvestia: delivered\tIzvestia: sold\tPravda: delivered\tPravda: sold\n") +
         QStringLiteral("1\t10\t3\t8\t4\n"
                        "2\t5\t5\t8\t6\n"
                        "3\t10\t5\t8\t8\n"
                        "4\t10\t7\t8\t6\n"
                        "5\t6\t6\t10\t9\n"
                        "6\t8\t8\t\t\n");
}

// The record as the window's grid holds it, and so as the case keeps it.
TTextBlock recordBlock(const QString &Text) {
  TTextBlock Block = ParseRangeText(Text);
  std::size_t Widest = 0;
  for (const auto &Row : Block)
    Widest = std::max(Widest, Row.size());
  for (auto &Row : Block)
    Row.resize(Widest);
  return Block;
}

// A row of the demand grid from column 1 to its last.
QStringList demandRow(const TForm1 &form, int row) {
  QStringList texts;
  for (int c = 1; c < form.demandlist->ColCount(); ++c)
    texts << QString::fromStdString(form.demandlist->GetCell(c, row));
  return texts;
}

// Forty dated days of Известия, Monday 2 March 2026 to Friday 10 April (so
// that the next day is a Saturday): about 10 copies sold on a weekday, 25 on
// a Saturday, 20 on a Sunday, none sold out; Правда sells alike every day.
// Each weekday has 6 days, Saturday and Sunday 5 each.
QString datedRecordText() {
  QString Text = Said("День\tИзвестия: завезено\tИзвестия: продано\tПравда: завезено\tПравда: продано\n",
                      "Day\tIzvestia: delivered\tIzvestia: sold\tPravda: delivered\tPravda: sold\n");
  const QDate First(2026, 3, 2);
  for (int i = 0; i < 40; ++i) {
    const QDate Day = First.addDays(i);
    const int Weekday = Day.dayOfWeek(); // 1 Monday .. 7 Sunday
    const int Sold = Weekday == 6 ? 25 + i % 2 : Weekday == 7 ? 20 + i % 2 : 10 + i % 3;
    Text += QStringLiteral("%1\t40\t%2\t30\t%3\n").arg(Day.toString(Qt::ISODate)).arg(Sold).arg(12 + i % 4);
  }
  return Text;
}

// The week the model gives for the record the grid holds, shown as View.
TWeekDemand modelWeek(const QString &Text, const TTitles &Titles, const TRecordView &View) {
  const TSalesRecordRead Read = ParseSalesRecordText(Text, Titles.Names());
  return WeekOfRecord(*Read.Record, View);
}

// How the window is asked to close.
enum class Closing { EscInACell, EscOnAButton, CloseButton };

QString separated(QString text) { return text.replace(QLatin1Char('.'), QChar::fromLatin1(DecimalSeparator())); }

} // namespace

Q_DECLARE_METATYPE(Closing)

class DemandWindowTest : public QObject {
  Q_OBJECT

  std::unique_ptr<TForm1> form_;
  std::unique_ptr<QTemporaryDir> dir_;

  DemandWindow *openWindow() {
    form_->demandAction->trigger();
    DemandWindow *window = form_->demandWindow();
    if (window)
      window->Refresh();
    return window;
  }

  // Pastes Text into the window's grid from its first cell, as Ctrl+V on
  // the cell's editor does.
  void paste(DemandWindow *window, const QString &text) {
    QGuiApplication::clipboard()->setText(text);
    window->Grid()->SetCurrent(1, 1);
    QTest::keyClick(window->Grid()->InplaceEditor(), Qt::Key_V, Qt::ControlModifier);
    window->Refresh();
  }

private slots:
  void initTestCase() { QVERIFY(QStandardPaths::isTestModeEnabled()); }

  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    QFile::remove(TCaseDocument::KeptTablesPath());
    form_ = std::make_unique<TForm1>();
    form_->DoCreate();
    form_->show();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
  }

  void cleanup() {
    form_.reset();
    dir_.reset();
  }

  // The window opens with the expected headers, named with the titles'
  // names, above an empty record.
  void opensWithTheExpectedHeaders() {
    DemandWindow *window = openWindow();
    QVERIFY(window);
    const TTextBlock russian{{"День", "Известия: завезено", "Известия: продано", "Правда: завезено", "Правда: продано",
                              "SPID-инфо: завезено", "SPID-инфо: продано"}};
    const TTextBlock english{{"Day", "Izvestia: delivered", "Izvestia: sold", "Pravda: delivered", "Pravda: sold",
                              "SPID-info: delivered", "SPID-info: sold"}};
    QCOMPARE(window->GridRecord(), TestLanguage() == TLanguage::English ? english : russian);
    QVERIFY(window->NoteLabel()->text().contains(Said("нет ни одного дня", "has no day")));
  }

  void pasteFillUndo() {
    const TCaseTables before = tablesOf(*form_);
    const int steps = form_->Document->UndoStack()->count();
    DemandWindow *window = openWindow();
    QVERIFY(window);
    paste(window, recordText());

    // What the window says of each title before it fills anything.
    const QString izvestia = window->FiguresLabel(0)->text();
    QVERIFY2(izvestia.contains(Said("Дней: 6, из них распродано: 3", "Days: 6, sold out: 3")), qPrintable(izvestia));
    QVERIFY2(izvestia.contains(separated(Said("Средние продажи: 5.67 экз.", "Mean sales: 5.67 copies"))),
             qPrintable(izvestia));
    QVERIFY2(
        izvestia.contains(separated(Said("Оценка среднего спроса: 6.33 экз.", "Estimated mean demand: 6.33 copies"))),
        qPrintable(izvestia));
    QVERIFY2(izvestia.contains(separated(Said("в 33.3 % дней газета кончалась при 8 экз.",
                                              "on 33.3 % of the days the title sold out at 8 copies"))),
             qPrintable(izvestia));
    const QString pravda = window->FiguresLabel(1)->text();
    QVERIFY2(pravda.contains(Said("Дней: 5, из них распродано: 1", "Days: 5, sold out: 1")), qPrintable(pravda));
    QVERIFY2(pravda.contains(Said("Хвост оценки: 0 %", "Tail of the estimate: 0 %")), qPrintable(pravda));
    QVERIFY2(!pravda.contains(Said("Внимание", "Note")), qPrintable(pravda));
    QVERIFY(window->FiguresLabel(2)->text().contains(Said("нет столбцов этой газеты", "no columns for this title")));
    // Both distributions in the chart, as stems: the sales at 3, 5 (two
    // days), 6, 7, 8; the estimate at 3, 5, 7, 8.
    const QList<QAbstractSeries *> series = window->Chart(0)->chart()->series();
    QCOMPARE(series.size(), qsizetype(2));
    QCOMPARE(series[0]->name(), Said("Продажи как спрос", "Sales taken as demand"));
    QCOMPARE(series[1]->name(), Said("Оценка спроса", "Estimated demand"));
    std::vector<QPointF> sales, estimate;
    for (const DetailsParts::TStemPoint &stem : DetailsParts::chartStems(window->Chart(0)->chart()))
      (stem.Series == 0 ? sales : estimate).push_back(stem.Value);
    QCOMPARE(sales.size(), std::size_t(5));
    QCOMPARE(sales[1], QPointF(5, 100.0 / 3));
    QCOMPARE(estimate.size(), std::size_t(4));
    QCOMPARE(estimate[3], QPointF(8, 100.0 / 3));
    QVERIFY(window->Chart(2)->chart()->series().isEmpty());

    QTest::mouseClick(window->FillButton(), Qt::LeftButton);
    QTRY_VERIFY(!form_->demandWindow());
    const QStringList levels{"3", "4", "5", "6", "7", "8", "9"};
    QCOMPARE(form_->demandlist->ColCount(), 8);
    QCOMPARE(demandRow(*form_, 0), levels);
    QCOMPARE(demandRow(*form_, 1), (QStringList{"1667", "0", "1667", "0", "3333", "3333", "0"}));
    QCOMPARE(demandRow(*form_, 2), (QStringList{"0", "2000", "0", "4000", "0", "0", "4000"}));
    QCOMPARE(demandRow(*form_, 3), (QStringList{"0", "0", "0", "0", "0", "0", "0"}));
    const TCaseTables after = tablesOf(*form_);
    QCOMPARE(after.Record, recordBlock(recordText()));
    // The hidden columns hold nothing of the old table.
    for (const auto &row : after.Demand)
      for (std::size_t c = levels.size(); c < row.size(); ++c)
        QVERIFY(row[c].isEmpty());
    QCOMPARE(form_->Document->UndoStack()->count(), steps + 1);
    QVERIFY(form_->statusText().contains(
        Said("Таблица спроса заполнена по истории продаж", "The demand table was filled from the sales record")));

    form_->Document->UndoAction->trigger();
    QVERIFY(tablesOf(*form_) == before);
    QCOMPARE(form_->demandlist->ColCount(), before.DemandColumns);
    QVERIFY(form_->SalesRecord->Record().empty());
    QCOMPARE(form_->statusText(), Said("Отменено действие «Заполнить таблицу спроса по истории продаж»",
                                       "Undone: “Fill the demand table from the sales record”"));
    form_->Document->RedoAction->trigger();
    QVERIFY(tablesOf(*form_) == after);
  }

  // Below the header a paste fills cells as in the main tables, and the
  // grid grows rows for it; the window's undo takes it back, rows too.
  void pasteBelowTheHeaderGrowsTheGrid() {
    DemandWindow *window = openWindow();
    QVERIFY(window);
    const int rows = window->Grid()->RowCount();
    QString days;
    for (int day = 1; day <= 3 * DemandWindow::SpareRows; ++day)
      days += QStringLiteral("%1\t20\t%2\n").arg(day).arg(day % 21);
    QGuiApplication::clipboard()->setText(days);
    window->Grid()->SetCurrent(1, 2);
    QTest::keyClick(window->Grid()->InplaceEditor(), Qt::Key_V, Qt::ControlModifier);
    window->Refresh();
    QCOMPARE(window->Grid()->RowCount(), 2 + 3 * DemandWindow::SpareRows + DemandWindow::SpareRows);
    QCOMPARE(window->GridRecord().size(), std::size_t(1 + 3 * DemandWindow::SpareRows));
    QCOMPARE(window->GridRecord().front().at(1), Said("Известия: завезено", "Izvestia: delivered"));
    QVERIFY2(window->FiguresLabel(0)->text().contains(Said("Дней: 60, из них распродано: 2", "Days: 60, sold out: 2")),
             qPrintable(window->FiguresLabel(0)->text()));
    QTest::keyClick(window->Grid()->InplaceEditor(), Qt::Key_Z, Qt::ControlModifier);
    window->Refresh();
    QCOMPARE(window->GridRecord().size(), std::size_t(1));
    QCOMPARE(window->Grid()->RowCount(), rows);
  }

  void badLineIsNamedAndNothingFilled_data() {
    QTest::addColumn<QString>("record");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("fault");
    const QString header =
        Said("День\tИзвестия: завезено\tИзвестия: продано\n", "Day\tIzvestia: delivered\tIzvestia: sold\n");
    QTest::newRow("sold above delivered")
        << header + "1\t40\t32\n2\t40\t42\n"
        << 3 << 3 << Said("продано 42, больше, чем завезено (40)", "sold 42, more than delivered (40)");
    QTest::newRow("a text for a number") << header + "1\tсорок\t32\n"
                                         << 2 << 2 << Said("строка 2, столбец 2", "line 2, column 2");
    QTest::newRow("one field of two empty") << header + "1\t40\t32\n2\t\t5\n"
                                            << 3 << 2 << Said("строка 3, столбец 2", "line 3, column 2");
    // Regression: the English window quoted the column's name in «».
    QTest::newRow("an unknown column") << QStringLiteral("День\tЦена\n1\t5\n") << 1 << 2
                                       << Said("строка 1, столбец 2: неизвестный столбец «Цена»",
                                               "line 1, column 2: unknown column “Цена”");
  }

  void badLineIsNamedAndNothingFilled() {
    QFETCH(QString, record);
    QFETCH(int, line);
    QFETCH(int, column);
    QFETCH(QString, fault);
    const TCaseTables before = tablesOf(*form_);
    const int steps = form_->Document->UndoStack()->count();
    DemandWindow *window = openWindow();
    QVERIFY(window);
    paste(window, record);
    QTest::mouseClick(window->FillButton(), Qt::LeftButton);
    QVERIFY(form_->demandWindow());
    QVERIFY(window->isVisible());
    QVERIFY2(
        window->NoteLabel()->text().contains(Said("строка %1, столбец %2", "line %1, column %2").arg(line).arg(column)),
        qPrintable(window->NoteLabel()->text()));
    QVERIFY2(window->NoteLabel()->text().contains(fault), qPrintable(window->NoteLabel()->text()));
    // The cell named is the one to mend.
    QCOMPARE(window->Grid()->Col(), column);
    QCOMPARE(window->Grid()->Row(), line);
    QVERIFY(tablesOf(*form_) == before);
    QCOMPARE(form_->Document->UndoStack()->count(), steps);
  }

  void cancelChangesNothing() {
    const TCaseTables before = tablesOf(*form_);
    const int steps = form_->Document->UndoStack()->count();
    DemandWindow *window = openWindow();
    QVERIFY(window);
    paste(window, recordText());
    // "Отмена" is the choice to drop what was typed: it asks nothing.
    BoxWatcher boxes;
    QTest::mouseClick(window->CancelButton(), Qt::LeftButton);
    QTRY_VERIFY(!form_->demandWindow());
    QVERIFY(boxes.boxes.empty());
    QVERIFY(tablesOf(*form_) == before);
    QCOMPARE(form_->Document->UndoStack()->count(), steps);
    QVERIFY(!form_->isWindowModified());
  }

  // Esc, in a cell or on a button, closes the window when nothing typed
  // would be lost, and asks otherwise; the close button too. Regression:
  // Esc did nothing, and only Alt+F4 closed the window.
  void escClosesOrAsks_data() {
    QTest::addColumn<Closing>("how");
    QTest::addColumn<bool>("typed");
    QTest::addColumn<bool>("discard");
    for (const auto &[how, name] :
         {std::pair(Closing::EscInACell, "Esc in a cell"), std::pair(Closing::EscOnAButton, "Esc on a button"),
          std::pair(Closing::CloseButton, "close button")}) {
      QTest::addRow("%s, nothing typed", name) << how << false << false;
      QTest::addRow("%s, typed, kept", name) << how << true << false;
      QTest::addRow("%s, typed, discarded", name) << how << true << true;
    }
  }

  void escClosesOrAsks() {
    QFETCH(Closing, how);
    QFETCH(bool, typed);
    QFETCH(bool, discard);
    const TCaseTables before = tablesOf(*form_);
    DemandWindow *window = openWindow();
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    if (typed)
      paste(window, recordText());
    std::vector<QString> asked;
    ModalWatcher<QMessageBox> watcher([&](QMessageBox &box) { asked.push_back(box.text()); },
                                      [&](QMessageBox &box) {
                                        QCOMPARE(box.parentWidget(), window);
                                        QCOMPARE(box.windowTitle(), window->windowTitle());
                                        // Esc in the box keeps the record.
                                        QCOMPARE(box.escapeButton(), box.button(QMessageBox::Cancel));
                                        box.button(discard ? QMessageBox::Discard : QMessageBox::Cancel)->click();
                                      });
    if (how == Closing::EscInACell)
      QTest::keyClick(window->Grid()->InplaceEditor(), Qt::Key_Escape);
    else if (how == Closing::EscOnAButton)
      QTest::keyClick(window->OpenButton(), Qt::Key_Escape);
    else
      window->close();
    QCOMPARE(asked.size(), std::size_t(typed ? 1 : 0));
    if (typed)
      QVERIFY2(asked.front().contains(Said("Закрыть окно?", "Close the window?")), qPrintable(asked.front()));
    if (typed && !discard) {
      QVERIFY(window->isVisible());
      QCOMPARE(window->GridRecord(), recordBlock(recordText()));
    } else {
      QTRY_VERIFY(!form_->demandWindow());
    }
    QVERIFY(tablesOf(*form_) == before);
  }

  // Renaming a title carries the kept record along: the window reads it
  // and fills from it, and undo brings its old header back with the old
  // name. Regression: the record then read "unknown column «Известия:
  // завезено»", its charts were empty and the fill did nothing.
  void renameCarriesTheRecord() {
    DemandWindow *window = openWindow();
    QVERIFY(window);
    paste(window, recordText());
    QVERIFY(window->Fill());
    QTRY_VERIFY(!form_->demandWindow());
    const TTextBlock record = recordBlock(recordText());
    const QString renamed = QStringLiteral("Аргументы и факты");
    QCOMPARE(form_->Document->RenameTitle(0, renamed), QString());
    TTextBlock expected = record;
    expected[0][1] = renamed + Said(": завезено", ": delivered");
    expected[0][2] = renamed + Said(": продано", ": sold");
    QCOMPARE(form_->SalesRecord->Record(), expected);

    window = openWindow();
    QVERIFY(window);
    QCOMPARE(window->GridRecord(), expected);
    QVERIFY2(window->NoteLabel()->text().contains(
                 Said("Уровней спроса в таблице будет 7.", "The table will have 7 demand levels.")),
             qPrintable(window->NoteLabel()->text()));
    QCOMPARE(window->TitleTabs()->tabText(0), renamed);
    QVERIFY(!window->Chart(0)->chart()->series().isEmpty());
    QVERIFY(window->Fill());
    QTRY_VERIFY(!form_->demandWindow());

    // Undo the fill, then the rename: the record's header is as pasted.
    form_->Document->UndoAction->trigger();
    form_->Document->UndoAction->trigger();
    QCOMPARE(form_->Titles->Name(0), Said("Известия", "Izvestia"));
    QCOMPARE(form_->SalesRecord->Record(), record);
    form_->Document->RedoAction->trigger();
    QCOMPARE(form_->SalesRecord->Record(), expected);
  }

  // A kept record that does not read says what to do and opens at the
  // cell to mend; the fill says it did nothing, and why.
  void anUnreadableRecordSaysWhatToDo() {
    const TTextBlock kept{{QStringLiteral("День"), QStringLiteral("Труд: завезено"), QStringLiteral("Труд: продано")},
                          {QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("8")}};
    form_->SalesRecord->SetRecord(kept);
    DemandWindow *window = openWindow();
    QVERIFY(window);
    const QString note = window->NoteLabel()->text();
    QVERIFY2(note.contains(Said("неизвестный столбец «Труд: завезено»", "unknown column “Труд: завезено”")),
             qPrintable(note));
    QVERIFY2(note.contains(Said("Исправьте эту ячейку (строка 1, столбец 2)", "Mend this cell (line 1, column 2)")),
             qPrintable(note));
    QCOMPARE(window->Grid()->Col(), 2);
    QCOMPARE(window->Grid()->Row(), 1);
    QString status;
    connect(window, &DemandWindow::StatusMessage, this, [&status](const QString &text) { status = text; });
    QTest::mouseClick(window->FillButton(), Qt::LeftButton);
    QVERIFY(window->isVisible());
    QVERIFY2(status.startsWith(Said("Таблица спроса не заполнена.", "The demand table was not filled.")) &&
                 status.contains(note),
             qPrintable(status));
  }

  // A range whose first row is a header is told wherever it lands.
  // Regression: pasted into row 2, the first empty row, it gave
  // "«Известия: завезено» — не число экземпляров".
  void aPastedHeaderIsToldAnywhere_data() {
    QTest::addColumn<QString>("held"); // the grid's record before
    QTest::addColumn<int>("row");      // where the paste lands
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("shown"); // the grid's record after
    const QString header =
        Said("День\tИзвестия: завезено\tИзвестия: продано\n", "Day\tIzvestia: delivered\tIzvestia: sold\n");
    const QString other = Said("Известия: продано\tИзвестия: завезено\n", "Izvestia: sold\tIzvestia: delivered\n");
    QTest::newRow("the first empty row") << QString() << 2 << 1 << recordText() << recordText();
    QTest::newRow("a cell of another column") << QString() << 2 << 3 << recordText() << recordText();
    QTest::newRow("below days under the same header") << header + "1\t10\t8\n"
                                                      << 3 << 1 << header + "2\t9\t9\n"
                                                      << header + "1\t10\t8\n2\t9\t9\n";
    QTest::newRow("another header below days") << header + "1\t10\t8\n"
                                               << 5 << 2 << other + "7\t9\n"
                                               << other + "7\t9\n";
  }

  void aPastedHeaderIsToldAnywhere() {
    QFETCH(QString, held);
    QFETCH(int, row);
    QFETCH(int, col);
    QFETCH(QString, pasted);
    QFETCH(QString, shown);
    DemandWindow *window = openWindow();
    QVERIFY(window);
    if (!held.isEmpty())
      paste(window, held);
    QGuiApplication::clipboard()->setText(pasted);
    window->Grid()->SetCurrent(col, row);
    QTest::keyClick(window->Grid()->InplaceEditor(), Qt::Key_V, Qt::ControlModifier);
    window->Refresh();
    QCOMPARE(window->GridRecord(), recordBlock(shown));
    QVERIFY2(window->NoteLabel()->text().contains(Said("Уровней спроса", "demand levels")),
             qPrintable(window->NoteLabel()->text()));
    // One step of the window's undo takes it back.
    QTest::keyClick(window->Grid()->InplaceEditor(), Qt::Key_Z, Qt::ControlModifier);
    window->Refresh();
    QCOMPARE(window->GridRecord(), held.isEmpty() ? TTextBlock{window->GridRecord().front()} : recordBlock(held));
  }

  // The charts are drawn as the details window's demand chart: stems at
  // the levels, no line joining them, the axes' numbers with the system's
  // decimal separator. Regression: lines joined a discrete distribution's
  // points, and the Russian window's axis read "0.5" where every other
  // number had the comma.
  void chartsAreStemsWithTheSystemsSeparator_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<char>("separator");
    QTest::newRow("comma") << "ru_RU.UTF-8" << ',';
    QTest::newRow("point") << "C.UTF-8" << '.';
  }
  void chartsAreStemsWithTheSystemsSeparator() {
    QFETCH(QString, locale);
    QFETCH(char, separator);
    if (!UseNumericLocale(locale.toStdString(), separator))
      QSKIP("no locale with that decimal separator can be made here (localedef and the locale sources)");
    // Sixty levels a day each: shares of 1.67 %, ticks a fraction apart.
    QString text = Said("Известия: завезено\tИзвестия: продано\n", "Izvestia: delivered\tIzvestia: sold\n");
    for (int day = 0; day < 60; ++day)
      text += QStringLiteral("100\t%1\n").arg(day);
    DemandWindow *window = openWindow();
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    paste(window, text);
    QChartView *view = window->Chart(0);
    QTRY_VERIFY(view->chart()->plotArea().width() > 0);
    QCoreApplication::processEvents();
    for (QAbstractSeries *series : view->chart()->series())
      QVERIFY(!qobject_cast<QLineSeries *>(series) || qobject_cast<QScatterSeries *>(series));
    QCOMPARE(DetailsParts::chartStems(view->chart()).size(), std::size_t(2 * 60));
    // The texts the chart shows.
    QStringList numbers;
    for (QGraphicsItem *item : view->scene()->items())
      if (auto *label = dynamic_cast<QGraphicsTextItem *>(item); label && label->isVisible())
        numbers << label->toPlainText();
    const QChar other = QLatin1Char(separator == ',' ? '.' : ',');
    const QRegularExpression fraction(QStringLiteral("^\\d+[.,]\\d+$"));
    QVERIFY2(numbers.filter(fraction).size() >= 2, qPrintable(numbers.join(QLatin1Char(' '))));
    for (const QString &number : numbers.filter(fraction))
      QVERIFY2(number.contains(QLatin1Char(separator)) && !number.contains(other), qPrintable(number));
    ResetNumericLocale();
  }

  // Under the pointer the chart reads out the nearest stem, as the details
  // window's demand chart does, its share to a tenth of a per cent as the
  // figures give the tail.
  void theReadOutNamesTheNearestStem() {
    DemandWindow *window = openWindow();
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    paste(window, recordText());
    QChartView *view = window->Chart(0);
    QTRY_VERIFY(view->chart()->plotArea().width() > 0);
    QCoreApplication::processEvents();
    int read = 0;
    for (const DetailsParts::TStemPoint &stem : DetailsParts::chartStems(view->chart())) {
      const QPoint at = view->mapFromScene(view->chart()->mapToScene(stem.Place)) + QPoint(0, 2);
      // The tab's page scrolls where the window is small.
      auto *page = qobject_cast<QScrollArea *>(window->TitleTabs()->currentWidget());
      QVERIFY(page);
      const QPoint inPage = view->mapTo(page->widget(), at);
      page->ensureVisible(inPage.x(), inPage.y(), 4, 4);
      // The pointer's move given to the view itself: QTest::mouseMove's,
      // sent through the window, does not reach it in this window-modal
      // window.
      QMouseEvent move(QEvent::MouseMove, QPointF(at), view->viewport()->mapToGlobal(QPointF(at)), Qt::NoButton,
                       Qt::NoButton, Qt::NoModifier);
      QApplication::sendEvent(view->viewport(), &move);
      const QString name = stem.Series == 0 ? Said("Продажи как спрос", "Sales taken as demand")
                                            : Said("Оценка спроса", "Estimated demand");
      QCOMPARE(window->HoverText(), Said("%1: спрос %2 экз. в %3 % дней", "%1: demand %2 copies on %3 % of days")
                                        .arg(name, QString::number(stem.Value.x()),
                                             separated(QString::number(std::round(10 * stem.Value.y()) / 10))));
      ++read;
    }
    QCOMPARE(read, 5 + 4);
  }

  // At the least size the window allows, every text reads whole: the
  // labels, the titles' tabs, the charts' legends and axis titles; the grid
  // shows days after a paste; each chart keeps its least size (its page
  // scrolls). Regression: at
  // 1024 × 600, even maximised, the grid showed only its header row and the
  // third title's panel read "Доля д…", "Прода…".
  void everyTextReadsWholeAtTheLeastSize() {
    DemandWindow *window = openWindow();
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    paste(window, recordText());
    window->resize(window->minimumSize());
    QTRY_COMPARE(window->size(), window->minimumSize());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::processEvents();
    for (QLabel *label : window->findChildren<QLabel *>()) {
      if (!label->isVisibleTo(window) || label->text().isEmpty())
        continue;
      const int needed =
          label->wordWrap() ? label->heightForWidth(label->contentsRect().width()) : label->fontMetrics().height();
      QVERIFY2(needed <= label->contentsRect().height() &&
                   (label->wordWrap() ||
                    label->fontMetrics().horizontalAdvance(label->text()) <= label->contentsRect().width()),
               qPrintable(label->text()));
    }
    QTabBar *tabs = window->TitleTabs()->tabBar();
    for (int t = 0; t < TitleCount; ++t) {
      QVERIFY2(tabs->rect().contains(tabs->tabRect(t)), qPrintable(tabs->tabText(t)));
      QVERIFY(tabs->tabRect(t).width() > tabs->fontMetrics().horizontalAdvance(tabs->tabText(t)));
    }
    // Days below the header row, whole in the grid's view.
    const TStringGrid *grid = window->Grid();
    const QRect day = grid->visualRect(grid->CellIndex(1, 6));
    QVERIFY(day.isValid() && day.bottom() < grid->viewport()->height());
    for (int t = 0; t < TitleCount; ++t) {
      window->TitleTabs()->setCurrentIndex(t);
      QChartView *view = window->Chart(t);
      QTRY_VERIFY(view->isVisible() && view->chart()->plotArea().width() > 0);
      QVERIFY(view->width() >= DemandWindow::MinChartWidth && view->height() >= DemandWindow::MinChartHeight);
      QLegend *legend = view->chart()->legend();
      const QFontMetrics metrics(legend->font());
      int width = 0;
      for (QAbstractSeries *series : view->chart()->series())
        width += metrics.horizontalAdvance(series->name()) + 2 * metrics.height();
      QVERIFY2(width <= legend->geometry().width(), qPrintable(QString::number(legend->geometry().width())));
      for (QAbstractAxis *axis : view->chart()->axes()) {
        const int title = QFontMetrics(axis->titleFont()).horizontalAdvance(axis->titleText());
        const QRectF plot = view->chart()->plotArea();
        QVERIFY2(title <= (axis->orientation() == Qt::Vertical ? plot.height() : plot.width()),
                 qPrintable(axis->titleText()));
      }
    }
  }

  // The kinds of day: each grouping lists its kinds to fill, the next day's
  // kind (a Saturday after the Friday the record ends on) first chosen, and
  // each title's figures say the test's verdict with its p-value in the
  // system's separator and the days of each kind; the figures are the
  // chosen kind's, as the model estimates them.
  void kindsOfDayAreShownAndTested_data() {
    QTest::addColumn<int>("grouping");
    QTest::addColumn<int>("kinds");
    QTest::addColumn<QString>("nextDay");
    QTest::addColumn<QString>("verdict");
    QTest::newRow("all days") << 0 << 1 << Said("все дни", "all days") << QString();
    QTest::newRow("weekdays, Saturday, Sunday")
        << 1 << 3 << Said("суббота", "Saturday")
        << Said("спрос по дням недели различается", "demand differs by the day of the week");
    QTest::newRow("each weekday") << 2 << 7 << Said("суббота", "Saturday")
                                  << Said("спрос по дням недели различается", "demand differs by the day of the week");
  }
  void kindsOfDayAreShownAndTested() {
    QFETCH(int, grouping);
    QFETCH(int, kinds);
    QFETCH(QString, nextDay);
    QFETCH(QString, verdict);
    DemandWindow *window = openWindow();
    QVERIFY(window);
    paste(window, datedRecordText());
    QVERIFY(window->Week()->GroupingBox()->isEnabled());
    window->Week()->GroupingBox()->setCurrentIndex(grouping);
    window->Refresh();
    QCOMPARE(window->KindBox()->count(), kinds);
    QCOMPARE(window->KindBox()->currentText(), nextDay);
    const TRecordView View{static_cast<TDayGrouping>(grouping), 0};
    QCOMPARE(window->WeekDemand()->Grouping, View.Grouping);
    const TWeekDemand Expected = modelWeek(datedRecordText(), *form_->Titles, View);
    const int Kind = window->KindBox()->currentIndex();
    const TDemandEstimate &Estimate = Expected.Kinds[static_cast<std::size_t>(Kind)].Estimate[0];
    const QString izvestia = window->FiguresLabel(0)->text();
    QVERIFY2(izvestia.contains(Said("Оценка среднего спроса: %1 экз.", "Estimated mean demand: %1 copies")
                                   .arg(separated(QString::number(std::round(MeanDemand(Estimate) * 100) / 100)))),
             qPrintable(izvestia));
    if (verdict.isEmpty()) {
      QVERIFY2(!izvestia.contains(QStringLiteral("p = ")), qPrintable(izvestia));
      return;
    }
    QVERIFY2(izvestia.contains(verdict), qPrintable(izvestia));
    const QRegularExpression p(QStringLiteral("\\(p [=<] 0\\%1\\d+\\)").arg(QChar::fromLatin1(DecimalSeparator())));
    QVERIFY2(p.match(izvestia).hasMatch(), qPrintable(izvestia));
    // Правда sells alike whatever the weekday.
    QVERIFY2(window->FiguresLabel(1)->text().contains(Said("заметной разницы нет", "no noticeable difference")),
             qPrintable(window->FiguresLabel(1)->text()));
    const QString saturdays = Said("суббота — 5", "Saturday — 5");
    QVERIFY2(izvestia.contains(saturdays), qPrintable(izvestia));
  }

  // A kind of fewer days than the estimate needs is said to be too short
  // and takes the estimate of all days, said so.
  void aShortKindTakesTheEstimateOfAllDays() {
    DemandWindow *window = openWindow();
    QVERIFY(window);
    // The last eight days only: one or two of each weekday.
    QStringList lines = datedRecordText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const QString text = lines.front() + QLatin1Char('\n') + lines.mid(lines.size() - 8).join(QLatin1Char('\n'));
    paste(window, text);
    window->Week()->GroupingBox()->setCurrentIndex(1);
    window->Refresh();
    const QString izvestia = window->FiguresLabel(0)->text();
    QVERIFY2(izvestia.contains(Said("слишком мало, чтобы оценить спрос", "too few to estimate demand from")),
             qPrintable(izvestia));
    QVERIFY2(izvestia.contains(Said("Показана оценка по всем дням", "Shown: the estimate of all days")),
             qPrintable(izvestia));
    const TWeekDemand Expected = modelWeek(text, *form_->Titles, {TDayGrouping::WeekdaysSaturdaySunday, 0});
    QVERIFY(Expected.Kinds[1].TooShort[0]);
    QVERIFY(Expected.Kinds[1].Estimate[0].Probability == Expected.All.Estimate[0].Probability);
  }

  // Without dates the kinds of day cannot be chosen, and the window says
  // why; dates out of order are said.
  void datesThatCannotSplitTheWeekAreSaid() {
    DemandWindow *window = openWindow();
    QVERIFY(window);
    window->Week()->GroupingBox()->setCurrentIndex(1);
    paste(window, recordText());
    QVERIFY(!window->Week()->GroupingBox()->isEnabled());
    QCOMPARE(window->KindBox()->count(), 1);
    QVERIFY(window->DatesLabel()->isVisibleTo(window));
    QVERIFY2(window->DatesLabel()->text().contains(Said("Дни недели не различить", "cannot be told apart")) &&
                 window->DatesLabel()->text().contains(Said("не дата", "not a date")),
             qPrintable(window->DatesLabel()->text()));

    QString shuffled =
        Said("День\tИзвестия: завезено\tИзвестия: продано\n", "Day\tIzvestia: delivered\tIzvestia: sold\n");
    shuffled += QStringLiteral("2026-03-03\t10\t4\n2026-03-01\t10\t5\n2026-03-02\t10\t6\n");
    paste(window, shuffled);
    QVERIFY(window->Week()->GroupingBox()->isEnabled());
    QVERIFY2(window->DatesLabel()->text().contains(QStringLiteral("2026-03-02")),
             qPrintable(window->DatesLabel()->text()));
  }

  // The half-life weighs the recent days more at once: the estimate shown
  // is the model's with those weights, and it is kept with the record.
  void theHalfLifeWeighsRecentDays() {
    DemandWindow *window = openWindow();
    QVERIFY(window);
    paste(window, datedRecordText());
    QTest::keyClicks(window->Week()->HalfLifeEdit(), QStringLiteral("0x7"));
    QCOMPARE(window->Week()->HalfLifeEdit()->text(), QStringLiteral("7"));
    window->Refresh();
    const TWeekDemand Expected = modelWeek(datedRecordText(), *form_->Titles, {TDayGrouping::AllDays, 7});
    const TWeekDemand Plain = modelWeek(datedRecordText(), *form_->Titles, {});
    QVERIFY(Expected.All.Estimate[0].Probability != Plain.All.Estimate[0].Probability);
    QVERIFY(window->WeekDemand()->All.Estimate[0].Probability == Expected.All.Estimate[0].Probability);
    QVERIFY(window->WeekDemand()->HalfLifeDays == 7);
  }

  // "Заполнить таблицу спроса" writes the chosen kind's table in one step,
  // says which kind it was, and keeps the view with the record: the window
  // opens with it again, and a saved file brings it back.
  void fillWritesTheChosenKindAndKeepsTheView() {
    DemandWindow *window = openWindow();
    QVERIFY(window);
    paste(window, datedRecordText());
    window->Week()->GroupingBox()->setCurrentIndex(1);
    window->Week()->HalfLifeEdit()->setText(QStringLiteral("28"));
    window->Refresh();
    QCOMPARE(window->KindBox()->currentIndex(), 1); // Saturday, the next day
    window->KindBox()->setCurrentIndex(0);
    window->Refresh();
    QString status;
    const QStringList before = demandRow(*form_, 0);
    QVERIFY(window->Fill());
    QTRY_VERIFY(!form_->demandWindow());
    status = form_->statusText();
    QVERIFY2(status.contains(Said("для дней вида «будни»", "the days of the kind “weekdays”")), qPrintable(status));

    const TRecordView View{TDayGrouping::WeekdaysSaturdaySunday, 28};
    const TWeekDemand Week = modelWeek(datedRecordText(), *form_->Titles, View);
    const TWholeDemand &Whole = Week.Kinds[0].Whole;
    QStringList levels;
    for (int32_t Level : Whole.Level)
      levels << QString::number(Level);
    QCOMPARE(demandRow(*form_, 0).mid(0, levels.size()), levels);
    QCOMPARE(form_->SalesRecord->View(), View);

    const QString path = dir_->filePath(QStringLiteral("week.zapas"));
    QVERIFY(form_->Document->SaveTo(path));
    TForm1 other;
    other.DoCreate();
    QVERIFY(other.OpenFile(path));
    QCOMPARE(other.SalesRecord->View(), View);

    window = openWindow();
    QVERIFY(window);
    QCOMPARE(window->Week()->View(), View);
    QTest::mouseClick(window->CancelButton(), Qt::LeftButton);
    QTRY_VERIFY(!form_->demandWindow());

    // One step takes back the table and the view alike.
    form_->Document->UndoAction->trigger();
    QCOMPARE(demandRow(*form_, 0).mid(0, before.size()), before);
    QCOMPARE(form_->SalesRecord->View(), TRecordView{});
  }

  // A week's plans: a row per kind of day with its plan as "=" finds it for
  // that kind's table at the main window's prices, and the week's profit,
  // the model's PlanWeek; the search starts again when the inputs change.
  void weekPlansAreThePlansOfEachKind_data() {
    QTest::addColumn<int>("grouping");
    QTest::addColumn<int>("rows");
    QTest::newRow("all days") << 0 << 1;
    QTest::newRow("weekdays, Saturday, Sunday") << 1 << 3;
    QTest::newRow("each weekday") << 2 << 7;
  }
  void weekPlansAreThePlansOfEachKind() {
    QFETCH(int, grouping);
    QFETCH(int, rows);
    DemandWindow *window = openWindow();
    QVERIFY(window);
    paste(window, datedRecordText());
    window->Week()->GroupingBox()->setCurrentIndex(grouping);
    window->Refresh();
    WeekPlansPanel *panel = window->WeekPlans();
    QTRY_VERIFY(!panel->Running() && panel->Plans());
    QCOMPARE(panel->Table()->rowCount(), rows);

    const TRecordView View{static_cast<TDayGrouping>(grouping), 0};
    const TWeekDemand Week = modelWeek(datedRecordText(), *form_->Titles, View);
    const TTablesRead Read = ReadProblem(tablesOf(*form_), DecimalSeparator());
    QVERIFY(Read.Problem);
    TSearchControl Control;
    const TWeekPlans Expected = PlanWeek(*Read.Problem, TPlanLimits{}, Week, Control);
    const auto Cells = WeekPlansRows(Expected, View.Grouping, form_->Titles->Names(), DecimalSeparator());
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < panel->Table()->columnCount(); ++c)
        QCOMPARE(panel->Table()->item(r, c)->text(),
                 Cells[static_cast<std::size_t>(r) + 1][static_cast<std::size_t>(c)]);
    QVERIFY(Expected.WeekProfit);
    QCOMPARE(panel->ProfitLabel()->text(), WeekProfitText(Expected, DecimalSeparator()));
    QVERIFY(panel->ProfitLabel()->text().contains(
        QString::fromStdString(FloatToStr(*Expected.WeekProfit, DecimalSeparator()))));

    // A changed half-life searches again, for the new tables.
    window->Week()->HalfLifeEdit()->setText(QStringLiteral("3"));
    window->Refresh();
    QTRY_VERIFY(!panel->Running() && panel->Plans());
    const TWeekPlans Again = PlanWeek(*Read.Problem, TPlanLimits{},
                                      modelWeek(datedRecordText(), *form_->Titles, {View.Grouping, 3}), Control);
    QCOMPARE(panel->ProfitLabel()->text(), WeekProfitText(Again, DecimalSeparator()));
  }

  // Prices the main window cannot read give no week's plans, and say which
  // cell; the window closing with a search running stops it.
  void weekPlansNeedReadablePrices() {
    form_->pricelist->SetCell(1, 1, "abc");
    DemandWindow *window = openWindow();
    QVERIFY(window);
    paste(window, datedRecordText());
    QVERIFY(!window->WeekPlans()->Running());
    QVERIFY(!window->WeekPlans()->Plans());
    QVERIFY2(window->WeekPlans()->NoteLabel()->text().contains(Said("не прочитать ячейку", "cannot be read")),
             qPrintable(window->WeekPlans()->NoteLabel()->text()));
    form_->pricelist->SetCell(1, 1, separated("0.5").toStdString());
    window->Refresh();
    QTest::mouseClick(window->CancelButton(), Qt::LeftButton);
    QTRY_VERIFY(!form_->demandWindow());
  }

  // The record filled from stays with the case: the window shows it when
  // it opens again, and the kept tables and a saved file hold it.
  void recordStaysWithTheCase() {
    DemandWindow *window = openWindow();
    QVERIFY(window);
    paste(window, recordText());
    QVERIFY(window->Fill());
    QTRY_VERIFY(!form_->demandWindow());
    const TTextBlock record = recordBlock(recordText());

    window = openWindow();
    QVERIFY(window);
    QCOMPARE(window->GridRecord(), record);
    QTest::mouseClick(window->CancelButton(), Qt::LeftButton);
    QTRY_VERIFY(!form_->demandWindow());

    QVERIFY(form_->Document->KeepTables());
    const TCaseRead kept = LoadCaseFile(TCaseDocument::KeptTablesPath());
    QVERIFY(kept.Tables);
    QCOMPARE(kept.Tables->Record, record);

    const QString path = dir_->filePath(QStringLiteral("kiosk.zapas"));
    QVERIFY(form_->Document->SaveTo(path));
    TForm1 other;
    other.DoCreate();
    QVERIFY(other.OpenFile(path));
    QCOMPARE(other.SalesRecord->Record(), record);
    QVERIFY(tablesOf(other) == tablesOf(*form_));
    // Undoing the opening brings back the record the window had before.
    other.Document->UndoAction->trigger();
    QVERIFY(other.SalesRecord->Record().empty());
  }

  // A CSV file as a spreadsheet writes it: semicolons, a comma decimal, the
  // columns in another order and a title by its number; the grid shows it
  // as the window writes a record. A path that is no file changes nothing.
  // Regression: the English window took "Title 2" for a title's number but
  // not "Газета 2".
  void csvFileIsReadIntoTheGrid() {
    DemandWindow *window = openWindow();
    QVERIFY(window);
    const QString path = dir_->filePath(QStringLiteral("record.csv"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("\xEF\xBB\xBF"
               "Газета 2: продано;Газета 2: завезено;Дата\r\n"
               "12,0;15;\"1 марта\"\r\n"
               "15;15;2 марта\r\n");
    file.close();
    QVERIFY(window->OpenFile(path));
    const TTextBlock shown{
        {Said("День", "Day"), Said("Правда: завезено", "Pravda: delivered"), Said("Правда: продано", "Pravda: sold")},
        {"1 марта", "15", "12"},
        {"2 марта", "15", "15"}};
    QCOMPARE(window->GridRecord(), shown);
    QVERIFY(window->FiguresLabel(1)->text().contains(Said("Дней: 2, из них распродано: 1", "Days: 2, sold out: 1")));

    const QString fifo = dir_->filePath(QStringLiteral("pipe.csv"));
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QVERIFY(!window->OpenFile(fifo));
    QCOMPARE(window->GridRecord(), shown);
    // The window's own undo takes the file back.
    window->Grid()->setFocus();
    QTest::keyClick(window->Grid()->InplaceEditor(), Qt::Key_Z, Qt::ControlModifier);
    window->Refresh();
    QCOMPARE(window->GridRecord().front().at(1), Said("Известия: завезено", "Izvestia: delivered"));
  }

  // What the window says of the levels is what the fill writes: a record
  // of one level once was told as 1 level while the fill wrote 2, and the
  // chart's axis of copies read 33 33 33 34 34 34.
  void levelsToldAreTheLevelsFilled_data() {
    QTest::addColumn<QString>("days");
    QTest::addColumn<int>("levels");
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    QTest::newRow("one level") << QStringLiteral("40\t33\n40\t33\n34\t33\n") << 2 << 33.0 << 34.0;
    QTest::newRow("two levels a copy apart") << QStringLiteral("40\t33\n40\t34\n") << 2 << 33.0 << 34.0;
    QTest::newRow("a wide range") << QStringLiteral("400\t3\n400\t250\n400\t97\n") << 3 << 3.0 << 250.0;
  }

  void levelsToldAreTheLevelsFilled() {
    QFETCH(QString, days);
    QFETCH(int, levels);
    QFETCH(double, low);
    QFETCH(double, high);
    DemandWindow *window = openWindow();
    QVERIFY(window);
    paste(window, Said("Известия: завезено\tИзвестия: продано\n", "Izvestia: delivered\tIzvestia: sold\n") + days);
    const QString note = window->NoteLabel()->text();
    QVERIFY2(
        note.contains(Said("Уровней спроса в таблице будет %1.", "The table will have %1 demand levels.").arg(levels)),
        qPrintable(note));
    // Ticks at distinct whole copies, over the record's levels.
    const QList<QAbstractAxis *> axes = window->Chart(0)->chart()->axes(Qt::Horizontal);
    QCOMPARE(axes.size(), qsizetype(1));
    const auto *axis = static_cast<const QValueAxis *>(axes.front());
    QCOMPARE(axis->tickType(), QValueAxis::TicksDynamic);
    QVERIFY(axis->tickInterval() >= 1);
    QCOMPARE(std::round(axis->tickInterval()), axis->tickInterval());
    QCOMPARE(std::round(axis->tickAnchor()), axis->tickAnchor());
    QVERIFY(axis->min() <= low && axis->max() >= high);
    QCOMPARE(std::round(axis->min()), axis->min());
    // As many ticks as their labels have room for, side by side.
    const QRectF plot = window->Chart(0)->chart()->plotArea();
    const double label = QFontMetricsF(axis->labelsFont()).horizontalAdvance(QString::number(axis->max()));
    QVERIFY((axis->max() - axis->min()) / axis->tickInterval() * label <= plot.width());
    QVERIFY(window->Fill());
    QCOMPARE(form_->demandlist->ColCount(), levels + 1);
  }

  // A file beyond what the window takes is refused before it is read
  // through: the fault further on in it (an unclosed quote) is not reached.
  void fileBeyondTheWindowIsRefusedEarly_data() {
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("says");
    const QByteArray head = "Title 1 delivered;Title 1 sold\n";
    QByteArray days = head;
    for (int day = 0; day <= DemandWindow::MaxDays; ++day)
      days += "5;4\n";
    QTest::newRow("more days") << days + "\""
                               << Said("строка 10002: в записи больше 10000 дней",
                                       "line 10002: the record has more than 10000 days");
    QTest::newRow("a long header") << QByteArray(50000, ';') + head + "\""
                                   << Said("строка 1: в ней 50030 знаков, а строка записи — не больше 16384",
                                           "line 1 has 50030 characters, but a line of a record has at most 16384");
    QTest::newRow("a large file") << head + QByteArray(DemandWindow::MaxFileSize, '\n')
                                  << Said("он больше 16 МБ", "it is larger than 16 MB");
  }

  void fileBeyondTheWindowIsRefusedEarly() {
    QFETCH(QByteArray, data);
    QFETCH(QString, says);
    DemandWindow *window = openWindow();
    QVERIFY(window);
    const TTextBlock before = window->GridRecord();
    const QString path = dir_->filePath(QStringLiteral("large.csv"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(data);
    file.close();
    QString status;
    connect(window, &DemandWindow::StatusMessage, this, [&status](const QString &text) { status = text; });
    QVERIFY(!window->OpenFile(path));
    QVERIFY2(status.contains(says), qPrintable(status));
    QCOMPARE(window->GridRecord(), before);
  }

  // More levels than the table holds: the window says they were merged,
  // and the table is filled to its last column.
  void mergedLevelsAreTold() {
    QString text = Said("Известия: завезено\tИзвестия: продано\n", "Izvestia: delivered\tIzvestia: sold\n");
    for (int day = 0; day < 150; ++day)
      text += QStringLiteral("200\t%1\n").arg(day);
    DemandWindow *window = openWindow();
    QVERIFY(window);
    paste(window, text);
    QVERIFY2(window->NoteLabel()->text().contains(
                 Said("В записи 150 уровней спроса, а таблица вмещает 99: 51 из них слиты с соседними",
                      "The record has 150 demand levels and the table holds 99: 51 of them were merged with their "
                      "neighbours")),
             qPrintable(window->NoteLabel()->text()));
    QVERIFY(window->Fill());
    QCOMPARE(form_->demandlist->ColCount(), 100);
    QCOMPARE(form_->demandlist->GetCell(1, 0), std::string("0"));
    QCOMPARE(form_->demandlist->GetCell(99, 0), std::string("149"));
    QVERIFY(form_->statusText().contains(Said("слиты с соседними", "merged with their neighbours")));
  }
};

ZAPAS_GUI_TEST_MAIN(DemandWindowTest)
#include "DemandWindowTest.moc"
