#include "document/Translations.h"
#include "document/CaseFile.h"

#include "core/Texts.h"
#include "document/CellText.h"
#include "document/PlanLimitsJson.h"
#include "document/RegularFile.h"

#include <QByteArrayList>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <QLocale>
#include <QRandomGenerator>
#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Thrown inside the parser only, with the phrase to show.
struct Fault {
  // Already translated. ParseCase returns it as the error, and LoadCaseFile sets the file's path
  // in front of it.
  QString Text;
};

// Takes the first Count texts. Count must not exceed N, as the index is not checked; demand rows
// pass less than N when the last hidden columns are empty.
template <std::size_t N> QJsonArray row(const std::array<QString, N> &Texts, std::size_t Count = N) {
  QJsonArray Row;
  for (std::size_t i = 0; i < Count; ++i)
    Row.append(Texts[i]);
  return Row;
}

// Texts as one line of JSON. Qt's reader drops a byte order mark that
// begins a string's UTF-8: escaped, U+FEFF comes back as it went.
template <std::size_t N> QByteArray jsonRow(const std::array<QString, N> &Texts, std::size_t Count = N) {
  // The replacement runs over the finished line and escapes U+FEFF anywhere in a text, not just at
  // its start. The three bytes can't match across other characters, since UTF-8 sequences never
  // overlap.
  return QJsonDocument(row(Texts, Count)).toJson(QJsonDocument::Compact).replace("\xEF\xBB\xBF", "\\ufeff");
}

// The demand columns the file holds: those shown, and hidden ones up to the
// last that has a text.
std::size_t demandLength(const TCaseTables &Tables) {
  // The grid's first column is not in the file, hence the 1 less. DemandColumns must be at least
  // 1, or the cast gives a huge length. With 5 columns the length starts at 4; a text at index 6
  // of some row makes it 7, and indices 4 and 5 are then written in each row even if empty.
  std::size_t Length = static_cast<std::size_t>(Tables.DemandColumns - 1);
  for (const auto &Row : Tables.Demand)
    for (std::size_t c = Length; c < Row.size(); ++c)
      if (!Row[c].isEmpty())
        Length = c + 1;
  return Length;
}

// The texts of Tables as cells take them.
TCaseTables asCellsTakeThem(const TCaseTables &Tables) {
  // Works on a copy, so the caller's tables stay as they are. The title names are not touched
  // here; FormatCase checks them by their own rule.
  TCaseTables Clean = Tables;
  // Generic because the tables are arrays of different sizes and the record is a vector of
  // vectors.
  auto clean = [](auto &Rows) {
    for (auto &Row : Rows)
      for (QString &Text : Row)
        if (!IsCellText(Text))
          Text = CellTextOf(Text).Text;
  };
  clean(Clean.Prices);
  clean(Clean.Demand);
  clean(Clean.Results);
  clean(Clean.Record);
  return Clean;
}

// The rows of the record's member, one line each; empty when it has none
// or it is too large to keep. Record's texts are cells' texts already.
QByteArray recordRows(const TTextBlock &Record) {
  // An empty result stands for both "no record" and "too large"; a caller that must tell them
  // apart tests Record.empty() itself, as RecordFits does. A record of one row without cells still
  // gives a line, "[]", so it isn't mistaken for none.
  if (Record.empty() || Record.size() > static_cast<std::size_t>(CaseFile::MaxRecordRows))
    return {};
  QByteArray Text;
  for (std::size_t r = 0; r < Record.size(); ++r) {
    if (Record[r].size() > static_cast<std::size_t>(CaseFile::MaxRecordColumns))
      return {};
    QJsonArray Row;
    for (const QString &Cell : Record[r])
      Row.append(Cell);
    Text += "        " + QJsonDocument(Row).toJson(QJsonDocument::Compact).replace("\xEF\xBB\xBF", "\\ufeff");
    Text += r + 1 < Record.size() ? ",\n" : "\n";
    // Counts the bytes as they go to the file, with indents, commas and escapes. Testing after
    // each row stops the work at most one row past the limit.
    if (Text.size() > CaseFile::MaxRecordSize)
      return {};
  }
  return Text;
}

