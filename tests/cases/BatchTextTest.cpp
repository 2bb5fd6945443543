// The solved cases' text (cases/SolutionText.h) and the numbers of a case
// (cases/NumericCase.h): the headers' examples, one table each.

#include "cases/NumericCase.h"
#include "cases/SolutionText.h"
#include "tests/support/NumberTestSupport.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>
#include <limits>
#include <random>

namespace {

enum class TWriter { Shortest, Json, Csv };

struct TextExample {
  const char *name;
  TWriter writer;
  std::string text; // for Json and Csv
  double value;     // for Shortest
  std::string expected;
};

void PrintTo(const TextExample &Row, std::ostream *Out) { *Out << Row.name; }

class SolutionTextExample : public ::testing::TestWithParam<TextExample> {};

TEST_P(SolutionTextExample, IsTheHeadersExample) {
  const TextExample &Row = GetParam();
  switch (Row.writer) {
  case TWriter::Shortest: EXPECT_EQ(ShortestText(Row.value), Row.expected); break;
  case TWriter::Json: EXPECT_EQ(JsonString(Row.text), Row.expected); break;
  case TWriter::Csv: EXPECT_EQ(CsvField(Row.text), Row.expected); break;
  }
}

INSTANTIATE_TEST_SUITE_P(
    , SolutionTextExample,
    ::testing::Values(
        TextExample{"ShortDecimal", TWriter::Shortest, "", 45.2992, "45.2992"},
        TextExample{"RoundedSum", TWriter::Shortest, "", 0.1 + 0.2, "0.30000000000000004"},
        TextExample{"Large", TWriter::Shortest, "", 1e300, "1e+300"},
        TextExample{"NegativeZero", TWriter::Shortest, "", -0.0, "-0.0"},
        TextExample{"Zero", TWriter::Shortest, "", 0.0, "0"}, TextExample{"Whole", TWriter::Shortest, "", 3, "3"},
        TextExample{"Smallest", TWriter::Shortest, "", 5e-324, "5e-324"},
        TextExample{"QuoteAndBreak", TWriter::Json, "Киоск \"Центр\"\n", 0, "\"Киоск \\\"Центр\\\"\\n\""},
        TextExample{"Control", TWriter::Json, "a\x01", 0, "\"a\\u0001\""},
        TextExample{"Backslash", TWriter::Json, "a\\b\t", 0, "\"a\\\\b\\t\""},
        TextExample{"CsvComma", TWriter::Csv, "a,b", 0, "\"a,b\""}, TextExample{"CsvPlain", TWriter::Csv, "x", 0, "x"},
        TextExample{"CsvQuote", TWriter::Csv, "say \"hi\"", 0, "\"say \"\"hi\"\"\""},
        TextExample{"CsvBreak", TWriter::Csv, "a\nb", 0, "\"a\nb\""},
        TextExample{"CsvCarriageReturn", TWriter::Csv, "a\rb", 0, "\"a\rb\""},
        // Regression: such names became spreadsheet formulas.
        TextExample{"CsvFormula", TWriter::Csv, "=1+2", 0, "'=1+2"},
        TextExample{"CsvPlus", TWriter::Csv, "+7", 0, "'+7"}, TextExample{"CsvMinus", TWriter::Csv, "-x", 0, "'-x"},
        TextExample{"CsvAt", TWriter::Csv, "@SUM(A1)", 0, "'@SUM(A1)"},
        TextExample{"CsvTab", TWriter::Csv, "\t=1", 0, "'\t=1"},
        TextExample{"CsvFormulaWithComma", TWriter::Csv, "=A1,B1", 0, "\"'=A1,B1\""},
        TextExample{"CsvSignInside", TWriter::Csv, "a-b", 0, "a-b"}),
    [](const auto &Info) { return std::string(Info.param.name); });

// The line's value as text: the header's examples of TLineValue, and a
// log-rank test's members.
struct LineValueExample {
  const char *name;
  std::function<TLineValue()> value;
  std::string expected;
};

void PrintTo(const LineValueExample &Row, std::ostream *Out) { *Out << Row.name; }

class LineValueText : public ::testing::TestWithParam<LineValueExample> {};

TEST_P(LineValueText, IsTheHeadersExample) { EXPECT_EQ(JsonText(GetParam().value()), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(
    , LineValueText,
    ::testing::Values(LineValueExample{"Whole", [] { return TLineValue::Whole(-1); }, "-1"},
                      LineValueExample{"Counted", [] { return TLineValue::Counted(226981); }, "226981"},
                      LineValueExample{"CountedBeyondInt64", [] { return TLineValue::Counted(18446744073709551615U); },
                                       "18446744073709551615"},
                      LineValueExample{"WholeNumber", [] { return TLineValue::Number(45.0); }, "45"},
                      LineValueExample{"NegativeZero", [] { return TLineValue::Number(-0.0); }, "-0.0"},
                      LineValueExample{"String", [] { return TLineValue::String("a\"b"); }, "\"a\\\"b\""},
                      LineValueExample{"Truth", [] { return TLineValue::Truth(false); }, "false"},
                      LineValueExample{"List",
                                       [] {
                                         TLineValue L = TLineValue::List();
                                         L.Add(TLineValue::Number(1)).Add(TLineValue::Number(0.5));
                                         return L;
                                       },
                                       "[1,0.5]"},
                      LineValueExample{"EmptyList", [] { return TLineValue::List(); }, "[]"},
                      LineValueExample{"Members",
                                       [] {
                                         TLineValue Plan = TLineValue::List();
                                         Plan.Add(TLineValue::Whole(31));
                                         TLineValue M = TLineValue::Members();
                                         M.Add("plan", Plan);
                                         return M;
                                       },
                                       "{\"plan\":[31]}"},
                      LineValueExample{"NamesEscaped",
                                       [] {
                                         TLineValue M = TLineValue::Members();
                                         M.Add("a\"", TLineValue::Truth(true)).Add("b", TLineValue::Members());
                                         return M;
                                       },
                                       "{\"a\\\"\":true,\"b\":{}}"},
                      LineValueExample{"LogRank",
                                       [] {
                                         return LogRankValue({8.0 / 13, 1, 0.5});
                                       },
                                       "{\"chi_square\":0.6153846153846154,\"degrees\":1,\"p\":0.5}"}),
    [](const auto &Info) { return std::string(Info.param.name); });

TEST(LineValue, AMemberIsFoundByItsName) {
  TLineValue M = TLineValue::Members();
  M.Add("plan", TLineValue::Whole(1)).Add("total", TLineValue::Number(2.5));
  ASSERT_NE(M.Member("total"), nullptr);
  EXPECT_EQ(M.Member("total")->NumberValue, 2.5);
  EXPECT_EQ(M.Member("days"), nullptr);
}

// Every double's text reads back to the same double, the sign of zero
// included.
TEST(SolutionText, ShortestTextReadsBackToTheSameDouble) {
  std::mt19937_64 Random(20240607);
  std::uniform_int_distribution<uint64_t> Bits;
  int Checked = 0;
  while (Checked < 100000) {
    const uint64_t B = Bits(Random);
    double Value;
    std::memcpy(&Value, &B, sizeof Value);
    if (!std::isfinite(Value))
      continue;
    const std::string Text = ShortestText(Value);
    double Back = 0;
    const auto R = std::from_chars(Text.data(), Text.data() + Text.size(), Back);
    ASSERT_EQ(R.ptr, Text.data() + Text.size()) << Text;
    ASSERT_TRUE(SameBits(Back, Value)) << Text;
    ++Checked;
  }
}

// The example's numbers, which each row changes.
TNumericCase Example() {
  TNumericCase C;
  C.Purchase = {0.5, 0.7, 1};
  C.Sale = {1, 1.2, 2};
  C.HandBack = {0.2, 0.3, 0.4};
  C.Shares = {{0, 0.4, 0}, {0.6, 0, 0.1}, {0.3, 0.5, 0}};
  C.Levels = {0, 10, 20, 30, 40, 50};
  C.Frequencies = {{3, 17, 37, 29, 12, 2}, {4, 24, 33, 20, 12, 7}, {6, 12, 43, 27, 10, 2}};
  return C;
}

struct BadNumbers {
  const char *name;
  std::function<void(TNumericCase &)> edit;
  const char *message;
};

void PrintTo(const BadNumbers &Row, std::ostream *Out) { *Out << Row.name; }

class BadNumericCase : public ::testing::TestWithParam<BadNumbers> {};

TEST_P(BadNumericCase, IsRefusedWithTheHeadersMessage) {
  TNumericCase C = Example();
  GetParam().edit(C);
  const TNumericRead Read = MakeProblem(C);
  EXPECT_FALSE(Read.Problem);
  EXPECT_EQ(Read.Error, GetParam().message);
}

const double Inf = std::numeric_limits<double>::infinity();

INSTANTIATE_TEST_SUITE_P(
    , BadNumericCase,
    ::testing::Values(
        BadNumbers{"TwoPrices",
                   [](TNumericCase &C) {
                     C.Purchase = {0.5, 1.0};
                   },
                   "purchase: нужно 3 числа, а не 2"},
        BadNumbers{"FourHandBackPrices", [](TNumericCase &C) { C.HandBack.push_back(1); },
                   "handback: нужно 3 числа, а не 4"},
        BadNumbers{"TwoShareRows", [](TNumericCase &C) { C.Shares.pop_back(); }, "shares: нужно 3 строки по 3 числа"},
        BadNumbers{"ShortShareRow", [](TNumericCase &C) { C.Shares[2].pop_back(); },
                   "shares[2]: нужно 3 числа, а не 2"},
        BadNumbers{"OneLevel", [](TNumericCase &C) { C.Levels = {10}; },
                   "levels: нужно от 2 до 99 уровней спроса, а не 1"},
        BadNumbers{"HundredLevels", [](TNumericCase &C) { C.Levels.assign(100, 1); },
                   "levels: нужно от 2 до 99 уровней спроса, а не 100"},
        BadNumbers{"FractionalLevel",
                   [](TNumericCase &C) {
                     C.Levels = {0, 2.5};
                   },
                   "levels[1]: 2.5 не целое число от -2147483648 до 2147483647"},
        BadNumbers{"LevelBeyondInt32",
                   [](TNumericCase &C) {
                     C.Levels = {0, 3000000000.0};
                   },
                   "levels[1]: 3000000000 не целое число от -2147483648 до 2147483647"},
        BadNumbers{"LevelBelowInt32", [](TNumericCase &C) { C.Levels[0] = -2147483649.0; },
                   "levels[0]: -2147483649 не целое число от -2147483648 до 2147483647"},
        BadNumbers{"NaNLevel", [](TNumericCase &C) { C.Levels[3] = std::nan(""); },
                   "levels[3]: nan не целое число от -2147483648 до 2147483647"},
        BadNumbers{"TwoFrequencyRows", [](TNumericCase &C) { C.Frequencies.pop_back(); },
                   "frequencies: нужно 3 строки, по строке на газету, а не 2"},
        BadNumbers{"FrequencyRowShort", [](TNumericCase &C) { C.Frequencies[1].pop_back(); },
                   "frequencies[1]: нужно 6 чисел, по числу уровней, а не 5"},
        BadNumbers{"FractionalFrequency", [](TNumericCase &C) { C.Frequencies[0][2] = 1.5; },
                   "frequencies[0][2]: 1.5 не целое число от -2147483648 до 2147483647"},
        BadNumbers{"InfiniteSale", [](TNumericCase &C) { C.Sale[1] = Inf; }, "sale[1]: inf не конечное число"},
        BadNumbers{"NaNShare", [](TNumericCase &C) { C.Shares[0][1] = std::nan(""); },
                   "shares[0][1]: nan не конечное число"}),
    [](const auto &Info) { return std::string(Info.param.name); });

// The diagonal of the shares is not read, whatever it holds; levels out of
// order, equal and negative are taken as they are, as the window takes
// them, and the frequencies come normalised.
// The kinds of day and the recency asked, and the days of a group: the
// header's examples.
struct WeekAskedExample {
  const char *name;
  std::optional<std::string> group;
  std::optional<double> halfLife;
  bool hasRecord;
  std::string error;
};

void PrintTo(const WeekAskedExample &Row, std::ostream *Out) { *Out << Row.name; }

class WeekAsked : public ::testing::TestWithParam<WeekAskedExample> {};

TEST_P(WeekAsked, IsTheHeadersRule) {
  const WeekAskedExample &Row = GetParam();
  TWeekAsked Asked;
  EXPECT_EQ(WeekAskedOf(Row.group, Row.halfLife, Row.hasRecord, Asked), Row.error);
  if (Row.error.empty()) {
    EXPECT_EQ(Asked.Grouping.has_value(), Row.group.has_value());
    EXPECT_EQ(Asked.HalfLife, Row.halfLife.value_or(std::numeric_limits<double>::infinity()));
  }
}

const double NaN = std::numeric_limits<double>::quiet_NaN();
const double Infinite = std::numeric_limits<double>::infinity();

INSTANTIATE_TEST_SUITE_P(
    , WeekAsked,
    ::testing::Values(WeekAskedExample{"Neither", std::nullopt, std::nullopt, false, ""},
                      WeekAskedExample{"Weekdays", "weekdays", std::nullopt, true, ""},
                      WeekAskedExample{"EachAndHalfLife", "each", 28.0, true, ""},
                      WeekAskedExample{"AnInfiniteHalfLifeIsNone", std::nullopt, Infinite, true, ""},
                      WeekAskedExample{"UnknownGroup", "monthly", std::nullopt, true, BadGroupText},
                      WeekAskedExample{"HalfLifeZero", std::nullopt, 0.0, true, BadHalfLifeText},
                      WeekAskedExample{"HalfLifeNegative", "all", -1.0, true, BadHalfLifeText},
                      WeekAskedExample{"HalfLifeNaN", std::nullopt, NaN, true, BadHalfLifeText},
                      WeekAskedExample{"GroupWithoutRecord", "all", std::nullopt, false, WeekWithoutRecordText},
                      WeekAskedExample{"HalfLifeWithoutRecord", std::nullopt, 7.0, false, WeekWithoutRecordText}),
    [](const auto &Info) { return std::string(Info.param.name); });

struct SalesDaysExample {
  const char *name;
  std::vector<TNumericDay> days;
  std::string error;
};

void PrintTo(const SalesDaysExample &Row, std::ostream *Out) { *Out << Row.name; }

class SalesDays : public ::testing::TestWithParam<SalesDaysExample> {};

TEST_P(SalesDays, AreTheModelsDaysOrTheHeadersMessage) {
  std::vector<TSalesDay> Days;
  EXPECT_EQ(SalesDaysOf(GetParam().days, "groups[1]", Days), GetParam().error);
  if (GetParam().error.empty()) {
    ASSERT_EQ(Days.size(), GetParam().days.size());
    for (size_t d = 0; d < Days.size(); ++d) {
      EXPECT_EQ(Days[d].Delivered, GetParam().days[d].Delivered);
      EXPECT_EQ(Days[d].Sold, GetParam().days[d].Sold);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    , SalesDays,
    ::testing::Values(SalesDaysExample{"Whole", {{10, 3}, {5, 5}}, ""}, SalesDaysExample{"None", {}, ""},
                      SalesDaysExample{"SoldAboveDelivered",
                                       {{3, 4}},
                                       "groups[1]: день 0 (считая с 0): продано 4, больше, чем завезено (3)"},
                      SalesDaysExample{"Fractional",
                                       {{10, 3}, {6, 2}, {5, 1.5}},
                                       "groups[1][2].Sold: 1.5 не целое число от -2147483648 до 2147483647"},
                      // Whole numbers are checked for every day before any day's fault.
                      SalesDaysExample{"FractionalAfterAFault",
                                       {{3, 4}, {5, 1.5}},
                                       "groups[1][1].Sold: 1.5 не целое число от -2147483648 до 2147483647"}),
    [](const auto &Info) { return std::string(Info.param.name); });

TEST(NumericCase, TakesTheLevelsAsTheWindowDoes) {
  TNumericCase C = Example();
  C.Shares[1][1] = std::nan("");
  C.Levels = {40, 10, 10, -5};
  C.Frequencies = {{3, 0, 2, -1}, {1, 1, 1, 1}, {0, 0, 0, 0}};
  const TNumericRead Read = MakeProblem(C);
  ASSERT_TRUE(Read.Problem) << Read.Error;
  const TStockProblem &P = *Read.Problem;
  EXPECT_EQ(P.LevelCount, 4);
  EXPECT_EQ((std::vector<int32_t>(P.Level, P.Level + 4)), (std::vector<int32_t>{40, 10, 10, -5}));
  EXPECT_TRUE(SameBits(P.Frequency[1][0], 25));
  EXPECT_TRUE(SameBits(P.Frequency[0][0], 75));
  EXPECT_TRUE(SameBits(P.Frequency[2][3], 0));
  EXPECT_TRUE(SameBits(P.SwitchShare[1][0], 0.6));
}

TEST(NumericCase, NumbersOfAProblemMakeItAgain) {
  const TNumericRead First = MakeProblem(Example());
  ASSERT_TRUE(First.Problem);
  TStockProblem Typed = *First.Problem;
  const TNumericCase Numbers = Example();
  for (int t = 0; t < TitleCount; ++t)
    for (size_t k = 0; k < Numbers.Levels.size(); ++k)
      Typed.Frequency[t][k] = Numbers.Frequencies[size_t(t)][k];
  const TNumericRead Again = MakeProblem(NumericCaseOf(Typed));
  ASSERT_TRUE(Again.Problem) << Again.Error;
  EXPECT_EQ(std::memcmp(&*Again.Problem, &*First.Problem, sizeof(TStockProblem)), 0);
}

} // namespace
