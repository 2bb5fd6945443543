#include "cases/CaseInput.h"

#include "cases/SolutionText.h"
#include "core/Texts.h"
#include "document/CaseFile.h"
#include "document/PlanLimitsJson.h"
#include "document/TableReader.h"

#include <QDate>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QRegularExpression>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

struct TBad {
  std::string Message;
};

constexpr std::array<const char *, 11> NumericMembers = {"name",   "purchase", "sale",        "handback",
                                                         "shares", "levels",   "frequencies", "limits",
                                                         "record", "group",    "half_life"};

std::string Utf8(const QString &Text) { return Text.toStdString(); }

std::string Why(const std::exception_ptr &Error) {
  try {
    std::rethrow_exception(Error);
  } catch (const std::exception &E) {
    return E.what();
  } catch (...) {
    return "unknown error";
  }
}

// The tables read as "=" reads them, or the first cell that cannot be.
TTablesRead ReadTables(const TCaseTables &Tables, char Separator, bool Normalise, std::string &Error) {
  TTablesRead Read = Normalise ? ReadProblem(Tables, Separator) : ReadProblemAsTyped(Tables, Separator);
  if (!Read.Problem) {
    const QString *Text = TextAt(Tables, Read.Fault.Cell);
    const std::string Typed = Text ? Utf8(*Text) : std::string();
    Error = Utf8(TableLayout::ShortCellName(Read.Fault.Cell, Tables.Titles)) + ": " + Why(Read.Fault.Error) + " (" +
            Utf8(ReadingHint(Read.Fault.Kind, Typed, Separator)) + ")";
  }
  return Read;
}

std::vector<double> Numbers(const QJsonValue &Value, const std::string &Name) {
  if (!Value.isArray())
    throw TBad{FillText(ZAPAS_TEXT("CaseInput", "%1: нужен массив чисел"), {Name})};
  const QJsonArray Array = Value.toArray();
  std::vector<double> Out;
  Out.reserve(size_t(Array.size()));
  for (qsizetype i = 0; i < Array.size(); ++i) {
    if (!Array[i].isDouble())
      throw TBad{FillText(ZAPAS_TEXT("CaseInput", "%1: нужно число"), {Name + "[" + std::to_string(i) + "]"})};
    Out.push_back(Array[i].toDouble());
  }
  return Out;
}

std::vector<std::vector<double>> Rows(const QJsonValue &Value, const std::string &Name) {
  if (!Value.isArray())
    throw TBad{FillText(ZAPAS_TEXT("CaseInput", "%1: нужен массив массивов чисел"), {Name})};
  const QJsonArray Array = Value.toArray();
  std::vector<std::vector<double>> Out;
  for (qsizetype i = 0; i < Array.size(); ++i) {
    if (!Array[i].isArray())
      throw TBad{FillText(ZAPAS_TEXT("CaseInput", "%1: нужен массив массивов чисел"), {Name})};
    Out.push_back(Numbers(Array[i], Name + "[" + std::to_string(i) + "]"));
  }
  return Out;
}

// A day of the record: {"Delivered": d, "Sold": s}, numbers (whole ones,
// as DemandFromRecord and DatedRecordOf check), and perhaps "Date":
// "2026-03-01".
TRecordDay DayOf(const QJsonValue &Value, const std::string &Name) {
  const std::string Wanted =
      FillText(ZAPAS_TEXT("CaseInput", "%1: нужен объект {\"Delivered\": целое, \"Sold\": целое}"), {Name});
  if (!Value.isObject())
    throw TBad{Wanted};
  const QJsonObject Day = Value.toObject();
  const QJsonValue Delivered = Day.value(QStringLiteral("Delivered")), Sold = Day.value(QStringLiteral("Sold"));
  const QJsonValue Date = Day.value(QStringLiteral("Date"));
  if (Day.size() != (Date.isUndefined() ? 2 : 3) || !Delivered.isDouble() || !Sold.isDouble())
    throw TBad{Wanted};
  TRecordDay Out;
  if (!Date.isUndefined()) {
    if (const std::string Error = ReadRecordDate(Date.isString() ? Date.toString() : QString(), Name + ".Date", Out);
        !Error.empty())
      throw TBad{Error};
  }
  Out.Figures = {Delivered.toDouble(), Sold.toDouble()};
  return Out;
}

