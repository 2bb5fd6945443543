#include "widgets/CellRule.h"

#include <limits>

namespace {

// Until the application gives its rule: every text whole.
class TAnyText : public TCellRule {
public:
  qsizetype MaxLength() const override { return std::numeric_limits<int>::max(); }
  bool Holds(QStringView) const override { return true; }
  TTaken Take(QStringView Text, qsizetype Room, bool) const override { return {Text.left(Room).toString(), {}}; }
  QString FullNote() const override { return {}; }
};

const TAnyText AnyText;
const TCellRule *Current = &AnyText;

} // namespace

void SetCellRule(const TCellRule *Rule) { Current = Rule ? Rule : &AnyText; }

const TCellRule &CellRule() { return *Current; }
