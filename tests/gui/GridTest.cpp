// The string grid: cell storage, the editor on the current cell, fixed
// cells, column changes, selection and what assistive technology sees.

#include "GuiTestSupport.h"

#include "platform/Grids.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <string>

namespace {
// Drives a TStringGrid in a shown window with mouse and key events and with direct calls, then
// compares what the cell store, the model, the in-place editor and the accessibility tree say
// about the same cell. Qt Test runs init before and cleanup after each test, so each starts from a
// fresh grid of 5 columns and 4 rows whose texts are "column:row", with (1, 1) current. Cells and
// SetCurrent take the column first, while model indexes and accessible cells take the row first,
// so the order swaps between them.
std::string cell(TStringGrid &g, int col, int row) { return g.Cells[col][row]; }
} // namespace

class GridTest : public QObject {
  Q_OBJECT

  std::unique_ptr<QWidget> window_;
  // Owned by window_ as its child widget, so it is never deleted here.
  TStringGrid *grid_ = nullptr;

  // The result is in viewport coordinates, as visualRect gives them, so it may only be used for
  // events sent to the viewport.
  QPoint cellCentre(int col, int row) const {
    return grid_->visualRect(grid_->model()->index(row, col)).center();
  }

  // Aims at the viewport, not the grid: in an item view that is the widget which receives mouse
  // events over cells.
  void clickCell(int col, int row, Qt::KeyboardModifiers modifiers = {}) {
    QTest::mouseClick(grid_->viewport(), Qt::LeftButton, modifiers, cellCentre(col, row));
  }

private slots:
  void init() {
    window_ = std::make_unique<QWidget>();
    window_->resize(600, 300);
    grid_ = new TStringGrid(window_.get());
    grid_->setGeometry(10, 10, 560, 260);
    grid_->SetDefaultRowHeight(16);
    grid_->SetDefaultColWidth(60);
    grid_->SetColCount(5);
    grid_->SetRowCount(4);
    // Each text names its own cell, so a check that reads the wrong cell or swaps column and row
    // fails visibly, except on the diagonal.
    for (int c = 0; c < 5; ++c)
      for (int r = 0; r < 4; ++r)
        grid_->Cells[c][r] = std::to_string(c) + ":" + std::to_string(r);
    window_->show();
    grid_->setFocus();
    // Keyboard focus is only settled once the window is active, and the tests that ask for
    // focusWidget() depend on it.
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
  }

  void cleanup() {
    window_.reset();
    // The grid died with its window, so the pointer is cleared to keep it from dangling until the
    // next init.
    grid_ = nullptr;
  }

  // Row 0 and column 0 are fixed at first, hence (1, 1). Once no row is fixed the current cell
  // moves up to row 0, and the editor must load that cell's text, "1:0".
  void startsOnFirstCellThatIsNotFixed() {
    QCOMPARE(grid_->Col(), 1);
    QCOMPARE(grid_->Row(), 1);
    grid_->SetFixedRows(0);
    QCOMPARE(grid_->Row(), 0);
    QCOMPARE(grid_->InplaceEditor()->text(), QStringLiteral("1:0"));
  }

  void textsAreKeptPerCellWhateverTheColumnCount() {
    // Column 9 lies beyond the five columns shown: the write must be kept without widening the
    // grid, and appear in the model once the count reaches 10.
    grid_->Cells[9][2] = "far";
    QCOMPARE(cell(*grid_, 9, 2), std::string("far"));
    QCOMPARE(cell(*grid_, 8, 3), std::string()); // never written
    grid_->SetColCount(10);
    QCOMPARE(grid_->model()->index(2, 9).data().toString(), QStringLiteral("far"));
    QCOMPARE(grid_->model()->index(3, 8).data().toString(), QString());
    grid_->Cells[9][2] = "";
    QCOMPARE(cell(*grid_, 9, 2), std::string());
    // Texts are UTF-8 both ways.
    grid_->Cells[2][2] = "Известия";
    QCOMPARE(grid_->model()->index(2, 2).data().toString(), QStringLiteral("Известия"));
  }

  // Narrowing from 5 to 3 columns and back separates the two kinds of state: texts outlive the
  // removal, widths of removed columns do not. Column 4 goes from 99 back to the default 60, while
  // column 0, never removed, stays at 30.
  void removedColumnsComeBackWithTextsAndDefaultWidth() {
    grid_->ColWidths[4] = 99;
    grid_->ColWidths[0] = 30;
    grid_->SetColCount(3);
    QCOMPARE(grid_->ColCount(), 3);
    QCOMPARE(grid_->model()->columnCount(), 3);
    QCOMPARE(cell(*grid_, 4, 2), std::string("4:2")); // hidden, not deleted
    grid_->SetColCount(5);
    QCOMPARE(grid_->model()->index(2, 4).data().toString(), QStringLiteral("4:2"));
    QCOMPARE(int(grid_->ColWidths[4]), 60); // the removed column's width is forgotten
    QCOMPARE(int(grid_->ColWidths[0]), 30); // the others keep theirs
  }

