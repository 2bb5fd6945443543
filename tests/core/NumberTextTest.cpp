/*
 * Checks the readers StrToFloat and StrToInt and the writer FloatToStr, first against tables of
 * texts and values, then through properties that must hold for random numbers. A reader row with
 * an expected value must give that value, and one with nullopt must make the reader throw an
 * EConvertError whose message quotes the text unchanged. Rows at the edges of the extended range
 * are built as decimal strings, because the midpoints between neighbouring values do not fit in a
 * long double. The limits used there assume a long double with a 64-bit significand. The property
 * tests mostly pair the writer with the reader, so an error in either can fail them.
 */
#include "core/NumberText.h"

#include "core/Exceptions.h"
#include "core/Float.h"
#include "tests/support/NumberTestSupport.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <locale.h>
#include <optional>
#include <random>
#include <stdlib.h>
#include <string>
#include <vector>

namespace {

// ---------------------------------------------------------------- helpers

// The exact decimal value of an extended, with the given separator and no
// trailing zeros.
std::string ExactText(long double Value, char Separator) {
  // Room for the longest fixed text: LDBL_MAX has 4933 digits before the point, and with the point
  // and 16500 decimals that makes 21434 characters.
  std::vector<char> Buffer(24000);
  // The smallest denormal is 2^-16445 and so has exactly 16445 decimals. A precision of 16500
  // covers it, which makes the text exact and not rounded. Lowering the precision below 16445
  // would spoil the midpoint cases.
  const auto Result =
      std::to_chars(Buffer.data(), Buffer.data() + Buffer.size(), Value, std::chars_format::fixed, 16500);
  EXPECT_EQ(Result.ec, std::errc());
  std::string Text(Buffer.data(), Result.ptr);
  // The fixed format with decimals always writes a point, so this stops there at the latest and
  // leaves the zeros of an integer alone: "100.000" becomes "100." here and "100" after the next
  // step.
  while (Text.back() == '0')
    Text.pop_back();
  if (Text.back() == '.')
    Text.pop_back();
  for (char &C : Text)
    if (C == '.')
      C = Separator;
  return Text;
}

// Sum of two decimal integers without sign.
std::string AddIntegers(const std::string &A, const std::string &B) {
  // Adds column by column from the right, taking a missing digit of the shorter number as 0. The
  // loop also runs on while a carry is left, so "99" + "1" gives 0 carry 1, 0 carry 1, then a last
  // 1: "100". Both texts must hold digits only, without a separator.
  std::string Sum;
  int Carry = 0;
  for (size_t K = 0; K < A.size() || K < B.size() || Carry; ++K) {
    int Digit = Carry;
    if (K < A.size())
      Digit += A[A.size() - 1 - K] - '0';
    if (K < B.size())
      Digit += B[B.size() - 1 - K] - '0';
    Sum.insert(Sum.begin(), static_cast<char>('0' + Digit % 10));
    Carry = Digit / 10;
  }
  return Sum;
}

// Half of a positive decimal "0,ddd" (exact: the halving of an odd last digit
// appends a 5).
std::string Halve(const std::string &Fraction, char Separator) {
  // Long division by 2 on the digits after "0,". The added 0 gives the remainder of an odd last
  // digit a place to go: "0,5" becomes the digits 50, where 5 gives 2 remainder 1 and then 10
  // gives 5, so the result is "0,25". Zeros after the separator stay in place, as each input digit
  // yields one output digit.
  std::string Digits = Fraction.substr(2) + "0";
  std::string Half;
  int Remainder = 0;
  for (char C : Digits) {
    const int Value = Remainder * 10 + (C - '0');
    Half += static_cast<char>('0' + Value / 2);
    Remainder = Value % 2;
  }
  // Drops the surplus digit again when the last input digit was even: "0,4" gives 20, then "0,2".
  // A fraction of zeros only would leave this loop without a digit to stop at, hence the demand
  // for a positive value.
  while (Half.back() == '0')
    Half.pop_back();
  return std::string("0") + Separator + Half;
}

// A text for test names and failure messages: long texts shortened.
std::string Abbreviated(const std::string &Text) {
  if (Text.size() <= 80)
    return Text;
  return Text.substr(0, 40) + "..." + Text.substr(Text.size() - 30) + " (" + std::to_string(Text.size()) + " chars)";
}

// Runs the call and returns the message of its EConvertError, or nullopt if nothing was thrown.
// Comparing the result with an expected message therefore checks both that the call throws and
// what it says. An exception of another type passes through and fails the test in GoogleTest.
template <typename F> std::optional<std::string> ConvertErrorOf(F &&Call) {
  try {
    Call();
  } catch (const EConvertError &E) {
    return E.Message;
  }
  return std::nullopt;
}

// Builds the expected message by joining strings, so that a NUL byte, a percent sign or a very
// long text arrives in it whole.
std::string FloatMessage(const std::string &Text) {
  return std::string("'") + Text + "' is not a valid floating point value";
}
std::string IntegerMessage(const std::string &Text) {
  return std::string("'") + Text + "' is not a valid integer value";
}

// ------------------------------------------------------------- StrToFloat

struct StrToFloatCase {
  const char *Name;
  std::string Text;
  char Separator;
  std::optional<long double> Expected; // nullopt: the text is invalid
};
// GoogleTest finds this overload through the argument's type and uses it to describe the
// parameter. Without it the struct would be shown as raw bytes.
void PrintTo(const StrToFloatCase &C, std::ostream *Out) { *Out << C.Name << " \"" << Abbreviated(C.Text) << "\""; }

class StrToFloatTable : public testing::TestWithParam<StrToFloatCase> {};

TEST_P(StrToFloatTable, ReadsOrRejects) {
  const auto &C = GetParam();
  if (C.Expected) {
    const long double Value = StrToFloat(C.Text, C.Separator);
    // SameValue takes the place of a plain == because some rows expect -0.0L, and == holds that
    // equal to 0.0L.
    EXPECT_TRUE(SameValue(Value, *C.Expected)) << Shortest(Value) << " expected " << Shortest(*C.Expected);
  } else {
    EXPECT_EQ(ConvertErrorOf([&] { StrToFloat(C.Text, C.Separator); }), FloatMessage(C.Text));
  }
}

// The rows near 1E4932 lie on both sides of LDBL_MAX, about 1,1897E4932: 1E4932 is read, 1,2E4932
// is rejected as invalid text. At the other end there is no error: 1E-4999 is too small for the
// smallest denormal and becomes 0.
std::vector<StrToFloatCase> StrToFloatCases() {
  return {
      // The examples documented in NumberText.h.
      {"Comma", "0,5", ',', 0.5L},
      {"NegativeWithExponent", "-2,5E3", ',', -2500.0L},
      {"SeparatorAlone", ",", ',', 0.0L},
      {"NegativeSeparatorAlone", "-,", ',', -0.0L},
      {"NoIntegerDigits", ",5", ',', 0.5L},
      {"NoFractionDigits", "5,", ',', 5.0L},
      {"EWithoutDigits", "1E", ',', 1.0L},
      {"EAndSignWithoutDigits", "1e+", ',', 1.0L},
      {"BlanksAndSigns", "  +1,5e-2  ", ',', 0.015L},
      {"ExtendedNotDouble", "0,1", ',', 0.1L},
      {"ExponentLeadingZeros", "1E0000000002", ',', 100.0L},
      {"BeyondDouble", "1E400", ',', 1E400L},
      {"NearExtendedMax", "1E4932", ',', 1E4932L},
      {"BelowSmallestDenormal", "1E-4999", ',', 0.0L},
      {"BeyondExtended", "1,2E4932", ',', std::nullopt},
      {"ExponentBeyondExtended", "1E4999", ',', std::nullopt},
      {"ExponentDigitLeftOver", "1E5000", ',', std::nullopt},
      {"PointWhenComma", "0.5", ',', std::nullopt},
      {"ThousandsBlank", "1 000", ',', std::nullopt},
      {"TwoSeparators", "1,2,3", ',', std::nullopt},
      {"BlankAfterSign", "- 1", ',', std::nullopt},
      {"Tab", "\t1", ',', std::nullopt},
      {"NoDigitNoSeparator", "E5", ',', std::nullopt},
      {"BlankOnly", " ", ',', std::nullopt},
      {"Empty", "", ',', std::nullopt},
      {"PointSeparator", "0.5", '.', 0.5L},
      {"CommaWhenPoint", "0,5", '.', std::nullopt},
  };
}

// The row's Name becomes part of the test name, so within one list the names must be unique and
// may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Examples, StrToFloatTable, testing::ValuesIn(StrToFloatCases()),
                         [](const auto &Info) { return std::string(Info.param.Name); });

