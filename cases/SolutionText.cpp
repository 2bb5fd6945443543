#include "cases/SolutionText.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace {

void Append(std::string &Out, double Value) { Out += ShortestText(Value); }

// "case", and a kind's "group" and members.
TLineValue LabelValue(const TCaseLabel &Label) {
  TLineValue Out = TLineValue::Members();
  Out.Add("case", Label.Name ? TLineValue::String(*Label.Name) : TLineValue::Whole(Label.Line));
  if (!Label.Kind.empty()) {
    Out.Add("group", TLineValue::String(Label.Kind));
    for (size_t i = 0; i < Label.KindMembers.Items.size(); ++i)
      Out.Add(Label.KindMembers.Names[i], Label.KindMembers.Items[i]);
  }
  return Out;
}

// Out's members followed by More's.
TLineValue Joined(TLineValue Out, const TLineValue &More) {
  for (size_t i = 0; i < More.Items.size(); ++i)
    Out.Add(More.Names[i], More.Items[i]);
  return Out;
}

TLineValue Stocks(const TOrderPlan &Plan) {
  TLineValue Out = TLineValue::List();
  for (int t = 0; t < TitleCount; ++t)
    Out.Add(TLineValue::Whole(Plan.Stock[t]));
  return Out;
}

template <class TFigures> TLineValue PerTitle(const TFigures &Figures) {
  TLineValue Out = TLineValue::List();
  for (int t = 0; t < TitleCount; ++t)
    Out.Add(TLineValue::Number(Figures[t]));
  return Out;
}

void WriteJson(std::string &Out, const TLineValue &V) {
  switch (V.Kind) {
  case TLineValue::TKind::Whole: Out += std::to_string(V.WholeValue); return;
  case TLineValue::TKind::Counted: Out += std::to_string(V.CountedValue); return;
  case TLineValue::TKind::Number: Out += ShortestText(V.NumberValue); return;
  case TLineValue::TKind::String: Out += JsonString(V.StringValue); return;
  case TLineValue::TKind::Truth: Out += V.TruthValue ? "true" : "false"; return;
  case TLineValue::TKind::List:
    Out += '[';
    for (size_t i = 0; i < V.Items.size(); ++i) {
      if (i)
        Out += ',';
      WriteJson(Out, V.Items[i]);
    }
    Out += ']';
    return;
  case TLineValue::TKind::Members:
    Out += '{';
    for (size_t i = 0; i < V.Items.size(); ++i) {
      if (i)
        Out += ',';
      Out += JsonString(V.Names[i]);
      Out += ':';
      WriteJson(Out, V.Items[i]);
    }
    Out += '}';
    return;
  }
}

std::string LabelCsv(const TCaseLabel &Label) {
  if (!Label.Kind.empty())
    return CsvField((Label.Name ? *Label.Name : std::to_string(Label.Line)) + ":" + Label.Kind);
  return Label.Name ? CsvField(*Label.Name) : std::to_string(Label.Line);
}

void PlanCsv(std::string &Out, const TRankedPlan &P, bool Profits) {
  for (int t = 0; t < TitleCount; ++t)
    Out += ',' + std::to_string(P.Plan.Stock[t]);
  if (Profits)
    for (int t = 0; t < TitleCount; ++t) {
      Out += ',';
      Append(Out, P.Outcome.Profit[t]);
    }
  Out += ',';
  Append(Out, P.Outcome.Total);
}

// The figures of a day's distribution, in the line and the row: the mean,
// the loss chance, the quantiles, the worst and best day, each title's
// sell-out chance.
constexpr int DayColumnCount = 2 + int(std::size(DayQuantilePercents)) + 2 + TitleCount;

void DaysCsv(std::string &Out, const std::optional<TDayOutcomes> &D) {
  if (!D || D->Total.empty()) {
    Out += std::string(DayColumnCount, ',');
    return;
  }
  for (const double Figure : {D->Mean, D->LossChance}) {
    Out += ',';
    Append(Out, Figure);
  }
  for (const int Percent : DayQuantilePercents) {
    Out += ',';
    Append(Out, DayQuantile(*D, Percent / 100.0));
  }
  for (const double Figure :
       {D->Total.front(), D->Total.back(), D->SellOutChance[0], D->SellOutChance[1], D->SellOutChance[2]}) {
    Out += ',';
    Append(Out, Figure);
  }
}

