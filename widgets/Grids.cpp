#include "widgets/Grids.h"

#include "widgets/CellRule.h"
#include "widgets/GridColumnSizer.h"
#include "widgets/GridCorner.h"
#include "widgets/GridEditor.h"
#include "widgets/GridHeader.h"
#include "widgets/GridModel.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QToolTip>

#include <algorithm>
#include <utility>

TStringGrid::TStringGrid(QWidget *parent) : QTableView(parent) {
  editor_ = new TGridEditor(this, viewport());
  editor_->hide();
  setFocusProxy(editor_);

  setHorizontalHeader(new TGridHeader(Qt::Horizontal, this));
  setVerticalHeader(new TGridHeader(Qt::Vertical, this));
  model_ = new TGridModel(this);
  setModel(model_);

  horizontalHeader()->setDefaultSectionSize(64);
  verticalHeader()->setDefaultSectionSize(24);
  static_cast<TGridHeader *>(horizontalHeader())->setThickness(24);
  static_cast<TGridHeader *>(verticalHeader())->setThickness(64);

  setShowGrid(true);
  setGridStyle(Qt::SolidLine);
  setCornerButtonEnabled(false);
  setWordWrap(false);
  setTextElideMode(Qt::ElideNone);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setTabKeyNavigation(false);
  setFrameShape(QFrame::Box);
  setFrameShadow(QFrame::Plain);
  setLineWidth(1);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

  corner_ = new TGridCorner(this);
  setupColumnSizing();

  connect(editor_, &QLineEdit::textEdited, this, &TStringGrid::editorEdited);
  // The view updates its editors' geometry after a section resize only from
  // a timer; the grid's editor follows its cell at once.
  connect(horizontalHeader(), &QHeaderView::sectionResized, this, &TStringGrid::placeEditor);
  connect(verticalHeader(), &QHeaderView::sectionResized, this, &TStringGrid::placeEditor);
  connect(model_, &TGridModel::cornerChanged, this, &TStringGrid::updateCorner);
  // A double click on a caption, away from a column's border (where it fits
  // the column), is the caption's.
  connect(horizontalHeader(), &QHeaderView::sectionDoubleClicked, this, [this](int section) {
    if (section >= 0 && FixedRows() > 0)
      emit CaptionDoubleClicked(section + FixedCols(), 0);
  });
  connect(verticalHeader(), &QHeaderView::sectionDoubleClicked, this, [this](int section) {
    if (section >= 0 && FixedCols() > 0)
      emit CaptionDoubleClicked(0, section + FixedRows());
  });

  model_->setFixed(1, 1);
  model_->setColCount(5);
  model_->setRowCount(5);
  updateHeaders();
  ensureCurrent();
}

TStringGrid::~TStringGrid() = default;

QLineEdit *TStringGrid::InplaceEditor() const { return editor_; }

QModelIndex TStringGrid::CellIndex(int ACol, int ARow) const {
  return model_->index(ARow - FixedRows(), ACol - FixedCols());
}

QRect TStringGrid::CellRect(int ACol, int ARow) const {
  auto span = [](const QHeaderView *header, int section, int fixed, int fixedSize) {
    // Start and size along one axis, in the grid's coordinates.
    if (section < fixed)
      return std::pair<int, int>(0, fixedSize);
    const int s = section - fixed;
    return std::pair<int, int>(header->sectionViewportPosition(s), header->sectionSize(s));
  };
  const QRect area = viewport()->geometry();
  const auto [x, w] = span(horizontalHeader(), ACol, FixedCols(), verticalHeader()->width());
  const auto [y, h] = span(verticalHeader(), ARow, FixedRows(), horizontalHeader()->height());
  const int left = ACol < FixedCols() ? verticalHeader()->geometry().left() : area.left() + x;
  const int top = ARow < FixedRows() ? horizontalHeader()->geometry().top() : area.top() + y;
  return {left, top, w, h};
}

std::string TStringGrid::GetCell(int ACol, int ARow) const { return model_->text(ACol, ARow); }

void TStringGrid::SetCell(int ACol, int ARow, const std::string &Text) {
  model_->setText(ACol, ARow, Text);
  if (ACol == Col() && ARow == Row())
    loadEditor();
}

int TStringGrid::ColCount() const { return model_->cols(); }
int TStringGrid::RowCount() const { return model_->rows(); }
int TStringGrid::FixedCols() const { return model_->fixedCols(); }
int TStringGrid::FixedRows() const { return model_->fixedRows(); }

