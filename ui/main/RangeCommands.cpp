#include "ui/main/RangeCommands.h"

#include "document/CellText.h"
#include "widgets/Grids.h"
#include "ui/main/TableEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QUndoStack>

#include <algorithm>
#include <functional>

TRangeCommands::TRangeCommands(QWidget *Window, std::vector<TStringGrid *> Grids, TStringGrid *Growing, int MaxColumns,
                               QUndoStack *Stack)
    : QObject(Window), grids_(std::move(Grids)), growing_(Growing), maxColumns_(MaxColumns), stack_(Stack) {
  for (TStringGrid *G : grids_) {
    G->InplaceEditor()->installEventFilter(this);
    connect(G, &TStringGrid::InputAdjusted, this, &TRangeCommands::StatusMessage);
    // Anything that changes the editor's selection (a click, typing, another
    // cell) makes the next Ctrl+A a first one again.
    connect(G->InplaceEditor(), &QLineEdit::selectionChanged, this, [this] { selectedAllText_.clear(); });
  }
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *Now) {
    if (TStringGrid *G = gridOf(Now))
      lastGrid_ = G;
  });
  if (!grids_.empty())
    lastGrid_ = grids_.front();
}

void TRangeCommands::SetGrowingRows(TStringGrid *Grid, int MaxRows) {
  growingRows_ = Grid;
  maxRows_ = MaxRows;
}

TStringGrid *TRangeCommands::gridOf(QObject *Object) const {
  for (QObject *O = Object; O; O = O->parent())
    for (TStringGrid *G : grids_)
      if (O == G)
        return G;
  return nullptr;
}

TStringGrid *TRangeCommands::ActiveGrid() const {
  if (TStringGrid *G = gridOf(QApplication::focusWidget()))
    return G;
  return lastGrid_;
}

bool TRangeCommands::hasRange(const TStringGrid *Grid) const { return Grid && SelectedCellCount(*Grid) >= 2; }

QMimeData *TRangeCommands::RangeMimeData(const TStringGrid &Grid, const TGridRect &Range) {
  const TTextBlock Block = RangeTexts(Grid, Range);
  auto *Data = new QMimeData;
  Data->setText(RangeText(Block));
  Data->setHtml(RangeHtml(Block));
  return Data;
}

bool TRangeCommands::Copy() {
  TStringGrid *G = ActiveGrid();
  if (!hasRange(G))
    return false;
  QApplication::clipboard()->setMimeData(RangeMimeData(*G, *SelectedRange(*G)));
  return true;
}

bool TRangeCommands::Cut() {
  TStringGrid *G = ActiveGrid();
  if (!hasRange(G))
    return false;
  Copy();
  return clearRange(G, tr("Вырезать"), tr("Вырезано ячеек: %1"));
}

bool TRangeCommands::Clear() {
  TStringGrid *G = ActiveGrid();
  if (!hasRange(G))
    return false;
  return clearRange(G, tr("Очистить"), tr("Очищено ячеек: %1"));
}

bool TRangeCommands::clearRange(TStringGrid *G, const QString &CommandText, const QString &Status) {
  const TGridRect Range = *SelectedRange(*G);
  std::vector<TCellChange> Changes;
  for (int Row = Range.Top; Row <= Range.Bottom; ++Row)
    for (int Col = Range.Left; Col <= Range.Right; ++Col)
      Changes.push_back({G, Col, Row, G->GetCell(Col, Row), std::string()});
  auto *Edit = new TTableEdit(CommandText, std::move(Changes));
  // The current cell stays where it is, as it does for select all.
  Edit->SetSelection(G, Range, TCurrentCell::Kept);
  reportOn(Edit, Status.arg(Range.Count()));
  stack_->push(Edit);
  return true;
}

void TRangeCommands::reportOn(TTableEdit *Edit, const QString &Status) {
  Edit->OnApplied = [this, Status, Undone = UndoneStatus(Edit->text())](bool Redo) {
    emit StatusMessage(Redo ? Status : Undone);
  };
}

bool TRangeCommands::Paste() { return Paste(QApplication::clipboard()->text()); }

