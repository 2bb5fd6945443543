// The control of a search: the plans a search examines, and the control
// made ready for the next search. (Its contract during a search is tested
// with each search: BestPlanSearchTest.cpp, internal/BoundedSearchTest.cpp,
// TopPlansTest.cpp.)

#include "tests/support/ModelTestSupport.h"

#include <gtest/gtest.h>

#include <sched.h>

#include <cstdint>

namespace {

// The CPUs a caller counts on, through the public header: the command-line
// solver's cases at once and a search's own thread count both ask it.
// Regression: the solver counted them with a copy of the rule. Under a
// mask of one CPU and of two (when the machine has them) it says 1 and 2.
TEST(SearchControl, UsableCpusFollowsTheAffinityMask) {
  cpu_set_t Old;
  ASSERT_EQ(sched_getaffinity(0, sizeof Old, &Old), 0);
  EXPECT_EQ(UsableCpus(), static_cast<unsigned>(CPU_COUNT(&Old)));
  for (const int Count : {1, 2}) {
    unsigned Cpus = 0;
    if (!UnderCpuMask(Count, [&] { Cpus = UsableCpus(); }))
      GTEST_SKIP() << "needs " << Count << " CPUs";
    EXPECT_EQ(Cpus, static_cast<unsigned>(Count));
  }
}

TEST(SearchControl, PlanCountSaturates) {
  EXPECT_EQ(TSearchControl::PlanCount(0), 1u);
  EXPECT_EQ(TSearchControl::PlanCount(-5), 1u);
  EXPECT_EQ(TSearchControl::PlanCount(99), 1000000u);
  EXPECT_EQ(TSearchControl::PlanCount(2642244), 2642245ull * 2642245ull * 2642245ull);
  EXPECT_EQ(TSearchControl::PlanCount(2642245), UINT64_MAX);
  EXPECT_EQ(TSearchControl::PlanCount(INT32_MAX), UINT64_MAX);
}

// After a stopped search, Reset() clears the stop and the counts, and the
// control serves a whole search again.
TEST(SearchControl, ResetServesTheNextSearch) {
  TSearchControl Control;
  Control.RequestStop();
  SearchBestPlan(
      InitialExample(), [](const TOrderPlan &, const TPlanOutcome &) {}, Control);
  ASSERT_TRUE(Control.Stopped());
  Control.Reset();
  EXPECT_FALSE(Control.StopRequested());
  EXPECT_FALSE(Control.Stopped());
  EXPECT_EQ(Control.Examined(), 0u);
  EXPECT_EQ(Control.Total(), 0u);
  size_t Count = 0;
  SearchBestPlan(
      InitialExample(), [&](const TOrderPlan &, const TPlanOutcome &) { ++Count; }, Control);
  EXPECT_EQ(Count, 228u);
  EXPECT_FALSE(Control.Stopped());
  EXPECT_EQ(Control.Examined(), Control.Total());
}

} // namespace
