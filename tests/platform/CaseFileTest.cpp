// Case files: what is saved comes back text for text, every kind of bad
// file is refused with a message that names the fault, and a save that
// fails leaves the old file whole.

#include "platform/CaseFile.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// The built-in example, as typed where the separator is a comma.
TCaseTables example() {
  // The good case that most tests start from. The bad-file rows search its written form for exact
  // texts such as "0,7", "17" and "37", so a changed value here can leave them with nothing to
  // replace.
  TCaseTables T;
  T.Prices = {{{"0,5", "1,0", "0,2", "", "0,4", "0,0"},
               {"0,7", "1,2", "0,3", "0,6", "", "0,1"},
               {"1,0", "2,0", "0,4", "0,3", "0,5", ""}}};
  const char *const Demand[4][6] = {{"0", "10", "20", "30", "40", "50"},
                                    {"3", "17", "37", "29", "12", "2"},
                                    {"4", "24", "33", "20", "12", "7"},
                                    {"6", "12", "43", "27", "10", "2"}};
  // Fills only the first six columns of each row; the other columns stay empty.
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 6; ++c)
      T.Demand[r][c] = QString::fromUtf8(Demand[r][c]);
  // Counts one more than the text columns it shows: 7 stands for columns 0 to 5 of the array, and
  // 100 for 0 to 98.
  T.DemandColumns = 7;
  return T;
}

// A file that cannot be opened reads as empty, so it compares unequal to a saved case.
QByteArray readAll(const QString &Path) {
  QFile F(Path);
  return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
}

// True only when the file opened and took all the bytes; a short write counts as a failure.
bool writeAll(const QString &Path, const QByteArray &Data) {
  QFile F(Path);
  return F.open(QIODevice::WriteOnly) && F.write(Data) == Data.size();
}

// edit changes a fresh example() in place before it is saved, so a row states only how it differs
// from the example.
struct RoundTrip {
  const char *name;
  std::function<void(TCaseTables &)> edit;
};

// Rows print as their names, in test names and in failure messages alike.
void PrintTo(const RoundTrip &Row, std::ostream *Out) { *Out << Row.name; }

class CaseRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

// Goes through a real file, edit to SaveCaseFile() to LoadCaseFile(), and compares whole tables,
// so columns that are not shown have to survive too.
TEST_P(CaseRoundTrip, SavedTextsComeBackExactly) {
  QTemporaryDir Dir;
  ASSERT_TRUE(Dir.isValid());
  TCaseTables Tables = example();
  GetParam().edit(Tables);
  const QString Path = Dir.filePath(QStringLiteral("case.zapas"));
  // Compared as std::string so that a failure prints the error message readably.
  ASSERT_EQ(SaveCaseFile(Path, Tables).toStdString(), "");
  const TCaseRead Read = LoadCaseFile(Path);
  // Has to be an ASSERT: the next line dereferences Tables, which holds nothing after a failed
  // read.
  ASSERT_TRUE(Read.Tables) << Read.Error.toStdString();
  EXPECT_EQ(*Read.Tables, Tables);
}

const RoundTrip RoundTrips[] = {
    {"BuiltInExample", [](TCaseTables &) {}},
    {"AllEmpty", [](TCaseTables &T) { T = TCaseTables(); }},
    {"BlanksAndInvalidNumbers",
     [](TCaseTables &T) {
       // Cells are kept as typed, not as numbers, so outer blanks and an unfinished "1e" must come
       // back unchanged.
       T.Prices[0][0] = QStringLiteral("  ");
       T.Prices[1][4] = QStringLiteral(" 0,4 ");
       T.Demand[0][0] = QStringLiteral("1,5");
       T.Demand[1][2] = QStringLiteral("1e");
       T.Results[1][3] = QStringLiteral("-");
     }},
    {"CyrillicQuotesBackslashesAndAstralCharacters",
     [](TCaseTables &T) {
       // The quotes and backslash need escapes in JSON, and the slash and tag must come back as
       // plain text.
       T.Prices[2][5] = QStringLiteral("Известия «и» \"Правда\" \\ / </td>");
       // Four bytes of UTF-8 become a surrogate pair in a QString. Such a pair is accepted, unlike
       // the lone half in the LoneSurrogate row of the bad files.
       T.Results[0][0] = QString::fromUtf8("\xF0\x9F\x93\xB0 газета");
     }},
    {"LongText", [](TCaseTables &T) { T.Demand[3][5] = QString(20000, QLatin1Char('9')); }},
    {"ThreeColumns", [](TCaseTables &T) { T.DemandColumns = 3; }},
    {"HundredColumnsAllFull",
     [](TCaseTables &T) {
       T.DemandColumns = 100;
       // r * 1000 + c differs for each cell, so a swapped row or column shows: row 2, column 5
       // holds "2005".
       for (int r = 0; r < 4; ++r)
         for (int c = 0; c < TCaseTables::DemandCols; ++c)
           T.Demand[r][c] = QString::number(r * 1000 + c);
     }},
    {"TextsInColumnsHiddenByMinus",
     [](TCaseTables &T) {
       T.DemandColumns = 4; // columns 4 to 6 of the example are hidden
       T.Demand[2][60] = QStringLiteral("far");
       // Column 98 is the last one that 100 columns can show, so this row tests the far end of the
       // array.
       T.Demand[0][98] = QStringLiteral("last");
     }},
};

