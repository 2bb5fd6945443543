#include "ui/main/TableEdit.h"

#include <QCoreApplication>

#include "widgets/Grids.h"
#include "ui/record/CaseRecord.h"
#include "ui/limits/Limits.h"
#include "ui/main/Titles.h"

QString UndoneStatus(const QString &CommandText) {
  return QCoreApplication::translate("TableEdit", "Отменено действие «%1»").arg(CommandText);
}

TTableEdit::TTableEdit(const QString &Text, std::vector<TCellChange> Changes)
    : QUndoCommand(Text), changes_(std::move(Changes)) {}

void TTableEdit::SetColumns(TStringGrid *Grid, int Before, int After) {
  resized_ = Grid;
  colsBefore_ = Before;
  colsAfter_ = After;
}

void TTableEdit::SetRows(TStringGrid *Grid, int Before, int After) {
  grown_ = Grid;
  rowsBefore_ = Before;
  rowsAfter_ = After;
}

void TTableEdit::SetRecord(TCaseRecord *Record, const TTextBlock &Before, const TTextBlock &After) {
  record_ = Record;
  recordBefore_ = Before;
  recordAfter_ = After;
}

void TTableEdit::SetRecordView(TCaseRecord *Record, const TRecordView &Before, const TRecordView &After) {
  viewed_ = Record;
  viewBefore_ = Before;
  viewAfter_ = After;
}

void TTableEdit::SetTitles(TTitles *Titles, const TTitleNames &Before, const TTitleNames &After) {
  titles_ = Titles;
  titlesBefore_ = Before;
  titlesAfter_ = After;
}

void TTableEdit::SetLimits(TLimits *Limits, const TPlanLimits &Before, const TPlanLimits &After) {
  limits_ = Limits;
  limitsBefore_ = Before;
  limitsAfter_ = After;
}

void TTableEdit::SetSelection(TStringGrid *Grid, const TGridRect &Range, TCurrentCell Current) {
  selected_ = Grid;
  selection_ = Range;
  current_ = Current;
}

bool TTableEdit::IsEmpty() const {
  for (const TCellChange &C : changes_)
    if (C.Before != C.After)
      return false;
  return (!resized_ || colsBefore_ == colsAfter_) && (!grown_ || rowsBefore_ == rowsAfter_) &&
         (!titles_ || titlesBefore_ == titlesAfter_) && (!record_ || recordBefore_ == recordAfter_) &&
         (!viewed_ || viewBefore_ == viewAfter_) && (!limits_ || limitsBefore_ == limitsAfter_);
}

void TTableEdit::redo() { apply(true); }
void TTableEdit::undo() { apply(false); }

void TTableEdit::apply(bool Redo) {
  // Column counts, names and texts are independent: a hidden column keeps
  // its texts, so the order does not matter.
  if (titles_)
    titles_->SetNames(Redo ? titlesAfter_ : titlesBefore_);
  if (limits_)
    limits_->Set(Redo ? limitsAfter_ : limitsBefore_);
  if (resized_)
    resized_->SetColCount(Redo ? colsAfter_ : colsBefore_);
  if (grown_)
    grown_->SetRowCount(Redo ? rowsAfter_ : rowsBefore_);
  if (record_)
    record_->SetRecord(Redo ? recordAfter_ : recordBefore_);
  if (viewed_)
    viewed_->SetView(Redo ? viewAfter_ : viewBefore_);
  for (const TCellChange &C : changes_)
    C.Grid->SetCell(C.Col, C.Row, Redo ? C.After : C.Before);
  if (selected_ && selection_)
    SelectRange(*selected_, *selection_, current_);
  if (OnApplied)
    OnApplied(Redo);
}
