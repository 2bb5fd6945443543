#include "platform/Grids.h"

#include "document/CellText.h"

#include <QAbstractTableModel>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QToolTip>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionHeader>

#include <algorithm>
#include <map>
#include <utility>

// The grid's cells: texts kept sparsely per (column, row), whatever the
// column and row counts are. The items are the cells that are not fixed; the
// fixed column and row are the header sections.
class GridModel : public QAbstractTableModel {
  Q_OBJECT
public:
  using QAbstractTableModel::QAbstractTableModel;

  int rowCount(const QModelIndex &parent = {}) const override {
    return parent.isValid() ? 0 : std::max(rows_ - fixedRows_, 0);
  }
  int columnCount(const QModelIndex &parent = {}) const override {
    return parent.isValid() ? 0 : std::max(cols_ - fixedCols_, 0);
  }

  QVariant data(const QModelIndex &index, int role) const override {
    if (!index.isValid())
      return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
    case Qt::AccessibleTextRole:
      return QString::fromStdString(text(index.column() + fixedCols_, index.row() + fixedRows_));
    case Qt::TextAlignmentRole:
      return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    default:
      return {};
    }
  }

  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)
      return {};
    if (orientation == Qt::Horizontal)
      return fixedRows_ > 0 ? QString::fromStdString(text(section + fixedCols_, 0)) : QString();
    return fixedCols_ > 0 ? QString::fromStdString(text(0, section + fixedRows_)) : QString();
  }

  Qt::ItemFlags flags(const QModelIndex &index) const override {
    if (!index.isValid())
      return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
  }

  int cols() const { return cols_; }
  int rows() const { return rows_; }
  int fixedCols() const { return fixedCols_; }
  int fixedRows() const { return fixedRows_; }

  std::string text(int col, int row) const {
    const auto it = cells_.find({col, row});
    return it == cells_.end() ? std::string() : it->second;
  }

  void setText(int col, int row, const std::string &text) {
    if (text.empty())
      cells_.erase({col, row});
    else
      cells_[{col, row}] = text;
    if (col < 0 || col >= cols_ || row < 0 || row >= rows_)
      return;
    const bool fixedCol = col < fixedCols_, fixedRow = row < fixedRows_;
    if (fixedCol && fixedRow) {
      emit cornerChanged();
    } else if (fixedRow) {
      emit headerDataChanged(Qt::Horizontal, col - fixedCols_, col - fixedCols_);
    } else if (fixedCol) {
      emit headerDataChanged(Qt::Vertical, row - fixedRows_, row - fixedRows_);
    } else {
      const QModelIndex i = index(row - fixedRows_, col - fixedCols_);
      emit dataChanged(i, i, {Qt::DisplayRole, Qt::EditRole, Qt::AccessibleTextRole});
    }
  }

  void setColCount(int n) {
    n = std::max(n, 0);
    const int before = columnCount(), after = std::max(n - fixedCols_, 0);
    if (after > before) {
      beginInsertColumns({}, before, after - 1);
      cols_ = n;
      endInsertColumns();
    } else if (after < before) {
      beginRemoveColumns({}, after, before - 1);
      cols_ = n;
      endRemoveColumns();
    } else {
      cols_ = n;
    }
  }

  void setRowCount(int n) {
    n = std::max(n, 0);
    const int before = rowCount(), after = std::max(n - fixedRows_, 0);
    if (after > before) {
      beginInsertRows({}, before, after - 1);
      rows_ = n;
      endInsertRows();
    } else if (after < before) {
      beginRemoveRows({}, after, before - 1);
      rows_ = n;
      endRemoveRows();
    } else {
      rows_ = n;
    }
  }

  void setFixed(int cols, int rows) {
    beginResetModel();
    fixedCols_ = std::clamp(cols, 0, 1);
    fixedRows_ = std::clamp(rows, 0, 1);
    endResetModel();
  }

signals:
  void cornerChanged();

private:
  std::map<std::pair<int, int>, std::string> cells_;
  int cols_ = 0;
  int rows_ = 0;
  int fixedCols_ = 0;
  int fixedRows_ = 0;
};

