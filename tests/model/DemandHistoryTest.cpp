// The demand estimated from a sales record: the header's examples and
// records worked out by hand, the faults, the straightforward transcription
// of the formula on random records, and the two ways of counting sales.

#include "tests/support/DemandReference.h"
#include "tests/support/NumberTestSupport.h"
#include "tests/support/ProblemMaker.h"

#include "model/DemandHistory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace {

// A probability worked out by hand.
struct Fraction {
  long long Num, Den;
  double Nearest() const { return static_cast<double>(Num) / static_cast<double>(Den); }
};

// Units in the last place between two doubles of the same sign.
long long UlpsApart(double A, double B) {
  long long Steps = 0;
  for (double X = std::min(A, B); X < std::max(A, B) && Steps < 1000; X = std::nextafter(X, INFINITY))
    ++Steps;
  return Steps;
}

// The first few days, "*" marking a sold-out one, and how many there are.
std::ostream &operator<<(std::ostream &Out, const std::vector<TSalesDay> &Days) {
  for (std::size_t i = 0; i < Days.size() && i < 8; ++i)
    Out << "(" << Days[i].Delivered << ", " << Days[i].Sold << ")" << (Days[i].Sold == Days[i].Delivered ? "* " : " ");
  if (Days.size() > 8)
    Out << "... (" << Days.size() << " days)";
  return Out;
}

// Count copies of each day, in order.
std::vector<TSalesDay> Repeated(std::initializer_list<std::pair<TSalesDay, int>> Runs) {
  std::vector<TSalesDay> Days;
  for (const auto &[Day, Count] : Runs)
    Days.insert(Days.end(), static_cast<std::size_t>(Count), Day);
  return Days;
}

struct EstimateCase {
  const char *Name;
  std::vector<TSalesDay> Days;
  std::vector<int32_t> Level;
  std::vector<Fraction> Probability;
  Fraction TailMass;
  int SoldOutDays;
  // With no sold-out day below any sale, every probability is the double
  // nearest to the fraction; otherwise within a unit in the last place.
  bool Exact;
};
void PrintTo(const EstimateCase &C, std::ostream *Out) { *Out << C.Name << " " << C.Days; }

class EstimateTable : public testing::TestWithParam<EstimateCase> {};

TEST_P(EstimateTable, GivesTheHandWorkedEstimate) {
  const EstimateCase &C = GetParam();
  const TDemandEstimate E = EstimateDemand(C.Days);
  EXPECT_EQ(E.Level, C.Level);
  ASSERT_EQ(E.Probability.size(), C.Probability.size());
  for (std::size_t k = 0; k < C.Probability.size(); ++k) {
    if (C.Exact) {
      EXPECT_TRUE(SameBits(E.Probability[k], C.Probability[k].Nearest()))
          << "level " << C.Level[k] << ": " << E.Probability[k];
    } else {
      EXPECT_LE(UlpsApart(E.Probability[k], C.Probability[k].Nearest()), 1)
          << "level " << C.Level[k] << ": " << E.Probability[k];
    }
  }
  EXPECT_LE(UlpsApart(E.TailMass, C.TailMass.Nearest()), C.Exact ? 0 : 1) << E.TailMass;
  EXPECT_EQ(E.Days, static_cast<int>(C.Days.size()));
  EXPECT_EQ(E.SoldOutDays, C.SoldOutDays);
}