// The names become parts of the test names, so they must be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Texts, CaseRoundTrip, ::testing::ValuesIn(RoundTrips),
                         [](const auto &Info) { return std::string(Info.param.name); });

// The hidden columns are written up to the last that holds a text.
TEST(CaseFormat, HiddenColumnsAreWrittenUpToTheLastText) {
  // Measures row 0 of the written demand table, whichever row the texts are in.
  auto length = [](const TCaseTables &T) {
    return QJsonDocument::fromJson(FormatCase(T)).object().value(QStringLiteral("demand"))[0].toArray().size();
  };
  TCaseTables T = example();
  T.DemandColumns = 4;
  // Only columns 0 to 2 are shown, but the last text is in column 5, so six are written.
  EXPECT_EQ(length(T), 6) << "texts of hidden columns are lost";
  for (auto &Row : T.Demand)
    for (int c = 3; c < 6; ++c)
      Row[c].clear();
  // With the hidden texts gone, the length falls back to the shown columns, 4 - 1 = 3.
  EXPECT_EQ(length(T), 3);
  T.Demand[2][60] = QStringLiteral("far");
  // The text is in row 2 but row 0 is measured: all rows are written to the same length, here up
  // to index 60, which makes 61.
  EXPECT_EQ(length(T), 61);
}

// The README's example is a case file as the program writes it.
TEST(CaseFormat, ReadmeExampleIsWhatTheProgramWrites) {
  QFile Readme(QStringLiteral(ZAPAS_README));
  ASSERT_TRUE(Readme.open(QIODevice::ReadOnly));
  const QByteArray Text = Readme.readAll();
  const qsizetype Section = Text.indexOf("## Case files");
  ASSERT_GE(Section, 0);
  // The 8 skips the opening fence itself: three backticks, "json" and the line break.
  const qsizetype Start = Text.indexOf("```json\n", Section) + 8;
  const qsizetype End = Text.indexOf("```", Start);
  ASSERT_GT(End, Start);
  const QByteArray Example = Text.mid(Start, End - Start);
  const TCaseRead Read = ParseCase(Example);
  ASSERT_TRUE(Read.Tables) << Read.Error.toStdString();
  // Compares bytes, so indents, member order and the last line break in the README have to match
  // FormatCase() as well.
  EXPECT_EQ(FormatCase(*Read.Tables).toStdString(), Example.toStdString());
  TCaseTables Expected = example();
  // example() leaves the results empty, while the README shows a case with them filled in.
  Expected.Results = {{{"31", "0", "30", ""}, {"15,384", "0", "29,9152", "45,2992"}}};
  EXPECT_EQ(*Read.Tables, Expected);
}

// What version 1 promises: members it does not know are ignored.
TEST(CaseFormat, VersionOneIgnoresMembersItDoesNotKnow) {
  QByteArray Data = FormatCase(example());
  Data.replace("\"version\": 1", "\"version\": 1, \"notes\": {\"by\": \"a later program\"}");
  const TCaseRead Read = ParseCase(Data);
  ASSERT_TRUE(Read.Tables) << Read.Error.toStdString();
  EXPECT_EQ(*Read.Tables, example());
}