// A whole number in a JSON value, or nothing.
std::optional<qint64> wholeNumber(const QJsonValue &Value) {
  if (!Value.isDouble())
    return std::nullopt;
  const double D = Value.toDouble();
  // 12 and 12.0 pass, 12.5 does not. Up to 1e15 a double holds whole numbers exactly, and the cast
  // to qint64 can't overflow.
  if (!std::isfinite(D) || std::floor(D) != D || std::fabs(D) > 1e15)
    return std::nullopt;
  return static_cast<qint64>(D);
}

QString tableName(int Table) {
  switch (Table) {
  case 0: return LayerText("CaseFile", "таблицы цен");
  case 1: return LayerText("CaseFile", "таблицы спроса");
  default: return LayerText("CaseFile", "таблицы итогов");
  }
}

// The texts longer than a cell takes, which the reader cut, and where the
// first of them was.
struct CutTexts {
  // One object goes through the three tables and then the record, so the count covers the whole
  // file and First is the first cut in that order.
  int Count = 0;
  QString First;
};

// A cell of a table for messages: "(1, 0) таблицы спроса", "(1, 0) of the
// demand table".
QString cellName(int Col, int Row, int Table) {
  return LayerText("CaseFile", "(%1, %2) %3").arg(Col).arg(Row).arg(tableName(Table));
}

// Reads a table of Rows rows of equal length into Cells; the length must
// lie in MinLength..MaxLength. Returns the length. Column and row offsets
// turn indices into the grid's (column, row) for messages.
template <std::size_t Cols, std::size_t RowsN>
std::size_t readTable(const QJsonValue &Value, int Table, std::size_t MinLength, std::size_t MaxLength,
                      std::array<std::array<QString, Cols>, RowsN> &Cells, int FirstCol, int FirstRow,
                      const QString &Shape, CutTexts &Cut) {
  const QString Wrong = QStringLiteral("%1 %2").arg(tableName(Table), Shape);
  if (!Value.isArray())
    throw Fault{LayerText("CaseFile", "нет %1").arg(Wrong)};
  const QJsonArray Rows = Value.toArray();
  if (static_cast<std::size_t>(Rows.size()) != RowsN)
    throw Fault{LayerText("CaseFile", "неверная форма %1").arg(Wrong)};
  std::size_t Length = 0;
  for (std::size_t r = 0; r < RowsN; ++r) {
    const QJsonValue RowValue = Rows.at(static_cast<qsizetype>(r));
    if (!RowValue.isArray())
      throw Fault{LayerText("CaseFile", "неверная форма %1").arg(Wrong)};
    const QJsonArray Row = RowValue.toArray();
    const auto Size = static_cast<std::size_t>(Row.size());
    if (r == 0)
      Length = Size;
    if (Size != Length || Size < MinLength || Size > MaxLength)
      throw Fault{LayerText("CaseFile", "неверная форма %1").arg(Wrong)};
    for (std::size_t c = 0; c < Size; ++c) {
      const QJsonValue Cell = Row.at(static_cast<qsizetype>(c));
      if (!Cell.isString())
        throw Fault{LayerText("CaseFile", "неверная форма %1").arg(Wrong)};
      QString Text = Cell.toString();
      const int Col = static_cast<int>(c) + FirstCol, GridRow = static_cast<int>(r) + FirstRow;
      if (!HasOnlyCellCharacters(Text))
        throw Fault{LayerText("CaseFile", "недопустимый знак в ячейке %1").arg(cellName(Col, GridRow, Table))};
      if (Text.size() > MaxCellLength) {
        Text = CellTextOf(Text).Text;
        if (Cut.Count++ == 0)
          Cut.First = cellName(Col, GridRow, Table);
      }
      Cells[r][c] = Text;
    }
  }
  return Length;
}

