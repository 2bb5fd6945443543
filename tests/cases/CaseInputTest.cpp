// The cases of the command-line solver and the Python module
// (cases/CaseInput.h): a JSON line's faults, the header's examples in
// one table, and the numeric form read as the window reads the same
// numbers from its tables.

#include "cases/SolutionText.h"
#include "document/CaseFile.h"
#include "cases/CaseInput.h"
#include "document/TableReader.h"
#include "tests/support/NumberTestSupport.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <random>

namespace {

using namespace TableLayout;

const std::string ExampleLine =
    R"({"name": "kiosk-1", "purchase": [0.5, 0.7, 1], "sale": [1, 1.2, 2], "handback": [0.2, 0.3, 0.4],)"
    R"( "shares": [[0, 0.4, 0], [0.6, 0, 0.1], [0.3, 0.5, 0]], "levels": [0, 10, 20, 30, 40, 50],)"
    R"( "frequencies": [[3, 17, 37, 29, 12, 2], [4, 24, 33, 20, 12, 7], [6, 12, 43, 27, 10, 2]]})";

// The example's line with one member's text replaced (or, with an empty
// Value, taken out), or another member added.
std::string WithMember(const std::string &Name, const std::string &Value, std::string Line = ExampleLine) {
  std::string Key = "\"";
  Key += Name;
  Key += "\": ";
  const size_t At = Line.find(Key);
  if (At == std::string::npos)
    return Line.substr(0, Line.size() - 1) + ", " + Key + Value + "}";
  size_t End = At + Key.size();
  int Depth = 0;
  for (; End < Line.size(); ++End) {
    const char c = Line[End];
    if (c == '[')
      ++Depth;
    else if (c == ']')
      --Depth;
    if (Depth == 0 && (c == ',' || c == '}'))
      break;
  }
  if (Value.empty()) {
    const size_t From = Line[At - 2] == ',' ? At - 2 : At;
    return Line.substr(0, From) + Line.substr(End + (From == At ? 2 : 0));
  }
  return Line.substr(0, At + Key.size()) + Value + Line.substr(End);
}

// The longest line the reader takes, as its documents say: written out
// here, not taken from the reader's constant, so that a changed limit fails
// the tests.
constexpr size_t FourMegabytes = 4 * 1024 * 1024;

// The example's line made Size bytes long with spaces before its end.
std::string PaddedTo(size_t Size, std::string Line = ExampleLine) {
  return Line.insert(Line.size() - 1, Size - Line.size(), ' ');
}

// The example's line with a sales record for its demand table.
std::string RecordLine(const std::string &Record) {
  return WithMember("record", Record, WithMember("frequencies", "", WithMember("levels", "")));
}

struct BadLine {
  const char *name;
  std::string line;
  std::string message; // the whole message, or its start when it ends in "…"
};

void PrintTo(const BadLine &Row, std::ostream *Out) { *Out << Row.name; }

class BadCaseLine : public ::testing::TestWithParam<BadLine> {};

TEST_P(BadCaseLine, IsRefusedWithTheHeadersMessage) {
  const TCaseInput Input = ReadCaseLine(QByteArray::fromStdString(GetParam().line), ',');
  EXPECT_FALSE(Input.Problem);
  const std::string &Expected = GetParam().message;
  const std::string Dots = "…";
  if (Expected.size() > Dots.size() && Expected.compare(Expected.size() - Dots.size(), Dots.size(), Dots) == 0)
    EXPECT_EQ(Input.Error.substr(0, Expected.size() - Dots.size()), Expected.substr(0, Expected.size() - Dots.size()))
        << Input.Error;
  else
    EXPECT_EQ(Input.Error, Expected);
}

INSTANTIATE_TEST_SUITE_P(
    , BadCaseLine,
    ::testing::Values(
        BadLine{"NotJson", "{\"levels\": [1,,2]}", "строка не JSON: …"},
        BadLine{"TruncatedLine", ExampleLine.substr(0, 40), "строка не JSON: …"},
        BadLine{"Array", "[1, 2]", "нужен объект JSON"},
        BadLine{"NoLevels", WithMember("levels", ""), "нет члена «levels»"},
        BadLine{"NoHandBack", WithMember("handback", ""), "нет члена «handback»"},
        BadLine{"LevelsAsText", WithMember("levels", "\"10\""), "levels: нужен массив чисел"},
        BadLine{"LevelAsText", WithMember("levels", "[0, \"10\"]"), "levels[1]: нужно число"},
        BadLine{"LevelTrue", WithMember("levels", "[0, true]"), "levels[1]: нужно число"},
        BadLine{"FlatShares", WithMember("shares", "[1, 2, 3]"), "shares: нужен массив массивов чисел"},
        BadLine{"NameANumber", WithMember("name", "7"), "name: нужен текст"},
        BadLine{"UnknownMember", WithMember("prices", "[1]"),
                "неизвестный член «prices»: ожидаются name, purchase, sale, handback, shares, levels, frequencies, "
                "limits, record, group, half_life"},
        BadLine{"NegativeBudget", WithMember("limits", "{\"Budget\": -1}"), "limits: бюджет Budget — не число от 0"},
        BadLine{"LimitsNotAnObject", WithMember("limits", "[10]"), "limits: …"},
        BadLine{"MinAboveMax", WithMember("limits", "{\"MinStock\": [5, 0, 0], \"MaxStock\": [4, null, null]}"),
                "limits: у газеты 1 наименьший запас больше наибольшего"},
        BadLine{"RecordAndLevels", WithMember("record", "[[], [], []]"),
                "record заменяет levels и frequencies: нужно что-то одно"},
        BadLine{"RecordSoldAboveDelivered", RecordLine(R"([[{"Delivered": 5, "Sold": 6}], [], []])"),
                "record[0]: день 0 (считая с 0): продано 6, больше, чем завезено (5)"},
        BadLine{"RecordDayWithoutSold", RecordLine(R"([[{"Delivered": 5}], [], []])"),
                "record[0][0]: нужен объект {\"Delivered\": целое, \"Sold\": целое}"},
        BadLine{"RecordDayFractional", RecordLine(R"([[], [{"Delivered": 5, "Sold": 2.5}], []])"),
                "record[1][0].Sold: 2.5 не целое число от -2147483648 до 2147483647"},
        BadLine{"RecordOfTwoTitles", RecordLine("[[], []]"), "record: нужно 3 массива дней, по массиву на газету"},
        BadLine{"RecordWithoutDays", RecordLine("[[], [], []]"), "record: нет ни одного дня"},
        BadLine{"OneLevel", WithMember("levels", "[5]"), "levels: нужно от 2 до 99 уровней спроса, а не 1"},
        BadLine{"FrequenciesShort", WithMember("frequencies", "[[1, 2, 3, 4, 5, 6], [1, 2], [1, 2, 3, 4, 5, 6]]"),
                "frequencies[1]: нужно 6 чисел, по числу уровней, а не 2"},
        BadLine{"HugeLevel", WithMember("levels", "[0, 10, 20, 30, 40, 1e400]"), "строка не JSON: …"},
        BadLine{
            "CaseFileOfAnotherVersion",
            R"({"format": "zapas-case", "version": 9, "demandColumns": 3, "prices": [], "demand": [], "results": []})",
            "файл записан более новой версией программы (версия формата 9…"},
        BadLine{"Empty", "", "строка не JSON: …"},
        BadLine{"LongerThanFourMegabytes", PaddedTo(FourMegabytes + 1), "строка длиннее 4 МБ"}),
    [](const auto &Info) { return std::string(Info.param.name); });

TEST(CaseLine, TheExampleLineIsTheBuiltInExample) {
  const TCaseInput Input = ReadCaseLine(QByteArray::fromStdString(ExampleLine), ',');
  ASSERT_TRUE(Input.Problem) << Input.Error;
  EXPECT_EQ(Input.Name, "kiosk-1");
  const TTablesRead Window = ReadProblem(BuiltInTables(','), ',');
  ASSERT_TRUE(Window.Problem);
  EXPECT_EQ(std::memcmp(&*Input.Problem, &*Window.Problem, sizeof(TStockProblem)), 0);
}

// A line of 4 MB, the reader's limit, is read; one byte more is refused
// (BadCaseLine's LongerThanFourMegabytes).
TEST(CaseLine, ALineOfFourMegabytesIsRead) {
  const std::string Line = PaddedTo(FourMegabytes);
  ASSERT_EQ(Line.size(), FourMegabytes);
  const TCaseInput Input = ReadCaseLine(QByteArray::fromStdString(Line), ',');
  ASSERT_TRUE(Input.Problem) << Input.Error;
  const TCaseInput Short = ReadCaseLine(QByteArray::fromStdString(ExampleLine), ',');
  ASSERT_TRUE(Short.Problem) << Short.Error;
  EXPECT_EQ(std::memcmp(&*Input.Problem, &*Short.Problem, sizeof(TStockProblem)), 0);
}

// A case file's object on one line reads as the window reads the file's
// tables, and a fault of its cells names the cell and what to type.
TEST(CaseLine, ACaseFilesObjectIsReadAsTheWindowReadsIt) {
  TCaseTables Tables = BuiltInTables(',');
  *TextAt(Tables, LevelCell(2)) = QStringLiteral("25");
  *TextAt(Tables, FrequencyCell(1, 0)) = QStringLiteral("-3");
  const QByteArray Line = QJsonDocument::fromJson(FormatCase(Tables)).toJson(QJsonDocument::Compact);
  const TCaseInput Input = ReadCaseLine(Line, ',');
  ASSERT_TRUE(Input.Problem) << Input.Error;
  EXPECT_FALSE(Input.Name);
  const TTablesRead Window = ReadProblem(Tables, ',');
  ASSERT_TRUE(Window.Problem);
  EXPECT_EQ(std::memcmp(&*Input.Problem, &*Window.Problem, sizeof(TStockProblem)), 0);

  const TCaseInput WithPoint = ReadCaseLine(Line, '.');
  EXPECT_FALSE(WithPoint.Problem);
  EXPECT_EQ(WithPoint.Error, "Цены, «Известия», «-> Правда»: '0,4' is not a valid floating point value "
                             "(дробную часть отделяйте точкой: 0.55)");

  *TextAt(Tables, LevelCell(1)) = QStringLiteral("1,5");
  const TCaseInput Fraction =
      ReadCaseLine(QJsonDocument::fromJson(FormatCase(Tables)).toJson(QJsonDocument::Compact), ',');
  EXPECT_EQ(Fraction.Error, "Уровень спроса, столбец 2: '1,5' is not a valid integer value "
                            "(уровень спроса должен быть целым числом, например 15)");
}

// Random tables the window could hold: 2 to 99 levels in any order, equal
// and negative ones among them, prices and shares of a few decimals. The
// same numbers as a JSON line give the window's problem to the bit.
TEST(CaseLine, TheNumericFormGivesTheWindowsProblem) {
  std::mt19937_64 Random(20240607);
  auto Pick = [&](int Low, int High) { return std::uniform_int_distribution<int>(Low, High)(Random); };
  auto Decimal = [&](int Whole) {
    const int Places = Pick(0, 4);
    std::string Text = std::to_string(Pick(-Whole / 4, Whole));
    if (Places > 0) {
      std::string Fraction = std::to_string(Pick(0, 9999));
      Text += ',';
      Text += Fraction.substr(0, size_t(Places));
    }
    return Text;
  };
  for (int Case = 0; Case < 300; ++Case) {
    TCaseTables Tables = BuiltInTables(',');
    const int Levels = Case % 7 == 0 ? Pick(90, 99) : Pick(2, 12);
    Tables.DemandColumns = Levels + 1;
    std::string Json = "{";
    auto Row = [&](const std::string &Name, const std::vector<std::string> &Texts) {
      Json += '"';
      Json += Name;
      Json += "\": [";
      for (size_t i = 0; i < Texts.size(); ++i) {
        std::string T = Texts[i];
        std::replace(T.begin(), T.end(), ',', '.');
        Json += i ? ", " : "";
        Json += T;
      }
      Json += "]";
    };
    const char *PriceNames[] = {"purchase", "sale", "handback"};
    for (int p = 0; p < 3; ++p) {
      std::vector<std::string> Texts;
      for (int t = 0; t < TitleCount; ++t) {
        Texts.push_back(Decimal(5));
        *TextAt(Tables, PriceCell(t, p)) = QString::fromStdString(Texts.back());
      }
      Row(PriceNames[p], Texts);
      Json += ", ";
    }
    Json += "\"shares\": [";
    for (int t = 0; t < TitleCount; ++t) {
      std::vector<std::string> Texts;
      for (int o = 0; o < TitleCount; ++o) {
        Texts.push_back(o == t ? std::to_string(Pick(-9, 9)) : Decimal(1));
        if (o != t)
          *TextAt(Tables, ShareCell(t, o)) = QString::fromStdString(Texts.back());
      }
      Json += t ? ", " : "";
      Row("", Texts);
      Json.erase(Json.rfind("\"\": "), 4);
    }
    Json += "], ";
    const int Spread = Pick(0, 2) == 0 ? 3 : 60;
    std::vector<std::string> LevelTexts;
    for (int k = 0; k < Levels; ++k) {
      LevelTexts.push_back(std::to_string(Pick(-5, Spread)));
      *TextAt(Tables, LevelCell(k)) = QString::fromStdString(LevelTexts.back());
    }
    Row("levels", LevelTexts);
    Json += ", \"frequencies\": [";
    for (int t = 0; t < TitleCount; ++t) {
      std::vector<std::string> Texts;
      for (int k = 0; k < Levels; ++k) {
        Texts.push_back(std::to_string(Pick(0, 9) == 0 ? Pick(-3, 3) : Pick(0, 40)));
        *TextAt(Tables, FrequencyCell(t, k)) = QString::fromStdString(Texts.back());
      }
      Json += t ? ", " : "";
      Row("", Texts);
      Json.erase(Json.rfind("\"\": "), 4);
    }
    Json += "]}";

    const TTablesRead Window = ReadProblem(Tables, ',');
    ASSERT_TRUE(Window.Problem) << Json;
    const TCaseInput Input = ReadCaseLine(QByteArray::fromStdString(Json), ',');
    ASSERT_TRUE(Input.Problem) << Input.Error << "\n" << Json;
    ASSERT_EQ(std::memcmp(&*Input.Problem, &*Window.Problem, sizeof(TStockProblem)), 0) << Json;
  }
}

// The header's example of a record: its demand table in whole numbers,
// and the limits beside it.
TEST(CaseLine, ARecordMakesTheDemandTableAndLimitsComeWithIt) {
  const TCaseInput Input =
      ReadCaseLine(QByteArray::fromStdString(WithMember(
                       "limits", R"({"Budget": 30})",
                       RecordLine(R"([[{"Delivered": 10, "Sold": 3}, {"Delivered": 10, "Sold": 5}], [], []])"))),
                   '.');
  ASSERT_TRUE(Input.Problem) << Input.Error;
  TNumericCase Case = NumericCaseOf(*ReadCaseLine(QByteArray::fromStdString(ExampleLine), '.').Problem);
  Case.Levels = {3, 5};
  Case.Frequencies = {{5000, 5000}, {0, 0}, {0, 0}};
  const TNumericRead Expected = MakeProblem(Case);
  ASSERT_TRUE(Expected.Problem) << Expected.Error;
  EXPECT_EQ(std::memcmp(&*Input.Problem, &*Expected.Problem, sizeof(TStockProblem)), 0);
  TPlanLimits Limits;
  Limits.Budget = 30;
  EXPECT_EQ(Input.Limits, Limits);
}

// read_case's numbers make the problem the window reads from the file.
TEST(CaseFileNumbers, MakeTheWindowsProblem) {
  QTemporaryDir Dir;
  ASSERT_TRUE(Dir.isValid());
  TCaseTables Tables = BuiltInTables('.');
  *TextAt(Tables, LevelCell(0)) = QStringLiteral("60");
  *TextAt(Tables, FrequencyCell(2, 3)) = QStringLiteral("0");
  const QString Path = Dir.filePath(QStringLiteral("a.zapas"));
  ASSERT_EQ(SaveCaseFile(Path, Tables), QString());
  const TNumericCaseRead Numbers = ReadCaseFileNumbers(Path, '.');
  ASSERT_TRUE(Numbers.Case) << Numbers.Error;
  EXPECT_EQ(Numbers.Case->Frequencies[2][3], 0);
  EXPECT_EQ(Numbers.Case->Frequencies[0][1], 17);
  const TNumericRead Made = MakeProblem(*Numbers.Case);
  ASSERT_TRUE(Made.Problem) << Made.Error;
  const TTablesRead Window = ReadProblem(Tables, '.');
  ASSERT_TRUE(Window.Problem);
  EXPECT_EQ(std::memcmp(&*Made.Problem, &*Window.Problem, sizeof(TStockProblem)), 0);

  const TCaseInput File = ReadCaseFile(Path, '.');
  ASSERT_TRUE(File.Problem) << File.Error;
  EXPECT_EQ(std::memcmp(&*File.Problem, &*Window.Problem, sizeof(TStockProblem)), 0);

  const TCaseInput Comma = ReadCaseFile(Path, ',');
  EXPECT_FALSE(Comma.Problem);
  EXPECT_EQ(Comma.Error.rfind(Path.toStdString() + ": Цены, «Известия», «-> Правда»: '0.4'", 0), 0u) << Comma.Error;
  // The file's limits come with its problem; its sales record is kept
  // data: the problem is the demand table's, whatever the record holds.
  TCaseTables Kept = Tables;
  Kept.Limits.Budget = 20;
  Kept.Limits.MinStock[1] = 5;
  Kept.Record = {{QStringLiteral("День"), QStringLiteral("Известия: завезено"), QStringLiteral("Известия: продано")},
                 {QStringLiteral("1 марта"), QStringLiteral("90"), QStringLiteral("90")}};
  const QString Limited = Dir.filePath(QStringLiteral("limited.zapas"));
  ASSERT_EQ(SaveCaseFile(Limited, Kept), QString());
  const TCaseInput LimitedFile = ReadCaseFile(Limited, '.');
  ASSERT_TRUE(LimitedFile.Problem) << LimitedFile.Error;
  EXPECT_EQ(std::memcmp(&*LimitedFile.Problem, &*Window.Problem, sizeof(TStockProblem)), 0);
  EXPECT_EQ(LimitedFile.Limits, Kept.Limits);
  EXPECT_EQ(ReadCaseFileNumbers(Limited, '.').Limits, Kept.Limits);
  EXPECT_EQ(File.Limits, TPlanLimits{});
  EXPECT_EQ(Numbers.Limits, TPlanLimits{});

  const TCaseInput Missing = ReadCaseFile(Dir.filePath(QStringLiteral("none.zapas")), '.');
  EXPECT_FALSE(Missing.Problem);
  EXPECT_NE(Missing.Error.find("такого файла нет"), std::string::npos) << Missing.Error;
}

} // namespace

