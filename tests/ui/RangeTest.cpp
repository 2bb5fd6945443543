// Ranges of cells through the clipboard: a block pasted as a spreadsheet
// gives it, copy and cut of a range, clearing, selecting all, selecting by
// keyboard, and undo and redo of each range command.

#include "tests/support/GuiTestSupport.h"

#include "widgets/GridRange.h"
#include "widgets/Grids.h"
#include "ui/main/CaseDocument.h"
#include "ui/main/RangeCommands.h"
#include "ui/main/Unit1.h"

#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QUndoStack>

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

enum class Grid { Prices, Demand, Results };

TStringGrid *gridOf(TForm1 &form, Grid table) {
  switch (table) {
  case Grid::Prices: return form.pricelist;
  case Grid::Demand: return form.demandlist;
  case Grid::Results: return form.resultlist;
  }
  return nullptr;
}

// Every text the grids hold, hidden columns and captions included, and the
// column counts.
struct Snapshot {
  std::map<std::tuple<int, int, int>, std::string> texts;
  std::vector<int> columns;
  bool operator==(const Snapshot &) const = default;
};

Snapshot snapshot(TForm1 &form) {
  Snapshot s;
  int g = 0;
  for (TStringGrid *grid : {form.pricelist, form.demandlist, form.resultlist}) {
    for (int col = 0; col < 110; ++col)
      for (int row = 0; row < 5; ++row)
        if (const std::string text = grid->GetCell(col, row); !text.empty())
          s.texts[{g, col, row}] = text;
    s.columns.push_back(grid->ColCount());
    ++g;
  }
  return s;
}

// The fixed cells alone.
Snapshot captions(TForm1 &form) {
  Snapshot s = snapshot(form);
  s.columns.clear();
  std::erase_if(s.texts, [&](const auto &entry) {
    const auto [g, col, row] = entry.first;
    TStringGrid *grid = g == 0 ? form.pricelist : g == 1 ? form.demandlist : form.resultlist;
    return col >= grid->FixedCols() && row >= grid->FixedRows();
  });
  return s;
}

struct Cell {
  int col, row;
  std::string text;
};

// What a row of the Ctrl+A table does, one after another.
enum class Step { Click, CtrlA, Ctrl, End, Type5, Delete, Undo };

} // namespace

Q_DECLARE_METATYPE(std::vector<Step>)

Q_DECLARE_METATYPE(Grid)
Q_DECLARE_METATYPE(TGridRect)
Q_DECLARE_METATYPE(std::vector<Cell>)

// The status line after a paste, in the language in effect.
QString pasted(int cells, int dropped) {
  return QCoreApplication::translate("TRangeCommands", "Вставлено ячеек: %1, не поместилось: %2")
      .arg(cells)
      .arg(dropped);
}

class RangeTest : public QObject {
  Q_OBJECT

  std::unique_ptr<TForm1> form_;

  void go(Grid table, int col, int row) { form_->goToCell(gridOf(*form_, table), col, row); }
  // Runs a command of the "Правка" menu as the menu does, which brings its
  // commands up to date as it opens.
  void run(QAction *action) {
    emit form_->editMenu->aboutToShow();
    QVERIFY(action->isEnabled());
    action->trigger();
  }
  QLineEdit *editor(Grid table) { return gridOf(*form_, table)->InplaceEditor(); }

private slots:
  void init() {
    form_ = std::make_unique<TForm1>();
    form_->DoCreate();
    form_->show();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
  }
  void cleanup() { form_.reset(); }

