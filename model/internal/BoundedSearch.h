#pragma once

// The bounded search: branch and bound over boxes of plans, in loop order.
// SearchBestPlan takes it for every problem it does not decline; the
// ranking of the best plans (TopPlans.cpp) runs the same method with
// another threshold, and the fast search of model/reference/ is the
// simpler one it replaced. This is the one account of the method; the
// files that share its parts refer to it.
//
// The tables (PlanTables.h). Steps 1 and 2 of a plan's evaluation depend
// on one title's own stock only, so they are done once per title and
// stock, into tables that hold the very doubles EvaluatePlan stores, with
// a double-precision estimate of each profit, Base + e x Margin, where e,
// the estimated extra sales, is min(offered demand, leftover). A plan's
// estimated total is within the tables' Error of its exact total
// (PlanTables.cpp derives the bound).
//
// The bounds (PlanBounds.h). Over a range of a title's stocks, a tree of
// ranges keeps the largest Base, the largest Base + Leftover x Margin (all
// of the leftover sold to switchers) and the range of the switching
// demand. That bounds every estimated total of a box of plans (a range of
// stocks for each title) at once: each title at its own best, offered the
// most (or, where switchers cost money, the least) the other two can pass
// on. Built with the very operations of the estimate, whose roundings are
// monotone, the bound is at least every estimate in the box.
//
// That bound is loose near the best plans, where the profit curves are
// flat for hundreds of copies: each title is taken at its own best and
// offered the most at once, so that boxes of rows whose plans all fall
// short of the best by a little were searched block by block (30 s on one
// core for 60 noisy levels up to 20,000). So the trees also keep, per
// range and per way (PlanBounds.h: for each title, its extra sales taken
// at most its offer, or at most its leftover), the largest share of each
// title in a sum that splits the total by title: Base, the leftover times
// the Margin where the way takes it, and the switching demand times the
// Margins of the titles whose offer it is part of. With every Margin at
// least 0, each way's sum bounds every estimate in the box; the least of
// the eight is tight wherever the box lies on one side of each title's
// kink (offer equal to leftover), whatever the spread of its stocks. Its
// roundings and the estimate's own (each share at most twice the sum of
// the magnitudes Mag that PlanTables.cpp bounds, so that its dozen
// roundings and the estimate's come to well under 128 units of the last
// place of that sum) are covered by twice the Error (64 units) added to
// it, so that it too is at least every estimate in the box; the box's
// bound is the least of the two.
//
// Within a budget that binds, the best plan lies on the budget's plane,
// and a box across it was bounded as if its plans beyond the budget were
// in it, so that every box of rows along the plane whose plans come near
// the best was searched block by block. So the trees also keep, where the
// budget binds, each way's shares less Price times the stock's cost (the
// priced shares, PlanBounds.h): a plan within the budget costs at most
// the budget, so its estimate is at most the sum of its priced shares plus
// Price times the budget, for any Price of at least 0. BudgetPrice takes
// the price that minimizes that bound of the whole cube for the tightest
// way, from the upper concave hulls of each title's points (cost, share)
// (of up to about 8192 stocks each: the price need not be exact);
// near the best plan within the budget the priced sum then falls off on
// both sides of the plane, as the plain sum does around the best plan
// without limits. Its roundings are covered as the split bound's are,
// with the budget widened beyond the roundings of the costs' sum. And a
// range of Stock[2] that crosses the budget's or the space's plane is
// bounded in its halves, not whole. Along the plane nearly every row holds
// a plan near the best so far; so a row within such limits (and each row
// of a box of two, taken without narrowing the box) finds its edge first
// and estimates the range across it up to the edge, without a bound that
// would take the plans beyond it.
//
// The boxes (TBoxSearch in PlanBounds.h) are taken in loop order and
// always hold a stretch of consecutive plans: ranges of Stock[0] with the
// other stocks free; within a range of four slices (one Stock[0] each),
// ranges of Stock[1] together with the ranges of Stock[2] where a plan of
// the box around them may still beat the best, halved while wider than the
// range of Stock[1], so that the bounds stay close, down to boxes of four
// rows, found once for the four slices; within one slice, those boxes down
// to single rows, and within one row, their ranges down to blocks of 8
// plans. A box whose bound plus twice the Error cannot beat the best total
// so far is skipped whole; a block that is left is estimated plan by plan,
// and a plan whose estimate plus Error beats the best is evaluated
// exactly, from the tables with EvaluatePlan's code, and reported if its
// exact total does. Each improvement is found at its place in loop order,
// and the work grows about linearly with the largest level.
//
// The threads. Large searches run on several threads of the pool
// (WorkerPool.h), as many as SearchThreads.h gives. When the search chooses
// the number itself, the caller's thread first searches alone, reporting at
// once, and starts the others only after some work or a few milliseconds,
// whichever comes first (SearchAlone in BoundedSearch.cpp), from the piece
// or slice where it stopped: a search that ends sooner never pays for
// them. The search is cut into chunks of consecutive rows in loop order:
// slice 0 in pieces of rows, then chunks of slices, cut as the workers
// take them, fewer slices where the chunks searched last kept many plans. The caller's thread searches
// the pieces itself, where the best rises from 0 row by row and nearly
// every row holds improvements, reporting at once, while one worker per
// thread takes the chunks of slices in loop order; once a worker has
// nothing else to do, the workers take the pieces the caller's thread has
// not reached. A worker starts its chunk from the exact best of the row or
// slice before it (searched from a quick local search's total), or from
// the best found by the workers of earlier chunks so far, or reported, if
// larger: every improvement of the whole search beats them all. It keeps
// the plans that beat every earlier plan of the chunk and that start, with
// the part of their exact outcomes that the tables do not give, in blocks
// of plans (ChunkedSearch.cpp, TKeptPlan); the caller's thread then only
// reports, in loop order, each kept plan that beats the best so far, while
// the worker goes on (so that the examined count keeps moving), hands each
// block it has passed back, and publishes its best to the workers. Each
// chunk in flight has two blocks of its own; the others go first to the
// chunk being reported, then to the earliest chunks that wait for one, and
// later chunks take them only while more than half are left, so that the
// chunks next to be reported are ready first.
//
// Memory. The tables and trees grow linearly with the largest level, up
// to BoundedSearchMaxLevel (SearchLimits.h). The blocks of kept plans are
// bounded whatever the problem, the improvements and the thread count: a
// search holds at most MaxBlocksHeld of them (ChunkedSearch.cpp, checked
// at compile time for the most threads a search takes), and as many are
// kept between searches, so that the next search finds its pages touched.
// docs/performance.md gives the sizes.

