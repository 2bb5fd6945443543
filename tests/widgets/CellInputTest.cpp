// The string grid as a person uses it: arrow keys leaving the cell, keys
// with Ctrl or Alt, pasted text, cut texts as tooltips, widening columns
// with the mouse, and where the captions end.

#include "tests/support/GuiTestSupport.h"

#include "document/CellText.h"
#include "widgets/Grids.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <QToolTip>

#include <functional>
#include <memory>
#include <string>

namespace {

// A step a test row takes on the grid's editor.
using EditorStep = std::function<void(TStringGrid &, QLineEdit &)>;

void send(QWidget *w, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
  QMouseEvent e(type, QPointF(at), QPointF(w->mapToGlobal(at)), button, held, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

// Presses at From in W, moves to To holding the button, releases there.
void drag(QWidget *w, QPoint from, QPoint to) {
  send(w, QEvent::MouseMove, from, Qt::NoButton, Qt::NoButton);
  send(w, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
  send(w, QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton);
  send(w, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
  send(w, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}

void doubleClick(QWidget *w, QPoint at) {
  send(w, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
  send(w, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
  send(w, QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton);
  send(w, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
}

} // namespace

Q_DECLARE_METATYPE(EditorStep)

class CellInputTest : public QObject {
  Q_OBJECT

  std::unique_ptr<QWidget> window_;
  TStringGrid *grid_ = nullptr;

  void makeGrid(int fixedRows) {
    window_ = std::make_unique<QWidget>();
    window_->resize(600, 300);
    grid_ = new TStringGrid(window_.get());
    grid_->setGeometry(10, 10, 560, 260);
    grid_->SetDefaultRowHeight(16);
    grid_->SetDefaultColWidth(60);
    grid_->SetColCount(5);
    grid_->SetRowCount(4);
    grid_->SetFixedRows(fixedRows);
    for (int c = 0; c < 5; ++c)
      for (int r = 0; r < 4; ++r)
        grid_->Cells[c][r] = std::to_string(c) + ":" + std::to_string(r);
    window_->show();
    grid_->setFocus();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
  }

private slots:
  void init() { makeGrid(1); }
  void cleanup() {
    window_.reset();
    grid_ = nullptr;
  }

  // Left and Right are mirror images: the whole text selected, as it is
  // after moving into a cell, leaves the cell either way at one press.
  void arrowsLeaveTheCellSymmetrically_data() {
    QTest::addColumn<EditorStep>("prepare");
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<int>("col");    // afterwards, from (2, 2)
    QTest::addColumn<int>("cursor"); // afterwards, when the cell is kept
    const EditorStep whole = [](TStringGrid &, QLineEdit &e) { e.selectAll(); };
    const EditorStep atStart = [](TStringGrid &, QLineEdit &e) { e.setCursorPosition(0); };
    const EditorStep atEnd = [](TStringGrid &, QLineEdit &e) { e.end(false); };
    const EditorStep inside = [](TStringGrid &, QLineEdit &e) { e.setCursorPosition(1); };
    const EditorStep part = [](TStringGrid &, QLineEdit &e) { e.setSelection(0, 1); };
    const Qt::KeyboardModifiers none;
    QTest::newRow("Left, all selected (needed two presses)") << whole << int(Qt::Key_Left) << none << 1 << -1;
    QTest::newRow("Right, all selected") << whole << int(Qt::Key_Right) << none << 3 << -1;
    QTest::newRow("Left at the start") << atStart << int(Qt::Key_Left) << none << 1 << -1;
    QTest::newRow("Right at the end") << atEnd << int(Qt::Key_Right) << none << 3 << -1;
    QTest::newRow("Left inside") << inside << int(Qt::Key_Left) << none << 2 << 0;
    QTest::newRow("Right inside") << inside << int(Qt::Key_Right) << none << 2 << 2;
    QTest::newRow("Left, part selected") << part << int(Qt::Key_Left) << none << 2 << 0;
    // With Shift they extend the grid's selection from the cell, as
    // Shift+Up and Shift+Down do; inside the text they select characters.
    QTest::newRow("Shift+Left, all selected")
        << whole << int(Qt::Key_Left) << Qt::KeyboardModifiers(Qt::ShiftModifier) << 1 << -1;
    QTest::newRow("Shift+Right, all selected")
        << whole << int(Qt::Key_Right) << Qt::KeyboardModifiers(Qt::ShiftModifier) << 3 << -1;
    QTest::newRow("Shift+Left inside") << inside << int(Qt::Key_Left) << Qt::KeyboardModifiers(Qt::ShiftModifier) << 2
                                       << 0;
  }

  void arrowsLeaveTheCellSymmetrically() {
    QFETCH(EditorStep, prepare);
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(int, col);
    QFETCH(int, cursor);
    grid_->SetCurrent(2, 2);
    QLineEdit *editor = grid_->InplaceEditor();
    QCOMPARE(editor->text(), QStringLiteral("2:2"));
    prepare(*grid_, *editor);
    QTest::keyClick(editor, static_cast<Qt::Key>(key), modifiers);
    QCOMPARE(grid_->Col(), col);
    QCOMPARE(grid_->Row(), 2);
    if (col != 2)
      QCOMPARE(editor->selectedText(), editor->text()); // the next cell, all selected
    else
      QCOMPARE(editor->cursorPosition(), cursor);
  }

  void modifiedKeysTypeNothingInTheCell_data() {
    QTest::addColumn<char>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("text");
    QTest::newRow("Alt+=") << '=' << Qt::KeyboardModifiers(Qt::AltModifier) << "0,1";
    QTest::newRow("Ctrl+=") << '=' << Qt::KeyboardModifiers(Qt::ControlModifier) << "0,1";
    QTest::newRow("Alt+Shift+x") << 'X' << Qt::KeyboardModifiers(Qt::AltModifier | Qt::ShiftModifier) << "0,1";
    QTest::newRow("=") << '=' << Qt::KeyboardModifiers() << "0,1=";
    QTest::newRow("Ctrl+Alt+x") << 'x' << Qt::KeyboardModifiers(Qt::ControlModifier | Qt::AltModifier) << "0,1x";
  }

  void modifiedKeysTypeNothingInTheCell() {
    QFETCH(char, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QLineEdit *editor = grid_->InplaceEditor();
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("0,1"));
    QTest::keyClick(editor, key, modifiers);
    QTEST(editor->text(), "text");
    QTEST(QString::fromStdString(grid_->Cells[1][1]), "text");
    QCOMPARE(grid_->Col(), 1); // nor do they move to another cell
  }

  void pastedTextKeepsLineBreaksAndTabsOut_data() {
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("cell");
    QTest::newRow("a spreadsheet's cell (the fault: 25 and a line break)") << "25\n"
                                                                           << "25";
    QTest::newRow("Windows line end") << "25\r\n"
                                      << "25";
    QTest::newRow("old Mac line end") << "25\r"
                                      << "25";
    QTest::newRow("no line end") << "25"
                                 << "25";
    QTest::newRow("a tab inside") << "2\t5"
                                  << "2 5";
    QTest::newRow("two lines") << "1\n2\n"
                               << "1 2";
    QTest::newRow("only a line break") << "\n"
                                       << "";
    QTest::newRow("only the last line break goes") << "25\n\n"
                                                   << "25 ";
  }

  // Every way a paste comes in: the keys, the editor's context menu, and
  // the grid's own command (the window's menu).
  void pastedTextKeepsLineBreaksAndTabsOut() {
    QFETCH(QString, clipboard);
    QFETCH(QString, cell);
    QCOMPARE(PastedCellText(clipboard).Text, cell);
    QLineEdit *editor = grid_->InplaceEditor();
    const std::function<void()> routes[] = {
        [&] { QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier); },
        [&] { QTest::keyClick(editor, Qt::Key_Insert, Qt::ShiftModifier); },
        [&] {
          QContextMenuEvent e(QContextMenuEvent::Keyboard, editor->rect().center(),
                              editor->mapToGlobal(editor->rect().center()));
          QApplication::sendEvent(editor, &e);
          QMenu *menu = nullptr;
          QTRY_VERIFY((menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())));
          QAction *paste = menu->findChild<QAction *>(QStringLiteral("edit-paste"));
          QVERIFY(paste);
          paste->trigger();
          menu->close();
        },
        [&] { grid_->PasteText(QGuiApplication::clipboard()->text()); },
    };
    int route = 0;
    for (const auto &pasteIt : routes) {
      grid_->Cells[1][1] = "old";
      editor->selectAll();
      QGuiApplication::clipboard()->setText(clipboard);
      pasteIt();
      QVERIFY2(editor->text() == cell, qPrintable(QStringLiteral("route %1: ").arg(route) + editor->text()));
      QCOMPARE(QString::fromStdString(grid_->Cells[1][1]), cell);
      ++route;
    }
  }

  void cutTextShowsAsTooltip_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("fits");
    QTest::newRow("short") << "31" << true;
    QTest::newRow("15 digits") << "14,4666666666667" << false;
    QTest::newRow("empty") << "" << true;
  }

  void cutTextShowsAsTooltip() {
    QFETCH(QString, text);
    QFETCH(bool, fits);
    grid_->Cells[2][2] = text.toStdString();
    QTEST(grid_->CellTextFits(2, 2), "fits");
    QToolTip::hideText();
    const QPoint at = grid_->visualRect(grid_->CellIndex(2, 2)).center();
    QHelpEvent help(QEvent::ToolTip, at, grid_->viewport()->mapToGlobal(at));
    QApplication::sendEvent(grid_->viewport(), &help);
    if (fits) {
      QVERIFY(!QToolTip::isVisible() || QToolTip::text().isEmpty());
    } else {
      QTRY_VERIFY(QToolTip::isVisible());
      QCOMPARE(QToolTip::text(), text);
      // Wide enough, it fits.
      grid_->SetColWidth(2, grid_->FitColWidth(2));
      QVERIFY(grid_->CellTextFits(2, 2));
    }
    QToolTip::hideText();
  }

  void cutCaptionShowsAsTooltip() {
    grid_->Cells[2][0] = "a caption much longer than its column";
    QHeaderView *header = grid_->horizontalHeader();
    const QPoint at(header->sectionViewportPosition(1) + 5, header->height() / 2);
    QToolTip::hideText();
    QHelpEvent help(QEvent::ToolTip, at, header->viewport()->mapToGlobal(at));
    QApplication::sendEvent(header->viewport(), &help);
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), QStringLiteral("a caption much longer than its column"));
    // A caption that fits shows none: the tooltip goes.
    const QPoint fits(header->sectionViewportPosition(0) + 5, header->height() / 2);
    QHelpEvent other(QEvent::ToolTip, fits, header->viewport()->mapToGlobal(fits));
    QApplication::sendEvent(header->viewport(), &other);
    QTRY_VERIFY(!QToolTip::isVisible());
  }

  // Dragging a column's right border widens it; a double click there fits
  // it to its texts.
  void columnsResizeWithTheMouse_data() {
    QTest::addColumn<int>("fixedRows");
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("where");
    QTest::newRow("caption row's header") << 1 << 2 << "header";
    QTest::newRow("caption column's header") << 1 << 0 << "rows";
    QTest::newRow("cells of a grid with no caption row") << 0 << 2 << "cells";
    QTest::newRow("caption column, no caption row") << 0 << 0 << "rows";
  }

  void columnsResizeWithTheMouse() {
    QFETCH(int, fixedRows);
    QFETCH(int, col);
    QFETCH(QString, where);
    makeGrid(fixedRows);
    QCOMPARE(grid_->GetColWidth(col), 60);
    QWidget *target = where == "header" ? grid_->horizontalHeader()->viewport()
                      : where == "rows" ? grid_->verticalHeader()->viewport()
                                        : grid_->viewport();
    // The border's position in the target, in the middle of the first row
    // that shows there.
    const QRect cell = grid_->CellRect(col, fixedRows > 0 && where != "header" ? 1 : 0);
    const QPoint border = target->mapFrom(grid_, QPoint(cell.right() + 1, cell.center().y()));
    drag(target, border, border + QPoint(30, 0));
    QCOMPARE(grid_->GetColWidth(col), 90);
    grid_->Cells[col][1] = "a much longer text than fits";
    const QRect wider = grid_->CellRect(col, fixedRows > 0 && where != "header" ? 1 : 0);
    const QPoint newBorder = target->mapFrom(grid_, QPoint(wider.right() + 1, wider.center().y()));
    doubleClick(target, newBorder);
    QCOMPARE(grid_->GetColWidth(col), grid_->FitColWidth(col));
    QVERIFY(grid_->CellTextFits(col, 1));
    // A click away from any border selects, as ever.
    QCOMPARE(grid_->GetColWidth(col == 0 ? 1 : 0), 60);
  }

  // The grey caption column ends with the last row; below it the grid's
  // empty area shows, as it does beside the last column.
  void captionColumnStopsAtItsLastRow() {
    makeGrid(0);
    QApplication::processEvents();
    QHeaderView *rows = grid_->verticalHeader();
    const QImage image = rows->viewport()->grab().toImage();
    const QRect last = grid_->CellRect(0, 3).translated(-rows->geometry().topLeft());
    const QColor base = grid_->palette().color(QPalette::Base);
    const int dpr = qRound(image.devicePixelRatio());
    auto pixel = [&](QPoint p) { return image.pixelColor(p * dpr); };
    QVERIFY(last.bottom() + 10 < rows->viewport()->height());
    QCOMPARE(pixel(QPoint(last.center().x(), last.bottom() + 8)), base);
    QCOMPARE(pixel(QPoint(5, rows->viewport()->height() - 2)), base);
    QVERIFY(pixel(QPoint(last.center().x() + 20, last.center().y())) != base); // the caption itself
  }
};

ZAPAS_GUI_TEST_MAIN(CellInputTest)
#include "CellInputTest.moc"