void TStringGrid::SetColCount(int Value) {
  Value = std::max(Value, 0);
  const int row = Row();
  if (Col() >= Value) {
    // The current cell's column goes: move to the same row of the new last
    // column first.
    const QModelIndex last = CellIndex(Value - 1, row);
    if (last.isValid())
      selectionModel()->setCurrentIndex(last, QItemSelectionModel::ClearAndSelect);
    else
      selectionModel()->clear();
  }
  model_->setColCount(Value);
  updateHeaders();
  ensureCurrent();
}

void TStringGrid::SetRowCount(int Value) {
  Value = std::max(Value, 0);
  const int col = Col();
  if (Row() >= Value) {
    const QModelIndex last = CellIndex(col, Value - 1);
    if (last.isValid())
      selectionModel()->setCurrentIndex(last, QItemSelectionModel::ClearAndSelect);
    else
      selectionModel()->clear();
  }
  model_->setRowCount(Value);
  updateHeaders();
  ensureCurrent();
}

// Changing the fixed cells moves the current cell to the first cell that is
// not fixed, and gives the other columns the default width.
void TStringGrid::SetFixedCols(int Value) {
  Value = std::clamp(Value, 0, 1);
  if (Value == FixedCols())
    return;
  const int width = GetColWidth(0);
  model_->setFixed(Value, FixedRows());
  if (Value > 0)
    static_cast<TGridHeader *>(verticalHeader())->setThickness(width);
  updateHeaders();
  ensureCurrent();
}

void TStringGrid::SetFixedRows(int Value) {
  Value = std::clamp(Value, 0, 1);
  if (Value == FixedRows())
    return;
  model_->setFixed(FixedCols(), Value);
  updateHeaders();
  ensureCurrent();
}

void TStringGrid::updateHeaders() {
  horizontalHeader()->setVisible(FixedRows() > 0);
  verticalHeader()->setVisible(FixedCols() > 0);
  updateGeometries();
}

int TStringGrid::DefaultColWidth() const { return horizontalHeader()->defaultSectionSize(); }

void TStringGrid::SetDefaultColWidth(int Width) {
  horizontalHeader()->setDefaultSectionSize(Width);
  for (int c = 0; c < model_->columnCount(); ++c)
    horizontalHeader()->resizeSection(c, Width);
  static_cast<TGridHeader *>(verticalHeader())->setThickness(Width);
  updateGeometries();
}

int TStringGrid::DefaultRowHeight() const { return verticalHeader()->defaultSectionSize(); }

void TStringGrid::SetDefaultRowHeight(int Height) {
  verticalHeader()->setDefaultSectionSize(Height);
  for (int r = 0; r < model_->rowCount(); ++r)
    verticalHeader()->resizeSection(r, Height);
  static_cast<TGridHeader *>(horizontalHeader())->setThickness(Height);
  updateGeometries();
}

int TStringGrid::GetColWidth(int ACol) const {
  if (ACol < 0 || ACol >= ColCount())
    return 0;
  if (ACol < FixedCols())
    return static_cast<TGridHeader *>(verticalHeader())->thickness();
  return horizontalHeader()->sectionSize(ACol - FixedCols());
}

void TStringGrid::SetColWidth(int ACol, int Width) {
  if (ACol < 0 || ACol >= ColCount())
    return;
  if (ACol < FixedCols()) {
    static_cast<TGridHeader *>(verticalHeader())->setThickness(Width);
    updateGeometries();
  } else {
    horizontalHeader()->resizeSection(ACol - FixedCols(), Width);
  }
}

int TStringGrid::Col() const {
  const QModelIndex i = currentIndex();
  return i.isValid() ? i.column() + FixedCols() : -1;
}

int TStringGrid::Row() const {
  const QModelIndex i = currentIndex();
  return i.isValid() ? i.row() + FixedRows() : -1;
}

void TStringGrid::SetCurrent(int ACol, int ARow) {
  const QModelIndex i = CellIndex(ACol, ARow);
  if (!i.isValid())
    return;
  selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect);
  anchor_ = i;
}

void TStringGrid::ensureCurrent() {
  if (currentIndex().isValid()) {
    loadEditor();
    return;
  }
  const QModelIndex first = model_->index(0, 0);
  if (first.isValid()) {
    selectionModel()->setCurrentIndex(first, QItemSelectionModel::ClearAndSelect);
    anchor_ = first;
  } else {
    loadEditor();
  }
}

void TStringGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous) {
  QTableView::currentChanged(current, previous);
  loadEditor();
}

