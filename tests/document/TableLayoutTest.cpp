// The tables' layout and their reading for "=": every example of
// document/TableLayout.h and document/TableReader.h, and the built-in
// example read as the window reads it, to the bit, against the model's one
// numeric copy of it (tests/support/ExampleProblem.h).

#include "document/TableLayout.h"
#include "document/TableReader.h"

#include "core/Exceptions.h"
#include "tests/support/ExampleProblem.h"
#include "tests/support/NumberTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

using namespace TableLayout;

namespace {

// A table as the window shows it: its captions and texts, row by row.
std::vector<std::vector<std::string>> shown(TTable Table, const TCaseTables &Tables) {
  // Shape gives the number of columns the demand table has room for, and the number shown is kept
  // with the tables. Hence the rows come from the shape while the loop over columns takes
  // DemandColumns for that one table. DemandColumns counts the caption column too: the built-in
  // example has 7, a caption and six levels.
  const TTableShape S = Shape(Table);
  std::vector<std::vector<std::string>> Rows;
  for (int Row = 0; Row < S.Rows; ++Row) {
    std::vector<std::string> Cells;
    for (int Col = 0; Col < (Table == TTable::Demand ? Tables.DemandColumns : S.Cols); ++Col) {
      // A cell is named by its column first and then its row. The pointer is followed only when
      // the cell is not a caption, since captions get their words from CaptionText and the titles'
      // names.
      const QString *Text = TextAt(Tables, {Table, Col, Row});
      Cells.push_back((IsCaption(Table, Col, Row) ? CaptionText(Table, Col, Row, Tables.Titles) : *Text).toStdString());
    }
    Rows.push_back(Cells);
  }
  return Rows;
}

// An exception_ptr gives no access to what it holds, so the exception is thrown again and caught
// by type. Error must hold an exception, as rethrowing a null pointer is undefined. The callers
// keep to this: a message streamed after ASSERT_TRUE is evaluated only when the assertion fails,
// and the other call comes after the reading is known to have failed. Anything that is not an
// Exception gives the fixed text at the end, which then shows up in the comparison.
std::string messageOf(const std::exception_ptr &Error) {
  try {
    std::rethrow_exception(Error);
  } catch (const Exception &E) {
    return E.Message;
  } catch (...) {
  }
  return "(no Exception)";
}

} // namespace

// The header's picture of the example, as a user sees it.
TEST(TableLayout, BuiltInExampleIsThePictureOfTheHeader) {
  for (const char Separator : {'.', ','}) {
    // The expected prices are written once with a point and turned into the separator under test:
    // "0.5" stays as it is for '.' and becomes "0,5" for ','. The demand table needs no such step,
    // as its levels and frequencies are whole numbers.
    const auto num = [Separator](std::string Text) {
      for (char &C : Text)
        if (C == '.')
          C = Separator;
      return Text;
    };
    const TCaseTables Tables = BuiltInTables(Separator);
    const std::vector<std::vector<std::string>> Prices{
        {"", "Закупка", "Продажа", "Сдача", "-> Известия", "-> Правда", "-> SPID-инфо"},
        {"Известия", num("0.5"), num("1.0"), num("0.2"), "", num("0.4"), num("0.0")},
        {"Правда", num("0.7"), num("1.2"), num("0.3"), num("0.6"), "", num("0.1")},
        {"SPID-инфо", num("1.0"), num("2.0"), num("0.4"), num("0.3"), num("0.5"), ""},
    };
    const std::vector<std::vector<std::string>> Demand{
        {"Спрос", "0", "10", "20", "30", "40", "50"},
        {"Известия", "3", "17", "37", "29", "12", "2"},
        {"Правда", "4", "24", "33", "20", "12", "7"},
        {"SPID-инфо", "6", "12", "43", "27", "10", "2"},
    };
    // The built-in tables come without results, so outside the captions these cells are empty.
    const std::vector<std::vector<std::string>> Results{
        {"", "Известия", "Правда", "SPID-инфо", "Итого"},
        {"Запас", "", "", "", ""},
        {"Прибыль", "", "", "", ""},
    };
    EXPECT_EQ(shown(TTable::Prices, Tables), Prices) << Separator;
    EXPECT_EQ(shown(TTable::Demand, Tables), Demand) << Separator;
    EXPECT_EQ(shown(TTable::Results, Tables), Results) << Separator;
    // Nothing beyond the columns shown.
    for (int Row = 0; Row < TCaseTables::DemandRows; ++Row)
      for (int Col = Tables.DemandColumns; Col <= TCaseTables::DemandCols; ++Col)
        EXPECT_TRUE(TextAt(Tables, {TTable::Demand, Col, Row})->isEmpty());
  }
  EXPECT_EQ(TableCaption(TTable::Prices).toStdString(), "Цены на газету");
  EXPECT_EQ(TableCaption(TTable::Demand).toStdString(), "Спрос на газету");
  EXPECT_EQ(TableCaption(TTable::Results).toStdString(), "Итоги");
}

