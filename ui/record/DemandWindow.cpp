/*
 * Lets the user type, paste or open a record of daily deliveries and sales, estimates demand from
 * it and writes the result into the target's demand table. Changes of the grid, the week choice or
 * the kind box start a timer; Refresh then reads the whole grid anew and derives the record, the
 * estimates, the table, the charts and the week plans. Pasted and opened records go through
 * pushGridRecord onto the window's own undo stack, while Fill pushes a single command onto the
 * target's stack and closes the window. Refresh empties table_, whole_ and weekDemand_ first and
 * sets them again only for a readable record with days, so code that dereferences them must follow
 * such a pass.
 */
#include "ui/record/DemandWindow.h"

#include "core/NumberText.h"
#include "document/CellText.h"
#include "document/RegularFile.h"
#include "document/TableLayout.h"
#include "document/TableReader.h"
#include "widgets/Grids.h"
#include "ui/record/CaseRecord.h"
#include "ui/details/DetailsParts.h"
#include "ui/main/RangeCommands.h"
#include "ui/main/TableEdit.h"
#include "ui/main/Titles.h"
#include "ui/settings/UserSettings.h"
#include "ui/record/WeekPanel.h"

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QComboBox>
#include <QCursor>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QToolTip>
#include <QUndoStack>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace {

// The grid's rows and columns: the caption row and column, then the
// record's lines and columns.
constexpr int MostRows = 1 + CaseFile::MaxRecordRows;
constexpr int MostCols = 1 + CaseFile::MaxRecordColumns;
// The columns of a record the window writes: the day and two per title.
constexpr int RecordCols = 1 + 2 * TitleCount;

// A figure rounded to Decimals, as the window writes numbers.
QString number(double Value, int Decimals) {
  // Shifts the wanted decimals before the point, rounds and shifts back: 2.718 with one decimal
  // becomes 27.18, then 27, then 2.7.
  const double Scale = std::pow(10.0, Decimals);
  return QString::fromStdString(FloatToStr(std::round(Value * Scale) / Scale, DecimalSeparator()));
}

// One distribution as a chart of stems shows it: its shares in per cent.
DetailsParts::TStemSeries stems(const TDemandEstimate &Estimate, const QString &Name) {
  DetailsParts::TStemSeries Series{Name, {}};
  // Level and Probability run in parallel, so one index serves both; a probability of 0.25 becomes
  // a stem 25 high.
  for (std::size_t k = 0; k < Estimate.Level.size(); ++k)
    Series.Points.emplace_back(Estimate.Level[k], 100 * Estimate.Probability[k]);
  return Series;
}

// A p-value in words' figures: two decimals, three below 0.01, and "< 0.001"
// below that.
QString pValue(double P) {
  // The sign is part of the text, so callers write only "p" before it: 0.0004 gives "< 0.001",
  // 0.004 gives "= 0.004" and 0.03 gives "= 0.03". The bound goes through number() too, so that it
  // gets the same decimal separator.
  if (P < 0.001)
    return QStringLiteral("< ") + number(0.001, 3);
  return QStringLiteral("= ") + number(P, P < 0.01 ? 3 : 2);
}

// Below this p-value the kinds of day are said to differ.
constexpr double Significance = 0.05;

// Where the window's size and place are kept.
const QString PlaceKey = QStringLiteral("salesRecord");

} // namespace

