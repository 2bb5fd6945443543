#include "ui/record/CaseRecord.h"

#include "document/SalesRecordCsv.h"

#include <algorithm>

TTextBlock RenamedRecord(TTextBlock Record, const TTitleNames &Before, const TTitleNames &After) {
  const auto Header = std::find_if(Record.begin(), Record.end(), [](const std::vector<QString> &Row) {
    return std::any_of(Row.begin(), Row.end(), [](const QString &Cell) { return !Cell.trimmed().isEmpty(); });
  });
  if (Header != Record.end())
    for (QString &Cell : *Header)
      Cell = RenamedColumnName(Cell, Before, After);
  return Record;
}

void TCaseRecord::FollowNames(const TTitleNames &Before, const TTitleNames &After) {
  record_ = RenamedRecord(std::move(record_), Before, After);
}

void TCaseRecord::SetRecord(const TTextBlock &Record) {
  if (Record == record_)
    return;
  record_ = Record;
  emit Changed();
}

void TCaseRecord::SetView(const TRecordView &View) {
  if (View == view_)
    return;
  view_ = View;
  emit Changed();
}