void TStringGrid::loadEditor() {
  if (!editor_)
    return;
  const QModelIndex i = currentIndex();
  if (!i.isValid()) {
    editor_->hide();
    return;
  }
  // setText() is not an edit: loading the cell writes nothing back.
  editor_->setText(QString::fromStdString(model_->text(Col(), Row())));
  const QString note = model_->note(Col(), Row());
  editor_->setToolTip(note);
  editor_->setAccessibleDescription(note);
  editor_->setNoted(!note.isEmpty());
  editor_->selectOnFocus(editor_->hasFocus());
  placeEditor();
  editor_->show();
}

// The view calls updateEditorGeometries() whenever its editors may have to
// move (scrolling, resizing, the headers' geometry), but places only the
// editors it opened through its delegate, each tied to one index: moving to
// another cell would close that editor and open another, hiding the focused
// widget (the focus leaves the grid for a moment) and running the delegate's
// keys (Enter commits and closes, Esc reverts). The grid has one editor for
// its whole life, always open, its focus proxy, with keys of its own, and
// places it itself from that same call.
void TStringGrid::placeEditor() {
  if (!editor_)
    return;
  const QModelIndex i = currentIndex();
  if (!i.isValid())
    return;
  editor_->setGeometry(visualRect(i));
}

void TStringGrid::editorEdited(const QString &text) {
  if (!currentIndex().isValid())
    return;
  QString cell = text;
  // The editor's own ways in keep to the rule already (its length limit,
  // the paste, the drop, the input method); whatever else put a text there
  // that breaks it, the cell takes the text as the rule has it.
  if (!CellRule().Holds(cell)) {
    const TCellRule::TTaken taken = CellRule().Take(cell, CellRule().MaxLength(), false);
    const int cursor = editor_->cursorPosition();
    cell = taken.Text;
    editor_->setText(cell);
    editor_->setCursorPosition(std::min(cursor, static_cast<int>(cell.size())));
    emit InputAdjusted(taken.Note);
  }
  // What is typed goes into the current cell alone, and a range selected
  // before is given up, as a spreadsheet does.
  if (selectionModel()->selectedIndexes().size() > 1)
    selectionModel()->select(currentIndex(), QItemSelectionModel::ClearAndSelect);
  model_->setText(Col(), Row(), cell.toStdString());
}

QString TStringGrid::takeIn(QStringView Text, bool Pasted) {
  const qsizetype kept = editor_->text().size() - editor_->selectedText().size();
  const qsizetype room = CellRule().MaxLength() - kept;
  const TCellRule::TTaken taken = CellRule().Take(Text, room, Pasted);
  if (!taken.Note.isEmpty())
    emit InputAdjusted(taken.Note);
  return taken.Text;
}

void TStringGrid::PasteText(const QString &Text) {
  if (!currentIndex().isValid() || editor_->isReadOnly())
    return;
  editor_->insert(takeIn(Text, true));
}

// Arrows and pages move the current cell; with Shift they select the range
// from the cell where the selection began (a click, or the last move
// without Shift) to the new current cell.
void TStringGrid::inputAdjusted(const QString &Note) { emit InputAdjusted(Note); }

void TStringGrid::navigate(QKeyEvent *event) {
  if (!event->modifiers().testFlag(Qt::ShiftModifier)) {
    QTableView::keyPressEvent(event);
    if (currentIndex().isValid())
      anchor_ = currentIndex();
    return;
  }
  const QModelIndex from = anchor_.isValid() ? QModelIndex(anchor_) : currentIndex();
  QKeyEvent move(event->type(), event->key(), event->modifiers() & ~Qt::ShiftModifier, event->text(),
                 event->isAutoRepeat(), static_cast<quint16>(event->count()));
  QTableView::keyPressEvent(&move);
  event->setAccepted(move.isAccepted());
  if (from.isValid() && currentIndex().isValid())
    selectRange(from, currentIndex());
  anchor_ = from;
}

void TStringGrid::keyPressEvent(QKeyEvent *event) {
  // Keys reach the grid itself only when the editor is hidden.
  QTableView::keyPressEvent(event);
}

void TStringGrid::selectRange(const QModelIndex &from, const QModelIndex &to) {
  const QModelIndex topLeft = model_->index(std::min(from.row(), to.row()), std::min(from.column(), to.column()));
  const QModelIndex bottomRight = model_->index(std::max(from.row(), to.row()), std::max(from.column(), to.column()));
  selectionModel()->select(QItemSelection(topLeft, bottomRight), QItemSelectionModel::ClearAndSelect);
}

void TStringGrid::mousePressEvent(QMouseEvent *event) {
  event->accept();
  if (event->button() != Qt::LeftButton)
    return;
  setFocus(Qt::MouseFocusReason);
  const QModelIndex i = indexAt(event->position().toPoint());
  if (!i.isValid())
    return;
  if (event->modifiers().testFlag(Qt::ShiftModifier) && currentIndex().isValid()) {
    selectRange(currentIndex(), i);
  } else {
    anchor_ = i;
    selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect);
  }
  selecting_ = true;
}

