#include "cases/NumericCase.h"

#include "cases/SolutionText.h"
#include "core/Texts.h"
#include "model/DemandTable.h"

#include <algorithm>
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

std::string SalesDaysOf(const std::vector<TNumericDay> &Numbers, const std::string &Name,
                        std::vector<TSalesDay> &Days) {
  Days.clear();
  Days.reserve(Numbers.size());
  try {
    for (size_t d = 0; d < Numbers.size(); ++d) {
      const std::string Day = Index(Name, d);
      Days.push_back({Whole(Day + ".Delivered", Numbers[d].Delivered), Whole(Day + ".Sold", Numbers[d].Sold)});
    }
  } catch (const TBad &Bad) {
    return Bad.Message;
  }
  for (size_t d = 0; d < Days.size(); ++d)
    if (const TDayFault Fault = CheckSalesDay(Days[d]); Fault != TDayFault::None)
      return Name + ": " + ESalesDayError(int(d), Fault, Days[d]).what();
  return {};
}

std::string DemandFromRecord(const TNumericRecord &Days, TNumericCase &Case, std::vector<TInputWarning> *Warnings) {
  std::array<TDemandEstimate, TitleCount> Estimates;
  bool HasDays = false;
  for (int t = 0; t < TitleCount; ++t) {
    std::vector<TSalesDay> Title;
    if (const std::string Error = SalesDaysOf(Days[size_t(t)], Index("record", size_t(t)), Title); !Error.empty())
      return Error;
    try {
      Estimates[size_t(t)] = EstimateDemand(Title);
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

std::string DatedRecordOf(const TRecordDays &Days, TDatedRecord &Record) {
  bool AnyDated = false, AnyUndated = false;
  int64_t Newest = std::numeric_limits<int64_t>::min();
  for (const std::vector<TRecordDay> &Title : Days)
    for (const TRecordDay &Day : Title) {
      (Day.Date ? AnyDated : AnyUndated) = true;
      if (Day.Date)
        Newest = std::max(Newest, *Day.Date);
    }
  for (size_t t = 0; t < TitleCount; ++t) {
    Record[t].clear();
    std::vector<std::pair<int64_t, size_t>> Seen;
    for (size_t d = 0; d < Days[t].size(); ++d) {
      const TRecordDay &Day = Days[t][d];
      const std::string Name = "record[" + std::to_string(t) + "][" + std::to_string(d) + "]";
      if (AnyDated && !Day.Date)
        return Name + ": нет даты Date, а у других дней она есть";
      TSalesDay Figures{};
      try {
        Figures = {Whole(Name + ".Delivered", Day.Figures.Delivered), Whole(Name + ".Sold", Day.Figures.Sold)};
      } catch (const TBad &Bad) {
        return Bad.Message;
      }
      TDatedDay Dated{Figures, -1, static_cast<int32_t>(Days[t].size() - 1 - d)};
      if (Day.Date) {
        const int64_t Age = Newest - *Day.Date;
        if (Age > std::numeric_limits<int32_t>::max())
          return Name + ": дата " + Day.DateText + " слишком далеко от последней";
        Dated.Age = static_cast<int32_t>(Age);
        Dated.Weekday = static_cast<int>(((*Day.Date + 3) % 7 + 7) % 7);
        Seen.push_back({*Day.Date, d});
      }
      Record[t].push_back(Dated);
    }
    std::sort(Seen.begin(), Seen.end());
    size_t Later = SIZE_MAX, Earlier = 0;
    for (size_t i = 1; i < Seen.size(); ++i)
      if (Seen[i].first == Seen[i - 1].first && Seen[i].second < Later) {
        Later = Seen[i].second;
        Earlier = Seen[i - 1].second;
      }
    if (Later != SIZE_MAX)
      return "record[" + std::to_string(t) + "][" + std::to_string(Later) + "]: дата " + Days[t][Later].DateText +
             " уже есть у record[" + std::to_string(t) + "][" + std::to_string(Earlier) + "]";
  }
  (void)AnyUndated;
  return {};
}

std::string WeekFromRecord(const TDatedRecord &Record, TDayGrouping Grouping, double HalfLifeDays, bool Dated,
                           TWeekDemand &Week) {
  if (!Dated && Grouping != TDayGrouping::AllDays)
    return "group: дни без дат (Date) не разделить по дням недели";
  for (int t = 0; t < TitleCount; ++t)
    for (size_t d = 0; d < Record[size_t(t)].size(); ++d)
      if (const TDayFault Fault = CheckSalesDay(Record[size_t(t)][d].Figures); Fault != TDayFault::None)
        return Index("record", size_t(t)) + ": " + ESalesDayError(int(d), Fault, Record[size_t(t)][d].Figures).what();
  Week = EstimateWeek(Record, Grouping, HalfLifeDays);
  if (!Week.All.HasDays)
    return "record: нет ни одного дня";
  return {};
}

std::string WeekAskedOf(const std::optional<std::string> &Group, std::optional<double> HalfLifeDays, bool HasRecord,
                        TWeekAsked &Asked) {
  Asked = {};
  if (Group) {
    Asked.Grouping = DayGroupingOfCode(*Group);
    if (!Asked.Grouping)
      return TranslatedText("NumericCase", BadGroupText);
  }
  if (HalfLifeDays) {
    if (!(*HalfLifeDays > 0))
      return TranslatedText("NumericCase", BadHalfLifeText);
    Asked.HalfLife = *HalfLifeDays;
  }
  if ((Group || HalfLifeDays) && !HasRecord)
    return TranslatedText("NumericCase", WeekWithoutRecordText);
  return {};
}

std::string DemandFromDatedRecord(const TRecordDays &Days, const TWeekAsked &Asked, TNumericCase &Case,
                                  std::optional<TWeekDemand> &Week, std::vector<TInputWarning> *Warnings) {
  Week.reset();
  if (!Asked.Grouping && std::isinf(Asked.HalfLife)) {
    // The record's table, as the window fills it.
    TNumericRecord Plain;
    for (size_t t = 0; t < TitleCount; ++t)
      for (const TRecordDay &D : Days[t])
        Plain[t].push_back(D.Figures);
    return DemandFromRecord(Plain, Case, Warnings);
  }
  TDatedRecord Record;
  if (const std::string Error = DatedRecordOf(Days, Record); !Error.empty())
    return Error;
  bool Dated = false;
  for (const auto &Title : Days)
    Dated = Dated || (!Title.empty() && Title.front().Date.has_value());
  TWeekDemand W;
  if (const std::string Error =
          WeekFromRecord(Record, Asked.Grouping.value_or(TDayGrouping::AllDays), Asked.HalfLife, Dated, W);
      !Error.empty())
    return Error;
  Case.Levels.assign(W.All.Whole.Level.begin(), W.All.Whole.Level.end());
  Case.Frequencies.clear();
  for (const std::vector<int32_t> &Row : W.All.Whole.Frequency)
    Case.Frequencies.emplace_back(Row.begin(), Row.end());
  Week = std::move(W);
  return {};
}
