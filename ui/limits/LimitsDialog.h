#pragma once

// "Ограничения": the budget, the space, and per title the smallest and
// largest stock, the least service level (%) and the largest hand-back
// share (%). An empty field is no limit; "Сбросить" empties them all. "OK"
// reads every field: a fault (a text that is not a number, a minimum above
// its maximum, a share above 100 %) is named under the fields, its field
// gets the focus, and the dialog stays open with the limits unchanged.

#include "document/TitleNames.h"
#include "model/PlanLimits.h"

#include <QDialog>
#include <QString>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

// The dialog's fields, by what they hold.
// The dialog's fields, in the order of the model's limits (TLimitKind).
enum class TLimitField { Budget, Space, MinStock, MaxStock, MinFillRate, MaxHandBackShare };

// Reading the fields' texts: the limits, or the first fault, with its
// field and title (-1 for the budget and the space) and what is wrong, in
// Russian.
struct TLimitFieldTexts {
  QString Budget, Space;
  QString MinStock[TitleCount], MaxStock[TitleCount], MinFillRate[TitleCount], MaxHandBackShare[TitleCount];
};
struct TLimitFieldsRead {
  std::optional<TPlanLimits> Limits;
  TLimitField Field = TLimitField::Budget;
  int Title = -1;
  QString Fault;
};
// Numbers are read as the tables' cells are (StrToFloat and StrToInt, with
// Separator); percentages become shares. E.g. "45,5" -> Budget 45.5 with a
// comma, "" -> no limit, "90" in a service level -> 0.9, "абв" -> refused.
TLimitFieldsRead ReadLimitFields(const TLimitFieldTexts &Texts, const TTitleNames &Names, char Separator);
// The texts that show Limits (empty where a limit is not set).
TLimitFieldTexts LimitFieldTexts(const TPlanLimits &Limits, char Separator);

class TLimitsDialog : public QDialog {
  Q_OBJECT

public:
  TLimitsDialog(QWidget *Parent, const TPlanLimits &Limits, const TTitleNames &Names, char Separator);

  // The limits read at "OK".
  const TPlanLimits &Limits() const { return limits_; }

  QLineEdit *Field(TLimitField Field, int Title = -1) const;
  QLabel *Message = nullptr;
  QPushButton *OkButton = nullptr;
  QPushButton *ResetButton = nullptr;

  void accept() override;

private:
  TLimitFieldTexts texts() const;

  TPlanLimits limits_;
  TTitleNames names_;
  char separator_;
  QLineEdit *budget_ = nullptr, *space_ = nullptr;
  QLineEdit *perTitle_[4][TitleCount] = {};
};
