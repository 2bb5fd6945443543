#pragma once

// How many threads a search runs on: the one rule for every search that
// takes several (the bounded search, the ranking of the best plans, the
// fast search kept as a reference) and for the filling of their tables.

#include "model/SearchControl.h"

#include <cstdint>

// The most threads a search takes, whatever it is asked for. Up to it the
// bounded search's blocks of kept plans stay within their bound
// (ChunkedSearch.cpp checks that at compile time).
inline constexpr unsigned MaxSearchThreads = 32;
// Searches of fewer plans run on the caller's thread alone unless asked
// for more threads: starting the others would cost more than they gain.
inline constexpr uint64_t ParallelPlans = uint64_t{1} << 21;

// The threads for a search of Plans plans asked for Requested threads:
// Requested, or when that is 0, 1 below ParallelPlans plans and else
// UsableCpus() (model/SearchControl.h); at most MaxSearchThreads.
//   (0, 1000)    -> 1
//   (0, 2^21)    -> UsableCpus(), at most MaxSearchThreads
//   (5, 10)      -> 5
//   (100, 10)    -> MaxSearchThreads
unsigned SearchThreads(unsigned Requested, uint64_t Plans);

// The same rule for other work of Work units that pays for its threads
// from Parallel units on (SearchThreads is ThreadsFor(Requested, Plans,
// ParallelPlans)):
//   (0, 1000, 65536)   -> 1
//   (0, 65536, 65536)  -> UsableCpus(), at most MaxSearchThreads
//   (3, 10, 65536)     -> 3
//   (100, 10, 65536)   -> MaxSearchThreads
unsigned ThreadsFor(unsigned Requested, uint64_t Work, uint64_t Parallel);
