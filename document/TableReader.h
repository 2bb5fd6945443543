#pragma once

// What "=" reads from the tables (document/TableLayout.h): the texts of the
// price and demand tables as a TStockProblem, its frequencies normalised.
//
// The number texts are read as core/NumberText.h reads them, prices and
// shares with StrToFloat and the decimal separator given, then stored as
// doubles (StoreDouble); levels and frequencies with StrToInt. The cells
// are read shares first, then prices, then levels, then frequencies, each
// kind in its own order: shares and prices title by title (a title's
// shares, its purchase, sale and hand-back price, left to right), levels
// left to right, frequencies title by title, left to right. The first
// cell that cannot be read stops the reading; the fault names it, its kind
// and the conversion's own exception. With the built-in example, where the
// separator is a comma:
//
//   as it is                     -> the problem of the example
//   ShareCell(0, 1) "0.4"        -> fault at (5, 1), Share, "'0.4' is not a valid floating point value"
//   PriceCell(1, Purchase) "p", ShareCell(2, 1) "s"
//                                -> fault at (5, 3), Share (shares come first)
//   ShareCell(1, 0) "1E400"      -> fault at (4, 2), Share, EOverflow ("Floating point overflow")
//   LevelCell(6) ""              -> fault at (7, 0), Level, "'' is not a valid integer value"
//                                   (with 8 demand columns)
//   LevelCell(2) "20 "           -> fault at (3, 0), Level, "'20 ' is not a valid integer value"
//   LevelCell(5) "$10"           -> level 16
//   ShareCell(0, 1) " 0,4 "      -> share 0.4

#include "document/TableLayout.h"
#include "model/StockModel.h"

#include <QString>

#include <exception>
#include <optional>
#include <string>

// The numbers the cells that "=" reads hold.
enum class TCellKind { Price, Share, Level, Frequency };

// The first cell that cannot be read, and what went wrong there.
struct TReadFault {
  TTableCell Cell;
  TCellKind Kind = TCellKind::Price;
  std::exception_ptr Error;
};

struct TTablesRead {
  std::optional<TStockProblem> Problem; // read and normalised
  TReadFault Fault;                     // when there is no problem
};

TTablesRead ReadProblem(const TCaseTables &Tables, char Separator);
// The same, the frequencies left as typed (whole numbers, not normalised):
// NormaliseFrequencies of its problem is ReadProblem's.
TTablesRead ReadProblemAsTyped(const TCaseTables &Tables, char Separator);

// What is wrong with a cell's text that "=" cannot read, and what to type
// instead, for the status bar (the error box keeps the English message).
// With ',' as the separator:
//   Price, "0.55"        -> "дробную часть отделяйте запятой: 0,55"
//   Share, ""            -> "ячейка пуста: введите число, например 0,55"
//   Price, "1E400"       -> "число слишком велико: введите не больше 1E308"
//   Price, "1E5000"      -> "число слишком велико: введите не больше 1E308"
//   Price, "abc"         -> "это не число: введите, например, 0,55"
//   Level, "1,5"         -> "уровень спроса должен быть целым числом, например 15"
//   Level, "1.5"         -> "уровень спроса должен быть целым числом, например 15"
//   Frequency, "2,5"     -> "частота должна быть целым числом, например 12"
//   Level, "30 "         -> "уберите пробел после числа"
//   Level, "3000000000"  -> "число слишком велико: наибольшее 2147483647"
//   Level, "-3000000000" -> "число слишком мало: наименьшее -2147483648"
//   Frequency, ""        -> "ячейка пуста: введите целое число, например 12"
//   Level, "x"           -> "это не целое число: введите, например, 15"
// With '.': Price, "0,55" -> "дробную часть отделяйте точкой: 0.55".
QString ReadingHint(TCellKind Kind, const std::string &Text, char Separator);
