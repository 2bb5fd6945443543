#include "cases/SolutionText.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace {

void Append(std::string &Out, double Value) { Out += ShortestText(Value); }

std::string LabelJson(const TCaseLabel &Label) {
  std::string Out = Label.Name ? JsonString(*Label.Name) : std::to_string(Label.Line);
  if (!Label.Kind.empty())
    Out += ",\"group\":" + JsonString(Label.Kind) + Label.KindMembers;
  return Out;
}
std::string LabelCsv(const TCaseLabel &Label) {
  if (!Label.Kind.empty())
    return CsvField((Label.Name ? *Label.Name : std::to_string(Label.Line)) + ":" + Label.Kind);
  return Label.Name ? CsvField(*Label.Name) : std::to_string(Label.Line);
}

void PlanJson(std::string &Out, const TRankedPlan &P) {
  Out += "\"plan\":[";
  for (int t = 0; t < TitleCount; ++t) {
    if (t)
      Out += ',';
    Out += std::to_string(P.Plan.Stock[t]);
  }
  Out += "],\"profit\":[";
  for (int t = 0; t < TitleCount; ++t) {
    if (t)
      Out += ',';
    Append(Out, P.Outcome.Profit[t]);
  }
  Out += "],\"total\":";
  Append(Out, P.Outcome.Total);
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

void DaysJson(std::string &Out, const TDayOutcomes &D) {
  Out += ",\"days\":{\"mean\":";
  Append(Out, D.Mean);
  Out += ",\"loss_chance\":";
  Append(Out, D.LossChance);
  Out += ",\"quantiles\":{";
  for (const int Percent : DayQuantilePercents) {
    Out += (Percent == DayQuantilePercents[0] ? "\"" : ",\"") + std::to_string(Percent) + "\":";
    Append(Out, DayQuantile(D, Percent / 100.0));
  }
  Out += "},\"worst\":";
  Append(Out, D.Total.front());
  Out += ",\"best\":";
  Append(Out, D.Total.back());
  Out += ",\"sell_out\":[";
  for (int t = 0; t < TitleCount; ++t) {
    if (t)
      Out += ',';
    Append(Out, D.SellOutChance[t]);
  }
  Out += "]}";
}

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

std::string SolutionLine(const TCaseLabel &Label, const TCaseSolution &S) {
  std::string Out = "{\"case\":" + LabelJson(Label) + ',';
  PlanJson(Out, S.Best);
  Out += ",\"examined\":" + std::to_string(S.Examined) + ",\"improvements\":" + std::to_string(S.Improvements);
  if (S.Stopped)
    Out += ",\"stopped\":true";
  Out += ",\"warnings\":[";
  for (size_t i = 0; i < S.Warnings.size(); ++i) {
    const TInputWarning &W = S.Warnings[i].Warning;
    Out += i ? ",{" : "{";
    Out += std::string("\"kind\":\"") + WarningKindName(W.Kind) +
           "\",\"serious\":" + (S.Warnings[i].Serious ? "true" : "false") + ",\"field\":\"" +
           WarningFieldName(W.Field) + "\",\"title\":" + std::to_string(W.Title) +
           ",\"level\":" + std::to_string(W.Level) + ",\"other\":" + std::to_string(W.Other) + '}';
  }
  Out += ']';
  if (S.Unlimited) {
    Out += ",\"limits\":{\"unlimited_plan\":[";
    for (int t = 0; t < TitleCount; ++t) {
      if (t)
        Out += ',';
      Out += std::to_string(S.Unlimited->Plan.Stock[t]);
    }
    Out += "],\"unlimited_total\":";
    Append(Out, S.Unlimited->Outcome.Total);
    Out += ",\"tight\":[";
    for (size_t i = 0; i < S.Tight.size(); ++i) {
      if (i)
        Out += ',';
      Out += JsonString(LimitName(S.Tight[i]));
    }
    Out += "]}";
  }
  if (!S.Top.empty()) {
    Out += ",\"top\":[";
    for (size_t i = 0; i < S.Top.size(); ++i) {
      Out += i ? ",{" : "{";
      PlanJson(Out, S.Top[i]);
      Out += '}';
    }
    Out += ']';
  }
  if (S.WithoutSwitching) {
    Out += ",\"without_switching\":{";
    PlanJson(Out, *S.WithoutSwitching);
    Out += '}';
  }
  if (S.Breakdown) {
    Out += ",\"breakdown\":[";
    for (int t = 0; t < TitleCount; ++t) {
      Out += t ? ",{" : "{";
      bool First = true;
      for (const TReportField &F : ReportFields) {
        Out += std::string(First ? "\"" : ",\"") + F.Name + "\":";
        Append(Out, S.Breakdown->Title[t].*F.Member);
        First = false;
      }
      Out += '}';
    }
    Out += ']';
  }
  if (S.Days && !S.Days->Total.empty())
    DaysJson(Out, *S.Days);
  return Out + '}';
}

std::string ErrorLine(const TCaseLabel &Label, const std::string &Message) {
  return "{\"case\":" + LabelJson(Label) + ",\"error\":" + JsonString(Message) + '}';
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
