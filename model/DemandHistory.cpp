#include "model/DemandHistory.h"

#include "core/Float.h"
#include "core/Texts.h"
#include "model/internal/Fractions.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <limits>
#include <numeric>
#include <stdexcept>

// The days' frequencies are divided in double arithmetic, once and
// correctly rounded: SSE2, not the x87 unit.
static_assert(FLT_EVAL_METHOD == 0, "double arithmetic must round to double");

namespace {

// The days of one sale: those that observed it and those that sold out at it.
struct TSaleCount {
  int32_t Sale;
  int64_t Observed, SoldOut;
};

// Sales ascending with their counts, by counting when the largest sale is
// not far above the number of days, by sorting otherwise. Both give the
// same counts; only the cost differs.
std::vector<TSaleCount> CountSales(const std::vector<TSalesDay> &Days, int32_t MaxSold) {
  std::vector<TSaleCount> Counts;
  const std::size_t Span = static_cast<std::size_t>(MaxSold) + 1;
  if (Span <= 4 * Days.size() + 1024) {
    std::vector<uint32_t> Observed(Span), SoldOut(Span);
    for (const TSalesDay &Day : Days)
      ++(Day.Sold == Day.Delivered ? SoldOut : Observed)[static_cast<std::size_t>(Day.Sold)];
    for (std::size_t v = 0; v < Span; ++v)
      if (Observed[v] != 0 || SoldOut[v] != 0)
        Counts.push_back({static_cast<int32_t>(v), Observed[v], SoldOut[v]});
    return Counts;
  }
  // The sale in the high bits, 1 for a sold-out day in the lowest: 32 bits
  // of sale, 33 in all, sorted by three passes of 11 bits (least
  // significant first, each stable).
  std::vector<uint64_t> Keys, Buffer(Days.size());
  Keys.reserve(Days.size());
  for (const TSalesDay &Day : Days)
    Keys.push_back(static_cast<uint64_t>(Day.Sold) << 1 | (Day.Sold == Day.Delivered ? 1U : 0U));
  constexpr int Bits = 11;
  constexpr std::size_t Buckets = std::size_t{1} << Bits;
  for (int Shift = 0; Shift < 3 * Bits; Shift += Bits) {
    std::vector<std::size_t> Start(Buckets + 1, 0);
    for (const uint64_t Key : Keys)
      ++Start[((Key >> Shift) & (Buckets - 1)) + 1];
    for (std::size_t b = 0; b < Buckets; ++b)
      Start[b + 1] += Start[b];
    for (const uint64_t Key : Keys)
      Buffer[Start[(Key >> Shift) & (Buckets - 1)]++] = Key;
    Keys.swap(Buffer);
  }
  for (const uint64_t Key : Keys) {
    const auto Sale = static_cast<int32_t>(Key >> 1);
    if (Counts.empty() || Counts.back().Sale != Sale)
      Counts.push_back({Sale, 0, 0});
    ++((Key & 1) != 0 ? Counts.back().SoldOut : Counts.back().Observed);
  }
  return Counts;
}

std::string Figure(int32_t Value) { return std::to_string(Value); }

} // namespace

TDayFault CheckSalesDay(const TSalesDay &Day) {
  if (Day.Delivered < 0)
    return TDayFault::NegativeDelivered;
  if (Day.Sold < 0)
    return TDayFault::NegativeSold;
  if (Day.Sold > Day.Delivered)
    return TDayFault::SoldAboveDelivered;
  return TDayFault::None;
}

const char *DayFaultPattern(TDayFault Fault) {
  switch (Fault) {
  case TDayFault::NegativeDelivered:
    return ZAPAS_MODEL_TEXT("DemandHistory", "завезено %1, а число экземпляров не бывает отрицательным");
  case TDayFault::NegativeSold:
    return ZAPAS_MODEL_TEXT("DemandHistory", "продано %1, а число экземпляров не бывает отрицательным");
  case TDayFault::SoldAboveDelivered: return ZAPAS_MODEL_TEXT("DemandHistory", "продано %1, больше, чем завезено (%2)");
  case TDayFault::None: break;
  }
  return "";
}