TRecordDays RecordOf(const QJsonValue &Value) {
  const std::string Wanted = ZAPAS_TEXT("CaseInput", "record: нужно 3 массива дней, по массиву на газету");
  if (!Value.isArray() || Value.toArray().size() != TitleCount)
    throw TBad{Wanted};
  TRecordDays Days;
  for (int t = 0; t < TitleCount; ++t) {
    const QJsonValue Title = Value.toArray()[t];
    if (!Title.isArray())
      throw TBad{Wanted};
    const QJsonArray List = Title.toArray();
    for (qsizetype d = 0; d < List.size(); ++d)
      Days[size_t(t)].push_back(DayOf(List[d], "record[" + std::to_string(t) + "][" + std::to_string(d) + "]"));
  }
  return Days;
}

TPlanLimits LimitsOf(const QJsonObject &Object) {
  const QJsonValue Value = Object.value(QStringLiteral("limits"));
  if (Value.isUndefined())
    return {};
  const TPlanLimitsRead Read = PlanLimitsFromJson(Value);
  if (!Read.Limits)
    throw TBad{"limits: " + Utf8(Read.Error)};
  return *Read.Limits;
}

std::optional<std::string> NameOf(const QJsonObject &Object) {
  const QJsonValue Name = Object.value(QStringLiteral("name"));
  if (Name.isUndefined())
    return std::nullopt;
  if (!Name.isString())
    throw TBad{ZAPAS_TEXT("CaseInput", "name: нужен текст")};
  return Utf8(Name.toString());
}

// The week of a record: "group" and "half_life".
TWeekAsked WeekAskedOf(const QJsonObject &Object) {
  const QJsonValue Group = Object.value(QStringLiteral("group")), Half = Object.value(QStringLiteral("half_life"));
  std::optional<std::string> Code;
  std::optional<double> Days;
  if (!Group.isUndefined())
    Code = Group.isString() ? Utf8(Group.toString()) : std::string();
  if (!Half.isUndefined() && !Half.isNull())
    Days = Half.isDouble() ? Half.toDouble() : std::nan("");
  TWeekAsked Asked;
  if (const std::string Error = WeekAskedOf(Code, Days, Object.contains(QStringLiteral("record")), Asked);
      !Error.empty())
    throw TBad{Error};
  if (!Half.isUndefined() && !Object.contains(QStringLiteral("record")))
    throw TBad{TranslatedText("NumericCase", WeekWithoutRecordText)};
  return Asked;
}

TNumericCase NumbersOf(const QJsonObject &Object, std::optional<TWeekDemand> &Week, bool &Grouped,
                       std::vector<TInputWarning> &Warnings) {
  for (auto It = Object.begin(); It != Object.end(); ++It) {
    const std::string Key = Utf8(It.key());
    bool Known = false;
    for (const char *Member : NumericMembers)
      Known = Known || Key == Member;
    if (!Known) {
      std::string List;
      for (const char *Member : NumericMembers)
        List += (List.empty() ? "" : ", ") + std::string(Member);
      throw TBad{FillText(ZAPAS_TEXT("CaseInput", "неизвестный член «%1»: ожидаются %2"), {Key, List})};
    }
  }
  auto Member = [&](const char *Name) {
    const QJsonValue Value = Object.value(QLatin1String(Name));
    if (Value.isUndefined())
      throw TBad{FillText(ZAPAS_TEXT("CaseInput", "нет члена «%1»"), {Name})};
    return Value;
  };
  const TWeekAsked Asked = WeekAskedOf(Object);
  TNumericCase Case;
  Case.Purchase = Numbers(Member("purchase"), "purchase");
  Case.Sale = Numbers(Member("sale"), "sale");
  Case.HandBack = Numbers(Member("handback"), "handback");
  Case.Shares = Rows(Member("shares"), "shares");
  if (Object.contains(QStringLiteral("record"))) {
    if (Object.contains(QStringLiteral("levels")) || Object.contains(QStringLiteral("frequencies")))
      throw TBad{TranslatedText("CaseInput", RecordWithLevelsText)};
    const TRecordDays Days = RecordOf(Object.value(QStringLiteral("record")));
    if (const std::string Error = DemandFromDatedRecord(Days, Asked, Case, Week, &Warnings); !Error.empty())
      throw TBad{Error};
    Grouped = Asked.Grouping.has_value();
    return Case;
  }
  Case.Levels = Numbers(Member("levels"), "levels");
  Case.Frequencies = Rows(Member("frequencies"), "frequencies");
  return Case;
}

} // namespace

