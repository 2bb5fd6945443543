#pragma once

// How a search keeps a caller's TSearchControl up to date. The control's
// members for it are private, so that a caller sees only the contract of
// SearchControl.h; every search reports through this class.

#include "model/SearchControl.h"

#include <cstdint>

class TSearchProgress {
public:
  // At the start: the counts cleared, Total() the plans of the largest
  // level MaxLevel.
  static void Start(TSearchControl &Control, int32_t MaxLevel) noexcept { Control.Start(MaxLevel); }
  // Every improvement among the first Count plans in loop order has been
  // reported.
  static void SetExamined(TSearchControl &Control, uint64_t Count) noexcept { Control.SetExamined(Count); }
  // At the end: Count plans examined, stopped when that is below Total().
  static void Finish(TSearchControl &Control, uint64_t Count) noexcept { Control.Finish(Count); }
};
