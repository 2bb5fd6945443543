#pragma once

#include "model/StockModel.h"

// The window's built-in example, frequencies already normalised (each row
// sums to 100, so normalising changes nothing): levels 0, 10, ..., 50 and the
// prices and shares of the initial price table.
TStockProblem InitialExample();