// The one numeric copy of the example that the model's tests and the
// benchmarks use is what "=" reads from the example's texts, to the bit.
TEST(TableLayout, BuiltInExampleReadsAsTheModelsCopyOfIt) {
  // The expected figures do not come from the tables' texts, so a slip in either copy of the
  // example shows up as a difference here.
  const TStockProblem Expected = InitialExample();
  // The separator changes the texts and must not change the numbers: "0.4" and "0,4" have to give
  // the same double.
  for (const char Separator : {'.', ','}) {
    const TTablesRead Read = ReadProblem(BuiltInTables(Separator), Separator);
    ASSERT_TRUE(Read.Problem) << messageOf(Read.Fault.Error);
    const TStockProblem &P = *Read.Problem;
    for (int t = 0; t < TitleCount; ++t) {
      EXPECT_TRUE(SameBits(P.PurchasePrice[t], Expected.PurchasePrice[t])) << t;
      EXPECT_TRUE(SameBits(P.SalePrice[t], Expected.SalePrice[t])) << t;
      EXPECT_TRUE(SameBits(P.ReturnPrice[t], Expected.ReturnPrice[t])) << t;
      for (int o = 0; o < TitleCount; ++o) {
        // A title has no share of switching to itself. Its cell on the diagonal is blank and the
        // reading passes over it, so there is no figure to compare.
        if (o != t) {
          EXPECT_TRUE(SameBits(P.SwitchShare[t][o], Expected.SwitchShare[t][o])) << t << " -> " << o;
        }
      }
    }
    // It must stop the test on a difference, because the loop below uses this count to index the
    // levels and frequencies of both problems.
    ASSERT_EQ(P.LevelCount, Expected.LevelCount);
    for (int k = 0; k < P.LevelCount; ++k) {
      EXPECT_EQ(P.Level[k], Expected.Level[k]) << k;
      for (int t = 0; t < TitleCount; ++t)
        EXPECT_TRUE(SameBits(P.Frequency[t][k], Expected.Frequency[t][k])) << t << ", " << k;
    }
  }
}

// One cell with the words expected for it. The full description names the table, the row and the
// column, while the short name is a briefer form that a row may leave unchecked with nullptr.
struct CellWords {
  const char *name;
  TTableCell cell;
  const char *description;
  const char *shortName; // nullptr: none is given for the cell
};

void PrintTo(const CellWords &Row, std::ostream *Out) { *Out << Row.name; }

class TableCellWords : public ::testing::TestWithParam<CellWords> {};

TEST_P(TableCellWords, AreTheHeadersExamples) {
  const TTitleNames Names = BuiltInTitleNames();
  EXPECT_EQ(CellDescription(GetParam().cell, Names).toStdString(), GetParam().description);
  if (GetParam().shortName) {
    EXPECT_EQ(ShortCellName(GetParam().cell, Names).toStdString(), GetParam().shortName);
  }
}

// The cell functions count from 0 and the words count from 1, leaving out the caption column:
// LevelCell(2) is the third level and reads "столбец 3". In the results and prices the column is
// named by its caption instead, so ShareCell(0, 1) is described by "-> Правда". The empty first
// argument gives the tests no prefix before the suite's name.
INSTANTIATE_TEST_SUITE_P(
    , TableCellWords,
    ::testing::Values(
        CellWords{"SalePrice", PriceCell(1, Sale), "«Цены на газету», строка «Правда», столбец «Продажа»", nullptr},
        CellWords{"Level", LevelCell(2), "«Спрос на газету», строка «Спрос», столбец 3", "Уровень спроса, столбец 3"},
        CellWords{"Frequency", FrequencyCell(0, 0), "«Спрос на газету», строка «Известия», столбец 1", nullptr},
        CellWords{"Stock", StockCell(2), "«Итоги», строка «Запас», столбец «SPID-инфо»", nullptr},
        CellWords{"Share", ShareCell(0, 1), "«Цены на газету», строка «Известия», столбец «-> Правда»",
                  "Цены, «Известия», «-> Правда»"},
        CellWords{"FourthLevel", LevelCell(3), "«Спрос на газету», строка «Спрос», столбец 4",
                  "Уровень спроса, столбец 4"},
        CellWords{"SecondFrequency", FrequencyCell(1, 1), "«Спрос на газету», строка «Правда», столбец 2",
                  "Частота спроса «Правда», столбец 2"},
        CellWords{"Total", TotalCell(), "«Итоги», строка «Прибыль», столбец «Итого»", nullptr}),
    [](const auto &Info) { return std::string(Info.param.name); });