namespace {

// A header whose thickness is set, not measured from its texts: the fixed
// column's width, or the fixed row's height.
class FixedHeader : public QHeaderView {
public:
  FixedHeader(Qt::Orientation orientation, QWidget *parent) : QHeaderView(orientation, parent) {
    setSectionsClickable(false);
    setHighlightSections(false);
    setSectionResizeMode(QHeaderView::Fixed);
    setMinimumSectionSize(0);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setTextElideMode(Qt::ElideNone);
  }

  void setThickness(int thickness) {
    thickness_ = thickness;
    updateGeometry();
  }
  int thickness() const { return thickness_; }

  QSize sizeHint() const override {
    const QSize base = QHeaderView::sizeHint();
    return orientation() == Qt::Horizontal ? QSize(base.width(), thickness_) : QSize(thickness_, base.height());
  }

protected:
  void paintEvent(QPaintEvent *event) override {
    QHeaderView::paintEvent(event);
    paintPastTheLastSection();
  }

  bool viewportEvent(QEvent *event) override {
    if (event->type() != QEvent::ToolTip)
      return QHeaderView::viewportEvent(event);
    showCaptionToolTip(static_cast<QHelpEvent *>(event));
    return true;
  }

private:
  // The captions end with the last row or column: beyond it the header
  // shows the grid's empty area, not an empty caption running on.
  void paintPastTheLastSection() {
    const int n = count();
    const int end = n > 0 ? sectionViewportPosition(n - 1) + sectionSize(n - 1) : 0;
    QRect rest = viewport()->rect();
    if (orientation() == Qt::Horizontal)
      rest.setLeft(std::max(end, 0));
    else
      rest.setTop(std::max(end, 0));
    if (rest.isEmpty())
      return;
    QPainter painter(viewport());
    painter.fillRect(rest, palette().color(QPalette::Base));
  }

  // A caption cut by its section shows whole as a tooltip, as a cell does.
  void showCaptionToolTip(QHelpEvent *event) {
    const int section = logicalIndexAt(event->pos());
    const QString text =
        section < 0 || !model() ? QString() : model()->headerData(section, orientation(), Qt::DisplayRole).toString();
    const int room = orientation() == Qt::Horizontal ? sectionSize(section) : width();
    const int margin = style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, this);
    if (text.isEmpty() || fontMetrics().horizontalAdvance(text) + 2 * margin <= room) {
      QToolTip::hideText();
      return;
    }
    QToolTip::showText(event->globalPos(), text, viewport());
  }

  int thickness_ = 0;
};

} // namespace

// The corner cell, fixed both ways: a header section of its own, laid over
// the view's corner where the two headers meet. It takes no part in
// selecting or editing; clicks on it do nothing.
class GridCorner : public QWidget {
public:
  explicit GridCorner(QWidget *parent) : QWidget(parent) {}

  void setText(const QString &text) {
    if (text == text_)
      return;
    text_ = text;
    setAccessibleName(text);
    update();
  }

protected:
  void paintEvent(QPaintEvent *) override {
    QPainter painter(this);
    QStyleOptionHeader option;
    option.initFrom(this);
    option.rect = rect();
    option.text = text_;
    option.textAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    option.position = QStyleOptionHeader::OnlyOneSection;
    option.orientation = Qt::Horizontal;
    style()->drawControl(QStyle::CE_Header, &option, &painter, this);
  }
  void mousePressEvent(QMouseEvent *event) override { event->accept(); }
  void mouseReleaseEvent(QMouseEvent *event) override { event->accept(); }
  void mouseDoubleClickEvent(QMouseEvent *event) override { event->accept(); }

private:
  QString text_;
};

