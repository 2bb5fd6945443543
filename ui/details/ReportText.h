#pragma once

// How the details window, the report and the help page write numbers and
// name the data: FloatToStr's texts where the result table has them, fixed
// decimals where those read better, all with the decimal separator passed in.

#include "model/PlanReport.h"
#include "document/TableLayout.h"

#include <QString>

#include <optional>

namespace ReportText {

// FloatToStr with the separator: copies, levels, profits and totals, as the
// result table writes them ("15,384", "31").
QString number(double value, char separator);
// Expected copies: at most 4 decimals, trailing zeros dropped ("22,14",
// "0,053"), so that the last bits of a sum do not show as 0,0529999999999995.
QString copies(double value, char separator);
// Money with a fixed number of decimals ("0,2328"); never "-0,0000".
QString money(double value, char separator, int decimals = 4);
// A fraction as a percentage with one decimal ("88,6 %").
QString percent(double fraction, char separator);

// What a warning says, in words a seller uses, naming the titles by Names.
QString warningText(const TInputWarning &warning, const TTitleNames &names);

// The cell of the main window's tables a warning is about, found in the
// problem it was raised for; none for a warning of no particular cell.
std::optional<TTableCell> warningCell(const TStockProblem &problem, const TInputWarning &warning);

} // namespace ReportText
