#pragma once

// Case files: every text of the three tables, exactly as typed, in a small
// versioned JSON document (the README's "Case files" shows one).
//
//   TCaseTables Tables = ...;                       // the window's texts
//   QString Error = SaveCaseFile(Path, Tables);     // empty when saved
//   TCaseRead Read = LoadCaseFile(Path);
//   if (Read.Tables) ... else show(Read.Error);     // Russian, names the file
//
// Qt Core only, so that the reader can be fuzzed without a window system.

#include <QByteArray>
#include <QString>

#include <array>
#include <optional>

// The texts of the cells that are not fixed. A demand column beyond
// DemandColumns is hidden but keeps its texts, and so does the file.
struct TCaseTables {
  static constexpr int PriceRows = 3;   // the titles, grid rows 1..3
  static constexpr int PriceCols = 6;   // grid columns 1..6
  static constexpr int DemandRows = 4;  // levels and the titles, grid rows 0..3
  static constexpr int MinDemandColumns = 3;
  static constexpr int MaxDemandColumns = 100; // with the fixed column 0
  static constexpr int DemandCols = MaxDemandColumns - 1; // grid columns 1..99
  static constexpr int ResultRows = 2;  // grid rows 1..2
  static constexpr int ResultCols = 4;  // grid columns 1..4

  // [row][column], both counted from the first cell that is not fixed.
  std::array<std::array<QString, PriceCols>, PriceRows> Prices;
  std::array<std::array<QString, DemandCols>, DemandRows> Demand;
  std::array<std::array<QString, ResultCols>, ResultRows> Results;
  // The demand table's column count, the fixed column included.
  int DemandColumns = 7;

  bool operator==(const TCaseTables &) const = default;
};

namespace CaseFile {
// The "format" member that marks a case file.
inline constexpr char FormatName[] = "zapas-case";
// The newest version this program writes and reads.
inline constexpr int Version = 1;
// Larger files are refused unread. A case with every cell full of long
// texts takes a few hundred kilobytes.
inline constexpr qint64 MaxFileSize = 4 * 1024 * 1024;
} // namespace CaseFile

// The outcome of reading: the tables, or what is wrong (a Russian phrase
// without a final period).
struct TCaseRead {
  std::optional<TCaseTables> Tables;
  QString Error;
};

// The file's contents for Tables: indented UTF-8 JSON.
QByteArray FormatCase(const TCaseTables &Tables);
// Checks the whole of Data; the error says what is wrong without naming a
// file.
TCaseRead ParseCase(const QByteArray &Data);

// Reads and checks the file at Path; the error names the file.
TCaseRead LoadCaseFile(const QString &Path);
// Writes the file at Path atomically: on failure the old file stays whole
// and the result names the file and the system's reason; empty on success.
QString SaveCaseFile(const QString &Path, const TCaseTables &Tables);
