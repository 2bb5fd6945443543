#include "ui/Unit1.h"

#include "model/PlanReport.h"
#include "model/StockModel.h"
#include "platform/Application.h"
#include "core/Float.h"
#include "platform/Grids.h"
#include "core/NumberText.h"
#include "platform/GridRange.h"
#include "document/TableReader.h"
#include "ui/CaseDocument.h"
#include "ui/RangeCommands.h"
#include "ui/SearchJob.h"
#include "ui/TitleDialog.h"
#include "ui/Titles.h"
#include "ui/UserSettings.h"
#include "ZapasInfo.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMimeData>
#include <QUrl>
#include <QFont>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QHeaderView>
#include <QProgressBar>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

TForm1 *Form1 = nullptr;

const char *const TForm1::CancelledCaption = "Итоги: поиск прерван, лучший из проверенных планов";
const char *const TForm1::FromFileCaption = "Итоги из файла, не пересчитаны";
const char *const TForm1::FaultCaption = "Итоги: в данных ошибка";

namespace {

// The window's own font: 8-point "MS Sans Serif" where it exists, otherwise
// Liberation Sans. That face has Arial's metrics, and Arial is the nearest
// common relative of the design's face in width and shape; the usual
// fallback, DejaVu Sans, is a good fifth wider.
QFont windowFont() {
  QFont font;
  font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans")});
  font.setStyleHint(QFont::SansSerif);
  font.setPointSize(8);
  return font;
}

// The buttons' captions: bold "Lucida Console" 19 pixels high, or the
// nearest monospace.
QFont buttonFont() {
  QFont font;
  font.setFamilies({QStringLiteral("Lucida Console"), QStringLiteral("Liberation Mono")});
  font.setStyleHint(QFont::TypeWriter);
  font.setPixelSize(19);
  font.setBold(true);
  return font;
}

// The design font's average character width, in pixels.
constexpr double DesignCharWidth = 5;

// The average character width of a font, as its own metrics give it (the
// same measure as the design font's 5 pixels).
double averageCharWidth(const QFont &font) { return QFontMetricsF(font).averageCharWidth(); }

} // namespace

int TForm1::Scaled(int Design) const { return static_cast<int>(std::lround(Design * scale_)); }