  // A current column that is removed gives way to the last one left, newCount - 1: column 4 with 3
  // columns left becomes 2. A column below the new count stays current, and the row never changes.
  void currentCellWhenItsColumnIsRemoved_data() {
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("newCount");
    QTest::addColumn<int>("expectedCol");
    QTest::newRow("last column removed") << 4 << 2 << 4 << 3;
    QTest::newRow("two columns removed") << 4 << 3 << 3 << 2;
    QTest::newRow("column before the removed ones") << 2 << 1 << 3 << 2;
    QTest::newRow("columns right of it removed") << 1 << 2 << 2 << 1;
  }

  void currentCellWhenItsColumnIsRemoved() {
    QFETCH(int, col);
    QFETCH(int, row);
    QFETCH(int, newCount);
    QFETCH(int, expectedCol);
    grid_->SetCurrent(col, row);
    grid_->SetColCount(newCount);
    QCOMPARE(grid_->Col(), expectedCol);
    QCOMPARE(grid_->Row(), row);
    QCOMPARE(grid_->InplaceEditor()->text(), QString::fromStdString(cell(*grid_, expectedCol, row)));
    QVERIFY(grid_->InplaceEditor()->isVisible());
    // Compares the corner only, so the editor may differ in size from its cell but must sit where
    // the new current cell is.
    QCOMPARE(grid_->InplaceEditor()->geometry().topLeft(),
             grid_->visualRect(grid_->model()->index(row, expectedCol)).topLeft());
  }

  void typingWritesThroughAtEveryKeystroke() {
    QLineEdit *editor = grid_->InplaceEditor();
    QCOMPARE(QApplication::focusWidget(), editor);
    // The selection is why the first key replaces "1:1" with "1" instead of adding to it.
    QVERIFY(editor->hasSelectedText()); // the loaded text is selected
    QTest::keyClick(editor, Qt::Key_1);
    QCOMPARE(cell(*grid_, 1, 1), std::string("1"));
    QTest::keyClick(editor, Qt::Key_Comma);
    QCOMPARE(cell(*grid_, 1, 1), std::string("1,"));
    QTest::keyClick(editor, Qt::Key_5);
    // The letter travels as the event's text with key code 0, as no Qt::Key value is needed for
    // the editor to insert it.
    QKeyEvent cyrillic(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("Ж"));
    QApplication::sendEvent(editor, &cyrillic);
    QCOMPARE(cell(*grid_, 1, 1), std::string("1,5Ж"));
    QTest::keyClick(editor, Qt::Key_Backspace);
    QCOMPARE(cell(*grid_, 1, 1), std::string("1,5"));
    // Moving on leaves the text where it was typed.
    QTest::keyClick(editor, Qt::Key_Down);
    QCOMPARE(grid_->Row(), 2);
    QCOMPARE(cell(*grid_, 1, 1), std::string("1,5"));
    QCOMPARE(editor->text(), QStringLiteral("1:2"));
  }

  // Typing has already reached the cell, so there is no pending edit for Escape to drop: the text,
  // the editor and its focus all stay.
  void escapeRestoresNothing() {
    QLineEdit *editor = grid_->InplaceEditor();
    QTest::keyClicks(editor, QStringLiteral("77"));
    QTest::keyClick(editor, Qt::Key_Escape);
    QCOMPARE(cell(*grid_, 1, 1), std::string("77"));
    QCOMPARE(editor->text(), QStringLiteral("77"));
    QVERIFY(editor->isVisible());
    QCOMPARE(QApplication::focusWidget(), editor);
  }

  void enterTogglesTheSelectionOnly() {
    QLineEdit *editor = grid_->InplaceEditor();
    QCOMPARE(editor->selectedText(), QStringLiteral("1:1"));
    // Return and the keypad's Enter are different keys in Qt, and both must work the toggle: the
    // first press clears the selection, the second selects the whole text again.
    QTest::keyClick(editor, Qt::Key_Return);
    QVERIFY(!editor->hasSelectedText());
    QTest::keyClick(editor, Qt::Key_Enter);
    QCOMPARE(editor->selectedText(), QStringLiteral("1:1"));
    QCOMPARE(grid_->Col(), 1);
    QCOMPARE(grid_->Row(), 1);
    QCOMPARE(cell(*grid_, 1, 1), std::string("1:1"));
    QVERIFY(editor->isVisible());
  }