// The columns after "case", the error's included.
int ColumnCount(const TSolveOptions &Options) {
  int n = 3 + 3 + 1 + 2 + 1 + 2 + 1;
  if (Options.Top > 0)
    n += 4 * Options.Top;
  if (Options.Compare)
    n += 4;
  if (Options.Breakdown)
    n += 3 * int(std::size(ReportFields));
  if (Options.Days)
    n += DayColumnCount;
  if (Options.CaseSeconds > 0)
    ++n;
  return n;
}

} // namespace

std::string JsonString(std::string_view Utf8) {
  std::string Out = "\"";
  for (const char c : Utf8) {
    const auto u = static_cast<unsigned char>(c);
    switch (c) {
    case '"': Out += "\\\""; break;
    case '\\': Out += "\\\\"; break;
    case '\n': Out += "\\n"; break;
    case '\r': Out += "\\r"; break;
    case '\t': Out += "\\t"; break;
    default:
      if (u < 0x20) {
        char Escape[8];
        std::snprintf(Escape, sizeof Escape, "\\u%04x", u);
        Out += Escape;
      } else {
        Out += c;
      }
    }
  }
  return Out + '"';
}

std::string CsvField(std::string_view Utf8) {
  // A text a spreadsheet would take for a formula keeps an apostrophe
  // before it, as spreadsheets' own guidance on CSV injection says.
  std::string Text;
  if (!Utf8.empty() && std::string_view("=+-@\t\r").find(Utf8.front()) != std::string_view::npos)
    Text = '\'';
  Text += Utf8;
  if (Text.find_first_of(",\"\r\n") == std::string::npos)
    return Text;
  std::string Out = "\"";
  for (const char c : Text)
    Out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return Out + '"';
}

const char *WarningKindName(TWarningKind Kind) {
  switch (Kind) {
  case TWarningKind::SharesAboveOne: return "SharesAboveOne";
  case TWarningKind::SaleNotAbovePurchase: return "SaleNotAbovePurchase";
  case TWarningKind::HandBackNotBelowPurchase: return "HandBackNotBelowPurchase";
  case TWarningKind::NoDemand: return "NoDemand";
  case TWarningKind::NegativeValue: return "NegativeValue";
  case TWarningKind::LevelsNotIncreasing: return "LevelsNotIncreasing";
  case TWarningKind::SlowSearch: return "SlowSearch";
  case TWarningKind::LargeTail: return "LargeTail";
  }
  return "Unknown";
}

const char *WarningFieldName(TWarningField Field) {
  switch (Field) {
  case TWarningField::None: return "None";
  case TWarningField::PurchasePrice: return "PurchasePrice";
  case TWarningField::SalePrice: return "SalePrice";
  case TWarningField::ReturnPrice: return "ReturnPrice";
  case TWarningField::SwitchShare: return "SwitchShare";
  case TWarningField::Level: return "Level";
  case TWarningField::Frequency: return "Frequency";
  }
  return "Unknown";
}

TLineValue TLineValue::Whole(int64_t Value) {
  TLineValue V;
  V.Kind = TKind::Whole;
  V.WholeValue = Value;
  return V;
}
TLineValue TLineValue::Counted(uint64_t Value) {
  TLineValue V;
  V.Kind = TKind::Counted;
  V.CountedValue = Value;
  return V;
}
TLineValue TLineValue::Number(double Value) {
  TLineValue V;
  V.Kind = TKind::Number;
  V.NumberValue = Value;
  return V;
}
TLineValue TLineValue::String(std::string Utf8) {
  TLineValue V;
  V.Kind = TKind::String;
  V.StringValue = std::move(Utf8);
  return V;
}
TLineValue TLineValue::Truth(bool Value) {
  TLineValue V;
  V.Kind = TKind::Truth;
  V.TruthValue = Value;
  return V;
}
TLineValue TLineValue::List() {
  TLineValue V;
  V.Kind = TKind::List;
  return V;
}
TLineValue TLineValue::Members() { return TLineValue(); }

TLineValue &TLineValue::Add(TLineValue Item) {
  Items.push_back(std::move(Item));
  return *this;
}
TLineValue &TLineValue::Add(std::string Name, TLineValue Value) {
  Names.push_back(std::move(Name));
  Items.push_back(std::move(Value));
  return *this;
}
const TLineValue *TLineValue::Member(std::string_view Name) const {
  for (size_t i = 0; i < Names.size(); ++i)
    if (Names[i] == Name)
      return &Items[i];
  return nullptr;
}

std::string JsonText(const TLineValue &Value) {
  std::string Out;
  WriteJson(Out, Value);
  return Out;
}