std::string DayFaultText(TDayFault Fault, const TSalesDay &Day) {
  std::string Text = Fault == TDayFault::None ? std::string() : TranslatedText("DemandHistory", DayFaultPattern(Fault));
  const int32_t AtFault = Fault == TDayFault::NegativeDelivered ? Day.Delivered : Day.Sold;
  for (const auto &[Mark, Value] : {std::pair{"%1", AtFault}, std::pair{"%2", Day.Delivered}})
    if (const std::size_t At = Text.find(Mark); At != std::string::npos)
      Text.replace(At, 2, Figure(Value));
  return Text;
}

const char *const SalesDayErrorPattern = ZAPAS_MODEL_TEXT("DemandHistory", "день %1 (считая с 0): %2");

namespace {

std::string salesDayErrorText(int Day, const std::string &FaultText) {
  return FillText(TranslatedText("DemandHistory", SalesDayErrorPattern), {std::to_string(Day), FaultText});
}

} // namespace

ESalesDayError::ESalesDayError(int ADay, TDayFault AFault, const TSalesDay &Figures)
    : Exception(salesDayErrorText(ADay, DayFaultText(AFault, Figures))), Day(ADay), Fault(AFault) {}
ESalesDayError::~ESalesDayError() = default;

namespace {

// The weight of a day at risk at the current sale v, S(before v) / n(v) =
// Num / (Den x Total) for Total days: Num and Den are the products of n - d
// and n - d - c over the sold-out sales below v, 1 and 1 below the first.
class TRiskWeight {
public:
  explicit TRiskWeight(int64_t Total) : Total(Total) {}

  // The probability of Count days of the current weight.
  double Probability(int64_t Count) const {
    if (!Censored)
      return static_cast<double>(Count) / static_cast<double>(Total);
    return StoreDouble(static_cast<LD>(Count) * Num / (Den * static_cast<LD>(Total)));
  }

  // The same exactly, in lowest terms, added to Out while the products fit.
  void AddExact(int64_t Count, std::vector<TFraction> &Out) {
    if (!Exact)
      return;
    using U = TWideUnsigned;
    U N = static_cast<U>(Count) * ExactNum, D = static_cast<U>(ExactDen) * static_cast<U>(Total);
    const U G = WideGcd(N, D);
    N /= G;
    D /= G;
    if (N > UINT64_MAX || D > UINT64_MAX) {
      Exact = false;
      return;
    }
    Out.push_back({static_cast<uint64_t>(N), static_cast<uint64_t>(D)});
  }
  // Whether every exact probability fitted.
  bool AllExact() const { return Exact; }

  // Past a sale with sold-out days: Stay of the days at risk there do not
  // sell there (n - d), Left remain at risk above it (n - d - c).
  void PassSoldOut(int64_t Stay, int64_t Left) {
    Num *= static_cast<LD>(Stay);
    Den *= static_cast<LD>(Left);
    Censored = true;
    if (Exact) {
      using U = TWideUnsigned;
      U N = static_cast<U>(ExactNum) * static_cast<U>(Stay);
      U D = static_cast<U>(ExactDen) * static_cast<U>(Left);
      const U G = WideGcd(N, D);
      N /= G;
      D /= G;
      Exact = N <= UINT64_MAX && D <= UINT64_MAX;
      ExactNum = static_cast<uint64_t>(N);
      ExactDen = static_cast<uint64_t>(D);
    }
    // Powers of two keep the quotient exact and the products in range:
    // Num / Den never exceeds the number of days.
    if (Den > 0x1p8000L) {
      Num = std::ldexp(Num, -8000);
      Den = std::ldexp(Den, -8000);
    }
  }

private:
  using LD = long double;
  const int64_t Total;
  LD Num = 1, Den = 1;
  bool Censored = false;
  // The same products exactly, in lowest terms, while they fit.
  uint64_t ExactNum = 1, ExactDen = 1;
  bool Exact = true;
};

} // namespace

