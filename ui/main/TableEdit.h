#pragma once

// One undoable change of the tables' texts: a paste, a cut, a clear, an
// opened file, the kept tables brought back, a title renamed, the demand
// table filled from the sales record. It holds each cell it changes with
// its text before and after, so undoing it leaves every other cell (and
// what was typed there since) alone; and the titles' names and the case's
// sales record before and after, when it changes them.

#include "widgets/GridRange.h"
#include "document/RangeText.h"
#include "document/TableLayout.h"
#include "document/TitleNames.h"
#include "model/PlanLimits.h"

#include <QUndoCommand>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class TLimits;
class TStringGrid;
class TTitles;
class TCaseRecord;

// What the status bar says once a command is undone.
QString UndoneStatus(const QString &CommandText);

struct TCellChange {
  TStringGrid *Grid = nullptr;
  int Col = 0, Row = 0;
  std::string Before, After;
};

class TTableEdit : public QUndoCommand {
public:
  TTableEdit(const QString &Text, std::vector<TCellChange> Changes);

  // Also sets Grid's column count: Before on undo, After on redo.
  void SetColumns(TStringGrid *Grid, int Before, int After);
  // Also sets Grid's row count, likewise.
  void SetRows(TStringGrid *Grid, int Before, int After);
  // Also gives the case its sales record, likewise.
  void SetRecord(TCaseRecord *Record, const TTextBlock &Before, const TTextBlock &After);
  // Also gives the case's record the view it is shown in, likewise.
  void SetRecordView(TCaseRecord *Record, const TRecordView &Before, const TRecordView &After);
  // Also gives the titles their names: Before on undo, After on redo.
  void SetTitles(TTitles *Titles, const TTitleNames &Before, const TTitleNames &After);
  // Also gives the plan limits: Before on undo, After on redo.
  void SetLimits(TLimits *Limits, const TPlanLimits &Before, const TPlanLimits &After);
  // The range selected on Grid once the change is done or undone, and
  // where that leaves the current cell.
  void SetSelection(TStringGrid *Grid, const TGridRect &Range, TCurrentCell Current = TCurrentCell::TopLeft);
  // Runs after the texts are written, with true for redo and false for undo.
  std::function<void(bool Redo)> OnApplied;

  // True when nothing would change.
  bool IsEmpty() const;

  void redo() override;
  void undo() override;

private:
  void apply(bool Redo);

  std::vector<TCellChange> changes_;
  TStringGrid *resized_ = nullptr;
  int colsBefore_ = 0, colsAfter_ = 0;
  TStringGrid *grown_ = nullptr;
  int rowsBefore_ = 0, rowsAfter_ = 0;
  TCaseRecord *record_ = nullptr;
  TTextBlock recordBefore_, recordAfter_;
  TCaseRecord *viewed_ = nullptr;
  TRecordView viewBefore_, viewAfter_;
  TTitles *titles_ = nullptr;
  TTitleNames titlesBefore_, titlesAfter_;
  TLimits *limits_ = nullptr;
  TPlanLimits limitsBefore_, limitsAfter_;
  TStringGrid *selected_ = nullptr;
  std::optional<TGridRect> selection_;
  TCurrentCell current_ = TCurrentCell::TopLeft;
};
