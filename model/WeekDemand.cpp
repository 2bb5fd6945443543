#include "model/WeekDemand.h"

#include "core/Float.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

int DayGroupCount(TDayGrouping Grouping) {
  switch (Grouping) {
  case TDayGrouping::AllDays: return 1;
  case TDayGrouping::WeekdaysSaturdaySunday: return 3;
  case TDayGrouping::EachWeekday: return 7;
  }
  throw std::invalid_argument("DayGroupCount: no such grouping");
}

int DayGroupOf(TDayGrouping Grouping, int Weekday) {
  if (Weekday < 0 || Weekday > 6)
    throw std::invalid_argument("DayGroupOf: a weekday is 0 (Monday) to 6 (Sunday)");
  switch (Grouping) {
  case TDayGrouping::AllDays: return 0;
  case TDayGrouping::WeekdaysSaturdaySunday: return Weekday < 5 ? 0 : Weekday - 4;
  case TDayGrouping::EachWeekday: return Weekday;
  }
  throw std::invalid_argument("DayGroupOf: no such grouping");
}

namespace {

using LD = long double;

// P(a, x) by its series, for x below a + 1.
LD lowerGammaSeries(LD a, LD x) {
  LD Term = 1 / a, Sum = Term;
  for (int n = 1; n < 100000; ++n) {
    Term *= x / (a + n);
    Sum += Term;
    if (std::fabs(Term) < std::fabs(Sum) * 1e-19L)
      break;
  }
  return Sum * std::exp(-x + a * std::log(x) - std::lgamma(a));
}

// Q(a, x) by its continued fraction (modified Lentz), for x at or above a + 1.
LD upperGammaFraction(LD a, LD x) {
  constexpr LD Tiny = 1e-4000L;
  LD b = x + 1 - a, c = 1 / Tiny, d = 1 / b, h = d;
  for (int i = 1; i < 100000; ++i) {
    const LD an = -i * (i - a);
    b += 2;
    d = an * d + b;
    if (std::fabs(d) < Tiny)
      d = Tiny;
    c = b + an / c;
    if (std::fabs(c) < Tiny)
      c = Tiny;
    d = 1 / d;
    const LD Step = d * c;
    h *= Step;
    if (std::fabs(Step - 1) < 1e-19L)
      break;
  }
  return std::exp(-x + a * std::log(x) - std::lgamma(a)) * h;
}

} // namespace

double ChiSquareUpperTail(double X, int Degrees) {
  if (Degrees <= 0)
    throw std::invalid_argument("ChiSquareUpperTail: the degrees of freedom must be above 0");
  if (std::isnan(X))
    return X;
  if (X <= 0)
    return 1;
  if (std::isinf(X))
    return 0;
  const LD a = static_cast<LD>(Degrees) / 2, x = static_cast<LD>(X) / 2;
  const LD Q = x < a + 1 ? 1 - lowerGammaSeries(a, x) : upperGammaFraction(a, x);
  return StoreDouble(std::clamp(Q, LD{0}, LD{1}));
}

