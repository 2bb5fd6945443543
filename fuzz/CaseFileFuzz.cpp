// libFuzzer target for the case-file reader and writer and for the cell rule
// they share. Every input is read three ways. Besides the sanitizers' checks
// it asserts:
//   - as a file's contents: the reader gives tables or a message, never both
//     or neither; tables it accepts have a column count in 3..100, only
//     cell texts (IsCellText) and titles' names the names' rule takes as
//     they are, and it says so in its notice when it had to cut a text;
//     written again, accepted tables read back equal, and the text written
//     is the same the second time (one spelling per case);
//   - as UTF-16 texts put into some cells and, now and then, into the
//     titles' names, the rules broken or not: what the writer writes, the
//     reader reads back without a notice, each text as the cell rule takes
//     it (CellTextOf), the names as the names' rule takes them (or the
//     built-in ones, when it refuses them), and writes it the same again;
//   - as one text: the rule's pieces agree with each other (what a cell
//     takes is a cell text and stays as it is, IsCellText says exactly
//     whether a text is taken unchanged, the builder takes what CellTextOf
//     takes, a file holding the text is read as the rule says), and the
//     paste's reader of ranges gives what the straightforward one gives.

#include "document/CaseFile.h"
#include "document/CellText.h"
#include "document/RangeText.h"
#include "document/TitleNames.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

void Check(bool Condition, const char *What) {
  if (!Condition) {
    std::fprintf(stderr, "property violated: %s\n", What);
    std::abort();
  }
}

template <class Rows, class Visit> void forEachText(Rows &Table, Visit &&visit) {
  for (auto &Row : Table)
    for (auto &Text : Row)
      visit(Text);
}

template <class Visit> void forEachText(TCaseTables &Tables, Visit &&visit) {
  forEachText(Tables.Prices, visit);
  forEachText(Tables.Demand, visit);
  forEachText(Tables.Results, visit);
  forEachText(Tables.Record, visit);
}

void checkFile(const QByteArray &Bytes) {
  const TCaseRead Read = ParseCase(Bytes);
  Check(Read.Tables.has_value() != !Read.Error.isEmpty(), "tables or a message");
  Check(Read.Tables || Read.Notice.isEmpty(), "a notice only with tables");
  if (!Read.Tables)
    return;
  TCaseTables Tables = *Read.Tables;
  Check(Tables.DemandColumns >= TCaseTables::MinDemandColumns && Tables.DemandColumns <= TCaseTables::MaxDemandColumns,
        "column count in range");
  bool Full = false;
  forEachText(Tables, [&](const QString &Text) {
    Check(IsCellText(Text), "texts read are cell texts");
    Full = Full || Text.size() >= MaxCellLength - 1; // cut before a pair, perhaps
  });
  Check(Read.Notice.isEmpty() || Full, "a notice only when a text was cut");
  Check(RecordFits(Tables.Record), "a record read is one the writer keeps");
  Check(CheckLimits(Tables.Limits).Fault == TLimitsFault::None, "limits read are sound limits");
  const TTitleNamesCheck Titles = CheckTitleNames(Tables.Titles);
  Check(Titles.Names && *Titles.Names == Tables.Titles, "names read are names as the rule takes them");

  const QByteArray Written = FormatCase(Tables);
  const TCaseRead Again = ParseCase(Written);
  Check(Again.Tables.has_value(), "written tables read back");
  Check(*Again.Tables == Tables, "written tables read back equal");
  Check(Again.Notice.isEmpty(), "written tables read back without a notice");
  Check(FormatCase(*Again.Tables) == Written, "one spelling per case");
}