bool TRangeCommands::Paste(const QString &Text) {
  TStringGrid *G = ActiveGrid();
  if (!G || G->Col() < 0 || !IsRangeText(Text))
    return false;

  // From the selection's top-left cell when the current cell is in it, as
  // spreadsheets do; otherwise from the current cell. Neither is ever fixed.
  int Left = G->Col(), Top = G->Row();
  if (const auto Range = SelectedRange(*G); Range && Range->Contains(Left, Top)) {
    Left = std::max(Range->Left, G->FixedCols());
    Top = std::max(Range->Top, G->FixedRows());
  }
  const int ColsBefore = G->ColCount();
  const int ColLimit = G == growing_ ? std::max(maxColumns_, ColsBefore) : ColsBefore;
  const int RowsBefore = G->RowCount();
  const int RowLimit = G == growingRows_ ? std::max(maxRows_, RowsBefore) : RowsBefore;
  // Only the cells that land are read; the rest is counted.
  const TRangeRead Read = ReadRangeText(Text, RowLimit - Top, ColLimit - Left);

  std::vector<TCellChange> Changes;
  int Right = Left, Bottom = Top;
  for (std::size_t r = 0; r < Read.Cells.size(); ++r) {
    const int Row = Top + static_cast<int>(r);
    for (std::size_t c = 0; c < Read.Cells[r].size(); ++c) {
      const int Col = Left + static_cast<int>(c);
      Changes.push_back({G, Col, Row, G->GetCell(Col, Row), Read.Cells[r][c].toStdString()});
      Right = std::max(Right, Col);
      Bottom = std::max(Bottom, Row);
    }
  }
  QString Status = tr("Вставлено ячеек: %1, не поместилось: %2").arg(Changes.size()).arg(Read.Dropped);
  if (Read.Cut > 0)
    Status += tr(", укорочено до %1 знаков: %2").arg(MaxCellLength).arg(Read.Cut);
  if (Read.Cleaned > 0)
    Status += tr(", очищено от управляющих знаков: %1").arg(Read.Cleaned);

  auto *Edit = new TTableEdit(tr("Вставить"), std::move(Changes));
  if (Right >= ColsBefore)
    Edit->SetColumns(G, ColsBefore, Right + 1);
  if (Bottom >= RowsBefore)
    Edit->SetRows(G, RowsBefore, Bottom + 1);
  Edit->SetSelection(G, TGridRect{Left, Top, Right, Bottom});
  reportOn(Edit, Status);
  stack_->push(Edit);
  return true;
}

void TRangeCommands::SelectAll() {
  if (TStringGrid *G = ActiveGrid())
    selectAll(G);
}

// The current cell stays: what is typed next goes where the user was.
void TRangeCommands::selectAll(TStringGrid *G) { SelectRange(*G, EditableArea(*G), TCurrentCell::Kept); }

bool TRangeCommands::eventFilter(QObject *Watched, QEvent *Event) {
  if (Event->type() == QEvent::MouseButtonPress || Event->type() == QEvent::FocusOut)
    selectedAllText_.clear();
  if (Event->type() != QEvent::ShortcutOverride && Event->type() != QEvent::KeyPress)
    return QObject::eventFilter(Watched, Event);
  TStringGrid *G = gridOf(Watched);
  auto *Key = static_cast<QKeyEvent *>(Event);
  auto *Editor = qobject_cast<QLineEdit *>(Watched);
  if (!G || !Editor)
    return QObject::eventFilter(Watched, Event);

  // Any other key makes the next Ctrl+A a first one again; a modifier
  // pressed on its own (Ctrl let go and pressed again) does not.
  const bool SelectAllKey = Key->matches(QKeySequence::SelectAll);
  if (Event->type() == QEvent::KeyPress && !SelectAllKey && Key->key() != Qt::Key_Control &&
      Key->key() != Qt::Key_Shift && Key->key() != Qt::Key_Alt && Key->key() != Qt::Key_Meta &&
      Key->key() != Qt::Key_AltGr)
    selectedAllText_.clear();

  // Which of the keys this filter takes from the editor, and what it does.
  std::function<void()> Command;
  if (Key->matches(QKeySequence::Copy) && hasRange(G))
    Command = [this] { Copy(); };
  else if (Key->matches(QKeySequence::Cut) && hasRange(G))
    Command = [this] { Cut(); };
  // Delete alone, as "Очистить" has it: the platform's Delete holds Ctrl+D
  // on X11, which opens the details.
  else if (Key->key() == Qt::Key_Delete && (Key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && hasRange(G))
    Command = [this] { Clear(); };
  else if (Key->matches(QKeySequence::Paste))
    // The clipboard is read once: a block fills a range, a cell's text goes
    // into the editor.
    Command = [this, G] {
      const QString Text = QApplication::clipboard()->text();
      if (!Paste(Text))
        G->PasteText(Text);
    };
  else if (SelectAllKey)
    // The first Ctrl+A selects the cell's text (a click may have selected
    // it already); the next one, right after it, the grid.
    Command = [this, G, Editor] {
      if (selectedAllText_ == Editor) {
        selectedAllText_.clear();
        selectAll(G);
      } else {
        Editor->selectAll();
        selectedAllText_ = Editor;
      }
    };
  else if (Key->matches(QKeySequence::Undo) && !Editor->isUndoAvailable())
    Command = [this] { stack_->undo(); };
  else if (Key->matches(QKeySequence::Redo) && !Editor->isRedoAvailable())
    Command = [this] { stack_->redo(); };
  if (!Command)
    return QObject::eventFilter(Watched, Event);

  Event->accept();
  if (Event->type() == QEvent::KeyPress)
    Command();
  return true;
}