TForm1::TForm1(QWidget *parent) : TForm(parent) {
  setWindowTitle(QStringLiteral("Проблема запасов"));
  setFont(windowFont());
  scale_ = std::max(1.0, averageCharWidth(font()) / DesignCharWidth);

  // The menu bar, the boxes' area and the status bar, top to bottom. The
  // boxes keep the design's placement inside their area, which has the
  // window's border.
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  menuBar_ = new QMenuBar(this);
  menuBar_->setFont(QApplication::font());
  layout->setMenuBar(menuBar_);
  Client = new QWidget(this);
  layout->addWidget(Client, 1);
  statusBar_ = new QStatusBar(this);
  statusBar_->setSizeGripEnabled(true);
  layout->addWidget(statusBar_);

  // The grids' shapes are the tables' (document/TableLayout.h).
  auto makeGrid = [this](QWidget *box, TTable table, int width, int height, int colWidth) {
    const TTableShape shape = TableLayout::Shape(table);
    auto *grid = new TStringGrid(box);
    SetBounds(grid, Scaled(8), Scaled(15), Scaled(width), Scaled(height));
    SetAnchors(grid, akLeft | akTop | akRight | akBottom);
    grid->SetDefaultColWidth(Scaled(colWidth));
    grid->SetDefaultRowHeight(Scaled(16));
    grid->SetColCount(shape.Cols);
    grid->SetRowCount(shape.Rows);
    grid->SetFixedCols(shape.FixedCols);
    grid->SetFixedRows(shape.FixedRows);
    return grid;
  };
  auto makeButton = [this](QWidget *box, int top, const QString &caption) {
    auto *button = new TSpeedButton(box);
    SetBounds(button, Scaled(410), Scaled(top), Scaled(23), Scaled(22));
    SetAnchors(button, akTop | akRight);
    button->setFont(buttonFont());
    button->SetCaption(caption);
    return button;
  };

  // The boxes are as wide as the area inside the border.
  const int boxWidth = Scaled(455) - 2 * Scaled(6);
  boxWidth_ = boxWidth;

  // Created in tab order: demand, prices, results.
  GroupBox1 = new TGroupBox(Client);
  GroupBox1->SetCaption(TableLayout::TableCaption(TTable::Demand));
  SetBounds(GroupBox1, 0, Scaled(92), boxWidth, Scaled(92));
  demandlist = makeGrid(GroupBox1, TTable::Demand, 395, 69, 40);
  SpeedButton1 = makeButton(GroupBox1, 16, QStringLiteral("+"));
  SpeedButton2 = makeButton(GroupBox1, 40, QStringLiteral("-"));

  GroupBox2 = new TGroupBox(Client);
  GroupBox2->SetCaption(TableLayout::TableCaption(TTable::Prices));
  SetBounds(GroupBox2, 0, 0, boxWidth, Scaled(92));
  pricelist = makeGrid(GroupBox2, TTable::Prices, 428, 69, 60);

  GroupBox3 = new TGroupBox(Client);
  GroupBox3->SetCaption(TableLayout::TableCaption(TTable::Results));
  SetBounds(GroupBox3, 0, Scaled(184), boxWidth, Scaled(75));
  resultlist = makeGrid(GroupBox3, TTable::Results, 395, 52, 60);
  Button2 = makeButton(GroupBox3, 16, QStringLiteral("="));

  SetAlign(GroupBox2, TAlign::alTop);
  SetAlign(GroupBox3, TAlign::alBottom);
  SetAlign(GroupBox1, TAlign::alClient);

  // The tables are named after their boxes for assistive technology, the
  // buttons after their commands.
  for (auto [grid, box] : {std::pair{pricelist, GroupBox2}, {demandlist, GroupBox1}, {resultlist, GroupBox3}})
    grid->setAccessibleName(box->title());
  SpeedButton1->setAccessibleName(QStringLiteral("Добавить столбец"));
  SpeedButton1->setAccessibleDescription(QStringLiteral("Добавляет столбец справа в таблицу спроса"));
  SpeedButton2->setAccessibleName(QStringLiteral("Убрать столбец"));
  SpeedButton2->setAccessibleDescription(QStringLiteral("Убирает крайний правый столбец таблицы спроса"));
  Button2->setAccessibleName(QStringLiteral("Рассчитать"));
  Button2->setAccessibleDescription(QStringLiteral("Находит план заказа с наибольшей ожидаемой прибылью"));

  Titles = new TTitles(this);
  Document = new TCaseDocument(this, caseGrids());
  Ranges = new TRangeCommands(this, {demandlist, pricelist, resultlist}, demandlist, TableLayout::MaxDemandColumns,
                              Document->UndoStack());
  connect(Ranges, &TRangeCommands::StatusMessage, this, &TForm1::showStatus);
  connect(Document, &TCaseDocument::StatusMessage, this, &TForm1::showStatus);
  connect(Document, &TCaseDocument::TablesLoaded, this, &TForm1::tablesLoaded);
  connect(this, &TForm1::searchRunningChanged, Document, &TCaseDocument::SetSearchRunning);
  setAcceptDrops(true);
  for (TStringGrid *grid : {demandlist, pricelist, resultlist})
    grid->InplaceEditor()->installEventFilter(this);
  // A double click on a title's caption renames the title.
  for (TStringGrid *grid : {demandlist, pricelist, resultlist})
    connect(grid, &TStringGrid::CaptionDoubleClicked, this, [this, grid](int col, int row) {
      if (const int title = TableLayout::TitleOfCaption(tableOf(grid), col, row); title >= 0)
        runGuarded([this, title] { askRenameTitle(title); });
    });
  connect(Titles, &TTitles::Changed, this, &TForm1::showTitleNames);

  Search = new TSearchJob(this);
  connect(Search, &TSearchJob::Improved, this, &TForm1::SearchImproved);
  connect(Search, &TSearchJob::Finished, this, &TForm1::SearchFinished);
  ProgressTimer = new QTimer(this);
  connect(ProgressTimer, &QTimer::timeout, this, &TForm1::UpdateProgress);
  progressDelay_ = new QTimer(this);
  progressDelay_->setSingleShot(true);
  connect(progressDelay_, &QTimer::timeout, this, [this] {
    if (Search->Running())
      ShowProgress();
  });

  buildMenus();
  buildStatusBar();
  buildDetails();

  // The design's inner size 455 x 271, with the bars above and below it.
  move(191, 113);
  resize(Scaled(455), menuBar_->sizeHint().height() + Scaled(271) + statusBar_->sizeHint().height());
  // Small enough for any screen, large enough for the three boxes with
  // their captions and buttons.
  clientMinHeight_ = Scaled(92 + 75 + 70 + 12);
  Client->setMinimumSize(Scaled(220), clientMinHeight_);
  // The bars and the boxes' area take their places now, not when the window
  // is first shown, and the boxes theirs inside it.
  layout->activate();
  ::SetBorderWidth(Client, Scaled(6));

  // The first tab stop has the focus when the window opens.
  demandlist->setFocus(Qt::OtherFocusReason);
  lastGrid_ = demandlist;

  OnCreate = [this](TObject *Sender) {
    FormCreate(Sender);
    // Changes count from the initial texts on.
    Document->Start();
  };
  SpeedButton1->OnClick = [this](TObject *Sender) { SpeedButton1Click(Sender); };
  SpeedButton2->OnClick = [this](TObject *Sender) { SpeedButton2Click(Sender); };
  Button2->OnClick = [this](TObject *Sender) { Button2Click(Sender); };

  // A grid's horizontal scroll bar would cover its last row: the box makes
  // room for it (once the grid has settled).
  boxFit_ = new QTimer(this);
  boxFit_->setSingleShot(true);
  boxFit_->setInterval(0);
  connect(boxFit_, &QTimer::timeout, this, &TForm1::fitBoxesToScrollBars);
  for (TStringGrid *grid : {pricelist, demandlist, resultlist}) {
    connect(grid->horizontalScrollBar(), &QScrollBar::rangeChanged, boxFit_, qOverload<>(&QTimer::start));
    connect(grid->horizontalHeader(), &QHeaderView::sectionResized, boxFit_, qOverload<>(&QTimer::start));
    connect(grid->horizontalHeader(), &QHeaderView::sectionCountChanged, boxFit_, qOverload<>(&QTimer::start));
  }

  for (TStringGrid *grid : {pricelist, demandlist}) {
    connect(grid->model(), &QAbstractItemModel::dataChanged, this, &TForm1::onTablesEdited);
    connect(grid->model(), &QAbstractItemModel::columnsInserted, this, &TForm1::onTablesEdited);
    connect(grid->model(), &QAbstractItemModel::columnsRemoved, this, &TForm1::onTablesEdited);
  }
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
    for (TStringGrid *grid : {pricelist, demandlist, resultlist})
      if (now && (now == grid || now == grid->InplaceEditor()))
        lastGrid_ = grid;
    updateActions();
  });
  updateActions();
  showStatus(QStringLiteral("Нажмите «=» или F9, и программа найдёт план заказа с наибольшей прибылью"));
}

