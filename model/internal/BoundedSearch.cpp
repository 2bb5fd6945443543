// The bounded search. BoundedSearch.h sets out the method: the tables,
// the bounds, the boxes in loop order, the threads. Here: the search on
// the caller's thread, alone or first, and the choice of the way; the
// search on several threads and the hand-over of its plans to the caller's
// thread are ChunkedSearch.cpp's.

#include "model/internal/BoundedSearch.h"

#include "model/internal/BestRule.h"
#include "model/internal/ChunkedSearch.h"
#include "model/internal/PlanBounds.h"
#include "model/internal/SearchCube.h"
#include "model/internal/SearchProgress.h"
#include "model/internal/SearchThreads.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>
#include <stop_token>

namespace {

using namespace PlanBounds;

// Chunks per thread, at least: enough to keep every thread busy to the end.
constexpr int64_t ChunksPerThread = 4;
// Slices in a chunk, at most: more keep more plans waiting for the
// caller's thread.
constexpr int64_t MaxSlicesPerChunk = 256;

// Reports each plan at once.
struct TNeverFull {
  const TImprovementEvent &OnImprovement;
  bool operator()(const TOrderPlan &Plan, const TPlanOutcome &Outcome) const {
    OnImprovement(Plan, Outcome);
    return true;
  }
};

// The caller's thread alone, reporting at once.
void SearchOnCallerThread(const TPlanCube &Cube, const TImprovementEvent &OnImprovement, TSearchControl *Control) {
  TNeverFull Found{OnImprovement};
  if (!Control) {
    const auto Never = [](uint64_t) { return false; };
    TBeatBest Rule{0.0, nullptr, Found};
    TBoxSearch Search(Cube, Rule, Never);
    Search.Slices(0, Cube.Side);
    return;
  }
  const std::stop_token Token = Control->StopToken();
  // Every improvement among the first Done plans has been reported.
  const auto Stop = [&](uint64_t Done) {
    TSearchProgress::SetExamined(*Control, Done);
    return Token.stop_requested();
  };
  TBeatBest Rule{0.0, nullptr, Found};
  TBoxSearch Search(Cube, Rule, Stop);
  const TEnd End = Search.Slices(0, Cube.Side);
  TSearchProgress::Finish(*Control, End == TEnd::Stopped
                                        ? Search.Examined()
                                        : TSearchControl::PlanCount(static_cast<int32_t>(Cube.Side - 1)));
}

// The work the caller's thread does alone before a search whose threads
// it chooses starts the others (SearchAlone), and the time it takes at
// most for every two threads: where nearly every plan is an improvement,
// the work is slow and the other threads would wait far longer than their
// start costs; the more threads, the more their start and first steps
// cost, so that a short search on many stays on the caller's thread.
constexpr uint64_t AloneWork = uint64_t{1} << 17;
constexpr std::chrono::nanoseconds AloneTime = std::chrono::milliseconds(5);
// Calls of the stop test between two looks at the clock.
constexpr uint64_t ClockInterval = 1024;

// Searches on the caller's thread alone, reporting at once, from the start
// in loop order (slice 0 in pieces of rows, then four slices at a time)
// until the search is done or has done about Work units of work (calls of
// its stop test, one per range of rows and block of plans, a few
// microseconds' worth each thousand): a short search never starts the
// other threads, whose start and first steps would cost more than they
// gain; or, when Time is not 0, until Time has passed, if that comes
// first. Returns where the search on several threads starts, or nothing
// when the search is over (done, or stopped, with Control finished).
std::optional<TStart> SearchAlone(const TPlanCube &Cube, const TImprovementEvent &OnImprovement,
                                  TSearchControl *Control, uint64_t Work, std::chrono::nanoseconds Time) {
  TNeverFull Found{OnImprovement};
  const std::stop_token Token = Control ? Control->StopToken() : std::stop_token();
  using TClock = std::chrono::steady_clock;
  const TClock::time_point Deadline = TClock::now() + Time;
  uint64_t Calls = 0, Clocked = 0;
  // Whether the caller's thread has done its share alone.
  const auto Enough = [&] {
    if (Calls >= Work)
      return true;
    if (Time.count() == 0 || Calls < Clocked + ClockInterval)
      return false;
    Clocked = Calls;
    return TClock::now() >= Deadline;
  };
  const auto Stop = [&](uint64_t Done) {
    ++Calls;
    if (!Control)
      return false;
    TSearchProgress::SetExamined(*Control, Done);
    return Token.stop_requested();
  };
  TBeatBest Rule{0.0, nullptr, Found};
  TBoxSearch Search(Cube, Rule, Stop);
  const int64_t Side = Cube.Side, PieceRows = PieceRowsOf(Side);
  const auto Stopped = [&] {
    if (Control)
      TSearchProgress::Finish(*Control, Search.Examined());
    return std::nullopt;
  };
  int64_t Row = 0;
  for (; Row < Side; Row += PieceRows) {
    if (Search.Rows(0, Row, std::min(Side, Row + PieceRows)) != TEnd::Done)
      return Stopped();
    if (Row + PieceRows < Side && Enough())
      return TStart{Row + PieceRows, Rule.Best};
  }
  for (int64_t a = 1; a < Side;) {
    const int64_t Next = std::min(Side, (a / 4 + 1) * 4);
    if (Search.Slices(a, Next) != TEnd::Done)
      return Stopped();
    a = Next;
    if (a < Side && Enough())
      return TStart{a * Side, Rule.Best};
  }
  if (Control)
    TSearchProgress::Finish(*Control, TSearchControl::PlanCount(static_cast<int32_t>(Side - 1)));
  return std::nullopt;
}

// Alone and AloneFor: the work the caller's thread does alone before it
// starts the others, and the time it takes at most for every two threads
// (SearchAlone), none when Alone is 0.
bool SearchBounded(const TStockProblem &Problem, const TImprovementEvent &OnImprovement, TSearchControl *Control,
                   unsigned ThreadCount, const TLimitCuts *Limits, uint64_t Alone,
                   std::chrono::nanoseconds AloneFor = {}) {
  const int32_t m = MaxLevel(Problem);
  if (m > BoundedSearchMaxLevel)
    return false;
  if (Control) {
    TSearchProgress::Start(*Control, m); // the straightforward search starts it again if need be
    if (Control->StopRequested()) {
      TSearchProgress::Finish(*Control, 0);
      return true;
    }
  }
  const unsigned Threads = SearchThreads(ThreadCount, TSearchControl::PlanCount(m));

  TSearchCube Prepared(Problem);
  const TTablesBuild Build = Prepared.SetUp(Control, Threads, Limits);
  if (Build == TTablesBuild::Declined)
    return false;
  if (Build == TTablesBuild::Stopped) {
    TSearchProgress::Finish(*Control, 0);
    return true;
  }
  const TPlanCube Cube = Prepared.Cube();
  const int64_t Side = Cube.Side;
  int64_t SlicesPerChunk = 1;
  while (SlicesPerChunk < MaxSlicesPerChunk &&
         SlicesPerChunk * 2 * ChunksPerThread * static_cast<int64_t>(Threads) <= Side)
    SlicesPerChunk *= 2;
  if (Threads <= 1 || SlicesPerChunk >= Side) {
    SearchOnCallerThread(Cube, OnImprovement, Control);
    return true;
  }
  TStart Start{0, 0.0};
  if (Alone > 0) {
    const std::optional<TStart> Later = SearchAlone(Cube, OnImprovement, Control, Alone, AloneFor * Threads / 2);
    if (!Later)
      return true;
    Start = *Later;
  }
  SearchInChunks(Cube, OnImprovement, Control, Threads, SlicesPerChunk, Start);
  return true;
}

} // namespace

bool SearchBestPlanBounded(const TStockProblem &Problem, const TImprovementEvent &OnImprovement,
                           TSearchControl *Control, unsigned ThreadCount) {
  // The threads chosen here: the others only once the search proves long.
  return SearchBounded(Problem, OnImprovement, Control, ThreadCount, nullptr, ThreadCount == 0 ? AloneWork : 0,
                       AloneTime);
}

bool SearchBestPlanBoundedAfter(const TStockProblem &Problem, const TImprovementEvent &OnImprovement,
                                TSearchControl *Control, unsigned ThreadCount, uint64_t AloneWork) {
  return SearchBounded(Problem, OnImprovement, Control, ThreadCount, nullptr, AloneWork);
}

bool SearchBestPlanBounded(const TStockProblem &Problem, const TImprovementEvent &OnImprovement,
                           TSearchControl *Control, unsigned ThreadCount, const TLimitCuts &Limits) {
  return SearchBounded(Problem, OnImprovement, Control, ThreadCount, &Limits, ThreadCount == 0 ? AloneWork : 0,
                       AloneTime);
}
