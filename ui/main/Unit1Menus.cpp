// The main window's menus and their actions: "Файл", "Правка", "Расчёт",
// "Справка", their keys, and which of them apply now.

#include "ui/main/Unit1.h"

#include "widgets/GridRange.h"
#include "widgets/Grids.h"
#include "ui/main/CaseDocument.h"
#include "ui/record/DemandWindow.h"
#include "ui/settings/Language.h"
#include "ui/main/RangeCommands.h"
#include "ui/main/SearchJob.h"
#include "ui/main/Titles.h"

#include "ZapasInfo.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>

#include <algorithm>
#include <tuple>

QAction *TForm1::addCommand(QMenu *menu, QList<QKeySequence> keys, const std::function<void()> &command) {
  // Its text comes with the others' (retranslate).
  QAction *action = menu->addAction(QString());
  action->setShortcuts(keys);
  action->setShortcutContext(Qt::WindowShortcut);
  connect(action, &QAction::triggered, this, [this, command] { runGuarded(command); });
  return action;
}

void TForm1::buildMenus() {
  buildFileMenu();
  buildEditMenu();
  buildCalculationMenu();
  buildHelpMenu();
}

void TForm1::buildFileMenu() {
  fileMenu = menuBar_->addMenu(QString());
  exitAction = addCommand(fileMenu, QKeySequence::keyBindings(QKeySequence::Quit), [this] { close(); });
  exitAction->setMenuRole(QAction::QuitRole);
  // The case files and the kept tables, above "Выход".
  for (QAction *action : {Document->OpenAction, Document->SaveAction, Document->SaveAsAction})
    fileMenu->insertAction(exitAction, action);
  fileMenu->insertMenu(exitAction, Document->RecentMenu);
  fileMenu->insertSeparator(exitAction);
  fileMenu->insertAction(exitAction, Document->RestoreAction);
  fileMenu->insertSeparator(exitAction);
}

void TForm1::buildEditMenu() {
  // The cell editor's own commands, for the current cell of the grid that
  // has, or last had, the focus.
  editMenu = menuBar_->addMenu(QString());
  // Undo and redo the range commands and the file commands; typing in a
  // cell keeps the editor's own undo while it has some.
  editMenu->addAction(Document->UndoAction);
  editMenu->addAction(Document->RedoAction);
  editMenu->addSeparator();
  // A range of two or more cells is cut, copied and cleared as a whole, and
  // a pasted text with tabs or line breaks fills a range; otherwise these
  // are the cell editor's own commands.
  cutAction = addCommand(editMenu, QKeySequence::keyBindings(QKeySequence::Cut), [this] {
    if (!Ranges->Cut())
      currentGrid()->InplaceEditor()->cut();
  });
  copyAction = addCommand(editMenu, QKeySequence::keyBindings(QKeySequence::Copy), [this] {
    if (!Ranges->Copy())
      currentGrid()->InplaceEditor()->copy();
  });
  pasteAction = addCommand(editMenu, QKeySequence::keyBindings(QKeySequence::Paste), [this] {
    const QString text = QGuiApplication::clipboard()->text();
    if (!Ranges->Paste(text))
      currentGrid()->PasteText(text);
  });
  // Delete alone: on X11 the platform's Delete also holds Ctrl+D, which is
  // "Подробности…".
  clearAction = addCommand(editMenu, {QKeySequence(Qt::Key_Delete)}, [this] {
    if (!Ranges->Clear())
      currentGrid()->InplaceEditor()->del();
  });
  editMenu->addSeparator();
  selectAllAction =
      addCommand(editMenu, QKeySequence::keyBindings(QKeySequence::SelectAll), [this] { Ranges->SelectAll(); });
  editMenu->addSeparator();
  renameAction = addCommand(editMenu, {}, [this] {
    const TStringGrid *grid = currentGrid();
    askRenameTitle(std::max(0, TableLayout::TitleOfCell(tableOf(grid), grid->Col(), grid->Row())));
  });
  // The editor handles these keys itself (the range commands take them from
  // it when they apply); the menu shows them, and its commands reach the
  // cell that the focus was last in.
  for (QAction *action : {cutAction, copyAction, pasteAction, clearAction, selectAllAction})
    action->setShortcutContext(Qt::WidgetShortcut);
  connect(editMenu, &QMenu::aboutToShow, this, &TForm1::updateActions);
  connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &TForm1::updateActions);
  for (TStringGrid *grid : {pricelist, demandlist, resultlist}) {
    connect(grid->InplaceEditor(), &QLineEdit::selectionChanged, this, &TForm1::updateActions);
    connect(grid->InplaceEditor(), &QLineEdit::textChanged, this, &TForm1::updateActions);
    // A range selected or given up changes what cut, copy and clear act on.
    connect(grid->selectionModel(), &QItemSelectionModel::selectionChanged, this, &TForm1::updateActions);
  }
}