INSTANTIATE_TEST_SUITE_P(
    Records, EstimateTable,
    testing::ValuesIn(std::vector<EstimateCase>{
        // The examples of DemandHistory.h.
        {"WorkedExample",
         {{10, 3}, {5, 5}, {10, 5}, {10, 7}, {6, 6}, {8, 8}},
         {3, 5, 7, 8},
         {{1, 6}, {1, 6}, {1, 3}, {1, 3}},
         {1, 3},
         3,
         false},
        {"NoDaySoldOut", {{10, 4}, {10, 6}, {10, 6}, {10, 9}}, {4, 6, 9}, {{1, 4}, {1, 2}, {1, 4}}, {0, 1}, 0, true},
        {"SoldOutAndObservedAtTheSameSale", {{10, 5}, {5, 5}, {10, 7}}, {5, 7}, {{1, 3}, {2, 3}}, {0, 1}, 1, false},
        {"EveryDaySoldOut", {{4, 4}, {6, 6}}, {6}, {{1, 1}}, {1, 1}, 2, false},
        {"ADayWithNothingDelivered", {{0, 0}, {5, 2}, {5, 4}}, {2, 4}, {{1, 2}, {1, 2}}, {0, 1}, 1, false},
        {"ObservedAndSoldOutAtTheTop", {{5, 4}, {5, 5}}, {4, 5}, {{1, 2}, {1, 2}}, {1, 2}, 1, true},
        {"NoDays", {}, {}, {}, {0, 1}, 0, true},
        // More records worked out by hand.
        {"NoDaySoldOutThirds", {{10, 1}, {10, 2}, {10, 2}}, {1, 2}, {{1, 3}, {2, 3}}, {0, 1}, 0, true},
        {"NoDaySoldOutSevenths",
         {{9, 0}, {9, 3}, {9, 3}, {9, 8}, {9, 8}, {9, 8}, {9, 1}},
         {0, 1, 3, 8},
         {{1, 7}, {1, 7}, {2, 7}, {3, 7}},
         {0, 1},
         0,
         true},
        // Sold out only at the top: the frequencies, the top's as the tail.
        {"OneSoldOutDayAtTheTop", {{10, 3}, {10, 5}, {7, 7}}, {3, 5, 7}, {{1, 3}, {1, 3}, {1, 3}}, {1, 3}, 1, true},
        // Below the smallest sold-out day: exactly the frequencies.
        {"FrequenciesBelowTheFirstSoldOutDay",
         {{9, 1}, {9, 2}, {9, 2}, {4, 4}, {9, 6}, {9, 7}},
         {1, 2, 6, 7},
         {{1, 6}, {2, 6}, {1, 4}, {1, 4}},
         {0, 1},
         1,
         false},
        {"SoldOutBelowEveryObservedDay", {{3, 3}, {10, 5}, {10, 8}}, {5, 8}, {{1, 2}, {1, 2}}, {0, 1}, 1, false},
        {"OnlyADayWithNothingDelivered", {{0, 0}}, {0}, {{1, 1}}, {1, 1}, 1, true},
        {"AZeroSaleObserved", {{3, 0}, {3, 3}}, {0, 3}, {{1, 2}, {1, 2}}, {1, 2}, 1, true},
        // v = 2: n 6, d 1, S = 5/6; v = 4: n 3, d 2, S = 5/18, P = 5/9;
        // the tail 5/18.
        {"TiesOnBothSides",
         {{10, 2}, {2, 2}, {2, 2}, {10, 4}, {10, 4}, {6, 6}},
         {2, 4, 6},
         {{1, 6}, {5, 9}, {5, 18}},
         {5, 18},
         3,
         false},
        // 23 / 2207 is a quotient whose extended value rounds to a double
        // other than the nearest: the frequencies are divided once, in double.
        {"DoubleRoundingWouldMissTheQuotient",
         Repeated({{{10, 1}, 23}, {{10, 2}, 2184}}),
         {1, 2},
         {{23, 2207}, {2184, 2207}},
         {0, 1},
         0,
         true},
        {"DoubleRoundingWithASoldOutDayAtTheTop",
         Repeated({{{10, 1}, 23}, {{10, 2}, 2183}, {{3, 3}, 1}}),
         {1, 2, 3},
         {{23, 2207}, {2183, 2207}, {1, 2207}},
         {1, 2207},
         1,
         true},
        // The largest sale far above the number of days: sales sorted, not
        // counted.
        {"HugeSales",
         {{2147483647, 2147483647}, {2147483647, 5}, {100, 7}},
         {5, 7, 2147483647},
         {{1, 3}, {1, 3}, {1, 3}},
         {1, 3},
         1,
         true},
    }),
    [](const auto &Info) { return std::string(Info.param.Name); });

