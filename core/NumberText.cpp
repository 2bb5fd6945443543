#include "core/NumberText.h"

#include "core/Exceptions.h"

#include <atomic>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <locale.h>
#include <langinfo.h>
#include <new>
#include <stdlib.h>
#include <system_error>

namespace {

[[noreturn]] void RaiseInvalidFloat(const std::string &Text) {
  throw EConvertError("'" + Text + "' is not a valid floating point value");
}

[[noreturn]] void RaiseInvalidInteger(const std::string &Text) {
  throw EConvertError("'" + Text + "' is not a valid integer value");
}

bool IsDigit(char C) { return C >= '0' && C <= '9'; }

// The value of a hexadecimal digit of either case, or -1.
int HexDigitValue(char C) {
  if (C >= '0' && C <= '9')
    return C - '0';
  if (C >= 'a' && C <= 'f')
    return C - 'a' + 10;
  if (C >= 'A' && C <= 'F')
    return C - 'A' + 10;
  return -1;
}

// The "C" locale, for the one locale-dependent conversion that reads our own
// normalised texts. Never freed: it lives as long as the program.
locale_t CLocale() {
  static const locale_t Locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  if (Locale == static_cast<locale_t>(nullptr)) [[unlikely]]
    throw std::bad_alloc();
  return Locale;
}

// Significant digits handed to the conversion. Every value at which the
// rounding to extended changes (a midpoint between two neighbouring extended
// values) has at most about 11,520 significant digits, so cutting the digits
// after this many and putting a "1" in place of the nonzero rest cannot
// change the rounded value; it bounds the work on very long texts.
constexpr size_t MaxSignificantDigits = 20000;

// Decimal exponents (of the form 0.ddd x 10^X) outside this range are far
// beyond the extended range: 10^4932 < LDBL_MAX < 10^4933 and half the
// smallest denormal is about 1.8 x 10^-4951.
constexpr int64_t MaxDecimalExponent = 5000;
constexpr int64_t MinDecimalExponent = -5000;

} // namespace

long double StrToFloat(const std::string &Text, char DecimalSeparator) {
  const size_t Length = Text.size();
  size_t I = 0;
  while (I < Length && Text[I] == ' ')
    ++I;
  bool Negative = false;
  if (I < Length && (Text[I] == '+' || Text[I] == '-')) {
    Negative = Text[I] == '-';
    ++I;
  }
  const size_t IntBegin = I;
  while (I < Length && IsDigit(Text[I]))
    ++I;
  const size_t IntLength = I - IntBegin;
  bool Seen = IntLength > 0;
  size_t FracBegin = I;
  size_t FracLength = 0;
  if (I < Length && Text[I] == DecimalSeparator) {
    Seen = true;
    FracBegin = ++I;
    while (I < Length && IsDigit(Text[I]))
      ++I;
    FracLength = I - FracBegin;
  }
  if (!Seen)
    RaiseInvalidFloat(Text);
  int Exponent = 0;
  if (I < Length && (Text[I] == 'E' || Text[I] == 'e')) {
    ++I;
    bool NegativeExponent = false;
    if (I < Length && (Text[I] == '+' || Text[I] == '-')) {
      NegativeExponent = Text[I] == '-';
      ++I;
    }
    while (I < Length && IsDigit(Text[I]) && Exponent < 500)
      Exponent = Exponent * 10 + (Text[I++] - '0');
    if (NegativeExponent)
      Exponent = -Exponent;
  }
  while (I < Length && Text[I] == ' ')
    ++I;
  if (I != Length)
    RaiseInvalidFloat(Text);

  // The digits before and after the separator, read as one sequence.
  const size_t DigitCount = IntLength + FracLength;
  auto DigitAt = [&](size_t K) { return K < IntLength ? Text[IntBegin + K] : Text[FracBegin + (K - IntLength)]; };
  size_t First = 0;
  while (First < DigitCount && DigitAt(First) == '0')
    ++First;
  if (First == DigitCount)
    return Negative ? -0.0L : 0.0L;
  size_t Last = DigitCount - 1;
  while (DigitAt(Last) == '0')
    --Last;

  // The value is 0.(digits First..Last) x 10^DecimalExponent. Texts are far
  // shorter than 2^62 characters, so the sum cannot overflow.
  const int64_t DecimalExponent =
      static_cast<int64_t>(IntLength) - static_cast<int64_t>(First) + static_cast<int64_t>(Exponent);
  if (DecimalExponent > MaxDecimalExponent)
    RaiseInvalidFloat(Text);
  if (DecimalExponent < MinDecimalExponent)
    return Negative ? -0.0L : 0.0L;

  const size_t Significant = Last - First + 1;
  const size_t Kept = Significant < MaxSignificantDigits ? Significant : MaxSignificantDigits;
  std::string Normalised;
  Normalised.reserve(Kept + 32);
  Normalised += "0.";
  for (size_t K = First; K < First + Kept; ++K)
    Normalised += DigitAt(K);
  if (Kept < Significant)
    Normalised += '1'; // the rest, nonzero since it ends with digit Last
  Normalised += 'e';
  char ExponentText[24];
  const auto [ExponentEnd, Ec] = std::to_chars(ExponentText, ExponentText + sizeof ExponentText, DecimalExponent);
  (void)Ec; // cannot fail: the buffer holds any int64_t
  Normalised.append(ExponentText, ExponentEnd);

  char *End = nullptr;
  const long double Value = strtold_l(Normalised.c_str(), &End, CLocale());
  // ERANGE on underflow is no error: the result is the rounded denormal or 0.
  if (std::isinf(Value) || End != Normalised.c_str() + Normalised.size())
    RaiseInvalidFloat(Text);
  return Negative ? -Value : Value;
}