// Further cases: the exponent rule, blanks, signs and the characters around.
std::vector<StrToFloatCase> StrToFloatGrammarCases() {
  // The exponent takes further digits only while it is below 500, so it can reach 4999: 499 still
  // accepts a digit, 500 does not. In 1E5000 the last 0 is left over and makes the text invalid,
  // even where the value would be harmless: a 1 in the 5000th decimal place times 1E5000 is just
  // 1. Leading zeros of the exponent do not count. The byte strings are split into two literals
  // because an escape such as \0 or \xA0 would otherwise swallow the digit after it, and the
  // length 3 keeps the text from ending at its NUL.
  return {
      {"ExponentStopsAt500", "1E500", ',', 1E500L},
      {"Exponent4999Negative", "-1,5E-4999", ',', -0.0L},
      {"ExponentNegativeDigitLeftOver", "1E-50000", ',', std::nullopt},
      // A reader that takes more exponent digits would accept these.
      {"ExponentNegativeDigitLeftOverAt500", "1E-5000", ',', std::nullopt},
      {"ExponentDigitLeftOverInRange", std::string("0,") + std::string(4999, '0') + "1E5000", ',', std::nullopt},
      {"ExponentLastDigitTakenInRange", std::string("0,") + std::string(4989, '0') + "1E4990", ',', 1.0L},
      {"ExponentZerosThenDigits", "2E-00000000000000000000003", ',', 0.002L},
      {"ExponentAfterSeparator", "5,E1", ',', 50.0L},
      {"ExponentAfterSeparatorAlone", ",E5", ',', 0.0L},
      {"ExponentSignAlone", "1E-", ',', 1.0L},
      {"ExponentTwoSigns", "1E+-5", ',', std::nullopt},
      {"ExponentTwice", "1E5E5", ',', std::nullopt},
      {"ExponentBlankBeforeDigits", "1E 5", ',', std::nullopt},
      {"ExponentThenBlanks", "1,5E1   ", ',', 15.0L},
      {"SignAlone", "-", ',', std::nullopt},
      {"TwoSigns", "+-1", ',', std::nullopt},
      {"SignAfterBlanksOnly", "   -7", ',', -7.0L},
      {"NegativeZero", "-0", ',', -0.0L},
      {"NegativeZeroExponent", "-0,000E77", ',', -0.0L},
      {"LeadingZeros", "000000000000000000000000000000012,5", ',', 12.5L},
      {"TrailingTab", "1\t", ',', std::nullopt},
      {"NoBreakSpace",
       "\xC2\xA0"
       "1",
       ',', std::nullopt},
      {"NonAsciiAfter", "1\xFF", ',', std::nullopt},
      {"NulInside",
       std::string("1\0"
                   "2",
                   3),
       ',', std::nullopt},
      {"HexadecimalNotFloat", "0x10", ',', std::nullopt},
      {"Infinity", "INF", ',', std::nullopt},
      {"NotANumber", "nan", ',', std::nullopt},
      {"Dollar", "$10", ',', std::nullopt},
  };
}

