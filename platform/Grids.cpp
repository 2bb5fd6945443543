#include "platform/Grids.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionHeader>
#include <QStyledItemDelegate>

#include <algorithm>
#include <limits>
#include <map>
#include <utility>

// The grid's cells: texts kept sparsely per (column, row), whatever the
// column and row counts are.
class GridModel : public QAbstractTableModel {
public:
  using QAbstractTableModel::QAbstractTableModel;

  int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : rows_; }
  int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : cols_; }

  QVariant data(const QModelIndex &index, int role) const override {
    if (!index.isValid())
      return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
    case Qt::AccessibleTextRole:
      return QString::fromStdString(text(index.column(), index.row()));
    case Qt::TextAlignmentRole:
      return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    default:
      return {};
    }
  }

  Qt::ItemFlags flags(const QModelIndex &index) const override {
    if (!index.isValid())
      return Qt::NoItemFlags;
    if (isFixed(index.column(), index.row()))
      return Qt::ItemIsEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
  }

  bool isFixed(int col, int row) const { return col < fixedCols_ || row < fixedRows_; }

  std::string text(int col, int row) const {
    const auto it = cells_.find({col, row});
    return it == cells_.end() ? std::string() : it->second;
  }

  void setText(int col, int row, const std::string &text) {
    if (text.empty())
      cells_.erase({col, row});
    else
      cells_[{col, row}] = text;
    if (col >= 0 && col < cols_ && row >= 0 && row < rows_) {
      const QModelIndex i = index(row, col);
      emit dataChanged(i, i, {Qt::DisplayRole, Qt::EditRole, Qt::AccessibleTextRole});
    }
  }

  void setColCount(int n) {
    n = std::max(n, 0);
    if (n > cols_) {
      beginInsertColumns({}, cols_, n - 1);
      cols_ = n;
      endInsertColumns();
    } else if (n < cols_) {
      beginRemoveColumns({}, n, cols_ - 1);
      cols_ = n;
      endRemoveColumns();
    }
  }

  void setRowCount(int n) {
    n = std::max(n, 0);
    if (n > rows_) {
      beginInsertRows({}, rows_, n - 1);
      rows_ = n;
      endInsertRows();
    } else if (n < rows_) {
      beginRemoveRows({}, n, rows_ - 1);
      rows_ = n;
      endRemoveRows();
    }
  }

  void setFixed(int cols, int rows) {
    fixedCols_ = std::max(cols, 0);
    fixedRows_ = std::max(rows, 0);
    if (cols_ > 0 && rows_ > 0)
      emit dataChanged(index(0, 0), index(rows_ - 1, cols_ - 1), {});
  }

  int fixedCols() const { return fixedCols_; }
  int fixedRows() const { return fixedRows_; }

private:
  std::map<std::pair<int, int>, std::string> cells_;
  int cols_ = 0;
  int rows_ = 0;
  int fixedCols_ = 0;
  int fixedRows_ = 0;
};

namespace {

// Draws fixed cells as captions, with the look of header sections.
class GridDelegate : public QStyledItemDelegate {
public:
  GridDelegate(const GridModel *model, QObject *parent) : QStyledItemDelegate(parent), model_(model) {}

  void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override {
    if (!model_->isFixed(index.column(), index.row())) {
      QStyledItemDelegate::paint(painter, option, index);
      return;
    }
    QStyleOptionHeader header;
    header.rect = option.rect;
    header.palette = option.palette;
    header.fontMetrics = option.fontMetrics;
    header.direction = option.direction;
    header.state = QStyle::State_Enabled | QStyle::State_Raised | QStyle::State_Horizontal;
    header.orientation = Qt::Horizontal;
    header.position = QStyleOptionHeader::Middle;
    header.text = index.data(Qt::DisplayRole).toString();
    header.textAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : nullptr;
    if (!style)
      return;
    painter->save();
    style->drawControl(QStyle::CE_HeaderSection, &header, painter, widget);
    painter->setFont(option.font);
    painter->setPen(option.palette.color(QPalette::ButtonText));
    painter->drawText(option.rect.adjusted(2, 0, -1, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      header.text);
    painter->restore();
  }

private:
  const GridModel *model_;
};

} // namespace

// The editor on the current cell. Navigation keys go to the grid; Esc does
// nothing and Enter toggles the selection of the text.
class GridEditor : public QLineEdit {
public:
  GridEditor(TStringGrid *grid, QWidget *parent) : QLineEdit(parent), grid_(grid) {
    setFrame(false);
    setMaxLength(std::numeric_limits<int>::max());
  }