TForm1::~TForm1() {
  // The controls go before the window's own connections do: nothing they
  // or the application report on the way may reach the window's handlers.
  Search->Abandon();
  QObject::disconnect(qApp, nullptr, this, nullptr);
  QObject::disconnect(QGuiApplication::clipboard(), nullptr, this, nullptr);
  for (TStringGrid *grid : {pricelist, demandlist, resultlist}) {
    QObject::disconnect(grid->InplaceEditor(), nullptr, this, nullptr);
    QObject::disconnect(grid->model(), nullptr, this, nullptr);
  }
}

void TForm1::runGuarded(const std::function<void()> &command) {
  try {
    command();
  } catch (...) {
    TApplication::HandleException();
  }
}

void TForm1::buildMenus() {
  auto add = [this](QMenu *menu, const QString &text, QList<QKeySequence> keys, const std::function<void()> &command) {
    QAction *action = menu->addAction(text);
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    connect(action, &QAction::triggered, this, [this, command] { runGuarded(command); });
    return action;
  };

  fileMenu = menuBar_->addMenu(QStringLiteral("&Файл"));
  exitAction = add(fileMenu, QStringLiteral("В&ыход"), QKeySequence::keyBindings(QKeySequence::Quit), [this] { close(); });
  exitAction->setMenuRole(QAction::QuitRole);
  // The case files and the kept tables, above "Выход".
  for (QAction *action : {Document->OpenAction, Document->SaveAction, Document->SaveAsAction})
    fileMenu->insertAction(exitAction, action);
  fileMenu->insertMenu(exitAction, Document->RecentMenu);
  fileMenu->insertSeparator(exitAction);
  fileMenu->insertAction(exitAction, Document->RestoreAction);
  fileMenu->insertSeparator(exitAction);

  // The cell editor's own commands, for the current cell of the grid that
  // has, or last had, the focus.
  editMenu = menuBar_->addMenu(QStringLiteral("&Правка"));
  // Undo and redo the range commands and the file commands; typing in a
  // cell keeps the editor's own undo while it has some.
  editMenu->addAction(Document->UndoAction);
  editMenu->addAction(Document->RedoAction);
  editMenu->addSeparator();
  // A range of two or more cells is cut, copied and cleared as a whole, and
  // a pasted text with tabs or line breaks fills a range; otherwise these
  // are the cell editor's own commands.
  cutAction = add(editMenu, QStringLiteral("&Вырезать"), QKeySequence::keyBindings(QKeySequence::Cut), [this] {
    if (!Ranges->Cut())
      currentGrid()->InplaceEditor()->cut();
  });
  copyAction = add(editMenu, QStringLiteral("&Копировать"), QKeySequence::keyBindings(QKeySequence::Copy), [this] {
    if (!Ranges->Copy())
      currentGrid()->InplaceEditor()->copy();
  });
  pasteAction = add(editMenu, QStringLiteral("В&ставить"), QKeySequence::keyBindings(QKeySequence::Paste), [this] {
    const QString text = QGuiApplication::clipboard()->text();
    if (!Ranges->Paste(text))
      currentGrid()->PasteText(text);
  });
  // Delete alone: on X11 the platform's Delete also holds Ctrl+D, which is
  // "Подробности…".
  clearAction = add(editMenu, QStringLiteral("О&чистить"), {QKeySequence(Qt::Key_Delete)}, [this] {
    if (!Ranges->Clear())
      currentGrid()->InplaceEditor()->del();
  });
  editMenu->addSeparator();
  selectAllAction = add(editMenu, QStringLiteral("В&ыделить всё"), QKeySequence::keyBindings(QKeySequence::SelectAll),
                        [this] { Ranges->SelectAll(); });
  editMenu->addSeparator();
  renameAction = add(editMenu, QStringLiteral("Переименовать &газету…"), {}, [this] {
    const TStringGrid *grid = currentGrid();
    askRenameTitle(std::max(0, TableLayout::TitleOfCell(tableOf(grid), grid->Col(), grid->Row())));
  });
  renameAction->setToolTip(QStringLiteral("Дать газете своё имя (или двойной щелчок по её имени в таблице)"));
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

  calcMenu = menuBar_->addMenu(QStringLiteral("&Расчёт"));
  calculateAction = add(calcMenu, QStringLiteral("&Рассчитать"),
                        {QKeySequence(Qt::Key_F9), QKeySequence(Qt::CTRL | Qt::Key_Return),
                         QKeySequence(Qt::CTRL | Qt::Key_Enter)},
                        [this] { Button2Click(Button2); });
  stopAction = add(calcMenu, QStringLiteral("&Прервать"), {QKeySequence(Qt::Key_Escape)}, [this] { Search->Cancel(); });
  calcMenu->addSeparator();
  addColumnAction = add(calcMenu, QStringLiteral("&Добавить столбец"),
                        {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)},
                        [this] { SpeedButton1Click(SpeedButton1); });
  removeColumnAction = add(calcMenu, QStringLiteral("&Убрать столбец"), {QKeySequence(Qt::CTRL | Qt::Key_Minus)},
                           [this] { SpeedButton2Click(SpeedButton2); });

  helpMenu = menuBar_->addMenu(QStringLiteral("&Справка"));
  aboutAction = add(helpMenu, QStringLiteral("&О программе"), {}, [this] { showAbout(); });
  aboutAction->setMenuRole(QAction::AboutRole);

  auto tip = [](QAction *action) {
    return action->text().remove(QLatin1Char('&')) + QStringLiteral(" (") +
           action->shortcut().toString(QKeySequence::NativeText) + QStringLiteral(")");
  };
  SpeedButton1->setToolTip(tip(addColumnAction));
  SpeedButton2->setToolTip(tip(removeColumnAction));
  Button2->setToolTip(tip(calculateAction));
}