// Builds the widgets first and puts the record in last, because Refresh, called at the end, writes
// to nearly all of them. stack_ is the window's own undo stack for edits of the record; the
// target's stack is touched only by Fill.
DemandWindow::DemandWindow(QWidget *Parent, const TTarget &Target)
    : QDialog(Parent), target_(Target), grid_(new TStringGrid(this)), stack_(new QUndoStack(this)),
      refresh_(new QTimer(this)) {
  setWindowTitle(tr("Спрос по истории продаж"));
  const auto name = [this](int Title) { return target_.Titles->Name(Title); };

  headers_ =
      new QLabel(tr("Запись продаж: первая строка — заголовки столбцов в любом порядке: «День» (его можно не давать), "
                    "«%1: завезено», «%1: продано», «%2: завезено», «%2: продано», «%3: завезено», «%3: продано» "
                    "(или «Газета 1: завезено» и так далее); ниже — строка на каждый день. Запись "
                    "можно ввести, вставить из электронной таблицы (Ctrl+V) или открыть из файла CSV. В день, когда "
                    "завезённое распродано, спрос был не меньше проданного: оценка это учитывает.")
                     .arg(name(0), name(1), name(2)),
                 this);
  headers_->setWordWrap(true);
  headers_->setTextFormat(Qt::PlainText);
  open_ = new QPushButton(tr("Открыть файл CSV…"), this);
  connect(open_, &QPushButton::clicked, this, &DemandWindow::openWithDialog);

  // Column 0 and row 0 hold the running numbers, so record cell (0, 0) sits at grid cell (1, 1).
  // Each conversion between the two shifts by one.
  grid_->SetFixedCols(1);
  grid_->SetFixedRows(1);
  grid_->SetDefaultColWidth(fontMetrics().horizontalAdvance(QStringLiteral("SPID-инфо: завезено")) + 12);
  ranges_ = new TRangeCommands(this, {grid_}, grid_, MostCols, stack_);
  ranges_->SetGrowingRows(grid_, MostRows);
  // Installed after the range commands' filter, so that it comes first.
  grid_->InplaceEditor()->installEventFilter(this);
  // A single shot with no delay fires once control is back in the event loop. A paste that changes
  // hundreds of cells restarts the timer hundreds of times, yet leads to one Refresh.
  refresh_->setSingleShot(true);
  refresh_->setInterval(0);
  connect(refresh_, &QTimer::timeout, this, [this] { Refresh(); });
  // Undo and redo change the grid without passing through this class, so the model's own signals
  // are what keeps the figures in step with them.
  QAbstractItemModel *Model = grid_->model();
  for (auto Signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::columnsInserted,
                      &QAbstractItemModel::rowsRemoved, &QAbstractItemModel::columnsRemoved})
    connect(Model, Signal, refresh_, qOverload<>(&QTimer::start));
  connect(Model, &QAbstractItemModel::dataChanged, refresh_, qOverload<>(&QTimer::start));

  note_ = new QLabel(this);
  note_->setWordWrap(true);
  note_->setTextFormat(Qt::PlainText);
  note_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  auto *Status = new QLabel(this);
  Status->setWordWrap(true);
  Status->setTextFormat(Qt::PlainText);
  connect(ranges_, &TRangeCommands::StatusMessage, Status, &QLabel::setText);
  connect(this, &DemandWindow::StatusMessage, Status, &QLabel::setText);

  // A tab per title, each a page that scrolls where the window is too
  // small for its figures and chart, so that neither is squeezed.
  titleTabs_ = new QTabWidget(this);
  titleTabs_->setElideMode(Qt::ElideNone);
  titleTabs_->setUsesScrollButtons(true);
  for (int t = 0; t < TitleCount; ++t) {
    auto *Scroll = new QScrollArea(titleTabs_);
    Scroll->setWidgetResizable(true);
    Scroll->setFrameShape(QFrame::NoFrame);
    auto *Page = new QWidget(Scroll);
    auto *PageLayout = new QVBoxLayout(Page);
    // A reference to the slot in the array, so that the assignment below stores the label in
    // figures_; charts_ is filled the same way.
    QLabel *&Figures = figures_[static_cast<std::size_t>(t)];
    Figures = new QLabel(Page);
    Figures->setWordWrap(true);
    Figures->setTextFormat(Qt::PlainText);
    Figures->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    QChartView *&View = charts_[static_cast<std::size_t>(t)];
    View =
        DetailsParts::makeChartView(Page, [this, t](QChart *Chart, const QPointF &Place) { hoverAt(t, Chart, Place); });
    View->setRenderHint(QPainter::Antialiasing);
    View->setMinimumSize(MinChartWidth, MinChartHeight);
    PageLayout->addWidget(Figures);
    PageLayout->addWidget(View, 1);
    Scroll->setWidget(Page);
    titleTabs_->addTab(Scroll, name(t));
  }
  plans_ = new WeekPlansPanel(titleTabs_);
  titleTabs_->addTab(plans_, tr("План на неделю"));

  week_ = new WeekChoice(this);
  // Set before the signal is connected, so that showing the stored view does not itself ask for a
  // refresh.
  week_->SetView(target_.Record->View());
  connect(week_, &WeekChoice::Changed, refresh_, qOverload<>(&QTimer::start));
  dates_ = new QLabel(this);
  dates_->setWordWrap(true);
  dates_->setTextFormat(Qt::PlainText);
  dates_->hide();
  kindBox_ = new QComboBox(this);
  connect(kindBox_, &QComboBox::currentIndexChanged, refresh_, qOverload<>(&QTimer::start));
  auto *KindLabel = new QLabel(tr("Таблица спроса для дней:"), this);
  KindLabel->setTextFormat(Qt::PlainText);
  KindLabel->setBuddy(kindBox_);

  auto *Buttons = new QDialogButtonBox(this);
  fill_ = Buttons->addButton(tr("Заполнить таблицу спроса"), QDialogButtonBox::AcceptRole);
  cancel_ = Buttons->addButton(tr("Отмена"), QDialogButtonBox::RejectRole);
  fill_->setDefault(false);
  fill_->setAutoDefault(false);
  cancel_->setAutoDefault(false);
  // Goes to Fill and not to accept: Fill accepts the dialog itself once it has succeeded, so a
  // record that does not read leaves the window open.
  connect(fill_, &QPushButton::clicked, this, [this] { Fill(); });
  // "Отмена" is the choice to drop what was typed: no question.
  connect(cancel_, &QPushButton::clicked, this, [this] { QDialog::reject(); });

  auto *Top = new QHBoxLayout;
  Top->addWidget(headers_, 1);
  Top->addWidget(open_, 0, Qt::AlignTop);
  // The grid beside the titles' tabs: each as tall as the window allows.
  auto *Split = new QSplitter(Qt::Horizontal, this);
  Split->setChildrenCollapsible(false);
  // The kinds of day and the recency above the grid, so that the charts
  // keep their height.
  auto *Left = new QWidget(Split);
  auto *LeftLayout = new QVBoxLayout(Left);
  LeftLayout->setContentsMargins(0, 0, 0, 0);
  LeftLayout->addWidget(week_);
  LeftLayout->addWidget(dates_);
  LeftLayout->addWidget(grid_, 1);
  Split->addWidget(Left);
  Split->addWidget(titleTabs_);
  Split->setStretchFactor(0, 1);
  Split->setStretchFactor(1, 1);
  auto *Layout = new QVBoxLayout(this);
  Layout->addLayout(Top);
  Layout->addWidget(Split, 1);
  Layout->addWidget(note_);
  Layout->addWidget(Status);
  auto *Bottom = new QHBoxLayout;
  Bottom->addWidget(KindLabel);
  Bottom->addWidget(kindBox_);
  Bottom->addStretch(1);
  Bottom->addWidget(Buttons);
  Layout->addLayout(Bottom);
  grid_->setMinimumSize(MinGridWidth, MinGridHeight);
  setMinimumSize(MinimumWidth, MinimumHeight);
  resize(1100, 760);

  TTextBlock Record = target_.Record->Record();
  if (Record.empty()) {
    // With nothing stored, the grid starts with a header the reader is meant to know: the day,
    // then delivered and sold for each title.
    std::vector<QString> Header{tr("День")};
    for (int t = 0; t < TitleCount; ++t) {
      Header.push_back(tr("%1: завезено").arg(name(t)));
      Header.push_back(tr("%1: продано").arg(name(t)));
    }
    Record.push_back(Header);
  }
  setGridRecord(Record);
  // Read back from the grid and not copied from Record, because GridRecord drops empty cells at
  // the end. HasUnfilledChanges compares with the same trimmed form, so an untouched window counts
  // as unchanged. It must be taken before the user can edit.
  opened_ = GridRecord();
  // A kept record that no longer reads opens at the cell to mend.
  if (!Refresh() && faultCell_)
    grid_->SetCurrent(faultCell_->first, faultCell_->second);
  else
    grid_->SetCurrent(1, std::min(2, grid_->RowCount() - 1));
}

