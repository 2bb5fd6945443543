#include "document/CaseInput.h"

#include "document/CaseFile.h"
#include "document/TableReader.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <array>

namespace {

struct TBad {
  std::string Message;
};

constexpr std::array<const char *, 7> NumericMembers = {"name",   "purchase", "sale",       "handback",
                                                        "shares", "levels",   "frequencies"};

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
    throw TBad{Name + ": нужен массив чисел"};
  const QJsonArray Array = Value.toArray();
  std::vector<double> Out;
  Out.reserve(size_t(Array.size()));
  for (qsizetype i = 0; i < Array.size(); ++i) {
    if (!Array[i].isDouble())
      throw TBad{Name + "[" + std::to_string(i) + "]: нужно число"};
    Out.push_back(Array[i].toDouble());
  }
  return Out;
}

std::vector<std::vector<double>> Rows(const QJsonValue &Value, const std::string &Name) {
  if (!Value.isArray())
    throw TBad{Name + ": нужен массив массивов чисел"};
  const QJsonArray Array = Value.toArray();
  std::vector<std::vector<double>> Out;
  for (qsizetype i = 0; i < Array.size(); ++i) {
    if (!Array[i].isArray())
      throw TBad{Name + ": нужен массив массивов чисел"};
    Out.push_back(Numbers(Array[i], Name + "[" + std::to_string(i) + "]"));
  }
  return Out;
}

// The members that other parts of a case will bring: the plan limits
// ("limits", the JSON reading of TPlanLimits: Budget, Space, MinStock,
// MaxStock, MinFillRate, MaxHandBackShare) and the sales record
// ("record"). Until the model takes them, a case that has them is refused
// rather than solved without them.
void ReadLimits(const QJsonObject &Object) {
  if (Object.contains(QStringLiteral("limits")))
    throw TBad{"ограничения плана (limits) этой версией не читаются"};
  if (Object.contains(QStringLiteral("record")))
    throw TBad{"записи продаж (record) этой версией не читаются"};
}

std::optional<std::string> NameOf(const QJsonObject &Object) {
  const QJsonValue Name = Object.value(QStringLiteral("name"));
  if (Name.isUndefined())
    return std::nullopt;
  if (!Name.isString())
    throw TBad{"name: нужен текст"};
  return Utf8(Name.toString());
}

TNumericCase NumbersOf(const QJsonObject &Object) {
  for (auto It = Object.begin(); It != Object.end(); ++It) {
    const std::string Key = Utf8(It.key());
    if (Key == "limits" || Key == "record")
      continue;
    bool Known = false;
    for (const char *Member : NumericMembers)
      Known = Known || Key == Member;
    if (!Known) {
      std::string List;
      for (const char *Member : NumericMembers)
        List += (List.empty() ? "" : ", ") + std::string(Member);
      throw TBad{"неизвестный член «" + Key + "»: ожидаются " + List};
    }
  }
  auto Member = [&](const char *Name) {
    const QJsonValue Value = Object.value(QLatin1String(Name));
    if (Value.isUndefined())
      throw TBad{std::string("нет члена «") + Name + "»"};
    return Value;
  };
  TNumericCase Case;
  Case.Purchase = Numbers(Member("purchase"), "purchase");
  Case.Sale = Numbers(Member("sale"), "sale");
  Case.HandBack = Numbers(Member("handback"), "handback");
  Case.Shares = Rows(Member("shares"), "shares");
  Case.Levels = Numbers(Member("levels"), "levels");
  Case.Frequencies = Rows(Member("frequencies"), "frequencies");
  return Case;
}

// A case file the reader took: its members that this reader cannot take
// yet refuse it, as they refuse a line.
void CheckFileMembers(const QString &Path) {
  QFile File(Path);
  if (!File.open(QIODevice::ReadOnly))
    return;
  const QJsonObject Object = QJsonDocument::fromJson(File.read(CaseFile::MaxFileSize)).object();
  try {
    ReadLimits(Object);
  } catch (const TBad &Bad) {
    throw TBad{Utf8(Path) + ": " + Bad.Message};
  }
}

} // namespace

TCaseInput ReadCaseLine(const QByteArray &Line, char Separator) {
  TCaseInput Input;
  try {
    if (Line.size() > MaxCaseLineSize)
      throw TBad{"строка длиннее 4 МБ"};
    QJsonParseError Parse;
    const QJsonDocument Document = QJsonDocument::fromJson(Line, &Parse);
    if (Parse.error != QJsonParseError::NoError)
      throw TBad{"строка не JSON: " + Utf8(Parse.errorString()) + " (знак " + std::to_string(Parse.offset + 1) +
                 ")"};
    if (!Document.isObject())
      throw TBad{"нужен объект JSON"};
    const QJsonObject Object = Document.object();
    Input.Name = NameOf(Object);
    if (Object.contains(QStringLiteral("format"))) {
      const TCaseRead Read = ParseCase(Line);
      if (!Read.Tables)
        throw TBad{Utf8(Read.Error)};
      ReadLimits(Object);
      std::string Error;
      Input.Problem = ReadTables(*Read.Tables, Separator, true, Error).Problem;
      if (!Input.Problem)
        throw TBad{Error};
    } else {
      const TNumericCase Case = NumbersOf(Object);
      ReadLimits(Object);
      const TNumericRead Read = MakeProblem(Case);
      if (!Read.Problem)
        throw TBad{Read.Error};
      Input.Problem = Read.Problem;
    }
  } catch (const TBad &Bad) {
    Input.Problem.reset();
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
  try {
    CheckFileMembers(Path);
  } catch (const TBad &Bad) {
    Input.Error = Bad.Message;
    return Input;
  }
  std::string Error;
  Input.Problem = ReadTables(*Read.Tables, Separator, true, Error).Problem;
  if (!Input.Problem)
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
  try {
    CheckFileMembers(Path);
  } catch (const TBad &Bad) {
    Result.Error = Bad.Message;
    return Result;
  }
  std::string Error;
  const TTablesRead Tables = ReadTables(*Read.Tables, Separator, false, Error);
  if (Tables.Problem)
    Result.Case = NumericCaseOf(*Tables.Problem);
  else
    Result.Error = Utf8(Path) + ": " + Error;
  return Result;
}
