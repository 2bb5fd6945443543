#include "model/Limits.h"

#include <algorithm>
#include <cstddef>

bool HasLimits(const TPlanLimits &Limits) { return !(Limits == TPlanLimits{}); }

bool IsLimitSet(const TPlanLimits &Limits, TLimitRef Limit) {
  const TPlanLimits None;
  const auto t = static_cast<size_t>(std::clamp(Limit.Title, 0, TitleCount - 1));
  switch (Limit.Kind) {
  case TLimitKind::Budget: return !(Limits.Budget == None.Budget);
  case TLimitKind::Space: return Limits.Space != None.Space;
  case TLimitKind::MinStock: return Limits.MinStock[t] != None.MinStock[t];
  case TLimitKind::MaxStock: return Limits.MaxStock[t] != None.MaxStock[t];
  case TLimitKind::MinFillRate: return !(Limits.MinFillRate[t] == None.MinFillRate[t]);
  case TLimitKind::MaxHandBackShare: return !(Limits.MaxHandBackShare[t] == None.MaxHandBackShare[t]);
  }
  return false;
}

TLimitsCheck CheckLimits(const TPlanLimits &Limits) {
  if (!(Limits.Budget >= 0))
    return {TLimitsFault::NegativeBudget, -1};
  if (Limits.Space < 0)
    return {TLimitsFault::NegativeSpace, -1};
  for (int t = 0; t < TitleCount; ++t) {
    if (Limits.MinStock[t] < 0 || Limits.MaxStock[t] < 0)
      return {TLimitsFault::NegativeStock, t};
    if (Limits.MinStock[t] > Limits.MaxStock[t])
      return {TLimitsFault::MinAboveMax, t};
    if (!(Limits.MinFillRate[t] >= 0 && Limits.MinFillRate[t] <= 1))
      return {TLimitsFault::FillRateOutside, t};
    if (!(Limits.MaxHandBackShare[t] >= 0 && Limits.MaxHandBackShare[t] <= 1))
      return {TLimitsFault::HandBackOutside, t};
  }
  return {};
}