// done() stops the plans as well; this covers a window destroyed without being closed through it.
DemandWindow::~DemandWindow() { plans_->Stop(); }

// Writes the record straight into the grid, past the undo stack, so that the opening state cannot
// be undone. Pastes and opened files use pushGridRecord instead.
void DemandWindow::setGridRecord(const TTextBlock &Record) {
  std::size_t Widest = 0;
  for (const auto &Row : Record)
    Widest = std::max(Widest, Row.size());
  // Wide enough for the widest row, but never narrower than the full set of columns nor wider than
  // MostCols. With three titles RecordCols is 7: a record of 4 columns still gets 8 grid columns,
  // one of 10 gets 11.
  grid_->SetColCount(std::clamp(1 + static_cast<int>(Widest), 1 + RecordCols, MostCols));
  grid_->SetRowCount(std::min(MostRows, 1 + static_cast<int>(Record.size()) + SpareRows));
  for (std::size_t r = 0; r < Record.size(); ++r)
    for (std::size_t c = 0; c < Record[r].size(); ++c)
      grid_->SetCell(static_cast<int>(c) + 1, static_cast<int>(r) + 1, Record[r][c].toStdString());
  numberLinesAndColumns();
}

// Replaces the whole record by one undoable command. It lists just the cells whose text differs,
// so the old record is restored in a single undo step however large the new one is.
void DemandWindow::pushGridRecord(const QString &CommandText, const TTextBlock &Record) {
  std::size_t Widest = 0;
  for (const auto &Row : Record)
    Widest = std::max(Widest, Row.size());
  // Kept from before the change, since the command needs both sizes to go back and forth.
  const int ColsBefore = grid_->ColCount(), RowsBefore = grid_->RowCount();
  const int Cols = std::clamp(1 + static_cast<int>(Widest), 1 + RecordCols, MostCols);
  const int Rows = std::min(MostRows, 1 + static_cast<int>(Record.size()) + SpareRows);
  std::vector<TCellChange> Changes;
  // Runs over the larger of the old and new extents, so that cells of a longer or wider old record
  // are visited too and get cleared.
  for (int r = 1; r < std::max(Rows, RowsBefore); ++r)
    for (int c = 1; c < std::max(Cols, ColsBefore); ++c) {
      const std::size_t R = static_cast<std::size_t>(r - 1), C = static_cast<std::size_t>(c - 1);
      std::string Before = grid_->GetCell(c, r);
      // Rows may differ in length. A cell the new record lacks counts as empty, which is what
      // removes old text there.
      std::string After = R < Record.size() && C < Record[R].size() ? Record[R][C].toStdString() : std::string();
      if (Before != After)
        Changes.push_back({grid_, c, r, std::move(Before), std::move(After)});
    }
  auto *Edit = new TTableEdit(CommandText, std::move(Changes));
  // The grid only grows here: the larger of the two sizes is kept. Undo has the size from before
  // to return to.
  Edit->SetColumns(grid_, ColsBefore, std::max(Cols, ColsBefore));
  Edit->SetRows(grid_, RowsBefore, std::max(Rows, RowsBefore));
  // The stack takes ownership of the command and runs its redo at once, so the callers can call
  // Refresh straight after.
  stack_->push(Edit);
}

// Replaces the record from its first cell, wherever the current cell is. Returns false, with
// nothing changed, when the text is not a range.
bool DemandWindow::PasteRecord(const QString &Text) {
  if (!IsRangeText(Text))
    return false;
  // The limits leave out the caption row and column. Cells beyond them are counted in Dropped and
  // reported in the status line.
  const TRangeRead Read = ReadRangeText(Text, MostRows - 1, MostCols - 1);
  pushGridRecord(tr("Вставить запись"), Read.Cells);
  Refresh();
  QString Status = tr("Вставлена запись: строк %1").arg(Read.Cells.size());
  if (Read.Dropped > 0)
    Status += QLatin1Char(' ') + tr("(не поместилось ячеек: %1)").arg(Read.Dropped);
  emit StatusMessage(Status);
  return true;
}

// Qt sends a ShortcutOverride before the KeyPress. Accepting the first makes the key arrive as a
// KeyPress instead of triggering a shortcut, so both are claimed but the action is done on the
// KeyPress alone; otherwise it would run twice.
bool DemandWindow::eventFilter(QObject *Watched, QEvent *Event) {
  if (Watched == grid_->InplaceEditor() &&
      (Event->type() == QEvent::ShortcutOverride || Event->type() == QEvent::KeyPress)) {
    auto *Key = static_cast<QKeyEvent *>(Event);
    // The cell's editor keeps its text on Esc; the window hears it.
    if (Key->key() == Qt::Key_Escape && Key->modifiers() == Qt::NoModifier) {
      Event->accept();
      if (Event->type() == QEvent::KeyPress)
        reject();
      return true;
    }
    if (Key->matches(QKeySequence::Paste)) {
      const QString Text = QApplication::clipboard()->text();
      // A range pasted into the first cell replaces the record; elsewhere the text is taken only
      // if it begins with a header. A bare block of numbers pasted into column 3 falls through to
      // the filters installed earlier and lands at the current cell's handling as an ordinary
      // paste.
      const bool First = grid_->Col() == 1 && grid_->Row() == 1;
      if (IsRangeText(Text) && (First || startsWithHeader(Text))) {
        Event->accept();
        if (Event->type() == QEvent::KeyPress && First)
          PasteRecord(Text);
        else if (Event->type() == QEvent::KeyPress)
          pasteWithHeader(Text);
        return true;
      }
    }
  }
  return QDialog::eventFilter(Watched, Event);
}

