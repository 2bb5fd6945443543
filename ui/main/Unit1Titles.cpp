// The titles' names in the main window's captions, and its cells in words.

#include "ui/main/Unit1.h"

#include "document/TableLayout.h"
#include "widgets/Grids.h"
#include "ui/main/CaseDocument.h"
#include "ui/main/TitleDialog.h"
#include "ui/main/Titles.h"

#include <QLabel>
#include <QLineEdit>

#include <algorithm>

QString TForm1::cellDescription(const TStringGrid *grid, int col, int row) const {
  return TableLayout::CellDescription({tableOf(grid), col, row}, Titles->Names());
}

void TForm1::showTitleNames() {
  for (TStringGrid *grid : {pricelist, demandlist, resultlist}) {
    const TTable table = tableOf(grid);
    auto show = [&](int col, int row) {
      if (TableLayout::TitleOfCaption(table, col, row) >= 0)
        grid->SetCell(col, row, TableLayout::CaptionText(table, col, row, Titles->Names()).toStdString());
    };
    for (int col = 1; col < grid->ColCount(); ++col)
      show(col, 0);
    for (int row = 0; row < grid->RowCount(); ++row)
      show(0, row);
  }
  // A name longer than its column widens it, up to a limit beyond which
  // the caption shows whole as a tooltip: the caption column never takes
  // all of the cells' room.
  auto fit = [this](TStringGrid *grid, int col, int design) {
    grid->ColWidths[col] = std::max(Scaled(design), captionWidth(grid, col));
  };
  fit(pricelist, 0, 60);
  fit(demandlist, 0, 64);
  for (int col = 4; col < 4 + TitleCount; ++col)
    fit(pricelist, col, 60);
  fitResultColumns();
  // The warnings name the titles too.
  if (lastCalculation_ && !warningCount->isHidden())
    updateWarnings(true);
}

int TForm1::captionWidth(const TStringGrid *grid, int col) const {
  int width = 0;
  const TTable table = tableOf(grid);
  for (int row = 0; row < grid->RowCount(); ++row)
    if (TableLayout::TitleOfCaption(table, col, row) >= 0)
      width = std::max(width, grid->TextWidth(TableLayout::CaptionText(table, col, row, Titles->Names())));
  return std::min(width, Scaled(MaxCaptionWidth));
}

bool TForm1::askRenameTitle(int Title) {
  TTitleDialog dialog(this, Titles->Names(), Title);
  if (dialog.exec() != QDialog::Accepted)
    return false;
  const TTitleNames before = Titles->Names();
  // The dialog checked the name by the same rule.
  const QString fault = Document->RenameTitle(dialog.Title(), dialog.Name());
  if (!fault.isEmpty())
    showStatus(tr("Имя не дано: %1").arg(fault));
  return Titles->Names() != before;
}

void TForm1::goToCell(TStringGrid *grid, int col, int row) {
  grid->SetCurrent(col, row);
  grid->scrollTo(grid->CellIndex(col, row));
  grid->setFocus(Qt::OtherFocusReason);
  grid->InplaceEditor()->selectAll();
  lastGrid_ = grid;
  showStatus(cellDescription(grid, col, row));
}