  void pasteFillsABlock_data() {
    QTest::addColumn<Grid>("table");
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::vector<Cell>>("cells");
    QTest::addColumn<int>("columns");
    QTest::addColumn<QString>("status");

    const std::vector<Cell> square{{1, 0, "a"}, {2, 0, "b"}, {1, 1, "c"}, {2, 1, "d"}};
    const QString fourNone = pasted(4, 0);
    QTest::newRow("CRLF with the final line break")
        << Grid::Demand << 1 << 0 << QStringLiteral("a\tb\r\nc\td\r\n") << square << 7 << fourNone;
    QTest::newRow("LF without the final line break")
        << Grid::Demand << 1 << 0 << QStringLiteral("a\tb\nc\td") << square << 7 << fourNone;
    QTest::newRow("one column of lines") << Grid::Demand << 3 << 1 << QStringLiteral("x\ny\n")
                                         << std::vector<Cell>{{3, 1, "x"}, {3, 2, "y"}} << 7 << pasted(2, 0);
    // Short lines leave the cells right of them alone; an empty field
    // empties its cell.
    QTest::newRow("ragged lines") << Grid::Demand << 1 << 0 << QStringLiteral("a\nb\tc\td\n\te")
                                  << std::vector<Cell>{{1, 0, "a"}, {2, 0, "10"}, {1, 1, "b"},
                                                       {2, 1, "c"}, {3, 1, "d"},  {4, 1, "29"},
                                                       {1, 2, ""},  {2, 2, "e"},  {3, 2, "33"}}
                                  << 7 << pasted(6, 0);
    QTest::newRow("rows beyond the last are dropped")
        << Grid::Demand << 2 << 2 << QStringLiteral("1\n2\n3\n4\n") << std::vector<Cell>{{2, 2, "1"}, {2, 3, "2"}} << 7
        << pasted(2, 2);
    QTest::newRow("the demand table grows as \"+\" would")
        << Grid::Demand << 5 << 0 << QStringLiteral("1\t2\t3\t4\n")
        << std::vector<Cell>{{5, 0, "1"}, {6, 0, "2"}, {7, 0, "3"}, {8, 0, "4"}, {7, 1, ""}} << 9 << fourNone;
    std::vector<Cell> hundred;
    QString wide;
    for (int i = 0; i < 120; ++i) {
      wide += (i ? QStringLiteral("\t") : QString()) + QString::number(i);
      if (i < 99)
        hundred.push_back({i + 1, 3, std::to_string(i)});
    }
    QTest::newRow("the demand table stops at 100 columns")
        << Grid::Demand << 1 << 3 << wide << hundred << 100 << pasted(99, 21);
    QTest::newRow("the price table never grows") << Grid::Prices << 5 << 1 << QStringLiteral("x\ty\tz\r\n")
                                                 << std::vector<Cell>{{5, 1, "x"}, {6, 1, "y"}} << 7 << pasted(2, 1);
    QTest::newRow("the result table keeps its shape")
        << Grid::Results << 3 << 2 << QStringLiteral("1\t2\t3\n4\n")
        << std::vector<Cell>{{3, 2, "1"}, {4, 2, "2"}, {3, 1, ""}} << 5 << pasted(2, 2);
  }

  void pasteFillsABlock() {
    QFETCH(Grid, table);
    QFETCH(int, col);
    QFETCH(int, row);
    QFETCH(QString, text);
    QFETCH(std::vector<Cell>, cells);
    QFETCH(int, columns);
    QFETCH(QString, status);
    TStringGrid *grid = gridOf(*form_, table);
    const Snapshot before = snapshot(*form_);
    const Snapshot fixed = captions(*form_);

    QApplication::clipboard()->setText(text);
    go(table, col, row);
    run(form_->pasteAction);
    for (const Cell &c : cells)
      QCOMPARE(grid->GetCell(c.col, c.row), c.text);
    QCOMPARE(grid->ColCount(), columns);
    QCOMPARE(captions(*form_), fixed); // fixed cells are never written
    QCOMPARE(form_->statusText(), status);
    const Snapshot after = snapshot(*form_);

    QUndoStack *stack = form_->Document->UndoStack();
    QCOMPARE(stack->undoText(), QCoreApplication::translate("TRangeCommands", "Вставить"));
    stack->undo();
    QVERIFY(snapshot(*form_) == before);
    // Regression: the status bar still told of the paste undone.
    QCOMPARE(form_->statusText(), QCoreApplication::translate("TableEdit", "Отменено действие «%1»")
                                      .arg(QCoreApplication::translate("TRangeCommands", "Вставить")));
    stack->redo();
    QVERIFY(snapshot(*form_) == after);
    QCOMPARE(form_->statusText(), status);
  }

