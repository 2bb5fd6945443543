// libFuzzer target for StrToFloat, StrToInt and FloatToStr. Every input is
// read as a text by the three functions, and its first 8 bytes as a double
// for FloatToStr. Besides the sanitizers' checks it asserts:
//   - a rejected text raises EConvertError quoting the text unchanged;
//   - an accepted float text gives a finite value, the same with blanks
//     added around it, and (as a decimal text accepted by StrToInt) the
//     integer's value;
//   - FloatToStr writes at most 15 significant digits, only the characters
//     of the format, and a text that StrToFloat reads back within half a
//     unit of the 15th digit (plus the first rounding to 18 digits), which
//     FloatToStr writes again unchanged once stored in a double.

#include "core/Exceptions.h"
#include "core/Float.h"
#include "core/NumberText.h"
#include "tests/support/NumberTestSupport.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

namespace {

void Check(bool Condition, const char *What) {
  if (!Condition) {
    std::fprintf(stderr, "property violated: %s\n", What);
    std::abort();
  }
}

std::optional<long double> TryStrToFloat(const std::string &Text, char Separator) {
  try {
    return StrToFloat(Text, Separator);
  } catch (const EConvertError &E) {
    Check(E.Message == "'" + Text + "' is not a valid floating point value", "float message quotes the text");
    return std::nullopt;
  }
}

std::optional<int32_t> TryStrToInt(const std::string &Text) {
  try {
    return StrToInt(Text);
  } catch (const EConvertError &E) {
    Check(E.Message == "'" + Text + "' is not a valid integer value", "integer message quotes the text");
    return std::nullopt;
  }
}

void CheckFloatToStr(double Value, char Separator) {
  const std::string Text = FloatToStr(Value, Separator);
  if (!std::isfinite(Value))
    return;
  int Significant = 0;
  bool Leading = true;
  for (size_t K = 0; K < Text.size(); ++K) {
    const char C = Text[K];
    if (C == 'E')
      break;
    Check((C >= '0' && C <= '9') || C == Separator || (C == '-' && K == 0), "FloatToStr characters");
    if (C >= '0' && C <= '9') {
      Leading = Leading && C == '0';
      Significant += Leading ? 0 : 1;
    }
  }
  Check(Significant <= 15, "at most 15 significant digits");
  const std::optional<long double> Back = TryStrToFloat(Text, Separator);
  Check(Back.has_value(), "FloatToStr's text is read back");
  if (Value == 0) {
    Check(Text == "0", "zero gives 0");
    return;
  }
  const long double Error = std::fabs(*Back - static_cast<long double>(Value));
  const long double Bound =
      0.5005L * UnitOfFifteenthDigit(Value) + std::fabs(static_cast<long double>(Value)) * 0x1p-63L;
  Check(Error <= Bound, "read back within half a unit of the 15th digit");
  try {
    Check(FloatToStr(StoreDouble(*Back), Separator) == Text, "text stable through a stored double");
  } catch (const EOverflow &) {
    Check(std::fabs(Value) > 1.79769313486231E308, "only texts of the largest doubles overflow");
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size) {
  const std::string Text(reinterpret_cast<const char *>(Data), Size);

  for (const char Separator : {',', '.'}) {
    const std::optional<long double> Value = TryStrToFloat(Text, Separator);
    if (!Value)
      continue;
    Check(std::isfinite(*Value), "StrToFloat gives a finite value");
    const std::optional<long double> Padded = TryStrToFloat("  " + Text + "  ", Separator);
    Check(Padded && SameValue(*Padded, *Value), "blanks around change nothing");
    if (std::fabs(*Value) <= static_cast<long double>(1.7976931348623157E308))
      CheckFloatToStr(StoreDouble(*Value), Separator);
  }

  if (const std::optional<int32_t> Integer = TryStrToInt(Text)) {
    Check(TryStrToInt(std::to_string(*Integer)) == *Integer, "integer text read back");
    Check(FloatToStr(*Integer, ',') == std::to_string(*Integer), "an integer is written as its digits");
    if (Text.find_first_of("$xX") == std::string::npos) {
      const std::optional<long double> AsFloat = TryStrToFloat(Text, ',');
      Check(AsFloat && *AsFloat == *Integer, "a decimal integer text reads as the same float");
    }
  }

  if (Size >= sizeof(double)) {
    double Value;
    std::memcpy(&Value, Data, sizeof Value);
    CheckFloatToStr(Value, ',');
  }
  return 0;
}