INSTANTIATE_TEST_SUITE_P(Grammar, StrToFloatTable, testing::ValuesIn(StrToFloatGrammarCases()),
                         [](const auto &Info) { return std::string(Info.param.Name); });

// The edges of the extended range, from exact decimal texts. The midpoint
// between LDBL_MAX and 2^16384 is a tie that goes to the even neighbour,
// 2^16384, so it overflows; half the smallest denormal is a tie that goes
// to 0.
std::vector<StrToFloatCase> ExtendedRangeCases() {
  const long double Max = LDBL_MAX;
  const long double BelowMax = std::nextafterl(Max, 0.0L);
  // LDBL_MAX is 2^16384 - 2^16320, so one unit in its last place is 2^16320 and half of that is
  // 2^16319.
  const long double HalfUlpAtMax = std::ldexp(1.0L, 16319);
  // The sum needs 65 significant bits, one more than an extended has, so adding the two as long
  // doubles would round. The addition is done on their decimal texts instead.
  const std::string Midpoint = AddIntegers(ExactText(Max, ','), ExactText(HalfUlpAtMax, ','));
  std::string BelowMidpoint = Midpoint; // Midpoint - 1: the last digit of 2^16319 is even, never 0
  // No borrow can arise: 2^16384 ends in 6 and 2^16319 in 8, so the midpoint ends in 8 and this
  // text in 7.
  BelowMidpoint.back() = static_cast<char>(BelowMidpoint.back() - 1);

  const long double Denormal = LDBL_TRUE_MIN;
  // Half the smallest denormal is 2^-16446, which no extended can hold; dividing the number itself
  // would already give 0. Its text ends in 5, like that of each negative power of two.
  const std::string HalfDenormal = Halve(ExactText(Denormal, ','), ',');
  std::string BelowHalfDenormal = HalfDenormal;
  BelowHalfDenormal.pop_back(); // the value without its last digit 5

  // The step from denormal to normal values is at LDBL_MIN. The value just below it is the largest
  // denormal, so the three rows around it check the rounding on both sides of the change in
  // precision.
  const long double Normal = LDBL_MIN;
  return {
      {"Max", ExactText(Max, ','), ',', Max},
      {"BelowMax", ExactText(BelowMax, ','), ',', BelowMax},
      {"MaxShortest", "1,189731495357231765E4932", ',', Max},
      {"BelowMidpointAboveMax", BelowMidpoint, ',', Max},
      {"BelowMidpointWithFraction", BelowMidpoint + ",99999", ',', Max},
      {"MidpointAboveMax", Midpoint, ',', std::nullopt},
      {"AboveMidpointAboveMax", Midpoint + ",00001", ',', std::nullopt},
      {"NegativeBelowMidpoint", std::string("-") + BelowMidpoint, ',', -Max},
      {"NegativeMidpoint", std::string("-") + Midpoint, ',', std::nullopt},
      {"PointSeparatorMax", ExactText(Max, '.'), '.', Max},
      {"SmallestDenormal", ExactText(Denormal, ','), ',', Denormal},
      {"AboveSmallestDenormal", ExactText(std::nextafterl(Denormal, 1.0L), ','), ',', std::nextafterl(Denormal, 1.0L)},
      {"SmallestDenormalShortest", "4E-4951", ',', Denormal},
      {"AboveHalfDenormal", HalfDenormal + "1", ',', Denormal},
      {"HalfDenormalTiesToZero", HalfDenormal, ',', 0.0L},
      {"BelowHalfDenormal", BelowHalfDenormal, ',', 0.0L},
      {"NegativeAboveHalfDenormal", std::string("-") + HalfDenormal + "1", ',', -Denormal},
      {"NegativeHalfDenormal", std::string("-") + HalfDenormal, ',', -0.0L},
      {"SmallestNormal", ExactText(Normal, ','), ',', Normal},
      {"BelowSmallestNormal", ExactText(std::nextafterl(Normal, 0.0L), ','), ',', std::nextafterl(Normal, 0.0L)},
      {"AboveSmallestNormal", ExactText(std::nextafterl(Normal, 1.0L), ','), ',', std::nextafterl(Normal, 1.0L)},
  };
}