TLineValue PlanValue(const TRankedPlan &P) {
  TLineValue Out = TLineValue::Members();
  Out.Add("plan", Stocks(P.Plan));
  Out.Add("profit", PerTitle(P.Outcome.Profit));
  Out.Add("total", TLineValue::Number(P.Outcome.Total));
  return Out;
}

TLineValue BreakdownValue(const TPlanReport &Report) {
  TLineValue Out = TLineValue::List();
  for (int t = 0; t < TitleCount; ++t) {
    TLineValue Title = TLineValue::Members();
    for (const TReportField &F : ReportFields)
      Title.Add(F.Name, TLineValue::Number(Report.Title[t].*F.Member));
    Out.Add(std::move(Title));
  }
  return Out;
}

TLineValue DaysValue(const TDayOutcomes &D) {
  TLineValue Out = TLineValue::Members();
  Out.Add("mean", TLineValue::Number(D.Mean));
  Out.Add("loss_chance", TLineValue::Number(D.LossChance));
  TLineValue Quantiles = TLineValue::Members();
  for (const int Percent : DayQuantilePercents)
    Quantiles.Add(std::to_string(Percent), TLineValue::Number(DayQuantile(D, Percent / 100.0)));
  Out.Add("quantiles", std::move(Quantiles));
  Out.Add("worst", TLineValue::Number(D.Total.front()));
  Out.Add("best", TLineValue::Number(D.Total.back()));
  Out.Add("sell_out", PerTitle(D.SellOutChance));
  return Out;
}

TLineValue LogRankValue(const TLogRank &Test) {
  TLineValue Out = TLineValue::Members();
  Out.Add("chi_square", TLineValue::Number(Test.ChiSquare));
  Out.Add("degrees", TLineValue::Whole(Test.DegreesOfFreedom));
  Out.Add("p", TLineValue::Number(Test.PValue));
  return Out;
}

TLineValue KindValue(const TWeekDemand &Week, int Kind) {
  const TKindDemand &K = Week.Kinds[size_t(Kind)];
  TLineValue Out = TLineValue::Members();
  Out.Add("week_days", TLineValue::Whole(DaysInWeek(Week.Grouping, Kind)));
  TLineValue Days = TLineValue::List(), TooShort = TLineValue::List(), Tests = TLineValue::List();
  for (int t = 0; t < TitleCount; ++t) {
    Days.Add(TLineValue::Whole(K.Days[size_t(t)]));
    TooShort.Add(TLineValue::Truth(K.TooShort[size_t(t)]));
    Tests.Add(LogRankValue(Week.Test[size_t(t)]));
  }
  Out.Add("record_days", std::move(Days));
  Out.Add("too_short", std::move(TooShort));
  Out.Add("log_rank", std::move(Tests));
  return Out;
}

TLineValue SolutionFields(const TCaseSolution &S) {
  TLineValue Out = PlanValue(S.Best);
  Out.Add("examined", TLineValue::Counted(S.Examined));
  Out.Add("improvements", TLineValue::Counted(S.Improvements));
  if (S.Stopped)
    Out.Add("stopped", TLineValue::Truth(true));
  TLineValue Warnings = TLineValue::List();
  for (const TCaseWarning &CW : S.Warnings) {
    const TInputWarning &W = CW.Warning;
    TLineValue One = TLineValue::Members();
    One.Add("kind", TLineValue::String(WarningKindName(W.Kind)));
    One.Add("serious", TLineValue::Truth(CW.Serious));
    One.Add("field", TLineValue::String(WarningFieldName(W.Field)));
    One.Add("title", TLineValue::Whole(W.Title));
    One.Add("level", TLineValue::Whole(W.Level));
    One.Add("other", TLineValue::Whole(W.Other));
    Warnings.Add(std::move(One));
  }
  Out.Add("warnings", std::move(Warnings));
  if (S.Unlimited) {
    TLineValue Limits = TLineValue::Members();
    Limits.Add("unlimited_plan", Stocks(S.Unlimited->Plan));
    Limits.Add("unlimited_total", TLineValue::Number(S.Unlimited->Outcome.Total));
    TLineValue Tight = TLineValue::List();
    for (const TLimitRef &T : S.Tight)
      Tight.Add(TLineValue::String(LimitName(T)));
    Limits.Add("tight", std::move(Tight));
    Out.Add("limits", std::move(Limits));
  }
  if (!S.Top.empty()) {
    TLineValue Top = TLineValue::List();
    for (const TRankedPlan &P : S.Top)
      Top.Add(PlanValue(P));
    Out.Add("top", std::move(Top));
  }
  if (S.WithoutSwitching)
    Out.Add("without_switching", PlanValue(*S.WithoutSwitching));
  if (S.Breakdown)
    Out.Add("breakdown", BreakdownValue(*S.Breakdown));
  if (S.Days && !S.Days->Total.empty())
    Out.Add("days", DaysValue(*S.Days));
  return Out;
}