// The editor on the current cell. Navigation keys go to the grid; Esc does
// nothing and Enter toggles the selection of the text.
class GridEditor : public QLineEdit {
public:
  GridEditor(TStringGrid *grid, QWidget *parent) : QLineEdit(parent), grid_(grid) {
    setFrame(false);
    setMaxLength(static_cast<int>(MaxCellLength));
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
    if (pastes(event) || typesNothing(event))
      return;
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
    case Qt::Key_Right:
      if (leavesText(event)) {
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
    // A character typed into a full cell goes nowhere; the status bar says
    // why.
    const QString typed = event->text();
    const bool full = !typed.isEmpty() && typed.front().isPrint() &&
                      text().size() - selectedText().size() + typed.size() > maxLength();
    QLineEdit::keyPressEvent(event);
    if (full)
      emit grid_->InputAdjusted(CellFullNote());
  }

  // An input method's text keeps to the cell rule as a paste does.
  void inputMethodEvent(QInputMethodEvent *event) override {
    const QString commit = event->commitString();
    const QString taken = commit.isEmpty() ? commit : grid_->takeIn(commit, false);
    if (taken == commit) {
      QLineEdit::inputMethodEvent(event);
      return;
    }
    QInputMethodEvent copy(event->preeditString(), event->attributes());
    copy.setCommitString(taken, event->replacementStart(), event->replacementLength());
    QLineEdit::inputMethodEvent(&copy);
    event->setAccepted(copy.isAccepted());
  }

  // Every way text comes in from outside goes through the grid's PasteText:
  // the paste key, the context menu, the middle button and a drop.
  void contextMenuEvent(QContextMenuEvent *event) override {
    QMenu *menu = createStandardContextMenu();
    // The menu's paste is known by its text, the line edit's own.
    const QString pasteText = QCoreApplication::translate("QLineEdit", "&Paste");
    for (QAction *action : menu->actions()) {
      if (action->isSeparator() || !action->text().startsWith(pasteText))
        continue;
      action->setObjectName(QStringLiteral("edit-paste"));
      action->disconnect(this);
      connect(action, &QAction::triggered, this, [this] { grid_->PasteText(QGuiApplication::clipboard()->text()); });
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
  }

  void mouseReleaseEvent(QMouseEvent *event) override {
    if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
      if (rect().contains(event->position().toPoint()))
        grid_->PasteText(QGuiApplication::clipboard()->text(QClipboard::Selection));
      event->accept();
      return;
    }
    QLineEdit::mouseReleaseEvent(event);
  }

  void dropEvent(QDropEvent *event) override {
    QMimeData clean;
    clean.setText(grid_->takeIn(event->mimeData()->text(), true));
    QDropEvent copy(event->position(), event->possibleActions(), &clean, event->buttons(), event->modifiers());
    QLineEdit::dropEvent(&copy);
    event->setDropAction(copy.dropAction());
    event->setAccepted(copy.isAccepted());
  }

private:
  // Whether Left or Right moves to the next cell rather than within the
  // text: with the whole text selected, or with nothing selected and the
  // cursor at that edge. With Shift the move extends the grid's selection.
  bool leavesText(const QKeyEvent *event) const {
    const bool whole = hasSelectedText() && selectedText().size() == text().size();
    const bool atEdge = event->key() == Qt::Key_Left ? cursorPosition() == 0 : cursorPosition() == text().size();
    return whole || (!hasSelectedText() && atEdge);
  }

  // A key with Ctrl, Alt or Meta that is no shortcut (those never get here)
  // types nothing: Alt+= leaves "0,1" as it is. Ctrl and Alt together are
  // AltGr on some keyboards, which types the characters it is for.
  static bool typesNothing(QKeyEvent *event) {
    const Qt::KeyboardModifiers held =
        event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (!held || held == (Qt::ControlModifier | Qt::AltModifier))
      return false;
    const QString text = event->text();
    if (text.isEmpty() || !std::all_of(text.begin(), text.end(), [](QChar c) { return c.isPrint(); }))
      return false;
    // The editor's own commands, whatever text the key carries.
    for (QKeySequence::StandardKey command :
         {QKeySequence::Copy, QKeySequence::Cut, QKeySequence::SelectAll, QKeySequence::Undo, QKeySequence::Redo,
          QKeySequence::DeleteStartOfWord, QKeySequence::DeleteEndOfWord, QKeySequence::DeleteEndOfLine,
          QKeySequence::MoveToStartOfLine, QKeySequence::MoveToEndOfLine, QKeySequence::MoveToNextChar,
          QKeySequence::MoveToPreviousChar, QKeySequence::SelectStartOfLine, QKeySequence::SelectEndOfLine,
          QKeySequence::Backspace, QKeySequence::Delete, QKeySequence::DeleteCompleteLine})
      if (event->matches(command))
        return false;
    event->accept();
    return true;
  }

  bool pastes(QKeyEvent *event) {
    if (!event->matches(QKeySequence::Paste))
      return false;
    grid_->PasteText(QGuiApplication::clipboard()->text());
    event->accept();
    return true;
  }

  TStringGrid *grid_;
  bool pendingSelect_ = false;
};

// Widening a column with the mouse: dragging the border at a column's right
// edge, in the caption column's header and, for a grid with no caption row,
// among the cells; a double click there fits the column to its texts. The
// caption row's own header does the same for its columns.
class ColumnSizer : public QObject {
public:
  explicit ColumnSizer(TStringGrid *grid) : QObject(grid), grid_(grid) {}