INSTANTIATE_TEST_SUITE_P(ExtendedRange, StrToFloatTable, testing::ValuesIn(ExtendedRangeCases()),
                         [](const auto &Info) { return std::string(Info.param.Name); });

// Texts far longer than any value needs. The digits past the 20,000th are
// folded into one; these cases fail if that changes the rounding.
std::vector<StrToFloatCase> LongTextCases() {
  // Both runs are longer than the 20,000 digits that are kept one by one, so whatever follows them
  // can act only through the folded digit.
  const std::string Zeros(30000, '0');
  const std::string Nines(30000, '9');
  // The extended above 1 is 1 + 2^-63. A text at the exact midpoint goes to 1, the even neighbour,
  // but a single 1 after 30000 zeros must tip it to AboveOne. If the far digits were simply
  // dropped, that row would look like the tie and give 1.
  const long double AboveOne = std::nextafterl(1.0L, 2.0L);
  // 1 + 2^-64, the midpoint between 1 and the extended above it.
  const std::string MidpointAboveOne = "1,0000000000000000000542101086242752217003726400434970855712890625";
  const std::string HalfDenormal = Halve(ExactText(LDBL_TRUE_MIN, ','), ',');
  // The rows with many zeros check that position and exponent are added up before the range is
  // judged. A 5 after 4990 decimal zeros is 5E-4991, and times 1E4999 it is 5E8. A 1 with 5000
  // zeros is beyond the extended range on its own, yet E-4999 brings it back to 10.
  return {
      {"MidpointAboveOneTiesToEven", MidpointAboveOne, ',', 1.0L},
      {"MidpointAboveOneLongZeros", MidpointAboveOne + Zeros, ',', 1.0L},
      {"AboveMidpointAboveOneFarOut", MidpointAboveOne + Zeros + "1", ',', AboveOne},
      {"BelowMidpointAboveOneFarOut",
       std::string("1,0000000000000000000542101086242752217003726400434970855712890624") + Nines, ',', 1.0L},
      {"AboveHalfDenormalFarOut", HalfDenormal + Zeros + "1", ',', LDBL_TRUE_MIN},
      {"ManyLeadingIntegerZeros", Zeros + "1,5", ',', 1.5L},
      {"ManyLeadingFractionZeros", std::string("0,") + Zeros + "5E4999", ',', 0.0L},
      {"ManyLeadingFractionZerosInRange", std::string("0,") + Zeros.substr(0, 4990) + "5E4999", ',', 5E8L},
      {"ManyIntegerDigitsOverflow", std::string("1") + Zeros, ',', std::nullopt},
      {"ManyIntegerDigitsScaledDown", std::string("1") + Zeros.substr(0, 5000) + "E-4999", ',', 10.0L},
      {"ManyBlanks", std::string(30000, ' ') + std::string("2,5") + std::string(30000, ' '), ',', 2.5L},
      {"LongInvalid", Nines + "x", ',', std::nullopt},
  };
}

INSTANTIATE_TEST_SUITE_P(LongTexts, StrToFloatTable, testing::ValuesIn(LongTextCases()),
                         [](const auto &Info) { return std::string(Info.param.Name); });

// The texts of the header's examples for StoreDouble, and FloatToStr's text
// of the largest double, which is beyond the double range when read back.
TEST(StrToFloatStored, OverflowsBeyondDoubleRange) {
  // 1E400 fits in an extended, so the reading succeeds and the error comes from the store. In the
  // other direction, 1E-400 is stored as 0 without an error.
  EXPECT_THROW(StoreDouble(StrToFloat("1E400", ',')), EOverflow);
  EXPECT_EQ(StoreDouble(StrToFloat("1E-400", ',')), 0.0);
  // With 15 digits DBL_MAX is written as 1,79769313486232E308, rounded up from
  // 1,7976931348623157E308. The excess is far more than half a unit in the last place of a double,
  // so the store overflows. The 17-digit text below rounds back to DBL_MAX.
  EXPECT_THROW(StoreDouble(StrToFloat(FloatToStr(DBL_MAX, ','), ',')), EOverflow);
  EXPECT_EQ(StoreDouble(StrToFloat("1,7976931348623157E308", ',')), DBL_MAX);
}

// --------------------------------------------------------------- StrToInt

struct StrToIntCase {
  const char *Name;
  std::string Text;
  // The hexadecimal rows give the signed value of the 32 bits, so $FFFFFFFF expects -1 here, while
  // the decimal text of the same number would be out of range.
  std::optional<int32_t> Expected; // nullopt: the text is invalid
};
void PrintTo(const StrToIntCase &C, std::ostream *Out) { *Out << C.Name << " \"" << Abbreviated(C.Text) << "\""; }

