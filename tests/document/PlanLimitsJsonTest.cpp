// The plan limits as JSON: the header's examples and more in one table
// (read, refused, written back), and the case file's member "limits".

#include "document/CaseFile.h"
#include "document/PlanLimitsJson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <string>

namespace {

struct TJsonCase {
  const char *Name;
  const char *Json;
  void (*Expected)(TPlanLimits &); // null: refused
  const char *Fault;               // part of the refusal
};
void PrintTo(const TJsonCase &C, std::ostream *Out) { *Out << C.Name; }

const TJsonCase JsonCases[] = {
    {"Budget", R"({"Budget": 45.5})", [](TPlanLimits &L) { L.Budget = 45.5; }, nullptr},
    {"SpaceAndOneMinimum", R"({"Space": 60, "MinStock": [null, 5, null]})",
     [](TPlanLimits &L) { L.Space = 60, L.MinStock[1] = 5; }, nullptr},
    {"Shares", R"({"MinFillRate": [0.9, null, null], "MaxHandBackShare": [null, null, 0.05]})",
     [](TPlanLimits &L) { L.MinFillRate[0] = 0.9, L.MaxHandBackShare[2] = 0.05; }, nullptr},
    {"Nothing", "{}", [](TPlanLimits &) {}, nullptr},
    {"NullIsNoLimit", R"({"Budget": null, "MaxStock": null})", [](TPlanLimits &) {}, nullptr},
    // Regression: unknown members were ignored, so a misspelt limit was no limit.
    {"MisspeltLimitRefused", R"({"budget": 20})", nullptr,
     "неизвестное ограничение «budget»: ожидаются Budget, Space, MinStock, MaxStock, MinFillRate, MaxHandBackShare"},
    {"OtherMemberRefused", R"({"Notes": "x", "Space": 0})", nullptr, "неизвестное ограничение «Notes»"},
    {"NegativeBudget", R"({"Budget": -1})", nullptr, "бюджет Budget — не число от 0"},
    {"MinAboveMax", R"({"MinStock": [5, 0, 0], "MaxStock": [4, null, null]})", nullptr,
     "у газеты 1 наименьший запас больше наибольшего"},
    {"SpaceNotWhole", R"({"Space": 1.5})", nullptr, "место Space — не целое число"},
    {"StockTooLarge", R"({"MaxStock": [null, 2147483648, null]})", nullptr, "MaxStock газеты 2 — не целое число"},
    {"ShareAboveOne", R"({"MaxHandBackShare": [1.5, null, null]})", nullptr, "MaxHandBackShare газеты 1 — не доля"},
    {"ShareAsText", R"({"MinFillRate": ["0.9", null, null]})", nullptr, "MinFillRate газеты 1 — не доля"},
    {"TwoEntries", R"({"MinStock": [1, 2]})", nullptr, "MinStock — не список из трёх чисел"},
    {"NotAnObject", R"([1, 2])", nullptr, "ограничения — не объект JSON"},
};

class PlanLimitsJson : public testing::TestWithParam<TJsonCase> {};

TEST_P(PlanLimitsJson, ReadsRefusesAndWritesBack) {
  const TJsonCase &C = GetParam();
  const QJsonDocument Document = QJsonDocument::fromJson(C.Json);
  const QJsonValue Value = Document.isObject() ? QJsonValue(Document.object()) : QJsonValue(Document.array());
  const TPlanLimitsRead Read = PlanLimitsFromJson(Value);
  if (!C.Expected) {
    ASSERT_FALSE(Read.Limits);
    EXPECT_TRUE(Read.Error.contains(QString::fromUtf8(C.Fault))) << Read.Error.toStdString();
    return;
  }
  ASSERT_TRUE(Read.Limits) << Read.Error.toStdString();
  TPlanLimits Expected;
  C.Expected(Expected);
  EXPECT_TRUE(*Read.Limits == Expected);
  const TPlanLimitsRead Again = PlanLimitsFromJson(PlanLimitsToJson(*Read.Limits));
  ASSERT_TRUE(Again.Limits) << Again.Error.toStdString();
  EXPECT_TRUE(*Again.Limits == Expected);
}
INSTANTIATE_TEST_SUITE_P(Cases, PlanLimitsJson, testing::ValuesIn(JsonCases),
                         [](const auto &Info) { return std::string(Info.param.Name); });

// Every limit set, with values that need every digit, written and read back.
TEST(PlanLimitsJsonWriter, WritesOnlyTheLimitsSetAndReadsThemBack) {
  TPlanLimits Limits;
  EXPECT_TRUE(PlanLimitsToJson(Limits).isEmpty());
  Limits.Budget = 0.1 + 0.2;
  Limits.Space = 9007199254740992;
  Limits.MinStock[0] = 3;
  Limits.MaxStock[2] = 2147483647 - 1;
  Limits.MinFillRate[1] = 1.0 / 3;
  Limits.MaxHandBackShare[0] = 0;
  const QJsonObject Object = PlanLimitsToJson(Limits);
  EXPECT_EQ(Object.size(), 6);
  const TPlanLimitsRead Read = PlanLimitsFromJson(Object);
  ASSERT_TRUE(Read.Limits) << Read.Error.toStdString();
  EXPECT_TRUE(*Read.Limits == Limits);
}

// The case file's member, by the header's examples: a version-2 file
// keeps the limits, a version-1 file has none, bad limits refuse the file.
TCaseTables WithBudget() {
  TCaseTables Tables;
  Tables.Limits.Budget = 40;
  return Tables;
}

TEST(CaseFileLimits, AreKeptInAVersionTwoFile) {
  const QByteArray Data = FormatCase(WithBudget());
  EXPECT_TRUE(Data.contains("\"version\": 2")) << Data.toStdString();
  EXPECT_TRUE(Data.contains("\"limits\": {\"Budget\":40}")) << Data.toStdString();
  const TCaseRead Read = ParseCase(Data);
  ASSERT_TRUE(Read.Tables) << Read.Error.toStdString();
  EXPECT_TRUE(*Read.Tables == WithBudget());
}

// After the sales record, the one member after the other, each read back.
TEST(CaseFileLimits, FollowTheSalesRecord) {
  TCaseTables Tables = WithBudget();
  Tables.Record = {{QStringLiteral("День"), QStringLiteral("Известия: завезено"), QStringLiteral("Известия: продано")},
                   {QStringLiteral("1 марта"), QStringLiteral("40"), QStringLiteral("32")}};
  const QByteArray Data = FormatCase(Tables);
  EXPECT_LT(Data.indexOf("\"record\""), Data.indexOf("\"limits\"")) << Data.toStdString();
  const TCaseRead Read = ParseCase(Data);
  ASSERT_TRUE(Read.Tables) << Read.Error.toStdString();
  EXPECT_TRUE(*Read.Tables == Tables);
}

TEST(CaseFileLimits, AreLeftOutWhenNoneIsSet) {
  const QByteArray Data = FormatCase(TCaseTables{});
  EXPECT_FALSE(Data.contains("limits")) << Data.toStdString();
  const TCaseRead Read = ParseCase(Data);
  ASSERT_TRUE(Read.Tables) << Read.Error.toStdString();
  EXPECT_FALSE(HasLimits(Read.Tables->Limits));
}

TEST(CaseFileLimits, AVersionOneFileHasNone) {
  QByteArray Data = FormatCase(WithBudget());
  Data.replace("\"version\": 2", "\"version\": 1");
  const TCaseRead Read = ParseCase(Data);
  ASSERT_TRUE(Read.Tables) << Read.Error.toStdString();
  EXPECT_FALSE(HasLimits(Read.Tables->Limits));
}

TEST(CaseFileLimits, BadLimitsRefuseTheFile) {
  QByteArray Data = FormatCase(WithBudget());
  Data.replace("{\"Budget\":40}", "{\"Space\":-5}");
  const TCaseRead Read = ParseCase(Data);
  EXPECT_FALSE(Read.Tables);
  EXPECT_TRUE(Read.Error.contains(QStringLiteral("неверные ограничения limits: место Space — не целое число")))
      << Read.Error.toStdString();
}

} // namespace