int32_t StrToInt(const std::string &Text) {
  const size_t Length = Text.size();
  size_t I = 0;
  while (I < Length && Text[I] == ' ')
    ++I;

  bool Hexadecimal = false;
  if (I < Length && (Text[I] == '$' || Text[I] == 'x' || Text[I] == 'X')) {
    Hexadecimal = true;
    I += 1;
  } else if (I + 1 < Length && Text[I] == '0' && (Text[I + 1] == 'x' || Text[I + 1] == 'X')) {
    Hexadecimal = true;
    I += 2;
  }

  if (Hexadecimal) {
    if (I == Length)
      RaiseInvalidInteger(Text);
    uint64_t Value = 0;
    for (; I < Length; ++I) {
      const int Digit = HexDigitValue(Text[I]);
      if (Digit < 0)
        RaiseInvalidInteger(Text);
      Value = Value * 16 + static_cast<uint64_t>(Digit);
      if (Value > 0xFFFFFFFFu)
        RaiseInvalidInteger(Text);
    }
    // From 80000000 up the bits are a negative number in two's complement.
    return static_cast<int32_t>(static_cast<uint32_t>(Value));
  }

  bool Negative = false;
  if (I < Length && (Text[I] == '+' || Text[I] == '-')) {
    Negative = Text[I] == '-';
    ++I;
  }
  if (I == Length)
    RaiseInvalidInteger(Text);
  const uint64_t Limit = Negative ? 2147483648u : 2147483647u;
  uint64_t Value = 0;
  for (; I < Length; ++I) {
    if (!IsDigit(Text[I]))
      RaiseInvalidInteger(Text);
    Value = Value * 10 + static_cast<uint64_t>(Text[I] - '0');
    if (Value > Limit)
      RaiseInvalidInteger(Text);
  }
  const int64_t Signed = Negative ? -static_cast<int64_t>(Value) : static_cast<int64_t>(Value);
  return static_cast<int32_t>(Signed);
}

