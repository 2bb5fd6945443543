// Case files: what is saved comes back text for text, every kind of bad
// file is refused with a message that names the fault, and a save that
// fails leaves the old file whole.

#include "document/CaseFile.h"
#include "document/CellText.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <functional>
#include <future>
#include <string>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

// Failures show the tables' texts, long ones by their length.
void PrintTo(const TCaseTables &T, std::ostream *Out) {
  auto rows = [Out](const char *Name, const auto &Rows) {
    *Out << Name << ":";
    for (const auto &Row : Rows) {
      *Out << " [";
      for (const QString &Text : Row)
        *Out << (Text.size() > 40 ? QStringLiteral("<%1 units>").arg(Text.size()) : Text).toStdString() << "|";
      *Out << "]";
    }
    *Out << "\n";
  };
  *Out << "columns " << T.DemandColumns << "\n";
  *Out << "titles:";
  for (const QString &Name : T.Titles)
    *Out << " [" << Name.toStdString() << "]";
  *Out << "\n";
  rows("prices", T.Prices);
  rows("demand", T.Demand);
  rows("results", T.Results);
  rows("record", T.Record);
  *Out << "record view: " << DayGroupingCode(T.RecordView.Grouping) << ", half-life " << T.RecordView.HalfLifeDays
       << "\n";
}