void TForm1::buildStatusBar() {
  statusLabel_ = new QLabel(statusBar_);
  statusLabel_->setTextFormat(Qt::PlainText);
  // A long message or progress line is cut, never widens the window.
  statusLabel_->setMinimumWidth(1);
  statusBar_->addWidget(statusLabel_, 1);
  progressLabel = new QLabel(statusBar_);
  progressLabel->setTextFormat(Qt::PlainText);
  progressLabel->setMinimumWidth(1);
  progressBar = new QProgressBar(statusBar_);
  progressBar->setRange(0, 1000);
  progressBar->setTextVisible(false);
  progressBar->setMaximumWidth(Scaled(40));
  stopButton = new QToolButton(statusBar_);
  stopButton->setText(QStringLiteral("Прервать"));
  stopButton->setToolTip(QStringLiteral("Прервать поиск (Esc)"));
  // Nothing of the progress takes the keyboard focus from the cell.
  stopButton->setFocusPolicy(Qt::NoFocus);
  progressBar->setFocusPolicy(Qt::NoFocus);
  connect(stopButton, &QToolButton::clicked, Search, &TSearchJob::Cancel);
  statusBar_->addPermanentWidget(progressLabel);
  statusBar_->addPermanentWidget(progressBar);
  statusBar_->addPermanentWidget(stopButton);
  for (QWidget *w : std::initializer_list<QWidget *>{progressLabel, progressBar, stopButton})
    w->hide();
  statusBar_->installEventFilter(this);
}

void TForm1::balanceStatus() {
  // While a search runs, the status line (what it is and how long it takes)
  // reads whole before the plan count does: the count gives up its room
  // first. The two share what the other widgets leave.
  if (!progressLabel->isVisible()) {
    progressLabel->setMaximumWidth(QWIDGETSIZE_MAX);
    return;
  }
  const int shared = statusLabel_->width() + progressLabel->width();
  const int wanted = statusLabel_->sizeHint().width();
  const int rest = std::max(1, shared - wanted);
  if (progressLabel->maximumWidth() != rest)
    progressLabel->setMaximumWidth(rest);
}

void TForm1::showStatus(const QString &text) {
  statusLabel_->setText(text);
  statusLabel_->setToolTip(text); // the whole of it where the bar cuts it
}

QString TForm1::statusText() const { return statusLabel_->text(); }

TStringGrid *TForm1::currentGrid() const { return lastGrid_ ? lastGrid_ : demandlist; }

bool TForm1::searchRunning() const { return Search->Running(); }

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

TStringGrid *TForm1::gridOf(TTable table) const { return caseGrids().Grid(table); }

TTable TForm1::tableOf(const TStringGrid *grid) const {
  return grid == pricelist ? TTable::Prices : grid == demandlist ? TTable::Demand : TTable::Results;
}

QString TForm1::cellDescription(const TStringGrid *grid, int col, int row) const {
  return TableLayout::CellDescription({tableOf(grid), col, row}, Titles->Names());
}

