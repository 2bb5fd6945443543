// The rule of a search's thread count, by the examples of SearchThreads.h,
// under the affinity mask the test runs with and under masks of one and
// two CPUs.

#include "model/internal/SearchThreads.h"
#include "tests/support/ModelTestSupport.h"

#include <gtest/gtest.h>

#include <sched.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace {

// What a case expects: a fixed count, or UsableCpus() within the cap.
enum class TThreads { Fixed, EveryCpu };

struct TThreadCase {
  const char *Name;
  unsigned Requested;
  uint64_t Plans;
  TThreads Kind;
  unsigned Fixed = 0;
};
void PrintTo(const TThreadCase &C, std::ostream *Out) { *Out << C.Name; }

class SearchThreadCount : public testing::TestWithParam<TThreadCase> {};

unsigned Expected(const TThreadCase &C) {
  return C.Kind == TThreads::Fixed ? C.Fixed : std::min(UsableCpus(), MaxSearchThreads);
}

TEST_P(SearchThreadCount, FollowsTheRule) {
  const TThreadCase &C = GetParam();
  EXPECT_EQ(SearchThreads(C.Requested, C.Plans), Expected(C));
}

// Under a mask of one CPU and of two (when the machine has them), the
// cases that take every CPU take one and two.
TEST_P(SearchThreadCount, FollowsTheAffinityMask) {
  const TThreadCase &C = GetParam();
  for (const int Count : {1, 2}) {
    unsigned Got = 0, Cpus = 0;
    if (!UnderCpuMask(Count, [&] {
          Got = SearchThreads(C.Requested, C.Plans);
          Cpus = UsableCpus();
        }))
      GTEST_SKIP() << "needs " << Count << " CPUs";
    EXPECT_EQ(Cpus, static_cast<unsigned>(Count));
    EXPECT_EQ(Got, C.Kind == TThreads::Fixed ? C.Fixed : static_cast<unsigned>(Count)) << Count << " CPUs";
  }
}

INSTANTIATE_TEST_SUITE_P(Examples, SearchThreadCount,
                         testing::ValuesIn(std::vector<TThreadCase>{
                             {"SmallSearchTakesOne", 0, 1000, TThreads::Fixed, 1},
                             {"JustBelowTheLargeTakesOne", 0, ParallelPlans - 1, TThreads::Fixed, 1},
                             {"LargeSearchTakesEveryCpu", 0, ParallelPlans, TThreads::EveryCpu},
                             {"LargestSearchTakesEveryCpu", 0, UINT64_MAX, TThreads::EveryCpu},
                             {"AskedForFive", 5, 10, TThreads::Fixed, 5},
                             {"AskedForOneOfALargeSearch", 1, UINT64_MAX, TThreads::Fixed, 1},
                             {"AskedForTheCap", MaxSearchThreads, 10, TThreads::Fixed, MaxSearchThreads},
                             {"AskedForMoreThanTheCap", 100, 10, TThreads::Fixed, MaxSearchThreads},
                         }),
                         [](const auto &Info) { return std::string(Info.param.Name); });

// Other work (the days' outcomes) takes the same rule from its own
// threshold, the header's examples.
TEST(ThreadsForOtherWork, FollowsTheRuleFromItsThreshold) {
  EXPECT_EQ(ThreadsFor(0, 1000, 65536), 1U);
  EXPECT_EQ(ThreadsFor(0, 65535, 65536), 1U);
  EXPECT_EQ(ThreadsFor(0, 65536, 65536), std::min(UsableCpus(), MaxSearchThreads));
  EXPECT_EQ(ThreadsFor(3, 10, 65536), 3U);
  EXPECT_EQ(ThreadsFor(100, 10, 65536), MaxSearchThreads);
}

} // namespace
