// A case line whose sales record is grouped by the kind of day: a line per
// kind, each the answer for that kind's table, and the faults of dates,
// groups and half-lives in one table.

#include "cases/CaseLine.h"
#include "model/WeekDemand.h"

#include <QByteArray>
#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

const std::string Prices = R"("purchase": [0.5, 0.7, 1], "sale": [1, 1.2, 2], "handback": [0.2, 0.3, 0.4],)"
                           R"( "shares": [[0, 0.4, 0], [0.6, 0, 0.1], [0.3, 0.5, 0]])";

// Five weeks from Monday 2026-03-02: Известия sells 10 of 30 on weekdays,
// 20 on Saturday and 15 on Sunday; Правда 8 of 12 every day (Date given
// when Dated).
std::string fourWeeks(bool Dated) {
  std::string Titles[2];
  for (int d = 0; d < 35; ++d) {
    const QDate Date = QDate(2026, 3, 2).addDays(d);
    const int w = d % 7;
    const std::string When = Dated ? ", \"Date\": \"" + Date.toString(Qt::ISODate).toStdString() + "\"" : "";
    const int Sold = w < 5 ? 10 : w == 5 ? 20 : 15;
    if (d) {
      Titles[0] += ", ";
      Titles[1] += ", ";
    }
    Titles[0] += "{\"Delivered\": 30, \"Sold\": " + std::to_string(Sold) + When + "}";
    Titles[1] += "{\"Delivered\": 12, \"Sold\": 8" + When + "}";
  }
  return "[[" + Titles[0] + "], [" + Titles[1] + "], []]";
}

std::string caseLine(const std::string &Record, const std::string &More) {
  return "{\"name\": \"k\", " + Prices + ", \"record\": " + Record + More + "}";
}

std::vector<QJsonObject> lines(const TLineAnswer &Answer) {
  std::vector<QJsonObject> Out;
  for (const QByteArray &Line : QByteArray::fromStdString(Answer.Text).split('\n'))
    Out.push_back(QJsonDocument::fromJson(Line).object());
  return Out;
}

TEST(WeekLine, ALinePerKindInWeekdayOrder) {
  const TLineAnswer Answer =
      SolveCaseLine(QByteArray::fromStdString(caseLine(fourWeeks(true), R"(, "group": "weekdays")")), 1, {});
  ASSERT_TRUE(Answer.Solved) << Answer.Text;
  const std::vector<QJsonObject> Lines = lines(Answer);
  ASSERT_EQ(Lines.size(), 3U);
  const char *Codes[] = {"Mon-Fri", "Sat", "Sun"};
  const int Sold[] = {10, 20, 15};
  for (int g = 0; g < 3; ++g) {
    SCOPED_TRACE(Codes[g]);
    const QJsonObject &L = Lines[size_t(g)];
    EXPECT_EQ(L.value("case").toString(), "k");
    EXPECT_EQ(L.value("group").toString(), Codes[g]);
    EXPECT_EQ(L.value("week_days").toInt(), g == 0 ? 5 : 1);
    EXPECT_EQ(L.value("record_days").toArray()[0].toInt(), g == 0 ? 25 : 5);
    EXPECT_FALSE(L.value("too_short").toArray()[0].toBool());
    // Each kind's demand of Известия is one sale, and nothing sold out:
    // its best stock is that sale.
    EXPECT_EQ(L.value("plan").toArray()[0].toInt(), Sold[g]);
    const QJsonArray Test = L.value("log_rank").toArray();
    EXPECT_LT(Test[0].toObject().value("p").toDouble(), 1e-6) << "Известия differs by day";
    EXPECT_EQ(Test[1].toObject().value("p").toDouble(), 1) << "Правда does not";
    EXPECT_EQ(Test[0].toObject().value("degrees").toInt(), 2);
  }

  // Each kind's line is the answer of the case with the kind's table as
  // levels and frequencies, as the window's fill would write it.
  TLineOptions Options;
  for (int g = 0; g < 3; ++g) {
    TDatedRecord Record;
    for (int d = 0; d < 35; ++d) {
      const int w = d % 7;
      Record[0].push_back({{30, w < 5 ? 10 : w == 5 ? 20 : 15}, w, 34 - d});
      Record[1].push_back({{12, 8}, w, 34 - d});
    }
    const TWeekDemand Week =
        EstimateWeek(Record, TDayGrouping::WeekdaysSaturdaySunday, std::numeric_limits<double>::infinity());
    const TWholeDemand &Whole = Week.Kinds[size_t(g)].Whole;
    std::string Levels, Rows[3];
    for (size_t k = 0; k < Whole.Level.size(); ++k) {
      const std::string Gap = k ? ", " : "";
      Levels += Gap;
      Levels += std::to_string(Whole.Level[k]);
      for (size_t t = 0; t < 3; ++t) {
        Rows[t] += Gap;
        Rows[t] += std::to_string(Whole.Frequency[t][k]);
      }
    }
    const std::string Plain = "{\"name\": \"k\", " + Prices + ", \"levels\": [" + Levels + "], \"frequencies\": [[" +
                              Rows[0] + "], [" + Rows[1] + "], [" + Rows[2] + "]]}";
    QJsonObject Own = QJsonDocument::fromJson(
                          QByteArray::fromStdString(SolveCaseLine(QByteArray::fromStdString(Plain), 1, Options).Text))
                          .object();
    QJsonObject Kind = Lines[size_t(g)];
    for (const char *Member : {"group", "week_days", "record_days", "too_short", "log_rank"})
      Kind.remove(QLatin1String(Member));
    EXPECT_EQ(Kind, Own) << Codes[g] << ": " << QJsonDocument(Own).toJson().toStdString();
  }
}