// A title's name is put into the words as it is: a name that looks like a
// placeholder of the words' pattern ("%1") is not filled in with the
// column's number.
TEST(TableCellWordsOfNames, TakeANameThatLooksLikeAPlaceholderAsItIs) {
  const TTitleNames Names{QStringLiteral("%1"), QStringLiteral("%2"), QStringLiteral("%3")};
  // Filling a pattern in one value after another would go wrong here: with "«%1», столбец %2" the
  // name "%1" would be put in first, and the next step would replace it by the number, giving
  // "«5», столбец %2".
  EXPECT_EQ(ShortCellName(FrequencyCell(0, 4), Names).toStdString(), "Частота спроса «%1», столбец 5");
  // Two names go into one text here, and each of them looks like a place the other might fill.
  EXPECT_EQ(ShortCellName(ShareCell(1, 2), Names).toStdString(), "Цены, «%2», «-> %3»");
  EXPECT_EQ(CellDescription(StockCell(0), Names).toStdString(), "«Итоги», строка «Запас», столбец «%1»");
}

// A step a row of the reading takes on the example's texts.
using TablesEdit = std::function<void(TCaseTables &)>;

// Returns an edit to be run later on a row's own copy of the tables. The cell is copied into it
// but the text is kept as a pointer, so Text must outlive the edit; the string literals passed
// here do.
TablesEdit write(TTableCell Cell, const char *Text) {
  return [Cell, Text](TCaseTables &T) { *TextAt(T, Cell) = QString::fromUtf8(Text); };
}

// Runs two edits in the order given. The rows use it to spoil two cells at once, so that the fault
// reported tells which of the two is read first.
TablesEdit both(TablesEdit First, TablesEdit Second) {
  return [First, Second](TCaseTables &T) {
    First(T);
    Second(T);
  };
}

// What a reading gives: a fault at a cell, or a figure of the problem.
struct Reading {
  const char *name;
  TablesEdit edit;
  // Chooses the half of the test that applies: with a cell the reading must fail there, and
  // without one it must succeed, in which case kind and message are not looked at.
  std::optional<TTableCell> faultAt;
  TCellKind kind;
  const char *message;
  // Left empty in the rows that expect a fault. Calling an empty std::function throws
  // std::bad_function_call, so a row without faultAt must give one.
  std::function<bool(const TStockProblem &)> holds; // for a reading without a fault
};

void PrintTo(const Reading &Row, std::ostream *Out) { *Out << Row.name; }

class TableReading : public ::testing::TestWithParam<Reading> {};

// The header's examples, with a comma for the separator.
TEST_P(TableReading, IsTheHeadersExample) {
  // Fresh tables for each row, so that an edit cannot reach another row. The comma here must match
  // the one given to ReadProblem below, or the example's own prices would be refused before the
  // edited cell mattered.
  TCaseTables Tables = BuiltInTables(',');
  GetParam().edit(Tables);
  const TTablesRead Read = ReadProblem(Tables, ',');
  if (!GetParam().faultAt) {
    ASSERT_TRUE(Read.Problem) << messageOf(Read.Fault.Error);
    EXPECT_TRUE(GetParam().holds(*Read.Problem));
    return;
  }
  ASSERT_FALSE(Read.Problem);
  EXPECT_EQ(Read.Fault.Cell, *GetParam().faultAt);
  EXPECT_EQ(Read.Fault.Kind, GetParam().kind);
  EXPECT_EQ(messageOf(Read.Fault.Error), GetParam().message);
}

