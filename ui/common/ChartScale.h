#pragma once

// The ticks of a chart's value axis: round steps of 1, 2 or 5 times a power
// of ten, as many as the axis has room for, labelled with whole numbers
// where the step is whole. No Qt: only the arithmetic.

namespace ChartScale {

// The smallest round step that puts at most MaxTicks ticks (multiples of
// the step) into [Low, High]; with Whole (an axis of copies), at least 1.
//   AxisStep(0, 100000, 6, true) -> 20000   0, 20000, ..., 100000
//   AxisStep(0, 262143, 5, true) -> 100000  0, 100000, 200000
//   AxisStep(0, 50, 11, true)    -> 5
//   AxisStep(0, 50, 10, true)    -> 10
//   AxisStep(0, 3, 20, true)     -> 1
//   AxisStep(12, 47, 5, false)   -> 10      20, 30, 40
//   AxisStep(0, 0.43, 6, false)  -> 0.1
//   AxisStep(5, 5, 4, false)     -> 1       a range of one value
double AxisStep(double Low, double High, int MaxTicks, bool Whole);

// How many ticks Step puts into [Low, High]:
//   TickCount(0, 100000, 20000) -> 6
//   TickCount(12, 47, 10)       -> 3
int TickCount(double Low, double High, double Step);

// The decimals a step's labels need:
//   StepDecimals(20000) -> 0,  StepDecimals(0.5) -> 1,  StepDecimals(0.02) -> 2
int StepDecimals(double Step);

// Low and High widened to multiples of Step:
//   RoundDown(12, 10) -> 10,  RoundUp(47, 10) -> 50,  RoundUp(-0.5, 0.2) -> -0.4
double RoundDown(double Value, double Step);
double RoundUp(double Value, double Step);

} // namespace ChartScale
