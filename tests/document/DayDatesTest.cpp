// The day column's dates: every form of a date in one table, the record's
// dates (weekday, age, order, the same date twice, texts that are no
// dates), and what LibreOffice Calc writes for date cells under a Russian
// and an English locale.

#include "document/DayDates.h"
#include "document/SalesRecordCsv.h"
#include "tests/document/CalcFixtures.h"

#include <QFile>
#include <QStringEncoder>

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

const TTitleNames BuiltIn = BuiltInTitleNames();

struct DateForm {
  const char *Name;
  const char16_t *Text;
  bool SlashDayFirst;
  std::optional<QDate> Date;
};
void PrintTo(const DateForm &C, std::ostream *Out) { *Out << C.Name; }

class DateForms : public testing::TestWithParam<DateForm> {};

TEST_P(DateForms, ReadsTheDate) {
  const DateForm &C = GetParam();
  EXPECT_EQ(DayTextDate(QStringView(C.Text), C.SlashDayFirst), C.Date);
}

const QDate March1(2026, 3, 1);

INSTANTIATE_TEST_SUITE_P(
    Dates, DateForms,
    testing::Values(
        DateForm{"Iso", u"2026-03-01", false, March1}, DateForm{"IsoShortFields", u"2026-3-1", false, March1},
        DateForm{"DotsFull", u"01.03.2026", false, March1}, DateForm{"DotsShort", u"1.3.2026", false, March1},
        DateForm{"DotsTwoDigitYear", u"01.03.26", false, March1},
        DateForm{"RussianGenitive", u"1 марта 2026", false, March1},
        DateForm{"RussianWithYearMark", u"1 марта 2026 г.", false, March1},
        DateForm{"RussianCapitalAndBlanks", u"  1  Марта 2026 ", false, March1},
        DateForm{"EnglishDayFirst", u"1 March 2026", false, March1},
        DateForm{"EnglishAbbreviated", u"1 Mar. 2026", false, March1},
        DateForm{"EnglishMonthFirst", u"March 1, 2026", false, March1},
        DateForm{"EnglishMonthFirstNoComma", u"mar 1 2026", false, March1},
        DateForm{"September", u"Sept 1, 2026", false, QDate(2026, 9, 1)},
        DateForm{"CalcEnglishShort", u"03/01/26", false, March1}, DateForm{"SlashFullYear", u"3/1/2026", false, March1},
        DateForm{"SlashDayFirst", u"01/03/2026", true, March1},
        DateForm{"SlashMonthFirstIsNoDayAbove12", u"14/03/2026", false, std::nullopt},
        DateForm{"NoSuchDay", u"30.02.2026", false, std::nullopt},
        DateForm{"NoSuchMonth", u"2026-13-01", false, std::nullopt},
        DateForm{"RussianNominativeIsNotTheForm", u"1 март 2026", false, std::nullopt},
        DateForm{"YearMarkOnlyInRussianForm", u"March 1, 2026 г.", false, std::nullopt},
        DateForm{"YearZero", u"01.03.0000", false, std::nullopt}, DateForm{"Weekday", u"пн", false, std::nullopt},
        DateForm{"DayWithoutMonth", u"1 марта", false, std::nullopt}, DateForm{"Empty", u"", false, std::nullopt},
        DateForm{"Number", u"46082", false, std::nullopt}),
    [](const auto &Info) { return std::string(Info.param.Name); });

// ------------------------------------------------------- a record's dates

struct RecordDates {
  const char *Name;
  std::vector<const char16_t *> Days; // on the lines 2, 3, ...
  bool HasDates;
  std::vector<int> Weekday, Age;
  const char16_t *Reason; // or the order note, with dates
  bool Fault;
};
void PrintTo(const RecordDates &C, std::ostream *Out) { *Out << C.Name; }

class RecordDatesTable : public testing::TestWithParam<RecordDates> {};

