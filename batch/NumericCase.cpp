#include "batch/NumericCase.h"

#include "batch/SolutionText.h"
#include "core/Texts.h"
#include "model/DemandTable.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

struct TBad {
  std::string Message;
};

std::string Index(const std::string &Name, size_t i) { return Name + "[" + std::to_string(i) + "]"; }

void CheckCount(const std::string &Name, size_t Count, size_t Wanted) {
  if (Count != Wanted)
    throw TBad{FillText(ZAPAS_TEXT("NumericCase", "%1: нужно %2 числа, а не %3"),
                        {Name, std::to_string(Wanted), std::to_string(Count)})};
}

double Finite(const std::string &Name, double Value) {
  if (!std::isfinite(Value))
    throw TBad{FillText(ZAPAS_TEXT("NumericCase", "%1: %2 не конечное число"), {Name, ShortestText(Value)})};
  return Value;
}

// A whole number as it would be typed: 3000000000, not 3e+09.
std::string NumberText(double Value) {
  if (Value == std::trunc(Value) && std::fabs(Value) < 1e18)
    return std::to_string(static_cast<long long>(Value));
  return ShortestText(Value);
}

int32_t Whole(const std::string &Name, double Value) {
  if (!(Value == std::trunc(Value) && Value >= std::numeric_limits<int32_t>::min() &&
        Value <= std::numeric_limits<int32_t>::max()))
    throw TBad{FillText(ZAPAS_TEXT("NumericCase", "%1: %2 не целое число от -2147483648 до 2147483647"),
                        {Name, NumberText(Value)})};
  return static_cast<int32_t>(Value);
}

} // namespace

TNumericRead MakeProblem(const TNumericCase &Case) {
  TNumericRead Read;
  try {
    TStockProblem P{};
    const std::vector<double> *Prices[] = {&Case.Purchase, &Case.Sale, &Case.HandBack};
    const char *PriceNames[] = {"purchase", "sale", "handback"};
    double *Fields[] = {P.PurchasePrice, P.SalePrice, P.ReturnPrice};
    for (int p = 0; p < 3; ++p) {
      CheckCount(PriceNames[p], Prices[p]->size(), TitleCount);
      for (int t = 0; t < TitleCount; ++t)
        Fields[p][t] = Finite(Index(PriceNames[p], size_t(t)), (*Prices[p])[size_t(t)]);
    }
    if (Case.Shares.size() != TitleCount)
      throw TBad{ZAPAS_TEXT("NumericCase", "shares: нужно 3 строки по 3 числа")};
    for (int t = 0; t < TitleCount; ++t) {
      const std::string Row = Index("shares", size_t(t));
      CheckCount(Row, Case.Shares[size_t(t)].size(), TitleCount);
      for (int o = 0; o < TitleCount; ++o)
        if (o != t)
          P.SwitchShare[t][o] = Finite(Index(Row, size_t(o)), Case.Shares[size_t(t)][size_t(o)]);
    }
    const size_t Levels = Case.Levels.size();
    if (Levels < 2 || Levels > MaxLevelCount)
      throw TBad{FillText(ZAPAS_TEXT("NumericCase", "levels: нужно от 2 до 99 уровней спроса, а не %1"),
                          {std::to_string(Levels)})};
    P.LevelCount = int32_t(Levels);
    for (size_t k = 0; k < Levels; ++k)
      P.Level[k] = Whole(Index("levels", k), Case.Levels[k]);
    if (Case.Frequencies.size() != TitleCount)
      throw TBad{FillText(ZAPAS_TEXT("NumericCase", "frequencies: нужно 3 строки, по строке на газету, а не %1"),
                          {std::to_string(Case.Frequencies.size())})};
    for (int t = 0; t < TitleCount; ++t) {
      const std::string Row = Index("frequencies", size_t(t));
      const std::vector<double> &F = Case.Frequencies[size_t(t)];
      if (F.size() != Levels)
        throw TBad{FillText(ZAPAS_TEXT("NumericCase", "%1: нужно %2 чисел, по числу уровней, а не %3"),
                            {Row, std::to_string(Levels), std::to_string(F.size())})};
      for (size_t k = 0; k < Levels; ++k)
        P.Frequency[t][k] = Whole(Index(Row, k), F[k]);
    }
    NormaliseFrequencies(P);
    Read.Problem = P;
  } catch (const TBad &Bad) {
    Read.Error = Bad.Message;
  }
  return Read;
}

TNumericCase NumericCaseOf(const TStockProblem &Typed) {
  TNumericCase Case;
  for (int t = 0; t < TitleCount; ++t) {
    Case.Purchase.push_back(Typed.PurchasePrice[t]);
    Case.Sale.push_back(Typed.SalePrice[t]);
    Case.HandBack.push_back(Typed.ReturnPrice[t]);
    std::vector<double> Row(TitleCount, 0.0);
    for (int o = 0; o < TitleCount; ++o)
      if (o != t)
        Row[size_t(o)] = Typed.SwitchShare[t][o];
    Case.Shares.push_back(Row);
  }
  const int Used = UsedLevels(Typed);
  for (int k = 0; k < Used; ++k)
    Case.Levels.push_back(Typed.Level[k]);
  for (int t = 0; t < TitleCount; ++t)
    Case.Frequencies.emplace_back(Typed.Frequency[t], Typed.Frequency[t] + Used);
  return Case;
}

std::string DemandFromRecord(const TSalesRecordDays &Days, TNumericCase &Case, std::vector<TInputWarning> *Warnings) {
  std::array<TDemandEstimate, TitleCount> Estimates;
  bool HasDays = false;
  for (int t = 0; t < TitleCount; ++t) {
    try {
      Estimates[size_t(t)] = EstimateDemand(Days[size_t(t)]);
    } catch (const ESalesDayError &E) {
      return Index("record", size_t(t)) + ": " + E.what();
    }
    HasDays = HasDays || Estimates[size_t(t)].Days > 0;
  }
  if (!HasDays)
    return ZAPAS_TEXT("NumericCase", "record: нет ни одного дня");
  if (Warnings)
    for (int t = 0; t < TitleCount; ++t)
      if (HasLargeTail(Estimates[size_t(t)]))
        Warnings->push_back({TWarningKind::LargeTail, t, -1, TWarningField::None});
  const TWholeDemand Whole = WholeDemand(MakeDemandTable(Estimates));
  Case.Levels.assign(Whole.Level.begin(), Whole.Level.end());
  Case.Frequencies.clear();
  for (const std::vector<int32_t> &Row : Whole.Frequency)
    Case.Frequencies.emplace_back(Row.begin(), Row.end());
  return {};
}