  // Each row is a small command split at blanks: "click column row", "set column row" or "key
  // name". Every one of them starts at (1, 1) and must leave the current cell there.
  void fixedCellsNeverBecomeCurrent_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("click fixed column") << "click 0 2";
    QTest::newRow("click fixed row") << "click 3 0";
    QTest::newRow("click corner") << "click 0 0";
    QTest::newRow("up from the first row") << "key up";
    QTest::newRow("left from the first column") << "key left";
    QTest::newRow("home") << "key home";
    QTest::newRow("ctrl+home") << "key ctrlhome";
    QTest::newRow("page up") << "key pageup";
    QTest::newRow("program") << "set 0 1";
  }

  void fixedCellsNeverBecomeCurrent() {
    QFETCH(QString, how);
    QLineEdit *editor = grid_->InplaceEditor();
    const QStringList w = how.split(' ');
    if (w[0] == "click") {
      clickCell(w[1].toInt(), w[2].toInt());
    } else if (w[0] == "set") {
      // Asking for the fixed cell (0, 1) from code must be ignored, not moved to some other cell.
      grid_->SetCurrent(w[1].toInt(), w[2].toInt());
    } else {
      // Start at (1, 1) with the caret at the start, where Left leaves the cell.
      editor->setCursorPosition(0);
      if (w[1] == "up")
        QTest::keyClick(editor, Qt::Key_Up);
      else if (w[1] == "left")
        QTest::keyClick(editor, Qt::Key_Left);
      else if (w[1] == "home")
        QTest::keyClick(editor, Qt::Key_Home);
      else if (w[1] == "ctrlhome")
        QTest::keyClick(editor, Qt::Key_Home, Qt::ControlModifier);
      else
        QTest::keyClick(editor, Qt::Key_PageUp);
    }
    QCOMPARE(grid_->Col(), 1);
    QCOMPARE(grid_->Row(), 1);
    // The model refuses as well, in row 0 and in column 0, so views and tools that go by item
    // flags cannot edit or select fixed cells.
    QVERIFY(!(grid_->model()->flags(grid_->model()->index(0, 2)) & Qt::ItemIsEditable));
    QVERIFY(!(grid_->model()->flags(grid_->model()->index(2, 0)) & Qt::ItemIsSelectable));
  }

  void clickAndArrowsMoveTheEditor() {
    clickCell(3, 2);
    QCOMPARE(grid_->Col(), 3);
    QCOMPARE(grid_->Row(), 2);
    QLineEdit *editor = grid_->InplaceEditor();
    QCOMPARE(QApplication::focusWidget(), editor);
    QCOMPARE(editor->text(), QStringLiteral("3:2"));
    QCOMPARE(editor->selectedText(), QStringLiteral("3:2"));
    QTest::keyClick(editor, Qt::Key_Right); // all selected: leaves the cell
    QCOMPARE(grid_->Col(), 4);
    QTest::keyClick(editor, Qt::Key_Right); // last column: stays
    QCOMPARE(grid_->Col(), 4);
    // Placing the caret drops the selection. With the caret at 1, Left has a character to pass and
    // so moves inside the text; with everything selected, Right left the cell above.
    editor->setCursorPosition(1);
    QTest::keyClick(editor, Qt::Key_Left); // inside the text: moves the caret
    QCOMPARE(grid_->Col(), 4);
    QCOMPARE(editor->cursorPosition(), 0);
  }

  void programWritingTheCurrentCellShowsInTheEditor() {
    QLineEdit *editor = grid_->InplaceEditor();
    grid_->Cells[1][1] = "31";
    QCOMPARE(editor->text(), QStringLiteral("31"));
    // Only a write to the current cell may touch the editor; one to its neighbour must not replace
    // what it shows.
    grid_->Cells[2][1] = "other";
    QCOMPARE(editor->text(), QStringLiteral("31"));
    // The edit that follows starts from the new text.
    editor->end(false);
    // The caret was put at the end with nothing selected, so the key appends to "31" and gives
    // "315". An editor still holding the old text would give "1:15".
    QTest::keyClick(editor, Qt::Key_5);
    QCOMPARE(cell(*grid_, 1, 1), std::string("315"));
  }

  void loadingACellIntoTheEditorWritesNothingBack() {
    // Longer than a line edit takes by default: cell texts have no limit.
    const std::string longText(40000, 'x');
    // Above QLineEdit's default limit of 32767 characters, where the editor would cut the text and
    // the cell could lose its end.
    grid_->Cells[1][2] = longText;
    // Created after the long text is stored, so that write is not counted. The four moves below,
    // to rows 2, 3, 2 and 1, must add no change.
    QSignalSpy changes(grid_->model(), &QAbstractItemModel::dataChanged);
    QLineEdit *editor = grid_->InplaceEditor();
    QTest::keyClick(editor, Qt::Key_Down);
    QCOMPARE(editor->text().size(), qsizetype(40000));
    QTest::keyClick(editor, Qt::Key_Down);
    QTest::keyClick(editor, Qt::Key_Up);
    QTest::keyClick(editor, Qt::Key_Up);
    QCOMPARE(changes.count(), 0);
    QCOMPARE(cell(*grid_, 1, 2), longText);
    QCOMPARE(cell(*grid_, 1, 1), std::string("1:1"));
  }

  void mouseSelectsARangeAndKeepsTheCurrentCell() {
    QTest::mousePress(grid_->viewport(), Qt::LeftButton, {}, cellCentre(2, 1));
    // The event names the left button as held, which makes the move a drag. No button changes
    // state during a move, hence NoButton before it.
    QMouseEvent move(QEvent::MouseMove, cellCentre(4, 3), grid_->viewport()->mapToGlobal(cellCentre(4, 3)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid_->viewport(), &move);
    QTest::mouseRelease(grid_->viewport(), Qt::LeftButton, {}, cellCentre(4, 3));
    // Columns 2 to 4 by rows 1 to 3 make 9 cells. The current cell stays where the drag began, at
    // (2, 1).
    QCOMPARE(grid_->selectionModel()->selectedIndexes().size(), qsizetype(9));
    QVERIFY(grid_->selectionModel()->isSelected(grid_->model()->index(3, 4)));
    QVERIFY(!grid_->selectionModel()->isSelected(grid_->model()->index(0, 2)));
    QCOMPARE(grid_->Col(), 2);
    QCOMPARE(grid_->Row(), 1);
    // Shift+click extends from the current cell.
    clickCell(1, 2, Qt::ShiftModifier);
    // From (2, 1) to (1, 2) is 2 by 2 cells. It replaces the 9 selected before and still leaves
    // (2, 1) current.
    QCOMPARE(grid_->selectionModel()->selectedIndexes().size(), qsizetype(4));
    QCOMPARE(grid_->Col(), 2);
  }

  void sizesAndScrollBars() {
    QCOMPARE(grid_->rowHeight(3), 16);
    QCOMPARE(grid_->columnWidth(2), 60);
    QVERIFY(grid_->showGrid());
    QVERIFY(!grid_->horizontalScrollBar()->isVisible());
    QVERIFY(!grid_->verticalScrollBar()->isVisible());
    // Five columns of 60 and four rows of 16 need about 300 by 64 pixels: they fit the first size,
    // but neither direction fits 150 by 40.
    grid_->resize(150, 40);
    // Lets pending layout events run, so the scroll bars are up to date before they are checked.
    QApplication::processEvents();
    QVERIFY(grid_->horizontalScrollBar()->isVisible());
    QVERIFY(grid_->verticalScrollBar()->isVisible());
  }

  void assistiveTechnologyReadsEveryCell() {
    grid_->Cells[4][3] = "Итого";
    QAccessibleInterface *table = QAccessible::queryAccessibleInterface(grid_);
    QVERIFY(table);
    QCOMPARE(table->role(), QAccessible::Table);
    QAccessibleTableInterface *cells = table->tableInterface();
    QVERIFY(cells);
    // Fixed rows and columns count as ordinary cells here, so a screen reader can reach the
    // headings too.
    QCOMPARE(cells->rowCount(), 4);
    QCOMPARE(cells->columnCount(), 5);
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 5; ++c) {
        QAccessibleInterface *item = cells->cellAt(r, c);
        QVERIFY(item);
        // The accessible name must be the cell's text for all 20 cells, and the indexes show that
        // cellAt did not swap row and column.
        QCOMPARE(item->text(QAccessible::Name), QString::fromStdString(cell(*grid_, c, r)));
        QCOMPARE(item->tableCellInterface()->rowIndex(), r);
        QCOMPARE(item->tableCellInterface()->columnIndex(), c);
      }
    // What is typed is what is read out.
    QTest::keyClicks(grid_->InplaceEditor(), QStringLiteral("42"));
    // The typed text replaced the selected "1:1" of the current cell, and is read out without
    // leaving that cell first.
    QCOMPARE(cells->cellAt(1, 1)->text(QAccessible::Name), QStringLiteral("42"));
    // Column changes reach it too.
    grid_->SetColCount(3);
    // The same table interface is asked again, so it must follow the model and not keep the count
    // of 5 it gave before.
    QCOMPARE(cells->columnCount(), 3);
  }
};

ZAPAS_GUI_TEST_MAIN(GridTest)
#include "GridTest.moc"