// Rows with contents get a file made from the good one; the two without, Missing and Folder, are
// told apart by name.
struct BadFile {
  const char *name;
  // The file's contents, made from a good file's; or nothing to make a
  // path that is no file at all.
  std::function<QByteArray(QByteArray)> contents;
  const char *fault; // a phrase of the message
};

void PrintTo(const BadFile &Row, std::ostream *Out) { *Out << Row.name; }

class CaseBadFile : public ::testing::TestWithParam<BadFile> {};

// The check keeps a row from testing an unchanged, good file after the format's spelling moves.
// Each occurrence is replaced: PriceRowShort takes "0,5" out of both the first and the third price
// row.
QByteArray replaced(QByteArray Data, const char *From, const char *To) {
  EXPECT_TRUE(Data.contains(From)) << From;
  return Data.replace(From, To);
}

TEST_P(CaseBadFile, IsRefusedWithAMessageNamingTheFileAndTheFault) {
  QTemporaryDir Dir;
  ASSERT_TRUE(Dir.isValid());
  const BadFile &Bad = GetParam();
  // The Cyrillic name also checks that the path gets into the message undamaged.
  QString Path = Dir.filePath(QStringLiteral("плохой.zapas"));
  if (Bad.contents) {
    ASSERT_TRUE(writeAll(Path, Bad.contents(FormatCase(example()))));
  } else if (std::string(Bad.name) == "Folder") {
    // Chosen by the row's name: under another name the path would stay absent and the row would
    // test a missing file.
    ASSERT_TRUE(QDir().mkpath(Path));
  }
  const TCaseRead Read = LoadCaseFile(Path);
  EXPECT_FALSE(Read.Tables);
  EXPECT_TRUE(Read.Error.contains(Path)) << Read.Error.toStdString();
  EXPECT_TRUE(Read.Error.contains(QString::fromUtf8(Bad.fault))) << Read.Error.toStdString();
}

// Patterns follow the exact spacing of FormatCase(), such as the blank after "version":. Cells are
// named column first. In prices both numbers count from 1, so "0,6" at [1][3] is (4, 2); in demand
// the row counts from 0, so "37" at [1][2] is (3, 1). Eight columns need seven texts a row, but
// six are written. TooLarge adds only blanks, which JSON allows, so size is its one fault.
const BadFile BadFiles[] = {
    {"Empty", [](QByteArray) { return QByteArray(); }, "это не файл задачи"},
    {"PlainText", [](QByteArray) { return QByteArray("0\t10\t20\n3\t17\t37\n"); }, "это не файл задачи"},
    {"JsonArray", [](QByteArray) { return QByteArray("[1, 2, 3]"); }, "это не файл задачи"},
    {"CutShort", [](QByteArray D) { return D.left(D.size() / 2); }, "это не файл задачи"},
    {"OtherFormat", [](QByteArray D) { return replaced(D, "zapas-case", "zapas-plan"); }, "это не файл задачи"},
    {"NoVersion", [](QByteArray D) { return replaced(D, "\"version\"", "\"versio\""); }, "это не файл задачи"},
    {"VersionZero", [](QByteArray D) { return replaced(D, "\"version\": 1", "\"version\": 0"); },
     "это не файл задачи"},
    {"VersionAsText", [](QByteArray D) { return replaced(D, "\"version\": 1", "\"version\": \"1\""); },
     "это не файл задачи"},
    {"NewerVersion", [](QByteArray D) { return replaced(D, "\"version\": 1", "\"version\": 2"); },
     "более новой версией программы (версия формата 2"},
    {"TwoColumns", [](QByteArray D) { return replaced(D, "\"demandColumns\": 7", "\"demandColumns\": 2"); },
     "число столбцов таблицы спроса 2 вне пределов 3..100"},
    {"HundredAndOneColumns",
     [](QByteArray D) { return replaced(D, "\"demandColumns\": 7", "\"demandColumns\": 101"); },
     "число столбцов таблицы спроса 101 вне пределов 3..100"},
    {"FractionalColumns",
     [](QByteArray D) { return replaced(D, "\"demandColumns\": 7", "\"demandColumns\": 7.5"); },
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
    {"NotUtf8", [](QByteArray D) { return replaced(D, "\"0,7\"", "\"\xcf\xf0\xe0\xe2\xe4\xe0\""); },
     "не в кодировке UTF-8"},
    {"TooLarge", [](QByteArray D) { return D + QByteArray(CaseFile::MaxFileSize, ' '); }, "больше 4 МБ"},
    {"Missing", nullptr, "No such file"},
    {"Folder", nullptr, "это папка"},
};

INSTANTIATE_TEST_SUITE_P(Faults, CaseBadFile, ::testing::ValuesIn(BadFiles),
                         [](const auto &Info) { return std::string(Info.param.name); });

// SetUp() saves a good case and keeps its bytes; each test then makes another save fail and calls
// expectOldFileWhole(). Every test has a folder of its own, removed with the fixture.
class CaseSave : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(Dir.isValid());
    Path = Dir.filePath(QStringLiteral("case.zapas"));
    ASSERT_EQ(SaveCaseFile(Path, example()).toStdString(), "");
    Old = readAll(Path);
  }
  // Checks two things: the old file's bytes, and that it is still the only file listed in the
  // folder, so a failed save has to clean up after itself.
  void expectOldFileWhole() {
    EXPECT_EQ(readAll(Path), Old);
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("case.zapas")})
        << "a temporary file was left behind";
  }
  QTemporaryDir Dir;
  QString Path;
  QByteArray Old;
};