TLineValue SolutionValue(const TCaseLabel &Label, const TCaseSolution &Solution) {
  return Joined(LabelValue(Label), SolutionFields(Solution));
}

TLineValue ErrorValue(const TCaseLabel &Label, const std::string &Message) {
  TLineValue Out = LabelValue(Label);
  Out.Add("error", TLineValue::String(Message));
  return Out;
}

std::string SolutionLine(const TCaseLabel &Label, const TCaseSolution &S) { return JsonText(SolutionValue(Label, S)); }

std::string ErrorLine(const TCaseLabel &Label, const std::string &Message) {
  return JsonText(ErrorValue(Label, Message));
}

std::string CsvHeader(const TSolveOptions &Options) {
  std::string Out = "case";
  for (const char *Field : {"stock", "profit"})
    for (int t = 1; t <= TitleCount; ++t)
      Out += std::string(",") + Field + '_' + std::to_string(t);
  Out += ",total,examined,improvements,warnings";
  for (int i = 1; i <= Options.Top; ++i) {
    const std::string Rank = ",top_" + std::to_string(i) + '_';
    for (int t = 1; t <= TitleCount; ++t)
      Out += Rank + "stock_" + std::to_string(t);
    Out += Rank + "total";
  }
  if (Options.Compare) {
    for (int t = 1; t <= TitleCount; ++t)
      Out += ",without_switching_stock_" + std::to_string(t);
    Out += ",without_switching_total";
  }
  if (Options.Breakdown)
    for (const TReportField &F : ReportFields)
      for (int t = 1; t <= TitleCount; ++t)
        Out += std::string(",") + F.Name + '_' + std::to_string(t);
  if (Options.Days) {
    Out += ",days_mean,days_loss_chance";
    for (const int Percent : DayQuantilePercents)
      Out += ",days_q" + std::to_string(Percent);
    Out += ",days_worst,days_best";
    for (int t = 1; t <= TitleCount; ++t)
      Out += ",days_sell_out_" + std::to_string(t);
  }
  return Out + (Options.CaseSeconds > 0 ? ",unlimited_total,tight,stopped,error" : ",unlimited_total,tight,error");
}

std::string CsvRow(const TCaseLabel &Label, const TCaseSolution &S, const TSolveOptions &Options) {
  std::string Out = LabelCsv(Label);
  PlanCsv(Out, S.Best, true);
  Out += ',' + std::to_string(S.Examined) + ',' + std::to_string(S.Improvements) + ',';
  for (size_t i = 0; i < S.Warnings.size(); ++i)
    Out += std::string(i ? " " : "") + WarningKindName(S.Warnings[i].Warning.Kind);
  for (int i = 0; i < Options.Top; ++i)
    if (size_t(i) < S.Top.size())
      PlanCsv(Out, S.Top[size_t(i)], false);
    else
      Out += ",,,,";
  if (Options.Compare) {
    if (S.WithoutSwitching)
      PlanCsv(Out, *S.WithoutSwitching, false);
    else
      Out += ",,,,";
  }
  if (Options.Breakdown)
    for (const TReportField &F : ReportFields)
      for (int t = 0; t < TitleCount; ++t) {
        Out += ',';
        if (S.Breakdown)
          Append(Out, S.Breakdown->Title[t].*F.Member);
      }
  if (Options.Days)
    DaysCsv(Out, S.Days);
  Out += ',';
  if (S.Unlimited)
    Append(Out, S.Unlimited->Outcome.Total);
  Out += ',';
  for (size_t i = 0; i < S.Tight.size(); ++i) {
    if (i)
      Out += ' ';
    Out += LimitName(S.Tight[i]);
  }
  if (Options.CaseSeconds > 0)
    Out += S.Stopped ? ",true" : ",false";
  return Out + ',';
}

std::string CsvErrorRow(const TCaseLabel &Label, const std::string &Message, const TSolveOptions &Options) {
  return LabelCsv(Label) + std::string(size_t(ColumnCount(Options)), ',') + CsvField(Message);
}