  // A column hidden by "-" keeps its texts; a paste that brings it back
  // writes only the cells it covers.
  void pasteIntoHiddenColumnsKeepsTheirOtherTexts() {
    form_->SpeedButton2Click(nullptr);
    form_->SpeedButton2Click(nullptr); // columns 5 and 6 are hidden
    go(Grid::Demand, 4, 0);
    QVERIFY(form_->Ranges->Paste(QStringLiteral("x\ty\n")));
    QCOMPARE(form_->demandlist->ColCount(), 6);
    QCOMPARE(form_->demandlist->GetCell(5, 0), std::string("y"));
    QCOMPARE(form_->demandlist->GetCell(5, 1), std::string("12"));
    QCOMPARE(form_->demandlist->GetCell(6, 0), std::string("50")); // still hidden
  }

  // Text without tabs or line breaks is one cell's: the editor takes it.
  void pasteOfOneCellsTextStaysInTheEditor() {
    go(Grid::Demand, 2, 1);
    const Snapshot before = snapshot(*form_);
    QVERIFY(!form_->Ranges->Paste(QStringLiteral("5\n")));
    QVERIFY(!form_->Ranges->Paste(QStringLiteral("55")));
    QVERIFY(snapshot(*form_) == before);
    QApplication::clipboard()->setText(QStringLiteral("55\r\n"));
    QTest::keyClick(editor(Grid::Demand), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(form_->demandlist->GetCell(2, 1), std::string("55"));
    QCOMPARE(form_->Document->UndoStack()->count(), 0);
  }

  void keysOfTheEditorWorkOnRanges() {
    go(Grid::Demand, 1, 0);
    QApplication::clipboard()->setText(QStringLiteral("7\t8\n9\t10\n"));
    QTest::keyClick(editor(Grid::Demand), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(form_->demandlist->GetCell(2, 1), std::string("10"));
    QCOMPARE(SelectedRange(*form_->demandlist), std::optional(TGridRect{1, 0, 2, 1}));

    QApplication::clipboard()->clear();
    QTest::keyClick(editor(Grid::Demand), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("7\t8\n9\t10\n"));

    QTest::keyClick(editor(Grid::Demand), Qt::Key_Delete);
    QCOMPARE(form_->demandlist->GetCell(1, 0), std::string());
    QCOMPARE(form_->demandlist->GetCell(2, 1), std::string());
    QCOMPARE(form_->demandlist->GetCell(3, 0), std::string("20"));

    // The editor has nothing of its own to undo: Ctrl+Z undoes the clear,
    // then the paste.
    QTest::keyClick(editor(Grid::Demand), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(form_->demandlist->GetCell(2, 1), std::string("10"));
    QTest::keyClick(editor(Grid::Demand), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(form_->demandlist->GetCell(2, 1), std::string("17"));
    QTest::keyClick(editor(Grid::Demand), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(form_->demandlist->GetCell(2, 1), std::string("10"));
  }

  // Typing in a cell keeps the editor's own undo, and leaves the stack alone.
  void undoWhileTypingIsTheEditorsOwn() {
    go(Grid::Demand, 1, 0);
    QVERIFY(form_->Ranges->Paste(QStringLiteral("7\t8\n")));
    go(Grid::Demand, 3, 2);
    QTest::keyClicks(editor(Grid::Demand), QStringLiteral("4"));
    QCOMPARE(form_->demandlist->GetCell(3, 2), std::string("4"));
    QTest::keyClick(editor(Grid::Demand), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(form_->demandlist->GetCell(3, 2), std::string("33"));
    QCOMPARE(form_->demandlist->GetCell(1, 0), std::string("7")); // the paste stays
  }

  void copyOfARangeGivesTabSeparatedTextAndHtml_data() {
    QTest::addColumn<Grid>("table");
    QTest::addColumn<TGridRect>("range");
    QTest::addColumn<QString>("text");
    QTest::newRow("demand") << Grid::Demand << TGridRect{1, 0, 3, 1} << QStringLiteral("0\t10\t20\n3\t17\t37\n");
    QTest::newRow("prices, with the empty diagonal")
        << Grid::Prices << TGridRect{4, 1, 5, 2}
        << QString::fromStdString(withSeparator("\t0,4\n0,6\t\n", DecimalSeparator()));
  }

  void copyOfARangeGivesTabSeparatedTextAndHtml() {
    QFETCH(Grid, table);
    QFETCH(TGridRect, range);
    QFETCH(QString, text);
    TStringGrid *grid = gridOf(*form_, table);
    go(table, range.Left, range.Top);
    SelectRange(*grid, range);
    run(form_->copyAction);
    const QMimeData *data = QApplication::clipboard()->mimeData();
    QCOMPARE(data->text(), text);
    QVERIFY(data->hasHtml());
    QVERIFY(data->html().contains(
        QStringLiteral("<tr><td>%1</td>").arg(QString::fromStdString(grid->GetCell(range.Left, range.Top)))));
    QCOMPARE(data->html().count(QStringLiteral("<tr>")), range.Height());

    // Pasted back elsewhere, the block comes out the same.
    go(Grid::Demand, 4, 2);
    run(form_->pasteAction);
    QCOMPARE(RangeText(RangeTexts(*form_->demandlist, {4, 2, 4 + range.Width() - 1, 2 + range.Height() - 1})), text);
  }

  // Texts reach a word processor as text, never as markup.
  void htmlOfARangeEscapesTheTexts() {
    form_->demandlist->Cells[1][1] = "<b>1</b> & 2";
    go(Grid::Demand, 1, 1);
    SelectRange(*form_->demandlist, {1, 1, 2, 1});
    QVERIFY(form_->Ranges->Copy());
    const QString html = QApplication::clipboard()->mimeData()->html();
    QVERIFY2(html.contains(QStringLiteral("<td>&lt;b&gt;1&lt;/b&gt; &amp; 2</td><td>17</td>")), qPrintable(html));
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("<b>1</b> & 2\t17\n"));
  }

  // The answer goes into a spreadsheet in one step.
  void resultTableCopiesLikeTheOthers() {
    form_->resultlist->Cells[1][1] = "31";
    form_->resultlist->Cells[4][2] = "45,2992";
    go(Grid::Results, 1, 1);
    run(form_->selectAllAction);
    run(form_->copyAction);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("31\t\t\t\n\t\t\t45,2992\n"));
  }

  void cutAndClearEmptyTheRange_data() {
    QTest::addColumn<bool>("cut");
    QTest::newRow("cut") << true;
    QTest::newRow("clear") << false;
  }

  void cutAndClearEmptyTheRange() {
    QFETCH(bool, cut);
    go(Grid::Prices, 1, 1);
    SelectRange(*form_->pricelist, {1, 1, 3, 2});
    const Snapshot before = snapshot(*form_);
    QApplication::clipboard()->setText(QStringLiteral("old"));
    run(cut ? form_->cutAction : form_->clearAction);
    for (int row = 1; row <= 2; ++row)
      for (int col = 1; col <= 3; ++col)
        QCOMPARE(form_->pricelist->GetCell(col, row), std::string());
    QCOMPARE(form_->pricelist->GetCell(1, 3), withSeparator("1,0", DecimalSeparator()));
    QCOMPARE(QApplication::clipboard()->text(),
             cut ? QString::fromStdString(withSeparator("0,5\t1,0\t0,2\n0,7\t1,2\t0,3\n", DecimalSeparator()))
                 : QStringLiteral("old"));
    const Snapshot after = snapshot(*form_);
    QCOMPARE(form_->Document->UndoStack()->undoText(), cut ? QCoreApplication::translate("TRangeCommands", "Вырезать")
                                                           : QCoreApplication::translate("TRangeCommands", "Очистить"));
    form_->Document->UndoAction->trigger();
    QVERIFY(snapshot(*form_) == before);
    form_->Document->RedoAction->trigger();
    QVERIFY(snapshot(*form_) == after);
  }

  // One cell: the editor's own cut and copy, of its selected text.
  void cutOfOneCellIsTheEditors() {
    go(Grid::Demand, 2, 0); // "10", all selected
    editor(Grid::Demand)->setSelection(0, 1);
    run(form_->cutAction);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("1"));
    QCOMPARE(form_->demandlist->GetCell(2, 0), std::string("0"));
    QCOMPARE(form_->Document->UndoStack()->count(), 0);
  }

  void selectAllSelectsTheEditableArea_data() {
    QTest::addColumn<Grid>("table");
    QTest::addColumn<TGridRect>("area");
    QTest::newRow("prices") << Grid::Prices << TGridRect{1, 1, 6, 3};
    QTest::newRow("demand") << Grid::Demand << TGridRect{1, 0, 6, 3};
    QTest::newRow("results") << Grid::Results << TGridRect{1, 1, 4, 2};
  }

  void selectAllSelectsTheEditableArea() {
    QFETCH(Grid, table);
    QFETCH(TGridRect, area);
    TStringGrid *grid = gridOf(*form_, table);
    go(table, 2, 2);
    run(form_->selectAllAction);
    QCOMPARE(SelectedRange(*grid), std::optional(area));
    QCOMPARE(SelectedCellCount(*grid), area.Count());
    // What is typed next goes where the user was.
    QCOMPARE(grid->Col(), 2);
    QCOMPARE(grid->Row(), 2);

    // In the editor, the first Ctrl+A selects the cell's text, the next
    // one the grid.
    grid->Cells[2][2] = "12";
    go(table, 2, 2);
    editor(table)->setCursorPosition(0);
    QTest::keyClick(editor(table), Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(SelectedCellCount(*grid), 1);
    QCOMPARE(editor(table)->selectedText(), editor(table)->text());
    QTest::keyClick(editor(table), Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(SelectedRange(*grid), std::optional(area));
  }

  // Regression: a click selects the cell's text, so the first Ctrl+A
  // selected the whole table and moved the current cell to its top-left
  // corner, where the next key typed; Ctrl+A then Delete emptied the table.
  // Now the first Ctrl+A in a cell selects its text, one right after it the
  // table, and typing goes into the cell clicked.
  void ctrlAInACell_data() {
    QTest::addColumn<std::vector<Step>>("steps");
    QTest::addColumn<int>("selected");    // cells selected afterwards
    QTest::addColumn<QString>("clicked"); // the text of the cell clicked, (3, 2)
    QTest::addColumn<QString>("corner");  // the text of the top-left cell, (1, 0)
    using S = Step;
    QTest::newRow("Ctrl+A after a click, then a key") << std::vector{S::Click, S::CtrlA, S::Type5} << 1 << "5"
                                                      << "0";
    QTest::newRow("Ctrl+A twice selects the table") << std::vector{S::Click, S::CtrlA, S::CtrlA} << 24 << "33"
                                                    << "0";
    QTest::newRow("Ctrl+A twice, then a key types into the cell clicked")
        << std::vector{S::Click, S::CtrlA, S::CtrlA, S::Type5} << 1 << "5"
        << "0";
    QTest::newRow("Ctrl+A twice, then Delete empties the table")
        << std::vector{S::Click, S::CtrlA, S::CtrlA, S::Delete} << 24 << ""
        << "";
    QTest::newRow("and undo brings it back")
        << std::vector{S::Click, S::CtrlA, S::CtrlA, S::Delete, S::Undo} << 24 << "33"
        << "0";
    QTest::newRow("another key between: the next Ctrl+A selects the text")
        << std::vector{S::Click, S::CtrlA, S::End, S::CtrlA} << 1 << "33"
        << "0";
    QTest::newRow("Ctrl pressed again between: still right after")
        << std::vector{S::Click, S::CtrlA, S::Ctrl, S::CtrlA} << 24 << "33"
        << "0";
    QTest::newRow("a click between") << std::vector{S::Click, S::CtrlA, S::Click, S::CtrlA, S::Type5} << 1 << "5"
                                     << "0";
  }

  void ctrlAInACell() {
    QFETCH(std::vector<Step>, steps);
    TStringGrid *grid = form_->demandlist;
    QLineEdit *e = editor(Grid::Demand);
    go(Grid::Demand, 1, 1);
    for (const Step step : steps) {
      switch (step) {
      case Step::Click:
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->CellIndex(3, 2)).center());
        break;
      case Step::CtrlA: QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier); break;
      case Step::Ctrl: QTest::keyClick(e, Qt::Key_Control, Qt::ControlModifier); break;
      case Step::End: QTest::keyClick(e, Qt::Key_End); break;
      case Step::Type5: QTest::keyClicks(e, QStringLiteral("5")); break;
      case Step::Delete: QTest::keyClick(e, Qt::Key_Delete); break;
      case Step::Undo: form_->Document->UndoAction->trigger(); break;
      }
    }
    QCOMPARE(grid->Col(), 3);
    QCOMPARE(grid->Row(), 2);
    QTEST(SelectedCellCount(*grid), "selected");
    QTEST(QString::fromStdString(grid->GetCell(3, 2)), "clicked");
    QTEST(QString::fromStdString(grid->GetCell(1, 0)), "corner");
  }

  void shiftArrowsExtendTheSelection() {
    TStringGrid *grid = form_->demandlist;
    go(Grid::Demand, 2, 1);
    QLineEdit *e = editor(Grid::Demand);
    QTest::keyClick(e, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(e, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(e, Qt::Key_Down, Qt::ShiftModifier);
    QCOMPARE(SelectedRange(*grid), std::optional(TGridRect{2, 1, 4, 2}));
    QTest::keyClick(e, Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClick(e, Qt::Key_Up, Qt::ShiftModifier);
    QTest::keyClick(e, Qt::Key_Up, Qt::ShiftModifier);
    QCOMPARE(SelectedRange(*grid), std::optional(TGridRect{2, 0, 3, 1}));
    // A move without Shift starts again from the new cell.
    QTest::keyClick(e, Qt::Key_Down);
    QTest::keyClick(e, Qt::Key_Left, Qt::ShiftModifier);
    QCOMPARE(SelectedRange(*grid), std::optional(TGridRect{2, 1, 3, 1}));
  }

  // Within a cell's text Shift+Left and Shift+Right still select
  // characters.
  void shiftArrowsSelectTextInsideACell() {
    go(Grid::Demand, 2, 1); // "17"
    QLineEdit *e = editor(Grid::Demand);
    e->setCursorPosition(1);
    QTest::keyClick(e, Qt::Key_Right, Qt::ShiftModifier);
    QCOMPARE(e->selectedText(), QStringLiteral("7"));
    QCOMPARE(SelectedCellCount(*form_->demandlist), 1);
  }

  // Regression: the keyboard's range started from a cell left long ago,
  // not from the cell clicked last.
  void shiftArrowsExtendFromTheCellClickedLast() {
    TStringGrid *grid = form_->demandlist;
    go(Grid::Demand, 1, 0);
    QTest::keyClick(editor(Grid::Demand), Qt::Key_Down);
    const QPoint p = grid->visualRect(grid->CellIndex(4, 2)).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, p);
    QCOMPARE(grid->Col(), 4);
    QTest::keyClick(editor(Grid::Demand), Qt::Key_Down, Qt::ShiftModifier);
    QCOMPARE(SelectedRange(*grid), std::optional(TGridRect{4, 2, 4, 3}));
  }
};

ZAPAS_GUI_TEST_MAIN(RangeTest)
#include "RangeTest.moc"