TDemandEstimate EstimateDemand(const std::vector<TSalesDay> &Days) {
  if (Days.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
    throw std::length_error("EstimateDemand: more days than an int counts");
  TDemandEstimate Estimate{{}, {}, 0, static_cast<int>(Days.size()), 0};
  int32_t MaxSold = 0;
  for (std::size_t i = 0; i < Days.size(); ++i) {
    const TSalesDay &Day = Days[i];
    if (const TDayFault Fault = CheckSalesDay(Day); Fault != TDayFault::None)
      throw ESalesDayError(static_cast<int>(i), Fault, Day);
    Estimate.SoldOutDays += Day.Sold == Day.Delivered ? 1 : 0;
    MaxSold = std::max(MaxSold, Day.Sold);
  }
  if (Days.empty())
    return Estimate;

  const std::vector<TSaleCount> Counts = CountSales(Days, MaxSold);
  const auto Total = static_cast<int64_t>(Days.size());
  TRiskWeight Weight(Total);
  int64_t AtRisk = Total;
  Estimate.Level.reserve(Counts.size());
  Estimate.Probability.reserve(Counts.size());
  for (std::size_t i = 0; i < Counts.size(); ++i) {
    const TSaleCount &C = Counts[i];
    const bool Largest = i + 1 == Counts.size();
    // At the largest sale every day still at risk goes to it, the sold-out
    // ones as the tail.
    const int64_t Events = Largest ? AtRisk : C.Observed;
    if (Events > 0) {
      Estimate.Level.push_back(C.Sale);
      Estimate.Probability.push_back(Weight.Probability(Events));
      Weight.AddExact(Events, Estimate.Exact);
    }
    if (Largest) {
      Estimate.TailMass = C.SoldOut > 0 ? Weight.Probability(C.SoldOut) : 0;
      break;
    }
    const int64_t Left = AtRisk - C.Observed - C.SoldOut; // at risk above v, at least 1
    if (C.SoldOut > 0)
      Weight.PassSoldOut(AtRisk - C.Observed, Left);
    AtRisk = Left;
  }
  if (!Weight.AllExact())
    Estimate.Exact.clear();
  return Estimate;
}

bool HasLargeTail(const TDemandEstimate &Estimate) { return Estimate.TailMass > LargeTail; }

const char *const SalesWeightErrorPattern =
    ZAPAS_MODEL_TEXT("DemandHistory", "день %1 (считая с 0): вес %2 — не число от 0");

namespace {

std::string weightText(double Weight) {
  if (std::isnan(Weight))
    return "NaN";
  if (std::isinf(Weight))
    return Weight > 0 ? "INF" : "-INF";
  char Text[32];
  std::snprintf(Text, sizeof Text, "%.15g", Weight);
  return Text;
}

std::string salesWeightErrorText(int Day, double Weight) {
  return FillText(TranslatedText("DemandHistory", SalesWeightErrorPattern), {std::to_string(Day), weightText(Weight)});
}

} // namespace

ESalesWeightError::ESalesWeightError(int ADay, double AWeight)
    : Exception(salesWeightErrorText(ADay, AWeight)), Day(ADay), Weight(AWeight) {}
ESalesWeightError::~ESalesWeightError() = default;

TDemandEstimate EstimateDemand(const std::vector<TSalesDay> &Days, const std::vector<double> &Weights) {
  using LD = long double;
  if (Weights.size() != Days.size())
    throw std::invalid_argument("EstimateDemand: one weight a day");
  if (Days.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
    throw std::length_error("EstimateDemand: more days than an int counts");
  for (std::size_t i = 0; i < Days.size(); ++i) {
    if (const TDayFault Fault = CheckSalesDay(Days[i]); Fault != TDayFault::None)
      throw ESalesDayError(static_cast<int>(i), Fault, Days[i]);
    if (!(Weights[i] >= 0) || std::isinf(Weights[i]))
      throw ESalesWeightError(static_cast<int>(i), Weights[i]);
  }
  // The days that say something, and whether they weigh alike.
  std::vector<std::pair<TSalesDay, double>> Counted;
  Counted.reserve(Days.size());
  bool Alike = true;
  for (std::size_t i = 0; i < Days.size(); ++i)
    if (Weights[i] > 0) {
      Alike = Alike && (Counted.empty() || Weights[i] == Counted.front().second);
      Counted.push_back({Days[i], Weights[i]});
    }
  if (Alike) {
    std::vector<TSalesDay> Same;
    Same.reserve(Counted.size());
    for (const auto &[Day, Weight] : Counted)
      Same.push_back(Day);
    return EstimateDemand(Same);
  }

  TDemandEstimate Estimate{{}, {}, 0, static_cast<int>(Counted.size()), 0};
  // Sales ascending, with the weights of the days that observed them and of
  // those that sold out at them.
  std::sort(Counted.begin(), Counted.end(), [](const auto &a, const auto &b) { return a.first.Sold < b.first.Sold; });
  struct TWeighed {
    int32_t Sale;
    LD Observed = 0, SoldOut = 0;
  };
  std::vector<TWeighed> Sales;
  LD AtRisk = 0;
  for (const auto &[Day, Weight] : Counted) {
    if (Sales.empty() || Sales.back().Sale != Day.Sold)
      Sales.push_back({Day.Sold});
    (Day.Sold == Day.Delivered ? Sales.back().SoldOut : Sales.back().Observed) += Weight;
    Estimate.SoldOutDays += Day.Sold == Day.Delivered ? 1 : 0;
    AtRisk += Weight;
  }
  // S(before v), and the weight still at risk at v.
  LD Survival = 1;
  for (std::size_t i = 0; i < Sales.size(); ++i) {
    const TWeighed &W = Sales[i];
    const bool Largest = i + 1 == Sales.size();
    if (Largest) {
      // Every day still at risk goes to the largest sale, the sold-out ones
      // as the tail.
      Estimate.Level.push_back(W.Sale);
      Estimate.Probability.push_back(StoreDouble(Survival));
      Estimate.TailMass = W.SoldOut > 0 ? StoreDouble(Survival * W.SoldOut / AtRisk) : 0;
      break;
    }
    if (W.Observed > 0) {
      Estimate.Level.push_back(W.Sale);
      Estimate.Probability.push_back(StoreDouble(Survival * W.Observed / AtRisk));
      Survival = Survival * (AtRisk - W.Observed) / AtRisk;
    }
    AtRisk -= W.Observed + W.SoldOut;
  }
  return Estimate;
}

std::vector<double> RecencyWeights(const std::vector<int32_t> &AgeInDays, double HalfLifeDays) {
  if (!(HalfLifeDays > 0))
    throw std::invalid_argument("RecencyWeights: the half-life must be above 0");
  std::vector<double> Weights;
  Weights.reserve(AgeInDays.size());
  for (const int32_t Age : AgeInDays) {
    if (Age < 0)
      throw std::invalid_argument("RecencyWeights: an age below 0");
    Weights.push_back(std::isinf(HalfLifeDays) ? 1.0
                                               : StoreDouble(std::exp2(-static_cast<long double>(Age) / HalfLifeDays)));
  }
  return Weights;
}

TDemandEstimate SalesAsDemand(const std::vector<TSalesDay> &Days) {
  if (Days.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
    throw std::length_error("SalesAsDemand: more days than an int counts");
  TDemandEstimate Estimate{{}, {}, 0, static_cast<int>(Days.size()), 0};
  std::vector<int32_t> Sold;
  Sold.reserve(Days.size());
  for (std::size_t i = 0; i < Days.size(); ++i) {
    const TSalesDay &Day = Days[i];
    if (const TDayFault Fault = CheckSalesDay(Day); Fault != TDayFault::None)
      throw ESalesDayError(static_cast<int>(i), Fault, Day);
    Estimate.SoldOutDays += Day.Sold == Day.Delivered ? 1 : 0;
    Sold.push_back(Day.Sold);
  }
  std::sort(Sold.begin(), Sold.end());
  for (std::size_t i = 0; i < Sold.size();) {
    std::size_t j = i;
    while (j < Sold.size() && Sold[j] == Sold[i])
      ++j;
    Estimate.Level.push_back(Sold[i]);
    Estimate.Probability.push_back(static_cast<double>(j - i) / static_cast<double>(Sold.size()));
    const uint64_t Count = j - i, Size = Sold.size(), G = std::gcd(Count, Size);
    Estimate.Exact.push_back({Count / G, Size / G});
    i = j;
  }
  return Estimate;
}

double MeanDemand(const TDemandEstimate &Estimate) {
  long double Mean = 0;
  for (std::size_t k = 0; k < Estimate.Level.size(); ++k)
    Mean += static_cast<long double>(Estimate.Level[k]) * Estimate.Probability[k];
  return StoreDouble(Mean);
}