  // The loaded text is selected, as soon as the editor has the focus: an
  // unfocused grid shows no selection.
  void selectOnFocus(bool focused) {
    if (focused) {
      selectAll();
      pendingSelect_ = false;
    } else {
      deselect();
      pendingSelect_ = true;
    }
  }

protected:
  void focusInEvent(QFocusEvent *event) override {
    QLineEdit::focusInEvent(event);
    if (pendingSelect_ && event->reason() != Qt::MouseFocusReason)
      selectAll();
    pendingSelect_ = false;
  }

  void keyPressEvent(QKeyEvent *event) override {
    const bool wholeOrNone = !hasSelectedText() || selectedText().size() == text().size();
    const bool ctrl = event->modifiers().testFlag(Qt::ControlModifier);
    switch (event->key()) {
    case Qt::Key_Escape:
      event->accept();
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (hasSelectedText())
        end(false);
      else
        selectAll();
      event->accept();
      return;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
      grid_->navigate(event);
      return;
    case Qt::Key_Left:
      if (cursorPosition() == 0 && wholeOrNone && !event->modifiers().testFlag(Qt::ShiftModifier)) {
        grid_->navigate(event);
        return;
      }
      break;
    case Qt::Key_Right:
      if ((cursorPosition() == text().size() || selectedText().size() == text().size()) && wholeOrNone &&
          !event->modifiers().testFlag(Qt::ShiftModifier)) {
        grid_->navigate(event);
        return;
      }
      break;
    case Qt::Key_Home:
    case Qt::Key_End:
      if (ctrl) {
        grid_->navigate(event);
        return;
      }
      break;
    default:
      break;
    }
    QLineEdit::keyPressEvent(event);
  }

private:
  TStringGrid *grid_;
  bool pendingSelect_ = false;
};

TStringGrid::TStringGrid(QWidget *parent) : QTableView(parent) {
  model_ = new GridModel(this);
  setModel(model_);
  setItemDelegate(new GridDelegate(model_, this));

  horizontalHeader()->hide();
  verticalHeader()->hide();
  horizontalHeader()->setMinimumSectionSize(0);
  verticalHeader()->setMinimumSectionSize(0);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  verticalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  horizontalHeader()->setDefaultSectionSize(64);
  verticalHeader()->setDefaultSectionSize(24);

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

  editor_ = new GridEditor(this, viewport());
  editor_->hide();
  setFocusProxy(editor_);
  connect(editor_, &QLineEdit::textEdited, this, &TStringGrid::editorEdited);
  connect(horizontalHeader(), &QHeaderView::sectionResized, this, &TStringGrid::placeEditor);
  connect(verticalHeader(), &QHeaderView::sectionResized, this, &TStringGrid::placeEditor);

  model_->setFixed(1, 1);
  model_->setColCount(5);
  model_->setRowCount(5);
  ensureCurrent();
}

TStringGrid::~TStringGrid() = default;

QLineEdit *TStringGrid::InplaceEditor() const { return editor_; }

std::string TStringGrid::GetCell(int ACol, int ARow) const { return model_->text(ACol, ARow); }

void TStringGrid::SetCell(int ACol, int ARow, const std::string &Text) {
  model_->setText(ACol, ARow, Text);
  if (ACol == Col() && ARow == Row())
    loadEditor();
}

int TStringGrid::ColCount() const { return model_->columnCount(); }
int TStringGrid::RowCount() const { return model_->rowCount(); }
int TStringGrid::FixedCols() const { return model_->fixedCols(); }
int TStringGrid::FixedRows() const { return model_->fixedRows(); }

void TStringGrid::SetColCount(int Value) {
  Value = std::max(Value, 0);
  const int row = Row();
  if (Col() >= Value) {
    // The current cell's column goes: move to the same row of the new last
    // column first.
    const int col = Value - 1;
    if (col >= FixedCols() && row >= 0)
      selectionModel()->setCurrentIndex(model_->index(row, col), QItemSelectionModel::ClearAndSelect);
    else
      selectionModel()->clear();
  }
  model_->setColCount(Value);
  ensureCurrent();
}

void TStringGrid::SetRowCount(int Value) {
  Value = std::max(Value, 0);
  const int col = Col();
  if (Row() >= Value) {
    const int row = Value - 1;
    if (row >= FixedRows() && col >= 0)
      selectionModel()->setCurrentIndex(model_->index(row, col), QItemSelectionModel::ClearAndSelect);
    else
      selectionModel()->clear();
  }
  model_->setRowCount(Value);
  ensureCurrent();
}

// Changing the fixed cells moves the current cell to the first cell that is
// not fixed.
void TStringGrid::SetFixedCols(int Value) {
  model_->setFixed(Value, FixedRows());
  selectionModel()->clear();
  ensureCurrent();
}

void TStringGrid::SetFixedRows(int Value) {
  model_->setFixed(FixedCols(), Value);
  selectionModel()->clear();
  ensureCurrent();
}

int TStringGrid::DefaultColWidth() const { return horizontalHeader()->defaultSectionSize(); }

void TStringGrid::SetDefaultColWidth(int Width) {
  horizontalHeader()->setDefaultSectionSize(Width);
  for (int c = 0; c < ColCount(); ++c)
    horizontalHeader()->resizeSection(c, Width);
}

int TStringGrid::DefaultRowHeight() const { return verticalHeader()->defaultSectionSize(); }

void TStringGrid::SetDefaultRowHeight(int Height) {
  verticalHeader()->setDefaultSectionSize(Height);
  for (int r = 0; r < RowCount(); ++r)
    verticalHeader()->resizeSection(r, Height);
}

int TStringGrid::GetColWidth(int ACol) const { return horizontalHeader()->sectionSize(ACol); }

void TStringGrid::SetColWidth(int ACol, int Width) {
  if (ACol >= 0 && ACol < ColCount())
    horizontalHeader()->resizeSection(ACol, Width);
}

int TStringGrid::Col() const {
  const QModelIndex i = currentIndex();
  return i.isValid() ? i.column() : -1;
}

int TStringGrid::Row() const {
  const QModelIndex i = currentIndex();
  return i.isValid() ? i.row() : -1;
}

void TStringGrid::SetCurrent(int ACol, int ARow) {
  if (ACol < 0 || ACol >= ColCount() || ARow < 0 || ARow >= RowCount() || isFixed(ACol, ARow))
    return;
  const QModelIndex i = model_->index(ARow, ACol);
  selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect);
  anchor_ = i;
}