namespace {

// The built-in example, as typed where the separator is a comma.
TCaseTables example() { return BuiltInTables(','); }

QByteArray readAll(const QString &Path) {
  QFile F(Path);
  return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
}

bool writeAll(const QString &Path, const QByteArray &Data) {
  QFile F(Path);
  return F.open(QIODevice::WriteOnly) && F.write(Data) == Data.size();
}

// A small sales record as the record's window holds it.
TTextBlock salesRecord() {
  return {{"День", "Известия: завезено", "Известия: продано", "Правда: завезено", "Правда: продано"},
          {"1 марта", "40", "32", "25", "25"},
          {"2 марта", "40", "40", "", ""}};
}

// The largest case file the reader takes, as its documents say: written
// out here, not taken from the reader's constant, so that a changed limit
// fails the test.
constexpr qsizetype FourMegabytes = 4 * 1024 * 1024;

// A good file's text made Size bytes long with spaces before its end.
QByteArray paddedTo(QByteArray Data, qsizetype Size) {
  const qsizetype End = Data.lastIndexOf('}');
  return Data.insert(End, QByteArray(Size - Data.size(), ' '));
}

// A record member put into a good file's text.
QByteArray withRecord(QByteArray Data, const QByteArray &Member) {
  return Data.replace("\"titles\"", "\"record\": " + Member + ", \"titles\"");
}

struct RoundTrip {
  const char *name;
  std::function<void(TCaseTables &)> edit;
};

// Rows print as their names, in test names and in failure messages alike.
void PrintTo(const RoundTrip &Row, std::ostream *Out) { *Out << Row.name; }

class CaseRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(CaseRoundTrip, SavedTextsComeBackExactly) {
  QTemporaryDir Dir;
  ASSERT_TRUE(Dir.isValid());
  TCaseTables Tables = example();
  GetParam().edit(Tables);
  const QString Path = Dir.filePath(QStringLiteral("case.zapas"));
  ASSERT_EQ(SaveCaseFile(Path, Tables).toStdString(), "");
  const TCaseRead Read = LoadCaseFile(Path);
  ASSERT_TRUE(Read.Tables) << Read.Error.toStdString();
  EXPECT_EQ(*Read.Tables, Tables);
}

const RoundTrip RoundTrips[] = {
    {"BuiltInExample", [](TCaseTables &) {}},
    {"AllEmpty", [](TCaseTables &T) { T = TCaseTables(); }},
    {"BlanksAndInvalidNumbers",
     [](TCaseTables &T) {
       T.Prices[0][0] = QStringLiteral("  ");
       T.Prices[1][4] = QStringLiteral(" 0,4 ");
       T.Demand[0][0] = QStringLiteral("1,5");
       T.Demand[1][2] = QStringLiteral("1e");
       T.Results[1][3] = QStringLiteral("-");
     }},
    {"CyrillicQuotesBackslashesAndAstralCharacters",
     [](TCaseTables &T) {
       T.Prices[2][5] = QStringLiteral("Известия «и» \"Правда\" \\ / </td>");
       T.Results[0][0] = QString::fromUtf8("\xF0\x9F\x93\xB0 газета");
     }},
    // Regression (found by the fuzzer): Qt's reader dropped a byte order
    // mark that began a text.
    {"ByteOrderMarksBeginningAndInsideTexts",
     [](TCaseTables &T) {
       T.Prices[0][0] = QString(QChar(0xFEFF)) + QStringLiteral("0,5");
       T.Demand[1][0] = QStringLiteral("3") + QChar(0xFEFF);
       T.Results[0][0] = QString(QChar(0xFEFF));
     }},
    {"LongestTextACellTakes", [](TCaseTables &T) { T.Demand[3][5] = QString(MaxCellLength, QLatin1Char('9')); }},
    {"AstralCharactersToTheLimit",
     [](TCaseTables &T) {
       QString Text;
       while (Text.size() < MaxCellLength)
         Text += QString::fromUtf8("\xF0\x9F\x93\xB0");
       T.Prices[0][1] = Text;
     }},
    {"EveryCellAtTheLimit",
     [](TCaseTables &T) {
       T.DemandColumns = 100;
       auto fill = [](auto &Rows, QChar Ch) {
         for (auto &Row : Rows)
           for (QString &Text : Row)
             Text = QString(MaxCellLength, Ch);
       };
       fill(T.Prices, QChar(0x4E00)); // three bytes each in UTF-8
       fill(T.Results, QChar(0x4E00));
       for (auto &Row : T.Demand)
         for (QString &Text : Row)
           Text = QString(MaxCellLength, QLatin1Char('"')); // two bytes each in JSON
     }},
    {"ThreeColumns", [](TCaseTables &T) { T.DemandColumns = 3; }},
    {"OwnTitleNames",
     [](TCaseTables &T) {
       T.Titles = {QStringLiteral("Труд"), QStringLiteral("Мир\u00a0новостей «и» \"кавычки\" \\"),
                   QString::fromUtf8("\xF0\x9F\x93\xB0")};
     }},
    {"TitleNamesAtTheLimitAndWithAByteOrderMark",
     [](TCaseTables &T) {
       T.Titles = {QString(MaxCellLength, QChar(0x4E00)), QString(QChar(0xFEFF)) + QStringLiteral("Труд"),
                   QStringLiteral("Мир")};
     }},
    {"HundredColumnsAllFull",
     [](TCaseTables &T) {
       T.DemandColumns = 100;
       for (int r = 0; r < 4; ++r)
         for (int c = 0; c < TCaseTables::DemandCols; ++c)
           T.Demand[r][c] = QString::number(r * 1000 + c);
     }},
    {"SalesRecord", [](TCaseTables &T) { T.Record = salesRecord(); }},
    // Rows of any length, an empty one among them, texts with what JSON
    // escapes and at a cell's limit.
    {"SalesRecordOfOddRows",
     [](TCaseTables &T) {
       T.Record = {{"День", "Известия: продано"},
                   {},
                   {QStringLiteral("\"кавычки\" \\"), QString(QChar(0xFEFF)) + QStringLiteral("7")},
                   {QString(MaxCellLength, QChar(0x4E00))},
                   {"", "", ""}};
     }},
    {"SalesRecordAtItsLimits",
     [](TCaseTables &T) {
       T.Record.assign(CaseFile::MaxRecordRows, std::vector<QString>(CaseFile::MaxRecordColumns, "12"));
     }},
    {"SalesRecordShownByWeekdaysWithAHalfLife",
     [](TCaseTables &T) {
       T.Record = salesRecord();
       T.RecordView = {TDayGrouping::WeekdaysSaturdaySunday, 28};
     }},
    {"SalesRecordShownByEachWeekday",
     [](TCaseTables &T) {
       T.Record = salesRecord();
       T.RecordView = {TDayGrouping::EachWeekday, 0};
     }},
    {"SalesRecordWithTheLongestHalfLifeAndLimits",
     [](TCaseTables &T) {
       T.Record = salesRecord();
       T.RecordView = {TDayGrouping::AllDays, TRecordView::MaxHalfLifeDays};
       T.Limits.Budget = 40;
     }},
    {"TextsInColumnsHiddenByMinus",
     [](TCaseTables &T) {
       T.DemandColumns = 4; // columns 4 to 6 of the example are hidden
       T.Demand[2][60] = QStringLiteral("far");
       T.Demand[0][98] = QStringLiteral("last");
     }},
};

INSTANTIATE_TEST_SUITE_P(Texts, CaseRoundTrip, ::testing::ValuesIn(RoundTrips),
                         [](const auto &Info) { return std::string(Info.param.name); });

// Texts the cell rule would not let in (only the program itself can write
// them into a cell) are written as a cell takes them: the file always reads
// back, and what it reads is what the rule gives.
struct Unfit {
  const char *name;
  QString text;
  QString written;
};

void PrintTo(const Unfit &Row, std::ostream *Out) { *Out << Row.name; }

class CaseWriter : public ::testing::TestWithParam<Unfit> {};

TEST_P(CaseWriter, WritesATextAsACellTakesIt) {
  TCaseTables Tables = example();
  Tables.Demand[1][1] = GetParam().text;
  Tables.Demand[0][80] = GetParam().text; // a hidden column
  const TCaseRead Read = ParseCase(FormatCase(Tables));
  ASSERT_TRUE(Read.Tables) << Read.Error.toStdString();
  EXPECT_EQ(Read.Notice.toStdString(), "");
  EXPECT_EQ(Read.Tables->Demand[1][1], GetParam().written);
  EXPECT_EQ(Read.Tables->Demand[0][80], GetParam().written);
  EXPECT_EQ(FormatCase(*Read.Tables), FormatCase(Tables)) << "one spelling";
}

const Unfit Unfits[] = {
    {"ControlCharacters", QStringLiteral("1\u00012\t3"), QStringLiteral("12 3")},
    {"NelAndLineSeparators", QStringLiteral("a\u0085b\u2028c\u2029d"), QStringLiteral("a b c d")},
    {"LoneSurrogate", QString(QChar(0xD800)) + QStringLiteral("x"), QStringLiteral("x")},
    {"OnlyControls", QStringLiteral("\u0001\u0002"), QString()},
    {"FiveMegabytes", QString(5 * 1024 * 1024, QLatin1Char('7')), QString(MaxCellLength, QLatin1Char('7'))},
};

INSTANTIATE_TEST_SUITE_P(Texts, CaseWriter, ::testing::ValuesIn(Unfits),
                         [](const auto &Info) { return std::string(Info.param.name); });

// Earlier versions wrote texts of any length; such a file still opens, its
// long texts cut to what a cell takes, and the notice says where.
TEST(CaseFormat, LongTextsOfEarlierVersionsAreCutWithANotice) {
  QByteArray Data = FormatCase(example());
  const QByteArray Long(20000, '9');
  Data.replace("\"17\"", "\"" + Long + "\"");
  Data.replace("\"0,6\"", "\"" + Long + "\"");
  const TCaseRead Read = ParseCase(Data);
  ASSERT_TRUE(Read.Tables) << Read.Error.toStdString();
  EXPECT_EQ(Read.Tables->Demand[1][1], QString(MaxCellLength, QLatin1Char('9')));
  EXPECT_EQ(Read.Tables->Prices[1][3], QString(MaxCellLength, QLatin1Char('9')));
  EXPECT_EQ(Read.Notice.toStdString(), "ячейка вмещает не больше 256 знаков, и длинные тексты укорочены (ячеек: 2, "
                                       "первая — (4, 2) таблицы цен)");
  EXPECT_EQ(ParseCase(FormatCase(*Read.Tables)).Notice.toStdString(), "");
}

// The hidden columns are written up to the last that holds a text.
TEST(CaseFormat, HiddenColumnsAreWrittenUpToTheLastText) {
  auto length = [](const TCaseTables &T) {
    return QJsonDocument::fromJson(FormatCase(T)).object().value(QStringLiteral("demand"))[0].toArray().size();
  };
  TCaseTables T = example();
  T.DemandColumns = 4;
  EXPECT_EQ(length(T), 6) << "texts of hidden columns are lost";
  for (auto &Row : T.Demand)
    for (int c = 3; c < 6; ++c)
      Row[c].clear();
  EXPECT_EQ(length(T), 3);
  T.Demand[2][60] = QStringLiteral("far");
  EXPECT_EQ(length(T), 61);
}

// The formats document's example is a case file as the program writes it.
TEST(CaseFormat, DocumentedExampleIsWhatTheProgramWrites) {
  QFile Readme(QStringLiteral(ZAPAS_FORMATS_DOC));
  ASSERT_TRUE(Readme.open(QIODevice::ReadOnly));
  const QByteArray Text = Readme.readAll();
  const qsizetype Section = Text.indexOf("## Case files");
  ASSERT_GE(Section, 0);
  const qsizetype Start = Text.indexOf("```json\n", Section) + 8;
  const qsizetype End = Text.indexOf("```", Start);
  ASSERT_GT(End, Start);
  const QByteArray Example = Text.mid(Start, End - Start);
  const TCaseRead Read = ParseCase(Example);
  ASSERT_TRUE(Read.Tables) << Read.Error.toStdString();
  EXPECT_EQ(FormatCase(*Read.Tables).toStdString(), Example.toStdString());
  TCaseTables Expected = example();
  Expected.Results = {{{"31", "0", "30", ""}, {"15,384", "0", "29,9152", "45,2992"}}};
  EXPECT_EQ(*Read.Tables, Expected);
}

// The titles' names come from the optional member, trimmed as the rename
// dialog trims them; a file without it has the built-in names.
struct TitlesRead {
  const char *name;
  const char *member; // the "titles" line, or nullptr for none
  TTitleNames names;
};

void PrintTo(const TitlesRead &Row, std::ostream *Out) { *Out << Row.name; }

class CaseTitles : public ::testing::TestWithParam<TitlesRead> {};

TEST_P(CaseTitles, AreReadFromTheirMember) {
  QByteArray Data = FormatCase(example());
  const QByteArray Line = "    \"titles\": [\"Известия\",\"Правда\",\"SPID-инфо\"],\n";
  ASSERT_TRUE(Data.contains(Line)) << Data.toStdString();
  const char *Member = GetParam().member;
  Data.replace(Line, Member ? QByteArray("    \"titles\": ") + Member + ",\n" : QByteArray());
  const TCaseRead Read = ParseCase(Data);
  ASSERT_TRUE(Read.Tables) << Read.Error.toStdString();
  EXPECT_TRUE(Read.Tables->Titles == GetParam().names) << ::testing::PrintToString(*Read.Tables);
  EXPECT_EQ(Read.Notice.toStdString(), "");
  TCaseTables Rest = *Read.Tables;
  Rest.Titles = BuiltInTitleNames();
  EXPECT_EQ(Rest, example()) << "the names change nothing else";
}

const TitlesRead TitlesReads[] = {
    {"BuiltIn", "[\"Известия\", \"Правда\", \"SPID-инфо\"]", BuiltInTitleNames()},
    {"Own",
     "[\"Труд\", \"Правда\", \"Мир\"]",
     {QStringLiteral("Труд"), QStringLiteral("Правда"), QStringLiteral("Мир")}},
    {"Trimmed",
     "[\" Труд \", \"\\u00a0Правда\", \"Мир  \"]",
     {QStringLiteral("Труд"), QStringLiteral("Правда"), QStringLiteral("Мир")}},
    {"Missing", nullptr, BuiltInTitleNames()},
};

INSTANTIATE_TEST_SUITE_P(Member, CaseTitles, ::testing::ValuesIn(TitlesReads),
                         [](const auto &Info) { return std::string(Info.param.name); });

// Names that break their rule can only come from the program itself; the
// writer writes the built-in ones rather than a file that cannot be read.
TEST(CaseFormat, NamesThatBreakTheirRuleAreWrittenAsTheBuiltInOnes) {
  TCaseTables Tables = example();
  Tables.Titles = {QStringLiteral("Труд"), QStringLiteral("труд"), QStringLiteral("Мир")};
  const QByteArray Written = FormatCase(Tables);
  EXPECT_EQ(Written, FormatCase(example()));
  const TCaseRead Read = ParseCase(Written);
  ASSERT_TRUE(Read.Tables) << Read.Error.toStdString();
  EXPECT_EQ(*Read.Tables, example());
}

// What version 1 promises: members it does not know are ignored.
TEST(CaseFormat, VersionOneIgnoresMembersItDoesNotKnow) {
  QByteArray Data = FormatCase(example());
  Data.replace("\"version\": 2", "\"version\": 1, \"notes\": {\"by\": \"a later program\"}");
  const TCaseRead Read = ParseCase(Data);
  ASSERT_TRUE(Read.Tables) << Read.Error.toStdString();
  EXPECT_EQ(*Read.Tables, example());
}

// A file of version 1, as the program wrote them before the record came,
// opens as it did: the same tables, no record, no notice.
TEST(CaseFormat, VersionOneFileOpensAsBefore) {
  const QByteArray VersionOne = "{\n"
                                "    \"format\": \"zapas-case\",\n"
                                "    \"version\": 1,\n"
                                "    \"demandColumns\": 4,\n"
                                "    \"titles\": [\"Труд\",\"Правда\",\"SPID-инфо\"],\n"
                                "    \"prices\": [\n"
                                "        [\"0,5\",\"1,0\",\"0,2\",\"\",\"0,4\",\"0,0\"],\n"
                                "        [\"0,7\",\"1,2\",\"0,3\",\"0,6\",\"\",\"0,1\"],\n"
                                "        [\"1,0\",\"2,0\",\"0,4\",\"0,3\",\"0,5\",\"\"]\n"
                                "    ],\n"
                                "    \"demand\": [\n"
                                "        [\"0\",\"10\",\"20\"],\n"
                                "        [\"3\",\"17\",\"37\"],\n"
                                "        [\"4\",\"24\",\"33\"],\n"
                                "        [\"6\",\"12\",\"43\"]\n"
                                "    ],\n"
                                "    \"results\": [\n"
                                "        [\"\",\"\",\"\",\"\"],\n"
                                "        [\"\",\"\",\"\",\"\"]\n"
                                "    ]\n"
                                "}\n";
  const TCaseRead Read = ParseCase(VersionOne);
  ASSERT_TRUE(Read.Tables) << Read.Error.toStdString();
  EXPECT_EQ(Read.Notice.toStdString(), "");
  TCaseTables Expected;
  Expected.DemandColumns = 4;
  Expected.Titles[0] = QStringLiteral("Труд");
  Expected.Prices = example().Prices;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 3; ++c)
      Expected.Demand[r][c] = example().Demand[r][c];
  EXPECT_EQ(*Read.Tables, Expected);
  EXPECT_TRUE(Read.Tables->Record.empty());
}