std::string CaseLineTooLongText() {
  return FillText(ZAPAS_TEXT("CaseInput", "строка длиннее %1"), {ByteSizeText(MaxCaseLineSize)});
}

std::string ReadRecordDate(const QString &Text, const std::string &Name, TRecordDay &Day) {
  const QDate D = QDate::fromString(Text, Qt::ISODate);
  if (!D.isValid() || !QRegularExpression(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$")).match(Text).hasMatch())
    return FillText(ZAPAS_TEXT("CaseInput", "%1: нужна дата ГГГГ-ММ-ДД, например \"2026-03-01\""), {Name});
  Day.Date = D.toJulianDay() - QDate(1970, 1, 1).toJulianDay();
  Day.DateText = Utf8(Text);
  return {};
}

TCaseInput ReadCaseLine(const QByteArray &Line, char Separator) {
  TCaseInput Input;
  try {
    if (Line.size() > MaxCaseLineSize)
      throw TBad{CaseLineTooLongText()};
    QJsonParseError Parse;
    const QJsonDocument Document = QJsonDocument::fromJson(Line, &Parse);
    if (Parse.error != QJsonParseError::NoError)
      throw TBad{FillText(ZAPAS_TEXT("CaseInput", "строка не JSON: %1 (знак %2)"),
                          {Utf8(Parse.errorString()), std::to_string(Parse.offset + 1)})};
    if (!Document.isObject())
      throw TBad{ZAPAS_TEXT("CaseInput", "нужен объект JSON")};
    const QJsonObject Object = Document.object();
    Input.Name = NameOf(Object);
    if (Object.contains(QStringLiteral("format"))) {
      const TCaseRead Read = ParseCase(Line);
      if (!Read.Tables)
        throw TBad{Utf8(Read.Error)};
      Input.Limits = Read.Tables->Limits;
      std::string Error;
      Input.Problem = ReadTables(*Read.Tables, Separator, true, Error).Problem;
      if (!Input.Problem)
        throw TBad{Error};
    } else {
      const TNumericCase Case = NumbersOf(Object, Input.Week, Input.Grouped, Input.RecordWarnings);
      Input.Limits = LimitsOf(Object);
      const TNumericRead Read = MakeProblem(Case);
      if (!Read.Problem)
        throw TBad{Read.Error};
      Input.Problem = Read.Problem;
    }
  } catch (const TBad &Bad) {
    Input.Problem.reset();
    Input.Limits = {};
    Input.Week.reset();
    Input.Grouped = false;
    Input.RecordWarnings.clear();
    Input.Error = Bad.Message;
  }
  return Input;
}

TCaseInput ReadCaseFile(const QString &Path, char Separator) {
  TCaseInput Input;
  const TCaseRead Read = LoadCaseFile(Path);
  if (!Read.Tables) {
    Input.Error = Utf8(Read.Error);
    return Input;
  }
  std::string Error;
  Input.Problem = ReadTables(*Read.Tables, Separator, true, Error).Problem;
  if (Input.Problem)
    Input.Limits = Read.Tables->Limits;
  else
    Input.Error = Utf8(Path) + ": " + Error;
  return Input;
}

TNumericCaseRead ReadCaseFileNumbers(const QString &Path, char Separator) {
  TNumericCaseRead Result;
  const TCaseRead Read = LoadCaseFile(Path);
  if (!Read.Tables) {
    Result.Error = Utf8(Read.Error);
    return Result;
  }
  std::string Error;
  const TTablesRead Tables = ReadTables(*Read.Tables, Separator, false, Error);
  if (Tables.Problem) {
    Result.Case = NumericCaseOf(*Tables.Problem);
    Result.Limits = Read.Tables->Limits;
  } else
    Result.Error = Utf8(Path) + ": " + Error;
  return Result;
}
