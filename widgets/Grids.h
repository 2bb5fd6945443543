#pragma once

// A grid of text cells, addressed (column, row) from 0, with an editor
// always open on its current cell.
//
//   grid->SetColCount(7);
//   grid->Cells[1][0] = "0,5";            // the program writes a cell
//   std::string s = grid->Cells[1][0];    // "0,5", or what the user typed
//   grid->ColWidths[0] = 64;
//
// Texts are UTF-8. They are kept per cell, whatever the column count: a
// column removed and added back shows its old texts again. The first
// FixedCols() column and FixedRows() row (at most one of each) are captions:
// they stay in view while the other cells scroll, the program writes them,
// the user never edits them and they never become current. Every keystroke
// in the editor is at once the cell's text. Use from the GUI thread only.
//
// What the user puts into a cell (typing, an input method, a paste, a drop)
// keeps to the cell rule the application gives (widgets/CellRule.h): a text
// the rule changes is cut or cleaned, and InputAdjusted says how. Typing with a range selected
// goes into the current cell, and gives the range up.
//
// The cells that are not fixed are the items of the view's model, the
// captions its header sections, so assistive technology reads them as the
// table's cells and its column and row headers.

#include "widgets/GridColumnSizer.h"
#include "widgets/GridEditor.h"

#include <QTableView>

#include <string>
#include <type_traits>

class QLineEdit;
class TGridModel;
class TGridEditor;
class QHelpEvent;
class TGridCorner;

class TStringGrid : public QTableView, private TGridEditorOwner, private TSizedColumns {
  Q_OBJECT
public:
  explicit TStringGrid(QWidget *parent = nullptr);
  ~TStringGrid() override;

  // Cells[c][r] is the text of cell (c, r) and ColWidths[c] the width of
  // column c in pixels: each reads, writes and compares like the value
  // itself, through GetCell/SetCell and GetColWidth/SetColWidth. Every []
  // gives the next index, the column and then (for a cell) the row; Missing
  // counts those still to come, and only a complete reference has a value.
  template <class Value, int Missing> class Ref {
  public:
    Ref<Value, Missing - 1> operator[](int Index) const requires(Missing > 0) {
      return First ? Ref<Value, Missing - 1>(grid_, Index, -1) : Ref<Value, Missing - 1>(grid_, col_, Index);
    }

    operator Value() const requires(Missing == 0) { return get(); }
    const Ref &operator=(const Value &V) const requires(Missing == 0) {
      set(V);
      return *this;
    }
    // Cells[a][b] = Cells[c][d] copies the text, not the reference.
    const Ref &operator=(const Ref &Other) const requires(Missing == 0) {
      set(Other.get());
      return *this;
    }
    friend bool operator==(const Ref &R, const Value &V) requires(Missing == 0) { return R.get() == V; }

  private:
    friend class TStringGrid;
    template <class, int> friend class Ref;
    static constexpr bool First = Missing == (std::is_same_v<Value, std::string> ? 2 : 1);

    Ref(TStringGrid *Grid, int Col, int Row) : grid_(Grid), col_(Col), row_(Row) {}
    Ref(const Ref &) = default;

    Value get() const {
      if constexpr (std::is_same_v<Value, std::string>)
        return grid_->GetCell(col_, row_);
      else
        return grid_->GetColWidth(col_);
    }
    void set(const Value &V) const {
      if constexpr (std::is_same_v<Value, std::string>)
        grid_->SetCell(col_, row_, V);
      else
        grid_->SetColWidth(col_, V);
    }

    TStringGrid *grid_;
    int col_, row_;
  };

  Ref<std::string, 2> Cells{this, -1, -1};
  Ref<int, 1> ColWidths{this, -1, -1};

  std::string GetCell(int ACol, int ARow) const;
  // Writing the current cell shows the new text in its editor.
  void SetCell(int ACol, int ARow, const std::string &Text);

  int ColCount() const;
  // Columns added get the default width; the current cell, when its column
  // is removed, moves to the same row of the new last column.
  void SetColCount(int Value);
  int RowCount() const;
  void SetRowCount(int Value);
  // 0 or 1. Changing them makes the first cell that is not fixed current
  // and sets the other columns to the default width.
  int FixedCols() const override;
  void SetFixedCols(int Value);
  int FixedRows() const override;
  void SetFixedRows(int Value);

  int DefaultColWidth() const;
  // Also sets every column to that width.
  void SetDefaultColWidth(int Width);
  int DefaultRowHeight() const;
  void SetDefaultRowHeight(int Height);
  int GetColWidth(int ACol) const override;
  void SetColWidth(int ACol, int Width) override;

  // The current cell; -1 when the grid has no cell that can be current.
  int Col() const;
  int Row() const;
  // Makes (ACol, ARow) current when it exists and is not fixed.
  void SetCurrent(int ACol, int ARow);

  // Puts Text into the current cell's editor in place of its selection, as
  // a paste of Text does (an edit of the cell), as the cell rule takes a
  // pasted text with the room the cell's other text leaves.
  void PasteText(const QString &Text) override;

  // The width a column needs for its longest text, captions included.
  int FitColWidth(int ACol) const override;
  // The width a column needs to show Text whole.
  int TextWidth(const QString &Text) const;
  // Whether a cell's whole text shows in its column; a cell that does not
  // shows it as a tooltip.
  bool CellTextFits(int ACol, int ARow) const;

  // A note on a cell, for a cell whose text the program does not read, say:
  // the cell shows shaded, and its tooltip and accessible description say
  // the note. An empty note takes it away. Notes stay where they are when
  // texts change.
  void SetCellNote(int ACol, int ARow, const QString &Note);
  QString CellNote(int ACol, int ARow) const;

  // The editor on the current cell. It is framed, so that the current cell
  // shows as a spreadsheet's does, not only by its caret.
  QLineEdit *InplaceEditor() const;
  // The model index of a cell that is not fixed; invalid for a caption or a
  // cell beyond the grid.
  QModelIndex CellIndex(int ACol, int ARow) const;
  // Where a cell is, in the grid's coordinates (the cell may be scrolled out
  // of view).
  QRect CellRect(int ACol, int ARow) const;

signals:
  // A text put into the editor was cut or cleaned on its way in (or a key
  // found the cell full): what the status bar should say.
  void InputAdjusted(const QString &Note);
  // A caption was double-clicked: (ACol, 0) in the caption row, (0, ARow)
  // in the caption column (the corner cell says nothing).
  void CaptionDoubleClicked(int ACol, int ARow);

protected:
  void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;
  void mouseDoubleClickEvent(QMouseEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;
  void updateGeometries() override;
  void updateEditorGeometries() override;
  bool viewportEvent(QEvent *event) override;
  int sizeHintForColumn(int column) const override;

private:
  void ensureCurrent();
  void updateHeaders();
  void loadEditor();
  void placeEditor();
  void updateCorner();
  void editorEdited(const QString &text);
  // What the editor takes of Text put in place of its selection; says so
  // when that is not all of it.
  QString takeIn(QStringView Text, bool Pasted) override;
  void navigate(QKeyEvent *event) override;
  void inputAdjusted(const QString &Note) override;
  void setupColumnSizing();
  void showCellToolTip(QHelpEvent *event);
  void selectRange(const QModelIndex &from, const QModelIndex &to);

  TGridModel *model_ = nullptr;
  TGridEditor *editor_ = nullptr;
  TGridCorner *corner_ = nullptr;
  QPersistentModelIndex anchor_;
  bool selecting_ = false;
};
