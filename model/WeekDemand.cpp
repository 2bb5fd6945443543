#include "model/WeekDemand.h"

#include "core/Float.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>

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

  // (O - E)' V^-1 (O - E): V x = O - E by elimination with partial pivoting.
  std::vector<LD> Diff(m), x(m);
  LD Largest = 0;
  for (std::size_t g = 0; g < m; ++g) {
    Diff[g] = Observed[g] - Expected[g];
    Largest = std::max(Largest, std::fabs(Variance[g * m + g]));
  }
  std::vector<LD> A = Variance, b = Diff;
  const TLogRank NoInformation{0, static_cast<int>(m), 1};
  if (Largest == 0)
    return NoInformation;
  for (std::size_t c = 0; c < m; ++c) {
    std::size_t Pivot = c;
    for (std::size_t r = c + 1; r < m; ++r)
      if (std::fabs(A[r * m + c]) > std::fabs(A[Pivot * m + c]))
        Pivot = r;
    if (std::fabs(A[Pivot * m + c]) <= Largest * 1e-15L)
      return NoInformation;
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
  const double ChiSquare = StoreDouble(std::max(Chi, LD{0}));
  return {ChiSquare, static_cast<int>(m), ChiSquareUpperTail(ChiSquare, static_cast<int>(m))};
}
