#pragma once

// Plans within limits (Limits.h holds the limits themselves): which plans
// they let through, the search for the best plan and the ranking of the
// best few within them, and what they say about a plan.

#include "model/Limits.h"
#include "model/SearchControl.h"
#include "model/StockProblem.h"
#include "model/TopPlans.h"

#include <cstdint>
#include <limits>
#include <vector>

// A plan meets the limits when, with ReportPlan's figures (PlanReport.h):
//  - the sum of the three Costs, added in title order in extended
//    precision, is at most Budget;
//  - the stocks' sum is at most Space;
//  - each stock is within MinStock..MaxStock;
//  - each title with demand (ReportPlan gives it a fill rate) has a
//    FillRate of at least MinFillRate;
//  - each title's HandedBack is at most MaxHandBackShare x its stock, the
//    product in extended precision.
// A limit at its default value is not checked at all (a Budget of
// infinity, a Space of INT64_MAX, a MinFillRate of 0, a MaxHandBackShare
// of 1), so that the default limits let every plan through, whatever the
// data. A limit that is not a number is met by no plan. E.g. for the
// built-in example (prices 0.5, 0.7 and 1.0 a copy) and the plan
// (31, 0, 30): a Budget of 45.5 is met (15.5 + 0 + 30), 45.4 is not; a
// Space of 61 is met, 60 is not; a MinFillRate[0] of 0.93 is met (its
// FillRate is 0.938), 0.94 is not; a MaxHandBackShare[0] of 0.005 is met
// (0.145 of 31 copies), 0.004 is not. Raises EOverflow as ReportPlan does.
bool MeetsLimits(const TStockProblem &Problem, const TPlanLimits &Limits, const TOrderPlan &Plan);

// The plans the searches within limits try. Without limits a search tries
// each stock from 0 to the largest level m. A least stock above m is
// searched too: that title's stocks are then the least stock alone, the
// other titles' 0..m as before, and the cube of the counts (Total(),
// Examined()) reaches to the largest such least stock, SearchedMaxLevel.
// E.g. for the built-in example (levels up to 50): MinStock[0] 51 -> the
// plans (51, b, c), b and c from 0 to 50, in a cube of 52^3 plans, the best
// (51, 0, 30) at 40.0; MinStock[0] 51 and MinStock[2] 60 -> the plans
// (51, b, 60), a cube of 61^3; MinStock[0] 50 -> the cube of 51^3 as
// without limits.
// Why the least stock: from m on a title serves every one of its own
// customers and sends no switchers to the others, so one copy more changes
// its own profit alone, by -PurchasePrice plus SalePrice while the
// switchers the other titles send outnumber its leftover, else plus
// ReturnPrice. Where no switchers are left unserved at the least stock and
// ReturnPrice is at most PurchasePrice, a larger stock earns no more (in
// exact figures); where switchers are left, a larger stock can earn more
// from them, which the search does not look for, as it does not above m
// without limits.
int32_t SearchedMaxLevel(const TStockProblem &Problem, const TPlanLimits &Limits);

// SearchBestPlan (BestPlanSearch.h) within the limits: it reports, in loop
// order, each plan of those above that meets the limits and beats every
// earlier plan that meets them (and 0): exactly what
// SearchBestPlanStraightforward over them filtered by MeetsLimits would
// report, bit for bit, with the same control contract (progress, stop,
// overflow). With the default limits it is SearchBestPlan itself. Up to BoundedSearchMaxLevel the bounded search takes
// it and the limits cut its work: stock bounds, fill rates (a title's fill rate depends on its own stock alone), the
// space and the budget cut whole boxes of plans; the hand-back share is checked plan by plan.
void SearchBestPlan(const TStockProblem &Problem, const TPlanLimits &Limits, const TImprovementEvent &OnImprovement,
                    TSearchControl &Control);

// SearchTopPlans (TopPlans.h) within the limits: the best Count plans that
// meet them, ranked as SearchTopPlans ranks, with the same control; fewer
// (none) when fewer plans meet them.
std::vector<TRankedPlan> SearchTopPlans(const TStockProblem &Problem, const TPlanLimits &Limits, int Count,
                                        TSearchControl *Control = nullptr);

// The limits that are set and hold Plan at their edge, in the order of
// TLimitKind, then by title: those that one copy more of some title
// (fewer, for MinStock and MinFillRate) would break, while the plan meets
// them. The budget is at its edge when no title can have one copy more
// within it; MinStock and MinFillRate only at a stock above 0. E.g. with a
// Budget of 45.5 the built-in example's plan (31, 0, 30) is at the edge of
// the budget (one copy more of title 0 costs 0.5 too much); with a Budget
// of 46 it is not (title 0 fits).
std::vector<TLimitRef> TightLimits(const TStockProblem &Problem, const TPlanLimits &Limits, const TOrderPlan &Plan);
