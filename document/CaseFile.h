#pragma once

// Case files: every text of the three tables, exactly as typed, in a small
// versioned JSON document (docs/formats.md shows one).
//
//   TCaseTables Tables = ...;                       // the window's texts
//   QString Error = SaveCaseFile(Path, Tables);     // empty when saved
//   TCaseRead Read = LoadCaseFile(Path);
//   if (Read.Tables) ... else show(Read.Error);     // Russian, names the file
//
// Qt Core only, so that the reader can be fuzzed without a window system.
//
// Every text written is one the reader takes back unchanged: the writer
// writes each text as the cell rule (document/CellText.h) lets it into a
// cell, and every door into a cell holds that rule already. The reader
// refuses a text with a character the rule excludes (a control character,
// U+2028, U+2029, half a surrogate pair); a longer text than a cell takes,
// which earlier versions could write, is cut and said so in the notice.
//
// The titles' names are the optional member "titles", three texts; a file
// without it (as the first program wrote them) has the built-in names. The
// reader holds them to the names' rule (document/TitleNames.h) as the
// rename dialog does, blanks at either end trimmed; a name that breaks it
// refuses the file:
//
//   "titles": ["Труд", "Правда", "SPID-инфо"]  -> Труд, Правда, SPID-инфо
//   no "titles"                                -> Известия, Правда, SPID-инфо
//   "titles": [" Труд ", "Правда", "Мир"]      -> Труд, Правда, Мир
//   "titles": ["Труд", "труд", "Мир"]          -> refused: "неверное имя газеты 1 …"
//   "titles": ["Труд", "Мир"]                  -> refused: "неверный список имён газет …"
//
// The writer always writes the names, as the rule takes them; names that
// break it (which no window lets in) are written as the built-in ones.
//
// The sales record the demand table was filled from is the optional member
// "record" (version 2 on): its rows of cell texts, the header row first, as
// the record's window holds them; rows may differ in length. Each text
// keeps to the cell rule as the tables' texts do. A file without it, or
// with an empty one, has no record; the writer leaves it out then:
//
//   "record": [["День","Известия: завезено","Известия: продано"],["1 марта","40","32"]]
//                                    -> a header and one day
//   "record": [] or no "record"      -> no record
//   "record": [["1"], []]            -> rows {"1"} and {} (an empty row stays one)
//   "record": "День"                 -> refused: "неверная запись продаж record …"
//   "record": [["1\t2"]]             -> refused: "недопустимый знак в записи продаж, строка 1, столбец 1"
//   more than MaxRecordRows rows, or a row of more than MaxRecordColumns texts
//                                    -> refused: "запись продаж record длиннее …" / "шире …"
//   "version": 1, "record": [["День"]] or "record": "День"
//                                    -> no record (version 1 had none: the member is ignored)
//
// A record too large to keep (RecordFits false) is not written, so that a
// file the writer writes always stays within MaxFileSize.
// How the record's window showed the record (TRecordView) is kept beside
// it in the optional members "recordGroup" (the grouping's code, "all",
// "weekdays" or "each") and "recordHalfLife" (whole days, 1 to 9999), each
// written only with a record and when it is not the default; a file without
// them shows all days alike, and without a record they say nothing. They
// make no figure of the tables (the demand table holds what was filled), so
// a reader that ignores them loses only the view: the version stays 2.
//
//   "recordGroup": "weekdays", "recordHalfLife": 28  -> Mon-Fri, Sat, Sun; 28 days
//   no "recordGroup", no "recordHalfLife"             -> all days alike, no half-life
//   "recordGroup": "month"                            -> refused: "неверные дни недели записи продаж recordGroup …"
//   "recordHalfLife": 0, 1.5 or "28"                  -> refused: "неверный полупериод записи продаж recordHalfLife …"
//   "version": 1, "recordGroup": "month"              -> the default view (version 1 had none)
// The plan limits are the optional member "limits" of a version-2 file, an
// object as document/PlanLimitsJson.h sets out; a file without it has no
// limits, and a version-1 file has none whatever it holds. The writer
// writes the member only when some limit is set:
//
//   "version": 2, "limits": {"Budget": 40}  -> a budget of 40
//   "version": 2, no "limits"               -> no limits
//   "version": 1, "limits": {"Budget": 40}  -> no limits (version 1 had none)
//   "version": 2, "limits": {"Space": -5}   -> refused: "неверные ограничения limits: …"
//
// Only a regular file is read, and opening one never waits: a named pipe
// (FIFO), a device, a socket or a folder is refused at once with a message.
// The system's reason comes in Russian for the usual faults:
//
//   no such file         -> "такого файла нет"      (when saving: "такой папки нет")
//   no permission        -> "нет прав на чтение"    (when saving: "нет прав на запись")
//   a folder             -> "это папка"
//   a FIFO               -> "это именованный канал (FIFO), а не файл"
//   a device             -> "это устройство, а не файл"
//   the disk full        -> "на диске нет места"
//   the size limit       -> "файл больше, чем позволяет система"
//   anything else        -> the system's own text

#include "document/TableLayout.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace CaseFile {
// The "format" member that marks a case file.
inline constexpr char FormatName[] = "zapas-case";
// The newest version this program writes and reads.
inline constexpr int Version = 2;
// Larger files are refused unread. A case with every cell full of long
// texts takes a few hundred kilobytes.
inline constexpr qint64 MaxFileSize = 4 * 1024 * 1024;
// The sales record: at most this many rows (a header and 10 000 days) of at
// most this many texts each.
inline constexpr int MaxRecordRows = 10'001;
inline constexpr int MaxRecordColumns = 16;
// A record whose member takes more bytes than this is not written: the
// tables take at most about 0.7 MB (every cell full of characters that are
// escaped), so that a file stays within MaxFileSize.
inline constexpr qsizetype MaxRecordSize = 3 * 1024 * 1024;
} // namespace CaseFile

// Whether the writer keeps Record, as cells take its texts: it is empty, or
// within the rows, columns and bytes above.
bool RecordFits(const TTextBlock &Record);

// The outcome of reading: the tables, or what is wrong (a Russian phrase
// without a final period). With tables, Notice says what the reader had to
// change (texts longer than a cell takes, cut), empty when the tables are
// the file's exactly.
struct TCaseRead {
  std::optional<TCaseTables> Tables;
  QString Error;
  QString Notice;
};

// The file's contents for Tables: indented UTF-8 JSON, each text as a cell
// takes it (CellTextOf), so that ParseCase reads back exactly what a cell
// holds.
QByteArray FormatCase(const TCaseTables &Tables);
// Checks the whole of Data; the error says what is wrong without naming a
// file.
TCaseRead ParseCase(const QByteArray &Data);

// Reads and checks the file at Path; the error names the file.
TCaseRead LoadCaseFile(const QString &Path);
// Writes the file at Path atomically (a new file, synced, then renamed over
// the old one, whose permissions it takes; a symbolic link's target is the
// file replaced): on failure the old file stays whole and the result names
// the file and the reason; empty on success.
QString SaveCaseFile(const QString &Path, const TCaseTables &Tables);
