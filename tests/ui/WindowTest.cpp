// The main window around its boxes: the menu bar and its shortcuts, the
// status bar, the keyboard in the cells, the window's size, place and font,
// the about box, Qt's own texts and what assistive technology reads.

#include "tests/support/GuiTestSupport.h"

#include "app/Program.h"
#include "widgets/Grids.h"
#include "ui/main/SearchJob.h"
#include "ui/main/Unit1.h"
#include "ui/settings/UserSettings.h"

#include "ZapasInfo.h"

#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QDialog>
#include <QFontInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <limits>
#include <memory>
#include <string>

namespace {

// A step a test row takes on the window.
using FormStep = std::function<void(TForm1 &)>;

// Sends a key as the keyboard would, shortcuts first, to whatever has the
// focus.
void press(int key, Qt::KeyboardModifiers modifiers = {}) {
  QWidget *target = QApplication::focusWidget();
  QVERIFY(target);
  QTest::keyClick(target, static_cast<Qt::Key>(key), modifiers);
}

} // namespace

Q_DECLARE_METATYPE(FormStep)

class WindowTest : public QObject {
  Q_OBJECT

  std::unique_ptr<TForm1> form_;

  void showForm() {
    form_->show();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
  }

  QLineEdit *demandEditor() const { return form_->demandlist->InplaceEditor(); }

private slots:
  void init() {
    form_ = std::make_unique<TForm1>();
    form_->DoCreate();
  }
  void cleanup() {
    if (form_)
      form_->Search->Abandon();
    form_.reset();
  }

  // Regression: the diagonal cells of the shares took text that "=" then
  // ignored without a word; they still take it, as the design has them, and
  // say they are not read.
  void diagonalSharesSayTheyAreNotRead() {
    showForm();
    for (int t = 0; t < 3; ++t)
      for (int o = 0; o < 3; ++o) {
        const QString note = form_->pricelist->CellNote(4 + o, 1 + t);
        if (o == t)
          QCOMPARE(note, Said("Не читается: газета не заменяет сама себя", "Not read: a title cannot replace itself"));
        else
          QVERIFY2(note.isEmpty(), qPrintable(note));
      }
    QVERIFY(form_->pricelist->CellNote(1, 1).isEmpty());
  }

  // Regression: the rename and limits dialogs had minimise and maximise
  // buttons, as a main window has; a dialog has a title and a close button.
  void dialogsHaveOnlyACloseButton_data() {
    QTest::addColumn<FormStep>("open");
    QTest::newRow("rename") << FormStep([](TForm1 &form) { form.renameAction->trigger(); });
    QTest::newRow("limits") << FormStep([](TForm1 &form) { form.limitsAction->trigger(); });
  }