// Compares contents, not the undo stack: text typed and then taken back counts as no change.
bool DemandWindow::HasUnfilledChanges() const { return GridRecord() != opened_; }

// Reached by Esc and by the window's close button. The cancel button calls QDialog::reject
// directly and Fill ends in accept, so neither asks the question.
void DemandWindow::reject() {
  if (HasUnfilledChanges()) {
    QMessageBox Box(QMessageBox::Question, windowTitle(),
                    tr("Закрыть окно? Изменённая запись продаж не попадёт ни в таблицу спроса, ни в задачу."),
                    QMessageBox::Discard | QMessageBox::Cancel, this);
    Box.setTextFormat(Qt::PlainText);
    Box.button(QMessageBox::Discard)->setText(tr("Закрыть без заполнения"));
    Box.button(QMessageBox::Cancel)->setText(tr("Продолжить ввод"));
    // Enter and Esc in the question both mean going on with the record, so a second hasty key
    // press does not lose it.
    Box.setDefaultButton(QMessageBox::Cancel);
    Box.setEscapeButton(QMessageBox::Cancel);
    Box.setWindowModality(Qt::WindowModal);
    if (Box.exec() != QMessageBox::Discard)
      return;
  }
  QDialog::reject();
}

// accept and reject both end here, which makes it the one place to stop the plans and keep the
// window's place. Without placed_ there is no place worth keeping, so the stored one is left
// alone.
void DemandWindow::done(int Result) {
  plans_->Stop();
  if (placed_)
    KeepWindowPlace(this, PlaceKey);
  QDialog::done(Result);
}

void DemandWindow::showEvent(QShowEvent *Event) {
  PlaceAsShown(this, PlaceKey, placed_);
  QDialog::showEvent(Event);
}

// One row is enough to tell a header, so the rest of a long clipboard text is not turned into
// cells. An empty range has no front row, hence the test before it.
bool DemandWindow::startsWithHeader(const QString &Text) const {
  const TRangeRead Read = ReadRangeText(Text, 1, MostCols - 1);
  return !Read.Cells.empty() && IsSalesRecordHeader(Read.Cells.front(), target_.Titles->Names());
}

// Chooses between adding days and replacing the record. Either way the change is one undoable
// command.
void DemandWindow::pasteWithHeader(const QString &Text) {
  const TTextBlock Held = GridRecord();
  const TRangeRead Read = ReadRangeText(Text, MostRows - 1, MostCols - 1);
  // Spreadsheets may copy spaces and empty cells at the end of a row; without trimming, such a
  // header would look different and the paste would replace the record instead of adding to it.
  const auto trimmed = [](std::vector<QString> Row) {
    for (QString &Cell : Row)
      Cell = Cell.trimmed();
    while (!Row.empty() && Row.back().isEmpty())
      Row.pop_back();
    return Row;
  };
  // Days under the very header the grid has go below its days; any other
  // record with its header is a record of its own, as if pasted into the
  // first cell.
  if (Held.size() > 1 && !Read.Cells.empty() && trimmed(Read.Cells.front()) == trimmed(Held.front())) {
    TTextBlock Record = Held;
    // Skips the pasted header. With a header and 30 days held, and a header and 7 days pasted,
    // Record has 38 rows and the message tells of 38 - 31 = 7 days.
    Record.insert(Record.end(), Read.Cells.begin() + 1, Read.Cells.end());
    // Cuts what the grid cannot hold. The count in the message is taken after this, so it names
    // the rows that were kept, not those pasted.
    Record.resize(std::min<std::size_t>(Record.size(), MostRows - 1));
    pushGridRecord(tr("Вставить дни"), Record);
    Refresh();
    emit StatusMessage(tr("Под запись добавлено дней: %1 (заголовок вставленного совпал с её заголовком)")
                           .arg(Record.size() - Held.size()));
    return;
  }
  PasteRecord(Text);
}

// numberedRows_ and numberedCols_ remember how far the captions have been written, so repeated
// calls write only the new ones. The corner cell, index 0 of both, stays without a number.
void DemandWindow::numberLinesAndColumns() {
  for (; numberedRows_ < grid_->RowCount(); ++numberedRows_)
    if (numberedRows_ > 0)
      grid_->SetCell(0, numberedRows_, std::to_string(numberedRows_));
  for (; numberedCols_ < grid_->ColCount(); ++numberedCols_)
    if (numberedCols_ > 0)
      grid_->SetCell(numberedCols_, 0, std::to_string(numberedCols_));
}

// Searches upwards for the last row with any text and makes sure SpareRows empty ones follow it.
// Were SpareRows 5 and the last filled row 40, the grid would need 1 + 40 + 5 = 46 rows with the
// caption row. It never shrinks the grid, so rows do not vanish while the user types.
void DemandWindow::keepSpareRows() {
  int Last = 0;
  for (int r = grid_->RowCount() - 1; r > 0 && Last == 0; --r)
    for (int c = 1; c < grid_->ColCount(); ++c)
      if (!grid_->GetCell(c, r).empty()) {
        Last = r;
        break;
      }
  const int Wanted = std::min(MostRows, Last + 1 + SpareRows);
  if (Wanted > grid_->RowCount())
    grid_->SetRowCount(Wanted);
}

// Returns the block from the first cell to the last row and column that hold text. Empty rows and
// columns before or inside it stay, so that places in the record match the grid's numbers. Text in
// column 2 of row 1 and in column 1 of row 5 gives five rows of two cells; an empty grid gives an
// empty block.
TTextBlock DemandWindow::GridRecord() const {
  int LastRow = 0, LastCol = 0;
  for (int r = 1; r < grid_->RowCount(); ++r)
    for (int c = 1; c < grid_->ColCount(); ++c)
      if (!grid_->GetCell(c, r).empty()) {
        LastRow = r;
        LastCol = std::max(LastCol, c);
      }
  TTextBlock Record;
  for (int r = 1; r <= LastRow; ++r) {
    std::vector<QString> &Row = Record.emplace_back();
    for (int c = 1; c <= LastCol; ++c)
      Row.push_back(QString::fromStdString(grid_->GetCell(c, r)));
  }
  return Record;
}