// ---------------------------------------------------------------- faults

struct FaultCase {
  const char *Name;
  std::vector<TSalesDay> Days;
  int Day;
  TDayFault Fault;
  const char *Message;
};
void PrintTo(const FaultCase &C, std::ostream *Out) { *Out << C.Name << " " << C.Days; }

class FaultTable : public testing::TestWithParam<FaultCase> {};

TEST_P(FaultTable, NamesTheDayAndTheFault) {
  const FaultCase &C = GetParam();
  for (auto *Estimate : {&EstimateDemand, &EstimateDemandStraightforward}) {
    std::optional<ESalesDayError> Caught;
    try {
      Estimate(C.Days);
    } catch (const ESalesDayError &E) {
      Caught = E;
    }
    ASSERT_TRUE(Caught.has_value());
    EXPECT_EQ(Caught->Day, C.Day);
    EXPECT_EQ(Caught->Fault, C.Fault);
    EXPECT_EQ(Caught->Message, C.Message);
  }
}

INSTANTIATE_TEST_SUITE_P(Records, FaultTable,
                         testing::ValuesIn(std::vector<FaultCase>{
                             {"SoldAboveDelivered",
                              {{3, 4}},
                              0,
                              TDayFault::SoldAboveDelivered,
                              "день 0 (считая с 0): продано 4, больше, чем завезено (3)"},
                             {"NegativeDelivered",
                              {{3, 1}, {-1, 0}},
                              1,
                              TDayFault::NegativeDelivered,
                              "день 1 (считая с 0): завезено -1, а число экземпляров не бывает отрицательным"},
                             {"NegativeSold",
                              {{3, 1}, {4, 4}, {5, -2}},
                              2,
                              TDayFault::NegativeSold,
                              "день 2 (считая с 0): продано -2, а число экземпляров не бывает отрицательным"},
                             {"BothNegative",
                              {{-1, -1}},
                              0,
                              TDayFault::NegativeDelivered,
                              "день 0 (считая с 0): завезено -1, а число экземпляров не бывает отрицательным"},
                             {"TheFirstFaultyDay",
                              {{5, 5}, {5, 6}, {-1, 0}},
                              1,
                              TDayFault::SoldAboveDelivered,
                              "день 1 (считая с 0): продано 6, больше, чем завезено (5)"},
                             {"Extremes",
                              {{0, 0}, {std::numeric_limits<int32_t>::min(), 0}},
                              1,
                              TDayFault::NegativeDelivered,
                              "день 1 (считая с 0): завезено -2147483648, а число экземпляров не бывает отрицательным"},
                         }),
                         [](const auto &Info) { return std::string(Info.param.Name); });

struct CheckCase {
  const char *Name;
  TSalesDay Day;
  TDayFault Fault;
  const char *Text;
};
void PrintTo(const CheckCase &C, std::ostream *Out) { *Out << C.Name; }

class CheckTable : public testing::TestWithParam<CheckCase> {};

TEST_P(CheckTable, SaysWhatIsWrong) {
  const CheckCase &C = GetParam();
  EXPECT_EQ(CheckSalesDay(C.Day), C.Fault);
  EXPECT_EQ(DayFaultText(C.Fault, C.Day), C.Text);
}

INSTANTIATE_TEST_SUITE_P(
    Days, CheckTable,
    testing::ValuesIn(std::vector<CheckCase>{
        // The examples of CheckSalesDay and DayFaultText.
        {"Observed", {5, 3}, TDayFault::None, ""},
        {"SoldOut", {5, 5}, TDayFault::None, ""},
        {"NothingDelivered", {0, 0}, TDayFault::None, ""},
        {"NegativeDelivered",
         {-1, 3},
         TDayFault::NegativeDelivered,
         "завезено -1, а число экземпляров не бывает отрицательным"},
        {"BothNegative",
         {-1, -1},
         TDayFault::NegativeDelivered,
         "завезено -1, а число экземпляров не бывает отрицательным"},
        {"NegativeSold", {5, -2}, TDayFault::NegativeSold, "продано -2, а число экземпляров не бывает отрицательным"},
        {"SoldAboveDelivered", {3, 4}, TDayFault::SoldAboveDelivered, "продано 4, больше, чем завезено (3)"},
    }),
    [](const auto &Info) { return std::string(Info.param.Name); });