  void dialogsHaveOnlyACloseButton() {
    QFETCH(FormStep, open);
    showForm();
    int seen = 0;
    ModalWatcher<QDialog> watcher(
        [&](QDialog &dialog) {
          ++seen;
          const Qt::WindowFlags flags = dialog.windowFlags();
          QCOMPARE(flags & Qt::WindowType_Mask, Qt::Dialog);
          QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));
          QVERIFY(flags.testFlag(Qt::WindowTitleHint));
          QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
          QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
          QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        },
        [](QDialog &) {});
    open(*form_);
    QCOMPARE(seen, 1);
  }

  void menusHoldTheirCommands_data() {
    QTest::addColumn<int>("menu");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("commands");
    QTest::newRow("file") << 0 << Said("&Файл", "&File")
                          << QStringList{Said("&Открыть…", "&Open…"),
                                         Said("&Сохранить", "&Save"),
                                         Said("Сохранить &как…", "Save &As…"),
                                         Said("&Недавние файлы", "Recent &Files"),
                                         "",
                                         Said("&Вернуть таблицы прошлого сеанса", "&Restore the Last Session's Tables"),
                                         "",
                                         Said("Сохранить &отчёт…", "Save &Report…"),
                                         "",
                                         Said("В&ыход", "E&xit")};
    QTest::newRow("edit") << 1 << Said("&Правка", "&Edit")
                          << QStringList{Said("&Отменить", "&Undo"),
                                         Said("&Повторить", "&Redo"),
                                         "",
                                         Said("&Вырезать", "Cu&t"),
                                         Said("&Копировать", "&Copy"),
                                         Said("В&ставить", "&Paste"),
                                         Said("О&чистить", "C&lear"),
                                         "",
                                         Said("В&ыделить всё", "Select &All"),
                                         "",
                                         Said("Переименовать &газету…", "Rename &Title…")};
    QTest::newRow("calculation") << 2 << Said("&Расчёт", "&Calculation")
                                 << QStringList{Said("&Рассчитать", "&Calculate"),
                                                Said("&Прервать", "&Stop"),
                                                Said("&Ограничения…", "&Limits…"),
                                                "",
                                                Said("&Добавить столбец", "&Add Column"),
                                                Said("&Убрать столбец", "&Remove Column"),
                                                "",
                                                Said("&Спрос по истории продаж…", "&Demand from the Sales Record…"),
                                                "",
                                                Said("Подро&бности…", "&Details…")};
    QTest::newRow("help") << 3 << Said("&Справка", "&Help")
                          << QStringList{Said("&Как считается", "&How It Is Calculated"), "",
                                         Said("&Язык", "&Language"), "", Said("&О программе", "&About")};
  }

  void menusHoldTheirCommands() {
    QFETCH(int, menu);
    QFETCH(QStringList, commands);
    const QList<QAction *> bar = form_->menuBar()->actions();
    QCOMPARE(bar.size(), qsizetype(4));
    QMenu *const menus[] = {form_->fileMenu, form_->editMenu, form_->calcMenu, form_->helpMenu};
    QCOMPARE(bar[menu]->menu(), menus[menu]);
    QTEST(bar[menu]->text(), "title");
    QStringList texts;
    for (QAction *a : menus[menu]->actions())
      texts << (a->isSeparator() ? QString() : a->text());
    QCOMPARE(texts, commands);
  }

  void shortcutsAreTheStandardOnes_data() {
    QTest::addColumn<QAction * TForm1::*>("action");
    QTest::addColumn<QList<QKeySequence>>("keys");
    QTest::newRow("Выход") << &TForm1::exitAction << QKeySequence::keyBindings(QKeySequence::Quit);
    QTest::newRow("Вырезать") << &TForm1::cutAction << QKeySequence::keyBindings(QKeySequence::Cut);
    QTest::newRow("Копировать") << &TForm1::copyAction << QKeySequence::keyBindings(QKeySequence::Copy);
    QTest::newRow("Вставить") << &TForm1::pasteAction << QKeySequence::keyBindings(QKeySequence::Paste);
    QTest::newRow("Выделить всё") << &TForm1::selectAllAction << QKeySequence::keyBindings(QKeySequence::SelectAll);
    QTest::newRow("Рассчитать") << &TForm1::calculateAction
                                << QList<QKeySequence>{QKeySequence(Qt::Key_F9),
                                                       QKeySequence(Qt::CTRL | Qt::Key_Return),
                                                       QKeySequence(Qt::CTRL | Qt::Key_Enter)};
    QTest::newRow("Прервать") << &TForm1::stopAction << QList<QKeySequence>{QKeySequence(Qt::Key_Escape)};
    QTest::newRow("Добавить столбец") << &TForm1::addColumnAction
                                      << QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_Plus),
                                                             QKeySequence(Qt::CTRL | Qt::Key_Equal)};
    QTest::newRow("Убрать столбец") << &TForm1::removeColumnAction
                                    << QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_Minus)};
  }

  void shortcutsAreTheStandardOnes() {
    QFETCH(QAction * TForm1::*, action);
    QTEST((form_.get()->*action)->shortcuts(), "keys");
  }

  // Each key reaches its handler from a cell, as the menu command does.
  void keysAndCommandsReachTheHandlers_data() {
    QTest::addColumn<FormStep>("step");
    QTest::addColumn<int>("columns"); // of the demand table afterwards
    QTest::addColumn<bool>("calculated");
    const FormStep f9 = [](TForm1 &) { press(Qt::Key_F9); };
    QTest::newRow("F9") << f9 << 7 << true;
    QTest::newRow("Ctrl+Return") << FormStep([](TForm1 &) { press(Qt::Key_Return, Qt::ControlModifier); }) << 7 << true;
    QTest::newRow("Рассчитать") << FormStep([](TForm1 &f) { f.calculateAction->trigger(); }) << 7 << true;
    QTest::newRow("Ctrl++") << FormStep([](TForm1 &) { press(Qt::Key_Plus, Qt::ControlModifier); }) << 8 << false;
    QTest::newRow("Ctrl+=") << FormStep([](TForm1 &) { press(Qt::Key_Equal, Qt::ControlModifier); }) << 8 << false;
    QTest::newRow("Добавить столбец") << FormStep([](TForm1 &f) { f.addColumnAction->trigger(); }) << 8 << false;
    QTest::newRow("Ctrl+-") << FormStep([](TForm1 &) { press(Qt::Key_Minus, Qt::ControlModifier); }) << 6 << false;
    QTest::newRow("Убрать столбец") << FormStep([](TForm1 &f) { f.removeColumnAction->trigger(); }) << 6 << false;
  }

  void keysAndCommandsReachTheHandlers() {
    QFETCH(FormStep, step);
    showForm();
    const QString before = demandEditor()->text();
    step(*form_);
    QTRY_VERIFY_WITH_TIMEOUT(!form_->searchRunning(), 20000);
    QTEST(form_->demandlist->ColCount(), "columns");
    QTEST(form_->lastCalculation().has_value(), "calculated");
    if (form_->lastCalculation())
      QCOMPARE(form_->resultlist->Cells[1][1], "31");
    // The key went to the command, not into the cell.
    QCOMPARE(demandEditor()->text(), before);
    QCOMPARE(form_->demandlist->Cells[1][0], before.toStdString());
  }

  void commandsThatCannotRunAreDisabled() {
    showForm();
    QVERIFY(form_->calculateAction->isEnabled());
    QVERIFY(!form_->stopAction->isEnabled());
    // A search too long to end by itself.
    form_->demandlist->Cells[6][0] = "2147483647";
    press(Qt::Key_F9);
    QVERIFY(form_->searchRunning());
    QVERIFY(!form_->calculateAction->isEnabled());
    QVERIFY(form_->stopAction->isEnabled());
    press(Qt::Key_F9); // does nothing
    QVERIFY(form_->searchRunning());
    press(Qt::Key_Escape);
    QTRY_VERIFY_WITH_TIMEOUT(!form_->searchRunning(), 2000);
    QVERIFY(form_->calculateAction->isEnabled());
    QVERIFY(!form_->stopAction->isEnabled());
    // With nothing running, Esc is the cell's again and does nothing there.
    QCOMPARE(demandEditor()->text(), QStringLiteral("0"));
    press(Qt::Key_Escape);
    QCOMPARE(demandEditor()->text(), QStringLiteral("0"));

    // The column commands at their bounds.
    form_->demandlist->SetColCount(TableLayout::MinDemandColumns + 1);
    press(Qt::Key_Minus, Qt::ControlModifier);
    QCOMPARE(form_->demandlist->ColCount(), TableLayout::MinDemandColumns);
    QVERIFY(!form_->removeColumnAction->isEnabled());
    QVERIFY(form_->addColumnAction->isEnabled());
    form_->demandlist->SetColCount(TableLayout::MaxDemandColumns - 1);
    press(Qt::Key_Plus, Qt::ControlModifier);
    QCOMPARE(form_->demandlist->ColCount(), TableLayout::MaxDemandColumns);
    QVERIFY(!form_->addColumnAction->isEnabled());
    QVERIFY(form_->removeColumnAction->isEnabled());
  }

  void modifiedKeysThatAreNoShortcutTypeNothing_data() {
    QTest::addColumn<char>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("text");
    QTest::newRow("Alt+= (the fault: 0,1=)") << '=' << Qt::KeyboardModifiers(Qt::AltModifier) << "0,1";
    QTest::newRow("Alt+5") << '5' << Qt::KeyboardModifiers(Qt::AltModifier) << "0,1";
    QTest::newRow("Ctrl+5") << '5' << Qt::KeyboardModifiers(Qt::ControlModifier) << "0,1";
    QTest::newRow("Meta+5") << '5' << Qt::KeyboardModifiers(Qt::MetaModifier) << "0,1";
    QTest::newRow("plain =") << '=' << Qt::KeyboardModifiers() << "0,1=";
    QTest::newRow("Shift+5") << '5' << Qt::KeyboardModifiers(Qt::ShiftModifier) << "0,15";
    QTest::newRow("Ctrl+Alt+5, AltGr on some keyboards")
        << '5' << Qt::KeyboardModifiers(Qt::ControlModifier | Qt::AltModifier) << "0,15";
  }

  void modifiedKeysThatAreNoShortcutTypeNothing() {
    QFETCH(char, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    showForm();
    form_->goToCell(form_->pricelist, 5, 1);
    QLineEdit *editor = form_->pricelist->InplaceEditor();
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("0,1"));
    QTest::keyClick(editor, key, modifiers);
    QTEST(editor->text(), "text");
    QTEST(QString::fromStdString(form_->pricelist->Cells[5][1]), "text");
  }

  // The letter is the one marked in the menu's title in the group's
  // language (the rows are named after the Russian ones).
  void altAndALetterOpenTheMenus_data() {
    QTest::addColumn<QString>("letter");
    QTest::addColumn<int>("menu");
    QTest::newRow("Alt+Ф") << Said("Ф", "F") << 0;
    QTest::newRow("Alt+П") << Said("П", "E") << 1;
    QTest::newRow("Alt+Р") << Said("Р", "C") << 2;
    QTest::newRow("Alt+С") << Said("С", "H") << 3;
  }

  void altAndALetterOpenTheMenus() {
    QFETCH(QString, letter);
    QFETCH(int, menu);
    showForm();
    QMenu *const menus[] = {form_->fileMenu, form_->editMenu, form_->calcMenu, form_->helpMenu};
    // Qt's key code of a letter is its capital's code point.
    QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), static_cast<Qt::Key>(letter.at(0).unicode()),
                        letter.toLower(), Qt::AltModifier);
    QTRY_VERIFY(menus[menu]->isVisible());
    QTest::keyClick(menus[menu], Qt::Key_Escape);
    QTRY_VERIFY(!menus[menu]->isVisible());
  }

  void editCommandsWorkOnTheCurrentCell() {
    showForm();
    form_->goToCell(form_->pricelist, 2, 2);
    QLineEdit *editor = form_->pricelist->InplaceEditor();
    const std::string price = form_->pricelist->Cells[2][2];
    // The menu opens as a popup: the cell keeps its selection and stays
    // the one the commands act on.
    form_->editMenu->popup(form_->mapToGlobal(QPoint(0, 0)));
    QTRY_VERIFY(form_->editMenu->isVisible());
    QVERIFY(form_->copyAction->isEnabled());
    form_->copyAction->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), QString::fromStdString(price));
    QGuiApplication::clipboard()->setText(QStringLiteral("7\n"));
    editor->selectAll();
    form_->pasteAction->trigger();
    QCOMPARE(form_->pricelist->Cells[2][2], "7");
    editor->selectAll();
    QCOMPARE(editor->selectedText(), QStringLiteral("7"));
    form_->cutAction->trigger();
    QCOMPARE(form_->pricelist->Cells[2][2], "");
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("7"));
    form_->editMenu->hide();
  }

  void buttonsNameTheirCommandAndShortcut_data() {
    QTest::addColumn<TSpeedButton * TForm1::*>("button");
    QTest::addColumn<QString>("tip");
    QTest::addColumn<QString>("name");
    // The tip is the menu command's text, the name a phrase of its own.
    QTest::newRow("+") << &TForm1::SpeedButton1 << Said("Добавить столбец (Ctrl++)", "Add Column (Ctrl++)")
                       << Said("Добавить столбец", "Add column");
    QTest::newRow("-") << &TForm1::SpeedButton2 << Said("Убрать столбец (Ctrl+-)", "Remove Column (Ctrl+-)")
                       << Said("Убрать столбец", "Remove column");
    QTest::newRow("=") << &TForm1::Button2 << Said("Рассчитать (F9)", "Calculate (F9)")
                       << Said("Рассчитать", "Calculate");
  }

  void buttonsNameTheirCommandAndShortcut() {
    QFETCH(TSpeedButton * TForm1::*, button);
    TSpeedButton *b = form_.get()->*button;
    QTEST(b->toolTip(), "tip");
    QAccessibleInterface *a = QAccessible::queryAccessibleInterface(b);
    QVERIFY(a);
    QTEST(a->text(QAccessible::Name), "name");
    QVERIFY(!a->text(QAccessible::Description).isEmpty());
    QCOMPARE(b->focusPolicy(), Qt::NoFocus);
  }

  void tablesAreNamedAfterTheirBoxes_data() {
    QTest::addColumn<Table>("table");
    QTest::addColumn<QString>("name");
    QTest::newRow("prices") << Table::Prices << Said("Цены на газету", "Newspaper prices");
    QTest::newRow("demand") << Table::Demand << Said("Спрос на газету", "Newspaper demand");
    QTest::newRow("results") << Table::Results << Said("Итоги", "Results");
  }

  void tablesAreNamedAfterTheirBoxes() {
    QFETCH(Table, table);
    QAccessibleInterface *a = QAccessible::queryAccessibleInterface(TableOf(*form_, table));
    QVERIFY(a);
    QTEST(a->text(QAccessible::Name), "name");
  }

  void cellsAreNamedInWords_data() {
    QTest::addColumn<Table>("table");
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("words");
    QTest::newRow("price") << Table::Prices << 2 << 2
                           << Said("«Цены на газету», строка «Правда», столбец «Продажа»",
                                   "“Newspaper prices”, row “Pravda”, column “Sale”");
    QTest::newRow("share") << Table::Prices << 5 << 1
                           << Said("«Цены на газету», строка «Известия», столбец «-> Правда»",
                                   "“Newspaper prices”, row “Izvestia”, column “-> Pravda”");
    QTest::newRow("level") << Table::Demand << 3 << 0
                           << Said("«Спрос на газету», строка «Спрос», столбец 3",
                                   "“Newspaper demand”, row “Demand”, column 3");
    QTest::newRow("frequency") << Table::Demand << 2 << 3
                               << Said("«Спрос на газету», строка «SPID-инфо», столбец 2",
                                       "“Newspaper demand”, row “SPID-info”, column 2");
    QTest::newRow("result") << Table::Results << 4 << 2
                            << Said("«Итоги», строка «Прибыль», столбец «Итого»",
                                    "“Results”, row “Profit”, column “Total”");
  }

  void cellsAreNamedInWords() {
    QFETCH(Table, table);
    QFETCH(int, col);
    QFETCH(int, row);
    showForm();
    TStringGrid *grid = TableOf(*form_, table);
    QTEST(form_->cellDescription(grid, col, row), "words");
    form_->goToCell(grid, col, row);
    QCOMPARE(grid->Col(), col);
    QCOMPARE(grid->Row(), row);
    QCOMPARE(QApplication::focusWidget(), grid->InplaceEditor());
    QCOMPARE(grid->InplaceEditor()->selectedText(), QString::fromStdString(grid->Cells[col][row]));
    QTEST(form_->statusText(), "words");
  }

  void minimumSizeKeepsEveryBoxAndButtonInView() {
    showForm();
    form_->resize(10, 10);
    QTRY_VERIFY(form_->width() > 10);
    const QRect area = form_->Client->rect();
    for (TGroupBox *box : {form_->GroupBox1, form_->GroupBox2, form_->GroupBox3}) {
      QVERIFY(area.contains(box->geometry()));
      QVERIFY(box->height() > 0);
      // Its caption is whole.
      QVERIFY(box->fontMetrics().horizontalAdvance(box->title()) + form_->Scaled(16) < box->width());
    }
    for (TSpeedButton *b : {form_->SpeedButton1, form_->SpeedButton2, form_->Button2}) {
      QVERIFY(b->parentWidget()->rect().contains(b->geometry()));
      const auto *grid = b->parentWidget()->findChild<TStringGrid *>();
      QVERIFY(grid->geometry().right() < b->geometry().left());
    }
    QVERIFY(form_->statusBar()->geometry().bottom() < form_->height());
  }

  // The window opens at the size and place it was last closed at; a place
  // off the screen comes back onto it. A window with no key keeps nothing.
  void windowRemembersItsSizeAndPlace_data() {
    QTest::addColumn<QPoint>("moveTo");
    QTest::addColumn<bool>("onScreen");
    QTest::newRow("on the screen") << QPoint(150, 120) << true;
    QTest::newRow("off the screen") << QPoint(100000, 100000) << false;
  }

  void windowRemembersItsSizeAndPlace() {
    QFETCH(QPoint, moveTo);
    QFETCH(bool, onScreen);
    const QString key = QStringLiteral("test-main");
    UserSettings()->remove(QStringLiteral("windows/test-main"));
    form_->RememberPlace(key);
    showForm();
    // Nothing kept yet: the design's place.
    QCOMPARE(form_->pos(), QPoint(191, 113));
    const QSize larger = form_->size() + QSize(60, 40);
    form_->resize(larger);
    form_->move(moveTo);
    QTRY_COMPARE(form_->size(), larger);
    QVERIFY(form_->close());

    TForm1 next;
    next.DoCreate();
    next.RememberPlace(key);
    next.show();
    QVERIFY(QTest::qWaitForWindowExposed(&next));
    QCOMPARE(next.size(), larger);
    const QRect area = next.screen()->availableGeometry();
    if (onScreen)
      QCOMPARE(next.pos(), moveTo);
    else
      QVERIFY(area.intersects(QRect(next.pos(), next.size())));

    // Closing a window that keeps no place changes nothing.
    TForm1 other;
    other.DoCreate();
    other.resize(larger + QSize(30, 30));
    QVERIFY(other.close());
    TForm1 third;
    third.DoCreate();
    third.RememberPlace(key);
    QCOMPARE(third.size(), larger);
    UserSettings()->remove(QStringLiteral("windows/test-main"));
  }

  // The window's font is Liberation Sans where the design's face is
  // missing, and the metrics grow with it: every caption and built-in text
  // fits its cell.
  void builtInTextsFitTheirCells() {
    if (QFontInfo(form_->font()).family() != QStringLiteral("Liberation Sans") &&
        QFontInfo(form_->font()).family() != QStringLiteral("MS Sans Serif"))
      QSKIP("neither MS Sans Serif nor Liberation Sans is installed (fonts-liberation2)");
    QVERIFY(form_->Scale() >= 1);
    for (TStringGrid *grid : {form_->pricelist, form_->demandlist, form_->resultlist})
      for (int c = 0; c < grid->ColCount(); ++c)
        for (int r = 0; r < grid->RowCount(); ++r)
          QVERIFY2(grid->CellTextFits(c, r),
                   (grid->accessibleName() + QStringLiteral(" ") + QString::fromStdString(grid->Cells[c][r]))
                       .toUtf8()
                       .constData());
  }

  void aboutBoxSaysWhatAndWhoseItIs() {
    showForm();
    BoxWatcher watcher;
    form_->aboutAction->trigger();
    QTRY_COMPARE(watcher.boxes.size(), size_t(1));
    const QString text = watcher.boxes[0].text;
    QCOMPARE(watcher.boxes[0].title, Said("О программе", "About"));
    for (const QString &part :
         {Said("<b>Проблема запасов</b>, версия ", "<b>The Stock Problem</b>, version "),
          QString::fromUtf8(ZapasInfo::Version), QString::fromUtf8(ZapasInfo::Licence), QString::fromUtf8(qVersion())})
      QVERIFY2(text.contains(part), qPrintable(part));
  }

  // Plan counts are grouped beside the separator the window writes, and
  // the count beyond 64 bits is the cube it is.
  void planCounts_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<char>("separator");
    QTest::addColumn<quint64>("count");
    QTest::addColumn<qint64>("side");
    QTest::addColumn<QString>("text");
    QTest::newRow("comma: 0") << "ru_RU.UTF-8" << ',' << quint64(0) << qint64(51) << "0";
    QTest::newRow("comma: 999") << "ru_RU.UTF-8" << ',' << quint64(999) << qint64(51) << "999";
    QTest::newRow("comma: 1000") << "ru_RU.UTF-8" << ',' << quint64(1000) << qint64(51) << "1\u00a0000";
    QTest::newRow("comma: 51³") << "ru_RU.UTF-8" << ',' << quint64(132651) << qint64(51) << "132\u00a0651";
    QTest::newRow("point: 51³") << "C.UTF-8" << '.' << quint64(132651) << qint64(51) << "132,651";
    QTest::newRow("point: 2642245³ - 1") << "C.UTF-8" << '.' << quint64(18446744073709551614ull) << qint64(2642245)
                                         << "18,446,744,073,709,551,614";
    QTest::newRow("beyond 64 bits") << "ru_RU.UTF-8" << ',' << quint64(UINT64_MAX) << qint64(2147483648)
                                    << "2147483648³";
  }

  void planCounts() {
    QFETCH(QString, locale);
    QFETCH(char, separator);
    QFETCH(quint64, count);
    QFETCH(qint64, side);
    QFETCH(QString, text);
    if (!UseNumericLocale(locale.toStdString(), separator))
      QSKIP("no locale with that decimal separator can be made here (localedef and the locale sources)");
    QCOMPARE(TForm1::planCountText(count, side), text);
    ResetNumericLocale();
  }

  void timeLeft_data() {
    QTest::addColumn<double>("seconds");
    QTest::addColumn<QString>("text");
    const QString overAYear = Said("осталось больше года", "more than a year left");
    QTest::newRow("none known") << -1.0 << overAYear;
    QTest::newRow("0.4 s") << 0.4 << Said("осталось меньше секунды", "less than a second left");
    QTest::newRow("7 s") << 7.2 << Said("осталось около 7 с", "about 7 s left");
    QTest::newRow("59 s") << 59.0 << Said("осталось около 59 с", "about 59 s left");
    QTest::newRow("1 min") << 60.0 << Said("осталось около 1 мин", "about 1 min left");
    QTest::newRow("3 min") << 170.0 << Said("осталось около 3 мин", "about 3 min left");
    QTest::newRow("2 h") << 7200.0 << Said("осталось около 2 ч", "about 2 h left");
    QTest::newRow("3 days") << 3 * 86400.0 << Said("осталось около 3 сут.", "about 3 days left");
    QTest::newRow("10^20 years") << 1e27 << overAYear;
    QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << overAYear;
  }

  void timeLeft() {
    QFETCH(double, seconds);
    QTEST(TForm1::timeLeftText(seconds), "text");
  }

  // Qt's own texts speak the language the program starts in: Russian from
  // Qt's translations, English as Qt's sources say it.
  void qtSpeaksRussian() {
    RememberLanguage(LanguageCode(TestLanguage()));
    const bool installed = InstallQtTranslations(*Application);
    UserSettings()->remove(QStringLiteral("language"));
    QVERIFY(installed);
    QCOMPARE(CurrentLanguage(), TestLanguage());
    // The cell editor's context menu and the message boxes' buttons.
    QCOMPARE(QCoreApplication::translate("QLineEdit", "&Paste"), Said("В&ставить", "&Paste"));
    const QString cancel = QCoreApplication::translate("QPlatformTheme", "Cancel");
    if (TestLanguage() == TLanguage::English)
      QCOMPARE(cancel, QStringLiteral("Cancel"));
    else
      QVERIFY(cancel != QStringLiteral("Cancel"));
  }
};

ZAPAS_GUI_TEST_MAIN(WindowTest)
#include "WindowTest.moc"