// A short check that the example came through unchanged: the number of levels, the last level and
// one share. The count is compared first, so that Level[5] is looked at when there are as many
// levels as the example has. The full comparison is in BuiltInExampleReadsAsTheModelsCopyOfIt.
const auto Example = [](const TStockProblem &P) {
  const TStockProblem E = InitialExample();
  return P.LevelCount == E.LevelCount && P.Level[5] == 50 && SameBits(P.SwitchShare[2][1], E.SwitchShare[2][1]);
};

// The pairs fix the order of reading: shares, then prices, then levels, then frequencies.
// SharesBeforePrices spoils a price in row 2 and a share in row 3, and the share is reported. In
// the price table the share of title t towards title o is at column 4 + o and row t + 1, so
// ShareCell(2, 1) is column 5, row 3, and column 4, row 1 is on the diagonal. Blanks around a
// share are accepted while one after a level is a fault, and a level of "$10" is hexadecimal, 16.
INSTANTIATE_TEST_SUITE_P(
    , TableReading,
    ::testing::Values(Reading{"AsItIs", [](TCaseTables &) {}, {}, {}, "", Example},
                      Reading{"PointForTheSeparator",
                              write(ShareCell(0, 1), "0.4"),
                              TTableCell{TTable::Prices, 5, 1},
                              TCellKind::Share,
                              "'0.4' is not a valid floating point value",
                              {}},
                      Reading{"SharesBeforePrices",
                              both(write(PriceCell(1, Purchase), "p"), write(ShareCell(2, 1), "s")),
                              TTableCell{TTable::Prices, 5, 3},
                              TCellKind::Share,
                              "'s' is not a valid floating point value",
                              {}},
                      Reading{"ShareBeyondTheDouble",
                              write(ShareCell(1, 0), "1E400"),
                              TTableCell{TTable::Prices, 4, 2},
                              TCellKind::Share,
                              "Floating point overflow",
                              {}},
                      Reading{"NewEmptyLevel",
                              [](TCaseTables &T) { T.DemandColumns = 8; },
                              TTableCell{TTable::Demand, 7, 0},
                              TCellKind::Level,
                              "'' is not a valid integer value",
                              {}},
                      Reading{"BlankAfterALevel",
                              write(LevelCell(2), "20 "),
                              TTableCell{TTable::Demand, 3, 0},
                              TCellKind::Level,
                              "'20 ' is not a valid integer value",
                              {}},
                      Reading{"HexadecimalLevel",
                              write(LevelCell(5), "$10"),
                              {},
                              {},
                              "",
                              [](const TStockProblem &P) { return P.Level[5] == 16; }},
                      Reading{"BlanksAroundAShare",
                              write(ShareCell(0, 1), " 0,4 "),
                              {},
                              {},
                              "",
                              [](const TStockProblem &P) { return SameBits(P.SwitchShare[0][1], 0.4); }},
                      // Each kind in its own order.
                      Reading{"SharesRowByRow",
                              both(write(ShareCell(0, 2), "s1"), write(ShareCell(1, 0), "s2")),
                              ShareCell(0, 2),
                              TCellKind::Share,
                              "'s1' is not a valid floating point value",
                              {}},
                      Reading{"PricesTitleByTitle",
                              both(write(PriceCell(0, HandBack), "p1"), write(PriceCell(1, Purchase), "p2")),
                              PriceCell(0, HandBack),
                              TCellKind::Price,
                              "'p1' is not a valid floating point value",
                              {}},
                      Reading{"PricesBeforeLevels",
                              both(write(PriceCell(2, HandBack), "p"), write(LevelCell(0), "l")),
                              PriceCell(2, HandBack),
                              TCellKind::Price,
                              "'p' is not a valid floating point value",
                              {}},
                      Reading{"LevelsLeftToRight",
                              both(write(LevelCell(1), "l1"), write(LevelCell(4), "l2")),
                              LevelCell(1),
                              TCellKind::Level,
                              "'l1' is not a valid integer value",
                              {}},
                      Reading{"LevelsBeforeFrequencies",
                              both(write(LevelCell(5), "l"), write(FrequencyCell(0, 0), "f")),
                              LevelCell(5),
                              TCellKind::Level,
                              "'l' is not a valid integer value",
                              {}},
                      Reading{"FrequenciesTitleByTitle",
                              both(write(FrequencyCell(1, 5), "f2"), write(FrequencyCell(2, 0), "f3")),
                              FrequencyCell(1, 5),
                              TCellKind::Frequency,
                              "'f2' is not a valid integer value",
                              {}},
                      // The diagonal and the results are never read.
                      Reading{"DiagonalAndResultsUnread",
                              both(write({TTable::Prices, 4, 1}, "x"), write(StockCell(0), "y")),
                              {},
                              {},
                              "",
                              Example}),
    [](const auto &Info) { return std::string(Info.param.name); });

