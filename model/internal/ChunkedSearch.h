#pragma once

// The bounded search on several threads (BoundedSearch.h sets out the
// method, under "The threads"), and the hand-over of the plans its workers
// keep to the caller's thread, which reports them in loop order.

#include "model/SearchControl.h"
#include "model/internal/PlanBounds.h"

#include <algorithm>
#include <cstdint>

// Rows in a piece of slice 0, and pieces, at most.
inline constexpr int64_t PieceRowCount = 64;
inline constexpr int64_t MaxPieces = 4096;

// The rows in a piece of slice 0 for a search of Side stocks per title.
inline int64_t PieceRowsOf(int64_t Side) { return std::max(PieceRowCount, (Side + MaxPieces - 1) / MaxPieces); }

// Where the search on several threads starts: every improvement before
// row Row (a piece of slice 0 or a slice starting there) has been
// reported, Best the largest.
struct TStart {
  int64_t Row;
  double Best;
};

// Searches Cube from Start on, on Threads threads (at most MaxSearchThreads,
// SearchThreads.h) in chunks of at most MaxSlices slices, reporting on the
// caller's thread exactly the improvements of the straightforward search
// after Start, and finishes Control, when given. An exception from a
// worker or from OnImprovement ends the search and propagates.
void SearchInChunks(const PlanBounds::TPlanCube &Cube, const TImprovementEvent &OnImprovement, TSearchControl *Control,
                    unsigned Threads, int64_t MaxSlices, TStart Start);