  static constexpr int Reach = 3; // pixels either side of a border

protected:
  bool eventFilter(QObject *watched, QEvent *event) override {
    auto *w = qobject_cast<QWidget *>(watched);
    if (!w)
      return false;
    switch (event->type()) {
    case QEvent::MouseMove: {
      auto *e = static_cast<QMouseEvent *>(event);
      const QPoint p = w->mapTo(grid_, e->position().toPoint());
      if (dragging_ >= 0) {
        grid_->SetColWidth(dragging_, std::max(startWidth_ + p.x() - startX_, 0));
        return true;
      }
      showSizing(w, borderAt(p) >= 0);
      return false;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
      auto *e = static_cast<QMouseEvent *>(event);
      if (e->button() != Qt::LeftButton)
        return false;
      const QPoint p = w->mapTo(grid_, e->position().toPoint());
      const int col = borderAt(p);
      if (col < 0)
        return false;
      if (event->type() == QEvent::MouseButtonDblClick) {
        grid_->SetColWidth(col, grid_->FitColWidth(col));
        return true;
      }
      dragging_ = col;
      startX_ = p.x();
      startWidth_ = grid_->GetColWidth(col);
      return true;
    }
    case QEvent::MouseButtonRelease:
      if (dragging_ < 0)
        return false;
      dragging_ = -1;
      return true;
    case QEvent::Leave:
      if (dragging_ < 0)
        showSizing(w, false);
      return false;
    default:
      return false;
    }
  }

private:
  // The split cursor over a border; elsewhere each widget's own (the
  // editor's is the text cursor).
  void showSizing(QWidget *w, bool sizing) {
    if (sizing == (w == sizingOver_))
      return;
    if (sizing) {
      if (sizingOver_)
        showSizing(sizingOver_, false);
      sizingOver_ = w;
      w->setCursor(Qt::SplitHCursor);
    } else {
      sizingOver_ = nullptr;
      if (qobject_cast<QLineEdit *>(w))
        w->setCursor(Qt::IBeamCursor);
      else
        w->unsetCursor();
    }
  }

  // The column whose right border is within reach of p, in the grid's
  // coordinates; -1 for none.
  int borderAt(const QPoint &p) const {
    const QHeaderView *rows = grid_->verticalHeader();
    const QRect area = grid_->viewport()->geometry();
    if (grid_->FixedCols() > 0 && rows->isVisible()) {
      const int edge = rows->geometry().right() + 1;
      if (std::abs(p.x() - edge) <= Reach && p.y() >= rows->geometry().top() && p.y() <= rows->geometry().bottom())
        return 0;
    }
    if (grid_->FixedRows() > 0 || !area.contains(p))
      return -1;
    const QHeaderView *cols = grid_->horizontalHeader();
    for (int s = 0; s < cols->count(); ++s) {
      const int edge = area.left() + cols->sectionViewportPosition(s) + cols->sectionSize(s);
      if (std::abs(p.x() - edge) <= Reach)
        return s + grid_->FixedCols();
    }
    return -1;
  }

