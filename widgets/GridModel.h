#pragma once

// A part of the string grid (widgets/Grids.h), used by the grid alone.

#include <QAbstractTableModel>
#include <QString>

#include <map>
#include <string>
#include <utility>

// The grid's cells: texts kept sparsely per (column, row), whatever the
// column and row counts are. The items are the cells that are not fixed; the
// fixed column and row are the header sections.
class TGridModel : public QAbstractTableModel {
  Q_OBJECT
public:
  using QAbstractTableModel::QAbstractTableModel;

  int rowCount(const QModelIndex &parent = {}) const override;
  int columnCount(const QModelIndex &parent = {}) const override;

  QVariant data(const QModelIndex &index, int role) const override;

  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  Qt::ItemFlags flags(const QModelIndex &index) const override;

  int cols() const { return cols_; }
  int rows() const { return rows_; }
  int fixedCols() const { return fixedCols_; }
  int fixedRows() const { return fixedRows_; }

  std::string text(int col, int row) const;

  void setText(int col, int row, const std::string &text);

  void setColCount(int n);

  void setRowCount(int n);

  void setFixed(int cols, int rows);

  QString note(int col, int row) const;
  void setNote(int col, int row, const QString &note);

signals:
  void cornerChanged();

private:
  std::map<std::pair<int, int>, std::string> cells_;
  std::map<std::pair<int, int>, QString> notes_;
  int cols_ = 0;
  int rows_ = 0;
  int fixedCols_ = 0;
  int fixedRows_ = 0;
};
