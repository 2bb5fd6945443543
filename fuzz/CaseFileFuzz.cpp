// libFuzzer target for the case-file reader. Every input is read as a file's
// contents. Besides the sanitizers' checks it asserts:
//   - the reader either gives tables or a message, never both or neither;
//   - tables it accepts have a column count in 3..100 and no tab, line
//     break or other control character in any text;
//   - written again, accepted tables read back equal, and the text written
//     is the same the second time (the format has one spelling per case).

#include "platform/CaseFile.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void Check(bool Condition, const char *What) {
  if (!Condition) {
    std::fprintf(stderr, "property violated: %s\n", What);
    std::abort();
  }
}

bool CleanText(const QString &Text) {
  for (const QChar Ch : Text)
    if (Ch.unicode() < 0x20)
      return false;
  return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size) {
  const QByteArray Bytes(reinterpret_cast<const char *>(Data), static_cast<qsizetype>(Size));
  const TCaseRead Read = ParseCase(Bytes);
  Check(Read.Tables.has_value() != !Read.Error.isEmpty(), "tables or a message");
  if (!Read.Tables)
    return 0;
  const TCaseTables &Tables = *Read.Tables;
  Check(Tables.DemandColumns >= TCaseTables::MinDemandColumns &&
            Tables.DemandColumns <= TCaseTables::MaxDemandColumns,
        "column count in range");
  for (const auto &Row : Tables.Prices)
    for (const QString &Text : Row)
      Check(CleanText(Text), "price texts clean");
  for (const auto &Row : Tables.Demand)
    for (const QString &Text : Row)
      Check(CleanText(Text), "demand texts clean");
  for (const auto &Row : Tables.Results)
    for (const QString &Text : Row)
      Check(CleanText(Text), "result texts clean");

  const QByteArray Written = FormatCase(Tables);
  const TCaseRead Again = ParseCase(Written);
  Check(Again.Tables.has_value(), "written tables read back");
  Check(*Again.Tables == Tables, "written tables read back equal");
  Check(FormatCase(*Again.Tables) == Written, "one spelling per case");
  return 0;
}
