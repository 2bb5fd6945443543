#include "ui/CaseRecord.h"

void TCaseRecord::SetRecord(const TTextBlock &Record) {
  if (Record == record_)
    return;
  record_ = Record;
  emit Changed();
}
