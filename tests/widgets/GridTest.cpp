// The string grid: cell storage, the editor on the current cell, fixed
// cells, column changes, selection and what assistive technology sees.

#include "tests/support/GuiTestSupport.h"

#include "document/CellText.h"
#include "widgets/Grids.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QPalette>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <memory>
#include <string>

namespace {

// A step a test row takes on the grid.
using GridStep = std::function<void(TStringGrid &)>;

// Clicks whatever shows the cell: the viewport, or a header for a caption.
void clickCell(TStringGrid &grid, int col, int row, Qt::KeyboardModifiers modifiers = {}) {
  const QPoint p = grid.CellRect(col, row).center();
  QWidget *target = grid.childAt(p);
  QVERIFY(target);
  QTest::mouseClick(target, Qt::LeftButton, modifiers, target->mapFrom(&grid, p));
}

} // namespace

Q_DECLARE_METATYPE(GridStep)

class GridTest : public QObject {
  Q_OBJECT

  std::unique_ptr<QWidget> window_;
  TStringGrid *grid_ = nullptr;

  // The centre of a cell that is not fixed, in the viewport's coordinates.
  QPoint cellCentre(int col, int row) const { return grid_->visualRect(grid_->CellIndex(col, row)).center(); }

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
    for (int c = 0; c < 5; ++c)
      for (int r = 0; r < 4; ++r)
        grid_->Cells[c][r] = std::to_string(c) + ":" + std::to_string(r);
    window_->show();
    grid_->setFocus();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
  }

  void cleanup() {
    window_.reset();
    grid_ = nullptr;
  }

  // Regression: the current cell showed only by the editor's blinking
  // caret; it is framed in the highlight colour, in and out of focus.
  void currentCellIsFramed() {
    for (const bool focused : {true, false}) {
      if (!focused)
        grid_->clearFocus();
      const QImage shown = grid_->InplaceEditor()->grab().toImage();
      const QColor frame = grid_->InplaceEditor()->palette().color(QPalette::Highlight);
      for (const QPoint p : {QPoint(0, shown.height() / 2), QPoint(shown.width() - 1, shown.height() / 2),
                             QPoint(shown.width() / 2, 0), QPoint(shown.width() / 2, shown.height() - 1)})
        QCOMPARE(shown.pixelColor(p * shown.devicePixelRatio()), frame);
    }
  }

  // A cell with a note shows shaded, in the grid and in its editor, and
  // says its note as its tooltip and accessible description; other cells,
  // and the cell once the note is taken away, do not.
  void aNotedCellSaysItsNote() {
    const QString note = QStringLiteral("not read");
    grid_->SetCellNote(2, 1, note);
    const QModelIndex noted = grid_->CellIndex(2, 1), plain = grid_->CellIndex(3, 1);
    QCOMPARE(grid_->CellNote(2, 1), note);
    QCOMPARE(noted.data(Qt::AccessibleDescriptionRole).toString(), note);
    QVERIFY(noted.data(Qt::BackgroundRole).isValid());
    QVERIFY(!plain.data(Qt::BackgroundRole).isValid());
    QVERIFY(plain.data(Qt::AccessibleDescriptionRole).toString().isEmpty());
    grid_->SetCurrent(2, 1);
    QCOMPARE(grid_->InplaceEditor()->toolTip(), note);
    QCOMPARE(grid_->InplaceEditor()->palette().color(QPalette::Base), QPalette().color(QPalette::Window));
    grid_->Cells[2][1] = "changed";
    QCOMPARE(grid_->CellNote(2, 1), note);
    grid_->SetCellNote(2, 1, QString());
    QVERIFY(!noted.data(Qt::BackgroundRole).isValid());
    QVERIFY(grid_->InplaceEditor()->toolTip().isEmpty());
    grid_->SetCurrent(3, 1);
    QCOMPARE(grid_->InplaceEditor()->palette().color(QPalette::Base), QPalette().color(QPalette::Base));
  }

  void startsOnFirstCellThatIsNotFixed() {
    QCOMPARE(grid_->Col(), 1);
    QCOMPARE(grid_->Row(), 1);
    grid_->SetFixedRows(0);
    QCOMPARE(grid_->Row(), 0);
    QCOMPARE(grid_->InplaceEditor()->text(), QStringLiteral("1:0"));
  }

  void textsAreKeptPerCellWhateverTheColumnCount() {
    grid_->Cells[9][2] = "far";
    QCOMPARE(grid_->Cells[9][2], "far");
    QCOMPARE(grid_->Cells[8][3], ""); // never written
    grid_->SetColCount(10);
    QCOMPARE(grid_->CellIndex(9, 2).data().toString(), QStringLiteral("far"));
    QCOMPARE(grid_->CellIndex(8, 3).data().toString(), QString());
    grid_->Cells[9][2] = "";
    QCOMPARE(grid_->Cells[9][2], "");
    // One cell written from another copies the text; both stay where they are.
    grid_->Cells[3][3] = grid_->Cells[1][2];
    grid_->Cells[1][2] = "moved on";
    QCOMPARE(grid_->Cells[3][3], "1:2");
    QCOMPARE(grid_->CellIndex(3, 3).data().toString(), QStringLiteral("1:2"));
    // Texts are UTF-8 both ways.
    grid_->Cells[2][2] = "Известия";
    QCOMPARE(grid_->CellIndex(2, 2).data().toString(), QStringLiteral("Известия"));
    // Captions are the header sections.
    grid_->Cells[3][0] = "Итого";
    grid_->Cells[0][2] = "Запас";
    QCOMPARE(grid_->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Итого"));
    QCOMPARE(grid_->model()->headerData(1, Qt::Vertical).toString(), QStringLiteral("Запас"));
  }

  void removedColumnsComeBackWithTextsAndDefaultWidth() {
    grid_->ColWidths[4] = 99;
    grid_->ColWidths[0] = 30;
    grid_->SetColCount(3);
    QCOMPARE(grid_->ColCount(), 3);
    QVERIFY(!grid_->CellIndex(3, 2).isValid());
    QCOMPARE(grid_->Cells[4][2], "4:2"); // hidden, not deleted
    grid_->SetColCount(5);
    QCOMPARE(grid_->CellIndex(4, 2).data().toString(), QStringLiteral("4:2"));
    QCOMPARE(grid_->ColWidths[4], 60); // the removed column's width is forgotten
    QCOMPARE(grid_->ColWidths[0], 30); // the others keep theirs
  }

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
    QCOMPARE(grid_->InplaceEditor()->text(), QString::fromStdString(grid_->Cells[expectedCol][row]));
    QVERIFY(grid_->InplaceEditor()->isVisible());
    QCOMPARE(grid_->InplaceEditor()->geometry().topLeft(),
             grid_->visualRect(grid_->CellIndex(expectedCol, row)).topLeft());
  }

  void typingWritesThroughAtEveryKeystroke() {
    QLineEdit *editor = grid_->InplaceEditor();
    QCOMPARE(QApplication::focusWidget(), editor);
    QVERIFY(editor->hasSelectedText()); // the loaded text is selected
    QTest::keyClick(editor, Qt::Key_1);
    QCOMPARE(grid_->Cells[1][1], "1");
    QTest::keyClick(editor, Qt::Key_Comma);
    QCOMPARE(grid_->Cells[1][1], "1,");
    QTest::keyClick(editor, Qt::Key_5);
    QKeyEvent cyrillic(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("Ж"));
    QApplication::sendEvent(editor, &cyrillic);
    QCOMPARE(grid_->Cells[1][1], "1,5Ж");
    QTest::keyClick(editor, Qt::Key_Backspace);
    QCOMPARE(grid_->Cells[1][1], "1,5");
    // Moving on leaves the text where it was typed.
    QTest::keyClick(editor, Qt::Key_Down);
    QCOMPARE(grid_->Row(), 2);
    QCOMPARE(grid_->Cells[1][1], "1,5");
    QCOMPARE(editor->text(), QStringLiteral("1:2"));
  }

  void escapeRestoresNothing() {
    QLineEdit *editor = grid_->InplaceEditor();
    QTest::keyClicks(editor, QStringLiteral("77"));
    QTest::keyClick(editor, Qt::Key_Escape);
    QCOMPARE(grid_->Cells[1][1], "77");
    QCOMPARE(editor->text(), QStringLiteral("77"));
    QVERIFY(editor->isVisible());
    QCOMPARE(QApplication::focusWidget(), editor);
  }

  void enterTogglesTheSelectionOnly() {
    QLineEdit *editor = grid_->InplaceEditor();
    QCOMPARE(editor->selectedText(), QStringLiteral("1:1"));
    QTest::keyClick(editor, Qt::Key_Return);
    QVERIFY(!editor->hasSelectedText());
    QTest::keyClick(editor, Qt::Key_Enter);
    QCOMPARE(editor->selectedText(), QStringLiteral("1:1"));
    QCOMPARE(grid_->Col(), 1);
    QCOMPARE(grid_->Row(), 1);
    QCOMPARE(grid_->Cells[1][1], "1:1");
    QVERIFY(editor->isVisible());
  }

  // Each row starts on a cell that is not fixed and tries to reach a fixed
  // one; the current cell ends where the row says, never on a caption.
  void fixedCellsNeverBecomeCurrent_data() {
    QTest::addColumn<QPoint>("start");
    QTest::addColumn<GridStep>("step");
    QTest::addColumn<QPoint>("expected");
    const auto keys = [](Qt::Key key, int times, Qt::KeyboardModifiers modifiers = {}) {
      return GridStep([=](TStringGrid &g) {
        for (int i = 0; i < times; ++i) {
          g.InplaceEditor()->setCursorPosition(0); // where Left leaves the cell
          QTest::keyClick(g.InplaceEditor(), key, modifiers);
        }
      });
    };
    const auto click = [](int col, int row) { return GridStep([=](TStringGrid &g) { clickCell(g, col, row); }); };
    QTest::newRow("click fixed column") << QPoint(2, 3) << click(0, 2) << QPoint(2, 3);
    QTest::newRow("click fixed row") << QPoint(2, 3) << click(3, 0) << QPoint(2, 3);
    QTest::newRow("click corner") << QPoint(2, 3) << click(0, 0) << QPoint(2, 3);
    QTest::newRow("up past the first row") << QPoint(2, 3) << keys(Qt::Key_Up, 3) << QPoint(2, 1);
    QTest::newRow("left past the first column") << QPoint(3, 2) << keys(Qt::Key_Left, 3) << QPoint(1, 2);
    QTest::newRow("ctrl+home") << QPoint(4, 3) << keys(Qt::Key_Home, 1, Qt::ControlModifier) << QPoint(1, 1);
    QTest::newRow("page up") << QPoint(3, 3) << keys(Qt::Key_PageUp, 1) << QPoint(3, 1);
    QTest::newRow("program") << QPoint(2, 3) << GridStep([](TStringGrid &g) { g.SetCurrent(0, 1); }) << QPoint(2, 3);
  }

  void fixedCellsNeverBecomeCurrent() {
    QFETCH(QPoint, start);
    QFETCH(GridStep, step);
    grid_->SetCurrent(start.x(), start.y());
    QCOMPARE(QPoint(grid_->Col(), grid_->Row()), start);
    step(*grid_);
    QTEST(QPoint(grid_->Col(), grid_->Row()), "expected");
  }

  // The corner cell, fixed both ways, shows what the program writes there.
  void cornerCellShowsItsText() {
    const QPoint centre = grid_->CellRect(0, 0).center();
    QWidget *corner = grid_->childAt(centre);
    QVERIFY(corner);
    QApplication::processEvents();
    const QImage empty = corner->grab().toImage();
    grid_->Cells[0][0] = "Ab";
    QCOMPARE(grid_->childAt(centre), corner);
    QCOMPARE(corner->accessibleName(), QStringLiteral("Ab"));
    QVERIFY(corner->grab().toImage() != empty);
    QCOMPARE(corner->geometry(), grid_->CellRect(0, 0));
    // It follows the fixed column's width, and goes with the fixed row.
    grid_->ColWidths[0] = 90;
    QCOMPARE(corner->geometry(), grid_->CellRect(0, 0));
    grid_->SetFixedRows(0);
    QVERIFY(!corner->isVisible());
  }

  void clickAndArrowsMoveTheEditor() {
    clickCell(*grid_, 3, 2);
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
    editor->setCursorPosition(1);
    QTest::keyClick(editor, Qt::Key_Left); // inside the text: moves the caret
    QCOMPARE(grid_->Col(), 4);
    QCOMPARE(editor->cursorPosition(), 0);
  }

  void programWritingTheCurrentCellShowsInTheEditor() {
    QLineEdit *editor = grid_->InplaceEditor();
    grid_->Cells[1][1] = "31";
    QCOMPARE(editor->text(), QStringLiteral("31"));
    grid_->Cells[2][1] = "other";
    QCOMPARE(editor->text(), QStringLiteral("31"));
    // The edit that follows starts from the new text.
    editor->end(false);
    QTest::keyClick(editor, Qt::Key_5);
    QCOMPARE(grid_->Cells[1][1], "315");
  }

  void loadingACellIntoTheEditorWritesNothingBack() {
    // Even a text longer than the editor takes (which only the program can
    // write) stays as it is while the editor passes over it.
    const std::string longText(40000, 'x');
    grid_->Cells[1][2] = longText;
    QSignalSpy changes(grid_->model(), &QAbstractItemModel::dataChanged);
    QLineEdit *editor = grid_->InplaceEditor();
    QTest::keyClick(editor, Qt::Key_Down);
    QCOMPARE(editor->text().size(), MaxCellLength);
    QTest::keyClick(editor, Qt::Key_Down);
    QTest::keyClick(editor, Qt::Key_Up);
    QTest::keyClick(editor, Qt::Key_Up);
    QCOMPARE(changes.count(), 0);
    QCOMPARE(grid_->Cells[1][2], longText);
    QCOMPARE(grid_->Cells[1][1], "1:1");
  }

  void mouseSelectsARangeAndKeepsTheCurrentCell() {
    QTest::mousePress(grid_->viewport(), Qt::LeftButton, {}, cellCentre(2, 1));
    QMouseEvent move(QEvent::MouseMove, cellCentre(4, 3), grid_->viewport()->mapToGlobal(cellCentre(4, 3)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid_->viewport(), &move);
    QTest::mouseRelease(grid_->viewport(), Qt::LeftButton, {}, cellCentre(4, 3));
    QCOMPARE(grid_->selectionModel()->selectedIndexes().size(), qsizetype(9));
    QVERIFY(grid_->selectionModel()->isSelected(grid_->CellIndex(4, 3)));
    QVERIFY(!grid_->selectionModel()->isSelected(grid_->CellIndex(1, 1)));
    QCOMPARE(grid_->Col(), 2);
    QCOMPARE(grid_->Row(), 1);
    // Shift+click extends from the current cell.
    clickCell(*grid_, 1, 2, Qt::ShiftModifier);
    QCOMPARE(grid_->selectionModel()->selectedIndexes().size(), qsizetype(4));
    QCOMPARE(grid_->Col(), 2);
  }

  void sizesAndScrollBars() {
    QCOMPARE(grid_->CellRect(1, 3).height(), 16);
    QCOMPARE(grid_->CellRect(2, 1).width(), 60);
    QCOMPARE(grid_->CellRect(0, 0).size(), QSize(60, 16));
    QCOMPARE(grid_->CellRect(0, 2).size(), QSize(60, 16));
    QCOMPARE(grid_->CellRect(3, 0).size(), QSize(60, 16));
    grid_->ColWidths[0] = 70;
    QCOMPARE(grid_->CellRect(0, 2).width(), 70);
    QCOMPARE(grid_->ColWidths[0], 70);
    QVERIFY(grid_->showGrid());
    QVERIFY(!grid_->horizontalScrollBar()->isVisible());
    QVERIFY(!grid_->verticalScrollBar()->isVisible());
    grid_->resize(150, 40);
    QApplication::processEvents();
    QVERIFY(grid_->horizontalScrollBar()->isVisible());
    QVERIFY(grid_->verticalScrollBar()->isVisible());
  }

  // The editor stays on its cell when the cells before it change size.
  void editorFollowsItsCellWhenSizesChange() {
    grid_->SetCurrent(3, 2);
    QLineEdit *editor = grid_->InplaceEditor();
    const auto cellRect = [this] { return grid_->visualRect(grid_->CellIndex(3, 2)); };
    QCOMPARE(editor->geometry(), cellRect());
    grid_->ColWidths[1] = 100;
    QCOMPARE(editor->geometry(), cellRect());
    QCOMPARE(editor->x(), grid_->visualRect(grid_->CellIndex(1, 2)).x() + 100 + 60);
    grid_->ColWidths[0] = 30; // the fixed column: the cells move left
    QCOMPARE(editor->geometry(), cellRect());
    grid_->SetDefaultRowHeight(20);
    QCOMPARE(editor->geometry(), cellRect());
    QCOMPARE(editor->height(), 19);
  }

  void captionsStayInViewWhileTheCellsScroll() {
    grid_->SetColCount(30);
    grid_->resize(300, 60);
    QApplication::processEvents();
    const QRect rowCaption = grid_->CellRect(0, 1);
    const QRect colCaption = grid_->CellRect(1, 0);
    grid_->horizontalScrollBar()->setValue(grid_->horizontalScrollBar()->maximum());
    grid_->verticalScrollBar()->setValue(grid_->verticalScrollBar()->maximum());
    QApplication::processEvents();
    QVERIFY(grid_->CellRect(1, 1).right() < grid_->viewport()->geometry().left()); // scrolled out
    QCOMPARE(grid_->CellRect(0, 1).left(), rowCaption.left());
    QCOMPARE(grid_->CellRect(29, 0).top(), colCaption.top());
    QWidget *atRowCaption = grid_->childAt(rowCaption.center() + QPoint(0, 16));
    QCOMPARE(atRowCaption, static_cast<QWidget *>(grid_->verticalHeader()->viewport()));
    // The editor scrolls with its cell.
    QCOMPARE(grid_->InplaceEditor()->geometry(), grid_->visualRect(grid_->CellIndex(1, 1)));
  }

  void assistiveTechnologyReadsEveryCell() {
    grid_->Cells[4][3] = "Итого";
    QAccessibleInterface *table = QAccessible::queryAccessibleInterface(grid_);
    QVERIFY(table);
    QCOMPARE(table->role(), QAccessible::Table);
    QAccessibleTableInterface *cells = table->tableInterface();
    QVERIFY(cells);
    // The cells that are not fixed are the table's cells, the captions its
    // column and row headers.
    QCOMPARE(cells->rowCount(), 3);
    QCOMPARE(cells->columnCount(), 4);
    for (int r = 1; r < 4; ++r)
      for (int c = 1; c < 5; ++c) {
        QAccessibleInterface *item = cells->cellAt(r - 1, c - 1);
        QVERIFY(item);
        QCOMPARE(item->text(QAccessible::Name), QString::fromStdString(grid_->Cells[c][r]));
        QAccessibleTableCellInterface *where = item->tableCellInterface();
        QCOMPARE(where->rowIndex(), r - 1);
        QCOMPARE(where->columnIndex(), c - 1);
        const QList<QAccessibleInterface *> colHeader = where->columnHeaderCells();
        const QList<QAccessibleInterface *> rowHeader = where->rowHeaderCells();
        QCOMPARE(colHeader.size(), qsizetype(1));
        QCOMPARE(rowHeader.size(), qsizetype(1));
        const QString colName = colHeader[0]->text(QAccessible::Name);
        const QString rowName = rowHeader[0]->text(QAccessible::Name);
        ReleaseInterfaces(colHeader);
        ReleaseInterfaces(rowHeader);
        QCOMPARE(colName, QString::fromStdString(grid_->Cells[c][0]));
        QCOMPARE(rowName, QString::fromStdString(grid_->Cells[0][r]));
      }
    // What is typed is what is read out.
    QTest::keyClicks(grid_->InplaceEditor(), QStringLiteral("42"));
    QCOMPARE(cells->cellAt(0, 0)->text(QAccessible::Name), QStringLiteral("42"));
    // Column changes reach it too.
    grid_->SetColCount(3);
    QCOMPARE(cells->columnCount(), 2);
  }
};

ZAPAS_GUI_TEST_MAIN(GridTest)
#include "GridTest.moc"
