#include "ui/common/ChartScale.h"

#include <algorithm>
#include <cmath>

namespace ChartScale {

namespace {

// A multiple of Step that Value is, within the rounding of a division.
constexpr double Slack = 1e-9;

} // namespace

int TickCount(double Low, double High, double Step) {
  if (!(Step > 0) || High < Low)
    return 0;
  const double first = std::ceil(Low / Step - Slack);
  const double last = std::floor(High / Step + Slack);
  return last < first ? 0 : static_cast<int>(last - first) + 1;
}

double AxisStep(double Low, double High, int MaxTicks, bool Whole) {
  MaxTicks = std::max(MaxTicks, 2);
  const double span = High - Low;
  if (!(span > 0) || !std::isfinite(span))
    return 1;
  // From a step a little below the span over the ticks, up through 1, 2, 5.
  double power = std::pow(10.0, std::floor(std::log10(span / MaxTicks)));
  if (Whole)
    power = std::max(power, 1.0);
  for (;;) {
    for (double factor : {1.0, 2.0, 5.0}) {
      const double step = factor * power;
      if (Whole && step < 1)
        continue;
      if (TickCount(Low, High, step) <= MaxTicks)
        return step;
    }
    power *= 10;
  }
}

int StepDecimals(double Step) {
  if (!(Step > 0) || Step >= 1)
    return 0;
  return std::clamp(static_cast<int>(std::ceil(-std::log10(Step) - Slack)), 0, 15);
}

double RoundDown(double Value, double Step) { return std::floor(Value / Step + Slack) * Step; }

double RoundUp(double Value, double Step) { return std::ceil(Value / Step - Slack) * Step; }

} // namespace ChartScale