QString DemandWindow::gridText() const { return RangeText(GridRecord()); }

// Rebuilds everything shown from the grid's text and the choices, and returns whether there is a
// table to fill in. It may be called directly when the result is needed at once, as after a paste,
// or comes from the timer.
bool DemandWindow::Refresh() {
  // This pass covers the changes the timer was waiting for. Rows and captions added below may
  // start it again, but the next pass then finds nothing left to add.
  refresh_->stop();
  keepSpareRows();
  numberLinesAndColumns();
  const TSalesRecordRead Read = ParseSalesRecordText(gridText(), target_.Titles->Names());
  record_ = Read.Record;
  // Dropped before anything can go wrong, so that an unreadable record leaves no results of the
  // earlier one behind.
  table_.reset();
  whole_.reset();
  weekDemand_.reset();
  const TRecordView View = week_->View();
  bool HasDays = false;
  if (record_)
    for (const auto &Days : record_->Days)
      HasDays = HasDays || !Days.empty();
  // Tells the choice whether kinds of day can be told apart, with the reason where they cannot.
  week_->SetDatesAvailable(record_ && record_->Dates.HasDates,
                           record_ ? tr("Дни недели не различить: %1.").arg(record_->Dates.Reason) : QString());
  QString Dates;
  // Said only if the user asked for kinds of day and there are days; with all days alike, missing
  // dates change nothing worth a warning.
  if (record_ && !record_->Dates.HasDates && View.Grouping != TDayGrouping::AllDays && HasDays)
    Dates = tr("Дни недели не различить: %1. Все дни считаются одинаковыми.").arg(record_->Dates.Reason);
  else if (record_ && record_->Dates.HasDates && !record_->Dates.OrderNote.isEmpty())
    Dates = tr("В записи %1: порядок строк на оценку не влияет, возраст дня считается по его дате.")
                .arg(record_->Dates.OrderNote);
  dates_->setText(Dates);
  dates_->setVisible(!Dates.isEmpty());
  if (record_ && HasDays)
    weekDemand_ = WeekOfRecord(*record_, View);
  // Must come after weekDemand_ is set and before shownKind: the box has to list the kinds of the
  // current grouping, or its index could point past the end of Kinds.
  updateKinds();
  const int Kind = shownKind();
  const TKindDemand *Shown = weekDemand_ ? &weekDemand_->Kinds[static_cast<std::size_t>(Kind)] : nullptr;
  const TDatedRecord Dated = record_ ? DatedRecordOf(*record_) : TDatedRecord{};
  for (int t = 0; t < TitleCount; ++t) {
    const auto T = static_cast<std::size_t>(t);
    // An estimate with zero days is the mark by which showTitle and mergeNote know a title without
    // data.
    estimates_[T] = Shown ? Shown->Estimate[T] : TDemandEstimate{{}, {}, 0, 0, 0};
    // The sales of the days the estimate is of: the kind's, or all days'
    // where the kind takes the estimate of all days.
    std::vector<TSalesDay> Sales;
    for (const TDatedDay &Day : Dated[T])
      if (Shown && (Shown->TooShort[T] || weekDemand_->Grouping == TDayGrouping::AllDays ||
                    DayGroupOf(weekDemand_->Grouping, Day.Weekday) == Kind))
        Sales.push_back(Day.Figures);
    // The sales taken as if they were the demand, over the same days as the estimate, so that the
    // two distributions in the chart can be compared.
    sales_[T] = SalesAsDemand(Sales);
  }
  if (Shown) {
    table_ = Shown->Table;
    whole_ = Shown->Whole;
  }
  for (int t = 0; t < TitleCount; ++t)
    showTitle(t);
  // Comes after the estimates, as it reads weekDemand_.
  planWeek();

  faultCell_.reset();
  // The reader's line and column count from 1, as the grid's rows and columns do past the
  // captions, so they serve as grid indexes unchanged. A fault without a place, or with one
  // outside the grid, leaves faultCell_ empty and gets the note without a cell.
  if (!record_ && Read.Line > 0 && Read.Line < grid_->RowCount() && Read.Column > 0 && Read.Column < grid_->ColCount())
    faultCell_ = std::pair(Read.Column, Read.Line);
  if (!record_ && faultCell_)
    note_->setText(tr("Запись не прочитать: %1. Исправьте эту ячейку (строка %2, столбец %3), и таблицу спроса можно "
                      "будет заполнить.")
                       .arg(Read.Error)
                       .arg(Read.Line)
                       .arg(Read.Column));
  else if (!record_)
    note_->setText(
        tr("Запись не прочитать: %1. Исправьте запись, и таблицу спроса можно будет заполнить.").arg(Read.Error));
  else if (!HasDays)
    note_->setText(tr("В записи нет ни одного дня: введите под заголовками завезённое и проданное по дням."));
  else if (table_->MergedLevels > 0)
    note_->setText(mergeNote());
  else
    note_->setText(tr("Уровней спроса в таблице будет %1.").arg(whole_->Level.size()));
  return table_.has_value();
}

// Needs table_ to be set; callers test MergedLevels first. Titles without days are passed over,
// and a moved share of 0.0123 reads as 1.2 %.
QString DemandWindow::mergeNote() const {
  QString Note = tr("В записи %1 уровней спроса, а таблица вмещает %2: %3 из них слиты с соседними так, что у "
                    "каждой газеты остались её средний спрос, наименьший и наибольший уровни; вероятность "
                    "перенесена не дальше чем на %4 экз.")
                     .arg(table_->UnionLevels)
                     .arg(MaxLevelCount)
                     .arg(table_->MergedLevels)
                     .arg(table_->LargestShift);
  for (int t = 0; t < TitleCount; ++t)
    if (estimates_[static_cast<std::size_t>(t)].Days > 0)
      Note += QLatin1Char(' ') + tr("У «%1» перенесено %2 % вероятности.")
                                     .arg(target_.Titles->Name(t))
                                     .arg(number(100 * table_->MovedProbability[static_cast<std::size_t>(t)], 1));
  return Note;
}