#include "model/SearchControl.h"
#include "model/SearchLimits.h"
#include "model/StockProblem.h"

// Runs the search of SearchBestPlan, reporting exactly the improvements of
// SearchBestPlanStraightforward, and returns true. Returns false, having
// reported nothing (though it may have started Control), for a problem it
// does not take: levels above BoundedSearchMaxLevel, or values so large
// that some plan could overflow, or that are not finite. ThreadCount 0
// chooses the number of threads by itself (SearchThreads.h).
bool SearchBestPlanBounded(const TStockProblem &Problem, const TImprovementEvent &OnImprovement,
                           TSearchControl *Control, unsigned ThreadCount);

// The same on ThreadCount threads (0: as many as SearchThreads.h gives),
// the caller's thread first searching alone for about AloneWork units of
// work (none when 0), as the search does whenever it chooses the number of
// threads itself (ThreadCount 0 above, which also stops searching alone
// after a few milliseconds): a search that ends within them never starts
// the other threads. Here the work alone is never cut short by the clock,
// so that the tests, which take it with small amounts of work, start the
// others at every kind of place, the same on every run.
bool SearchBestPlanBoundedAfter(const TStockProblem &Problem, const TImprovementEvent &OnImprovement,
                                TSearchControl *Control, unsigned ThreadCount, uint64_t AloneWork);

// The same within the plan limits: it reports exactly the improvements of
// the straightforward search among the plans Limits admits, and cuts what
// they exclude (LimitCuts.h).
class TLimitCuts;
bool SearchBestPlanBounded(const TStockProblem &Problem, const TImprovementEvent &OnImprovement,
                           TSearchControl *Control, unsigned ThreadCount, const TLimitCuts &Limits);
