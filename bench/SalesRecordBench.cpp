// Reading a sales record of 10^6 days of three titles, with dates: as a
// file's bytes (UTF-8, semicolons) and as pasted text (tabs).

#include "document/SalesRecordCsv.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

constexpr int Days = 1000000;

// Each call starts from the same seed, so the file and the pasted text carry the same figures and
// differ only in the separator.
QString Record(QChar Separator) {
  std::mt19937_64 Random(20240620);
  QString Text = QStringLiteral("Дата;Известия: завезено;Известия: продано;Правда: завезено;Правда: продано;"
                                "SPID-инфо: завезено;SPID-инфо: продано\n");
  // Done before any row is added, so only the header is rewritten; the rows take Separator
  // directly.
  Text.replace(u';', Separator);
  for (int Day = 0; Day < Days; ++Day) {
    // The dates are neither unique nor in order: the day stays within 1..28, valid in every month,
    // and days 0 and 28 both give 2000-01-01.
    Text += QStringLiteral("%1-%2-%3")
                .arg(2000 + Day / 365)
                .arg(Day / 30 % 12 + 1, 2, 10, QChar(u'0'))
                .arg(Day % 28 + 1, 2, 10, QChar(u'0'));
    for (int t = 0; t < TitleCount; ++t) {
      const auto Delivered = static_cast<int>(20 + Random() % 30);
      // Capped at the delivery: 20 delivered against a draw of 44 sells 20.
      const auto Sold = std::min<int>(Delivered, static_cast<int>(15 + Random() % 30));
      Text += Separator + QString::number(Delivered) + Separator + QString::number(Sold);
    }
    Text += u'\n';
  }
  return Text;
}

const TTitleNames Names = BuiltInTitleNames();

void BM_ReadSalesRecordFile(benchmark::State &State) {
  const QByteArray Data = Record(u';').toUtf8();
  for (auto _ : State)
    benchmark::DoNotOptimize(ParseSalesRecord(Data, Names));
  // Counts UTF-8 bytes, in which each Cyrillic letter of the header takes two.
  State.SetBytesProcessed(State.iterations() * Data.size());
}
BENCHMARK(BM_ReadSalesRecordFile)->Unit(benchmark::kMillisecond);

void BM_ReadSalesRecordPasted(benchmark::State &State) {
  const QString Text = Record(u'\t');
  for (auto _ : State)
    benchmark::DoNotOptimize(ParseSalesRecordText(Text, Names));
}
BENCHMARK(BM_ReadSalesRecordPasted)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