// Shows what Refresh has put into estimates_ and sales_ for the title, so it must run after both
// are filled. The cases go from the general to the particular: no record, no columns, no days, and
// only then figures.
void DemandWindow::showTitle(int Title) {
  const auto T = static_cast<std::size_t>(Title);
  const TDemandEstimate &Estimate = estimates_[T];
  QString Figures;
  if (!record_)
    Figures = QString();
  else if (!record_->HasColumns[T])
    Figures = tr("В записи нет столбцов этой газеты: её частоты в таблице спроса станут нулями.");
  else if (Estimate.Days == 0)
    Figures = tr("В записи нет дней этой газеты: её частоты в таблице спроса станут нулями.");
  else {
    Figures = tr("Дней: %1, из них распродано: %2\nСредние продажи: %3 экз.\nОценка среднего спроса: %4 экз.\n"
                 "Хвост оценки: %5 %")
                  .arg(Estimate.Days)
                  .arg(Estimate.SoldOutDays)
                  .arg(number(MeanDemand(sales_[T]), 2))
                  .arg(number(MeanDemand(Estimate), 2))
                  .arg(number(100 * Estimate.TailMass, 1));
    // The tail is the share of days that sold out at the highest level, where the record gives a
    // lower bound of demand but no upper one; hence the last level is the one named.
    if (HasLargeTail(Estimate))
      Figures += QLatin1Char('\n') + tr("Внимание: в %1 % дней газета кончалась при %2 экз., и спрос в эти дни был "
                                        "не меньше %2, а насколько больше, запись сказать не может.")
                                         .arg(number(100 * Estimate.TailMass, 1))
                                         .arg(Estimate.Level.back());
    Figures += weekWords(Title);
  }
  figures_[T]->setText(Figures);

  std::vector<DetailsParts::TStemSeries> Shown;
  // Left empty for a title without days, which still gets a chart, so that the stems of an earlier
  // record do not stay on the screen.
  if (Estimate.Days > 0)
    Shown = {stems(sales_[T], tr("Продажи как спрос")), stems(Estimate, tr("Оценка спроса"))};
  // A view on a tab not yet laid out can report a small width, so the view's minimum width sets
  // the floor.
  const int Pixels = std::max(charts_[T]->width() - 80, MinChartWidth - 80);
  QChart *Chart =
      DetailsParts::makeStemChart(DecimalSeparator(), Shown, tr("Спрос, экз. в день"), tr("Доля дней, %"), Pixels);
  // setChart does not delete the chart it replaces but leaves it to the caller. It is fetched
  // before the swap and deleted after it, when the view no longer uses it.
  QChart *Old = charts_[T]->chart();
  charts_[T]->setChart(Chart);
  delete Old;
}

void DemandWindow::hoverAt(int Title, QChart *Chart, const QPointF &Place) {
  const DetailsParts::TStemPoint Stem = DetailsParts::markNearestStem(Chart, Place);
  const QList<QAbstractSeries *> Series = Chart->series();
  // With no stem near the pointer, or an index outside the chart's series, the old tip is hidden
  // rather than left standing beside the wrong place.
  if (Stem.Series < 0 || Stem.Series >= Series.size()) {
    QToolTip::hideText();
    return;
  }
  hoverText_ = tr("%1: спрос %2 экз. в %3 % дней")
                   .arg(Series[Stem.Series]->name(), number(Stem.Value.x(), 0), number(Stem.Value.y(), 1));
  QToolTip::showText(QCursor::pos(), hoverText_, charts_[static_cast<std::size_t>(Title)]);
}

// Lays a parsed record out as the grid shows it: the day if given, then a pair of columns for each
// title present. The order is fixed, whatever order the file's columns had.
TTextBlock DemandWindow::recordOf(const TSalesRecord &Record) const {
  std::vector<QString> Header;
  if (Record.HasDayColumn)
    Header.push_back(tr("День"));
  for (int t = 0; t < TitleCount; ++t)
    if (Record.HasColumns[static_cast<std::size_t>(t)]) {
      Header.push_back(tr("%1: завезено").arg(target_.Titles->Name(t)));
      Header.push_back(tr("%1: продано").arg(target_.Titles->Name(t)));
    }
  TTextBlock Block{Header};
  // One position per title in its list of days, moved on as the rows go by. This relies on Row[t]
  // listing its row numbers in ascending order.
  std::array<std::size_t, TitleCount> Next{};
  for (int32_t r = 0; r < Record.RowCount; ++r) {
    std::vector<QString> &Row = Block.emplace_back();
    if (Record.HasDayColumn)
      Row.push_back(CellTextOf(Record.DayText(r)).Text);
    for (std::size_t t = 0; t < TitleCount; ++t) {
      if (!Record.HasColumns[t])
        continue;
      std::size_t &i = Next[t];
      // A title need not have a day on each row. With Row[t] = {0, 2} and three rows, rows 0 and 2
      // take its first and second day, and row 1 gets two empty cells, which keep the columns
      // after them in line.
      if (i < Record.Row[t].size() && Record.Row[t][i] == r) {
        Row.push_back(QString::number(Record.Days[t][i].Delivered));
        Row.push_back(QString::number(Record.Days[t][i].Sold));
        ++i;
      } else {
        Row.insert(Row.end(), 2, QString());
      }
    }
  }
  return Block;
}