void TForm1::showTitleNames() {
  for (TStringGrid *grid : {pricelist, demandlist, resultlist}) {
    const TTable table = tableOf(grid);
    auto show = [&](int col, int row) {
      if (TableLayout::TitleOfCaption(table, col, row) >= 0)
        grid->SetCell(col, row, TableLayout::CaptionText(table, col, row, Titles->Names()).toStdString());
    };
    for (int col = 1; col < grid->ColCount(); ++col)
      show(col, 0);
    for (int row = 0; row < grid->RowCount(); ++row)
      show(0, row);
  }
  // A name longer than its column widens it, up to a limit beyond which
  // the caption shows whole as a tooltip: the caption column never takes
  // all of the cells' room.
  auto fit = [this](TStringGrid *grid, int col, int design) {
    grid->ColWidths[col] = std::max(Scaled(design), captionWidth(grid, col));
  };
  fit(pricelist, 0, 60);
  fit(demandlist, 0, 64);
  for (int col = 4; col < 4 + TitleCount; ++col)
    fit(pricelist, col, 60);
  fitResultColumns();
  // The warnings name the titles too.
  if (lastCalculation_ && !warningCount->isHidden())
    updateWarnings(true);
}

int TForm1::captionWidth(const TStringGrid *grid, int col) const {
  int width = 0;
  const TTable table = tableOf(grid);
  for (int row = 0; row < grid->RowCount(); ++row)
    if (TableLayout::TitleOfCaption(table, col, row) >= 0)
      width = std::max(width, grid->TextWidth(TableLayout::CaptionText(table, col, row, Titles->Names())));
  return std::min(width, Scaled(MaxCaptionWidth));
}

bool TForm1::askRenameTitle(int Title) {
  TTitleDialog dialog(this, Titles->Names(), Title);
  if (dialog.exec() != QDialog::Accepted)
    return false;
  const TTitleNames before = Titles->Names();
  // The dialog checked the name by the same rule.
  const QString fault = Document->RenameTitle(dialog.Title(), dialog.Name());
  if (!fault.isEmpty())
    showStatus(QStringLiteral("Имя не дано: ") + fault);
  return Titles->Names() != before;
}

TCaseGrids TForm1::caseGrids() const { return {pricelist, demandlist, resultlist, Titles}; }

void TForm1::goToCell(TStringGrid *grid, int col, int row) {
  grid->SetCurrent(col, row);
  grid->scrollTo(grid->CellIndex(col, row));
  grid->setFocus(Qt::OtherFocusReason);
  grid->InplaceEditor()->selectAll();
  lastGrid_ = grid;
  showStatus(cellDescription(grid, col, row));
}

void TForm1::FormCreate(TObject *) {
  // The captions and the built-in example (document/TableLayout.h); those
  // captions that name a title are Titles' (showTitleNames).
  for (TStringGrid *grid : {pricelist, demandlist, resultlist}) {
    const TTable table = tableOf(grid);
    for (int row = 0; row < grid->RowCount(); ++row)
      for (int col = 0; col < grid->ColCount(); ++col)
        if (TableLayout::IsCaption(table, col, row) && TableLayout::TitleOfCaption(table, col, row) < 0)
          grid->Cells[col][row] = TableLayout::CaptionText(table, col, row, Titles->Names()).toStdString();
  }
  demandlist->ColWidths[0] = Scaled(64);
  for (const TCellChange &change : ChangesTo(caseGrids(), BuiltInTables(DecimalSeparator())))
    change.Grid->SetCell(change.Col, change.Row, change.After);
  showTitleNames();
}

void TForm1::SpeedButton1Click(TObject *) {
  if (demandlist->ColCount() < TableLayout::MaxDemandColumns)
    demandlist->SetColCount(demandlist->ColCount() + 1);
  updateActions();
}

void TForm1::SpeedButton2Click(TObject *) {
  if (demandlist->ColCount() > TableLayout::MinDemandColumns)
    demandlist->SetColCount(demandlist->ColCount() - 1);
  updateActions();
}

void TForm1::Button2Click(TObject *) {
  if (Search->Running())
    return;

  // Every input is read before anything is written: a text that is not a
  // number ends the command here, with the result table untouched, and the
  // cell it is in becomes current so that it can be corrected at once. The
  // status bar says in words what is wrong there; the box keeps its message.
  const TCaseTables tables = TablesOf(caseGrids());
  const TTablesRead read = ReadProblem(tables, DecimalSeparator());
  if (!read.Problem) {
    const TReadFault &fault = read.Fault;
    TStringGrid *grid = gridOf(fault.Cell.Table);
    goToCell(grid, fault.Cell.Col, fault.Cell.Row);
    showStatus(TableLayout::ShortCellName(fault.Cell, Titles->Names()) + QStringLiteral(" — ") +
               ReadingHint(fault.Kind, grid->GetCell(fault.Cell.Col, fault.Cell.Row), DecimalSeparator()));
    // The data checks of earlier tables say nothing of these.
    updateWarnings(false);
    std::rethrow_exception(fault.Error);
  }
  const TStockProblem &Problem = *read.Problem;

  ResultSeparator = DecimalSeparator();
  // Until a plan makes a profit, the best plan is to order nothing.
  const TOrderPlan Nothing{};
  const TPlanOutcome NothingOutcome = EvaluatePlan(Problem, Nothing);
  running_ = TCalculation{Problem, false, Nothing, NothingOutcome, false};
  runningTables_ = tables;
  changedDuringSearch_ = false;
  Search->Start(Problem);
  searchClock_.start();
  writeResults(Nothing, NothingOutcome);
  // The data checks and faults shown are those of the last calculation.
  updateWarnings(false);
  setResultsNote(QStringLiteral("Итоги: идёт поиск, лучший из проверенных планов"),
                 QStringLiteral("Идёт поиск: в итогах лучший из планов, проверенных до сих пор"));
  updateActions();
  emit searchRunningChanged(true);
  progressDelay_->start(ProgressDelayMs);
}

