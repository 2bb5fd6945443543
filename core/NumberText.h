#pragma once

// Number texts as the user types and reads them in the tables. Texts are
// UTF-8; the decimal separator is passed in, or taken from DecimalSeparator().
// No locale-dependent C function ever sees the user's text, and none of these
// functions depends on the C or C++ global locale.
//
// A text that is not a number raises EConvertError, its message quoting the
// text unchanged, whatever bytes it holds and however long it is:
//   StrToFloat("0.5", ',')  -> throws "'0.5' is not a valid floating point value"
//   StrToInt("1,5")         -> throws "'1,5' is not a valid integer value"
//
// The results are extended (the x87 80-bit format) or 32-bit integers. A
// caller that keeps a StrToFloat result in a double stores it with
// StoreDouble (core/Float.h), which raises EOverflow
// "Floating point overflow" beyond the double range:
//   StoreDouble(StrToFloat("1E400", ','))   -> throws EOverflow
//   StoreDouble(StrToFloat("1E-400", ','))  -> 0

#include <cstdint>
#include <string>

// StrToFloat: text -> extended.
//
// The whole text must have this form, nothing else around it:
//   spaces, an optional "+" or "-", digits, optionally the separator and
//   digits (at least one digit or the separator), optionally "E" or "e" with
//   an optional sign and digits, spaces.
// Blanks are the space character only. Exponent digits are taken while the
// exponent read so far is below 500; a digit left over makes the text
// invalid. An "E" without digits is the exponent 0. The value is the decimal
// value of the text correctly rounded (to nearest, ties to even) to extended.
// Beyond the extended range the text is invalid; a value too small for it
// becomes a denormal or 0 silently. With ',' as the separator:
//   "0,5"            -> 0.5
//   "-2,5E3"         -> -2500
//   ","              -> 0
//   "-,"             -> -0
//   ",5"             -> 0.5
//   "5,"             -> 5
//   "1E"             -> 1
//   "1e+"            -> 1
//   "  +1,5e-2  "    -> 0.015 (the extended nearest to it)
//   "0,1"            -> 0.1 (the extended nearest to it, not the double)
//   "1E0000000002"   -> 100 (zeros keep the exponent below 500)
//   "1E400"          -> 1E400 (an extended; StoreDouble raises on it)
//   "1E4932"         -> 1E4932
//   "1E-4999"        -> 0 (below the smallest denormal)
//   "1,2E4932"       -> fails (beyond the extended range)
//   "1E4999"         -> fails (beyond the extended range)
//   "1E5000"         -> fails (the last "0" is left over after 500)
//   "0.5"            -> fails (a point when the separator is a comma)
//   "1 000"          -> fails
//   "1,2,3"          -> fails
//   "- 1"            -> fails
//   "\t1"            -> fails (a tab is not a blank)
//   "E5"             -> fails (no digit and no separator)
//   " "              -> fails
//   ""               -> fails
// With '.' as the separator:
//   "0.5"            -> 0.5
//   "0,5"            -> fails
long double StrToFloat(const std::string &Text, char DecimalSeparator);

// StrToInt: text -> 32-bit signed.
//
// Spaces, then either an optional sign directly followed by decimal digits,
// within -2147483648 .. 2147483647, or a hexadecimal prefix ("$", "x", "X",
// "0x" or "0X") followed by hexadecimal digits of either case, no sign, up
// to FFFFFFFF; from 80000000 up they are taken as negative (two's
// complement). Nothing may follow the digits, not even a blank:
//   "50"             -> 50
//   "-7"             -> -7
//   "+7"             -> 7
//   "  12"           -> 12
//   "007"            -> 7
//   "2147483647"     -> 2147483647
//   "-2147483648"    -> -2147483648
//   "$10"            -> 16
//   "0x1F"           -> 31
//   "0Xff"           -> 255
//   "x1f"            -> 31
//   "X1F"            -> 31
//   "$000000001"     -> 1
//   "$7FFFFFFF"      -> 2147483647
//   "$80000000"      -> -2147483648
//   "$FFFFFFFF"      -> -1
//   "2147483648"     -> fails
//   "-2147483649"    -> fails
//   "$100000000"     -> fails
//   "-$10"           -> fails
//   "+0x10"          -> fails
//   "$"              -> fails
//   "0x"             -> fails
//   "-"              -> fails
//   "- 5"            -> fails
//   "5 "             -> fails (5 followed by a blank)
//   "1,5"            -> fails
//   "\t5"            -> fails
//   ""               -> fails
int32_t StrToInt(const std::string &Text);