namespace {

// The log-rank test's sums over the days of the groups used (k of them,
// DayCount days in all): the observed and the expected events of the first
// k - 1 groups, and their covariance, row by row.
struct TLogRankSums {
  std::vector<LD> Observed, Expected, Variance;
};

TLogRankSums SumLogRank(const std::vector<std::vector<TSalesDay>> &Groups, const std::vector<std::size_t> &Used,
                        std::size_t DayCount) {
  const std::size_t k = Used.size();
  // The days as keys, the sale in the high bits, then the group's place among
  // those used, then 1 for a sold-out day; sorted, they go by sale.
  std::vector<uint64_t> Keys;
  Keys.reserve(DayCount);
  for (std::size_t u = 0; u < k; ++u)
    for (const TSalesDay &Day : Groups[Used[u]])
      Keys.push_back(static_cast<uint64_t>(Day.Sold) << 7 | static_cast<uint64_t>(u) << 1 |
                     (Day.Sold == Day.Delivered ? 1U : 0U));
  std::sort(Keys.begin(), Keys.end());

  std::vector<int64_t> AtRisk(k), Events(k), Leaving(k);
  for (std::size_t u = 0; u < k; ++u)
    AtRisk[u] = static_cast<int64_t>(Groups[Used[u]].size());
  const std::size_t m = k - 1; // the groups the statistic is taken over
  std::vector<LD> Observed(m, 0), Expected(m, 0), Variance(m * m, 0);
  for (std::size_t i = 0; i < Keys.size();) {
    const uint64_t Sale = Keys[i] >> 7;
    std::fill(Events.begin(), Events.end(), 0);
    std::fill(Leaving.begin(), Leaving.end(), 0);
    for (; i < Keys.size() && Keys[i] >> 7 == Sale; ++i) {
      const std::size_t u = (Keys[i] >> 1) & 63;
      ++Leaving[u];
      Events[u] += (Keys[i] & 1) == 0 ? 1 : 0;
    }
    int64_t d = 0, n = 0;
    for (std::size_t u = 0; u < k; ++u) {
      d += Events[u];
      n += AtRisk[u];
    }
    if (d > 0) {
      const LD nn = static_cast<LD>(n), dd = static_cast<LD>(d);
      const LD Spread = n > 1 ? dd * (nn - dd) / (nn - 1) : 0;
      for (std::size_t g = 0; g < m; ++g) {
        const LD Share = static_cast<LD>(AtRisk[g]) / nn;
        Observed[g] += static_cast<LD>(Events[g]);
        Expected[g] += dd * Share;
        if (n > 1)
          for (std::size_t h = 0; h < m; ++h)
            Variance[g * m + h] += Spread * Share * ((g == h ? 1 : 0) - static_cast<LD>(AtRisk[h]) / nn);
      }
    }
    for (std::size_t u = 0; u < k; ++u)
      AtRisk[u] -= Leaving[u];
  }
  return {std::move(Observed), std::move(Expected), std::move(Variance)};
}

// Diff' V^-1 Diff for the m x m matrix V (Variance, row by row), its
// largest diagonal entry Largest: V x = Diff by elimination with partial
// pivoting. None when a pivot is too small against Largest.
std::optional<LD> QuadraticForm(const std::vector<LD> &Variance, const std::vector<LD> &Diff, LD Largest) {
  const std::size_t m = Diff.size();
  std::vector<LD> x(m);
  std::vector<LD> A = Variance, b = Diff;
  for (std::size_t c = 0; c < m; ++c) {
    std::size_t Pivot = c;
    for (std::size_t r = c + 1; r < m; ++r)
      if (std::fabs(A[r * m + c]) > std::fabs(A[Pivot * m + c]))
        Pivot = r;
    if (std::fabs(A[Pivot * m + c]) <= Largest * 1e-15L)
      return std::nullopt;
    if (Pivot != c) {
      for (std::size_t j = 0; j < m; ++j)
        std::swap(A[c * m + j], A[Pivot * m + j]);
      std::swap(b[c], b[Pivot]);
    }
    for (std::size_t r = c + 1; r < m; ++r) {
      const LD f = A[r * m + c] / A[c * m + c];
      for (std::size_t j = c; j < m; ++j)
        A[r * m + j] -= f * A[c * m + j];
      b[r] -= f * b[c];
    }
  }
  for (std::size_t c = m; c-- > 0;) {
    LD Sum = b[c];
    for (std::size_t j = c + 1; j < m; ++j)
      Sum -= A[c * m + j] * x[j];
    x[c] = Sum / A[c * m + c];
  }
  LD Chi = 0;
  for (std::size_t g = 0; g < m; ++g)
    Chi += Diff[g] * x[g];
  return Chi;
}

} // namespace

