// zapas-solve, the real program: its lines against the model's own search
// on random cases (every field), a table of bad lines and files each with
// its error line while the others are solved, the CSV rows against the
// JSON lines, and the exit codes.

#include "cases/NumericCase.h"
#include "cases/SolutionText.h"
#include "core/Exceptions.h"
#include "model/DayOutcomes.h"
#include "model/CalculationAnswer.h"
#include "model/PlanEvaluation.h"
#include "model/PlanReport.h"
#include "model/StockModel.h"
#include "model/TopPlans.h"
#include "tests/support/NumberTestSupport.h"

#include "document/CaseFile.h"
#include "cases/CaseInput.h"
#include "document/PlanLimitsJson.h"
#include "document/TableLayout.h"
#include "document/TableReader.h"
#include "model/DemandTable.h"
#include "model/PlanLimits.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <charconv>
#include <optional>
#include <random>

namespace {

struct TRun {
  int Code = -1;
  QByteArray Out, Err;
};

// The environment of a desktop whose locale is Locale: its language is the
// one the program answers in. The tests' own (an English desktop, say)
// does not reach the program: the other tests expect the Russian of a C
// desktop.
QProcessEnvironment DesktopEnvironment(const char *Locale = "C.UTF-8") {
  QProcessEnvironment Environment = QProcessEnvironment::systemEnvironment();
  for (const char *Name : {"LANGUAGE", "LC_MESSAGES", "LANG"})
    Environment.remove(QString::fromLatin1(Name));
  Environment.insert(QStringLiteral("LC_ALL"), QString::fromLatin1(Locale));
  return Environment;
}

TRun Solve(const QStringList &Arguments, const QByteArray &Input = {}, const char *Locale = "C.UTF-8") {
  QProcess Process;
  Process.setProcessEnvironment(DesktopEnvironment(Locale));
  Process.start(QStringLiteral(ZAPAS_SOLVE_EXE), Arguments);
  EXPECT_TRUE(Process.waitForStarted(30000));
  Process.write(Input);
  Process.closeWriteChannel();
  EXPECT_TRUE(Process.waitForFinished(300000));
  TRun Run;
  Run.Code = Process.exitStatus() == QProcess::NormalExit ? Process.exitCode() : -1;
  Run.Out = Process.readAllStandardOutput();
  Run.Err = Process.readAllStandardError();
  return Run;
}

QList<QByteArray> Lines(const QByteArray &Out) {
  QList<QByteArray> L = Out.split('\n');
  if (!L.isEmpty() && L.back().isEmpty())
    L.pop_back();
  return L;
}

// A random case as numbers, and the problem the test makes of them itself.
struct TCase {
  std::string Line;
  TStockProblem Problem;
};

class TCases {
public:
  explicit TCases(uint64_t Seed) : Random(Seed) {}