TEST_F(CaseSave, IntoAFolderThatWentAwayNamesTheFileAndTheReason) {
  // The folder "gone" is never created, so the save has no place to write.
  const QString Gone = Dir.filePath(QStringLiteral("gone/case.zapas"));
  const QString Error = SaveCaseFile(Gone, example());
  EXPECT_TRUE(Error.startsWith(QStringLiteral("Не удалось сохранить файл «%1»: ").arg(Gone))) << Error.toStdString();
  // The reason is the system's own English error text, following the Russian beginning of the
  // message.
  EXPECT_TRUE(Error.contains(QStringLiteral("No such file or directory"))) << Error.toStdString();
  expectOldFileWhole();
}

// A disk that fills up while the file is written: the file size limit
// makes the write fail the same way, even for root.
TEST_F(CaseSave, ThatRunsOutOfSpaceLeavesTheOldFileWhole) {
  TCaseTables Big = example();
  // 1000 digits in each column of one row come to far more than the 16 KiB (16384 bytes) allowed
  // below, so the write must fail partway.
  for (int c = 0; c < TCaseTables::DemandCols; ++c)
    Big.Demand[1][c] = QString(1000, QLatin1Char('7'));
  rlimit Saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &Saved), 0);
  // Writing past the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets the
  // write return an error instead.
  const auto OldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit Small = Saved;
  // Only the soft limit is lowered; it can be raised again up to the hard limit without
  // privileges.
  Small.rlim_cur = 16 * 1024;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &Small), 0);
  const QString Error = SaveCaseFile(Path, Big);
  // Restored before the checks, since the limit holds for the whole process and would also stop
  // other files the test program writes.
  setrlimit(RLIMIT_FSIZE, &Saved);
  std::signal(SIGXFSZ, OldHandler);
  EXPECT_TRUE(Error.startsWith(QStringLiteral("Не удалось сохранить файл «%1»: ").arg(Path))) << Error.toStdString();
  EXPECT_TRUE(Error.contains(QStringLiteral("too large"), Qt::CaseInsensitive)) << Error.toStdString();
  expectOldFileWhole();
}

TEST_F(CaseSave, IntoAFolderWithoutWritePermissionLeavesTheOldFileWhole) {
  if (geteuid() == 0)
    GTEST_SKIP() << "root may write into any folder";
  // Read and execute still let the path be looked up, but no file can be created in the folder.
  // The old file's own permissions stay as they were.
  ASSERT_TRUE(QFile::setPermissions(Dir.path(), QFile::ReadOwner | QFile::ExeOwner));
  // Empty tables differ from the saved example, so overwriting the old file in place would be
  // noticed.
  const QString Error = SaveCaseFile(Path, TCaseTables());
  // Write permission comes back before the checks, so that the temporary folder can be emptied and
  // removed however they end.
  QFile::setPermissions(Dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  EXPECT_TRUE(Error.contains(QStringLiteral("«%1»").arg(Path))) << Error.toStdString();
  expectOldFileWhole();
}

} // namespace