// FloatToStr: double -> text with at most 15 significant digits.
//
// The magnitude is rounded to 18 significant digits (to nearest), and that
// rounded half up on the 16th digit to 15 digits. Trailing zeros are
// dropped; the separator is written only when digits follow it. Plain
// notation when 0.0001 <= |value| < 1E15 after the rounding, scientific
// otherwise: the first digit, the separator and the other digits if any,
// "E" and the exponent, with "-" only when negative and no leading zeros.
// No thousands separators. With ',' as the separator:
//   31                    -> "31"
//   100                   -> "100"
//   15.384                -> "15,384"
//   2.0 / 3               -> "0,666666666666667"
//   0.0001                -> "0,0001"
//   0.00001               -> "1E-5"
//   0.00000015            -> "1,5E-7"
//   1E15                  -> "1E15"
//   -2.5                  -> "-2,5"
//   0                     -> "0"
//   -0.0                  -> "0"
//   123456789012345       -> "123456789012345"
//   999999999999999.375   -> "999999999999999"
//   999999999999999.5     -> "1E15"
//   0.1 + 0.2             -> "0,3"
//   1E100                 -> "1E100"
//   1.7976931348623157E308    -> "1,79769313486232E308" (the largest double)
//   4.9406564584124654E-324   -> "4,94065645841247E-324" (the smallest denormal)
//   9.9999999999999951E-5 -> "0,0001" (the smallest double that rounds up
//                            to 0.0001, so plain notation)
//   9.9999999999999937E-5 -> "9,99999999999999E-5" (the double below it)
//   8.743986750574825     -> "8,74398675057483" (the double is
//     8.74398675057482499540..., 18 digits make it ...2500, which rounds up;
//     printf("%.15g") gives 8.74398675057482)
//   1.044384793847005     -> "1,04438479384701" (likewise; printf gives
//                            1.044384793847)
//   33110032036284.25     -> "33110032036284,3" (a tie at the 16th digit
//                            goes up; printf gives 33110032036284.2)
//   1234567890123445      -> "1,23456789012345E15" (likewise; printf gives
//                            1.23456789012344e+15)
//   infinity              -> "INF", -infinity -> "-INF", NaN -> "NAN"
// With '.' as the separator:
//   -2.5                  -> "-2.5"
std::string FloatToStr(double Value, char DecimalSeparator);

// The decimal separator of the regional setting in force: the decimal
// symbol of the process's locale as the C library reads it from the
// environment (LC_ALL, then LC_NUMERIC, then LANG), whatever the global
// locale of the program is. The symbol when it is a single ASCII character,
// '.' when it is longer or not ASCII or the setting cannot be read:
//   LC_ALL=ru_RU.UTF-8                 -> ','
//   LC_NUMERIC=de_DE.UTF-8, LANG=C     -> ','
//   LC_ALL=C, LC_NUMERIC=ru_RU.UTF-8   -> '.'
//   LANG=en_US.UTF-8                   -> '.'
//   LANG=ps_AF.UTF-8 (U+066B)          -> '.'
//   LC_ALL=a locale whose symbol is the single byte B7 -> '.'
//   LC_ALL=no_such_locale              -> '.'
// Read on first use and kept until RefreshDecimalSeparator(); safe to call
// from any thread.
char DecimalSeparator();
// Reads the regional setting again (at start-up and when the system reports
// changed settings). Texts already shown are not rewritten.
void RefreshDecimalSeparator();

long double StrToFloat(const std::string &Text); // with DecimalSeparator()
std::string FloatToStr(double Value);            // with DecimalSeparator()
