#include "platform/CaseFile.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <QSaveFile>
#include <QStringDecoder>

#include <cmath>
#include <cstddef>

namespace {

// Thrown inside the parser only, with the phrase to show.
struct Fault {
  QString Text;
};

template <std::size_t N> QJsonArray row(const std::array<QString, N> &Texts, std::size_t Count = N) {
  QJsonArray Row;
  for (std::size_t i = 0; i < Count; ++i)
    Row.append(Texts[i]);
  return Row;
}

// The demand columns the file holds: those shown, and hidden ones up to the
// last that has a text.
std::size_t demandLength(const TCaseTables &Tables) {
  std::size_t Length = static_cast<std::size_t>(Tables.DemandColumns - 1);
  for (const auto &Row : Tables.Demand)
    for (std::size_t c = Length; c < Row.size(); ++c)
      if (!Row[c].isEmpty())
        Length = c + 1;
  return Length;
}

// A whole number in a JSON value, or nothing.
std::optional<qint64> wholeNumber(const QJsonValue &Value) {
  if (!Value.isDouble())
    return std::nullopt;
  const double D = Value.toDouble();
  if (!std::isfinite(D) || std::floor(D) != D || std::fabs(D) > 1e15)
    return std::nullopt;
  return static_cast<qint64>(D);
}

const char *tableName(int Table) {
  switch (Table) {
  case 0:
    return "таблицы цен";
  case 1:
    return "таблицы спроса";
  default:
    return "таблицы итогов";
  }
}

// Reads a table of Rows rows of equal length into Cells; the length must
// lie in MinLength..MaxLength. Returns the length. Column and row offsets
// turn indices into the grid's (column, row) for messages.
template <std::size_t Cols, std::size_t RowsN>
std::size_t readTable(const QJsonValue &Value, int Table, std::size_t MinLength, std::size_t MaxLength,
                      std::array<std::array<QString, Cols>, RowsN> &Cells, int FirstCol, int FirstRow,
                      const QString &Shape) {
  const QString Wrong = QStringLiteral("%1 %2").arg(QString::fromUtf8(tableName(Table)), Shape);
  if (!Value.isArray())
    throw Fault{QStringLiteral("нет ") + Wrong};
  const QJsonArray Rows = Value.toArray();
  if (static_cast<std::size_t>(Rows.size()) != RowsN)
    throw Fault{QStringLiteral("неверная форма ") + Wrong};
  std::size_t Length = 0;
  for (std::size_t r = 0; r < RowsN; ++r) {
    const QJsonValue RowValue = Rows.at(static_cast<qsizetype>(r));
    if (!RowValue.isArray())
      throw Fault{QStringLiteral("неверная форма ") + Wrong};
    const QJsonArray Row = RowValue.toArray();
    const auto Size = static_cast<std::size_t>(Row.size());
    if (r == 0)
      Length = Size;
    if (Size != Length || Size < MinLength || Size > MaxLength)
      throw Fault{QStringLiteral("неверная форма ") + Wrong};
    for (std::size_t c = 0; c < Size; ++c) {
      const QJsonValue Cell = Row.at(static_cast<qsizetype>(c));
      if (!Cell.isString())
        throw Fault{QStringLiteral("неверная форма ") + Wrong};
      const QString Text = Cell.toString();
      bool Bad = !QStringView(Text).isValidUtf16();
      for (const QChar Ch : Text)
        Bad = Bad || Ch.unicode() < 0x20 || Ch.unicode() == 0x7f;
      if (Bad)
        throw Fault{QStringLiteral("недопустимый знак в ячейке (%1, %2) %3")
                        .arg(static_cast<int>(c) + FirstCol)
                        .arg(static_cast<int>(r) + FirstRow)
                        .arg(QString::fromUtf8(tableName(Table)))};
      Cells[r][c] = Text;
    }
  }
  return Length;
}

TCaseTables parse(const QByteArray &Data) {
  if (Data.size() > CaseFile::MaxFileSize)
    throw Fault{QStringLiteral("файл больше 4 МБ, а файлы задач меньше")};

  QStringDecoder Utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  (void)QString(Utf8(Data));
  if (Utf8.hasError())
    throw Fault{QStringLiteral("текст файла не в кодировке UTF-8")};

  const QString NotACase = QStringLiteral("это не файл задачи запасов");
  QJsonParseError Error;
  const QJsonDocument Document = QJsonDocument::fromJson(Data, &Error);
  if (Error.error != QJsonParseError::NoError || !Document.isObject())
    throw Fault{NotACase};
  const QJsonObject Root = Document.object();
  if (Root.value(QStringLiteral("format")).toString() != QLatin1String(CaseFile::FormatName))
    throw Fault{NotACase};
  const auto Version = wholeNumber(Root.value(QStringLiteral("version")));
  if (!Version || *Version < 1)
    throw Fault{NotACase};
  if (*Version > CaseFile::Version)
    throw Fault{QStringLiteral("файл записан более новой версией программы (версия формата %1, "
                               "эта программа читает версии до %2)")
                    .arg(*Version)
                    .arg(CaseFile::Version)};

  TCaseTables Tables;
  const QJsonValue ColumnsValue = Root.value(QStringLiteral("demandColumns"));
  const auto Columns = wholeNumber(ColumnsValue);
  if (!Columns)
    throw Fault{QStringLiteral("нет числа столбцов таблицы спроса")};
  if (*Columns < TCaseTables::MinDemandColumns || *Columns > TCaseTables::MaxDemandColumns)
    throw Fault{QStringLiteral("число столбцов таблицы спроса %1 вне пределов %2..%3")
                    .arg(*Columns)
                    .arg(TCaseTables::MinDemandColumns)
                    .arg(TCaseTables::MaxDemandColumns)};
  Tables.DemandColumns = static_cast<int>(*Columns);

  readTable(Root.value(QStringLiteral("prices")), 0, TCaseTables::PriceCols, TCaseTables::PriceCols, Tables.Prices,
            1, 1, QStringLiteral("(нужно 3 строки по 6 текстов)"));
  readTable(Root.value(QStringLiteral("demand")), 1, static_cast<std::size_t>(Tables.DemandColumns - 1),
            TCaseTables::DemandCols, Tables.Demand, 1, 0,
            QStringLiteral("(нужно 4 строки одной длины, не короче числа столбцов без первого и не длиннее 99 "
                           "текстов)"));
  readTable(Root.value(QStringLiteral("results")), 2, TCaseTables::ResultCols, TCaseTables::ResultCols,
            Tables.Results, 1, 1, QStringLiteral("(нужно 2 строки по 4 текста)"));
  return Tables;
}

QString quoted(const QString &Path) { return QStringLiteral("«%1»").arg(Path); }

} // namespace