// One text that cannot be read, with the kind of cell it stands in and the decimal separator in
// use. All three matter to the hint: "1,5" is a fraction and is refused as a level whichever mark
// it has, and "0.55" as a price is wrong just because the separator is a comma.
struct Hint {
  const char *name;
  TCellKind kind;
  const char *text;
  char separator;
  const char *hint;
};

void PrintTo(const Hint &Row, std::ostream *Out) { *Out << Row.name; }

class ReadingHints : public ::testing::TestWithParam<Hint> {};

// Every example of ReadingHint's header; only texts that cannot be read
// have a hint, and each of these is one.
TEST_P(ReadingHints, AreTheHeadersExamples) {
  const Hint &Row = GetParam();
  EXPECT_EQ(ReadingHint(Row.kind, Row.text, Row.separator).toStdString(), Row.hint);
  TCaseTables Tables = BuiltInTables(Row.separator);
  // One cell stands for each kind, with frequency as the remaining case. The share is taken off
  // the diagonal, because a cell on it would not be read and the text would cause no fault.
  const TTableCell Cell = Row.kind == TCellKind::Price   ? PriceCell(0, Sale)
                          : Row.kind == TCellKind::Share ? ShareCell(0, 1)
                          : Row.kind == TCellKind::Level ? LevelCell(1)
                                                         : FrequencyCell(0, 1);
  *TextAt(Tables, Cell) = QString::fromUtf8(Row.text);
  const TTablesRead Read = ReadProblem(Tables, Row.separator);
  // Ties the hint to the reading: the text must really be refused, at the cell it was written to
  // and with the kind the hint was asked for. The other cells hold the example's readable texts,
  // so no earlier fault can come in between.
  ASSERT_FALSE(Read.Problem);
  EXPECT_EQ(Read.Fault.Cell, Cell);
  EXPECT_EQ(Read.Fault.Kind, Row.kind);
}

using K = TCellKind;
// 1E400 is too large for a double, and 1E5000 is beyond the 80-bit extended type as well; both
// must get the same hint. For levels the bounds are those of a signed 32-bit number, so 3000000000
// and -3000000000 each get the hint for their own end of the range. The last row swaps the
// separator and with it the example inside the hint, from "0,55" to "0.55".
INSTANTIATE_TEST_SUITE_P(
    , ReadingHints,
    ::testing::Values(
        Hint{"PointWhereTheCommaIs", K::Price, "0.55", ',', "дробную часть отделяйте запятой: 0,55"},
        Hint{"EmptyShare", K::Share, "", ',', "ячейка пуста: введите число, например 0,55"},
        Hint{"PriceBeyondTheDouble", K::Price, "1E400", ',', "число слишком велико: введите не больше 1E308"},
        Hint{"PriceBeyondTheExtended", K::Price, "1E5000", ',', "число слишком велико: введите не больше 1E308"},
        Hint{"NoNumber", K::Price, "abc", ',', "это не число: введите, например, 0,55"},
        Hint{"LevelWithACommaFraction", K::Level, "1,5", ',', "уровень спроса должен быть целым числом, например 15"},
        Hint{"LevelWithAPointFraction", K::Level, "1.5", ',', "уровень спроса должен быть целым числом, например 15"},
        Hint{"FrequencyWithAFraction", K::Frequency, "2,5", ',', "частота должна быть целым числом, например 12"},
        Hint{"BlankAfterALevel", K::Level, "30 ", ',', "уберите пробел после числа"},
        Hint{"LevelTooLarge", K::Level, "3000000000", ',', "число слишком велико: наибольшее 2147483647"},
        Hint{"LevelTooSmall", K::Level, "-3000000000", ',', "число слишком мало: наименьшее -2147483648"},
        Hint{"EmptyFrequency", K::Frequency, "", ',', "ячейка пуста: введите целое число, например 12"},
        Hint{"NoWholeNumber", K::Level, "x", ',', "это не целое число: введите, например, 15"},
        Hint{"CommaWhereThePointIs", K::Price, "0,55", '.', "дробную часть отделяйте точкой: 0.55"}),
    [](const auto &Info) { return std::string(Info.param.name); });