TEST_P(RecordDatesTable, WeekdaysAgesAndWhyNot) {
  const RecordDates &C = GetParam();
  std::vector<QStringView> Texts;
  std::vector<int> Lines;
  for (std::size_t i = 0; i < C.Days.size(); ++i) {
    Texts.emplace_back(C.Days[i]);
    Lines.push_back(static_cast<int>(i) + 2);
  }
  const TDayDates D = ReadDayDates(Texts, Lines, static_cast<int32_t>(Texts.size()), true);
  EXPECT_EQ(D.HasDates, C.HasDates);
  EXPECT_EQ(D.Fault, C.Fault);
  EXPECT_EQ(std::vector<int>(D.Weekday.begin(), D.Weekday.end()), C.Weekday);
  EXPECT_EQ(std::vector<int>(D.Age.begin(), D.Age.end()), C.Age);
  EXPECT_EQ((C.HasDates ? D.OrderNote : D.Reason).toStdU16String(), std::u16string(C.Reason));
  if (C.HasDates) {
    EXPECT_TRUE(D.Reason.isEmpty());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Records, RecordDatesTable,
    testing::Values(
        RecordDates{"MixedFormsInOrder",
                    {u"01.03.2026", u"2 марта 2026", u"March 3, 2026"},
                    true,
                    {6, 0, 1},
                    {2, 1, 0},
                    u"",
                    false},
        RecordDates{"NewestFirstIsInOrder", {u"2026-03-09", u"2026-03-02"}, true, {0, 0}, {0, 7}, u"", false},
        RecordDates{"OutOfOrderIsSaid",
                    {u"2026-03-03", u"2026-03-01", u"2026-03-02"},
                    true,
                    {1, 6, 0},
                    {0, 2, 1},
                    u"даты идут не по порядку: строка 4 (2026-03-02) после строки 3 (2026-03-01)",
                    false},
        // One text above 12 first makes every slash text day first.
        RecordDates{
            "SlashDayFirstForTheWholeColumn", {u"02/03/2026", u"14/03/2026"}, true, {0, 5}, {12, 0}, u"", false},
        RecordDates{"ATextThatIsNoDate",
                    {u"01.03.2026", u"пн", u""},
                    false,
                    {-1, -1, -1},
                    {2, 1, 0},
                    u"строка 3: день «пн» — не дата",
                    false},
        RecordDates{"AnEmptyDayAmongDates",
                    {u"01.03.2026", u""},
                    false,
                    {-1, -1},
                    {1, 0},
                    u"строка 3: день не указан, а в других строках даты",
                    false},
        RecordDates{"TheSameDateTwiceNamesBothLines",
                    {u"28.02.2026", u"01.03.2026", u"02.03.2026", u"1 марта 2026", u"2026-03-02"},
                    false,
                    {-1, -1, -1, -1, -1},
                    {4, 3, 2, 1, 0},
                    u"строки 3 и 5: один и тот же день дважды (01.03.2026 и 1 марта 2026)",
                    true}),
    [](const auto &Info) { return std::string(Info.param.Name); });

TEST(RecordDates, WithoutADayColumnTheAgeIsTheRowsDistanceFromTheLast) {
  const TSalesRecordRead Read = ParseSalesRecordText(
      u"Известия: завезено;Известия: продано;Правда: завезено;Правда: продано\n10;8;;\n10;9;5;5\n10;7;5;4\n", BuiltIn);
  ASSERT_TRUE(Read.Record) << Read.Error.toStdString();
  EXPECT_FALSE(Read.Record->Dates.HasDates);
  EXPECT_EQ(Read.Record->Dates.Reason.toStdString(), "в записи нет столбца «День» с датами");
  const TDatedRecord Dated = DatedRecordOf(*Read.Record);
  ASSERT_EQ(Dated[1].size(), 2U);
  EXPECT_EQ(Dated[0][0].Age, 2);
  EXPECT_EQ(Dated[1][0].Age, 1) << "Правда's first day is on the second row";
  EXPECT_EQ(Dated[1][0].Weekday, -1);
}

TEST(RecordDates, ARecordWithTheSameDateTwiceStillReads) {
  // The days stay: only the kinds of day are not to be had.
  const TSalesRecordRead Read = ParseSalesRecordText(
      u"День;Известия: завезено;Известия: продано\n01.03.2026;40;32\n\n01.03.2026;40;30\n", BuiltIn);
  ASSERT_TRUE(Read.Record) << Read.Error.toStdString();
  EXPECT_EQ(Read.Record->Days[0].size(), 2U);
  EXPECT_TRUE(Read.Record->Dates.Fault);
  EXPECT_EQ(Read.Record->Dates.Reason.toStdString(),
            "строки 2 и 4: один и тот же день дважды (01.03.2026 и 01.03.2026)")
      << "the lines of the text, the empty one counted";
}

// ------------------------------------------------------- Calc's files

using CalcDates = CalcFixture;

class CalcDatesTable : public testing::TestWithParam<CalcDates> {};

TEST_P(CalcDatesTable, ReadsTheDatesCalcWrote) {
  if (CalcCodecMissing(GetParam()))
    GTEST_SKIP() << "Qt has no Windows-1251 codec here";
  TSalesRecordRead Read;
  ASSERT_TRUE(ReadCalcFixture(GetParam(), BuiltIn, Read));
  const TSalesRecord &R = *Read.Record;
  ASSERT_TRUE(R.Dates.HasDates) << R.Dates.Reason.toStdString();
  // 27 February 2026 (a Friday) .. 2 March, then 14 March (a Saturday).
  EXPECT_EQ(std::vector<int>(R.Dates.Weekday.begin(), R.Dates.Weekday.end()), (std::vector<int>{4, 5, 6, 0, 5}));
  EXPECT_EQ(R.Dates.Age, (std::vector<int32_t>{15, 14, 13, 12, 0}));
  EXPECT_TRUE(R.Dates.OrderNote.isEmpty());
  ASSERT_EQ(R.Days[0].size(), 5U);
  EXPECT_EQ(R.Days[0][4].Sold, 44);
}

INSTANTIATE_TEST_SUITE_P(Files, CalcDatesTable,
                         testing::Values(CalcDates{"dates-ru-short-semicolon-utf8.csv", false},
                                         CalcDates{"dates-ru-long-semicolon-utf8.csv", false},
                                         CalcDates{"dates-ru-long-semicolon-cp1251.csv", true},
                                         CalcDates{"dates-en-short-comma-utf8.csv", false},
                                         CalcDates{"dates-en-long-comma-utf8.csv", false}),
                         [](const auto &Info) {
                           std::string Name = Info.param.Name;
                           Name = Name.substr(0, Name.find('.'));
                           for (char &Ch : Name)
                             Ch = Ch == '-' ? '_' : Ch;
                           return Name;
                         });

} // namespace