TLogRank LogRankTest(const std::vector<std::vector<TSalesDay>> &Groups) {
  // The groups with days, in order.
  std::vector<std::size_t> Used;
  std::size_t DayCount = 0;
  for (std::size_t g = 0; g < Groups.size(); ++g) {
    for (std::size_t i = 0; i < Groups[g].size(); ++i)
      if (const TDayFault Fault = CheckSalesDay(Groups[g][i]); Fault != TDayFault::None)
        throw ESalesDayError(static_cast<int>(i), Fault, Groups[g][i]);
    if (!Groups[g].empty()) {
      Used.push_back(g);
      DayCount += Groups[g].size();
    }
  }
  const std::size_t k = Used.size();
  if (k < 2)
    return {0, k == 0 ? 0 : static_cast<int>(k) - 1, 1};
  if (k > 64)
    throw std::invalid_argument("LogRankTest: at most 64 groups");

  const std::size_t m = k - 1; // the groups the statistic is taken over
  const TLogRankSums Sums = SumLogRank(Groups, Used, DayCount);

  // (O - E)' V^-1 (O - E).
  std::vector<LD> Diff(m);
  LD Largest = 0;
  for (std::size_t g = 0; g < m; ++g) {
    Diff[g] = Sums.Observed[g] - Sums.Expected[g];
    Largest = std::max(Largest, std::fabs(Sums.Variance[g * m + g]));
  }
  const TLogRank NoInformation{0, static_cast<int>(m), 1};
  if (Largest == 0)
    return NoInformation;
  const std::optional<LD> Chi = QuadraticForm(Sums.Variance, Diff, Largest);
  if (!Chi)
    return NoInformation;
  const double ChiSquare = StoreDouble(std::max(*Chi, LD{0}));
  return {ChiSquare, static_cast<int>(m), ChiSquareUpperTail(ChiSquare, static_cast<int>(m))};
}

int DaysInWeek(TDayGrouping Grouping, int Kind) {
  if (Kind < 0 || Kind >= DayGroupCount(Grouping))
    throw std::invalid_argument("DaysInWeek: no such kind of day");
  switch (Grouping) {
  case TDayGrouping::AllDays: return 7;
  case TDayGrouping::WeekdaysSaturdaySunday: return Kind == 0 ? 5 : 1;
  case TDayGrouping::EachWeekday: return 1;
  }
  return 0;
}

namespace {

constexpr const char *WeekdayCodes[7] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
constexpr const char *WeekdayTexts[7] = {
    ZAPAS_MODEL_TEXT("WeekDemand", "понедельник"), ZAPAS_MODEL_TEXT("WeekDemand", "вторник"),
    ZAPAS_MODEL_TEXT("WeekDemand", "среда"),       ZAPAS_MODEL_TEXT("WeekDemand", "четверг"),
    ZAPAS_MODEL_TEXT("WeekDemand", "пятница"),     ZAPAS_MODEL_TEXT("WeekDemand", "суббота"),
    ZAPAS_MODEL_TEXT("WeekDemand", "воскресенье")};

} // namespace

const char *DayKindCode(TDayGrouping Grouping, int Kind) {
  DaysInWeek(Grouping, Kind); // checks the kind
  switch (Grouping) {
  case TDayGrouping::AllDays: return "all";
  case TDayGrouping::WeekdaysSaturdaySunday: return Kind == 0 ? "Mon-Fri" : WeekdayCodes[Kind + 4];
  case TDayGrouping::EachWeekday: return WeekdayCodes[Kind];
  }
  return "";
}

const char *DayKindText(TDayGrouping Grouping, int Kind) {
  DaysInWeek(Grouping, Kind);
  switch (Grouping) {
  case TDayGrouping::AllDays: return ZAPAS_MODEL_TEXT("WeekDemand", "все дни");
  case TDayGrouping::WeekdaysSaturdaySunday:
    return Kind == 0 ? ZAPAS_MODEL_TEXT("WeekDemand", "будни") : WeekdayTexts[Kind + 4];
  case TDayGrouping::EachWeekday: return WeekdayTexts[Kind];
  }
  return "";
}