// Texts for up to 32 cells the bytes pick, cut out of Text one after
// another (round and round) at lengths the bytes give: mostly short, now
// and then past what a cell takes.
void checkWriteThenRead(const QString &Text, const uint8_t *Data, size_t Size) {
  if (Size < 2 || Text.isEmpty())
    return;
  // Mostly a narrow demand table, which is quick to write and read; one
  // input in eight spreads its texts over all 99 columns.
  const bool Wide = Data[0] % 8 == 0;
  TCaseTables Tables;
  Tables.DemandColumns = TCaseTables::MinDemandColumns + Data[0] % (Wide ? TCaseTables::MaxDemandColumns - 2 : 8);
  // One input in four has a sales record of a few rows of its own lengths.
  if (Data[0] % 4 == 2)
    for (int r = 0; r <= Data[1] % 4; ++r)
      Tables.Record.emplace_back(static_cast<std::size_t>((Data[1] >> 2) + r) % 5);
  std::vector<QString *> Cells;
  forEachText(Tables.Record, [&](QString &Cell) { Cells.push_back(&Cell); });
  forEachText(Tables.Prices, [&](QString &Cell) { Cells.push_back(&Cell); });
  forEachText(Tables.Results, [&](QString &Cell) { Cells.push_back(&Cell); });
  for (auto &Row : Tables.Demand)
    for (std::size_t c = 0; c < (Wide ? Row.size() : 12); ++c)
      Cells.push_back(&Row[c]);
  qsizetype At = 0;
  for (size_t i = 1; i + 1 < Size && i < 64; i += 2) {
    QString &Cell = *Cells[(Data[i] * 7u + i) % Cells.size()];
    const int Byte = Data[i + 1];
    const qsizetype Length = Byte < 240 ? Byte % 16 : (Byte - 239) * 40;
    Cell.clear();
    while (Cell.size() < Length) {
      const qsizetype From = At % Text.size();
      const qsizetype Piece = std::min(Length - Cell.size(), Text.size() - From);
      Cell += QStringView(Text).sliced(From, Piece);
      At += Piece;
    }
  }
  // One input in four names the titles with pieces of the text too.
  if (Data[0] % 4 == 1)
    for (std::size_t t = 0; t < Tables.Titles.size(); ++t) {
      const qsizetype Length = Data[1] < 240 ? Data[1] % 16 + 1 : (Data[1] - 239) * 40;
      Tables.Titles[t] =
          QStringView(Text).sliced((At + 7 * static_cast<qsizetype>(t)) % Text.size()).left(Length).toString();
    }
  // One input in four has plan limits the bytes give, sound or not (a
  // share above 1, a minimum above its maximum); the writer keeps only
  // sound ones.
  if (Data[0] % 4 == 3) {
    const auto Byte = [&](size_t k) { return static_cast<int>(Data[k % Size]); };
    TPlanLimits &L = Tables.Limits;
    if (Byte(2) % 3)
      L.Budget = Byte(3) / 7.0 + Byte(4) * 1e3;
    if (Byte(5) % 2)
      L.Space = int64_t{Byte(6)} * 1000003;
    for (size_t t = 0; t < TitleCount; ++t) {
      if (Byte(7 + t) % 3)
        L.MinStock[t] = Byte(10 + t);
      if (Byte(13 + t) % 3)
        L.MaxStock[t] = Byte(16 + t) * 3;
      if (Byte(19 + t) % 2)
        L.MinFillRate[t] = Byte(22 + t) / 255.0;
      if (Byte(25 + t) % 2)
        L.MaxHandBackShare[t] = Byte(28 + t) / 250.0;
    }
  }
  TCaseTables Expected = Tables;
  if (CheckLimits(Tables.Limits).Fault != TLimitsFault::None)
    Expected.Limits = TPlanLimits{};
  forEachText(Expected, [](QString &Cell) { Cell = CellTextOf(Cell).Text; });
  Expected.Titles = CheckTitleNames(Tables.Titles).Names.value_or(BuiltInTitleNames());

  const QByteArray Written = FormatCase(Tables);
  const TCaseRead Read = ParseCase(Written);
  Check(Read.Tables.has_value(), "whatever is written reads back");
  Check(Read.Notice.isEmpty(), "whatever is written reads back without a notice");
  Check(*Read.Tables == Expected, "whatever is written reads back as cells take it");
  Check(FormatCase(*Read.Tables) == Written, "written again the same");
}

// A case file of empty texts but one, written with every code unit
// escaped, so that halves of pairs reach the reader as they are.
QByteArray fileWith(const QString &Text) {
  QByteArray Escaped;
  for (const QChar Ch : Text)
    Escaped += "\\u" + QByteArray::number(Ch.unicode(), 16).rightJustified(4, '0');
  static const QByteArray Blank = FormatCase(TCaseTables());
  QByteArray Data = Blank;
  const QByteArray Empty = "\"\"";
  const qsizetype First = Data.indexOf(Empty);
  return Data.replace(First, Empty.size(), "\"" + Escaped + "\"");
}

void checkCellRule(const QString &Text, const uint8_t *Data, size_t Size) {
  const TCellText Taken = CellTextOf(Text);
  Check(IsCellText(Taken.Text), "what a cell takes is a cell text");
  Check(CellTextOf(Taken.Text) == TCellText{Taken.Text}, "a cell text is taken as it is");
  Check(IsCellText(Text) == (Taken == TCellText{Text}), "IsCellText says whether a text is taken unchanged");
  Check(Taken.Changed() == !IsCellText(Text), "a text not taken as it is says why");
  Check(IsCellText(PastedCellText(Text).Text), "a pasted text taken is a cell text");
  TCellTextBuilder Builder;
  for (const QChar Ch : Text)
    if (!Builder.Add(Ch))
      break;
  Check(Builder.Finish() == Taken, "the builder takes what CellTextOf takes");

  // A file is read by the same rule: taken as it is, cut with a notice, or
  // refused. (Past a few times the limit, a longer text shows nothing new.)
  const QString Start = Text.left(4 * MaxCellLength);
  const TCaseRead Read = ParseCase(fileWith(Start));
  if (!HasOnlyCellCharacters(Start)) {
    Check(!Read.Tables, "a file with a character a cell refuses is refused");
  } else {
    Check(Read.Tables.has_value(), "a file of cell characters is read");
    Check(Read.Tables->Prices[0][0] == CellTextOf(Start).Text, "a file's text is read as a cell takes it");
    Check(Read.Notice.isEmpty() == IsCellText(Start), "a cut text read from a file is told");
  }

  // The straightforward reading copies every cell: a few thousand units
  // show what there is to see.
  const QString Range = Text.left(8192);
  const int Rows = Size > 0 ? Data[0] % 8 : 4, Cols = Size > 1 ? Data[1] % 8 : 99;
  Check(ReadRangeText(Range, Rows, Cols) == ReadRangeTextStraightforward(Range, Rows, Cols),
        "a range is read as the straightforward reading reads it");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size) {
  const QByteArray Bytes(reinterpret_cast<const char *>(Data), static_cast<qsizetype>(Size));
  checkFile(Bytes);
  // The bytes as UTF-16 code units, any of them (halves of pairs, controls),
  // and as UTF-8 (what a clipboard's text usually is).
  QString Units(static_cast<qsizetype>(Size / 2), Qt::Uninitialized);
  std::memcpy(Units.data(), Data, Size / 2 * sizeof(QChar));
  const QString Utf8 = QString::fromUtf8(Bytes);
  checkWriteThenRead(Units, Data, Size);
  checkCellRule(Units, Data, Size);
  checkCellRule(Utf8, Data, Size);
  return 0;
}
