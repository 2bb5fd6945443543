#include "cases/CaseSolution.h"

#include "model/CalculationAnswer.h"
#include "model/PlanEvaluation.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace {

// A control for one search that Stop stops too.
class TStoppableControl {
public:
  TStoppableControl(unsigned Threads, std::stop_token Stop)
      : stop_(std::move(Stop), [this] { Control.RequestStop(); }) {
    Control.SetThreadCount(Threads);
  }
  TSearchControl Control;

private:
  std::stop_callback<std::function<void()>> stop_;
};

} // namespace

std::optional<TRankedPlan> BestPlanOf(const TStockProblem &Problem, const TPlanLimits &Limits, unsigned Threads,
                                      uint64_t *Examined, uint64_t *Improvements, std::stop_token Stop, bool *Stopped) {
  TStoppableControl Search(Threads, Stop);
  const TCalculationAnswer Answer = AnswerCalculation(Problem, Limits, Search.Control);
  if (Examined)
    *Examined = Answer.Examined;
  if (Improvements)
    *Improvements = Answer.Improvements;
  if (Stopped)
    *Stopped = Answer.Stopped;
  // A search stopped before any improvement: ordering nothing, where the
  // limits allow it, is the best plan so far (the line says it is not
  // proven best).
  if (!Answer.Best && Answer.Stopped) {
    const TOrderPlan Nothing{};
    if (!HasLimits(Limits) || MeetsLimits(Problem, Limits, Nothing))
      return TRankedPlan{Nothing, EvaluatePlan(Problem, Nothing)};
  }
  return Answer.Best;
}

void AddWarnings(TCaseSolution &Solution, const std::vector<TInputWarning> &Warnings) {
  if (Solution.NoPlanMeetsLimits || Solution.StoppedBeforeAPlan)
    return;
  for (const TInputWarning &W : Warnings)
    Solution.Warnings.push_back({W, false});
}

std::string LimitName(const TLimitRef &Limit) {
  const std::string Name = LimitKindName(Limit.Kind);
  return Limit.Title < 0 ? Name : Name + "[" + std::to_string(Limit.Title) + "]";
}

// A case's time bound: Token() is stopped through Stop, or when Seconds
// (above 0) have passed. A bound shorter than the clock's tick has run out
// at once, before any work starts.
class TCaseClock {
public:
  TCaseClock(double Seconds, std::stop_token Stop) : caller_(std::move(Stop), [this] { bound_.request_stop(); }) {
    if (!(Seconds > 0))
      return;
    // About 31 years: beyond that no case runs, and the clock's count
    // would overflow.
    const auto Bound = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(std::min(Seconds, 1e9)));
    if (Bound <= std::chrono::steady_clock::duration::zero()) {
      bound_.request_stop();
      return;
    }
    const auto End = std::chrono::steady_clock::now() + Bound;
    clock_ = std::jthread([this, End](std::stop_token Done) {
      std::mutex Mutex;
      std::condition_variable_any Wake;
      std::unique_lock Lock(Mutex);
      if (!Wake.wait_until(Lock, Done, End, [] { return false; }))
        if (!Done.stop_requested())
          bound_.request_stop();
    });
  }
  std::stop_token Token() const { return bound_.get_token(); }

private:
  std::stop_source bound_;
  std::stop_callback<std::function<void()>> caller_;
  std::jthread clock_; // last: stopped and joined first
};

TCaseSolution SolveCase(const TStockProblem &Problem, const TPlanLimits &Limits, const TSolveOptions &Options,
                        std::stop_token Stop) {
  const TCaseClock Clock(Options.CaseSeconds, std::move(Stop));
  const std::stop_token Token = Clock.Token();

  TCaseSolution S;
  bool Stopped = false;
  const std::optional<TRankedPlan> Best =
      BestPlanOf(Problem, Limits, Options.Threads, &S.Examined, &S.Improvements, Token, &Stopped);
  if (!Best) {
    S.Stopped = Stopped;
    S.StoppedBeforeAPlan = Stopped;
    S.NoPlanMeetsLimits = !Stopped;
    return S;
  }
  S.Best = *Best;
  S.Stopped = Stopped;
  for (const TInputWarning &W : CheckProblem(Problem))
    S.Warnings.push_back({W, IsSeriousWarning(Problem, W)});
  if (Options.Top > 0 && !S.Stopped) {
    TStoppableControl Ranking(Options.Threads, Token);
    S.Top = SearchTopPlans(Problem, Limits, Options.Top, &Ranking.Control);
    if (Ranking.Control.Stopped()) {
      S.Stopped = true;
      S.Top.clear();
    }
  }
  if (Options.Compare && !S.Stopped) {
    bool Unfinished = false;
    S.WithoutSwitching =
        BestPlanOf(WithoutSwitching(Problem), Limits, Options.Threads, nullptr, nullptr, Token, &Unfinished);
    if (Unfinished) {
      S.Stopped = true;
      S.WithoutSwitching.reset();
    }
  }
  if (Options.Breakdown)
    S.Breakdown = ReportPlan(Problem, S.Best.Plan);
  if (Options.Days && !S.Stopped) {
    TStoppableControl Days(Options.Threads, Token);
    S.Days = DayOutcomes(Problem, S.Best.Plan, &Days.Control);
    if (Days.Control.Stopped()) {
      S.Stopped = true;
      S.Days.reset();
    }
  }
  if (HasLimits(Limits) && !S.Stopped) {
    bool Unfinished = false;
    S.Unlimited = BestPlanOf(Problem, TPlanLimits{}, Options.Threads, nullptr, nullptr, Token, &Unfinished);
    if (Unfinished) {
      S.Stopped = true;
      S.Unlimited.reset();
    } else {
      S.Tight = TightLimits(Problem, Limits, S.Best.Plan);
    }
  }
  return S;
}

std::optional<TDayOutcomes> PlanDays(const TStockProblem &Problem, const TOrderPlan &Plan, const TSolveOptions &Options,
                                     std::stop_token Stop) {
  const TCaseClock Clock(Options.CaseSeconds, std::move(Stop));
  TStoppableControl Days(Options.Threads, Clock.Token());
  TDayOutcomes Outcomes = DayOutcomes(Problem, Plan, &Days.Control);
  if (Days.Control.Stopped())
    return std::nullopt;
  return Outcomes;
}