// The titles' names of the optional member, checked as the rename dialog
// checks them; the built-in names without it.
TTitleNames readTitles(const QJsonValue &Value) {
  if (Value.isUndefined())
    return BuiltInTitleNames();
  const QString Wrong =
      LayerText("CaseFile", "неверный список имён газет titles (нужно %1 текста)").arg(TitleNameCount);
  if (!Value.isArray() || Value.toArray().size() != TitleNameCount)
    throw Fault{Wrong};
  TTitleNames Texts;
  for (int t = 0; t < TitleNameCount; ++t) {
    const QJsonValue Name = Value.toArray().at(t);
    if (!Name.isString())
      throw Fault{Wrong};
    Texts[static_cast<std::size_t>(t)] = Name.toString();
  }
  const TTitleNamesCheck Checked = CheckTitleNames(Texts);
  if (!Checked.Names)
    throw Fault{
        LayerText("CaseFile", "неверное имя газеты %1 в списке titles: %2").arg(Checked.Title + 1).arg(Checked.Fault)};
  return *Checked.Names;
}

// The sales record of the optional member, each text held to the cell rule
// as the tables' are; none without it.
TTextBlock readRecord(const QJsonValue &Value, CutTexts &Cut) {
  if (Value.isUndefined())
    return {};
  const QString Wrong =
      LayerText("CaseFile", "неверная запись продаж record (нужен список строк, каждая — список текстов)");
  if (!Value.isArray())
    throw Fault{Wrong};
  const QJsonArray Rows = Value.toArray();
  if (Rows.size() > CaseFile::MaxRecordRows)
    throw Fault{LayerText("CaseFile", "запись продаж record длиннее %1 строк").arg(CaseFile::MaxRecordRows)};
  TTextBlock Record;
  Record.reserve(static_cast<std::size_t>(Rows.size()));
  for (qsizetype r = 0; r < Rows.size(); ++r) {
    if (!Rows.at(r).isArray())
      throw Fault{Wrong};
    const QJsonArray Row = Rows.at(r).toArray();
    if (Row.size() > CaseFile::MaxRecordColumns)
      throw Fault{LayerText("CaseFile", "запись продаж record шире %1 столбцов (строка %2)")
                      .arg(CaseFile::MaxRecordColumns)
                      .arg(r + 1)};
    std::vector<QString> &Cells = Record.emplace_back();
    for (qsizetype c = 0; c < Row.size(); ++c) {
      if (!Row.at(c).isString())
        throw Fault{Wrong};
      QString Text = Row.at(c).toString();
      const QString Where = LayerText("CaseFile", "строка %1, столбец %2 записи продаж").arg(r + 1).arg(c + 1);
      if (!HasOnlyCellCharacters(Text))
        throw Fault{
            LayerText("CaseFile", "недопустимый знак в записи продаж, строка %1, столбец %2").arg(r + 1).arg(c + 1)};
      if (Text.size() > MaxCellLength) {
        Text = CellTextOf(Text).Text;
        if (Cut.Count++ == 0)
          Cut.First = Where;
      }
      Cells.push_back(Text);
    }
  }
  return Record;
}

// How the record's window showed the record: "recordGroup" and
// "recordHalfLife", each optional.
TRecordView readRecordView(const QJsonObject &Root) {
  TRecordView View;
  const QJsonValue Group = Root.value(QStringLiteral("recordGroup"));
  if (!Group.isUndefined()) {
    const auto Grouping =
        Group.isString() ? DayGroupingOfCode(Group.toString().toStdString()) : std::optional<TDayGrouping>();
    if (!Grouping)
      throw Fault{LayerText(
          "CaseFile", "неверные дни недели записи продаж recordGroup (нужно \"all\", \"weekdays\" или \"each\")")};
    View.Grouping = *Grouping;
  }
  const QJsonValue Half = Root.value(QStringLiteral("recordHalfLife"));
  if (!Half.isUndefined()) {
    const auto Days = wholeNumber(Half);
    if (!Days || *Days < 1 || *Days > TRecordView::MaxHalfLifeDays)
      throw Fault{LayerText("CaseFile", "неверный полупериод записи продаж recordHalfLife (нужно "
                                        "целое число дней от 1 до %1)")
                      .arg(TRecordView::MaxHalfLifeDays)};
    View.HalfLifeDays = static_cast<int>(*Days);
  }
  return View;
}

// The version as the file wrote it, near enough: "1.5", "1e+300" (Qt's
// reader keeps no sign of a zero: "-0" is "0").
QString versionText(double Version) { return QString::number(Version, 'g', QLocale::FloatingPointShortest); }