// ---------------------------------------------------------- random records

// Records of every kind: few days or many, sales in a narrow range or
// spread over the whole int32 range, sold out rarely or nearly always.
class TRandomRecords {
public:
  explicit TRandomRecords(uint64_t Seed) : Random(Seed) {}

  std::vector<TSalesDay> Make() {
    const int Days = Pick(0, 9) == 0 ? Pick(200, 600) : Pick(0, 40);
    const int Kind = Pick(0, 4);
    const int32_t Top = Kind == 0 ? 3 : Kind == 1 ? 40 : Kind == 2 ? 5000 : Kind == 3 ? 100 : 2147483647;
    const int SoldOutShare = Pick(0, 10); // in tenths
    std::vector<TSalesDay> Record;
    for (int i = 0; i < Days; ++i) {
      const int32_t Delivered = Pick(0, Top);
      const bool SoldOut = Pick(1, 10) <= SoldOutShare;
      Record.push_back({Delivered, SoldOut ? Delivered : Pick(0, Delivered)});
    }
    return Record;
  }

  int32_t Pick(int32_t Low, int32_t High) { return std::uniform_int_distribution<int32_t>(Low, High)(Random); }

private:
  std::mt19937_64 Random;
};

// The estimate against the formula transcribed: the same levels and counts,
// probabilities a few units in the last place apart at most (the two round
// differently), summing to 1; with no sold-out day, the days' frequencies
// to the bit.
TEST(EstimateDemand, AgreesWithTheFormulaOnRandomRecords) {
  const uint64_t S = TestSeed();
  SCOPED_TRACE("ZAPAS_SEED=" + std::to_string(S));
  TRandomRecords Maker(S);
  long long WorstUlps = 0;
  for (int i = 0; i < 3000 && !testing::Test::HasFailure(); ++i) {
    const std::vector<TSalesDay> Days = Maker.Make();
    SCOPED_TRACE("record " + std::to_string(i));
    const TDemandEstimate Got = EstimateDemand(Days);
    const TDemandEstimate Expected = EstimateDemandStraightforward(Days);
    ASSERT_EQ(Got.Level, Expected.Level);
    ASSERT_EQ(Got.Probability.size(), Got.Level.size());
    EXPECT_EQ(Got.Days, Expected.Days);
    EXPECT_EQ(Got.SoldOutDays, Expected.SoldOutDays);
    long double Sum = 0;
    for (std::size_t k = 0; k < Got.Level.size(); ++k) {
      EXPECT_GT(Got.Probability[k], 0);
      if (k > 0) {
        EXPECT_LT(Got.Level[k - 1], Got.Level[k]);
      }
      const long long Ulps = UlpsApart(Got.Probability[k], Expected.Probability[k]);
      WorstUlps = std::max(WorstUlps, Ulps);
      EXPECT_LE(Ulps, 4) << "level " << Got.Level[k] << ": " << Got.Probability[k] << " and "
                         << Expected.Probability[k];
      Sum += Got.Probability[k];
    }
    EXPECT_LE(UlpsApart(Got.TailMass, Expected.TailMass), 4);
    if (!Days.empty()) {
      EXPECT_NEAR(static_cast<double>(Sum), 1.0, 1e-13);
    }
    // The tail: above 0 exactly when a day sold out at the largest sale.
    bool SoldOutAtTop = false;
    for (const TSalesDay &D : Days)
      SoldOutAtTop = SoldOutAtTop || (D.Sold == D.Delivered && D.Sold == Got.Level.back());
    EXPECT_EQ(Got.TailMass > 0, SoldOutAtTop);
    if (Got.SoldOutDays == 0 && !Days.empty()) {
      for (std::size_t k = 0; k < Got.Level.size(); ++k) {
        long long Count = 0;
        for (const TSalesDay &D : Days)
          Count += D.Sold == Got.Level[k];
        EXPECT_TRUE(SameBits(Got.Probability[k], static_cast<double>(Count) / static_cast<double>(Days.size())))
            << "level " << Got.Level[k];
      }
    }
  }
  RecordProperty("WorstUlps", std::to_string(WorstUlps));
}