void TForm1::buildCalculationMenu() {
  calcMenu = menuBar_->addMenu(QString());
  calculateAction = addCommand(
      calcMenu,
      {QKeySequence(Qt::Key_F9), QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)},
      [this] { Button2Click(Button2); });
  stopAction = addCommand(calcMenu, {QKeySequence(Qt::Key_Escape)}, [this] { Search->Cancel(); });
  limitsAction = addCommand(calcMenu, {}, [this] { askLimits(); });
  calcMenu->addSeparator();
  addColumnAction =
      addCommand(calcMenu, {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)},
                 [this] { SpeedButton1Click(SpeedButton1); });
  removeColumnAction =
      addCommand(calcMenu, {QKeySequence(Qt::CTRL | Qt::Key_Minus)}, [this] { SpeedButton2Click(SpeedButton2); });
  calcMenu->addSeparator();
  demandAction = addCommand(calcMenu, {}, [this] { showDemandWindow(); });
}

void TForm1::buildHelpMenu() {
  helpMenu = menuBar_->addMenu(QString());
  aboutAction = addCommand(helpMenu, {}, [this] { showAbout(); });
  aboutAction->setMenuRole(QAction::AboutRole);
  // The languages, each by its own name.
  languageMenu = new QMenu(this);
  helpMenu->insertMenu(aboutAction, languageMenu);
  auto *languages = new QActionGroup(this);
  for (auto [action, language, name] : {std::tuple{&russianAction, TLanguage::Russian, u"Русский"},
                                        std::tuple{&englishAction, TLanguage::English, u"English"}}) {
    *action = languageMenu->addAction(QString::fromUtf16(name));
    (*action)->setCheckable(true);
    (*action)->setChecked(CurrentLanguage() == language);
    languages->addAction(*action);
    connect(*action, &QAction::triggered, this,
            [this, language] { runGuarded([language] { ChooseLanguage(language); }); });
  }
  helpMenu->insertSeparator(aboutAction);
}

void TForm1::retranslate() {
  Document->Retranslate();
  exitAction->setText(tr("В&ыход"));
  cutAction->setText(tr("&Вырезать"));
  copyAction->setText(tr("&Копировать"));
  pasteAction->setText(tr("В&ставить"));
  clearAction->setText(tr("О&чистить"));
  selectAllAction->setText(tr("В&ыделить всё"));
  renameAction->setText(tr("Переименовать &газету…"));
  calculateAction->setText(tr("&Рассчитать"));
  stopAction->setText(tr("&Прервать"));
  limitsAction->setText(tr("&Ограничения…"));
  limitsAction->setToolTip(tr("Бюджет, место, запасы, уровень обслуживания и доля сдачи, в которых «=» ищет план"));
  addColumnAction->setText(tr("&Добавить столбец"));
  removeColumnAction->setText(tr("&Убрать столбец"));
  demandAction->setText(tr("&Спрос по истории продаж…"));
  demandAction->setToolTip(tr("Заполнить таблицу спроса по записи завезённого и проданного за прошлые дни"));
  aboutAction->setText(tr("&О программе"));
  fileMenu->setTitle(tr("&Файл"));
  editMenu->setTitle(tr("&Правка"));
  calcMenu->setTitle(tr("&Расчёт"));
  helpMenu->setTitle(tr("&Справка"));
  renameAction->setToolTip(tr("Дать газете своё имя (или двойной щелчок по её имени в таблице)"));
  languageMenu->setTitle(tr("&Язык"));
  russianAction->setChecked(CurrentLanguage() == TLanguage::Russian);
  englishAction->setChecked(CurrentLanguage() == TLanguage::English);
  retranslateDetails();

  auto tip = [](QAction *action) {
    return tr("%1 (%2)").arg(action->text().remove(QLatin1Char('&')),
                             action->shortcut().toString(QKeySequence::NativeText));
  };
  SpeedButton1->setToolTip(tip(addColumnAction));
  SpeedButton2->setToolTip(tip(removeColumnAction));
  Button2->setToolTip(tip(calculateAction));

  // The boxes, the buttons and the tables, for the eye and for assistive
  // technology.
  GroupBox1->SetCaption(TableLayout::TableCaption(TTable::Demand));
  GroupBox2->SetCaption(TableLayout::TableCaption(TTable::Prices));
  for (auto [grid, table] :
       {std::pair{pricelist, TTable::Prices}, {demandlist, TTable::Demand}, {resultlist, TTable::Results}}) {
    grid->setAccessibleName(TableLayout::TableCaption(table));
    // The cells that take text but are never read say so.
    for (int row = grid->FixedRows(); row < grid->RowCount(); ++row)
      for (int col = grid->FixedCols(); col < grid->ColCount(); ++col)
        if (const QString note = TableLayout::UnreadCellNote(table, col, row);
            !note.isEmpty() || !grid->CellNote(col, row).isEmpty())
          grid->SetCellNote(col, row, note);
  }
  SpeedButton1->setAccessibleName(tr("Добавить столбец"));
  SpeedButton1->setAccessibleDescription(tr("Добавляет столбец справа в таблицу спроса"));
  SpeedButton2->setAccessibleName(tr("Убрать столбец"));
  SpeedButton2->setAccessibleDescription(tr("Убирает крайний правый столбец таблицы спроса"));
  Button2->setAccessibleName(tr("Рассчитать"));
  Button2->setAccessibleDescription(tr("Находит план заказа с наибольшей ожидаемой прибылью"));
  retranslateStatusBar();
}