namespace {

// A record day's date: the header's examples of ReadRecordDate.
struct RecordDateExample {
  const char *name;
  const char *text;
  std::optional<int64_t> day; // none: refused
};

void PrintTo(const RecordDateExample &Row, std::ostream *Out) { *Out << Row.name; }

class RecordDate : public ::testing::TestWithParam<RecordDateExample> {};

TEST_P(RecordDate, IsTheHeadersExample) {
  TRecordDay Day;
  const std::string Error = ReadRecordDate(QString::fromUtf8(GetParam().text), "record[0][0].Date", Day);
  if (GetParam().day) {
    EXPECT_EQ(Error, "");
    EXPECT_EQ(Day.Date, GetParam().day);
    EXPECT_EQ(Day.DateText, GetParam().text);
  } else {
    EXPECT_EQ(Error, "record[0][0].Date: нужна дата ГГГГ-ММ-ДД, например \"2026-03-01\"");
    EXPECT_FALSE(Day.Date);
  }
}

INSTANTIATE_TEST_SUITE_P(, RecordDate,
                         ::testing::Values(RecordDateExample{"Iso", "2026-03-01", 20513},
                                           RecordDateExample{"TheEpoch", "1970-01-01", 0},
                                           RecordDateExample{"BeforeTheEpoch", "1969-12-31", -1},
                                           RecordDateExample{"Dotted", "1.3.2026", std::nullopt},
                                           RecordDateExample{"NoSuchDay", "2026-02-30", std::nullopt},
                                           RecordDateExample{"Unpadded", "2026-3-1", std::nullopt},
                                           RecordDateExample{"WithATime", "2026-03-01T10:00", std::nullopt},
                                           RecordDateExample{"NotADate", "NaT", std::nullopt},
                                           RecordDateExample{"Empty", "", std::nullopt}),
                         [](const auto &Info) { return std::string(Info.param.name); });

} // namespace
