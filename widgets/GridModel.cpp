#include "widgets/GridModel.h"

#include <QPalette>

#include <algorithm>

int TGridModel::rowCount(const QModelIndex &parent) const {
  return parent.isValid() ? 0 : std::max(rows_ - fixedRows_, 0);
}

int TGridModel::columnCount(const QModelIndex &parent) const {
  return parent.isValid() ? 0 : std::max(cols_ - fixedCols_, 0);
}

QVariant TGridModel::data(const QModelIndex &index, int role) const {
  if (!index.isValid())
    return {};
  switch (role) {
  case Qt::DisplayRole:
  case Qt::EditRole:
  case Qt::AccessibleTextRole:
    return QString::fromStdString(text(index.column() + fixedCols_, index.row() + fixedRows_));
  case Qt::TextAlignmentRole: return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
  case Qt::AccessibleDescriptionRole: {
    const QString n = note(index.column() + fixedCols_, index.row() + fixedRows_);
    return n.isEmpty() ? QVariant() : QVariant(n);
  }
  case Qt::BackgroundRole:
    // A cell with a note is shaded as the window's background.
    if (note(index.column() + fixedCols_, index.row() + fixedRows_).isEmpty())
      return {};
    return QVariant::fromValue(QPalette().brush(QPalette::Window));
  default: return {};
  }
}

QString TGridModel::note(int col, int row) const {
  const auto it = notes_.find({col, row});
  return it == notes_.end() ? QString() : it->second;
}

void TGridModel::setNote(int col, int row, const QString &note) {
  if (note.isEmpty())
    notes_.erase({col, row});
  else
    notes_[{col, row}] = note;
  if (col >= fixedCols_ && col < cols_ && row >= fixedRows_ && row < rows_) {
    const QModelIndex i = index(row - fixedRows_, col - fixedCols_);
    emit dataChanged(i, i, {Qt::BackgroundRole, Qt::AccessibleDescriptionRole});
  }
}

QVariant TGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)
    return {};
  if (orientation == Qt::Horizontal)
    return fixedRows_ > 0 ? QString::fromStdString(text(section + fixedCols_, 0)) : QString();
  return fixedCols_ > 0 ? QString::fromStdString(text(0, section + fixedRows_)) : QString();
}

Qt::ItemFlags TGridModel::flags(const QModelIndex &index) const {
  if (!index.isValid())
    return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

std::string TGridModel::text(int col, int row) const {
  const auto it = cells_.find({col, row});
  return it == cells_.end() ? std::string() : it->second;
}

void TGridModel::setText(int col, int row, const std::string &text) {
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

void TGridModel::setColCount(int n) {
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

void TGridModel::setRowCount(int n) {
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

void TGridModel::setFixed(int cols, int rows) {
  beginResetModel();
  fixedCols_ = std::clamp(cols, 0, 1);
  fixedRows_ = std::clamp(rows, 0, 1);
  endResetModel();
}