class StrToIntTable : public testing::TestWithParam<StrToIntCase> {};

TEST_P(StrToIntTable, ReadsOrRejects) {
  const auto &C = GetParam();
  if (C.Expected)
    EXPECT_EQ(StrToInt(C.Text), *C.Expected);
  else
    EXPECT_EQ(ConvertErrorOf([&] { StrToInt(C.Text); }), IntegerMessage(C.Text));
}

// The examples documented in NumberText.h; they include the ends of the
// decimal and the hexadecimal range with their neighbours outside.
INSTANTIATE_TEST_SUITE_P(Examples, StrToIntTable,
                         testing::ValuesIn(std::vector<StrToIntCase>{
                             {"Plain", "50", 50},
                             {"Negative", "-7", -7},
                             {"Plus", "+7", 7},
                             {"LeadingBlanks", "  12", 12},
                             {"LeadingZeros", "007", 7},
                             {"Max", "2147483647", 2147483647},
                             {"Min", "-2147483648", INT32_MIN},
                             {"Dollar", "$10", 16},
                             {"ZeroX", "0x1F", 31},
                             {"ZeroCapitalX", "0Xff", 255},
                             {"X", "x1f", 31},
                             {"CapitalX", "X1F", 31},
                             {"HexLeadingZeros", "$000000001", 1},
                             {"HexMaxPositive", "$7FFFFFFF", 2147483647},
                             {"HexMinNegative", "$80000000", INT32_MIN},
                             {"HexAllOnes", "$FFFFFFFF", -1},
                             {"AboveMax", "2147483648", std::nullopt},
                             {"BelowMin", "-2147483649", std::nullopt},
                             {"AboveHexRange", "$100000000", std::nullopt},
                             {"SignedHex", "-$10", std::nullopt},
                             {"PlusHex", "+0x10", std::nullopt},
                             {"DollarAlone", "$", std::nullopt},
                             {"ZeroXAlone", "0x", std::nullopt},
                             {"SignAlone", "-", std::nullopt},
                             {"BlankAfterSign", "- 5", std::nullopt},
                             {"TrailingBlank", "5 ", std::nullopt},
                             {"Comma", "1,5", std::nullopt},
                             {"Tab", "\t5", std::nullopt},
                             {"Empty", "", std::nullopt},
                         }),
                         [](const auto &Info) { return std::string(Info.param.Name); });

// Two rows catch a reader that lets its sum wrap at 32 bits: 4294967297 is 2^32 + 1 and $100000001
// has the same value, so both would come out as 1. The 5000-digit texts do the same for wider
// sums, and those with leading zeros check that the range is judged by value and not by length.
INSTANTIATE_TEST_SUITE_P(Grammar, StrToIntTable,
                         testing::ValuesIn(std::vector<StrToIntCase>{
                             {"NegativeZero", "-0", 0},
                             {"ManyLeadingZeros", std::string(5000, '0') + "42", 42},
                             {"ManyHexLeadingZeros", std::string("$") + std::string(5000, '0') + "FFFFFFFF", -1},
                             {"HugeDecimal", std::string(5000, '9'), std::nullopt},
                             {"HugeHex", std::string("$") + std::string(5000, 'F'), std::nullopt},
                             {"FarAboveMaxWrapsNot", "4294967297", std::nullopt},
                             {"HexAboveRangeLowBitsSmall", "$100000001", std::nullopt},
                             {"BlankAfterDollar", "$ 1", std::nullopt},
                             {"HexNotDecimal", "1F", std::nullopt},
                             {"HexLetterG", "$1G", std::nullopt},
                             {"DoublePrefix", "$0x1", std::nullopt},
                             {"ZeroThenDollar", "0$1", std::nullopt},
                             {"Exponent", "1E5", std::nullopt},
                             {"Point", "1.0", std::nullopt},
                             {"BlankOnly", " ", std::nullopt},
                             {"NonAscii",
                              "\xD0\xB5"
                              "5",
                              std::nullopt},
                             {"NulAfter", std::string("5\0", 2), std::nullopt},
                         }),
                         [](const auto &Info) { return std::string(Info.param.Name); });

// ------------------------------------------------------------- FloatToStr

struct FloatToStrCase {
  const char *Name;
  double Value;
  char Separator;
  const char *Expected;
};
void PrintTo(const FloatToStrCase &C, std::ostream *Out) { *Out << C.Name << " " << Shortest(C.Value); }

class FloatToStrTable : public testing::TestWithParam<FloatToStrCase> {};

// The writer rounds to 18 significant digits, then to 15 with a 5 going up. 33110032036284.25 is
// held exactly by a double and gives 33110032036284,3, where rounding to even would give ,2. The
// notation is chosen from the rounded number: 999999999999999.5 lies below 1E15 but rounds to it,
// so it is written as "1E15".
TEST_P(FloatToStrTable, Writes) {
  const auto &C = GetParam();
  EXPECT_EQ(FloatToStr(C.Value, C.Separator), C.Expected);
}

