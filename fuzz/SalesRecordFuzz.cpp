// libFuzzer target for the sales record's reader and the demand estimate
// behind it. Every input is read as a file's bytes, and, when it is UTF-8,
// as pasted text too. Besides the sanitizers' checks it asserts:
//   - the reader gives a record or a message, never both or neither; a
//     message names its line as its start says ("строка N"), and a fault at
//     a column is at a line;
//   - the bytes and the same text pasted are read alike (the same record or
//     the same message);
//   - a record is whole: some title has columns, a title without columns no
//     days, rows ascending within the row count, every day one that
//     CheckSalesDay passes, a day text per row exactly when there is a day
//     column;
//   - written out again as a spreadsheet would (any of the three
//     separators, texts quoted where they must be), a record reads back
//     the same, its rows with nothing in them aside;
//   - each title's days estimate without an exception into levels
//     ascending, probabilities above 0 summing to 1, and the three estimates
//     merged into a demand table of as few as 2 levels keep each title's
//     total and mean.

#include "model/DemandHistory.h"
#include "model/DemandTable.h"
#include "document/SalesRecordCsv.h"

#include <QStringDecoder>
#include <QStringList>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr std::size_t Titles = TitleCount;

void Check(bool Condition, const char *What) {
  if (!Condition) {
    std::fprintf(stderr, "property violated: %s\n", What);
    std::abort();
  }
}

const TTitleNames Names = BuiltInTitleNames();

bool SameDays(const std::vector<TSalesDay> &A, const std::vector<TSalesDay> &B) {
  if (A.size() != B.size())
    return false;
  for (std::size_t i = 0; i < A.size(); ++i)
    if (A[i].Delivered != B[i].Delivered || A[i].Sold != B[i].Sold)
      return false;
  return true;
}

bool SameRecord(const TSalesRecord &A, const TSalesRecord &B) {
  if (A.RowCount != B.RowCount || A.HasColumns != B.HasColumns || A.Row != B.Row || A.HasDayColumn != B.HasDayColumn ||
      A.DayTexts != B.DayTexts || A.DayEnd != B.DayEnd)
    return false;
  for (std::size_t t = 0; t < Titles; ++t)
    if (!SameDays(A.Days[t], B.Days[t]))
      return false;
  return true;
}

bool SameRead(const TSalesRecordRead &A, const TSalesRecordRead &B) {
  if (A.Record.has_value() != B.Record.has_value() || A.Error != B.Error || A.Line != B.Line || A.Column != B.Column)
    return false;
  return !A.Record || SameRecord(*A.Record, *B.Record);
}

void CheckWhole(const TSalesRecordRead &Read) {
  Check(Read.Record.has_value() == Read.Error.isEmpty(), "a record or a message");
  if (!Read.Record) {
    Check(Read.Column == 0 || Read.Line > 0, "a fault at a column is at a line");
    if (Read.Line > 0)
      Check(Read.Error.startsWith(QStringLiteral("строка %1").arg(Read.Line)), "the message names its line");
    return;
  }
  const TSalesRecord &R = *Read.Record;
  bool Some = false;
  for (std::size_t t = 0; t < Titles; ++t) {
    Some = Some || R.HasColumns[t];
    Check(R.HasColumns[t] || R.Days[t].empty(), "no days without columns");
    Check(R.Days[t].size() == R.Row[t].size(), "a row for each day");
    for (std::size_t k = 0; k < R.Row[t].size(); ++k) {
      Check(R.Row[t][k] >= 0 && R.Row[t][k] < R.RowCount, "rows within the row count");
      Check(k == 0 || R.Row[t][k - 1] < R.Row[t][k], "rows ascending");
      Check(CheckSalesDay(R.Days[t][k]) == TDayFault::None, "every day can be estimated from");
    }
  }
  Check(Some, "some title has columns");
  Check(R.DayEnd.size() == (R.HasDayColumn ? static_cast<std::size_t>(R.RowCount) : 0), "a day text per row");
  for (std::size_t k = 0; k < R.DayEnd.size(); ++k)
    Check((k == 0 ? 0 : R.DayEnd[k - 1]) <= R.DayEnd[k], "day texts one after another");
  Check(R.DayEnd.empty() || R.DayEnd.back() == R.DayTexts.size(), "day texts end at the last");
}

// A field as a spreadsheet writes it: quoted when it holds the separator,
// a quote or a line break, or would lose blanks or read as empty.
QString Field(const QString &Text, QChar Separator) {
  const bool Quote = Text.contains(Separator) || Text.contains(u'"') || Text.contains(u'\n') || Text.contains(u'\r') ||
                     Text.startsWith(QChar(0xFEFF));
  if (!Quote)
    return Text;
  QString Escaped = Text;
  Escaped.replace(u'"', QStringLiteral("\"\""));
  return u'"' + Escaped + u'"';
}

