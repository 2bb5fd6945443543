#pragma once

// The grids' cell rule (widgets/CellRule.h) is the documents' one,
// document/CellText.h: at most MaxCellLength units, no control character,
// each text that breaks it cleaned and cut, the status bar told how.

// Makes it the rule of every grid; may be called again. The window calls it
// before it makes its grids.
void UseCellTextRule();
