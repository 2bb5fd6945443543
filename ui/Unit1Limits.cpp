// The main window's plan limits: "Расчёт" -> "Ограничения…".

#include "ui/Unit1.h"

#include "core/NumberText.h"
#include "ui/CaseDocument.h"
#include "ui/Limits.h"
#include "ui/LimitsDialog.h"
#include "ui/Titles.h"

bool TForm1::askLimits() {
  TLimitsDialog dialog(this, Limits->Value(), Titles->Names(), DecimalSeparator());
  if (dialog.exec() != QDialog::Accepted)
    return false;
  // Accepting the dialog returns true even if no limit was changed; any other way out leaves the
  // document's limits alone.
  Document->SetLimits(dialog.Limits());
  return true;
}