void TForm1::changeEvent(QEvent *event) {
  TForm::changeEvent(event);
  if (event->type() == QEvent::LanguageChange)
    runGuarded([this] { languageChanged(); });
}

void TForm1::languageChanged() {
  retranslate();
  // The captions of the tables: the layout's, and the titles' names, the
  // built-in ones in the new language.
  writeCaptions();
  Titles->Retranslate();
  showTitleNames();
  // The limits of the results, listed in their tooltip again.
  showResultsLimits(resultsLimits_);
  // What the window said of the results and in the status line, said again.
  if (lastNote_) {
    noteResults(lastNote_->first, lastNote_->second);
  } else {
    resultsCaption_ = TableLayout::TableCaption(TTable::Results);
    fitResultsCaption();
    if (!searchRunning())
      showStatus(startHint());
  }
  if (searchRunning())
    UpdateProgress();
}

QString TForm1::startHint() { return tr("Нажмите «=» или F9, и программа найдёт план заказа с наибольшей прибылью"); }

DemandWindow *TForm1::showDemandWindow() {
  if (!demand_) {
    DemandWindow::TTarget target{demandlist,
                                 Document->UndoStack(),
                                 SalesRecord,
                                 Titles,
                                 [this](const QString &text) { showStatus(text); },
                                 [this] { return TablesOf(caseGrids()); }};
    demand_ = new DemandWindow(this, target);
    demand_->setAttribute(Qt::WA_DeleteOnClose);
    // The tables stay as they are while the record is read: the window
    // fills them as they were when it opened.
    demand_->setWindowModality(Qt::WindowModal);
  }
  demand_->show();
  demand_->raise();
  demand_->activateWindow();
  return demand_;
}

DemandWindow *TForm1::demandWindow() const { return demand_; }

TStringGrid *TForm1::currentGrid() const { return lastGrid_ ? lastGrid_ : demandlist; }

void TForm1::updateActions() {
  const bool running = Search && Search->Running();
  calculateAction->setEnabled(!running);
  stopAction->setEnabled(running);
  addColumnAction->setEnabled(demandlist->ColCount() < TableLayout::MaxDemandColumns);
  removeColumnAction->setEnabled(demandlist->ColCount() > TableLayout::MinDemandColumns);
  const QLineEdit *editor = currentGrid()->InplaceEditor();
  const bool editing = editor->isVisible() || !isVisible();
  const bool range = SelectedCellCount(*currentGrid()) >= 2;
  cutAction->setEnabled(editing && (range || editor->hasSelectedText()));
  copyAction->setEnabled(editing && (range || editor->hasSelectedText()));
  clearAction->setEnabled(editing && (range || !editor->text().isEmpty()));
  // Whether the clipboard holds text, not the text itself: it may be many
  // megabytes, and this runs at every keystroke.
  const QMimeData *clipboard = QGuiApplication::clipboard()->mimeData();
  pasteAction->setEnabled(editing && clipboard && clipboard->hasText());
  selectAllAction->setEnabled(editing);
}

void TForm1::showAbout() {
  const QString text = tr("<p><b>Проблема запасов</b>, версия %1</p>"
                          "<p>Программа находит, сколько экземпляров каждой из трёх газет заказать на день, чтобы "
                          "ожидаемая прибыль была наибольшей. Она перебирает все планы заказа от нуля до наибольшего "
                          "спроса и учитывает покупателей, которые берут другую газету, когда их газета распродана.</p>"
                          "<p>Лицензия: %2</p><p>Qt %3</p>")
                           .arg(QString::fromUtf8(ZapasInfo::Version), QString::fromUtf8(ZapasInfo::Licence),
                                QString::fromUtf8(qVersion()));
  QMessageBox::about(this, tr("О программе"), text);
}