TCaseRead parse(const QByteArray &Data) {
  if (Data.size() > CaseFile::MaxFileSize)
    throw Fault{LayerText("CaseFile", "файл больше %1, а файлы задач меньше")
                    .arg(QString::fromStdString(ByteSizeText(CaseFile::MaxFileSize)))};

  QStringDecoder Utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  (void)QString(Utf8(Data));
  if (Utf8.hasError())
    throw Fault{LayerText("CaseFile", "текст файла не в кодировке UTF-8")};

  const QString NotACase = LayerText("CaseFile", "это не файл задачи запасов");
  QJsonParseError Error;
  const QJsonDocument Document = QJsonDocument::fromJson(Data, &Error);
  if (Error.error != QJsonParseError::NoError || !Document.isObject())
    throw Fault{NotACase};
  const QJsonObject Root = Document.object();
  if (Root.value(QStringLiteral("format")).toString() != QLatin1String(CaseFile::FormatName))
    throw Fault{NotACase};
  // A file of the format with a version that cannot be: said as such, not
  // as a file of another kind.
  const QJsonValue VersionValue = Root.value(QStringLiteral("version"));
  if (VersionValue.isUndefined())
    throw Fault{LayerText("CaseFile", "в файле нет версии формата")};
  if (!VersionValue.isDouble())
    throw Fault{LayerText("CaseFile", "версия формата записана не числом, а версии формата — целые числа от 1")};
  const double Version = VersionValue.toDouble();
  if (std::floor(Version) != Version || Version < 1)
    throw Fault{LayerText("CaseFile", "версия формата %1 неверна: версии формата — целые числа от 1")
                    .arg(versionText(Version))};
  if (Version > CaseFile::Version)
    throw Fault{LayerText("CaseFile", "файл записан более новой версией программы (версия формата %1, "
                                      "эта программа читает версии до %2)")
                    .arg(versionText(Version))
                    .arg(CaseFile::Version)};

  TCaseTables Tables;
  const QJsonValue ColumnsValue = Root.value(QStringLiteral("demandColumns"));
  const auto Columns = wholeNumber(ColumnsValue);
  if (!Columns)
    throw Fault{LayerText("CaseFile", "нет числа столбцов таблицы спроса")};
  if (*Columns < TCaseTables::MinDemandColumns || *Columns > TCaseTables::MaxDemandColumns)
    throw Fault{LayerText("CaseFile", "число столбцов таблицы спроса %1 вне пределов %2..%3")
                    .arg(*Columns)
                    .arg(TCaseTables::MinDemandColumns)
                    .arg(TCaseTables::MaxDemandColumns)};
  Tables.DemandColumns = static_cast<int>(*Columns);

  CutTexts Cut;
  readTable(Root.value(QStringLiteral("prices")), 0, TCaseTables::PriceCols, TCaseTables::PriceCols, Tables.Prices, 1,
            1, LayerText("CaseFile", "(нужно 3 строки по 6 текстов)"), Cut);
  readTable(Root.value(QStringLiteral("demand")), 1, static_cast<std::size_t>(Tables.DemandColumns - 1),
            TCaseTables::DemandCols, Tables.Demand, 1, 0,
            LayerText("CaseFile", "(нужно 4 строки одной длины, не короче числа столбцов без первого и не длиннее 99 "
                                  "текстов)"),
            Cut);
  readTable(Root.value(QStringLiteral("results")), 2, TCaseTables::ResultCols, TCaseTables::ResultCols, Tables.Results,
            1, 1, LayerText("CaseFile", "(нужно 2 строки по 4 текста)"), Cut);
  Tables.Titles = readTitles(Root.value(QStringLiteral("titles")));
  // Version 1 has no record: a member of that name is not one.
  if (Version >= 2)
    Tables.Record = readRecord(Root.value(QStringLiteral("record")), Cut);
  if (!RecordFits(Tables.Record))
    throw Fault{LayerText("CaseFile", "запись продаж record больше %1")
                    .arg(QString::fromStdString(ByteSizeText(CaseFile::MaxRecordSize)))};
  if (Version >= 2)
    Tables.RecordView = readRecordView(Root);
  // The view of no record is none.
  if (Tables.Record.empty())
    Tables.RecordView = TRecordView{};
  const QJsonValue LimitsValue = Root.value(QStringLiteral("limits"));
  if (Version >= 2 && !LimitsValue.isUndefined()) {
    const TPlanLimitsRead Limits = PlanLimitsFromJson(LimitsValue);
    if (!Limits.Limits)
      throw Fault{LayerText("CaseFile", "неверные ограничения limits: %1").arg(Limits.Error)};
    Tables.Limits = *Limits.Limits;
  }
  TCaseRead Read{Tables, {}, {}};
  if (Cut.Count > 0)
    Read.Notice = LayerText("CaseFile", "ячейка вмещает не больше %1 знаков, и длинные тексты укорочены (ячеек: %2, "
                                        "первая — %3)")
                      .arg(MaxCellLength)
                      .arg(Cut.Count)
                      .arg(Cut.First);
  return Read;
}