  TCase Make(int Index) {
    TStockProblem P{};
    const bool Odd = Pick(0, 5) == 0;
    const bool Overflow = Pick(0, 40) == 0;
    std::string L = "{\"name\":\"kiosk-";
    L += std::to_string(Index);
    L += '"';
    const char *Names[] = {"purchase", "sale", "handback"};
    double *Fields[] = {P.PurchasePrice, P.SalePrice, P.ReturnPrice};
    for (int p = 0; p < 3; ++p) {
      L += ",\"";
      L += Names[p];
      L += "\":[";
      for (int t = 0; t < TitleCount; ++t) {
        double V = Price(Odd);
        if (p == 1)
          V += P.PurchasePrice[t];
        if (p == 1 && Overflow && t == 1)
          V = 1e307;
        Fields[p][t] = V;
        L += t ? "," : "";
        L += ShortestText(V);
      }
      L += "]";
    }
    L += ",\"shares\":[";
    for (int t = 0; t < TitleCount; ++t) {
      L += t ? ",[" : "[";
      for (int o = 0; o < TitleCount; ++o) {
        const double V = o == t ? Pick(-3, 3) : Share(Odd);
        if (o != t)
          P.SwitchShare[t][o] = V;
        L += o ? "," : "";
        L += ShortestText(V);
      }
      L += "]";
    }
    const int Levels = Pick(0, 20) == 0 ? Pick(60, 99) : Pick(2, 8);
    P.LevelCount = Levels;
    L += "],\"levels\":[";
    for (int k = 0; k < Levels; ++k) {
      P.Level[k] = Odd ? Pick(-3, 30) : Pick(0, 40);
      L += k ? "," : "";
      L += std::to_string(P.Level[k]);
    }
    L += "],\"frequencies\":[";
    for (int t = 0; t < TitleCount; ++t) {
      L += t ? ",[" : "[";
      const bool Silent = Pick(0, 9) == 0;
      for (int k = 0; k < Levels; ++k) {
        P.Frequency[t][k] = Silent ? 0 : (Odd && Pick(0, 4) == 0 ? Pick(-2, 2) : Pick(0, 30));
        L += k ? "," : "";
        L += std::to_string(int(P.Frequency[t][k]));
      }
      L += "]";
    }
    L += "]}";
    NormaliseFrequencies(P);
    return {L, P};
  }

private:
  int Pick(int Low, int High) { return std::uniform_int_distribution<int>(Low, High)(Random); }
  double Price(bool Odd) {
    switch (Pick(0, 2)) {
    case 0: return Pick(Odd ? -5 : 0, 20) * 0.1;
    case 1: return Pick(1, 30) / 3.0;
    default: return std::uniform_real_distribution<double>(Odd ? -1 : 0, 3)(Random);
    }
  }
  double Share(bool Odd) {
    return Pick(0, 2) == 0 ? Pick(0, 5) * 0.1
                           : std::uniform_real_distribution<double>(Odd ? -0.3 : 0, Odd ? 1.5 : 0.5)(Random);
  }
  std::mt19937_64 Random;
};

// What the model says of a problem, computed here.
struct TExpected {
  std::optional<std::string> Error;
  TRankedPlan Best{};
  uint64_t Examined = 0, Improvements = 0;
  std::vector<TInputWarning> Warnings;
  std::vector<bool> Serious;
  std::vector<TRankedPlan> Top;
  TRankedPlan WithoutSwitching{};
  TPlanReport Breakdown{};
};

// The answer of the calculation, with the search's counts.
TRankedPlan Best(const TStockProblem &P, uint64_t *Examined, uint64_t *Count) {
  const TCalculationAnswer A = AnswerCalculation(P);
  if (Examined)
    *Examined = A.Examined;
  if (Count)
    *Count = A.Improvements;
  return *A.Best;
}

TExpected Expect(const TStockProblem &P, int Top) {
  TExpected E;
  try {
    E.Best = Best(P, &E.Examined, &E.Improvements);
    E.Warnings = CheckProblem(P);
    for (const TInputWarning &W : E.Warnings)
      E.Serious.push_back(IsSeriousWarning(P, W));
    E.Top = SearchTopPlans(P, Top);
    E.WithoutSwitching = Best(WithoutSwitching(P), nullptr, nullptr);
    E.Breakdown = ReportPlan(P, E.Best.Plan);
  } catch (const EOverflow &Error) {
    E.Error = Error.what();
  }
  return E;
}

::testing::AssertionResult SameDouble(const QJsonValue &V, double Expected) {
  if (!V.isDouble())
    return ::testing::AssertionFailure() << "not a number";
  // Qt's JSON reader reads -0.0 as 0: the sign of a zero is checked where
  // the text is read with std::from_chars (the CSV test) and by Python's
  // reader (tests/python).
  if (Expected == 0 && V.toDouble() == 0)
    return ::testing::AssertionSuccess();
  if (!SameBits(V.toDouble(), Expected))
    return ::testing::AssertionFailure() << Shortest(V.toDouble()) << " is not " << Shortest(Expected);
  return ::testing::AssertionSuccess();
}

void ExpectPlan(const QJsonObject &O, const TRankedPlan &P, const std::string &Where) {
  const QJsonArray Plan = O.value(QStringLiteral("plan")).toArray(),
                   Profit = O.value(QStringLiteral("profit")).toArray();
  ASSERT_EQ(Plan.size(), 3) << Where;
  ASSERT_EQ(Profit.size(), 3) << Where;
  for (int t = 0; t < TitleCount; ++t) {
    EXPECT_EQ(Plan[t].toInteger(-1), P.Plan.Stock[t]) << Where << ", title " << t;
    EXPECT_TRUE(SameDouble(Profit[t], P.Outcome.Profit[t])) << Where << ", title " << t;
  }
  EXPECT_TRUE(SameDouble(O.value(QStringLiteral("total")), P.Outcome.Total)) << Where;
}

void ExpectLine(const QByteArray &Line, const std::string &Name, const TExpected &E) {
  QJsonParseError Parse;
  const QJsonObject O = QJsonDocument::fromJson(Line, &Parse).object();
  ASSERT_EQ(Parse.error, QJsonParseError::NoError) << Line.toStdString();
  const std::string Where = Name + ": " + Line.toStdString();
  EXPECT_EQ(O.value(QStringLiteral("case")).toString().toStdString(), Name) << Where;
  if (E.Error) {
    EXPECT_EQ(O.value(QStringLiteral("error")).toString().toStdString(), *E.Error) << Where;
    EXPECT_FALSE(O.contains(QStringLiteral("plan"))) << Where;
    return;
  }
  ASSERT_FALSE(O.contains(QStringLiteral("error"))) << Where;
  ExpectPlan(O, E.Best, Where);
  EXPECT_EQ(uint64_t(O.value(QStringLiteral("examined")).toInteger()), E.Examined) << Where;
  EXPECT_EQ(uint64_t(O.value(QStringLiteral("improvements")).toInteger()), E.Improvements) << Where;
  const QJsonArray Warnings = O.value(QStringLiteral("warnings")).toArray();
  ASSERT_EQ(size_t(Warnings.size()), E.Warnings.size()) << Where;
  for (size_t i = 0; i < E.Warnings.size(); ++i) {
    const QJsonObject W = Warnings[qsizetype(i)].toObject();
    const TInputWarning &X = E.Warnings[i];
    EXPECT_EQ(W.value(QStringLiteral("kind")).toString().toStdString(), WarningKindName(X.Kind)) << Where;
    EXPECT_EQ(W.value(QStringLiteral("field")).toString().toStdString(), WarningFieldName(X.Field)) << Where;
    EXPECT_EQ(W.value(QStringLiteral("title")).toInt(-9), X.Title) << Where;
    EXPECT_EQ(W.value(QStringLiteral("level")).toInt(-9), X.Level) << Where;
    EXPECT_EQ(W.value(QStringLiteral("other")).toInt(-9), X.Other) << Where;
    EXPECT_EQ(W.value(QStringLiteral("serious")).toBool(), E.Serious[i]) << Where;
  }
  const QJsonArray Top = O.value(QStringLiteral("top")).toArray();
  ASSERT_EQ(size_t(Top.size()), E.Top.size()) << Where;
  for (size_t i = 0; i < E.Top.size(); ++i)
    ExpectPlan(Top[qsizetype(i)].toObject(), E.Top[i], Where + ", top " + std::to_string(i));
  ExpectPlan(O.value(QStringLiteral("without_switching")).toObject(), E.WithoutSwitching,
             Where + ", without switching");
  const QJsonArray Breakdown = O.value(QStringLiteral("breakdown")).toArray();
  ASSERT_EQ(Breakdown.size(), 3) << Where;
  for (int t = 0; t < TitleCount; ++t) {
    const QJsonObject B = Breakdown[t].toObject();
    EXPECT_EQ(size_t(B.size()), std::size(ReportFields)) << Where;
    for (const TReportField &F : ReportFields)
      EXPECT_TRUE(SameDouble(B.value(QLatin1String(F.Name)), E.Breakdown.Title[t].*F.Member))
          << Where << ", title " << t << ", " << F.Name;
  }
}

uint64_t Seed() {
  if (const char *Text = std::getenv("ZAPAS_SEED"))
    return std::string(Text) == "random" ? std::random_device{}() : std::strtoull(Text, nullptr, 10);
  return 20240607;
}

// Every field of every line is the model's, in input order, whatever the
// cases at once and the threads per search.
TEST(Solve, LinesAreTheModelsSearchOnRandomCases) {
  const uint64_t S = Seed();
  TCases Cases(S);
  QByteArray Input;
  std::vector<TExpected> Expected;
  const int Count = 300;
  for (int i = 0; i < Count; ++i) {
    const TCase C = Cases.Make(i);
    Input += QByteArray::fromStdString(C.Line) + '\n';
    Expected.push_back(Expect(C.Problem, 3));
  }
  const QStringList Options = {QStringLiteral("--top"), QStringLiteral("3"), QStringLiteral("--compare"),
                               QStringLiteral("--breakdown")};
  const TRun Run = Solve(Options + QStringList{QStringLiteral("--jobs"), QStringLiteral("4")}, Input);
  const bool AnyError = std::any_of(Expected.begin(), Expected.end(), [](const TExpected &E) { return bool(E.Error); });
  EXPECT_EQ(Run.Code, AnyError ? 1 : 0) << Run.Err.toStdString();
  EXPECT_TRUE(AnyError) << "no case overflowed: seed " << S;
  const QList<QByteArray> Out = Lines(Run.Out);
  ASSERT_EQ(Out.size(), Count) << "seed " << S;
  for (int i = 0; i < Count; ++i)
    ExpectLine(Out[i], "kiosk-" + std::to_string(i), Expected[size_t(i)]);
  if (HasFailure())
    std::cerr << "seed " << S << " (ZAPAS_SEED)\n";

  // One case at a time, and several threads per search, write the same.
  for (const QStringList &Other :
       {QStringList{QStringLiteral("--jobs"), QStringLiteral("1")},
        QStringList{QStringLiteral("--jobs"), QStringLiteral("2"), QStringLiteral("--threads"), QStringLiteral("3")}}) {
    const TRun Again = Solve(Options + Other, Input);
    EXPECT_EQ(Again.Code, Run.Code);
    EXPECT_TRUE(Again.Out == Run.Out) << Other.join(QLatin1Char(' ')).toStdString();
  }
}

enum class TSource { Line, File, MissingFile, Folder };

struct BadInput {
  const char *name;
  TSource source;
  std::string content; // the line, or the file's bytes
  std::string error;   // the start of the error; empty: solved
};

const std::string Good = R"({"purchase": [0.5, 0.7, 1], "sale": [1, 1.2, 2], "handback": [0.2, 0.3, 0.4],)"
                         R"( "shares": [[0, 0.4, 0], [0.6, 0, 0.1], [0.3, 0.5, 0]], "levels": [0, 10, 20, 30, 40, 50],)"
                         R"( "frequencies": [[3, 17, 37, 29, 12, 2], [4, 24, 33, 20, 12, 7], [6, 12, 43, 27, 10, 2]]})";

std::string Replaced(std::string Text, const std::string &From, const std::string &To) {
  Text.replace(Text.find(From), From.size(), To);
  return Text;
}

std::string CaseFileText(const std::function<void(TCaseTables &)> &Edit) {
  TCaseTables Tables = BuiltInTables('.');
  Edit(Tables);
  return FormatCase(Tables).toStdString();
}

// The largest line and case file zapas-solve reads, as its documents say:
// written out here, not taken from the readers' constants, so that a
// changed limit fails the test.
constexpr size_t FourMegabytes = 4 * 1024 * 1024;

// A line's or a case file's text made Size bytes long with spaces before
// its end.
std::string PaddedTo(size_t Size, std::string Text) { return Text.insert(Text.rfind('}'), Size - Text.size(), ' '); }

const BadInput BadInputs[] = {
    {"GoodLine", TSource::Line, Good, ""},
    {"NotJson", TSource::Line, "{\"purchase\": [0.5,", "строка не JSON: "},
    {"NoSale", TSource::Line, Replaced(Good, R"("sale": [1, 1.2, 2], )", ""), "нет члена «sale»"},
    {"FractionalLevel", TSource::Line, Replaced(Good, "40, 50]", "40, 50.5]"),
     "levels[5]: 50.5 не целое число от -2147483648 до 2147483647"},
    {"UnknownMember", TSource::Line, Replaced(Good, "\"sale\"", "\"sell\""), "неизвестный член «sell»"},
    {"BadLimits", TSource::Line, Replaced(Good, "{", R"({"limits": {"Budget": -20}, )"),
     "limits: бюджет Budget — не число от 0"},
    // Regression: a misspelt limit was ignored, and the plan broke it.
    {"MisspeltLimit", TSource::Line, Replaced(Good, "{", R"({"limits": {"budget": 20}, )"),
     "limits: неизвестное ограничение «budget»: ожидаются Budget, Space"},
    {"MisspeltLimitInACaseFile", TSource::File,
     Replaced(CaseFileText([](TCaseTables &T) { T.Limits.Budget = 40; }), "\"Budget\":40", "\"budget\":40"),
     "неизвестное ограничение «budget»"},
    {"LimitsNoPlanMeets", TSource::Line,
     Replaced(Good, "{", R"({"limits": {"Budget": 1, "MinStock": [10, null, null]}, )"),
     "ни один план не укладывается в ограничения (limits)"},
    {"RecordAndLevels", TSource::Line, Replaced(Good, "{", R"({"record": [[{"Delivered": 5, "Sold": 5}], [], []], )"),
     "record заменяет levels и frequencies: нужно что-то одно"},
    {"RecordSoldAboveDelivered", TSource::Line,
     R"({"purchase": [0.5, 0.7, 1], "sale": [1, 1.2, 2], "handback": [0.2, 0.3, 0.4],)"
     R"( "shares": [[0, 0.4, 0], [0.6, 0, 0.1], [0.3, 0.5, 0]], "record": [[], [{"Delivered": 3, "Sold": 4}], []]})",
     "record[1]: день 0 (считая с 0): продано 4, больше, чем завезено (3)"},
    {"BadLimitsInACaseFile", TSource::File,
     Replaced(CaseFileText([](TCaseTables &T) { T.Limits.Budget = 40; }), "\"Budget\":40", "\"Budget\":-40"),
     "неверные ограничения limits: "},
    {"Overflow", TSource::Line, Replaced(Good, "\"sale\": [1, 1.2, 2]", "\"sale\": [1, 1e308, 2]"),
     "Floating point overflow"},
    {"CaseFileObjectOnALine", TSource::Line,
     QJsonDocument::fromJson(QByteArray::fromStdString(CaseFileText([](TCaseTables &) {})))
         .toJson(QJsonDocument::Compact)
         .toStdString(),
     ""},
    {"GoodFile", TSource::File, CaseFileText([](TCaseTables &) {}), ""},
    {"CellThatIsNoNumber", TSource::File,
     CaseFileText([](TCaseTables &T) { *TextAt(T, TableLayout::LevelCell(3)) = QStringLiteral("тридцать"); }),
     "Уровень спроса, столбец 4: 'тридцать' is not a valid integer value"},
    {"NotACaseFile", TSource::File, "{\"format\": \"other\"}", "Не удалось открыть файл "},
    {"MissingFile", TSource::MissingFile, "", "Не удалось прочитать файл "},
    {"Folder", TSource::Folder, "", "Не удалось прочитать файл "},
    // Regression: such a case ran the straightforward search for years and
    // held back every line after it.
    {"HopelessLevels", TSource::Line, Replaced(Good, "40, 50]", "40, 300000]"),
     "Наибольший уровень спроса больше 262 143: с такими уровнями поиск перебирает каждый план и займёт годы. "
     "Считайте спрос в более крупных единицах (например, в сотнях экземпляров)"},
    {"HopelessLevelsInACaseFile", TSource::File,
     CaseFileText([](TCaseTables &T) { *TextAt(T, TableLayout::LevelCell(5)) = QStringLiteral("2147483647"); }),
     "Наибольший уровень спроса больше 262 143"},
    {"LineOfFourMegabytes", TSource::Line, PaddedTo(FourMegabytes, Good), ""},
    {"LineLongerThanFourMegabytes", TSource::Line, PaddedTo(FourMegabytes + 1, Good), "строка длиннее 4 МБ"},
    {"FileOfFourMegabytes", TSource::File, PaddedTo(FourMegabytes, CaseFileText([](TCaseTables &) {})), ""},
    {"FileLargerThanFourMegabytes", TSource::File, PaddedTo(FourMegabytes + 1, CaseFileText([](TCaseTables &) {})),
     "больше 4 МБ"},
    {"SecondGoodLine", TSource::Line, Replaced(Good, "{", R"({"name": "last, \"quoted\"", )"), ""},
};

// One run over every row: each bad one has its error line, named by its
// file or its line, and the others are solved.
TEST(Solve, EachBadInputHasItsErrorLineAndTheOthersAreSolved) {
  QTemporaryDir Dir;
  ASSERT_TRUE(Dir.isValid());
  QStringList Arguments;
  QByteArray Input;
  std::vector<std::string> Labels, Errors;
  std::vector<const BadInput *> Order;
  int LineNo = 0;
  // Files first, then standard input.
  for (const bool Files : {true, false})
    for (const BadInput &Row : BadInputs) {
      if ((Row.source == TSource::Line) == Files)
        continue;
      std::string Label;
      const QString Path = Dir.filePath(QString::fromLatin1(Row.name) + QStringLiteral(".zapas"));
      switch (Row.source) {
      case TSource::Line:
        Input += QByteArray::fromStdString(Row.content) + '\n';
        ++LineNo;
        Label = Row.content.find("\"name\": \"last") != std::string::npos ? "last, \"quoted\"" : std::to_string(LineNo);
        break;
      case TSource::File: {
        QFile F(Path);
        ASSERT_TRUE(F.open(QIODevice::WriteOnly));
        F.write(QByteArray::fromStdString(Row.content));
        Label = Path.toStdString();
        break;
      }
      case TSource::MissingFile: Label = Path.toStdString(); break;
      case TSource::Folder:
        ASSERT_TRUE(QDir().mkpath(Path));
        Label = Path.toStdString();
        break;
      }
      if (Row.source != TSource::Line)
        Arguments << Path;
      Labels.push_back(Label);
      Order.push_back(&Row);
    }
  Arguments << QStringLiteral("-") << QStringLiteral("--separator") << QStringLiteral(".");
  const TRun Run = Solve(Arguments, Input);
  EXPECT_EQ(Run.Code, 1);
  const QList<QByteArray> Out = Lines(Run.Out);
  ASSERT_EQ(size_t(Out.size()), Order.size()) << Run.Out.toStdString();
  for (size_t i = 0; i < Order.size(); ++i) {
    SCOPED_TRACE(Order[i]->name);
    const QJsonObject O = QJsonDocument::fromJson(Out[qsizetype(i)]).object();
    const QJsonValue Case = O.value(QStringLiteral("case"));
    EXPECT_EQ(Case.isString() ? Case.toString().toStdString() : std::to_string(Case.toInteger()), Labels[i]);
    const std::string Error = O.value(QStringLiteral("error")).toString().toStdString();
    if (Order[i]->error.empty()) {
      EXPECT_EQ(Error, "");
      EXPECT_EQ(O.value(QStringLiteral("total")).toDouble(), 45.2992) << Out[qsizetype(i)].toStdString();
    } else {
      EXPECT_NE(Error.find(Order[i]->error), std::string::npos) << Error;
      EXPECT_FALSE(O.contains(QStringLiteral("plan")));
    }
  }
}

// The limits, from each place a case can hold them, and the sales record
// of the numeric form: every field is the model's limited search's (or
// the window's demand table's).
enum class TLimitsSource { NumericLine, CaseFileObjectLine, CaseFile };

struct LimitedCase {
  const char *name;
  TLimitsSource source;
  std::function<void(TPlanLimits &)> limits;
  bool record = false;     // the numeric line gives a sales record instead of levels and frequencies
  bool fileRecord = false; // the case file keeps a sales record besides its demand table
};

void PrintTo(const LimitedCase &Row, std::ostream *Out) { *Out << Row.name; }

const std::vector<TSalesDay> RecordDays[TitleCount] = {{{40, 32}, {40, 40}, {35, 20}, {40, 31}, {30, 30}, {40, 12}},
                                                       {{25, 25}, {30, 14}, {30, 22}, {30, 30}},
                                                       {{50, 41}, {50, 50}, {45, 38}, {50, 27}, {50, 44}}};

std::string RecordJson() {
  std::string Out = "[";
  for (int t = 0; t < TitleCount; ++t) {
    Out += t ? ", [" : "[";
    for (size_t d = 0; d < RecordDays[t].size(); ++d)
      Out += (d ? ", " : "") + std::string("{\"Delivered\": ") + std::to_string(RecordDays[t][d].Delivered) +
             ", \"Sold\": " + std::to_string(RecordDays[t][d].Sold) + "}";
    Out += "]";
  }
  return Out + "]";
}

// The built-in tables with the demand table the demand window's "Заполнить
// таблицу спроса" writes for RecordDays.
TCaseTables TablesFilledFromRecord() {
  std::array<TDemandEstimate, TitleCount> Estimates;
  for (int t = 0; t < TitleCount; ++t)
    Estimates[size_t(t)] = EstimateDemand(RecordDays[t]);
  const TWholeDemand Whole =
      WholeDemand(MakeDemandTable(Estimates), WholeDemandTotal, TableLayout::MinDemandColumns - 1);
  TCaseTables Tables = BuiltInTables('.');
  for (int k = 0; k < TCaseTables::DemandCols; ++k) {
    const bool In = size_t(k) < Whole.Level.size();
    *TextAt(Tables, TableLayout::LevelCell(k)) = In ? QString::number(Whole.Level[size_t(k)]) : QString();
    for (int t = 0; t < TitleCount; ++t)
      *TextAt(Tables, TableLayout::FrequencyCell(t, k)) =
          In ? QString::number(Whole.Frequency[size_t(t)][size_t(k)]) : QString();
  }
  Tables.DemandColumns = int(Whole.Level.size()) + 1;
  return Tables;
}

std::optional<TRankedPlan> LimitedBest(const TStockProblem &P, const TPlanLimits &L, uint64_t *Examined,
                                       uint64_t *Count) {
  const TCalculationAnswer A = AnswerCalculation(P, L);
  if (Examined)
    *Examined = A.Examined;
  if (Count)
    *Count = A.Improvements;
  return A.Best;
}

class SolveWithin : public ::testing::TestWithParam<LimitedCase> {};

TEST_P(SolveWithin, LimitsGiveTheModelsLimitedSearch) {
  const LimitedCase &Row = GetParam();
  TPlanLimits Limits;
  Row.limits(Limits);
  ASSERT_TRUE(HasLimits(Limits));
  const std::string LimitsText = QJsonDocument(PlanLimitsToJson(Limits)).toJson(QJsonDocument::Compact).toStdString();

  TCaseTables Tables = Row.record ? TablesFilledFromRecord() : BuiltInTables('.');
  const TTablesRead Read = ReadProblem(Tables, '.');
  ASSERT_TRUE(Read.Problem);
  const TStockProblem P = *Read.Problem;

  QTemporaryDir Dir;
  ASSERT_TRUE(Dir.isValid());
  QStringList Arguments = {QStringLiteral("--top"), QStringLiteral("3"), QStringLiteral("--compare"),
                           QStringLiteral("--separator"), QStringLiteral(".")};
  QByteArray Input;
  TCaseTables InFile = BuiltInTables('.');
  InFile.Limits = Limits;
  if (Row.fileRecord)
    InFile.Record = {
        {QStringLiteral("День"), QStringLiteral("Известия: завезено"), QStringLiteral("Известия: продано")},
        {QStringLiteral("1 марта"), QStringLiteral("40"), QStringLiteral("32")},
        {QStringLiteral("2 марта"), QStringLiteral("40"), QStringLiteral("40")}};
  switch (Row.source) {
  case TLimitsSource::NumericLine: {
    std::string Line = Good;
    if (Row.record)
      Line = Replaced(Line, R"("levels": [0, 10, 20, 30, 40, 50],)", "");
    if (Row.record)
      Line =
          Replaced(Line, R"( "frequencies": [[3, 17, 37, 29, 12, 2], [4, 24, 33, 20, 12, 7], [6, 12, 43, 27, 10, 2]])",
                   R"( "record": )" + RecordJson());
    Input = QByteArray::fromStdString(Replaced(Line, "{", "{\"limits\": " + LimitsText + ", ")) + '\n';
    Arguments << QStringLiteral("-");
    break;
  }
  case TLimitsSource::CaseFileObjectLine:
    Input = QJsonDocument::fromJson(FormatCase(InFile)).toJson(QJsonDocument::Compact) + '\n';
    Arguments << QStringLiteral("-");
    break;
  case TLimitsSource::CaseFile: {
    QFile F(Dir.filePath(QStringLiteral("limited.zapas")));
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    F.write(FormatCase(InFile));
    F.close();
    Arguments << F.fileName();
    break;
  }
  }
  const TRun Run = Solve(Arguments, Input);
  ASSERT_EQ(Run.Code, 0) << Run.Out.toStdString() << Run.Err.toStdString();
  const QList<QByteArray> Out = Lines(Run.Out);
  ASSERT_EQ(Out.size(), 1);
  const QJsonObject O = QJsonDocument::fromJson(Out[0]).object();
  const std::string Where = Out[0].toStdString();
  ASSERT_FALSE(O.contains(QStringLiteral("error"))) << Where;

  uint64_t Examined = 0, Improvements = 0;
  const std::optional<TRankedPlan> Limited = LimitedBest(P, Limits, &Examined, &Improvements);
  ASSERT_TRUE(Limited) << "each row's limits let a profitable plan through";
  ASSERT_TRUE(MeetsLimits(P, Limits, Limited->Plan));
  ExpectPlan(O, *Limited, Where);
  EXPECT_EQ(uint64_t(O.value(QStringLiteral("examined")).toInteger()), Examined) << Where;
  EXPECT_EQ(uint64_t(O.value(QStringLiteral("improvements")).toInteger()), Improvements) << Where;

  const std::vector<TRankedPlan> Top = SearchTopPlans(P, Limits, 3);
  const QJsonArray TopOut = O.value(QStringLiteral("top")).toArray();
  ASSERT_EQ(size_t(TopOut.size()), Top.size()) << Where;
  for (size_t i = 0; i < Top.size(); ++i)
    ExpectPlan(TopOut[qsizetype(i)].toObject(), Top[i], Where + ", top " + std::to_string(i));

  // Without switching no plan within the hand-back share makes a profit:
  // then no copies, which meets it.
  const TStockProblem Unswitching = WithoutSwitching(P);
  const TRankedPlan Unswitched = *LimitedBest(Unswitching, Limits, nullptr, nullptr);
  ASSERT_TRUE(MeetsLimits(Unswitching, Limits, Unswitched.Plan));
  ExpectPlan(O.value(QStringLiteral("without_switching")).toObject(), Unswitched, Where + ", without switching");

  const QJsonObject Facts = O.value(QStringLiteral("limits")).toObject();
  const TRankedPlan Unlimited = Best(P, nullptr, nullptr);
  const QJsonArray UnlimitedPlan = Facts.value(QStringLiteral("unlimited_plan")).toArray();
  ASSERT_EQ(UnlimitedPlan.size(), 3) << Where;
  for (int t = 0; t < TitleCount; ++t)
    EXPECT_EQ(UnlimitedPlan[t].toInteger(-1), Unlimited.Plan.Stock[t]) << Where;
  EXPECT_TRUE(SameDouble(Facts.value(QStringLiteral("unlimited_total")), Unlimited.Outcome.Total)) << Where;
  QStringList Tight;
  for (const TLimitRef &L : TightLimits(P, Limits, Limited->Plan)) {
    QString Name = QLatin1String(LimitKindName(L.Kind));
    if (L.Title >= 0)
      Name += QStringLiteral("[%1]").arg(L.Title);
    Tight << Name;
  }
  QStringList TightOut;
  for (const QJsonValue &V : Facts.value(QStringLiteral("tight")).toArray())
    TightOut << V.toString();
  EXPECT_EQ(TightOut, Tight) << Where;
  EXPECT_FALSE(std::equal(Limited->Plan.Stock, Limited->Plan.Stock + TitleCount, Unlimited.Plan.Stock))
      << "each row's limits change the plan";
}

INSTANTIATE_TEST_SUITE_P(, SolveWithin,
                         ::testing::Values(LimitedCase{"BudgetOnANumericLine", TLimitsSource::NumericLine,
                                                       [](TPlanLimits &L) { L.Budget = 20; }},
                                           LimitedCase{"StocksAndFillRateOnANumericLine", TLimitsSource::NumericLine,
                                                       [](TPlanLimits &L) {
                                                         L.MinStock[1] = 5;
                                                         L.MaxStock[0] = 20;
                                                         L.MinFillRate[2] = 0.97;
                                                       }},
                                           LimitedCase{"SpaceInACaseFileObjectOnALine",
                                                       TLimitsSource::CaseFileObjectLine,
                                                       [](TPlanLimits &L) { L.Space = 40; }},
                                           LimitedCase{"HandBackShareInACaseFile", TLimitsSource::CaseFile,
                                                       [](TPlanLimits &L) {
                                                         for (double &Share : L.MaxHandBackShare)
                                                           Share = 0.004;
                                                       }},
                                           LimitedCase{"RecordAndLimitsInACaseFile", TLimitsSource::CaseFile,
                                                       [](TPlanLimits &L) { L.Budget = 30; }, false, true},
                                           LimitedCase{"RecordAndBudgetOnANumericLine", TLimitsSource::NumericLine,
                                                       [](TPlanLimits &L) { L.Budget = 25; }, true}),
                         [](const auto &Info) { return std::string(Info.param.name); });

// A plan of no copies breaks a least stock, and every plan within the
// limits loses money: the search reports no improvement, and the answer is
// the best plan within the limits all the same, not the plan of no copies.
TEST(Solve, WhenEveryPlanWithinTheLimitsLosesTheBestOfThemIsGiven) {
  const std::string Line = Replaced(Replaced(Good, "[0.5, 0.7, 1]", "[1.5, 1.5, 2.5]"), "{",
                                    R"({"limits": {"MinStock": [5, null, null]}, )");
  TNumericCase Case;
  Case.Purchase = {1.5, 1.5, 2.5};
  Case.Sale = {1, 1.2, 2};
  Case.HandBack = {0.2, 0.3, 0.4};
  Case.Shares = {{0, 0.4, 0}, {0.6, 0, 0.1}, {0.3, 0.5, 0}};
  Case.Levels = {0, 10, 20, 30, 40, 50};
  Case.Frequencies = {{3, 17, 37, 29, 12, 2}, {4, 24, 33, 20, 12, 7}, {6, 12, 43, 27, 10, 2}};
  const TNumericRead Read = MakeProblem(Case);
  ASSERT_TRUE(Read.Problem) << Read.Error;
  TPlanLimits Limits;
  Limits.MinStock[0] = 5;
  const std::vector<TRankedPlan> First = SearchTopPlans(*Read.Problem, Limits, 1);
  ASSERT_EQ(First.size(), 1u);
  ASSERT_LT(First[0].Outcome.Total, 0);
  const TRun Run = Solve({}, QByteArray::fromStdString(Line) + '\n');
  ASSERT_EQ(Run.Code, 0) << Run.Out.toStdString();
  const QJsonObject O = QJsonDocument::fromJson(Lines(Run.Out).value(0)).object();
  ExpectPlan(O, First[0], Run.Out.toStdString());
  EXPECT_EQ(O.value(QStringLiteral("improvements")).toInteger(-1), 0);
}

// The numeric form's sales record gives the demand table the demand window
// fills from it: the same best plan to the bit as "=" on that table.
TEST(Solve, ARecordOnALineIsTheDemandTheWindowFills) {
  std::string Line = Replaced(Good, R"("levels": [0, 10, 20, 30, 40, 50],)", "");
  Line = Replaced(Line, R"( "frequencies": [[3, 17, 37, 29, 12, 2], [4, 24, 33, 20, 12, 7], [6, 12, 43, 27, 10, 2]])",
                  R"( "record": )" + RecordJson());
  const TTablesRead Read = ReadProblem(TablesFilledFromRecord(), '.');
  ASSERT_TRUE(Read.Problem);
  const TRun Run = Solve({QStringLiteral("--breakdown")}, QByteArray::fromStdString(Line) + '\n');
  ASSERT_EQ(Run.Code, 0) << Run.Out.toStdString();
  const QJsonObject O = QJsonDocument::fromJson(Lines(Run.Out).value(0)).object();
  uint64_t Examined = 0;
  const TRankedPlan Expected = Best(*Read.Problem, &Examined, nullptr);
  ExpectPlan(O, Expected, Run.Out.toStdString());
  EXPECT_EQ(uint64_t(O.value(QStringLiteral("examined")).toInteger()), Examined);
  const TPlanReport Report = ReportPlan(*Read.Problem, Expected.Plan);
  for (int t = 0; t < TitleCount; ++t)
    EXPECT_TRUE(SameDouble(O.value(QStringLiteral("breakdown")).toArray()[t].toObject().value(QStringLiteral("demand")),
                           Report.Title[t].Demand))
        << "title " << t;
  EXPECT_FALSE(O.contains(QStringLiteral("limits")));
}

// The CSV rows hold the JSON lines' figures, a column each, under a
// header of as many columns; an error row has only the case and the error.
TEST(Solve, CsvRowsHoldTheJsonLinesFigures) {
  TCases Cases(Seed() + 1);
  QByteArray Input;
  for (int i = 0; i < 40; ++i)
    Input += QByteArray::fromStdString(Cases.Make(i).Line) + '\n';
  Input += "not json\n";
  const QStringList Options = {QStringLiteral("--top"), QStringLiteral("2"), QStringLiteral("--compare"),
                               QStringLiteral("--breakdown"), QStringLiteral("--days")};
  const TRun Json = Solve(Options, Input);
  const TRun Csv = Solve(Options + QStringList{QStringLiteral("--csv")}, Input);
  EXPECT_EQ(Csv.Code, Json.Code);
  const QList<QByteArray> Rows = Lines(Csv.Out), JsonLines = Lines(Json.Out);
  ASSERT_EQ(Rows.size(), JsonLines.size() + 1);
  const QList<QByteArray> Header = Rows[0].split(',');
  for (qsizetype r = 1; r < Rows.size(); ++r) {
    const QList<QByteArray> Fields = Rows[r].split(',');
    ASSERT_EQ(Fields.size(), Header.size()) << Rows[r].toStdString();
    const QJsonObject O = QJsonDocument::fromJson(JsonLines[r - 1]).object();
    auto Column = [&](const char *Name) {
      const qsizetype c = Header.indexOf(QByteArray(Name));
      EXPECT_GE(c, 0) << Name;
      return c >= 0 ? Fields[c] : QByteArray();
    };
    auto ExpectNumber = [&](const char *Name, const QJsonValue &V) {
      const QByteArray Text = Column(Name);
      double D = std::nan("");
      std::from_chars(Text.data(), Text.data() + Text.size(), D);
      EXPECT_TRUE(SameDouble(V, D)) << Name << " in " << Rows[r].toStdString();
    };
    EXPECT_EQ(Column("case").toStdString(), O.value(QStringLiteral("case")).toVariant().toString().toStdString());
    if (O.contains(QStringLiteral("error"))) {
      EXPECT_EQ(QString::fromUtf8(Column("error")), O.value(QStringLiteral("error")).toString());
      EXPECT_EQ(Column("total"), QByteArray());
      continue;
    }
    EXPECT_EQ(Column("error"), QByteArray());
    ExpectNumber("stock_2", O.value(QStringLiteral("plan")).toArray()[1]);
    ExpectNumber("profit_3", O.value(QStringLiteral("profit")).toArray()[2]);
    ExpectNumber("total", O.value(QStringLiteral("total")));
    ExpectNumber("examined", O.value(QStringLiteral("examined")));
    ExpectNumber("improvements", O.value(QStringLiteral("improvements")));
    ExpectNumber("top_2_total", O.value(QStringLiteral("top")).toArray()[1].toObject().value(QStringLiteral("total")));
    ExpectNumber("without_switching_stock_1",
                 O.value(QStringLiteral("without_switching")).toObject().value(QStringLiteral("plan")).toArray()[0]);
    ExpectNumber("fill_rate_2",
                 O.value(QStringLiteral("breakdown")).toArray()[1].toObject().value(QStringLiteral("fill_rate")));
    const QJsonObject Days = O.value(QStringLiteral("days")).toObject();
    ExpectNumber("days_mean", Days.value(QStringLiteral("mean")));
    ExpectNumber("days_q5", Days.value(QStringLiteral("quantiles")).toObject().value(QStringLiteral("5")));
    ExpectNumber("days_q95", Days.value(QStringLiteral("quantiles")).toObject().value(QStringLiteral("95")));
    ExpectNumber("days_best", Days.value(QStringLiteral("best")));
    ExpectNumber("days_sell_out_3", Days.value(QStringLiteral("sell_out")).toArray()[2]);
    QStringList Kinds;
    for (const QJsonValue &W : O.value(QStringLiteral("warnings")).toArray())
      Kinds << W.toObject().value(QStringLiteral("kind")).toString();
    EXPECT_EQ(QString::fromUtf8(Column("warnings")), Kinds.join(QLatin1Char(' ')));
  }
}

// --days gives DayOutcomes of the line's plan, every figure to the bit,
// the quantiles those of DayQuantile at 5, 25, 50, 75 and 95 %.
TEST(Solve, DaysAreTheModelsDistributionOfTheBestPlansDay) {
  TCases Cases(Seed() + 7);
  QByteArray Input;
  std::vector<TStockProblem> Problems;
  for (int i = 0; i < 40; ++i) {
    const TCase C = Cases.Make(i);
    Input += QByteArray::fromStdString(C.Line) + '\n';
    Problems.push_back(C.Problem);
  }
  const TRun Run = Solve({QStringLiteral("--days")}, Input);
  const QList<QByteArray> Out = Lines(Run.Out);
  ASSERT_EQ(Out.size(), qsizetype(Problems.size()));
  int Checked = 0;
  for (size_t i = 0; i < Problems.size(); ++i) {
    SCOPED_TRACE(Out[qsizetype(i)].toStdString());
    const QJsonObject O = QJsonDocument::fromJson(Out[qsizetype(i)]).object();
    if (O.contains(QStringLiteral("error")))
      continue;
    TOrderPlan Plan{};
    for (int t = 0; t < TitleCount; ++t)
      Plan.Stock[t] = O.value(QStringLiteral("plan")).toArray()[t].toInt();
    const TDayOutcomes D = DayOutcomes(Problems[i], Plan);
    const QJsonObject Days = O.value(QStringLiteral("days")).toObject();
    ASSERT_FALSE(Days.isEmpty());
    EXPECT_TRUE(SameDouble(Days.value(QStringLiteral("mean")), D.Mean));
    EXPECT_TRUE(SameDouble(Days.value(QStringLiteral("loss_chance")), D.LossChance));
    EXPECT_TRUE(SameDouble(Days.value(QStringLiteral("worst")), D.Total.front()));
    EXPECT_TRUE(SameDouble(Days.value(QStringLiteral("best")), D.Total.back()));
    const QJsonObject Q = Days.value(QStringLiteral("quantiles")).toObject();
    EXPECT_EQ(Q.keys(), (QStringList{"25", "5", "50", "75", "95"}));
    for (const int Percent : {5, 25, 50, 75, 95})
      EXPECT_TRUE(SameDouble(Q.value(QString::number(Percent)), DayQuantile(D, Percent / 100.0))) << Percent;
    for (int t = 0; t < TitleCount; ++t)
      EXPECT_TRUE(SameDouble(Days.value(QStringLiteral("sell_out")).toArray()[t], D.SellOutChance[t]));
    ++Checked;
  }
  EXPECT_GT(Checked, 30);
}

struct ExitCase {
  const char *name;
  QStringList arguments;
  QByteArray input;
  int code;
  const char *output; // the start of standard output, or of standard error for code 2
};
// The table runs on a C desktop, whatever the machine's language: the
// help and the refusals are the Russian sources (SolveLanguage has the
// English).

void PrintTo(const ExitCase &Row, std::ostream *Out) { *Out << Row.name; }

class SolveExit : public ::testing::TestWithParam<ExitCase> {};

TEST_P(SolveExit, IsTheCodeOfWhatHappened) {
  const TRun Run = Solve(GetParam().arguments, GetParam().input);
  EXPECT_EQ(Run.Code, GetParam().code) << Run.Err.toStdString();
  const QByteArray &Text = GetParam().code == 2 ? Run.Err : Run.Out;
  EXPECT_TRUE(Text.startsWith(GetParam().output)) << Text.toStdString();
  if (GetParam().code == 2) {
    EXPECT_TRUE(Run.Out.isEmpty());
  }
}

const QByteArray GoodLines = QByteArray::fromStdString(Good + "\n" + Good + "\n");

INSTANTIATE_TEST_SUITE_P(
    , SolveExit,
    ::testing::Values(
        ExitCase{"AllSolved", {}, GoodLines, 0, "{\"case\":1,\"plan\":[31,0,30]"},
        ExitCase{"StandardInputByDash", {QStringLiteral("-")}, GoodLines, 0, "{\"case\":1,"},
        ExitCase{"BlankLinesSkippedButCounted", {}, "\n  \n" + GoodLines, 0, "{\"case\":3,"},
        ExitCase{"NothingToSolve", {}, "", 0, ""}, ExitCase{"OneNotSolved", {}, GoodLines + "[]\n", 1, "{\"case\":1,"},
        ExitCase{"Version", {QStringLiteral("--version")}, "", 0, "zapas-solve " ZAPAS_VERSION "\n"},
        ExitCase{"Help", {QStringLiteral("--help")}, "", 0, "Использование: zapas-solve"},
        ExitCase{
            "UnknownOption", {QStringLiteral("--bogus")}, GoodLines, 2, "zapas-solve: Неизвестный параметр «bogus»."},
        ExitCase{"TopZero",
                 {QStringLiteral("--top"), QStringLiteral("0")},
                 GoodLines,
                 2,
                 "zapas-solve: --top принимает целое число от 1 до 1000, а не «0»"},
        ExitCase{"TopNoNumber", {QStringLiteral("--top=x")}, GoodLines, 2, "zapas-solve: --top принимает"},
        ExitCase{
            "JobsZero", {QStringLiteral("--jobs"), QStringLiteral("0")}, GoodLines, 2, "zapas-solve: --jobs принимает"},
        ExitCase{"ThreadsNegative", {QStringLiteral("--threads=-1")}, GoodLines, 2, "zapas-solve: --threads принимает"},
        ExitCase{"Separator",
                 {QStringLiteral("--separator"), QStringLiteral(";")},
                 GoodLines,
                 2,
                 "zapas-solve: --separator принимает «,» или «.», а не «;»"},
        ExitCase{"CaseSecondsZero",
                 {QStringLiteral("--case-seconds"), QStringLiteral("0")},
                 GoodLines,
                 2,
                 "zapas-solve: --case-seconds принимает число секунд больше 0 и не больше 1000000, а не «0»"},
        ExitCase{"CaseSecondsNoNumber",
                 {QStringLiteral("--case-seconds=soon")},
                 GoodLines,
                 2,
                 "zapas-solve: --case-seconds принимает"},
        ExitCase{"FirstLineNumbersTheLines",
                 {QStringLiteral("--first-line"), QStringLiteral("1001")},
                 "\n" + GoodLines,
                 0,
                 "{\"case\":1002,"},
        ExitCase{
            "FirstLineZero", {QStringLiteral("--first-line=0")}, GoodLines, 2, "zapas-solve: --first-line принимает"},
        // Regression: "" was read as an empty JSON line.
        ExitCase{"EmptyFileName", {QString()}, GoodLines, 2, "zapas-solve: пустое имя файла"},
        ExitCase{"TopWithoutValue", {QStringLiteral("--top")}, GoodLines, 2, "zapas-solve: Нет значения после"},
        ExitCase{"FlagWithValue", {QStringLiteral("--csv=1")}, GoodLines, 2, "zapas-solve: Лишнее значение после"}),
    [](const auto &Info) { return std::string(Info.param.name); });

// Regression: a hopeless case held back every line after it. With a bound
// it is searched until the bound and its line is the best plan found,
// marked; the lines around it are solved in full, in order. (Nothing here
// races the clock: the hopeless search cannot finish on any machine, and
// the others are not bounded by it.)
TEST(Solve, AHopelessCaseWithABoundGivesItsBestSoFarAndTheOthersFollow) {
  const std::string Hopeless = Replaced(Good, "40, 50]", "40, 300000]");
  const TRun Run =
      Solve({QStringLiteral("--case-seconds"), QStringLiteral("0.3"), QStringLiteral("--top"), QStringLiteral("2")},
            QByteArray::fromStdString(Good + "\n" + Hopeless + "\n" + Good + "\n"));
  EXPECT_EQ(Run.Code, 0) << Run.Err.toStdString();
  const QList<QByteArray> Out = Lines(Run.Out);
  ASSERT_EQ(Out.size(), 3) << Run.Out.toStdString();
  for (int i : {0, 2}) {
    const QJsonObject O = QJsonDocument::fromJson(Out[i]).object();
    EXPECT_EQ(O.value(QStringLiteral("case")).toInteger(), i + 1);
    EXPECT_EQ(O.value(QStringLiteral("total")).toDouble(), 45.2992);
    EXPECT_FALSE(O.contains(QStringLiteral("stopped")));
    EXPECT_EQ(O.value(QStringLiteral("top")).toArray().size(), 2);
  }
  const QJsonObject Stopped = QJsonDocument::fromJson(Out[1]).object();
  EXPECT_EQ(Stopped.value(QStringLiteral("case")).toInteger(), 2);
  EXPECT_TRUE(Stopped.value(QStringLiteral("stopped")).toBool()) << Out[1].toStdString();
  EXPECT_FALSE(Stopped.contains(QStringLiteral("top")));
  const QJsonArray Plan = Stopped.value(QStringLiteral("plan")).toArray();
  ASSERT_EQ(Plan.size(), 3);
  // The plan's total is the model's for that plan.
  TNumericCase Case;
  Case.Purchase = {0.5, 0.7, 1};
  Case.Sale = {1, 1.2, 2};
  Case.HandBack = {0.2, 0.3, 0.4};
  Case.Shares = {{0, 0.4, 0}, {0.6, 0, 0.1}, {0.3, 0.5, 0}};
  Case.Levels = {0, 10, 20, 30, 40, 300000};
  Case.Frequencies = {{3, 17, 37, 29, 12, 2}, {4, 24, 33, 20, 12, 7}, {6, 12, 43, 27, 10, 2}};
  const TStockProblem P = *MakeProblem(Case).Problem;
  const TOrderPlan Found{{int32_t(Plan[0].toInteger()), int32_t(Plan[1].toInteger()), int32_t(Plan[2].toInteger())}};
  EXPECT_EQ(Stopped.value(QStringLiteral("total")).toDouble(), EvaluatePlan(P, Found).Total);
}

// Regression: every line was read before any was solved, so nothing came
// out while the input stayed open. The first line's answer comes while the
// input is still open (the wait is for the line, not for a time).
TEST(Solve, WritesEachLineWhileTheInputIsStillOpen) {
  QProcess Process;
  Process.setProcessEnvironment(DesktopEnvironment());
  Process.start(QStringLiteral(ZAPAS_SOLVE_EXE), {QStringLiteral("--jobs"), QStringLiteral("2")});
  ASSERT_TRUE(Process.waitForStarted(30000));
  for (int i = 0; i < 3; ++i) {
    Process.write(QByteArray::fromStdString(Good) + '\n');
    QByteArray Out;
    while (!Out.contains('\n') && Process.state() == QProcess::Running && Process.waitForReadyRead(300000))
      Out += Process.readAllStandardOutput();
    EXPECT_TRUE(Out.startsWith("{\"case\":" + QByteArray::number(i + 1) + ",\"plan\":[31,0,30]")) << Out.toStdString();
  }
  Process.closeWriteChannel();
  ASSERT_TRUE(Process.waitForFinished(300000));
  EXPECT_EQ(Process.exitCode(), 0);
}

// Regression: a line without a line break was kept whole however long it
// grew (< /dev/zero took gigabytes). A line beyond the limit is an error
// line, its bytes skipped unkept, and the lines after it are solved; with
// its data segment limited far below the line's size the run still ends
// so.
TEST(Solve, ALineBeyondTheLimitIsAnErrorLineAndIsNotKept) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the sanitizers' own mappings do not fit under a data limit";
#else
  const QByteArray Long(qsizetype(600) << 20, '\0');
  QProcess Process;
  Process.setChildProcessModifier([] {
    const rlimit Limit{rlim_t(256) << 20, rlim_t(256) << 20};
    setrlimit(RLIMIT_DATA, &Limit);
  });
  Process.setProcessEnvironment(DesktopEnvironment());
  Process.start(QStringLiteral(ZAPAS_SOLVE_EXE), {QStringLiteral("--jobs"), QStringLiteral("2")});
  ASSERT_TRUE(Process.waitForStarted(30000));
  for (qsizetype At = 0; At < Long.size(); At += qsizetype(1) << 20) {
    Process.write(Long.mid(At, qsizetype(1) << 20));
    while (Process.bytesToWrite() > 0 && Process.state() == QProcess::Running)
      Process.waitForBytesWritten(300000);
  }
  Process.write("\n" + QByteArray::fromStdString(Good) + "\n" + QByteArray(MaxCaseLineSize + 1, ' ') + "x\n");
  Process.closeWriteChannel();
  ASSERT_TRUE(Process.waitForFinished(300000));
  const QList<QByteArray> Out = Lines(Process.readAllStandardOutput());
  EXPECT_EQ(Process.exitCode(), 1) << Process.readAllStandardError().toStdString();
  ASSERT_EQ(Out.size(), 3);
  EXPECT_EQ(Out[0].toStdString(), "{\"case\":1,\"error\":\"строка длиннее 4 МБ\"}");
  EXPECT_TRUE(Out[1].startsWith("{\"case\":2,\"plan\":[31,0,30]")) << Out[1].toStdString();
  EXPECT_EQ(Out[2].toStdString(), "{\"case\":3,\"error\":\"строка длиннее 4 МБ\"}");
#endif
}

} // namespace