int KindOfNextDay(TDayGrouping Grouping, int NewestWeekday) {
  if (NewestWeekday < 0)
    return 0;
  return DayGroupOf(Grouping, (NewestWeekday + 1) % 7);
}

std::optional<TDayGrouping> DayGroupingOfCode(const std::string &Code) {
  for (const TDayGrouping G : {TDayGrouping::AllDays, TDayGrouping::WeekdaysSaturdaySunday, TDayGrouping::EachWeekday})
    if (Code == DayGroupingCode(G))
      return G;
  return std::nullopt;
}

const char *DayGroupingCode(TDayGrouping Grouping) {
  switch (Grouping) {
  case TDayGrouping::AllDays: return "all";
  case TDayGrouping::WeekdaysSaturdaySunday: return "weekdays";
  case TDayGrouping::EachWeekday: return "each";
  }
  return "";
}

namespace {

using TTitleSales = std::array<std::vector<TSalesDay>, TitleCount>;
using TTitleWeights = std::array<std::vector<double>, TitleCount>;

void finishTable(TKindDemand &Kind) {
  Kind.HasDays = false;
  for (const TDemandEstimate &E : Kind.Estimate)
    Kind.HasDays = Kind.HasDays || E.Days > 0;
  Kind.Table = MakeDemandTable(Kind.Estimate);
  Kind.Whole = WholeDemand(Kind.Table, WholeDemandTotal, 2);
}

} // namespace

TWeekDemand EstimateWeek(const TDatedRecord &Record, TDayGrouping Grouping, double HalfLifeDays) {
  const int Count = DayGroupCount(Grouping);
  const auto Kinds = static_cast<std::size_t>(Count);
  TWeekDemand Week;
  Week.Grouping = Grouping;
  Week.HalfLifeDays = HalfLifeDays;
  TTitleSales AllDays;
  TTitleWeights AllWeights;
  std::vector<TTitleSales> KindDays(Kinds);
  std::vector<TTitleWeights> KindWeights(Kinds);
  for (std::size_t t = 0; t < TitleCount; ++t) {
    const std::vector<TDatedDay> &Days = Record[t];
    std::vector<int32_t> Ages;
    Ages.reserve(Days.size());
    AllDays[t].reserve(Days.size());
    for (std::size_t i = 0; i < Days.size(); ++i) {
      const TDatedDay &Day = Days[i];
      if (const TDayFault Fault = CheckSalesDay(Day.Figures); Fault != TDayFault::None)
        throw ESalesDayError(static_cast<int>(i), Fault, Day.Figures);
      if (Day.Weekday < -1 || Day.Weekday > 6)
        throw std::invalid_argument("EstimateWeek: a weekday is 0 (Monday) to 6 (Sunday), or -1 without a date");
      if (Day.Weekday < 0 && Grouping != TDayGrouping::AllDays)
        throw std::invalid_argument("EstimateWeek: days without dates have no kinds of day");
      if (Day.Age < 0)
        throw std::invalid_argument("EstimateWeek: an age is not negative");
      if (Day.Weekday >= 0 && Week.NewestWeekday < 0)
        Week.NewestWeekday = static_cast<int>((Day.Weekday + static_cast<int64_t>(Day.Age)) % 7);
      Ages.push_back(Day.Age);
      AllDays[t].push_back(Day.Figures);
    }
    AllWeights[t] = RecencyWeights(Ages, HalfLifeDays);
    for (std::size_t i = 0; i < Days.size(); ++i) {
      const auto g = static_cast<std::size_t>(Days[i].Weekday < 0 ? 0 : DayGroupOf(Grouping, Days[i].Weekday));
      KindDays[g][t].push_back(Days[i].Figures);
      KindWeights[g][t].push_back(AllWeights[t][i]);
    }
  }

  for (std::size_t t = 0; t < TitleCount; ++t) {
    Week.All.Days[t] = static_cast<int>(AllDays[t].size());
    Week.All.Estimate[t] = EstimateDemand(AllDays[t], AllWeights[t]);
  }
  finishTable(Week.All);
  Week.Kinds.resize(Kinds);
  for (std::size_t g = 0; g < Kinds; ++g) {
    TKindDemand &Kind = Week.Kinds[g];
    for (std::size_t t = 0; t < TitleCount; ++t) {
      Kind.Days[t] = static_cast<int>(KindDays[g][t].size());
      if (Count == 1) {
        Kind.Estimate[t] = Week.All.Estimate[t];
        continue;
      }
      if (!AllDays[t].empty() && Kind.Days[t] >= MinKindDays)
        Kind.Estimate[t] = EstimateDemand(KindDays[g][t], KindWeights[g][t]);
      // Too short: too few days, or none of weight above 0 (all of them so
      // old that their weights are below the smallest double).
      Kind.TooShort[t] = !AllDays[t].empty() && (Kind.Days[t] < MinKindDays || Kind.Estimate[t].Days == 0);
      if (Kind.TooShort[t])
        Kind.Estimate[t] = Week.All.Estimate[t];
    }
    finishTable(Kind);
  }

  std::vector<std::vector<TSalesDay>> Groups(Kinds);
  for (std::size_t t = 0; t < TitleCount; ++t) {
    for (std::size_t g = 0; g < Kinds; ++g)
      Groups[g] = std::move(KindDays[g][t]);
    Week.Test[t] = LogRankTest(Groups);
  }
  return Week;
}