// The examples documented in NumberText.h.
INSTANTIATE_TEST_SUITE_P(Examples, FloatToStrTable,
                         testing::ValuesIn(std::vector<FloatToStrCase>{
                             {"Integer", 31, ',', "31"},
                             {"TrailingIntegerZeros", 100, ',', "100"},
                             {"Fraction", 15.384, ',', "15,384"},
                             {"TwoThirds", 2.0 / 3, ',', "0,666666666666667"},
                             {"SmallestPlain", 0.0001, ',', "0,0001"},
                             {"LargestScientificBelowOne", 0.00001, ',', "1E-5"},
                             {"ScientificNegativeExponent", 0.00000015, ',', "1,5E-7"},
                             {"SmallestScientificAboveOne", 1E15, ',', "1E15"},
                             {"Negative", -2.5, ',', "-2,5"},
                             {"Zero", 0.0, ',', "0"},
                             {"NegativeZero", -0.0, ',', "0"},
                             {"FifteenDigitInteger", 123456789012345, ',', "123456789012345"},
                             {"BelowScientificBoundary", 999999999999999.375, ',', "999999999999999"},
                             {"RoundsUpToScientific", 999999999999999.5, ',', "1E15"},
                             {"SumRoundsToShort", 0.1 + 0.2, ',', "0,3"},
                             {"PowerOfTen", 1E100, ',', "1E100"},
                             {"LargestDouble", DBL_MAX, ',', "1,79769313486232E308"},
                             {"SmallestDenormal", 0x1p-1074, ',', "4,94065645841247E-324"},
                             {"SmallestRoundingUpToPlain", 0x1.a36e2eb1c4329p-14, ',', "0,0001"},
                             {"BelowSmallestRoundingUpToPlain", 0x1.a36e2eb1c4328p-14, ',', "9,99999999999999E-5"},
                             {"DoubleRounding", 8.743986750574825, ',', "8,74398675057483"},
                             {"DoubleRoundingDropsZeros", 1.044384793847005, ',', "1,04438479384701"},
                             {"TieGoesUp", 33110032036284.25, ',', "33110032036284,3"},
                             {"TieGoesUpScientific", 1234567890123445, ',', "1,23456789012345E15"},
                             {"Infinity", HUGE_VAL, ',', "INF"},
                             {"NegativeInfinity", -HUGE_VAL, ',', "-INF"},
                             {"NotANumber", NAN, ',', "NAN"},
                             {"PointSeparator", -2.5, '.', "-2.5"},
                         }),
                         [](const auto &Info) { return std::string(Info.param.Name); });

// Neighbours of the notation boundaries and of the rounding steps.
INSTANTIATE_TEST_SUITE_P(Boundaries, FloatToStrTable,
                         testing::ValuesIn(std::vector<FloatToStrCase>{
                             {"BelowOneE15", 0x1.c6bf52633ffffp+49, ',', "1E15"}, // 999999999999999.875
                             {"AboveOneE15", 0x1.c6bf526340001p+49, ',', "1E15"}, // 1E15 + 0.125
                             {"NegativeRoundsUpToScientific", -999999999999999.5, ',', "-1E15"},
                             {"NegativeSmallestRoundingUpToPlain", -0x1.a36e2eb1c4329p-14, ',', "-0,0001"},
                             {"AboveSmallestPlain", 0x1.a36e2eb1c432ap-14, ',', "0,0001"},
                             {"LargestPlainDigits", 0.000123456789012345, ',', "0,000123456789012345"},
                             {"PlainNoSeparator", 100000000000000, ',', "100000000000000"},
                             {"CarryThroughAllDigits", 0x1.3ffffffffffffp+3, ',', "10"}, // 9.999999999999998224
                             {"CarryInScientific", 0x1.b1ae4d6e2ef4fp+69, ',', "1E21"},  // 999999999999999868928
                             {"BelowHalfAtSixteenth", 0x1.0000000000016p+0, ',', "1"},   // 1.00000000000000488
                             {"HalfAtSixteenthGoesUp", 0x1.0000000000017p+0, ',',
                              "1,00000000000001"}, // 1.00000000000000511
                             {"LargeExponent", 1.5E300, ',', "1,5E300"},
                             {"SmallExponent", -1.5E-300, ',', "-1,5E-300"},
                             {"SmallestNormal", DBL_MIN, ',', "2,2250738585072E-308"},
                             {"LargestDenormal", 0x0.fffffffffffffp-1022, ',', "2,2250738585072E-308"},
                             {"PointInScientific", 1.5E-7, '.', "1.5E-7"},
                         }),
                         [](const auto &Info) { return std::string(Info.param.Name); });

// -------------------------------------------------- messages of any text

struct MessageCase {
  const char *Name;
  std::string Text;
};
void PrintTo(const MessageCase &C, std::ostream *Out) { *Out << C.Name; }

class MessageQuotesText : public testing::TestWithParam<MessageCase> {};