// The record's text, and the record it should read back as: its rows
// whose fields would all be empty left out (the reader leaves those out).
QString Written(const TSalesRecord &R, QChar Separator, bool Crlf, TSalesRecord &Expected) {
  const QString End = Crlf ? QStringLiteral("\r\n") : QStringLiteral("\n");
  QStringList Header;
  if (R.HasDayColumn)
    Header << QStringLiteral("День");
  for (std::size_t t = 0; t < Titles; ++t)
    if (R.HasColumns[t])
      Header << Names[t] + QStringLiteral(": завезено") << Names[t] + QStringLiteral(": продано");
  QString Text = Header.join(Separator) + End;
  Expected = TSalesRecord();
  Expected.HasColumns = R.HasColumns;
  Expected.HasDayColumn = R.HasDayColumn;
  std::array<std::size_t, TitleCount> Next{};
  for (int32_t Row = 0; Row < R.RowCount; ++Row) {
    QStringList Fields;
    bool Empty = true;
    if (R.HasDayColumn) {
      Fields << Field(R.DayText(Row), Separator);
      Empty = R.DayText(Row).trimmed().isEmpty();
    }
    std::array<std::optional<TSalesDay>, TitleCount> Days;
    for (std::size_t t = 0; t < Titles; ++t) {
      if (!R.HasColumns[t])
        continue;
      if (Next[t] < R.Row[t].size() && R.Row[t][Next[t]] == Row) {
        const TSalesDay D = R.Days[t][Next[t]++];
        Days[t] = D;
        Fields << QString::number(D.Delivered) << QString::number(D.Sold);
        Empty = false;
      } else {
        Fields << QString() << QString();
      }
    }
    if (Empty)
      continue;
    Text += Fields.join(Separator) + End;
    for (std::size_t t = 0; t < Titles; ++t)
      if (Days[t]) {
        Expected.Days[t].push_back(*Days[t]);
        Expected.Row[t].push_back(Expected.RowCount);
      }
    if (R.HasDayColumn) {
      Expected.DayTexts += R.DayText(Row);
      Expected.DayEnd.push_back(Expected.DayTexts.size());
    }
    ++Expected.RowCount;
  }
  return Text;
}

void CheckEstimates(const TSalesRecord &R, uint8_t Byte) {
  std::array<TDemandEstimate, TitleCount> Estimates;
  for (std::size_t t = 0; t < Titles; ++t) {
    Estimates[t] = EstimateDemand(R.Days[t]);
    const TDemandEstimate &E = Estimates[t];
    Check(E.Level.size() == E.Probability.size(), "a probability per level");
    Check(E.Days == static_cast<int>(R.Days[t].size()), "every day counted");
    long double Sum = 0;
    for (std::size_t k = 0; k < E.Level.size(); ++k) {
      Check(k == 0 || E.Level[k - 1] < E.Level[k], "levels ascending");
      Check(E.Probability[k] > 0, "probabilities above 0");
      Sum += E.Probability[k];
    }
    Check(E.Level.empty() ? Sum == 0 : std::fabs(static_cast<double>(Sum) - 1) < 1e-9, "probabilities sum to 1");
    Check(E.TailMass >= 0 && E.TailMass <= 1, "a tail mass within 0..1");
  }
  const int Limit = 2 + Byte % (MaxLevelCount - 1);
  const TDemandTable Table = MakeDemandTable(Estimates, Limit);
  Check(static_cast<int>(Table.Level.size()) <= Limit, "no more levels than allowed");
  for (std::size_t t = 0; t < Titles; ++t) {
    long double Total = 0, Mean = 0, Before = 0;
    for (std::size_t k = 0; k < Table.Level.size(); ++k) {
      Total += Table.Frequency[t][k];
      Mean += static_cast<long double>(Table.Frequency[t][k]) * Table.Level[k];
    }
    for (std::size_t k = 0; k < Estimates[t].Level.size(); ++k)
      Before += 100.0L * Estimates[t].Probability[k] * Estimates[t].Level[k];
    Check(Estimates[t].Level.empty() ? Total == 0 : std::fabs(static_cast<double>(Total) - 100) < 1e-7,
          "the table keeps each title's total");
    Check(std::fabs(static_cast<double>(Mean - Before)) <= 1e-9 * static_cast<double>(Before) + 1e-9,
          "the table keeps each title's mean");
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size) {
  const QByteArray Bytes(reinterpret_cast<const char *>(Data), static_cast<qsizetype>(Size));
  const TSalesRecordRead Read = ParseSalesRecord(Bytes, Names);
  CheckWhole(Read);

  QStringDecoder Utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
  const QString Text = Utf8(Bytes);
  if (!Utf8.hasError() && !Bytes.startsWith("\xFF\xFE") && !Bytes.startsWith("\xFE\xFF")) {
    const TSalesRecordRead Pasted = ParseSalesRecordText(Text, Names);
    CheckWhole(Pasted);
    Check(SameRead(Read, Pasted), "a file and the same text pasted read alike");
  }

  if (!Read.Record)
    return 0;
  const uint8_t Byte = Size > 0 ? Data[Size - 1] : 0;
  const QChar Separators[] = {u'\t', u';', u','};
  TSalesRecord Expected;
  const QString Again = Written(*Read.Record, Separators[Byte % 3], Byte & 4, Expected);
  const TSalesRecordRead Back = ParseSalesRecordText(Again, Names);
  Check(Back.Record.has_value(), "a record written out reads back");
  Check(SameRecord(*Back.Record, Expected), "a record written out reads back the same");
  CheckEstimates(*Read.Record, Byte);
  return 0;
}