// The sales taken as demand: the header's six days, and on random records
// the days' frequencies of their sales; with no sold-out day, the estimate
// itself to the bit. The means: the header's figures.
TEST(SalesAsDemand, IsTheDaysFrequenciesOfTheirSales) {
  const std::vector<TSalesDay> Six = {{10, 3}, {5, 5}, {10, 5}, {10, 7}, {6, 6}, {8, 8}};
  const TDemandEstimate Sales = SalesAsDemand(Six);
  EXPECT_EQ(Sales.Level, (std::vector<int32_t>{3, 5, 6, 7, 8}));
  EXPECT_EQ(Sales.Probability, (std::vector<double>{1.0 / 6, 2.0 / 6, 1.0 / 6, 1.0 / 6, 1.0 / 6}));
  EXPECT_EQ(Sales.TailMass, 0);
  EXPECT_EQ(Sales.Days, 6);
  EXPECT_EQ(Sales.SoldOutDays, 3);
  EXPECT_NEAR(MeanDemand(Sales), 34.0 / 6, 1e-15);
  EXPECT_NEAR(MeanDemand(EstimateDemand(Six)), 38.0 / 6, 1e-15);
  EXPECT_EQ(MeanDemand(SalesAsDemand({})), 0);
  EXPECT_THROW(SalesAsDemand({{3, 1}, {3, 4}}), ESalesDayError);

  const uint64_t S = TestSeed();
  SCOPED_TRACE("ZAPAS_SEED=" + std::to_string(S));
  TRandomRecords Maker(S);
  for (int i = 0; i < 500 && !testing::Test::HasFailure(); ++i) {
    std::vector<TSalesDay> Days = Maker.Make();
    SCOPED_TRACE("record " + std::to_string(i));
    const TDemandEstimate Got = SalesAsDemand(Days);
    EXPECT_EQ(Got.SoldOutDays, EstimateDemand(Days).SoldOutDays);
    long long Counted = 0;
    for (std::size_t k = 0; k < Got.Level.size(); ++k) {
      long long Count = 0;
      for (const TSalesDay &D : Days)
        Count += D.Sold == Got.Level[k];
      ASSERT_GT(Count, 0) << "level " << Got.Level[k];
      EXPECT_TRUE(SameBits(Got.Probability[k], static_cast<double>(Count) / static_cast<double>(Days.size())));
      Counted += Count;
    }
    EXPECT_EQ(Counted, static_cast<long long>(Days.size()));
    // The same days, none of them sold out.
    for (TSalesDay &D : Days)
      if (D.Sold == D.Delivered && D.Delivered < std::numeric_limits<int32_t>::max())
        ++D.Delivered;
    const TDemandEstimate Observed = EstimateDemand(Days), Sales = SalesAsDemand(Days);
    if (Observed.SoldOutDays == 0) {
      EXPECT_EQ(Sales.Level, Observed.Level);
      EXPECT_EQ(Sales.Probability, Observed.Probability);
    }
  }
}

