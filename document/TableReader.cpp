#include "document/Translations.h"
#include "document/TableReader.h"

#include "core/Float.h"
#include "core/NumberText.h"

#include <QRegularExpression>

using namespace TableLayout;

namespace {

// Thrown inside the reader only, once the fault is set.
struct TStop {};

class TReader {
public:
  TReader(const TCaseTables &Tables, char Separator, TReadFault &Fault)
      : tables_(Tables), separator_(Separator), fault_(Fault) {}

  double Float(const TTableCell &Cell, TCellKind Kind) {
    try {
      return StoreDouble(StrToFloat(text(Cell), separator_));
    } catch (...) {
      stop(Cell, Kind);
    }
  }

  int32_t Int(const TTableCell &Cell, TCellKind Kind) {
    try {
      return StrToInt(text(Cell));
    } catch (...) {
      stop(Cell, Kind);
    }
  }

private:
  std::string text(const TTableCell &Cell) const {
    const QString *Text = TextAt(tables_, Cell);
    return Text ? Text->toStdString() : std::string();
  }

  [[noreturn]] void stop(const TTableCell &Cell, TCellKind Kind) {
    fault_ = {Cell, Kind, std::current_exception()};
    throw TStop{};
  }

  const TCaseTables &tables_;
  char separator_;
  TReadFault &fault_;
};

TTablesRead Read(const TCaseTables &Tables, char Separator, bool Normalise) {
  TTablesRead Read;
  TReader Reader(Tables, Separator, Read.Fault);
  try {
    TStockProblem Problem{};
    for (int t = 0; t < TitleCount; ++t)
      for (int o = 0; o < TitleCount; ++o)
        if (o != t)
          Problem.SwitchShare[t][o] = Reader.Float(ShareCell(t, o), TCellKind::Share);
    for (int t = 0; t < TitleCount; ++t) {
      Problem.PurchasePrice[t] = Reader.Float(PriceCell(t, Purchase), TCellKind::Price);
      Problem.SalePrice[t] = Reader.Float(PriceCell(t, Sale), TCellKind::Price);
      Problem.ReturnPrice[t] = Reader.Float(PriceCell(t, HandBack), TCellKind::Price);
    }
    Problem.LevelCount = Tables.DemandColumns - 1;
    for (int k = 0; k < Problem.LevelCount; ++k)
      Problem.Level[k] = Reader.Int(LevelCell(k), TCellKind::Level);
    for (int t = 0; t < TitleCount; ++t)
      for (int k = 0; k < Problem.LevelCount; ++k)
        Problem.Frequency[t][k] = Reader.Int(FrequencyCell(t, k), TCellKind::Frequency);
    if (Normalise)
      NormaliseFrequencies(Problem);
    Read.Problem = Problem;
  } catch (const TStop &) {
  }
  return Read;
}

} // namespace

TTablesRead ReadProblem(const TCaseTables &Tables, char Separator) { return Read(Tables, Separator, true); }

TTablesRead ReadProblemAsTyped(const TCaseTables &Tables, char Separator) { return Read(Tables, Separator, false); }

QString ReadingHint(TCellKind Kind, const std::string &Text, char Separator) {
  const QString text = QString::fromStdString(Text);
  const bool integer = Kind == TCellKind::Level || Kind == TCellKind::Frequency;
  const QString example = Kind == TCellKind::Level ? QStringLiteral("15")
                          : Kind == TCellKind::Frequency
                              ? QStringLiteral("12")
                              : QStringLiteral("0") + QLatin1Char(Separator) + QStringLiteral("55");
  auto reads = [](auto read) {
    try {
      read();
      return true;
    } catch (...) {
      return false;
    }
  };
  if (text.trimmed().isEmpty())
    return (integer ? LayerText("TableReader", "ячейка пуста: введите целое число, например %1")
                    : LayerText("TableReader", "ячейка пуста: введите число, например %1"))
        .arg(example);
  if (integer) {
    // StrToInt takes blanks before the number only.
    if (text.back() == QLatin1Char(' ') && reads([&] { StrToInt(text.trimmed().toStdString()); }))
      return LayerText("TableReader", "уберите пробел после числа");
    static const QRegularExpression decimalDigits(QStringLiteral("^ *([+-]?)[0-9]+ *$"));
    static const QRegularExpression hexDigits(QStringLiteral("^ *(\\$|0?[xX])[0-9A-Fa-f]+ *$"));
    if (const QRegularExpressionMatch m = decimalDigits.match(text); m.hasMatch())
      return m.captured(1) == QStringLiteral("-")
                 ? LayerText("TableReader", "число слишком мало: наименьшее -2147483648")
                 : LayerText("TableReader", "число слишком велико: наибольшее 2147483647");
    if (hexDigits.match(text).hasMatch())
      return LayerText("TableReader", "число слишком велико: наибольшее $FFFFFFFF");
    const bool fraction = reads([&] { StrToFloat(Text, ','); }) || reads([&] { StrToFloat(Text, '.'); });
    if (fraction)
      return (Kind == TCellKind::Level
                  ? LayerText("TableReader", "уровень спроса должен быть целым числом, например %1")
                  : LayerText("TableReader", "частота должна быть целым числом, например %1"))
          .arg(example);
    return LayerText("TableReader", "это не целое число: введите, например, %1").arg(example);
  }
  const char other = Separator == ',' ? '.' : ',';
  if (Text.find(other) != std::string::npos && reads([&] { StrToFloat(Text, other); }))
    return (Separator == ',' ? LayerText("TableReader", "дробную часть отделяйте запятой: %1")
                             : LayerText("TableReader", "дробную часть отделяйте точкой: %1"))
        .arg(example);
  // A number beyond the double's range (StoreDouble refused it), or even
  // beyond the extended's (StrToFloat did): the number's form with a
  // positive exponent.
  const QString sep = QRegularExpression::escape(QString(QLatin1Char(Separator)));
  const QRegularExpression large(QStringLiteral("^ *[+-]?([0-9]+%1?[0-9]*|%1[0-9]+)([eE]\\+?[0-9]*)? *$").arg(sep));
  if (reads([&] { StrToFloat(Text, Separator); }) || large.match(text).hasMatch())
    return LayerText("TableReader", "число слишком велико: введите не больше 1E308");
  return LayerText("TableReader", "это не число: введите, например, %1").arg(example);
}