// Version 1 has no record: a member of that name in a version-1 file is
// ignored, whatever it holds (it was once read, and a bad one refused the
// file).
struct VersionOneRecord {
  const char *Name;
  QByteArray Member;
};
void PrintTo(const VersionOneRecord &Row, std::ostream *Out) { *Out << Row.Name; }

class CaseVersionOneRecord : public ::testing::TestWithParam<VersionOneRecord> {};

TEST_P(CaseVersionOneRecord, IsIgnored) {
  TCaseTables Tables = example();
  QByteArray Data = withRecord(FormatCase(Tables), GetParam().Member);
  Data.replace("\"version\": 2", "\"version\": 1");
  const TCaseRead Read = ParseCase(Data);
  ASSERT_TRUE(Read.Tables) << Read.Error.toStdString();
  EXPECT_EQ(*Read.Tables, Tables);
  EXPECT_TRUE(Read.Tables->Record.empty());
  EXPECT_EQ(Read.Notice.toStdString(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Member, CaseVersionOneRecord,
    ::testing::Values(VersionOneRecord{"ARecord", "[[\"День\", \"Известия: завезено\"], [\"1\", \"4\"]]"},
                      VersionOneRecord{"NotAList", "\"День\""}, VersionOneRecord{"ABadCharacter", "[[\"1\\t2\"]]"},
                      VersionOneRecord{"ALongText", "[[\"" + QByteArray(1000, 'x') + "\"]]"}),
    [](const auto &Info) { return std::string(Info.param.Name); });

// How the record's window showed the record is read from the members
// beside it; they say nothing without a record, nor in a version-1 file.
struct RecordViewRead {
  const char *Name;
  QByteArray Members; // after the record's member
  int Version;
  bool WithRecord;
  TRecordView Expected;
};
void PrintTo(const RecordViewRead &Row, std::ostream *Out) { *Out << Row.Name; }

class CaseRecordView : public ::testing::TestWithParam<RecordViewRead> {};

TEST_P(CaseRecordView, IsReadBesideTheRecord) {
  const RecordViewRead &Row = GetParam();
  QByteArray Data = FormatCase(example());
  const QByteArray Record = Row.WithRecord ? "[[\"День\", \"Известия: завезено\"], [\"1\", \"4\"]]" : "[]";
  Data = withRecord(Data, Record + Row.Members);
  if (Row.Version == 1)
    Data.replace("\"version\": 2", "\"version\": 1");
  const TCaseRead Read = ParseCase(Data);
  ASSERT_TRUE(Read.Tables) << Read.Error.toStdString();
  EXPECT_EQ(Read.Tables->RecordView, Row.Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Members, CaseRecordView,
    ::testing::Values(
        RecordViewRead{"Both",
                       ", \"recordGroup\": \"weekdays\", \"recordHalfLife\": 28",
                       2,
                       true,
                       {TDayGrouping::WeekdaysSaturdaySunday, 28}},
        RecordViewRead{"EachWeekdayAlone", ", \"recordGroup\": \"each\"", 2, true, {TDayGrouping::EachWeekday, 0}},
        RecordViewRead{"AllDaysSaidOutright",
                       ", \"recordGroup\": \"all\", \"recordHalfLife\": 1",
                       2,
                       true,
                       {TDayGrouping::AllDays, 1}},
        RecordViewRead{"Neither", "", 2, true, {}},
        RecordViewRead{"WithoutARecord", ", \"recordGroup\": \"each\", \"recordHalfLife\": 7", 2, false, {}},
        RecordViewRead{"InVersionOneEvenIfBad", ", \"recordGroup\": \"month\", \"recordHalfLife\": -1", 1, true, {}}),
    [](const auto &Info) { return std::string(Info.param.Name); });

// The view's members are written with the record, each only when it is
// not the default, and not at all without a record.
TEST(CaseFormat, RecordViewIsWrittenOnlyWithARecordAndWhenSet) {
  TCaseTables T = example();
  T.RecordView = {TDayGrouping::EachWeekday, 14};
  EXPECT_FALSE(FormatCase(T).contains("\"recordGroup\""));
  EXPECT_FALSE(FormatCase(T).contains("\"recordHalfLife\""));
  T.Record = salesRecord();
  EXPECT_TRUE(FormatCase(T).contains("    ],\n    \"recordGroup\": \"each\",\n    \"recordHalfLife\": 14\n}"));
  T.RecordView = {};
  EXPECT_FALSE(FormatCase(T).contains("\"recordGroup\""));
  EXPECT_FALSE(FormatCase(T).contains("\"recordHalfLife\""));
}

// The record's member is written only when there is a record, and a
// record too large to keep is left out rather than written into a file
// the reader would refuse.
TEST(CaseFormat, RecordIsWrittenOnlyWhenThereIsOneThatFits) {
  TCaseTables T = example();
  EXPECT_FALSE(FormatCase(T).contains("\"record\""));
  T.Record = salesRecord();
  EXPECT_TRUE(RecordFits(T.Record));
  EXPECT_TRUE(FormatCase(T).contains("\"record\": [\n        [\"День\",\"Известия: завезено\","));

  // Every text at a cell's limit, in characters of three bytes: far more
  // than the member's bytes allow, though within its rows and columns.
  T.Record.assign(2000, std::vector<QString>(8, QString(MaxCellLength, QChar(0x4E00))));
  EXPECT_FALSE(RecordFits(T.Record));
  const QByteArray Written = FormatCase(T);
  EXPECT_FALSE(Written.contains("\"record\""));
  const TCaseRead Read = ParseCase(Written);
  ASSERT_TRUE(Read.Tables) << Read.Error.toStdString();
  EXPECT_TRUE(Read.Tables->Record.empty());

  T.Record.assign(CaseFile::MaxRecordRows + 1, {QStringLiteral("1")});
  EXPECT_FALSE(RecordFits(T.Record));
  T.Record.assign(1, std::vector<QString>(CaseFile::MaxRecordColumns + 1));
  EXPECT_FALSE(RecordFits(T.Record));
}

// A record's text longer than a cell takes is cut, as a table's is, and
// the notice names where.
TEST(CaseFormat, LongRecordTextsAreCutWithANotice) {
  const QByteArray Data = withRecord(FormatCase(example()), "[[\"День\"], [\"" + QByteArray(1000, 'x') + "\", \"" +
                                                                QByteArray(300, '7') + "\"]]");
  const TCaseRead Read = ParseCase(Data);
  ASSERT_TRUE(Read.Tables) << Read.Error.toStdString();
  const TTextBlock Expected = {{"День"}, {QString(MaxCellLength, 'x'), QString(MaxCellLength, '7')}};
  EXPECT_EQ(Read.Tables->Record, Expected);
  EXPECT_EQ(Read.Notice.toStdString(), "ячейка вмещает не больше 256 знаков, и длинные тексты укорочены (ячеек: 2, "
                                       "первая — строка 2, столбец 1 записи продаж)");
}

// What stands at the path a bad file is read from.
enum class Made { File, Nothing, Folder, Fifo, LinkToDevice, Socket };

struct BadFile {
  const char *name;
  // The file's contents, made from a good file's, for Made::File.
  std::function<QByteArray(QByteArray)> contents;
  const char *fault; // a phrase of the message
  Made made = Made::File;
};

// Makes a path that is not a regular file; false when this machine cannot.
bool make(Made What, const QString &Path) {
  const QByteArray Name = QFile::encodeName(Path);
  switch (What) {
  case Made::File:
  case Made::Nothing: return true;
  case Made::Folder: return QDir().mkpath(Path);
  case Made::Fifo: return ::mkfifo(Name.constData(), 0600) == 0;
  case Made::LinkToDevice: return QFile::link(QStringLiteral("/dev/zero"), Path);
  case Made::Socket: {
    const int Fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un Address{};
    Address.sun_family = AF_UNIX;
    if (Fd < 0 || static_cast<std::size_t>(Name.size()) >= sizeof Address.sun_path)
      return false;
    std::memcpy(Address.sun_path, Name.constData(), static_cast<std::size_t>(Name.size()));
    const bool Bound = ::bind(Fd, reinterpret_cast<sockaddr *>(&Address), sizeof Address) == 0;
    ::close(Fd); // the socket's file stays
    return Bound;
  }
  }
  return false;
}

void PrintTo(const BadFile &Row, std::ostream *Out) { *Out << Row.name; }

class CaseBadFile : public ::testing::TestWithParam<BadFile> {};

QByteArray replaced(QByteArray Data, const char *From, const char *To) {
  EXPECT_TRUE(Data.contains(From)) << From;
  return Data.replace(From, To);
}

TEST_P(CaseBadFile, IsRefusedWithAMessageNamingTheFileAndTheFault) {
  QTemporaryDir Dir;
  ASSERT_TRUE(Dir.isValid());
  const BadFile &Bad = GetParam();
  QString Path = Dir.filePath(QStringLiteral("плохой.zapas"));
  if (Bad.made == Made::File)
    ASSERT_TRUE(writeAll(Path, Bad.contents(FormatCase(example()))));
  else if (!make(Bad.made, Path))
    GTEST_SKIP() << "cannot make " << Bad.name << " here";
  const TCaseRead Read = LoadCaseFile(Path);
  EXPECT_FALSE(Read.Tables);
  EXPECT_TRUE(Read.Error.contains(Path)) << Read.Error.toStdString();
  EXPECT_TRUE(Read.Error.contains(QString::fromUtf8(Bad.fault))) << Read.Error.toStdString();
}

const BadFile BadFiles[] = {
    {"Empty", [](QByteArray) { return QByteArray(); }, "это не файл задачи"},
    {"PlainText", [](QByteArray) { return QByteArray("0\t10\t20\n3\t17\t37\n"); }, "это не файл задачи"},
    {"JsonArray", [](QByteArray) { return QByteArray("[1, 2, 3]"); }, "это не файл задачи"},
    {"CutShort", [](QByteArray D) { return D.left(D.size() / 2); }, "это не файл задачи"},
    {"OtherFormat", [](QByteArray D) { return replaced(D, "zapas-case", "zapas-plan"); }, "это не файл задачи"},
    // A file of the format whose version cannot be is told as such.
    {"NoVersion", [](QByteArray D) { return replaced(D, "\"version\"", "\"versio\""); }, "в файле нет версии формата"},
    {"VersionZero", [](QByteArray D) { return replaced(D, "\"version\": 2", "\"version\": 0"); },
     "версия формата 0 неверна: версии формата — целые числа от 1"},
    {"VersionMinusZero", [](QByteArray D) { return replaced(D, "\"version\": 2", "\"version\": -0"); },
     "версия формата 0 неверна"},
    {"VersionOneAndAHalf", [](QByteArray D) { return replaced(D, "\"version\": 2", "\"version\": 1.5"); },
     "версия формата 1.5 неверна"},
    {"VersionAsText", [](QByteArray D) { return replaced(D, "\"version\": 2", "\"version\": \"1\""); },
     "версия формата записана не числом"},
    {"NewerVersion", [](QByteArray D) { return replaced(D, "\"version\": 2", "\"version\": 3"); },
     "более новой версией программы (версия формата 3, эта программа читает версии до 2)"},
    {"VersionTenToThe300", [](QByteArray D) { return replaced(D, "\"version\": 2", "\"version\": 1e300"); },
     "более новой версией программы (версия формата 1e+300,"},
    {"TwoColumns", [](QByteArray D) { return replaced(D, "\"demandColumns\": 7", "\"demandColumns\": 2"); },
     "число столбцов таблицы спроса 2 вне пределов 3..100"},
    {"HundredAndOneColumns", [](QByteArray D) { return replaced(D, "\"demandColumns\": 7", "\"demandColumns\": 101"); },
     "число столбцов таблицы спроса 101 вне пределов 3..100"},
    {"FractionalColumns", [](QByteArray D) { return replaced(D, "\"demandColumns\": 7", "\"demandColumns\": 7.5"); },
     "нет числа столбцов таблицы спроса"},
    {"PriceRowMissing", [](QByteArray D) { return replaced(D, "\"prices\": [", "\"prices\": [], \"old\": ["); },
     "неверная форма таблицы цен"},
    {"PriceRowShort", [](QByteArray D) { return replaced(D, "\"0,5\",", ""); }, "неверная форма таблицы цен"},
    {"NoResults", [](QByteArray D) { return replaced(D, "\"results\"", "\"result\""); }, "нет таблицы итогов"},
    {"NumberForText", [](QByteArray D) { return replaced(D, "\"17\"", "17"); }, "неверная форма таблицы спроса"},
    {"DemandRowsOfDifferentLengths", [](QByteArray D) { return replaced(D, "\"17\",", "\"17\", \"\","); },
     "неверная форма таблицы спроса"},
    {"DemandShorterThanItsColumns",
     [](QByteArray D) { return replaced(D, "\"demandColumns\": 7", "\"demandColumns\": 8"); },
     "неверная форма таблицы спроса"},
    {"TabInACell", [](QByteArray D) { return replaced(D, "\"37\"", "\"3\\t7\""); },
     "недопустимый знак в ячейке (3, 1) таблицы спроса"},
    {"LoneSurrogate", [](QByteArray D) { return replaced(D, "\"0,6\"", "\"\\ud800\""); },
     "недопустимый знак в ячейке (4, 2) таблицы цен"},
    // Control characters of the C1 set and the Unicode line breaks are
    // refused as the C0 set is (earlier versions let them in).
    {"NelInACell", [](QByteArray D) { return replaced(D, "\"37\"", "\"3\\u00857\""); },
     "недопустимый знак в ячейке (3, 1) таблицы спроса"},
    {"LineSeparatorInACell", [](QByteArray D) { return replaced(D, "\"0,6\"", "\"0\xe2\x80\xa8\""); },
     "недопустимый знак в ячейке (4, 2) таблицы цен"},
    {"ControlBeyondTheLengthACellTakes",
     [](QByteArray D) { return replaced(D, "\"37\"", "\"" + QByteArray(300, '3') + "\\u0001\""); },
     "недопустимый знак в ячейке (3, 1) таблицы спроса"},
    {"TitlesNotAList",
     [](QByteArray D) {
       return replaced(D, "\"titles\": [\"Известия\",\"Правда\",\"SPID-инфо\"]", "\"titles\": \"Труд\"");
     },
     "неверный список имён газет titles (нужно 3 текста)"},
    {"TwoTitles", [](QByteArray D) { return replaced(D, "\"Правда\",", ""); },
     "неверный список имён газет titles (нужно 3 текста)"},
    {"TitleNotAText", [](QByteArray D) { return replaced(D, "\"Правда\",", "null,"); },
     "неверный список имён газет titles (нужно 3 текста)"},
    {"BlankTitle", [](QByteArray D) { return replaced(D, "\"Правда\",", "\"  \","); },
     "неверное имя газеты 2 в списке titles: имя не может быть пустым"},
    {"TitlesAlike", [](QByteArray D) { return replaced(D, "\"SPID-инфо\"]", "\"ПРАВДА\"]"); },
     "неверное имя газеты 2 в списке titles: другая газета уже называется «ПРАВДА»"},
    {"TabInATitle", [](QByteArray D) { return replaced(D, "\"Правда\",", "\"Пр\\tавда\","); },
     "неверное имя газеты 2 в списке titles: в имени недопустимый знак"},
    {"TitleTooLong",
     [](QByteArray D) { return replaced(D, "\"Правда\",", "\"" + QByteArray(MaxCellLength + 1, 'x') + "\","); },
     "неверное имя газеты 2 в списке titles: имя длиннее 256 знаков"},
    {"RecordNotAList", [](QByteArray D) { return withRecord(D, "\"День\""); },
     "неверная запись продаж record (нужен список строк, каждая — список текстов)"},
    {"RecordRowNotAList", [](QByteArray D) { return withRecord(D, "[[\"День\"], \"1 марта\"]"); },
     "неверная запись продаж record"},
    {"RecordNumberForText", [](QByteArray D) { return withRecord(D, "[[\"День\"], [40]]"); },
     "неверная запись продаж record"},
    {"RecordTabInAText", [](QByteArray D) { return withRecord(D, "[[\"День\"], [\"1\", \"4\\t0\"]]"); },
     "недопустимый знак в записи продаж, строка 2, столбец 2"},
    {"RecordTooLong",
     [](QByteArray D) {
       QByteArray Rows = "[";
       for (int r = 0; r <= CaseFile::MaxRecordRows; ++r)
         Rows += r == 0 ? "[]" : ",[]";
       return withRecord(D, Rows + "]");
     },
     "запись продаж record длиннее 10001 строк"},
    {"RecordTooWide",
     [](QByteArray D) {
       QByteArray Row = "[\"1\"";
       for (int c = 1; c <= CaseFile::MaxRecordColumns; ++c)
         Row += ",\"1\"";
       return withRecord(D, "[[], " + Row + "]]");
     },
     "запись продаж record шире 16 столбцов (строка 2)"},
    {"RecordOfMoreBytesThanKept",
     [](QByteArray D) {
       QByteArray Cell = "\"";
       for (int i = 0; i < MaxCellLength; ++i)
         Cell += "\xe4\xb8\x80"; // U+4E00, three bytes
       Cell += "\"";
       QByteArray Row = "[" + Cell;
       for (int c = 1; c < CaseFile::MaxRecordColumns; ++c)
         Row += "," + Cell;
       Row += "]";
       QByteArray Rows = "[" + Row;
       while (Rows.size() < CaseFile::MaxRecordSize + 100'000)
         Rows += "," + Row;
       return withRecord(D, Rows + "]");
     },
     "запись продаж record больше 3 МБ"},
    {"RecordGroupUnknown", [](QByteArray D) { return withRecord(D, "[[\"День\"]], \"recordGroup\": \"month\""); },
     "неверные дни недели записи продаж recordGroup"},
    {"RecordGroupNotAText", [](QByteArray D) { return withRecord(D, "[[\"День\"]], \"recordGroup\": 3"); },
     "неверные дни недели записи продаж recordGroup"},
    {"RecordHalfLifeZero", [](QByteArray D) { return withRecord(D, "[[\"День\"]], \"recordHalfLife\": 0"); },
     "неверный полупериод записи продаж recordHalfLife (нужно целое число дней от 1 до 9999)"},
    {"RecordHalfLifeAFraction", [](QByteArray D) { return withRecord(D, "[[\"День\"]], \"recordHalfLife\": 1.5"); },
     "неверный полупериод записи продаж recordHalfLife"},
    {"RecordHalfLifeAText", [](QByteArray D) { return withRecord(D, "[[\"День\"]], \"recordHalfLife\": \"28\""); },
     "неверный полупериод записи продаж recordHalfLife"},
    {"RecordHalfLifeTooLong", [](QByteArray D) { return withRecord(D, "[[\"День\"]], \"recordHalfLife\": 10000"); },
     "неверный полупериод записи продаж recordHalfLife"},
    {"NotUtf8", [](QByteArray D) { return replaced(D, "\"0,7\"", "\"\xcf\xf0\xe0\xe2\xe4\xe0\""); },
     "не в кодировке UTF-8"},
    {"TooLarge", [](QByteArray D) { return paddedTo(D, FourMegabytes + 1); }, "больше 4 МБ"},
    {"Missing", nullptr, "такого файла нет", Made::Nothing},
    {"Folder", nullptr, "это папка", Made::Folder},
    {"Fifo", nullptr, "это именованный канал (FIFO), а не файл", Made::Fifo},
    {"LinkToADevice", nullptr, "это устройство, а не файл", Made::LinkToDevice},
    {"Socket", nullptr, "это сокет, а не файл", Made::Socket},
};

INSTANTIATE_TEST_SUITE_P(Faults, CaseBadFile, ::testing::ValuesIn(BadFiles),
                         [](const auto &Info) { return std::string(Info.param.name); });

// A file of 4 MB, the reader's limit, opens; one byte more is refused
// (CaseBadFile's TooLarge).
TEST(CaseFormat, AFileOfFourMegabytesOpens) {
  QTemporaryDir Dir;
  ASSERT_TRUE(Dir.isValid());
  const QString Path = Dir.filePath(QStringLiteral("large.zapas"));
  ASSERT_TRUE(writeAll(Path, paddedTo(FormatCase(example()), FourMegabytes)));
  ASSERT_EQ(QFileInfo(Path).size(), FourMegabytes);
  const TCaseRead Read = LoadCaseFile(Path);
  EXPECT_EQ(Read.Error.toStdString(), "");
  ASSERT_TRUE(Read.Tables);
  EXPECT_EQ(*Read.Tables, example());
}

// Regression: a named pipe blocked the window's thread in open() until
// some writer came, that is for good; a device never ends. Either returns
// at once with a message, whether a writer is there or not.
struct Unreadable {
  const char *name;
  Made made; // at the path, or Made::Nothing for Path itself
  const char *path;
  const char *fault;
};

void PrintTo(const Unreadable &Row, std::ostream *Out) { *Out << Row.name; }

class CaseOpen : public ::testing::TestWithParam<Unreadable> {};

TEST_P(CaseOpen, ReturnsAtOnceWithAMessage) {
  QTemporaryDir Dir;
  ASSERT_TRUE(Dir.isValid());
  const Unreadable &Row = GetParam();
  QString Path = QString::fromUtf8(Row.path);
  if (Row.made != Made::Nothing) {
    Path = Dir.filePath(QStringLiteral("x.zapas"));
    ASSERT_TRUE(make(Row.made, Path));
  }
  if (!QFileInfo::exists(Path))
    GTEST_SKIP() << Path.toStdString() << " is not on this machine";
  const auto Start = std::chrono::steady_clock::now();
  auto Read = std::async(std::launch::async, [Path] { return LoadCaseFile(Path); });
  if (Read.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
    // Let the blocked reader go, so that the test ends with its failure.
    const int Writer = ::open(QFile::encodeName(Path).constData(), O_WRONLY | O_NONBLOCK);
    if (Writer >= 0)
      ::close(Writer);
    FAIL() << "opening " << Row.name << " blocked";
  }
  const TCaseRead Result = Read.get();
  const double Ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - Start).count();
  RecordProperty("milliseconds", std::to_string(Ms));
  EXPECT_FALSE(Result.Tables);
  EXPECT_EQ(Result.Error.toStdString(),
            QStringLiteral("Не удалось прочитать файл «%1»: %2").arg(Path, QString::fromUtf8(Row.fault)).toStdString());
}

const Unreadable Unreadables[] = {
    {"Fifo", Made::Fifo, "", "это именованный канал (FIFO), а не файл"},
    {"DevZero", Made::Nothing, "/dev/zero", "это устройство, а не файл"},
    {"LinkToDevZero", Made::LinkToDevice, "", "это устройство, а не файл"},
    {"DevTty", Made::Nothing, "/dev/tty", "это устройство, а не файл"},
};

INSTANTIATE_TEST_SUITE_P(NoRegularFile, CaseOpen, ::testing::ValuesIn(Unreadables),
                         [](const auto &Info) { return std::string(Info.param.name); });

// A FIFO with a writer waiting on it: still refused, and the writer is
// not read from.
TEST(CaseOpenFifo, WithAWriterIsRefusedToo) {
  QTemporaryDir Dir;
  ASSERT_TRUE(Dir.isValid());
  const QString Path = Dir.filePath(QStringLiteral("pipe.zapas"));
  ASSERT_TRUE(make(Made::Fifo, Path));
  // Opened for reading and writing, the pipe has a writer and never blocks.
  const int Both = ::open(QFile::encodeName(Path).constData(), O_RDWR | O_NONBLOCK);
  ASSERT_GE(Both, 0);
  ASSERT_EQ(::write(Both, "{}", 2), 2);
  const TCaseRead Read = LoadCaseFile(Path);
  char Left[2] = {};
  EXPECT_EQ(::read(Both, Left, 2), 2) << "the reader took the writer's bytes";
  ::close(Both);
  EXPECT_FALSE(Read.Tables);
  EXPECT_TRUE(Read.Error.endsWith(QStringLiteral("это именованный канал (FIFO), а не файл")))
      << Read.Error.toStdString();
}

class CaseSave : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(Dir.isValid());
    Path = Dir.filePath(QStringLiteral("case.zapas"));
    ASSERT_EQ(SaveCaseFile(Path, example()).toStdString(), "");
    Old = readAll(Path);
  }
  void expectOldFileWhole() {
    EXPECT_EQ(readAll(Path), Old);
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("case.zapas")})
        << "a temporary file was left behind";
  }
  QTemporaryDir Dir;
  QString Path;
  QByteArray Old;
};