void TStringGrid::mouseMoveEvent(QMouseEvent *event) {
  event->accept();
  if (!selecting_ || !(event->buttons() & Qt::LeftButton) || !anchor_.isValid())
    return;
  // Dragging selects the range from the cell pressed to the cell under the
  // mouse; the current cell, and its editor, stay where the press was.
  const QPoint p = event->position().toPoint();
  const QPoint clamped(std::clamp(p.x(), 0, std::max(viewport()->width() - 1, 0)),
                       std::clamp(p.y(), 0, std::max(viewport()->height() - 1, 0)));
  const QModelIndex i = indexAt(clamped);
  if (i.isValid())
    selectRange(anchor_, i);
}

void TStringGrid::mouseReleaseEvent(QMouseEvent *event) {
  selecting_ = false;
  event->accept();
}

void TStringGrid::mouseDoubleClickEvent(QMouseEvent *event) { mousePressEvent(event); }

void TStringGrid::updateGeometries() {
  QTableView::updateGeometries();
  updateCorner();
}

void TStringGrid::updateEditorGeometries() {
  QTableView::updateEditorGeometries();
  placeEditor();
}

bool TStringGrid::viewportEvent(QEvent *event) {
  if (event->type() == QEvent::ToolTip) {
    showCellToolTip(static_cast<QHelpEvent *>(event));
    return true;
  }
  return QTableView::viewportEvent(event);
}

int TStringGrid::TextWidth(const QString &Text) const {
  // The text and the margins a cell leaves either side of it.
  const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
  return fontMetrics().horizontalAdvance(Text) + 2 * margin + 1;
}

bool TStringGrid::CellTextFits(int ACol, int ARow) const {
  const QString text = QString::fromStdString(model_->text(ACol, ARow));
  return text.isEmpty() || TextWidth(text) <= GetColWidth(ACol);
}

void TStringGrid::showCellToolTip(QHelpEvent *event) {
  // A cell whose text is cut shows the whole text.
  const QModelIndex i = indexAt(event->pos());
  if (!i.isValid()) {
    QToolTip::hideText();
    return;
  }
  const int col = i.column() + FixedCols(), row = i.row() + FixedRows();
  const QString note = model_->note(col, row);
  const bool cut = !CellTextFits(col, row);
  if (!cut && note.isEmpty()) {
    QToolTip::hideText();
    return;
  }
  QString tip = cut ? QString::fromStdString(model_->text(col, row)) : QString();
  if (!note.isEmpty())
    tip = tip.isEmpty() ? note : tip + QLatin1Char('\n') + note;
  QToolTip::showText(event->globalPos(), tip, viewport(), visualRect(i));
}

void TStringGrid::SetCellNote(int ACol, int ARow, const QString &Note) {
  model_->setNote(ACol, ARow, Note);
  if (editor_ && ACol == Col() && ARow == Row()) {
    editor_->setToolTip(Note);
    editor_->setAccessibleDescription(Note);
    editor_->setNoted(!Note.isEmpty());
  }
}

QString TStringGrid::CellNote(int ACol, int ARow) const { return model_->note(ACol, ARow); }

int TStringGrid::FitColWidth(int ACol) const {
  int width = 0;
  for (int row = 0; row < RowCount(); ++row) {
    const QString text = QString::fromStdString(model_->text(ACol, row));
    if (!text.isEmpty())
      width = std::max(width, TextWidth(text));
  }
  return std::max(width, DefaultRowHeight());
}

int TStringGrid::sizeHintForColumn(int column) const { return FitColWidth(column + FixedCols()); }

void TStringGrid::setupColumnSizing() {
  // The caption row's header resizes its columns itself (and fits one on a
  // double click through sizeHintForColumn); the rest is the sizer's.
  horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  auto *sizer = new TGridColumnSizer(this, this);
  for (QWidget *w :
       {viewport(), static_cast<QWidget *>(verticalHeader()->viewport()), static_cast<QWidget *>(editor_)}) {
    w->setMouseTracking(true);
    w->installEventFilter(sizer);
  }
}

void TStringGrid::updateCorner() {
  if (!corner_)
    return;
  const bool shown = FixedCols() > 0 && FixedRows() > 0;
  if (shown) {
    corner_->setGeometry(verticalHeader()->geometry().left(), horizontalHeader()->geometry().top(),
                         verticalHeader()->width(), horizontalHeader()->height());
    corner_->setText(QString::fromStdString(model_->text(0, 0)));
    corner_->raise();
  }
  corner_->setVisible(shown);
}
