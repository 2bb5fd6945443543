#pragma once

// The clipboard and range commands of the window's grids: copy, cut, paste,
// clear and select all, on the grid that has (or last had) the focus.
//
// With two or more cells selected, copy puts them on the clipboard as
// tab-separated lines and as an HTML table; with one cell the editor copies
// its selected text. Text with tabs or line breaks pastes as a block from
// the selection's top-left cell rightwards and downwards; the demand table
// grows for it up to its column limit, and what falls outside is dropped.
// Changes go on the undo stack. The keys of the grids' editors (Ctrl+C,
// Ctrl+X, Ctrl+V, Delete, Ctrl+A, Ctrl+Z, Ctrl+Shift+Z) reach these commands
// when they apply (a range, a block of text, an editor with nothing of its
// own to undo) and the editor otherwise.
//
// A block is read only as far as it lands (ReadRangeText), each cell as the
// cell rule takes it; the status bar says what was dropped, cut or cleaned,
// and what the grids' editors had to cut or clean of a text put into them.
// Ctrl+A in a cell selects its text; pressed again right after, it selects
// the grid's editable cells, and the current cell stays where it is.

#include "widgets/GridRange.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <vector>

class QMimeData;
class QUndoStack;
class TStringGrid;

class TRangeCommands : public QObject {
  Q_OBJECT
public:
  // Grids are the window's grids; Growing is the one whose columns grow up
  // to MaxColumns for a paste.
  TRangeCommands(QWidget *Window, std::vector<TStringGrid *> Grids, TStringGrid *Growing, int MaxColumns,
                 QUndoStack *Stack);

  // Grid's rows also grow for a paste, up to MaxRows.
  void SetGrowingRows(TStringGrid *Grid, int MaxRows);

  // The grid the commands act on.
  TStringGrid *ActiveGrid() const;

  // Each returns false when it left the work to the cell's editor (a single
  // cell, or text without tabs and line breaks).
  bool Copy();
  bool Cut();
  bool Paste();
  bool Paste(const QString &Text);
  bool Clear();
  void SelectAll();

  // The clipboard's contents for Range of Grid: text and HTML.
  static QMimeData *RangeMimeData(const TStringGrid &Grid, const TGridRect &Range);

signals:
  void StatusMessage(const QString &Text);

protected:
  bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
  TStringGrid *gridOf(QObject *Object) const;
  bool hasRange(const TStringGrid *Grid) const;
  bool clearRange(TStringGrid *Grid, const QString &CommandText, const QString &Status);
  void selectAll(TStringGrid *Grid);
  // Shows Status once Edit is done, and that it was undone once it is.
  void reportOn(class TTableEdit *Edit, const QString &Status);

  std::vector<TStringGrid *> grids_;
  TStringGrid *growing_ = nullptr;
  int maxColumns_ = 0;
  TStringGrid *growingRows_ = nullptr;
  int maxRows_ = 0;
  QUndoStack *stack_ = nullptr;
  QPointer<TStringGrid> lastGrid_;
  // The editor whose text the last key, a Ctrl+A, selected: the next Ctrl+A
  // there selects the grid.
  QPointer<QObject> selectedAllText_;
};