namespace {

// The formats document's example line, solved, is the output line it shows.
TEST(Solve, TheDocumentedExampleLineGivesTheLineItShows) {
  QFile Readme(QStringLiteral(ZAPAS_FORMATS_DOC));
  ASSERT_TRUE(Readme.open(QIODevice::ReadOnly));
  const QByteArray Text = Readme.readAll();
  const qsizetype Section = Text.indexOf("## JSON lines");
  ASSERT_GE(Section, 0);
  auto Block = [&](qsizetype From) {
    const qsizetype Start = Text.indexOf("```json\n", From) + 8;
    return Text.mid(Start, Text.indexOf("\n```", Start) - Start);
  };
  const QByteArray Input = Block(Section);
  const QByteArray Output = Block(Text.indexOf("```json\n", Section) + 8);
  const TRun Run = Solve({}, Input + '\n');
  EXPECT_EQ(Run.Code, 0);
  EXPECT_EQ(Run.Out.toStdString(), Output.toStdString() + "\n");
}

} // namespace

namespace {

// On a terminal the progress goes to standard error; the lines still go to
// standard output alone (the other tests read them from a pipe, with no
// progress among them). script(1) gives the program a terminal.
TEST(Solve, ShowsItsProgressOnATerminal) {
  if (QStandardPaths::findExecutable(QStringLiteral("script")).isEmpty())
    GTEST_SKIP() << "script (package bsdutils) is not installed";
  QTemporaryDir Dir;
  ASSERT_TRUE(Dir.isValid());
  const QString Input = Dir.filePath(QStringLiteral("cases.jsonl")), Output = Dir.filePath(QStringLiteral("out.jsonl"));
  QFile In(Input);
  ASSERT_TRUE(In.open(QIODevice::WriteOnly));
  for (int i = 0; i < 3; ++i)
    In.write(QByteArray::fromStdString(Good) + '\n');
  In.close();
  // The first case is always shown, the last when it is written; in the
  // desktop's language, the English count in its plural.
  struct TSaid {
    const char *Locale;
    const char *First, *Last;
  };
  for (const TSaid &Desktop : {TSaid{"C.UTF-8", "zapas-solve: решено задач: 1", "zapas-solve: решено задач: 3"},
                               TSaid{"en_US.UTF-8", "zapas-solve: 1 case done", "zapas-solve: 3 cases done"}}) {
    SCOPED_TRACE(Desktop.Locale);
    QProcess Process;
    Process.setProcessEnvironment(DesktopEnvironment(Desktop.Locale));
    Process.start(QStringLiteral("script"),
                  {QStringLiteral("-qec"),
                   QStringLiteral("'%1' < '%2' > '%3'").arg(QStringLiteral(ZAPAS_SOLVE_EXE), Input, Output),
                   QStringLiteral("/dev/null")});
    ASSERT_TRUE(Process.waitForFinished(60000));
    EXPECT_EQ(Process.exitCode(), 0);
    const QByteArray Terminal = Process.readAllStandardOutput();
    EXPECT_TRUE(Terminal.contains(Desktop.First)) << Terminal.toStdString();
    EXPECT_TRUE(Terminal.contains(Desktop.Last)) << Terminal.toStdString();
    QFile Out(Output);
    ASSERT_TRUE(Out.open(QIODevice::ReadOnly));
    EXPECT_EQ(Lines(Out.readAll()).size(), 3);
  }
}

// The error lines in the language of the desktop, as the window chooses
// it: Russian on a Russian or C desktop, English on an English one, the
// messages of every layer a line goes through (the JSON line's reader, the
// numbers' check, the model's record, the limits, the data check, the
// size limits). Regression: zapas-solve answered in Russian whatever the
// desktop's language, the English being built into the windows alone.
struct TDesktop {
  const char *Name;
  const char *Locale;
  bool English;
};
void PrintTo(const TDesktop &D, std::ostream *Out) { *Out << D.Name; }

struct TSaidError {
  const char *Name;
  TSource Source;
  std::string Content;
  std::string Russian, English; // the start of the message
};

class SolveLanguage : public ::testing::TestWithParam<TDesktop> {};

TEST_P(SolveLanguage, ErrorLinesAreInTheDesktopsLanguage) {
  const std::string Record =
      R"({"purchase": [0.5, 0.7, 1], "sale": [1, 1.2, 2], "handback": [0.2, 0.3, 0.4],)"
      R"( "shares": [[0, 0.4, 0], [0.6, 0, 0.1], [0.3, 0.5, 0]], "record": [[], [{"Delivered": 3, "Sold": 4}], []]})";
  const std::vector<TSaidError> Rows = {
      {"NotJson", TSource::Line, "{\"purchase\": [0.5,", "строка не JSON: ", "the line is not JSON: "},
      {"NotAnObject", TSource::Line, "[1, 2]", "нужен объект JSON", "a JSON object is needed"},
      {"NoSale", TSource::Line, Replaced(Good, R"("sale": [1, 1.2, 2], )", ""), "нет члена «sale»", "no member “sale”"},
      {"TwoPrices", TSource::Line, Replaced(Good, "[1, 1.2, 2]", "[1, 1.2]"), "sale: нужно 3 числа, а не 2",
       "sale: 3 numbers are needed, not 2"},
      {"FractionalLevel", TSource::Line, Replaced(Good, "40, 50]", "40, 50.5]"),
       "levels[5]: 50.5 не целое число от -2147483648 до 2147483647",
       "levels[5]: 50.5 is not a whole number from -2147483648 to 2147483647"},
      {"BadLimits", TSource::Line, Replaced(Good, "{", R"({"limits": {"Budget": -20}, )"),
       "limits: бюджет Budget — не число от 0", "limits: the budget Budget is not a number of at least 0"},
      {"LimitsNoPlanMeets", TSource::Line,
       Replaced(Good, "{", R"({"limits": {"Budget": 1, "MinStock": [10, null, null]}, )"),
       "ни один план не укладывается в ограничения (limits)", "no plan meets the limits (limits)"},
      {"RecordSoldAboveDelivered", TSource::Line, Record,
       "record[1]: день 0 (считая с 0): продано 4, больше, чем завезено (3)",
       "record[1]: day 0 (counting from 0): sold 4, more than delivered (3)"},
      {"HopelessLevels", TSource::Line, Replaced(Good, "40, 50]", "40, 300000]"),
       "Наибольший уровень спроса больше 262\u00a0143: с такими уровнями",
       "The largest demand level is above 262,143: with such levels"},
      {"LineLongerThanFourMegabytes", TSource::Line, PaddedTo(FourMegabytes + 1, Good), "строка длиннее 4 МБ",
       "the line is longer than 4 MB"},
      {"FileLargerThanFourMegabytes", TSource::File, PaddedTo(FourMegabytes + 1, CaseFileText([](TCaseTables &) {})),
       "Не удалось открыть файл", "Could not open the file"},
  };
  QTemporaryDir Dir;
  ASSERT_TRUE(Dir.isValid());
  QStringList Arguments;
  QByteArray Input;
  for (const TSaidError &Row : Rows)
    if (Row.Source == TSource::File) {
      const QString Path = Dir.filePath(QString::fromLatin1(Row.Name) + QStringLiteral(".zapas"));
      QFile F(Path);
      ASSERT_TRUE(F.open(QIODevice::WriteOnly));
      F.write(QByteArray::fromStdString(Row.Content));
      Arguments << Path;
    }
  for (const TSaidError &Row : Rows)
    if (Row.Source == TSource::Line)
      Input += QByteArray::fromStdString(Row.Content) + '\n';
  Arguments << QStringLiteral("-");
  const TRun Run = Solve(Arguments, Input, GetParam().Locale);
  EXPECT_EQ(Run.Code, 1);
  const QList<QByteArray> Out = Lines(Run.Out);
  ASSERT_EQ(size_t(Out.size()), Rows.size()) << Run.Out.toStdString();
  size_t i = 0;
  for (const bool Files : {true, false})
    for (const TSaidError &Row : Rows) {
      if ((Row.Source == TSource::File) != Files)
        continue;
      SCOPED_TRACE(Row.Name);
      const std::string Error =
          QJsonDocument::fromJson(Out[qsizetype(i++)]).object().value(QStringLiteral("error")).toString().toStdString();
      const std::string &Said = GetParam().English ? Row.English : Row.Russian;
      EXPECT_EQ(Error.substr(0, Said.size()), Said) << Error;
    }
  // A file too large says its limit in words of the language too.
  const std::string FileError =
      QJsonDocument::fromJson(Out[0]).object().value(QStringLiteral("error")).toString().toStdString();
  EXPECT_NE(FileError.find(GetParam().English ? "larger than 4 MB" : "больше 4 МБ"), std::string::npos) << FileError;
}

// The help, the refusals of the command line and the program's own
// messages in the desktop's language too. Regression: they were English
// whatever the desktop's language, the cases' error lines beside them
// Russian.
struct TSaidRefusal {
  const char *Name;
  QStringList Arguments;
  std::string Russian, English; // the whole refusal, before the hint at the help
};

struct TSaidAnswer {
  const char *Name;
  QStringList Arguments;
  enum class TStreams { Pipes, OutputFull, InputFolder } Streams;
  int Code;
  bool OnOutput;                            // else on standard error
  std::string Russian, English;             // the start of the text
  std::string RussianWithin, EnglishWithin; // and a part of it
};

TRun SolveWithStreams(const QStringList &Arguments, TSaidAnswer::TStreams Streams, const char *Locale,
                      const QString &Folder) {
  QProcess Process;
  Process.setProcessEnvironment(DesktopEnvironment(Locale));
  if (Streams == TSaidAnswer::TStreams::OutputFull)
    Process.setStandardOutputFile(QStringLiteral("/dev/full"));
  if (Streams == TSaidAnswer::TStreams::InputFolder)
    Process.setStandardInputFile(Folder);
  Process.start(QStringLiteral(ZAPAS_SOLVE_EXE), Arguments);
  EXPECT_TRUE(Process.waitForStarted(30000));
  if (Streams != TSaidAnswer::TStreams::InputFolder)
    Process.write(QByteArray::fromStdString(Good) + '\n');
  Process.closeWriteChannel();
  EXPECT_TRUE(Process.waitForFinished(60000));
  TRun Run;
  Run.Code = Process.exitStatus() == QProcess::NormalExit ? Process.exitCode() : -1;
  Run.Out = Process.readAllStandardOutput();
  Run.Err = Process.readAllStandardError();
  return Run;
}

TEST_P(SolveLanguage, RefusalsAreInTheDesktopsLanguage) {
  const std::vector<TSaidRefusal> Rows = {
      {"UnknownOption", {"--bogus"}, "Неизвестный параметр «bogus».", "Unknown option 'bogus'."},
      {"UnknownOptions", {"--bogus", "-x"}, "Неизвестные параметры: bogus, x.", "Unknown options: bogus, x."},
      {"TopZero",
       {"--top", "0"},
       "--top принимает целое число от 1 до 1000, а не «0»",
       "--top takes a whole number from 1 to 1000, not '0'"},
      {"TopNoNumber",
       {"--top=many"},
       "--top принимает целое число от 1 до 1000, а не «many»",
       "--top takes a whole number from 1 to 1000, not 'many'"},
      {"TopWithoutValue", {"--top"}, "Нет значения после «--top».", "Missing value after '--top'."},
      {"FlagWithValue", {"--csv=1"}, "Лишнее значение после «--csv».", "Unexpected value after '--csv'."},
      {"ThreadsTooMany",
       {"--threads", "1025"},
       "--threads принимает целое число от 0 до 1024, а не «1025»",
       "--threads takes a whole number from 0 to 1024, not '1025'"},
      {"FirstLineTooLarge",
       {"--first-line=9007199254740993"},
       "--first-line принимает целое число от 1 до 9007199254740992, а не «9007199254740993»",
       "--first-line takes a whole number from 1 to 9007199254740992, not '9007199254740993'"},
      {"Separator",
       {"--separator=;"},
       "--separator принимает «,» или «.», а не «;»",
       "--separator takes ',' or '.', not ';'"},
      {"CaseSeconds",
       {"--case-seconds=-1"},
       "--case-seconds принимает число секунд больше 0 и не больше 1000000, а не «-1»",
       "--case-seconds takes a number of seconds above 0 and up to 1000000, not '-1'"},
      {"EmptyFileName",
       {""},
       "пустое имя файла («-» читает стандартный ввод)",
       "a file name is empty ('-' reads standard input)"},
  };
  for (const TSaidRefusal &Row : Rows) {
    SCOPED_TRACE(Row.Name);
    const TRun Run = Solve(Row.Arguments, QByteArray::fromStdString(Good) + '\n', GetParam().Locale);
    EXPECT_EQ(Run.Code, 2);
    EXPECT_EQ(Run.Out.toStdString(), "");
    EXPECT_EQ(Run.Err.toStdString(),
              GetParam().English ? "zapas-solve: " + Row.English + "\nTry 'zapas-solve --help' for more information.\n"
                                 : "zapas-solve: " + Row.Russian + "\nПодробнее: «zapas-solve --help».\n");
  }
}

TEST_P(SolveLanguage, HelpAndMessagesAreInTheDesktopsLanguage) {
  using TStreams = TSaidAnswer::TStreams;
  const std::vector<TSaidAnswer> Rows = {
      {"Help",
       {QStringLiteral("--help")},
       TStreams::Pipes,
       0,
       true,
       "Использование: zapas-solve [параметры] [файл|-]...\n"
       "Решает задачи газетного киоска о запасах без окна: заказ трёх газет с\n",
       "Usage: zapas-solve [options] [file|-]...\n"
       "Solves newspaper seller's stock problems without the window: the order of three\n",
       "\n\nПараметры:\n  -h, --help          Показать эту справку и выйти.\n",
       "\n\nOptions:\n  -h, --help          Show this help and exit.\n"},
      {"HelpOptionsWrapped",
       {QStringLiteral("-h")},
       TStreams::Pipes,
       0,
       true,
       "Использование: ",
       "Usage: ",
       "  --first-line <N>    Номер первой строки стандартного ввода, по которому\n"
       "                      называются задачи без \"name\" (по умолчанию 1): часть\n"
       "                      большего ввода даёт строкам номера одного прогона.\n\nАргументы:\n"
       "  файлы               Файлы задач (.zapas); «-» или ни одного — строки JSON со\n"
       "                      стандартного ввода.\n",
       "  --first-line <N>    The number of standard input's first line, which names\n"
       "                      the cases without a \"name\" (default 1): a shard of a\n"
       "                      larger input gives the lines the numbers of a single run.\n\nArguments:\n"
       "  files               Case files (.zapas); '-' or none reads JSON lines from\n"
       "                      standard input.\n"},
      // The system's reason follows the colon, in the C library's words.
      {"HelpOnAFullDisk",
       {QStringLiteral("--help")},
       TStreams::OutputFull,
       1,
       false,
       "zapas-solve: не удалось записать в стандартный вывод: ",
       "zapas-solve: cannot write to standard output: ",
       {},
       {}},
      {"ResultsOnAFullDisk",
       {},
       TStreams::OutputFull,
       1,
       false,
       "zapas-solve: не удалось записать результаты: ",
       "zapas-solve: cannot write the results: ",
       {},
       {}},
      {"InputAFolder",
       {},
       TStreams::InputFolder,
       1,
       false,
       "zapas-solve: не удалось прочитать стандартный ввод: ",
       "zapas-solve: cannot read standard input: ",
       {},
       {}},
  };
  const bool FullDisk = QFileInfo(QStringLiteral("/dev/full")).isWritable();
  QTemporaryDir Dir;
  ASSERT_TRUE(Dir.isValid());
  for (const TSaidAnswer &Row : Rows) {
    SCOPED_TRACE(Row.Name);
    if (Row.Streams == TStreams::OutputFull && !FullDisk)
      continue;
    const TRun Run = SolveWithStreams(Row.Arguments, Row.Streams, GetParam().Locale, Dir.path());
    EXPECT_EQ(Run.Code, Row.Code);
    const std::string Text = (Row.OnOutput ? Run.Out : Run.Err).toStdString();
    const std::string &Start = GetParam().English ? Row.English : Row.Russian;
    const std::string &Within = GetParam().English ? Row.EnglishWithin : Row.RussianWithin;
    EXPECT_EQ(Text.substr(0, Start.size()), Start) << Text;
    EXPECT_NE(Text.find(Within), std::string::npos) << Text;
  }
  if (!FullDisk)
    GTEST_SKIP() << "no writable /dev/full here: the full disk's rows were not run";
}

INSTANTIATE_TEST_SUITE_P(Desktops, SolveLanguage,
                         ::testing::Values(TDesktop{"Russian", "ru_RU.UTF-8", false}, TDesktop{"C", "C.UTF-8", false},
                                           TDesktop{"English", "en_US.UTF-8", true},
                                           TDesktop{"British", "en_GB.UTF-8", true},
                                           TDesktop{"German", "de_DE.UTF-8", false}),
                         [](const ::testing::TestParamInfo<TDesktop> &Info) { return std::string(Info.param.Name); });

} // namespace