void TForm1::writeResults(const TOrderPlan &Plan, const TPlanOutcome &Outcome) {
  auto write = [this](const TTableCell &cell, double value) {
    resultlist->Cells[cell.Col][cell.Row] = FloatToStr(value, ResultSeparator);
  };
  for (int t = 0; t < TitleCount; ++t) {
    write(TableLayout::StockCell(t), Plan.Stock[t]);
    write(TableLayout::ProfitCell(t), Outcome.Profit[t]);
  }
  write(TableLayout::TotalCell(), Outcome.Total);
}

void TForm1::SearchImproved(const TOrderPlan &Plan, const TPlanOutcome &Outcome) {
  writeResults(Plan, Outcome);
  if (running_) {
    running_->HasPlan = true;
    running_->Plan = Plan;
    running_->Outcome = Outcome;
  }
}

void TForm1::fitResultColumns() {
  // Profits of up to 15 digits: each column as wide as its longest text,
  // and never narrower than the design's; a title's name as far as a
  // caption widens its column.
  for (int col = 1; col < resultlist->ColCount(); ++col) {
    int width = std::max(Scaled(60), captionWidth(resultlist, col));
    for (int row = 1; row < resultlist->RowCount(); ++row)
      width = std::max(width, resultlist->TextWidth(QString::fromStdString(resultlist->GetCell(col, row))));
    if (TableLayout::TitleOfCaption(TTable::Results, col, 0) < 0)
      width = std::max(width, resultlist->FitColWidth(col));
    resultlist->ColWidths[col] = width;
  }
}

void TForm1::SearchFinished(bool Cancelled, std::exception_ptr Error) {
  ProgressTimer->stop();
  progressDelay_->stop();
  for (QWidget *w : std::initializer_list<QWidget *>{progressLabel, progressBar, stopButton})
    w->hide();
  std::optional<TCalculation> finished;
  finished.swap(running_);
  updateActions();
  emit searchRunningChanged(false);
  fitResultColumns();
  if (Error) {
    setResultsNote(QStringLiteral("Итоги"),
                   QStringLiteral("Поиск остановлен переполнением: в итогах последний найденный план"));
    try {
      std::rethrow_exception(Error);
    } catch (...) {
      TApplication::HandleException();
    }
    return;
  }
  if (!finished)
    return;
  finished->Cancelled = Cancelled;
  lastCalculation_ = finished;
  tablesChanged_ = changedDuringSearch_;
  const QString examined = planCountText(Search->Examined(), Search->Side());
  QString caption, status;
  if (Cancelled && finished->HasPlan) {
    caption = QString::fromUtf8(CancelledCaption);
    status = QStringLiteral("Поиск прерван: в итогах лучший из ") + examined + QStringLiteral(" проверенных планов");
  } else if (Cancelled) {
    caption = QStringLiteral("Итоги: поиск прерван, прибыльных планов не найдено");
    status = QStringLiteral("Поиск прерван: ни один из ") + examined +
             QStringLiteral(" проверенных планов не приносит прибыли; в итогах план без заказа");
  } else if (!finished->HasPlan) {
    caption = QStringLiteral("Итоги: ни один план не приносит прибыли");
    status = QStringLiteral("Ни один план не приносит прибыли с этими таблицами: лучше ничего не заказывать");
  } else {
    caption = QStringLiteral("Итоги");
    status = QStringLiteral("Расчёт окончен: в итогах лучший план для этих таблиц");
  }
  searched_ = finished;
  searchedTables_ = runningTables_;
  if (searchedTables_)
    searchedTables_->Results = TablesOf(caseGrids()).Results;
  searchedCaption_ = caption;
  searchedStatus_ = status;
  if (tablesChanged_)
    setResultsNote(QStringLiteral("Итоги прежних таблиц"),
                   QStringLiteral("Таблицы изменены во время поиска: итоги относятся к прежним таблицам"));
  else
    setResultsNote(caption, status);
  emit calculationFinished();
}

