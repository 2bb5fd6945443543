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
// The cells that are not fixed are the items of the view's model, the
// captions its header sections, so assistive technology reads them as the
// table's cells and its column and row headers.

#include <QTableView>

#include <string>

class QLineEdit;
class GridModel;
class GridEditor;

class TStringGrid : public QTableView {
  Q_OBJECT
public:
  explicit TStringGrid(QWidget *parent = nullptr);
  ~TStringGrid() override;

  class CellRef {
  public:
    operator std::string() const { return grid_.GetCell(col_, row_); }
    std::string str() const { return grid_.GetCell(col_, row_); }
    const CellRef &operator=(const std::string &Text) const {
      grid_.SetCell(col_, row_, Text);
      return *this;
    }
    const CellRef &operator=(const CellRef &Other) const { return *this = Other.str(); }
    friend bool operator==(const CellRef &Cell, const std::string &Text) { return Cell.str() == Text; }
    friend bool operator==(const CellRef &Cell, const char *Text) { return Cell.str() == Text; }

  private:
    friend class TStringGrid;
    CellRef(TStringGrid &Grid, int Col, int Row) : grid_(Grid), col_(Col), row_(Row) {}
    CellRef(const CellRef &) = default;
    TStringGrid &grid_;
    int col_, row_;
  };

  class CellColumn {
  public:
    CellRef operator[](int Row) const { return CellRef(grid_, col_, Row); }

  private:
    friend class TStringGrid;
    CellColumn(TStringGrid &Grid, int Col) : grid_(Grid), col_(Col) {}
    TStringGrid &grid_;
    int col_;
  };

  class CellsProperty {
  public:
    explicit CellsProperty(TStringGrid &Grid) : grid_(Grid) {}
    CellColumn operator[](int Col) const { return CellColumn(grid_, Col); }

  private:
    TStringGrid &grid_;
  };

  class ColWidthRef {
  public:
    operator int() const { return grid_.GetColWidth(col_); }
    const ColWidthRef &operator=(int Width) const {
      grid_.SetColWidth(col_, Width);
      return *this;
    }

  private:
    friend class TStringGrid;
    ColWidthRef(TStringGrid &Grid, int Col) : grid_(Grid), col_(Col) {}
    TStringGrid &grid_;
    int col_;
  };

  class ColWidthsProperty {
  public:
    explicit ColWidthsProperty(TStringGrid &Grid) : grid_(Grid) {}
    ColWidthRef operator[](int Col) const { return ColWidthRef(grid_, Col); }

  private:
    TStringGrid &grid_;
  };

  // Cells[col][row]: read and write a cell's text.
  CellsProperty Cells{*this};
  // ColWidths[col]: read and set a column's width in pixels.
  ColWidthsProperty ColWidths{*this};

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
  int FixedCols() const;
  void SetFixedCols(int Value);
  int FixedRows() const;
  void SetFixedRows(int Value);

  int DefaultColWidth() const;
  // Also sets every column to that width.
  void SetDefaultColWidth(int Width);
  int DefaultRowHeight() const;
  void SetDefaultRowHeight(int Height);
  int GetColWidth(int ACol) const;
  void SetColWidth(int ACol, int Width);

  // The current cell; -1 when the grid has no cell that can be current.
  int Col() const;
  int Row() const;
  // Makes (ACol, ARow) current when it exists and is not fixed.
  void SetCurrent(int ACol, int ARow);

  bool ShowHint() const { return showHint_; }
  void SetShowHint(bool Show) { showHint_ = Show; }

  // Puts Text into the current cell's editor in place of its selection, as
  // a paste of Text does (an edit of the cell), after CellTextFromPaste.
  void PasteText(const QString &Text);
  // A pasted text as a cell takes it: a final line break (which every
  // spreadsheet adds) is dropped, any other line break or tab becomes a
  // blank. A cell text never holds either.
  static QString CellTextFromPaste(QString Text);

  // The editor on the current cell.
  QLineEdit *InplaceEditor() const;
  // The model index of a cell that is not fixed; invalid for a caption or a
  // cell beyond the grid.
  QModelIndex CellIndex(int ACol, int ARow) const;
  // Where a cell is, in the grid's coordinates (the cell may be scrolled out
  // of view).
  QRect CellRect(int ACol, int ARow) const;

protected:
  void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;
  void mouseDoubleClickEvent(QMouseEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;
  void scrollContentsBy(int dx, int dy) override;
  void updateGeometries() override;
  bool viewportEvent(QEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  friend class GridEditor;

  void ensureCurrent();
  void updateHeaders();
  void loadEditor();
  void placeEditor();
  void editorEdited(const QString &text);
  void navigate(QKeyEvent *event);
  void selectRange(const QModelIndex &from, const QModelIndex &to);

  GridModel *model_ = nullptr;
  GridEditor *editor_ = nullptr;
  QWidget *corner_ = nullptr;
  QPersistentModelIndex anchor_;
  bool selecting_ = false;
  bool showHint_ = true;
};