// Both readers must reject each of these texts, as a row that one of them accepts would give
// nullopt instead of a message.
TEST_P(MessageQuotesText, Unchanged) {
  const std::string &Text = GetParam().Text;
  EXPECT_EQ(ConvertErrorOf([&] { StrToFloat(Text, ','); }), FloatMessage(Text));
  EXPECT_EQ(ConvertErrorOf([&] { StrToInt(Text); }), IntegerMessage(Text));
}

// Formatting the message with a fixed buffer or printf would cut or
// misread these texts.
INSTANTIATE_TEST_SUITE_P(AnyBytes, MessageQuotesText,
                         testing::ValuesIn(std::vector<MessageCase>{
                             {"FormatDirectives", "%s%d%n"},
                             {"Quote", "'"},
                             {"Windows1251", "\xE0\xF2\xE0"},
                             {"Utf8Cyrillic", "\xD0\x90\xD0\x91"},
                             {"NulInside", std::string("1\0"
                                                       "5",
                                                       3)},
                             {"VeryLong", std::string(100000, 'x')},
                             {"LongDigitsThenJunk", std::string("1,5 ") + std::string(5000, '7') + "!"},
                         }),
                         [](const auto &Info) { return std::string(Info.param.Name); });

// ------------------------------------------------------------- properties

// Random finite doubles of every magnitude: random bit patterns.
std::vector<double> RandomDoubles(size_t Count) {
  // The seed is fixed and the standard defines the output of mt19937_64 exactly, so a failing
  // value turns up again on the next run.
  std::mt19937_64 Engine(20240611);
  std::vector<double> Values;
  while (Values.size() < Count) {
    // Uniform bits make the exponent field uniform too, so tiny and huge magnitudes are equally
    // frequent. A uniform distribution over a range of values would yield almost only large ones.
    // One exponent pattern in 2048 stands for infinity or NaN and is drawn again.
    const double Value = std::bit_cast<double>(static_cast<uint64_t>(Engine()));
    if (std::isfinite(Value))
      Values.push_back(Value);
  }
  return Values;
}

// The text read back lies within half a unit of the 15th significant digit
// of the value, plus the first rounding to 18 digits (half a unit of the
// 18th) and the rounding of the text to extended.
TEST(FloatToStrProperty, ReadsBackWithinHalfUnitOfFifteenthDigit) {
  for (const double Value : RandomDoubles(200000)) {
    const std::string Text = FloatToStr(Value, ',');
    const long double Back = StrToFloat(Text, ',');
    const long double Error = std::fabs(Back - static_cast<long double>(Value));
    // The 0.5005 is half a unit of the 15th digit plus half a unit of the 18th, which is 0.0005 of
    // that unit. The second term allows for reading the text: rounding to a 64-bit significand
    // errs by at most 2^-64 of the value, and 2^-63 leaves some room.
    const long double Bound =
        0.5005L * UnitOfFifteenthDigit(Value) + std::fabs(static_cast<long double>(Value)) * 0x1p-63L;
    ASSERT_LE(Error, Bound) << Shortest(Value) << " -> " << Text;
  }
}

// Reading the text again and writing the double it stores gives the same
// text, unless the text is beyond the double range (as for DBL_MAX).
TEST(FloatToStrProperty, TextIsStable) {
  for (const double Value : RandomDoubles(50000)) {
    const std::string Text = FloatToStr(Value, ',');
    const long double Back = StrToFloat(Text, ',');
    // Must come before the cast below, since converting a long double beyond the range of double
    // is undefined. Only values close to DBL_MAX may get here, which the check inside confirms.
    if (std::fabs(Back) > static_cast<long double>(DBL_MAX)) {
      EXPECT_GE(std::fabs(Value), 1.7976931348623E308) << Text;
      continue;
    }
    // The double read back need not equal Value, as 15 digits do not identify every double. Only
    // its text has to be the same.
    ASSERT_EQ(FloatToStr(static_cast<double>(Back), ','), Text) << Shortest(Value);
  }
}

