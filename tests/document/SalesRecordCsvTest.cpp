// The sales record's reader: the header's examples and more records it
// reads, files it refuses (with the line and column named), and its size
// limits.

#include "document/SalesRecordCsv.h"
#include "tests/document/CalcFixtures.h"

#include <QFile>
#include <QStringEncoder>

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

const TTitleNames BuiltIn = BuiltInTitleNames();

// How the text reaches the reader.
enum class TWay {
  File,    // as a file's UTF-8 bytes
  Pasted,  // as the clipboard's text
  Cp1251,  // as a file's bytes in Windows-1251
  Utf16Le, // as a file's bytes in UTF-16LE after its byte order mark
};

TSalesRecordRead ReadAs(TWay Way, const std::string &Utf8, const TTitleNames &Names) {
  const QString Text = QString::fromStdString(Utf8);
  switch (Way) {
  case TWay::File: return ParseSalesRecord(QByteArray::fromStdString(Utf8), Names);
  case TWay::Pasted: return ParseSalesRecordText(Text, Names);
  case TWay::Cp1251: {
    QStringEncoder Encoder("windows-1251");
    return ParseSalesRecord(Encoder(Text), Names);
  }
  case TWay::Utf16Le: {
    QStringEncoder Encoder(QStringEncoder::Utf16LE);
    return ParseSalesRecord(QByteArray("\xFF\xFE") + QByteArray(Encoder(Text)), Names);
  }
  }
  return {};
}

struct TTitleDays {
  std::vector<TSalesDay> Days;
  std::vector<int32_t> Rows;
};

struct ReadCase {
  const char *Name;
  std::string Text;
  TWay Way;
  // Per title: nothing when the record has no columns of it.
  std::array<std::optional<TTitleDays>, TitleCount> Titles;
  int32_t RowCount;
  // The day texts; nothing without a day column.
  std::optional<std::vector<QString>> DayTexts;
  TTitleNames Names = BuiltIn;
};
void PrintTo(const ReadCase &C, std::ostream *Out) { *Out << C.Name; }

class ReadTable : public testing::TestWithParam<ReadCase> {};