// Reads and parses the whole file before the grid is touched, so a failure changes nothing but the
// status line. Success replaces the record by one undoable command.
bool DemandWindow::OpenFile(const QString &Path) {
  const QString Shown = QDir::toNativeSeparators(Path);
  // Returns false itself, so that each failed check below can report and leave in one statement.
  const auto fail = [&](const QString &Reason) {
    emit StatusMessage(tr("Не удалось прочитать файл «%1»: %2.").arg(Shown, Reason));
    return false;
  };
  const TFileBytes File = ReadRegularFile(Path, MaxFileSize);
  if (File.TooLarge)
    return fail(tr("он больше %1 МБ, а записи продаж меньше").arg(MaxFileSize / (1024 * 1024)));
  if (!File.Data)
    return fail(File.Reason);
  const TSalesRecordRead Read = ParseSalesRecord(*File.Data, target_.Titles->Names(), {MaxDays, MaxLineLength});
  if (!Read.Record)
    return fail(Read.Error);
  pushGridRecord(tr("Открыть «%1»").arg(QFileInfo(Path).fileName()), recordOf(*Read.Record));
  Refresh();
  emit StatusMessage(tr("Прочитан файл «%1»: дней %2.").arg(Shown).arg(Read.Record->RowCount));
  return true;
}

void DemandWindow::openWithDialog() {
  QFileDialog Dialog(this, tr("Открыть запись продаж"));
  Dialog.setAcceptMode(QFileDialog::AcceptOpen);
  Dialog.setFileMode(QFileDialog::ExistingFile);
  Dialog.setNameFilters({tr("Таблицы CSV (*.csv *.txt)"), tr("Все файлы (*)")});
  Dialog.setDirectory(LastFolder());
  if (Dialog.exec() != QDialog::Accepted || Dialog.selectedFiles().isEmpty())
    return;
  const QString Chosen = Dialog.selectedFiles().front();
  // Done before the file is read, so the folder is remembered even if the file turns out not to be
  // a sales record.
  RememberFolder(Chosen);
  OpenFile(Chosen);
}

// Writes the demand of the kind of day now shown into the target's table, stores the record with
// it and closes the window. Returns false, leaving the target as it was, if there is no table.
bool DemandWindow::Fill() {
  // Read here as well because Refresh tells only whether it succeeded, while the place of the
  // fault is needed below.
  const TSalesRecordRead Read = ParseSalesRecordText(gridText(), target_.Titles->Names());
  if (!Refresh()) {
    // The cell the reader names becomes current, so that it can be mended.
    if (Read.Line > 0 && Read.Line < grid_->RowCount() && Read.Column > 0 && Read.Column < grid_->ColCount()) {
      grid_->SetCurrent(Read.Column, Read.Line);
      grid_->setFocus();
    }
    emit StatusMessage(tr("Таблица спроса не заполнена.") + QLatin1Char(' ') + note_->text());
    return false;
  }
  // The table the window has told of.
  const TWholeDemand &Whole = *whole_;
  // whole_ has a value here because Refresh returned true; it holds the demand in whole numbers
  // for the kind chosen in the box.
  const int Levels = static_cast<int>(Whole.Level.size());
  TStringGrid *Demand = target_.Demand;
  std::vector<TCellChange> Changes;
  // Collects a cell only if its text changes, which keeps the undo command small.
  auto change = [&](const TTableCell &Cell, std::string After) {
    std::string Before = Demand->GetCell(Cell.Col, Cell.Row);
    if (Before != After)
      Changes.push_back({Demand, Cell.Col, Cell.Row, std::move(Before), std::move(After)});
  };
  // Every column, the hidden ones too: "+" shows nothing of the old table.
  for (int k = 0; k < TCaseTables::DemandCols; ++k) {
    const auto K = static_cast<std::size_t>(k);
    // Columns past the last level are emptied. With 12 levels, k from 0 to 11 get figures and the
    // rest get empty text.
    change(TableLayout::LevelCell(k), k < Levels ? std::to_string(Whole.Level[K]) : std::string());
    for (int t = 0; t < TitleCount; ++t)
      change(TableLayout::FrequencyCell(t, k),
             k < Levels ? std::to_string(Whole.Frequency[static_cast<std::size_t>(t)][K]) : std::string());
  }
  auto *Edit = new TTableEdit(tr("Заполнить таблицу спроса по истории продаж"), std::move(Changes));
  // One column more than there are levels, for the caption column.
  Edit->SetColumns(Demand, Demand->ColCount(), Levels + 1);
  const TTextBlock Kept = GridRecord();
  // A record too large to be kept with the case is replaced by an empty one and a default view, so
  // that no older record stays beside a table it did not produce. The table is filled all the
  // same, and the status says so.
  const bool Fits = RecordFits(Kept);
  Edit->SetRecord(target_.Record, target_.Record->Record(), Fits ? Kept : TTextBlock());
  Edit->SetRecordView(target_.Record, target_.Record->View(), Fits ? week_->View() : TRecordView{});

  QString Status = tr("Таблица спроса заполнена по истории продаж: уровней спроса %1, частоты каждой газеты "
                      "в сумме %2.")
                       .arg(Levels)
                       .arg(WholeDemandTotal);
  if (weekDemand_->Grouping != TDayGrouping::AllDays)
    Status +=
        QLatin1Char(' ') + tr("Таблица — для дней вида «%1».").arg(DayKindName(weekDemand_->Grouping, shownKind()));
  if (table_->MergedLevels > 0)
    Status += QLatin1Char(' ') + mergeNote();
  if (!Fits)
    Status +=
        QLatin1Char(' ') +
        tr("Запись с задачей не сохранена: в ней больше %1 МБ текста.").arg(CaseFile::MaxRecordSize / (1024 * 1024));
  // The command stays on the target's stack after this window is gone. So the callback captures
  // the status function and both texts by value, and never the window.
  Edit->OnApplied = [Show = target_.ShowStatus, Status, Undone = UndoneStatus(Edit->text())](bool Redo) {
    if (Show)
      Show(Redo ? Status : Undone);
  };
  // push runs the command at once, so the cells, the record, its view and OnApplied must all be
  // set before it. One undo then takes back the table and the record together.
  target_.Stack->push(Edit);
  accept();
  return true;
}