void TForm1::tablesLoaded() {
  // A file opened, the kept tables restored, or either undone or redone:
  // the result table holds what they brought, not a calculation of this
  // session, unless the texts are again exactly those of the last search.
  if (Search->Running())
    return; // the search's end says that the tables changed
  const TCaseTables now = TablesOf(caseGrids());
  fitResultColumns();
  // The names are no part of a calculation.
  const auto sameFigures = [&now](TCaseTables searched) {
    searched.Titles = now.Titles;
    return searched == now;
  };
  if (searched_ && searchedTables_ && sameFigures(*searchedTables_)) {
    lastCalculation_ = searched_;
    tablesChanged_ = false;
    setResultsNote(searchedCaption_, searchedStatus_);
    emit calculationFinished();
    return;
  }
  // The plan of the result table, priced for these tables, is what the
  // details window explains; without one there is nothing to explain. The
  // caption marks the results (unless the file brought none at all).
  lastCalculation_.reset();
  tablesChanged_ = false;
  if (const std::optional<TStockProblem> Problem = ReadProblem(now, DecimalSeparator()).Problem) {
    try {
      TOrderPlan Plan{};
      bool inCube = true; // a plan that "=" could have found
      for (int t = 0; t < TitleCount; ++t) {
        const TTableCell stock = TableLayout::StockCell(t);
        Plan.Stock[t] = StrToInt(resultlist->GetCell(stock.Col, stock.Row));
        inCube = inCube && Plan.Stock[t] >= 0 && Plan.Stock[t] <= MaxLevel(*Problem);
      }
      if (!inCube)
        throw std::range_error("no plan of the search");
      const TPlanOutcome Outcome = EvaluatePlan(*Problem, Plan);
      TCalculation Loaded{*Problem, Outcome.Total > 0, Plan, Outcome, false};
      Loaded.FromFile = true;
      lastCalculation_ = Loaded;
    } catch (...) {
      // No plan there (or none that can be priced): the texts stay as they are.
    }
  }
  bool anyResult = false;
  for (const auto &row : now.Results)
    for (const QString &text : row)
      anyResult = anyResult || !text.isEmpty();
  // Opening and restoring say so in the status bar after this.
  setResultsNote(anyResult ? QString::fromUtf8(FromFileCaption) : QStringLiteral("Итоги"),
                 anyResult ? QStringLiteral("Итоги взяты из файла и не пересчитаны: «=» найдёт лучший план для этих "
                                            "таблиц")
                           : QStringLiteral("Таблицы взяты из файла: нажмите «=», чтобы найти лучший план"));
  emit calculationFinished();
}

void TForm1::onTablesEdited() {
  if (Search && Search->Running()) {
    changedDuringSearch_ = true;
  } else if (lastCalculation_ && !tablesChanged_) {
    tablesChanged_ = true;
    faultCount_ = 0;
    if (lastCalculation_->FromFile)
      setResultsNote(QString::fromUtf8(FromFileCaption),
                     QStringLiteral("Таблицы изменены: итоги из файла относятся к прежним таблицам"));
    else
      setResultsNote(QStringLiteral("Итоги прежних таблиц"),
                     QStringLiteral("Таблицы изменены после расчёта: итоги относятся к прежним таблицам"));
  }
  emit tablesChanged();
}

void TForm1::setResultsNote(const QString &caption, const QString &status) {
  resultsCaption_ = caption;
  fitResultsCaption();
  showStatus(status);
}

void TForm1::fitResultsCaption() {
  // The longest caption that the box is wide enough for; the status bar
  // says the same in any case. A fault in the data is named before
  // anything else is given up.
  QStringList captions;
  const QString plain = QStringLiteral("Итоги");
  if (faultCount_ > 0) {
    if (resultsCaption_ != plain)
      captions << resultsCaption_ + QStringLiteral("; в данных ошибка");
    captions << QString::fromUtf8(FaultCaption);
  }
  captions << resultsCaption_ << plain;
  const QFontMetrics metrics(GroupBox3->font());
  for (const QString &caption : captions)
    if (caption == plain || metrics.horizontalAdvance(caption) + Scaled(24) <= GroupBox3->width()) {
      GroupBox3->SetCaption(caption);
      return;
    }
}