// Written by hand around QJsonDocument's rows, for a person to read and a
// tool to diff: the members in a fixed order, one table row per line.
QByteArray FormatCase(const TCaseTables &Tables) {
  auto table = [](const char *Name, const auto &Rows, std::size_t Length, bool Last) {
    QByteArray Text = QByteArray("    \"") + Name + "\": [\n";
    for (std::size_t r = 0; r < Rows.size(); ++r) {
      Text += "        " + QJsonDocument(row(Rows[r], Length)).toJson(QJsonDocument::Compact);
      Text += r + 1 < Rows.size() ? ",\n" : "\n";
    }
    return Text + (Last ? "    ]\n" : "    ],\n");
  };
  QByteArray Text = "{\n";
  Text += QByteArray("    \"format\": \"") + CaseFile::FormatName + "\",\n";
  Text += "    \"version\": " + QByteArray::number(CaseFile::Version) + ",\n";
  Text += "    \"demandColumns\": " + QByteArray::number(Tables.DemandColumns) + ",\n";
  Text += table("prices", Tables.Prices, TCaseTables::PriceCols, false);
  Text += table("demand", Tables.Demand, demandLength(Tables), false);
  Text += table("results", Tables.Results, TCaseTables::ResultCols, true);
  return Text + "}\n";
}

TCaseRead ParseCase(const QByteArray &Data) {
  try {
    return {parse(Data), {}};
  } catch (const Fault &F) {
    return {std::nullopt, F.Text};
  }
}

TCaseRead LoadCaseFile(const QString &Path) {
  const QString CannotRead = QStringLiteral("Не удалось прочитать файл %1: %2");
  if (QFileInfo(Path).isDir())
    return {std::nullopt, CannotRead.arg(quoted(Path), QStringLiteral("это папка"))};
  QFile File(Path);
  if (!File.open(QIODevice::ReadOnly))
    return {std::nullopt, CannotRead.arg(quoted(Path), File.errorString())};
  const QString TooLarge = QStringLiteral("Не удалось открыть файл %1: он больше 4 МБ, а файлы задач меньше");
  if (File.size() > CaseFile::MaxFileSize)
    return {std::nullopt, TooLarge.arg(quoted(Path))};
  // Read one byte past the limit: a device may not know its size.
  const QByteArray Data = File.read(CaseFile::MaxFileSize + 1);
  if (File.error() != QFileDevice::NoError)
    return {std::nullopt, CannotRead.arg(quoted(Path), File.errorString())};
  if (Data.size() > CaseFile::MaxFileSize)
    return {std::nullopt, TooLarge.arg(quoted(Path))};
  TCaseRead Read = ParseCase(Data);
  if (!Read.Tables)
    Read.Error = QStringLiteral("Не удалось открыть файл %1: %2").arg(quoted(Path), Read.Error);
  return Read;
}

QString SaveCaseFile(const QString &Path, const TCaseTables &Tables) {
  const QString Failed = QStringLiteral("Не удалось сохранить файл %1: %2");
  const QByteArray Data = FormatCase(Tables);
  QSaveFile File(Path);
  // Unbuffered, so that a failing write reports the system's reason (a
  // full disk, say) itself.
  if (!File.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
    return Failed.arg(quoted(Path), File.errorString());
  // A short write says nothing; the next one fails with the reason.
  qint64 Written = 0;
  while (Written < Data.size()) {
    const qint64 Step = File.write(Data.constData() + Written, Data.size() - Written);
    if (Step <= 0)
      break;
    Written += Step;
  }
  if (Written != Data.size()) {
    const QString Reason = File.errorString();
    File.cancelWriting();
    return Failed.arg(quoted(Path), Reason);
  }
  if (!File.commit())
    return Failed.arg(quoted(Path), File.errorString());
  return {};
}