TEST_P(ReadTable, ReadsTheRecord) {
  const ReadCase &C = GetParam();
  if (C.Way == TWay::Cp1251 && !QStringEncoder("windows-1251").isValid())
    GTEST_SKIP() << "Qt has no Windows-1251 codec here";
  const TSalesRecordRead Read = ReadAs(C.Way, C.Text, C.Names);
  ASSERT_TRUE(Read.Record.has_value()) << Read.Error.toStdString();
  EXPECT_TRUE(Read.Error.isEmpty());
  const TSalesRecord &R = *Read.Record;
  EXPECT_EQ(R.RowCount, C.RowCount);
  for (int t = 0; t < TitleCount; ++t) {
    SCOPED_TRACE("title " + std::to_string(t));
    ASSERT_EQ(R.HasColumns[t], C.Titles[t].has_value());
    const TTitleDays Expected = C.Titles[t].value_or(TTitleDays{});
    ASSERT_EQ(R.Days[t].size(), Expected.Days.size());
    for (std::size_t k = 0; k < Expected.Days.size(); ++k) {
      EXPECT_EQ(R.Days[t][k].Delivered, Expected.Days[k].Delivered) << "day " << k;
      EXPECT_EQ(R.Days[t][k].Sold, Expected.Days[k].Sold) << "day " << k;
    }
    EXPECT_EQ(R.Row[t], Expected.Rows);
  }
  ASSERT_EQ(R.HasDayColumn, C.DayTexts.has_value());
  if (C.DayTexts) {
    ASSERT_EQ(R.DayEnd.size(), C.DayTexts->size());
    for (std::size_t k = 0; k < C.DayTexts->size(); ++k)
      EXPECT_EQ(R.DayText(static_cast<int32_t>(k)), (*C.DayTexts)[k]) << "row " << k;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Records, ReadTable,
    testing::ValuesIn(std::vector<ReadCase>{
        // The examples of SalesRecordCsv.h.
        {"SemicolonsWithDays",
         "День;Известия: завезено;Известия: продано\n1 марта;40;32\n2 марта;40;40\n",
         TWay::File,
         {TTitleDays{{{40, 32}, {40, 40}}, {0, 1}}, std::nullopt, std::nullopt},
         2,
         std::vector<QString>{"1 марта", "2 марта"}},
        {"CommasColumnsInAnyOrderPointZero",
         "Title 2 sold,Title 2 delivered\r\n12.0,15\r\n",
         TWay::File,
         {std::nullopt, TTitleDays{{{15, 12}}, {0}}, std::nullopt},
         1,
         std::nullopt},
        {"ByteOrderMarkTabsQuotesGroups",
         "\xEF\xBB\xBF"
         "дата\tгазета 3: ЗАВЕЗЕНО\tгазета 3: продано\n\"пн, 1\"\t\"1 200\"\t1200\n",
         TWay::File,
         {std::nullopt, std::nullopt, TTitleDays{{{1200, 1200}}, {0}}},
         1,
         std::vector<QString>{"пн, 1"}},
        {"BothFieldsOfATitleEmptyAndAnEmptyRow",
         "Известия: завезено;Известия: продано;Правда: завезено;Правда: продано\n10;8;;\n10;9;5;5\n;;;\n",
         TWay::File,
         {TTitleDays{{{10, 8}, {10, 9}}, {0, 1}}, TTitleDays{{{5, 5}}, {1}}, std::nullopt},
         2,
         std::nullopt},
        {"DoubledQuotesAndAQuotedComma",
         "День,Известия: завезено,Известия: продано\n\"1 \"\"а\"\"\",\"12,0\",7\n",
         TWay::File,
         {TTitleDays{{{12, 7}}, {0}}, std::nullopt, std::nullopt},
         1,
         std::vector<QString>{"1 \"а\""}},
        // More.
        {"PastedFromASpreadsheet",
         "День\tИзвестия: завезено\tИзвестия: продано\tПравда: завезено\tПравда: продано\tSPID-инфо: "
         "завезено\tSPID-инфо: продано\n"
         "пн\t30\t25\t20\t20\t10\t3\nвт\t30\t30\t20\t17\t10\t10\n",
         TWay::Pasted,
         {TTitleDays{{{30, 25}, {30, 30}}, {0, 1}}, TTitleDays{{{20, 20}, {20, 17}}, {0, 1}},
          TTitleDays{{{10, 3}, {10, 10}}, {0, 1}}},
         2,
         std::vector<QString>{"пн", "вт"}},
        // A title renamed to another's number is the renamed one.
        {"ATitlesOwnNameBeforeANumber",
         "Газета 2: завезено;Газета 2: продано;Газета 3: завезено;Газета 3: продано\n5;4;3;3\n",
         TWay::File,
         {TTitleDays{{{5, 4}}, {0}}, std::nullopt, TTitleDays{{{3, 3}}, {0}}},
         1,
         std::nullopt,
         {QStringLiteral("Газета 2"), QStringLiteral("Правда"), QStringLiteral("SPID-инфо")}},
        {"RenamedTitles",
         "вечёрка: sold;Вечёрка: получено\n4;5\n",
         TWay::File,
         {std::nullopt, std::nullopt, TTitleDays{{{5, 4}}, {0}}},
         1,
         std::nullopt,
         {QStringLiteral("Известия"), QStringLiteral("Правда"), QStringLiteral("Вечёрка")}},
        {"BlanksAndCaseInNames",
         "  DAY  ,  Title 1   Delivered , title 1 :  SOLD\n x ,3,2\n",
         TWay::File,
         {TTitleDays{{{3, 2}}, {0}}, std::nullopt, std::nullopt},
         1,
         std::vector<QString>{" x "}},
        {"AQuoteInsideAnUnquotedField",
         "Day,Title 1 delivered,Title 1 sold\n5\"x,3,2\n",
         TWay::File,
         {TTitleDays{{{3, 2}}, {0}}, std::nullopt, std::nullopt},
         1,
         std::vector<QString>{"5\"x"}},
        {"ALineBreakInAQuotedField",
         "Day;Title 1 delivered;Title 1 sold\n\"a\r\nb\";3;2\n4;5;5",
         TWay::File,
         {TTitleDays{{{3, 2}, {5, 5}}, {0, 1}}, std::nullopt, std::nullopt},
         2,
         std::vector<QString>{"a\r\nb", "4"}},
        {"AColumnWithoutANameIsLeftOut",
         "Day;;Title 1 delivered;Title 1 sold\nx;anything;3;2\n",
         TWay::File,
         {TTitleDays{{{3, 2}}, {0}}, std::nullopt, std::nullopt},
         1,
         std::vector<QString>{"x"}},
        {"EmptyLinesBeforeTheHeaderAndEmptyFieldsAfter",
         "\n;;\nDay;Title 1 delivered;Title 1 sold;\n1;3;2;;\n",
         TWay::File,
         {TTitleDays{{{3, 2}}, {0}}, std::nullopt, std::nullopt},
         1,
         std::vector<QString>{"1"}},
        {"ADayFieldMissingAtTheEnd",
         "Title 1 delivered;Title 1 sold;Day\n3;2\n",
         TWay::File,
         {TTitleDays{{{3, 2}}, {0}}, std::nullopt, std::nullopt},
         1,
         std::vector<QString>{""}},
        {"SignsGroupsZerosAndTheLargestFigure",
         "Title 1 delivered;Title 1 sold\n+5;-0\n1\xC2\xA0"
         "000,00;1\xE2\x80\xAF"
         "000\n2147483647;2 147 483 647\n",
         TWay::File,
         {TTitleDays{{{5, 0}, {1000, 1000}, {2147483647, 2147483647}}, {0, 1, 2}}, std::nullopt, std::nullopt},
         3,
         std::nullopt},
        // Digits grouped by points or commas where the mark cannot be a
        // decimal one: two groups, or the other mark after the group.
        {"GroupsByCommasPointsAndThinSpaces",
         "Title 1 delivered;Title 1 sold\n1,200,000;1.200.000\n\"1.200,00\";\"1,200.0\"\n"
         "1\xE2\x80\x89"
         "200;1\xE2\x80\xAF"
         "200\n0,000;0.000\n",
         TWay::File,
         {TTitleDays{{{1200000, 1200000}, {1200, 1200}, {1200, 1200}, {0, 0}}, {0, 1, 2, 3}}, std::nullopt,
          std::nullopt},
         4,
         std::nullopt},
        // A quoted first field under the tab is no header there; the
        // semicolon comes next.
        {"EveryHeaderNameQuoted",
         "\"День\";\"Известия: завезено\";\"Известия: продано\"\n\"пн\";5;4\n",
         TWay::Pasted,
         {TTitleDays{{{5, 4}}, {0}}, std::nullopt, std::nullopt},
         1,
         std::vector<QString>{"пн"}},
        {"HeaderOnly",
         "Известия: завезено;Известия: продано\n",
         TWay::File,
         {TTitleDays{}, std::nullopt, std::nullopt},
         0,
         std::nullopt},
        {"Windows1251",
         "День;Известия: завезено;Известия: продано\nпн;5;4\n",
         TWay::Cp1251,
         {TTitleDays{{{5, 4}}, {0}}, std::nullopt, std::nullopt},
         1,
         std::vector<QString>{"пн"}},
        {"Utf16WithItsMark",
         "День\tИзвестия: завезено\tИзвестия: продано\nпн\t5\t4\n",
         TWay::Utf16Le,
         {TTitleDays{{{5, 4}}, {0}}, std::nullopt, std::nullopt},
         1,
         std::vector<QString>{"пн"}},
    }),
    [](const auto &Info) { return std::string(Info.param.Name); });

// ------------------------------------------------------------ bad records

struct BadCase {
  const char *Name;
  std::string Text;
  int Line, Column;
  // A piece of the message that says what is wrong.
  const char *Says;
  TTitleNames Names = BuiltIn;
};
void PrintTo(const BadCase &C, std::ostream *Out) { *Out << C.Name; }

class BadTable : public testing::TestWithParam<BadCase> {};

TEST_P(BadTable, NamesTheLineAndColumnAndReadsNothing) {
  const BadCase &C = GetParam();
  for (const TWay Way : {TWay::File, TWay::Pasted}) {
    const TSalesRecordRead Read = ReadAs(Way, C.Text, C.Names);
    EXPECT_FALSE(Read.Record.has_value());
    EXPECT_EQ(Read.Line, C.Line) << Read.Error.toStdString();
    EXPECT_EQ(Read.Column, C.Column) << Read.Error.toStdString();
    EXPECT_TRUE(Read.Error.contains(QString::fromUtf8(C.Says))) << Read.Error.toStdString();
    if (C.Line > 0) {
      EXPECT_TRUE(Read.Error.startsWith(QStringLiteral("строка %1").arg(C.Line))) << Read.Error.toStdString();
    }
  }
}

const std::string Head = "Известия: завезено;Известия: продано\n";

INSTANTIATE_TEST_SUITE_P(
    Records, BadTable,
    testing::ValuesIn(std::vector<BadCase>{
        {"Empty", "", 0, 0, "запись пуста"},
        {"OnlyEmptyLines", "\n;;\n", 0, 0, "запись пуста"},
        {"OnlyEmptyLinesWithCarriageReturns", "\r\n;;\r\n\t\r\n", 0, 0, "запись пуста"},
        {"NoHeader", "12;10\n5;4\n", 1, 1, "строка 1 — не заголовок: в ней числа"},
        {"AnUnknownColumn", "День;Цена\n", 1, 2, "неизвестный столбец «Цена»; ожидаются «День», «Известия: завезено»"},
        {"AnUnknownTitle", "Гудок: завезено;Гудок: продано\n1;1\n", 1, 1, "неизвестный столбец «Гудок: завезено»"},
        {"AnUnknownKind", "Известия: завезено;Известия: возвращено\n", 1, 2, "неизвестный столбец"},
        {"NoSeparator", "Известия завезено Известия продано\n", 1, 1, "поля разделяются"},
        {"ADuplicatedColumn", "Известия: завезено;Известия: продано;Известия: продано\n", 1, 3, "уже есть"},
        {"ADuplicatedColumnSpeltOtherwise", "Известия: завезено;Известия: продано;известия  :  продано\n", 1, 3,
         "столбец «известия  :  продано» уже есть (столбец 2 «Известия: продано»)"},
        // Title 0 renamed "Газета 2" is also "Газета 1".
        {"ATitleByNameAndByNumber",
         "Газета 1: завезено;Газета 1: продано;Газета 2: продано;Газета 2: завезено\n",
         1,
         3,
         "уже есть",
         {QStringLiteral("Газета 2"), QStringLiteral("Правда"), QStringLiteral("SPID-инфо")}},
        {"ADuplicatedDayColumn", "День;Дата;Title 1 sold;Title 1 delivered\n", 1, 2, "уже есть"},
        {"HalfATitle", "Известия: завезено\n", 1, 1, "нет столбца «Известия: продано»"},
        {"HalfATitleAfterTheDay", "День;Известия: завезено\n", 1, 2, "нет столбца «Известия: продано»"},
        {"HalfATitleByNumber", "Title 3 sold;Известия: завезено;Известия: продано\n", 1, 1,
         "нет столбца «SPID-инфо: завезено»"},
        {"NoTitle", "День\n1\n", 1, 0, "нет столбцов ни одной газеты"},
        {"ATextInANumberField", Head + "10;abc\n", 2, 2, "(«Известия: продано»): «abc» — не число экземпляров"},
        {"AFraction", Head + "10;7,5\n", 2, 2, "«7,5» — дробное число"},
        // A reader that stopped reading digits at the first one not 0 never
        // ended on these.
        {"AFractionOfSeveralDigits", Head + "10;7,51\n", 2, 2, "«7,51» — дробное число"},
        {"AFractionWithZerosAfter", Head + "10.50;7\n", 2, 1, "«10.50» — дробное число"},
        {"ANegativeFigure", Head + "-1;0\n", 2, 1, "завезено -1, а число экземпляров не бывает отрицательным"},
        {"SoldAboveDelivered", Head + "10;12\n", 2, 2, "продано 12, больше, чем завезено (10)"},
        {"AMissingField", Head + "10\n", 2, 2, "поля нет (полей в строке 1, столбцов в заголовке 2)"},
        {"OneOfATitlesFieldsEmpty", Head + "10; \n", 2, 2, "поле пусто, а в «Известия: завезено» — «10»"},
        {"AQuoteNotClosed", Head + "\"10;8\n", 2, 1, "не закрыта"},
        {"TextAfterTheClosingQuote", Head + "\"10\"x;8\n", 2, 1, "после закрывающей кавычки поля идёт «x»"},
        {"TooLargeAFigure", Head + "3000000000;1\n", 2, 1, "слишком большое число"},
        {"AFieldPastTheHeader", Head + "10;8;5\n", 2, 3, "поле за последним столбцом заголовка"},
        // The comma of "12,0" splits the field where commas separate.
        {"AnUnquotedDecimalComma", "Day,Title 1 delivered,Title 1 sold\nx,12,0,7\n", 2, 4, "за последним столбцом"},
        {"GroupsNotOfThree", Head + "1 2345;1\n", 2, 1, "не число"},
        {"NoDigitsAfterThePoint", Head + "12.;1\n", 2, 1, "не число"},
        // Lines are the text's: the quoted field's line break counts.
        {"AFaultAfterAQuotedLineBreak", "Day;Title 1 delivered;Title 1 sold\n\"a\nb\";3;2\n4;5;6\n", 4, 3,
         "продано 6, больше, чем завезено (5)"},
        {"AFaultAfterEmptyLines", "\n\n" + Head + "\n5;6\n", 5, 2, "больше, чем завезено"},
        {"TooWideAHeader", std::string(20000, ';') + "Title 1 sold\n", 1, 0, "больше 16384 столбцов"},
        // Under no separator can the header be split: the tab's fault.
        {"AHeaderNoSeparatorSplits", "\"День\"x;\"Известия: завезено\"\n", 1, 1,
         "после закрывающей кавычки поля идёт «x»"},
        // One group after a comma or a point: thousands, or a fraction?
        // Both readings are named.
        {"ThousandsByACommaOrAFraction", Head + "1,200;1\n", 2, 1,
         "«1,200» — то ли 1200 (знак между разрядами), то ли 1,2 (знак перед дробной частью)"},
        {"ThousandsByAPointOrAWholeNumber", Head + "5;1.000\n", 2, 2,
         "«1.000» — то ли 1000 (знак между разрядами), "
         "то ли 1 (знак перед дробной частью)"},
        {"ThousandsByAPointThenAFraction", Head + "1.200,5;1\n", 2, 1, "«1.200,5» — дробное число"},
        {"GroupsByTwoMarks", Head + "1,200.000,000;1\n", 2, 1, "не число"},
        // A gap the reader does not take is named by its code.
        {"AFigureSpaceBetweenGroups",
         Head + "1\xE2\x80\x87"
                "200;1\n",
         2, 1, "не число экземпляров (в нём знак U+2007)"},
    }),
    [](const auto &Info) { return std::string(Info.param.Name); });

// A day text that fills the file up to the limit, and one byte more.
TEST(SalesRecordCsv, RefusesAFileAboveTheLimit) {
  const QByteArray Head = "Day;Title 1 delivered;Title 1 sold\n", Tail = ";1;1\n";
  QByteArray Data = Head + QByteArray(SalesRecordCsv::MaxFileSize - Head.size() - Tail.size(), 'x') + Tail;
  const TSalesRecordRead Full = ParseSalesRecord(Data, BuiltIn);
  ASSERT_TRUE(Full.Record.has_value()) << Full.Error.toStdString();
  EXPECT_EQ(Full.Record->DayText(0).size(), Data.size() - Head.size() - Tail.size());
  Data.insert(Head.size(), 'x');
  const TSalesRecordRead Read = ParseSalesRecord(Data, BuiltIn);
  EXPECT_FALSE(Read.Record.has_value());
  EXPECT_TRUE(Read.Error.contains(QStringLiteral("больше 64 МБ"))) << Read.Error.toStdString();
}

TEST(SalesRecordCsv, RefusesMoreRowsThanTheLimit) {
  QByteArray Data = QByteArray::fromStdString("Title 1 delivered;Title 1 sold\n");
  const QByteArray Row = "1;1\n";
  Data.reserve(Data.size() + Row.size() * (SalesRecordCsv::MaxRows + 1));
  for (int32_t i = 0; i <= SalesRecordCsv::MaxRows; ++i)
    Data += Row;
  // The fault is at the row past the limit: every row before was read.
  const TSalesRecordRead Over = ParseSalesRecord(Data, BuiltIn);
  EXPECT_FALSE(Over.Record.has_value());
  EXPECT_EQ(Over.Line, SalesRecordCsv::MaxRows + 2);
  EXPECT_TRUE(Over.Error.contains(QStringLiteral("больше 10000000 дней"))) << Over.Error.toStdString();
}

// A file that is not UTF-8 and holds what Windows-1251 cannot be either is
// still read as Windows-1251 (every byte is a letter there): the header's
// names then are unknown, and the message quotes them.
TEST(SalesRecordCsv, ANonUtf8FileIsReadAsWindows1251) {
  if (!QStringEncoder("windows-1251").isValid())
    GTEST_SKIP() << "Qt has no Windows-1251 codec here";
  const TSalesRecordRead Read = ParseSalesRecord(QByteArray("\xC4\xE5\xED\xFC;\xFF\n"), BuiltIn);
  EXPECT_FALSE(Read.Record.has_value());
  EXPECT_TRUE(Read.Error.contains(QStringLiteral("«я»"))) << Read.Error.toStdString();
}

// ---------------------------------------------------- files Calc has written

using CalcFile = CalcFixture;

class CalcTable : public testing::TestWithParam<CalcFile> {};

// Each separator with and without every text quoted, in UTF-8 and in
// Windows-1251: the same record. A quoted header under the tab once
// refused the file instead of trying the semicolon and the comma.
TEST_P(CalcTable, ReadsWhatCalcWrote) {
  if (CalcCodecMissing(GetParam()))
    GTEST_SKIP() << "Qt has no Windows-1251 codec here";
  TSalesRecordRead Read;
  ASSERT_TRUE(ReadCalcFixture(GetParam(), BuiltIn, Read));
  const TSalesRecord &R = *Read.Record;
  EXPECT_EQ(R.RowCount, 2);
  ASSERT_TRUE(R.HasColumns[0] && R.HasColumns[1] && !R.HasColumns[2]);
  ASSERT_EQ(R.Days[0].size(), 2U);
  EXPECT_EQ(R.Days[0][0].Delivered, 40);
  EXPECT_EQ(R.Days[0][0].Sold, 32);
  EXPECT_EQ(R.Days[0][1].Delivered, 1200);
  EXPECT_EQ(R.Days[0][1].Sold, 1200);
  ASSERT_EQ(R.Days[1].size(), 1U);
  EXPECT_EQ(R.Days[1][0].Delivered, 25);
  EXPECT_EQ(R.Row[1], std::vector<int32_t>{0});
  EXPECT_EQ(R.DayText(0), QStringLiteral("пн, 1 марта"));
  EXPECT_EQ(R.DayText(1), QStringLiteral("вт \"2\""));
}

INSTANTIATE_TEST_SUITE_P(Files, CalcTable,
                         testing::Values(CalcFile{"semicolon-quoted-utf8.csv", false},
                                         CalcFile{"semicolon-utf8.csv", false},
                                         CalcFile{"comma-quoted-utf8.csv", false}, CalcFile{"comma-utf8.csv", false},
                                         CalcFile{"tab-quoted-utf8.csv", false}, CalcFile{"tab-utf8.csv", false},
                                         CalcFile{"semicolon-quoted-cp1251.csv", true},
                                         CalcFile{"comma-cp1251.csv", true}, CalcFile{"tab-quoted-cp1251.csv", true}),
                         [](const auto &Info) {
                           std::string Name = Info.param.Name;
                           Name = Name.substr(0, Name.find('.'));
                           for (char &Ch : Name)
                             Ch = Ch == '-' ? '_' : Ch;
                           return Name;
                         });

// ------------------------------------------------------- bytes at fault

struct BytesCase {
  const char *Name;
  QByteArray Data;
  int Line;
  const char *Says;
};
void PrintTo(const BytesCase &C, std::ostream *Out) { *Out << C.Name; }

class BytesTable : public testing::TestWithParam<BytesCase> {};

TEST_P(BytesTable, NamesWhereTheBytesGoWrong) {
  const BytesCase &C = GetParam();
  const TSalesRecordRead Read = ParseSalesRecord(C.Data, BuiltIn);
  EXPECT_FALSE(Read.Record.has_value());
  EXPECT_EQ(Read.Line, C.Line) << Read.Error.toStdString();
  EXPECT_TRUE(Read.Error.contains(QString::fromUtf8(C.Says))) << Read.Error.toStdString();
}

QByteArray utf16(const char *Utf8, bool Little) {
  QStringEncoder Encoder(Little ? QStringEncoder::Utf16LE : QStringEncoder::Utf16BE);
  return QByteArray(Little ? "\xFF\xFE" : "\xFE\xFF") + QByteArray(Encoder(QString::fromUtf8(Utf8)));
}

INSTANTIATE_TEST_SUITE_P(
    Files, BytesTable,
    testing::Values(
        // One bad byte in a UTF-8 file once made the whole file Windows-1251,
        // and the message quoted its header as mojibake.
        BytesCase{"AUtf8FileWithABadByte", "День;Известия: завезено;Известия: продано\nпн;5;4\nвт\xFF;5;5\n", 3,
                  "строка 3, байт 5: байт FF не из кодировки UTF-8, хотя остальной текст файла в ней (неверных байтов "
                  "в файле: 1)"},
        BytesCase{"AUtf8FileCutInACharacter", "День;Известия: завезено;Известия: продано\r\nпн;5;4\r\n\xD0", 3,
                  "строка 3, байт 1: байт D0 не из кодировки UTF-8"},
        BytesCase{"AMarkedUtf8FileWithABadByte",
                  "\xEF\xBB\xBF"
                  "Day;Title 1 sold;Title 1 delivered\n\xC0;1;1\n",
                  2, "строка 2, байт 1: байт C0 не из кодировки UTF-8, хотя файл начинается её меткой"},
        // A byte over in UTF-16 once named a line past the end.
        BytesCase{"AUtf16FileWithAByteOver", utf16("Title 1 delivered;Title 1 sold\n5;4\n", true) + "\n", 3,
                  "строка 3: в конце файла лишний байт"},
        BytesCase{"AUtf16FileWithAByteOverInItsLastLine", utf16("Title 1 delivered;Title 1 sold\r\n5;4", false) + "4",
                  2, "строка 2: в конце файла лишний байт"},
        BytesCase{"AUtf16FileWithHalfAPair",
                  utf16("Title 1 delivered;Title 1 sold\n", true) + QByteArray("\x00\xDC;\x00", 4), 2,
                  "строка 2: половина пары UTF-16"}),
    [](const auto &Info) { return std::string(Info.param.Name); });

// Bounds a window sets: a record over them is refused where it goes over,
// before the rest of the file is read (a fault further on is not reached).
struct BoundsCase {
  const char *Name;
  std::string Text;
  TSalesRecordBounds Bounds;
  int Line;
  const char *Says;
};
void PrintTo(const BoundsCase &C, std::ostream *Out) { *Out << C.Name; }

class BoundsTable : public testing::TestWithParam<BoundsCase> {};

TEST_P(BoundsTable, RefusesBeforeReadingTheRest) {
  const BoundsCase &C = GetParam();
  for (const TWay Way : {TWay::File, TWay::Pasted}) {
    // Under no bounds: the fault further on.
    const TSalesRecordRead Read = ReadAs(Way, C.Text, BuiltIn);
    EXPECT_FALSE(Read.Record.has_value());
    const TSalesRecordRead Bounded = Way == TWay::File
                                         ? ParseSalesRecord(QByteArray::fromStdString(C.Text), BuiltIn, C.Bounds)
                                         : ParseSalesRecordText(QString::fromStdString(C.Text), BuiltIn, C.Bounds);
    EXPECT_FALSE(Bounded.Record.has_value());
    EXPECT_EQ(Bounded.Line, C.Line) << Bounded.Error.toStdString();
    EXPECT_TRUE(Bounded.Error.contains(QString::fromUtf8(C.Says))) << Bounded.Error.toStdString();
    EXPECT_NE(Bounded.Error, Read.Error);
  }
}

INSTANTIATE_TEST_SUITE_P(Bounds, BoundsTable,
                         testing::Values(BoundsCase{"MoreDaysThanTaken",
                                                    Head + "1;1\n2;2\n3;3\n4;4\n5;6\n",
                                                    {3, 0},
                                                    5,
                                                    "строка 5: в записи больше 3 дней"},
                                         BoundsCase{"AHeaderLongerThanALine",
                                                    "Day;" + std::string(100, 'x') + ";Title 1 sold\n\"",
                                                    {10, 64},
                                                    1,
                                                    "строка 1: в ней 117 знаков, а строка записи — не больше 64"},
                                         BoundsCase{"ADayLongerThanALine",
                                                    Head + "1;1\r\n" + std::string(65, '7') + "\r\n\"",
                                                    {10, 64},
                                                    3,
                                                    "строка 3: в ней 65 знаков"}),
                         [](const auto &Info) { return std::string(Info.param.Name); });

// A header row told wherever a range lands, by the header's examples: a
// pasted record's first line that was taken for a day gave "«Известия:
// завезено» — не число экземпляров".
struct HeaderCase {
  const char *Name;
  std::vector<const char *> Cells;
  bool Header;
};

class HeaderTable : public testing::TestWithParam<HeaderCase> {};

TEST_P(HeaderTable, TellsAHeaderRow) {
  const HeaderCase &C = GetParam();
  std::vector<QString> Cells;
  for (const char *Cell : C.Cells)
    Cells.push_back(QString::fromUtf8(Cell));
  EXPECT_EQ(IsSalesRecordHeader(Cells, BuiltIn), C.Header);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, HeaderTable,
    testing::Values(HeaderCase{"TitlesAfterAnEmptyDay", {"", "Известия: завезено", "Известия: продано"}, true},
                    HeaderCase{"ADayAndANumberedTitle", {"День", "Газета 2 sold"}, true},
                    HeaderCase{"Figures", {"1", "10", "8"}, false}, HeaderCase{"TheDayAlone", {"День"}, false},
                    HeaderCase{"AnUnknownColumn", {"День", "Цена"}, false},
                    HeaderCase{"NothingAtAll", {"", ""}, false}),
    [](const auto &Info) { return std::string(Info.param.Name); });

// A column's name follows a renamed title, by the header's examples; the
// name it takes names the same column under the new names. Regression: a
// kept record's "Известия: завезено" became an unknown column once the
// title was renamed.
struct RenameCase {
  const char *Name;
  int Title;
  const char *NewName;
  const char *Column;
  const char *Renamed;
};

class RenameTable : public testing::TestWithParam<RenameCase> {};

TEST_P(RenameTable, FollowsTheTitlesName) {
  const RenameCase &C = GetParam();
  TTitleNames After = BuiltIn;
  After[static_cast<std::size_t>(C.Title)] = QString::fromUtf8(C.NewName);
  const QString Renamed = RenamedColumnName(QString::fromUtf8(C.Column), BuiltIn, After);
  EXPECT_EQ(Renamed.toStdString(), std::string(C.Renamed));
  // The column read under the old names is the one read under the new.
  const auto read = [](const QString &Header, const TTitleNames &Names) {
    const TSalesRecordRead Read = ParseSalesRecordText(Header + QStringLiteral("\n"), Names);
    return Read.Record ? std::optional(Read.Record->HasColumns) : std::nullopt;
  };
  const QString Pair = QString::fromUtf8(C.Column).contains(QStringLiteral("завезено"))
                           ? QStringLiteral("\t") + QString::fromUtf8(C.Column).replace(QStringLiteral("завезено"),
                                                                                        QStringLiteral("продано"))
                           : QString();
  if (!Pair.isEmpty()) {
    const QString Other = RenamedColumnName(Pair.mid(1), BuiltIn, After);
    EXPECT_EQ(read(QString::fromUtf8(C.Column) + Pair, BuiltIn), read(Renamed + QStringLiteral("\t") + Other, After));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Names, RenameTable,
    testing::Values(
        RenameCase{"ByItsName", 0, "Аргументы и факты", "Известия: завезено", "Аргументы и факты: завезено"},
        RenameCase{"FoldedWithABlank", 0, "Аргументы и факты", "известия  продано", "Аргументы и факты  продано"},
        RenameCase{"ByItsNumber", 0, "Аргументы и факты", "Газета 1: продано", "Газета 1: продано"},
        RenameCase{"AnotherTitle", 0, "Аргументы и факты", "Правда: продано", "Правда: продано"},
        RenameCase{"TheDay", 0, "Аргументы и факты", "День", "День"},
        RenameCase{"AnUnknownColumn", 0, "Аргументы и факты", "Цена", "Цена"},
        RenameCase{"ToAnotherTitlesNumber", 0, "Газета 2", "Газета 2: завезено", "Правда: завезено"}),
    [](const auto &Info) { return std::string(Info.param.Name); });

} // namespace