std::string FloatToStr(double Value, char DecimalSeparator) {
  if (std::isnan(Value))
    return "NAN";
  if (std::isinf(Value))
    return Value < 0 ? "-INF" : "INF";
  if (Value == 0)
    return "0"; // also for -0.0

  // The magnitude rounded to nearest at 18 significant digits:
  // "d.ddddddddddddddddde[+-]xx[x]", exact and independent of any locale.
  char Scientific[32];
  const auto [End, Ec] =
      std::to_chars(Scientific, Scientific + sizeof Scientific, std::fabs(Value), std::chars_format::scientific, 17);
  (void)Ec; // cannot fail: 24 characters at most
  char Digits[18];
  Digits[0] = Scientific[0];
  for (int K = 1; K < 18; ++K)
    Digits[K] = Scientific[K + 1];
  // Scientific[19] is 'e', then the sign and at least two digits.
  int Exponent = 0;
  for (const char *P = Scientific + 21; P < End; ++P)
    Exponent = Exponent * 10 + (*P - '0');
  if (Scientific[20] == '-')
    Exponent = -Exponent;

  // Half up on the 16th digit, to 15 digits.
  if (Digits[15] >= '5') {
    int K = 14;
    while (K >= 0 && Digits[K] == '9')
      Digits[K--] = '0';
    if (K >= 0) {
      ++Digits[K];
    } else { // 999...9 became 1000...0
      Digits[0] = '1';
      ++Exponent;
    }
  }
  int Count = 15;
  while (Count > 1 && Digits[Count - 1] == '0')
    --Count;

  std::string Result;
  if (Value < 0)
    Result += '-';
  if (Exponent >= -4 && Exponent < 15) {
    if (Exponent >= 0) {
      for (int K = 0; K <= Exponent; ++K)
        Result += K < Count ? Digits[K] : '0';
      if (Count > Exponent + 1) {
        Result += DecimalSeparator;
        Result.append(Digits + Exponent + 1, Digits + Count);
      }
    } else {
      Result += '0';
      Result += DecimalSeparator;
      Result.append(static_cast<size_t>(-Exponent - 1), '0');
      Result.append(Digits, Digits + Count);
    }
  } else {
    Result += Digits[0];
    if (Count > 1) {
      Result += DecimalSeparator;
      Result.append(Digits + 1, Digits + Count);
    }
    Result += 'E';
    char ExponentText[8];
    const auto [ExponentEnd, ExponentEc] = std::to_chars(ExponentText, ExponentText + sizeof ExponentText, Exponent);
    (void)ExponentEc; // cannot fail: |Exponent| < 400
    Result.append(ExponentText, ExponentEnd);
  }
  return Result;
}

namespace {

// 0 until the setting is first read.
std::atomic<char> CurrentSeparator{0};

char ReadDecimalSeparator() {
  // The locale the environment names for numbers, without touching the
  // global locale of the program.
  const locale_t Locale = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
  if (Locale == static_cast<locale_t>(nullptr))
    return '.';
  char Separator = '.';
  const char *Symbol = nl_langinfo_l(RADIXCHAR, Locale);
  if (Symbol != nullptr && Symbol[0] != '\0' && Symbol[1] == '\0' && static_cast<unsigned char>(Symbol[0]) < 0x80)
    Separator = Symbol[0];
  freelocale(Locale);
  return Separator;
}

} // namespace

char DecimalSeparator() {
  char Separator = CurrentSeparator.load(std::memory_order_acquire);
  if (Separator == 0) [[unlikely]] {
    char Expected = 0;
    const char Read = ReadDecimalSeparator();
    // A refresh that came in meanwhile wins over this first reading.
    if (CurrentSeparator.compare_exchange_strong(Expected, Read, std::memory_order_acq_rel))
      Separator = Read;
    else
      Separator = Expected;
  }
  return Separator;
}

void RefreshDecimalSeparator() { CurrentSeparator.store(ReadDecimalSeparator(), std::memory_order_release); }

long double StrToFloat(const std::string &Text) { return StrToFloat(Text, DecimalSeparator()); }

std::string FloatToStr(double Value) { return FloatToStr(Value, DecimalSeparator()); }
