#include "ui/RangeCommands.h"

#include "platform/Grids.h"
#include "ui/TableEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QUndoStack>

#include <algorithm>
#include <functional>

TRangeCommands::TRangeCommands(QWidget *Window, std::vector<TStringGrid *> Grids, TStringGrid *Growing,
                               int MaxColumns, QUndoStack *Stack)
    : QObject(Window), grids_(std::move(Grids)), growing_(Growing), maxColumns_(MaxColumns), stack_(Stack) {
  for (TStringGrid *G : grids_)
    G->InplaceEditor()->installEventFilter(this);
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *Now) {
    if (TStringGrid *G = gridOf(Now))
      lastGrid_ = G;
  });
  if (!grids_.empty())
    lastGrid_ = grids_.front();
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
  return clearRange(G, QStringLiteral("Вырезать"));
}

bool TRangeCommands::Clear() {
  TStringGrid *G = ActiveGrid();
  if (!hasRange(G))
    return false;
  return clearRange(G, QStringLiteral("Очистить"));
}

bool TRangeCommands::clearRange(TStringGrid *G, const QString &CommandText) {
  const TGridRect Range = *SelectedRange(*G);
  std::vector<TCellChange> Changes;
  for (int Row = Range.Top; Row <= Range.Bottom; ++Row)
    for (int Col = Range.Left; Col <= Range.Right; ++Col)
      Changes.push_back({G, Col, Row, G->GetCell(Col, Row), std::string()});
  auto *Edit = new TTableEdit(CommandText, std::move(Changes));
  Edit->SetSelection(G, Range);
  stack_->push(Edit);
  return true;
}

bool TRangeCommands::Paste() { return Paste(QApplication::clipboard()->text()); }

bool TRangeCommands::Paste(const QString &Text) {
  TStringGrid *G = ActiveGrid();
  if (!G || G->Col() < 0 || !IsRangeText(Text))
    return false;
  const TTextBlock Block = ParseRangeText(Text);

  // From the selection's top-left cell when the current cell is in it, as
  // spreadsheets do; otherwise from the current cell. Neither is ever fixed.
  int Left = G->Col(), Top = G->Row();
  if (const auto Range = SelectedRange(*G); Range && Range->Contains(Left, Top)) {
    Left = std::max(Range->Left, G->FixedCols());
    Top = std::max(Range->Top, G->FixedRows());
  }
  const int ColsBefore = G->ColCount();
  const int ColLimit = G == growing_ ? std::max(maxColumns_, ColsBefore) : ColsBefore;

  std::vector<TCellChange> Changes;
  int Dropped = 0, Right = Left, Bottom = Top;
  for (std::size_t r = 0; r < Block.size(); ++r) {
    const int Row = Top + static_cast<int>(r);
    for (std::size_t c = 0; c < Block[r].size(); ++c) {
      const int Col = Left + static_cast<int>(c);
      if (Row >= G->RowCount() || Col >= ColLimit) {
        ++Dropped;
        continue;
      }
      Changes.push_back({G, Col, Row, G->GetCell(Col, Row), Block[r][c].toStdString()});
      Right = std::max(Right, Col);
      Bottom = std::max(Bottom, Row);
    }
  }
  const int Pasted = static_cast<int>(Changes.size());
  auto *Edit = new TTableEdit(QStringLiteral("Вставить"), std::move(Changes));
  if (Right >= ColsBefore)
    Edit->SetColumns(G, ColsBefore, Right + 1);
  Edit->SetSelection(G, TGridRect{Left, Top, Right, Bottom});
  stack_->push(Edit);

  lastStatus_ = QStringLiteral("Вставлено ячеек: %1, не поместилось: %2").arg(Pasted).arg(Dropped);
  emit StatusMessage(lastStatus_);
  return true;
}

void TRangeCommands::SelectAll() {
  if (TStringGrid *G = ActiveGrid())
    SelectRange(*G, EditableArea(*G));
}

bool TRangeCommands::eventFilter(QObject *Watched, QEvent *Event) {
  if (Event->type() != QEvent::ShortcutOverride && Event->type() != QEvent::KeyPress)
    return QObject::eventFilter(Watched, Event);
  TStringGrid *G = gridOf(Watched);
  auto *Key = static_cast<QKeyEvent *>(Event);
  auto *Editor = qobject_cast<QLineEdit *>(Watched);
  if (!G || !Editor)
    return QObject::eventFilter(Watched, Event);

  // Which of the keys this filter takes from the editor, and what it does.
  std::function<void()> Command;
  if (Key->matches(QKeySequence::Copy) && hasRange(G))
    Command = [this] { Copy(); };
  else if (Key->matches(QKeySequence::Cut) && hasRange(G))
    Command = [this] { Cut(); };
  else if (Key->matches(QKeySequence::Delete) && hasRange(G))
    Command = [this] { Clear(); };
  else if (Key->matches(QKeySequence::Paste) && IsRangeText(QApplication::clipboard()->text()))
    Command = [this] { Paste(); };
  else if (Key->matches(QKeySequence::SelectAll) &&
           (Editor->text().isEmpty() || Editor->selectedText().size() == Editor->text().size()))
    // A second Ctrl+A, with the cell's text already selected, takes the grid.
    Command = [this] { SelectAll(); };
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