bool TStringGrid::isFixed(int col, int row) const { return model_->isFixed(col, row); }

void TStringGrid::ensureCurrent() {
  const QModelIndex i = currentIndex();
  if (i.isValid() && !isFixed(i.column(), i.row())) {
    loadEditor();
    return;
  }
  if (FixedCols() < ColCount() && FixedRows() < RowCount())
    SetCurrent(FixedCols(), FixedRows());
  else {
    selectionModel()->clear();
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
  if (!i.isValid() || isFixed(i.column(), i.row())) {
    editor_->hide();
    return;
  }
  // setText() is not an edit: loading the cell writes nothing back.
  editor_->setText(QString::fromStdString(model_->text(i.column(), i.row())));
  editor_->selectOnFocus(editor_->hasFocus());
  placeEditor();
  editor_->show();
}

void TStringGrid::placeEditor() {
  if (!editor_)
    return;
  const QModelIndex i = currentIndex();
  if (!i.isValid())
    return;
  editor_->setGeometry(visualRect(i));
}

void TStringGrid::editorEdited(const QString &text) {
  const QModelIndex i = currentIndex();
  if (i.isValid())
    model_->setText(i.column(), i.row(), text.toStdString());
}

QModelIndex TStringGrid::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) {
  const QModelIndex target = QTableView::moveCursor(cursorAction, modifiers);
  if (!target.isValid())
    return target;
  const int col = std::max(target.column(), FixedCols());
  const int row = std::max(target.row(), FixedRows());
  if (col >= ColCount() || row >= RowCount())
    return currentIndex();
  return model_->index(row, col);
}

void TStringGrid::navigate(QKeyEvent *event) { QTableView::keyPressEvent(event); }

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
  if (event->button() != Qt::LeftButton) {
    event->accept();
    return;
  }
  setFocus(Qt::MouseFocusReason);
  const QModelIndex i = indexAt(event->position().toPoint());
  event->accept();
  if (!i.isValid() || isFixed(i.column(), i.row()))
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
  QPoint clamped(std::clamp(p.x(), 0, std::max(viewport()->width() - 1, 0)),
                 std::clamp(p.y(), 0, std::max(viewport()->height() - 1, 0)));
  QModelIndex i = indexAt(clamped);
  if (!i.isValid())
    return;
  i = model_->index(std::max(i.row(), FixedRows()), std::max(i.column(), FixedCols()));
  selectRange(anchor_, i);
}

void TStringGrid::mouseReleaseEvent(QMouseEvent *event) {
  selecting_ = false;
  event->accept();
}

void TStringGrid::mouseDoubleClickEvent(QMouseEvent *event) { mousePressEvent(event); }

void TStringGrid::scrollContentsBy(int dx, int dy) {
  QTableView::scrollContentsBy(dx, dy);
  placeEditor();
}

void TStringGrid::updateGeometries() {
  QTableView::updateGeometries();
  placeEditor();
}

bool TStringGrid::viewportEvent(QEvent *event) {
  if (event->type() == QEvent::ToolTip && !showHint_)
    return true;
  return QTableView::viewportEvent(event);
}