TEST_F(CaseSave, IntoAFolderThatWentAwayNamesTheFileAndTheReason) {
  const QString Gone = Dir.filePath(QStringLiteral("gone/case.zapas"));
  const QString Error = SaveCaseFile(Gone, example());
  EXPECT_TRUE(Error.startsWith(QStringLiteral("Не удалось сохранить файл «%1»: ").arg(Gone))) << Error.toStdString();
  EXPECT_TRUE(Error.endsWith(QStringLiteral(": такой папки нет"))) << Error.toStdString();
  expectOldFileWhole();
}

// A disk that fills up while the file is written: the file size limit
// makes the write fail the same way, even for root.
TEST_F(CaseSave, ThatRunsOutOfSpaceLeavesTheOldFileWhole) {
  TCaseTables Big = example();
  for (int c = 0; c < TCaseTables::DemandCols; ++c)
    Big.Demand[1][c] = QString(1000, QLatin1Char('7'));
  rlimit Saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &Saved), 0);
  const auto OldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit Small = Saved;
  Small.rlim_cur = 16 * 1024;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &Small), 0);
  const QString Error = SaveCaseFile(Path, Big);
  setrlimit(RLIMIT_FSIZE, &Saved);
  std::signal(SIGXFSZ, OldHandler);
  EXPECT_TRUE(Error.startsWith(QStringLiteral("Не удалось сохранить файл «%1»: ").arg(Path))) << Error.toStdString();
  EXPECT_TRUE(Error.endsWith(QStringLiteral(": файл больше, чем позволяет система"))) << Error.toStdString();
  expectOldFileWhole();
}

