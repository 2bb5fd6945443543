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
// Money with a fixed number of decimals ("0,2328"); never "-0,0000". The
// help page's worked example writes its figures so; the details window and
// the report write money for the seller with kopecks() below.
QString money(double value, char separator, int decimals = 4);
// A money figure as the seller reads it, in the details window's tables,
// notes and charts and in the report: to the kopeck, two decimals, with
// the separator and no thousands gaps. It is number()'s text (FloatToStr's
// 15 significant digits, the exact figure the tooltips show and a copy
// gives) rounded half away from zero at the third decimal, so that the
// two never disagree on how the kopeck rounds; a value that rounds to zero
// has no sign. Beyond the kopeck's reach (1E15 and more) and for what is
// not a number, number()'s text. With ',' as the separator:
//   17.446484          -> "17,45"
//   30                 -> "30,00"
//   15.384             -> "15,38"
//   77906.1750924979   -> "77906,18"
//   0.2328             -> "0,23"
//   2.675              -> "2,68" (number() gives "2,675"; the double is
//                         2.67499999999999982236431605997495353221893310546875)
//   0.995              -> "1,00"
//   99.996             -> "100,00"
//   -2.5               -> "-2,50"
//   -0.004             -> "0,00" (no "-0,00")
//   0.00001            -> "0,00" (number() gives "1E-5")
//   -0.0               -> "0,00"
//   999999999999999.4  -> "999999999999999,00"
//   1E15               -> "1E15"
//   infinity           -> "INF", NaN -> "NAN"
// With '.' as the separator:
//   17.446484          -> "17.45"
QString kopecks(double value, char separator);
// A fraction as a percentage with one decimal ("88,6 %").
QString percent(double fraction, char separator);

// What a warning says, in words a seller uses, naming the titles by Names.
QString warningText(const TInputWarning &warning, const TTitleNames &names);

// The cell of the main window's tables a warning is about, found in the
// problem it was raised for; none for a warning of no particular cell.
std::optional<TTableCell> warningCell(const TStockProblem &problem, const TInputWarning &warning);

} // namespace ReportText
