// One case line in, its output line out (cases/CaseLine.h): a case
// whose search would take years is refused at once with the data check's
// words, and a stopped search gives the best plan found so far, marked.
// Stops are requested before the search starts, so that nothing here
// depends on a clock.

#include "cases/CaseLine.h"
#include "document/SlowSearchText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

#include <gtest/gtest.h>

namespace {

const std::string Example =
    R"({"purchase": [0.5, 0.7, 1], "sale": [1, 1.2, 2], "handback": [0.2, 0.3, 0.4],)"
    R"( "shares": [[0, 0.4, 0], [0.6, 0, 0.1], [0.3, 0.5, 0]], "levels": [0, 10, 20, 30, 40, 50],)"
    R"( "frequencies": [[3, 17, 37, 29, 12, 2], [4, 24, 33, 20, 12, 7], [6, 12, 43, 27, 10, 2]]})";

std::string Replaced(std::string Text, const std::string &From, const std::string &To) {
  Text.replace(Text.find(From), From.size(), To);
  return Text;
}

QJsonObject Json(const TLineAnswer &Answer) {
  return QJsonDocument::fromJson(QByteArray::fromStdString(Answer.Text)).object();
}

struct StopCase {
  const char *name;
  std::string line;
  TLineOptions options;
  bool stopFirst;    // the control's stop requested before the call
  bool solved;       // a plan, else an error line
  const char *error; // the error's start, when not solved
  bool stopped;      // the line marked "stopped"
};

void PrintTo(const StopCase &Row, std::ostream *Out) { *Out << Row.name; }

TLineOptions Bounded(double Seconds, bool Csv = false) {
  TLineOptions Options;
  Options.Solve.CaseSeconds = Seconds;
  Options.Csv = Csv;
  return Options;
}

const std::string Hopeless = Replaced(Example, "40, 50]", "40, 300000]");
const std::string WholeIntRange = Replaced(Example, "40, 50]", "40, 2147483647]");
const std::string NothingBreaksLimits = Replaced(Example, "{", R"({"limits": {"MinStock": [5, null, null]}, )");
const std::string SlowText = SlowSearchText(QLocale(QLocale::Russian)).toStdString();

class CaseLineStop : public ::testing::TestWithParam<StopCase> {};

TEST_P(CaseLineStop, GivesTheLineOfWhatTheSearchCouldDo) {
  const StopCase &Row = GetParam();
  TSearchControl Control;
  if (Row.stopFirst)
    Control.RequestStop();
  const TLineAnswer Answer = SolveCaseLine(QByteArray::fromStdString(Row.line), 4, Row.options, &Control);
  EXPECT_EQ(Answer.Solved, Row.solved) << Answer.Text;
  EXPECT_EQ(Answer.Stopped, Row.stopped) << Answer.Text;
  if (Row.options.Csv) {
    EXPECT_EQ(Answer.Text.find(Row.stopped ? ",true," : ",false,") != std::string::npos, Row.solved) << Answer.Text;
    return;
  }
  const QJsonObject O = Json(Answer);
  EXPECT_EQ(O.value(QStringLiteral("case")).toInteger(), 4);
  if (!Row.solved) {
    EXPECT_EQ(O.value(QStringLiteral("error")).toString().toStdString().rfind(Row.error, 0), 0u) << Answer.Text;
    return;
  }
  EXPECT_EQ(O.value(QStringLiteral("stopped")).toBool(), Row.stopped) << Answer.Text;
  EXPECT_EQ(O.contains(QStringLiteral("stopped")), Row.stopped) << Answer.Text;
}

INSTANTIATE_TEST_SUITE_P(
    , CaseLineStop,
    ::testing::Values(
        // Regression: a case beyond the bounded search ran the straightforward
        // search for years and held back every line after it.
        StopCase{"HopelessLevelsRefusedAtOnce", Hopeless, {}, false, false, SlowText.c_str(), false},
        StopCase{"LevelsUpToTheIntLimitRefusedAtOnce", WholeIntRange, {}, false, false, SlowText.c_str(), false},
        StopCase{"HopelessLevelsWithABoundAreSearchedUntilStopped", Hopeless, Bounded(3600), true, true, "", true},
        StopCase{"StoppedCaseMarkedInItsCsvRow", Hopeless, Bounded(3600, true), true, true, "", true},
        StopCase{"BoundedCaseThatFinishesIsNotMarked", Example, Bounded(3600), false, true, "", false},
        StopCase{"UnboundedCaseThatFinishesIsNotMarked", Example, {}, false, true, "", false},
        StopCase{"StoppedByTheCallerWithoutABound", Example, {}, true, true, "", true},
        StopCase{"StoppedBeforeAnyPlanWithinTheLimits",
                 NothingBreaksLimits,
                 {},
                 true,
                 false,
                 StoppedBeforeAPlanText,
                 false}),
    [](const auto &Info) { return std::string(Info.param.name); });

// A stopped search's line is the plan of the plans examined (none here:
// no copies), with the searches that did not finish left out.
TEST(CaseLine, StoppedLineHasTheBestPlanExaminedAndNoUnfinishedFigures) {
  TSearchControl Control;
  Control.RequestStop();
  TLineOptions Options;
  Options.Solve.Top = 3;
  Options.Solve.Compare = true;
  Options.Solve.Breakdown = true;
  const std::string Limited = Replaced(Example, "{", R"({"limits": {"Budget": 100}, )");
  const QJsonObject O = Json(SolveCaseLine(QByteArray::fromStdString(Limited), 1, Options, &Control));
  EXPECT_EQ(O.value(QStringLiteral("plan")).toArray(), QJsonArray({0, 0, 0}));
  EXPECT_EQ(O.value(QStringLiteral("examined")).toInteger(), 0);
  EXPECT_TRUE(O.value(QStringLiteral("stopped")).toBool());
  for (const char *Unfinished : {"top", "without_switching", "limits"})
    EXPECT_FALSE(O.contains(QLatin1String(Unfinished))) << Unfinished;
  EXPECT_TRUE(O.contains(QStringLiteral("breakdown")));
}

// A case made of a sales record warns of each title whose estimate has a
// large tail, as the demand window does (HasLargeTail), after the data
// check's warnings, in the JSON line and in the CSV row. Regression: the
// line said "warnings": [] of a record whose every day sold out.
struct TailLine {
  const char *name;
  std::string record;
  std::vector<int> titles; // the LargeTail warnings' titles, in order
};
void PrintTo(const TailLine &Row, std::ostream *Out) { *Out << Row.name; }

class CaseLineTail : public ::testing::TestWithParam<TailLine> {};

TEST_P(CaseLineTail, WarnsOfEachLargeTail) {
  const std::string Line = R"({"purchase": [0.5, 0.7, 1], "sale": [1, 1.2, 2], "handback": [0.2, 0.3, 0.4],)"
                           R"( "shares": [[0, 0.4, 0], [0.6, 0, 0.1], [0.3, 0.5, 0]], "record": )" +
                           GetParam().record + "}";
  const TLineAnswer Answer = SolveCaseLine(QByteArray::fromStdString(Line), 1, {});
  ASSERT_TRUE(Answer.Solved) << Answer.Text;
  std::vector<int> Titles;
  for (const QJsonValue &W : Json(Answer).value(QStringLiteral("warnings")).toArray()) {
    const QJsonObject O = W.toObject();
    if (O.value(QStringLiteral("kind")).toString() != QStringLiteral("LargeTail"))
      continue;
    EXPECT_FALSE(O.value(QStringLiteral("serious")).toBool());
    EXPECT_EQ(O.value(QStringLiteral("field")).toString(), QStringLiteral("None"));
    EXPECT_EQ(O.value(QStringLiteral("level")).toInt(), -1);
    Titles.push_back(O.value(QStringLiteral("title")).toInt());
  }
  EXPECT_EQ(Titles, GetParam().titles) << Answer.Text;
  TLineOptions Csv;
  Csv.Csv = true;
  const std::string Row = SolveCaseLine(QByteArray::fromStdString(Line), 1, Csv).Text;
  EXPECT_EQ(Row.find("LargeTail") != std::string::npos, !GetParam().titles.empty()) << Row;
}

INSTANTIATE_TEST_SUITE_P(
    Records, CaseLineTail,
    ::testing::Values(
        TailLine{"EveryDaySoldOut", R"([[{"Delivered": 4, "Sold": 4}, {"Delivered": 6, "Sold": 6}], [], []])", {0}},
        TailLine{"TwoTitlesOfThree",
                 R"([[{"Delivered": 5, "Sold": 4}, {"Delivered": 5, "Sold": 5}], [{"Delivered": 10, "Sold": 3}],)"
                 R"( [{"Delivered": 8, "Sold": 8}, {"Delivered": 9, "Sold": 2}]])",
                 {0, 2}},
        TailLine{"NoSoldOutDay", R"([[{"Delivered": 10, "Sold": 3}, {"Delivered": 10, "Sold": 5}], [], []])", {}},
        TailLine{
            "SoldOutBelowTheLargestSale",
            R"([[{"Delivered": 10, "Sold": 5}, {"Delivered": 5, "Sold": 5}, {"Delivered": 10, "Sold": 7}], [], []])",
            {}}),
    [](const ::testing::TestParamInfo<TailLine> &Info) { return std::string(Info.param.name); });

} // namespace