TEST_F(CaseSave, KeepsTheOldFilesPermissions) {
  ASSERT_TRUE(QFile::setPermissions(Path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
  ASSERT_EQ(SaveCaseFile(Path, TCaseTables()).toStdString(), "");
  struct stat Info {};
  ASSERT_EQ(::stat(QFile::encodeName(Path).constData(), &Info), 0);
  EXPECT_EQ(Info.st_mode & 07777, 0640u);
  EXPECT_EQ(*LoadCaseFile(Path).Tables, TCaseTables());
}

// A link stays a link, and the file it points to gets the new text.
TEST_F(CaseSave, ThroughALinkReplacesTheFileItPointsTo) {
  const QString Link = Dir.filePath(QStringLiteral("link.zapas"));
  ASSERT_TRUE(QFile::link(Path, Link));
  ASSERT_EQ(SaveCaseFile(Link, TCaseTables()).toStdString(), "");
  EXPECT_TRUE(QFileInfo(Link).isSymLink());
  EXPECT_EQ(*LoadCaseFile(Path).Tables, TCaseTables());
}

TEST_F(CaseSave, OntoWhatIsNoRegularFileIsRefused) {
  const QString Fifo = Dir.filePath(QStringLiteral("pipe.zapas"));
  ASSERT_EQ(::mkfifo(QFile::encodeName(Fifo).constData(), 0600), 0);
  EXPECT_EQ(SaveCaseFile(Fifo, example()).toStdString(),
            QStringLiteral("Не удалось сохранить файл «%1»: это именованный канал (FIFO), а не файл")
                .arg(Fifo)
                .toStdString());
  EXPECT_EQ(SaveCaseFile(Dir.path(), example()).toStdString(),
            QStringLiteral("Не удалось сохранить файл «%1»: это папка").arg(Dir.path()).toStdString());
  EXPECT_TRUE(QFileInfo(Fifo).exists() && !QFileInfo(Fifo).isFile());
  expectOldFileWhole();
}

TEST_F(CaseSave, IntoAFolderWithoutWritePermissionLeavesTheOldFileWhole) {
  if (geteuid() == 0)
    GTEST_SKIP() << "root may write into any folder";
  ASSERT_TRUE(QFile::setPermissions(Dir.path(), QFile::ReadOwner | QFile::ExeOwner));
  const QString Error = SaveCaseFile(Path, TCaseTables());
  QFile::setPermissions(Dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  EXPECT_TRUE(Error.contains(QStringLiteral("«%1»").arg(Path))) << Error.toStdString();
  expectOldFileWhole();
}

} // namespace
