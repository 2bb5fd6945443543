#pragma once

// The sales record kept with the case: the record the demand table was last
// filled from, as the record's window holds it (rows of cell texts, the
// header row first; empty for none), and how the window showed it (its
// kinds of day and recency, TRecordView). Case files and the kept tables
// keep both, an opened file brings its own, and undo brings back the ones
// before.

#include "document/RangeText.h"
#include "document/TableLayout.h"
#include "document/TitleNames.h"

#include <QObject>

// Record with its header row (its first row that holds a text) naming the
// titles by the names After where it named them by the names Before
// (RenamedColumnName): a rename carries the kept record along.
//   {{"День", "Известия: завезено", "Известия: продано"}, {"1", "10", "8"}}
//   with Известия renamed "Аргументы и факты"
//     -> {{"День", "Аргументы и факты: завезено", "Аргументы и факты: продано"}, {"1", "10", "8"}}
TTextBlock RenamedRecord(TTextBlock Record, const TTitleNames &Before, const TTitleNames &After);

class TCaseRecord : public QObject {
  Q_OBJECT
public:
  using QObject::QObject;

  const TTextBlock &Record() const { return record_; }
  // Changed comes when Record differs from the record held.
  void SetRecord(const TTextBlock &Record);
  const TRecordView &View() const { return view_; }
  // Changed comes when View differs from the view held.
  void SetView(const TRecordView &View);
  // The titles' names in effect changed from Before to After with the
  // language, not as an edit: the header follows them (RenamedRecord), and
  // Changed does not come, as the titles' Retranslated does not.
  void FollowNames(const TTitleNames &Before, const TTitleNames &After);

signals:
  void Changed();

private:
  TTextBlock record_;
  TRecordView view_;
};