  TStringGrid *grid_;
  QWidget *sizingOver_ = nullptr; // shows the split cursor
  int dragging_ = -1;
  int startX_ = 0;
  int startWidth_ = 0;
};

TStringGrid::TStringGrid(QWidget *parent) : QTableView(parent) {
  editor_ = new GridEditor(this, viewport());
  editor_->hide();
  setFocusProxy(editor_);

  setHorizontalHeader(new FixedHeader(Qt::Horizontal, this));
  setVerticalHeader(new FixedHeader(Qt::Vertical, this));
  model_ = new GridModel(this);
  setModel(model_);

  horizontalHeader()->setDefaultSectionSize(64);
  verticalHeader()->setDefaultSectionSize(24);
  static_cast<FixedHeader *>(horizontalHeader())->setThickness(24);
  static_cast<FixedHeader *>(verticalHeader())->setThickness(64);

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

  corner_ = new GridCorner(this);
  setupColumnSizing();

  connect(editor_, &QLineEdit::textEdited, this, &TStringGrid::editorEdited);
  // The view updates its editors' geometry after a section resize only from
  // a timer; the grid's editor follows its cell at once.
  connect(horizontalHeader(), &QHeaderView::sectionResized, this, &TStringGrid::placeEditor);
  connect(verticalHeader(), &QHeaderView::sectionResized, this, &TStringGrid::placeEditor);
  connect(model_, &GridModel::cornerChanged, this, &TStringGrid::updateCorner);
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
    static_cast<FixedHeader *>(verticalHeader())->setThickness(width);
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
  static_cast<FixedHeader *>(verticalHeader())->setThickness(Width);
  updateGeometries();
}

int TStringGrid::DefaultRowHeight() const { return verticalHeader()->defaultSectionSize(); }

void TStringGrid::SetDefaultRowHeight(int Height) {
  verticalHeader()->setDefaultSectionSize(Height);
  for (int r = 0; r < model_->rowCount(); ++r)
    verticalHeader()->resizeSection(r, Height);
  static_cast<FixedHeader *>(horizontalHeader())->setThickness(Height);
  updateGeometries();
}

int TStringGrid::GetColWidth(int ACol) const {
  if (ACol < 0 || ACol >= ColCount())
    return 0;
  if (ACol < FixedCols())
    return static_cast<FixedHeader *>(verticalHeader())->thickness();
  return horizontalHeader()->sectionSize(ACol - FixedCols());
}

void TStringGrid::SetColWidth(int ACol, int Width) {
  if (ACol < 0 || ACol >= ColCount())
    return;
  if (ACol < FixedCols()) {
    static_cast<FixedHeader *>(verticalHeader())->setThickness(Width);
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
  if (!IsCellText(cell)) {
    const TCellText taken = CellTextOf(cell);
    const int cursor = editor_->cursorPosition();
    cell = taken.Text;
    editor_->setText(cell);
    editor_->setCursorPosition(std::min(cursor, static_cast<int>(cell.size())));
    emit InputAdjusted(CellTextNote(taken, text.size()));
  }
  // What is typed goes into the current cell alone, and a range selected
  // before is given up, as a spreadsheet does.
  if (selectionModel()->selectedIndexes().size() > 1)
    selectionModel()->select(currentIndex(), QItemSelectionModel::ClearAndSelect);
  model_->setText(Col(), Row(), cell.toStdString());
}

QString TStringGrid::takeIn(QStringView Text, bool Pasted) {
  const qsizetype kept = editor_->text().size() - editor_->selectedText().size();
  const qsizetype room = MaxCellLength - kept;
  const TCellText taken = Pasted ? PastedCellText(Text, room) : CellTextOf(Text, room);
  if (taken.Changed())
    emit InputAdjusted(CellTextNote(taken, Text.size()));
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
  // The control's own hint (ShowHint) is not a cell's: a cell whose text is
  // cut shows the whole text in every grid.
  const QModelIndex i = indexAt(event->pos());
  if (!i.isValid()) {
    QToolTip::hideText();
    return;
  }
  const int col = i.column() + FixedCols(), row = i.row() + FixedRows();
  if (CellTextFits(col, row)) {
    QToolTip::hideText();
    return;
  }
  QToolTip::showText(event->globalPos(), QString::fromStdString(model_->text(col, row)), viewport(), visualRect(i));
}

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
  auto *sizer = new ColumnSizer(this);
  for (QWidget *w : {viewport(), static_cast<QWidget *>(verticalHeader()->viewport()),
                     static_cast<QWidget *>(editor_)}) {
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

#include "Grids.moc"
