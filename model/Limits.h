#pragma once

// The limits of a plan themselves: the money for the morning's purchase,
// the room on the shelf, each title's smallest and largest stock, the least
// share of its own customers served and the largest share of its stock
// handed back; their names, their ranges, which of them are set and
// whether they are sound. What they let through and the searches within
// them are PlanLimits.h's.

#include "model/StockProblem.h"

#include <cstdint>
#include <limits>

// The limits of a plan. Each member at its default value is no limit.
struct TPlanLimits {
  double Budget = std::numeric_limits<double>::infinity(); // money for the purchase
  int64_t Space = std::numeric_limits<int64_t>::max();     // copies in all
  int32_t MinStock[TitleCount] = {0, 0, 0};
  int32_t MaxStock[TitleCount] = {INT32_MAX, INT32_MAX, INT32_MAX};
  double MinFillRate[TitleCount] = {0, 0, 0};      // of the title's own customers, 0..1
  double MaxHandBackShare[TitleCount] = {1, 1, 1}; // of the title's stock, 0..1

  bool operator==(const TPlanLimits &) const = default;
};

// A limit, by kind and title (Title -1 for Budget and Space).
enum class TLimitKind { Budget, Space, MinStock, MaxStock, MinFillRate, MaxHandBackShare };
struct TLimitRef {
  TLimitKind Kind;
  int Title;
  bool operator==(const TLimitRef &) const = default;
};

// The limits' names, as the case files, the solver's output and the
// module write them: LimitKindName(TLimitKind::MinStock) -> "MinStock".
inline constexpr const char *LimitKindNames[] = {"Budget",   "Space",       "MinStock",
                                                 "MaxStock", "MinFillRate", "MaxHandBackShare"};
constexpr const char *LimitKindName(TLimitKind Kind) { return LimitKindNames[static_cast<int>(Kind)]; }

// The range of the whole-number limits, as every reader takes them (a
// dialog's field, a case file, a JSON line): a Space of 0 to 2^53 copies
// (the whole numbers a double holds exactly; INT64_MAX, the default, is
// no limit), stocks of 0 to 2147483647.
inline constexpr int64_t MaxSpaceLimit = int64_t{1} << 53;
inline constexpr int32_t MaxStockLimit = INT32_MAX;

// Whether a limit is set: whether it differs from its default value, which
// lets every plan through and is not checked (MeetsLimits). Title is
// ignored for Budget and Space. E.g. IsLimitSet of the default limits is
// false for every limit; with MinStock[1] 5, {MinStock, 1} is set and
// {MinStock, 0} is not; a Budget of infinity is not set, one of 1e308 is.
bool IsLimitSet(const TPlanLimits &Limits, TLimitRef Limit);

// Whether any limit is set (IsLimitSet above).
bool HasLimits(const TPlanLimits &Limits);

// A fault of the limits themselves, as a dialog or a file may give them.
enum class TLimitsFault {
  None,
  NegativeBudget,  // a Budget below 0, or not a number
  NegativeSpace,   // a Space below 0
  NegativeStock,   // a MinStock or MaxStock below 0 (Title)
  MinAboveMax,     // MinStock above MaxStock (Title)
  FillRateOutside, // a MinFillRate outside 0..1, or not a number (Title)
  HandBackOutside, // a MaxHandBackShare outside 0..1, or not a number (Title)
};
struct TLimitsCheck {
  TLimitsFault Fault = TLimitsFault::None;
  int Title = -1;
};
// The first fault, budget and space first, then title by title in the
// order of TLimitsFault; None when the limits are sound. A Budget of
// infinity is sound (no limit), and so are limits no plan meets.
TLimitsCheck CheckLimits(const TPlanLimits &Limits);