// A file's path in a message, in the quotation marks of the language.
QString quoted(const QString &Path) { return LayerText("CaseFile", "«%1»").arg(Path); }

} // namespace

// Written by hand around QJsonDocument's rows, for a person to read and a
// tool to diff: the members in a fixed order, one table row per line.
QByteArray FormatCase(const TCaseTables &Given) {
  const TCaseTables Tables = asCellsTakeThem(Given);
  auto table = [](const char *Name, const auto &Rows, std::size_t Length, bool Last) {
    QByteArray Text = QByteArray("    \"") + Name + "\": [\n";
    for (std::size_t r = 0; r < Rows.size(); ++r) {
      Text += "        " + jsonRow(Rows[r], Length);
      Text += r + 1 < Rows.size() ? ",\n" : "\n";
    }
    return Text + (Last ? "    ]\n" : "    ],\n");
  };
  QByteArray Text = "{\n";
  Text += QByteArray("    \"format\": \"") + CaseFile::FormatName + "\",\n";
  Text += "    \"version\": " + QByteArray::number(CaseFile::Version) + ",\n";
  Text += "    \"demandColumns\": " + QByteArray::number(Tables.DemandColumns) + ",\n";
  Text += "    \"titles\": " + jsonRow(CheckTitleNames(Tables.Titles).Names.value_or(BuiltInTitleNames())) + ",\n";
  Text += table("prices", Tables.Prices, TCaseTables::PriceCols, false);
  Text += table("demand", Tables.Demand, demandLength(Tables), false);
  const QByteArray Record = recordRows(Tables.Record);
  const bool Limits = HasLimits(Tables.Limits) && CheckLimits(Tables.Limits).Fault == TLimitsFault::None;
  // The members after the results, each but the last followed by a comma.
  QByteArrayList After;
  if (!Record.isEmpty()) {
    After.push_back("    \"record\": [\n" + Record + "    ]");
    const TRecordView &View = Tables.RecordView;
    if (View.Grouping != TDayGrouping::AllDays)
      After.push_back(QByteArray("    \"recordGroup\": \"") + DayGroupingCode(View.Grouping) + "\"");
    if (View.HalfLifeDays >= 1 && View.HalfLifeDays <= TRecordView::MaxHalfLifeDays)
      After.push_back("    \"recordHalfLife\": " + QByteArray::number(View.HalfLifeDays));
  }
  if (Limits)
    After.push_back("    \"limits\": " + QJsonDocument(PlanLimitsToJson(Tables.Limits)).toJson(QJsonDocument::Compact));
  Text += table("results", Tables.Results, TCaseTables::ResultCols, After.isEmpty());
  for (qsizetype i = 0; i < After.size(); ++i)
    Text += After[i] + (i + 1 < After.size() ? ",\n" : "\n");
  return Text + "}\n";
}

// Builds the rows the way a save would, cleaning included, because cutting long texts can bring a
// record under the limit. It costs as much as formatting the record.
bool RecordFits(const TTextBlock &Record) {
  TCaseTables Tables;
  Tables.Record = Record;
  return Record.empty() || !recordRows(asCellsTakeThem(Tables).Record).isEmpty();
}