TEST(WeekLine, CsvRowsNameTheKindInTheCase) {
  TLineOptions Options;
  Options.Csv = true;
  const TLineAnswer Answer =
      SolveCaseLine(QByteArray::fromStdString(caseLine(fourWeeks(true), R"(, "group": "each")")), 1, Options);
  const QList<QByteArray> Rows = QByteArray::fromStdString(Answer.Text).split('\n');
  ASSERT_EQ(Rows.size(), 7);
  EXPECT_TRUE(Rows[0].startsWith("k:Mon,")) << Rows[0].toStdString();
  EXPECT_TRUE(Rows[6].startsWith("k:Sun,")) << Rows[6].toStdString();
}

TEST(WeekLine, AHalfLifeAloneGivesOneLineOfTheWeightedTable) {
  const TLineAnswer Answer =
      SolveCaseLine(QByteArray::fromStdString(caseLine(fourWeeks(false), R"(, "half_life": 7)")), 1, {});
  ASSERT_TRUE(Answer.Solved) << Answer.Text;
  const std::vector<QJsonObject> Lines = lines(Answer);
  ASSERT_EQ(Lines.size(), 1U);
  EXPECT_FALSE(Lines[0].contains("group"));
  // The last day, a Sunday at 15, weighs most among the weekend's, but the
  // weekdays' 10 still hold most of the weight: at least 10 copies.
  EXPECT_GE(Lines[0].value("plan").toArray()[0].toInt(), 10);
}

struct BadWeek {
  const char *Name;
  std::string Line;
  const char *Error;
};
void PrintTo(const BadWeek &C, std::ostream *Out) { *Out << C.Name; }

class BadWeekLine : public testing::TestWithParam<BadWeek> {};

TEST_P(BadWeekLine, IsRefusedWithItsMessage) {
  const TLineAnswer Answer = SolveCaseLine(QByteArray::fromStdString(GetParam().Line), 3, {});
  EXPECT_FALSE(Answer.Solved);
  const QJsonObject L = QJsonDocument::fromJson(QByteArray::fromStdString(Answer.Text)).object();
  EXPECT_EQ(L.value("error").toString().toStdString(), GetParam().Error);
}

const std::string OneDay = R"([[{"Delivered": 5, "Sold": 3, "Date": "2026-03-01"}], [], []])";

INSTANTIATE_TEST_SUITE_P(
    Week, BadWeekLine,
    testing::Values(
        BadWeek{"GroupWithoutDates", caseLine(fourWeeks(false), R"(, "group": "weekdays")"),
                "group: дни без дат (Date) не разделить по дням недели"},
        BadWeek{"UnknownGroup", caseLine(OneDay, R"(, "group": "monthly")"),
                "group: нужен текст \"all\", \"weekdays\" или \"each\""},
        BadWeek{"HalfLifeZero", caseLine(OneDay, R"(, "half_life": 0)"),
                "half_life: нужно число дней больше 0 (или null: все дни равны)"},
        BadWeek{"HalfLifeText", caseLine(OneDay, R"(, "half_life": "28")"),
                "half_life: нужно число дней больше 0 (или null: все дни равны)"},
        BadWeek{"GroupWithoutRecord",
                "{" + Prices + R"(, "levels": [0, 1], "frequencies": [[1, 1], [1, 1], [1, 1]], "group": "each"})",
                "group и half_life — о записи продаж: нужен record"},
        BadWeek{"NotIsoDate", caseLine(R"([[{"Delivered": 5, "Sold": 3, "Date": "1.3.2026"}], [], []])", ""),
                "record[0][0].Date: нужна дата ГГГГ-ММ-ДД, например \"2026-03-01\""},
        BadWeek{"NoSuchDay", caseLine(R"([[{"Delivered": 5, "Sold": 3, "Date": "2026-02-30"}], [], []])", ""),
                "record[0][0].Date: нужна дата ГГГГ-ММ-ДД, например \"2026-03-01\""},
        BadWeek{"SomeDaysWithoutDates",
                caseLine(R"([[{"Delivered": 5, "Sold": 3, "Date": "2026-03-01"}], [{"Delivered": 5, "Sold": 3}], []])",
                         R"(, "group": "each")"),
                "record[1][0]: нет даты Date, а у других дней она есть"},
        BadWeek{
            "TheSameDateTwice",
            caseLine(
                R"([[{"Delivered": 5, "Sold": 3, "Date": "2026-03-01"}, {"Delivered": 5, "Sold": 4, "Date": "2026-03-02"},)"
                R"( {"Delivered": 5, "Sold": 2, "Date": "2026-03-01"}], [], []])",
                R"(, "group": "each")"),
            "record[0][2]: дата 2026-03-01 уже есть у record[0][0]"},
        BadWeek{"ADayAtFault",
                caseLine(R"([[{"Delivered": 5, "Sold": 6, "Date": "2026-03-01"}], [], []])", R"(, "group": "each")"),
                "record[0]: день 0 (считая с 0): продано 6, больше, чем завезено (5)"}),
    [](const auto &Info) { return std::string(Info.param.Name); });

} // namespace
