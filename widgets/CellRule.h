#pragma once

// What a cell of a grid may hold. The widgets do not know the rule: the
// application gives it (SetCellRule, before it creates a grid), and every
// grid and its editor ask it for what a cell takes of a text and what the
// status bar says when a text had to change. Until a rule is set, a cell
// takes every text whole.

#include <QString>
#include <QStringView>

class TCellRule {
public:
  virtual ~TCellRule() = default;

  // What a cell took of a text, and what the status bar says of it (empty
  // when the text went in whole).
  struct TTaken {
    QString Text;
    QString Note;
  };

  // The longest text a cell holds, in UTF-16 code units.
  virtual qsizetype MaxLength() const = 0;
  // Whether Text may be a cell's text as it is.
  virtual bool Holds(QStringView Text) const = 0;
  // What a cell takes of Text with Room code units left, typed or pasted.
  virtual TTaken Take(QStringView Text, qsizetype Room, bool Pasted) const = 0;
  // What the status bar says when a key finds the cell full.
  virtual QString FullNote() const = 0;
};

// The rule the grids ask; Rule must outlive every grid (nullptr: every text
// whole again).
void SetCellRule(const TCellRule *Rule);
const TCellRule &CellRule();