TStockProblem ProblemWithDemand(const TStockProblem &Problem, const TWholeDemand &Whole) {
  if (Whole.Level.size() > static_cast<std::size_t>(MaxLevelCount))
    throw std::invalid_argument("ProblemWithDemand: more levels than the table holds");
  TStockProblem P = Problem;
  P.LevelCount = static_cast<int32_t>(Whole.Level.size());
  for (int k = 0; k < MaxLevelCount; ++k) {
    const auto K = static_cast<std::size_t>(k);
    P.Level[k] = K < Whole.Level.size() ? Whole.Level[K] : 0;
    for (int t = 0; t < TitleCount; ++t)
      P.Frequency[t][k] = K < Whole.Level.size() ? Whole.Frequency[static_cast<std::size_t>(t)][K] : 0;
  }
  NormaliseFrequencies(P);
  return P;
}

TWeekPlans PlanWeek(const TStockProblem &Problem, const TPlanLimits &Limits, const TWeekDemand &Week,
                    TSearchControl &Control) {
  if (!Week.All.HasDays)
    throw std::invalid_argument("PlanWeek: the record has no day");
  TWeekPlans Plans;
  LD Sum = 0;
  bool Complete = true;
  for (std::size_t g = 0; g < Week.Kinds.size(); ++g) {
    TKindPlan &Plan = Plans.Kinds.emplace_back();
    Plan.DaysInWeek = DaysInWeek(Week.Grouping, static_cast<int>(g));
    Plan.Answer = AnswerCalculation(ProblemWithDemand(Problem, Week.Kinds[g].Whole), Limits, Control);
    if (Plan.Answer.Best)
      Plan.ProfitPerDay = Plan.Answer.Best->Outcome.Total;
    Complete = Complete && Plan.Answer.Best && !Plan.Answer.Stopped;
    Sum += static_cast<LD>(Plan.DaysInWeek) * static_cast<LD>(Plan.ProfitPerDay);
  }
  if (Complete)
    Plans.WeekProfit = StoreDouble(Sum);
  return Plans;
}