// Tables is empty exactly when a Fault was caught. Other exceptions, such as a failed allocation,
// pass through.
TCaseRead ParseCase(const QByteArray &Data) {
  try {
    return parse(Data);
  } catch (const Fault &F) {
    return {std::nullopt, F.Text, {}};
  }
}

TCaseRead LoadCaseFile(const QString &Path) {
  const QString CannotRead = LayerText("CaseFile", "Не удалось прочитать файл %1: %2");
  auto fail = [&](const QString &Reason) { return TCaseRead{std::nullopt, CannotRead.arg(quoted(Path), Reason), {}}; };
  const QString TooLarge = LayerText("CaseFile", "Не удалось открыть файл %1: он больше %2, а файлы задач меньше")
                               .arg(QStringLiteral("%1"), QString::fromStdString(ByteSizeText(CaseFile::MaxFileSize)));
  const TFileBytes File = ReadRegularFile(Path, CaseFile::MaxFileSize);
  if (File.TooLarge)
    return {std::nullopt, TooLarge.arg(quoted(Path)), {}};
  if (!File.Data)
    return fail(File.Reason);
  const QByteArray &Data = *File.Data;
  TCaseRead Read = ParseCase(Data);
  if (!Read.Tables)
    Read.Error = LayerText("CaseFile", "Не удалось открыть файл %1: %2").arg(quoted(Path), Read.Error);
  return Read;
}

QString SaveCaseFile(const QString &Path, const TCaseTables &Tables) {
  const QString Failed = LayerText("CaseFile", "Не удалось сохранить файл %1: %2");
  auto fail = [&](const QString &Reason) { return Failed.arg(quoted(Path), Reason); };
  const QByteArray Data = FormatCase(Tables);

  // A link stays a link: the file it points to is the one replaced.
  QString Target = Path;
  const QFileInfo Given(Path);
  if (Given.isSymLink())
    Target = Given.symLinkTarget();
  const QByteArray TargetName = QFile::encodeName(Target);
  struct stat Info {};
  mode_t Mode = 0;
  bool Exists = false;
  if (::stat(TargetName.constData(), &Info) == 0) {
    if (const QString Kind = NotARegularFile(Info.st_mode); !Kind.isEmpty())
      return fail(Kind);
    Mode = Info.st_mode & 07777;
    Exists = true;
  }

  // The new text goes to a file of its own beside the old one, which it
  // replaces only once it is whole on the disk.
  const QFileInfo TargetInfo(Target);
  const QString Folder = TargetInfo.absolutePath();
  QByteArray TempName;
  TFileDescriptor Temp(-1);
  for (int Attempt = 0; Attempt < 100 && Temp.Fd < 0; ++Attempt) {
    TempName = QFile::encodeName(QStringLiteral("%1/.%2.%3.tmp")
                                     .arg(Folder, TargetInfo.fileName())
                                     .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')));
    Temp.Fd = ::open(TempName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    if (Temp.Fd < 0 && errno != EEXIST)
      return fail(SystemReason(errno, TFileAccess::Writing));
  }
  if (Temp.Fd < 0)
    return fail(SystemReason(EEXIST, TFileAccess::Writing));
  auto abandon = [&](int Errno) {
    if (Temp.Fd >= 0)
      Temp.Close();
    ::unlink(TempName.constData());
    return fail(SystemReason(Errno, TFileAccess::Writing));
  };
  if (Exists && ::fchmod(Temp.Fd, Mode) != 0)
    return abandon(errno);
  qsizetype Written = 0;
  while (Written < Data.size()) {
    const ssize_t Step = ::write(Temp.Fd, Data.constData() + Written, static_cast<std::size_t>(Data.size() - Written));
    if (Step < 0 && errno == EINTR)
      continue;
    if (Step <= 0)
      return abandon(Step < 0 ? errno : ENOSPC);
    Written += Step;
  }
  if (::fsync(Temp.Fd) != 0)
    return abandon(errno);
  if (Temp.Close() != 0)
    return abandon(errno);
  if (::rename(TempName.constData(), TargetName.constData()) != 0)
    return abandon(errno);
  return {};
}