// Lists the kinds anew only when the grouping has changed, so the user's choice survives ordinary
// edits. A record without usable demand counts as all days; if kinds were listed, the choice
// starts afresh once the record reads again.
void DemandWindow::updateKinds() {
  const TDayGrouping Grouping = weekDemand_ ? weekDemand_->Grouping : TDayGrouping::AllDays;
  if (listed_ == Grouping)
    return;
  listed_ = Grouping;
  // Clearing and filling the box changes its index, which would start another refresh from within
  // this one.
  const QSignalBlocker Blocking(kindBox_);
  kindBox_->clear();
  for (int k = 0; k < DayGroupCount(Grouping); ++k)
    kindBox_->addItem(DayKindName(Grouping, k));
  // A seller orders for tomorrow: the kind of the day after the newest.
  kindBox_->setCurrentIndex(KindOfNextDay(Grouping, weekDemand_ ? weekDemand_->NewestWeekday : -1));
  kindBox_->setEnabled(DayGroupCount(Grouping) > 1);
}

// An empty box has index -1; 0 then stands for the first kind.
int DemandWindow::shownKind() const { return std::max(0, kindBox_->currentIndex()); }

// Adds the comparison of the kinds of day to a title's figures: the test, the days of each kind
// and which days are shown. Starts with a line break, as showTitle appends it to text; with all
// days alike there is nothing to compare and it is empty.
QString DemandWindow::weekWords(int Title) const {
  if (!weekDemand_ || weekDemand_->Grouping == TDayGrouping::AllDays)
    return QString();
  const auto T = static_cast<std::size_t>(Title);
  const TLogRank &Test = weekDemand_->Test[T];
  QString Words(QLatin1Char('\n'));
  // Zero degrees of freedom means there was only one group to test, so the p-value says nothing
  // and is not looked at. Otherwise 0.03 falls below Significance and counts as a difference,
  // while 0.05 itself does not.
  if (Test.DegreesOfFreedom == 0)
    Words += tr("Различается ли спрос по дням недели, сказать нельзя: дни газеты только одного вида.");
  else if (Test.PValue < Significance)
    Words += tr("По дням недели: спрос по дням недели различается (p %1).").arg(pValue(Test.PValue));
  else
    Words += tr("По дням недели: заметной разницы нет (p %1).").arg(pValue(Test.PValue));
  QStringList Kinds, Short;
  for (std::size_t k = 0; k < weekDemand_->Kinds.size(); ++k) {
    const TKindDemand &Kind = weekDemand_->Kinds[k];
    const QString Name = DayKindName(weekDemand_->Grouping, static_cast<int>(k));
    Kinds << tr("%1 — %2").arg(Name).arg(Kind.Days[T]);
    // These kinds borrow the estimate of all days, which the text below has to tell, or their
    // equal figures would pass for a finding.
    if (Kind.TooShort[T])
      Short << Name;
  }
  Words += QLatin1Char('\n') + tr("Дней каждого вида: %1.").arg(Kinds.join(QStringLiteral("; ")));
  if (!Short.isEmpty())
    Words += QLatin1Char('\n') + tr("Меньше %1 дней — слишком мало, чтобы оценить спрос: %2; для них взята оценка "
                                    "по всем дням.")
                                     .arg(MinKindDays)
                                     .arg(Short.join(QStringLiteral(", ")));
  const int Kind = shownKind();
  if (weekDemand_->Kinds[static_cast<std::size_t>(Kind)].TooShort[T])
    Words +=
        QLatin1Char('\n') +
        tr("Показана оценка по всем дням: дней вида «%1» слишком мало.").arg(DayKindName(weekDemand_->Grouping, Kind));
  else
    Words += QLatin1Char('\n') + tr("Показаны дни вида «%1».").arg(DayKindName(weekDemand_->Grouping, Kind));
  return Words;
}

// Hands the panel a new problem, or clears it with a reason, on each refresh, so that plans of an
// earlier record are not left standing.
void DemandWindow::planWeek() {
  if (!weekDemand_ || !weekDemand_->All.HasDays) {
    plans_->Clear(tr("Планов на неделю нет: в записи нет дней."));
    return;
  }
  // Tables is a callable the target may leave unset; without prices there is nothing to plan and
  // no fault to tell of, so the panel gets an empty text.
  if (!target_.Tables) {
    plans_->Clear(QString());
    return;
  }
  // The main window's tables with the demand of the first kind in place of
  // theirs, read as "=" reads them: a fault can only be the prices'.
  TCaseTables Tables = target_.Tables();
  // The first kind only completes the tables so that they can be read as a problem; Plan gets the
  // demand of all the kinds separately, through weekDemand_.
  const TWholeDemand &Whole = weekDemand_->Kinds.front().Whole;
  const int Levels = static_cast<int>(Whole.Level.size());
  for (int k = 0; k < TCaseTables::DemandCols; ++k) {
    const auto K = static_cast<std::size_t>(k);
    *TextAt(Tables, TableLayout::LevelCell(k)) = k < Levels ? QString::number(Whole.Level[K]) : QString();
    for (int t = 0; t < TitleCount; ++t)
      *TextAt(Tables, TableLayout::FrequencyCell(t, k)) =
          k < Levels ? QString::number(Whole.Frequency[static_cast<std::size_t>(t)][K]) : QString();
  }
  // Counts the caption column, so 12 levels need 13, but does not go below the least number of
  // columns a table may have.
  Tables.DemandColumns = std::max(Levels + 1, TCaseTables::MinDemandColumns);
  const TTablesRead Read = ReadProblem(Tables, DecimalSeparator());
  if (!Read.Problem) {
    const TTableCell &Cell = Read.Fault.Cell;
    // The fault may name a cell without a text, so the pointer is tested before use and empty text
    // stands in for it.
    const QString *Text = TextAt(Tables, Cell);
    plans_->Clear(
        tr("Планов на неделю нет: в главном окне не прочитать ячейку %1 — %2.")
            .arg(TableLayout::ShortCellName(Cell, target_.Titles->Names()),
                 ReadingHint(Read.Fault.Kind, Text ? Text->toStdString() : std::string(), DecimalSeparator())));
    return;
  }
  plans_->Plan(*Read.Problem, Tables.Limits, *weekDemand_, target_.Titles->Names(), DecimalSeparator());
}