// Texts of the form: optional "-", then either plain digits with the
// separator only before a final nonzero digit, or one digit, the optional
// separator and digits, "E" and an exponent without plus or leading zeros;
// at most 15 significant digits; plain exactly in [0.0001, 1E15).
TEST(FloatToStrProperty, TextHasTheGeneralFormat) {
  for (const double Value : RandomDoubles(50000)) {
    const std::string Text = FloatToStr(Value, ',');
    SCOPED_TRACE(Shortest(Value) + std::string(" -> ") + Text);
    // Index of the first character after an optional minus sign; the mantissa below starts there.
    size_t I = 0;
    if (Value < 0) {
      ASSERT_EQ(Text[I++], '-');
    }
    const size_t E = Text.find('E');
    // With no E in the text, the count npos makes the mantissa run to the end.
    const std::string Mantissa = Text.substr(I, E == std::string::npos ? std::string::npos : E - I);
    const size_t Separator = Mantissa.find(',');
    ASSERT_NE(Mantissa.front(), ',');
    if (Separator != std::string::npos) {
      ASSERT_EQ(Mantissa.find(',', Separator + 1), std::string::npos);
      ASSERT_NE(Mantissa.back(), '0');
      ASSERT_NE(Mantissa.back(), ',');
    }
    // Counts digits from the first nonzero one on, so "0,000123" has 3. Zeros after that count as
    // well: "100000000000000" has 15, the largest number allowed.
    size_t Significant = 0;
    bool Leading = true;
    for (const char C : Mantissa) {
      if (C == ',')
        continue;
      ASSERT_TRUE(C >= '0' && C <= '9');
      Leading = Leading && C == '0';
      Significant += Leading ? 0 : 1;
    }
    ASSERT_LE(Significant, 15u);
    // Taken from the text and not from Value, because the notation follows the rounded number. The
    // split is meant for nonzero values: zero is written as "0" although it lies below 0.0001.
    const long double Magnitude = std::fabs(StrToFloat(Text, ','));
    const bool Plain = Magnitude >= 0.0001L && Magnitude < 1E15L;
    if (Plain) {
      ASSERT_EQ(E, std::string::npos);
      // A plain number may start with 0 only if it is that single digit or the separator comes
      // next, so "0,5" passes and "05" does not.
      ASSERT_TRUE(Mantissa.size() == 1 || Mantissa[0] != '0' || Mantissa[1] == ',');
    } else {
      ASSERT_NE(E, std::string::npos);
      ASSERT_TRUE(Mantissa[0] >= '1' && Mantissa[0] <= '9');
      ASSERT_TRUE(Mantissa.size() == 1 || Mantissa[1] == ',');
      // Only a minus is taken off. A plus would then fail the digit check in the loop, and a
      // padded exponent such as "-05" the check of its first character.
      std::string Exponent = Text.substr(E + 1);
      if (Exponent.front() == '-')
        Exponent.erase(0, 1);
      ASSERT_FALSE(Exponent.empty());
      ASSERT_NE(Exponent.front(), '0');
      for (const char C : Exponent)
        ASSERT_TRUE(C >= '0' && C <= '9');
    }
  }
}

// The value of FloatToStr's text is that of printf("%.15g") except where the
// rounding to 18 digits leaves 500 in digits 16 to 18: there it is rounded
// up, where printf, looking at the exact value, may round down (the exact
// digits are 4999.. or an exact tie of 5 with an even digit before it).
TEST(FloatToStrProperty, AgreesWithPrintfOutsideTies) {
  const locale_t C = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  ASSERT_NE(C, static_cast<locale_t>(nullptr));
  // The locale is set for this thread only, and the old one is kept so that it can be put back
  // after the loop.
  const locale_t Previous = uselocale(C); // printf's point in the C locale
  int Ties = 0, Differing = 0;
  for (const double Value : RandomDoubles(200000)) {
    char Printed[64];
    std::snprintf(Printed, sizeof Printed, "%.15g", Value);
    // Both texts are turned into long doubles before the comparison, since they may spell one
    // number differently, as "1e-05" and "1E-5".
    const long double ByPrintf = strtold_l(Printed, nullptr, C);
    const long double Ours = StrToFloat(FloatToStr(Value, '.'), '.');
    char Rounded[64];
    // Precision 17 gives 18 significant digits, and fabs keeps a minus from shifting them. The
    // first digit is at index 0 and the point at index 1, so from the second on the n-th digit is
    // at index n, and digits 16 to 18 start at Rounded + 16.
    std::to_chars(Rounded, Rounded + sizeof Rounded, std::fabs(Value), std::chars_format::scientific, 17);
    const bool Tie = std::string(Rounded + 16, 3) == "500"; // digits 16 to 18 of "d.ddd..."
    if (Tie) {
      ++Ties;
      if (Ours != ByPrintf) {
        ++Differing;
        // Compares magnitudes, because a tie goes away from zero for negative values too.
        EXPECT_GT(std::fabs(Ours), std::fabs(ByPrintf)) << Shortest(Value);
      }
    } else {
      ASSERT_EQ(Ours, ByPrintf) << Shortest(Value) << ": " << FloatToStr(Value, '.') << " vs " << Printed;
    }
  }
  // The thread has to leave this locale before it is freed.
  uselocale(Previous);
  freelocale(C);
  // Three given digits come up about once in a thousand values, so some 200 ties are to be
  // expected here. The two counts make the test fail if the sample never reached the case it
  // treats separately.
  EXPECT_GT(Ties, 0);
  EXPECT_GT(Differing, 0);
}

// Every int32 text is read back and written as a number the same way.
TEST(StrToIntProperty, DecimalTextsOfRandomIntegers) {
  std::mt19937_64 Engine(77);
  for (int K = 0; K < 20000; ++K) {
    // Keeps the low 32 bits of the engine's output and reads them as signed, so negative numbers
    // are as frequent as positive ones.
    const auto Value = static_cast<int32_t>(static_cast<uint32_t>(Engine()));
    const std::string Text = std::to_string(Value);
    ASSERT_EQ(StrToInt(Text), Value);
    // An int32 has at most 10 digits and converts to double exactly, so the writer neither rounds
    // it nor changes to the E notation.
    ASSERT_EQ(FloatToStr(Value, ','), Text);
    ASSERT_TRUE(SameValue(StrToFloat(Text, ','), Value));
  }
}

} // namespace
