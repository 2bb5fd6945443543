#include "ui/main/CellTextRule.h"

#include "document/CellText.h"
#include "widgets/CellRule.h"

namespace {

class TCellTextRule : public TCellRule {
public:
  qsizetype MaxLength() const override { return MaxCellLength; }
  bool Holds(QStringView Text) const override { return IsCellText(Text); }
  TTaken Take(QStringView Text, qsizetype Room, bool Pasted) const override {
    const TCellText Taken = Pasted ? PastedCellText(Text, Room) : CellTextOf(Text, Room);
    return {Taken.Text, Taken.Changed() ? CellTextNote(Taken, Text.size()) : QString()};
  }
  QString FullNote() const override { return CellFullNote(); }
};

const TCellTextRule Rule;

} // namespace

void UseCellTextRule() { SetCellRule(&Rule); }