// Counting and sorting give the same counts, so the same probabilities to
// the bit: the same record, its figures moved up by 2 x 10^9 so that it is
// sorted, has its levels moved up by as much and nothing else changed.
TEST(EstimateDemand, CountingAndSortingAgree) {
  const uint64_t S = TestSeed();
  SCOPED_TRACE("ZAPAS_SEED=" + std::to_string(S + 1));
  TRandomRecords Maker(S + 1);
  constexpr int32_t Offset = 2000000000;
  for (int i = 0; i < 500 && !testing::Test::HasFailure(); ++i) {
    std::vector<TSalesDay> Days = Maker.Make();
    for (TSalesDay &D : Days)
      if (D.Delivered > 1000) // counted: the largest sale at most 1024
        D = {D.Delivered % 1000, D.Sold == D.Delivered ? D.Delivered % 1000 : D.Sold % (D.Delivered % 1000 + 1)};
    std::vector<TSalesDay> Moved = Days;
    for (TSalesDay &D : Moved)
      D = {D.Delivered + Offset, D.Sold + Offset};
    const TDemandEstimate Counted = EstimateDemand(Days), Sorted = EstimateDemand(Moved);
    ASSERT_EQ(Counted.Level.size(), Sorted.Level.size()) << "record " << i;
    for (std::size_t k = 0; k < Counted.Level.size(); ++k) {
      EXPECT_EQ(Counted.Level[k] + Offset, Sorted.Level[k]);
      EXPECT_TRUE(SameBits(Counted.Probability[k], Sorted.Probability[k])) << "record " << i << " level " << k;
    }
    EXPECT_TRUE(SameBits(Counted.TailMass, Sorted.TailMass));
  }
}

// Many sold-out sales: the weights' products outgrow 64 bits and are kept
// in range by powers of two; the sum stays 1 and the formula agrees.
TEST(EstimateDemand, ManySoldOutSales) {
  std::vector<TSalesDay> Days;
  for (int32_t v = 0; v < 20000; ++v)
    Days.push_back(v % 3 == 0 ? TSalesDay{v, v} : TSalesDay{v + 1, v});
  const TDemandEstimate Got = EstimateDemand(Days);
  long double Sum = 0;
  for (const double P : Got.Probability)
    Sum += P;
  EXPECT_NEAR(static_cast<double>(Sum), 1.0, 1e-12);
  const TDemandEstimate Expected = EstimateDemandStraightforward(Days);
  ASSERT_EQ(Got.Level, Expected.Level);
  for (std::size_t k = 0; k < Got.Level.size(); k += 97)
    EXPECT_NEAR(Got.Probability[k], Expected.Probability[k], 1e-12 * Expected.Probability[k]) << "level " << k;
}

// Whether a tail is warned of, by the examples of HasLargeTail: the
// window's demand window and the batch's LargeTail both ask it.
// Regression: the window warned of a record whose every day sold out while
// the command line's line for it said "warnings": [].
struct TailCase {
  const char *Name;
  std::vector<TSalesDay> Days;
  bool Large;
};
void PrintTo(const TailCase &C, std::ostream *Out) { *Out << C.Name << " " << C.Days; }

class LargeTailTable : public testing::TestWithParam<TailCase> {};

TEST_P(LargeTailTable, IsAboveTheShareWarnedOf) {
  EXPECT_EQ(HasLargeTail(EstimateDemand(GetParam().Days)), GetParam().Large);
}

INSTANTIATE_TEST_SUITE_P(
    Examples, LargeTailTable,
    testing::Values(TailCase{"NoSoldOutDayAtTheLargestSale", {{10, 4}, {10, 6}, {10, 6}, {10, 9}}, false},
                    // One day in ten sold out at the largest sale: exactly
                    // the share, not above it.
                    TailCase{"ExactlyTheShare", Repeated({{{10, 3}, 9}, {{8, 8}, 1}}), false},
                    TailCase{"JustAboveTheShare", Repeated({{{10, 3}, 8}, {{8, 8}, 1}}), true},
                    TailCase{"TheWorkedExample", {{10, 3}, {5, 5}, {10, 5}, {10, 7}, {6, 6}, {8, 8}}, true},
                    TailCase{"EveryDaySoldOut", {{4, 4}, {6, 6}}, true}, TailCase{"NoDays", {}, false}),
    [](const testing::TestParamInfo<TailCase> &Info) { return std::string(Info.param.Name); });

} // namespace
