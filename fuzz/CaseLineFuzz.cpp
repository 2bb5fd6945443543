// libFuzzer target for the JSON lines of zapas-solve and the texts it
// writes. Every input is taken as one line and, when it is UTF-8, as a
// case's name and an error's message. Besides the sanitizers' checks it
// asserts:
//   - the reader gives a problem or a message, never both or neither, with
//     either separator; a message is UTF-8;
//   - a problem it gives has 2 to 99 levels, finite prices and shares, and
//     frequency rows that hold percentages (their sum 0, or 100 within the
//     roundings) or whole numbers summing to 0, and the line's JSON written again by Qt, compactly or
//     indented, reads to the same problem to the bit and the same limits;
//   - the limits a case comes with are sound (CheckLimits), and those of a
//     case refused are the defaults;
//   - a text written as a JSON string (the case's name, an error line)
//     reads back as the very text, and so does a CSV field (with the
//     apostrophe that keeps a spreadsheet from taking it for a formula).

#include "cases/SolutionText.h"
#include "cases/CaseInput.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

void Check(bool Condition, const char *What) {
  if (!Condition) {
    std::fprintf(stderr, "property violated: %s\n", What);
    std::abort();
  }
}

bool IsUtf8(const std::string &Text) {
  const QString Decoded = QString::fromUtf8(Text.data(), qsizetype(Text.size()));
  return Decoded.toUtf8() == QByteArray::fromStdString(Text);
}

void CheckRead(const TStockProblem &P) {
  Check(P.LevelCount >= 2 && P.LevelCount <= MaxLevelCount, "2 to 99 levels");
  for (int t = 0; t < TitleCount; ++t) {
    Check(std::isfinite(P.PurchasePrice[t]) && std::isfinite(P.SalePrice[t]) && std::isfinite(P.ReturnPrice[t]),
          "finite prices");
    for (int o = 0; o < TitleCount; ++o)
      Check(o == t || std::isfinite(P.SwitchShare[t][o]), "finite shares");
    // A row whose whole numbers sum to 0 stays as it is; any other sums
    // to 100, within roundings that grow with its entries (of both signs,
    // they may be far larger than their sum).
    long double Sum = 0, Size = 0;
    for (int k = 0; k < P.LevelCount; ++k) {
      Sum += P.Frequency[t][k];
      Size += std::fabs(P.Frequency[t][k]);
    }
    Check(Sum == 0 || std::fabs(Sum - 100) <= 1e-12L * (100 + Size), "percentages");
  }
}

void CheckLine(const QByteArray &Line) {
  for (const char Separator : {',', '.'}) {
    const TCaseInput Input = ReadCaseLine(Line, Separator);
    Check(Input.Problem.has_value() != !Input.Error.empty(), "a problem or a message");
    if (!Input.Problem) {
      Check(IsUtf8(Input.Error), "a UTF-8 message");
      Check(Input.Limits == TPlanLimits{}, "no limits without a problem");
      continue;
    }
    CheckRead(*Input.Problem);
    Check(CheckLimits(Input.Limits).Fault == TLimitsFault::None, "sound limits");
    const QJsonObject Object = QJsonDocument::fromJson(Line).object();
    for (const auto Format : {QJsonDocument::Compact, QJsonDocument::Indented}) {
      const TCaseInput Again = ReadCaseLine(QJsonDocument(Object).toJson(Format), Separator);
      Check(Again.Problem.has_value(), "the line written again is read");
      Check(std::memcmp(&*Again.Problem, &*Input.Problem, sizeof(TStockProblem)) == 0,
            "the line written again reads to the same problem");
      Check(Again.Name == Input.Name, "the same name");
      Check(std::memcmp(&Again.Limits, &Input.Limits, sizeof(TPlanLimits)) == 0, "the same limits to the bit");
    }
  }
}

void CheckTexts(const std::string &Text) {
  if (!IsUtf8(Text) || Text.find('\0') != std::string::npos)
    return;
  TCaseLabel Label;
  Label.Name = Text;
  const QByteArray Line = QByteArray::fromStdString(ErrorLine(Label, Text));
  QJsonParseError Parse;
  const QJsonObject Object = QJsonDocument::fromJson(Line, &Parse).object();
  Check(Parse.error == QJsonParseError::NoError, "an error line is JSON");
  Check(Object.value(QStringLiteral("case")).toString().toStdString() == Text, "the name reads back");
  Check(Object.value(QStringLiteral("error")).toString().toStdString() == Text, "the message reads back");

  // A CSV field: quoted when it must be, its quotes doubled.
  const std::string Field = CsvField(Text);
  std::string Back;
  if (!Field.empty() && Field.front() == '"') {
    Check(Field.size() >= 2 && Field.back() == '"', "a quoted field ends in a quote");
    for (size_t i = 1; i + 1 < Field.size(); ++i) {
      if (Field[i] == '"') {
        Check(Field[i + 1] == '"', "a quote inside is doubled");
        ++i;
      }
      Back += Field[i];
    }
  } else {
    Check(Field.find_first_of(",\"\r\n") == std::string::npos, "an unquoted field needs no quotes");
    Back = Field;
  }
  // A text a spreadsheet would take for a formula (=, +, -, @, a tab or a
  // carriage return first) is written with an apostrophe before it, which
  // the spreadsheet shows as text and does not keep.
  const bool Formula = !Text.empty() && std::string_view("=+-@\t\r").find(Text.front()) != std::string_view::npos;
  Check(Back == (Formula ? "'" + Text : Text), "the field reads back");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size) {
  const QByteArray Bytes(reinterpret_cast<const char *>(Data), qsizetype(Size));
  CheckLine(Bytes);
  CheckTexts(std::string(reinterpret_cast<const char *>(Data), Size));
  return 0;
}
