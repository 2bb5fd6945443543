// The ranges of a best plan's prices: against the envelope of every plan's
// line built directly, against the search on the problem with one price
// moved just inside and just beyond each end, and at ties, at the floor
// and when stopped.

#include "tests/support/ModelTestSupport.h"
#include "tests/support/ProblemMaker.h"

#include "model/PlanReport.h"
#include "model/PriceRanges.h"
#include "model/SearchLimits.h"
#include "model/TopPlans.h"
#include "core/Exceptions.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cmath>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>

namespace {

using LD = long double;

constexpr TPriceKind Kinds[3] = {TPriceKind::Purchase, TPriceKind::Sale, TPriceKind::HandBack};

const char *KindName(TPriceKind Kind) {
  switch (Kind) {
  case TPriceKind::Purchase: return "purchase";
  case TPriceKind::Sale: return "sale";
  case TPriceKind::HandBack: break;
  }
  return "hand-back";
}

std::string PlanText(const TOrderPlan &P) {
  std::ostringstream Out;
  Out << '(' << P.Stock[0] << ", " << P.Stock[1] << ", " << P.Stock[2] << ')';
  return Out.str();
}

bool SamePlan(const TOrderPlan &A, const TOrderPlan &B) { return AsArray(A) == AsArray(B); }

// The best plan the search reports last, or ordering nothing.
TOrderPlan BestPlan(const TStockProblem &Problem) {
  TOrderPlan Best{};
  SearchBestPlan(Problem, [&](const TOrderPlan &Plan, const TPlanOutcome &) { Best = Plan; });
  return Best;
}

double &Field(TStockProblem &Problem, TPriceKind Kind, int t) {
  switch (Kind) {
  case TPriceKind::Purchase: return Problem.PurchasePrice[t];
  case TPriceKind::Sale: return Problem.SalePrice[t];
  case TPriceKind::HandBack: break;
  }
  return Problem.ReturnPrice[t];
}

// A plan's slope in one price, in copies: the evaluation's quantities,
// which are 100 x copies (ReportPlan's figures before they are rounded).
LD Slope(const TPlanOutcome &Outcome, const TOrderPlan &Plan, TPriceKind Kind, int t) {
  switch (Kind) {
  case TPriceKind::Purchase: return -static_cast<LD>(Plan.Stock[t]);
  case TPriceKind::Sale: return (static_cast<LD>(Outcome.Sold[t]) + Outcome.Extra[t]) * 0.01L;
  case TPriceKind::HandBack: break;
  }
  return static_cast<LD>(Outcome.Leftover[t]) * 0.01L;
}

// The envelope built from every plan's line: each end and the plan beyond
// it, as the header says.
struct TEnvelopeEnd {
  LD At;
  TOrderPlan Beyond;
};

struct TLine {
  TOrderPlan Plan;
  LD Total, Slope;
};

std::vector<TLine> EveryLine(const TStockProblem &Problem, TPriceKind Kind, int t) {
  std::vector<TLine> Lines;
  const int32_t m = MaxLevel(Problem);
  for (int32_t a = 0; a <= m; ++a)
    for (int32_t b = 0; b <= m; ++b)
      for (int32_t c = 0; c <= m; ++c) {
        const TOrderPlan Q{{a, b, c}};
        const TPlanOutcome Outcome = EvaluatePlan(Problem, Q);
        Lines.push_back({Q, Outcome.Total, Slope(Outcome, Q, Kind, t)});
      }
  return Lines;
}

// Direction +1: the end above; -1 below, not below Floor (nullopt when the
// range reaches it or, above, has no end).
std::optional<TEnvelopeEnd> EnvelopeEnd(const std::vector<TLine> &Lines, const TLine &Own, LD Value, int Direction,
                                        LD Floor) {
  std::optional<LD> Nearest;
  const TLine *NearestLine = nullptr;
  for (const TLine &Q : Lines) {
    if (!(Direction * (Q.Slope - Own.Slope) > 0))
      continue;
    const LD At = Value + (Own.Total - Q.Total) / (Q.Slope - Own.Slope);
    if (!Nearest || Direction * At < Direction * *Nearest) {
      Nearest = At;
      NearestLine = &Q;
    }
  }
  if (!Nearest || (Direction < 0 && *Nearest <= Floor))
    return std::nullopt;
  // Crossings within 2^-44 of the nearest, or of the roundings of the two
  // crossings (2^-50 of the totals over the difference of the slopes),
  // lie together; beyond them the steepest earns most.
  const auto Rounding = [&](const TLine &Q) {
    return 0x1p-50L * (std::fabs(Own.Total) + std::fabs(Q.Total)) / std::fabs(Q.Slope - Own.Slope);
  };
  const LD Width = 0x1p-44L * std::max(std::fabs(*Nearest), std::fabs(Value)) + Rounding(*NearestLine);
  std::optional<TLine> Beyond;
  for (const TLine &Q : Lines) {
    if (!(Direction * (Q.Slope - Own.Slope) > 0))
      continue;
    const LD At = Value + (Own.Total - Q.Total) / (Q.Slope - Own.Slope);
    if (Direction * (At - *Nearest) > Width + Rounding(Q))
      continue;
    if (!Beyond || Direction * Q.Slope > Direction * Beyond->Slope)
      Beyond = Q; // of equal slopes, the first in loop order
  }
  return TEnvelopeEnd{*Nearest, Beyond->Plan};
}

testing::AssertionResult Near(double Actual, LD Expected) {
  if (std::isinf(Actual) && std::isinf(static_cast<double>(Expected)))
    return testing::AssertionSuccess();
  if (std::fabs(static_cast<LD>(Actual) - Expected) <= 0x1p-40L * std::fabs(Expected))
    return testing::AssertionSuccess();
  return testing::AssertionFailure() << Shortest(Actual) << " is not within 2^-40 of "
                                     << Shortest(static_cast<double>(Expected));
}

// Compares the ranges with the envelope of every plan's line.
testing::AssertionResult SameAsEnvelope(const TStockProblem &Problem, const TOrderPlan &Plan,
                                        const std::vector<TPriceRange> &Ranges) {
  if (Ranges.size() != 9)
    return testing::AssertionFailure() << Ranges.size() << " ranges";
  for (int i = 0; i < 9; ++i) {
    const TPriceRange &R = Ranges[static_cast<size_t>(i)];
    const TPriceKind Kind = Kinds[i / 3];
    const int t = i % 3;
    const std::string Name = std::string(KindName(Kind)) + " price of title " + std::to_string(t);
    if (R.Kind != Kind || R.Title != t)
      return testing::AssertionFailure() << "entry " << i << " is not the " << Name;
    const LD Value = PriceOf(Problem, Kind, t);
    if (R.Value != PriceOf(Problem, Kind, t))
      return testing::AssertionFailure() << Name << ": value " << Shortest(R.Value);
    const std::vector<TLine> Lines = EveryLine(Problem, Kind, t);
    const TPlanOutcome Outcome = EvaluatePlan(Problem, Plan);
    const TLine Own{Plan, Outcome.Total, Slope(Outcome, Plan, Kind, t)};
    const LD Floor = std::min<LD>(0, Value);
    const std::optional<TEnvelopeEnd> Above = EnvelopeEnd(Lines, Own, Value, 1, Floor);
    const std::optional<TEnvelopeEnd> Below = EnvelopeEnd(Lines, Own, Value, -1, Floor);
    const LD High = Above ? Above->At : HUGE_VALL, Low = Below ? Below->At : Floor;
    const TOrderPlan AbovePlan = Above ? Above->Beyond : Plan, BelowPlan = Below ? Below->Beyond : Plan;
    // An end where the plans' totals near the double range is out of
    // reach and may count as none.
    const bool OutOfReach =
        High > 0x1p40L * std::max<LD>(1, std::fabs(Value)) && std::isinf(R.High) && SamePlan(R.AbovePlan, Plan);
    if (const testing::AssertionResult Result = Near(R.High, High); !Result && !OutOfReach)
      return testing::AssertionFailure() << Name << ", high: " << Result.message();
    if (const testing::AssertionResult Result = Near(R.Low, Low); !Result)
      return testing::AssertionFailure() << Name << ", low: " << Result.message();
    if (!SamePlan(R.AbovePlan, AbovePlan) && !OutOfReach)
      return testing::AssertionFailure() << Name << ": above " << Shortest(R.High) << " " << PlanText(R.AbovePlan)
                                         << ", the envelope's " << PlanText(AbovePlan);
    if (!SamePlan(R.BelowPlan, BelowPlan))
      return testing::AssertionFailure() << Name << ": below " << Shortest(R.Low) << " " << PlanText(R.BelowPlan)
                                         << ", the envelope's " << PlanText(BelowPlan);
  }
  return testing::AssertionSuccess();
}

// Values the bounded search declines, or that overflow a plan, or a plan
// that some plan beats (ordering nothing, with negative levels, say).
bool NoRanges(const TStockProblem &Problem, const TOrderPlan &Plan) {
  const double Own = EvaluatePlan(Problem, Plan).Total;
  const int32_t m = MaxLevel(Problem);
  for (int32_t a = 0; a <= m; ++a)
    for (int32_t b = 0; b <= m; ++b)
      for (int32_t c = 0; c <= m; ++c)
        if (EvaluatePlan(Problem, {{a, b, c}}).Total > Own)
          return true;
  for (int t = 0; t < TitleCount; ++t) {
    for (const double V : {Problem.PurchasePrice[t], Problem.SalePrice[t], Problem.ReturnPrice[t]})
      if (std::fabs(V) > 1e100)
        return true;
    for (int k = 0; k < UsedLevels(Problem); ++k)
      if (std::fabs(Problem.Frequency[t][k]) > 1e100)
        return true;
  }
  return false;
}

// Whether some plan overflows (checked on the corners and the search).
bool Overflows(const TStockProblem &Problem) {
  try {
    BestPlan(Problem);
    const int32_t m = MaxLevel(Problem);
    for (const int32_t a : {0, m})
      for (const int32_t b : {0, m})
        for (const int32_t c : {0, m})
          ReportPlan(Problem, {{a, b, c}});
  } catch (const EOverflow &) {
    return true;
  }
  return false;
}

TEST(PriceRangesEnvelope, RandomSmallProblemsMatchEveryPlansEnvelope) {
  const uint64_t Seed = TestSeed();
  TRandomProblems Random(Seed);
  int Compared = 0;
  const int Cases = SanitizedBuild ? 60 : 300;
  for (int Case = 0; Case < Cases; ++Case) {
    const TStockProblem Problem = Random.Make(TRandomProblems::TSize::Small);
    if (Overflows(Problem))
      continue;
    const TOrderPlan Plan = BestPlan(Problem);
    // On one thread, and on several, where the box searches are cut into
    // chunks of a slice or two for the threads without a price.
    TSearchControl Control;
    Control.SetThreadCount(Case % 2 == 0 ? 1 : 3);
    const std::vector<TPriceRange> Ranges = PriceRanges(Problem, Plan, &Control);
    if (Ranges.empty()) {
      EXPECT_TRUE(NoRanges(Problem, Plan)) << "no ranges, case " << Case << ", seed " << Seed;
      continue;
    }
    ASSERT_TRUE(SameAsEnvelope(Problem, Plan, Ranges)) << "case " << Case << ", seed " << Seed;
    ++Compared;
  }
  EXPECT_GT(Compared, Cases / 2);
}

TEST(PriceRangesEnvelope, ExampleMatchesEveryPlansEnvelope) {
  const TStockProblem Problem = InitialExample();
  const TOrderPlan Plan = BestPlan(Problem);
  EXPECT_TRUE(SameAsEnvelope(Problem, Plan, PriceRanges(Problem, Plan)));
}

// The best total of a problem, 0 or less included.
double BestTotal(const TStockProblem &Problem) { return SearchTopPlans(Problem, 1).front().Outcome.Total; }

// Whether Other beats Plan at the moved price At, or their lines say it
// beats it by less than the evaluation can tell.
testing::AssertionResult BeatsThere(const TStockProblem &Problem, const TStockProblem &At, const TOrderPlan &Plan,
                                    const TOrderPlan &Other, TPriceKind Kind, int t) {
  const double Own = EvaluatePlan(At, Plan).Total, Theirs = EvaluatePlan(At, Other).Total;
  if (Theirs > Own)
    return testing::AssertionSuccess();
  const double Value = PriceOf(Problem, Kind, t), Price = PriceOf(At, Kind, t);
  const double Gain = LineTotal(PlanPriceLine(Problem, Other, Kind, t), Value, Price) -
                      LineTotal(PlanPriceLine(Problem, Plan, Kind, t), Value, Price);
  if (Theirs == Own && std::fabs(Gain) <= 1e-12 * std::fabs(Own))
    return testing::AssertionSuccess();
  return testing::AssertionFailure() << PlanText(Other) << " " << Shortest(Theirs) << " against " << PlanText(Plan)
                                     << " " << Shortest(Own) << " at " << Shortest(Price) << ", the lines' gain "
                                     << Shortest(Gain);
}

// The problem with one price moved to Price.
TStockProblem Moved(const TStockProblem &Problem, TPriceKind Kind, int t, double Price) {
  TStockProblem Out = Problem;
  Field(Out, Kind, t) = Price;
  return Out;
}

// A relative 1e-9 inside each end, no plan beats Plan; as far beyond an
// end that bounds, the plan beyond it does.
// Lines that cross Plan's at nearly one price: title 0 sells nothing more
// beyond 5 copies and nobody switches, so each copy more earns the
// hand-back price less the purchase price, and every plan with more copies
// of it crosses Plan's line where the two prices meet, the crossings
// apart by their totals' roundings alone (totals in the thousands). The
// plan beyond was the one whose rounded crossing came first, (12, 0, 14)
// say, rather than the one that earns most just beyond: the most copies.
struct TTogetherRow {
  const char *Name;
  double Purchase; // of title 0, where the lines cross
  double Sale;     // of titles 1 and 2, which set the totals' size
};
void PrintTo(const TTogetherRow &R, std::ostream *Out) { *Out << R.Name; }

class PriceRangesTogether : public testing::TestWithParam<TTogetherRow> {};

TEST_P(PriceRangesTogether, PlanBeyondEarnsMostJustBeyond) {
  const TTogetherRow &Row = GetParam();
  TStockProblem P = EmptyProblem({0, 5, 10, 20});
  P.Frequency[0][0] = P.Frequency[0][1] = 50;
  for (int t = 1; t < TitleCount; ++t)
    for (int k = 0; k < 4; ++k)
      P.Frequency[t][k] = 25;
  for (int t = 0; t < TitleCount; ++t) {
    P.PurchasePrice[t] = t == 0 ? Row.Purchase : Row.Sale / 7;
    P.SalePrice[t] = t == 0 ? 1 : Row.Sale;
    P.ReturnPrice[t] = t == 0 ? Row.Purchase / 3 : 0;
  }
  const TOrderPlan Plan = BestPlan(P);
  ASSERT_EQ(Plan.Stock[0], 5);
  const std::vector<TPriceRange> Ranges = PriceRanges(P, Plan);
  ASSERT_EQ(Ranges.size(), 9u);
  const TPriceRange &R = Ranges[2 * TitleCount]; // the hand-back price of title 0
  // The end lies where the prices meet, but for the totals' roundings.
  EXPECT_NEAR(R.High, Row.Purchase, 1e-9 * Row.Purchase);
  // Just beyond it, the best plan is the one beyond.
  const TStockProblem Beyond = Moved(P, TPriceKind::HandBack, 0, R.High + 1e-9 * R.High);
  const TOrderPlan Best = BestPlan(Beyond);
  EXPECT_EQ(AsArray(R.AbovePlan), AsArray(Best)) << PlanText(R.AbovePlan) << " against " << PlanText(Best);
  EXPECT_EQ(R.AbovePlan.Stock[0], 20);
  EXPECT_TRUE(SameAsEnvelope(P, Plan, Ranges));
}
const TTogetherRow TogetherRows[] = {
    {"Kopecks", 0.0233, 1000.0 / 3},
    {"Tenths", 0.3, 3000.0 / 7},
    {"SmallTotals", 0.0233, 10.0 / 3},
};
INSTANTIATE_TEST_SUITE_P(Rows, PriceRangesTogether, testing::ValuesIn(TogetherRows),
                         [](const auto &Info) { return std::string(Info.param.Name); });

TEST(PriceRangesProperty, MiddlingProblemsHoldInsideAndLoseBeyond) {
  const uint64_t Seed = TestSeed();
  TRandomProblems Random(Seed);
  int Ends = 0;
  for (int Case = 0; Case < (SanitizedBuild ? 4 : 25); ++Case) {
    const TStockProblem Problem = Random.Make(TRandomProblems::TSize::Middling);
    if (Overflows(Problem))
      continue;
    const TOrderPlan Plan = BestPlan(Problem);
    const std::vector<TPriceRange> Ranges = PriceRanges(Problem, Plan);
    if (Ranges.empty()) {
      EXPECT_TRUE(NoRanges(Problem, Plan)) << "no ranges, case " << Case << ", seed " << Seed;
      continue;
    }
    ASSERT_EQ(Ranges.size(), 9u);
    for (const TPriceRange &R : Ranges) {
      const std::string Name = std::string(KindName(R.Kind)) + " price of title " + std::to_string(R.Title) +
                               ", case " + std::to_string(Case) + ", seed " + std::to_string(Seed);
      // A relative 1e-9 of the end, or of the value where the end is 0.
      const auto Step = [&](double End) { return 1e-9 * std::max(std::fabs(End), std::fabs(R.Value)); };
      ASSERT_LE(R.Low, R.Value) << Name;
      ASSERT_GE(R.High, R.Value) << Name;
      for (const double End : {R.Low, R.High}) {
        if (std::isinf(End))
          continue;
        const double Inside = End == R.Low ? std::min(R.Value, End + Step(End)) : std::max(R.Value, End - Step(End));
        const TStockProblem At = Moved(Problem, R.Kind, R.Title, Inside);
        const double Own = EvaluatePlan(At, Plan).Total;
        // The search's own roundings aside: nothing beats the plan by more.
        EXPECT_LE(BestTotal(At), Own + 1e-12 * std::max(1.0, std::fabs(Own))) << Name << " at " << Shortest(Inside);
      }
      const bool LowBounds = !SamePlan(R.BelowPlan, Plan), HighBounds = !SamePlan(R.AbovePlan, Plan);
      if (HighBounds) {
        const TStockProblem At = Moved(Problem, R.Kind, R.Title, R.High + Step(R.High));
        EXPECT_TRUE(BeatsThere(Problem, At, Plan, R.AbovePlan, R.Kind, R.Title)) << Name << ", above";
        ++Ends;
      } else {
        EXPECT_TRUE(std::isinf(R.High)) << Name;
      }
      if (LowBounds) {
        const TStockProblem At = Moved(Problem, R.Kind, R.Title, R.Low - Step(R.Low));
        EXPECT_TRUE(BeatsThere(Problem, At, Plan, R.BelowPlan, R.Kind, R.Title)) << Name << ", below";
        ++Ends;
      } else {
        EXPECT_EQ(R.Low, std::min(0.0, R.Value)) << Name;
      }
    }
  }
  EXPECT_GT(Ends, SanitizedBuild ? 10 : 100);
}

// Title 2 alone: demand always 10 copies, bought at 0.5, sold at 1,
// handed back at 0.5, so that every stock from 10 to 20 has the total 5
// and every stock below 10 crosses the plan (0, 0, 10) at one price.
TStockProblem TiedStocks() {
  TStockProblem P{};
  P.LevelCount = 2;
  P.Level[0] = 10;
  P.Level[1] = 20;
  P.Frequency[2][0] = 100;
  for (int t = 0; t < 2; ++t) {
    P.PurchasePrice[t] = 1;
    P.SalePrice[t] = 2;
  }
  P.PurchasePrice[2] = 0.5;
  P.SalePrice[2] = 1;
  P.ReturnPrice[2] = 0.5;
  return P;
}

enum class TCase { Example, TiedStocks };

TStockProblem Make(TCase Case) { return Case == TCase::Example ? InitialExample() : TiedStocks(); }

struct TRangeRow {
  const char *Name;
  TCase Case;
  TPriceKind Kind;
  int Title;
  double Low, High;
  Plan3 Below, Above;
};

void PrintTo(const TRangeRow &Row, std::ostream *Out) { *Out << Row.Name; }

constexpr double Inf = HUGE_VAL;

class PriceRangesTable : public testing::TestWithParam<TRangeRow> {};

// The header's examples and the ties: each end and the plans beyond.
TEST_P(PriceRangesTable, EndsAndPlansBeyond) {
  const TRangeRow &Row = GetParam();
  const TStockProblem Problem = Make(Row.Case);
  const TOrderPlan Plan = BestPlan(Problem);
  const std::vector<TPriceRange> Ranges = PriceRanges(Problem, Plan);
  ASSERT_EQ(Ranges.size(), 9u);
  const TPriceRange &R = Ranges[static_cast<size_t>(static_cast<int>(Row.Kind) * 3 + Row.Title)];
  EXPECT_EQ(R.Kind, Row.Kind);
  EXPECT_EQ(R.Title, Row.Title);
  EXPECT_EQ(R.Value, PriceOf(Problem, Row.Kind, Row.Title));
  EXPECT_TRUE(Near(R.Low, Row.Low));
  EXPECT_TRUE(Near(R.High, Row.High));
  EXPECT_EQ(AsArray(R.BelowPlan), Row.Below) << PlanText(R.BelowPlan);
  EXPECT_EQ(AsArray(R.AbovePlan), Row.Above) << PlanText(R.AbovePlan);
}

constexpr Plan3 Best{31, 0, 30};

INSTANTIATE_TEST_SUITE_P(
    Rows, PriceRangesTable,
    testing::Values(
        TRangeRow{"ExamplePurchase0",
                  TCase::Example,
                  TPriceKind::Purchase,
                  0,
                  0.5 - (45.2992 - 43.204) / 9,
                  0.5 + (45.2992 - 38.6464) / 31,
                  {40, 0, 30},
                  {0, 24, 27}},
        TRangeRow{"ExamplePurchase1NoPlanSteeper",
                  TCase::Example,
                  TPriceKind::Purchase,
                  1,
                  0.57182222222222245,
                  Inf,
                  {24, 18, 22},
                  Best},
        TRangeRow{"ExamplePurchase2",
                  TCase::Example,
                  TPriceKind::Purchase,
                  2,
                  0.55807999999999969,
                  1.2883999999999993,
                  {30, 0, 40},
                  {24, 18, 22}},
        TRangeRow{"ExampleSale0",
                  TCase::Example,
                  TPriceKind::Sale,
                  0,
                  0.78438502673796795,
                  2.6628571428571246,
                  {0, 24, 27},
                  {40, 0, 30}},
        TRangeRow{"ExampleSale1ReachesZero",
                  TCase::Example,
                  TPriceKind::Sale,
                  1,
                  0,
                  1.2 + (45.2992 - 42.992) / 18,
                  Best,
                  {24, 18, 22}},
        TRangeRow{"ExampleSale2",
                  TCase::Example,
                  TPriceKind::Sale,
                  2,
                  1.7098591549295781,
                  4.0563245823389016,
                  {24, 18, 22},
                  {0, 0, 35}},
        TRangeRow{
            "ExampleHandBack0", TCase::Example, TPriceKind::HandBack, 0, 0, 0.47069767441860172, Best, {40, 0, 30}},
        TRangeRow{
            "ExampleHandBack1", TCase::Example, TPriceKind::HandBack, 1, 0, 0.87500854700854702, Best, {20, 50, 20}},
        TRangeRow{
            "ExampleHandBack2", TCase::Example, TPriceKind::HandBack, 2, 0, 0.89602612955906313, Best, {30, 1, 38}},
        // Stocks 10 to 20 tied at the price: the range ends there, and the
        // plan beyond is the steepest of them (the flattest below).
        TRangeRow{"TiedAtValuePurchase", TCase::TiedStocks, TPriceKind::Purchase, 2, 0.5, 1, {0, 0, 20}, {0, 0, 0}},
        TRangeRow{"TiedAtValueHandBack", TCase::TiedStocks, TPriceKind::HandBack, 2, 0, 0.5, {0, 0, 10}, {0, 0, 20}},
        // Every stock below 10 crosses at 0.5: the flattest, none, beyond.
        TRangeRow{"AllCrossAtOnePriceSale", TCase::TiedStocks, TPriceKind::Sale, 2, 0.5, Inf, {0, 0, 0}, {0, 0, 10}}),
    [](const testing::TestParamInfo<TRangeRow> &Info) { return std::string(Info.param.Name); });

TEST(PriceRangesTies, TiedStocksAreTiedToTheBit) {
  const TStockProblem Problem = TiedStocks();
  EXPECT_EQ(AsArray(BestPlan(Problem)), (Plan3{0, 0, 10}));
  for (int32_t q = 10; q <= 20; ++q)
    EXPECT_EQ(EvaluatePlan(Problem, {{0, 0, q}}).Total, 5) << q;
}

TEST(PriceRangesPlan, NotABestPlanHasNoRanges) {
  const TStockProblem Problem = InitialExample();
  for (const TOrderPlan &Plan :
       {TOrderPlan{{0, 0, 0}}, TOrderPlan{{31, 0, 29}}, TOrderPlan{{31, 0, 51}}, TOrderPlan{{-1, 0, 30}}})
    EXPECT_TRUE(PriceRanges(Problem, Plan).empty()) << PlanText(Plan);
}

TEST(PriceRangesStop, StopBeforeTheStartFindsNothing) {
  const TStockProblem Problem = InitialExample();
  TSearchControl Control;
  Control.RequestStop();
  EXPECT_TRUE(PriceRanges(Problem, BestPlan(Problem), &Control).empty());
  EXPECT_TRUE(Control.Stopped());
  EXPECT_EQ(Control.Examined(), 0u);
}

// The box searches are cut into chunks for the threads that have no price
// of their own, each chunk with the best the chunks found so far: the
// ranges must not depend on how many threads there are, nor on the order
// in which the chunks hand their plans over.
TEST(PriceRangesThreads, AnyThreadCountGivesTheSameRanges) {
  const uint64_t Seed = TestSeed();
  TRandomProblems Random(Seed);
  for (int Case = 0; Case < (SanitizedBuild ? 3 : 12); ++Case) {
    // Every other case the example with drawn prices and larger stocks, so
    // that every thread has chunks of slices to take.
    TStockProblem Problem = Random.Make(TRandomProblems::TSize::Middling);
    if (Case % 2 == 1) {
      Problem = InitialExample();
      const int32_t Top = SanitizedBuild ? Random.Pick(100, 300) : Random.Pick(300, 1500);
      for (int k = 0; k < Problem.LevelCount; ++k)
        Problem.Level[k] = Top * k / (Problem.LevelCount - 1);
      for (int t = 0; t < TitleCount; ++t) {
        Problem.PurchasePrice[t] = Random.Pick(1, 20) * 0.1;
        Problem.SalePrice[t] = Problem.PurchasePrice[t] + Random.Pick(1, 20) * 0.1;
        Problem.ReturnPrice[t] = Problem.PurchasePrice[t] * Random.Pick(0, 4) * 0.2;
      }
    }
    if (Overflows(Problem))
      continue;
    const TOrderPlan Plan = BestPlan(Problem);
    const auto RangesOn = [&](unsigned Threads) {
      TSearchControl Control;
      Control.SetThreadCount(Threads);
      return PriceRanges(Problem, Plan, &Control);
    };
    const std::vector<TPriceRange> One = RangesOn(1);
    for (const unsigned Threads : {2u, 5u, 16u}) {
      const std::vector<TPriceRange> Many = RangesOn(Threads);
      ASSERT_EQ(Many.size(), One.size()) << Threads << " threads, case " << Case << ", seed " << Seed;
      for (size_t i = 0; i < One.size(); ++i) {
        const std::string Name = std::string(KindName(One[i].Kind)) + " price of title " +
                                 std::to_string(One[i].Title) + ", " + std::to_string(Threads) + " threads, case " +
                                 std::to_string(Case) + ", seed " + std::to_string(Seed);
        EXPECT_EQ(Many[i].Low, One[i].Low) << Name;
        EXPECT_EQ(Many[i].High, One[i].High) << Name;
        EXPECT_EQ(AsArray(Many[i].BelowPlan), AsArray(One[i].BelowPlan)) << Name;
        EXPECT_EQ(AsArray(Many[i].AbovePlan), AsArray(One[i].AbovePlan)) << Name;
      }
    }
  }
}

// Every copy of every title is sold at what it cost, up to the largest
// level: every plan's total is 0 to the bit. No bound can rule out a box
// of plans that may beat, or tie with, a plan: the ranges of (0, 0, 0)
// would take the evaluation of all 1.8 x 10^16 plans, far beyond any
// plausible time.
TStockProblem TiedEverywhere(int32_t m) {
  TStockProblem P = EmptyProblem({0, m});
  for (int t = 0; t < TitleCount; ++t) {
    P.PurchasePrice[t] = P.SalePrice[t] = 1;
    P.ReturnPrice[t] = 0.5;
    P.Frequency[t][1] = 100;
  }
  return P;
}

// A stop from another thread once the first end is found: what comes back
// are ranges found whole, as a run to the end finds them, fewer than nine
// when the stop came in time (a search that ends first is complete).
TEST(PriceRangesStop, StopFromOtherThreadsKeepsWholeRanges) {
  TStockProblem Problem = InitialExample();
  const int32_t Top = SanitizedBuild ? 3000 : 10000;
  for (int k = 0; k < 6; ++k)
    Problem.Level[k] = Top * k / 5;
  const TOrderPlan Plan = BestPlan(Problem);
  const std::vector<TPriceRange> Whole = PriceRanges(Problem, Plan);
  ASSERT_EQ(Whole.size(), 9u);
  for (const unsigned Threads : {1u, 4u}) {
    TSearchControl Control;
    Control.SetThreadCount(Threads);
    std::jthread Stopper([&](std::stop_token Token) {
      while (!Token.stop_requested() && Control.Examined() == 0)
        std::this_thread::yield();
      Control.RequestStop();
    });
    const std::vector<TPriceRange> Part = PriceRanges(Problem, Plan, &Control);
    Stopper.request_stop();
    if (Control.Stopped()) {
      EXPECT_LT(Control.Examined(), Control.Total());
      EXPECT_LT(Part.size(), 9u);
    } else {
      EXPECT_EQ(Part.size(), 9u) << Threads << " threads";
    }
    for (const TPriceRange &R : Part) {
      const TPriceRange &W = Whole[static_cast<size_t>(static_cast<int>(R.Kind) * 3 + R.Title)];
      EXPECT_EQ(R.Low, W.Low);
      EXPECT_EQ(R.High, W.High);
      EXPECT_EQ(AsArray(R.BelowPlan), AsArray(W.BelowPlan));
      EXPECT_EQ(AsArray(R.AbovePlan), AsArray(W.AbovePlan));
    }
  }
}

// A stop from another thread once the ranges have begun, of a plan whose
// ranges cannot be found in any plausible time: they stop, whatever the
// machine's speed, with fewer than nine ranges.
TEST(PriceRangesStop, StopFromOtherThreadsEndsRangesThatCannotEnd) {
  const int32_t m = BoundedSearchMaxLevel;
  const TStockProblem Problem = TiedEverywhere(m);
  for (const TOrderPlan &Tied : {TOrderPlan{{0, 0, 0}}, TOrderPlan{{m, 1, 77}}, TOrderPlan{{m, m, m}}})
    ASSERT_EQ(EvaluatePlan(Problem, Tied).Total, 0.0);
  for (const unsigned Threads : {1u, 4u}) {
    TSearchControl Control;
    Control.SetThreadCount(Threads);
    std::jthread Stopper([&](std::stop_token Token) {
      // Total() is set as the ranges begin.
      while (!Token.stop_requested() && Control.Total() == 0)
        std::this_thread::yield();
      Control.RequestStop();
    });
    const std::vector<TPriceRange> Part = PriceRanges(Problem, {{0, 0, 0}}, &Control);
    Stopper.request_stop();
    EXPECT_TRUE(Control.Stopped()) << Threads << " threads";
    EXPECT_EQ(Control.Total(), TSearchControl::PlanCount(m));
    EXPECT_LT(Control.Examined(), Control.Total());
    EXPECT_LT(Part.size(), 9u);
  }
}

} // namespace
