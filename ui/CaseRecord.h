#pragma once

// The sales record kept with the case: the record the demand table was last
// filled from, as the record's window holds it (rows of cell texts, the
// header row first; empty for none). Case files and the kept tables keep
// it, an opened file brings its own, and undo brings back the one before.

#include "document/RangeText.h"

#include <QObject>

class TCaseRecord : public QObject {
  Q_OBJECT
public:
  using QObject::QObject;

  const TTextBlock &Record() const { return record_; }
  // Changed comes when Record differs from the record held.
  void SetRecord(const TTextBlock &Record);

signals:
  void Changed();

private:
  TTextBlock record_;
};
