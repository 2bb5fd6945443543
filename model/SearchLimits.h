#pragma once

// How far the searches skip plans.

#include <cstdint>

// The largest MaxLevel for which SearchBestPlan and SearchTopPlans skip
// the plans that cannot matter; the bounded search's tables and trees,
// which they need for it, grow linearly with the largest level. Above it,
// and for values so large that some plan could overflow, they evaluate
// every plan: their time then grows with the cube of the largest level
// instead of about linearly (docs/performance.md gives the figures).
inline constexpr int32_t BoundedSearchMaxLevel = (int32_t{1} << 18) - 1;
