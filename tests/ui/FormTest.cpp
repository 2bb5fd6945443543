// The main window: initial texts, layout (every row of every table in view,
// scroll bars or not), focus, and the "+" and "-" column commands.

#include "tests/support/GuiTestSupport.h"

#include "widgets/Grids.h"
#include "core/NumberText.h"
#include "ui/main/Unit1.h"

#include <QMenuBar>
#include <QStatusBar>

#include <QAccessible>
#include <QFontInfo>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QScreen>
#include <QTest>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

namespace {

// Picks a control of the window, for test rows.
using Control = std::function<QWidget *(TForm1 &)>;
// A step a test row takes on the window.
using FormStep = std::function<void(TForm1 &)>;

void addDemandColumns(TForm1 &f, int count) {
  while (f.demandlist->ColCount() < count)
    f.SpeedButton1->Click();
}

void click(QWidget *button) { QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center()); }

void send(QWidget *w, QEvent::Type type, Qt::MouseButtons buttons) {
  const QPointF p = QRectF(w->rect()).center();
  QMouseEvent e(type, p, w->mapToGlobal(p), Qt::LeftButton, buttons, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

} // namespace

Q_DECLARE_METATYPE(Control)
Q_DECLARE_METATYPE(FormStep)

class FormTest : public QObject {
  Q_OBJECT

  std::unique_ptr<TForm1> form_;

  void makeForm() {
    form_ = std::make_unique<TForm1>();
    form_->DoCreate();
  }

  void showForm() {
    form_->show();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
  }

private slots:
  void init() { makeForm(); }
  void cleanup() {
    form_.reset();
    ResetNumericLocale();
  }

  void initialTexts_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<char>("separator");
    QTest::newRow("point") << "C.UTF-8" << '.';
    QTest::newRow("comma") << "ru_RU.UTF-8" << ',';
  }

  void initialTexts() {
    QFETCH(QString, locale);
    QFETCH(char, separator);
    if (!UseNumericLocale(locale.toStdString(), separator))
      QSKIP("no locale with that decimal separator can be made here (localedef and the locale sources)");
    makeForm(); // FormCreate runs with the separator in force now

    // Every cell shows what the layout gives it (document/TableLayout.h,
    // whose test holds the texts a user sees): the example's number texts
    // with the regional separator, the captions, the empty results.
    const TCaseTables example = BuiltInTables(separator);
    for (const TTable table : {TTable::Prices, TTable::Demand, TTable::Results}) {
      TStringGrid *grid = form_->gridOf(table);
      for (int r = 0; r < grid->RowCount(); ++r)
        for (int c = 0; c < grid->ColCount(); ++c) {
          const QString expected = TableLayout::IsCaption(table, c, r)
                                       ? TableLayout::CaptionText(table, c, r, BuiltInTitleNames())
                                       : *TextAt(example, {table, c, r});
          QCOMPARE(QString::fromStdString(grid->Cells[c][r]), expected);
        }
    }
    QCOMPARE(form_->demandlist->Cells[1][1], "3"); // one text for a start, as a user sees it
    QCOMPARE(form_->pricelist->Cells[2][1], withSeparator("1,0", separator));
  }

  void gridShapes_data() {
    QTest::addColumn<Table>("table");
    QTest::addColumn<int>("cols");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("fixedCols");
    QTest::addColumn<int>("fixedRows");
    QTest::addColumn<int>("colWidth");
    QTest::addColumn<int>("firstColWidth");
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("row");
    QTest::newRow("pricelist") << Table::Prices << 7 << 4 << 1 << 1 << 60 << 60 << 1 << 1;
    QTest::newRow("demandlist") << Table::Demand << 7 << 4 << 1 << 0 << 40 << 64 << 1 << 0;
    QTest::newRow("resultlist") << Table::Results << 5 << 3 << 1 << 1 << 60 << 60 << 1 << 1;
  }

  void gridShapes() {
    QFETCH(Table, table);
    TStringGrid *g = TableOf(*form_, table);
    QTEST(g->ColCount(), "cols");
    QTEST(g->RowCount(), "rows");
    QTEST(g->FixedCols(), "fixedCols");
    QTEST(g->FixedRows(), "fixedRows");
    QFETCH(int, colWidth);
    QFETCH(int, firstColWidth);
    QCOMPARE(g->DefaultColWidth(), form_->Scaled(colWidth));
    QCOMPARE(g->GetColWidth(0), form_->Scaled(firstColWidth));
    QCOMPARE(g->GetColWidth(2), form_->Scaled(colWidth));
    QCOMPARE(g->DefaultRowHeight(), form_->Scaled(16));
    QCOMPARE(g->rowHeight(1), form_->Scaled(16));
    QTEST(g->Col(), "col");
    QTEST(g->Row(), "row");
  }

  void layoutAtDesignSizeAndStretched() {
    // The design's pixels, scaled for the window's font; the boxes' area
    // lies between the menu bar and the status bar.
    const TForm1 &f = *form_;
    auto scaled = [&f](int x, int y, int w, int h) {
      return QRect(f.Scaled(x), f.Scaled(y), f.Scaled(w), f.Scaled(h));
    };
    QCOMPARE(form_->windowTitle(), QCoreApplication::translate("TCaseDocument", "Проблема запасов"));
    QCOMPARE(form_->pos(), QPoint(191, 113));
    QCOMPARE(form_->size(), QSize(f.Scaled(455), form_->menuBar()->sizeHint().height() + f.Scaled(271) +
                                                     form_->statusBar()->sizeHint().height()));
    QCOMPARE(form_->Client->size(), QSize(f.Scaled(455), f.Scaled(271)));
    QCOMPARE(form_->Client->y(), form_->menuBar()->geometry().bottom() + 1);
    QCOMPARE(form_->statusBar()->y(), form_->Client->geometry().bottom() + 1);
    const int b = f.Scaled(6), w = f.Scaled(455) - 2 * b;
    QCOMPARE(form_->GroupBox2->geometry(), QRect(b, b, w, f.Scaled(92)));
    QCOMPARE(form_->GroupBox1->geometry(),
             QRect(b, b + f.Scaled(92), w, f.Scaled(271) - 2 * b - f.Scaled(92) - f.Scaled(75)));
    QCOMPARE(form_->GroupBox3->geometry(), QRect(b, f.Scaled(271) - b - f.Scaled(75), w, f.Scaled(75)));
    QCOMPARE(form_->pricelist->geometry(), scaled(8, 15, 428, 69));
    QCOMPARE(form_->demandlist->geometry().topLeft(), QPoint(f.Scaled(8), f.Scaled(15)));
    QCOMPARE(form_->resultlist->geometry(), scaled(8, 15, 395, 52));
    QCOMPARE(form_->SpeedButton1->geometry(), scaled(410, 16, 23, 22));
    QCOMPARE(form_->SpeedButton2->geometry(), scaled(410, 40, 23, 22));
    QCOMPARE(form_->Button2->geometry(), scaled(410, 16, 23, 22));
    QCOMPARE(form_->GroupBox1->title(), QCoreApplication::translate("TableLayout", "Спрос на газету"));
    QCOMPARE(form_->GroupBox2->title(), QCoreApplication::translate("TableLayout", "Цены на газету"));
    QCOMPARE(form_->GroupBox3->title(), QCoreApplication::translate("TableLayout", "Итоги"));

    // Prices stay on top and results at the bottom; the demand box takes the
    // height between; grids stretch, buttons keep to the right edge.
    showForm();
    const QSize before = form_->size();
    const QRect demandBefore = form_->demandlist->geometry();
    form_->resize(before + QSize(100, 50));
    QTRY_COMPARE(form_->GroupBox2->geometry(), QRect(b, b, w + 100, f.Scaled(92)));
    QCOMPARE(form_->GroupBox3->geometry(), QRect(b, f.Scaled(271) + 50 - b - f.Scaled(75), w + 100, f.Scaled(75)));
    QCOMPARE(form_->pricelist->geometry(), scaled(8, 15, 428, 69).adjusted(0, 0, 100, 0));
    QCOMPARE(form_->demandlist->geometry(), demandBefore.adjusted(0, 0, 100, 50));
    QCOMPARE(form_->resultlist->geometry(), scaled(8, 15, 395, 52).adjusted(0, 0, 100, 0));
    QCOMPARE(form_->SpeedButton1->geometry(), scaled(410, 16, 23, 22).translated(100, 0));
    QCOMPARE(form_->SpeedButton2->geometry(), scaled(410, 40, 23, 22).translated(100, 0));
    QCOMPARE(form_->Button2->geometry(), scaled(410, 16, 23, 22).translated(100, 0));
  }

  // With 8 demand columns the horizontal scroll bar once covered most of the
  // "SPID-инфо" row. A grid's box grows by the bar's height while it
  // shows, and shrinks back once it is gone.
  void everyRowStaysInViewWhateverTheColumns_data() {
    QTest::addColumn<FormStep>("widen");
    QTest::addColumn<FormStep>("narrow");
    QTest::addColumn<Table>("table");
    // The first column that the grid's width has no room for (the 8th
    // where the font is a little wider).
    QTest::newRow("one demand column too many") << FormStep([](TForm1 &f) {
      QTRY_COMPARE(f.demandlist->horizontalScrollBar()->maximum(), 0);
      while (f.demandlist->horizontalScrollBar()->maximum() == 0 &&
             f.demandlist->ColCount() < TableLayout::MaxDemandColumns) {
        f.SpeedButton1->Click();
        QTest::qWait(0); // the grid settles
      }
    }) << FormStep([](TForm1 &f) { f.SpeedButton2->Click(); })
                                                << Table::Demand;
    QTest::newRow("20 demand columns") << FormStep([](TForm1 &f) { addDemandColumns(f, 20); })
                                       << FormStep([](TForm1 &f) {
                                            while (f.demandlist->ColCount() > 7)
                                              f.SpeedButton2->Click();
                                          })
                                       << Table::Demand;
    QTest::newRow("100 demand columns") << FormStep([](TForm1 &f) { addDemandColumns(f, 100); })
                                        << FormStep([](TForm1 &f) { f.demandlist->SetColCount(7); }) << Table::Demand;
    // A price or result column the window widens for as far as the screen
    // allows (TitleTest): wider than the screen, the table scrolls.
    QTest::newRow("a price column wider than the screen")
        << FormStep([](TForm1 &f) { f.pricelist->ColWidths[4] = f.screen()->availableGeometry().width(); })
        << FormStep([](TForm1 &f) { f.pricelist->ColWidths[4] = f.Scaled(60); }) << Table::Prices;
    QTest::newRow("a result column wider than the screen")
        << FormStep([](TForm1 &f) { f.resultlist->ColWidths[2] = f.screen()->availableGeometry().width(); })
        << FormStep([](TForm1 &f) { f.resultlist->ColWidths[2] = f.Scaled(60); }) << Table::Results;
  }

  void everyRowStaysInViewWhateverTheColumns() {
    QFETCH(FormStep, widen);
    QFETCH(FormStep, narrow);
    QFETCH(Table, table);
    showForm();
    TStringGrid *grid = TableOf(*form_, table);
    const QSize before = form_->size();
    for (TStringGrid *g : {form_->pricelist, form_->demandlist, form_->resultlist})
      QVERIFY(lastRowInView(g));
    widen(*form_);
    QTRY_VERIFY(grid->horizontalScrollBar()->isVisible());
    QTRY_VERIFY(lastRowInView(grid));
    for (TStringGrid *g : {form_->pricelist, form_->demandlist, form_->resultlist})
      QVERIFY(lastRowInView(g));
    QCOMPARE(form_->height(), before.height() + grid->horizontalScrollBar()->height());
    // The demand table's levels scroll; the window keeps its width for them.
    if (table == Table::Demand)
      QCOMPARE(form_->width(), before.width());
    QVERIFY(form_->screen()->availableGeometry().contains(form_->frameGeometry()));
    // The cells can still be reached by scrolling sideways.
    grid->horizontalScrollBar()->setValue(grid->horizontalScrollBar()->maximum());
    QVERIFY(lastRowInView(grid));
    narrow(*form_);
    QTRY_VERIFY(!grid->horizontalScrollBar()->isVisible());
    QTRY_COMPARE(form_->height(), before.height());
    for (TStringGrid *g : {form_->pricelist, form_->demandlist, form_->resultlist})
      QVERIFY(lastRowInView(g));
  }

  void fonts() {
    QCOMPARE(form_->font().pointSize(), 8);
    QCOMPARE(form_->pricelist->font().pointSize(), 8);
    const QFont button = form_->SpeedButton1->font();
    QCOMPARE(button.pixelSize(), 19);
    QVERIFY(button.bold());
    if (!QFontInfo(button).fixedPitch())
      QSKIP("no monospace font installed");
  }

  void focusOnOpenIsOnTheDemandTablesFirstCell() {
    showForm();
    QCOMPARE(QApplication::focusWidget(), form_->demandlist->InplaceEditor());
    QCOMPARE(form_->demandlist->Col(), 1);
    QCOMPARE(form_->demandlist->Row(), 0);
    QCOMPARE(form_->demandlist->InplaceEditor()->selectedText(), QStringLiteral("0"));
  }

  void tabOrderIsDemandPricesResults() {
    showForm();
    QWidget *const order[] = {form_->demandlist->InplaceEditor(), form_->pricelist->InplaceEditor(),
                              form_->resultlist->InplaceEditor(), form_->demandlist->InplaceEditor()};
    for (int i = 1; i < 4; ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QCOMPARE(QApplication::focusWidget(), order[i]);
    }
    for (int i = 2; i >= 0; --i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
      QCOMPARE(QApplication::focusWidget(), order[i]);
    }
  }

  void plusAndMinusStopAtTheirBounds_data() {
    QTest::addColumn<bool>("plus");
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("after");
    QTest::newRow("+ from 7") << true << 7 << 8;
    QTest::newRow("+ from 99") << true << 99 << 100;
    QTest::newRow("+ at 100") << true << 100 << 100;
    QTest::newRow("- from 7") << false << 7 << 6;
    QTest::newRow("- from 4") << false << 4 << 3;
    QTest::newRow("- at 3") << false << 3 << 3;
  }

  void plusAndMinusStopAtTheirBounds() {
    QFETCH(bool, plus);
    QFETCH(int, before);
    form_->demandlist->SetColCount(before);
    showForm();
    click(plus ? form_->SpeedButton1 : form_->SpeedButton2);
    QTEST(form_->demandlist->ColCount(), "after");
  }

  void doubleClickFiresTwice() {
    showForm();
    // A double click as the window system delivers it.
    send(form_->SpeedButton1, QEvent::MouseButtonPress, Qt::LeftButton);
    send(form_->SpeedButton1, QEvent::MouseButtonRelease, Qt::NoButton);
    send(form_->SpeedButton1, QEvent::MouseButtonDblClick, Qt::LeftButton);
    send(form_->SpeedButton1, QEvent::MouseButtonRelease, Qt::NoButton);
    QCOMPARE(form_->demandlist->ColCount(), 9);
  }

  void columnsComeBackWithTheirTexts() {
    showForm();
    TStringGrid *d = form_->demandlist;
    click(form_->SpeedButton2);
    QCOMPARE(d->ColCount(), 6);
    click(form_->SpeedButton1);
    QCOMPARE(d->ColCount(), 7);
    const char *const column6[] = {"50", "2", "7", "2"};
    for (int r = 0; r < 4; ++r)
      QCOMPARE(d->CellIndex(6, r).data().toString(), QString::fromUtf8(column6[r]));
    QCOMPARE(d->ColWidths[6], form_->Scaled(40));
    // A column never written is empty, with the default width.
    click(form_->SpeedButton1);
    for (int r = 0; r < 4; ++r)
      QCOMPARE(d->Cells[7][r], "");
    QCOMPARE(d->ColWidths[7], form_->Scaled(40));
    QCOMPARE(d->ColWidths[0], form_->Scaled(64));
  }

  void minusMovesTheCurrentCellOffTheRemovedColumn() {
    showForm();
    TStringGrid *d = form_->demandlist;
    d->SetCurrent(6, 2);
    click(form_->SpeedButton2);
    QCOMPARE(d->Col(), 5);
    QCOMPARE(d->Row(), 2);
    QCOMPARE(d->InplaceEditor()->text(), QStringLiteral("12"));
  }

  void buttonsLeaveTheEditorWhereItWas() {
    showForm();
    QLineEdit *editor = form_->demandlist->InplaceEditor();
    QTest::keyClicks(editor, QStringLiteral("25"));
    click(form_->SpeedButton1);
    QCOMPARE(form_->demandlist->Col(), 1);
    QCOMPARE(editor->text(), QStringLiteral("25"));
    // "=" reads the new empty level and shows the error; the editor keeps
    // the focus once the box is closed, on the bad cell.
    BoxWatcher watcher;
    click(form_->Button2);
    QCOMPARE(watcher.boxes.size(), size_t(1));
    QTRY_COMPARE(QApplication::focusWidget(), editor);
    QCOMPARE(form_->demandlist->Cells[1][0], "25");
    QCOMPARE(form_->demandlist->Col(), 7);
    QCOMPARE(form_->SpeedButton1->focusPolicy(), Qt::NoFocus);
    QCOMPARE(form_->Button2->focusPolicy(), Qt::NoFocus);
  }

  void buttonsAndCaptionsReachAssistiveTechnology_data() {
    QTest::addColumn<Control>("control");
    QTest::addColumn<QString>("name");
    QTest::newRow("+") << Control([](TForm1 &f) -> QWidget * { return f.SpeedButton1; })
                       << QCoreApplication::translate("TForm1", "Добавить столбец");
    QTest::newRow("-") << Control([](TForm1 &f) -> QWidget * { return f.SpeedButton2; })
                       << QCoreApplication::translate("TForm1", "Убрать столбец");
    QTest::newRow("=") << Control([](TForm1 &f) -> QWidget * { return f.Button2; })
                       << QCoreApplication::translate("TForm1", "Рассчитать");
    QTest::newRow("demand box") << Control([](TForm1 &f) -> QWidget * { return f.GroupBox1; })
                                << QCoreApplication::translate("TableLayout", "Спрос на газету");
  }

  void buttonsAndCaptionsReachAssistiveTechnology() {
    QFETCH(Control, control);
    QAccessibleInterface *a = QAccessible::queryAccessibleInterface(control(*form_));
    QVERIFY(a);
    QTEST(a->text(QAccessible::Name), "name");
  }

  void tableCaptionsAreTheRowHeadersOfTheirCells() {
    QAccessibleInterface *table = QAccessible::queryAccessibleInterface(form_->demandlist);
    QAccessibleInterface *cell = table->tableInterface()->cellAt(2, 0);
    QCOMPARE(cell->text(QAccessible::Name), QStringLiteral("4"));
    const QList<QAccessibleInterface *> rowHeader = cell->tableCellInterface()->rowHeaderCells();
    QCOMPARE(rowHeader.size(), qsizetype(1));
    const QString caption = rowHeader[0]->text(QAccessible::Name);
    ReleaseInterfaces(rowHeader);
    QCOMPARE(caption, QCoreApplication::translate("TitleNames", "Правда"));
  }
};

ZAPAS_GUI_TEST_MAIN(FormTest)
#include "FormTest.moc"