void TForm1::fitBoxesToScrollBars() {
  // A grid whose columns are wider than it shows a horizontal scroll bar,
  // which would cover its last row: its box grows by the bar's height,
  // and so does the window (the demand box takes what the window gives).
  auto barHeight = [](TStringGrid *grid) {
    const int columns = grid->horizontalHeader()->length();
    const int room = grid->width() - grid->viewport()->x() - grid->frameWidth();
    return columns > room ? grid->horizontalScrollBar()->sizeHint().height() : 0;
  };
  const int prices = barHeight(pricelist), demand = barHeight(demandlist), results = barHeight(resultlist);
  if (GroupBox2->height() != Scaled(92) + prices)
    SetBounds(GroupBox2, 0, 0, boxWidth_, Scaled(92) + prices);
  if (GroupBox3->height() != Scaled(75) + results)
    SetBounds(GroupBox3, 0, Scaled(184), boxWidth_, Scaled(75) + results);
  const int extra = prices + demand + results;
  if (extra == boxExtra_)
    return;
  Client->setMinimumHeight(clientMinHeight_ + extra);
  if (!(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
    resize(width(), std::max(height() + extra - boxExtra_, minimumSizeHint().height()));
  boxExtra_ = extra;
}

void TForm1::resizeEvent(QResizeEvent *event) {
  TForm::resizeEvent(event);
  fitResultsCaption();
  boxFit_->start();
}

void TForm1::RememberPlace(const QString &Key) {
  placeKey_ = Key;
  RestoreWindowPlace(this, Key);
}

QString TForm1::planCountText(uint64_t Count, qint64 Side) {
  if (Count == UINT64_MAX)
    return QString::number(Side) + QStringLiteral("³");
  // Digits in groups of three, set apart as the regional setting does it
  // beside the decimal separator the window writes.
  const QString digits = QString::number(Count);
  const QString gap = DecimalSeparator() == ',' ? QStringLiteral("\u00a0") : QStringLiteral(",");
  QString text;
  for (qsizetype i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0)
      text += gap;
    text += digits[i];
  }
  return text;
}

QString TForm1::timeLeftText(double Seconds) {
  if (!(Seconds >= 0) || !std::isfinite(Seconds) || Seconds > 365.0 * 24 * 3600)
    return QStringLiteral("осталось больше года");
  if (Seconds < 1)
    return QStringLiteral("осталось меньше секунды");
  auto about = [](double value, const char *unit) {
    return QStringLiteral("осталось около %1 %2").arg(std::llround(value)).arg(QString::fromUtf8(unit));
  };
  if (Seconds < 60)
    return about(Seconds, "с");
  if (Seconds < 3600)
    return about(Seconds / 60, "мин");
  if (Seconds < 2 * 24 * 3600)
    return about(Seconds / 3600, "ч");
  return about(Seconds / (24 * 3600), "сут.");
}

void TForm1::ShowProgress() {
  UpdateProgress();
  for (QWidget *w : std::initializer_list<QWidget *>{progressLabel, progressBar, stopButton})
    w->show();
  ProgressTimer->start(200);
  QTimer::singleShot(0, this, &TForm1::balanceStatus);
}

void TForm1::UpdateProgress() {
  if (!Search->Running())
    return;
  const double fraction = Search->Fraction();
  const double elapsed = static_cast<double>(searchClock_.elapsed()) / 1000;
  progressLabel->setText(QStringLiteral("Проверено планов: %1 из %2")
                             .arg(planCountText(Search->Examined(), Search->Side()),
                                  planCountText(Search->Total(), Search->Side())));
  progressBar->setValue(static_cast<int>(fraction * 1000));
  if (fraction <= 0)
    return;
  // At the speed measured so far; a search expected to run longer than a
  // minute says so from the first update on.
  const double left = elapsed * (1 - fraction) / fraction;
  const bool isLong = elapsed + left > LongSearchSeconds;
  showStatus((isLong ? QStringLiteral("Долгий поиск: ") : QStringLiteral("Поиск: ")) + timeLeftText(left));
  QTimer::singleShot(0, this, &TForm1::balanceStatus);
}

void TForm1::showAbout() {
  const QString text =
      QStringLiteral("<p><b>Проблема запасов</b>, версия %1</p>"
                     "<p>Программа находит, сколько экземпляров каждой из трёх газет заказать на день, чтобы "
                     "ожидаемая прибыль была наибольшей. Она перебирает все планы заказа от нуля до наибольшего "
                     "спроса и учитывает покупателей, которые берут другую газету, когда их газета распродана.</p>"
                     "<p>Лицензия: %2</p><p>Qt %3</p>")
          .arg(QString::fromUtf8(ZapasInfo::Version), QString::fromUtf8(ZapasInfo::Licence),
               QString::fromUtf8(qVersion()));
  QMessageBox::about(this, QStringLiteral("О программе"), text);
}

bool TForm1::OpenFile(const QString &Path) { return !Search->Running() && Document->Open(Path); }

namespace {
// The local file a drop carries, or nothing.
QString droppedFile(const QMimeData *data) {
  if (!data || !data->hasUrls())
    return {};
  for (const QUrl &url : data->urls())
    if (url.isLocalFile())
      return url.toLocalFile();
  return {};
}
} // namespace

void TForm1::dragEnterEvent(QDragEnterEvent *event) {
  if (!droppedFile(event->mimeData()).isEmpty() && !Search->Running())
    event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent *event) {
  const QString path = droppedFile(event->mimeData());
  if (path.isEmpty())
    return;
  event->acceptProposedAction();
  OpenFile(path);
}

// The cells' editors take dropped text; a dropped file opens instead.
bool TForm1::eventFilter(QObject *watched, QEvent *event) {
  if (watched == statusBar_) {
    if (event->type() == QEvent::Resize)
      QTimer::singleShot(0, this, &TForm1::balanceStatus);
    return TForm::eventFilter(watched, event);
  }
  switch (event->type()) {
  case QEvent::DragEnter:
  case QEvent::DragMove:
  case QEvent::Drop: {
    auto *drop = static_cast<QDropEvent *>(event);
    if (droppedFile(drop->mimeData()).isEmpty())
      break;
    if (event->type() == QEvent::Drop)
      dropEvent(drop);
    else if (!Search->Running())
      drop->acceptProposedAction();
    return true;
  }
  default:
    break;
  }
  return TForm::eventFilter(watched, event);
}

void TForm1::closeEvent(QCloseEvent *event) {
  if (!Document->Close()) {
    event->ignore();
    return;
  }
  if (!placeKey_.isEmpty())
    KeepWindowPlace(this, placeKey_);
  const bool wasRunning = Search->Running();
  Search->Abandon();
  ProgressTimer->stop();
  progressDelay_->stop();
  if (wasRunning) {
    running_.reset();
    for (QWidget *w : std::initializer_list<QWidget *>{progressLabel, progressBar, stopButton})
      w->hide();
    updateActions();
    emit searchRunningChanged(false);
  }
  TForm::closeEvent(event);
}
