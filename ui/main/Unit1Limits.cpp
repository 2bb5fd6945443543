// The main window's plan limits: "Расчёт" -> "Ограничения…".

#include "ui/main/Unit1.h"

#include "core/NumberText.h"
#include "ui/main/CaseDocument.h"
#include "ui/limits/Limits.h"
#include "ui/limits/LimitsDialog.h"
#include "ui/main/Titles.h"

bool TForm1::askLimits() {
  TLimitsDialog dialog(this, Limits->Value(), Titles->Names(), DecimalSeparator());
  if (dialog.exec() != QDialog::Accepted)
    return false;
  Document->SetLimits(dialog.Limits());
  return true;
}
